// The assignment list of the NOTES area: every listed assignment with its teacher, class,
// subject, date, statistics and coefficient, sortable on two columns, and beside it the
// students graded in the selected assignment. Read-only.
#pragma once

#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QWidget>

class TFicheListeDevoir : public QWidget {
 public:
  explicit TFicheListeDevoir(QWidget* Parent = nullptr);

  TVekPanel* PanelListeDevoir;
  TVekPanel* PanelTitreListeDevoir;
  TVekSortedStringList* ListeDesDevoirs;
  TVekSortedStringList* ListeDesEleves;

  void ListeDesDevoirsSurTrierColonnes();
  void ListeDesElevesSurTrierColonnes();
  void ListeDesDevoirsSurSelection();
  void PanelListeDevoirPreResize();

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;
};

extern TFicheListeDevoir* FicheListeDevoir;

// Docks the list into the host panel (nothing when it is docked already), every assignment listed.
void AfficherListeDevoirs(QWidget* Hote);
void MasquerListeDevoirs();
// The sort keys and the listed rows again, the selected assignment kept while it is listed.
void RafraichirListeDevoirs();
void RafraichirElevesDevoir();
// The record number of the selected assignment, 0 when none.
uint32_t DevoirSelectionneListe();
