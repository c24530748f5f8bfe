// The select-or-edit list of the absence and lateness reasons.
#pragma once


// True when closed with a choice, the chosen reason then current in TableMotifsDAbsence.
bool ChoisirMotifDAbsence(bool Retard);
