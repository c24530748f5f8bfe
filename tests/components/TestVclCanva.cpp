/*
 * Checks a drawing destination that sends the same calls either to a printer or to a preview
 * image. The fixture joins a printer object writing to a temporary PDF, a destination built on it,
 * and an image inside a scroll box. Paper cases open a job, draw, close it and read the text back
 * from the file. Preview cases compare scale and image size with values worked out from the page,
 * then look at single pixels. The rest cover pages without a window, pages that disappear, and
 * calls refused according to whether a job is open.
 */
#include "ImageApercu.h"
#include "VclCanva.h"

#include "OutilsPdf.h"
#include "VCLGraphique.h"

#include <QScrollArea>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// No printer and an empty default name, so results do not depend on what is installed on the
// machine.
TSourceImprimantes SansImprimante() {
  return {[] { return QStringList(); }, [] { return QString(); }};
}

class Destination : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    Fichier = Dossier.filePath(u"pages.pdf"_s);
    I.FichierPdf = Fichier;
    // Without a frame the box's whole size is available to the image, which the fitting cases rely
    // on.
    Boite.setFrameShape(QFrame::NoFrame);
    Boite.resize(400, 300);
    Boite.setWidget(&Image);
    // Fixes the screen resolution, on which the preview scale depends, whatever the screen running
    // the tests.
    D.DpiEcranImpose = 96;
  }
  // The box takes the image; release it before both go.
  void TearDown() override { Boite.takeWidget(); }

  QTemporaryDir Dossier;
  QString Fichier;
  TVekPrinter I{SansImprimante()};
  TVekCanvasDestination D{I};
  QScrollArea Boite;
  TImageApercu Image;
};

// Rounds halves upward: 687.5 gives 688.
int Arrondi(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

TEST_F(Destination, DeuxPagesSurPapier) {
  D.SetSurImprimante(true);
  EXPECT_EQ(D.Echelle(), 100);
  I.Title = u"Deux pages"_s;
  I.BeginDoc();
  I.Canvas().Font = PolicePixels(u"Arial"_s, -60);
  QRect r(300, 300, 4000, 400);
  D.DessinerTexte(r, 0, 0, 0, DT_SINGLELINE, u"Première page : Dupont & Fils"_s);
  D.TextOut(300, 800, u"Sortie directe"_s);
  I.NewPage();
  I.Canvas().Font = PolicePixels(u"Arial"_s, -20);
  QRect r2(300, 300, 4000, 400);
  // 300 characters with Z as the 255th, so the point where the text is cut can be seen: everything
  // up to Z must be printed and no b after it.
  const QString long300 = QString(254, u'a') + u"Z"_s + QString(45, u'b');
  D.DessinerTexte(r2, 0, 0, 0, DT_SINGLELINE | DT_NOCLIP, long300);
  I.Canvas().Font = PolicePixels(u"Arial"_s, -60);
  QRect r3(300, 1000, 4000, 400);
  D.DessinerTexte(r3, 0, 0, 0, DT_SINGLELINE, u"Seconde page"_s);
  I.EndDoc();

  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"2"_s);
  const QStringList pages = TextePdf(Fichier).split(u'\f');
  // At least two, because a closing form feed can leave an empty last item; the assertion also
  // protects the indexing below.
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(u"Première page : Dupont & Fils"_s)) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains(u"Sortie directe"_s));
  EXPECT_TRUE(pages[1].contains(u"Seconde page"_s));
  EXPECT_TRUE(pages[1].contains(QString(254, u'a') + u"Z"_s));
  // The other text of this page has no b, so a single one would come from the part that must be
  // cut.
  EXPECT_FALSE(pages[1].contains(u'b'));
}

// Measuring needs no open job, unlike drawing. The width is given as a range because the font
// actually found may differ from one machine to another.
TEST_F(Destination, SurPapierLesMesuresSontEnPixelsImprimante) {
  D.SetSurImprimante(true);
  I.Canvas().Font = PolicePixels(u"Arial"_s, -100);
  const int largeur = D.TextWidth(u"Moyenne"_s);
  EXPECT_GT(largeur, 250);
  EXPECT_LT(largeur, 450);
  EXPECT_GE(D.TextHeight(u"Moyenne"_s), 100);
}

TEST_F(Destination, EchelleDeLApercuAvecZoom) {
  struct Cas {
    int Dpi;
    uint32_t Zoom;
    int Echelle;
  } cas[] = {{96, 100, 688}, {96, 50, 688}, {120, 100, 550}, {72, 200, 917}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Dpi * 1000 + c.Zoom);
    TVekCanvasDestination d(I);
    d.DpiEcranImpose = c.Dpi;
    d.SetAvecZoom(true);
    d.SetZoom(c.Zoom);
    // The box first: an image without a box brings the zoom back to 100.
    Image.FixerBoiteDefilement(&Boite);
    d.FixerImage(&Image);
    EXPECT_EQ(d.Echelle(), c.Echelle);
    EXPECT_EQ(d.Zoom(), c.Zoom);
    // Rounding happens twice, once to the page at zoom 100 and again after the zoom; doing it in
    // one step could be a pixel off.
    const int lp = Arrondi(I.PageWidth() * 100.0 / c.Echelle), hp = Arrondi(I.PageHeight() * 100.0 / c.Echelle);
    EXPECT_EQ(Image.width(), Arrondi(lp * c.Zoom / 100.0));
    EXPECT_EQ(Image.height(), Arrondi(hp * c.Zoom / 100.0));
    EXPECT_EQ(Image.Image.size(), Image.size());
  }
}

TEST_F(Destination, PageAjusteeALaBoite) {
  // The thickness of a scroll bar depends on the platform's style, so it is read rather than
  // assumed.
  const int barre = Boite.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &Boite);
  struct Cas {
    const char* Nom;
    int Orientation;
    bool PleinePage;
    QSize Boite;
  } cas[] = {
      {"portrait, largeur", 0, false, {400, 300}}, {"portrait, pleine page", 0, true, {400, 300}},
      {"paysage, hauteur", 1, false, {300, 400}},  {"paysage, pleine page", 1, true, {300, 400}},
      {"portrait, grande boite", 0, false, {2000, 2000}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    I.SetOrientation(c.Orientation);
    Boite.resize(c.Boite);
    TVekCanvasDestination d(I);
    d.DpiEcranImpose = 96;
    d.SetPleinePage(c.PleinePage);
    d.FixerImage(&Image);
    // Unlike in the zoom case, the box comes after the image: giving it must be enough to fit the
    // page again.
    Image.FixerBoiteDefilement(&Boite);
    const int w = Image.width(), h = Image.height();
    ASSERT_GT(w, 0);
    // The page width maps onto the image width with a viewport of 100.
    EXPECT_EQ(d.Echelle(), Arrondi(I.PageWidth() * 100.0 / w));
    // Pages keep their proportions within the rounding of the percentages.
    EXPECT_NEAR(static_cast<double>(h) / w, static_cast<double>(I.PageHeight()) / I.PageWidth(), 0.01);
    const bool portrait = c.Orientation == 0;
    // A box larger than the page does not enlarge it: the image keeps the size given by scale 688.
    if (c.Boite.width() >= 2000) {
      EXPECT_EQ(w, Arrondi(I.PageWidth() * 100.0 / 688));
    } else if (c.PleinePage) {
      // A full page fits in both directions, so neither scroll bar is needed.
      EXPECT_LT(w, c.Boite.width());
      EXPECT_LT(h, c.Boite.height());
    } else if (portrait) {
      // Fitted to the width left beside the vertical scroll bar, one percent short.
      EXPECT_LT(w, c.Boite.width() - barre);
      // With a bar of 16, for example, 384 pixels remain and the width must lie between 373 and
      // 383.
      EXPECT_GT(w, (c.Boite.width() - barre) * 97 / 100);
      EXPECT_GT(h, c.Boite.height());
    } else {
      // Landscape mirrors the portrait case: the height is fitted above the horizontal bar and the
      // width overflows.
      EXPECT_LT(h, c.Boite.height() - barre);
      EXPECT_GT(h, (c.Boite.height() - barre) * 97 / 100);
      EXPECT_GT(w, c.Boite.width());
    }
  }
}

TEST_F(Destination, SansBoiteLApercuGardeSaTailleEtLeZoomDevient100) {
  Image.resize(123, 77);
  D.SetAvecZoom(true);
  D.SetZoom(150);
  D.FixerImage(&Image);
  // The requested 150 is dropped: without a box the image keeps its own size, the bitmap takes
  // that size, and drawing is one to one.
  EXPECT_EQ(D.Zoom(), 100u);
  EXPECT_EQ(D.Echelle(), 100);
  EXPECT_EQ(Image.size(), QSize(123, 77));
  EXPECT_EQ(Image.Image.size(), QSize(123, 77));
}

TEST_F(Destination, LApercuReduitLesPixelsImprimante) {
  D.SetAvecZoom(true);
  D.SetZoom(100);
  // The zoom is already 100, so giving the image before its box loses nothing here.
  D.FixerImage(&Image);
  Image.FixerBoiteDefilement(&Boite);
  I.Canvas().Brush = QBrush(Qt::black);
  I.Canvas().Pen = QPen(Qt::black);
  // The left half of the page, in printer pixels.
  D.Rectangle(0, 0, I.PageWidth() / 2, I.PageHeight());
  const QImage& img = Image.Image;
  const int milieu = img.width() / 2;
  // Looking 3 pixels to each side of the middle leaves room for the rounding of the rectangle's
  // edge.
  EXPECT_EQ(img.pixel(milieu - 3, img.height() / 2), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(milieu + 3, img.height() / 2), qRgb(255, 255, 255));
  // A one-pixel line of the printer stays visible on the screen.
  I.Canvas().Pen = QPen(QColor(Qt::red), 1);
  D.MoveTo(0, I.PageHeight() / 2);
  D.LineTo(I.PageWidth(), I.PageHeight() / 2);
  int rouges = 0;
  // Rounding can shift the line by a pixel or so, hence five rows. Column milieu + 20 lies in the
  // white half, where only the line can be red.
  for (int y = img.height() / 2 - 2; y <= img.height() / 2 + 2; ++y)
    if (img.pixel(milieu + 20, y) == qRgb(255, 0, 0)) ++rouges;
  EXPECT_GE(rouges, 1);
}

// A preview page without any window: the destination draws on its bitmap as it is.
TEST_F(Destination, UnePageSansFenetreRecoitLeDessin) {
  TPageApercu Page;
  Page.Image = QImage(200, 100, QImage::Format_RGB32);
  Page.Image.fill(Qt::white);
  D.FixerImage(&Page);
  I.Canvas().Brush = QBrush(Qt::black);
  // No box means scale 100, so the rectangle covers exactly the left half of the 200-pixel bitmap.
  D.FillRect(QRect(0, 0, 100, 100));
  EXPECT_EQ(Page.Image.size(), QSize(200, 100));
  EXPECT_EQ(Page.Image.pixel(50, 50), qRgb(0, 0, 0));
  EXPECT_EQ(Page.Image.pixel(150, 50), qRgb(255, 255, 255));
}

// A page that goes while the destination draws on it is let go; drawing then falls to paper.
TEST_F(Destination, UnePageDetruiteEstLacheeParLaDestination) {
  {
    TPageApercu Page;
    Page.Image = QImage(50, 50, QImage::Format_RGB32);
    D.FixerImage(&Page);
  }
  // The destination no longer holds an image and no job is open, so drawing is refused; it accepts
  // a new page afterwards.
  EXPECT_THROW(D.FillRect(QRect(0, 0, 10, 10)), EVekPrinter);
  TPageApercu Autre;
  Autre.Image = QImage(20, 20, QImage::Format_RGB32);
  D.FixerImage(&Autre);
  EXPECT_EQ(Autre.Image.size(), QSize(20, 20));
}

TEST_F(Destination, MesurerUnTexteVideDonneUneLigne) {
  D.SetAvecZoom(true);
  D.FixerImage(&Image);
  Image.FixerBoiteDefilement(&Boite);
  I.Canvas().Font = PolicePixels(u"Arial"_s, -80);
  QRect r(100, 100, 1000, 1000);
  // The rectangle starts 1000 high and shrinks to one line, the height of a space, with its top
  // left corner unmoved.
  D.DessinerTexte(r, 0, 0, 0, DT_CALCRECT | DT_SINGLELINE, QString());
  EXPECT_NEAR(r.height(), D.TextHeight(u" "_s), 1);
  EXPECT_GE(r.height(), 80);
  EXPECT_EQ(r.topLeft(), QPoint(100, 100));
}

TEST_F(Destination, ReglagesRefusesPendantUnTravail) {
  D.SetSurImprimante(true);
  I.BeginDoc();
  // While a job is open these setters throw before changing anything: the destination is still on
  // paper and the zoom still at its starting 90.
  EXPECT_THROW(D.SetSurImprimante(false), EVekPrinter);
  EXPECT_THROW(D.SetZoom(50), EVekPrinter);
  EXPECT_THROW(D.FixerImage(&Image), EVekPrinter);
  EXPECT_TRUE(D.SurImprimante());
  EXPECT_EQ(D.Zoom(), 90u);
  I.EndDoc();
}

TEST_F(Destination, SurPapierSansTravailLeDessinEstRefuse) {
  D.SetSurImprimante(true);
  // Choosing paper is not enough: BeginDoc must come first.
  EXPECT_THROW(D.TextOut(0, 0, u"x"_s), EVekPrinter);
}
