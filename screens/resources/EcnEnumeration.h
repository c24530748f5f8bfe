// The enumeration values of the student screens: their combo boxes, the edit shared by every
// enumeration dialog, and the socio-professional categories' dialog (kind 0).
#pragma once

#include <cstdint>

class QComboBox;
class TVekStringList;

// An empty item, then the kind's values in label order; the table's position is kept.
void RemplirComboEnumeration(QComboBox* Combo, uint8_t Genre);
// The value's item (0 the empty item).
void AfficherEnumerationCombo(uint32_t Enregistrement, QComboBox* Combo, uint8_t Genre);
// On the creation row a new value of the kind; on a value's row its label (the row's value
// current). A label the kind already holds: beep and "Ce nom est déjà dans la liste.".
void SaisirEnumeration(uint8_t Genre, TVekStringList* Liste, int32_t Colonne, int32_t Ligne, int32_t& Pas,
                       bool& Continuer);
// True when closed with a choice, the category then current.
bool EditerCategoriesSociales();
