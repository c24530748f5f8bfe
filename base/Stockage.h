// TStockage: a growing store of integers in blocks of 10, used first in first out or,
// as TPile, last in first out; every table unit keeps its saved positions on a TPile.
#pragma once

#include <cstdint>
#include <vector>

class TStockage {
 public:
  explicit TStockage(bool ModePile);
  virtual ~TStockage() = default;

  void Empiler(int32_t Valeur);
  int32_t Depiler();  // 0 when empty
  bool PileNonVide() const { return Nombre != 0; }

  int32_t NombreElements() const { return Nombre; }
  int32_t NombreBlocs() const { return Blocs; }

 private:
  int32_t Nombre = 0;
  int32_t Blocs = 0;
  std::vector<int32_t> Elements;  // Blocs x 10 entries
  bool ModePile;
};

class TPile : public TStockage {
 public:
  TPile() : TStockage(true) {}
};

// Saves a table's current record for the scope: pushed on construction with the unit's
// EmpilerPosition..., popped by its DepilerPosition... on every exit, return or exception.
// Several guards in one scope pop in reverse order. The pop moves the table, so it sets
// the table status: read the status of a search before the guard's scope ends.
class GardePosition {
 public:
  GardePosition(void (*Empiler)(), void (*Depiler)()) : Depiler(Depiler) { Empiler(); }
  // The same for code that holds a table (its buffer) and its pile rather than its unit.
  GardePosition(void* Table, TPile& Pile);
  ~GardePosition();
  GardePosition(const GardePosition&) = delete;
  GardePosition& operator=(const GardePosition&) = delete;

 private:
  void (*Depiler)() = nullptr;
  void* Table = nullptr;
  TPile* Pile = nullptr;
};

// Standard callbacks of the model iterators (Parcourir...): the walk stops when a callback
// returns true, and the iterator returns the last callback result.
using FonctionRappel = bool (*)(void* Donnees);

// Data of RappelRelais: the procedure is called with the two arguments.
struct DonneesRelais {
  bool (*Procedure)(void* Argument1, void* Argument2);
  void* Argument1;
  void* Argument2;
};

bool RappelExistence(void* Donnees);
bool RappelCompteur(void* Donnees);  // Donnees: int32_t*
bool RappelRelais(void* Donnees);    // Donnees: DonneesRelais*
