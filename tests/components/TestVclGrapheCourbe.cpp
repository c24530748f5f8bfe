/*
 * Checks a line chart of grades, with an optional filled reference series behind the curves. The
 * mapping from column and grade to a pixel is tested first on fixed numbers. The rendering tests
 * then reuse that mapping to find the pixels to sample, so an error in it would also mislead them.
 * Handlers read the fixture's vectors at painting time, which lets a test change the data and
 * render again.
 */
#include "VclGrapheCourbe.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Points go in the high byte and hundredths in the low one, so 12.50 is 12 x 256 + 50 = 3122 and
// not 1250.
constexpr uint16_t Note(int Points, int Centiemes) { return static_cast<uint16_t>((Points << 8) | Centiemes); }
constexpr uint16_t Absent = 0xFFFD;

TEST(VclGrapheCourbe, PointsDesValeurs) {
  struct {
    int Colonne, w, Base, H;
    uint16_t Valeur;
    QPoint Attendu;
  } cas[] = {{0, 40, 400, 20, Note(12, 50), {20, 150}}, {2, 40, 400, 20, Note(20, 0), {100, 0}},
             {1, 41, 400, 20, Note(0, 0), {61, 400}},    {0, 40, 300, 15, Note(10, 99), {20, 136}},
             {3, 10, 200, 10, Note(0, 5), {35, 200}}};
  // x is the middle of the column, 1 x 41 + 41 / 2 = 61; y climbs from the base by H pixels a
  // point, 400 - (12 x 20 + 50 x 20 / 100) = 150. Fractions of a pixel are dropped: 10.99 at 15
  // pixels a point rises 164.
  for (const auto& c : cas) EXPECT_EQ(PointCourbe(c.Colonne, c.w, c.Base, c.H, c.Valeur), c.Attendu);
  EXPECT_EQ(LargeurColonneCourbe(420, 20, 8), 50);
  EXPECT_EQ(LargeurColonneCourbe(420, 20, 0), 0);
}

struct Courbe : ::testing::Test {
  TVekGrapheCourbe g;
  std::vector<std::vector<uint16_t>> courbes{{Note(8, 0), Absent, Absent, Note(15, 50), Note(12, 0)},
                                             {Absent, Absent, Note(11, 0), Absent, Absent}};
  std::vector<uint16_t> fond{Note(10, 0), Note(11, 0), Absent, Note(9, 50), Note(13, 0)};
  void SetUp() override {
    g.resize(420, 330);
    g.SetNombreLignes(20);
    g.SetLignesVisibles(20);
    g.SetNombreColonnes(5);
    // Indexed without a bound check: tests must stay within two curves and five columns.
    g.SurValeurCourbe = [this](QObject*, uint32_t n, int c) { return courbes[n][c]; };
    g.SurCouleurCourbe = [](QObject*, uint32_t n) { return n ? clBlue : clRed; };
    g.SurValeurCourbeFond = [this](QObject*, int c) { return fond[c]; };
    g.show();
  }
  QImage Rendu() { return g.Surface()->grab().toImage(); }
};

TEST_F(Courbe, ColonnesEgalesSansDefilement) {
  EXPECT_EQ(g.LargeurColonne(0), 80);
  EXPECT_EQ(g.LargeurColonne(4), 80);
  EXPECT_FALSE(g.BarreHorizontale()->isVisibleTo(&g));
  EXPECT_FALSE(g.DblLabelColonne());
}

TEST_F(Courbe, LesValeursSpecialesSontSautees) {
  g.FixerNombreCourbes(2);
  g.AvecCourbeFond = 1;
  const QImage image = Rendu();
  image.save("/tmp/i16/courbe.png");
  const int H = g.HauteurLigne(), base = H * 20;
  const QPoint p0 = PointCourbe(0, 80, base, H, courbes[0][0]), p3 = PointCourbe(3, 80, base, H, courbes[0][3]);
  // The segment from column 0 straight to column 3 is red halfway.
  const QPoint milieu((p0.x() + p3.x()) / 2, (p0.y() + p3.y()) / 2);
  bool rouge = false;
  // Columns 1 and 2 have no value, so the line must cross them. Two pixels of slack on either side
  // absorb the rounding of the midpoint.
  for (int dy = -2; dy <= 2; ++dy) rouge |= image.pixelColor(milieu + QPoint(0, dy)) == QColor(Qt::red);
  EXPECT_TRUE(rouge);
  // The single value of curve 1 is a lone marker: blue frame, black centre.
  const QPoint p = PointCourbe(2, 80, base, H, Note(11, 0));
  EXPECT_EQ(image.pixelColor(p), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(p + QPoint(-3, 0)), QColor(Qt::blue));
  EXPECT_NE(image.pixelColor(p + QPoint(-10, 0)), QColor(Qt::blue));
  // The reference area is grey under its points, with white-filled markers.
  const QPoint f = PointCourbe(1, 80, base, H, fond[1]);
  EXPECT_EQ(image.pixelColor(f), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(f.x() + 1, base - 5), QColor(128, 128, 128));
}

TEST_F(Courbe, SansCourbeNiFondLeFondSeul) {
  g.FixerNombreCourbes(0);
  g.AvecCourbeFond = 0;
  // Serves as the reference picture: comparing with it avoids fixing the background colour in the
  // test.
  const QImage vide = Rendu();
  g.AvecCourbeFond = 1;
  // A single column gives one reference point, which is not enough to enclose an area.
  g.SetNombreColonnes(1);
  EXPECT_EQ(Rendu().pixelColor(40, 20 * g.HauteurLigne() - 5), vide.pixelColor(40, 20 * g.HauteurLigne() - 5));
  // A reference series with no value at all draws nothing either.
  g.SetNombreColonnes(5);
  fond.assign(5, Absent);
  EXPECT_EQ(Rendu().pixelColor(40, 20 * g.HauteurLigne() - 5), vide.pixelColor(40, 20 * g.HauteurLigne() - 5));
}

}  // namespace
