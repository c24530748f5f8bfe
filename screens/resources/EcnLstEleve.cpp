#include "EcnLstEleve.h"

#include "EcnSelection.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "TableInd.h"
#include "Traduc.h"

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

}  // namespace

TFicheListeEleves::TFicheListeEleves(QWidget* Parent) : TFicheListeRessource(5, QStringLiteral("Eleves"), Parent) {}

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
          const QString t = Champ == 0 ? e.Nom.EnQString() : Champ == 1 ? e.Prenoms.EnQString() : NomClasse(e.Annees[1].Classe);
          DessinerTexteCellule(L, R, Etat, t, Qt::AlignLeft);
        },
        {}, QString());
  };
  colonne(QStringLiteral("ColEleveNom"), 95, Traduire("KalColonNomLong", QStringLiteral("Nom")), 0);
  colonne(QStringLiteral("ColElevePrenom"), 75, Traduire("KalColonPrenomLong", QStringLiteral("Prénom")), 1);
  colonne(QStringLiteral("ColEleveClasse"), 70, Traduire("KalColonClasseLong", QStringLiteral("Classe")), 2);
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
