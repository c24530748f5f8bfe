#include "Cryptage.h"

#include <gtest/gtest.h>

namespace {

std::string Hex(const std::string& s) {
  static const char* chiffres = "0123456789abcdef";
  std::string r;
  for (unsigned char c : s) {
    r.push_back(chiffres[c >> 4]);
    r.push_back(chiffres[c & 15]);
  }
  return r;
}

TEST(Cryptage, Pbkdf2ValeurConnue) {
  // RFC 7914 section 11, PBKDF2-HMAC-SHA256 ("passwd", "salt", 1 iteration).
  EXPECT_EQ(Hex(DeriverClePbkdf2("passwd", "salt", 1, 64)),
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
            "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
}

// The test programs lower the iteration count; the program's own count makes this block.
TEST(Cryptage, LeCompteReelDIterationsFaitLeBloc) {
  const uint32_t compteDesTests = IterationsMotDePasseUtilisees();
  EXPECT_EQ(IterationsMotDePasse, 20000u);
  FixerIterationsMotDePasse(0);
  EXPECT_EQ(IterationsMotDePasseUtilisees(), 20000u);
  TypeMotDePasseCode bloc{};
  CoderMotDePasse("Secret", bloc);
  const std::string sel(reinterpret_cast<const char*>(bloc.data()), 4);
  EXPECT_EQ(Hex(DeriverClePbkdf2("Secret", sel, 20000, 12)),
            Hex(std::string(reinterpret_cast<const char*>(bloc.data()) + 4, 12)));
  EXPECT_TRUE(VerifierMotDePasse("Secret", bloc));
  FixerIterationsMotDePasse(compteDesTests);
  EXPECT_FALSE(VerifierMotDePasse("Secret", bloc));  // a block verifies only with its own count
}

TEST(Cryptage, VerificationDuMotDePasse) {
  TypeMotDePasseCode a{}, b{};
  CoderMotDePasse("Secret", a);
  CoderMotDePasse("Secret", b);
  EXPECT_NE(a, b);  // a new salt each time
  EXPECT_TRUE(VerifierMotDePasse("Secret", a));
  EXPECT_TRUE(VerifierMotDePasse("Secret", b));
  EXPECT_FALSE(VerifierMotDePasse("secret", a));
  EXPECT_FALSE(VerifierMotDePasse("", a));

  TypeMotDePasseCode copie = a;  // copying a block copies the bytes
  EXPECT_TRUE(VerifierMotDePasse("Secret", copie));
}

TEST(Cryptage, DouzeCaracteresEtMotDePasseVide) {
  TypeMotDePasseCode long_{}, vide{};
  CoderMotDePasse("abcdefghijklMNOP", long_);
  EXPECT_TRUE(VerifierMotDePasse("abcdefghijkl", long_));
  EXPECT_TRUE(VerifierMotDePasse("abcdefghijklXYZ", long_));
  EXPECT_FALSE(VerifierMotDePasse("abcdefghijk", long_));

  CoderMotDePasse("", vide);
  EXPECT_TRUE(VerifierMotDePasse("", vide));
  EXPECT_FALSE(VerifierMotDePasse(" ", vide));

  TypeMotDePasseCode nul{};  // an all-zero block matches no password
  EXPECT_FALSE(VerifierMotDePasse("", nul));
}

}  // namespace
