/*
 * Draws its series in two separate steps. A hook given to the grid base fills the grey reference
 * area, and the Dessiner override adds the curves after the base has painted. Both turn a column
 * and a grade into a pixel through PointCourbe and skip special values.
 */
#include "VclGrapheCourbe.h"

#include "Dessin.h"

#include <QPainter>
#include <QPolygon>

int LargeurColonneCourbe(int Largeur, int MargeGauche, int NombreColonnes) {
  return NombreColonnes > 0 ? (Largeur - MargeGauche) / NombreColonnes : 0;
}

// The high byte holds whole points and the low byte hundredths. With 10-pixel rows and base 200,
// 12.50 (0x0C32) gives 200 - 120 - 5 = 75.
QPoint PointCourbe(int Colonne, int w, int Base, int HauteurLigne, uint16_t Valeur) {
  return QPoint(Colonne * w + w / 2, Base - HauteurLigne * (Valeur >> 8) - (Valeur & 0xFF) * HauteurLigne / 100);
}

TVekGrapheCourbe::TVekGrapheCourbe(QWidget* Parent) : TVekControlGrille(Parent) {
  SurDessinGraphe = [this](QPainter& p) { DessinerFond(p); };
  SurLargeurColonne = [this](int) { return LargeurColonneCourbe(width(), MargeGauche(), NombreColonnes()); };
  SetDblLabelColonne(false);
}

void TVekGrapheCourbe::DessinerFond(QPainter& p) {
  if (!AvecCourbeFond || !SurValeurCourbeFond || NombreColonnes() < 2) return;
  const int base = HauteurLigne() * NombreLignes(), w = LargeurColonne(0);
  QPolygon points;
  for (int i = 0; i < NombreColonnes(); ++i) {
    const uint16_t v = Interroger(SurValeurCourbeFond, uint16_t{0xFFFF}, static_cast<QObject*>(this), i);
    if (!EstValeurSpeciale(v)) points << PointCourbe(i, w, base, HauteurLigne(), v);
  }
  // No reference value at all: nothing to fill.
  if (points.isEmpty()) return;
  QPolygon zone;
  // Drops a vertical side to the base line under the first and last graded columns; columns
  // skipped between them are bridged by a straight edge.
  zone << QPoint(points.first().x(), base) << points << QPoint(points.last().x(), base);
  p.setPen(CouleurQt(clGray));
  p.setBrush(CouleurQt(clGray));
  p.drawPolygon(zone);
  for (const QPoint& pt : points) DessinerCarre(p, pt, 7, clBlack, clWhite);
}

void TVekGrapheCourbe::Dessiner(QPainter& p) {
  TVekControlGrille::Dessiner(p);
  if (FNombreCourbes <= 0 || !SurValeurCourbe || !SurCouleurCourbe) return;
  QObject* moi = this;
  const int base = HauteurLigne() * LignesVisibles(), w = LargeurColonne(0), h = HauteurLigne();
  auto valeur = [&](uint32_t n, int i) { return Interroger(SurValeurCourbe, uint16_t{0xFFFF}, moi, n, i); };
  for (uint32_t n = 0; n < static_cast<uint32_t>(FNombreCourbes); ++n) {
    for (int i = 0; i < NombreColonnes(); ++i) {
      const uint16_t v = valeur(n, i);
      if (EstValeurSpeciale(v)) continue;
      const QPoint pv = PointCourbe(i, w, base, h, v);
      // Searches back for the nearest graded column, so a gap does not break the curve: with
      // grades in columns 0 and 3 alone, one line joins them.
      for (int j = i - 1; j >= 0; --j) {
        const uint16_t u = valeur(n, j);
        if (EstValeurSpeciale(u)) continue;
        const QPoint pu = PointCourbe(j, w, base, h, u);
        DessinerTrait(p, pu, pv, Interroger(SurCouleurCourbe, clBlack, moi, n), 2);
        // The new segment starts at the centre of the previous marker and has just covered it, so
        // that marker is drawn again on top.
        DessinerCarre(p, pu, 7, Interroger(SurCouleurCourbe, clBlack, moi, n), clBlack);
        break;
      }
      DessinerCarre(p, pv, 7, Interroger(SurCouleurCourbe, clBlack, moi, n), clBlack);
    }
  }
  p.setPen(QPen(CouleurQt(clBlack)));
}
