#include "VCLGraphique.h"

#include "AjustementTexte.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRegularExpression>
#include <QScreen>
#include <QTextLayout>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

QColor CouleurSysteme(uint8_t Index) {
  const QPalette pal = QGuiApplication::palette();
  switch (Index) {
    case 5: return pal.color(QPalette::Base);
    case 6: return QColor(Qt::black);
    case 8: return pal.color(QPalette::Text);
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);
    case 16: return pal.color(QPalette::Dark);
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 20: return pal.color(QPalette::Light);
    case 21: return pal.color(QPalette::Shadow);
    case 22: return pal.color(QPalette::Midlight);
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    default: return pal.color(QPalette::Window);
  }
}

QColor CouleurQt(TCouleur Couleur) {
  if ((Couleur & 0xFF000000u) == clSystemColor) return CouleurSysteme(static_cast<uint8_t>(Couleur & 0xFF));
  return QColor(static_cast<int>(Couleur & 0xFF), static_cast<int>((Couleur >> 8) & 0xFF),
                static_cast<int>((Couleur >> 16) & 0xFF));
}

TCouleur CouleurDeQt(const QColor& Couleur) {
  return static_cast<TCouleur>(Couleur.red()) | static_cast<TCouleur>(Couleur.green()) << 8 |
         static_cast<TCouleur>(Couleur.blue()) << 16;
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t n = static_cast<int64_t>(a) * b;
  const int64_t q = n / c;
  const int64_t r = n % c;
  int64_t res = q;
  if (2 * std::llabs(r) >= std::llabs(static_cast<int64_t>(c))) res += ((n < 0) != (c < 0)) ? -1 : 1;
  return static_cast<int32_t>(res);
}

void CadreGDI(QPainter& p, const QRect& r, const QColor& Couleur) {
  if (r.width() <= 0 || r.height() <= 0) return;
  p.fillRect(QRect(r.x(), r.y(), r.width(), 1), Couleur);
  p.fillRect(QRect(r.x(), Bas(r) - 1, r.width(), 1), Couleur);
  p.fillRect(QRect(r.x(), r.y(), 1, r.height()), Couleur);
  p.fillRect(QRect(Droite(r) - 1, r.y(), 1, r.height()), Couleur);
}

void RectangleGDI(QPainter& p, const QRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  if (p.brush().style() != Qt::NoBrush) p.fillRect(r.adjusted(1, 1, -1, -1), p.brush());
  if (p.pen().style() != Qt::NoPen) CadreGDI(p, r, p.pen().color());
}

void EllipseGDI(QPainter& p, const QRect& r) {
  if (r.width() <= 1 || r.height() <= 1) return;
  p.drawEllipse(QRect(r.x(), r.y(), r.width() - 1, r.height() - 1));
}

void LigneGDI(QPainter& p, QPoint De, QPoint A) {
  // Bresenham, end point left out: lines drawn end to end do not overlap.
  int x = De.x(), y = De.y();
  const int dx = std::abs(A.x() - x), dy = -std::abs(A.y() - y);
  const int sx = x < A.x() ? 1 : -1, sy = y < A.y() ? 1 : -1;
  int err = dx + dy;
  if (std::max(dx, -dy) > 100000) {
    // Far beyond any screen or page: let Qt clip it rather than walk it pixel by pixel.
    p.drawLine(De, A);
    return;
  }
  if (dx == 0 || dy == 0) {
    // Along an axis: the same pixels in one rectangle.
    const int n = std::max(dx, -dy);
    if (n == 0) return;
    const QRect r = dx == 0 ? QRect(x, sy > 0 ? y : A.y() + 1, 1, n) : QRect(sx > 0 ? x : A.x() + 1, y, n, 1);
    p.fillRect(r, p.pen().color());
    return;
  }
  if (p.device() != nullptr && p.device()->devType() == QInternal::Printer) {
    // On paper one segment through the same pixel centres, ending one step short: walking it
    // pixel by pixel fills the print file with thousands of dots per line.
    const double pas = static_cast<double>(std::max(dx, -dy));
    const QPointF de(x + 0.5, y + 0.5);
    const QPointF vers(A.x() + 0.5 - (A.x() - x) / pas, A.y() + 0.5 - (A.y() - y) / pas);
    QPen plume(p.pen().color(), 1);
    plume.setCapStyle(Qt::SquareCap);
    const QPen avant = p.pen();
    p.setPen(plume);
    p.drawLine(QLineF(de, vers));
    p.setPen(avant);
    return;
  }
  std::vector<QPoint> points;
  points.reserve(static_cast<std::size_t>(std::max(dx, -dy)));
  while (x != A.x() || y != A.y()) {
    points.emplace_back(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
  if (points.empty()) return;
  const QColor c = p.pen().color();
  for (const QPoint& pt : points) p.fillRect(QRect(pt, QSize(1, 1)), c);
}

void Cadre3D(QPainter& p, QRect& r, const QColor& Haut, const QColor& BasDroite, int Largeur) {
  for (int i = 0; i < Largeur && r.width() > 0 && r.height() > 0; ++i) {
    p.fillRect(QRect(r.x(), r.y(), r.width() - 1, 1), Haut);
    p.fillRect(QRect(r.x(), r.y(), 1, r.height() - 1), Haut);
    p.fillRect(QRect(Droite(r) - 1, r.y(), 1, r.height()), BasDroite);
    p.fillRect(QRect(r.x(), Bas(r) - 1, r.width(), 1), BasDroite);
    r.adjust(1, 1, -1, -1);
  }
}

int DrapeauxTexteQt(uint32_t Drapeaux) {
  int f = 0;
  if (Drapeaux & DT_CENTER) f |= Qt::AlignHCenter;
  else if (Drapeaux & DT_RIGHT) f |= Qt::AlignRight;
  else f |= Qt::AlignLeft;
  if (Drapeaux & DT_SINGLELINE) {
    if (Drapeaux & DT_VCENTER) f |= Qt::AlignVCenter;
    else if (Drapeaux & DT_BOTTOM) f |= Qt::AlignBottom;
    else f |= Qt::AlignTop;
    f |= Qt::TextSingleLine;
  } else {
    f |= Qt::AlignTop;
    if (Drapeaux & DT_WORDBREAK) f |= Qt::TextWordWrap;
  }
  if (Drapeaux & DT_EXPANDTABS) f |= Qt::TextExpandTabs;
  if (Drapeaux & DT_NOCLIP) f |= Qt::TextDontClip;
  f |= (Drapeaux & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
  return f;
}

QString TexteSelonDrapeaux(const QString& Texte, uint32_t Drapeaux) {
  QString t = Texte;
  if (Drapeaux & DT_SINGLELINE) {
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
  } else {
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  }
  return t;
}

namespace {

QRect Mesure(const QFontMetrics& fm, const QRect& r, const QString& t, uint32_t Drapeaux) {
  const int f = DrapeauxTexteQt(Drapeaux) & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom);
  // GDI measures from the rectangle's top-left corner; without a word break the width is unbounded.
  const int largeur = (Drapeaux & DT_WORDBREAK) && !(Drapeaux & DT_SINGLELINE) ? std::max(r.width(), 1) : 1 << 20;
  const QRect b = fm.boundingRect(QRect(r.x(), r.y(), largeur, 1 << 20), f | Qt::AlignLeft | Qt::AlignTop, t);
  return QRect(r.x(), r.y(), b.width(), b.height());
}

// Tells the observer of a text Qt would clip: a line wider than r, a word it would break
// inside, wrapped lines below r's bottom.
void VerifierTexte(const QFontMetrics& fm, const QRect& r, const QString& t, uint32_t Drapeaux, const QRect& m) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const bool enBloc = (Drapeaux & DT_WORDBREAK) && !(Drapeaux & DT_SINGLELINE);
  if (!enBloc) {
    if (m.width() > r.width()) SignalerTexteRogne(t, r, m.width());
    return;
  }
  static const QRegularExpression blancs(QStringLiteral("\\s+"));
  for (const QString& mot : t.split(blancs, Qt::SkipEmptyParts)) {
    const int largeur = fm.horizontalAdvance(mot);
    if (largeur > r.width()) {
      SignalerTexteRogne(t, r, largeur);
      return;
    }
  }
  // A line's lower part is clipped only when its glyphs go below: the leading is left out.
  if (m.height() - fm.leading() > r.height()) SignalerTexteRogne(t, r, m.width());
}

// A text of a screen laid out as QPainter::drawText lays it out (left to right, left-aligned,
// lines as wide as the box when it wraps), kept with its shaped glyphs.
struct TexteAffiche {
  QFont Police;
  int DpiX = 0, DpiY = 0;
  qreal LargeurLignes = 0;
  QTextLayout Mise;
  // Each line's natural width and the text's height down to its bottom.
  std::vector<std::pair<qreal, qreal>> Lignes;

  TexteAffiche(const QString& Texte, const QFont& P, int X, int Y, qreal Largeur)
      : Police(P), DpiX(X), DpiY(Y), LargeurLignes(Largeur), Mise(Texte, P) {
    QTextOption o;
    o.setTextDirection(Qt::LeftToRight);
    o.setAlignment(Qt::AlignLeft);
    Mise.setTextOption(o);
    Mise.setCacheEnabled(true);
    const qreal interligne = QFontMetricsF(P).leading();
    qreal hauteur = -interligne;
    Mise.beginLayout();
    for (QTextLine l = Mise.createLine(); l.isValid(); l = Mise.createLine()) {
      l.setLineWidth(Largeur);
      hauteur = std::ceil(hauteur + interligne);
      l.setPosition(QPointF(0, hauteur));
      hauteur += l.ascent() + l.descent();
      Lignes.emplace_back(l.naturalTextWidth(), hauteur);
    }
    Mise.endLayout();
  }
};

// The texts drawn on the screens: a list repainted draws the same names again.
class TextesAffiches {
 public:
  const TexteAffiche& Texte(const QString& Texte, const QFont& Police, int DpiX, int DpiY, qreal Largeur) {
    if (FNombre >= 2048) {
      FTextes.clear();
      FNombre = 0;
    }
    std::vector<std::unique_ptr<TexteAffiche>>& textes = FTextes[Texte];
    for (const auto& t : textes)
      if (t->LargeurLignes == Largeur && t->DpiX == DpiX && t->DpiY == DpiY && t->Police == Police) return *t;
    ++FNombre;
    return *textes.emplace_back(std::make_unique<TexteAffiche>(Texte, Police, DpiX, DpiY, Largeur));
  }

 private:
  std::unordered_map<QString, std::vector<std::unique_ptr<TexteAffiche>>> FTextes;
  int FNombre = 0;
};

TextesAffiches* Textes = nullptr;

void LibererTextesAffiches() {
  delete Textes;
  Textes = nullptr;
}

// A text drawn on a screen as QPainter::drawText draws it, from its kept layout; false when its
// characters or its flags ask for what is not kept.
bool DessinerTexteAffiche(QPainter& p, const QRect& r, const QString& t, int Drapeaux) {
  if (p.device() == nullptr || p.device()->devType() != QInternal::Widget) return false;
  if (Drapeaux & (Qt::TextWrapAnywhere | Qt::AlignJustify | Qt::TextJustificationForced)) return false;
  if (p.layoutDirection() != Qt::LeftToRight || t.isEmpty()) return false;
  const QFont& police = p.font();
  if (police.underline() || police.overline() || police.strikeOut()) return false;
  // Line breaks, tabs and mnemonics are turned into something else by drawText first.
  for (const QChar c : t)
    if (c.unicode() < 0x20 || c == u'&' || c.unicode() == 0x9c) return false;
  if (p.pen().style() == Qt::NoPen) return true;
  if (Textes == nullptr) {
    Textes = new TextesAffiches;
    qAddPostRoutine(LibererTextesAffiches);
  }
  const bool coupe = Drapeaux & Qt::TextWordWrap, rogne = !(Drapeaux & Qt::TextDontClip);
  const QRectF zone(r);
  const qreal largeurLignes = coupe ? std::max<qreal>(0, zone.width()) : 0x01000000;
  const TexteAffiche& texte = Textes->Texte(t, police, p.device()->logicalDpiX(), p.device()->logicalDpiY(), largeurLignes);
  // The lines drawText lays out: it stops at the first one that reaches the box's bottom when it clips.
  std::size_t lignes = 0;
  qreal largeur = 0, hauteur = 0;
  for (const auto& [l, h] : texte.Lignes) {
    ++lignes;
    largeur = std::max(largeur, l);
    hauteur = h;
    if (rogne && hauteur >= zone.height()) break;
  }
  qreal x = 0, y = 0;
  if (Drapeaux & Qt::AlignBottom) y = zone.height() - hauteur;
  else if (Drapeaux & Qt::AlignVCenter) y = (zone.height() - hauteur) / 2;
  if (Drapeaux & Qt::AlignRight) x = zone.width() - largeur;
  else if (Drapeaux & Qt::AlignHCenter) x = (zone.width() - largeur) / 2;
  const bool rogner = rogne && !zone.contains(QRectF(zone.x() + x, zone.y() + y, largeur, hauteur));
  if (rogner) {
    p.save();
    p.setClipRect(zone, Qt::IntersectClip);
  }
  for (std::size_t i = 0; i < lignes; ++i) {
    const QTextLine ligne = texte.Mise.lineAt(static_cast<int>(i));
    const qreal avance = ligne.horizontalAdvance();
    x = 0;
    if (Drapeaux & Qt::AlignRight) x = zone.width() - avance;
    else if (Drapeaux & Qt::AlignHCenter) x = (zone.width() - avance) / 2;
    ligne.draw(&p, QPointF(zone.x() + x, zone.y() + y));
  }
  if (rogner) p.restore();
  return true;
}

}  // namespace

void DessinerTexteQt(QPainter& p, const QRect& r, int Drapeaux, const QString& Texte) {
  if (!DessinerTexteAffiche(p, r, Texte, Drapeaux)) p.drawText(r, Drapeaux, Texte);
}

QRect MesurerTexte(const QFont& Police, QRect r, const QString& Texte, uint32_t Drapeaux) {
  const QString t = TexteSelonDrapeaux(Texte, Drapeaux);
  if (t.isEmpty()) return QRect(r.x(), r.y(), 0, 0);
  return Mesure(QFontMetrics(Police), r, t, Drapeaux);
}

int DessinerTexte(QPainter& p, QRect& r, const QString& Texte, uint32_t Drapeaux) {
  const QString t = TexteSelonDrapeaux(Texte, Drapeaux);
  if (t.isEmpty()) {
    if (Drapeaux & DT_CALCRECT) r = QRect(r.x(), r.y(), 0, 0);
    return 0;
  }
  if (Drapeaux & DT_CALCRECT) {
    r = Mesure(QFontMetrics(p.font(), p.device()), r, t, Drapeaux);
    return r.height();
  }
  // One line is as high as the font's line: it is laid out only once, to be drawn.
  const bool uneLigne = (Drapeaux & DT_SINGLELINE) || (!(Drapeaux & DT_WORDBREAK) && !t.contains(QLatin1Char('\n')));
  // Laid out, a line's ascent and descent add up before they round up.
  int hauteur = static_cast<int>(std::ceil(QFontMetricsF(p.font(), p.device()).height()));
  if (!uneLigne || (!(Drapeaux & DT_NOCLIP) && ObservationTexte())) {
    const QFontMetrics fm(p.font(), p.device());
    const QRect m = Mesure(fm, r, t, Drapeaux);
    if (!(Drapeaux & DT_NOCLIP) && ObservationTexte()) VerifierTexte(fm, r, t, Drapeaux, m);
    hauteur = m.height();
  }
  const TTexteSousLaRegle regle;
  DessinerTexteQt(p, r, DrapeauxTexteQt(Drapeaux), t);
  return hauteur;
}

QString NomPoliceInstallee(const QString& Nom) {
  const QString n = Nom.trimmed().toLower();
  if (n == u"arial" || n == u"ms sans serif" || n == u"system" || n == u"helvetica" || n == u"tahoma" ||
      n == u"ms shell dlg" || n == u"ms shell dlg 2")
    return QStringLiteral("Liberation Sans");
  if (n == u"times new roman" || n == u"ms serif") return QStringLiteral("Liberation Serif");
  if (n == u"courier new" || n == u"courier") return QStringLiteral("Liberation Mono");
  return Nom;
}

namespace {

QFont ConstruirePolicePixels(const QString& Nom, int Hauteur, bool Gras) {
  QFont f(NomPoliceInstallee(Nom));
  f.setBold(Gras);
  if (Hauteur < 0) {
    f.setPixelSize(-Hauteur);
  } else if (Hauteur > 0) {
    // A cell height includes the internal leading: scale the em size down to it.
    const int cellule = CelluleMillePixels(Nom, Gras);
    f.setPixelSize(std::max(1, cellule > 0 ? MulDiv(Hauteur, 1000, cellule) : Hauteur));
  }
  return f;
}

}  // namespace

QImage SupportMesure(int Dpi) {
  QImage support(1, 1, QImage::Format_RGB32);
  support.setDotsPerMeterX(qRound(Dpi / 0.0254));
  support.setDotsPerMeterY(qRound(Dpi / 0.0254));
  return support;
}

int CelluleMillePixels(const QString& Nom, bool Gras) {
  // Font engines are per thread in Qt and the first one of a family costs a font match: a
  // height measured ahead on another thread is read here. The metrics depend only on the font.
  struct Mesure {
    QString Famille;
    bool Gras;
    int Cellule;
  };
  static std::mutex verrou;
  static std::vector<Mesure> mesures;
  const QString famille = NomPoliceInstallee(Nom);
  const auto chercher = [&]() -> const Mesure* {
    for (const Mesure& m : mesures)
      if (m.Gras == Gras && m.Famille == famille) return &m;
    return nullptr;
  };
  {
    const std::lock_guard garde(verrou);
    if (const Mesure* m = chercher()) return m->Cellule;
  }
  QFont essai(famille);
  essai.setBold(Gras);
  essai.setPixelSize(1000);
  const int cellule = QFontMetrics(essai).height();
  const std::lock_guard garde(verrou);
  if (chercher() == nullptr) mesures.push_back({famille, Gras, cellule});
  return cellule;
}

namespace {

struct ClePolicePixels {
  QString Nom;
  int Hauteur = 0;
  bool Gras = false;
  bool operator==(const ClePolicePixels& Autre) const {
    return Hauteur == Autre.Hauteur && Gras == Autre.Gras && Nom == Autre.Nom;
  }
};

size_t qHash(const ClePolicePixels& Cle, size_t Graine = 0) { return qHashMulti(Graine, Cle.Nom, Cle.Hauteur, Cle.Gras); }

}  // namespace

QFont PolicePixels(const QString& Nom, int Hauteur, bool Gras) {
  // Scaling to a cell height loads the family at 1000 pixels: each font asked is built once. The
  // start asks from its font thread too; a font is built outside the lock.
  static std::mutex verrou;
  static QHash<ClePolicePixels, QFont> Construites;
  ClePolicePixels cle{Nom, Hauteur, Gras};
  {
    const std::lock_guard garde(verrou);
    if (const auto it = Construites.constFind(cle); it != Construites.cend()) return *it;
  }
  QFont police = ConstruirePolicePixels(Nom, Hauteur, Gras);
  const std::lock_guard garde(verrou);
  if (Construites.size() > 4096) Construites.clear();
  return *Construites.insert(std::move(cle), police);
}

QFont PolicePoints(const QString& Nom, int Points, bool Gras, int Dpi) {
  return PolicePixels(Nom, -MulDiv(Points, Dpi, 72), Gras);
}

int DpiEcran() {
  const QScreen* s = QGuiApplication::primaryScreen();
  const int dpi = s ? static_cast<int>(std::lround(s->logicalDotsPerInchY())) : 96;
  return dpi > 0 ? dpi : 96;
}

void RectangleFocusGDI(QPainter& p, const QRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  p.save();
  const bool inversion = p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
  if (inversion) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const QColor c = inversion ? QColor(Qt::white) : QColor(Qt::black);
  // Every other pixel along the frame, as the dotted GDI pen does.
  int n = 0;
  auto point = [&](int x, int y) {
    if ((n++ & 1) == 0) p.fillRect(QRect(x, y, 1, 1), c);
  };
  const int g = r.x(), h = r.y(), d = Droite(r) - 1, b = Bas(r) - 1;
  for (int x = g; x < d; ++x) point(x, h);
  for (int y = h; y < b; ++y) point(d, y);
  for (int x = d; x > g; --x) point(x, b);
  for (int y = b; y > h; --y) point(g, y);
  p.restore();
}
