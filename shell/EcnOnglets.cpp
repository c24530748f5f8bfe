/*
 * Passes the main window's tab and resource list commands on to the areas that fill them. Areas
 * enter themselves in two tables, at places 1 to 5, and the functions here show, hide, refresh or
 * resize the one that is current, 0 meaning none. InitialiserOnglets gives the places still empty
 * at that time a plain coloured container, then shows tab 1; LibererOnglets closes the tabs and
 * empties the lists. The remaining functions serve areas made of a tab widget: filling its pages,
 * showing one, closing it, and limiting its layout and painting when only the page changes.
 */
#include "EcnOnglets.h"

#include "EcnInactivite.h"
#include "EcnPrincipal.h"
#include "EcnVide.h"
#include "KalProfesseur.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QEvent>
#include <QPointer>
#include <QPaintEvent>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

// Indexed by tab number. Entry 0 stands for no tab, so PermuterOnglet can read it without a
// special case.
DescripteurOnglet DescripteursOnglets[6];
uint8_t OngletCourant = 0;
DescripteurListeRessource DescripteursListesRessources[6];

namespace {

// Filled and cleared by the constructor and destructor of TZoneEcran. Being null before any
// constructor runs, they also accept areas that are global objects of other files.
TZoneEcran* ZonesOnglets[6] = {};
TZoneEcran* ZonesListes[6] = {};

TInterfaceEcrans EcransParDefaut;
// Never null: FixerInterfaceEcrans puts the default back when given null, so the calls through it
// need no test.
TInterfaceEcrans* EcransCourants = &EcransParDefaut;

constexpr TCouleur CouleursOnglets[6] = {clBtnFace, 0x00FFFF, 0xFFFF00, 0x0080FF, 0x00FF00, 0xC080FF};

bool Annuler() { return AnnulerEditionEnCours(); }

// A tab widget lays its tabs and page out again and paints itself whole at each layout request,
// and a change of page asks one although neither its size nor its tabs changed: that request is
// passed on to its parent only, and the page alone is painted again.
class TDispositionOnglets : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* Objet, QEvent* Evenement) override {
    if (Evenement->type() != QEvent::LayoutRequest) return false;
    // The cast relies on the filter being installed on a QTabWidget, as RemplirPagesZone does.
    auto* onglets = static_cast<QTabWidget*>(Objet);
    const QTabBar* barre = onglets->tabBar();
    const Entrees e{onglets->size(), barre->sizeHint(), barre->minimumSizeHint(), barre->count(), onglets->isVisible()};
    // Going from page 0 to page 2 leaves these values equal, so the request stops here; hiding a
    // tab or resizing the widget changes one of them, and Qt lays it out.
    if (FValides && e == FDernieres) {
      onglets->updateGeometry();
      return true;
    }
    FDernieres = e;
    FValides = true;
    return false;
  }

 private:
  // What the tab widget's layout reads.
  struct Entrees {
    QSize Taille, Barre, BarreMinimale;
    int Onglets = 0;
    bool Visible = false;
    bool operator==(const Entrees&) const = default;
  };
  Entrees FDernieres;
  // Lets the first request through whatever its values, as there is nothing yet to compare them
  // with.
  bool FValides = false;
};

// The container of an area whose screens are not built yet: one page only, whatever the
// sub-tab asked, page 0 is shown.
class TZoneVide : public TZoneEcran {
 public:
  explicit TZoneVide(uint8_t Onglet) : Onglet(Onglet) {}
  void Afficher(QWidget*, int32_t) override {
    // After Masquer the panel may still exist, waiting for its release; it is then deleted at once
    // and a new one built. If this tab is already current, its panel is kept.
    if (Zone == nullptr || OngletCourant != Onglet) {
      if (AnnulerLiberationFiche(Zone)) {
        delete Zone;
        Zone = nullptr;
      }
      auto* panneau = new TVekPanel;
      panneau->setObjectName(QStringLiteral("ZoneOnglet%1").arg(Onglet));
      panneau->setAutoFillBackground(true);
      QPalette p = panneau->palette();
      p.setColor(QPalette::Window, CouleurQt(CouleursOnglets[Onglet]));
      panneau->setPalette(p);
      Zone = panneau;
      AncrerDansPrincipal(Zone);
    }
    OngletCourant = Onglet;
    // With 0 kept here, asking for sub-tab 2 of the current tab comes back to Afficher, which
    // finds its panel and builds nothing.
    DescripteursOnglets[Onglet].DernierSousOnglet = 0;
  }
  void Masquer() override {
    // PermuterOnglet calls this for every area but the one wanted, so most calls reach an area
    // that is not shown and must leave OngletCourant alone.
    if (OngletCourant != Onglet) return;
    if (Zone != nullptr) {
      Zone->hide();
      RetirerDuPrincipal(Zone, nullptr);
      LibererFicheDifferee(Zone, &Zone);
    }
    OngletCourant = 0;
  }
  void Rafraichir(uint8_t) override {}
  void Retailler() override {}

 private:
  uint8_t Onglet;
  QWidget* Zone = nullptr;
};

// The area that answers for a place: the registered one, else the empty container once the
// areas are set up.
TZoneEcran* Zone(uint8_t Onglet) {
  if (Onglet == 0 || Onglet > 5) return nullptr;
  if (ZonesOnglets[Onglet] != nullptr) return ZonesOnglets[Onglet];
  // The flag is set by InitialiserOnglets, so before it a place without an area answers null. An
  // area registered later still comes first, as the table is read above.
  if (!DescripteursOnglets[Onglet].ZoneVide) return nullptr;
  static TZoneVide* vides[6] = {};
  if (vides[Onglet] == nullptr) vides[Onglet] = new TZoneVide(Onglet);
  return vides[Onglet];
}

TZoneEcran* Liste(uint8_t Genre) { return Genre >= 1 && Genre <= 5 ? ZonesListes[Genre] : nullptr; }

}  // namespace

// A number outside 1 to 5 leaves the area unregistered, and a second area for the same place
// replaces the first.
TZoneEcran::TZoneEcran(GenreZone Genre, uint8_t Numero) : Genre(Genre), Numero(Numero) {
  if (Numero == 0 || Numero > 5) return;
  (Genre == GenreOnglet ? ZonesOnglets : ZonesListes)[Numero] = this;
}

TZoneEcran::~TZoneEcran() {
  if (Numero == 0 || Numero > 5) return;
  TZoneEcran*& place = (Genre == GenreOnglet ? ZonesOnglets : ZonesListes)[Numero];
  // Another area may have taken the place since; destroying the old one must not remove the new
  // one.
  if (place != this) return;
  place = nullptr;
  // The list control goes with its form.
  if (Genre == GenreListe) DescripteursListesRessources[Numero].Liste = nullptr;
}

TZoneEcran::Commande TZoneEcran::CommandeListe(const QString& Nom) const {
  auto it = Commandes.find(Nom);
  return it != Commandes.end() ? it->second : nullptr;
}

TZoneEcran* ZoneOnglet(uint8_t Onglet) { return Zone(Onglet); }

TZoneEcran* ZoneListeRessource(uint8_t Genre) { return Liste(Genre); }

void FixerInterfaceEcrans(TInterfaceEcrans* Interface) { EcransCourants = Interface ? Interface : &EcransParDefaut; }

TInterfaceEcrans& InterfaceEcrans() { return *EcransCourants; }

bool EditionEnCours() { return EcransCourants->EditionEnCours(); }

bool AnnulerEditionEnCours() { return EcransCourants->AnnulerEditionEnCours(); }

bool TerminerEditionEnCours() { return EcransCourants->TerminerEditionEnCours(); }

void AncrerDansPrincipal(QWidget* Panneau) {
  if (EcranPrincipal == nullptr || Panneau == nullptr) return;
  Panneau->setParent(EcranPrincipal->ZoneClient);
  FixerAlign(Panneau, alClient);
  // Needed after setParent, which hides the widget it moves.
  Panneau->show();
  EcranPrincipal->RealignerZoneClient();
}

void RetirerDuPrincipal(QWidget* Panneau, QWidget* Proprietaire) {
  if (Panneau == nullptr) return;
  Panneau->hide();
  // With an owner the panel goes back under it and is destroyed with it; with null it has no
  // parent, and its release is up to the caller.
  Panneau->setParent(Proprietaire);
  if (EcranPrincipal != nullptr) EcranPrincipal->RealignerZoneClient();
}

void PermuterOnglet(uint8_t Onglet, int32_t SousOnglet) {
  if (Onglet > 5) return;
  if (Onglet == OngletCourant && SousOnglet == DescripteursOnglets[Onglet].DernierSousOnglet) return;
  // The others are hidden before the wanted one is shown, because Masquer may set OngletCourant to
  // 0, as the empty container does, and Afficher must have the last word. For tab 0 everything is
  // hidden and nothing shown.
  for (uint8_t i = 1; i <= 5; ++i)
    if (TZoneEcran* z = Zone(i); z != nullptr && i != Onglet) z->Masquer();
  if (TZoneEcran* z = Zone(Onglet)) z->Afficher(EcranPrincipal, SousOnglet);
}

void PermuterListeRessource(uint8_t Genre, TVekPanel* Hote, uint8_t Argument) {
  if (Genre > 5) return;
  if (Genre != ListeRessourceCourante) {
    for (uint8_t i = 1; i <= 5; ++i)
      if (TZoneEcran* l = Liste(i)) l->Masquer();
    // Masquer runs while the old number still stands, and Afficher with the new one. Genre 0 finds
    // no list to show, which is how FermerListeRessource closes the current one.
    ListeRessourceCourante = Genre;
    if (TZoneEcran* l = Liste(Genre)) l->Afficher(Hote, Argument);
  }
  if (TZoneEcran* l = Liste(ListeRessourceCourante)) l->Rafraichir(0);
}

void FermerListeRessource() { PermuterListeRessource(0, nullptr, 0); }

void RafraichirAffichage(bool ListeSeulement, uint8_t Argument) {
  Annuler();
  if (ListeSeulement) {
    if (TZoneEcran* l = Liste(ListeRessourceCourante)) l->Rafraichir(0);
  } else if (TZoneEcran* z = Zone(OngletCourant)) {
    z->Rafraichir(Argument);
  }
}

void RetaillerAffichage() {
  Annuler();
  if (TZoneEcran* z = Zone(OngletCourant)) z->Retailler();
}

void RetaillerListeRessource() {
  if (TZoneEcran* l = Liste(ListeRessourceCourante)) l->Retailler();
}

// False means that no list is current or that it has no command of this name; nothing has run
// then.
bool ExecuterCommandeListe(const QString& Nom) {
  TZoneEcran* l = Liste(ListeRessourceCourante);
  TZoneEcran::Commande c = l != nullptr ? l->CommandeListe(Nom) : nullptr;
  if (c != nullptr) c();
  return c != nullptr;
}

void InitialiserOnglets() {
  OngletCourant = 0;
  for (uint8_t i = 0; i <= 5; ++i) {
    DescripteurOnglet d;
    // Must be set before PermuterOnglet below, as Zone builds a container only where this is true.
    // Place 0 never gets one.
    d.ZoneVide = i != 0 && ZonesOnglets[i] == nullptr;
    d.Couleur = CouleursOnglets[i];
    DescripteursOnglets[i] = d;
  }
  ListeRessourceCourante = 0;
  for (uint8_t i = 0; i <= 5; ++i) {
    DescripteurListeRessource d;
    if (TZoneEcran* l = Liste(i)) d.Liste = l->Liste();
    // Paired with LibererEnsemble in LibererOnglets.
    InitialiserEnsemble(d.Selection);
    DescripteursListesRessources[i] = d;
  }
  PermuterOnglet(1, 0);
  for (TZoneEcran* z : ZonesOnglets)
    if (z != nullptr) z->InitialiserVues();
}

void LibererOnglets() {
  // The tabs are hidden before the lists they may be using are emptied and forgotten.
  PermuterOnglet(0, 0);
  for (uint8_t i = 0; i <= 5; ++i) {
    DescripteurListeRessource& d = DescripteursListesRessources[i];
    if (d.Liste != nullptr)
      if (TZoneEcran* l = Liste(i)) l->ViderListe();
    d.Liste = nullptr;
    LibererEnsemble(d.Selection);
  }
  for (TZoneEcran* z : ZonesOnglets)
    if (z != nullptr) z->FermerVues();
}

void AutoriserEditionListe(TVekSortedStringList* Liste) {
  if (Liste == nullptr) return;
  TVekStringList* l = Liste->Liste();
  if (OngletCourant == OngletRessources) {
    // Both branches start from one fixed row, so FixerNombreLignes finds the same state whatever
    // mode the list was in. The second fixed row is for the resources tab only.
    l->SetFixedRows(1);
    Liste->FixerNombreLignes(1, 0);
    l->SetFixedRows(2);
    l->SetVekOptions(static_cast<TVekOptions>(l->VekOptions() | AvecCreation | AvecSuppression | AvecModification));
  } else {
    l->SetFixedRows(1);
    Liste->FixerNombreLignes(0, 0);
    // Creation and deletion are taken away and not just left out, since the list may come from the
    // resources tab, where they were given.
    l->SetVekOptions(
        static_cast<TVekOptions>((l->VekOptions() & ~(AvecCreation | AvecSuppression)) | AvecModification));
  }
}

void InterdireEditionListe(TVekSortedStringList* Liste) {
  if (Liste == nullptr) return;
  TVekStringList* l = Liste->Liste();
  // Also undoes the second fixed row that AutoriserEditionListe may have set.
  l->SetFixedRows(1);
  Liste->FixerNombreLignes(0, 0);
  l->SetVekOptions(static_cast<TVekOptions>(l->VekOptions() & ~(AvecCreation | AvecSuppression | AvecModification)));
}

bool AnnulerLiberationFicheZone(QWidget* Fiche) { return AnnulerLiberationFiche(Fiche); }

void MontrerPagesZone(QTabWidget* Onglets, int32_t SousOnglet, const std::function<void()>& Changement) {
  // Another page of the area shown changes as a click on its tab does: the tabs stay shown and
  // only the page is painted again, not the whole area.
  const bool montree = EcranPrincipal != nullptr && Onglets->parentWidget() == EcranPrincipal->ZoneClient && Onglets->isVisible();
  if (!montree) {
    // Anchoring shows the widget, so it is hidden again until the page is chosen and Changement
    // has run.
    AncrerDansPrincipal(Onglets);
    Onglets->hide();
  }
  const int n = Onglets->count();
  int page = std::clamp(SousOnglet, 0, n - 1);
  // With five pages, asking for 9 gives page 4, and asking for a hidden page 1 gives page 2. The
  // count of tries ends the loop even if every tab is hidden. At least one page is needed.
  for (int essai = 0; essai < n && !Onglets->isTabVisible(page); ++essai) page = (page + 1) % n;
  {
    // Otherwise the currentChanged handler of RemplirPagesZone would run as well, and Changement
    // could be called twice.
    const QSignalBlocker bloqueur(Onglets);
    Onglets->setCurrentIndex(page);
  }
  Changement();
  Onglets->show();
  CalculerTailleEcran(true);
}

void FermerFicheZone(QWidget* Fiche, QTabWidget* Onglets, QWidget** Variable) {
  if (Fiche != nullptr) {
    Onglets->hide();
    FermerListeRessource();
    // The tabs go back under their form before its release is asked for, so that they are
    // destroyed with it and not left in the main window.
    RetirerDuPrincipal(Onglets, Fiche);
    LibererFicheDifferee(Fiche, Variable);
  } else {
    FermerListeRessource();
  }
}

void TOngletsZone::paintEvent(QPaintEvent* Evenement) {
  if (documentMode()) {
    QTabWidget::paintEvent(Evenement);
    return;
  }
  QStylePainter p(this);
  p.setClipRegion(Evenement->region());
  QStyleOptionTabWidgetFrame option;
  initStyleOption(&option);
  // The option must be filled first, as the style works out the pane's rectangle from the tab
  // bar's size it holds. Only the frame is drawn, within the region to repaint.
  option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
  p.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

void RemplirPagesZone(QTabWidget* Onglets, const QString (&Titres)[5], const char* const (&Noms)[5],
                      std::array<TVekPanel*, 5>& Panneaux, const int& PageCourante,
                      const std::function<void()>& Changement) {
  for (int i = 0; i < 5; ++i) {
    auto* panneau = new TVekPanel;
    panneau->setObjectName(QLatin1String(Noms[i]));
    panneau->SetBevelOuter(bvNone);
    panneau->setFont(PolicePixels(QStringLiteral("Arial"), -12, true));
    panneau->OnPreResize = [](TVekCustomPanel*) { CalculerTailleEcran(false); };
    Panneaux[static_cast<std::size_t>(i)] = panneau;
    Onglets->addTab(panneau, Titres[i]);
  }
  Onglets->hide();
  // The page is hidden and not left out when a teacher is current, so the other pages keep their
  // numbers.
  Onglets->setTabVisible(1, ProfesseurCourant == 0);
  // Child of the tab widget, so it is destroyed with it.
  Onglets->installEventFilter(new TDispositionOnglets(Onglets));
  // PageCourante is held by reference and must live as long as the tab widget; Changement is
  // copied.
  QObject::connect(Onglets, &QTabWidget::currentChanged, Onglets, [Onglets, &PageCourante, Changement](int Page) {
    // A negative PageCourante makes the handler ignore page changes, such as one that comes while
    // no page is current.
    if (Page == PageCourante || PageCourante < 0) return;
    // A running entry is cancelled and the page stays.
    if (AnnulerEditionEnCours()) {
      // The return to the former page is silent, so that no receiver takes it for another change.
      const QSignalBlocker bloqueur(Onglets);
      Onglets->setCurrentIndex(PageCourante);
      return;
    }
    Changement();
  });
}
