// The class and group averages table: with one class or group, one row per student and one
// column per service taught to it; with several, one row per class or group and one column per
// subject equivalence; the column averages under it, and the Ecartis simulation's choices.
#pragma once

#include "KalAffResultat.h"

#include "ChaineCourte.h"
#include "KalCalcul.h"
#include "Longset.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

#pragma pack(push, 1)
struct TypeLigneResultatClasse {
  NomLigneResultat Nom;
  uint32_t Enregistrement;  // student, class or group
  int32_t CleTri;
  ValeurNote MoyenneGenerale;
  ValeurNote MoyenneEcartisGenerale;
  ValeurNote MoyenneSimulee;
  // The row's column averages, Ecartis column averages and choices: a slot of the context's
  // vectors (a record of the engine is copied as bytes, so it cannot own them).
  uint32_t Colonnes;
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneResultatClasse) == 83);

struct ContexteResultatsClasse {
  ValeurNote MoyenneGenerale = NoteSansResultat;
  ValeurNote MoyenneSimuleeGenerale = NoteSansResultat;
  ValeurNote MoyenneEcartisGenerale = NoteSansResultat;
  LignesServicesResultats Services;
  TypeLigneResultatClasse* Lignes = nullptr;
  int32_t ColonneTri = 0;
  uint8_t LignesEleves = 1;
  uint8_t Genre = 0;  // 3 classes, 4 groups
  std::vector<AccumulateurNotes> Moyennes;
  std::vector<AccumulateurNotes> MoyennesEcartis;
  std::vector<std::vector<uint32_t>> Choix;
};

// Set while the averages table is open.
extern ContexteResultatsClasse* ContexteResultats;
// The results screen's table, for the screens that host it (made current with
// GardeContexteResultats) and the prints that follow its column choices and sort.
ContexteResultatsClasse* ContexteTableauMoyennes();
// Set while a change of the Ecartis options recomputes the table: rows and choices are kept.
extern bool RecalculOptionsEcartis;

class GardeContexteResultats {
 public:
  explicit GardeContexteResultats(ContexteResultatsClasse* Contexte);
  ~GardeContexteResultats();
  GardeContexteResultats(const GardeContexteResultats&) = delete;
  GardeContexteResultats& operator=(const GardeContexteResultats&) = delete;

 private:
  ContexteResultatsClasse* Precedent;
};

void ViderResultatsClasse();
// Genre: 3 classes, 4 groups; Identifiants: the selected record numbers.
void CalculerResultatsClasse(uint8_t Genre, const TypeTableauIndices& Identifiants);
void CalculerMoyennesResultatsClasse();
void TrierResultatsClasse();
// Row at a position of the display order (index 2) made current.
bool AllerLigneResultats(uint32_t Position);
// What the current row stands for: its kind (0 a student, 3 a class, 4 a group) and its record.
std::pair<uint8_t, uint32_t> CleLigneResultats();
uint32_t NombreLignesResultats();
// Columns: the shown service rows, in their order (every row in the Ecartis tab).
uint32_t NombreColonnesResultats();
// The service row of column i (1-based) made current.
bool AllerColonneResultats(uint32_t Colonne);

// The current student and row: a column per service row; the main rows give the results.
void MoyennesColonnesEleve(uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis);
// The current class or group and row: a column per equivalence; the results over its students.
void MoyennesColonnesClasse(ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis);

ValeurNote MoyenneSimuleeLigne();
void RecalculerLigneResultatsClasse(uint32_t Position);
// Toggles the choice of column i of the row at Position when its Ecartis average is a grade.
bool BasculerChoixEcartis(uint32_t Position, uint32_t Colonne);

QString TexteMoyenneGeneraleResultats();
QString TexteMoyenneSimuleeResultats();
QString TexteMoyenneEcartisResultats();
// Of the current row.
QString TexteMoyenneColonneResultats(uint32_t Colonne);
// The value the cell shows (the chosen Ecartis average or the average).
ValeurNote MoyenneColonneResultats(uint32_t Colonne);

// For the graph options: entry n (1-based) of every row moved to the end; column groups n and n + 1 exchanged.
void DeplacerColonneEnFin(uint32_t n);
void PermuterGroupesColonnes(uint32_t n);
uint32_t NombreSousColonnes(uint32_t Groupe);
uint32_t PositionGroupeColonnes(uint32_t Groupe);
// The equivalence of every service row, in the columns' order (hidden ones last).
std::vector<uint32_t> EquivalencesColonnesResultats();
// The shown flag and order of every service row of an equivalence.
void FixerColonnesEquivalence(uint32_t Equivalence, uint8_t Affichee, int32_t Ordre);
