/*
 * Exercises the menus form: its items, tool bar and commands, and the rules that decide what is
 * visible or greyed. Commands are triggered through their actions, buttons or click handlers,
 * while scripted shell, screens and interaction stand in for the dialogs and record what was
 * asked. Rules are tested apart, by filling in an EtatProgramme and reading the map that
 * CalculerEtatsMenus returns; GererInactivite is what carries such states to the real widgets and
 * runs commands that had to wait. Files are real, in a temporary folder. Much of the state is
 * global, so the fixtures reset it and tests that install callbacks or pointers to local objects
 * take them out again.
 */
#include "EcnMenus.h"

#include "../model/BaseExemple.h"
#include "EcnOnglets.h"
#include "InteractionScriptee.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "EcransScriptes.h"
#include "EcrivainVek.h"
#include "KalClasse.h"
#include "KalJourFerie.h"
#include "KalShell.h"
#include "ShellScripte.h"
#include "ParamRegistre.h"
#include "VCLListeTriee.h"
#include "VekSpeedButton.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

QString U(const char* t) { return QString::fromUtf8(t); }

class Menus : public ::testing::Test {
 protected:
  // The menus form's own answers; the password dialogs and the establishment password as
  // without a window.
  ShellScripte Shell{&InterfaceShellFenetres()};
  EcransScriptes Ecrans;
  // The form is built last, once the folder, the settings and the interaction it may use are in
  // place and no base is marked as loaded.
  void SetUp() override {
    Shell.SaisirMotDePasseProfesseur = [] { return false; };
    Shell.SaisirMotDePasseInitial = [] { return false; };
    // Calls the base class's answer on a temporary object instead of the one that works with
    // windows.
    Shell.LireMotDePasseEtablissement = [](TypeMotDePasseCode& b) { TInterfaceShell().LireMotDePasseEtablissement(b); };
    ASSERT_TRUE(Dossier.isValid());
    Bases = Dossier.path() + QStringLiteral("/bases");
    QDir().mkpath(Bases);
    QDir().mkpath(Dossier.path() + QStringLiteral("/programme"));
    FixerRepertoireProgramme(Dossier.path() + QStringLiteral("/programme"));
    InitialiserRegistre(InitialiserVersion, Dossier.path() + QStringLiteral("/reglages.ini"));
    FixerInteraction(&Interaction);
    FixerMarquageBase(nullptr);  // the marking of a main window left by another test
    FichierKAL.FixerCharge(false);
    Fiche = new TFicheMenus;
    FicheMenus = Fiche;
  }
  // Deletes the form first, then brings the globals back to a state without a base, so that the
  // next test does not inherit a file name, a modified mark or a current teacher.
  void TearDown() override {
    delete Fiche;
    FicheMenus = nullptr;
    // Callbacks installed by a test often capture its local variables, which no longer exist here.
    // They are replaced before the base is released, so nothing in that work can call them.
    Shell.ChoisirFichierEnregistrement = [](const QString&, const QString&, QString&) { return false; };
    Shell.ChoisirFichiersOuverture = nullptr;
    Ecrans.AnnulerEditionEnCours = [] { return false; };
    Ecrans.EditionEnCours = [] { return false; };
    Ecrans.TerminerEditionEnCours = nullptr;
    FixerCommandeApresSaisie(false);
    Shell.SaisirMotDePasseInitial = [] { return false; };
    FixerInteraction(nullptr);
    FichierKAL.FixerCharge(false);
    FichierKAL.FixerNomFichier(QString());
    FichierKAL.FixerRepertoire(QString());
    FichierSauvegarde.FixerModifie(false);
    LibererBase();
    LibererRegistre();
    FixerRepertoireProgramme(QString());
    ProfesseurCourant = 0;
  }
  // Creates an empty file and gives its path. That is enough for the recent bases, where the tests
  // look at whether a file is present and not at its content.
  QString Fichier(const QString& Nom) {
    QString c = Bases + u'/' + Nom;
    QFile f(c);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return c;
  }

  QTemporaryDir Dossier;
  QString Bases;
  InteractionScriptee Interaction;
  TFicheMenus* Fiche = nullptr;
};

struct Element {
  const char* Nom;
  const char* Legende;
  const char* Raccourci;
  int Tag;
};

// Checks a sample of items from both menu bars and the popup. The Tag matters as much as the
// caption, since handlers shared by several items tell them apart by it.
TEST_F(Menus, ItemsCarryTheirCaptionShortcutAndTag) {
  const Element cas[] = {
      {"CmdNouvelleBase", "&Nouvelle base", "", 0},
      {"CmdChargerBase", "&Ouvrir une base ...", "Ctrl+O", 0},
      {"ReouvrirUneBase", "Rouvrir une base", "", 0},
      {"CmdBase3", "Base 3", "", 3},
      {"CmdImportGroupes", "des liens élève/groupe...", "", 2},
      {"CmdEnregistrer", "&Enregistrer", "Ctrl+E", 0},
      {"CmdImpressionContexte", "&Imprimer", "Ctrl+I", 0},
      {"RecuprerUneBaseCompactee", "Récupérer une base compactée", "", 1},
      {"CmdQuitter", "&Quitter", "Ctrl+Q", 0},
      {"CmdToutSelectionner", "&Tout sélectionner", "Ctrl+A", 0},
      {"CmdDefinirExtraction", "Définir une extraction\tCtrl+E", "", 0},
      {"CmdExtraireSelection", "E&xtraire la sélection", "Ctrl+X", 0},
      {"MenuAfficherDonnees", "RESSOURCES", "Ctrl+D", 100},
      {"MenuAfficherDonneesclassesFiche", "Fiches élèves", "", 132},
      {"MenuAfficherDonneesElevesFiche", "Fiches élèves", "Ctrl+K", 152},
      {"MenuAfficherServices", "SERVICES", "Ctrl+S", 200},
      {"MenuAfficherServicesParEleves", "    Par élèves", "", 250},
      {"MenuAfficherNotes", "NOTES", "Ctrl+N", 300},
      {"MenuAfficherResultatsClassesGraphes", "Graphes", "", 422},
      {"MenuAfficherResultatsEcartis", "    Ecartis", "", 440},
      {"MenuAfficherBulletins", "BULLETINS", "Ctrl+B", 500},
      {"MenuAfficherSaisieAppreciations", "    Saisie des appréciations", "", 540},
      {"CmdParametres", "PARAMETRES...", "", 1},
      {"CmdEditionMetaMatieres", "   &Matières d'équivalence", "", 6},
      {"CmdPreferences", "&PREFERENCES...", "", 0},
      {"CmdAutorisations", "   Autorisations", "", 2},
      {"Apropos1", "A propos ...", "", 0},
      {"Chargerunebase1", "&Ouvrir une base ...", "Ctrl+O", 0},
      {"ReouvrirUneBaseDebut", "Rouvrir une base", "", 0},
      {"CmdBaseDebut5", "Base 5", "", 5},
      {"Quitter1", "&Quitter", "Ctrl+Q", 0},
      {"PopupBase2", "Base 2", "", 2},
  };
  for (const Element& e : cas) {
    QAction* a = Fiche->Element(QString::fromLatin1(e.Nom));
    ASSERT_NE(a, nullptr) << e.Nom;
    EXPECT_EQ(a->text(), U(e.Legende)) << e.Nom;
    // An empty text gives an empty key sequence, so this also proves that items listed without a
    // shortcut have none. "Définir une extraction" shows Ctrl+E as text after a tab, yet does not
    // own the key.
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(e.Raccourci))) << e.Nom;
    EXPECT_EQ(a->property("Tag").toInt(), e.Tag) << e.Nom;
  }
}

TEST_F(Menus, MenuBarsAndAfficherTagsFollowTheTables) {
  auto titres = [](const QList<QMenu*>& Menus) {
    QStringList t;
    for (QMenu* m : Menus) t << m->title();
    return t;
  };
  EXPECT_EQ(titres(Fiche->MenuCharge), (QStringList{"&Fichier", "&Editer", "E&xtraire", "&Afficher", U("&Paramètres"), "?"}));
  EXPECT_EQ(titres(Fiche->MenuDebut), (QStringList{"&Fichier", "?"}));
  // Every item of "Afficher" with a tag, in menu order.
  std::vector<int> tags;
  // A std::function, because the walk calls itself. An item that opens a submenu is replaced by
  // its children, so its own Tag is not collected: 131 and 132 are in the list, but no 130.
  std::function<void(QMenu*)> parcourir = [&](QMenu* m) {
    for (QAction* a : m->actions()) {
      if (a->menu() != nullptr)
        parcourir(a->menu());
      else if (!a->isSeparator())
        tags.push_back(a->property("Tag").toInt());
    }
  };
  parcourir(Fiche->MenuCharge[3]);
  const std::vector<int> attendus = {100, 110, 120, 131, 132, 141, 142, 151, 152, 200, 210, 220, 230, 240, 250, 300,
                                     310, 320, 330, 340, 400, 411, 412, 421, 422, 430, 440, 500, 510, 520, 530, 540};
  EXPECT_EQ(tags, attendus);
  EXPECT_EQ(Fiche->PopupReouvrir->actions().size(), 5);
}

// Qt treats a shortcut owned by two active actions as ambiguous and triggers neither, so a second
// Ctrl+E would stop saving from the keyboard.
TEST_F(Menus, CtrlEBelongsToSaveOnly) {
  int total = 0;
  for (QAction* a : Fiche->findChildren<QAction*>())
    if (a->shortcut() == QKeySequence(QStringLiteral("Ctrl+E"))) ++total;
  EXPECT_EQ(total, 1);
  EXPECT_EQ(Fiche->Element("CmdEnregistrer")->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
}

// The digits of a Tag are area, page and view: 422 is area 4, page 2, view 2. With a zero page
// digit the last page shown is used, counted from 0, and the view becomes 1: 100 with last page 4
// gives page 5, view 1. With a page digit the last page is ignored, as for 340 with 2.
TEST(AfficherTags, DecodeAreaPageAndView) {
  struct Cas {
    int Tag, Dernier;
    CibleAffichage Attendu;
  } cas[] = {
      {100, 4, {1, 5, 1}},  // the area item on the students page: its list view
      {110, 4, {1, 1, 0}},  // a page item: no view, no new layout
      {152, 0, {1, 5, 2}},
      {422, 0, {4, 2, 2}},
      {500, 0, {5, 1, 1}},
      {340, 2, {3, 4, 0}},
  };
  for (const Cas& c : cas) {
    CibleAffichage r = DecoderTagAfficher(c.Tag, c.Dernier);
    EXPECT_EQ(r.Onglet, c.Attendu.Onglet) << c.Tag;
    EXPECT_EQ(r.SousOnglet, c.Attendu.SousOnglet) << c.Tag;
    EXPECT_EQ(r.Vue, c.Attendu.Vue) << c.Tag;
  }
}

TEST(FiltresDialogue, LabelsCarryTheirPatterns) {
  // Labels and patterns alternate between bars in the source text, while Qt wants one text per
  // filter, joined by ";;". A label that already ends with its pattern in brackets is kept as it
  // is, so the pattern does not appear twice.
  EXPECT_EQ(FiltreDialogue(U("Bases Eskolan (*.kal)|*.kal|Versions précédentes (*.kal.bak)|*.kal.bak|(*.bak)|*.bak")),
            U("Bases Eskolan (*.kal);;Versions précédentes (*.kal.bak);;(*.bak)"));
  // Here the label has no pattern, so it is added, and the semicolon between patterns becomes the
  // space that Qt expects.
  EXPECT_EQ(FiltreDialogue(QStringLiteral("Textes|*.txt;*.csv")), QStringLiteral("Textes (*.txt *.csv)"));
}

TEST_F(Menus, RecentBasesShowPresentFilesAndAbsentMedia) {
  const QString a = Fichier("a.kal"), b = Fichier("b.kal"), c = Fichier("c.kal");
  const QString absent = Dossier.path() + QStringLiteral("/cle-usb/d.kal");
  // The most recent comes first: entry 1 is the absent medium, then c, b, a.
  for (const QString& p : {a, b, c, absent}) AjouterBaseRecente(p);
  // The folder of this file still exists, so the base counts as deleted and its entry is hidden.
  // The folder of "d.kal" does not exist, which is read as a medium not plugged in, and that entry
  // stays.
  QFile::remove(b);
  Fiche->MettreAJourBasesRecentes();
  // Entries are absent medium, c, b, a and an empty one. Hiding b leaves a gap and the others keep
  // their numbers, so a is still shown as "4:".
  const bool visibles[] = {true, true, false, true, false};
  for (int n = 1; n <= 5; ++n)
    for (const char* p : {"CmdBase", "CmdBaseDebut", "PopupBase"})
      EXPECT_EQ(Fiche->Element(QString::fromLatin1(p) + QString::number(n))->isVisible(), visibles[n - 1]) << p << n;
  EXPECT_EQ(Fiche->Element("CmdBase2")->text(), QStringLiteral("2:  ") + QDir::toNativeSeparators(c));
  EXPECT_EQ(Fiche->Element("PopupBase4")->text(), QStringLiteral("4:  ") + QDir::toNativeSeparators(a));

  // Choosing the entry of the absent medium says so and opens nothing.
  Fiche->Element("CmdBaseDebut1")->trigger();
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], U("Cette base n'est pas accessible"));
  EXPECT_EQ(Interaction.Genres[0], GenreInformation);
  EXPECT_FALSE(FichierKAL.Charge());
}

// Entry 2 is not set, so entry 3 is hidden although its file exists. A deleted file, by contrast,
// hides its own entry and lets the following ones through.
TEST_F(Menus, AnEmptyRecentEntryEndsTheList) {
  EcrireParametreSession(QStringLiteral("Base 1"), Fichier("a.kal"));
  EcrireParametreSession(QStringLiteral("Base 3"), Fichier("c.kal"));
  Fiche->MettreAJourBasesRecentes();
  EXPECT_TRUE(Fiche->Element("CmdBase1")->isVisible());
  EXPECT_FALSE(Fiche->Element("CmdBase3")->isVisible());
}

// Follows one base through creation, saving under a name, closing and opening again by the dialog
// and by the recent entry. Each step relies on the state left by the one before, so the order
// cannot be changed.
TEST_F(Menus, NewBaseSavedUnderANameThenReopenedThroughTheCommands) {
  Shell.SaisirMotDePasseInitial = [] { return true; };
  Fiche->Element("Nouvellebase1")->trigger();
  ASSERT_TRUE(FichierKAL.Charge());
  EXPECT_EQ(FichierKAL.NomFichier(), QStringLiteral("Sans_Nom"));
  EXPECT_TRUE(FichierKAL.Modifie());

  const QString chemin = Bases + U("/Collège.kal");
  Shell.ChoisirFichierEnregistrement = [&](const QString&, const QString&, QString& Chemin) {
    Chemin = chemin;
    return true;
  };
  Fiche->Element("CmdEnregistrerSous")->trigger();
  ASSERT_TRUE(QFileInfo::exists(chemin));
  EXPECT_FALSE(FichierKAL.Modifie());
  EXPECT_TRUE(Fiche->Element("CmdBase1")->isVisible());

  // A new base: the saved one is closed without a question.
  Fiche->Element("CmdNouvelleBase")->trigger();
  EXPECT_EQ(FichierKAL.NomFichier(), QStringLiteral("Sans_Nom"));
  EXPECT_TRUE(Interaction.Messages.empty());

  // Opening: the dialog starts on the most recent base with the first filter.
  QString dossierVu, nomVu;
  int indexVu = 0;
  // Runs inside the trigger below, so it keeps what it was given for the checks that follow. The
  // folder and name expected there are those of the base saved a moment ago, the latest in the
  // recent list.
  Shell.ChoisirFichiersOuverture = [&](const QString& D, const QString& N, const QString& F, int I, bool M, QStringList& C) {
    dossierVu = D;
    nomVu = N;
    indexVu = I;
    EXPECT_FALSE(M);
    EXPECT_TRUE(F.startsWith(QStringLiteral("Bases Eskolan (*.kal);;")));
    C = QStringList{chemin};
    return true;
  };
  Interaction.ReponseParDefaut = mrNo;  // do not save the new empty base
  Fiche->Element("CmdChargerBase")->trigger();
  EXPECT_EQ(QDir(dossierVu), QDir(Bases));
  EXPECT_EQ(nomVu, U("Collège.kal"));
  EXPECT_EQ(indexVu, 1);
  ASSERT_TRUE(FichierKAL.Charge());
  EXPECT_EQ(FichierKAL.NomFichier(), U("Collège.kal"));

  // Closing the save-as dialog changes nothing.
  Shell.ChoisirFichierEnregistrement = [](const QString&, const QString&, QString&) { return false; };
  Fiche->Element("CmdEnregistrerSous")->trigger();
  EXPECT_EQ(FichierKAL.NomFichier(), U("Collège.kal"));

  // The recent entry reopens it too.
  Fiche->Element("CmdNouvelleBase")->trigger();
  EXPECT_EQ(FichierKAL.NomFichier(), QStringLiteral("Sans_Nom"));
  // The new base has not been saved under a name, so it has taken no place among the recent ones
  // and entry 1 is still the saved file.
  Fiche->Element("CmdBase1")->trigger();
  EXPECT_EQ(FichierKAL.NomFichier(), U("Collège.kal"));
}

// "Enregistrer" writes the file the base was opened from, whatever the case of its extension,
// and the recent entry then opens the saved base; a base opened under another extension is
// written as ".kal" after the message, and the recent entry leads to that file.
TEST_F(Menus, EnregistrerEcritLeFichierOuvertEtLaBaseRecenteLeRouvre) {
  const struct {
    const char* Ouverte;
    const char* Ecrite;
    bool Message;
  } cas[] = {
      {"Lycée.KAL", "Lycée.KAL", false},
      {"Lycée.Kal", "Lycée.Kal", false},
      {"Copie.TUT", "Copie.TUT", false},
      {"Lycée.bak", "Lycée.kal", true},
  };
  Shell.SaisirMotDePasseInitial = [] { return true; };
  Interaction.ReponseParDefaut = mrNo;  // no saving when a base is closed
  // Raised for each case, so the year saved runs from "2041-2042" to "2044-2045" and a value left
  // over from an earlier case cannot pass for the right one.
  int annee = 2040;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Ouverte);
    // Starts each case with an empty folder, because the test ends by comparing its whole content.
    QDir(Bases).removeRecursively();
    QDir().mkpath(Bases);
    Fiche->Element("CmdNouvelleBase")->trigger();
    ASSERT_TRUE(FichierKAL.Charge());
    const QString ouverte = Bases + u'/' + U(c.Ouverte);
    Shell.ChoisirFichierEnregistrement = [&](const QString&, const QString&, QString& Chemin) {
      Chemin = ouverte;
      return true;
    };
    Fiche->Element("CmdEnregistrerSous")->trigger();
    ASSERT_TRUE(QFileInfo::exists(ouverte));
    Fiche->Element("CmdNouvelleBase")->trigger();
    // Opens the base again through the recent entry, so that the save below works on a base opened
    // from this file and not on one that was just given its name.
    Fiche->Element("CmdBase1")->trigger();
    ASSERT_EQ(FichierKAL.NomFichier(), U(c.Ouverte));

    ++annee;
    const QString texte = QString::number(annee) + u'-' + QString::number(annee + 1);
    ModifierAnneeScolaire(texte);
    ASSERT_TRUE(FichierKAL.Modifie());
    Interaction.Messages.clear();
    Fiche->Element("CmdEnregistrer")->trigger();
    EXPECT_FALSE(FichierKAL.Modifie());
    EXPECT_EQ(Interaction.Messages.size(), c.Message ? 1u : 0u);
    QStringList attendus = {U(c.Ecrite), U(c.Ouverte)};
    // A save over the opened file keeps the previous version beside it, always with the lower-case
    // ending: "Lycée.KAL" gives "Lycée.kal.bak". The ".bak" case writes a new file instead, so the
    // folder then holds just the two names above.
    if (!c.Message) attendus = {U(c.Ouverte), QFileInfo(U(c.Ouverte)).completeBaseName() + QStringLiteral(".kal.bak")};
    attendus.sort();
    EXPECT_EQ(QDir(Bases).entryList(QDir::Files, QDir::Name), attendus);

    Fiche->Element("CmdNouvelleBase")->trigger();
    // Makes sure that the year is no longer in memory, so that finding it after the next opening
    // proves it was read from the file.
    EXPECT_NE(AnneeScolaire.EnQString(), texte);
    Fiche->Element("CmdBase1")->trigger();
    ASSERT_TRUE(FichierKAL.Charge());
    EXPECT_EQ(FichierKAL.NomFichier(), U(c.Ecrite));
    EXPECT_EQ(AnneeScolaire.EnQString(), texte);
  }
}

// A value refused by the entry it was typed in: the command does nothing.
TEST_F(Menus, CommandsDoNothingWhileTheValueTypedIsRefused) {
  Ecrans.EditionEnCours = [] { return true; };
  // False means that the entry keeps its refused value and goes on, which is how the command
  // learns that it must give up.
  Ecrans.TerminerEditionEnCours = [] { return false; };
  Fiche->Element("Nouvellebase1")->trigger();
  EXPECT_FALSE(FichierKAL.Charge());
  Fiche->OpenBtn->OnClick(Fiche->OpenBtn);
  Fiche->GererInactivite();
  EXPECT_FALSE(FichierKAL.Charge());
  // The entry is over now, and the pass that follows must still load nothing: a refused command is
  // dropped, not kept for later.
  Ecrans.EditionEnCours = [] { return false; };
  Fiche->GererInactivite();
  EXPECT_FALSE(FichierKAL.Charge());
}

// A command given while an entry runs ends it, and runs at the first idle pass after its end; so
// does an automatic save that came meanwhile, without ending the entry.
TEST_F(Menus, CommandsRunOnceTheEntryTheyEndedHasEnded) {
  int validations = 0;
  bool enCours = true;
  Ecrans.EditionEnCours = [&] { return enCours; };
  // Counts the call and reports success, yet enCours stays true: the entry has accepted its value
  // but is still unwinding, which is the moment this test is about.
  Ecrans.TerminerEditionEnCours = [&] { return ++validations, true; };
  Fiche->Element("Nouvellebase1")->trigger();
  EXPECT_EQ(validations, 1);
  EXPECT_TRUE(CommandeApresSaisie()) << "the walk goes on after the entry";
  // A pass that comes while the entry still runs must leave the command waiting.
  Fiche->GererInactivite();
  EXPECT_FALSE(FichierKAL.Charge());
  enCours = false;
  Fiche->GererInactivite();
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_FALSE(CommandeApresSaisie());
  // One more pass with nothing waiting, before the part about the automatic save.
  Fiche->GererInactivite();

  ASSERT_TRUE(FichierKAL.Modifie());
  // Marks the automatic copy as out of date, so that the cleared mark further down shows that the
  // save took place.
  FichierSauvegarde.FixerModifie(true);
  const bool sauvegardeAvant = SauvegardeAutoActive;
  SauvegardeAutoActive = true;
  enCours = true;
  // The entry runs again, so the copy stays out of date for now. The count of validations must not
  // move, because a save started by the timer may not end what the user is typing.
  Fiche->SauvegarderBase();
  EXPECT_TRUE(FichierSauvegarde.Modifie());
  EXPECT_EQ(validations, 1) << "the automatic save ended the entry";
  enCours = false;
  Fiche->GererInactivite();
  EXPECT_FALSE(FichierSauvegarde.Modifie());
  EXPECT_TRUE(QFile::exists(NomSauvegardeAutomatique()));
  SauvegardeAutoActive = sauvegardeAvant;
}

TEST_F(Menus, AutosaveButtonsAndInterval) {
  struct Cas {
    int Index;
    int Ms;
  } cas[] = {{0, 300000}, {2, 900000}, {11, 3600000}};
  // Each step of the combo is worth five minutes, starting at five: index 2 gives 3 x 5 = 15
  // minutes, or 900000 ms, and index 11 gives an hour.
  for (const Cas& c : cas) {
    Fiche->ComboIntervalle->setCurrentIndex(c.Index);
    EXPECT_EQ(Fiche->TimerSauvegarde->interval(), c.Ms);
    EXPECT_EQ(IntervalleSauvegardeAuto, c.Index);
  }
  Fiche->BtnDesactiverSauvegardeAutomatique->OnClick(Fiche->BtnDesactiverSauvegardeAutomatique);
  EXPECT_FALSE(SauvegardeAutoActive);
  EXPECT_FALSE(Fiche->TimerSauvegarde->isActive());
  // Asked relative to the panel, since the tool bar itself is not shown in this test.
  EXPECT_FALSE(Fiche->ComboIntervalle->isVisibleTo(Fiche->SpeedPanel));
  Fiche->BtnActiverSauvegardeAutomatique->OnClick(Fiche->BtnActiverSauvegardeAutomatique);
  EXPECT_TRUE(SauvegardeAutoActive);
  EXPECT_TRUE(Fiche->TimerSauvegarde->isActive());
  EXPECT_TRUE(Fiche->ComboIntervalle->isVisibleTo(Fiche->SpeedPanel));

  // The settings of a base reach the timer through the combo.
  IntervalleSauvegardeAuto = 5;
  // The setting changed above is a plain variable and moves nothing by itself. This call hands it
  // to the combo, whose change then sets the timer: index 5 gives 30 minutes.
  AppliquerSauvegardeAuto();
  EXPECT_EQ(Fiche->ComboIntervalle->currentIndex(), 5);
  EXPECT_EQ(Fiche->TimerSauvegarde->interval(), 1800000);
  InitialiserSauvegardeAuto();
}

// The tool bar is readable: a glyph and a hint on each command and autosave button, the interval
// and the area captions wide enough for their texts.
TEST_F(Menus, ToolBarButtonsShowWhatTheyDo) {
  Fiche->SpeedPanel->resize(640, 33);
  for (const char* nom : {"OpenBtn", "ReouvreBtn", "RechercheBtn", "SaveBtn", "PrintBtn", "ExitBtn",
                          "BtnDesactiverSauvegardeAutomatique", "BtnActiverSauvegardeAutomatique"}) {
    auto* b = qobject_cast<TVekSpeedButton*>(Fiche->Controle(QString::fromLatin1(nom)));
    ASSERT_NE(b, nullptr) << nom;
    EXPECT_FALSE(b->Glyph().isNull()) << nom;
    EXPECT_LE(b->Glyph().width(), b->width()) << nom;
    EXPECT_LE(b->Glyph().height(), b->height()) << nom;
    EXPECT_FALSE(b->toolTip().isEmpty()) << nom;
    // Some of the glyph is drawn: not every pixel is the transparent colour.
    const QImage g = b->Glyph();
    // Takes the top left pixel as the background colour. One pixel that differs is enough to say
    // that something is drawn, and the loops stop there.
    const QRgb fond = g.pixel(0, 0);
    bool dessine = false;
    for (int y = 0; y < g.height() && !dessine; ++y)
      for (int x = 0; x < g.width() && !dessine; ++x) dessine = g.pixel(x, y) != fond;
    EXPECT_TRUE(dessine) << nom;
  }
  QComboBox* c = Fiche->ComboIntervalle;
  const int arrow = c->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The scroll bar's thickness serves as the width of the drop-down arrow, which takes its room
  // from the text.
  EXPECT_GE(c->width(), QFontMetrics(c->font()).horizontalAdvance(QStringLiteral("15 mn")) + arrow);
  for (const char* nom : {"BtnAffDonnees", "BtnAffServices", "BtnAffNotes", "BtnAffResultats", "BtnAffBulletins"}) {
    auto* b = qobject_cast<TVekSpeedButton*>(Fiche->Controle(QString::fromLatin1(nom)));
    ASSERT_NE(b, nullptr) << nom;
    EXPECT_GE(b->width(), QFontMetrics(b->font()).horizontalAdvance(b->Caption()) + 4) << nom;
  }
  // The area buttons stand side by side inside their panel.
  EXPECT_LE(Fiche->Controle("BtnAffResultats")->geometry().right(), Fiche->PanelDonnees->width());
  // QRect::right() is the last column inside the button, x + width - 1, so the neighbour starts
  // one further with no gap and no overlap.
  EXPECT_EQ(Fiche->Controle("BtnAffServices")->x(), Fiche->Controle("BtnAffDonnees")->geometry().right() + 1);
  // Turns automatic saving on first, so that the picture written also shows the interval box.
  if (qEnvironmentVariableIsSet("ESKOLAN_GRAB")) {
    Fiche->BtnActiverSauvegardeAutomatique->OnClick(Fiche->BtnActiverSauvegardeAutomatique);
    Fiche->SpeedPanel->grab().save(QStringLiteral("/tmp/barre-outils.png"));
  }
}

// Each area button is as wide as its caption at the panel's font asks, however it was measured.
TEST_F(Menus, TheAreaButtonsAreAsWideAsTheirCaptions) {
  const QFontMetrics mesure(Fiche->PanelDonnees->font());
  for (const char* nom : {"BtnAffDonnees", "BtnAffServices", "BtnAffNotes", "BtnAffResultats", "BtnAffBulletins"}) {
    auto* b = qobject_cast<TVekSpeedButton*>(Fiche->Controle(QString::fromLatin1(nom)));
    ASSERT_NE(b, nullptr) << nom;
    // Ten pixels are added to the caption, with 69 as the least width: a caption measuring 50
    // keeps 69, one measuring 80 gets 90.
    EXPECT_EQ(b->width(), std::max(69, mesure.horizontalAdvance(b->Caption()) + 10)) << nom;
  }
}

// The interval box is as wide as Qt's own measure of it asks, though its texts were measured
// ahead, wherever that was.
TEST_F(Menus, TheIntervalBoxIsAsWideAsItAsks) {
  // Takes the measurements on another thread and waits for them, so that they are complete before
  // the second form is built.
  std::thread(PreparationBarreOutils()).join();
  // The first form was built in SetUp, before the measurements above, and the second after them;
  // both must end up with the same width as Qt's own measure. The second belongs to this loop,
  // while TearDown deletes the first.
  for (TFicheMenus* f : {Fiche, new TFicheMenus}) {
    QComboBox* c = f->ComboIntervalle;
    EXPECT_EQ(c->width(), std::max(43, c->sizeHint().width()));
    EXPECT_EQ(c->height(), 14);
    if (f != Fiche) delete f;
  }
}

// The screens feed the menu states: "Tout sélectionner" is greyed once every row of the current
// resource list is selected.
TEST_F(Menus, EveryRowSelectedIsReadFromTheCurrentList) {
  TVekSortedStringList liste;
  liste.AjouterColonne(QStringLiteral("Nom"), 80, {}, {}, {}, {}, QString());
  liste.FixerNombreLignes(3, 0);
  // The state is read from the list that ListeRessourceCourante points to, so both the descriptor
  // and the number have to be set.
  DescripteursListesRessources[3].Liste = &liste;
  ListeRessourceCourante = 3;
  EXPECT_FALSE(EtatProgrammeCourant().Ecrans.TousSelectionnes);
  liste.SelectionnerLigne(1);
  liste.SelectionnerLigne(2);
  EXPECT_FALSE(EtatProgrammeCourant().Ecrans.TousSelectionnes);
  liste.SelectionnerLigne(3);
  EXPECT_TRUE(EtatProgrammeCourant().Ecrans.TousSelectionnes);
  // The list is local to this test, so the global descriptor must let go of it before it is
  // destroyed.
  DescripteursListesRessources[3].Liste = nullptr;
  ListeRessourceCourante = 0;
  EXPECT_FALSE(EtatProgrammeCourant().Ecrans.TousSelectionnes);
}

// ---- Menu states ----

struct CasEtat {
  const char* Libelle;
  // Changes the few fields that the case is about; the rest comes from Charge(), a loaded base
  // with default values.
  std::function<void(EtatProgramme&)> Preparer;
  const char* Element;
  bool Visible, Actif;
};

EtatProgramme Charge() {
  EtatProgramme e;
  e.Charge = true;
  return e;
}

// Tests the rules without a form. Hidden and greyed are separate answers: for Professeur 5 the
// extraction menu is neither visible nor active, while the teachers page stays visible but greyed.
// With Liste 5 in the services, grouping is even hidden and active at once, so neither flag may be
// worked out from the other.
TEST(EtatsMenus, RulesTable) {
  // Several cases come in pairs that differ by one field, which shows what the rule depends on.
  // PremierGraphe 4 greys printing and 1 allows it; list 3 in area 1 can be printed once
  // FichesElevesAffichees is set.
  const CasEtat cas[] = {
      {"teacher: no extraction menu", [](EtatProgramme& e) { e.Professeur = 5; }, "MenuExtraction", false, false},
      {"teacher: teachers page greyed", [](EtatProgramme& e) { e.Professeur = 5; }, "MenuAfficherDonneesProfesseurs", true, false},
      {"teacher: no per-teacher grades", [](EtatProgramme& e) { e.Professeur = 5; }, "MenuAfficherNotesSaisieProf", false, false},
      {"PC 1: no statements", [](EtatProgramme& e) { e.Professeur = 1; }, "MenuAfficherNotesReleveNotes", false, false},
      {"PC 1: no simulations", [](EtatProgramme& e) { e.Professeur = 1; }, "MenuAfficherResultatsSimulations", false, false},
      {"PC 1: no report cards", [](EtatProgramme& e) { e.Professeur = 1; }, "MenuAfficherBulletins", false, false},
      {"PC 1: report-card button off", [](EtatProgramme& e) { e.Professeur = 1; }, "BtnAffBulletins", true, false},
      {"not loaded: area buttons off", [](EtatProgramme& e) { e.Charge = false; }, "BtnAffNotes", true, false},
      {"all rows selected", [](EtatProgramme& e) { e.Liste = 3; e.Ecrans.TousSelectionnes = true; }, "CmdToutSelectionner", true, false},
      {"some rows selected", [](EtatProgramme& e) { e.Liste = 3; }, "CmdToutSelectionner", true, true},
      {"head, teachers, none selected", [](EtatProgramme& e) { e.Liste = 2; }, "CmdGenererCopieProf", true, false},
      {"head, teachers selected", [](EtatProgramme& e) { e.Liste = 2; e.SelectionNonVide = true; }, "CmdGenererCopieProf", true, true},
      {"teacher generates his own", [](EtatProgramme& e) { e.Professeur = 4; }, "CmdGenererCopieProf", true, true},
      {"evolution graph first: no print",
       [](EtatProgramme& e) { e.Onglet = 4; e.Ecrans.ResultatsClassesGraphes = true; e.Ecrans.PremierGraphe = 4; },
       "CmdImpressionContexte", true, false},
      {"bar graph first: print",
       [](EtatProgramme& e) { e.Onglet = 4; e.Ecrans.ResultatsClassesGraphes = true; e.Ecrans.PremierGraphe = 1; },
       "PrintBtn", true, true},
      {"no printing right", [](EtatProgramme& e) { e.Droits[4] = 0; e.Onglet = 2; }, "CmdImpressionContexte", false, false},
      {"class list without a view: no print", [](EtatProgramme& e) { e.Onglet = 1; e.Liste = 3; }, "CmdImpressionContexte", true, false},
      {"class student sheets: print",
       [](EtatProgramme& e) { e.Onglet = 1; e.Liste = 3; e.Ecrans.FichesElevesAffichees = true; }, "CmdImpressionContexte", true, true},
      {"saved base: save button off", [](EtatProgramme&) {}, "SaveBtn", true, false},
      {"modified base: save button on", [](EtatProgramme& e) { e.Modifie = true; }, "SaveBtn", true, true},
      {"consultation modes never", [](EtatProgramme&) {}, "CmdModeConsult", false, false},
      {"teacher entry: no new base", [](EtatProgramme& e) { e.Charge = false; e.EntreeEnseignant = true; }, "Nouvellebase1", false, false},
      {"ecartis hidden by the option", [](EtatProgramme& e) { e.MasquerOngletEcartis = true; }, "MenuAfficherResultatsEcartis", true, false},
      {"calendar: teacher sees it greyed", [](EtatProgramme& e) { e.Professeur = 3; }, "CmdCalendrier", true, false},
      {"PC 1 edits the equivalences", [](EtatProgramme& e) { e.Professeur = 1; }, "CmdEditionMetaMatieres", true, true},
      {"level on the classes list", [](EtatProgramme& e) { e.Onglet = 1; e.Liste = 3; e.NombreSelection = 2; }, "CmdAffecterNiveau", true, true},
      {"no level in the notes area", [](EtatProgramme& e) { e.Onglet = 3; e.Liste = 3; e.NombreSelection = 2; }, "CmdAffecterNiveau", false, false},
      {"assignment list: define extraction", [](EtatProgramme& e) { e.Ecrans.ListeDevoirsAffichee = true; }, "CmdDefinirExtraction", true, true},
      {"services: deletion greyed without rows", [](EtatProgramme& e) { e.Onglet = 2; e.Liste = 3; }, "CmdSupprimerSelectionServices", true, false},
      {"services: deletion of the selected rows",
       [](EtatProgramme& e) { e.Onglet = 2; e.Liste = 3; e.Ecrans.ServicesSelectionnes = true; }, "CmdSupprimerSelectionServices", true, true},
      {"services: grouping like the deletion",
       [](EtatProgramme& e) { e.Onglet = 2; e.Liste = 0; e.Ecrans.ServicesSelectionnes = true; }, "CmdRegrouperMatieresSelection", true, true},
      {"services by student: no grouping",
       [](EtatProgramme& e) { e.Onglet = 2; e.Liste = 5; e.Ecrans.ServicesSelectionnes = true; }, "CmdRegrouperMatieresSelection", false, true},
      {"no grouping outside the services", [](EtatProgramme& e) { e.Onglet = 3; e.Liste = 3; }, "CmdRegrouperMatieresSelection", false, false},
  };
  for (const CasEtat& c : cas) {
    EtatProgramme e = Charge();
    c.Preparer(e);
    const EtatsElements r = CalculerEtatsMenus(e);
    // Looked up with find, because operator[] would add an empty entry for a missing name and the
    // test would then compare default values without noticing.
    auto it = r.find(c.Element);
    ASSERT_NE(it, r.end()) << c.Libelle;
    EXPECT_EQ(it->second.Visible, c.Visible) << c.Libelle;
    EXPECT_EQ(it->second.Actif, c.Actif) << c.Libelle;
  }
}

// The print command in the results area: a teacher's table for one teacher at most, the
// simulations whatever the list's selection; in the grades area not on the assignment list.
TEST(EtatsMenus, ImprimerDansLesResultats) {
  // The element names are left empty and Visible is not looked at here: each case checks only
  // Actif, for the menu command and the tool bar button, which have to agree.
  const CasEtat cas[] = {
      {"teacher results, one teacher",
       [](EtatProgramme& e) { e.Ecrans.ResultatsProfesseursAffiches = true; e.Liste = 2; e.NombreSelection = 1; }, "", true, true},
      {"teacher results, two teachers",
       [](EtatProgramme& e) { e.Ecrans.ResultatsProfesseursAffiches = true; e.Liste = 2; e.NombreSelection = 2; }, "", true, false},
      {"simulations, two teachers selected",
       [](EtatProgramme& e) { e.Ecrans.SimulationVisualisation = true; e.Liste = 2; e.NombreSelection = 2; }, "", true, true},
      {"simulations, three classes selected",
       [](EtatProgramme& e) { e.Ecrans.SimulationVisualisation = true; e.Liste = 3; e.NombreSelection = 3; }, "", true, true},
      {"nothing printable shown", [](EtatProgramme& e) { e.Liste = 3; }, "", true, false},
      {"grades: a grade table", [](EtatProgramme& e) { e.Onglet = 3; e.Liste = 3; }, "", true, true},
      {"grades: the assignment list, which has no print",
       [](EtatProgramme& e) { e.Onglet = 3; e.Liste = 0; e.Ecrans.ListeDevoirsAffichee = true; }, "", true, false},
  };
  for (const CasEtat& c : cas) {
    EtatProgramme e = Charge();
    // Set before Preparer, so that the cases about grades can replace it with area 3.
    e.Onglet = 4;
    c.Preparer(e);
    const EtatsElements r = CalculerEtatsMenus(e);
    for (const char* nom : {"CmdImpressionContexte", "PrintBtn"}) {
      auto it = r.find(nom);
      ASSERT_NE(it, r.end()) << c.Libelle;
      EXPECT_EQ(it->second.Actif, c.Actif) << c.Libelle << " " << nom;
    }
  }
}

TEST(EtatsMenus, CaptionsAndTicks) {
  EtatProgramme e = Charge();
  e.Professeur = 4;
  e.LibelleProfesseur = QStringLiteral("M. MARTIN");
  // Pages are counted from 0 within their area: 4 ticks the fifth page of area 1, the students,
  // and 3 the fourth of area 4, the Ecartis item whose Tag is 440.
  e.DernierSousOnglet[1] = 4;
  e.DernierSousOnglet[4] = 3;
  EtatsElements r = CalculerEtatsMenus(e);
  EXPECT_EQ(r["CmdGenererCopieProf"].Legende, U("Générer la base de M. MARTIN"));
  EXPECT_EQ(r["CmdImporterCopieProf"].Legende, U("Importer la base de M. MARTIN..."));
  EXPECT_EQ(r["MenuAfficherBulletinsBulletins"].Legende, U("    Bulletins par élève"));
  EXPECT_TRUE(r["MenuAfficherDonneesEleves"].Coche);
  EXPECT_FALSE(r["MenuAfficherDonneesMatieres"].Coche);
  EXPECT_TRUE(r["MenuAfficherResultatsEcartis"].Coche);
  EXPECT_EQ(r["BtnAffResultats"].Aide, QStringLiteral("Moyennes, graphes"));
  e.AucunMotDePasse = true;
  e.Professeur = 0;
  // The map is a result computed from the state given, so it has to be computed again after e
  // changes. With Professeur 0 the caption no longer names a teacher, although LibelleProfesseur
  // is still filled in.
  r = CalculerEtatsMenus(e);
  EXPECT_EQ(r["CmdChangerMotDePasse"].Legende, U("Définir un mot de passe..."));
  EXPECT_EQ(r["CmdGenererCopieProf"].Legende, U("Générer une base professeur"));
}

TEST_F(Menus, IdlePassAppliesTheStates) {
  // No base is loaded, so this pass must grey the save and area buttons and leave the creation of
  // a base available.
  Fiche->GererInactivite();
  EXPECT_FALSE(Fiche->SaveBtn->isEnabled());
  EXPECT_FALSE(Fiche->BtnAff[1]->isEnabled());
  // Commands still to be built stay greyed whatever the rules say.
  EXPECT_FALSE(Fiche->Element("CmdImpressionContexte")->isEnabled());
  EXPECT_TRUE(Fiche->Element("Nouvellebase1")->isEnabled());
}

// The settings items open the dialog on their tabs.
TEST_F(Menus, NiveauxEtEquivalencesOuvrentLesParametres) {
  std::vector<int> onglets;
  // Notes the tab asked for instead of opening the dialog.
  Ecrans.AfficherParametres = [&onglets](uint8_t o) {
    onglets.push_back(o);
    return 0;
  };
  for (const char* n : {"CmdParametres", "CmdGeneralites", "CmdCalendrier", "CmdPeriodes", "CmdCloturerPeriode",
                        "CmdEditionNiveaux", "CmdEditionMetaMatieres"})
    Fiche->CmdParametresClick(Fiche->Element(n));
  Ecrans.AfficherParametres = nullptr;
  // CmdParametres and CmdGeneralites share the first tab. Tabs are counted from 0, so
  // CmdParametres with Tag 1 opens tab 0 and CmdEditionMetaMatieres with Tag 6 opens tab 5.
  EXPECT_EQ(onglets, (std::vector<int>{0, 0, 1, 2, 3, 4, 5}));
}

// The print command and its button go through the installed printing: the class-results
// graphs to their print form, anything else to the print command; nothing is built without it.
TEST_F(Menus, ImprimerPasseParLImpressionInstallee) {
  struct Impression : TInterfaceImpression {
    int Affichages = 0, Graphes = 0;
    void ImprimerAffichage() override { ++Affichages; }
    void AfficherImpressionGraphe() override { ++Graphes; }
  } impression;
  EXPECT_FALSE(Fiche->CommandeConstruite(QStringLiteral("CmdImpressionContexte")));
  // Clicked with no printing installed: the handler has to cope with that and do nothing.
  Fiche->CmdImpressionContexteClick(Fiche->Element("CmdImpressionContexte"));
  FixerInterfaceImpression(&impression);
  EXPECT_TRUE(Fiche->CommandeConstruite(QStringLiteral("CmdImpressionContexte")));
  bool graphes = false;
  // Captures graphes by reference, so each case changes the answer without installing a new
  // callback.
  Ecrans.LireEtatEcrans = [&graphes](EtatEcrans& e) { e.ResultatsClassesGraphes = graphes; };
  struct Cas {
    uint8_t Onglet;
    bool Graphes;
    int Affichages, Graphes_;
  };
  // Both conditions are needed for the graph form: area 4 and the class graphs shown. The third
  // case has the graphs flag set in area 3 and still goes to the ordinary printing.
  const Cas cas[] = {{4, true, 0, 1}, {4, false, 1, 0}, {3, true, 1, 0}, {1, false, 1, 0}};
  for (const Cas& c : cas) {
    OngletCourant = c.Onglet;
    graphes = c.Graphes;
    impression.Affichages = impression.Graphes = 0;
    Fiche->CmdImpressionContexteClick(Fiche->Element("CmdImpressionContexte"));
    Fiche->PrintBtn->OnClick(Fiche->PrintBtn);
    // Doubled because each case prints twice, once by the menu handler and once by the button.
    EXPECT_EQ(impression.Affichages, 2 * c.Affichages) << int(c.Onglet) << c.Graphes;
    EXPECT_EQ(impression.Graphes, 2 * c.Graphes_) << int(c.Onglet) << c.Graphes;
  }
  OngletCourant = 0;
  Ecrans.LireEtatEcrans = nullptr;
  // The printing object is local, so it is withdrawn before the test ends; the command then counts
  // as not built again.
  FixerInterfaceImpression(nullptr);
  EXPECT_FALSE(Fiche->CommandeConstruite(QStringLiteral("CmdImpressionContexte")));
}

// ---- Extraction ----

// A class list that notes the selection handed back to it and its refreshes.
class ListeClassesNotee : public ZoneScriptee {
 public:
  // Creating the object is enough to have it take part: the tests do not hand it to the form, and
  // the commands reach it as the zone of list 3.
  ListeClassesNotee() : ZoneScriptee(TZoneEcran::GenreListe, 3) {
    SurRafraichir = [this](uint8_t) { ++Rafraichissements; };
  }
  void RestaurerSelection(const TypeTableauIndices& E) override {
    // Copies the first Nombre elements, since what lies beyond them in Elements is not part of the
    // set.
    Rendue.assign(E.Elements.begin(), E.Elements.begin() + E.Nombre);
  }
  std::vector<uint32_t> Rendue;
  int Rafraichissements = 0;
};

class MenusExtraction : public Menus {
 protected:
  uint32_t Classe1 = 0, Classe2 = 0, Prof1 = 0, Prof2 = 0;
  // Adds to the usual fixture a new base with two teachers and two classes, each class having its
  // own head teacher. The tests on extracted teachers count on that one-to-one link.
  void SetUp() override {
    Menus::SetUp();
    ASSERT_TRUE(NouvelleBase());
    auto p = Zero<TypeProfesseur>();
    // Fills an empty table with one extra teacher, so that neither Prof1 nor Prof2 is its first
    // record.
    if (NombreProfesseurs() == 0) {
      p.Identifiant = 69;
      Inserer(TableProfesseurs, p);
    }
    p.Identifiant = 70;
    p.Nom = "Martin";
    Prof1 = Inserer(TableProfesseurs, p);
    p.Identifiant = 71;
    p.Nom = "Durand";
    Prof2 = Inserer(TableProfesseurs, p);
    auto c = Zero<TypeClasse>();
    c.Identifiant = 60;
    c.Nom = "2nde A";
    c.Visible = 1;
    c.ProfesseurPrincipal = Prof1;
    Classe1 = Inserer(TableClasses, c);
    c.Identifiant = 61;
    c.Nom = "2nde B";
    c.ProfesseurPrincipal = Prof2;
    Classe2 = Inserer(TableClasses, c);
    ListeRessourceCourante = 3;
  }
  void TearDown() override {
    // The selection is global and holds record numbers of this base, which would mean nothing in
    // the base of another test.
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    ListeRessourceCourante = 0;
    Menus::TearDown();
  }
  static void Selectionner(std::initializer_list<uint32_t> Classes) {
    TypeTableauIndices& s = DescripteursListesRessources[3].Selection;
    ViderEnsemble(s);
    for (uint32_t c : Classes) AjouterElement(c, s);
  }
  // Reads the marks straight from the table rather than from the list. It tries records 1 to 4 and
  // skips those that do not exist, are not marked or have no name. The table's current record is
  // moved on the way.
  static std::vector<uint32_t> Extraites() {
    std::vector<uint32_t> v;
    for (uint32_t c : {1u, 2u, 3u, 4u}) {
      AllerAEnregistrement(TableClasses, c);
      if (StatutTable == StatutTrouve && TableClasses->Extraite != 0 && TableClasses->Nom.Longueur != 0) v.push_back(c);
    }
    return v;
  }
  // Passes the item along with the call, because one handler serves the three commands and needs
  // the item to know which was chosen.
  void Commande(const char* Nom) { Fiche->CmdExtractionListeClick(Fiche->Element(Nom)); }
};

TEST_F(MenusExtraction, LesTroisCommandesDeLaListeDesClasses) {
  ListeClassesNotee liste;
  Selectionner({Classe1});
  // Marks every class whatever is selected, and the list gets its selection of Classe1 back
  // unchanged.
  Commande("CmdToutExtraire");
  EXPECT_EQ(Extraites(), (std::vector<uint32_t>{Classe1, Classe2}));
  EXPECT_EQ(liste.Rendue, std::vector<uint32_t>{Classe1});
  Selectionner({Classe2});
  // Replaces the extraction rather than adding to it: Classe1 was marked by the previous command
  // and must lose its mark.
  Commande("CmdExtraireSelection");
  EXPECT_EQ(Extraites(), std::vector<uint32_t>{Classe2});
  EXPECT_EQ(liste.Rendue, std::vector<uint32_t>{Classe2});
  // Takes the selected Classe2 out of the extraction, which leaves nothing marked. The selection
  // is emptied as well, since its class is no longer in the list.
  Commande("CmdEnleverSelection");
  EXPECT_EQ(Extraites(), std::vector<uint32_t>{});
  EXPECT_EQ(liste.Rendue, std::vector<uint32_t>{});
  EXPECT_EQ(DescripteursListesRessources[3].Selection.Nombre, 0u);
  // One refresh for each command, so none leaves the list out of date or redraws it twice.
  EXPECT_EQ(liste.Rafraichissements, 3);
}

TEST_F(MenusExtraction, LEquipePedagogiqueDitCombienDeProfesseursOntEteExtraits) {
  struct Cas {
    std::vector<uint32_t> Classes;
    const char* Message;
  };
  // Covers the three wordings: none, singular and plural. The cases run on the same base, and the
  // last still counts Prof1, whom the second had already extracted, so the number is that of the
  // team and not of the newly marked teachers.
  const Cas cas[] = {{{}, "Aucun professeur n'a été extrait !"},
                     {{Classe1}, "1 seul professeur a été extrait !"},
                     {{Classe1, Classe2}, "2 professeurs ont été extraits !"}};
  for (const Cas& c : cas) {
    TypeTableauIndices& s = DescripteursListesRessources[3].Selection;
    ViderEnsemble(s);
    for (uint32_t k : c.Classes) AjouterElement(k, s);
    Interaction.Messages.clear();
    Fiche->CmdExtraireEquipePedaClick(Fiche->Element("CmdExtraireEquipePeda"));
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0].toStdString(), c.Message);
    EXPECT_EQ(Interaction.Genres[0], GenreInformation);
  }
}

TEST_F(MenusExtraction, LesDialoguesDExtractionPassentParLesEcrans) {
  int professeurs = 0, devoirs = 0;
  // Counts the openings in place of the dialogs. The callbacks are taken out after use because
  // they hold references to the local counters.
  Ecrans.AfficherExtractionProfesseurs = [&] { ++professeurs; };
  Ecrans.AfficherExtractionDevoirs = [&] { ++devoirs; };
  Fiche->CmdExtraireParMetaMatiereClick(Fiche->Element("CmdExtraireParMetaMatiere"));
  Fiche->CmdDefinirExtractionClick(Fiche->Element("CmdDefinirExtraction"));
  Ecrans.AfficherExtractionProfesseurs = nullptr;
  Ecrans.AfficherExtractionDevoirs = nullptr;
  EXPECT_EQ(professeurs, 1);
  EXPECT_EQ(devoirs, 1);
}

// Both "Construire une base à partir de GEP..." items run the GEP dialog, then take the school
// year's label of the base it built.
TEST_F(Menus, ConstruireDepuisGEPOuvreLeDialogue) {
  int ouvertures = 0;
  Ecrans.AfficherConstructionBaseGEP = [&ouvertures] {
    ++ouvertures;
    // Leaves a text that is not a school year, so the final check passes only if the handler
    // writes the label after the dialog has returned.
    AnneeScolaire = "?";
  };
  for (const char* n : {"CmdConstruireDepuisGEP", "CmdConstruireDepuisGEP1"}) {
    QAction* a = Fiche->Element(n);
    ASSERT_NE(a, nullptr) << n;
    // The item is enabled by hand, as no idle pass has set its state in this test.
    a->setEnabled(true);
    a->trigger();
  }
  Ecrans.AfficherConstructionBaseGEP = nullptr;
  EXPECT_EQ(ouvertures, 2);
  QString annee;
  TexteAnneeScolaire(annee);
  // The label is compared over its first 12 characters, the length kept in AnneeScolaire.
  EXPECT_EQ(AnneeScolaire.EnQString(), annee.left(12));
}

TEST_F(Menus, ImporterAbsencesGEPOuvreLeDialogue) {
  int ouvertures = 0;
  // Stands in for the dialog. The test goes through the action itself, so it also proves that the
  // item is connected to its handler.
  Ecrans.AfficherImportAbsencesGEP = [&ouvertures] { ++ouvertures; };
  QAction* a = Fiche->Element("CmdImporterAbsencesGEP");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), QStringLiteral("Importer les absences depuis GEP"));
  a->setEnabled(true);
  a->trigger();
  Ecrans.AfficherImportAbsencesGEP = nullptr;
  EXPECT_EQ(ouvertures, 1);
}

// "Construire une base à partir de VEK ..." (both items): the dialog's filters, the folder
// remembered under "Base Vek", the base built and named after the file.
TEST_F(Menus, ConstruireDepuisVEK) {
  EcrivainVek v;
  v.Ressources = {{"4A", 2}};
  QFile f(Bases + "/emploi.vek");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(v.Octets());
  // Closed before the command runs, so that the bytes still held in the buffer are on disk when
  // the file is read.
  f.close();
  QString filtre;
  Shell.ChoisirFichiersOuverture = [&](const QString&, const QString&, const QString& Filtre, int, bool, QStringList& C) {
    filtre = Filtre;
    // Answers as if the user had picked the file written above. The base is then named after it
    // with its own extension, "emploi.vek" giving "emploi.kal".
    C = {f.fileName()};
    return true;
  };
  QAction* a = Fiche->Element("CmdCreerDepuisVEK");
  ASSERT_NE(a, nullptr);
  a->setEnabled(true);
  a->trigger();
  EXPECT_EQ(filtre, "Bases VEK (*.vek);;Bases VEK (*.bak);;Bases VEK (*.zip)");
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_EQ(FichierKAL.NomFichier(), "emploi.kal");
  EXPECT_NE(TableClasses, nullptr);
  QString dossier;
  LireParametreSession("Base Vek", dossier);
  // The folder is kept without the file name.
  EXPECT_EQ(dossier, Bases);
  // Releases the base just built, so that the check further down speaks of the cancelled command
  // alone.
  LibererBase();
  // Cancelled: nothing built, the school year label still refreshed.
  Shell.ChoisirFichiersOuverture = [](const QString&, const QString&, const QString&, int, bool, QStringList&) { return false; };
  AnneeScolaire = "?";
  QAction* debut = Fiche->Element("ConstruireBaseDepuisVek1");
  ASSERT_NE(debut, nullptr);
  debut->setEnabled(true);
  debut->trigger();
  EXPECT_FALSE(FichierKAL.Charge());
  EXPECT_NE(AnneeScolaire.EnQString(), "?");
}

// The four archive items: archive for Tag 0, restore for Tag 1; automatic saving as it was.
TEST_F(Menus, ArchiverEtRecupererGardentLaSauvegardeAuto) {
  std::vector<bool> appels;
  std::vector<bool> minuterie;
  Ecrans.ArchiverRestaurerBase = [&](bool Archive) {
    appels.push_back(Archive);
    // Read from inside the archive call: this is the one moment at which the timer can be seen
    // stopped, since it is running again by the time the trigger returns.
    minuterie.push_back(Fiche->TimerSauvegarde->isActive());
    return QString();
  };
  const bool avant = SauvegardeAutoActive;
  for (bool active : {true, false}) {
    SauvegardeAutoActive = active;
    // Brings the timer in line with the flag, so that each round starts from a consistent state.
    if (active) Fiche->TimerSauvegarde->start(); else Fiche->TimerSauvegarde->stop();
    for (const char* n : {"ArchiverEtCompacterUneBase", "RecuprerUneBaseCompactee", "ArchiverEtcompacterUnebaseDeb",
                          "RecuprerUneBaseCompacteeDeb"}) {
      QAction* a = Fiche->Element(n);
      ASSERT_NE(a, nullptr) << n;
      a->setEnabled(true);
      a->trigger();
      // Checked after each item: a timer that was running is started again, and one that was
      // stopped must not be started by the command.
      EXPECT_EQ(Fiche->TimerSauvegarde->isActive(), active) << n;
    }
  }
  Ecrans.ArchiverRestaurerBase = nullptr;
  SauvegardeAutoActive = avant;
  EXPECT_EQ(appels, (std::vector<bool>{true, false, true, false, true, false, true, false}));
  // Two rounds of four items make eight calls, and the timer was stopped in all of them, also when
  // automatic saving was on.
  EXPECT_EQ(minuterie, std::vector<bool>(8, false));
}

// "Importer en ASCII": the list of students (Tag 1) opens kind 5, the links kind 4.
TEST_F(Menus, ImporterEnASCII) {
  std::vector<int> genres;
  Ecrans.AfficherImportASCII = [&](uint8_t G) { genres.push_back(G); };
  for (const char* n : {"CmdImportEleves", "CmdImportGroupes"}) {
    QAction* a = Fiche->Element(n);
    ASSERT_NE(a, nullptr) << n;
    a->setEnabled(true);
    a->trigger();
  }
  Ecrans.AfficherImportASCII = nullptr;
  // The kind is not the Tag itself: the students' item with Tag 1 gives 5 and the links' item with
  // Tag 2 gives 4, in the order in which the items were triggered.
  EXPECT_EQ(genres, (std::vector<int>{5, 4}));
}

}  // namespace
