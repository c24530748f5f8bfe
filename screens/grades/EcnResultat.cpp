/*
 * Runs the results area: a tab control anchored in the main window, whose pages hold the teacher,
 * class, simulation and set-aside results. The dispatcher talks to TZoneResultats, which passes
 * each request to the functions below or to the views. Showing the area creates the form and picks
 * a visible tab; changing page closes all views, then docks the page's resource list and opens its
 * view. Hiding closes them again and hands the form over for release. The actions on the area
 * check OngletCourant first and do nothing when another area is current.
 */
#include "EcnResultat.h"

#include "EcnAffResultatEcartis.h"
#include "EcnAffResultatGroupeClasse.h"
#include "EcnAffResultatProfesseur.h"
#include "EcnAffResultatSimulation.h"
#include "EcnInactivite.h"
#include "EcnLstService.h"
#include "EcnVide.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "Traduc.h"

#include <QEvent>
#include <QFont>

#include <algorithm>

TFicheResultats* FicheResultats = nullptr;

namespace {

// Inside TFicheResultats the name OngletResultats means the tab control and hides this constant,
// so the code uses Zone for the area.
constexpr uint8_t Zone = OngletResultats;

struct PageResultats {
  const char* Nom;
  const char* Cle;
  const char* Titre;
  const char* Panneau;
};

const PageResultats Pages[5] = {
    {"TabProfesseurs", "FicheResultatsTabProfesseursCaption", "Professeurs", "PanelProfesseurs"},
    {"TabClasses", "FicheResultatsTabClassesCaption", "Classes", "PanelClasses"},
    {"TabSimulation", "FicheResultatsTabSimulationCaption", "Simulations", "PanelSimulation"},
    {"TabEcartis", "FicheResultatsTabEcartisCaption", "Ecartis", "PanelEcartis"},
    {"TabEcartisProf", "FicheResultatsTabEcartisProfCaption", "Ecartis professeurs", "PanelEcartisProf"},
};

// Every results view hidden and the resource lists closed.
void FermerVuesResultats() {
  MasquerResultatsProfesseur();
  MasquerResultatsGroupeClasse();
  MasquerResultatSimulation();
  FermerPanneauEcartis();
  FermerListeRessource();
}

class TZoneResultats : public TZoneEcran {
 public:
  TZoneResultats() : TZoneEcran(GenreOnglet, Zone) {}
  void Afficher(QWidget* Hote, int32_t Argument) override { AfficherOngletResultats(Hote, Argument); }
  void Masquer() override { MasquerOngletResultats(); }
  void Rafraichir(uint8_t Argument) override { RafraichirOngletResultats(Argument); }
  void Retailler() override { RetaillerOngletResultats(); }
  void InitialiserVues() override {
    InitialiserVuesResultatProfesseur();
    InitialiserVuesResultatGroupeClasse();
    InitialiserVuesSimulation();
  }
  void FermerVues() override {
    MasquerVuesResultatProfesseur();
    MasquerVuesResultatGroupeClasse();
    MasquerVuesSimulation();
  }
  // The menus' page 1 is the teachers, 2 the classes.
  void PermuterVue(int32_t SousOnglet, int32_t Vue) override {
    // These numbers are one above the tab indexes: the teachers are 1 here but page 0 in Pages.
    // Other values are ignored.
    if (SousOnglet == 1) PermuterVueResultatProfesseur(static_cast<uint8_t>(Vue));
    if (SousOnglet == 2) PermuterVueResultatGroupeClasse(static_cast<uint8_t>(Vue));
  }
  void AjusterOnglets() override {
    // When the area is not current there is nothing to adjust, as a new form sets its tabs itself.
    if (OngletCourant == Zone && FicheResultats != nullptr) FicheResultats->AjusterOnglets();
  }
};

}  // namespace

TFicheResultats::TFicheResultats(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheResultats"));
  OngletResultats = new TOngletsZone(this);
  OngletResultats->setObjectName(QStringLiteral("OngletResultats"));
  Changement = true;  // building the tabs is no tab change
  QFont police(QStringLiteral("Arial"));
  police.setPixelSize(12);
  police.setBold(true);
  for (int i = 0; i < 5; ++i) {
    auto* p = new TVekPanel;
    p->setObjectName(QString::fromLatin1(Pages[i].Panneau));
    p->SetBevelOuter(bvNone);
    p->SetBevelInner(bvNone);
    p->setFont(police);
    p->installEventFilter(this);
    Panneaux[static_cast<std::size_t>(i)] = p;
    OngletResultats->addTab(p, Traduire(Pages[i].Cle, QString::fromUtf8(Pages[i].Titre)));
    OngletResultats->widget(i)->setProperty("NomOnglet", QString::fromLatin1(Pages[i].Nom));
  }
  // Done before currentChanged is connected, so hiding tabs here opens no page.
  AjusterOnglets();
  Changement = false;
  OngletResultats->hide();
  // With a current teacher the first tab is hidden, so a remembered page of 0 is replaced by the
  // classes.
  if (ProfesseurCourant != 0 && DescripteursOnglets[Zone].DernierSousOnglet == 0) DescripteursOnglets[Zone].DernierSousOnglet = 1;

  QObject::connect(OngletResultats, &QTabWidget::currentChanged, this, [this](int Page) {
    if (Changement) return;
    // A grade being typed is cancelled and the tab stays.
    if (PagePrecedente >= 0 && AnnulerEditionEnCours()) {
      Changement = true;
      OngletResultats->setCurrentIndex(PagePrecedente);
      Changement = false;
      return;
    }
    OngletResultatsChange(Page);
  });
}

// Tab 1 is never touched, so one tab always stays visible, which the search in
// AfficherOngletResultats needs. The set-aside tab requires all three conditions: not masked, no
// current teacher, and the consultation right.
void TFicheResultats::AjusterOnglets() {
  const bool chef = ProfesseurCourant == 0;
  OngletResultats->setTabVisible(0, chef);
  OngletResultats->setTabVisible(2, chef || EstProfesseurPrincipal);
  OngletResultats->setTabVisible(3, !MasquerEcartis && chef && DroitsConsultation.Ecartis != 0);
  OngletResultats->setTabVisible(4, false);
}

bool TFicheResultats::eventFilter(QObject* Objet, QEvent* Evenement) {
  // Acts on resizes of the watched panels, and only once the tab control is visible; the event
  // still reaches the panel.
  if (Evenement->type() == QEvent::Resize && OngletResultats->isVisible()) CalculerTailleEcran(false);
  return QWidget::eventFilter(Objet, Evenement);
}

// Opens a page, including the one already current. The resource list is docked before the view
// that shares its panel; page 2 docks none, and page 4 only closes the others.
void TFicheResultats::OngletResultatsChange(int Page) {
  if (Page < 0 || Page > 4) return;
  PagePrecedente = Page;
  // Before the resource list is docked: the class list depends on the page.
  DescripteursOnglets[Zone].DernierSousOnglet = Page;
  FermerVuesResultats();
  TVekPanel* p = Panneaux[static_cast<std::size_t>(Page)];
  if (Page == 0) {
    PermuterListeRessource(2, p, 1);
    AfficherResultatsProfesseur(p);
  } else if (Page == 1) {
    PermuterListeRessource(3, p, 1);
    AfficherResultatsGroupeClasse(p);
  } else if (Page == 2) {
    AfficherResultatSimulation(p);
  } else if (Page == 3) {
    PermuterListeRessource(3, p, 1);
    OuvrirPanneauEcartis(p);
  }
  CalculerTailleEcran(true);
}

void AfficherOngletResultats(QWidget*, int32_t SousOnglet) {
  if (OngletCourant != Zone || FicheResultats == nullptr) {
    // The old form is deleted at once only if its deferred release could be cancelled; either way
    // a new one is built.
    if (FicheResultats != nullptr && AnnulerLiberationFiche(FicheResultats)) delete FicheResultats;
    FicheResultats = nullptr;
    OngletCourant = Zone;
    FicheResultats = new TFicheResultats;
  }
  TFicheResultats* f = FicheResultats;
  if (f->OngletResultats->parentWidget() == f) AncrerDansPrincipal(f->OngletResultats);
  int page = std::clamp(SousOnglet, 0, 4);
  // Looks for the next visible tab, wrapping round. For a teacher who is not a main teacher, a
  // request for page 2 passes 3, 4 and 0, all hidden, and ends on 1.
  for (int i = 0; i < 5 && !f->OngletResultats->isTabVisible(page); ++i) page = (page + 1) % 5;
  // Qt emits no currentChanged for an unchanged index, so the page must be opened directly.
  if (f->OngletResultats->currentIndex() == page) {
    f->OngletResultatsChange(page);
  } else {
    f->OngletResultats->setCurrentIndex(page);
  }
  f->OngletResultats->show();
}

void MasquerOngletResultats() {
  if (OngletCourant != Zone) return;
  TFicheResultats* f = FicheResultats;
  if (f != nullptr) f->OngletResultats->hide();
  FermerVuesResultats();
  if (f != nullptr) {
    // The tab control returns to its form before the form is released, as the main window must not
    // keep it.
    RetirerDuPrincipal(f->OngletResultats, f);
    LibererFicheDifferee(f, &FicheResultats);
  }
  // Reset last; from here on refreshing and resizing return at once.
  OngletCourant = 0;
}

void RafraichirOngletResultats(uint8_t Reconstruire) {
  if (OngletCourant != Zone) return;
  // All views are asked to refresh, not just the one of the current page.
  RafraichirResultatsProfesseur();
  RafraichirResultatsGroupeClasse(Reconstruire);
  RafraichirResultatSimulation();
  RafraichirPanneauEcartis();
  RafraichirListeServicesSelection(Reconstruire != 0);
}

void RetaillerOngletResultats() {
  if (OngletCourant != Zone) return;
  RetaillerResultatsProfesseur();
  RetaillerResultatsGroupeClasse();
  RetaillerResultatSimulation();
  RetaillerPanneauEcartis();
}

// Gives -1 when the area is not current or has no form, so callers must test it before using it as
// an index.
int PageResultats() {
  return OngletCourant == Zone && FicheResultats != nullptr ? FicheResultats->PageCourante() : -1;
}

std::unique_ptr<TZoneEcran> InitialiserZoneResultats() { return std::make_unique<TZoneResultats>(); }
