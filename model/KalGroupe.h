// Groups of students; record 1 is reserved (empty name). Section 6 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeGroupe {
  uint32_t Identifiant;
  ChaineCourte<16> Nom;
  uint8_t Extrait;
  uint8_t Visible;
  uint8_t TypeNotation;
};
#pragma pack(pop)
static_assert(sizeof(TypeGroupe) == 24);

extern TypeGroupe* TableGroupes;
extern TPile PileGroupes;
extern int32_t& CompteurGroupes;

void ViderGroupe(TypeGroupe& Enregistrement);
void CreerTableGroupes();
void DetruireTableGroupes();
void EmpilerPositionGroupes();
void DepilerPositionGroupes();
uint32_t NombreGroupes();
int64_t TailleGroupes(int32_t n);
void LireTableGroupes(TFluxLecture& Flux, int32_t n);
void EcrireTableGroupes(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
