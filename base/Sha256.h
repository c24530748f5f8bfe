// SHA-256 (FIPS 180-4) for the password blocks. The compression function is public so that
// HMAC can start each message from its keyed state; the processor's SHA instructions are used
// when present, with the same results.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using EtatSha256 = std::array<uint32_t, 8>;
using EmpreinteSha256 = std::array<uint8_t, 32>;

constexpr std::size_t TailleBlocSha256 = 64;
constexpr EtatSha256 EtatInitialSha256 = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// One 64-byte block into the state, with the best engine of this processor.
void CompresserSha256(EtatSha256& Etat, const uint8_t* Bloc);
// The same block given as its 16 big-endian words already read.
void CompresserSha256(EtatSha256& Etat, const uint32_t* Mots);

// The two engines, for the tests that compare them. The hardware one may only be called when
// Sha256MaterielDisponible() is true.
void CompresserSha256Logiciel(EtatSha256& Etat, const uint32_t* Mots);
void CompresserSha256Materiel(EtatSha256& Etat, const uint32_t* Mots);
bool Sha256MaterielDisponible();

// The state as the 32 bytes of a digest (big-endian words).
void EcrireEtatSha256(const EtatSha256& Etat, uint8_t* Sortie);

// A message hashed in pieces. The start may be a state already past some whole blocks
// (HMAC's keyed states); DejaTraites counts their bytes for the final length.
class HachageSha256 {
 public:
  HachageSha256() = default;
  HachageSha256(const EtatSha256& Depart, uint64_t DejaTraites) : Etat(Depart), Total(DejaTraites) {}
  void Ajouter(const uint8_t* Donnees, std::size_t Longueur);
  void Ajouter(std::string_view Texte) {
    Ajouter(reinterpret_cast<const uint8_t*>(Texte.data()), Texte.size());
  }
  EmpreinteSha256 Terminer();

 private:
  EtatSha256 Etat = EtatInitialSha256;
  uint64_t Total = 0;
  std::array<uint8_t, TailleBlocSha256> Tampon{};
  std::size_t Rempli = 0;
};

EmpreinteSha256 Sha256(std::string_view Message);
