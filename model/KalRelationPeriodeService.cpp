/*
 * Manages the table that links a Service to a Periode and carries the weights that apply to that
 * pair. The student-service relation refers to these records through its Lien field. References
 * are record numbers in memory and identifiers in the file, converted by the loading and saving
 * callbacks. A cleared record is not all zeros, so new records should start from the clearing
 * function and not from a plain memset.
 */
#include "KalRelationPeriodeService.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeRelationPeriodeService* TableRelationsPeriodeService = nullptr;
TPile PileRelationsPeriodeService;
int32_t& CompteurRelationsPeriodeService = DerniersIdentifiants.Valeurs[28];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationPeriodeService, Service), SectionServices},
    {offsetof(TypeRelationPeriodeService, Periode), SectionPeriodes},
};

}  // namespace

void ViderRelationPeriodeService(TypeRelationPeriodeService& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationPeriodeService));
  // Both weights start at 256, and have to be set after the memset, which would wipe them.
  Enregistrement.PoidsPlusHaute = 256;
  Enregistrement.PoidsPlusBasse = 256;
}

void DetruireTableRelationsPeriodeService() { DetruireTableEntite(TableRelationsPeriodeService); }

// Only index 1 is requested, so no keys are defined on Service or Periode.
void CreerTableRelationsPeriodeService() { CreerTableEntite(TableRelationsPeriodeService, 1); }

void EmpilerPositionRelationsPeriodeService() { EmpilerPositionEntite(TableRelationsPeriodeService, PileRelationsPeriodeService); }

void DepilerPositionRelationsPeriodeService() { DepilerPositionEntite(TableRelationsPeriodeService, PileRelationsPeriodeService); }

uint32_t NombreRelationsPeriodeService() { return NombreEntite(TableRelationsPeriodeService); }

int64_t TailleRelationsPeriodeService(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationPeriodeService)); }

void LireTableRelationsPeriodeService(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsPeriodeService, SectionRelationsPeriodeService, sizeof(TypeRelationPeriodeService), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationPeriodeService>,
                  [](TypeRelationPeriodeService& r) {
                    // The result covers Service and Periode together and goes straight back to the
                    // loader.
                    return ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                  });
}

void EcrireTableRelationsPeriodeService(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsPeriodeService, PileRelationsPeriodeService, [](TFluxEcriture& F, TypeRelationPeriodeService& r) {
    // Works on r itself, so the identifiers are in place when its bytes are written just after.
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
