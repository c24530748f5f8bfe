// Formations of the classes. Section 14 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeRelationClasseMEF {
  uint32_t Identifiant;
  uint32_t Classe;
  uint32_t MEF;
};
#pragma pack(pop)
static_assert(sizeof(TypeRelationClasseMEF) == 12);

extern TypeRelationClasseMEF* TableRelationsClasseMEF;
extern TPile PileRelationsClasseMEF;
extern int32_t& CompteurRelationsClasseMEF;

void ViderRelationClasseMEF(TypeRelationClasseMEF& Enregistrement);
void CreerTableRelationsClasseMEF();
void DetruireTableRelationsClasseMEF();
void EmpilerPositionRelationsClasseMEF();
void DepilerPositionRelationsClasseMEF();
uint32_t NombreRelationsClasseMEF();
int64_t TailleRelationsClasseMEF(int32_t n);
struct ContexteLecture;
void LireTableRelationsClasseMEF(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableRelationsClasseMEF(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

bool AjouterRelationClasseMEF(uint32_t Classe, uint32_t MEF);
// The formation of the class's first link (the lowest formation record number); 0 when none.
uint32_t MEFDeLaClasse(uint32_t Classe);
// The links of the current class, each formation made current; the links of the current
// formation, each class made current.
bool ParcourirMEFDeLaClasse(FonctionRappel Rappel, void* Donnees);
bool ParcourirClassesDuMEF(FonctionRappel Rappel, void* Donnees);
// Iteration callback: deletes the current link.
bool SupprimerRelationClasseMEFCourante(void* Donnees);
