#include "Chaines.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

TEST(Chaines, Blancs) {
  std::string t = " a b\t c ";
  SupprimerBlancs(t);
  EXPECT_EQ(t, "ab\tc");
  t = " \t a b \t";
  SupprimerBlancsDebut(t);
  EXPECT_EQ(t, "a b \t");
  SupprimerBlancsFin(t);
  EXPECT_EQ(t, "a b");
  std::string r;
  CompleterAvecBlancs("ab", r, 5);
  EXPECT_EQ(r, "ab   ");
  CompleterAvecBlancs("abcdef", r, 3);
  EXPECT_EQ(r, "abcdef");
}

TEST(Chaines, CaracteresEgaux) {
  EXPECT_TRUE(CaracteresEgaux('\xE9', '\xC9'));  // é, É
  EXPECT_TRUE(CaracteresEgaux('a', 'A'));
  EXPECT_FALSE(CaracteresEgaux('e', '\xE9'));
}

TEST(Chaines, NomsDeFichier) {
  std::string r;
  RemplacerCaracteresInterdits("a.b/c:d<e>f?g\\h|i", r);
  EXPECT_EQ(r, "a b c d e f g h i");
  CouperAuSeparateur("base.2024.kal", ".", "", r);
  EXPECT_EQ(r, "base");
  CouperAuSeparateur("base", ".", ".cfg", r);
  EXPECT_EQ(r, "base.cfg");
}

TEST(Chaines, TronquerTexte) {
  QFont police("Liberation Sans");
  police.setPixelSize(12);
  QFontMetrics m(police);
  QString t = "Mathématiques";
  int complet = m.horizontalAdvance(t);

  QString court = t;
  TronquerTexte(court, &m, complet + 1, "...");
  EXPECT_EQ(court, t);  // fits: unchanged, no suffix

  QString coupe = t;
  TronquerTexte(coupe, &m, complet / 2, "...");
  EXPECT_TRUE(coupe.endsWith("..."));
  EXPECT_LT(m.horizontalAdvance(coupe), complet / 2);

  QString rien = t;
  TronquerTexte(rien, &m, 0, "...");
  EXPECT_TRUE(rien.isEmpty());

  QString inchange = t;
  TronquerTexte(inchange, nullptr, 10, "...");
  EXPECT_EQ(inchange, t);

  QString tropEtroit = "W";
  TronquerTexte(tropEtroit, &m, 1, "...");
  EXPECT_EQ(tropEtroit, "W");  // every character would go: left as it was

  QString c = t;
  CouperTexte(c, &m, complet / 2);
  EXPECT_LT(m.horizontalAdvance(c), complet / 2);
  EXPECT_TRUE(t.startsWith(c));
}

}  // namespace
