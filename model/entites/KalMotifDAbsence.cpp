/*
 * Keeps the absence reasons, short labels under numbered records, from creation and file reading
 * to deletion. Insertions fill the shared buffer TableMotifsDAbsence and then go through
 * AjouterMotifDAbsence, which hands out the identifier. Record 1 is treated as permanently in use,
 * so the deletion offered to the user leaves it alone. Deletion itself reports nothing through its
 * return value; its caller compares record counts to learn the outcome.
 */
#include "KalMotifDAbsence.h"

#include "KalAbsence.h"
#include "KalEntite.h"

#include "Traduc.h"

#include <cstddef>
#include <cstring>

TypeMotifDAbsence* TableMotifsDAbsence = nullptr;
TPile PileMotifsDAbsence;
int32_t& CompteurMotifsDAbsence = DerniersIdentifiants.Valeurs[40];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeMotifDAbsence, Libelle), 12},
};

}  // namespace

void ViderMotifDAbsence(TypeMotifDAbsence& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeMotifDAbsence));
}

void DetruireTableMotifsDAbsence() { DetruireTableEntite(TableMotifsDAbsence); }

void CreerTableMotifsDAbsence() {
  CreerTableEntite(TableMotifsDAbsence, 2);
  DefinirIndex(TableMotifsDAbsence, 2, 1, true);
  // Index 2 orders the reasons by label; AllerRangMotifDAbsence counts its positions along it.
  DefinirCle(TableMotifsDAbsence, 2, 1, &TableMotifsDAbsence->Libelle, sizeof(TableMotifsDAbsence->Libelle),
             ComparaisonString);
}

void EmpilerPositionMotifsDAbsence() { EmpilerPositionEntite(TableMotifsDAbsence, PileMotifsDAbsence); }

void DepilerPositionMotifsDAbsence() { DepilerPositionEntite(TableMotifsDAbsence, PileMotifsDAbsence); }

uint32_t NombreMotifsDAbsence() { return NombreEntite(TableMotifsDAbsence); }

int64_t TailleMotifsDAbsence(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeMotifDAbsence)); }

void LireTableMotifsDAbsence(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableMotifsDAbsence, SectionMotifsDAbsence, sizeof(TypeMotifDAbsence), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeMotifDAbsence>,
                  [&](TypeMotifDAbsence&) { return true; });
}

void EcrireTableMotifsDAbsence(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableMotifsDAbsence, PileMotifsDAbsence, [](TFluxEcriture& F, TypeMotifDAbsence& r) {
    F.Ecrire(&r, sizeof r);
  });
}

bool AjouterMotifDAbsence() {
  EditionBase edition;
  if (TableMotifsDAbsence == nullptr) return false;
  // The counter is advanced before the insertion and taken back on refusal. From 7, a refused
  // label tries 8 and returns to 7, so the next accepted reason still gets 8.
  TableMotifsDAbsence->Identifiant = ++CompteurMotifsDAbsence;
  AjouterEnregistrement(TableMotifsDAbsence);
  if (StatutTable != StatutTrouve) {
    --CompteurMotifsDAbsence;
    return false;
  }
  edition.Valider();
  return true;
}

void AjouterMotifDAbsenceParDefaut() {
  if (TableMotifsDAbsence == nullptr) return;
  ViderMotifDAbsence(*TableMotifsDAbsence);
  TableMotifsDAbsence->Libelle.Affecter(Traduire("KalMotifDAbsence", QStringLiteral("Aucun")).left(12));
  // The result is ignored on purpose of the rule above: a label already present simply leaves the
  // table as it was.
  AjouterMotifDAbsence();
}

bool MotifDAbsenceUtilise() {
  if (TableMotifsDAbsence == nullptr) return false;
  const uint32_t motif = NumeroEnregistrement(TableMotifsDAbsence);
  // Record 1 counts as used even without absences, which keeps it from being deleted by
  // SupprimerMotifDAbsenceChoisi.
  if (motif == 1) return true;
  int32_t nombre = 0;
  ParcourirAbsencesDeMotif(RappelCompteur, &nombre);
  return nombre > 0;
}

bool SupprimerMotifDAbsence(void*) {
  EditionBase edition;
  if (TableMotifsDAbsence == nullptr) return false;
  // Deleting the absences can move this table, so the number is noted first and the reason made
  // current again before its own deletion.
  const uint32_t motif = NumeroEnregistrement(TableMotifsDAbsence);
  SupprimerAbsencesDeMotif();
  AllerAEnregistrement(TableMotifsDAbsence, motif);
  if (StatutTable <= 0) return false;
  SupprimerEnregistrement(TableMotifsDAbsence);
  // A successful deletion leaves StatutAucun, unlike an insertion, which leaves StatutTrouve. The
  // edition is validated in that case alone.
  if (StatutTable == StatutAucun) edition.Valider();
  return false;
}

bool CreerMotifDAbsenceNomme(const QString& Libelle) {
  if (TableMotifsDAbsence == nullptr || Libelle.isEmpty()) return false;
  ViderMotifDAbsence(*TableMotifsDAbsence);
  // No search for duplicates is needed here: the insertion refuses a label already taken, and the
  // false comes back through AjouterMotifDAbsence.
  TableMotifsDAbsence->Libelle.Affecter(Libelle.left(12));
  return AjouterMotifDAbsence();
}

bool SupprimerMotifDAbsenceChoisi() {
  if (TableMotifsDAbsence == nullptr || NombreMotifsDAbsence() == 0) return false;
  if (MotifDAbsenceUtilise()) return false;
  const uint32_t avant = NombreMotifsDAbsence();
  SupprimerMotifDAbsence();
  // SupprimerMotifDAbsence returns false even on success, so a drop in the count, say from 5 to 4,
  // is the proof of deletion.
  return NombreMotifsDAbsence() < avant;
}

bool AllerRangMotifDAbsence(int32_t Rang) {
  if (TableMotifsDAbsence == nullptr || Rang < 1) return false;
  PremierEnregistrement(TableMotifsDAbsence, 2);
  // Rang 3 takes the first record and two steps forward. With three reasons, Rang 5 stops when the
  // third step finds no record, and the result is false; the position is not restored.
  for (int32_t i = 1; i < Rang && StatutTable > 0; ++i) EnregistrementSuivant(TableMotifsDAbsence, 2);
  return StatutTable > 0;
}
