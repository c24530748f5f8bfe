/*
 * Tests the choice of a model class through the modal list dialog. ChoisirClasseModele does not
 * return until the dialog closes, so each test first arms QuandListe, whose timer answers from
 * inside the dialog's event loop. The result is read from the return value and from the global
 * ClasseModelePerso, which the fixture resets before and after each test.
 */
#include "../../model/EcoleServices.h"

#include "EcnLstSelection.h"
#include "EcnInactivite.h"
#include "KalPersoBulletin.h"
#include "KalPersoBulletinChoix.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs Action on the list dialog once it is shown.
void QuandListe(std::function<void(TFicheListeSelection&)> Action) {
  auto* minuterie = new QTimer(qApp);
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, Action] {
    if (FicheListeSelection == nullptr || !FicheListeSelection->isVisible()) return;
    // Stopped before Action runs, so that events processed during the clicks cannot answer twice.
    // deleteLater is used because this lambda is still running on the timer's own signal.
    minuterie->stop();
    minuterie->deleteLater();
    Action(*FicheListeSelection);
  });
  minuterie->start();
}

class ChoixModele : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    Creer();
    // The flag below goes to the table's current record, hence the move to ClasseB first.
    AllerAEnregistrement(TableClasses, ClasseB);
    TableClasses->ClassePersonnalisee = 1;
    ModifierEnregistrement(TableClasses);
    ClasseModelePerso = 0;
  }
  void TearDown() override {
    LibererFichesDifferees();
    DetruireToutesTables();
    ReinitialiserEtat();
    ClasseModelePerso = 0;
  }
};

TEST_F(ChoixModele, LesClassesEnOrdreDeNomEtLaClasseChoisieDevientLeModele) {
  QString titre;
  int lignes = 0;
  QPoint position;
  QuandListe([&](TFicheListeSelection& f) {
    titre = f.windowTitle();
    // RowCount includes the fixed rows; SelectionnerLigne below counts from 1 without them, so row
    // 3 is 2nde B.
    lignes = f.ListeSelection->Liste()->RowCount() - f.ListeSelection->Liste()->FixedRows();
    position = f.pos();
    f.ListeSelection->SelectionnerLigne(3);  // 1ere C, 2nde A, 2nde B
    f.ListeSelection->Liste()->NotifierSelection();
    f.BtnValider->click();
  });
  ASSERT_TRUE(ChoisirClasseModele());
  EXPECT_EQ(titre, QStringLiteral("Choisir le modèle d'une classe"));
  EXPECT_EQ(lignes, 3) << "la classe réservée n'est pas proposée";
  EXPECT_EQ(position, QPoint(300, 400));
  EXPECT_EQ(ClasseModelePerso, static_cast<int32_t>(ClasseB));
}

TEST_F(ChoixModele, AnnulerNeChoisitRien) {
  QuandListe([](TFicheListeSelection& f) {
    f.ListeSelection->SelectionnerLigne(1);
    f.ListeSelection->Liste()->NotifierSelection();
    f.BtnAnnuler->click();
  });
  EXPECT_FALSE(ChoisirClasseModele());
  EXPECT_EQ(ClasseModelePerso, 0);
}

}  // namespace
