#include "Memoire.h"

#include <algorithm>

BlocMemoire AllouerMemoire(std::size_t Taille) { return BlocMemoire(Taille, 0); }

void ReallouerMemoire(BlocMemoire& Bloc, std::size_t AncienneTaille, std::size_t NouvelleTaille) {
  if (AncienneTaille == NouvelleTaille) return;
  BlocMemoire nouveau(NouvelleTaille, 0);
  std::size_t n = std::min({AncienneTaille, NouvelleTaille, Bloc.size()});
  std::copy_n(Bloc.begin(), n, nouveau.begin());
  Bloc.swap(nouveau);
}

void LibererMemoire(BlocMemoire& Bloc, std::size_t) {
  Bloc.clear();
  Bloc.shrink_to_fit();
}

bool BitPositionne(uint32_t n, const uint32_t* Mots, std::size_t NombreMots) {
  uint16_t bit = static_cast<uint16_t>(n);
  std::size_t mot = bit / 32;
  if (Mots == nullptr || mot >= NombreMots) return false;
  return (Mots[mot] >> (bit % 32)) & 1u;
}
