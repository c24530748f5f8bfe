/*
 * Sends the same drawing calls, in printer pixels, either to the printer's canvas or to a page
 * image shown on the screen. A change of target, zoom, page or box goes through RecalculerEchelle,
 * which sets the scale and prepares the picture, and throws while a job is printing. Drawing then
 * passes through Dessiner, which picks the painter, except TextOut on paper, which replays glyphs
 * kept from earlier calls. Page and destination point at each other, so whichever is destroyed
 * first clears the other's pointer.
 */
#include "VclCanva.h"

#include "AjustementTexte.h"
#include "VCLGraphique.h"
#include "Writetxt.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

using namespace Qt::StringLiterals;

TPageApercu::~TPageApercu() {
  if (FDestination) FDestination->FImage = nullptr;
}

void TPageApercu::BoiteChangee() {
  if (!FDestination) return;
  FDestination->RefuserPendantImpression();
  FDestination->RecalculerEchelle();
}

// What a job has printed already, by font: a card writes the same labels, names and marks
// again and again, and shaping a text is the costly part of writing it.
struct MemoireTextesImprimes {
  struct Texte {
    int Largeur = 0;
    // Its glyphs, placed from the start of its base line; none: the text is drawn as it is.
    QList<QGlyphRun> Passages;
    bool Direct = false;
  };
  struct Police {
    // The font as the painter resolves it on the job's device.
    QFont Resolue;
    int Hauteur = 0;
    int Ascendante = 0;
    QHash<QString, Texte> Textes;
  };
  // The job the entries belong to: another number empties them, since fonts are resolved and
  // measured on that job's device.
  uint32_t Travail = 0;
  QHash<QFont, Police> Polices;
  QFont Derniere;
  // Points into Polices: it must be dropped when the table is cleared and taken again after an
  // insertion, which may move the entries.
  Police* Courante = nullptr;
  qsizetype Nombre = 0;
};

namespace {

// Texts that the painter lays out by more than their glyphs (tabs, line breaks, right to left
// writing) are drawn by the painter itself.
bool TexteSimple(const QString& Texte) {
  for (const QChar c : Texte) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    switch (c.direction()) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirRLI:
      case QChar::DirLRE:
      case QChar::DirLRO:
      case QChar::DirLRI:
      case QChar::DirFSI:
      case QChar::DirPDF:
      case QChar::DirPDI:
      case QChar::DirB:
      case QChar::DirS: return false;
      default: break;
    }
  }
  return true;
}

}  // namespace

TVekCanvasDestination::TVekCanvasDestination(TVekPrinter& AImprimante) : FImprimante(AImprimante) {}

TVekCanvasDestination::~TVekCanvasDestination() {
  if (FImage) FImage->FDestination = nullptr;
}

void TVekCanvasDestination::RefuserPendantImpression() const {
  // The print code changes these only between jobs; one thread cannot wait for a job to end.
  if (FImprimante.ImpressionEnCours) throw EVekPrinter(u"Impression en cours"_s);
}

// The check for a running job comes before the comparison, so even setting the value already held
// throws during one.
void TVekCanvasDestination::SetSurImprimante(bool v) {
  RefuserPendantImpression();
  if (v == FSurImprimante) return;
  FSurImprimante = v;
  RecalculerEchelle();
}

void TVekCanvasDestination::SetAvecZoom(bool v) {
  RefuserPendantImpression();
  if (v == FAvecZoom) return;
  FAvecZoom = v;
  RecalculerEchelle();
}

void TVekCanvasDestination::SetPleinePage(bool v) {
  RefuserPendantImpression();
  if (v == FPleinePage) return;
  FPleinePage = v;
  RecalculerEchelle();
}

void TVekCanvasDestination::SetZoom(uint32_t v) {
  RefuserPendantImpression();
  if (v == FZoom) return;
  FZoom = v;
  RecalculerEchelle();
}

// A page serves one destination at a time: the old page is let go, and one held by another
// destination is taken from it, before the new link is made.
void TVekCanvasDestination::FixerImage(TPageApercu* Image) {
  RefuserPendantImpression();
  if (FImage) FImage->FDestination = nullptr;
  if (Image && Image->FDestination && Image->FDestination != this) Image->FDestination->FImage = nullptr;
  FImage = Image;
  if (FImage) FImage->FDestination = this;
  RecalculerEchelle();
}

// FEchelle counts the printer pixels shown on 100 preview pixels, so a larger value means a
// smaller page.
void TVekCanvasDestination::RecalculerEchelle() {
  if (FSurImprimante) {
    FCibleImage = false;
    FEchelle = 100;
    return;
  }
  if (!FImage) return;
  FCibleImage = true;
  const QSize taille = FImage->Taille();
  int w = taille.width(), h = taille.height();
  QSize boite;
  int barre = 0;
  if (FImage->Boite(boite, barre)) {
    const int dpi = DpiEcranImpose > 0 ? DpiEcranImpose : DpiEcran();
    // At 600 dots per inch and a 96 dpi screen this gives 688 (687.5 rounded up), so a page 4960
    // pixels wide becomes 721 wide.
    FEchelle = MulDiv(FImprimante.ResolutionX(), 110, dpi);
    const int pageL = FImprimante.PageWidth(), pageH = FImprimante.PageHeight();
    const int lp = MulDiv(pageL, 100, FEchelle), hp = MulDiv(pageH, 100, FEchelle);
    if (FAvecZoom) {
      // The zoom enlarges only the picture here; FEchelle stays as it is because AppliquerEchelle
      // brings the zoom in through the viewport.
      w = MulDiv(lp, static_cast<int32_t>(FZoom), 100);
      h = MulDiv(hp, static_cast<int32_t>(FZoom), 100);
    } else {
      w = lp;
      h = hp;
      auto echelonner = [&](int pBase, int p) {
        w = MulDiv(pBase == 0 ? lp : w, p, 100);
        h = MulDiv(pBase == 0 ? hp : h, p, 100);
      };
      if (FImprimante.Orientation() == 1) {
        // The orientation decides which side is fitted first. One percent is taken off so that
        // rounding cannot overrun the box: a height of 1020 in a box of 600 gives 59 - 1 = 58 and
        // 592 pixels, where 59 would give 602.
        if (hp > boite.height()) echelonner(0, MulDiv(boite.height(), 100, hp) - 1);
        if (FPleinePage) {
          if (boite.width() < w) echelonner(1, MulDiv(boite.width(), 100, w) - 1);
        } else if (boite.width() < w) {
          // The width is left to overflow the box, and the page is fitted again to a height
          // shorter by barre.
          echelonner(0, MulDiv(boite.height() - barre, 100, hp) - 1);
        }
      } else {
        if (lp > boite.width()) echelonner(0, MulDiv(boite.width(), 100, lp) - 1);
        if (FPleinePage) {
          if (boite.height() < h) echelonner(1, MulDiv(boite.height(), 100, h) - 1);
        } else if (boite.height() < h) {
          echelonner(0, MulDiv(boite.width() - barre, 100, lp) - 1);
        }
      }
      // A box too small for any page leaves nothing to divide by: keep the scale.
      if (w > 0) FEchelle = MulDiv(pageL, 100, w);
    }
    w = std::max(w, 0);
    h = std::max(h, 0);
    FImage->Redimensionner(QSize(w, h));
    QImage image(w, h, QImage::Format_RGB32);
    if (!image.isNull()) {
      QPainter p(&image);
      p.fillRect(image.rect(), FPinceauImage.style() == Qt::NoBrush ? QBrush(Qt::white) : FPinceauImage);
    }
    FImage->Image = image;
    FImage->Rafraichir();
  } else {
    // Without a box the page keeps its own size, one to one; when that size changes, what was
    // drawn is carried over from the top left corner.
    FEchelle = 100;
    FZoom = 100;
    if (FImage->Image.size() != QSize(w, h)) {
      QImage image(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
      image.fill(Qt::white);
      if (!FImage->Image.isNull() && !image.isNull()) {
        QPainter p(&image);
        p.drawImage(0, 0, FImage->Image);
      }
      FImage->Image = image;
    }
  }
}

// Maps FEchelle printer pixels onto 100 image pixels, or onto FZoom of them: with 688, x = 4960
// falls at 721, or at 1081 with a zoom of 150.
void TVekCanvasDestination::AppliquerEchelle(QPainter& p) const {
  const int vue = (FSurImprimante || !FAvecZoom) ? 100 : static_cast<int>(FZoom);
  p.setWindow(0, 0, FEchelle, FEchelle);
  p.setViewport(0, 0, vue, vue);
}

// On the page image each call opens its own painter and gives it the canvas's font, pen and brush;
// when the image is null the drawing is dropped.
template <typename F>
void TVekCanvasDestination::Dessiner(F&& Travail) {
  TVekPrinterCanvas& modele = FImprimante.Canvas();
  if (SurPapier()) {
    // On paper the printer's canvas is the target, at printer pixels one to one; each drawing
    // leaves the painter as it found it.
    Travail(modele.Peintre());
    return;
  }
  if (FImage->Image.isNull()) return;
  QPainter p(&FImage->Image);
  AppliquerEchelle(p);
  p.setFont(modele.Font);
  p.setPen(modele.Pen);
  p.setBrush(modele.Brush);
  // Kept for RecalculerEchelle, which fills the next blank page with it.
  FPinceauImage = modele.Brush;
  Travail(p);
  p.end();
  FImage->Rafraichir();
}

namespace {

// A pen one printer pixel wide stays one screen pixel wide in the shrunk preview, as GDI does.
QPen PlumeVisible(const QPen& Plume) {
  QPen r = Plume;
  // Width 0 is Qt's cosmetic pen, one device pixel at any scale; at 688 to 100 a width of 1 would
  // cover only about 0.15 pixel.
  if (r.width() <= 1) r.setWidth(0);
  return r;
}

}  // namespace

void TVekCanvasDestination::TextOut(int X, int Y, const QString& Texte) {
  if (SurPapier()) {
    TexteSurPapier(X, Y, Texte);
    return;
  }
  Dessiner([&](QPainter& p) {
    const QFontMetrics fm(p.font(), p.device());
    if (p.brush().style() != Qt::NoBrush)
      p.fillRect(QRect(X, Y, fm.horizontalAdvance(Texte), fm.height()), p.brush());
    const TTexteSousLaRegle regle;
    p.drawText(QPoint(X, Y + fm.ascent()), Texte);
  });
}

void TVekCanvasDestination::DessinerTexte(QRect& Rectangle, int X, int Y, int Angle, uint16_t Drapeaux,
                                         const QString& Texte) {
  QString t = Texte;
  // An empty text would measure 0 high; a space gives the height of one line.
  if ((Drapeaux & DT_CALCRECT) && t.isEmpty()) t = u" "_s;
  t.truncate(255);
  Dessiner([&](QPainter& p) {
    // On paper this painter is the printer canvas's own, so the clip and the brush changed below
    // must not outlive the call.
    p.save();
    if (Angle != 0) {
      // Slanted text starts at X, Y and Rectangle only clips it; upright text is placed by
      // Rectangle alone.
      p.setClipRect(Rectangle, Qt::IntersectClip);
      EcrireAvecPoliceInclinee(p, CreerPoliceInclinee(p.font(), Angle), QPoint(X, Y), t);
    } else {
      // The brush does not fill behind drawn text.
      p.setBrush(Qt::NoBrush);
      ::DessinerTexte(p, Rectangle, t, static_cast<uint32_t>(Drapeaux) | DT_NOPREFIX);
    }
    p.restore();
  });
}

void TVekCanvasDestination::Rectangle(int X1, int Y1, int X2, int Y2) {
  Dessiner([&](QPainter& p) {
    const QPen plume = p.pen();
    p.setPen(PlumeVisible(plume));
    // The pen's frame covers the corners; right and bottom edges stay outside, as in GDI.
    p.drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
    p.setPen(plume);
  });
}

void TVekCanvasDestination::FillRect(const QRect& r) {
  Dessiner([&](QPainter& p) { p.fillRect(r, p.brush()); });
}

void TVekCanvasDestination::MoveTo(int X, int Y) { FPosition = QPoint(X, Y); }

void TVekCanvasDestination::LineTo(int X, int Y) {
  const QPoint de = FPosition, a(X, Y);
  Dessiner([&](QPainter& p) {
    // LigneGDI paints one-unit rectangles, which are pixels only when nothing is scaled; on a
    // scaled page, or with a thicker pen, Qt draws the line.
    if (p.pen().width() <= 1 && p.worldTransform().isIdentity() && p.window() == p.viewport()) {
      LigneGDI(p, de, a);
    } else {
      const QPen plume = p.pen();
      p.setPen(PlumeVisible(plume));
      p.drawLine(de, a);
      p.setPen(plume);
    }
  });
  // Moved even when a null image dropped the drawing, so chained lines go on from the right point.
  FPosition = a;
}

// Finds the font, then the text, and lays out only what the job has not written yet.
void TVekCanvasDestination::TexteSurPapier(int X, int Y, const QString& Texte) {
  TVekPrinterCanvas& canvas = FImprimante.Canvas();
  QPainter& p = canvas.PeintreSansPolice();
  if (!FTextes) FTextes = std::make_unique<MemoireTextesImprimes>();
  MemoireTextesImprimes& m = *FTextes;
  constexpr qsizetype Limite = 100000;
  // The limit bounds the memory of a long job: past 100000 texts, all fonts together, everything
  // is forgotten and built again.
  if (m.Travail != FImprimante.NumeroTravail() || m.Nombre > Limite) {
    m.Polices.clear();
    m.Courante = nullptr;
    m.Nombre = 0;
    m.Travail = FImprimante.NumeroTravail();
  }
  // Comparing with the last font spares hashing it for each text of a run in the same font.
  if (m.Courante == nullptr || !(canvas.Font == m.Derniere)) {
    m.Derniere = canvas.Font;
    auto it = m.Polices.find(canvas.Font);
    if (it == m.Polices.end()) {
      MemoireTextesImprimes::Police police;
      if (!(p.font() == canvas.Font)) p.setFont(canvas.Font);
      police.Resolue = p.font();
      const QFontMetrics fm(police.Resolue, p.device());
      police.Hauteur = fm.height();
      police.Ascendante = fm.ascent();
      it = m.Polices.insert(canvas.Font, police);
    }
    m.Courante = &*it;
  }
  MemoireTextesImprimes::Police& police = *m.Courante;
  auto t = police.Textes.constFind(Texte);
  if (t == police.Textes.constEnd()) {
    MemoireTextesImprimes::Texte nouveau;
    nouveau.Largeur = QFontMetrics(police.Resolue, p.device()).horizontalAdvance(Texte);
    const bool decore = police.Resolue.underline() || police.Resolue.overline() || police.Resolue.strikeOut();
    nouveau.Direct = decore || !TexteSimple(Texte);
    if (!nouveau.Direct && !Texte.isEmpty()) {
      // Laid out as the painter lays out one line, then placed from its base line.
      QTextLayout mise(Texte, police.Resolue, p.device());
      QTextOption option;
      option.setWrapMode(QTextOption::NoWrap);
      option.setTextDirection(p.layoutDirection());
      mise.setTextOption(option);
      mise.beginLayout();
      QTextLine ligne = mise.createLine();
      ligne.setLineWidth(1e9);
      mise.endLayout();
      // Taking the base off makes positions relative: a glyph at (25, 40) on a base line at 40 is
      // kept as (25, 0), then drawn at (125, 240) for X = 100, Y = 200 and an ascent of 40.
      const QPointF base(ligne.x(), ligne.y() + ligne.ascent());
      for (QGlyphRun passage : ligne.glyphRuns()) {
        QList<QPointF> positions = passage.positions();
        for (QPointF& pos : positions) pos -= base;
        passage.setPositions(positions);
        nouveau.Passages.append(passage);
      }
    }
    t = police.Textes.insert(Texte, nouveau);
    ++m.Nombre;
  }
  if (p.brush().style() != Qt::NoBrush) p.fillRect(QRect(X, Y, t->Largeur, police.Hauteur), p.brush());
  const QPoint base(X, Y + police.Ascendante);
  const TTexteSousLaRegle regle;
  if (t->Direct) {
    // Drawing directly needs the painter's font, while glyph runs carry their own.
    if (!(p.font() == canvas.Font)) p.setFont(canvas.Font);
    p.drawText(base, Texte);
    return;
  }
  for (const QGlyphRun& passage : t->Passages) p.drawGlyphRun(base, passage);
}

// Measures on the page image when it is the target, else on the device of the job's painter, else
// on the printer itself.
QFontMetrics TVekCanvasDestination::Mesures() {
  const QFont& police = FImprimante.Canvas().Font;
  if (FCibleImage && FImage && !FImage->Image.isNull()) return QFontMetrics(police, &FImage->Image);
  if (QPainter* p = FImprimante.PeintreTravail()) return QFontMetrics(police, p->device());
  return QFontMetrics(police, FImprimante.Handle());
}

int TVekCanvasDestination::TextWidth(const QString& Texte) { return Mesures().horizontalAdvance(Texte); }

int TVekCanvasDestination::TextHeight(const QString&) { return Mesures().height(); }

void TVekCanvasDestination::StretchDraw(const QRect& r, const QImage& Image) {
  Dessiner([&](QPainter& p) { p.drawImage(r, Image); });
}
