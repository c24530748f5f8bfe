// A dialog placed in pixels grown to its texts: a control whose caption, value or title does not
// fit is widened (a wrapped label heightened) by what it lacks, the controls after it in its row
// (below it in its column) move on by as much, and its containers grow with it up to the window.
#pragma once

#include <QSize>

class QWidget;

// What the control needs to show its text whole (its present size where it has no text).
QSize TailleAuxTextes(const QWidget* Controle);

// Grows the window's controls and containers, and the window, to their texts; never shrinks
// them, so it can run again after a text changes.
void ElargirAuxTextes(QWidget* Fiche);
