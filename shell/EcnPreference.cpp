/*
 * Builds and runs the modal preferences dialog of the open base. The constructor lays out both
 * pages, loads the current option values into the controls, fits the sizes, and connects the
 * signals last. Each slot then writes its option at once: through ModifierOptionBase for the 0/1
 * options, through ModifierMasquerEcartis for the Ecartis tab, directly for the average mode and
 * the automatic save. What the areas on screen must redo for the Ecartis tab waits until closing,
 * when done runs Fermeture once. AfficherPreferences creates the form, waits for it and hands it
 * over for deferred release.
 */
#include "EcnPreference.h"

#include "EcnInactivite.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "Interaction.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// Still points to the last dialog after exec returns, because its release is deferred; the next
// AfficherPreferences looks at it before making a new one.
TFichePreference* FichePreference = nullptr;

// In pixels. A group is 537 - 2 * 15 - 8 = 499 wide.
constexpr int Bordure = 15, Largeur = 537;

// A group box of the given height stacked at Haut in its page; returns it.
QGroupBox* Groupe(QWidget* Page, const QString& Titre, int& Haut, int Hauteur) {
  // Haut is read and then moved past the box and a gap of 8, so successive calls stack downwards:
  // from 15, a box of height 50 leaves 73 for the next one.
  auto* g = new QGroupBox(Titre, Page);
  g->setGeometry(Bordure, Haut, Largeur - 2 * Bordure - 8, Hauteur);
  Haut += Hauteur + 8;
  return g;
}

// The width comes from the group, which must therefore have its geometry already; Groupe sets it
// before returning.
QCheckBox* Case(QWidget* Groupe, const QString& Texte, int Haut) {
  auto* c = new QCheckBox(Texte, Groupe);
  c->setGeometry(12, Haut, Groupe->width() - 24, 20);
  return c;
}

// Sets a 0/1 option of the base from a check box.
void Changer(uint16_t& Option, const QCheckBox* Case) { ModifierOptionBase(Option, Case->isChecked() ? 1 : 0); }

}  // namespace

// EcartisMasqueAuDebut keeps the option as it stood on opening, so that Fermeture can tell a tab
// hidden during this dialog from one that was hidden before.
TFichePreference::TFichePreference(uint8_t Page, bool Rappel, QWidget* Parent)
    : QDialog(Parent), Rappel(Rappel), EcartisMasqueAuDebut(MasquerEcartis) {
  setObjectName("FichePreference");
  setWindowTitle(QStringLiteral("Préférences"));
  setFont(PolicePixels(QStringLiteral("Arial"), 11));
  PageControl = new QTabWidget(this);
  PanelPreferences = new QWidget;
  auto* autorisations = new QWidget;
  PageControl->addTab(PanelPreferences, Traduire("EcnPreferTitreOnglet1", QStringLiteral("Généralités")));
  PageControl->addTab(autorisations, QStringLiteral("Autorisations"));
  // This page stays selected when Page is above 1, since the choice made further down honours only
  // 0 and 1.
  PageControl->setCurrentIndex(1);

  int haut = Bordure;
  GroupeEcartis = Groupe(PanelPreferences, QStringLiteral("  Ecartis  "), haut, 50);
  CheckBoxMasquerEcartis = Case(GroupeEcartis, QStringLiteral("Masquer l'onglet Ecartis"), 20);
  GroupeSauvegarde = Groupe(PanelPreferences, QStringLiteral("  Sauvegarde automatique  "), haut, 78);
  SauvegardeAutomatic = Case(GroupeSauvegarde, QStringLiteral("Activer la sauvegarde automatique"), 20);
  auto* enregistrement = new QLabel(QStringLiteral("Enregistrement toutes les"), GroupeSauvegarde);
  enregistrement->setGeometry(32, 48, 160, 20);
  ComboDelaiSauvegarde = new QComboBox(GroupeSauvegarde);
  ComboDelaiSauvegarde->setGeometry(196, 46, 80, 22);
  ComboDelaiSauvegarde->setMaxVisibleItems(12);
  GroupeMoyenne = Groupe(PanelPreferences, QStringLiteral("  Calculer la moyenne d'un service "), haut, 74);
  // The two radio buttons exclude each other because they share the same parent group; placed in
  // different parents, both could be checked.
  RBMoyenneParSousMatiere = new QRadioButton(QStringLiteral("Comme la moyenne des moyennes des sous-services"), GroupeMoyenne);
  RBMoyenneParSousMatiere->setGeometry(12, 20, GroupeMoyenne->width() - 24, 20);
  RBMoyenneDevoirs = new QRadioButton(QStringLiteral("Comme la moyenne des notes de tous les devoirs"), GroupeMoyenne);
  RBMoyenneDevoirs->setGeometry(12, 44, GroupeMoyenne->width() - 24, 20);
  GroupeNovell = Groupe(PanelPreferences, QStringLiteral("Serveurs NOVELL"), haut, 70);
  CheckBoxNomFichierDOS = Case(
      GroupeNovell,
      QStringLiteral("Limiter à  8 caractères (format Novell) les noms de fichiers créés automatiquement"), 20);
  auto* generation = new QLabel(QStringLiteral("lors de la génération des bases enseignants"), GroupeNovell);
  generation->setGeometry(32, 42, 400, 20);

  // The second page has its own stacking position, needed again below for its height: 15 + 58 +
  // 148 = 221 after its two groups.
  int hautAut = Bordure;
  auto* lancement = Groupe(autorisations, QStringLiteral("Lancement de Eskolan en mode enseignant "), hautAut, 50);
  CheckBoxMasquerAutresProfs =
      Case(lancement, QStringLiteral("Masquer les informations concernant les autres professeurs"), 20);
  auto* principaux = Groupe(autorisations, QStringLiteral("  Autorisations des professeurs principaux"), hautAut, 140);
  auto* ligne1 = new QLabel(
      QStringLiteral("Ces autorisations concernent les classes dont ils sont professeurs principaux, "), principaux);
  ligne1->setGeometry(12, 18, principaux->width() - 24, 18);
  auto* ligne2 = new QLabel(
      QStringLiteral("dans ESKOLAN en mode enseignant et dans Tutorin dans leurs bases enseignants"), principaux);
  ligne2->setGeometry(12, 36, principaux->width() - 24, 18);
  CheckBoxAutoriserImprBulletin =
      Case(principaux, QStringLiteral("Impression des bulletins et des relevés de notes"), 62);
  CBAutoriserEditionOrientation = Case(
      principaux,
      QStringLiteral("Saisie des appréciations générales des bulletins (orientations, avis du conseil de "), 88);
  auto* fin = new QLabel(QStringLiteral("classe)  et de l'appréciation du relevé de notes"), principaux);
  fin->setGeometry(32, 108, principaux->width() - 44, 18);

  BtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
  BtnFermer->setDefault(true);

  // A teacher only sees what concerns his own base.
  if (ProfesseurCourant != 0) {
    // Hidden rather than removed, so that the page indexes do not shift and the isTabVisible tests
    // below still hold.
    PageControl->setTabVisible(1, false);
    GroupeEcartis->hide();
    GroupeNovell->hide();
  }
  CheckBoxMasquerEcartis->setChecked(MasquerEcartis);
  AfficherSauvegardeAuto();
  // Any value other than 1 counts as the average of all the tests, so exactly one of the two
  // buttons is checked.
  RBMoyenneParSousMatiere->setChecked(MoyenneParSousMatiere == 1);
  RBMoyenneDevoirs->setChecked(MoyenneParSousMatiere != 1);
  // From 2 up, only the button of the mode in force stays enabled: the user sees how averages are
  // computed but cannot switch. With 0 or 1 both remain usable.
  if (ProfesseurCourant >= 2) {
    RBMoyenneParSousMatiere->setEnabled(RBMoyenneParSousMatiere->isChecked());
    RBMoyenneDevoirs->setEnabled(RBMoyenneDevoirs->isChecked());
  }
  CheckBoxNomFichierDOS->setChecked(NomFichierDOS != 0);
  CheckBoxMasquerAutresProfs->setChecked(MasquerAutresProfs != 0);
  CheckBoxAutoriserImprBulletin->setChecked(AutoriserImprBulletin != 0);
  CBAutoriserEditionOrientation->setChecked(AutoriserEditionOrientation != 0);

  // The visible groups restacked, and the heights fitted to them.
  int y = Bordure;
  for (QGroupBox* g : {GroupeEcartis, GroupeSauvegarde, GroupeMoyenne, GroupeNovell}) {
    // isHidden tells a group hidden explicitly above. isVisible would be false for every group
    // here, as the dialog itself is not shown yet.
    if (g->isHidden()) continue;
    g->move(g->x(), y);
    y += g->height() + 8;
  }
  // The taller page decides, less its last gap of 8 and plus a bottom margin. With all groups the
  // first page needs 319 - 8 + 15 = 326 and the second 221 - 8 + 15 = 228, so 326 is kept. For a
  // teacher the second page counts as 0 and the first, with two groups left, needs 183 - 8 + 15 =
  // 190.
  const int hauteurPage = std::max(y - 8 + Bordure, ProfesseurCourant != 0 ? 0 : hautAut - 8 + Bordure);
  const int onglets = PageControl->tabBar()->sizeHint().height() + 4;
  PageControl->setGeometry(0, 0, Largeur, hauteurPage + onglets);
  BtnFermer->setGeometry(Largeur - 96, hauteurPage + onglets + 8, 88, 26);
  // The 42 is the gap of 8 above the button, its height of 26 and 8 below it.
  setFixedSize(Largeur, hauteurPage + onglets + 42);

  if (Page <= 1 && PageControl->isTabVisible(Page)) PageControl->setCurrentIndex(Page);
  // Page 0 is never hidden here, so it can always stand in for a hidden one.
  if (!PageControl->isTabVisible(PageControl->currentIndex())) PageControl->setCurrentIndex(0);

  // clicked and activated come from the user's action, not from setChecked or setCurrentIndex.
  // AfficherSauvegardeAuto can thus set the controls without calling the slots back.
  connect(CheckBoxMasquerEcartis, &QCheckBox::clicked, this, [this] { CheckBoxMasquerEcartisClick(); });
  connect(SauvegardeAutomatic, &QCheckBox::clicked, this, [this] { SauvegardeAutomaticClick(); });
  connect(ComboDelaiSauvegarde, &QComboBox::activated, this, [this](int i) { ComboDelaiSauvegardeChange(i); });
  connect(RBMoyenneParSousMatiere, &QRadioButton::clicked, this, [this] { ModeDeCalculClick(RBMoyenneParSousMatiere); });
  connect(RBMoyenneDevoirs, &QRadioButton::clicked, this, [this] { ModeDeCalculClick(RBMoyenneDevoirs); });
  connect(CheckBoxNomFichierDOS, &QCheckBox::clicked, this, [this] { CheckBoxNomFichierDOSClick(); });
  connect(CheckBoxMasquerAutresProfs, &QCheckBox::clicked, this, [this] { CheckBoxMasquerAutresProfsClick(); });
  connect(CheckBoxAutoriserImprBulletin, &QCheckBox::clicked, this, [this] { CheckBoxAutoriserImprBulletinClick(); });
  connect(CBAutoriserEditionOrientation, &QCheckBox::clicked, this, [this] { CBAutoriserEditionOrientationClick(); });
  connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermerClick(); });
}

// Brings the delay list and the check box in line with the stored state; called on opening and
// again after each switch of the automatic save.
void TFichePreference::AfficherSauvegardeAuto() {
  if (ComboDelaiSauvegarde->count() == 0) {
    // The list is filled once, and the row number is what gets stored: row 0 is "05 min", row 10
    // "55 min" and row 11 "1h".
    for (int i = 1; i <= 11; ++i) ComboDelaiSauvegarde->addItem(QStringLiteral("%1 min").arg(i * 5, 2, 10, QChar(u'0')));
    ComboDelaiSauvegarde->addItem(QStringLiteral("1h"));
  }
  // A stored value above 11 shows as the last row instead of pointing outside the list.
  ComboDelaiSauvegarde->setCurrentIndex(std::min<int>(IntervalleSauvegardeAuto, 11));
  SauvegardeAutomatic->setChecked(SauvegardeAutoActive);
  ComboDelaiSauvegarde->setEnabled(SauvegardeAutoActive);
  QPalette p = ComboDelaiSauvegarde->palette();
  // Set without a colour group, the colour applies to the disabled state too, so the grey is the
  // same whatever the style's own disabled colour.
  p.setColor(QPalette::Text, SauvegardeAutoActive ? QColor(Qt::black) : QColor(128, 128, 128));
  p.setColor(QPalette::ButtonText, p.color(QPalette::Text));
  ComboDelaiSauvegarde->setPalette(p);
}

void TFichePreference::CheckBoxMasquerEcartisClick() {
  ModifierMasquerEcartis(CheckBoxMasquerEcartis->isChecked());
}

void TFichePreference::SauvegardeAutomaticClick() {
  // An unchanged state returns early, which avoids restarting the timer and losing the time
  // already elapsed.
  if (SauvegardeAutoActive == SauvegardeAutomatic->isChecked()) return;
  SauvegardeAutoActive = SauvegardeAutomatic->isChecked();
  if (FicheMenus != nullptr) {
    if (SauvegardeAutoActive) {
      FicheMenus->TimerSauvegarde->setInterval(IntervalleSauvegardeMs(IntervalleSauvegardeAuto));
      FicheMenus->TimerSauvegarde->start();
    } else {
      FicheMenus->TimerSauvegarde->stop();
    }
  }
  AfficherSauvegardeAuto();
}

void TFichePreference::ComboDelaiSauvegardeChange(int Index) {
  // Rows run from 0 to 11; choosing the current delay again does nothing, so the timer is left
  // alone.
  if (Index < 0 || Index > 11 || Index == IntervalleSauvegardeAuto) return;
  if (FicheMenus != nullptr) {
    // The tool bar's combo stores the delay and sets the timer.
    FicheMenus->ComboIntervalle->setCurrentIndex(Index);
    // setCurrentIndex does not emit activated, so the handler is called explicitly.
    FicheMenus->ComboIntervalleChange(Index);
  } else {
    // Without the menus form there is no timer to set; only the row number is kept.
    IntervalleSauvegardeAuto = static_cast<uint16_t>(Index);
  }
}

void TFichePreference::ModeDeCalculClick(QRadioButton* Bouton) {
  const uint16_t mode = Bouton == RBMoyenneParSousMatiere ? 1 : 0;
  // A click on the button already checked also arrives here; it must not set off a recomputation.
  if (MoyenneParSousMatiere == mode) return;
  MoyenneParSousMatiere = mode;
  // The averages on screen are recomputed; the base is not marked modified.
  RafraichirAffichage(false, 0);
}

void TFichePreference::CheckBoxNomFichierDOSClick() {
  Changer(NomFichierDOS, CheckBoxNomFichierDOS);
}

void TFichePreference::CheckBoxMasquerAutresProfsClick() {
  Changer(MasquerAutresProfs, CheckBoxMasquerAutresProfs);
}

void TFichePreference::CheckBoxAutoriserImprBulletinClick() {
  Changer(AutoriserImprBulletin, CheckBoxAutoriserImprBulletin);
}

void TFichePreference::CBAutoriserEditionOrientationClick() {
  Changer(AutoriserEditionOrientation, CBAutoriserEditionOrientation);
}

// accept ends in done, as does reject on the escape key, so both ways of closing pass through
// Fermeture.
void TFichePreference::BtnFermerClick() { accept(); }

void TFichePreference::done(int Resultat) {
  // The flag is set before Fermeture because that may show a message with its own event loop,
  // during which done could be called again. The closing work would then run twice.
  if (!Ferme) {
    Ferme = true;
    Fermeture();
  }
  QDialog::done(Resultat);
}

// Runs while the dialog is still open, before QDialog::done. The results area must leave a sub-tab
// above 2 before AjusterOnglets hides or shows its tabs.
void TFichePreference::Fermeture() {
  // Only the values on opening and at closing count: a tab hidden and shown again in the same
  // dialog brings no reminder.
  if (Rappel && !EcartisMasqueAuDebut && MasquerEcartis)
    AfficherMessage(true,
                    QStringLiteral("Pour rétablir l'onglet Ecartis, il vous faudra revenir dans 'Préférences' du "
                                   "menu 'Paramètres'"),
                    QString(), GenreInformation, Boutons({BoutonOK}));
  // The Ecartis tab gone, the results area goes to its class tab, which docks the same list.
  if (OngletCourant == OngletResultats && MasquerEcartis && DescripteursOnglets[OngletResultats].DernierSousOnglet > 2)
    PermuterOnglet(OngletResultats, 1);
  // Its tabs follow the option.
  if (OngletCourant == OngletResultats)
    if (TZoneEcran* z = ZoneOnglet(OngletResultats)) z->AjusterOnglets();
  // Only sub-tabs 3 and 4 are refreshed, and at each closing, whether or not an option changed.
  if (OngletCourant == OngletServices && (DescripteursOnglets[OngletServices].DernierSousOnglet == 3 ||
                                          DescripteursOnglets[OngletServices].DernierSousOnglet == 4))
    RafraichirAffichage(false, 0);
}

void AfficherPreferences(uint8_t Page, bool Rappel) {
  // A form still waiting for its deferred release has that release cancelled and is deleted here,
  // so it is not freed a second time later.
  if (AnnulerLiberationFiche(FichePreference)) {
    delete FichePreference;
    FichePreference = nullptr;
  }
  FichePreference = new TFichePreference(Page, Rappel);
  // Returns only once the dialog is closed, so Fermeture has already run by the time the release
  // is requested.
  FichePreference->exec();
  LibererFicheDifferee(FichePreference, &FichePreference);
}
