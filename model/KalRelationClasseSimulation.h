// Simulations of the classes. Section 39 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// Joins one simulation to one class; both fields change meaning between file and memory, from
// identifier to record number.
struct TypeRelationClasseSimulation {
  uint32_t Identifiant;
  uint32_t Simulation;
  uint32_t Classe;
};
#pragma pack(pop)
// A field added to the structure changes the stored size and stops the build here, before base
// files with a different layout can be written.
static_assert(sizeof(TypeRelationClasseSimulation) == 12);

extern TypeRelationClasseSimulation* TableRelationsClasseSimulation;
extern TPile PileRelationsClasseSimulation;
// A reference, so it adds no storage: the value lives in the shared identifier array.
extern int32_t& CompteurRelationsClasseSimulation;

void ViderRelationClasseSimulation(TypeRelationClasseSimulation& Enregistrement);
void CreerTableRelationsClasseSimulation();
void DetruireTableRelationsClasseSimulation();
void EmpilerPositionRelationsClasseSimulation();
void DepilerPositionRelationsClasseSimulation();
uint32_t NombreRelationsClasseSimulation();
int64_t TailleRelationsClasseSimulation(int32_t n);
void LireTableRelationsClasseSimulation(TFluxLecture& Flux, int32_t n);
void EcrireTableRelationsClasseSimulation(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
