// "Liste des Simulations": the settings of the coefficient simulations' print (layout, shading,
// teachers' names, scope, copies), and the loop that shows them and runs the simulations engine.
#pragma once

#include "EcnPrSer.h"

class TFicheParamImpListeSimulation : public TFicheParamImpResultats {
  Q_OBJECT

 public:
  explicit TFicheParamImpListeSimulation(QWidget* Parent = nullptr);

 protected:
  ChampsParametresImpression Champs() override;
  void ChargerOptions() override;

 private:
  TypeParametresImpressionResultats& R() const { return ParametresImpressionSimulations; }
  uint8_t Variante() const;
};

// Shows the simulations dialog with the variant of the current list until it is closed; runs
// the simulations engine on print or preview.
void ParametrerImpressionSimulations(int Tag);
