/*
 * Draws a one-page report of three bands holding labels and shapes, in units of 96 per inch
 * counted from the inner corner of the margins. Bands and elements paint themselves in these units
 * while the painter carries the scale, so preview and printer share one paint path and differ in
 * the transform set before it. The label setters keep an auto-sized label in step with its text;
 * after writing a label's fields directly, Ajuster has to be called.
 */
#include "KalPrRapport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "AjustementTexte.h"
#include "VCLGraphique.h"

namespace {

constexpr double UnitesParPouce = 96.0;
constexpr double MargeUnites = MargeRapportMm * UnitesParPouce / 25.4;

// Qt draws a zero-width pen as one device pixel whatever the scale, so the width is held at 1 or
// more to grow with the page.
QPen Crayon(TCouleur Couleur, int32_t Largeur, Qt::PenStyle Style) {
  QPen pen(CouleurQt(Couleur));
  pen.setWidth(std::max(1, Largeur));
  pen.setStyle(Style);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

}  // namespace

int32_t PixelsDePoints(int32_t Points) { return MulDiv(Points, 96, 72); }

// ---- Labels ----

QFont TQRLabel::Police() const {
  QFont f(NomPolice);
  // A size in pixels, not points, keeps the device's own resolution out of the text height. Qt
  // rejects sizes below 1.
  f.setPixelSize(std::max(1, PixelsDePoints(Taille)));
  f.setBold(Gras);
  f.setUnderline(Souligne);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

void TQRLabel::SetCaption(const QString& Texte) {
  Caption = Texte;
  Ajuster();
}

void TQRLabel::SetPolice(const QString& Nom) {
  NomPolice = Nom;
  Ajuster();
}

void TQRLabel::SetStyle(int32_t ATaille, bool AGras, bool ASouligne) {
  Taille = ATaille;
  Gras = AGras;
  Souligne = ASouligne;
  Ajuster();
}

void TQRLabel::Ajuster() {
  if (!AutoSize) return;
  const QFont police = Police();
  const QFontMetricsF fm(police);
  // Measured as Peindre fits it: a label sized to its text writes it whole.
  const int32_t largeur = LargeurTexteLigne(police, nullptr, Caption);
  const auto hauteur = static_cast<int32_t>(std::ceil(fm.height()));
  const int32_t w = Angle == 90 ? hauteur : largeur;
  const int32_t h = Angle == 90 ? largeur : hauteur;
  // Left moves before Width is replaced, since the shift needs the old width. A right-aligned
  // label at 100, 50 wide, that shrinks to 30 goes to 120 and keeps its right edge at 150;
  // centred, it goes to 110.
  if (Angle != 90) {
    if (Alignment == taRightJustify)
      Left += Width - w;
    else if (Alignment == taCenter)
      Left += (Width - w) / 2;
  }
  Width = w;
  Height = h;
}

void TQRLabel::Peindre(QPainter& p) const {
  if (!Enabled) return;
  const QRect r(Left, Top, Width, Height);
  if (!Transparent) p.fillRect(r, CouleurQt(Color));
  p.save();
  // Lengths are in units of 96 per inch whatever the painter's scale: the text is fitted there.
  QFont police = Police();
  p.setPen(CouleurQt(CouleurPolice));
  if (Angle == 90) {
    // Read upwards: the text's baseline runs along the left edge, from the bottom.
    p.translate(Left, Top + Height);
    p.rotate(-90);
    const QString t = AjusterTexteLigne(police, nullptr, Caption, Height);
    p.setFont(police);
    // After the turn x runs up the page and y to the right, so the label's height is the length of
    // the line and its width the height.
    QRect zone(0, 0, Height, Width);
    DessinerTexte(p, zone, t, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  } else {
    uint32_t drapeaux = Alignment == taRightJustify ? DT_RIGHT : Alignment == taCenter ? DT_CENTER : DT_LEFT;
    drapeaux |= DT_TOP | DT_NOPREFIX | (WordWrap ? DT_WORDBREAK : DT_SINGLELINE);
    const QString t = WordWrap ? AjusterTexteBloc(police, nullptr, Caption, r.size())
                               : AjusterTexteLigne(police, nullptr, Caption, Width);
    p.setFont(police);
    QRect zone = r;
    DessinerTexte(p, zone, t, drapeaux);
  }
  p.restore();
}

// ---- Shapes ----

void TQRShape::Peindre(QPainter& p) const {
  if (!Enabled) return;
  p.save();
  const QPen pen = Crayon(PenColor, PenWidth, PenStyle);
  // A stroke is centred on its path, so the outline is drawn half a pen inside: with width 100 and
  // pen 4 the path is 96 wide and the ink ends on the shape's bounds.
  const double d = pen.width() / 2.0;
  const QRectF interieur(Left + d, Top + d, std::max(0.0, Width - 2 * d), std::max(0.0, Height - 2 * d));
  switch (Shape) {
    case qrsRectangle:
    case qrsCircle:
      p.setPen(pen);
      p.setBrush(BrushStyle == Qt::NoBrush ? QBrush(Qt::NoBrush) : QBrush(CouleurQt(BrushColor), BrushStyle));
      if (Shape == qrsRectangle)
        p.drawRect(interieur);
      else
        p.drawEllipse(interieur);
      break;
    case qrsVertLine:
      p.setPen(pen);
      p.drawLine(QPointF(Left + Width / 2.0, Top), QPointF(Left + Width / 2.0, Top + Height));
      break;
    case qrsHorLine:
      p.setPen(pen);
      p.drawLine(QPointF(Left, Top + Height / 2.0), QPointF(Left + Width, Top + Height / 2.0));
      break;
    case qrsDiagonalUp:
      p.setPen(pen);
      p.drawLine(QPointF(Left, Top + Height), QPointF(Left + Width, Top));
      break;
    case qrsDiagonalDn:
      p.setPen(pen);
      p.drawLine(QPointF(Left, Top), QPointF(Left + Width, Top + Height));
      break;
    case qrsDegrade: {
      const QColor c = CouleurQt(BrushColor);
      QLinearGradient g(QPointF(Left, 0), QPointF(Left + Width, 0));
      g.setColorAt(0, c);
      g.setColorAt(0.5, Qt::white);
      g.setColorAt(1, c);
      p.setPen(pen);
      p.setBrush(g);
      p.drawRect(interieur);
      break;
    }
  }
  p.restore();
}

// ---- Bands and pages ----

void TQRBand::EnvoyerDerriere(const TQRElement* Element) {
  const auto i = std::find_if(Elements.begin(), Elements.end(),
                              [Element](const std::unique_ptr<TQRElement>& e) { return e.get() == Element; });
  // The rotation puts the element first and keeps the others in order: a, b, c becomes c, a, b. An
  // element of another band changes nothing.
  if (i != Elements.end()) std::rotate(Elements.begin(), i, i + 1);
}

void TQRBand::Peindre(QPainter& p) const {
  for (const auto& e : Elements) e->Peindre(p);
}

TQuickRep::TQuickRep() = default;

void TQuickRep::Peindre(QPainter& p) const {
  p.save();
  EnTete.Peindre(p);
  p.translate(0, HautDetail());
  Detail.Peindre(p);
  p.restore();
  // The transform is restored between bands because the footer's offset counts from the top of the
  // page, not from the detail.
  p.save();
  p.translate(0, HautPied());
  Pied.Peindre(p);
  p.restore();
}

QImage TQuickRep::Apercu() const {
  const double z = Zoom / 100.0;
  const double largeur = (LargeurPageRapport + 2 * MargeUnites) * z;
  const double hauteur = (HauteurPageRapport + 2 * MargeUnites) * z;
  // Rounded up so that no part of the sheet is lost: at 100 percent, 1122.6 by 793.6 gives 1123 by
  // 794.
  QImage image(static_cast<int>(std::ceil(largeur)), static_cast<int>(std::ceil(hauteur)), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.scale(z, z);
  p.translate(MargeUnites, MargeUnites);
  Peindre(p);
  return image;
}

void TQuickRep::PeindreSurImprimante(QPainter& p, const QPrinter& Imprimante) const {
  const int dpi = Imprimante.resolution();
  const QRect peinte = Imprimante.pageLayout().paintRectPixels(dpi);
  const double marge = MargeRapportMm * dpi / 25.4;
  p.save();
  // This shift is in device pixels, so it comes before the scale. The painter starts at the corner
  // of the printable area, which is taken off: at 600 dpi the margin is 236.2 pixels, and with a
  // printable area starting at 100 the shift is 136.2.
  p.translate(marge - peinte.left(), marge - peinte.top());
  p.scale(dpi / UnitesParPouce, dpi / UnitesParPouce);
  Peindre(p);
  p.restore();
}
