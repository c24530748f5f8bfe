// A window's plain label whose box is smaller than its text: the label's font lowered down to the
// legible floor, then its text cut with "…", as the drawing helpers treat a text in a box.
#pragma once

#include <Qt>

class QLabel;

// Fits the label's text to its present size; called again after each change of size or text,
// it starts from the label's own font and whole text. A text cut is shown whole on hover.
void AjusterEtiquette(QLabel* Etiquette);
// Fits the label now and again each time its size changes (a label placed by a layout); a line
// is cut as Coupe says (CoupeNom for a title that names a student).
void SuivreEtiquette(QLabel* Etiquette, Qt::TextElideMode Coupe = Qt::ElideRight);
