/*
 * Checks the GDI-style drawing helpers against exact pixels, Qt's own output and worked
 * arithmetic. Shapes are drawn into a small image and their pixels counted; slanted lines are also
 * printed to PDF and turned back into an image. Text is measured and drawn, and what reaches a
 * widget is compared with QPainter::drawText. The last tests cover font substitution and sizes,
 * including requests from several threads at once. They rely on the Liberation and DejaVu fonts
 * and on pdftoppm being installed.
 */
#include "VCLGraphique.h"

#include <QFileInfo>
#include <QWidget>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <thread>
#include <vector>

namespace {

// A TCouleur holds blue in the high byte and red in the low one: 0x804000 is blue 0x80, green
// 0x40, red 0x00. Swapping the two ends would still pass for a grey, hence the uneven values.
TEST(VCLGraphique, CouleursBleuDansLOctetHaut) {
  struct {
    TCouleur TColor;
    QColor Attendu;
  } cas[] = {{0xFFFF80, QColor(0x80, 0xFF, 0xFF)}, {0x804000, QColor(0x00, 0x40, 0x80)},
             {clRed, QColor(255, 0, 0)},          {clNavy, QColor(0, 0, 128)},
             {clOlive, QColor(128, 128, 0)},      {0xE1FFFF, QColor(0xFF, 0xFF, 0xE1)}};
  for (auto& c : cas) EXPECT_EQ(CouleurQt(c.TColor), c.Attendu) << std::hex << c.TColor;
  for (auto& c : cas) EXPECT_EQ(CouleurDeQt(c.Attendu), c.TColor) << std::hex << c.TColor;  // and back
  // System colours have no fixed RGB: they are looked up in the application palette, so the
  // expected values are read from it too.
  const QPalette pal = QGuiApplication::palette();
  EXPECT_EQ(CouleurQt(clBtnFace), pal.color(QPalette::Button));
  EXPECT_EQ(CouleurQt(clHighlight), pal.color(QPalette::Highlight));
  EXPECT_EQ(CouleurQt(clWindow), pal.color(QPalette::Base));
}

// Computes a*b/c rounded to nearest, halves going away from zero: 7/2 gives 4 and -7/2 gives -4,
// while 32*72/120 = 19.2 gives 19. A zero divisor returns -1 instead of dividing.
TEST(VCLGraphique, MulDivArrondiEtDiviseurNul) {
  struct {
    int a, b, c, r;
  } cas[] = {{7, 1, 2, 4}, {-7, 1, 2, -4}, {5, 1, 2, 3}, {5, 3, 0, -1}, {32, 72, 120, 19}, {10, 96, 72, 13}, {9, 120, 72, 15}};
  for (auto& c : cas) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.r) << c.a << "*" << c.b << "/" << c.c;
}

// The canvas starts opaque white, so a pixel the drawing leaves alone stays white and black ones
// can be counted.
QImage Dessin(const std::function<void(QPainter&)>& f) {
  QImage i(20, 20, QImage::Format_RGB32);
  i.fill(Qt::white);
  QPainter p(&i);
  f(p);
  return i;
}

// Counts exact black only: a pixel softened by antialiasing would be missed and make the totals
// fail.
int Noirs(const QImage& i) {
  int n = 0;
  for (int y = 0; y < i.height(); ++y)
    for (int x = 0; x < i.width(); ++x) n += QColor(i.pixel(x, y)) == QColor(Qt::black);
  return n;
}

// The rectangle from (2,3) to (7,9) covers x 2..6 and y 3..8, outline included: 5 * 6 pixels. A
// line leaves out its end point, so (1,5) to (4,8) paints (1,5), (2,6) and (3,7) only.
TEST(VCLGraphique, LesBordsDroitEtBasSontExclus) {
  const QImage r = Dessin([](QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    RectangleGDI(p, RectGDI(2, 3, 7, 9));
  });
  EXPECT_EQ(Noirs(r), 5 * 6);
  const QImage l = Dessin([](QPainter& p) {
    p.setPen(Qt::black);
    LigneGDI(p, {1, 1}, {6, 1});
    LigneGDI(p, {1, 5}, {4, 8});
  });
  EXPECT_EQ(Noirs(l), 5 + 3);
  EXPECT_EQ(QColor(l.pixel(6, 1)), QColor(Qt::white));
  EXPECT_EQ(QColor(l.pixel(3, 7)), QColor(Qt::black));
  EXPECT_EQ(QColor(l.pixel(4, 8)), QColor(Qt::white));
}

// On paper a slanted line is one segment: the same place as the pixel walk, a tiny file.
TEST(VCLGraphique, UneLigneInclineeSurPapierEstUnSeulTrait) {
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(QStringLiteral("ligne.pdf"));
  {
    // The block ends the painter, then the printer, so the PDF is complete before its size is read
    // and pdftoppm opens it.
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(fichier);
    imprimante.setResolution(600);
    QPainter p(&imprimante);
    p.setPen(Qt::black);
    for (int i = 0; i < 50; ++i) LigneGDI(p, {100 + 20 * i, 2100}, {2100 + 20 * i, 100});
  }
  const QFileInfo info(fichier);
  ASSERT_TRUE(info.exists());
  // Walking pixel by pixel would take about 2,000 steps for each of the 50 lines; the size limit
  // catches a return to that.
  EXPECT_LT(info.size(), 20000);
  QProcess outil;
  // With -singlefile the output name gets no page number, so the image is exactly ligne.png.
  outil.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-gray"),
                                          QStringLiteral("-png"), QStringLiteral("-singlefile"), fichier,
                                          dossier.filePath(QStringLiteral("ligne"))});
  ASSERT_TRUE(outil.waitForFinished(20000));
  const QImage image(dossier.filePath(QStringLiteral("ligne.png")));
  ASSERT_FALSE(image.isNull());
  // Fifty lines 2,000 pixels long at 600 dpi leave marks over 200 pixels across at 60 dpi.
  int marques = 0;
  // A thin line scaled down ten times comes out pale grey, so what is nearly white still counts as
  // a mark.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) marques += qGray(image.pixel(x, y)) < 250;
  // The limit is five lines' worth of the fifty, which leaves room for overlapping marks and
  // rendering differences.
  EXPECT_GT(marques, 200 * 5);
}

// The rectangle is both input and output: two rings take 2 pixels off each side, so 10 by 8
// becomes 6 by 4 at (2,2). In each ring the top-right and bottom-left corners take the second
// colour, as (9,0) and (0,7) show.
TEST(VCLGraphique, Cadre3DRetrecitLeRectangle) {
  QRect r(0, 0, 10, 8);
  const QImage i = Dessin([&](QPainter& p) { Cadre3D(p, r, Qt::red, Qt::blue, 2); });
  EXPECT_EQ(r, QRect(2, 2, 6, 4));
  EXPECT_EQ(QColor(i.pixel(0, 0)), QColor(Qt::red));
  EXPECT_EQ(QColor(i.pixel(8, 0)), QColor(Qt::red));
  EXPECT_EQ(QColor(i.pixel(9, 0)), QColor(Qt::blue));
  EXPECT_EQ(QColor(i.pixel(0, 7)), QColor(Qt::blue));
  EXPECT_EQ(QColor(i.pixel(1, 1)), QColor(Qt::red));
  EXPECT_EQ(QColor(i.pixel(8, 6)), QColor(Qt::blue));
  EXPECT_EQ(QColor(i.pixel(2, 2)), QColor(Qt::white));
}

TEST(VCLGraphique, DrapeauxDeTexte) {
  struct {
    uint32_t DT;
    int Qt;
  } cas[] = {
      {DT_LEFT, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic},
      // vertical placement only applies to a single line
      {DT_RIGHT | DT_VCENTER, Qt::AlignRight | Qt::AlignTop | Qt::TextShowMnemonic},
      {DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine},
      {DT_WORDBREAK | DT_EXPANDTABS | DT_NOCLIP,
       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextDontClip | Qt::TextShowMnemonic},
  };
  // Mnemonics are on unless DT_NOPREFIX is given, the reverse of Qt, where TextShowMnemonic must
  // be asked for.
  for (auto& c : cas) EXPECT_EQ(DrapeauxTexteQt(c.DT), c.Qt) << std::hex << c.DT;
  // On a single line the break is removed without a space in its place; otherwise CR LF is reduced
  // to LF.
  EXPECT_EQ(TexteSelonDrapeaux("a\r\nb", DT_SINGLELINE), "ab");
  EXPECT_EQ(TexteSelonDrapeaux("a\r\nb", 0), "a\nb");
}

TEST(VCLGraphique, MesureDeTexte) {
  const QFont f = PolicePixels("Arial", -13, true);
  // An empty text measures 0 by 0 and does not keep the width of the box passed in.
  EXPECT_EQ(MesurerTexte(f, QRect(5, 5, 100, 0), QString(), DT_CALCRECT).size(), QSize(0, 0));
  const QRect une = MesurerTexte(f, QRect(0, 0, 60, 0), "un deux trois quatre cinq", DT_CALCRECT | DT_SINGLELINE);
  // With DT_WORDBREAK the box width is the wrapping limit, whereas the single line above runs past
  // it.
  const QRect plusieurs = MesurerTexte(f, QRect(0, 0, 60, 0), "un deux trois quatre cinq", DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GT(une.width(), 60);
  EXPECT_LE(plusieurs.width(), 60);
  EXPECT_GE(plusieurs.height(), 3 * une.height());
  // The mnemonic marker takes no room, a doubled one is one character.
  EXPECT_LT(MesurerTexte(f, QRect(), "&Oui", DT_CALCRECT).width(), MesurerTexte(f, QRect(), "&Oui", DT_CALCRECT | DT_NOPREFIX).width());
}

// A drawn text gives back the height its measure gives, whether it is laid out once (one
// line) or measured first (lines).
TEST(VCLGraphique, UnTexteDessineRendLaHauteurDeSaMesure) {
  const struct {
    QFont Police;
    int Dpi;
  } polices[] = {{PolicePoints("Arial", 9, true), 96},  {PolicePixels("Arial", -13, false), 96},
                 {PolicePoints("Times New Roman", 12), 96}, {PolicePoints("Courier New", 8), 96},
                 {PolicePoints("Arial", 10), 600},         {PolicePoints("Arial", 7, true), 300}};
  const struct {
    const char* Texte;
    uint32_t Drapeaux;
  } textes[] = {{"Delacroix-Montmorency Anne-Sophie", DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX},
                {"12,50", DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
                {"Maïwenn Œuvre d'Été", DT_LEFT},
                {"ligne une\nligne deux", DT_LEFT},
                {"ligne une\r\nligne deux", DT_SINGLELINE | DT_CENTER},
                {"un deux trois quatre cinq six", DT_WORDBREAK | DT_CENTER},
                {"&Fichier", DT_LEFT}};
  for (const auto& f : polices) {
    QImage image(200, 120, QImage::Format_RGB32);
    // The resolution is set before the painter opens because fonts in points are scaled by it; 96
    // dpi becomes 3780 dots per metre.
    image.setDotsPerMeterX(qRound(f.Dpi / 0.0254));
    image.setDotsPerMeterY(qRound(f.Dpi / 0.0254));
    QPainter p(&image);
    p.setFont(f.Police);
    for (const auto& t : textes) {
      const QString texte = QString::fromUtf8(t.Texte);
      QRect mesure(0, 0, 60, 0);
      const int attendue = DessinerTexte(p, mesure, texte, t.Drapeaux | DT_CALCRECT);
      // This box has its own height, unlike the measured one: the value returned must come from
      // the text, not from the box.
      QRect zone(0, 0, 60, 40);
      EXPECT_EQ(DessinerTexte(p, zone, texte, t.Drapeaux), attendue) << t.Texte << " " << f.Police.toString().toStdString() << " " << f.Dpi;
    }
  }
}

// A text drawn on a screen is drawn as Qt draws it, the first time and again once its line is
// kept: placed in its box, clipped to it or not, in the painter's pen.
TEST(VCLGraphique, UnTexteDessineSurUnEcranEstCeluiDeQt) {
  const QFont polices[] = {PolicePoints("Arial", 9, true), PolicePixels("Arial", -13, false), PolicePoints("Times New Roman", 12),
                           PolicePoints("Courier New", 8)};
  const char* const textes[] = {"Delacroix-Montmorency Anne-Sophie", "12,50", "Maïwenn Œuvre d'Été", "  deux espaces  ",
                                "&Fichier", "ligne une\nligne deux", "ligne une\r\nligne deux", "nom\tprénom",
                                "Moyenne des devoirs du trimestre"};
  // DrawText's flags, or Qt's drawn through DessinerTexteQt.
  const struct {
    uint32_t DT;
    int Qt;
  } drapeaux[] = {{DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, 0},
                  {DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, 0},
                  {DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX, 0},
                  {DT_CENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX, 0},
                  {DT_LEFT, 0},
                  {DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, 0},
                  {DT_RIGHT | DT_NOPREFIX, 0},
                  {DT_WORDBREAK | DT_CENTER | DT_NOPREFIX, 0},
                  {DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX, 0},
                  {0, Qt::AlignCenter | Qt::TextWordWrap},
                  {0, Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap | Qt::TextDontClip}};
  const QRect boites[] = {QRect(3, 2, 61, 17), QRect(1, 1, 230, 30), QRect(2, 3, 97, 45)};
  // Painting goes through a real widget so that the helpers meet a screen device rather than a
  // plain image.
  struct Ecran : QWidget {
    std::function<void(QPainter&)> Peindre;
    void paintEvent(QPaintEvent*) override {
      QPainter p(this);
      p.fillRect(rect(), Qt::white);
      Peindre(p);
    }
  };
  // Each case in its own cell of a grid, on a screen drawn through DessinerTexte or
  // DessinerTexteQt and on one drawn by Qt.
  const auto peindre = [&](QPainter& p, bool parQt) {
    int cellule = 0;
    for (const QFont& police : polices)
      for (const char* texte : textes)
        for (const auto& d : drapeaux)
          for (const QRect& boite : boites) {
            // Cells are 240 by 50, four to a row: cell 5 starts at (240,50). The boxes fit inside,
            // though unclipped text may spill over, equally on both sides.
            const QPoint origine((cellule % 4) * 240, (cellule / 4) * 50);
            ++cellule;
            p.setFont(police);
            // The counter has already moved on, so the pens run black, red, none, red, black,
            // none. Changing them between cells shows whether a kept text wrongly keeps its colour
            // as well.
            p.setPen(cellule % 3 == 0 ? QPen(Qt::NoPen) : QPen(cellule % 2 == 0 ? Qt::red : Qt::black));
            QRect zone = boite.translated(origine);
            const QString t = QString::fromUtf8(texte);
            if (d.Qt != 0 && parQt) p.drawText(zone, d.Qt, t);
            else if (d.Qt != 0) DessinerTexteQt(p, zone, d.Qt, t);
            else if (parQt) p.drawText(zone, DrapeauxTexteQt(d.DT), TexteSelonDrapeaux(t, d.DT));
            else DessinerTexte(p, zone, t, d.DT);
          }
  };
  const int cases = int(std::size(polices) * std::size(textes) * std::size(drapeaux) * std::size(boites));
  // The row count is rounded up: 4 fonts, 9 texts, 11 flag sets and 3 boxes make 1,188 cells,
  // hence 297 rows.
  const QSize taille(4 * 240, ((cases + 3) / 4) * 50);
  Ecran qt, nous;
  qt.resize(taille);
  nous.resize(taille);
  qt.Peindre = [&](QPainter& p) { peindre(p, true); };
  nous.Peindre = [&](QPainter& p) { peindre(p, false); };
  // grab() runs paintEvent into a pixmap, so neither widget has to be shown.
  const QImage attendue = qt.grab().toImage();
  EXPECT_EQ(nous.grab().toImage(), attendue);
  // Painted again: the texts kept the first time are drawn from what was kept.
  EXPECT_EQ(nous.grab().toImage(), attendue);
}

TEST(VCLGraphique, PolicesDeRemplacement) {
  EXPECT_EQ(NomPoliceInstallee("Arial"), "Liberation Sans");
  EXPECT_EQ(NomPoliceInstallee("MS Sans Serif"), "Liberation Sans");
  EXPECT_EQ(NomPoliceInstallee("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(NomPoliceInstallee("DejaVu Sans"), "DejaVu Sans");
  // Points become pixels as size * dpi / 72, rounded: 10 at 96 dpi is 13.33, so 13, and 9 at 120
  // dpi is 15.
  EXPECT_EQ(PolicePoints("Arial", 10, true, 96).pixelSize(), 13);
  EXPECT_EQ(PolicePoints("Arial", 9, false, 120).pixelSize(), 15);
  EXPECT_EQ(PolicePixels("Arial", -13).pixelSize(), 13);
  // A negative size is the pixel size itself; a positive one is the height of the whole cell, so
  // the font must be smaller than 16 for its line height to come to about 16.
  const QFont cellule = PolicePixels("Arial", 16);
  EXPECT_LT(cellule.pixelSize(), 16);
  EXPECT_NEAR(QFontMetrics(cellule).height(), 16, 1);
}

// Qt builds font engines per thread: a cell height measured on another thread (the start measures
// them on its font thread) is the one an engine of this thread gives, and fonts scaled by it too.
TEST(VCLGraphique, UneCelluleMesureeSurUnAutreFilEstCelleDeCeFil) {
  struct Cas {
    const char* Nom;
    bool Gras;
  };
  const Cas cas[] = {{"Arial", false}, {"Arial", true}, {"Times New Roman", false}, {"Times New Roman", true},
                     {"Courier New", false}, {"Courier New", true}, {"DejaVu Sans", false}};
  std::vector<int> ailleurs;
  // Joined at once: the results are read only after the thread has finished writing them.
  std::thread([&] {
    for (const Cas& c : cas) ailleurs.push_back(CelluleMillePixels(c.Nom, c.Gras));
  }).join();
  ASSERT_EQ(ailleurs.size(), std::size(cas));
  for (std::size_t i = 0; i < std::size(cas); ++i) {
    QFont f(NomPoliceInstallee(cas[i].Nom));
    f.setBold(cas[i].Gras);
    f.setPixelSize(1000);
    const int ici = QFontMetrics(f).height();
    EXPECT_GT(ici, 1000) << cas[i].Nom;
    EXPECT_EQ(ailleurs[i], ici) << cas[i].Nom << " " << cas[i].Gras;
    EXPECT_EQ(CelluleMillePixels(cas[i].Nom, cas[i].Gras), ici);
    // The cell height at 1,000 pixels serves as the scale: if it were 1,150, a cell of 13 would
    // give 13 * 1000 / 1150 = 11.3, so 11 pixels.
    EXPECT_EQ(PolicePixels(cas[i].Nom, 13, cas[i].Gras).pixelSize(), MulDiv(13, 1000, ici));
  }
}

// The start asks for fonts on its font thread while the main thread builds its windows.
TEST(VCLGraphique, DesPolicesDemandeesSurPlusieursFilsALaFois) {
  constexpr int Fils = 4, Tailles = 300;
  std::vector<std::thread> fils;
  // Sized before the threads start, so each one writes only its own element and the vector never
  // moves under them.
  std::vector<int> fausses(Fils, 0);
  for (int f = 0; f < Fils; ++f)
    fils.emplace_back([f, &fausses] {
      // Each thread its own sizes, so that each one adds to the table while the others read it.
      for (int t = 0; t < Tailles; ++t) {
        // Thread f takes every fourth size from 1000 + f: 1000, 1004... for thread 0 and 1001,
        // 1005... for thread 1, so no two threads ask for the same one.
        const int pixels = 1000 + t * Fils + f;
        fausses[f] += PolicePixels(QStringLiteral("Arial"), -pixels, f % 2 == 0).pixelSize() != pixels;
        // This font is shared by all the threads, so it is looked up while others are being added.
        fausses[f] += PolicePixels(QStringLiteral("Arial"), -13, true).pixelSize() != 13;
      }
    });
  for (std::thread& f : fils) f.join();
  // Failures are only counted in the threads and reported here, once all have been joined.
  for (int f = 0; f < Fils; ++f) EXPECT_EQ(fausses[f], 0) << f;
}

}  // namespace
