// The students of the selected classes or groups: a work table of one row per student, sorted
// by a chosen column (name, first name, birth date, class or an option), for the class and
// group data views and their printing.
#pragma once

#include "ChaineCourte.h"
#include "Longset.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeLigneAffichageEleve {
  int32_t CleNumerique;
  ChaineCourte<25> CleTexte;
  int32_t Rang;  // the student's position in the student table's name index (3)
  ChaineCourte<20> Nom;
  uint8_t Remplissage[5];
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneAffichageEleve) == 60);

// Kind of the listed resources.
constexpr uint8_t AffichageClasses = 3;
constexpr uint8_t AffichageGroupes = 4;

struct TypeAffichageEleves {
  // Indexes: 1 the rank (unique); 2 numeric key, text key, rank (display order); 3 name, rank.
  TypeLigneAffichageEleve* Table = nullptr;
  uint8_t Genre = 0;
  ChaineCourte<30> ColonneTri{};
  int32_t NumeroTri = 0;
};

// The screen's instance, and the instance in use (the screen's while it is shown).
extern TypeAffichageEleves AffichageEleves;
extern TypeAffichageEleves* AffichageElevesCourant;

// Points AffichageElevesCourant at a display for its lifetime and puts the previous one back.
class GardeAffichageEleves {
 public:
  explicit GardeAffichageEleves(TypeAffichageEleves* Contexte);
  ~GardeAffichageEleves();
  GardeAffichageEleves(const GardeAffichageEleves&) = delete;
  GardeAffichageEleves& operator=(const GardeAffichageEleves&) = delete;

 private:
  TypeAffichageEleves* Precedent;
};

// Rebuilds the work table: the students in the classes today (kind 3) or in the groups (4) of
// the set of record numbers, each once; then sorts.
void CalculerAffichageEleves(uint8_t Genre, const TypeTableauIndices& Ensemble);
// The keys of every row from the sort column.
void TrierAffichageEleves();
void ViderAffichageEleves();
// The record numbers of the students in display order.
std::vector<uint32_t> ElevesAffiches();
// The student of a rank made current in the student table.
bool AllerEleveDuRang(int32_t Rang);
