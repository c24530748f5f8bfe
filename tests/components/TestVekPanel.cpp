#include "VekPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

namespace {

TEST(VekPanel, LargeurDuCadre) {
  struct {
    TBevelCut Inner, Outer;
    int Bevel, Bord;
    TBorderStyle Style;
    int Attendu;
  } cas[] = {{bvNone, bvRaised, 1, 0, bsNone, 1},   {bvRaised, bvLowered, 2, 3, bsNone, 7},
             {bvNone, bvNone, 4, 0, bsNone, 0},     {bvSpace, bvNone, 2, 0, bsSingle, 3},
             {bvLowered, bvRaised, 1, 2, bsSingle, 5}};
  for (auto& c : cas) {
    EXPECT_EQ(CalculerLargeurCadre(c.Inner, c.Outer, c.Bevel, c.Bord, c.Style), c.Attendu);
    TVekPanel p;
    p.SetBevelInner(c.Inner);
    p.SetBevelOuter(c.Outer);
    p.SetBevelWidth(c.Bevel);
    p.SetBorderWidth(c.Bord);
    p.SetBorderStyle(c.Style);
    EXPECT_EQ(p.LargeurCadre(), c.Attendu);
  }
  TVekPanel defaut;
  EXPECT_EQ(defaut.LargeurCadre(), 1);
  EXPECT_EQ(defaut.size(), QSize(185, 41));
}

TEST(VekPanel, EnfantsAlignesDansLeCadre) {
  TVekPanel p;
  p.resize(100, 60);
  p.show();
  auto* client = new QWidget(&p);
  auto* haut = new QWidget(&p);
  haut->resize(10, 12);
  FixerAlign(haut, alTop);
  FixerAlign(client, alClient);
  p.SetBevelInner(bvRaised);
  p.SetBevelOuter(bvLowered);
  p.SetBevelWidth(2);
  p.SetBorderWidth(3);
  EXPECT_EQ(haut->geometry(), QRect(7, 7, 86, 12));
  EXPECT_EQ(client->geometry(), QRect(7, 19, 86, 34));
  p.resize(120, 60);
  EXPECT_EQ(client->geometry(), QRect(7, 19, 106, 34));
}

// An aligned child shown or hidden, the panel shown or not meanwhile: once the panel is on
// screen, the client child takes what the left one leaves.
TEST(VekPanel, UnEnfantMontreOuCacheReplaceLesAutres) {
  for (const bool cacheEntreTemps : {false, true}) {
    SCOPED_TRACE(cacheEntreTemps ? "panneau caché pendant le changement" : "panneau à l'écran");
    TVekPanel p;
    p.SetBevelOuter(bvNone);
    p.resize(100, 40);
    auto* gauche = new QWidget(&p);
    gauche->resize(30, 40);
    FixerAlign(gauche, alLeft);
    auto* client = new QWidget(&p);
    FixerAlign(client, alClient);
    client->hide();
    p.show();
    QApplication::processEvents();
    // A child shown or hidden, the panel hidden meanwhile or not, then the panel on screen.
    const auto changer = [&](QWidget* Enfant, bool Visible) {
      if (cacheEntreTemps) p.hide();
      Enfant->setVisible(Visible);
      QApplication::processEvents();
      p.show();
      QApplication::processEvents();
    };
    changer(client, true);
    EXPECT_EQ(client->geometry(), QRect(30, 0, 70, 40));
    changer(gauche, false);
    EXPECT_EQ(client->geometry(), QRect(0, 0, 100, 40));
  }
}

TEST(VekPanel, LesBiseauxSontPeintsAvecLeursCouleurs) {
  TVekPanel p;
  p.resize(40, 30);
  p.SetColor(clWhite);
  p.SetBevelOuterLightColor(clRed);
  p.SetBevelOuterShadowColor(clBlue);
  p.SetBevelInnerLightColor(clLime);
  p.SetBevelInnerShadowColor(clYellow);
  p.SetBevelWidth(2);
  p.SetBorderWidth(1);
  p.SetBevelInner(bvLowered);
  const QImage i = p.grab().toImage();
  auto c = [&](int x, int y) { return QColor(i.pixel(x, y)); };
  // Outer raised: light on top and left, shadow on bottom and right (which owns the corners).
  EXPECT_EQ(c(0, 0), QColor(Qt::red));
  EXPECT_EQ(c(1, 27), QColor(Qt::red));
  EXPECT_EQ(c(1, 28), QColor(Qt::blue));
  EXPECT_EQ(c(0, 29), QColor(Qt::blue));
  EXPECT_EQ(c(39, 0), QColor(Qt::blue));
  EXPECT_EQ(c(38, 28), QColor(Qt::blue));
  // Border of width 1 in the panel's colour.
  EXPECT_EQ(c(2, 10), QColor(Qt::white));
  // Inner lowered: shadow on top and left.
  EXPECT_EQ(c(3, 3), QColor(Qt::yellow));
  EXPECT_EQ(c(4, 10), QColor(Qt::yellow));
  EXPECT_EQ(c(36, 10), QColor(Qt::green));
  EXPECT_EQ(c(10, 26), QColor(Qt::green));
  EXPECT_EQ(c(5, 5), QColor(Qt::white));
  // Disabled: the inside turns to the button face.
  p.SetEnabled(false);
  EXPECT_EQ(QColor(p.grab().toImage().pixel(10, 10)), CouleurQt(clBtnFace));
}

// A panel paints every pixel it covers, whatever its frame and size: Qt paints nothing beneath
// it, so a pixel it left would show what was there before.
TEST(VekPanel, LaPeintureCouvreToutLePanneau) {
  const struct {
    TBevelCut Inner, Outer;
    int Bevel, Bord;
    TBorderStyle Style;
    QSize Taille;
  } cas[] = {{bvNone, bvRaised, 1, 0, bsNone, {40, 30}},   {bvLowered, bvRaised, 2, 3, bsSingle, {40, 30}},
             {bvNone, bvNone, 1, 0, bsNone, {1, 1}},       {bvRaised, bvLowered, 3, 2, bsSingle, {5, 4}},
             {bvSpace, bvRaised, 2, 1, bsNone, {3, 17}}};
  for (const auto& c : cas) {
    TVekPanel p;
    EXPECT_TRUE(p.testAttribute(Qt::WA_OpaquePaintEvent));
    p.SetBevelInner(c.Inner);
    p.SetBevelOuter(c.Outer);
    p.SetBevelWidth(c.Bevel);
    p.SetBorderWidth(c.Bord);
    p.SetBorderStyle(c.Style);
    p.SetCaption(QStringLiteral("Titre"));
    p.resize(c.Taille);
    QImage image(c.Taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    p.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << c.Taille.width() << "x" << c.Taille.height() << " (" << x << ", " << y << ")";
  }
}

TEST(VekPanel, ActivationTransmiseAuxEnfants) {
  TVekPanel p;
  auto* a = new QWidget(&p);
  auto* b = new QWidget(&p);
  auto* imbrique = new TVekPanel(&p);
  auto* petit = new QWidget(imbrique);
  b->setEnabled(false);
  p.SetEnabled(false);
  EXPECT_FALSE(a->isEnabled());
  EXPECT_FALSE(imbrique->EnabledPropre());
  p.SetEnabled(true);
  EXPECT_TRUE(a->isEnabled());
  EXPECT_TRUE(b->isEnabled());  // enabled again, though it was disabled on its own
  EXPECT_TRUE(petit->isEnabled());
  petit->setEnabled(false);
  p.SetEnabled(false);
  p.SetEnabled(true);
  EXPECT_TRUE(petit->isEnabled());  // the nested panel passes it on
}

TEST(VekPanel, DesactiverLaFenetreNeChangePasLEtatPropreDesEnfants) {
  QWidget fenetre;
  auto* p = new TVekPanel(&fenetre);
  auto* b = new QWidget(p);
  b->setEnabled(false);
  fenetre.setEnabled(false);
  fenetre.setEnabled(true);
  EXPECT_TRUE(p->EnabledPropre());
  EXPECT_FALSE(b->isEnabled());
}

TEST(VekPanel, RedimensionnementEntoureLAlignement) {
  TVekPanel p;
  p.resize(100, 50);
  p.show();
  auto* enfant = new QWidget(&p);
  FixerAlign(enfant, alClient);
  p.Realigner();
  std::vector<std::string> traces;
  p.OnPreResize = [&](TVekCustomPanel* s) {
    EXPECT_EQ(s, &p);
    EXPECT_EQ(s->width(), 140);               // the new size already
    EXPECT_EQ(enfant->geometry().width(), 98);  // children still at their old places
    traces.push_back("pre");
  };
  p.OnPostResize = [&](TVekCustomPanel*) {
    EXPECT_EQ(enfant->geometry().width(), 138);
    traces.push_back("post");
  };
  p.resize(140, 50);
  EXPECT_EQ(traces, (std::vector<std::string>{"pre", "post"}));
  p.SetChargement(true);
  p.resize(150, 50);
  EXPECT_EQ(traces.size(), 2u);
  EXPECT_EQ(enfant->geometry().width(), 148);
}

TEST(VekPanel, UnEvenementQuiLeveNeTraversePasLaBoucle) {
  TVekPanel p;
  p.show();
  p.OnPreResize = [](TVekCustomPanel*) { throw std::runtime_error("mise en page"); };
  EXPECT_NO_THROW(p.resize(90, 40));
}

TEST(VekPanel, PanneauGraphiquePeintApresLePanneau) {
  TGraphicPanel g;
  g.resize(20, 20);
  g.SetColor(clWhite);
  int appels = 0;
  g.OnPaint = [&](TGraphicPanel* s, QPainter& canvas) {
    EXPECT_EQ(s, &g);
    ++appels;
    canvas.fillRect(QRect(5, 5, 2, 2), Qt::black);
  };
  const QImage i = g.grab().toImage();
  EXPECT_GE(appels, 1);
  EXPECT_EQ(QColor(i.pixel(5, 5)), QColor(Qt::black));
  EXPECT_EQ(QColor(i.pixel(10, 10)), QColor(Qt::white));
}

}  // namespace
