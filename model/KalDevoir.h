// Assignments. Section 31 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// File image of an assignment: packed, with explicit padding, and read and written as raw bytes,
// so field order and sizes are the file format. Service is converted on reading and writing.
struct TypeDevoir {
  uint32_t Identifiant;
  uint32_t Service;
  TypeDate Date;
  uint16_t Coefficient;
  ChaineCourte<10> Texte;
  uint8_t Remplissage1;
  int16_t Moyenne;
  int16_t EcartHaut;
  int16_t EcartBas;
  // Set by SupprimerDevoir when the record is kept; ParcourirDevoirsDuService passes over such
  // records.
  uint8_t Supprime;
  uint8_t Verrouille;
  uint8_t Optionnel;
  uint8_t Remplissage2;
};
#pragma pack(pop)
static_assert(sizeof(TypeDevoir) == 40);

extern TypeDevoir* TableDevoirs;
extern TPile PileDevoirs;
extern int32_t& CompteurDevoirs;

void ViderDevoir(TypeDevoir& Enregistrement);
void CreerTableDevoirs();
void DetruireTableDevoirs();
void EmpilerPositionDevoirs();
void DepilerPositionDevoirs();
uint32_t NombreDevoirs();
// Size in bytes of n records as stored.
int64_t TailleDevoirs(int32_t n);
void LireTableDevoirs(TFluxLecture& Flux, int32_t n);
void EcrireTableDevoirs(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
