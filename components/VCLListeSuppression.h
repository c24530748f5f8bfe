// The Suppr key on a list whose rows can be dragged out to be deleted.
#pragma once

class TVekCustomList;

// Suppr on a selected row does what dropping that row out of the list does: the same request
// (deletion allowed, SurRequeteSuppression) on the first selected row, then SurSuppression with
// its own questions. The list's other key handling is kept.
void SupprimerAvecLaTouche(TVekCustomList* Liste);
