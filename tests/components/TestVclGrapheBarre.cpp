#include "VclGrapheBarre.h"

#include <QImage>

#include "AjustementTexte.h"
#include "VCLGraphique.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t Note(int Points, int Centiemes) { return static_cast<uint16_t>((Points << 8) | Centiemes); }
constexpr uint16_t Absent = 0xFFFD;

TEST(VclGrapheBarre, Largeurs) {
  struct {
    int N, M;
    bool Zone;
    int Colonnes;
    bool Multi;
    int Marge, Largeur;
    int mW, nW;
  } cas[] = {
      {0, 3, true, 3, true, 20, 800, 52, 26},     // no student bar: the starting widths
      {6, 0, true, 3, true, 20, 800, 52, 26},
      {6, 2, true, 2, true, 20, 2000, 88, 44},    // capped at 44
      {6, 2, false, 2, true, 20, 400, 74, 37},    // 2 x 75 + 6 x 38 + 20 = 398 < 400; 408 does not fit
      {6, 2, false, 2, false, 20, 400, 52, 44},   // no multi-value bars: only the student bars count
      {40, 4, true, 4, true, 20, 600, 50, 25},    // already too wide: one step back
  };
  for (const auto& c : cas) {
    const LargeursBarres l = CalculerLargeurs(c.N, c.M, c.Zone, c.Colonnes, c.Multi, c.Marge, c.Largeur);
    EXPECT_EQ(l.Multi, c.mW) << c.N << " " << c.Largeur;
    EXPECT_EQ(l.Note, c.nW) << c.N << " " << c.Largeur;
  }
  const int zone = LargeurZoneFoncee();
  EXPECT_GE(zone, 25);
  EXPECT_EQ(LargeurColonneBarre({52, 26}, true, true, 3, 1), zone + 3 * 27 + 53);
  EXPECT_EQ(LargeurColonneBarre({52, 26}, false, false, 3, 1), 3 * 27);
  EXPECT_EQ(LargeurColonneBarre({52, 26}, true, true, 0, 0), zone);
}

// The band reserved at the left of a column holds its level average whole: the widest one at
// the band's font fits where the band writes it, left of the first bar.
TEST(VclGrapheBarre, LaZoneFonceeTientSaMoyenneEntiere) {
  QFont police = PolicePixels(QStringLiteral("Arial"), 11, true);
  const QRect zone = ZoneTexteFond(40);
  // The band widget starts a pixel into its column; the bars at the reserved width.
  EXPECT_LE(1 + zone.x() + zone.width(), LargeurZoneFoncee());
  for (const char* t : {"20,00", "12,33", "9,99", "18,88", "20.00"}) {
    QFont f = police;
    EXPECT_EQ(AjusterTexteLigne(f, nullptr, QString::fromLatin1(t), zone.width()), QString::fromLatin1(t)) << t;
    EXPECT_EQ(f.pixelSize(), police.pixelSize()) << t;
  }
}

TEST(VclGrapheBarre, HauteurDesValeurs) {
  struct {
    uint16_t v;
    int H, Attendu;
  } cas[] = {{Note(10, 0), 15, 150}, {Note(0, 5), 15, 0}, {Note(12, 50), 20, 250}, {Note(0, 99), 15, 14}};
  for (const auto& c : cas) EXPECT_EQ(HauteurValeur(c.v, c.H), c.Attendu);
}

// Two columns; column 0 has two groups (3 and 2 students), column 1 one group of 3.
struct Barre : ::testing::Test {
  TVekGrapheBarre g;
  std::vector<std::vector<uint16_t>> notes{{Note(14, 0), Note(9, 50), Absent, Note(17, 0), Note(0, 5)},
                                           {Note(12, 0), Note(6, 0), Note(15, 25)}};
  std::vector<std::vector<int>> groupes{{3, 2}, {3}};
  void SetUp() override {
    g.resize(700, 360);
    g.SetNombreLignes(20);
    g.SetLignesVisibles(20);
    g.SurInitialiserObjetFils = [this](QObject*, int c) {
      return TypeDecompteObjets{static_cast<int32_t>(notes[c].size()), static_cast<int32_t>(groupes[c].size())};
    };
    g.SurNObjetNoteLie = [this](QObject*, int c, int j) { return groupes[c][j]; };
    g.SurValeurHaute = [](QObject*, int, int) -> uint16_t { return 18; };
    g.SurValeurBasse = [](QObject*, int, int) -> uint16_t { return 5; };
    g.SurNombreValeurs = [](QObject*, int, int, int i) -> uint16_t { return static_cast<uint16_t>(i % 3); };
    g.SurMaxValeursIdentiques = [](QObject*, int, int) { return 2; };
    g.SurLibelleObjetMultinote = [](QObject*, int c, int j) { return QStringLiteral("Groupe %1").arg(c * 10 + j); };
    g.SurValeurEleveColonne = [this](QObject*, int c, int k) { return notes[c][k]; };
    g.SurNomEleve = [](QObject*, int c, int k) { return QStringLiteral("ÉLÈVE %1").arg(c * 10 + k); };
    g.SurCouleurObjet = [](QObject*, int, int k) { return k % 2 ? clGreen : clBlue; };
    g.SurMoyenneClasse = [](QObject*, int, int j) { return j ? Note(11, 50) : Note(12, 0); };
    g.SurDebutZoneFoncee = [](QObject*, int) { return Note(8, 0); };
    g.SurLibelleZoneFoncee = [](QObject*, int) { return QStringLiteral("Seuil"); };
    g.SurTitreColSup = [](QObject*, int c, int j) { return QStringLiteral("Sup %1.%2").arg(c).arg(j); };
    g.SetNombreColonnes(0);
    g.SetNombreColonnes(2);
    g.InitialiserObjetsFils();
    g.show();
  }
};

TEST_F(Barre, FormesEtLargeursDesColonnes) {
  ASSERT_EQ(g.ObjetsFils().size(), 2u);
  const auto& c0 = *g.ObjetsFils()[0];
  EXPECT_EQ(c0.ListeObjetsNote.size(), 5u);
  EXPECT_EQ(c0.ListeObjetsMultiNote.size(), 2u);
  EXPECT_EQ(c0.ListeObjetsMoyenne.size(), 2u);
  ASSERT_NE(c0.ObjetFond, nullptr);
  const LargeursBarres l = g.Largeurs();
  EXPECT_EQ(l, CalculerLargeurs(8, 3, true, 2, true, 20, 700));
  EXPECT_EQ(g.LargeurColonne(0), LargeurZoneFoncee() + 5 * (l.Note + 1) + 2 * (l.Multi + 1));
  EXPECT_EQ(g.PositionColonne(1), g.LargeurColonne(0));
  // One upper title per multi-value bar, over its bar.
  const TObjetColonne* col0 = g.Colonne(0);
  ASSERT_EQ(col0->LibellesSup.size(), 2u);
  EXPECT_EQ(col0->LibellesSup[1]->x(), LargeurZoneFoncee() + 3 * (l.Note + 1) + (l.Multi + 1));
}

TEST_F(Barre, Placement) {
  const LargeursBarres l = g.Largeurs();
  const int z = LargeurZoneFoncee();
  const int H = g.HauteurLigne(), base = 20 * H;
  const auto& c0 = *g.ObjetsFils()[0];
  // Multi-value bar 0 from level 18 down to 5, its label just above it.
  EXPECT_EQ(c0.ListeObjetsMultiNote[0]->geometry(), QRect(z, 2 * H, l.Multi, 13 * H));
  EXPECT_EQ(c0.ListeObjetsMultiNote[0]->Libelle->geometry(), QRect(z, 2 * H - 14, l.Multi, 14));
  // Its three student bars follow, full height.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(c0.ListeObjetsNote[k]->geometry(), QRect(z + l.Multi + 1 + k * (l.Note + 1), 0, l.Note, base));
  // The second group starts after them.
  EXPECT_EQ(c0.ListeObjetsMultiNote[1]->x(), z + l.Multi + 1 + 3 * (l.Note + 1));
  // The average marker runs from the middle of the multi-value bar over its students, centred on 12.00.
  EXPECT_EQ(c0.ListeObjetsMoyenne[0]->geometry(),
            QRect(z + l.Multi / 2, base - 12 * H - H, l.Multi / 2 + 3 * (l.Note + 1), 2 * H));
  EXPECT_EQ(c0.ObjetFond->geometry(), QRect(1, base - 8 * H - H, g.LargeurColonne(0) - 2, 2 * H));
}

TEST_F(Barre, SommetAuHautDeLaGrille) {
  g.SurValeurHaute = [](QObject*, int, int) -> uint16_t { return 20; };
  g.Reorganiser();
  EXPECT_EQ(g.ObjetsFils()[0]->ListeObjetsMultiNote[0]->Libelle->y(), 0);
}

TEST_F(Barre, SansMultiNoteNiZoneFoncee) {
  g.AvecMultiNote = 0;
  g.AvecZoneFoncee = 0;
  g.InitialiserObjetsFils();
  const auto& c0 = *g.ObjetsFils()[0];
  EXPECT_EQ(c0.ObjetFond, nullptr);
  EXPECT_FALSE(c0.ListeObjetsMultiNote[0]->isVisibleTo(&g));
  EXPECT_FALSE(c0.ListeObjetsMultiNote[0]->Libelle->isVisibleTo(&g));
  const LargeursBarres l = g.Largeurs();
  EXPECT_EQ(g.LargeurColonne(0), 5 * (l.Note + 1));
  EXPECT_EQ(c0.ListeObjetsNote[0]->x(), 0);
}

TEST_F(Barre, MoinsDeMultiNotesMoinsDeMoyennes) {
  groupes[0] = {5, 0, 0};
  g.InitialiserObjetsFils();
  EXPECT_EQ(g.ObjetsFils()[0]->ListeObjetsMoyenne.size(), 3u);
  groupes[0] = {5};
  g.InitialiserObjetsFils();
  EXPECT_EQ(g.ObjetsFils()[0]->ListeObjetsMoyenne.size(), 1u);
  EXPECT_EQ(g.ObjetsFils()[0]->ListeObjetsMultiNote.size(), 1u);
  g.SetNombreColonnes(1);
  EXPECT_EQ(g.ObjetsFils().size(), 1u);
}

TEST(VclGrapheBarreSansEvenement, RienSansInitialisation) {
  TVekGrapheBarre g;
  g.resize(500, 300);
  g.SetNombreColonnes(3);
  g.InitialiserObjetsFils();
  for (const auto& f : g.ObjetsFils()) EXPECT_TRUE(f->ListeObjetsNote.empty());
  EXPECT_EQ(g.LargeurColonne(0), LargeurZoneFoncee());
  g.AvecZoneFoncee = 0;
  g.Reorganiser();
  EXPECT_EQ(g.LargeurColonne(0), 0);
}

TEST_F(Barre, Rendu) {
  const QImage image = g.grab().toImage();
  image.save("/tmp/i16/barre.png");
  const QImage surface = g.Surface()->grab().toImage();
  surface.save("/tmp/i16/barre-surface.png");
  const int H = g.HauteurLigne(), base = 20 * H;
  // Dark zone under the 8.00 threshold, left of the first multi-value bar.
  EXPECT_EQ(surface.pixelColor(12, base - 3 * H + H / 2), QColor(0x6B, 0x6B, 0x6B));
  EXPECT_NE(surface.pixelColor(12, base - 12 * H + H / 2), QColor(0x6B, 0x6B, 0x6B));
  // The 0.05 grade still shows a 2-pixel bar in its colour.
  const QRect b4 = g.ObjetsFils()[0]->ListeObjetsNote[4]->geometry();
  EXPECT_EQ(surface.pixelColor(b4.x() + 1, base - 2), QColor(Qt::blue));
  EXPECT_NE(surface.pixelColor(b4.x() + 1, base - 4), QColor(Qt::blue));
  // The multi-value bar: aqua counts on white.
  const QRect m0 = g.ObjetsFils()[0]->ListeObjetsMultiNote[0]->geometry();
  EXPECT_EQ(surface.pixelColor(m0.right() - 1, m0.y() + H / 2), QColor(Qt::cyan));  // 2 of 2
  EXPECT_EQ(surface.pixelColor(m0.x() + 1, m0.y() + 2 * H + H / 2), QColor(Qt::white));  // none
}

}  // namespace
