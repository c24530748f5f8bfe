#include "Demarrage.h"

#include "EcnFicheService.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstGroupe.h"
#include "EcnLstMatiere.h"
#include "EcnLstProfesseur.h"
#include "EcnLstSelection.h"
#include "EcnMenus.h"
#include "EcnPrincipal.h"
#include "EcnVide.h"
#include "ExemplaireUnique.h"
#include "FicheSaisies.h"
#include "Interaction.h"
#include "KalFichier.h"
#include "KalShell.h"
#include "ParamRegistre.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VclFichi.h"
#include "VclPrint.h"
#include "VekMessage.h"

#include <QApplication>
#include <QFontInfo>
#include <QWindow>

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<TPiloteInactivite> PiloteInactivite;

void RamenerAuPremierPlan() {
  if (EcranPrincipal == nullptr) return;
  if (EcranPrincipal->isMinimized()) EcranPrincipal->showNormal();
  EcranPrincipal->raise();
  EcranPrincipal->activateWindow();
}

}  // namespace

void CreerFiches() {
  EcranPrincipal = new TEcranPrincipal;
  FicheSaisies = new TFicheSaisies;
  // 16 pixels read as 12 points only at 96 pixels per inch.
  QLabel* test = EcranPrincipal->LabelTestPolice;
  PetitesPolices = std::lround(test->font().pixelSize() * 72.0 / test->logicalDpiY()) == 12;
  FicheMenus = new TFicheMenus;
  FicheVide = new TFicheVide;
  FicheVide->PanelVide->setParent(EcranPrincipal->ZoneClient);
  FicheSelection = new TFicheSelection;
  FicheService = new TFicheService;
  FicheListeMatieres = new TFicheListeMatieres;
  FicheListeProfesseurs = new TFicheListeProfesseurs;
  FicheListeGroupes = new TFicheListeGroupes;
  FicheListeClasses = new TFicheListeClasses;
  FicheListeEleves = new TFicheListeEleves;
  PiloteInactivite = std::make_unique<TPiloteInactivite>([] {
    if (FicheMenus != nullptr) FicheMenus->GererInactivite();
  });
}

void DetruireFiches() {
  PiloteInactivite.reset();
  LibererFichesDifferees();
  delete FicheListeEleves;
  FicheListeEleves = nullptr;
  delete FicheListeClasses;
  FicheListeClasses = nullptr;
  delete FicheListeGroupes;
  FicheListeGroupes = nullptr;
  delete FicheListeProfesseurs;
  FicheListeProfesseurs = nullptr;
  delete FicheListeMatieres;
  FicheListeMatieres = nullptr;
  delete FicheService;
  FicheService = nullptr;
  delete FicheSelection;
  FicheSelection = nullptr;
  delete EcranPrincipal;  // the spacer panel and the tool bar were docked into it
  EcranPrincipal = nullptr;
  delete FicheVide;
  FicheVide = nullptr;
  delete FicheMenus;
  FicheMenus = nullptr;
  delete FicheSaisies;
  FicheSaisies = nullptr;
}

bool Demarrer(const QStringList& Arguments) {
  FixerActivationExemplaire(RamenerAuPremierPlan);
  if (ExemplaireUnique(QStringLiteral("Eskolan Etablissement"))) return false;
  NomApplication = QStringLiteral("ESKOLAN");
  InitialiserRegistre(InitialiserVersion);
  EcrireParametreSession(QStringLiteral("Chemin Executable"), RepertoireExecutable() + QStringLiteral("/"));
  InstallerInteractionGraphique();
  InstallerReglagesImprimante();

  FixerMarquageBase([] {
    if (EcranPrincipal != nullptr) EcranPrincipal->MarquerBaseModifiee();
  });
  MettreAJourTitre = [] {
    if (EcranPrincipal != nullptr) EcranPrincipal->MettreAJourTitre();
  };

  Patienter(Traduire("strChargementEnCours", QStringLiteral("Chargement en cours ...")), CreerFiches);

  PlacementFenetre placement{EcranPrincipal->geometry(), false};
  RestaurerFenetrePrincipale(placement);
  EcranPrincipal->setGeometry(placement.Bornes);
  if (placement.Maximisee)
    EcranPrincipal->showMaximized();
  else
    EcranPrincipal->show();
  EcranPrincipal->RealignerZoneClient();
  CalculerTailleEcran(true);

  OuvrirBaseLigneCommande(Arguments);
  EntreeEnseignant = false;
  return true;
}
