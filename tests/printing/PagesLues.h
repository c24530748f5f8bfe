// A printed PDF read back page by page: its upright words with their boxes (pdftotext -bbox), the
// straight lines it strokes (pdftocairo -svg), in points from each page's top-left corner, and
// the check that every word is legible, on its page and clear of every line; the size of its
// slanted texts, read from its pages' drawing (pdftotext reads them as pieces of no size).
#pragma once

#include "OutilsPdf.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

struct MotLu {
  QString Texte;
  QRectF Boite;
  // The font size the word is set in, as its box's height gives it (points).
  double Taille() const { return Boite.height(); }
};

struct TraitLu {
  double X1, Y1, X2, Y2;
  double Epaisseur;
};

struct PageLue {
  double Largeur = 0, Hauteur = 0;
  std::vector<MotLu> Mots;
  std::vector<TraitLu> Traits;
};

// Droits: the upright words alone. pdftotext -nodiag also leaves out some upright texts drawn
// after slanted ones (the first row under slanted titles), so a reader of whole rows asks for
// every word.
inline std::vector<PageLue> LirePages(const QString& Fichier, bool Droits = true) {
  std::vector<PageLue> pages;
  QStringList arguments{QStringLiteral("-bbox"), Fichier, QStringLiteral("-")};
  if (Droits) arguments.insert(1, QStringLiteral("-nodiag"));
  const QString html = SortieOutil(QStringLiteral("pdftotext"), arguments);
  const QRegularExpression page(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
  const QRegularExpression mot(
      QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  // The pages and their words read as views of the output: it is large, and copies of it cost.
  for (const QStringView morceau : QStringView(html).split(u"</page>")) {
    const auto p = page.match(morceau);
    if (!p.hasMatch()) continue;
    PageLue lue;
    lue.Largeur = p.capturedView(1).toDouble();
    lue.Hauteur = p.capturedView(2).toDouble();
    for (auto it = mot.globalMatch(morceau); it.hasNext();) {
      const auto m = it.next();
      QString t = m.captured(5);
      t.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
      t.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
      t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
      lue.Mots.push_back({t, QRectF(QPointF(m.capturedView(1).toDouble(), m.capturedView(2).toDouble()),
                                    QPointF(m.capturedView(3).toDouble(), m.capturedView(4).toDouble()))});
    }
    pages.push_back(std::move(lue));
  }
  // The stroked paths of each page: their straight segments through their transform.
  const QString svg = SortieOutil(QStringLiteral("pdftocairo"), {QStringLiteral("-svg"), Fichier, QStringLiteral("-")});
  const QRegularExpression trace(QStringLiteral(
      R"re(<path style="fill:none;stroke-width:([\d.]+);[^"]*" d="([^"]*)"(?: transform="matrix\(([^)]*)\)")?)re"));
  const QRegularExpression point(QStringLiteral(R"re(([ML]) ([-\d.e]+) ([-\d.e]+))re"));
  std::size_t n = 0;
  for (const QStringView morceau : QStringView(svg).split(u"<page")) {
    if (!morceau.contains(u"surface")) continue;
    if (n >= pages.size()) break;
    PageLue& lue = pages[n++];
    for (auto it = trace.globalMatch(morceau); it.hasNext();) {
      const auto t = it.next();
      double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
      if (!t.capturedView(3).isEmpty()) {
        const QList<QStringView> v = t.capturedView(3).split(u',');
        if (v.size() == 6) {
          a = v[0].toDouble(), b = v[1].toDouble(), c = v[2].toDouble();
          d = v[3].toDouble(), e = v[4].toDouble(), f = v[5].toDouble();
        }
      }
      const double epaisseur = t.capturedView(1).toDouble() * std::sqrt(std::abs(a * d - b * c));
      bool premier = true;
      double px = 0, py = 0;
      for (auto pt = point.globalMatch(t.capturedView(2)); pt.hasNext();) {
        const auto q = pt.next();
        const double x = q.capturedView(2).toDouble(), y = q.capturedView(3).toDouble();
        const double X = a * x + c * y + e, Y = b * x + d * y + f;
        if (q.capturedView(1) == u"L" && !premier) lue.Traits.push_back({px, py, X, Y, epaisseur});
        px = X, py = Y;
        premier = false;
      }
    }
  }
  return pages;
}

// What is wrong with a word on its page: under Plancher points, past the rectangle Zone (the
// printable area), or crossed by a horizontal or vertical line. Empty when nothing is.
inline QString DefautDuMot(const MotLu& Mot, const PageLue& Page, const QRectF& Zone, double Plancher) {
  const QRectF& b = Mot.Boite;
  if (Mot.Taille() < Plancher * 0.95) return QStringLiteral("%1 pt").arg(Mot.Taille(), 0, 'f', 1);
  if (b.left() < Zone.left() - 0.5 || b.right() > Zone.right() + 0.5 || b.top() < Zone.top() - 0.5 ||
      b.bottom() > Zone.bottom() + 0.5)
    return QStringLiteral("past the printable area (%1, %2 - %3, %4)").arg(b.left()).arg(b.top()).arg(b.right()).arg(b.bottom());
  // The glyphs' body: the box less a little of its accents' and descenders' room.
  const QRectF corps = b.adjusted(0.3, b.height() * 0.15, -0.3, -b.height() * 0.15);
  for (const TraitLu& t : Page.Traits) {
    const double demi = t.Epaisseur / 2;
    if (std::abs(t.Y1 - t.Y2) < 0.01) {
      const double x1 = std::min(t.X1, t.X2), x2 = std::max(t.X1, t.X2);
      if (t.Y1 + demi > corps.top() && t.Y1 - demi < corps.bottom() && x2 > corps.left() && x1 < corps.right())
        return QStringLiteral("on a line at y = %1").arg(t.Y1);
    } else if (std::abs(t.X1 - t.X2) < 0.01) {
      const double y1 = std::min(t.Y1, t.Y2), y2 = std::max(t.Y1, t.Y2);
      if (t.X1 + demi > corps.left() && t.X1 - demi < corps.right() && y2 > corps.top() && y1 < corps.bottom())
        return QStringLiteral("on a line at x = %1").arg(t.X1);
    }
  }
  return {};
}

// The heights (points, as a word's box gives them for an upright word of the same font size in
// Arial) of the texts the file draws slanted, neither upright nor turned a quarter: the size set
// for each text (Tf) through the transforms in force (cm, Tm) in its drawing streams.
inline std::vector<double> TaillesInclinees(const QString& Fichier) {
  std::vector<double> tailles;
  QFile f(Fichier);
  if (!f.open(QIODevice::ReadOnly)) return tailles;
  const QByteArray pdf = f.readAll();
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(1000);
  const QFontMetricsF fm(arial);
  const double boite = (fm.ascent() + fm.descent()) / 1000.0;
  struct Matrice {
    double a = 1, b = 0, c = 0, d = 1;
    Matrice fois(const Matrice& m) const {
      return {a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d};
    }
  };
  for (qsizetype i = pdf.indexOf("stream"); i >= 0; i = pdf.indexOf("stream", i + 6)) {
    if (i >= 3 && pdf.mid(i - 3, 3) == "end") continue;
    qsizetype debut = i + 6;
    if (debut < pdf.size() && pdf[debut] == '\r') ++debut;
    if (debut < pdf.size() && pdf[debut] == '\n') ++debut;
    const qsizetype fin = pdf.indexOf("endstream", debut);
    if (fin < 0) break;
    // The drawing streams: compressed, neither an image nor a font.
    const QByteArray dictionnaire = pdf.mid(std::max<qsizetype>(0, pdf.lastIndexOf(" obj", i)), i - pdf.lastIndexOf(" obj", i));
    if (!dictionnaire.contains("/FlateDecode") || dictionnaire.contains("/Image") || dictionnaire.contains("/Length1")) continue;
    // A zlib stream: qUncompress wants its size ahead, as a guess it doubles until the stream
    // fits (a drawing stream inflates some five times; a larger guess is memory touched for nothing).
    QByteArray z(4, 0);
    const quint32 guess = static_cast<quint32>(std::min<qsizetype>((fin - debut) * 6, 1 << 26));
    z[0] = char(guess >> 24), z[1] = char(guess >> 16), z[2] = char(guess >> 8), z[3] = char(guess);
    const QByteArray texte = qUncompress(z + pdf.mid(debut, fin - debut));
    if (!texte.contains(" Tf")) continue;
    std::vector<Matrice> pile;
    Matrice ctm, tm;
    double taille = 0;
    std::vector<double> nombres;
    // The operators and operands read in place: a drawing stream holds a great many of them.
    const QByteArray simple = texte.simplified();
    for (qsizetype debutJeton = 0; debutJeton < simple.size();) {
      qsizetype finJeton = simple.indexOf(' ', debutJeton);
      if (finJeton < 0) finJeton = simple.size();
      const std::string_view jeton(simple.constData() + debutJeton, static_cast<std::size_t>(finJeton - debutJeton));
      debutJeton = finJeton + 1;
      // An operand that is a number starts as one; names, strings and operators are not tried.
      bool nombre = false;
      const char premier = jeton.empty() ? ' ' : jeton[0];
      if (std::isdigit(static_cast<unsigned char>(premier)) || premier == '-' || premier == '+' || premier == '.') {
        const double v = QByteArrayView(jeton.data(), static_cast<qsizetype>(jeton.size())).toDouble(&nombre);
        if (nombre) {
          nombres.push_back(v);
          continue;
        }
      }
      using namespace std::string_view_literals;
      if (jeton == "q"sv) {
        pile.push_back(ctm);
      } else if (jeton == "Q"sv) {
        if (!pile.empty()) ctm = pile.back(), pile.pop_back();
      } else if (jeton == "cm"sv && nombres.size() >= 6) {
        const std::size_t n = nombres.size();
        ctm = Matrice{nombres[n - 6], nombres[n - 5], nombres[n - 4], nombres[n - 3]}.fois(ctm);
      } else if (jeton == "Tm"sv && nombres.size() >= 6) {
        const std::size_t n = nombres.size();
        tm = {nombres[n - 6], nombres[n - 5], nombres[n - 4], nombres[n - 3]};
      } else if (jeton == "BT"sv) {
        tm = {};
      } else if (jeton == "Tf"sv && !nombres.empty()) {
        taille = nombres.back();
      } else if (jeton.ends_with("Tj"sv) || jeton.ends_with("TJ"sv)) {
        const Matrice m = tm.fois(ctm);
        const bool droit = (std::abs(m.b) < 1e-6 && std::abs(m.c) < 1e-6) || (std::abs(m.a) < 1e-6 && std::abs(m.d) < 1e-6);
        if (!droit) tailles.push_back(taille * std::sqrt(std::abs(m.a * m.d - m.b * m.c)) * boite);
      }
      if (!jeton.empty() && !nombre) nombres.clear();
    }
  }
  return tailles;
}
