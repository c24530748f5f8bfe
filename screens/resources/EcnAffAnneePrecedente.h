// The "AnnéePrécédente" page of the student record: the formation, class and establishment of
// the student's previous year and his options of that year, ranked 1 to 6.
#pragma once

#include "VekPanel.h"

#include <QWidget>

#include <cstdint>

class QComboBox;
class QLabel;
class TVekStringList;

class TFicheAnneePrecedente : public QWidget {
 public:
  explicit TFicheAnneePrecedente(QWidget* Parent = nullptr);
  ~TFicheAnneePrecedente() override;

  TVekPanel* PanelAnneePrecedente;
  QLabel* PanelTitreAnneePrecedente;
  TVekPanel* PanelAffichageAnneePrecedente;
  TVekPanel* VekPanelAnneePrecedente;
  QComboBox* CBFormationAP;
  TVekStringList* ListeOptionsAnneePrecedente;
  QComboBox* CBClasseAP;
  QComboBox* CBEtablissementAP;

  // Set while the program fills the controls: the change handlers do nothing.
  uint8_t Remplissage = 0;

  void RafraichirFicheAnneePrecedente();
  void RafraichirChampsAnneePrecedente();
  void RetaillerFicheAnneePrecedente();
  // The edit of any cell of an option row: the subject pick list under the cell.
  void ChoisirOptionAnneePrecedente(int32_t Rang);
  void ComboChange(QComboBox* Combo);

 private:
  uint32_t FEleve = 0;
  void Disposer();
};

inline TFicheAnneePrecedente* FicheAnneePrecedente = nullptr;
inline bool AnneePrecedenteAffichee = false;

void AfficherFicheAnneePrecedente(QWidget* Hote);
void MasquerFicheAnneePrecedente();
void RafraichirFicheAnneePrecedente();
