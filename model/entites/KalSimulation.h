// Coefficient simulations. Section 37 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeSimulation {
  uint32_t Identifiant;
  ChaineCourte<12> Nom;
  uint8_t LectureSeule;
  uint8_t Remplissage[2];
};
#pragma pack(pop)
static_assert(sizeof(TypeSimulation) == 20);

extern TypeSimulation* TableSimulations;
extern TPile PileSimulations;
extern int32_t& CompteurSimulations;

void ViderSimulation(TypeSimulation& Enregistrement);
void CreerTableSimulations();
void DetruireTableSimulations();
void EmpilerPositionSimulations();
void DepilerPositionSimulations();
uint32_t NombreSimulations();
int64_t TailleSimulations(int32_t n);
struct ContexteLecture;
void LireTableSimulations(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableSimulations(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Inserts the buffer (its name set by the caller) with the next identifier; a duplicate name fails.
bool AjouterSimulation();
// A new simulation named as the buffer, with the classes and coefficients of Source.
bool DupliquerSimulation(uint32_t Source);
// The current simulation with its coefficients and class links.
void SupprimerSimulation();
