// "Liste des Elèves": the settings of the students' identity sheets (layout, scope, copies) and
// the loop that shows them and runs the sheets engine; the form is the services settings' one.
#pragma once

#include "EcnPrSer.h"

class TFicheParamImpListeEle : public TFicheParamImpSimple {
  Q_OBJECT

 public:
  explicit TFicheParamImpListeEle(QWidget* Parent = nullptr);

 protected:
  ChampsParametresImpression Champs() override;
  void ChoisirDocuments() override;
};

// Shows the student-sheet dialog until it is closed; runs the engine on print or preview.
void ParametrerImpressionEleves(int Tag);
