/*
 * Checks the wait window shown during a print: its interrupt button, the disabling of other
 * windows, the clean-up after a failure and its size. Apart from the last test, each runs an
 * engine under PatienterImpression, and the engine calls a hook for its pages. The hook reaches
 * the window through the global PatienterImp, which is null again after the run. Results are read
 * from the scripted messages, the page counter and the PDF written.
 */
#include "MoteurEssai.h"
#include "OutilsPdf.h"
#include "PatienterImp.h"

#include "InteractionScriptee.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class Interruption : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Fichier = Dossier.filePath(u"interrompu.pdf"_s);
    ImprimerVersPdf(Fichier);
    Imprimante.Title = u"Interruption"_s;
    ReglerSelonBoutonImpression(1);
    // Gives the tests an open window besides the wait window, whose enabled state two of them
    // read.
    Fenetre.show();
  }
  void TearDown() override { FixerInteraction(nullptr); }

  void Executer() { PatienterImpression(u"Impression en cours ..."_s, [this] { Moteur(); }); }

  InteractionScriptee Interaction;
  QTemporaryDir Dossier;
  QString Fichier;
  MoteurEssai Moteur;
  QWidget Fenetre;
};

TEST_F(Interruption, NonLaisseLImpressionContinuer) {
  Interaction.Reponses = {mrNo};
  Moteur.AvantFin = [](int Page) {
    if (Page == 2) PatienterImp->Interrompre->click();
  };
  Executer();
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], u"Voulez-vous vraiment l'interrompre?"_s);
  EXPECT_EQ(Interaction.Genres[0], GenreConfirmation);
  EXPECT_EQ(Moteur.PagesDessinees, 5);
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"5"_s);
}

TEST_F(Interruption, OuiArreteAvantLaPageSuivanteEtGardeUnPdfValide) {
  Interaction.Reponses = {mrYes};
  Moteur.AvantFin = [](int Page) {
    // Clicks on page 2 and on any later page, so an engine that went on to page 3 would be seen in
    // the page count.
    if (Page >= 2) PatienterImp->Interrompre->click();
  };
  Executer();
  // The second click asks nothing.
  EXPECT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Moteur.PagesDessinees, 2);
  EXPECT_FALSE(Imprimante.ImpressionEnCours);
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"2"_s);
  const QStringList pages = TextePdf(Fichier).split(u'\f', Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[1].contains(u"Page 2"_s));
  EXPECT_TRUE(pages[1].contains(TexteMarqueProduit));
}

TEST_F(Interruption, UnDeuxiemeClicNeDemandeRien) {
  Interaction.Reponses = {mrYes};
  // A single page puts both clicks in the same call of the hook, before the engine can react to
  // the first.
  Moteur.Pages = 1;
  Moteur.AvantFin = [](int) {
    PatienterImp->Interrompre->click();
    PatienterImp->Interrompre->click();
    EXPECT_EQ(PatienterImp->Interrompu, 1);
  };
  Executer();
  EXPECT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(PatienterImp, nullptr);
}

TEST_F(Interruption, LaFenetrePrincipaleEstDesactiveePendantLeTravail) {
  bool activePendant = true;
  // Turns false at the first page where the window is disabled and stays so.
  Moteur.AvantFin = [&](int) { activePendant = activePendant && Fenetre.isEnabled(); };
  Executer();
  EXPECT_FALSE(activePendant);
  EXPECT_TRUE(Fenetre.isEnabled());
}

TEST_F(Interruption, UnMoteurQuiEchoueReactiveLesFenetres) {
  Moteur.PageEnErreur = 3;
  // Starts false, so the check also fails if the hook never ran.
  bool desactivee = false;
  Moteur.AvantFin = [&](int) { desactivee = !Fenetre.isEnabled(); };
  EXPECT_THROW(Executer(), std::runtime_error);
  EXPECT_TRUE(desactivee);
  EXPECT_TRUE(Fenetre.isEnabled());
  EXPECT_EQ(PatienterImp, nullptr);
  EXPECT_FALSE(Imprimante.ImpressionEnCours);
  // The pages finished before the failure make a closed document.
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"3"_s);
}

TEST(FenetreAttente, UnLongMessageElargitLaFenetre) {
  TPatienterImp court(nullptr, u"Impression en cours ..."_s);
  EXPECT_EQ(court.width(), 172);
  EXPECT_EQ(court.height(), 182);
  EXPECT_EQ(court.windowTitle(), u"Patientez"_s);
  EXPECT_EQ(court.Interrompre->text(), u"  Interrompre"_s);
  EXPECT_EQ(court.Interrompu, 0);
  const QString message = u"Impression en cours des bulletins de toutes les classes ..."_s;
  TPatienterImp long_(nullptr, message);
  // Measured with the label's own font, so the expected width holds whatever font is installed.
  const int w = QFontMetrics(long_.Texte->font()).horizontalAdvance(message);
  EXPECT_EQ(long_.width(), w + 8);
  EXPECT_GE(long_.Texte->width(), w);
  EXPECT_EQ(long_.Interrompre->width(), long_.Panel1->width() - 8);
}

}  // namespace
