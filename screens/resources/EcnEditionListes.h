// "Personnalisation des listes": which columns of the current resource list are shown, in
// which order, and their default widths, on the column catalogue's screen records.
#pragma once

#include "VCLSelection.h"
#include "VekPanel.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

class TVekSortedStringList;

// Fills a two-list chooser with the allowed catalogue records of a kind, in rank order: the
// shown ones on the right; with SansRangZero the records of rank 0 are left out.
void RemplirSelectionCatalogue(TVekSelection* Selection, uint8_t Genre, bool SansRangZero);
// The chooser's work moves the catalogue's current record: it is kept around that work.
void GarderPositionCatalogue(TVekSelection* Selection);

class TFicheEditionDesListes : public QDialog {
 public:
  explicit TFicheEditionDesListes(QWidget* Parent = nullptr);

  TVekPanel* PanelTitreListe;
  QLabel* TitreEditionListe;
  TVekPanel* PanelImage;
  TVekSelection* VekSelectionColonnes;
  QLabel* PanelTitreOrigine;
  QLabel* PanelTitreDestination;
  QPushButton* LargeursParDefaut;
  QPushButton* BtnFermer;

  // The catalogue kind worked on (screen kind of the current resource list).
  uint8_t Genre() const { return FGenre; }
  void RemplirColonnesEdition();

 private:
  bool SurRequetePassage(uint32_t Element) const;
  void ListeChange();
  void Ordonner();
  void LargeursParDefautClick();
  void BtnFermerClick();
  // The resource list behind the dialog, when it shows.
  TVekSortedStringList* ListeDerriere() const;

  uint8_t FGenre = 0;
};

// Opens the dialog on the current resource list, modally.
void EditerColonnesListe();
