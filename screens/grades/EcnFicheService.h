// The detachable service card window, resident for the whole run; it keeps its screen
// position in the session settings.
#pragma once

#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QLabel>
#include <QPoint>
#include <QSize>
#include <QWidget>

class TFicheService : public QWidget {
 public:
  explicit TFicheService(QWidget* Parent = nullptr);

  TVekPanel* PanelFondInfos;
  TVekPanel* PanelInfos;
  QLabel* LabelInfo1;
  QLabel* LabelInfo2;
  QLabel* LabelInfo3;
  TVekPanel* PanelReduire;
  TVekSpeedButton* BtnFixerFiche;

  void FormShow();
  void FormHide();
  void BtnFixerFicheClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
};

inline TFicheService* FicheService = nullptr;

// Writes "ModeFicheDetache": 1 detached by the grade screen, 0 pinned back.
void EnregistrerModeFicheDetache(int Mode);
// Where the card opens from the stored texts (empty: none) on a screen of that size.
QPoint PositionFicheService(const QString& Haut, const QString& Gauche, QSize Ecran);
