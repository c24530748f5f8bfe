/*
 * Tests the school periods: the default rows, the selection that filters by period, the conversion
 * between trimesters and semesters, and the links from periods to services and assignments. The
 * fixture creates a base for each test and computes the period ends from a fixed first day, so the
 * expected dates are offsets from DebutAnneeScolaire. Selection state, period ends and the current
 * record of TablePeriodes are shared between calls, so a test sets them before it calls a function
 * that reads them.
 */
#include "EcoleServices.h"
#include "KalShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

class Periodes : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
    InitialiserSelectionPeriode();
    // The first day has to be set before the ends are computed; the ends then lie 91, 182 and 273
    // days later for the trimesters, 182 and 364 for the semesters.
    DebutAnneeScolaire = 45536;
    CalculerDatesPeriodes();
  }
  void TearDown() override {
    InitialiserSelectionPeriode();
    DetruireToutesTables();
    // Interaction is a member of the fixture, so the pointer to it is dropped before the object
    // dies.
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  InteractionReponses Interaction;
};

TEST_F(Periodes, UneNouvelleBaseALesNeufPeriodesParDefaut) {
  ASSERT_EQ(NombrePeriodes(), 9u);
  const char* noms[] = {"Trimestre1", "Trimestre2", "Trimestre3", "Semestre1", "Semestre2",
                        "Annuelle",   "Bac blanc",  "Brevet blanc", "Hors période"};
  for (uint32_t i = 1; i <= 9; ++i) {
    AllerAEnregistrement(TablePeriodes, i);
    EXPECT_EQ(TablePeriodes->Identifiant, i);
    EXPECT_EQ(TablePeriodes->Nom.EnQString(), QString::fromUtf8(noms[i - 1]));
  }
  EXPECT_EQ(NombrePeriodesLibres(), 3u);
  AjouterPeriodesParDefaut();
  EXPECT_EQ(NombrePeriodes(), 9u);
}

TEST_F(Periodes, NumerosEtPeriodesDuType) {
  const std::pair<int32_t, int32_t> conseils[] = {{1, 2}, {2, 3}, {3, 1}, {4, 2}, {5, 3}, {6, 1}, {7, 0}};
  for (auto [periode, numero] : conseils) EXPECT_EQ(NumeroConseilDePeriode(periode), numero) << periode;
  // The stored choice is one above the rank: 3 means the second period of the type, so type 2,
  // which starts at period 4, gives 5. The types left alone give their first period.
  PeriodeChoisieParType[2] = 3;
  EXPECT_EQ(PeriodeCouranteDuType(2), 5);
  EXPECT_EQ(PeriodeCouranteDuType(1), 1);
  EXPECT_EQ(PeriodeCouranteDuType(3), 6);
  // In mode 4 the type no longer matters: PeriodeCourante is returned as it stands.
  ModeSelectionPeriode = 4;
  PeriodeCourante = 8;
  EXPECT_EQ(PeriodeCouranteDuType(1), 8);
  EXPECT_EQ(PremierePeriodeDuType(2), 4);
  QString texte = QStringLiteral("x");
  LibelleTypeNotation(0x84, texte);
  EXPECT_EQ(texte, QStringLiteral("Multiple"));
  LibelleTypeNotation(9, texte);
  EXPECT_EQ(texte, QStringLiteral("Multiple"));
}

TEST_F(Periodes, LaPeriodeChoisieAccepteLesPeriodesDeMemeRang) {
  ModeSelectionPeriode = 2;
  TypeNotationCourant = 1;
  PeriodeChoisieParType[1] = 3;  // trimester 2
  // Periods 2 and 5 both come second in their type, so both pass; 1 comes first in its type, and 7
  // is neither a trimester nor a semester.
  EXPECT_FALSE(PeriodeAccepteeParNumero(1));
  EXPECT_TRUE(PeriodeAccepteeParNumero(2));
  EXPECT_TRUE(PeriodeAccepteeParNumero(5));
  EXPECT_FALSE(PeriodeAccepteeParNumero(7));
  PeriodeCourante = 2;
  // Trimester 2 starts the day after trimester 1 ends, so it runs from day 92 to day 182.
  EXPECT_EQ(DebutPeriodeSelectionnee(), FinsDePeriodes[0] + 1);
  EXPECT_EQ(FinPeriodeSelectionnee(), FinsDePeriodes[1]);

  // An assignment passes through its link's period, for the class asked.
  uint32_t s = Service(Martin, Anglais, ClasseA, 0);
  uint32_t devoir = Devoir(s, 2, {Yann});
  AllerAEnregistrement(TableDevoirs, devoir);
  EXPECT_TRUE(DevoirDansPeriodeSelectionnee(0));
  EXPECT_TRUE(DevoirDansPeriodeSelectionnee(ClasseA));
  EXPECT_FALSE(DevoirDansPeriodeSelectionnee(ClasseB));
  ModeSelectionPeriode = 4;
  PeriodeCourante = 1;
  EXPECT_FALSE(DevoirDansPeriodeSelectionnee(0));
}

TEST_F(Periodes, ConversionDUnePeriodeVersUnAutreSchema) {
  struct Cas {
    uint32_t Periode;
    uint8_t Type;
    TypeDate Date;
    uint32_t Attendue;
  };
  // A date can decide the result: day 100 falls between the trimester ends 91 and 182, so semester
  // 1 becomes trimester 2. With a date of 0, semester 2 becomes trimester 3, the last of its type,
  // and not trimester 2.
  const Cas cas[] = {
      {3, 2, DebutAnneeScolaire + 300, 5}, {3, 2, 0, 5}, {5, 1, 0, 3}, {1, 2, 0, 4}, {4, 1, DebutAnneeScolaire + 100, 2},
  };
  for (const Cas& c : cas) {
    uint32_t p = c.Periode;
    EXPECT_TRUE(ConvertirPeriode(p, c.Type, c.Date));
    EXPECT_EQ(p, c.Attendue) << c.Periode << " -> " << int(c.Type);
  }
}

// The notation index runs by type, then rank within a type: the conversions search it for a
// type's rank and take the nearest period of that type.
TEST_F(Periodes, LIndexDesNotationsVaParTypePuisParRang) {
  // Pairs compare by type first and by rank second, so a plain is_sorted checks the index order.
  std::vector<std::pair<int, int>> lus;
  PremierEnregistrement(TablePeriodes, 4);
  while (StatutTable > 0) {
    lus.emplace_back(TablePeriodes->TypeNotation, TablePeriodes->Rang);
    EnregistrementSuivant(TablePeriodes, 4);
  }
  ASSERT_EQ(lus.size(), NombrePeriodes());
  EXPECT_TRUE(std::is_sorted(lus.begin(), lus.end()));
  // Without the first semester, the first semester's rank leads to the second one.
  AllerAEnregistrement(TablePeriodes, 4);
  SupprimerPeriode();
  uint32_t p = 1;
  EXPECT_TRUE(ConvertirPeriode(p, 2, 0));
  EXPECT_EQ(p, 5u);
}

TEST_F(Periodes, UnePeriodeAjouteeOuSupprimeeSuitLesServices) {
  uint32_t s = Service(Martin, Anglais, ClasseA, 0);
  ASSERT_EQ(NombreRelationsPeriodeService(), 9u);
  ViderPeriode(*TablePeriodes);
  TablePeriodes->Nom = "Oral blanc";
  TablePeriodes->Libre = 1;
  ASSERT_TRUE(AjouterPeriode());
  // The number is read while the added row is still current. The table is positioned again after
  // Devoir because PeriodeEstUtilisee and SupprimerPeriode take no identifier.
  const uint32_t p = NumeroEnregistrement(TablePeriodes);
  EXPECT_EQ(NombreRelationsPeriodeService(), 10u);
  EXPECT_TRUE(ChercherLienPeriodeService(p, s));
  EXPECT_EQ(NombrePeriodesLibres(), 4u);

  Devoir(s, p, {Yann});
  AllerAEnregistrement(TablePeriodes, p);
  EXPECT_TRUE(PeriodeEstUtilisee());
  SupprimerPeriode();
  EXPECT_EQ(NombrePeriodes(), 9u);
  // Deleting the period also takes away its link to the service, the assignment's link and the
  // pupil's note.
  EXPECT_EQ(NombreRelationsPeriodeService(), 9u);
  EXPECT_EQ(NombreRelationsDevoirService(), 0u);
  EXPECT_EQ(NombreNotesDEleve(), 0u);
}

}  // namespace

namespace {

// Moving one end pushes the others of its calendar one day away; offsets from the first day.
TEST_F(Periodes, UneFinDePeriodePousseLesAutres) {
  // Fins holds the three trimester ends, then the two semester ends. Moving end 0 to day 200
  // pushes end 1 from 182 to 201, while end 2 at 273 is already later and stays; moving end 1 back
  // to day 50 pulls end 0 to 49.
  struct Cas {
    uint8_t Indice;
    int Jour;
    std::array<int, 5> Fins;
  };
  const Cas cas[] = {
      {0, 200, {200, 201, 273, 182, 364}}, {0, 300, {300, 301, 302, 182, 364}}, {1, 50, {49, 50, 273, 182, 364}},
      {1, 280, {91, 280, 281, 182, 364}},  {2, 100, {91, 99, 100, 182, 364}},  {2, 50, {48, 49, 50, 182, 364}},
      {3, 364, {91, 182, 273, 364, 365}},  {4, 100, {91, 182, 273, 99, 100}},  {0, 10, {10, 182, 273, 182, 364}},
  };
  for (const Cas& c : cas) {
    // Each case starts again from the computed ends, otherwise the shifts of the previous case
    // would add up.
    CalculerDatesPeriodes();
    FichierKAL.FixerModifie(false);
    ModifierFinPeriode(c.Indice, DebutAnneeScolaire + c.Jour + 0.75);  // the time is dropped
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(FinsDePeriodes[i] - DebutAnneeScolaire, c.Fins[i]) << int(c.Indice) << ' ' << c.Jour << ' ' << i;
    EXPECT_TRUE(FichierKAL.Modifie());
  }
}

TEST_F(Periodes, LesPeriodesLibresSeulesSeRenomment) {
  const uint32_t trimestre1 = 1, bacBlanc = 7;
  EXPECT_FALSE(RenommerPeriodeLibre(bacBlanc, QStringLiteral("BREVET BLANC")));  // the label index ignores case
  EXPECT_FALSE(RenommerPeriodeLibre(trimestre1, QStringLiteral("Premier")));
  EXPECT_FALSE(RenommerPeriodeLibre(bacBlanc, QStringLiteral("   ")));
  AllerAEnregistrement(TablePeriodes, bacBlanc);
  EXPECT_EQ(TablePeriodes->Nom.EnQString(), "Bac blanc");
  EXPECT_TRUE(RenommerPeriodeLibre(bacBlanc, QStringLiteral("  Bac blanc 2 ")));
  AllerAEnregistrement(TablePeriodes, bacBlanc);
  EXPECT_EQ(TablePeriodes->Nom.EnQString(), "Bac blanc 2");
}

TEST_F(Periodes, UnePeriodeLibreCreeePartDuModele) {
  // Period 8 is closed first so that the copied state can be told apart from the value of an open
  // period.
  InverserCloturePeriode(8);
  const uint32_t avant = NombrePeriodes();
  EXPECT_FALSE(CreerPeriodeLibre(QStringLiteral("BREVET blanc"), 0));
  EXPECT_FALSE(CreerPeriodeLibre(QString(), 0));
  // On success the new period is the current record, which the checks below read directly.
  ASSERT_TRUE(CreerPeriodeLibre(QStringLiteral(" Oral blanc"), 8));
  EXPECT_EQ(NombrePeriodes(), avant + 1);
  EXPECT_EQ(TablePeriodes->Nom.EnQString(), "Oral blanc");
  EXPECT_EQ(TablePeriodes->Libre, 1);
  EXPECT_EQ(TablePeriodes->Cloturee, 1);  // kept from the model
  EXPECT_EQ(NombrePeriodesLibres(), 4u);
}

TEST_F(Periodes, LaClotureSInverseEtMarqueLaBase) {
  // The flag is cleared first, so finding it set afterwards shows that the toggle did it.
  FichierKAL.FixerModifie(false);
  InverserCloturePeriode(1);
  EXPECT_TRUE(PeriodeCloturee(1));
  EXPECT_TRUE(FichierKAL.Modifie());
  InverserCloturePeriode(1);
  EXPECT_FALSE(PeriodeCloturee(1));
}

}  // namespace
