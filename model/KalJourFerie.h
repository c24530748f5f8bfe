// Closed days, as ranges of whole days. Section 40 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeJourFerie {
  int32_t Identifiant;
  TypeDate Debut;
  TypeDate Fin;  // inclusive
};
#pragma pack(pop)
static_assert(sizeof(TypeJourFerie) == 20);

extern TypeJourFerie* TableJoursFeries;
extern TPile PileJoursFeries;
extern int32_t& CompteurJoursFeries;

void ViderJourFerie(TypeJourFerie& Enregistrement);
void CreerTableJoursFeries();
void DetruireTableJoursFeries();
void EmpilerPositionJoursFeries();
void DepilerPositionJoursFeries();
uint32_t NombreJoursFeries();
int64_t TailleJoursFeries(int32_t n);
void LireTableJoursFeries(TFluxLecture& Flux, int32_t n);
void EcrireTableJoursFeries(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Calendar settings stored in the base header.
extern TypeDate DebutAnneeScolaire;
extern TypeDate FinsDePeriodes[5];  // trimesters 1 to 3, semesters 1 and 2
extern uint8_t DemiJourneesOuvrees[14];  // Monday to Sunday: morning, afternoon
extern ChaineCourte<255> NomEtablissement;
