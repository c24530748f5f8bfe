/*
 * Draws a radar in each grid cell: a shaded disc with its scale, one labelled axis per sector,
 * then the student's and the class's outlines. CalculerRayonRadar fixes the disc size and PointAxe
 * places points on the axes, for drawing and for hit testing alike, so a found sector matches what
 * is on screen. Grades carry whole points in the high byte and hundredths in the low byte, and
 * special values are left out of the outlines.
 */
#include "VclGrapheSecteur.h"

#include "Dessin.h"
#include "Writetxt.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <numbers>

RayonRadar CalculerRayonRadar(int LargeurColonne, int HauteurLigne, int ValeurMax) {
  RayonRadar r;
  if (ValeurMax <= 0) return r;
  // A cell too small for the margins gets no radar rather than a negative radius.
  const int R = std::max(0, std::min((std::max(0, LargeurColonne) >> 1) - 50, (std::max(0, HauteurLigne) >> 1) - 15));
  // Rounds down to a multiple of ValeurMax so that every scale step is a whole number of pixels. A
  // 290 by 300 cell with a maximum of 20 allows 95, which becomes a radius of 80 and a step of 4.
  r.Rayon = R / ValeurMax * ValeurMax;
  r.Pas = r.Rayon / ValeurMax;
  return r;
}

int RayonValeur(int R, uint16_t Valeur, int ValeurMax) {
  if (ValeurMax <= 0) return 0;
  // Hundredths and whole points are scaled separately in integers. For 12.50 with R 80 and a
  // maximum of 20, that is 2 + 48 = 50.
  return R * (Valeur & 0xFF) / (ValeurMax * 100) + R * (Valeur >> 8) / ValeurMax;
}

QPoint PointAxe(QPoint Centre, int R, int k, int N) {
  QPoint p = Centre;
  // A negative radius would turn into a huge unsigned one, hence the floor at zero. Without axes
  // the centre itself is returned.
  if (N > 0) PointSurCercle(Centre, static_cast<uint32_t>(std::max(0, R)), p, 2 * std::numbers::pi * k / N);
  return p;
}

// Numbers the quadrants from 0 to 3: upper right, lower right, lower left, upper left. A point
// straight above or below the centre counts as right.
uint8_t PositionLibelleRadar(QPoint P, QPoint C) {
  if (P.x() >= C.x()) return P.y() < C.y() ? 0 : 1;
  return P.y() >= C.y() ? 2 : 3;
}

// Tests axes 1 to N - 1 in order and stops at the first one that bounds the point's sector,
// returning the axis before it. If none does, the point belongs to the last sector, N - 1. The
// distance to the centre is not tested, so a point outside the disc also gets a sector.
int ChercherSecteurEnPoint(QPoint Point, int LargeurColonne, int HauteurLigne, int ValeurMax, int N) {
  if (N <= 0) return -1;
  const QPoint C((std::max(0, LargeurColonne) >> 1), std::max(0, HauteurLigne) >> 1);
  const int R = CalculerRayonRadar(LargeurColonne, HauteurLigne, ValeurMax).Rayon;
  const int X = Point.x(), Y = Point.y();
  int s = 1;
  bool trouve = false;
  while (!trouve && s < N) {
    QPoint P = PointAxe(C, R, s, N);
    // A vertical axis would divide by zero in the slope, so its end is shifted one pixel to the
    // right.
    if (P.x() == C.x()) P.setX(P.x() + 1);
    const double k = static_cast<double>(P.y() - C.y()) / (P.x() - C.x());
    const double b = P.y() - k * P.x();
    const double y = std::trunc(k * X + b);
    // Near-vertical lines can give very large ordinates; the clamp keeps the conversion to int
    // defined.
    const int y0 = static_cast<int>(std::clamp(y, -1.0e9, 1.0e9));
    // Each axis is extended to a full line through the centre. A point in the left half is bounded
    // by a left axis whose line passes above it; one in the right half by a right axis whose line
    // passes at or below it, or by a left axis whose line passes above it.
    if (X < C.x()) trouve = Y > y0 && P.x() < C.x();
    else trouve = (Y <= y0 && P.x() >= C.x()) || (Y > y0 && P.x() < C.x());
    if (!trouve) ++s;
  }
  return s - 1;
}

TVekGrapheSecteur::TVekGrapheSecteur(QWidget* Parent) : TVekControlGrille(Parent) {
  SetDblLabelColonne(false);
  SetLargeurColonneDefaut(200);
  SetNombreColonnes(1);
  SetNombreLignes(1);
  SetLignesVisibles(1);
  SetMargeBasse(0);
  SetMargeGauche(0);
  FondDegrade = 0;
  SurLargeurColonne = [this](int) { return width() - MargeGauche(); };
  // The width hook is set after the setters above, so the layout is run again to give the column
  // the full width.
  Reorganiser();
}

void TVekGrapheSecteur::SetNombreSecteurs(int32_t v) {
  FNombreSecteurs = v;
  Surface()->repaint();
}

int TVekGrapheSecteur::SecteurEnPoint(QPoint Point) const {
  return ChercherSecteurEnPoint(Point, LargeurColonne(0), HauteurLigne(), ValeurMax, FNombreSecteurs);
}

void TVekGrapheSecteur::Dessiner(QPainter& p) {
  TVekControlGrille::Dessiner(p);
  if (FNombreSecteurs <= 0 || NombreLignes() == 0 || NombreColonnes() == 0) return;
  const int H = HauteurLigne();
  for (int c = 0; c < NombreColonnes(); ++c)
    for (int l = 0; l < NombreLignes(); ++l) {
      const QPoint C(LargeurColonne(c) >> 1, l * H + (H >> 1));
      const RayonRadar rr = CalculerRayonRadar(LargeurColonne(0), H, ValeurMax);
      DessinerDegradeCirculaire(p, C, rr.Rayon, clGray, 0xEBEBEB);
      // The scale climbs the vertical radius.
      const QString famille = p.font().family();
      // The added pixel keeps the font size above zero when the cell is too small for a radar.
      p.setFont(PolicePixels(famille, rr.Pas / 2 + 1));
      p.setBrush(Qt::NoBrush);
      p.setPen(CouleurQt(clBlack));
      for (int n = 0; n <= ValeurMax; ++n)
        EcrireTexteCellule(p, RectGDI(C.x(), C.y() - n * rr.Pas - 3, C.x() + 10, C.y() - n * rr.Pas + 3), 0, 0,
                           QString::number(n), DT_RIGHT);
      DessinerAxes(p, c, l, C, rr.Rayon);
      DessinerValeurs(p, c, l, C, rr.Rayon);
    }
}

void TVekGrapheSecteur::DessinerAxes(QPainter& p, int c, int l, QPoint C, int R) {
  if (!SurCouleurAxe || !SurCouleurFontAxe || !SurLibelleAxe || ValeurMax <= 0) return;
  QObject* moi = this;
  // Relies on the ValeurMax test above to avoid dividing by zero. A radius of 80 over 20 points
  // gives 8-pixel bold labels.
  const QFont police = PolicePixels(p.font().family(), R / ValeurMax + 4, true);
  for (int k = 0; k < FNombreSecteurs; ++k) {
    const uint32_t s = static_cast<uint32_t>(k);
    const TCouleur couleur = Interroger(SurCouleurAxe, clBlack, moi, c, l, s);
    const TCouleur couleurPolice = Interroger(SurCouleurFontAxe, clBlack, moi, c, l, s);
    const QString libelle = Interroger(SurLibelleAxe, QString(), moi, c, l, s);
    const QPoint P = PointAxe(C, R, k, FNombreSecteurs);
    DessinerTrait(p, C, P, couleur, 2);
    p.setFont(police);
    const QFontMetrics fm(police, p.device());
    const int w = fm.horizontalAdvance(libelle), h = fm.height();
    int gauche = P.x() - w;
    if (P.x() == C.x()) gauche = P.x() - (w >> 1);
    else if (P.x() > C.x()) gauche = P.x();
    // The whole label, kept inside the graph when it would run past a side.
    gauche = std::max(0, std::min(gauche, LargeurColonne(c) - w));
    const int droite = gauche + w;
    const int haut = P.y() < C.y() ? P.y() - h : P.y();
    p.setBrush(Qt::NoBrush);
    p.setPen(CouleurQt(couleurPolice));
    EcrireTexteCellule(p, RectGDI(gauche, haut, droite, haut + h), 0, 0, libelle, 0);
  }
}

void TVekGrapheSecteur::DessinerValeurs(QPainter& p, int c, int l, QPoint C, int R) {
  if (!SurValeurEleve || !SurValeurClasse || ValeurMax <= 0) return;
  QObject* moi = this;
  // Halving a maximum of 1 gives 0, so the divisor falls back to 1. A radius of 80 over 20 points
  // gives 10 pixels.
  const int police = R / (ValeurMax >> 1 > 0 ? ValeurMax >> 1 : 1) + 2;
  auto couleurAxe = [&](int k) { return Interroger(SurCouleurAxe, clBlack, moi, c, l, static_cast<uint32_t>(k)); };
  // One axis cannot form an outline, so the student's point is placed directly on the vertical
  // radius and no class line is drawn.
  if (FNombreSecteurs == 1) {
    const uint16_t v = Interroger(SurValeurEleve, uint16_t{0xFFFF}, moi, c, l, 0u);
    if (!EstValeurSpeciale(v))
      DessinerPointValeur(p, police, 0, couleurAxe(0), QPoint(C.x(), C.y() - RayonValeur(R, v, ValeurMax)), v);
    return;
  }
  // Skipped grades make list positions differ from axis numbers, so each point remembers its axis
  // for the colour lookup.
  struct Point {
    int Axe;
    QPoint P;
    uint16_t Valeur;
  };
  std::vector<Point> eleve;
  QPolygon classe, contour;
  for (int k = 0; k < FNombreSecteurs; ++k) {
    const uint32_t s = static_cast<uint32_t>(k);
    const uint16_t v = Interroger(SurValeurEleve, uint16_t{0xFFFF}, moi, c, l, s);
    if (!EstValeurSpeciale(v)) {
      eleve.push_back({k, PointAxe(C, RayonValeur(R, v, ValeurMax), k, FNombreSecteurs), v});
      contour << eleve.back().P;
    }
    // The class outline joins every axis that has a class value, whatever the student's.
    const uint16_t m = Interroger(SurValeurClasse, uint16_t{0xFFFF}, moi, c, l, s);
    if (!EstValeurSpeciale(m)) classe << PointAxe(C, RayonValeur(R, m, ValeurMax), k, FNombreSecteurs);
  }
  p.setBrush(Qt::NoBrush);
  if (AvecMoyenneClasse && !classe.isEmpty()) {
    QPen stylo(CouleurQt(clRed), 1, Qt::DotLine);
    p.setPen(stylo);
    p.drawPolygon(classe);
  }
  if (!contour.isEmpty()) {
    QPen stylo(CouleurQt(clBlack), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(stylo);
    // The polygon closes itself and joins neighbouring graded axes directly across missing ones.
    // Coming after the class outline, it stays on top where they cross.
    p.drawPolygon(contour);
  }
  p.setPen(QPen(CouleurQt(clBlack), 1));
  p.setBrush(Qt::SolidPattern);
  // Points come last so that neither outline runs over them.
  for (const Point& e : eleve)
    DessinerPointValeur(p, police, PositionLibelleRadar(e.P, C), couleurAxe(e.Axe), e.P, e.Valeur);
}
