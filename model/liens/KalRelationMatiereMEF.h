// Subjects of the formations. Section 15 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeRelationMatiereMEF {
  uint32_t Identifiant;
  uint32_t Matiere;
  uint32_t MEF;
  uint8_t Drapeau;
  uint8_t Remplissage[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeRelationMatiereMEF) == 16);

extern TypeRelationMatiereMEF* TableRelationsMatiereMEF;
extern TPile PileRelationsMatiereMEF;
extern int32_t& CompteurRelationsMatiereMEF;

void ViderRelationMatiereMEF(TypeRelationMatiereMEF& Enregistrement);
void CreerTableRelationsMatiereMEF();
void DetruireTableRelationsMatiereMEF();
void EmpilerPositionRelationsMatiereMEF();
void DepilerPositionRelationsMatiereMEF();
uint32_t NombreRelationsMatiereMEF();
int64_t TailleRelationsMatiereMEF(int32_t n);
struct ContexteLecture;
void LireTableRelationsMatiereMEF(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableRelationsMatiereMEF(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The pattern's insertion of the buffer as the caller filled it.
bool AjouterRelationMatiereMEF();
// The links of the current formation, each subject made current.
bool ParcourirMatieresDuMEF(FonctionRappel Rappel, void* Donnees);
// The links of the current subject, each formation made current.
bool ParcourirMEFDeLaMatiere(FonctionRappel Rappel, void* Donnees);
// Iteration callback: the services that refer to the current link lose it, then it is deleted.
bool SupprimerRelationMatiereMEFCourante(void* Donnees);
