// The clipping walk: every screen, view and graph the menus reach, the dialogs of the menus and
// the first preview page of each print, looked at on the program started, in three window
// sizes and font sets: the texts drawn clipped, written past the drawing helpers, or in a label
// smaller than them, each noted with the place it was seen.
#pragma once

#include "AjustementTexte.h"
#include "KalEleve.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

class QDialog;
class QWidget;

namespace textes {

// The texts the drawing helpers had to clip, the texts written past them, the plain labels of
// the windows shown whose text does not fit them, and two students of one list drawn as one,
// each noted with the place it was seen.
class TextesRognes : public TObservateurTexte, public TObservateurNomsEleves {
 public:
  TextesRognes() : Avant(FixerObservateurTexte(this)), AvantNoms(FixerObservateurNomsEleves(this)) {}
  ~TextesRognes() override {
    FixerObservateurNomsEleves(AvantNoms);
    FixerObservateurTexte(Avant);
  }
  TextesRognes(const TextesRognes&) = delete;
  TextesRognes& operator=(const TextesRognes&) = delete;
  void TexteRogne(const QString& Texte, const QRect& R, int Largeur) override;
  void CelluleCoupee(const void* Liste, int Colonne, const QString& Entier, const QString& Visible) override {
    Coupes[{Liste, Colonne}][Visible].insert(Entier);
  }
  void CelluleDessinee(const void* Liste, int Colonne, int Ligne) override;
  void EleveNomme(uint32_t Eleve) override {
    if (CelluleOuverte && !Cellules.empty()) Cellules.back().Nomme = Eleve;
  }
  // A text the window writes while it is painted.
  void TexteEcrit(const QString& Texte);
  // Paints the window and looks at its labels (a dialog's at its controls too); two rows of a list's column whose different
  // texts were cut to the same visible text read as one, and so do two rows of a list that
  // name two different students (by record) with the same visible texts, and two rows of a
  // service list, under one heading, that show two different services alike.
  void Regarder(QWidget* Fenetre, const QString& Lieu);
  QString Ou;
  QStringList Textes;

 private:
  void Noter(const QString& Texte);
  void RegarderEleves();
  void RegarderServices();
  std::map<std::pair<const void*, int>, std::map<QString, std::set<QString>>> Coupes;
  // The cells drawn: their texts, and the student record behind them: the one their drawing
  // named, else the one the table stood on at their end; in a service list, the row's service
  // and, for a row listed under another, that one.
  struct Cellule {
    const void* Liste;
    int Colonne, Ligne;
    QString Texte;
    uint32_t Nomme = 0, Eleve = 0;
    uint32_t Service = 0, SousLe = 0;
  };
  std::vector<Cellule> Cellules;
  // The service lists of the window looked at.
  std::set<const void*> ListesServices;
  bool CelluleOuverte = false;
  TObservateurTexte* Avant;
  TObservateurNomsEleves* AvantNoms;
};

// The captions, tabs, titles and shown values of the window's Qt controls that their control
// does not show whole, each with what it needs and what it has, and the captions and label texts
// that a control beside them covers.
QStringList ControlesRognes(QWidget* Fenetre);

// Every list the window shows: in each column, two rows whose whole texts differ never read
// alike, and a row drawn cut shows its whole text under the mouse (failures named with Lieu).
void ListesLisiblesAPart(QWidget* Fenetre, const QString& Lieu);

// The dialogs of the menus, each tab of each, opened by their commands and looked at once shown
// (their places begin with Format), then cancelled; Voir is also handed each one with its place.
void RegarderDialogues(TextesRognes& Rognes, const QString& Format,
                       const std::function<void(QDialog*, const QString&)>& Voir = {});

// The walk over the program started on a base, its window shown: every view of the menus at
// 1280 x 1024 and 1024 x 768, then at 1024 x 768 with the larger fonts, each with every row of its
// resource list selected; the menus' dialogs; each print's dialog and first preview page; the
// calendar of the absence dates.
void Parcourir(TextesRognes& Rognes);

}  // namespace textes
