#include "ChaineCourte.h"
#include "Comparai.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

ChaineCourte<20> Court(const std::string& t) {
  ChaineCourte<20> c{};
  c.Affecter(t);
  return c;
}

TEST(Comparai, ComparaisonString) {
  struct Cas {
    const char* a;
    const char* b;
    int attendu;
  };
  const Cas cas[] = {
      {"abc", "ABD", -1}, {"Abc", "aBC", 0}, {"Zo\xE9", "Zoe", 1},  // é after e
      {"ab", "abc", -1},  {"", "a", -1},     {"b", "a", 1},
  };
  for (const Cas& c : cas) {
    auto a = Court(c.a), b = Court(c.b);
    EXPECT_EQ(ComparaisonString(&a, &b, 0), c.attendu) << c.a << " / " << c.b;
  }
  auto a = Court("abcdef"), b = Court("ABCxyz");
  EXPECT_EQ(ComparaisonNString(&a, &b, 3), 0);
  EXPECT_EQ(ComparaisonNString(&a, &b, 4), -1);
}

TEST(Comparai, SuitesDeValeurs) {
  uint32_t a[2] = {1, 0xFFFFFFFF}, b[2] = {1, 2};
  EXPECT_EQ(ComparaisonCardinaux(a, b, 8), 1);
  EXPECT_EQ(ComparaisonCardinaux(a, b, 4), 0);
  EXPECT_EQ(ComparaisonCardinauxInverses(a, b, 8), -1);
  EXPECT_EQ(ComparaisonEntiers(a, b, 8), -1);  // -1 signed
  EXPECT_EQ(ComparaisonEntiersLongsInverses(a, b, 8), 1);

  uint8_t f[2] = {0, 5}, v[2] = {0, 1};
  EXPECT_EQ(ComparaisonBooleens(f, v, 2), 0);  // any non-zero is true
  uint8_t faux = 0, vrai = 7;
  EXPECT_EQ(ComparaisonBooleens(&faux, &vrai, 1), -1);
  EXPECT_EQ(ComparaisonBooleensInverses(&faux, &vrai, 1), 1);

  double d1 = 45000.25, d2 = 45000.5;
  EXPECT_EQ(ComparaisonDates(&d1, &d2, 8), -1);  // the time of day counts
  EXPECT_EQ(ComparaisonDatesInverses(&d1, &d2, 8), 1);

  uint16_t m1 = 0x8000, m2 = 1;
  EXPECT_EQ(ComparaisonMots(&m1, &m2, 2), 1);
  uint8_t c1[3] = {1, 200, 3}, c2[3] = {1, 100, 9};
  EXPECT_EQ(ComparaisonCaracteres(c1, c2, 3), 1);
  EXPECT_EQ(ComparaisonCaracteresInverses(c1, c2, 3), -1);
}

TEST(Comparai, TextesTerminesParZero) {
  char a[8] = "abc\0zz", b[8] = "abc\0yy";
  EXPECT_EQ(ComparaisonChaines(a, b, 8), 0);  // ends at the common zero
  char c[8] = "\xE9t\xE9", d[8] = "\xC9T\xC9";  // été / ÉTÉ
  EXPECT_EQ(ComparaisonAlphabetique(c, d, 8), 0);
  EXPECT_NE(ComparaisonChaines(c, d, 8), 0);
  EXPECT_STREQ(c, "\xE9t\xE9");  // left unchanged
}

TEST(Comparai, ReelsEtendus) {
  // 1.0 and 2.0 as 80-bit extended reals.
  uint8_t un[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  uint8_t deux[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x40};
  uint8_t moinsDeux[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0};
  EXPECT_EQ(ComparaisonReels(un, deux, 10), -1);
  EXPECT_EQ(ComparaisonReels(moinsDeux, un, 10), -1);
  EXPECT_EQ(ComparaisonReels(deux, deux, 10), 0);
}

TEST(Comparai, MinimumsEtMaximums) {
  EXPECT_EQ(MinCardinal(0xFFFFFFFF, 1), 1u);
  EXPECT_EQ(MaxCardinal(0xFFFFFFFF, 1), 0xFFFFFFFFu);
  EXPECT_EQ(MinEntier(-1, 1), -1);
  EXPECT_EQ(MaxEntier(-1, 1), 1);
}

}  // namespace
