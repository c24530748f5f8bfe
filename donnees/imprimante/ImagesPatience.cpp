/*
 * Paints two hourglass pictures from shapes sized as fractions of a box, so one routine serves
 * both. The large one can be prepared ahead: a background thread fills a function's static image,
 * and ImagePatienter joins that thread before reading it. Preparing is optional, since without a
 * thread the reader draws the picture itself.
 */
#include "ImagesPatience.h"

#include "VCLGraphique.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <mutex>
#include <thread>

namespace {

// An hourglass in the box, sand in the lower bulb.
void DessinerSablier(QPainter& p, const QRectF& r, const QColor& Cadre, const QColor& Sable) {
  p.setRenderHint(QPainter::Antialiasing);
  const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
  QPolygonF verre;
  verre << QPointF(x + w * 0.15, y + h * 0.1) << QPointF(x + w * 0.85, y + h * 0.1) << QPointF(x + w * 0.55, y + h * 0.5)
        << QPointF(x + w * 0.85, y + h * 0.9) << QPointF(x + w * 0.15, y + h * 0.9) << QPointF(x + w * 0.45, y + h * 0.5);
  p.setPen(QPen(Cadre, std::max<qreal>(1.0, w / 24)));
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawPolygon(verre);
  QPolygonF sable;
  sable << QPointF(x + w * 0.5, y + h * 0.62) << QPointF(x + w * 0.78, y + h * 0.88) << QPointF(x + w * 0.22, y + h * 0.88);
  p.setPen(Qt::NoPen);
  p.setBrush(Sable);
  p.drawPolygon(sable);
  p.setPen(QPen(Cadre, std::max<qreal>(1.0, w / 12)));
  p.drawLine(QPointF(x + w * 0.08, y + h * 0.08), QPointF(x + w * 0.92, y + h * 0.08));
  p.drawLine(QPointF(x + w * 0.08, y + h * 0.92), QPointF(x + w * 0.92, y + h * 0.92));
}

}  // namespace

QImage DessinerImagePatienter() {
  // A new QImage holds uninitialised pixels; the gradient below covers them all before the
  // hourglass is drawn.
  QImage i(170, 165, QImage::Format_RGB32);
  QPainter p(&i);
  QLinearGradient g(0, 0, 0, 165);
  g.setColorAt(0.0, QColor(255, 255, 255));
  g.setColorAt(1.0, QColor(170, 190, 230));
  p.fillRect(i.rect(), g);
  DessinerSablier(p, QRectF(45, 20, 80, 125), QColor(0, 0, 128), QColor(210, 160, 60));
  return i;
}

namespace {

// Drawn once, by whichever thread comes first (the others wait).
const QImage& ImageDessinee() {
  static const QImage image = DessinerImagePatienter();
  return image;
}

// The thread PreparerImagePatienter starts, ended by the next ImagePatienter or at exit.
struct Dessin {
  std::mutex Verrou;
  std::thread Fil;
  bool Demande = false;
  ~Dessin() { Attendre(); }
  void Attendre() {
    const std::lock_guard garde(Verrou);
    // Joined under the lock, so two callers cannot join the same thread; the thread itself never
    // takes Verrou, which would deadlock here. After the join Fil is no longer joinable and later
    // calls pass straight through.
    if (Fil.joinable()) Fil.join();
  }
};

Dessin& DessinEnCours() {
  static Dessin dessin;
  return dessin;
}

}  // namespace

QImage ImagePatienter() {
  DessinEnCours().Attendre();
  // Every caller gets a shared copy.
  return ImageDessinee();
}

void PreparerImagePatienter() {
  Dessin& d = DessinEnCours();
  const std::lock_guard garde(d.Verrou);
  // Demande stays true after the join, so at most one thread is ever started.
  if (d.Demande) return;
  d.Demande = true;
  d.Fil = std::thread([] { ImageDessinee(); });
}

const QImage& ImagePatience2() {
  static const QImage image = [] {
    QImage i(32, 29, QImage::Format_RGB32);
    i.fill(CouleurQt(clBlue));
    QPainter p(&i);
    // At 20 wide the outline's 20 / 24 = 0.83 is raised to 1 pixel, while the bars get 20 / 12 =
    // 1.67.
    DessinerSablier(p, QRectF(6, 1, 20, 27), QColor(255, 255, 255), QColor(255, 210, 0));
    return i;
  }();
  return image;
}
