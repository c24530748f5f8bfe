// Option subjects of the students. Section 25 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeRelationMatiereEleve {
  uint32_t Identifiant;
  uint8_t Annee;  // 1 current year, 0 previous year
  uint8_t Remplissage[3];
  uint32_t Matiere;
  uint32_t Eleve;
  uint32_t Rang;
};
#pragma pack(pop)
static_assert(sizeof(TypeRelationMatiereEleve) == 20);

extern TypeRelationMatiereEleve* TableRelationsMatiereEleve;
extern TPile PileRelationsMatiereEleve;
extern int32_t& CompteurRelationsMatiereEleve;

void ViderRelationMatiereEleve(TypeRelationMatiereEleve& Enregistrement);
void CreerTableRelationsMatiereEleve();
void DetruireTableRelationsMatiereEleve();
void EmpilerPositionRelationsMatiereEleve();
void DepilerPositionRelationsMatiereEleve();
uint32_t NombreRelationsMatiereEleve();
int64_t TailleRelationsMatiereEleve(int32_t n);
struct ContexteLecture;
void LireTableRelationsMatiereEleve(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableRelationsMatiereEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Places the subject at that rank of the student's options of the year (1 current, 0 previous);
// the options from that rank on move down one rank and the one pushed past rank 6 is dropped.
// The shifting stops where a rewrite is refused (the subject held at another rank).
void AjouterRelationMatiereEleve(uint32_t Matiere, uint32_t Eleve, uint32_t Rang, uint8_t Annee);
// Deletes that option when it exists; the other ranks stay as they are.
void SupprimerRelationMatiereEleve(uint32_t Matiere, uint32_t Eleve, uint8_t Annee);
// Iteration callback: deletes the current option.
bool SupprimerRelationMatiereEleveCourante(void* Donnees);
// The current student's options of the year in rank order, each subject made current.
bool ParcourirMatieresDeLEleve(FonctionRappel Rappel, void* Donnees, uint8_t Annee);
// The students who take the current subject as an option (either year), each made current.
bool ParcourirElevesDeLaMatiere(FonctionRappel Rappel, void* Donnees);
