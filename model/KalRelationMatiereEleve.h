// Option subjects of the students. Section 25 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// Packed to 1 byte and streamed as is, so the layout must match the file exactly.
struct TypeRelationMatiereEleve {
  uint32_t Identifiant;
  uint8_t Annee;  // 1 current year, 0 previous year
  // Explicit filler: with packing on, the compiler adds none, and 4 + 1 + 3 puts Matiere at offset
  // 8.
  uint8_t Remplissage[3];
  // Record number in memory, identifier in the file, as for Eleve below.
  uint32_t Matiere;
  uint32_t Eleve;
  uint32_t Rang;
};
#pragma pack(pop)
// 8 bytes up to the filler plus three 4-byte fields.
static_assert(sizeof(TypeRelationMatiereEleve) == 20);

extern TypeRelationMatiereEleve* TableRelationsMatiereEleve;
extern TPile PileRelationsMatiereEleve;
extern int32_t& CompteurRelationsMatiereEleve;

void ViderRelationMatiereEleve(TypeRelationMatiereEleve& Enregistrement);
void CreerTableRelationsMatiereEleve();
void DetruireTableRelationsMatiereEleve();
void EmpilerPositionRelationsMatiereEleve();
void DepilerPositionRelationsMatiereEleve();
uint32_t NombreRelationsMatiereEleve();
int64_t TailleRelationsMatiereEleve(int32_t n);
void LireTableRelationsMatiereEleve(TFluxLecture& Flux, int32_t n);
void EcrireTableRelationsMatiereEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
