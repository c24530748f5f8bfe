// Levels of the classes. Section 2 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// Packed to one byte because whole records are read and written as they stand: 4 bytes of
// identifier, 7 of name and 1 of filler make 12. Reordering or resizing a field changes the file
// format.
struct TypeNiveau {
  uint32_t Identifiant;
  ChaineCourte<6> Nom;
  uint8_t Remplissage;
};
#pragma pack(pop)
static_assert(sizeof(TypeNiveau) == 12);

extern TypeNiveau* TableNiveaux;
extern TPile PileNiveaux;
extern int32_t& CompteurNiveaux;

void ViderNiveau(TypeNiveau& Enregistrement);
void CreerTableNiveaux();
void DetruireTableNiveaux();
void EmpilerPositionNiveaux();
void DepilerPositionNiveaux();
uint32_t NombreNiveaux();
int64_t TailleNiveaux(int32_t n);
void LireTableNiveaux(TFluxLecture& Flux, int32_t n);
void EcrireTableNiveaux(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
