// The owner-drawn speed button: up, disabled, down and exclusive states, groups, flat look,
// a bitmap of up to four glyphs, dialog-button keys (Default, Cancel, ModalResult), its own
// frame and background per state, and glyph and caption each placed on its own side.
#pragma once

#include "VCLEvenements.h"
#include "VCLGraphique.h"
#include "VekPanel.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

enum TVekButtonAlign : unsigned char { baLeft = 0, baRight = 1, baTop = 2, baBottom = 3, baCenter = 4 };
enum TVekButtonLayout : unsigned char { blGlyphLeft = 0, blGlyphRight = 1, blGlyphTop = 2, blGlyphBottom = 3, blGlyphCenter = 4 };
enum TVekButtonState : unsigned char { bsUp = 0, bsDisabled = 1, bsDown = 2, bsExclusive = 3 };

// What the placement of glyph and caption depends on.
struct ParametresDisposition {
  int Largeur = 0, Hauteur = 0;              // the content rectangle R
  QPoint Origine;                            // R's top-left corner
  int Decalage = 0;                          // press offset
  int LargeurGlyphe = 0, HauteurGlyphe = 0;  // one glyph image (0 without a bitmap)
  TVekButtonLayout Layout = blGlyphLeft;
  TVekButtonAlign GlyphAlign = baCenter, CaptionAlign = baCenter;
  int GlyphHorizMargin = -1, GlyphVertMargin = -1, CaptionHorizMargin = -1, CaptionVertMargin = -1;
  int Spacing = 4;
  bool DroiteAGauche = false;
  bool LegendeVide = true;
};

struct Disposition {
  QPoint PositionGlyphe;
  QRect RectangleLegende;
};

// Measures the caption wrapped (or not) into the given width: its width and height.
using MesureLegende = std::function<QSize(int Largeur)>;

// Where the glyph and the caption rectangle go.
Disposition CalculerDisposition(const ParametresDisposition& P, const MesureLegende& Mesurer);

// NumGlyphs derived from a bitmap's shape, or the current value when the shape says nothing.
int NumGlyphsPourBitmap(int Largeur, int Hauteur, int Actuel);

class TVekSpeedButton;
using TNotifyBouton = std::function<void(TVekSpeedButton* Sender)>;

class TVekSpeedButton : public QWidget {
  Q_OBJECT

 public:
  explicit TVekSpeedButton(QWidget* Parent = nullptr);

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v);
  TCouleur BevelInnerLightColor = clBtnHighlight, BevelInnerShadowColor = clBtnShadow;
  TCouleur BevelOuterLightColor = clBtnHighlight, BevelOuterShadowColor = clBtnShadow;
  int BevelInnerWidth() const { return FBevelInnerWidth; }
  int BevelOuterWidth() const { return FBevelOuterWidth; }
  void SetBevelInnerWidth(int v) { FBevelInnerWidth = v; update(); }
  void SetBevelOuterWidth(int v) { FBevelOuterWidth = v; update(); }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v) { FBorderStyle = v; update(); }
  bool Cancel = false;
  TCouleur ColorBtn(int Etat) const { return FColorBtn[static_cast<std::size_t>(Etat & 3)]; }
  void SetColorBtn(int Etat, TCouleur c) { FColorBtn[static_cast<std::size_t>(Etat & 3)] = c; update(); }
  bool Default() const { return FDefault; }
  void SetDefault(bool v) { FDefault = v; update(); }
  TCouleur GlyphTransparentColor() const { return FGlyphTransparentColor; }
  void SetGlyphTransparentColor(TCouleur c);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int v);
  bool Down() const { return FDown; }
  void SetDown(bool v);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& v) { FCaption = v; update(); }
  bool Flat() const { return FFlat; }
  void SetFlat(bool v) { FFlat = v; update(); }
  const QImage& Glyph() const { return FGlyph; }
  void SetGlyph(const QImage& Bitmap);
  TVekButtonLayout Layout() const { return FLayout; }
  void SetLayout(TVekButtonLayout v) { FLayout = v; update(); }
  TVekButtonAlign GlyphAlign() const { return FGlyphAlign; }
  void SetGlyphAlign(TVekButtonAlign v) { FGlyphAlign = v; update(); }
  TVekButtonAlign CaptionAlign() const { return FCaptionAlign; }
  void SetCaptionAlign(TVekButtonAlign v) { FCaptionAlign = v; update(); }
  TAlignment CaptionAlignment() const { return FCaptionAlignment; }
  void SetCaptionAlignment(TAlignment v) { FCaptionAlignment = v; update(); }
  int CaptionHorizMargin = -1, CaptionVertMargin = -1, GlyphHorizMargin = -1, GlyphVertMargin = -1;
  int ModalResult = 0;
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int v);
  int Spacing = 4;
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v) { FTransparent = v; update(); }
  bool WithFontDisabled = true;
  bool WordWrap = false;

  TNotifyBouton OnClick;
  TNotifyBouton OnDblClick;

  // The state drawn now.
  TVekButtonState Etat() const;
  // Sets the parent form's modal result, then fires OnClick.
  virtual void Click();
  // Enter on a Default button, Escape on a Cancel button, the caption's accelerator letter:
  // clicks and returns true when the key is for this button.
  bool TraiterToucheDialogue(int Touche, Qt::KeyboardModifiers Modificateurs, const QString& Texte);
  // The letter after "&" in the caption (lower case), or a null character.
  QChar Accelerateur() const;
  // Glyph position and caption rectangle for the current settings and state.
  Disposition DispositionCourante() const;
  // The glyph image of a state (masked by the transparent colour).
  QImage ImageGlyphe(TVekButtonState Etat) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void AvertirGroupe();
  void GroupeChange(TVekSpeedButton* Emetteur);
  bool SourisDessus() const;

  bool FAllowAllUp = false;
  int FBevelInnerWidth = 0, FBevelOuterWidth = 1;
  TBorderStyle FBorderStyle = bsSingle;
  std::array<TCouleur, 4> FColorBtn{clBtnFace, clBtnFace, clBtnFace, clBtnFace};
  bool FDefault = false;
  TCouleur FGlyphTransparentColor = clOlive;
  int FGroupIndex = 0;
  bool FDown = false;
  QString FCaption;
  bool FFlat = false;
  QImage FGlyph;
  TVekButtonLayout FLayout = blGlyphLeft;
  TVekButtonAlign FGlyphAlign = baCenter, FCaptionAlign = baCenter;
  TAlignment FCaptionAlignment = taLeftJustify;
  int FNumGlyphs = 1;
  bool FTransparent = true;
  // Pressed look while the mouse drags, pointer over the flat button.
  bool FEnfonce = false, FGlissement = false, FSourisDedans = false;
  // The glyph drawn for each state, with the colours it was drawn in: made again only when the
  // glyph or one of them changes.
  struct ImageEtat {
    bool Faite = false;
    QRgb Masque = 0, Clair = 0, Ombre = 0;
    QImage Image;
  };
  mutable std::array<ImageEtat, 4> FImagesEtats;
  QImage DessinerGlyphe(int Etat, QRgb Masque, QRgb Clair, QRgb Ombre) const;
};

// Offers a key to the speed buttons of a window; true when one of them took it.
bool DistribuerToucheDialogue(QWidget* Fenetre, int Touche, Qt::KeyboardModifiers Modificateurs, const QString& Texte);
