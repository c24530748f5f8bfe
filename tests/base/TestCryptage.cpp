/*
 * Checks the password key derivation and the coded password blocks built on it. DeriverClePbkdf2
 * is compared with published values, then with a second implementation written here on Qt's HMAC,
 * using random inputs. The block tests go through CoderMotDePasse and VerifierMotDePasse, which
 * depend on an iteration count shared by the whole program; a test that changes it must put it
 * back.
 */
#include "Cryptage.h"

#include <QMessageAuthenticationCode>

#include <gtest/gtest.h>

#include <random>

namespace {

// Two lower-case digits per byte, high half first: 0xC3 gives "c3". The loop variable is unsigned,
// since a negative char would index outside the digit table.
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

// Published PBKDF2-HMAC-SHA256 values (RFC 7914 section 11 and the RFC 6070 inputs).
TEST(Cryptage, Pbkdf2ValeursPubliees) {
  using namespace std::string_literals;
  struct Cas {
    // Held as std::string so that embedded zeros count: "pass\0word"s has nine characters, where a
    // C string would stop after four.
    std::string MotDePasse, Sel;
    uint32_t Iterations;
    std::size_t Longueur;
    const char* Cle;
  };
  const Cas cas[] = {
      {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
      {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
      {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
      {"pass\0word"s, "sa\0lt"s, 4096, 16, "89b69d0516f829893c696226650a8687"},
      {"Password", "NaCl", 80000, 64,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(Hex(DeriverClePbkdf2(c.MotDePasse, c.Sel, c.Iterations, c.Longueur)), c.Cle)
        << c.MotDePasse << " / " << c.Sel << " / " << c.Iterations;
}

// The former derivation, on Qt's hashing: blocks made before stay valid.
std::string DeriverClePbkdf2Qt(const std::string& MotDePasse, const std::string& Sel, uint32_t Iterations,
                               std::size_t Longueur) {
  QMessageAuthenticationCode hmac(QCryptographicHash::Sha256,
                                  QByteArray(MotDePasse.data(), static_cast<qsizetype>(MotDePasse.size())));
  std::string resultat;
  // Blocks are numbered from 1 and each yields 32 bytes. A length of 40 takes two blocks, 64
  // bytes, and the final resize cuts them to 40.
  for (uint32_t bloc = 1; resultat.size() < Longueur; ++bloc) {
    QByteArray message(Sel.data(), static_cast<qsizetype>(Sel.size()));
    // The block number follows the salt as four bytes, highest first.
    message.append(static_cast<char>(bloc >> 24)).append(static_cast<char>(bloc >> 16));
    message.append(static_cast<char>(bloc >> 8)).append(static_cast<char>(bloc));
    // Clears the message but keeps the key, so the same object serves each iteration.
    hmac.reset();
    hmac.addData(message);
    QByteArray u = hmac.result(), t = u;
    // Starts at 1 because the first HMAC above is already iteration one; each later result is
    // folded into t by exclusive or.
    for (uint32_t i = 1; i < Iterations; ++i) {
      hmac.reset();
      hmac.addData(u);
      u = hmac.result();
      for (qsizetype j = 0; j < t.size(); ++j) t[j] = static_cast<char>(t[j] ^ u[j]);
    }
    resultat.append(t.constData(), static_cast<std::size_t>(t.size()));
  }
  resultat.resize(Longueur);
  return resultat;
}

// Keys longer than a block (hashed first), empty texts, several output blocks.
TEST(Cryptage, Pbkdf2CommeLaVersionQtSurDesEntreesAleatoires) {
  // The fixed seed gives the same inputs on each run, so a failing trial number can be reproduced.
  std::mt19937 alea(45);
  auto texte = [&alea](std::size_t Longueur) {
    std::string s(Longueur, '\0');
    for (char& c : s) c = static_cast<char>(alea());
    return s;
  };
  for (int essai = 0; essai < 300; ++essai) {
    // Lengths start at 0 and reach 149 for the password, past SHA-256's 64-byte block.
    const std::string motDePasse = texte(alea() % 150), sel = texte(alea() % 40);
    const uint32_t iterations = 1 + alea() % 60;
    // Up to 100 bytes, so one to four output blocks.
    const std::size_t longueur = 1 + alea() % 100;
    ASSERT_EQ(Hex(DeriverClePbkdf2(motDePasse, sel, iterations, longueur)),
              Hex(DeriverClePbkdf2Qt(motDePasse, sel, iterations, longueur)))
        << "essai " << essai << " : " << motDePasse.size() << " / " << sel.size() << " / " << iterations << " / "
        << longueur;
  }
  // A block of the program: 4-byte salt, 12-character password, the program's count.
  const std::string sel = texte(4), motDePasse = texte(12);
  EXPECT_EQ(Hex(DeriverClePbkdf2(motDePasse, sel, IterationsMotDePasse, 12)),
            Hex(DeriverClePbkdf2Qt(motDePasse, sel, IterationsMotDePasse, 12)));
}

// The test programs lower the iteration count; the program's own count makes this block.
TEST(Cryptage, LeCompteReelDIterationsFaitLeBloc) {
  // Saved so that the last steps can restore the count the other tests run with.
  const uint32_t compteDesTests = IterationsMotDePasseUtilisees();
  EXPECT_EQ(IterationsMotDePasse, 20000u);
  // Zero selects the program's own count again.
  FixerIterationsMotDePasse(0);
  EXPECT_EQ(IterationsMotDePasseUtilisees(), 20000u);
  TypeMotDePasseCode bloc{};
  CoderMotDePasse("Secret", bloc);
  // The block's layout: four bytes of salt, then twelve bytes of derived key.
  const std::string sel(reinterpret_cast<const char*>(bloc.data()), 4);
  EXPECT_EQ(Hex(DeriverClePbkdf2("Secret", sel, 20000, 12)),
            Hex(std::string(reinterpret_cast<const char*>(bloc.data()) + 4, 12)));
  EXPECT_TRUE(VerifierMotDePasse("Secret", bloc));
  FixerIterationsMotDePasse(compteDesTests);
  // Holds only while the tests' count differs from 20000.
  EXPECT_FALSE(VerifierMotDePasse("Secret", bloc));  // a block verifies only with its own count
}

TEST(Cryptage, VerificationDuMotDePasse) {
  TypeMotDePasseCode a{}, b{};
  CoderMotDePasse("Secret", a);
  CoderMotDePasse("Secret", b);
  // The same password gives different blocks, so blocks can't be compared with each other; each
  // must be verified with the password.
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
  // Only the first twelve characters count, so any ending after "l" verifies, while eleven
  // characters do not.
  EXPECT_TRUE(VerifierMotDePasse("abcdefghijkl", long_));
  EXPECT_TRUE(VerifierMotDePasse("abcdefghijklXYZ", long_));
  EXPECT_FALSE(VerifierMotDePasse("abcdefghijk", long_));

  CoderMotDePasse("", vide);
  // An empty password is coded like another one and matches only itself, not a single space.
  EXPECT_TRUE(VerifierMotDePasse("", vide));
  EXPECT_FALSE(VerifierMotDePasse(" ", vide));

  TypeMotDePasseCode nul{};  // an all-zero block matches no password
  EXPECT_FALSE(VerifierMotDePasse("", nul));
}

}  // namespace
