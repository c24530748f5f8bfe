/*
 * Shows the record of the selected student in a host panel, either as four tabs or, in the client
 * variant, as the identity page alone. Changing tabs places the matching form in its page, hides
 * the other three and notes the page for the student, class and group views. Showing creates the
 * outer form and moves its panel into the host; hiding takes the panel back and hands the form to
 * a deferred release. Both variants share the identity form and the students' pick list, so each
 * hides them when it closes.
 */
#include "EcnAffInfosEleve.h"
#include "VCLAlign.h"

#include "EcnAffAbsence.h"
#include "EcnAffAnneePrecedente.h"
#include "EcnAffDonneeClasse.h"
#include "EcnAffDonneeEleve.h"
#include "EcnAffInfosEleveIdent.h"
#include "EcnAffInfosEleveResp.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstEleve.h"
#include "EcnLstEleveSelection.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "Stockage.h"
#include "Traduc.h"

#include <QScopedValueRollback>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Width asked of the layout for each screen width class, from 1 to 4; a class out of range is
// clamped by Retailler.
constexpr std::array<int32_t, 4> Largeurs = {400, 500, 600, 700};

bool ClassesOuGroupes() { return ListeRessourceCourante == 3 || ListeRessourceCourante == 4; }

// A null panel means the view is not shown, and nothing changes. The layout rule is applied before
// the panel is measured. With a usable height of 700 the right-hand zone gets 680 and the panel
// 670.
void Retailler(QWidget* Panel) {
  if (Panel == nullptr) return;
  AppliquerRegleDisposition(Largeurs[static_cast<std::size_t>(std::clamp(ClasseLargeurEcran, 1, 4) - 1)]);
  HauteurZoneDroite = std::max(0, HauteurUtile - 20);
  // The whole right-hand part the data tab gives its views.
  Panel->setGeometry(0, 0, LargeurVueDroite(Panel->parentWidget(), 0), std::max(0, HauteurUtile - 30));
  RetaillerListeRessource();
}

// The pick list lies beside the record, under the class or group list.
void AmenerListeElevesSelection(QWidget* Hote) {
  // The list goes into the host's parent so that it lies next to the record and not inside it. The
  // refresh is made for the other resource lists too.
  if (ClassesOuGroupes() && Hote != nullptr && Hote->parentWidget() != nullptr) AfficherListeElevesSelection(Hote->parentWidget());
  RafraichirListeElevesSelection(true);
}

}  // namespace

// Rouge stays true for every prompt and turns false only when a name is found. A missing class or
// group is reported before a missing student, as it has to be chosen first.
void TitreInfosEleve(QString& Texte_, bool& Rouge) {
  Rouge = true;
  if (ClassesOuGroupes() && DescripteursListesRessources[ListeRessourceCourante].Selection.Nombre == 0) {
    Texte_ = ListeRessourceCourante == 3 ? Traduire("EcnInfosEleveChoisirClasse", "Sélectionnez une classe")
                                         : Traduire("EcnInfosEleveChoisirGroupe", "Sélectionnez un groupe");
    return;
  }
  // PositionnerEleveLigne makes the student current and the name is read from there; the guard
  // gives back the former position on both ways out.
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  if (!PositionnerEleveLigne(1)) {
    Texte_ = Traduire("EcnInfosEleveChoisirEleve", "Sélectionnez un élève");
    return;
  }
  Rouge = false;
  Texte_ = NomPrenomsEleve();
}

// A title of fixed height above a panel that takes all the remaining space. The panel is the host
// for the form shown on that page.
TPageInfosEleve::TPageInfosEleve(const QString& Nom, QWidget* Parent) : QWidget(Parent) {
  setObjectName(Nom);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  Titre = new QLabel(this);
  Titre->setObjectName(QStringLiteral("Titre") + Nom);
  QFont f = Titre->font();
  f.setBold(true);
  Titre->setFont(f);
  Titre->setAlignment(Qt::AlignCenter);
  Titre->setFixedHeight(20);
  Panel = new TVekPanel(this);
  Panel->setObjectName(QStringLiteral("Panel") + Nom);
  Panel->SetColor(clSilver);
  l->addWidget(Titre);
  l->addWidget(Panel, 1);
}

void TPageInfosEleve::Rafraichir() {
  QString t;
  bool rouge = false;
  TitreInfosEleve(t, rouge);
  Titre->setText(t);
  Titre->setStyleSheet(rouge ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
}

TFicheAffichageInfosEleve::TFicheAffichageInfosEleve(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageInfosEleve"));
  PanelInfosEleve = new TVekPanel(this);
  PanelInfosEleve->setObjectName(QStringLiteral("PanelInfosEleve"));
  PanelInfosEleve->SetColor(clSilver);
  PanelInfosEleve->SetBevelOuter(bvNone);
  OngletInfosEleve = new QTabWidget(PanelInfosEleve);
  OngletInfosEleve->setObjectName(QStringLiteral("OngletInfosEleve"));
  // The order sets the page numbers used everywhere else: 2 is the absences page that can be
  // hidden, and OngletInfosEleveChange matches each number to its form.
  const char* const noms[4] = {"IdentiteEleve", "ResponsablesEleve", "AbsencesEleve", "InfosAnneePrecedente"};
  const QString titres[4] = {Traduire("EcnInfosEleveIdentite", "Identité et scolarité"),
                             Traduire("EcnInfosEleveResponsables", "Responsables"), Traduire("EcnInfosEleveAbsences", "Absences"),
                             Traduire("EcnInfosEleveAnneePrecedente", "AnnéePrécédente")};
  for (std::size_t i = 0; i < 4; ++i) {
    Pages[i] = new TPageInfosEleve(QString::fromLatin1(noms[i]));
    OngletInfosEleve->addTab(Pages[i], titres[i]);
  }
  auto* l = new QVBoxLayout(PanelInfosEleve);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(OngletInfosEleve);
  PanelInfosEleve->hide();
  AjusterOngletAbsences();
  // Connected only after the tabs are added, since adding the first one already changes the
  // current page and would open a form during construction.
  QObject::connect(OngletInfosEleve, &QTabWidget::currentChanged, OngletInfosEleve, [this](int Page) {
    // Set while the code itself moves the tab, so that going back to the former page does not
    // count as a new change by the user.
    if (FRetour) return;
    // OngletInfosEleveChanging: a running edit is cancelled and the page stays.
    if (Page != FPageAffichee && AnnulerEditionEnCours()) {
      FRetour = true;
      OngletInfosEleve->setCurrentIndex(FPageAffichee);
      FRetour = false;
      return;
    }
    OngletInfosEleveChange();
  });
}

// The tab is hidden and not removed, so the previous year's page keeps number 3 whatever the
// rights are.
void TFicheAffichageInfosEleve::AjusterOngletAbsences() {
  OngletInfosEleve->setTabVisible(2, DroitsConsultation.Absences != 0);
}

// Each of the four forms is either shown or hidden on every call, so at most one stays open
// whichever page was left. A current index of -1, for no tab, is taken as page 0.
void TFicheAffichageInfosEleve::OngletInfosEleveChange() {
  const int page = std::max(0, OngletInfosEleve->currentIndex());
  // Kept because the tab handler returns to this page when a running edit holds up the change.
  FPageAffichee = page;
  Pages[static_cast<std::size_t>(page)]->Rafraichir();
  // The identity page's form has its own title line.
  if (page == 0) {
    Pages[0]->Titre->hide();
    AfficherInfosEleveIdent(Pages[0]->Panel);
  } else {
    MasquerInfosEleveIdent();
  }
  if (page == 1) {
    Pages[1]->Titre->hide();
    AfficherInfosEleveResp(Pages[1]->Panel);
  } else {
    MasquerInfosEleveResp();
  }
  if (page == 2) {
    Pages[2]->Titre->hide();
    AfficherAbsencesEleve(Pages[2]->Panel);
  } else {
    MasquerAbsencesEleve();
  }
  if (page == 3) {
    Pages[3]->Titre->hide();
    AfficherFicheAnneePrecedente(Pages[3]->Panel);
  } else {
    MasquerFicheAnneePrecedente();
  }
  NoterDernierSousOngletInfosEleve(page);
  CalculerTailleEcran(true);
}

// The tab moves with its handler silenced, then the change is made once by the direct call. It
// therefore also works when the page was already the current one.
void TFicheAffichageInfosEleve::ActiverPage(int Page) {
  {
    const QScopedValueRollback<bool> garde(FRetour, true);
    OngletInfosEleve->setCurrentIndex(Page);
  }
  OngletInfosEleveChange();
}

TFicheAffichageInfosEleveClient::TFicheAffichageInfosEleveClient(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageInfosEleveClient"));
  PanelInfosEleveClient = new TVekPanel(this);
  PanelInfosEleveClient->setObjectName(QStringLiteral("PanelInfosEleveClient"));
  PanelInfosEleveClient->SetColor(clSilver);
  PanelInfosEleveClient->SetBevelOuter(bvNone);
  PageIdentite = new TPageInfosEleve(QStringLiteral("IdentiteEleve"), PanelInfosEleveClient);
  auto* l = new QVBoxLayout(PanelInfosEleveClient);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(PageIdentite);
  PanelInfosEleveClient->hide();
}

// Entry 2 of the three sets of views gets the same page, so the record reopens on it whichever
// list it is reached from.
void NoterDernierSousOngletInfosEleve(int32_t Page) {
  VuesDonneeEleve.Vues[2].DernierSousOnglet = Page;
  VuesDonneeClasse.Vues[2].DernierSousOnglet = Page;
  VuesDonneeGroupe.Vues[2].DernierSousOnglet = Page;
}

// Does nothing when already shown. The host must not be null, as its rectangle is read for the
// first placement.
void AfficherInfosEleve(QWidget* Hote, int32_t Page) {
  if (FicheAffichageInfosEleve != nullptr && FicheAffichageInfosEleve->Affichee) return;
  if (FicheAffichageInfosEleve != nullptr && AnnulerLiberationFiche(FicheAffichageInfosEleve)) {
    delete FicheAffichageInfosEleve;
    FicheAffichageInfosEleve = nullptr;
  }
  FicheAffichageInfosEleve = new TFicheAffichageInfosEleve;
  TFicheAffichageInfosEleve* f = FicheAffichageInfosEleve;
  f->Affichee = true;
  AncrerDansHote(f->PanelInfosEleve, Hote);
  f->PanelInfosEleve->setGeometry(Hote->rect());
  AmenerListeElevesSelection(Hote);
  f->PanelInfosEleve->show();
  // A page outside 0 to 3 is brought to the nearest one. If the tab is already current or is
  // hidden, as page 2 can be without the right to absences, the present page is opened instead.
  const int page = std::clamp(Page, 0, 3);
  if (f->OngletInfosEleve->currentIndex() != page && f->OngletInfosEleve->isTabVisible(page))
    f->ActiverPage(page);
  else
    f->OngletInfosEleveChange();
}

void MasquerInfosEleve() {
  TFicheAffichageInfosEleve* f = FicheAffichageInfosEleve;
  if (f == nullptr || !f->Affichee) return;
  f->PanelInfosEleve->hide();
  // The pick list and the inner forms are hidden before the release, because they were placed in
  // or beside a panel about to go.
  MasquerListeElevesSelection();
  MasquerInfosEleveIdent();
  MasquerInfosEleveResp();
  MasquerAbsencesEleve();
  MasquerFicheAnneePrecedente();
  f->PanelInfosEleve->setParent(f);
  f->Affichee = false;
  LibererFicheDifferee(FicheAffichageInfosEleve, &FicheAffichageInfosEleve);
}

void RafraichirInfosEleve() {
  TFicheAffichageInfosEleve* f = FicheAffichageInfosEleve;
  if (f == nullptr || !f->Affichee) return;
  // All four titles are renewed, not just the visible one, so that no page keeps the name of a
  // former student.
  for (TPageInfosEleve* p : f->Pages) p->Rafraichir();
  RafraichirInfosEleveIdent();
  RafraichirInfosEleveResp();
  RafraichirAbsencesEleve();
  RafraichirFicheAnneePrecedente();
}

void RetaillerInfosEleve() {
  TFicheAffichageInfosEleve* f = FicheAffichageInfosEleve;
  Retailler(f != nullptr && f->Affichee ? f->PanelInfosEleve : nullptr);
}

void AfficherInfosEleveClient(QWidget* Hote, int32_t) {
  if (FicheAffichageInfosEleveClient != nullptr && FicheAffichageInfosEleveClient->Affichee) return;
  if (FicheAffichageInfosEleveClient != nullptr && AnnulerLiberationFiche(FicheAffichageInfosEleveClient)) {
    delete FicheAffichageInfosEleveClient;
    FicheAffichageInfosEleveClient = nullptr;
  }
  FicheAffichageInfosEleveClient = new TFicheAffichageInfosEleveClient;
  TFicheAffichageInfosEleveClient* f = FicheAffichageInfosEleveClient;
  f->Affichee = true;
  AncrerDansHote(f->PanelInfosEleveClient, Hote);
  f->PanelInfosEleveClient->setGeometry(Hote->rect());
  AmenerListeElevesSelection(Hote);
  f->PanelInfosEleveClient->show();
  f->PageIdentite->Rafraichir();
  // The identity form has its own title line, as on the tabbed variant, so the page's title is
  // hidden.
  f->PageIdentite->Titre->hide();
  AfficherInfosEleveIdent(f->PageIdentite->Panel);
  // A teacher has the identity page alone.
  NoterDernierSousOngletInfosEleve(0);
  CalculerTailleEcran(true);
}

// Only the identity form and the pick list were opened by this variant, so only they are hidden.
// The panel returns to its form first in order to be deleted with it.
void MasquerInfosEleveClient() {
  TFicheAffichageInfosEleveClient* f = FicheAffichageInfosEleveClient;
  if (f == nullptr || !f->Affichee) return;
  f->PanelInfosEleveClient->hide();
  MasquerListeElevesSelection();
  MasquerInfosEleveIdent();
  f->PanelInfosEleveClient->setParent(f);
  f->Affichee = false;
  LibererFicheDifferee(FicheAffichageInfosEleveClient, &FicheAffichageInfosEleveClient);
}

void RafraichirInfosEleveClient() {
  TFicheAffichageInfosEleveClient* f = FicheAffichageInfosEleveClient;
  if (f == nullptr || !f->Affichee) return;
  f->PageIdentite->Rafraichir();
  RafraichirInfosEleveIdent();
}

void RetaillerInfosEleveClient() {
  TFicheAffichageInfosEleveClient* f = FicheAffichageInfosEleveClient;
  Retailler(f != nullptr && f->Affichee ? f->PanelInfosEleveClient : nullptr);
}
