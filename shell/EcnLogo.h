// The start panel shown while no base is loaded, and the about box; both draw the logo.
#pragma once

#include "VekPanel.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPointer>

#include <vector>

class TVekSpeedButton;

// Our own logo picture, drawn once: the title stands in the right half, clear of the button
// column of the start panel.
const QImage& ImageEskolan();
// The program's icon, in the logo's colours, drawn at the sizes a window frame and a task bar ask.
QIcon IconeEskolan();
// The icon's pictures, drawn once; like ImageEskolan, callable from any thread.
const std::vector<QImage>& ImagesIconeEskolan();

// The picture-only form, never shown: its image Logo is what the start panel and the about box
// show. It exists while one of them needs it.
class TFormImageEskolan : public QWidget {
 public:
  explicit TFormImageEskolan(QWidget* Parent = nullptr);
  QLabel* Logo;
};
extern TFormImageEskolan* FormImageEskolan;
// The logo picture of the picture form, made when missing.
QPixmap PictureLogo();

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

 private:
  bool TitresMesures = false;
};

extern TFicheLogo* FicheLogo;

class TFicheAPropos : public QDialog {
 public:
  explicit TFicheAPropos(QWidget* Parent = nullptr);
};

// The start panel's operations, which the menus form and the main window ask for through the
// program's screen interface: the picture and logo forms created or freed, the logo shown,
// hidden or placed.
void CreerFichesAccueil();
void LibererFichesAccueil();
void AfficherFicheLogo();
void MasquerFicheLogo();
void PlacerFicheLogo();
// The about box, shown modally.
void AfficherAPropos();
