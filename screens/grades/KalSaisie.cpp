/*
 * Runs the in-place entry of a grade or coefficient as a blocking call: the field is laid over a
 * cell and a local event loop runs until the entry ends. Keys, loss of focus and outside requests
 * all go through Signaler, which adds flags to Etat and stops the loop. Saisir then copies the
 * outcome to EtatSaisie, and the two public entry functions convert the text only if it was
 * validated. ChampSaisieNote marks the running entry, so a second one is refused until the first
 * has returned. The remaining functions let other code query, cancel or validate an edit, and
 * explain why a locked service cannot be changed.
 */
#include "KalSaisie.h"

#include "EcnOnglets.h"
#include "Interaction.h"
#include "KalService.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLListe.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLocale>
#include <QStringList>

#include <exception>

// Static because the field is scheduled for deletion before its caller can look at the outcome.
uint8_t TChampsSaisieNoteOuCoefficient::EtatSaisie = 0;
QPointer<TChampsSaisieNoteOuCoefficient> ChampSaisieNote;

namespace {

// Built with the current locale, since it is compared with the field's text to recognise a zero
// grade.
QString TexteZero() { return QLocale().toString(0.0, 'f', 2); }

void SignalerCaractereRefuse(TChampsSaisieNoteOuCoefficient* Champ, QChar Caractere) {
  using T = TChampsSaisieNoteOuCoefficient;
  // An entry is refused once only. Invalide is set before the message opens, so a loss of focus or
  // a second check meanwhile finds the entry already ended.
  if (Champ->Etat & T::Invalide) return;
  Champ->Signaler(T::Invalide);
  AfficherMessage(true,
                  MessageCaractereRefuse(Caractere, Champ->ModeCoefficient == 0 && Champ->NotesSpeciales,
                                         Champ->MinValue(), Champ->MaxValue()),
                  QString(), GenreAlerte, Boutons({BoutonOK}));
}

void SignalerValeurHorsLimites(TVekEdit* Edit) {
  using T = TChampsSaisieNoteOuCoefficient;
  auto* Champ = dynamic_cast<T*>(Edit);
  if (Champ == nullptr || (Champ->Etat & T::Invalide)) return;
  Champ->Signaler(T::Invalide);
  AfficherMessage(true, MessageHorsLimites(Champ->MinValue(), Champ->MaxValue()), QString(), GenreAlerte,
                  Boutons({BoutonOK}));
}

}  // namespace

QString MessageHorsLimites(double Minimum, double Maximum) {
  const QLocale l;
  return Traduire("KalSaisieLaValeurDoit", QString::fromUtf8("La valeur doit être comprise entre ")) + u' ' +
         l.toString(Minimum, 'f', 2) + u' ' + Traduire("KalSaisieEt", QStringLiteral("et")) + u' ' +
         l.toString(Maximum, 'f', 2) + u'.';
}

// Builds the refusal from the character, the range and the decimal separator of the locale. For a
// grade it adds the initial of each special text that is not empty, for instance "A pour Abs" if
// the text for an absence is "Abs".
QString MessageCaractereRefuse(QChar Caractere, bool Note, double Minimum, double Maximum) {
  const QLocale l;
  QString m = Traduire("KalSaisieCaractereRefuse", QString::fromUtf8("Le caractère « %1 » n'est pas accepté ici."))
                  .arg(Caractere);
  const QString Tapez = Note ? Traduire("KalSaisieTapezNote", QString::fromUtf8("Tapez une note de %1 à %2"))
                             : Traduire("KalSaisieTapezNombre", QString::fromUtf8("Tapez un nombre de %1 à %2"));
  m += QStringLiteral("\r\n") + Tapez.arg(l.toString(Minimum, 'f', 2), l.toString(Maximum, 'f', 2)) +
       Traduire("KalSaisieDecimales", QString::fromUtf8(" (décimales après « %1 »)")).arg(l.decimalPoint());
  if (Note) {
    QStringList lettres;
    for (const QString* s : {&TexteAbsent(), &TexteDispense(), &TexteNonNote()})
      if (!s->isEmpty())
        lettres << Traduire("KalSaisieLettrePour", QStringLiteral("%1 pour %2")).arg(QString(s->at(0).toUpper()), *s);
    if (!lettres.isEmpty())
      m += QStringLiteral(", ") + Traduire("KalSaisieOu", QStringLiteral("ou")) + u' ' + lettres.join(QStringLiteral(", "));
  }
  return m + u'.';
}

TChampsSaisieNoteOuCoefficient::TChampsSaisieNoteOuCoefficient(QWidget* Proprietaire, int Bordure, uint8_t Mode,
                                                               double Minimum, double Maximum)
    : TVekEdit(Proprietaire), ModeCoefficient(Mode) {
  hide();
  SetDecimals(2);
  SetMinValue(Minimum);
  SetMaxValue(Maximum);
  // Five characters hold "20,00"; a negative minimum needs a sixth for the sign.
  setMaxLength(Minimum >= 0 ? 5 : 6);
  setFrame(Bordure > 0);
  setFocusPolicy(Qt::StrongFocus);
}

void TChampsSaisieNoteOuCoefficient::Signaler(uint8_t Bits) {
  Etat |= Bits;
  // Boucle is null outside a run, and the flags are then simply recorded.
  if (Etat != 0 && Boucle != nullptr) Boucle->Terminer();
}

// Expects the character typed, in either case for the special letters. isDigit also accepts digits
// of other scripts, hence the limit to ASCII. A coefficient takes no space and no letter.
bool TChampsSaisieNoteOuCoefficient::CaractereAdmis(QChar c) const {
  if (c.isDigit() && c.unicode() < 128) return true;
  if (c == u',' || c == u'.') return true;
  if (c == u'+' || c == u'-') return MinValue() < 0;
  if (ModeCoefficient != 0) return false;
  if (c == u' ') return true;
  if (!NotesSpeciales) return false;
  for (const QString* s : {&TexteAbsent(), &TexteDispense(), &TexteNonNote()})
    if (!s->isEmpty() && s->at(0).toUpper() == c.toUpper()) return true;
  return false;
}

// Typing '-' on "12,50" gives "-12,50", and a second '-' gives "12,50" back; '+' only removes the
// sign. An empty field or a special grade is first replaced by zero. The caret is left before the
// first digit, after any minus sign.
void TChampsSaisieNoteOuCoefficient::ChangerSigne(QChar Signe) {
  QString t = text();
  const bool AvaitSigne = !t.isEmpty() && (t[0] == u'-' || t[0] == u'+');
  const bool Negatif = AvaitSigne && t[0] == u'-';
  if (AvaitSigne) t.remove(0, 1);
  if (t.isEmpty() || TexteSpecial()) t = TexteZero();
  // '+' makes the value positive, '-' changes its sign.
  if (Signe == u'-' && !Negatif) {
    setText(u'-' + t);
    setCursorPosition(1);
  } else {
    setText(t);
    setCursorPosition(0);
  }
}

// With "Abs" shown after an 'a', a 'b' makes "ab", which still begins the text, so the key is
// absorbed. Without this the 'b' would be noted as a refused character. A letter that does not
// fit, or one beyond the end of the text, gives false and is handled as an ordinary key.
bool TChampsSaisieNoteOuCoefficient::SuiteTexteSpecial(QChar c) {
  if (FFrappeSpeciale.isEmpty() || !TexteSpecial()) return false;
  const QString Suite = FFrappeSpeciale + c;
  if (Suite.size() > text().size() || !text().startsWith(Suite, Qt::CaseInsensitive)) return false;
  FFrappeSpeciale = Suite;
  return true;
}

bool TChampsSaisieNoteOuCoefficient::TexteSpecial() const {
  const QString t = text();
  return t == TexteAbsent() || t == TexteDispense() || t == TexteNonNote();
}

// Reports a refusal only by setting Invalide in Etat, which callers test afterwards. A refused
// character takes precedence over the range check, since the text shown does not contain it.
void TChampsSaisieNoteOuCoefficient::DoExit() {
  if (!FCaractereRefuse.isNull()) {
    const QChar c = FCaractereRefuse;
    FCaractereRefuse = QChar();
    SignalerCaractereRefuse(this, c);
    return;
  }
  // An empty grade or a special one has no number to compare with the range; an empty coefficient
  // does go through the check.
  if (ModeCoefficient == 0 && (text().isEmpty() || TexteSpecial())) return;
  // Equal bounds mean that no range is checked.
  if (MinValue() == MaxValue()) return;
  double v = 0;
  if (!LireValeur(v) || v < MinValue() || v > MaxValue()) {
    if (OnInvalidEntry) OnInvalidEntry(this);
  }
}

// Handles the keys in order of priority: cancelling, validating, clearing a grade, then
// characters. What remains, such as moving the caret or typing an ordinary digit, goes to the base
// class.
void TChampsSaisieNoteOuCoefficient::keyPressEvent(QKeyEvent* e) {
  // Every key stays in the field, modifiers included: none goes on to the list below.
  e->accept();
  const int k = e->key();
  if (k == Qt::Key_Escape) {
    FCaractereRefuse = QChar();
    Signaler(Annulee);
    return;
  }
  if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Return || k == Qt::Key_Enter) {
    // The loop is asked to end before the check, yet the check still counts: this handler runs
    // inside the loop, so Saisir reads Etat only after DoExit has had the chance to add Invalide.
    Signaler(Terminee | ValideeParTouche);
    DoExit();
    FCaractereRefuse = QChar();
    return;
  }
  if (isReadOnly()) {
    TVekEdit::keyPressEvent(e);
    e->accept();
    return;
  }
  // A grade cleared whole (its zero, a special grade, or all of its text selected) empties the
  // field, which deletes the grade; it never leaves a 0 behind.
  const bool toutSelectionne = hasSelectedText() && selectedText() == text();
  // Cutting part of the text is left to the base class; only a cut of the whole text counts as
  // deleting the grade, and the text is then copied by hand before it is cleared.
  const bool couper = e->matches(QKeySequence::Cut) && toutSelectionne;
  const bool effacement = (k == Qt::Key_Delete || k == Qt::Key_Backspace) &&
                          (text() == TexteZero() || TexteSpecial() || toutSelectionne);
  if (ModeCoefficient == 0 && (effacement || couper)) {
    if (couper) copy();
    clear();
    FCaractereRefuse = QChar();
    FFrappeSpeciale.clear();
    return;
  }
  const QString t = e->text();
  // Combinations such as Ctrl+C are not typed characters, so they skip the filter and reach the
  // base class.
  const bool controle = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (t.size() == 1 && !controle && t[0].isPrint()) {
    // Must precede the test of admitted characters, which would refuse the later letters of a
    // special grade.
    if (ModeCoefficient == 0 && SuiteTexteSpecial(t[0])) return;
    FFrappeSpeciale.clear();
    const QChar c = t[0].toUpper();
    if (!CaractereAdmis(c)) {
      // Not typed: the entry is refused when it ends, naming the first such character.
      if (FCaractereRefuse.isNull()) FCaractereRefuse = t[0];
      return;
    }
    if (c == u'+' || c == u'-') {
      ChangerSigne(c);
      return;
    }
    if (ModeCoefficient == 0) {
      // The letter replaces the whole text, whatever the caret position, and forgets an earlier
      // refused character because the text is whole again. If two special texts share an initial,
      // the first in this order wins.
      for (const QString* s : {&TexteAbsent(), &TexteDispense(), &TexteNonNote()}) {
        if (!NotesSpeciales) break;
        if (!s->isEmpty() && s->at(0).toUpper() == c) {
          setText(*s);
          FCaractereRefuse = QChar();
          FFrappeSpeciale = t[0];
          return;
        }
      }
      // A text set from code starts with the caret at 0, so the digit replaces the leading zero.
      if (TexteSpecial()) {
        setText(TexteZero());
        setCursorPosition(0);
      }
      // A space empties the grade, as deleting the whole text does.
      if (c == u' ') {
        clear();
        FCaractereRefuse = QChar();
        return;
      }
      if (text().isEmpty()) {
        setText(TexteZero());
        setCursorPosition(0);
      }
    }
  }
  TVekEdit::keyPressEvent(e);
  e->accept();
}

bool TChampsSaisieNoteOuCoefficient::event(QEvent* e) {
  // A command's key reaches its command, which cancels the entry.
  if (e->type() == QEvent::ShortcutOverride && ToucheDesCommandes(static_cast<QKeyEvent*>(e))) {
    // Left unaccepted, the override lets Qt treat the key as a shortcut; returning true keeps the
    // base class from claiming it for the field.
    e->ignore();
    return true;
  }
  return TVekEdit::event(e);
}

void TChampsSaisieNoteOuCoefficient::keyReleaseEvent(QKeyEvent* e) {
  TVekEdit::keyReleaseEvent(e);
  // An unaccepted release would go on to the parent widget.
  e->accept();
}

void TChampsSaisieNoteOuCoefficient::focusOutEvent(QFocusEvent* e) {
  // A menu or another window taking the keyboard for a moment does not end the entry.
  if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
  // Losing the focus in another way cancels the entry. When Etat already holds a flag, as while a
  // refusal message is open, the outcome stays as it is.
  if (Etat == 0) Signaler(Terminee | Annulee);
}

void PositionnerChampSaisie(TChampsSaisieNoteOuCoefficient* Champ, const QRect& Rectangle) {
  const bool Visible = Champ->isVisible();
  Champ->setGeometry(Rectangle.left(), Rectangle.top(), Rectangle.width() - 1, Rectangle.height() - 1);
  Champ->setTextMargins(2, 0, 0, 0);
  Champ->show();
  if (!Visible) Champ->update();
  Champ->setFocus();
}

// The bare throw recovers the exception being handled in order to read its message; with none
// active it would terminate the program. Champ may be null if the field was freed during the run.
void SurExceptionSaisie(TChampsSaisieNoteOuCoefficient* Champ) {
  using T = TChampsSaisieNoteOuCoefficient;
  if (Champ != nullptr) Champ->Etat |= T::Invalide;
  QString Message = QStringLiteral("Erreur pendant la saisie");
  try {
    throw;
  } catch (const std::exception& e) {
    Message = QString::fromUtf8(e.what());
  } catch (...) {
  }
  AfficherMessage(true, Message, QString(), GenreAlerte, Boutons({BoutonOK}));
}

namespace {

// Runs one entry with a field already set up; true when a value was validated, in Texte.
bool Saisir(TChampsSaisieNoteOuCoefficient* Champ, QWidget* Parent, const QRect& Rectangle, bool AutoSelect,
            QString& Texte) {
  using T = TChampsSaisieNoteOuCoefficient;
  ChampSaisieNote = Champ;
  // The field belongs to the list and can be destroyed with it while the loop runs, so everything
  // after the loop tests this guarded pointer first.
  QPointer<T> Garde(Champ);
  Champ->setFont(Parent->font());
  Champ->AutoSelect = AutoSelect;
  Champ->OnInvalidEntry = SignalerValeurHorsLimites;
  T::EtatSaisie = 0;
  Champ->Etat = 0;
  // The run ends too when the field is hidden with its list, or freed with it.
  TBoucleSaisie Boucle(Champ, true);
  Champ->Boucle = &Boucle;
  // A button of the dialog pressed: the value is validated as by Enter, or refused with its message.
  Boucle.SurBoutonDialogue = [&Garde] {
    if (!Garde) return TBoucleSaisie::EngagementAucun;
    Garde->Signaler(T::Terminee | T::ValideeParTouche);
    // DoExit may show a message and let events run, which is why the pointer is tested again on
    // the next line.
    Garde->DoExit();
    return Garde && !(Garde->Etat & T::Invalide) ? TBoucleSaisie::EngagementFait : TBoucleSaisie::EngagementRefuse;
  };
  PositionnerChampSaisie(Champ, Rectangle);
  if (AutoSelect) Champ->selectAll();
  const TBoucleSaisie::Fin Fin = Boucle.Executer([&] { SurExceptionSaisie(Garde); });
  uint8_t Etat = Garde ? Garde->Etat : 0;
  if (Fin == TBoucleSaisie::FinException) Etat |= T::Invalide;
  // A loop that ended without any flag, for instance because the field was hidden, counts as a
  // cancellation.
  if (Etat == 0) Etat = T::Annulee;
  T::EtatSaisie = Etat;
  if (Garde) {
    // Boucle is a local variable, so the field must let go of it before this function returns.
    // Doing so before hide also prevents the resulting loss of focus from reaching a loop that has
    // finished.
    Champ->Boucle = nullptr;
    Champ->hide();
    Texte = Champ->text();
    Champ->deleteLater();
  }
  ChampSaisieNote = nullptr;
  // Terminee alone is not enough: a loss of focus sets it together with Annulee, and a refused
  // value together with Invalide.
  return Garde && (Etat & T::Terminee) && !(Etat & (T::Annulee | T::Invalide));
}

}  // namespace

// Note is both the starting value and the result, and it is changed only when true is returned.
// texte likewise carries the initial text in and the typed text out.
bool SaisirNoteZone(QWidget* Liste, const QRect& Rectangle, bool AutoSelect, int Bordure, ValeurNote Minimum,
                    ValeurNote Maximum, ValeurNote& Note, bool NotesSpeciales) {
  if (ChampSaisieNote != nullptr || Liste == nullptr) return false;
  auto* champ = new TChampsSaisieNoteOuCoefficient(Liste, Bordure, 0, NoteEnReel(Minimum), NoteEnReel(Maximum));
  champ->NotesSpeciales = NotesSpeciales;
  QString texte;
  NoteEnTexte(Note, false, texte);
  champ->setText(texte);
  if (!Saisir(champ, Liste, Rectangle, AutoSelect, texte)) return false;
  try {
    Note = TexteEnNote(texte);
  } catch (const std::exception&) {
    // The entry had ended as valid, so the failed conversion is added to the published state for
    // callers that read EtatSaisie.
    TChampsSaisieNoteOuCoefficient::EtatSaisie |= TChampsSaisieNoteOuCoefficient::Invalide;
    return false;
  }
  return true;
}

// Follows the same course as SaisirNoteZone in mode 1, where special letters and spaces are
// refused and an empty text is not accepted as a deletion.
bool SaisirCoefficientZone(QWidget* Controle, const QRect& Rectangle, bool AutoSelect, int Bordure, uint16_t Minimum,
                           uint16_t Maximum, uint16_t& Coefficient) {
  if (ChampSaisieNote != nullptr || Controle == nullptr) return false;
  auto* champ = new TChampsSaisieNoteOuCoefficient(Controle, Bordure, 1, ValeurEnReel(Minimum), ValeurEnReel(Maximum));
  QString texte;
  ValeurEnTexte(Coefficient, false, texte);
  champ->setText(texte);
  if (!Saisir(champ, Controle, Rectangle, AutoSelect, texte)) return false;
  try {
    Coefficient = TexteEnValeur(texte);
  } catch (const std::exception&) {
    TChampsSaisieNoteOuCoefficient::EtatSaisie |= TChampsSaisieNoteOuCoefficient::Invalide;
    return false;
  }
  return true;
}

bool EditionEnCoursSaisie() {
  return SaisieEnCours || (ChampSaisieNote != nullptr && ChampSaisieNote->isVisible()) || EditionListeEnCours;
}

// True means that an edit was running when asked. A grade field is only told to stop: its Saisir
// call is still on the stack and finishes once control returns to its loop.
bool AnnulerEditionEnCoursSaisie() {
  if (!EditionEnCoursSaisie()) return false;
  if (ChampSaisieNote != nullptr) ChampSaisieNote->Signaler(TChampsSaisieNoteOuCoefficient::Annulee);
  // The text and date editors end too, so that the command that asked can run next time.
  if (SaisieEnCours) AnnulerSaisieEnCours();
  return true;
}

bool TerminerEditionEnCoursSaisie() {
  using T = TChampsSaisieNoteOuCoefficient;
  if (ChampSaisieNote != nullptr && ChampSaisieNote->Etat == 0) {
    // A guarded copy is needed because events handled during the message can free the field or
    // reset ChampSaisieNote.
    const QPointer<T> champ = ChampSaisieNote;
    champ->Signaler(T::Terminee | T::ValideeParTouche);
    champ->DoExit();
    // A refused grade stops here, before the text and date editors are validated.
    if (champ && (champ->Etat & T::Invalide)) return false;
  }
  if (SaisieEnCours) ValiderSaisieEnCours();
  return true;
}

namespace {

// Fin is the UTF-8 end of the sentence, after the comma. The record tells whether to write
// "service" or "sous-service".
void SignalerServiceVerrouille(uint32_t Service, const char* Fin) {
  QString mot;
  {
    // The inner block restores the current service before the message opens, so code run while it
    // is shown finds the table where it was.
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, Service);
    mot = TableServices->EstService ? QStringLiteral("service") : QStringLiteral("sous-service");
  }
  AfficherMessage(true,
                  QStringLiteral("Ce ") + mot + QStringLiteral(" ") +
                      QString::fromUtf8("contenant au moins un devoir noté dans une période cloturée,") +
                      QStringLiteral(" ") + QString::fromUtf8(Fin),
                  QString(), GenreAlerte, Boutons({BoutonOK}));
}

}  // namespace

void SignalerFacultatifVerrouille(uint32_t Service) {
  SignalerServiceVerrouille(Service, "vous ne pouvez plus indiquer s'il est facultatif ou non.");
}

void SignalerRattachementVerrouille(uint32_t Service) {
  SignalerServiceVerrouille(Service, "vous ne pouvez plus modifier son rattachement.");
}

void SignalerCoefficientVerrouille(uint32_t Service) {
  SignalerServiceVerrouille(Service, "vous ne pouvez plus modifier son coefficient.");
}
