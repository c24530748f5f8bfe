// The students' identity sheets print engine: one page per student with the identity and
// current-year blocks under the sheets' title and footer.
#pragma once

#include "DemandeImpression.h"
#include "Longset.h"

#include <cstdint>

// Runs the engine under the print wait window.
void ImprimerFichesEleves(const TDemandeImpression& Demande);
// The engine itself.
void MoteurFichesEleves(const TDemandeImpression& Demande);
// The students of the request's scope as positions in index Index of the students table; true
// when there is at least one. The current class and group stay.
bool ListerDocumentsEleves(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble, uint8_t& Index);
// Adds the positions in Index of the students whose current class is Classe.
void ElevesDeLaClasseDansEnsemble(uint32_t Classe, uint8_t Index, TypeTableauIndices& Ensemble);
// Adds the positions in Index of the students of every row of the student pick list.
void ElevesDeLaListeDansEnsemble(const TDemandeImpression& Demande, uint8_t Index, TypeTableauIndices& Ensemble);
