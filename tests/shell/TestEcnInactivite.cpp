#include "EcnInactivite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void Attendre(int Millisecondes) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < Millisecondes) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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
  EXPECT_EQ(passages, apresDemarrage);  // nothing happened: no pass

  QWidget w;
  w.show();
  QTest::keyClick(&w, Qt::Key_A);
  Attendre(100);
  EXPECT_GT(passages, apresDemarrage);
  EXPECT_LE(passages, apresDemarrage + 3);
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
