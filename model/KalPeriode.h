// Periods. Section 27 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypePeriode {
  uint32_t Identifiant;
  ChaineCourte<20> Nom;
  uint8_t TypeNotation;
  uint8_t Rang;
  uint8_t Libre;
  uint8_t Cloturee;
  uint8_t Remplissage[3];
};
#pragma pack(pop)
static_assert(sizeof(TypePeriode) == 32);

extern TypePeriode* TablePeriodes;
extern TPile PilePeriodes;
extern int32_t& CompteurPeriodes;

void ViderPeriode(TypePeriode& Enregistrement);
void CreerTablePeriodes();
void DetruireTablePeriodes();
void EmpilerPositionPeriodes();
void DepilerPositionPeriodes();
uint32_t NombrePeriodes();
int64_t TaillePeriodes(int32_t n);
void LireTablePeriodes(TFluxLecture& Flux, int32_t n);
void EcrireTablePeriodes(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The period chosen in the period selector for each notation type 0 to 4.
extern int32_t PeriodeChoisieParType[5];
extern TypeDate DebutPeriodeAffichee;
extern TypeDate FinPeriodeAffichee;

// Inserts the buffer with the next identifier; false (counter as it was) when refused.
bool AjouterPeriode();
// The nine default periods (identifiers 1 to 9 in a new base); the ones present are kept.
void AjouterPeriodesParDefaut();
// Before the sections of an old base, or of a conversion: the defaults with the counter at 0.
void CompleterPeriodesAncienneBase();
