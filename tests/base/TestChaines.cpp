/*
 * Checks the text helpers: blanks, case-blind comparison of ANSI characters, file names, cutting
 * text to a pixel width and writing sizes. Most helpers change a string in place or fill a result
 * string, so several cases feed one call's result to the next.
 */
#include "Chaines.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

TEST(Chaines, Blancs) {
  std::string t = " a b\t c ";
  // Only spaces go, inner ones included; the tab stays. The two trimming functions below remove
  // tabs as well.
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
  // A text already longer than the asked length is kept whole, not cut.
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
  // The cut falls at the first separator, so "2024" goes too. Without a separator the whole text
  // is kept, and the suffix is added either way.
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
  // Limits derive from this measured width, so the expectations hold whatever font the system
  // really supplies.
  int complet = m.horizontalAdvance(t);

  QString court = t;
  TronquerTexte(court, &m, complet + 1, "...");
  EXPECT_EQ(court, t);  // fits: unchanged, no suffix

  QString coupe = t;
  TronquerTexte(coupe, &m, complet / 2, "...");
  EXPECT_TRUE(coupe.endsWith("..."));
  // The limit is strict and includes the suffix's own width.
  EXPECT_LT(m.horizontalAdvance(coupe), complet / 2);

  QString rien = t;
  // A width of 0 empties the text, unlike the width of 1 below, which leaves it alone.
  TronquerTexte(rien, &m, 0, "...");
  EXPECT_TRUE(rien.isEmpty());

  QString inchange = t;
  TronquerTexte(inchange, nullptr, 10, "...");
  EXPECT_EQ(inchange, t);

  QString tropEtroit = "W";
  TronquerTexte(tropEtroit, &m, 1, "...");
  EXPECT_EQ(tropEtroit, "W");  // every character would go: left as it was

  QString c = t;
  // No suffix here: what remains is a plain beginning of the text.
  CouperTexte(c, &m, complet / 2);
  EXPECT_LT(m.horizontalAdvance(c), complet / 2);
  EXPECT_TRUE(t.startsWith(c));
}

}  // namespace

// Kilobytes below a megabyte, else megabytes with one decimal; rounded up for a size measured
// against a limit or a need, down for the room there is.
TEST(Chaines, TexteTaille) {
  // One byte past 16 Mo reads "16,1 Mo" rounded up but "16 Mo" rounded down; a whole number of
  // megabytes shows no decimal.
  constexpr uint64_t Mo = uint64_t{1} << 20;
  const struct {
    uint64_t Octets;
    bool ParExces;
    const char* Attendu;
  } cas[] = {
      {683 * 1024, true, "683 Ko"},        {683 * 1024 + 1, true, "684 Ko"}, {300 * 1024 + 1023, false, "300 Ko"},
      {0, false, "0 Ko"},                  {1, true, "1 Ko"},                {16 * Mo, false, "16 Mo"},
      {16 * Mo + 1, true, "16,1 Mo"},      {16 * Mo + 1, false, "16 Mo"},    {Mo + Mo / 2, true, "1,5 Mo"},
      {3072 * Mo, true, "3072 Mo"},        {Mo - 1, false, "1023 Ko"},
  };
  for (const auto& c : cas) EXPECT_EQ(TexteTaille(c.Octets, c.ParExces), QString::fromUtf8(c.Attendu)) << c.Octets;
}
