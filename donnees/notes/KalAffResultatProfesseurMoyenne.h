// The teacher averages table: with one teacher, one row per class he teaches and one column per
// subject equivalence of his services; with several, one row per teacher and one column per
// (equivalence, level). The column averages are written on the service rows.
#pragma once

#include "KalAffResultat.h"

#include "ChaineCourte.h"
#include "KalCalcul.h"
#include "Longset.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct TypeLigneResultatProfesseur {
  NomLigneResultat Nom;  // class name, or teacher label
  uint32_t Enregistrement;  // class (one teacher) or teacher (several)
  uint32_t CleTri;
  ValeurNote Moyenne;
  // The row's values: a slot of the context's vectors (records are copied as bytes).
  uint32_t Valeurs;
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneResultatProfesseur) == 79);

struct TypeResultatsProfesseur {
  ValeurNote MoyenneGenerale = 0;
  LignesServicesResultats Services;
  TypeLigneResultatProfesseur* Lignes = nullptr;
  int32_t ColonneTri = 0;  // 0 list order, 1 average, n >= 2 column n - 2
  uint32_t Professeur = 0;
  uint8_t UnProfesseur = 1;
  std::vector<std::vector<ValeurNote>> Valeurs;
};

// The context in use, or nil; the screen's own is zeroed at program start.
extern TypeResultatsProfesseur* ResultatsProfesseurCourant;
extern TypeResultatsProfesseur ResultatsProfesseurEcran;

class GardeResultatsProfesseur {
 public:
  explicit GardeResultatsProfesseur(TypeResultatsProfesseur* Contexte);
  ~GardeResultatsProfesseur();
  GardeResultatsProfesseur(const GardeResultatsProfesseur&) = delete;
  GardeResultatsProfesseur& operator=(const GardeResultatsProfesseur&) = delete;

 private:
  TypeResultatsProfesseur* Precedent;
};

// Identifiants: the selected teachers, in selection order.
void CalculerResultatsProfesseur(const TypeTableauIndices& Identifiants);
void TrierResultatsProfesseur();
void ViderResultatsProfesseur();

uint32_t NombreLignesResultatsProfesseur();
// The row at a position of the display order (index 2) made current.
bool AllerLigneResultatsProfesseur(uint32_t Position);
// Of the current row; column i is 1-based, in the service rows' order.
ValeurNote ValeurResultatProfesseur(uint32_t Colonne);
uint32_t NombreColonnesResultatsProfesseur();
// The service row of column i made current.
bool AllerColonneResultatsProfesseur(uint32_t Colonne);
