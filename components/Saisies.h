// In-place cell editors: a one-line field, a multi-line text and a date picker placed over a
// list cell or a rectangle of a control. Each entry routine runs a local event loop until the
// edit is validated, cancelled or fails, and hands back the value only when it was validated.
#pragma once

#include "Dates.h"
#include "VCLListeColonnes.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <cstdint>

// How the running edit ended: a set of these flags, empty while it runs.
enum : uint8_t { SaisieValidee = 1, SaisieAnnulee = 2, SaisieErreur = 4 };
extern uint8_t EtatSaisie;

// What a key does in an entry field.
enum CommandeSaisie : uint8_t { CommandeAucune = 0, CommandeValider = 1, CommandeAnnuler = 2 };

// The controller of the entry fields: turns keys into commands. One serves every field; it
// lives on the resident form of the entry fields once that form exists.
class TControleurSaisie : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  CommandeSaisie Commande(int Touche, Qt::KeyboardModifiers Modificateurs) const;
};
TControleurSaisie* ControleurSaisies();

// The one-line entry field the simple editor is made of.
class TChampSimple : public QLineEdit {
  Q_OBJECT

 public:
  explicit TChampSimple(QWidget* Parent = nullptr);
  // The kind of data entered; 0 is text, the only kind the screens use.
  uint8_t TypeDonnee = 0;
  bool AutoSelect = true;
  void SetBordure(bool Bordure) { setFrame(Bordure); }
  TControleurSaisie* Controleur() const { return FControleur; }

 protected:
  void focusInEvent(QFocusEvent* e) override;

 private:
  QPointer<TControleurSaisie> FControleur;
};

class TChampsSaisieSimple : public TChampSimple {
  Q_OBJECT

 public:
  explicit TChampsSaisieSimple(QWidget* Parent = nullptr);
  bool NonVide = false;
  void Positionner(const QRect& Rect);

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

class TChampsSaisieTexte : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TChampsSaisieTexte(QWidget* Parent = nullptr);
  bool NonVide = false;
  bool ValiderEnSortie = false;
  int LongueurMaximale = 255;
  void Positionner(const QRect& Rect);

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

class TChampsSaisieDate : public QDateTimeEdit {
  Q_OBJECT

 public:
  explicit TChampsSaisieDate(QWidget* Parent = nullptr);
  bool NonVide = false;
  void Positionner(const QRect& Rect);
  // Drop-down calendar (true) or up-down arrows.
  void FixerCalendrier(bool Calendrier);

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

// The running editor of each kind, null when none runs.
extern QPointer<TChampsSaisieSimple> ChampSimpleEnCours;
extern QPointer<TChampsSaisieTexte> TexteEnCours;
extern QPointer<TChampsSaisieDate> DateEnCours;

// Column is the grid column, row the grid row. An edit of the same kind already running
// refuses the call (false, the text unchanged).
bool SaisirChampCellule(TVekCustomList* Liste, uint8_t Genre, int32_t Colonne, int32_t Ligne, uint16_t LongueurMax,
                        bool SelectionAuto, bool NonVide, QString& Texte);
bool SaisirChampZone(QWidget* Parent, uint8_t Genre, const QRect& Rect, uint16_t LongueurMax, bool SelectionAuto,
                     bool NonVide, bool Bordure, QString& Texte);
// Column is the grid column: the width comes from the named column shown there.
bool SaisirTexteCellule(TVekStringList* Liste, int32_t Colonne, int32_t Ligne, uint16_t LongueurMax, bool NonVide,
                        bool ValiderEnSortie, QString& Texte);
// A bound is applied only when above 0.
bool SaisirDateZone(QWidget* Parent, const QRect& Rect, bool NonVide, TypeDate DateMin, TypeDate DateMax,
                    bool Calendrier, TypeDate& Date);

// Ends the running simple field from outside: validated when asked and allowed, else cancelled.
void Terminer(TChampsSaisieSimple* Champ, bool Valider);
// Cancels whatever edit runs (a sort cursor taken by the mouse).
void AnnulerSaisieEnCours();
// The height of the text editor for a maximum length in a column of the given width.
int HauteurTexte(const QFont& Police, int LongueurMax, int LargeurColonne);
