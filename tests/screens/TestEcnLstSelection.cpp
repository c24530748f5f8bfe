/*
 * Opens a modal pick list and drives it from a timer, since the call under test returns only once
 * the dialog has closed. Each test first arms QuandListe with the clicks and checks to run, then
 * makes the blocking call and compares its result. The cases cover the size computed from the rows
 * and columns, cancelling, which gives 0, and a validated choice, which gives the row number
 * counted from 1.
 */
#include "EcnLstSelection.h"

#include "EcnInactivite.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs Action on the list dialog once it is shown.
void QuandListe(std::function<void(TFicheListeSelection&)> Action) {
  // Arm this before the blocking call. The timer stops before Action runs, so a click that spins
  // the event loop cannot start Action twice, and deleteLater avoids destroying the timer inside
  // its own signal.
  auto* minuterie = new QTimer(qApp);
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, Action] {
    if (FicheListeSelection == nullptr || !FicheListeSelection->isVisible()) return;
    minuterie->stop();
    minuterie->deleteLater();
    Action(*FicheListeSelection);
  });
  minuterie->start();
}

std::vector<QStringList> Lignes(int n) {
  std::vector<QStringList> l;
  for (int i = 1; i <= n; ++i) l.push_back({"M.", QStringLiteral("NOM%1").arg(i), QStringLiteral("Prénom %1").arg(i)});
  return l;
}

class ListeSelection : public ::testing::Test {
 protected:
  void TearDown() override { LibererFichesDifferees(); }
};

TEST_F(ListeSelection, HauteurEtLargeurSelonLignesEtColonnes) {
  struct Cas {
    // Height counts one row more than the data, held between 5 and 10 rows: 0 and 3 both give (1 +
    // 5) * 20 + 66 = 186, while 30 gives 286.
    int Lignes;
    int Largeur;
    QSize Taille;
  } cas[] = {
      {3, 120, {160, (1 + 5) * 20 + 4 + 36 + 26}},   {7, 190, {196, (1 + 7) * 20 + 4 + 36 + 26}},
      {30, 360, {366, (1 + 10) * 20 + 4 + 36 + 26}}, {0, 150, {156, (1 + 5) * 20 + 4 + 36 + 26}},
  };
  for (const Cas& c : cas) {
    QSize taille;
    QuandListe([&taille](TFicheListeSelection& f) {
      taille = f.size();
      EXPECT_FALSE(f.BtnValider->isEnabled());
      EXPECT_FALSE(f.MemoCommentaire->isVisible());
      f.BtnAnnuler->click();
    });
    const int32_t r = ChoisirLigneListeSelection(QPoint(10, 10), "Choix", {{"A", c.Largeur}}, Lignes(c.Lignes));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(taille, c.Taille) << c.Lignes << ' ' << c.Largeur;
  }
}

TEST_F(ListeSelection, UneLigneChoisieEtValidee) {
  std::vector<QStringList> lignes = Lignes(3);
  QString titre;
  QuandListe([&titre](TFicheListeSelection& f) {
    titre = f.windowTitle();
    f.ListeSelection->SelectionnerLigne(2);
    f.ListeSelection->Liste()->NotifierSelection();
    EXPECT_TRUE(f.BtnValider->isEnabled());
    EXPECT_TRUE(f.BtnValider->isDefault());
    f.BtnValider->click();
  });
  EXPECT_EQ(ChoisirLigneListeSelection(QPoint(0, 0), "Titre", {{"Civil.", 40}, {"Nom", 160}, {"Prénom", 160}}, lignes), 2);
  EXPECT_EQ(titre, "Titre");
  EXPECT_EQ(ExecuterListeSelection(QPoint(), "Rien", QString(), {}), 2);
}

}  // namespace
