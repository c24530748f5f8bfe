// The program's start-up and lifetime: single instance, settings root, the resident forms
// created under the wait window, the main window where the user left it, the base named
// on the command line.
#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>

class QTranslator;
class QWidget;
class TInterfaceEcrans;
// Installs Qt's own French texts for the standard dialogs (open, save, buttons) and returns
// them (owned by the application); null when the translations are not installed.
QTranslator* ChargerTraductionsQt();
// The main window's size before any size is stored: room for the start panel's logo beside its
// button column, within the screen's free area.
QSize TailleFenetreDepart(const QRect& Ecran);
// A shown window's frame moved, then cut, into the screen's free area.
void GarderDansEcran(QWidget* Fenetre, const QRect& Libre);
// A window shown maximised that still lies well inside its screen's free area (no window manager
// maximised it) is given that area; its maximised state stays.
void AgrandirSansGestionnaire(QWidget* Fenetre);
// How long the window manager is given to maximise the main window at start, in milliseconds.
inline constexpr int DelaiAgrandissement = 500;

// What the shell asks of the screens, as the program installs it at start-up.
TInterfaceEcrans& InterfaceEcransProgramme();

// Creates the resident forms in their order and installs the idle pass.
void CreerFiches();

// Runs start-up up to the event loop, the entry dialog last; false when another instance runs
// or the entry dialog was cancelled (this one then ends, its forms freed).
// Arguments: the command line without the program's name.
bool Demarrer(const QStringList& Arguments);

// Frees the resident forms, in reverse order of creation, and takes back the shell and screens
// interfaces the start installed.
void DetruireFiches();
// Frees what lives for the whole run once the event loop has ended.
void Terminer();
