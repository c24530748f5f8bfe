/*
 * Exercises the results area through its real forms: the colour given to a gap between two
 * averages, the tabs open to a user, the switch between table and graph views, and the text and
 * layout drawn on screen. A fixture grades one student in two services, creates the area and puts
 * scripted lists in place of the resource lists. Tests then change tab, selection or view and read
 * back the global flags, form pointers and pixels. Since that state is global, leaving the area
 * and resetting it in teardown is part of the contract. A derived fixture repeats the walk in a
 * main window with the real class list.
 */
#include "../../model/EcoleDevoirs.h"
#include "EcransScriptes.h"
#include "FenetreListeClasses.h"

#include "EcnAffResultatClasseGraphique.h"
#include "EcnAffResultatEcartis.h"
#include "EcnAffResultatGroupeClasse.h"
#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnAffResultatProfesseur.h"
#include "EcnAffResultatProfesseurGraphique.h"
#include "EcnAffResultatProfesseurMoyenne.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstEleveSelection.h"
#include "EcnOnglets.h"
#include "EcnPrincipal.h"
#include "EcnResultat.h"
#include "EcnVide.h"
#include "KalAffResultatClasseMoyenne.h"
#include "KalAffService.h"
#include "KalFichier.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationProfMetaMatiere.h"
#include "VclControlGrille.h"
#include "KalShell.h"
#include "VCLGraphique.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTabBar>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a grade with the whole points above the low byte and the hundredths in it: N(12, 50) is
// 12 x 256 + 50 = 3122. The low byte counts hundredths, not 256ths, so Centiemes has to stay
// between 0 and 99.
constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }

// Gaps of 2 quarter points unless the case says otherwise.
TEST(CouleurEcartis, TableDesCas) {
  // Haut and Bas are gaps in quarter points, so 2 means 0.50 and 40 means 10 points. Couleur keeps
  // red in its low byte: 0x0000FF is red and 0x008000 green.
  struct Cas {
    const char* Nom;
    ValeurNote Moyenne, Ecartis;
    uint16_t Haut, Bas;
    uint32_t Couleur;
  };
  // The gap is reached inclusively: 12 against 11.50 differs by exactly 0.50 and is green with
  // Haut 2, but black with Haut 3, which asks for 0.75. With Bas 0 even a difference of zero
  // reaches the gap, hence red for equal values. Special values must be ruled out before any
  // subtraction, which is why those rows use small gaps that a plain difference could reach.
  const Cas cas[] = {
      {"0.40 above: under the gap", N(12), N(12, 40), 2, 2, 0x000000},
      {"0.50 above: red", N(12), N(12, 50), 2, 2, 0x0000FF},
      {"0.50 below: green", N(12), N(11, 50), 2, 2, 0x008000},
      {"0.49 below: black", N(12), N(11, 51), 2, 2, 0x000000},
      {"green needs EcartHaut, not EcartBas", N(12), N(11, 50), 3, 1, 0x000000},
      {"red needs EcartBas, not EcartHaut", N(12), N(12, 25), 3, 1, 0x0000FF},
      {"equal values with EcartBas 0: red", N(12), N(12), 2, 0, 0x0000FF},
      {"equal values with EcartBas 1: black", N(12), N(12), 2, 1, 0x000000},
      {"no result: never coloured", NoteSansResultat, N(15), 1, 0, 0x000000},
      {"no Ecartis result: never coloured", N(15), NoteSansResultat, 1, 0, 0x000000},
      {"not concerned: never coloured", NoteNonConcernee, N(15), 1, 0, 0x000000},
      {"20 against 0: green", N(20), N(0), 40, 40, 0x008000},
  };
  // This test has no fixture to reset the two global gaps, so it saves them and puts them back
  // after the loop. The loop uses EXPECT rather than ASSERT, so a failing case still reaches the
  // restoration.
  const uint16_t haut = EcartHaut, bas = EcartBas;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EcartHaut = c.Haut;
    EcartBas = c.Bas;
    EXPECT_EQ(CouleurEcartis(c.Moyenne, c.Ecartis), c.Couleur);
  }
  EcartHaut = haut;
  EcartBas = bas;
}

// The RESULTATS area over stand-in resource lists; class 2nde A with Yann, English (Martin) and
// maths (Durand) graded.
class ZoneResultats : public Devoirs {
 protected:
  std::unique_ptr<TZoneEcran> Resultats;
  // Indexed by resource list number, 1 to 5; slot 0 stays null. In these tests list 2 holds
  // teachers and list 3 classes.
  std::unique_ptr<ZoneScriptee> Listes[6];
  // One entry per display of a scripted list, in order, written "list/host widget/argument".
  // "3/PanelClasses/1" means that list 3 was shown in PanelClasses with argument 1.
  std::vector<std::string> Activations;
  // Maths is the subject's record number, MathsA that of Durand's maths service in class A.
  uint32_t Maths = 0, MathsA = 0;
  int Marques = 0;

  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    // Pins the day used for class memberships to 45600, the date Noter gives its assignments, so
    // results do not depend on the day the tests run. TearDown sets it back to 0.
    FixerMaintenantAppartenances(45600);
    Maths = MatiereMaths();
    MathsA = Service(Durand, Maths, ClasseA, 0);
    Noter(S, N(12));
    Noter(MathsA, N(9));
    Resultats = InitialiserZoneResultats();
    for (uint8_t k = 1; k <= 5; ++k) {
      DescripteurListeRessource d;
      InitialiserEnsemble(d.Selection);
      DescripteursListesRessources[k] = d;
      Listes[k] = std::make_unique<ZoneScriptee>(TZoneEcran::GenreListe, k);
      Listes[k]->SurAfficher = [this, k](QWidget* Hote, int32_t Argument) {
        Activations.push_back(std::to_string(k) + "/" + Hote->objectName().toStdString() + "/" + std::to_string(Argument));
      };
    }
    DescripteursOnglets[OngletResultats].DernierSousOnglet = 0;
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    ProfesseurCourant = 0;
    DroitsConsultation.Ecartis = 1;
    MasquerEcartis = false;
    ModeEcartis = 2;
    EcartHaut = EcartBas = 2;
    // View 0 means that no view is open; the "Derniere" variables hold the view to reopen, here 1,
    // the table of averages. A first visit to either tab therefore lands on its table.
    VueResultatGroupeClasse = VueResultatProfesseur = 0;
    DerniereVueResultatGroupeClasse = DerniereVueResultatProfesseur = 1;
    LargeurClient = 1000;
    HauteurUtile = 700;
    ClasseLargeurEcran = 4;
    ClasseHauteurEcran = 4;
    FichierKAL.FixerCharge(true);
    // The hook captures nothing, so it counts through a static function instead of a fixture
    // member. The count is zeroed just after, which keeps marks from an earlier test out of this
    // one.
    FixerMarquageBase([] { ++MarquesBase(); });
    MarquesBase() = 0;
  }

  void TearDown() override {
    // Leaves the area while its forms, selections and data still exist, then frees the forms whose
    // release was deferred. The selections are released, and the area itself destroyed, after
    // that; the base teardown comes last because the rest works on its data.
    PermuterOnglet(0, 0);
    FichierKAL.FixerCharge(false);
    LibererFichesDifferees();
    LibererListeElevesSelection();
    for (DescripteurListeRessource& d : DescripteursListesRessources) {
      LibererEnsemble(d.Selection);
      d = DescripteurListeRessource{};
    }
    DescripteursOnglets[OngletResultats] = DescripteurOnglet{};
    ProfesseurCourant = 0;
    EstProfesseurPrincipal = false;
    MasquerEcartis = false;
    DroitsConsultation.Ecartis = 0;
    AffichageEcartis = 0;
    ModeEcartis = 2;
    EcartHaut = EcartBas = 2;
    ColonneTriMoyennes = QStringLiteral("1");
    ColonneTriProfesseur = QStringLiteral("1");
    FixerMarquageBase(nullptr);
    Resultats.reset();
    FixerMaintenantAppartenances(0);
    OublierCalendrier();
    Devoirs::TearDown();
  }

  // Returns a reference to a static counter, so tests can both read it and assign it: they zero it
  // just before the action whose marks they want to count.
  static int& MarquesBase() {
    static int n = 0;
    return n;
  }

  // Creates an assignment of coefficient 256, that is 1.00, linked to period 1, and gives Yann one
  // grade in it. The assignment has to exist before the grade, which stores its record number, and
  // the statistics are computed last so that they include the grade. An ASSERT failing here ends
  // this helper, not the calling test.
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
    CalculerStatistiquesDevoirNumero(NumeroEnregistrement(TableDevoirs));
  }

  // Replaces the selection of one list, makes that list the current one, then refreshes the
  // display once the selection is complete. An empty Ids stands for nothing chosen.
  static void Selectionner(uint8_t Genre, std::initializer_list<uint32_t> Ids) {
    ViderEnsemble(DescripteursListesRessources[Genre].Selection);
    for (uint32_t i : Ids) AjouterElement(i, DescripteursListesRessources[Genre].Selection);
    ListeRessourceCourante = Genre;
    RafraichirAffichage(false, 1);
  }

  // Yann's simulated average in the table on screen.
  static ValeurNote Simulee() {
    // The guard covers both the move to the row and the reading of it. When the table has no first
    // row the result is -99, which shows up as a wrong value instead of a read from a row that was
    // not found.
    GardeContexteResultats garde(ContexteTableauMoyennes());
    return AllerLigneResultats(1) ? ContexteTableauMoyennes()->Lignes->MoyenneSimulee : ValeurNote{-99};
  }

  // The area shown as a window of its own.
  static QTabWidget* Montrer() {
    // Detaching the tab widget from its parent makes it a top-level window, so it can be shown,
    // clicked and grabbed without a main window. The layout is recomputed after the resize, since
    // the forms were first placed at another size.
    QTabWidget* o = FicheResultats->OngletResultats;
    o->setParent(nullptr);
    o->resize(1000, 730);
    o->show();
    RetaillerAffichage();
    return o;
  }
};

// User x preference x requested tab -> visible tabs and the tab reached.
TEST_F(ZoneResultats, OngletsSelonLUtilisateur) {
  // Visibles is indexed by tab number, 0 to 4. Demandee is the page asked for and Atteinte the
  // page that must open, which differs when the requested tab is hidden.
  struct Cas {
    const char* Nom;
    uint32_t Professeur;
    bool Principal;
    bool Masquer;
    int32_t Demandee;
    std::vector<bool> Visibles;
    int Atteinte;
  };
  // A hidden page sends the request on to the next visible one, wrapping after 4. For Martin, page
  // 2 is hidden, then 3, 4 and 0, so page 1 opens; for the head with Ecartis hidden, page 3 passes
  // over 4 and ends on 0.
  const Cas cas[] = {
      {"chef, page 0", 0, false, false, 0, {true, true, true, true, false}, 0},
      {"chef, page 3", 0, false, false, 3, {true, true, true, true, false}, 3},
      {"chef, page 4 wraps to 0", 0, false, false, 4, {true, true, true, true, false}, 0},
      {"chef, Ecartis hidden, page 3", 0, false, true, 3, {true, true, true, false, false}, 0},
      {"principal, page 0", Durand, true, false, 0, {false, true, true, false, false}, 1},
      {"principal, page 2", Durand, true, false, 2, {false, true, true, false, false}, 2},
      {"other teacher, page 0", Martin, false, false, 0, {false, true, false, false, false}, 1},
      {"other teacher, page 2 wraps over 3, 4, 0", Martin, false, false, 2, {false, true, false, false, false}, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Leaves the area and frees the old forms before the user changes, so the next form is built
    // for the new rights and preference rather than reused with the previous user's tabs.
    PermuterOnglet(0, 0);
    LibererFichesDifferees();
    ProfesseurCourant = c.Professeur;
    EstProfesseurPrincipal = c.Principal;
    MasquerEcartis = c.Masquer;
    PermuterOnglet(OngletResultats, c.Demandee);
    ASSERT_NE(FicheResultats, nullptr);
    QTabWidget* o = FicheResultats->OngletResultats;
    ASSERT_EQ(o->count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(o->isTabVisible(i), c.Visibles[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(o->currentIndex(), c.Atteinte);
    EXPECT_EQ(PageResultats(), c.Atteinte);
    EXPECT_EQ(DescripteursOnglets[OngletResultats].DernierSousOnglet, c.Atteinte);
    // The open flags follow the page reached, not the one requested. Page 2 sets none of these
    // three, and AffichageEcartis holds the mode on page 3 and 0 elsewhere.
    EXPECT_EQ(ResultatsProfesseurOuverts, c.Atteinte == 0);
    EXPECT_EQ(ResultatsGroupeClasseOuverts, c.Atteinte == 1);
    EXPECT_EQ(PanneauEcartisOuvert, c.Atteinte == 3);
    EXPECT_EQ(AffichageEcartis, c.Atteinte == 3 ? ModeEcartis : 0);
  }
}

// A teacher's remembered tab 0 (the head's teachers) becomes the classes when the form is made.
TEST_F(ZoneResultats, LOngletRetenuDUnProfesseurDevientClasses) {
  // Martin is not a head teacher here, so tab 0 is hidden from him. The remembered value itself
  // must be corrected to 1, not just the page displayed, and the class list must be docked in
  // PanelClasses.
  ProfesseurCourant = Martin;
  DescripteursOnglets[OngletResultats].DernierSousOnglet = 0;
  PermuterOnglet(OngletResultats, DescripteursOnglets[OngletResultats].DernierSousOnglet);
  EXPECT_EQ(DescripteursOnglets[OngletResultats].DernierSousOnglet, 1);
  EXPECT_EQ(Activations.back(), "3/PanelClasses/1");
}

TEST_F(ZoneResultats, ListesAncreesParOnglet) {
  PermuterOnglet(OngletResultats, 0);
  EXPECT_EQ(Activations.back(), "2/PanelProfesseurs/1");
  // Changing the tab through the widget, as a click would, must dock the list just as
  // PermuterOnglet does. Tabs 0 and 3 use different lists, 2 and 3, while tabs 2 and 3 share list
  // 3 in different panels.
  FicheResultats->OngletResultats->setCurrentIndex(3);
  EXPECT_EQ(Activations.back(), "3/PanelEcartis/1");
  // The simulations' visualisation docks the class list in its tab.
  FicheResultats->OngletResultats->setCurrentIndex(2);
  EXPECT_EQ(Activations.back(), "3/PanelSimulation/1");
  EXPECT_FALSE(PanneauEcartisOuvert);
  EXPECT_EQ(AffichageEcartis, 0);
}

TEST_F(ZoneResultats, UneSaisieEnCoursRetientLOngletEtLaVue) {
  PermuterOnglet(OngletResultats, 1);
  ASSERT_NE(FicheAffichageResultatGroupeClasse, nullptr);
  EXPECT_TRUE(TableauMoyennesOuvert);
  EXPECT_EQ(VueResultatGroupeClasse, 1);
  TFicheAffichageResultatGroupeClasse* f = FicheAffichageResultatGroupeClasse;
  EXPECT_TRUE(f->BtnAffResultatMoyenne->Down());
  // Scripts the answer to "is an edit still pending?". The lambda reads enCours by reference, so
  // setting it to false later lets the same click through. While it is true, both a tab change and
  // a view change must be refused.
  bool enCours = true;
  EcransScriptes ecrans;
  ecrans.AnnulerEditionEnCours = [&] { return enCours; };
  FicheResultats->OngletResultats->setCurrentIndex(0);
  EXPECT_EQ(PageResultats(), 1);
  // "Graphiques" pressed during an edit: the table stays with its button put back down.
  f->BtnAffResultatGraphique->SetDown(true);
  // The button was put down by hand first, as a real press would do. A refused switch has to
  // restore both buttons, or the toolbar would show graphs while the table is still open.
  f->BtnAfficherClick(f->BtnAffResultatGraphique);
  EXPECT_EQ(VueResultatGroupeClasse, 1);
  EXPECT_TRUE(TableauMoyennesOuvert);
  EXPECT_TRUE(f->BtnAffResultatMoyenne->Down());
  EXPECT_FALSE(f->BtnAffResultatGraphique->Down());
  enCours = false;
  f->BtnAfficherClick(f->BtnAffResultatGraphique);
  EXPECT_EQ(VueResultatGroupeClasse, 2);
  EXPECT_FALSE(TableauMoyennesOuvert);
  EXPECT_TRUE(f->BtnAffResultatGraphique->Down());
  EXPECT_FALSE(f->BtnAffResultatMoyenne->Down());
  // Away and back: the graphs again.
  FicheResultats->OngletResultats->setCurrentIndex(0);
  // Leaving the tab closes its view, so the current view drops to 0 while the last view keeps 2.
  // That second variable is what brings the graphs back on return.
  EXPECT_EQ(VueResultatGroupeClasse, 0);
  EXPECT_EQ(DerniereVueResultatGroupeClasse, 2);
  FicheResultats->OngletResultats->setCurrentIndex(1);
  EXPECT_EQ(VueResultatGroupeClasse, 2);
  // Read through the global pointer again, not through f: the tab was left and reopened in
  // between, so the form may not be the same object.
  EXPECT_TRUE(FicheAffichageResultatGroupeClasse->BtnAffResultatGraphique->Down());
  // The menus switch the class view (page 2) and the teacher view (page 1).
  Resultats->PermuterVue(2, 1);
  EXPECT_EQ(VueResultatGroupeClasse, 1);
  EXPECT_TRUE(TableauMoyennesOuvert);
  EXPECT_TRUE(FicheAffichageResultatGroupeClasse->BtnAffResultatMoyenne->Down());
}

TEST_F(ZoneResultats, VueDesProfesseursRestauree) {
  PermuterOnglet(OngletResultats, 0);
  ASSERT_NE(FicheAffichageResultatProfesseur, nullptr);
  EXPECT_EQ(VueResultatProfesseur, 1);
  EXPECT_TRUE(FicheAffichageResultatProfesseur->BtnAffResultatMoyenne->Down());
  // Asks for the graphs of the teacher view, then leaves and returns. The choice has to survive
  // the view being closed, with the matching button down instead of the default one.
  Resultats->PermuterVue(1, 2);
  EXPECT_EQ(VueResultatProfesseur, 2);
  PermuterOnglet(OngletResultats, 1);
  EXPECT_EQ(VueResultatProfesseur, 0);
  EXPECT_FALSE(ResultatsProfesseurOuverts);
  PermuterOnglet(OngletResultats, 0);
  EXPECT_EQ(VueResultatProfesseur, 2);
  EXPECT_TRUE(FicheAffichageResultatProfesseur->BtnAffResultatGraphique->Down());
  EXPECT_FALSE(FicheAffichageResultatProfesseur->BtnAffResultatMoyenne->Down());
}

TEST_F(ZoneResultats, OngletEcartis) {
  PermuterOnglet(OngletResultats, 3);
  TFicheAffichageResultatEcartis* e = FicheAffichageResultatEcartis;
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(PanneauEcartisOuvert);
  EXPECT_TRUE(TableauMoyennesOuvert);
  EXPECT_EQ(AffichageEcartis, 2);
  EXPECT_TRUE(e->RadioEcartisEtablissement->isChecked());
  // The labels are written with the locale's decimal sign, so the expected texts are built with it
  // too; a fixed comma or point would fail under another locale.
  const QChar v = QLocale().decimalPoint().at(0);
  EXPECT_EQ(e->LabelEcartHaut->text(), QStringLiteral("+0") + v + QStringLiteral("50"));
  EXPECT_EQ(e->LabelEcartBas->text(), QStringLiteral("-0") + v + QStringLiteral("50"));
  EXPECT_EQ(e->UpDownEcartHaut->minimum(), 1);
  EXPECT_EQ(e->UpDownEcartHaut->maximum(), 40);
  // The lower gap is stored as a positive EcartBas but edited as a negative number: EcartBas 2
  // shows as -2 and is labelled -0.50. The range -40 to -1 thus stands for gaps of 1 to 40 quarter
  // points, and zero cannot be entered.
  EXPECT_EQ(e->UpDownEcartBas->minimum(), -40);
  EXPECT_EQ(e->UpDownEcartBas->maximum(), -1);
  EXPECT_EQ(e->UpDownEcartBas->value(), -2);
  // No class chosen: the options are disabled.
  EXPECT_FALSE(e->RadioEcartisNiveau->isEnabled());
  EXPECT_FALSE(e->UpDownEcartHaut->isEnabled());

  Selectionner(3, {ClasseA});
  EXPECT_TRUE(e->RadioEcartisNiveau->isEnabled());
  EXPECT_TRUE(e->UpDownEcartBas->isEnabled());
  // A double click on a service cell of Yann chooses its Ecartis average: a simulated average.
  QTabWidget* o = Montrer();
  TVekStringList* l = FicheAffichageResultatGroupeClasseMoyenne->ListeEleves->Liste();
  {
    // Scoped so that this guard is released before Simulee takes its own.
    GardeContexteResultats garde(ContexteTableauMoyennes());
    ASSERT_EQ(NombreLignesResultats(), 1u);
  }
  EXPECT_EQ(Simulee(), NoteSansResultat);
  // The first service cell that has an Ecartis average to choose.
  for (const char* colonne : {"5", "6"}) {
    // Aims 5 pixels inside the cell, on the first row below the fixed ones. The column is looked
    // up by name because its position on screen is not its number. The loop stops once a double
    // click has produced a real grade.
    const QPoint cellule(l->XColonneNommee(QLatin1String(colonne)) + 5, l->CellRect(0, l->FixedRows()).top() + 5);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, cellule);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, cellule);
    if (EstNote(Simulee())) break;
  }
  const ValeurNote simulee = Simulee();
  EXPECT_TRUE(EstNote(simulee));

  // The reference changed: the choice stays, the base is marked modified.
  MarquesBase() = 0;
  // The counter was zeroed just before, so marks left by the earlier double click do not count. At
  // least one mark is required, not exactly one, and the simulated average must survive the change
  // of reference.
  e->RadioEcartisNiveau->click();
  EXPECT_EQ(ModeEcartis, 1);
  EXPECT_EQ(AffichageEcartis, 1);
  EXPECT_GE(MarquesBase(), 1);
  EXPECT_TRUE(EstNote(Simulee()));

  // The controls work in quarter points: 5 gives +1.25, and -6 is stored as EcartBas 6 and shown
  // as -1.50. Changing a gap must leave the simulated average in place.
  e->UpDownEcartHaut->setValue(5);
  EXPECT_EQ(EcartHaut, 5);
  EXPECT_EQ(e->LabelEcartHaut->text(), QStringLiteral("+1") + v + QStringLiteral("25"));
  e->UpDownEcartBas->setValue(-6);
  EXPECT_EQ(EcartBas, 6);
  EXPECT_EQ(e->LabelEcartBas->text(), QStringLiteral("-1") + v + QStringLiteral("50"));
  EXPECT_TRUE(EstNote(Simulee()));

  // Lets pending layout and paint events run before the label sizes are measured.
  QApplication::processEvents();
  // The titles of the simulated and Ecartis averages wrap whole into their 60-pixel columns.
  for (TVekPanel* p : {FicheAffichageResultatGroupeClasseMoyenne->PanelMoyenneSimulee,
                       FicheAffichageResultatGroupeClasseMoyenne->PanelEcartisMoyenne}) {
    SCOPED_TRACE(p->objectName().toStdString());
    ASSERT_FALSE(p->isHidden());
    const auto* t = p->findChild<QLabel*>();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->wordWrap());
    // Compares the space inside the label with the space its wrapped text needs in the same font.
    // A word wider than the column, or a line too many, makes the text rectangle stick out and
    // fails the check.
    const QRect place = t->contentsRect();
    const QRect texte = QFontMetrics(t->font()).boundingRect(place, Qt::AlignCenter | Qt::TextWordWrap, t->text());
    EXPECT_TRUE(place.contains(texte)) << t->text().toStdString();
  }
  EXPECT_EQ(FicheAffichageResultatGroupeClasseMoyenne->PanelMoyenneSimulee->findChild<QLabel*>()->text(),
            QString::fromUtf8("Moyenne simulée"));
  // With this variable set, the screen is saved to the path it gives, for a look by eye; unset or
  // empty, nothing is written and the checks are the same.
  const QString image = qEnvironmentVariable("ESKOLAN_CAPTURE_ECARTIS");
  if (!image.isEmpty()) o->grab().save(image);

  PermuterOnglet(OngletResultats, 1);
  EXPECT_FALSE(PanneauEcartisOuvert);
  EXPECT_EQ(AffichageEcartis, 0);
}

// The teachers' tab: the averages of the chosen teacher by class, then his graphs.
TEST_F(ZoneResultats, ResultatsDesProfesseurs) {
  PermuterOnglet(OngletResultats, 0);
  TFicheAffichageResultatProfesseurMoyenne* m = FicheAffichageResultatProfesseurMoyenne;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->PanelTitreMoyenne->Caption(), QStringLiteral("Sélectionnez un professeur"));
  EXPECT_TRUE(m->PanelAffichageMoyenne->isHidden());

  // With one teacher the rows are his classes, so the single row is "2nde A" and the column is
  // headed "Classe". With several teachers selected, further down, the heading becomes
  // "Professeur" and the bottom row gives the average of the level.
  Selectionner(2, {Martin});
  EXPECT_EQ(m->PanelTitreMoyenne->Caption(), QStringLiteral("Résultats du professeur : Martin"));
  EXPECT_EQ(m->LabelGenreRessource->text(), QStringLiteral("Classe"));
  EXPECT_EQ(m->PanelMoyenneProfesseur->Caption(), QStringLiteral("Moyenne par matière : "));
  EXPECT_FALSE(m->PanelAffichageMoyenne->isHidden());
  {
    GardeResultatsProfesseur garde(&ResultatsProfesseurEcran);
    ASSERT_EQ(NombreLignesResultatsProfesseur(), 1u);
    ASSERT_TRUE(AllerLigneResultatsProfesseur(1));
    EXPECT_EQ(ResultatsProfesseurEcran.Lignes->Nom.EnQString(), QStringLiteral("2nde A"));
  }
  // Columns: the name, the average, the one equivalence; the bottom row has one column.
  EXPECT_EQ(m->ListeEleves->Liste()->ColCount(), 3);
  EXPECT_EQ(m->ListeMoyennes->ColCount(), 1);
  // A sort column that no longer exists falls back to the list order.
  ColonneTriProfesseur = QStringLiteral("7");
  // The sort column was just set to "7" while the table has three columns. The refresh has to
  // correct the global setting itself to "1".
  Selectionner(2, {Martin, Durand});
  EXPECT_EQ(ColonneTriProfesseur, QStringLiteral("1"));
  EXPECT_EQ(m->PanelTitreMoyenne->Caption(), QStringLiteral("Résultats des professeurs sélectionnés "));
  EXPECT_EQ(m->LabelGenreRessource->text(), QStringLiteral("Professeur"));
  EXPECT_EQ(m->PanelMoyenneProfesseur->Caption(), QStringLiteral("Moyenne du niveau : "));
  QTabWidget* o = Montrer();
  QApplication::processEvents();
  if (const QString image = qEnvironmentVariable("ESKOLAN_CAPTURE_PROFESSEURS"); !image.isEmpty()) o->grab().save(image);

  // "Graphiques" pressed during an edit: the table stays.
  TFicheAffichageResultatProfesseur* f = FicheAffichageResultatProfesseur;
  bool enCours = true;
  EcransScriptes ecrans;
  ecrans.AnnulerEditionEnCours = [&] { return enCours; };
  f->BtnAffResultatGraphique->SetDown(true);
  f->BtnAfficherClick(f->BtnAffResultatGraphique);
  EXPECT_EQ(VueResultatProfesseur, 1);
  // The same form object must still be there, which shows that the refused switch neither closed
  // nor rebuilt the table. Once the switch succeeds, ResultatsProfesseurCourant is null and m is
  // no longer used.
  EXPECT_EQ(FicheAffichageResultatProfesseurMoyenne, m);
  EXPECT_TRUE(f->BtnAffResultatMoyenne->Down());
  EXPECT_FALSE(f->BtnAffResultatGraphique->Down());
  enCours = false;
  f->BtnAfficherClick(f->BtnAffResultatGraphique);
  EXPECT_EQ(VueResultatProfesseur, 2);
  EXPECT_EQ(ResultatsProfesseurCourant, nullptr);
  TFicheAffichageResultatProfesseurGraphique* g = FicheAffichageResultatProfesseurGraphique;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->PanelTitreMoyenne->Caption(), QStringLiteral("Graphiques des moyennes des classes des professeurs sélectionnés"));
  // English and maths of 2nde A, one bar each in its teacher's colour.
  EXPECT_EQ(g->GrapheBarre->NombreColonnes(), 2);
  // Asserted rather than expected, because the next line reads the first element.
  ASSERT_EQ(g->GrapheBarre->ObjetsFils().size(), 2u);
  EXPECT_EQ(g->GrapheBarre->ObjetsFils()[0]->ListeObjetsMultiNote.size(), 1u);
  QApplication::processEvents();
  if (const QString image = qEnvironmentVariable("ESKOLAN_CAPTURE_GRAPHES"); !image.isEmpty()) o->grab().save(image);
  // The axis values are whole, "20" at the top included: inside their band, none over another.
  std::vector<TLibelleGraphe*> valeurs;
  for (TLibelleGraphe* v : g->GrapheBarre->findChildren<TLibelleGraphe*>())
    if (v->isVisible() && v->x() == 0 && QRegularExpression(QStringLiteral("^\\d+$")).match(v->Caption()).hasMatch()) valeurs.push_back(v);
  // One label per whole grade from 0 to 20, hence 21. They are picked out as visible, digits-only
  // labels at x = 0, which keeps titles and column names out of the overlap check.
  ASSERT_EQ(valeurs.size(), 21u);
  for (TLibelleGraphe* v : valeurs) {
    SCOPED_TRACE(v->Caption().toStdString());
    EXPECT_GE(v->y(), 0);
    EXPECT_GE(v->height(), v->HauteurPolice());
    // Compares each pair of labels, so an overlap is found even between values that are not
    // neighbours. The cost is small with 21 labels.
    for (TLibelleGraphe* autre : valeurs)
      if (autre != v) {
        EXPECT_FALSE(v->geometry().intersects(autre->geometry())) << autre->Caption().toStdString();
      }
  }

  Selectionner(2, {Martin});
  EXPECT_EQ(g->PanelTitreMoyenne->Caption(), QStringLiteral("Graphiques des moyennes des classes de Martin"));
  // No teacher chosen: no column, and the message of an empty graph.
  Selectionner(2, {});
  EXPECT_EQ(g->PanelTitreMoyenne->Caption(), QStringLiteral("Sélectionnez un professeur"));
  EXPECT_EQ(g->GrapheBarre->NombreColonnes(), 0);
  // Calls the graph's callback directly, with no sender, to get the text for an empty graph
  // without painting it.
  EXPECT_EQ(g->GrapheBarre->SurMessageGrapheVide(nullptr), QStringLiteral("Aucune note saisie pour la période sélectionnée"));
  PermuterOnglet(OngletResultats, 1);
  EXPECT_EQ(VueResultatProfesseur, 0);
  EXPECT_EQ(DerniereVueResultatProfesseur, 2);
}

// Leftmost and rightmost columns holding ink (dark pixels) inside a rectangle of an image.
std::pair<int, int> Encre(const QImage& Image, const QRect& Zone) {
  // Both ends stay at -1 when no dark pixel is found, and callers test for that. Columns are
  // scanned left to right: the first with ink sets the left end, and each later one moves the
  // right end. Zone must lie inside the image.
  int gauche = -1, droite = -1;
  for (int x = Zone.left(); x <= Zone.right(); ++x)
    for (int y = Zone.top(); y <= Zone.bottom(); ++y)
      if (qGray(Image.pixel(x, y)) < 128) {
        if (gauche < 0) gauche = x;
        droite = x;
        // One dark pixel is enough for a column, so the rest of it is skipped.
        break;
      }
  return {gauche, droite};
}

// Width of the ink of a text written whole in a font.
int LargeurEncre(const QFont& Police, const QString& Texte) {
  // The text starts 20 pixels from the left, leaving room for a glyph that reaches left of its
  // origin. A text wider than the remaining 280 pixels would be clipped and measured too short.
  QImage i(300, 40, QImage::Format_RGB32);
  i.fill(Qt::white);
  {
    // The painter lives in its own block so that drawing has ended before the pixels are read.
    QPainter p(&i);
    p.setFont(Police);
    p.setPen(Qt::black);
    p.drawText(QPoint(20, 28), Texte);
  }
  const auto [g, d] = Encre(i, i.rect());
  // Both ends are included, hence the + 1: ink from 20 to 59 is 40 pixels wide. A blank image
  // gives 0.
  return g < 0 ? 0 : d - g + 1;
}

// The table's subject headers: a name that fits its 40-pixel column is written whole, "Anglais"
// with its last letter, in the bold of the main rows (sub-services shown, the default) and in the
// regular weight once the option is unticked.
TEST_F(ZoneResultats, LesTitresDesMatieresSontEcritsEnEntier) {
  PermuterOnglet(OngletResultats, 1);
  Selectionner(3, {ClasseA});
  QTabWidget* o = Montrer();
  TFicheAffichageResultatGroupeClasseMoyenne* m = FicheAffichageResultatGroupeClasseMoyenne;
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->CBOptions->isChecked());
  // The bold pass comes first because it is the default state; the second pass unticks the box
  // with a real click near its left edge, where the tick mark is. The reference font below follows
  // the same flag, as a bold name is wider than a regular one.
  for (const bool gras : {true, false}) {
    SCOPED_TRACE(gras ? "bold" : "regular");
    if (!gras) QTest::mouseClick(m->CBOptions, Qt::LeftButton, {}, QPoint(6, m->CBOptions->height() / 2));
    ASSERT_EQ(m->CBOptions->isChecked(), gras);
    QApplication::processEvents();
    if (const QString image = qEnvironmentVariable("ESKOLAN_CAPTURE_MOYENNES"); !image.isEmpty())
      o->grab().save(image + (gras ? QStringLiteral("-gras.png") : QStringLiteral(".png")));

    TVekStringList* l = m->ListeEleves->Liste();
    const QImage image = l->viewport()->grab().toImage();
    const QFont police = PolicePoints(QStringLiteral("Arial"), 8, gras);
    int vus = 0;
    for (int32_t col = l->FixedCols(); col < l->ColCount(); ++col) {
      const QRect cellule = l->CellRect(col, 0);
      // Columns can be displayed in another order than they are stored, so the subject is found
      // through the displayed column's name. Service columns are named from "3" on: name "3" gives
      // service column 1.
      const int32_t c = l->NomColonneAffichee(col + 1).toInt() - 2;
      QString matiere;
      {
        GardeContexteResultats garde(ContexteTableauMoyennes());
        ASSERT_TRUE(AllerColonneResultats(static_cast<uint32_t>(c)));
        ASSERT_TRUE(AllerPositionNom(TableMatieres, ContexteTableauMoyennes()->Services.Lignes->Matiere));
        matiere = TableMatieres->Libelle.EnQString();
      }
      SCOPED_TRACE(matiere.toStdString());
      const auto [g, d] = Encre(image, cellule.adjusted(0, 1, 0, -1));
      ASSERT_GE(g, 0);
      // Compares the ink in the header with the same name drawn whole. One pixel of tolerance
      // absorbs differences in glyph placement, while a missing last letter costs more than that.
      EXPECT_GE(d - g + 1, LargeurEncre(police, matiere) - 1);
      ++vus;
    }
    // English and maths must both have been checked; without this count, a table with no service
    // column would pass.
    EXPECT_EQ(vus, 2);
  }
}

// One teacher: his subject titles fill both title rows in colour, the name whole (smaller when
// it must be) in the top row, clear of the line between the rows: neither cut nor struck.
TEST_F(ZoneResultats, LeTitreDUneEquivalenceDUnProfesseurEstEntierEtNonBarre) {
  // Gives the equivalence a long name before the tab is opened, so the title has to be fitted into
  // its column from the first display.
  AllerAEnregistrement(TableMetaMatieres, Langues);
  TableMetaMatieres->Nom.Affecter(QStringLiteral("Mathématiques"));
  ModifierEnregistrement(TableMetaMatieres);
  PermuterOnglet(OngletResultats, 0);
  Selectionner(2, {Martin});
  QTabWidget* o = Montrer();
  QApplication::processEvents();
  if (const QString image = qEnvironmentVariable("ESKOLAN_CAPTURE_PROFESSEUR"); !image.isEmpty()) o->grab().save(image);
  TFicheAffichageResultatProfesseurMoyenne* m = FicheAffichageResultatProfesseurMoyenne;
  ASSERT_NE(m, nullptr);
  TVekStringList* l = m->ListeEleves->Liste();
  ASSERT_EQ(l->ColCount(), 3);
  const QImage image = l->viewport()->grab().toImage();
  const int32_t col = l->FixedCols();
  // Two pixels are trimmed on each side to keep the cell borders out of the ink search.
  const QRect haut = l->CellRect(col, 0).adjusted(2, 2, -2, -2), bas = l->CellRect(col, 1).adjusted(2, 2, -2, -2);
  // Black letters on the equivalence's green.
  auto noir = [&image](const QRect& Zone) {
    // Grows the bounding box of the nearly black pixels; with none found it stays empty. The
    // threshold of 60 is stricter than in Encre, so that the coloured background is not taken for
    // ink.
    QRect encre;
    for (int y = Zone.top(); y <= Zone.bottom(); ++y)
      for (int x = Zone.left(); x <= Zone.right(); ++x)
        if (qGray(image.pixel(x, y)) < 60) encre |= QRect(x, y, 1, 1);
    return encre;
  };
  const QRect nom = noir(haut);
  ASSERT_FALSE(nom.isEmpty()) << "le nom dans la rangée du haut";
  EXPECT_TRUE(noir(bas).isEmpty()) << "rien sous la ligne entre les rangées";
  // The last letter is an "s", not the point of a cut name.
  const QRect fin = noir(QRect(nom.right() - 1, haut.top(), 2, haut.height()));
  // Looks at the last two pixel columns of the name: a letter leaves ink more than 3 pixels high
  // there, the point of an abbreviation does not.
  EXPECT_GT(fin.height(), 3);
}

// The area in a main window, the real class list docked on its tabs.
class ZoneResultatsFenetre : public ZoneResultats {
 protected:
  // The window opens once the base fixture has its data and lists ready, and TearDown closes it
  // before that base goes away.
  void SetUp() override {
    ZoneResultats::SetUp();
    OuvrirFenetreListeClasses(QSize(1000, 700), {ClasseA, ClasseB, ClasseC});
  }
  void TearDown() override {
    FermerFenetreListeClasses();
    ZoneResultats::TearDown();
  }

  // Converts a widget's rectangle to main window coordinates. Panels with different parents can be
  // compared for overlap only in such a shared frame.
  static QRect DansLaFenetre(const QWidget* w) {
    return QRect(w->mapTo(EcranPrincipal, QPoint(0, 0)), w->size());
  }
};

// As a teacher walks it: RESULTATS on its teachers' tab, the "Classes" tab clicked, a class
// clicked in the list, then "Graphiques". Whatever the window's width, the graphs sit right of
// the class list and of the student pick list docked under it, and cover neither.
TEST_F(ZoneResultatsFenetre, LesGraphesACoteDeLaListeDesClasses) {
  PermuterOnglet(OngletResultats, 0);
  QApplication::processEvents();
  QTabBar* barre = FicheResultats->OngletResultats->tabBar();
  QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(1).center());
  ASSERT_EQ(PageResultats(), 1);
  QApplication::processEvents();
  TVekStringList* classes = FicheListeClasses->Liste->Liste();
  // The row number counts from 1 and leaves out the fixed rows, so 0 or less means the class is
  // not listed. Row 1 is therefore the grid row FixedRows() itself, hence the - 1 in the click
  // below.
  const int32_t ligne = FicheListeClasses->LigneEnregistrement(ClasseA);
  ASSERT_GT(ligne, 0);
  QTest::mouseClick(classes->viewport(), Qt::LeftButton, {},
                    classes->CellRect(0, classes->FixedRows() + ligne - 1).center());
  ASSERT_EQ(DescripteursListesRessources[3].Selection.Nombre, 1u);
  TFicheAffichageResultatGroupeClasse* f = FicheAffichageResultatGroupeClasse;
  ASSERT_NE(f, nullptr);
  QTest::mouseClick(f->BtnAffResultatGraphique, Qt::LeftButton);
  ASSERT_EQ(VueResultatGroupeClasse, 2);
  ASSERT_NE(FicheAffichageResultatClasseGraphique, nullptr);
  ASSERT_NE(FicheListeElevesSelection, nullptr);

  // The same window is narrowed in steps and then widened, so a position left over from an earlier
  // width shows up as an overlap or as a gap at the right edge.
  for (int largeur : {1000, 800, 640, 1280}) {
    SCOPED_TRACE(largeur);
    EcranPrincipal->resize(largeur, 700);
    QApplication::processEvents();
    const QRect graphes = DansLaFenetre(FicheAffichageResultatClasseGraphique->PanelAffichageResultatClasseGraphique);
    const QRect liste = DansLaFenetre(FicheListeClasses->PanelFenetre);
    const QRect eleves = DansLaFenetre(FicheListeElevesSelection->PanelElevesSelection);
    // The graphs keep at least 400 pixels even at a window width of 640, and reach to within 10
    // pixels of the right edge, so they can neither be squeezed away nor stay at an old size.
    EXPECT_GE(graphes.width(), 400);
    EXPECT_GE(graphes.right(), EcranPrincipal->width() - 10);
    EXPECT_GT(liste.width(), 0);
    EXPECT_FALSE(graphes.intersects(liste)) << "graphs from " << graphes.x() << ", list to " << liste.right();
    // The pick list under the class list, beside the graphs.
    EXPECT_GT(eleves.width(), 0);
    EXPECT_GT(eleves.height(), 100);
    EXPECT_GT(eleves.top(), liste.bottom());
    EXPECT_FALSE(graphes.intersects(eleves)) << "graphs from " << graphes.x() << ", pupils to " << eleves.right();
    const QString image = qEnvironmentVariable("ESKOLAN_CAPTURE_GRAPHES_CLASSES");
    if (!image.isEmpty()) EcranPrincipal->grab().save(image + QString::number(largeur) + QStringLiteral(".png"));
  }
}

}  // namespace
