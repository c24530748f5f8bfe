/*
 * Checks the integer container as a stack and, built with false, as a queue, then the callbacks.
 * Blocks are made and given back as values come and go.
 */
#include "Stockage.h"

#include <gtest/gtest.h>

namespace {

TEST(Stockage, PileEtFile) {
  TPile pile;
  TStockage file(false);
  for (int v = 1; v <= 3; ++v) {
    pile.Empiler(v);
    file.Empiler(v);
  }
  EXPECT_EQ(pile.Depiler(), 3);
  EXPECT_EQ(file.Depiler(), 1);
  EXPECT_EQ(file.Depiler(), 2);
  EXPECT_TRUE(pile.PileNonVide());
}

TEST(Stockage, VideRendZero) {
  TPile pile;
  EXPECT_EQ(pile.Depiler(), 0);
  EXPECT_FALSE(pile.PileNonVide());
  EXPECT_EQ(pile.NombreBlocs(), 0);
}

TEST(Stockage, BlocsDeDix) {
  TPile pile;
  // Ten values fill a block, so the eleventh opens a second one, which goes as soon as that value
  // is taken out.
  for (int v = 1; v <= 11; ++v) pile.Empiler(v);
  EXPECT_EQ(pile.NombreBlocs(), 2);
  EXPECT_EQ(pile.Depiler(), 11);
  EXPECT_EQ(pile.NombreBlocs(), 1);
  for (int v = 10; v >= 1; --v) EXPECT_EQ(pile.Depiler(), v);
  EXPECT_EQ(pile.NombreBlocs(), 0);
}

// Adds one to the first number at each call and returns true when it reaches the second.
bool CompterJusquA(void* a, void* b) { return ++*static_cast<int*>(a) == *static_cast<int*>(b); }

TEST(Stockage, Rappels) {
  EXPECT_TRUE(RappelExistence(nullptr));
  int32_t n = 0;
  EXPECT_FALSE(RappelCompteur(&n));
  EXPECT_FALSE(RappelCompteur(&n));
  EXPECT_EQ(n, 2);
  int compteur = 0, limite = 2;
  // The relay calls the function with both pointers: 1 against 2 gives false, then 2 against 2
  // gives true.
  DonneesRelais relais{CompterJusquA, &compteur, &limite};
  EXPECT_FALSE(RappelRelais(&relais));
  EXPECT_TRUE(RappelRelais(&relais));
}

}  // namespace
