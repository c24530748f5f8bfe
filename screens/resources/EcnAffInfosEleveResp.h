// The "Responsables" page of the student record: the two guardians, the family's children
// counts and the three persons to contact in an emergency.
#pragma once

#include "KalAffInfosEleveResp.h"
#include "VekPanel.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

class TFicheAffichageInfosEleveResp : public QWidget {
 public:
  explicit TFicheAffichageInfosEleveResp(QWidget* Parent = nullptr);
  ~TFicheAffichageInfosEleveResp() override;

  TVekPanel* PanelInfosEleveResp;
  QLabel* PanelTitreEleveResp;
  TVekPanel* PanelEleveResp;
  QLabel* LabelResp1;
  QLabel* LabelResp2;
  QLabel* LabelChargesFamiliales;
  QLabel* LabelPersonnesUrgence;
  TVekPanel* VekPanelResp1;
  TVekPanel* VekPanelResp2;
  TVekPanel* VekPanelEnfantsACharge;
  TVekPanel* VekPanelPersonneUrgence;

  // One guardian's controls; index 0 guardian 1.
  struct Partie {
    QComboBox* CBCivilite;
    QToolButton* BtnCivilite;
    TVekPanel* VekPanelNom;
    TVekPanel* VekPanelPrenoms;
    TVekPanel* VekPanelAdresse1;
    TVekPanel* VekPanelAdresse2;
    TVekPanel* VekPanelCP;
    TVekPanel* VekPanelVille;
    QComboBox* CBSituation;
    QToolButton* BtnSituation;
    QComboBox* CBCategorieSociale;
    QToolButton* BtnCategorieSociale;
    QCheckBox* CheckBoxDestinataire;
  };
  std::array<Partie, 2> Parties{};
  TVekPanel* VekPanelNbACharge;
  TVekPanel* VekPanelEnfantsDansSecondDegre;
  TVekPanel* VekPanelEnfantsDansEts;
  std::array<TVekPanel*, 3> VekPanelPersonne{};
  std::array<TVekPanel*, 3> VekPanelTelPersonnel{};
  std::array<TVekPanel*, 3> VekPanelTelProfession{};

  // Set while the program fills the controls: the change handlers do nothing.
  uint8_t Remplissage = 0;
  // The row and label heights the last layout chose.
  int32_t HauteurChamp = 21;
  int32_t HauteurLabel = 13;

  void RafraichirInfosEleveResp();
  void RafraichirChampsResponsables();
  void RetaillerInfosEleveResp();
  void PanelEleveRespPreResize();

  // Handlers, reachable by the tests.
  void EditerChamp(TVekPanel* Panel);
  void ComboChange(QComboBox* Combo);
  void BoutonClick(QToolButton* Bouton);
  void DestinataireClick(int32_t Partie_, bool Coche);

 private:
  uint32_t FEleve = 0;
  bool eventFilter(QObject* o, QEvent* e) override;
  void EffacerChampsResponsables();
  void AfficherChampsResponsables();
  void RemplirCombo(QComboBox* Combo);
  void AfficherCombo(QComboBox* Combo, const TypeResponsable& r);
};

inline TFicheAffichageInfosEleveResp* FicheAffichageInfosEleveResp = nullptr;
inline bool InfosEleveRespAffichee = false;

void AfficherInfosEleveResp(QWidget* Hote);
void MasquerInfosEleveResp();
void RafraichirInfosEleveResp();
