/*
 * Orders two fields given as raw bytes. Runs of fixed-size numbers go through ComparerSuite, which
 * reads each value with Lire and ranks the pair with Signe; short strings, zero-terminated texts,
 * booleans and 80-bit reals have loops of their own. The reversed orders negate the plain result,
 * so both directions agree on what is equal. No state is kept between calls.
 */
#include "Comparai.h"

#include "ChaineCourte.h"

#include <cmath>
#include <cstring>

namespace {

template <class T>
T Lire(const void* p, uint32_t i) {
  T v;
  // Fields may sit at any offset in a packed record, so the value is copied out rather than read
  // through a cast pointer that might be misaligned.
  std::memcpy(&v, static_cast<const uint8_t*>(p) + i * sizeof(T), sizeof(T));
  return v;
}

template <class T>
int Signe(T a, T b) {
  // Two tests instead of a subtraction, which could overflow or wrap for unsigned types. A NaN is
  // neither below nor above anything, so it ranks as equal.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares runs of values of type T; the first difference decides.
template <class T>
int ComparerSuite(const void* a, const void* b, uint32_t Longueur) {
  // Longueur is in bytes; a remainder smaller than one T is ignored, and a field shorter than T
  // compares equal.
  uint32_t n = Longueur / sizeof(T);
  for (uint32_t i = 0; i < n; ++i) {
    int c = Signe(Lire<T>(a, i), Lire<T>(b, i));
    if (c != 0) return c;
  }
  return 0;
}

uint8_t MinusculeAZ(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + 32) : c; }

// Two short strings, A to Z lower-cased, at most Limite characters.
int ComparerShortStrings(const void* a, const void* b, uint32_t Limite) {
  auto pa = static_cast<const uint8_t*>(a);
  auto pb = static_cast<const uint8_t*>(b);
  uint32_t la = pa[0] < Limite ? pa[0] : Limite;
  uint32_t lb = pb[0] < Limite ? pb[0] : Limite;
  uint32_t n = la < lb ? la : lb;
  // Index 0 is the length byte, so the characters run from 1 to n.
  for (uint32_t i = 1; i <= n; ++i) {
    int c = Signe(MinusculeAZ(pa[i]), MinusculeAZ(pb[i]));
    if (c != 0) return c;
  }
  // The common part is equal, so the shorter string comes first: "AB" against "abc" gives -1. With
  // Limite 3, "abcd" and "ABCe" are equal, since both lengths are cut to 3.
  return Signe(la, lb);
}

// Decodes an 80-bit extended real (sign, 15-bit exponent, 64-bit mantissa).
long double LireReel10(const uint8_t* p) {
  uint64_t mantisse;
  uint16_t se;
  std::memcpy(&mantisse, p, 8);
  std::memcpy(&se, p + 8, 2);
  // The mantissa carries its integer bit explicitly, hence the extra 63 in the scaling: 1.0 is
  // stored as exponent 16383 and mantissa 2^63, giving 2^63 * 2^-63. Exponent 0 scales as exponent
  // 1, and the shift in the infinity test drops the integer bit.
  int exposant = se & 0x7FFF;
  long double v;
  if (exposant == 0 && mantisse == 0)
    v = 0.0L;
  else if (exposant == 0x7FFF)
    v = (mantisse << 1) == 0 ? HUGE_VALL : NAN;
  else
    v = std::ldexp(static_cast<long double>(mantisse), (exposant == 0 ? 1 : exposant) - 16383 - 63);
  return (se & 0x8000) ? -v : v;
}

}  // namespace

int ComparaisonCaracteres(const void* a, const void* b, uint32_t Longueur) {
  return ComparerSuite<uint8_t>(a, b, Longueur);
}

int ComparaisonCaracteresInverses(const void* a, const void* b, uint32_t Longueur) {
  return -ComparerSuite<uint8_t>(a, b, Longueur);
}

// The declared length is ignored: the string's own length byte sets the bounds.
int ComparaisonString(const void* a, const void* b, uint32_t) { return ComparerShortStrings(a, b, 255); }

int ComparaisonNString(const void* a, const void* b, uint32_t Longueur) { return ComparerShortStrings(a, b, Longueur); }

int ComparaisonBooleens(const void* a, const void* b, uint32_t Longueur) {
  auto pa = static_cast<const uint8_t*>(a);
  auto pb = static_cast<const uint8_t*>(b);
  for (uint32_t i = 0; i < Longueur; ++i) {
    // Any nonzero byte is true, so 1 and 255 compare equal.
    bool va = pa[i] != 0, vb = pb[i] != 0;
    if (va != vb) return va ? 1 : -1;
  }
  return 0;
}

int ComparaisonBooleensInverses(const void* a, const void* b, uint32_t Longueur) {
  return -ComparaisonBooleens(a, b, Longueur);
}

int ComparaisonCardinaux(const void* a, const void* b, uint32_t Longueur) { return ComparerSuite<uint32_t>(a, b, Longueur); }

int ComparaisonCardinauxInverses(const void* a, const void* b, uint32_t Longueur) {
  return -ComparerSuite<uint32_t>(a, b, Longueur);
}

// Signed, unlike ComparaisonCardinaux: four FF bytes are -1 here and sort before 0, but are the
// largest value there.
int ComparaisonEntiers(const void* a, const void* b, uint32_t Longueur) { return ComparerSuite<int32_t>(a, b, Longueur); }

int ComparaisonEntiersLongs(const void* a, const void* b, uint32_t Longueur) { return ComparerSuite<int32_t>(a, b, Longueur); }

int ComparaisonEntiersLongsInverses(const void* a, const void* b, uint32_t Longueur) {
  return -ComparerSuite<int32_t>(a, b, Longueur);
}

int ComparaisonDates(const void* a, const void* b, uint32_t Longueur) { return ComparerSuite<double>(a, b, Longueur); }

int ComparaisonDatesInverses(const void* a, const void* b, uint32_t Longueur) { return -ComparerSuite<double>(a, b, Longueur); }

int ComparaisonMots(const void* a, const void* b, uint32_t Longueur) { return ComparerSuite<uint16_t>(a, b, Longueur); }

int ComparaisonReels(const void* a, const void* b, uint32_t Longueur) {
  auto pa = static_cast<const uint8_t*>(a);
  auto pb = static_cast<const uint8_t*>(b);
  // Steps by the 10 stored bytes of a real, whatever the size of long double; an incomplete last
  // value is not read.
  for (uint32_t i = 0; i + 10 <= Longueur; i += 10) {
    int c = Signe(LireReel10(pa + i), LireReel10(pb + i));
    if (c != 0) return c;
  }
  return 0;
}

int ComparaisonChaines(const void* a, const void* b, uint32_t Longueur) {
  auto pa = static_cast<const uint8_t*>(a);
  auto pb = static_cast<const uint8_t*>(b);
  for (uint32_t i = 0; i < Longueur; ++i) {
    int c = Signe(pa[i], pb[i]);
    if (c != 0) return c;
    // The bytes are equal at this point, so both texts end here; whatever follows the terminator
    // must not affect the order.
    if (pa[i] == 0) return 0;
  }
  return 0;
}

int ComparaisonAlphabetique(const void* a, const void* b, uint32_t Longueur) {
  auto pa = static_cast<const uint8_t*>(a);
  auto pb = static_cast<const uint8_t*>(b);
  for (uint32_t i = 0; i < Longueur; ++i) {
    // Only the comparison is upper-cased, through the Windows-1252 mapping, so accented letters
    // also match across case; the short string functions fold A to Z only.
    int c = Signe(MajusculeAnsi(pa[i]), MajusculeAnsi(pb[i]));
    if (c != 0) return c;
    if (pa[i] == 0) return 0;
  }
  return 0;
}

uint32_t MinCardinal(uint32_t a, uint32_t b) { return a < b ? a : b; }
uint32_t MaxCardinal(uint32_t a, uint32_t b) { return a > b ? a : b; }
int32_t MinEntier(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t MaxEntier(int32_t a, int32_t b) { return a > b ? a : b; }
