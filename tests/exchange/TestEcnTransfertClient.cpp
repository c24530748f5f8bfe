#include "EcnTransfertClient.h"

#include "EcnInactivite.h"
#include "InteractionScriptee.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "ShellScripte.h"
#include "VclRepertoires.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class FicheTransfertClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    ProfesseurCourant = 0;
    EchecChargement = false;
  }
  void TearDown() override {
    // Windows already closed wait in a list and are released first; the one still held by the
    // global pointer is then deleted and the pointer cleared, so the next test starts without a
    // window.
    LibererFichesDifferees();
    delete FicheTransfertClient;
    FicheTransfertClient = nullptr;
    FixerInteraction(nullptr);
    EchecChargement = false;
  }

  // Runs Verifier on the window once its modal loop runs, then clicks the button.
  static void Pendant(const std::function<void(TFicheTransfertClient&)>& Verifier, bool Oui) {
    // Pendant returns before the timer fires, so Verifier and Oui are captured by copy. What
    // Verifier itself holds by reference must live until the blocking call that follows has
    // returned.
    QTimer::singleShot(0, [Verifier, Oui] {
      ASSERT_NE(FicheTransfertClient, nullptr);
      EXPECT_EQ(QApplication::activeModalWidget(), FicheTransfertClient);
      // A fatal assertion in Verifier leaves only Verifier; the click still follows and ends the
      // modal loop.
      Verifier(*FicheTransfertClient);
      (Oui ? FicheTransfertClient->BtnOui : FicheTransfertClient->BtnAnnuler)->click();
    });
  }

  InteractionScriptee Interaction;
  ShellScripte Shell;
};

TEST_F(FicheTransfertClientTest, LeBilanCoupeLeNomApres35Caracteres) {
  struct Cas {
    int Longueur;
    bool Oui;
    QString Attendu;
  };
  const QString nom35(35, u'n');
  // The limit on both sides: 35 characters stay whole, while 36 keep their first 35 and gain
  // "...".
  const std::vector<Cas> cas = {
      {35, true, QStringLiteral("La base ") + nom35},
      {36, false, QStringLiteral("La base ") + nom35 + QStringLiteral("...")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Longueur);
    Pendant(
        [&c](TFicheTransfertClient& f) {
          EXPECT_EQ(f.windowTitle(), QStringLiteral("Fusion terminée"));
          EXPECT_EQ(f.LabelFichier->text(), c.Attendu);
          EXPECT_TRUE(f.PanelInfos->isVisible());
          EXPECT_FALSE(f.Panel2->isVisible());
          EXPECT_FALSE(f.PanelGeneration->isVisible());
          EXPECT_EQ(f.BtnOui->text(), QStringLiteral("Oui"));
          EXPECT_EQ(f.BtnAnnuler->text(), QStringLiteral("Non"));
          EXPECT_EQ(f.width(), 358);
          // The hidden panels must add nothing to the height.
          EXPECT_EQ(f.height(), f.Panel1->height() + f.Panel3->height() + f.PanelBoutons->height());
        },
        c.Oui);
    // Starts as the opposite of the expected answer, so a call that left it untouched would fail.
    bool oui = !c.Oui;
    AfficherBilanFusionFiche(QString(c.Longueur, u'n'), oui);
    EXPECT_EQ(oui, c.Oui);
    // Still 1 after the second window, so closed windows do not pile up.
    EXPECT_EQ(NombreFichesALiberer(), 1);
  }
}

TEST_F(FicheTransfertClientTest, AnnulerLeChoixDuRepertoireRendUnDossierVide) {
  QTemporaryDir dossier;
  // A single selected teacher, hence the singular wording expected in the labels.
  Shell.ProfesseursSelectionnes = [] { return std::vector<uint32_t>{4}; };
  for (const bool oui : {false, true}) {
    SCOPED_TRACE(oui);
    Pendant(
        [&dossier](TFicheTransfertClient& f) {
          EXPECT_EQ(f.windowTitle(), QStringLiteral("Répertoire de génération"));
          EXPECT_EQ(f.BtnOui->text(), QStringLiteral("Générer"));
          EXPECT_EQ(f.LabelRepertoire2->text(), QStringLiteral("de génération d'une copie"));
          EXPECT_EQ(f.LabelRepertoire3->text(), QStringLiteral("pour le professeur sélectionné :"));
          EXPECT_EQ(f.DirectoryListBoxRepertoires->Directory(), dossier.path());
        },
        oui);
    // Goes in as the starting folder and comes out as the answer: unchanged on "Générer", emptied
    // on cancel.
    QString choisi = dossier.path();
    ChoisirRepertoireCopiesFiche(choisi);
    EXPECT_EQ(choisi, oui ? dossier.path() : QString());
  }
}

TEST_F(FicheTransfertClientTest, TroisCopiesMenentLaBarreATrois) {
  PreparerProgressionFiche(3);
  TFicheTransfertClient* f = FicheTransfertClient;
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Génération en cours..."));
  EXPECT_FALSE(f->BtnOui->isVisible());
  EXPECT_EQ(f->ProgressBar->maximum(), 3);
  EXPECT_EQ(f->ProgressBar->value(), 0);
  // Each call moves the bar one step, from 0 to 3, and replaces the name shown.
  for (const char* nom : {"A - Lycée - 01", "B - Lycée - 04", "C - Lycée - 02"}) AfficherProfesseurEnCoursFiche(QString::fromUtf8(nom));
  EXPECT_EQ(f->ProgressBar->value(), 3);
  EXPECT_EQ(f->LabelProfesseur->text(), QStringLiteral("C - Lycée - 02"));
  // "Annuler" stops the generation after the copy being written.
  f->BtnAnnuler->click();
  EXPECT_TRUE(EchecChargement);
  EXPECT_FALSE(f->isVisible());
  // The click has already hidden the window; this call must still leave exactly one to release.
  MasquerProgressionFiche();
  EXPECT_EQ(NombreFichesALiberer(), 1);
}

TEST_F(FicheTransfertClientTest, UnLecteurIllisibleEstSignaleEtLaListeRevientAuDossier) {
  QTemporaryDir dossier;
  Pendant(
      [&dossier, this](TFicheTransfertClient& f) {
        const QString avant = f.DriveComboBoxLecteurs->currentText();
        // Calls the handler directly with a folder that does not exist, in place of a drive picked
        // by the user.
        f.DriveComboBoxLecteurs->OnChange(dossier.path() + QStringLiteral("/absent"));
        ASSERT_EQ(Interaction.Messages.size(), 1u);
        EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Lecteur non valide !"));
        EXPECT_EQ(f.DirectoryListBoxRepertoires->Directory(), dossier.path());
        EXPECT_EQ(f.DriveComboBoxLecteurs->currentText(), avant);
      },
      false);
  QString choisi = dossier.path();
  ChoisirRepertoireCopiesFiche(choisi);
}

}  // namespace
