/*
 * Keeps integers in a vector sized in steps of ten, taken back from its end or its front, and
 * supplies ready-made callbacks for record walks and a guard that saves a table's current record
 * number and returns to it when destroyed.
 */
#include "Stockage.h"

#include "TableInd.h"

#include <algorithm>

namespace {
constexpr int32_t TailleBloc = 10;
}

TStockage::TStockage(bool ModePile) : ModePile(ModePile) {}

void TStockage::Empiler(int32_t Valeur) {
  ++Nombre;
  if (Blocs * TailleBloc < Nombre) {
    ++Blocs;
    Elements.resize(static_cast<std::size_t>(Blocs * TailleBloc), 0);
  }
  Elements[Nombre - 1] = Valeur;
}

int32_t TStockage::Depiler() {
  if (Nombre == 0) return 0;
  int32_t valeur;
  if (ModePile) {
    valeur = Elements[Nombre - 1];
  } else {
    // Without ModePile the oldest value leaves first, and the rest shift down one place, at a cost
    // that grows with their number.
    valeur = Elements[0];
    std::move(Elements.begin() + 1, Elements.begin() + Nombre, Elements.begin());
  }
  Elements[Nombre - 1] = 0;
  --Nombre;
  // Falling from 11 values to 10 gives 2 x 10 - 10 >= 10, so the second block goes.
  if (Blocs * TailleBloc - TailleBloc >= Nombre) {
    --Blocs;
    Elements.resize(static_cast<std::size_t>(Blocs * TailleBloc));
  }
  return valeur;
}

bool RappelExistence(void*) { return true; }

bool RappelCompteur(void* Donnees) {
  ++*static_cast<int32_t*>(Donnees);
  return false;
}

bool RappelRelais(void* Donnees) {
  auto* r = static_cast<DonneesRelais*>(Donnees);
  return r->Procedure(r->Argument1, r->Argument2);
}

GardePosition::GardePosition(void* Table, TPile& Pile) : Table(Table), Pile(&Pile) {
  if (Table != nullptr) Pile.Empiler(static_cast<int32_t>(NumeroEnregistrement(Table)));
}

GardePosition::~GardePosition() {
  if (Depiler != nullptr)
    Depiler();
  else if (Table != nullptr && Pile->PileNonVide())
    AllerAEnregistrement(Table, static_cast<uint32_t>(Pile->Depiler()));
}
