// The student lists of the pick list and of the print engines: one work row per student of a
// set of classes (over the selected period) or groups, and their sort records.
#pragma once

#include "ChaineCourte.h"
#include "KalColon.h"
#include "Longset.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeLigneEleveSelection {
  int32_t PositionEleve;  // position in the students' name index
  int32_t PositionRessource;  // position of the class or group in its name index
  uint32_t NumeroEleve;
  ChaineCourte<20> Nom;
  uint8_t Present;  // in the class now, or listed through a group
  uint8_t Remplissage[2];
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneEleveSelection) == 36);

// A student list: its work rows and their sort records. The pick list has one; a print engine
// may fill its own.
struct TypeListeEleves {
  TypeLigneEleveSelection* Lignes = nullptr;
  TypeLigneTri* Tri = nullptr;
};
extern TypeListeEleves ListeElevesEcran;
// The list RemplirListeElevesSelection fills; the pick list's unless an engine switched its own in.
extern TypeListeEleves* ListeElevesCourante;
// The pick list's tables.
extern TypeLigneEleveSelection*& TableLignesElevesSelection;
extern TypeLigneTri*& TableTriElevesSelection;

// Points ListeElevesCourante at a list for its lifetime and puts the previous one back.
class GardeListeEleves {
 public:
  explicit GardeListeEleves(TypeListeEleves* Liste);
  ~GardeListeEleves();
  GardeListeEleves(const GardeListeEleves&) = delete;
  GardeListeEleves& operator=(const GardeListeEleves&) = delete;

 private:
  TypeListeEleves* Precedente;
};
// Frees a list's tables.
void DetruireListeEleves(TypeListeEleves& Liste);

// Rebuilds the current list's work and sort tables from a set of classes (3, the students over
// the selected period) or groups (4); its work rows in index 1 follow the students' name order.
void RemplirListeElevesSelection(uint8_t Genre, const TypeTableauIndices& Ensemble);
