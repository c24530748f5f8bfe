// The grade statement of the NOTES area, docked beside the class list and the student pick
// list: the picked student's services with his grades of the period, and the period's comment.
#pragma once

#include "KalAffReleve.h"
#include "VCLListeColonnes.h"
#include "VekPanel.h"

#include <QLabel>
#include <QWidget>

class TFicheAffichageReleve : public QWidget {
 public:
  explicit TFicheAffichageReleve(QWidget* Parent = nullptr);
  ~TFicheAffichageReleve() override;

  TVekPanel* PanelReleveDeNotes;
  TVekPanel* PanelTitreReleve;
  TVekPanel* PanelFenetreListeReleve;
  TVekStringList* ListeReleve;
  TVekPanel* PanelCadreAppreciation;
  TVekStringList* CadreAppreciation;
  QLabel* LabelMessage;  // "Aucun devoir ..." in the statement panel

  void DefinirColonnesReleve();
  void DimensionnerReleve();
  void DisposerReleve();
  void RafraichirListeReleve();
  // The in-place edit of the comment (list, column, row).
  void SaisirAppreciationReleve(TVekStringList* Liste, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);
  void CadreAppreciationSurSuppression();
};

extern TFicheAffichageReleve* FicheAffichageReleve;
extern bool ReleveOuvert;

void AfficherReleve(QWidget* Hote);
void FermerReleve();
void RetaillerReleve();
void RafraichirReleve();
