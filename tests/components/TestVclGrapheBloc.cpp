/*
 * Checks a chart that draws one block per column, above a middle line for positive values and
 * below it for negative ones. Column width and block rectangle are first tested as plain
 * calculations on fixed numbers. The fixture tests then expect the live widget to place its blocks
 * with that same rectangle function, and to hand the right sender and column to its handlers.
 */
#include "VclGrapheBloc.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <limits>

namespace {

// 420 - 20 leaves 400 pixels: 7 columns get 400 / 7 = 57, 5 would get 80 but stop at 68, and 15
// exceed the 12 visible ones, so the width is 400 / 12 = 33.
TEST(VclGrapheBloc, LargeurDesColonnes) {
  struct {
    int Largeur, Marge, MaxVisibles, Colonnes, Attendu;
  } cas[] = {{420, 20, 12, 5, 68},  {420, 20, 12, 15, 33}, {420, 20, 12, 12, 48},  {420, 20, 12, 7, 57},
             {420, 20, 12, 0, 0},   {420, 20, 0, 3, 400},  {1000, 20, 12, 10, 68}, {200, 20, 12, 1, 68}};
  for (const auto& c : cas)
    EXPECT_EQ(LargeurColonneBloc(c.Largeur, c.Marge, c.MaxVisibles, c.Colonnes), c.Attendu) << c.Colonnes;
}

TEST(VclGrapheBloc, GeometrieDesBlocs) {
  // 20 rows of 19 pixels: the middle line is at 190.
  struct {
    double Valeur;
    QRect Attendu;
  } cas[] = {
      {0.0, QRect(104, 187, 43, 8)},   {0.1, QRect(104, 184, 43, 5)},  {2.0, QRect(104, 152, 43, 37)},
      {-2.0, QRect(104, 190, 43, 38)}, {-0.2, QRect(104, 190, 43, 6)}, {std::numeric_limits<double>::quiet_NaN(), QRect(104, 187, 43, 8)},
  };
  // 2.0 spans 2 x 19 = 38 pixels: top at 190 - 38 = 152, height 37, ending just above the middle
  // line, while -2.0 starts on the line with the full 38. NaN gives the same block as 0.
  for (const auto& c : cas) EXPECT_EQ(RectangleBloc(c.Valeur, 19, 20, 100, 50), c.Attendu) << c.Valeur;
  const QRect enorme = RectangleBloc(1e300, 19, 20, 0, 50);
  EXPECT_EQ(enorme.height(), 1000000 - 1);
}

struct Bloc : ::testing::Test {
  QWidget forme;
  // The form owns the chart through Qt parenting, so nothing deletes it here.
  TVekGrapheBloc* g = new TVekGrapheBloc(&forme);
  std::vector<double> valeurs{3.5, -2.0, 0.0, 1.2, -4.4};
  void SetUp() override {
    forme.resize(420, 330);
    g->setGeometry(0, 0, 420, 330);
    g->SetNombreLignes(10);
    g->SetLignesVisibles(10);
    // The bound matters when a test asks for 15 columns over these five values.
    g->SurValeurBloc = [this](QObject*, int c) { return c < static_cast<int>(valeurs.size()) ? valeurs[c] : 0.0; };
    g->SurCouleurBloc = [](QObject*, int c) { return c % 2 ? clBlue : clRed; };
    g->SetNombreColonnes(0);
    g->SetNombreColonnes(5);
    forme.show();
  }
};

TEST_F(Bloc, BlocsPlacesParColonne) {
  ASSERT_EQ(g->Blocs().size(), 5u);
  EXPECT_EQ(g->LargeurColonne(0), 68);
  const int m = g->HauteurLigne() * 10 / 2;
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(g->Blocs()[i]->geometry(), RectangleBloc(valeurs[i], g->HauteurLigne(), 10, 68 * i, 68)) << i;
  EXPECT_EQ(g->Blocs()[2]->geometry().top(), m - 3);
  g->SetNombreColonnes(2);
  EXPECT_EQ(g->Blocs().size(), 2u);
  EXPECT_EQ(g->Blocs()[1]->Numero, 1);
}

TEST_F(Bloc, QuinzeColonnesDefilent) {
  g->SetNombreColonnes(15);
  EXPECT_EQ(g->LargeurColonne(0), 33);
  EXPECT_TRUE(g->BarreHorizontale()->isVisibleTo(g));
}

TEST_F(Bloc, RenduEtDoubleClic) {
  QObject* expediteur = nullptr;
  // The colour handler gets the parent form as sender, whereas the double-click handler below gets
  // the chart itself.
  g->SurCouleurBloc = [&](QObject* s, int c) {
    expediteur = s;
    return c % 2 ? clBlue : clRed;
  };
  const QImage image = g->grab().toImage();
  image.save("/tmp/i16/bloc.png");
  EXPECT_EQ(expediteur, &forme);
  // The block's edges in its own colour, its middle white.
  const QRect b0 = g->Blocs()[0]->geometry().translated(g->Surface()->mapTo(g, QPoint(0, 0)));
  EXPECT_EQ(image.pixelColor(b0.left(), b0.center().y()), QColor(Qt::red));
  EXPECT_GT(image.pixelColor(b0.center()).lightness(), 230);
  int colonne = -1, objet = -1;
  g->OnDblClickObjet = [&](QObject* s, int c, int o) {
    EXPECT_EQ(s, g);
    colonne = c;
    objet = o;
  };
  QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(g->Blocs()[3], &e);
  EXPECT_EQ(colonne, 3);
  EXPECT_EQ(objet, 0);
}

}  // namespace
