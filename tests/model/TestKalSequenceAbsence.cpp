/*
 * Checks the time slots that divide a school day for absences: the bounds and lengths of the
 * half-days drawn from them, the conversions between texts, hours and slot kinds, and their
 * reading from a file. Each test starts from the default slots, which some delete to build their
 * own set. Times are fractions of a day, so computed ones are compared with a small tolerance.
 * Reading depends on the file's version and on the global `ModeCopieProfesseur`.
 */
#include "BaseExemple.h"
#include "KalSequenceAbsence.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One day counts as 1, so 8 hours is 8/24; a full date adds a whole number of days in front.
constexpr TypeDate Heure = 1.0 / 24;
constexpr TypeDate Minute = 1.0 / 1440;

class SequencesAbsence : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    ReinitialiserEtat();
    CreerToutesTables();
    // The default slots go into a table, so the tables have to be created first.
    AjouterSequencesAbsenceParDefaut();
  }
  void TearDown() override {
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  InteractionScriptee Interaction;
};

TEST_F(SequencesAbsence, LesSequencesParDefautDonnentLesBornesDesDemiJournees) {
  ASSERT_EQ(NombreSequencesAbsence(), 10u);
  EXPECT_NEAR(DureeMatin(), 5 * Heure, 1e-9);
  EXPECT_NEAR(DureeApresMidi(), 5 * Heure, 1e-9);
  EXPECT_NEAR(DebutMatin(), 8 * Heure, 1e-9);
  EXPECT_NEAR(FinMatin(), 13 * Heure, 1e-9);
  EXPECT_NEAR(DebutApresMidi(), 13 * Heure, 1e-9);
  EXPECT_NEAR(FinApresMidi(), 18 * Heure, 1e-9);
  EXPECT_NEAR(HoraireSequenceAbsence(QStringLiteral("S0"), true), 13 * Heure, 1e-9);
  EXPECT_NEAR(HoraireSequenceAbsence(QStringLiteral("M2"), false), 10 * Heure, 1e-9);
  // No default slot is named S5, and an unknown name gives exactly 0.
  EXPECT_EQ(HoraireSequenceAbsence(QStringLiteral("S5"), true), 0);
  AllerAEnregistrement(TableSequencesAbsence, 6);
  EXPECT_EQ(TableSequencesAbsence->Nom.Vue(), "S0");
  EXPECT_EQ(TableSequencesAbsence->TexteDebut.Vue(), "13:00");
  EXPECT_EQ(TableSequencesAbsence->TexteFin.Vue(), "14:00");
  EXPECT_EQ(TableSequencesAbsence->Genre, 2u);
  EXPECT_EQ(int32_t{TableSequencesAbsence->Identifiant}, 0);
}

TEST_F(SequencesAbsence, UnNomPresentEstRefuseQuelleQueSoitLaCasse) {
  EXPECT_FALSE(AjouterSequenceAbsence(QStringLiteral("m1"), QStringLiteral("07h00"), QStringLiteral("08h00"), 0));
  // The slot added as "M6x" is found again under "M6", with its start of 07h30 read as 7.5 hours.
  EXPECT_TRUE(AjouterSequenceAbsence(QStringLiteral("M6x"), QStringLiteral("07h30"), QStringLiteral("08h00"), 0));
  EXPECT_NEAR(HoraireSequenceAbsence(QStringLiteral("M6"), true), 7 * Heure + 30 * Minute, 1e-9);
  EXPECT_EQ(NombreSequencesAbsence(), 11u);
}

TEST_F(SequencesAbsence, LesChevauchementsNeComptentQuUneFois) {
  // The callback deletes the slot the walk stands on, and the walk must still reach the remaining
  // ones.
  ParcourirSequencesAbsence(SupprimerSequenceCourante, nullptr);
  ASSERT_EQ(NombreSequencesAbsence(), 0u);
  EXPECT_EQ(DureeMatin(), 0);
  EXPECT_EQ(FinMatin(), 0);
  EXPECT_EQ(DebutApresMidi(), 0);
  // A, B and C together cover 08:00 to 11:00, so the morning lasts 3 hours, where adding their
  // lengths would give 4.5. R, of kind 1, counts in neither half-day.
  AjouterSequenceAbsence(QStringLiteral("A"), QStringLiteral("08H00"), QStringLiteral("10H00"), 0);
  AjouterSequenceAbsence(QStringLiteral("B"), QStringLiteral("09H00"), QStringLiteral("11H00"), 0);
  AjouterSequenceAbsence(QStringLiteral("C"), QStringLiteral("09H30"), QStringLiteral("10H00"), 0);
  AjouterSequenceAbsence(QStringLiteral("R"), QStringLiteral("12H00"), QStringLiteral("14H00"), 1);
  EXPECT_NEAR(DureeMatin(), 3 * Heure, 1e-9);
  // The end of the latest-starting morning slot, C.
  EXPECT_NEAR(FinMatin(), 10 * Heure, 1e-9);
  EXPECT_EQ(DureeApresMidi(), 0);
  EXPECT_EQ(FinApresMidi(), 0);
}

TEST_F(SequencesAbsence, GenreDUneHeure) {
  struct Cas {
    bool Debut;
    int Heures, Minutes;
    uint8_t Genre;
  };
  // A start is of kind 2 after 12:00 and up to 17:00 included; one minute past either bound
  // changes the answer. For an end the window lies an hour later: 13:00 gives 0, 18:00 still gives
  // 2.
  const Cas cas[] = {{true, 8, 0, 0},   {true, 12, 0, 0},  {true, 12, 1, 2}, {true, 14, 30, 2},
                     {true, 17, 0, 2},  {true, 17, 1, 0},  {false, 13, 0, 0}, {false, 13, 30, 2},
                     {false, 18, 0, 2}, {false, 18, 30, 0}, {true, 7, 0, 0}};
  for (const Cas& c : cas)
    EXPECT_EQ(GenreSequenceA(c.Debut, 45000 + c.Heures * Heure + c.Minutes * Minute), c.Genre)
        << (c.Debut ? "début " : "fin ") << c.Heures << ':' << c.Minutes;
}

TEST_F(SequencesAbsence, TextesEtCreneauxDesAnciennesBases) {
  EXPECT_EQ(TexteEnHeure(QStringLiteral("08H00")), QStringLiteral("08:00:00"));
  EXPECT_EQ(TexteEnHeure(QStringLiteral("14h30")), QStringLiteral("14:30:00"));
  EXPECT_EQ(TexteHeureMinute(45000 + 9 * Heure), QStringLiteral("09:00"));
  // A minute is not exact in binary, so this guards against a result cut down to 17:58.
  EXPECT_EQ(TexteHeureMinute(45000 + 17 * Heure + 59 * Minute), QStringLiteral("17:59"));
  struct Cas {
    int32_t Creneau;
    const char* Debut;
    const char* Fin;
  };
  // Slot n, from 1 to 10, runs from n + 7 to n + 8 hours: slot 5 gives 12:00 to 13:00. Numbers
  // outside that range give midnight for both ends.
  const Cas cas[] = {{1, "08:00:00", "09:00:00"}, {5, "12:00:00", "13:00:00"}, {10, "17:00:00", "18:00:00"},
                     {0, "00:00:00", "00:00:00"}, {11, "00:00:00", "00:00:00"}};
  for (const Cas& c : cas) {
    EXPECT_EQ(HeureDebutCreneau(c.Creneau), QString::fromLatin1(c.Debut)) << c.Creneau;
    EXPECT_EQ(HeureFinCreneau(c.Creneau), QString::fromLatin1(c.Fin)) << c.Creneau;
  }
  // A code that is not recognised falls back to 0, the same kind as "M".
  const std::pair<const char*, uint8_t> codes[] = {{"M", 0}, {"R", 1}, {"S", 2}, {"I", 3}, {"X", 0}, {"", 0}};
  for (const auto& [code, genre] : codes) EXPECT_EQ(GenreSequenceDeCode(QString::fromLatin1(code)), genre) << code;
}

TEST_F(SequencesAbsence, UneBaseAnterieureA1_0_10RecoitLesSequencesParDefaut) {
  CreerTableSequencesAbsence();
  // Whatever the count, nothing is read.
  const std::vector<uint8_t> rien(80, 0x41);
  TFluxLecture flux(rien);
  // The call announces two slots and the buffer has bytes to offer, but for version 1.0.9 the
  // stream does not move and the table ends up with the ten defaults.
  LireSection(flux, SectionSequencesAbsence, 2, ContexteLecture{{1, 0, 9, 0}});
  EXPECT_EQ(flux.Position(), 0u);
  EXPECT_EQ(NombreSequencesAbsence(), 10u);
}

TEST_F(SequencesAbsence, LaFusionDUneCopieGardeLesSequencesDeLEcole) {
  std::vector<uint8_t> octets;
  {
    TFluxEcriture flux(octets);
    EcrireTableSequencesAbsence(flux, nullptr);
  }
  // Ten slots of 40 bytes each.
  ASSERT_EQ(octets.size(), 400u);
  ParcourirSequencesAbsence(SupprimerSequenceCourante, nullptr);
  AjouterSequenceAbsence(QStringLiteral("X"), QStringLiteral("08H00"), QStringLiteral("12H00"), 0);
  // The mode is global, so it is switched on just around the reading and off again before the next
  // step.
  ModeCopieProfesseur = true;
  TFluxLecture flux(octets);
  LireSection(flux, SectionSequencesAbsence, 10, ContexteLecture{VersionCourante, true});
  ModeCopieProfesseur = false;
  EXPECT_EQ(NombreSequencesAbsence(), 1u);
  ModeCopieProfesseur = true;
  // An older copy with no slot data must not bring in the defaults either: the school keeps its
  // single slot X.
  TFluxLecture vide(octets.data(), 0);
  LireSection(vide, SectionSequencesAbsence, 0, ContexteLecture{{1, 0, 9, 0}, true});
  ModeCopieProfesseur = false;
  EXPECT_EQ(NombreSequencesAbsence(), 1u);
}

}  // namespace
