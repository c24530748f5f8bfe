#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "EcnPrGraphePages.h"
#include "EcoleGraphes.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"
#include "VCLGraphique.h"
#include "VclPrint.h"
#include "AjustementTexte.h"
#include "KalCalcul.h"
#include "KalPrRapport.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr TCouleur Bleu = 0x00FF0000;
constexpr TCouleur Orange = 0x000080FF;

// Pages of data made by hand, titled "Essai ".
class PagesDuGraphe : public ::testing::Test {
 protected:
  void SetUp() override {
    OublierGraphesImprimes();
    PrefixeTitreGraphe = u"Essai "_s;
    PiedDePageGraphe = u"Pied d'essai"_s;
  }
  void TearDown() override {
    Pages.clear();
    PiedDePageGraphe.clear();
    OublierGraphesImprimes();
  }
  void Construire(int32_t Genre, std::vector<TypeGrapheMatiere> Donnees) {
    GenreGraphe = Genre;
    DonneesGrapheImpression = std::move(Donnees);
    FixerDemandeGraphe(DemandeImpressionEcrans());
    RepartirGrapheEnPages();
    Pages.clear();
    for (int32_t i = 0; i < NombrePagesGraphe; ++i) CreerPageGraphe(Pages, 1);
  }
  static std::vector<QString> Textes(const PageGraphe& P) {
    std::vector<QString> v;
    for (const TQRLabel* l : P.Textes)
      if (l->Enabled) v.push_back(l->Caption);
    return v;
  }
  static bool Contient(const std::vector<QString>& v, const QString& t) {
    return std::find(v.begin(), v.end(), t) != v.end();
  }
  template <typename T>
  static std::vector<T*> Elements(const TQRBand& b) {
    std::vector<T*> v;
    for (const auto& e : b.Elements)
      if (auto* x = dynamic_cast<T*>(e.get())) v.push_back(x);
    return v;
  }
  ListePagesGraphe Pages;
};

// Largest deviation 3 points: range 10, 59 units a point, labels 5 down to -5; the block of the
// class 3 points above its level rises from the middle line.
TEST_F(PagesDuGraphe, EcartDeTroisPoints) {
  Construire(3, {GrapheEssai(u"Langues"_s, Orange, N(10), {{N(13), {}}, {N(9), {}}, {N(10), {}}})});
  ASSERT_EQ(Pages.size(), 1u);
  const PageGraphe& p = *Pages[0];
  EXPECT_EQ(PixelsParPoint, 59);
  std::vector<QString> echelle;
  for (const TQRLabel* l : p.Echelle) echelle.push_back(l->Caption);
  std::vector<QString> attendu;
  for (int i = 5; i >= -5; --i) attendu.push_back(QString::number(i));
  EXPECT_EQ(echelle, attendu);
  std::vector<TQRShape*> blocs;
  for (TQRShape* s : Elements<TQRShape>(p.Rapport->Detail))
    if (s->Shape == qrsDegrade) blocs.push_back(s);
  ASSERT_EQ(blocs.size(), 3u);
  const int32_t milieu = 59 * 5;
  EXPECT_EQ(blocs[0]->Top, milieu - 177);
  EXPECT_EQ(blocs[0]->Height, 177);
  EXPECT_EQ(blocs[1]->Top, milieu);
  EXPECT_EQ(blocs[1]->Height, 59);
  EXPECT_EQ(blocs[2]->Top, milieu - 3);
  EXPECT_EQ(blocs[2]->Height, 6);
  EXPECT_EQ(blocs[0]->Left, 66 - 53);
  EXPECT_EQ(blocs[0]->Width, 50);
  EXPECT_TRUE(Contient(Textes(p), u"M2"_s));
}

// An absent student: no bar and no value, but " Pas de note " and his legend beside it.
TEST_F(PagesDuGraphe, AbsentSansBarre) {
  AvecRepartition = 0;
  AvecMoyenneNiveau = 0;
  Construire(1, {GrapheEssai(u"Langues"_s, Orange, N(10), {{N(11), {NoteAbsent, N(14)}}})});
  const PageGraphe& p = *Pages[0];
  const std::vector<TQRLabel*> labels = Elements<TQRLabel>(p.Rapport->Detail);
  const auto pas =
      std::find_if(labels.begin(), labels.end(), [](TQRLabel* l) { return l->Caption == u" Pas de note "_s; });
  ASSERT_NE(pas, labels.end());
  EXPECT_TRUE((*pas)->Enabled);
  EXPECT_EQ((*pas)->Angle, 90);
  const auto legende =
      std::find_if(labels.begin(), labels.end(), [](TQRLabel* l) { return l->Caption == u" Eleve 1 "_s; });
  ASSERT_NE(legende, labels.end());
  EXPECT_EQ((*legende)->Left, (*pas)->Left + (*pas)->Width);
  // The second student's bar: 14 points high, yellow-green slot colour, its value written.
  int barres = 0;
  for (const TQRShape* s : Elements<TQRShape>(p.Rapport->Detail))
    if (s->Shape == qrsRectangle && s->Width == 30) {
      ++barres;
      EXPECT_EQ(s->Enabled, s->BrushColor == CouleurEmplacementGraphe(2)) << s->BrushColor;
      if (s->Enabled) { EXPECT_EQ(s->Height, 14 * 29); }
    }
  EXPECT_EQ(barres, 2);
  // No value for the absent student's bar.
  QString abs;
  NoteEnTexte(NoteAbsent, false, abs);
  EXPECT_FALSE(Contient(Textes(p), abs)) << abs.toStdString();
  const std::vector<QString> textes = Textes(p);
  EXPECT_TRUE(Contient(textes, u"14"_s) || Contient(textes, u"14,00"_s) || Contient(textes, u"14.00"_s));
  EXPECT_EQ(std::count_if(labels.begin(), labels.end(),
                          [](TQRLabel* l) { return l->Enabled && l->Caption == u" Pas de note "_s; }),
            1);
}

// One spoke: at 0 degrees, straight up, and a polygon side from it to itself.
TEST_F(PagesDuGraphe, UnSeulRayon) {
  AvecMoyenneClasse = 0;
  Construire(2, {GrapheEssai(u"Langues"_s, Orange, N(10), {{N(10), {}}})});
  const PageGraphe& p = *Pages[0];
  ASSERT_EQ(p.Rayons.size(), 1u);
  EXPECT_EQ(p.Rayons[0]->Width, 0);
  EXPECT_EQ(p.Rayons[0]->Height, 260);
  EXPECT_EQ(p.Rayons[0]->PenWidth, 3);
  EXPECT_EQ(p.Echelle.size(), 21u);
  int cotes = 0;
  for (const TQRShape* s : Elements<TQRShape>(p.Rapport->Detail))
    if (s->PenWidth == 2) {
      ++cotes;
      EXPECT_EQ(s->Width, 0);
      EXPECT_EQ(s->Height, 0);
    }
  EXPECT_EQ(cotes, 1);
  EXPECT_TRUE(Contient(Textes(p), u"Langues 1"_s));
}

// The level option: groups 20 wider, the level's name and average above a darker band.
TEST_F(PagesDuGraphe, BandeDuNiveau) {
  AvecRepartition = 0;
  for (uint8_t niveau : {0, 1}) {
    SCOPED_TRACE(int(niveau));
    AvecMoyenneNiveau = niveau;
    Construire(1, {GrapheEssai(u"Langues"_s, Orange, N(12), {{N(11), {}}})});
    EXPECT_EQ(::PagesGraphe[0].Largeurs[0], 31 + 20 * niveau);
    const PageGraphe& p = *Pages[0];
    const std::vector<QString> textes = Textes(p);
    EXPECT_EQ(Contient(textes, u"2nde"_s), niveau == 1);
    int gris = 0;
    for (const TQRShape* s : Elements<TQRShape>(p.Rapport->Detail))
      if (s->BrushColor == clGray && s->Shape == qrsRectangle) {
        ++gris;
        EXPECT_EQ(s->Top + s->Height, 20 * 29);
        EXPECT_EQ(s->Top, 20 * 29 - 12 * 29);
      }
    EXPECT_EQ(gris, niveau);
  }
}

// A label sized to its own text writes it whole, whatever its text, size, weight and font: the
// level's name and average of a graph page among them.
TEST(LibelleAjuste, UnLibelleALaLargeurDeSonTexteLEcritEntier) {
  const QString textes[] = {u"2nde"_s, u"13.45"_s, u"13,45"_s, u"1ere"_s, u"Tle"_s, u"9.99"_s, u"Moyenne"_s, u"Wm"_s, u"ilj"_s};
  for (const QString& police : {u"Arial"_s, u"DejaVu Serif"_s, u"DejaVu Sans"_s})
    for (int32_t taille = 5; taille <= 14; ++taille)
      for (bool gras : {false, true})
        for (const QString& texte : textes) {
          TQRLabel l;
          l.NomPolice = police;
          l.Taille = taille;
          l.Gras = gras;
          l.SetCaption(texte);
          QFont f = l.Police();
          EXPECT_EQ(AjusterTexteLigne(f, nullptr, texte, l.Width), texte)
              << police.toStdString() << " " << taille << " " << gras << " " << texte.toStdString() << " in " << l.Width;
        }
}

// ---- The pages on the PDF printer ----

class PagesGrapheImprimees : public PagesDuGraphe {
 protected:
  void SetUp() override {
    PagesDuGraphe::SetUp();
    Fichier = Dossier.filePath(u"graphe.pdf"_s);
    ImprimerVersPdf(Fichier);
  }
  void TearDown() override {
    Imprimante.FichierPdf.clear();
    PagesDuGraphe::TearDown();
  }
  // Page 1 at 96 dots per inch: one report unit a pixel, the page's corner at (38, 38).
  QImage Image(int Page = 1) const {
    const QString racine = Dossier.filePath(u"page"_s);
    SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"96"_s, u"-f"_s, QString::number(Page), u"-l"_s, QString::number(Page),
                                u"-png"_s, u"-singlefile"_s, Fichier, racine});
    return QImage(racine + u".png"_s);
  }
  static QColor Pixel(const QImage& i, double X, double Y) {
    const double m = 10 * 96 / 25.4;
    return i.pixelColor(static_cast<int>(std::lround(m + X)), static_cast<int>(std::lround(m + Y)));
  }
  static bool Proche(const QColor& a, TCouleur b, int Ecart = 12) {
    const QColor c = CouleurQt(b);
    return std::abs(a.red() - c.red()) < Ecart && std::abs(a.green() - c.green()) < Ecart &&
           std::abs(a.blue() - c.blue()) < Ecart;
  }
  QTemporaryDir Dossier;
  QString Fichier;
};

TEST_F(PagesGrapheImprimees, BarresSurDeuxPages) {
  AvecMoyenneNiveau = 0;
  std::vector<TypeGrapheMatiere> donnees;
  for (int i = 0; i < 12; ++i) donnees.push_back(GrapheEssai(u"Matière%1"_s.arg(i), Orange, N(10), {{N(15), {}}}, i));
  Construire(1, std::move(donnees));
  ASSERT_EQ(Pages.size(), 2u);
  // The printer set to US Letter, printing on both sides.
  ASSERT_TRUE(Imprimante.Reglages());
  TypeDevMode& mode = Imprimante.Reglages()->Mode();
  const TypeDevMode avant = mode;
  mode.dmPaperSize = 1;
  mode.dmDuplex = DMDUP_VERTICAL;
  mode.dmFields |= DM_DUPLEX;
  ImprimerPagesGraphe(Pages);
  EXPECT_EQ(mode.dmDuplex, DMDUP_VERTICAL);  // given back after the one-sided job
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"2"_s);
  const QString texte = TextePdf(Fichier);
  EXPECT_TRUE(texte.contains(u"Essai"_s)) << texte.toStdString();
  EXPECT_TRUE(texte.contains(u"Page 1/2"_s));
  EXPECT_TRUE(texte.contains(u"Page 2/2"_s));
  EXPECT_TRUE(texte.contains(u"Pied d'essai"_s));
  EXPECT_TRUE(texte.contains(u"20"_s));
  EXPECT_TRUE(texte.contains(u"Matière0"_s));
  EXPECT_TRUE(texte.contains(u"2nde A"_s));
  // A4 landscape; the printer's own paper and orientation are given back.
  EXPECT_EQ(InfoPdf(Fichier, u"Page size"_s), u"842 x 595 pts (A4)"_s);
  EXPECT_EQ(Imprimante.Reglages()->Mode().dmPaperSize, 1);
  EXPECT_EQ(Imprimante.Orientation(), 0);
  mode.dmPaperSize = avant.dmPaperSize;
  mode.dmDuplex = avant.dmDuplex;
  mode.dmFields = avant.dmFields;
  const QImage page = Image();
  ASSERT_FALSE(page.isNull());
  // The first group: its distribution from x = 10, its bar from x = 71 up to 15 points.
  const double haut = 40, bas = 40 + 20 * 29;
  EXPECT_TRUE(Proche(Pixel(page, 71 + 15, bas - 6 * 29), 0x0000FFFF))
      << Pixel(page, 86, bas - 174).name().toStdString();
  // The light grey background above the bar, within the group.
  EXPECT_TRUE(Proche(Pixel(page, 71 + 15, haut + 2 * 29 + 5), RVB(226, 226, 226)))
      << Pixel(page, 86, haut + 63).name().toStdString();
}

// Copies on the PDF file printer: the pages again, as many times; the printer's copies come back.
TEST_F(PagesGrapheImprimees, DeuxCopiesDansLeFichier) {
  std::vector<TypeGrapheMatiere> donnees;
  for (int i = 0; i < 12; ++i) donnees.push_back(GrapheEssai(u"Matière%1"_s.arg(i), Orange, N(10), {{N(15), {}}}, i));
  Construire(1, std::move(donnees));
  ASSERT_EQ(Pages.size(), 2u);
  const int copies = Imprimante.Copies();
  ImprimerPagesGraphe(Pages, 0, 0, 2);
  EXPECT_EQ(Imprimante.Copies(), copies);
  const QStringList pages = TextePdf(Fichier).split(u'\f', Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(pages[i].contains(u"Page %1/2"_s.arg(i % 2 + 1))) << i;
}

// The level's name and average over each group are printed whole, not cut with an ellipsis.
TEST_F(PagesGrapheImprimees, LeNiveauEtSaMoyenneSImprimentEntiers) {
  AvecRepartition = 0;
  Construire(1, {GrapheEssai(u"Langues"_s, Orange, N(13, 45), {{N(11), {}}}),
                 GrapheEssai(u"Sciences"_s, Bleu, N(9, 99), {{N(12), {}}}, 1)});
  ImprimerPagesGraphe(Pages);
  const QString texte = TextePdf(Fichier);
  EXPECT_FALSE(texte.contains(QChar(0x2026))) << texte.toStdString();
  // The level's name apart from the class's "2nde A".
  EXPECT_EQ(texte.count(QRegularExpression(u"2nde(?! A)"_s)), 2) << texte.toStdString();
  for (const ValeurNote v : {N(13, 45), N(9, 99)}) {
    QString moyenne;
    NoteEnTexte(v, false, moyenne);
    EXPECT_TRUE(texte.contains(moyenne)) << moyenne.toStdString() << "\n" << texte.toStdString();
  }
}

TEST_F(PagesGrapheImprimees, RayonsEtBlocs) {
  AvecMoyenneClasse = 0;
  // Four spokes at 0, 90, 180 and 270 degrees: the second runs right from the centre.
  Construire(2, {GrapheEssai(u"Langues"_s, Bleu, N(10), {{N(10), {}}, {N(12), {}}, {N(14), {}}, {N(16), {}}})});
  ImprimerPagesGraphe(Pages);
  QImage page = Image();
  ASSERT_FALSE(page.isNull());
  const double cx = 1047 / 2, cy = 40 + 318;
  EXPECT_TRUE(Proche(Pixel(page, cx + 255, cy), Bleu)) << Pixel(page, cx + 255, cy).name().toStdString();
  // Eight spokes: the one at 45 degrees runs along the diagonal.
  Construire(2, {GrapheEssai(
                    u"Langues"_s, Bleu, N(10),
                    {{N(2), {}}, {N(2), {}}, {N(2), {}}, {N(2), {}}, {N(2), {}}, {N(2), {}}, {N(2), {}}, {N(2), {}}})});
  ImprimerPagesGraphe(Pages);
  page = Image();
  for (int d : {100, 150, 180}) {
    const double k = d / std::sqrt(2.0);
    // Smoothed edges: near blue, far from the grey disc.
    EXPECT_TRUE(Proche(Pixel(page, cx + k, cy - k), Bleu, 80))
        << d << " " << Pixel(page, cx + k, cy - k).name().toStdString();
  }
  // A deviation block 3 points above: its edge in its colour, its middle white.
  Construire(3, {GrapheEssai(u"Langues"_s, Orange, N(10), {{N(13), {}}})});
  ImprimerPagesGraphe(Pages);
  page = Image();
  const double y = 40 + 59 * 5 - 80;
  EXPECT_TRUE(Proche(Pixel(page, 66 - 53 + 1, y), Orange, 30)) << Pixel(page, 14, y).name().toStdString();
  EXPECT_TRUE(Proche(Pixel(page, 66 - 53 + 25, y), clWhite)) << Pixel(page, 38, y).name().toStdString();
}

// After a font change every text of the page is in that font, the spider's scale included.
TEST_F(PagesGrapheImprimees, PoliceChangee) {
  Construire(2, {GrapheEssai(u"Langues"_s, Bleu, N(10), {{N(10), {}}, {N(12), {}}})});
  PoliceGraphe = u"DejaVu Serif"_s;
  RenouvelerPoliceGraphe(Pages);
  ImprimerPagesGraphe(Pages);
  const QString polices = SortieOutil(u"pdffonts"_s, {Fichier});
  EXPECT_TRUE(polices.contains(u"DejaVuSerif"_s)) << polices.toStdString();
  EXPECT_FALSE(polices.contains(u"Liberation"_s)) << polices.toStdString();
  EXPECT_FALSE(polices.contains(u"DejaVuSans"_s)) << polices.toStdString();
}

}  // namespace
