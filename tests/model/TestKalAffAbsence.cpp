/*
 * Checks what stands behind the absence screens: the display table of the current student's
 * absences, the rules applied when an absence is entered or changed, and the lists of reasons and
 * time slots. An entry goes through the same global tables as the display, so Courant has to name
 * the student before RemplirAffichageAbsences or CreerAbsenceSaisie, while the Modifier functions
 * take the absence's record number. Refusals come back as false or as a message, and the tests
 * then read the table again to see that nothing moved.
 */
#include "EcoleAbsences.h"
#include "KalAffAbsence.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

class AffichageAbsences : public ::testing::Test, public EcoleAbsences {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
  }
  void TearDown() override {
    // The display table is separate from the base's own tables and has its own destruction.
    DetruireTablesAffichageAbsences();
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  InteractionScriptee Interaction;
};

// Yann's later absence is created first, so the order of the rows has to come from the start dates
// and not from the record numbers; Maiwenn's must not appear.
TEST_F(AffichageAbsences, UneLigneParAbsenceDeLEleveCourantDansLOrdreDesDebuts) {
  Absence(Yann, Maladie, A(1, 14), A(2, 10), 3.0f);
  const uint32_t premiere = Absence(Yann, Aucun, A(0, 8), A(0, 13), 1.0f);
  Absence(Maiwenn, Maladie, A(0, 8), A(0, 13), 1.0f);
  Courant(Yann);
  RemplirAffichageAbsences();
  ASSERT_NE(TableAffichageAbsences, nullptr);
  ASSERT_EQ(NombreEnregistrements(TableAffichageAbsences), 2u);

  PremierEnregistrement(TableAffichageAbsences, 1);
  const TypeAffichageAbsence l1 = *TableAffichageAbsences;
  EXPECT_EQ(static_cast<uint32_t>(l1.Absence), premiere);
  EXPECT_EQ(TexteDateDebutAbsence(l1), QStringLiteral("02/09/2024"));
  EXPECT_EQ(TexteHeureDebutAbsence(l1), QStringLiteral("08:00"));
  EXPECT_EQ(TexteHeureFinAbsence(l1), QStringLiteral("13:00"));
  EXPECT_EQ(TexteMotifAbsence(l1), QString()) << "« Aucun » ne s'affiche pas";
  EXPECT_EQ(TexteDureeCalculeeAbsence(l1), QStringLiteral("1,00"));

  EnregistrementSuivant(TableAffichageAbsences, 1);
  const TypeAffichageAbsence l2 = *TableAffichageAbsences;
  EXPECT_EQ(TexteDateFinAbsence(l2), QStringLiteral("04/09/2024"));
  EXPECT_EQ(TexteMotifAbsence(l2), QStringLiteral("Maladie"));
  // Tuesday 14:00 to Wednesday 10:00: 0.8 + 0.4.
  EXPECT_EQ(TexteDureeCalculeeAbsence(l2), QStringLiteral("1,20"));
  // The typed duration and the one computed from the slots are shown side by side and may differ,
  // here 3 against 1.2.
  EXPECT_EQ(TexteDureeStockeeAbsence(l2), QStringLiteral("3,00"));

  // The saved position is the second row; after a move to the first, restoring must bring back the
  // row that starts on Tuesday at 14:00.
  EmpilerPositionsAffichageAbsences();
  PremierEnregistrement(TableAffichageAbsences, 1);
  DepilerPositionsAffichageAbsences();
  EXPECT_EQ(TypeDate{TableAffichageAbsences->Debut}, A(1, 14));
}

// ---- The entry of the current student's absences ----

TEST_F(AffichageAbsences, LaDateProposeeEstAujourdhuiDansLAnneeSinonSonPremierJour) {
  // The hour is dropped from a date inside the year. The last day accepted is Lundi + 364; outside
  // the year, on either side, the first day is proposed.
  const struct {
    TypeDate Aujourdhui;
    TypeDate Attendue;
  } cas[] = {
      {A(10, 15), Lundi + 10},  // inside the year, at midnight
      {A(-3, 9), Lundi},        // before the year
      {A(366, 9), Lundi},       // more than 365 days after its start
      {A(364, 9), Lundi + 364},
  };
  for (const auto& c : cas) EXPECT_EQ(DateProposeeAbsence(c.Aujourdhui), c.Attendue) << c.Aujourdhui - Lundi;
}

// An accepted date gives an empty message. The valid range runs from Lundi, 2 September 2024, to
// Lundi + 364, and 0 means that no date was entered; the flag tells the start from the end, which
// changes the wording of that last message.
TEST_F(AffichageAbsences, UneDateHorsDeLAnneeOuAbsenteEstRefusee) {
  EXPECT_EQ(ControlerDateAbsence(Lundi + 3, true), QString());
  EXPECT_EQ(ControlerDateAbsence(Lundi + 364, false), QString());
  EXPECT_EQ(ControlerDateAbsence(Lundi - 1, true), QStringLiteral("01/09/2024 n'est pas une date valide"));
  EXPECT_EQ(ControlerDateAbsence(Lundi + 365, false), QStringLiteral("02/09/2025 n'est pas une date valide"));
  EXPECT_EQ(ControlerDateAbsence(0, true), QStringLiteral("Entrez la date de début de l'absence"));
  EXPECT_EQ(ControlerDateAbsence(0, false), QStringLiteral("Entrez la date de fin de l'absence"));
}

TEST_F(AffichageAbsences, UneAbsenceQuiEnCouvreDeuxLesRemplace) {
  Absence(Yann, Maladie, A(1, 8), A(1, 10), 0.5f);
  Absence(Yann, Aucun, A(1, 14), A(1, 16), 0.5f);
  const uint32_t autre = Absence(Maiwenn, Maladie, A(1, 8), A(1, 10), 0.5f);
  Courant(Yann);
  // Student and duration are left at zero: the creation takes the current student and computes the
  // half-days itself, 2 for a whole Tuesday, whatever the replaced absences had stored.
  TypeAbsence saisie{};
  saisie.Debut = A(1, 8);
  saisie.Fin = A(1, 18);
  ASSERT_TRUE(CreerAbsenceSaisie(saisie, Retard));
  const auto v = AbsencesDe(Yann);
  ASSERT_EQ(v.size(), 1u);
  // The braces copy the field into a temporary, so that the macro does not bind a reference to a
  // member of the record.
  EXPECT_EQ(int32_t{v[0].Motif}, static_cast<int32_t>(Retard));
  EXPECT_EQ(TypeDate{v[0].Debut}, A(1, 8));
  EXPECT_EQ(TypeDate{v[0].Fin}, A(1, 18));
  EXPECT_FLOAT_EQ(float{v[0].Duree}, 2.0f);
  EXPECT_EQ(AbsencesDe(Maiwenn).size(), 1u);
  AllerAEnregistrement(TableAbsences, autre);
  EXPECT_EQ(StatutTable, StatutTrouve) << "l'absence d'un autre élève reste";
}

// The entry ends on Wednesday at 08:00, just when the stored Maladie begins, so the two become one
// from Tuesday 08:00 to Wednesday 13:00. Thursday's absence neither touches them nor has the same
// reason.
TEST_F(AffichageAbsences, DesAbsencesDeMemeMotifQuiSeTouchentNeFontQuUne) {
  Absence(Yann, Maladie, A(2, 8), A(2, 13), 1.0f);
  Absence(Yann, Aucun, A(3, 8), A(3, 13), 1.0f);
  Courant(Yann);
  TypeAbsence saisie{};
  saisie.Debut = A(1, 8);
  saisie.Fin = A(2, 8);
  ASSERT_TRUE(CreerAbsenceSaisie(saisie, Maladie));
  const auto v = AbsencesDe(Yann);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(TypeDate{v[0].Debut}, A(1, 8));
  EXPECT_EQ(TypeDate{v[0].Fin}, A(2, 13));
  EXPECT_EQ(int32_t{v[0].Motif}, static_cast<int32_t>(Maladie));
  EXPECT_EQ(int32_t{v[1].Motif}, static_cast<int32_t>(Aucun));
}

TEST_F(AffichageAbsences, UneFinAvantLeDebutEstRefuseeSansRienChanger) {
  const uint32_t a = Absence(Yann, Maladie, A(1, 10), A(1, 12), 0.5f);
  // A slot ending at the start, a date before the start's day, a start after the end.
  EXPECT_FALSE(ModifierSequenceAbsence(a, false, A(0, 10)));
  EXPECT_FALSE(ModifierDateAbsence(a, false, Lundi));
  // Only the time of the slot is used, on the absence's own day. With the Monday of A(0, 12) the
  // start would come well before the end; on Tuesday it falls on the end itself, 12:00, and an
  // empty absence is refused.
  EXPECT_FALSE(ModifierSequenceAbsence(a, true, A(0, 12)));
  EXPECT_FALSE(ModifierDateAbsence(a, true, Lundi + 2));
  AllerAEnregistrement(TableAbsences, a);
  EXPECT_EQ(TypeDate{TableAbsences->Debut}, A(1, 10));
  EXPECT_EQ(TypeDate{TableAbsences->Fin}, A(1, 12));
  // Accepted: the end moved to the next day keeps its time, the half-days follow.
  ASSERT_TRUE(ModifierDateAbsence(a, false, Lundi + 2));
  AllerAEnregistrement(TableAbsences, a);
  EXPECT_EQ(TypeDate{TableAbsences->Fin}, A(2, 12));
  // The stored 0.5 gives way to the computed value: three slots on Tuesday morning, the afternoon,
  // then four slots on Wednesday, 0.6 + 1 + 0.8 = 2.4.
  EXPECT_FLOAT_EQ(float{TableAbsences->Duree}, DureeAbsence(*TableAbsences));
}

// Moving the start to Monday keeps its time, 08:00, so the absence now covers the whole of the
// older one, which is deleted although its reason is different.
TEST_F(AffichageAbsences, UnDebutAvanceEffaceLesAbsencesQuIlChevauche) {
  Absence(Yann, Aucun, A(0, 8), A(0, 10), 0.4f);
  const uint32_t a = Absence(Yann, Maladie, A(1, 8), A(1, 10), 0.4f);
  ASSERT_TRUE(ModifierDateAbsence(a, true, Lundi));
  const auto v = AbsencesDe(Yann);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(TypeDate{v[0].Debut}, A(0, 8));
  EXPECT_EQ(int32_t{v[0].Motif}, static_cast<int32_t>(Maladie));
}

TEST_F(AffichageAbsences, LesDemiJourneesDuBulletinSeLisentAvecUnPointOuUneVirgule) {
  const uint32_t a = Absence(Yann, Maladie, A(1, 8), A(1, 10), 0.5f);
  EXPECT_EQ(TexteSaisieDemiJourneesBulletin(a), QStringLiteral("0,5"));
  const struct {
    const char* Texte;
    bool Accepte;
    float Stockee;
  } cas[] = {{"1,5", true, 1.5f}, {" 1.5 ", true, 1.5f}, {"2", true, 2.0f}, {"ab", false, 2.0f}, {"", false, 2.0f}, {"-1", false, 2.0f}};
  // The rows run in order on one record: after "2" is accepted, each refused text, negative
  // numbers included, must leave that 2 in place.
  for (const auto& c : cas) {
    EXPECT_EQ(ModifierDemiJourneesBulletin(a, QString::fromLatin1(c.Texte)), c.Accepte) << c.Texte;
    AllerAEnregistrement(TableAbsences, a);
    EXPECT_FLOAT_EQ(float{TableAbsences->Duree}, c.Stockee) << c.Texte;
  }
}

TEST_F(AffichageAbsences, LeMotifChangeEtLaSuppressionNeDemandeRien) {
  const uint32_t a = Absence(Yann, Maladie, A(1, 8), A(1, 10), 0.5f);
  ASSERT_TRUE(ModifierMotifAbsence(a, Retard));
  AllerAEnregistrement(TableAbsences, a);
  EXPECT_EQ(int32_t{TableAbsences->Motif}, static_cast<int32_t>(Retard));
  // No answer is prepared for the interaction, as the deletion asks for no confirmation.
  SupprimerAbsenceSaisie(a);
  EXPECT_TRUE(AbsencesDe(Yann).empty());
}

// ---- Reasons and time slots ----

TEST_F(AffichageAbsences, UnMotifDejaPresentDansUneAutreCasseEstRefuse) {
  // The comparison with existing labels ignores case, and an empty name is refused as well; the
  // unchanged count shows that a refusal adds nothing.
  const uint32_t avant = NombreMotifsDAbsence();
  EXPECT_FALSE(CreerMotifDAbsenceNomme(QStringLiteral("aucun")));
  EXPECT_FALSE(CreerMotifDAbsenceNomme(QStringLiteral("MALADIE")));
  EXPECT_FALSE(CreerMotifDAbsenceNomme(QString()));
  EXPECT_EQ(NombreMotifsDAbsence(), avant);
  ASSERT_TRUE(CreerMotifDAbsenceNomme(QStringLiteral("Rendez-vous médical")));
  // The label keeps 12 characters, so the name is cut just after the space. The new reason is left
  // as the current record, which lets it be read here directly.
  EXPECT_EQ(TableMotifsDAbsence->Libelle.EnQString(), QStringLiteral("Rendez-vous "));
}

// Aucun is refused although no absence here uses it, and Maladie because Yann's absence does.
// Retard, which is free, can go, leaving two of the three reasons.
TEST_F(AffichageAbsences, UnMotifProtegeNEstJamaisSupprime) {
  Absence(Yann, Maladie, A(1, 8), A(1, 10), 0.5f);
  AllerAEnregistrement(TableMotifsDAbsence, Aucun);
  EXPECT_FALSE(SupprimerMotifDAbsenceChoisi());
  AllerAEnregistrement(TableMotifsDAbsence, Maladie);
  EXPECT_FALSE(SupprimerMotifDAbsenceChoisi());
  EXPECT_EQ(AbsencesDe(Yann).size(), 1u);
  AllerAEnregistrement(TableMotifsDAbsence, Retard);
  EXPECT_TRUE(SupprimerMotifDAbsenceChoisi());
  EXPECT_EQ(NombreMotifsDAbsence(), 2u);
}

TEST_F(AffichageAbsences, LesSequencesSeListentMatinPuisApresMidiParDebut) {
  std::vector<QString> textes;
  // Ranks start at 1 and the loop stops at the first one refused, 11, after five morning and five
  // afternoon slots. The vector counts from 0, so textes[5] is rank 6, the first of the afternoon.
  for (int32_t r = 1; AllerRangSequenceAbsence(r); ++r) textes.push_back(TexteSequenceListe(false));
  ASSERT_EQ(textes.size(), 10u);
  EXPECT_EQ(textes.front(), QStringLiteral("M1         08:00  à  09:00"));
  EXPECT_EQ(textes[5], QStringLiteral("S0         13:00  à  14:00"));
  ASSERT_TRUE(AllerRangSequenceAbsence(6));
  // With true the text gives the slot's start alone, without its end.
  EXPECT_EQ(TexteSequenceListe(true), QStringLiteral("S0              13:00"));
  EXPECT_FALSE(AllerRangSequenceAbsence(11));
}

}  // namespace
