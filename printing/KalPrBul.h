// The report-card print engine: page metrics and the subject table's arithmetic (the pages,
// blocks and drawing are still to come).
#pragma once

#include <array>
#include <cstdint>

// The widths of the teacher rubric columns 1 to 3 sharing the rest R of the width, for
// the rubrics shown (bits 0 to 2: rubric 1 to 3); a hidden rubric gets 0.
std::array<int32_t, 3> LargeursRubriques(int32_t Reste, uint8_t Rubriques);
// The height of a row of L lines for the unit u; two lines are as high as three.
int32_t HauteurLigneTableau(int32_t u, int32_t Lignes);
