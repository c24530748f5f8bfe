// Ecartis sums of a teacher for one equivalence and level. Section 12 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeRelationProfMetaMatiere {
  uint32_t Identifiant;
  uint32_t Professeur;
  uint32_t MetaMatiere;
  uint32_t Niveau;
  uint32_t SommeMoyennes;
  uint32_t SommeEcartsHaut;
  uint32_t SommeEcartsBas;
  uint32_t SommeCoefficients;
};
#pragma pack(pop)
static_assert(sizeof(TypeRelationProfMetaMatiere) == 32);

extern TypeRelationProfMetaMatiere* TableRelationsProfMetaMatiere;
extern TPile PileRelationsProfMetaMatiere;
extern int32_t& CompteurRelationsProfMetaMatiere;

void ViderRelationProfMetaMatiere(TypeRelationProfMetaMatiere& Enregistrement);
void CreerTableRelationsProfMetaMatiere();
void DetruireTableRelationsProfMetaMatiere();
void EmpilerPositionRelationsProfMetaMatiere();
void DepilerPositionRelationsProfMetaMatiere();
uint32_t NombreRelationsProfMetaMatiere();
int64_t TailleRelationsProfMetaMatiere(int32_t n);
struct ContexteLecture;
void LireTableRelationsProfMetaMatiere(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableRelationsProfMetaMatiere(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Ecartis settings stored in the base header.
extern uint16_t ModeEcartis;  // 1 the level, 2 the whole establishment
extern uint16_t AffichageEcartis;
extern uint16_t EcartHaut;  // quarter points
extern uint16_t EcartBas;
// The Ecartis reference (1 or 2) and gaps (1 to 40 quarter points) set, the base marked modified.
void ModifierOptionsEcartis(uint16_t Mode, uint16_t Haut, uint16_t Bas);

// Adds the (teacher, equivalence, level) record with the sums the buffer holds; false when it exists.
bool AjouterRelationProfMetaMatiere(uint32_t Professeur, uint32_t MetaMatiere, uint32_t Niveau);
// Makes the (teacher, equivalence, level) record current; false when there is none.
bool ChercherRelationProfMetaMatiere(uint32_t Professeur, uint32_t MetaMatiere, uint32_t Niveau);
// Iteration callback: deletes the current record; returns false.
bool SupprimerRelationProfMetaMatiere(void* Donnees = nullptr);
// The record of the current service's teacher, equivalence and level made current.
bool ChercherStatistiquesDuService();
// The record of the first unmarked service linked to the current assignment made current;
// with Creer a missing one is added with empty sums. The current service is kept.
bool ChercherStatistiquesDuDevoir(bool Creer);
// For each record of the current teacher (by equivalence), its equivalence made current; the
// callback may delete the current record.
bool ParcourirMetaMatieresDuProfesseur(FonctionRappel Rappel, void* Donnees);
// The teacher's records rebuilt from his assignments.
void RecalculerStatistiquesProfesseur(uint32_t Professeur);
void RecalculerStatistiquesEcartis();
