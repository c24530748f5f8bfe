// Subject equivalences shown in the graphs of a level. Section 11 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeRelationNiveauMetaMatiere {
  uint32_t Identifiant;
  uint32_t Niveau;
  uint32_t MetaMatiere;
  uint32_t Position;
  uint8_t Affichee;
  uint8_t Remplissage[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeRelationNiveauMetaMatiere) == 20);

extern TypeRelationNiveauMetaMatiere* TableRelationsNiveauMetaMatiere;
extern TPile PileRelationsNiveauMetaMatiere;
extern int32_t& CompteurRelationsNiveauMetaMatiere;

void ViderRelationNiveauMetaMatiere(TypeRelationNiveauMetaMatiere& Enregistrement);
void CreerTableRelationsNiveauMetaMatiere();
void DetruireTableRelationsNiveauMetaMatiere();
void EmpilerPositionRelationsNiveauMetaMatiere();
void DepilerPositionRelationsNiveauMetaMatiere();
uint32_t NombreRelationsNiveauMetaMatiere();
int64_t TailleRelationsNiveauMetaMatiere(int32_t n);
struct ContexteLecture;
void LireTableRelationsNiveauMetaMatiere(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableRelationsNiveauMetaMatiere(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Adds the link with the other fields as the buffer holds them; false when it exists.
bool AjouterRelationNiveauMetaMatiere(uint32_t Niveau, uint32_t MetaMatiere);
// The link of level Niveau and equivalence MetaMatiere, made current.
bool ChercherRelationNiveauMetaMatiere(uint32_t Niveau, uint32_t MetaMatiere);
// Shows or hides equivalence MetaMatiere in the graphs of level Niveau, at Position; the link is
// made when missing. The base is marked modified on a change; false when the link cannot be made
// or the table refuses the write.
bool FixerRelationNiveauMetaMatiere(uint32_t Niveau, uint32_t MetaMatiere, bool Affichee, uint32_t Position);
// The link (level of the current service's class, equivalence of its subject), made current.
bool ChercherRelationNiveauMetaMatiereDuService();
// Iteration callback: deletes the current link.
bool SupprimerRelationNiveauMetaMatiere(void* Donnees);
// The links of the current level (shown ones by position, then hidden ones), each link's
// equivalence made current; and the links of the current equivalence, each level made current.
bool ParcourirMetaMatieresDuNiveau(FonctionRappel Rappel, void* Donnees);
bool ParcourirNiveauxDeLaMetaMatiere(FonctionRappel Rappel, void* Donnees);
