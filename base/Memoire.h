// Zero-filled memory blocks, storage grown without being zeroed, and the bit test over an array
// of 32-bit words.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

using BlocMemoire = std::vector<uint8_t>;

BlocMemoire AllouerMemoire(std::size_t Taille);
void ReallouerMemoire(BlocMemoire& Bloc, std::size_t AncienneTaille, std::size_t NouvelleTaille);
void LibererMemoire(BlocMemoire& Bloc, std::size_t Taille);

// Storage whose resizing leaves the new elements unwritten: room about to be filled whole.
template <class T>
struct SansMiseAZero : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = SansMiseAZero<U>;
  };
  SansMiseAZero() = default;
  template <class U>
  SansMiseAZero(const SansMiseAZero<U>&) noexcept {}
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    if constexpr (sizeof...(A) == 0)
      ::new (static_cast<void*>(p)) U;
    else
      ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

// Memory about to be written whole, taken by the system in large pages where it can: a few
// faults rather than one per page.
void GrandesPages(void* Debut, std::size_t Octets);
// Memory about to be written whole: its pages taken in one call rather than one fault each;
// nothing done where the system cannot, or where the first page is taken already.
void PrendrePages(void* Debut, std::size_t Octets);

// Bit n mod 32 of word n div 32, n taken as an unsigned 16-bit number; false past the array.
bool BitPositionne(uint32_t n, const uint32_t* Mots, std::size_t NombreMots);
