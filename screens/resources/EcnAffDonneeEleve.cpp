/*
 * Adapts the shared two-view form to the student tab and supplies the blank panel that serves as
 * its view 1. Calls pass through the table to either that panel or the student record, whose
 * functions depend on ProfesseurCourant. The table must be initialised again when the user
 * changes, as it holds the choice made at that moment. Both forms are freed later than they are
 * hidden, so showing one again first cancels a pending release.
 */
#include "EcnAffDonneeEleve.h"
#include "VCLAlign.h"

#include "EcnAffInfosEleve.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstEleve.h"
#include "EcnLstEleveSelection.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "Traduc.h"

#include <algorithm>

namespace {

void Rien(QWidget*, int32_t) {}
void Rien() {}
void Rien(uint8_t) {}
void RafraichirFiche(uint8_t) { RafraichirInfosEleve(); }
void RafraichirFicheClient(uint8_t) { RafraichirInfosEleveClient(); }

// Entry 2 starts with the full record whoever the user is; InitialiserVuesDonneeEleve puts in the
// teacher's functions.
TableVuesDonnee TableInitiale() {
  TableVuesDonnee t;
  t.Vues[0] = {clBtnFace, 0, Rien, Rien, Rien, Rien};
  t.Vues[1] = {0x00FFFF, 0, AfficherEnListe, MasquerEnListe, RafraichirEnListe, RetaillerEnListe};
  t.Vues[2] = {0xFFFF00, 0, AfficherInfosEleve, MasquerInfosEleve, RafraichirFiche, RetaillerInfosEleve};
  return t;
}

}  // namespace

TableVuesDonnee VuesDonneeEleve = TableInitiale();
bool EnListeAffichee = false;

// The base constructor has already made and placed the buttons, so their names, hints and
// positions are replaced here. At x = 32 and 25 wide, the second one ends at 57, still inside the
// 59 wide panel.
TFicheAffichageDonneeEleve::TFicheAffichageDonneeEleve(QWidget* Parent)
    : TFicheAffichageDonneeEleves(QStringLiteral("Eleve"), VuesDonneeEleve, RetaillerListeRessource, Parent) {
  BtnAfficherListe->setObjectName(QStringLiteral("BtnAfficherListeClasses"));
  BtnAfficherListe->setToolTip(Traduire("EcnAffDonneeEleveListeClasses", QString::fromUtf8("Liste des élèves")));
  // The hint is spelled so.
  BtnAfficherInfosEleves->setToolTip(Traduire("EcnAffDonneeEleveFicheEleve", QString::fromUtf8("Fiches èlèves")));
  BtnAfficherListe->move(4, 0);
  BtnAfficherInfosEleves->move(32, 0);
  // Shown again, the record opens on its first page.
  PremierePageAuRetour = true;
}

void InitialiserVuesDonneeEleve() {
  // Saved first because the fresh table resets the sub-tab to 0. A last sub-tab of 3 survives the
  // reload when ProfesseurCourant is 0 and becomes 0 otherwise.
  const uint8_t dernier = static_cast<uint8_t>(VuesDonneeEleve.Vues[2].DernierSousOnglet);
  VuesDonneeEleve = TableInitiale();
  VuesDonneeEleve.Vues[2].DernierSousOnglet = dernier;
  if (ProfesseurCourant != 0)
    VuesDonneeEleve.Vues[2] = {0xFFFF00, 0, AfficherInfosEleveClient, MasquerInfosEleveClient, RafraichirFicheClient,
                               RetaillerInfosEleveClient};
  VuesDonneeEleve.Vues[2].DernierSousOnglet = ProfesseurCourant != 0 ? 0 : dernier;
  VuesDonneeEleve.Courante = 0;
}

void AfficherDonneeEleve(QWidget* Hote) {
  if (FicheAffichageDonneeEleve != nullptr && FicheAffichageDonneeEleve->Affichee) return;
  if (FicheAffichageDonneeEleve != nullptr && AnnulerLiberationFiche(FicheAffichageDonneeEleve)) {
    delete FicheAffichageDonneeEleve;
    FicheAffichageDonneeEleve = nullptr;
  }
  FicheAffichageDonneeEleve = new TFicheAffichageDonneeEleve;
  FicheAffichageDonneeEleve->Afficher(Hote);
}

void MasquerDonneeEleve() {
  TFicheAffichageDonneeEleve* f = FicheAffichageDonneeEleve;
  if (f == nullptr || !f->Affichee) return;
  f->Masquer();
  // The base form hides view 2 through the table, which may hold the teacher's functions; this
  // direct call closes the full record in both cases.
  MasquerInfosEleve();
  LibererFicheDifferee(FicheAffichageDonneeEleve, &FicheAffichageDonneeEleve);
}

// Refreshes both forms of the record without asking the table which one is in use.
void RafraichirDonneeEleve() {
  if (FicheAffichageDonneeEleve == nullptr || !FicheAffichageDonneeEleve->Affichee) return;
  RafraichirInfosEleve();
  RafraichirInfosEleveClient();
}

void RetaillerDonneeEleve() {
  if (FicheAffichageDonneeEleve != nullptr) FicheAffichageDonneeEleve->Retailler();
}

void PermuterVueDonneeEleve(uint8_t Vue) {
  if (FicheAffichageDonneeEleve != nullptr && FicheAffichageDonneeEleve->Affichee) FicheAffichageDonneeEleve->PermuterVue(Vue);
}

void FermerVuesDonneeEleve() {
  if (FicheAffichageDonneeEleve != nullptr && FicheAffichageDonneeEleve->Affichee) FicheAffichageDonneeEleve->ChangerVue(0, 0);
  // Also reached when the form is hidden, where a remembered view would otherwise come back at the
  // next showing.
  VuesDonneeEleve.Courante = 0;
}

TFicheAffichageEnListe::TFicheAffichageEnListe(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageEnListe"));
  PanelEnListe = new TVekPanel(this);
  PanelEnListe->setObjectName(QStringLiteral("PanelEnListe"));
  PanelEnListe->SetColor(clSilver);
  PanelEnListe->SetBevelInner(bvRaised);
  PanelEnListe->hide();
}

void AfficherEnListe(QWidget* Hote, int32_t) {
  // Tests the flag and not the pointer, because the pointer may still be set while a hidden form
  // waits for its release.
  if (EnListeAffichee) return;
  if (FicheAffichageEnListe != nullptr && AnnulerLiberationFiche(FicheAffichageEnListe)) {
    delete FicheAffichageEnListe;
    FicheAffichageEnListe = nullptr;
  }
  EnListeAffichee = true;
  FicheAffichageEnListe = new TFicheAffichageEnListe;
  AncrerDansHote(FicheAffichageEnListe->PanelEnListe, Hote);
  FicheAffichageEnListe->PanelEnListe->setGeometry(Hote->rect());
  FicheAffichageEnListe->PanelEnListe->show();
}

void MasquerEnListe() {
  if (!EnListeAffichee || FicheAffichageEnListe == nullptr) return;
  FicheAffichageEnListe->PanelEnListe->hide();
  // Back under its form, the panel is deleted with it and not with the host.
  FicheAffichageEnListe->PanelEnListe->setParent(FicheAffichageEnListe);
  EnListeAffichee = false;
  LibererFicheDifferee(FicheAffichageEnListe, &FicheAffichageEnListe);
}

// The panel shows no data, but the table entry needs a function to call.
void RafraichirEnListe(uint8_t) {}

void RetaillerEnListe() {
  if (!EnListeAffichee) return;
  // No right-hand part: the list has the whole width.
  AppliquerRegleDisposition(0);
  // Set after the layout rule so that this height is the one that stays: 600 gives 580, and a
  // usable height under 20 gives 0 instead of a negative one.
  HauteurZoneDroite = std::max(0, HauteurUtile - 20);
}
