// The students' identity sheets print engine: one page per student with the identity and
// current-year blocks under the sheets' title and footer.
#pragma once

#include "Longset.h"

#include <cstdint>

// Runs the engine under the print wait window.
void ImprimerFichesEleves();
// The engine itself.
void MoteurFichesEleves();
// The students of the current scope as positions in index Index of the students table; true
// when there is at least one. The current class and group stay.
bool ListerDocumentsEleves(TypeTableauIndices& Ensemble, uint8_t& Index);
// Adds the positions in Index of the students whose current class is Classe.
void ElevesDeLaClasseDansEnsemble(uint32_t Classe, uint8_t Index, TypeTableauIndices& Ensemble);
// Adds the positions in Index of the students of every row of the student pick list.
void ElevesDeLaListeDansEnsemble(uint8_t Index, TypeTableauIndices& Ensemble);
