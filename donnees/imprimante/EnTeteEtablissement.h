// The school's header (logo and five lines) drawn into a rectangle: on every printed document,
// and in the preview of the settings tab where it is typed.
#pragma once

#include "VclCanva.h"

#include <QImage>
#include <QRect>

// Draws the header into the rectangle: with DepuisFichier the logo is read from the file the
// header names and the fonts scale with the rectangle's height (printing); otherwise the logo
// is ImageApercu and the fonts keep their nominal size (the dialog's preview).
void DessinerEnTeteEtablissement(TVekCanvasDestination& Destination, const QRect& Rectangle, bool DepuisFichier,
                                 const QImage* ImageApercu = nullptr);
