// Civilities and family situations of the student screens: their combo boxes and their
// select-or-edit dialogs.
#pragma once

#include <cstdint>

class QComboBox;

// Every civility in label order, the empty one first (record 1); item = position - 1.
void RemplirComboCivilites(QComboBox* Combo);
// Record 0 empties the text.
void AfficherCiviliteCombo(uint32_t Enregistrement, QComboBox* Combo);
// An empty item, then the situations in code-then-label order.
void RemplirComboSituations(QComboBox* Combo);
void AfficherSituationCombo(uint32_t Enregistrement, QComboBox* Combo);

// Each true when closed with a choice, the chosen record then current in its table.
bool EditerCivilites();
bool EditerSituations();
