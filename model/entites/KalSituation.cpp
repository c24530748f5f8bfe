/*
 * Stores the family situations and deletes one without leaving a guardian that refers to it. As in
 * the other tables, the table pointer is both the current record and the insertion buffer, and
 * StatutTable tells how the last operation ended. Deletion acts on the current situation: it first
 * clears the guardians' references, then removes the record.
 */
#include "KalSituation.h"

#include "KalEntiteSelection.h"
#include "KalResponsable.h"

#include <cstddef>
#include <cstring>

TypeSituation* TableSituations = nullptr;
TPile PileSituations;
int32_t& CompteurSituations = DerniersIdentifiants.Valeurs[20];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeSituation, Code), 4},
    {offsetof(TypeSituation, Libelle), 40},
};

}  // namespace

void ViderSituation(TypeSituation& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeSituation));
}

void DetruireTableSituations() { DetruireTableEntite(TableSituations); }

void CreerTableSituations() {
  CreerTableEntite(TableSituations, 2);
  // Unique on the pair: two situations may share a code as long as their labels differ.
  DefinirIndex(TableSituations, 2, 2, true);
  DefinirCle(TableSituations, 2, 1, &TableSituations->Code, sizeof TableSituations->Code, ComparaisonString);
  DefinirCle(TableSituations, 2, 2, &TableSituations->Libelle, sizeof TableSituations->Libelle, ComparaisonString);
}

void EmpilerPositionSituations() { EmpilerPositionEntite(TableSituations, PileSituations); }

void DepilerPositionSituations() { DepilerPositionEntite(TableSituations, PileSituations); }

uint32_t NombreSituations() { return NombreEntite(TableSituations); }

int64_t TailleSituations(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeSituation)); }

void LireTableSituations(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableSituations, SectionSituations, sizeof(TypeSituation), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeSituation>,
                  [&](TypeSituation& r) {
                    return true;
                  });
}

void EcrireTableSituations(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableSituations, PileSituations, [](TFluxEcriture& F, TypeSituation& r) {
    F.Ecrire(&r, sizeof r);
  });
}

bool AjouterSituation() { return AjouterEntite(TableSituations, CompteurSituations); }

void SupprimerSituation() {
  EditionBase edition;
  if (TableSituations == nullptr) return;
  // Guardians refer to a situation by record number, so this number is both what the filter
  // compares and what the callback receives. Zero means that there is no current record.
  uint32_t s = NumeroEnregistrement(TableSituations);
  if (s == 0) return;
  if (TableResponsables != nullptr) {
    GardePosition gardeResponsables(EmpilerPositionResponsables, DepilerPositionResponsables);
    // A guardian record has two parties and is visited when either one has this situation. Walking
    // by record number keeps the order independent of the field being cleared.
    ParcourirEnOrdreDeNumero(
        TableResponsables,
        [s](const TypeResponsable& r) { return r.Parties[0].Situation == s || r.Parties[1].Situation == s; },
        EffacerSituationResponsable, &s);
  }
  // Reached again by number, so that the record deleted is the one whose references were just
  // cleared.
  AllerAEnregistrement(TableSituations, s);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableSituations);
  edition.Valider();
}
