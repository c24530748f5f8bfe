// The services list print engine: for each teacher, class or group (or all services without a
// list) a table of its services in the services screen's order, one per page on request.
#pragma once

#include "DemandeImpression.h"
#include "Longset.h"

#include <QString>

#include <cstdint>
#include <vector>

// Runs the engine under the print wait window.
void ImprimerServices(const TDemandeImpression& Demande);
// The engine itself.
void MoteurServices(const TDemandeImpression& Demande);
// The documents of the request's scope: positions in index Index of its list's table; true
// when there is at least one.
bool ListerDocumentsServices(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble, uint8_t& Index);
// Makes the document of the list at that position current and gives its name (empty without a list).
void NomDocumentServices(uint8_t Liste, uint8_t Index, uint32_t Position, QString& Nom);
// The widths of the columns for a usable width and a standard height: five for the subjects
// and teachers variants, six for the groups and classes variants.
std::vector<int32_t> LargeursColonnesServices(uint8_t Variante, int32_t L, int32_t T);
