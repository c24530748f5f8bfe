/*
 * Turns a password into a salted block and checks a typed text against such a block. Both paths
 * cut the text with Couper and derive the key through DeriverClePbkdf2, which drives HmacSha256;
 * checking repeats the derivation with the salt read from the block. IterationsCourantes is shared
 * by both, and the block does not record it, so coding and checking must run under the same value.
 */
#include "Cryptage.h"

#include "Sha256.h"

#include <QRandomGenerator>

#include <algorithm>
#include <vector>

namespace {

uint32_t IterationsCourantes = IterationsMotDePasse;
// The salt occupies the start of the block and the derived key the rest, 16 - 4 = 12 bytes.
// CoderMotDePasse fills the salt from one 32-bit number, which covers exactly 4 bytes.
constexpr std::size_t TailleSel = 4;

// The key's inner and outer padded blocks are hashed once; each message then starts from
// those states.
class HmacSha256 {
 public:
  explicit HmacSha256(std::string_view Cle) {
    // Zero-filled because HMAC pads a short key with zeros to a full block; a key longer than the
    // block is replaced by its digest.
    std::array<uint8_t, TailleBlocSha256> k{};
    if (Cle.size() > TailleBlocSha256) {
      const EmpreinteSha256 e = Sha256(Cle);
      std::copy(e.begin(), e.end(), k.begin());
    } else {
      std::copy(Cle.begin(), Cle.end(), k.begin());
    }
    std::array<uint8_t, TailleBlocSha256> pad;
    for (std::size_t i = 0; i < k.size(); ++i) pad[i] = static_cast<uint8_t>(k[i] ^ 0x36);
    CompresserSha256(Interne, pad.data());
    for (std::size_t i = 0; i < k.size(); ++i) pad[i] = static_cast<uint8_t>(k[i] ^ 0x5c);
    CompresserSha256(Externe, pad.data());
  }

  EmpreinteSha256 Calculer(const uint8_t* Message, std::size_t Longueur) const {
    // The padded key block is already compressed into the state, yet must count in the message
    // length that SHA-256 appends, hence the starting size.
    HachageSha256 interieur(Interne, TailleBlocSha256);
    interieur.Ajouter(Message, Longueur);
    const EmpreinteSha256 i = interieur.Terminer();
    HachageSha256 exterieur(Externe, TailleBlocSha256);
    exterieur.Ajouter(i.data(), i.size());
    return exterieur.Terminer();
  }

  // HMAC of a 32-byte message in place, as words: Mots holds the message followed by the
  // padding of a 96-byte message (key block + 32 bytes), so each hash is one compression.
  void CalculerSur32Octets(uint32_t* Mots) const {
    // The inner digest replaces words 0 to 7 and becomes the outer message. Words 8 to 15 stay as
    // they are, since the inner and outer inputs have the same 96-byte length and so the same
    // padding.
    EtatSha256 e = Interne;
    CompresserSha256(e, Mots);
    std::copy(e.begin(), e.end(), Mots);
    e = Externe;
    CompresserSha256(e, Mots);
    std::copy(e.begin(), e.end(), Mots);
  }

 private:
  EtatSha256 Interne = EtatInitialSha256, Externe = EtatInitialSha256;
};

std::string_view Couper(std::string_view MotDePasse) { return MotDePasse.substr(0, LongueurMaxMotDePasse); }

}  // namespace

void FixerIterationsMotDePasse(uint32_t Nombre) {
  IterationsCourantes = Nombre == 0 ? IterationsMotDePasse : Nombre;
}

uint32_t IterationsMotDePasseUtilisees() { return IterationsCourantes; }

std::string DeriverClePbkdf2(std::string_view MotDePasse, std::string_view Sel, uint32_t Iterations,
                             std::size_t Longueur) {
  const HmacSha256 hmac(MotDePasse);
  std::vector<uint8_t> message(Sel.begin(), Sel.end());
  message.resize(Sel.size() + 4);
  // U(i) in the first 8 words, then the padding of a 96-byte message.
  uint32_t mots[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0x80000000, 0, 0, 0, 0, 0, 0, 96 * 8};
  std::string resultat;
  // Each pass yields 32 bytes, numbered from 1 as PBKDF2 requires; a 12-byte key takes one pass
  // and 40 bytes take two.
  for (uint32_t numero = 1; resultat.size() < Longueur; ++numero) {
    // The block number follows the salt, high byte first.
    for (int i = 0; i < 4; ++i) message[Sel.size() + i] = static_cast<uint8_t>(numero >> (24 - 8 * i));
    const EmpreinteSha256 u1 = hmac.Calculer(message.data(), message.size());
    EtatSha256 t;
    for (int i = 0; i < 8; ++i) {
      // SHA-256 words are big-endian, so the digest bytes are assembled by hand to match what the
      // compression expects on any processor.
      mots[i] = (uint32_t{u1[4 * i]} << 24) | (uint32_t{u1[4 * i + 1]} << 16) | (uint32_t{u1[4 * i + 2]} << 8) |
                uint32_t{u1[4 * i + 3]};
      t[i] = mots[i];
    }
    // Starts at 1 because u1 is the first iteration. Each round feeds on the previous one through
    // mots, while t gathers the XOR of them all. Iterations 0 therefore gives the same result as
    // 1.
    for (uint32_t i = 1; i < Iterations; ++i) {
      hmac.CalculerSur32Octets(mots);
      for (int j = 0; j < 8; ++j) t[j] ^= mots[j];
    }
    EmpreinteSha256 octets;
    EcrireEtatSha256(t, octets.data());
    resultat.append(reinterpret_cast<const char*>(octets.data()), octets.size());
  }
  resultat.resize(Longueur);
  return resultat;
}

void CoderMotDePasse(std::string_view MotDePasse, TypeMotDePasseCode& Bloc) {
  uint32_t sel = QRandomGenerator::system()->generate();
  // The salt must be in Bloc before the derivation, which reads it from there.
  for (std::size_t i = 0; i < TailleSel; ++i) Bloc[i] = static_cast<uint8_t>(sel >> (8 * i));
  std::string cle = DeriverClePbkdf2(Couper(MotDePasse),
                                     std::string_view(reinterpret_cast<const char*>(Bloc.data()), TailleSel),
                                     IterationsCourantes, Bloc.size() - TailleSel);
  std::copy(cle.begin(), cle.end(), Bloc.begin() + TailleSel);
}

bool VerifierMotDePasse(std::string_view MotDePasse, const TypeMotDePasseCode& Bloc) {
  std::string cle = DeriverClePbkdf2(Couper(MotDePasse),
                                     std::string_view(reinterpret_cast<const char*>(Bloc.data()), TailleSel),
                                     IterationsCourantes, Bloc.size() - TailleSel);
  // Constant-time comparison.
  uint8_t difference = 0;
  // Differences are accumulated without leaving the loop early, so the running time does not tell
  // how many leading bytes match.
  for (std::size_t i = 0; i < cle.size(); ++i)
    difference |= static_cast<uint8_t>(static_cast<uint8_t>(cle[i]) ^ Bloc[TailleSel + i]);
  return difference == 0;
}
