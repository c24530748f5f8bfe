// The simulated averages of one class: every student's general average under each coefficient
// simulation linked to the class, then under the class's own coefficients ("Bulletin"), beside
// his average in every service; the class averages under them.
#pragma once

#include "KalAffResultat.h"

#include "ChaineCourte.h"
#include "KalCalcul.h"
#include "Longset.h"

#include <QString>

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct TypeLigneEleveSimulation {
  NomLigneResultat Nom;
  uint16_t Meilleure;  // best simulated average as an unsigned word, report card aside
  uint32_t Eleve;
  int32_t CleTri;
  // The row's accumulators: a slot of the context's vectors (records are copied as bytes).
  uint32_t Emplacement;
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneEleveSimulation) == 79);

struct TypeColonneSimulation {
  uint32_t Cle = 0;  // position of the simulation in name order; all bits set for the report card
  uint32_t Simulation = 0;  // 0 for the report card
  ValeurNote MoyenneClasse = NoteSansResultat;
  std::vector<int16_t> Coefficients;  // one per service row, in service-row order
};

struct ContexteVisualisationSimulation {
  LignesServicesResultats Services;
  TypeLigneEleveSimulation* Lignes = nullptr;
  std::vector<TypeColonneSimulation> Colonnes;  // in key order
  std::vector<uint32_t> LignesServices;  // service-row records in their order
  int32_t ColonneTri = 0;  // 0 list order, 1..C average columns, above C service column
  uint32_t Classe = 0;
  std::vector<AccumulateurNotes> MoyennesSimulees;
  std::vector<AccumulateurNotes> MoyennesServices;
};

// The view's own context, and the one the operations work on (nil while none is designated).
extern ContexteVisualisationSimulation ContexteSimulation;
extern ContexteVisualisationSimulation* ContexteVisualisationSimulationCourant;
// Name of the grid column the rows are sorted by.
extern QString ColonneTriSimulation;

class GardeContexteSimulation {
 public:
  explicit GardeContexteSimulation(ContexteVisualisationSimulation* Contexte);
  ~GardeContexteSimulation();
  GardeContexteSimulation(const GardeContexteSimulation&) = delete;
  GardeContexteSimulation& operator=(const GardeContexteSimulation&) = delete;

 private:
  ContexteVisualisationSimulation* Precedent;
};

// Builds everything for the first class of the set; an empty set only empties the view.
void CalculerVisualisationSimulation(const TypeTableauIndices& Classes);
void ViderVisualisationSimulation();
// The sort keys for the context's sort column.
void TrierVisualisationSimulation();

// Rows in display order (sort key, then name); the row at Position made current.
uint32_t NombreLignesSimulation();
bool AllerLigneSimulation(uint32_t Position);
// C: the linked simulations plus the report card.
uint32_t NombreColonnesSimulation();
uint32_t NombreServicesSimulation();
// Column n (1-based): the simulation's name or "Bulletin"; coefficient of service row i.
QString NomColonneSimulation(uint32_t n);
int16_t CoefficientColonneSimulation(uint32_t n, uint32_t Service);
// A coefficient in its shortest form with the system decimal separator (1.50 gives "1,5").
QString TexteCoefficientSimulation(int16_t Coefficient);
// Service row i (1-based): its record in the service-row table made current.
bool AllerServiceSimulation(uint32_t i);

// Of the current row.
ValeurNote MoyenneSimuleeEleve(uint32_t n);
ValeurNote MoyenneServiceEleve(uint32_t i);
// Whether cell n of the current row is its best simulated average (ties all marked, never the report card).
bool MeilleureMoyenneSimulee(uint32_t n);

QString TexteMoyenneClasseSimulation(uint32_t n);
QString TexteMoyenneClasseService(uint32_t i);
// In parentheses when the service is optional and the average is below 10.00.
QString TexteMoyenneServiceEleve(uint32_t i);
QString TexteMoyenneSimuleeEleve(uint32_t n);
