// What the per-student comment view shows for one student in one service over the periods of
// the notation scheme: the progression points and, per period and shown teacher rubric, the
// case holding the student's comment. The view reads the two tables while painting.
#pragma once

#include "ChaineCourte.h"
#include "Dates.h"
#include "KalCalcul.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypePointProgression {
  uint32_t Periode;  // the period's index 1..3 in the scheme
  ChaineCourte<20> SousMatiere;
  TypeDate Date;  // 0 for a period point
  ValeurNote ValeurEleve;
  ValeurNote ValeurHaute;
  ValeurNote ValeurBasse;
  ValeurNote ValeurClasse;
};

struct TypeCaseAppreciation {
  uint32_t Periode;       // period id (1-3 trimesters, 4-5 semesters, 6 year; 0 otherwise)
  uint32_t Appreciation;  // record number in TableAppreciations; 0 none
  uint8_t Colonne;        // k - 1 for teacher rubric k
};
#pragma pack(pop)

// Index 1: period, then date (period points first); index 2: date.
extern TypePointProgression* TablePointsProgression;
// Index 1, unique: period, then column.
extern TypeCaseAppreciation* TableCasesAppreciation;

void CreerTablePointsProgression();
void DetruireTablePointsProgression();
void CreerTableCasesAppreciation();
void DetruireTableCasesAppreciation();

// The period ids of the scheme of a notation type: trimesters 1..3, semesters 4..5,
// continuous 6, any other type 0 only.
struct PeriodesSchema {
  uint32_t Premiere;
  uint32_t Derniere;
};
PeriodesSchema PeriodesDuSchema(uint8_t TypeNotation);
// The period index (1..3) an assignment linked in period Periode counts in: the year and the
// special periods count in the first.
uint32_t IndicePeriodeDevoir(uint32_t Periode);

// Adds one point per assignment of the current service (its sub-services and attached
// services included, every period) for the current student: his grade (-2 none), the
// assignment's stored average and its highest and lowest grade (-2 both without any grade).
void AjouterPointsDevoirs();

// The period point of index i, made current; false when there is none.
bool AllerPointPeriode(uint32_t i);
// The number of assignment points of period index i.
uint32_t NombreDevoirsPeriode(uint32_t i);

// Rebuilds the cases of the current student in the current service (for a sub-service, its
// parent's comments) over the periods of TypeNotationCourant, for the teacher rubrics shown by
// the class's template (the first template in name order when the class has none).
void CalculerCasesAppreciation();
