// Classes of the groups. Section 33 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeRelationGroupeClasse {
  uint32_t Identifiant;
  uint32_t Groupe;
  uint32_t Classe;
};
#pragma pack(pop)
static_assert(sizeof(TypeRelationGroupeClasse) == 12);

extern TypeRelationGroupeClasse* TableRelationsGroupeClasse;
extern TPile PileRelationsGroupeClasse;
extern int32_t& CompteurRelationsGroupeClasse;

void ViderRelationGroupeClasse(TypeRelationGroupeClasse& Enregistrement);
void CreerTableRelationsGroupeClasse();
void DetruireTableRelationsGroupeClasse();
void EmpilerPositionRelationsGroupeClasse();
void DepilerPositionRelationsGroupeClasse();
uint32_t NombreRelationsGroupeClasse();
int64_t TailleRelationsGroupeClasse(int32_t n);
struct ContexteLecture;
void LireTableRelationsGroupeClasse(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableRelationsGroupeClasse(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The classes of a group: those linked to it and the current classes of its students, each
// once, as record numbers in ascending order.
void CollecterClassesDuGroupe(uint32_t Groupe, TypeTableauIndices& Classes);

// A link (class, group) with the next identifier; the counter is restored on failure.
bool AjouterRelationGroupeClasse(uint32_t Classe, uint32_t Groupe);
bool AjouterRelationGroupeClasseCourante();
void SupprimerRelationGroupeClasse(uint32_t Classe, uint32_t Groupe);
// The classes linked to the current group; the groups linked to the current class.
bool ParcourirClassesDuGroupe(FonctionRappel Rappel, void* Donnees);
bool ParcourirGroupesLiesALaClasse(FonctionRappel Rappel, void* Donnees);
// A group with students keeps no class link.
void NettoyerRelationsGroupeClasse();
