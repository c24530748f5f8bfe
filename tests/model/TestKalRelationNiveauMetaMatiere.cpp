/*
 * Checks the links between a level and its subject equivalences, each with a position and a shown
 * flag: their order in a walk, their merge from another base, and the call that creates or updates
 * one. Links are written through the table's record buffer, then found again by level and
 * equivalence, which makes the link current for the field checks. The merge test also needs the
 * correspondence table, filled before the links are read.
 */
#include "EcoleServices.h"
#include "Fusion.h"

#include <gtest/gtest.h>

namespace {

class LiensNiveau : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Ecole.Creer();
  }
  void TearDown() override {
    FixerInteraction(nullptr);
    DetruireTableCorrespondances();
    DetruireToutesTables();
    ReinitialiserEtat();
  }

  // Gives the new record's number, or 0 when the addition is refused.
  static uint32_t Equivalence(const char* Nom) {
    ViderMetaMatiere(*TableMetaMatieres);
    TableMetaMatieres->Nom = Nom;
    return AjouterMetaMatiere() ? NumeroEnregistrement(TableMetaMatieres) : 0;
  }

  // Position and shown flag travel in the record buffer while the two ends are arguments, so the
  // buffer is emptied and filled before the call.
  static void Lier(uint32_t Niveau, uint32_t Meta, uint32_t Position, uint8_t Affichee) {
    ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
    TableRelationsNiveauMetaMatiere->Position = Position;
    TableRelationsNiveauMetaMatiere->Affichee = Affichee;
    ASSERT_TRUE(AjouterRelationNiveauMetaMatiere(Niveau, Meta));
  }

  InteractionReponses Interaction;
  EcoleServices Ecole;
};

}  // namespace

TEST_F(LiensNiveau, LesEquivalencesDUnNiveauViennentAfficheesPuisParPosition) {
  const uint32_t a = Equivalence("A"), b = Equivalence("B"), c = Equivalence("C");
  Lier(Ecole.Seconde, a, 2, 1);
  Lier(Ecole.Seconde, b, 0, 0);
  Lier(Ecole.Seconde, c, 1, 1);
  std::vector<uint32_t> ordre;
  AllerAEnregistrement(TableNiveaux, Ecole.Seconde);
  ParcourirMetaMatieresDuNiveau(
      [](void* d) {
        static_cast<std::vector<uint32_t>*>(d)->push_back(NumeroEnregistrement(TableMetaMatieres));
        return false;
      },
      &ordre);
  // Shown links come first: c at position 1, a at 2, then the hidden b, although its position is
  // 0.
  EXPECT_EQ(ordre, (std::vector<uint32_t>{c, a, b}));
  // A new equivalence is linked to level 1, at position 0, shown.
  ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
  TableRelationsNiveauMetaMatiere->Niveau = 1;
  TableRelationsNiveauMetaMatiere->MetaMatiere = a;
  // The search takes its key from the two fields just set and, once it succeeds, loads the rest of
  // the link.
  ChercherCle(TableRelationsNiveauMetaMatiere, 2);
  ASSERT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(TableRelationsNiveauMetaMatiere->Affichee, 1);
  EXPECT_EQ(TableRelationsNiveauMetaMatiere->Position, 0u);
}

TEST_F(LiensNiveau, UnLienFusionneSansSonEquivalenceEstAbandonne) {
  CreerTableCorrespondances();
  // These pairs tell the merge where the incoming 50 and 80 lead; the last checks find link 600
  // under `Seconde` and `Langues`. Nothing is registered for 81.
  AjouterCorrespondance(SectionNiveaux, 50, 50);
  AjouterCorrespondance(SectionMetaMatieres, 80, 80);
  const uint32_t avant = NombreRelationsNiveauMetaMatiere();
  auto l = Zero<TypeRelationNiveauMetaMatiere>();
  std::vector<TypeRelationNiveauMetaMatiere> copie;
  l.Identifiant = 600;
  l.Niveau = 50;
  l.MetaMatiere = 80;
  l.Position = 4;
  l.Affichee = 0;
  copie.push_back(l);
  l.Identifiant = 601;
  l.MetaMatiere = 81;  // deleted in the school base
  copie.push_back(l);
  LireEnFusion(SectionRelationsNiveauMetaMatiere, copie);
  EXPECT_FALSE(EchecChargement);
  // Of the two links only 600 enters. The other translates to 0 and does not make the loading
  // fail.
  EXPECT_EQ(NombreRelationsNiveauMetaMatiere(), avant + 1);
  EXPECT_EQ(Traduit(SectionRelationsNiveauMetaMatiere, 601), 0u);
  ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
  TableRelationsNiveauMetaMatiere->Niveau = Ecole.Seconde;
  TableRelationsNiveauMetaMatiere->MetaMatiere = Ecole.Langues;
  ChercherCle(TableRelationsNiveauMetaMatiere, 2);
  ASSERT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(TableRelationsNiveauMetaMatiere->Position, 4u);
  EXPECT_EQ(TableRelationsNiveauMetaMatiere->Affichee, 0);
}

// Showing an equivalence in a level's graphs makes the missing link; the same setting again
// writes nothing and leaves the base unmarked.
TEST_F(LiensNiveau, FixerUnLienLeCreeEtNeMarqueQuUnChangement) {
  const uint32_t a = Equivalence("A");
  // Static storage lets the lambda count without capturing; the separate assignment restarts the
  // count if the test runs again in the same process.
  static int marques;
  marques = 0;
  FixerMarquageBase([] { ++marques; });
  const uint32_t avant = NombreRelationsNiveauMetaMatiere();
  EXPECT_TRUE(FixerRelationNiveauMetaMatiere(Ecole.Premiere, a, false, 3));
  EXPECT_EQ(NombreRelationsNiveauMetaMatiere(), avant + 1);
  ASSERT_TRUE(ChercherRelationNiveauMetaMatiere(Ecole.Premiere, a));
  EXPECT_EQ(TableRelationsNiveauMetaMatiere->Affichee, 0);
  EXPECT_EQ(TableRelationsNiveauMetaMatiere->Position, 3u);
  const int marquesCreation = marques;
  // The number of marks made by a creation is left open; what matters is that the identical call
  // below adds none to it.
  EXPECT_GE(marquesCreation, 1);
  EXPECT_TRUE(FixerRelationNiveauMetaMatiere(Ecole.Premiere, a, false, 3));
  EXPECT_EQ(marques, marquesCreation);
  EXPECT_EQ(NombreRelationsNiveauMetaMatiere(), avant + 1);
  // An equivalence numbered 0 is refused.
  EXPECT_FALSE(FixerRelationNiveauMetaMatiere(Ecole.Premiere, 0, true, 1));
  FixerMarquageBase(nullptr);
}
