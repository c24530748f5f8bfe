// The preview page on screen: the bitmap the drawing destination draws on, shown as it is, in
// the scroll box that sizes it.
#pragma once

#include "VclCanva.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class TImageApercu : public QWidget, public TPageApercu {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  void FixerBoiteDefilement(QScrollArea* Boite);

  QSize Taille() const override { return size(); }
  void Redimensionner(const QSize& Taille) override { setGeometry(0, 0, Taille.width(), Taille.height()); }
  bool Boite(QSize& Interieur, int& Barre) const override;
  void Rafraichir() override { update(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QPointer<QScrollArea> FBoite;
};
