// A text that does not fit its box, on screen and on paper: the font lowered down to a legible
// floor, then the text cut with an ellipsis, so that a cut never reads as another text. The
// drawing helpers report a text they had to clip to the observer installed (tests).
#pragma once

#include "VCLGraphique.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>

// Told of each text drawn clipped: a single line wider than its box, a word wider than a
// wrapped box, wrapped lines taller than it, a printed line past the page's edge.
class TObservateurTexte {
 public:
  virtual ~TObservateurTexte() = default;
  virtual void TexteRogne(const QString& Texte, const QRect& Rectangle, int LargeurTexte) = 0;
};

// Installs the observer (nullptr: none); returns the one it replaces.
TObservateurTexte* FixerObservateurTexte(TObservateurTexte* Observateur);
// True while an observer is installed: a caller measures only then.
bool ObservationTexte();
void SignalerTexteRogne(const QString& Texte, const QRect& Rectangle, int LargeurTexte);

// Held by the drawing layer around each text it draws fitted or checked, so that a test painting
// a window tells the texts drawn through this layer from those drawn past it.
class TTexteSousLaRegle {
 public:
  TTexteSousLaRegle();
  ~TTexteSousLaRegle();
  TTexteSousLaRegle(const TTexteSousLaRegle&) = delete;
  TTexteSousLaRegle& operator=(const TTexteSousLaRegle&) = delete;
};
// True while the drawing layer draws a text.
bool TexteSousLaRegle();

// The smallest font height, in pixels of the device, a label is lowered to: 8 pixels at 96 dpi.
int HauteurPlancherPolice(const QPaintDevice* Support);
// The font's height in pixels on the device.
int HauteurPixelsPolice(const QFont& Police, const QPaintDevice* Support);

// The text to draw on one line in Largeur pixels: Police lowered, not below the floor, until the
// text fits, else the text cut with "…" in the font at the floor. Police is changed in place.
QString AjusterTexteLigne(QFont& Police, const QPaintDevice* Support, const QString& Texte, int Largeur);
// The same for a text wrapped at its blanks into a box: the font lowered until its widest word
// fits the width and its lines the height; at the floor a word still too wide is cut with "…".
QString AjusterTexteBloc(QFont& Police, const QPaintDevice* Support, const QString& Texte, QSize Boite);

// Writes the text on one line in r with the flags' alignment (DT_ flags), fitted as above; the
// painter's font is put back afterwards.
void EcrireTexteAjuste(QPainter& p, const QRect& r, const QString& Texte, uint32_t Drapeaux);
// Writes the text wrapped at its blanks, centred both ways in r, fitted as above.
void EcrireTexteBlocAjuste(QPainter& p, const QRect& r, const QString& Texte);
// Writes the text in r placed by Qt's alignment flags, fitted as above: on one line (its font
// also lowered, not below the floor, until the line's height fits r), or wrapped at its blanks
// with Qt::TextWordWrap. What still does not fit is told to the observer.
void EcrireTexteAligne(QPainter& p, const QRect& r, int Alignement, const QString& Texte);
