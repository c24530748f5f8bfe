// The drag ghost: a small borderless window above everything near the pointer, showing a
// text about the dragged row (or a column title's hint) in colours that say whether a
// release would act. One ghost at most exists, held in Fantome.
#pragma once

#include "VCLGraphique.h"

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

// What the ghost reads from the list that asks for it.
struct TListeFantome {
  int LargeurColonne = 64;     // the list's default column width
  int HauteurLigne = 24;       // the list's default row height
  bool Suppression = false;    // the running drag deletes the row
  QFont Police;                // the font the list paints with
  const QWidget* Liste = nullptr;
};

class TFantome : public QWidget {
  Q_OBJECT

 public:
  TFantome();
  bool Cadre = false;
  TCouleur Couleur = clBtnFace;
  TCouleur CouleurTexte = clBlack;
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Texte) { FCaption = Texte; update(); }
  void SetCouleurs(TCouleur Fond, TCouleur Texte) { Couleur = Fond; CouleurTexte = Texte; update(); }
  void FormPaint(QPainter& p);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString FCaption;
};

// The ghost, or nullptr when there is none.
extern QPointer<TFantome> Fantome;

void CreerFantomeGlissement(const TListeFantome& Liste);
void CreerFantomeAide(const TListeFantome& Liste);
// Places the ghost near P and sizes it to its caption; with Garder it stays 3 pixels inside the screen.
void PlacerFantome(QPoint P, bool Garder);
// Places the ghost at P, yellow when Q (in the list's coordinates) lies over the list, else red.
void PlacerFantomeLigne(QPoint P, QPoint Q, int LargeurListe, int HauteurListe);
void CouleursFantomeParDefaut(const TListeFantome& Liste, TCouleur& Fond, TCouleur& Texte);
// The same, given whether the pointer lies within the list's client area.
void CouleursFantomeParDefaut(bool PointeurSurListe, bool Suppression, TCouleur& Fond, TCouleur& Texte);
void LibererFantome();

// The ghost's bounds for pointer P: its current size, its caption's width and the screen's size.
QRect LimitesFantome(QPoint P, QSize Taille, int LargeurTexte, QSize Ecran, bool Garder);
