// The school's header (logo and five lines) drawn into a rectangle: on every printed document,
// and in the preview of the settings tab where it is typed.
#pragma once

#include "VclCanva.h"

#include <QImage>
#include <QRect>

// Draws the header into the rectangle: with DepuisFichier the logo is read from the file the
// header names and the fonts scale with the rectangle's height (printing); otherwise the logo
// is ImageApercu and the fonts start from their nominal size (the dialog's preview). The text
// takes the room beside or below the logo; a line too wide, or lines too high together, get a
// smaller font down to 6 points of the preview before a line is cut.
void DessinerEnTeteEtablissement(TVekCanvasDestination& Destination, const QRect& Rectangle, bool DepuisFichier,
                                 const QImage* ImageApercu = nullptr);
