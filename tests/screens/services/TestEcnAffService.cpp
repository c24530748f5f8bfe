/*
 * Google Test suite that drives the services screen as a user would and checks the result in the
 * tables. A fixture builds a small school and docks the screen in a host panel; each test then
 * shows a view, selects rows, edits or creates, and reads the records back. Pick lists hold up the
 * call that opens them, so timers answer them while that call is still running. The tests share
 * global state: the tables with their current record, StatutTable, the current teacher, the
 * resource selections and the recorded messages. Derived fixtures add the main window with its
 * tabs, then the whole path from creating a service to a grade reread from a saved base.
 */
#include "EcnAffService.h"

#include "EcoleListeServices.h"
#include "EcransScriptes.h"
#include "ShellScripte.h"

#include "EcnAffNote.h"
#include "EcnAffPeriode.h"
#include "EcnDetailService.h"
#include "EcnInactivite.h"
#include "ActionsDifferees.h"
#include "EcnLstClasse.h"
#include "EcnLstSelection.h"
#include "EcnMenus.h"
#include "EcnLstService.h"
#include "EcnNote.h"
#include "EcnPrincipal.h"
#include "EcnService.h"
#include "EcnSousService.h"
#include "EcnVide.h"
#include "EcnOnglets.h"
#include "ChoixSelection.h"
#include "EcnSelection.h"
#include "KalCoefficientGeneral.h"
#include "KalDevoir.h"
#include "KalFichier.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalRelationClasseEleve.h"
#include "KalSaisie.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "KalSurMatiere.h"
#include "KalTables.h"
#include "Saisies.h"
#include "ParamRegistre.h"

#include <QApplication>
#include <QImage>
#include <QTabWidget>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <map>
#include <set>

namespace {

// Times the base was marked modified.
int Marquages = 0;

// The services screen docked in a panel, on the small school of services.
class EcranServices : public EcoleListeServices {
 protected:
  // Owned by the fixture: the screen is docked in it, so TearDown hides the screen before deleting
  // it.
  TVekPanel* Hote = nullptr;
  // Pick-list answers in turn: the element's kind (0 any) and record; record 0 cancels.
  std::deque<std::pair<uint8_t, uint32_t>> Choix;
  // Counts the lists answered, cancelled ones included. Montrer does not reset it, so a test that
  // shows a second view sets it back to 0 itself.
  int ListesOuvertes = 0;
  // Polls for a visible pick list. The edits are checked as soon as they return, so the answer has
  // to arrive during the edit call, which a timer can do and the test body cannot.
  QTimer Pilote;

  // The connection is made here and not in SetUp, because some tests call TearDown and SetUp again
  // on the same object; connecting there would stack handlers and use up several answers per tick.
  EcranServices() {
    Pilote.setInterval(5);
    QObject::connect(&Pilote, &QTimer::timeout, [this] { RepondreListe(); });
  }

  // Prepares the data and the pick list but shows no view: a test must call Montrer before it
  // touches the screen or Liste().
  void SetUp() override {
    EcoleListeServices::SetUp();
    // The pick lists show the extracted elements.
    for (uint32_t p : {Martin, Durand}) {
      // The usual table edit: going to the record fills the buffer, the fields are changed there,
      // and ModifierEnregistrement writes them back. Without that last call the change would be
      // lost at the next move.
      AllerAEnregistrement(TableProfesseurs, p);
      TableProfesseurs->Extrait = 1;
      ModifierEnregistrement(TableProfesseurs);
    }
    for (uint32_t c : {ClasseA, ClasseB, ClasseC}) {
      AllerAEnregistrement(TableClasses, c);
      TableClasses->Visible = 1;
      TableClasses->Extraite = 1;
      ModifierEnregistrement(TableClasses);
    }
    AllerAEnregistrement(TableGroupes, Latin);
    TableGroupes->Extrait = 1;
    ModifierEnregistrement(TableGroupes);
    // RepondreListe tests this global pointer on every tick, so the list exists before the timer
    // starts.
    FicheSelection = new TFicheSelection;
    InitialiserReglagesSelection();
    Hote = new TVekPanel;
    Hote->resize(760, 520);
    Hote->show();
    Pilote.start();
  }

  // Order matters: the timer stops first so that no tick meets a half-freed list, the screen and
  // its deferred dialogs go before their host, and the school goes last. Several tests also call
  // this in mid-body to start a case afresh, so it must leave a state from which SetUp can run
  // again.
  void TearDown() override {
    Pilote.stop();
    // Also covers a test that left early through a failed ASSERT, before it could remove its own
    // marking hook.
    FixerMarquageBase(nullptr);
    MasquerAffichageServices();
    LibererFichesDifferees();
    delete Hote;
    delete FicheSelection;
    FicheSelection = nullptr;
    // The selections and the half-filled creation row are globals; left alone they would leak into
    // the next test.
    for (DescripteurListeRessource& d : DescripteursListesRessources) d = DescripteurListeRessource{};
    ServiceEnCreation = CreationService{};
    EcoleListeServices::TearDown();
  }

  // Gives one answer per tick to the visible pick list, taking the answers in the order the test
  // queued them.
  void RepondreListe() {
    if (FicheSelection == nullptr || !FicheSelection->isVisible()) return;
    ++ListesOuvertes;
    // With no answer left the list is cancelled, so an unexpected list makes a check fail instead
    // of blocking the run.
    if (Choix.empty()) {
      FicheSelection->reject();
      return;
    }
    const auto [genre, numero] = Choix.front();
    // Removed before validation, so a list opened as a consequence finds the next answer at the
    // front.
    Choix.pop_front();
    // The arguments are in the opposite order to the pair: record first, then kind.
    ValiderLigneDeSelection(static_cast<int32_t>(numero), genre);
  }

  // Shows the screen on a view (kind) with the resource list's selection.
  void Montrer(uint8_t Genre, std::initializer_list<uint32_t> Selection) {
    // The previous screen is taken down before the globals change, so each call starts from a new
    // screen that reads the new view and selection.
    MasquerAffichageServices();
    LibererFichesDifferees();
    ListeRessourceCourante = Genre;
    TypeTableauIndices& s = DescripteursListesRessources[Genre].Selection;
    // The selection of a view outlives the screen, hence the emptying; an empty list of records
    // therefore really shows the view with nothing selected.
    ViderEnsemble(s);
    for (uint32_t n : Selection) AjouterElement(n, s);
    AfficherAffichageServices(Hote);
    // A failed ASSERT leaves this helper but not the calling test, which would go on to use a null
    // screen.
    ASSERT_NE(FicheAffichageService, nullptr);
    RetaillerAffichageServices();
  }

  // Returns the sorted list, which handles selection and sorting by data row; its own Liste() is
  // the grid underneath, whose row numbers include the fixed rows.
  TVekSortedStringList* Liste() const { return FicheAffichageService->ListeService; }

  // Copies the selected service numbers into a set, so tests compare them whatever the row order,
  // and releases the index array before returning.
  std::set<uint32_t> Choisis() {
    TypeTableauIndices s;
    InitialiserEnsemble(s);
    ServicesSelectionnes(s);
    std::set<uint32_t> v(s.Elements.begin(), s.Elements.begin() + s.Nombre);
    LibererEnsemble(s);
    return v;
  }

  // The data row (1-based) of a service, 0 when not listed.
  static int32_t Ligne(uint32_t Service) {
    TypeLigneService* t = ListeServicesEcran.Lignes;
    // No row table, so no service can be listed: same answer as a service that was not found.
    if (t == nullptr) return 0;
    int32_t r = 1;
    // The row number is the rank met on this walk. Adding or removing services shifts the ranks,
    // so a row should be asked for again after a refresh. The walk also moves StatutTable.
    PremierEnregistrement(t, 1);
    while (StatutTable > 0) {
      if (t->Service == Service) return r;
      ++r;
      EnregistrementSuivant(t, 1);
    }
    return 0;
  }

  // An edit of the service's assignment count, which queues the attach dialog as a deferred
  // action; the service is selected and the dialog's button enabled.
  void EditerNombreDevoirs(uint32_t Service) {
    // The ASSERTs here end just this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(FicheAffichageService->BtnDetail->isEnabled());
    // Clearing any earlier action first means that the final check proves this edit queued one.
    EffacerActionDifferee();
    TVekStringList* l = Liste()->Liste();
    const int32_t n = l->NumeroColonne(QStringLiteral("ColServiceNombreDevoirs"));
    ASSERT_GT(n, 0);
    int32_t pas = 1;
    bool continuer = true;
    // Turns the 1-based data row into a grid row counted from 0 with the fixed rows included: with
    // 2 fixed rows, data row 3 is grid row 2 + 3 - 1 = 4.
    l->Colonne(n)->SurEditer(l, 0, l->FixedRows() + Ligne(Service) - 1, pas, continuer);
    ASSERT_TRUE(ActionDifferee.Methode);
  }

  // Replaces the selection, an empty list clearing it, then updates the buttons by hand since the
  // rows are selected by code. Name listed services: for any other, Ligne gives 0, which is not a
  // data row.
  void Selectionner(std::initializer_list<uint32_t> Services) {
    Liste()->ViderSelection();
    for (uint32_t s : Services) Liste()->SelectionnerLigne(static_cast<uint32_t>(Ligne(s)));
    MettreAJourBoutonsServices();
  }

  // The service of a subject, teacher, class and group, 0 when none.
  static uint32_t Trouver(uint32_t Matiere, uint32_t Professeur, uint32_t Classe, uint32_t Groupe) {
    // Goes 20 numbers past the record count, so that a service whose number exceeds the count is
    // still found: with 12 records, numbers 1 to 32 are tried, and those without a record are
    // skipped.
    for (uint32_t n = 1; n <= NombreEnregistrements(TableServices) + 20; ++n) {
      AllerAEnregistrement(TableServices, n);
      if (StatutTable != StatutTrouve) continue;
      const TypeService& s = *TableServices;
      // EstService keeps sub-services out of the search. All four values must match, so a class
      // service is looked for with group 0 and a group service with class 0. The first match wins.
      if (s.EstService && s.Matiere == Matiere && s.Professeur == Professeur && s.Classe == Classe && s.Groupe == Groupe)
        return n;
    }
    return 0;
  }

  // Returns a copy, so a state read before an edit stays comparable after the table has moved. It
  // does not check that the record exists; a caller that expects a deletion must test StatutTable
  // itself.
  static TypeService Lire(uint32_t n) {
    AllerAEnregistrement(TableServices, n);
    return *TableServices;
  }

  // Closes period 1, then gives the service an assignment graded for Yann. The caller asserts that
  // ServiceModifiable is false after these two steps.
  void FermerPeriodeAvecDevoir(uint32_t Service) {
    AllerAEnregistrement(TablePeriodes, 1);
    ASSERT_EQ(StatutTable, StatutTrouve);
    TablePeriodes->Cloturee = 1;
    ModifierEnregistrement(TablePeriodes);
    Devoir(Service, 1, {Yann});
  }
};

// Checks the caption rules case by case. With nothing selected, views 2 to 5 show a prompt and
// ignore the count; with one element its name is shown; from two on a plural wording replaces the
// name. View 0 has no selection to name. Zero takes the singular, as in "0 service de notation du
// professeur Martin Paul".
TEST(TitresServices, ParVueEtNombre) {
  struct Cas {
    uint8_t Genre;
    uint32_t Selection, Nombre;
    const char* Nom;
    const char* Titre;
  } cas[] = {
      {0, 0, 1, "", "1 service de notation"},
      {0, 0, 12, "", "12 services de notation"},
      {3, 0, 0, "", "Sélectionnez une classe dans la liste"},
      {3, 1, 1, "2nde A", "1 service de notation de la classe 2nde A"},
      {3, 1, 3, "2nde A", "3 services de notation de la classe 2nde A"},
      {3, 2, 4, "", "4 services de notation des classes sélectionnées"},
      {2, 0, 0, "", "Sélectionnez un professeur dans la liste"},
      {2, 1, 0, "Martin Paul", "0 service de notation du professeur Martin Paul"},
      {2, 3, 5, "", "5 services de notation des professeurs sélectionnés"},
      {4, 0, 0, "", "Sélectionnez un groupe dans la liste"},
      {4, 1, 2, "Latin", "2 services de notation du groupe Latin"},
      {4, 2, 1, "", "1 service de notation des groupes sélectionnés"},
      {5, 0, 0, "", "Sélectionnez un élève dans la liste"},
      {5, 1, 2, "Le Gall Yann", "2 services de notation de l'élève Le Gall Yann"},
      {5, 2, 2, "", "2 services de notation des élèves sélectionnés"},
  };
  // The accents in the literals are UTF-8 bytes, so both the name and the expected title go
  // through fromUtf8.
  for (const Cas& c : cas)
    EXPECT_EQ(TitreAffichageServices(c.Genre, c.Selection, QString::fromUtf8(c.Nom), c.Nombre), QString::fromUtf8(c.Titre))
        << int(c.Genre) << " " << c.Selection << " " << c.Nombre;
}

TEST_F(EcranServices, VuesTitresEtColonnes) {
  Montrer(3, {});
  EXPECT_EQ(FicheAffichageService->PanelTitreService->Caption(), QString::fromUtf8("Sélectionnez une classe dans la liste"));
  // Nothing selected: one fixed row and no editing.
  EXPECT_EQ(Liste()->Liste()->FixedRows(), 1);
  // The three editing options are tested as one mask: a single one left on would make the result
  // non-zero.
  EXPECT_EQ(Liste()->Liste()->VekOptions() & (AvecCreation | AvecModification | AvecSuppression), 0u);
  EXPECT_EQ(Liste()->NombreTris(), 1);

  Montrer(3, {ClasseA});
  EXPECT_EQ(FicheAffichageService->PanelTitreService->Caption(),
            QString::fromUtf8("2 services de notation de la classe 2nde A"));
  EXPECT_EQ(Liste()->Liste()->FixedRows(), 2);  // the creation row
  EXPECT_NE(Liste()->Liste()->VekOptions() & AvecCreation, 0u);
  // The counterpart of the students view below, where the same column must be absent.
  EXPECT_TRUE(Liste()->ColonneNommeeAffichee(QStringLiteral("ColServiceCoefficientGeneral")));

  // The students view: read-only, no general coefficient, no buttons.
  Montrer(5, {Yann});
  EXPECT_EQ(Liste()->Liste()->VekOptions() & (AvecCreation | AvecModification | AvecSuppression), 0u);
  // A column that is not in the view has no positive number, hence the test for 0 or less.
  EXPECT_LE(Liste()->NumeroColonne(QStringLiteral("ColServiceCoefficientGeneral")), 0);
  EXPECT_TRUE(FicheAffichageService->BtnCreer->isHidden());

  // All services: two sort cursors, on the subject then the teacher.
  Montrer(0, {});
  EXPECT_EQ(Liste()->NombreTris(), 2);
  EXPECT_EQ(Liste()->ColonneTri(1), QStringLiteral("ColServiceMatiere"));
  EXPECT_EQ(Liste()->ColonneTri(2), QStringLiteral("ColServiceProfesseur"));

  // A teacher: no creation row.
  ProfesseurCourant = Martin;
  // The current teacher is set before the screen is shown, because the creation row and the
  // options are expected to follow from it at that moment.
  Montrer(3, {ClasseA});
  EXPECT_EQ(Liste()->Liste()->FixedRows(), 1);
  EXPECT_EQ(Liste()->Liste()->VekOptions() & AvecCreation, 0u);
  // A teacher loses the creation row but keeps modification, as some cells of his own services
  // remain editable.
  EXPECT_NE(Liste()->Liste()->VekOptions() & AvecModification, 0u);
  EXPECT_TRUE(FicheAffichageService->BtnDetail->isHidden());
}

// View x selection -> the services created and the rows selected after the refresh.
TEST_F(EcranServices, CreationParVueEtSelection) {
  struct Cas {
    const char* Nom;
    uint32_t Matiere;
    uint8_t Genre;
    std::vector<uint32_t> Selection;
    uint32_t Classe, Groupe, Professeur;  // the creation row's values
    std::vector<std::array<uint32_t, 3>> Attendus;  // {teacher, class, group}
    bool Message;
  };
  // Zeros in the creation row are filled from the selection: "trois classes" gives class 0 and
  // selects three classes, so three services are expected. In the teachers view it is the teacher
  // that is 0 and the class that is given. The cases run on the same school without a rebuild, so
  // their combinations must not overlap.
  const std::vector<Cas> cas = {
      {"trois classes", Maths, 3, {ClasseA, ClasseB, ClasseC}, 0, 0, Martin,
       {{Martin, ClasseA, 0}, {Martin, ClasseB, 0}, {Martin, ClasseC, 0}}, false},
      {"un groupe", Maths, 4, {Latin}, 0, 0, Martin, {{Martin, 0, Latin}}, false},
      {"deux professeurs", Allemand, 2, {Martin, Durand}, ClasseC, 0, 0, {{Martin, ClasseC, 0}, {Durand, ClasseC, 0}}, false},
      {"tous les services", Maths, 0, {}, ClasseA, 0, Durand, {{Durand, ClasseA, 0}}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Shown empty and then refreshed with the selection added by hand, so the test also covers a
    // selection that changes while the screen is open.
    Montrer(c.Genre, {});
    TypeTableauIndices& s = DescripteursListesRessources[c.Genre].Selection;
    for (uint32_t n : c.Selection) AjouterElement(n, s);
    RafraichirAffichageServices();
    ServiceEnCreation = CreationService{c.Matiere, c.Classe, c.Groupe, c.Professeur};
    Interaction.Messages.clear();
    ASSERT_TRUE(CreerServiceNouveau());
    EXPECT_TRUE(Interaction.Messages.empty());
    std::set<uint32_t> attendus;
    for (const auto& a : c.Attendus) {
      const uint32_t n = Trouver(c.Matiere, a[0], a[1], a[2]);
      EXPECT_NE(n, 0u) << a[0] << " " << a[1] << " " << a[2];
      // If a service was not found, 0 enters the set and the comparison with the selected rows
      // fails too.
      attendus.insert(n);
    }
    EXPECT_EQ(Choisis(), attendus);
    // A successful creation empties the creation row, which is why the next attempt has to fill it
    // again.
    EXPECT_EQ(ServiceEnCreation.Matiere, 0u);
    // Again: everything exists.
    ServiceEnCreation = CreationService{c.Matiere, c.Classe, c.Groupe, c.Professeur};
    // With every combination already present the call returns false and gives one message, however
    // many services were asked for.
    EXPECT_FALSE(CreerServiceNouveau());
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Ce service existe déjà !"));
  }
}

TEST_F(EcranServices, CreationSauteLExistantEtRefuseSansMatiere) {
  Montrer(3, {ClasseA, ClasseB});
  // Serves to prove that the two refused creations below add no record.
  const uint32_t avant = NombreEnregistrements(TableServices);
  // No subject, or no teacher: nothing, without a message.
  ServiceEnCreation = CreationService{0, 0, 0, Martin};
  EXPECT_FALSE(CreerServiceNouveau());
  ServiceEnCreation = CreationService{Anglais, 0, 0, 0};
  EXPECT_FALSE(CreerServiceNouveau());
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(NombreEnregistrements(TableServices), avant);
  // Martin's English service of 2nde A exists: only 2nde B gets one, and only it is selected.
  ServiceEnCreation = CreationService{Anglais, 0, 0, Martin};
  // A partial duplicate still counts as success: true is returned and no message is given, unlike
  // the case where every service exists.
  ASSERT_TRUE(CreerServiceNouveau());
  const uint32_t nouveau = Trouver(Anglais, Martin, ClasseB, 0);
  ASSERT_NE(nouveau, 0u);
  // The service that was already there must not be selected along with the new one.
  EXPECT_EQ(Choisis(), std::set<uint32_t>{nouveau});
  EXPECT_TRUE(Interaction.Messages.empty());
}

// The creation row driven with the pick lists: three classes, three services, three rows selected.
TEST_F(EcranServices, LigneDeCreationAvecLesListes) {
  Montrer(3, {ClasseA, ClasseB, ClasseC});
  // The caption starts with the number of services, so its first word is the count before
  // creation; the caption expected later carries that number plus 3.
  const uint32_t avant = FicheAffichageService->PanelTitreService->Caption().section(QLatin1Char(' '), 0, 0).toUInt();
  // One answer per list, in the order they open: subject, then teacher. No class is asked for
  // because the three selected classes supply it.
  Choix = {{0, Allemand}, {0, Martin}};
  // Column 0, row 1: row 0 is the header and the second fixed row is the creation row.
  Liste()->Liste()->SaisirLigneCreation(TListCoord{0, 1});
  QApplication::processEvents();
  // Exactly two lists: a third would mean that the class had been asked for despite the selection.
  EXPECT_EQ(ListesOuvertes, 2);
  std::set<uint32_t> attendus;
  for (uint32_t c : {ClasseA, ClasseB, ClasseC}) {
    const uint32_t n = Trouver(Allemand, Martin, c, 0);
    EXPECT_NE(n, 0u);
    attendus.insert(n);
  }
  // A service not found would have added 0; taking it out lets the size check count the services
  // really created.
  attendus.erase(0);
  EXPECT_EQ(attendus.size(), 3u);
  EXPECT_EQ(Choisis(), attendus);
  EXPECT_EQ(FicheAffichageService->PanelTitreService->Caption(),
            QString::number(avant + 3) + QString::fromUtf8(" services de notation des classes sélectionnées"));
  // Grabbing the panel forces the screen to paint with its new rows. The image is written to disk
  // only when the environment variable gives a path.
  const QImage image = Hote->grab().toImage();
  EXPECT_FALSE(image.isNull());
  const QByteArray capture = qgetenv("ESKOLAN_CAPTURE");
  if (!capture.isEmpty()) image.save(QString::fromLocal8Bit(capture));

  // In the all-services view the class or group comes from its pick list.
  Montrer(0, {});
  // This view has no selection to supply the class, so a list for it comes between subject and
  // teacher. That list offers classes and groups, so the answer carries a kind, 8 here, besides
  // the number.
  Choix = {{0, Anglais}, {8, ClasseC}, {0, Durand}};
  // Reset so that the 3 expected below counts this creation row alone.
  ListesOuvertes = 0;
  Liste()->Liste()->SaisirLigneCreation(TListCoord{0, 1});
  QApplication::processEvents();
  EXPECT_EQ(ListesOuvertes, 3);
  const uint32_t nouveau = Trouver(Anglais, Durand, ClasseC, 0);
  ASSERT_NE(nouveau, 0u);
  EXPECT_EQ(Choisis(), std::set<uint32_t>{nouveau});
}

// Who may edit which cell: done, or refused with its text.
TEST_F(EcranServices, DroitsDesEditions) {
  struct Cas {
    const char* Nom;
    uint32_t Professeur;  // ProfesseurCourant
    int Edition;          // 0 optional flag, 1 coefficient, 2 general coefficient, 3 teacher, 4 deletion
    uint32_t EcoleListeServices::*Cible;  // the service edited
    bool Fait;
    const char* Message;
  };
  // The rights checked: teacher 0 or 1 may change the optional flag, another teacher may not, even
  // on his own service. A teacher may change the coefficient of his own service but not a
  // colleague's. A per-class part of a group service keeps its teacher and cannot be deleted from
  // the class side, even by the head, and this is explained in a message.
  const Cas cas[] = {
      {"chef, facultatif", 0, 0, &EcoleListeServices::AnglaisA, true, nullptr},
      {"professeur 1, facultatif", 1, 0, &EcoleListeServices::AnglaisA, true, nullptr},
      {"enseignant, facultatif", Martin, 0, &EcoleListeServices::AnglaisA, false, nullptr},
      {"chef, coefficient général", 0, 2, &EcoleListeServices::AnglaisA, true, nullptr},
      {"enseignant, coefficient général", Martin, 2, &EcoleListeServices::AnglaisA, false, nullptr},
      {"chef, coefficient", 0, 1, &EcoleListeServices::SousOral, true, nullptr},
      {"enseignant, son coefficient", Martin, 1, &EcoleListeServices::SousOral, true, nullptr},
      {"enseignant, coefficient d'un autre", Durand, 1, &EcoleListeServices::SousOral, false, nullptr},
      {"chef, professeur d'une partie", 0, 3, &EcoleListeServices::PartieA, false,
       "Impossible de remplacer le professeur d'un service en groupe à partir des classes !"},
      {"chef, suppression d'une partie", 0, 4, &EcoleListeServices::PartieA, false,
       "Pour pouvoir supprimer ce service, vous devez supprimer le service du groupe !"},
      {"chef, suppression", 0, 4, &EcoleListeServices::AllemandA, true, nullptr},
  };
  MoyenneParSousMatiere = 1;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Set again on each pass and before Montrer, so the screen is built with the rights of the
    // case.
    ProfesseurCourant = c.Professeur;
    Interaction.Messages.clear();
    // Replaces the queue instead of adding to it, so an answer that a case did not use cannot
    // confirm something in the next one.
    Interaction.Reponses = {mrYes};
    Montrer(3, {ClasseA});
    // The target is kept as a pointer to a fixture member because the school is rebuilt after each
    // case; the service number is read from the current school.
    const uint32_t service = this->*c.Cible;
    const int32_t ligne = Ligne(service);
    ASSERT_NE(ligne, 0);
    Selectionner({service});
    // A copy taken before the edit; the flag and deletion checks compare against it.
    const TypeService avant = Lire(service);
    bool fait = false;
    switch (c.Edition) {
      case 0:
        EditerFacultatifService(ligne);
        fait = Lire(service).Optionnel != avant.Optionnel;
        break;
      case 1:
        // Coefficients are stored multiplied by 256, so 3 * 256 = 768 stands for 3.00.
        AppliquerCoefficientService(ligne, 3 * 256);
        fait = Lire(service).Coefficient == 3 * 256;
        break;
      case 2: {
        AppliquerCoefficientGeneralService(ligne, 2 * 256);
        // The lookup of the general coefficient starts from the current service record, so the
        // table is put back on it first.
        AllerAEnregistrement(TableServices, service);
        // The lookup comes first in the condition because it brings the coefficient record into
        // the buffer that is read next.
        fait = ChercherCoefficientGeneralDuService(0) && TableCoefficientsGeneraux->Coefficient == 2 * 256;
        break;
      }
      case 3:
        // The refusal is judged by its message. No answer is queued, so if a pick list did open it
        // would be cancelled.
        EditerProfesseurService(ligne);
        fait = false;
        break;
      case 4:
        SupprimerServiceCourant();
        AllerAEnregistrement(TableServices, service);
        // The record number alone does not prove the deletion, since another record could hold it;
        // a different identifier also means that the service is gone.
        fait = StatutTable != StatutTrouve || TableServices->Identifiant != avant.Identifiant;
        break;
      default: break;
    }
    EXPECT_EQ(fait, c.Fait);
    if (c.Message != nullptr) {
      ASSERT_FALSE(Interaction.Messages.empty());
      EXPECT_EQ(Interaction.Messages.back(), QString::fromUtf8(c.Message));
    }
    // Put the school back for the next case.
    TearDown();
    // The loop ends on a fixture that is set up, which the framework's own TearDown then expects.
    SetUp();
  }
}

TEST_F(EcranServices, EnseignantRestreint) {
  ProfesseurCourant = Durand;
  Montrer(3, {ClasseA});
  // Durand's own German service of 2nde A: its coefficient, not its optional flag, teacher or general coefficient.
  const int32_t ligne = Ligne(AllemandA);
  ASSERT_NE(ligne, 0);
  // The optional flag is compared with this copy, so the check does not depend on its initial
  // value.
  const TypeService avant = Lire(AllemandA);
  EditerFacultatifService(ligne);
  EXPECT_EQ(Lire(AllemandA).Optionnel, avant.Optionnel);
  AppliquerCoefficientGeneralService(ligne, 4 * 256);
  AllerAEnregistrement(TableServices, AllemandA);
  // No record must exist at all: the refused edit may not leave even an empty one.
  EXPECT_FALSE(ChercherCoefficientGeneralDuService(0));
  // Martin's English service: not his.
  Selectionner({AnglaisA});
  // The request judges the current selection, so each check is preceded by selecting the row in
  // question.
  EXPECT_FALSE(RequeteSuppressionServices());
  // His own sub-service (Martin's geometry under Durand's maths) may be deleted by Martin only.
  ProfesseurCourant = Martin;
  Montrer(3, {ClasseB});
  Selectionner({SousGeometrie});
  EXPECT_TRUE(RequeteSuppressionServices());
  Selectionner({MathsB});
  // The parent service belongs to Durand, so Martin may delete the sub-service but not what it
  // hangs under.
  EXPECT_FALSE(RequeteSuppressionServices());
}

TEST_F(EcranServices, PeriodeClotureeRefuseLesEditionsGardees) {
  FermerPeriodeAvecDevoir(AnglaisA);
  // Checks the starting condition: if the service were still modifiable, the refusals below would
  // prove nothing.
  ASSERT_FALSE(ServiceModifiable(AnglaisA));
  Montrer(3, {ClasseA});
  const int32_t ligne = Ligne(AnglaisA);
  const TypeService avant = Lire(AnglaisA);
  EditerFacultatifService(ligne);
  EXPECT_EQ(Lire(AnglaisA).Optionnel, avant.Optionnel);
  // The messages are not cleared between the two edits, so the count goes from 1 to 2 if each
  // refusal gives exactly one.
  EXPECT_EQ(Interaction.Messages.size(), 1u);
  AppliquerCoefficientGeneralService(ligne, 2 * 256);
  AllerAEnregistrement(TableServices, AnglaisA);
  // The edit was refused before anything was stored: no general coefficient record was created.
  EXPECT_FALSE(ChercherCoefficientGeneralDuService(0));
  EXPECT_EQ(Interaction.Messages.size(), 2u);
}

TEST_F(EcranServices, RemplacementsDeMatiereEtDeProfesseur) {
  Montrer(3, {ClasseA});
  // A service with sub-services keeps its subject.
  EditerMatiereService(Ligne(AnglaisA));
  // Refused without any list to answer: Choix is empty and the message comes from the check on
  // sub-services.
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0],
            QString::fromUtf8("Impossible de remplacer la matière d'un service contenant des sous-services !"));
  // A per-class part neither.
  EditerMatiereService(Ligne(PartieA));
  EXPECT_EQ(Interaction.Messages.back(),
            QString::fromUtf8("Impossible de remplacer la matière d'un service en groupe à partir des classes !"));
  // Durand's German service of 1ere C becomes maths, then Martin's.
  const uint32_t allemandC = Service(Durand, Allemand, ClasseC, 0);
  // Shown on the other class after the new service was added, so that Ligne finds it.
  Montrer(3, {ClasseC});
  Interaction.Messages.clear();
  Choix = {{0, Maths}};
  EditerMatiereService(Ligne(allemandC));
  // The choice is stored at once, since no service of Martin or Durand has the same combination
  // yet.
  EXPECT_EQ(Lire(allemandC).Matiere, Maths);
  Choix = {{0, Martin}};
  EditerProfesseurService(Ligne(allemandC));
  EXPECT_EQ(Lire(allemandC).Professeur, Martin);
  EXPECT_TRUE(Interaction.Messages.empty());
  // Back to Durand while Durand has maths in 1ere C: identical services.
  const uint32_t mathsC = Service(Durand, Maths, ClasseC, 0);
  ASSERT_NE(mathsC, 0u);
  // The service was written straight to the table; without a refresh its row would not be in the
  // list.
  RafraichirAffichageServices();
  Choix = {{0, Durand}};
  EditerProfesseurService(Ligne(allemandC));
  // Changing back to Durand would give two services with Durand, maths and 1ere C, so the teacher
  // stays Martin.
  EXPECT_EQ(Lire(allemandC).Professeur, Martin);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0],
            QString::fromUtf8("Modification impossible :\r\nCette opération crée des services identiques"));
  // A subject replacement refused by a duplicate.
  const uint32_t allemandC2 = Service(Martin, Allemand, ClasseC, 0);
  // Possible because the first German service has become maths. Turning this one into maths as
  // well would duplicate that service: both would be Martin, maths, 1ere C.
  ASSERT_NE(allemandC2, 0u);
  RafraichirAffichageServices();
  Interaction.Messages.clear();
  Choix = {{0, Maths}};
  EditerMatiereService(Ligne(allemandC2));
  EXPECT_EQ(Lire(allemandC2).Matiere, Allemand);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0],
            QString::fromUtf8("Le remplacement par la matière 'Maths' est impossible :\r\nCe service existe déjà !"));
}

// A teacher replaces the sub-subject of his own sub-service through the sub-subject picker.
TEST_F(EcranServices, SousMatiereDUnSousServiceDuProfesseur) {
  // Takes the next identifier after the last one used, so it cannot clash with a sub-subject of
  // the school.
  const uint32_t algebre =
      SousMatiere(static_cast<uint32_t>(DerniersIdentifiants[SectionSousMatieres] + 1), Maths, "Algebre");
  ProfesseurCourant = Martin;
  Montrer(3, {ClasseB});
  QStringList vues;
  // A separate timer is needed: the fixture's own watches FicheSelection, whereas this picker is
  // FicheListeSelection.
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&vues, algebre] {
    TFicheListeSelection* f = FicheListeSelection;
    // The last condition makes the handler act once, even if the picker is still visible at the
    // next tick.
    if (f == nullptr || !f->isVisible() || !vues.isEmpty()) return;
    vues << f->windowTitle();
    // Rows in name order: Algebre, Geometrie.
    TVekSortedStringList* l = f->ListeSelection;
    l->ViderSelection();
    l->SelectionnerLigne(1);
    // Selecting a row by code is followed by an explicit call to the selection handler, so the
    // picker knows its choice before the button is clicked.
    f->ListeSelectionSurSelection();
    f->BtnValider->click();
    (void)algebre;
  });
  pilote.start(2);
  EditerMatiereService(Ligne(SousGeometrie));
  pilote.stop();
  // Exactly one title proves that the picker opened and was handled a single time.
  ASSERT_EQ(vues.size(), 1);
  EXPECT_EQ(vues[0], QString::fromUtf8("Sélectionner ou éditer une sous-matière"));
  EXPECT_EQ(Lire(SousGeometrie).Matiere, algebre);
  EXPECT_TRUE(Interaction.Messages.empty());
  // Not on a service of another teacher: Durand's maths of 2nde B keeps its subject.
  const TypeService avant = Lire(MathsB);
  // The timer is stopped, so this call has to return by itself, without opening the picker.
  EditerMatiereService(Ligne(MathsB));
  EXPECT_EQ(Lire(MathsB).Matiere, avant.Matiere);
}

// Typing in the sub-subject picker's creation row: the name is added under the parent's subject
// and may be chosen at once; a name the subject has already (any case) is refused.
TEST_F(EcranServices, SousMatiereCreeeDansLeSelecteur) {
  struct Cas {
    const char* Nom;
    const char* Saisi;
    bool Cree;              // a sub-subject of that name added under maths
    const char* Assignee;   // the sub-subject the service ends on
  };
  // Duplicates are judged within one subject, without regard to case and after trimming: "Ecrit"
  // exists under English yet is accepted under maths, while "GEOMETRIE" is refused because of
  // "Geometrie". In a refused case the existing entry is then chosen from the list.
  const Cas cas[] = {
      {"nouvelle", "Algebre", true, "Algebre"},
      {"nouvelle, espaces autour", "  Analyse ", true, "Analyse"},
      {"nom d'une sous-matière d'une autre matière", "Ecrit", true, "Ecrit"},
      {"existante", "Geometrie", false, "Geometrie"},
      {"existante, autre casse", "GEOMETRIE", false, "Geometrie"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Marquages = 0;
    // The hook counts how often the base is marked modified. The counter has namespace scope, so
    // the lambda needs no capture.
    FixerMarquageBase([] { ++Marquages; });
    Interaction.Messages.clear();
    Montrer(3, {ClasseB});
    const uint32_t avantSous = NombreEnregistrements(TableSousMatieres);
    int lignesAvant = -1, lignesApres = -1, champs = 0;
    QStringList vues;
    QTimer saisie;
    QObject::connect(&saisie, &QTimer::timeout, [&] {
      // The entry field exists only while the creation row is being typed in; ticks outside that
      // time do nothing.
      if (!ChampSimpleEnCours) return;
      // The first tick types the name and confirms it. If a field is open again at a later tick,
      // Escape closes it; otherwise the entry would wait for ever.
      if (champs++ == 0) {
        ChampSimpleEnCours->setText(QString::fromUtf8(c.Saisi));
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
      } else {
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
      }
    });
    QTimer pilote;
    QObject::connect(&pilote, &QTimer::timeout, [&] {
      TFicheListeSelection* f = FicheListeSelection;
      if (f == nullptr || !f->isVisible() || !vues.isEmpty()) return;
      // Recorded before the typing starts. The entry below runs its own event loop in which this
      // timer keeps firing, and the non-empty list stops the handler from entering itself again.
      vues << f->windowTitle();
      TVekStringList* g = f->ListeSelection->Liste();
      // Total rows minus fixed rows gives the data rows, so the header and the creation row do not
      // count.
      lignesAvant = g->RowCount() - g->FixedRows();
      // Started before the entry because that call returns only once typing has ended.
      saisie.start(5);
      g->SaisirLigneCreation(TListCoord{0, 1});
      saisie.stop();
      lignesApres = g->RowCount() - g->FixedRows();
      // Maths holds Geometrie and, when created, the new name: rows in name order.
      QStringList noms{QStringLiteral("Geometrie")};
      if (c.Cree) noms << QString::fromUtf8(c.Assignee);
      // Rebuilds the picker's expected order to find the row to select: with "Algebre" added the
      // order is Algebre, Geometrie, so index 0 becomes data row 1.
      noms.sort(Qt::CaseInsensitive);
      f->ListeSelection->ViderSelection();
      f->ListeSelection->SelectionnerLigne(static_cast<uint32_t>(noms.indexOf(QString::fromUtf8(c.Assignee)) + 1));
      f->ListeSelectionSurSelection();
      f->BtnValider->click();
    });
    pilote.start(2);
    EditerMatiereService(Ligne(SousGeometrie));
    pilote.stop();
    // Removed before the checks, so that a failed ASSERT does not leave the hook counting.
    FixerMarquageBase(nullptr);
    ASSERT_EQ(vues.size(), 1);
    EXPECT_EQ(vues[0], QString::fromUtf8("Sélectionner ou éditer une sous-matière"));
    EXPECT_GE(champs, 1);
    EXPECT_EQ(NombreEnregistrements(TableSousMatieres), avantSous + (c.Cree ? 1u : 0u));
    // The table and the visible list are checked separately: the new name must appear in the open
    // picker without reopening it.
    EXPECT_EQ(lignesApres, lignesAvant + (c.Cree ? 1 : 0));
    if (c.Cree) {
      EXPECT_TRUE(Interaction.Messages.empty());
      EXPECT_GT(Marquages, 0);
    } else {
      ASSERT_EQ(Interaction.Messages.size(), 1u);
      EXPECT_EQ(Interaction.Messages[0],
                QString::fromUtf8("Création impossible.\r\nCette sous-matière existe déjà !"));
    }
    const TypeService s = Lire(SousGeometrie);
    // On a sub-service, Matiere holds the number of a sub-subject, so the label is read from the
    // sub-subjects table.
    AllerAEnregistrement(TableSousMatieres, s.Matiere);
    ASSERT_EQ(StatutTable, StatutTrouve);
    // Spaces typed around the name must be gone, and an existing name keeps its stored case.
    EXPECT_EQ(TableSousMatieres->Libelle.EnQString(), QString::fromUtf8(c.Assignee));
    // The new one hangs under maths (the parent's subject), not under English.
    if (c.Cree) { EXPECT_NE(s.Matiere, Ecrit); }
    TearDown();
    SetUp();
  }
}

// Grouping the subjects of the selected services: the group chosen in the editor goes on every
// selected service and on the per-class parts of a group service; nothing else moves.
TEST_F(EcranServices, RegrouperLesMatieresDesServicesSelectionnes) {
  // Adds a subject group with the given label and returns its record number. The buffer is emptied
  // first so that no field of the previous record is carried into the new one.
  auto surMatiere = [](const char* Libelle) {
    ViderSurMatiere(*TableSurMatieres);
    TableSurMatieres->Libelle = Libelle;
    EXPECT_TRUE(AjouterSurMatiere());
    return NumeroEnregistrement(TableSurMatieres);
  };
  struct Cas {
    const char* Nom;
    // Pointers to members, since the service numbers are set anew each time the school is rebuilt.
    std::vector<uint32_t EcoleListeServices::*> Selection;
    int Ligne;  // the editor's row validated, 0 cancels
    bool Change;
  };
  const Cas cas[] = {
      {"rien de sélectionné", {}, 1, false},
      {"éditeur annulé", {&EcoleListeServices::AnglaisA}, 0, false},
      {"un service et un service de groupe", {&EcoleListeServices::AnglaisA, &EcoleListeServices::AllemandLatin}, 1, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Created before "Arts" although it sorts after it, so row 1 of the editor differs from the
    // first record created.
    surMatiere("Sciences");
    const uint32_t arts = surMatiere("Arts");  // first in label order
    Marquages = 0;
    FixerMarquageBase([] { ++Marquages; });
    Montrer(0, {});
    Liste()->ViderSelection();
    std::set<uint32_t> choisis;
    for (auto m : c.Selection) {
      ASSERT_NE(Ligne(this->*m), 0);
      Liste()->SelectionnerLigne(static_cast<uint32_t>(Ligne(this->*m)));
      choisis.insert(this->*m);
    }
    MettreAJourBoutonsServices();
    // Remembers the group of every service found before the action, so the check afterwards also
    // catches a change on a service that was not selected.
    std::map<uint32_t, uint32_t> avant;
    for (uint32_t n = 1; n <= NombreEnregistrements(TableServices); ++n) {
      AllerAEnregistrement(TableServices, n);
      if (StatutTable == StatutTrouve) avant[n] = TableServices->SurMatiere;
    }
    int vues = 0;
    QTimer pilote;
    QObject::connect(&pilote, &QTimer::timeout, [&] {
      TFicheListeSelection* f = FicheListeSelection;
      if (f == nullptr || !f->isVisible()) return;
      // Counts every tick that finds the editor visible, so the total of 1 expected below also
      // shows that the editor closed at the first click.
      ++vues;
      if (c.Ligne == 0) {
        f->BtnAnnuler->click();
        return;
      }
      f->ListeSelection->SelectionnerLigne(static_cast<uint32_t>(c.Ligne));
      // Tells the grid that its selection changed, which selecting a row by code does not replace
      // here, before validating.
      f->ListeSelection->Liste()->NotifierSelection();
      f->BtnValider->click();
    });
    pilote.start(2);
    AffecterSurMatiereServices();
    pilote.stop();
    FixerMarquageBase(nullptr);
    // With nothing selected the editor must not open at all.
    EXPECT_EQ(vues, c.Selection.empty() ? 0 : 1);
    std::set<uint32_t> attendus = c.Change ? choisis : std::set<uint32_t>{};
    // The parts follow their group service without being selected: choosing AnglaisA and
    // AllemandLatin must change four records, those two plus PartieA and PartieB.
    if (c.Change && choisis.count(AllemandLatin) != 0) attendus.insert({PartieA, PartieB});
    for (const auto& [n, sur] : avant)
      EXPECT_EQ(Lire(n).SurMatiere, attendus.count(n) != 0 ? arts : sur) << n;
    // Cancelling, or having nothing selected, must leave the base unmarked.
    EXPECT_EQ(Marquages > 0, c.Change);
    TearDown();
    SetUp();
  }
}

// The buttons follow the selection: a sub-service may not receive sub-services; the attach
// button needs one row with a group.
TEST_F(EcranServices, BoutonsSelonLaSelection) {
  struct Cas {
    const char* Nom;
    uint8_t Genre;
    uint32_t Element;
    std::vector<uint32_t EcoleListeServices::*> Lignes;
    bool Creer, Detail;
  };
  // The expected states follow two separate rules. Creating sub-services is refused for a
  // sub-service and for a per-class part seen from its class, but allowed for several class
  // services at once. The attach button needs a single row that has a group, as in the cases with
  // PartieA and AllemandLatin.
  const Cas cas[] = {
      {"service de classe", 3, ClasseA, {&EcoleListeServices::AnglaisA}, true, false},
      {"sous-service", 3, ClasseA, {&EcoleListeServices::SousOral}, false, false},
      {"partie d'un groupe, vue classes", 3, ClasseA, {&EcoleListeServices::PartieA}, false, true},
      {"deux services de classe", 3, ClasseA, {&EcoleListeServices::AnglaisA, &EcoleListeServices::AllemandA}, true, false},
      {"service de groupe, vue groupes", 4, Latin, {&EcoleListeServices::AllemandLatin}, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Montrer(c.Genre, {c.Element});
    Liste()->ViderSelection();
    for (auto m : c.Lignes) Liste()->SelectionnerLigne(static_cast<uint32_t>(Ligne(this->*m)));
    MettreAJourBoutonsServices();
    EXPECT_EQ(FicheAffichageService->BtnCreer->isEnabled(), c.Creer);
    EXPECT_EQ(FicheAffichageService->BtnDetail->isEnabled(), c.Detail);
    // A field of a packed structure cannot be bound to the reference that EXPECT_EQ takes, so it
    // is copied first.
    const uint32_t choisi = LigneServiceChoisie.Service;  // packed
    // With several rows selected there is no single chosen service, and the number is 0.
    EXPECT_EQ(choisi, c.Lignes.size() == 1 ? this->*c.Lignes[0] : 0u);
  }
}

// The two buttons open their dialogs on the selection; a cell with nothing to edit on a row
// with a group leaves the attach dialog to open once the edit has ended.
TEST_F(EcranServices, LesBoutonsOuvrentLeursDialogues) {
  Montrer(3, {ClasseB});
  Selectionner({MathsB});
  ASSERT_TRUE(FicheAffichageService->BtnCreer->isEnabled());
  QString titre;
  uint32_t services = 0;
  // Scheduled before the click, because the dialog holds up the click until it is closed.
  QTimer::singleShot(10, [&] {
    // If the dialog did not open, the variables keep their initial values and the checks after the
    // click fail.
    if (FicheSousService == nullptr) return;
    titre = FicheSousService->windowTitle();
    // Read while the dialog is still open; the check afterwards uses the copy.
    services = FicheSousService->Services().Nombre;
    FicheSousService->reject();
  });
  FicheAffichageService->BtnCreer->click();
  EXPECT_EQ(titre.toStdString(), "Créer un sous-service de la sélection");
  EXPECT_EQ(services, 1u);

  Selectionner({PartieB});
  ASSERT_NO_FATAL_FAILURE(EditerNombreDevoirs(PartieB));
  // Emptied so that the title of the first dialog cannot stand in for the second.
  titre.clear();
  QTimer::singleShot(10, [&] {
    if (FicheDetailService == nullptr) return;
    titre = FicheDetailService->windowTitle();
    FicheDetailService->reject();
  });
  // Runs the queued action by hand with its stored argument, in place of the pass that would
  // follow the end of the edit.
  ActionDifferee.Methode(ActionDifferee.Argument.data());
  EXPECT_EQ(titre.toStdString(), "Détail du service [Allemand / Latin / 2nde B / Durand] ");
  // Opening the dialog must also have cleared the queue, or the same action would run again.
  EXPECT_FALSE(ActionDifferee.Methode);
}

// The attach dialog queued by an edit is not queued any more after its pass, even when the
// selection changed meanwhile and the button no longer opens it.
TEST_F(EcranServices, LeRattachementDiffereNeResteJamaisEnAttente) {
  Montrer(3, {ClasseB});
  Selectionner({PartieB});
  ASSERT_NO_FATAL_FAILURE(EditerNombreDevoirs(PartieB));
  // Clearing the selection after the edit disables the button while the action is still queued.
  Selectionner({});
  ASSERT_FALSE(FicheAffichageService->BtnDetail->isEnabled());
  // True shows that an action was waiting and was run; with the button disabled, running it opens
  // no dialog.
  EXPECT_TRUE(ExecuterActionDiffereeUneFois());
  EXPECT_EQ(FicheDetailService, nullptr);
}

// The general coefficient is stored per class and subject, its record deleted at 1.00.
TEST_F(EcranServices, CoefficientGeneralCreepuisSupprime) {
  Montrer(3, {ClasseA});
  AppliquerCoefficientGeneralService(Ligne(AllemandA), 3 * 256);
  AllerAEnregistrement(TableServices, AllemandA);
  // The first edit creates the record, as the lookup finds it; the next one, with 256 for 1.00,
  // must remove it.
  ASSERT_TRUE(ChercherCoefficientGeneralDuService(0));
  EXPECT_EQ(TableCoefficientsGeneraux->Coefficient, 3 * 256);
  AppliquerCoefficientGeneralService(Ligne(AllemandA), 256);
  AllerAEnregistrement(TableServices, AllemandA);
  EXPECT_FALSE(ChercherCoefficientGeneralDuService(0));
  // Beyond 99.00 the value is held at the bound.
  AppliquerCoefficientGeneralService(Ligne(AllemandA), static_cast<int16_t>(120 * 256));
  AllerAEnregistrement(TableServices, AllemandA);
  ASSERT_TRUE(ChercherCoefficientGeneralDuService(0));
  // 120 * 256 = 30720 still fits in an int16_t, so the value arrives intact and it is the bound
  // that brings it down to 99 * 256 = 25344.
  EXPECT_EQ(TableCoefficientsGeneraux->Coefficient, 99 * 256);
}

TEST_F(EcranServices, SuppressionDesServicesSelectionnes) {
  // Both services are added before the view is shown, so they have rows to select.
  const uint32_t b = Service(Martin, Maths, ClasseA, 0);
  const uint32_t c = Service(Durand, Maths, ClasseC, 0);
  Montrer(0, {});
  Selectionner({b, c});
  // Answers the confirmation asked before deleting.
  Interaction.Reponses = {mrYes};
  SupprimerServicesSelectionnesEcran();
  // Looked up by content and not by number, so the result does not depend on what the freed
  // numbers hold.
  EXPECT_EQ(Trouver(Maths, Martin, ClasseA, 0), 0u);
  EXPECT_EQ(Trouver(Maths, Durand, ClasseC, 0), 0u);
  // A service outside the selection serves as a witness that the deletion went no further.
  EXPECT_NE(Trouver(Anglais, Martin, ClasseA, 0), 0u);
  EXPECT_TRUE(Choisis().empty());
}

// An entry that runs until the tab change cancels it.
class EcransEnSaisie : public TInterfaceEcrans {
 public:
  // Set by the test to simulate an entry in progress, and cleared by the first cancellation.
  bool EnCours = false;
  bool EditionEnCours() override { return EnCours; }
  // Returns whether there was an entry to cancel, so a second call in a row returns false and lets
  // the tab change through.
  bool AnnulerEditionEnCours() override {
    const bool e = EnCours;
    EnCours = false;
    return e;
  }
};

// Area 2 in a main window, with the class list docked beside the services screen.
class ZoneServices : public EcranServices {
 protected:
  // Released in TearDown before the forms and the main window are deleted.
  std::unique_ptr<TZoneEcran> Zone;
  EcransEnSaisie Ecrans;
  // The main window comes first because the lists and the services area are installed into it;
  // sizes are computed once all are in place, and the tabs are initialised last.
  void SetUp() override {
    EcranServices::SetUp();
    FixerInterfaceEcrans(&Ecrans);
    EcranPrincipal = new TEcranPrincipal;
    EcranPrincipal->resize(800, 560);
    EcranPrincipal->show();
    FicheListeClasses = new TFicheListeClasses;
    InstallerSelecteurPeriode();
    Zone = InstallerOngletServices();
    InstallerListeClasses();
    EcranPrincipal->RealignerZoneClient();
    CalculerTailleEcran(true);
    InitialiserOnglets();
  }
  // Releases the tabs and deferred dialogs before the zone and forms they use, and the main window
  // after the forms. The global pointers are set to null so that the next test does not find a
  // deleted form.
  void TearDown() override {
    LibererOnglets();
    LibererFichesDifferees();
    Zone.reset();
    for (DescripteurOnglet& d : DescripteursOnglets) d = DescripteurOnglet{};
    delete FicheServices;
    FicheServices = nullptr;
    delete FicheListeClasses;
    FicheListeClasses = nullptr;
    delete EcranPrincipal;
    EcranPrincipal = nullptr;
    FixerSelecteurPeriode(nullptr);
    // Ecrans is a member of this fixture; the global must not keep its address once the fixture is
    // destroyed.
    FixerInterfaceEcrans(nullptr);
    EcranServices::TearDown();
  }
};

TEST_F(ZoneServices, CinqOngletsEtLaListeDesClasses) {
  // Tab indexes start at 0, so 2 is "Par classe"; the resource kind of that tab is 3.
  PermuterOnglet(OngletServices, 2);
  ASSERT_NE(FicheServices, nullptr);
  EXPECT_EQ(OngletCourant, OngletServices);
  QTabWidget* onglets = FicheServices->OngletServices;
  QStringList titres;
  for (int i = 0; i < onglets->count(); ++i) titres << onglets->tabText(i);
  EXPECT_EQ(titres, QStringList({"Tous les services", "Par professeur", "Par classe", "Par groupe", QString::fromUtf8("Par élève")}));
  EXPECT_EQ(ListeRessourceCourante, 3);
  ASSERT_TRUE(AffichageServicesOuvert);
  EXPECT_EQ(FicheAffichageService->PanelService->parentWidget(), FicheServices->Panneaux[2]);
  EXPECT_EQ(FicheListeClasses->PanelFenetre->parentWidget(), FicheServices->Panneaux[2]);
  EXPECT_EQ(FicheAffichageService->PanelTitreService->Caption(), QString::fromUtf8("Sélectionnez une classe dans la liste"));
  // The screen on the right, the list beside it.
  EXPECT_GT(FicheAffichageService->PanelService->x(), FicheListeClasses->PanelFenetre->x());
  // The tab last used is remembered; the menu tag decoded further down takes it as an argument.
  EXPECT_EQ(DescripteursOnglets[OngletServices].DernierSousOnglet, 2);

  // Selecting two classes in the list refreshes the screen.
  for (uint32_t c : {ClasseA, ClasseB})
    FicheListeClasses->Liste->SelectionnerLigne(static_cast<uint32_t>(FicheListeClasses->LigneEnregistrement(c)));
  // The rows are selected by code, so the handler is called by hand to pass the new selection on.
  // The title expected next adds the two services of 2nde A and the two of 2nde B.
  FicheListeClasses->SurSelection();
  EXPECT_EQ(FicheAffichageService->PanelTitreService->Caption(),
            QString::fromUtf8("4 services de notation des classes sélectionnées"));
  const QByteArray capture = qgetenv("ESKOLAN_CAPTURE_ZONE");
  if (!capture.isEmpty()) EcranPrincipal->grab().save(QString::fromLocal8Bit(capture));

  // A tab change during an entry only cancels the entry.
  Ecrans.EnCours = true;
  onglets->setCurrentIndex(0);
  // The tab widget must fall back to index 2: the first attempt is spent on cancelling the entry,
  // and the second goes through because nothing is in progress any more.
  EXPECT_EQ(onglets->currentIndex(), 2);
  EXPECT_FALSE(Ecrans.EnCours);
  onglets->setCurrentIndex(0);
  EXPECT_EQ(ListeRessourceCourante, 0);
  EXPECT_EQ(FicheAffichageService->PanelTitreService->Caption().endsWith(QStringLiteral("services de notation")), true);

  // The "Par classes" item of the display menu (tag 230) comes back to the classes tab.
  const CibleAffichage cible = DecoderTagAfficher(230, DescripteursOnglets[OngletServices].DernierSousOnglet);
  // The decoded sub-tab is counted from 1 and PermuterOnglet counts from 0: sub-tab 3 gives index
  // 2, the classes tab.
  PermuterOnglet(static_cast<uint8_t>(cible.Onglet), cible.SousOnglet - 1);
  EXPECT_EQ(onglets->currentIndex(), 2);
  EXPECT_EQ(ListeRessourceCourante, 3);

  MasquerServices();
  EXPECT_EQ(OngletCourant, 0);
  EXPECT_FALSE(AffichageServicesOuvert);
}

TEST_F(ZoneServices, UnEnseignantArriveParClasse) {
  ProfesseurCourant = Martin;
  // Asks for tab 1, "Par professeur", which is hidden from a teacher; the screen must settle on
  // tab 2 instead.
  PermuterOnglet(OngletServices, 1);
  ASSERT_NE(FicheServices, nullptr);
  EXPECT_FALSE(FicheServices->OngletServices->isTabVisible(1));
  EXPECT_EQ(FicheServices->OngletServices->currentIndex(), 2);
}

// The whole road: a base with a subject, a class with students and a teacher; the service is
// created on the services screen, a grade is typed in the NOTES grid, the base is saved and
// opened again.
class RouteEntiere : public EcranServices {
 protected:
  std::unique_ptr<TZoneEcran> Notes;
  // Indexed by resource kind, 1 to 5; slot 0 stays empty.
  std::unique_ptr<ZoneScriptee> Listes[6];
  EcransScriptes Ecrans;
  ShellScripte Shell;
  QTemporaryDir Dossier;
  // Takes the default locale when the fixture is built, before SetUp changes it, so that TearDown
  // can restore it.
  QLocale Locale;

  void SetUp() override {
    EcranServices::SetUp();
    // The grade is typed as "14,50", with the decimal comma of the French locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    ChoisirPremierTrimestre();
    // Yann is enrolled in 2nde A with an open end, so that the grades grid of that class has a row
    // for him.
    auto r = Zero<TypeRelationClasseEleve>();
    r.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionRelationsClasseEleve]);
    r.Classe = ClasseA;
    r.Eleve = Yann;
    r.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, r);
    Notes = InitialiserZoneNotes();
    for (uint8_t k = 1; k <= 5; ++k) {
      DescripteurListeRessource d;
      InitialiserEnsemble(d.Selection);
      Listes[k] = std::make_unique<ZoneScriptee>(TZoneEcran::GenreListe, k);
      DescripteursListesRessources[k] = d;
    }
    OngletCourant = 0;
    ClasseLargeurEcran = 4;
    // The area's queries about an entry in progress go to the real entry code, unlike the
    // simulated one in the previous fixture.
    Ecrans.EditionEnCours = EditionEnCoursSaisie;
    Ecrans.AnnulerEditionEnCours = AnnulerEditionEnCoursSaisie;
    ASSERT_TRUE(Dossier.isValid());
    QDir().mkpath(Dossier.path() + QStringLiteral("/programme"));
    // The program directory and the settings file are placed in a temporary folder, so the test
    // neither reads nor changes those of the machine.
    FixerRepertoireProgramme(Dossier.path() + QStringLiteral("/programme"));
    InitialiserRegistre(InitialiserVersion, Dossier.path() + QStringLiteral("/reglages.ini"));
    AllerAEnregistrement(TableProfesseurs, 1);
    LireMotDePasseEtablissement(TableProfesseurs->MotDePasse);
    ModifierEnregistrement(TableProfesseurs);
    // Presents the base as loaded but never saved, with no directory, so that saving it later goes
    // through the choice of a file.
    FichierKAL.FixerNomFichier(QStringLiteral("Sans_Nom"));
    FichierKAL.FixerRepertoire(QString());
    FichierKAL.FixerCharge(true);
  }

  void TearDown() override {
    // Leaves the current tab first, while the zones it uses still exist.
    PermuterOnglet(0, 0);
    LibererFichesDifferees();
    Notes.reset();
    for (auto& l : Listes) l.reset();
    DescripteursOnglets[OngletNotes] = DescripteurOnglet{};
    OublierServiceCourantSelection();
    // The callback is removed here so that it does not serve beyond the test that set it.
    Shell.ChoisirFichierEnregistrement = nullptr;
    FichierKAL.FixerCharge(false);
    FichierKAL.FixerNomFichier(QString());
    FichierKAL.FixerRepertoire(QString());
    OublierCalendrier();
    // The registry and the program directory are released after this call, so they remain
    // available while the base fixture takes the screen down.
    EcranServices::TearDown();
    LibererRegistre();
    FixerRepertoireProgramme(QString());
    QLocale::setDefault(Locale);
  }
};

TEST_F(RouteEntiere, ServiceCreeNoteSaisieBaseRouverte) {
  // SERVICES: Maths for Durand in 2nde A through the creation row.
  Montrer(3, {ClasseA});
  Choix = {{0, Maths}, {0, Durand}};
  Liste()->Liste()->SaisirLigneCreation(TListCoord{0, 1});
  const uint32_t service = Trouver(Maths, Durand, ClasseA, 0);
  ASSERT_NE(service, 0u);
  // The services screen is closed before the NOTES tab opens, so the two do not compete for the
  // current resource list.
  MasquerAffichageServices();
  ListeRessourceCourante = 0;

  // NOTES: the class tab, the new service chosen in the pick list, an assignment graded.
  const PaireServicePeriode lien{service, 1};
  // The buffer is emptied, filled and then given to CreerDevoir, which takes the remaining fields
  // from it; 256 is a coefficient of 1.00.
  ViderDevoir(*TableDevoirs);
  TableDevoirs->Date = 45600;
  TableDevoirs->Coefficient = 256;
  ASSERT_TRUE(CreerDevoir(service, std::span<const PaireServicePeriode>(&lien, 1)));
  const uint32_t devoir = NumeroEnregistrement(TableDevoirs);
  PermuterOnglet(OngletNotes, 1);
  // The tab change has set the current resource kind, so the class is added to that list's
  // selection, and the refresh that follows makes it visible.
  AjouterElement(ClasseA, DescripteursListesRessources[ListeRessourceCourante].Selection);
  RafraichirAffichage(false, 1);
  ASSERT_NE(FicheAffichageNote, nullptr);
  TVekSortedStringList* choix = FicheListeServicesSelection->ListeServicesSelection;
  const int32_t lignes = choix->Liste()->RowCount() - choix->Liste()->FixedRows();
  // Tries the rows one by one, since the position of the new service depends on the sorting. The
  // loop stops on the right service or after the last row, and the ASSERT after it tells the two
  // apart.
  for (int32_t d = 1; d <= lignes && ServiceCourantSelection != service; ++d) {
    choix->ViderSelection();
    choix->SelectionnerLigne(static_cast<uint32_t>(d));
    ChoisirServiceCourantSelection();
  }
  ASSERT_EQ(ServiceCourantSelection, service);
  QWidget* fenetre = FicheAffichageNote->PanelNote->window();
  // The grid needs a real size: the cell is clicked at its screen position and must lie within the
  // visible area.
  fenetre->resize(1100, 700);
  fenetre->show();
  FicheAffichageNote->PanelNote->parentWidget()->setGeometry(0, 0, 1100, 680);
  RetaillerGrilleNotes();
  QApplication::processEvents();
  TVekStringList* grille = FicheAffichageNote->ListeEleves->Liste();
  ASSERT_EQ(grille->RowCount() - grille->FixedRows(), 1);
  QTimer saisie;
  bool tapee = false;
  QObject::connect(&saisie, &QTimer::timeout, [&tapee] {
    QWidget* champ = ChampSaisieNote;
    // The field appears only once the cell is in edition, so ticks before that are ignored.
    if (champ == nullptr || !champ->isVisible()) return;
    const bool premiere = !tapee;
    tapee = true;
    // The first tick types the grade and confirms it with Return; any later tick sends Escape,
    // which closes a field opened after the first one.
    if (premiere) static_cast<QLineEdit*>(champ)->setText(QStringLiteral("14,50"));
    QKeyEvent appui(QEvent::KeyPress, premiere ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(champ, &appui);
  });
  saisie.start(1);
  // PositionAffichee gives the place of column 5 in the displayed order, counted from 1, while
  // CellRect counts from 0; the row is the first one below the fixed rows.
  const QPoint p = grille->CellRect(grille->PositionAffichee(5) - 1, grille->FixedRows()).center();
  QTest::mouseClick(grille->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseDClick(grille->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  saisie.stop();
  ASSERT_TRUE(tapee);
  ASSERT_TRUE(ChercherNoteDEleve(devoir, Yann));
  // A grade is stored as its whole part times 256 plus the hundredths: 14,50 is 3584 + 50 = 3634,
  // and not 3584 + 128.
  EXPECT_EQ(TableNotesDEleve->Note, 14 * 256 + 50);
  PermuterOnglet(0, 0);

  // Saved, closed and opened again: the service and its grade are there.
  const QString chemin = Dossier.path() + QStringLiteral("/Route.kal");
  // Replaces the file dialog: it supplies the path and returns true for a confirmed choice. The
  // path is captured by value because Shell belongs to the fixture and outlives this function's
  // variables.
  Shell.ChoisirFichierEnregistrement = [chemin](const QString&, const QString&, QString& Chemin) {
    Chemin = chemin;
    return true;
  };
  EnregistrerBaseSous();
  // A base just saved is no longer marked modified, so closing it has nothing left to ask.
  ASSERT_FALSE(FichierKAL.Modifie());
  ASSERT_TRUE(FermerBase());
  ASSERT_TRUE(OuvrirBase(chemin));
  // Searched again by content, because the record number from before saving need not hold after
  // reopening.
  const uint32_t relu = Trouver(Maths, Durand, ClasseA, 0);
  ASSERT_NE(relu, 0u);
  bool trouvee = false;
  // The assignment is found again through its service; the grade lookup must succeed before the
  // grade is read, since it is what fills that buffer.
  for (uint32_t d = 1; d <= NombreEnregistrements(TableDevoirs) && !trouvee; ++d) {
    AllerAEnregistrement(TableDevoirs, d);
    if (StatutTable == StatutTrouve && TableDevoirs->Service == relu && ChercherNoteDEleve(d, Yann))
      trouvee = TableNotesDEleve->Note == 14 * 256 + 50;
  }
  EXPECT_TRUE(trouvee);
}

}  // namespace
