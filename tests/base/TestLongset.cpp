/*
 * Checks the sets of 32-bit values kept in a TypeTableauIndices, sorted as unsigned numbers
 * without duplicates, and the same structure used as an unsorted list. Positions count from 1.
 * Storage grows and shrinks in steps of five as values come and go.
 */
#include "Longset.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads only the first Nombre entries, since the capacity may be larger.
std::vector<uint32_t> Contenu(const TypeTableauIndices& e) {
  return std::vector<uint32_t>(e.Elements.begin(), e.Elements.begin() + e.Nombre);
}

TEST(Longset, EnsembleVide) {
  TypeTableauIndices e;
  InitialiserEnsemble(e);
  uint32_t p = 0;
  EXPECT_FALSE(ContientElement(7, e, p));
  // For a missing value, the position is where it would be inserted.
  EXPECT_EQ(p, 1u);
  EXPECT_TRUE(AjouterElement(7, e));
  EXPECT_EQ(Contenu(e), (std::vector<uint32_t>{7}));
}

TEST(Longset, OrdreNonSigneEtDoublons) {
  TypeTableauIndices e;
  InitialiserEnsemble(e);
  for (uint32_t v : {5u, 0xFFFFFFFFu, 1u, 3u}) EXPECT_TRUE(AjouterElement(v, e));
  EXPECT_FALSE(AjouterElement(3, e));
  EXPECT_FALSE(RetirerElement(4, e));
  EXPECT_EQ(Contenu(e), (std::vector<uint32_t>{1, 3, 5, 0xFFFFFFFF}));  // -1 sorts last
  // 4 would go between 3 and 5, hence position 3.
  EXPECT_EQ(PositionDansEnsemble(4, e), 3u);
  EXPECT_EQ(PositionDansEnsemble(0, e), 1u);
}

TEST(Longset, CapaciteParPasDeCinq) {
  TypeTableauIndices e;
  InitialiserEnsemble(e);
  AjouterElement(1, e);
  EXPECT_EQ(e.Capacite, 5u);
  EXPECT_TRUE(RetirerElement(1, e));
  EXPECT_EQ(e.Capacite, 0u);  // no block left
  EXPECT_TRUE(e.Elements.empty());
  AjouterElement(2, e);
  EXPECT_EQ(e.Capacite, 5u);
  // Five more values make six in all, which needs a second step of five; removing one brings it
  // back to five.
  for (uint32_t v = 10; v < 15; ++v) AjouterElement(v, e);
  EXPECT_EQ(e.Capacite, 10u);
  EXPECT_EQ(e.Nombre, 6u);
  SupprimerPosition(1, e);
  EXPECT_EQ(e.Capacite, 5u);
  EXPECT_EQ(Contenu(e), (std::vector<uint32_t>{10, 11, 12, 13, 14}));
}

TEST(Longset, ListesNonTriees) {
  TypeTableauIndices e;
  InitialiserEnsemble(e);
  for (uint32_t v : {9u, 2u, 9u, 4u}) AjouterElementEnFin(v, e);
  uint32_t p = 0;
  // With duplicates, the first one is found.
  EXPECT_TRUE(ChercherElement(9, e, p));
  EXPECT_EQ(p, 1u);
  p = 42;
  EXPECT_FALSE(ChercherElement(7, e, p));
  // A failed search leaves the position untouched, unlike ContientElement on a sorted set.
  EXPECT_EQ(p, 42u);
  // Removes just the first 9 and keeps the order of the rest.
  EXPECT_TRUE(RetirerElementNonTrie(9, e));
  EXPECT_EQ(Contenu(e), (std::vector<uint32_t>{2, 9, 4}));
}

TEST(Longset, Fusion) {
  struct Cas {
    std::vector<uint32_t> Source, Destination, Attendu;
  };
  const Cas cas[] = {
      {{2, 4}, {1, 3, 5}, {1, 2, 3, 4, 5}},
      {{1, 3}, {1, 3, 5}, {1, 3, 5}},
      {{7, 8, 9}, {1}, {1, 7, 8, 9}},
      {{}, {1, 2}, {1, 2}},
      {{0, 6}, {}, {0, 6}},
  };
  for (const Cas& c : cas) {
    TypeTableauIndices s, d;
    InitialiserEnsemble(s);
    InitialiserEnsemble(d);
    for (uint32_t v : c.Source) AjouterElement(v, s);
    for (uint32_t v : c.Destination) AjouterElement(v, d);
    // The source is merged into the destination; a value present in both appears once.
    FusionnerEnsembles(s, d);
    EXPECT_EQ(Contenu(d), c.Attendu);
    EXPECT_EQ(d.Capacite % 5, 0u);
    EXPECT_GE(d.Capacite, d.Nombre);
  }
  // A destination without a block becomes a copy.
  TypeTableauIndices s, d;
  InitialiserEnsemble(s);
  AjouterElement(3, s);
  // d has not been through InitialiserEnsemble here, and the merge must cope with that.
  FusionnerEnsembles(s, d);
  EXPECT_EQ(Contenu(d), (std::vector<uint32_t>{3}));
  CopierEnsemble(s, d);
  AjouterElement(4, d);
  EXPECT_EQ(Contenu(s), (std::vector<uint32_t>{3}));  // the copy has its own block
}

}  // namespace
