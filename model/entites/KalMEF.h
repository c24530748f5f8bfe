// Formations (MEF). Section 13 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeMEF {
  uint32_t Identifiant;
  ChaineCourte<6> LibelleCourt1;
  ChaineCourte<6> LibelleCourt2;
  ChaineCourte<40> LibelleLong;
  uint8_t Remplissage;
};
#pragma pack(pop)
static_assert(sizeof(TypeMEF) == 60);

extern TypeMEF* TableMEF;
extern TPile PileMEF;
extern int32_t& CompteurMEF;

void ViderMEF(TypeMEF& Enregistrement);
void CreerTableMEF();
void DetruireTableMEF();
void EmpilerPositionMEF();
void DepilerPositionMEF();
uint32_t NombreMEF();
int64_t TailleMEF(int32_t n);
struct ContexteLecture;
void LireTableMEF(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableMEF(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

bool AjouterMEF();
// A class is linked to the current formation, or a student has it as previous or current one.
bool MEFEstUtilise();
// Its subject links (the services lose them) and class links, the students' references, then the record.
void SupprimerMEF();
