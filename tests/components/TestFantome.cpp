/*
 * Checks the label that follows the pointer during a drag or as a hint. Placement is tested first
 * as plain arithmetic, without a widget. Then the one shared ghost goes through its life in a
 * single sequence, each step acting on the ghost the previous one left, so the order of the blocks
 * matters. The default colours come last, as a pure function.
 */
#include "Fantome.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// The ghost sits 3 pixels right of and below the pointer, a negative coordinate counting as 0, and
// its width is the text's plus 5: 60 gives 65. Without Garder the right limit uses the old width,
// so at x 600 the 132 pixels fit and the new 305 run past the edge; with it the ghost moves back
// to 492.
TEST(Fantome, PlaceAPresDuPointeurEtDansLEcran) {
  const QSize ecran(800, 600), taille(132, 23);
  struct {
    QPoint P;
    int Texte;
    bool Garder;
    QRect Attendu;
  } cas[] = {
      {{-10, 50}, 60, false, QRect(3, 53, 65, 23)},
      {{100, -4}, 60, false, QRect(103, 3, 65, 23)},
      {{790, 590}, 60, false, QRect(800 - 132 - 3, 600 - 23 - 3, 65, 23)},
      // kept on screen with its new width: 3 pixels inside the right edge
      {{790, 590}, 200, true, QRect(800 - 205 - 3, 600 - 23 - 3, 205, 23)},
      {{600, 10}, 300, true, QRect(800 - 305 - 3, 13, 305, 23)},
      {{600, 10}, 300, false, QRect(603, 13, 305, 23)},
  };
  for (auto& c : cas) EXPECT_EQ(LimitesFantome(c.P, taille, c.Texte, ecran, c.Garder), c.Attendu) << c.P.x();
}

TEST(Fantome, CreationEtCouleurs) {
  TListeFantome liste;
  liste.LargeurColonne = 90;
  liste.HauteurLigne = 18;
  liste.Suppression = true;
  CreerFantomeGlissement(liste);
  ASSERT_TRUE(Fantome);
  EXPECT_EQ(Fantome->Caption(), "Selection");
  EXPECT_EQ(Fantome->size(), QSize(90, 18));
  EXPECT_EQ(Fantome->Couleur, clRed);
  EXPECT_EQ(Fantome->CouleurTexte, clWhite);
  EXPECT_FALSE(Fantome->Cadre);

  liste.Suppression = false;
  CreerFantomeGlissement(liste);  // one ghost at most
  EXPECT_EQ(Fantome->Couleur, clGreen);

  CreerFantomeAide(liste);
  EXPECT_EQ(Fantome->Couleur, 0xE1FFFFu);
  EXPECT_EQ(Fantome->CouleurTexte, clBlack);
  EXPECT_TRUE(Fantome->Cadre);
  EXPECT_FALSE(Fantome->font().bold());

  Fantome->SetCaption(QString(40, u'x'));
  PlacerFantome(QPoint(10, 10), true);
  EXPECT_EQ(Fantome->width(), QFontMetrics(Fantome->font(), Fantome.data()).horizontalAdvance(QString(40, u'x')) + 5);

  // Valid positions run from 0 to one less than the size: in a zone of 100 by 50, (99, 49) is the
  // last point inside and x = 100 is already out.
  PlacerFantomeLigne(QPoint(10, 10), QPoint(-1, 5), 100, 50);
  EXPECT_EQ(Fantome->Couleur, clRed);
  EXPECT_EQ(Fantome->CouleurTexte, clWhite);
  PlacerFantomeLigne(QPoint(10, 10), QPoint(99, 49), 100, 50);
  EXPECT_EQ(Fantome->Couleur, clYellow);
  EXPECT_EQ(Fantome->CouleurTexte, clBlack);
  PlacerFantomeLigne(QPoint(10, 10), QPoint(100, 49), 100, 50);
  EXPECT_EQ(Fantome->Couleur, clRed);

  const QImage i = Fantome->grab().toImage();
  EXPECT_EQ(QColor(i.pixel(0, 0)), QColor(Qt::white));  // the frame of the hint ghost, in the text colour
  LibererFantome();
  EXPECT_FALSE(Fantome);
  // Releasing when no ghost exists must do nothing.
  LibererFantome();
  EXPECT_FALSE(Fantome);
}

TEST(Fantome, CouleursParDefaut) {
  struct {
    bool Dessus, Suppression;
    TCouleur Fond;
  } cas[] = {{true, true, 0x800000}, {true, false, 0x800000}, {false, true, 0x0000FF}, {false, false, 0x008000}};
  // Suppression only counts when Dessus is false; over a target both cases share one background.
  for (auto& c : cas) {
    TCouleur fond = 0, texte = 0;
    CouleursFantomeParDefaut(c.Dessus, c.Suppression, fond, texte);
    EXPECT_EQ(fond, c.Fond);
    EXPECT_EQ(texte, clWhite);
  }
}

}  // namespace
