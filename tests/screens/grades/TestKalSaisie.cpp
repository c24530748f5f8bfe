/*
 * Checks the edit field for grades and coefficients at two levels: key events sent straight to a
 * bare field, then complete entries through SaisirNoteZone and SaisirCoefficientZone. Those calls
 * block in an event loop until the entry ends, so a test queues its keys first and reads the
 * value, the state flags and the recorded messages once the call has returned. The interaction
 * object, the default locale and the static T::EtatSaisie are shared by the whole process, so the
 * fixtures set or reset them around their tests. The last test stands apart and checks the
 * messages about locked services on real tables.
 */
#include "KalSaisie.h"
#include "EcransScriptes.h"

#include "EcnOnglets.h"
#include "InteractionScriptee.h"
#include "KalService.h"
#include "KalTables.h"
#include "TableInd.h"
#include "VCLListeColonnes.h"
#include "VekMessage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

using T = TChampsSaisieNoteOuCoefficient;

// sendEvent delivers at once and does not take ownership, so the event can live on the stack and
// its effect can be checked on the next line. It goes to W whether or not W has the focus.
void Touche(QWidget* W, int Cle, const QString& Texte = QString()) {
  QKeyEvent e(QEvent::KeyPress, Cle, Qt::NoModifier, Texte);
  QApplication::sendEvent(W, &e);
}

// Digits get their real key code, for example '7' gives Key_0 + 7 = Key_7. Other characters carry
// only their text under Key_unknown, so a test that depends on the key code of a comma or a letter
// calls Touche itself.
void Taper(QWidget* W, const QString& Texte) {
  for (QChar c : Texte) Touche(W, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, QString(c));
}

class ChampNote : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    FixerInteraction(&Interaction);
    Champ = new T(&Parent, 1, 0, 0.0, 20.0);
    // The field's refusal is seen only through this handler: it sets the Invalide bit that the
    // tests read, and Refus counts how often it was called.
    Champ->OnInvalidEntry = [this](TVekEdit*) {
      Champ->Etat |= T::Invalide;
      ++Refus;
    };
    Champ->Etat = 0;
  }
  void TearDown() override {
    delete Champ;
    FixerInteraction(nullptr);
    // EtatSaisie is static and outlives the field, so flags left by one test would still be set in
    // the next.
    T::EtatSaisie = 0;
  }
  QWidget Parent;
  T* Champ = nullptr;
  InteractionScriptee Interaction;
  int Refus = 0;
};

// Text and state are both compared by equality, so a flag too many fails a case as surely as one
// missing. The ignored minus sign, for example, must leave "5,00" and a state of 0.
TEST_F(ChampNote, KeysOfAGradeField) {
  struct Cas {
    const char* Libelle;
    QString Depart;
    std::vector<std::pair<int, QString>> Touches;
    QString Attendu;
    uint8_t Etat;
  } cas[] = {
      {"a gives Abs", QStringLiteral("12,50"), {{Qt::Key_A, "a"}}, QStringLiteral("Abs"), 0},
      {"D gives Disp", QStringLiteral(""), {{Qt::Key_D, "D"}}, QStringLiteral("Disp"), 0},
      {"n gives N.not", QStringLiteral("3,00"), {{Qt::Key_N, "n"}}, QStringLiteral("N.not"), 0},
      {"a digit after a special grade starts from zero", QStringLiteral("Abs"), {{Qt::Key_7, "7"}}, QStringLiteral("7,00"), 0},
      {"space empties", QStringLiteral("12,50"), {{Qt::Key_Space, " "}}, QString(), 0},
      {"delete on zero empties", QStringLiteral("0,00"), {{Qt::Key_Delete, ""}}, QString(), 0},
      {"backspace on a special grade empties", QStringLiteral("Disp"), {{Qt::Key_Backspace, ""}}, QString(), 0},
      {"no sign when the minimum is 0", QStringLiteral("5,00"), {{Qt::Key_Minus, "-"}}, QStringLiteral("5,00"), 0},
      {"escape cancels", QStringLiteral("5,00"), {{Qt::Key_Escape, ""}}, QStringLiteral("5,00"), T::Annulee},
      {"enter ends", QStringLiteral("5,00"), {{Qt::Key_Return, ""}}, QStringLiteral("5,00"), T::Terminee | T::ValideeParTouche},
      {"tab ends", QStringLiteral("Abs"), {{Qt::Key_Tab, ""}}, QStringLiteral("Abs"), T::Terminee | T::ValideeParTouche},
      {"enter on an empty field ends", QString(), {{Qt::Key_Enter, ""}}, QString(), T::Terminee | T::ValideeParTouche},
  };
  for (const Cas& c : cas) {
    // Flags would otherwise carry over: the Annulee bit of the escape case would still be set when
    // the enter case is compared.
    Champ->Etat = 0;
    Champ->setText(c.Depart);
    Champ->setCursorPosition(0);
    for (const auto& [cle, texte] : c.Touches) Touche(Champ, cle, texte);
    EXPECT_EQ(Champ->text(), c.Attendu) << c.Libelle;
    EXPECT_EQ(Champ->Etat, c.Etat) << c.Libelle;
  }
  // None of these keys may count as a refusal, not even the minus sign that the field ignores.
  EXPECT_EQ(Refus, 0);
}

TEST_F(ChampNote, NoTypingPastTheLastDecimalAndCommaJumpsToTheDecimals) {
  Champ->setText(QStringLiteral("12,50"));
  // In "12,50" position 5 is the end of the text, behind the last decimal, so the 7 has nowhere to
  // go. Position 3, expected after the comma key, lies just behind the separator.
  Champ->setCursorPosition(5);
  Taper(Champ, QStringLiteral("7"));
  EXPECT_EQ(Champ->text(), QStringLiteral("12,50"));
  Champ->setCursorPosition(0);
  Touche(Champ, Qt::Key_Comma, QStringLiteral(","));
  EXPECT_EQ(Champ->cursorPosition(), 3);
}

// The upper bound is inclusive: 20,00 passes and 20,01, one hundredth more, is refused. An empty
// text and "N.not" have no number to compare and must pass as well.
TEST_F(ChampNote, OutOfRangeIsRefusedOnEnterButNotSpecialOrEmpty) {
  for (const char* t : {"25,00", "20,01"}) {
    Champ->Etat = 0;
    Champ->setText(QString::fromLatin1(t));
    Touche(Champ, Qt::Key_Return);
    EXPECT_TRUE(Champ->Etat & T::Invalide) << t;
  }
  for (const char* t : {"20,00", "", "N.not"}) {
    Champ->Etat = 0;
    Champ->setText(QString::fromLatin1(t));
    Touche(Champ, Qt::Key_Return);
    EXPECT_FALSE(Champ->Etat & T::Invalide) << t;
  }
}

TEST(MessageHorsLimites, BoundsInTheLocaleWithTwoBlanks) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  EXPECT_EQ(MessageHorsLimites(0, 20), QString::fromUtf8("La valeur doit être comprise entre  0,00 et 20,00."));
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(MessageHorsLimites(0, 99), QString::fromUtf8("La valeur doit être comprise entre  0.00 et 99.00."));
  // The default locale belongs to the process, so French is put back for the tests that run
  // afterwards.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

// Whole entries: keys are posted once the loop runs.
class Saisie : public ::testing::Test {
 protected:
  EcransScriptes Ecrans;
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    FixerInteraction(&Interaction);
    Liste.resize(300, 200);
    Liste.show();
    Liste.activateWindow();
    // The general EditionEnCours() and AnnulerEditionEnCours() used in the tests reach the running
    // entry through these two hooks. TearDown replaces them with functions that answer false,
    // meaning that nothing is being edited.
    Ecrans.EditionEnCours = EditionEnCoursSaisie;
    Ecrans.AnnulerEditionEnCours = AnnulerEditionEnCoursSaisie;
  }
  void TearDown() override {
    FixerInteraction(nullptr);
    Ecrans.EditionEnCours = [] { return false; };
    Ecrans.AnnulerEditionEnCours = [] { return false; };
  }
  // Call this before the blocking entry function: the zero timer fires only once that function's
  // loop runs, when the field exists. The action has to end the entry, by a key, a cancellation or
  // deleting the field, because the blocked call returns only then. Locals captured by reference
  // stay valid, as the test is still inside that call.
  void Apres(std::function<void()> Action) {
    QTimer::singleShot(0, [Action] {
      ASSERT_NE(ChampSaisieNote, nullptr);
      Action();
    });
  }
  QWidget Liste;
  InteractionScriptee Interaction;
};

TEST_F(Saisie, GradeValidatedByEnter) {
  ValeurNote note = 1280;  // 5.00
  Apres([] {
    EXPECT_TRUE(EditionEnCours());
    Taper(ChampSaisieNote, QStringLiteral("12"));
    Touche(ChampSaisieNote, Qt::Key_Return);
  });
  // Grades are held in 256ths: the bound 5120 is 20,00, the starting 1280 is 5,00, and a typed 12
  // comes back as 3072. The last argument is both the starting value and the result.
  EXPECT_TRUE(SaisirNoteZone(&Liste, QRect(10, 10, 60, 20), true, 0, 0, 5120, note));
  EXPECT_EQ(note, 12 * 256);
  EXPECT_EQ(ChampSaisieNote, nullptr);
  EXPECT_FALSE(EditionEnCours());
}

// The grid's refusal in the real message box: the program's name in its title bar, the refused
// character in its text; a digit typed while it is up does not reach the field behind it; Enter
// closes it and the entry ends refused, the grade kept.
TEST_F(Saisie, TheRealRefusalBoxKeepsTheKeysTypedWhileItIsUp) {
  InstallerInteractionGraphique();
  ValeurNote note = 1280;
  QString titre, message, texte;
  Apres([&] {
    Touche(ChampSaisieNote, Qt::Key_X, QStringLiteral("x"));
    // Queued before Enter is sent, because it has to run inside the loop of the box that the
    // refusal opens. Queued afterwards, it would come too late to find the box.
    QTimer::singleShot(0, [&] {
      QWidget* boite = QApplication::activeModalWidget();
      ASSERT_NE(boite, nullptr);
      titre = boite->windowTitle();
      if (auto* m = boite->findChild<QLabel*>(QStringLiteral("Message"))) message = m->text();
      QKeyEvent chiffre(QEvent::KeyPress, Qt::Key_7, Qt::ShiftModifier, QStringLiteral("7"));
      // Sent directly to the field, past the modal box, to prove that the field itself drops the
      // digit: its text must still read 5,00.
      QApplication::sendEvent(ChampSaisieNote, &chiffre);
      texte = ChampSaisieNote->text();
      QTest::keyClick(boite, Qt::Key_Return);
    });
    Touche(ChampSaisieNote, Qt::Key_Return);
  });
  const bool valide = SaisirNoteZone(&Liste, QRect(10, 10, 60, 20), true, 0, 0, 5120, note);
  // The scripted interaction goes back in place as soon as the entry is over, before the checks.
  FixerInteraction(&Interaction);
  EXPECT_FALSE(valide);
  EXPECT_EQ(note, 1280);
  EXPECT_TRUE(T::EtatSaisie & T::Invalide);
  EXPECT_EQ(titre, NomApplication);
  EXPECT_FALSE(titre.isEmpty());
  // MessageCaractereRefuse separates its lines with \r\n, while the label is expected to hold a
  // plain \n. Only the first line is compared here.
  EXPECT_TRUE(message.startsWith(QString::fromUtf8("Le caractère « x » n'est pas accepté ici.\n"))) << message.toStdString();
  EXPECT_EQ(texte, QStringLiteral("5,00"));
}

TEST_F(Saisie, EmptiedGradeGivesNoResult) {
  // Starting from 0 shows that an emptied field gives NoteSansResultat, which is a valid result
  // distinct from a grade of zero.
  ValeurNote note = 0;
  Apres([] {
    Touche(ChampSaisieNote, Qt::Key_Space, QStringLiteral(" "));
    Touche(ChampSaisieNote, Qt::Key_Return);
  });
  EXPECT_TRUE(SaisirNoteZone(&Liste, QRect(10, 10, 60, 20), true, 0, 0, 5120, note));
  EXPECT_EQ(note, NoteSansResultat);
}

TEST_F(Saisie, OutOfRangeShowsTheMessageOnceAndKeepsTheGrade) {
  ValeurNote note = 1280;
  Apres([] {
    // setText puts the value in without going through the keys, so only the range check on Enter
    // can refuse it.
    ChampSaisieNote->setText(QStringLiteral("25,00"));
    Touche(ChampSaisieNote, Qt::Key_Return);
  });
  EXPECT_FALSE(SaisirNoteZone(&Liste, QRect(10, 10, 60, 20), true, 0, 0, 5120, note));
  EXPECT_EQ(note, 1280);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("La valeur doit être comprise entre  0,00 et 20,00."));
  EXPECT_EQ(Interaction.Genres[0], GenreAlerte);
  EXPECT_TRUE(T::EtatSaisie & T::Invalide);
}

TEST_F(Saisie, CoefficientOutOfRangeIsRefused) {
  uint16_t coefficient = 256;
  Apres([] {
    ChampSaisieNote->setText(QStringLiteral("99,50"));
    Touche(ChampSaisieNote, Qt::Key_Tab);
  });
  // 25344 is 99 * 256, so 99,50 is half a point too high. The coefficient keeps its 256, that is
  // 1,00, and Tab triggers the same check as Enter.
  EXPECT_FALSE(SaisirCoefficientZone(&Liste, QRect(0, 0, 60, 20), true, 1, 0, 25344, coefficient));
  EXPECT_EQ(coefficient, 256);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("La valeur doit être comprise entre  0,00 et 99,00."));
}

TEST_F(Saisie, AnAreaSwitchCancelsTheEntry) {
  ValeurNote note = 1280;
  Apres([] {
    Taper(ChampSaisieNote, QStringLiteral("9"));
    // True means that an entry was there to cancel. The same call after the return must give
    // false, as nothing is left to cancel, and the 9 already typed must not reach the grade.
    EXPECT_TRUE(AnnulerEditionEnCours());
  });
  EXPECT_FALSE(SaisirNoteZone(&Liste, QRect(10, 10, 60, 20), true, 0, 0, 5120, note));
  EXPECT_EQ(note, 1280);
  EXPECT_TRUE(T::EtatSaisie & T::Annulee);
  EXPECT_FALSE(AnnulerEditionEnCours());
}

TEST_F(Saisie, FocusLossCancels) {
  ValeurNote note = 1280;
  QWidget autre(&Liste);
  autre.setFocusPolicy(Qt::StrongFocus);
  autre.show();
  Apres([&autre] {
    Taper(ChampSaisieNote, QStringLiteral("9"));
    autre.setFocus(Qt::MouseFocusReason);
    // Offscreen focus may not move: the loss then comes straight from the event.
    if (ChampSaisieNote != nullptr && T::EtatSaisie == 0) {
      QFocusEvent e(QEvent::FocusOut, Qt::MouseFocusReason);
      QApplication::sendEvent(ChampSaisieNote, &e);
    }
  });
  EXPECT_FALSE(SaisirNoteZone(&Liste, QRect(10, 10, 60, 20), true, 0, 0, 5120, note));
  EXPECT_EQ(note, 1280);
  EXPECT_EQ(T::EtatSaisie, T::Terminee | T::Annulee);
}

TEST_F(Saisie, ASecondEntryIsRefusedWhileOneRuns) {
  ValeurNote note = 1280;
  // Starts as true so that the final false can only come from the nested call. That call must
  // return at once and leave ChampSaisieNote on the first field, which Escape then closes.
  bool second = true;
  Apres([&] {
    ValeurNote autre = 0;
    second = SaisirNoteZone(&Liste, QRect(0, 0, 60, 20), true, 0, 0, 5120, autre);
    Touche(ChampSaisieNote, Qt::Key_Escape);
  });
  EXPECT_FALSE(SaisirNoteZone(&Liste, QRect(10, 10, 60, 20), true, 0, 0, 5120, note));
  EXPECT_FALSE(second);
}


// Entries over the cells of a list that has rows, keys sent as the keyboard sends them (what the
// field does not take goes on to the list).
class SaisieSurListe : public Saisie {
 protected:
  void SetUp() override {
    // The base must run first: it sizes and shows Liste, the parent that owns the grid created
    // next.
    Saisie::SetUp();
    Grille = new TVekStringList(&Liste);
    Grille->SetFixedCols(0);
    Grille->setGeometry(0, 0, 300, 200);
    Grille->AjouterColonne("Note", 80, {}, {}, {}, {}, {});
    Grille->FixerNombreLignes(20, 0);
    Grille->show();
  }
  struct Cas {
    const char* Nom;
    std::vector<std::tuple<int, Qt::KeyboardModifiers, QString>> Touches;
    bool Valide;
    // Read only when Valide is true; a refused entry is expected to keep the starting 1280. Refuse
    // left at 0 in a refused case means that the range message is expected instead of the
    // character message.
    ValeurNote Attendu;
    char Refuse = 0;  // the character the refusal names
  };
  // Runs one complete entry on row 3 of the grid: sends the keys as press and release pairs, notes
  // whether the field survived them, then validates with Enter. Speciales must match what the
  // field accepts, because it also selects the wording of the expected refusal.
  void Verifier(const Cas& c, ValeurNote Minimum, bool Speciales = true) {
    Interaction.Messages.clear();
    ValeurNote note = 1280;
    bool ouvert = false;
    Apres([&] {
      for (const auto& [cle, modificateurs, texte] : c.Touches) {
        QKeyEvent appui(QEvent::KeyPress, cle, modificateurs, texte);
        QApplication::sendEvent(ChampSaisieNote, &appui);
        QKeyEvent relache(QEvent::KeyRelease, cle, modificateurs, texte);
        QApplication::sendEvent(ChampSaisieNote, &relache);
      }
      // Recorded before Enter, which ends the entry in any case. A key such as Shift or Down that
      // closed the field or set a flag would otherwise go unnoticed.
      ouvert = ChampSaisieNote != nullptr && ChampSaisieNote->isVisible() && ChampSaisieNote->Etat == 0;
      if (ChampSaisieNote != nullptr) Touche(ChampSaisieNote, Qt::Key_Return);
    });
    EXPECT_EQ(SaisirNoteZone(Grille->viewport(), Grille->CellRect(0, 3), true, 0, Minimum, 5120, note, Speciales),
              c.Valide)
        << c.Nom;
    EXPECT_TRUE(ouvert) << c.Nom;
    EXPECT_EQ(note, c.Valide ? c.Attendu : ValeurNote{1280}) << c.Nom;
    if (c.Valide) {
      EXPECT_TRUE(Interaction.Messages.empty()) << c.Nom;
    } else {
      // Stops here if the count is wrong, since the next check reads element 0.
      ASSERT_EQ(Interaction.Messages.size(), 1u) << c.Nom;
      EXPECT_EQ(Interaction.Messages[0], c.Refuse != 0 ? MessageCaractereRefuse(QChar::fromLatin1(c.Refuse), Speciales,
                                                                                NoteEnReel(Minimum), 20.0)
                                                       : MessageHorsLimites(NoteEnReel(Minimum), 20.0))
          << c.Nom;
      EXPECT_TRUE(T::EtatSaisie & T::Invalide) << c.Nom;  // the grid offers the same cell again
    }
  }
  TVekStringList* Grille = nullptr;
};

// A refused character does not close the field; it is kept and named on Enter. In "abc", a and b
// follow Abs and c breaks the word, so c is named; with q then w the first one, q, is named. A
// space clears the refusal, so z, space, 8 gives 8 * 256. For 25 each key is accepted and only the
// range fails.
TEST_F(SaisieSurListe, GradeKeysWithModifiersLettersAndSigns) {
  const Qt::KeyboardModifiers maj = Qt::ShiftModifier, aucun = Qt::NoModifier;
  const Cas cas[] = {
      {"15 typed with Shift", {{Qt::Key_Shift, maj, ""}, {Qt::Key_1, maj, "1"}, {Qt::Key_5, maj, "5"}}, true, 15 * 256},
      {"D with Shift", {{Qt::Key_Shift, maj, ""}, {Qt::Key_D, maj, "D"}}, true, NoteDispense},
      {"Ctrl and arrows stay in the field", {{Qt::Key_Control, Qt::ControlModifier, ""}, {Qt::Key_Down, aucun, ""},
                                             {Qt::Key_9, aucun, "9"}}, true, 9 * 256},
      {"x is no grade", {{Qt::Key_X, aucun, "x"}}, false, 0, 'x'},
      {"abc is no grade", {{Qt::Key_A, aucun, "a"}, {Qt::Key_B, aucun, "b"}, {Qt::Key_C, aucun, "c"}}, false, 0, 'c'},
      {"-3 is no grade", {{Qt::Key_Minus, aucun, "-"}, {Qt::Key_3, maj, "3"}}, false, 0, '-'},
      {"the first refused character is named", {{Qt::Key_Q, aucun, "q"}, {Qt::Key_W, aucun, "w"}}, false, 0, 'q'},
      {"abs typed in full", {{Qt::Key_A, aucun, "a"}, {Qt::Key_B, aucun, "b"}, {Qt::Key_S, aucun, "s"}}, true,
       NoteAbsent},
      {"AbS typed in full", {{Qt::Key_A, maj, "A"}, {Qt::Key_B, aucun, "b"}, {Qt::Key_S, maj, "S"}}, true, NoteAbsent},
      {"n.not typed in full", {{Qt::Key_N, aucun, "n"}, {Qt::Key_Period, aucun, "."}, {Qt::Key_N, aucun, "n"},
                               {Qt::Key_O, aucun, "o"}, {Qt::Key_T, aucun, "t"}}, true, NoteNonNotee},
      {"disp then a digit is a number", {{Qt::Key_D, aucun, "d"}, {Qt::Key_I, aucun, "i"}, {Qt::Key_7, maj, "7"}}, true,
       7 * 256},
      {"25 is out of range", {{Qt::Key_2, maj, "2"}, {Qt::Key_5, maj, "5"}}, false, 0},
      {"a refused letter then space starts again", {{Qt::Key_Z, aucun, "z"}, {Qt::Key_Space, aucun, " "},
                                                    {Qt::Key_8, aucun, "8"}}, true, 8 * 256},
  };
  for (const Cas& c : cas) Verifier(c, 0);
}

// With a minimum of -20 the minus key is accepted and works as a toggle: two of them and a 4 give
// +4, and a plus cancels an earlier minus. Special grades are switched off, so the letter a, which
// gives Abs in a grade field, is refused here.
TEST_F(SaisieSurListe, TheBonusKeepsItsSign) {
  const Qt::KeyboardModifiers aucun = Qt::NoModifier;
  const Cas cas[] = {
      {"-3", {{Qt::Key_Minus, aucun, "-"}, {Qt::Key_3, aucun, "3"}}, true, ReelEnNote(-3.0)},
      {"- twice is positive", {{Qt::Key_Minus, aucun, "-"}, {Qt::Key_Minus, aucun, "-"}, {Qt::Key_4, aucun, "4"}}, true,
       4 * 256},
      {"+ after - is positive", {{Qt::Key_Minus, aucun, "-"}, {Qt::Key_Plus, aucun, "+"}, {Qt::Key_2, aucun, "2"}}, true,
       2 * 256},
      {"y is refused", {{Qt::Key_Y, aucun, "y"}}, false, 0, 'y'},
      {"a special grade's letter is refused", {{Qt::Key_A, aucun, "a"}}, false, 0, 'a'},
  };
  for (const Cas& c : cas) Verifier(c, ReelEnNote(-20.0), false);
}

// The hint about A, D and N appears only when special grades are allowed. Unlike in
// MessageHorsLimites, a single blank stands before the lower bound.
TEST(MessageCaractereRefuse, NamesTheCharacterAndWhatTheFieldTakes) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  EXPECT_EQ(MessageCaractereRefuse(u'x', true, 0, 20),
            QString::fromUtf8("Le caractère « x » n'est pas accepté ici.\r\nTapez une note de 0,00 à 20,00 (décimales "
                              "après « , »), ou A pour Abs, D pour Disp, N pour N.not."));
  EXPECT_EQ(MessageCaractereRefuse(u'a', false, 0, 99),
            QString::fromUtf8("Le caractère « a » n'est pas accepté ici.\r\nTapez un nombre de 0,00 à 99,00 (décimales "
                              "après « , »)."));
}

TEST_F(Saisie, TheEntryEndsCancelledWhenItsFieldIsDestroyed) {
  ValeurNote note = 1280;
  Apres([] {
    Taper(ChampSaisieNote, QStringLiteral("9"));
    // Destroys the field while its entry is still running. ChampSaisieNote must then read as null,
    // and the outcome has to come from the static EtatSaisie, which does not depend on the field.
    delete ChampSaisieNote.data();
  });
  EXPECT_FALSE(SaisirNoteZone(&Liste, QRect(10, 10, 60, 20), true, 0, 0, 5120, note));
  EXPECT_EQ(note, 1280);
  EXPECT_EQ(ChampSaisieNote, nullptr);
  EXPECT_FALSE(EditionEnCours());
  EXPECT_TRUE(T::EtatSaisie & T::Annulee);
  // A new entry runs normally afterwards.
  Apres([] { Touche(ChampSaisieNote, Qt::Key_Escape); });
  EXPECT_FALSE(SaisirNoteZone(&Liste, QRect(10, 10, 60, 20), true, 0, 0, 5120, note));
}

TEST_F(Saisie, AnExceptionDuringTheEntryRefusesItAndIsShown) {
  ValeurNote note = 1280;
  // Thrown inside the entry's own loop. SaisirNoteZone must still return normally, with its text
  // shown as a message and the state Invalide instead of Annulee.
  QTimer::singleShot(0, [] { throw std::runtime_error("Conversion impossible"); });
  EXPECT_FALSE(SaisirNoteZone(&Liste, QRect(10, 10, 60, 20), true, 0, 0, 5120, note));
  EXPECT_EQ(note, 1280);
  EXPECT_TRUE(T::EtatSaisie & T::Invalide);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Conversion impossible"));
  EXPECT_EQ(ChampSaisieNote, nullptr);
}

TEST_F(Saisie, TheWindowIsNotClosedUnderAnEntry) {
  ValeurNote note = 1280;
  bool fermee = true;
  Apres([&] {
    // close() returns false when the window rejects the close event. The entry is still open at
    // that point, so Escape is needed to end it.
    fermee = Liste.close();
    Touche(ChampSaisieNote, Qt::Key_Escape);
  });
  EXPECT_FALSE(SaisirNoteZone(&Liste, QRect(10, 10, 60, 20), true, 0, 0, 5120, note));
  EXPECT_FALSE(fermee);
  EXPECT_TRUE(Liste.isVisible());
}

TEST(PositionnerChampSaisie, TheFieldTakesTheRectangleLessOneAndTheFocus) {
  QWidget parent;
  parent.resize(200, 100);
  parent.show();
  parent.activateWindow();
  auto* champ = new T(&parent, 0, 0, 0.0, 20.0);
  PositionnerChampSaisie(champ, QRect(10, 20, 60, 18));
  // One pixel less in each direction: 60 by 18 becomes 59 by 17, with the top left corner
  // unchanged.
  EXPECT_EQ(champ->geometry(), QRect(10, 20, 59, 17));
  EXPECT_TRUE(champ->isVisible());
  EXPECT_EQ(champ->textMargins().left(), 2);
  // Five characters hold "20,00"; a negative minimum needs six, as in "-20,00".
  EXPECT_EQ(champ->maxLength(), 5);
  T signe(&parent, 0, 0, -20.0, 20.0);
  EXPECT_EQ(signe.maxLength(), 6);  // room for the sign
}
}  // namespace

TEST(ServiceVerrouille, RefusDUnServiceNoteDansUnePeriodeCloturee) {
  InteractionScriptee interaction;
  FixerInteraction(&interaction);
  CreerToutesTables();
  uint32_t numeros[2];
  for (int i = 0; i < 2; ++i) {
    TypeService s;
    ViderService(s);
    s.Identifiant = static_cast<uint32_t>(100 + i);
    // The first record is a service and the second a sub-service, which decides whether the
    // messages begin with "Ce service" or "Ce sous-service".
    s.EstService = i == 0 ? 1 : 0;
    s.Matiere = static_cast<uint32_t>(i + 1);
    // Fills the table's current record, which AjouterEnregistrement then stores. The record number
    // is read back from the table afterwards instead of being assumed.
    std::memcpy(static_cast<void*>(TableServices), &s, sizeof s);
    AjouterEnregistrement(TableServices);
    ASSERT_EQ(StatutTable, StatutTrouve);
    numeros[i] = NumeroEnregistrement(TableServices);
  }
  // The table is placed on the second record while two of the three calls concern the first, so a
  // call that moved the table without returning would be noticed below.
  AllerAEnregistrement(TableServices, numeros[1]);
  SignalerCoefficientVerrouille(numeros[0]);
  SignalerRattachementVerrouille(numeros[1]);
  SignalerFacultatifVerrouille(numeros[0]);
  EXPECT_EQ(NumeroEnregistrement(TableServices), numeros[1]);  // the position is kept
  ASSERT_EQ(interaction.Messages.size(), 3u);
  const QString debut = QString::fromUtf8(" contenant au moins un devoir noté dans une période cloturée, ");
  EXPECT_EQ(interaction.Messages[0], "Ce service" + debut + "vous ne pouvez plus modifier son coefficient.");
  EXPECT_EQ(interaction.Messages[1], "Ce sous-service" + debut + "vous ne pouvez plus modifier son rattachement.");
  EXPECT_EQ(interaction.Messages[2], "Ce service" + debut + "vous ne pouvez plus indiquer s'il est facultatif ou non.");
  EXPECT_EQ(interaction.Genres[0], GenreAlerte);
  DetruireToutesTables();
  FixerInteraction(nullptr);
}
