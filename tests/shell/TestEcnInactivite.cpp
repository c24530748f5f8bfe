#include "EcnInactivite.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the event loop for a while, letting it wait for events as the program's loop does.
void Attendre(int Millisecondes) {
  QEventLoop boucle;
  QTimer::singleShot(Millisecondes, &boucle, &QEventLoop::quit);
  boucle.exec();
}

TEST(LiberationDifferee, LaFicheEstLibereeAuPassageSuivant) {
  QWidget* fiche = new QWidget;
  QPointer<QWidget> garde = fiche;
  EXPECT_TRUE(LibererFicheDifferee(fiche, &fiche));
  EXPECT_FALSE(LibererFicheDifferee(fiche, &fiche));  // listed once
  EXPECT_FALSE(LibererFicheDifferee(static_cast<QWidget*>(nullptr), &fiche));
  EXPECT_NE(fiche, nullptr);  // still there until the pass
  LibererFichesDifferees();
  EXPECT_EQ(fiche, nullptr);
  EXPECT_TRUE(garde.isNull());
}

TEST(LiberationDifferee, RouvrirAvantLePassageAnnuleLaLiberation) {
  QWidget* fiche = new QWidget;
  LibererFicheDifferee(fiche, &fiche);
  ASSERT_TRUE(AnnulerLiberationFiche(fiche));
  EXPECT_FALSE(AnnulerLiberationFiche(fiche));
  EXPECT_EQ(NombreFichesALiberer(), 0);
  delete fiche;
}

TEST(Inactivite, UnPassageParRafaleEtAucunAuRepos) {
  int passages = 0;
  TPiloteInactivite pilote([&] { ++passages; });
  Attendre(100);
  int apresDemarrage = passages;
  EXPECT_GE(apresDemarrage, 1);
  Attendre(1000);
  EXPECT_LE(passages, apresDemarrage + 1);  // nothing happened but the end of the last wait
  int auRepos = passages;

  QWidget w;
  w.show();
  QTest::keyClick(&w, Qt::Key_A);
  Attendre(100);
  EXPECT_GT(passages, auRepos);
  EXPECT_LE(passages, auRepos + 4);
}

TEST(Inactivite, ActionDiffereeApresLEvenement) {
  int appels = 0;
  FixerActionDifferee([&](QObject*) {
    ++appels;
    EffacerActionDifferee();
  });
  EXPECT_EQ(appels, 0);
  ActionDifferee.Methode(nullptr);
  EXPECT_EQ(appels, 1);
  EXPECT_FALSE(ActionDifferee.Methode);
}

}  // namespace
