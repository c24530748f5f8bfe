/*
 * Keeps two kinds of postponed work, a list of forms to free and a single pending action, and runs
 * a handler when the event loop goes idle. An application-wide event filter marks activity, the
 * dispatcher's signal before waiting arms a zero timer, and the timer runs the handler. The driver
 * touches neither the list nor the action itself: they wait until something calls their functions.
 */
#include "EcnInactivite.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct FicheALiberer {
  QPointer<QWidget> Fiche;
  QWidget** Variable;
};

std::vector<FicheALiberer>& FichesALiberer() {
  static std::vector<FicheALiberer> liste;
  return liste;
}

}  // namespace

TActionDifferee ActionDifferee;
bool SelectionNonVide = false;

bool LibererFicheDifferee(QWidget* Fiche, QWidget** Variable) {
  if (Fiche == nullptr) return false;
  auto& liste = FichesALiberer();
  if (std::any_of(liste.begin(), liste.end(), [&](const FicheALiberer& f) { return f.Fiche == Fiche; })) return false;
  liste.push_back({Fiche, Variable});
  return true;
}

bool AnnulerLiberationFiche(QWidget* Fiche) {
  if (Fiche == nullptr) return false;
  auto& liste = FichesALiberer();
  auto it = std::find_if(liste.begin(), liste.end(), [&](const FicheALiberer& f) { return f.Fiche == Fiche; });
  if (it == liste.end()) return false;
  liste.erase(it);
  return true;
}

// The list is moved out first, so a form's destructor may list another form without disturbing
// this loop; that one waits for the next call.
void LibererFichesDifferees() {
  auto liste = std::move(FichesALiberer());
  FichesALiberer().clear();
  for (FicheALiberer& f : liste) {
    // A variable that already points to a newer form is left alone. It is cleared before the
    // delete, so code run by the destructor finds null.
    if (f.Variable != nullptr && *f.Variable == f.Fiche.data()) *f.Variable = nullptr;
    delete f.Fiche.data();
  }
}

int NombreFichesALiberer() { return static_cast<int>(FichesALiberer().size()); }

void FixerActionDifferee(std::function<void(QObject*)> Methode, QObject* Argument) {
  ActionDifferee.Methode = std::move(Methode);
  ActionDifferee.Argument = Argument;
}

void EffacerActionDifferee() { ActionDifferee = TActionDifferee{}; }

bool ExecuterActionDifferee() {
  if (!ActionDifferee.Methode) return false;
  const TActionDifferee action = ActionDifferee;
  // The argument is null if its object was destroyed while the action waited.
  action.Methode(action.Argument.data());
  return true;
}

TPiloteInactivite::TPiloteInactivite(std::function<void()> Gestionnaire) : Gestionnaire(std::move(Gestionnaire)) {
  QCoreApplication::instance()->installEventFilter(this);
  auto* repartiteur = QAbstractEventDispatcher::instance(QThread::currentThread());
  connect(repartiteur, &QAbstractEventDispatcher::aboutToBlock, this, [this] { AvantAttente(); });
}

TPiloteInactivite::~TPiloteInactivite() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool TPiloteInactivite::eventFilter(QObject* Objet, QEvent* Evenement) {
  // Painting and layout follow a change and are no activity of their own; the pass's
  // own timer is not either.
  switch (Evenement->type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::DeferredDelete:
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
    case QEvent::ChildRemoved:
    case QEvent::MetaCall:
      break;
    default:
      // Events delivered while the handler runs don't count, or its own work would start another
      // pass.
      if (Objet != this && !EnCours) Activite = true;
  }
  // False lets each event go on to its target.
  return false;
}

void TPiloteInactivite::AvantAttente() {
  // Prevu keeps one timer pending at most, however often the loop is about to wait.
  if (!Activite || Prevu) return;
  Prevu = true;
  QTimer::singleShot(0, this, [this] { Passer(); });
}

void TPiloteInactivite::Passer() {
  Prevu = false;
  if (!Activite) return;
  Activite = false;
  EnCours = true;
  ++Passages;
  if (Gestionnaire) Gestionnaire();
  EnCours = false;
}
