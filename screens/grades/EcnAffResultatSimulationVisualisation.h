// The simulated averages of one class (view 1 of the Simulations tab): a row per student, a
// column per simulation linked to the class and the report card, then his service averages;
// the class averages under them.
#pragma once

#include "KalAffResultatSimulationVisualisation.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QLabel>
#include <QWidget>

#include <cstdint>

class TFicheAffichageResultatSimulationVisualisation : public QWidget {
 public:
  explicit TFicheAffichageResultatSimulationVisualisation(QWidget* Parent = nullptr);
  ~TFicheAffichageResultatSimulationVisualisation() override;

  TVekPanel* PanelAffichageResultatSimulationVisualisation;
  TVekPanel* PanelTitreNote;
  TVekPanel* PanelAffichageMoyenne;
  TVekPanel* PanelGrilleNote;
  TVekSortedStringList* ListeEleves;
  TVekPanel* PanelNomEleve;
  QLabel* LabelNomEleve;
  TVekStringList* ListeMoyennes;
  TVekPanel* PanelMoyenne;

  void AfficherGrilleSimulation();
  void TrierListeElevesSimulation();
  void RetaillerVisualisationSimulation();

 private:
  void DefinirColonnesElevesSimulation();
  void DefinirColonnesMoyennesSimulation();
  bool FSynchronisation = false;
};

extern TFicheAffichageResultatSimulationVisualisation* FicheAffichageResultatSimulationVisualisation;

// The view's entries for the Simulations tab.
void AfficherVisualisationSimulation(QWidget* Hote, int32_t Argument);
void MasquerVisualisationSimulation();
void RafraichirVisualisationSimulation(uint8_t Argument);
void DimensionnerVisualisationSimulation();
