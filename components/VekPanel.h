// The bevelled panel every screen is built on (outer bevel, border, inner bevel, one-line
// caption, resize events around the realignment of its children), and the graphic panel
// whose owner paints over it.
#pragma once

#include "VCLAlign.h"
#include "VCLEvenements.h"
#include "VCLGraphique.h"

#include <QString>
#include <QWidget>

#include <functional>

enum TBevelCut : unsigned char { bvNone = 0, bvLowered = 1, bvRaised = 2, bvSpace = 3 };
enum TBorderStyle : unsigned char { bsNone = 0, bsSingle = 1 };

class TVekCustomPanel;
using TNotifyPanel = std::function<void(TVekCustomPanel* Sender)>;

// Total thickness of the frame for these settings.
int CalculerLargeurCadre(TBevelCut Inner, TBevelCut Outer, int BevelWidth, int BorderWidth, TBorderStyle Style);

class TVekCustomPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TVekCustomPanel(QWidget* Parent = nullptr);

  TCouleur BevelInnerLightColor() const { return FBevelInnerLightColor; }
  TCouleur BevelInnerShadowColor() const { return FBevelInnerShadowColor; }
  TCouleur BevelOuterLightColor() const { return FBevelOuterLightColor; }
  TCouleur BevelOuterShadowColor() const { return FBevelOuterShadowColor; }
  void SetBevelInnerLightColor(TCouleur c) { FixerCouleur(FBevelInnerLightColor, c); }
  void SetBevelInnerShadowColor(TCouleur c) { FixerCouleur(FBevelInnerShadowColor, c); }
  void SetBevelOuterLightColor(TCouleur c) { FixerCouleur(FBevelOuterLightColor, c); }
  void SetBevelOuterShadowColor(TCouleur c) { FixerCouleur(FBevelOuterShadowColor, c); }

  TBevelCut BevelInner() const { return FBevelInner; }
  TBevelCut BevelOuter() const { return FBevelOuter; }
  int BevelWidth() const { return FBevelWidth; }
  int BorderWidth() const { return FBorderWidth; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBevelInner(TBevelCut v);
  void SetBevelOuter(TBevelCut v);
  void SetBevelWidth(int v);
  void SetBorderWidth(int v);
  void SetBorderStyle(TBorderStyle v);

  bool Locked() const { return FLocked; }
  void SetLocked(bool v) { FLocked = v; }
  int LargeurCadre() const { return FLargeurCadre; }

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& v);
  TCouleur Color() const { return FColor; }
  void SetColor(TCouleur v);

  // While set (a form being built), size changes fire neither OnPreResize nor OnPostResize.
  void SetChargement(bool v) { FChargement = v; }
  // The panel's Enabled: repaints, then gives the same state to each direct child in turn
  // (a child disabled on its own is enabled again). Disabling the window only greys it.
  void SetEnabled(bool v);
  bool EnabledPropre() const { return FEnabledPropre; }

  // The rectangle in which aligned children are placed.
  QRect ZoneAlignement() const;
  void Realigner();

  TNotifyPanel OnPreResize;
  TNotifyPanel OnPostResize;

 protected:
  virtual void PreResize();
  virtual void PostResize();
  // Draws bevels, border, background and caption; the rectangle left inside the frame.
  QRect PeindrePanneau(QPainter& p);
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  // A child shown or hidden (Qt then asks its parent to lay out), or the panel shown: the
  // aligned children placed again.
  bool event(QEvent* e) override;

 private:
  void FixerCouleur(TCouleur& Champ, TCouleur c);
  void Recalculer();

  TCouleur FBevelInnerLightColor = clBtnHighlight, FBevelInnerShadowColor = clBtnShadow;
  TCouleur FBevelOuterLightColor = clBtnHighlight, FBevelOuterShadowColor = clBtnShadow;
  TBevelCut FBevelInner = bvNone, FBevelOuter = bvRaised;
  int FBevelWidth = 1, FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  bool FLocked = false;
  int FLargeurCadre = 1;
  TAlignment FAlignment = taCenter;
  QString FCaption;
  // The whole caption shown on hover while it is drawn cut.
  QString FBulleCaption;
  TCouleur FColor = clBtnFace;
  bool FChargement = false;
  bool FEnabledPropre = true;
};

class TVekPanel : public TVekCustomPanel {
  Q_OBJECT

 public:
  using TVekCustomPanel::TVekCustomPanel;
  // Repaints the children.
  void RafraichirControles();
};

class TGraphicPanel;
using TPaintGraphicPanel = std::function<void(TGraphicPanel* Sender, QPainter& Canvas)>;

class TGraphicPanel : public TVekCustomPanel {
  Q_OBJECT

 public:
  using TVekCustomPanel::TVekCustomPanel;
  // Drawn over the finished panel on each paint.
  TPaintGraphicPanel OnPaint;

 protected:
  void paintEvent(QPaintEvent*) override;
};
