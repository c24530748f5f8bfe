/*
 * Checks a radar chart built as a grid with a single cell, where axes spread clockwise from the
 * top. The geometry functions are tested alone: radius, distance of a grade from the centre, label
 * placement and the sector under a point. The fixture then shows a 300 x 300 chart, whose centre
 * is (150, 150) and radius 100, and the rendering tests sample pixels worked out from those
 * numbers.
 */
#include "VclGrapheSecteur.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr uint16_t Note(int Points, int Centiemes) { return static_cast<uint16_t>((Points << 8) | Centiemes); }

TEST(VclGrapheSecteur, RayonEtPas) {
  struct {
    int Largeur, HauteurLigne, Rayon, Pas;
  } cas[] = {{300, 300, 100, 5}, {400, 200, 80, 4}, {300, 219, 80, 4}, {139, 300, 0, 0}, {100, 20, 0, 0}, {0, 0, 0, 0}};
  // The radius is the whole-pixel step times the 20 levels, so it moves by 20 at a time: a height
  // of 219 still gives 4 x 20 = 80, as 200 does. Too small or empty a cell gives 0 for both.
  for (const auto& c : cas) {
    const RayonRadar r = CalculerRayonRadar(c.Largeur, c.HauteurLigne, 20);
    EXPECT_EQ(r.Rayon, c.Rayon) << c.Largeur << "x" << c.HauteurLigne;
    EXPECT_EQ(r.Pas, c.Pas);
  }
  EXPECT_EQ(CalculerRayonRadar(300, 300, 0).Rayon, 0);
}

TEST(VclGrapheSecteur, RayonDesValeurs) {
  struct {
    uint16_t Valeur;
    int Attendu;
  } cas[] = {{Note(10, 0), 50}, {Note(20, 0), 100}, {Note(0, 0), 0}, {Note(12, 50), 62}, {Note(0, 99), 4}};
  // Radius x grade / 20, rounded down: 12.50 gives 62.5, hence 62, and 0.99 gives 4.95, hence 4.
  for (const auto& c : cas) EXPECT_EQ(RayonValeur(100, c.Valeur, 20), c.Attendu);
}

TEST(VclGrapheSecteur, PositionDesLibelles) {
  // Quarters are numbered clockwise from the upper right. A point straight above the centre counts
  // as 0, one straight to the right as 1.
  const QPoint C(100, 100);
  EXPECT_EQ(PositionLibelleRadar({100, 50}, C), 0);
  EXPECT_EQ(PositionLibelleRadar({150, 100}, C), 1);
  EXPECT_EQ(PositionLibelleRadar({50, 150}, C), 2);
  EXPECT_EQ(PositionLibelleRadar({50, 50}, C), 3);
}

TEST(VclGrapheSecteur, SecteurSousLePoint) {
  // Four axes about (150, 150), radius 100: up, right, down, left.
  struct {
    QPoint Point;
    int Attendu;
  } cas[] = {{{200, 100}, 0}, {{200, 200}, 1}, {{100, 200}, 2}, {{100, 100}, 3}, {{149, 60}, 3}};
  // Sector k runs from axis k to the next one, so (149, 60), a pixel left of the top axis, falls
  // in the last sector, 3.
  for (const auto& c : cas) EXPECT_EQ(ChercherSecteurEnPoint(c.Point, 300, 300, 20, 4), c.Attendu) << c.Point.x();
  // With one axis the whole plane is sector 0, even this point outside the circle; with no axis
  // the answer is -1.
  EXPECT_EQ(ChercherSecteurEnPoint({10, 10}, 300, 300, 20, 1), 0);
  EXPECT_EQ(ChercherSecteurEnPoint({10, 10}, 300, 300, 20, 0), -1);
}

struct Secteur : ::testing::Test {
  TVekGrapheSecteur g;
  std::vector<uint16_t> eleve{Note(15, 0), Note(8, 50), 0xFFFD, Note(12, 0), Note(17, 25)};
  std::vector<uint16_t> classe{Note(11, 0), Note(10, 0), Note(9, 0), Note(12, 50), Note(13, 0)};
  void SetUp() override {
    g.resize(300, 300);
    // A border would take pixels from the cell and shift the centre that the rendering tests rely
    // on.
    g.SetBorderStyle(bsNone);
    g.SurCouleurAxe = [](QObject*, int, int, uint32_t k) { return k % 2 ? clBlue : clGreen; };
    g.SurCouleurFontAxe = [](QObject*, int, int, uint32_t) { return clNavy; };
    g.SurLibelleAxe = [](QObject*, int, int, uint32_t k) { return QStringLiteral("Matière %1").arg(k); };
    g.SurValeurEleve = [this](QObject*, int, int, uint32_t k) { return eleve[k]; };
    g.SurValeurClasse = [this](QObject*, int, int, uint32_t k) { return classe[k]; };
    g.show();
  }
};

TEST_F(Secteur, UneCelluleQuiPrendToutLeControle) {
  EXPECT_EQ(g.NombreColonnes(), 1);
  EXPECT_EQ(g.NombreLignes(), 1);
  EXPECT_EQ(g.LargeurColonne(0), 300);
  EXPECT_EQ(g.HauteurLigne(), 300);
  EXPECT_EQ(g.MargeGauche(), 0);
  EXPECT_EQ(g.MargeBasse(), 0);
  EXPECT_EQ(g.FondDegrade, 0);
}

TEST_F(Secteur, SansSecteurLeFondSeul) {
  g.SetNombreSecteurs(0);
  const QImage image = g.Surface()->grab().toImage();
  EXPECT_EQ(image.pixelColor(150, 140), QColor(192, 192, 192));
  EXPECT_EQ(g.SecteurEnPoint({150, 10}), -1);
}

// The two ring samples lie straight below the centre: with five axes 72 degrees apart, that
// direction is midway between axes 2 and 3, clear of both.
TEST_F(Secteur, RenduCinqAxes) {
  g.SetNombreSecteurs(5);
  const QImage image = g.Surface()->grab().toImage();
  image.save("/tmp/i16/radar.png");
  // The rings lighten towards the centre.
  EXPECT_GT(image.pixelColor(150, 150 + 30).lightness(), image.pixelColor(150, 150 + 95).lightness());
  // The student's marker on axis 0 sits straight above the centre at 15 points (75 pixels).
  EXPECT_EQ(image.pixelColor(150, 75), QColor(Qt::darkGreen));
  g.AvecMoyenneClasse = 0;
  // An empty label handler must be accepted: this last rendering has no pixel check and passes by
  // completing.
  g.SurLibelleAxe = nullptr;
  g.Surface()->grab().toImage().save("/tmp/i16/radar-sans-axes.png");
}

TEST_F(Secteur, UnSeulAxe) {
  eleve[0] = Note(10, 0);
  g.SetNombreSecteurs(1);
  const QImage image = g.Surface()->grab().toImage();
  // 10 points out of 20 is half the radius, 50 pixels above the centre.
  EXPECT_EQ(image.pixelColor(150, 150 - 50), QColor(Qt::darkGreen));
}

}  // namespace
