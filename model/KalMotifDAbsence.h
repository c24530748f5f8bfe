// Absence reasons. Section 41 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// Copied byte for byte to and from the file; field order and sizes are the stored format.
struct TypeMotifDAbsence {
  int32_t Identifiant;
  ChaineCourte<12> Libelle;
  // Fills the record to 20 bytes, 4 + 13 + 3, since packing at 1 adds no padding of its own.
  uint8_t Remplissage[3];
};
#pragma pack(pop)
// Breaks the build if an edit changes the stored size.
static_assert(sizeof(TypeMotifDAbsence) == 20);

extern TypeMotifDAbsence* TableMotifsDAbsence;
extern TPile PileMotifsDAbsence;
extern int32_t& CompteurMotifsDAbsence;

void ViderMotifDAbsence(TypeMotifDAbsence& Enregistrement);
void CreerTableMotifsDAbsence();
void DetruireTableMotifsDAbsence();
void EmpilerPositionMotifsDAbsence();
void DepilerPositionMotifsDAbsence();
uint32_t NombreMotifsDAbsence();
int64_t TailleMotifsDAbsence(int32_t n);
void LireTableMotifsDAbsence(TFluxLecture& Flux, int32_t n);
void EcrireTableMotifsDAbsence(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
