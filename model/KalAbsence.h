// Absences of the students. Section 43 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeAbsence {
  int32_t Identifiant;
  int32_t Eleve;
  int32_t Motif;  // record number of the reason, in memory and in the file
  TypeDate Debut;
  TypeDate Fin;
  float Duree;  // half-days
};
#pragma pack(pop)
static_assert(sizeof(TypeAbsence) == 32);

extern TypeAbsence* TableAbsences;
extern TPile PileAbsences;
extern int32_t& CompteurAbsences;

void ViderAbsence(TypeAbsence& Enregistrement);
void CreerTableAbsences();
void DetruireTableAbsences();
void EmpilerPositionAbsences();
void DepilerPositionAbsences();
uint32_t NombreAbsences();
int64_t TailleAbsences(int32_t n);
void LireTableAbsences(TFluxLecture& Flux, int32_t n);
void EcrireTableAbsences(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
