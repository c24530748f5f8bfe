// The drawing destination: print code draws in printer pixels, and the destination draws either
// on the printer's canvas or into a preview image, shrunk to the screen at the chosen zoom.
#pragma once

#include "VclPrint.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <cstdint>

// The preview image: a bitmap the destination draws on, shown as it is.
class TImageApercu : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  QImage Image;

 protected:
  void paintEvent(QPaintEvent*) override;
};

class TVekCanvasDestination {
 public:
  explicit TVekCanvasDestination(TVekPrinter& AImprimante = Imprimante) : FImprimante(AImprimante) {}

  bool SurImprimante() const { return FSurImprimante; }
  // The printer whose canvas holds the font, pen and brush drawn with.
  TVekPrinter& ImprimanteCible() const { return FImprimante; }
  bool AvecZoom() const { return FAvecZoom; }
  bool PleinePage() const { return FPleinePage; }
  uint32_t Zoom() const { return FZoom; }
  int32_t Echelle() const { return FEchelle; }
  // Changing a setting while a job is open on the printer is refused ("Impression en cours").
  void SetSurImprimante(bool v);
  void SetAvecZoom(bool v);
  void SetPleinePage(bool v);
  void SetZoom(uint32_t v);
  void FixerImage(TImageApercu* Image);
  void FixerBoiteDefilement(QScrollArea* Boite);
  void RecalculerEchelle();

  // The screen resolution the preview is scaled for; 0 = the primary screen's.
  int DpiEcranImpose = 0;

  // Drawing, in printer pixels, with the printer canvas's font, pen and brush.
  void TextOut(int X, int Y, const QString& Texte);
  void DessinerTexte(QRect& Rectangle, int X, int Y, int Angle, uint16_t Drapeaux, const QString& Texte);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void FillRect(const QRect& r);
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  int TextWidth(const QString& Texte);
  int TextHeight(const QString& Texte);
  void StretchDraw(const QRect& r, const QImage& Image);

 private:
  // Runs Travail on the target painter, mapped and dressed as the printer canvas.
  template <typename F>
  void Dessiner(F&& Travail);
  void AppliquerEchelle(QPainter& p) const;
  void RefuserPendantImpression() const;
  QFontMetrics Mesures();

  TVekPrinter& FImprimante;
  bool FCibleImage = false;
  QPointer<TImageApercu> FImage;
  QPointer<QScrollArea> FBoite;
  int32_t FEchelle = 100;
  uint32_t FZoom = 90;
  bool FAvecZoom = false;
  bool FPleinePage = false;
  bool FSurImprimante = false;
  QPoint FPosition;
  QBrush FPinceauImage{QColor(Qt::white)};
};
