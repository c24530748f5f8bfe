// TypeTableauIndices: a set of 32-bit integers kept in unsigned order (or, through the
// unsorted operations, a plain list), grown and shrunk by 5 slots.
#pragma once

#include <cstdint>
#include <vector>

struct TypeTableauIndices {
  uint32_t Capacite = 0;           // slots in the block, a multiple of 5; 0 = no block
  uint32_t Nombre = 0;             // items held
  std::vector<uint32_t> Elements;  // the block: Capacite slots, items 1..Nombre meaningful

  // Item at a 1-based position (1..Nombre).
  uint32_t operator[](uint32_t Position) const { return Elements[Position - 1]; }
  uint32_t& operator[](uint32_t Position) { return Elements[Position - 1]; }
};

void InitialiserEnsemble(TypeTableauIndices& Ensemble);
void LibererEnsemble(TypeTableauIndices& Ensemble);
void ViderEnsemble(TypeTableauIndices& Ensemble);
uint32_t PositionDansEnsemble(uint32_t Valeur, const TypeTableauIndices& Ensemble);
bool ContientElement(uint32_t Valeur, const TypeTableauIndices& Ensemble, uint32_t& Position);
bool ContientElement(uint32_t Valeur, const TypeTableauIndices& Ensemble);
bool AjouterElement(uint32_t Valeur, TypeTableauIndices& Ensemble);
bool RetirerElement(uint32_t Valeur, TypeTableauIndices& Ensemble);
void SupprimerPosition(uint32_t Position, TypeTableauIndices& Ensemble);
bool AjouterElementEnFin(uint32_t Valeur, TypeTableauIndices& Ensemble);
bool ChercherElement(uint32_t Valeur, const TypeTableauIndices& Ensemble, uint32_t& Position);
bool RetirerElementNonTrie(uint32_t Valeur, TypeTableauIndices& Ensemble);
void CopierEnsemble(const TypeTableauIndices& Source, TypeTableauIndices& Destination);
void FusionnerEnsembles(const TypeTableauIndices& Source, TypeTableauIndices& Destination);
