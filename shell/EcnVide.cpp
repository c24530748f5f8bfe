/*
 * Measures the main window's usable area and sorts its width and height into classes.
 * CalculerTailleEcran loads the globals into a TaillesEcran, lets ClasserTailleEcran compare it
 * with the new measurements, then writes the result back. Because the globals hold the last size
 * measured, an unchanged size triggers no new layout unless Forcer is set.
 */
#include "EcnVide.h"

#include "EcnOnglets.h"
#include "EcnPrincipal.h"

int32_t LargeurClient = 0;
int32_t HauteurUtile = 0;
int32_t ClasseLargeurEcran = 1;
uint8_t IndiceLargeurEcran = 0;
int32_t ClasseHauteurEcran = 1;
int32_t HauteurListe = 0;
int32_t LargeurZoneDroite = 0;
int32_t HauteurZoneDroite = 0;
int32_t LargeurLibreListe = 0;
int32_t LargeurMaxColonnes = 0;
int32_t LargeurDefilement = 0;
bool PetitesPolices = true;
TFicheVide* FicheVide = nullptr;

namespace {
// Each read from index 1, ended by 0.
constexpr int32_t SeuilsLargeur[] = {0, 1, 580, 700, 900, 0};
constexpr int32_t SeuilsHauteur[] = {0, 200, 385, 450, 510, 0};
}  // namespace

TFicheVide::TFicheVide(QWidget* Parent) : QWidget(Parent) {
  PanelVide = new TVekPanel(this);
  PanelVide->setObjectName("PanelVide");
  PanelVide->SetBevelOuter(bvNone);
}

bool ClasserTailleEcran(TaillesEcran& t, int32_t Largeur, int32_t Hauteur) {
  bool change = false;
  if (Largeur != t.LargeurClient) {
    // The last threshold not above the width wins: 640 passes 1 and 580 but not 700, which gives
    // class 2.
    for (int i = 1; SeuilsLargeur[i] != 0 && SeuilsLargeur[i] <= Largeur; ++i) t.ClasseLargeur = i;
    t.LargeurClient = Largeur;
    change = true;
  }
  if (Hauteur != t.HauteurUtile) {
    for (int i = 1; SeuilsHauteur[i] != 0 && SeuilsHauteur[i] <= Hauteur; ++i) t.ClasseHauteur = i;
    t.HauteurUtile = Hauteur;
    change = true;
  }
  return change;
}

void PositionnerPanelVide() {
  if (FicheVide == nullptr || FicheVide->PanelVide == nullptr) return;
  // The height is clamped at 0 for windows with less than 30 usable pixels.
  FicheVide->PanelVide->setGeometry(LargeurClient, 30, 0, std::max(0, HauteurUtile - 30));
}

void CalculerTailleEcran(bool Forcer) {
  if (EcranPrincipal == nullptr) return;
  int32_t largeur = EcranPrincipal->LargeurZoneClient();
  int32_t hauteur = EcranPrincipal->HauteurZoneClient() - EcranPrincipal->HauteurBarreOutils() - 32;
  TaillesEcran t{LargeurClient, HauteurUtile, ClasseLargeurEcran, ClasseHauteurEcran};
  bool change = ClasserTailleEcran(t, largeur, hauteur);
  LargeurClient = t.LargeurClient;
  HauteurUtile = t.HauteurUtile;
  ClasseLargeurEcran = t.ClasseLargeur;
  // Zero-based twin of the class: classes 1 to 4 give 0 to 3.
  IndiceLargeurEcran = static_cast<uint8_t>(t.ClasseLargeur - 1);
  ClasseHauteurEcran = t.ClasseHauteur;
  if (Forcer || change) {
    HauteurListe = HauteurUtile - 10;
    // Needs the globals written back above, since it reads LargeurClient and HauteurUtile.
    PositionnerPanelVide();
    RetaillerAffichage();
  }
}
