// The rows of the report-card verification view: per teacher, class and student, the nine
// rubrics due and present and the grade counts, with the sort key of the chosen column.
#pragma once

#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeLigneVerification {
  uint32_t Eleve;       // position in the student table's index 2
  uint32_t Classe;      // position in the class table's index 2
  uint32_t Professeur;  // position in the teacher table's index 2
  uint32_t NombreEvaluations;
  uint32_t NombreEvaluationsAttendues;
  uint8_t ProfesseurPrincipal;
  int32_t CleTri;
  // (due, present) per rubric column: orientation A-C, teacher comment A-C, general comment A-C.
  uint8_t Rubriques[9][2];
};
#pragma pack(pop)

// Index 1, unique: teacher, class, student; index 2: CleTri.
extern TypeLigneVerification* TableVerification;

extern TPile PileVerification;

void CreerTableVerification();
void DetruireTableVerification();
// The current row's record number, pushed and popped.
void EmpilerPositionVerification();
void DepilerPositionVerification();

// The sort key of a row for a column 0..12 of the view; 32-bit two's complement arithmetic.
int32_t CleTriVerification(const TypeLigneVerification& Ligne, int32_t Colonne);
// Recomputes every row's CleTri for the column.
void TrierVerification(int32_t Colonne);
// Rebuilds the table (empty) for the level at position Position of the level table's index 2,
// walking the students of today of its classes; the number of students visited.
uint32_t VerifierBulletinsDuNiveau(uint32_t Position);
