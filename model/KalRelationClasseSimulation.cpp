/*
 * Links classes to simulations, with the shared entity helpers doing the storage work. Both links
 * are resolved to record numbers at load and turned back into identifiers at write. The load
 * passes the merge mode Ignorer, where the class and formation links pass Generique.
 */
#include "KalRelationClasseSimulation.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeRelationClasseSimulation* TableRelationsClasseSimulation = nullptr;
TPile PileRelationsClasseSimulation;
int32_t& CompteurRelationsClasseSimulation = DerniersIdentifiants.Valeurs[38];

namespace {

// The load and the write share this list, so the two conversions stay symmetrical.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationClasseSimulation, Simulation), SectionSimulations},
    {offsetof(TypeRelationClasseSimulation, Classe), SectionClasses},
};

}  // namespace

void ViderRelationClasseSimulation(TypeRelationClasseSimulation& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationClasseSimulation));
}

void DetruireTableRelationsClasseSimulation() { DetruireTableEntite(TableRelationsClasseSimulation); }

void CreerTableRelationsClasseSimulation() { CreerTableEntite(TableRelationsClasseSimulation, 1); }

void EmpilerPositionRelationsClasseSimulation() { EmpilerPositionEntite(TableRelationsClasseSimulation, PileRelationsClasseSimulation); }

void DepilerPositionRelationsClasseSimulation() { DepilerPositionEntite(TableRelationsClasseSimulation, PileRelationsClasseSimulation); }

uint32_t NombreRelationsClasseSimulation() { return NombreEntite(TableRelationsClasseSimulation); }

// The count is widened before the multiplication: 200000000 records of 12 bytes make 2400000000,
// more than a signed 32-bit integer can hold.
int64_t TailleRelationsClasseSimulation(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationClasseSimulation)); }

void LireTableRelationsClasseSimulation(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsClasseSimulation, SectionRelationsClasseSimulation, sizeof(TypeRelationClasseSimulation), ModeFusion::Ignorer, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationClasseSimulation>,
                  [](TypeRelationClasseSimulation& r) {
                    // Resolves in the buffer just read, so the simulations and classes have to be
                    // known to the base by then.
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    return true;
                  });
}

void EcrireTableRelationsClasseSimulation(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsClasseSimulation, PileRelationsClasseSimulation, [](TFluxEcriture& F, TypeRelationClasseSimulation& r) {
    // The bytes written next are the record itself, so the links must already be identifiers.
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
