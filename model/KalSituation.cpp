/*
 * Stores situations, each with a code and a label, in a table with a single index, and moves them
 * to and from the base file as raw records. The shared entity functions handle reading, writing
 * and the saved position; this code supplies the string limits and the record size.
 */
#include "KalSituation.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeSituation* TableSituations = nullptr;
TPile PileSituations;
int32_t& CompteurSituations = DerniersIdentifiants.Valeurs[20];

namespace {

// Limits checked on reading: 4 characters for the code, 40 for the label.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeSituation, Code), 4},
    {offsetof(TypeSituation, Libelle), 40},
};

}  // namespace

void ViderSituation(TypeSituation& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeSituation));
}

void DetruireTableSituations() { DetruireTableEntite(TableSituations); }

void CreerTableSituations() { CreerTableEntite(TableSituations, 1); }

void EmpilerPositionSituations() { EmpilerPositionEntite(TableSituations, PileSituations); }

void DepilerPositionSituations() { DepilerPositionEntite(TableSituations, PileSituations); }

uint32_t NombreSituations() { return NombreEntite(TableSituations); }

// The count is widened first, so that the product is worked out on 64 bits.
int64_t TailleSituations(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeSituation)); }

void LireTableSituations(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableSituations, SectionSituations, sizeof(TypeSituation), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeSituation>,
                  [](TypeSituation& r) {
                    // Nothing to resolve in this record, so it is accepted as read.
                    return true;
                  });
}

void EcrireTableSituations(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableSituations, PileSituations, [](TFluxEcriture& F, TypeSituation& r) {
    F.Ecrire(&r, sizeof r);
  });
}
