// Drawing rules of the controls: TColor values, system colours, GDI-style rectangles
// and lines, DrawText flags and font names, so that every control draws alike.
#pragma once

#include "Couleurs.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>

// Text alignment of panels, labels and report bands.
enum TAlignment : unsigned char { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// Colour constants ($00BBGGRR); system colours carry the high byte $FF and a colour index.
constexpr TCouleur clBlack = 0x000000;
constexpr TCouleur clMaroon = 0x000080;
constexpr TCouleur clGreen = 0x008000;
constexpr TCouleur clOlive = 0x008080;
constexpr TCouleur clNavy = 0x800000;
constexpr TCouleur clPurple = 0x800080;
constexpr TCouleur clTeal = 0x808000;
constexpr TCouleur clGray = 0x808080;
constexpr TCouleur clSilver = 0xC0C0C0;
constexpr TCouleur clRed = 0x0000FF;
constexpr TCouleur clLime = 0x00FF00;
constexpr TCouleur clYellow = 0x00FFFF;
constexpr TCouleur clBlue = 0xFF0000;
constexpr TCouleur clFuchsia = 0xFF00FF;
constexpr TCouleur clAqua = 0xFFFF00;
constexpr TCouleur clWhite = 0xFFFFFF;
constexpr TCouleur clSystemColor = 0xFF000000;
constexpr TCouleur clWindow = clSystemColor | 5;
constexpr TCouleur clWindowFrame = clSystemColor | 6;
constexpr TCouleur clWindowText = clSystemColor | 8;
constexpr TCouleur clHighlight = clSystemColor | 13;
constexpr TCouleur clHighlightText = clSystemColor | 14;
constexpr TCouleur clBtnFace = clSystemColor | 15;
constexpr TCouleur clBtnShadow = clSystemColor | 16;
constexpr TCouleur clGrayText = clSystemColor | 17;
constexpr TCouleur clBtnText = clSystemColor | 18;
constexpr TCouleur clBtnHighlight = clSystemColor | 20;
constexpr TCouleur cl3DDkShadow = clSystemColor | 21;
constexpr TCouleur cl3DLight = clSystemColor | 22;
constexpr TCouleur clInfoText = clSystemColor | 23;
constexpr TCouleur clInfoBk = clSystemColor | 24;

// A TColor (blue in the high byte, or a system colour) as a QColor.
QColor CouleurQt(TCouleur Couleur);
// A QColor as a TColor (red in the low byte).
TCouleur CouleurDeQt(const QColor& Couleur);
// The palette colour that stands for a system colour index (button face, highlight, window...).
QColor CouleurSysteme(uint8_t Index);

// Windows MulDiv: a * b / c rounded half away from zero; -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// A rectangle given by its edges; right and bottom are outside it, as in GDI.
inline QRect RectGDI(int Gauche, int Haut, int Droite, int Bas) { return QRect(Gauche, Haut, Droite - Gauche, Bas - Haut); }
// The exclusive right and bottom edges of a rectangle (QRect::right() is the last pixel inside).
inline int Droite(const QRect& r) { return r.x() + r.width(); }
inline int Bas(const QRect& r) { return r.y() + r.height(); }

// GDI Rectangle: outline in the pen colour, inside filled with the brush; right and bottom edges left out.
void RectangleGDI(QPainter& p, const QRect& r);
// GDI FrameRect-like: a one-pixel frame in the given colour just inside r.
void CadreGDI(QPainter& p, const QRect& r, const QColor& Couleur);
// GDI Ellipse inscribed in r; right and bottom edges left out.
void EllipseGDI(QPainter& p, const QRect& r);
// GDI MoveTo/LineTo: a one-pixel line in the pen colour that leaves out its end point.
void LigneGDI(QPainter& p, QPoint De, QPoint A);
// VCL Frame3D: Largeur lines inward, top and left in Haut, bottom and right in BasDroite; r shrinks.
void Cadre3D(QPainter& p, QRect& r, const QColor& Haut, const QColor& BasDroite, int Largeur);

// DrawText flags.
constexpr uint32_t DT_TOP = 0x0;
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_VCENTER = 0x4;
constexpr uint32_t DT_BOTTOM = 0x8;
constexpr uint32_t DT_WORDBREAK = 0x10;
constexpr uint32_t DT_SINGLELINE = 0x20;
constexpr uint32_t DT_EXPANDTABS = 0x40;
constexpr uint32_t DT_NOCLIP = 0x100;
constexpr uint32_t DT_CALCRECT = 0x400;
constexpr uint32_t DT_NOPREFIX = 0x800;
constexpr uint32_t DT_RTLREADING = 0x20000;

// The Qt text flags for DrawText flags (vertical placement only on a single line, as GDI does).
int DrapeauxTexteQt(uint32_t Drapeaux);
// The text as drawn on one line (line breaks dropped) when the flags ask for a single line.
QString TexteSelonDrapeaux(const QString& Texte, uint32_t Drapeaux);
// QPainter::drawText(r, Drapeaux, Texte); on a screen, a text drawn again is not laid out again.
void DessinerTexteQt(QPainter& p, const QRect& r, int Drapeaux, const QString& Texte);
// GDI DrawText in the pen colour with the painter's font: with DT_CALCRECT only measures, setting r's
// right and bottom; returns the text height (0 for an empty text).
int DessinerTexte(QPainter& p, QRect& r, const QString& Texte, uint32_t Drapeaux);
// The painter's font set to Police, unless it is that font already (setting it again costs a
// font resolved against the device).
inline void FixerPolice(QPainter& p, const QFont& Police) {
  if (!(p.font() == Police)) p.setFont(Police);
}
// The same measurement without a painter, for a font on the screen.
QRect MesurerTexte(const QFont& Police, QRect r, const QString& Texte, uint32_t Drapeaux);

// The installed font that replaces a Windows font name ("Arial", "MS Sans Serif", "System"...).
QString NomPoliceInstallee(const QString& Nom);
// A font of the given Windows name, height in pixels (negative: character height; positive: cell height).
QFont PolicePixels(const QString& Nom, int Hauteur, bool Gras = false);
// The cell height at 1000 pixels of the installed font behind Nom, which a positive height is
// scaled by: measured once per family and weight, on whichever thread asks first, then read.
int CelluleMillePixels(const QString& Nom, bool Gras);
// A font of the given name and point size on a screen of Dpi dots per inch (GDI rounding).
QFont PolicePoints(const QString& Nom, int Points, bool Gras = false, int Dpi = 96);
// The logical resolution of the primary screen (96 when there is none).
int DpiEcran();
// A 1 x 1 picture at Dpi dots per inch: text measured on it, from any thread, has the widths a
// widget at that resolution gives it.
QImage SupportMesure(int Dpi);

// GDI DrawFocusRect: a dotted frame just inside r, drawn by inverting the pixels.
void RectangleFocusGDI(QPainter& p, const QRect& r);
