// The grade lists' print: for each service, the grade grid of the NOTES area with its titles
// at 45 degrees, one row per student in the screen's order and the class-average row, built
// on a grid and a service list of its own.
#pragma once

#include <QString>

#include <cstdint>

struct TDemandeImpression;

// The table's geometry in printer pixels for a base font height u, a width W, the width of the
// 15 "A" at height u, the widest student name, A assignment columns, the minimum m and the
// widest text a grade column prints (brackets and codes included). The grades keep the height u
// when their columns leave the names a quarter of the width, else the largest height down to
// the legible floor that does, each column holding its widest text on one line; the name
// column takes what is left, up to the widest name; the empty columns up to m only where they
// hold at that width. Measured with the current printer font.
struct GeometrieListeNotes {
  int32_t Y0 = 0;  // top of the table body
  int32_t h = 0;   // height of the title band
  int32_t d = 0;   // slant of the title cells
  int32_t E = 0;   // right end of the table
  int32_t n = 0;   // number of columns
  int32_t w1 = 0;  // width of the name column
  int32_t w = 0;   // width of every other column
  int32_t p1 = 0;  // pitch of the name column
  int32_t p = 0;   // pitch of the other columns
  int32_t g = 0;   // grade font height
  // The assignment columns a page holds with the grades at the legible floor: when fewer than
  // A, the grid goes on in further bands of columns.
  uint32_t Devoirs = 0;
};
GeometrieListeNotes CalculerGeometrieListeNotes(int32_t u, int32_t W, int32_t LargeurA, int32_t LargeurNoms,
                                                uint32_t A, int32_t m, const QString& Valeur = QStringLiteral("20,00"));

// "Notes ..." for the period selection in force.
QString TextePeriodeListeNotes();
// "Classe : ... / Matière : ... / Professeur : ...", the group first when there is one.
QString TexteServiceListeNotes(const QString& Classe, const QString& Groupe, const QString& Professeur,
                               const QString& Matiere);

// The grids of the request's scope; with the selection, the service chosen in the service pick
// list. Chronologique: the assignments in the screen's chronological order.
void MoteurListeNotes(const TDemandeImpression& Demande, bool Chronologique);
// The entry of the print dispatch: the engine under the wait window.
void ImprimerListeNotes(const TDemandeImpression& Demande, bool Chronologique);
