/*
 * Keeps the country table by passing its pointer, position stack and record type to the shared
 * entity helpers, which do the creating, counting, reading and writing. Records are written as raw
 * bytes, so the layout of TypePays is also the stored layout.
 */
#include "KalPays.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypePays* TablePays = nullptr;
TPile PilePays;
// A reference into the shared identifier array, so a change through either name is seen by the
// other.
int32_t& CompteurPays = DerniersIdentifiants.Valeurs[16];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypePays, Code), 3},
    {offsetof(TypePays, Nom), 20},
    {offsetof(TypePays, Nationalite), 20},
};

}  // namespace

void ViderPays(TypePays& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypePays));
}

void DetruireTablePays() { DetruireTableEntite(TablePays); }

void CreerTablePays() { CreerTableEntite(TablePays, 1); }

void EmpilerPositionPays() { EmpilerPositionEntite(TablePays, PilePays); }

void DepilerPositionPays() { DepilerPositionEntite(TablePays, PilePays); }

uint32_t NombrePays() { return NombreEntite(TablePays); }

int64_t TaillePays(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypePays)); }

void LireTablePays(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TablePays, SectionPays, sizeof(TypePays), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypePays>,
                  [](TypePays& r) {
                    // There is no reference to resolve here, so the filter keeps the record as
                    // read.
                    return true;
                  });
}

void EcrireTablePays(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TablePays, PilePays, [](TFluxEcriture& F, TypePays& r) {
    F.Ecrire(&r, sizeof r);
  });
}
