// Work done when the event queue has emptied: the idle pass, the deferred release of
// closed forms and the one deferred action a screen asked to run after the current event.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

// Puts a form on the release list with the variable that refers to it; false (nothing
// done) for a null form or one already listed. The next idle pass frees it and clears the variable.
bool LibererFicheDifferee(QWidget* Fiche, QWidget** Variable);
template <class T>
bool LibererFicheDifferee(T* Fiche, T** Variable) {
  return LibererFicheDifferee(static_cast<QWidget*>(Fiche), reinterpret_cast<QWidget**>(Variable));
}
// Takes a form off the release list; the caller, about to create it again, frees it at once.
bool AnnulerLiberationFiche(QWidget* Fiche);
// Frees every listed form and clears its variable.
void LibererFichesDifferees();
// Forms waiting for release (tests and the close of the program).
int NombreFichesALiberer();

// The pending deferred action and its argument; each action clears it when it runs.
struct TActionDifferee {
  std::function<void(QObject* Argument)> Methode;
  QPointer<QObject> Argument;
};
extern TActionDifferee ActionDifferee;
void FixerActionDifferee(std::function<void(QObject*)> Methode, QObject* Argument = nullptr);
void EffacerActionDifferee();
// Runs the pending action, from a copy so that it may clear or replace itself while it runs;
// false when none is pending. The pending action is left as the action leaves it.
bool ExecuterActionDifferee();

// Whether the current resource list (or the assignment list) has a selection; recomputed at each pass.
extern bool SelectionNonVide;

// Drives an idle handler from the event loop: the handler runs once after a burst of
// events, when the loop is about to wait, and never while nothing happens.
class TPiloteInactivite : public QObject {
 public:
  explicit TPiloteInactivite(std::function<void()> Gestionnaire);
  ~TPiloteInactivite() override;
  int NombrePassages() const { return Passages; }

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;

 private:
  void AvantAttente();
  void Passer();

  std::function<void()> Gestionnaire;
  bool Activite = true;
  bool Prevu = false;
  bool EnCours = false;
  int Passages = 0;
};
