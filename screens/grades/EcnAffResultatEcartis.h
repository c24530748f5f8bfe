// The Ecartis tab of the results area: the averages table in Ecartis mode over the options that
// choose the reference of the comparison and the gaps that colour an average red or green.
#pragma once

#include "KalCalcul.h"
#include "VekPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>

#include <cstdint>

// An up-down control: the two arrows of a spin box without its text.
class TUpDownEcartis : public QSpinBox {
 public:
  explicit TUpDownEcartis(QWidget* Parent = nullptr);
};

class TFicheAffichageResultatEcartis : public QWidget {
 public:
  explicit TFicheAffichageResultatEcartis(QWidget* Parent = nullptr);

  TVekPanel* PanelResultatEcartis;
  QPushButton* BtnMasquerEcartis;
  TVekPanel* PanelEcartisBottom;
  QRadioButton* RadioEcartisNiveau;
  QRadioButton* RadioEcartisEtablissement;
  QLabel* LabelTitreEcart;
  QLabel* LabelE1;
  QLabel* LabelEcartHaut;
  TUpDownEcartis* UpDownEcartHaut;
  QLabel* LabelE2;
  QLabel* LabelEcartBas;
  TUpDownEcartis* UpDownEcartBas;
  // The averages table's host, above the options.
  TVekPanel* PanelTableau;

  void RadioEcartisClick(QRadioButton* Sender);
  void UpDownEcartClick(TUpDownEcartis* Sender);
  void BtnMasquerEcartisClick();
  void EcrireLibelles();
  void Disposer();

  // Set while the controls are loaded: their events change nothing.
  bool FChargement = false;
};

extern TFicheAffichageResultatEcartis* FicheAffichageResultatEcartis;

// The font colour of an average against its Ecartis average ($00BBGGRR): red when the Ecartis
// average is at least EcartBas quarter points above or equal, green when the average is at least
// EcartHaut above, else black; black when either is not a grade.
uint32_t CouleurEcartis(ValeurNote Moyenne, ValeurNote MoyenneEcartis);

void OuvrirPanneauEcartis(QWidget* Hote);
void FermerPanneauEcartis();
void RafraichirPanneauEcartis();
void RetaillerPanneauEcartis();
// The options usable only when the current resource list has a selection.
void ActiverOptionsEcartis();
