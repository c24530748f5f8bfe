/*
 * Checks how a window size is sorted into width and height classes, and when a class is left as it
 * was.
 */
#include "EcnVide.h"

#include <gtest/gtest.h>

namespace {

TEST(TaillesEcran, Classes) {
  struct Cas {
    int32_t Largeur, Hauteur, ClasseLargeur, ClasseHauteur;
  };
  // The pairs straddle the limits: width 699 is class 2 and 700 class 3, height 449 is class 2 and
  // 450 class 3.
  const Cas cas[] = {
      {699, 384, 2, 1}, {700, 385, 3, 2}, {899, 449, 3, 2}, {900, 450, 4, 3},
      {1600, 510, 4, 4}, {579, 199, 1, 1}, {1, 200, 1, 1},
  };
  for (const Cas& c : cas) {
    TaillesEcran t;
    EXPECT_TRUE(ClasserTailleEcran(t, c.Largeur, c.Hauteur));
    EXPECT_EQ(t.ClasseLargeur, c.ClasseLargeur) << c.Largeur;
    EXPECT_EQ(t.ClasseHauteur, c.ClasseHauteur) << c.Hauteur;
  }
}

TEST(TaillesEcran, SousLesSeuilsLaClasseReste) {
  TaillesEcran t;
  ClasserTailleEcran(t, 1000, 600);
  EXPECT_FALSE(ClasserTailleEcran(t, 1000, 600));  // same size: nothing changed
  EXPECT_TRUE(ClasserTailleEcran(t, 0, 150));
  EXPECT_EQ(t.ClasseLargeur, 4);  // a width below 1 and a height below 200 keep their classes
  EXPECT_EQ(t.ClasseHauteur, 4);
  EXPECT_EQ(t.LargeurClient, 0);
  EXPECT_EQ(t.HauteurUtile, 150);
}

}  // namespace
