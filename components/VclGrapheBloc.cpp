/*
 * Keeps one child widget per grid column and encodes the column's signed value in that widget's
 * position and height. The constructor hands the grid base hooks for the column count, layout and
 * widths; a new count grows or trims the list at its end, and a layout pass queries the values and
 * moves the widgets. Painting therefore asks for nothing but the colour.
 */
#include "VclGrapheBloc.h"

#include "Dessin.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

int LargeurColonneBloc(int Largeur, int MargeGauche, int MaxColonnesVisibles, int NombreColonnes) {
  if (NombreColonnes <= 0) return 0;
  if (MaxColonnesVisibles < NombreColonnes) return (Largeur - MargeGauche) / std::max(1, MaxColonnesVisibles);
  // 400 pixels for 5 columns give 80, held to 68; 400 for 10 give 40, raised to 48.
  return std::clamp((Largeur - MargeGauche) / NombreColonnes, 48, 68);
}

QRect RectangleBloc(double Valeur, int HauteurLigne, int NombreLignes, int Gauche, int Largeur) {
  const int m = (HauteurLigne * NombreLignes) >> 1;
  // A value that is no number, or far beyond the grid, is held to a height that still fits an int.
  const double v = std::isfinite(Valeur) ? Valeur : 0.0;
  const double hauteur = std::min(std::fabs(v) * HauteurLigne, 1.0e6);
  // At least 6 pixels, so a tiny value still shows. With 10 rows of 20 pixels the middle is 100:
  // 2.5 covers 50 to 98, -2.5 covers 100 to 149.
  const int h = std::max(static_cast<int>(std::trunc(hauteur)), 6);
  const int g = Gauche + 4, l = std::max(0, Largeur - 7);
  if (v > 0) return QRect(g, m - h, l, h - 1);
  if (v < 0) return QRect(g, m, l, h);
  // Zero gets a thin bar straddling the middle line.
  return QRect(g, m - 3, l, 8);
}

TObjetBloc::TObjetBloc(TVekGrapheBloc* Graphe, QWidget* Parent, int N) : QWidget(Parent), Numero(N), FGraphe(Graphe) {}

void TObjetBloc::paintEvent(QPaintEvent*) {
  QWidget* forme = FGraphe->window();
  const TCouleur c = Interroger(FGraphe->SurCouleurBloc, clBlack, static_cast<QObject*>(forme), static_cast<int>(Numero));
  QPainter p(this);
  const int w = width(), h = height();
  DessinerDegradeHorizontal(p, RectGDI(0, 0, w >> 1, h), c, clWhite);
  DessinerDegradeHorizontal(p, RectGDI(w >> 1, 0, w, h), clWhite, c);
}

void TObjetBloc::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    Declencher(FGraphe->OnDblClickObjet, static_cast<QObject*>(FGraphe), static_cast<int>(Numero), 0);
  QWidget::mouseDoubleClickEvent(e);
}

TVekGrapheBloc::TVekGrapheBloc(QWidget* Parent) : TVekControlGrille(Parent) {
  SurChangementNombreColonnes = [this](int n) { ChangerNombreBlocs(n); };
  SurReorganisation = [this] { PlacerBlocs(); };
  SurLargeurColonne = [this](int) {
    return LargeurColonneBloc(width(), MargeGauche(), MaxColonnesVisibles(), NombreColonnes());
  };
  SurLargeurLibelle = [this] { return NombreColonnes() > 0 ? std::max(0, LargeurColonne(0) - 2) : 0; };
  // The hooks were still empty while the base was being constructed, so the initial columns get
  // their blocks here.
  ChangerNombreBlocs(NombreColonnes());
  Reorganiser();
}

TVekGrapheBloc::~TVekGrapheBloc() {
  // Deleting a child detaches it from its Qt parent, so the surface will not free it again.
  for (TObjetBloc* b : FBlocs) delete b;
  FBlocs.clear();
}

// Adding and removing at the end keeps each Numero equal to its index in FBlocs, and so to its
// column.
void TVekGrapheBloc::ChangerNombreBlocs(int n) {
  while (static_cast<int>(FBlocs.size()) > std::max(0, n)) {
    delete FBlocs.back();
    FBlocs.pop_back();
  }
  while (static_cast<int>(FBlocs.size()) < n) {
    auto* b = new TObjetBloc(this, Surface(), static_cast<int>(FBlocs.size()));
    b->setCursor(FCurseurObjetFils);
    b->show();
    FBlocs.push_back(b);
  }
  PlacerBlocs();
}

void TVekGrapheBloc::PlacerBlocs() {
  if (!SurValeurBloc || NombreColonnes() < 1) return;
  for (TObjetBloc* b : FBlocs) {
    const double x = Interroger(SurValeurBloc, 0.0, static_cast<QObject*>(this), static_cast<int>(b->Numero));
    b->setGeometry(
        RectangleBloc(x, HauteurLigne(), NombreLignes(), PositionColonne(b->Numero), LargeurColonne(b->Numero)));
  }
}
