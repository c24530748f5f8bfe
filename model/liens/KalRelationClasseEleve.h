// Class memberships of the students. Section 26 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeRelationClasseEleve {
  uint32_t Identifiant;
  uint32_t Classe;
  uint32_t Eleve;
  TypeDate Fin;  // 2^63 while the membership runs
};
#pragma pack(pop)
static_assert(sizeof(TypeRelationClasseEleve) == 20);

extern TypeRelationClasseEleve* TableRelationsClasseEleve;
extern TPile PileRelationsClasseEleve;
extern int32_t& CompteurRelationsClasseEleve;

void ViderRelationClasseEleve(TypeRelationClasseEleve& Enregistrement);
void CreerTableRelationsClasseEleve();
void DetruireTableRelationsClasseEleve();
void EmpilerPositionRelationsClasseEleve();
void DepilerPositionRelationsClasseEleve();
uint32_t NombreRelationsClasseEleve();
int64_t TailleRelationsClasseEleve(int32_t n);
struct ContexteLecture;
void LireTableRelationsClasseEleve(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableRelationsClasseEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// End of a membership still running: 2^63.
constexpr TypeDate FinAppartenanceOuverte = 9223372036854775808.0;

// Now (date and time) and today as the membership operations see them; a test may fix the
// moment (0: the clock).
TypeDate MaintenantAppartenances();
TypeDate AujourdhuiAppartenances();
void FixerMaintenantAppartenances(TypeDate Moment);

// Inserts the buffer with the next identifier; the counter is restored on failure.
bool AjouterRelationClasseEleve();
// Ends the current student's membership of his current class at Date and starts one in
// NouvelleClasse (0: none); his groups follow the change. False when he has grades and a
// class, or the new one is refused.
bool FermerAppartenanceClasse(uint32_t NouvelleClasse, TypeDate Date);
// Moves the student into the class (0: out of his class) when he has no grades or no class;
// false only when the move itself failed.
bool ChangerClasseEleve(uint32_t Eleve, uint32_t Classe, bool Force);
bool MettreEleveDansClasseCourante();
// Iterator callback over students: into the class *(uint32_t*)Donnees.
bool MettreEleveCourantDansClasse(void* Donnees);
// Deletes the current membership with the student's grades dated within it.
void SupprimerAppartenance();
void SupprimerAppartenanceNumero(uint32_t Enregistrement);
// The students of the current class whose memberships end from Debut on, up to the first end
// date at or after Fin; each membership and student made current.
bool ParcourirElevesDeLaClasse(FonctionRappel Rappel, void* Donnees, TypeDate Debut, TypeDate Fin);
uint32_t NombreElevesDeLaClasse();
// The classes of the current student in the same kind of window; each membership and class made current.
bool ParcourirClassesDeLEleve(FonctionRappel Rappel, void* Donnees, TypeDate Debut, TypeDate Fin);
bool EleveDansClasseALaDate(uint32_t Classe, TypeDate Date);
uint32_t NombreElevesDesClassesDuProfesseurCourant();
