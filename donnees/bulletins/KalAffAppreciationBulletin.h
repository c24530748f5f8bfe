// What the per-student comment view shows for one student in one service over the periods of
// the notation scheme: the progression points and, per period and shown teacher rubric, the
// case holding the student's comment. The view reads the two tables while painting.
#pragma once

#include "ChaineCourte.h"
#include "KalAffBulletin.h"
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

// The year figures of the information grid (whole year): the student's net average in the
// service, the highest and lowest net average of its students (-2 without any student), the
// class net average.
extern ValeurNote MoyenneEleveAnnee;
extern ValeurNote MoyenneHauteAnnee;
extern ValeurNote MoyenneBasseAnnee;
extern ValeurNote MoyenneClasseAnnee;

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

// Adds one point per period of the scheme of TypeNotationCourant for the current student in
// the current service: his net average, the highest and lowest of its students (-2 both
// without any student) and their plain mean, with the service's teacher as filter. Each point
// is computed with the selector's period set to that period (one-period mode), the chosen
// period being restored afterwards.
void AjouterPointsPeriodes();
// The year figures above, for the current student, class and service.
void CalculerMoyennesAnnee();
// Rebuilds the points, the cases and the year figures for service Service (made current and
// left current), the current student and class, and TypeNotationCourant.
void CalculerSaisieAppreciations(uint32_t Service);

// The period point of index i, made current; false when there is none.
bool AllerPointPeriode(uint32_t i);
// The number of assignment points of period index i.
uint32_t NombreDevoirsPeriode(uint32_t i);

// Rebuilds the cases of the current student in the current service (for a sub-service, its
// parent's comments) over the periods of TypeNotationCourant, for the teacher rubrics shown by
// the class's template (the first template in name order when the class has none).
void CalculerCasesAppreciation();

// ---- Typing in the comment grid: row r (1-based) is the r-th period of the scheme ----

// The period id of row r: r + 3 for semesters, r + 5 for the continuous type, r otherwise.
uint32_t PeriodeLigneAppreciation(uint32_t r);
// The service whose comments a service shows and takes: its parent for a sub-service.
uint32_t ServicePorteurAppreciations(uint32_t Service);
// The head (ProfesseurCourant 0 or 1) or the teacher of the service holding the comments.
bool SaisieAppreciationCaseAutorisee(uint32_t Service);
// The current student's comment of rubric k (1..3, 1 for any other) in row r, as the editor
// opens it: cut to LongueurMaxAppreciationClient; "" when none.
QString AppreciationCase(uint32_t Service, uint32_t r, uint32_t k);
// Stores that comment on the holding service for the row's period (0 outside the three
// schemes): added whole, replaced cut, deleted when the text is empty. Refused when not
// allowed or when the row's period is closed; the base is marked modified after a change.
// The cases are not rebuilt.
ResultatAppreciationBulletin EnregistrerAppreciationCase(uint32_t Service, uint32_t r, uint32_t k, const QString& Texte);
