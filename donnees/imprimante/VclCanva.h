// The drawing destination: print code draws in printer pixels, and the destination draws either
// on the printer's canvas or into a preview image, shrunk to the screen at the chosen zoom.
#pragma once

#include "VclPrint.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

class TVekCanvasDestination;
struct MemoireTextesImprimes;

// A preview page: the bitmap the destination draws on, and what shows it. Without a box the
// page keeps its size; in a box it is sized to the printer's page at the screen's scale.
class TPageApercu {
 public:
  TPageApercu() = default;
  TPageApercu(const TPageApercu&) = delete;
  TPageApercu& operator=(const TPageApercu&) = delete;
  virtual ~TPageApercu();
  QImage Image;

  // The size the page is shown at.
  virtual QSize Taille() const { return Image.size(); }
  virtual void Redimensionner(const QSize& Taille) {}
  // The inside of the box that shows the page and its scroll bars' width; false: no box.
  virtual bool Boite(QSize& Interieur, int& Barre) const { return false; }
  // The bitmap changed: show it again.
  virtual void Rafraichir() {}

 protected:
  // The box changed: the destination drawing on the page sizes it again.
  void BoiteChangee();

 private:
  friend class TVekCanvasDestination;
  TVekCanvasDestination* FDestination = nullptr;
};

class TVekCanvasDestination {
 public:
  explicit TVekCanvasDestination(TVekPrinter& AImprimante = Imprimante);
  ~TVekCanvasDestination();
  TVekCanvasDestination(const TVekCanvasDestination&) = delete;
  TVekCanvasDestination& operator=(const TVekCanvasDestination&) = delete;

  bool SurImprimante() const { return FSurImprimante; }
  // Whether the drawing goes to the printer's painter rather than to a preview image.
  bool SurPapier() const { return !FCibleImage || !FImage; }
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
  void FixerImage(TPageApercu* Image);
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
  // TextOut on the printer's painter, with what the job has measured and shaped already.
  void TexteSurPapier(int X, int Y, const QString& Texte);

  TVekPrinter& FImprimante;
  bool FCibleImage = false;
  friend class TPageApercu;
  TPageApercu* FImage = nullptr;
  int32_t FEchelle = 100;
  uint32_t FZoom = 90;
  bool FAvecZoom = false;
  bool FPleinePage = false;
  bool FSurImprimante = false;
  QPoint FPosition;
  QBrush FPinceauImage{QColor(Qt::white)};
  std::unique_ptr<MemoireTextesImprimes> FTextes;
};
