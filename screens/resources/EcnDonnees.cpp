/*
 * Runs the resources area, whose five pages each dock a resource list and a view beside it. A page
 * change hides the views, closes the list, then docks the new pair and has the screen sizes
 * computed again. The layout works through shared globals: AppliquerRegleDisposition writes the
 * widths that DisposerListeRessource and PlacerVueDroite read afterwards. TFicheListeRessource is
 * the common frame of the lists; it ties lines to record numbers and keeps the shared selection up
 * to date. The last functions draw cells and exchange column settings with the catalogue table.
 */
#include "EcnDonnees.h"

#include "EcnAffDonneeClasse.h"
#include "EcnAffDonneeEleve.h"
#include "EcnAffDonneeMatiere.h"
#include "EcnAffEleve.h"
#include "EcnAffPeriode.h"
#include "EcnInactivite.h"
#include "EcnPrincipal.h"
#include "EcnVide.h"
#include "KalColon.h"
#include "KalShell.h"
#include "KalProfesseur.h"
#include "KalTables.h"
#include "TableInd.h"
#include "AjustementTexte.h"
#include "LargeurTextes.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <array>

// ---- Layout rule ----

DispositionDonnees CalculerDispositionDonnees(int32_t LargeurClient, int32_t HauteurUtile, int32_t LargeurVue,
                                              int32_t LargeurDefilement, int32_t LargeurColonnes) {
  // The view takes its width first and the list gets the rest. With a client width of 1000, a view
  // of 600, a scroll allowance of 20 and columns of 300, the free width is 400 - 10 = 390 and the
  // columns may take 370. The list is then 300 + 20 = 320 wide, and the view starts at x = 400.
  DispositionDonnees d;
  d.LargeurZoneDroite = LargeurVue;
  d.HauteurZoneDroite = HauteurUtile - 20;
  d.LargeurLibreListe = LargeurClient - d.LargeurZoneDroite;
  // The free width must exceed the scroll allowance plus the 10 pixel margin. Otherwise no column
  // width is granted, which also makes the list's width 0 below.
  if (d.LargeurLibreListe > LargeurDefilement + 10) {
    d.LargeurLibreListe -= 10;
    d.LargeurMaxColonnes = d.LargeurLibreListe - LargeurDefilement;
  } else {
    d.LargeurMaxColonnes = 0;
  }
  d.Titre = QRect(5, 5, LargeurClient - 10, 20);
  const int32_t colonnes = std::min(d.LargeurMaxColonnes, LargeurColonnes);
  d.Liste = QRect(5, 30, colonnes > 0 ? colonnes + LargeurDefilement : 0, HauteurUtile - 30);
  d.Vue = QRect(LargeurClient - d.LargeurZoneDroite, 30, d.LargeurZoneDroite, HauteurUtile - 30);
  return d;
}

void AppliquerRegleDisposition(int32_t LargeurVue) {
  // The allowance for a vertical scroll bar and the list's frame.
  LargeurDefilement = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  // The column width is passed as 0 because only the widths and the height are kept here; the
  // rectangles are computed again once the real column width is known. The globals must be set by
  // this function before a list or a view is placed.
  const DispositionDonnees d = CalculerDispositionDonnees(LargeurClient, HauteurUtile, LargeurVue, LargeurDefilement, 0);
  LargeurZoneDroite = d.LargeurZoneDroite;
  HauteurZoneDroite = d.HauteurZoneDroite;
  LargeurLibreListe = d.LargeurLibreListe;
  LargeurMaxColonnes = d.LargeurMaxColonnes;
}

void DisposerListeRessource(QWidget* PanneauTitre, QWidget* PanneauListe, int32_t LargeurColonnes) {
  const DispositionDonnees d =
      CalculerDispositionDonnees(LargeurClient, HauteurUtile, LargeurZoneDroite, LargeurDefilement, LargeurColonnes);
  if (PanneauTitre != nullptr) PanneauTitre->setGeometry(d.Titre);
  // A pick list docked below (HauteurListe shortened) keeps the list from running under it.
  QRect Liste = d.Liste;
  // With HauteurListe at 300 the list is at most 280 high; at 0 or below, the height of the layout
  // rule stands.
  if (HauteurListe > 0) Liste.setHeight(std::max(0, std::min(Liste.height(), HauteurListe - 20)));
  if (PanneauListe != nullptr) PanneauListe->setGeometry(Liste);
}

// Columns are only widened, never narrowed, and names the list does not know are skipped. Titles
// are measured in bold, as they are drawn. With a title of 60 pixels and a longest value of 82,
// the need is 92: a column of 80 grows to 92 and one of 120 stays.
void ElargirColonnes(TVekStringList* Liste, const QList<TexteColonne>& Colonnes) {
  if (Liste == nullptr) return;
  QFont Gras = Liste->font();
  Gras.setBold(true);
  const QFont Valeurs = Liste->font();
  constexpr int Marges = 10;
  for (const TexteColonne& c : Colonnes) {
    const int32_t n = Liste->NumeroColonne(c.Nom);
    if (n <= 0) continue;
    const int32_t Largeur = std::max(AvanceTexte(Gras, nullptr, c.Titre), PlusGrandeLargeur(Valeurs, nullptr, c.Valeurs, AvanceTexte)) + Marges;
    if (Largeur > Liste->LargeurColonne(n)) Liste->FixerLargeurColonne(n, Largeur);
  }
}

// The font weight and the red pen stay set on the list's painter after the call. Without EnRouge
// the text takes whatever pen is current.
void EcrireCellule(TVekStringList* L, const QRect& R, const QString& Texte, Qt::Alignment Alignement, bool Gras,
                   int Marge, bool EnRouge) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  QFont f = p->font();
  f.setBold(Gras);
  p->setFont(f);
  if (EnRouge) p->setPen(CouleurQt(clRed));
  EcrireTexteAligne(*p, R.adjusted(Marge, 0, -2, 0), Alignement | Qt::AlignVCenter | Qt::TextSingleLine, Texte);
}

// A parent no wider than X has no usable room to measure, so the full zone width is returned.
// Otherwise the view is cut at the parent's edge: with a zone of 600, X at 400 and a parent of
// 900, it gets 500. The inner max keeps the upper bound of std::clamp from falling below 0, which
// clamp does not allow.
int32_t LargeurVueDroite(const QWidget* Parent, int32_t X) {
  if (Parent == nullptr || Parent->width() <= X) return std::max(0, LargeurZoneDroite);
  return std::clamp(Parent->width() - X, 0, std::max(0, LargeurZoneDroite));
}

void PlacerVueDroite(QWidget* Vue) {
  if (Vue == nullptr) return;
  const int32_t x = LargeurClient - LargeurZoneDroite;
  Vue->setGeometry(x, 30, LargeurVueDroite(Vue->parentWidget(), x), HauteurUtile - 30);
}

// ---- Teachers' right-hand panel ----

TFicheAffichageDonnee::TFicheAffichageDonnee(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageDonnee"));
  PanelDonnee = new TVekPanel(this);
  PanelDonnee->setObjectName(QStringLiteral("PanelDonnee"));
  PanelDonnee->hide();
}

// Only PanelDonnee is docked into Hote; the form stays behind as its keeper. A call while the
// panel is already displayed does nothing, so the host is not changed by it.
void AfficherAffichageDonnee(TVekPanel* Hote) {
  if (FicheAffichageDonnee != nullptr && FicheAffichageDonnee->Affichee) return;
  if (FicheAffichageDonnee != nullptr && AnnulerLiberationFiche(FicheAffichageDonnee)) {
    delete FicheAffichageDonnee;
    FicheAffichageDonnee = nullptr;
  }
  FicheAffichageDonnee = new TFicheAffichageDonnee;
  AncrerDansHote(FicheAffichageDonnee->PanelDonnee, Hote);
  FicheAffichageDonnee->PanelDonnee->show();
  FicheAffichageDonnee->Affichee = true;
}

void MasquerAffichageDonnee() {
  if (FicheAffichageDonnee == nullptr || !FicheAffichageDonnee->Affichee) return;
  FicheAffichageDonnee->PanelDonnee->hide();
  // The panel goes back to the form before the release. Left in the host, it would not be
  // destroyed with the form.
  FicheAffichageDonnee->PanelDonnee->setParent(FicheAffichageDonnee);
  FicheAffichageDonnee->Affichee = false;
  LibererFicheDifferee(FicheAffichageDonnee, &FicheAffichageDonnee);
}

namespace {

void RetaillerListeCourante() { RetaillerListeRessource(); }

// The tabs whose right-hand view is not built lay their list out beside an empty view.
void RetaillerSansVue() {
  AppliquerRegleDisposition(0);
  RetaillerListeCourante();
}

}  // namespace

void RetaillerAffichageDonnee() {
  if (FicheAffichageDonnee == nullptr || !FicheAffichageDonnee->Affichee) return;
  // A view width of 0 leaves the whole width to the list, and the panel ends up 0 wide at the
  // right edge. The rule comes first because both following calls depend on the globals it sets.
  AppliquerRegleDisposition(0);
  PlacerVueDroite(FicheAffichageDonnee->PanelDonnee);
  RetaillerListeCourante();
}

// ---- The area ----

namespace {

// Indexed by the page number, which starts at 0, to give the list kind, which starts at 1.
constexpr uint8_t GenresPages[5] = {1, 2, 3, 4, 5};

void MasquerVues() {
  MasquerAffichageDonnee();
  MasquerSousMatieres();
  MasquerDonneeClasse();
  MasquerDonneeGroupe();
  MasquerDonneeEleve();
  MasquerAffichageEleves();
}

}  // namespace

TFicheDonnees::TFicheDonnees(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheDonnees"));
  OngletDonnees = new TOngletsZone(this);
  OngletDonnees->setObjectName(QStringLiteral("OngletDonnees"));
  const QString titres[5] = {QStringLiteral("Matières"), QStringLiteral("Professeurs"), QStringLiteral("Classes"),
                             QStringLiteral("Groupes"), QStringLiteral("Elèves")};
  const char* const noms[5] = {"PanelMatieres", "PanelProfesseurs", "PanelClasses", "PanelGroupes", "PanelEleves"};
  RemplirPagesZone(OngletDonnees, titres, noms, Panneaux, FPageCourante, [this] { OngletDonneesChange(); });
}

// The old views and the old list go first, so that nothing from the previous page stays docked
// when the new host is filled. With no current tab the index is -1, and the function stops with
// everything closed.
void TFicheDonnees::OngletDonneesChange() {
  MasquerVues();
  FermerListeRessource();
  const int page = OngletDonnees->currentIndex();
  if (page < 0 || page > 4) return;
  FPageCourante = page;
  TVekPanel* hote = Panneaux[static_cast<std::size_t>(page)];
  // Activer takes a non-zero argument as leave to show the period selector. Among these pages only
  // the classes can have it, and only while no teacher is current.
  const uint8_t drapeau = page == 2 && ProfesseurCourant == 0 ? 1 : 0;
  PermuterListeRessource(GenresPages[page], hote, drapeau);
  if (page == 0) AfficherSousMatieres(hote);
  if (page == 1) AfficherAffichageDonnee(hote);
  if (page == 2) AfficherDonneeClasse(hote);
  if (page == 3) AfficherDonneeGroupe(hote);
  if (page == 4) AfficherDonneeEleve(hote);
  DescripteursOnglets[OngletRessources].DernierSousOnglet = page;
  // Comes last, when the list and the view are docked and the page is recorded as the last one
  // used.
  CalculerTailleEcran(true);
}

void AfficherOngletDonnees(QWidget*, int32_t SousOnglet) {
  TFicheDonnees& f = FicheDeZone(FicheDonnees, OngletRessources);
  MontrerPagesZone(f.OngletDonnees, SousOnglet, [&f] { f.OngletDonneesChange(); });
}

void MasquerOngletDonnees() {
  if (OngletCourant != OngletRessources) return;
  // The views are docked in panels that belong to the form's pages, so they are taken out before
  // the form is closed. OngletCourant is cleared at the end; the test above then makes a second
  // call harmless.
  MasquerVues();
  FermerFicheZone(FicheDonnees, &TFicheDonnees::OngletDonnees);
  OngletCourant = 0;
}

void RafraichirOngletDonnees(uint8_t Argument) {
  if (OngletCourant != OngletRessources) return;
  // The teachers' panel has nothing to refresh.
  RafraichirSousMatieres();
  RafraichirDonneeClasse(Argument);
  RafraichirDonneeGroupe(Argument);
  RafraichirDonneeEleve();
  RafraichirAffichageEleves(Argument);
}

void RetaillerOngletDonnees() {
  if (OngletCourant != OngletRessources || FicheDonnees == nullptr) return;
  // The first view found displayed is the one resized, with its list. When none of them is, the
  // list is laid out alone.
  if (FicheAffichageDonneeMatiere != nullptr && FicheAffichageDonneeMatiere->Affichee)
    RetaillerSousMatieres();
  else if (FicheAffichageDonnee != nullptr && FicheAffichageDonnee->Affichee)
    RetaillerAffichageDonnee();
  else if (FicheAffichageDonneeClasse != nullptr && FicheAffichageDonneeClasse->Affichee)
    RetaillerDonneeClasse();
  else if (FicheAffichageDonneeGroupe != nullptr && FicheAffichageDonneeGroupe->Affichee)
    RetaillerDonneeGroupe();
  else if (FicheAffichageDonneeEleve != nullptr && FicheAffichageDonneeEleve->Affichee)
    RetaillerDonneeEleve();
  else
    RetaillerSansVue();
}

namespace {

// The area with the view tables of its class and group data views, set at each base load.
class TZoneDonnees : public TZoneFonctions {
 public:
  TZoneDonnees()
      : TZoneFonctions(OngletRessources, AfficherOngletDonnees, MasquerOngletDonnees, RafraichirOngletDonnees,
                       RetaillerOngletDonnees) {}
  void InitialiserVues() override {
    InitialiserVuesDonneeClasse();
    InitialiserVuesDonneeGroupe();
    InitialiserVuesDonneeEleve();
  }
  // The "Afficher" menu: the list or the records of the classes, groups or students page.
  void PermuterVue(int32_t SousOnglet, int32_t Vue) override {
    // SousOnglet counts from 1 here, unlike the page index in OngletDonneesChange: the classes are
    // 3 here and page 2 there.
    const auto v = static_cast<uint8_t>(Vue);
    if (SousOnglet == 3) PermuterVueDonneeClasse(v);
    if (SousOnglet == 4) PermuterVueDonneeGroupe(v);
    if (SousOnglet == 5) PermuterVueDonneeEleve(v);
  }
  void FermerVues() override {
    FermerVuesDonneeClasse();
    FermerVuesDonneeGroupe();
    FermerVuesDonneeEleve();
  }
};

}  // namespace

std::unique_ptr<TZoneEcran> InstallerOngletDonnees() { return std::make_unique<TZoneDonnees>(); }

// ---- The frame of a resident resource list ----

TFicheListeRessource::TFicheListeRessource(uint8_t Genre, const QString& Nom, QWidget* Parent)
    : QWidget(Parent), GenreListe(Genre) {
  // Both panels are made as hidden children of the form. Activer later moves them into a host and
  // Desactiver brings them back, so the form itself need not be shown.
  setObjectName(QStringLiteral("FicheListe") + Nom);
  PanelTitre = new TVekPanel(this);
  PanelTitre->setObjectName(QStringLiteral("PanelTitre") + Nom);
  PanelTitre->SetColor(clSilver);
  PanelTitre->SetBevelOuter(bvNone);
  PanelTitre->resize(300, 20);
  TitreSelection = new QLabel(QStringLiteral("0"), PanelTitre);
  TitreSelection->setAlignment(Qt::AlignCenter);
  TitreSelection->setAutoFillBackground(true);
  QPalette ps = TitreSelection->palette();
  ps.setColor(QPalette::Window, QColor(0, 0, 128));
  ps.setColor(QPalette::WindowText, Qt::white);
  TitreSelection->setPalette(ps);
  TitreSelection->setGeometry(0, 0, 40, 20);
  TitreListe = new TVekPanel(PanelTitre);
  TitreListe->SetBevelOuter(bvNone);
  TitreListe->setGeometry(40, 0, 260, 20);
  LabelTitre = new QLabel(TitreListe);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(13);
  f.setBold(true);
  LabelTitre->setFont(f);
  LabelTitre->setGeometry(4, 0, 250, 20);
  PanelPeriode = new TVekPanel(TitreListe);
  PanelPeriode->setObjectName(QStringLiteral("PanelPeriode") + Nom);
  PanelPeriode->SetBevelOuter(bvNone);
  PanelPeriode->hide();
  PanelFenetre = new TVekPanel(this);
  PanelFenetre->setObjectName(QStringLiteral("PanelFenetre") + Nom);
  PanelFenetre->SetBevelOuter(bvNone);
  Liste = new TVekSortedStringList(PanelFenetre);
  Liste->setObjectName(QStringLiteral("Liste") + Nom);
  FixerAlign(Liste, alClient);
  Liste->SetNombreTris(1);
  Liste->FixerTitreTri(1, QStringLiteral("Tri"));
  Liste->Liste()->SetFixedCols(0);
  Liste->Liste()->SetVekOptions(AvecMultiSelec);
  Liste->SurSelection = [this](TVekSortedStringList*) { SurSelection(); };
  // The pair pushes and pops the positions of all tables, so that records read by the list in
  // between do not change the current records other screens rely on.
  Liste->SurSauverPointeurs = [](TVekSortedStringList*) { EmpilerPositionsToutesTables(); };
  Liste->SurRestaurerPointeurs = [](TVekSortedStringList*) { DepilerPositionsToutesTables(); };
  // AvecCatalogue is asked again at each column change, not once at construction.
  BrancherColonnesCatalogue(Liste, GenreCatalogue(), [this] { return AvecCatalogue(); });
  PanelTitre->hide();
  PanelFenetre->hide();
}

TFicheListeRessource::~TFicheListeRessource() = default;

// Lines count from 1 while the vector starts at 0. A line out of range gives 0, which callers take
// as "no record".
uint32_t TFicheListeRessource::EnregistrementLigne(int32_t Ligne) const {
  return Ligne >= 1 && Ligne <= static_cast<int32_t>(Lignes.size()) ? Lignes[static_cast<std::size_t>(Ligne - 1)] : 0;
}

int32_t TFicheListeRessource::LigneDonnee(int32_t ARow) const {
  const int32_t l = ARow - Liste->Liste()->FixedRows() + 1;
  return l >= 1 ? l : 0;
}

// The inverse of EnregistrementLigne, by a search from the top; 0 means that the record is not in
// the list.
int32_t TFicheListeRessource::LigneEnregistrement(uint32_t Numero) const {
  auto it = std::find(Lignes.begin(), Lignes.end(), Numero);
  return it == Lignes.end() ? 0 : static_cast<int32_t>(it - Lignes.begin()) + 1;
}

void TFicheListeRessource::MettreAJourTitre() {
  TitreSelection->setText(QString::number(Liste->NombreLignesSelectionnees()));
  LabelTitre->setText(TexteTitre());
}

uint8_t TFicheListeRessource::GenreCatalogue() const {
  switch (GenreListe) {
    case 1: return GenreMatieresEcran;
    case 2: return GenreProfesseursEcran;
    case 3: return GenreClassesEcran;
    case 4: return GenreGroupesEcran;
    default: return GenreElevesEcran;
  }
}

void TFicheListeRessource::AppliquerColonnes() {
  if (!FActive || !AvecCatalogue()) return;
  AppliquerColonnesCatalogue(Liste, GenreCatalogue());
  AjusterLargeurs();
}

void TFicheListeRessource::Activer(TVekPanel* Hote, uint8_t Argument) {
  PanelTitre->hide();
  PanelFenetre->hide();
  // The columns must exist before the catalogue is applied, because AppliquerColonnesCatalogue
  // skips names the list does not have. AjusterLargeurs follows it, since the catalogue's widths
  // would otherwise overwrite the adjusted ones.
  DefinirColonnes();
  if (AvecCatalogue()) {
    AppliquerColonnesCatalogue(Liste, GenreCatalogue());
    AjusterLargeurs();
  }
  // The colour comes from the current area, so OngletCourant has to be up to date before a list is
  // activated.
  TitreListe->SetColor(DescripteursOnglets[OngletCourant].Couleur);
  AncrerDansHote(PanelTitre, Hote);
  AncrerDansHote(PanelFenetre, Hote);
  FSelecteur = AvecSelecteurPeriode() && Argument != 0;
  if (FSelecteur) {
    PanelPeriode->show();
    AfficherSelecteurPeriode(PanelPeriode, OngletCourant == OngletRessources || OngletCourant == OngletBulletins);
  } else {
    PanelPeriode->hide();
  }
  // Until this is set, SurSelection does not refresh the display and Retailler returns at once, so
  // a half-docked list triggers neither.
  FActive = true;
  PanelTitre->show();
  PanelFenetre->show();
}

void TFicheListeRessource::Rafraichir() {
  RemplirLignesSelectionGardee();
  // Called after the refill so that the shared selection and the title drop the records that are
  // no longer listed.
  SurSelection();
}

void TFicheListeRessource::RemplirLignesSelectionGardee() {
  TypeTableauIndices selection;
  InitialiserEnsemble(selection);
  SauverSelection(selection);
  RemplirLignes();
  Liste->FixerNombreLignes(static_cast<int32_t>(Lignes.size()), 0);
  RestaurerSelection(selection);
  LibererEnsemble(selection);
}

void TFicheListeRessource::Desactiver() {
  if (!FActive) return;
  // The selector is docked in PanelPeriode and leaves it first. The panels then return to the
  // form, so that they do not disappear with the host's page.
  if (FSelecteur) MasquerSelecteurPeriode();
  FSelecteur = false;
  PanelPeriode->hide();
  PanelTitre->hide();
  PanelFenetre->hide();
  PanelTitre->setParent(this);
  PanelFenetre->setParent(this);
  LibererTri();
  FActive = false;
}

void TFicheListeRessource::SauverSelection(TypeTableauIndices& Ensemble) {
  ViderEnsemble(Ensemble);
  // An unfilled list has no lines to read a selection from, so the shared one is taken instead.
  // This lets a first fill, or one after ViderListe, bring back what was selected before.
  if (Lignes.empty()) {
    CopierEnsemble(DescripteursListesRessources[GenreListe].Selection, Ensemble);
    return;
  }
  for (uint32_t i = 1; i <= Liste->NombreLignesSelectionnees(); ++i) {
    const uint32_t n = EnregistrementLigne(static_cast<int32_t>(Liste->LigneSelectionnee(i)));
    if (n != 0) AjouterElement(n, Ensemble);
  }
}

void TFicheListeRessource::RestaurerSelection(const TypeTableauIndices& Ensemble) {
  Liste->ViderSelection();
  for (uint32_t i = 1; i <= Ensemble.Nombre; ++i) {
    const int32_t l = LigneEnregistrement(Ensemble[i]);
    if (l > 0) Liste->SelectionnerLigne(static_cast<uint32_t>(l));
  }
  Liste->MontrerSelection();
}

void TFicheListeRessource::SurSelection() {
  // The shared selection is rebuilt in full from the selected lines at each change, so its earlier
  // content is lost. Lines without a record are left out.
  TypeTableauIndices& s = DescripteursListesRessources[GenreListe].Selection;
  ViderEnsemble(s);
  for (uint32_t i = 1; i <= Liste->NombreLignesSelectionnees(); ++i) {
    const uint32_t n = EnregistrementLigne(static_cast<int32_t>(Liste->LigneSelectionnee(i)));
    if (n != 0) AjouterElement(n, s);
  }
  MettreAJourTitre();
  if (FActive) RafraichirAffichage(false, 1);
}

void TFicheListeRessource::Retailler() {
  // A list that is docked but is not the current one must not use the layout globals, which
  // describe the current page.
  if (!FActive || ListeRessourceCourante != GenreListe) return;
  if (AvecCatalogue()) {
    // The screen's width class may have changed with the size, so the widths are loaded again
    // before LargeurTotale is used to place the list.
    AppliquerLargeursCatalogue(Liste, GenreCatalogue());
    AjusterLargeurs();
  }
  DisposerListeRessource(PanelTitre, PanelFenetre, Liste->LargeurTotale());
  // The selection count keeps the first 40 pixels. A title panel of 990 gives 950 to TitreListe
  // and 942 to the label inside it; the max stops a very narrow window from giving negative
  // widths.
  TitreListe->setGeometry(40, 0, std::max(0, PanelTitre->width() - 40), 20);
  LabelTitre->setGeometry(4, 0, std::max(0, TitreListe->width() - 8), 20);
  if (FSelecteur) {
    PanelPeriode->setGeometry(0, 0, 400, 20);
    PlacerSelecteurPeriode();
  }
}

namespace {

// Lets the dispatcher drive a list form through the general zone interface by passing each call on
// to the form.
class TZoneListeFiche : public TZoneEcran {
 public:
  explicit TZoneListeFiche(TFicheListeRessource* Fiche) : TZoneEcran(GenreListe, Fiche->GenreListe), Fiche(Fiche) {}
  // The dispatcher docks a list into a panel.
  void Afficher(QWidget* Hote, int32_t Argument) override {
    Fiche->Activer(static_cast<TVekPanel*>(Hote), static_cast<uint8_t>(Argument));
  }
  void Masquer() override { Fiche->Desactiver(); }
  void Rafraichir(uint8_t) override { Fiche->Rafraichir(); }
  void Retailler() override { Fiche->Retailler(); }
  QWidget* Liste() const override { return Fiche->Liste; }
  void SauverSelection(TypeTableauIndices& Ensemble) override { Fiche->SauverSelection(Ensemble); }
  void RestaurerSelection(const TypeTableauIndices& Ensemble) override { Fiche->RestaurerSelection(Ensemble); }
  void AppliquerColonnes() override { Fiche->AppliquerColonnes(); }
  void ViderListe() override {
    Fiche->Liste->ViderSelection();
    // Lignes is emptied along with the grid; from then on EnregistrementLigne gives 0 for any
    // line, and SauverSelection falls back on the shared selection.
    Fiche->Lignes.clear();
    Fiche->Liste->FixerNombreLignes(0, 0);
  }

 private:
  // Not owned: the form must live at least as long as this adapter.
  TFicheListeRessource* Fiche;
};

}  // namespace

void TFicheListeRessource::Inscrire() { ZoneListe = std::make_unique<TZoneListeFiche>(this); }

// ---- Drawing ----

void DessinerTitreColonne(TVekStringList* L, QRect& R, const QString& Titre) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  QFont f = p->font();
  f.setBold(true);
  p->setFont(f);
  p->setPen(Qt::black);
  EcrireTexteAjuste(*p, R, Titre, DT_CENTER | DT_VCENTER);
}

void DessinerCreationColonne(TVekStringList* L, QRect& R, const QString& Texte) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  QFont f = p->font();
  f.setBold(true);
  f.setPointSize(PetitesPolices ? 8 : 7);
  p->setFont(f);
  p->setPen(CouleurQt(clNavy));
  EcrireTexteAjuste(*p, R, Texte, DT_CENTER | DT_VCENTER);
}

namespace {

// The pen QPainter::setPen(QColor) makes, the last ones kept: the cells of a paint share theirs.
QPen StyloCouleur(const QColor& Couleur) {
  // Four pens are kept in a ring. A colour not found takes the next slot, so a fifth new colour
  // replaces the oldest entry. The statics are unguarded, which ties the function to the thread
  // that paints.
  static std::array<QPen, 4> stylos;
  static std::size_t suivant = 0;
  for (const QPen& s : stylos)
    if (s.style() == Qt::SolidLine && s.color() == Couleur) return s;
  QPen& s = stylos[suivant++ % stylos.size()];
  s = QPen(Couleur);
  return s;
}

}  // namespace

void DessinerTexteCellule(TVekStringList* L, QRect& R, TListVekDrawState Etat, const QString& Texte,
                          Qt::Alignment Alignement, TCouleur Couleur, int Marge, Qt::TextElideMode Coupe) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  // While the list notes its names, nothing drawn is seen: the text is only fitted.
  if (!NomsReleves()) {
    // A selected cell is white on dark blue whatever Couleur says; the requested colour shows only
    // in unselected cells.
    const bool choisie = (Etat & gdSelected) != 0;
    p->fillRect(R, choisie ? QColor(0, 0, 128) : QColor(Qt::white));
    p->setPen(StyloCouleur(choisie ? QColor(Qt::white) : CouleurQt(Couleur)));
  }
  // Horizontal centring is tested first, then right; any other alignment is drawn to the left. The
  // vertical part of Alignement is ignored, as the text is always centred in height.
  const uint32_t drapeaux = (Alignement & Qt::AlignHCenter)  ? DT_CENTER
                            : (Alignement & Qt::AlignRight) ? DT_RIGHT
                                                            : DT_LEFT;
  EcrireTexteAjuste(*p, R.adjusted(Marge, 0, -Marge, 0), Texte, drapeaux | DT_VCENTER, Coupe);
}

namespace {

// The catalogue's columns of a kind in rank order, ties in creation order.
std::vector<TypeColonne> ColonnesParRang(uint8_t Genre) {
  std::vector<TypeColonne> colonnes;
  if (TableColonnes == nullptr) return colonnes;
  // The guard puts the table back where it stood on leaving, so a caller in the middle of reading
  // the columns is not disturbed.
  GardePosition garde(TableColonnes, PileTable(TableColonnes));
  TableColonnes->Genre = Genre;
  // Rank 0 with the wanted kind is the starting key in index 2; the loop then walks forward until
  // the kind changes or the table ends. The records are copied, so the result stays valid when the
  // table moves.
  TableColonnes->Rang = 0;
  ChercherCle(TableColonnes, 2);
  while (StatutTable > 0 && TableColonnes->Genre == Genre) {
    colonnes.push_back(*TableColonnes);
    EnregistrementSuivant(TableColonnes, 2);
  }
  return colonnes;
}

}  // namespace

void AppliquerColonnesCatalogue(TVekSortedStringList* Liste, uint8_t Genre) {
  // Changes are made as one batch. The rank advances only for columns the list has, which leaves
  // no gap: if the catalogue holds A, B and C and the list lacks B, A gets 1 and C gets 2. A
  // column is shown only when it is both authorised and marked as displayed.
  Liste->Liste()->ColonnesEnLot([&] {
    int32_t rang = 0;
    for (const TypeColonne& c : ColonnesParRang(Genre)) {
      const QString nom = c.Nom.EnQString();
      if (Liste->NumeroColonne(nom) <= 0) continue;
      const bool autorisee = (c.Drapeaux & ColonneAutorisee) != 0;
      Liste->AutoriserColonneNommee(nom, autorisee);
      Liste->AfficherColonneNommee(nom, autorisee && (c.Drapeaux & ColonneAffichee) != 0);
      // The list's own read-only columns stay read-only.
      if ((c.Drapeaux & ColonneModifiable) == 0) Liste->RendreColonneNommeeModifiable(nom, false);
      Liste->DeplacerColonneNommee(nom, ++rang);
    }
    // The widths are set inside the same batch, so ColonnesEnLot is entered a second time from
    // within itself.
    AppliquerLargeursCatalogue(Liste, Genre);
  });
}

void AppliquerLargeursCatalogue(TVekSortedStringList* Liste, uint8_t Genre) {
  // The class selects one of four stored widths; clamping keeps the index within 0 to 3, so a
  // class of 0 reads the first width and 7 the last.
  const int32_t classe = std::clamp(ClasseLargeurEcran, 1, 4);
  Liste->Liste()->ColonnesEnLot([&] {
    for (const TypeColonne& c : ColonnesParRang(Genre))
      Liste->FixerLargeurColonneNommee(c.Nom.EnQString(), c.Largeurs[classe - 1]);
  });
}

void BrancherColonnesCatalogue(TVekSortedStringList* Liste, uint8_t Genre, std::function<bool()> Actif) {
  Liste->OnColumnMoved = [Liste, Genre, Actif](TVekSortedStringList*, int, int) {
    if (Actif && !Actif()) return;
    // Moving one column shifts others too, so the ranks of all columns are written back, not just
    // that of the moved one. An empty Actif counts as active.
    for (int32_t n = 1; n <= Liste->NombreColonnes(); ++n)
      FixerRangColonne(Genre, Liste->NomColonne(n), Liste->RangColonne(n));
  };
  Liste->SurTailleColonneChangee = [Liste, Genre, Actif](TVekSortedStringList*, int Numero) {
    if (Actif && !Actif()) return;
    // Only the width for the present screen class is stored. The clamp matches the one in
    // AppliquerLargeursCatalogue, so the value is read back from the slot it was written to.
    FixerLargeurEcranColonne(Genre, Liste->NomColonne(Numero), std::clamp(ClasseLargeurEcran, 1, 4),
                             Liste->LargeurColonne(Numero));
  };
}
