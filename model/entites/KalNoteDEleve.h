// Grades: one per student and assignment. Section 35 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeNoteDEleve {
  int16_t Note;
  uint8_t Remplissage[2];
  uint32_t Eleve;
  uint32_t Devoir;
};
#pragma pack(pop)
static_assert(sizeof(TypeNoteDEleve) == 12);

extern TypeNoteDEleve* TableNotesDEleve;
extern TPile PileNotesDEleve;

void ViderNoteDEleve(TypeNoteDEleve& Enregistrement);
void CreerTableNotesDEleve();
void DetruireTableNotesDEleve();
void EmpilerPositionNotesDEleve();
void DepilerPositionNotesDEleve();
uint32_t NombreNotesDEleve();
int64_t TailleNotesDEleve(int32_t n);
struct ContexteLecture;
void LireTableNotesDEleve(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableNotesDEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The grades of an assignment; with a class, only those of the students now in that class.
void SupprimerNotesDuDevoir(uint32_t Devoir, uint32_t Classe);

// Inserts the buffer (grade, student, assignment); false when the pair has a grade already.
bool AjouterNoteDEleve();
// The grade's link period is closed. When no link of the assignment belongs to a class of the
// student at its date, any closed period among its links refuses.
bool PeriodeDeLaNoteCloturee(uint32_t Eleve, uint32_t Devoir);
// Writes a student's grade on an assignment (NoteSansResultat deletes it) and marks the base
// modified; Change tells whether the base changed. False when refused: the assignment missing
// or locked, the grade's period closed, or the table refusing. Positions are kept.
bool EnregistrerNoteDEleve(uint32_t Eleve, uint32_t Devoir, int16_t Note, bool& Change);
// The grades table readied for typing, when a grid where grades can be typed is shown: the
// first grade typed after an open then costs no more than the next ones.
void PreparerSaisieNotes();
// Deletes the current grade; with Recalculer the assignment's statistics follow.
void SupprimerNoteDEleve(bool& Recalculer);
void SupprimerNotesDeLEleve(bool& Recalculer);
// The (assignment, student) grade made current; false when there is none.
bool ChercherNoteDEleve(uint32_t Devoir, uint32_t Eleve);
// Grades of the current assignment (index 1) and of the current student (index 2); a callback may delete its grade.
bool ParcourirNotesDuDevoir(FonctionRappel Rappel, void* Donnees);
bool ParcourirNotesDeLEleve(FonctionRappel Rappel, void* Donnees);
uint32_t NombreNotesDeLEleve();

// Predicates on the current grade, for the current student.
bool EstNoteDeLEleve();
bool EstNoteNumeriqueDeLEleve();
bool EstAbsenceDeLEleve();
bool EstDispenseDeLEleve();
bool EstNonNoteDeLEleve();

uint32_t NombreServicesAvecDevoirsDuProfesseur(bool PeriodesSelectionnees);
uint32_t NombreServicesAvecDevoirsDuGroupe(bool PeriodesSelectionnees);
uint32_t NombreServicesAvecDevoirsDeLaClasse(bool PeriodesSelectionnees);
bool ParcourirNotesDeLEleveEntreDates(FonctionRappel Rappel, void* Donnees, TypeDate Debut, TypeDate Fin);

bool SupprimerNoteDeLaClasse(void* Donnees);
bool SupprimerNotePeriodeOuverte(void* Donnees);
bool EleveANoteDansDevoir();
