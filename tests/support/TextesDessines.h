// Paint devices that keep no picture, for tests that read the texts a widget writes: where each
// is written, so that a test reads what a cell shows as the user sees it (a cut text with its "…").
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <vector>

// A paint device that keeps no picture: every drawing is dropped, except the texts, which a
// subclass notes in drawTextItem.
class PeintureSansImage : public QPaintDevice, public QPaintEngine {
 public:
  PeintureSansImage() : QPaintEngine(QPaintEngine::AllFeatures) {}
  QPaintEngine* paintEngine() const override { return const_cast<PeintureSansImage*>(this); }
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawRects(const QRectF*, int) override {}
  void drawRects(const QRect*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawEllipse(const QRect&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}

 protected:
  int metric(PaintDeviceMetric M) const override {
    switch (M) {
      case PdmWidth:
      case PdmHeight: return 4096;
      case PdmWidthMM:
      case PdmHeightMM: return 1084;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmNumColors: return std::numeric_limits<int>::max();
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return QPaintDevice::metric(M);
    }
  }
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
