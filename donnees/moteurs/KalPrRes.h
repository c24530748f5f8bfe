// The results print engines: one table per class or group (its students against its services),
// one table of the selected classes (against their subject equivalences), and one table per
// teacher (his classes against his equivalences), drawn like the results screens, with slanted
// column titles, alternate shading and the averages row.
#pragma once

#include "KalCalcul.h"

#include <QString>

#include <cstdint>
#include <vector>

struct TDemandeImpression;

// One table as printed: the shown columns in display order, the rows in the screen's order.
struct ColonneResultatImprimee {
  QString Titre;
  QString Professeur;   // second title line, empty when none is printed
  bool Service = true;  // false for a sub-service column (italic title)
  ValeurNote Moyenne = NoteSansResultat;
  uint32_t Equivalence = 0;  // the subject equivalence's record
};
struct LigneResultatImprimee {
  QString Nom;
  ValeurNote Moyenne = NoteSansResultat;
  std::vector<ValeurNote> Valeurs;  // one per column
};
struct TableauResultatImprime {
  std::vector<ColonneResultatImprimee> Colonnes;
  std::vector<LigneResultatImprimee> Lignes;
  ValeurNote Moyenne = NoteSansResultat;
};

// The page scheme of the three layouts, in printer pixels.
struct GeometrieResultats {
  int32_t n = 0, nw = 0, cw = 0, fh = 0, Yh = 0, Bande = 0, Pente = 0;
  // The columns after the average that the page holds with the values at the legible floor: when
  // fewer than asked, the table goes on in further bands of columns.
  uint32_t Colonnes = 0;
};
// Column widths for a page: u the standard height, W the usable width, Y0 the band's top;
// Lettres the measure of the band (16 or 18), Diviseur the first share (2, or 4 with the
// teachers' names); Valeur the widest value the table prints. The values keep the height u
// when their columns leave the names a quarter of the width, else the largest height down to
// the legible floor that does; the name column takes what is left, up to the widest name. The
// text widths are measured with the printer's current font.
GeometrieResultats CalculerGeometrieResultats(int32_t u, int32_t W, int32_t Y0, int32_t LargeurNoms, uint32_t Colonnes,
                                              int Lettres, int Diviseur,
                                              const QString& Valeur = QStringLiteral("20,00"));

// Runs the class engine under the print wait window.
void ImprimerResultatsClasses(const TDemandeImpression& Demande);
// One table per class or group of the request, or the table of the selected classes; from the
// subjects list, the table of every class, by the selected subjects' equivalences or by all.
// The rows take the column choices and the sort of the results screen's table.
void MoteurResultatsClasses(const TDemandeImpression& Demande);
// Runs the teacher engine under the print wait window.
void ImprimerResultatsProfesseurs(const TDemandeImpression& Demande);
// One table per teacher of the request's scope, in name order, from a new page each.
void MoteurResultatsProfesseurs(const TDemandeImpression& Demande);
