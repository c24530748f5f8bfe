#include "AjustementTexte.h"
#include "TextesRognes.h"
#include "TextesDessines.h"
#include "ArchivePython.h"
#include "GenerateurEcole.h"
#include "KalAnnexes.h"
#include "DemandeEcrans.h"
#include "KalPrChoix.h"
#include "../model/EcoleServices.h"
#include "../components/OutilsPdf.h"
#include "../printing/QuestionEssai.h"

#include "ChoixDesEcrans.h"
#include "Demarrage.h"
#include "KalSequenceAbsence.h"
#include "KalMotifDAbsence.h"
#include "KalAbsence.h"
#include "EcnLstSelection.h"
#include "EcnChoixDate.h"
#include "EcnAffInfosEleve.h"
#include "EcnAffInfosEleveIdent.h"
#include "EcnAffAbsence.h"
#include "ClavierAzerty.h"
#include "MarcheDesCommandes.h"
#include "EcnAffBulletin.h"
#include "EcnAffService.h"
#include "EcnDetailService.h"
#include "KalCoefficientGeneral.h"
#include "KalDetailService.h"
#include "EcnParametre.h"
#include "EcnParametrePeriodes.h"
#include "EcnSousService.h"
#include "KalNiveau.h"
#include "KalSousMatiere.h"
#include "EcnBulletin.h"
#include "EcnLstEleveSelection.h"
#include "EcnAffNote.h"
#include "EcnAffPeriode.h"
#include "EcnDevoir.h"
#include "EcnLstClasse.h"
#include "EcnLstGroupe.h"
#include "EcnPrLst.h"
#include "EcnPrEle.h"
#include "EcnAffDonneeClasse.h"
#include "EcnLstService.h"
#include "EcnNote.h"
#include "EcnInactivite.h"
#include "EcnLstEleve.h"
#include "EcnLstGroupe.h"
#include "EcnAffEleve.h"
#include "EcnSelection.h"
#include "KalRelationGroupeEleve.h"
#include "KalService.h"
#include "EcnMenus.h"
#include "KalCivilite.h"
#include "Compactage.h"
#include "Cryptage.h"
#include "EcnPreference.h"
#include "EcnLstProfesseur.h"
#include "EcnCompteEtablissement.h"
#include "EcnMotDePasse.h"
#include "EcnOnglets.h"
#include "EcnPrincipal.h"
#include "FichePrevoir.h"
#include "EcnVide.h"
#include "VekMessage.h"
#include "EcnBaseGep1.h"
#include "EcnTransfertClient.h"
#include "EcrivainDBase.h"
#include "FicheSaisies.h"
#include "Interaction.h"
#include "InteractionScriptee.h"
#include "KalAppreciation.h"
#include "Saisies.h"
#include "KalFichier.h"
#include "EcnImprimerAffichage.h"
#include "EcnPrSim.h"
#include "VclPrint.h"
#include "KalDevoir.h"
#include "KalLstDevoir.h"
#include "KalRelationDevoirService.h"
#include "KalNoteDEleve.h"
#include "KalSaisie.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "EcransScriptes.h"
#include "KalShell.h"
#include "ParamRegistre.h"
#include "EcnAffDonneeMatiere.h"
#include "EcnAppreciationGenerique.h"
#include "EcnDonnees.h"
#include "EcnLstMatiere.h"
#include "EcnPersoBulletin.h"
#include "KalPersoBulletin.h"
#include "KalAppreciationGenerique.h"
#include "KalFamilleGenerique.h"
#include "KalMatiere.h"
#include "KalRelationClasseSimulation.h"
#include "KalSimulation.h"

#include <QAbstractFileIconProvider>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTabWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QProcess>
#include <QTimer>
#include <QTranslator>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QWindow>
#include <QLabel>
#include <QScreen>
#include <QAction>

#include <cmath>
#include <map>
#include <tuple>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

void Attendre(int Millisecondes) {
  QEventLoop boucle;
  QTimer::singleShot(Millisecondes, &boucle, &QEventLoop::quit);
  boucle.exec();
}

// Answers the modal windows of the start as they come: the password dialog by its type, any
// other window (a question) with its cancel. Counts the password dialogs by type.
struct Reponses {
  bool Enseignant = false;
  bool AnnulerEntree = false;
  // The establishment password typed at the head's entry.
  QString MotDePasseEntree;
  // The teacher login: typed when a name is given, cancelled otherwise.
  QString Nom, MotDePasse;
  int Dialogues[5] = {};
  int Autres = 0;
  QStringList Messages;  // the texts of the message boxes, closed by Escape
};

QTimer* Repondre(Reponses& R) {
  auto* minuterie = new QTimer;
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [&R] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* f = dynamic_cast<TFicheMotDePasse*>(modal)) {
      ++R.Dialogues[f->TypeDialogue];
      if (f->TypeDialogue == 1 && !R.AnnulerEntree) {
        (R.Enseignant ? f->RadioEnseignant : f->RadioChef)->click();
        if (!R.MotDePasseEntree.isEmpty()) QTest::keyClicks(f->PasswordEtablissement, R.MotDePasseEntree);
        f->BtnOkClick();
      } else if (f->TypeDialogue == 2 && !R.Nom.isEmpty()) {
        f->UserName->setText(R.Nom);
        f->Password->setText(R.MotDePasse);
        f->BtnOkClick();
      } else {
        f->BtnCancel->click();
      }
    } else if (auto* m = dynamic_cast<TVekMessageForm*>(modal)) {
      ++R.Autres;
      R.Messages << m->findChild<QLabel*>(QStringLiteral("Message"))->text();
      QTest::keyClick(m, Qt::Key_Escape);
    } else if (auto* d = dynamic_cast<QDialog*>(modal)) {
      ++R.Autres;
      d->reject();
    }
  });
  minuterie->start();
  return minuterie;
}

// A school base written to Chemin, closed again.
void EcrireBaseEcole(const QString& Chemin) {
  ASSERT_TRUE(NouvelleBase());
  ASSERT_TRUE(EcrireBase(Chemin, false));
  LibererBase();
  FichierKAL.FixerCharge(false);
}

// A school base written to Chemin: class 2nde A shown in the lists, the default periods and
// Martin's English service of that class; with Inscrit, Yann is a member of the class; with
// Groupe, Durand teaches English to the group Latin, which 2nde A takes part in.
void EcrireEcoleAvecService(const QString& Chemin, bool Inscrit, bool Groupe = false, bool DeuxEleves = false) {
  EcoleServices ecole;
  ecole.Creer();
  AllerAEnregistrement(TableClasses, ecole.ClasseA);
  TableClasses->Extraite = 1;
  TableClasses->Visible = 1;
  ModifierEnregistrement(TableClasses);
  std::vector<uint32_t> inscrits;
  if (Inscrit) inscrits.push_back(ecole.Yann);
  if (DeuxEleves) {
    inscrits.push_back(ecole.Eleve(103, "Anne", ecole.ClasseA));
    DerniersIdentifiants[SectionEleves] = 103;
  }
  for (uint32_t eleve : inscrits) {
    auto membre = Zero<TypeRelationClasseEleve>();
    membre.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionRelationsClasseEleve]);
    membre.Classe = ecole.ClasseA;
    membre.Eleve = eleve;
    membre.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, membre);
  }
  ASSERT_NE(EcoleServices::Service(ecole.Martin, ecole.Anglais, ecole.ClasseA, 0), 0u);
  if (Groupe) {
    ecole.LienGroupeClasse(ecole.Latin, ecole.ClasseA);
    ecole.DansGroupe(ecole.Yann, ecole.Latin);
    ASSERT_NE(EcoleServices::Service(ecole.Durand, ecole.Anglais, 0, ecole.Latin), 0u);
  }
  ASSERT_GT(NombrePeriodes(), 0u);
  ASSERT_TRUE(EcrireBase(Chemin, false));
  LibererBase();
  FichierKAL.FixerCharge(false);
}

// The record number of the loaded base's class of that name, 0 when none.
uint32_t ClasseNommee(const QString& Nom) {
  PremierEnregistrement(TableClasses, 0);
  while (StatutTable > 0 && TableClasses->Nom.EnQString() != Nom) EnregistrementSuivant(TableClasses, 0);
  return StatutTable > 0 ? NumeroEnregistrement(TableClasses) : 0;
}

// The class picked in the docked class list.
void ChoisirClasse(uint32_t Classe) {
  const int32_t ligne = FicheListeClasses->LigneEnregistrement(Classe);
  ASSERT_GT(ligne, 0);
  FicheListeClasses->Liste->SelectionnerLigne(static_cast<uint32_t>(ligne));
  FicheListeClasses->SurSelection();
}

// On the NOTES page by class: the class, trimester 1 and the first service of the pick list.
void ChoisirServiceDansNotes(uint32_t Classe) {
  ASSERT_NO_FATAL_FAILURE(ChoisirClasse(Classe));
  QComboBox* periodes = FicheAffichagePeriode->CBPeriode;
  periodes->setCurrentIndex(periodes->findText(QStringLiteral("Trimestre 1")));
  TVekSortedStringList* choix = FicheListeServicesSelection->ListeServicesSelection;
  choix->ViderSelection();
  choix->SelectionnerLigne(1);
  ChoisirServiceCourantSelection();
  ASSERT_NE(ServiceCourantSelection, 0u);
}

// The answers of Martin's login, with his password "SECRET".
Reponses ConnexionDeMartin() {
  Reponses r;
  r.Enseignant = true;
  r.Nom = QStringLiteral("MARTIN");
  r.MotDePasse = QStringLiteral("SECRET");
  return r;
}

// A school base written to Chemin: the three classes shown in the lists, Martin (password
// "SECRET") main teacher of 2nde A, Durand of 2nde B, one student in each class.
void EcrireEcoleDesProfesseursPrincipaux(const QString& Chemin, uint32_t* ClasseA = nullptr, uint32_t* ClasseB = nullptr) {
  EcoleServices ecole;
  ecole.Creer();
  if (ClasseA != nullptr) *ClasseA = ecole.ClasseA;
  if (ClasseB != nullptr) *ClasseB = ecole.ClasseB;
  AllerAEnregistrement(TableProfesseurs, ecole.Martin);
  CoderMotDePasse("SECRET", TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  for (uint32_t c : {ecole.ClasseA, ecole.ClasseB, ecole.ClasseC}) {
    AllerAEnregistrement(TableClasses, c);
    TableClasses->Extraite = 1;
    TableClasses->Visible = 1;
    if (c == ecole.ClasseA) TableClasses->ProfesseurPrincipal = ecole.Martin;
    if (c == ecole.ClasseB) TableClasses->ProfesseurPrincipal = ecole.Durand;
    ModifierEnregistrement(TableClasses);
  }
  EcoleServices::Membre(200, ecole.ClasseA, ecole.Yann);
  EcoleServices::Membre(201, ecole.ClasseB, ecole.Maiwenn);
  EcoleServices::Membre(202, ecole.ClasseC, ecole.Loic);
  DerniersIdentifiants[SectionRelationsClasseEleve] = 202;
  ASSERT_TRUE(EcrireBase(Chemin, false));
  LibererBase();
  FichierKAL.FixerCharge(false);
}

// A school base written to Chemin that hides the other teachers' information: the three classes
// shown, Martin (password "SECRET") teaching English to 2nde A (Yann) and to the Latin group,
// Durand teaching Maths to 2nde A and 2nde B (Maïwenn) and English to the Grec group.
void EcrireEcoleMasquee(const QString& Chemin) {
  EcoleServices ecole;
  ecole.Creer();
  AllerAEnregistrement(TableProfesseurs, ecole.Martin);
  CoderMotDePasse("SECRET", TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  for (uint32_t c : {ecole.ClasseA, ecole.ClasseB, ecole.ClasseC}) {
    AllerAEnregistrement(TableClasses, c);
    TableClasses->Extraite = 1;
    TableClasses->Visible = 1;
    ModifierEnregistrement(TableClasses);
  }
  EcoleServices::Membre(200, ecole.ClasseA, ecole.Yann);
  EcoleServices::Membre(201, ecole.ClasseB, ecole.Maiwenn);
  DerniersIdentifiants[SectionRelationsClasseEleve] = 201;
  const uint32_t maths = EcoleServices::MatiereMaths();
  DerniersIdentifiants[SectionMatieres] = 91;
  auto gro = Zero<TypeGroupe>();
  gro.Identifiant = 111;
  gro.Nom = "Grec";
  const uint32_t grec = Inserer(TableGroupes, gro);
  DerniersIdentifiants[SectionGroupes] = 111;
  ecole.LienGroupeClasse(ecole.Latin, ecole.ClasseA);
  ecole.DansGroupe(ecole.Yann, ecole.Latin);
  ecole.LienGroupeClasse(grec, ecole.ClasseB);
  ecole.DansGroupe(ecole.Maiwenn, grec);
  ASSERT_NE(EcoleServices::Service(ecole.Martin, ecole.Anglais, ecole.ClasseA, 0), 0u);
  ASSERT_NE(EcoleServices::Service(ecole.Durand, maths, ecole.ClasseA, 0), 0u);
  ASSERT_NE(EcoleServices::Service(ecole.Durand, maths, ecole.ClasseB, 0), 0u);
  ASSERT_NE(EcoleServices::Service(ecole.Martin, ecole.Anglais, 0, ecole.Latin), 0u);
  ASSERT_NE(EcoleServices::Service(ecole.Durand, ecole.Anglais, 0, grec), 0u);
  MasquerAutresProfs = 1;
  ASSERT_TRUE(EcrireBase(Chemin, false));
  LibererBase();
  FichierKAL.FixerCharge(false);
  MasquerAutresProfs = 0;
}

// A menu command run as from the menu, then the idle pass.
void Afficher(const char* Element) {
  QAction* a = FicheMenus->Element(Element);
  ASSERT_NE(a, nullptr) << Element;
  a->trigger();
  Attendre(20);
  FicheMenus->GererInactivite();
}

// The teacher generates his copy from the File menu; the folder dialog offers the base's folder
// and "Générer" is clicked.
void LancerSaCopie() {
  QTimer generer;
  generer.setInterval(5);
  QObject::connect(&generer, &QTimer::timeout, [&generer] {
    auto* f = dynamic_cast<TFicheTransfertClient*>(QApplication::activeModalWidget());
    if (f == nullptr || !f->isVisible() || !f->BtnOui->isVisible()) return;
    generer.stop();
    QTest::mouseClick(f->BtnOui, Qt::LeftButton);
  });
  generer.start();
  const QAction* commande = FicheMenus->Element("CmdGenererCopieProf");
  ASSERT_TRUE(commande != nullptr && commande->isEnabled());
  Afficher("CmdGenererCopieProf");
  generer.stop();
}

// The same: the copy is written and said so.
void GenererSaCopie(InteractionScriptee& Interaction) {
  ASSERT_NO_FATAL_FAILURE(LancerSaCopie());
  ASSERT_FALSE(Interaction.Messages.empty());
  EXPECT_EQ(Interaction.Messages.back(), QString::fromUtf8("Génération de la copie effectuée avec succès !"));
}

// Each start runs in scratch folders: its instance lock and its program folder.
class Demarrage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(execution.isValid() && donnees.isValid());
    execution.setAutoRemove(false);  // the instance lock is held until the process ends
    Executions().push_back(execution.path());
    qputenv("XDG_RUNTIME_DIR", execution.path().toUtf8());
    FixerRepertoireProgramme(donnees.path());
    impressionAvant = InterfaceImpression();
  }
  // A start installs the program's printing: the tests that follow get back what they had. A
  // test stopped halfway leaves the program started: it is ended here, nothing saved.
  void TearDown() override {
    if (EcranPrincipal != nullptr) {
      InteractionScriptee fin;
      FixerInteraction(&fin);
      QuitterCommeEnseignant(fin);
    }
    FixerInteraction(nullptr);
    FixerInterfaceImpression(impressionAvant);
    // A teacher copy opened leaves its owner: a base written next would be his copy.
    ProfesseurCourant = 0;
    EstCopieProfesseur = false;
  }
  // The lock folders go with the last test: nothing uses them any more.
  static void TearDownTestSuite() {
    for (const QString& dossier : Executions()) QDir(dossier).removeRecursively();
    Executions().clear();
  }
  static std::vector<QString>& Executions() {
    static std::vector<QString> dossiers;
    return dossiers;
  }
  // The program started on the base at Chemin, its entry dialogs answered from R, the
  // interaction scripted from then on, the base loaded.
  ::testing::AssertionResult DemarrerSur(const QString& Chemin, Reponses& R, InteractionScriptee& Interaction) {
    std::unique_ptr<QTimer> minuterie(Repondre(R));
    if (!Demarrer({Chemin})) return ::testing::AssertionFailure() << "le programme n'a pas démarré";
    minuterie.reset();
    FixerInteraction(&Interaction);
    if (!FichierKAL.Charge()) return ::testing::AssertionFailure() << "la base n'est pas chargée";
    return ::testing::AssertionSuccess();
  }
  // The program started on Chemin with Martin's entry (R receives it) and his password, then
  // its first idle pass run.
  void DemarrerCommeMartin(const QString& Chemin, Reponses& R, InteractionScriptee& Interaction) {
    R = ConnexionDeMartin();
    ASSERT_TRUE(DemarrerSur(Chemin, R, Interaction));
    ASSERT_GT(ProfesseurCourant, 1u);
    Attendre(20);
    FicheMenus->GererInactivite();
  }
  // Martin starts on the base at Chemin, generates his copy from the File menu and quits; the
  // copies the base's folder holds then.
  void MartinGenereSaCopie(const QString& Chemin, QStringList& Copies) {
    Reponses reponses;
    InteractionScriptee interaction;
    ASSERT_NO_FATAL_FAILURE(DemarrerCommeMartin(Chemin, reponses, interaction));
    ASSERT_NO_FATAL_FAILURE(GenererSaCopie(interaction));
    QuitterCommeEnseignant(interaction);
    Copies = QDir(QFileInfo(Chemin).path()).entryList({QStringLiteral("*.tut")}, QDir::Files);
  }
  // The program closed, a question to save answered "Non", and its state released.
  static void Quitter(InteractionScriptee& Interaction) {
    Interaction.ReponseParDefaut = mrNo;
    EXPECT_TRUE(EcranPrincipal->close());
    FixerInteraction(nullptr);
    Terminer();
    LibererRegistre();
  }
  // The same after a teacher's start, which is forgotten.
  static void QuitterCommeEnseignant(InteractionScriptee& Interaction) {
    Quitter(Interaction);
    EntreeEnseignant = false;
    EntreeEnseignantDemarrage = false;
  }
  QTemporaryDir execution, donnees;
  TInterfaceImpression* impressionAvant = nullptr;
  GardeChoixDesEcrans choix;
};

// One start of the program, in scratch folders, with a base named on the command line.
TEST_F(Demarrage, LeProgrammeDemarreEtOuvreLaBaseDeLaLigneDeCommande) {
  const QString chemin = donnees.filePath("Lycée.kal");
  NouvelleBase();
  ASSERT_TRUE(EcrireBase(chemin, false));
  LibererBase();
  FichierKAL.FixerCharge(false);

  Reponses reponses;
  std::unique_ptr<QTimer> minuterie(Repondre(reponses));
  ASSERT_TRUE(Demarrer({"-x", chemin, donnees.filePath("autre.kal")}));
  minuterie.reset();
  EXPECT_EQ(reponses.Dialogues[1], 1);
  InteractionScriptee interaction;
  FixerInteraction(&interaction);

  ASSERT_NE(EcranPrincipal, nullptr);
  EXPECT_TRUE(EcranPrincipal->isVisible());
  for (QWidget* f : std::initializer_list<QWidget*>{FicheSaisies, FicheMenus, FicheVide, FicheListeEleves})
    EXPECT_NE(f, nullptr);
  EXPECT_EQ(FicheMenus->SpeedPanel->parentWidget(), EcranPrincipal->ZoneClient);
  EXPECT_EQ(FicheVide->PanelVide->parentWidget(), EcranPrincipal->ZoneClient);
  EXPECT_TRUE(PetitesPolices);  // 96 pixels per inch offscreen

  // The base of the command line is open, on area 1, under the full menu.
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_EQ(OngletCourant, 1);
  // The base and the program are both without establishment password: opening changes nothing.
  EXPECT_EQ(EcranPrincipal->windowTitle(), QString::fromUtf8("Eskolan - Version 1.1.1.3 - (Lycée.kal)"));
  EXPECT_FALSE(EntreeEnseignant);

  MarquerBaseModifiee();
  EXPECT_EQ(EcranPrincipal->windowTitle(), QString::fromUtf8("Eskolan - Version 1.1.1.3 - (Lycée.kal modifié)"));

  // Closing a modified base asks; "Annuler" keeps the program and the base.
  interaction.ReponseParDefaut = mrCancel;
  EXPECT_FALSE(EcranPrincipal->close());
  EXPECT_EQ(interaction.Messages.size(), 1u);
  EXPECT_TRUE(EcranPrincipal->isVisible());
  EXPECT_TRUE(FichierKAL.Charge());

  // Closing while the grade typed is refused keeps the window, without a question.
  EcransScriptes Ecrans(&InterfaceEcransProgramme());
  Ecrans.EditionEnCours = [] { return true; };
  Ecrans.TerminerEditionEnCours = [] { return false; };
  EXPECT_FALSE(EcranPrincipal->close());
  EXPECT_EQ(interaction.Messages.size(), 1u);
  Ecrans.EditionEnCours = [] { return false; };

  // The idle pass stores the window's geometry and frees released forms.
  QWidget* fiche = new QWidget;
  LibererFicheDifferee(fiche, &fiche);
  Attendre(100);
  EXPECT_EQ(fiche, nullptr);
  EXPECT_TRUE(EcranPrincipal->isMaximized());  // no stored placement: maximised
  QString plein;
  Registre->LireChaine(RacineRegistre + QStringLiteral("Main Window"), QStringLiteral("FullSize"), plein);
  EXPECT_EQ(plein, "1");

  // A deferred action runs at the next pass, and not while an edit runs.
  int actions = 0;
  Ecrans.EditionEnCours = [] { return true; };
  FixerActionDifferee([&](QObject*) { ++actions; });
  FicheMenus->GererInactivite();
  EXPECT_EQ(actions, 0);
  Ecrans.EditionEnCours = [] { return false; };
  FicheMenus->GererInactivite();
  FicheMenus->GererInactivite();
  EXPECT_EQ(actions, 2);  // an action that does not clear itself runs again
  EffacerActionDifferee();

  // "Non": the program closes and the base is unloaded.
  interaction.ReponseParDefaut = mrNo;
  EXPECT_TRUE(EcranPrincipal->close());
  EXPECT_FALSE(FichierKAL.Charge());
  EXPECT_EQ(OngletCourant, 0);

  FixerInteraction(nullptr);
  Terminer();
  LibererRegistre();
}

// Cancelling the entry dialog ends the start: no event loop, no form, no base.
TEST_F(Demarrage, AnnulerLeChoixDuModeDEntreeArreteLeProgramme) {
  const QString chemin = donnees.filePath("Lycée.kal");
  EcrireBaseEcole(chemin);

  Reponses reponses;
  reponses.AnnulerEntree = true;
  std::unique_ptr<QTimer> minuterie(Repondre(reponses));
  EXPECT_FALSE(Demarrer({chemin}));
  minuterie.reset();
  EXPECT_EQ(reponses.Dialogues[1], 1);
  EXPECT_EQ(EcranPrincipal, nullptr);
  EXPECT_EQ(FicheMenus, nullptr);
  EXPECT_FALSE(FichierKAL.Charge());
  FixerInteraction(nullptr);
  LibererRegistre();
}

// A school base of the command line was opened before the entry mode was known: a teacher
// does not keep it without his login; cancelled, no base is left open.
TEST_F(Demarrage, UnEnseignantNeGardePasLaBaseOuverteAvantSonChoix) {
  const QString chemin = donnees.filePath("Lycée.kal");
  EcrireBaseEcole(chemin);

  Reponses reponses;
  reponses.Enseignant = true;
  std::unique_ptr<QTimer> minuterie(Repondre(reponses));
  ASSERT_TRUE(Demarrer({chemin}));
  minuterie.reset();
  EXPECT_EQ(reponses.Dialogues[1], 1);
  EXPECT_EQ(reponses.Dialogues[2], 1);  // the teacher login, cancelled
  EXPECT_TRUE(EntreeEnseignant);
  EXPECT_FALSE(FichierKAL.Charge());
  EXPECT_EQ(ProfesseurCourant, 0u);
  // Nor can he make himself the head of a new base.
  EXPECT_FALSE(NouvelleBase());

  FixerInteraction(nullptr);
  Terminer();
  LibererRegistre();
  EntreeEnseignant = false;
  EntreeEnseignantDemarrage = false;
}

// A school base whose reserved teacher record holds its own block of that establishment
// password, as a base saved on another installation holds it (or one saved before the account
// and the base shared one block).
void EcrireBaseSousMotDePasse(const QString& Chemin, const char* MotDePasse) {
  ASSERT_TRUE(NouvelleBase());
  AllerAEnregistrement(TableProfesseurs, 1);
  ASSERT_EQ(StatutTable, StatutTrouve);
  CoderMotDePasse(MotDePasse, TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  ASSERT_TRUE(EcrireBase(Chemin, false));
  LibererBase();
  FichierKAL.FixerCharge(false);
}

// "Ouvrir une base ..." from the File menu, the file chosen in its dialog; an initial-password
// question that shows is cancelled. The number of those questions.
int OuvrirParLeMenu(const QString& Chemin) {
  int initiaux = 0;
  QPointer<QWidget> vu;
  QTimer pilote;
  pilote.setInterval(5);
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || modal == vu) return;
    vu = modal;
    if (auto* d = qobject_cast<QFileDialog*>(modal)) {
      d->selectFile(Chemin);
      QMetaObject::invokeMethod(d, "accept");
    } else if (auto* f = dynamic_cast<TFicheMotDePasse*>(modal)) {
      if (f->TypeDialogue == 4) ++initiaux;
      QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
    }
  });
  pilote.start();
  QAction* ouvrir = FicheMenus->Element("CmdChargerBase");
  if (ouvrir != nullptr && ouvrir->isEnabled()) ouvrir->trigger();
  pilote.stop();
  return initiaux;
}

// The head defines the establishment password ("secret" typed), saves with the save command
// and quits. Started again with "secret", he opens that base from the File menu, then a base
// saved under the same password elsewhere: neither asks for the initial password, and both open
// unmodified. A base saved under another password still asks. Started on the base named on the
// command line, opened before the entry, it opens as quietly.
TEST_F(Demarrage, UnMotDePasseDefiniOuvreSesBasesSansFausseAlerte) {
  const QString chemin = donnees.filePath("Lycée.kal");
  const QString ailleurs = donnees.filePath("Ailleurs.kal"), autre = donnees.filePath("Autre.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(chemin));
  ASSERT_NO_FATAL_FAILURE(EcrireBaseSousMotDePasse(ailleurs, "SECRET"));
  ASSERT_NO_FATAL_FAILURE(EcrireBaseSousMotDePasse(autre, "AUTRE"));
  const QString titre = QString::fromUtf8("Eskolan - Version 1.1.1.3 - (Lycée.kal)");

  {
    Reponses reponses;
    InteractionScriptee interaction;
    ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
    Attendre(20);
    FicheMenus->GererInactivite();
    QAction* definir = FicheMenus->Element("CmdChangerMotDePasse");
    ASSERT_NE(definir, nullptr);
    EXPECT_EQ(definir->text(), QString::fromUtf8("Définir un mot de passe..."));
    bool defini = false;
    QTimer pilote;
    pilote.setInterval(5);
    QObject::connect(&pilote, &QTimer::timeout, [&] {
      auto* f = dynamic_cast<TFicheMotDePasse*>(QApplication::activeModalWidget());
      if (f == nullptr || !f->isVisible() || f->TypeDialogue != 3 || defini) return;
      defini = true;
      QTest::keyClicks(f->NewPassword, QStringLiteral("secret"));
      QTest::keyClicks(f->ConfirmPassword, QStringLiteral("secret"));
      QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    });
    pilote.start();
    definir->trigger();
    pilote.stop();
    ASSERT_TRUE(defini);
    EXPECT_TRUE(interaction.Messages.empty());
    // The account and the base hold one block of it.
    TypeMotDePasseCode compte{};
    LireMotDePasseEtablissementCompte(compte);
    EXPECT_TRUE(VerifierMotDePasse(std::string_view("SECRET"), compte));
    AllerAEnregistrement(TableProfesseurs, 1);
    EXPECT_EQ(TableProfesseurs->MotDePasse, compte);
    FicheMenus->Element("CmdEnregistrer")->trigger();
    EXPECT_FALSE(FichierKAL.Modifie());
    Quitter(interaction);
  }

  {
    Reponses reponses;
    reponses.MotDePasseEntree = QStringLiteral("secret");
    std::unique_ptr<QTimer> minuterie(Repondre(reponses));
    ASSERT_TRUE(Demarrer({}));
    minuterie.reset();
    ASSERT_EQ(reponses.Dialogues[1], 1);
    InteractionScriptee interaction;
    FixerInteraction(&interaction);
    ASSERT_FALSE(FichierKAL.Charge());

    EXPECT_EQ(OuvrirParLeMenu(chemin), 0);
    ASSERT_TRUE(FichierKAL.Charge());
    EXPECT_FALSE(FichierKAL.Modifie());
    EXPECT_EQ(EcranPrincipal->windowTitle(), titre);

    EXPECT_EQ(OuvrirParLeMenu(ailleurs), 0);
    ASSERT_TRUE(FichierKAL.Charge());
    EXPECT_EQ(FichierKAL.NomFichier(), QStringLiteral("Ailleurs.kal"));
    EXPECT_FALSE(FichierKAL.Modifie());

    EXPECT_EQ(OuvrirParLeMenu(autre), 1);
    EXPECT_FALSE(FichierKAL.Charge());
    EXPECT_TRUE(interaction.Messages.empty()) << interaction.Messages.front().toStdString();
    Quitter(interaction);
  }

  {
    Reponses reponses;
    reponses.MotDePasseEntree = QStringLiteral("secret");
    InteractionScriptee interaction;
    ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
    EXPECT_EQ(reponses.Dialogues[4], 0);
    EXPECT_FALSE(FichierKAL.Modifie());
    EXPECT_EQ(EcranPrincipal->windowTitle(), titre);
    Quitter(interaction);
  }
}

// A user reaches a service in NOTES: the base of the command line has a class, the default
// periods and a class service; NOTES on the class tab, the class chosen in the docked class
// list and a period in its selector, the service pick list offers the service and the grade
// screen's title follows the choice.
TEST_F(Demarrage, UnUtilisateurAtteintUnServiceDansNotes) {
  const QString chemin = donnees.filePath("Lycée.kal");
  uint32_t classe = 0, service = 0;
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleAvecService(chemin, false));

  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  // Record numbers are the loaded base's.
  classe = ClasseNommee(QStringLiteral("2nde A"));
  ASSERT_NE(classe, 0u);
  PremierEnregistrement(TableServices, 0);
  while (StatutTable > 0 && !(TableServices->Classe == classe && TableServices->EstService == 1))
    EnregistrementSuivant(TableServices, 0);
  ASSERT_GT(StatutTable, 0);
  service = NumeroEnregistrement(TableServices);

  // "NOTES / Saisie par classes" from the menu.
  QAction* commande = FicheMenus->Element("MenuAfficherNotesSaisieClasse");
  ASSERT_NE(commande, nullptr);
  commande->trigger();
  Attendre(20);
  ASSERT_EQ(OngletCourant, OngletNotes);
  ASSERT_NE(FicheNotes, nullptr);
  EXPECT_EQ(FicheNotes->OngletNotes->currentIndex(), 1);
  EXPECT_EQ(ListeRessourceCourante, 3);
  ASSERT_TRUE(FicheListeClasses->Active());
  ASSERT_TRUE(ListeServicesSelectionAffichee);
  ASSERT_NE(FicheAffichageNote, nullptr);
  const auto titre = [] { return FicheAffichageNote->PanelTitreNote->Caption(); };
  EXPECT_EQ(titre(), QString::fromUtf8("Sélectionnez une classe"));

  // The class, picked in the docked class list.
  const int32_t ligne = FicheListeClasses->LigneEnregistrement(classe);
  ASSERT_GT(ligne, 0);
  FicheListeClasses->Liste->SelectionnerLigne(static_cast<uint32_t>(ligne));
  FicheListeClasses->SurSelection();
  EXPECT_EQ(titre(), QString::fromUtf8("Sélectionnez un service"));

  // A period, in the selector docked over the class list.
  ASSERT_TRUE(SelecteurPeriodeAffiche);
  ASSERT_NE(FicheAffichagePeriode, nullptr);
  QComboBox* periodes = FicheAffichagePeriode->CBPeriode;
  const int trimestre = periodes->findText(QStringLiteral("Trimestre 1"));  // the class's notation
  ASSERT_GT(trimestre, 0);
  periodes->setCurrentIndex(trimestre);
  EXPECT_EQ(ModeSelectionPeriode, 2);
  EXPECT_GT(PeriodeCourante, 0);

  // The pick list offers the class service; choosing it titles the grade screen.
  TVekSortedStringList* choix = FicheListeServicesSelection->ListeServicesSelection;
  ASSERT_EQ(choix->Liste()->RowCount() - choix->Liste()->FixedRows(), 1);
  choix->ViderSelection();
  choix->SelectionnerLigne(1);
  ChoisirServiceCourantSelection();
  EXPECT_EQ(ServiceCourantSelection, service);
  EXPECT_TRUE(titre().contains(QStringLiteral("2nde A"))) << titre().toStdString();
  EXPECT_TRUE(titre().contains(QStringLiteral("Martin"))) << titre().toStdString();

  // The grade screen lies right of the docked lists, inside the tab.
  const QWidget* note = FicheAffichageNote->PanelNote;
  EXPECT_TRUE(note->isVisible());
  EXPECT_GT(note->x(), FicheListeServicesSelection->PanelServicesSelection->geometry().right());
  EXPECT_LT(note->x(), note->parentWidget()->width());

  const QString image = qEnvironmentVariable("ESKOLAN_CAPTURE_NOTES");
  if (!image.isEmpty()) EcranPrincipal->grab().save(image);

  interaction.ReponseParDefaut = mrNo;
  EXPECT_TRUE(EcranPrincipal->close());
  EXPECT_FALSE(FichierKAL.Charge());
  EXPECT_EQ(OngletCourant, 0);
  FixerInteraction(nullptr);
  Terminer();
  LibererRegistre();
}

// The whole road of a grade: a base with a class, its student, a teacher's service and the
// default periods; NOTES by class, the class, trimester 1 and the service; an assignment
// created through the dialog; a grade typed in the grid and the averages that follow; the
// save command; the base opened again holds the grade.
TEST_F(Demarrage, UneNoteSaisieDansLaGrilleSurvitALEnregistrement) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleAvecService(chemin, true));

  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  const uint32_t classe = ClasseNommee(QStringLiteral("2nde A"));
  ASSERT_NE(classe, 0u);

  FicheMenus->Element("MenuAfficherNotesSaisieClasse")->trigger();
  Attendre(20);
  ASSERT_NE(FicheAffichageNote, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChoisirServiceDansNotes(classe));

  // "Créer un devoir", confirmed in the dialog.
  ASSERT_TRUE(FicheAffichageNote->BtnCreer->isEnabled());
  bool creation = false;
  QTimer::singleShot(20, [&creation] {
    if (auto* f = dynamic_cast<TFicheDevoir*>(QApplication::activeModalWidget())) {
      creation = f->Creation;
      f->BtnCreerValider->click();
    }
  });
  FicheAffichageNote->BtnCreer->click();
  EXPECT_TRUE(creation);
  TVekStringList* grille = FicheAffichageNote->ListeEleves->Liste();
  ASSERT_EQ(grille->RowCount() - grille->FixedRows(), 1);
  ASSERT_EQ(grille->ColCount() - grille->FixedCols(), 1);
  ASSERT_EQ(NombreEnregistrements(ContexteGrille->Colonnes), 1u);
  AllerAPosition(ContexteGrille->Colonnes, 1, 1);
  const uint32_t devoir = ContexteGrille->Colonnes->Devoir;

  // The grade, typed in its cell and validated by Enter.
  FichierKAL.FixerModifie(false);
  QTimer saisie;
  QObject::connect(&saisie, &QTimer::timeout, [] {
    if (ChampSaisieNote == nullptr || !ChampSaisieNote->isVisible() || ChampSaisieNote->property("Vu").toBool()) return;
    ChampSaisieNote->setProperty("Vu", true);
    ChampSaisieNote->setText(QStringLiteral("15,50"));
    QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(ChampSaisieNote, &entree);
  });
  saisie.start(1);
  const QPoint cellule = grille->CellRect(grille->FixedCols(), grille->FixedRows()).center();
  QTest::mouseClick(grille->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
  QTest::mouseDClick(grille->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
  saisie.stop();
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(TexteMoyenneDevoir(1), QStringLiteral("15,50"));
  EXPECT_EQ(TexteMoyenneNetteClasse(), QStringLiteral("15,50"));
  AllerAPosition(ContexteGrille->Lignes, 2, 1);
  EXPECT_EQ(TexteMoyenneNetteEleve(), QStringLiteral("15,50"));
  EXPECT_EQ(TexteNoteGrille(1), QStringLiteral("15,50"));

  // Saved by the save command (Ctrl+E), then the program ends.
  QAction* enregistrer = FicheMenus->Element("CmdEnregistrer");
  ASSERT_NE(enregistrer, nullptr);
  EXPECT_EQ(enregistrer->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
  enregistrer->trigger();
  EXPECT_FALSE(FichierKAL.Modifie());
  AllerAEnregistrement(TableDevoirs, devoir);
  const uint32_t identifiantDevoir = TableDevoirs->Identifiant;
  interaction.ReponseParDefaut = mrNo;
  EXPECT_TRUE(EcranPrincipal->close());
  FixerInteraction(nullptr);
  Terminer();
  LibererRegistre();

  // The base opened again holds the assignment and its grade.
  InteractionScriptee relecture;
  FixerInteraction(&relecture);
  ASSERT_TRUE(OuvrirBase(chemin));
  ASSERT_EQ(NombreNotesDEleve(), 1u);
  PremierEnregistrement(TableNotesDEleve, 0);
  EXPECT_EQ(TableNotesDEleve->Note, 15 * 256 + 50);
  AllerAEnregistrement(TableDevoirs, TableNotesDEleve->Devoir);
  EXPECT_EQ(TableDevoirs->Identifiant, identifiantDevoir);
  AllerAEnregistrement(TableEleves, TableNotesDEleve->Eleve);
  EXPECT_EQ(TableEleves->Prenoms.EnQString(), QStringLiteral("Yann"));
  LibererBase();
  FichierKAL.FixerCharge(false);
  FixerInteraction(nullptr);
}

// A command given while a grade is typed ends the entry as Entrée ends it, then acts. "15,5" and
// Entrée in the first student's cell; in the next student's cell, opened by Entrée, nothing or
// "8" typed without Entrée; then the command: Ctrl+E, "Enregistrer" clicked in the "Fichier"
// menu, the window's close (its question answered "Oui"), or the RESSOURCES button followed by
// Ctrl+E. The walk stops there, and the base file opened again holds every grade typed, each on
// the student of its row.
TEST_F(Demarrage, UneCommandeTermineLaSaisieDeLaNoteAvantDAgir) {
  enum Geste { CtrlE, MenuEnregistrer, Fermeture, BoutonRessources };
  struct Cas {
    const char* Nom;
    Geste Commande;
    const char* Tape;  // typed in the second cell, without Entrée
  };
  const Cas cas[] = {
      {"Ctrl+E, la cellule suivante ouverte", CtrlE, ""},
      {"Ctrl+E, une note tapée sans Entrée", CtrlE, "8"},
      {"Fichier › Enregistrer, la cellule suivante ouverte", MenuEnregistrer, ""},
      {"Fichier › Enregistrer, une note tapée sans Entrée", MenuEnregistrer, "8"},
      {"fermeture de la fenêtre, la cellule suivante ouverte", Fermeture, ""},
      {"fermeture de la fenêtre, une note tapée sans Entrée", Fermeture, "8"},
      {"bouton RESSOURCES, la cellule suivante ouverte", BoutonRessources, ""},
      {"bouton RESSOURCES, une note tapée sans Entrée", BoutonRessources, "8"},
  };
  const QString chemin = donnees.filePath("Lycée.kal");
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QFile::remove(chemin);
    ASSERT_NO_FATAL_FAILURE(EcrireEcoleAvecService(chemin, true, false, true));
    Reponses reponses;
    InteractionScriptee interaction;
    ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const uint32_t classe = ClasseNommee(QStringLiteral("2nde A"));
    ASSERT_NE(classe, 0u);
    FicheMenus->Element("MenuAfficherNotesSaisieClasse")->trigger();
    Attendre(20);
    ASSERT_NE(FicheAffichageNote, nullptr);
    ASSERT_NO_FATAL_FAILURE(ChoisirServiceDansNotes(classe));
    QTimer::singleShot(20, [] {
      if (auto* f = dynamic_cast<TFicheDevoir*>(QApplication::activeModalWidget())) f->BtnCreerValider->click();
    });
    FicheAffichageNote->BtnCreer->click();
    TVekStringList* grille = FicheAffichageNote->ListeEleves->Liste();
    ASSERT_EQ(grille->RowCount() - grille->FixedRows(), 2);
    // The students of the grid's two rows, by their identifiers, which the file keeps.
    const auto identifiantDeLaLigne = [](uint32_t Ligne) {
      AllerAPosition(ContexteGrille->Lignes, 2, Ligne);
      AllerAPosition(TableEleves, 3, ContexteGrille->Lignes->RangEleve);
      return TableEleves->Identifiant;
    };
    const uint32_t premier = identifiantDeLaLigne(1), second = identifiantDeLaLigne(2);
    // The keys go to the active window, as on a desktop.
    EcranPrincipal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(EcranPrincipal));
    interaction.ReponseParDefaut = mrYes;

    int champs = 0;
    bool donnee = false;
    QTimer saisie;
    QObject::connect(&saisie, &QTimer::timeout, [&] {
      if (ChampSaisieNote == nullptr || !ChampSaisieNote->isVisible() || ChampSaisieNote->property("Vu").toBool()) return;
      ChampSaisieNote->setProperty("Vu", true);
      QWidget* champ = ChampSaisieNote;
      if (++champs == 1) {
        TaperAzerty(champ, QStringLiteral("15,5"));
        QTest::keyClick(champ, Qt::Key_Return);
        return;
      }
      if (champs > 2) return QTest::keyClick(champ, Qt::Key_Escape);
      TaperAzerty(champ, QString::fromUtf8(c.Tape));
      donnee = true;
      switch (c.Commande) {
        case CtrlE:
          QTest::keyClick(champ, Qt::Key_E, Qt::ControlModifier);
          break;
        case MenuEnregistrer: {
          QMenuBar* barre = EcranPrincipal->menuBar();
          QMenu* fichier = FicheMenus->findChild<QMenu*>(QStringLiteral("FileMenu"));
          ASSERT_NE(fichier, nullptr);
          QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(fichier->menuAction()).center());
          ASSERT_TRUE(fichier->isVisible());
          QTest::mouseClick(fichier, Qt::LeftButton, {}, fichier->actionGeometry(FicheMenus->Element("CmdEnregistrer")).center());
          break;
        }
        case Fermeture:
          EcranPrincipal->close();
          break;
        case BoutonRessources:
          QTest::mouseClick(FicheMenus->BtnAff[OngletRessources], Qt::LeftButton);
          break;
      }
    });
    // Whatever goes wrong, no field stays open.
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [&] {
      ADD_FAILURE() << "un champ reste ouvert (" << champs << ")";
      AnnulerEditionEnCoursSaisie();
    });
    garde.start(5000);
    saisie.start(1);
    const QPoint cellule = grille->CellRect(grille->FixedCols(), grille->FixedRows()).center();
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
    QTest::mouseDClick(grille->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
    Attendre(50);
    saisie.stop();
    garde.stop();
    ASSERT_TRUE(donnee);
    EXPECT_EQ(champs, 2) << "la marche continue après la commande";
    EXPECT_FALSE(EditionEnCoursSaisie());
    if (c.Commande == Fermeture) {
      EXPECT_FALSE(EcranPrincipal->isVisible());
      EXPECT_EQ(interaction.Messages, std::vector<QString>{QStringLiteral("Voulez-vous enregistrer les modifications ?")});
      FixerInteraction(nullptr);
      Terminer();
      LibererRegistre();
    } else {
      if (c.Commande == BoutonRessources) {
        EXPECT_EQ(OngletCourant, OngletRessources);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        Attendre(20);
      }
      EXPECT_FALSE(FichierKAL.Modifie());
      EXPECT_TRUE(interaction.Messages.empty()) << interaction.Messages.front().toStdString();
      Quitter(interaction);
    }

    // What is on disk: every grade typed, on the student of its row.
    InteractionScriptee relecture;
    FixerInteraction(&relecture);
    ASSERT_TRUE(OuvrirBase(chemin));
    std::map<uint32_t, ValeurNote> notes, attendues{{premier, 15 * 256 + 50}};
    if (*c.Tape != '\0') attendues[second] = 8 * 256;
    for (PremierEnregistrement(TableNotesDEleve, 0); StatutTable > 0; EnregistrementSuivant(TableNotesDEleve, 0)) {
      const ValeurNote note = TableNotesDEleve->Note;
      AllerAEnregistrement(TableEleves, TableNotesDEleve->Eleve);
      notes[TableEleves->Identifiant] = note;
    }
    EXPECT_EQ(notes, attendues);
    LibererBase();
    FichierKAL.FixerCharge(false);
    FixerInteraction(nullptr);
  }
}

// The record number of the loaded base's record whose field reads Nom, 0 when none.
template <class T, class F>
uint32_t EnregistrementNomme(T* Table, F Champ, const QString& Nom) {
  for (uint32_t n = 1; n <= NombreEnregistrements(Table); ++n) {
    AllerAEnregistrement(Table, n);
    if (StatutTable == StatutTrouve && ((*Table).*Champ).EnQString() == Nom) return n;
  }
  return 0;
}

// A press on the creation row of a list (the row above the data), which opens its field.
void CliquerCreation(TVekStringList* L) {
  const int32_t ligne = L->FixedRows() - 1;
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, QPoint(10, L->CellRect(0, ligne).top() + 5));
}

// The running in-place field, of whichever kind, or null.
QWidget* ChampEnCours() {
  if (ChampSaisieNote != nullptr && ChampSaisieNote->isVisible()) return ChampSaisieNote;
  if (ChampSimpleEnCours != nullptr && ChampSimpleEnCours->isVisible()) return ChampSimpleEnCours;
  return nullptr;
}

// Every dialog with an in-place entry, opened from its command in the started program: the entry
// opened with the mouse, a value typed, the dialog's validating button clicked at once (no Enter,
// no Tab). The value is in the record; a value the field refuses gives the field's message and
// the dialog stays open without it.
TEST_F(Demarrage, UnClicSurLeBoutonQuiValideGardeLaSaisieEnCours) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleAvecService(chemin, true, true));
  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  const uint32_t classe = ClasseNommee(QStringLiteral("2nde A"));
  ASSERT_NE(classe, 0u);
  const auto commande = [](const char* Nom) {
    return [Nom] {
      QAction* a = FicheMenus->Element(Nom);
      ASSERT_NE(a, nullptr) << Nom;
      a->trigger();
    };
  };
  // NOTES by class: the class, trimester 1 and the service, then "Créer un devoir".
  const auto creerDevoir = [&] {
    commande("MenuAfficherNotesSaisieClasse")();
    Attendre(20);
    ASSERT_NE(FicheAffichageNote, nullptr);
    ASSERT_NO_FATAL_FAILURE(ChoisirServiceDansNotes(classe));
    QTest::mouseClick(FicheAffichageNote->BtnCreer, Qt::LeftButton);
  };
  // SERVICES by class: the class and the first row the button takes, then the button.
  const auto boutonServices = [&](QPushButton* TFicheAffichageService::*Bouton) {
    return [&, Bouton] {
      commande("MenuAfficherServicesParClasses")();
      Attendre(20);
      ASSERT_NE(FicheAffichageService, nullptr);
      ChoisirClasse(classe);
      QPushButton* b = FicheAffichageService->*Bouton;
      TVekSortedStringList* l = FicheAffichageService->ListeService;
      for (uint32_t ligne = 1; ligne <= 4 && !b->isEnabled(); ++ligne) {
        l->ViderSelection();
        l->SelectionnerLigne(ligne);
        MettreAJourBoutonsServices();
      }
      ASSERT_TRUE(b->isEnabled());
      QTest::mouseClick(b, Qt::LeftButton);
    };
  };
  // The first detail row with a general coefficient the head may type: its service, the click
  // that opens the entry.
  uint32_t serviceDetail = 0;
  const auto saisirCoefficientDetail = [&](QWidget* d) {
    TVekStringList* l = static_cast<TFicheDetailService*>(d)->ListeDetail->Liste();
    for (uint32_t ligne = 1; ligne <= NombreLignesDetail(); ++ligne) {
      if (!AllerLigneDetail(ligne) || TableDetailService->CoefficientGeneralModifiable == 0) continue;
      serviceDetail = TableDetailService->Service;
      const QPoint p(l->XColonneNommee(QStringLiteral("ColServiceCoefficientGeneral")) + 5,
                     l->CellRect(0, l->FixedRows() + static_cast<int32_t>(ligne) - 1).center().y());
      QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
      QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
      return;
    }
  };
  const auto coefficientGeneral = [&](uint16_t Coefficient) {
    return [&, Coefficient] {
      AllerAEnregistrement(TableServices, serviceDetail);
      return serviceDetail != 0 && ChercherCoefficientGeneralDuService(0) &&
             TableCoefficientsGeneraux->Coefficient == Coefficient;
    };
  };
  const auto coefficientDuDernierDevoir = [] {
    AllerAEnregistrement(TableDevoirs, NombreEnregistrements(TableDevoirs));
    return StatutTable == StatutTrouve ? TableDevoirs->Coefficient : 0;
  };
  struct Cas {
    const char* Nom;
    std::function<void()> Ouvrir;
    std::function<void(QWidget*)> OuvrirSaisie;
    QString Tape;
    std::function<QWidget*(QWidget*)> Bouton;
    std::function<bool()> Enregistre;
    QString Refus;  // the field's message when it refuses the value
  };
  const std::vector<Cas> cas = {
      {"devoir", creerDevoir,
       [](QWidget* d) { QTest::mouseClick(static_cast<TFicheDevoir*>(d)->PanelCoeffDevoir, Qt::LeftButton); },
       QStringLiteral("3"), [](QWidget* d) { return static_cast<TFicheDevoir*>(d)->BtnCreerValider; },
       [&] { return coefficientDuDernierDevoir() == 3 * 256; }, {}},
      {"devoir, coefficient refusé", creerDevoir,
       [](QWidget* d) { QTest::mouseClick(static_cast<TFicheDevoir*>(d)->PanelCoeffDevoir, Qt::LeftButton); },
       QStringLiteral("99,5"), [](QWidget* d) { return static_cast<TFicheDevoir*>(d)->BtnCreerValider; },
       [&] { return coefficientDuDernierDevoir() == 3 * 256; },
       QString::fromUtf8("La valeur doit être comprise entre  0,00 et 99,00.")},
      {"sous-service", boutonServices(&TFicheAffichageService::BtnCreer),
       [](QWidget* d) { CliquerCreation(static_cast<TFicheSousService*>(d)->ListeSousMatiere->Liste()); },
       QStringLiteral("Ecrit"), [](QWidget* d) { return static_cast<TFicheSousService*>(d)->BtnFermer; },
       [] { return EnregistrementNomme(TableSousMatieres, &TypeSousMatiere::Libelle, QStringLiteral("Ecrit")) != 0; },
       {}},
      {"détail d'un service en groupe", boutonServices(&TFicheAffichageService::BtnDetail), saisirCoefficientDetail,
       QStringLiteral("2"), [](QWidget* d) { return static_cast<TFicheDetailService*>(d)->BtnFermer; },
       coefficientGeneral(2 * 256), {}},
      {"détail, coefficient refusé", boutonServices(&TFicheAffichageService::BtnDetail), saisirCoefficientDetail,
       QStringLiteral("99,5"), [](QWidget* d) { return static_cast<TFicheDetailService*>(d)->BtnFermer; },
       coefficientGeneral(2 * 256), QString::fromUtf8("La valeur doit être comprise entre  0,00 et 99,00.")},
      {"périodes de notation", commande("CmdPeriodes"),
       [](QWidget* d) { CliquerCreation(static_cast<TFicheParametre*>(d)->Periodes->ListePeriodes); },
       QStringLiteral("Stage"), [](QWidget* d) { return static_cast<TFicheParametre*>(d)->BtnFermer1; },
       [] { return EnregistrementNomme(TablePeriodes, &TypePeriode::Nom, QStringLiteral("Stage")) != 0; }, {}},
      {"niveaux de classe", commande("CmdEditionNiveaux"),
       [](QWidget* d) { CliquerCreation(static_cast<TFicheParametre*>(d)->ListeArticles->Liste()); },
       QStringLiteral("Term"), [](QWidget* d) { return static_cast<TFicheParametre*>(d)->BtnFermer1; },
       [] { return EnregistrementNomme(TableNiveaux, &TypeNiveau::Nom, QStringLiteral("Term")) != 0; }, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    interaction.Messages.clear();
    const uint32_t devoirs = NombreDevoirs();
    QPointer<QWidget> dialogue;
    bool saisie = false, resteOuvert = false;
    // The dialog, made active as a window system makes a new dialog: the entry opened there.
    QTimer ouverture;
    QObject::connect(&ouverture, &QTimer::timeout, [&] {
      QWidget* d = QApplication::activeModalWidget();
      if (d == nullptr || !d->isVisible() || dialogue != nullptr) return;
      dialogue = d;
      d->activateWindow();
      if (!QTest::qWaitForWindowActive(d)) return;
      c.OuvrirSaisie(d);
    });
    // The value typed in the field, with the focus, and the button clicked.
    QTimer frappe;
    QObject::connect(&frappe, &QTimer::timeout, [&] {
      QWidget* champ = ChampEnCours();
      if (champ == nullptr || saisie || dialogue == nullptr) return;
      saisie = true;
      EXPECT_EQ(QApplication::focusWidget(), champ);
      TaperAzerty(champ, c.Tape);
      QTest::mouseClick(c.Bouton(dialogue), Qt::LeftButton);
      if (!c.Refus.isEmpty())
        QTimer::singleShot(50, [&] {
          resteOuvert = dialogue != nullptr && dialogue->isVisible();
          if (dialogue != nullptr) static_cast<QDialog*>(dialogue.data())->reject();
        });
    });
    // Whatever goes wrong, no dialog stays up.
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [&] {
      AnnulerEditionEnCoursSaisie();
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    ouverture.start(5);
    frappe.start(5);
    garde.start(5000);
    c.Ouvrir();
    Attendre(50);
    ouverture.stop();
    frappe.stop();
    EXPECT_TRUE(garde.isActive());
    garde.stop();
    EXPECT_TRUE(saisie);
    EXPECT_TRUE(c.Enregistre());
    if (c.Refus.isEmpty()) {
      EXPECT_TRUE(interaction.Messages.empty()) << interaction.Messages.front().toStdString();
    } else {
      EXPECT_TRUE(resteOuvert);
      ASSERT_EQ(interaction.Messages.size(), 1u);
      EXPECT_EQ(interaction.Messages[0], c.Refus);
      EXPECT_EQ(NombreDevoirs(), devoirs);
    }
    FicheMenus->GererInactivite();
  }

  interaction.ReponseParDefaut = mrNo;
  EXPECT_TRUE(EcranPrincipal->close());
  FixerInteraction(nullptr);
  Terminer();
  LibererRegistre();
}

// The road of a report card: Ctrl+B, "Saisie par élève", the class and the student; a teacher
// comment and a council comment typed in the card; saved, the base opened again holds both.
TEST_F(Demarrage, LesAppreciationsTapeesDansLeBulletinSurviventALEnregistrement) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleAvecService(chemin, true));
  Reponses reponses;
  std::unique_ptr<QTimer> minuterie(Repondre(reponses));
  ASSERT_TRUE(Demarrer({chemin}));
  minuterie.reset();
  AssistantSaisieActif = false;  // comments typed straight into the cells
  InteractionScriptee interaction;
  FixerInteraction(&interaction);
  ASSERT_TRUE(FichierKAL.Charge());
  const uint32_t classe = ClasseNommee(QStringLiteral("2nde A"));
  ASSERT_NE(classe, 0u);

  QAction* bulletins = FicheMenus->Element("MenuAfficherBulletins");
  ASSERT_NE(bulletins, nullptr);
  EXPECT_EQ(bulletins->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
  bulletins->trigger();
  Attendre(20);
  ASSERT_EQ(OngletCourant, OngletBulletins);
  ASSERT_NE(FicheBulletins, nullptr);
  FicheBulletins->OngletBulletins->setCurrentIndex(2);
  ASSERT_TRUE(AffichageBulletinAffiche);
  EtatEcrans etat;
  InterfaceEcrans().LireEtatEcrans(etat);
  EXPECT_TRUE(etat.BulletinsAffiches);
  EXPECT_FALSE(etat.MaquettesAffichees);
  const int32_t ligne = FicheListeClasses->LigneEnregistrement(classe);
  ASSERT_GT(ligne, 0);
  FicheListeClasses->Liste->SelectionnerLigne(static_cast<uint32_t>(ligne));
  FicheListeClasses->SurSelection();
  if (SelecteurPeriodeAffiche && FicheAffichagePeriode != nullptr) {
    QComboBox* periodes = FicheAffichagePeriode->CBPeriode;
    periodes->setCurrentIndex(periodes->findText(QStringLiteral("Trimestre 1")));
  }
  ASSERT_TRUE(ListeElevesSelectionAffichee);
  FicheListeElevesSelection->ListeElevesSelection->SelectionnerLigne(1);
  NoterSelectionListeElevesSelection();
  EXPECT_EQ(FicheAffichageBulletin->PanelTitreBulletin->Caption(), QStringLiteral("Bulletin de Le Gall Yann"));

  auto taper = [](TVekStringList* L, const QString& Colonne, int32_t Ligne, const QString& Texte) {
    QTimer::singleShot(0, qApp, [Texte] {
      if (!TexteEnCours) return;
      TexteEnCours->setPlainText(Texte);
      QTest::keyClick(TexteEnCours, Qt::Key_Return);
    });
    const QPoint p(L->XColonneNommee(Colonne) + 5, L->CellRect(0, Ligne).top() + 5);
    QTest::mouseClick(L->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(L->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  };
  TVekStringList* grille = FicheAffichageBulletin->BulletinEleve->Liste();
  ASSERT_EQ(grille->RowCount() - grille->FixedRows(), 1);
  taper(grille, QStringLiteral("ColAffichageAppreciation1"), grille->FixedRows(), QStringLiteral("Bon trimestre."));
  taper(FicheAffichageBulletin->ListeAppreciationsGenerales->Liste(), QStringLiteral("2"), 0, QStringLiteral("Assidu."));
  EXPECT_EQ(NombreAppreciations(), 2u);
  EXPECT_TRUE(FichierKAL.Modifie());
  const QString image = qEnvironmentVariable("ESKOLAN_CAPTURE_BULLETIN");
  if (!image.isEmpty()) EcranPrincipal->grab().save(image);

  FicheMenus->Element("CmdEnregistrer")->trigger();
  EXPECT_FALSE(FichierKAL.Modifie());
  interaction.ReponseParDefaut = mrNo;
  EXPECT_TRUE(EcranPrincipal->close());
  FixerInteraction(nullptr);
  Terminer();
  LibererRegistre();

  InteractionScriptee relecture;
  FixerInteraction(&relecture);
  ASSERT_TRUE(OuvrirBase(chemin));
  QStringList textes;
  PremierEnregistrement(TableAppreciations, 0);
  while (StatutTable > 0) {
    textes << QString::number(TableAppreciations->Service != 0) + TableAppreciations->Texte.EnQString();
    EnregistrementSuivant(TableAppreciations, 0);
  }
  textes.sort();
  EXPECT_EQ(textes, (QStringList{QStringLiteral("0Assidu."), QStringLiteral("1Bon trimestre.")}));
  LibererBase();
  FichierKAL.FixerCharge(false);
  FixerInteraction(nullptr);
}

}  // namespace

// The menu commands as the started program offers them: the print command on the subjects
// tab, the teachers' civility and password commands on the teachers' tab, the preference of
// report-card printing in the program's state, and the GEP students' import beside the
// absences'.
TEST_F(Demarrage, LesCommandesDuMenuSuiventLEtatDuProgramme) {
  const QString chemin = donnees.filePath("Lycée.kal");
  {
    EcoleServices ecole;
    ecole.Creer();
    for (uint32_t p : {ecole.Martin, ecole.Durand}) {
      AllerAEnregistrement(TableProfesseurs, p);
      TableProfesseurs->Extrait = 1;
      TableProfesseurs->Civilite = 0;
      CoderMotDePasse("secret", TableProfesseurs->MotDePasse);
      ModifierEnregistrement(TableProfesseurs);
    }
    ASSERT_TRUE(EcrireBase(chemin, false));
    LibererBase();
    FichierKAL.FixerCharge(false);
  }
  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  auto afficher = [](const char* Element) {
    QAction* a = FicheMenus->Element(Element);
    ASSERT_NE(a, nullptr) << Element;
    a->trigger();
    Attendre(20);
    FicheMenus->GererInactivite();
  };
  auto offert = [](const char* Element) {
    const QAction* a = FicheMenus->Element(Element);
    return a != nullptr && a->isVisible() && a->isEnabled();
  };

  // RESSOURCES > Matières: the sub-subjects view is printable.
  afficher("MenuAfficherDonneesMatieres");
  ASSERT_EQ(OngletCourant, OngletRessources);
  EXPECT_EQ(ListeRessourceCourante, 1);
  EXPECT_TRUE(EtatProgrammeCourant().Ecrans.SousMatieresAffichees);
  EXPECT_TRUE(offert("CmdImpressionContexte"));
  EXPECT_TRUE(FicheMenus->PrintBtn->isEnabled());

  // RESSOURCES > Professeurs, every teacher selected from the menu.
  afficher("MenuAfficherDonneesProfesseurs");
  EXPECT_EQ(ListeRessourceCourante, 2);
  EXPECT_FALSE(EtatProgrammeCourant().Ecrans.SousMatieresAffichees);
  afficher("CmdToutSelectionner");
  ASSERT_EQ(DescripteursListesRessources[2].Selection.Nombre, 2u);
  ASSERT_TRUE(offert("CmdInitialiserMotDePasse"));
  ASSERT_TRUE(offert("CmdAffecterLaCivilite"));
  interaction.Reponses = {mrYes};
  afficher("CmdInitialiserMotDePasse");
  ASSERT_EQ(interaction.Messages.size(), 1u);
  EXPECT_EQ(interaction.Messages[0], QString::fromUtf8("Voulez-vous supprimer les mots de passe des 2 professeurs sélectionnés ?"));
  // The loaded base's teachers, by name.
  std::vector<uint32_t> professeurs;
  for (uint32_t p = 1; p <= NombreProfesseurs(); ++p) {
    AllerAEnregistrement(TableProfesseurs, p);
    const QString nom = TableProfesseurs->Nom.EnQString();
    if (nom == QStringLiteral("Martin") || nom == QStringLiteral("Durand")) professeurs.push_back(p);
  }
  ASSERT_EQ(professeurs.size(), 2u);
  for (uint32_t p : professeurs) {
    AllerAEnregistrement(TableProfesseurs, p);
    EXPECT_TRUE(VerifierMotDePasse(MotDePasseVide, TableProfesseurs->MotDePasse)) << p;
    EXPECT_FALSE(VerifierMotDePasse(std::string_view("secret"), TableProfesseurs->MotDePasse)) << p;
  }
  const TChoixCivilite parDefaut = ChoisirCiviliteProfesseurs;
  static QStringList offertes;
  ChoisirCiviliteProfesseurs = [](QWidget*, const QString&, const QString&, const QStringList& L, int32_t& Ligne) {
    offertes = L;
    Ligne = static_cast<int32_t>(L.indexOf(QStringLiteral("Mme"))) + 1;  // rows from 1
    return true;
  };
  afficher("CmdAffecterLaCivilite");
  ChoisirCiviliteProfesseurs = parDefaut;
  ASSERT_TRUE(offertes.contains(QStringLiteral("Mme")));
  for (uint32_t p : professeurs) {
    AllerAEnregistrement(TableProfesseurs, p);
    ASSERT_NE(TableProfesseurs->Civilite, 0u) << p;
    AllerAEnregistrement(TableCivilites, TableProfesseurs->Civilite);
    EXPECT_EQ(TableCivilites->Libelle.EnQString(), QStringLiteral("Mme"));
  }

  // The preference of report-card printing, ticked in its dialog, is the program's state.
  EXPECT_FALSE(EtatProgrammeCourant().ImpressionBulletinsAutorisee);
  {
    TFichePreference preferences(1, false);
    preferences.CheckBoxAutoriserImprBulletin->click();
  }
  EXPECT_TRUE(EtatProgrammeCourant().ImpressionBulletinsAutorisee);

  // "Importer les élèves depuis GEP", after the absences, opens the students' folder dialog.
  QAction* menuFichier = FicheMenus->Element("FileMenu");
  ASSERT_TRUE(menuFichier != nullptr && menuFichier->menu() != nullptr);
  const QList<QAction*> fichier = menuFichier->menu()->actions();
  const qsizetype absences = fichier.indexOf(FicheMenus->Element("CmdImporterAbsencesGEP"));
  ASSERT_GE(absences, 0);
  ASSERT_LT(absences + 1, fichier.size());
  EXPECT_EQ(fichier[absences + 1], FicheMenus->Element("CmdImporterElevesGEP"));
  EXPECT_EQ(FicheMenus->Element("CmdImporterElevesGEP")->text(), QString::fromUtf8("Importer les élèves depuis GEP"));
  ASSERT_TRUE(offert("CmdImporterElevesGEP"));
  QString titre;
  QTimer fermeture;
  fermeture.setInterval(5);
  QObject::connect(&fermeture, &QTimer::timeout, [&titre] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      titre = d->windowTitle();
      d->reject();
    }
  });
  fermeture.start();
  afficher("CmdImporterElevesGEP");
  fermeture.stop();
  EXPECT_EQ(titre, QString::fromUtf8("Importer les élèves de GEP"));

  interaction.ReponseParDefaut = mrNo;
  EXPECT_TRUE(EcranPrincipal->close());
  FixerInteraction(nullptr);
  Terminer();
  LibererRegistre();
}

// A teacher logged in to a base whose head allows report-card printing is offered the print
// command on the report cards.
TEST_F(Demarrage, UnEnseignantAutoriseImprimeLesBulletins) {
  const QString chemin = donnees.filePath("Lycée.kal");
  {
    EcoleServices ecole;
    ecole.Creer();
    AllerAEnregistrement(TableProfesseurs, ecole.Martin);
    CoderMotDePasse("SECRET", TableProfesseurs->MotDePasse);
    ModifierEnregistrement(TableProfesseurs);
    AutoriserImprBulletin = 1;
    ASSERT_TRUE(EcrireBase(chemin, false));
    LibererBase();
    FichierKAL.FixerCharge(false);
  }
  AutoriserImprBulletin = 0;
  Reponses reponses = ConnexionDeMartin();
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  ASSERT_GT(ProfesseurCourant, 1u);
  auto offert = [](const char* Element) {
    const QAction* a = FicheMenus->Element(Element);
    return a != nullptr && a->isVisible() && a->isEnabled();
  };
  Attendre(20);
  FicheMenus->GererInactivite();
  Afficher("MenuAfficherSaisieAppreciations");
  ASSERT_EQ(OngletCourant, 5);
  ASSERT_TRUE(EtatProgrammeCourant().Ecrans.BulletinsAffiches);
  EXPECT_TRUE(offert("CmdImpressionContexte"));
  EXPECT_TRUE(FicheMenus->PrintBtn->isEnabled());
  // Without the head's leave he does not print them.
  AutoriserImprBulletin = 0;
  FicheMenus->GererInactivite();
  EXPECT_FALSE(offert("CmdImpressionContexte"));
  EXPECT_FALSE(FicheMenus->PrintBtn->isEnabled());

  QuitterCommeEnseignant(interaction);
}

// A teacher logged in sees, on the grade statement, the simulations and the report cards by
// student, only the classes he is main teacher of, and prints no other class's statements, report
// cards or simulations with "Tout"; on the grade entry by class he sees them all.
TEST_F(Demarrage, UnEnseignantNeVoitQueSesClassesDeProfPrincipal) {
  const QString chemin = donnees.filePath("Lycée.kal");
  uint32_t classeA = 0, classeB = 0;
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleDesProfesseursPrincipaux(chemin, &classeA, &classeB));
  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_NO_FATAL_FAILURE(DemarrerCommeMartin(chemin, reponses, interaction));
  auto afficher = [](const char* Element) {
    const QAction* a = FicheMenus->Element(Element);
    ASSERT_TRUE(a != nullptr && a->isVisible() && a->isEnabled()) << Element;
    Afficher(Element);
  };
  // First every class picked where he sees them all.
  afficher("MenuAfficherNotesSaisieClasse");
  ASSERT_EQ(ListeRessourceCourante, 3);
  EXPECT_EQ(FicheListeClasses->Lignes.size(), 3u);
  ExecuterCommandeListe(QStringLiteral("CmdToutSelectionner"));
  ASSERT_EQ(DescripteursListesRessources[3].Selection.Nombre, 3u);
  struct Cas {
    const char* Commande;
    uint8_t Onglet;
    const char* Titre;  // nullptr: not checked
  };
  const Cas cas[] = {
      {"MenuAfficherNotesReleveNotes", OngletNotes, "Classes : 1"},
      {"MenuAfficherResultatsSimulations", OngletResultats, nullptr},
      {"MenuAfficherBulletinsBulletins", OngletBulletins, "Classes : 1"},
  };
  for (const Cas& c : cas) {
    afficher(c.Commande);
    ASSERT_EQ(OngletCourant, c.Onglet) << c.Commande;
    ASSERT_EQ(ListeRessourceCourante, 3) << c.Commande;
    EXPECT_EQ(FicheListeClasses->Lignes, std::vector<uint32_t>{classeA}) << c.Commande;
    if (c.Titre != nullptr) {
      EXPECT_EQ(FicheListeClasses->LabelTitre->text(), QString::fromUtf8(c.Titre)) << c.Commande;
    }
    // The classes picked elsewhere are not kept: only his can be printed or shown.
    const TypeTableauIndices& s = DescripteursListesRessources[3].Selection;
    EXPECT_FALSE(ContientElement(classeB, s)) << c.Commande;
    ExecuterCommandeListe(QStringLiteral("CmdToutSelectionner"));
    EXPECT_EQ(s.Nombre, 1u) << c.Commande;
    // "Tout": the students of his class only (Yann), or his class's simulations.
    TDemandeImpression d = DemandeImpressionEcrans();
    EXPECT_EQ(NombreDocumentsAImprimer(d, ChoixTout), 1u) << c.Commande;
  }

  QuitterCommeEnseignant(interaction);
}

// The print button of the current view on the PDF file printer: in its dialog (of type F) "Tout"
// clicked on its button and caption, then "Imprimer"; Pdf typed into the save dialog. Tout
// receives the caption "Tout" had.
template <class F>
void ImprimerToutEnPdf(const QString& Pdf, QString& Tout) {
  Imprimante.SetPrinterIndex(static_cast<int>(Imprimante.Printers().indexOf(TVekPrinter::NomImprimantePdf())));
  Imprimante.FichierPdf.clear();
  bool vu = false, coche = false;
  QTimer dialogue;
  dialogue.setInterval(5);
  QObject::connect(&dialogue, &QTimer::timeout, [&] {
    auto* f = qobject_cast<F*>(QApplication::activeModalWidget());
    if (f == nullptr || !f->isVisible() || vu) return;
    vu = true;
    Tout = f->RadioBtnTotalite->text();
    QTest::mouseClick(f->RadioBtnTotalite, Qt::LeftButton, {}, QPoint(6, f->RadioBtnTotalite->height() / 2));
    coche = f->RadioBtnTotalite->isChecked();
    QTest::mouseClick(f->BtnValider, Qt::LeftButton);
  });
  dialogue.start();
  {
    RepondreDialoguePdf fichier(Pdf);
    ASSERT_TRUE(FicheMenus->PrintBtn->isEnabled());
    QTest::mouseClick(FicheMenus->PrintBtn, Qt::LeftButton);
    dialogue.stop();
    EXPECT_TRUE(fichier.Refuse.isEmpty()) << fichier.Refuse.toStdString();
  }
  ASSERT_TRUE(vu);
  EXPECT_TRUE(coche);
}

// The teacher main teacher of 2nde A prints the simulations with "Tout" from the print button,
// its dialog and the PDF file asked: the dialog counts his class alone and the file holds no
// other class.
TEST_F(Demarrage, LesSimulationsDUnEnseignantNImprimentQueSaClasse) {
  const QString chemin = donnees.filePath("Lycée.kal");
  const QString pdf = donnees.filePath("simulations.pdf");
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleDesProfesseursPrincipaux(chemin));
  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_NO_FATAL_FAILURE(DemarrerCommeMartin(chemin, reponses, interaction));
  Afficher("MenuAfficherResultatsSimulations");
  ASSERT_EQ(OngletCourant, OngletResultats);
  ASSERT_TRUE(EtatProgrammeCourant().Ecrans.SimulationVisualisation);
  ASSERT_NO_FATAL_FAILURE(ChoisirClasse(ClasseNommee(QStringLiteral("2nde A"))));
  QString tout;
  ASSERT_NO_FATAL_FAILURE(ImprimerToutEnPdf<TFicheParamImpListeSimulation>(pdf, tout));
  EXPECT_EQ(tout.toStdString(), "Tout (1)");
  ASSERT_TRUE(QFileInfo::exists(pdf)) << (interaction.Messages.empty() ? std::string() : interaction.Messages[0].toStdString());
  const QString texte = TextePdf(pdf);
  EXPECT_TRUE(texte.contains(QStringLiteral("de la classe 2nde A"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Yann"))) << texte.toStdString();
  for (const char* autre : {"2nde B", "1ere C"})
    EXPECT_FALSE(texte.contains(QString::fromUtf8(autre))) << autre << "\n" << texte.toStdString();

  QuitterCommeEnseignant(interaction);
}

// A teacher generates his copy from the school base with the File menu, then opens it with his
// password: nothing he did changed it, so it is not marked modified and closing asks nothing.
TEST_F(Demarrage, UneCopieProfesseurNeuveSOuvreSansEtreModifiee) {
  const QString chemin = donnees.filePath("Lycée.kal");
  {
    EcoleServices ecole;
    ecole.Creer();
    AllerAEnregistrement(TableProfesseurs, ecole.Martin);
    CoderMotDePasse("SECRET", TableProfesseurs->MotDePasse);
    ModifierEnregistrement(TableProfesseurs);
    AllerAEnregistrement(TableClasses, ecole.ClasseA);
    TableClasses->Extraite = 1;
    TableClasses->Visible = 1;
    ModifierEnregistrement(TableClasses);
    EcoleServices::Membre(200, ecole.ClasseA, ecole.Yann);
    DerniersIdentifiants[SectionRelationsClasseEleve] = 200;
    ASSERT_NE(EcoleServices::Service(ecole.Martin, ecole.Anglais, ecole.ClasseA, 0), 0u);
    ASSERT_TRUE(EcrireBase(chemin, false));
    LibererBase();
    FichierKAL.FixerCharge(false);
  }
  QStringList copies;
  ASSERT_NO_FATAL_FAILURE(MartinGenereSaCopie(chemin, copies));
  ASSERT_EQ(copies.size(), 1);

  Reponses enseignant = ConnexionDeMartin();
  InteractionScriptee copie;
  ASSERT_TRUE(DemarrerSur(donnees.filePath(copies.front()), enseignant, copie));
  EXPECT_EQ(enseignant.Dialogues[2], 1) << "son mot de passe";
  ASSERT_GT(ProfesseurCourant, 1u);
  Attendre(20);
  EXPECT_FALSE(FichierKAL.Modifie());
  EXPECT_FALSE(EcranPrincipal->windowTitle().contains(QString::fromUtf8("modifié"))) << EcranPrincipal->windowTitle().toStdString();
  copie.Messages.clear();
  copie.ReponseParDefaut = mrNo;
  EXPECT_TRUE(EcranPrincipal->close());
  EXPECT_TRUE(copie.Messages.empty()) << copie.Messages.front().toStdString();
  FixerInteraction(nullptr);
  Terminer();
  LibererRegistre();
  EntreeEnseignant = false;
  EntreeEnseignantDemarrage = false;
}

// The base header holds its name in Windows-1252, which has no "Ł" nor "ź": the teacher's copies
// of "Łódź école.kal" keep those letters in their names, generated from the school base and
// again from the copy, and the older copy goes.
TEST_F(Demarrage, LesCopiesDUneBaseGardentLesLettresDeSonNom) {
  const QString chemin = donnees.filePath(QString::fromUtf8("Łódź école.kal"));
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleDesProfesseursPrincipaux(chemin));
  QStringList copies;
  ASSERT_NO_FATAL_FAILURE(MartinGenereSaCopie(chemin, copies));
  ASSERT_EQ(copies.size(), 1);
  EXPECT_TRUE(copies.front().endsWith(QString::fromUtf8(" - Łódź école - 01.tut"))) << copies.front().toStdString();

  Reponses enseignant = ConnexionDeMartin();
  InteractionScriptee copie;
  ASSERT_TRUE(DemarrerSur(donnees.filePath(copies.front()), enseignant, copie));
  ASSERT_GT(ProfesseurCourant, 1u);
  Attendre(20);
  FicheMenus->GererInactivite();
  ASSERT_NO_FATAL_FAILURE(GenererSaCopie(copie));
  QuitterCommeEnseignant(copie);
  const QStringList ensuite = QDir(donnees.path()).entryList({QStringLiteral("*.tut")}, QDir::Files);
  ASSERT_EQ(ensuite.size(), 1);
  EXPECT_TRUE(ensuite.front().endsWith(QString::fromUtf8(" - Łódź école - 02.tut"))) << ensuite.front().toStdString();
  EXPECT_TRUE(QDir(donnees.path()).entryList(QDir::Files).filter(QStringLiteral("?")).isEmpty());
}

// Martin's copy, or the library of generic comments beside it, cannot take its place (a folder
// bears its name): generated from the File menu, the last message is an alert that says what was
// not written, a copy not written is never said a success, and the folder stays as it was.
TEST_F(Demarrage, UneCopieQuiNePeutEtreEcriteNeSeDitPasReussie) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleDesProfesseursPrincipaux(chemin));
  // The names the copy and the library take, from a first generation that the base, left unsaved, forgets.
  QStringList copies;
  ASSERT_NO_FATAL_FAILURE(MartinGenereSaCopie(chemin, copies));
  ASSERT_EQ(copies.size(), 1);
  const QString copie = copies.front();
  const QString bibliotheque = QStringLiteral("Lycée.app");
  ASSERT_TRUE(QFile::exists(donnees.filePath(bibliotheque)));
  struct Cas {
    QString Bloque;
    QString Message;
    bool CopieEcrite;
  };
  const Cas cas[] = {
      {copie, QString::fromUtf8("La copie de Martin n'a pas pu être générée."), false},
      {bibliotheque,
       QString::fromUtf8("Génération de la copie effectuée avec succès !\r\nLe fichier des appréciations générales n'a pas "
                         "pu être écrit dans « %1 ».")
           .arg(QDir::toNativeSeparators(donnees.path())),
       true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Bloque.toStdString());
    for (const QString& f : {copie, bibliotheque, copie + QStringLiteral(".illisible"), bibliotheque + QStringLiteral(".illisible")}) {
      QFile::remove(donnees.filePath(f));
      QDir(donnees.filePath(f)).removeRecursively();
    }
    ASSERT_TRUE(QDir(donnees.path()).mkdir(c.Bloque));
    // The start sets a library it cannot read aside under this name: a folder there keeps it in place.
    ASSERT_TRUE(QDir(donnees.path()).mkpath(c.Bloque + QStringLiteral(".illisible/dossier")));

    Reponses reponses;
    InteractionScriptee interaction;
    ASSERT_NO_FATAL_FAILURE(DemarrerCommeMartin(chemin, reponses, interaction));
    interaction.Messages.clear();
    ASSERT_NO_FATAL_FAILURE(LancerSaCopie());
    ASSERT_FALSE(interaction.Messages.empty());
    const QString dernier = interaction.Messages.back();
    EXPECT_EQ(dernier, c.Message) << dernier.toStdString();
    EXPECT_EQ(interaction.Genres.back(), GenreAlerte);
    if (!c.CopieEcrite)
      for (const QString& m : interaction.Messages) EXPECT_FALSE(m.contains(QString::fromUtf8("succès"))) << m.toStdString();
    QuitterCommeEnseignant(interaction);
    EXPECT_TRUE(QFileInfo(donnees.filePath(c.Bloque)).isDir());
    EXPECT_EQ(QFileInfo(donnees.filePath(copie)).isFile(), c.CopieEcrite);
  }
}

// The base hides the other teachers' information. Martin generates his copy, then opens it with
// his password: it opens unmarked, NOTES lists his class and, for it, only his services (not
// Durand's Maths of the same class); a grade typed in his English service is saved, and the copy
// opened again holds it and still lists his class.
TEST_F(Demarrage, LaCopieDUnEnseignantSousMasqueMontreSesClassesEtServices) {
  // The option read from the files stays with the program: the next tests start without it.
  struct Remise {
    ~Remise() { MasquerAutresProfs = 0; }
  } remise;
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleMasquee(chemin));
  {
    Reponses reponses = ConnexionDeMartin();
    InteractionScriptee interaction;
    ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
    ASSERT_GT(ProfesseurCourant, 1u);
    ASSERT_NE(MasquerAutresProfs, 0);
    Attendre(20);
    FicheMenus->GererInactivite();
    ASSERT_NO_FATAL_FAILURE(GenererSaCopie(interaction));
    QuitterCommeEnseignant(interaction);
  }
  const QStringList copies = QDir(donnees.path()).entryList({QStringLiteral("*.tut")}, QDir::Files);
  ASSERT_EQ(copies.size(), 1);
  const QString copie = donnees.filePath(copies.front());

  // In NOTES by class: his class alone, and his services of it alone.
  const auto notesDeSaClasse = [](uint32_t& Classe) {
    Afficher("MenuAfficherNotesSaisieClasse");
    ASSERT_EQ(OngletCourant, OngletNotes);
    Classe = ClasseNommee(QStringLiteral("2nde A"));
    ASSERT_NE(Classe, 0u);
    EXPECT_EQ(FicheListeClasses->Lignes, std::vector<uint32_t>{Classe});
    EXPECT_EQ(FicheListeClasses->LabelTitre->text(), QStringLiteral("Classes : 1"));
    ASSERT_NO_FATAL_FAILURE(ChoisirClasse(Classe));
    QComboBox* periodes = FicheAffichagePeriode->CBPeriode;
    periodes->setCurrentIndex(periodes->findText(QStringLiteral("Trimestre 1")));
  };
  uint32_t classe = 0;
  {
    Reponses enseignant = ConnexionDeMartin();
    InteractionScriptee interaction;
    ASSERT_TRUE(DemarrerSur(copie, enseignant, interaction));
    EXPECT_EQ(enseignant.Dialogues[2], 1) << "son mot de passe";
    ASSERT_GT(ProfesseurCourant, 1u);
    ASSERT_TRUE(EstCopieProfesseur);
    Attendre(20);
    EXPECT_FALSE(FichierKAL.Modifie());
    ASSERT_NO_FATAL_FAILURE(notesDeSaClasse(classe));
    TVekSortedStringList* choix = FicheListeServicesSelection->ListeServicesSelection;
    const int lignes = choix->Liste()->RowCount() - choix->Liste()->FixedRows();
    ASSERT_GE(lignes, 1);
    uint32_t anglais = 0;
    int ligneAnglais = 0;
    for (int l = 1; l <= lignes; ++l) {
      choix->ViderSelection();
      choix->SelectionnerLigne(static_cast<uint32_t>(l));
      ChoisirServiceCourantSelection();
      ASSERT_NE(ServiceCourantSelection, 0u);
      AllerAEnregistrement(TableServices, ServiceCourantSelection);
      EXPECT_EQ(TableServices->Professeur, ProfesseurCourant) << "ligne " << l;
      if (TableServices->Groupe == 0 && TableServices->Classe == classe) {
        anglais = ServiceCourantSelection;
        ligneAnglais = l;
      }
    }
    ASSERT_NE(anglais, 0u);
    // Nothing but his own services is visible in his copy.
    for (PremierEnregistrement(TableServices, 0); StatutTable > 0; EnregistrementSuivant(TableServices, 0))
      EXPECT_EQ(TableServices->Visible != 0, TableServices->Professeur == ProfesseurCourant)
          << "service " << NumeroEnregistrement(TableServices);
    choix->ViderSelection();
    choix->SelectionnerLigne(static_cast<uint32_t>(ligneAnglais));
    ChoisirServiceCourantSelection();
    ASSERT_EQ(ServiceCourantSelection, anglais);

    // An assignment created through its dialog, a grade typed in its cell.
    ASSERT_TRUE(FicheAffichageNote->BtnCreer->isEnabled());
    QTimer::singleShot(20, [] {
      if (auto* f = dynamic_cast<TFicheDevoir*>(QApplication::activeModalWidget()))
        QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
    });
    QTest::mouseClick(FicheAffichageNote->BtnCreer, Qt::LeftButton);
    TVekStringList* grille = FicheAffichageNote->ListeEleves->Liste();
    ASSERT_EQ(grille->RowCount() - grille->FixedRows(), 1);
    ASSERT_EQ(grille->ColCount() - grille->FixedCols(), 1);
    QTimer saisie;
    QObject::connect(&saisie, &QTimer::timeout, [] {
      if (ChampSaisieNote == nullptr || !ChampSaisieNote->isVisible() || ChampSaisieNote->property("Vu").toBool()) return;
      ChampSaisieNote->setProperty("Vu", true);
      ChampSaisieNote->selectAll();
      TaperAzerty(ChampSaisieNote, QStringLiteral("12,5"));
      QTest::keyClick(ChampSaisieNote, Qt::Key_Return);
    });
    saisie.start(1);
    const QPoint cellule = grille->CellRect(grille->FixedCols(), grille->FixedRows()).center();
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
    QTest::mouseDClick(grille->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
    saisie.stop();
    EXPECT_EQ(TexteNoteGrille(1), QStringLiteral("12,50"));
    FicheMenus->Element("CmdEnregistrer")->trigger();
    EXPECT_FALSE(FichierKAL.Modifie());
    QuitterCommeEnseignant(interaction);
  }

  // The copy opened again: his class still listed, the grade kept.
  {
    Reponses enseignant = ConnexionDeMartin();
    InteractionScriptee interaction;
    ASSERT_TRUE(DemarrerSur(copie, enseignant, interaction));
    Attendre(20);
    ASSERT_NO_FATAL_FAILURE(notesDeSaClasse(classe));
    ASSERT_EQ(NombreNotesDEleve(), 1u);
    PremierEnregistrement(TableNotesDEleve, 0);
    EXPECT_EQ(TableNotesDEleve->Note, 12 * 256 + 50);
    AllerAEnregistrement(TableEleves, TableNotesDEleve->Eleve);
    EXPECT_EQ(TableEleves->Prenoms.EnQString(), QStringLiteral("Yann"));
    QuitterCommeEnseignant(interaction);
  }
}

// The base hides the other teachers' information: Martin's group list shows the Latin group alone,
// and the print command with "Tout" announces that one group and prints it, not Durand's Grec.
TEST_F(Demarrage, UnEnseignantSousMasqueNImprimeQueSesGroupes) {
  // The option read from the files stays with the program: the next tests start without it.
  struct Remise {
    ~Remise() { MasquerAutresProfs = 0; }
  } remise;
  const QString chemin = donnees.filePath("Lycée.kal");
  const QString pdf = donnees.filePath("groupes.pdf");
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleMasquee(chemin));
  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_NO_FATAL_FAILURE(DemarrerCommeMartin(chemin, reponses, interaction));
  Afficher("MenuAfficherDonneesGroupesListe");
  ASSERT_EQ(OngletCourant, OngletRessources);
  ASSERT_EQ(ListeRessourceCourante, 4);
  ASSERT_NE(FicheListeGroupes, nullptr);
  EXPECT_EQ(FicheListeGroupes->LabelGroupes->text(), QStringLiteral("Groupes : 1"));
  QString tout;
  ASSERT_NO_FATAL_FAILURE(ImprimerToutEnPdf<TFicheParamImpListe>(pdf, tout));
  EXPECT_EQ(tout.toStdString(), "Tout (1)");
  ASSERT_TRUE(QFileInfo::exists(pdf)) << (interaction.Messages.empty() ? std::string() : interaction.Messages[0].toStdString());
  const QString texte = TextePdf(pdf);
  EXPECT_TRUE(texte.contains(QStringLiteral("Latin"))) << texte.toStdString();
  EXPECT_FALSE(texte.contains(QStringLiteral("Grec"))) << texte.toStdString();

  QuitterCommeEnseignant(interaction);
}

// Every page of NOTES the menu reaches: the print command is offered only where it prints a
// document, and the subjects list is never the current list there (its grade tables and
// statements have no page); the statement page prints the statements of its classes.
TEST_F(Demarrage, DansNotesLaCommandeDImpressionOfferteImprimeUnDocument) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleAvecService(chemin, true));
  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  struct Cas {
    const char* Commande;
    uint8_t Liste;
    bool Releve;
    GenreImpression Genre;
  };
  const Cas cas[] = {
      {"MenuAfficherNotesSaisieProf", 2, false, GenreImpression::Notes},
      {"MenuAfficherNotesSaisieClasse", 3, false, GenreImpression::Notes},
      {"MenuAfficherNotesSaisieGroupe", 4, false, GenreImpression::Notes},
      {"MenuAfficherNotesReleveNotes", 3, true, GenreImpression::Releves},
      {"MenuAfficherNotes", 3, true, GenreImpression::Releves},
  };
  for (const Cas& c : cas) {
    QAction* a = FicheMenus->Element(c.Commande);
    ASSERT_NE(a, nullptr) << c.Commande;
    a->trigger();
    Attendre(20);
    FicheMenus->GererInactivite();
    ASSERT_EQ(OngletCourant, OngletNotes) << c.Commande;
    const EtatProgramme etat = EtatProgrammeCourant();
    EXPECT_EQ(ListeRessourceCourante, c.Liste) << c.Commande;
    EXPECT_EQ(etat.Ecrans.ReleveNotesAffiche, c.Releve) << c.Commande;
    const QAction* imprimer = FicheMenus->Element("CmdImpressionContexte");
    ASSERT_TRUE(imprimer != nullptr && imprimer->isVisible() && imprimer->isEnabled()) << c.Commande;
    EXPECT_EQ(ChoisirImpression(OngletCourant, ListeRessourceCourante, etat.Ecrans), c.Genre) << c.Commande;
  }

  interaction.ReponseParDefaut = mrNo;
  EXPECT_TRUE(EcranPrincipal->close());
  FixerInteraction(nullptr);
  Terminer();
  LibererRegistre();
}

// "Récupérer une base compactée" from the started program's menu, on a file that is no zip
// archive: the reason is told in French and the target in the folder chosen is not written.
TEST_F(Demarrage, UneArchiveIllisibleRecupereeDuMenuSeDitEnFrancais) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(chemin));
  const QString casse = donnees.filePath("casse.zip"), cible = donnees.filePath("casse_Archive.???");
  {
    QFile f(casse);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK pas une archive");
  }
  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  Attendre(20);
  FicheMenus->GererInactivite();

  // The two dialogs: the archive to read, then the folder to write the base in.
  QStringList titres;
  QTimer dialogues;
  dialogues.setInterval(5);
  QObject::connect(&dialogues, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (d == nullptr || !d->isVisible()) return;
    titres << d->windowTitle();
    d->selectFile(titres.size() == 1 ? casse : donnees.path());
    QMetaObject::invokeMethod(d, "accept");
  });
  dialogues.start();
  QAction* recuperer = FicheMenus->Element("RecuprerUneBaseCompactee");
  ASSERT_TRUE(recuperer != nullptr && recuperer->isVisible() && recuperer->isEnabled());
  recuperer->trigger();
  dialogues.stop();
  EXPECT_EQ(titres, (QStringList{QString::fromUtf8("Choix d'une archive à récupérer"),
                                 QString::fromUtf8("Choix du répertoire où décompacter l'archive")}));
  ASSERT_EQ(interaction.Messages.size(), 1u);
  EXPECT_EQ(interaction.Messages[0], QString::fromUtf8("Archive illisible : ") + casse +
                                         QString::fromUtf8(" (ce fichier n'est pas une archive zip)"));
  EXPECT_FALSE(QFileInfo::exists(cible));
  EXPECT_TRUE(FichierKAL.Charge()) << "la base ouverte le reste";
  Quitter(interaction);
}

// "Récupérer une base compactée" from the menu: after the archive, the question is a folder
// chooser (no file name to type, "Choisir" clickable at once); the base is written there under
// its own name, byte for byte as it was archived, and the message says where.
TEST_F(Demarrage, UneBaseCompacteeSeRecupereDansLeDossierChoisi) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(chemin));
  QFile base(chemin);
  ASSERT_TRUE(base.open(QIODevice::ReadOnly));
  const QByteArray octets = base.readAll();
  base.close();
  QString erreur;
  const QString archive = donnees.filePath("Lycée.kal.zip");
  ASSERT_TRUE(CompacterFichierZip(archive, chemin, {}, erreur)) << erreur.toStdString();
  ASSERT_TRUE(QDir(donnees.path()).mkdir("Restaurations"));
  const QString dossier = donnees.filePath("Restaurations");

  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  Attendre(20);
  FicheMenus->GererInactivite();

  struct Question {
    QString Titre;
    QFileDialog::FileMode Mode;
    bool ChoixPossible;  // the accept button is enabled before anything is typed
  };
  std::vector<Question> questions;
  QTimer dialogues;
  dialogues.setInterval(5);
  QObject::connect(&dialogues, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (d == nullptr || !d->isVisible()) return;
    auto* boutons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* accepter = boutons != nullptr ? boutons->button(QDialogButtonBox::Open) : nullptr;
    if (accepter == nullptr) accepter = boutons != nullptr ? boutons->button(QDialogButtonBox::Save) : nullptr;
    if (accepter == nullptr) {
      d->reject();
      return;
    }
    if (questions.empty()) {
      questions.push_back({d->windowTitle(), d->fileMode(), accepter->isEnabled()});
      d->selectFile(archive);
    } else {
      d->setDirectory(dossier);
      QApplication::processEvents();
      questions.push_back({d->windowTitle(), d->fileMode(), accepter->isEnabled()});
    }
    QTest::mouseClick(accepter, Qt::LeftButton);
  });
  dialogues.start();
  QAction* recuperer = FicheMenus->Element("RecuprerUneBaseCompactee");
  ASSERT_TRUE(recuperer != nullptr && recuperer->isEnabled());
  recuperer->trigger();
  dialogues.stop();
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0].Titre, QString::fromUtf8("Choix d'une archive à récupérer"));
  EXPECT_EQ(questions[1].Titre, QString::fromUtf8("Choix du répertoire où décompacter l'archive"));
  EXPECT_EQ(questions[1].Mode, QFileDialog::Directory) << "un dossier, pas un fichier, est demandé";
  EXPECT_TRUE(questions[1].ChoixPossible);
  const QString cible = QDir(dossier).filePath(QString::fromUtf8("Lycée.kal"));
  ASSERT_EQ(interaction.Messages.size(), 1u);
  EXPECT_EQ(interaction.Messages[0], QString::fromUtf8("La base a été récupérée dans le fichier ") +
                                         QDir::toNativeSeparators(cible) + QString::fromUtf8(".\nVoulez-vous l'ouvrir ?"));
  QFile restauree(cible);
  ASSERT_TRUE(restauree.open(QIODevice::ReadOnly));
  EXPECT_EQ(restauree.readAll(), octets);
  EXPECT_TRUE(FichierKAL.Charge()) << "la base ouverte le reste";
  Quitter(interaction);
}

// An archive written by another tool and named without ".kal" (sauvegarde.zip holding
// arch.kal), restored from the menu: the base goes into the folder chosen as arch.kal, the
// message offers to open it and "Oui" opens it; restored again, it is numbered beside the
// first, and the "Ouvrir" dialog's filter lists it and opens it.
TEST_F(Demarrage, UneArchiveDAutreOutilSeRecupereEnBaseQueLOuvrirListe) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(chemin));
  const QString archive = donnees.filePath("sauvegarde.zip");
  {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                 "    z.write(sys.argv[2], 'arch.kal')\n"),
                  archive, chemin});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  }
  ASSERT_TRUE(QDir(donnees.path()).mkdir("Restaurations"));
  const QString dossier = donnees.filePath("Restaurations");

  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  Attendre(20);
  FicheMenus->GererInactivite();

  // The dialogs as the user answers them: the archive, then the folder; the "Ouvrir" dialog
  // notes the files its chosen filter lists in the folder and opens the one asked.
  QString aOuvrir;
  QStringList listes;
  int questions = 0;
  QTimer dialogues;
  dialogues.setInterval(5);
  QObject::connect(&dialogues, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (d == nullptr || !d->isVisible()) return;
    ++questions;
    if (d->fileMode() == QFileDialog::Directory) {
      d->setDirectory(dossier);
    } else if (!aOuvrir.isEmpty()) {
      const QString filtre = d->selectedNameFilter();
      const QString motifs = filtre.mid(filtre.indexOf(u'(') + 1).chopped(1);
      listes = QDir(dossier).entryList(motifs.split(u' ', Qt::SkipEmptyParts), QDir::Files);
      d->selectFile(aOuvrir);
    } else {
      d->selectFile(archive);
    }
    QMetaObject::invokeMethod(d, "accept");
  });
  dialogues.start();
  QAction* recuperer = FicheMenus->Element("RecuprerUneBaseCompactee");
  ASSERT_TRUE(recuperer != nullptr && recuperer->isEnabled());
  // "Non" to the offer: the open base stays.
  interaction.Reponses = {mrNo};
  recuperer->trigger();
  const QString premiere = QDir(dossier).filePath("arch.kal");
  ASSERT_EQ(interaction.Messages.size(), 1u);
  EXPECT_EQ(interaction.Messages[0], QString::fromUtf8("La base a été récupérée dans le fichier ") +
                                         QDir::toNativeSeparators(premiere) + QString::fromUtf8(".\nVoulez-vous l'ouvrir ?"));
  EXPECT_EQ(FichierKAL.NomFichier(), QString::fromUtf8("Lycée.kal"));
  // Again, "Oui": numbered beside the first, and opened.
  interaction.Reponses = {mrYes};
  recuperer->trigger();
  const QString seconde = QDir(dossier).filePath("arch (2).kal");
  EXPECT_EQ(QDir(dossier).entryList(QDir::Files), (QStringList{"arch (2).kal", "arch.kal"}));
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_EQ(QDir(FichierKAL.Repertoire()).filePath(FichierKAL.NomFichier()), seconde);
  // "Ouvrir une base ...": its filter lists both restored bases, and the first opens.
  aOuvrir = premiere;
  QAction* ouvrir = FicheMenus->Element("CmdChargerBase");
  ASSERT_TRUE(ouvrir != nullptr && ouvrir->isEnabled());
  ouvrir->trigger();
  dialogues.stop();
  EXPECT_EQ(questions, 5);
  EXPECT_EQ(listes, (QStringList{"arch (2).kal", "arch.kal"}));
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_EQ(QDir(FichierKAL.Repertoire()).filePath(FichierKAL.NomFichier()), premiere);
  Quitter(interaction);
}

// "Récupérer une base compactée" from the menu, every question answered by a click on its
// button, with a base open: an archive without a base (a text, a text and a csv, a link named
// as a base, a text named as a base) is refused and writes nothing; a base whose header reads
// but whose sections do not is neither written nor offered, and is named; two or three bases are
// each written and named; the open base stays open through all of these. Then one base, "Oui":
// it is opened.
TEST_F(Demarrage, UneArchiveSansBaseNeFermePasLaBaseOuverte) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(chemin));
  const QByteArray base = [&] {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  const QString b = QStringLiteral("<") + chemin;
  // The same base, its first section overwritten: the header and the size still those of a base.
  const QString abimee = donnees.filePath("abîmée");
  {
    QFile f(abimee);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray octets = base;
    octets.replace(TailleEnteteBase, 200, QByteArray(200, '\xFF'));
    f.write(octets);
  }
  const struct Cas {
    const char* Archive;
    QStringList Membres;
    QStringList Ecrits;  // the files written, sorted
    const char* Bouton;  // the button clicked in the message
    const char* Message;  // the start of the message
    bool Ouverte;  // the restored base is open afterwards
  } cas[] = {
      {"notes.zip", {"notes.txt=des notes"}, {}, "OK", "L'archive ", false},
      {"textes.zip", {"lisezmoi.txt=lisez", "eleves.csv=NOM;PRENOM"}, {}, "OK", "L'archive ", false},
      {"lien.zip", {"Lycée.kal->../../etc/passwd"}, {}, "OK", "L'archive ", false},
      {"faux.zip", {"faux.kal=pas une base"}, {}, "OK", "L'archive ", false},
      {"abimee.zip", {"abimee.kal<" + abimee}, {}, "OK", "La base abimee.kal de l'archive est endommagée", false},
      {"deux.zip", {"Nord.kal" + b, "Sud.kal" + b}, {"Nord.kal", "Sud.kal"}, "OK", "Les 2 bases de l'archive", false},
      {"trois.zip", {"a/Nord.kal" + b, "notes.txt=x", "b/Nord.kal" + b, "Est.kal" + b},
       {"Est.kal", "Nord (2).kal", "Nord.kal"}, "OK", "Les 3 bases de l'archive", false},
      {"une.zip", {"Ouest.kal" + b}, {"Ouest.kal"}, "Yes", "La base a été récupérée dans le fichier ", true},
  };

  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  Attendre(20);
  FicheMenus->GererInactivite();
  InstallerInteractionGraphique();

  QString archive, dossier;
  QStringList messages;
  std::deque<QString> boutons;
  QTimer reponse;
  reponse.setInterval(5);
  QObject::connect(&reponse, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* boite = dynamic_cast<TVekMessageForm*>(modal)) {
      messages << boite->findChild<QLabel*>(QStringLiteral("Message"))->text();
      QWidget* bouton = boutons.empty() ? nullptr : boite->findChild<QWidget*>(boutons.front());
      if (!boutons.empty()) boutons.pop_front();
      if (bouton != nullptr) QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
      if (boite->isVisible()) boite->close();
      return;
    }
    auto* d = qobject_cast<QFileDialog*>(modal);
    if (d == nullptr) return;
    auto* boites = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* accepter = boites != nullptr ? boites->button(QDialogButtonBox::Open) : nullptr;
    if (accepter == nullptr) accepter = boites != nullptr ? boites->button(QDialogButtonBox::Save) : nullptr;
    if (accepter == nullptr) {
      d->reject();
      return;
    }
    if (d->fileMode() == QFileDialog::Directory) {
      d->setDirectory(dossier);
      QApplication::processEvents();
    } else {
      d->selectFile(archive);
    }
    QTest::mouseClick(accepter, Qt::LeftButton);
  });
  reponse.start();
  QAction* recuperer = FicheMenus->Element("RecuprerUneBaseCompactee");
  ASSERT_TRUE(recuperer != nullptr && recuperer->isEnabled());
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Archive);
    archive = donnees.filePath(QString::fromUtf8(c.Archive));
    ASSERT_NO_FATAL_FAILURE(ArchivePython(archive, c.Membres));
    dossier = donnees.filePath(QFileInfo(archive).completeBaseName());
    ASSERT_TRUE(QDir().mkpath(dossier));
    messages.clear();
    boutons = {QString::fromUtf8(c.Bouton), QStringLiteral("OK")};
    recuperer->trigger();
    EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), c.Ecrits);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.Message))) << messages[0].toStdString();
    for (const QString& e : c.Ecrits) {
      QFile f(QDir(dossier).filePath(e));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e.toStdString();
      EXPECT_EQ(f.readAll(), base) << e.toStdString();
    }
    EXPECT_TRUE(FichierKAL.Charge());
    const QString ouverte = QDir(FichierKAL.Repertoire()).filePath(FichierKAL.NomFichier());
    ASSERT_EQ(messages.size(), 1);
    if (c.Ouverte) {
      EXPECT_EQ(ouverte, QDir(dossier).filePath(c.Ecrits[0]));
    } else {
      EXPECT_EQ(ouverte, chemin) << "la base ouverte le reste";
    }
  }
  reponse.stop();
  FixerInteraction(&interaction);
  Quitter(interaction);
}

// Quitting with Ctrl+Q a base that was changed: the question "Voulez-vous enregistrer les
// modifications ?" is the real message box, and it answers the keys as the system hands them to
// the window that has the keyboard, even when the main window took it back meanwhile: Escape
// cancels and the program stays; "n" ("&Non") quits without writing the base.
TEST_F(Demarrage, LaQuestionEnQuittantRepondAuClavier) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(chemin));
  const auto lire = [&chemin] {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray avant = lire();
  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  InstallerInteractionGraphique();
  MarquerBaseModifiee();
  EcranPrincipal->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(EcranPrincipal));

  QStringList questions;
  std::deque<std::pair<Qt::Key, char>> touches = {{Qt::Key_Escape, 0}, {Qt::Key_N, 'n'}};
  QTimer clavier;
  clavier.setInterval(5);
  QObject::connect(&clavier, &QTimer::timeout, [&] {
    auto* boite = dynamic_cast<TVekMessageForm*>(QApplication::activeModalWidget());
    if (boite == nullptr || !boite->isVisible() || touches.empty()) return;
    questions << boite->findChild<QLabel*>(QStringLiteral("Message"))->text();
    const auto [touche, lettre] = touches.front();
    touches.pop_front();
    // The main window takes the keyboard back meanwhile (a click in it, a window manager).
    EcranPrincipal->activateWindow();
    QCoreApplication::processEvents();
    QWindow* fenetre = QGuiApplication::focusWindow();
    ASSERT_NE(fenetre, nullptr);
    if (lettre != 0) QTest::keyClick(fenetre, lettre);
    else QTest::keyClick(fenetre, touche);
    // A key that did not reach the box: it is closed by its close box, which is not the answer.
    if (boite->isVisible()) boite->close();
  });
  clavier.start();
  QTest::keyClick(EcranPrincipal->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_EQ(questions[0], QStringLiteral("Voulez-vous enregistrer les modifications ?"));
  EXPECT_TRUE(EcranPrincipal->isVisible()) << "Échap garde le programme ouvert";
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_TRUE(FichierKAL.Modifie());

  EcranPrincipal->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(EcranPrincipal));
  QTest::keyClick(EcranPrincipal->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
  clavier.stop();
  EXPECT_EQ(questions.size(), 2);
  EXPECT_FALSE(EcranPrincipal->isVisible()) << "« n » quitte";
  EXPECT_FALSE(FichierKAL.Charge());
  EXPECT_EQ(lire(), avant) << "la base n'a pas été écrite";
  FixerInteraction(nullptr);
  Terminer();
  LibererRegistre();
}

// An absence typed in the started program, by mouse: "Fiches élèves", the student, the
// "Absences" tab, a click on the creation row, then each dialog. The date dialog of an absence
// offers no "Aucune date", which the page would refuse; the time-slot and reason dialogs open on
// their first row, so "Valider" is clicked at once. The absence is in the base saved.
TEST_F(Demarrage, UneAbsenceSeSaisitALaSourisDansLaFicheEleve) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleAvecService(chemin, true));
  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  FicheMenus->Element("MenuAfficherDonneesElevesFiche")->trigger();
  Attendre(20);
  ASSERT_NE(FicheListeEleves, nullptr);
  PremierEnregistrement(TableEleves, 0);
  ASSERT_GT(StatutTable, 0);
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  const int32_t ligne = FicheListeEleves->LigneEnregistrement(eleve);
  ASSERT_GT(ligne, 0);
  FicheListeEleves->Liste->SelectionnerLigne(static_cast<uint32_t>(ligne));
  FicheListeEleves->SurSelection();
  ASSERT_NE(FicheAffichageInfosEleve, nullptr);
  QTabBar* onglets = FicheAffichageInfosEleve->OngletInfosEleve->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(2).center());
  Attendre(20);
  ASSERT_NE(FicheAbsencesEleve, nullptr);
  ASSERT_TRUE(FicheAbsencesEleve->ListeAbsences->isVisible());
  TVekStringList* l = FicheAbsencesEleve->ListeAbsences;

  // A Tuesday of the school year.
  QDate jour = JoursVersDate(std::floor(DebutAnneeScolaire));
  while (jour.dayOfWeek() != Qt::Tuesday) jour = jour.addDays(1);
  struct Vu {
    QString Titre;
    bool AucuneDate = false;  // date dialog: "Aucune date" shown
    int HautBoutons = 0;
    bool Valider = false;     // list dialog: "Valider" clickable as it opens
    uint32_t Selection = 0;   // list dialog: the selected row as it opens
  };
  std::vector<Vu> vus;
  QTimer pilote;
  QPointer<QWidget> dernier;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (d == nullptr || !d->isVisible()) dernier = nullptr;
    if (d == nullptr || !d->isVisible() || d == dernier.data()) return;
    dernier = d;
    Vu v;
    v.Titre = d->windowTitle();
    if (d == FicheChoixDate) {
      v.AucuneDate = FicheChoixDate->PanelAucune->isVisible();
      v.HautBoutons = FicheChoixDate->BtnOk->y();
      vus.push_back(v);
      FicheChoixDate->Calendrier->setSelectedDate(jour);
      QTest::mouseClick(FicheChoixDate->BtnOk, Qt::LeftButton);
    } else if (d == FicheListeSelection) {
      TVekSortedStringList* liste = FicheListeSelection->ListeSelection;
      v.Valider = FicheListeSelection->BtnValider->isEnabled();
      v.Selection = liste->NombreLignesSelectionnees() == 1 ? liste->LigneSelectionnee(1) : 0;
      vus.push_back(v);
      QTest::mouseClick(v.Valider ? FicheListeSelection->BtnValider : FicheListeSelection->BtnAnnuler, Qt::LeftButton);
    } else {
      QMetaObject::invokeMethod(d, "reject");
    }
  });
  pilote.start(5);
  const QRect nouveau = l->CellRect(1, l->FixedRows() - 1);
  ASSERT_FALSE(nouveau.isEmpty());
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, nouveau.center());
  pilote.stop();

  ASSERT_EQ(vus.size(), 5u);
  EXPECT_EQ(vus[0].Titre, QString::fromUtf8("Date de début d'absence"));
  for (int i : {0, 2}) {
    EXPECT_FALSE(vus[i].AucuneDate) << i;
    EXPECT_EQ(vus[i].HautBoutons, 184) << i;
  }
  for (int i : {1, 3, 4}) {
    EXPECT_TRUE(vus[i].Valider) << vus[i].Titre.toStdString();
    EXPECT_EQ(vus[i].Selection, 1u) << vus[i].Titre.toStdString();
  }
  EXPECT_EQ(vus[4].Titre, QStringLiteral("Motif de l'absence (Code GEP)"));
  EXPECT_TRUE(interaction.Messages.empty()) << interaction.Messages.front().toStdString();

  // Saved and read back: the first slot's start and end that day, the first reason.
  FicheMenus->Element("CmdEnregistrer")->trigger();
  EXPECT_FALSE(FichierKAL.Modifie());
  Quitter(interaction);
  InteractionScriptee relecture;
  FixerInteraction(&relecture);
  ASSERT_TRUE(OuvrirBase(chemin));
  ASSERT_TRUE(AllerRangSequenceAbsence(1));
  const TypeDate debut = DateVersJours(jour) + (TableSequencesAbsence->Debut - std::floor(TableSequencesAbsence->Debut));
  const TypeDate fin = DateVersJours(jour) + (TableSequencesAbsence->Fin - std::floor(TableSequencesAbsence->Fin));
  ASSERT_TRUE(AllerRangMotifDAbsence(1));
  const int32_t motif = static_cast<int32_t>(NumeroEnregistrement(TableMotifsDAbsence));
  int absences = 0;
  PremierEnregistrement(TableAbsences, 0);
  while (StatutTable > 0) {
    ++absences;
    EXPECT_EQ(static_cast<uint32_t>(TableAbsences->Eleve), eleve);
    EXPECT_NEAR(TableAbsences->Debut, debut, 1e-6);
    EXPECT_NEAR(TableAbsences->Fin, fin, 1e-6);
    EXPECT_EQ(int32_t{TableAbsences->Motif}, motif);
    EnregistrementSuivant(TableAbsences, 0);
  }
  EXPECT_EQ(absences, 1);
  LibererBase();
  FichierKAL.FixerCharge(false);
  FixerInteraction(nullptr);
}

// A damaged base named on the command line: the message box tells why it cannot be opened, and
// advises its previous version only when there is one.
TEST_F(Demarrage, UneBaseEndommageeNeConseilleSaVersionPrecedenteQueSiElleExiste) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(chemin));
  ASSERT_TRUE(QFile::copy(chemin, donnees.filePath("bonne.kal")));
  {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("0123456789");
  }
  const QString raison = QString::fromUtf8("Chargement Impossible\nLe fichier contient 10 octets de plus que la base "
                                           "qu'il décrit.");
  for (const bool sauvegarde : {false, true}) {
    SCOPED_TRACE(sauvegarde ? "avec Lycée.kal.bak" : "sans sauvegarde");
    if (sauvegarde) {
      ASSERT_TRUE(QFile::copy(donnees.filePath("bonne.kal"), donnees.filePath("Lycée.kal.bak")));
    }
    Reponses reponses;
    std::unique_ptr<QTimer> minuterie(Repondre(reponses));
    ASSERT_TRUE(Demarrer({chemin}));
    minuterie.reset();
    EXPECT_FALSE(FichierKAL.Charge());
    EXPECT_EQ(reponses.Messages,
              QStringList{raison + (sauvegarde ? QString::fromUtf8("\nIl est sans doute endommagé : ouvrez plutôt sa "
                                                                   "version précédente (.bak).")
                                               : QString())});
    InteractionScriptee interaction;
    FixerInteraction(&interaction);
    Quitter(interaction);
  }
}

namespace {

// The menus of the main window's bar.
QList<QMenu*> MenusDeLaBarre() {
  QList<QMenu*> menus;
  for (QAction* a : EcranPrincipal->menuBar()->actions()) menus.push_back(a->menu());
  return menus;
}

}  // namespace

// "Construire une base à partir de GEP" from the menu, on an export whose students' file lacks a
// field: the open base was closed first, the error is told, and the program is left as with no
// base open: start menu and panel, no area, no table, nothing marked to save; "Nouvelle base"
// then opens a base with no question.
TEST_F(Demarrage, UneConstructionGEPEchoueeLaisseLeProgrammeSansBase) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleAvecService(chemin, true));
  QTemporaryDir gep;
  EcrivainDBase tmt({{"MATIMN", 'C', 6}, {"MATILC", 'C', 20}});
  tmt.Ajouter({"FR", "FRANCAIS"});
  tmt.Ecrire(gep.filePath("F_TMT.DBF"));
  EcrivainDBase ind({{"NUMIND", 'N', 10}});
  ind.Ajouter({"1"});
  ind.Ecrire(gep.filePath("F_IND.DBF"));

  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  FicheMenus->Element("MenuAfficherNotesSaisieClasse")->trigger();
  Attendre(20);
  ASSERT_EQ(OngletCourant, 3);
  EcrireParametreSession(QStringLiteral("Base GEP"), gep.path());

  QString titre;
  QTimer construire;
  construire.setInterval(5);
  QObject::connect(&construire, &QTimer::timeout, [&titre] {
    auto* f = dynamic_cast<TFicheBasesGEP1*>(QApplication::activeModalWidget());
    if (f == nullptr || !f->isVisible() || !titre.isEmpty()) return;
    titre = f->windowTitle();
    f->BoutonCharger->click();
  });
  construire.start();
  FicheMenus->Element("CmdConstruireDepuisGEP")->trigger();
  construire.stop();
  EXPECT_EQ(titre, QString::fromUtf8("Construire une base à partir de GEP"));
  ASSERT_EQ(interaction.Messages.size(), 1u);
  EXPECT_TRUE(interaction.Messages[0].startsWith(QStringLiteral("Pas de champ AINOMU dans le fichier ")))
      << interaction.Messages[0].toStdString();
  Attendre(20);
  FicheMenus->GererInactivite();

  // No base: neither the old one nor the half-built one.
  EXPECT_FALSE(FichierKAL.Charge());
  EXPECT_FALSE(FichierKAL.Modifie());
  EXPECT_FALSE(FichierSauvegarde.Modifie());
  for (const void* table : {static_cast<const void*>(TableMatieres), static_cast<const void*>(TableEleves),
                            static_cast<const void*>(TableClasses), static_cast<const void*>(TableServices)})
    EXPECT_EQ(table, nullptr);
  EXPECT_EQ(FicheBasesGEP1, nullptr);
  // The screens: the start menu and panel, no area, the caption without a base.
  EXPECT_EQ(OngletCourant, 0);
  EXPECT_EQ(EcranPrincipal->windowTitle(), QStringLiteral("Eskolan - Version 1.1.1.3"));
  EXPECT_EQ(MenusDeLaBarre(), FicheMenus->MenuDebut);
  ASSERT_NE(FicheVide, nullptr);
  EXPECT_TRUE(FicheVide->PanelVide->isVisible());
  // Nothing for the automatic save to write.
  SauvegardeAutomatique();
  EXPECT_TRUE(QDir(donnees.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());

  // A new base from there opens as usual, without a question about the failed one.
  FicheMenus->Element("CmdNouvelleBase")->trigger();
  Attendre(20);
  FicheMenus->GererInactivite();
  EXPECT_EQ(interaction.Messages.size(), 1u);
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_NE(TableMatieres, nullptr);
  EXPECT_EQ(MenusDeLaBarre(), FicheMenus->MenuCharge);

  interaction.ReponseParDefaut = mrNo;
  EXPECT_TRUE(EcranPrincipal->close());
  FixerInteraction(nullptr);
  Terminer();
  LibererRegistre();
}

TEST(TraductionsQt, LesDialoguesStandardParlentFrancais) {
  QTranslator* t = ChargerTraductionsQt();
  ASSERT_NE(t, nullptr) << "qt6-translations-l10n missing";
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
  // The type column of a file dialog: a folder is a "Dossier", never "Folder".
  QTemporaryDir dossier;
  ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("Bases")));
  QAbstractFileIconProvider icones;
  EXPECT_EQ(icones.type(QFileInfo(dossier.filePath(QStringLiteral("Bases")))), QStringLiteral("Dossier"));
  QCoreApplication::removeTranslator(t);
  delete t;
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST(TailleFenetreDepart, LePanneauDAccueilTientSansDepasserLEcran) {
  const struct {
    QRect Ecran;
    QSize Attendue;
  } cas[] = {{QRect(0, 0, 1920, 1040), QSize(800, 600)},
             {QRect(0, 0, 800, 560), QSize(800, 560)},
             {QRect(), QSize(800, 600)}};
  for (const auto& c : cas) EXPECT_EQ(TailleFenetreDepart(c.Ecran), c.Attendue) << c.Ecran.width();
}

namespace {

// The program's screens open the two extraction dialogs for the shell and the teacher list.
TEST(InterfaceProgramme, LesDialoguesDExtractionSOuvrent) {
  QStringList titres;
  QTimer fermeture;
  fermeture.setInterval(5);
  QObject::connect(&fermeture, &QTimer::timeout, [&titres] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible()) {
        titres << d->windowTitle();
        d->reject();
      }
  });
  fermeture.start();
  InterfaceEcransProgramme().AfficherExtractionProfesseurs();
  InterfaceEcransProgramme().AfficherExtractionDevoirs();
  fermeture.stop();
  LibererFichesDifferees();
  EXPECT_EQ(titres, (QStringList{QStringLiteral("Extraction des professeurs"), QStringLiteral("Extraction des devoirs")}));
}

// "Définir une extraction" is offered while the assignment list is docked.
TEST(InterfaceProgramme, LaListeDesDevoirsAmarreeOffreLExtraction) {
  FixerInterfaceEcrans(&InterfaceEcransProgramme());
  for (bool amarree : {false, true}) {
    ListeDevoirsAffichee = amarree;
    const EtatProgramme e = EtatProgrammeCourant();
    EXPECT_EQ(e.Ecrans.ListeDevoirsAffichee, amarree);
    EXPECT_EQ(CalculerEtatsMenus(e)["CmdDefinirExtraction"].Actif, amarree);
  }
  ListeDevoirsAffichee = false;
  FixerInterfaceEcrans(nullptr);
}

}  // namespace

// ---- The screens of the started program, used as a school uses them on its first day: clicks
// on the real lists and buttons, keys typed as on a French keyboard ----

namespace {

// The loaded base written to Chemin, then closed.
void EcrireEtFermerBase(const QString& Chemin) {
  ASSERT_TRUE(EcrireBase(Chemin, false));
  LibererBase();
  FichierKAL.FixerCharge(false);
}

// A click on a grid row, with the keys held (Ctrl adds to the selection).
void CliquerLigne(TVekStringList* L, int32_t Ligne, Qt::KeyboardModifiers Touches = Qt::NoModifier) {
  QTest::mouseClick(L->viewport(), Qt::LeftButton, Touches, QPoint(10, L->CellRect(0, Ligne).top() + 5));
}

// The grid row of a record in a resource list.
int32_t LigneGrille(const TFicheListeRessource* F, uint32_t Enregistrement) {
  const int32_t ligne = F->LigneEnregistrement(Enregistrement);
  return ligne > 0 ? ligne + F->Liste->Liste()->FixedRows() - 1 : 0;
}

class EcransDuProgramme : public Demarrage {
 protected:
  // The program started on the base written at Chemin.
  void Lancer() { ASSERT_TRUE(DemarrerSur(Chemin, reponses, interaction)); }
  // The program ended, its settings dropped.
  void TearDown() override {
    if (EcranPrincipal != nullptr) {
      Quitter(interaction);
    } else {
      FixerInteraction(nullptr);
      LibererRegistre();
    }
    Demarrage::TearDown();
  }
  const QString Chemin = donnees.filePath(QStringLiteral("Collège.kal"));
  Reponses reponses;
  InteractionScriptee interaction;

  // BULLETINS › "Saisie par élève" by Ctrl+B and a click on the tab, then clicks on the class
  // 2nde A, trimester 1 and its first student: Yann's report card.
  static void OuvrirBulletinDeYann() {
    QAction* bulletins = FicheMenus->Element("MenuAfficherBulletins");
    ASSERT_NE(bulletins, nullptr);
    bulletins->trigger();
    Attendre(20);
    ASSERT_EQ(OngletCourant, OngletBulletins);
    QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
    QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(2).center());
    ASSERT_TRUE(AffichageBulletinAffiche);
    const int32_t ligne = LigneGrille(FicheListeClasses, ClasseNommee(QStringLiteral("2nde A")));
    ASSERT_GT(ligne, 0);
    CliquerLigne(FicheListeClasses->Liste->Liste(), ligne);
    if (SelecteurPeriodeAffiche && FicheAffichagePeriode != nullptr) {
      QComboBox* periodes = FicheAffichagePeriode->CBPeriode;
      periodes->setCurrentIndex(periodes->findText(QStringLiteral("Trimestre 1")));
    }
    ASSERT_TRUE(ListeElevesSelectionAffichee);
    TVekStringList* eleves = FicheListeElevesSelection->ListeElevesSelection->Liste();
    CliquerLigne(eleves, eleves->FixedRows());
    ASSERT_EQ(FicheAffichageBulletin->PanelTitreBulletin->Caption(), QStringLiteral("Bulletin de Le Gall Yann"));
  }
};

// A saved base opened again: each subject clicked in RESSOURCES › Matières shows its own
// sub-subjects beside the list, and nothing goes wrong on the way.
TEST_F(EcransDuProgramme, LesSousMatieresDUneBaseRouverteSuiventLeClic) {
  uint32_t allemand = 0, latin = 0, grec = 0;
  {
    ASSERT_TRUE(NouvelleBase());
    allemand = EcoleServices::MatiereAvecSousMatieres("Allemand", "ALL", {"Ecrit", "Oral"});
    latin = EcoleServices::MatiereAvecSousMatieres("Latin", "LAT", {"Version"});
    grec = EcoleServices::MatiereAvecSousMatieres("Grec", "GRE", {});
    ASSERT_NO_FATAL_FAILURE(EcrireEtFermerBase(Chemin));
  }
  ASSERT_NO_FATAL_FAILURE(Lancer());
  ASSERT_EQ(OngletCourant, OngletRessources);
  ASSERT_NE(FicheDonnees, nullptr);
  QTabBar* onglets = FicheDonnees->OngletDonnees->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(0).center());
  ASSERT_EQ(FicheDonnees->OngletDonnees->currentIndex(), 0);
  ASSERT_NE(FicheAffichageDonneeMatiere, nullptr);
  ASSERT_TRUE(FicheListeMatieres->Active());

  struct Cas {
    uint32_t Matiere;
    QStringList Noms;
    QString Titre;
  };
  const Cas cas[] = {
      {allemand, {"Ecrit", "Oral"}, QString::fromUtf8("Sous-matières de la matière Allemand")},
      {latin, {"Version"}, QString::fromUtf8("Sous-matières de la matière Latin")},
      {grec, {}, QString::fromUtf8("Sous-matières de la matière Grec")},
      {allemand, {"Ecrit", "Oral"}, QString::fromUtf8("Sous-matières de la matière Allemand")},
  };
  TVekStringList* matieres = FicheListeMatieres->Liste->Liste();
  for (const Cas& c : cas) {
    const int32_t ligne = LigneGrille(FicheListeMatieres, c.Matiere);
    ASSERT_GT(ligne, 0);
    CliquerLigne(matieres, ligne);
    TVekStringList* sous = FicheAffichageDonneeMatiere->ListeDonneeMatiere->Liste();
    EXPECT_EQ(FicheAffichageDonneeMatiere->PanelTitreDonneeMatiere->Caption().toStdString(), c.Titre.toStdString());
    // The titles and the creation row, then one row per name.
    EXPECT_EQ(sous->FixedRows(), 2) << c.Titre.toStdString();
    EXPECT_EQ(sous->RowCount() - sous->FixedRows(), c.Noms.size()) << c.Titre.toStdString();
    QStringList noms;
    for (const LigneNomSousMatiere& l : TableNomsSousMatieres) noms << l.Nom;
    EXPECT_EQ(noms.join(u',').toStdString(), c.Noms.join(u',').toStdString());
  }
  EXPECT_TRUE(interaction.Messages.empty()) << interaction.Messages.front().toStdString();
}

// A level typed as blanks only is refused as empty, not as a duplicate; nothing is added.
TEST_F(EcransDuProgramme, UnNiveauDeBlancsEstRefuseCommeVide) {
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(Chemin));
  ASSERT_NO_FATAL_FAILURE(Lancer());
  const uint32_t niveaux = NombreNiveaux();
  bool champ = false, rouvert = false;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    auto* f = dynamic_cast<TFicheParametre*>(QApplication::activeModalWidget());
    if (f == nullptr || !f->isVisible()) return;
    if (!interaction.Messages.empty()) {
      // Refused: the field opens again on the cell; Escape leaves it, then the dialog is closed.
      if (ChampSimpleEnCours) {
        rouvert = true;
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
      } else {
        pilote.stop();
        QTest::mouseClick(f->BtnFermer1, Qt::LeftButton);
      }
    } else if (ChampSimpleEnCours) {
      champ = true;
      TaperAzerty(ChampSimpleEnCours, QStringLiteral("   "));
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    } else if (!champ) {
      // "Nouveau", under the title; clicked after this pass, as the field waits in its own loop.
      TVekStringList* l = f->ListeArticles->Liste();
      QTimer::singleShot(0, l, [l] { CliquerLigne(l, 1); });
    }
  });
  pilote.start(10);
  FicheMenus->Element("CmdEditionNiveaux")->trigger();
  pilote.stop();
  EXPECT_TRUE(champ);
  EXPECT_TRUE(rouvert);
  ASSERT_EQ(interaction.Messages.size(), 1u);
  EXPECT_EQ(interaction.Messages.front(), QString::fromUtf8("Le libellé ne peut pas être vide !"));
  EXPECT_EQ(NombreNiveaux(), niveaux);
}

// The classes picked with Shift and Ctrl keep the places they were picked in, as the teachers
// do: a pass that adds a class clears no place; a class deselected alone leaves its place empty.
TEST_F(EcransDuProgramme, LesClassesGardentLOrdreDeLeurChoix) {
  {
    EcoleServices ecole;
    ecole.Creer();
    for (uint32_t c : {ecole.ClasseA, ecole.ClasseB, ecole.ClasseC}) {
      AllerAEnregistrement(TableClasses, c);
      TableClasses->Extraite = 1;
      TableClasses->Visible = 1;
      ModifierEnregistrement(TableClasses);
    }
    ASSERT_NO_FATAL_FAILURE(EcrireEtFermerBase(Chemin));
  }
  ASSERT_NO_FATAL_FAILURE(Lancer());
  QTabBar* onglets = FicheDonnees->OngletDonnees->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(2).center());
  ASSERT_TRUE(FicheListeClasses->Active());
  const uint32_t A = ClasseNommee(QStringLiteral("2nde A")), B = ClasseNommee(QStringLiteral("2nde B")),
                 C = ClasseNommee(QStringLiteral("1ere C"));
  TVekStringList* liste = FicheListeClasses->Liste->Liste();
  struct Clic {
    uint32_t Classe;
    Qt::KeyboardModifiers Touches;
    std::vector<uint32_t> Ordre;
  };
  // In the list: 1ere C, 2nde A, 2nde B; Shift extends the selection, Ctrl turns one row on or off.
  const Clic clics[] = {
      {A, Qt::NoModifier, {A}},
      {B, Qt::ShiftModifier, {A, B}},
      {C, Qt::ShiftModifier, {A, B, C}},
      {C, Qt::ControlModifier, {A, B, 0}},  // C off: its place stays empty
      {A, Qt::ControlModifier, {B}},        // one left: the order starts again from it
      {C, Qt::ControlModifier, {B, C}},
      {A, Qt::ControlModifier, {B, C, A}},
      {B, Qt::ControlModifier, {0, C, A}},
      {B, Qt::NoModifier, {B}},
  };
  for (const Clic& c : clics) {
    const int32_t ligne = LigneGrille(FicheListeClasses, c.Classe);
    ASSERT_GT(ligne, 0);
    CliquerLigne(liste, ligne, c.Touches);
    EXPECT_EQ(OrdreSelectionClasses, c.Ordre) << "après la classe " << c.Classe;
  }
}

// The name cell of a list's creation row holds navy ink in its middle, where its centred
// "Ajouter" or "Nouveau" goes (the row's picture sits at the left edge).
bool CelluleCreationEcrite(TVekStringList* L, int32_t Colonne) {
  const QImage image = L->viewport()->grab().toImage();
  const QRect r = L->CellRect(Colonne, L->FixedRows() - 1).intersected(image.rect());
  int encre = 0;
  for (int x = r.left() + r.width() / 4; x <= r.right() - r.width() / 4; ++x)
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const QRgb p = image.pixel(x, y);
      if (qBlue(p) > 90 && qRed(p) < 80 && qGreen(p) < 80) ++encre;
    }
  return encre > 10;
}

// The records of the services of that group and subject whose class is Classe (0: the group's
// own service), with their parent.
std::vector<std::pair<uint32_t, uint32_t>> ServicesDuGroupe(uint32_t Groupe, uint32_t Classe) {
  std::vector<std::pair<uint32_t, uint32_t>> r;
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0; EnregistrementSuivant(TableServices, 0))
    if (TableServices->Groupe == Groupe && TableServices->Classe == Classe)
      r.emplace_back(NumeroEnregistrement(TableServices), TableServices->Parent);
  return r;
}

// The school of the group tests: 2nde A, 2nde B and 1ere C shown, one student each (Yann,
// Maïwenn, Loïc), and the group Latin shown.
void CreerEcoleDuLatin(EcoleServices& Ecole) {
  Ecole.Creer();
  for (uint32_t c : {Ecole.ClasseA, Ecole.ClasseB, Ecole.ClasseC}) {
    AllerAEnregistrement(TableClasses, c);
    TableClasses->Extraite = 1;
    TableClasses->Visible = 1;
    ModifierEnregistrement(TableClasses);
  }
  AllerAEnregistrement(TableGroupes, Ecole.Latin);
  TableGroupes->Extrait = 1;
  TableGroupes->Visible = 1;
  ModifierEnregistrement(TableGroupes);
  EcoleServices::Membre(200, Ecole.ClasseA, Ecole.Yann);
  EcoleServices::Membre(201, Ecole.ClasseB, Ecole.Maiwenn);
  EcoleServices::Membre(202, Ecole.ClasseC, Ecole.Loic);
  DerniersIdentifiants[SectionRelationsClasseEleve] = 202;
}

// What the "Elèves" pick list showed when a student was added to the group.
struct AjoutAuGroupe {
  std::vector<std::pair<int32_t, bool>> Entetes;  // class and mark of each heading shown
  int32_t Choisi = 0;                              // the student picked
  int Ouvertures = 0;
};

// In the group's students list, a double-click on the creation row ("Ajouter"), and in the
// pick list a click on the heading of the class, a click on the student under it (the first
// one, or Eleve), "Valider".
AjoutAuGroupe AjouterAuGroupe(TVekStringList* Eleves, uint32_t Classe, uint32_t Eleve = 0) {
  AjoutAuGroupe r;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (FicheSelection == nullptr || !FicheSelection->isVisible()) return;
    // The double-click's second press opens the list again: "Fermer" there.
    if (++r.Ouvertures > 1) return QTest::mouseClick(FicheSelection->BoutonAnnuler, Qt::LeftButton);
    TVekStringList* l = FicheSelection->ListeSelection;
    int32_t entete = 0;
    for (int32_t i = 1; i <= FicheSelection->NombreLignesSelection(); ++i) {
      if (!FicheSelection->AllerALigne(i)) break;
      r.Entetes.emplace_back(TableSelection->Numero, TableSelection->Marque != 0);
      if (TableSelection->Numero == static_cast<int32_t>(Classe) && TableSelection->EstElement == 0) entete = i;
    }
    if (entete == 0) return QTest::mouseClick(FicheSelection->BoutonAnnuler, Qt::LeftButton);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->CellRect(0, entete - 1).center());
    if (Eleve == 0) {
      QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->CellRect(0, entete).center());
    } else {
      const int32_t ligne = commandes::LigneChoix(true, Eleve);
      if (ligne == 0) return QTest::mouseClick(FicheSelection->BoutonAnnuler, Qt::LeftButton);
      commandes::CliquerChoix(ligne);
    }
    r.Choisi = FicheSelection->NumeroSelectionne(1);
    QTest::mouseClick(FicheSelection->BoutonValider, Qt::LeftButton);
  });
  pilote.start(10);
  QTest::mouseDClick(Eleves->viewport(), Qt::LeftButton, Qt::NoModifier, Eleves->CellRect(0, 1).center());
  pilote.stop();
  return r;
}

// A group filled by hand: RESSOURCES › Groupes, a click on the group, a double-click on the
// creation row of its students ("Ajouter"), and in the "Elèves" pick list a click on the
// heading of 2nde B, a click on its student and "Valider". The student is in the group, the
// group's service has a part for his class, and the saved base opened again holds both.
TEST_F(EcransDuProgramme, UnGroupeSeRemplitALaMain) {
  uint32_t maiwenn = 0;
  {
    EcoleServices ecole;
    CreerEcoleDuLatin(ecole);
    ASSERT_NE(EcoleServices::Service(ecole.Durand, ecole.Anglais, 0, ecole.Latin), 0u);
    ASSERT_TRUE(AjouterRelationGroupeEleve(ecole.Yann, ecole.Latin));
    maiwenn = ecole.Maiwenn;
    ASSERT_NO_FATAL_FAILURE(EcrireEtFermerBase(Chemin));
  }
  ASSERT_NO_FATAL_FAILURE(Lancer());
  const uint32_t A = ClasseNommee(QStringLiteral("2nde A")), B = ClasseNommee(QStringLiteral("2nde B"));
  QTabBar* onglets = FicheDonnees->OngletDonnees->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(3).center());
  ASSERT_EQ(ListeRessourceCourante, 4);
  ASSERT_NE(FicheListeGroupes, nullptr);
  ASSERT_EQ(TableTriGroupes.size(), 1u);
  const uint32_t latin = TableTriGroupes[0].Numero;
  TVekStringList* groupes = FicheListeGroupes->ListeGroupes->Liste();
  CliquerLigne(groupes, groupes->FixedRows());
  ASSERT_NE(FicheAffichageEleve, nullptr);
  ASSERT_TRUE(FicheAffichageEleve->Affichee);
  EXPECT_EQ(FicheAffichageEleve->PanelTitreEleve->Caption(), QString::fromUtf8("Elèves du groupe Latin"));
  TVekStringList* eleves = FicheAffichageEleve->ListeEleve->Liste();
  ASSERT_EQ(eleves->FixedRows(), 2) << "la ligne de création";
  EXPECT_TRUE(CelluleCreationEcrite(eleves, 0)) << "« Ajouter » dans la ligne de création";
  ASSERT_EQ(FicheAffichageEleve->Lignes.size(), 1u);

  // The pick list: the classes with students in the group first (2nde A, marked), then the
  // others by name; a heading clicked opens on its students who are not in the group.
  // Maïwenn is the only student of 2nde B: the row under its heading.
  const AjoutAuGroupe ajout = AjouterAuGroupe(eleves, B);
  ASSERT_GE(ajout.Ouvertures, 1);
  EXPECT_EQ(ajout.Choisi, static_cast<int32_t>(maiwenn));
  const uint32_t C = ClasseNommee(QStringLiteral("1ere C"));
  EXPECT_EQ(ajout.Entetes, (std::vector<std::pair<int32_t, bool>>{{static_cast<int32_t>(A), true},
                                                                  {static_cast<int32_t>(C), false},
                                                                  {static_cast<int32_t>(B), false}}));
  AllerAEnregistrement(TableEleves, maiwenn);
  EXPECT_TRUE(EleveDansGroupe(latin));
  EXPECT_EQ(FicheAffichageEleve->Lignes.size(), 2u);
  const auto groupe = ServicesDuGroupe(latin, 0);
  ASSERT_EQ(groupe.size(), 1u);
  const auto partB = ServicesDuGroupe(latin, B);
  ASSERT_EQ(partB.size(), 1u);
  EXPECT_EQ(partB[0].second, groupe[0].first);
  EXPECT_TRUE(CelluleCreationEcrite(eleves, 0)) << "« Ajouter » après l'ajout";

  // Saved by the save command, the program ended, the base opened again.
  FicheMenus->Element("CmdEnregistrer")->trigger();
  EXPECT_FALSE(FichierKAL.Modifie());
  Quitter(interaction);
  InteractionScriptee relecture;
  FixerInteraction(&relecture);
  ASSERT_TRUE(OuvrirBase(Chemin));
  uint32_t latinLu = 0;
  for (PremierEnregistrement(TableGroupes, 0); StatutTable > 0; EnregistrementSuivant(TableGroupes, 0))
    if (TableGroupes->Nom.EnQString() == QStringLiteral("Latin")) latinLu = NumeroEnregistrement(TableGroupes);
  ASSERT_NE(latinLu, 0u);
  // Maïwenn, by her identifier.
  PremierEnregistrement(TableEleves, 0);
  while (StatutTable > 0 && TableEleves->Identifiant != 101) EnregistrementSuivant(TableEleves, 0);
  ASSERT_GT(StatutTable, 0);
  EXPECT_TRUE(EleveDansGroupe(latinLu));
  const auto groupeLu = ServicesDuGroupe(latinLu, 0);
  const auto partLue = ServicesDuGroupe(latinLu, ClasseNommee(QStringLiteral("2nde B")));
  ASSERT_EQ(groupeLu.size(), 1u);
  ASSERT_EQ(partLue.size(), 1u);
  EXPECT_EQ(partLue[0].second, groupeLu[0].first);
  LibererBase();
  FichierKAL.FixerCharge(false);
  FixerInteraction(nullptr);
}

// The display row of the grade grid (from 1) showing that student, 0 when none.
uint32_t LigneDeLEleveDansLaGrille(uint32_t Eleve) {
  for (uint32_t k = 1; k <= NombreEnregistrements(ContexteGrille->Lignes); ++k) {
    AllerAPosition(ContexteGrille->Lignes, 2, k);
    AllerAPosition(TableEleves, 3, ContexteGrille->Lignes->RangEleve);
    if (NumeroEnregistrement(TableEleves) == Eleve) return k;
  }
  return 0;
}

// The name of the grade grid's column of that assignment.
QString ColonneDuDevoirDansLaGrille(uint32_t Devoir) {
  uint32_t n = 0;
  for (uint32_t i = 1; i <= NombreEnregistrements(ContexteGrille->Colonnes) && n == 0; ++i) {
    AllerAPosition(ContexteGrille->Colonnes, 1, i);
    if (ContexteGrille->Colonnes->Devoir == Devoir) n = i;
  }
  EXPECT_GT(n, 0u) << "le devoir n'est pas dans la grille";
  return QString::number(4 + n);
}

// The rectangle, in the grid's viewport, of the cell of that student and assignment.
QRect CelluleDeLaGrille(TVekStringList* Grille, uint32_t Eleve, uint32_t Devoir) {
  const uint32_t k = LigneDeLEleveDansLaGrille(Eleve);
  EXPECT_GT(k, 0u) << "l'élève n'est pas dans la grille";
  const QString nom = ColonneDuDevoirDansLaGrille(Devoir);
  const int32_t colonne = Grille->PositionAffichee(Grille->NumeroColonne(nom)) - 1;
  const QRect r = Grille->CellRect(colonne, Grille->FixedRows() + static_cast<int32_t>(k) - 1);
  EXPECT_TRUE(r.contains(Grille->XColonneNommee(nom), r.center().y())) << "la colonne du devoir";
  return r;
}

// A click and a double-click on the cell; in the first grade field that opens Texte is typed
// with the AZERTY keys, then Entrée (an empty Texte: Escape), any other field is left by
// Escape. Whether a field opened, and over the cell.
struct FrappeDansLaCellule {
  int Champs = 0;
  bool SurLaCellule = false;
};
FrappeDansLaCellule TaperDansLaCellule(TVekStringList* Grille, const QRect& Cellule, const QString& Texte) {
  FrappeDansLaCellule r;
  QTimer saisie;
  QObject::connect(&saisie, &QTimer::timeout, [&] {
    if (ChampSaisieNote == nullptr || !ChampSaisieNote->isVisible() || ChampSaisieNote->property("Vu").toBool()) return;
    ChampSaisieNote->setProperty("Vu", true);
    QWidget* champ = ChampSaisieNote;
    if (++r.Champs == 1) {
      const QPoint centre = champ->mapToGlobal(champ->rect().center());
      r.SurLaCellule = QRect(Grille->viewport()->mapToGlobal(Cellule.topLeft()), Cellule.size()).contains(centre);
    }
    if (!Texte.isEmpty() && r.Champs == 1) {
      TaperAzerty(champ, Texte);
      QTest::keyClick(champ, Qt::Key_Return);
    } else {
      QTest::keyClick(champ, Qt::Key_Escape);
    }
  });
  saisie.start(1);
  QTest::mouseClick(Grille->viewport(), Qt::LeftButton, Qt::NoModifier, Cellule.center());
  QTest::mouseDClick(Grille->viewport(), Qt::LeftButton, Qt::NoModifier, Cellule.center());
  Attendre(20);
  return r;
}

// The grid's header of the assignment double-clicked: in "Modification d'un devoir", the period
// cell of the class part clicked, Periode picked in the pick list, "Valider". What showed: the
// dialog's pairs, the part's period before, the pick lists.
struct PeriodeDonnee {
  bool Montre = false;
  bool Dialogue = false;
  std::size_t Paires = 0;
  uint32_t PeriodeAvant = 0;
  int Choix = 0;
};
PeriodeDonnee DonnerUnePeriodeALaPartie(TVekStringList* Grille, uint32_t Devoir, uint32_t Partie, uint32_t Periode) {
  PeriodeDonnee r;
  QTimer periode;
  QObject::connect(&periode, &QTimer::timeout, [&] {
    if (FicheSelection == nullptr || !FicheSelection->isVisible() || FicheSelection->property("Vu").toBool()) return;
    FicheSelection->setProperty("Vu", true);
    if (++r.Choix > 1) return QTest::mouseClick(FicheSelection->BoutonAnnuler, Qt::LeftButton);
    TVekStringList* l = FicheSelection->ListeSelection;
    for (int32_t i = 1; i <= FicheSelection->NombreLignesSelection(); ++i)
      if (FicheSelection->AllerALigne(i) && TableSelection->EstElement != 0 &&
          TableSelection->Numero == static_cast<int32_t>(Periode)) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->CellRect(0, i - 1).center());
        return QTest::mouseClick(FicheSelection->BoutonValider, Qt::LeftButton);
      }
    ADD_FAILURE() << "la période n'est pas offerte";
    QTest::mouseClick(FicheSelection->BoutonAnnuler, Qt::LeftButton);
  });
  QTimer modification;
  QObject::connect(&modification, &QTimer::timeout, [&] {
    auto* f = dynamic_cast<TFicheDevoir*>(QApplication::activeModalWidget());
    if (f == nullptr || !f->isVisible() || r.Dialogue) return;
    // Clicked once it has been shown through a turn of its event loop and is the active window:
    // its list's rows and columns are then where the clicks look for them.
    if (!f->isActiveWindow() || !std::exchange(r.Montre, true)) return;
    r.Dialogue = true;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Modification d'un devoir"));
    EXPECT_EQ(f->Devoir, Devoir);
    r.Paires = f->Paires.size();
    std::size_t rang = f->Paires.size();
    for (std::size_t i = 0; i < f->Paires.size(); ++i)
      if (f->Paires[i].Service == Partie) rang = i;
    if (rang == f->Paires.size()) {
      ADD_FAILURE() << "la partie n'est pas dans le dialogue";
      return QTest::mouseClick(f->BtnAnnulerFermer, Qt::LeftButton);
    }
    r.PeriodeAvant = f->Paires[rang].Periode;
    TVekStringList* l = f->ListeDetailDevoir;
    const QPoint p(l->XColonneNommee(QStringLiteral("2")) + 6,
                   l->CellRect(0, l->FixedRows() + static_cast<int32_t>(rang)).top() + 5);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(f->Paires[rang].Periode, Periode);
    QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
    if (f->isVisible()) {
      ADD_FAILURE() << "le dialogue reste ouvert";
      QTest::mouseClick(f->BtnAnnulerFermer, Qt::LeftButton);
    }
  });
  periode.start(5);
  modification.start(5);
  const QPoint entete(Grille->XColonneNommee(ColonneDuDevoirDansLaGrille(Devoir)) + 6, Grille->CellRect(0, 0).top() + 5);
  QTest::mouseClick(Grille->viewport(), Qt::LeftButton, Qt::NoModifier, entete);
  QTest::mouseDClick(Grille->viewport(), Qt::LeftButton, Qt::NoModifier, entete);
  return r;
}

// A student who joins a group after its first assignment can be graded on it. The group Latin
// holds a student of 2nde A and one of 2nde B, and its service an assignment of trimester 1.
// RESSOURCES › Groupes: Loïc of 1ere C added with "Ajouter". NOTES › Saisie par groupe: his
// cell does not open; the assignment's header double-clicked, its dialog lists 1ere C without
// period; "Trimestre 1" picked in its cell and "Valider" clicked. His cell then opens, the
// grade typed there is his for that assignment.
TEST_F(EcransDuProgramme, UnEleveVenuApresLeDevoirYEstNote) {
  uint32_t loic = 0;
  {
    EcoleServices ecole;
    CreerEcoleDuLatin(ecole);
    const uint32_t service = EcoleServices::Service(ecole.Durand, ecole.Anglais, 0, ecole.Latin);
    ASSERT_NE(service, 0u);
    ASSERT_TRUE(AjouterRelationGroupeEleve(ecole.Yann, ecole.Latin));
    ASSERT_TRUE(AjouterRelationGroupeEleve(ecole.Maiwenn, ecole.Latin));
    const uint32_t trimestre = EnregistrementNomme(TablePeriodes, &TypePeriode::Nom, QStringLiteral("Trimestre1"));
    ASSERT_NE(trimestre, 0u);
    std::vector<PaireServicePeriode> liens;
    for (uint32_t classe : {ecole.ClasseA, ecole.ClasseB}) {
      const auto partie = ServicesDuGroupe(ecole.Latin, classe);
      ASSERT_EQ(partie.size(), 1u);
      liens.push_back({partie[0].first, trimestre});
    }
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = DebutAnneeScolaire + 20;
    TableDevoirs->Coefficient = 256;
    ASSERT_TRUE(CreerDevoir(service, liens));
    loic = ecole.Loic;
    ASSERT_NO_FATAL_FAILURE(EcrireEtFermerBase(Chemin));
  }
  ASSERT_NO_FATAL_FAILURE(Lancer());
  const uint32_t C = ClasseNommee(QStringLiteral("1ere C"));
  const uint32_t trimestre = EnregistrementNomme(TablePeriodes, &TypePeriode::Nom, QStringLiteral("Trimestre1"));
  ASSERT_EQ(NombreDevoirs(), 1u);
  PremierEnregistrement(TableDevoirs, 0);
  const uint32_t devoir = NumeroEnregistrement(TableDevoirs);

  // RESSOURCES › Groupes, the group, "Ajouter": in the pick list the heading of 1ere C, its
  // student, "Valider".
  QTabBar* onglets = FicheDonnees->OngletDonnees->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(3).center());
  ASSERT_EQ(ListeRessourceCourante, 4);
  ASSERT_EQ(TableTriGroupes.size(), 1u);
  const uint32_t latin = TableTriGroupes[0].Numero;
  TVekStringList* groupes = FicheListeGroupes->ListeGroupes->Liste();
  CliquerLigne(groupes, groupes->FixedRows());
  TVekStringList* eleves = FicheAffichageEleve->ListeEleve->Liste();
  AjouterAuGroupe(eleves, C);
  AllerAEnregistrement(TableEleves, loic);
  ASSERT_TRUE(EleveDansGroupe(latin));
  const auto partieC = ServicesDuGroupe(latin, C);
  ASSERT_EQ(partieC.size(), 1u);

  // NOTES › Saisie par groupe: the group, trimester 1, its service.
  FicheMenus->Element("MenuAfficherNotesSaisieGroupe")->trigger();
  Attendre(20);
  ASSERT_EQ(ListeRessourceCourante, 4);
  groupes = FicheListeGroupes->ListeGroupes->Liste();
  CliquerLigne(groupes, groupes->FixedRows());
  QComboBox* periodes = FicheAffichagePeriode->CBPeriode;
  periodes->setCurrentIndex(periodes->findText(QStringLiteral("Trimestre 1")));
  TVekStringList* services = FicheListeServicesSelection->ListeServicesSelection->Liste();
  CliquerLigne(services, services->FixedRows());
  ASSERT_NE(ServiceCourantSelection, 0u);
  TVekStringList* grille = FicheAffichageNote->ListeEleves->Liste();
  ASSERT_EQ(NombreEnregistrements(ContexteGrille->Colonnes), 1u);
  // His cell opens no field, and says why.
  const FrappeDansLaCellule avant = TaperDansLaCellule(grille, CelluleDeLaGrille(grille, loic, devoir), QString());
  EXPECT_FALSE(avant.SurLaCellule) << "la cellule de Loïc s'ouvre sans lien du devoir à sa classe";
  EXPECT_EQ(avant.Champs, 0);
  {
    AllerAEnregistrement(TableEleves, loic);
    QString nom;
    NomPrenomEleve(nom);
    ASSERT_EQ(interaction.Messages.size(), 1u);
    EXPECT_EQ(interaction.Messages[0], nom + QString::fromUtf8(" n'est pas concerné par ce devoir."));
    interaction.Messages.clear();
  }

  // The assignment's header: "Modification d'un devoir", 1ere C without period; "Trimestre 1"
  // picked in its cell, "Valider".
  const PeriodeDonnee donnee = DonnerUnePeriodeALaPartie(grille, devoir, partieC[0].first, trimestre);
  ASSERT_TRUE(donnee.Dialogue);
  EXPECT_EQ(donnee.Paires, 3u);
  EXPECT_EQ(donnee.PeriodeAvant, 0u);
  EXPECT_EQ(donnee.Choix, 1);
  EXPECT_TRUE(interaction.Messages.empty()) << interaction.Messages.front().toStdString();
  ViderRelationDevoirService(*TableRelationsDevoirService);
  TableRelationsDevoirService->Devoir = devoir;
  TableRelationsDevoirService->Service = partieC[0].first;
  ChercherCle(TableRelationsDevoirService, 2);
  ASSERT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(TableRelationsDevoirService->Periode, trimestre);

  // His cell opens now: "12" typed there is his grade for that assignment.
  ASSERT_EQ(NombreEnregistrements(ContexteGrille->Colonnes), 1u);
  const FrappeDansLaCellule apres = TaperDansLaCellule(grille, CelluleDeLaGrille(grille, loic, devoir), QStringLiteral("12"));
  EXPECT_TRUE(apres.SurLaCellule);
  ASSERT_TRUE(ChercherNoteDEleve(devoir, loic));
  EXPECT_EQ(TableNotesDEleve->Note, 12 * 256);
  EXPECT_EQ(NombreNotesDEleve(), 1u);
  EXPECT_TRUE(interaction.Messages.empty()) << interaction.Messages.front().toStdString();
}

// The program's icon is every window's: the main window's frame and the task bar show it.
TEST_F(EcransDuProgramme, LaFenetrePorteLIconeDuProgramme) {
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(Chemin));
  ASSERT_NO_FATAL_FAILURE(Lancer());
  const QIcon icone = EcranPrincipal->windowIcon();
  ASSERT_FALSE(icone.isNull());
  for (int taille : {16, 32, 48}) {
    const QImage image = icone.pixmap(taille, taille).toImage();
    ASSERT_EQ(image.size(), QSize(taille, taille));
    // Drawn: the corner is clear, the middle is not.
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 64) << taille;
    EXPECT_EQ(qAlpha(image.pixel(taille / 2, taille / 2)), 255) << taille;
    // The "E" in pale yellow on the blue.
    int lettre = 0;
    for (int y = 0; y < taille; ++y)
      for (int x = 0; x < taille; ++x) {
        const QRgb p = image.pixel(x, y);
        lettre += qRed(p) > 224 && qGreen(p) > 224 && qBlue(p) < 160;
      }
    EXPECT_GE(lettre, taille * taille / 20) << taille;
  }
  EXPECT_EQ(EcranPrincipal->windowHandle()->icon().cacheKey(), QApplication::windowIcon().cacheKey());
}

// On a first start the main window takes the screen's free area, maximised.
TEST_F(EcransDuProgramme, LePremierDemarrageOuvreLaFenetreEnGrand) {
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(Chemin));
  ASSERT_NO_FATAL_FAILURE(Lancer());
  EXPECT_TRUE(EcranPrincipal->isMaximized());
  const QRect libre = EcranPrincipal->screen()->availableGeometry();
  EXPECT_GE(EcranPrincipal->frameGeometry().width(), libre.width() - 64);
  EXPECT_GE(EcranPrincipal->frameGeometry().height(), libre.height() - 64);
  // A window maximised in name only, as a screen without a window manager leaves it, is given
  // the free area.
  QWidget seule;
  seule.setGeometry(QRect(libre.topLeft(), QSize(400, 300)));
  seule.setWindowState(Qt::WindowMaximized);
  AgrandirSansGestionnaire(&seule);
  EXPECT_EQ(seule.geometry(), libre);
}

// The main window's placement written in the settings before a start, put back to maximised after.
class FenetreSauvee : public EcransDuProgramme {
 protected:
  static void Ecrire(std::initializer_list<std::pair<const char*, const char*>> Valeurs) {
    InitialiserRegistre(InitialiserVersion);
    for (const auto& [nom, valeur] : Valeurs)
      Registre->EcrireChaine(RacineRegistre + QStringLiteral("Main Window"), QString::fromLatin1(nom), QString::fromLatin1(valeur));
    LibererRegistre();
  }
  void TearDown() override {
    EcransDuProgramme::TearDown();
    Ecrire({{"FullSize", "1"}});
  }
};

// A window left at 1280 x 1024 opens on a smaller screen inside its free area.
TEST_F(FenetreSauvee, UneFenetreSauveeSurUnGrandEcranTientDansLePetit) {
  const QRect libre = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_LT(libre.width(), 1280);
  Ecrire({{"Left", "0"}, {"Top", "0"}, {"Width", "1280"}, {"Height", "1024"}, {"FullSize", "0"}});
  ASSERT_NO_FATAL_FAILURE(EcrireBaseEcole(Chemin));
  ASSERT_NO_FATAL_FAILURE(Lancer());
  EXPECT_FALSE(EcranPrincipal->isMaximized());
  const QRect g = EcranPrincipal->frameGeometry();
  EXPECT_TRUE(libre.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height() << " dans " << libre.x()
                                 << "," << libre.y() << " " << libre.width() << "x" << libre.height();
  EXPECT_GE(g.width(), libre.width() - 8) << "aussi large que l'écran le permet";
  EXPECT_GE(g.height(), libre.height() - 40);
}

// A new base has no comment category: the assistant opened from a comment cell says how to start
// one; a category created from "Nouveau" takes the hint away.
TEST_F(EcransDuProgramme, LAssistantSansCategorieDitCommentEnCommencerUne) {
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleAvecService(Chemin, true));
  ASSERT_NO_FATAL_FAILURE(Lancer());
  ASSERT_TRUE(AssistantSaisieActif);
  ASSERT_NO_FATAL_FAILURE(OuvrirBulletinDeYann());
  ASSERT_EQ(NombreFamillesGeneriquesDuType(0), 0u);

  bool ouvert = false, aideApres = true, champ = false;
  QString aide;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    TFicheAppreciation* f = FicheAppreciation;
    if (f == nullptr || !f->isVisible()) return;
    if (!ouvert) {
      ouvert = true;
      if (f->LabelAucuneCategorie->isVisible()) aide = f->LabelAucuneCategorie->text();
      f->grab().save(QDir::temp().filePath(QStringLiteral("assistant-sans-categorie.png")));
      // "Nouveau" of the categories, after this pass: the field waits in its own loop.
      TVekStringList* familles = f->ListeFamille->Liste();
      QTimer::singleShot(0, familles, [familles] { CliquerLigne(familles, 1); });
    } else if (ChampSimpleEnCours) {
      champ = true;
      TaperAzerty(ChampSimpleEnCours, QStringLiteral("Travail"));
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    } else if (champ) {
      pilote.stop();
      aideApres = f->LabelAucuneCategorie->isVisible();
      QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
    }
  });
  pilote.start(10);
  TVekStringList* carte = FicheAffichageBulletin->BulletinEleve->Liste();
  const QPoint cellule(carte->XColonneNommee(QStringLiteral("ColAffichageAppreciation1")) + 5,
                       carte->CellRect(0, carte->FixedRows()).top() + 5);
  QTest::mouseClick(carte->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
  QTest::mouseDClick(carte->viewport(), Qt::LeftButton, Qt::NoModifier, cellule);
  pilote.stop();
  ASSERT_TRUE(ouvert);
  EXPECT_TRUE(aide.contains(QString::fromUtf8("« Nouveau » sous « Catégories »"))) << aide.toStdString();
  EXPECT_TRUE(aide.contains(QString::fromUtf8("« Passer en saisie »"))) << aide.toStdString();
  EXPECT_TRUE(champ);
  EXPECT_FALSE(aideApres);
  EXPECT_EQ(NombreFamillesGeneriquesDuType(0), 1u);
  EXPECT_TRUE(interaction.Messages.empty());
}

// From the smallest window up, the report card and the per-class layout lie right of the class
// list and of the student list docked beside them.
TEST_F(EcransDuProgramme, LeBulletinLaisseLesListesVisibles) {
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleAvecService(Chemin, true));
  ASSERT_NO_FATAL_FAILURE(Lancer());
  EcranPrincipal->showNormal();
  EcranPrincipal->setGeometry(0, 0, 800, 600);
  Attendre(20);
  const auto gauche = [](const QWidget* W) { return W->mapTo(EcranPrincipal, QPoint(0, 0)).x(); };
  const auto verifier = [&gauche](const QWidget* Vue, const QString& Image) {
    for (const QSize taille : {QSize(800, 600), QSize(560, 420), QSize(640, 480), QSize(1024, 768), QSize(1280, 1024)}) {
      EcranPrincipal->resize(taille);
      Attendre(20);
      ASSERT_TRUE(Vue->isVisible());
      // The student list is docked beside the report card only.
      std::vector<const QWidget*> listes{FicheListeClasses->PanelFenetre};
      if (ListeElevesSelectionAffichee) listes.push_back(FicheListeElevesSelection->PanelElevesSelection);
      for (const QWidget* liste : listes)
        if (liste->isVisible()) {
          EXPECT_LE(gauche(liste) + liste->width(), gauche(Vue))
              << liste->objectName().toStdString() << ", " << Image.toStdString() << ", " << EcranPrincipal->width();
        }
      if (taille.width() == 800) EcranPrincipal->grab().save(QDir::temp().filePath(Image));
    }
    EcranPrincipal->resize(800, 600);
    Attendre(20);
  };
  // The per-class layout first, as the area opens, then the report card.
  FicheMenus->Element("MenuAfficherBulletins")->trigger();
  Attendre(20);
  QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(1).center());
  ASSERT_NE(FichePersoBulletin, nullptr);
  verifier(FichePersoBulletin->PanelPrincipal, QStringLiteral("personnalisation-800x600.png"));
  ASSERT_NO_FATAL_FAILURE(OuvrirBulletinDeYann());
  verifier(FicheAffichageBulletin->PanelBulletin, QStringLiteral("bulletin-800x600.png"));
}

// The layout of each class: every service's place and options, and the class's customised mark.
std::map<uint32_t, std::vector<std::string>> MisesEnPageDesClasses() {
  std::map<uint32_t, std::vector<std::string>> v;
  PremierEnregistrement(TableServices, 0);
  while (StatutTable > 0) {
    const TypeService s = *TableServices;
    v[s.Classe].push_back(QStringLiteral("%1:%2.%3 g%4 r%5 %6%7%8")
                              .arg(NumeroEnregistrement(TableServices))
                              .arg(s.Ordre)
                              .arg(s.SousOrdre)
                              .arg(s.SurMatiere)
                              .arg(s.Regroupee)
                              .arg(s.AfficherSousServices)
                              .arg(s.AfficherMoyenneDiscipline)
                              .arg(s.AfficherMoyenneRegroupement)
                              .toStdString());
    EnregistrementSuivant(TableServices, 0);
  }
  PremierEnregistrement(TableClasses, 0);
  while (StatutTable > 0) {
    v[NumeroEnregistrement(TableClasses)].push_back("personnalisée " + std::to_string(TableClasses->ClassePersonnalisee));
    EnregistrementSuivant(TableClasses, 0);
  }
  return v;
}

// BULLETINS › "Personnalisation par classe" over the real class list: each class clicked shows
// its own subjects and every button acts on it alone; showing a class stores nothing, nor does
// "Ordre par défaut" on a class already in that order.
TEST_F(EcransDuProgramme, LaPersonnalisationSuitLaClasseCliquee) {
  uint32_t A = 0, B = 0, C = 0;
  {
    EcoleServices ecole;
    ecole.Creer();
    A = ecole.ClasseA;
    B = ecole.ClasseB;
    C = ecole.ClasseC;
    for (uint32_t c : {A, B, C}) {
      AllerAEnregistrement(TableClasses, c);
      TableClasses->Extraite = 1;
      TableClasses->Visible = 1;
      ModifierEnregistrement(TableClasses);
    }
    const uint32_t maths = EcoleServices::MatiereMaths();
    DerniersIdentifiants[SectionMatieres] = 91;
    const uint32_t allemand = EcoleServices::MatiereAvecSousMatieres("Allemand", "ALL", {});
    for (auto [prof, matiere, classe] : {std::tuple{ecole.Durand, allemand, A}, {ecole.Martin, ecole.Anglais, A},
                                        {ecole.Durand, maths, A}, {ecole.Martin, ecole.Anglais, B},
                                        {ecole.Durand, maths, B}, {ecole.Martin, allemand, C}, {ecole.Durand, maths, C}})
      ASSERT_NE(EcoleServices::Service(prof, matiere, classe, 0), 0u);
    ASSERT_NO_FATAL_FAILURE(EcrireEtFermerBase(Chemin));
  }
  ASSERT_NO_FATAL_FAILURE(Lancer());
  const auto depart = MisesEnPageDesClasses();
  ASSERT_FALSE(FichierKAL.Modifie());

  FicheMenus->Element("MenuAfficherBulletins")->trigger();
  Attendre(20);
  QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(1).center());
  TFichePersoBulletin* f = FichePersoBulletin;
  ASSERT_NE(f, nullptr);
  const QString pourLaClasse = QStringLiteral("\" pour la classe ");
  const auto titre = [f] { return f->PanelTitrePerso->Caption(); };
  // Open with no class picked: the title asks for one, it never names an empty class.
  EXPECT_FALSE(titre().endsWith(pourLaClasse)) << titre().toStdString();

  const auto matieres = [] {
    std::vector<std::string> v;
    for (uint32_t r : LignesPersoEnOrdre()) {
      AllerAEnregistrement(TableLignesPerso, r);
      QString m;
      TexteMatierePerso(m);
      v.push_back(m.toStdString());
    }
    return v;
  };
  TVekStringList* classes = FicheListeClasses->Liste->Liste();
  const auto cliquerClasse = [classes](uint32_t Classe) {
    const int32_t ligne = LigneGrille(FicheListeClasses, Classe);
    ASSERT_GT(ligne, 0);
    CliquerLigne(classes, ligne);
  };
  struct Vue {
    uint32_t Classe;
    const char* Nom;
    std::vector<std::string> Matieres;
  };
  const Vue vues[] = {{C, "1ere C", {"Allemand", "Maths"}},
                      {A, "2nde A", {"Allemand", "Anglais", "Maths"}},
                      {B, "2nde B", {"Anglais", "Maths"}}};
  for (const Vue& v : vues) {
    ASSERT_NO_FATAL_FAILURE(cliquerClasse(v.Classe));
    EXPECT_TRUE(titre().endsWith(pourLaClasse + QString::fromUtf8(v.Nom))) << v.Nom << ": " << titre().toStdString();
    EXPECT_EQ(matieres(), v.Matieres) << v.Nom;
    EXPECT_EQ(f->Classe, v.Classe) << v.Nom;
  }
  EXPECT_EQ(MisesEnPageDesClasses(), depart) << "afficher les classes n'écrit rien";
  EXPECT_FALSE(FichierKAL.Modifie());

  // 2nde B, never laid out, is already in the default order: two clicks change nothing.
  for (int i = 0; i < 2; ++i) QTest::mouseClick(f->BtnOrdreParDefaut, Qt::LeftButton);
  EXPECT_EQ(MisesEnPageDesClasses(), depart);
  EXPECT_FALSE(FichierKAL.Modifie());

  // Maths moved up in 2nde A, then in 1ere C: each click acts on the class shown.
  const auto monterMaths = [&](uint32_t Classe, std::vector<std::string> Attendu) {
    ASSERT_NO_FATAL_FAILURE(cliquerClasse(Classe));
    TVekStringList* g = f->ListePerso;
    const auto m = matieres();
    const auto it = std::find(m.begin(), m.end(), std::string("Maths"));
    ASSERT_NE(it, m.end());
    const int32_t rangee = g->FixedRows() + static_cast<int32_t>(it - m.begin());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(g->XColonneNommee(QStringLiteral("1")) + 30, g->CellRect(0, rangee).top() + 5));
    ASSERT_TRUE(f->BtnFlecheHaut->isEnabled());
    QTest::mouseClick(f->BtnFlecheHaut, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(matieres(), Attendu) << Classe;
  };
  ASSERT_NO_FATAL_FAILURE(monterMaths(A, {"Allemand", "Maths", "Anglais"}));
  auto apresA = MisesEnPageDesClasses();
  EXPECT_NE(apresA[A], depart.at(A));
  EXPECT_EQ(apresA[A].back(), "personnalisée 1");
  for (uint32_t c : {B, C}) EXPECT_EQ(apresA[c], depart.at(c)) << c;
  ASSERT_NO_FATAL_FAILURE(monterMaths(C, {"Maths", "Allemand"}));
  const auto personnalisees = MisesEnPageDesClasses();
  EXPECT_EQ(personnalisees.at(A), apresA[A]) << "2nde A garde sa disposition";
  EXPECT_EQ(personnalisees.at(C).back(), "personnalisée 1");
  EXPECT_EQ(personnalisees.at(B), depart.at(B));

  // "Ordre par défaut" on 2nde A resets 2nde A alone.
  ASSERT_NO_FATAL_FAILURE(cliquerClasse(A));
  EXPECT_EQ(matieres(), (std::vector<std::string>{"Allemand", "Maths", "Anglais"}));
  QTest::mouseClick(f->BtnOrdreParDefaut, Qt::LeftButton);
  EXPECT_EQ(matieres(), (std::vector<std::string>{"Allemand", "Anglais", "Maths"}));
  auto remise = MisesEnPageDesClasses();
  EXPECT_EQ(remise[A].back(), "personnalisée 0");
  for (uint32_t c : {B, C}) EXPECT_EQ(remise[c], personnalisees.at(c)) << c;
  // The class chooser of the model marks 1ere C only.
  PremierEnregistrement(TableClasses, 0);
  for (; StatutTable > 0; EnregistrementSuivant(TableClasses, 0))
    EXPECT_EQ(TableClasses->ClassePersonnalisee, NumeroEnregistrement(TableClasses) == C ? 1 : 0)
        << TableClasses->Nom.EnQString().toStdString();

  // Back from the report card, the tab opens again on the class still highlighted.
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(2).center());
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(1).center());
  ASSERT_NE(FichePersoBulletin, nullptr);
  EXPECT_TRUE(FichePersoBulletin->PanelTitrePerso->Caption().endsWith(pourLaClasse + QStringLiteral("2nde A")))
      << FichePersoBulletin->PanelTitrePerso->Caption().toStdString();
  EXPECT_EQ(matieres(), (std::vector<std::string>{"Allemand", "Anglais", "Maths"}));
}

}  // namespace

namespace {

// A student of the names' schools: in class A, else in class B.
struct EleveNomme {
  const char *Nom, *Prenoms;
  bool EnA = true;
};

// Two classes, "2nde-Européenne1" (A) and "2nde-Européenne2" (B), with these students; Martin
// teaches English to both classes; Plus adds to the school before it is written.
void EcrireEcoleDeNoms(const QString& Chemin, std::initializer_list<EleveNomme> Eleves,
                       const std::function<void(EcoleServices&)>& Plus = {}) {
  EcoleServices ecole;
  ecole.Creer();
  const std::pair<uint32_t, const char*> classes[] = {{ecole.ClasseA, "2nde-Européenne1"}, {ecole.ClasseB, "2nde-Européenne2"}};
  for (const auto& [classe, nom] : classes) {
    AllerAEnregistrement(TableClasses, classe);
    TableClasses->Nom.Affecter(QString::fromUtf8(nom));
    TableClasses->Extraite = 1;
    TableClasses->Visible = 1;
    ModifierEnregistrement(TableClasses);
  }
  uint32_t identifiant = 200;
  for (const EleveNomme& e : Eleves) {
    const uint32_t classe = e.EnA ? ecole.ClasseA : ecole.ClasseB;
    auto eleve = Zero<TypeEleve>();
    eleve.Identifiant = ++identifiant;
    eleve.Nom.Affecter(QString::fromUtf8(e.Nom));
    eleve.Prenoms.Affecter(QString::fromUtf8(e.Prenoms));
    eleve.Annees[1].Classe = classe;
    auto membre = Zero<TypeRelationClasseEleve>();
    membre.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionRelationsClasseEleve]);
    membre.Classe = classe;
    membre.Eleve = Inserer(TableEleves, eleve);
    membre.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, membre);
  }
  DerniersIdentifiants[SectionEleves] = identifiant;
  AllerAEnregistrement(TableProfesseurs, ecole.Martin);
  TableProfesseurs->Extrait = 1;
  ModifierEnregistrement(TableProfesseurs);
  ASSERT_NE(EcoleServices::Service(ecole.Martin, ecole.Anglais, ecole.ClasseA, 0), 0u);
  ASSERT_NE(EcoleServices::Service(ecole.Martin, ecole.Anglais, ecole.ClasseB, 0), 0u);
  if (Plus) Plus(ecole);
  EcrireEtFermerBase(Chemin);
}

// Students of one class whose names differ only far along: pairs that share a family name and
// differ in a compound first name (two at the fields' full lengths), two family names that
// differ in their last letter; another student in a second class whose name differs from the
// first class's in its last character.
void EcrireEcoleDesNomsVoisins(const QString& Chemin) {
  EcrireEcoleDeNoms(Chemin, {{"DUPONT-MARTINEZ", "Jean-Christophe"},
                             {"DUPONT-MARTINEZ", "Jean-Charles"},
                             {"d'Harcourt-Beaumont", "Pierre-Emmanuel"},
                             {"d'Harcourt-Beaumont", "Pierre-Edouard"},
                             {"Delacroix-Montmorenc", "Yann"},
                             {"Delacroix-Montmorent", "Yann"},
                             {"Delacroix-Montmorenc", "Marie-Geneviève-Charlotte"},
                             {"Delacroix-Montmorenc", "Marie-Geneviève-Christine"},
                             {"DUPONT-MARTINEZ", "Jean-Christian", false}});
}

// The display column of a named column of a list.
int32_t ColonneDeNom(const TVekStringList* L, const QString& Nom) { return L->PositionAffichee(L->NumeroColonne(Nom)) - 1; }

// The whole texts of the data rows of a list's display column that were drawn cut.
QStringList TextesCoupes(const TVekStringList* L, int32_t Colonne) {
  QStringList coupes;
  for (int32_t r = L->FixedRows(); r < L->RowCount(); ++r)
    if (!L->TexteEntierCellule(Colonne, r).isEmpty()) coupes << L->TexteEntierCellule(Colonne, r);
  return coupes;
}

}  // namespace

// Names that differ only far along, in the grade grid, the class's students and the student
// list of the services, at 1024 x 768 with the larger fonts: every name and class is whole, no
// two students read alike; in the narrowest window a name still cut keeps what tells it apart
// and shows itself whole under the mouse, and so does the identity tab's title.
TEST_F(Demarrage, DeuxElevesNeSeLisentJamaisCommeUnSeul) {
  const QString chemin = donnees.filePath("Lycée.kal");
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleDesNomsVoisins(chemin));
  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  // The program quits whatever check stops the test, the larger fonts given back.
  struct Fin {
    std::function<void()> Quitter;
    ~Fin() {
      PetitesPolices = true;
      if (EcranPrincipal != nullptr) Quitter();
    }
  } fin{[&interaction] { Quitter(interaction); }};
  EcranPrincipal->showNormal();
  PetitesPolices = false;
  const auto retailler = [](QSize Taille) {
    EcranPrincipal->resize(Taille - QSize(1, 1));
    Attendre(20);
    EcranPrincipal->resize(Taille);
    Attendre(20);
  };
  retailler(QSize(1024, 768));
  textes::TextesRognes rognes;

  // NOTES › Saisie par professeur: every teacher, then Martin's service clicked in the pick list.
  const auto ouvrirGrille = [&rognes] {
    Afficher("MenuAfficherNotesSaisieProf");
    Afficher("CmdToutSelectionner");
    TVekStringList* choix = FicheListeServicesSelection->ListeServicesSelection->Liste();
    ASSERT_EQ(choix->RowCount() - choix->FixedRows(), 2);
    rognes.Regarder(EcranPrincipal, QStringLiteral("services de Martin"));
    CliquerLigne(choix, choix->FixedRows());
    Attendre(20);
    ASSERT_NE(ServiceCourantSelection, 0u);
  };
  ASSERT_NO_FATAL_FAILURE(ouvrirGrille());
  TVekStringList* grille = FicheAffichageNote->ListeEleves->Liste();
  ASSERT_EQ(grille->RowCount() - grille->FixedRows(), 8);
  rognes.Regarder(EcranPrincipal, QStringLiteral("notes"));
  EXPECT_TRUE(TextesCoupes(grille, 0).isEmpty()) << TextesCoupes(grille, 0).join(u", ").toStdString();

  // RESSOURCES › Classes, both classes clicked: their students with their classes.
  Afficher("MenuAfficherDonneesClassesListe");
  TVekStringList* classes = FicheListeClasses->Liste->Liste();
  CliquerLigne(classes, classes->FixedRows());
  CliquerLigne(classes, classes->FixedRows() + 1, Qt::ControlModifier);
  Attendre(20);
  ASSERT_NE(FicheAffichageEleve, nullptr);
  TVekStringList* eleves = FicheAffichageEleve->ListeEleve->Liste();
  ASSERT_EQ(eleves->RowCount() - eleves->FixedRows(), 9);
  rognes.Regarder(EcranPrincipal, QStringLiteral("élèves des classes"));
  // The panel keeps its width class, so that the list beside it keeps its columns: a name still
  // too long is cut in its middle, never like another one (the check of the texts seen, below).

  // SERVICES › Par élève: the student list.
  Afficher("MenuAfficherServicesParEleves");
  TVekStringList* liste = FicheListeEleves->Liste->Liste();
  ASSERT_GE(liste->RowCount() - liste->FixedRows(), 9);
  rognes.Regarder(EcranPrincipal, QStringLiteral("services par élève"));
  for (const char* colonne : {"ColEleveNom", "ColElevePrenom", "ColEleveClasse"}) {
    const int32_t c = ColonneDeNom(liste, QString::fromLatin1(colonne));
    ASSERT_GE(c, 0) << colonne;
    EXPECT_TRUE(TextesCoupes(liste, c).isEmpty()) << colonne << " " << TextesCoupes(liste, c).join(u", ").toStdString();
  }
  // Every student picked: the services of both classes, their classes told apart.
  Afficher("CmdToutSelectionner");
  rognes.Regarder(EcranPrincipal, QStringLiteral("services des élèves"));
  EXPECT_TRUE(rognes.Textes.isEmpty()) << rognes.Textes.join(QLatin1Char('\n')).toStdString();

  // The narrowest window: the grid's names cut in their middle, each its own, whole on hover.
  rognes.Textes.clear();
  retailler(QSize(560, 420));
  ASSERT_NO_FATAL_FAILURE(ouvrirGrille());
  grille = FicheAffichageNote->ListeEleves->Liste();
  rognes.Regarder(EcranPrincipal, QStringLiteral("notes, fenêtre étroite"));
  for (const QString& t : rognes.Textes) EXPECT_FALSE(t.contains(QStringLiteral("montré pour"))) << t.toStdString();
  ASSERT_FALSE(TextesCoupes(grille, 0).isEmpty());
  for (int32_t r = grille->FixedRows(); r < grille->RowCount(); ++r) {
    const QString entier = grille->TexteEntierCellule(0, r);
    if (entier.isEmpty()) continue;
    const QPoint milieu = grille->CellRect(0, r).center();
    QHelpEvent survol(QEvent::ToolTip, milieu, grille->viewport()->mapToGlobal(milieu));
    QApplication::sendEvent(grille->viewport(), &survol);
    EXPECT_EQ(QToolTip::text(), entier);
  }
  QToolTip::hideText();

  // RESSOURCES › Classes, the sheets: a student picked under the first class; the identity
  // tab's title is made smaller, then cut in its middle, never clipped, and whole on hover.
  Afficher("MenuAfficherDonneesclassesFiche");
  TVekStringList* classesFiche = FicheListeClasses->Liste->Liste();
  CliquerLigne(classesFiche, classesFiche->FixedRows());
  Attendre(20);
  ASSERT_NE(FicheListeElevesSelection, nullptr);
  TVekStringList* choixEleves = FicheListeElevesSelection->ListeElevesSelection->Liste();
  ASSERT_GT(choixEleves->RowCount(), choixEleves->FixedRows());
  CliquerLigne(choixEleves, choixEleves->FixedRows());
  Attendre(20);
  // Its first page, "Identité et scolarité", whichever page was shown last.
  ASSERT_NE(FicheAffichageInfosEleve, nullptr);
  QTabBar* pages = FicheAffichageInfosEleve->OngletInfosEleve->tabBar();
  QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(0).center());
  Attendre(20);
  ASSERT_NE(FicheAffichageInfosEleveIdent, nullptr);
  const QLabel* titre = FicheAffichageInfosEleveIdent->PanelTitreEleveIdent;
  const QString entete = QString::fromUtf8("Identité et scolarité de ");
  // Lowered or cut, the title fits its box; a cut keeps both ends and shows the whole on hover.
  const auto titreEntierOuCoupe = [&] {
    EXPECT_LE(titre->fontMetrics().horizontalAdvance(titre->text()), titre->contentsRect().width()) << titre->text().toStdString();
    const qsizetype points = titre->text().indexOf(QChar(0x2026));
    if (points < 0) {
      EXPECT_TRUE(titre->text().startsWith(entete)) << titre->text().toStdString();
      EXPECT_TRUE(titre->toolTip().isEmpty()) << titre->toolTip().toStdString();
      return;
    }
    EXPECT_TRUE(titre->toolTip().startsWith(entete)) << titre->toolTip().toStdString();
    EXPECT_TRUE(titre->toolTip().startsWith(titre->text().left(points))) << titre->text().toStdString();
    EXPECT_TRUE(titre->toolTip().endsWith(titre->text().mid(points + 1))) << titre->text().toStdString();
  };
  titreEntierOuCoupe();
  retailler(QSize(1280, 1024));
  titreEntierOuCoupe();
  EXPECT_FALSE(titre->text().contains(QChar(0x2026))) << titre->text().toStdString();
}

// Names that part only in their middle and two subjects that part at their end, at 1024 x 768 and
// 560 x 420 with the larger fonts: the class's students, the services' students, the students
// pick list, the services pick list, the grid's title and every service never show two students
// or services alike, and each cut shows whole under the mouse; at 1024 x 768 the pick list's
// names, first names and classes are whole.
TEST_F(Demarrage, LesNomsQuiNeDifferentQuAuMilieuSeLisentAPart) {
  const QString chemin = donnees.filePath("Lycée.kal");
  uint32_t classeA = 0;
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleDeNoms(chemin,
                                            {{"Vasconcelos-Ferreira", "Ana-Margarida-Sofia"},
                                             {"Vasconcelos-Pereira", "Ana-Margarida-Sofia"},
                                             {"Ben Abdallah", "Samir"},
                                             {"Ben Abdellah", "Samir"},
                                             {"Martin", "Marie-Hélène-Bérénice"},
                                             {"Martin", "Marie-Hélène-Bérangère"}},
                                            [&classeA](EcoleServices& Ecole) {
                                              classeA = Ecole.ClasseA;
                                              uint32_t id = 95;
                                              for (const char* libelle : {"Langue vivante A", "Langue vivante B"}) {
                                                auto m = Zero<TypeMatiere>();
                                                m.Identifiant = ++id;
                                                m.Code.Affecter(QStringLiteral("LV%1").arg(id));
                                                m.Libelle.Affecter(QString::fromUtf8(libelle));
                                                const uint32_t matiere = Inserer(TableMatieres, m);
                                                ASSERT_NE(EcoleServices::Service(Ecole.Martin, matiere, Ecole.ClasseA, 0), 0u);
                                              }
                                            }));
  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  struct Fin {
    std::function<void()> Quitter;
    ~Fin() {
      PetitesPolices = true;
      if (EcranPrincipal != nullptr) Quitter();
    }
  } fin{[&interaction] { Quitter(interaction); }};
  EcranPrincipal->showNormal();
  PetitesPolices = false;
  const auto classe = [classeA] {
    CliquerLigne(FicheListeClasses->Liste->Liste(), LigneGrille(FicheListeClasses, classeA));
    Attendre(20);
  };
  for (const QSize taille : {QSize(1024, 768), QSize(560, 420)}) {
    EcranPrincipal->resize(taille - QSize(1, 1));
    Attendre(20);
    EcranPrincipal->resize(taille);
    Attendre(20);
    const QString ou = QStringLiteral("%1x%2 ").arg(taille.width()).arg(taille.height());
    Afficher("MenuAfficherDonneesClassesListe");
    classe();
    textes::ListesLisiblesAPart(EcranPrincipal, ou + QString::fromUtf8("élèves de la classe"));
    Afficher("MenuAfficherServicesParEleves");
    textes::ListesLisiblesAPart(EcranPrincipal, ou + QString::fromUtf8("services par élève"));

    // NOTES › Relevé de notes: the students pick list under the class list.
    Afficher("MenuAfficherNotesReleveNotes");
    classe();
    ASSERT_NE(FicheListeElevesSelection, nullptr);
    TVekStringList* choix = FicheListeElevesSelection->ListeElevesSelection->Liste();
    ASSERT_EQ(choix->RowCount() - choix->FixedRows(), 6);
    textes::ListesLisiblesAPart(EcranPrincipal, ou + QString::fromUtf8("relevé de notes"));
    if (taille.width() == 1024)
      for (const char* colonne : {"ColAffichageNomEleve", "ColAffichagePrenomEleve", "ColAffichageClasseEleve"}) {
        const int32_t c = ColonneDeNom(choix, QString::fromLatin1(colonne));
        ASSERT_GE(c, 0) << colonne;
        EXPECT_TRUE(TextesCoupes(choix, c).isEmpty()) << colonne << " " << TextesCoupes(choix, c).join(u", ").toStdString();
      }

    // NOTES › Saisie par classe: the class's services, then the grid of each, its title whole or
    // shown whole under the mouse.
    Afficher("MenuAfficherNotesSaisieClasse");
    classe();
    TVekStringList* services = FicheListeServicesSelection->ListeServicesSelection->Liste();
    ASSERT_EQ(services->RowCount() - services->FixedRows(), 3);
    textes::ListesLisiblesAPart(EcranPrincipal, ou + QString::fromUtf8("services de la classe"));
    for (int32_t r = services->FixedRows(); r < services->RowCount(); ++r) {
      CliquerLigne(services, r);
      Attendre(20);
      ASSERT_NE(FicheAffichageNote, nullptr);
      TVekPanel* titre = FicheAffichageNote->PanelTitreNote;
      QString ecrit;
      for (const TextesDessines::Texte& t : TextesDessines(titre).Textes) ecrit += t.Chaine;
      ASSERT_FALSE(titre->Caption().isEmpty());
      if (ecrit == titre->Caption()) {
        EXPECT_TRUE(titre->toolTip().isEmpty()) << titre->toolTip().toStdString();
      } else {
        EXPECT_TRUE(ecrit.contains(QChar(0x2026))) << ecrit.toStdString();
        EXPECT_EQ(titre->toolTip(), titre->Caption()) << ecrit.toStdString();
      }
    }

    Afficher("MenuAfficherServicesTousLesServices");
    textes::ListesLisiblesAPart(EcranPrincipal, ou + QString::fromUtf8("tous les services"));
  }
}

// Every screen, view and graph of the areas, on a school of four classes with its grades and
// comments and names as long as their fields take, at 1280 x 1024 and at 1024 x 768, then at
// 1024 x 768 with the fonts of a larger-font display, and the dialogs of the menus: no text is
// drawn clipped (a text cut with an ellipsis is whole as far as it goes), none is written past
// the drawing helpers, and no label of a window is smaller than its text.
TEST_F(Demarrage, AucunTexteNEstRogneDansLesEcransDuProgramme) {
  const QString chemin = donnees.filePath("Lycée.kal");
  {
    ParametresEcole parametres;
    parametres.NombreEleves = 100;
    parametres.AvecBulletins = true;
    parametres.NomsLongs = true;
    const EcoleGeneree ecole = GenererEcole(parametres);
    // Two simulations over every class, for the view of the simulated averages.
    for (const char* nom : {"Renforcement", "Langues"}) {
      ViderSimulation(*TableSimulations);
      TableSimulations->Nom = nom;
      ASSERT_TRUE(AjouterSimulation());
      const uint32_t simulation = NumeroEnregistrement(TableSimulations);
      for (const ClasseGeneree& c : ecole.Classes) ASSERT_TRUE(AjouterRelationClasseSimulation(c.Classe, simulation));
      for (uint32_t matiere = 1; matiere <= 3; ++matiere) {
        ViderCoefficientGeneral(*TableCoefficientsGeneraux);
        TableCoefficientsGeneraux->Coefficient = 512;
        AjouterCoefficientGeneral(matiere, simulation, 0);
      }
    }
    ASSERT_TRUE(EcrireBase(chemin, false));
    LibererBase();
    FichierKAL.FixerCharge(false);
  }
  Reponses reponses;
  InteractionScriptee interaction;
  ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
  EcranPrincipal->showNormal();
  textes::TextesRognes rognes;
  textes::Parcourir(rognes);
  EXPECT_TRUE(rognes.Textes.isEmpty()) << rognes.Textes.join(QLatin1Char('\n')).toStdString();
  Quitter(interaction);
}

namespace {

// A school base that hides the other teachers' information, written to Chemin: Martin (password
// "SECRET") is the main teacher of 2nde A; Durand teaches Musique to the group Chorale, which holds
// Yann of 2nde A and Maïwenn of 2nde B, born on 14/03/2009.
void EcrireEcoleDeLaChorale(const QString& Chemin) {
  EcoleServices ecole;
  ecole.Creer();
  AllerAEnregistrement(TableProfesseurs, ecole.Martin);
  CoderMotDePasse("SECRET", TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  for (uint32_t c : {ecole.ClasseA, ecole.ClasseB}) {
    AllerAEnregistrement(TableClasses, c);
    TableClasses->Extraite = 1;
    if (c == ecole.ClasseA) TableClasses->ProfesseurPrincipal = ecole.Martin;
    ModifierEnregistrement(TableClasses);
  }
  AllerAEnregistrement(TableEleves, ecole.Maiwenn);
  TableEleves->Prenoms.Affecter(QString::fromUtf8("Maïwenn"));
  TableEleves->DateNaissance = DateVersJours(QDate(2009, 3, 14));
  ModifierEnregistrement(TableEleves);
  EcoleServices::Membre(200, ecole.ClasseA, ecole.Yann);
  EcoleServices::Membre(201, ecole.ClasseB, ecole.Maiwenn);
  DerniersIdentifiants[SectionRelationsClasseEleve] = 201;
  auto matiere = Zero<TypeMatiere>();
  matiere.Identifiant = 91;
  matiere.Code = "MUS";
  matiere.Libelle = "Musique";
  const uint32_t musique = Inserer(TableMatieres, matiere);
  DerniersIdentifiants[SectionMatieres] = 91;
  auto groupe = Zero<TypeGroupe>();
  groupe.Identifiant = 111;
  groupe.Nom = "Chorale";
  groupe.Extrait = 1;
  groupe.TypeNotation = 1;
  const uint32_t chorale = Inserer(TableGroupes, groupe);
  DerniersIdentifiants[SectionGroupes] = 111;
  ecole.DansGroupe(ecole.Yann, chorale);
  ecole.DansGroupe(ecole.Maiwenn, chorale);
  ASSERT_NE(EcoleServices::Service(ecole.Durand, musique, 0, chorale), 0u);
  ASSERT_EQ(ServicesDuGroupe(chorale, ecole.ClasseA).size(), 1u);
  ASSERT_EQ(ServicesDuGroupe(chorale, ecole.ClasseB).size(), 1u);
  MasquerAutresProfs = 1;
  ASSERT_TRUE(EcrireBase(Chemin, false));
  LibererBase();
  FichierKAL.FixerCharge(false);
  MasquerAutresProfs = 0;
}

// A click on the row of the group of that name in the groups list shown.
void CliquerGroupe(const QString& Nom) {
  ASSERT_NE(FicheListeGroupes, nullptr);
  int32_t rang = -1;
  for (std::size_t i = 0; i < TableTriGroupes.size(); ++i)
    if (TableTriGroupes[i].Cle2 == Nom) rang = static_cast<int32_t>(i);
  ASSERT_GE(rang, 0) << Nom.toStdString() << " absent de la liste";
  TVekStringList* groupes = FicheListeGroupes->ListeGroupes->Liste();
  CliquerLigne(groupes, groupes->FixedRows() + rang);
}

// RESSOURCES › Groupes by the menu and a click on its tab, then a click on the group Chorale: the
// first names of the students listed beside it, and the group's count in the list.
void ElevesDeLaChorale(QStringList& Prenoms, uint32_t& Effectif) {
  Afficher("MenuAfficherDonnees");
  ASSERT_NE(FicheDonnees, nullptr);
  QTabBar* onglets = FicheDonnees->OngletDonnees->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(3).center());
  ASSERT_EQ(ListeRessourceCourante, 4);
  ASSERT_NO_FATAL_FAILURE(CliquerGroupe(QStringLiteral("Chorale")));
  Effectif = 0;
  for (const LigneTriGroupe& l : TableTriGroupes)
    if (l.Cle2 == QStringLiteral("Chorale")) Effectif = l.Effectif;
  ASSERT_TRUE(FicheAffichageEleve != nullptr && FicheAffichageEleve->Affichee);
  ASSERT_EQ(FicheAffichageEleve->PanelTitreEleve->Caption(), QString::fromUtf8("Elèves du groupe Chorale"));
  Prenoms.clear();
  for (uint32_t e : FicheAffichageEleve->Lignes) {
    AllerAEnregistrement(TableEleves, e);
    Prenoms << TableEleves->Prenoms.EnQString();
  }
}

// NOTES › Saisie par groupe by the menu and a click on its tab, a click on the group Chorale and
// on Durand's Musique in the services offered: the names of the grid's rows.
void GrilleDeLaChorale(QStringList& Noms) {
  Afficher("MenuAfficherNotes");
  ASSERT_EQ(OngletCourant, OngletNotes);
  QTabBar* onglets = FicheNotes->OngletNotes->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(2).center());
  ASSERT_EQ(ListeRessourceCourante, 4);
  ASSERT_NO_FATAL_FAILURE(CliquerGroupe(QStringLiteral("Chorale")));
  QComboBox* periodes = FicheAffichagePeriode->CBPeriode;
  periodes->setCurrentIndex(periodes->findText(QStringLiteral("Trimestre 1")));
  TVekStringList* services = FicheListeServicesSelection->ListeServicesSelection->Liste();
  ASSERT_EQ(services->RowCount() - services->FixedRows(), 1) << "Musique seul";
  CliquerLigne(services, services->FixedRows());
  ASSERT_NE(ServiceCourantSelection, 0u);
  AllerAEnregistrement(TableServices, ServiceCourantSelection);
  ASSERT_EQ(TableServices->Classe, 0u) << "le service du groupe";
  TVekStringList* grille = FicheAffichageNote->ListeEleves->Liste();
  Noms.clear();
  for (PremierEnregistrement(ContexteGrille->Lignes, 2); StatutTable > 0; EnregistrementSuivant(ContexteGrille->Lignes, 2))
    Noms << TexteNomEleveGrille();
  EXPECT_EQ(grille->RowCount() - grille->FixedRows(), Noms.size());
}

}  // namespace

// The base hides the other teachers' information; Martin, main teacher of 2nde A, logs in on the
// school base. Of Durand's group Chorale, RESSOURCES › Groupes lists and counts Yann of 2nde A
// alone, as his copy does: the group list prints 2nde A alone, and the students' sheets of the
// groups count and print Yann alone, not Maïwenn of 2nde B nor her birth date. The head sees both.
TEST_F(Demarrage, SousMasqueUnGroupeNeMontreALEnseignantQueLesElevesDeSaCopie) {
  struct Remise {
    ~Remise() { MasquerAutresProfs = 0; }
  } remise;
  const QString chemin = donnees.filePath(QStringLiteral("Collège.kal"));
  const QString liste = donnees.filePath(QStringLiteral("groupes.pdf")), fiches = donnees.filePath(QStringLiteral("fiches.pdf"));
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleDeLaChorale(chemin));
  QStringList surLaBase;
  uint32_t effectif = 0;
  // The head sees both, as before the option.
  {
    Reponses reponses;
    InteractionScriptee interaction;
    ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
    ASSERT_EQ(ProfesseurCourant, 0u);
    Attendre(20);
    QStringList chef;
    ASSERT_NO_FATAL_FAILURE(ElevesDeLaChorale(chef, effectif));
    EXPECT_EQ(chef, (QStringList{QString::fromUtf8("Maïwenn"), QStringLiteral("Yann")}));
    EXPECT_EQ(effectif, 2u);
    Quitter(interaction);
  }
  {
    Reponses reponses;
    InteractionScriptee interaction;
    ASSERT_NO_FATAL_FAILURE(DemarrerCommeMartin(chemin, reponses, interaction));
    ASSERT_NE(MasquerAutresProfs, 0);
    ASSERT_NO_FATAL_FAILURE(ElevesDeLaChorale(surLaBase, effectif));
    EXPECT_EQ(surLaBase, QStringList{QStringLiteral("Yann")});
    EXPECT_EQ(effectif, 1u);

    QString tout;
    ASSERT_NO_FATAL_FAILURE(ImprimerToutEnPdf<TFicheParamImpListe>(liste, tout));
    EXPECT_EQ(tout.toStdString(), "Tout (1)");
    const QString texteListe = TextePdf(liste);
    EXPECT_TRUE(texteListe.contains(QStringLiteral("Chorale")) && texteListe.contains(QStringLiteral("2nde A")))
        << texteListe.toStdString();
    EXPECT_FALSE(texteListe.contains(QStringLiteral("2nde B"))) << texteListe.toStdString();

    // The students' sheets of the selected group.
    QTest::mouseClick(FicheAffichageDonneeGroupe->BtnAfficherInfosEleves, Qt::LeftButton);
    ASSERT_EQ(VuesDonneeGroupe.Courante, 2);
    ASSERT_NO_FATAL_FAILURE(ImprimerToutEnPdf<TFicheParamImpListeEle>(fiches, tout));
    EXPECT_EQ(tout.toStdString(), "de tous les groupes (1)");
    const QString texteFiches = TextePdf(fiches);
    EXPECT_TRUE(texteFiches.contains(QStringLiteral("Yann"))) << texteFiches.toStdString();
    EXPECT_FALSE(texteFiches.contains(QString::fromUtf8("Maïwenn"))) << texteFiches.toStdString();
    EXPECT_FALSE(texteFiches.contains(QStringLiteral("14/03/2009"))) << texteFiches.toStdString();
    QTest::mouseClick(FicheAffichageDonneeGroupe->BtnAfficherListe, Qt::LeftButton);

    ASSERT_NO_FATAL_FAILURE(GenererSaCopie(interaction));
    QuitterCommeEnseignant(interaction);
  }

  // His copy lists the same students.
  const QStringList copies = QDir(donnees.path()).entryList({QStringLiteral("*.tut")}, QDir::Files);
  ASSERT_EQ(copies.size(), 1);
  {
    Reponses enseignant = ConnexionDeMartin();
    InteractionScriptee interaction;
    ASSERT_TRUE(DemarrerSur(donnees.filePath(copies.front()), enseignant, interaction));
    ASSERT_TRUE(EstCopieProfesseur);
    Attendre(20);
    QStringList dansLaCopie;
    ASSERT_NO_FATAL_FAILURE(ElevesDeLaChorale(dansLaCopie, effectif));
    EXPECT_EQ(dansLaCopie, surLaBase);
    EXPECT_EQ(effectif, 1u);
    QuitterCommeEnseignant(interaction);
  }
}

// The same base: on NOTES › Saisie par groupe, Durand's Musique grid of the group Chorale shows the
// head the rows of both students, and Martin the row of Yann alone.
TEST_F(Demarrage, SousMasqueLaGrilleDUnGroupeNeMontreALEnseignantQueSesEleves) {
  struct Remise {
    ~Remise() { MasquerAutresProfs = 0; }
  } remise;
  const QString chemin = donnees.filePath(QStringLiteral("Collège.kal"));
  ASSERT_NO_FATAL_FAILURE(EcrireEcoleDeLaChorale(chemin));
  QStringList lignes;
  {
    Reponses reponses;
    InteractionScriptee interaction;
    ASSERT_TRUE(DemarrerSur(chemin, reponses, interaction));
    Attendre(20);
    ASSERT_NO_FATAL_FAILURE(GrilleDeLaChorale(lignes));
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(lignes[0].contains(QString::fromUtf8("Maïwenn"))) << lignes[0].toStdString();
    EXPECT_TRUE(lignes[1].contains(QStringLiteral("Yann"))) << lignes[1].toStdString();
    Quitter(interaction);
  }
  {
    Reponses reponses;
    InteractionScriptee interaction;
    ASSERT_NO_FATAL_FAILURE(DemarrerCommeMartin(chemin, reponses, interaction));
    ASSERT_NO_FATAL_FAILURE(GrilleDeLaChorale(lignes));
    ASSERT_EQ(lignes.size(), 1);
    EXPECT_TRUE(lignes[0].contains(QStringLiteral("Yann"))) << lignes[0].toStdString();
    QuitterCommeEnseignant(interaction);
  }
}

// A choir member who changes class is graded in the choir again. On the untidy school, a new
// student of 2nde-Européenne1 (no grade): RESSOURCES › Groupes, Chœur, "Ajouter", his row under
// the heading of his class, "Valider"; on his identity sheet, 2nde-Européenne2 chosen with the
// keys in "Classe". The choir's service, which had no part for 2nde-Européenne2, has one now.
// NOTES › Saisie par groupe › Chœur, trimester 1: "Créer", "Valider", and "15" typed in his cell
// of the new assignment; his grey cell of the first assignment, its header double-clicked and
// the part of 2nde-Européenne2 given "Trimestre 1", then "9" typed in that cell. Both grades are
// his, and no other grade moved.
TEST_F(EcransDuProgramme, UnMembreDuChoeurQuiChangeDeClasseYEstNote) {
  struct Remise {
    TypeDate Debut = DebutAnneeScolaire;
    std::vector<TypeDate> Fins{std::begin(FinsDePeriodes), std::end(FinsDePeriodes)};
    ~Remise() {
      DebutAnneeScolaire = Debut;
      std::copy(Fins.begin(), Fins.end(), std::begin(FinsDePeriodes));
    }
  } remise;
  const QString europeenne1 = QString::fromUtf8("2nde-Européenne1"), europeenne2 = QString::fromUtf8("2nde-Européenne2");
  const QString choeur = QString::fromUtf8("Chœur");
  uint32_t nouveau = 0, premier = 0;
  {
    const EcoleGeneree ecole = GenererEcole(ParametresEcoleReelle());
    premier = ecole.Cas.PremierDevoirDuGroupe;
    ViderEleve(*TableEleves);
    TableEleves->Nom.Affecter(QStringLiteral("Abgrall"));
    TableEleves->Prenoms.Affecter(QString::fromUtf8("Gwenaël"));
    ASSERT_TRUE(AjouterEleve(ClasseNommee(europeenne1)));
    nouveau = NumeroEnregistrement(TableEleves);
    ASSERT_NO_FATAL_FAILURE(EcrireEtFermerBase(Chemin));
  }
  ASSERT_NE(premier, 0u);
  ASSERT_NO_FATAL_FAILURE(Lancer());
  const uint32_t e1 = ClasseNommee(europeenne1), e2 = ClasseNommee(europeenne2);
  const uint32_t trimestre = EnregistrementNomme(TablePeriodes, &TypePeriode::Nom, QStringLiteral("Trimestre1"));
  ASSERT_NE(trimestre, 0u);
  // Every grade of the base: (assignment, student) → grade.
  const auto notes = [] {
    std::map<std::pair<uint32_t, uint32_t>, ValeurNote> n;
    for (PremierEnregistrement(TableNotesDEleve, 0); StatutTable > 0; EnregistrementSuivant(TableNotesDEleve, 0))
      n[{TableNotesDEleve->Devoir, TableNotesDEleve->Eleve}] = TableNotesDEleve->Note;
    return n;
  };
  const auto notesAvant = notes();

  // RESSOURCES › Groupes, Chœur, "Ajouter": in the pick list the heading of 2nde-Européenne1,
  // his row, "Valider".
  Afficher("MenuAfficherDonnees");
  QTabBar* onglets = FicheDonnees->OngletDonnees->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, Qt::NoModifier, onglets->tabRect(3).center());
  ASSERT_EQ(ListeRessourceCourante, 4);
  ASSERT_NO_FATAL_FAILURE(CliquerGroupe(choeur));
  uint32_t groupe = 0;
  for (const LigneTriGroupe& l : TableTriGroupes)
    if (l.Cle2 == choeur) groupe = l.Numero;
  ASSERT_NE(groupe, 0u);
  const AjoutAuGroupe ajout = AjouterAuGroupe(FicheAffichageEleve->ListeEleve->Liste(), e1, nouveau);
  EXPECT_EQ(ajout.Choisi, static_cast<int32_t>(nouveau));
  AllerAEnregistrement(TableEleves, nouveau);
  ASSERT_TRUE(EleveDansGroupe(groupe));
  const auto service = ServicesDuGroupe(groupe, 0);
  ASSERT_EQ(service.size(), 1u);
  ASSERT_TRUE(ServicesDuGroupe(groupe, e2).empty()) << "le chœur n'avait aucun élève de 2nde-Européenne2";

  // His identity sheet: "Classe", 2nde-Européenne2 by the keys.
  ASSERT_NO_FATAL_FAILURE(commandes::Menu("MenuAfficherDonneesElevesFiche"));
  ASSERT_NE(FicheAffichageInfosEleve, nullptr);
  ASSERT_NO_FATAL_FAILURE(commandes::Surligner(FicheListeEleves, nouveau));
  QTabBar* pages = FicheAffichageInfosEleve->OngletInfosEleve->tabBar();
  QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(0).center());
  ASSERT_NE(FicheAffichageInfosEleveIdent, nullptr);
  ASSERT_NO_FATAL_FAILURE(commandes::ChoisirAuClavier(FicheAffichageInfosEleveIdent->CBClasseAC, europeenne2));
  AllerAEnregistrement(TableEleves, nouveau);
  ASSERT_EQ(TableEleves->Annees[1].Classe, e2);
  const auto partie = ServicesDuGroupe(groupe, e2);
  ASSERT_EQ(partie.size(), 1u) << "la partie de sa nouvelle classe";
  EXPECT_EQ(partie[0].second, service[0].first);
  EXPECT_EQ(ServicesDuGroupe(groupe, e1).size(), 1u) << "la partie de son ancienne classe, qui garde des élèves";

  // NOTES › Saisie par groupe, Chœur, trimester 1, its service.
  Afficher("MenuAfficherNotes");
  QTabBar* notesOnglets = FicheNotes->OngletNotes->tabBar();
  QTest::mouseClick(notesOnglets, Qt::LeftButton, Qt::NoModifier, notesOnglets->tabRect(2).center());
  ASSERT_EQ(ListeRessourceCourante, 4);
  ASSERT_NO_FATAL_FAILURE(CliquerGroupe(choeur));
  QComboBox* periodes = FicheAffichagePeriode->CBPeriode;
  periodes->setCurrentIndex(periodes->findText(QStringLiteral("Trimestre 1")));
  TVekStringList* services = FicheListeServicesSelection->ListeServicesSelection->Liste();
  CliquerLigne(services, services->FixedRows());
  ASSERT_EQ(ServiceCourantSelection, service[0].first);
  TVekStringList* grille = FicheAffichageNote->ListeEleves->Liste();

  // "Créer", "Valider": the new assignment's parts, his among them, in their class's period.
  std::set<uint32_t> devoirs;
  for (PremierEnregistrement(TableDevoirs, 0); StatutTable > 0; EnregistrementSuivant(TableDevoirs, 0))
    devoirs.insert(NumeroEnregistrement(TableDevoirs));
  bool creation = false;
  QTimer valider;
  QObject::connect(&valider, &QTimer::timeout, [&] {
    auto* f = dynamic_cast<TFicheDevoir*>(QApplication::activeModalWidget());
    if (f == nullptr || !f->isVisible() || creation) return;
    creation = true;
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Création d'un devoir"));
    QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
    if (f->isVisible()) {
      ADD_FAILURE() << "le dialogue reste ouvert";
      QTest::mouseClick(f->BtnAnnulerFermer, Qt::LeftButton);
    }
  });
  valider.start(5);
  QTest::mouseClick(FicheAffichageNote->BtnCreer, Qt::LeftButton);
  valider.stop();
  ASSERT_TRUE(creation);
  uint32_t nouveauDevoir = 0;
  for (PremierEnregistrement(TableDevoirs, 0); StatutTable > 0; EnregistrementSuivant(TableDevoirs, 0))
    if (!devoirs.contains(NumeroEnregistrement(TableDevoirs))) nouveauDevoir = NumeroEnregistrement(TableDevoirs);
  ASSERT_NE(nouveauDevoir, 0u);
  ViderRelationDevoirService(*TableRelationsDevoirService);
  TableRelationsDevoirService->Devoir = nouveauDevoir;
  TableRelationsDevoirService->Service = partie[0].first;
  ChercherCle(TableRelationsDevoirService, 2);
  ASSERT_EQ(StatutTable, StatutTrouve) << "le nouveau devoir n'est pas lié à la partie de sa classe";
  EXPECT_EQ(TableRelationsDevoirService->Periode, trimestre);
  const FrappeDansLaCellule surLeNouveau =
      TaperDansLaCellule(grille, CelluleDeLaGrille(grille, nouveau, nouveauDevoir), QStringLiteral("15"));
  EXPECT_TRUE(surLeNouveau.SurLaCellule) << "sa cellule du nouveau devoir ne s'ouvre pas";

  // The first assignment: his cell stays shut until his class's part has its period (what the
  // shut cell may say is not this test's).
  EXPECT_TRUE(interaction.Messages.empty()) << interaction.Messages.front().toStdString();
  const FrappeDansLaCellule grise = TaperDansLaCellule(grille, CelluleDeLaGrille(grille, nouveau, premier), QString());
  EXPECT_FALSE(grise.SurLaCellule) << "sa cellule s'ouvre sans lien du devoir à sa classe";
  interaction.Messages.clear();
  const PeriodeDonnee donnee = DonnerUnePeriodeALaPartie(grille, premier, partie[0].first, trimestre);
  ASSERT_TRUE(donnee.Dialogue);
  EXPECT_EQ(donnee.PeriodeAvant, 0u);
  EXPECT_EQ(donnee.Choix, 1);
  const FrappeDansLaCellule surLePremier =
      TaperDansLaCellule(grille, CelluleDeLaGrille(grille, nouveau, premier), QStringLiteral("9"));
  EXPECT_TRUE(surLePremier.SurLaCellule) << "sa cellule du premier devoir ne s'ouvre pas";

  // The stored grades: his two, and the others as they were.
  auto attendues = notesAvant;
  attendues[{nouveauDevoir, nouveau}] = 15 * 256;
  attendues[{premier, nouveau}] = 9 * 256;
  EXPECT_EQ(notes(), attendues);
  EXPECT_TRUE(interaction.Messages.empty()) << interaction.Messages.front().toStdString();
}
