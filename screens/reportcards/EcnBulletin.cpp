/*
 * Runs the report card area of the main window: five tabs, of which the user's role decides the
 * visible ones, each showing a screen implemented elsewhere. A tab change goes through
 * OngletBulletinsChange, which closes the screens, docks the resource list where the page needs
 * it, opens the new screen and recomputes the layout. PagePrecedente remembers the page shown so
 * that a change can be undone, and Changement silences the tab signal while the code itself moves
 * the tabs. The main window reaches all this through the functions handed over in
 * InitialiserZoneBulletins, which mostly do nothing unless this zone is current.
 */
#include "EcnBulletin.h"

#include "EcnAffBulletin.h"
#include "EcnAffBulletinClient.h"
#include "EcnInactivite.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstService.h"
#include "EcnModeConsult.h"
#include "EcnModelesBulletins.h"
#include "EcnPersoBulletin.h"
#include "EcnVerificationBulletin.h"
#include "EcnVide.h"
#include "KalProfesseur.h"
#include "Traduc.h"

#include <QEvent>
#include <QImage>
#include <QPainter>

#include <algorithm>

TFicheBulletins* FicheBulletins = nullptr;
// Holds 1 for the list or 2 for the student, the same values as the Tag property of the two
// buttons.
uint8_t ModeAffichageAppreciations = 1;

namespace {

// Inside TFicheBulletins the name OngletBulletins means the tab widget, so the zone number needs a
// name of its own there.
constexpr uint8_t Zone = OngletBulletins;

// Cle is the translation key and Titre its default text; Nom and Panneau become the names given to
// the tab and its panel.
struct PageBulletins {
  const char* Nom;
  const char* Cle;
  const char* Titre;
  const char* Panneau;
};

// The index is the page number used throughout, in the tab visibility, in OngletBulletinsChange
// and in Panneaux, so the order cannot change here alone.
const PageBulletins Pages[5] = {
    {"TabMaquettes", "FicheBulletinsTabMaquettesCaption", "Maquettes des bulletins", "PanelModeles"},
    {"TabPersonnalisation", "FicheBulletinsTabPersonnalisationCaption", " Personnalisation des disciplines par classe",
     "PanelPersoBulletin"},
    {"TabEdition", "FicheBulletinsTabEditionCaption", "Saisie par élève", "PanelBulletins"},
    {"TabBulletinClient", "FicheBulletinsTabBulletinClientCaption", "Saisie des appréciations", "PanelListeEleveClient"},
    {"TabVerification", "FicheBulletinsTabVerificationCaption", "Vérification des bulletins", "PanelVerification"},
};

// The glyphs of the two view buttons: a list, and a student.
QImage Glyphe(bool Eleve) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(Qt::black);
  if (Eleve) {
    p.setBrush(Qt::black);
    p.drawEllipse(5, 1, 6, 6);
    p.drawRoundedRect(2, 9, 12, 6, 2, 2);
  } else {
    // Four lines, at heights 3, 6, 9 and 12.
    for (int y = 3; y <= 12; y += 3) p.drawLine(2, y, 13, y);
  }
  return image;
}

// Every screen of the five tabs hidden and the resource lists closed.
void FermerEcransBulletins() {
  // These calls are made without asking which screen is open, so each of them has to cope with a
  // screen that is not shown.
  MasquerAffichageBulletin();
  MasquerModelesBulletins();
  MasquerPersoBulletin();
  MasquerBulletinClient();
  FermerListeRessource();
}

}  // namespace

// Builds the five tabs, hides those the user may not see and prepares the two view buttons. The
// tabs stay hidden until AfficherBulletins docks them in the main window.
TFicheBulletins::TFicheBulletins(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheBulletins"));
  OngletBulletins = new TOngletsZone(this);
  OngletBulletins->setObjectName(QStringLiteral("OngletBulletins"));
  OngletBulletins->hide();
  Changement = true;  // building the tabs is no tab change
  for (int i = 0; i < 5; ++i) {
    auto* p = new TVekPanel;
    p->setObjectName(QString::fromLatin1(Pages[i].Panneau));
    p->SetBevelOuter(bvNone);
    p->SetBevelInner(bvNone);
    p->installEventFilter(this);
    Panneaux[static_cast<std::size_t>(i)] = p;
    OngletBulletins->addTab(p, Traduire(Pages[i].Cle, QString::fromUtf8(Pages[i].Titre)));
    OngletBulletins->widget(i)->setProperty("NomOnglet", QString::fromLatin1(Pages[i].Nom));
  }
  // The value 1 is neither of the two, and then none of the five tabs is visible.
  const bool chef = ProfesseurCourant == 0, enseignant = ProfesseurCourant > 1;
  OngletBulletins->setTabVisible(0, chef);
  OngletBulletins->setTabVisible(1, chef);
  OngletBulletins->setTabVisible(2, DroitsConsultation.Bulletins != 0 && (chef || (enseignant && EstProfesseurPrincipal)));
  if (enseignant) OngletBulletins->setTabText(2, Traduire("FicheBulletinsTabEditionCaption2", QStringLiteral("Bulletins par élève")));
  OngletBulletins->setTabVisible(3, enseignant);
  OngletBulletins->setTabVisible(4, false);
  Changement = false;

  PanelBoutonsBulletin = new TVekPanel(this);
  PanelBoutonsBulletin->setObjectName(QStringLiteral("PanelBoutonsBulletin"));
  PanelBoutonsBulletin->SetBevelOuter(bvNone);
  PanelBoutonsBulletin->resize(52, 26);
  BtnAffListe = new TVekSpeedButton(PanelBoutonsBulletin);
  BtnAffListe->setObjectName(QStringLiteral("BtnAffListe"));
  BtnAffListe->setProperty("Tag", 1);
  BtnAffListe->SetGlyph(Glyphe(false));
  BtnAffListe->setGeometry(1, 1, 25, 24);
  BtnAffEleve = new TVekSpeedButton(PanelBoutonsBulletin);
  BtnAffEleve->setObjectName(QStringLiteral("BtnAffEleve"));
  BtnAffEleve->setProperty("Tag", 2);
  BtnAffEleve->SetGlyph(Glyphe(true));
  BtnAffEleve->setToolTip(Traduire("FicheBulletinsBtnAffEleveHint", QStringLiteral("Graphiques")));
  BtnAffEleve->setGeometry(26, 1, 25, 24);
  BtnAffListe->SetGroupIndex(1);
  BtnAffEleve->SetGroupIndex(1);
  (ModeAffichageAppreciations == 2 ? BtnAffEleve : BtnAffListe)->SetDown(true);
  BtnAffListe->OnClick = [this](TVekSpeedButton* b) { BtnAffichageClick(b); };
  BtnAffEleve->OnClick = [this](TVekSpeedButton* b) { BtnAffichageClick(b); };
  PanelBoutonsBulletin->hide();

  // The signal arrives when the tab has already changed, so refusing means going back to
  // PagePrecedente. Changement keeps that step back from being handled as another change. A
  // negative PagePrecedente means no page was shown yet and there is no edit to look for.
  QObject::connect(OngletBulletins, &QTabWidget::currentChanged, this, [this](int Page) {
    if (Changement) return;
    // A cell edit in progress is cancelled and the tab stays.
    if (PagePrecedente >= 0 && AnnulerEditionEnCours()) {
      Changement = true;
      OngletBulletins->setCurrentIndex(PagePrecedente);
      Changement = false;
      return;
    }
    OngletBulletinsChange(Page);
  });
}

// Watches the five panels and recomputes the layout when one is resized. The event is passed on,
// so the panel still handles its own resize.
bool TFicheBulletins::eventFilter(QObject* Objet, QEvent* Evenement) {
  if (Evenement->type() == QEvent::Resize && OngletBulletins->isVisible()) CalculerTailleEcran(false);
  return QWidget::eventFilter(Objet, Evenement);
}

// Switches to a page in a fixed order: note the page, close the old screens, dock the list, open
// the screen, compute the layout. Numbers outside 0 to 4, such as the -1 of an empty tab widget,
// are ignored.
void TFicheBulletins::OngletBulletinsChange(int Page) {
  if (Page < 0 || Page > 4) return;
  PagePrecedente = Page;
  // Before the resource list is docked: the class list depends on the page.
  DescripteursOnglets[Zone].DernierSousOnglet = Page;
  // Has to come before the docking below, since it also closes the resource list.
  FermerEcransBulletins();
  TVekPanel* p = Panneaux[static_cast<std::size_t>(Page)];
  if (Page == 0) AfficherModelesBulletins(p);
  if (Page == 1) {
    PermuterListeRessource(3, p, 0);
    AfficherPersoBulletin(p);
  } else if (Page == 2) {
    PermuterListeRessource(3, p, 1);
    AfficherAffichageBulletin(p);
  } else if (Page == 3) {
    PermuterListeRessource(3, p, 1);
    AfficherBulletinClient(p);
  } else if (Page == 4) {
    AfficherVerificationBulletins(p);
  }
  CalculerTailleEcran(true);
}

// Changes the view from the Tag of the clicked button. If a cell edit was under way, the click
// just ends it, and the button of the unchanged mode is pressed in again. A click on the current
// mode rebuilds nothing.
void TFicheBulletins::BtnAffichageClick(TVekSpeedButton* Sender) {
  if (Sender == nullptr) return;
  if (AnnulerEditionEnCours()) {
    (ModeAffichageAppreciations == 2 ? BtnAffEleve : BtnAffListe)->SetDown(true);
    return;
  }
  const uint8_t tag = static_cast<uint8_t>(Sender->property("Tag").toInt());
  Sender->SetDown(true);
  if (tag == ModeAffichageAppreciations) return;
  ModeAffichageAppreciations = tag;
  BasculerAffichageAppreciations();
}

// Page 3 is closed and opened again to take the new mode. On another page nothing is rebuilt; the
// mode is already stored.
void TFicheBulletins::BasculerAffichageAppreciations() {
  if (PagePrecedente != 3) return;
  MasquerBulletinClient();
  AfficherBulletinClient(Panneaux[3]);
  CalculerTailleEcran(true);
}

// Opens the zone on the requested page, with a new form if another zone was current or no form
// exists. A page the user may not see gives way to the next visible one, wrapping after 4: a
// teacher with tab 3 alone who asks for page 0 gets page 3.
void AfficherBulletins(QWidget*, int32_t SousOnglet) {
  if (OngletCourant != Zone || FicheBulletins == nullptr) {
    if (FicheBulletins != nullptr && AnnulerLiberationFiche(FicheBulletins)) delete FicheBulletins;
    FicheBulletins = nullptr;
    OngletCourant = Zone;
    FicheBulletins = new TFicheBulletins;
  }
  TFicheBulletins* f = FicheBulletins;
  // The tabs still have the form as parent just before the first docking, so a repeated call does
  // not dock them again.
  if (f->OngletBulletins->parentWidget() == f) AncrerDansPrincipal(f->OngletBulletins);
  int page = std::clamp(SousOnglet, 0, 4);
  for (int i = 0; i < 5 && !f->OngletBulletins->isTabVisible(page); ++i) page = (page + 1) % 5;
  // Setting the index it already has sends no signal, so the page is opened directly; otherwise
  // the signal does it.
  if (f->OngletBulletins->currentIndex() == page) {
    f->OngletBulletinsChange(page);
  } else {
    f->OngletBulletins->setCurrentIndex(page);
  }
  f->OngletBulletins->show();
}

// Undoes AfficherBulletins. The button panel and the tabs return to the form before its deferred
// release, so they go with it, and the zone number is cleared last.
void MasquerBulletins() {
  if (OngletCourant != Zone) return;
  TFicheBulletins* f = FicheBulletins;
  if (f != nullptr) {
    f->PanelBoutonsBulletin->hide();
    f->PanelBoutonsBulletin->setParent(f);
    f->OngletBulletins->hide();
  }
  FermerEcransBulletins();
  if (f != nullptr) {
    RetirerDuPrincipal(f->OngletBulletins, f);
    LibererFicheDifferee(f, &FicheBulletins);
  }
  OngletCourant = 0;
}

// Refreshes both selection lists and two of the screens, whichever page is open; a nonzero
// Argument reaches the lists as true.
void RafraichirBulletins(uint8_t Argument) {
  if (OngletCourant != Zone) return;
  RafraichirListeElevesSelection(Argument != 0);
  RafraichirListeServicesSelection(Argument != 0);
  RafraichirPersoBulletin();
  RafraichirBulletinClient();
}

void RetaillerBulletins() {
  if (OngletCourant != Zone) return;
  TFicheBulletins* f = FicheBulletins;
  if (f != nullptr) {
    TVekPanel* b = f->PanelBoutonsBulletin;
    // Keeps the buttons 5 pixels from the right edge: a client width of 1000 and a panel of 52
    // give 943. A narrow window stops at 0.
    b->move(std::max(0, LargeurClient - b->width() - 5), 0);
  }
  RetaillerAffichageBulletin();
  RetaillerModelesBulletins();
  RetaillerPersoBulletin();
  RetaillerBulletinClient();
}

// Gives -1 when another zone is current or there is no form, so callers must test for it before
// using the page as an index.
int PageBulletins() {
  return OngletCourant == Zone && FicheBulletins != nullptr ? FicheBulletins->PageCourante() : -1;
}

// The functions are passed in the order show, hide, refresh, resize.
std::unique_ptr<TZoneEcran> InitialiserZoneBulletins() {
  return std::make_unique<TZoneFonctions>(Zone, AfficherBulletins, MasquerBulletins, RafraichirBulletins, RetaillerBulletins);
}
