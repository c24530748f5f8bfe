// The assignment dialog: creates, shows, changes or deletes one assignment of the chosen
// service, with its date, coefficient, locked and optional flags and its period per class.
#pragma once

#include "KalCalcul.h"
#include "KalDevoir.h"
#include "VCLListeColonnes.h"
#include "VekPanel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <vector>

class TFicheDevoir : public QDialog {
 public:
  // Creation, or the current assignment of TableDevoirs.
  TFicheDevoir(bool Creation, QWidget* Parent = nullptr);

  QLabel* LabelService;
  QLabel* LabelMatiereService;
  TVekPanel* PanelMatiereService;
  TVekPanel* PanelCouleurMatiereService;
  QLabel* LabelRessource;
  TVekPanel* PanelNomRessource;
  TVekPanel* PanelInfos;
  TVekPanel* PanelInfoSousService;
  QLabel* LabelMatiereDevoir;
  TVekPanel* PanelMatiereDevoir;
  TVekPanel* PanelCouleurMatiereDevoir;
  QLabel* LabelProfesseur;
  TVekPanel* PanelNomProfesseur;
  TVekPanel* PanelInfosDevoir;
  TVekPanel* PanelCoeffDevoir;
  QDateEdit* SaisieDateDevoir;
  TVekPanel* PanelInfosServices;
  TVekStringList* ListeDetailDevoir;
  QCheckBox* CBDevoirVerrouille;
  QCheckBox* CBDevoirFacultatif;
  QPushButton* BtnCreerValider;
  QPushButton* BtnAnnulerFermer;
  QPushButton* BtnSupprimer;
  // Present on the form but never shown: no comment is stored.
  QLabel* PanelCommentaire;
  QLineEdit* EditCommentaire;

  bool Creation;
  uint32_t Devoir = 0;
  uint32_t Service = 0;
  bool Modifiable = false;
  uint16_t CoefficientDevoirSaisi = CoefficientUn;
  std::vector<PaireServicePeriode> Paires;
  // False while the coefficient entry runs, so that Escape reaches the field.
  bool EchapFerme = true;

  void FormShow();
  void FormClose();
  void RafraichirDetailDevoir();
  void AjusterEtatsDevoir();
  bool PeriodeFigeePourDevoir(uint32_t Service, uint32_t Periode) const;
  bool DevoirFigeParCloture() const;
  // The row's period becomes Periode unless that freezes it; false after the alert.
  bool ChangerPeriodeDevoir(size_t Ligne, uint32_t Periode);
  // The period cell of list row Ligne (from 1): the refusals or the pick list of periods.
  void SaisirPeriodeDevoir(int32_t Ligne);
  void PanelCoeffDevoirClick();
  bool BtnCreerValiderClick();
  void BtnSupprimerClick();

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void CBDevoirClick(QCheckBox* Case);
  void DefinirColonnes();
  void AfficherService();
  // The service whose subject and class the dialog shows: the assignment's when opened on one.
  uint32_t ServiceAffiche() const;
};

// A grade of the assignment belongs to a student who was in the service's class at its date.
bool DevoirNoteDansClasse(uint32_t Service, uint32_t Devoir);

// The dialog being shown, or waiting for its deferred release.
extern TFicheDevoir* FicheDevoirAffichee;

void AfficherCreationDevoir();
void AfficherDevoir();
