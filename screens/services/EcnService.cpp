/*
 * Moves one services display between five tab panels instead of building one for each tab. A page
 * change undocks the display and the resource list, docks them in the new page's panel and
 * remembers the page for the next visit. The functions at the end connect the area to the
 * dispatcher and act only while it is the current one.
 */
#include "EcnService.h"

#include "EcnAffService.h"
#include "EcnInactivite.h"
#include "EcnVide.h"
#include "KalProfesseur.h"
#include "KalShell.h"

#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

TFicheServices::TFicheServices(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheServices"));
  OngletServices = new TOngletsZone(this);
  OngletServices->setObjectName(QStringLiteral("OngletServices"));
  const QString titres[5] = {QStringLiteral("Tous les services"), QStringLiteral("Par professeur"),
                             QStringLiteral("Par classe"), QStringLiteral("Par groupe"), QString::fromUtf8("Par élève")};
  const char* const noms[5] = {"PanelGeneral", "PanelProfesseurs", "PanelClasses", "PanelGroupes", "PanelEleves"};
  RemplirPagesZone(OngletServices, titres, noms, Panneaux, FPageCourante, [this] { OngletServicesChange(); });
}

void TFicheServices::OngletServicesChange() {
  // Both shared views are closed before the index is tested, so they are not left in the previous
  // page's panel even when no page is valid.
  MasquerAffichageServices();
  FermerListeRessource();
  const int page = OngletServices->currentIndex();
  if (page < 0 || page > 4) return;
  FPageCourante = page;
  TVekPanel* hote = Panneaux[static_cast<std::size_t>(page)];
  PermuterListeRessource(GenresPagesServices[page], hote, 1);
  AfficherAffichageServices(hote);
  // The leading :: picks the area number; inside the class the plain name is the tab widget.
  DescripteursOnglets[::OngletServices].DernierSousOnglet = page;
  CalculerTailleEcran(true);
}

void AfficherServices(QWidget*, int32_t SousOnglet) {
  TFicheServices& f = FicheDeZone(FicheServices, OngletServices);
  MontrerPagesZone(f.OngletServices, SousOnglet, [&f] { f.OngletServicesChange(); });
}

void MasquerServices() {
  if (OngletCourant != OngletServices) return;
  // The display is hidden before the page that hosts it is closed, and OngletCourant is cleared
  // last.
  MasquerAffichageServices();
  FermerFicheZone(FicheServices, &TFicheServices::OngletServices);
  OngletCourant = 0;
}

void RafraichirServices(uint8_t) {
  // The area can be current while its display is hidden, hence the second test.
  if (OngletCourant == OngletServices && AffichageServicesOuvert) RafraichirAffichageServices();
}

void RetaillerServices() {
  if (OngletCourant == OngletServices) RetaillerAffichageServices();
}

std::unique_ptr<TZoneEcran> InstallerOngletServices() {
  auto zone = std::make_unique<TZoneFonctions>(OngletServices, AfficherServices, MasquerServices, RafraichirServices,
                                               RetaillerServices);
  zone->AjouterCommande(QStringLiteral("CmdSupprimerSelectionServices"), [] { SupprimerServicesSelectionnesEcran(); });
  zone->AjouterCommande(QStringLiteral("CmdRegrouperMatieresSelection"), [] { AffecterSurMatiereServices(); });
  return zone;
}
