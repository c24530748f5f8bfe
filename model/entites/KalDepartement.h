// Departments (referential). Section 18 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
// The record is written to the file as raw bytes, so its packed layout is the file format:
// changing a field's order or size changes how existing sections are read.
struct TypeDepartement {
  uint32_t Identifiant;
  ChaineCourte<2> Code;
  ChaineCourte<20> Nom;
};
#pragma pack(pop)
// The identifier takes 4 of the 28 bytes, which leaves 24 for the two strings.
static_assert(sizeof(TypeDepartement) == 28);

extern TypeDepartement* TableDepartements;
extern TPile PileDepartements;
extern int32_t& CompteurDepartements;

void ViderDepartement(TypeDepartement& Enregistrement);
void CreerTableDepartements();
void DetruireTableDepartements();
void EmpilerPositionDepartements();
void DepilerPositionDepartements();
uint32_t NombreDepartements();
int64_t TailleDepartements(int32_t n);
struct ContexteLecture;
void LireTableDepartements(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableDepartements(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

bool AjouterDepartement();
