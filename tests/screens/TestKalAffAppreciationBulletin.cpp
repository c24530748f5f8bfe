/*
 * Checks the data prepared for the appreciation screen of a report: a table of cases, one per
 * period and shown rubric, and a table of progress points. The computations read the current
 * pupil, class and service, so each test prepares its data first, calls Courants last and then
 * computes. Results are read back by walking a temporary table along one of its indexes until
 * StatutTable is no longer positive. TearDown destroys both tables and resets the notation type.
 */
#include "../model/EcoleDevoirs.h"

#include "KalAffAppreciationBulletin.h"
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Yann in class 2nde A, English by Martin (S); the templates show the rubrics a case asks for.
class AffAppreciationBulletin : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    // Rubriques only edits existing templates, so there must be at least one for a test's choice
    // of rubrics to have an effect.
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
  }
  void TearDown() override {
    DetruireTableCasesAppreciation();
    DetruireTablePointsProgression();
    TypeNotationCourant = 0;
    Devoirs::TearDown();
  }

  // Writes the same three display flags into every report template, so the result does not depend
  // on which one the computation picks. The guard saves the position in the templates table and
  // restores it on leaving, since the loop moves it.
  static void Rubriques(std::array<uint8_t, 3> Affichees) {
    GardePosition garde(EmpilerPositionBulletins, DepilerPositionBulletins);
    PremierEnregistrement(TableBulletins, 0);
    while (StatutTable > 0) {
      TableBulletins->NombreRubriquesProfesseurs = 3;
      for (std::size_t k = 0; k < 3; ++k) TableBulletins->RubriquesProfesseurs[k].Affichee = Affichees[k];
      ModifierEnregistrement(TableBulletins);
      EnregistrementSuivant(TableBulletins, 0);
    }
  }

  // Call it after the last insertion or search, because those move the current records that the
  // computations start from.
  void Courants() const {
    AllerAEnregistrement(TableEleves, Yann);
    AllerAEnregistrement(TableClasses, ClasseA);
    AllerAEnregistrement(TableServices, S);
  }

  // Adds one progress point; a Date of 0 makes it the point of the period itself, any other date
  // that of an assignment.
  static void Point(uint32_t Periode, TypeDate Date) {
    *TablePointsProgression = TypePointProgression{};
    TablePointsProgression->Periode = Periode;
    TablePointsProgression->Date = Date;
    AjouterEnregistrement(TablePointsProgression);
  }
};

TEST(IndicePeriodeDevoir, LAnneeEtLesPeriodesSpecialesComptentDansLaPremiere) {
  // Periods 1 to 3 keep their number, 4 and 5 are the two semesters and become 1 and 2, and the
  // remaining values tried, 0 included, fall back to 1.
  const std::pair<uint32_t, uint32_t> cas[] = {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 2}, {6, 1}, {8, 1}, {0, 1}};
  for (auto [periode, indice] : cas) EXPECT_EQ(IndicePeriodeDevoir(periode), indice) << periode;
}

// The case of the r-th period and the c-th shown rubric is at (r - 1) x shown + c + 1.
TEST_F(AffAppreciationBulletin, PlaceDesCasesSelonLesRubriquesAffichees) {
  struct Cas {
    const char* Nom;
    uint8_t Notation;
    std::array<uint8_t, 3> Affichees;
    uint32_t Nombre;
    uint32_t Periode;
    uint8_t Colonne;
    uint32_t Position;
  };
  // Colonne is the rubric's own index from 0, not its rank among those shown. With rubrics 1 and 3
  // over two semesters there are 2 x 2 = 4 cases; the second period's last one has Colonne 2 but
  // rank c = 1, so its position is (2 - 1) x 2 + 1 + 1 = 4.
  const Cas cas[] = {
      {"semestres, trois rubriques", 2, {1, 1, 1}, 6, 5, 1, 5},
      {"semestres, rubriques 1 et 3", 2, {1, 0, 1}, 4, 5, 2, 4},
      {"trimestres, rubriques 1 et 2", 1, {1, 1, 0}, 6, 3, 0, 5},
      {"contrôle continu", 3, {1, 1, 0}, 2, 6, 1, 2},
      {"autre notation", 0, {0, 1, 0}, 1, 0, 1, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Rubriques(c.Affichees);
    TypeNotationCourant = c.Notation;
    Courants();
    CalculerCasesAppreciation();
    ASSERT_NE(TableCasesAppreciation, nullptr);
    EXPECT_EQ(NombreEnregistrements(TableCasesAppreciation), c.Nombre);
    AllerAPosition(TableCasesAppreciation, 1, c.Position);
    ASSERT_GT(StatutTable, 0);
    EXPECT_EQ(uint32_t{TableCasesAppreciation->Periode}, c.Periode);
    EXPECT_EQ(uint8_t{TableCasesAppreciation->Colonne}, c.Colonne);
  }
}

TEST_F(AffAppreciationBulletin, UneCaseDesigneLAppreciationDeLEleve) {
  Rubriques({1, 1, 0});
  TypeNotationCourant = 2;
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 2, 5, QStringLiteral("Bien.")));
  // Kept now, because the two insertions that follow make other appreciations current.
  const uint32_t a = NumeroEnregistrement(TableAppreciations);
  // Another period and another rubric are not his case's.
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 2, 1, QStringLiteral("Trimestre.")));
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 3, 5, QStringLiteral("Cachée.")));
  Courants();
  CalculerCasesAppreciation();
  std::vector<std::pair<uint32_t, uint32_t>> cases;
  PremierEnregistrement(TableCasesAppreciation, 1);
  while (StatutTable > 0) {
    // Packs period and rubric into one number, the rubric counted from 1 as in
    // AjouterAppreciation: 52 is period 5, rubric 2. The second value is the appreciation's record
    // number, 0 when the case is empty.
    cases.emplace_back(TableCasesAppreciation->Periode * 10 + TableCasesAppreciation->Colonne + 1, TableCasesAppreciation->Appreciation);
    EnregistrementSuivant(TableCasesAppreciation, 1);
  }
  const std::vector<std::pair<uint32_t, uint32_t>> attendu{{41, 0}, {42, 0}, {51, 0}, {52, a}};
  EXPECT_EQ(cases, attendu);
}

// One point per assignment: the year period counts in period 1; a missing grade is -2; an
// assignment without grades has -2 both ways, one with codes only 0.00 and -1.
TEST_F(AffAppreciationBulletin, UnPointParDevoir) {
  const uint32_t nolwenn = Eleve(103, "Nolwenn", ClasseA);
  struct Cas {
    const char* Nom;
    uint32_t Periode;
    int16_t NoteYann;  // NoteSansResultat: the grade goes to Nolwenn; NoteNonConcernee: no grade at all
    uint32_t Indice;
    ValeurNote Eleve, Haute, Basse;
  };
  // Grades are stored in 256ths, so 12 * 256 is 12.00. Each row gets a later date than the one
  // before, which lets the points be compared with the rows in the same order even though their
  // periods are mixed.
  const Cas cas[] = {
      {"année", 6, 12 * 256, 1, 12 * 256, 12 * 256, 12 * 256},
      {"semestre 2", 5, 8 * 256, 2, 8 * 256, 8 * 256, 8 * 256},
      {"sans note de l'élève", 3, NoteSansResultat, 3, NoteSansResultat, 15 * 256, 15 * 256},
      {"sans aucune note", 2, NoteNonConcernee, 2, NoteSansResultat, NoteSansResultat, NoteSansResultat},
      {"absent seulement", 7, NoteAbsent, 1, NoteAbsent, 0, NoteNonConcernee},
  };
  TypeDate date = 45600;
  for (const Cas& c : cas) {
    // The new assignment comes with a grade for Yann. For the case without his grade it is created
    // as 15.00 and then handed to Nolwenn, so the highest and lowest exist while his own is
    // absent; for the case without any grade it is deleted.
    const uint32_t d = NouveauDevoir(c.Periode, c.NoteYann == NoteSansResultat ? int16_t{15 * 256} : c.NoteYann);
    ASSERT_TRUE(ChercherNoteDEleve(d, Yann)) << c.Nom;
    if (c.NoteYann == NoteSansResultat) {
      TableNotesDEleve->Eleve = nolwenn;
      ModifierEnregistrement(TableNotesDEleve);
    } else if (c.NoteYann == NoteNonConcernee) {
      SupprimerEnregistrement(TableNotesDEleve);
    }
    AllerAEnregistrement(TableDevoirs, d);
    TableDevoirs->Date = date;
    ModifierEnregistrement(TableDevoirs);
    date += 1;
  }
  CreerTablePointsProgression();
  Courants();
  AjouterPointsDevoirs();
  ASSERT_EQ(NombreEnregistrements(TablePointsProgression), std::size(cas));
  PremierEnregistrement(TablePointsProgression, 2);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    ASSERT_GT(StatutTable, 0);
    // A copy of the record, so the checks do not depend on the table's buffer, which the move to
    // the next record overwrites.
    const TypePointProgression p = *TablePointsProgression;
    EXPECT_EQ(uint32_t{p.Periode}, c.Indice);
    EXPECT_EQ(ValeurNote{p.ValeurEleve}, c.Eleve);
    EXPECT_EQ(ValeurNote{p.ValeurHaute}, c.Haute);
    EXPECT_EQ(ValeurNote{p.ValeurBasse}, c.Basse);
    EXPECT_EQ(p.SousMatiere.Texte(), "");
    EnregistrementSuivant(TablePointsProgression, 2);
  }
}

TEST_F(AffAppreciationBulletin, DevoirsDUnePeriodeApresSonPoint) {
  CreerTablePointsProgression();
  // Inserted out of order on purpose for the index check below. Period 1 has three points, one of
  // them dated 0, so it counts 3 - 1 = 2 assignments; period 3 has no point at all, which makes
  // the search fail.
  Point(2, 45610);
  Point(1, 45600);
  Point(1, 0);
  Point(1, 45590);
  Point(2, 0);
  EXPECT_EQ(NombreDevoirsPeriode(1), 2u);
  EXPECT_EQ(NombreDevoirsPeriode(2), 1u);
  EXPECT_EQ(NombreDevoirsPeriode(3), 0u);
  EXPECT_FALSE(AllerPointPeriode(3));
  ASSERT_TRUE(AllerPointPeriode(2));
  EXPECT_EQ(TypeDate{TablePointsProgression->Date}, 0.0);
  // Index 2: the period points first, then the assignments by date.
  PremierEnregistrement(TablePointsProgression, 2);
  std::vector<TypeDate> dates;
  while (StatutTable > 0) {
    dates.push_back(TypeDate{TablePointsProgression->Date});
    EnregistrementSuivant(TablePointsProgression, 2);
  }
  EXPECT_EQ(dates, (std::vector<TypeDate>{0, 0, 45590, 45600, 45610}));
}

}  // namespace
