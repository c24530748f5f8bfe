// The school's header (logo and five lines) drawn into a rectangle: on every printed document,
// and in the preview of the settings tab where it is typed.
#pragma once

#include "VclCanva.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstddef>
#include <vector>

// Draws the header into the rectangle: with DepuisFichier the logo is read from the file the
// header names (printing); otherwise the logo is ImageApercu (the dialog's preview). The fonts
// scale with the rectangle's height, their sizes being those of the 84-pixel preview, so that
// the preview shows what prints. The text takes the room beside or below the logo; a line is
// drawn whole where the box lets it: a line too wide gets a smaller font down to 6 points, then
// goes on to more lines, broken between words; lines too high together for the box shrink
// alike, and what the box cannot hold at the smallest size is left out, the last piece drawn
// ending with "…".
void DessinerEnTeteEtablissement(TVekCanvasDestination& Destination, const QRect& Rectangle, bool DepuisFichier,
                                 const QImage* ImageApercu = nullptr);

// A piece of text the last drawing wrote: which line (0 to 4) it belongs to, its text and the
// rectangle it took, in the destination's units.
struct MorceauEnTete {
  std::size_t Ligne = 0;
  QString Texte;
  QRect Rectangle;
};
std::vector<MorceauEnTete> MorceauxEnTeteDessines();
