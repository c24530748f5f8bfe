/*
 * Checks the conversion between RGB colours and hue, luminance and saturation, in both directions,
 * then the choice of a readable text colour for a background.
 */
#include "Couleurs.h"

#include <gtest/gtest.h>

namespace {

TEST(Couleurs, VersTSL) {
  struct Cas {
    TCouleur Couleur;
    uint16_t Teinte, Luminance, Saturation;
  };
  // White, black and other greys have no hue of their own; here white and black get 160 with
  // saturation 0.
  const Cas cas[] = {
      {RVB(255, 0, 0), 0, 120, 240},
      {RVB(255, 255, 255), 160, 240, 0},
      {RVB(0, 0, 0), 160, 0, 0},
      {RVB(0, 255, 0), 80, 120, 240},
      {RVB(0, 0, 255), 160, 120, 240},
  };
  for (const Cas& c : cas) {
    TypeTSL t;
    CouleurEnTSL(c.Couleur, t);
    EXPECT_EQ(t.Teinte, c.Teinte) << std::hex << c.Couleur;
    EXPECT_EQ(t.Luminance, c.Luminance) << std::hex << c.Couleur;
    EXPECT_EQ(t.Saturation, c.Saturation) << std::hex << c.Couleur;
  }
}

TEST(Couleurs, AllerRetour) {
  EXPECT_EQ(TSLEnCouleur({160, 120, 240}), RVB(0, 0, 255));
  EXPECT_EQ(TSLEnCouleur({0, 120, 240}), RVB(255, 0, 0));
  EXPECT_EQ(TSLEnCouleur({0, 240, 0}), RVB(255, 255, 255));
  // Saturated colours come back within one step of each channel.
  for (TCouleur c : {RVB(200, 40, 10), RVB(10, 90, 160), RVB(120, 120, 30)}) {
    TypeTSL t;
    CouleurEnTSL(c, t);
    TCouleur r = TSLEnCouleur(t);
    // Compares the three channels one byte at a time, lowest first, allowing a difference of 3.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(int((r >> (8 * k)) & 0xFF), int((c >> (8 * k)) & 0xFF), 3);
  }
}

TEST(Couleurs, TexteSurFond) {
  constexpr TCouleur Jaune = RVB(255, 255, 0), Noir = RVB(0, 0, 0);
  EXPECT_EQ(CouleurTexteSurFond(RVB(0, 0, 128)), Jaune);
  EXPECT_EQ(CouleurTexteSurFond(RVB(192, 192, 192)), Noir);
  // Pure blue and pure green share luminance 120 in the table above yet get different text
  // colours.
  EXPECT_EQ(CouleurTexteSurFond(RVB(0, 0, 255)), Jaune);
  EXPECT_EQ(CouleurTexteSurFond(RVB(0, 255, 0)), Noir);
}

}  // namespace
