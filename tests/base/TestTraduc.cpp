#include "Traduc.h"

#include <gtest/gtest.h>

TEST(Traduc, RendLeTexteParDefaut) {
  std::string r;
  Traduire("KalCalculAbsent", "Abs", r);
  EXPECT_EQ(r, "Abs");
}

TEST(Traduc, ChaineRessourceAbsenteEstVide) {
  std::string r = "x";
  ChaineRessource(424242, r);
  EXPECT_TRUE(r.empty());
  DefinirChaineRessource(424242, "Fichier dBase invalide");
  ChaineRessource(424242, r);
  EXPECT_EQ(r, "Fichier dBase invalide");
}
