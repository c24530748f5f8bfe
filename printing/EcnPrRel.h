// "Relevé de note": the grade statements' print settings (page, font, margins, the optional
// blocks, copies and scope), and the loop that shows them and runs the statements engine.
#pragma once

#include "EcnPrSer.h"

struct TDemandeImpression;

class TFicheParamImpListeReleve : public TFicheParamImpSimple {
  Q_OBJECT

 public:
  explicit TFicheParamImpListeReleve(QWidget* Parent = nullptr);

  QCheckBox *CheckBoxAppreciation, *CheckBoxEnTete, *CheckBoxAdresse, *CheckBoxCoeff;

 protected:
  ChampsParametresImpression Champs() override;
  void ChoisirDocuments() override;
  void ChargerOptions() override;
};

// Shows the statements dialog until it is closed; runs the engine on print or preview.
void ParametrerImpressionReleves(int Tag, TDemandeImpression Demande);
