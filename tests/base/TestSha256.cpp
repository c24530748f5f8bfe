/*
 * Checks the SHA-256 code in three ways: known digests, Qt's implementation on random messages,
 * and its block engines against each other. Messages are hashed in one call with Sha256 or in
 * pieces with Ajouter then Terminer, and both must give the same digest. The lower-level test
 * works on raw states and 16-word blocks, with no padding involved.
 */
#include "Sha256.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string Hex(const EmpreinteSha256& e) {
  static const char* chiffres = "0123456789abcdef";
  std::string r;
  // High half of each byte first, so 0xba gives "ba", as published digests are written.
  for (uint8_t c : e) {
    r.push_back(chiffres[c >> 4]);
    r.push_back(chiffres[c & 15]);
  }
  return r;
}

// The size is passed explicitly, so zero bytes inside a random message are hashed like the others.
std::string HexQt(const std::string& Message) {
  return QCryptographicHash::hash(QByteArrayView(Message.data(), static_cast<qsizetype>(Message.size())),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

TEST(Sha256, EmpreintesPubliees) {
  struct Cas {
    std::string Message;
    const char* Empreinte;
  };
  const Cas cas[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(Hex(Sha256(c.Message)), c.Empreinte) << c.Message.size() << " octets";
    // The same message in uneven pieces.
    HachageSha256 h;
    std::size_t debut = 0;
    // Pieces of 1, 4, 13, 40, 24, 73... bytes, never above 97, fall at changing places in the
    // 64-byte blocks. substr shortens the last piece, and the empty message goes straight to
    // Terminer.
    for (std::size_t morceau = 1; debut < c.Message.size(); morceau = morceau * 3 % 97 + 1) {
      h.Ajouter(std::string_view(c.Message).substr(debut, morceau));
      debut += morceau;
    }
    EXPECT_EQ(Hex(h.Terminer()), c.Empreinte) << c.Message.size() << " octets en morceaux";
  }
}

// Every length around the padding's edges (55, 56, 63, 64 and their multiples), against Qt.
TEST(Sha256, CommeQtSurDesMessagesAleatoires) {
  // The fixed seed gives the same messages at each run, so a failure can be repeated.
  std::mt19937 alea(20261214);
  for (std::size_t longueur = 0; longueur <= 200; ++longueur) {
    std::string message(longueur, '\0');
    for (char& c : message) c = static_cast<char>(alea());
    EXPECT_EQ(Hex(Sha256(message)), HexQt(message)) << longueur << " octets";
  }
}

// The processor's SHA instructions and the portable code give the same states.
TEST(Sha256, LesDeuxMoteursDonnentLeMemeEtat) {
  std::mt19937 alea(44);
  for (int essai = 0; essai < 2000; ++essai) {
    EtatSha256 depart;
    for (uint32_t& mot : depart) mot = static_cast<uint32_t>(alea());
    uint32_t bloc[16];
    for (uint32_t& mot : bloc) mot = static_cast<uint32_t>(alea());
    // Compression changes the state in place, so each engine works on its own copy of depart.
    EtatSha256 logiciel = depart, choisi = depart;
    CompresserSha256Logiciel(logiciel, bloc);
    CompresserSha256(choisi, bloc);
    ASSERT_EQ(choisi, logiciel) << "essai " << essai;
    // The hardware engine may run only where the processor has the instructions; elsewhere the
    // chosen engine is still compared with the portable one.
    if (Sha256MaterielDisponible()) {
      EtatSha256 materiel = depart;
      CompresserSha256Materiel(materiel, bloc);
      ASSERT_EQ(materiel, logiciel) << "essai " << essai;
    }
  }
}

}  // namespace
