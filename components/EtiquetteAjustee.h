// A window's plain label whose box is smaller than its text: the label's font lowered down to the
// legible floor, then its text cut with "…", as the drawing helpers treat a text in a box.
#pragma once

class QLabel;

// Fits the label's text to its present size; called again after each change of size or text,
// it starts from the label's own font and whole text.
void AjusterEtiquette(QLabel* Etiquette);
// Fits the label now and again each time its size changes (a label placed by a layout).
void SuivreEtiquette(QLabel* Etiquette);
