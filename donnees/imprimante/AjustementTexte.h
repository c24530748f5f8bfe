// A text that does not fit its box, on screen and on paper: the font lowered down to a legible
// floor, then the text cut with an ellipsis, so that a cut never reads as another text. The
// drawing helpers report a text they had to clip to the observer installed (tests).
#pragma once

#include "VCLGraphique.h"

#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Told of each text drawn clipped: a single line wider than its box, a word wider than a
// wrapped box, wrapped lines taller than it, a printed line past the page's edge.
class TObservateurTexte {
 public:
  virtual ~TObservateurTexte() = default;
  virtual void TexteRogne(const QString& Texte, const QRect& Rectangle, int LargeurTexte) = 0;
  // A cell of a list's column whose text was cut: the whole text and the text drawn.
  virtual void CelluleCoupee(const void* Liste, int Colonne, const QString& Entier, const QString& Visible) {}
  // A cell of a list begins to be drawn (the texts written until its end are its own), then
  // ends (Liste nullptr): the tables are still where its drawing left them.
  virtual void CelluleDessinee(const void* Liste, int Colonne, int Ligne) {}
};

// Installs the observer (nullptr: none); returns the one it replaces.
TObservateurTexte* FixerObservateurTexte(TObservateurTexte* Observateur);
// True while an observer is installed: a caller measures only then.
bool ObservationTexte();
void SignalerTexteRogne(const QString& Texte, const QRect& Rectangle, int LargeurTexte);
void SignalerCelluleCoupee(const void* Liste, int Colonne, const QString& Entier, const QString& Visible);
void SignalerCelluleDessinee(const void* Liste, int Colonne, int Ligne);

// Held around the drawing of one cell or box: the first text the fitting below had to cut
// while it lives, whole and as drawn (a list shows the whole text on hover).
class TRecueilCoupe {
 public:
  TRecueilCoupe();
  ~TRecueilCoupe();
  TRecueilCoupe(const TRecueilCoupe&) = delete;
  TRecueilCoupe& operator=(const TRecueilCoupe&) = delete;
  bool Coupe() const { return FCoupe; }
  const QString& Entier() const { return FEntier; }
  const QString& Visible() const { return FVisible; }
  void Noter(const QString& Entier, const QString& Visible);

 private:
  TRecueilCoupe* FPrecedent;
  bool FCoupe = false;
  QString FEntier, FVisible;
};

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

// How a text that tells records apart (a student's name) is cut: in its middle, so that both
// its start and its end stay (two names that differ only near their end still read apart).
// Every list, grid and print that shows names cuts them so.
constexpr Qt::TextElideMode CoupeNom = Qt::ElideMiddle;

// The entry of a font on a device (its members Police, DpiX, DpiY) in a cache of the fonts last
// used, the latest first: made by Creer() when missing, the oldest dropped beyond Nombre.
template <class Entree, class Fabrique>
Entree& EntreeDePolice(std::vector<Entree>& Cache, std::size_t Nombre, const QFont& Police, const QPaintDevice* Support,
                       Fabrique Creer) {
  const int dpiX = Support != nullptr ? Support->logicalDpiX() : 0, dpiY = Support != nullptr ? Support->logicalDpiY() : 0;
  auto e = std::find_if(Cache.begin(), Cache.end(),
                        [&](const Entree& c) { return c.DpiX == dpiX && c.DpiY == dpiY && c.Police == Police; });
  if (e == Cache.end()) {
    if (Cache.size() >= Nombre) Cache.pop_back();
    Entree nouvelle = Creer();
    nouvelle.Police = Police;
    nouvelle.DpiX = dpiX;
    nouvelle.DpiY = dpiY;
    Cache.insert(Cache.begin(), std::move(nouvelle));
  } else if (e != Cache.begin()) {
    std::rotate(Cache.begin(), e, e + 1);
  }
  return Cache.front();
}

// The text's advance in the font on the device, as QFontMetrics::horizontalAdvance gives it. A
// screen writes the same texts at each paint: each is measured once per font and device
// resolution (a few fonts, a bounded number of texts each, per thread).
int AvanceTexte(const QFont& Police, const QPaintDevice* Support, const QString& Texte);

// The width a line of text takes in the font on the device, as the fitting below measures
// it: a box laid out at this width holds the text whole.
int LargeurTexteLigne(const QFont& Police, const QPaintDevice* Support, const QString& Texte);

// The text to draw on one line in Largeur pixels: Police lowered, not below the floor, until the
// text fits, else the text cut with "…" in the font at the floor (at its end, or where Coupe
// says). A text no wider than Largeur (LargeurTexteLigne) is never changed. Police is changed
// in place. A name (CoupeNom) drawn in a list's column is cut as TColonneDeNoms says.
QString AjusterTexteLigne(QFont& Police, const QPaintDevice* Support, const QString& Texte, int Largeur,
                          Qt::TextElideMode Coupe = Qt::ElideRight);
// The texts of one column of names and how each is drawn in a width: whole (its font lowered as
// the fitting above lowers it), else at the floor cut in its middle; two texts that would then read
// alike are cut instead around where they differ (its first letter, "…", then from where it parts
// from the others on).
class TTextesColonne {
 public:
  void Fixer(const QStringList& Textes);
  const QStringList& Textes() const { return FTextes; }
  // The text to draw for Texte in Largeur pixels; Police is lowered in place. A text that is not
  // one of the column's is fitted alone.
  QString Ajuste(QFont& Police, const QPaintDevice* Support, const QString& Texte, int Largeur);

 private:
  struct Forme {
    QString Texte;
    QFont Police;
  };
  using Formes = QHash<QString, Forme>;
  Formes Calculer(const QFont& Police, const QPaintDevice* Support, int Largeur) const;

  QStringList FTextes;
  // By font, width and resolution: the forms of every text.
  QHash<QString, Formes> FFormes;
};

// Held by a list around the drawing of one cell: a name fitted there with CoupeNom is cut as the
// other names of its column require (Colonne, when given). With Releve given, each name that had
// to be cut is added to it instead (a list first notes the names of its rows' cells, then draws).
class TColonneDeNoms {
 public:
  TColonneDeNoms(TTextesColonne* Colonne, QStringList* Releve);
  ~TColonneDeNoms();
  TColonneDeNoms(const TColonneDeNoms&) = delete;
  TColonneDeNoms& operator=(const TColonneDeNoms&) = delete;
  // A name was fitted with CoupeNom while it lived.
  bool NomVu() const { return FNomVu; }
  bool Releve() const { return FReleve != nullptr; }
  QString Ajuster(QFont& Police, const QPaintDevice* Support, const QString& Texte, int Largeur);

 private:
  TColonneDeNoms* FPrecedente;
  TTextesColonne* FColonne;
  QStringList* FReleve;
  bool FNomVu = false;
};

// True while a list notes the names of its rows' cells (a TColonneDeNoms with a Releve): the
// texts are fitted, not drawn, since nothing drawn then is seen.
bool NomsReleves();

// The same for a text wrapped at its blanks into a box: the font lowered until its widest word
// fits the width and its lines the height; at the floor a word still too wide is cut with "…".
QString AjusterTexteBloc(QFont& Police, const QPaintDevice* Support, const QString& Texte, QSize Boite);

// Writes the text on one line in r with the flags' alignment (DT_ flags), fitted as above; the
// painter's font is put back afterwards.
void EcrireTexteAjuste(QPainter& p, const QRect& r, const QString& Texte, uint32_t Drapeaux,
                       Qt::TextElideMode Coupe = Qt::ElideRight);
// Writes the text wrapped at its blanks, centred both ways in r, fitted as above.
void EcrireTexteBlocAjuste(QPainter& p, const QRect& r, const QString& Texte);
// Writes the text in r placed by Qt's alignment flags, fitted as above: on one line (its font
// also lowered, not below the floor, until the line's height fits r), or wrapped at its blanks
// with Qt::TextWordWrap. What still does not fit is told to the observer.
void EcrireTexteAligne(QPainter& p, const QRect& r, int Alignement, const QString& Texte,
                       Qt::TextElideMode Coupe = Qt::ElideRight);
