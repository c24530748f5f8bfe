// "Liste des Simulations": the settings of the coefficient simulations' print (layout, shading,
// teachers' names, scope, copies), and the loop that shows them and runs the simulations engine.
#pragma once

#include "EcnPrSer.h"

class TFicheParamImpListeSimulation : public TFicheParamImpSimple {
  Q_OBJECT

 public:
  explicit TFicheParamImpListeSimulation(QWidget* Parent = nullptr);

  QGroupBox* GroupBoxOption;
  QRadioButton *RadioButtonEleve, *RadioButtonClasse;
  QCheckBox *FondDeLigneAlternee, *AvecNomProf;

 protected:
  ChampsParametresImpression Champs() override;
  void ChoisirDocuments() override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  TypeParametresImpressionResultats& R() const { return ParametresImpressionSimulations; }
  uint8_t Variante() const;
  void ChargerOptions();
};

// Shows the simulations dialog with the variant of the current list until it is closed; runs
// the simulations engine on print or preview.
void ParametrerImpressionSimulations(int Tag);
