/*
 * Links classes to simulations, with one index for each direction. Both public walks check their
 * tables, read the current record on the known side and pass it to ParcourirLiens, which does the
 * work for either index. That function lists the links before it calls back, so
 * SupprimerRelationClasseSimulation can be used as the callback. ChercherRelationClasseSimulation
 * instead leaves the table on the link it finds, ready for the caller to use or delete.
 */
#include "KalRelationClasseSimulation.h"

#include "KalClasse.h"
#include "KalEntite.h"
#include "KalSimulation.h"

#include <cstddef>
#include <cstring>
#include <vector>

TypeRelationClasseSimulation* TableRelationsClasseSimulation = nullptr;
TPile PileRelationsClasseSimulation;
// The last identifier given out; slot 38 must stay reserved for this table.
int32_t& CompteurRelationsClasseSimulation = DerniersIdentifiants.Valeurs[38];

namespace {

// Both sides are record numbers, translated through this list when the table is read and when it
// is written.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationClasseSimulation, Simulation), SectionSimulations},
    {offsetof(TypeRelationClasseSimulation, Classe), SectionClasses},
};

}  // namespace

void ViderRelationClasseSimulation(TypeRelationClasseSimulation& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationClasseSimulation));
}

void DetruireTableRelationsClasseSimulation() { DetruireTableEntite(TableRelationsClasseSimulation); }

void CreerTableRelationsClasseSimulation() {
  CreerTableEntite(TableRelationsClasseSimulation, 3);
  auto* t = TableRelationsClasseSimulation;
  // Index 2 starts with the class and index 3 with the simulation. ParcourirLiens chooses its
  // field from these numbers, so they must change together.
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->Classe, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Simulation, 4, ComparaisonCardinaux);
  DefinirIndex(t, 3, 2, true);
  DefinirCle(t, 3, 1, &t->Simulation, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Classe, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsClasseSimulation() { EmpilerPositionEntite(TableRelationsClasseSimulation, PileRelationsClasseSimulation); }

void DepilerPositionRelationsClasseSimulation() { DepilerPositionEntite(TableRelationsClasseSimulation, PileRelationsClasseSimulation); }

uint32_t NombreRelationsClasseSimulation() { return NombreEntite(TableRelationsClasseSimulation); }

int64_t TailleRelationsClasseSimulation(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationClasseSimulation)); }

void LireTableRelationsClasseSimulation(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableRelationsClasseSimulation, SectionRelationsClasseSimulation, sizeof(TypeRelationClasseSimulation), ModeFusion::Ignorer, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationClasseSimulation>,
                  [&](TypeRelationClasseSimulation& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
                    // Nothing is filtered here: a link stays even if one of its references was
                    // resolved to 0.
                    return true;
                  });
}

void EcrireTableRelationsClasseSimulation(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsClasseSimulation, PileRelationsClasseSimulation, std::span<const ReferenceChamp>(References));
}

bool AjouterRelationClasseSimulation(uint32_t Classe, uint32_t Simulation) {
  EditionBase edition;
  if (TableRelationsClasseSimulation == nullptr) return false;
  TableRelationsClasseSimulation->Classe = Classe;
  TableRelationsClasseSimulation->Simulation = Simulation;
  // The identifier is part of the record, so the counter goes up before the insert and comes back
  // down if the insert is refused. A refused link therefore uses up no number.
  TableRelationsClasseSimulation->Identifiant = static_cast<uint32_t>(++CompteurRelationsClasseSimulation);
  AjouterEnregistrement(TableRelationsClasseSimulation);
  if (StatutTable != StatutTrouve) {
    --CompteurRelationsClasseSimulation;
    return false;
  }
  // Reached only once the link is in the table; the failing paths return before it.
  edition.Valider();
  return true;
}

bool SupprimerRelationClasseSimulation(void*) {
  EditionBase edition;
  // False is returned with or without a deletion, so a walk is never stopped by this callback.
  if (TableRelationsClasseSimulation == nullptr || NumeroEnregistrement(TableRelationsClasseSimulation) == 0) return false;
  SupprimerEnregistrement(TableRelationsClasseSimulation);
  edition.Valider();
  return false;
}

bool ChercherRelationClasseSimulation(uint32_t Classe, uint32_t Simulation) {
  if (TableRelationsClasseSimulation == nullptr) return false;
  // Overwrites the buffer and saves no position: after a success the link is current, after a
  // failure the former record is lost to the caller.
  ViderRelationClasseSimulation(*TableRelationsClasseSimulation);
  TableRelationsClasseSimulation->Classe = Classe;
  TableRelationsClasseSimulation->Simulation = Simulation;
  ChercherCle(TableRelationsClasseSimulation, 2);
  // Demands an exact match on both parts, unlike the walks, which accept a neighbouring key and
  // then compare one side.
  return StatutTable == StatutTrouve;
}

namespace {

// The links whose key part (index 2: class, index 3: simulation) is Valeur, collected first so
// that a callback may delete them; the other side of each made current.
template <class FAutre>
bool ParcourirLiens(uint32_t Index, uint32_t Valeur, FonctionRappel Rappel, void* Donnees, void* Autre,
                    void (*EmpilerAutre)(), void (*DepilerAutre)(), FAutre&& CoteAutre) {
  auto* t = TableRelationsClasseSimulation;
  std::vector<uint32_t> liens;
  GardePosition gardeLiens(EmpilerPositionRelationsClasseSimulation, DepilerPositionRelationsClasseSimulation);
  // The side not given stays 0 and sorts first, so the search lands on the first link of Valeur.
  ViderRelationClasseSimulation(*t);
  (Index == 2 ? t->Classe : t->Simulation) = Valeur;
  ChercherCle(t, Index);
  // Ends at the end of the index or at the first link of another class or simulation; no link at
  // all leaves the list empty and the result false.
  while (StatutTable > 0 && (Index == 2 ? t->Classe : t->Simulation) == Valeur) {
    liens.push_back(NumeroEnregistrement(t));
    EnregistrementSuivant(t, Index);
  }
  // Taken before the other table is first moved. Guards are undone in reverse order, so this table
  // is put back first and the links last.
  GardePosition gardeAutre(EmpilerAutre, DepilerAutre);
  bool resultat = false;
  for (uint32_t l : liens) {
    AllerAEnregistrement(t, l);
    // A callback may have deleted links further on. With links 3, 8 and 11, if the call for 3
    // deletes 8, the loop passes over 8 and goes on to 11.
    if (StatutTable != StatutTrouve) continue;
    AllerAEnregistrement(Autre, CoteAutre(*t));
    // Selects the link again after moving the other table, so that StatutTable and the buffer both
    // describe the link when the callback runs.
    AllerAEnregistrement(t, l);
    resultat = Rappel(Donnees);
    // True from the callback ends the walk and becomes its result.
    if (resultat) break;
  }
  return resultat;
}

}  // namespace

bool ParcourirSimulationsDeLaClasse(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsClasseSimulation == nullptr || TableClasses == nullptr || TableSimulations == nullptr) return false;
  // The class is read before ParcourirLiens moves anything, and 0 means there is no current class
  // to start from.
  const uint32_t classe = NumeroEnregistrement(TableClasses);
  if (classe == 0) return false;
  return ParcourirLiens(2, classe, Rappel, Donnees, TableSimulations, EmpilerPositionSimulations, DepilerPositionSimulations,
                        [](const TypeRelationClasseSimulation& r) { return r.Simulation; });
}

bool ParcourirClassesDeLaSimulation(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsClasseSimulation == nullptr || TableClasses == nullptr || TableSimulations == nullptr) return false;
  const uint32_t simulation = NumeroEnregistrement(TableSimulations);
  if (simulation == 0) return false;
  // Here the simulation is fixed and the classes move, so index 3 goes with the position functions
  // of the classes; a mismatch would leave the wrong table displaced.
  return ParcourirLiens(3, simulation, Rappel, Donnees, TableClasses, EmpilerPositionClasses, DepilerPositionClasses,
                        [](const TypeRelationClasseSimulation& r) { return r.Classe; });
}
