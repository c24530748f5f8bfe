// The definition of the coefficient simulations (view 2 of the Simulations tab): a grid of the
// simulations and the classes they apply to, with their buttons, and the coefficient list of
// the selected simulation.
#pragma once

#include "KalAffResultatSimulationDefinition.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <vector>

class TFicheAffichageResultatSimulationDefinition : public QWidget {
 public:
  explicit TFicheAffichageResultatSimulationDefinition(QWidget* Parent = nullptr);

  TVekPanel* PanelAffichageResultatSimulationDefinition;
  TVekPanel* PanelListeSimulations;
  TVekPanel* PanelTitreListeSimulations;
  TVekSortedStringList* ListeSimulations;
  TVekPanel* PanelSimulations;
  QLabel* LabelSimulations;
  QCheckBox* CheckBoxUniquementExtraits;
  TVekPanel* PanelBoutons;
  TVekSpeedButton* BtnNouvelleSimulation;
  TVekSpeedButton* BtnDupliquerSimulation;
  TVekSpeedButton* BtnSupprimerSimulation;
  TVekPanel* PanelListeCoefficients;
  TVekPanel* PanelTitreListeCoefficients;
  TVekPanel* PanelLibelleSimulation;
  TVekSortedStringList* ListeCoefficients;

  // The work rows: the class columns, the simulations in grid order, the coefficient rows.
  std::vector<TypeClasseSimulation> Classes;
  std::vector<uint32_t> Simulations;
  std::vector<TypeLigneCoefficientSimulation> Coefficients;

  void RafraichirListeSimulations();
  void ChoisirSimulationSelectionnee();
  void RafraichirCoefficientsSimulation();
  void SelectionnerSimulation(uint32_t Simulation);
  void BtnNouvelleSimulationClick();
  void BtnDupliquerSimulationClick();
  void BtnSupprimerSimulationClick();
  void PanelLibelleSimulationClick();
  void RetaillerListeSimulations();
  void RetaillerListeCoefficients();

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;

 private:
  void DefinirColonnesSimulations();
  void DefinirColonnesCoefficients();
};

extern TFicheAffichageResultatSimulationDefinition* FicheAffichageResultatSimulationDefinition;
// The simulation selected in the grid, 0 when none; kept while the view is hidden.
extern uint32_t SimulationCourante;

void AfficherDefinitionSimulation(QWidget* Hote, int32_t Argument);
void MasquerDefinitionSimulation();
void RafraichirDefinitionSimulation(uint8_t Argument);
void RetaillerDefinitionSimulation();
