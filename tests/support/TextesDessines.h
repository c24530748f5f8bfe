// Paint devices that keep no picture, for tests that read the texts a widget writes: where each
// is written, so that a test reads what a cell shows as the user sees it (a cut text with its "…").
#pragma once

#include "SupportSansImage.h"

#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <vector>

// A paint device that keeps no picture, at 96 dpi: every drawing is dropped, except the texts,
// which a subclass notes in drawTextItem.
class PeintureSansImage : public TSupportSansImage {
 public:
  PeintureSansImage() : TSupportSansImage(96, 96) {}
};

// Each text a widget writes, and where.
class TextesDessines : public PeintureSansImage {
 public:
  struct Texte {
    QString Chaine;
    QPointF Point;  // the start of its base line, in the widget's coordinates
  };

  // The texts of the widget as it paints itself now.
  explicit TextesDessines(QWidget* Widget) { Widget->render(this); }

  // The texts written from inside the rectangle, left to right, joined.
  QString Dans(const QRect& Zone) const {
    std::vector<const Texte*> dedans;
    for (const Texte& t : Textes)
      if (Zone.contains(t.Point.toPoint())) dedans.push_back(&t);
    std::sort(dedans.begin(), dedans.end(), [](const Texte* a, const Texte* b) { return a->Point.x() < b->Point.x(); });
    QString s;
    for (const Texte* t : dedans) s += t->Chaine;
    return s;
  }

  std::vector<Texte> Textes;

  void drawTextItem(const QPointF& Point, const QTextItem& Item) override {
    const QPointF p = painter() != nullptr ? painter()->combinedTransform().map(Point) : Point;
    Textes.push_back({Item.text(), p});
  }
};
