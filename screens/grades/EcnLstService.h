// The service pick list docked under the resource list by grade entry: the services of the
// teachers, classes or groups selected in that list, and the one the user chose.
#pragma once

#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QLabel>
#include <QWidget>

#include <cstdint>

class TFicheListeServicesSelection : public QWidget {
 public:
  explicit TFicheListeServicesSelection(QWidget* Parent = nullptr);

  TVekPanel* PanelServicesSelection;
  TVekPanel* PanelListeServicesSelection;
  TVekSortedStringList* ListeServicesSelection;
  TVekPanel* PanelTitreServicesSelection;
  TVekPanel* TitreListeServicesSelection;
  QLabel* LabelServicesSelection;
  TVekPanel* TitreSelectionListeServicesSelection;

  void DefinirColonnes();
  void Placer();
};

extern TFicheListeServicesSelection* FicheListeServicesSelection;
extern bool ListeServicesSelectionAffichee;
// Record number of the chosen service and its row in ListeServicesEcran; 0 when none.
extern uint32_t ServiceCourantSelection;
extern uint32_t LigneServiceCourantSelection;

void AfficherListeServicesSelection(TVekPanel* Hote);
void MasquerListeServicesSelection();
void RafraichirListeServicesSelection(bool Reconstruire);
void RetaillerListeServicesSelection();
// The width the list needs to show each service's subject and class, its scroll bar included:
// what a view beside it leaves it.
int32_t LargeurMinimaleListeServicesSelection();
void ChoisirServiceCourantSelection();
// The main-row flag of the chosen row (false when none).
bool LigneCouranteSelectionPrincipale();
// A base is unloaded: its record numbers mean nothing in the next one.
void OublierServiceCourantSelection();
