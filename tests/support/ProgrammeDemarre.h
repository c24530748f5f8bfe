// The program started for a test: its entry dialogs answered, scratch folders for its
// instance lock and its program folder, and small school bases written before the start.
#pragma once

#include "../model/EcoleServices.h"

#include "Demarrage.h"
#include "EcnMenus.h"
#include "EcnMotDePasse.h"
#include "EcnPrincipal.h"
#include "Interaction.h"
#include "InteractionScriptee.h"
#include "KalFichier.h"
#include "KalImprimerAffichage.h"
#include "KalPeriode.h"
#include "KalShell.h"
#include "ParamRegistre.h"
#include "VekMessage.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

inline void Attendre(int Millisecondes) {
  QEventLoop boucle;
  QTimer::singleShot(Millisecondes, &boucle, &QEventLoop::quit);
  boucle.exec();
}

// Answers the modal windows of the start as they come: the password dialog by its type, any
// other window (a question) with its cancel. Counts the password dialogs by type.
struct Reponses {
  bool Enseignant = false;
  bool AnnulerEntree = false;
  // The teacher login: typed when a name is given, cancelled otherwise.
  QString Nom, MotDePasse;
  int Dialogues[5] = {};
  int Autres = 0;
  QStringList Messages;  // the texts of the message boxes, closed by Escape
};

inline QTimer* Repondre(Reponses& R) {
  auto* minuterie = new QTimer;
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [&R] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* f = dynamic_cast<TFicheMotDePasse*>(modal)) {
      ++R.Dialogues[f->TypeDialogue];
      if (f->TypeDialogue == 1 && !R.AnnulerEntree) {
        (R.Enseignant ? f->RadioEnseignant : f->RadioChef)->click();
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
// The loaded base written to Chemin, then closed.
inline void EcrireEtFermerBase(const QString& Chemin) {
  ASSERT_TRUE(EcrireBase(Chemin, false));
  LibererBase();
  FichierKAL.FixerCharge(false);
}

inline void EcrireBaseEcole(const QString& Chemin) {
  ASSERT_TRUE(NouvelleBase());
  EcrireEtFermerBase(Chemin);
}

// A school base written to Chemin: class 2nde A shown in the lists, the default periods and
// Martin's English service of that class; with Inscrit, Yann is a member of the class.
inline void EcrireEcoleAvecService(const QString& Chemin, bool Inscrit) {
  EcoleServices ecole;
  ecole.Creer();
  AllerAEnregistrement(TableClasses, ecole.ClasseA);
  TableClasses->Extraite = 1;
  TableClasses->Visible = 1;
  ModifierEnregistrement(TableClasses);
  if (Inscrit) {
    auto membre = Zero<TypeRelationClasseEleve>();
    membre.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionRelationsClasseEleve]);
    membre.Classe = ecole.ClasseA;
    membre.Eleve = ecole.Yann;
    membre.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, membre);
  }
  ASSERT_NE(EcoleServices::Service(ecole.Martin, ecole.Anglais, ecole.ClasseA, 0), 0u);
  ASSERT_GT(NombrePeriodes(), 0u);
  EcrireEtFermerBase(Chemin);
}

// The record number of the loaded base's class of that name, 0 when none.
inline uint32_t ClasseNommee(const QString& Nom) {
  PremierEnregistrement(TableClasses, 0);
  while (StatutTable > 0 && TableClasses->Nom.EnQString() != Nom) EnregistrementSuivant(TableClasses, 0);
  return StatutTable > 0 ? NumeroEnregistrement(TableClasses) : 0;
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
  // A start installs the program's printing: the tests that follow get back what they had.
  void TearDown() override { FixerInterfaceImpression(impressionAvant); }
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
  // The program closed, a question to save answered "Non", and its state released.
  static void Quitter(InteractionScriptee& Interaction) {
    Interaction.ReponseParDefaut = mrNo;
    EXPECT_TRUE(EcranPrincipal->close());
    FixerInteraction(nullptr);
    Terminer();
    LibererRegistre();
  }
  QTemporaryDir execution, donnees;
  TInterfaceImpression* impressionAvant = nullptr;
};
