// The assignment dialog: creates, shows, changes or deletes one assignment of the chosen
// service, with its date, coefficient, locked and optional flags and its period per class.
#pragma once

#include "KalCalcul.h"
#include "KalDevoir.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <cstdint>
#include <vector>

class TFicheDevoir : public QDialog {
 public:
  // Creation, or the current assignment of TableDevoirs.
  TFicheDevoir(bool Creation, QWidget* Parent = nullptr);

  QWidget* PanelInfosDevoir;
  QLabel* PanelCoeffDevoir;
  QDateEdit* SaisieDateDevoir;
  QWidget* PanelInfosServices;
  QCheckBox* CBDevoirVerrouille;
  QCheckBox* CBDevoirFacultatif;
  QPushButton* BtnCreerValider;
  QPushButton* BtnAnnulerFermer;
  QPushButton* BtnSupprimer;

  bool Creation;
  uint32_t Devoir = 0;
  uint32_t Service = 0;
  bool Modifiable = false;
  uint16_t CoefficientDevoirSaisi = CoefficientUn;
  std::vector<PaireServicePeriode> Paires;

  void FormShow();
  void RafraichirDetailDevoir();
  void AjusterEtatsDevoir();
  bool PeriodeFigeePourDevoir(uint32_t Service, uint32_t Periode) const;
  bool DevoirFigeParCloture() const;
  // The row's period becomes Periode unless that freezes it; false after the alert.
  bool ChangerPeriodeDevoir(size_t Ligne, uint32_t Periode);
  bool BtnCreerValiderClick();
  void BtnSupprimerClick();

 private:
  void CBDevoirClick(QCheckBox* Case);
};

// A grade of the assignment belongs to a student who was in the service's class at its date.
bool DevoirNoteDansClasse(uint32_t Service, uint32_t Devoir);

void AfficherCreationDevoir();
void AfficherDevoir();
