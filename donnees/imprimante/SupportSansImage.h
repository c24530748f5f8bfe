// A paint device that keeps nothing drawn on it and measures as the device it stands for: what
// a drawing would write is worked out (fitted texts, cut names) without any picture.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>

class TSupportSansImage : public QPaintDevice, public QPaintEngine {
 public:
  // Measures at the resolution of Modele.
  explicit TSupportSansImage(const QPaintDevice* Modele);
  TSupportSansImage(int DpiX, int DpiY);
  QPaintEngine* paintEngine() const override;
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawTextItem(const QPointF&, const QTextItem&) override {}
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
  int metric(PaintDeviceMetric M) const override;

 private:
  int FDpiX, FDpiY;
};
