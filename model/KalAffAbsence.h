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
