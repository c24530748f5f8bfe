#include "EcnLogo.h"

#include "EcnInactivite.h"
#include "EcnMenus.h"
#include "KalFichier.h"
#include "VekSpeedButton.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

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
  QObject::disconnect(a, nullptr, nullptr, nullptr);
  QObject::connect(a, &QAction::triggered, [&] { declenche = true; });
  TFicheLogo fiche;
  fiche.ButtonCreer->OnClick(fiche.ButtonCreer);
  EXPECT_FALSE(declenche);
  ASSERT_TRUE(ActionDifferee.Methode);
  ActionDifferee.Methode(ActionDifferee.Argument.data());
  EXPECT_TRUE(declenche);
  EffacerActionDifferee();
  FicheMenus = nullptr;
}

TEST(APropos, CaptionAndPicture) {
  TFicheAPropos dialogue;
  EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("A propos de ESKOLAN..."));
  EXPECT_EQ(dialogue.width(), 262);
  auto* image = dialogue.findChild<QLabel*>("Image1");
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->pixmap().isNull());
}

}  // namespace
