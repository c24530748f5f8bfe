// Grades: one per student and assignment. Section 35 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeNoteDEleve {
  int16_t Note;
  uint8_t Remplissage[2];
  uint32_t Eleve;
  uint32_t Devoir;
};
#pragma pack(pop)
static_assert(sizeof(TypeNoteDEleve) == 12);

extern TypeNoteDEleve* TableNotesDEleve;
extern TPile PileNotesDEleve;

void ViderNoteDEleve(TypeNoteDEleve& Enregistrement);
void CreerTableNotesDEleve();
void DetruireTableNotesDEleve();
void EmpilerPositionNotesDEleve();
void DepilerPositionNotesDEleve();
uint32_t NombreNotesDEleve();
int64_t TailleNotesDEleve(int32_t n);
void LireTableNotesDEleve(TFluxLecture& Flux, int32_t n);
void EcrireTableNotesDEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The grades of an assignment; with a class, only those of the students now in that class.
void SupprimerNotesDuDevoir(uint32_t Devoir, uint32_t Classe);
