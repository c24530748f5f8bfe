// The "Professeurs" tab of the results area: the teacher averages table (view 1) or the teacher
// graphs (view 2) of the selected teachers, and the two buttons that switch between them.
#pragma once

#include "EcnAffResultatGroupeClasse.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <array>
#include <cstdint>

class TFicheAffichageResultatProfesseur : public TFicheVuesResultat {
 public:
  TFicheAffichageResultatProfesseur();

  TVekPanel* PanelResultatProfesseur;
  TVekPanel* PanelBoutonsResultatProfesseur;
};

extern TFicheAffichageResultatProfesseur* FicheAffichageResultatProfesseur;
extern std::array<VueResultat, 3> VuesResultatProfesseur;
extern uint8_t VueResultatProfesseur;
extern uint8_t DerniereVueResultatProfesseur;
extern bool ResultatsProfesseurOuverts;

void InitialiserVuesResultatProfesseur();
void AfficherResultatsProfesseur(QWidget* Hote);
void MasquerResultatsProfesseur();
void RafraichirResultatsProfesseur();
void RetaillerResultatsProfesseur();
void PermuterVueResultatProfesseur(uint8_t Vue);
void MasquerVuesResultatProfesseur();
