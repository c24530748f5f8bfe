/*
 * Tests the area that holds the resource lists and their right-hand views. One part checks the
 * layout calculation with plain numbers; a small fixture shows the area without a main window; a
 * larger one builds the main window on a small school and moves between tabs. Switching tabs docks
 * panels owned by separate forms into the area, and leaving the area gives them back, so the tabs
 * must be released before those forms are deleted. The current tab, list, view and selection are
 * globals shared by the forms.
 */
#include "EcnDonnees.h"

#include "../../model/EcoleDevoirs.h"

#include "EcnAffDonneeClasse.h"
#include "EcnAffDonneeEleve.h"
#include "EcnAffInfosEleve.h"
#include "EcnAffEleve.h"
#include "EcnAffPeriode.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstMatiere.h"
#include "EcnOnglets.h"
#include "EcnPrincipal.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "KalProfesseur.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The first five fields are the inputs of the calculation, the others the expected widths and
// rectangles.
struct CasDisposition {
  int32_t LargeurClient, HauteurUtile, LargeurVue, Defilement, Colonnes;
  int32_t LibreListe, MaxColonnes;
  QRect Titre, Liste, Vue;
};

// In the first case 800 - 300 - 10 leaves 490 for the list, of which 470 for columns once the 20
// of the scroll bar is taken off. Columns of 250 give a list of 270, while 900 is cut to 470 and
// gives 490. The view starts at 800 - 300 = 500. In the last case the free width is expected to be
// 20 with no room for columns, and the list is 0 wide rather than 20.
TEST(DispositionDonnees, RegleDesVuesDeLaZone) {
  const CasDisposition cas[] = {
      // The list takes its columns' width plus the scroll bar allowance.
      {800, 500, 300, 20, 250, 490, 470, {5, 5, 790, 20}, {5, 30, 270, 470}, {500, 30, 300, 470}},
      // Columns wider than the room left: cut to what the columns may use.
      {800, 500, 300, 20, 900, 490, 470, {5, 5, 790, 20}, {5, 30, 490, 470}, {500, 30, 300, 470}},
      // The teachers' tab: no right-hand view, the whole width.
      {800, 500, 0, 20, 2000, 790, 770, {5, 5, 790, 20}, {5, 30, 790, 470}, {800, 30, 0, 470}},
      // No room at all: the list panel gets no width.
      {320, 300, 300, 20, 250, 20, 0, {5, 5, 310, 20}, {5, 30, 0, 270}, {20, 30, 300, 270}},
  };
  for (const CasDisposition& c : cas) {
    const DispositionDonnees d =
        CalculerDispositionDonnees(c.LargeurClient, c.HauteurUtile, c.LargeurVue, c.Defilement, c.Colonnes);
    EXPECT_EQ(d.LargeurLibreListe, c.LibreListe) << c.LargeurClient << " " << c.LargeurVue;
    EXPECT_EQ(d.LargeurMaxColonnes, c.MaxColonnes) << c.LargeurClient << " " << c.LargeurVue;
    // The right-hand zone loses 20 of the usable height, whereas the list and the view lose 30:
    // from 500 that makes 480 and 470.
    EXPECT_EQ(d.HauteurZoneDroite, c.HauteurUtile - 20);
    EXPECT_EQ(d.Titre, c.Titre);
    EXPECT_EQ(d.Liste, c.Liste) << c.LargeurClient << " " << c.LargeurVue;
    EXPECT_EQ(d.Vue, c.Vue);
  }
}

class ZoneDonnees : public ::testing::Test {
 protected:
  // The area is hidden before its forms are deleted. The tab's descriptor is cleared too, since it
  // remembers the last sub-tab and would carry it into the next test.
  void TearDown() override {
    MasquerOngletDonnees();
    delete FicheDonnees;
    FicheDonnees = nullptr;
    delete FicheAffichageDonnee;
    FicheAffichageDonnee = nullptr;
    ProfesseurCourant = 0;
    OngletCourant = 0;
    DescripteursOnglets[OngletRessources] = DescripteurOnglet{};
  }
};

// Tab 1 is asked for, but a teacher lands on the next one, which is also what gets remembered. The
// teachers' tab is hidden and not removed, so the other tabs keep their indexes.
TEST_F(ZoneDonnees, UnProfesseurNeVoitPasLOngletProfesseurs) {
  ProfesseurCourant = 2;
  AfficherOngletDonnees(nullptr, 1);
  ASSERT_NE(FicheDonnees, nullptr);
  EXPECT_EQ(OngletCourant, OngletRessources);
  EXPECT_FALSE(FicheDonnees->OngletDonnees->isTabVisible(1));
  EXPECT_EQ(FicheDonnees->OngletDonnees->currentIndex(), 2);  // "Classes"
  EXPECT_EQ(DescripteursOnglets[OngletRessources].DernierSousOnglet, 2);
}

TEST_F(ZoneDonnees, AuDelaDuDernierOngletOnRepartDuPremier) {
  // There are five tabs, indexes 0 to 4; asking for 7 ends on index 4.
  AfficherOngletDonnees(nullptr, 7);
  EXPECT_EQ(FicheDonnees->OngletDonnees->currentIndex(), 4);
  // Shown again while current: the same form, another tab; the teachers' panel has no width.
  TFicheDonnees* avant = FicheDonnees;
  AfficherOngletDonnees(nullptr, 1);
  EXPECT_EQ(FicheDonnees, avant);
  EXPECT_EQ(FicheDonnees->OngletDonnees->tabText(1), "Professeurs");
  ASSERT_NE(FicheAffichageDonnee, nullptr);
  EXPECT_TRUE(FicheAffichageDonnee->Affichee);
  MasquerOngletDonnees();
  EXPECT_EQ(OngletCourant, 0);
  // After hiding, the form may be gone or merely not displayed; the test accepts both.
  EXPECT_FALSE(FicheAffichageDonnee != nullptr && FicheAffichageDonnee->Affichee);
}

// The area in a main window on a small school, as a loaded base shows it.
class ZoneDansLaFenetre : public Devoirs {
 protected:
  // Owns the installed area. It must outlive the tabs, so TearDown releases the tabs first and
  // resets this afterwards.
  std::unique_ptr<TZoneEcran> Zone;
  void SetUp() override {
    Devoirs::SetUp();
    // The three classes are marked as visible and extracted so that the class list shows them; a
    // test below counts three rows.
    for (uint32_t c : {ClasseA, ClasseB, ClasseC}) {
      AllerAEnregistrement(TableClasses, c);
      TableClasses->Visible = 1;
      TableClasses->Extraite = 1;
      ModifierEnregistrement(TableClasses);
    }
    EcranPrincipal = new TEcranPrincipal;
    EcranPrincipal->resize(800, 560);
    EcranPrincipal->show();
    FicheListeMatieres = new TFicheListeMatieres;
    FicheListeClasses = new TFicheListeClasses;
    FicheListeEleves = new TFicheListeEleves;
    FicheSelection = new TFicheSelection;
    InitialiserReglagesSelection();
    InstallerSelecteurPeriode();
    Zone = InstallerOngletDonnees();
    InstallerListeMatieres();
    InstallerListeClasses();
    InstallerListeEleves();
    // The client zone is aligned and the screen size calculated before the tabs are initialised,
    // because the first tab is laid out at once from these measures.
    EcranPrincipal->RealignerZoneClient();
    CalculerTailleEcran(true);
    InitialiserOnglets();
  }
  void TearDown() override {
    // Releasing the tabs returns the docked panels to their own forms. If a form were deleted
    // earlier, a panel still docked in FicheDonnees would be deleted with the wrong parent.
    LibererOnglets();
    LibererFichesDifferees();
    Zone.reset();
    for (DescripteurListeRessource& d : DescripteursListesRessources) d = DescripteurListeRessource{};
    for (DescripteurOnglet& d : DescripteursOnglets) d = DescripteurOnglet{};
    delete FicheDonnees;
    FicheDonnees = nullptr;
    delete FicheSelection;
    FicheSelection = nullptr;
    delete FicheListeEleves;
    FicheListeEleves = nullptr;
    delete FicheListeClasses;
    FicheListeClasses = nullptr;
    delete FicheListeMatieres;
    FicheListeMatieres = nullptr;
    delete EcranPrincipal;
    EcranPrincipal = nullptr;
    FixerSelecteurPeriode(nullptr);
    InitialiserSelectionPeriode();
    Devoirs::TearDown();
  }
};

TEST_F(ZoneDansLaFenetre, LaBaseChargeeMontreLaZone1EtSesListes) {
  ASSERT_NE(FicheDonnees, nullptr);
  EXPECT_EQ(OngletCourant, OngletRessources);
  QTabWidget* onglets = FicheDonnees->OngletDonnees;
  EXPECT_EQ(onglets->parentWidget(), EcranPrincipal->ZoneClient);
  EXPECT_EQ(onglets->currentIndex(), 0);
  EXPECT_EQ(ListeRessourceCourante, 1);
  QStringList titres;
  for (int i = 0; i < onglets->count(); ++i) titres << onglets->tabText(i);
  EXPECT_EQ(titres, QStringList({"Matières", "Professeurs", "Classes", "Groupes", "Elèves"}));
  EXPECT_TRUE(onglets->isTabVisible(1));

  // The classes tab docks the class list with its period selector, laid out by the rule.
  PermuterOnglet(OngletRessources, 2);
  EXPECT_EQ(ListeRessourceCourante, 3);
  EXPECT_EQ(FicheListeClasses->PanelFenetre->parentWidget(), FicheDonnees->Panneaux[2]);
  EXPECT_EQ(FicheListeClasses->Lignes.size(), 3u);
  EXPECT_TRUE(SelecteurPeriodeAffiche);
  ASSERT_NE(FicheAffichagePeriode, nullptr);
  EXPECT_EQ(FicheAffichagePeriode->CBPeriode->currentText(), "Trimestre 1");
  EXPECT_EQ(FicheListeClasses->PanelTitre->geometry(), QRect(5, 5, LargeurClient - 10, 20));
  EXPECT_EQ(FicheListeClasses->PanelFenetre->geometry().topLeft(), QPoint(5, 30));
  // The list is as wide as its columns, limited to the room for them, plus the scroll bar's width,
  // the same rule as in the layout test.
  EXPECT_EQ(FicheListeClasses->PanelFenetre->width(),
            std::min(LargeurMaxColonnes, FicheListeClasses->Liste->LargeurTotale()) + LargeurDefilement);

  // Selecting a class of another notation follows it in the selector.
  AllerAEnregistrement(TableClasses, ClasseB);
  TableClasses->TypeNotation = 2;
  ModifierEnregistrement(TableClasses);
  FicheListeClasses->Liste->SelectionnerLigne(static_cast<uint32_t>(FicheListeClasses->LigneEnregistrement(ClasseB)));
  FicheListeClasses->SurSelection();
  EXPECT_EQ(TypeNotationCourant, 2);
  EXPECT_EQ(FicheAffichagePeriode->CBPeriode->currentText(), "Semestre 1");
  EXPECT_EQ(PeriodeCourante, 4);

  // A picture is written only if the environment variable is set, so an ordinary run leaves no
  // file.
  const QByteArray capture = qgetenv("ESKOLAN_CAPTURE");
  if (!capture.isEmpty()) EcranPrincipal->grab().save(QString::fromLocal8Bit(capture));

  // Leaving the base hides every area and gives the panels back.
  LibererOnglets();
  EXPECT_EQ(OngletCourant, 0);
  EXPECT_EQ(ListeRessourceCourante, 0);
  EXPECT_FALSE(SelecteurPeriodeAffiche);
  EXPECT_EQ(FicheListeClasses->PanelFenetre->parentWidget(), FicheListeClasses);
}

// The classes tab shows the students of the selected classes; the view chosen last comes back
// with the tab; without the student-information right the buttons are hidden.
TEST_F(ZoneDansLaFenetre, LaVueDesClassesMontreLesElevesEtRetrouveSaVue) {
  PermuterOnglet(OngletRessources, 2);
  ASSERT_NE(FicheAffichageDonneeClasse, nullptr);
  ASSERT_TRUE(FicheAffichageDonneeClasse->Affichee);
  EXPECT_EQ(VuesDonneeClasse.Courante, 1);
  ASSERT_NE(FicheAffichageEleve, nullptr);
  // No class is selected yet, so the view is there but lists nobody. Selecting class A then brings
  // Yann alone.
  EXPECT_TRUE(FicheAffichageEleve->Lignes.empty());
  EXPECT_TRUE(FicheAffichageDonneeClasse->PanelBoutons->isVisible());

  FicheListeClasses->Liste->SelectionnerLigne(static_cast<uint32_t>(FicheListeClasses->LigneEnregistrement(ClasseA)));
  FicheListeClasses->SurSelection();
  EXPECT_EQ(FicheAffichageEleve->Lignes, std::vector<uint32_t>{Yann});

  FicheAffichageDonneeClasse->BtnAfficherClick(FicheAffichageDonneeClasse->BtnAfficherInfosEleves);
  EXPECT_EQ(VuesDonneeClasse.Courante, 2);
  EXPECT_TRUE(FicheAffichageEleve == nullptr || !FicheAffichageEleve->Affichee);
  // Leaving the tab and coming back must restore view 2, not the initial view 1. The form is
  // checked for null again because the switch may have replaced it.
  PermuterOnglet(OngletRessources, 0);
  PermuterOnglet(OngletRessources, 2);
  ASSERT_NE(FicheAffichageDonneeClasse, nullptr);
  EXPECT_EQ(VuesDonneeClasse.Courante, 2);
  EXPECT_TRUE(FicheAffichageDonneeClasse->BtnAfficherInfosEleves->Down());

  // The tab is left and entered again so that the changed right is applied when the view is shown.
  DroitsConsultation.DonneesEleves = 0;
  PermuterOnglet(OngletRessources, 0);
  PermuterOnglet(OngletRessources, 2);
  EXPECT_FALSE(FicheAffichageDonneeClasse->PanelBoutons->isVisible());
  // The right is a global, put back here for the tests that follow.
  DroitsConsultation.DonneesEleves = 1;
}

// In the classes tab the record brings the pick list under the class list; picking a student
// names him in the record's title.
TEST_F(ZoneDansLaFenetre, LaFicheDesClassesAvecLaListeDeChoix) {
  PermuterOnglet(OngletRessources, 2);
  ASSERT_NE(FicheAffichageDonneeClasse, nullptr);
  FicheListeClasses->Liste->SelectionnerLigne(static_cast<uint32_t>(FicheListeClasses->LigneEnregistrement(ClasseA)));
  FicheListeClasses->SurSelection();
  FicheAffichageDonneeClasse->BtnAfficherClick(FicheAffichageDonneeClasse->BtnAfficherInfosEleves);
  ASSERT_TRUE(ListeElevesSelectionAffichee);
  ASSERT_NE(FicheAffichageInfosEleve, nullptr);
  EXPECT_EQ(ElevesListeSelection(), std::vector<uint32_t>{Yann});
  QLabel* titre = FicheAffichageInfosEleve->Pages[0]->Titre;
  // Yann is listed but not selected, so the record still asks for a student.
  EXPECT_EQ(titre->text(), QString::fromUtf8("Sélectionnez un élève"));

  // Rows count from 1, so this is Yann, the single entry. The selection made in code is then noted
  // by an explicit call, which puts him in list 5's selection and updates the title.
  FicheListeElevesSelection->ListeElevesSelection->SelectionnerLigne(1);
  NoterSelectionListeElevesSelection();
  // The name is read from the table's current record, so the table is placed on Yann before the
  // comparison.
  AllerAEnregistrement(TableEleves, Yann);
  EXPECT_TRUE(titre->text().startsWith(TableEleves->Nom.EnQString())) << titre->text().toStdString();
  EXPECT_EQ(DescripteursListesRessources[5].Selection.Nombre, 1u);
  EXPECT_TRUE(FicheListeElevesSelection->PanelElevesSelection->isVisible());
  EXPECT_GT(FicheListeElevesSelection->PanelElevesSelection->y(), FicheListeClasses->PanelFenetre->y());
  const QImage image = EcranPrincipal->grab().toImage();
  EXPECT_FALSE(image.isNull());
  if (qEnvironmentVariableIsSet("ESKOLAN_CAPTURES")) image.save(qEnvironmentVariable("ESKOLAN_CAPTURES") + "/fiche-classe.png");

  // The students tab: its own list is the chooser, the record comes without the pick list.
  PermuterOnglet(OngletRessources, 4);
  ASSERT_NE(FicheAffichageDonneeEleve, nullptr);
  // The students' tab keeps its own current view: it opens on 1 although the classes' tab was left
  // on 2.
  EXPECT_EQ(VuesDonneeEleve.Courante, 1);
  EXPECT_TRUE(EnListeAffichee);
  FicheAffichageDonneeEleve->BtnAfficherClick(FicheAffichageDonneeEleve->BtnAfficherInfosEleves);
  EXPECT_EQ(VuesDonneeEleve.Courante, 2);
  EXPECT_FALSE(EnListeAffichee);
  EXPECT_FALSE(ListeElevesSelectionAffichee);
  EXPECT_EQ(FicheAffichageDonneeEleve->BtnAfficherInfosEleves->toolTip(), QString::fromUtf8("Fiches èlèves"));
  // The "Afficher" menu's "Liste des élèves" (151) goes back to the list.
  ZoneOnglet(OngletRessources)->PermuterVue(5, 1);
  EXPECT_EQ(VuesDonneeEleve.Courante, 1);
  EXPECT_TRUE(EnListeAffichee);
}

}  // namespace
