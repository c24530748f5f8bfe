// The Ecartis comparison: a grade of the current assignment carried into the grading habits of
// the other teachers of its subject equivalence, through their statistics records.
#pragma once

#include "KalCalcul.h"

#include "Stockage.h"

// A grade x of the distribution (m1, up1, down1) (mean, mean gaps above and below) carried into
// (m2, up2, down2); reserved codes unchanged, the result within 0.00 to 20.00.
ValeurNote ConvertirNote(ValeurNote x, ValeurNote m1, ValeurNote up1, ValeurNote down1, ValeurNote m2, ValeurNote up2,
                         ValeurNote down2);
// Donnees addresses the grade to convert (a ValeurNote of the current assignment). For each
// other teacher of the reference, one of his records current, the callback receives the address
// of the converted grade; a true result stops. Only reads: a missing record converts nothing.
bool ParcourirStatistiquesEcartis(FonctionRappel Rappel, void* Donnees);
// The grade of the current assignment combined with its conversions; itself when alone.
ValeurNote NoteEcartis(ValeurNote Note);
