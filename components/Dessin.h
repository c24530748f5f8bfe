// Drawing routines shared by the graph controls and the results screens: luminance gradients
// (bands, strips, rings), lines, square and disc markers, points on a circle and the font
// height that fits a box. Nothing here keeps state; everything draws on the caller's painter.
#pragma once

#include "VCLGraphique.h"

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

// A grade word of the graph events: $FFF3 and above are the reserved codes, which have no value.
constexpr uint16_t PremiereValeurSpeciale = 0xFFF3;
constexpr bool EstValeurSpeciale(uint16_t Valeur) { return Valeur >= PremiereValeurSpeciale; }

// One filled area of a gradient: a band or strip, or a disc of the given radius.
struct BandeDegrade {
  QRect Zone;
  TCouleur Couleur;
  int Luminance;  // on the 0..240 scale, before the conversion to RGB
};
struct AnneauDegrade {
  int Rayon;
  TCouleur Couleur;
  int Luminance;
};

// The bands of DessinerDegrade (top to bottom) and the strips of DessinerDegradeHorizontal
// (left to right), in drawing order.
std::vector<BandeDegrade> BandesDegrade(const QRect& Zone, TCouleur Couleur1, TCouleur Couleur2);
std::vector<BandeDegrade> BandesDegradeHorizontal(const QRect& Zone, TCouleur Couleur1, TCouleur Couleur2);
// The discs of DessinerDegradeCirculaire, outermost first.
std::vector<AnneauDegrade> AnneauxDegrade(int Rayon, TCouleur Exterieure, TCouleur Interieure);

void DessinerDegrade(QPainter& p, const QRect& Zone, TCouleur Couleur1, TCouleur Couleur2);
void DessinerDegradeHorizontal(QPainter& p, const QRect& Zone, TCouleur Couleur1, TCouleur Couleur2);
void DessinerDegradeCirculaire(QPainter& p, QPoint Centre, int Rayon, TCouleur Exterieure, TCouleur Interieure);

// A line from De to A (end point left out) with the given pen width and colour.
void DessinerTrait(QPainter& p, QPoint De, QPoint A, TCouleur Couleur, int Epaisseur);

// The rectangle of a square marker (right and bottom edges outside); empty for size 0.
QRect RectangleCarre(QPoint Centre, uint32_t Taille);
void DessinerCarre(QPainter& p, QPoint Centre, uint32_t Taille, TCouleur CouleurTrait, TCouleur CouleurFond);

// A 12-pixel disc with the grade written beside it: codes 0 and 1 on its right, 2 and 3 on its left.
void DessinerPointValeur(QPainter& p, int HauteurPolice, uint8_t Position, TCouleur Couleur, QPoint Centre,
                         uint16_t Valeur);
// Where DessinerPointValeur writes a label LargeurTexte wide; empty for an unknown position code.
QRect RectangleLibellePoint(QPoint Centre, uint8_t Position, int LargeurTexte);

// The point at Angle radians (0 straight up, clockwise) on the circle about Centre.
void PointSurCercle(QPoint Centre, uint32_t Rayon, QPoint& Point, double Angle);

// Font styles of HauteurPoliceAjustee.
enum StylePolice : uint8_t { fsGras = 1, fsItalique = 2 };
// The font height (cell height, pixels) that grows from Initiale until the sample text reaches
// the maximum width or height, or the ceiling.
int HauteurPoliceAjustee(const QString& NomPolice, uint8_t Styles, const QString& Exemple, int Initiale, int Plafond,
                         int HauteurMax, int LargeurMax);
