// Establishments (referential). Section 16 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// The record is written to the base file as laid out in memory, so the order, sizes and packing of
// its fields belong to the file format.
struct TypeEtablissement {
  uint32_t Identifiant;
  ChaineCourte<8> Code;
  ChaineCourte<6> Sigle;
  ChaineCourte<30> Nom;
  ChaineCourte<30> Lieu;
  uint8_t Remplissage[2];
};
#pragma pack(pop)
// With a length byte before each short string, the fields add up to 4 + 9 + 7 + 31 + 31 + 2 = 84.
static_assert(sizeof(TypeEtablissement) == 84);

extern TypeEtablissement* TableEtablissements;
extern TPile PileEtablissements;
extern int32_t& CompteurEtablissements;

void ViderEtablissement(TypeEtablissement& Enregistrement);
void CreerTableEtablissements();
void DetruireTableEtablissements();
void EmpilerPositionEtablissements();
void DepilerPositionEtablissements();
uint32_t NombreEtablissements();
int64_t TailleEtablissements(int32_t n);
void LireTableEtablissements(TFluxLecture& Flux, int32_t n);
void EcrireTableEtablissements(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
