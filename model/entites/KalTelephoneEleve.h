// Emergency contacts of the students. Section 24 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeTelephoneEleve {
  uint32_t Identifiant;
  uint32_t Eleve;
  uint32_t Rang;
  ChaineCourte<45> Identite;
  ChaineCourte<20> TelephonePersonnel;
  ChaineCourte<20> TelephoneProfessionnel;
};
#pragma pack(pop)
static_assert(sizeof(TypeTelephoneEleve) == 100);

extern TypeTelephoneEleve* TableTelephonesEleve;
extern TPile PileTelephonesEleve;
extern int32_t& CompteurTelephonesEleve;

void ViderTelephoneEleve(TypeTelephoneEleve& Enregistrement);
void CreerTableTelephonesEleve();
void DetruireTableTelephonesEleve();
void EmpilerPositionTelephonesEleve();
void DepilerPositionTelephonesEleve();
uint32_t NombreTelephonesEleve();
int64_t TailleTelephonesEleve(int32_t n);
struct ContexteLecture;
void LireTableTelephonesEleve(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableTelephonesEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Inserts the buffer with the next identifier; the counter is restored on failure.
bool AjouterTelephoneEleve();
// The current student's entry of that rank (1 to 3) made current.
bool ChercherTelephoneEleve(uint32_t Rang);
bool ParcourirTelephonesDeLEleve(FonctionRappel Rappel, void* Donnees);
