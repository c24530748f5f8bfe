// View 1 of the "Professeurs" tab: the averages of the selected teachers, by class with one
// teacher, by teacher with several; the column averages under the grid.
#pragma once

#include "KalAffResultatProfesseurMoyenne.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QLabel>
#include <QString>
#include <QWidget>

class TFicheAffichageResultatProfesseurMoyenne : public QWidget {
 public:
  explicit TFicheAffichageResultatProfesseurMoyenne(QWidget* Parent = nullptr);
  ~TFicheAffichageResultatProfesseurMoyenne() override;

  TVekPanel* PanelAffichageResultatProfesseurMoyenne;
  TVekPanel* PanelTitre;
  TVekPanel* PanelTitreMoyenne;
  TVekPanel* PanelAffichageMoyenne;
  TVekPanel* PanelGrilleNote;
  TVekSortedStringList* ListeEleves;
  TVekStringList* ListeMoyennes;
  TVekPanel* PanelMoyenneProfesseur;
  TVekPanel* PanelNomEleve;
  QLabel* LabelGenreRessource;
  TVekPanel* PanelMoyenneEleve;
  QLabel* LabelMoyenneEleve;

  void ReconstruireListes();
  void DisposerMoyennesProfesseur();
  void ListeElevesSurTrierColonnes();

 private:
  bool FSynchronisation = false;
};

extern TFicheAffichageResultatProfesseurMoyenne* FicheAffichageResultatProfesseurMoyenne;
// The column under the sort cursor, kept for the whole run.
extern QString ColonneTriProfesseur;

void AfficherMoyennesProfesseur(QWidget* Hote, int32_t SousOnglet);
void MasquerMoyennesProfesseur();
void RafraichirMoyennesProfesseur(uint8_t Argument);
void RetaillerMoyennesProfesseur();
