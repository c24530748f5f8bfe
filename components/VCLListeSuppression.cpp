/*
 * Wraps the list's key handler so that a plain Delete key goes through the deletion request and
 * event.
 */
#include "VCLListeSuppression.h"

#include "VCLListe.h"

void SupprimerAvecLaTouche(TVekCustomList* Liste) {
  // The earlier handler is copied into the new one and runs first, so it can still change the key.
  Liste->OnKeyDown = [Avant = Liste->OnKeyDown](TVekCustomList* L, int& Touche, TShiftState Etat) {
    if (Avant) Avant(L, Touche, Etat);
    if (Touche != Qt::Key_Delete || (Etat & (ssCtrl | ssAlt | ssShift)) != 0) return;
    if (L->NombreLignesSelectionnees() == 0) return;
    const int32_t rangee = L->FixedRows() + static_cast<int32_t>(L->LigneSelectionnee(1)) - 1;
    if (!L->RequeteSuppression({L->FixedCols(), rangee})) return;
    Touche = 0;
    Declencher(L->SurSuppression, L);
  };
}
