/*
 * Checks three small groups of helpers, each test standing alone. Byte blocks are allocated,
 * regrown and released, and bits are looked up in an array of 32-bit words. A linked list is
 * filled, searched and emptied through its nodes, which only point at data owned by the test.
 * Dates are parsed from text into day numbers, with -1 as the answer for text that is no date.
 */
#include "Dates.h"
#include "ListeCha.h"
#include "Memoire.h"

#include <gtest/gtest.h>

namespace {

TEST(Memoire, Reallocation) {
  BlocMemoire b = AllouerMemoire(40);
  for (auto& o : b) EXPECT_EQ(o, 0);
  for (std::size_t i = 0; i < 40; ++i) b[i] = static_cast<uint8_t>(i + 1);
  // Growing keeps the 40 old bytes and zeroes the new ones: b[39] still holds 40, while b[40] is
  // the first added byte.
  ReallouerMemoire(b, 40, 80);
  ASSERT_EQ(b.size(), 80u);
  EXPECT_EQ(b[39], 40);
  EXPECT_EQ(b[40], 0);
  EXPECT_EQ(b[79], 0);
  ReallouerMemoire(b, 80, 0);
  EXPECT_TRUE(b.empty());
  LibererMemoire(b, 0);
}

TEST(Memoire, BitPositionne) {
  // Bits count from the lowest of the first word: 0x4 is bit 2, and the top bit of the second word
  // is 32 + 31 = 63.
  uint32_t mots[2] = {0x00000004, 0x80000000};
  EXPECT_TRUE(BitPositionne(2, mots, 2));
  EXPECT_FALSE(BitPositionne(3, mots, 2));
  EXPECT_TRUE(BitPositionne(63, mots, 2));
  EXPECT_TRUE(BitPositionne(65536 + 2, mots, 2));  // taken as a 16-bit number
  EXPECT_FALSE(BitPositionne(64, mots, 2));        // past the array
}

TEST(ListeCha, InsertionsEtPositions) {
  TypeListe* l = CreerListe();
  int a = 1, b = 2, c = 3, d = 4;
  TypeNoeud* na = CreerNoeud();
  TypeNoeud* nb = CreerNoeud();
  TypeNoeud* nc = CreerNoeud();
  TypeNoeud* nd = CreerNoeud();
  na->Donnee = &a;
  nb->Donnee = &b;
  nc->Donnee = &c;
  nd->Donnee = &d;
  // Ranks start at 1, and the four insertions give the order nd, na, nc, nb.
  InsererNoeud(na, 5, l);  // empty list: becomes the head
  InsererNoeud(nb, 3, l);  // beyond the last: appended
  InsererNoeud(nc, 2, l);  // between the two
  InsererNoeud(nd, 0, l);  // at the head
  EXPECT_EQ(NombreNoeuds(l), 4);
  EXPECT_EQ(RangNoeud(nd, l), 1);
  EXPECT_EQ(RangNoeud(na, l), 2);
  EXPECT_EQ(RangNoeud(nc, l), 3);
  EXPECT_EQ(RangNoeud(nb, l), 4);
  EXPECT_EQ(l->Queue, nb);
  EXPECT_EQ(NiemeNoeud(5, l), nullptr);

  // An extracted node leaves the list but still exists, so the test destroys it itself; taking the
  // last one moves Queue back to nc.
  TypeNoeud* x = ExtraireNoeud(4, l);
  EXPECT_EQ(x, nb);
  EXPECT_EQ(l->Queue, nc);
  EXPECT_FALSE(ListeContientNoeud(nb, l));
  EXPECT_EQ(ExtraireNoeud(9, l), nullptr);
  DetruireNoeud(nb, l);

  DetruireListe(l);
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(a + b + c + d, 10);  // the data are untouched
}

TEST(Dates, ChaineEnDate) {
  struct Cas {
    const char* Texte;
    const char* Format;
    double Attendu;
  };
  // A date is its number of days since 30/12/1899, so 0 is a valid result and failure needs -1.
  // Day and month may have one digit.
  const Cas cas[] = {
      {"31/02/2024", "dd/MM/yyyy", -1},
      {"29/02/2024", "dd/MM/yyyy", 45351},
      {"1/3/2024", "dd/MM/yyyy", 45352},
      {"03/01/2024", "MM/dd/yyyy", 45352},
      {"30/12/1899", "dd/MM/yyyy", 0},
      {"abc", "dd/MM/yyyy", -1},
      {"12/2024", "dd/MM/yyyy", -1},
      {"", "dd/MM/yyyy", -1},
  };
  for (const Cas& c : cas) EXPECT_EQ(ChaineEnDate(c.Texte, c.Format), c.Attendu) << c.Texte;
}

TEST(Dates, EstBissextile) {
  EXPECT_TRUE(EstBissextile(2000));
  EXPECT_TRUE(EstBissextile(2024));
  EXPECT_FALSE(EstBissextile(1900));
  EXPECT_FALSE(EstBissextile(2023));
}

}  // namespace
