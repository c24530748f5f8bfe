/*
 * Checks the averages computed from grades, for a student, service, group, class, level and
 * overall, and the Ecartis view that restates a grade in the marking habits of colleagues. Small
 * schools with hand-worked results come first; then a generated school of 200 students is compared
 * with averages rebuilt from its stored records. The engine reads the current record of several
 * tables as well as global settings such as MoyenneParSousMatiere, AffichageEcartis, the chosen
 * period and the clock. The tests therefore set these and position the tables before asking for an
 * average, and the fixtures renew them between tests.
 */
#include "EcoleDevoirs.h"
#include "GenerateurEcole.h"

#include "KalEcartis.h"
#include "KalJourFerie.h"
#include "KalMoyenne.h"
#include "KalRelationProfMetaMatiere.h"

#include "Dates.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <tuple>
#include <vector>

namespace {

// Whole points sit in the high byte and hundredths in the low one: N(13, 33) is 13 x 256 + 33 =
// 3361. Centiemes must stay below 100, since N(13, 100) is not 14. Coefficients use the same
// layout, so 256 is 1.00, 512 is 2.00 and 50 is 0.50.
constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }

// Yann in class A with Martin's English service; every assignment in trimester 1.
class Moyennes : public Devoirs {
 protected:
  // The base fixture creates the school first, since the trimester is chosen within it; teardown
  // goes in the reverse order.
  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
  }
  void TearDown() override {
    OublierCalendrier();
    Devoirs::TearDown();
  }

 public:
  using Devoirs::S;
  using EcoleServices::Oral;
  // An assignment of a service with Yann's grade.
  uint32_t Noter(uint32_t Service, ValeurNote Note, uint16_t Coefficient = 256, bool Optionnel = false,
                        uint32_t Periode = 1) {
    const uint32_t d = NoterDevoir(Service, {{Yann, Note}}, 45600, Coefficient, Optionnel, Periode);
    // Runs once the grade is stored, because the assignment's mean and gaps, which the Ecartis
    // tests depend on, come from its grades.
    CalculerStatistiquesDevoirNumero(d);
    return d;
  }
  uint32_t SousService(uint32_t SousMatiere, int16_t Coefficient) {
    EXPECT_TRUE(AjouterSousService(S, SousMatiere, Coefficient, false, true));
    // Relies on AjouterSousService leaving the new sub-service as the current record.
    return NumeroEnregistrement(TableServices);
  }
  uint32_t Ecrit() {
    AllerAEnregistrement(TableMatieres, Anglais);
    ViderSousMatiere(*TableSousMatieres);
    TableSousMatieres->Libelle = "Ecrit";
    EXPECT_TRUE(AjouterSousMatiere(Anglais));
    return NumeroEnregistrement(TableSousMatieres);
  }
  // The setter receives an untyped pointer, so the width of Valeur must be the one it reads: 16
  // bits here for weights, 8 bits in FixerOctet for flags and rounding codes.
  void Fixer(bool (*Fixeur)(void*), int16_t Valeur) {
    AllerAEnregistrement(TableServices, S);
    Fixeur(&Valeur);
  }
  void FixerOctet(bool (*Fixeur)(void*), uint8_t Valeur) {
    AllerAEnregistrement(TableServices, S);
    Fixeur(&Valeur);
  }
  // The service is first set to accept a bonus, then student and service are both made current,
  // because the last call names neither of them. A malus is passed as the same amount with its top
  // bit set.
  void Bonus(ValeurNote Valeur) {
    FixerOctet(FixerBonusMalusService, 1);
    AllerAEnregistrement(TableEleves, Yann);
    AllerAEnregistrement(TableServices, S);
    ChangerBonusMalusEleve(Valeur, 1);
  }
  // Yann's class-A membership ends on Fin; from then on he is in Classe, which his record names.
  void ChangerDeClasse(TypeDate Fin, uint32_t Classe) {
    for (PremierEnregistrement(TableRelationsClasseEleve, 1); StatutTable > 0; EnregistrementSuivant(TableRelationsClasseEleve, 1))
      if (TableRelationsClasseEleve->Eleve == Yann) {
        TableRelationsClasseEleve->Fin = Fin;
        ModifierEnregistrement(TableRelationsClasseEleve);
        // One membership is closed, and the walk does not go on from a record that has just been
        // rewritten.
        break;
      }
    auto rce = Zero<TypeRelationClasseEleve>();
    rce.Identifiant = 125;
    rce.Classe = Classe;
    rce.Eleve = Yann;
    rce.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, rce);
    AllerAEnregistrement(TableEleves, Yann);
    TableEleves->Annees[1].Classe = Classe;
    ModifierEnregistrement(TableEleves);
  }
  // Returns the raw and the net average, in that order, and drops the Ecartis one. Yann becomes
  // the current student as a side effect, which matters to a test that had positioned the table
  // elsewhere.
  std::tuple<ValeurNote, ValeurNote> DeYann(uint32_t Service, bool AvecSous = true) {
    AllerAEnregistrement(TableEleves, Yann);
    ValeurNote b = 0, n = 0, e = 0;
    MoyennesEleveService(Service, 0, AvecSous, true, b, n, e);
    return {b, n};
  }
};

// Preparer receives the fixture, so a case can add grades and change settings before both averages
// are read. Brute ignores coefficients, extreme weights and rounding; Nette applies them.
struct CasMoyenne {
  const char* Nom;
  std::function<void(Moyennes&)> Preparer;
  ValeurNote Brute, Nette;
};

// The worked cases: each builds Yann's grades in service S, then his averages are compared.
TEST_F(Moyennes, CasTypes) {
  // Rounding goes up, not to the nearest: 12.31 becomes 12.50, 13.00 and 12.40 with codes 1, 2 and
  // 3. A bonus cannot pass 20.00 either: 18.50 + 3 is held there.
  const CasMoyenne cas[] = {
      {"sous-services, moyenne des notes",
       [](Moyennes& f) {
         // The grades are pooled whatever their sub-service: (10 + 14 + 16) / 3 = 13.33. The
         // sub-service coefficients 1.00 and 2.00 play no part in this mode.
         const uint32_t a = f.SousService(f.Oral, 256), b = f.SousService(f.Ecrit(), 512);
         f.Noter(a, N(10));
         f.Noter(a, N(14));
         f.Noter(b, N(16));
       },
       N(13, 33), N(13, 33)},
      {"sous-services, moyenne des sous-services",
       [](Moyennes& f) {
         // Each sub-service is averaged first, giving 12 and 16. The raw result is (12 + 16) / 2 =
         // 14; the net one uses the coefficients, (12 x 1 + 16 x 2) / 3 = 14.67.
         MoyenneParSousMatiere = 1;
         const uint32_t a = f.SousService(f.Oral, 256), b = f.SousService(f.Ecrit(), 512);
         f.Noter(a, N(10));
         f.Noter(a, N(14));
         f.Noter(b, N(16));
       },
       N(14), N(14, 67)},
      {"absent à chaque devoir",
       [](Moyennes& f) {
         // Absences alone give an absent average, distinct from both a zero and the result for a
         // service without assignments.
         f.Noter(f.S, NoteAbsent);
         f.Noter(f.S, NoteAbsent);
       },
       NoteAbsent, NoteAbsent},
      {"coefficients", [](Moyennes& f) { f.Noter(f.S, N(12)); f.Noter(f.S, N(15), 512); }, N(13, 50), N(14)},
      {"poids de la note la plus basse 0",
       [](Moyennes& f) {
         // The raw average ignores coefficients: (12 + 15) / 2 = 13.50. For the net one the lowest
         // grade, 12, weighs nothing, which leaves 15 alone; with its normal weight the result
         // would be (12 + 15 x 2) / 3 = 14.
         f.Fixer(FixerCoefficientNoteBasse, 0);
         f.Noter(f.S, N(12));
         f.Noter(f.S, N(15), 512);
       },
       N(13, 50), N(15)},
      {"poids de la note la plus haute 2",
       [](Moyennes& f) {
         // The highest grade counts double in the net average only: (10 + 16 x 2) / 3 = 14,
         // against a raw 13.
         f.Fixer(FixerCoefficientNoteHaute, 512);
         f.Noter(f.S, N(10));
         f.Noter(f.S, N(16));
       },
       N(13), N(14)},
      {"arrondi au demi-point", [](Moyennes& f) { f.FixerOctet(FixerArrondiService, 1); f.Noter(f.S, N(12, 31)); },
       N(12, 31), N(12, 50)},
      {"arrondi au point", [](Moyennes& f) { f.FixerOctet(FixerArrondiService, 2); f.Noter(f.S, N(12, 31)); },
       N(12, 31), N(13)},
      {"arrondi au dixième", [](Moyennes& f) { f.FixerOctet(FixerArrondiService, 3); f.Noter(f.S, N(12, 31)); },
       N(12, 31), N(12, 40)},
      {"arrondi au point plafonné", [](Moyennes& f) { f.FixerOctet(FixerArrondiService, 2); f.Noter(f.S, N(19, 80)); },
       N(19, 80), N(20)},
      {"bonus plafonné", [](Moyennes& f) { f.Noter(f.S, N(18, 50)); f.Bonus(N(3)); }, N(18, 50), N(20)},
      {"malus plus grand que la moyenne",
       [](Moyennes& f) {
         // The top bit marks the amount as a deduction: 2 - 3 would be -1, and the net average
         // stops at 0 while the raw one stays at 2.
         f.Noter(f.S, N(2));
         f.Bonus(static_cast<ValeurNote>(N(3) | 0x8000));
       },
       N(2), N(0)},
      {"devoir optionnel sous 10 ignoré", [](Moyennes& f) { f.Noter(f.S, N(12)); f.Noter(f.S, N(8), 256, true); }, N(12), N(12)},
      {"devoir optionnel: ses points au-dessus de 10",
       [](Moyennes& f) {
         // An optional assignment adds its points above 10 without adding to the divisor: 12 + (15
         // - 10) = 17. The case above shows that an 8 adds nothing and removes nothing.
         f.Noter(f.S, N(12));
         f.Noter(f.S, N(15), 256, true);
       },
       N(17), N(17)},
      {"autre période ignorée", [](Moyennes& f) { f.Noter(f.S, N(12)); f.Noter(f.S, N(4), 256, false, 2); }, N(12), N(12)},
      {"aucun devoir", [](Moyennes&) {}, NoteSansResultat, NoteSansResultat},
      {"notes d'autres devoirs entre les siennes, un devoir sans note",
       [](Moyennes& f) {
         // Yann's two grades in the service are separated by 71 assignments of another service,
         // and one assignment of his own service has no grade. A walk that stopped at the first
         // foreign or missing grade would lose the 16 and give 12 instead of (12 + 16) / 2 = 14.
         const uint32_t autre = f.Service(f.Durand, f.Anglais, f.ClasseB, 0);
         f.Noter(f.S, N(12));
         for (int k = 0; k < 70; ++k) f.Devoir(autre, 1, {f.Yann});
         f.Devoir(f.S, 1, {});
         f.Devoir(autre, 1, {f.Yann});
         f.Noter(f.S, N(16));
       },
       N(14), N(14)},

  };
  for (const CasMoyenne& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Each case needs a fresh school, or grades and settings from the previous one would enter its
    // averages. The teardown comes first because the framework has already run SetUp once; it also
    // runs the teardown for the last case.
    TearDown();
    SetUp();
    c.Preparer(*this);
    const auto [b, n] = DeYann(S);
    EXPECT_EQ(b, c.Brute);
    EXPECT_EQ(n, c.Nette);
  }
}

// Asked again, a student's average follows what changed in between: the way sub-services
// count, the period chosen, a new grade.
TEST_F(Moyennes, UneMoyenneRedemandeeSuitCeQuiAChange) {
  // One sub-service has coefficient 1.00 and mean 12, the other has coefficient 2.00 and starts
  // with mean 16.
  const uint32_t a = SousService(Oral, 256), b = SousService(Ecrit(), 512);
  Noter(a, N(10));
  Noter(a, N(14));
  Noter(b, N(16));
  struct Etape {
    const char* Nom;
    std::function<void()> Changer;
    ValeurNote Brute, Nette;
  };
  // The steps build on one another, so their order matters. The added 4 brings the second
  // sub-service to a mean of 10: the raw average is (12 + 10) / 2 = 11 and the net one (12 + 10 x
  // 2) / 3 = 10.67. Pooled again, the four grades give 44 / 4 = 11. A result kept from an earlier
  // step would fail at the next change.
  const Etape etapes[] = {
      {"départ", [] {}, N(13, 33), N(13, 33)},
      {"moyenne des sous-services", [] { MoyenneParSousMatiere = 1; }, N(14), N(14, 67)},
      {"deuxième trimestre", [] { PeriodeChoisieParType[1] = 3; PeriodeCourante = 2; }, NoteSansResultat,
       NoteSansResultat},
      {"premier trimestre", [] { PeriodeChoisieParType[1] = 2; PeriodeCourante = 1; }, N(14), N(14, 67)},
      {"une note de plus", [this, b] { Noter(b, N(4)); }, N(11), N(10, 67)},
      {"moyenne des notes", [] { MoyenneParSousMatiere = 0; }, N(11), N(11)},
  };
  for (const Etape& e : etapes) {
    SCOPED_TRACE(e.Nom);
    e.Changer();
    EXPECT_EQ(DeYann(S), std::make_tuple(e.Brute, e.Nette));
  }
}

TEST_F(Moyennes, UnEleveQuiNeSuitPasLeServiceNEstPasConcerne) {
  Noter(S, N(12));
  // Moved to class B before today (45600).
  ChangerDeClasse(45590, ClasseB);
  // The 77 is a marker no average here would produce, so it shows whether the call writes the
  // third result.
  ValeurNote b = 0, n = 0, e = 77;
  MoyennesEleveService(S, 0, true, true, b, n, e);
  // Not being concerned is different from having no result: the 12 is still stored, but his
  // membership of the service's class has ended.
  EXPECT_EQ(b, NoteNonConcernee);
  EXPECT_EQ(n, NoteNonConcernee);
  EXPECT_EQ(e, 77);  // the Ecartis view is off: untouched
}

// Today is what the memberships say, not the current-class field: Yann leaves class A for
// class B after today, his record already naming class B.
TEST_F(Moyennes, UnEleveSuitLeServiceJusquALaFinDeSonAppartenance) {
  Noter(S, N(12));
  // The end date lies ahead of today while his record already names class B, so an engine reading
  // that field would leave him out of all three averages below.
  ChangerDeClasse(45610, ClasseB);
  EXPECT_EQ(DeYann(S), std::make_tuple(N(12), N(12)));
  AllerAEnregistrement(TableClasses, ClasseA);
  ValeurNote b = 0, n = 0, e = 0;
  MoyennesClasseService(S, true, true, b, n, e);
  EXPECT_EQ(n, N(12));
  AllerAEnregistrement(TableServices, S);
  MoyennesService(0, true, true, b, n, e);
  EXPECT_EQ(n, N(12));
  // Once the membership has ended he is no longer concerned.
  FixerHorloge([] { return 45611.5; });
  EXPECT_EQ(DeYann(S), std::make_tuple(NoteNonConcernee, NoteNonConcernee));
}

TEST_F(Moyennes, UnServiceFacultatifNAjouteQueSesPointsAuDessusDeDix) {
  auto mat = Zero<TypeMatiere>();
  mat.Identifiant = 91;
  mat.Code = "LAT";
  const uint32_t latin = Inserer(TableMatieres, mat);
  const uint32_t f = Service(Durand, latin, ClasseA, 0);
  AllerAEnregistrement(TableServices, f);
  uint8_t oui = 1;
  ChangerFacultatifService(&oui);
  Noter(S, N(12));
  // Of the optional service's 14, only the 4 points above 10 count. With English at 12 and
  // coefficient 1.00, the general average is (12 + 4) / 1 = 16.
  Noter(f, N(14));
  AllerAEnregistrement(TableEleves, Yann);
  ValeurNote b = 0, n = 0, e = 0;
  MoyennesGeneralesEleve(0, b, n, e);
  EXPECT_EQ(n, N(16));
  EXPECT_EQ(b, N(16));
  // A general coefficient of 2 for English: (12 x 2 + 4) / 2.
  ViderCoefficientGeneral(*TableCoefficientsGeneraux);
  TableCoefficientsGeneraux->Coefficient = 512;
  ASSERT_TRUE(AjouterCoefficientGeneral(Anglais, 0, ClasseA));
  // The 4 points join the sum before the division, so doubling the English coefficient halves
  // their effect.
  MoyennesGeneralesEleve(0, b, n, e);
  EXPECT_EQ(n, N(14));
  // The teacher filter keeps Martin's service only.
  MoyennesGeneralesEleve(Martin, b, n, e);
  EXPECT_EQ(n, N(12));
}

TEST_F(Moyennes, LesMoyennesDeClasseNeComptentQueLesElevesNotes) {
  // Maiwenn joins class A; she is absent everywhere.
  AllerAEnregistrement(TableEleves, Maiwenn);
  TableEleves->Annees[1].Classe = ClasseA;
  ModifierEnregistrement(TableEleves);
  auto rce = Zero<TypeRelationClasseEleve>();
  rce.Identifiant = 121;
  rce.Classe = ClasseA;
  rce.Eleve = Maiwenn;
  rce.Fin = FinAppartenanceOuverte;
  Inserer(TableRelationsClasseEleve, rce);
  const uint32_t d = Noter(S, N(12));
  // Maiwenn receives 16 for the same assignment, so the expected mean in the calls below is (12 +
  // 16) / 2 = 14, with one average per student.
  ViderNoteDEleve(*TableNotesDEleve);
  TableNotesDEleve->Note = N(16);
  TableNotesDEleve->Eleve = Maiwenn;
  TableNotesDEleve->Devoir = d;
  ASSERT_TRUE(AjouterNoteDEleve());
  // The class functions work on the current class, so it is selected again before each group of
  // calls.
  AllerAEnregistrement(TableClasses, ClasseA);
  ValeurNote b = 0, n = 0, e = 0;
  MoyennesClasseService(S, true, true, b, n, e);
  EXPECT_EQ(n, N(14));
  AllerAEnregistrement(TableServices, S);
  MoyennesService(0, true, true, b, n, e);
  EXPECT_EQ(n, N(14));
  AllerAEnregistrement(TableClasses, ClasseA);
  MoyennesGeneralesClasse(0, b, n, e);
  EXPECT_EQ(n, N(14));
  AllerAEnregistrement(TableClasses, ClasseA);
  MoyennesClasseMatiere(Langues, 0, b, n, e);
  EXPECT_EQ(n, N(14));
  // Another equivalence, for which the class has no service, gives the not-concerned value and not
  // a zero.
  MoyennesClasseMatiere(Langues + 1, 0, b, n, e);
  EXPECT_EQ(n, NoteNonConcernee);
  AllerAEnregistrement(TableNiveaux, Seconde);
  MoyennesNiveauMatiere(Langues, 0, b, n, e);
  EXPECT_EQ(n, N(14));  // class B has no such service: -1 does not count
  // Positions are kept.
  EXPECT_EQ(NumeroEnregistrement(TableNiveaux), Seconde);
}

TEST_F(Moyennes, UnServiceDeGroupeSeCalculeParSesParties) {
  // Yann (class A) and Maiwenn (class B) in the Latin group, taught English by Durand.
  auto rce = Zero<TypeRelationClasseEleve>();
  rce.Identifiant = 121;
  rce.Classe = ClasseB;
  rce.Eleve = Maiwenn;
  rce.Fin = FinAppartenanceOuverte;
  Inserer(TableRelationsClasseEleve, rce);
  DansGroupe(Yann, Latin);
  DansGroupe(Maiwenn, Latin);
  // The service belongs to a group and names no class; it gets one child service per class of its
  // members, hence the two parts checked next.
  const uint32_t g = Service(Durand, Anglais, 0, Latin);
  std::vector<uint32_t> parties = Enfants(g, 1);
  ASSERT_EQ(parties.size(), 2u);
  std::vector<PaireServicePeriode> liens;
  // The assignment is attached to each class part for the period, while it is created for the
  // group's own service.
  for (uint32_t p : parties) liens.push_back({p, 1});
  ViderDevoir(*TableDevoirs);
  TableDevoirs->Date = 45600;
  TableDevoirs->Coefficient = 256;
  ASSERT_TRUE(CreerDevoir(g, std::span<const PaireServicePeriode>(liens)));
  const uint32_t d = NumeroEnregistrement(TableDevoirs);
  for (auto [e, n] : {std::pair{Yann, N(10)}, std::pair{Maiwenn, N(16)}}) {
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = n;
    TableNotesDEleve->Eleve = e;
    TableNotesDEleve->Devoir = d;
    ASSERT_TRUE(AjouterNoteDEleve());
  }
  Noter(S, N(14));  // Martin's own English service for class A
  // Asked for the group service, Yann's average keeps his 10 and leaves out Martin's 14, which
  // belongs to a separate service.
  const auto [b, n] = DeYann(g);
  EXPECT_EQ(n, N(10));
  ValeurNote gb = 0, gn = 0, ge = 0;
  AllerAEnregistrement(TableGroupes, Latin);
  // The group average joins students from both classes: (10 + 16) / 2 = 13. The service average
  // must give the same answer.
  MoyennesGroupeService(g, true, true, gb, gn, ge);
  EXPECT_EQ(gn, N(13));
  AllerAEnregistrement(TableServices, g);
  MoyennesService(0, true, true, gb, gn, ge);
  EXPECT_EQ(gn, N(13));
  // Yann's English: Martin's 14 and Durand's 10; the teacher filter keeps one of them.
  AllerAEnregistrement(TableEleves, Yann);
  MoyennesEleveMatiere(Langues, 0, gb, gn, ge);
  EXPECT_EQ(gn, N(12));
  MoyennesEleveMatiere(Langues, Durand, gb, gn, ge);
  EXPECT_EQ(gn, N(10));
}

TEST_F(Moyennes, LaPlusHauteMoyenneReelleDeZeroResteZero) {
  Noter(S, N(0));
  AllerAEnregistrement(TableServices, S);
  // The 9s are marker values: an extreme left unwritten would show as 9, not as the real zero
  // expected for both net results.
  ValeurNote bb = 9, bh = 9, nb = 9, nh = 9, eb = 9, eh = 9;
  ExtremesMoyennesService(bb, bh, nb, nh, eb, eh, true, true);
  EXPECT_EQ(nb, N(0));
  EXPECT_EQ(nh, N(0));
  // With the Ecartis view off, the extremes for that view are left as the caller set them.
  EXPECT_EQ(eh, 9);
}

TEST_F(Moyennes, LesExtremesSansMoyenneSontNonConcernes) {
  // An absence yields no average to rank, so both extremes become not concerned and do not take
  // the absent value itself.
  Noter(S, NoteAbsent);
  AllerAEnregistrement(TableServices, S);
  ValeurNote bb = 9, bh = 9, nb = 9, nh = 9, eb = 9, eh = 9;
  ExtremesMoyennesService(bb, bh, nb, nh, eb, eh, true, true);
  EXPECT_EQ(nb, NoteNonConcernee);
  EXPECT_EQ(nh, NoteNonConcernee);
}

// ---- Ecartis ----

class Ecartis : public Moyennes {
 protected:
  void SetUp() override {
    Moyennes::SetUp();
    // Durand teaches English to class B (same level), Maiwenn is his student.
    auto rce = Zero<TypeRelationClasseEleve>();
    rce.Identifiant = 122;
    rce.Classe = ClasseB;
    rce.Eleve = Maiwenn;
    rce.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, rce);
    T = Service(Durand, Anglais, ClasseB, 0);
  }
  // Records one assignment with one or two grades, then its statistics. A zero Eleve2 means a
  // single student, so the assignment's mean is that student's grade and b is ignored.
  static uint32_t NoterDeux(uint32_t Service, uint32_t Eleve1, ValeurNote a, uint32_t Eleve2, ValeurNote b) {
    const PaireServicePeriode lien{Service, 1};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = 45600;
    TableDevoirs->Coefficient = 256;
    EXPECT_TRUE(CreerDevoir(Service, std::span<const PaireServicePeriode>(&lien, 1)));
    const uint32_t d = NumeroEnregistrement(TableDevoirs);
    for (auto [e, n] : {std::pair{Eleve1, a}, std::pair{Eleve2, b}}) {
      if (e == 0) continue;
      ViderNoteDEleve(*TableNotesDEleve);
      TableNotesDEleve->Note = n;
      TableNotesDEleve->Eleve = e;
      TableNotesDEleve->Devoir = d;
      EXPECT_TRUE(AjouterNoteDEleve());
    }
    // Waits until both grades are stored, or the mean and gaps would describe only the first.
    CalculerStatistiquesDevoirNumero(d);
    return d;
  }
  uint32_t T = 0;
};

TEST_F(Ecartis, SeulDansSonEquivalenceLaNoteResteLaMeme) {
  const uint32_t d = Noter(S, N(12));
  AffichageEcartis = 2;
  // NoteEcartis receives a grade but no assignment: it takes the current one, from which the
  // teacher and the equivalence follow.
  AllerAEnregistrement(TableDevoirs, d);
  EXPECT_EQ(NoteEcartis(N(12)), N(12));
  // A special value is not a quantity to convert and passes through unchanged.
  EXPECT_EQ(NoteEcartis(NoteAbsent), NoteAbsent);
}

TEST_F(Ecartis, UnCollegueCompteUneFoisContreDeuxFoisLaNotePropre) {
  // Martin's assignments: 8 and 12 (his mean 10); Durand's: 12 and 16 (his mean 14).
  const uint32_t d = NoterDeux(S, Yann, N(8), 0, 0);
  NoterDeux(S, Yann, N(12), 0, 0);
  NoterDeux(T, Maiwenn, N(12), 0, 0);
  NoterDeux(T, Maiwenn, N(16), 0, 0);
  AffichageEcartis = 2;
  // The grade is the assignment's mean: it becomes the assignment's mean carried into
  // Durand's habits, 14; then (14 + 2 x 8) / 3.
  AllerAEnregistrement(TableDevoirs, d);
  EXPECT_EQ(NoteEcartis(N(8)), N(10));
}

TEST_F(Ecartis, UnEcartPropreNulLaisseCeCoteSansEchelle) {
  const uint32_t d = NoterDeux(S, Yann, N(14), 0, 0);
  NoterDeux(T, Maiwenn, N(10), 0, 0);
  // The assignment spreads (mean 12, gaps 2) while Martin's sums know no gap yet.
  AllerAEnregistrement(TableDevoirs, d);
  // The values are written straight into the record, so the assignment shows gaps while Martin's
  // sums, built earlier from a single grade, still have none.
  TableDevoirs->Moyenne = N(12);
  TableDevoirs->EcartHaut = N(2);
  TableDevoirs->EcartBas = N(2);
  ModifierEnregistrement(TableDevoirs);
  AffichageEcartis = 2;
  AllerAEnregistrement(TableDevoirs, d);
  // A' = 10, the gap above kept at 2: g' = 10 + 2 = 12, then (12 + 2 x 14) / 3.
  EXPECT_EQ(NoteEcartis(N(14)), N(13, 33));
}

TEST_F(Ecartis, AfficherLesMoyennesEcartisNEcritRien) {
  const uint32_t d = Noter(S, N(12));
  NoterDeux(T, Maiwenn, N(16), 0, 0);
  // The statistics of Martin's service are lost: viewing must not bring them back.
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Martin, Langues, Seconde));
  SupprimerRelationProfMetaMatiere();
  // Counted after the deletion, and the modified flag is cleared after it too, so both checks
  // below react only to what the average itself would write.
  const uint32_t avant = NombreRelationsProfMetaMatiere();
  FichierKAL.FixerModifie(false);
  AffichageEcartis = 2;
  AllerAEnregistrement(TableEleves, Yann);
  ValeurNote b = 0, n = 0, e = 0;
  MoyennesEleveService(S, 0, true, true, b, n, e);
  // Without Martin's statistics there is nothing to convert from, so the 12 is shown as it is even
  // though Durand has a 16.
  EXPECT_EQ(e, N(12));
  EXPECT_EQ(NombreRelationsProfMetaMatiere(), avant);
  EXPECT_FALSE(FichierKAL.Modifie());
  // Rebuilding the teacher's statistics brings them back.
  RecalculerStatistiquesEcartis();
  EXPECT_TRUE(ChercherRelationProfMetaMatiere(Martin, Langues, Seconde));
  // One assignment of coefficient 1.00 has been summed, stored as 256.
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeCoefficients, 256u);
  AllerAEnregistrement(TableDevoirs, d);
  EXPECT_EQ(NoteEcartis(N(12)), N(13, 33));  // (16 + 2 x 12) / 3
}

TEST_F(Ecartis, LesStatistiquesDUnProfesseurSeParcourentEtSeSuppriment) {
  Noter(S, N(12));
  NoterDeux(T, Maiwenn, N(16), 0, 0);
  AllerAEnregistrement(TableServices, S);
  ASSERT_TRUE(ChercherStatistiquesDuService());
  EXPECT_EQ(TableRelationsProfMetaMatiere->Professeur, Martin);
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeMoyennes, static_cast<uint32_t>(N(12)));
  const uint32_t avant = NombreRelationsProfMetaMatiere();
  // The walk passes each equivalence of the teacher made current; its callback may delete.
  AllerAEnregistrement(TableProfesseurs, Martin);
  std::vector<uint32_t> metas;
  ParcourirMetaMatieresDuProfesseur(
      [](void* d) {
        static_cast<std::vector<uint32_t>*>(d)->push_back(NumeroEnregistrement(TableMetaMatieres));
        return SupprimerRelationProfMetaMatiere();
      },
      &metas);
  // A single entry proves that deleting the record during the walk neither repeats the equivalence
  // nor leads to another one.
  EXPECT_EQ(metas, std::vector<uint32_t>{Langues});
  EXPECT_EQ(NombreRelationsProfMetaMatiere(), avant - 1);
  EXPECT_FALSE(ChercherRelationProfMetaMatiere(Martin, Langues, Seconde));
  // Durand's are rebuilt alone; Martin's come back with the full rebuild.
  RecalculerStatistiquesProfesseur(Durand);
  EXPECT_FALSE(ChercherRelationProfMetaMatiere(Martin, Langues, Seconde));
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Durand, Langues, Seconde));
  // The sum is 16 and not 32: rebuilding starts again from the assignments and does not add to the
  // existing sums.
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeMoyennes, static_cast<uint32_t>(N(16)));
  RecalculerStatistiquesEcartis();
  EXPECT_TRUE(ChercherRelationProfMetaMatiere(Martin, Langues, Seconde));
}

TEST_F(Ecartis, LesSommesDeCoefficientsRetiennentLesCentiemes) {
  // Two assignments of coefficient 0.50: the sum of coefficients is 1.00, not 0.100.
  for (ValeurNote n : {N(10), N(14)}) Noter(S, n, 50);
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Martin, Langues, Seconde));
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeCoefficients, 256u);
  // The mean of the teacher: (10 x 0.5 + 14 x 0.5) / 1.00.
  EXPECT_EQ(DiviserSommes(TableRelationsProfMetaMatiere->SommeMoyennes, TableRelationsProfMetaMatiere->SommeCoefficients),
            N(12));
}

TEST(ConvertirNote, Cas) {
  struct Cas {
    // The grade x is read against a first mean and its gaps above and below, then placed around
    // the second mean. Above the mean the result is m2 + (x - m1) x up2 / up1; below it, m2 - (m1
    // - x) x down2 / down1. The result stays between 0 and 20, and a zero source gap gives m2
    // without dividing.
    ValeurNote x, m1, up1, down1, m2, up2, down2, attendu;
  } cas[] = {
      {NoteAbsent, N(10), N(2), N(2), N(12), N(2), N(2), NoteAbsent},
      {N(10), N(10), N(2), N(2), N(12), N(2), N(2), N(12)},
      {N(14), N(10), N(2), N(2), N(12), N(4), N(2), N(20)},   // 12 + 4 x 4 / 2 = 20
      {N(15), N(10), N(2), N(2), N(12), N(4), N(2), N(20)},   // held at 20.00
      {N(14), N(10), N(0), N(2), N(12), N(4), N(2), N(12)},   // no gap above: the mean
      {N(6), N(10), N(2), N(2), N(12), N(2), N(1), N(10)},    // 12 - 4 x 1 / 2
      {N(2), N(10), N(2), N(1), N(4), N(2), N(1), N(0)},      // below 0: 0.00
  };
  for (const Cas& c : cas) EXPECT_EQ(ConvertirNote(c.x, c.m1, c.up1, c.down1, c.m2, c.up2, c.down2), c.attendu);
}

// ---- A generated school, checked against averages recomputed from the raw grades ----

struct Entree {
  ValeurNote Note;
  // The assignment's own coefficient, or its product with the service's coefficient when averages
  // go by sub-subject.
  int16_t Coefficient;
  bool Optionnel;
};

// Grades of one student in one sub-subject of a main service, with the weights for its highest and
// lowest grade. The default of 256 is 1.00, a neutral weight.
struct Ligne {
  int16_t Coefficient = 256, Haute = 256, Basse = 256;
  std::vector<Entree> Entrees;
};

// The school is generated once for the suite, whose tests run in one process; the tests only
// read it and leave its tables as they found them.
class EcoleGeneree200 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FixerInteraction(&Interaction);
    ReinitialiserEtat();
    // The day is fixed before the school is generated, and each test sets the same one, so
    // memberships are judged on one date throughout.
    FixerHorloge([] { return 45700.5; });
    MoyenneParSousMatiere = 0;
    AffichageEcartis = 0;
    Ecole = GenererEcole(ParametresEcole{200, 7});
  }
  static void TearDownTestSuite() {
    DetruireToutesTables();
    FixerHorloge(nullptr);
    FixerInteraction(nullptr);
    ReinitialiserEtat();
    MoyenneParSousMatiere = 0;
    Ecole = {};
  }
  // Each teardown clears the globals but keeps the tables, so the settings are put back here
  // without generating the school again.
  void SetUp() override {
    FixerInteraction(&Interaction);
    ReinitialiserEtat();
    FixerHorloge([] { return 45700.5; });
    MoyenneParSousMatiere = 0;
    AffichageEcartis = 0;
  }
  void TearDown() override {
    FixerHorloge(nullptr);
    FixerInteraction(nullptr);
    ReinitialiserEtat();
    MoyenneParSousMatiere = 0;
  }
  // The framework builds a new fixture object for each test, so the school and the interaction are
  // static to outlast them.
  static inline EcoleGeneree Ecole;
  static inline InteractionReponses Interaction;
};

TEST_F(EcoleGeneree200, LEcoleALaFormeAnnoncee) {
  EXPECT_EQ(Ecole.Classes.size(), 8u);
  EXPECT_EQ(NombreEleves(), 200u);
  // 200 students x 12 services x 18 grades = 43,200.
  EXPECT_EQ(Ecole.NombreNotes, 200u * 12 * 18);
  const double part = static_cast<double>(Ecole.NombreNotesSpeciales) / Ecole.NombreNotes;
  EXPECT_GT(part, 0.025);
  EXPECT_LT(part, 0.045);
  for (const ClasseGeneree& c : Ecole.Classes) EXPECT_EQ(c.Services.size(), 12u) << c.Classe;
  // The same seed gives the same school.
  const uint32_t notes = Ecole.NombreNotesSpeciales;
  EXPECT_EQ(GenererEcole(ParametresEcole{200, 7}).NombreNotesSpeciales, notes);
}

// Recomputes every student-service-trimester average from the grade, assignment, link and
// period-settings records, with the accumulator rules, and compares with the engine.
void ComparerAvecLeMoteur(const EcoleGeneree& Ecole, bool ParSousMatiere) {
  // Stays set when the function returns; the fixture's teardown puts it back to 0.
  MoyenneParSousMatiere = ParSousMatiere ? 1 : 0;
  for (uint32_t t = 0; t < 3; ++t) {
    SelectionnerTrimestre(Ecole, t);
    const uint32_t periode = Ecole.Trimestres[t];
    // (student, main service) -> rows by sub-subject.
    std::map<std::pair<uint32_t, uint32_t>, std::map<uint32_t, Ligne>> lignes;
    // The link numbers are collected before any work starts, so moving the tables for one link
    // cannot disturb the walk over the others.
    std::vector<uint32_t> liens;
    for (PremierEnregistrement(TableRelationsDevoirService, 1); StatutTable > 0;
         EnregistrementSuivant(TableRelationsDevoirService, 1))
      if (TableRelationsDevoirService->Periode == periode) liens.push_back(NumeroEnregistrement(TableRelationsDevoirService));
    for (uint32_t l : liens) {
      AllerAEnregistrement(TableRelationsDevoirService, l);
      // Records are copied because the table's buffer changes with the next positioning.
      const TypeRelationDevoirService lien = *TableRelationsDevoirService;
      AllerAEnregistrement(TableServices, lien.Service);
      const TypeService s = *TableServices;
      // A sub-service is filed under its parent, keyed by its subject; grades given directly in
      // the main service use key 0.
      const uint32_t principal = s.EstService != 0 ? lien.Service : s.Parent;
      const uint32_t cle = s.EstService != 0 ? 0 : s.Matiere;
      // Each record has its own period settings; a per-class part has its group service's.
      const uint32_t reglages = s.Groupe != 0 && s.Classe != 0 ? s.Parent : lien.Service;
      ViderRelationPeriodeService(*TableRelationsPeriodeService);
      TableRelationsPeriodeService->Service = reglages;
      TableRelationsPeriodeService->Periode = periode;
      ChercherCle(TableRelationsPeriodeService, 2);
      const TypeRelationPeriodeService r = *TableRelationsPeriodeService;
      AllerAEnregistrement(TableDevoirs, lien.Devoir);
      const TypeDevoir d = *TableDevoirs;
      ViderNoteDEleve(*TableNotesDEleve);
      TableNotesDEleve->Devoir = lien.Devoir;
      // The index groups grades by assignment: the walk starts at this one's grades and must stop
      // when another assignment appears.
      for (ChercherCle(TableNotesDEleve, 1); StatutTable > 0 && TableNotesDEleve->Devoir == lien.Devoir;
           EnregistrementSuivant(TableNotesDEleve, 1)) {
        const TypeNoteDEleve note = *TableNotesDEleve;
        AllerAEnregistrement(TableEleves, note.Eleve);
        // A group assignment is linked to several class parts and its grades include students of
        // other classes. Each grade counts only through the part of the student's own class.
        if (TableEleves->Annees[1].Classe != s.Classe) continue;
        Ligne& ligne = lignes[{note.Eleve, principal}][cle];
        ligne.Coefficient = s.Coefficient;
        ligne.Haute = r.PoidsPlusHaute;
        ligne.Basse = r.PoidsPlusBasse;
        int16_t coef = static_cast<int16_t>(d.Coefficient);
        // Within a row this factor is common to the weights; the coefficient is used again when
        // the rows are combined into the net average.
        if (ParSousMatiere) coef = static_cast<int16_t>(MultiplierValeurs(d.Coefficient, static_cast<uint16_t>(s.Coefficient)));
        ligne.Entrees.push_back({note.Note, coef, d.Optionnel != 0});
      }
    }
    uint32_t comparees = 0;
    for (const ClasseGeneree& c : Ecole.Classes) {
      for (uint32_t e : c.Eleves) {
        for (uint32_t service : c.Services) {
          AllerAEnregistrement(TableServices, service);
          const TypeService p = *TableServices;
          const uint32_t reglages = p.Groupe != 0 && p.Classe != 0 ? p.Parent : service;
          ViderRelationPeriodeService(*TableRelationsPeriodeService);
          TableRelationsPeriodeService->Service = reglages;
          TableRelationsPeriodeService->Periode = periode;
          ChercherCle(TableRelationsPeriodeService, 2);
          const TypeRelationPeriodeService r = *TableRelationsPeriodeService;
          AccumulateurNotes b, n;
          InitialiserAccumulateur(b);
          InitialiserAccumulateur(n);
          // Indexing the map creates an empty entry for a student without grades, so the loop does
          // nothing and both accumulators stay empty.
          for (auto& [cle, ligne] : lignes[{e, service}]) {
            AccumulateurNotes a;
            InitialiserAccumulateur(a);
            for (const Entree& x : ligne.Entrees) AjouterNoteAccumulateur(x.Note, x.Coefficient, x.Optionnel, a);
            if (!ParSousMatiere) {
              // The weights apply to the extremes of each row, so they are set before merging;
              // afterwards the row's own highest and lowest could no longer be told apart.
              PondererExtremes(a, static_cast<uint16_t>(ligne.Haute), static_cast<uint16_t>(ligne.Basse));
              FusionnerAccumulateurs(a, b);
              FusionnerAccumulateurs(a, n);
            } else {
              // Here a row contributes its mean, not its grades. The raw mean enters with weight
              // 1.00, the net one with the service's coefficient: means of 12 and 16 with
              // coefficients 1 and 2 give 14 and 14.67.
              AjouterNoteAccumulateur(MoyenneAccumulateur(a, false, 256, 256, 0), 256, false, b);
              AjouterNoteAccumulateur(MoyenneAccumulateur(a, true, static_cast<uint16_t>(ligne.Haute),
                                                          static_cast<uint16_t>(ligne.Basse), 0),
                                      ligne.Coefficient, false, n);
            }
            // Each row has its own accumulator, released before the next one is initialised.
            LibererAccumulateur(a);
          }
          const ValeurNote brute = MoyenneAccumulateur(b, false, 256, 256, 0);
          // Rounding happens once, on the combined result: the rows pass 0 so that no early
          // rounding adds up.
          ValeurNote nette = MoyenneAccumulateur(n, true, 256, 256, r.Arrondi);
          LibererAccumulateur(b);
          LibererAccumulateur(n);
          // The student's bonus or malus in this service and period.
          ValeurNote bonus = 0;
          if (r.BonusMalus != 0) {
            // The settings table still stands on the record found above, whose number ties a
            // student's bonus row to this service and period.
            const uint32_t l = NumeroEnregistrement(TableRelationsPeriodeService);
            for (PremierEnregistrement(TableRelationsEleveService, 0); StatutTable > 0;
                 EnregistrementSuivant(TableRelationsEleveService, 0))
              if (TableRelationsEleveService->Eleve == e && TableRelationsEleveService->Lien == l)
                bonus = TableRelationsEleveService->Note;
          }
          // The bonus comes after rounding and affects the net average alone.
          nette = AppliquerBonusMalus(nette, bonus);

          AllerAEnregistrement(TableEleves, e);
          ValeurNote mb = 0, mn = 0, me = 0;
          MoyennesEleveService(service, 0, true, true, mb, mn, me);
          // A mismatch leaves the function at once, so one fault does not produce thousands of
          // messages.
          ASSERT_EQ(mb, brute) << "élève " << e << " service " << service << " trimestre " << t;
          ASSERT_EQ(mn, nette) << "élève " << e << " service " << service << " trimestre " << t;
          ++comparees;
        }
      }
    }
    // Guards against an empty pass: the comparisons above would also succeed if the loops visited
    // nobody.
    EXPECT_EQ(comparees, 200u * 12);
  }
}

TEST_F(EcoleGeneree200, ChaqueMoyenneEgaleCelleRecalculeeDesNotes) { ComparerAvecLeMoteur(Ecole, false); }

TEST_F(EcoleGeneree200, ChaqueMoyenneParSousMatiereEgaleCelleRecalculee) { ComparerAvecLeMoteur(Ecole, true); }

// The averages of a list of students in one service equal those computed one student at a
// time: main services, group parts and their group records, a student of another class and a
// student named twice in the list, with and without sub-subjects and the Ecartis view.
TEST_F(EcoleGeneree200, MoyennesDesElevesDUnServiceEgalesCellesDeChaqueEleve) {
  struct Cas {
    bool ParSousMatiere;
    uint8_t Ecartis;
    bool AvecSous;
    uint32_t Trimestres;  // the first ones
    std::size_t Classes;  // one in every Classes
  };
  // The first case covers three trimesters with every second class; the others take one trimester
  // and every fourth class, to limit the work.
  const Cas cas[] = {{false, 0, true, 3, 2}, {true, 0, true, 1, 4}, {false, 2, true, 1, 4}, {true, 2, false, 1, 4}};
  for (const Cas& c : cas) {
    MoyenneParSousMatiere = c.ParSousMatiere ? 1 : 0;
    AffichageEcartis = c.Ecartis;
    for (uint32_t t = 0; t < c.Trimestres; ++t) {
      SelectionnerTrimestre(Ecole, t);
      uint32_t comparees = 0;
      // The starting class shifts with the trimester: with a step of 2, trimesters 0, 1 and 2
      // begin at classes 0, 1 and 0.
      for (std::size_t k = t % c.Classes; k < Ecole.Classes.size(); k += c.Classes) {
        const ClasseGeneree& classe = Ecole.Classes[k];
        // The list is reversed, so the results cannot depend on students arriving in the class's
        // order.
        std::vector<uint32_t> eleves(classe.Eleves.rbegin(), classe.Eleves.rend());
        // A student of the next class, wrapping round after the last, then a student already in
        // the list: the answer must keep one entry per position, without merging or dropping.
        eleves.push_back(Ecole.Classes[(k + 1) % Ecole.Classes.size()].Eleves.front());
        eleves.push_back(classe.Eleves.front());
        std::vector<uint32_t> services = classe.Services;
        for (uint32_t s : classe.Services) {
          AllerAEnregistrement(TableServices, s);
          // Adds the group's own service beside its class part, since the two are calculated over
          // different sets of students.
          if (TableServices->Groupe != 0 && TableServices->Parent != 0) services.push_back(TableServices->Parent);
        }
        for (uint32_t s : services) {
          std::vector<MoyennesDEleve> moyennes;
          MoyennesElevesService(s, 0, c.AvecSous, true, eleves, moyennes);
          ASSERT_EQ(moyennes.size(), eleves.size());
          for (std::size_t i = 0; i < eleves.size(); ++i) {
            AllerAEnregistrement(TableEleves, eleves[i]);
            // With the Ecartis view off the single-student call leaves the third value alone, so
            // the list version must then hold NoteSansResultat as well.
            ValeurNote b = NoteSansResultat, n = NoteSansResultat, e = NoteSansResultat;
            MoyennesEleveService(s, 0, c.AvecSous, true, b, n, e);
            ASSERT_EQ(std::tie(moyennes[i].Brute, moyennes[i].Nette, moyennes[i].Ecartis), std::tie(b, n, e))
                << "élève " << eleves[i] << " service " << s << " trimestre " << t << " cas "
                << (&c - cas);
            comparees += b != NoteNonConcernee ? 1 : 0;
          }
        }
      }
      // A class visited has 25 students and 12 services, so 300 per class; with 4 classes the
      // bound is 1200. The repeated student carries the count above it, which shows that the
      // equalities were not met by not-concerned values alone.
      EXPECT_GT(comparees, 25u * 12 * (Ecole.Classes.size() / c.Classes));
    }
  }
}

// "Today" is read once for a computation, however many students, services or classes it goes
// over: the clock read per student made every screen of averages wait on the time zone.
TEST_F(EcoleGeneree200, LeJourEstLuUneFoisParCalcul) {
  // Static so that the clock function, which captures nothing, can reach it.
  static int lectures = 0;
  FixerHorloge([] {
    ++lectures;
    return 45700.5;
  });
  SelectionnerTrimestre(Ecole, 0);
  const ClasseGeneree& c = Ecole.Classes.front();
  const uint32_t service = c.Services.front();
  AllerAEnregistrement(TableServices, service);
  // Read from the current service, as the level below is from the current class; both are taken
  // before any counting.
  const uint32_t equivalence = MetaMatiereDuService();
  AllerAEnregistrement(TableClasses, c.Classe);
  const uint32_t niveau = TableClasses->Niveau;
  ValeurNote b = 0, n = 0, e = 0;
  std::vector<MoyennesDEleve> moyennes;
  struct Cas {
    const char* Nom;
    std::function<void()> Calculer;
  };
  const Cas cas[] = {
      {"un élève dans un service", [&] { MoyennesEleveService(service, 0, true, true, b, n, e); }},
      {"les élèves d'un service", [&] { MoyennesElevesService(service, 0, true, true, c.Eleves, moyennes); }},
      {"le service", [&] { AllerAEnregistrement(TableServices, service); MoyennesService(0, true, true, b, n, e); }},
      {"la classe dans un service", [&] { MoyennesClasseService(service, true, true, b, n, e); }},
      {"un élève en général", [&] { MoyennesGeneralesEleve(0, b, n, e); }},
      {"la classe en général", [&] { MoyennesGeneralesClasse(0, b, n, e); }},
      {"la classe dans une matière", [&] { MoyennesClasseMatiere(equivalence, 0, b, n, e); }},
      {"le niveau dans une matière", [&] {
         AllerAEnregistrement(TableNiveaux, niveau);
         MoyennesNiveauMatiere(equivalence, 0, b, n, e);
       }},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    // A calculation may depend on the class and student in place, so each case starts from the
    // same positions.
    AllerAEnregistrement(TableClasses, c.Classe);
    AllerAEnregistrement(TableEleves, c.Eleves.back());
    // Reset after the positioning, so that only readings made by the calculation count.
    lectures = 0;
    k.Calculer();
    // Exactly one: zero would mean a day kept from an earlier calculation, which would go stale
    // when the date changes.
    EXPECT_EQ(lectures, 1);
  }
}

}  // namespace
