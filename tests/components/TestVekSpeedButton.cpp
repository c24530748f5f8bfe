/*
 * Checks a glyph-and-caption button from its layout arithmetic up to its behaviour in a dialog.
 * The layout tests call free functions with a fake text measure, so their expected pixels depend
 * on no font. The others build real widgets and drive them through setters, simulated clicks,
 * dialog keys or a grabbed picture. Buttons that must act as a group are created under one parent
 * and given the same group index before any of them is put down. Expected values are written out
 * by hand, so a change in rounding or in a default shows up here.
 */
#include "VekSpeedButton.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A caption of n characters measures 7n x 13, on one line.
MesureLegende MesureFixe(int Caracteres) {
  // The width offered is ignored, so a text measured again gets the same answer and never wraps.
  return [Caracteres](int) { return QSize(7 * Caracteres, 13); };
}

struct CasDisposition {
  const char* Nom;
  ParametresDisposition P;
  int Caracteres;
  QPoint Glyphe;
  QRect Legende;
};

// Spacing, margins, offset and origin keep their defaults, which the expected pixels rely on.
// LegendeVide is set to false, so a glyph-only case must turn it back on.
ParametresDisposition Bouton(int W, int H, int GW, int GH, TVekButtonAlign Glyphe, TVekButtonAlign Legende) {
  ParametresDisposition p;
  p.Largeur = W;
  p.Hauteur = H;
  p.LargeurGlyphe = GW;
  p.HauteurGlyphe = GH;
  p.GlyphAlign = Glyphe;
  p.CaptionAlign = Legende;
  p.LegendeVide = false;
  return p;
}

std::vector<CasDisposition> Cas() {
  std::vector<CasDisposition> c;
  {  // the message box's button: 82 x 23, two glyphs of 9 x 19, glyph left with margin 6, caption right
    ParametresDisposition p = Bouton(82, 23, 9, 19, baLeft, baRight);
    p.GlyphHorizMargin = 6;
    // The caption starts at 6 + 9 + 4 = 19, the 4 being the gap left when Spacing is not set, and
    // its area runs up to 83. Vertically, (23 - 19) / 2 = 2 and (23 - 13) / 2 = 5.
    c.push_back({"boite de message", p, 2, {6, 2}, QRect(19, 5, 83 - 19, 13)});
  }
  {  // Spacing -1: the group is spread by thirds and the caption overlaps the glyph by one pixel
    ParametresDisposition p = Bouton(60, 20, 10, 10, baCenter, baCenter);
    p.Spacing = -1;
    // The caption is 3 * 7 = 21 wide, which leaves 60 - 10 - 21 = 29; a third of it, rounded down,
    // puts the glyph at 9. The caption follows at 9 + 10 - 1 = 18.
    c.push_back({"espacement -1", p, 3, {9, 5}, QRect(18, 4, 21, 13)});
  }
  {  // pressed, bevels 4 + 0: both move by 4
    ParametresDisposition p = Bouton(60, 20, 10, 10, baCenter, baCenter);
    p.Spacing = -1;
    p.Decalage = 4;
    c.push_back({"enfonce", p, 3, {13, 9}, QRect(22, 8, 21, 13)});
  }
  {  // group pushed left: the glyph, leftmost, starts at its own margin
    ParametresDisposition p = Bouton(80, 22, 16, 16, baLeft, baLeft);
    p.GlyphHorizMargin = 3;
    // The caption follows the glyph at 3 + 16 + 4 = 23.
    c.push_back({"groupe a gauche", p, 3, {3, 3}, QRect(23, 5, 21, 13)});
  }
  {  // group pushed right: the caption's right edge decides, at its margin 2
    ParametresDisposition p = Bouton(80, 22, 16, 16, baRight, baRight);
    p.CaptionHorizMargin = 2;
    // Worked from the right: the caption ends at 80 - 2 = 78 and so starts at 78 - 21 = 57, then
    // the glyph starts at 57 - 4 - 16 = 37.
    c.push_back({"groupe a droite", p, 3, {37, 3}, QRect(57, 5, 21, 13)});
  }
  {  // caption at the top, glyph at the bottom: the caption's lines span the whole text area
    ParametresDisposition p = Bouton(40, 60, 16, 16, baBottom, baTop);
    p.GlyphVertMargin = 2;
    p.CaptionVertMargin = 3;
    // The glyph's top is 60 - 2 - 16 = 42. The text area is one pixel wider than the button on
    // each side, hence -1 and 40 + 2 = 42.
    c.push_back({"legende en haut", p, 2, {12, 42}, QRect(-1, 3, 42, 13)});
  }
  {  // glyph only, centred
    ParametresDisposition p = Bouton(23, 22, 16, 16, baCenter, baCenter);
    p.LegendeVide = true;
    // Halves round up: (23 - 16) / 2 = 3.5 gives 4. The empty caption still has a position, just
    // after the glyph at 4 + 16 = 20 and at mid-height.
    c.push_back({"glyphe seul", p, 0, {4, 3}, QRect(20, 11, 0, 0)});
  }
  {  // a caption longer than its area is cut to it
    ParametresDisposition p = Bouton(40, 20, 0, 0, baCenter, baCenter);
    // Ten characters ask for 70 pixels and get 42, the button's width plus 2.
    c.push_back({"legende trop longue", p, 10, {0, 10}, QRect(0, 4, 42, 13)});
  }
  {  // the content rectangle of a flat button starts at (1, 1)
    ParametresDisposition p = Bouton(21, 20, 16, 16, baCenter, baCenter);
    p.LegendeVide = true;
    p.Origine = QPoint(1, 1);
    // The centring is done inside 21 x 20 and then shifted by the origin: 2.5 rounds to 3, plus 1
    // gives 4, and 2 plus 1 gives 3.
    c.push_back({"plat", p, 0, {4, 3}, QRect(20, 11, 0, 0)});
  }
  return c;
}

TEST(VekSpeedButton, DispositionDuGlypheEtDeLaLegende) {
  for (const CasDisposition& c : Cas()) {
    const Disposition d = CalculerDisposition(c.P, MesureFixe(c.Caracteres));
    EXPECT_EQ(d.PositionGlyphe, c.Glyphe) << c.Nom;
    EXPECT_EQ(d.RectangleLegende, c.Legende) << c.Nom;
  }
}

TEST(VekSpeedButton, UnTexteTropLargePourSaZoneEstMesureDeNouveau) {
  ParametresDisposition p = Bouton(82, 23, 9, 19, baLeft, baRight);
  p.GlyphHorizMargin = 6;
  p.Hauteur = 60;
  std::vector<int> largeurs;
  // The first answer, 70 wide, fits the 84 offered (82 + 2) but not the 83 - 19 = 64 left beside
  // the glyph, so a second measure at 64 is expected. The second answer is narrower and two lines
  // high.
  CalculerDisposition(p, [&](int Largeur) {
    largeurs.push_back(Largeur);
    return Largeur >= 84 ? QSize(70, 13) : QSize(50, 26);
  });
  ASSERT_EQ(largeurs.size(), 2u);
  EXPECT_EQ(largeurs[0], 84);
  EXPECT_EQ(largeurs[1], 64);
}

TEST(VekSpeedButton, NombreDeGlyphesSelonLaFormeDuBitmap) {
  struct {
    int L, H, Actuel, Attendu;
  } cas[] = {{18, 19, 2, 2}, {36, 18, 1, 2}, {72, 18, 1, 4}, {90, 18, 2, 1}, {18, 18, 3, 1}, {0, 0, 3, 3}};
  // The count is width over height when that is a whole number: 72 / 18 = 4. Five squares exceed
  // the maximum of 4 and give 1, while 18 x 19 and an empty bitmap keep the current count.
  for (auto& c : cas) EXPECT_EQ(NumGlyphsPourBitmap(c.L, c.H, c.Actuel), c.Attendu) << c.L << "x" << c.H;

  TVekSpeedButton b;
  // Too large a count is brought down to 4, whereas 0 is ignored and leaves the previous value.
  b.SetNumGlyphs(7);
  EXPECT_EQ(b.NumGlyphs(), 4);
  b.SetNumGlyphs(0);
  EXPECT_EQ(b.NumGlyphs(), 4);
  b.SetNumGlyphs(2);
  QImage feu(18, 19, QImage::Format_RGB32);
  feu.fill(QColor(0xC3, 0xC3, 0xC3));
  b.SetGlyph(feu);
  EXPECT_EQ(b.NumGlyphs(), 2);
  QImage carre(32, 16, QImage::Format_RGB32);
  b.SetGlyph(carre);
  EXPECT_EQ(b.NumGlyphs(), 2);
  b.SetNumGlyphs(1);
  b.SetGlyphTransparentColor(clRed);  // reassigns the bitmap: its shape gives the count again
  EXPECT_EQ(b.NumGlyphs(), 2);
}

TEST(VekSpeedButton, ImagesDesEtatsMasqueesParLaCouleurTransparente) {
  TVekSpeedButton b;
  // A grey with three equal channels reads the same in either channel order, so it matches the
  // QColor fill below.
  b.SetGlyphTransparentColor(0xC3C3C3);
  QImage bitmap(20, 10, QImage::Format_RGB32);
  bitmap.fill(QColor(0xC3, 0xC3, 0xC3));
  bitmap.setPixel(1, 1, qRgb(255, 0, 0));   // up image
  // With 20 x 10 the second image starts at x = 10, so this is pixel (1, 1) of that image.
  bitmap.setPixel(11, 1, qRgb(0, 0, 255));  // disabled image
  b.SetGlyph(bitmap);
  ASSERT_EQ(b.NumGlyphs(), 2);
  const QImage haut = b.ImageGlyphe(bsUp);
  ASSERT_EQ(haut.size(), QSize(10, 10));
  EXPECT_EQ(qAlpha(haut.pixel(0, 0)), 0);
  EXPECT_EQ(haut.pixel(1, 1), qRgb(255, 0, 0));
  // Down falls back to the up image below three glyphs; exclusive beyond the count uses image 0.
  EXPECT_EQ(b.ImageGlyphe(bsDown), haut);
  EXPECT_EQ(b.ImageGlyphe(bsExclusive), haut);
  EXPECT_EQ(b.ImageGlyphe(bsDisabled).pixel(1, 1), qRgb(0, 0, 255));
}

// A state's image is kept once drawn, and drawn again when what it comes from changes: the
// glyph, the transparent colour, the system colours of the embossed look.
TEST(VekSpeedButton, LesImagesGardeesSuiventLeGlypheEtLesCouleurs) {
  TVekSpeedButton b;
  b.SetGlyphTransparentColor(0xC3C3C3);
  QImage bitmap(10, 10, QImage::Format_RGB32);
  bitmap.fill(QColor(0xC3, 0xC3, 0xC3));
  bitmap.setPixel(1, 1, qRgb(0, 0, 0));
  b.SetGlyph(bitmap);
  EXPECT_EQ(b.ImageGlyphe(bsUp).pixel(1, 1), qRgb(0, 0, 0));
  const QPalette avant = QGuiApplication::palette();
  // With a single glyph there is no disabled image to cut out, so one is derived: the black pixel
  // takes the palette's Dark colour.
  EXPECT_EQ(b.ImageGlyphe(bsDisabled).pixel(1, 1), avant.color(QPalette::Dark).rgb());

  bitmap.setPixel(1, 1, qRgb(255, 0, 0));
  b.SetGlyph(bitmap);
  EXPECT_EQ(b.ImageGlyphe(bsUp).pixel(1, 1), qRgb(255, 0, 0));
  // The images are already drawn at this point; one kept by mistake would still show the red pixel
  // opaque.
  b.SetGlyphTransparentColor(clRed);
  EXPECT_EQ(qAlpha(b.ImageGlyphe(bsUp).pixel(1, 1)), 0);

  b.SetGlyphTransparentColor(0xC3C3C3);
  QPalette sombre = avant;
  sombre.setColor(QPalette::Dark, QColor(10, 20, 30));
  // The palette belongs to the whole application, so it is put back as soon as the pixel is read.
  // The last check then proves that the kept image follows the change back as well.
  QGuiApplication::setPalette(sombre);
  const QRgb ombre = b.ImageGlyphe(bsDisabled).pixel(1, 1);
  QGuiApplication::setPalette(avant);
  EXPECT_EQ(ombre, qRgb(10, 20, 30));
  EXPECT_EQ(b.ImageGlyphe(bsDisabled).pixel(1, 1), avant.color(QPalette::Dark).rgb());
}

TEST(VekSpeedButton, DownSeulementDansUnGroupeEtExclusif) {
  QWidget parent;
  TVekSpeedButton seul(&parent);
  // No group index has been set, so the request to go down is ignored.
  seul.SetDown(true);
  EXPECT_FALSE(seul.Down());

  TVekSpeedButton a(&parent), b(&parent), autre(&parent);
  a.SetGroupIndex(1);
  b.SetGroupIndex(1);
  autre.SetGroupIndex(2);
  autre.SetDown(true);
  a.SetDown(true);
  EXPECT_EQ(a.Etat(), bsExclusive);
  // Putting b down releases a, which shares its index, but leaves the button of group 2 alone.
  b.SetDown(true);
  EXPECT_FALSE(a.Down());
  EXPECT_TRUE(b.Down());
  EXPECT_TRUE(autre.Down());
  b.SetDown(false);  // a group without AllowAllUp keeps one button down
  EXPECT_TRUE(b.Down());
  a.SetAllowAllUp(true);  // told to the whole group
  EXPECT_TRUE(b.AllowAllUp());
  b.SetDown(false);
  EXPECT_FALSE(b.Down());
}

TEST(VekSpeedButton, LeClicDansUnGroupeBasculeDown) {
  QWidget parent;
  TVekSpeedButton b(&parent);
  // The size makes sure that the clicks at (5, 5) land inside the button.
  b.resize(40, 20);
  b.SetGroupIndex(3);
  b.SetAllowAllUp(true);
  int clics = 0;
  b.OnClick = [&](TVekSpeedButton* s) { EXPECT_EQ(s, &b); ++clics; };
  QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(b.Down());
  QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_FALSE(b.Down());
  EXPECT_EQ(clics, 2);
  b.setEnabled(false);
  QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(clics, 2);
}

// Return and Enter need a default button and Escape a cancel button; Control or Shift held with
// them refuses the key, but the keypad modifier does not. The caption's letter works without Alt
// and in either case, and a disabled button takes nothing.
TEST(VekSpeedButton, TouchesDeDialogue) {
  struct {
    bool Defaut, Annulation, Actif;
    int Touche;
    Qt::KeyboardModifiers Mod;
    const char* Texte;
    bool Clique;
  } cas[] = {
      {true, false, true, Qt::Key_Return, Qt::NoModifier, "\r", true},
      {true, false, true, Qt::Key_Enter, Qt::KeypadModifier, "\r", true},
      {false, false, true, Qt::Key_Return, Qt::NoModifier, "\r", false},
      {false, true, true, Qt::Key_Escape, Qt::NoModifier, "", true},
      {false, true, true, Qt::Key_Escape, Qt::ShiftModifier, "", false},
      {true, false, true, Qt::Key_Return, Qt::ControlModifier, "", false},
      {false, true, false, Qt::Key_Escape, Qt::NoModifier, "", false},
      {false, false, true, Qt::Key_R, Qt::NoModifier, "r", true},
      {false, false, true, Qt::Key_R, Qt::ShiftModifier, "R", true},
      {false, false, true, Qt::Key_E, Qt::NoModifier, "e", false},
      {false, false, false, Qt::Key_R, Qt::NoModifier, "r", false},
  };
  for (auto& c : cas) {
    QWidget parent;
    TVekSpeedButton b(&parent);
    b.SetCaption(QStringLiteral("&Retenter"));
    b.SetDefault(c.Defaut);
    b.Cancel = c.Annulation;
    b.setEnabled(c.Actif);
    int clics = 0;
    b.OnClick = [&](TVekSpeedButton*) { ++clics; };
    // The return value and the click count must agree: a key reported as handled has clicked
    // exactly once.
    EXPECT_EQ(b.TraiterToucheDialogue(c.Touche, c.Mod, QString::fromLatin1(c.Texte)), c.Clique) << c.Touche << " " << c.Texte;
    EXPECT_EQ(clics, c.Clique ? 1 : 0);
  }
}

TEST(VekSpeedButton, AccelerateurApresLEsperluette) {
  TVekSpeedButton b;
  b.SetCaption(QStringLiteral("&Oui"));
  // The accelerator comes back in lower case. A doubled ampersand is a literal one and is skipped,
  // and a caption without a marker gives a null character.
  EXPECT_EQ(b.Accelerateur(), QChar(u'o'));
  b.SetCaption(QStringLiteral("Pile && &Face"));
  EXPECT_EQ(b.Accelerateur(), QChar(u'f'));
  b.SetCaption(QStringLiteral("OK"));
  EXPECT_TRUE(b.Accelerateur().isNull());
}

TEST(VekSpeedButton, LeClicDonneSonResultatAuDialogue) {
  QDialog d;
  TVekSpeedButton aide(&d), oui(&d);
  // A result of 0 leaves the dialog open; any other value tried here, 6, closes it and becomes its
  // result.
  aide.ModalResult = 0;
  oui.ModalResult = 6;
  d.show();
  aide.Click();
  EXPECT_TRUE(d.isVisible());
  oui.Click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), 6);
}

TEST(VekSpeedButton, LeCadreEnfonceEchangeLesCouleurs) {
  QWidget parent;
  TVekSpeedButton b(&parent);
  b.resize(30, 20);
  // Without a group index SetDown(true) would have no effect and the colours would not swap.
  b.SetGroupIndex(1);
  b.SetBorderStyle(bsNone);
  b.BevelOuterLightColor = clRed;
  b.BevelOuterShadowColor = clBlue;
  QImage haut = b.grab().toImage();
  // With no border the outer bevel reaches the widget's edge, so the corners (0, 0) and (29, 19)
  // of a 30 x 20 button show its light and shadow colours.
  EXPECT_EQ(QColor(haut.pixel(0, 0)), QColor(Qt::red));
  EXPECT_EQ(QColor(haut.pixel(29, 19)), QColor(Qt::blue));
  b.SetDown(true);
  QImage bas = b.grab().toImage();
  EXPECT_EQ(QColor(bas.pixel(0, 0)), QColor(Qt::blue));
  EXPECT_EQ(QColor(bas.pixel(29, 19)), QColor(Qt::red));
}

}  // namespace
