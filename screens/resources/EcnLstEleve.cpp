#include "EcnLstEleve.h"

#include "EcnEditionListes.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "Dates.h"
#include "KalProfesseur.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QPainter>

namespace {

bool LireEleve(uint32_t n, TypeEleve& e) {
  if (TableEleves == nullptr || n == 0) return false;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, n);
  const bool ok = StatutTable == StatutTrouve;
  if (ok) e = *TableEleves;
  return ok;
}

QString NomClasse(uint32_t c) {
  if (TableClasses == nullptr || c == 0) return {};
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, c);
  const QString t = StatutTable == StatutTrouve ? TableClasses->Nom.EnQString() : QString();
  return t;
}

// Three columns under a header band: the column editor's button.
QImage ImageColonnes() {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.setBrush(QColor(0, 0, 128));
  p.drawRect(1, 2, 13, 3);
  p.setBrush(Qt::white);
  for (int x : {1, 6, 11}) p.drawRect(x, 6, 4, 8);
  return image;
}

}  // namespace

TFicheListeEleves::TFicheListeEleves(QWidget* Parent) : TFicheListeRessource(5, QStringLiteral("Eleves"), Parent) {
  SButtonEditerColonnesEleves = new TVekSpeedButton(PanelTitre);
  SButtonEditerColonnesEleves->setObjectName(QStringLiteral("SButtonEditerColonnesEleves"));
  SButtonEditerColonnesEleves->setToolTip(Traduire("EcnLstEleveColonnes", QStringLiteral("Personnaliser les colonnes")));
  SButtonEditerColonnesEleves->setGeometry(40, 0, 20, 20);
  SButtonEditerColonnesEleves->SetFlat(true);
  SButtonEditerColonnesEleves->SetGlyph(ImageColonnes());
  SButtonEditerColonnesEleves->hide();
  SButtonEditerColonnesEleves->OnClick = [](TVekSpeedButton*) { EditerColonnesListe(); };
}

bool TFicheListeEleves::AvecCatalogue() const { return OngletCourant == OngletRessources; }

void TFicheListeEleves::Retailler() {
  TFicheListeRessource::Retailler();
  if (!FActive || !SButtonEditerColonnesEleves->isVisible()) return;
  TitreListe->setGeometry(60, 0, std::max(0, PanelTitre->width() - 60), 20);
}

QString TFicheListeEleves::TexteTitre() const {
  return Traduire("EcnEleveEleves", QStringLiteral("Elèves")) + QStringLiteral(" : ") + QString::number(Lignes.size());
}

void TFicheListeEleves::DefinirColonnes() {
  Liste->ViderColonnes();
  auto colonne = [this](const QString& Nom, int32_t Largeur, const QString& Titre, int Champ) {
    Liste->AjouterColonne(
        Nom, Largeur, [Titre](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) { DessinerTitreColonne(L, R, Titre); },
        {},
        [this, Champ](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
          TypeEleve e;
          if (!LireEleve(EnregistrementLigne(LigneDonnee(ARow)), e)) return;
          QString t;
          switch (Champ) {
            case 0: t = e.Nom.EnQString(); break;
            case 1: t = e.Prenoms.EnQString(); break;
            case 2: t = NomClasse(e.Annees[1].Classe); break;
            case 3: t = e.DateNaissance > 0 ? JoursVersDate(e.DateNaissance).toString(QStringLiteral("dd/MM/yyyy")) : QString(); break;
            default: t = e.Sexe == 1 ? QStringLiteral("F") : QStringLiteral("M"); break;
          }
          DessinerTexteCellule(L, R, Etat, t, Qt::AlignLeft);
        },
        {}, QString());
  };
  colonne(QStringLiteral("ColEleveNom"), 95, Traduire("KalColonNomLong", QStringLiteral("Nom")), 0);
  colonne(QStringLiteral("ColElevePrenom"), 75, Traduire("KalColonPrenomLong", QStringLiteral("Prénom")), 1);
  colonne(QStringLiteral("ColEleveClasse"), 70, Traduire("KalColonClasseLong", QStringLiteral("Classe")), 2);
  if (OngletCourant == OngletRessources) {
    colonne(QStringLiteral("ColEleveNaissance"), 50, Traduire("KalColonNaissanceLong", QStringLiteral("Né(e) le")), 3);
    colonne(QStringLiteral("ColEleveSexe"), 20, Traduire("KalColonSexeLong", QStringLiteral("Sexe")), 4);
  }
  const bool editeur = ProfesseurCourant == 0 && OngletCourant == OngletRessources;
  SButtonEditerColonnesEleves->setVisible(editeur);
  TitreListe->setGeometry(editeur ? 60 : 40, 0, std::max(0, PanelTitre->width() - (editeur ? 60 : 40)), 20);
  Liste->Liste()->ReconstruireColonnes();
  Liste->Liste()->SetDefaultRowHeight(19);
  InterdireEditionListe(Liste);
  Liste->Liste()->SetVekOptions(static_cast<TVekOptions>(Liste->Liste()->VekOptions() | AvecMultiSelec));
  Liste->PlacerTri(1, QStringLiteral("ColEleveNom"));
}

void TFicheListeEleves::RemplirLignes() {
  Lignes = EnregistrementsParNom(TableEleves, [](const TypeEleve& e) {
    return e.Nom.EnQString() + QChar(1) + e.Prenoms.EnQString();
  });
}

void InstallerListeEleves() {
  if (FicheListeEleves != nullptr) FicheListeEleves->Inscrire();
}
