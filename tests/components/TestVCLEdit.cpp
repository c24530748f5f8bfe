/*
 * Drives a TVekEdit numeric field with simulated keys and focus events, then checks the text,
 * caret and callbacks that result. A table of typing cases feeds one parameterised test; the other
 * tests cover formatting, the clipboard, read-only mode, the owner's callbacks, the range check on
 * leaving and selection on entry. The fields are never shown: events are sent straight to them.
 * Outside the locale test the expected texts use a decimal comma, so the default QLocale must
 * supply one.
 */
#include "VCLEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keys: a character is typed; '<' is backspace, '>' is delete.
struct CasFrappe {
  // Becomes the name of the generated test, so it must be unique and hold only letters and digits.
  const char* Nom;
  const char* Texte;
  int Caret;
  int Selection;  // characters selected from the caret
  int Decimales;
  const char* Touches;
  const char* Attendu;
  int CaretAttendu;  // -1: not checked
};

// Caret offsets count characters: in "12,34" the separator is at 2, the decimals at 3 and 4, and 5
// is the end. A digit typed at 1 is inserted, one typed at 3 overwrites. Backspace at 4 removes
// the 3, shifts the 4 left and fills with a zero: "12,40".
const CasFrappe Cas[] = {
    {"ChiffreRemplaceLeZeroDeTete", "0,00", 0, 0, 2, "5", "5,00", 1},
    {"ChiffreInsereAvantLeSeparateur", "0,00", 0, 0, 2, "53", "53,00", 2},
    {"ChiffreRemplaceDansLaPartieEntiere", "12,34", 1, 0, 2, "9", "19,34", 2},
    {"ChiffreRemplaceDansLesDecimales", "12,34", 3, 0, 2, "7", "12,74", 4},
    {"ChiffreApresLaDerniereDecimaleRefuse", "12,34", 5, 0, 2, "5", "12,34", 5},
    {"RetourDansLesDecimalesDecale", "12,34", 4, 0, 2, "<", "12,40", 3},
    {"SuppressionAvantLeSeparateurSaute", "12,34", 2, 0, 2, ">", "12,34", 3},
    {"RetourSurLeSeparateurRecule", "12,34", 3, 0, 2, "<", "12,34", 2},
    {"RetourSurLeSeulChiffreDonneZero", "7,50", 1, 0, 2, "<", "0,50", 1},
    {"RetourDansLaPartieEntiere", "123,45", 2, 0, 2, "<", "13,45", 1},
    {"RetourAuDebutSansEffet", "12,34", 0, 0, 2, "<", "12,34", 0},
    {"SuppressionALaFinSansEffet", "12,34", 5, 0, 2, ">", "12,34", 5},
    {"PointSauteAuxDecimales", "12,34", 1, 0, 2, ".", "12,34", 3},
    {"VirguleSauteAuxDecimales", "12,34", 0, 0, 2, ",", "12,34", 3},
    {"VirgulePuisChiffre", "12,34", 0, 0, 2, ",9", "12,94", 4},
    {"LettreRefusee", "12,34", 1, 0, 2, "a-", "12,34", 1},
    {"RetourAvecSelectionNEfaceQueLaSelection", "12,34", 1, 1, 2, "<", "1,34", 1},
    {"RetourSurToutLeTexte", "12,34", 0, 5, 2, "<", "0,00", 1},
    {"ChiffreSurToutLeTexte", "12,34", 0, 5, 2, "7", "7,00", 1},
    {"SuppressionDeLaSelection", "12,34", 3, 2, 2, ">", "12,00", 3},
    {"SansDecimalesChiffreRemplaceLeZero", "0", 0, 0, 0, "5", "5", 1},
    {"SansDecimalesChiffreInsere", "5", 1, 0, 0, "3", "53", 2},
    {"SansDecimalesSeparateurRefuse", "53", 1, 0, 0, ",.", "53", 1},
    {"SansDecimalesDernierChiffreEfface", "5", 1, 0, 0, "<", "0", 1},
    {"SansDecimalesRetour", "53", 2, 0, 0, "<", "5", 1},
};

class FrappeTest : public ::testing::TestWithParam<CasFrappe> {};

TEST_P(FrappeTest, TapeCommeUneCalculatrice) {
  const CasFrappe& c = GetParam();
  TVekEdit e;
  // Decimals go first because SetDecimals rewrites the text; called later, it would reformat the
  // starting text.
  e.SetDecimals(c.Decimales);
  e.setText(QString::fromUtf8(c.Texte));
  // setSelection leaves the cursor at the end of the selected range, so these cases do not start
  // with the cursor at Caret.
  if (c.Selection > 0)
    e.setSelection(c.Caret, c.Selection);
  else
    e.setCursorPosition(c.Caret);
  for (const char* t = c.Touches; *t; ++t) {
    if (*t == '<')
      QTest::keyClick(&e, Qt::Key_Backspace);
    else if (*t == '>')
      QTest::keyClick(&e, Qt::Key_Delete);
    else
      QTest::keyClick(&e, *t);
  }
  EXPECT_EQ(e.text(), QString::fromUtf8(c.Attendu));
  if (c.CaretAttendu >= 0) {
    EXPECT_EQ(e.cursorPosition(), c.CaretAttendu);
  }
}

INSTANTIATE_TEST_SUITE_P(VCLEdit, FrappeTest, ::testing::ValuesIn(Cas),
                         [](const auto& i) { return std::string(i.param.Nom); });

TEST(VCLEdit, ConstructionEtFormat) {
  TVekEdit e;
  EXPECT_EQ(e.width(), 73);
  EXPECT_EQ(e.text(), "0,00");
  EXPECT_EQ(e.Alignment(), taRightJustify);
  EXPECT_TRUE(e.alignment() & Qt::AlignRight);
  e.SetValue(1234.5);
  EXPECT_EQ(e.text(), "1234,50");  // no thousands separator
  EXPECT_DOUBLE_EQ(e.Value(), 1234.5);
}

// SetDecimals clamps to 0..9 and rewrites the text, and the next call starts from that rounded
// value: 12.5 becomes "13" without decimals, and going back to one gives "13,0", not "12,5".
TEST(VCLEdit, DecimalesBorneesEtTexteReecrit) {
  TVekEdit e;
  e.SetValue(12.5);
  e.SetDecimals(12);
  EXPECT_EQ(e.Decimals(), 9);
  EXPECT_EQ(e.text(), "12,500000000");
  e.SetDecimals(-1);
  EXPECT_EQ(e.Decimals(), 0);
  EXPECT_EQ(e.Format(), "0");
  EXPECT_EQ(e.text(), "13");  // the half rounds away from zero
  e.SetDecimals(1);
  EXPECT_EQ(e.Format(), "0.0");
  EXPECT_EQ(e.text(), "13,0");
}

// Pasting acts like typing: 3 replaces the leading zero, the letter is dropped, and 4 is inserted
// before the separator.
TEST(VCLEdit, CollerFiltreChaqueCaractere) {
  TVekEdit e;
  e.setCursorPosition(0);
  QApplication::clipboard()->setText("3a4");
  QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(e.text(), "34,00");
}

TEST(VCLEdit, CouperCopieEtEfface) {
  TVekEdit e;
  e.setText("12,34");
  e.setSelection(3, 2);
  QTest::keyClick(&e, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "34");
  EXPECT_EQ(e.text(), "12,00");
}

TEST(VCLEdit, LectureSeuleNeChangeRien) {
  TVekEdit e;
  e.setText("12,34");
  e.setReadOnly(true);
  e.setCursorPosition(1);
  QTest::keyClick(&e, '9');
  QTest::keyClick(&e, Qt::Key_Backspace);
  QTest::keyClick(&e, Qt::Key_Delete);
  EXPECT_EQ(e.text(), "12,34");
}

TEST(VCLEdit, EvenementsDuProprietaire) {
  TVekEdit e;
  e.setCursorPosition(0);
  // The owner sees the raw key and may change it.
  e.OnKeyPress = [](TVekEdit*, QChar& k) {
    // The replacement is then handled like a typed 8, so it takes the place of the leading zero.
    if (k == u'x') k = u'8';
  };
  int Tabulations = 0;
  e.OnKeyDown = [&](TVekEdit*, int& k, Qt::KeyboardModifiers) {
    if (k == Qt::Key_Tab) ++Tabulations;
  };
  QTest::keyClick(&e, 'x');
  EXPECT_EQ(e.text(), "8,00");
  QTest::keyClick(&e, Qt::Key_Tab);
  EXPECT_EQ(Tabulations, 1);
  EXPECT_EQ(e.text(), "8,00");
}

struct CasSortie {
  const char* Texte;
  double Min, Max;
  bool Invalide;
};

TEST(VCLEdit, ControleDePlageEnSortie) {
  // Both bounds belong to the range: 20,00 passes for 0..20 and 20,01 fails. Equal bounds switch
  // the check off, so an empty text is accepted at 0..0 but refused at 0..20.
  const CasSortie Cas[] = {
      {"25,00", 0, 0, false},  // no range while the bounds are equal
      {"", 0, 0, false},
      {"10,00", 0, 20, false},
      {"20,00", 0, 20, false},
      {"20,01", 0, 20, true},
      {"-1,00", 0, 20, true},
      {"", 0, 20, true},  // not a number: invalid, no exception
      {"abc", 0, 20, true},
  };
  for (const CasSortie& c : Cas) {
    TVekEdit e;
    e.SetMinValue(c.Min);
    e.SetMaxValue(c.Max);
    e.setText(c.Texte);
    int Invalides = 0, Sorties = 0;
    e.OnInvalidEntry = [&](TVekEdit*) { ++Invalides; };
    e.OnExit = [&](TVekEdit*) { ++Sorties; };
    QFocusEvent Sortie(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&e, &Sortie);
    EXPECT_EQ(Invalides, c.Invalide ? 1 : 0) << c.Texte << " " << c.Min << ".." << c.Max;
    // OnExit runs even when the entry is invalid.
    EXPECT_EQ(Sorties, 1);
    // A menu opening does not leave the field.
    QFocusEvent Menu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&e, &Menu);
    EXPECT_EQ(Invalides, c.Invalide ? 1 : 0);
  }
}

TEST(VCLEdit, SeparateurDeLaLocale) {
  const QLocale Avant;
  // Set before the field is built, since its first text already uses the separator. The checks
  // below are EXPECT, not ASSERT, so a failure still reaches the line that restores the default
  // for later tests.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  {
    TVekEdit e;
    EXPECT_EQ(e.text(), "0.00");
    e.setCursorPosition(0);
    QTest::keyClick(&e, '4');
    QTest::keyClick(&e, ',');  // either key jumps to the decimals
    QTest::keyClick(&e, '5');
    EXPECT_EQ(e.text(), "4.50");
    EXPECT_DOUBLE_EQ(e.Value(), 4.5);
  }
  QLocale::setDefault(Avant);
}

TEST(VCLEdit, SelectionAutomatiqueALEntree) {
  TVekEdit e;
  e.setText("12,34");
  QFocusEvent Entree(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&e, &Entree);
  EXPECT_EQ(e.selectedText(), "12,34");
  TVekEdit f;
  f.AutoSelect = false;
  f.setText("12,34");
  f.setCursorPosition(2);
  // A Qt line edit selects its text by itself when entered with Tab, so another focus reason is
  // needed to see AutoSelect at work.
  QFocusEvent Entree2(QEvent::FocusIn, Qt::OtherFocusReason);
  QApplication::sendEvent(&f, &Entree2);
  EXPECT_TRUE(f.selectedText().isEmpty());
}

}  // namespace
