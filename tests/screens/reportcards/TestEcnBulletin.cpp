/*
 * Drives the report-card area and the comment-entry list with real mouse and key events on Qt
 * widgets, then checks what the tables hold and, in places, the pixels drawn. A base fixture
 * builds a class, a template and scripted resource lists and puts the shared globals back
 * afterwards; the later fixtures derive from it and add a teacher's view of one service. Cell
 * editors and the assistant run their own event loop inside the click that opens them, so a test
 * queues its answers with zero-delay timers before it clicks. Lookups of stored comments depend on
 * the current student and service, so the checks move those tables to the right record first. The
 * last test stands apart: it feeds plain rectangles to the placement calculation.
 */
#include "ClavierAzerty.h"
#include "TailleEcran.h"
#include "EcoleListeServices.h"
#include "EcransScriptes.h"

#include "EcnAffBulletin.h"
#include "EcnAffBulletinClient.h"
#include "EcnAideAppreciation.h"
#include "EcnAppreciationGenerique.h"
#include "EcnLstService.h"
#include "EcnParamAppreciation.h"
#include "KalAffService.h"
#include "KalAppreciationGenerique.h"
#include "KalFamilleGenerique.h"
#include "EcnBulletin.h"
#include "EcnInactivite.h"
#include "EcnLstEleveSelection.h"
#include "EcnModeConsult.h"
#include "EcnOnglets.h"
#include "EcnSelectPeriodeBulletin.h"
#include "EcnVide.h"
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalColon.h"
#include "KalDevoir.h"
#include "KalNoteDEleve.h"
#include "KalSurMatiere.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "Saisies.h"
#include "TextesDessines.h"
#include "VCLListeColonnes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Runs Action at the next turn of the event loop. A click that opens an editor or the assistant
// returns only when that window has closed, so whatever must act inside it has to be queued before
// the click. Nested calls answer windows opened one after the other. Actions that capture locals
// by reference must have run before the test returns.
void Plus_tard(std::function<void()> Action) { QTimer::singleShot(0, qApp, std::move(Action)); }

// A click on a row of a list (1: the creation row "Nouveau", which opens its field).
void CliquerLigne(TVekStringList* L, int32_t Ligne) {
  // The point lies 10 pixels from the list's left edge and 5 below the row's top, so the click
  // falls inside the row whatever its height beyond that.
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, QPoint(10, L->CellRect(0, Ligne).top() + 5));
}

// Whatever a failed step leaves open is closed, so that a test ends.
class Secours {
 public:
  // Arms a single ten-second timer that unblocks a nested event loop when a queued step returned
  // early and left a window waiting. The cell editor is cancelled first, then the modal window on
  // top is closed, and the assistant is answered last, provided it exists. The test then goes on
  // and fails on its expectations instead of hanging.
  Secours() {
    FMinuterie.setSingleShot(true);
    QObject::connect(&FMinuterie, &QTimer::timeout, [] {
      AnnulerSaisieEnCours();
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
      if (FicheAppreciation != nullptr) FicheAppreciation->Repondre(ResultatAnnuler);
    });
    // Ten seconds leaves room for the two-second window-activation waits of the tests that use
    // this guard.
    FMinuterie.start(10000);
  }

 private:
  // As a member, the timer is destroyed with the guard, so a test that ends in time does not see
  // the callback run.
  QTimer FMinuterie;
};

// The BULLETINS area over stand-in resource lists; class 2nde A with Yann and Nolwenn, the
// template "Standard" with rubrics A and B, general comments 1 to 3 and one orientation rubric.
class ZoneBulletins : public EcoleListeServices {
 protected:
  const GardeTailleEcran taille;  // put back once the test has ended
  std::unique_ptr<TZoneEcran> Bulletins;
  // Indexed directly by list kind, 1 to 5; slot 0 stays empty.
  std::unique_ptr<ZoneScriptee> Listes[6];
  // One entry for each time a resource list is shown, as kind/host object name/argument, for
  // example "3/PanelBulletins/1". Tests read the last entry to know which list a page asked for.
  std::vector<std::string> Activations;
  // Record number of the second student, known once SetUp has inserted her.
  uint32_t Nolwenn = 0;
  int Marques = 0;

  // Builds on the school of the base fixture, so that setup runs first. The template is stored
  // before the area is created, and the globals that tests change are given known values at the
  // end, since they outlive a single test.
  void SetUp() override {
    EcoleListeServices::SetUp();
    ConstruireCatalogueColonnes();
    ChoisirPremierTrimestre();
    Nolwenn = Eleve(103, "Nolwenn", ClasseA);
    // Adding the record number to 120 gives the two memberships different identifiers.
    for (uint32_t e : {Yann, Nolwenn}) Membre(120 + e, ClasseA, e);
    // The edits below need record 1 to exist, so the default report cards are added when the table
    // is empty.
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
    AllerAEnregistrement(TableBulletins, 1);
    // b is the table's current record. TableBulletins must not be moved until
    // ModifierEnregistrement has stored the changes, or the edits would go to another record or be
    // lost.
    TypeBulletin& b = *TableBulletins;
    b.NombreRubriquesProfesseurs = 3;
    b.RubriquesProfesseurs[0] = Rubrique("Travail", 1);
    b.RubriquesProfesseurs[1] = Rubrique("Progrès", 1);
    // Defined but not shown, so the card has two visible teacher rubrics out of three. A test that
    // needs the third column turns it on before it opens the list.
    b.RubriquesProfesseurs[2] = Rubrique("Conseils", 0);
    // General and orientation rubrics share the array RubriquesConseil, the general ones first:
    // with three and one, indexes 0 to 2 are general and index 3 is the orientation rubric.
    b.NombreRubriquesGenerales = 3;
    b.NombreRubriquesOrientation = 1;
    b.RubriquesConseil[0] = Rubrique("Avis du conseil", 1);
    b.RubriquesConseil[1] = Rubrique("Félicitations", 1);
    b.RubriquesConseil[2] = Rubrique("Vie scolaire", 1);
    b.RubriquesConseil[3] = Rubrique("Orientation", 1);
    // A bit mask of periods in which bit n stands for period n: 2 is bit 1, the first trimester.
    // Period 2 would need bit 2, the value 4.
    b.RubriquesConseil[3].Periodes = 2;
    b.AfficherEnseignants = 1;
    b.AfficherMoyenneGenerale = 1;
    b.AfficherAbsences = 1;
    b.AfficherMoyennesInfSup = 1;
    ModifierEnregistrement(TableBulletins);
    Bulletins = InitialiserZoneBulletins();
    for (uint8_t k = 1; k <= 5; ++k) {
      DescripteurListeRessource d;
      // The set must be initialised before it is copied into the descriptor, because Selectionner
      // later empties and fills it in place.
      InitialiserEnsemble(d.Selection);
      DescripteursListesRessources[k] = d;
      Listes[k] = std::make_unique<ZoneScriptee>(TZoneEcran::GenreListe, k);
      // k is captured by value, as the loop variable is gone when the handler runs; the fixture
      // itself outlives the lists it owns.
      Listes[k]->SurAfficher = [this, k](QWidget* Hote, int32_t Argument) {
        Activations.push_back(std::to_string(k) + "/" + Hote->objectName().toStdString() + "/" + std::to_string(Argument));
      };
    }
    // The tests start outside the report-card tab with no remembered page and no list, so the
    // first PermuterOnglet is a real change of tab.
    DescripteursOnglets[OngletBulletins].DernierSousOnglet = 0;
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    DroitsConsultation.Bulletins = 1;
    LargeurClient = 1000;
    HauteurUtile = 700;
    ClasseLargeurEcran = 4;
    ClasseHauteurEcran = 4;
    FichierKAL.FixerCharge(true);
    // An empty callback stands in for marking the base as changed; the period test replaces it
    // with a counter.
    FixerMarquageBase([] {});
    // Typing goes straight to the cell unless a test turns the assistant on.
    AssistantSaisieActif = false;
  }

  // Leaves the area before its windows are freed, and frees those before the area, the calendar
  // and the column catalogue go. The base fixture comes down last because the rest was built on
  // it. Globals set by the tests are put back so that the next test does not inherit a user or a
  // selection.
  void TearDown() override {
    PermuterOnglet(0, 0);
    FichierKAL.FixerCharge(false);
    LibererFichesDifferees();
    LibererListeElevesSelection();
    for (DescripteurListeRessource& d : DescripteursListesRessources) {
      // The set is released before the descriptor is overwritten, since the fresh descriptor keeps
      // no trace of it.
      LibererEnsemble(d.Selection);
      d = DescripteurListeRessource{};
    }
    DescripteursOnglets[OngletBulletins] = DescripteurOnglet{};
    ProfesseurCourant = 0;
    EstProfesseurPrincipal = false;
    AssistantSaisieActif = false;
    AutoriserEditionOrientation = 0;
    FixerMarquageBase(nullptr);
    Bulletins.reset();
    OublierCalendrier();
    DetruireCatalogueColonnes();
    EcoleListeServices::TearDown();
  }

  // Builds a rubric whose remaining fields are zero. Periodes is 0 here; a rubric tied to certain
  // periods gets its bits from the caller afterwards.
  static TypeRubriqueBulletin Rubrique(const char* Libelle, uint8_t Affichee) {
    TypeRubriqueBulletin r{};
    r.Libelle.Affecter(QString::fromUtf8(Libelle));
    r.Affichee = Affichee;
    r.Periodes = 0;
    return r;
  }

  // Replaces the selection of a resource list by the given record numbers, then has the display
  // follow, as picking rows in the list would. Emptying the set first keeps a second call from
  // adding to the first.
  static void Selectionner(uint8_t Genre, std::initializer_list<uint32_t> Ids) {
    ViderEnsemble(DescripteursListesRessources[Genre].Selection);
    for (uint32_t i : Ids) AjouterElement(i, DescripteursListesRessources[Genre].Selection);
    RafraichirAffichage(false, 1);
  }

  // Selects a student by record number in the selection list. If the student is not among those
  // listed, the selection ends up empty, and that empty selection is what gets noted.
  static void ChoisirEleve(uint32_t Eleve) {
    TVekSortedStringList* l = FicheListeElevesSelection->ListeElevesSelection;
    l->ViderSelection();
    const std::vector<uint32_t> e = ElevesListeSelection();
    for (std::size_t i = 0; i < e.size(); ++i)
      if (e[i] == Eleve) l->SelectionnerLigne(static_cast<uint32_t>(i + 1));
    // The selection made in code is passed on explicitly, so the displayed area takes up the new
    // student.
    NoterSelectionListeElevesSelection();
  }

  static QString Titre() { return FicheAffichageBulletin->PanelTitreBulletin->Caption(); }

  // The report card of Yann on screen, the area shown as a window of its own.
  void OuvrirBulletinDeYann() {
    PermuterOnglet(OngletBulletins, 2);
    // An ASSERT in a helper leaves the helper, not the test. The test goes on, so later checks may
    // fail as a consequence of this one.
    ASSERT_NE(FicheAffichageBulletin, nullptr);
    QTabWidget* o = FicheBulletins->OngletBulletins;
    // Without a parent the tab widget is a top-level window, so it can be shown at a chosen size
    // and receive mouse and key events without the main window.
    o->setParent(nullptr);
    o->resize(1000, 730);
    o->show();
    Selectionner(3, {ClasseA});
    ChoisirEleve(Yann);
    // The layout is computed again once the window has its size and the student's rows exist;
    // before that, cell positions would not match what is clicked.
    RetaillerAffichage();
  }

  static TVekStringList* Grille() { return FicheAffichageBulletin->BulletinEleve->Liste(); }

  // The grid row of the first row of a subject, and its service.
  static int32_t LigneDe(const char* Matiere, uint32_t& Service) {
    // Walks the card's rows in model order and compares the subject text of the current row, so
    // the first match is the subject's first row.
    TypeAffichageBulletin& a = FicheAffichageBulletin->Affichage;
    GardeAffichageBulletin garde(&a);
    for (uint32_t i = 1; i <= NombreEnregistrements(a.LignesBulletin); ++i) {
      AllerAPosition(a.LignesBulletin, 1, i);
      QString m;
      TexteMatiereBulletin(m);
      if (m == QString::fromUtf8(Matiere)) {
        Service = static_cast<uint32_t>(a.LignesBulletin->Service);
        // Model positions count from 1 and the grid has its title rows on top: with two fixed
        // rows, position 3 is grid row 3 - 1 + 2 = 4.
        return static_cast<int32_t>(i) - 1 + Grille()->FixedRows();
      }
    }
    // When the subject is missing, Service keeps the caller's value. Callers start it at 0 and
    // then check the service or the row.
    return -1;
  }

  // Double-clicks a cell of a list and types Texte (Return validates).
  static void Taper(TVekStringList* L, const QString& Colonne, int32_t Ligne, const QString& Texte) {
    // The column is found by name, so the click still lands in it when widths or the column order
    // change.
    const int x = L->XColonneNommee(Colonne) + 5;
    const QRect r = L->CellRect(0, Ligne);
    // Queued before the clicks, because the double click returns only after the editor has closed.
    // Texte is captured by copy.
    Plus_tard([Texte] {
      ASSERT_TRUE(TexteEnCours);
      // Replaces the whole content, so an empty Texte clears the cell, which is how the tests
      // delete a comment.
      TexteEnCours->setPlainText(Texte);
      TexteEnCours->moveCursor(QTextCursor::End);
      QTest::keyClick(TexteEnCours, Qt::Key_Return);
    });
    const QPoint p(x, r.top() + 5);
    // A plain click comes before the double click, as from a real mouse, so the row is picked
    // before its editor opens.
    QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, p);
  }
};

// User x requested page -> visible tabs, page reached, caption of the report-card tab.
TEST_F(ZoneBulletins, OngletsSelonLUtilisateur) {
  // Durand is recorded as main teacher of the class before the cases run, because the main-teacher
  // cases depend on the class record as well as on the global flag.
  AllerAEnregistrement(TableClasses, ClasseA);
  TableClasses->ProfesseurPrincipal = Durand;
  ModifierEnregistrement(TableClasses);
  struct Cas {
    const char* Nom;
    uint32_t Professeur;
    bool Principal;
    int32_t Demandee;
    std::vector<bool> Visibles;
    int Atteinte;
    const char* Legende;
  };
  // A requested page that is hidden for the user gives way to the first visible one. The head
  // asking for page 3 lands on 0, the main teacher asking for 0 lands on 2, and another teacher
  // asking for 2 lands on 3.
  const Cas cas[] = {
      {"chef, page 0", 0, false, 0, {true, true, true, false, false}, 0, "Saisie par élève"},
      {"chef, page 3", 0, false, 3, {true, true, true, false, false}, 0, "Saisie par élève"},
      {"chef, page 2", 0, false, 2, {true, true, true, false, false}, 2, "Saisie par élève"},
      {"principal, page 0", Durand, true, 0, {false, false, true, true, false}, 2, "Bulletins par élève"},
      {"principal, page 3", Durand, true, 3, {false, false, true, true, false}, 3, "Bulletins par élève"},
      {"autre professeur, page 0", Martin, false, 0, {false, false, false, true, false}, 3, "Bulletins par élève"},
      {"autre professeur, page 2", Martin, false, 2, {false, false, false, true, false}, 3, "Bulletins par élève"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Leaving the tab and freeing the windows makes the next PermuterOnglet build the tabs for the
    // new user instead of showing those of the case before.
    PermuterOnglet(0, 0);
    LibererFichesDifferees();
    ProfesseurCourant = c.Professeur;
    EstProfesseurPrincipal = c.Principal;
    PermuterOnglet(OngletBulletins, c.Demandee);
    ASSERT_NE(FicheBulletins, nullptr);
    QTabWidget* o = FicheBulletins->OngletBulletins;
    ASSERT_EQ(o->count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(o->isTabVisible(i), c.Visibles[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(o->currentIndex(), c.Atteinte);
    EXPECT_EQ(PageBulletins(), c.Atteinte);
    // The page remembered is the one reached, not the one requested.
    EXPECT_EQ(DescripteursOnglets[OngletBulletins].DernierSousOnglet, c.Atteinte);
    EXPECT_EQ(o->tabText(2), QString::fromUtf8(c.Legende));
    EXPECT_EQ(o->tabText(3), QString::fromUtf8("Saisie des appréciations"));
    EXPECT_EQ(AffichageBulletinAffiche, c.Atteinte == 2);
  }
  EXPECT_EQ(ModeAffichageAppreciations, 1);
}

// The scripted hook reports whether an entry is still open. While it says true, a change of tab is
// turned back to page 2 and the view buttons keep their state; once it says false, the same
// requests go through.
TEST_F(ZoneBulletins, UneSaisieEnCoursRetientLOngletEtLesBoutons) {
  PermuterOnglet(OngletBulletins, 2);
  bool enCours = true;
  EcransScriptes ecrans;
  // enCours is captured by reference, so changing the variable later changes the answer without
  // setting the hook again.
  ecrans.AnnulerEditionEnCours = [&] { return enCours; };
  FicheBulletins->OngletBulletins->setCurrentIndex(0);
  EXPECT_EQ(FicheBulletins->OngletBulletins->currentIndex(), 2);
  EXPECT_TRUE(AffichageBulletinAffiche);
  // The handler receives the button as its sender: BtnAffListe goes with mode 1 and BtnAffEleve
  // with mode 2.
  FicheBulletins->BtnAffichageClick(FicheBulletins->BtnAffEleve);
  EXPECT_EQ(ModeAffichageAppreciations, 1);
  EXPECT_TRUE(FicheBulletins->BtnAffListe->Down());
  EXPECT_FALSE(FicheBulletins->BtnAffEleve->Down());
  enCours = false;
  FicheBulletins->BtnAffichageClick(FicheBulletins->BtnAffEleve);
  EXPECT_EQ(ModeAffichageAppreciations, 2);
  EXPECT_TRUE(FicheBulletins->BtnAffEleve->Down());
  // The mode is a global that outlives the test, so it is put back to 1, the value the tab test
  // expects.
  ModeAffichageAppreciations = 1;
  FicheBulletins->OngletBulletins->setCurrentIndex(0);
  EXPECT_EQ(PageBulletins(), 0);
  EXPECT_FALSE(AffichageBulletinAffiche);
  // Page 0 shows the class list, kind 3, in its own panel; the handler installed in SetUp recorded
  // it.
  EXPECT_EQ(Activations.back(), "3/PanelBulletins/1");
}

// The caption names the next missing choice: first the class, then the student, and at last the
// student's name. The card itself shows once both are chosen.
TEST_F(ZoneBulletins, LesTitresSuiventLaSelection) {
  PermuterOnglet(OngletBulletins, 2);
  EXPECT_EQ(ListeRessourceCourante, 3);
  EXPECT_EQ(Titre(), QString::fromUtf8("Sélectionnez une classe"));
  Selectionner(3, {ClasseA});
  EXPECT_EQ(Titre(), QString::fromUtf8("Sélectionnez un élève"));
  ChoisirEleve(Yann);
  EXPECT_EQ(Titre(), QString::fromUtf8("Bulletin de Le Gall Yann"));
  EXPECT_FALSE(FicheAffichageBulletin->PanelFenetreBulletin->isHidden());
  // Orientation shown in trimester 1 only (bit 1).
  EXPECT_FALSE(FicheAffichageBulletin->PanelOrientation->isHidden());
  TypeNotationCourant = 1;
  // Period 2 is bit 2, which the template's mask of 2 does not contain, so the orientation panel
  // has to go.
  PeriodeCourante = 2;
  // Changing the globals redraws nothing by itself; choosing the student again builds the card for
  // the new period.
  ChoisirEleve(Yann);
  EXPECT_TRUE(FicheAffichageBulletin->PanelOrientation->isHidden());
  PeriodeCourante = 1;
}

// A comment typed on the card is followed into the base and into the grid: a long text makes its
// row grow, a general comment is cut to its limit, and emptying the cell removes the comment and
// gives the row its old height back.
TEST_F(ZoneBulletins, SaisieDAppreciationsSurLeBulletin) {
  OuvrirBulletinDeYann();
  TVekStringList* L = Grille();
  ASSERT_GE(L->RowCount(), 2);
  uint32_t anglais = 0;
  const int32_t ligneAnglais = LigneDe("Anglais", anglais);
  ASSERT_EQ(anglais, AnglaisA);
  const int hauteurAvant = L->RowHeights(ligneAnglais);
  // Long enough to wrap over several lines in the column, which the height check below relies on.
  const QString longue = QString(QStringLiteral("Un travail régulier et des progrès nets. ")).repeated(5);
  Taper(L, QStringLiteral("ColAffichageAppreciation1"), ligneAnglais, longue);
  // AppreciationBulletin takes a service and a rubric but no student: it reads for the current
  // record of TableEleves, which is therefore set before each lookup.
  AllerAEnregistrement(TableEleves, Yann);
  EXPECT_EQ(AppreciationBulletin(AnglaisA, 1), longue.left(210)) << "deux rubriques : 210 caractères";
  EXPECT_GT(L->RowHeights(ligneAnglais), hauteurAvant) << "la ligne grandit";

  // General comment 3 with rubrics 1 and 2 shown: 204 characters.
  TVekStringList* G = FicheAffichageBulletin->ListeAppreciationsGenerales->Liste();
  ASSERT_EQ(G->RowCount(), 3);
  // This list has no title row, so row 2 is the third general comment. 300 characters are typed
  // and 204 are kept.
  Taper(G, QStringLiteral("2"), 2, QString(300, u'x'));
  AllerAEnregistrement(TableEleves, Yann);
  // Service 0 stands for the general comments, which belong to no subject.
  EXPECT_EQ(AppreciationBulletin(0, 3).size(), 204);

  QImage image = FicheAffichageBulletin->PanelBulletin->grab().toImage();
  const QString chemin = QDir::temp().filePath(QStringLiteral("bulletin-yann.png"));
  EXPECT_TRUE(image.save(chemin));

  // Emptying deletes.
  Taper(L, QStringLiteral("ColAffichageAppreciation1"), ligneAnglais, QString());
  AllerAEnregistrement(TableEleves, Yann);
  EXPECT_EQ(AppreciationBulletin(AnglaisA, 1), QString());
  // With the text gone the row is measured again and returns to the height noted at the start.
  EXPECT_EQ(L->RowHeights(ligneAnglais), hauteurAvant);
}

// Two refusals on the same cell. A closed period answers with a message; a main teacher of another
// class gets neither a message check nor an editor, and no comment may be stored in either case.
TEST_F(ZoneBulletins, PeriodeClotureeEtProfesseurPrincipalDUneAutreClasse) {
  OuvrirBulletinDeYann();
  TVekStringList* L = Grille();
  // The call toggles the state, so the same call further down opens the period again; without it
  // the second half would be refused for the wrong reason.
  InverserCloturePeriode(1);
  Interaction.Messages.clear();
  // No editor opens: the message comes before.
  const QPoint p(L->XColonneNommee(QStringLiteral("ColAffichageAppreciation1")) + 5, L->CellRect(0, 2).top() + 5);
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, p);
  // An ASSERT, because the next line reads the first message. The click and the double click
  // together may raise just one.
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Saisie impossible: la période est clôturée."));
  InverserCloturePeriode(1);

  // Martin is main teacher of 2nde B, not of Yann's class.
  AllerAEnregistrement(TableClasses, ClasseB);
  TableClasses->ProfesseurPrincipal = Martin;
  ModifierEnregistrement(TableClasses);
  ProfesseurCourant = Martin;
  EstProfesseurPrincipal = true;
  bool editeur = false;
  // If an editor did open, the double click would wait for it. This action notes the fact and
  // presses Escape, so the test fails instead of hanging.
  QTimer::singleShot(0, qApp, [&] {
    editeur = static_cast<bool>(TexteEnCours);
    if (TexteEnCours) QTest::keyClick(TexteEnCours, Qt::Key_Escape);
  });
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, p);
  // With no editor there was no inner event loop, so the queued action is still waiting. It runs
  // here, while the local it captures by reference is alive and before it is checked.
  QCoreApplication::processEvents();
  EXPECT_FALSE(editeur);
  EXPECT_EQ(NombreAppreciations(), 0u);
}

// Checks the road from the assistant back to the cell. While the assistant is open
// ColonneAssistant holds the column it writes for, and it returns to -1 once it has closed.
TEST_F(ZoneBulletins, AvecLAssistantLaCelluleEstJauneEtLaSaisieDemandee) {
  OuvrirBulletinDeYann();
  AssistantSaisieActif = true;
  TVekStringList* L = Grille();
  uint32_t allemand = 0;
  const int32_t ligne = LigneDe("Allemand", allemand);
  ASSERT_GT(ligne, 0);
  bool jaune = false;
  // The assistant opens on the cell; "Passer en saisie" opens the cell's editor.
  Plus_tard([&] {
    jaune = FicheAffichageBulletin->ColonneAssistant >= 0;
    ASSERT_NE(FicheAppreciation, nullptr);
    // Queued before the button is pressed: the cell's editor opens after the assistant has closed,
    // and this action then finds it waiting.
    Plus_tard([&] {
      ASSERT_TRUE(TexteEnCours);
      TexteEnCours->setPlainText(QStringLiteral("Bien"));
      QTest::keyClick(TexteEnCours, Qt::Key_Return);
    });
    QTest::mouseClick(FicheAppreciation->BtnAnnuler, Qt::LeftButton);
  });
  const QPoint p(L->XColonneNommee(QStringLiteral("ColAffichageAppreciation2")) + 5, L->CellRect(0, ligne).top() + 5);
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, p);
  EXPECT_TRUE(jaune);
  EXPECT_EQ(FicheAffichageBulletin->ColonneAssistant, -1);
  AllerAEnregistrement(TableEleves, Yann);
  EXPECT_EQ(AppreciationBulletin(allemand, 2), QStringLiteral("Bien"));
}

// The user's road through the assistant: a double click on "Obs A" opens it over the card; a
// category and a comment are typed on its "Nouveau" rows (AZERTY keys), the comment validated
// goes to the card and the base; "Passer en saisie" opens the card's cell for typing.
TEST_F(ZoneBulletins, LAssistantPrendLaFrappeDuClavier) {
  OuvrirBulletinDeYann();
  // The two library tables are created here because SetUp does not do it. At the end of the test
  // the windows that show them are freed first, and then the tables are destroyed in the opposite
  // order.
  CreerTableFamillesGeneriques();
  CreerTableAppreciationsGeneriques();
  AssistantSaisieActif = true;
  TVekStringList* L = Grille();
  uint32_t anglais = 0;
  const int32_t ligne = LigneDe("Anglais", anglais);
  ASSERT_GT(ligne, 0);
  const QPoint obsA(L->XColonneNommee(QStringLiteral("ColAffichageAppreciation1")) + 5, L->CellRect(0, ligne).top() + 5);
  const QString texte = QString::fromUtf8("Très sérieux, 2 devoirs à revoir.");
  // The card's window has the keys, as the main window has them.
  QWidget* carte = L->window();
  carte->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([carte] { return QApplication::activeWindow() == carte; }, 2000));
  // Several queued steps return early when a window or field is missing, which would leave the
  // assistant waiting; this guard ends that wait.
  Secours secours;
  bool ouverte = false, categorie = false, champ = false;
  QString titre;
  Plus_tard([&] {
    TFicheAppreciation* f = FicheAppreciation;
    // Returning leaves ouverte false, so the check after the click reports the missing window.
    if (f == nullptr) return;
    // The assistant takes the keys.
    ouverte = f->isVisible() && QTest::qWaitFor([f] { return QApplication::activeWindow() == f; }, 2000);
    titre = f->windowTitle();
    // The buttons and the box inside the window, clear of its edges.
    for (QWidget* w : std::initializer_list<QWidget*>{f->BtnValider, f->BtnAnnuler, f->BtnFermer, f->CBAffichageAssistant}) {
      // The buttons may sit in nested panels, so their rectangles are mapped to the window before
      // they are compared with its area less 2 pixels on each side.
      const QRect r(w->mapTo(f, QPoint(0, 0)), w->size());
      EXPECT_TRUE(f->rect().adjusted(2, 2, -2, -2).contains(r)) << w->objectName().toStdString() << " " << r.y() << "+"
                                                                 << r.height() << " / " << f->height();
    }
    // "Nouveau" of the categories, then of the comments: a field takes the keys.
    Plus_tard([&] {
      categorie = ChampSimpleEnCours && QApplication::focusWidget() == ChampSimpleEnCours.data();
      if (!ChampSimpleEnCours) return;
      // The keys go to whatever has the focus, as from a real keyboard, so a field that did not
      // take the focus would miss the text. The field itself is the fallback when nothing has the
      // focus.
      TaperAzerty(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : ChampSimpleEnCours.data(),
                  QStringLiteral("Travail"));
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    });
    // The step that fills in the category is already queued when the creation row is clicked, so
    // it finds the field open.
    CliquerLigne(f->ListeFamille->Liste(), 1);
    Plus_tard([&] {
      champ = ChampSimpleEnCours && QApplication::focusWidget() == ChampSimpleEnCours.data();
      if (!ChampSimpleEnCours) return;
      TaperAzerty(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : ChampSimpleEnCours.data(), texte);
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    });
    CliquerLigne(f->ListeAppreciation->Liste(), 1);
    // The comment picked and validated.
    CliquerLigne(f->ListeAppreciation->Liste(), 2);
    EXPECT_TRUE(f->BtnValider->isEnabled());
    const QImage image = f->grab().toImage();
    EXPECT_TRUE(image.save(QDir::temp().filePath(QStringLiteral("assistant-appreciation.png"))));
    QTest::mouseClick(f->BtnValider, Qt::LeftButton);
  });
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, obsA);
  QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, obsA);
  EXPECT_TRUE(ouverte);
  // The assistant names the student it writes for.
  EXPECT_EQ(titre, QStringLiteral("Observation A - Le Gall Yann"));
  EXPECT_TRUE(categorie) << "the category's field has the keys";
  EXPECT_TRUE(champ) << "the comment's field has the keys";
  // A single category of type 0 shows that the name typed was stored once, under the type that
  // belongs to this rubric.
  EXPECT_EQ(NombreFamillesGeneriquesDuType(0), 1u);
  AllerAEnregistrement(TableEleves, Yann);
  EXPECT_EQ(AppreciationBulletin(anglais, 1), texte);
  {
    TypeAffichageBulletin& a = FicheAffichageBulletin->Affichage;
    GardeAffichageBulletin garde(&a);
    // The reverse of LigneDe: the grid row less the title rows, plus 1, is the row's position in
    // the model.
    AllerAPosition(a.LignesBulletin, 1, static_cast<uint32_t>(ligne - L->FixedRows() + 1));
    // The card keeps the comment as wrapped lines, with rubric 1 at index 0. Joining them with
    // spaces and simplifying gives back the typed text whatever the wrapping.
    EXPECT_EQ(a.LignesAppreciations[NumeroEnregistrement(a.LignesBulletin)][0].join(u' ').simplified(), texte) << "shown on the card";
  }

  // "Passer en saisie": the card's cell opens with the keys.
  bool cellule = false;
  // On an AZERTY keyboard ç is typed without Shift and the digits with it, so this text exercises
  // both.
  const QString tape = QString::fromUtf8("ça progresse : 3 notes à 15.");
  Plus_tard([&] {
    if (FicheAppreciation == nullptr) return;
    Plus_tard([&] {
      // The card's window becomes active again only after the assistant has closed, so the step
      // waits for that before it looks at the focus.
      cellule = TexteEnCours && QTest::qWaitFor([carte] { return QApplication::activeWindow() == carte; }, 2000) &&
                QApplication::focusWidget() == TexteEnCours.data();
      if (!TexteEnCours) return;
      // The cell still holds the comment validated in the first half; selecting it makes the first
      // key replace it.
      TexteEnCours->selectAll();
      TaperAzerty(TexteEnCours, tape);
      QTest::keyClick(TexteEnCours, Qt::Key_Return);
    });
    QTest::mouseClick(FicheAppreciation->BtnAnnuler, Qt::LeftButton);
  });
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, obsA);
  QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, obsA);
  EXPECT_TRUE(cellule) << "the cell's editor has the keys";
  AllerAEnregistrement(TableEleves, Yann);
  EXPECT_EQ(AppreciationBulletin(anglais, 1), tape);
  LibererFichesDifferees();
  DetruireTableAppreciationsGeneriques();
  DetruireTableFamillesGeneriques();
}

// The help: F1 in the assistant and "Aide" in the settings window open it on the page of the
// way comments are entered; its two buttons turn the page, the page's button reads red.
TEST_F(ZoneBulletins, LAideDesAppreciationsSOuvreEtSeFerme) {
  CreerTableFamillesGeneriques();
  CreerTableAppreciationsGeneriques();
  // What the observer saw of the help window. The defaults stand for a help that did not open, so
  // a failed step shows up in the checks.
  struct Vu {
    bool Ouverte = false;
    int Page = -1;
    QString Texte;
    bool Rouge = false;
  };
  // Runs while the help window is modal: notes the page it opened on before turning it, reads the
  // text and button colours of the other page, and closes the window so that the waiting caller
  // can go on.
  auto observer = [](Vu& v) {
    auto* aide = dynamic_cast<TFicheAideAppreciation*>(QApplication::activeModalWidget());
    if (aide == nullptr) return;
    v.Ouverte = aide->isVisible();
    v.Page = aide->PageAffichee();
    QTest::mouseClick(aide->BtnPages[TFicheAideAppreciation::PageSans], Qt::LeftButton);
    v.Texte = aide->Texte->text();
    v.Rouge = aide->BtnPages[TFicheAideAppreciation::PageSans]->palette().color(QPalette::ButtonText) == QColor(Qt::red) &&
              aide->BtnPages[TFicheAideAppreciation::PageAvec]->palette().color(QPalette::ButtonText) != QColor(Qt::red);
    EXPECT_TRUE(aide->grab().toImage().save(QDir::temp().filePath(QStringLiteral("aide-appreciation.png"))));
    QTest::mouseClick(aide->BtnFermer, Qt::LeftButton);
  };
  Secours secours;
  AssistantSaisieActif = true;
  Vu assistant;
  bool fermee = false;
  Plus_tard([&] {
    if (FicheAppreciation == nullptr) return;
    // F1 opens a modal window and returns only when it is closed, so the observer is queued before
    // the key is sent.
    Plus_tard([&] { observer(assistant); });
    QTest::keyClick(FicheAppreciation->ListeFamille->Liste(), Qt::Key_F1);
    // Reached after the help has closed: no modal window is left, and the assistant has not yet
    // been given an answer.
    fermee = QApplication::activeModalWidget() == nullptr && FicheAppreciation->Resultat == ResultatAucun;
    QTest::keyClick(FicheAppreciation->ListeFamille->Liste(), Qt::Key_Escape);
  });
  QString texte;
  // This call blocks until Escape answers the assistant, so the checks below see what the queued
  // steps recorded.
  EXPECT_EQ(LancerAssistantAppreciation(1, texte), AssistantAnnule) << "Escape is \"Fermer\"";
  EXPECT_TRUE(assistant.Ouverte);
  EXPECT_EQ(assistant.Page, TFicheAideAppreciation::PageAvec);
  EXPECT_TRUE(assistant.Texte.contains(QString::fromUtf8("Saisie des appréciations sans l'assistant"))) << assistant.Texte.toStdString();
  EXPECT_TRUE(assistant.Rouge);
  EXPECT_TRUE(fermee) << "the help closed, the assistant still waits";

  AssistantSaisieActif = false;
  Vu parametres;
  {
    TFicheParamAppreciation f;
    f.show();
    Plus_tard([&] { observer(parametres); });
    QTest::mouseClick(f.BtnAide, Qt::LeftButton);
  }
  EXPECT_TRUE(parametres.Ouverte);
  // With the assistant switched off the help opens on the page for entry without it; with it on,
  // above, it opened on the other.
  EXPECT_EQ(parametres.Page, TFicheAideAppreciation::PageSans);
  LibererFichesDifferees();
  DetruireTableAppreciationsGeneriques();
  DetruireTableFamillesGeneriques();
}

// The card as on paper: English and German in one report-card group with its mean, grades
// and averages, a teacher comment; the picture is kept for a look.
// The general comments' rubric names are written inside their rows, long ones too: nothing is
// cut at the top or bottom edge of the name's cell, and the name is drawn.
TEST_F(ZoneBulletins, LesNomsDesRubriquesTiennentDansLeursLignes) {
  // The long labels are stored before the card is opened, so the rows are laid out with them.
  AllerAEnregistrement(TableBulletins, 1);
  TableBulletins->RubriquesConseil[0].Libelle.Affecter(QStringLiteral("Avis du conseil de classe"));
  TableBulletins->RubriquesConseil[1].Libelle.Affecter(QStringLiteral("Demande des familles"));
  ModifierEnregistrement(TableBulletins);
  OuvrirBulletinDeYann();
  TVekStringList* G = FicheAffichageBulletin->ListeAppreciationsGenerales->Liste();
  ASSERT_GE(G->RowCount(), 2);
  const QImage image = G->viewport()->grab().toImage();
  // A pixel counts as ink when its grey value is below 80, so pale lines and backgrounds are left
  // out.
  auto sombre = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
  for (int32_t r = 0; r < 2; ++r) {
    // Cutting the cell to the image keeps the pixel reads inside it when a row is partly out of
    // view.
    const QRect c = G->CellRect(0, r).intersected(image.rect());
    ASSERT_GT(c.height(), 4) << r;
    int dedans = 0, bords = 0;
    // Three pixels are skipped on each side, so vertical lines at the cell's borders are not
    // counted as text.
    for (int x = c.left() + 3; x < c.right() - 3; ++x) {
      for (int y = c.top(); y <= c.bottom(); ++y) dedans += sombre(x, y);
      bords += sombre(x, c.top()) + sombre(x, c.bottom());
    }
    // More than 20 dark pixels mean the name was drawn. None on the cell's first and last pixel
    // rows mean no letter runs into those edges, which is what a cut name would do.
    EXPECT_GT(dedans, 20) << r;
    EXPECT_EQ(bords, 0) << r;
  }
}

TEST_F(ZoneBulletins, UnBulletinCommeSurPapier) {
  auto g = Zero<TypeSurMatiere>();
  g.Identifiant = 300;
  g.Libelle.Affecter(QStringLiteral("Langues"));
  const uint32_t langues = Inserer(TableSurMatieres, g);
  int32_t rang = 0;
  // German and English are put in the same group and the same order, with sub-orders 1 and 2, so
  // they come out as neighbours with German first.
  for (uint32_t s : {AllemandA, AnglaisA}) {
    AllerAEnregistrement(TableServices, s);
    TableServices->SurMatiere = langues;
    TableServices->Regroupee = 1;
    TableServices->Ordre = 1;
    TableServices->SousOrdre = ++rang;
    TableServices->AfficherMoyenneDiscipline = 1;
    TableServices->AfficherMoyenneRegroupement = 1;
    ModifierEnregistrement(TableServices);
  }
  // Grades are held in 256ths of a point: 14 * 256 + 50 is 3634, about 14.2, and 11 * 256 is 2816,
  // exactly 11.
  for (auto [s, note] : {std::pair{AnglaisA, 14 * 256 + 50}, std::pair{AllemandA, 11 * 256}}) {
    const PaireServicePeriode lien{s, 1};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = 45600;
    TableDevoirs->Coefficient = 256;
    ASSERT_TRUE(CreerDevoir(s, std::span<const PaireServicePeriode>(&lien, 1)));
    // The number of the new assignment is read straight after its creation, while it is still the
    // current record; the two grades refer to it.
    const uint32_t d = NumeroEnregistrement(TableDevoirs);
    for (auto [e, n] : {std::pair{Yann, note}, std::pair{Nolwenn, 12 * 256}}) {
      ViderNoteDEleve(*TableNotesDEleve);
      TableNotesDEleve->Note = static_cast<int16_t>(n);
      TableNotesDEleve->Eleve = e;
      TableNotesDEleve->Devoir = d;
      ASSERT_TRUE(AjouterNoteDEleve());
    }
    // Called once both grades are stored, since the statistics are computed from them.
    CalculerStatistiquesDevoirNumero(d);
  }
  AllerAEnregistrement(TableEleves, Yann);
  ASSERT_TRUE(AjouterAppreciation(Yann, AnglaisA, 1, 1, QStringLiteral("Très bon trimestre, participation active.")));
  OuvrirBulletinDeYann();
  TypeAffichageBulletin& a = FicheAffichageBulletin->Affichage;
  GardeAffichageBulletin garde(&a);
  // The title function takes no row argument and reads the current one, so the walk is placed on
  // the first row before the call.
  PremierEnregistrement(a.LignesBulletin, 1);
  QString titre;
  TexteSurMatiereBulletin(titre);
  EXPECT_TRUE(titre.startsWith(QStringLiteral("Langues "))) << titre.toStdString();
  EXPECT_EQ(FicheAffichageBulletin->Panel1->Caption().isEmpty(), false);
  const QImage image = FicheAffichageBulletin->PanelBulletin->grab().toImage();
  EXPECT_TRUE(image.save(QDir::temp().filePath(QStringLiteral("bulletin-papier.png"))));
}

// The grid walks the card's rows itself as it paints: a row clicked becomes the current row
// and stays so however often the grid is painted, scrolled or not; each painted row is the
// model row of its position.
TEST_F(ZoneBulletins, LaGrilleParcourtSesLignesSansPerdreLaLigneCourante) {
  OuvrirBulletinDeYann();
  TypeAffichageBulletin& a = FicheAffichageBulletin->Affichage;
  GardeAffichageBulletin garde(&a);
  const uint32_t n = NombreEnregistrements(a.LignesBulletin);
  ASSERT_GE(n, 2u);
  TVekStringList* L = Grille();
  // Grid rows count from 0 with the title rows first, so the first card row is FixedRows() and the
  // second is one below.
  const int32_t ligne = L->FixedRows() + 1;  // the second row of the card
  // The record number of the second row is noted, then the walk goes back to the first, so that
  // the click has something to change.
  AllerAPosition(a.LignesBulletin, 1, 2);
  const uint32_t deuxieme = NumeroEnregistrement(a.LignesBulletin);
  AllerAPosition(a.LignesBulletin, 1, 1);
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, L->CellRect(0, ligne).center());
  EXPECT_EQ(NumeroEnregistrement(a.LignesBulletin), deuxieme);
  // Every painted row reads the row the walk reached at its position.
  std::vector<std::pair<int32_t, uint32_t>> atteintes;
  // The original handler is kept so that the wrapper can do the real move and the test can put it
  // back.
  auto acceder = FicheAffichageBulletin->BulletinEleve->SurAccederAuPremier;
  // Does the normal move, then notes the grid row asked for and the record reached. It is
  // installed for the first row as well as the following ones, so no painted row escapes the
  // record.
  FicheAffichageBulletin->BulletinEleve->SurAvancer = [&](TVekSortedStringList* S, TListCoord C) {
    const bool r = acceder(S, C);
    atteintes.emplace_back(C.Y, NumeroEnregistrement(a.LignesBulletin));
    return r;
  };
  FicheAffichageBulletin->BulletinEleve->SurAccederAuPremier = FicheAffichageBulletin->BulletinEleve->SurAvancer;
  // Painted once from the first card row and once scrolled down by one, since a walk that began at
  // the wrong row would show only when the top has moved.
  for (int32_t haut : {L->FixedRows(), L->FixedRows() + 1}) {
    L->SetTopRow(haut);
    atteintes.clear();
    (void)FicheAffichageBulletin->BulletinEleve->grab();
    EXPECT_EQ(NumeroEnregistrement(a.LignesBulletin), deuxieme) << "la ligne courante après la peinture";
    ASSERT_FALSE(atteintes.empty());
    EXPECT_EQ(atteintes.front().first, haut);
    for (const auto& [y, enregistrement] : atteintes) {
      // Finds by position the record that the painted row should have read. This moves the current
      // row, so the clicked one is restored after the loop, ready for the next scroll position.
      AllerAPosition(a.LignesBulletin, 1, static_cast<uint32_t>(y - L->FixedRows() + 1));
      EXPECT_EQ(enregistrement, NumeroEnregistrement(a.LignesBulletin)) << y;
    }
    AllerAEnregistrement(a.LignesBulletin, deuxieme);
  }
  // The wrapper refers to locals of this test, so it is taken off before they disappear; a later
  // paint would otherwise use dead references.
  FicheAffichageBulletin->BulletinEleve->SurAccederAuPremier = acceder;
  FicheAffichageBulletin->BulletinEleve->SurAvancer = acceder;
}

// The period choice of a zone.
class PeriodeBulletin : public ZoneBulletins {};

TEST_F(PeriodeBulletin, CliquerDeuxFoisEtUnTitreEtUneZoneOuverte) {
  AllerAEnregistrement(TableBulletins, 1);
  TableBulletins->RubriquesConseil[3].Periodes = 258;  // bits 1 and 8
  ModifierEnregistrement(TableBulletins);
  // Counts from 1 over the general and orientation rubrics together: 4 is index 3 in the array,
  // the orientation rubric edited above.
  RubriqueOrientationEditee = 4;
  Marques = 0;
  FixerMarquageBase([] {});
  int marques = 0;
  // A static pointer lets the callback count without capturing anything.
  static int* compteur = nullptr;
  compteur = &marques;
  FixerMarquageBase([] { ++*compteur; });
  TFichePeriodeBulletin f;
  EXPECT_EQ(f.LabelZone->text(), QStringLiteral("Orientation"));
  ASSERT_EQ(f.ListePeriode->Liste()->RowCount(), 9);
  // Goes back to record 1 before reading, so the value is the template's even if the window has
  // moved the table.
  auto coches = [] {
    AllerAEnregistrement(TableBulletins, 1);
    return TableBulletins->RubriquesConseil[3].Periodes;
  };
  // Picks a row and calls the selection handler by hand. The handler must leave nothing selected,
  // otherwise a second click on the same row would not count as a new selection.
  auto cliquer = [&](uint32_t Ligne) {
    f.ListePeriode->ViderSelection();
    f.ListePeriode->SelectionnerLigne(Ligne);
    f.ListePeriodeSurSelection();
    EXPECT_EQ(f.ListePeriode->NombreLignesSelectionnees(), 0u);
  };
  // "Trimestre2" twice: as before, marked twice.
  cliquer(3);
  // 258 is 256 + 2, bits 8 and 1. Row 3 is the second trimester, bit 2, so the first click gives
  // 262 and the second clears the bit and returns to 258.
  EXPECT_EQ(coches(), 258 | 4);
  cliquer(3);
  EXPECT_EQ(coches(), 258);
  EXPECT_EQ(marques, 2);
  // A heading changes nothing.
  cliquer(1);
  cliquer(5);
  EXPECT_EQ(coches(), 258);
  EXPECT_EQ(marques, 2);
  const QImage image = f.grab().toImage();
  EXPECT_TRUE(image.save(QDir::temp().filePath(QStringLiteral("periode-bulletin.png"))));
  f.SpeedButton2Click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // A global left at 4 would carry the edited rubric into the next test.
  RubriqueOrientationEditee = 0;
}

}  // namespace

namespace {

// The tab "Saisie des appréciations" as Martin, class 2nde A and a service picked.
class SaisieAppreciations : public ZoneBulletins {
 protected:
  // Opens the comment-entry page as Martin, picks the class, then the row of the given service. It
  // may be called again within a test, which builds the list anew with the current globals. As in
  // the other helpers, a failed ASSERT leaves only this function.
  void Ouvrir(uint32_t Service) {
    ProfesseurCourant = Martin;
    PermuterOnglet(OngletBulletins, 3);
    ASSERT_TRUE(BulletinClientAffiche);
    QTabWidget* o = FicheBulletins->OngletBulletins;
    o->setParent(nullptr);
    o->resize(1000, 730);
    o->show();
    Selectionner(3, {ClasseA});
    RafraichirListeServicesSelection(true);
    TVekSortedStringList* s = FicheListeServicesSelection->ListeServicesSelection;
    // The rows may not exist yet; a null pointer counts as an empty list and the loop is skipped.
    const uint32_t n = ListeServicesEcran.Lignes != nullptr ? NombreEnregistrements(ListeServicesEcran.Lignes) : 0;
    GardeListeServices garde(&ListeServicesEcran);
    for (uint32_t i = 1; i <= n; ++i) {
      AllerAPosition(ListeServicesEcran.Lignes, 1, i);
      if (ListeServicesEcran.Lignes->Service == Service) {
        s->ViderSelection();
        s->SelectionnerLigne(i);
      }
    }
    ChoisirServiceCourantSelection();
    RetaillerAffichage();
    RafraichirBulletinClient();
    // Fails when the service was not among the rows listed, so the test does not go on with
    // another service unnoticed.
    ASSERT_EQ(ServiceCourantSelection, Service);
  }

  static TVekStringList* Liste() { return FicheBulletinClient->ListeBulletinClient->Liste(); }

  // The grid row of a student.
  static int32_t LigneDe(const char* Nom) {
    // The walk moves the list's current row. The guard is given the functions that save and
    // restore it, so it is put back on the early return too.
    GardePosition garde(EmpilerPositionBulletinClient, DepilerPositionBulletinClient);
    // AllerLigneBulletinClient returns false past the last row, which ends the loop without the
    // number of rows being known.
    for (uint32_t n = 1; AllerLigneBulletinClient(n); ++n) {
      QString t;
      TexteNomEleveClient(t);
      if (t == QString::fromUtf8(Nom)) return static_cast<int32_t>(n) - 1 + Liste()->FixedRows();
    }
    return -1;
  }

  // A text that the comment column of rubric k shows on n lines.
  static QString TexteDeLignes(int k, int n) {
    // Uses the widths measured for the list on screen, so it must be called after Ouvrir. Four
    // pixels are taken off for the cell's margins.
    const int32_t largeur = MesuresBulletinClient.LargeursColonnes[static_cast<std::size_t>(k - 1)] - 4;
    QString t = QStringLiteral("Bien");
    // Adds a word until the text wraps to n lines, with the width and font height of the list. For
    // n = 1 the single word is enough.
    while (CouperTexteBulletin(t, largeur, HauteurPoliceBulletinClient(MesuresBulletinClient.ClasseLargeur)).size() < n)
      t += QStringLiteral(" bien");
    return t;
  }
};

// Types texts of known heights into the three comment columns and checks that the row follows the
// tallest. It also checks that the texts are stored per rubric, and that the view buttons move to
// the list's host and back.
TEST_F(SaisieAppreciations, UneAppreciationTapeeEstGardeeEtLaLigneGrandit) {
  AllerAEnregistrement(TableBulletins, 1);
  // SetUp leaves the third rubric hidden; it is shown here, before the list opens, so that the
  // third comment column exists.
  TableBulletins->RubriquesProfesseurs[2].Affichee = 1;
  ModifierEnregistrement(TableBulletins);
  Ouvrir(AnglaisA);
  EXPECT_EQ(FicheBulletinClient->PanelTitreBulletinClient->Caption(), QStringLiteral("Appréciations pour le service  Anglais"));
  // Black on white, and the rubric labels of the class's template in the comment columns' titles.
  EXPECT_EQ(FicheBulletinClient->PanelTitreBulletinClient->Color(), clWhite);
  EXPECT_EQ(FicheBulletinClient->PanelTitreBulletinClient->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_EQ(FicheBulletinClient->TitreAppreciation(1), QStringLiteral("Obs A : Travail"));
  EXPECT_EQ(FicheBulletinClient->TitreAppreciation(2), QStringLiteral("Obs B : Progrès"));
  EXPECT_EQ(FicheBulletinClient->TitreAppreciation(3), QStringLiteral("Obs C : Conseils"));
  // The view buttons share the host while the list is shown, and go back to the area after.
  TVekPanel* boutons = FicheBulletins->PanelBoutonsBulletin;
  EXPECT_EQ(boutons->parentWidget(), FicheBulletinClient->PanelBulletinClient->parentWidget());
  EXPECT_TRUE(boutons->isVisible());
  TVekStringList* L = Liste();
  const int32_t ligne = LigneDe("Le Gall Yann");
  ASSERT_GT(ligne, 0);
  const int h = HauteurLigneBulletinClient;
  EXPECT_EQ(L->RowHeights(ligne), h + 4);
  // Heights of 1, 3 and 2 lines put the tallest in the middle column, so neither the first nor the
  // last column alone can explain the row's height.
  const QString textes[3] = {TexteDeLignes(1, 1), TexteDeLignes(2, 3), TexteDeLignes(3, 2)};
  for (int k = 1; k <= 3; ++k) Taper(L, QStringLiteral("ColAffichageAppreciation") + QString::number(k), ligne, textes[k - 1]);
  // The search takes a rubric and a period and relies on the current student and service, so both
  // tables are placed first. When it succeeds, TableAppreciations stands on the comment found.
  AllerAEnregistrement(TableEleves, Yann);
  AllerAEnregistrement(TableServices, AnglaisA);
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(ChercherAppreciationDuService(static_cast<uint32_t>(k), 1));
    EXPECT_EQ(TableAppreciations->Texte.EnQString(), textes[k - 1]);
  }
  // The row is as tall as its longest comment: three lines plus 4 pixels. With the second comment
  // gone, the third sets the height and two lines remain.
  EXPECT_EQ(L->RowHeights(ligne), 3 * h + 4);
  const QImage image = FicheBulletinClient->PanelBulletinClient->grab().toImage();
  EXPECT_TRUE(image.save(QDir::temp().filePath(QStringLiteral("saisie-appreciations.png"))));
  // Emptying deletes.
  Taper(L, QStringLiteral("ColAffichageAppreciation2"), ligne, QString());
  AllerAEnregistrement(TableEleves, Yann);
  AllerAEnregistrement(TableServices, AnglaisA);
  EXPECT_FALSE(ChercherAppreciationDuService(2, 1));
  EXPECT_EQ(L->RowHeights(ligne), 2 * h + 4);
  MasquerBulletinClient();
  EXPECT_EQ(boutons->parentWidget(), FicheBulletins);
  EXPECT_FALSE(BulletinClientAffiche);
}

// Two students of one name and first name in the class: each row reads with his own birth date,
// and a comment typed on the row that reads as the second is stored for him alone.
TEST_F(SaisieAppreciations, DeuxHomonymesSeLisentChacunAvecSaDate) {
  // The second birth date, 5 November 2012, is the one looked for below, so lea[1] must be the
  // student who receives the comment.
  const QDate naissances[2] = {QDate(2013, 3, 12), QDate(2012, 11, 5)};
  uint32_t lea[2] = {};
  for (int i = 0; i < 2; ++i) {
    auto e = Zero<TypeEleve>();
    e.Identifiant = 140 + static_cast<uint32_t>(i);
    e.Nom = "MARTIN";
    e.Prenoms.Affecter(QString::fromUtf8("Léa"));
    e.DateNaissance = DateVersJours(naissances[i]);
    // The class is written in the student's own record as well as in the membership added below.
    e.Annees[1].Classe = ClasseA;
    lea[i] = Inserer(TableEleves, e);
    Membre(150 + static_cast<uint32_t>(i), ClasseA, lea[i]);
  }
  Ouvrir(AnglaisA);
  TVekStringList* L = Liste();
  // The rows of the two as drawn, and as their whole text reads on hover when cut.
  const TextesDessines dessin(L->viewport());
  std::map<QString, int32_t> lignes;
  QStringList dessines;
  for (int32_t r = L->FixedRows(); r < L->RowCount(); ++r) {
    // TexteEntierCellule gives a text when the cell cuts it and nothing otherwise, so the drawn
    // text is used when it is empty.
    const QString vu = dessin.Dans(L->CellRect(0, r)), entier = L->TexteEntierCellule(0, r);
    if (!vu.startsWith(QStringLiteral("MARTIN"))) continue;
    dessines << vu;
    lignes[entier.isEmpty() ? vu : entier] = r;
  }
  ASSERT_EQ(dessines.size(), 2);
  // Even where the cell cuts the text, what is left has to tell the two students apart.
  EXPECT_NE(dessines[0], dessines[1]);
  int32_t ligne = -1;
  for (const auto& [texte, r] : lignes)
    if (texte.endsWith(QStringLiteral("(05/11/2012)"))) ligne = r;
  ASSERT_GE(ligne, 0) << dessines.join(QStringLiteral(" / ")).toStdString();
  Taper(L, QStringLiteral("ColAffichageAppreciation1"), ligne, QStringLiteral("Bon trimestre"));
  AllerAEnregistrement(TableServices, AnglaisA);
  AllerAEnregistrement(TableEleves, lea[1]);
  ASSERT_TRUE(ChercherAppreciationDuService(1, 1));
  EXPECT_EQ(TableAppreciations->Texte.EnQString(), QStringLiteral("Bon trimestre"));
  // The same search for the other namesake must find nothing, which shows that the comment went by
  // record and not by name.
  AllerAEnregistrement(TableEleves, lea[0]);
  EXPECT_FALSE(ChercherAppreciationDuService(1, 1));
}

// Two refusals in the list. A closed period gives one message for each student tried; a service
// taught by someone else gives a forbidden cursor over its comment cells and opens no editor.
TEST_F(SaisieAppreciations, PeriodeClotureeEtServiceDUnAutre) {
  Ouvrir(AnglaisA);
  TVekStringList* L = Liste();
  InverserCloturePeriode(1);
  for (const char* eleve : {"Le Gall Yann", "Le Gall Nolwenn"}) {
    Interaction.Messages.clear();
    const QPoint p(L->XColonneNommee(QStringLiteral("ColAffichageAppreciation1")) + 5, L->CellRect(0, LigneDe(eleve)).top() + 5);
    QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, p);
    ASSERT_EQ(Interaction.Messages.size(), 1u) << eleve;
    EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Saisie impossible: la période est clôturée."));
  }
  InverserCloturePeriode(1);
  EXPECT_EQ(NombreAppreciations(), 0u);

  // Durand's German: the no-drop cursor over a comment cell, and no editor.
  Ouvrir(AllemandA);
  // The list is fetched again after the second opening rather than trusting the earlier pointer.
  L = Liste();
  const int32_t ligne = LigneDe("Le Gall Yann");
  ASSERT_GT(ligne, 0);
  const QPoint p(L->XColonneNommee(QStringLiteral("ColAffichageAppreciation1")) + 5, L->CellRect(0, ligne).top() + 5);
  QTest::mouseMove(L->viewport(), p);
  EXPECT_EQ(L->viewport()->cursor().shape(), Qt::ForbiddenCursor);
  // The same row, but at the left edge in the name column, where the cursor must be an ordinary
  // one again.
  QTest::mouseMove(L->viewport(), QPoint(5, L->CellRect(0, ligne).top() + 5));
  EXPECT_NE(L->viewport()->cursor().shape(), Qt::ForbiddenCursor);
  bool editeur = false;
  QTimer::singleShot(0, qApp, [&] {
    editeur = static_cast<bool>(TexteEnCours);
    if (TexteEnCours) QTest::keyClick(TexteEnCours, Qt::Key_Escape);
  });
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, p);
  QCoreApplication::processEvents();
  EXPECT_FALSE(editeur);
  EXPECT_EQ(NombreAppreciations(), 0u);
}

// Comments have no useful order, so a sort asked on a comment column is replaced by column "3",
// the average, both in the list's own sort and in the global that remembers it.
TEST_F(SaisieAppreciations, TrierSurUneAppreciationTrieParLaMoyenne) {
  Ouvrir(AnglaisA);
  TVekSortedStringList* s = FicheBulletinClient->ListeBulletinClient;
  s->PlacerTri(1, QStringLiteral("ColAffichageAppreciation1"));
  FicheBulletinClient->TrierColonnes();
  EXPECT_EQ(s->ColonneTri(1), QStringLiteral("3"));
  EXPECT_EQ(ColonneTriBulletinClient, 3);
  // The sort column is a global and would otherwise order the lists of later tests.
  ColonneTriBulletinClient = 1;
}

// Sorted by the average, the rows built again when the service is picked keep the order, whichever
// student comes first in the build: Yann, without a grade, stays above Nolwenn.
TEST_F(SaisieAppreciations, TrieParLaMoyenneLEleveSansNoteResteEnTete) {
  // Only Nolwenn is graded, so Yann has no average to sort by.
  CalculerStatistiquesDevoirNumero(Devoir(AnglaisA, 1, {Nolwenn}));
  Ouvrir(AnglaisA);
  TVekSortedStringList* s = FicheBulletinClient->ListeBulletinClient;
  s->PlacerTri(1, QStringLiteral("3"));
  FicheBulletinClient->TrierColonnes();
  ASSERT_EQ(ColonneTriBulletinClient, 3);
  EXPECT_LT(LigneDe("Le Gall Yann"), LigneDe("Le Gall Nolwenn"));
  Ouvrir(AnglaisA);
  // LigneDe gives -1 for a missing student, and -1 would pass the order check by itself, so the
  // row's existence is checked first.
  EXPECT_GE(LigneDe("Le Gall Yann"), Liste()->FixedRows());
  EXPECT_LT(LigneDe("Le Gall Yann"), LigneDe("Le Gall Nolwenn"));
  ColonneTriBulletinClient = 1;
}

// The "Moy" column shows each average whole: from 10,00 to 20,00 the leading 1 is not cut off
// by the cell (it read "l4,00"), at each width class and with either font setting. The grabbed
// list has the text's ink inside the cell's margins, clear of its left edge.
TEST_F(SaisieAppreciations, LaColonneMoyMontreLesMoyennesEntieres) {
  const uint32_t devoir = Devoir(AnglaisA, 1, {Yann, Nolwenn});
  // Overwrites the grade a student already has for this assignment, so each case changes the
  // averages without adding assignments.
  auto noter = [devoir](uint32_t Eleve, int32_t Note) {
    for (uint32_t i = 1; i <= NombreEnregistrements(TableNotesDEleve); ++i) {
      AllerAPosition(TableNotesDEleve, 1, i);
      if (TableNotesDEleve->Devoir != devoir || TableNotesDEleve->Eleve != Eleve) continue;
      TableNotesDEleve->Note = static_cast<decltype(TableNotesDEleve->Note)>(Note);
      ModifierEnregistrement(TableNotesDEleve);
    }
  };
  struct Cas {
    int32_t Classe;
    bool Petites;
    int32_t Yann, Nolwenn;  // grades, in 256ths
    const char* TexteYann;
    const char* TexteNolwenn;
  };
  // Grades in 256ths and the text they should give: 18 * 256 + 128 is 18.5, 13 * 256 + 85 is about
  // 13.33, and 15 * 256 + 192 is 15.75.
  const Cas cas[] = {{4, true, 14 * 256, 20 * 256, "14,00", "20,00"}, {3, true, 10 * 256, 18 * 256 + 128, "10,00", "18,50"},
                     {1, true, 11 * 256, 13 * 256 + 85, "11,00", "13,33"}, {4, false, 17 * 256, 15 * 256 + 192, "17,00", "15,75"}};
  const bool petites = PetitesPolices;
  for (const Cas& c : cas) {
    noter(Yann, c.Yann);
    noter(Nolwenn, c.Nolwenn);
    CalculerStatistiquesDevoirNumero(devoir);
    // The width class and the font setting are set before Ouvrir, which lays the list out again
    // from them.
    ClasseLargeurEcran = c.Classe;
    PetitesPolices = c.Petites;
    Ouvrir(AnglaisA);
    TVekStringList* L = Liste();
    L->viewport()->repaint();
    const QImage image = L->viewport()->grab().toImage();
    for (auto [nom, attendu] : {std::pair{"Le Gall Yann", c.TexteYann}, std::pair{"Le Gall Nolwenn", c.TexteNolwenn}}) {
      const int32_t ligne = LigneDe(nom);
      ASSERT_GE(ligne, L->FixedRows()) << nom;
      // The text of the average is read from the current row, so the walk goes to the student's
      // row first.
      ASSERT_TRUE(AllerLigneBulletinClient(static_cast<uint32_t>(ligne - L->FixedRows() + 1)));
      QString texte;
      TexteMoyenneEleveClient(texte);
      // An average of 10 or more (the others may have moved it a little, never below 10).
      EXPECT_TRUE(texte.size() == 5 && (texte.startsWith(u'1') || texte.startsWith(u"20"))) << texte.toStdString();
      const QRect rangee = L->CellRect(0, ligne);
      const QRect cellule(L->XColonneNommee(QStringLiteral("3")), rangee.top(), L->LargeurColonneNommee(QStringLiteral("3")),
                          rangee.height());
      ASSERT_FALSE(cellule.isEmpty());
      // The text's ink: dark pixels, the grid's lines (dark over the cell's whole height) aside.
      int gauche = -1, droite = -1;
      // Scans the cell column by column and keeps the first and last column with ink. Blank
      // columns are skipped, and so are those dark over nearly the whole height: in a cell 20
      // pixels high, 18 are looked at and a column with 17 or more is taken for a grid line.
      for (int x = cellule.left(); x <= cellule.right(); ++x) {
        int n = 0;
        for (int y = cellule.top() + 1; y < cellule.bottom(); ++y) n += qGray(image.pixel(x, y)) < 140;
        if (n == 0 || n >= cellule.height() - 3) continue;
        if (gauche < 0) gauche = x;
        droite = x;
      }
      ASSERT_GE(gauche, 0) << attendu << " classe " << c.Classe;
      // Cut at the cell's left margin, the 1's flag is gone: the ink would start right on it.
      EXPECT_GT(gauche, cellule.left() + 2) << attendu << " classe " << c.Classe << " petites " << c.Petites;
      EXPECT_LT(droite, cellule.right()) << attendu;
    }
    image.save(QDir::temp().filePath(QStringLiteral("colonne-moy-%1.png").arg(c.Classe)));
  }
  // Puts back the font setting noted before the cases.
  PetitesPolices = petites;
}

// The assistant: the answers as the caller sees them, and the library's refusals.
TEST_F(SaisieAppreciations, LAssistantEtSesReponses) {
  Ouvrir(AnglaisA);
  AssistantSaisieActif = true;
  CreerTableFamillesGeneriques();
  CreerTableAppreciationsGeneriques();
  // User 0 adds the first category and comment, so that Martin's later addition can be told from
  // them.
  ProfesseurCourant = 0;
  ASSERT_TRUE(AjouterFamilleGeneriqueNommee(0, QStringLiteral("Travail")));
  const uint32_t travail = NumeroEnregistrement(TableFamillesGeneriques);
  ASSERT_TRUE(AjouterAppreciationGeneriqueTexte(travail, QStringLiteral("Bon travail.")));
  // Duplicates are compared without regard to case, for comments within a category and for
  // category names within a type. The same name under type 4 is accepted.
  EXPECT_FALSE(AjouterAppreciationGeneriqueTexte(travail, QStringLiteral("BON TRAVAIL.")));
  EXPECT_FALSE(AjouterFamilleGeneriqueNommee(0, QStringLiteral("travail")));
  EXPECT_TRUE(AjouterFamilleGeneriqueNommee(4, QStringLiteral("Travail")));
  // Adding the category of type 4 moved the current record, so the table returns to the first one
  // before its deletion is tried. The deletion is refused because the category holds a comment.
  AllerAEnregistrement(TableFamillesGeneriques, travail);
  EXPECT_FALSE(SupprimerFamilleGeneriqueCourante());
  ProfesseurCourant = Martin;
  // A comment added by a teacher sets FamilleProfesseur on its category, even though user 0
  // created that category.
  ASSERT_TRUE(AjouterAppreciationGeneriqueTexte(travail, QStringLiteral("Des progrès.")));
  AllerAEnregistrement(TableFamillesGeneriques, travail);
  EXPECT_EQ(TableFamillesGeneriques->FamilleProfesseur, 1);

  // Code 8 shows "Autonomie"; a click outside answers "Fermer".
  QString texte = QStringLiteral("avant");
  Plus_tard([&] {
    ASSERT_NE(FicheAppreciation, nullptr);
    EXPECT_EQ(TypeAppreciationCourant, 4);
    // A click on the list behind the window counts as closing it: the call returns AssistantAnnule
    // and the caller's text stays as it was.
    QTest::mouseClick(Liste()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  });
  EXPECT_EQ(LancerAssistantAppreciation(8, texte), AssistantAnnule);
  EXPECT_EQ(texte, QStringLiteral("avant"));

  // "Valider la saisie" on a picked comment stores it through the cell.
  const int32_t ligne = LigneDe("Le Gall Yann");
  bool jaune = false;
  Plus_tard([&] {
    ASSERT_NE(FicheAppreciation, nullptr);
    // RectangleAssistant covers the cell while the assistant is open and is emptied when it
    // closes, which the checks after the click confirm.
    jaune = !RectangleAssistant.isEmpty();
    TVekSortedStringList* a = FicheAppreciation->ListeAppreciation;
    // Expectations only: the window must get its answer.
    EXPECT_EQ(a->Liste()->RowCount(), 4);
    a->SelectionnerLigne(1);
    FicheAppreciation->SelectionAppreciation();
    QTest::mouseClick(FicheAppreciation->BtnValider, Qt::LeftButton);
  });
  const QPoint p(Liste()->XColonneNommee(QStringLiteral("ColAffichageAppreciation1")) + 5, Liste()->CellRect(0, ligne).top() + 5);
  QTest::mouseClick(Liste()->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(Liste()->viewport(), Qt::LeftButton, {}, p);
  EXPECT_TRUE(jaune);
  EXPECT_TRUE(RectangleAssistant.isEmpty());
  AllerAEnregistrement(TableEleves, Yann);
  AllerAEnregistrement(TableServices, AnglaisA);
  ASSERT_TRUE(ChercherAppreciationDuService(1, 1));
  EXPECT_EQ(TableAppreciations->Texte.EnQString(), QStringLiteral("Bon travail."));

  // Ticking "Ne pas utiliser l'assistant de saisie": the next cell opens the editor.
  Plus_tard([&] {
    ASSERT_NE(FicheAppreciation, nullptr);
    // Ticking the box turns the assistant off at once, but the window already open stays until it
    // is answered.
    QTest::mouseClick(FicheAppreciation->CBAffichageAssistant, Qt::LeftButton);
    EXPECT_FALSE(AssistantSaisieActif);
    EXPECT_TRUE(FicheAppreciation->isVisible());
    QTest::mouseClick(FicheAppreciation->BtnFermer, Qt::LeftButton);
  });
  texte.clear();
  EXPECT_EQ(LancerAssistantAppreciation(1, texte), AssistantAnnule);
  EXPECT_FALSE(AssistantSaisieActif);
  LibererFichesDifferees();
  DetruireTableAppreciationsGeneriques();
  DetruireTableFamillesGeneriques();
}

// "Passer en saisie" opens the cell's editor; a deletion asked in the assistant keeps it open.
TEST_F(SaisieAppreciations, PasserEnSaisieEtSuppressionDansLAssistant) {
  Ouvrir(AnglaisA);
  AssistantSaisieActif = true;
  CreerTableFamillesGeneriques();
  CreerTableAppreciationsGeneriques();
  ASSERT_TRUE(AjouterFamilleGeneriqueNommee(0, QStringLiteral("Travail")));
  const uint32_t travail = NumeroEnregistrement(TableFamillesGeneriques);
  ASSERT_TRUE(AjouterAppreciationGeneriqueTexte(travail, QStringLiteral("Bon travail.")));
  ASSERT_TRUE(AjouterAppreciationGeneriqueTexte(travail, QStringLiteral("Des progrès.")));
  const int32_t ligne = LigneDe("Le Gall Yann");
  ASSERT_GT(ligne, 0);
  const QPoint p(Liste()->XColonneNommee(QStringLiteral("ColAffichageAppreciation1")) + 5, Liste()->CellRect(0, ligne).top() + 5);

  bool editeur = false;
  Plus_tard([&] {
    ASSERT_NE(FicheAppreciation, nullptr);
    // Queued before the button is pressed, so it runs once the assistant has closed and the cell's
    // editor is waiting.
    Plus_tard([&] {
      editeur = static_cast<bool>(TexteEnCours);
      if (!TexteEnCours) return;
      TexteEnCours->setPlainText(QStringLiteral("Tapé à la main."));
      QTest::keyClick(TexteEnCours, Qt::Key_Return);
    });
    QTest::mouseClick(FicheAppreciation->BtnAnnuler, Qt::LeftButton);
  });
  QTest::mouseClick(Liste()->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(Liste()->viewport(), Qt::LeftButton, {}, p);
  EXPECT_TRUE(editeur);
  AllerAEnregistrement(TableEleves, Yann);
  AllerAEnregistrement(TableServices, AnglaisA);
  ASSERT_TRUE(ChercherAppreciationDuService(1, 1));
  EXPECT_EQ(TableAppreciations->Texte.EnQString(), QStringLiteral("Tapé à la main."));

  // While a deletion is asked a click outside leaves the window open; once done, it closes it.
  bool ouverte = false;
  Plus_tard([&] {
    ASSERT_NE(FicheAppreciation, nullptr);
    TVekSortedStringList* a = FicheAppreciation->ListeAppreciation;
    a->SelectionnerLigne(2);
    ASSERT_TRUE(a->Liste()->RequeteSuppression(TListCoord{0, a->Liste()->FixedRows() + 1}));
    QTest::mouseClick(Liste()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // Completes the deletion; one of the two comments remains, as the count at the end shows.
    a->SurSuppression(a);
    ouverte = FicheAppreciation->Resultat == ResultatAucun && FicheAppreciation->isVisible();
    // With no deletion pending, the same click outside now closes the assistant and lets the call
    // below return.
    QTest::mouseClick(Liste()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  });
  QString texte = QStringLiteral("avant");
  EXPECT_EQ(LancerAssistantAppreciation(1, texte), AssistantAnnule);
  EXPECT_TRUE(ouverte);
  EXPECT_EQ(texte, QStringLiteral("avant"));
  EXPECT_EQ(NombreAppreciationsGeneriquesDeLaFamille(travail), 1u);
  LibererFichesDifferees();
  DetruireTableAppreciationsGeneriques();
  DetruireTableFamillesGeneriques();
}

// Unticking the settings window's box puts the assistant back for the next cell.
TEST_F(SaisieAppreciations, DecocherLaCaseRemetLAssistant) {
  Ouvrir(AnglaisA);
  AssistantSaisieActif = false;
  CreerTableFamillesGeneriques();
  CreerTableAppreciationsGeneriques();
  {
    TFicheParamAppreciation f;
    // The box means not using the assistant, so it is checked when AssistantSaisieActif is false,
    // and unticking it sets the flag to true.
    EXPECT_TRUE(f.CBAffichageAssistant->isChecked());
    QTest::mouseClick(f.CBAffichageAssistant, Qt::LeftButton);
    EXPECT_FALSE(f.CBAffichageAssistant->isChecked());
  }
  EXPECT_TRUE(AssistantSaisieActif);
  bool assistant = false;
  Plus_tard([&] {
    assistant = FicheAppreciation != nullptr && FicheAppreciation->isVisible();
    if (FicheAppreciation != nullptr) QTest::mouseClick(FicheAppreciation->BtnFermer, Qt::LeftButton);
  });
  const int32_t ligne = LigneDe("Le Gall Yann");
  const QPoint p(Liste()->XColonneNommee(QStringLiteral("ColAffichageAppreciation1")) + 5, Liste()->CellRect(0, ligne).top() + 5);
  QTest::mouseClick(Liste()->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(Liste()->viewport(), Qt::LeftButton, {}, p);
  EXPECT_TRUE(assistant);
  // Closing the assistant with its own button leaves the cell without a comment.
  EXPECT_EQ(NombreAppreciations(), 0u);
  LibererFichesDifferees();
  DetruireTableAppreciationsGeneriques();
  DetruireTableFamillesGeneriques();
}

// The library's edge cases, each on a fresh library.
TEST_F(SaisieAppreciations, CasDeLaBibliotheque) {
  struct Cas {
    const char* Nom;
    std::function<void()> Verifier;
  };
  // Each entry pairs a name for the trace with its own checks. An ASSERT that fails inside a check
  // returns from that function only, so the loop still destroys the tables.
  const Cas cas[] = {
      {"une appréciation ne différant que par la casse",
       [] {
         ASSERT_TRUE(AjouterFamilleGeneriqueNommee(0, QStringLiteral("Travail")));
         const uint32_t f = NumeroEnregistrement(TableFamillesGeneriques);
         ASSERT_TRUE(AjouterAppreciationGeneriqueTexte(f, QStringLiteral("Bon travail.")));
         EXPECT_FALSE(AjouterAppreciationGeneriqueTexte(f, QStringLiteral("bon TRAVAIL.")));
         EXPECT_EQ(NombreAppreciationsGeneriquesDeLaFamille(f), 1u);
       }},
      {"un nom de catégorie sous deux types",
       [] {
         ASSERT_TRUE(AjouterFamilleGeneriqueNommee(0, QStringLiteral("Travail")));
         EXPECT_FALSE(AjouterFamilleGeneriqueNommee(0, QStringLiteral("TRAVAIL")));
         EXPECT_TRUE(AjouterFamilleGeneriqueNommee(7, QStringLiteral("Travail")));
         EXPECT_EQ(NombreFamillesGeneriquesDuType(0), 1u);
         EXPECT_EQ(NombreFamillesGeneriquesDuType(7), 1u);
       }},
      {"l'ajout d'un enseignant",
       [this] {
         ASSERT_TRUE(AjouterFamilleGeneriqueNommee(0, QStringLiteral("Travail")));
         const uint32_t f = NumeroEnregistrement(TableFamillesGeneriques);
         ASSERT_TRUE(AjouterAppreciationGeneriqueTexte(f, QStringLiteral("Commune.")));
         // The flag is 0 on a comment added by user 0 and 1 on one added by a teacher. It is read
         // straight after each addition, while the new comment is still current.
         EXPECT_EQ(TableAppreciationsGeneriques->AppreciationProfesseur, 0);
         ProfesseurCourant = Martin;
         ASSERT_TRUE(AjouterAppreciationGeneriqueTexte(f, QStringLiteral("La sienne.")));
         EXPECT_EQ(TableAppreciationsGeneriques->AppreciationProfesseur, 1);
         AllerAEnregistrement(TableFamillesGeneriques, f);
         EXPECT_EQ(TableFamillesGeneriques->FamilleProfesseur, 1);
       }},
      {"une catégorie pleine puis vidée",
       [] {
         ASSERT_TRUE(AjouterFamilleGeneriqueNommee(0, QStringLiteral("Travail")));
         const uint32_t f = NumeroEnregistrement(TableFamillesGeneriques);
         ASSERT_TRUE(AjouterAppreciationGeneriqueTexte(f, QStringLiteral("Seule.")));
         const uint32_t a = NumeroEnregistrement(TableAppreciationsGeneriques);
         AllerAEnregistrement(TableFamillesGeneriques, f);
         // Deletion works on the current record, so the category is made current first. It is
         // refused while the category holds a comment and accepted once its last one is gone.
         EXPECT_FALSE(SupprimerFamilleGeneriqueCourante());
         EXPECT_EQ(NombreFamillesGeneriquesDuType(0), 1u);
         AllerAEnregistrement(TableAppreciationsGeneriques, a);
         EXPECT_TRUE(SupprimerAppreciationGeneriqueCourante());
         AllerAEnregistrement(TableFamillesGeneriques, f);
         EXPECT_TRUE(SupprimerFamilleGeneriqueCourante());
         EXPECT_EQ(NombreFamillesGeneriquesDuType(0), 0u);
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // One of the cases leaves Martin as the user, so the user is reset before each.
    ProfesseurCourant = 0;
    CreerTableFamillesGeneriques();
    CreerTableAppreciationsGeneriques();
    c.Verifier();
    DetruireTableAppreciationsGeneriques();
    DetruireTableFamillesGeneriques();
  }
  ProfesseurCourant = 0;
}

// Families beyond the list's height leave room for the scroll bar.
TEST_F(SaisieAppreciations, BeaucoupDeCategoriesRetrecissentLaColonne) {
  CreerTableFamillesGeneriques();
  CreerTableAppreciationsGeneriques();
  // Must match the type of the categories created below, as the library shows those of the current
  // type.
  TypeAppreciationCourant = 0;
  TVekPanel hote;
  hote.resize(600, 300);
  struct Cas {
    int Familles;
    int Retrait;
  };
  // Kept across the cases, so the second adds 17 categories to the 3 already there and reaches 20.
  int creees = 0;
  for (const Cas c : {Cas{3, 0}, Cas{20, 20}}) {
    SCOPED_TRACE(c.Familles);
    for (; creees < c.Familles; ++creees) ASSERT_TRUE(AjouterFamilleGeneriqueNommee(0, QStringLiteral("Catégorie %1").arg(creees)));
    TFicheAppreciation* f = AfficherBibliothequeAppreciations(&hote, false);
    // Three categories fit and the column keeps its full width; twenty do not, and the column
    // gives up 20 pixels.
    EXPECT_EQ(f->ListeFamille->LargeurColonneNommee(QStringLiteral("1")), LargeurFamilles - c.Retrait);
    // The library is released while its host panel still exists and before the next case builds
    // another.
    LibererBibliothequeAppreciations();
    LibererFichesDifferees();
  }
  DetruireTableAppreciationsGeneriques();
  DetruireTableFamillesGeneriques();
}

// The settings window's tabs: head, teacher, reserved teacher 1, no base.
TEST_F(SaisieAppreciations, OngletsDEditionDesAppreciations) {
  struct Cas {
    const char* Nom;
    uint32_t Professeur;
    bool Base;
    bool Orientation;
  };
  // The last three tabs need an open base and a user other than teacher 1: they show for the head
  // and for teacher 2, and stay hidden for teacher 1 and when no base is loaded.
  const Cas cas[] = {{"chef", 0, true, true}, {"enseignant", 2, true, true}, {"professeur 1", 1, true, false}, {"sans base", 0, false, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    ProfesseurCourant = c.Professeur;
    // The user and the base are set before the window is built, since each case looks at a fresh
    // window.
    FichierKAL.FixerCharge(c.Base);
    TFicheParamAppreciation f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Edition des appréciations"));
    EXPECT_TRUE(f.OngletAppreciationGenerique->isTabVisible(0));
    for (int i = 3; i < 6; ++i) EXPECT_EQ(f.OngletAppreciationGenerique->isTabVisible(i), c.Orientation);
  }
  // The last case leaves the base marked as not loaded, so it is marked loaded again.
  FichierKAL.FixerCharge(true);
  ProfesseurCourant = 0;
  LibererFichesDifferees();
}

}  // namespace

namespace {

// The assistant's place: main window 1000 x 700, screen 1280 x 800.
TEST(PlacementAssistant, SelonLAppelantEtLaPlaceRetenue) {
  const QSize principale(1000, 700);
  const QRect ecran(0, 0, 1280, 800);
  // The number after the rectangle is the top the assistant should take when a row is chosen, and
  // the flag tells whether one is.
  const OrigineBulletin selection{QRect(200, 50, 800, 600), 500, true};
  const OrigineBulletin sansSelection{QRect(200, 50, 800, 600), 501, false};
  const OrigineBulletin basse{QRect(200, 50, 800, 600), 600, true};
  const OrigineBulletin etroit{QRect(200, 50, 150, 600), 400, true};
  struct Cas {
    const char* Nom;
    const OrigineBulletin* Bulletin;
    int32_t Haut, Gauche, Hauteur;
    QRect Attendu;  // an empty position: centred on the screen
    bool Centre;
  };
  // With a chosen row at 500 the left is 200 + 8, the width 800 - 10 and the height 700 - 500 - 5
  // = 195. At 600 that leaves 95, raised to 150, which no longer fits under 700, so the window is
  // centred. A card 150 wide would give 140, raised to 200. A remembered place wins over the row,
  // unless it ends too low, as 600 + 250 does.
  const Cas cas[] = {
      {"liste, rien de retenu", nullptr, 0, 0, 200, QRect(0, 0, 750, 200), true},
      {"liste, place retenue", nullptr, 100, 30, 250, QRect(30, 100, 750, 250), false},
      {"liste, trop bas", nullptr, 600, 30, 250, QRect(0, 0, 750, 250), true},
      {"bulletin, ligne choisie", &selection, 0, 0, 200, QRect(208, 500, 790, 195), false},
      {"bulletin, aucune ligne", &sansSelection, 0, 0, 200, QRect(208, 251, 750, 200), false},
      {"bulletin, place retenue", &selection, 120, 40, 300, QRect(40, 120, 750, 300), false},
      {"bulletin, hauteur minimale puis centrée", &basse, 0, 0, 200, QRect(0, 0, 790, 150), true},
      {"bulletin, largeur minimale", &etroit, 0, 0, 200, QRect(208, 400, 200, 295), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const QRect r = PlacementAssistant(c.Bulletin, principale, ecran, c.Haut, c.Gauche, c.Hauteur);
    EXPECT_EQ(r.size(), c.Attendu.size());
    // For centred cases the position written in Attendu is ignored and just the centre is
    // compared; the size is checked either way.
    if (c.Centre)
      EXPECT_EQ(r.center(), ecran.center());
    else
      EXPECT_EQ(r.topLeft(), c.Attendu.topLeft());
  }
}

}  // namespace
