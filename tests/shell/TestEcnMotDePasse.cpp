/*
 * Drives the password dialog in its four types (entry mode, login, change of password, initial
 * password), the check behind it, and the routes by which a teacher might gain the head's rights.
 * A test queues an action and opens the dialog; a timer hands the visible dialog to the action,
 * which types into it and closes it. The test then looks at the messages kept by
 * InteractionScriptee, the stored password blocks and the session globals. ProfesseurCourant (0,
 * or a teacher's record number), EntreeEnseignant and AucunMotDePasse are shared by the whole
 * process, so SetUp resets them.
 */
#include "EcnCompteEtablissement.h"
#include "EcnInactivite.h"
#include "EcnMotDePasse.h"

#include "Interaction.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "ClavierAzerty.h"
#include "EcransScriptes.h"
#include "KalShell.h"
#include "ShellScripte.h"
#include "ParamRegistre.h"
#include "TableInd.h"
#include "TailleEcran.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Answers a message box at once and keeps its text, so no test waits for a user. Reponse is mrYes
// by default, which lets a confirmation such as the one before deleting passwords go through.
class InteractionScriptee : public TInteraction {
 public:
  int32_t Reponse = mrYes;
  std::vector<QString> Messages;
  int32_t AfficherMessage(bool, const QString& Message, const QString&, uint8_t, EnsembleBoutons, int32_t) override {
    Messages.push_back(Message);
    return Reponse;
  }
  void Patienter(const QString&, const std::function<void()>& Operation) override { Operation(); }
  void Patienter2(const QString&, const std::function<void()>& Operation) override { Operation(); }
};

using ActionFiche = std::function<void(TFicheMotDePasse&)>;

// Runs the actions in turn on the password dialogs as they are shown.
void QuandDialogues(std::vector<ActionFiche> Actions) {
  // The timer must be running before the dialog opens: the call that shows it returns only once it
  // is closed, so the action has to run from the event loop in between.
  auto* minuterie = new QTimer(qApp);
  auto reste = std::make_shared<std::vector<ActionFiche>>(std::move(Actions));
  auto dernier = std::make_shared<TFicheMotDePasse*>(nullptr);
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, reste, dernier] {
    if (reste->empty()) {
      minuterie->stop();
      minuterie->deleteLater();
      return;
    }
    // A tick that finds no new visible dialog does nothing and the next comes 5 ms later.
    // Comparing with dernier keeps two queued actions from landing on the same dialog.
    if (FicheMotDePasse == nullptr || !FicheMotDePasse->isVisible() || FicheMotDePasse == *dernier) return;
    *dernier = FicheMotDePasse;
    // The action leaves the list, and the timer stops after the last one, before the action runs:
    // an action may process events itself, as qWaitForWindowActive does, and a tick in the middle
    // would otherwise find it still queued.
    ActionFiche action = reste->front();
    reste->erase(reste->begin());
    if (reste->empty()) minuterie->stop();
    action(*FicheMotDePasse);
  });
  minuterie->start();
}

// Opens one dialog with one action and returns its result, true when it was accepted. The action
// has to end with the dialog closed, by a successful Ok or by reject(), or the call does not
// return.
bool Executer(int Type, const ActionFiche& Action) {
  QuandDialogues({Action});
  return AfficherMotDePasse(Type);
}

// Types through key events instead of setText, so the fields' capitals, length limit and refusal
// of letters apply: "dupont" reaches the dialog as "DUPONT".
void Saisir(QLineEdit* Champ, const QString& Texte) {
  Champ->clear();
  QTest::keyClicks(Champ, Texte);
}

void Entree(QLineEdit* Champ) { QTest::keyClick(Champ, Qt::Key_Return); }

// A test starts with a temporary folder, the accounts loaded and a new base holding a reserved
// first record and three teachers. Jean, Anne and Paul are record numbers, the form that
// ProfesseurCourant and BlocProfesseur work with.
class MotsDePasse : public ::testing::Test {
 protected:
  // The password dialogs and the establishment password of the account.
  ShellScripte Shell{&InterfaceShellFenetres()};
  EcransScriptes Ecrans;
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    FixerRepertoireProgramme(Dossier.path());
    InitialiserRegistre(InitialiserVersion, Dossier.filePath(QStringLiteral("reglages.ini")));
    FixerInteraction(&Interaction);
    FixerMarquageBase(nullptr);
    // Cleared before NouvelleBase, which refuses to create a base for someone who entered as a
    // teacher; a flag left by an earlier test would stop the set-up here.
    EntreeEnseignant = false;
    EntreeEnseignantDemarrage = false;
    AucunMotDePasse = false;
    ProfesseurCourant = 0;
    ChargerComptes();
    NouvelleBase();
    // The reserved first record of the new base carries the establishment password.
    AllerAEnregistrement(TableProfesseurs, 1);
    ASSERT_EQ(TableProfesseurs->Nom.Longueur, 0);
    LireMotDePasseEtablissement(TableProfesseurs->MotDePasse);
    ModifierEnregistrement(TableProfesseurs);
    // Two teachers share a name that differs only in case, for the homonym list; their passwords
    // differ, so a login can tell which one was chosen.
    Jean = AjouterProfesseurTest("DUPONT", "Jean", "JEAN1", 0);
    Anne = AjouterProfesseurTest("Dupont", "Anne", "ANNE", 0);
    Paul = AjouterProfesseurTest("MARTIN", "Paul", "", 0);
    FichierKAL.FixerCharge(true);
    FichierKAL.FixerModifie(false);
  }
  void TearDown() override {
    // The homonym test installs a handler that refers to its own local variables, gone by now;
    // this one, answering 0 as for a cancelled list, takes its place.
    Ecrans.ChoisirDansListe = [](const QPoint&, const QString&, const std::vector<ColonneChoix>&,
                          const std::vector<QStringList>&) { return 0; };
    LibererFichesDifferees();
    LibererBase();
    DetruireTableComptes();
    FixerInteraction(nullptr);
    LibererRegistre();
    FixerRepertoireProgramme(QString());
    Shell.SaisirMotDePasseProfesseur = [] { return false; };
    Shell.SaisirMotDePasseInitial = [] { return false; };
    Shell.ProfesseursSelectionnes = [] { return std::vector<uint32_t>(); };
    ProfesseurCourant = 0;
    EntreeEnseignant = false;
    EntreeEnseignantDemarrage = false;
  }

  // Builds the teacher in the table's own record, adds it and returns its record number. The
  // record is emptied first, so that nothing carries over from the teacher added before.
  uint32_t AjouterProfesseurTest(const char* Nom, const char* Prenom, const char* MotDePasse, uint32_t Civilite) {
    ViderProfesseur(*TableProfesseurs);
    TableProfesseurs->Identifiant = static_cast<uint32_t>(++CompteurProfesseurs);
    TableProfesseurs->Nom.Affecter(std::string_view(Nom));
    TableProfesseurs->Prenom.Affecter(std::string_view(Prenom));
    TableProfesseurs->Civilite = Civilite;
    // An empty argument is coded as MotDePasseVide, the value that marks the absence of a
    // password, rather than as a text of length zero.
    CoderMotDePasse(*MotDePasse != 0 ? std::string_view(MotDePasse) : MotDePasseVide, TableProfesseurs->MotDePasse);
    AjouterEnregistrement(TableProfesseurs);
    EXPECT_EQ(StatutTable, StatutTrouve);
    return NumeroEnregistrement(TableProfesseurs);
  }

  // Moves the table to record n and returns a copy of its password block. The copy keeps its value
  // when the record changes later, which the comparisons with avant rely on; the table's current
  // record is not put back.
  TypeMotDePasseCode BlocProfesseur(uint32_t n) {
    AllerAEnregistrement(TableProfesseurs, n);
    return TableProfesseurs->MotDePasse;
  }

  // A login by name and password; the messages shown.
  bool Connexion(const QString& Nom, const QString& MotDePasse) {
    return Executer(2, [&](TFicheMotDePasse& f) {
      Saisir(f.UserName, Nom);
      Saisir(f.Password, MotDePasse);
      f.BtnOkClick();
      // A refused login leaves the dialog open; it is rejected here so that Executer can return,
      // with false.
      if (f.isVisible()) f.reject();
    });
  }

  QTemporaryDir Dossier;
  InteractionScriptee Interaction;
  uint32_t Jean = 0, Anne = 0, Paul = 0;
};

// VerifierMotDePasse returns whether the entry matches and also writes AucunMotDePasse, true when
// an empty entry was accepted for lack of a password. Case counts: "secret" does not open
// "SECRET", the capitals being the work of the input fields. A beginning such as "SECRE" fails
// too, and so do the 12 characters of MotDePasseVide typed as a password.
TEST(VerificationMotDePasse, BlocVideOuDefiniEtAucunMotDePasse) {
  TypeMotDePasseCode vide{}, sansMotDePasse{}, defini{}, perdu{};
  CoderMotDePasse(MotDePasseVide, sansMotDePasse);
  CoderMotDePasse("SECRET", defini);
  CoderMotDePasse("MDP?", perdu);
  struct Cas {
    const TypeMotDePasseCode* Bloc;
    QString Saisie;
    bool Accepte, Aucun;
  } cas[] = {
      {&sansMotDePasse, "", true, true},    {&sansMotDePasse, "X", false, false},
      {&vide, "", true, true},              {&vide, "A", false, false},
      {&defini, "SECRET", true, false},     {&defini, "", false, false},
      {&defini, "secret", false, false},    {&defini, "SECRE", false, false},
      {&sansMotDePasse, QString::fromLatin1(MotDePasseVide.data(), 12), false, false},
      // A base whose "MDPŁ" was stored as "MDP?": neither "MDPĄ" nor "MDPŁ" opens it any more.
      {&perdu, "MDP?", true, false},        {&perdu, QString::fromUtf8("MDPĄ"), false, false},
      {&perdu, QString::fromUtf8("MDPŁ"), false, false},
  };
  for (const Cas& c : cas) {
    // Starts from the opposite of the expected value, so a call that left AucunMotDePasse
    // untouched would fail: for "SECRET", where false is expected, it is first set to true.
    AucunMotDePasse = !c.Aucun;
    EXPECT_EQ(VerifierMotDePasse(c.Saisie, *c.Bloc), c.Accepte) << c.Saisie.toStdString();
    EXPECT_EQ(AucunMotDePasse, c.Aucun) << c.Saisie.toStdString();
  }
}

TEST_F(MotsDePasse, PanneauxEtHauteurParType) {
  // The height is the sum of the shown panels and the 48 of the buttons. The login has 56 for the
  // name and 70 for the password, 174 in all; with a teacher already known the name panel goes and
  // 118 remain.
  struct Cas {
    int Type;
    uint32_t Professeur;
    bool Aucun;
    bool ChoixEntree, Username, Verification, Password, NewPassword;
    int Hauteur;
    const char* Titre;
  } cas[] = {
      {1, 0, false, true, false, false, false, false, 130 + 48, "Choix du mode d'entrée"},
      {2, 0, false, false, true, false, true, false, 56 + 70 + 48, "Saisie du mot de passe"},
      {2, 1, false, false, false, false, true, false, 70 + 48, "Saisie du mot de passe"},
      {3, 0, false, false, false, false, true, true, 70 + 110 + 48, "Modification du mot de passe"},
      {3, 0, true, false, false, false, false, true, 110 + 48, "Définition d'un mot de passe"},
      {4, 0, false, false, false, true, true, false, 135 + 70 + 48, "Saisie du mot de passe initial"},
  };
  for (const Cas& c : cas) {
    ProfesseurCourant = c.Professeur;
    // Both globals are set before the dialog is built, because they decide its panels: with type
    // 3, AucunMotDePasse removes the current password and the height falls from 228 to 158.
    AucunMotDePasse = c.Aucun;
    TFicheMotDePasse f(c.Type);
    SCOPED_TRACE(c.Type * 10 + (c.Aucun ? 1 : 0));
    // isHidden() is used because the dialog is never shown here, and isVisible() would be false
    // for any child of it.
    EXPECT_EQ(!f.PanelChoixEntree->isHidden(), c.ChoixEntree);
    EXPECT_EQ(!f.PanelUsername->isHidden(), c.Username);
    EXPECT_EQ(!f.PanelVerification->isHidden(), c.Verification);
    EXPECT_EQ(!f.PanelPassword->isHidden(), c.Password);
    EXPECT_EQ(!f.PanelNewPassword->isHidden(), c.NewPassword);
    EXPECT_EQ(f.size(), QSize(282, c.Hauteur));
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.Titre));
    // Panels stacked from the top, the buttons last.
    EXPECT_EQ(f.PanelBoutons->geometry().bottom(), c.Hauteur - 1);
  }
  ProfesseurCourant = 0;
  TFicheMotDePasse type4(4);
  // The initial password cannot be confirmed untouched: Cancel is the default button until a first
  // character enables Ok and makes it the default.
  EXPECT_FALSE(type4.BtnOk->isEnabled());
  EXPECT_TRUE(type4.BtnCancel->isDefault());
  QTest::keyClicks(type4.Password, "a");
  EXPECT_TRUE(type4.BtnOk->isEnabled());
  EXPECT_TRUE(type4.BtnOk->isDefault());
}

// With the display's larger fonts the establishment's password field stands after its label,
// whole, and the dialog grows for it.
TEST_F(MotsDePasse, LeChampSuitSonLibelleAuxGrandesPolices) {
  GardeGrandesPolices polices;
  ProfesseurCourant = 0;
  TFicheMotDePasse f(1);
  const QLabel* l = f.LabelEtablissement;
  EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
  EXPECT_GT(f.PasswordEtablissement->x(), l->geometry().right());
  EXPECT_LT(f.PasswordEtablissement->geometry().right(), f.width());
  EXPECT_EQ(f.PanelChoixEntree->width(), f.width());
}

TEST_F(MotsDePasse, ChampsEnMajusculesDouzeCaracteresMasques) {
  TFicheMotDePasse f(2);
  // Sixteen letters are typed and twelve stay, the limit of a password; the name field stops at
  // 16, so the 20 characters typed below lose "RAND".
  QTest::keyClicks(f.Password, "abcdefghijklmnop");
  EXPECT_EQ(f.Password->text(), "ABCDEFGHIJKL");
  EXPECT_EQ(f.Password->echoMode(), QLineEdit::Password);
  QTest::keyClicks(f.UserName, "dupont-martin-durand");
  EXPECT_EQ(f.UserName->text(), "DUPONT-MARTIN-DU");
}

// Every field of the four dialogs refuses, as it is typed, a letter the base cannot hold: it
// would be stored as "?", and "mdpĄ" or "mdp?" would open a base whose password is "mdpŁ".
TEST_F(MotsDePasse, UneLettreQueLaBaseNAPasEstRefuseeDansChaqueChamp) {
  struct Cas {
    int Type;
    bool Professeur;
    // A pointer to member names the field before any dialog exists; f.*c.Champ finds it in the one
    // that is shown.
    QLineEdit* TFicheMotDePasse::*Champ;
    const char* NomChamp;
  } cas[] = {
      {1, false, &TFicheMotDePasse::PasswordEtablissement, "Mot de passe"},
      {2, false, &TFicheMotDePasse::UserName, "Nom du professeur"},
      {2, true, &TFicheMotDePasse::Password, "Mot de passe"},
      {3, true, &TFicheMotDePasse::Password, "Mot de passe"},
      {3, true, &TFicheMotDePasse::NewPassword, "Nouveau mot de passe"},
      {3, true, &TFicheMotDePasse::ConfirmPassword, "Confirmation du mot de passe"},
      {3, false, &TFicheMotDePasse::NewPassword, "Nouveau mot de passe"},
      {4, false, &TFicheMotDePasse::Password, "Mot de passe"},
  };
  const TypeMotDePasseCode avant = BlocProfesseur(Jean);
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Type) + " " + c.NomChamp);
    ProfesseurCourant = c.Professeur ? Jean : 0;
    Interaction.Messages.clear();
    QString tape;
    EXPECT_FALSE(Executer(c.Type, [&](TFicheMotDePasse& f) {
      QLineEdit* champ = f.*c.Champ;
      // The refusal speaks for the field that has the focus: the dialog must be active first.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
      QTest::mouseClick(champ, Qt::LeftButton);
      EXPECT_TRUE(champ->hasFocus());
      TaperAzerty(champ, QString::fromUtf8("mdpŁ"));
      QCoreApplication::processEvents();
      tape = champ->text();
      f.reject();
    }));
    EXPECT_EQ(tape, "MDP");
    EXPECT_EQ(Interaction.Messages,
              std::vector<QString>{QString::fromUtf8("Le caractère « Ł » (U+0141) du champ « ") + QString::fromUtf8(c.NomChamp) +
                                   QString::fromUtf8(" » ne peut pas être enregistré dans la base : elle n'a pas ce caractère.")});
  }
  ProfesseurCourant = 0;
  EXPECT_EQ(BlocProfesseur(Jean), avant);
  EXPECT_FALSE(FichierKAL.Modifie());
}

// A new password that reaches "Ok" with such a letter (set by program, not typed) is refused too.
TEST_F(MotsDePasse, UnNouveauMotDePasseHorsDeLaBaseNEstPasEnregistre) {
  ProfesseurCourant = Jean;
  const TypeMotDePasseCode avant = BlocProfesseur(Jean);
  EXPECT_FALSE(Executer(3, [](TFicheMotDePasse& f) {
    Saisir(f.Password, "JEAN1");
    // setText bypasses the filtering of typed keys, so the letter is still there when Ok is
    // clicked and the dialog's check at that point has to stop it.
    f.NewPassword->setText(QString::fromUtf8("MDPŁ"));
    f.ConfirmPassword->setText(QString::fromUtf8("MDPŁ"));
    QTest::mouseClick(f.BtnOk, Qt::LeftButton);
    if (f.isVisible()) f.reject();
  }));
  ProfesseurCourant = 0;
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].startsWith(QString::fromUtf8("Le caractère « Ł » (U+0141) du champ « Nouveau mot de passe »")));
  EXPECT_EQ(BlocProfesseur(Jean), avant);
  EXPECT_FALSE(VerifierMotDePasse(std::string_view("MDP?"), BlocProfesseur(Jean)));
}

TEST_F(MotsDePasse, EntreeChefOuEnseignantEtAnnulation) {
  // First start: no establishment password; any typed text is refused.
  EXPECT_TRUE(Executer(1, [&](TFicheMotDePasse& f) {
    EXPECT_TRUE(f.RadioChef->isChecked());
    Saisir(f.PasswordEtablissement, "X");
    f.BtnOkClick();
    EXPECT_TRUE(f.isVisible());
    Saisir(f.PasswordEtablissement, "");
    f.BtnOkClick();
  }));
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8("Mot de passe de l'établissement incorrect !")});
  EXPECT_FALSE(EntreeEnseignant);
  EXPECT_TRUE(AucunMotDePasse);

  EXPECT_TRUE(Executer(1, [](TFicheMotDePasse& f) {
    // A teacher gives no establishment password, so the field is disabled and Ok accepts at once.
    // Both flags are raised; the login by name comes later, when a base is opened.
    f.RadioEnseignant->click();
    EXPECT_FALSE(f.PasswordEtablissement->isEnabled());
    f.BtnOkClick();
  }));
  EXPECT_TRUE(EntreeEnseignant);
  EXPECT_TRUE(EntreeEnseignantDemarrage);

  EXPECT_FALSE(Executer(1, [](TFicheMotDePasse& f) { f.BtnCancel->click(); }));
}

TEST_F(MotsDePasse, ConnexionParNomEtMotDePasse) {
  EXPECT_FALSE(Connexion("", ""));
  EXPECT_FALSE(Connexion("DURAND", ""));
  EXPECT_FALSE(Connexion("MARTIN", "X"));
  EXPECT_EQ(Interaction.Messages, (std::vector<QString>{"Saisissez un nom de professeur !", "Nom de professeur inconnu !",
                                                        "Mot de passe incorrect !"}));
  EXPECT_EQ(ProfesseurCourant, 0u);
  EXPECT_TRUE(Connexion("martin", ""));
  EXPECT_EQ(ProfesseurCourant, Paul);
  EXPECT_TRUE(AucunMotDePasse);
  EXPECT_EQ(NombreFichesALiberer(), 1);
}

TEST_F(MotsDePasse, HomonymesChoisisDansLaListeUneSeuleFois) {
  int appels = 0;
  std::vector<QStringList> lignes;
  QString titre;
  int32_t reponse = 0;
  // Plays the list of homonyms. The answer is the chosen row counted from 1, or 0 for a cancelled
  // list: with the rows below, 2 gives Jean. It is captured by reference, so the test can change
  // it between two dialogs.
  Ecrans.ChoisirDansListe = [&](const QPoint&, const QString& Titre, const std::vector<ColonneChoix>& Colonnes,
                         const std::vector<QStringList>& Lignes) {
    ++appels;
    titre = Titre;
    lignes = Lignes;
    EXPECT_EQ(Colonnes.size(), 3u);
    EXPECT_EQ(Colonnes[0].Titre, "Civil.");
    EXPECT_EQ(Colonnes[0].Largeur, 40);
    EXPECT_EQ(Colonnes[2].Titre, QString::fromUtf8("Prénom"));
    return reponse;
  };
  // Cancelling the list keeps the dialog open, without a message.
  EXPECT_FALSE(Executer(2, [&](TFicheMotDePasse& f) {
    Saisir(f.UserName, "dupont");
    Entree(f.UserName);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.NombreHomonymes, 2);
    f.reject();
  }));
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(titre, QString::fromUtf8("Sélectionnez le professeur DUPONT"));
  ASSERT_EQ(lignes.size(), 2u);
  // Anne comes first although Jean was added before her, so the rows do not follow the record
  // numbers.
  EXPECT_EQ(lignes[0], (QStringList{"", "Dupont", "Anne"}));
  EXPECT_EQ(lignes[1], (QStringList{"", "DUPONT", "Jean"}));

  // A choice, then Enter again and Ok: the list is not shown a second time.
  appels = 0;
  reponse = 2;
  EXPECT_TRUE(Executer(2, [&](TFicheMotDePasse& f) {
    Saisir(f.UserName, "DUPONT");
    Entree(f.UserName);
    EXPECT_EQ(f.UserName->text(), "DUPONT JEAN");
    EXPECT_TRUE(f.BtnOk->isDefault());
    // The choice is remembered, so this Enter must not open the list again, which appels verifies.
    Entree(f.UserName);
    Saisir(f.Password, "ANNE");
    f.BtnOkClick();
    EXPECT_TRUE(f.isVisible());
    Saisir(f.Password, "JEAN1");
    Entree(f.Password);
  }));
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(ProfesseurCourant, Jean);
}

TEST_F(MotsDePasse, CopieProfesseurNomImposeEtMotDePasseInitial) {
  ProfesseurCourant = Anne;
  EXPECT_TRUE(Executer(2, [](TFicheMotDePasse& f) {
    EXPECT_EQ(f.UserName->text(), "DUPONT");
    EXPECT_FALSE(f.UserName->isEnabled());
    Saisir(f.Password, "ANNE");
    f.BtnOkClick();
  }));
  EXPECT_EQ(ProfesseurCourant, Anne);

  // Type 4 checks teacher record 1 of the school base.
  ProfesseurCourant = 0;
  AllerAEnregistrement(TableProfesseurs, 1);
  // Written in the base alone, not in the account, so accepting "ANCIEN" shows which of the two
  // type 4 reads.
  CoderMotDePasse("ANCIEN", TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  EXPECT_TRUE(Executer(4, [](TFicheMotDePasse& f) {
    Saisir(f.Password, "AUTRE");
    f.BtnOkClick();
    EXPECT_TRUE(f.isVisible());
    Saisir(f.Password, "ANCIEN");
    f.BtnOkClick();
  }));
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{"Mot de passe incorrect !"});
}

TEST_F(MotsDePasse, ChangementDuMotDePasseDUnProfesseur) {
  ProfesseurCourant = Jean;
  const TypeMotDePasseCode avant = BlocProfesseur(Jean);
  // Wrong current password, confirmation missing, confirmation different, then the same password.
  EXPECT_FALSE(Executer(3, [](TFicheMotDePasse& f) {
    EXPECT_EQ(f.LabelPassword->text(), "Mot de passe de DUPONT :");
    Saisir(f.Password, "FAUX");
    Entree(f.Password);
    Saisir(f.Password, "JEAN1");
    Entree(f.Password);
    Saisir(f.NewPassword, "NEUF");
    f.BtnOkClick();
    Saisir(f.ConfirmPassword, "NEUVE");
    f.BtnOkClick();
    EXPECT_TRUE(f.isVisible());
    // Repeating the current password closes the dialog with false and without a message; the block
    // and the modified mark stay as they were.
    Saisir(f.NewPassword, "JEAN1");
    Saisir(f.ConfirmPassword, "JEAN1");
    f.BtnOkClick();
  }));
  EXPECT_EQ(Interaction.Messages,
            (std::vector<QString>{"Mot de passe actuel incorrect !", "Veuillez confirmer votre nouveau mot de passe !",
                                  QString::fromUtf8("Le nouveau mot de passe et sa confirmation sont différents !")}));
  EXPECT_EQ(BlocProfesseur(Jean), avant);
  EXPECT_FALSE(FichierKAL.Modifie());

  EXPECT_TRUE(Executer(3, [](TFicheMotDePasse& f) {
    Saisir(f.Password, "JEAN1");
    Saisir(f.NewPassword, "NEUF");
    Entree(f.NewPassword);
    Saisir(f.ConfirmPassword, "NEUF");
    Entree(f.ConfirmPassword);
  }));
  EXPECT_TRUE(VerifierMotDePasse(std::string_view("NEUF"), BlocProfesseur(Jean)));
  EXPECT_TRUE(FichierKAL.Modifie());

  // An empty new password stores the no-password value: an empty entry is accepted again.
  EXPECT_TRUE(Executer(3, [](TFicheMotDePasse& f) {
    Saisir(f.Password, "NEUF");
    f.BtnOkClick();
  }));
  EXPECT_TRUE(AucunMotDePasse);
  EXPECT_TRUE(VerifierMotDePasse(QString(), BlocProfesseur(Jean)));
  // AucunMotDePasse, true since the last change, makes the next type 3 dialog drop the current
  // password and take the title of a first definition.
  EXPECT_TRUE(Executer(3, [](TFicheMotDePasse& f) {
    EXPECT_TRUE(f.PanelPassword->isHidden());
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Définition d'un mot de passe"));
    Saisir(f.NewPassword, "ENCORE");
    Saisir(f.ConfirmPassword, "ENCORE");
    f.BtnOkClick();
  }));
  EXPECT_TRUE(VerifierMotDePasse(std::string_view("ENCORE"), BlocProfesseur(Jean)));
}

TEST_F(MotsDePasse, LeChefChangeLeMotDePasseDeLEtablissement) {
  EXPECT_FALSE(Executer(3, [](TFicheMotDePasse& f) {
    EXPECT_EQ(f.LabelPassword->text(), QString::fromUtf8("Mot de passe du chef d'établissement :"));
    Saisir(f.Password, "X");
    f.BtnOkClick();
    f.reject();
  }));
  EXPECT_EQ(Interaction.Messages,
            std::vector<QString>{QString::fromUtf8("Mot de passe du chef d'établissement incorrect !")});
  EXPECT_TRUE(Executer(3, [](TFicheMotDePasse& f) {
    Saisir(f.Password, "");
    Saisir(f.NewPassword, "DIRECTION");
    Saisir(f.ConfirmPassword, "DIRECTION");
    f.BtnOkClick();
  }));
  // The account file holds it, readable by its owner only, and teacher record 1 of the base too.
  const QFile::Permissions droits = QFile::permissions(NomFichierComptes());
  EXPECT_TRUE(droits.testFlags(QFile::ReadOwner | QFile::WriteOwner));
  EXPECT_FALSE(droits & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
  EXPECT_TRUE(VerifierMotDePasse(std::string_view("DIRECTION"), BlocProfesseur(1)));
  // The account table is dropped and loaded again so that the block comes from the file, not from
  // memory.
  DetruireTableComptes();
  ChargerComptes();
  TypeMotDePasseCode bloc{};
  LireMotDePasseEtablissement(bloc);
  EXPECT_TRUE(VerifierMotDePasse(std::string_view("DIRECTION"), bloc));

  // The next start requires it.
  EXPECT_TRUE(Executer(1, [](TFicheMotDePasse& f) {
    Saisir(f.PasswordEtablissement, "");
    f.BtnOkClick();
    EXPECT_TRUE(f.isVisible());
    Saisir(f.PasswordEtablissement, "DIRECTION");
    Entree(f.PasswordEtablissement);
  }));
  EXPECT_FALSE(EntreeEnseignant);
}

// ---- No way to the head of establishment's rights for a teacher ----

class CheminsVersLeChef : public MotsDePasse {
 protected:
  // Saves the base as Nom (a school base whose establishment password is the program's).
  QString EnregistrerBaseEcole(const QString& Nom) {
    AllerAEnregistrement(TableProfesseurs, 1);
    LireMotDePasseEtablissement(TableProfesseurs->MotDePasse);
    ModifierEnregistrement(TableProfesseurs);
    const QString chemin = Dossier.filePath(Nom);
    EXPECT_TRUE(EcrireBase(chemin, false));
    return chemin;
  }
};

TEST_F(CheminsVersLeChef, UnEnseignantResteEnseignantApresSaConnexion) {
  const QString a = EnregistrerBaseEcole("A.kal");
  const QString b = EnregistrerBaseEcole("B.kal");
  LibererBase();
  ASSERT_TRUE(Executer(1, [](TFicheMotDePasse& f) {
    f.RadioEnseignant->click();
    f.BtnOkClick();
  }));
  // Queued before OuvrirBase because the login appears inside that call, which succeeds only if
  // the login does.
  QuandDialogues({[](TFicheMotDePasse& f) {
    EXPECT_EQ(f.TypeDialogue, 2);
    Saisir(f.UserName, "MARTIN");
    f.BtnOkClick();
  }});
  ASSERT_TRUE(OuvrirBase(a));
  EXPECT_EQ(ProfesseurCourant, Paul);
  EXPECT_TRUE(EntreeEnseignant);

  // A new base would have made him its head: refused, the open base kept.
  EXPECT_FALSE(NouvelleBase());
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_EQ(ProfesseurCourant, Paul);

  // Closing, then reopening a school base: the login again; cancelled, nothing is open.
  ASSERT_TRUE(FermerBase());
  int connexions = 0;
  QuandDialogues({[&connexions](TFicheMotDePasse& f) {
    // A count of exactly one shows that reopening asks for a login again, and that cancelling it
    // does not bring up a second.
    ++connexions;
    f.BtnCancel->click();
  }});
  EXPECT_FALSE(OuvrirBase(b));
  EXPECT_EQ(connexions, 1);
  EXPECT_FALSE(FichierKAL.Charge());
  EXPECT_FALSE(NouvelleBase());
  EXPECT_EQ(TableProfesseurs, nullptr);
}

TEST_F(CheminsVersLeChef, LaSuppressionDesMotsDePasseEstReserveeAuChef) {
  Shell.ProfesseursSelectionnes = [this] { return std::vector<uint32_t>{Jean, Anne}; };
  const TypeMotDePasseCode jean = BlocProfesseur(Jean);
  // A teacher, even with a teacher number of 0 (no base of his open before), gets nothing.
  EntreeEnseignant = true;
  EXPECT_FALSE(SupprimerMotsDePasseProfesseurs());
  EntreeEnseignant = false;
  // The other half of the rule: a teacher's number is enough for a refusal, even with
  // EntreeEnseignant false.
  ProfesseurCourant = Paul;
  EXPECT_FALSE(SupprimerMotsDePasseProfesseurs());
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(BlocProfesseur(Jean), jean);

  ProfesseurCourant = 0;
  EXPECT_TRUE(SupprimerMotsDePasseProfesseurs());
  // The single message is the confirmation, answered mrYes by the scripted interaction; the two
  // refusals above came before any question was put.
  EXPECT_EQ(Interaction.Messages,
            std::vector<QString>{QString::fromUtf8("Voulez-vous supprimer les mots de passe des 2 professeurs sélectionnés ?")});
  EXPECT_TRUE(VerifierMotDePasse(QString(), BlocProfesseur(Jean)));
  EXPECT_TRUE(VerifierMotDePasse(QString(), BlocProfesseur(Anne)));
  EXPECT_TRUE(FichierKAL.Modifie());
}

}  // namespace
