/*
 * Runs a tab that switches between two views through one table of show, hide, refresh and resize
 * functions, indexed by VueSimulationCourante. AfficherResultatSimulation builds a fresh sheet and
 * hands it to the shared OuvrirVuesResultat; MasquerResultatSimulation closes it and releases it
 * later. The shared code reaches the globals here through the pointers in EtatSimulation, so both
 * sides work on the same current view, last view and shown flag. Refreshing and resizing do
 * nothing while the tab is not shown.
 */
#include "EcnAffResultatSimulation.h"

#include "EcnAffResultatSimulationDefinition.h"
#include "EcnAffResultatSimulationVisualisation.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QPainter>

#include <algorithm>

TFicheAffichageResultatSimulation* FicheAffichageResultatSimulation = nullptr;
uint8_t VueSimulationCourante = 0;
uint8_t DerniereVueSimulation = 1;
bool ResultatSimulationAffiche = false;

namespace {

// Fill slot 0 of the table, so the current view can be called without testing for 0. The type of
// the member being filled picks the overload.
void Rien(QWidget*, int32_t) {}
void Rien() {}
void Rien(uint8_t) {}

const EtatVuesResultat EtatSimulation{&VuesResultatSimulation, &VueSimulationCourante, &DerniereVueSimulation,
                                      &ResultatSimulationAffiche};

// "AFFPARAM": a sheet with a pencil.
QImage GlypheParametres() {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.fillRect(2, 1, 9, 13, Qt::white);
  p.drawRect(2, 1, 9, 13);
  for (int y = 4; y <= 10; y += 3) p.drawLine(4, y, 9, y);
  p.setPen(QPen(QColor(200, 120, 0), 2));
  p.drawLine(8, 13, 14, 5);
  return image;
}

}  // namespace

// The index is the view number, so the order must follow the values of VueSimulationCourante: 1
// visualisation, 2 definition.
std::array<VueResultat, 3> VuesResultatSimulation = {{VueResultat{{0, clBtnFace, false}, Rien, Rien, Rien, Rien},
    VueResultat{{0, 0x0000FFFF, false}, AfficherVisualisationSimulation, MasquerVisualisationSimulation,
                RafraichirVisualisationSimulation, DimensionnerVisualisationSimulation},
    VueResultat{{0, 0x00FFFF00, false}, AfficherDefinitionSimulation, MasquerDefinitionSimulation, RafraichirDefinitionSimulation,
                RetaillerDefinitionSimulation}}};

// The four members are second names for widgets the base class has already built; no widget is
// created here.
TFicheAffichageResultatSimulation::TFicheAffichageResultatSimulation()
    : TFicheVuesResultat(EtatSimulation, "FicheAffichageResultatSimulation", "PanelResultatSimulation",
                         "PanelBoutonsResultatSimulation"),
      PanelResultatSimulation(PanelVues),
      PanelBoutonsResultatSimulation(PanelBoutons),
      BtnAffResultatVisualisation(BtnAffResultatMoyenne),
      BtnAffResultatDefinition(BtnAffResultatGraphique) {
  BtnAffResultatVisualisation->setObjectName(QStringLiteral("BtnAffResultatVisualisation"));
  BtnAffResultatVisualisation->setToolTip(Traduire("EcnAffResultatBtnVisualisation", QStringLiteral("Visualisation des simulations")));
  BtnAffResultatDefinition->setObjectName(QStringLiteral("BtnAffResultatDefinition"));
  BtnAffResultatDefinition->setToolTip(Traduire("EcnAffResultatBtnDefinition", QStringLiteral("Edition des simulations")));
  BtnAffResultatDefinition->SetGlyph(GlypheParametres());
}

void InitialiserVuesSimulation() {
  for (VueResultat& v : VuesResultatSimulation) v.Descripteur.DernierSousOnglet = 0;
}

// Acts as a press on the button, so the choice takes the same path as a user's click. Vue 2
// presses definition, any other value visualisation.
void ChoisirVueSimulation(uint8_t Vue) {
  TFicheAffichageResultatSimulation* f = FicheAffichageResultatSimulation;
  if (f == nullptr || !ResultatSimulationAffiche) return;
  f->BtnAfficherClick(Vue == 2 ? f->BtnAffResultatDefinition : f->BtnAffResultatVisualisation);
}

void MasquerVuesSimulation() { MasquerVuesResultat(EtatSimulation); }

void AfficherResultatSimulation(QWidget* Hote) {
  if (ResultatSimulationAffiche || Hote == nullptr) return;
  // A sheet still waiting for its deferred release is deleted here when the cancellation succeeds,
  // before the global is overwritten.
  if (FicheAffichageResultatSimulation != nullptr && AnnulerLiberationFiche(FicheAffichageResultatSimulation))
    delete FicheAffichageResultatSimulation;
  FicheAffichageResultatSimulation = new TFicheAffichageResultatSimulation;
  OuvrirVuesResultat(FicheAffichageResultatSimulation, Hote);
  FicheAffichageResultatSimulation->PanelBoutons->raise();
}

void MasquerResultatSimulation() {
  if (!ResultatSimulationAffiche) return;
  TFicheAffichageResultatSimulation* f = FicheAffichageResultatSimulation;
  if (f == nullptr) {
    // Without a sheet the state is still reset by hand. View 0 is not remembered, so the tab does
    // not reopen on the empty slot.
    if (VueSimulationCourante != 0) DerniereVueSimulation = VueSimulationCourante;
    AfficherVueResultat(EtatSimulation, nullptr, 0, 0);
    ResultatSimulationAffiche = false;
    return;
  }
  FermerVuesResultat(f);
  LibererFicheDifferee(f, &FicheAffichageResultatSimulation);
}

void RafraichirResultatSimulation() {
  if (!ResultatSimulationAffiche) return;
  VuesResultatSimulation[VueSimulationCourante].Rafraichir(0);
}

void RetaillerResultatSimulation() {
  TFicheAffichageResultatSimulation* f = FicheAffichageResultatSimulation;
  if (!ResultatSimulationAffiche || f == nullptr) return;
  QWidget* hote = f->PanelVues->parentWidget();
  if (hote == nullptr || hote == f) return;
  HauteurZoneDroite = HauteurUtile - 20;
  // View 1 at the right of the class list, view 2 over the whole area.
  const int largeur = VueSimulationCourante == 1 ? std::min(f->PanelVues->width(), hote->width()) : hote->width();
  // Placed twice, because the view's Retailler may change the panel's width. In a host 1000 wide,
  // a view 1 panel of 600 starts at x 400; if the view narrows it to 500, the second placement
  // moves it to 500 and LargeurZoneDroite becomes 510.
  f->PanelVues->setGeometry(std::max(0, hote->width() - largeur), 30, largeur, std::max(0, hote->height() - 30));
  VuesResultatSimulation[VueSimulationCourante].Retailler();
  const int vue = VueSimulationCourante == 1 ? f->PanelVues->width() : hote->width();
  f->PanelVues->setGeometry(std::max(0, hote->width() - vue), 30, vue, std::max(0, hote->height() - 30));
  LargeurZoneDroite = vue + 10;
  TVekPanel* b = f->PanelBoutons;
  b->move(std::max(0, hote->width() - b->width() - 5), 0);
  if (VueSimulationCourante == 1) RetaillerListeRessource();
  b->raise();
}
