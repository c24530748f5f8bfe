// Writing texts into cells and boxes (plain, centred and embossed, vertical, slanted), the
// small pen pictograms (arrow, lines, hatching) and the cursors of the list controls.
// Everything draws with the painter's current font, brush and pen; the pen colour is the
// text colour.
#pragma once

#include "VCLGraphique.h"

#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>

// Fills r with the brush, then writes the text inset by the margins (right side too); a line
// too wide is cut as Coupe says (AjustementTexte.h).
void EcrireTexteCellule(QPainter& p, const QRect& r, int32_t MargeCote, int32_t MargeHaut, const QString& Texte,
                        uint16_t Drapeaux, Qt::TextElideMode Coupe = Qt::ElideRight);
// The text cut at its end with "." so that EcrireTexteCellule, with this side margin and centred,
// writes it whole into a cell LargeurCellule pixels wide (measured with Mesure, the cell's font).
QString CouperTexteCellule(const QFontMetrics& Mesure, const QString& Texte, int32_t LargeurCellule, int32_t MargeCote);
// Writes at most 255 characters, transparent; a centred text too wide for r goes left, 3 pixels in;
// a line still too wide is written smaller, then cut with "…" (AjustementTexte.h).
void EcrireTexteRect(QPainter& p, QRect r, const QString& Texte, uint32_t Drapeaux, Qt::TextElideMode Coupe = Qt::ElideRight);
// Fills, then writes the text word-wrapped and centred both ways, embossed unless Plat; a word
// too wide for r makes the font smaller, then is cut with "…", never broken inside.
void EcrireTexteCentre(QPainter& p, const QRect& r, const QString& Texte, bool Plat);
// The same turned 90 degrees, reading upwards from the bottom-left corner, on one line fitted
// to r's height.
void EcrireTexteVertical(QPainter& p, const QRect& r, const QString& Texte, bool Plat);
// Writes the text with the font turned by Angle degrees at (Left + DecalageH, Bottom - DecalageV),
// clipped to r.
void EcrireTexteIncline(QPainter& p, const QRect& r, int DecalageH, int DecalageV, int Angle, const QString& Texte);

// A font turned by an angle (degrees, counter-clockwise): the copy of a font with its escapement.
struct TPoliceInclinee {
  QFont Police;
  int Angle = 0;
};
TPoliceInclinee CreerPoliceInclinee(const QFont& Police, int Angle);
// Writes one line with a turned font; Point is the top-left corner of the text cell, as in GDI.
void EcrireAvecPoliceInclinee(QPainter& p, const TPoliceInclinee& Police, QPoint Point, const QString& Texte);

enum : uint16_t { FlecheHaut = 1, FlecheBas = 2, FlecheGauche = 3, FlecheDroite = 4 };
// An arrow filling the box (0, 0)-(Largeur, Hauteur), Epaisseur strokes thick.
void DessinerFleche(QPainter& p, uint32_t Hauteur, uint32_t Largeur, uint32_t Epaisseur, TCouleur Couleur, uint16_t Direction);
// Nombre adjacent one-pixel lines, horizontal from X = 1 or vertical from Y = 1.
void DessinerLignes(QPainter& p, uint32_t Hauteur, uint32_t Largeur, uint32_t Nombre, TCouleur Couleur, bool Horizontal);
// Hatching of the box: 1 rising diagonals, 2 falling diagonals, 3 horizontal, 4 vertical lines.
void DessinerHachures(QPainter& p, uint32_t Hauteur, uint32_t Largeur, uint32_t Pas, uint32_t Epaisseur, TCouleur Couleur,
                      uint16_t Style);

// Where EcrireTexteRect writes a text LargeurTexte pixels wide: the rectangle and flags it draws with.
void PreparerTexteRect(int LargeurTexte, QRect& r, uint32_t& Drapeaux);
// The rectangle EcrireTexteCentre writes into, for a text measuring Mesure wrapped into r's width.
QRect RectangleTexteCentre(const QRect& r, QSize Mesure, bool Plat);
// The rectangle EcrireTexteVertical clips to, for a text measuring Mesure wrapped into r's height.
QRect RectangleTexteVertical(const QRect& r, QSize Mesure);

// The list controls' cursors: 1 (double click) and 2 (hint); counted per user.
void AcquerirCurseursListes();
void LibererCurseursListes();
int UtilisateursCurseursListes();
QCursor CurseurListe(int Numero);
