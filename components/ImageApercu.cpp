/*
 * Paints the preview bitmap unscaled from the top left corner and reports the scroll box's inner
 * size and bar thickness, or false without a box.
 */
#include "ImageApercu.h"

#include <QPainter>
#include <QStyle>

void TImageApercu::FixerBoiteDefilement(QScrollArea* Boite) {
  FBoite = Boite;
  BoiteChangee();
}

bool TImageApercu::Boite(QSize& Interieur, int& Barre) const {
  if (!FBoite) return false;
  Interieur = FBoite->contentsRect().size();
  Barre = FBoite->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FBoite);
  return true;
}

void TImageApercu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!Image.isNull()) p.drawImage(0, 0, Image);
}
