/*
 * Keeps the list of civility titles, reads and writes its section of the base, and adds titles
 * that are not yet present. AjouterCivilite checks the label with CivilitePresente, then fills the
 * record buffer, numbers it and inserts it. AjouterCivilitesParDefaut goes through the same check,
 * so calling it on a filled table does not duplicate a label.
 */
#include "KalCivilite.h"

#include "KalEntite.h"

#include "Traduc.h"

#include <cstddef>
#include <cstring>

TypeCivilite* TableCivilites = nullptr;
TPile PileCivilites;
int32_t& CompteurCivilites = DerniersIdentifiants.Valeurs[0];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeCivilite, Libelle), 20},
};

}  // namespace

void ViderCivilite(TypeCivilite& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeCivilite));
}

void DetruireTableCivilites() { DetruireTableEntite(TableCivilites); }

void CreerTableCivilites() { CreerTableEntite(TableCivilites, 1); }

void EmpilerPositionCivilites() { EmpilerPositionEntite(TableCivilites, PileCivilites); }

void DepilerPositionCivilites() { DepilerPositionEntite(TableCivilites, PileCivilites); }

uint32_t NombreCivilites() { return NombreEntite(TableCivilites); }

int64_t TailleCivilites(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeCivilite)); }

void LireTableCivilites(TFluxLecture& Flux, int32_t n) {
  // Bases before 1.0.4.0 have no civility section; the default rows supply them.
  if (VersionBaseAnterieureA(1, 0, 4, 0)) return;
  // The record is read as it stands, with no conversion: its layout is taken to be the same in
  // every version that has the section.
  LireTableEntite(Flux, n, TableCivilites, SectionCivilites, sizeof(TypeCivilite), ModeFusion::Generique, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeCivilite>, [](TypeCivilite&) { return true; });
}

void EcrireTableCivilites(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableCivilites, PileCivilites, [](TFluxEcriture& F, TypeCivilite& r) {
    F.Ecrire(&r, sizeof r);
  });
}

namespace {

// Walks the table from its first record until a match. The position is saved and restored around
// the walk, but the record buffer is used on the way, so a caller must fill it after this call,
// not before.
bool CivilitePresente(const ChaineCourte<20>& Libelle) {
  bool trouvee = false;
  EmpilerPositionCivilites();
  PremierEnregistrement(TableCivilites, 0);
  while (StatutTable > 0 && !trouvee) {
    trouvee = ComparaisonString(&TableCivilites->Libelle, &Libelle, sizeof Libelle) == 0;
    EnregistrementSuivant(TableCivilites, 0);
  }
  DepilerPositionCivilites();
  return trouvee;
}

}  // namespace

bool AjouterCivilite(const QString& Libelle) {
  if (TableCivilites == nullptr) return false;
  ChaineCourte<20> libelle;
  libelle.Affecter(Libelle);
  // The labels are unique, in any letter case.
  if (CivilitePresente(libelle)) return false;
  // Clearing comes after the search, which has loaded other records into this buffer.
  ViderCivilite(*TableCivilites);
  TableCivilites->Libelle = libelle;
  TableCivilites->Identifiant = static_cast<uint32_t>(++CompteurCivilites);
  AjouterEnregistrement(TableCivilites);
  if (StatutTable != StatutTrouve) {
    // The identifier was taken before the insertion; a refusal gives it back, so the next title
    // receives the same number.
    --CompteurCivilites;
    return false;
  }
  MarquerBaseModifiee();
  return true;
}

void AjouterCivilitesParDefaut() {
  // The empty label is a real row, inserted ahead of the titles, and lets a person have no title.
  // Like the others, it is refused when already there.
  AjouterCivilite(QString());
  AjouterCivilite(Traduire("KalCivilMonsieur", QStringLiteral("M.")));
  AjouterCivilite(Traduire("KalCivilMlle", QStringLiteral("Mlle")));
  AjouterCivilite(Traduire("KalCivilMme", QStringLiteral("Mme")));
  AjouterCivilite(Traduire("KalCivilMme", QStringLiteral("M. et Mme")));
}
