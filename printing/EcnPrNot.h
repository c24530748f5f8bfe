// "Liste des Notes": the settings of the grade lists' print (layout, the minimum of assignment
// columns, services without assignments, alternate shading, scope, copies), and the loop that
// shows it and runs the grade-list engine.
#pragma once

#include "EcnPrSer.h"

struct TDemandeImpression;

class TFicheParamImpListeNote : public TFicheParamImpSimple {
  Q_OBJECT

 public:
  explicit TFicheParamImpListeNote(QWidget* Parent = nullptr);

  QLabel* LabelMinColonne;
  QComboBox* MinColonneDeDevoir;
  QCheckBox* NePasImprimerSansNote;
  QCheckBox* FondDeLigneAlternee;

  void NePasImprimerSansNoteClick();

 protected:
  ChampsParametresImpression Champs() override;
  void ChoisirDocuments() override;
  void ChargerOptions() override;
  void showEvent(QShowEvent* e) override;
};

// The variant of the grade lists for a resource list (subjects 0, teachers 1, groups 2,
// classes 3); other lists keep Variante.
uint8_t VarianteNotesDeListe(uint8_t Liste, uint8_t Variante);
// Shows the dialog with that tag in the print loop and runs the grade-list engine.
void ParametrerImpressionNotes(int Tag, TDemandeImpression Demande);
