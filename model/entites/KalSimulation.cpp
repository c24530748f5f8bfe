/*
 * Stores the coefficient simulations and copies or deletes one together with its class links and
 * coefficients. The table pointer serves both as the current record and as the buffer an insertion
 * or search starts from, so the order of moves matters. StatutTable holds the outcome of the last
 * table operation and is tested right after it. Duplication and deletion walk the tables of links
 * and coefficients from the current simulation, then come back to it by record number.
 */
#include "KalSimulation.h"

#include "KalCoefficientGeneral.h"
#include "KalEntite.h"
#include "KalRelationClasseSimulation.h"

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

void CreerTableSimulations() {
  CreerTableEntite(TableSimulations, 3);
  auto* t = TableSimulations;
  DefinirIndex(t, 2, 1, true);
  // 13 bytes are the length byte and the 12 characters of Nom. The index is unique, which is what
  // makes AjouterSimulation fail on a name already taken.
  DefinirCle(t, 2, 1, &t->Nom, 13, ComparaisonString);
  // Read-only simulations first, then by name.
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->LectureSeule, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 2, &t->Nom, 13, ComparaisonString);
}

void EmpilerPositionSimulations() { EmpilerPositionEntite(TableSimulations, PileSimulations); }

void DepilerPositionSimulations() { DepilerPositionEntite(TableSimulations, PileSimulations); }

uint32_t NombreSimulations() { return NombreEntite(TableSimulations); }

int64_t TailleSimulations(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeSimulation)); }

void LireTableSimulations(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableSimulations, SectionSimulations, sizeof(TypeSimulation), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeSimulation>,
                  [&](TypeSimulation& r) {
                    return true;
                  });
}

void EcrireTableSimulations(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  // Both conditions are needed: a write without a list of identifiers leaves LectureSeule as it
  // is, even in copy mode.
  bool copie = Identifiants != nullptr && ModeCopieProfesseur;
  EcrireTableEntite(Flux, Identifiants, TableSimulations, PileSimulations, [copie](TFluxEcriture& F, TypeSimulation& r) {
    if (copie) r.LectureSeule = 1;
    F.Ecrire(&r, sizeof r);
  });
}

bool AjouterSimulation() {
  EditionBase edition;
  if (TableSimulations == nullptr) return false;
  // The number is taken before the insertion and given back if it is refused: with the counter at
  // 7 the record gets 8, and a duplicate name brings the counter back to 7.
  TableSimulations->Identifiant = static_cast<uint32_t>(++CompteurSimulations);
  AjouterEnregistrement(TableSimulations);
  if (StatutTable != StatutTrouve) {
    --CompteurSimulations;
    return false;
  }
  edition.Valider();
  return true;
}

namespace {

struct DonneesDuplication {
  uint32_t Nouvelle;
};

bool DupliquerLienClasse(void* Donnees) {
  const uint32_t nouvelle = static_cast<DonneesDuplication*>(Donnees)->Nouvelle;
  // Read before the insertion, which reuses the same buffer. The guard then restores the position
  // so that the walk over the source's links can go on.
  const uint32_t classe = TableRelationsClasseSimulation->Classe;
  GardePosition gardeLiens(EmpilerPositionRelationsClasseSimulation, DepilerPositionRelationsClasseSimulation);
  AjouterRelationClasseSimulation(classe, nouvelle);
  return false;
}

bool DupliquerCoefficient(void* Donnees) {
  const uint32_t nouvelle = static_cast<DonneesDuplication*>(Donnees)->Nouvelle;
  // A full copy, because the buffer is cleared just below to serve as the search key.
  const TypeCoefficientGeneral source = *TableCoefficientsGeneraux;
  GardePosition gardeCoefficients(EmpilerPositionCoefficientsGeneraux, DepilerPositionCoefficientsGeneraux);
  ViderCoefficientGeneral(*TableCoefficientsGeneraux);
  TableCoefficientsGeneraux->Matiere = source.Matiere;
  TableCoefficientsGeneraux->Simulation = nouvelle;
  // Looks for this subject in the new simulation: a coefficient already there is overwritten,
  // otherwise one is added.
  ChercherCle(TableCoefficientsGeneraux, 3);
  if (StatutTable == StatutTrouve) {
    TableCoefficientsGeneraux->Coefficient = source.Coefficient;
    ModifierEnregistrement(TableCoefficientsGeneraux);
  } else {
    ViderCoefficientGeneral(*TableCoefficientsGeneraux);
    TableCoefficientsGeneraux->Coefficient = source.Coefficient;
    AjouterCoefficientGeneral(source.Matiere, nouvelle, 0);
  }
  return false;
}

}  // namespace

bool DupliquerSimulation(uint32_t Source) {
  if (!AjouterSimulation()) return false;
  // The new number is kept because the position now moves to Source, whose links and coefficients
  // the walks read. If Source is not found, the new simulation stays without any.
  DonneesDuplication d{NumeroEnregistrement(TableSimulations)};
  AllerAEnregistrement(TableSimulations, Source);
  if (StatutTable == StatutTrouve) {
    ParcourirClassesDeLaSimulation(DupliquerLienClasse, &d);
    ParcourirCoefficientsGenerauxDeLaSimulation(DupliquerCoefficient, &d);
  }
  AllerAEnregistrement(TableSimulations, d.Nouvelle);
  return true;
}

void SupprimerSimulation() {
  EditionBase edition;
  if (TableSimulations == nullptr || NumeroEnregistrement(TableSimulations) == 0) return;
  const uint32_t simulation = NumeroEnregistrement(TableSimulations);
  // What depends on the simulation goes first, while it is still the current record.
  SupprimerCoefficientsGenerauxDeLaSimulation();
  ParcourirClassesDeLaSimulation(SupprimerRelationClasseSimulation, nullptr);
  // The deletions above may have moved the position, so the simulation is reached again by its
  // number.
  AllerAEnregistrement(TableSimulations, simulation);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableSimulations);
  edition.Valider();
}
