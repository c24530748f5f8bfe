#include "ClavierAzerty.h"
#include "EcnModeConsult.h"
#include "EcnMotDePasse.h"
#include "InteractionScriptee.h"
#include "KalFichier.h"

#include <QCoreApplication>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int Marquages = 0;

class ModesConsultationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitialiserModesConsultation();
    Marquages = 0;
    FixerMarquageBase([] { ++Marquages; });
    FixerInteraction(&Interaction);
  }
  void TearDown() override {
    FixerInteraction(nullptr);
    FixerMarquageBase(nullptr);
    InitialiserModesConsultation();
  }

  // Activates a mode and types its password, Enter, then its confirmation, Enter.
  static void Definir(TFicheModeConsult& f, int Mode, const QString& Saisie, const QString& Confirmation) {
    f.show();
    if (!f.Actif[Mode]) f.ButtonModeClick(Mode);
    Taper(f.EditPassword[Mode], Saisie);
    f.EditPasswordKeyPress(Mode);
    Taper(f.EditConfirm[Mode], Confirmation);
    f.EditConfirmKeyPress(Mode);
  }

  // Types into a field that has the focus, as the user does.
  static void Taper(QLineEdit* Champ, const QString& Texte) {
    Champ->activateWindow();
    Champ->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(Champ, Texte);
  }

  InteractionScriptee Interaction;
};

TEST_F(ModesConsultationTest, UneNouvelleBaseOuvreLesDeuxModesInactifs) {
  TFicheModeConsult f;
  EXPECT_FALSE(f.Actif[0]);
  EXPECT_FALSE(f.Actif[1]);
  EXPECT_FALSE(f.ButtonMode1->isHidden());
  EXPECT_TRUE(f.ButtonMode2->isHidden());
  EXPECT_EQ(f.ButtonMode1->text(), "Activer un premier mode de consultation");
  f.accept();
  EXPECT_EQ(Marquages, 0);  // closing without a change marks nothing
}

TEST_F(ModesConsultationTest, UnModeDefiniEstEnregistreEnMajuscules) {
  {
    TFicheModeConsult f;
    Definir(f, 0, "abc", "ABC");
    ASSERT_TRUE(f.Complet[0]);
    EXPECT_FALSE(f.ButtonMode2->isHidden());
    f.CasesFonctionnalites[0][0]->click();  // "Accès aux informations élèves" off
    EXPECT_FALSE(f.CasesFonctionnalites[0][1]->isEnabled());
    EXPECT_FALSE(f.CasesFonctionnalites[0][1]->isChecked());
    f.accept();
  }
  EXPECT_GE(Marquages, 1);
  EXPECT_TRUE(VerifierMotDePasse(QStringLiteral("ABC"), ModesConsultation[0].MotDePasse));
  EXPECT_EQ(ModesConsultation[0].Droits.DonneesEleves, 0);
  EXPECT_EQ(ModesConsultation[0].Droits.Absences, 1);  // its own byte is kept

  // Opened again: the defined mode is active and complete, and closing keeps its password.
  Marquages = 0;
  {
    TFicheModeConsult f;
    EXPECT_TRUE(f.Actif[0]);
    EXPECT_TRUE(f.Complet[0]);
    EXPECT_FALSE(f.CasesFonctionnalites[0][0]->isChecked());
    f.accept();
  }
  EXPECT_EQ(Marquages, 0);
  EXPECT_TRUE(VerifierMotDePasse(QStringLiteral("ABC"), ModesConsultation[0].MotDePasse));
}

TEST_F(ModesConsultationTest, MotsDePasseRefuses) {
  TFicheModeConsult f;
  f.ButtonModeClick(0);
  f.EditPasswordKeyPress(0);
  Definir(f, 0, "UN", "UN");
  Definir(f, 1, "UN", "");
  Taper(f.EditConfirm[1], "X");
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_EQ(Interaction.Messages[0], "Un mode de consultation doit obligatoirement avoir un mot de passe !");
  EXPECT_EQ(Interaction.Messages[1],
            QString::fromUtf8("Les deux modes de consultation doivent obligatoirement avoir des mots de passe différents !"));
  EXPECT_FALSE(f.Complet[1]);

  f.EditPassword[1]->clear();
  Taper(f.EditPassword[1], "DEUX");
  f.EditPasswordKeyPress(1);
  Taper(f.EditConfirm[1], "DEUZ");
  f.EditConfirmKeyPress(1);
  EXPECT_EQ(Interaction.Messages.back(), QString::fromUtf8("Le mot de passe et sa confirmation sont différents !"));
  EXPECT_FALSE(f.Complet[1]);
}

// A mode's password and its confirmation refuse, as typed, a letter the base cannot hold.
TEST_F(ModesConsultationTest, UneLettreQueLaBaseNAPasEstRefusee) {
  TFicheModeConsult f;
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.ButtonModeClick(0);
  for (QLineEdit* champ : {f.EditPassword[0], f.EditConfirm[0]}) {
    QTest::mouseClick(champ, Qt::LeftButton);
    TaperAzerty(champ, QString::fromUtf8("mdpŁ"));
    QCoreApplication::processEvents();
    EXPECT_EQ(champ->text(), "MDP");
    if (champ == f.EditPassword[0]) f.EditPasswordKeyPress(0);
  }
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_TRUE(Interaction.Messages[0].startsWith(QString::fromUtf8("Le caractère « Ł » (U+0141) du champ « Mot de passe »")));
  EXPECT_TRUE(Interaction.Messages[1].startsWith(QString::fromUtf8("Le caractère « Ł » (U+0141) du champ « Confirmation »")));
  f.accept();
  EXPECT_TRUE(VerifierMotDePasse(QStringLiteral("MDP"), ModesConsultation[0].MotDePasse));
  EXPECT_FALSE(VerifierMotDePasse(QStringLiteral("MDP?"), ModesConsultation[0].MotDePasse));
}

// Stored passwords are one-way codes: once the dialog is opened again, a password typed for one
// mode is compared with the other mode's stored code, not with the placeholder shown.
TEST_F(ModesConsultationTest, UnModeRouvertRefuseLeMotDePasseDeLAutre) {
  {
    TFicheModeConsult f;
    Definir(f, 0, "UN", "UN");
    f.accept();
  }
  auto entree = [](TFicheModeConsult& f, int Mode, const QString& Texte) {
    f.EditPassword[Mode]->clear();
    Taper(f.EditPassword[Mode], Texte);
    QTest::keyClick(f.EditPassword[Mode], Qt::Key_Return);
  };
  const QString refus = QString::fromUtf8("Les deux modes de consultation doivent obligatoirement avoir des mots de passe différents !");
  {
    TFicheModeConsult f;
    f.show();
    ASSERT_TRUE(f.Complet[0]);
    ASSERT_FALSE(f.ButtonMode2->isHidden());
    QTest::mouseClick(f.ButtonMode2, Qt::LeftButton);
    ASSERT_TRUE(f.Actif[1]);
    entree(f, 1, "un");  // typed in capitals
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages.back(), refus);
    EXPECT_TRUE(f.EditPassword[1]->text().isEmpty());
    EXPECT_FALSE(f.EditConfirm[1]->isEnabled());
    EXPECT_FALSE(f.Complet[1]);
    // Another one is taken.
    entree(f, 1, "DEUX");
    Taper(f.EditConfirm[1], "DEUX");
    QTest::keyClick(f.EditConfirm[1], Qt::Key_Return);
    EXPECT_TRUE(f.Complet[1]);
    f.accept();
  }
  EXPECT_TRUE(VerifierMotDePasse(QStringLiteral("UN"), ModesConsultation[0].MotDePasse));
  EXPECT_TRUE(VerifierMotDePasse(QStringLiteral("DEUX"), ModesConsultation[1].MotDePasse));
  // Mode 1 retyped as mode 2's stored password: refused the same way, mode 1 kept.
  {
    TFicheModeConsult f;
    f.show();
    ASSERT_TRUE(f.Complet[1]);
    entree(f, 0, "DEUX");
    EXPECT_EQ(Interaction.Messages.back(), refus);
    EXPECT_FALSE(f.EditConfirm[0]->isEnabled());
  }
  EXPECT_TRUE(VerifierMotDePasse(QStringLiteral("UN"), ModesConsultation[0].MotDePasse));
}

TEST_F(ModesConsultationTest, ImpressionDesBulletinsSeulementAvecBulletinsEtImpressions) {
  TFicheModeConsult f;
  Definir(f, 0, "A", "A");
  QCheckBox* const* c = f.CasesFonctionnalites[0];
  EXPECT_TRUE(c[5]->isEnabled());
  c[4]->click();  // "Toutes les impressions" off
  EXPECT_FALSE(c[5]->isEnabled());
  EXPECT_FALSE(c[5]->isChecked());
  c[4]->click();
  EXPECT_TRUE(c[5]->isEnabled());
  EXPECT_TRUE(c[5]->isChecked());  // its byte is still 1
}

TEST_F(ModesConsultationTest, LeSecondModeSeulDevientLePremier) {
  {
    TFicheModeConsult f;
    Definir(f, 0, "UN", "UN");
    Definir(f, 1, "DEUX", "DEUX");
    ASSERT_TRUE(f.Complet[1]);
    f.CasesFonctionnalites[1][2]->click();  // mode 2 (all off by default) allows Ecartis
    // Mode 1 retyped and left incomplete, then a control of mode 2 entered.
    f.EditPassword[0]->setText("AUTRE");
    EXPECT_FALSE(f.Complet[0]);
    f.FermerModeSiIncomplet(0);
    EXPECT_FALSE(f.Actif[0]);
    f.accept();
  }
  EXPECT_TRUE(VerifierMotDePasse(QStringLiteral("DEUX"), ModesConsultation[0].MotDePasse));
  EXPECT_EQ(ModesConsultation[0].Droits.Ecartis, 1);
  EXPECT_EQ(ModesConsultation[0].Droits.DonneesEleves, 0);
  EXPECT_TRUE(VerifierMotDePasse(std::string_view(), ModesConsultation[1].MotDePasse));
  EXPECT_EQ(ModesConsultation[1].Droits.DonneesEleves, 1);  // slot 1's former rights
  EXPECT_GE(Marquages, 1);
}

}  // namespace
