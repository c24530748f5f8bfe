// Family situations. Section 21 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeSituation {
  uint32_t Identifiant;
  ChaineCourte<4> Code;
  ChaineCourte<40> Libelle;
  uint8_t Remplissage[2];
};
#pragma pack(pop)
static_assert(sizeof(TypeSituation) == 52);

extern TypeSituation* TableSituations;
extern TPile PileSituations;
extern int32_t& CompteurSituations;

void ViderSituation(TypeSituation& Enregistrement);
void CreerTableSituations();
void DetruireTableSituations();
void EmpilerPositionSituations();
void DepilerPositionSituations();
uint32_t NombreSituations();
int64_t TailleSituations(int32_t n);
struct ContexteLecture;
void LireTableSituations(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableSituations(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Plain insertion of the buffer with the next identifier.
bool AjouterSituation();
// The guardians in that situation get none, then it is deleted.
void SupprimerSituation();
