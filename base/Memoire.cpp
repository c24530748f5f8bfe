#include "Memoire.h"

#include <algorithm>
#include <utility>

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

namespace {

#ifdef MADV_HUGEPAGE
constexpr int ConseilGrandesPages = MADV_HUGEPAGE;
#else
constexpr int ConseilGrandesPages = -1;
#endif
#ifdef MADV_POPULATE_WRITE
constexpr int ConseilPagesPrises = MADV_POPULATE_WRITE;
#else
constexpr int ConseilPagesPrises = -1;
#endif

// The whole pages inside [Debut, Debut + Octets): empty where the page size is unknown.
std::pair<uintptr_t, uintptr_t> PagesEntieres(void* Debut, std::size_t Octets) {
  static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  if (page == 0 || (page & (page - 1)) != 0) return {0, 0};
  const uintptr_t debut = (reinterpret_cast<uintptr_t>(Debut) + page - 1) & ~(page - 1);
  const uintptr_t fin = (reinterpret_cast<uintptr_t>(Debut) + Octets) & ~(page - 1);
  return {debut, std::max(debut, fin)};
}

// The advice given for those pages; nothing where the system has no such advice (Conseil < 0).
void ConseillerPages(void* Debut, std::size_t Octets, int Conseil) {
  const auto [debut, fin] = PagesEntieres(Debut, Octets);
  if (Conseil >= 0 && fin > debut) madvise(reinterpret_cast<void*>(debut), fin - debut, Conseil);
}

}  // namespace

void GrandesPages(void* Debut, std::size_t Octets) { ConseillerPages(Debut, Octets, ConseilGrandesPages); }

void PrendrePages(void* Debut, std::size_t Octets) {
  // Memory the allocator hands out again has its pages already: walking them all would cost
  // more than it saves. Its first whole page tells.
  const auto [debut, fin] = PagesEntieres(Debut, Octets);
  unsigned char prise = 0;
  if (fin > debut && mincore(reinterpret_cast<void*>(debut), 1, &prise) == 0 && (prise & 1) != 0) return;
  ConseillerPages(Debut, Octets, ConseilPagesPrises);
}

bool BitPositionne(uint32_t n, const uint32_t* Mots, std::size_t NombreMots) {
  uint16_t bit = static_cast<uint16_t>(n);
  std::size_t mot = bit / 32;
  if (Mots == nullptr || mot >= NombreMots) return false;
  return (Mots[mot] >> (bit % 32)) & 1u;
}
