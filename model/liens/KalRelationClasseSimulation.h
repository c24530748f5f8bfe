// Simulations of the classes. Section 39 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeRelationClasseSimulation {
  uint32_t Identifiant;
  uint32_t Simulation;
  uint32_t Classe;
};
#pragma pack(pop)
static_assert(sizeof(TypeRelationClasseSimulation) == 12);

extern TypeRelationClasseSimulation* TableRelationsClasseSimulation;
extern TPile PileRelationsClasseSimulation;
extern int32_t& CompteurRelationsClasseSimulation;

void ViderRelationClasseSimulation(TypeRelationClasseSimulation& Enregistrement);
void CreerTableRelationsClasseSimulation();
void DetruireTableRelationsClasseSimulation();
void EmpilerPositionRelationsClasseSimulation();
void DepilerPositionRelationsClasseSimulation();
uint32_t NombreRelationsClasseSimulation();
int64_t TailleRelationsClasseSimulation(int32_t n);
struct ContexteLecture;
void LireTableRelationsClasseSimulation(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableRelationsClasseSimulation(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// A link of the class to the simulation (record numbers); one that exists already fails.
bool AjouterRelationClasseSimulation(uint32_t Classe, uint32_t Simulation);
// Iteration callback: deletes the current link; returns false.
bool SupprimerRelationClasseSimulation(void* Donnees = nullptr);
// The (class, simulation) link made current; false when there is none.
bool ChercherRelationClasseSimulation(uint32_t Classe, uint32_t Simulation);
// The simulations of the current class, and the classes of the current simulation, each made
// current in turn; a callback may delete the current link.
bool ParcourirSimulationsDeLaClasse(FonctionRappel Rappel, void* Donnees);
bool ParcourirClassesDeLaSimulation(FonctionRappel Rappel, void* Donnees);
