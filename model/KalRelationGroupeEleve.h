// Students of the groups. Section 34 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// Read and written as raw bytes, so field order and sizes are the file layout. Groupe and Eleve
// hold identifiers there but record numbers in memory.
struct TypeRelationGroupeEleve {
  uint32_t Identifiant;
  uint32_t Groupe;
  uint32_t Eleve;
};
#pragma pack(pop)
// Three packed 4-byte fields; a new field would change the size of the stored record and stop the
// build here.
static_assert(sizeof(TypeRelationGroupeEleve) == 12);

extern TypeRelationGroupeEleve* TableRelationsGroupeEleve;
extern TPile PileRelationsGroupeEleve;
extern int32_t& CompteurRelationsGroupeEleve;

void ViderRelationGroupeEleve(TypeRelationGroupeEleve& Enregistrement);
void CreerTableRelationsGroupeEleve();
void DetruireTableRelationsGroupeEleve();
void EmpilerPositionRelationsGroupeEleve();
void DepilerPositionRelationsGroupeEleve();
uint32_t NombreRelationsGroupeEleve();
int64_t TailleRelationsGroupeEleve(int32_t n);
void LireTableRelationsGroupeEleve(TFluxLecture& Flux, int32_t n);
void EcrireTableRelationsGroupeEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
