#include "Traduc.h"

#include <gtest/gtest.h>

TEST(Traduc, RendLeTexteParDefaut) {
  QString r;
  Traduire("KalCalculAbsent", "Abs", r);
  EXPECT_EQ(r, "Abs");
}

TEST(Traduc, ChaineRessourceAbsenteEstVide) {
  QString r = "x";
  ChaineRessource(424242, r);
  EXPECT_TRUE(r.isEmpty());
  DefinirChaineRessource(424242, "Fichier dBase invalide");
  ChaineRessource(424242, r);
  EXPECT_EQ(r, "Fichier dBase invalide");
}
