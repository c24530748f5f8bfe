// Students of the groups. Section 34 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeRelationGroupeEleve {
  uint32_t Identifiant;
  uint32_t Groupe;
  uint32_t Eleve;
};
#pragma pack(pop)
static_assert(sizeof(TypeRelationGroupeEleve) == 12);

extern TypeRelationGroupeEleve* TableRelationsGroupeEleve;
extern TPile PileRelationsGroupeEleve;
extern int32_t& CompteurRelationsGroupeEleve;

void ViderRelationGroupeEleve(TypeRelationGroupeEleve& Enregistrement);
void CreerTableRelationsGroupeEleve();
void DetruireTableRelationsGroupeEleve();
void EmpilerPositionRelationsGroupeEleve();
void DepilerPositionRelationsGroupeEleve();
uint32_t NombreRelationsGroupeEleve();
int64_t TailleRelationsGroupeEleve(int32_t n);
struct ContexteLecture;
void LireTableRelationsGroupeEleve(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableRelationsGroupeEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The student joins the group; the first of his class gives the group's services a part for it.
bool AjouterRelationGroupeEleve(uint32_t Eleve, uint32_t Groupe);
bool AjouterRelationGroupeEleveCourante();
// The current link's student leaves the group with his grades in its services; the last of
// his class takes the parts for it along.
void RetirerEleveDuGroupe();
void RetirerEleveDuGroupeNumero(uint32_t Lien);
// The current link's student has a grade in a service of the group.
bool RelationGroupeEleveEstUtilisee();
bool RelationGroupeEleveNumeroEstUtilisee(uint32_t Lien);
// Confirmed removal of one student's selected links; the selection keeps the refused ones.
bool SupprimerSelectionRelationsGroupeEleve(TypeTableauIndices& Selection);
// The current student is in the group.
bool EleveDansGroupe(uint32_t Groupe);
// The students of the current group (each made current); the groups of the current student.
bool ParcourirElevesDuGroupe(FonctionRappel Rappel, void* Donnees);
uint32_t NombreElevesDuGroupe();
bool ParcourirGroupesDeLEleve(FonctionRappel Rappel, void* Donnees);
// The current student is the only one of his class in the current group.
bool SeulEleveDeSaClasseDansLeGroupe();
// After the current student's class changed from AncienneClasse: each of his groups gets the
// part of his new class as his joining gives it, and loses the parts of his former class once
// no member of it is left there, when no grade, comment or assignment would go with them.
void SuivreClasseDansLesGroupes(uint32_t AncienneClasse);
