// Answers the open pick list as a user would: selects the row of a record, then validates.
#pragma once

#include "EcnSelection.h"
#include "VCLListeColonnes.h"

#include <cstdint>

// Selects the row of record Numero (of kind Genre when not 0) and validates; closes the list
// when no row holds it.
inline void ValiderLigneDeSelection(int32_t Numero, uint8_t Genre = 0) {
  TVekStringList* l = FicheSelection->ListeSelection;
  for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection() && Numero != 0; ++r)
    if (FicheSelection->AllerALigne(r) && TableSelection->Numero == Numero &&
        (Genre == 0 || TableSelection->Genre == Genre)) {
      l->ViderSelection();
      l->SelectionnerLigne(static_cast<uint32_t>(r));
      FicheSelection->ListeSelectionSurSelection();
      FicheSelection->BoutonValiderClick();
      return;
    }
  FicheSelection->reject();
}
