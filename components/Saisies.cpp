#include "Saisies.h"

#include "FicheSaisies.h"
#include "Interaction.h"
#include "CaracteresAnsi.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <exception>

uint8_t EtatSaisie = 0;
QPointer<TChampsSaisieSimple> ChampSimpleEnCours;
QPointer<TChampsSaisieTexte> TexteEnCours;
QPointer<TChampsSaisieDate> DateEnCours;

namespace {

int EditeursEnCours = 0;

bool EstEntree(int Touche) { return Touche == Qt::Key_Return || Touche == Qt::Key_Enter; }

// The controller when the resident form does not exist yet (tests, start-up).
TControleurSaisie* ControleurDeSecours() {
  static TControleurSaisie* Controleur = new TControleurSaisie(qApp);
  return Controleur;
}

}  // namespace

bool TesterSaisieEnCours() { return SaisieEnCours; }

namespace {
// The validating button pressed during the last entry, clicked once the entry's caller is done.
QPointer<QWidget> BoutonARejouer;
}  // namespace

bool ClicDeValidationEnAttente() { return BoutonARejouer != nullptr; }

namespace {
bool CommandeAttendue = false;
}  // namespace

void FixerCommandeApresSaisie(bool EnAttente) { CommandeAttendue = EnAttente; }
bool CommandeApresSaisie() { return CommandeAttendue; }

bool TerminerChampSimpleEnCours() {
  if (!ChampSimpleEnCours || !ChampSimpleEnCours->isVisible()) return false;
  Terminer(ChampSimpleEnCours, true);
  return true;
}

namespace {

// The focus went to the list the field stands on, by a press there: the press itself ends the
// field (with validation) once the list handles it.
bool FocusVersListeProprietaire(const QWidget* Champ, QFocusEvent* e) {
  if (e->reason() != Qt::MouseFocusReason) return false;
  const QWidget* Focus = QApplication::focusWidget();
  for (const QWidget* w = Champ->parentWidget(); w; w = w->parentWidget())
    if (dynamic_cast<const TVekCustomList*>(w)) return w == Focus;
  return false;
}

// The common run: place, run until the editor ends, read the value when validated, free.
template <typename Editeur, typename Lecture>
bool Executer(Editeur* Champ, QPointer<Editeur>& Global, const QRect& Rect, Lecture&& Lire) {
  Global = Champ;
  QPointer<Editeur> Garde(Champ);
  TBoucleSaisie Boucle(Champ);
  Champ->Boucle = &Boucle;
  ++EditeursEnCours;
  SaisieEnCours = true;
  EtatSaisie = 0;
  Boucle.SurBoutonDialogue = [&Garde] {
    return Garde && Garde->ValiderPourBouton() ? TBoucleSaisie::EngagementFait : TBoucleSaisie::EngagementAucun;
  };
  Champ->Positionner(Rect);
  Champ->setVisible(true);
  uint8_t Etat = 0;
  const TBoucleSaisie::Fin Fin = Boucle.Executer([&] {
    try {
      throw;
    } catch (const std::exception& e) {
      AfficherMessage(true, QString::fromUtf8(e.what()), QString(), GenreAlerte, Boutons({BoutonOK}));
    } catch (...) {
      AfficherMessage(true, QStringLiteral("Erreur pendant la saisie"), QString(), GenreAlerte, Boutons({BoutonOK}));
    }
  });
  if (Garde) Etat = Garde->Etat;
  if (Fin == TBoucleSaisie::FinChampDetruit) Etat |= SaisieAnnulee;
  if (Fin == TBoucleSaisie::FinException) Etat |= SaisieErreur;
  --EditeursEnCours;
  SaisieEnCours = EditeursEnCours > 0;
  const bool Validee = (Etat & SaisieValidee) && !(Etat & (SaisieAnnulee | SaisieErreur)) && Garde;
  if (Garde) {
    Champ->Boucle = nullptr;
    Champ->hide();
    if (Validee) Lire(Champ);
    delete Champ;
  }
  Global = nullptr;
  EtatSaisie = Etat;
  return Validee;
}

void TexteNoir(QWidget* w, const QFont& Police) {
  w->setFont(Police);
  QPalette p = w->palette();
  p.setColor(QPalette::Text, Qt::black);
  w->setPalette(p);
}

QDateTime DateTempsDe(TypeDate d) {
  const double Jours = std::floor(d);
  const QDate Date = JoursVersDate(Jours);
  const qint64 Ms = std::llround((d - Jours) * 86400000.0);
  return QDateTime(Date.isValid() ? Date : QDate(1899, 12, 30), QTime(0, 0).addMSecs(Ms));
}

TypeDate JoursDe(const QDateTime& t) {
  return DateVersJours(t.date()) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The run of an entry

namespace {

// The button a mouse event on o is for (o or one of its parents below its window), or null.
QWidget* BoutonSous(QObject* o) {
  for (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow(); w = w->parentWidget())
    if (qobject_cast<QAbstractButton*>(w) || w->inherits("TVekSpeedButton")) return w;
  return nullptr;
}

// A click of the left button in the middle of the widget, as the mouse makes it.
void Cliquer(QWidget* Bouton) {
  const QPointer<QWidget> w(Bouton);
  const QPointF Centre = QRectF(w->rect()).center();
  const QPointF Global = w->mapToGlobal(Centre);
  QMouseEvent Appui(QEvent::MouseButtonPress, Centre, Global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &Appui);
  if (!w) return;
  QMouseEvent Relache(QEvent::MouseButtonRelease, Centre, Global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &Relache);
}

}  // namespace

// Keeps the field's window open, ends the run when the field is hidden (when asked), and in a
// dialog hands a click on one of its buttons, or the key that clicks the button holding the
// focus, to the entry first.
class TBoucleSaisie::TGarde : public QObject {
 public:
  TGarde(TBoucleSaisie* Boucle, bool FinSiMasque) : FBoucle(Boucle), FFinSiMasque(FinSiMasque) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Close && o == FBoucle->FFenetre) {
      e->ignore();
      Fermeture();
      return true;
    }
    if (e->type() == QEvent::Hide && FFinSiMasque && o == FBoucle->FChamp) FBoucle->FBoucle.exit(FinChampMasque);
    if (!FBoucle->FBoutonsSurveilles || FPassage) return false;
    switch (e->type()) {
      case QEvent::FocusOut:
        if (o == FBoucle->FBoutonAttendu) {
          BoutonQuitte(static_cast<QFocusEvent*>(e));
          return false;
        }
        return SortieVersBouton(o, static_cast<QFocusEvent*>(e));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        return BoutonDeDialogue(o, static_cast<QMouseEvent*>(e));
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return ToucheSurBouton(o, static_cast<QKeyEvent*>(e));
      default:
        return false;
    }
  }

 private:
  // A validating button of the field's dialog, enabled, or null.
  QWidget* BoutonValidant(QWidget* w) const {
    QWidget* Bouton = w ? BoutonSous(w) : nullptr;
    if (!Bouton || Bouton->window() != FBoucle->FFenetre || !Bouton->isEnabled() || !EstBoutonValidation(Bouton))
      return nullptr;
    return Bouton;
  }

  bool DansLeChamp(const QWidget* w) const {
    const TBoucleSaisie& b = *FBoucle;
    return w && b.FChamp && (w == b.FChamp || b.FChamp->isAncestorOf(w));
  }

  // A press gives the focus before anyone sees the press: the field's loss of focus to a
  // validating button waits, while that button keeps the focus, for a click or its key.
  bool SortieVersBouton(QObject* o, QFocusEvent* e) {
    TBoucleSaisie& b = *FBoucle;
    auto* w = qobject_cast<QWidget*>(o);
    if (e->reason() != Qt::MouseFocusReason || !DansLeChamp(w) || b.FBouton || w == FRendue) return false;
    QWidget* Bouton = BoutonValidant(QApplication::focusWidget());
    if (!Bouton) return false;
    b.FSortieRetenue = w;
    b.FBoutonAttendu = Bouton;
    return true;
  }

  // The button holding the focus loses it: back to the field, the entry goes on; to another
  // validating button, that one holds it; elsewhere the field leaves by its own rule.
  void BoutonQuitte(const QFocusEvent* e) {
    TBoucleSaisie& b = *FBoucle;
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    QWidget* Focus = QApplication::focusWidget();
    if (DansLeChamp(Focus)) {
      b.FSortieRetenue = nullptr;
      b.FBoutonAttendu = nullptr;
    } else if (QWidget* Autre = BoutonValidant(Focus)) {
      b.FBoutonAttendu = Autre;
    } else {
      RendreSortie();
    }
  }

  // The loss of focus held back reaches the field after all: it leaves by its own rule.
  void RendreSortie() {
    TBoucleSaisie& b = *FBoucle;
    const QPointer<QWidget> w = b.FSortieRetenue;
    b.FSortieRetenue = nullptr;
    b.FBoutonAttendu = nullptr;
    if (!w || DansLeChamp(QApplication::focusWidget())) return;
    FRendue = w;
    QFocusEvent Sortie(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(w, &Sortie);
    FRendue = nullptr;
  }

  // A click (press and release on the button) or the button's key: the entry commits its text
  // and the button is clicked once the run has ended, or refuses it and the click is dropped; a
  // field that cannot commit leaves by its own rule and the button is clicked all the same.
  void Engager(QWidget* Bouton) {
    TBoucleSaisie& b = *FBoucle;
    const Engagement Fait = b.SurBoutonDialogue();
    if (Fait == EngagementAucun) {
      RendreSortie();
      if (!b.FTerminee) {
        FPassage = true;
        Cliquer(Bouton);
        FPassage = false;
        return;
      }
    }
    b.FSortieRetenue = nullptr;
    b.FBoutonAttendu = nullptr;
    b.FBouton = Bouton;
    b.FRejouer = Fait != EngagementRefuse;
  }

  // A window that is no dialog asked to close: the entry commits its text as for a validating
  // button, or leaves by its own rule when it cannot, and the window is asked again once the
  // entry has handed its value back; a text refused with its message keeps the window.
  void Fermeture() {
    TBoucleSaisie& b = *FBoucle;
    if (!b.SurBoutonDialogue || b.FFermeture || qobject_cast<QDialog*>(b.FFenetre.data())) return;
    const Engagement Fait = b.SurBoutonDialogue();
    if (Fait == EngagementRefuse) return;
    b.FFermeture = true;
    if (Fait == EngagementAucun) b.Terminer();
  }

  // Only a press of the left button and its release on the same button make a click; the press
  // itself does nothing, and one slid off the button before its release does nothing at all.
  bool BoutonDeDialogue(QObject* o, QMouseEvent* e) {
    TBoucleSaisie& b = *FBoucle;
    if (!b.SurBoutonDialogue) return false;
    auto* Cible = qobject_cast<QWidget*>(o);
    if (!Cible || Cible->isWindow()) return false;
    QWidget* Bouton = BoutonValidant(Cible);
    // The rest of a click already handed to the entry.
    if (b.FBouton) return Bouton == b.FBouton;
    if (e->button() != Qt::LeftButton) return false;
    if (e->type() == QEvent::MouseButtonRelease) {
      const QPointer<QWidget> Appuye = b.FBoutonAppuye;
      b.FBoutonAppuye = nullptr;
      if (!Appuye) return false;
      if (Appuye->isEnabled() && Appuye->rect().contains(Appuye->mapFromGlobal(e->globalPosition().toPoint())))
        Engager(Appuye);
      return true;
    }
    if (!Bouton) return false;
    b.FBoutonAppuye = Bouton;
    return true;
  }

  // Space on the validating button holding the focus (Enter too on a push button that takes it)
  // clicks it as the mouse does.
  bool ToucheSurBouton(QObject* o, QKeyEvent* e) {
    TBoucleSaisie& b = *FBoucle;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !b.SurBoutonDialogue || !CliqueLeBouton(w, e)) return false;
    if (b.FBouton) return w == b.FBouton;
    if (w != b.FBoutonAttendu || e->type() != QEvent::KeyPress) return false;
    QWidget* Bouton = BoutonValidant(w);
    if (!Bouton || e->isAutoRepeat()) return Bouton != nullptr;
    Engager(Bouton);
    return true;
  }

  static bool CliqueLeBouton(const QWidget* w, const QKeyEvent* e) {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Select) return true;
    const auto* p = qobject_cast<const QPushButton*>(w);
    return p && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (p->autoDefault() || p->isDefault());
  }

  TBoucleSaisie* FBoucle;
  bool FFinSiMasque;
  QWidget* FRendue = nullptr;
  // A click made by the guard itself, let through.
  bool FPassage = false;
};

TBoucleSaisie::TBoucleSaisie(QWidget* Champ, bool FinSiMasque)
    : FChamp(Champ),
      FFenetre(Champ ? Champ->window() : nullptr),
      FGarde(std::make_unique<TGarde>(this, FinSiMasque)),
      FFinSiMasque(FinSiMasque) {
  if (FFenetre) FFenetre->installEventFilter(FGarde.get());
  if (FChamp) {
    FChamp->installEventFilter(FGarde.get());
    QObject::connect(FChamp, &QObject::destroyed, &FBoucle, [this] { FBoucle.exit(FinChampDetruit); });
  }
}

TBoucleSaisie::~TBoucleSaisie() {
  if (FFenetre) FFenetre->removeEventFilter(FGarde.get());
  if (FChamp) {
    FChamp->removeEventFilter(FGarde.get());
    QObject::disconnect(FChamp, &QObject::destroyed, &FBoucle, nullptr);
  }
}

void TBoucleSaisie::Terminer() {
  FTerminee = true;
  FBoucle.exit(FinDemandee);
}

TBoucleSaisie::Fin TBoucleSaisie::Executer(const std::function<void()>& SurException) {
  if (!FChamp) return FinChampDetruit;
  if (FTerminee) return FinDemandee;
  if (FFinSiMasque && !FChamp->isVisible()) return FinChampMasque;
  // Only the validating buttons of the field's window are handed to the entry: elsewhere a press
  // ends it by its own rule.
  const bool Surveillance = SurBoutonDialogue && FFenetre;
  FBoutonsSurveilles = Surveillance;
  if (Surveillance) qApp->installEventFilter(FGarde.get());
  Fin Resultat = FinException;
  try {
    Resultat = static_cast<Fin>(FBoucle.exec());
  } catch (...) {
    if (Surveillance) qApp->removeEventFilter(FGarde.get());
    FBoutonsSurveilles = false;
    if (SurException) SurException();
    return FinException;
  }
  if (Surveillance) qApp->removeEventFilter(FGarde.get());
  FBoutonsSurveilles = false;
  // The close asked while the run lasted, once the caller has taken the entry's value.
  if (FFermeture && FFenetre && Resultat == FinDemandee) {
    BoutonARejouer = FFenetre;
    QTimer::singleShot(0, FFenetre.data(), [Fenetre = FFenetre] {
      if (BoutonARejouer == Fenetre) BoutonARejouer = nullptr;
      if (Fenetre) Fenetre->close();
    });
  }
  // The click runs once the caller has taken the entry's value.
  if (FRejouer && FBouton && Resultat == FinDemandee) {
    BoutonARejouer = FBouton;
    QTimer::singleShot(0, FBouton.data(), [Bouton = FBouton] {
      if (BoutonARejouer == Bouton) BoutonARejouer = nullptr;
      if (Bouton && Bouton->isEnabled() && Bouton->isVisible()) Cliquer(Bouton);
    });
  }
  return Resultat;
}

bool ToucheDesCommandes(const QKeyEvent* e) {
  if (!e || !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
  for (QKeySequence::StandardKey Edition : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
                                            QKeySequence::Redo, QKeySequence::SelectAll})
    if (e->matches(Edition)) return false;
  return true;
}

void MarquerBoutonValidation(QWidget* Bouton) {
  if (Bouton) Bouton->setProperty("BoutonValidation", true);
}

bool EstBoutonValidation(const QWidget* Bouton) { return Bouton && Bouton->property("BoutonValidation").toBool(); }

CommandeSaisie TControleurSaisie::Commande(int Touche, Qt::KeyboardModifiers) const {
  if (EstEntree(Touche)) return CommandeValider;
  if (Touche == Qt::Key_Escape) return CommandeAnnuler;
  return CommandeAucune;
}

TControleurSaisie* ControleurSaisies() {
  if (!FicheSaisies) return ControleurDeSecours();
  auto* c = FicheSaisies->findChild<TControleurSaisie*>(QStringLiteral("ControleurSaisies"), Qt::FindDirectChildrenOnly);
  if (!c) {
    c = new TControleurSaisie(FicheSaisies);
    c->setObjectName(QStringLiteral("ControleurSaisies"));
  }
  return c;
}

namespace {

// Shows the refusal once the field's change is over; the field keeps the focus.
template <typename Champ>
void SignalerRefus(Champ* C, const QString& Caractere, const QString& Nom) {
  QPointer<Champ> garde(C);
  QTimer::singleShot(0, C, [garde, Caractere, Nom] {
    if (!garde) return;
    garde->RefusAffiche = true;
    AfficherMessage(true, MessageCaractereHorsAnsi(Caractere, Nom), QString(), GenreAlerte, Boutons({BoutonOK}));
    if (!garde) return;
    garde->RefusAffiche = false;
    garde->setFocus(Qt::OtherFocusReason);
  });
}

// The line fields' check: the text composed, a character without a Windows-1252 form refused.
class TValidateurAnsi : public QValidator {
 public:
  TValidateurAnsi(QLineEdit* Champ, std::function<void(const QString&)> Refus,
                  std::function<QString(const QString&)> Forme = {})
      : QValidator(Champ), FChamp(Champ), FRefus(std::move(Refus)), FForme(std::move(Forme)) {}
  State validate(QString& Texte, int& Position) const override {
    QString compose = Texte.normalized(QString::NormalizationForm_C);
    if (FForme) compose = FForme(compose);
    if (compose != Texte) {
      Position = std::clamp(Position - static_cast<int>(Texte.size() - compose.size()), 0, static_cast<int>(compose.size()));
      Texte = compose;
    }
    const QString c = CaractereHorsAnsi(Texte);
    if (c.isEmpty()) return Acceptable;
    // Only what the user typed or pasted is told.
    if (FChamp->hasFocus()) FRefus(c);
    return Invalid;
  }

 private:
  QLineEdit* FChamp;
  std::function<void(const QString&)> FRefus;
  std::function<QString(const QString&)> FForme;
};

}  // namespace

TChampSimple::TChampSimple(QWidget* Parent) : QLineEdit(Parent), FControleur(ControleurSaisies()) {
  setValidator(new TValidateurAnsi(this, [this](const QString& c) { SignalerRefus(this, c, NomChamp); }));
}

void RefuserCaracteresHorsAnsi(QLineEdit* Champ, const QString& NomChamp, std::function<QString(const QString&)> Forme) {
  if (Champ == nullptr) return;
  QPointer<QLineEdit> garde(Champ);
  Champ->setValidator(new TValidateurAnsi(
      Champ,
      [garde, NomChamp](const QString& c) {
        QTimer::singleShot(0, garde, [garde, c, NomChamp] {
          AfficherMessage(true, MessageCaractereHorsAnsi(c, NomChamp), QString(), GenreAlerte, Boutons({BoutonOK}));
          if (garde) garde->setFocus(Qt::OtherFocusReason);
        });
      },
      std::move(Forme)));
}

bool AccepterNomSaisi(QString& Nom, const QString& NomChamp, bool NonVide) {
  Nom = NomSaisi(Nom);
  if (!Nom.isEmpty() || !NonVide) return true;
  QApplication::beep();
  AfficherMessage(true, MessageNomVide(NomChamp), QString(), GenreAlerte, Boutons({BoutonOK}));
  return false;
}

void TChampSimple::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (AutoSelect) selectAll();
}

// ---------------------------------------------------------------------------------------------
// Simple field

TChampsSaisieSimple::TChampsSaisieSimple(QWidget* Parent) : TEditeurSaisie<TChampSimple>(Parent) {
  hide();
  AutoSelect = false;
  SetBordure(false);
}

void TChampsSaisieSimple::focusOutEvent(QFocusEvent* e) {
  TChampSimple::focusOutEvent(e);
  if (RefusAffiche || !PerteDeFocusEnCours(e, ChampSimpleEnCours) || FocusVersListeProprietaire(this, e)) return;
  Signaler(SaisieAnnulee);
}

void Terminer(TChampsSaisieSimple* Champ, bool Valider) {
  if (!Champ) return;
  Champ->Signaler(Valider && (!Champ->NonVide || !Champ->text().isEmpty()) ? SaisieValidee : SaisieAnnulee);
}

void AnnulerSaisieEnCours() {
  if (ChampSimpleEnCours) ChampSimpleEnCours->Signaler(SaisieAnnulee);
  if (TexteEnCours) TexteEnCours->Signaler(SaisieAnnulee);
  if (DateEnCours) DateEnCours->Signaler(SaisieAnnulee);
}

void ValiderSaisieEnCours() {
  const auto Valider = [](auto* Editeur) {
    if (Editeur && Editeur->Etat == 0 && !Editeur->ValiderPourBouton()) Editeur->Signaler(SaisieAnnulee);
  };
  Valider(ChampSimpleEnCours.data());
  Valider(TexteEnCours.data());
  Valider(DateEnCours.data());
}

bool SaisirChampZone(QWidget* Parent, uint8_t Genre, const QRect& Rect, uint16_t LongueurMax, bool SelectionAuto,
                     bool NonVide, bool Bordure, QString& Texte, const QString& NomChamp) {
  if (!Parent || ChampSimpleEnCours) return false;
  auto* Champ = new TChampsSaisieSimple(Parent);
  Champ->NomChamp = NomChamp;
  Champ->SetBordure(Bordure);
  Champ->setFont(Parent->font());
  Champ->resize(Champ->width(), std::max(0, Rect.height()));
  Champ->TypeDonnee = Genre;
  Champ->setMaxLength(LongueurMax);
  Champ->setText(Texte);
  Champ->setCursorPosition(0);
  Champ->AutoSelect = SelectionAuto;
  Champ->NonVide = NonVide;
  return Executer(Champ, ChampSimpleEnCours, Rect, [&](TChampsSaisieSimple* c) { Texte = c->text(); });
}

bool SaisirChampCellule(TVekCustomList* Liste, uint8_t Genre, int32_t Colonne, int32_t Ligne, uint16_t LongueurMax,
                        bool SelectionAuto, bool NonVide, QString& Texte, const QString& NomChamp) {
  if (!Liste || ChampSimpleEnCours) return false;
  auto* Champ = new TChampsSaisieSimple(Liste->viewport());
  Champ->NomChamp = NomChamp;
  Champ->SetBordure(false);
  TexteNoir(Champ, Liste->font());
  Champ->resize(Champ->width(), Liste->RowHeights(Ligne));
  Champ->TypeDonnee = Genre;
  Champ->setMaxLength(LongueurMax);
  Champ->setText(Texte);
  Champ->setCursorPosition(0);
  Champ->AutoSelect = SelectionAuto;
  Champ->NonVide = NonVide;
  return Executer(Champ, ChampSimpleEnCours, Liste->CellRect(Colonne, Ligne),
                  [&](TChampsSaisieSimple* c) { Texte = c->text(); });
}

// ---------------------------------------------------------------------------------------------
// Text editor

TChampsSaisieTexte::TChampsSaisieTexte(QWidget* Parent) : TEditeurSaisie<QPlainTextEdit>(Parent) {
  hide();
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    QString t = toPlainText();
    // Composed; a character the base cannot hold takes the text back to before it was typed.
    const QString compose = t.normalized(QString::NormalizationForm_C);
    const QString refuse = CaractereHorsAnsi(compose);
    if (!refuse.isEmpty() && hasFocus()) {
      const int position = textCursor().position() - static_cast<int>(t.size() - FTexteAccepte.size());
      {
        QSignalBlocker Bloque(this);
        setPlainText(FTexteAccepte);
        QTextCursor c = textCursor();
        c.setPosition(std::clamp(position, 0, static_cast<int>(FTexteAccepte.size())));
        setTextCursor(c);
      }
      SignalerRefus(this, refuse, NomChamp);
      return;
    }
    if (compose != t || t.length() > LongueurMaximale) {
      QSignalBlocker Bloque(this);
      const int position = textCursor().position() - static_cast<int>(t.size() - compose.size());
      t = compose.left(LongueurMaximale);
      setPlainText(t);
      QTextCursor c = textCursor();
      c.setPosition(std::clamp(position, 0, static_cast<int>(t.size())));
      setTextCursor(c);
    }
    FTexteAccepte = t;
  });
}

void TChampsSaisieTexte::focusOutEvent(QFocusEvent* e) {
  QPlainTextEdit::focusOutEvent(e);
  if (RefusAffiche || !PerteDeFocusEnCours(e, TexteEnCours)) return;
  if (ValiderEnSortie && !NonVide)
    Signaler(SaisieValidee);
  else
    Signaler(toPlainText().isEmpty() ? SaisieAnnulee : SaisieValidee);
}

int HauteurTexte(const QFont& Police, int LongueurMax, int LargeurColonne) {
  const int Hauteur = QFontInfo(Police).pixelSize();
  const int LargeurW = QFontMetrics(Police).horizontalAdvance(QStringLiteral("w"));
  const double Lignes = std::nearbyint(static_cast<double>(LongueurMax) * LargeurW / std::max(1, LargeurColonne));
  return (Hauteur + 2) * (static_cast<int>(Lignes) + 1);
}

bool SaisirTexteCellule(TVekStringList* Liste, int32_t Colonne, int32_t Ligne, uint16_t LongueurMax, bool NonVide,
                        bool ValiderEnSortie, QString& Texte) {
  if (!Liste || TexteEnCours) return false;
  auto* Champ = new TChampsSaisieTexte(Liste->viewport());
  TexteNoir(Champ, Liste->font());
  Champ->LongueurMaximale = LongueurMax;
  Champ->setPlainText(Texte);
  Champ->NonVide = NonVide;
  Champ->ValiderEnSortie = ValiderEnSortie;
  const int Largeur = Liste->LargeurColonne(Liste->NumeroColonneAffichee(Colonne + 1));
  const int Hauteur = HauteurTexte(Liste->font(), LongueurMax, Largeur);
  QRect r = Liste->CellRect(Colonne, Ligne);
  // Scroll the list up until the editor fits below the cell or the cell reaches the first scrolling row.
  const int Limite = Liste->RowHeights(0) + (Liste->FixedRows() > 0 ? 1 : 0);
  while (r.top() + Hauteur > Liste->viewport()->height() && r.top() > Limite) {
    const int32_t Haut = Liste->TopRow();
    Liste->SetTopRow(Haut + 1);
    if (Liste->TopRow() == Haut) break;
    r.moveTop(r.top() - (Liste->RowHeights(Haut) + 1));
  }
  r.setRight(r.right() + 1);
  r.setHeight(Hauteur);
  Champ->resize(Largeur, Hauteur);
  Liste->InvaliderListe();
  return Executer(Champ, TexteEnCours, r, [&](TChampsSaisieTexte* c) { Texte = c->toPlainText(); });
}

// ---------------------------------------------------------------------------------------------
// Date editor

TChampsSaisieDate::TChampsSaisieDate(QWidget* Parent) : TEditeurSaisie<QDateTimeEdit>(Parent) {
  hide();
  setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

void TChampsSaisieDate::FixerCalendrier(bool Calendrier) {
  setCalendarPopup(Calendrier);
  if (Calendrier) calendarWidget()->window()->installEventFilter(this);
}

bool TChampsSaisieDate::eventFilter(QObject* o, QEvent* e) {
  // Closing the drop-down calendar ends the edit with the day picked.
  if (e->type() == QEvent::Hide && DateEnCours == this && calendarPopup() && o == calendarWidget()->window()) {
    Etat = 0;
    Signaler(SaisieValidee);
  }
  return QDateTimeEdit::eventFilter(o, e);
}

void TChampsSaisieDate::focusOutEvent(QFocusEvent* e) {
  QDateTimeEdit::focusOutEvent(e);
  // The focus leaves for another control before the picker is told it was left: a click
  // elsewhere cancels.
  if (PerteDeFocusEnCours(e, DateEnCours)) Signaler(SaisieAnnulee);
}

bool SaisirDateZone(QWidget* Parent, const QRect& Rect, bool NonVide, TypeDate DateMin, TypeDate DateMax,
                    bool Calendrier, TypeDate& Date) {
  if (!Parent || DateEnCours) return false;
  auto* Champ = new TChampsSaisieDate(Parent);
  Champ->setFont(Parent->font());
  Champ->resize(Champ->width(), Rect.height());
  if (DateMin > 0) Champ->setMinimumDateTime(DateTempsDe(DateMin));
  if (DateMax > 0) Champ->setMaximumDateTime(DateTempsDe(DateMax));
  Champ->setDateTime(DateTempsDe(Date));
  Champ->FixerCalendrier(Calendrier);
  Champ->NonVide = NonVide;
  return Executer(Champ, DateEnCours, Rect, [&](TChampsSaisieDate* c) { Date = JoursDe(c->dateTime()); });
}
