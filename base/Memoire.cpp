#include "Memoire.h"

#include <algorithm>

#include <sys/mman.h>
#include <unistd.h>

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

void GrandesPages(void* Debut, std::size_t Octets) {
#ifdef MADV_HUGEPAGE
  static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  if (page == 0 || (page & (page - 1)) != 0) return;
  const uintptr_t debut = (reinterpret_cast<uintptr_t>(Debut) + page - 1) & ~(page - 1);
  const uintptr_t fin = (reinterpret_cast<uintptr_t>(Debut) + Octets) & ~(page - 1);
  if (fin > debut) madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_HUGEPAGE);
#else
  (void)Debut;
  (void)Octets;
#endif
}

bool BitPositionne(uint32_t n, const uint32_t* Mots, std::size_t NombreMots) {
  uint16_t bit = static_cast<uint16_t>(n);
  std::size_t mot = bit / 32;
  if (Mots == nullptr || mot >= NombreMots) return false;
  return (Mots[mot] >> (bit % 32)) & 1u;
}
