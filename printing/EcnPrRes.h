// "Liste des Résultats": the settings of the results prints (class tables, the table of classes,
// teacher tables) and the loop that shows them and runs the engine; the form is the services
// settings' one with the layout choice and the shading and teacher-name options.
#pragma once

#include "EcnPrSer.h"

#include <functional>

class TFicheParamImpListeResult : public TFicheParamImpSimple {
  Q_OBJECT

 public:
  explicit TFicheParamImpListeResult(QWidget* Parent = nullptr);

  QGroupBox* GroupBoxOption;
  QRadioButton *RadioButtonEleve, *RadioButtonClasse;
  QCheckBox *FondDeLigneAlternee, *AvecNomProf;

 protected:
  ChampsParametresImpression Champs() override;
  void ChoisirDocuments() override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void ChargerOptions();
  void MontrerAvecNomProf();
  bool FChargementOptions = false;
};

// The number of classes selected in the classes list.
uint32_t NombreClassesSelectionnees();

// Shows the results dialog (variant by the current list) until it is closed; print and preview
// run Moteur, the engine the area and list call for.
void ParametrerImpressionResultats(int Tag, const std::function<void()>& Moteur);
