// The coefficient simulations' definition view without widgets: the names of new and
// duplicated simulations.
#pragma once

#include <QString>

#include <cstdint>

// "Simul" (translated), a blank and the first free number written with two digits at least,
// cut to 12 characters. The new simulation is current; its record number, 0 when none fits.
uint32_t CreerSimulationNumerotee();
// A copy of Source with its classes and coefficients, named after it (cut to 10 characters when
// needed), a blank and the first free letter; never locked. Its record number, 0 when none fits.
uint32_t DupliquerSimulationNommee(uint32_t Source);

// Whether the current user may tick the class: not a teacher, or its main teacher.
bool ClasseSimulationModifiable(uint32_t Classe);
// Links the class to the simulation or unlinks it (its coefficients stay). False, nothing
// changed, for a locked simulation or a class the user may not tick.
bool BasculerClasseSimulation(uint32_t Simulation, uint32_t Classe);
// The simulation's coefficient of the subject (256 = 1.00), 0 when it has none.
int16_t CoefficientSimulation(uint32_t Simulation, uint32_t Matiere);
// The coefficient becomes Valeur (0 to 99.00); 0 deletes it. False, nothing stored, for a locked
// simulation or a value out of range.
bool FixerCoefficientSimulation(uint32_t Simulation, uint32_t Matiere, int16_t Valeur);
// False when another simulation holds the name (case ignored); the name is kept then.
bool RenommerSimulation(uint32_t Simulation, const QString& Nom);

#include <vector>

// A class column of the definition grid.
struct TypeClasseSimulation {
  uint32_t Position;  // in the class name order
  uint32_t Classe;
  uint8_t Grisee;  // a teacher who is not its main teacher
};

// A row of the coefficient list: a subject taught in the simulation's classes.
struct TypeLigneCoefficientSimulation {
  uint32_t Position;  // in the subject label order
  uint32_t Matiere;
  uint32_t Coefficient;  // record of the (subject, simulation) coefficient, 0 when none
  std::vector<uint32_t> Classes;  // name positions, sorted
};

// The grid's classes (the reserved first record aside; only the extracted ones when asked):
// those the user may tick first, each group in name order.
std::vector<TypeClasseSimulation> CalculerClassesSimulation(bool UniquementExtraites);
// One row per subject of the services of the simulation's classes, in label order.
std::vector<TypeLigneCoefficientSimulation> CalculerCoefficientsSimulation(uint32_t Simulation);
