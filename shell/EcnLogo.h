// The start panel shown while no base is loaded, and the about box; both draw the logo.
#pragma once

#include "VekPanel.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>

class TVekSpeedButton;

// Our own logo picture, drawn once.
const QImage& ImageEskolan();

class TFicheLogo : public QWidget {
 public:
  explicit TFicheLogo(QWidget* Parent = nullptr);
  ~TFicheLogo() override;

  QPointer<TVekPanel> PanelLogo;
  QLabel* Image1;
  QLabel *LabelNouvelleBase, *LabelOuvrirUneBaseExistante;
  TVekSpeedButton *ButtonConstruire, *ButtonConstruireVek, *ButtonCreer, *ButtonOuvrir, *ButtonRecherche;

  void Afficher();
  void Placer();
};

extern TFicheLogo* FicheLogo;

class TFicheAPropos : public QDialog {
 public:
  explicit TFicheAPropos(QWidget* Parent = nullptr);
};

// Gives the menus form and the main window the start panel's operations.
void InstallerFichesAccueil();
// The about box, shown modally.
void AfficherAPropos();
