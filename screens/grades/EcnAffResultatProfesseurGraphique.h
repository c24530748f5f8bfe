// View 2 of the "Professeurs" tab: the bar graph of the averages of the classes and groups the
// selected teachers teach, one column per (equivalence, level), one bar per service.
#pragma once

#include "KalAffResultatProfesseurGraphique.h"
#include "VclGrapheBarre.h"
#include "VekPanel.h"

#include <QWidget>

class TFicheAffichageResultatProfesseurGraphique : public QWidget {
 public:
  explicit TFicheAffichageResultatProfesseurGraphique(QWidget* Parent = nullptr);

  TVekPanel* PanelAffichageResultatProfesseurGraphique;
  TVekPanel* PanelTitreMoyenne;
  TGraphicPanel* PanelFondGraphe;
  TVekGrapheBarre* GrapheBarre;

  void Disposer();
};

extern TFicheAffichageResultatProfesseurGraphique* FicheAffichageResultatProfesseurGraphique;

// The title for the teachers selected in the teacher list.
QString TitreGraphesProfesseur(const TypeTableauIndices& Selection);

void AfficherGraphesProfesseur(QWidget* Hote, int32_t SousOnglet);
void MasquerGraphesProfesseur();
void RafraichirGraphesProfesseur(uint8_t Argument);
void RetaillerGraphesProfesseur();
