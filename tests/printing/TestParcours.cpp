// The road of a new school, through the screens, from the settings to the printed report cards,
// then saved, closed and opened again.
#include "DemandeEssai.h"
#include "ClavierAzerty.h"
#include "EcoleServices.h"
#include "EcransScriptes.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"
#include "QuestionEssai.h"
#include "ShellScripte.h"

#include "EcnAffBulletin.h"
#include "EcnAffNote.h"
#include "EcnAppreciationGenerique.h"
#include "EcnBulletin.h"
#include "EcnDevoir.h"
#include "EcnInactivite.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstService.h"
#include "EcnNote.h"
#include "EcnOnglets.h"
#include "EcnParametre.h"
#include "EcnParametreEtablissement.h"
#include "EcnPrBul.h"
#include "EcnVide.h"
#include "KalAffBulletin.h"
#include "KalAppreciationGenerique.h"
#include "KalBulletin.h"
#include "KalColon.h"
#include "KalFamilleGenerique.h"
#include "KalFichier.h"
#include "KalJourFerie.h"
#include "KalNoteDEleve.h"
#include "KalParametresImpression.h"
#include "KalPrChoix.h"
#include "KalRelationClasseEleve.h"
#include "KalSaisie.h"
#include "KalShell.h"
#include "ParamRegistre.h"
#include "Saisies.h"
#include "VCLListeColonnes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace {

// The zero timer runs the action when control is next back in an event loop, nested loops
// included. It can therefore be queued just before a call that blocks in such a loop, and act from
// inside it.
void Plus_tard(std::function<void()> Action) { QTimer::singleShot(0, qApp, std::move(Action)); }

// Sends a key press without a release and without text. sendEvent delivers it before returning, so
// the event can live on the stack.
void Touche(QWidget* W, int Cle) {
  QKeyEvent e(QEvent::KeyPress, Cle, Qt::NoModifier);
  QApplication::sendEvent(W, &e);
}

// Plays one action on each grade field that opens, noting the grid row it opened on; once the
// actions are used up, Escape ends the walk.
class Pilote {
 public:
  // Watches by polling every millisecond, so the walk advances only while events are processed.
  // The timer is a member: its callback, which captures this, ends with the object.
  explicit Pilote(std::deque<std::function<void(QWidget*)>> Actions) : FActions(std::move(Actions)) {
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] { Regarder(); });
    FMinuterie.start(1);
  }
  // One entry for each field treated, including one that is answered with Escape: three actions
  // followed by a fourth field give four entries.
  std::vector<int32_t> Lignes;

 private:
  void Regarder() {
    QWidget* champ = ChampSaisieNote;
    if (champ == nullptr || !champ->isVisible() || champ->property("Vu").toBool()) return;
    // The mark is carried by the widget itself, so later ticks that find the same field still open
    // don't play a second action on it.
    champ->setProperty("Vu", true);
    // Noted before the action, whose Return may move the grid to another row.
    Lignes.push_back(FicheAffichageNote->ListeEleves->Liste()->Current().Y);
    if (FActions.empty()) {
      Touche(champ, Qt::Key_Escape);
      return;
    }
    // Taken off the queue before it runs: if the action lets events through, a nested tick finds
    // the next action and not this one again.
    auto action = std::move(FActions.front());
    FActions.pop_front();
    action(champ);
  }
  std::deque<std::function<void(QWidget*)>> FActions;
  QTimer FMinuterie;
};

// The text is captured by value, because the returned action is played long after the argument has
// gone.
std::function<void(QWidget*)> Noter(const QString& Texte) {
  return [Texte](QWidget* c) {
    TaperAzerty(c, Texte);
    Touche(c, Qt::Key_Return);
  };
}

// A click on a row of a list (1: the creation row "Nouveau", which opens its field).
void CliquerLigne(TVekStringList* L, int32_t Ligne) {
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, QPoint(10, L->CellRect(0, Ligne).top() + 5));
}

// Presses "Imprimer" in the report-card dialog the first time it is shown modally.
class ImprimerAuDialogue {
 public:
  // Must be built before the dialog opens, since the call that shows it blocks; the timer then
  // finds it from inside the modal loop. Other modal widgets fail the cast and are left alone.
  ImprimerAuDialogue() {
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] {
      auto* f = qobject_cast<TFicheParamImpListeBulletin*>(QApplication::activeModalWidget());
      if (f == nullptr || FFait) return;
      // Set before the click, which may run the whole print and let further ticks in while the
      // dialog is still the active modal widget.
      FFait = true;
      f->BtnValider->click();
    });
    FMinuterie.start(5);
  }

 private:
  QTimer FMinuterie;
  bool FFait = false;
};

// Whatever a failed step leaves open is closed, so that the test ends.
class Secours {
 public:
  Secours() {
    FMinuterie.setSingleShot(true);
    QObject::connect(&FMinuterie, &QTimer::timeout, [] {
      AnnulerSaisieEnCours();
      AnnulerEditionEnCoursSaisie();
      if (FicheAppreciation != nullptr) FicheAppreciation->Repondre(ResultatAnnuler);
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    // Fifteen seconds, counted once. It fires only if events are being processed, as in a modal
    // loop left open; a test that ends sooner destroys the timer and nothing is closed.
    FMinuterie.start(15000);
  }

 private:
  QTimer FMinuterie;
};

// Points are in units of 256 and hundredths in the rest: N(12, 50) is 12 * 256 + 50 = 3122, and
// N(15) is 3840.
constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }

// A new base with English taught by Martin in 2nde A to Anne, Nolwenn and Yann, in trimester 1;
// the NOTES and BULLETINS areas over stand-in resource lists.
class Parcours : public ::testing::Test, public EcoleServices {
 protected:
  // The order matters: folders and settings first, then the base, then the column catalogue, and
  // last the areas and lists that display them. TearDown and FermerEcrans undo this, screens
  // before tables.
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    Bases = Dossier.filePath(QStringLiteral("bases"));
    QDir().mkpath(Bases);
    QDir().mkpath(Dossier.filePath(QStringLiteral("programme")));
    FixerRepertoireProgramme(Dossier.filePath(QStringLiteral("programme")));
    InitialiserRegistre(InitialiserVersion, Dossier.filePath(QStringLiteral("reglages.ini")));
    FixerInteraction(&Interaction);
    // Fixes the default locale, so that the decimal comma doesn't depend on the machine the test
    // runs on.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The resources are made by the model operations their screens call.
    Creer();
    InitialiserParametresImpression();
    ChoisirPremierTrimestre();
    Anne = Eleve(103, "Anne", ClasseA);
    Nolwenn = Eleve(104, "Nolwenn", ClasseA);
    // Enrolled as Yann, Anne, Nolwenn, while the cards are expected as Anne, Nolwenn, Yann: output
    // in order of enrolment would fail the test.
    Membre(300, ClasseA, Yann);
    Membre(301, ClasseA, Anne);
    Membre(302, ClasseA, Nolwenn);
    S = Service(Martin, Anglais, ClasseA, 0);
    ASSERT_NE(S, 0u);
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
    ConstruireCatalogueColonnes();
    Notes = InitialiserZoneNotes();
    Bulletins = InitialiserZoneBulletins();
    for (uint8_t k = 1; k <= 5; ++k) {
      DescripteurListeRessource d;
      // The set is initialised before the descriptor is copied into the table; FermerEcrans
      // releases it from there.
      InitialiserEnsemble(d.Selection);
      DescripteursListesRessources[k] = d;
      Listes[k] = std::make_unique<ZoneScriptee>(TZoneEcran::GenreListe, k);
    }
    DescripteursOnglets[OngletNotes].DernierSousOnglet = 0;
    DescripteursOnglets[OngletBulletins].DernierSousOnglet = 0;
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    DroitsConsultation.Bulletins = 1;
    LargeurClient = 1000;
    ::HauteurUtile = 700;
    ClasseLargeurEcran = 4;
    ClasseHauteurEcran = 4;
    FichierKAL.FixerCharge(true);
    // These two hooks, like the lists and areas, are global state for the screens; TearDown sets
    // them back to null.
    Ecrans.EditionEnCours = EditionEnCoursSaisie;
    Ecrans.AnnulerEditionEnCours = AnnulerEditionEnCoursSaisie;
    AssistantSaisieActif = true;
  }

  // Screens go first, while the tables they show still exist. The interaction is withdrawn before
  // the fixture's members are destroyed, as the global would otherwise point to a dead object.
  void TearDown() override {
    FermerEcrans();
    // Replaces the answer set by the test, which captures the fixture, with one that chooses no
    // file.
    Shell.ChoisirFichierEnregistrement = [](const QString&, const QString&, QString&) { return false; };
    AssistantSaisieActif = false;
    Ecrans.EditionEnCours = nullptr;
    Ecrans.AnnulerEditionEnCours = nullptr;
    VarianteBulletins = 0;
    ChoixDocuments = ChoixSelection;
    InitialiserParametresImpression();
    OublierCalendrier();
    FichierKAL.FixerCharge(false);
    FichierKAL.FixerNomFichier(QString());
    FichierKAL.FixerRepertoire(QString());
    FichierKAL.FixerModifie(false);
    DetruireToutesTables();
    LibererRegistre();
    FixerRepertoireProgramme(QString());
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }

  void FermerEcrans() {
    // The test closes the screens itself before printing and TearDown calls this again; the second
    // call finds both areas empty and does nothing.
    if (!Notes && !Bulletins) return;
    PermuterOnglet(0, 0);
    LibererFichesDifferees();
    LibererListeElevesSelection();
    for (DescripteurListeRessource& d : DescripteursListesRessources) {
      LibererEnsemble(d.Selection);
      // Back to a blank descriptor once its set is released, so that nothing later uses the
      // released set.
      d = DescripteurListeRessource{};
    }
    DescripteursOnglets[OngletNotes] = DescripteurOnglet{};
    DescripteursOnglets[OngletBulletins] = DescripteurOnglet{};
    OublierServiceCourantSelection();
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    Notes.reset();
    Bulletins.reset();
    // Built before the areas in SetUp, so destroyed after them.
    DetruireCatalogueColonnes();
  }

  static TVekSortedStringList* Choix() { return FicheListeServicesSelection->ListeServicesSelection; }
  static TVekStringList* GrilleNotes() { return FicheAffichageNote->ListeEleves->Liste(); }

  // The NOTES area of the classes, on class 2nde A and the service, in a shown window.
  void OuvrirNotes() {
    PermuterOnglet(OngletNotes, 1);
    // Read after the change of tab, which decides the current resource list.
    const uint8_t genre = ListeRessourceCourante;
    ViderEnsemble(DescripteursListesRessources[genre].Selection);
    AjouterElement(ClasseA, DescripteursListesRessources[genre].Selection);
    RafraichirAffichage(false, 1);
    ASSERT_NE(FicheAffichageNote, nullptr);
    // The row of the service isn't assumed: data rows, numbered from 1 without the fixed ones, are
    // selected one at a time until the current service is S. If none matches, the check below
    // fails.
    const int32_t lignes = Choix()->Liste()->RowCount() - Choix()->Liste()->FixedRows();
    for (int32_t d = 1; d <= lignes && ServiceCourantSelection != S; ++d) {
      Choix()->ViderSelection();
      Choix()->SelectionnerLigne(static_cast<uint32_t>(d));
      ChoisirServiceCourantSelection();
    }
    ASSERT_EQ(ServiceCourantSelection, S);
    QWidget* fenetre = FicheAffichageNote->PanelNote->window();
    fenetre->resize(1100, 700);
    // The window has to be shown, because Pilote ignores a field that isn't visible and the clicks
    // are aimed at laid-out cells. The grid is resized after the window so that its cells follow
    // the new size.
    fenetre->show();
    FicheAffichageNote->PanelNote->parentWidget()->setGeometry(0, 0, 1100, 680);
    RetaillerGrilleNotes();
    QApplication::processEvents();
  }

  // The grid row of a student, in display order.
  static int32_t Ligne(uint32_t Eleve) {
    // The search moves the current student, so the position is saved before it and restored as
    // soon as the rank is read.
    EmpilerPositionEleves();
    AllerAEnregistrement(TableEleves, Eleve);
    const uint32_t rang = PositionDansIndex(TableEleves, 3);
    DepilerPositionEleves();
    int32_t position = 0, trouvee = -1;
    // Grid lines hold the student's rank, not the number, so both sides are compared by rank. The
    // walk leaves the lines' own current record at the end.
    PremierEnregistrement(ContexteGrille->Lignes, 2);
    while (StatutTable > 0) {
      ++position;
      if (ContexteGrille->Lignes->RangEleve == rang) trouvee = position;
      EnregistrementSuivant(ContexteGrille->Lignes, 2);
    }
    // Positions count from 1 and follow the fixed rows: with one fixed row, the third line is grid
    // row 1 + 3 - 1 = 3. A student not in the grid gives -1.
    return trouvee < 0 ? -1 : GrilleNotes()->FixedRows() + trouvee - 1;
  }

  // The report card of a student of 2nde A, the area shown as a window of its own.
  void OuvrirBulletin(uint32_t Eleve) {
    PermuterOnglet(OngletBulletins, 2);
    ASSERT_NE(FicheAffichageBulletin, nullptr);
    QTabWidget* o = FicheBulletins->OngletBulletins;
    // Without a parent the tab widget is a top-level window, which the test can later activate to
    // receive the keyboard.
    o->setParent(nullptr);
    o->resize(1000, 730);
    o->show();
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);
    RafraichirAffichage(false, 1);
    TVekSortedStringList* l = FicheListeElevesSelection->ListeElevesSelection;
    l->ViderSelection();
    // Read after the refresh, which fills the list for the class. Index 0 is row 1 of the
    // selection.
    const std::vector<uint32_t> e = ElevesListeSelection();
    for (std::size_t i = 0; i < e.size(); ++i)
      if (e[i] == Eleve) l->SelectionnerLigne(static_cast<uint32_t>(i + 1));
    NoterSelectionListeElevesSelection();
    RetaillerAffichage();
  }

  static TVekStringList* GrilleBulletin() { return FicheAffichageBulletin->BulletinEleve->Liste(); }

  // The grid row of the subject's first row on the card.
  static int32_t LigneMatiere(const QString& Matiere) {
    TypeAffichageBulletin& a = FicheAffichageBulletin->Affichage;
    // Kept until the function returns, as the reads below work on this card's display.
    // TexteMatiereBulletin is given no line number, so AllerAPosition has to come first.
    GardeAffichageBulletin garde(&a);
    for (uint32_t i = 1; i <= NombreEnregistrements(a.LignesBulletin); ++i) {
      AllerAPosition(a.LignesBulletin, 1, i);
      QString m;
      TexteMatiereBulletin(m);
      // The match is exact and the first one wins. Position 1 is the first row after the fixed
      // ones; a subject that isn't on the card gives -1.
      if (m == Matiere) return static_cast<int32_t>(i) - 1 + GrilleBulletin()->FixedRows();
    }
    return -1;
  }

  // The report cards of 2nde A printed through their dialog to the PDF printer; its text. With
  // Question the file is the user's answer and the page as the base has it, else the file is
  // fixed and the page landscape.
  QString ImprimerBulletins(const QString& Nom, QuestionScriptee* Question = nullptr) {
    const QString fichier = Dossier.filePath(Nom);
    ImprimerVersPdf(fichier);
    if (Question != nullptr) {
      // An empty path is what makes the print ask for its file; the scripted answer then leads to
      // the same place as a fixed path would.
      Imprimante.FichierPdf.clear();
      Question->Reponse = fichier;
    } else {
      ParametresImpressionBulletins.Portrait[3] = 0;
    }
    FixerQuestionFichierImpression(Question);
    ReglerSelonBoutonImpression(1);
    // The screens are closed by the time this is called, so the tab, the list and the class they
    // would have left selected are set by hand.
    OngletCourant = OngletBulletins;
    ListeRessourceCourante = 3;
    ChoixDocuments = ChoixTout;
    VarianteBulletins = 3;
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);
    {
      // Alive before the blocking call that shows the dialog, and gone with this block, so it
      // can't press a later dialog.
      ImprimerAuDialogue imprimer;
      ParametrerImpressionBulletins(13, DemandeDesEcrans());
    }
    // Withdrawn before returning, because the question belongs to the caller.
    FixerQuestionFichierImpression(nullptr);
    return TextePdf(fichier);
  }

  // The search also places the table on the grade found. A missing grade gives -99, which no N of
  // positive points can equal, so the comparison fails visibly.
  static ValeurNote Note(uint32_t Devoir, uint32_t Eleve) {
    return ChercherNoteDEleve(Devoir, Eleve) ? TableNotesDEleve->Note : ValeurNote{-99};
  }

  // Declared first among the members and so destroyed last: the folder is removed after the
  // objects that may still use it.
  QTemporaryDir Dossier;
  QString Bases;
  InteractionReponses Interaction;
  ShellScripte Shell;
  EcransScriptes Ecrans;
  std::unique_ptr<TZoneEcran> Notes, Bulletins;
  // Indexed by list number, 1 to 5; slot 0 stays empty.
  std::unique_ptr<ZoneScriptee> Listes[6];
  uint32_t Anne = 0, Nolwenn = 0, S = 0;
};

// One long road in which each step uses what the one before left: the assignment, its grades, the
// comment, the cards, then the same base read back from its file.
TEST_F(Parcours, UneEcoleNeuveJusquAuBulletinImprime) {
  Secours secours;
  const QString ecole = QString::fromUtf8("Lycée Kerichen");
  // Paramètres → Etablissement: the school's name and its header, typed.
  {
    TFicheParametre f;
    f.AfficherOnglet(0);
    f.OngletParametreChange();
    f.show();
    for (auto [champ, texte] : {std::pair<QLineEdit*, QString>{f.EditNomEtablissement, ecole},
                                {f.Etablissement->Lignes[0], ecole},
                                {f.Etablissement->Lignes[1], QStringLiteral("Brest")}}) {
      champ->setFocus();
      // Selects what the field already holds, so that the typed text replaces it.
      champ->selectAll();
      TaperAzerty(champ, texte);
    }
  }
  ASSERT_EQ(NomEtablissement.EnQString(), ecole);

  // "Créer un devoir" from the grade screen: 2 typed in Coefficient, "Créer" clicked at once.
  OuvrirNotes();
  const uint32_t devoirs = NombreDevoirs();
  // Queued before AfficherCreationDevoir, to run while that call processes events. In the same way
  // the inner action is queued before the click that opens the coefficient field, and finds the
  // field open.
  QTimer::singleShot(0, [] {
    TFicheDevoir* f = FicheDevoirAffichee;
    ASSERT_NE(f, nullptr);
    QTimer::singleShot(0, [f] {
      ASSERT_NE(ChampSaisieNote, nullptr);
      QWidget* champ = ChampSaisieNote;
      const QPoint milieu = champ->rect().center();
      QTest::mouseClick(champ, Qt::LeftButton, Qt::NoModifier, milieu);
      QTest::mouseDClick(champ, Qt::LeftButton, Qt::NoModifier, milieu);
      TaperAzerty(champ, QStringLiteral("2"));
      // No Return comes first: the button has to take the value from a field still being edited.
      // The check for 2 * 256 also fails if the digit was added to an old value, as in 12.
      QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
    });
    QTest::mouseClick(f->PanelCoeffDevoir, Qt::LeftButton);
  });
  AfficherCreationDevoir();
  ASSERT_EQ(NombreDevoirs(), devoirs + 1);
  ASSERT_NE(FicheDevoirAffichee, nullptr);
  // Kept because the form is released below, while the number is needed up to the reopened base.
  const uint32_t devoir = FicheDevoirAffichee->Devoir;
  AllerAEnregistrement(TableDevoirs, devoir);
  EXPECT_EQ(TableDevoirs->Coefficient, 2 * 256);
  LibererFichesDifferees();

  // The grades typed down the column: Anne, Nolwenn, Yann in the grid's order.
  RetaillerGrilleNotes();
  ASSERT_EQ(NombreEnregistrements(ContexteGrille->Colonnes), 1u);
  const int32_t colonne = GrilleNotes()->PositionAffichee(5) - 1;
  {
    // Each Return is expected to open the field of the next row, which the row numbers check. The
    // letter a stands for an absence, read back as NoteAbsent.
    Pilote pilote({Noter(QStringLiteral("15")), Noter(QStringLiteral("12,5")), Noter(QStringLiteral("a"))});
    const QPoint p = GrilleNotes()->CellRect(colonne, Ligne(Anne)).center();
    QTest::mouseClick(GrilleNotes()->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(GrilleNotes()->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    // The clicks return once the walk is over. At least three, not exactly three, since a field
    // opened after Yann's is recorded too before Escape.
    ASSERT_GE(pilote.Lignes.size(), 3u);
    EXPECT_EQ(pilote.Lignes[0], Ligne(Anne));
    EXPECT_EQ(pilote.Lignes[1], Ligne(Nolwenn));
    EXPECT_EQ(pilote.Lignes[2], Ligne(Yann));
  }
  EXPECT_TRUE(Interaction.Messages.empty()) << Interaction.Messages.front().toStdString();
  EXPECT_EQ(Note(devoir, Anne), N(15));
  EXPECT_EQ(Note(devoir, Nolwenn), N(12, 50));
  EXPECT_EQ(Note(devoir, Yann), NoteAbsent);

  // Anne's comment, typed through the assistant opened by a double click on "Obs A".
  CreerTableFamillesGeneriques();
  CreerTableAppreciationsGeneriques();
  OuvrirBulletin(Anne);
  const QString commentaire = QString::fromUtf8("Très sérieux, à continuer.");
  {
    TVekStringList* L = GrilleBulletin();
    const int32_t ligne = LigneMatiere(QStringLiteral("Anglais"));
    ASSERT_GT(ligne, 0);
    // The column is found by name and the row by subject, so the point doesn't depend on the
    // layout; 5 pixels put it inside the cell.
    const QPoint obsA(L->XColonneNommee(QStringLiteral("ColAffichageAppreciation1")) + 5, L->CellRect(0, ligne).top() + 5);
    QWidget* carte = L->window();
    carte->activateWindow();
    // Qt reports a focus widget only when one of the application's windows is active, and the
    // typing below relies on it.
    ASSERT_TRUE(QTest::qWaitFor([carte] { return QApplication::activeWindow() == carte; }, 2000));
    bool ouverte = false;
    // Queued before the clicks that open the assistant. If it didn't open, the action returns at
    // once and ouverte stays false, which fails the test.
    Plus_tard([&] {
      TFicheAppreciation* f = FicheAppreciation;
      if (f == nullptr) return;
      ouverte = QTest::qWaitFor([f] { return QApplication::activeWindow() == f; }, 2000);
      const auto taper = [](const QString& Texte) {
        return [Texte] {
          if (!ChampSimpleEnCours) return;
          TaperAzerty(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : ChampSimpleEnCours.data(), Texte);
          QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
        };
      };
      // Each typing is queued before the click on the creation row that opens its field, for the
      // same reason. The new comment is then at row 2, under the creation row, where it is
      // selected before validating.
      Plus_tard(taper(QStringLiteral("Travail")));
      CliquerLigne(f->ListeFamille->Liste(), 1);
      Plus_tard(taper(commentaire));
      CliquerLigne(f->ListeAppreciation->Liste(), 1);
      CliquerLigne(f->ListeAppreciation->Liste(), 2);
      QTest::mouseClick(f->BtnValider, Qt::LeftButton);
    });
    QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, obsA);
    QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, obsA);
    EXPECT_TRUE(ouverte);
  }
  // AppreciationBulletin takes no student: it reads for the current one, so Anne's record is made
  // current first.
  AllerAEnregistrement(TableEleves, Anne);
  ASSERT_EQ(AppreciationBulletin(S, 1), commentaire);
  FermerEcrans();

  // The averages by hand: Anne 15, Nolwenn 12,5, Yann absent; the class (15 + 12,5) / 2, its
  // lowest and highest; each card's row of English, Anne's with her comment.
  const QLocale fr(QLocale::French, QLocale::France);
  const auto note = [&fr](double Valeur) { return fr.toString(Valeur, 'f', 2); };
  // Gives "13,75 12,50 15,00". An absence isn't a zero: counting Yann as 0 would make the average
  // 9,17 and the lowest 0,00.
  const QString classe = note((15.0 + 12.5) / 2) + u' ' + note(12.5) + u' ' + note(15.0);
  const QString lignes[] = {QStringLiteral("Anglais ") + note(15.0) + u' ' + classe + u' ' + commentaire,
                            QStringLiteral("Anglais ") + note(12.5) + u' ' + classe};
  const auto verifier = [&](const QString& Texte) {
    // A form feed separates the pages in the extracted text; the empty part after a last one is
    // dropped.
    const QStringList pages = Texte.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << Texte.toStdString();
    for (const QString& p : pages) {
      EXPECT_TRUE(p.contains(ecole)) << p.toStdString();
      EXPECT_TRUE(p.contains(QStringLiteral("Brest")));
    }
    for (int i = 0; i < 2; ++i) {
      // Runs of spaces between columns become one space, to match the rows built above.
      const QString p = pages[i].simplified();
      EXPECT_TRUE(p.contains(lignes[i])) << lignes[i].toStdString() << "\n" << p.toStdString();
      // "Anglais " has 8 characters, so mid(8, 5) is the student's average, "15,00" for Anne. With
      // a single subject the general averages equal those of English. Yann, absent, has none to
      // check.
      EXPECT_TRUE(p.contains(QStringLiteral("Moyenne Générale : ") + lignes[i].mid(8, 5) + u' ' + note(13.75))) << p.toStdString();
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Le Gall Anne")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Le Gall Nolwenn")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Le Gall Yann")));
    EXPECT_FALSE(pages[1].contains(commentaire));
  };
  // As a new base has them: the file asked under the class's and period's name in the
  // documents folder, where the user is then told it went; A4 portrait.
  QuestionScriptee question;
  const QString imprime = ImprimerBulletins(QStringLiteral("bulletins.pdf"), &question);
  ASSERT_EQ(question.Posees.size(), 1u);
  EXPECT_EQ(question.Posees[0].first, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  EXPECT_TRUE(QFileInfo(question.Posees[0].first).isDir());
  EXPECT_EQ(question.Posees[0].second, QStringLiteral("Bulletins 2nde A - 1er trimestre.pdf"));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Le document est enregistré dans le fichier :\n") + question.Reponse);
  Interaction.Messages.clear();
  // A4 is 210 x 297 mm, about 595 x 842 points, width first when upright. Text may follow the
  // size.
  EXPECT_TRUE(InfoPdf(question.Reponse, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842")))
      << InfoPdf(question.Reponse, QStringLiteral("Page size")).toStdString();
  verifier(imprime);

  // Saved under a name, closed, opened again: all there.
  AllerAEnregistrement(TableProfesseurs, 1);
  LireMotDePasseEtablissement(TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  FichierKAL.FixerNomFichier(QStringLiteral("Sans_Nom"));
  FichierKAL.FixerCharge(true);
  // Marked as modified so that the check after saving shows that the save cleared it.
  MarquerBaseModifiee();
  Shell.ChoisirFichierEnregistrement = [this](const QString&, const QString&, QString& Chemin) {
    // Given without an extension; the base is opened below as Kerichen.kal, so saving has to add
    // it.
    Chemin = Bases + QStringLiteral("/Kerichen");
    return true;
  };
  EnregistrerBaseSous();
  ASSERT_FALSE(FichierKAL.Modifie());
  ASSERT_TRUE(FermerBase());
  // The tables are gone, so the values checked below can come only from the file.
  EXPECT_EQ(TableEleves, nullptr);
  ASSERT_TRUE(OuvrirBase(Bases + QStringLiteral("/Kerichen.kal")));
  EXPECT_EQ(NomEtablissement.EnQString(), ecole);
  ASSERT_EQ(NombreDevoirs(), devoirs + 1);
  AllerAEnregistrement(TableDevoirs, devoir);
  EXPECT_EQ(TableDevoirs->Coefficient, 2 * 256);
  EXPECT_EQ(Note(devoir, Anne), N(15));
  EXPECT_EQ(Note(devoir, Nolwenn), N(12, 50));
  EXPECT_EQ(Note(devoir, Yann), NoteAbsent);
  // The trimester was chosen for the base since closed, so it is chosen again before printing.
  ChoisirPremierTrimestre();
  verifier(ImprimerBulletins(QStringLiteral("rouvert.pdf")));
}

}  // namespace
