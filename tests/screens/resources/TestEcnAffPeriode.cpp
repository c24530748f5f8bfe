/*
 * Tests the period selector: a combo whose chosen item sets a selection mode and a current period,
 * both global, and a remembered choice for each notation type. Some tests apply a choice directly,
 * without any form; others show the selector in a host widget and drive its combo and date fields.
 * The lists come from the period table, so the default periods must exist before the selector is
 * shown. The school year's start must be set before the period dates are calculated.
 */
#include "EcnAffPeriode.h"

#include "KalJourFerie.h"
#include "KalPeriode.h"
#include "TableInd.h"

#include "VekPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The nine default periods: 1-3 trimesters, 4-5 semesters, 6 the year, 7-9 the special ones
// ("Bac blanc", "Brevet blanc", "Hors période" in the order of the third index).
class Periodes : public ::testing::Test {
 protected:
  // The table is filled before the selection is initialised and the selector installed, so both
  // can rely on the default periods.
  void SetUp() override {
    CreerTablePeriodes();
    AjouterPeriodesParDefaut();
    InitialiserSelectionPeriode();
    InstallerSelecteurPeriode();
  }
  // The selector is hidden before its form is deleted, and the pointer is cleared so the next test
  // does not find a dead form. The selection is initialised again because it is global.
  void TearDown() override {
    MasquerSelecteurPeriode();
    delete FicheAffichagePeriode;
    FicheAffichagePeriode = nullptr;
    DetruireTablePeriodes();
    InitialiserSelectionPeriode();
  }
  QWidget Hote;
};

// One choice in the list and the state expected after it. The modes in the table are 0 for all
// assignments, 1 for the whole year made of its periods, 2 for a single period, 3 for free dates
// and 4 for a special period.
struct CasChoix {
  uint8_t Type;
  bool Restreinte;
  uint8_t ModeAvant;
  int32_t Item;
  uint8_t Mode;
  int32_t Periode;
  int32_t ChoixDuType;  // PeriodeChoisieParType[Type] afterwards
};

// In the full trimester list the last fixed item is 5, so item 6 is the first special period, 7,
// and item 8 gives 9. In the restricted list the last fixed item is 2, so item 3 gives 7. For the
// year type, item 1 keeps mode 2 after mode 0 or 2 but gives mode 1 after 1, 3 or 4.
TEST_F(Periodes, ChoixDansLaListe) {
  // Defaults before each case: trimesters and semesters at their first period (2), the year at 1.
  const CasChoix cas[] = {
      {1, false, 2, 0, 0, 0, 2},  {1, false, 2, 1, 1, 0, 2},  {1, false, 0, 3, 2, 2, 3},  {1, false, 2, 4, 2, 3, 4},
      {1, false, 2, 5, 3, 0, 2},  {1, false, 2, 6, 4, 7, 2},  {1, false, 2, 8, 4, 9, 2},  {2, false, 2, 1, 1, 0, 2},
      {2, false, 0, 2, 2, 4, 2},  {2, false, 0, 3, 2, 5, 3},  {2, false, 2, 4, 3, 0, 2},  {2, false, 2, 5, 4, 7, 2},
      {3, false, 0, 1, 2, 6, 1},  {3, false, 2, 1, 2, 6, 1},  {3, false, 1, 1, 1, 6, 1},  {3, false, 3, 1, 1, 6, 1},
      {3, false, 4, 1, 1, 6, 1},  {3, false, 2, 2, 3, 0, 1},  {3, false, 2, 0, 0, 0, 1},  {3, false, 2, 3, 4, 7, 1},
      {1, true, 0, 0, 2, 1, 2},   {1, true, 0, 1, 2, 2, 3},   {1, true, 3, 2, 2, 3, 4},   {1, true, 2, 3, 4, 7, 2},
      {2, true, 1, 0, 2, 4, 2},   {2, true, 0, 1, 2, 5, 3},   {2, true, 2, 2, 4, 7, 2},   {3, true, 0, 0, 2, 6, 1},
      {3, true, 2, 1, 4, 7, 1},   {3, true, 2, 3, 4, 9, 1},
  };
  for (const CasChoix& c : cas) {
    InitialiserSelectionPeriode();
    ModeSelectionPeriode = c.ModeAvant;
    // 99 is none of the default periods and the flag starts as true, so a choice that failed to
    // set either would be noticed.
    PeriodeCourante = 99;
    ModeSelectionPeriodeMemorise = true;
    int32_t fixe = 0;
    ElementsFixesPeriode(c.Type, c.Restreinte, fixe);
    AppliquerChoixPeriode(c.Item, fixe, c.Restreinte, c.Type, false);
    const std::string nom = "type " + std::to_string(c.Type) + (c.Restreinte ? " restreint" : "") + ", mode " +
                            std::to_string(c.ModeAvant) + ", élément " + std::to_string(c.Item);
    EXPECT_EQ(ModeSelectionPeriode, c.Mode) << nom;
    EXPECT_EQ(PeriodeCourante, c.Periode) << nom;
    EXPECT_EQ(PeriodeChoisieParType[c.Type], c.ChoixDuType) << nom;
    EXPECT_FALSE(ModeSelectionPeriodeMemorise) << nom;
  }
}

// fixe receives the index of the last fixed item, not their number: six items give 5, and a single
// one gives 0.
TEST_F(Periodes, ElementsDesListes) {
  int32_t fixe = 0;
  EXPECT_EQ(ElementsFixesPeriode(1, false, fixe),
            QStringList({"Tous les devoirs", "Année (Trois trimestres)", "Trimestre 1", "Trimestre 2", "Trimestre 3",
                         "Période au choix"}));
  EXPECT_EQ(fixe, 5);
  EXPECT_EQ(ElementsFixesPeriode(2, true, fixe), QStringList({"Semestre 1", "Semestre 2"}));
  EXPECT_EQ(fixe, 1);
  EXPECT_EQ(ElementsFixesPeriode(3, true, fixe), QStringList({"Année continue"}));
  EXPECT_EQ(fixe, 0);
}

TEST_F(Periodes, LeRafraichissementFixeLeModeEtLaPeriode) {
  // A stored "all assignments" shown in a restricted list becomes one period, set explicitly
  // even though the combo's index does not change.
  ModeSelectionPeriode = 0;
  PeriodeCourante = 0;
  // Remembered choices start at 2 for the first period, so 3 means the second trimester, at index
  // 1 in the restricted list.
  PeriodeChoisieParType[1] = 3;
  TypeNotationCourant = 1;
  AfficherSelecteurPeriode(&Hote, true);
  ASSERT_NE(FicheAffichagePeriode, nullptr);
  QComboBox* cb = FicheAffichagePeriode->CBPeriode;
  EXPECT_EQ(cb->count(), 3 + 3);
  EXPECT_EQ(cb->currentText(), "Trimestre 2");
  EXPECT_EQ(ModeSelectionPeriode, 2);
  EXPECT_EQ(PeriodeCourante, 2);
  // Refreshing again with the same item keeps the choice.
  RafraichirSelecteurPeriode();
  EXPECT_EQ(cb->currentIndex(), 1);
  EXPECT_EQ(PeriodeCourante, 2);
}

// Each type keeps its own choice. Trimester 2 is remembered as 3 for type 1; going to type 2 shows
// its untouched default, period 4, and coming back finds period 2 again.
TEST_F(Periodes, LeTypeRevientSurSonChoix) {
  TypeNotationCourant = 1;
  AfficherSelecteurPeriode(&Hote, false);
  QComboBox* cb = FicheAffichagePeriode->CBPeriode;
  cb->setCurrentIndex(3);
  EXPECT_EQ(ModeSelectionPeriode, 2);
  EXPECT_EQ(PeriodeCourante, 2);
  EXPECT_EQ(PeriodeChoisieParType[1], 3);
  AdapterPeriodeALaNotation(2);
  EXPECT_EQ(cb->currentText(), "Semestre 1");
  EXPECT_EQ(PeriodeCourante, 4);
  AdapterPeriodeALaNotation(1);
  EXPECT_EQ(cb->currentText(), "Trimestre 2");
  EXPECT_EQ(PeriodeCourante, 2);
}

TEST_F(Periodes, UnePeriodeSpecialeSupprimeeRevientAuMode2) {
  TypeNotationCourant = 1;
  AfficherSelecteurPeriode(&Hote, false);
  QComboBox* cb = FicheAffichagePeriode->CBPeriode;
  cb->setCurrentIndex(7);  // "* Brevet blanc"
  EXPECT_EQ(ModeSelectionPeriode, 4);
  EXPECT_EQ(PeriodeCourante, 8);
  // The deletion acts on the current record, so the table is first moved to period 8. With its
  // period gone, the selector falls back to the type's remembered choice, still the first
  // trimester.
  AllerAEnregistrement(TablePeriodes, 8);
  SupprimerEnregistrement(TablePeriodes);
  RafraichirSelecteurPeriode();
  EXPECT_EQ(ModeSelectionPeriode, 2);
  EXPECT_EQ(PeriodeCourante, 1);
  EXPECT_EQ(cb->currentText(), "Trimestre 1");
}

TEST_F(Periodes, LesDatesInverseesSontEchangees) {
  DebutAnneeScolaire = DateVersJours(QDate(2026, 9, 1));
  CalculerDatesPeriodes();
  TypeNotationCourant = 1;
  AfficherSelecteurPeriode(&Hote, false);
  FicheAffichagePeriode->CBPeriode->setCurrentIndex(5);
  EXPECT_EQ(ModeSelectionPeriode, 3);
  EXPECT_TRUE(FicheAffichagePeriode->DatesAffichees());
  FicheAffichagePeriode->SaisieDateDebutPeriode->setDate(QDate(2026, 11, 1));
  // The end now lies before the start chosen just above. The displayed period must come out in
  // order, from 1 October to 1 November.
  FicheAffichagePeriode->SaisieDateFinPeriode->setDate(QDate(2026, 10, 1));
  EXPECT_EQ(DebutPeriodeAffichee, DateVersJours(QDate(2026, 10, 1)));
  EXPECT_EQ(FinPeriodeAffichee, DateVersJours(QDate(2026, 11, 1)));
  DebutAnneeScolaire = 0;
}

// "Période au choix" chosen with the keyboard in a bar on screen: the dates come beside the
// combo, which stays where it is; another period hides them again.
TEST_F(Periodes, LesDatesViennentAcoteDeLaListe) {
  DebutAnneeScolaire = DateVersJours(QDate(2026, 9, 1));
  CalculerDatesPeriodes();
  TypeNotationCourant = 1;
  // The host is really shown because isVisible is false for a child of a hidden window.
  Hote.resize(403, 41);
  Hote.show();
  AfficherSelecteurPeriode(&Hote, false);
  QApplication::processEvents();
  QComboBox* cb = FicheAffichagePeriode->CBPeriode;
  TVekPanel* liste = FicheAffichagePeriode->PanelCBPeriode;
  TVekPanel* dates = FicheAffichagePeriode->PanelDates;
  const QRect avant = liste->geometry();
  cb->setFocus();
  // The list has six fixed items and three special ones, indexes 0 to 8. End goes to 8 and three
  // steps up reach 5, the free dates.
  QTest::keyClick(cb, Qt::Key_End);  // the last special period
  for (int k = 0; k < 3; ++k) QTest::keyClick(cb, Qt::Key_Up);
  QApplication::processEvents();
  ASSERT_EQ(ModeSelectionPeriode, 3);
  ASSERT_TRUE(dates->isVisible());
  EXPECT_EQ(liste->geometry(), avant);
  EXPECT_EQ(dates->x(), avant.x() + avant.width());
  EXPECT_FALSE(dates->geometry().intersects(liste->geometry()));
  EXPECT_TRUE(FicheAffichagePeriode->SaisieDateDebutPeriode->isVisible());
  QTest::keyClick(cb, Qt::Key_Home);
  QApplication::processEvents();
  EXPECT_EQ(ModeSelectionPeriode, 0);
  EXPECT_FALSE(dates->isVisible());
  EXPECT_EQ(liste->geometry(), avant);
  // TearDown leaves the school year's start alone, so it is reset here.
  DebutAnneeScolaire = 0;
}

}  // namespace
