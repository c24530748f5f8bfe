#include "EcnPrUtl.h"
#include "ImageApercu.h"
#include "InteractionScriptee.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"
#include "SortieImpression.h"

#include "KalFichier.h"
#include "KalPeriode.h"
#include "KalTables.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <vector>
#include <tuple>

namespace {

struct CasEchelle {
  int32_t W, H, Orientation, Marge, Taille;
  int32_t MargeH, MargeV, Police;
};

TEST(MettreALEchelle, MargesEnPixelsDUneFeuilleA4) {
  const CasEchelle cas[] = {
      {4800, 6800, 0, 10, 6, 228, 228, 62},   // 600 dpi portrait
      {6800, 4800, 1, 10, 6, 228, 228, 63},   // the same page in landscape
      {4800, 6800, 0, 0, 0, 0, 0, 1},         // size 0 gives 1, never 0
      {10, 10, 0, 10, 1, 0, 0, 1},            // a tiny page
      {4800, 6800, 0, -5, 6, 0, 0, 62},       // a negative margin counts 0
  };
  for (const CasEchelle& c : cas) {
    MargeGauche = MargeDroite = MargeHaut = MargeBas = c.Marge;
    int32_t taille = c.Taille;
    MettreALEchelleSur(taille, c.W, c.H, c.Orientation);
    EXPECT_EQ(MargeGauche, c.MargeH) << c.W << "x" << c.H;
    EXPECT_EQ(MargeDroite, c.MargeH);
    EXPECT_EQ(MargeHaut, c.MargeV);
    EXPECT_EQ(MargeBas, c.MargeV);
    EXPECT_EQ(taille, c.Police) << c.W << "x" << c.H << " taille " << c.Taille;
  }
}

TEST(ValeurMarge, DixiemesDeCentimetre) {
  const std::pair<const char*, int32_t> cas[] = {
      {"2", 20},       {"0,5", 5},  {".5", 5},   {"1.5", 15}, {"1,5", 15}, {"", 0},
      {"abc", 0},      {"x,5", 5},  {"3,y", 30}, {"1,2.5", 10},
      {"99999999999", std::numeric_limits<int32_t>::max()},
      {"-99999999999", std::numeric_limits<int32_t>::min()},
  };
  for (auto [texte, valeur] : cas) EXPECT_EQ(ValeurMarge(QString::fromUtf8(texte)), valeur) << texte;
}

TEST(TexteMarge, UnitesEtDixiemesAvecLeSeparateurDeLUtilisateur) {
  const std::pair<int32_t, const char*> cas[] = {{10, "1,0"}, {15, "1,5"}, {5, "0,5"}, {0, "0,0"}, {123, "12,3"}};
  for (auto [dixiemes, texte] : cas) {
    QString t;
    TexteMarge(dixiemes, t);
    EXPECT_EQ(t, QString::fromUtf8(texte));
    EXPECT_EQ(ValeurMarge(t), dixiemes);
  }
  const QLocale avant;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QString t;
  TexteMarge(15, t);
  QLocale::setDefault(avant);
  EXPECT_EQ(t, u"1.5"_s);
}

TEST(ExtraireLigne, JusquAuRetourChariot) {
  QString texte = u"un\r\ndeux\r\ntrois"_s, ligne;
  ExtraireLigne(texte, ligne);
  EXPECT_EQ(ligne, u"un"_s);
  EXPECT_EQ(texte, u"deux\r\ntrois"_s);
  ExtraireLigne(texte, ligne);
  ExtraireLigne(texte, ligne);
  EXPECT_EQ(ligne, u"trois"_s);
  EXPECT_TRUE(texte.isEmpty());
  texte = u"fin\r"_s;
  ExtraireLigne(texte, ligne);
  EXPECT_EQ(ligne, u"fin"_s);
  EXPECT_TRUE(texte.isEmpty());
}

// Helpers that measure text: the printer is the PDF file printer, nothing is printed.
class Mesures : public ::testing::Test {
 protected:
  void SetUp() override {
    ImprimerVersPdf(Dossier.filePath(u"mesures.pdf"_s));
    AppliquerNomPolice(u"Arial"_s);
    TaillePolice = 40;
    AppliquerHauteurPolice(TaillePolice);
  }
  QTemporaryDir Dossier;
};

TEST_F(Mesures, CouperTexteAuxVirgules) {
  const QString matieres = u"Français, Mathématiques, Histoire-Géographie"_s;
  const int32_t deux = LargeurTexte(u"Français, Mathématiques,"_s);
  struct Cas {
    QString Reste;
    int32_t Largeur;
    QString Ligne, ResteApres;
  };
  const QString sansVirgule = u"Une appréciation sans aucune virgule qui déborde"_s;
  QString coupe = sansVirgule;
  TronquerTexte(coupe, deux);
  const Cas cas[] = {
      {matieres, deux + 2, u"Français, Mathématiques,"_s, u" Histoire-Géographie"_s},
      {u" Histoire-Géographie"_s, deux + 2, u"Histoire-Géographie"_s, QString()},
      {sansVirgule, deux, coupe, QString()},
      {u"Anglais"_s, deux, u"Anglais"_s, QString()},
  };
  for (const Cas& c : cas) {
    QString reste = c.Reste, ligne;
    CouperTexteAuxVirgules(reste, ligne, c.Largeur);
    EXPECT_EQ(ligne, c.Ligne) << c.Reste.toStdString();
    EXPECT_EQ(reste, c.ResteApres) << c.Reste.toStdString();
    EXPECT_LE(LargeurTexte(ligne), c.Largeur);
  }
  EXPECT_LT(coupe.size(), sansVirgule.size());
}

// A text cut to a width shows it was cut: it ends with "…" and fits; a text that fits is kept.
TEST_F(Mesures, UnTexteTronqueSeTermineParDesPoints) {
  const QString long_ = u"Histoire-Géographie et éducation civique"_s;
  const int32_t largeur = LargeurTexte(u"Histoire-Géo"_s);
  QString coupe = long_;
  TronquerTexte(coupe, largeur);
  EXPECT_TRUE(coupe.endsWith(QChar(0x2026))) << coupe.toStdString();
  EXPECT_TRUE(long_.startsWith(coupe.chopped(1))) << coupe.toStdString();
  EXPECT_LE(LargeurTexte(coupe), largeur);
  QString entier = long_;
  TronquerTexte(entier, LargeurTexte(long_));
  EXPECT_EQ(entier, long_);
}

TEST_F(Mesures, HauteurPiedDePageSixLignesAuPlus) {
  const int32_t h = HauteurTexte(u"X"_s);
  const QString court = u"Court"_s;
  const int32_t largeur = LargeurTexte(u"Une ligne de pied de page"_s);
  QString deux = court, trois = court;
  while (LargeurTexte(deux) < largeur) deux += u" mot"_s;
  while (LargeurTexte(trois) < 2 * largeur) trois += u" mot"_s;
  const QString sept = u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7"_s;
  struct Cas {
    QString Texte;
    int32_t Lignes;
  };
  const QString cinq = u"1\r\n2\r\n3\r\n4\r\n5\r\n"_s;
  const Cas cas[] = {
      {sept, 6},
      {court, 6},  // an empty text yields empty lines
      {cinq + trois, 5 + 3},
      {cinq + deux, 5 + 2},
      {deux + u"\r\n"_s + deux + u"\r\n"_s + deux + u"\r\nX"_s, 6},
      {trois + u"\r\n"_s + trois + u"\r\n"_s + trois, 6},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(HauteurPiedDePage(largeur, c.Texte), TaillePolice + c.Lignes * h) << c.Texte.toStdString();
  EXPECT_EQ(HauteurPoliceImprimante(), TaillePolice);
}

TEST_F(Mesures, ReduirePoliceALargeur) {
  const QString texte = u"Moyenne générale"_s;
  const int32_t cible = LargeurTexte(texte) / 2;
  ReduirePoliceALargeur(texte, cible);
  EXPECT_LE(LargeurTexte(texte), cible);
  EXPECT_LT(HauteurPoliceImprimante(), TaillePolice);
  ReduirePoliceALargeur(texte, 0);
  EXPECT_EQ(HauteurPoliceImprimante(), 1);
}

// Widths are kept once measured: each must still be that of the current font.
TEST_F(Mesures, LesLargeursSuiventLaPoliceCourante) {
  struct Cas {
    int32_t Hauteur;
    bool Gras;
  };
  const Cas cas[] = {{40, false}, {80, false}, {40, true}, {40, false}, {80, true}, {80, false}};
  for (const QString& texte : {u"Moyenne générale"_s, u"Anglais"_s}) {
    for (const Cas& c : cas) {
      Imprimante.Canvas().Font.setBold(c.Gras);
      AppliquerHauteurPolice(c.Hauteur);
      const int32_t attendue = QFontMetrics(Imprimante.Canvas().Font, Imprimante.Handle()).horizontalAdvance(texte);
      EXPECT_EQ(LargeurTexte(texte), attendue) << texte.toStdString() << ' ' << c.Hauteur << ' ' << c.Gras;
    }
  }
  Imprimante.Canvas().Font.setBold(false);
  AppliquerHauteurPolice(40);
  const int32_t petite = LargeurTexte(u"Anglais"_s);
  AppliquerHauteurPolice(80);
  EXPECT_GT(LargeurTexte(u"Anglais"_s), petite);
}

TEST(SelectionnerDansCombo, LeTexteOuLeRangParDefaut) {
  QComboBox combo;
  for (int i = 1; i <= 12; ++i) combo.addItem(QString::number(i));
  const std::tuple<const char*, int, int> cas[] = {{"4", 9, 3}, {"99", 9, 9}, {"", 2, 2}, {"12", 0, 11}, {"x", 40, -1}};
  for (auto [texte, defaut, attendu] : cas) {
    SelectionnerDansCombo(&combo, QString::fromUtf8(texte), defaut);
    EXPECT_EQ(combo.currentIndex(), attendu) << texte;
  }
}

class PeriodeImprimee : public ::testing::Test {
 protected:
  void SetUp() override {
    CreerTablePeriodes();
    AjouterPeriodesParDefaut();
    AnneeScolaire.Affecter(u"2001-2002"_s);
  }
  void TearDown() override {
    DetruireTablePeriodes();
    InitialiserSelectionPeriode();
    AnneeScolaire.Affecter(QString());
  }
};

TEST_F(PeriodeImprimee, CinqModes) {
  struct Cas {
    uint8_t Mode;
    int32_t Periode;
    bool AvecAnnee;
    QString Attendu;
  };
  const Cas cas[] = {
      {2, 2, false, u"Bulletin du 2ème TRIMESTRE"_s},
      {2, 4, false, u"Bulletin du 1er SEMESTRE"_s},
      {2, 6, false, u"Bulletin"_s},  // "Annuelle" names no period words
      {4, 7, false, u"Bulletin (Bac blanc)"_s},
      {1, 2, false, u"Bulletin"_s},
      {0, 0, false, u"Bulletindes tous les devoirs"_s},
      {9, 2, false, QString()},
      {2, 1, true, u"Bulletin du 1er TRIMESTRE - Année 2001-2002"_s},
  };
  for (const Cas& c : cas) {
    ModeSelectionPeriode = c.Mode;
    PeriodeCourante = c.Periode;
    QString t = u"Bulletin"_s;
    TextePeriodeImprimee(t, c.AvecAnnee);
    EXPECT_EQ(t, c.Attendu) << int(c.Mode) << " " << c.Periode;
  }
  ModeSelectionPeriode = 3;
  QString t;
  TextePeriodeImprimee(t, false);
  EXPECT_TRUE(t.startsWith(u" DU "_s)) << t.toStdString();
  EXPECT_TRUE(t.contains(u" AU "_s)) << t.toStdString();
}

// The footer printed below the body: five lines at most, one standard line apart, cut at
// words; a word wider than the line is never printed and leaves empty lines.
TEST(PiedDePage, CinqLignesSousLeCorps) {
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(u"pied.pdf"_s);
  ImprimerVersPdf(fichier);
  VekCanvasDestination.SetSurImprimante(true);
  PoursuivreApercu = 1;
  const QString pied = u"Ligneun\r\nLignedeux\r\nLignetrois\r\nLignequatre\r\nLignecinq\r\nLignesix"_s;
  double pas = 0, premiere = 0;
  QString trop;
  {
    CommencerImpression();
    struct Fin {
      ~Fin() { TerminerImpression(1); }
    } fin;
    PreparerPage(10, 10, 10, 10, 6, u"Arial"_s, pied);
    ImprimerPiedDePage(pied, 0, LargeurUtile);
    const double parPoint = Imprimante.Handle()->resolution() / 72.0;
    pas = TaillePolice / parPoint;
    premiere = (MargeHaut + HauteurUtile + TaillePolice) / parPoint;
    // A second page: a first word that never fits leaves the other lines empty.
    TerminerPageImpression(0);
    AppliquerHauteurPolice(TaillePolice * 2 / 3);
    trop = u"Tropgrand"_s;
    while (LargeurTexte(trop) < LargeurUtile) trop += u"Tropgrand"_s;
    ImprimerPiedDePage(trop + u" Suite\r\nApres"_s, 0, LargeurUtile);
  }
  const QString boites = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, fichier, u"-"_s});
  const QRegularExpression mot(uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>(\w+)</word>)re"_s);
  std::vector<double> y;
  QStringList mots;
  for (auto it = mot.globalMatch(boites); it.hasNext();) {
    const auto m = it.next();
    if (!m.captured(3).startsWith(u"Ligne"_s)) {
      mots << m.captured(3);
      continue;
    }
    mots << m.captured(3);
    y.push_back(m.captured(2).toDouble());
  }
  EXPECT_EQ(mots.filter(u"Ligne"_s), (QStringList{u"Ligneun"_s, u"Lignedeux"_s, u"Lignetrois"_s, u"Lignequatre"_s, u"Lignecinq"_s}));
  ASSERT_EQ(y.size(), 5u);
  const double bord = Imprimante.Handle()->pageRect(QPrinter::Point).top();
  for (std::size_t i = 1; i < y.size(); ++i) EXPECT_NEAR(y[i] - y[i - 1], pas, 0.6) << i;
  // The first footer line starts one standard line below the body.
  EXPECT_NEAR(y[0], bord + premiere, 2.0);
  // The too wide word and everything after it in its paragraph stay unprinted.
  EXPECT_FALSE(mots.contains(u"Suite"_s));
  EXPECT_FALSE(mots.contains(u"Apres"_s));
  EXPECT_FALSE(boites.contains(u"Tropgrand"_s));
}

// The slanted cell of the grade tables' titles: a bottom edge, a top edge moved right by the
// slant, and the two slanted sides, all inside the margins.
TEST(Parallelogramme, CotesInclines) {
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(u"cellule.pdf"_s);
  ImprimerVersPdf(fichier);
  VekCanvasDestination.SetSurImprimante(true);
  PoursuivreApercu = 1;
  int32_t x = 0, y = 0, largeur = 0, hauteur = 0;
  {
    CommencerImpression();
    struct Fin {
      ~Fin() { TerminerImpression(1); }
    } fin;
    PreparerPage(10, 10, 10, 10, 6, u"Arial"_s, QString());
    largeur = LargeurUtile / 4;
    hauteur = largeur;
    x = largeur / 2;
    y = 2 * hauteur;
    DessinerParallelogramme(hauteur, x, y, largeur, hauteur);
  }
  const QString racine = dossier.filePath(u"cellule"_s);
  SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"72"_s, u"-png"_s, u"-singlefile"_s, fichier, racine});
  const QImage image(racine + u".png"_s);
  ASSERT_FALSE(image.isNull());
  const QRectF zone = Imprimante.Handle()->pageRect(QPrinter::Point);
  const double parPoint = Imprimante.Handle()->resolution() / 72.0;
  // The darkest grey around a page point given in printer pixels inside the margins.
  auto encre = [&](double px, double py) {
    const int cx = static_cast<int>(zone.left() + (px + MargeGauche) / parPoint);
    const int cy = static_cast<int>(zone.top() + (py + MargeHaut) / parPoint);
    int gris = 255;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (image.valid(cx + dx, cy + dy)) gris = std::min(gris, qGray(image.pixel(cx + dx, cy + dy)));
    return gris;
  };
  const double milieu = y - hauteur / 2.0;
  EXPECT_LT(encre(x + largeur / 2.0, y), 200);                         // bottom edge
  EXPECT_LT(encre(x + hauteur + largeur / 2.0, y - hauteur), 200);     // top edge, moved by the slant
  EXPECT_LT(encre(x + hauteur / 2.0, milieu), 200);                    // left side, slanted
  EXPECT_LT(encre(x + largeur + hauteur / 2.0, milieu), 200);          // right side, slanted
  EXPECT_GT(encre(x, milieu), 240);                                    // no upright side
  EXPECT_GT(encre(x + hauteur / 2.0 + largeur / 2.0, milieu), 240);    // nothing inside
}

// Five pages on the PDF printer.
class CinqPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Dossier = new QTemporaryDir;
    Fichier = Dossier->filePath(u"cinq.pdf"_s);
    ImprimerVersPdf(Fichier);
    Imprimante.Title = u"Cinq pages"_s;
    VekCanvasDestination.SetSurImprimante(true);
    PoursuivreApercu = 1;
    MoteurEssai moteur;
    moteur();
    MargeEnPoints = MargeGauche * 72.0 / Imprimante.ResolutionX();
    // The printable area starts inside the paper.
    BordEnPoints = Imprimante.Handle()->pageRect(QPrinter::Point).left();
  }
  static void TearDownTestSuite() {
    delete Dossier;
    Dossier = nullptr;
  }
  static inline QTemporaryDir* Dossier = nullptr;
  static inline QString Fichier;
  static inline double MargeEnPoints = 0;
  static inline double BordEnPoints = 0;
};

TEST_F(CinqPages, CinqPagesAvecLaMarqueProduit) {
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"5"_s);
  const QStringList pages = TextePdf(Fichier).split(u'\f', Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(pages[i].contains(TexteMarqueProduit)) << i;
    EXPECT_TRUE(pages[i].contains(u"Page %1"_s.arg(i + 1))) << i;
    EXPECT_TRUE(pages[i].contains(u"Pied de page d'essai"_s)) << i;
  }
}

TEST_F(CinqPages, LeTexteEnZeroCommenceALaMargeGauche) {
  const QString boites = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, Fichier, u"-"_s});
  const QRegularExpression mot(uR"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>Page</word>)re"_s);
  const auto m = mot.match(boites);
  ASSERT_TRUE(m.hasMatch()) << boites.toStdString();
  EXPECT_NEAR(m.captured(1).toDouble(), BordEnPoints + MargeEnPoints, 1.5);
  const QRegularExpression rabattu(uR"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+"[^>]*>Rabattu</word>)re"_s);
  const auto r = rabattu.match(boites);
  ASSERT_TRUE(r.hasMatch());
  EXPECT_NEAR(r.captured(1).toDouble(), BordEnPoints, 1.5);
  // 10 tenths of a cm on an A4 sheet: about 28 points.
  EXPECT_NEAR(MargeEnPoints, 28.3, 1.0);
  const QRegularExpression marque(uR"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="([\d.]+)">Etablissement</word>)re"_s);
  const auto mm = marque.match(boites);
  ASSERT_TRUE(mm.hasMatch());
  // The mark ends at the right edge of the printable area, on its bottom edge.
  const QRectF zone = Imprimante.Handle()->pageRect(QPrinter::Point);
  const double largeurPage = zone.right(), hauteurPage = zone.bottom();
  EXPECT_NEAR(mm.captured(1).toDouble(), largeurPage, 2.0);
  EXPECT_NEAR(mm.captured(2).toDouble(), hauteurPage, 2.0);
}

TEST_F(CinqPages, UnePageRendueEnImage) {
  const QString racine = Dossier->filePath(u"page3"_s);
  SortieOutil(u"pdftoppm"_s, {u"-f"_s, u"3"_s, u"-l"_s, u"3"_s, u"-r"_s, u"100"_s, u"-png"_s, u"-singlefile"_s, Fichier, racine});
  const QImage image(racine + u".png"_s);
  ASSERT_FALSE(image.isNull());
  if (qEnvironmentVariableIsSet("ESKOLAN_GARDER_PAGE")) image.save(qEnvironmentVariable("ESKOLAN_GARDER_PAGE"));
  // Something dark near the top-left corner inside the margins (the page title).
  bool encre = false;
  for (int y = 0; y < image.height() / 8 && !encre; ++y)
    for (int x = 0; x < image.width() / 3 && !encre; ++x) encre = qGray(image.pixel(x, y)) < 160;
  EXPECT_TRUE(encre);
}

}  // namespace

namespace {

// The dialog results in turn; the engine counts its runs and may ask to print from the preview.
struct BoucleEssai {
  std::vector<int> Resultats;
  std::size_t Montres = 0;
  int Lancements = 0;
  int LancementsApercu = 0;
  bool ImprimerDepuisApercu = false;
  int Montrer() { return Montres < Resultats.size() ? Resultats[Montres++] : 2; }
  void Lancer() {
    ++Lancements;
    if (VekCanvasDestination.SurImprimante()) return;
    EXPECT_NE(FichePrevoirPanel, nullptr);
    ++LancementsApercu;
    if (ImprimerDepuisApercu) ImpressionDepuisApercu = 1;
  }
};

TEST(BouclerParametresImpression, ResultatsDuDialogueEtLancements) {
  // A file the job may write (a former test's may be gone with its folder).
  QTemporaryDir dossier;
  ImprimerVersPdf(dossier.filePath(u"boucle.pdf"_s));
  struct Cas {
    std::vector<int> Resultats;
    bool AvecAutre, DepuisApercu;
    std::size_t Montres;
    int Lancements, LancementsApercu;
  };
  const Cas cas[] = {
      {{1}, false, false, 1, 1, 0},            // "Imprimer": one run, the loop ends
      {{2, 1}, false, false, 1, 0, 0},         // "Fermer" ends at once
      {{7, 7, 1}, true, false, 3, 1, 0},       // the toggle shows the dialog again
      {{7, 1}, false, false, 1, 0, 0},         // a dialog without toggle: 7 closes
      {{6, 6, 2}, false, false, 3, 2, 2},      // each preview brings the dialog back
      {{6, 1}, false, true, 1, 2, 1},          // "Lancer l'impression": preview then printer, once
  };
  for (const Cas& c : cas) {
    BoucleEssai b;
    b.Resultats = c.Resultats;
    // As the preview button leaves it: drawing to the preview.
    VekCanvasDestination.SetSurImprimante(c.Resultats.front() != 6);
    b.ImprimerDepuisApercu = c.DepuisApercu;
    int autres = 0;
    std::function<bool(int)> autre;
    if (c.AvecAutre) autre = [&](int r) { return r == 7 && ++autres > 0; };
    BouclerParametresImpression([&] { return b.Montrer(); }, [&] { b.Lancer(); }, autre);
    EXPECT_EQ(b.Montres, c.Montres) << c.Resultats.size();
    EXPECT_EQ(b.Lancements, c.Lancements);
    EXPECT_EQ(b.LancementsApercu, c.LancementsApercu);
    EXPECT_EQ(FichePrevoirPanel, nullptr);
    EXPECT_EQ(ImpressionDepuisApercu, 0);
    VekCanvasDestination.SetSurImprimante(true);
  }
}

// A failed engine is a message, never an exception out of the loop; the loop ends and the
// preview's backdrop goes.
TEST(BouclerParametresImpression, LeFondDeLApercuPartMemeSiLeMoteurEchoue) {
  InteractionScriptee interaction;
  FixerInteraction(&interaction);
  int montres = 0;
  EXPECT_NO_THROW(BouclerParametresImpression(
      [&] {
        ++montres;
        return 6;
      },
      [] { throw std::runtime_error("panne"); }));
  FixerInteraction(nullptr);
  EXPECT_EQ(montres, 1);
  EXPECT_EQ(FichePrevoirPanel, nullptr);
  ASSERT_EQ(interaction.Messages.size(), 1u);
  EXPECT_TRUE(interaction.Messages[0].startsWith(u"Impression annulée."_s)) << interaction.Messages[0].toStdString();
  EXPECT_TRUE(interaction.Messages[0].contains(u"L'aperçu n'a pas pu être préparé."_s));
  EXPECT_TRUE(interaction.Messages[0].endsWith(u"Cause : panne"_s));
}

}  // namespace

namespace {

// A preview and a wait window scripted by the test: the pages shown, the last page told, and
// the user who closes the preview or interrupts after some page.
struct ApercuScripte : TInterfaceApercu, TInterfaceAttenteImpression {
  std::vector<bool> PagesMontrees;  // Derniere of each page shown
  int Dernieres = 0, PagesOuvertes = 0, PageEnCoursMontree = 0;
  int FermerApres = 0, InterrompreApres = 0;
  bool Ouverte = false, Interruption = false;
  TImageApercu Image;

  void NouvellePage() override {
    Ouverte = true;
    ++PagesOuvertes;
  }
  TImageApercu* ImagePage() override { return Ouverte ? &Image : nullptr; }
  void MontrerPage(bool Derniere) override {
    PagesMontrees.push_back(Derniere);
    Ouverte = false;
    if (static_cast<int>(PagesMontrees.size()) == FermerApres) PoursuivreApercu = 0;
    if (static_cast<int>(PagesMontrees.size()) == InterrompreApres) Interruption = true;
  }
  void DernierePageAtteinte() override { ++Dernieres; }
  void MontrerPageEnCours() override { ++PageEnCoursMontree; }
  void LibererPage() override { Ouverte = false; }
  bool PageOuverte() const override { return Ouverte; }
  bool Interrompu() const override { return Interruption; }
};

class ApercuParInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInterfaceApercu(&Apercu);
    FixerInterfaceAttenteImpression(&Apercu);
    ReglerSelonBoutonImpression(6);
  }
  void TearDown() override {
    InstallerFenetresImpression();
    VekCanvasDestination.SetSurImprimante(true);
    PoursuivreApercu = 1;
  }
  void Executer() {
    MoteurEssai moteur;
    PatienterImpression(u"Traitement en cours ..."_s, [&] { moteur(); });
    PagesDessinees = moteur.PagesDessinees;
  }
  ApercuScripte Apercu;
  int PagesDessinees = 0;
};

// The engine reaches the preview only through the interfaces: every page but the one left
// open is shown, the last page is told once, and the page left open is shown at the end.
TEST_F(ApercuParInterface, PagesMontreesEtDernierePage) {
  Executer();
  EXPECT_EQ(PagesDessinees, 5);
  EXPECT_EQ(Apercu.PagesMontrees, std::vector<bool>(4, false));
  EXPECT_EQ(Apercu.Dernieres, 1);
  EXPECT_EQ(Apercu.PageEnCoursMontree, 1);
  EXPECT_FALSE(Apercu.Ouverte);
}

// Closing the preview or interrupting the wait window on the second page shown stops the
// engine before its fourth page.
TEST_F(ApercuParInterface, FermetureOuInterruptionArreteLeMoteur) {
  Apercu.FermerApres = 2;
  Executer();
  EXPECT_EQ(PagesDessinees, 3);
  EXPECT_EQ(Apercu.PagesMontrees.size(), 2u);
  EXPECT_EQ(Apercu.PageEnCoursMontree, 0);
  ApercuScripte interrompu;
  interrompu.InterrompreApres = 2;
  FixerInterfaceApercu(&interrompu);
  FixerInterfaceAttenteImpression(&interrompu);
  PoursuivreApercu = 1;
  Executer();
  EXPECT_EQ(PagesDessinees, 3);
  EXPECT_EQ(interrompu.PagesMontrees.size(), 2u);
}

}  // namespace

namespace {

// A wait window whose user interrupts once a number of pages is drawn.
struct AttenteInterrompue : TInterfaceAttenteImpression {
  bool Interruption = false;
  bool Interrompu() const override { return Interruption; }
};

// Copies on the PDF file printer: the pages are written that many times, in one file; an
// interruption stops at the copy under way and the file is still whole.
TEST(CopiesDansUnFichier, LesPagesAutantDeFoisQueDeCopies) {
  QTemporaryDir dossier;
  const QString fichier = dossier.filePath(u"copies.pdf"_s);
  struct Cas {
    int32_t Copies;
    int InterrompreApres;  // pages drawn in all, 0: never
    int Pages;
    int Passages;          // runs of the engine
  };
  const Cas cas[] = {{1, 0, 5, 1}, {2, 0, 10, 2}, {3, 0, 15, 3}, {0, 0, 5, 1}, {3, 7, 7, 2}};
  for (const Cas& c : cas) {
    QFile::remove(fichier);
    ImprimerVersPdf(fichier);
    VekCanvasDestination.SetSurImprimante(true);
    PoursuivreApercu = 1;
    AttenteInterrompue attente;
    FixerInterfaceAttenteImpression(&attente);
    MoteurEssai moteur;
    int dessinees = 0, passages = 0;
    moteur.AvantFin = [&](int) {
      if (++dessinees == c.InterrompreApres) attente.Interruption = true;
    };
    const auto passage = [&] {
      ++passages;
      moteur();
    };
    PatienterImpression(u"Impression en cours ..."_s, passage, c.Copies);
    FixerInterfaceAttenteImpression(nullptr);
    EXPECT_FALSE(Imprimante.ImpressionEnCours) << c.Copies;
    EXPECT_EQ(passages, c.Passages) << c.Copies;
    ASSERT_EQ(InfoPdf(fichier, u"Pages"_s), QString::number(c.Pages)) << c.Copies;
    const QStringList pages = TextePdf(fichier).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), c.Pages) << c.Copies;
    for (int i = 0; i < c.Pages; ++i) {
      EXPECT_TRUE(pages[i].contains(u"Page %1"_s.arg(i % 5 + 1))) << c.Copies << " " << i;
      EXPECT_TRUE(pages[i].contains(TexteMarqueProduit)) << c.Copies << " " << i;
    }
  }
  InstallerFenetresImpression();
}

// The preview shows one copy whatever the number asked.
TEST_F(ApercuParInterface, LApercuMontreUneSeuleCopie) {
  MoteurEssai moteur;
  int passages = 0;
  const auto passage = [&] {
    ++passages;
    moteur();
  };
  PatienterImpression(u"Traitement en cours ..."_s, passage, 3);
  EXPECT_EQ(passages, 1);
  EXPECT_EQ(moteur.PagesDessinees, 5);
  EXPECT_EQ(Apercu.PagesMontrees, std::vector<bool>(4, false));
}

}  // namespace
