// The columns of the results tables: the services (or subject equivalences) taught to the
// selected teachers, classes or groups, with the keys that order them and the coefficients that
// weight them. Each result screen owns a holder and makes it current before calling the unit.
#pragma once

#include "KalCalcul.h"

#include "ChaineCourte.h"
#include "Longset.h"

#include <cstdint>

// A row's name in the results tables, kept whole: a student's name and first name (20, a blank,
// 25) with the text that tells him from a homonym (a blank, up to 17), a teacher's label, a
// class's or group's name. These tables live in memory only.
using NomLigneResultat = ChaineCourte<64>;

#pragma pack(push, 1)
struct TypeLigneServiceResultat {
  uint8_t LignePrincipale;  // a main service with everything attached to it; else a child row
  uint8_t Facultatif;
  uint8_t Affichee;
  int32_t OrdreEquivalence;
  uint32_t Service;  // record number (by service)
  uint32_t Equivalence;  // record number (by equivalence)
  uint32_t PositionEquivalence;
  uint32_t PositionNiveau;
  // Positions in the name order of their tables.
  uint32_t Matiere;
  uint32_t Matiere2;
  uint32_t SousMatiere;
  uint32_t Classe;
  uint32_t Groupe;
  uint32_t Professeur;
  uint32_t ServiceRacine;  // record number of the service the row hangs from
  uint32_t MatiereRacine;
  uint32_t ClasseRacine;
  uint32_t GroupeRacine;
  uint32_t ProfesseurRacine;
  uint32_t NombreSousServices;
  uint32_t NombreServicesRattaches;
  uint32_t Rattachement;
  int16_t Coefficient;
  int16_t CoefficientGeneral;
  ValeurNote MoyenneColonne;
  ValeurNote MoyenneEcartisColonne;
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneServiceResultat) == 87);

struct LignesServicesResultats {
  TypeLigneServiceResultat* Lignes = nullptr;
  uint8_t GenreClasse = 0;
  uint8_t ParEquivalence = 0;
  uint8_t ParNiveau = 0;
  uint8_t AvecSousServices = 1;
  uint8_t Genre = 0;  // 2 teachers, 3 classes, 4 groups
};

// The holder the routines work on; nil when no screen uses one.
extern LignesServicesResultats* LignesServicesCourantes;
// Set while the Ecartis tab is open: every row is shown and only main rows are kept.
extern bool PanneauEcartisOuvert;

class GardeLignesServices {
 public:
  explicit GardeLignesServices(LignesServicesResultats* Lignes);
  ~GardeLignesServices();
  GardeLignesServices(const GardeLignesServices&) = delete;
  GardeLignesServices& operator=(const GardeLignesServices&) = delete;

 private:
  LignesServicesResultats* Precedentes;
};

void ViderLignesServices();
void CreerTableLignesServices();
// Genre: 2 teachers, 3 classes, 4 groups; Identifiants: record numbers of the selection.
void CalculerLignesServices(uint8_t Genre, const TypeTableauIndices& Identifiants);
void FiltrerLignesServices();
uint32_t NombreLignesServicesVisibles();

// The shown flag and the order of an equivalence for a level (its link); shown without a link.
bool EquivalenceVisibleNiveau(uint32_t Equivalence, uint32_t Niveau);
int32_t OrdreEquivalenceNiveau(uint32_t Equivalence, uint32_t Niveau);
// Writes the shown flag and the order into that very link, made when missing; the base is marked
// modified on a change. False without a table or an equivalence, or when the write is refused.
bool FixerEquivalenceNiveau(uint32_t Equivalence, uint32_t Niveau, bool Affichee, int32_t Ordre);
