#include "KalPrBul.h"

std::array<int32_t, 3> LargeursRubriques(int32_t Reste, uint8_t Rubriques) {
  std::array<int32_t, 3> l{0, 0, 0};
  int n = 0;
  for (int k = 0; k < 3; ++k) n += (Rubriques >> k) & 1;
  // A page too narrow for the fixed columns leaves the rubrics no width, never a negative one.
  if (n == 0 || Reste <= 0) return l;
  // The later columns get the even share, the first shown one the remainder.
  const int32_t part = Reste / n;
  bool premiere = true;
  for (int k = 0; k < 3; ++k) {
    if (((Rubriques >> k) & 1) == 0) continue;
    l[k] = premiere ? Reste - (n - 1) * part : part;
    premiere = false;
  }
  return l;
}

int32_t HauteurLigneTableau(int32_t u, int32_t Lignes) { return (u + 2 * u * Lignes) / 2 + (Lignes == 2 ? u : 0); }
