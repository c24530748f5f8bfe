#include "EcnLstMatiere.h"

#include "EcnSelection.h"
#include "EcnVide.h"
#include "KalMatiere.h"
#include "TableInd.h"
#include "Traduc.h"

namespace {

constexpr int32_t LargeursCode[4] = {62, 72, 72, 80};
constexpr int32_t LargeursLibelle[4] = {120, 160, 100, 150};

bool LireMatiere(uint32_t n, TypeMatiere& m) {
  if (TableMatieres == nullptr || n == 0) return false;
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAEnregistrement(TableMatieres, n);
  const bool ok = StatutTable == StatutTrouve;
  if (ok) m = *TableMatieres;
  return ok;
}

}  // namespace

TFicheListeMatieres::TFicheListeMatieres(QWidget* Parent)
    : TFicheListeRessource(1, QStringLiteral("Matieres"), Parent) {}

QString TFicheListeMatieres::TexteTitre() const {
  return Traduire("EcnLstMatiereMatieres", QStringLiteral("Matières")) + QStringLiteral(" : ") +
         QString::number(Lignes.size());
}

void TFicheListeMatieres::DefinirColonnes() {
  const int32_t i = std::clamp<int32_t>(IndiceLargeurEcran, 0, 3);
  Liste->ViderColonnes();
  auto colonne = [this](const QString& Nom, int32_t Largeur, const QString& Titre, bool Code) {
    Liste->AjouterColonne(
        Nom, Largeur, [Titre](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) { DessinerTitreColonne(L, R, Titre); },
        {},
        [this, Code](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
          TypeMatiere m;
          if (!LireMatiere(EnregistrementLigne(LigneDonnee(ARow)), m)) return;
          DessinerTexteCellule(L, R, Etat, Code ? m.Code.EnQString() : m.Libelle.EnQString(), Qt::AlignLeft);
        },
        {}, QString());
  };
  colonne(QStringLiteral("ColMatiereCode"), LargeursCode[i], Traduire("KalColonCodeLong", QStringLiteral("Code")), true);
  colonne(QStringLiteral("ColMatiereLibelle"), LargeursLibelle[i], Traduire("KalColonLibelleLong", QStringLiteral("Libellé")),
          false);
  Liste->Liste()->ReconstruireColonnes();
  InterdireEditionListe(Liste);
  Liste->Liste()->SetVekOptions(static_cast<TVekOptions>(Liste->Liste()->VekOptions() | AvecMultiSelec));
  Liste->PlacerTri(1, QStringLiteral("ColMatiereLibelle"));
}

void TFicheListeMatieres::RemplirLignes() {
  Lignes = EnregistrementsParNom(TableMatieres, [](const TypeMatiere& m) { return m.Libelle.EnQString(); });
  // The reserved first record is not a subject.
  Lignes.erase(std::remove_if(Lignes.begin(), Lignes.end(),
                              [](uint32_t n) {
                                TypeMatiere m;
                                return !LireMatiere(n, m) || m.Libelle.Longueur == 0;
                              }),
               Lignes.end());
}

void InstallerListeMatieres() {
  if (FicheListeMatieres != nullptr) FicheListeMatieres->Inscrire();
}
