/*
 * Opens, closes, refreshes and resizes the teachers' results tab, leaving the switching itself to
 * shared view functions. VuesResultatProfesseur holds the handlers of the views and
 * VueResultatProfesseur is the index of the current one; EtatProfesseur hands both, with the last
 * view and the open flag, to those functions. Opening does nothing when the tab is already open,
 * and closing or refreshing does nothing when it is not.
 */
#include "EcnAffResultatProfesseur.h"

#include "EcnAffResultatProfesseurGraphique.h"
#include "EcnAffResultatProfesseurMoyenne.h"
#include "EcnInactivite.h"
#include "EcnLstProfesseur.h"
#include "EcnVide.h"
#include "VCLGraphique.h"

TFicheAffichageResultatProfesseur* FicheAffichageResultatProfesseur = nullptr;
uint8_t VueResultatProfesseur = 0;
uint8_t DerniereVueResultatProfesseur = 1;
bool ResultatsProfesseurOuverts = false;

namespace {

void Rien(QWidget*, int32_t) {}
void Rien() {}
void Rien(uint8_t) {}

const EtatVuesResultat EtatProfesseur{&VuesResultatProfesseur, &VueResultatProfesseur, &DerniereVueResultatProfesseur,
                                      &ResultatsProfesseurOuverts};

}  // namespace

// Entry 0 means that no view is shown. Its handlers do nothing, so a call through index 0 needs no
// test.
std::array<VueResultat, 3> VuesResultatProfesseur = {{VueResultat{{0, clBtnFace, false}, Rien, Rien, Rien, Rien},
    VueResultat{{0, 0x0000FFFF, false}, AfficherMoyennesProfesseur, MasquerMoyennesProfesseur, RafraichirMoyennesProfesseur,
                RetaillerMoyennesProfesseur},
    VueResultat{{0, 0x00FFFF00, false}, AfficherGraphesProfesseur, MasquerGraphesProfesseur, RafraichirGraphesProfesseur,
                RetaillerGraphesProfesseur}}};

TFicheAffichageResultatProfesseur::TFicheAffichageResultatProfesseur()
    : TFicheVuesResultat(EtatProfesseur, "FicheAffichageResultatProfesseur", "PanelResultatProfesseur",
                         "PanelBoutonsResultatProfesseur"),
      PanelResultatProfesseur(PanelVues),
      PanelBoutonsResultatProfesseur(PanelBoutons) {}

void InitialiserVuesResultatProfesseur() {
  for (VueResultat& v : VuesResultatProfesseur) v.Descripteur.DernierSousOnglet = 0;
}

void PermuterVueResultatProfesseur(uint8_t Vue) { PermuterVueResultat(EtatProfesseur, FicheAffichageResultatProfesseur, Vue); }

void MasquerVuesResultatProfesseur() { MasquerVuesResultat(EtatProfesseur); }

void AfficherResultatsProfesseur(QWidget* Hote) {
  if (ResultatsProfesseurOuverts || Hote == nullptr) return;
  // A form closed shortly before may still await its deferred release. If that release can be
  // cancelled, the form is deleted here, before its pointer is overwritten.
  if (FicheAffichageResultatProfesseur != nullptr && AnnulerLiberationFiche(FicheAffichageResultatProfesseur))
    delete FicheAffichageResultatProfesseur;
  FicheAffichageResultatProfesseur = new TFicheAffichageResultatProfesseur;
  OuvrirVuesResultat(FicheAffichageResultatProfesseur, Hote);
}

void MasquerResultatsProfesseur() {
  if (!ResultatsProfesseurOuverts) return;
  TFicheAffichageResultatProfesseur* f = FicheAffichageResultatProfesseur;
  if (f == nullptr) {
    // Without a form the state is closed by hand. The view is remembered first, because the next
    // step switches to view 0.
    if (VueResultatProfesseur != 0) DerniereVueResultatProfesseur = VueResultatProfesseur;
    AfficherVueResultat(EtatProfesseur, nullptr, 0, 0);
    ResultatsProfesseurOuverts = false;
    return;
  }
  FermerVuesResultat(f);
  LibererFicheDifferee(f, &FicheAffichageResultatProfesseur);
}

void RafraichirResultatsProfesseur() {
  if (!ResultatsProfesseurOuverts) return;
  VuesResultatProfesseur[VueResultatProfesseur].Rafraichir(0);
}

void RetaillerResultatsProfesseur() {
  const int largeur = RetaillerVuesResultat(FicheAffichageResultatProfesseur);
  // A negative width ends the call before the form is dereferenced.
  if (largeur < 0) return;
  // With a parent 1000 pixels wide and views 600 wide, the list gets 1000 - 600 - 10 = 390 pixels.
  LargeurLibreListe = std::max(0, FicheAffichageResultatProfesseur->PanelVues->parentWidget()->width() - largeur - 10);
  RetaillerListeProfesseurs();
}
