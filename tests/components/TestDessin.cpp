/*
 * Checks how gradients are cut into bands, strips and rings, and the geometry of small squares,
 * points on a circle, labels and fitted font heights. The gradient functions return lists that the
 * tests walk in order, comparing each element with the one before; the drawing functions paint
 * into a QImage whose pixels are read back once the painter has ended. Rectangles come from
 * RectGDI as left, top, right, bottom, with right and bottom excluded, so one band's Bas is the
 * next one's top. Luminance runs from 0 for black to 240 for white.
 */
#include "Dessin.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {


TEST(Dessin, DegradeArgentVersGrisUneUniteParBandeJusquAuBas) {
  const QRect zone = RectGDI(0, 0, 30, 100);
  const auto bandes = BandesDegrade(zone, clSilver, clGray);
  ASSERT_FALSE(bandes.empty());
  EXPECT_EQ(bandes.front().Zone.top(), 0);
  EXPECT_EQ(Bas(bandes.back().Zone), 100);
  // Seeded one above the first band so that the loop's "one less than before" test holds from the
  // first turn; the real starting value, 181, is checked after the loop.
  int precedente = bandes.front().Luminance + 1;
  int hautAttendu = 0;
  for (const auto& b : bandes) {
    EXPECT_EQ(b.Zone.x(), 0);
    EXPECT_EQ(Droite(b.Zone), 30);
    EXPECT_EQ(b.Zone.top(), hautAttendu) << "bands follow each other without gap";
    hautAttendu = Bas(b.Zone);
    TypeTSL t{};
    CouleurEnTSL(b.Couleur, t);
    EXPECT_EQ(t.Saturation, 0);  // grey's saturation
    EXPECT_EQ(b.Luminance, precedente - 1);
    precedente = b.Luminance;
  }
  EXPECT_EQ(bandes.front().Luminance, 181);
}

TEST(Dessin, DegradeTonsDuPlusSombre) {
  // Light cyan over navy: the bands keep navy's hue, lightening from navy's luminance.
  const TCouleur clair = 0xFFFF80, sombre = clNavy;
  TypeTSL ts{}, tc{};
  CouleurEnTSL(sombre, ts);
  CouleurEnTSL(clair, tc);
  const auto montee = BandesDegrade(RectGDI(0, 0, 4, 300), sombre, clair);
  ASSERT_FALSE(montee.empty());
  TypeTSL t{};
  CouleurEnTSL(montee.front().Couleur, t);
  EXPECT_EQ(montee.front().Luminance, ts.Luminance);
  EXPECT_NEAR(t.Teinte, ts.Teinte, 1);
  // Same colours in the other order: the luminance now starts from the light colour, but the hue
  // is still navy's. The tolerance of 1 leaves room for rounding on the way through RGB.
  const auto descente = BandesDegrade(RectGDI(0, 0, 4, 300), clair, sombre);
  ASSERT_FALSE(descente.empty());
  CouleurEnTSL(descente.front().Couleur, t);
  EXPECT_EQ(descente.front().Luminance, tc.Luminance);
  EXPECT_NEAR(t.Teinte, ts.Teinte, 1);
}

TEST(Dessin, DegradePlusDePasQueDePixels) {
  // White to black over 10 rows: 24 luminance units per row.
  const auto bandes = BandesDegrade(RectGDI(0, 5, 3, 15), clWhite, clBlack);
  ASSERT_EQ(bandes.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(bandes[i].Zone, RectGDI(0, 5 + i, 3, 6 + i));
    // 240 units over 10 rows give 24 per row, so the last row has 240 - 24 * 9 = 24 and black
    // itself is not reached.
    EXPECT_EQ(bandes[i].Luminance, 240 - 24 * i);
  }
}

// A zone without height or two identical colours give no band at all, and drawing then leaves the
// background alone. The probe at (5, 5) lies inside the second zone, so a stray red fill would
// show.
TEST(Dessin, DegradesSansRien) {
  struct {
    QRect Zone;
    TCouleur c1, c2;
  } cas[] = {{RectGDI(0, 10, 20, 10), clSilver, clGray}, {RectGDI(0, 0, 20, 50), clRed, clRed}};
  for (const auto& c : cas) {
    EXPECT_TRUE(BandesDegrade(c.Zone, c.c1, c.c2).empty());
    QImage image(30, 60, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    DessinerDegrade(p, c.Zone, c.c1, c.c2);
    p.end();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::magenta));
  }
  EXPECT_TRUE(BandesDegradeHorizontal(RectGDI(7, 0, 7, 20), clSilver, clGray).empty());
}

// Unlike identical colours, which give nothing, different colours of equal luminance still give
// one band covering the whole zone.
TEST(Dessin, LuminancesEgalesUneSeuleZone) {
  // Pure red and pure green share luminance 120: no division by a zero step.
  const QRect zone = RectGDI(2, 3, 40, 50);
  for (auto bandes : {BandesDegrade(zone, clRed, clLime), BandesDegradeHorizontal(zone, clRed, clLime)}) {
    ASSERT_EQ(bandes.size(), 1u);
    EXPECT_EQ(bandes[0].Zone, zone);
  }
}

TEST(Dessin, DegradeHorizontalDernierePisteNonEtiree) {
  // 100 columns for 61 steps: strips of 1 or 2 pixels from left to right; the columns
  // left over keep what was there.
  const QRect zone = RectGDI(10, 0, 110, 8);
  const auto pistes = BandesDegradeHorizontal(zone, clSilver, clGray);
  ASSERT_FALSE(pistes.empty());
  EXPECT_EQ(pistes.front().Zone.x(), 10);
  int gauche = 10;
  for (const auto& b : pistes) {
    EXPECT_EQ(b.Zone.x(), gauche);
    EXPECT_LE(b.Zone.width(), 2);
    EXPECT_EQ(b.Zone.y(), 0);
    EXPECT_EQ(Bas(b.Zone), 8);
    gauche = Droite(b.Zone);
  }
  // The last strip may stop short of the right edge, whereas the vertical bands above must end
  // exactly at the bottom of their zone.
  EXPECT_LE(gauche, 110);
  // Equal luminances take the falling branch in the horizontal routine: grey to grey-blue.
  const auto egales = BandesDegradeHorizontal(RectGDI(0, 0, 50, 2), clBlack, 0x000001);
  ASSERT_FALSE(egales.empty());
}

TEST(Dessin, AnneauxMontantsDuGrisAuClair) {
  // Grey (120) to $EBEBEB (221): 81 steps on radius 100, one unit per ring.
  const auto anneaux = AnneauxDegrade(100, clGray, 0xEBEBEB);
  ASSERT_FALSE(anneaux.empty());
  EXPECT_EQ(anneaux.front().Rayon, 100);
  EXPECT_EQ(anneaux.front().Luminance, 120);
  // Seeds one step outside the first ring (radius 100, luminance 120), so the strict comparisons
  // also hold on the first turn. Rings run from the outside in: each later disc is smaller, and
  // painting them in list order leaves the earlier ones visible as rings.
  int rayon = 101, lum = 119;
  for (const auto& a : anneaux) {
    EXPECT_LT(a.Rayon, rayon);
    EXPECT_GT(a.Rayon, 1);
    EXPECT_EQ(a.Luminance, lum + 1);
    rayon = a.Rayon;
    lum = a.Luminance;
  }
  // The inner colour's own luminance is a bound that the last ring stays below.
  EXPECT_LT(lum, 221);
}

// Going down, luminance drops at every ring, and exactly one drop exceeds a single unit. It must
// fall where the radius crosses half of the outer one, between a ring above 50 and the next at 50
// or less.
TEST(Dessin, AnneauxDescendantsMarcheAMiRayon) {
  const auto anneaux = AnneauxDegrade(100, 0xEBEBEB, clGray);
  ASSERT_GE(anneaux.size(), 2u);
  int saut = 0;
  for (std::size_t i = 1; i < anneaux.size(); ++i) {
    const int d = anneaux[i - 1].Luminance - anneaux[i].Luminance;
    EXPECT_GE(d, 1);
    if (d > 1) {
      ++saut;
      EXPECT_LE(anneaux[i].Rayon, 50);
      EXPECT_GT(anneaux[i - 1].Rayon, 50);
    }
  }
  EXPECT_EQ(saut, 1);
}

TEST(Dessin, AnneauxCasLimites) {
  EXPECT_TRUE(AnneauxDegrade(0, clGray, clWhite).empty());
  EXPECT_TRUE(AnneauxDegrade(-5, clGray, clWhite).empty());
  // Luminances 20 units apart or less: one disc of the outer colour.
  const auto un = AnneauxDegrade(30, clGray, 0x909090);
  ASSERT_EQ(un.size(), 1u);
  EXPECT_EQ(un[0].Rayon, 30);
  EXPECT_EQ(un[0].Luminance, 120);
  // More steps than pixels: several units per ring, never past the inner luminance.
  const auto serres = AnneauxDegrade(10, clBlack, clWhite);
  ASSERT_FALSE(serres.empty());
  // Radii stay above 1, so a radius of 10 leaves at most the nine values from 10 down to 2.
  EXPECT_LE(serres.size(), 9u);
  for (const auto& a : serres) EXPECT_LT(a.Luminance, 240);
}

// The left edge is 50 - (Taille - 1) / 2 in integer division, and the right edge lies Taille - 1
// further: 6 gives 48 and 53, 7 gives 47 and 53. A size of 0 gives a null rectangle.
TEST(Dessin, Carres) {
  struct {
    uint32_t Taille;
    QRect Attendu;
  } cas[] = {{5, RectGDI(48, 48, 52, 52)}, {6, RectGDI(48, 48, 53, 53)}, {7, RectGDI(47, 47, 53, 53)},
             {1, RectGDI(50, 50, 50, 50)}, {2, RectGDI(50, 50, 51, 51)}, {0, QRect()}};
  for (const auto& c : cas) EXPECT_EQ(RectangleCarre(QPoint(50, 50), c.Taille), c.Attendu) << c.Taille;

  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  // Size 7 around 10 spans 7 to 13 with 13 excluded, which is why pixel 12 is still border and
  // pixel 13 is still background. The size 0 call below must paint nothing.
  DessinerCarre(p, QPoint(10, 10), 7, clRed, clBlack);
  DessinerCarre(p, QPoint(2, 2), 0, clRed, clBlack);
  p.end();
  EXPECT_EQ(image.pixelColor(7, 7), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(12, 12), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(13, 13), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}

// Angle 0 points up and angles grow clockwise. Fractions are cut toward zero, not rounded: at pi/4
// with radius 100, 50 - 70.71 = -20.71 becomes -20. A result a hair under 50 therefore becomes 49,
// so a full turn does not come back to the x of angle 0.
TEST(Dessin, PointsSurCercle) {
  struct {
    uint32_t Rayon;
    double Angle;
    QPoint Attendu;
  } cas[] = {{10, 0, {50, 40}},          {10, M_PI / 2, {60, 49}},     {10, M_PI, {50, 60}},
             {10, 3 * M_PI / 2, {40, 50}}, {10, 2 * M_PI, {49, 40}}, {100, M_PI / 4, {120, -20}}};
  for (const auto& c : cas) {
    QPoint p;
    PointSurCercle(QPoint(50, 50), c.Rayon, p, c.Angle);
    EXPECT_EQ(p, c.Attendu) << c.Angle;
  }
}

// Positions 0 and 1 put the label to the right of the point, 2 and 3 to the left, both 9 pixels
// away: 100 + 9 = 109, and 100 - 9 = 91 for the right edge. The box is as wide as the last
// argument and 12 high, centred on the point; position 4 gives no box.
TEST(Dessin, LibelleDuPoint) {
  struct {
    uint8_t Position;
    QRect Attendu;
  } cas[] = {{0, RectGDI(109, 94, 139, 106)}, {1, RectGDI(109, 94, 139, 106)}, {2, RectGDI(61, 94, 91, 106)},
             {3, RectGDI(61, 94, 91, 106)},   {4, QRect()}};
  for (const auto& c : cas) EXPECT_EQ(RectangleLibellePoint(QPoint(100, 100), c.Position, 30), c.Attendu);

  QImage image(80, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(PolicePixels("Arial", 14));
  DessinerPointValeur(p, 30, 0, clBlue, QPoint(20, 20), (12 << 8) | 50);
  DessinerPointValeur(p, 30, 9, clBlue, QPoint(60, 20), (12 << 8) | 50);
  p.end();
  // The result of save is ignored, so the test does not depend on that folder being there.
  image.save("/tmp/i16/point-valeur.png");
  EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::blue));
  EXPECT_EQ(p.isActive(), false);
}

// Checks the stopping rule instead of fixed heights, since font metrics vary between machines. The
// height grows from Initiale until it meets the cap or the text reaches a height or width limit,
// so the result may itself touch or pass that limit.
TEST(Dessin, HauteurPoliceAjusteeAtteintUneLimite) {
  struct {
    int Initiale, Plafond, HauteurMax, LargeurMax;
  } cas[] = {{7, 30, 14, 200}, {7, 30, 100, 60}, {7, 9, 100, 500}, {20, 10, 100, 500}, {10, 16, 5, 500}};
  for (const auto& c : cas) {
    const int h = HauteurPoliceAjustee("Arial", 0, "MATHEMATIQUE", c.Initiale, c.Plafond, c.HauteurMax, c.LargeurMax);
    EXPECT_GE(h, c.Initiale);
    // A start at or above the cap comes back unchanged: 20 with a cap of 10 stays 20, so the cap
    // check below would not apply.
    if (c.Initiale >= c.Plafond) {
      EXPECT_EQ(h, c.Initiale);
      continue;
    }
    EXPECT_LE(h, c.Plafond);
    const QFontMetrics fm(PolicePixels("Arial", h));
    const bool limite = h == c.Plafond || fm.height() >= c.HauteurMax || fm.horizontalAdvance("MATHEMATIQUE") >= c.LargeurMax;
    EXPECT_TRUE(limite) << h;
    // One pixel less must have been under both limits, which proves that growth stopped at the
    // first size to reach one. This holds only if the height grew: a start of 10 with a limit of 5
    // may already be past it.
    if (h > c.Initiale) {
      const QFontMetrics avant(PolicePixels("Arial", h - 1));
      EXPECT_LT(avant.height(), c.HauteurMax);
      EXPECT_LT(avant.horizontalAdvance("MATHEMATIQUE"), c.LargeurMax);
    }
  }
}

}  // namespace
