#include "ChaineCourte.h"
#include "Comparai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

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

// A short string field: the length byte (any value, corrupt ones too), then the bytes.
std::vector<uint8_t> Champ(uint8_t Longueur, const std::string& Octets) {
  std::vector<uint8_t> c(1 + 256 + 1, 0);  // a zero after, to print it
  c[0] = Longueur;
  std::memcpy(c.data() + 1, Octets.data(), std::min<std::size_t>(Octets.size(), 256));
  return c;
}

std::vector<uint8_t> Champ(const std::string& Texte) { return Champ(static_cast<uint8_t>(Texte.size()), Texte); }

// The start of a string must keep the compare functions' order for each limit and number of
// characters: a smaller start means a smaller string, a smaller string never has a greater
// start, equal strings have equal starts.
void VerifierDebut(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (const uint32_t limite : {255u, 0u, 1u, 3u, 7u, 8u, 9u, 20u}) {
    const int c = limite == 255 ? ComparaisonString(a.data(), b.data(), 0) : ComparaisonNString(a.data(), b.data(), limite);
    for (uint32_t caracteres = 1; caracteres <= 8; ++caracteres) {
      const uint64_t da = DebutShortString(a.data(), limite, caracteres);
      const uint64_t db = DebutShortString(b.data(), limite, caracteres);
      // With the next eight characters, as one longer start.
      const auto suite = [&](const std::vector<uint8_t>& x, uint64_t d) {
        return (static_cast<unsigned __int128>(d) << 64) | DebutShortString(x.data(), limite, 8, caracteres);
      };
      const unsigned __int128 sa = suite(a, da), sb = suite(b, db);
      const bool garde = (caracteres == 8 || da < (uint64_t{1} << (8 * caracteres))) &&
                         (c < 0 ? da <= db && sa <= sb : c > 0 ? da >= db && sa >= sb : da == db && sa == sb);
      ASSERT_TRUE(garde) << "limite " << limite << ", " << caracteres << " caractères: " << std::hex << da << " / " << db
                         << ", suite " << static_cast<uint64_t>(sa) << " / " << static_cast<uint64_t>(sb)
                         << ", comparaison " << std::dec << c;
    }
  }
}

TEST(Comparai, LeDebutDUneChaineCourteGardeSonOrdre) {
  struct Paire {
    std::vector<uint8_t> a, b;
  };
  const std::string longue(300, 'q');
  const Paire cas[] = {
      {Champ("abc"), Champ("ABD")},
      {Champ("Abc"), Champ("aBC")},
      {Champ("Zo\xE9"), Champ("Zoe")},  // é, not lower-cased, after e
      {Champ("\xC9"), Champ("\xE9")},  // É is not é
      {Champ("\x80"), Champ("\x7F")},
      {Champ("\xFF\xFF"), Champ("\xFF")},
      {Champ("ab"), Champ("abc")},
      {Champ(""), Champ("a")},
      {Champ(""), Champ("")},
      {Champ(""), Champ(std::string(1, '\0'))},       // a zero inside the string sorts after its end
      {Champ("a"), Champ(std::string("a\0", 2))},
      {Champ(std::string("a\0b", 3)), Champ("a")},
      {Champ(std::string("a\0", 2)), Champ(std::string("a\0\0", 3))},
      {Champ("abcdefgh"), Champ("abcdefghi")},      // differ past eight characters
      {Champ("abcdefgh"), Champ("ABCDEFGH")},
      {Champ("abcdefgX"), Champ("abcdefgy")},
      {Champ("[@"), Champ("AZ")},                   // bytes around A to Z
      {Champ("`"), Champ("A")},
      {Champ("{"), Champ("z")},
      {Champ("Z"), Champ("[")},
      {Champ(200, longue), Champ(255, longue)},     // lengths past any field
      {Champ(255, longue), Champ(255, "qqQQ")},     // the bytes after the given ones are zero
      {Champ(3, "ABCDEF"), Champ(5, "abcdef")},     // lengths past the limit
      {Champ(9, "abcdefghij"), Champ(8, "ABCDEFGHIJ")},
      {Champ(1, "a"), Champ(0, "a")},
  };
  for (const Paire& p : cas) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(p.a[0]) << " " << reinterpret_cast<const char*>(p.a.data() + 1)
                                    << " / " << static_cast<int>(p.b[0]) << " " << reinterpret_cast<const char*>(p.b.data() + 1));
    VerifierDebut(p.a, p.b);
    VerifierDebut(p.b, p.a);
  }
  // Random strings from few bytes, so that prefixes, case and zeros meet often.
  std::mt19937 alea(43);
  const char octets[] = {'a', 'A', 'b', 'B', 'z', 'Z', '\0', '\x01', '\xE9', '\xC9', '@', '[', '`', '{', '\xFF'};
  auto tirer = [&] {
    std::string t(alea() % 12, ' ');
    for (char& c : t) c = octets[alea() % (alea() % 2 == 0 ? 4 : std::size(octets))];
    const uint8_t longueur = alea() % 10 == 0 ? static_cast<uint8_t>(alea() % 256) : static_cast<uint8_t>(t.size());
    return Champ(longueur, t);
  };
  for (int k = 0; k < 4000; ++k) {
    const auto a = tirer();
    auto b = alea() % 3 == 0 ? a : tirer();
    if (b == a && alea() % 2 == 0) b[1 + alea() % 12] ^= 0x20;  // the same string, one case changed
    VerifierDebut(a, b);
    if (HasFatalFailure()) {
      ADD_FAILURE() << "paire " << k << ": " << reinterpret_cast<const char*>(a.data() + 1) << " ("
                    << static_cast<int>(a[0]) << ") / " << reinterpret_cast<const char*>(b.data() + 1) << " ("
                    << static_cast<int>(b[0]) << ")";
      return;
    }
  }
  // The first character in the highest byte, A to Z lower-cased.
  EXPECT_EQ(DebutShortString(Champ("AbZ").data(), 255, 4), 0x61627A00u);
  EXPECT_EQ(DebutShortString(Champ("AbZ").data(), 2, 4), 0x61620000u);
  EXPECT_EQ(DebutShortString(Champ("\xC9t\xE9").data(), 255, 3), 0xC974E9u);
  EXPECT_EQ(DebutShortString(Champ("abcdefGHIJ").data(), 255, 3, 6), 0x67686900u >> 8);
  EXPECT_EQ(DebutShortString(Champ("abcdefGHIJ").data(), 255, 8, 8), 0x696A000000000000u);
  EXPECT_EQ(DebutShortString(Champ("abcdefGHIJ").data(), 9, 8, 8), 0x6900000000000000u);
  EXPECT_EQ(DebutShortString(Champ("abcdefGHIJ").data(), 255, 8, 10), 0u);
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
