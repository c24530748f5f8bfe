// The extraction choice of the assignment list: ticked teachers, classes and subjects whose
// assignments are added to the list, taken out of it or put in its place.
#pragma once

#include "Longset.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QDialog>
#include <QPushButton>

#include <cstdint>

extern TypeTableauIndices ProfesseursExtraction;
extern TypeTableauIndices ClassesExtraction;
extern TypeTableauIndices MatieresExtraction;
// The Tag of the button that closed the dialog: 0 "Annuler", 1 add, 2 remove, 3 replace.
extern uint8_t ModeExtractionDevoirs;

class TFicheExtractionDevoir : public QDialog {
 public:
  explicit TFicheExtractionDevoir(QWidget* Parent = nullptr);
  ~TFicheExtractionDevoir() override;

  TVekPanel* PanelTitreProfesseur;
  TVekPanel* PanelTitreClasse;
  TVekPanel* PanelTitreMatiere;
  TVekSortedStringList* ListeProfesseurs;
  TVekSortedStringList* ListeClasses;
  TVekSortedStringList* ListeMatieres;
  QPushButton* BtnAnnuler;
  QPushButton* BtnAjouter;
  QPushButton* BtnEnlever;
  QPushButton* BtnRemplacer;

  void InitialiserListesDonnees();
  void ActualiserTitresListesRessource();
  void BtnExtractionClick(QPushButton* Bouton);
  // The toggle of the first selected row of a list.
  void SurSelection(TVekSortedStringList* Liste);

 protected:
  void done(int r) override;
};

extern TFicheExtractionDevoir* FicheExtractionDevoir;
void AfficherExtractionDevoirs();
