/*
 * Stores simulations in a table with a single index and moves them to and from the base file as
 * raw records. The shared entity functions do the work; what is particular here is the string
 * check on the name and the read-only mark set when writing a teacher copy.
 */
#include "KalSimulation.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeSimulation* TableSimulations = nullptr;
TPile PileSimulations;
int32_t& CompteurSimulations = DerniersIdentifiants.Valeurs[36];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeSimulation, Nom), 12},
};

}  // namespace

void ViderSimulation(TypeSimulation& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeSimulation));
}

void DetruireTableSimulations() { DetruireTableEntite(TableSimulations); }

void CreerTableSimulations() { CreerTableEntite(TableSimulations, 1); }

void EmpilerPositionSimulations() { EmpilerPositionEntite(TableSimulations, PileSimulations); }

void DepilerPositionSimulations() { DepilerPositionEntite(TableSimulations, PileSimulations); }

uint32_t NombreSimulations() { return NombreEntite(TableSimulations); }

int64_t TailleSimulations(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeSimulation)); }

void LireTableSimulations(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableSimulations, SectionSimulations, sizeof(TypeSimulation), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeSimulation>,
                  [](TypeSimulation& r) {
                    // The record holds no reference to resolve, so none is refused at this step.
                    return true;
                  });
}

void EcrireTableSimulations(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  // Both conditions are needed: a selection written outside teacher copy mode leaves LectureSeule
  // as it was.
  bool copie = Identifiants != nullptr && ModeCopieProfesseur;
  EcrireTableEntite(Flux, Identifiants, TableSimulations, PileSimulations, [copie](TFluxEcriture& F, TypeSimulation& r) {
    if (copie) r.LectureSeule = 1;
    F.Ecrire(&r, sizeof r);
  });
}
