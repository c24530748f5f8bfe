/*
 * Exercises public holidays stored as ranges of days, and the school calendar around them: adding
 * a day, merging, clipping to the year, worked half-days, the calendar grids and the base's
 * default settings. Most tests fill the table with Remplir, call one function and compare what
 * Contenu reads back, with days written as offsets from Lundi. The school year starts on that
 * Monday and day 365 is the last one it accepts. The dates, settings and tables are globals, so
 * the fixture sets them before each test and resets the state after it.
 */
#include "EcoleAbsences.h"
#include "ShellScripte.h"
#include "KalAppreciationGenerique.h"
#include "KalJourFerie.h"
#include "KalPeriode.h"
#include "KalShell.h"

#include <gtest/gtest.h>

#include <QDate>

#include <utility>
#include <vector>

namespace {

using Plages = std::vector<std::pair<int, int>>;

// Days counted from a Monday, 2 September 2024 (set up with each test: the date origin is
// another unit's static).
TypeDate Lundi = 0;

class JoursFeries : public ::testing::Test {
 protected:
  ShellScripte Shell;
  void SetUp() override {
    FixerInteraction(&Interaction);
    ReinitialiserEtat();
    CreerToutesTables();
    Lundi = DateVersJours(QDate(2024, 9, 2));
    DebutAnneeScolaire = Lundi;
    InitialiserDemiJournees();
  }
  void TearDown() override {
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }

  // Stores the ranges exactly as given, touching or overlapping ones included, which lets the
  // tests build tables that the other functions then have to tidy. A failed ASSERT_TRUE leaves
  // only this helper, not the calling test. The last range added stays the current record.
  static void Remplir(const Plages& p) {
    for (const auto& [debut, fin] : p) {
      ViderJourFerie(*TableJoursFeries);
      TableJoursFeries->Debut = Lundi + debut;
      TableJoursFeries->Fin = Lundi + fin;
      ASSERT_TRUE(AjouterJourFerie()) << debut << '-' << fin;
    }
  }

  // The ranges by last day, as days from the Monday.
  static Plages Contenu() {
    Plages p;
    PremierEnregistrement(TableJoursFeries, 2);
    while (StatutTable > 0) {
      p.emplace_back(static_cast<int>(TableJoursFeries->Debut - Lundi), static_cast<int>(TableJoursFeries->Fin - Lundi));
      EnregistrementSuivant(TableJoursFeries, 2);
    }
    return p;
  }

  InteractionScriptee Interaction;
  CalendrierSauve Calendrier;
};

// The result tells whether the table changed: a day already covered returns false and leaves the
// ranges alone.
TEST_F(JoursFeries, UnJourAjouteSeJointASesVoisins) {
  struct Cas {
    const char* Nom;
    Plages Avant;
    int Jour;
    bool Change;
    Plages Apres;
  };
  // A range is extended only by a day that touches it. Day 12 between {10, 11} and {13, 14} turns
  // two records into one, {10, 14}; between {10, 11} and {14, 15} it extends the first only,
  // because day 13 is still free.
  const Cas cas[] = {
      {"avant une plage", {{11, 12}}, 10, true, {{10, 12}}},
      {"après une plage", {{10, 12}}, 13, true, {{10, 13}}},
      {"entre deux plages", {{10, 11}, {13, 14}}, 12, true, {{10, 14}}},
      {"dans une plage", {{10, 12}}, 11, false, {{10, 12}}},
      {"premier jour d'une plage", {{10, 12}}, 10, false, {{10, 12}}},
      {"table vide", {}, 10, true, {{10, 10}}},
      {"loin après", {{10, 12}}, 20, true, {{10, 12}, {20, 20}}},
      {"loin avant", {{10, 12}}, 5, true, {{5, 5}, {10, 12}}},
      {"après la première de deux", {{10, 11}, {14, 15}}, 12, true, {{10, 12}, {14, 15}}},
      {"avant la seconde de deux", {{10, 11}, {14, 15}}, 13, true, {{10, 11}, {13, 15}}},
  };
  for (const Cas& c : cas) {
    // Each case needs an empty table, or the ranges of the previous one would join in.
    CreerTableJoursFeries();
    Remplir(c.Avant);
    EXPECT_EQ(AjouterJourFerieDate(Lundi + c.Jour), c.Change) << c.Nom;
    EXPECT_EQ(Contenu(), c.Apres) << c.Nom;
  }
}

TEST_F(JoursFeries, LaFusionJointLesPlagesContiguesSansPerdreDeJour) {
  struct Cas {
    const char* Nom;
    Plages Avant;
    Plages Apres;
  };
  // Contiguous means that one range ends the day before the next starts: {1, 4} and {5, 9} give
  // {1, 9}. Ranges sharing day 12 are left as they are, and the free day 13 keeps {10, 12} and
  // {14, 15} apart. The chain of four single days checks that merging goes on with the range just
  // joined.
  const Cas cas[] = {
      {"une chaîne de jours", {{10, 10}, {11, 11}, {12, 12}, {13, 13}}, {{10, 13}}},
      {"deux plages contiguës", {{1, 4}, {5, 9}}, {{1, 9}}},
      {"chevauchement", {{10, 12}, {12, 15}}, {{10, 12}, {12, 15}}},
      {"un jour d'écart", {{10, 12}, {14, 15}}, {{10, 12}, {14, 15}}},
      {"une seule plage", {{3, 4}}, {{3, 4}}},
  };
  for (const Cas& c : cas) {
    CreerTableJoursFeries();
    Remplir(c.Avant);
    FusionnerJoursFeries();
    EXPECT_EQ(Contenu(), c.Apres) << c.Nom;
  }
}

TEST_F(JoursFeries, LesPlagesSontLimiteesALAnneeScolaire) {
  struct Cas {
    const char* Nom;
    Plages Avant;
    Plages Apres;
  };
  // The bounds are days 0 and 365, both included. {-5, 3} becomes {0, 3} and {360, 370} becomes
  // {360, 365}, while {-30, -1} and {366, 372} lie wholly outside and go away. Unlike
  // FusionnerJoursFeries, this function also joins overlapping ranges: {10, 20} and {15, 25} give
  // {10, 25}.
  const Cas cas[] = {
      {"avant, à cheval, dedans, à cheval, après",
       {{-30, -1}, {-5, 3}, {100, 101}, {360, 370}, {366, 372}},
       {{0, 3}, {100, 101}, {360, 365}}},
      {"plus longue que l'année", {{-10, 380}}, {{0, 365}}},
      // Clipping the second would give it the first one's last day: one range keeps both.
      {"deux plages finissant après l'année", {{300, 365}, {200, 375}}, {{200, 365}}},
      {"dernier jour déjà pris par une plage plus longue", {{200, 365}, {300, 375}}, {{200, 365}}},
      // Overlapping ranges of older data: clipping one onto the other's first day keeps every day.
      {"plage coupée sur le premier jour d'une autre", {{-5, 10}, {0, 5}}, {{0, 10}}},
      {"plages chevauchantes dans l'année", {{10, 20}, {15, 25}, {40, 50}}, {{10, 25}, {40, 50}}},
  };
  for (const Cas& c : cas) {
    CreerTableJoursFeries();
    Remplir(c.Avant);
    LimiterJoursFeriesAnnee();
    EXPECT_EQ(Contenu(), c.Apres) << c.Nom;
  }
}

TEST_F(JoursFeries, UnJourFerieEstTrouveMemeDansDesPlagesQuiSeChevauchent) {
  EXPECT_FALSE(EstJourFerie(Lundi));
  // Day 7 is the hard one: the first range ending on or after it is {10, 12}, which starts too
  // late, so the search has to go on to {5, 15}.
  Remplir({{10, 12}, {5, 15}});
  // Puts the table on a known record, to check below that EstJourFerie gives the position back.
  AllerAEnregistrement(TableJoursFeries, 1);
  struct Cas {
    TypeDate Date;
    bool Ferie;
  };
  // The time of day is dropped before comparing: 15.5 is still day 15, the last of the range,
  // whereas 16 is outside.
  const Cas cas[] = {{Lundi + 7, true}, {Lundi + 12.75, true}, {Lundi + 15.5, true}, {Lundi + 4, false}, {Lundi + 16, false}};
  for (const Cas& c : cas) EXPECT_EQ(EstJourFerie(c.Date), c.Ferie) << c.Date - Lundi;
  EXPECT_EQ(NumeroEnregistrement(TableJoursFeries), 1u) << "la position est rendue";
  // Unlike EstJourFerie, this one moves the table: to the range found, or to no record (number 0)
  // when there is none.
  EXPECT_TRUE(ChercherJourFerie(Lundi + 7));
  EXPECT_EQ(TypeDate{TableJoursFeries->Debut}, Lundi + 5);
  EXPECT_FALSE(ChercherJourFerie(Lundi + 20));
  EXPECT_EQ(NumeroEnregistrement(TableJoursFeries), 0u);
}

TEST_F(JoursFeries, DemiJourneesOuvrees) {
  Remplir({{3, 3}});  // Thursday
  struct Cas {
    const char* Nom;
    uint8_t ApresMidi;
    TypeDate Date;
    bool Ouvree;
  };
  // Day 365 is 52 weeks and one day after the Monday, so a Tuesday, worked on any other week. It
  // counts at midnight but not at 8 o'clock: the end of the year is compared with the time
  // included. The Friday before the year and the Wednesday after it are refused by the year's
  // bounds, not by the week.
  const Cas cas[] = {
      {"lundi matin", 0, Lundi + 8.0 / 24, true},
      {"lundi après-midi", 1, Lundi + 14.0 / 24, true},
      {"mercredi matin", 0, Lundi + 2, true},
      {"mercredi après-midi", 1, Lundi + 2, false},
      {"samedi matin", 0, Lundi + 5, false},
      {"dimanche", 0, Lundi + 6, false},
      {"jeudi férié", 0, Lundi + 3 + 9.0 / 24, false},
      {"jeudi férié après-midi", 2, Lundi + 3 + 15.0 / 24, false},
      {"vendredi avant l'année", 0, Lundi - 3, false},
      {"dernier instant de l'année", 0, Lundi + 365, true},
      {"après la fin de l'année", 0, Lundi + 365 + 8.0 / 24, false},
      {"lendemain de la fin", 0, Lundi + 366, false},
  };
  for (const Cas& c : cas) EXPECT_EQ(EstDemiJourneeOuvree(c.ApresMidi, c.Date), c.Ouvree) << c.Nom;
}

TEST_F(JoursFeries, LesParametresDeLaBaseSontRemisAZero) {
  // Every setting checked below as a plain 0 or true first gets another value, so that a forgotten
  // reset shows.
  NomEtablissement = "Lycée";
  DemiJourneesOuvrees[10] = 1;
  MasquerAutresProfs = 1;
  AutoriserImprBulletin = 1;
  AutoriserEditionOrientation = 1;
  NomFichierDOS = 1;
  ProfesseurCourant = 3;
  SauvegardeAutoActive = false;
  InitialiserParametresBase();
  const QDate debut = JoursVersDate(DebutAnneeScolaire);
  const QDate aujourdhui = QDate::currentDate();
  // A Monday not after today and less than seven days back can only be the Monday of the current
  // week.
  EXPECT_EQ(debut.dayOfWeek(), 1);
  EXPECT_LE(debut, aujourdhui);
  EXPECT_GT(debut.addDays(7), aujourdhui);
  EXPECT_EQ(NomEtablissement.EnQString(), NomEtablissementParDefaut());
  // A new base names no school until the user types its name.
  EXPECT_TRUE(NomEtablissement.EnQString().isEmpty());
  QString annee;
  TexteAnneeScolaire(annee);
  // The stored name of the year holds at most 12 characters of the full text.
  EXPECT_EQ(AnneeScolaire.EnQString(), annee.left(12));
  EXPECT_EQ(FinsDePeriodes[4], DebutAnneeScolaire + 364);
  // Two entries per day from Monday, morning then afternoon: index 2 * day + 1 is an afternoon.
  // Index 5 is thus Wednesday afternoon, not worked, and index 10 is Saturday morning, set to 1
  // above and expected back at 0.
  const uint8_t semaine[14] = {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(DemiJourneesOuvrees[i], semaine[i]) << i;
  EXPECT_EQ(MasquerAutresProfs, 0);
  EXPECT_EQ(AutoriserImprBulletin, 0);
  EXPECT_EQ(AutoriserEditionOrientation, 0);
  EXPECT_EQ(NomFichierDOS, 0);
  EXPECT_EQ(ProfesseurCourant, 0u);
  EXPECT_TRUE(SauvegardeAutoActive);
  EXPECT_EQ(NombreEnregistrements(TableAppreciationsGeneriques), 0u);
}

TEST_F(JoursFeries, LeCalendrierMarqueSixSemainesDeJoursFeries) {
  Remplir({{1, 2}, {40, 45}});
  // The grid asks the shell for its first Monday, so this callback decides which day entry 0
  // stands for.
  Shell.PremierLundiGrille = [] { return Lundi; };
  MarquerJoursFeriesCalendrier();
  // The conditional applies to the whole "or". Of {40, 45} only days 40 and 41 fall within the 42
  // entries; the rest is dropped without harm to the array.
  for (int i = 0; i < 42; ++i) EXPECT_EQ(JoursFeriesCalendrier[i], (i >= 1 && i <= 2) || i >= 40 ? 1 : 0) << i;
  Shell.PremierLundiGrille = [] { return DebutAnneeScolaire; };
}

TEST_F(JoursFeries, TextesDeLaListeDesJoursFeries) {
  Remplir({{3, 4}});
  // The texts describe the current record, here the range Remplir has just added: day 3 after 2
  // September is the 5th.
  EXPECT_EQ(TexteCelluleJourFerie(0), QStringLiteral("05/09/2024"));
  EXPECT_EQ(TexteCelluleJourFerie(1), QStringLiteral("06/09/2024"));
  EXPECT_EQ(TexteTitreJourFerie(0), QStringLiteral("Férié du"));
  EXPECT_EQ(TexteTitreJourFerie(2), QStringLiteral(" au "));
  // Record 0 leaves the table without a current record, and the cell is then empty rather than
  // showing an old date.
  AllerAEnregistrement(TableJoursFeries, 0);
  EXPECT_EQ(TexteCelluleJourFerie(0), QString());
}

}  // namespace

namespace {

// The grid's window starts 28 days after the Monday: days 28 to 69. Each case inverts the
// marks of some days, as clicks do, and rebuilds the window.
TEST_F(JoursFeries, LaGrilleReconstruitLesPlagesDeSaFenetre) {
  struct Cas {
    const char* Nom;
    Plages Avant;
    std::vector<int> Inverses;
    Plages Apres;
  };
  // Only the window is rebuilt from the marks, and the parts of a range outside it must survive.
  // With {20, 80} and day 50 cleared, days 20 to 27 and 70 to 80 come from the old range and join
  // the marked days again: {20, 49} and {51, 80}. Clearing day 28, on the edge, leaves {20, 27}
  // outside.
  const Cas cas[] = {
      {"un jour coupe dix jours en deux", {{30, 39}}, {34}, {{30, 33}, {35, 39}}},
      {"le même jour les rejoint", {{30, 33}, {35, 39}}, {34}, {{30, 39}}},
      {"une plage entrée par la gauche", {{20, 31}}, {29}, {{20, 28}, {30, 31}}},
      {"une plage sortie par la droite", {{65, 75}}, {66}, {{65, 65}, {67, 75}}},
      {"une plage plus large que la fenêtre", {{20, 80}}, {50}, {{20, 49}, {51, 80}}},
      {"un bord vidé", {{20, 80}}, {28}, {{20, 27}, {29, 80}}},
      {"des jours ajoutés contre une plage", {{10, 27}}, {28, 29}, {{10, 29}}},
      {"tout effacé", {{30, 31}, {40, 45}}, {30, 31, 40, 41, 42, 43, 44, 45}, {}},
      // Overlapping ranges of older data: no day is lost, no change of the user is.
      {"deux plages chevauchantes sorties par la droite", {{67, 72}, {68, 75}}, {}, {{67, 75}}},
      {"deux plages chevauchantes entrées par la gauche", {{20, 30}, {25, 32}}, {29}, {{20, 28}, {30, 32}}},
      {"une plage dans une autre", {{35, 50}, {40, 45}}, {42}, {{35, 41}, {43, 50}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    DetruireToutesTables();
    CreerToutesTables();
    Remplir(c.Avant);
    const TypeDate fenetre = Lundi + 28;
    std::array<uint8_t, 42> marques{};
    for (int i = 0; i < 42; ++i) marques[static_cast<std::size_t>(i)] = EstJourFerie(fenetre + i) ? 1 : 0;
    // Window day 28 is entry 0, so the days in Inverses have to lie between 28 and 69.
    for (int j : c.Inverses) marques[static_cast<std::size_t>(j - 28)] ^= 1;
    FichierKAL.FixerModifie(false);
    ReconstruireJoursFeries(fenetre, marques);
    EXPECT_EQ(Contenu(), c.Apres);
    // The base is marked as modified even in the case that inverts no day.
    EXPECT_TRUE(FichierKAL.Modifie());
  }
}

TEST(CalendrierDesMois, OngletsEtMoisDeDepart) {
  struct Cas {
    QDate Premier;
    int32_t Onglets;
  };
  // A year starting on the first of a month touches 12 months. One starting later ends in the same
  // month a year on and needs a 13th tab.
  const Cas cas[] = {{QDate(2025, 9, 1), 12}, {QDate(2025, 9, 2), 13}, {QDate(2025, 12, 29), 13}, {QDate(2026, 1, 1), 12}};
  for (const Cas& c : cas) EXPECT_EQ(NombreMoisCalendrier(DateVersJours(c.Premier)), c.Onglets) << c.Premier.toString().toStdString();
  const TypeDate d = DateVersJours(QDate(2025, 9, 1));
  struct Jour {
    QDate Aujourdhui;
    int32_t Onglet;
  };
  // The tab is the number of months since the start, held between 0 and 11: October 2025 gives 1,
  // February 2026 gives 5, and dates before or after the year give the first or the last tab.
  const Jour jours[] = {{QDate(2025, 8, 15), 0},  {QDate(2024, 12, 1), 0}, {QDate(2025, 10, 10), 1},
                        {QDate(2026, 2, 3), 5},   {QDate(2026, 8, 31), 11}, {QDate(2026, 9, 1), 11},
                        {QDate(2027, 3, 1), 11}};
  for (const Jour& j : jours) EXPECT_EQ(MoisCalendrierInitial(d, DateVersJours(j.Aujourdhui)), j.Onglet) << j.Aujourdhui.toString().toStdString();
  // Gives the Monday of the week that holds the first of the month, which may fall in the month
  // before: 1 October 2025 is a Wednesday, hence 29 September. A negative month is taken as month
  // 0.
  EXPECT_EQ(JoursVersDate(PremierLundiDuMois(d, 0)), QDate(2025, 9, 1));
  EXPECT_EQ(JoursVersDate(PremierLundiDuMois(d, 1)), QDate(2025, 9, 29));
  EXPECT_EQ(JoursVersDate(PremierLundiDuMois(d, 4)), QDate(2025, 12, 29));
  EXPECT_EQ(JoursVersDate(PremierLundiDuMois(d, -1)), QDate(2025, 9, 1));
}

TEST_F(JoursFeries, UnNouveauPremierJourRemetLesPeriodesEtLimiteLesPlages) {
  Remplir({{-10, 3}, {100, 110}, {360, 400}});
  FinsDePeriodes[0] = Lundi + 20;
  FichierKAL.FixerModifie(false);
  // The half day is dropped, so the year starts on day 105, also a Monday.
  ModifierPremierJourAnnee(Lundi + 105.5);
  EXPECT_EQ(DebutAnneeScolaire, Lundi + 105);
  // The end of period set by hand above is replaced: the first period now ends 91 days after the
  // new start and the last entry 364 days after it.
  EXPECT_EQ(FinsDePeriodes[0], Lundi + 105 + 91);
  EXPECT_EQ(FinsDePeriodes[4], Lundi + 105 + 364);
  // {-10, 3} lies before the new start and goes, {100, 110} loses five days, and {360, 400} stays
  // whole because the year now runs to day 470.
  EXPECT_EQ(Contenu(), (Plages{{105, 110}, {360, 400}}));
  EXPECT_TRUE(FichierKAL.Modifie());
}

TEST_F(JoursFeries, DemiJourneesEtNomMarquentLaBaseQuandIlsChangent) {
  uint8_t demi[14];
  std::copy(std::begin(DemiJourneesOuvrees), std::end(DemiJourneesOuvrees), demi);
  FichierKAL.FixerModifie(false);
  // Passing back the very values the base holds must not mark it as modified.
  ModifierDemiJourneesOuvrees(demi);
  ModifierNomEtablissement(NomEtablissement.EnQString());
  EXPECT_FALSE(FichierKAL.Modifie());
  // Entry 5 is Wednesday afternoon; a single changed half-day is enough to mark the base.
  demi[5] = 1;
  ModifierDemiJourneesOuvrees(demi);
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(DemiJourneesOuvrees[5], 1);
  FichierKAL.FixerModifie(false);
  // A name that is too long is cut to 255 characters, not refused.
  ModifierNomEtablissement(QString(300, QLatin1Char('x')));
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(NomEtablissement.Taille(), 255u);
}

}  // namespace
