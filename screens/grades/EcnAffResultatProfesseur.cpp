#include "EcnAffResultatProfesseur.h"

#include "EcnInactivite.h"
#include "EcnLstProfesseur.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Traduc.h"
#include "VCLGraphique.h"


#include <algorithm>

TFicheAffichageResultatProfesseur* FicheAffichageResultatProfesseur = nullptr;
uint8_t VueResultatProfesseur = 0;
uint8_t DerniereVueResultatProfesseur = 1;
bool ResultatsProfesseurOuverts = false;

namespace {

constexpr int32_t LargeursZone[4] = {400, 500, 600, 800};

void Rien(QWidget*, int32_t) {}
void Rien() {}
void Rien(uint8_t) {}

// The teacher averages table and graphs come with their own screens; until then each view is
// an empty host.
void AfficherTableau(QWidget*, int32_t) { VueResultatProfesseur = 1; }
void MasquerTableau() {
  if (VueResultatProfesseur == 1) VueResultatProfesseur = 0;
}
void AfficherGraphes(QWidget*, int32_t) { VueResultatProfesseur = 2; }
void MasquerGraphes() {
  if (VueResultatProfesseur == 2) VueResultatProfesseur = 0;
}

void AfficherVueResultatProfesseur(uint8_t Vue, int32_t SousOnglet) {
  if (Vue > 2) return;
  if (Vue == VueResultatProfesseur && SousOnglet == VuesResultatProfesseur[Vue].Descripteur.DernierSousOnglet) return;
  for (uint8_t v = 1; v <= 2; ++v)
    if (v != Vue) VuesResultatProfesseur[v].Masquer();
  if (Vue != 0 && FicheAffichageResultatProfesseur != nullptr)
    VuesResultatProfesseur[Vue].Afficher(FicheAffichageResultatProfesseur->PanelResultatProfesseur, SousOnglet);
}

void PoserBoutons() {
  TFicheAffichageResultatProfesseur* f = FicheAffichageResultatProfesseur;
  if (f == nullptr) return;
  f->BtnAffResultatMoyenne->SetDown(VueResultatProfesseur == 1);
  f->BtnAffResultatGraphique->SetDown(VueResultatProfesseur == 2);
}

}  // namespace

std::array<VueResultat, 3> VuesResultatProfesseur = {{VueResultat{{0, clBtnFace, false}, Rien, Rien, Rien, Rien},
    VueResultat{{0, 0x0000FFFF, false}, AfficherTableau, MasquerTableau, Rien, Rien},
    VueResultat{{0, 0x00FFFF00, false}, AfficherGraphes, MasquerGraphes, Rien, Rien}}};


TFicheAffichageResultatProfesseur::TFicheAffichageResultatProfesseur(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageResultatProfesseur"));
  PanelResultatProfesseur = new TVekPanel(this);
  PanelResultatProfesseur->setObjectName(QStringLiteral("PanelResultatProfesseur"));
  PanelResultatProfesseur->SetBevelOuter(bvNone);
  PanelResultatProfesseur->SetColor(clSilver);
  PanelBoutonsResultatProfesseur = new TVekPanel(this);
  PanelBoutonsResultatProfesseur->setObjectName(QStringLiteral("PanelBoutonsResultatProfesseur"));
  PanelBoutonsResultatProfesseur->SetBevelOuter(bvNone);
  PanelBoutonsResultatProfesseur->resize(59, 26);
  auto bouton = [this](const char* Nom, int Tag, const char* Cle, const char* Aide, int x) {
    auto* b = new TVekSpeedButton(PanelBoutonsResultatProfesseur);
    b->setObjectName(QLatin1String(Nom));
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
  PanelResultatProfesseur->hide();
  PanelBoutonsResultatProfesseur->hide();
}

void TFicheAffichageResultatProfesseur::BtnAfficherClick(TVekSpeedButton* Sender) {
  if (Sender == nullptr) return;
  if (AnnulerEditionEnCours()) {
    PoserBoutons();
    return;
  }
  Sender->SetDown(true);
  PermuterVueResultatProfesseur(static_cast<uint8_t>(Sender->property("Tag").toInt()));
}

void InitialiserVuesResultatProfesseur() {
  for (VueResultat& v : VuesResultatProfesseur) v.Descripteur.DernierSousOnglet = 0;
}

void PermuterVueResultatProfesseur(uint8_t Vue) {
  if (Vue < 1 || Vue > 2 || Vue == VueResultatProfesseur) return;
  AfficherVueResultatProfesseur(Vue, VuesResultatProfesseur[Vue].Descripteur.DernierSousOnglet);
  PoserBoutons();
  CalculerTailleEcran(true);
}

void MasquerVuesResultatProfesseur() {
  for (uint8_t v = 1; v <= 2; ++v) VuesResultatProfesseur[v].Masquer();
}

void AfficherResultatsProfesseur(QWidget* Hote) {
  if (ResultatsProfesseurOuverts || Hote == nullptr) return;
  if (FicheAffichageResultatProfesseur != nullptr && AnnulerLiberationFiche(FicheAffichageResultatProfesseur))
    delete FicheAffichageResultatProfesseur;
  auto* f = new TFicheAffichageResultatProfesseur;
  FicheAffichageResultatProfesseur = f;
  ResultatsProfesseurOuverts = true;
  f->PanelResultatProfesseur->hide();
  f->PanelBoutonsResultatProfesseur->hide();
  f->PanelResultatProfesseur->setParent(Hote);
  f->PanelBoutonsResultatProfesseur->setParent(Hote);
  const int largeur = std::min(LargeursZone[std::clamp(ClasseLargeurEcran, 1, 4) - 1], Hote->width());
  f->PanelResultatProfesseur->setGeometry(std::max(0, Hote->width() - largeur), 30, largeur, std::max(0, Hote->height() - 30));
  const uint8_t vue = VueResultatProfesseur != 0 ? VueResultatProfesseur : DerniereVueResultatProfesseur;
  AfficherVueResultatProfesseur(vue, 0);
  PoserBoutons();
  f->PanelResultatProfesseur->show();
  f->PanelBoutonsResultatProfesseur->show();
}

void MasquerResultatsProfesseur() {
  if (!ResultatsProfesseurOuverts) return;
  TFicheAffichageResultatProfesseur* f = FicheAffichageResultatProfesseur;
  if (f != nullptr) {
    f->PanelResultatProfesseur->hide();
    f->PanelBoutonsResultatProfesseur->hide();
  }
  DerniereVueResultatProfesseur = VueResultatProfesseur != 0 ? VueResultatProfesseur : DerniereVueResultatProfesseur;
  AfficherVueResultatProfesseur(0, 0);
  if (f != nullptr) {
    f->PanelResultatProfesseur->setParent(f);
    f->PanelBoutonsResultatProfesseur->setParent(f);
    f->PanelResultatProfesseur->show();
    f->PanelBoutonsResultatProfesseur->show();
    LibererFicheDifferee(f, &FicheAffichageResultatProfesseur);
  }
  ResultatsProfesseurOuverts = false;
}

void RafraichirResultatsProfesseur() {
  if (!ResultatsProfesseurOuverts) return;
  VuesResultatProfesseur[VueResultatProfesseur].Rafraichir(0);
}

void RetaillerResultatsProfesseur() {
  TFicheAffichageResultatProfesseur* f = FicheAffichageResultatProfesseur;
  if (!ResultatsProfesseurOuverts || f == nullptr) return;
  QWidget* hote = f->PanelResultatProfesseur->parentWidget();
  if (hote == nullptr) return;
  HauteurZoneDroite = HauteurUtile - 20;
  const int largeur = std::min(LargeursZone[std::clamp(ClasseLargeurEcran, 1, 4) - 1], std::max(0, hote->width()));
  TVekPanel* b = f->PanelBoutonsResultatProfesseur;
  b->move(std::max(0, hote->width() - b->width() - 5), 0);
  f->PanelResultatProfesseur->setGeometry(std::max(0, hote->width() - largeur), 30, largeur, std::max(0, hote->height() - 30));
  VuesResultatProfesseur[VueResultatProfesseur].Retailler();
  LargeurZoneDroite = largeur + 10;
  LargeurLibreListe = std::max(0, hote->width() - largeur - 10);
  RetaillerListeProfesseurs();
}
