// Students. Section 23 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// One school year of a student. The link list in KalEleve.cpp addresses these fields by fixed
// distances (0, 4, 8 and 12), so they cannot be moved without changing it.
struct TypeAnneeEleve {
  uint32_t MEF;
  uint32_t Etablissement;
  uint32_t Regime;
  uint32_t Classe;
  uint8_t Redoublant;  // spare in the previous year's block
  uint8_t Remplissage[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeAnneeEleve) == 20);

#pragma pack(push, 1)
// Packed image of the full record. CompacterEleve and DecompacterEleve copy by numeric offset, so
// inserting or resizing a field breaks them even if the total stays at 160 bytes.
struct TypeEleve {
  uint32_t Identifiant;
  ChaineCourte<20> Nom;
  ChaineCourte<25> Prenoms;
  ChaineCourte<11> NumeroNational;
  uint8_t Remplissage1;
  TypeDate DateNaissance;
  uint32_t LieuNaissance;
  uint32_t Nationalite;
  uint8_t Sexe;
  uint8_t Remplissage2[3];
  // Index 0 is the previous year, at offset 84; index 1 the current one, at 104.
  TypeAnneeEleve Annees[2];  // previous year, current year
  TypeDate DateEntree;
  uint32_t Statut;
  uint32_t DernierEtablissement;
  uint32_t Responsable;
  uint32_t ValeurResponsable1;
  uint32_t ValeurResponsable2;
  uint8_t Orphelin;
  uint8_t PupilleNation;
  uint8_t Remplissage3[2];
  uint32_t NumeroExterne;
};
#pragma pack(pop)
static_assert(sizeof(TypeEleve) == 160);

extern TypeEleve* TableEleves;
extern TPile PileEleves;
extern int32_t& CompteurEleves;

void ViderEleve(TypeEleve& Enregistrement);
void CreerTableEleves();
void DetruireTableEleves();
void EmpilerPositionEleves();
void DepilerPositionEleves();
uint32_t NombreEleves();
// The result depends on EstCopieProfesseur at the time of the call.
int64_t TailleEleves(int32_t n);
void LireTableEleves(TFluxLecture& Flux, int32_t n);
void EcrireTableEleves(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The student as stored in teacher copies.
constexpr uint32_t TailleEleveCompact = 140;
void CompacterEleve(const TypeEleve& Eleve, uint8_t (&Compact)[TailleEleveCompact]);
// Not a full inverse of CompacterEleve: the fields left out are zero afterwards.
void DecompacterEleve(const uint8_t (&Compact)[TailleEleveCompact], TypeEleve& Eleve);
