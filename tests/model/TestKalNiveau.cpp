/*
 * Checks what happens to the table of levels when the default data is added twice, when a level in
 * use is deleted, when unused levels are swept away and when another base is merged in. The tables
 * and their current record are global, so each check first positions a table and then reads
 * StatutTable or the record's fields. The fixture installs the interaction object before it
 * creates the school, and drops the translation table along with the others afterwards.
 */
#include "EcoleServices.h"
#include "Fusion.h"

#include <gtest/gtest.h>

namespace {

class Niveaux : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Ecole.Creer();
  }
  void TearDown() override {
    // Interaction is a member of the fixture and dies with it, so the pointer given out in SetUp
    // is withdrawn here.
    FixerInteraction(nullptr);
    DetruireTableCorrespondances();
    DetruireToutesTables();
    ReinitialiserEtat();
  }
  InteractionReponses Interaction;
  EcoleServices Ecole;
};

// Moves the current record of TableClasses as a side effect.
uint32_t NiveauDe(uint32_t Classe) {
  AllerAEnregistrement(TableClasses, Classe);
  return TableClasses->Niveau;
}

}  // namespace

TEST_F(Niveaux, LeNiveauReserveEstLePremierEtNeSeDoublePas) {
  AllerAEnregistrement(TableNiveaux, 1);
  ASSERT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(TableNiveaux->Nom.Longueur, 0);
  const uint32_t nombre = NombreNiveaux();
  const int32_t compteur = CompteurNiveaux;
  AjouterDonneesParDefaut();
  EXPECT_EQ(NombreNiveaux(), nombre);
  // The refused default row keeps its identifier taken.
  EXPECT_EQ(CompteurNiveaux, compteur + 1);
}

TEST_F(Niveaux, SupprimerUnNiveauLibereSesClassesEtSesLiens) {
  ASSERT_NE(EcoleServices::Service(Ecole.Martin, Ecole.Anglais, Ecole.ClasseA, 0), 0u);
  AllerAEnregistrement(TableNiveaux, Ecole.Seconde);
  int32_t liens = 0;
  ParcourirMetaMatieresDuNiveau(RappelCompteur, &liens);
  ASSERT_EQ(liens, 1);
  EXPECT_TRUE(NiveauEstUtilise());
  SupprimerNiveauNumero(Ecole.Seconde);
  AllerAEnregistrement(TableNiveaux, Ecole.Seconde);
  EXPECT_NE(StatutTable, StatutTrouve);
  EXPECT_EQ(NiveauDe(Ecole.ClasseA), 0u);
  EXPECT_EQ(NiveauDe(Ecole.ClasseB), 0u);
  EXPECT_EQ(NiveauDe(Ecole.ClasseC), Ecole.Premiere);
  for (PremierEnregistrement(TableRelationsNiveauMetaMatiere, 0); StatutTable > 0;
       EnregistrementSuivant(TableRelationsNiveauMetaMatiere, 0))
    EXPECT_NE(TableRelationsNiveauMetaMatiere->Niveau, Ecole.Seconde);
}

TEST_F(Niveaux, LesNiveauxSansClasseSontSupprimesSaufLePremier) {
  ViderNiveau(*TableNiveaux);
  TableNiveaux->Nom = "Tle";
  ASSERT_TRUE(AjouterNiveau());
  const uint32_t terminale = NumeroEnregistrement(TableNiveaux);
  SupprimerNiveauxInutilises();
  AllerAEnregistrement(TableNiveaux, terminale);
  EXPECT_NE(StatutTable, StatutTrouve);
  for (uint32_t n : {1u, Ecole.Seconde, Ecole.Premiere}) {
    AllerAEnregistrement(TableNiveaux, n);
    EXPECT_EQ(StatutTable, StatutTrouve) << n;
  }
}

TEST_F(Niveaux, LaFusionAjouteLesNiveauxInconnus) {
  CreerTableCorrespondances();
  auto n = Zero<TypeNiveau>();
  std::vector<TypeNiveau> copie;
  n.Identifiant = 7;
  n.Nom = "2NDE";
  copie.push_back(n);
  n.Identifiant = 8;
  n.Nom = "Tle";
  copie.push_back(n);
  LireEnFusion(SectionNiveaux, copie);
  // The incoming 7, named "2NDE", resolves to 50, while "Tle" gets 52. Only "Tle" adds a row: the
  // reserved level, Seconde and Premiere plus one make the 4 expected below.
  EXPECT_EQ(Traduit(SectionNiveaux, 7), 50u);
  EXPECT_EQ(Traduit(SectionNiveaux, 8), 52u);
  EXPECT_EQ(NombreNiveaux(), 4u);
}
