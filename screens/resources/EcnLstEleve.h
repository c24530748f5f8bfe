// The student list, resource list 5; for now a read-only list of the students (name, first
// names, class, birth date, sex). The form is resident and lends its panels.
#pragma once

#include "EcnDonnees.h"
#include "VekSpeedButton.h"

class TFicheListeEleves : public TFicheListeRessource {
 public:
  explicit TFicheListeEleves(QWidget* Parent = nullptr);
  // Opens the column editor (head of establishment, area 1).
  TVekSpeedButton* SButtonEditerColonnesEleves;
  void Retailler() override;

 protected:
  void DefinirColonnes() override;
  void RemplirLignes() override;
  QString TexteTitre() const override;
  bool AvecSelecteurPeriode() const override { return true; }
  // The columns chosen through the catalogue are the master list's, in area 1.
  bool AvecCatalogue() const override;
};

inline TFicheListeEleves* FicheListeEleves = nullptr;

// Registers resource list 5 (at start-up, once the form exists).
void InstallerListeEleves();
