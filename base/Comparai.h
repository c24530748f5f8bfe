// Compare functions of the index key parts, and the minimum and maximum routines.
// Each compare function takes the field of a stored record, the same field of the key
// record and the length declared for the key part; it returns -1, 0 or 1.
#pragma once

#include <cstdint>

using FonctionComparaison = int (*)(const void* ChampStocke, const void* ChampCle, uint32_t Longueur);

int ComparaisonCaracteres(const void* a, const void* b, uint32_t Longueur);
int ComparaisonString(const void* a, const void* b, uint32_t Longueur);
int ComparaisonBooleens(const void* a, const void* b, uint32_t Longueur);
int ComparaisonBooleensInverses(const void* a, const void* b, uint32_t Longueur);
int ComparaisonCardinaux(const void* a, const void* b, uint32_t Longueur);
int ComparaisonCardinauxInverses(const void* a, const void* b, uint32_t Longueur);
int ComparaisonEntiers(const void* a, const void* b, uint32_t Longueur);
int ComparaisonEntiersLongs(const void* a, const void* b, uint32_t Longueur);
int ComparaisonEntiersLongsInverses(const void* a, const void* b, uint32_t Longueur);
int ComparaisonDates(const void* a, const void* b, uint32_t Longueur);
int ComparaisonCaracteresInverses(const void* a, const void* b, uint32_t Longueur);
int ComparaisonChaines(const void* a, const void* b, uint32_t Longueur);
int ComparaisonNString(const void* a, const void* b, uint32_t Longueur);
int ComparaisonAlphabetique(const void* a, const void* b, uint32_t Longueur);
int ComparaisonMots(const void* a, const void* b, uint32_t Longueur);
int ComparaisonReels(const void* a, const void* b, uint32_t Longueur);
int ComparaisonDatesInverses(const void* a, const void* b, uint32_t Longueur);

// Caracteres characters (at most 8) of a short string from the one after Saut on, as
// ComparaisonString (Limite 255) or ComparaisonNString (Limite its length) see them: A to Z
// lower-cased, the first in the highest byte, 0 past the string's length cut to Limite. For
// the same Saut, a smaller value means a smaller string; strings that compare equal give the
// same value; the values from 0, 8, 16... on, side by side, keep that order too. Reads no
// character past the string's own length.
inline uint64_t DebutShortString(const void* Champ, uint32_t Limite, uint32_t Caracteres, uint32_t Saut = 0) {
  const auto* p = static_cast<const uint8_t*>(Champ);
  const uint32_t longueur = p[0] < Limite ? p[0] : Limite;
  const uint32_t reste = longueur > Saut ? longueur - Saut : 0;
  const uint32_t lus = reste < Caracteres ? reste : Caracteres;
  if (lus == 0) return 0;
  uint64_t v = 0;
  for (uint32_t i = Saut + 1; i <= Saut + lus; ++i) {
    const uint8_t c = p[i];
    v = (v << 8) | static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return Caracteres > lus ? v << (8 * (Caracteres - lus)) : v;
}

uint32_t MinCardinal(uint32_t a, uint32_t b);
uint32_t MaxCardinal(uint32_t a, uint32_t b);
int32_t MinEntier(int32_t a, int32_t b);
int32_t MaxEntier(int32_t a, int32_t b);
