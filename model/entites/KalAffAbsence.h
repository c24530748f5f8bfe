// The work table behind the student-absences screen: one row per absence of the current
// student, by start, with its reason's label and both durations.
#pragma once

#include "ChaineCourte.h"
#include "Dates.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeAffichageAbsence {
  int32_t Absence;  // record number in TableAbsences
  TypeDate Debut;
  TypeDate Fin;
  ChaineCourte<12> Motif;
  float DureeCalculee;
  float DureeStockee;
};
#pragma pack(pop)

// Nil until RemplirAffichageAbsences, and after DetruireTablesAffichageAbsences.
extern TypeAffichageAbsence* TableAffichageAbsences;

// (Re)creates the table with one row per absence of the current student.
void RemplirAffichageAbsences();
void DetruireTablesAffichageAbsences();
void EmpilerPositionsAffichageAbsences();
void DepilerPositionsAffichageAbsences();

// The column texts of a row: short dates, HH:MM times, the reason (empty for "Aucun") and
// the durations with two decimals.
QString TexteDateDebutAbsence(const TypeAffichageAbsence& Ligne);
QString TexteHeureDebutAbsence(const TypeAffichageAbsence& Ligne);
QString TexteDateFinAbsence(const TypeAffichageAbsence& Ligne);
QString TexteHeureFinAbsence(const TypeAffichageAbsence& Ligne);
QString TexteMotifAbsence(const TypeAffichageAbsence& Ligne);
QString TexteDureeCalculeeAbsence(const TypeAffichageAbsence& Ligne);
QString TexteDureeStockeeAbsence(const TypeAffichageAbsence& Ligne);

// ---- Entering and correcting the current student's absences ----

struct TypeAbsence;

// The start proposed for a new absence: today when it lies inside the school year, else the
// year's first day (both at midnight).
TypeDate DateProposeeAbsence(TypeDate Aujourdhui);
// Empty when the day may bound an absence of the school year; else the message: the date
// followed by " n'est pas une date valide", or, for no date (0), the request for the start or
// the end date.
QString ControlerDateAbsence(TypeDate Date, bool Debut);
QString MessageFinAnterieureAbsence();
QString MessageAbsenceNonValide();
QString MessageFormatNonValideAbsence();

// The absence being entered becomes the current student's with that reason: the absences it
// overlaps are deleted, it is inserted with the half-days to print and joined to its
// neighbours of the same reason. False when the insertion is refused.
bool CreerAbsenceSaisie(TypeAbsence& Saisie, uint32_t Motif);
// A new start (Debut) or end of a stored absence: a date keeps the time of day, a slot time
// replaces it. False, nothing stored, when the end would come before the start (a date may
// make them equal, a slot may not). The overlapped absences are deleted and neighbours joined.
bool ModifierDateAbsence(uint32_t Absence, bool Debut, TypeDate Jour);
bool ModifierSequenceAbsence(uint32_t Absence, bool Debut, TypeDate Heure);
bool ModifierMotifAbsence(uint32_t Absence, uint32_t Motif);
// The report-card half-days from a typed text ("1,5" or "1.5"); false (nothing stored) when it
// is not a number.
bool ModifierDemiJourneesBulletin(uint32_t Absence, const QString& Texte);
// The stored half-days in "0.0" form, as an entry starts.
QString TexteSaisieDemiJourneesBulletin(uint32_t Absence);
void SupprimerAbsenceSaisie(uint32_t Absence);
