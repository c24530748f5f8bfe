/*
 * Checks the printer object mostly through its PDF printer, so that no real device is needed: jobs
 * write into a scratch folder and the result is read back with InfoPdf and TextePdf. Selecting a
 * printer gives it a settings block that holds orientation, copies and paper; BeginDoc to EndDoc
 * runs a job, during which these settings are locked. Further tests save the blocks to a byte
 * stream and load them back, also from damaged data, and pass them through the print file using
 * the global Imprimante.
 */
#include "VclPrint.h"

#include "KalAnnexes.h"
#include "KalParametresImpression.h"

#include "OutilsPdf.h"
#include "VCLGraphique.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

TSourceImprimantes Source(QStringList Noms, QString Defaut) {
  return {[Noms] { return Noms; }, [Defaut] { return Defaut; }};
}

// A printer object whose only printer is the PDF file printer, writing into a scratch folder.
class ImprimantePdf : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    Fichier = Dossier.filePath(u"sortie.pdf"_s);
    I.FichierPdf = Fichier;
  }
  // Declared before I, so the printer is destroyed first, while its folder still exists.
  QTemporaryDir Dossier;
  QString Fichier;
  TVekPrinter I{Source({}, {})};
};

// Wraps a statement that must throw EVekPrinter with exactly this text. The do/while makes the
// macro a single statement, and the EXPECT check lets the test go on after a mismatch.
#define EXPECT_EVEKPRINTER(Instruction, Attendu)               \
  do {                                                         \
    try {                                                      \
      Instruction;                                             \
      ADD_FAILURE() << "no EVekPrinter from " #Instruction;    \
    } catch (const EVekPrinter& e) {                           \
      EXPECT_EQ(e.Texte(), QStringView(Attendu).toString());   \
    }                                                          \
  } while (0)

}  // namespace

TEST_F(ImprimantePdf, LePdfEstLImprimanteParDefautQuandLeSystemeNEnAPas) {
  ASSERT_EQ(I.Printers(), QStringList{TVekPrinter::NomImprimantePdf()});
  EXPECT_EQ(I.PrinterIndex(), 0);
  EXPECT_EQ(I.Orientation(), 0);
  EXPECT_EQ(I.Copies(), 1);
  EXPECT_TRUE(I.EstCouleur());
  EXPECT_EQ(I.ResolutionX(), 600);
  EXPECT_GT(I.PageWidth(), 4500);
  EXPECT_GT(I.PageHeight(), I.PageWidth());
}

TEST(VclPrint, ImprimanteParDefautAbsenteDeLaListe) {
  TVekPrinter i(Source({u"Laser"_s}, u"Disparue"_s));
  EXPECT_EVEKPRINTER(i.PrinterIndex(), u"Aucune imprimante par défaut sélectionnée");
}

TEST(VclPrint, IndexHorsLimites) {
  TVekPrinter i(Source({}, {}));
  // With one printer the accepted range is -1 to 0; -1 stands for the default printer, so
  // PrinterIndex then gives 0.
  EXPECT_EVEKPRINTER(i.SetPrinterIndex(1), u"Index imprimante hors limites");
  EXPECT_EVEKPRINTER(i.SetPrinterIndex(-2), u"Index imprimante hors limites");
  EXPECT_NO_THROW(i.SetPrinterIndex(-1));
  EXPECT_EQ(i.PrinterIndex(), 0);
}

TEST(VclPrint, ImprimanteInconnueDuSystemeSansReglagesNiContexte) {
  // The source names this printer but the system does not know it: it can be selected, yet it has
  // no settings block. Settings calls and page size calls then fail with different messages.
  TVekPrinter i(Source({u"Fantome"_s}, u"Fantome"_s));
  ASSERT_EQ(i.Printers().size(), 2);
  EXPECT_EQ(i.PrinterIndex(), 0);
  EXPECT_EQ(i.Reglages(), nullptr);
  EXPECT_EVEKPRINTER(i.Orientation(), u"Opération non supportée par l'imprimante sélectionnée");
  EXPECT_EVEKPRINTER(i.SetCopies(2), u"Opération non supportée par l'imprimante sélectionnée");
  EXPECT_EVEKPRINTER(i.PageWidth(), u"Imprimante sélectionnée incorrecte");
  EXPECT_EQ(i.NombreReglages(), 0);
}

TEST_F(ImprimantePdf, ChangerDImprimanteGardeLesReglagesChoisirRevientAuxDefauts) {
  I.SetOrientation(1);
  I.SetCopies(3);
  I.SetPrinterIndex(0);
  EXPECT_EQ(I.Orientation(), 1);
  EXPECT_EQ(I.Copies(), 3);
  I.ChoisirImprimante(0);
  EXPECT_EQ(I.Orientation(), 0);
  EXPECT_EQ(I.Copies(), 1);
  I.ChoisirImprimante(-1);
  EXPECT_EQ(I.PrinterIndex(), 0);
}

TEST_F(ImprimantePdf, PaysageEchangeLesDimensionsDeLaPage) {
  const int largeur = I.PageWidth(), hauteur = I.PageHeight();
  I.SetOrientation(1);
  // The page size was already read above, so a size kept from the portrait state would show up in
  // the next two checks.
  EXPECT_EQ(I.State(), 0);
  EXPECT_EQ(I.PageWidth(), hauteur);
  EXPECT_EQ(I.PageHeight(), largeur);
}

TEST_F(ImprimantePdf, TerminerPagePuisTerminerDocumentDonneUneSeulePage) {
  I.Title = u"Relevé de notes du premier trimestre 2024"_s;  // 41 characters
  I.BeginDoc();
  EXPECT_TRUE(I.ImpressionEnCours);
  EXPECT_EQ(I.PageNumber, 1);
  I.Canvas().Font = PolicePixels(u"Arial"_s, -100);
  I.Canvas().Peintre().drawText(300, 600, u"Bonjour"_s);
  I.TerminerPage();
  I.TerminerDocument();
  EXPECT_FALSE(I.ImpressionEnCours);
  EXPECT_EQ(I.PageNumber, 0);
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"1"_s);
  // The title is cut to 31 characters: the 41 given here end at "premier trim".
  EXPECT_EQ(InfoPdf(Fichier, u"Title"_s), I.Title.left(31));
  EXPECT_TRUE(TextePdf(Fichier).contains(u"Bonjour"_s));
}

TEST_F(ImprimantePdf, NewPageEtEndDocDonnentTroisPages) {
  I.BeginDoc();
  I.NewPage();
  EXPECT_EQ(I.PageNumber, 2);
  // Closing and opening a page by hand counts like NewPage, and EndDoc closes the last page
  // itself, which makes three.
  I.TerminerPage();
  I.CommencerPage();
  EXPECT_EQ(I.PageNumber, 3);
  I.EndDoc();
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"3"_s);
}

TEST_F(ImprimantePdf, EtatsRefusesHorsEtPendantUnTravail) {
  // TerminerDocument is accepted outside a job, whereas TerminerPage and EndDoc raise an error.
  EXPECT_NO_THROW(I.TerminerDocument());
  EXPECT_EVEKPRINTER(I.TerminerPage(), u"L'imprimante n'imprime pas pour l'instant");
  EXPECT_EVEKPRINTER(I.EndDoc(), u"L'imprimante n'imprime pas pour l'instant");
  EXPECT_EVEKPRINTER(I.Canvas().Peintre(), u"L'imprimante n'imprime pas pour l'instant");
  I.BeginDoc();
  EXPECT_EVEKPRINTER(I.BeginDoc(), u"Impression en cours");
  EXPECT_EVEKPRINTER(I.SetOrientation(1), u"Impression en cours");
  EXPECT_EVEKPRINTER(I.SetCopies(2), u"Impression en cours");
  EXPECT_EVEKPRINTER(I.SetPrinterIndex(0), u"Impression en cours");
  EXPECT_EVEKPRINTER(I.ChoisirImprimante(0), u"Impression en cours");
  // The five refused calls leave the job as it was: still in state 2, and with one page once it
  // ends.
  EXPECT_EQ(I.State(), 2);
  I.EndDoc();
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"1"_s);
}

TEST_F(ImprimantePdf, FichierImpossibleAEcrire) {
  // The folder "absent" is not created, so the file cannot be opened; the failed BeginDoc must not
  // leave a job marked as running.
  I.FichierPdf = Dossier.filePath(u"absent/sortie.pdf"_s);
  EXPECT_EVEKPRINTER(I.BeginDoc(), u"Imprimante sélectionnée incorrecte");
  EXPECT_FALSE(I.ImpressionEnCours);
}

namespace {

struct CasPapier {
  const char* Nom;
  int16_t Code;
  int16_t Largeur, Longueur;  // tenths of a millimetre
  const char* NomFormulaire;
  QString Attendu;
  int32_t LargeurMm, LongueurMm;
};

}  // namespace

TEST_F(ImprimantePdf, InfosPapier) {
  // A form name from the driver wins when filled in, read as one byte per character (E0 is à).
  // Otherwise the codes found in the table give their name, 256 gives Personnalisé, and the rest
  // are named by size. Sizes are divided by ten and cut toward zero: 1009 gives 100 and -15 gives
  // -1. The doubled backslash means that the name really contains a backslash followed by 276.
  const CasPapier cas[] = {
      {"hors table", 200, 2100, 2970, "", u"210mm x 297mm"_s, 210, 297},
      {"A4", 9, 2100, 2970, "", u"A4 210 x 297 mm"_s, 210, 297},
      {"reserve 48", 48, 2100, 2970, "", u"RESERVED--DO NOT USE"_s, 210, 297},
      {"reserve 49", 49, 2100, 2970, "", u"RESERVED--DO NOT USE"_s, 210, 297},
      {"personnalise", 256, 1000, 1500, "", u"Personnalisé"_s, 100, 150},
      {"code 257", 257, 1009, 1501, "", u"100mm x 150mm"_s, 100, 150},
      {"code 119", 119, 1000, 1500, "", u"100mm x 150mm"_s, 100, 150},
      {"code 0", 0, 1000, 1500, "", u"100mm x 150mm"_s, 100, 150},
      {"code 118", 118, 4580, 3240, "", u"PRC Envelope #10 Rotated 458 x 324 mm"_s, 458, 324},
      {"litteral 276", 22, 1143, 2794, "", u"Envelope #12 4 \\276 x 11"_s, 114, 279},
      {"nom du pilote", 9, 2100, 2970, "Papier \xE0 en-t\xEAte", u"Papier à en-tête"_s, 210, 297},
      {"largeur negative", 0, -15, 20, "", u"-1mm x 2mm"_s, -1, 2},
  };
  // Called for its effect: it selects the default printer, which provides the settings block used
  // below.
  I.PrinterIndex();
  ASSERT_NE(I.Reglages(), nullptr);
  for (const CasPapier& c : cas) {
    SCOPED_TRACE(c.Nom);
    TypeDevMode& m = I.Reglages()->Mode();
    m.dmPaperSize = c.Code;
    m.dmPaperWidth = c.Largeur;
    m.dmPaperLength = c.Longueur;
    // All cases reuse the same block. The zero fill covers the last byte, which the strncpy leaves
    // alone, so the name stays terminated.
    std::memset(m.dmFormName, 0, sizeof m.dmFormName);
    std::strncpy(m.dmFormName, c.NomFormulaire, sizeof m.dmFormName - 1);
    int32_t largeur = 0, longueur = 0;
    QString nom;
    I.InfosPapier(largeur, longueur, nom);
    EXPECT_EQ(nom, c.Attendu);
    EXPECT_EQ(largeur, c.LargeurMm);
    EXPECT_EQ(longueur, c.LongueurMm);
  }
}

// The é is stored as one byte, so the first 31 characters, up to and including l', are also the
// first 31 bytes.
TEST(VclPrint, NomPeripheriqueStockeSur31Octets) {
  EXPECT_EQ(NomPeripheriqueStocke(u"Imprimante du secrétariat de l'établissement"_s),
            std::string("Imprimante du secr\xE9" "tariat de l'"));
  EXPECT_EQ(NomPeripheriqueStocke(u"Laser"_s), "Laser");
}

namespace {

QByteArray Reglages(TVekPrinter& I) {
  QBuffer b;
  b.open(QIODevice::WriteOnly);
  I.SauverReglages(b);
  return b.data();
}

// Builds a settings block by hand at the offsets of a DEVMODE: the name in the first 32 bytes, the
// size at 36 with the low byte first (156 is 9C 00), the flags of the fields in use at 40 and the
// orientation at 44. The rest stays zero.
QByteArray BlocPour(const char* Nom, uint16_t Taille, int16_t Orientation) {
  // At least the fields written here, whatever size the block declares.
  QByteArray b(std::max<int>(Taille, 46), '\0');
  std::strncpy(b.data(), Nom, 31);
  b[36] = static_cast<char>(Taille & 0xFF);
  b[37] = static_cast<char>(Taille >> 8);
  b[40] = static_cast<char>(DM_ORIENTATION);
  b[44] = static_cast<char>(Orientation);
  return b;
}

}  // namespace

TEST_F(ImprimantePdf, AllerRetourDesReglagesAvecUnBlocTronque) {
  I.SetOrientation(1);
  I.SetCopies(4);
  ASSERT_EQ(I.NombreReglages(), 1);
  const QByteArray stocke = Reglages(I);
  ASSERT_EQ(stocke.size(), 156);
  EXPECT_EQ(QByteArray(stocke.constData(), 11), QByteArray("Fichier PDF"));

  // Stored: an unknown printer's block, the PDF printer's block, then a block cut short.
  QByteArray flux = BlocPour("Imprimante disparue", 156, 2) + stocke + BlocPour("Fichier PDF", 156, 1).left(100);
  QBuffer b(&flux);
  b.open(QIODevice::ReadOnly);
  TVekPrinter autre(Source({}, {}));
  // The first block is read but dropped because no printer has its name, the second is kept, and
  // the third, 100 bytes of a declared 156, is ignored. The stream still ends up fully consumed.
  autre.ChargerReglages(b, 3);
  EXPECT_TRUE(b.atEnd());
  EXPECT_EQ(autre.NombreReglages(), 1);
  EXPECT_EQ(autre.PrinterIndex(), 0);
  EXPECT_EQ(autre.Orientation(), 1);
  EXPECT_EQ(autre.Copies(), 4);
  EXPECT_EQ(Reglages(autre), stocke);
}

TEST_F(ImprimantePdf, ChargerReglagesCopieSurLeBlocExistantSansLeDepasser) {
  I.PrinterIndex();
  const QByteArray avant = Reglages(I);
  // A driver with extra bytes: only what the current block holds is taken.
  QByteArray grand = BlocPour("Fichier PDF", 156, 2);
  // Byte 38 holds the length of the driver's extra data, so the record is 156 + 20 = 176 bytes
  // long and reading must stop right before "suite".
  grand[38] = 20;
  grand += QByteArray(20, '\x7F');
  QByteArray flux = grand + QByteArray("suite");
  QBuffer b(&flux);
  b.open(QIODevice::ReadOnly);
  I.ChargerReglages(b, 1);
  EXPECT_EQ(b.pos(), 176);
  // The stored orientation 2 is landscape, which Orientation() reports as 1.
  EXPECT_EQ(I.Orientation(), 1);
  EXPECT_EQ(I.Reglages()->Octets.size(), 156u);
  EXPECT_EQ(Reglages(I).size(), 156);
  EXPECT_NE(Reglages(I), avant);
}

TEST_F(ImprimantePdf, ChargerReglagesRefuseLesTaillesQuiNeTiennentPas) {
  struct Cas {
    const char* Nom;
    QByteArray Flux;
    int32_t Nombre;
  } cas[] = {
      {"taille trop petite", BlocPour("Fichier PDF", 12, 2).leftJustified(156, '\0'), 1},
      {"moins que l'entete", QByteArray(30, '\0'), 1},
      {"plus long que le reste", BlocPour("Fichier PDF", 156, 2).left(155), 1},
      {"nombre nul", BlocPour("Fichier PDF", 156, 2), 0},
      {"nombre negatif", BlocPour("Fichier PDF", 156, 2), -1},
  };
  for (Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TVekPrinter i(Source({}, {}));
    QBuffer b(&c.Flux);
    b.open(QIODevice::ReadOnly);
    i.ChargerReglages(b, c.Nombre);
    // Checked before Orientation(), which has to select a printer and may give it a block of its
    // own.
    EXPECT_EQ(i.NombreReglages(), 0);
    EXPECT_EQ(i.Orientation(), 0);
  }
}

TEST_F(ImprimantePdf, DessinerBitmapDIBEtireLImage) {
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(0, 0, 255));
  QImage cible(40, 20, QImage::Format_RGB32);
  cible.fill(Qt::white);
  QPainter p(&cible);
  // The two pixels are stretched over x 10 to 29 and y 5 to 14, so red covers 10 to 19 and blue 20
  // to 29. The samples keep clear of the join, and x = 5 and x = 31 lie outside.
  DessinerBitmapDIB(p, 10, 5, 20, 10, image);
  p.end();
  EXPECT_EQ(cible.pixel(12, 8), qRgb(255, 0, 0));
  EXPECT_EQ(cible.pixel(27, 13), qRgb(0, 0, 255));
  EXPECT_EQ(cible.pixel(5, 8), qRgb(255, 255, 255));
  EXPECT_EQ(cible.pixel(31, 8), qRgb(255, 255, 255));
}

TEST(VclPrint, LesReglagesPassentParLeFichierDImpression) {
  InstallerReglagesImprimante();
  Imprimante.ChoisirImprimante(0);
  Imprimante.SetOrientation(1);
  Imprimante.SetCopies(3);
  std::vector<uint8_t> fichier;
  {
    TFluxEcriture flux(fichier);
    EcrireImpression(flux);
  }
  Imprimante.ChoisirImprimante(0);  // back to the printer's defaults
  ASSERT_EQ(Imprimante.Orientation(), 0);

  TFluxLecture flux(fichier.data(), fichier.size());
  ASSERT_TRUE(LireImpression(flux));
  EXPECT_EQ(flux.Restant(), 0u);
  EXPECT_EQ(Imprimante.Orientation(), 1);
  EXPECT_EQ(Imprimante.Copies(), 3);
  // Imprimante is global and the installed handler outlasts the test, so both are put back for the
  // tests that follow.
  Imprimante.ChoisirImprimante(0);
  FixerReglagesImprimantes(nullptr);
}
