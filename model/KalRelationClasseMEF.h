// Formations of the classes. Section 14 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// One record joins one class to one formation, so a class with several formations has several
// records.
struct TypeRelationClasseMEF {
  uint32_t Identifiant;
  uint32_t Classe;
  uint32_t MEF;
};
#pragma pack(pop)
// The record is written as raw bytes, so this size is part of the file format: three fields of 4
// bytes.
static_assert(sizeof(TypeRelationClasseMEF) == 12);

extern TypeRelationClasseMEF* TableRelationsClasseMEF;
extern TPile PileRelationsClasseMEF;
// Bound to a slot of the shared identifier array, not a counter of its own.
extern int32_t& CompteurRelationsClasseMEF;

void ViderRelationClasseMEF(TypeRelationClasseMEF& Enregistrement);
void CreerTableRelationsClasseMEF();
void DetruireTableRelationsClasseMEF();
void EmpilerPositionRelationsClasseMEF();
void DepilerPositionRelationsClasseMEF();
uint32_t NombreRelationsClasseMEF();
int64_t TailleRelationsClasseMEF(int32_t n);
void LireTableRelationsClasseMEF(TFluxLecture& Flux, int32_t n);
void EcrireTableRelationsClasseMEF(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
