#include "Writetxt.h"

#include "AjustementTexte.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QImage Toile(int l = 40, int h = 30) {
  QImage i(l, h, QImage::Format_RGB32);
  i.fill(Qt::white);
  return i;
}

bool Noir(const QImage& i, int x, int y) { return QColor(i.pixel(x, y)) == QColor(Qt::black); }

TEST(Writetxt, PlacementDUnTexteDansSonRectangle) {
  struct {
    int LargeurTexte;
    uint32_t Drapeaux;
    QRect Attendu;
    uint32_t DrapeauxAttendus;
  } cas[] = {
      // 47 + 4 does not exceed 50 + 1: stays centred
      {47, DT_CENTER, QRect(10, 0, 50, 20), DT_CENTER | DT_SINGLELINE},
      // one pixel too wide: left-aligned 3 pixels from the cell's left edge
      {48, DT_CENTER, QRect(13, 0, 44, 20), DT_SINGLELINE},
      {200, DT_RIGHT, QRect(10, 0, 50, 20), DT_RIGHT | DT_SINGLELINE},
      // with a word break it may wrap, so no single line
      {200, DT_WORDBREAK, QRect(10, 0, 50, 20), DT_WORDBREAK},
  };
  for (auto& c : cas) {
    QRect r(10, 0, 50, 20);
    uint32_t d = c.Drapeaux;
    PreparerTexteRect(c.LargeurTexte, r, d);
    EXPECT_EQ(r, c.Attendu) << c.LargeurTexte;
    EXPECT_EQ(d, c.DrapeauxAttendus) << c.LargeurTexte;
  }
}

// A cell's text cut with "." is the longest start of the text that EcrireTexteCellule keeps
// centred, so nothing of it is clipped; a text that fits is left alone.
TEST(Writetxt, TexteCoupePourSaCellule) {
  QFont police(QStringLiteral("Liberation Sans"));
  police.setPixelSize(11);
  const QFontMetrics fm(police);
  struct {
    const char* Texte;
    int Largeur, Marge;
    bool Entier;
  } cas[] = {
      {"Anglais", 40, 0, true},  // 36 pixels wide: 36 + 4 <= 40 + 1
      {"Anglais", 40, 1, false},
      {"Anglais", 80, 1, true},
      {"Math\u00e9matiques", 40, 0, false},
      {"Math\u00e9matiques", 90, 1, true},
      {"", 40, 0, true},
  };
  for (const auto& c : cas) {
    const QString texte = QString::fromUtf8(c.Texte);
    SCOPED_TRACE(texte.toStdString() + " in " + std::to_string(c.Largeur));
    const QString t = CouperTexteCellule(fm, texte, c.Largeur, c.Marge);
    EXPECT_EQ(t == texte, c.Entier) << t.toStdString();
    if (t != texte) {
      ASSERT_TRUE(t.endsWith(QLatin1Char('.')));
      EXPECT_TRUE(texte.startsWith(t.chopped(1)));
      // One more letter would not have been kept centred.
      QRect plus(0, 0, c.Largeur - 2 * c.Marge, 20);
      uint32_t d = DT_CENTER;
      PreparerTexteRect(fm.horizontalAdvance(texte.left(t.size()) + QLatin1Char('.')), plus, d);
      EXPECT_FALSE(d & DT_CENTER);
    }
    QRect r(0, 0, c.Largeur - 2 * c.Marge, 20);
    uint32_t d = DT_CENTER;
    PreparerTexteRect(fm.horizontalAdvance(t), r, d);
    EXPECT_TRUE(d & DT_CENTER);
    EXPECT_EQ(r.width(), c.Largeur - 2 * c.Marge);
  }
}

TEST(Writetxt, RectangleDuTexteCentre) {
  struct {
    QSize Mesure;
    bool Plat;
    QRect Attendu;
  } cas[] = {
      {{50, 20}, false, QRect(23, 10, 54, 20)},  // dx 46, dy 20: inset by 23 and 10
      {{50, 20}, true, QRect(22, 9, 56, 22)},    // flat: by (46 - 1) / 2 and (20 - 1) / 2
      {{120, 40}, false, QRect(0, 0, 100, 40)},  // wider than the box: not inset
      {{97, 39}, true, QRect(0, 0, 100, 40)},    // dx -1, dy 1: (1 - 1) / 2 = 0
  };
  for (auto& c : cas) EXPECT_EQ(RectangleTexteCentre(QRect(0, 0, 100, 40), c.Mesure, c.Plat), c.Attendu);
}

TEST(Writetxt, RectangleDuTexteVertical) {
  // dx = 100 - 60 - 4 = 36, dy = 30 - 13 = 17: inset across by 8, bottom raised by 8.
  EXPECT_EQ(RectangleTexteVertical(QRect(0, 0, 30, 100), QSize(60, 13)), QRect(8, 0, 14, 92));
  // No room across (dy <= 0): the bottom is raised by 4.
  EXPECT_EQ(RectangleTexteVertical(QRect(0, 0, 10, 100), QSize(60, 13)), QRect(0, 0, 10, 96));
  // No room along the text: unchanged vertically.
  EXPECT_EQ(RectangleTexteVertical(QRect(0, 0, 30, 50), QSize(60, 13)), QRect(8, 0, 14, 50));
}

TEST(Writetxt, UneCelluleVideEstQuandMemeRemplie) {
  QImage i = Toile();
  {
    QPainter p(&i);
    p.setBrush(Qt::black);
    EcrireTexteCellule(p, QRect(5, 5, 10, 8), 2, 2, QString(), 0);
  }
  EXPECT_TRUE(Noir(i, 5, 5));
  EXPECT_TRUE(Noir(i, 14, 12));
  EXPECT_FALSE(Noir(i, 15, 12));
  EXPECT_FALSE(Noir(i, 14, 13));
}

TEST(Writetxt, UnTexteCentreVideNeFaitQueRemplir) {
  QImage i = Toile();
  {
    QPainter p(&i);
    p.setBrush(Qt::black);
    EcrireTexteCentre(p, QRect(0, 0, 20, 20), QString(), false);
    EcrireTexteVertical(p, QRect(20, 0, 20, 20), QString(), false);
  }
  EXPECT_TRUE(Noir(i, 0, 0));
  EXPECT_TRUE(Noir(i, 39, 19));
  EXPECT_FALSE(Noir(i, 39, 20));
}

TEST(Writetxt, LignesAdjacentesSansLeurDernierPoint) {
  QImage i = Toile();
  {
    QPainter p(&i);
    DessinerLignes(p, 20, 10, 3, clBlack, true);
  }
  for (int y = 1; y <= 3; ++y) {
    EXPECT_TRUE(Noir(i, 1, y));
    EXPECT_TRUE(Noir(i, 9, y));
    EXPECT_FALSE(Noir(i, 10, y));
    EXPECT_FALSE(Noir(i, 0, y));
  }
  EXPECT_FALSE(Noir(i, 5, 4));
  EXPECT_FALSE(Noir(i, 5, 0));
}

TEST(Writetxt, HachuresHorizontalesEtVerticales) {
  QImage i = Toile();
  {
    QPainter p(&i);
    DessinerHachures(p, 12, 10, 5, 1, clBlack, 3);  // lines at y = 5 and 10
  }
  EXPECT_TRUE(Noir(i, 0, 5));
  EXPECT_TRUE(Noir(i, 9, 10));
  EXPECT_FALSE(Noir(i, 10, 10));
  EXPECT_FALSE(Noir(i, 3, 6));
  EXPECT_FALSE(Noir(i, 3, 15));

  QImage j = Toile();
  {
    QPainter p(&j);
    DessinerHachures(p, 10, 12, 4, 2, clBlack, 4);  // strokes at x = 4,5 and 8,9 and 12,13
    DessinerHachures(p, 10, 12, 0, 1, clBlack, 1);  // no step: nothing
    DessinerHachures(p, 10, 12, 4, 1, clBlack, 9);  // unknown style: nothing
  }
  EXPECT_TRUE(Noir(j, 4, 0));
  EXPECT_TRUE(Noir(j, 5, 9));
  EXPECT_FALSE(Noir(j, 5, 10));
  EXPECT_FALSE(Noir(j, 6, 3));
  EXPECT_TRUE(Noir(j, 13, 3));
}

TEST(Writetxt, FlecheVersLeHaut) {
  QImage i = Toile();
  {
    QPainter p(&i);
    DessinerFleche(p, 10, 9, 1, clBlack, FlecheHaut);  // tip (4, 0)
  }
  EXPECT_TRUE(Noir(i, 4, 0));
  EXPECT_TRUE(Noir(i, 4, 9));   // the shaft stops before (4, 10)
  EXPECT_FALSE(Noir(i, 4, 10));
  EXPECT_TRUE(Noir(i, 1, 3));   // the left barb towards (0, 4)
  EXPECT_FALSE(Noir(i, 0, 4));

  // A stroke thicker than the box draws nothing rather than far outside it.
  QImage j = Toile();
  {
    QPainter p(&j);
    DessinerFleche(p, 10, 3, 5, clBlack, FlecheBas);
  }
  EXPECT_EQ(j, Toile());
}

TEST(Writetxt, PoliceInclineeGardeLeStyle) {
  QFont f = PolicePixels(QStringLiteral("Arial"), -14, true);
  f.setItalic(true);
  const TPoliceInclinee r = CreerPoliceInclinee(f, 90);
  EXPECT_EQ(r.Angle, 90);
  EXPECT_EQ(r.Police.pixelSize(), 14);
  EXPECT_TRUE(r.Police.bold());
  EXPECT_TRUE(r.Police.italic());
  EXPECT_EQ(r.Police.family(), f.family());
}

TEST(Writetxt, CurseursComptesParUtilisateur) {
  EXPECT_EQ(CurseurListe(1).shape(), Qt::ArrowCursor);
  AcquerirCurseursListes();
  AcquerirCurseursListes();
  EXPECT_EQ(CurseurListe(1).shape(), Qt::PointingHandCursor);
  EXPECT_EQ(CurseurListe(2).shape(), Qt::WhatsThisCursor);
  LibererCurseursListes();
  EXPECT_EQ(UtilisateursCurseursListes(), 1);
  LibererCurseursListes();
  LibererCurseursListes();
  EXPECT_EQ(UtilisateursCurseursListes(), 0);
}

}  // namespace

namespace {

// The texts the helpers report clipped while it lives.
struct Rognes : TObservateurTexte {
  Rognes() : Avant(FixerObservateurTexte(this)) {}
  ~Rognes() override { FixerObservateurTexte(Avant); }
  void TexteRogne(const QString& Texte, const QRect&, int) override { Textes << Texte; }
  QStringList Textes;
  TObservateurTexte* Avant;
};

QFont Arial(int Pixels, bool Gras = false) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(Pixels);
  f.setBold(Gras);
  return f;
}

}  // namespace

// A line too wide for its box: written whole in a smaller font while one fits, never below 8
// pixels; past that cut with "…" to the box's width. A text that fits is left alone.
TEST(Writetxt, UneLigneTropLongeRapetissePuisSeTermineParDesPoints) {
  const QImage support = SupportMesure(96);
  const QString maths = QString::fromUtf8("Mathématiques");
  // Widths as the line is drawn: its box, rounded up.
  const auto largeur = [&support](int Pixels, const QString& T) {
    return QFontMetrics(Arial(Pixels), &support).boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextSingleLine, T).width();
  };
  const int a11 = largeur(11, maths), a9 = largeur(9, maths), a8 = largeur(8, maths);
  struct {
    const char* Nom;
    int Largeur;
    bool Entier;
    int Hauteur;  // of the font used
  } cas[] = {
      {"fits", a11, true, 11},
      {"one pixel short: smaller", a11 - 1, true, 10},
      {"room for 9 pixels", a9, true, 9},
      {"the floor", a8, true, 8},
      {"below the floor: cut", a8 - 1, false, 8},
      {"a narrow column", 20, false, 8},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    QFont f = Arial(11);
    const QString t = AjusterTexteLigne(f, &support, maths, c.Largeur);
    EXPECT_EQ(f.pixelSize(), c.Hauteur);
    if (c.Entier) {
      EXPECT_EQ(t, maths);
    } else {
      EXPECT_TRUE(t.endsWith(QChar(0x2026))) << t.toStdString();
      EXPECT_TRUE(maths.startsWith(t.chopped(1))) << t.toStdString();
    }
    EXPECT_LE(largeur(f.pixelSize(), t), c.Largeur);
  }
}

// A name cut in its middle keeps its start and its end, fits its box, and two names that differ
// only in their last part still read apart at every width; the drawing of a cell notes the
// whole text and the text drawn.
TEST(Writetxt, UnNomCoupeGardeSesDeuxBouts) {
  const QImage support = SupportMesure(96);
  const std::pair<QString, QString> paires[] = {
      {QStringLiteral("DUPONT-MARTINEZ Jean-Christophe"), QStringLiteral("DUPONT-MARTINEZ Jean-Charles")},
      {QStringLiteral("d'Harcourt-Beaumont Pierre-Emmanuel"), QStringLiteral("d'Harcourt-Beaumont Pierre-Edouard")},
  };
  for (const auto& [a, b] : paires)
    for (int largeur = 30; largeur <= 260; ++largeur) {
      SCOPED_TRACE(a.toStdString() + " " + std::to_string(largeur));
      QString vus[2];
      int i = 0;
      for (const QString& nom : {a, b}) {
        QFont f = Arial(12, true);
        TRecueilCoupe recueil;
        const QString t = AjusterTexteLigne(f, &support, nom, largeur, CoupeNom);
        EXPECT_LE(LargeurTexteLigne(f, &support, t), largeur);
        if (t != nom) {
          const qsizetype points = t.indexOf(QChar(0x2026));
          ASSERT_GT(points, 0) << t.toStdString();
          EXPECT_TRUE(nom.startsWith(t.left(points))) << t.toStdString();
          EXPECT_TRUE(nom.endsWith(t.mid(points + 1))) << t.toStdString();
          EXPECT_TRUE(recueil.Coupe());
          EXPECT_EQ(recueil.Entier(), nom);
          EXPECT_EQ(recueil.Visible(), t);
        } else {
          EXPECT_FALSE(recueil.Coupe());
        }
        vus[i++] = t;
      }
      if (vus[0].size() > 2) EXPECT_NE(vus[0], vus[1]);
    }
}

// A wrapped text never breaks a word: "Facultatif" in a narrow title cell comes out smaller or
// cut with "…", not as "Fac" over "ulta" over "tif"; the helpers report nothing clipped. Drawn
// straight into the same box, it is reported.
TEST(Writetxt, UnMotNEstJamaisCoupeEnDeux) {
  QImage toile = Toile(30, 60);
  toile.setDotsPerMeterX(3780);  // 96 dpi, as a window
  toile.setDotsPerMeterY(3780);
  QPainter p(&toile);
  p.setFont(Arial(11, true));
  p.setPen(Qt::black);
  Rognes rognes;
  const QString titre = QStringLiteral("Facultatif");
  EcrireTexteCentre(p, QRect(0, 0, 30, 60), titre, true);
  EcrireTexteBlocAjuste(p, QRect(0, 0, 30, 60), titre);
  EcrireTexteVertical(p, QRect(0, 0, 30, 60), titre, true);
  EcrireTexteRect(p, QRect(0, 0, 30, 20), titre, DT_CENTER);
  EcrireTexteAjuste(p, QRect(0, 0, 30, 20), titre, DT_CENTER);
  EXPECT_TRUE(rognes.Textes.isEmpty()) << rognes.Textes.join(u'|').toStdString();
  QFont f = Arial(11, true);
  const QString bloc = AjusterTexteBloc(f, &toile, titre, QSize(30, 60));
  EXPECT_FALSE(bloc.contains(u' '));
  EXPECT_TRUE(bloc == titre || bloc.endsWith(QChar(0x2026))) << bloc.toStdString();
  // The same text without the fitting: a word Qt would break, a line it would clip.
  QRect bloc30(0, 0, 30, 60), ligne30(0, 0, 30, 20);
  DessinerTexte(p, bloc30, titre, DT_WORDBREAK | DT_CENTER);
  DessinerTexte(p, ligne30, titre, DT_SINGLELINE);
  EXPECT_EQ(rognes.Textes, (QStringList{titre, titre}));
  // Lines below the box's bottom are clipped too.
  rognes.Textes.clear();
  QRect bas(0, 0, 30, 10);
  DessinerTexte(p, bas, QStringLiteral("un deux trois"), DT_WORDBREAK);
  EXPECT_EQ(rognes.Textes.size(), 1);
}

namespace {

// The box around the black pixels of a picture (empty when there are none).
QRect Encre(const QImage& i) {
  QRect r;
  for (int y = 0; y < i.height(); ++y)
    for (int x = 0; x < i.width(); ++x)
      if (QColor(i.pixel(x, y)).lightness() < 128) r = r.united(QRect(x, y, 1, 1));
  return r;
}

}  // namespace

// A text written by Qt's flags in a box keeps its ink inside the box: a name too long for its
// column, a bracketed average in a narrow cell, a line taller than its row, a title wrapped in
// a cell; written whole, smaller, when a size at or above the floor fits, else cut with "…".
// Nothing is told clipped, and the painter's font is left as it was.
TEST(Writetxt, UnTexteAligneResteDansSaBoite) {
  struct {
    const char* Texte;
    QRect Boite;
    int Drapeaux, Pixels;
    bool Entier;
  } cas[] = {
      {"Delacroix-Montmorin", QRect(10, 10, 150, 20), Qt::AlignLeft | Qt::AlignVCenter, 11, true},
      {"Delacroix-Montmorin", QRect(10, 10, 100, 20), Qt::AlignLeft | Qt::AlignVCenter, 11, true},
      {"Delacroix-Montmorin", QRect(10, 10, 40, 20), Qt::AlignLeft | Qt::AlignVCenter, 11, false},
      {"(14,00)", QRect(10, 10, 39, 20), Qt::AlignRight | Qt::AlignVCenter, 14, true},
      {"Physique-Chimie", QRect(10, 10, 60, 12), Qt::AlignCenter, 14, false},
      {"MOYENNES", QRect(10, 10, 70, 12), Qt::AlignCenter, 12, true},
      {"Lettres modernes", QRect(10, 10, 50, 40), Qt::AlignCenter | Qt::TextWordWrap, 11, true},
  };
  for (const auto& c : cas) {
    const QString texte = QString::fromUtf8(c.Texte);
    SCOPED_TRACE(texte.toStdString() + " in " + std::to_string(c.Boite.width()) + " x " + std::to_string(c.Boite.height()));
    QImage toile = Toile(200, 60);
    toile.setDotsPerMeterX(3780);
    toile.setDotsPerMeterY(3780);
    QPainter p(&toile);
    p.setFont(Arial(c.Pixels, true));
    p.setPen(Qt::black);
    Rognes rognes;
    EcrireTexteAligne(p, c.Boite, c.Drapeaux, texte);
    EXPECT_EQ(p.font().pixelSize(), c.Pixels);
    p.end();
    EXPECT_TRUE(rognes.Textes.isEmpty()) << rognes.Textes.join(u'|').toStdString();
    const QRect encre = Encre(toile);
    ASSERT_FALSE(encre.isEmpty());
    EXPECT_TRUE(c.Boite.contains(encre)) << encre.x() << "," << encre.y() << " " << encre.width() << " x " << encre.height();
    // Whole or cut, the text read back is the one written: fitted the same way again.
    QFont f = Arial(c.Pixels, true);
    const QString ecrit = (c.Drapeaux & Qt::TextWordWrap) ? AjusterTexteBloc(f, &toile, texte, c.Boite.size())
                                                          : AjusterTexteLigne(f, &toile, texte, c.Boite.width());
    EXPECT_EQ(ecrit == texte, c.Entier) << ecrit.toStdString();
  }
}

// A title written upwards in a column wider than its line is raised above the bottom by half the
// spare width: it is fitted to what is left above, its last letter clear of the top edge, where
// it used to run out of the box ("Facultatif" touching or cut at the top).
TEST(Writetxt, UnTitreVerticalResteSousLeHautDeSaCellule) {
  const QImage support = SupportMesure(96);
  const QString titre = QStringLiteral("Facultatif");
  const int longueur = QFontMetrics(Arial(11, true), &support).horizontalAdvance(titre);
  for (const int marge : {4, 6, 10}) {
    SCOPED_TRACE(marge);
    QImage toile = Toile(40, longueur + marge + 20);
    toile.setDotsPerMeterX(3780);
    toile.setDotsPerMeterY(3780);
    QPainter p(&toile);
    p.setFont(Arial(11, true));
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    Rognes rognes;
    const QRect cellule(5, 10, 30, longueur + marge);
    EcrireTexteVertical(p, cellule, titre, true);
    p.end();
    EXPECT_TRUE(rognes.Textes.isEmpty()) << rognes.Textes.join(u'|').toStdString();
    const QRect encre = Encre(toile);
    ASSERT_FALSE(encre.isEmpty());
    EXPECT_GE(encre.top(), cellule.top() + 1);
    EXPECT_TRUE(cellule.contains(encre));
  }
}

// A measure kept for a text is the one of its own font and device: fonts that differ only by
// weight, slant or size, devices of other resolutions, more fonts and texts than are kept.
TEST(AvanceTexte, UneMesureGardeeEstCelleDeSaPoliceEtDeSonSupport) {
  QImage ecran(1, 1, QImage::Format_RGB32), papier(1, 1, QImage::Format_RGB32);
  papier.setDotsPerMeterX(qRound(300 / 0.0254));
  papier.setDotsPerMeterY(qRound(300 / 0.0254));
  std::vector<QFont> polices;
  for (const char* nom : {"Arial", "Times New Roman"})
    for (int points : {8, 9, 12}) {
      QFont f = PolicePoints(nom, points);
      polices.push_back(f);
      f.setBold(true);
      polices.push_back(f);
      f.setItalic(true);
      polices.push_back(f);
    }
  const QStringList textes = {QStringLiteral("Delacroix-Montmorency Anne-Sophie"), QStringLiteral("12,50"),
                              QString::fromUtf8("Maïwenn Œuvre"), QStringLiteral("(9,25)"), QStringLiteral("W")};
  for (int tour = 0; tour < 2; ++tour)
    for (const QPaintDevice* support : {static_cast<const QPaintDevice*>(&ecran), static_cast<const QPaintDevice*>(&papier),
                                        static_cast<const QPaintDevice*>(nullptr)})
      for (const QFont& f : polices)
        for (const QString& t : textes) {
          const QFontMetrics fm = support != nullptr ? QFontMetrics(f, support) : QFontMetrics(f);
          ASSERT_EQ(AvanceTexte(f, support, t), fm.horizontalAdvance(t)) << t.toStdString() << " " << f.toString().toStdString();
        }
  // More texts of one font than are kept.
  const QFont f = polices.front();
  for (int i = 0; i < 10000; i += 7) {
    const QString t = QString::number(i) + QStringLiteral(" élèves");
    ASSERT_EQ(AvanceTexte(f, &ecran, t), QFontMetrics(f, &ecran).horizontalAdvance(t)) << i;
  }
}
