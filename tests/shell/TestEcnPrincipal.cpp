#include "EcnPrincipal.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QRectF>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The relative luminance of a colour (sRGB), and the contrast ratio of two.
double Luminance(QColor c) {
  const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}
double Contraste(QColor a, QColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Titre {
  QColor Fond, PlusSombre, PlusClair;
};
// The colours of a menu title drawn on the bar: the most frequent one (the bar), the darkest and
// the lightest.
Titre CouleursDuTitre(const QImage& Image, const QRect& Zone) {
  std::map<QRgb, int> nombres;
  Titre t{Qt::white, Qt::white, Qt::black};
  for (int y = Zone.top(); y <= Zone.bottom(); ++y)
    for (int x = Zone.left(); x <= Zone.right(); ++x) {
      const QColor c = Image.pixelColor(x, y);
      ++nombres[c.rgb()];
      if (Luminance(c) < Luminance(t.PlusSombre)) t.PlusSombre = c;
      if (Luminance(c) > Luminance(t.PlusClair)) t.PlusClair = c;
    }
  t.Fond = QColor(std::max_element(nombres.begin(), nombres.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
  return t;
}

// A greyed menu title reads on the silver bar: dark grey well apart from the bar, over a light
// emboss; a title that can be used stays black.
TEST(BarreDesMenus, UnTitreGriseResteLisible) {
  TEcranPrincipal e;
  QMenu fichier(QStringLiteral("&Fichier")), editer(QStringLiteral("&Editer"));
  fichier.addAction(QStringLiteral("Ouvrir"));
  editer.addAction(QStringLiteral("Copier"));
  editer.menuAction()->setEnabled(false);
  e.FixerMenu({&fichier, &editer});
  e.resize(640, 200);
  e.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
  QMenuBar* barre = e.menuBar();
  const QImage image = barre->grab().toImage();
  ASSERT_FALSE(image.isNull());
  if (qEnvironmentVariableIsSet("ESKOLAN_GRAB")) image.save(QStringLiteral("/tmp/barre.png"));
  const qreal echelle = image.devicePixelRatio();
  const auto zone = [&](QMenu& m) {
    const QRect r = barre->actionGeometry(m.menuAction());
    return QRectF(QPointF(r.topLeft()) * echelle, QSizeF(r.size()) * echelle).toRect() & image.rect();
  };
  const Titre grise = CouleursDuTitre(image, zone(editer)), actif = CouleursDuTitre(image, zone(fichier));
  EXPECT_EQ(grise.Fond, QColor(0xC0, 0xC0, 0xC0)) << grise.Fond.name().toStdString();
  EXPECT_GE(Contraste(grise.PlusSombre, grise.Fond), 2.0) << grise.PlusSombre.name().toStdString();
  EXPECT_GT(Luminance(grise.PlusClair), Luminance(grise.Fond) + 0.2) << grise.PlusClair.name().toStdString();
  EXPECT_GE(Contraste(actif.PlusSombre, actif.Fond), 7.0) << actif.PlusSombre.name().toStdString();
  e.FixerMenu({});
}

}  // namespace
