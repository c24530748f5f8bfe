// Subjects; record 1 is the reserved blank subject. Section 9 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// The structure is copied byte for byte to and from the file, so field order, sizes and packing
// are the file format.
struct TypeMatiere {
  uint32_t Identifiant;
  ChaineCourte<6> Code;
  ChaineCourte<20> Libelle;
  uint8_t Extraite;
  // Explicit because packing is 1: 4 + 7 + 21 + 1 + 3 puts Couleur at offset 36.
  uint8_t Remplissage[3];
  uint32_t Couleur;
  // Refers to the equivalences' section; converted after reading and before writing.
  uint32_t MetaMatiere;
};
#pragma pack(pop)
static_assert(sizeof(TypeMatiere) == 44);

extern TypeMatiere* TableMatieres;
extern TPile PileMatieres;
extern int32_t& CompteurMatieres;

void ViderMatiere(TypeMatiere& Enregistrement);
void CreerTableMatieres();
void DetruireTableMatieres();
void EmpilerPositionMatieres();
void DepilerPositionMatieres();
uint32_t NombreMatieres();
int64_t TailleMatieres(int32_t n);
void LireTableMatieres(TFluxLecture& Flux, int32_t n);
void EcrireTableMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
