// In-place cell editors: a one-line field, a multi-line text and a date picker placed over a
// list cell or a rectangle of a control. Each entry routine runs a local event loop until the
// edit is validated, cancelled or fails, and hands back the value only when it was validated.
#pragma once

#include "Dates.h"
#include "VCLListeColonnes.h"

#include <QDateTimeEdit>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// How an edit ended: a set of these flags. Each run keeps its own; EtatSaisie is the one of the
// last run that ended, which the callers read.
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
  // The field's name in the refusal of a character the base cannot hold.
  QString NomChamp;
  // While that refusal is shown: the focus it takes does not end the entry.
  bool RefusAffiche = false;

 protected:
  void focusInEvent(QFocusEvent* e) override;

 private:
  QPointer<TControleurSaisie> FControleur;
};

// One modal in-place entry: a local event loop that runs until the entry asks to end, its field
// is destroyed or (when asked) hidden, or an event handler throws. The window that holds the field
// is not closed while the run lasts: a dialog stays, any other window closes once the entry has
// ended as by a validating button (see SurBoutonDialogue).
class TBoucleSaisie {
 public:
  enum Fin : int { FinDemandee = 0, FinChampDetruit = 1, FinChampMasque = 2, FinException = 3 };
  explicit TBoucleSaisie(QWidget* Champ, bool FinSiMasque = false);
  ~TBoucleSaisie();
  TBoucleSaisie(const TBoucleSaisie&) = delete;
  TBoucleSaisie& operator=(const TBoucleSaisie&) = delete;

  // The exception of a handler is given to SurException inside the catch block (it may rethrow).
  Fin Executer(const std::function<void()>& SurException);
  // Ends the run; before Executer, the run ends at once.
  void Terminer();

  // A click on a validating button of the field's dialog while the run lasts (press and release
  // on the button), or the key that clicks it when it holds the focus: the entry commits its text
  // (the button is then clicked once the entry has handed its value back), refuses it with its
  // message (the click is dropped), or cannot commit (it leaves by its own rule, and the button
  // is clicked). The focus a press gives the button does not end the entry.
  enum Engagement : uint8_t { EngagementAucun, EngagementFait, EngagementRefuse };
  std::function<Engagement()> SurBoutonDialogue;

 private:
  class TGarde;
  QEventLoop FBoucle;
  QPointer<QWidget> FChamp, FFenetre;
  std::unique_ptr<TGarde> FGarde;
  bool FTerminee = false;
  bool FFinSiMasque = false;
  bool FBoutonsSurveilles = false;
  // The button pressed while the run lasted, and whether it is clicked once the run has ended.
  QPointer<QWidget> FBouton;
  bool FRejouer = false;
  // The field's window asked to close while the run lasted: it is asked again afterwards.
  bool FFermeture = false;
  // The field's loss of focus to a validating button, held back while that button has the focus.
  QPointer<QWidget> FSortieRetenue, FBoutonAttendu;
  // The validating button under a press of the left button, until its release.
  QPointer<QWidget> FBoutonAppuye;
};

// A key that a running entry field leaves to the commands' shortcuts first (a command then
// cancels the entry): one with Ctrl, Alt or Meta, except the clipboard, undo and select-all keys.
// A key no shortcut takes still reaches the field.
bool ToucheDesCommandes(const QKeyEvent* e);

// Marks a button that validates its dialog ("Créer", "Valider", "OK", or "Fermer" where what is
// typed is kept as it is typed): a press on it while an in-place entry of the dialog runs
// validates the entry first. A press on any other control leaves the entry by its own rule.
void MarquerBoutonValidation(QWidget* Bouton);
bool EstBoutonValidation(const QWidget* Bouton);

// What the three editors share: the state of their entry, their place over a cell, Enter and
// Escape. While open, an editor consumes every key it receives: none goes on to the list below.
template <typename Base>
class TEditeurSaisie : public Base {
 public:
  using Base::Base;
  bool NonVide = false;
  // How this editor's entry ended (the flags above), empty while it runs.
  uint8_t Etat = 0;
  TBoucleSaisie* Boucle = nullptr;

  void Signaler(uint8_t Bits) {
    Etat |= Bits;
    if (Etat != 0 && Boucle) Boucle->Terminer();
  }
  // A button of the editor's dialog pressed: the text is validated as by Enter, when Enter may.
  bool ValiderPourBouton() {
    if (NonVide && TexteSaisi().isEmpty()) return false;
    Signaler(SaisieValidee);
    return true;
  }
  void Positionner(const QRect& Rect) {
    if (Rect.isEmpty()) {
      this->hide();
      return;
    }
    this->setGeometry(Rect.left(), Rect.top(), Rect.width() - 1, Rect.height() - 1);
    this->show();
    FixerMarges();
    this->update();
    this->setFocus(Qt::OtherFocusReason);
  }

 protected:
  virtual QString TexteSaisi() const = 0;
  virtual void FixerMarges() {}
  // Whether Enter is kept from the shortcuts too (Escape always is).
  virtual bool GarderEntree() const { return true; }
  virtual TControleurSaisie* ControleurDesTouches() const { return ControleurSaisies(); }
  // Whether an Enter refused on an empty text still reaches the editor (the text editor's new line).
  virtual bool PasserEntreeIgnoree() const { return false; }

  bool event(QEvent* e) override {
    // Enter and Escape belong to the editor, not to a shortcut or a dialog's default button.
    if (e->type() == QEvent::ShortcutOverride) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      if (k == Qt::Key_Escape || (GarderEntree() && (k == Qt::Key_Return || k == Qt::Key_Enter))) {
        e->accept();
        return true;
      }
      if (ToucheDesCommandes(static_cast<QKeyEvent*>(e))) {
        e->ignore();
        return true;
      }
    }
    return Base::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const TControleurSaisie* c = ControleurDesTouches();
    const CommandeSaisie Commande = c ? c->Commande(e->key(), e->modifiers()) : CommandeAucune;
    if (Commande == CommandeAnnuler)
      Signaler(SaisieAnnulee);
    else if (Commande == CommandeValider && !(NonVide && TexteSaisi().isEmpty()))
      Signaler(SaisieValidee);
    else if (Commande == CommandeAucune || PasserEntreeIgnoree())
      Base::keyPressEvent(e);
    e->accept();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    Base::keyReleaseEvent(e);
    e->accept();
  }
  // Whether a loss of focus concerns the running entry: not ended yet, this editor's, not a popup.
  bool PerteDeFocusEnCours(const QFocusEvent* e, const QWidget* EnCours) const {
    return Etat == 0 && EnCours == this && e->reason() != Qt::PopupFocusReason;
  }
};

class TChampsSaisieSimple : public TEditeurSaisie<TChampSimple> {
  Q_OBJECT

 public:
  explicit TChampsSaisieSimple(QWidget* Parent = nullptr);

 protected:
  QString TexteSaisi() const override { return text(); }
  void FixerMarges() override { setTextMargins(2, 0, 2, 0); }
  TControleurSaisie* ControleurDesTouches() const override { return Controleur(); }
  void focusOutEvent(QFocusEvent* e) override;
};

class TChampsSaisieTexte : public TEditeurSaisie<QPlainTextEdit> {
  Q_OBJECT

 public:
  explicit TChampsSaisieTexte(QWidget* Parent = nullptr);
  bool ValiderEnSortie = false;
  int LongueurMaximale = 255;
  QString NomChamp;
  bool RefusAffiche = false;

 protected:
  QString TexteSaisi() const override { return toPlainText(); }
  void FixerMarges() override { setViewportMargins(2, 0, 2, 0); }
  bool GarderEntree() const override { return false; }
  bool PasserEntreeIgnoree() const override { return true; }
  void focusOutEvent(QFocusEvent* e) override;

 private:
  QString FTexteAccepte;
};

class TChampsSaisieDate : public TEditeurSaisie<QDateTimeEdit> {
  Q_OBJECT

 public:
  explicit TChampsSaisieDate(QWidget* Parent = nullptr);
  // Drop-down calendar (true) or up-down arrows.
  void FixerCalendrier(bool Calendrier);

 protected:
  QString TexteSaisi() const override { return text(); }
  bool eventFilter(QObject* o, QEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

// The running editor of each kind, null when none runs.
extern QPointer<TChampsSaisieSimple> ChampSimpleEnCours;
extern QPointer<TChampsSaisieTexte> TexteEnCours;
extern QPointer<TChampsSaisieDate> DateEnCours;

// Column is the grid column, row the grid row. An edit of the same kind already running
// refuses the call (false, the text unchanged).
// A character the base cannot hold is refused as it is typed or pasted, with a message naming it
// and the field (NomChamp, when given); a letter typed with a combining accent is composed.
bool SaisirChampCellule(TVekCustomList* Liste, uint8_t Genre, int32_t Colonne, int32_t Ligne, uint16_t LongueurMax,
                        bool SelectionAuto, bool NonVide, QString& Texte, const QString& NomChamp = QString());
bool SaisirChampZone(QWidget* Parent, uint8_t Genre, const QRect& Rect, uint16_t LongueurMax, bool SelectionAuto,
                     bool NonVide, bool Bordure, QString& Texte, const QString& NomChamp = QString());
// The same refusal for a line field of a dialog; Forme, when given, shapes the composed text
// before it is checked (a password field's capitals).
void RefuserCaracteresHorsAnsi(QLineEdit* Champ, const QString& NomChamp,
                               std::function<QString(const QString&)> Forme = {});
// A typed name trimmed as the imports trim their fields (NomSaisi); when it must not be empty
// (NonVide), a name of blanks only is refused with its own message (MessageNomVide), after a
// beep. True when Nom is kept.
bool AccepterNomSaisi(QString& Nom, const QString& NomChamp = QString(), bool NonVide = true);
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
// Ends whatever edit runs as Enter would, its text kept; an editor that must not stay empty
// and is empty has nothing to keep and is cancelled.
void ValiderSaisieEnCours();
// The height of the text editor for a maximum length in a column of the given width.
int HauteurTexte(const QFont& Police, int LongueurMax, int LargeurColonne);
