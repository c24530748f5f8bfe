// The clipping walk: every screen, view and graph the menus reach, the dialogs of the menus and
// the first preview page of each print, looked at on the program started, in three window
// sizes and font sets: the texts drawn clipped, written past the drawing helpers, or in a label
// smaller than them, each noted with the place it was seen.
#pragma once

#include "AjustementTexte.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <utility>

class QWidget;

namespace textes {

// The texts the drawing helpers had to clip, the texts written past them, and the plain labels
// of the windows shown whose text does not fit them, each noted with the place it was seen.
class TextesRognes : public TObservateurTexte {
 public:
  TextesRognes() : Avant(FixerObservateurTexte(this)) {}
  ~TextesRognes() override { FixerObservateurTexte(Avant); }
  TextesRognes(const TextesRognes&) = delete;
  TextesRognes& operator=(const TextesRognes&) = delete;
  void TexteRogne(const QString& Texte, const QRect& R, int Largeur) override;
  void CelluleCoupee(const void* Liste, int Colonne, const QString& Entier, const QString& Visible) override {
    Coupes[{Liste, Colonne}][Visible].insert(Entier);
  }
  // Paints the window and looks at its labels; two rows of a list's column whose different
  // texts were cut to the same visible text read as one.
  void Regarder(QWidget* Fenetre, const QString& Lieu);
  QString Ou;
  QStringList Textes;

 private:
  void Noter(const QString& Texte);
  std::map<std::pair<const void*, int>, std::map<QString, std::set<QString>>> Coupes;
  TObservateurTexte* Avant;
};

// Every list the window shows: in each column, two rows whose whole texts differ never read
// alike, and a row drawn cut shows its whole text under the mouse (failures named with Lieu).
void ListesLisiblesAPart(QWidget* Fenetre, const QString& Lieu);

// The walk over the program started on a base, its window shown: every view of the menus at
// 1280 x 1024 and 1024 x 768, then at 1024 x 768 with the larger fonts, each with every row of its
// resource list selected; the menus' dialogs; each print's dialog and first preview page; the
// calendar of the absence dates.
void Parcourir(TextesRognes& Rognes);

}  // namespace textes
