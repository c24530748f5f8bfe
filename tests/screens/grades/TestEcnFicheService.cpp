/*
 * Checks how two settings texts, top and left, become a window position kept within the screen,
 * then the size, title, stay-on-top flag and texts of a newly made window.
 */
#include "EcnFicheService.h"

#include <gtest/gtest.h>

namespace {

TEST(FicheService, SaPlaceVientDesReglagesBorneeParLEcran) {
  struct Cas {
    const char* Haut;
    const char* Gauche;
    QPoint Attendu;
  };
  const QSize ecran(1024, 768);
  // Each text is judged alone: "abc" gives the middle height, 768 / 2 = 384, while "30" is kept.
  // Points hold left before top.
  const Cas cas[] = {
      {"100", "200", {200, 100}},
      {"5000", "9000", {974, 718}},  // 50 pixels inside the bottom right edge
      {"", "", {512, 384}},          // the screen's centre
      {"abc", "30", {30, 384}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(PositionFicheService(QString::fromLatin1(c.Haut), QString::fromLatin1(c.Gauche), ecran), c.Attendu)
        << c.Haut << " " << c.Gauche;
}

TEST(FicheService, LaFenetre) {
  TFicheService f;
  EXPECT_EQ(f.size(), QSize(191, 224));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Fiche service"));
  EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(f.BtnFixerFiche->toolTip(), QStringLiteral("Fermer la fiche"));
  EXPECT_EQ(f.LabelInfo1->text(), QString::fromUtf8("Durée"));
}

}  // namespace
