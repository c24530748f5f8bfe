// The grade grid model behind the grade-entry screen: one column per assignment of a service in
// the selected period, one row per student with his grades, raw and net averages and bonus, the
// assignment averages and the class averages, in two memory tables, with the texts of the cells.
#pragma once

#include "KalCalcul.h"

#include "Dates.h"
#include "Longset.h"

#include <QString>

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct TypeColonneGrilleNotes {
  uint32_t Devoir;
  uint32_t Service;
  uint32_t RangSousMatiere;  // 0 for a main service
  uint8_t Optionnel;
  TypeDate Date;
  ValeurNote Moyenne;
};

struct TypeLigneGrilleNotes {
  int32_t CleTri;
  uint32_t RangEleve;  // position in the student table's index 3 (name, first name, class)
  ValeurNote MoyenneBrute;
  ValeurNote MoyenneNette;
  ValeurNote BonusMalus;
  // The row's grades, one entry per column in column order: a slot of the context's
  // accumulators (a record of the engine is copied as bytes, so it cannot own them).
  uint32_t Notes;
};
#pragma pack(pop)
static_assert(sizeof(TypeColonneGrilleNotes) == 23);
static_assert(sizeof(TypeLigneGrilleNotes) == 18);

struct ContexteGrilleNotes {
  ValeurNote MoyenneBruteClasse = NoteSansResultat;
  ValeurNote MoyenneNetteClasse = NoteSansResultat;
  TypeLigneGrilleNotes* Lignes = nullptr;
  TypeColonneGrilleNotes* Colonnes = nullptr;
  int32_t ColonneTri = 0;
  uint8_t ServiceOptionnel = 0;
  uint8_t BonusDisponible = 0;
  TypeTableauIndices ProfesseursFiltres;  // empty: every teacher
  std::vector<AccumulateurNotes> Accumulateurs;
};

// Set by the screen while it is open (and by the evolution curves around their computation).
extern ContexteGrilleNotes* ContexteGrille;

// Points ContexteGrille at a grid for its lifetime and puts the previous one back.
class GardeContexteGrille {
 public:
  explicit GardeContexteGrille(ContexteGrilleNotes* Contexte);
  ~GardeContexteGrille();
  GardeContexteGrille(const GardeContexteGrille&) = delete;
  GardeContexteGrille& operator=(const GardeContexteGrille&) = delete;

 private:
  ContexteGrilleNotes* Precedent;
};
// While the class results show their graphs, the rows keep the columns' optional flags.
extern bool GrilleAvecOptionnelles;

void CreerTablesGrilleNotes(bool Chronologique);
void ViderGrilleNotes();
// Genre: kind of the resource list (1 subjects, 2 teachers, 3 classes, 4 groups); Service 0 empties.
void CalculerGrilleNotes(uint8_t Genre, uint32_t Service, const TypeTableauIndices& Selection, bool AvecRattaches,
                         bool Chronologique);
void CalculerLignesGrilleNotes(uint32_t Service);
// The current row, from the base.
void CalculerLigneGrilleNotes(uint32_t Service);
void CalculerMoyennesDevoirsGrille();
void CalculerStatistiquesGrilleNotes();
// After a change of the service's weighting, rounding or bonus option: every row again.
void RecalculerMoyennesGrille(uint32_t Service);
void TrierGrilleNotes();

// The accumulator of the current row.
AccumulateurNotes& NotesLigneGrille();

QString TexteNomEleveGrille();
QString TexteMoyenneBruteEleve();
QString TexteMoyenneNetteEleve();
QString TexteBonusEleve();
QString TexteMoyenneBruteClasse();
QString TexteMoyenneNetteClasse();
QString TexteDateDevoirGrille();
QString TexteNoteGrille(uint32_t Colonne);  // 1-based
QString TexteMoyenneDevoir(uint32_t Colonne);
