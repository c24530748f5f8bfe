// The program's start-up and lifetime: single instance, settings root, the resident forms
// created under the wait window, the main window where the user left it, the base named
// on the command line.
#pragma once

#include <QStringList>

// Creates the resident forms in their order and installs the idle pass.
void CreerFiches();

// Runs start-up up to the event loop, the entry dialog last; false when another instance runs
// or the entry dialog was cancelled (this one then ends, its forms freed).
// Arguments: the command line without the program's name.
bool Demarrer(const QStringList& Arguments);

// Frees the resident forms, in reverse order of creation.
void DetruireFiches();
// Frees what lives for the whole run once the event loop has ended.
void Terminer();
