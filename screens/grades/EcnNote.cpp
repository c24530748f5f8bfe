/*
 * Runs the grade-entry area: a tab control taken out of its form and anchored in the main window
 * while the area is current. AfficherNotes creates the form and picks a tab, OngletNotesChange
 * closes what the previous page had open and docks the new page's list and screen, and
 * MasquerNotes undoes it all. OngletCourant tells whether the area is current, and refreshing and
 * resizing do nothing when it is not.
 */
#include "EcnNote.h"

#include "EcnAffNote.h"
#include "EcnAffReleve.h"
#include "EcnInactivite.h"
#include "EcnLstDevoir.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstService.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalLstDevoir.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "Traduc.h"
#include "VCLAlign.h"

#include <QEvent>
#include <QTabBar>

TFicheNotes* FicheNotes = nullptr;

namespace {

constexpr uint8_t Zone = 3;  // the NOTES area of the dispatcher

struct PageNotes {
  const char* Nom;
  const char* Cle;
  const char* Titre;
  const char* Panneau;
};

const PageNotes Pages[5] = {
    {"TabProfesseurs", "FicheNotesTabProfesseursCaption", "Saisie par professeur", "PanelProfesseurs"},
    {"TabClasses", "FicheNotesTabClassesCaption", "Saisie par classe", "PanelClasses"},
    {"TabGroupes", "FicheNotesTabGroupesCaption", "Saisie par groupe", "PanelGroupes"},
    {"TabReleve", "FicheNotesTabReleveCaption", "Relevé de notes", "PanelReleve"},
    {"TabListeDevoir", "", "Liste des devoirs", "PanelAffichageDevoir"},
};

// The resource list docked by each page (the assignment list's page docks none).
constexpr uint8_t ListesPages[5] = {2, 3, 4, 3, 0};

// Closes the screens of all the pages whichever one is open, so callers need not know which page
// they leave.
void FermerEcransNotes() {
  FermerGrilleNotes();
  FermerReleve();
  MasquerListeDevoirs();
  FermerListeRessource();
}

}  // namespace

TFicheNotes::TFicheNotes(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheNotes"));
  OngletNotes = new TOngletsZone(this);
  OngletNotes->setObjectName(QStringLiteral("OngletNotes"));
  OngletNotes->hide();
  Changement = true;  // building the tabs is no tab change
  for (int i = 0; i < 5; ++i) {
    auto* p = new TVekPanel;
    p->setObjectName(QString::fromLatin1(Pages[i].Panneau));
    p->SetBevelOuter(bvNone);
    p->SetBevelInner(bvNone);
    p->installEventFilter(this);
    Panneaux[static_cast<std::size_t>(i)] = p;
    const QString titre = QString::fromUtf8(Pages[i].Titre);
    OngletNotes->addTab(p, *Pages[i].Cle != 0 ? Traduire(Pages[i].Cle, titre) : titre);
  }
  // The teacher page is for sessions with no current teacher, the statement also for a main
  // teacher. Tabs 1 and 2 are never hidden here, so a visible tab can always be found.
  OngletNotes->setTabVisible(0, ProfesseurCourant == 0);
  OngletNotes->setTabVisible(3, ProfesseurCourant == 0 || EstProfesseurPrincipal);
  OngletNotes->setTabVisible(4, false);
  Changement = false;
  QObject::connect(OngletNotes, &QTabWidget::currentChanged, this, [this](int Page) {
    if (Changement) return;
    // A grade being typed is cancelled and the tab stays.
    if (PagePrecedente >= 0 && AnnulerEditionEnCours()) {
      Changement = true;
      OngletNotes->setCurrentIndex(PagePrecedente);
      Changement = false;
      return;
    }
    OngletNotesChange(Page);
  });
}

bool TFicheNotes::eventFilter(QObject* Objet, QEvent* Evenement) {
  // The panels are watched, not the form, because they carry the docked screens. The event is only
  // observed and goes on to the panel.
  if (Evenement->type() == QEvent::Resize && OngletNotes->isVisible()) CalculerTailleEcran(false);
  return QWidget::eventFilter(Objet, Evenement);
}

// Also called directly by AfficherNotes, so it must be able to reopen the page already shown. It
// closes everything first, then docks the resource list before the screen that shares its panel.
void TFicheNotes::OngletNotesChange(int Page) {
  if (Page < 0 || Page > 4) return;
  PagePrecedente = Page;
  // Before the resource list is docked: the class list depends on the page.
  DescripteursOnglets[Zone].DernierSousOnglet = Page;
  FermerEcransNotes();
  TVekPanel* p = Panneaux[static_cast<std::size_t>(Page)];
  if (Page <= 2) {
    PermuterListeRessource(ListesPages[Page], p, 1);
    OuvrirGrilleNotes(p);
  } else if (Page == 3) {
    PermuterListeRessource(3, p, 1);
    AfficherReleve(p);
  } else {
    AfficherListeDevoirs(p);
  }
  CalculerTailleEcran(true);
}

void AfficherNotes(QWidget*, int32_t SousOnglet) {
  if (OngletCourant != Zone || FicheNotes == nullptr) {
    // A form handed over for deferred release may still exist; it is deleted here only when that
    // release could be cancelled.
    if (AnnulerLiberationFiche(FicheNotes)) delete FicheNotes;
    FicheNotes = nullptr;
    OngletCourant = Zone;
    FicheNotes = new TFicheNotes;
  }
  TFicheNotes* f = FicheNotes;
  if (f->OngletNotes->parentWidget() == f) AncrerDansPrincipal(f->OngletNotes);
  int page = std::clamp(SousOnglet, 0, 4);
  // Moves on to the next visible tab, wrapping round: with a current teacher, page 4 goes to 0,
  // also hidden, then to 1.
  for (int i = 0; i < 5 && !f->OngletNotes->isTabVisible(page); ++i) page = (page + 1) % 5;
  // Qt sends no currentChanged when the index stays the same, so the page is then opened by hand.
  if (f->OngletNotes->currentIndex() == page) {
    f->OngletNotesChange(page);
  } else {
    f->OngletNotes->setCurrentIndex(page);
  }
  f->OngletNotes->show();
}

void MasquerNotes() {
  // Unloading a base hides every area: a service chosen in it means nothing in the next one.
  if (!FichierKAL.Charge()) OublierServiceCourantSelection();
  if (OngletCourant != Zone) return;
  TFicheNotes* f = FicheNotes;
  if (f != nullptr) f->OngletNotes->hide();
  FermerEcransNotes();
  if (f != nullptr) {
    // The tab control goes back under its form before the form is released; AfficherNotes relies
    // on that parent to know whether it must be anchored.
    RetirerDuPrincipal(f->OngletNotes, f);
    LibererFicheDifferee(f, &FicheNotes);
  }
  OngletCourant = 0;
}

void RafraichirNotes(uint8_t Argument) {
  if (OngletCourant != Zone) return;
  RafraichirListeElevesSelection(Argument != 0);
  RafraichirListeServicesSelection(Argument != 0);
}

void RetaillerNotes() {
  if (OngletCourant != Zone) return;
  HauteurZoneDroite = HauteurUtile - 20;
  RetaillerGrilleNotes();
  RetaillerReleve();
  // The other two are called whatever the page; the assignment list is resized only if it exists
  // and is shown.
  if (FicheListeDevoir != nullptr && ListeDevoirsAffichee) FicheListeDevoir->PanelListeDevoirPreResize();
}

std::unique_ptr<TZoneEcran> InitialiserZoneNotes() {
  return std::make_unique<TZoneFonctions>(Zone, AfficherNotes, MasquerNotes, RafraichirNotes, RetaillerNotes);
}
