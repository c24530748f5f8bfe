// The "Simulations" tab of the results area: the simulated averages (view 1) or the definition of
// the simulations (view 2), and the two buttons that switch between them.
#pragma once

#include "EcnAffResultatGroupeClasse.h"

#include <array>
#include <cstdint>

class TFicheAffichageResultatSimulation : public TFicheVuesResultat {
 public:
  TFicheAffichageResultatSimulation();

  TVekPanel* PanelResultatSimulation;
  TVekPanel* PanelBoutonsResultatSimulation;
  TVekSpeedButton* BtnAffResultatVisualisation;
  TVekSpeedButton* BtnAffResultatDefinition;
};

extern TFicheAffichageResultatSimulation* FicheAffichageResultatSimulation;
extern std::array<VueResultat, 3> VuesResultatSimulation;
// The view shown (0 none), the one shown when the tab opens again, and whether the tab is shown.
extern uint8_t VueSimulationCourante;
extern uint8_t DerniereVueSimulation;
extern bool ResultatSimulationAffiche;

void InitialiserVuesSimulation();
void AfficherResultatSimulation(QWidget* Hote);
void MasquerResultatSimulation();
void RafraichirResultatSimulation();
void RetaillerResultatSimulation();
void MasquerVuesSimulation();
// A button's click: cancels a pending entry and keeps the view, else shows view Vue.
void ChoisirVueSimulation(uint8_t Vue);
