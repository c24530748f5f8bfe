// The coefficient simulations of the results area on paper: per class, each student's general
// average under every simulation linked to the class and under the report card's coefficients,
// beside his service averages, under a staircase header of the simulations' coefficients.
#pragma once

#include "KalAffResultatSimulationVisualisation.h"

#include "DemandeImpression.h"
#include "Longset.h"

#include <cstdint>

// The engine's own simulated-averages context, so that printing leaves the screen's alone.
extern ContexteVisualisationSimulation ContexteImpressionSimulation;
extern bool ContexteImpressionSimulationActif;
// Points the simulation model at the engine's context (undoing an earlier switch first).
void UtiliserContexteImpressionSimulation();
// Empties the engine's context and gives the model back the context it had.
void RestaurerContexteVisualisationSimulation();

// Width of column i of n sharing Total: the first column one share (Total / n), four shares when
// n > 3 but at most half of Total; every other column an equal part of the rest.
uint32_t LargeurColonneSimulation(uint32_t i, uint32_t n, uint32_t Total);

// The classes to print in the results area, from the class list: the selected record numbers,
// or with "Tout" the index-2 positions of every class after the reserved first one; only the
// classes the request may print (ClasseImprimable). Index is 2.
bool CollecterClassesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble, uint8_t& Index);

void MoteurSimulations(const TDemandeImpression& Demande);
// Runs the engine under the print wait window.
void ImprimerSimulations(const TDemandeImpression& Demande);
