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
