#include "EcnOnglets.h"

#include "EcnInactivite.h"
#include "EcnPrincipal.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QPointer>

DescripteurOnglet DescripteursOnglets[6];
uint8_t OngletCourant = 0;
DescripteurListeRessource DescripteursListesRessources[6];
DescripteurOnglet OperationsOnglets[6];
DescripteurListeRessource OperationsListesRessources[6];
std::function<void()> InitialiserVues;
std::function<void()> FermerVues;
std::function<bool()> EditionEnCours = [] { return false; };
std::function<bool()> AnnulerEditionEnCours = [] { return false; };

namespace {

constexpr TCouleur CouleursOnglets[6] = {clBtnFace, 0x00FFFF, 0xFFFF00, 0x0080FF, 0x00FF00, 0xC080FF};

bool Annuler() { return AnnulerEditionEnCours && AnnulerEditionEnCours(); }

// The container of an area whose screens do not supply their own operations yet.
QWidget* ZonesVides[6] = {};

DescripteurOnglet OperationsZoneVide(uint8_t Onglet) {
  DescripteurOnglet d;
  // One page only: whatever the sub-tab asked, page 0 is shown.
  d.Afficher = [Onglet](QWidget*, int32_t) {
    QWidget*& zone = ZonesVides[Onglet];
    if (zone == nullptr || OngletCourant != Onglet) {
      if (AnnulerLiberationFiche(zone)) {
        delete zone;
        zone = nullptr;
      }
      auto* panneau = new TVekPanel;
      panneau->setObjectName(QStringLiteral("ZoneOnglet%1").arg(Onglet));
      panneau->setAutoFillBackground(true);
      QPalette p = panneau->palette();
      p.setColor(QPalette::Window, CouleurQt(CouleursOnglets[Onglet]));
      panneau->setPalette(p);
      zone = panneau;
      AncrerDansPrincipal(zone);
    }
    OngletCourant = Onglet;
    DescripteursOnglets[Onglet].DernierSousOnglet = 0;
  };
  d.Masquer = [Onglet] {
    if (OngletCourant != Onglet) return;
    QWidget*& zone = ZonesVides[Onglet];
    if (zone != nullptr) {
      zone->hide();
      RetirerDuPrincipal(zone, nullptr);
      LibererFicheDifferee(zone, &zone);
    }
    OngletCourant = 0;
  };
  d.Rafraichir = [](uint8_t) {};
  d.Retailler = [] {};
  return d;
}

void Appeler(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

void AncrerDansPrincipal(QWidget* Panneau) {
  if (EcranPrincipal == nullptr || Panneau == nullptr) return;
  Panneau->setParent(EcranPrincipal->ZoneClient);
  FixerAlign(Panneau, alClient);
  Panneau->show();
  EcranPrincipal->RealignerZoneClient();
}

void RetirerDuPrincipal(QWidget* Panneau, QWidget* Proprietaire) {
  if (Panneau == nullptr) return;
  Panneau->hide();
  Panneau->setParent(Proprietaire);
  if (EcranPrincipal != nullptr) EcranPrincipal->RealignerZoneClient();
}

void PermuterOnglet(uint8_t Onglet, int32_t SousOnglet) {
  if (Onglet > 5) return;
  if (Onglet == OngletCourant && SousOnglet == DescripteursOnglets[Onglet].DernierSousOnglet) return;
  for (uint8_t i = 1; i <= 5; ++i)
    if (i != Onglet) Appeler(DescripteursOnglets[i].Masquer);
  if (Onglet != 0 && DescripteursOnglets[Onglet].Afficher)
    DescripteursOnglets[Onglet].Afficher(EcranPrincipal, SousOnglet);
}

void PermuterListeRessource(uint8_t Genre, TVekPanel* Hote, uint8_t Argument) {
  if (Genre > 5) return;
  if (Genre != ListeRessourceCourante) {
    for (uint8_t i = 1; i <= 5; ++i) Appeler(DescripteursListesRessources[i].Desactiver);
    ListeRessourceCourante = Genre;
    if (Genre != 0 && DescripteursListesRessources[Genre].Activer)
      DescripteursListesRessources[Genre].Activer(Hote, Argument);
  }
  if (ListeRessourceCourante != 0) Appeler(DescripteursListesRessources[ListeRessourceCourante].Rafraichir);
}

void FermerListeRessource() { PermuterListeRessource(0, nullptr, 0); }

void RafraichirAffichage(bool ListeSeulement, uint8_t Argument) {
  Annuler();
  if (ListeSeulement) {
    Appeler(DescripteursListesRessources[ListeRessourceCourante].Rafraichir);
  } else if (OngletCourant != 0 && DescripteursOnglets[OngletCourant].Rafraichir) {
    DescripteursOnglets[OngletCourant].Rafraichir(Argument);
  }
}

void RetaillerAffichage() {
  Annuler();
  if (OngletCourant != 0) Appeler(DescripteursOnglets[OngletCourant].Retailler);
}

void InitialiserOnglets() {
  OngletCourant = 0;
  for (uint8_t i = 0; i <= 5; ++i) {
    DescripteurOnglet d = OperationsOnglets[i];
    if (i != 0 && !d.Afficher) d = OperationsZoneVide(i);
    d.DernierSousOnglet = 0;
    d.Couleur = CouleursOnglets[i];
    DescripteursOnglets[i] = d;
  }
  ListeRessourceCourante = 0;
  for (uint8_t i = 0; i <= 5; ++i) {
    DescripteurListeRessource d = i == 0 ? DescripteurListeRessource{} : OperationsListesRessources[i];
    InitialiserEnsemble(d.Selection);
    DescripteursListesRessources[i] = d;
  }
  PermuterOnglet(1, 0);
  Appeler(InitialiserVues);
}

void LibererOnglets() {
  PermuterOnglet(0, 0);
  for (DescripteurListeRessource& d : DescripteursListesRessources) {
    if (d.Liste != nullptr) Appeler(d.ViderListe);
    d.Liste = nullptr;
    LibererEnsemble(d.Selection);
  }
  Appeler(FermerVues);
}

void AutoriserEditionListe(TVekSortedStringList* Liste) {
  if (Liste == nullptr) return;
  TVekStringList* l = Liste->Liste();
  if (OngletCourant == OngletRessources) {
    l->SetFixedRows(1);
    Liste->FixerNombreLignes(1, 0);
    l->SetFixedRows(2);
    l->SetVekOptions(static_cast<TVekOptions>(l->VekOptions() | AvecCreation | AvecSuppression | AvecModification));
  } else {
    l->SetFixedRows(1);
    Liste->FixerNombreLignes(0, 0);
    l->SetVekOptions(
        static_cast<TVekOptions>((l->VekOptions() & ~(AvecCreation | AvecSuppression)) | AvecModification));
  }
}

void InterdireEditionListe(TVekSortedStringList* Liste) {
  if (Liste == nullptr) return;
  TVekStringList* l = Liste->Liste();
  l->SetFixedRows(1);
  Liste->FixerNombreLignes(0, 0);
  l->SetVekOptions(static_cast<TVekOptions>(l->VekOptions() & ~(AvecCreation | AvecSuppression | AvecModification)));
}
