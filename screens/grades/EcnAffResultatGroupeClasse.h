// The "Classes" tab of the results area: the averages table (view 1) or the class graphs
// (view 2) of the selected classes or groups, and the two buttons that switch between them.
#pragma once

#include "EcnOnglets.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>

// A results view: its colour and its four entries; entry 0 is no view.
struct VueResultat {
  DescripteurOnglet Descripteur;
  void (*Afficher)(QWidget* Hote, int32_t SousOnglet);
  void (*Masquer)();
  void (*Rafraichir)(uint8_t Argument);
  void (*Retailler)();
};

// The glyphs of the view buttons: "AFFMOYENNE" (a table) and "AFFGRAPHIQUE" (bars).
QImage GlypheVueResultat(uint8_t Vue);

class TFicheAffichageResultatGroupeClasse : public QWidget {
 public:
  explicit TFicheAffichageResultatGroupeClasse(QWidget* Parent = nullptr);

  TVekPanel* PanelResultatGroupeClasse;
  TVekPanel* PanelBoutonsResultatGroupeClasse;
  TVekSpeedButton* BtnAffResultatMoyenne;
  TVekSpeedButton* BtnAffResultatGraphique;

  void BtnAfficherClick(TVekSpeedButton* Sender);
};

extern TFicheAffichageResultatGroupeClasse* FicheAffichageResultatGroupeClasse;
extern std::array<VueResultat, 3> VuesResultatGroupeClasse;
extern uint8_t VueResultatGroupeClasse;
extern uint8_t DerniereVueResultatGroupeClasse;
extern bool ResultatsGroupeClasseOuverts;

void InitialiserVuesResultatGroupeClasse();
void AfficherResultatsGroupeClasse(QWidget* Hote);
void MasquerResultatsGroupeClasse();
void RafraichirResultatsGroupeClasse(uint8_t Argument);
void RetaillerResultatsGroupeClasse();
void PermuterVueResultatGroupeClasse(uint8_t Vue);
void MasquerVuesResultatGroupeClasse();
