// The menus form: the start menu and the full menu, the tool bar docked at the top of the
// main window, and the idle pass that keeps the menus, the start panel and the stored
// window geometry up to date.
#pragma once

#include "VekPanel.h"

#include <QList>
#include <QMenu>
#include <QRect>
#include <QWidget>

#include <functional>

class TFicheMenus : public QWidget {
 public:
  explicit TFicheMenus(QWidget* Parent = nullptr);

  QList<QMenu*> MenuDebut;
  QList<QMenu*> MenuCharge;
  TVekPanel* SpeedPanel;

  // One idle pass.
  void GererInactivite();

  // States of the tool bar and of each menu, recomputed at every pass.
  void MettreAJourBarreOutils();
  void MettreAJourMenuDebut();
  void MettreAJourMenuFichier();
  void MettreAJourMenuEditer();
  void MettreAJourMenuExtraire();
  void MettreAJourMenuAfficher();
  void MettreAJourMenuAfficherProfesseurs();
  void MettreAJourMenuParametres();

  // The main window's geometry as last written to the settings.
  QRect GeometrieFenetre;
  bool MaximiseeEcrite = false;
};

extern TFicheMenus* FicheMenus;

// Supplied by the start panel and the pick-list popup when they exist.
extern std::function<void()> CreerFichesAccueil;
extern std::function<void()> LibererFichesAccueil;
extern std::function<void()> AfficherFicheLogo;
extern std::function<void()> PlacerFicheLogo;
extern std::function<void()> FermerFicheSelection;
// Whether the assignment list is shown, and its selected rows.
extern std::function<bool()> ListeDevoirsAffichee;
extern std::function<int()> NombreDevoirsSelectionnes;
