/*
 * Computes SHA-256 digests, piece by piece or in one call. Bytes are gathered into 64-byte blocks,
 * read as big-endian words and passed to a compression engine chosen once per process: the
 * processor's SHA instructions when present, portable C++ otherwise. Both engines update the same
 * eight-word state in place. A hasher carries the state, the byte total and the unfinished block
 * from one Ajouter to the next; Terminer pads that block, so it comes last and once per message.
 */
#include "Sha256.h"

#include <algorithm>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define SHA256_X86 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

// First 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr uint32_t Rotr(uint32_t x, unsigned n) { return (x >> n) | (x << (32 - n)); }
constexpr uint32_t Ch(uint32_t x, uint32_t y, uint32_t z) { return (x & y) ^ (~x & z); }
constexpr uint32_t Maj(uint32_t x, uint32_t y, uint32_t z) { return (x & y) ^ (x & z) ^ (y & z); }
constexpr uint32_t GrandSigma0(uint32_t x) { return Rotr(x, 2) ^ Rotr(x, 13) ^ Rotr(x, 22); }
constexpr uint32_t GrandSigma1(uint32_t x) { return Rotr(x, 6) ^ Rotr(x, 11) ^ Rotr(x, 25); }
constexpr uint32_t PetitSigma0(uint32_t x) { return Rotr(x, 7) ^ Rotr(x, 18) ^ (x >> 3); }
constexpr uint32_t PetitSigma1(uint32_t x) { return Rotr(x, 17) ^ Rotr(x, 19) ^ (x >> 10); }

// Built byte by byte, so neither the alignment of p nor the host's byte order matters: 61 62 63 80
// reads as 0x61626380.
uint32_t LireMot(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

#ifdef SHA256_X86
// The state is kept as the two registers the SHA instructions work on: {A,B,E,F} and {C,D,G,H}.
__attribute__((target("sha,sse4.1,ssse3"))) void CompresserSha256X86(EtatSha256& Etat, const uint32_t* Mots) {
  __m128i abcd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Etat.data()));
  __m128i efgh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Etat.data() + 4));
  // Lanes are listed from the lowest up; the SHA instructions expect A and C in the highest lane.
  abcd = _mm_shuffle_epi32(abcd, 0xB1);                 // B A D C
  efgh = _mm_shuffle_epi32(efgh, 0x1B);                 // H G F E
  __m128i abef = _mm_alignr_epi8(abcd, efgh, 8);        // F E B A
  __m128i cdgh = _mm_blend_epi16(efgh, abcd, 0xF0);     // H G D C
  const __m128i abefDepart = abef, cdghDepart = cdgh;

  // Four message registers in turn: m[n % 4] holds words 4n to 4n+3.
  __m128i m[4];
  for (int i = 0; i < 4; ++i) m[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Mots + 4 * i));
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) {
    const __m128i wk = _mm_add_epi32(m[i & 3], _mm_loadu_si128(reinterpret_cast<const __m128i*>(K + 4 * i)));
    // Two rounds; the old {A,B,E,F} becomes the new {C,D,G,H}.
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);
    // The instruction uses only the two low words of wk, so the shuffle brings the high two down
    // for the second pair of rounds.
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(wk, 0x0E));
    // Passes 3 to 14 each make four words, 48 in all, over the oldest register, whose words the
    // rounds have already used.
    if (i >= 3 && i < 15) {
      // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16] for the next four words.
      const int n = i + 1;
      __m128i t = _mm_sha256msg1_epu32(m[n & 3], m[(n + 1) & 3]);
      // For n = 4 this picks words 9 to 12 out of registers 2 and 3, the W[t-7] of words 16 to 19.
      t = _mm_add_epi32(t, _mm_alignr_epi8(m[(n - 1) & 3], m[(n - 2) & 3], 4));
      // Comes last, because the upper two words need s1 of the lower two, which this same
      // instruction makes.
      m[n & 3] = _mm_sha256msg2_epu32(t, m[(n - 1) & 3]);
    }
  }
  abef = _mm_add_epi32(abef, abefDepart);
  cdgh = _mm_add_epi32(cdgh, cdghDepart);

  __m128i abef2 = _mm_shuffle_epi32(abef, 0x1B);        // A B E F
  __m128i cdgh2 = _mm_shuffle_epi32(cdgh, 0xB1);        // G H C D
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Etat.data()), _mm_blend_epi16(abef2, cdgh2, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Etat.data() + 4), _mm_alignr_epi8(cdgh2, abef2, 8));
}

// SSSE3 and SSE4.1 are tested along with SHA because the engine also uses their align and blend
// instructions; a processor without leaf 7 gives false.
bool ProcesseurAvecSha() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  const bool ssse3 = (c & (1u << 9)) != 0, sse41 = (c & (1u << 19)) != 0;
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
  return ssse3 && sse41 && (b & (1u << 29)) != 0;
}
#endif

using FonctionCompression = void (*)(EtatSha256&, const uint32_t*);

FonctionCompression Meilleure() {
  return Sha256MaterielDisponible() ? CompresserSha256Materiel : CompresserSha256Logiciel;
}

}  // namespace

// Words 16 to 63 are derived from the first 16, then 64 rounds shift the eight variables along by
// one, only a and e taking newly computed values. Sums wrap modulo 2^32, as the algorithm
// requires.
void CompresserSha256Logiciel(EtatSha256& Etat, const uint32_t* Mots) {
  uint32_t w[64];
  for (int t = 0; t < 16; ++t) w[t] = Mots[t];
  for (int t = 16; t < 64; ++t) w[t] = PetitSigma1(w[t - 2]) + w[t - 7] + PetitSigma0(w[t - 15]) + w[t - 16];
  uint32_t a = Etat[0], b = Etat[1], c = Etat[2], d = Etat[3];
  uint32_t e = Etat[4], f = Etat[5], g = Etat[6], h = Etat[7];
  for (int t = 0; t < 64; ++t) {
    const uint32_t t1 = h + GrandSigma1(e) + Ch(e, f, g) + K[t] + w[t];
    const uint32_t t2 = GrandSigma0(a) + Maj(a, b, c);
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // The rounds' result is added to the state the block started from, so Etat must stay untouched
  // until here.
  Etat[0] += a;
  Etat[1] += b;
  Etat[2] += c;
  Etat[3] += d;
  Etat[4] += e;
  Etat[5] += f;
  Etat[6] += g;
  Etat[7] += h;
}

bool Sha256MaterielDisponible() {
#ifdef SHA256_X86
  static const bool disponible = ProcesseurAvecSha();
  return disponible;
#else
  return false;
#endif
}

void CompresserSha256Materiel(EtatSha256& Etat, const uint32_t* Mots) {
#ifdef SHA256_X86
  CompresserSha256X86(Etat, Mots);
#else
  CompresserSha256Logiciel(Etat, Mots);
#endif
}

void CompresserSha256(EtatSha256& Etat, const uint32_t* Mots) {
  static const FonctionCompression compresser = Meilleure();
  compresser(Etat, Mots);
}

void CompresserSha256(EtatSha256& Etat, const uint8_t* Bloc) {
  uint32_t mots[16];
  for (int t = 0; t < 16; ++t) mots[t] = LireMot(Bloc + 4 * t);
  CompresserSha256(Etat, mots);
}

void EcrireEtatSha256(const EtatSha256& Etat, uint8_t* Sortie) {
  for (std::size_t i = 0; i < Etat.size(); ++i) {
    Sortie[4 * i] = static_cast<uint8_t>(Etat[i] >> 24);
    Sortie[4 * i + 1] = static_cast<uint8_t>(Etat[i] >> 16);
    Sortie[4 * i + 2] = static_cast<uint8_t>(Etat[i] >> 8);
    Sortie[4 * i + 3] = static_cast<uint8_t>(Etat[i]);
  }
}

void HachageSha256::Ajouter(const uint8_t* Donnees, std::size_t Longueur) {
  if (Longueur == 0) return;
  Total += Longueur;
  if (Rempli > 0) {
    // With 10 bytes waiting, a piece of 100 gives 54 to fill the block and leaves 46 for the
    // buffer.
    const std::size_t n = std::min(Longueur, TailleBlocSha256 - Rempli);
    std::memcpy(Tampon.data() + Rempli, Donnees, n);
    Rempli += n;
    Donnees += n;
    Longueur -= n;
    // The block is still open: going on would set Rempli to 0 and lose the bytes waiting.
    if (Rempli < TailleBlocSha256) return;
    CompresserSha256(Etat, Tampon.data());
    Rempli = 0;
  }
  // The buffer is empty here, so whole blocks are compressed straight from the caller's memory
  // without a copy.
  for (; Longueur >= TailleBlocSha256; Donnees += TailleBlocSha256, Longueur -= TailleBlocSha256)
    CompresserSha256(Etat, Donnees);
  if (Longueur > 0) std::memcpy(Tampon.data(), Donnees, Longueur);
  Rempli = Longueur;
}

EmpreinteSha256 HachageSha256::Terminer() {
  // A 1 bit, zeros, then the length in bits on 64 bits, ending a block.
  const uint64_t bits = Total * 8;
  Tampon[Rempli++] = 0x80;
  // The length needs the last 8 bytes: a message of 55 bytes ends in one block, while 56 bytes
  // make Rempli 57 and push the length into a further block.
  if (Rempli > TailleBlocSha256 - 8) {
    std::memset(Tampon.data() + Rempli, 0, TailleBlocSha256 - Rempli);
    CompresserSha256(Etat, Tampon.data());
    Rempli = 0;
  }
  std::memset(Tampon.data() + Rempli, 0, TailleBlocSha256 - 8 - Rempli);
  // The lowest byte goes last: the three bytes of "abc" make 24 bits, so the block ends in 0x18.
  for (int i = 0; i < 8; ++i) Tampon[TailleBlocSha256 - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
  CompresserSha256(Etat, Tampon.data());
  Rempli = 0;
  EmpreinteSha256 resultat;
  EcrireEtatSha256(Etat, resultat.data());
  return resultat;
}

EmpreinteSha256 Sha256(std::string_view Message) {
  HachageSha256 h;
  h.Ajouter(Message);
  return h.Terminer();
}
