// The teachers' comment sheets ("APPRECIATIONS"): one sheet per service with a line per student
// (name, graded assignments, average and the comments of the template's teacher rubrics), built
// on a comment model and a service list of its own.
#pragma once

#include "Longset.h"

#include <array>
#include <cstdint>

struct TDemandeImpression;

// The six column widths "Nom", "Dev.", "Note", rubrics 1 to 3 for a width W, the width a of the
// two figure columns, the name column's width and the rubrics shown (bits 0 to 2).
std::array<int32_t, 6> LargeursAppreciations(int32_t W, int32_t a, int32_t Nom, uint8_t Rubriques);

// The resources whose services get sheets, as positions in the index of their table (index
// 1 for the selection, 2 for every one but the reserved first), ascending; Index says which.
void RessourcesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble, uint8_t& Index);

// Whether the selection has a sheet to print: a service chosen in the service pick list, found
// at its row LigneServiceChoisi of the screen's service list. Positions are kept.
bool ServiceChoisiAImprimer(const TDemandeImpression& Demande, uint32_t LigneServiceChoisi);

// The sheets of the request's scope; with the selection, the service chosen in the service pick
// list, at its row LigneServiceChoisi of the screen's service list.
void MoteurImpressionAppreciations(const TDemandeImpression& Demande, uint32_t LigneServiceChoisi);
// The entry of the print dispatch: the engine under the wait window.
void ImprimerAppreciations(const TDemandeImpression& Demande, uint32_t LigneServiceChoisi);
