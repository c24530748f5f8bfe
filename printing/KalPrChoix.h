// The print scope shared by every settings dialog and engine: selection, extraction or
// everything, the number of copies, and the number of documents each scope would print.
#pragma once

#include "Longset.h"

#include <cstdint>

enum : uint8_t { ChoixSelection = 0, ChoixExtraction = 1, ChoixTout = 2 };

extern uint8_t ChoixDocuments;
extern int32_t NombreCopies;
extern uint8_t AvecServicesSansNote;

// What every run of the dialog loop starts from: the selection, one copy.
void ReinitialiserChoixDocuments();

// The views of other screens that the counts read (set by those screens).
extern uint32_t NombreElevesChoisis;  // students selected in the student pick list
extern uint8_t VueClasses;            // classes data tab: 1 list, 2 student sheets
extern uint8_t VueGroupes;            // groups data tab: 1 list, 2 student sheets
extern bool VueReleveNotes;           // the NOTES area shows the grade statement

uint32_t NombreDocumentsAImprimer(uint8_t Choix);
bool AucuneMatiere();

// Document sets of the list engine: the index-2 positions of the teachers, classes or groups
// that the current ChoixDocuments prints, in the order visited; true when the set is not empty.
bool EnsembleProfesseursAImprimer(TypeTableauIndices& Ensemble);
bool EnsembleClassesAImprimer(TypeTableauIndices& Ensemble);
bool EnsembleGroupesAImprimer(TypeTableauIndices& Ensemble);
