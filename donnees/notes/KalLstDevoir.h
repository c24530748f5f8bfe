// The assignment list model: one row per assignment of the base with its statistics and its
// listed mark, which the extraction dialog sets by teacher, class and subject. No widgets.
#pragma once

#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <array>
#include <cstdint>

#pragma pack(push, 1)
struct TypeLigneListeDevoir {
  uint32_t Devoir;  // record number; index 1
  uint32_t Matiere;
  uint32_t Classe;  // the service's class when it has no group
  uint32_t Groupe;
  uint32_t Professeur;
  int32_t CleTri1;
  int32_t CleTri2;
  int16_t NoteHaute;
  int16_t NoteBasse;    // -1 without numeric grade
  int16_t NoteMediane;  // -1 without numeric grade
  uint8_t Listee;       // 1: shown
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneListeDevoir) == 35);

// Nil until computed. Index 2: listed rows first, then the two sort keys.
extern TypeLigneListeDevoir* TableListeDevoirs;
extern TPile PileListeDevoirs;

// Every assignment of the base, listed.
void CalculerListeDevoirs();
void DetruireListeDevoirs();
// Mode 1 adds the assignments of the teachers and of the classes with their groups, 2 takes
// them out, 3 keeps only them; any other mode changes nothing. The subjects act like the
// teachers: the assignments of their services.
void MarquerDevoirsExtraction(uint8_t Mode, const TypeTableauIndices& Professeurs, const TypeTableauIndices& Classes,
                              const TypeTableauIndices& Matieres);
// Listed rows, which come first in index 2.
uint32_t NombreDevoirsListes();
// The listed mark of an assignment (record number); false when it has no row.
bool DevoirListe(uint32_t Devoir);

// ---- The assignment list screen's state and sort keys ----

// The list is docked, and it has a selected row (read by the idle pass and the menus).
extern bool ListeDevoirsAffichee;
extern bool SelectionListeDevoirs;
// The columns under the list's two sort cursors, then under the student list's cursor.
extern std::array<QString, 3> ColonnesTriDevoirs;
// The assignment list's column names, numbered as CleTriDevoir takes them; -1 for another name.
extern const std::array<const char*, 10> ColonnesListeDevoirs;
int NumeroColonneDevoir(const QString& Nom);

// The sort key of column n for the current row of TableListeDevoirs, by whole point for grades.
int32_t CleTriDevoir(int n);
// The two sort keys of every row, from the column numbers under the two cursors.
void CalculerClesDevoirs(int Colonne1, int Colonne2);

// The students graded in one assignment: one row per grade record.
#pragma pack(push, 1)
struct TypeEleveDevoir {
  uint32_t Eleve;
  int16_t Note;
  int32_t CleNote;  // by grade: special grades first, then the grade; otherwise 0
  int32_t Cle;      // position of the student in the name order
};
#pragma pack(pop)
static_assert(sizeof(TypeEleveDevoir) == 14);

// Nil until filled. Index 1: the grade key, then the name position.
extern TypeEleveDevoir* TableElevesDevoir;
void RemplirElevesDevoir(uint32_t Devoir);
void CalculerClesElevesDevoir(bool ParNote);
void DetruireElevesDevoir();
