/*
 * Checks the welcome panel: which buttons it offers, where it places them, and how a click reaches
 * a menu command. A button does not run its command at once; it leaves a deferred action, which an
 * idle pass later runs through the menus form that FicheMenus points to. The tests therefore
 * install a menus form of their own, click, and play the idle pass by hand. The mode, the menus
 * form and the deferred action are globals, so what a test leaves in them is seen by the next one.
 */
#include "EcnLogo.h"

#include "ActionsDifferees.h"
#include "EcnInactivite.h"
#include "EcnMenus.h"
#include "KalFichier.h"
#include "VekSpeedButton.h"

#include <QAction>
#include <QTest>
#include <utility>

#include <gtest/gtest.h>

namespace {

// The forms are not shown, so visibility is asked relative to the panel: isVisible would answer
// false for every child of a hidden window.
TEST(PanneauAccueil, ATeacherSeesOnlyTheExistingBases) {
  for (bool enseignant : {false, true}) {
    EntreeEnseignant = enseignant;
    TFicheLogo fiche;
    fiche.Afficher();
    for (QWidget* w : std::initializer_list<QWidget*>{fiche.LabelNouvelleBase, fiche.ButtonCreer, fiche.ButtonConstruire,
                                                      fiche.ButtonConstruireVek})
      EXPECT_EQ(w->isVisibleTo(fiche.PanelLogo), !enseignant) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{fiche.LabelOuvrirUneBaseExistante, fiche.ButtonOuvrir, fiche.ButtonRecherche})
      EXPECT_TRUE(w->isVisibleTo(fiche.PanelLogo));
  }
  EntreeEnseignant = false;
}

TEST(PanneauAccueil, TheColumnKeepsItsDistanceFromTheBottom) {
  TFicheLogo fiche;
  // Two heights show that the column follows the bottom edge: the lowest button ends at 475 in a
  // panel of 500 and at 775 in one of 800, while the gaps of 5 and 10 above stay the same.
  for (int hauteur : {500, 800}) {
    fiche.PanelLogo->resize(700, hauteur);
    fiche.Placer();
    EXPECT_EQ(hauteur - (fiche.ButtonRecherche->y() + fiche.ButtonRecherche->height()), 25) << hauteur;
    EXPECT_EQ(fiche.ButtonCreer->y() - (fiche.ButtonConstruireVek->y() + fiche.ButtonConstruireVek->height()), 5);
    EXPECT_EQ(fiche.LabelOuvrirUneBaseExistante->y() - (fiche.ButtonCreer->y() + fiche.ButtonCreer->height()), 10);
  }
}

TEST(PanneauAccueil, ButtonsRunTheirMenuCommandAtTheNextIdlePass) {
  TFicheMenus menus;
  FicheMenus = &menus;
  bool declenche = false;
  QAction* a = menus.Element("CmdNouvelleBase");
  a->setEnabled(true);
  // Cuts the command's real handler, so that triggering it sets the flag below and does not create
  // a base.
  QObject::disconnect(a, nullptr, nullptr, nullptr);
  QObject::connect(a, &QAction::triggered, [&] { declenche = true; });
  TFicheLogo fiche;
  fiche.ButtonCreer->OnClick(fiche.ButtonCreer);
  EXPECT_FALSE(declenche);
  ASSERT_TRUE(ActionDifferee.Methode);
  // Does by hand what the idle pass does, with the argument stored along with the action.
  ActionDifferee.Methode(ActionDifferee.Argument.data());
  EXPECT_TRUE(declenche);
  EffacerActionDifferee();
  FicheMenus = nullptr;
}

// A click on a button queues its command once: the pass runs it and leaves nothing queued,
// also when the command was disabled before the pass came.
TEST(PanneauAccueil, AButtonsCommandRunsOnceAndLeavesNothingQueued) {
  TFicheMenus menus;
  FicheMenus = &menus;
  int declenchements = 0;
  QAction* a = menus.Element("CmdNouvelleBase");
  a->setEnabled(true);
  QObject::disconnect(a, nullptr, nullptr, nullptr);
  QObject::connect(a, &QAction::triggered, [&] { ++declenchements; });
  const auto mode = ModeProgramme.Octets[1];
  ModeProgramme.Octets[1] = 1;  // the new-base buttons shown
  TFicheLogo fiche;
  fiche.resize(700, 600);
  fiche.PanelLogo->resize(700, 600);
  fiche.Afficher();
  fiche.Placer();
  fiche.show();
  // Put back before the assertions that follow, since a failing ASSERT leaves the test at once and
  // would leave the mode changed for the others.
  ModeProgramme.Octets[1] = mode;
  ASSERT_TRUE(fiche.ButtonCreer->isVisible());
  ASSERT_TRUE(fiche.ButtonCreer->isEnabled());
  // A simulated click is delivered like a real one, so it needs the button visible and enabled,
  // which the two assertions above make sure of.
  QTest::mouseClick(fiche.ButtonCreer, Qt::LeftButton, Qt::NoModifier, fiche.ButtonCreer->rect().center());
  EXPECT_EQ(declenchements, 0);
  EXPECT_TRUE(ExecuterActionDiffereeUneFois());
  EXPECT_EQ(declenchements, 1);
  QTest::mouseClick(fiche.ButtonCreer, Qt::LeftButton, Qt::NoModifier, fiche.ButtonCreer->rect().center());
  a->setEnabled(false);
  // Still answers true, because the action was queued and is now used up, but the disabled command
  // does not run and the count stays at 1.
  EXPECT_TRUE(ExecuterActionDiffereeUneFois());
  EXPECT_EQ(declenchements, 1);
  FicheMenus = nullptr;
}

// At the smallest window the logo's title stays clear of the button column; the picture form
// holds the logo the panel shows. A grab is written when ESKOLAN_GRAB is set.
TEST(PanneauAccueil, ReadableAtTheSmallestWindowAndFedByThePictureForm) {
  TFicheMenus menus;
  FicheMenus = &menus;
  ModeProgramme.Octets[1] = 1;
  CreerFichesAccueil();
  ASSERT_NE(FormImageEskolan, nullptr);
  ASSERT_NE(FicheLogo, nullptr);
  EXPECT_EQ(FormImageEskolan->Logo->size(), QSize(688, 453));
  EXPECT_EQ(FicheLogo->Image1->pixmap().size(), FormImageEskolan->Logo->pixmap().size());
  // Taken off its form, the panel can be given the sizes below directly. It also no longer goes
  // away with the form, which is why the test deletes it itself further down.
  FicheLogo->PanelLogo->setParent(nullptr);
  for (QSize taille : {QSize(640, 400), QSize(800, 520)}) {
    FicheLogo->PanelLogo->resize(taille);
    FicheLogo->Afficher();
    FicheLogo->Placer();
    // The title of the picture starts at x = 360 of its 688 pixels.
    const int titre = 360 * taille.width() / 688;
    // The picture is scaled to the panel's width, so the limit moves with it: 334 for a width of
    // 640 and 418 for 800, both rounded down.
    for (QWidget* w : FicheLogo->PanelLogo->findChildren<TVekSpeedButton*>())
      EXPECT_LT(w->geometry().right(), titre) << w->objectName().toStdString();
    EXPECT_GE(FicheLogo->ButtonConstruire->y(), 0);
    if (qEnvironmentVariableIsSet("ESKOLAN_GRAB"))
      FicheLogo->PanelLogo->grab().save(QStringLiteral("/tmp/accueil-%1.png").arg(taille.width()));
  }
  // Commands this build does not have leave their buttons disabled; the others are offered.
  for (auto [bouton, element] : {std::pair{FicheLogo->ButtonConstruire, "CmdConstruireDepuisGEP"},
                                 {FicheLogo->ButtonConstruireVek, "CmdCreerDepuisVEK"},
                                 {FicheLogo->ButtonOuvrir, "CmdChargerBase"},
                                 {FicheLogo->ButtonRecherche, "Rechercherunebase"}})
    EXPECT_EQ(bouton->isEnabled(), menus.CommandeConstruite(QString::fromLatin1(element))) << element;
  EXPECT_TRUE(FicheLogo->ButtonOuvrir->isEnabled());
  delete FicheLogo->PanelLogo.data();
  LibererFichesAccueil();
  // The forms are expected to be gone once the deferred releases have run too.
  LibererFichesDifferees();
  EXPECT_EQ(FicheLogo, nullptr);
  EXPECT_EQ(FormImageEskolan, nullptr);
  FicheMenus = nullptr;
}

// The dialog is not shown: its caption, width and picture are ready once it is constructed.
TEST(APropos, CaptionAndPicture) {
  TFicheAPropos dialogue;
  EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("A propos de ESKOLAN..."));
  EXPECT_EQ(dialogue.width(), 262);
  auto* image = dialogue.findChild<QLabel*>("Image1");
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->pixmap().isNull());
}

}  // namespace
