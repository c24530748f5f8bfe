/*
 * Checks a grid control with titled columns and rows, and the pure calculations behind its layout.
 * Tables of cases first cover those functions alone: the range of the column bar, the row height
 * and the column under an x. The remaining cases set up a shown grid through its setters and
 * handlers, then read back geometry, captions and pixels of the drawn surface. Handlers that
 * supply titles and colours take effect at the next layout, so a case installs them before the
 * call that lays out the grid.
 */
#include "VclControlGrille.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// The bar appears when the widths add up to more than the space, and its maximum is the number of
// leading columns to drop until the rest fits. 100 + 50 + 50 + 300 in 300 needs three dropped; 200
// x 3 in 399 needs two, as 400 is one too many. An exact fit, 10 x 48 in 480, needs no bar. A
// single column of 600 shows a bar that cannot move.
TEST(VclControlGrille, BarreDesColonnes) {
  struct {
    std::vector<int> Largeurs;
    int Disponible;
    bool Visible;
    int Maximum;
  } cas[] = {
      {std::vector<int>(12, 50), 480, true, 3},  // 600 - 50 - 50 - 50 = 450 <= 480
      {std::vector<int>(9, 50), 480, false, 0},  {std::vector<int>(10, 48), 480, false, 0},
      {{600}, 480, true, 0},                     {{100, 50, 50, 300}, 300, true, 3},
      {{}, 480, false, 0},                       {{200, 200, 200}, 399, true, 2},
  };
  for (const auto& c : cas) {
    const BarreColonnes b = CalculerBarreColonnes(c.Largeurs, c.Disponible);
    EXPECT_EQ(b.Visible, c.Visible) << c.Largeurs.size();
    EXPECT_EQ(b.Maximum, c.Maximum) << c.Largeurs.size();
  }
}

// The height left after the bottom margin, and after 13 for the bar when present, is divided by
// the smaller of visible rows and rows. The result replaces the current row height only if it is
// strictly above the minimum.
TEST(VclControlGrille, HauteurDesLignes) {
  struct {
    int Hauteur, MargeBasse;
    bool Barre;
    int Visibles, Lignes, HauteurLigne, Min, Attendu;
  } cas[] = {
      {430, 30, false, 20, 20, 15, 15, 20},  // 400 / 20
      {443, 30, true, 20, 20, 15, 15, 20},   // the bar takes 13
      {430, 30, false, 20, 10, 15, 15, 40},  // fewer rows than visible rows
      {200, 30, false, 20, 20, 15, 15, 15},  // 8 is under the minimum: unchanged
      {330, 30, false, 20, 20, 7, 15, 7},    // 15 is not above the minimum: unchanged
      {300, 0, false, 1, 1, 15, 15, 300},
  };
  for (const auto& c : cas)
    EXPECT_EQ(CalculerHauteurLigne(c.Hauteur, c.MargeBasse, c.Barre, c.Visibles, c.Lignes, c.HauteurLigne, c.Min),
              c.Attendu);
}

// A column includes its right edge: 50 is still column 0 and 51 is column 1. Past the last column
// the result is the number of columns. With Droite set, columns are counted back from the right
// edge: in 200, x 120 is 80 from the right, hence column 3. An x far to the left gives 0, as does
// an empty list.
TEST(VclControlGrille, ColonneSousX) {
  const std::vector<int> l{50, 50, 50, 50, 50};
  struct {
    int Premiere;
    bool Droite;
    int Largeur, X, Attendu;
  } cas[] = {{0, false, 0, 10, 0},   {0, false, 0, 50, 0},   {0, false, 0, 51, 1},  {0, false, 0, 249, 4},
             {0, false, 0, 260, 5},  {2, false, 0, 10, 2},   {2, false, 0, 60, 3},  {0, true, 200, 180, 4},
             {0, true, 200, 120, 3}, {0, true, 200, -500, 0}};
  for (const auto& c : cas)
    EXPECT_EQ(ChercherColonneEnX(l, c.Premiere, c.Droite, c.Largeur, c.X), c.Attendu) << c.X;
  EXPECT_EQ(ChercherColonneEnX({}, 0, false, 100, 30), 0);
}

struct Grille : ::testing::Test {
  TVekControlGrille g;
  void SetUp() override {
    g.resize(500, 330);
    g.show();
  }
};

TEST_F(Grille, ValeursDuConstructeur) {
  // A fresh grid, since the fixture has already resized its own.
  TVekControlGrille d;
  EXPECT_EQ(d.size(), QSize(200, 200));
  EXPECT_EQ(d.NombreColonnes(), 20);
  EXPECT_EQ(d.MargeGauche(), 20);
  EXPECT_EQ(d.MargeBasse(), 30);
  EXPECT_EQ(d.LargeurColonne(19), 50);
  // 19 columns of 50 come before it. A column number past the end has width 0, and the surface is
  // one pixel wider than its columns: 20 x 50 + 1.
  EXPECT_EQ(d.PositionColonne(19), 950);
  EXPECT_EQ(d.LargeurColonne(20), 0);
  EXPECT_EQ(d.Surface()->width(), 1001);
  EXPECT_TRUE(d.TitresLignes().empty());
  EXPECT_TRUE(d.BarreHorizontale()->isVisibleTo(&d));
  EXPECT_EQ(d.ValeurMax, 20);
}

TEST_F(Grille, SansColonneLeMessage) {
  int appels = 0;
  g.SurMessageGrapheVide = [&](QObject* s) {
    EXPECT_EQ(s, &g);
    ++appels;
    return QStringLiteral("Aucune donnée");
  };
  g.SetNombreColonnes(0);
  EXPECT_EQ(g.Surface()->width(), 0);
  EXPECT_EQ(g.ZoneCliente()->Caption(), QStringLiteral("Aucune donnée"));
  // How often the message is asked for is left open; only its being asked matters.
  EXPECT_GE(appels, 1);
  g.SetNombreColonnes(3);
  EXPECT_TRUE(g.ZoneCliente()->Caption().isEmpty());
  // Without a handler an empty grid shows no text, rather than the previous message.
  g.SurMessageGrapheVide = nullptr;
  g.SetNombreColonnes(0);
  EXPECT_TRUE(g.ZoneCliente()->Caption().isEmpty());
}

// The handlers are installed after the base constructor has run, so whatever it does while
// building the grid is not counted.
struct GrilleEspion : TVekControlGrille {
  int Changements = 0, Reorganisations = 0;
  GrilleEspion() {
    SurChangementNombreColonnes = [this](int) { ++Changements; };
    SurReorganisation = [this] { ++Reorganisations; };
  }
};

TEST(VclControlGrilleEspion, NombreDeColonnesInchangeNeFaitRien) {
  GrilleEspion g;
  g.SetNombreColonnes(5);
  EXPECT_EQ(g.Changements, 1);
  // Taken after the real change: setting the same number, or a negative one, must add neither a
  // change nor a layout.
  const int r = g.Reorganisations;
  g.SetNombreColonnes(5);
  g.SetNombreColonnes(-1);
  EXPECT_EQ(g.Changements, 1);
  EXPECT_EQ(g.Reorganisations, r);
  g.SetNombreColonnes(2);
  EXPECT_EQ(g.Changements, 2);
  EXPECT_EQ(g.LargeurColonne(2), 0);
  EXPECT_EQ(g.Colonne(2), nullptr);
}

TEST_F(Grille, HauteurDeLigneRefusee) {
  g.SetNombreLignes(20);
  const int h = g.HauteurLigne(), zone = g.ZoneCliente()->height();
  // Both refused values leave the height as it was: 4 is too small, and zone + 1 is more than the
  // whole client area.
  g.SetHauteurLigne(4);
  EXPECT_EQ(g.HauteurLigne(), h);
  g.SetHauteurLigne(zone + 1);
  EXPECT_EQ(g.HauteurLigne(), h);
  g.SetLignesVisibles(10);
  g.SetMinHauteurLigne(25);
  EXPECT_GE(g.HauteurLigne(), 25);
  // The minimum row height sets how many rows can be shown at once.
  EXPECT_EQ(g.MaxLignesVisibles(), zone / 25);
}

TEST_F(Grille, DouzeColonnesDeCinquanteDefilent) {
  g.SetNombreColonnes(12);
  EXPECT_TRUE(g.BarreHorizontale()->isVisibleTo(&g));
  EXPECT_EQ(g.BarreHorizontale()->maximum(), 3);
  EXPECT_EQ(g.BarreHorizontale()->height(), 13);
  // Scrolled to the end: the surface's right edge on the control's right edge.
  g.BarreHorizontale()->setValue(3);
  // The surface is 601 wide and starts after a margin of 20, so 121 pixels are hidden in a control
  // of 500. That falls within column 2, which covers 100 to 150.
  EXPECT_EQ(g.Surface()->x(), -(601 + 20 - 500));
  EXPECT_EQ(g.PremiereColonne(), 2);  // the column partly shown at the left
  g.BarreHorizontale()->setValue(1);
  EXPECT_EQ(g.PremiereColonne(), 1);
  EXPECT_EQ(g.Surface()->x(), -50);
  // The lower band moves with the surface, but its x includes the left margin of 20.
  EXPECT_EQ(g.BandeBasse()->x(), 20 - 50);
  // Nine columns take 450 of the 480 available: the bar goes, and the surface returns to 0
  // although it had been scrolled.
  g.SetNombreColonnes(9);
  EXPECT_FALSE(g.BarreHorizontale()->isVisibleTo(&g));
  EXPECT_EQ(g.Surface()->x(), 0);
}

TEST_F(Grille, TitresDesLignesCentresSurLesTraits) {
  g.SurTitreLigne = [](QObject*, int i) { return QString::number(20 - i); };
  g.SetNombreLignes(20);
  g.SetLignesVisibles(20);
  const int h = g.HauteurLigne();
  // Titles belong to the lines between rows, both ends included, so 20 rows have 21 titles. Title
  // i is centred on its line at i * h.
  ASSERT_EQ(g.TitresLignes().size(), 21u);
  // The top title keeps the half row under its line, whole inside the band.
  EXPECT_EQ(g.TitresLignes()[0]->geometry(), QRect(0, 0, 20, h - h / 2));
  EXPECT_EQ(g.TitresLignes()[10]->geometry(), QRect(0, 10 * h - h / 2, 20, h));
  EXPECT_EQ(g.TitresLignes()[0]->Caption(), "20");
  EXPECT_EQ(g.TitresLignes()[20]->Caption(), "0");
  EXPECT_EQ(g.Surface()->height(), 20 * h + 1);
  g.SetNombreColonnes(0);
  EXPECT_TRUE(g.TitresLignes()[3]->Caption().isEmpty());
}

TEST_F(Grille, TitresDesColonnes) {
  g.SetNombreColonnes(4);
  g.SurTitreColSup = [](QObject*, int c, int j) { return QStringLiteral("Sup %1.%2").arg(c).arg(j); };
  g.SurTitreColInf = [](QObject*, int c, int) { return QStringLiteral("Inf %1").arg(c); };
  g.SurCouleurTitreSup = [](QObject*, int, int) { return clAqua; };
  g.SurCouleurTitreInf = [](QObject*, int c, int) { return c == 0 ? clNavy : clSilver; };
  // Applies the four handlers just installed.
  g.Reorganiser();
  const TObjetColonne* c1 = g.Colonne(1);
  ASSERT_NE(c1, nullptr);
  ASSERT_EQ(c1->LibellesSup.size(), 1u);
  EXPECT_EQ(c1->LibellesSup[0]->Caption(), "Sup 1.0");
  EXPECT_EQ(c1->LibellesSup[0]->Color(), clAqua);
  // The upper label takes 14 pixels and the lower one 15; with a single label, the upper one gets
  // all 29.
  EXPECT_EQ(c1->LibellesSup[0]->geometry(), QRect(50, 0, 49, 14));
  EXPECT_EQ(c1->LibelleInf->Caption(), "Inf 1");
  EXPECT_EQ(c1->LibelleInf->geometry(), QRect(51, 14, 49, 15));
  EXPECT_EQ(g.Colonne(0)->LibelleInf->CouleurPolice(), clYellow);  // readable on navy
  EXPECT_EQ(c1->LibelleInf->CouleurPolice(), clBlack);
  // c1 is used again after this call, so the column object must survive the change of label mode.
  g.SetDblLabelColonne(false);
  EXPECT_EQ(c1->LibellesSup[0]->height(), 29);
  EXPECT_FALSE(c1->LibelleInf->isVisibleTo(&g));
}

TEST_F(Grille, LeTraitDuMilieuADeuxPixels) {
  // Turns off the gradient so that the background has one exact colour to compare.
  g.FondDegrade = 0;
  g.SetNombreColonnes(4);
  g.SetNombreLignes(20);
  g.SetLignesVisibles(20);
  const int h = g.HauteurLigne();
  // Each count looks 2 pixels above and below a line; with shorter rows it could run into the
  // neighbouring lines.
  ASSERT_GE(h, 5);
  g.SurCouleurColonne = [](QObject*, int c) { return c == 2 ? clRed : clWhite; };
  const QImage image = g.Surface()->grab().toImage();
  image.save("/tmp/i16/grille.png");
  // Counts the white pixels around y0 at x 25, the middle of the first column and away from
  // vertical lines.
  auto blanches = [&](int y0) {
    int n = 0;
    for (int y = y0 - 2; y <= y0 + 2; ++y)
      if (y >= 0 && y < image.height() && image.pixelColor(25, y) == QColor(Qt::white)) ++n;
    return n;
  };
  EXPECT_EQ(blanches(10 * h), 2);
  EXPECT_EQ(blanches(5 * h), 1);
  EXPECT_EQ(blanches(15 * h), 1);
  EXPECT_EQ(image.pixelColor(25, 10 * h + 3), QColor(192, 192, 192));
  // A column's colour is that of its left line: column 2 starts at 2 x 50 = 100.
  EXPECT_EQ(image.pixelColor(100, 3), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(150, 3), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(200, 3), QColor(Qt::white));  // the last column's right line
}

TEST_F(Grille, FondDegradeDuHautVersLeBas) {
  g.SetNombreColonnes(2);
  const QImage image = g.Surface()->grab().toImage();
  // Both samples are 3 pixels from an edge, clear of the outer horizontal lines.
  const QColor haut = image.pixelColor(25, 3), bas = image.pixelColor(25, image.height() - 3);
  EXPECT_GT(haut.lightness(), bas.lightness());
}

TEST_F(Grille, DoubleClicSurLaSurface) {
  QObject* recu = nullptr;
  g.OnDblClick = [&](QObject* s) { recu = s; };
  QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  // Delivered at once to the surface, so recu is set on return; the handler must receive the grid
  // as sender, not the surface that was clicked.
  QCoreApplication::sendEvent(g.Surface(), &e);
  EXPECT_EQ(recu, &g);
}

}  // namespace
