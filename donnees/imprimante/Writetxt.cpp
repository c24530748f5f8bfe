/*
 * Writes texts into rectangles through a QPainter and draws arrows, line groups and hatching. The
 * cell, centred and vertical writers fit a copy of the painter's font to the room, draw the fitted
 * text, then put the caller's font back. Cell texts go through EcrireTexteRect, centred blocks
 * through EcrireBlocCentre, and vertical and slanted lines end in EcrireAvecPoliceInclinee, which
 * turns the painter's axes. The placement functions work on sizes alone, without drawing, so a
 * caller can ask where a text will land. The list cursors depend on a user count shared by the
 * functions at the end.
 */
#include "Writetxt.h"

#include "AjustementTexte.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// Measures against the painter's own device, so the width is in that device's pixels; screen
// metrics would not match a printer's resolution.
int LargeurTexte(const QPainter& p, const QString& Texte) {
  return QFontMetrics(p.font(), p.device()).horizontalAdvance(Texte);
}

// Number of current users of the list cursors; at zero CurseurListe answers with the plain arrow.
int CurseursUtilises = 0;

void EcrireBlocCentre(QPainter& p, const QRect& r, const QString& Texte, bool Plat);
void EcrireLigneVerticale(QPainter& p, const QRect& r, const QString& Texte, bool Plat);
QRect ZoneVerticale(QPainter& p, const QRect& r, const QString& Texte);

}  // namespace

void EcrireTexteCellule(QPainter& p, const QRect& r, int32_t MargeCote, int32_t MargeHaut, const QString& Texte,
                        uint16_t Drapeaux, Qt::TextElideMode Coupe) {
  p.fillRect(r, p.brush());
  // The side margin is taken off both sides but the top margin from the top alone: a 100-pixel
  // cell with MargeCote 2 leaves 96 pixels for the text.
  const QRect zone = RectGDI(r.x() + MargeCote, r.y() + MargeHaut, Droite(r) - MargeCote, Bas(r));
  EcrireTexteRect(p, zone, Texte.left(255), Drapeaux, Coupe);
}

QString CouperTexteCellule(const QFontMetrics& Mesure, const QString& Texte, int32_t LargeurCellule, int32_t MargeCote) {
  // EcrireTexteRect keeps a text centred while its width plus 4 does not exceed the inset width
  // plus 1; past that it moves it 3 pixels in from both sides and the last letter is clipped.
  const int place = LargeurCellule - 2 * MargeCote - 3;
  QString t = Texte.left(255);
  if (Mesure.horizontalAdvance(t) <= place) return t;
  // The point is measured together with the text, so the pair fits. If no letter fits, t ends up
  // empty and the result is a lone point, even in a cell too narrow for it.
  const QChar point = QLatin1Char('.');
  while (!t.isEmpty() && Mesure.horizontalAdvance(t + point) > place) t.chop(1);
  return t + point;
}

void EcrireTexteRect(QPainter& p, QRect r, const QString& Texte, uint32_t Drapeaux, Qt::TextElideMode Coupe) {
  const QString texte = Texte.left(255);
  const Qt::BGMode mode = p.backgroundMode();
  p.setBackgroundMode(Qt::TransparentMode);
  // r and Drapeaux are this function's own copies, so the change stays local. Centring is decided
  // from the width in the original font, before any shrinking: a text that becomes narrow enough
  // once fitted still stays on the left.
  PreparerTexteRect(AvanceTexte(p.font(), p.device(), texte), r, Drapeaux);
  if (Drapeaux & DT_SINGLELINE) {
    // A line too wide even so: a smaller font, then an ellipsis, never a clipped letter.
    const QFont police = p.font();
    QFont f = police;
    const QString ajuste = AjusterTexteLigne(f, p.device(), TexteSelonDrapeaux(texte, Drapeaux), r.width(), Coupe);
    p.setFont(f);
    DessinerTexte(p, r, ajuste, Drapeaux);
    p.setFont(police);
  } else {
    DessinerTexte(p, r, texte, Drapeaux);
  }
  p.setBackgroundMode(mode);
}

// The comparison keeps 3 pixels free: in a width of 100, a text of 97 stays centred (101 against
// 101), while one of 98 goes left in a rectangle narrowed to 94. Without DT_WORDBREAK the text
// becomes a single line, which sends EcrireTexteRect into its fitting branch.
void PreparerTexteRect(int Largeur, QRect& r, uint32_t& Drapeaux) {
  // A text too wide for its cell is left-aligned with a small margin rather than cut on both sides.
  if ((Drapeaux & DT_CENTER) && Largeur + 4 > r.width() + 1) {
    Drapeaux &= ~DT_CENTER;
    r.adjust(3, 0, -3, 0);
  }
  if (!(Drapeaux & DT_WORDBREAK)) Drapeaux |= DT_SINGLELINE;
}

// Shares the free room between opposite sides, keeping 4 pixels beyond the text's width. For a 100
// x 40 rectangle and a 60 x 15 text, dx is 36 and dy 25: embossed gives a 64 x 16 zone, flat 66 x
// 16 because f takes one pixel off before halving. A direction with no free room keeps its full
// extent.
QRect RectangleTexteCentre(const QRect& r, QSize Mesure, bool Plat) {
  const int dx = r.width() - Mesure.width() - 4, dy = r.height() - Mesure.height();
  const int f = Plat ? 1 : 0;
  QRect zone = r;
  if (dx > 0) zone.adjust((dx - f) / 2, 0, -((dx - f) / 2), 0);
  if (dy > 0) zone.adjust(0, (dy - f) / 2, 0, -((dy - f) / 2));
  return zone;
}

// The text's width runs along r's height here, so dx compares those two and dy is the room across.
// The bottom is raised by the same amount as each side, or by 4 pixels when there is none: r of 30
// x 200 with a 120 x 16 text gives a zone 16 wide and 193 high.
QRect RectangleTexteVertical(const QRect& r, QSize Mesure) {
  const int dx = r.height() - Mesure.width() - 4, dy = r.width() - Mesure.height();
  QRect zone = r;
  if (dy > 0) zone.adjust(dy / 2, 0, -(dy / 2), 0);
  if (dx > 0) zone.setHeight(zone.height() - (dy > 0 ? dy / 2 : 4));
  return zone;
}

// The cell is filled even for an empty text, so old contents are covered. Embossed drawing
// replaces the painter's pen with the button colours, so the caller's pen colours the text when
// Plat is set.
void EcrireTexteCentre(QPainter& p, const QRect& r, const QString& Texte, bool Plat) {
  p.fillRect(r, p.brush());
  if (Texte.isEmpty()) return;
  // Words are never broken inside: a smaller font, then an ellipsis.
  const QFont police = p.font();
  QFont ajustee = police;
  const QString texte = AjusterTexteBloc(ajustee, p.device(), Texte, r.size());
  p.setFont(ajustee);
  EcrireBlocCentre(p, r, texte, Plat);
  p.setFont(police);
}

namespace {

void EcrireBlocCentre(QPainter& p, const QRect& r, const QString& Texte, bool Plat) {
  QRect mesure(0, 0, r.width(), 0);
  DessinerTexte(p, mesure, Texte, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
  QRect zone = RectangleTexteCentre(r, QSize(mesure.width(), mesure.height()), Plat);
  const Qt::BGMode mode = p.backgroundMode();
  p.setBackgroundMode(Qt::TransparentMode);
  // The highlight copy goes first, one pixel right and down, so that the shadow-coloured text lies
  // over it.
  if (!Plat) {
    QRect relief = zone.translated(1, 1);
    p.setPen(CouleurQt(clBtnHighlight));
    DessinerTexte(p, relief, Texte, DT_WORDBREAK | DT_CENTER);
    p.setPen(CouleurQt(clBtnShadow));
  }
  DessinerTexte(p, zone, Texte, DT_WORDBREAK | DT_CENTER);
  p.setBackgroundMode(mode);
}

}  // namespace

void EcrireTexteVertical(QPainter& p, const QRect& r, const QString& Texte, bool Plat) {
  p.fillRect(r, p.brush());
  if (Texte.isEmpty()) return;
  // Written on one line along the height: a smaller font, then an ellipsis, when it is longer.
  const QFont police = p.font();
  QFont ajustee = police;
  QString texte = AjusterTexteLigne(ajustee, p.device(), Texte, r.height() - 4);
  p.setFont(ajustee);
  // The line is clipped to a zone raised above the bottom: fitted again to that zone's height,
  // its last letter clear of the top edge.
  QRect zone = ZoneVerticale(p, r, texte);
  // Both the text and the font restart from the originals, so the second fitting does not shrink
  // an already reduced font. With r 200 high and a raise of 7, a line of 192 passes the first
  // limit of 196 but not the zone's 191. The zone is then computed again, since a smaller font
  // changes the room at the sides.
  if (LargeurTexte(p, texte) > zone.height() - 2) {
    ajustee = police;
    texte = AjusterTexteLigne(ajustee, p.device(), Texte, std::max(0, zone.height() - 2));
    p.setFont(ajustee);
    zone = ZoneVerticale(p, r, texte);
  }
  // Measured after fitting, so what gets reported is a text that fitting could not bring within
  // the zone's height or r's width.
  if (ObservationTexte() && (LargeurTexte(p, texte) > zone.height() || QFontMetrics(ajustee, p.device()).height() > r.width()))
    SignalerTexteRogne(texte, zone, LargeurTexte(p, texte));
  EcrireLigneVerticale(p, r, texte, Plat);
  p.setFont(police);
}

namespace {

QRect ZoneVerticale(QPainter& p, const QRect& r, const QString& Texte) {
  QRect mesure(0, 0, r.height(), 0);
  DessinerTexte(p, mesure, Texte, DT_CALCRECT | DT_WORDBREAK);
  return RectangleTexteVertical(r, QSize(mesure.width(), mesure.height()));
}

void EcrireLigneVerticale(QPainter& p, const QRect& r, const QString& Texte, bool Plat) {
  // Recomputed from the painter's current font, so the caller must have set the fitted font first.
  const QRect zone = ZoneVerticale(p, r, Texte);
  const TPoliceInclinee police = CreerPoliceInclinee(p.font(), 90);
  const Qt::BGMode mode = p.backgroundMode();
  p.setBackgroundMode(Qt::TransparentMode);
  // Each pass saves and restores the painter because the clip is intersected: otherwise the second
  // pass would also be cut by the first one's shifted zone.
  auto ecrire = [&](const QRect& clip, QPoint point) {
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    EcrireAvecPoliceInclinee(p, police, point, Texte);
    p.restore();
  };
  if (!Plat) {
    p.setPen(CouleurQt(clBtnHighlight));
    ecrire(zone.translated(1, 1), QPoint(zone.x() + 1, Bas(zone) + 1));
    p.setPen(CouleurQt(clBtnShadow));
  }
  ecrire(zone, QPoint(zone.x(), Bas(zone)));
  p.setBackgroundMode(mode);
}

}  // namespace

// No fitting is done: what exceeds r is clipped. The text hangs below its starting point at angle
// 0, so DecalageV must be at least the line height for the line to show whole. The brush is
// cleared before save() and stays cleared on return, unlike the clip and background mode.
void EcrireTexteIncline(QPainter& p, const QRect& r, int DecalageH, int DecalageV, int Angle, const QString& Texte) {
  p.setBrush(Qt::NoBrush);
  const TPoliceInclinee police = CreerPoliceInclinee(p.font(), Angle);
  p.save();
  p.setBackgroundMode(Qt::TransparentMode);
  p.setClipRect(r, Qt::IntersectClip);
  if ((Angle == 0 || Angle == 90) && ObservationTexte()) {
    // Straight or upright, the room is what the rectangle leaves after the offset.
    const int largeur = QFontMetrics(police.Police, p.device()).horizontalAdvance(Texte.left(255));
    const int place = Angle == 0 ? r.width() - DecalageH : r.height() - DecalageV;
    if (largeur > place) SignalerTexteRogne(Texte, r, largeur);
  }
  EcrireAvecPoliceInclinee(p, police, QPoint(r.x() + DecalageH, Bas(r) - DecalageV), Texte.left(255));
  p.restore();
}

// Builds a new font from the family and copies the listed attributes, reducing the weight to bold
// or normal; others, such as letter spacing, are not carried over. Qt gives a pixel size of -1 for
// a font set in points, hence the two ways to copy the size.
TPoliceInclinee CreerPoliceInclinee(const QFont& Police, int Angle) {
  TPoliceInclinee r;
  r.Police = QFont(Police.family());
  if (Police.pixelSize() > 0) r.Police.setPixelSize(Police.pixelSize());
  else r.Police.setPointSizeF(Police.pointSizeF());
  r.Police.setWeight(Police.bold() ? QFont::Bold : QFont::Normal);
  r.Police.setItalic(Police.italic());
  r.Police.setUnderline(Police.underline());
  r.Police.setStrikeOut(Police.strikeOut());
  r.Police.setFixedPitch(Police.fixedPitch());
  r.Angle = Angle;
  return r;
}

void EcrireAvecPoliceInclinee(QPainter& p, const TPoliceInclinee& Police, QPoint Point, const QString& Texte) {
  p.save();
  p.setFont(Police.Police);
  p.translate(Point);
  // Qt turns clockwise for positive angles, so the sign is reversed. The baseline lies one ascent
  // below the point in the turned axes: at 90 degrees from (10, 200) with an ascent of 12, it
  // starts at (22, 200) and runs upwards.
  p.rotate(-Police.Angle);
  const QFontMetrics fm(Police.Police, p.device());
  const TTexteSousLaRegle regle;
  p.drawText(QPoint(0, fm.ascent()), Texte);
  p.restore();
}

// A is the height, B the width and C the thickness, all from the painter's origin. Each of the C
// passes draws a shaft and two head strokes, shifted by one pixel. Upwards with A 20, B 11 and C
// 3, d is 4: the tips run from x 4 to 6 and the head spans x 0 to 10. The early return also keeps
// the unsigned B - C and A - C from wrapping.
void DessinerFleche(QPainter& p, uint32_t A, uint32_t B, uint32_t C, TCouleur Couleur, uint16_t Direction) {
  // A stroke thicker than the box would put the tip outside it, far off: nothing to draw.
  const bool vertical = Direction == FlecheHaut || Direction == FlecheBas;
  if (C == 0 || (vertical ? C > B : C > A)) return;
  p.save();
  p.setPen(CouleurQt(Couleur));
  const int a = static_cast<int>(A), b = static_cast<int>(B), c = static_cast<int>(C);
  auto traits = [&](QPoint pointe, QPoint u, QPoint v, QPoint w) {
    LigneGDI(p, pointe, u);
    LigneGDI(p, pointe, v);
    LigneGDI(p, pointe, w);
  };
  for (int i = 0; i < c; ++i) {
    switch (Direction) {
      case FlecheHaut: {
        const int d = static_cast<int>((B - C) >> 1);
        traits({d + i, 0}, {i, d}, {d + i, a}, {b - c + i, d});
        break;
      }
      case FlecheBas: {
        const int d = static_cast<int>((B - C) >> 1);
        traits({d + i, a}, {i, a - d}, {d + i, 0}, {b - c + i, a - d});
        break;
      }
      case FlecheGauche: {
        const int e = static_cast<int>((A - C) >> 1);
        traits({0, e + i}, {e, i}, {b, e + i}, {e, a - c + i});
        break;
      }
      case FlecheDroite: {
        const int e = static_cast<int>((A - C) >> 1);
        const int b1 = b - 1;
        traits({b1, e + i}, {b1 - e, i}, {0, e + i}, {b1 - e, a - c + i});
        break;
      }
      default: break;
    }
  }
  p.restore();
}

// Largeur sets the length of horizontal lines and Hauteur that of vertical ones; Nombre is not
// limited to the box.
void DessinerLignes(QPainter& p, uint32_t Hauteur, uint32_t Largeur, uint32_t Nombre, TCouleur Couleur, bool Horizontal) {
  p.save();
  p.setPen(CouleurQt(Couleur));
  for (int i = 1; i <= static_cast<int>(Nombre); ++i) {
    if (Horizontal) LigneGDI(p, {1, i}, {static_cast<int>(Largeur), i});
    else LigneGDI(p, {i, 1}, {i, static_cast<int>(Hauteur)});
  }
  p.restore();
}

// A zero Pas is refused because it divides below. Each hatch is Epaisseur adjacent lines, so zero
// thickness draws nothing.
void DessinerHachures(QPainter& p, uint32_t Hauteur, uint32_t Largeur, uint32_t Pas, uint32_t Epaisseur, TCouleur Couleur,
                      uint16_t Style) {
  if (Pas == 0 || Style < 1 || Style > 4) return;
  p.save();
  p.setPen(CouleurQt(Couleur));
  const int A = static_cast<int>(Hauteur), B = static_cast<int>(Largeur), S = static_cast<int>(Pas);
  // Diagonals need steps over height plus width to reach the opposite corner: 20 high, 30 wide and
  // a step of 10 give 5, the last rising one running from (0, 50) to (50, 0) through (30, 20).
  // They extend past the box, and no clip is set here.
  const int n = Style <= 2 ? (A + B) / S : Style == 3 ? A / S : B / S;
  for (int i = 1; i <= n; ++i)
    for (int t = 0; t < static_cast<int>(Epaisseur); ++t) {
      switch (Style) {
        case 1: LigneGDI(p, {0, t + S * i}, {t + S * i, 0}); break;
        case 2: LigneGDI(p, {t + S * i, A}, {0, A + t - S * i}); break;
        case 3: LigneGDI(p, {0, t + S * i}, {B, t + S * i}); break;
        case 4: LigneGDI(p, {t + S * i, 0}, {t + S * i, A}); break;
      }
    }
  p.restore();
}

void AcquerirCurseursListes() { ++CurseursUtilises; }

// The count stops at zero, so an extra release cannot cancel a later acquisition.
void LibererCurseursListes() {
  if (CurseursUtilises > 0) --CurseursUtilises;
}

int UtilisateursCurseursListes() { return CurseursUtilises; }

QCursor CurseurListe(int Numero) {
  if (CurseursUtilises == 0) return QCursor(Qt::ArrowCursor);
  switch (Numero) {
    case 1: return QCursor(Qt::PointingHandCursor);
    case 2: return QCursor(Qt::WhatsThisCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}
