#include "EcnMenus.h"

#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnPrincipal.h"
#include "KalClasse.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "ParamRegistre.h"
#include "TableInd.h"
#include "VCLAlign.h"

TFicheMenus* FicheMenus = nullptr;
std::function<void()> CreerFichesAccueil;
std::function<void()> LibererFichesAccueil;
std::function<void()> AfficherFicheLogo;
std::function<void()> PlacerFicheLogo;
std::function<void()> FermerFicheSelection;
std::function<bool()> ListeDevoirsAffichee;
std::function<int()> NombreDevoirsSelectionnes;

namespace {

void Appeler(const std::function<void()>& f) {
  if (f) f();
}

uint32_t Courant(void* Table) { return Table != nullptr ? NumeroEnregistrement(Table) : 0; }

void Retourner(void* Table, uint32_t Numero) {
  if (Table != nullptr) AllerAEnregistrement(Table, Numero);
}

}  // namespace

TFicheMenus::TFicheMenus(QWidget* Parent) : QWidget(Parent) {
  setObjectName("FicheMenus");
  SpeedPanel = new TVekPanel(this);
  SpeedPanel->setObjectName("SpeedPanel");
  SpeedPanel->setFixedHeight(30);
  // Its creation gives the main window the start menu and docks the tool bar into it.
  if (EcranPrincipal != nullptr) {
    SpeedPanel->setParent(EcranPrincipal->ZoneClient);
    FixerAlign(SpeedPanel, alTop);
    SpeedPanel->show();
    EcranPrincipal->FixerMenu(MenuDebut);
    EcranPrincipal->RealignerZoneClient();
  }
}

void TFicheMenus::GererInactivite() {
  bool charge = FichierKAL.Charge();
  uint32_t matiere = 0, professeur = 0, classe = 0, groupe = 0;
  if (charge) {
    Appeler(LibererFichesAccueil);
    matiere = Courant(TableMatieres);
    professeur = Courant(TableProfesseurs);
    classe = Courant(TableClasses);
    groupe = Courant(TableGroupes);
  } else {
    Appeler(CreerFichesAccueil);
    Appeler(AfficherFicheLogo);
  }

  if (ListeDevoirsAffichee && ListeDevoirsAffichee())
    SelectionNonVide = NombreDevoirsSelectionnes && NombreDevoirsSelectionnes() > 0;
  else
    SelectionNonVide = DescripteursListesRessources[ListeRessourceCourante].Selection.Nombre > 0;

  MettreAJourBarreOutils();
  MettreAJourMenuDebut();
  MettreAJourMenuFichier();
  MettreAJourMenuEditer();
  MettreAJourMenuExtraire();
  MettreAJourMenuAfficher();
  MettreAJourMenuAfficherProfesseurs();
  MettreAJourMenuParametres();

  if (EcranPrincipal != nullptr && EcranPrincipal->isVisible()) {
    QRect g = EcranPrincipal->normalGeometry();
    bool maximisee = EcranPrincipal->isMaximized();
    if (g != GeometrieFenetre || maximisee != MaximiseeEcrite) {
      SauverFenetrePrincipale(PlacementFenetre{g, maximisee});
      GeometrieFenetre = g;
      MaximiseeEcrite = maximisee;
    }
  }

  LibererFichesDifferees();

  if (charge) {
    Retourner(TableMatieres, matiere);
    Retourner(TableProfesseurs, professeur);
    Retourner(TableClasses, classe);
    Retourner(TableGroupes, groupe);
  }

  if (ActionDifferee.Methode && !(EditionEnCours && EditionEnCours()))
    ActionDifferee.Methode(ActionDifferee.Argument.data());
}

// The menu rules come with the menus' own items.
void TFicheMenus::MettreAJourBarreOutils() {}
void TFicheMenus::MettreAJourMenuDebut() {}
void TFicheMenus::MettreAJourMenuFichier() {}
void TFicheMenus::MettreAJourMenuEditer() {}
void TFicheMenus::MettreAJourMenuExtraire() {}
void TFicheMenus::MettreAJourMenuAfficher() {}
void TFicheMenus::MettreAJourMenuAfficherProfesseurs() {}
void TFicheMenus::MettreAJourMenuParametres() {}
