// The class and group averages table: view 1 of the class results, also the body of the Ecartis
// tab. The grid of the selected classes' or groups' averages, the class row under it.
#pragma once

#include "KalAffResultatClasseMoyenne.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

class TFicheAffichageResultatGroupeClasseMoyenne : public QWidget {
 public:
  explicit TFicheAffichageResultatGroupeClasseMoyenne(QWidget* Parent = nullptr);
  ~TFicheAffichageResultatGroupeClasseMoyenne() override;

  TVekPanel* PanelAffichageResultatGroupeClasseMoyenne;
  TVekPanel* PanelTitre;
  TVekPanel* PanelTitreMoyenne;
  TVekPanel* PanelOptions;
  QCheckBox* CBOptions;
  TVekPanel* PanelBtnOption;
  TVekSpeedButton* BtnParam;
  TVekPanel* PanelAffichageMoyenne;
  TVekPanel* PanelGrilleNote;
  TVekSortedStringList* ListeEleves;
  TVekPanel* PanelNomEleve;
  QLabel* LabelNomEleve;
  TVekPanel* PanelMoyenneEleve;
  QLabel* LabelMoyenneEleve;
  TVekPanel* PanelMoyenneSimulee;
  TVekPanel* PanelEcartisMoyenne;
  TVekStringList* ListeMoyennes;
  TVekPanel* PanelMoyenneGroupeClasse;

  void DefinirColonnesTableauMoyennes();
  void DefinirColonnesMoyennesTableau();
  void Disposer();
  void CBOptionsClick();
  void BtnParamClick();
  void ListeElevesSurTrierColonnes();

 private:
  bool FSynchronisation = false;
};

extern TFicheAffichageResultatGroupeClasseMoyenne* FicheAffichageResultatGroupeClasseMoyenne;
extern bool TableauMoyennesOuvert;
// Kept for the whole run: the sort column's name and the sub-services option.
extern QString ColonneTriMoyennes;


void OuvrirTableauMoyennes(QWidget* Hote);
void FermerTableauMoyennes();
void RafraichirTableauMoyennes();
void RetaillerTableauMoyennes();
// The general average shows for the head or the main teacher of the first selected class.
bool MoyenneGeneraleVisible();
