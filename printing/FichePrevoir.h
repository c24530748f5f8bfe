// The full-screen preview of one printed page, with its buttons, and the blank backdrop that
// covers the screen behind the preview pages while a preview runs.
#pragma once

#include "ImageApercu.h"

#include <QDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include <cstdint>

class TFichePrevoir : public QDialog {
  Q_OBJECT

 public:
  explicit TFichePrevoir(QWidget* Owner = nullptr);
  ~TFichePrevoir() override;

  QWidget* PanelPrevoir;
  QScrollArea* ScrollBox1;
  TImageApercu* ImagePrevoir;
  QPushButton* BtnSuivant;
  QPushButton* BtnLancerImpression;
  QPushButton* BtnTerminer;

  // Takes the whole screen and places the box and the buttons.
  void Disposer();

 protected:
  void showEvent(QShowEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void done(int r) override;
};

// The form receiving the drawing of the current page while a preview runs.
extern TFichePrevoir* FichePrevoir;

// Lays out and shows the current page modally, then frees it.
void AfficherPageApercu(uint8_t Derniere);

// Installs this dialog as the engines' preview and the print wait window as their wait
// window (the program does it once at start-up).
void InstallerFenetresImpression();

class TFichePrevoirPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TFichePrevoirPanel(QWidget* Owner = nullptr);

 protected:
  void showEvent(QShowEvent*) override;
  bool event(QEvent* e) override;
};

extern TFichePrevoirPanel* FichePrevoirPanel;
