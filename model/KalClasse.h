// Classes; record 1 is reserved (empty name). Section 5 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeClasse {
  uint32_t Identifiant;
  uint8_t Extraite;
  uint8_t Visible;
  ChaineCourte<16> Nom;
  uint8_t TypeNotation;
  uint32_t Bulletin;
  uint32_t Niveau;
  uint32_t ProfesseurPrincipal;
  uint8_t MiseEnPagePropre;
  uint8_t Remplissage[3];
  TypeDate DatesConseil[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeClasse) == 64);

extern TypeClasse* TableClasses;
extern TPile PileClasses;
extern int32_t& CompteurClasses;

void ViderClasse(TypeClasse& Enregistrement);
void CreerTableClasses();
void DetruireTableClasses();
void EmpilerPositionClasses();
void DepilerPositionClasses();
uint32_t NombreClasses();
int64_t TailleClasses(int32_t n);
void LireTableClasses(TFluxLecture& Flux, int32_t n);
void EcrireTableClasses(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The default notation type of new classes and groups (set on the settings screen).
extern uint8_t TypeNotationParDefaut;
