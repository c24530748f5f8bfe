/*
 * Keeps 32-bit values in a vector sized to the capacity, with its own count of the slots in use
 * and 1-based positions. The sorted operations go through ContientElement, whose binary search
 * gives the place of the value or the place where it would go. AjouterElementEnFin ignores order
 * and duplicates, so a list filled with it out of order must be searched with ChercherElement and
 * reduced with RetirerElementNonTrie.
 */
#include "Longset.h"

#include <algorithm>

namespace {

constexpr uint32_t Pas = 5;

void FixerCapacite(TypeTableauIndices& e, uint32_t Capacite) {
  e.Capacite = Capacite;
  e.Elements.resize(Capacite);
  // Resizing to 0 keeps the vector's memory; this asks for its release.
  if (Capacite == 0) e.Elements.shrink_to_fit();
}

void AgrandirSiPlein(TypeTableauIndices& e) {
  if (e.Nombre >= e.Capacite) FixerCapacite(e, e.Capacite + Pas);
}

void InsererA(TypeTableauIndices& e, uint32_t Position, uint32_t Valeur) {
  // Growing comes before the iterator is taken, since a resize may invalidate it.
  AgrandirSiPlein(e);
  auto debut = e.Elements.begin();
  // The ranges overlap, so the tail moves from its last item backwards: inserting 4 at position 2
  // of 3, 7, 9 gives 3, 4, 7, 9.
  std::move_backward(debut + (Position - 1), debut + e.Nombre, debut + e.Nombre + 1);
  e.Elements[Position - 1] = Valeur;
  ++e.Nombre;
}

}  // namespace

void InitialiserEnsemble(TypeTableauIndices& e) {
  e.Nombre = 0;
  e.Elements.assign(Pas, 0);
  e.Capacite = Pas;
}

void LibererEnsemble(TypeTableauIndices& e) {
  e.Nombre = 0;
  FixerCapacite(e, 0);
}

void ViderEnsemble(TypeTableauIndices& e) {
  LibererEnsemble(e);
  InitialiserEnsemble(e);
}

uint32_t PositionDansEnsemble(uint32_t Valeur, const TypeTableauIndices& e) {
  auto debut = e.Elements.begin();
  // The position of the first item not below Valeur: in 3, 7, 9, the value 7 gives 2, 8 gives 3
  // and 10 gives 4, one past the last item.
  return static_cast<uint32_t>(std::lower_bound(debut, debut + e.Nombre, Valeur) - debut) + 1;
}

bool ContientElement(uint32_t Valeur, const TypeTableauIndices& e, uint32_t& Position) {
  if (e.Nombre == 0) {
    Position = 1;
    return false;
  }
  Position = PositionDansEnsemble(Valeur, e);
  // Position can be Nombre + 1, so it is checked before the item is read.
  return Position <= e.Nombre && e[Position] == Valeur;
}

bool ContientElement(uint32_t Valeur, const TypeTableauIndices& e) {
  uint32_t p;
  return ContientElement(Valeur, e, p);
}

bool AjouterElement(uint32_t Valeur, TypeTableauIndices& e) {
  uint32_t p;
  if (ContientElement(Valeur, e, p)) return false;
  InsererA(e, p, Valeur);
  return true;
}

bool RetirerElement(uint32_t Valeur, TypeTableauIndices& e) {
  uint32_t p;
  if (!ContientElement(Valeur, e, p)) return false;
  SupprimerPosition(p, e);
  return true;
}

void SupprimerPosition(uint32_t Position, TypeTableauIndices& e) {
  if (Position < 1 || Position > e.Nombre) return;
  auto debut = e.Elements.begin();
  std::move(debut + Position, debut + e.Nombre, debut + (Position - 1));
  e.Elements[e.Nombre - 1] = 0;
  --e.Nombre;
  // With 10 slots, going from 6 items to 5 leaves 5 slots; with 5 slots, removing the only item
  // leaves no block, and the next insertion makes one again.
  if (e.Capacite - e.Nombre >= Pas) FixerCapacite(e, e.Capacite - Pas);
}

bool AjouterElementEnFin(uint32_t Valeur, TypeTableauIndices& e) {
  AgrandirSiPlein(e);
  e.Elements[e.Nombre++] = Valeur;
  return true;
}

bool ChercherElement(uint32_t Valeur, const TypeTableauIndices& e, uint32_t& Position) {
  for (uint32_t i = 1; i <= e.Nombre; ++i)
    if (e[i] == Valeur) {
      Position = i;
      return true;
    }
  return false;
}

bool RetirerElementNonTrie(uint32_t Valeur, TypeTableauIndices& e) {
  uint32_t p;
  if (!ChercherElement(Valeur, e, p)) return false;
  SupprimerPosition(p, e);
  return true;
}

void CopierEnsemble(const TypeTableauIndices& Source, TypeTableauIndices& Destination) {
  Destination.Capacite = Source.Capacite;
  Destination.Nombre = Source.Nombre;
  Destination.Elements = Source.Elements;
}

// Both sets must be in ascending order, as i and j only move forward. Merging 3, 5, 8 into 2, 5
// inserts 3 at position 2, skips the shared 5, then appends 8, giving 2, 3, 5, 8.
void FusionnerEnsembles(const TypeTableauIndices& s, TypeTableauIndices& d) {
  if (d.Capacite == 0) {
    CopierEnsemble(s, d);
    return;
  }
  // Room is made at once for the case where no value is shared; the direct writes of the tail
  // below do not check the capacity and rely on it.
  uint32_t capacite = d.Capacite;
  while (capacite < d.Nombre + s.Nombre) capacite += Pas;
  if (capacite != d.Capacite) FixerCapacite(d, capacite);

  uint32_t i = 1, j = 1;
  while (j <= s.Nombre) {
    while (i <= d.Nombre && s[j] > d[i]) ++i;
    if (i > d.Nombre) {
      for (; j <= s.Nombre; ++j) d.Elements[d.Nombre++] = s[j];
      return;
    }
    if (s[j] == d[i]) {
      ++j;
      continue;
    }
    InsererA(d, i, s[j]);
    ++i;
    ++j;
  }
}
