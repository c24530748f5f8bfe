// Enumeration values (referential), by kind. Section 20 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// The packed layout is the file format: 4 bytes of identifier, 36 for the label (35 characters and
// one more byte), 1 for the kind and 3 of padding make 44.
struct TypeEnumeration {
  uint32_t Identifiant;
  ChaineCourte<35> Libelle;
  uint8_t Genre;
  uint8_t Remplissage[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeEnumeration) == 44);

extern TypeEnumeration* TableEnumerations;
extern TPile PileEnumerations;
// A reference into DerniersIdentifiants, so writing to it updates the shared array.
extern int32_t& CompteurEnumerations;

void ViderEnumeration(TypeEnumeration& Enregistrement);
void CreerTableEnumerations();
void DetruireTableEnumerations();
void EmpilerPositionEnumerations();
void DepilerPositionEnumerations();
uint32_t NombreEnumerations();
int64_t TailleEnumerations(int32_t n);
void LireTableEnumerations(TFluxLecture& Flux, int32_t n);
void EcrireTableEnumerations(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
