// The subject list, resource list 1; for now a read-only list of the subjects (code, label).
// The form is resident and lends its panels.
#pragma once

#include "EcnDonnees.h"

class TFicheListeMatieres : public TFicheListeRessource {
 public:
  explicit TFicheListeMatieres(QWidget* Parent = nullptr);

 protected:
  void DefinirColonnes() override;
  void RemplirLignes() override;
  QString TexteTitre() const override;
};

inline TFicheListeMatieres* FicheListeMatieres = nullptr;

// Registers resource list 1 (at start-up, once the form exists).
void InstallerListeMatieres();
