// The grade-entry screen of the NOTES area, docked beside the resource list and the service
// pick list: for now its frame, the title that follows the chosen service and the student label.
#pragma once

#include "VekPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstdint>

class TFicheAffichageNote : public QWidget {
 public:
  explicit TFicheAffichageNote(QWidget* Parent = nullptr);

  TVekPanel* PanelNote;
  TVekPanel* PanelTitre;
  QPushButton* BtnCreer;
  TVekPanel* PanelTitreNote;
  TVekPanel* PanelGrilleNote;
  TVekPanel* PanelNomEleve;
  QLabel* LabelNomEleve;

  void Disposer();
};

extern TFicheAffichageNote* FicheAffichageNote;

void OuvrirGrilleNotes(TVekPanel* Hote);
void FermerGrilleNotes();
void RafraichirGrilleNotes();
void RetaillerGrilleNotes();

// The title for the chosen service (0: none) on the tab of resource list kind Genre.
QString TitreGrilleNotes(uint32_t Service, uint8_t Genre, bool SelectionFaite, int32_t ClasseLargeur);
// "1 élève", "n élèves".
QString TexteNombreEleves(uint32_t Nombre);
