// The grade statements' print engine: for each student of the scope, one statement per
// guardian receiving the documents, the grades of the period service by service under the
// page header, the comment block and the footer.
#pragma once

#include <cstdint>
#include <vector>

struct TDemandeImpression;

// The next copy of a statement: 1 guardian 1's, 2 guardian 2's, 3 one copy without address,
// 4 done.
uint8_t ExemplaireReleveSuivant(uint8_t Exemplaire, bool Premier, bool Second);
// The same from the current student's guardians.
void DeterminerExemplaireReleve(uint8_t& Exemplaire);

// The pitch of each column of a statement row, from the measured widths (2u added to the
// non-zero ones; column 1 the subject, column 2 the sub-subject with S, then the grades),
// the useful width W, the unit u and the width of "020,000". F: the measured widths fit W.
// When they do not, the grade columns share what the first columns leave, none when no
// column is left to share it.
std::vector<int32_t> PasColonnesReleve(const std::vector<int32_t>& Largeurs, int32_t W, int32_t u,
                                       int32_t LargeurNote, bool S, int32_t G, bool F);

// The engine body: every statement of the request's scope to the current destination; with
// the selection, the students picked in the pick list, in its rows' order.
void MoteurRelevesNotes(const TDemandeImpression& Demande);
// The engine under the print wait window.
void ImprimerRelevesNotes(const TDemandeImpression& Demande);
