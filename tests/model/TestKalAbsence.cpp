/*
 * Checks how absences are measured in half-days, split, joined, deleted, totalled over a period,
 * saved and merged from a copy. The tests work on global tables that the fixture fills with a
 * small school, and many functions act on the current record or current student, so Courant or
 * AllerAEnregistrement has to come before them. Instants are day numbers with the hour as a
 * fraction, written A(days after Lundi, hour, minute). Results are mostly read back through
 * AbsencesDe, either directly or reduced by Vues to the fields worth comparing.
 */
#include "EcoleAbsences.h"
#include "KalCorrespondances.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// The tables, the period selection and the interaction pointer are global, so each test builds
// them in SetUp and gives them back in TearDown; a test that sets another global, such as
// ModeCopieProfesseur, restores it itself.
class Absences : public ::testing::Test, public EcoleAbsences {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
  }
  void TearDown() override {
    // Two tests set the displayed period and one creates the correspondence table; both are undone
    // here for every test, so a failed assertion that leaves a test early does not pass them on to
    // the next.
    InitialiserSelectionPeriode();
    DetruireTableCorrespondances();
    DetruireToutesTables();
    // The global pointer is cleared because Interaction is a member of the fixture and is
    // destroyed with it.
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }

  // Only the two dates are filled in, so the result depends on them and on the school's slots and
  // holidays, not on a student, a reason or a stored duration.
  static float Duree(TypeDate Debut, TypeDate Fin) {
    auto a = Zero<TypeAbsence>();
    a.Debut = Debut;
    a.Fin = Fin;
    return DureeAbsence(a);
  }

  // The student's absences as (start, end, reason, stored duration).
  struct Vue {
    TypeDate Debut, Fin;
    int32_t Motif;
    float Duree;
    // Equality is exact, floating-point fields included: expected dates must be built with A like
    // the stored ones, and a joined duration must round to the same float as the literal.
    bool operator==(const Vue&) const = default;
  };
  static std::vector<Vue> Vues(uint32_t Eleve) {
    std::vector<Vue> v;
    for (const TypeAbsence& a : AbsencesDe(Eleve)) v.push_back({a.Debut, a.Fin, a.Motif, a.Duree});
    return v;
  }

  InteractionScriptee Interaction;
};

// A half-day counts in proportion to its slots: the morning has five, 08:00 to 13:00, so one hour
// is worth 0.2. Monday 14:00 to Tuesday 10:00 is four afternoon slots and two morning ones, 0.8 +
// 0.4 = 1.2.
TEST_F(Absences, DureesEnDemiJournees) {
  AjouterJourFerieDate(Lundi + 10);  // Thursday of the second week
  struct Cas {
    const char* Nom;
    int JourDebut, HDebut, MDebut;
    int JourFin, HFin, MFin;
    float DemiJournees;
  };
  // Wednesday afternoon and the weekend count for nothing: Tuesday to Thursday gives 2 + 1 + 2 =
  // 5, Friday to the next Monday 2 + 0 + 2 = 4. A start at 08:15, which is no slot's start, loses
  // its own half-day but not the following one, hence 0 for the morning and 1 for the whole day.
  const Cas cas[] = {
      {"lundi matin", 0, 8, 0, 0, 13, 0, 1.0f},
      {"lundi entier", 0, 8, 0, 0, 18, 0, 2.0f},
      {"lundi de 10 à 11 heures", 0, 10, 0, 0, 11, 0, 0.2f},
      {"lundi après-midi", 0, 13, 0, 0, 18, 0, 1.0f},
      {"lundi 14 h au mardi 10 h", 0, 14, 0, 1, 10, 0, 1.2f},
      {"mardi au jeudi", 1, 8, 0, 3, 18, 0, 5.0f},
      {"vendredi au lundi suivant", 4, 8, 0, 7, 18, 0, 4.0f},
      {"début hors créneau", 0, 8, 15, 0, 13, 0, 0.0f},
      {"début hors créneau sur deux demi-journées", 0, 8, 15, 0, 18, 0, 1.0f},
      {"samedi", 5, 8, 0, 5, 13, 0, 0.0f},
      {"mercredi après-midi", 2, 13, 0, 2, 18, 0, 0.0f},
      {"jour férié", 10, 8, 0, 10, 18, 0, 0.0f},
      {"avant l'année", -7, 8, 0, -7, 18, 0, 0.0f},
      {"fin avant le début dans la matinée", 0, 10, 0, 0, 9, 30, 0.0f},
      {"fin avant le début dans l'après-midi", 0, 16, 0, 0, 14, 30, 0.0f},
  };
  for (const Cas& c : cas)
    EXPECT_NEAR(Duree(A(c.JourDebut, c.HDebut, c.MDebut), A(c.JourFin, c.HFin, c.MFin)), c.DemiJournees, 1e-5) << c.Nom;
}

// The covered length is in days, so two hours are 2.0 / 24. An end inside a slot counts up to that
// minute, while a start that is no slot's start gives 0.
TEST_F(Absences, LaDureeCouverteNEstJamaisNegative) {
  AllerAEnregistrement(TableSequencesAbsence, 3);
  EXPECT_NEAR(DureeCouverte(A(0, 8), A(0, 10)), 2.0 / 24, 1e-9);
  EXPECT_NEAR(DureeCouverte(A(0, 9), A(0, 10, 30)), 1.5 / 24, 1e-9);
  EXPECT_EQ(DureeCouverte(A(0, 8, 15), A(0, 10)), 0);
  // Many of these pairs end before they start, by as much as 17 hours for 17 to 0; none may give a
  // negative length that would be subtracted from a sum.
  for (int h = 8; h <= 17; ++h)
    for (int fin = 0; fin <= 18; ++fin) EXPECT_GE(DureeCouverte(A(0, h), A(0, fin)), 0) << h << " à " << fin;
  // The function needs the slot table to compute, so the record chosen before the calls, 3, must
  // be current again afterwards.
  EXPECT_EQ(NumeroEnregistrement(TableSequencesAbsence), 3u) << "la position est rendue";
}

// An absence inside an older one cuts it in two. Both pieces keep the stored 0.8 as it was: the
// duration is not shared out between them.
TEST_F(Absences, UneNouvelleAbsenceDecoupeLesAnciennes) {
  Courant(Yann);
  Absence(Yann, Maladie, A(0, 8), A(0, 12), 0.8f);
  Absence(Maiwenn, Maladie, A(0, 8), A(0, 12), 0.8f);
  ASSERT_TRUE(AjouterAbsenceEleve(Retard, A(0, 10), A(0, 11), 0.2f));
  const std::vector<Vue> attendu = {{A(0, 8), A(0, 10), static_cast<int32_t>(Maladie), 0.8f},
                                    {A(0, 10), A(0, 11), static_cast<int32_t>(Retard), 0.2f},
                                    {A(0, 11), A(0, 12), static_cast<int32_t>(Maladie), 0.8f}};
  EXPECT_EQ(Vues(Yann), attendu);
  EXPECT_EQ(Vues(Maiwenn).size(), 1u) << "les absences des autres élèves ne bougent pas";
}

// The cut from 08:30 to 11:30 meets each case at once: the first absence loses its end, the next
// two vanish, the fourth loses its start and the fifth, outside the cut, is untouched. Shortened
// absences keep their stored 0.2.
TEST_F(Absences, UneNouvelleAbsenceRemplaceCellesQuElleCouvreEtRaccourcitSesVoisines) {
  Courant(Yann);
  Absence(Yann, Maladie, A(0, 8), A(0, 9), 0.2f);
  Absence(Yann, Maladie, A(0, 9), A(0, 10), 0.2f);
  Absence(Yann, Retard, A(0, 10), A(0, 11), 0.2f);
  Absence(Yann, Maladie, A(0, 11), A(0, 12), 0.2f);
  Absence(Yann, Retard, A(0, 12), A(0, 13), 0.2f);
  DecouperAbsences(A(0, 8, 30), A(0, 11, 30));
  const auto m = static_cast<int32_t>(Maladie);
  const auto r = static_cast<int32_t>(Retard);
  const std::vector<Vue> attendu = {
      {A(0, 8), A(0, 8, 30), m, 0.2f}, {A(0, 11, 30), A(0, 12), m, 0.2f}, {A(0, 12), A(0, 13), r, 0.2f}};
  EXPECT_EQ(Vues(Yann), attendu);
}

TEST_F(Absences, UneAbsenceEntierementCouverteDisparait) {
  Courant(Yann);
  Absence(Yann, Maladie, A(0, 9), A(0, 10), 0.2f);
  ASSERT_TRUE(AjouterAbsenceEleve(Retard, A(0, 8), A(0, 12), 0.8f));
  const std::vector<Vue> attendu = {{A(0, 8), A(0, 12), static_cast<int32_t>(Retard), 0.8f}};
  EXPECT_EQ(Vues(Yann), attendu);
}

// Adding an absence that starts exactly where one of the same reason ends leaves a single record,
// whose duration is the sum of the two, 0.4 + 0.4. With another reason, as for Maiwenn, both stay.
TEST_F(Absences, LesAbsencesContiguesDeMemeMotifSontJointes) {
  Courant(Yann);
  ASSERT_TRUE(AjouterAbsenceEleve(Maladie, A(0, 8), A(0, 10), 0.4f));
  ASSERT_TRUE(AjouterAbsenceEleve(Maladie, A(0, 10), A(0, 12), 0.4f));
  std::vector<Vue> attendu = {{A(0, 8), A(0, 12), static_cast<int32_t>(Maladie), 0.8f}};
  EXPECT_EQ(Vues(Yann), attendu);

  Courant(Maiwenn);
  ASSERT_TRUE(AjouterAbsenceEleve(Maladie, A(0, 8), A(0, 10), 0.4f));
  ASSERT_TRUE(AjouterAbsenceEleve(Retard, A(0, 10), A(0, 12), 0.4f));
  EXPECT_EQ(Vues(Maiwenn).size(), 2u);
}

// Joining goes on along a chain: 13-14, 14-15 and 15-16 become one absence of 0.6. The gap from
// 12:00 to 13:00 stops it, as does a change of reason, and Maiwenn's absence at 16:00 is not taken
// although it touches Yann's.
TEST_F(Absences, LaJonctionNeRelieQueLesMemesMotifs) {
  Courant(Yann);
  Absence(Yann, Maladie, A(0, 8), A(0, 10), 0.4f);
  Absence(Yann, Retard, A(0, 10), A(0, 12), 0.4f);
  Absence(Yann, Retard, A(0, 13), A(0, 14), 0.2f);
  Absence(Yann, Retard, A(0, 14), A(0, 15), 0.2f);
  Absence(Yann, Retard, A(0, 15), A(0, 16), 0.2f);
  Absence(Maiwenn, Retard, A(0, 16), A(0, 17), 0.2f);
  FusionnerAbsencesEleve();
  const auto m = static_cast<int32_t>(Maladie);
  const auto r = static_cast<int32_t>(Retard);
  const std::vector<Vue> attendu = {
      {A(0, 8), A(0, 10), m, 0.4f}, {A(0, 10), A(0, 12), r, 0.4f}, {A(0, 13), A(0, 16), r, 0.6f}};
  EXPECT_EQ(Vues(Yann), attendu);
  EXPECT_EQ(Vues(Maiwenn).size(), 1u);
}

// With nothing to join, the current record of the table must also stay where the caller put it.
TEST_F(Absences, LaJonctionDUneSeuleAbsenceNeBougeRien) {
  Courant(Yann);
  const uint32_t n = Absence(Yann, Maladie, A(0, 8), A(0, 10), 0.4f);
  AllerAEnregistrement(TableAbsences, n);
  FusionnerAbsencesEleve();
  EXPECT_EQ(NumeroEnregistrement(TableAbsences), n);
  EXPECT_EQ(Vues(Yann).size(), 1u);
}

// The joined absence keeps the later of the two ends, 12:00 and not the 10:00 of the second
// record, while the durations still add up: 0.8 + 0.2 = 1.0.
TEST_F(Absences, UneAbsenceContenueDansUneAutreNeLaRaccourcitPas) {
  Courant(Yann);
  Absence(Yann, Maladie, A(0, 8), A(0, 12), 0.8f);
  Absence(Yann, Maladie, A(0, 9), A(0, 10), 0.2f);
  FusionnerAbsencesEleve();
  const std::vector<Vue> attendu = {{A(0, 8), A(0, 12), static_cast<int32_t>(Maladie), 1.0f}};
  EXPECT_EQ(Vues(Yann), attendu);
}

TEST_F(Absences, LesAbsencesChevauchantesDonnentLaDureeAGarder) {
  Absence(Yann, Maladie, A(0, 8), A(0, 13), 3.0f);
  auto n = Zero<TypeAbsence>();
  n.Eleve = static_cast<int32_t>(Yann);
  n.Debut = A(0, 8);
  n.Fin = A(0, 13);
  // Re-entering the same absence keeps the typed duration.
  EXPECT_FLOAT_EQ(AbsencesChevauchantes(n, false), 3.0f);
  // With true the typed 3 is set aside and the duration is computed from the slots, one morning.
  // The stored record has the same dates and survives both calls.
  EXPECT_FLOAT_EQ(AbsencesChevauchantes(n, true), 1.0f);
  EXPECT_EQ(Vues(Yann).size(), 1u);
  // Once the new absence is longer than the stored one, the call also deletes the record it
  // overlaps, and returns the two half-days of the whole Monday.
  n.Fin = A(0, 18);
  EXPECT_FLOAT_EQ(AbsencesChevauchantes(n, true), 2.0f);
  EXPECT_TRUE(Vues(Yann).empty());
}

// Both ends are included: 12:00, the very end of the absence, still counts as absent.
TEST_F(Absences, EstAbsentA) {
  Absence(Yann, Maladie, A(1, 8), A(1, 12), 0.8f);
  EXPECT_TRUE(EstAbsentA(Yann, A(1, 8)));
  EXPECT_TRUE(EstAbsentA(Yann, A(1, 12)));
  EXPECT_FALSE(EstAbsentA(Yann, A(1, 13)));
  EXPECT_FALSE(EstAbsentA(Yann, A(1, 7)));
  EXPECT_FALSE(EstAbsentA(Maiwenn, A(1, 9)));
}

// Either decimal separator is read, and -1 stands for a text that holds no number, the empty one
// included.
TEST_F(Absences, LireDuree) {
  const std::pair<const char*, float> cas[] = {{"1.5", 1.5f}, {"1,5", 1.5f}, {"2", 2.0f}, {"abc", -1.0f}, {"", -1.0f}};
  for (const auto& [texte, valeur] : cas) EXPECT_FLOAT_EQ(LireDuree(QString::fromLatin1(texte)), valeur) << texte;
}

// The stored duration is what counts, scaled by the share of the absence's half-days that falls in
// the period: 4 x 2/4 = 2 for the first, and the typed 3 in full for the Wednesday morning,
// although its slots make only one half-day.
TEST_F(Absences, LesAbsencesDUnePeriodeComptentEnProportion) {
  Courant(Yann);
  // The period: Tuesday 3 to Thursday 5 September.
  ModeSelectionPeriode = 3;
  DebutPeriodeAffichee = Lundi + 1;
  FinPeriodeAffichee = Lundi + 3;
  Absence(Yann, Maladie, A(0, 8), A(1, 18), 4.0f);     // Monday and Tuesday: half inside
  Absence(Yann, Maladie, A(2, 8), A(2, 13), 3.0f);     // Wednesday morning, typed 3
  Absence(Yann, Maladie, A(7, 8), A(7, 18), 2.0f);     // the next Monday: outside
  Absence(Maiwenn, Maladie, A(2, 8), A(2, 13), 1.0f);  // another student
  EXPECT_NEAR(DureeAbsencesEleve(Lundi + 1, Lundi + 3), 2.0f + 3.0f, 1e-5);
}

TEST_F(Absences, UneAbsencePlusLongueQueLaPeriodeCompteToutLaPeriode) {
  Courant(Yann);
  ModeSelectionPeriode = 3;
  DebutPeriodeAffichee = Lundi + 1;
  FinPeriodeAffichee = Lundi + 1;
  // Monday 8:00 to Wednesday 13:00: 5 half-days, 2 of them on the Tuesday.
  Absence(Yann, Maladie, A(0, 8), A(2, 13), 5.0f);
  // Monday, Tuesday and Wednesday morning make 2 + 2 + 1 half-days, so the Tuesday takes 5 x 2/5 =
  // 2.
  EXPECT_NEAR(DureeAbsencesEleve(Lundi + 1, Lundi + 1), 2.0f, 1e-5);
  int32_t vues = 0;
  ParcourirAbsencesEleve(RappelCompteur, &vues, Lundi + 1, Lundi + 1);
  EXPECT_EQ(vues, 1);
}

TEST_F(Absences, LeMotifEstReluApresSuppressionEtAjoutDeMotifs) {
  // Reasons: Aucun 1, Maladie 2, Retard 3. Maladie goes, Stage takes its record number.
  AllerAEnregistrement(TableMotifsDAbsence, Maladie);
  // Deletion acts on the current reason, chosen just above.
  SupprimerMotifDAbsence();
  const uint32_t stage = Motif("Stage");
  ASSERT_EQ(stage, Maladie) << "le numéro libéré est repris";
  Absence(Yann, stage, A(0, 8), A(0, 13), 1.0f);
  Absence(Maiwenn, Retard, A(0, 8), A(0, 9), 0.2f);

  std::vector<uint8_t> octets;
  {
    TFluxEcriture flux(octets);
    EcrireTablesBase(flux);
  }
  // The tables are emptied and created again so that everything checked below comes from the
  // bytes. The header is read first, as it fills the context that the tables are read with.
  ReinitialiserEtat();
  CreerToutesTables();
  TFluxLecture flux(octets);
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  ASSERT_TRUE(LireEnteteBase(flux, contexte, false, erreurs));
  ASSERT_TRUE(LireTablesBase(flux, contexte));
  ASSERT_EQ(NombreAbsences(), 2u);
  // The label is compared rather than the record number, since reading back may number the reasons
  // differently after the deletion and reuse.
  auto libelle = [](uint32_t Eleve) {
    const std::vector<TypeAbsence> v = AbsencesDe(Eleve);
    if (v.size() != 1) return std::string("?");
    AllerAEnregistrement(TableMotifsDAbsence, static_cast<uint32_t>(v[0].Motif));
    return TableMotifsDAbsence->Libelle.Texte();
  };
  EXPECT_EQ(libelle(Yann), "Stage");
  EXPECT_EQ(libelle(Maiwenn), "Retard");
}

TEST_F(Absences, LesAbsencesDesBasesAnterieuresA1_0_10SontConverties) {
  AllerAEnregistrement(TableMotifsDAbsence, Retard);
  const int32_t retard = TableMotifsDAbsence->Identifiant;
  std::vector<uint8_t> octets;
  {
    TFluxEcriture flux(octets);
    // Monday from slot 1 (08:00) to slot 5 (ending 13:00), then Tuesday slot 7 to Wednesday slot 2.
    const int32_t creneaux[][4] = {{0, 0, 1, 5}, {1, 2, 7, 2}};
    int32_t id = 9;
    // The old layout holds the dates and slot numbers apart, and gives the student and the reason
    // by identifier, not by record number.
    for (const auto& c : creneaux) {
      flux.EcrireEntier(id++);
      flux.EcrireEntier(100);
      flux.EcrireEntier(retard);
      flux.EcrireReel(Lundi + c[0]);
      flux.EcrireReel(Lundi + c[1]);
      flux.EcrireEntier(c[2]);
      flux.EcrireEntier(c[3]);
      flux.EcrireEntier(0);
    }
  }
  // Two records of 40 bytes: six 4-byte integers and two 8-byte reals.
  ASSERT_EQ(octets.size(), 80u);
  TFluxLecture flux(octets);
  // The bytes carry neither count nor version, so both are passed in; a version before 1.0.10
  // selects the conversion.
  LireTableAbsences(flux, 2, ContexteLecture{{1, 0, 9, 0}});
  const std::vector<TypeAbsence> v = AbsencesDe(Yann);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0].Debut, A(0, 8), 1e-9);
  EXPECT_NEAR(v[0].Fin, A(0, 13), 1e-9);
  EXPECT_FLOAT_EQ(v[0].Duree, 1.0f);
  EXPECT_EQ(static_cast<uint32_t>(v[0].Motif), Retard);
  // Tuesday 14:00 to Wednesday 10:00: 0.8 + 0.4.
  EXPECT_NEAR(v[1].Debut, A(1, 14), 1e-9);
  EXPECT_NEAR(v[1].Fin, A(2, 10), 1e-9);
  EXPECT_NEAR(v[1].Duree, 1.2f, 1e-5);
}

// Of the four absences read, 5 is already in the school, 7 has an unknown student and is dropped,
// 6 is added under a new identifier and 4, no longer in the school, is added again: two more in
// all.
TEST_F(Absences, LaFusionDUneCopieAjouteLesAbsencesFaitesDansLaCopie) {
  // The copy was generated when the school's last absence was 5.
  AllerAEnregistrement(TableMotifsDAbsence, Maladie);
  const int32_t maladie = TableMotifsDAbsence->Identifiant;
  auto copie = [&](int32_t Id, int32_t EleveId, TypeDate Debut) {
    auto a = Zero<TypeAbsence>();
    a.Identifiant = Id;
    a.Eleve = EleveId;
    a.Motif = maladie;
    a.Debut = Debut;
    a.Fin = Debut + 1.0 / 24;
    a.Duree = 0.2f;
    return a;
  };
  const TypeAbsence lues[] = {
      copie(5, 100, A(0, 8)),   // the school's, already there
      copie(6, 100, A(1, 8)),   // made in the copy; the school has another absence 6
      copie(7, 999, A(1, 9)),   // a student the school does not know
      copie(4, 101, A(2, 8)),   // the school's, deleted since
  };
  std::vector<uint8_t> octets;
  {
    TFluxEcriture flux(octets);
    for (const TypeAbsence& a : lues) flux.Ecrire(&a, sizeof a);
  }

  // Identifiers are handed out from this counter, so starting it at 0 gives the absences below the
  // numbers 1 to 6 that the copy's records refer to.
  CompteurAbsences = 0;
  for (int i = 0; i < 3; ++i) Absence(Yann, Maladie, A(0, 8 + 3 * i), A(0, 9 + 3 * i), 0.2f);  // 1 to 3
  Absence(Maiwenn, Maladie, A(2, 8), A(2, 9), 0.2f);  // 4
  Absence(Yann, Maladie, A(0, 8), A(0, 9), 0.2f);     // 5
  Absence(Loic, Retard, A(3, 8), A(3, 9), 0.2f);      // 6, after the copy was made
  // The school deleted absence 4 after the generation.
  ASSERT_EQ(ChercherParIdentifiant(TableAbsences, 4), StatutTrouve);
  SupprimerAbsence();
  const uint32_t avant = NombreAbsences();

  CreerTableCorrespondances();
  // The three students keep their identifiers; 999 gets no correspondence, which is what makes
  // absence 7 impossible to attach.
  for (int32_t id : {100, 101, 102}) AjouterCorrespondance(SectionEleves, static_cast<uint32_t>(id), static_cast<uint32_t>(id));
  ModeCopieProfesseur = true;
  // Marks where the copy parted from the school: an identifier above 5 was given in the copy, and
  // may name a different absence in the school.
  DerniersIdentifiantsOrigine[SlotDeSection(SectionAbsences)] = 5;
  TFluxLecture flux(octets);
  LireTableAbsences(flux, 4, ContexteLecture{VersionCourante, true});
  ModeCopieProfesseur = false;

  EXPECT_EQ(NombreAbsences(), avant + 2);
  EXPECT_EQ(ChercherParIdentifiant(TableAbsences, 6), StatutTrouve);
  EXPECT_EQ(static_cast<uint32_t>(TableAbsences->Eleve), Loic) << "l'absence 6 de l'école reste la sienne";
  bool venueDeLaCopie = false;
  for (const TypeAbsence& a : AbsencesDe(Yann))
    if (a.Debut == A(1, 8)) {
      venueDeLaCopie = true;
      EXPECT_GT(int32_t{a.Identifiant}, 6);
      EXPECT_EQ(static_cast<uint32_t>(a.Motif), Maladie);
      // The new identifier must also be recorded, so that anything else in the copy that names
      // absence 6 can be translated to it.
      uint32_t nouvel = 6;
      EXPECT_TRUE(TraduireIdentifiant(nouvel, SectionAbsences));
      EXPECT_EQ(nouvel, static_cast<uint32_t>(a.Identifiant));
    }
  EXPECT_TRUE(venueDeLaCopie);
  EXPECT_EQ(AbsencesDe(Maiwenn).size(), 1u) << "l'absence 4, supprimée par l'école, revient de la copie";
}

// Deleting by reason acts on the current reason and reaches all students, leaving only Yann's
// Retard; deleting by student then acts on the current student.
TEST_F(Absences, SuppressionsParEleveEtParMotif) {
  Absence(Yann, Maladie, A(0, 8), A(0, 9), 0.2f);
  Absence(Yann, Retard, A(1, 8), A(1, 9), 0.2f);
  Absence(Maiwenn, Maladie, A(0, 8), A(0, 9), 0.2f);
  AllerAEnregistrement(TableMotifsDAbsence, Maladie);
  EXPECT_TRUE(MotifDAbsenceUtilise());
  SupprimerAbsencesDeMotif();
  EXPECT_FALSE(MotifDAbsenceUtilise());
  EXPECT_EQ(NombreAbsences(), 1u);
  Courant(Yann);
  SupprimerAbsencesEleve();
  EXPECT_EQ(NombreAbsences(), 0u);
}

}  // namespace
