#include "../../model/EcoleDevoirs.h"

#include "KalNiveau.h"
#include "KalVerificationBulletin.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Student 3 of class 2 with teacher 5; 7 grades; rubric pairs (due, present) by column.
TypeLigneVerification Ligne(uint32_t Professeur = 5) {
  TypeLigneVerification l{};
  l.Eleve = 3;
  l.Classe = 2;
  l.Professeur = Professeur;
  l.NombreEvaluations = 7;
  l.Rubriques[0][0] = 1;  // orientation A due and present
  l.Rubriques[0][1] = 1;
  l.Rubriques[1][0] = 1;  // orientation B due, missing
  l.Rubriques[3][0] = 1;  // teacher comment A due, missing
  l.Rubriques[3][1] = 0;
  l.Rubriques[4][0] = 1;  // teacher comment B due and present
  l.Rubriques[4][1] = 1;
  return l;
}

TEST(CleTriVerification, ChaqueColonneTrieSurSesPropresChiffres) {
  const std::pair<int32_t, int32_t> cas[] = {
      {0, 5002003},   // teacher, class, student
      {1, 2003005},   // class, student, teacher
      {2, 3000205},   // student, class, teacher
      {3, 3005},      // teacher comment A missing: first
      {4, 1003005},   // teacher comment B present
      {5, 1003005},   // teacher comment C not due
      {9, 1003005},   // orientation A present
      {10, 3005},     // orientation B missing
      {11, 1003005},  // orientation C not due
      {12, 7003025},  // grades, student, class, teacher
  };
  for (auto [colonne, cle] : cas) EXPECT_EQ(CleTriVerification(Ligne(), colonne), cle) << colonne;
}

// Large positions wrap round as 32-bit two's complement instead of overflowing.
TEST(CleTriVerification, LesGrandesPositionsBouclentSur32Bits) {
  EXPECT_EQ(CleTriVerification(Ligne(3000), 0), -1294965293);
  EXPECT_EQ(CleTriVerification(Ligne(4294), 0), -965293);
}

class Verification : public Devoirs {
 protected:
  void TearDown() override {
    DetruireTableVerification();
    Devoirs::TearDown();
  }
};

// Sorting on a rubric column brings its missing rubrics first, by its own pair.
TEST_F(Verification, LeTriSuitLaColonneChoisie) {
  CreerTableVerification();
  for (uint32_t p : {1u, 2u, 3u}) {
    TypeLigneVerification l = Ligne(p);
    l.Rubriques[1][1] = p == 2 ? 0 : 1;  // orientation B missing for teacher 2 only
    l.Rubriques[3][1] = p == 3 ? 0 : 1;  // teacher comment A missing for teacher 3 only
    *TableVerification = l;
    AjouterEnregistrement(TableVerification);
  }
  const std::pair<int32_t, std::vector<uint32_t>> cas[] = {{10, {2, 1, 3}}, {3, {3, 1, 2}}, {0, {1, 2, 3}}};
  for (const auto& [colonne, ordre] : cas) {
    SCOPED_TRACE(colonne);
    TrierVerification(colonne);
    std::vector<uint32_t> vu;
    PremierEnregistrement(TableVerification, 2);
    while (StatutTable > 0) {
      vu.push_back(TableVerification->Professeur);
      EnregistrementSuivant(TableVerification, 2);
    }
    EXPECT_EQ(vu, ordre);
  }
}

// The walk visits the level's students of today and records no row.
TEST_F(Verification, LaCollecteParcourtLeNiveauSansRienEnregistrer) {
  CreerTableVerification();
  *TableVerification = Ligne();
  AjouterEnregistrement(TableVerification);
  uint32_t position = 0, seconde = 0, premiere = 0;
  PremierEnregistrement(TableNiveaux, 2);
  while (StatutTable > 0) {
    ++position;
    if (NumeroEnregistrement(TableNiveaux) == Seconde) seconde = position;
    if (NumeroEnregistrement(TableNiveaux) == Premiere) premiere = position;
    EnregistrementSuivant(TableNiveaux, 2);
  }
  ASSERT_NE(seconde, 0u);
  EXPECT_EQ(VerifierBulletinsDuNiveau(seconde), 1u);  // Yann, in 2nde A
  ASSERT_NE(TableVerification, nullptr);
  EXPECT_EQ(NombreEnregistrements(TableVerification), 0u);
  EXPECT_EQ(VerifierBulletinsDuNiveau(premiere), 0u);
  EXPECT_EQ(VerifierBulletinsDuNiveau(position + 1), 0u);
}

}  // namespace
