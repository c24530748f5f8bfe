// Moving to a record that may be missing: the lists and their texts follow references that can be 0.
#pragma once

#include "TableInd.h"

#include <cstdint>

// Record Numero made current; false for a missing table, record 0 or a record not found.
inline bool Aller(void* Tampon, uint32_t Numero) {
  if (Tampon == nullptr || Numero == 0) return false;
  AllerAEnregistrement(Tampon, Numero);
  return StatutTable == StatutTrouve;
}
