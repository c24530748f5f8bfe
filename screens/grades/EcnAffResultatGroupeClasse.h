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

// The state of a results tab with two views: their entries, the current one (0 none), the one
// restored on return, and whether the tab is open.
struct EtatVuesResultat {
  std::array<VueResultat, 3>* Vues;
  uint8_t* Vue;
  uint8_t* DerniereVue;
  bool* Ouvert;
};

// The frame both results tabs share: the panel hosting the views at the right of the resource
// list, and the two buttons that switch them.
class TFicheVuesResultat : public QWidget {
 public:
  TFicheVuesResultat(const EtatVuesResultat& Etat, const char* Nom, const char* NomPanneau, const char* NomBoutons);

  TVekPanel* PanelVues;
  TVekPanel* PanelBoutons;
  TVekSpeedButton* BtnAffResultatMoyenne;
  TVekSpeedButton* BtnAffResultatGraphique;
  const EtatVuesResultat Etat;

  void BtnAfficherClick(TVekSpeedButton* Sender);
};

// The frame's operations; Fiche may be nil.
void AfficherVueResultat(const EtatVuesResultat& Etat, TFicheVuesResultat* Fiche, uint8_t Vue, int32_t SousOnglet);
void PoserBoutonsVues(const EtatVuesResultat& Etat, TFicheVuesResultat* Fiche);
void PermuterVueResultat(const EtatVuesResultat& Etat, TFicheVuesResultat* Fiche, uint8_t Vue);
void MasquerVuesResultat(const EtatVuesResultat& Etat);
// Docks the new form's panels into the host and shows the last view.
void OuvrirVuesResultat(TFicheVuesResultat* Fiche, QWidget* Hote);
// Hides the views and gives the panels back to the form, which the caller then releases.
void FermerVuesResultat(TFicheVuesResultat* Fiche);
// Places the panels for the screen width; the width of the views, or -1 when closed.
int RetaillerVuesResultat(TFicheVuesResultat* Fiche);

class TFicheAffichageResultatGroupeClasse : public TFicheVuesResultat {
 public:
  explicit TFicheAffichageResultatGroupeClasse();

  TVekPanel* PanelResultatGroupeClasse;
  TVekPanel* PanelBoutonsResultatGroupeClasse;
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
