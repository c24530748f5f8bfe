// The settings dialog's establishment header, calendar, notation periods and closing tabs.
#include "EcnParametre.h"
#include "EcnParametreCalendrier.h"
#include "EcnParametreEtablissement.h"
#include "EcnParametrePeriodes.h"

#include "../components/OutilsPdf.h"
#include "../../model/EcoleDevoirs.h"
#include "EcrituresInterrompues.h"
#include "MarcheRenommage.h"
#include "ShellScripte.h"

#include "EcnInactivite.h"
#include "KalFichier.h"
#include "KalJourFerie.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalShell.h"
#include "Patience.h"
#include "Saisies.h"
#include "Stockage.h"
#include "VCLListeColonnes.h"
#include "VclGrill.h"
#include "VekSpeedButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// These tests drive the settings dialog and check the shared state behind it: document header and
// logo, holidays and half-days, notation periods, closing of periods. A test first sets the
// globals it depends on (first day, current month, current user), then opens the dialog on one tab
// through the fixture, acts on the page's controls or methods, and reads back the globals, the
// tables, the drawn pixels or a PDF. Many of these globals outlive a test, so the fixture or the
// test puts them back. Printing goes to a PDF file through a printer source that reports an empty
// list and an empty name.
TSourceImprimantes SansImprimante() {
  return {[] { return QStringList(); }, [] { return QString(); }};
}

// Owns at most one dialog at a time, and a temporary directory that stands for the program's
// directory. The base's logo copies land in that directory, so nothing is written beside the real
// program.
class Onglets : public Devoirs {
 protected:
  // The base fixture is set up first, since the rest changes settings on top of it. If the
  // temporary directory cannot be made, the fatal assertion stops the test before its body runs.
  // The month is reset so that the calendar does not open on one chosen by an earlier test.
  void SetUp() override {
    Devoirs::SetUp();
    ASSERT_TRUE(Dossier.isValid());
    FixerRepertoireProgramme(Dossier.path());
    MoisCalendrierCourant = -1;
  }
  // The dialog goes first, while the base it shows still exists, then the deferred forms, and the
  // base fixture is torn down last. The current user, the month, the tab and the modified flag are
  // process-wide, so a value left here would change how the next test's dialog opens.
  void TearDown() override {
    delete Fiche;
    Fiche = nullptr;
    LibererFichesDifferees();
    FixerRepertoireProgramme(QString());
    ProfesseurCourant = 0;
    MoisCalendrierCourant = -1;
    OngletParametreCourant = 2;
    FichierKAL.FixerModifie(false);
    Devoirs::TearDown();
  }
  // Deletes the previous dialog, so a reference from an earlier call is dangling after the next
  // one. The change handler is called by hand after the tab is chosen, which runs it even if the
  // index did not move. The tab shown can differ from the one asked: a teacher who asks for 0 gets
  // 2.
  TFicheParametre& Ouvrir(uint8_t Onglet) {
    delete Fiche;
    Fiche = new TFicheParametre;
    Fiche->AfficherOnglet(Onglet);
    Fiche->OngletParametreChange();
    return *Fiche;
  }
  // A first day and the default period ends and half-days.
  static void Annee(QDate Premier) {
    // The first day must be set before the other two calls, because the default period ends are
    // computed from it.
    DebutAnneeScolaire = DateVersJours(Premier);
    CalculerDatesPeriodes();
    InitialiserDemiJournees();
  }
  // A bitmap of one colour.
  QString Image(const QString& Nom, QColor Couleur, QSize Taille = {120, 40}) {
    // RGB32 has no transparency, so the pixels read back later are the plain colour. A second call
    // with the same name overwrites the first file. The check is an EXPECT because a fatal ASSERT
    // cannot be used in a function that returns a value.
    QImage i(Taille, QImage::Format_RGB32);
    i.fill(Couleur);
    const QString chemin = Dossier.filePath(Nom);
    EXPECT_TRUE(i.save(chemin, "BMP"));
    return chemin;
  }
  static void EcrireLignes(const std::array<const char*, 5>& Lignes) {
    // The whole header is read, its five lines replaced and the record written back, so sizes,
    // styles, alignment and logo stay as they were.
    TypeEnTeteDocuments e = LireEnTeteDocuments();
    for (std::size_t i = 0; i < 5; ++i) e.Lignes[i].Affecter(QString::fromUtf8(Lignes[i]));
    ModifierEnTeteDocuments(e);
  }
  QTemporaryDir Dossier;
  TFicheParametre* Fiche = nullptr;
  ShellScripte Shell;
};

// ---- The header ----

TEST_F(Onglets, UneNouvelleBaseALEnTeteParDefaut) {
  const TypeEnTeteDocuments e = LireEnTeteDocuments();
  EXPECT_EQ(e.AfficherLogo, 1);
  // The logo is shown by default although no path is set; the preview then draws a sample picture
  // in the 133 by 84 place.
  EXPECT_EQ(e.CheminLogo.Taille(), 0u);
  EXPECT_EQ(e.LargeurLogo, 133);
  EXPECT_EQ(e.HauteurLogo, 84);
  // No sample text: the lines start from the establishment's name, empty in a new base.
  for (const auto& l : e.Lignes) EXPECT_EQ(l.EnQString(), QString());
  EXPECT_EQ(e.Tailles[3], 9);
  EXPECT_EQ(e.Styles[0], 2);
  EXPECT_EQ(e.Alignement, 0);
}

// Values from a base written elsewhere are brought into the controls' ranges.
TEST_F(Onglets, LesValeursHorsLimitesSontRamenees) {
  TypeEnTeteDocuments e = LireEnTeteDocuments();
  e.Tailles[0] = 200;
  e.Tailles[1] = -3;
  e.Styles[2] = 9;
  e.Alignement = 7;
  e.Lignes[3].Longueur = 90;
  // The record is copied straight into the base's bytes, so the bad values are really there when
  // the header is read. Reading does not bring a size to the nearest limit: 200 and -3 both give
  // 12, although 9 is a valid size. Style 9 and alignment 7 give 0, and a line that claims 90
  // characters reads as empty.
  std::memcpy(EnTeteDocuments.data(), &e, sizeof e);
  const TypeEnTeteDocuments n = LireEnTeteDocuments();
  EXPECT_EQ(n.Tailles[0], 12);
  EXPECT_EQ(n.Tailles[1], 12);
  EXPECT_EQ(n.Styles[2], 0);
  EXPECT_EQ(n.Alignement, 0);
  EXPECT_EQ(n.Lignes[3].Taille(), 0u);
  TFicheParametre& f = Ouvrir(0);
  EXPECT_EQ(f.Etablissement->Tailles[0]->currentText(), "12");
  EXPECT_EQ(f.Etablissement->Styles[2]->currentText(), "Normal");
}

// Printed: the five lines in order, a long one whole on more lines, fonts scaled with the
// rectangle's height.
TEST_F(Onglets, LEnTeteSImprimeSurLeFichierPdf) {
  const QString w50(50, u'W');
  TypeEnTeteDocuments e = LireEnTeteDocuments();
  const char* lignes[5] = {"Lycée Kerichen", "Avenue de la Mer", "Brest", "Téléphone 02 98 00 00 00", nullptr};
  for (std::size_t i = 0; i < 4; ++i) e.Lignes[i].Affecter(QString::fromUtf8(lignes[i]));
  e.Lignes[4].Affecter(w50);
  ModifierEnTeteDocuments(e);
  TVekPrinter imprimante{SansImprimante()};
  imprimante.FichierPdf = Dossier.filePath(u"entete.pdf"_s);
  TVekCanvasDestination destination{imprimante};
  destination.SetSurImprimante(true);
  imprimante.Title = u"En-tête"_s;
  imprimante.BeginDoc();
  DessinerEnTeteEtablissement(destination, QRect(100, 100, 1000, 168), true);
  // The document must be ended before the file is read by the PDF tools below.
  imprimante.EndDoc();

  const QString texte = TextePdf(imprimante.FichierPdf);
  qsizetype position = -1;
  for (int i = 0; i < 4; ++i) {
    const qsizetype p = texte.indexOf(QString::fromUtf8(lignes[i]));
    ASSERT_GT(p, position) << lignes[i] << "\n" << texte.toStdString();
    position = p;
  }
  // The line of 50 W, wider than the zone, prints whole over more lines.
  EXPECT_EQ(texte.mid(position).count(u'W'), 50) << texte.toStdString();

  // Line 1 is 12 points in a box 84 pixels high on a 96-dpi screen: it keeps that share of a box
  // 168 printer pixels high (24 screen points, 32 pixels); line 4, 9 points, prints at 24 pixels.
  const QString boites = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, imprimante.FichierPdf, u"-"_s});
  // The tool writes one box per word, in points, and the height is yMax less yMin. A word that is
  // not found gives 0, which fails the lower bound on h1 and prints the boxes.
  auto hauteur = [&boites](const QString& Mot) {
    const QRegularExpression re(uR"re(yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">)re"_s + QRegularExpression::escape(Mot) + u"<"_s);
    const auto m = re.match(boites);
    return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : 0.0;
  };
  const double h1 = hauteur(u"Kerichen"_s), h4 = hauteur(u"Téléphone"_s);
  // The expected sizes are in printer pixels and the boxes in points of 1/72 inch, hence this
  // factor.
  const double pointsParPixel = 72.0 / imprimante.ResolutionX();
  // 12 points are 16 pixels at 96 dpi, and the box goes from 84 to 168 pixels, so 32 are expected.
  // The margin of 0.95 to 1.3 is there because a word's box follows the font's own ascent and
  // descent, not exactly its nominal size.
  EXPECT_GT(h1, 32 * pointsParPixel * 0.95) << boites.toStdString();
  EXPECT_LT(h1, 32 * pointsParPixel * 1.3);
  EXPECT_LT(h1, 168 * pointsParPixel / 4);  // well inside its box
  // The ratio of the two heights does not depend on how the tool measures a box: 12 points against
  // 9 gives 32 / 24, about 1.33.
  EXPECT_NEAR(h1 / h4, 32.0 / 24.0, 0.06);
}

// A base made before the header started from the name holds the sample lines: they are not
// printed, the establishment's name stands for the first one.
TEST_F(Onglets, LesLignesDExempleDUneAncienneBaseNeSImprimentPas) {
  EcrireLignes({"Etablissement", "Adresse de l'établissement", "-", "Téléphone", "Fax 02 98 00 00 01"});
  ModifierNomEtablissement(u"Lycée de l'Iroise"_s);
  EXPECT_EQ(LireEnTeteDocuments().Lignes[0].EnQString(), u"Lycée de l'Iroise"_s) << "la ligne 1 suit le nom";
  EcrireLignes({"Etablissement", "Adresse de l'établissement", "-", "Téléphone", "Fax 02 98 00 00 01"});
  TVekPrinter imprimante{SansImprimante()};
  imprimante.FichierPdf = Dossier.filePath(u"ancienne.pdf"_s);
  TVekCanvasDestination destination{imprimante};
  destination.SetSurImprimante(true);
  imprimante.BeginDoc();
  DessinerEnTeteEtablissement(destination, QRect(100, 100, 3000, 1000), true);
  imprimante.EndDoc();
  const QString texte = TextePdf(imprimante.FichierPdf);
  EXPECT_TRUE(texte.contains(u"Lycée de l'Iroise"_s)) << texte.toStdString();
  EXPECT_TRUE(texte.contains(u"Fax 02 98 00 00 01"_s));
  // The lone hyphen can be searched for because the texts that must print, the name and the fax
  // number, contain none.
  for (const QString& exemple : {u"Etablissement"_s, u"Adresse"_s, u"Téléphone"_s, u"-"_s})
    EXPECT_FALSE(texte.contains(exemple)) << exemple.toStdString();
  // The name is a global, so it is emptied again at the end of the test.
  NomEtablissement.Affecter(std::string_view());
}

// The preview: the sample picture on the left, the lines on its right, redrawn on each change.
TEST_F(Onglets, LApercuSuitLesControles) {
  EcrireLignes({"Ligne un", "", "", "", ""});
  TFicheParametre& f = Ouvrir(0);
  TPageEtablissement& p = *f.Etablissement;
  EXPECT_EQ(p.CheminDeLImage->text(), QString());
  EXPECT_EQ(p.Image1.size(), ImagePatienter().size());  // the sample
  EXPECT_EQ(p.ScrollH->value(), 84);
  // Counts the pixels that are not white over the 84 rows, from column x0 up to but not including
  // x1. The result tells whether text stands in a band of the preview without depending on the
  // font's exact shapes.
  auto encre = [&p](int x0, int x1) {
    int n = 0;
    for (int y = 0; y < 84; ++y)
      for (int x = x0; x < x1; ++x) n += p.CadreCanvas->Image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
  };
  // The logo takes the first 133 columns, so counting from 135 to 252 leaves the picture out and
  // measures the text alone.
  const int texte = encre(LireEnTeteDocuments().LargeurLogo + 2, 252);
  EXPECT_GT(texte, 20);
  // Cleared here so that the flag seen after the edit can only come from the edit.
  FichierKAL.FixerModifie(false);
  p.Lignes[1]->setText(u"Ligne deux plus longue"_s);
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(LireEnTeteDocuments().Lignes[1].EnQString(), "Ligne deux plus longue");
  EXPECT_GT(encre(LireEnTeteDocuments().LargeurLogo + 2, 252), texte);
  // Right-aligned, the lines end at the frame's right edge.
  p.Lignes[1]->clear();
  const int gauche = LireEnTeteDocuments().LargeurLogo + 2;
  // Left-aligned, the short line that remains does not reach the last 12 columns. This zero is
  // what gives meaning to the ink found there after right alignment.
  EXPECT_EQ(encre(240, 252), 0);
  p.Fer_Droit->OnClick(p.Fer_Droit);
  EXPECT_EQ(LireEnTeteDocuments().Alignement, 2);
  EXPECT_TRUE(p.Fer_Droit->Down());
  EXPECT_FALSE(p.Fer_Gauche->Down());
  EXPECT_GT(encre(240, 252), 0);
  // The first 8 columns of the text zone are now empty: the line was moved, not drawn a second
  // time over the old one.
  EXPECT_EQ(encre(gauche, gauche + 8), 0);
  p.AffTexte->setChecked(false);
  EXPECT_EQ(LireEnTeteDocuments().AfficherTexte, 0);
  EXPECT_EQ(encre(LireEnTeteDocuments().LargeurLogo + 2, 252), 0);
}

// The preview shows what prints: the longest lines the fields take, typed with a 3 by 2 logo
// beside them and without one, are drawn whole in the 252 x 84 preview, broken where the
// printed header breaks them; the grabbed preview has ink in each piece's place.
TEST_F(Onglets, LApercuMontreLesLignesEntieresCommeImprimees) {
  const QString lignes[5] = {u"Collège et lycée Jean Moulin et Lucie Aubrac-Lyon."_s,
                             u"Cité scolaire internationale Jean Moulin-Aubrac 3e"_s,
                             u"12 boulevard des Belges, bâtiment B, 69006 Lyon 6e"_s,
                             u"Téléphone 04 78 00 00 00 - Télécopie 04 78 00 00 1"_s,
                             u"Courriel : secretariat.moulin-aubrac@ac-lyon.fr ok"_s};
  // Blanks are removed before comparing, because a line broken at a space can lose that space
  // between two pieces.
  auto sansBlancs = [](QString t) { return t.remove(QRegularExpression(u"\\s+"_s)); };
  auto textes = [](const std::vector<MorceauEnTete>& Morceaux) {
    QStringList t;
    for (const MorceauEnTete& m : Morceaux) t << m.Texte;
    return t;
  };
  for (const bool avecLogo : {true, false}) {
    TFicheParametre& f = Ouvrir(0);
    f.show();
    TPageEtablissement& p = *f.Etablissement;
    if (avecLogo) ASSERT_TRUE(p.ChoisirLogo(Image(u"logo.bmp"_s, Qt::blue, {150, 100})));
    // Clicks only when the box is not already in the wanted state, as a click would otherwise undo
    // it. The point 5 pixels from the left falls on the box itself.
    if (p.AffLogoType->isChecked() != avecLogo)
      QTest::mouseClick(p.AffLogoType, Qt::LeftButton, {}, QPoint(5, p.AffLogoType->height() / 2));
    ASSERT_EQ(LireEnTeteDocuments().AfficherLogo != 0, avecLogo);
    for (std::size_t i = 0; i < 5; ++i) {
      p.Lignes[i]->setFocus();
      p.Lignes[i]->selectAll();
      // Each event carries its character as text with no key code, so accented letters such as é
      // are typed like the others. The selection made just before means the first character
      // replaces the old content.
      for (QChar c : lignes[i]) QTest::sendKeyEvent(QTest::Click, p.Lignes[i], Qt::Key_unknown, QString(c), Qt::NoModifier);
      ASSERT_EQ(p.Lignes[i]->text(), lignes[i]);
    }
    // The last drawing is the preview's: each line whole, in one piece or more, inside the text zone.
    const std::vector<MorceauEnTete> apercu = MorceauxEnTeteDessines();
    // Joins the pieces by the line they come from, in drawing order, so a broken line can be
    // compared with the text typed.
    QString relues[5];
    for (const MorceauEnTete& m : apercu) relues[m.Ligne] += m.Texte;
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(sansBlancs(relues[i]), sansBlancs(lignes[i])) << avecLogo << " " << i;
    // With a logo the text zone starts after its width; without one it takes the full width from
    // 0.
    const int gauche = avecLogo ? LireEnTeteDocuments().LargeurLogo : 0;
    const QImage image = p.CadreCanvas->grab().toImage();
    ASSERT_GE(image.width(), 252);
    for (const MorceauEnTete& m : apercu) {
      EXPECT_GE(m.Rectangle.left(), gauche) << m.Texte.toStdString();
      EXPECT_LE(m.Rectangle.right(), 251) << m.Texte.toStdString();
      EXPECT_LE(m.Rectangle.bottom(), 83) << m.Texte.toStdString();
      int encre = 0;
      // The preview's last pixels are column 251 and row 83. QRect's right and bottom are
      // inclusive, and the loops are capped so that a piece sticking out, already reported above,
      // does not make them read outside the 252 x 84 preview.
      for (int y = m.Rectangle.top(); y <= std::min(m.Rectangle.bottom(), 83); ++y)
        for (int x = m.Rectangle.left(); x <= std::min(m.Rectangle.right(), 251); ++x) encre += qGray(image.pixel(x, y)) < 128;
      // Asks for more dark pixels than characters, so a piece that is listed but not really drawn,
      // or is covered, fails.
      EXPECT_GT(encre, m.Texte.size()) << m.Texte.toStdString();
    }
    image.save(QDir::temp().filePath(avecLogo ? u"entete-apercu-logo.png"_s : u"entete-apercu.png"_s));
    // Printed in a box of the same shape, as the report card draws it: the same pieces.
    TVekPrinter imprimante{SansImprimante()};
    imprimante.FichierPdf = Dossier.filePath(u"apercu.pdf"_s);
    TVekCanvasDestination destination{imprimante};
    destination.SetSurImprimante(true);
    imprimante.BeginDoc();
    // 1800 by 600 has the 3 to 1 shape of the 252 by 84 preview, so the lines must break in the
    // same places at the larger scale.
    DessinerEnTeteEtablissement(destination, QRect(150, 150, 1800, 600), true);
    imprimante.EndDoc();
    EXPECT_EQ(textes(MorceauxEnTeteDessines()), textes(apercu)) << avecLogo;
    f.hide();
  }
}

// The logo chosen through its dialog: the path field shows the base's copy, the header holds
// that path, and the preview draws the new picture.
TEST_F(Onglets, LeLogoChoisiParSonDialogueMetAJourLeCheminEtLApercu) {
  TFicheParametre& f = Ouvrir(0);
  TPageEtablissement& p = *f.Etablissement;
  const QString choisi = Image(u"rouge.bmp"_s, Qt::red);
  QString filtre;
  // Takes the place of the file dialog: it notes the filter offered and answers with the red
  // bitmap, as if the user had accepted it.
  Shell.ChoisirFichiersOuverture = [&](const QString&, const QString&, const QString& F, int, bool, QStringList& C) {
    filtre = F;
    C = {choisi};
    return true;
  };
  auto rouges = [&p] {
    int n = 0;
    for (int y = 0; y < 84; ++y)
      for (int x = 0; x < 252; ++x) n += p.CadreCanvas->Image.pixel(x, y) == qRgb(255, 0, 0);
    return n;
  };
  // The sample picture has no pure red pixel, so any found after the choice come from the new
  // logo.
  EXPECT_EQ(rouges(), 0);
  p.BtnFormationAC->click();
  // The handler refers to local variables of this test, while the shell object belongs to the
  // fixture and lives longer; it is removed as soon as the click is done.
  Shell.ChoisirFichiersOuverture = nullptr;
  EXPECT_TRUE(filtre.contains(u"*.bmp"_s));
  const QString copie = LireEnTeteDocuments().CheminLogo.EnQString();
  EXPECT_NE(copie, choisi) << "la base garde sa propre copie";
  EXPECT_TRUE(QFileInfo::exists(copie));
  EXPECT_EQ(p.CheminDeLImage->text(), copie);
  // Disabled means the user cannot type in the field. Text set by the program still raises the
  // change signal, which the last lines rely on.
  EXPECT_FALSE(p.CheminDeLImage->isEnabled());
  EXPECT_GT(rouges(), 100);
  // The field's change handler is what stores the path.
  p.CheminDeLImage->setText(copie + u"x"_s);
  EXPECT_EQ(LireEnTeteDocuments().CheminLogo.EnQString(), copie + u"x"_s);
}

// With the proportions kept, one bar moves the other; a wide logo is limited by the width.
TEST_F(Onglets, LesBarresGardentLesProportions) {
  TFicheParametre& f = Ouvrir(0);
  TPageEtablissement& p = *f.Etablissement;
  // The picture is 8 to 1, so the width reaches its limit of 252 first and the height stops at
  // 31.5, rounded to 32. The value 240 set below is inside the bar's 224 to 252 range and gives
  // 240 / 8 = 30.
  ASSERT_TRUE(p.ChoisirLogo(Image(u"large.bmp"_s, Qt::blue, {400, 50})));
  EXPECT_EQ(p.ScrollW->maximum(), 252);
  EXPECT_EQ(p.ScrollH->maximum(), 32);  // 252 x 50 / 400
  EXPECT_EQ(p.ScrollW->minimum(), 224);  // 28 high at least: 28 x 400 / 50
  p.ScrollW->setValue(240);
  EXPECT_EQ(p.ScrollH->value(), 30);
  EXPECT_EQ(LireEnTeteDocuments().LargeurLogo, 240);
  EXPECT_EQ(LireEnTeteDocuments().HauteurLogo, 30);
  // Now twice as high as wide, so the height is the limit: 84 high gives 42 wide, and 60 high
  // gives 30. The bars' ranges must be recomputed for each new logo.
  ASSERT_TRUE(p.ChoisirLogo(Image(u"haut.bmp"_s, Qt::blue, {60, 120})));
  EXPECT_EQ(p.ScrollH->maximum(), 84);
  EXPECT_EQ(p.ScrollW->maximum(), 42);
  p.ScrollH->setValue(60);
  EXPECT_EQ(p.ScrollW->value(), 30);
}

// Each base prints its own logo after reopening.
TEST_F(Onglets, ChaqueBaseGardeSonLogo) {
  struct Base {
    uint16_t Identifiant;
    QColor Couleur;
    QString Chemin;
  };
  Base bases[2] = {{4001, Qt::red, Dossier.filePath(u"Rouge.kal"_s)}, {4002, Qt::blue, Dossier.filePath(u"Bleu.kal"_s)}};
  for (Base& b : bases) {
    ASSERT_TRUE(NouvelleBase());
    // Set before the logo is chosen, because the copy's file name contains it: logo-4001.bmp and
    // logo-4002.bmp. With one shared name the second base would overwrite the first one's logo.
    IdentifiantBase = b.Identifiant;
    TFicheParametre& f = Ouvrir(0);
    // The source has the same name in both passes and is overwritten by the second, so the red
    // base can print red only from its own copy.
    ASSERT_TRUE(f.Etablissement->ChoisirLogo(Image(u"choisi.bmp"_s, b.Couleur)));
    EXPECT_TRUE(FichierKAL.Modifie());
    EXPECT_EQ(LireEnTeteDocuments().CheminLogo.EnQString(), Dossier.path() + u"/logo-"_s + QString::number(b.Identifiant) + u".bmp"_s);
    ASSERT_TRUE(EcrireBase(b.Chemin, false));
  }
  for (const Base& b : bases) {
    // The base in memory is released and marked as not loaded, so what prints next comes from the
    // file.
    LibererBase();
    FichierKAL.FixerCharge(false);
    ASSERT_TRUE(OuvrirBase(b.Chemin));
    // Printed on the PDF printer, then the page made a picture again: only this base's colour.
    TVekPrinter imprimante{SansImprimante()};
    imprimante.FichierPdf = Dossier.filePath(u"logo.pdf"_s);
    TVekCanvasDestination d{imprimante};
    d.SetSurImprimante(true);
    imprimante.BeginDoc();
    const int largeur = imprimante.PageWidth() / 2;
    DessinerEnTeteEtablissement(d, QRect(0, 0, largeur, largeur / 3), true);
    imprimante.EndDoc();
    // At 20 dpi the page image is small and quick to scan. With -singlefile the tool adds no page
    // number, so the result is page.png, overwritten for each base.
    SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"20"_s, u"-png"_s, u"-singlefile"_s, imprimante.FichierPdf, Dossier.filePath(u"page"_s)});
    const QImage page(Dossier.filePath(u"page.png"_s));
    ASSERT_FALSE(page.isNull());
    int rouges = 0, bleus = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        // The thresholds leave room for colours mixed at the logo's edges by the low resolution,
        // while still telling red from blue and from black text.
        rouges += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        bleus += c.blue() > 200 && c.red() < 60 && c.green() < 60;
      }
    EXPECT_GT(b.Couleur == Qt::red ? rouges : bleus, 100) << b.Identifiant;
    // One pixel of the other colour is enough to fail: it would mean that the two bases share a
    // logo.
    EXPECT_EQ(b.Couleur == Qt::red ? bleus : rouges, 0) << b.Identifiant;
  }
}

// A logo that the disk cannot take whole leaves the logo already copied as it was.
TEST_F(Onglets, UnLogoQueLeDisqueNePrendPasLaisseLAncien) {
  TFicheParametre& f = Ouvrir(0);
  ASSERT_TRUE(f.Etablissement->ChoisirLogo(Image(u"logo.bmp"_s, Qt::red)));
  const QString copie = CheminLogoBase();
  const QByteArray avant = OctetsDe(copie);
  ASSERT_FALSE(avant.isEmpty());
  // Made before the disk is limited, since the picture itself has to be written. 400 by 400 at 3
  // bytes a pixel is about 480,000 bytes, far over the 4096 allowed below.
  const QString grand = Image(u"grand.bmp"_s, Qt::green, {400, 400});
  Interaction.Messages.clear();
  {
    // The limit lasts for this block, so the checks after it read the files under normal
    // conditions.
    DisquePlein plein(4096);
    EXPECT_FALSE(f.Etablissement->ChoisirLogo(grand));
  }
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], u"Le logo ne peut pas être copié dans "_s + copie + u" (fichier trop grand pour ce disque)"_s);
  EXPECT_EQ(OctetsDe(copie), avant);
  // The failed copy must not leave its temporary file beside the logo.
  EXPECT_TRUE(FichiersProvisoires(QFileInfo(copie).absolutePath()).isEmpty());
}

TEST_F(Onglets, UnCheminDeLogoTropLongEstRefuse) {
  // The two directory names and the slash make 221 characters, already over the limit of 200
  // before the temporary directory and the logo's name are added.
  const QString profond = Dossier.filePath(QString(120, u'd')) + u'/' + QString(100, u'e');
  ASSERT_TRUE(QDir().mkpath(profond));
  FixerRepertoireProgramme(profond);
  TFicheParametre& f = Ouvrir(0);
  Interaction.Messages.clear();
  EXPECT_FALSE(f.Etablissement->ChoisirLogo(Image(u"logo.bmp"_s, Qt::green)));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].startsWith(u"Le chemin du logo dépasse 200 caractères"_s));
  // A refused logo leaves the header's path empty, not cut to fit.
  EXPECT_EQ(LireEnTeteDocuments().CheminLogo.Taille(), 0u);
}

// ---- The dialog ----

TEST_F(Onglets, LeNomEtLesOngletsSelonLUtilisateur) {
  TFicheParametre& f = Ouvrir(0);
  EXPECT_EQ(f.LabelNomEtablissement->text(), QString::fromUtf8("Nom de l'établissement"));
  FichierKAL.FixerModifie(false);
  f.EditNomEtablissement->setText(u"Lycée de l'Iroise"_s);
  f.EditNomEtablissementChange();
  EXPECT_TRUE(NomEtablissement == QStringVersAnsi(u"Lycée de l'Iroise"_s));
  EXPECT_TRUE(FichierKAL.Modifie());

  // The user must be set before the dialog is opened, because the tabs and controls depend on it.
  // Opening again deletes the first dialog, so f is not to be used after the next line.
  ProfesseurCourant = Martin;
  TFicheParametre& p = Ouvrir(0);  // the header tab is hidden: the first tab shown
  EXPECT_EQ(p.OngletParametre->currentIndex(), 2);
  EXPECT_EQ(p.LabelNomEtablissement->text(), "Nom de l'enseignant :");
  EXPECT_TRUE(p.EditNomEtablissement->text().contains(u"Martin"_s));
  EXPECT_FALSE(p.EditNomEtablissement->isEnabled());
  // The first-day panel belongs to the calendar page object but is moved onto the periods page for
  // a teacher, where its date is shown without being editable.
  EXPECT_EQ(p.Calendrier->PanelPremierLundi->parentWidget(), p.Periodes);
  EXPECT_FALSE(p.Calendrier->DT1erJour->isEnabled());
  EXPECT_FALSE(p.Periodes->FinsPeriodes[0]->isEnabled());
  EXPECT_EQ(p.Periodes->ListePeriodes->FixedRows(), 1);
}

// The owner of a teacher base (user 1) keeps the default notation type above the first day and
// the school year moved onto the periods tab, nothing overlapping; he clicks it as the school
// does. A teacher (user 2 and more) does not see it.
TEST_F(Onglets, LeTypeDeNotationResteAuProprietaireDUneBaseProfesseur) {
  struct Cas {
    uint32_t Professeur;
    bool Notation;
  } cas[] = {{1, true}, {Martin, false}};
  for (const Cas& c : cas) {
    ProfesseurCourant = c.Professeur;
    TFicheParametre& f = Ouvrir(2);
    f.resize(632, 453);
    f.show();
    TPagePeriodes& p = *f.Periodes;
    // A widget is reported visible only when its window is shown too, which is why show() comes
    // before these checks.
    EXPECT_EQ(p.LabelTypeNotation->isVisible(), c.Notation) << c.Professeur;
    EXPECT_EQ(p.PanelTrimestre->isVisible(), c.Notation) << c.Professeur;
    QWidget* premier = f.Calendrier->PanelPremierLundi;
    ASSERT_EQ(premier->parentWidget(), &p);
    EXPECT_TRUE(premier->isVisible());
    const QRect groupes = p.GroupeCalendriers->geometry().united(p.GroupePeriodesLibres->geometry());
    EXPECT_FALSE(premier->geometry().intersects(groupes)) << c.Professeur;
    EXPECT_LE(groupes.bottom(), p.height()) << c.Professeur;
    EXPECT_LE(p.ListePeriodes->geometry().bottom(), p.GroupePeriodesLibres->height()) << c.Professeur;
    // The notation controls are hidden from a teacher, so there is no overlap to check and no
    // button to click.
    if (!c.Notation) continue;
    EXPECT_FALSE(premier->geometry().intersects(p.PanelTrimestre->geometry()));
    EXPECT_FALSE(premier->geometry().intersects(p.LabelTypeNotation->geometry()));
    QTest::mouseClick(p.BtnSemestre, Qt::LeftButton, Qt::NoModifier, QPoint(6, p.BtnSemestre->height() / 2));
    EXPECT_EQ(TypeNotationParDefaut, 2);
    // The click changed a global default; it is put back to 1 for the tests that follow.
    TypeNotationParDefaut = 1;
    f.hide();
  }
}

// Every caption of the dialog is read whole: check boxes, radio buttons and one-line labels are
// as wide as their text, and the six tabs fit without scroll arrows.
TEST_F(Onglets, LesLibellesSontLisiblesEnEntier) {
  TFicheParametre& f = Ouvrir(0);
  f.show();
  QTabBar* barre = f.OngletParametre->tabBar();
  EXPECT_LE(barre->sizeHint().width(), f.OngletParametre->width());
  for (int i = 0; i < barre->count(); ++i)
    EXPECT_TRUE(barre->tabRect(i).right() < f.OngletParametre->width()) << barre->tabText(i).toStdString();
  for (QAbstractButton* b : f.findChildren<QAbstractButton*>()) {
    // Buttons of other kinds are skipped; the check is for check boxes and radio buttons, whose
    // caption stands beside a mark.
    if (!qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b)) continue;
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
  }
  for (QLabel* l : f.findChildren<QLabel*>()) {
    // Labels that wrap, hold several lines, are empty or show a picture are left out: the width
    // they ask for is not that of one line of text.
    if (l->wordWrap() || l->text().isEmpty() || l->text().contains(u'\n') || !l->pixmap().isNull()) continue;
    EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
  }
  // When this variable holds a file path, a picture of the dialog is saved there for a look by
  // eye; without it nothing is written.
  const QString capture = qEnvironmentVariable("ESKOLAN_CAPTURE");
  if (!capture.isEmpty()) f.grab().save(capture);
}

// ---- Calendar ----

TEST_F(Onglets, LesOngletsDesMois) {
  struct Cas {
    QDate Premier;
    int Onglets;
    const char* Dernier;
  };
  // A year runs 364 days past its first day. From 1 September 2025 it ends on 31 August 2026,
  // which is 12 months. From 2 September it ends on 1 September 2026, so September comes twice and
  // there are 13 tabs. From 29 December it ends on 28 December 2026, again 13.
  const Cas cas[] = {{QDate(2025, 9, 1), 12, "août"}, {QDate(2025, 9, 2), 13, "sept."}, {QDate(2025, 12, 29), 13, "déc."}};
  const QLocale avant;
  // The month names on the tabs follow the default locale, so it is set to French to match the
  // expected captions and restored after the loop.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  for (const Cas& c : cas) {
    Annee(c.Premier);
    MoisCalendrierCourant = -1;
    TFicheParametre& f = Ouvrir(1);
    QTabBar* t = f.Calendrier->TabSetCalendrier;
    EXPECT_EQ(t->count(), c.Onglets) << c.Premier.toString().toStdString();
    EXPECT_EQ(t->tabText(t->count() - 1), QString::fromUtf8(c.Dernier));
  }
  QLocale::setDefault(avant);
}

TEST_F(Onglets, GlisserDuVendrediAuMardi) {
  Annee(QDate(2025, 9, 1));
  MoisCalendrierCourant = 0;
  TFicheParametre& f = Ouvrir(1);
  TPageCalendrier& c = *f.Calendrier;
  ASSERT_EQ(c.JourCellule(0, 0), DebutAnneeScolaire);
  FichierKAL.FixerModifie(false);
  // Cells are given as column then row, from Monday 1 September at (0, 0): column 4 of row 1 is 7
  // + 4 = 11 days later, the 12th.
  c.AppuiCalendrier(4, 1);  // Friday 12 September
  c.MouvementCalendrier(6, 1);
  c.MouvementCalendrier(1, 2);  // Tuesday 16 September
  // The drag passes by Sunday the 14th and ends at (1, 2), 15 days after the 1st. The holiday is
  // the run of dates from the 12th to the 16th, not the rectangle between the two cells.
  c.RelacheCalendrier();
  EXPECT_TRUE(FichierKAL.Modifie());
  ASSERT_EQ(NombreJoursFeries(), 1u);
  // Loads the first record into the table's buffer; the two dates below are read from there.
  PremierEnregistrement(TableJoursFeries, 1);
  EXPECT_EQ(JoursVersDate(TableJoursFeries->Debut), QDate(2025, 9, 12));
  EXPECT_EQ(JoursVersDate(TableJoursFeries->Fin), QDate(2025, 9, 16));
  EXPECT_EQ(c.JoursFeries.size(), 1u);
  // Days before the first day are not the year's: a drag over them leaves them open.
  MoisCalendrierCourant = 0;
  Annee(QDate(2025, 9, 3));
  // The dialog is already open, so the page has to be set up again to take the new first day into
  // account.
  c.Installer();
  c.AppuiCalendrier(2, 0);
  c.MouvementCalendrier(0, 0);
  c.RelacheCalendrier();
  EXPECT_FALSE(EstJourFerie(DateVersJours(QDate(2025, 9, 1))));
  // The grid still starts on Monday the 1st, and the drag goes backwards from Wednesday the 3rd to
  // that Monday. Only the 3rd is inside the school year, so it alone is closed.
  EXPECT_TRUE(EstJourFerie(DateVersJours(QDate(2025, 9, 3))));
}

TEST_F(Onglets, UnClicCoupeLesVacancesPuisLesRejoint) {
  Annee(QDate(2025, 9, 1));
  MoisCalendrierCourant = 1;  // October: the grid starts on Monday 29 September
  // The buffer is cleared first so that nothing of an earlier record stays in the one being added.
  ViderJourFerie(*TableJoursFeries);
  TableJoursFeries->Debut = DateVersJours(QDate(2025, 10, 18));
  TableJoursFeries->Fin = DateVersJours(QDate(2025, 10, 27));
  ASSERT_TRUE(AjouterJourFerie());
  TFicheParametre& f = Ouvrir(1);
  TPageCalendrier& c = *f.Calendrier;
  ASSERT_EQ(JoursVersDate(c.JourCellule(0, 0)), QDate(2025, 9, 29));
  // Row 3, column 2 is 23 days after 29 September, so 22 October. That day is closed, so the click
  // opens it and leaves two holidays, 18 to 21 and 23 to 27 October.
  c.AppuiCalendrier(2, 3);  // Wednesday 22 October
  c.RelacheCalendrier();
  EXPECT_EQ(NombreJoursFeries(), 2u);
  EXPECT_FALSE(EstJourFerie(DateVersJours(QDate(2025, 10, 22))));
  EXPECT_EQ(c.JoursFeries.size(), 2u);
  // The same click closes the day again. The pieces on both sides now touch it, and the three must
  // become one record, not stay as neighbours.
  c.AppuiCalendrier(2, 3);
  c.RelacheCalendrier();
  ASSERT_EQ(NombreJoursFeries(), 1u);
  PremierEnregistrement(TableJoursFeries, 1);
  EXPECT_EQ(JoursVersDate(TableJoursFeries->Debut), QDate(2025, 10, 18));
  EXPECT_EQ(JoursVersDate(TableJoursFeries->Fin), QDate(2025, 10, 27));
  // The list: a row shows its month; its deletion removes the holiday.
  c.ListeJoursFeries->SelectionnerLigne(1);
  // Moves away from October first, so that the return to tab 1 can only come from the selected
  // row.
  c.TabSetCalendrier->setCurrentIndex(5);
  c.ListeJoursFeriesSurSelection();
  EXPECT_EQ(c.TabSetCalendrier->currentIndex(), 1);
  c.SupprimerJourFerieSelectionne();
  EXPECT_EQ(NombreJoursFeries(), 0u);
  EXPECT_EQ(c.JoursFeries.size(), 0u);
}

// A click on a data row of a list (1 the first), as the user gives it.
void CliquerLigneDeDonnees(TVekStringList* L, int32_t Ligne) {
  // Grid rows count from 0 and include the fixed ones, so with one fixed row, data row 2 is grid
  // row 2. The assertions below end this helper alone; callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop as well.
  const int32_t rangee = L->FixedRows() + Ligne - 1;
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, QPoint(10, L->CellRect(0, rangee).top() + 5));
  ASSERT_EQ(L->NombreLignesSelectionnees(), 1u);
  ASSERT_EQ(L->LigneSelectionnee(1), static_cast<uint32_t>(Ligne));
}

// Suppr on a holiday's row deletes it as a drag out of the list does: no question, the others kept.
TEST_F(Onglets, SupprEffaceLesVacancesDeLaLigneChoisie) {
  Annee(QDate(2025, 9, 1));
  const std::pair<QDate, QDate> vacances[] = {{QDate(2025, 10, 18), QDate(2025, 11, 2)},
                                               {QDate(2025, 12, 20), QDate(2026, 1, 4)},
                                               {QDate(2026, 2, 14), QDate(2026, 3, 1)}};
  for (const auto& [debut, fin] : vacances) {
    ViderJourFerie(*TableJoursFeries);
    TableJoursFeries->Debut = DateVersJours(debut);
    TableJoursFeries->Fin = DateVersJours(fin);
    ASSERT_TRUE(AjouterJourFerie());
  }
  TFicheParametre& f = Ouvrir(1);
  f.show();
  TPageCalendrier& c = *f.Calendrier;
  FichierKAL.FixerModifie(false);
  Interaction.Messages.clear();
  ASSERT_NO_FATAL_FAILURE(CliquerLigneDeDonnees(c.ListeJoursFeries, 2));
  QTest::keyClick(c.ListeJoursFeries, Qt::Key_Delete);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Interaction.Messages.empty()) << Interaction.Messages.front().toStdString();
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(c.JoursFeries.size(), 2u);
  EXPECT_EQ(c.ListeJoursFeries->NombreLignesSelectionnees(), 0u);
  std::vector<std::pair<QDate, QDate>> restent;
  // Walks the table by key 1 until the status is no longer positive; the holidays come out in date
  // order, which the comparison below relies on.
  for (PremierEnregistrement(TableJoursFeries, 1); StatutTable > 0; EnregistrementSuivant(TableJoursFeries, 1))
    restent.emplace_back(JoursVersDate(TableJoursFeries->Debut), JoursVersDate(TableJoursFeries->Fin));
  EXPECT_EQ(restent, (std::vector<std::pair<QDate, QDate>>{vacances[0], vacances[2]}));
  // 24 December lies in the deleted holiday and 20 February in one that was kept, so the closed
  // days follow the records.
  EXPECT_FALSE(EstJourFerie(DateVersJours(QDate(2025, 12, 24))));
  EXPECT_TRUE(EstJourFerie(DateVersJours(QDate(2026, 2, 20))));
  // Without a selected row, or for a teacher, Suppr deletes nothing.
  QTest::keyClick(c.ListeJoursFeries, Qt::Key_Delete);
  EXPECT_EQ(NombreJoursFeries(), 2u);
  f.close();
  // The user changes between two dialogs, as the rights are those in force when the next one
  // opens. A row is really selected this time, so the refusal is due to the user and not to an
  // empty selection.
  ProfesseurCourant = 2;
  TFicheParametre& g = Ouvrir(1);
  g.show();
  ASSERT_NO_FATAL_FAILURE(CliquerLigneDeDonnees(g.Calendrier->ListeJoursFeries, 1));
  QTest::keyClick(g.Calendrier->ListeJoursFeries, Qt::Key_Delete);
  EXPECT_EQ(NombreJoursFeries(), 2u);
}

TEST_F(Onglets, LesDemiJourneesEnRectangle) {
  Annee(QDate(2025, 9, 1));
  TFicheParametre& f = Ouvrir(1);
  TPageCalendrier& c = *f.Calendrier;
  FichierKAL.FixerModifie(false);
  c.AppuiOuvres(0, 0);  // Monday morning, worked: it becomes closed
  c.MouvementOuvres(1, 1);
  c.MouvementOuvres(2, 1);  // Wednesday afternoon
  // Until the button is released the global keeps its old value, although the drag already covers
  // this half-day.
  EXPECT_EQ(DemiJourneesOuvrees[0], 1);  // stored at the release
  c.RelacheOuvres();
  // Half-days are numbered 2 x day + half, so Wednesday afternoon is 2 x 2 + 1 = 5. The rectangle
  // covers 0 to 5, all given the state that Monday morning took at the press.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(DemiJourneesOuvrees[i], 0) << i;
  EXPECT_EQ(DemiJourneesOuvrees[6], 1);  // Thursday morning
  EXPECT_TRUE(FichierKAL.Modifie());
}

TEST_F(Onglets, LePremierJourChangeLAnneeEtLesPeriodes) {
  Annee(QDate(2025, 9, 1));
  AnneeScolaire.Affecter(std::string_view("Perso"));
  ViderJourFerie(*TableJoursFeries);
  TableJoursFeries->Debut = DateVersJours(QDate(2025, 9, 1));
  TableJoursFeries->Fin = DateVersJours(QDate(2025, 9, 10));
  ASSERT_TRUE(AjouterJourFerie());
  TFicheParametre& f = Ouvrir(1);
  TPageCalendrier& c = *f.Calendrier;
  FichierKAL.FixerModifie(false);
  // Moves a period end off its default, to show that a new first day recomputes the ends and drops
  // changes made by hand.
  FinsDePeriodes[0] += 5;
  c.DT1erJour->setDate(QDate(2025, 9, 8));  // same calendar year: the typed text stays
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(AnneeScolaire.EnQString(), "Perso");
  // 8 September plus 91 days is 8 December.
  EXPECT_EQ(FinsDePeriodes[0], DateVersJours(QDate(2025, 9, 8)) + 91);
  EXPECT_EQ(f.Periodes->FinsPeriodes[0]->date(), QDate(2025, 9, 8).addDays(91));
  PremierEnregistrement(TableJoursFeries, 1);
  // The holiday ran from 1 to 10 September; its part before the new first day is cut, leaving 8 to
  // 10.
  EXPECT_EQ(JoursVersDate(TableJoursFeries->Debut), QDate(2025, 9, 8));
  EXPECT_EQ(MoisCalendrierCourant, 0);
  // A first day in another calendar year replaces the typed text with the computed one. What was
  // left of the holiday, 8 to 10 September 2025, is before the new year and is deleted.
  c.DT1erJour->setDate(QDate(2026, 8, 31));
  EXPECT_EQ(AnneeScolaire.EnQString(), "2026-2027");
  EXPECT_EQ(NombreJoursFeries(), 0u);
}

// ---- Periods ----

TEST_F(Onglets, LesSelecteursPoussentLesFinsDePeriodes) {
  Annee(QDate(2025, 9, 1));
  TFicheParametre& f = Ouvrir(2);
  TPagePeriodes& p = *f.Periodes;
  const QDate d(2025, 9, 1);
  EXPECT_EQ(p.FinsPeriodes[0]->minimumDate(), d.addDays(1));
  EXPECT_EQ(p.FinsPeriodes[2]->maximumDate(), d.addDays(364));
  FichierKAL.FixerModifie(false);
  p.FinsPeriodes[0]->setDate(d.addDays(200));
  EXPECT_TRUE(FichierKAL.Modifie());
  // The first end went past the second, so the second is pushed to the day after it: 200 gives
  // 201. The periods stay in order and each keeps at least one day.
  EXPECT_EQ(p.FinsPeriodes[1]->date(), d.addDays(201));
  EXPECT_EQ(FinsDePeriodes[1], DateVersJours(d) + 201);
  EXPECT_EQ(p.Edit1trimDebut->text(), QLocale().toString(d, QLocale::ShortFormat));
  p.BtnSemestre->click();
  EXPECT_EQ(TypeNotationParDefaut, 2);
  TypeNotationParDefaut = 1;
}

TEST_F(Onglets, LesPeriodesLibresEtLeursMessages) {
  TFicheParametre& f = Ouvrir(2);
  TPagePeriodes& p = *f.Periodes;
  ASSERT_EQ(p.PeriodesLibres.size(), 3u);
  const uint32_t bac = p.PeriodesLibres[0], trimestre1 = 1;
  Interaction.Messages.clear();
  // The capitals differ from the stored "Brevet blanc", so the search for duplicates ignores case.
  EXPECT_FALSE(p.EnregistrerLibellePeriode(bac, u"BREVET BLANC"_s));
  EXPECT_FALSE(p.EnregistrerLibellePeriode(trimestre1, u"Premier"_s));
  p.SupprimerPeriodeLibre(trimestre1);
  // Number 0 stands for a new period, which is added to the list; another number renames that
  // record.
  EXPECT_TRUE(p.EnregistrerLibellePeriode(0, u"Oral blanc"_s));
  EXPECT_EQ(p.PeriodesLibres.size(), 4u);
  // The record just added is still the table's current one, so its number is read before anything
  // moves the position.
  const uint32_t oral = NumeroEnregistrement(TablePeriodes);
  const uint32_t devoir = Devoir(S, oral, {Yann});
  // Refused without a question, because a devoir uses the period. Once that devoir is deleted, the
  // same call asks for confirmation.
  p.SupprimerPeriodeLibre(oral);
  SupprimerDevoir(devoir);
  // The answers are used up in order: the first question gets No and keeps the period, the second
  // gets Yes and deletes it.
  Interaction.Reponses = {mrNo, mrYes};
  p.SupprimerPeriodeLibre(oral);
  EXPECT_EQ(p.PeriodesLibres.size(), 4u);
  p.SupprimerPeriodeLibre(oral);
  EXPECT_EQ(p.PeriodesLibres.size(), 3u);
  const std::vector<QString> attendus = {
      u"Ce libellé est déjà dans la liste !"_s,
      u"Vous ne pouvez pas modifier le libellé d'une période par défaut !"_s,
      u"Cette période étant une période par défaut, elle ne peut pas être supprimée !"_s,
      u"Cette période étant utilisée, elle ne peut pas être supprimée !"_s,
      u"Confirmez-vous la suppression de cette période ?"_s,
      u"Confirmez-vous la suppression de cette période ?"_s,
  };
  EXPECT_EQ(Interaction.Messages, attendus);
}

// Suppr on a free period's row asks the drag's question; "Non" keeps it, "Oui" deletes it alone.
TEST_F(Onglets, SupprDemandePuisEffaceLaPeriodeLibreChoisie) {
  TFicheParametre& f = Ouvrir(2);
  f.show();
  TPagePeriodes& p = *f.Periodes;
  ASSERT_EQ(p.PeriodesLibres.size(), 3u);
  // Reads a name without side effects: the guard restores the table's position, which the search
  // moves. A deleted record gives an empty string.
  const auto libelle = [](uint32_t n) {
    GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
    AllerAEnregistrement(TablePeriodes, n);
    return StatutTable == StatutTrouve ? TablePeriodes->Nom.EnQString() : QString();
  };
  const uint32_t bac = p.PeriodesLibres[0], brevet = p.PeriodesLibres[1], hors = p.PeriodesLibres[2];
  ASSERT_EQ(libelle(brevet), u"Brevet blanc"_s);
  Interaction.Messages.clear();
  Interaction.Reponses = {mrNo, mrYes};
  ASSERT_NO_FATAL_FAILURE(CliquerLigneDeDonnees(p.ListePeriodes, 2));
  QTest::keyClick(p.ListePeriodes, Qt::Key_Delete);
  EXPECT_EQ(p.PeriodesLibres, (std::vector<uint32_t>{bac, brevet, hors}));
  // The row is still selected after the No, so the key acts on the same period without another
  // click.
  QTest::keyClick(p.ListePeriodes, Qt::Key_Delete);
  EXPECT_EQ(Interaction.Messages, std::vector<QString>(2, u"Confirmez-vous la suppression de cette période ?"_s));
  EXPECT_EQ(p.PeriodesLibres, (std::vector<uint32_t>{bac, hors}));
  EXPECT_EQ(EnregistrementStocke(TablePeriodes, brevet), nullptr);
  EXPECT_EQ(libelle(bac), u"Bac blanc"_s);
  EXPECT_EQ(libelle(hors), u"Hors période"_s);
}

// Renaming a free period in a walk: the next row edited is the one below the renamed row's new place.
TEST_F(Onglets, LaMarcheSuitLaPeriodeLibreRenommee) {
  TPagePeriodes& p = *Ouvrir(2).Periodes;
  const auto libelles = [&p] {
    std::vector<QString> v;
    for (uint32_t n : p.PeriodesLibres) {
      GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
      AllerAEnregistrement(TablePeriodes, n);
      v.push_back(TablePeriodes->Nom.EnQString());
    }
    return v;
  };
  ASSERT_EQ(libelles(), (std::vector<QString>{u"Bac blanc"_s, u"Brevet blanc"_s, u"Hors période"_s}));
  struct Cas {
    int32_t Ligne;
    const char* Nouveau;
    std::vector<QString> Apres;
    const char* Suivant;  // the text the next field opened on
  };
  // The cases follow one another on the same list, each starting from the order left by the one
  // before. Examen goes from row 1 to row 2, so the walk continues at row 3; Atelier goes from row
  // 3 to row 1, so it continues at row 2.
  const Cas cas[] = {
      {1, "Examen", {u"Brevet blanc"_s, u"Examen"_s, u"Hors période"_s}, "Hors période"},  // moved down
      {3, "Atelier", {u"Atelier"_s, u"Brevet blanc"_s, u"Examen"_s}, "Brevet blanc"},      // moved up
      {2, "Brevet", {u"Atelier"_s, u"Brevet"_s, u"Examen"_s}, "Examen"},                    // stayed
  };
  TVekStringList* l = p.ListePeriodes;
  for (const Cas& c : cas) {
    const std::vector<QString> ouverts = RenommerDansLaMarche(l, c.Ligne, QString::fromUtf8(c.Nouveau));
    EXPECT_EQ(libelles(), c.Apres) << c.Nouveau;
    // Two fields must have opened, the renamed row's and the next one. The second tells where the
    // walk went on.
    ASSERT_EQ(ouverts.size(), 2u) << c.Nouveau;
    EXPECT_EQ(ouverts[1], QString::fromUtf8(c.Suivant)) << c.Nouveau;
  }
}

TEST_F(Onglets, Trimestre1CloturePuisSesNotesRefusees) {
  const uint32_t devoir = NouveauDevoir(1, 24);
  TFicheParametre& f = Ouvrir(3);
  TPageCloture& c = *f.Cloture;
  // Six calendar periods at 0 to 5, then the three free ones, whose label starts with a star.
  ASSERT_EQ(c.Periodes.size(), 9u);
  EXPECT_EQ(LibelleCloture(c.Periodes[0]), "Annuelle");  // calendar periods first
  EXPECT_EQ(LibelleCloture(c.Periodes[6]), "* Bac blanc");
  FichierKAL.FixerModifie(false);
  // The argument is the period's record number, not its place in the list. The same call closes an
  // open period and opens a closed one.
  c.InverserCloture(1);
  EXPECT_TRUE(PeriodeCloturee(1));
  EXPECT_TRUE(FichierKAL.Modifie());
  bool change = false;
  EXPECT_FALSE(EnregistrerNoteDEleve(Yann, devoir, 30, change));
  // The refused entry must leave the old mark of 24 untouched, beyond returning false.
  EXPECT_EQ(Note(devoir, Yann), 24);
  c.InverserCloture(1);
  EXPECT_TRUE(EnregistrerNoteDEleve(Yann, devoir, 30, change));
  EXPECT_EQ(Note(devoir, Yann), 30);
}

}  // namespace

namespace {

// Everything set in the dialog is found again after saving and reopening the base.
TEST_F(Onglets, ToutEstRetrouveApresReouverture) {
  Annee(QDate(2025, 9, 1));
  IdentifiantBase = 4100;
  TFicheParametre& f = Ouvrir(0);
  f.Etablissement->Lignes[0]->setText(u"Lycée de l'Iroise"_s);
  ASSERT_TRUE(f.Etablissement->ChoisirLogo(Image(u"logo.bmp"_s, Qt::red)));
  f.OngletParametre->setCurrentIndex(1);
  // Done before the period end and the holiday are entered, since a new first day recomputes the
  // period ends and cuts or deletes holidays.
  f.Calendrier->DT1erJour->setDate(QDate(2025, 9, 8));
  f.Calendrier->TabSetCalendrier->setCurrentIndex(1);  // October, from Monday 29 September
  f.Calendrier->AppuiCalendrier(2, 3);
  f.Calendrier->RelacheCalendrier();
  // Wednesday afternoon is half-day 5 and is not worked by default, so this click makes it worked:
  // 1 is expected after reopening.
  f.Calendrier->AppuiOuvres(2, 1);  // Wednesday afternoon
  f.Calendrier->RelacheOuvres();
  f.OngletParametre->setCurrentIndex(2);
  f.Periodes->FinsPeriodes[0]->setDate(QDate(2025, 12, 19));
  ASSERT_TRUE(f.Periodes->EnregistrerLibellePeriode(0, u"Oral blanc"_s));
  f.OngletParametre->setCurrentIndex(3);
  f.Cloture->InverserCloture(1);
  const QString chemin = Dossier.filePath(u"Iroise.kal"_s);
  ASSERT_TRUE(EcrireBase(chemin, false));

  LibererBase();
  // With the base released and marked as not loaded, the checks below see what was written to the
  // file and not what stayed in memory.
  FichierKAL.FixerCharge(false);
  ASSERT_TRUE(OuvrirBase(chemin));
  const TypeEnTeteDocuments e = LireEnTeteDocuments();
  EXPECT_EQ(e.Lignes[0].EnQString(), u"Lycée de l'Iroise"_s);
  EXPECT_EQ(e.CheminLogo.EnQString(), Dossier.filePath(u"logo-4100.bmp"_s));
  EXPECT_EQ(JoursVersDate(DebutAnneeScolaire), QDate(2025, 9, 8));
  EXPECT_TRUE(EstJourFerie(DateVersJours(QDate(2025, 10, 22))));
  EXPECT_EQ(NombreJoursFeries(), 1u);
  EXPECT_EQ(DemiJourneesOuvrees[5], 1);
  EXPECT_EQ(JoursVersDate(FinsDePeriodes[0]), QDate(2025, 12, 19));
  // Key 2 finds a period by name: the buffer is cleared, the name put in it, and a successful
  // search loads the whole record there for the checks.
  ViderPeriode(*TablePeriodes);
  TablePeriodes->Nom.Affecter(std::string_view("Oral blanc"));
  ChercherCle(TablePeriodes, 2);
  ASSERT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(TablePeriodes->Libre, 1);
  TablePeriodes->Nom.Affecter(std::string_view("Trimestre1"));
  ChercherCle(TablePeriodes, 2);
  ASSERT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(TablePeriodes->Cloturee, 1);
}

}  // namespace
