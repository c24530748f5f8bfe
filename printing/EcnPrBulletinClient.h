// "Liste des appréciations": the settings of the teachers' comment sheets (printer, orientation,
// fonts, copies, scope), kept only until the next base is opened, and the loop that shows them
// and runs the comment-sheet engine.
#pragma once

#include "EcnPrSer.h"

struct TDemandeImpression;

class TFicheParamImpBulletinClient : public TFicheParamImpSimple {
  Q_OBJECT

 public:
  explicit TFicheParamImpBulletinClient(QWidget* Parent = nullptr);

  QLabel* LabelTailleCommentaire;
  QComboBox* TailleCommentaire;

 protected:
  ChampsParametresImpression Champs() override;
  void ChoisirDocuments() override;
  void ChargerOptions() override;
  void showEvent(QShowEvent* e) override;
};

// Shows the dialog in the print loop (zoom 90) and runs the comment-sheet engine.
void ParametrerImpressionAppreciations(int Tag, TDemandeImpression Demande);
