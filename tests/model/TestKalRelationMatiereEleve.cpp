/*
 * Checks the ranked list of option subjects a student holds in each year: insertion with its
 * shifts, a subject already held, separate years and a merge. The fixture builds a school with
 * spare subjects, the tests write links by subject, student, rank and year, and `OptionsDe` reads
 * them back in rank order. Walks start from the current record of a table, so the student or
 * subject has to be made current first.
 */
#include "EcoleServices.h"
#include "Fusion.h"

#include <gtest/gtest.h>

namespace {

class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Ecole.Creer();
    // Seven subjects, one more than the six ranks the tests fill, so that one can be pushed out.
    for (const char* code : {"M1", "M2", "M3", "M4", "M5", "M6", "M7"}) {
      ViderMatiere(*TableMatieres);
      TableMatieres->Code = code;
      TableMatieres->Libelle = code;
      ASSERT_TRUE(AjouterMatiere(0xFFFF, false));
      Matieres.push_back(NumeroEnregistrement(TableMatieres));
    }
  }
  void TearDown() override {
    FixerInteraction(nullptr);
    // Runs after each test, including those that created no correspondence table.
    DetruireTableCorrespondances();
    DetruireToutesTables();
    ReinitialiserEtat();
  }

  // The student's options of the current year, subject record numbers in rank order.
  static std::vector<uint32_t> OptionsDe(uint32_t Eleve) {
    std::vector<uint32_t> l;
    AllerAEnregistrement(TableEleves, Eleve);
    ParcourirMatieresDeLEleve(
        [](void* d) {
          // The walk makes each subject current before the call; returning false lets it go on.
          static_cast<std::vector<uint32_t>*>(d)->push_back(NumeroEnregistrement(TableMatieres));
          return false;
        },
        &l, 1);
    return l;
  }

  InteractionReponses Interaction;
  EcoleServices Ecole;
  std::vector<uint32_t> Matieres;
};

}  // namespace

TEST_F(Options, PlacerUneOptionDecaleLesSuivantesEtPerdLaSixieme) {
  for (uint32_t rang = 1; rang <= 6; ++rang) AjouterRelationMatiereEleve(Matieres[rang - 1], Ecole.Yann, rang, 1);
  ASSERT_EQ(OptionsDe(Ecole.Yann), (std::vector<uint32_t>(Matieres.begin(), Matieres.begin() + 6)));
  // At rank 2, m[6] moves m[1] to m[4] down to ranks 3 to 6, and m[5] drops out, so the count
  // stays at 6.
  AjouterRelationMatiereEleve(Matieres[6], Ecole.Yann, 2, 1);
  const auto& m = Matieres;
  EXPECT_EQ(OptionsDe(Ecole.Yann), (std::vector<uint32_t>{m[0], m[6], m[1], m[2], m[3], m[4]}));
  EXPECT_EQ(NombreRelationsMatiereEleve(), 6u);
}

TEST_F(Options, UneMatiereDejaChoisieArreteLeDecalage) {
  const auto& m = Matieres;
  AjouterRelationMatiereEleve(m[0], Ecole.Yann, 1, 1);
  AjouterRelationMatiereEleve(m[1], Ecole.Yann, 2, 1);
  AjouterRelationMatiereEleve(m[2], Ecole.Yann, 3, 1);
  // m[2], held at rank 3, cannot be written at rank 1 too: nothing moves.
  AjouterRelationMatiereEleve(m[2], Ecole.Yann, 1, 1);
  EXPECT_EQ(OptionsDe(Ecole.Yann), (std::vector<uint32_t>{m[0], m[1], m[2]}));
  // A new subject at rank 1 pushes the three down.
  AjouterRelationMatiereEleve(m[3], Ecole.Yann, 1, 1);
  EXPECT_EQ(OptionsDe(Ecole.Yann), (std::vector<uint32_t>{m[3], m[0], m[1], m[2]}));
  EXPECT_EQ(NombreRelationsMatiereEleve(), 4u);
}

TEST_F(Options, LesOptionsDUneAnneeNeTouchentPasLAutre) {
  AjouterRelationMatiereEleve(Matieres[0], Ecole.Yann, 1, 0);
  AjouterRelationMatiereEleve(Matieres[1], Ecole.Yann, 1, 1);
  EXPECT_EQ(OptionsDe(Ecole.Yann), std::vector<uint32_t>{Matieres[1]});
  // Only the link of year 0 goes: two links become one, and the walk below still finds Yann
  // through year 1.
  SupprimerRelationMatiereEleve(Matieres[0], Ecole.Yann, 0);
  EXPECT_EQ(NombreRelationsMatiereEleve(), 1u);
  AllerAEnregistrement(TableMatieres, Matieres[1]);
  int32_t eleves = 0;
  ParcourirElevesDeLaMatiere(RappelCompteur, &eleves);
  EXPECT_EQ(eleves, 1);
}

TEST_F(Options, LaFusionNeTouchePasAuxOptions) {
  CreerTableCorrespondances();
  auto o = Zero<TypeRelationMatiereEleve>();
  o.Identifiant = 500;
  o.Annee = 1;
  o.Matiere = 90;
  o.Eleve = 100;
  o.Rang = 1;
  // The link is well formed for year 1, yet the merge leaves the table empty.
  LireEnFusion(SectionRelationsMatiereEleve, std::vector<TypeRelationMatiereEleve>{o});
  EXPECT_EQ(NombreRelationsMatiereEleve(), 0u);
}
