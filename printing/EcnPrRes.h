// "Liste des Résultats": the settings of the results prints (class tables, the table of classes,
// teacher tables) and the loop that shows them and runs the engine; the form is the services
// settings' one with the layout choice and the shading and teacher-name options.
#pragma once

#include "EcnPrSer.h"

#include <functional>

struct TDemandeImpression;

class TFicheParamImpListeResult : public TFicheParamImpResultats {
  Q_OBJECT

 public:
  explicit TFicheParamImpListeResult(QWidget* Parent = nullptr);

 protected:
  ChampsParametresImpression Champs() override;
  void ChargerOptions() override;

 private:
  void MontrerAvecNomProf();
  bool FChargementOptions = false;
};

// Shows the results dialog (variant by the current list) until it is closed; print and preview
// run Moteur, the engine the area and list call for.
void ParametrerImpressionResultats(int Tag, TDemandeImpression Demande,
                                   const std::function<void(const TDemandeImpression&)>& Moteur);
