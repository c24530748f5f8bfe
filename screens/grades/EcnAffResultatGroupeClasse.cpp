#include "EcnAffResultatGroupeClasse.h"

#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnInactivite.h"
#include "EcnLstEleveSelection.h"
#include "EcnVide.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QPainter>

#include <algorithm>

TFicheAffichageResultatGroupeClasse* FicheAffichageResultatGroupeClasse = nullptr;
uint8_t VueResultatGroupeClasse = 0;
uint8_t DerniereVueResultatGroupeClasse = 1;
bool ResultatsGroupeClasseOuverts = false;

namespace {

constexpr int32_t LargeursZone[4] = {400, 500, 600, 800};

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

// View 2: the class graphs come with their own screen; until then the view is an empty host.
void AfficherGraphes(QWidget*, int32_t) { VueResultatGroupeClasse = 2; }
void MasquerGraphes() {
  if (VueResultatGroupeClasse == 2) VueResultatGroupeClasse = 0;
}

void AfficherVueResultatGroupeClasse(uint8_t Vue, int32_t SousOnglet) {
  if (Vue > 2) return;
  if (Vue == VueResultatGroupeClasse && SousOnglet == VuesResultatGroupeClasse[Vue].Descripteur.DernierSousOnglet) return;
  for (uint8_t v = 1; v <= 2; ++v)
    if (v != Vue) VuesResultatGroupeClasse[v].Masquer();
  if (Vue != 0 && FicheAffichageResultatGroupeClasse != nullptr)
    VuesResultatGroupeClasse[Vue].Afficher(FicheAffichageResultatGroupeClasse->PanelResultatGroupeClasse, SousOnglet);
}

void PoserBoutons() {
  TFicheAffichageResultatGroupeClasse* f = FicheAffichageResultatGroupeClasse;
  if (f == nullptr) return;
  f->BtnAffResultatMoyenne->SetDown(VueResultatGroupeClasse == 1);
  f->BtnAffResultatGraphique->SetDown(VueResultatGroupeClasse == 2);
}

}  // namespace

std::array<VueResultat, 3> VuesResultatGroupeClasse = {{VueResultat{{0, clBtnFace, false}, Rien, Rien, Rien, Rien},
    VueResultat{{0, 0x0000FFFF, false}, AfficherTableau, MasquerTableau, RafraichirTableau, RetaillerTableau},
    VueResultat{{0, 0x00FFFF00, false}, AfficherGraphes, MasquerGraphes, Rien, Rien}}};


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

TFicheAffichageResultatGroupeClasse::TFicheAffichageResultatGroupeClasse(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageResultatGroupeClasse"));
  PanelResultatGroupeClasse = new TVekPanel(this);
  PanelResultatGroupeClasse->setObjectName(QStringLiteral("PanelResultatGroupeClasse"));
  PanelResultatGroupeClasse->SetBevelOuter(bvNone);
  PanelResultatGroupeClasse->SetColor(clSilver);
  PanelBoutonsResultatGroupeClasse = new TVekPanel(this);
  PanelBoutonsResultatGroupeClasse->setObjectName(QStringLiteral("PanelBoutonsResultatGroupeClasse"));
  PanelBoutonsResultatGroupeClasse->SetBevelOuter(bvNone);
  PanelBoutonsResultatGroupeClasse->resize(59, 26);
  auto bouton = [this](const char* Nom, int Tag, const char* Cle, const char* Aide, int x) {
    auto* b = new TVekSpeedButton(PanelBoutonsResultatGroupeClasse);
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
  PanelResultatGroupeClasse->hide();
  PanelBoutonsResultatGroupeClasse->hide();
}

void TFicheAffichageResultatGroupeClasse::BtnAfficherClick(TVekSpeedButton* Sender) {
  if (Sender == nullptr) return;
  if (AnnulerEditionEnCours()) {
    PoserBoutons();
    return;
  }
  Sender->SetDown(true);
  PermuterVueResultatGroupeClasse(static_cast<uint8_t>(Sender->property("Tag").toInt()));
}

void InitialiserVuesResultatGroupeClasse() {
  for (VueResultat& v : VuesResultatGroupeClasse) v.Descripteur.DernierSousOnglet = 0;
}

void PermuterVueResultatGroupeClasse(uint8_t Vue) {
  if (Vue < 1 || Vue > 2 || Vue == VueResultatGroupeClasse) return;
  AfficherVueResultatGroupeClasse(Vue, VuesResultatGroupeClasse[Vue].Descripteur.DernierSousOnglet);
  PoserBoutons();
  CalculerTailleEcran(true);
}

void MasquerVuesResultatGroupeClasse() {
  for (uint8_t v = 1; v <= 2; ++v) VuesResultatGroupeClasse[v].Masquer();
}

void AfficherResultatsGroupeClasse(QWidget* Hote) {
  if (ResultatsGroupeClasseOuverts || Hote == nullptr) return;
  if (FicheAffichageResultatGroupeClasse != nullptr && AnnulerLiberationFiche(FicheAffichageResultatGroupeClasse))
    delete FicheAffichageResultatGroupeClasse;
  auto* f = new TFicheAffichageResultatGroupeClasse;
  FicheAffichageResultatGroupeClasse = f;
  ResultatsGroupeClasseOuverts = true;
  f->PanelResultatGroupeClasse->hide();
  f->PanelBoutonsResultatGroupeClasse->hide();
  f->PanelResultatGroupeClasse->setParent(Hote);
  f->PanelBoutonsResultatGroupeClasse->setParent(Hote);
  const int largeur = std::min(LargeursZone[std::clamp(ClasseLargeurEcran, 1, 4) - 1], Hote->width());
  f->PanelResultatGroupeClasse->setGeometry(std::max(0, Hote->width() - largeur), 30, largeur, std::max(0, Hote->height() - 30));
  const uint8_t vue = VueResultatGroupeClasse != 0 ? VueResultatGroupeClasse : DerniereVueResultatGroupeClasse;
  AfficherVueResultatGroupeClasse(vue, 0);
  PoserBoutons();
  f->PanelResultatGroupeClasse->show();
  f->PanelBoutonsResultatGroupeClasse->show();
}

void MasquerResultatsGroupeClasse() {
  if (!ResultatsGroupeClasseOuverts) return;
  TFicheAffichageResultatGroupeClasse* f = FicheAffichageResultatGroupeClasse;
  if (f != nullptr) {
    f->PanelResultatGroupeClasse->hide();
    f->PanelBoutonsResultatGroupeClasse->hide();
  }
  DerniereVueResultatGroupeClasse = VueResultatGroupeClasse != 0 ? VueResultatGroupeClasse : DerniereVueResultatGroupeClasse;
  AfficherVueResultatGroupeClasse(0, 0);
  if (f != nullptr) {
    f->PanelResultatGroupeClasse->setParent(f);
    f->PanelBoutonsResultatGroupeClasse->setParent(f);
    f->PanelResultatGroupeClasse->show();
    f->PanelBoutonsResultatGroupeClasse->show();
    LibererFicheDifferee(f, &FicheAffichageResultatGroupeClasse);
  }
  ResultatsGroupeClasseOuverts = false;
}

void RafraichirResultatsGroupeClasse(uint8_t Argument) {
  if (!ResultatsGroupeClasseOuverts) return;
  VuesResultatGroupeClasse[VueResultatGroupeClasse].Rafraichir(Argument);
  RafraichirListeElevesSelection(Argument != 0);
}

void RetaillerResultatsGroupeClasse() {
  TFicheAffichageResultatGroupeClasse* f = FicheAffichageResultatGroupeClasse;
  if (!ResultatsGroupeClasseOuverts || f == nullptr) return;
  QWidget* hote = f->PanelResultatGroupeClasse->parentWidget();
  if (hote == nullptr) return;
  HauteurZoneDroite = HauteurUtile - 20;
  const int largeur = std::min(LargeursZone[std::clamp(ClasseLargeurEcran, 1, 4) - 1], std::max(0, hote->width()));
  TVekPanel* b = f->PanelBoutonsResultatGroupeClasse;
  b->move(std::max(0, hote->width() - b->width() - 5), 0);
  f->PanelResultatGroupeClasse->setGeometry(std::max(0, hote->width() - largeur), 30, largeur, std::max(0, hote->height() - 30));
  VuesResultatGroupeClasse[VueResultatGroupeClasse].Retailler();
  LargeurZoneDroite = largeur + 10;
  RetaillerListeRessource();
}
