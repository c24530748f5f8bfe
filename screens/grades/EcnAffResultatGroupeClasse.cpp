/*
 * Runs a results area that shows either the averages table or the graphs, chosen by two buttons.
 * Each view is an entry of function pointers in an array indexed by view number, 0 meaning none,
 * and the shared functions reach that array and the state flags through an EtatVuesResultat.
 * Opening builds a form and moves its two panels into the host; switching hides the other view
 * before showing the new one; closing remembers the view, hides it and takes the panels back. The
 * dispatcher does not write the current view number itself: the table's show and hide functions do
 * that for view 1.
 */
#include "EcnAffResultatGroupeClasse.h"

#include "EcnAffResultatClasseGraphique.h"
#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstEleveSelection.h"
#include "EcnVide.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QPainter>

#include <algorithm>

TFicheAffichageResultatGroupeClasse* FicheAffichageResultatGroupeClasse = nullptr;
uint8_t VueResultatGroupeClasse = 0;
uint8_t DerniereVueResultatGroupeClasse = 1;
bool ResultatsGroupeClasseOuverts = false;

namespace {

constexpr int32_t LargeursZone[4] = {400, 500, 600, 800};

// Empty functions, one per pointer signature: the overload follows the field it fills, and callers
// need no null test, even for view 0.
void Rien(QWidget*, int32_t) {}
void Rien() {}
void Rien(uint8_t) {}

// View 1: the averages table, laid over the host's whole panel.
void AfficherTableau(QWidget* Hote, int32_t) {
  VueResultatGroupeClasse = 1;
  OuvrirTableauMoyennes(Hote);
}
// The Ecartis tab opens the same table: only this view's own is closed.
void MasquerTableau() {
  if (VueResultatGroupeClasse != 1) return;
  FermerTableauMoyennes();
  VueResultatGroupeClasse = 0;
}
void RafraichirTableau(uint8_t) { RafraichirTableauMoyennes(); }
void RetaillerTableau() {
  if (FicheAffichageResultatGroupeClasseMoyenne != nullptr && FicheAffichageResultatGroupeClasse != nullptr)
    FicheAffichageResultatGroupeClasseMoyenne->PanelAffichageResultatGroupeClasseMoyenne->setGeometry(
        FicheAffichageResultatGroupeClasse->PanelResultatGroupeClasse->rect());
  RetaillerTableauMoyennes();
}


const EtatVuesResultat EtatGroupeClasse{&VuesResultatGroupeClasse, &VueResultatGroupeClasse, &DerniereVueResultatGroupeClasse,
                             &ResultatsGroupeClasseOuverts};

}  // namespace

// Indexed by view number. After the descriptor come show, hide, refresh and resize; the graph
// entry has an empty refresh, so a refresh sent through this array does nothing to the graphs.
std::array<VueResultat, 3> VuesResultatGroupeClasse = {{VueResultat{{0, clBtnFace, false}, Rien, Rien, Rien, Rien},
    VueResultat{{0, 0x0000FFFF, false}, AfficherTableau, MasquerTableau, RafraichirTableau, RetaillerTableau},
    VueResultat{{0, 0x00FFFF00, false}, AfficherVueGraphesClasse, MasquerVueGraphesClasse, Rien, RetaillerVueGraphesClasse}}};


// Draws the icon in code: for view 2, three bars that all end on the baseline y = 15 (8 + 7, 3 +
// 12, 6 + 9); for any other value, a small ruled grid.
QImage GlypheVueResultat(uint8_t Vue) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  if (Vue == 2) {
    p.fillRect(2, 8, 3, 7, QColor(0, 0, 200));
    p.fillRect(6, 3, 3, 12, QColor(200, 0, 0));
    p.fillRect(10, 6, 3, 9, QColor(0, 150, 0));
    p.setPen(Qt::black);
    p.drawLine(1, 15, 14, 15);
  } else {
    p.setPen(Qt::black);
    p.drawRect(1, 2, 13, 11);
    for (int y = 5; y <= 11; y += 3) p.drawLine(1, y, 14, y);
    p.drawLine(6, 2, 6, 13);
  }
  return image;
}

TFicheVuesResultat::TFicheVuesResultat(const EtatVuesResultat& EtatVues, const char* Nom, const char* NomPanneau,
                                       const char* NomBoutons)
    : QWidget(nullptr), Etat(EtatVues) {
  setObjectName(QLatin1String(Nom));
  PanelVues = new TVekPanel(this);
  PanelVues->setObjectName(QLatin1String(NomPanneau));
  PanelVues->SetBevelOuter(bvNone);
  PanelVues->SetColor(clSilver);
  PanelBoutons = new TVekPanel(this);
  PanelBoutons->setObjectName(QLatin1String(NomBoutons));
  PanelBoutons->SetBevelOuter(bvNone);
  PanelBoutons->resize(59, 26);
  // Tag carries the view number, used for the icon here and by BtnAfficherClick to switch. The
  // shared group index makes the two buttons exclusive.
  auto bouton = [this](const char* NomBouton, int Tag, const char* Cle, const char* Aide, int x) {
    auto* b = new TVekSpeedButton(PanelBoutons);
    b->setObjectName(QLatin1String(NomBouton));
    b->setProperty("Tag", Tag);
    b->SetGlyph(GlypheVueResultat(static_cast<uint8_t>(Tag)));
    b->setToolTip(Traduire(Cle, QString::fromUtf8(Aide)));
    b->SetFlat(true);
    b->SetGroupIndex(1);
    b->SetAllowAllUp(true);  // both up while no view is shown
    b->setGeometry(x, 0, 25, 25);
    b->OnClick = [this](TVekSpeedButton* s) { BtnAfficherClick(s); };
    return b;
  };
  BtnAffResultatMoyenne = bouton("BtnAffResultatMoyenne", 1, "EcnAffResultatBtnMoyenne", "Tableau des moyennes", 4);
  BtnAffResultatGraphique = bouton("BtnAffResultatGraphique", 2, "EcnAffResultatBtnGraphique", "Graphiques", 30);
  PanelVues->hide();
  PanelBoutons->hide();
}

void TFicheVuesResultat::BtnAfficherClick(TVekSpeedButton* Sender) {
  if (Sender == nullptr) return;
  // A grade being typed is cancelled and the buttons show the view that stays.
  if (AnnulerEditionEnCours()) {
    PoserBoutonsVues(Etat, this);
    return;
  }
  // The group allows both buttons up, so a click on the current view's button could release it; it
  // is pressed again here, and PermuterVueResultat then returns without changing anything.
  Sender->SetDown(true);
  PermuterVueResultat(Etat, this, static_cast<uint8_t>(Sender->property("Tag").toInt()));
}

// Vue 0 hides both views and shows none, and so does a null form for the view it cannot host. The
// current view with another sub-tab is shown again without being hidden first.
void AfficherVueResultat(const EtatVuesResultat& Etat, TFicheVuesResultat* Fiche, uint8_t Vue, int32_t SousOnglet) {
  if (Vue > 2) return;
  std::array<VueResultat, 3>& vues = *Etat.Vues;
  if (Vue == *Etat.Vue && SousOnglet == vues[Vue].Descripteur.DernierSousOnglet) return;
  // Hide is called even on a view that is not shown, so a hide function has to tolerate that, as
  // MasquerTableau does. Hiding comes first because MasquerTableau acts only while the current
  // view is 1: with the number already changed, the table would stay open.
  for (uint8_t v = 1; v <= 2; ++v)
    if (v != Vue) vues[v].Masquer();
  if (Vue != 0 && Fiche != nullptr) vues[Vue].Afficher(Fiche->PanelVues, SousOnglet);
}

void PoserBoutonsVues(const EtatVuesResultat& Etat, TFicheVuesResultat* Fiche) {
  if (Fiche == nullptr) return;
  Fiche->BtnAffResultatMoyenne->SetDown(*Etat.Vue == 1);
  Fiche->BtnAffResultatGraphique->SetDown(*Etat.Vue == 2);
}

void PermuterVueResultat(const EtatVuesResultat& Etat, TFicheVuesResultat* Fiche, uint8_t Vue) {
  if (Vue < 1 || Vue > 2 || Vue == *Etat.Vue) return;
  AfficherVueResultat(Etat, Fiche, Vue, (*Etat.Vues)[Vue].Descripteur.DernierSousOnglet);
  PoserBoutonsVues(Etat, Fiche);
  CalculerTailleEcran(true);
}

// Unlike FermerVuesResultat, this leaves the panels in the host and does not record the view for
// the next opening.
void MasquerVuesResultat(const EtatVuesResultat& Etat) {
  for (uint8_t v = 1; v <= 2; ++v) (*Etat.Vues)[v].Masquer();
}

// Fiche and Hote must not be null: they are used untested, and AfficherResultatsGroupeClasse
// checks the host and creates the form beforehand.
void OuvrirVuesResultat(TFicheVuesResultat* Fiche, QWidget* Hote) {
  const EtatVuesResultat& e = Fiche->Etat;
  *e.Ouvert = true;
  Fiche->PanelVues->hide();
  Fiche->PanelBoutons->hide();
  AncrerDansHote(Fiche->PanelVues, Hote);
  AncrerDansHote(Fiche->PanelBoutons, Hote);
  const int largeur = std::min(LargeursZone[std::clamp(ClasseLargeurEcran, 1, 4) - 1], Hote->width());
  Fiche->PanelVues->setGeometry(std::max(0, Hote->width() - largeur), 30, largeur, std::max(0, Hote->height() - 30));
  // When no view is current, as after the table was closed, the remembered one is reopened, on
  // sub-tab 0.
  AfficherVueResultat(e, Fiche, *e.Vue != 0 ? *e.Vue : *e.DerniereVue, 0);
  PoserBoutonsVues(e, Fiche);
  Fiche->PanelVues->show();
  Fiche->PanelBoutons->show();
}

void FermerVuesResultat(TFicheVuesResultat* Fiche) {
  const EtatVuesResultat& e = Fiche->Etat;
  Fiche->PanelVues->hide();
  Fiche->PanelBoutons->hide();
  // Recorded first, because hiding the table sets the current view to 0 and the choice would be
  // lost.
  if (*e.Vue != 0) *e.DerniereVue = *e.Vue;
  AfficherVueResultat(e, Fiche, 0, 0);
  Fiche->PanelVues->setParent(Fiche);
  Fiche->PanelBoutons->setParent(Fiche);
  *e.Ouvert = false;
}

// Gives the new panel width, or -1 when nothing was laid out: no form, area closed, or panels not
// in a host. Width class 4 in a host 700 wide gives min(800, 700) = 700 and a LargeurZoneDroite of
// 710.
int RetaillerVuesResultat(TFicheVuesResultat* Fiche) {
  if (Fiche == nullptr || !*Fiche->Etat.Ouvert) return -1;
  QWidget* hote = Fiche->PanelVues->parentWidget();
  if (hote == nullptr || hote == Fiche) return -1;
  HauteurZoneDroite = HauteurUtile - 20;
  const int largeur = std::min(LargeursZone[std::clamp(ClasseLargeurEcran, 1, 4) - 1], std::max(0, hote->width()));
  TVekPanel* b = Fiche->PanelBoutons;
  b->move(std::max(0, hote->width() - b->width() - 5), 0);
  Fiche->PanelVues->setGeometry(std::max(0, hote->width() - largeur), 30, largeur, std::max(0, hote->height() - 30));
  (*Fiche->Etat.Vues)[*Fiche->Etat.Vue].Retailler();
  LargeurZoneDroite = largeur + 10;
  return largeur;
}

// The base is built first, so PanelVues and PanelBoutons exist when the two members take them as
// further names for the same panels.
TFicheAffichageResultatGroupeClasse::TFicheAffichageResultatGroupeClasse()
    : TFicheVuesResultat(EtatGroupeClasse, "FicheAffichageResultatGroupeClasse", "PanelResultatGroupeClasse",
                         "PanelBoutonsResultatGroupeClasse"),
      PanelResultatGroupeClasse(PanelVues),
      PanelBoutonsResultatGroupeClasse(PanelBoutons) {}

void InitialiserVuesResultatGroupeClasse() {
  for (VueResultat& v : VuesResultatGroupeClasse) v.Descripteur.DernierSousOnglet = 0;
}

void PermuterVueResultatGroupeClasse(uint8_t Vue) { PermuterVueResultat(EtatGroupeClasse, FicheAffichageResultatGroupeClasse, Vue); }

void MasquerVuesResultatGroupeClasse() { MasquerVuesResultat(EtatGroupeClasse); }

void AfficherResultatsGroupeClasse(QWidget* Hote) {
  if (ResultatsGroupeClasseOuverts || Hote == nullptr) return;
  if (FicheAffichageResultatGroupeClasse != nullptr && AnnulerLiberationFiche(FicheAffichageResultatGroupeClasse))
    delete FicheAffichageResultatGroupeClasse;
  FicheAffichageResultatGroupeClasse = new TFicheAffichageResultatGroupeClasse;
  OuvrirVuesResultat(FicheAffichageResultatGroupeClasse, Hote);
}

void MasquerResultatsGroupeClasse() {
  if (!ResultatsGroupeClasseOuverts) return;
  TFicheAffichageResultatGroupeClasse* f = FicheAffichageResultatGroupeClasse;
  // Without a form the shared close cannot run, so its bookkeeping is done here: remember the
  // view, hide both, clear the open flag.
  if (f == nullptr) {
    if (VueResultatGroupeClasse != 0) DerniereVueResultatGroupeClasse = VueResultatGroupeClasse;
    AfficherVueResultat(EtatGroupeClasse, nullptr, 0, 0);
    ResultatsGroupeClasseOuverts = false;
    return;
  }
  FermerVuesResultat(f);
  LibererFicheDifferee(f, &FicheAffichageResultatGroupeClasse);
}

void RafraichirResultatsGroupeClasse(uint8_t Argument) {
  if (!ResultatsGroupeClasseOuverts) return;
  // View 0 is a valid index and refreshes nothing; the student list below is refreshed whichever
  // view is current.
  VuesResultatGroupeClasse[VueResultatGroupeClasse].Rafraichir(Argument);
  RafraichirListeElevesSelection(Argument != 0);
}

void RetaillerResultatsGroupeClasse() {
  // This call also sets LargeurZoneDroite, so it has to precede the layout rule below; on -1 that
  // width was left unchanged.
  if (RetaillerVuesResultat(FicheAffichageResultatGroupeClasse) < 0) return;
  // The room left of the view: the class or group list and, with the graphs, the student pick
  // list under it, both as wide as that room allows.
  AppliquerRegleDisposition(LargeurZoneDroite);
  RetaillerListeElevesSelection();
  RetaillerListeRessource();
}
