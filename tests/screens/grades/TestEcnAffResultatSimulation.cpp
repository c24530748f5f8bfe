/*
 * Exercises the Simulations tab: switching between its two views, the effect of each view on class
 * selection, and the grid that links simulations to classes. Selections go through the real class
 * list form, which passes them to resource descriptor 3, where the tab reads them. The view on
 * screen and the view shown last are kept in two separate globals, so hiding the tab and showing
 * it again returns to the same view. The fixture builds the records before the forms and
 * dismantles the forms before the records.
 */
#include "../../model/EcoleDevoirs.h"

#include "EcnAffResultatSimulation.h"
#include "EcnAffResultatSimulationDefinition.h"
#include "EcnAffResultatSimulationVisualisation.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnOnglets.h"
#include "EcnResultat.h"
#include "EcnVide.h"
#include "KalCoefficientGeneral.h"
#include "KalFichier.h"
#include "KalMatiere.h"
#include "KalRelationClasseSimulation.h"
#include "KalSimulation.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// 256 steps to a point, so N(12) is 3072, which the view displays as 12,00.
constexpr ValeurNote N(int Points) { return static_cast<ValeurNote>(Points * 256); }

// The Simulations tab in a test panel beside the real class list; class 2nde A with Yann, two
// simulations linked to it.
class OngletSimulations : public Devoirs {
 protected:
  // Order matters here: the classes are marked and the simulations created before the class list
  // form is built, and the list must be installed before descriptor 3 can point at it.
  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    FixerMaintenantAppartenances(45600);
    for (uint32_t c : {ClasseA, ClasseB, ClasseC}) {
      AllerAEnregistrement(TableClasses, c);
      TableClasses->Visible = 1;
      TableClasses->Extraite = 1;
      ModifierEnregistrement(TableClasses);
    }
    // The only mark entered, so a single service, English, has an average. The column count and
    // the equal averages checked below depend on that.
    Noter(S, N(12));
    // Alpha gets an English coefficient of 512; the 0 given for Beta means that no coefficient
    // record is created.
    Alpha = Simulation("Alpha", 2 * 256);
    Beta = Simulation("Beta", 0);
    FicheListeClasses = new TFicheListeClasses;
    InstallerListeClasses();
    DescripteursListesRessources[3].Liste = ZoneListeRessource(3)->Liste();
    for (DescripteurListeRessource& d : DescripteursListesRessources) InitialiserEnsemble(d.Selection);
    Resultats = InitialiserZoneResultats();
    OngletCourant = OngletResultats;
    ProfesseurCourant = 0;
    LargeurClient = 1000;
    HauteurUtile = 600;
    ClasseLargeurEcran = 3;
    ClasseHauteurEcran = 3;
    FichierKAL.FixerCharge(true);
    FixerMarquageBase([] {});
    // 0 stands for no view on screen; the 1 below is the view that the next opening will choose.
    VueSimulationCourante = 0;
    DerniereVueSimulation = 1;
    SimulationCourante = 0;
    Panneau.resize(900, 560);
    Panneau.show();
  }
  // The tab is hidden and the resource list closed before the class list form is deleted, and the
  // selections are released before their descriptors are reset. Globals changed by a test are
  // restored here, so this also covers a test that stopped early on an ASSERT.
  void TearDown() override {
    MasquerResultatSimulation();
    FermerListeRessource();
    LibererFichesDifferees();
    for (DescripteurListeRessource& d : DescripteursListesRessources) {
      LibererEnsemble(d.Selection);
      d = DescripteurListeRessource{};
    }
    delete FicheListeClasses;
    FicheListeClasses = nullptr;
    Resultats.reset();
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    ProfesseurCourant = 0;
    ColonneTriSimulation = QStringLiteral("1");
    ColonneTriClasses = QStringLiteral("ColClasseNom");
    SimulationCourante = 0;
    DerniereVueSimulation = 1;
    FichierKAL.FixerCharge(false);
    FixerMarquageBase(nullptr);
    FixerMaintenantAppartenances(0);
    OublierCalendrier();
    Devoirs::TearDown();
  }

  void Noter(uint32_t Service, ValeurNote Note) {
    const PaireServicePeriode lien{Service, 1};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = 45600;
    TableDevoirs->Coefficient = 256;
    ASSERT_TRUE(CreerDevoir(Service, std::span<const PaireServicePeriode>(&lien, 1)));
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = Note;
    TableNotesDEleve->Eleve = Yann;
    TableNotesDEleve->Devoir = NumeroEnregistrement(TableDevoirs);
    ASSERT_TRUE(AjouterNoteDEleve());
  }
  // Adds a simulation, links it to ClasseA and returns its record number, which is read straight
  // after the insertion while that record is current. It uses EXPECT because ASSERT can only be
  // used in functions returning void.
  uint32_t Simulation(const char* Nom, int16_t CoefficientAnglais) {
    ViderSimulation(*TableSimulations);
    TableSimulations->Nom = Nom;
    EXPECT_TRUE(AjouterSimulation());
    const uint32_t s = NumeroEnregistrement(TableSimulations);
    EXPECT_TRUE(AjouterRelationClasseSimulation(ClasseA, s));
    if (CoefficientAnglais != 0) {
      ViderCoefficientGeneral(*TableCoefficientsGeneraux);
      TableCoefficientsGeneraux->Coefficient = CoefficientAnglais;
      EXPECT_TRUE(AjouterCoefficientGeneral(Anglais, s, 0));
    }
    return s;
  }
  // Selects rows as a user would, translating each class into its row in the list. SurSelection is
  // then called by hand to carry the new rows over to the descriptor.
  void Selectionner(std::initializer_list<uint32_t> Classes) {
    FicheListeClasses->Liste->ViderSelection();
    for (uint32_t c : Classes)
      FicheListeClasses->Liste->SelectionnerLigne(static_cast<uint32_t>(FicheListeClasses->LigneEnregistrement(c)));
    FicheListeClasses->SurSelection();
  }
  // Tests the option bit on the list itself, which is where a view's restriction to one class
  // becomes visible.
  static bool MultiSelection() {
    return (FicheListeClasses->Liste->Liste()->VekOptions() & AvecMultiSelec) != 0;
  }
  // Writes a picture named after the argument into the folder given by the environment variable,
  // or does nothing when it is unset.
  void Capturer(const char* Nom) {
    const QString dossier = qEnvironmentVariable("ESKOLAN_CAPTURE_SIMULATIONS");
    if (!dossier.isEmpty()) Panneau.grab().save(dossier + QLatin1Char('/') + QLatin1String(Nom) + QStringLiteral(".png"));
  }

  std::unique_ptr<TZoneEcran> Resultats;
  TVekPanel Panneau;
  uint32_t Alpha = 0, Beta = 0;
};

// View 1 first; several classes shrink to the first and the list selects one at a time until
// the view is hidden; the view shown last comes back.
TEST_F(OngletSimulations, LesDeuxVuesEtLaSelectionDesClasses) {
  PermuterListeRessource(3, &Panneau, 1);
  Selectionner({ClasseA, ClasseB});
  ASSERT_EQ(DescripteursListesRessources[3].Selection.Nombre, 2u);
  ASSERT_TRUE(MultiSelection());

  // Opens view 1, as DerniereVueSimulation asks. Two classes were selected just before, so this
  // also shows the selection being cut down to one.
  AfficherResultatSimulation(&Panneau);
  TFicheAffichageResultatSimulation* f = FicheAffichageResultatSimulation;
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(VueSimulationCourante, 1);
  EXPECT_TRUE(f->BtnAffResultatVisualisation->Down());
  EXPECT_FALSE(f->BtnAffResultatDefinition->Down());
  EXPECT_EQ(f->BtnAffResultatVisualisation->toolTip(), QStringLiteral("Visualisation des simulations"));
  EXPECT_EQ(f->BtnAffResultatDefinition->toolTip(), QStringLiteral("Edition des simulations"));
  EXPECT_FALSE(MultiSelection());
  ASSERT_EQ(DescripteursListesRessources[3].Selection.Nombre, 1u);
  // The set is indexed from 1, so with a count of 1 this is its only element.
  EXPECT_EQ(DescripteursListesRessources[3].Selection[1], ClasseA);

  TFicheAffichageResultatSimulationVisualisation* v = FicheAffichageResultatSimulationVisualisation;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->PanelTitreNote->Caption(), QStringLiteral("Simulations pour la classe 2nde A"));
  EXPECT_EQ(v->LabelNomEleve->text(), QString::fromUtf8("1 élève"));
  // Name, Alpha, Beta, report card, English.
  EXPECT_EQ(v->ListeEleves->Liste()->ColCount(), 5);
  EXPECT_EQ(v->ListeEleves->Liste()->FixedRows(), 4);
  // Four fixed header rows plus one row for Yann.
  EXPECT_EQ(v->ListeEleves->Liste()->RowCount(), 5);
  {
    // The guard holds the simulation context only within this block, and is gone before the views
    // are switched. AllerLigneSimulation must come first, as the calls after it read the current
    // row.
    GardeContexteSimulation garde(&ContexteSimulation);
    ASSERT_TRUE(AllerLigneSimulation(1));
    // With a single service the weight cancels out: 12 * 2 / 2 is still 12, so Alpha's coefficient
    // leaves the average unchanged.
    EXPECT_EQ(TexteMoyenneSimuleeEleve(1), QStringLiteral("12,00"));
    // One service: its average in every column, so both simulations are best; never the report card.
    EXPECT_TRUE(MeilleureMoyenneSimulee(1));
    EXPECT_TRUE(MeilleureMoyenneSimulee(2));
    EXPECT_FALSE(MeilleureMoyenneSimulee(3));
  }
  RetaillerResultatSimulation();
  Capturer("visualisation");

  // The handler receives the button as its argument and picks the view from it. Leaving view 1
  // must give multiple selection back to the class list.
  f->BtnAfficherClick(f->BtnAffResultatDefinition);
  EXPECT_EQ(VueSimulationCourante, 2);
  EXPECT_TRUE(f->BtnAffResultatDefinition->Down());
  EXPECT_TRUE(MultiSelection());
  // Clicking the shown view's button changes nothing.
  f->BtnAfficherClick(f->BtnAffResultatDefinition);
  EXPECT_EQ(VueSimulationCourante, 2);

  // Hiding saves the current view number, 2, and the next opening starts from it. The form is then
  // reached through its global again, not through f.
  MasquerResultatSimulation();
  EXPECT_EQ(DerniereVueSimulation, 2);
  EXPECT_FALSE(ResultatSimulationAffiche);
  AfficherResultatSimulation(&Panneau);
  EXPECT_EQ(VueSimulationCourante, 2);
  EXPECT_TRUE(FicheAffichageResultatSimulation->BtnAffResultatDefinition->Down());
}

// The grid: a row per simulation, the teacher's own classes first; a greyed class cannot be ticked.
TEST_F(OngletSimulations, LaDefinitionDesSimulations) {
  // Makes Durand main teacher of ClasseB alone, so one column is his and the other two are greyed.
  AllerAEnregistrement(TableClasses, ClasseB);
  TableClasses->ProfesseurPrincipal = Durand;
  ModifierEnregistrement(TableClasses);
  ProfesseurCourant = Durand;
  // Set before opening, so the tab starts directly on the definition view.
  DerniereVueSimulation = 2;
  AfficherResultatSimulation(&Panneau);
  RetaillerResultatSimulation();
  TFicheAffichageResultatSimulationDefinition* d = FicheAffichageResultatSimulationDefinition;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->PanelTitreListeSimulations->Caption(), QStringLiteral("Attribution des simulations aux classes"));
  EXPECT_EQ(d->LabelSimulations->text(), QStringLiteral("SIMULATIONS"));
  EXPECT_EQ(d->Simulations, (std::vector<uint32_t>{Alpha, Beta}));
  ASSERT_EQ(d->Classes.size(), 3u);
  EXPECT_EQ(d->Classes[0].Classe, ClasseB);  // his own class first
  EXPECT_EQ(d->Classes[1].Grisee, 1);
  // No simulation is selected yet, so there is nothing to duplicate or rename; the button becomes
  // available after SelectionnerSimulation below.
  EXPECT_FALSE(d->BtnDupliquerSimulation->isEnabled());
  EXPECT_FALSE(d->PanelLibelleSimulation->isEnabled());
  EXPECT_EQ(d->BtnNouvelleSimulation->Caption(), QStringLiteral("Nouvelle simulation"));

  d->SelectionnerSimulation(Alpha);
  EXPECT_EQ(SimulationCourante, Alpha);
  EXPECT_TRUE(d->BtnDupliquerSimulation->isEnabled());
  ASSERT_EQ(d->Coefficients.size(), 1u);  // English in 2nde A
  TVekStringList* l = d->ListeSimulations->Liste();
  // A widget can take keyboard focus only in the active window, and the helper below gives focus
  // to the list before clicking.
  QApplication::setActiveWindow(&Panneau);
  // Double-clicks the first row under the headers, which is Alpha's. The event goes to the
  // viewport because that is the widget receiving mouse input in a scrolling view.
  auto doubleClic = [l](int32_t Colonne) {
    l->setFocus();
    const QRect r = l->CellRect(Colonne, l->FixedRows());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
  };
  // Column 1 is 2nde B (his), then the greyed 1ere C and 2nde A.
  doubleClic(3);
  // ClasseA has been linked to Alpha since SetUp, so a link that is still there proves the double
  // click was ignored.
  EXPECT_TRUE(ChercherRelationClasseSimulation(ClasseA, Alpha)) << "une classe grisée ne se décoche pas";
  doubleClic(1);
  // ClasseB had no link to Alpha before, so finding one shows that the click in the teacher's own
  // column created it.
  EXPECT_TRUE(ChercherRelationClasseSimulation(ClasseB, Alpha));
  Capturer("definition");
}

}  // namespace
