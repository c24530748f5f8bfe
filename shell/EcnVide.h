// Screen size classes: the usable size of the main window's client area and the width
// and height classes that index the screens' layout tables; the spacer panel that marks
// the right edge of the usable area.
#pragma once

#include "VekPanel.h"

#include <QWidget>

#include <cstdint>

extern int32_t LargeurClient;
extern int32_t HauteurUtile;
extern int32_t ClasseLargeurEcran;
extern uint8_t IndiceLargeurEcran;
extern int32_t ClasseHauteurEcran;
extern int32_t HauteurListe;
extern int32_t LargeurZoneDroite;
extern int32_t HauteurZoneDroite;
extern int32_t LargeurLibreListe;
extern int32_t LargeurMaxColonnes;
extern int32_t LargeurDefilement;
// The display works at 96 pixels per inch: the screens choose their smaller fonts.
extern bool PetitesPolices;

// The never-shown form whose zero-width panel is docked into the main window.
class TFicheVide : public QWidget {
 public:
  explicit TFicheVide(QWidget* Parent = nullptr);
  TVekPanel* PanelVide;
};
extern TFicheVide* FicheVide;

// The classes of a client size (pure; the classes below the thresholds keep their values).
struct TaillesEcran {
  int32_t LargeurClient = 0;
  int32_t HauteurUtile = 0;
  int32_t ClasseLargeur = 1;
  int32_t ClasseHauteur = 1;
};
// Returns true when the width or height changed.
bool ClasserTailleEcran(TaillesEcran& Tailles, int32_t Largeur, int32_t Hauteur);

// Measures the main window and, when the size changed or Forcer is set, lays the current area out again.
void CalculerTailleEcran(bool Forcer);
void PositionnerPanelVide();
