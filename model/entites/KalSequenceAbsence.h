// Absence time slots (no identifier: index 1 is the name). Section 42 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct TypeSequenceAbsence {
  int32_t Identifiant;  // always 0
  ChaineCourte<2> Nom;
  uint8_t Remplissage1;
  TypeDate Debut;
  TypeDate Fin;
  ChaineCourte<5> TexteDebut;
  ChaineCourte<5> TexteFin;
  uint8_t Genre;
  uint8_t Remplissage2[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeSequenceAbsence) == 40);

extern TypeSequenceAbsence* TableSequencesAbsence;
extern TPile PileSequencesAbsence;

void ViderSequenceAbsence(TypeSequenceAbsence& Enregistrement);
void CreerTableSequencesAbsence();
void DetruireTableSequencesAbsence();
void EmpilerPositionSequencesAbsence();
void DepilerPositionSequencesAbsence();
uint32_t NombreSequencesAbsence();
int64_t TailleSequencesAbsence(int32_t n);
struct ContexteLecture;
void LireTableSequencesAbsence(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableSequencesAbsence(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// "08H00" -> "08:00:00": the third character becomes ":" and ":00" is appended.
QString TexteEnHeure(const QString& Texte);
// A time text HH:MM[:SS] as a fraction of a day; 0 when it is not a time.
TypeDate HeureDeTexte(const QString& Texte);
// The HH:MM text of the time of day of a date-time.
QString TexteHeureMinute(TypeDate DateHeure);

// Inserts a slot (texts of the form HHhMM); false when a slot of that name exists.
bool AjouterSequenceAbsence(const QString& Nom, const QString& Debut, const QString& Fin, uint8_t Genre);
// M1 to M5 (08H00 to 13H00, morning) and S0 to S4 (13H00 to 18H00, afternoon).
void AjouterSequencesAbsenceParDefaut();

// Deletes the current slot (callback form: false, the walk goes on).
bool SupprimerSequenceCourante(void* Donnees = nullptr);
// Start (or end) of the slot with exactly that name; 0 when there is none.
TypeDate HoraireSequenceAbsence(const QString& Nom, bool Debut);
// Every slot in record-number order, current during its call; the callback may delete it.
bool ParcourirSequencesAbsence(FonctionRappel Rappel, void* Donnees);

// Time covered by the morning (kind 0) or afternoon (kind 2) slots, overlaps counted once.
TypeDate DureeMatin();
TypeDate DureeApresMidi();
// These four leave the table on the slot they stopped at.
TypeDate DebutMatin();
TypeDate FinMatin();
TypeDate DebutApresMidi();
TypeDate FinApresMidi();
// The kind of the first slot whose start (or end) text is the time's HH:MM or later; 0 when none.
uint8_t GenreSequenceA(bool Debut, TypeDate Heure);

// The slots 1 to 10 of the absences of old bases: "08:00:00" to "17:00:00" and
// "09:00:00" to "18:00:00"; "00:00:00" for any other number.
QString HeureDebutCreneau(int32_t Creneau);
QString HeureFinCreneau(int32_t Creneau);
// The kind of a code letter of the school-management export: M 0, R 1, S 2, I 3, else 0.
uint8_t GenreSequenceDeCode(const QString& Code);

// The slot at that position (from 1) in kind-then-start order made current; false past the end.
bool AllerRangSequenceAbsence(int32_t Rang);
// The current slot as its pick list shows it: the name padded to 16 characters and the start
// (lateness), or the name padded to 11, the start, "  à  " and the end.
QString TexteSequenceListe(bool Retard);
