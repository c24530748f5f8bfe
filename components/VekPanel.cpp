/*
 * Implements panels that draw their own border, bevels and centred caption and align their
 * children inside that frame. Setters that change the frame first refresh the cached frame width,
 * then realign the children, then request a repaint; colour, caption and alignment setters need
 * the repaint alone. Resizing surrounds the realignment with two callbacks, and TGraphicPanel adds
 * a drawing callback on top of the common painting.
 */
#include "VekPanel.h"

#include "AjustementTexte.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

// Example: one bevel of width 1, no border width and a single border give 0 + 1 + 0 + 1 = 2 pixels
// on each side.
int CalculerLargeurCadre(TBevelCut Inner, TBevelCut Outer, int BevelWidth, int BorderWidth, TBorderStyle Style) {
  return BorderWidth + (Outer != bvNone ? BevelWidth : 0) + (Inner != bvNone ? BevelWidth : 0) +
         (Style == bsSingle ? 1 : 0);
}

TVekCustomPanel::TVekCustomPanel(QWidget* Parent) : QWidget(Parent) {
  // The paint fills every pixel (frame, bevels, then the inside): Qt paints nothing beneath.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(185, 41);
  Recalculer();
}

// Champ is a reference to one of the panel's colour fields; an equal value returns early and
// spares a repaint.
void TVekCustomPanel::FixerCouleur(TCouleur& Champ, TCouleur c) {
  if (Champ == c) return;
  Champ = c;
  update();
}

// ZoneAlignement reads this cached width, so Recalculer must come before Realigner in every setter
// that touches the frame.
void TVekCustomPanel::Recalculer() {
  FLargeurCadre = CalculerLargeurCadre(FBevelInner, FBevelOuter, FBevelWidth, FBorderWidth, FBorderStyle);
}

void TVekCustomPanel::SetBevelInner(TBevelCut v) { FBevelInner = v; Recalculer(); Realigner(); update(); }
void TVekCustomPanel::SetBevelOuter(TBevelCut v) { FBevelOuter = v; Recalculer(); Realigner(); update(); }
void TVekCustomPanel::SetBevelWidth(int v) { FBevelWidth = v; Recalculer(); Realigner(); update(); }
void TVekCustomPanel::SetBorderWidth(int v) { FBorderWidth = v; Recalculer(); Realigner(); update(); }

void TVekCustomPanel::SetBorderStyle(TBorderStyle v) {
  if (v == FBorderStyle) return;
  FBorderStyle = v;
  Recalculer();
  Realigner();
  update();
}

void TVekCustomPanel::SetAlignment(TAlignment v) { FAlignment = v; update(); }
void TVekCustomPanel::SetCaption(const QString& v) { FCaption = v; update(); }
void TVekCustomPanel::SetColor(TCouleur v) { if (v != FColor) { FColor = v; update(); } }

// The two parts add up to the cached width: a 185 x 41 panel with a frame of 2 leaves 181 x 37 for
// its children, starting at (2, 2).
QRect TVekCustomPanel::ZoneAlignement() const {
  // The single border lies outside the client area the other insets are measured from.
  const int bord = FBorderStyle == bsSingle ? 1 : 0;
  const int retrait = FLargeurCadre - bord;
  return rect().adjusted(bord + retrait, bord + retrait, -(bord + retrait), -(bord + retrait));
}

void TVekCustomPanel::Realigner() { AlignerControles(this, ZoneAlignement()); }

void TVekCustomPanel::PreResize() { Declencher(OnPreResize, this); }
void TVekCustomPanel::PostResize() { Declencher(OnPostResize, this); }

// While FChargement is set the callbacks stay silent, but the children are still placed.
void TVekCustomPanel::resizeEvent(QResizeEvent*) {
  if (!FChargement) PreResize();
  Realigner();
  if (!FChargement) PostResize();
  update();
}

bool TVekCustomPanel::event(QEvent* e) {
  // Qt asks only a parent on screen: a panel shown again places them too.
  if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show) Realigner();
  return QWidget::event(e);
}

void TVekCustomPanel::SetEnabled(bool v) {
  setEnabled(v);
  // Compares with the panel's own flag, since isEnabled would also reflect a disabled parent.
  // Repeating a value therefore does not touch the children again, while a change overwrites the
  // state each non-window child had on its own.
  if (v == FEnabledPropre) return;
  FEnabledPropre = v;
  update();
  for (QObject* o : children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    if (auto* panneau = qobject_cast<TVekCustomPanel*>(w)) panneau->SetEnabled(v);
    else w->setEnabled(v);
  }
}

// Returns the area left inside the frame, in widget coordinates; drawing happens in coordinates
// shifted past the single border.
QRect TVekCustomPanel::PeindrePanneau(QPainter& p) {
  QRect r = rect();
  if (FBorderStyle == bsSingle) {
    CadreGDI(p, r, CouleurQt(clWindowFrame));
    r.adjust(1, 1, -1, -1);
  }
  // Measured in the client area inside the single border, as the caption test expects.
  const QPoint origine = r.topLeft();
  p.save();
  p.translate(origine);
  r.translate(-origine);
  if (FBevelOuter != bvNone) {
    // A lowered bevel is the raised one with its light and shadow colours swapped.
    const bool creux = FBevelOuter == bvLowered;
    const QColor clair = CouleurQt(FBevelOuterLightColor), ombre = CouleurQt(FBevelOuterShadowColor);
    Cadre3D(p, r, creux ? ombre : clair, creux ? clair : ombre, FBevelWidth);
  }
  const QColor fond = CouleurQt(FEnabledPropre ? FColor : clBtnFace);
  Cadre3D(p, r, fond, fond, FBorderWidth);
  if (FBevelInner != bvNone) {
    const bool creux = FBevelInner == bvLowered;
    const QColor clair = CouleurQt(FBevelInnerLightColor), ombre = CouleurQt(FBevelInnerShadowColor);
    Cadre3D(p, r, creux ? ombre : clair, creux ? clair : ombre, FBevelWidth);
  }
  p.fillRect(r, fond);
  // A panel without a caption never loads its font.
  const int h = FCaption.isEmpty() ? 0 : QFontMetrics(font(), this).height();
  if (!FCaption.isEmpty() && h < r.y() + Bas(r)) {
    // Centres the text: with r.y() 1, Bas(r) 40 and a height of 13, haut is (41 - 13) / 2 = 14.
    // The test above skips a caption too tall for the panel.
    const int haut = (r.y() + Bas(r) - h) / 2;
    QRect zone = RectGDI(r.x(), haut, Droite(r), haut + h);
    const uint32_t aligne = FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(Qt::NoBrush);
    p.setBackgroundMode(Qt::TransparentMode);
    // A caption wider than the panel is lowered, then cut in its middle, and shown whole on hover.
    QString entier;
    {
      const TRecueilCoupe recueil;
      EcrireTexteAjuste(p, zone, FCaption.left(255), DT_EXPANDTABS | DT_VCENTER | aligne, CoupeNom);
      if (recueil.Coupe()) entier = recueil.Entier();
    }
    // The tooltip is replaced only while it is still the one this code set, so a tooltip given by
    // the program survives. The second test avoids setting it again at each repaint.
    if (toolTip() == FBulleCaption && entier != FBulleCaption) {
      setToolTip(entier);
      FBulleCaption = entier;
    }
  }
  p.restore();
  return r.translated(origine);
}

void TVekCustomPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PeindrePanneau(p);
}

void TVekPanel::RafraichirControles() {
  for (QObject* o : children())
    if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) w->update();
}

void TGraphicPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PeindrePanneau(p);
  if (!OnPaint) return;
  p.save();
  // An exception must not escape into Qt's event dispatch, so it is reported here; the surrounding
  // save and restore undo painter settings the callback changed.
  try {
    OnPaint(this, p);
  } catch (...) {
    SignalerExceptionEvenement("TGraphicPanel::OnPaint");
  }
  p.restore();
}
