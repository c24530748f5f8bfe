/*
 * Drives print jobs through Qt in the manner of a classic global printer object. The device list
 * is built on first use and ends with a PDF file printer, and choosing a device brings in a
 * settings block in the Windows DEVMODE layout. FixerEtat turns that block into a QPrinter
 * context: state 0 has no context, 1 has one for queries, 2 also has a painter for a job.
 * BeginDoc, NewPage and EndDoc must come in that order, and changes to printer or settings are
 * refused during a job, then drop the context so the next use rebuilds it. The settings blocks are
 * also saved to and loaded from a byte stream.
 */
#include "VclPrint.h"

#include "ChaineCourte.h"
#include "FichierProvisoire.h"
#include "KalParametresImpression.h"
#include "VCLGraphique.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QIODevice>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

// A static object is made before the application object exists, so the constructor just stores the
// source of printer names; the list, canvas and context wait for their first use.
TVekPrinter Imprimante;

namespace {

const QString TexteNImprimePas = u"L'imprimante n'imprime pas pour l'instant"_s;
const QString TexteImpressionEnCours = u"Impression en cours"_s;
const QString TexteIndexHorsLimites = u"Index imprimante hors limites"_s;
const QString TexteImprimanteIncorrecte = u"Imprimante sélectionnée incorrecte"_s;
const QString TexteNonSupportee = u"Opération non supportée par l'imprimante sélectionnée"_s;
const QString TextePasDeDefaut = u"Aucune imprimante par défaut sélectionnée"_s;

// A PDF written whole ends with its end-of-file mark after the offset of its cross-reference
// table, which is there: a full disk leaves the file cut short or with a hole.
bool PdfComplet(const QString& Fichier) {
  QFile f(Fichier);
  if (!f.open(QIODevice::ReadOnly) || f.size() <= 0) return false;
  // Only the last 1024 bytes are read, where the end mark and table offset stand; the max keeps
  // the start at 0 for a shorter file.
  f.seek(std::max<qint64>(0, f.size() - 1024));
  const QByteArray fin = f.readAll();
  const qsizetype marque = fin.lastIndexOf("startxref");
  if (marque < 0 || !fin.trimmed().endsWith("%%EOF")) return false;
  bool nombre = false;
  // The 9 is the length of "startxref". A tail of "startxref\n48213\n%%EOF" leaves "48213" as the
  // first line after trimming, so table is 48213.
  const qint64 table = fin.mid(marque + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&nombre);
  // The offset must lead to the word "xref". An offset past the end of the file reads nothing and
  // so fails the comparison too.
  return nombre && table >= 0 && f.seek(table) && f.read(4) == "xref";
}

// Printer resolution of the PDF file printer: that of a common laser printer.
constexpr int ResolutionPdf = 600;
// The bytes of a stored block that must be there to read its own size.
constexpr std::size_t EnteteMinimale = 40;

// Indexed by Windows paper code minus one, so the order of the entries is what ties a name to its
// code; inserting or moving one shifts those after it.
const QString Papiers[] = {
    u"Letter 8 12 x 11 in"_s,  // 1
    u"Letter Small 8 12 x 11 in"_s,  // 2
    u"Tabloid 11 x 17 in"_s,  // 3
    u"Ledger 17 x 11 in"_s,  // 4
    u"Legal 8 12 x 14 in"_s,  // 5
    u"Statement 5 12 x 8 12 in"_s,  // 6
    u"Executive 7 14 x 10 12 in"_s,  // 7
    u"A3 297 x 420 mm"_s,  // 8
    u"A4 210 x 297 mm"_s,  // 9
    u"A4 Small 210 x 297 mm"_s,  // 10
    u"A5 148 x 210 mm"_s,  // 11
    u"B4 (JIS) 250 x 354"_s,  // 12
    u"B5 (JIS) 182 x 257 mm"_s,  // 13
    u"Folio 8 12 x 13 in"_s,  // 14
    u"Quarto 215 x 275 mm"_s,  // 15
    u"10x14 in"_s,  // 16
    u"11x17 in"_s,  // 17
    u"Note 8 12 x 11 in"_s,  // 18
    u"Envelope #9 3 78 x 8 78"_s,  // 19
    u"Envelope #10 4 18 x 9 12"_s,  // 20
    u"Envelope #11 4 12 x 10 38"_s,  // 21
    u"Envelope #12 4 \\276 x 11"_s,  // 22
    u"Envelope #14 5 x 11 12"_s,  // 23
    u"C size sheet"_s,  // 24
    u"D size sheet"_s,  // 25
    u"E size sheet"_s,  // 26
    u"Envelope DL 110 x 220mm"_s,  // 27
    u"Envelope C5 162 x 229 mm"_s,  // 28
    u"Envelope C3  324 x 458 mm"_s,  // 29
    u"Envelope C4  229 x 324 mm"_s,  // 30
    u"Envelope C6  114 x 162 mm"_s,  // 31
    u"Envelope C65 114 x 229 mm"_s,  // 32
    u"Envelope B4  250 x 353 mm"_s,  // 33
    u"Envelope B5  176 x 250 mm"_s,  // 34
    u"Envelope B6  176 x 125 mm"_s,  // 35
    u"Envelope 110 x 230 mm"_s,  // 36
    u"Envelope Monarch 3.875 x 7.5 in"_s,  // 37
    u"6 34 Envelope 3 58 x 6 12 in"_s,  // 38
    u"US Std Fanfold 14 78 x 11 in"_s,  // 39
    u"German Std Fanfold 8 12 x 12 in"_s,  // 40
    u"German Legal Fanfold 8 12 x 13 in"_s,  // 41
    u"B4 (ISO) 250 x 353 mm"_s,  // 42
    u"Japanese Postcard 100 x 148 mm"_s,  // 43
    u"9 x 11 in"_s,  // 44
    u"10 x 11 in"_s,  // 45
    u"15 x 11 in"_s,  // 46
    u"Envelope Invite 220 x 220 mm"_s,  // 47
    u"RESERVED--DO NOT USE"_s,  // 48
    u"RESERVED--DO NOT USE"_s,  // 49
    u"Letter Extra 9 \\275 x 12 in"_s,  // 50
    u"Legal Extra 9 \\275 x 15 in"_s,  // 51
    u"Tabloid Extra 11.69 x 18 in"_s,  // 52
    u"A4 Extra 9.27 x 12.69 in"_s,  // 53
    u"Letter Transverse 8 \\275 x 11 in"_s,  // 54
    u"A4 Transverse 210 x 297 mm"_s,  // 55
    u"Letter Extra Transverse 9\\275 x 12 in"_s,  // 56
    u"SuperASuperAA4 227 x 356 mm"_s,  // 57
    u"SuperBSuperBA3 305 x 487 mm"_s,  // 58
    u"Letter Plus 8.5 x 12.69 in"_s,  // 59
    u"A4 Plus 210 x 330 mm"_s,  // 60
    u"A5 Transverse 148 x 210 mm"_s,  // 61
    u"B5 (JIS) Transverse 182 x 257 mm"_s,  // 62
    u"A3 Extra 322 x 445 mm"_s,  // 63
    u"A5 Extra 174 x 235 mm"_s,  // 64
    u"B5 (ISO) Extra 201 x 276 mm"_s,  // 65
    u"A2 420 x 594 mm"_s,  // 66
    u"A3 Transverse 297 x 420 mm"_s,  // 67
    u"A3 Extra Transverse 322 x 445 mm"_s,  // 68
    u"Japanese Double Postcard 200 x 148 mm"_s,  // 69
    u"A6 105 x 148 mm"_s,  // 70
    u"Japanese Envelope Kaku #2"_s,  // 71
    u"Japanese Envelope Kaku #3"_s,  // 72
    u"Japanese Envelope Chou #3"_s,  // 73
    u"Japanese Envelope Chou #4"_s,  // 74
    u"Letter Rotated 11 x 8 1/2 11 in"_s,  // 75
    u"A3 Rotated 420 x 297 mm"_s,  // 76
    u"A4 Rotated 297 x 210 mm"_s,  // 77
    u"A5 Rotated 210 x 148 mm"_s,  // 78
    u"B4 (JIS) Rotated 364 x 257 mm"_s,  // 79
    u"B5 (JIS) Rotated 257 x 182 mm"_s,  // 80
    u"Japanese Postcard Rotated 148 x 100 mm"_s,  // 81
    u"Double Japanese Postcard Rotated 148 x 200 mm"_s,  // 82
    u"A6 Rotated 148 x 105 mm"_s,  // 83
    u"Japanese Envelope Kaku #2 Rotated"_s,  // 84
    u"Japanese Envelope Kaku #3 Rotated"_s,  // 85
    u"Japanese Envelope Chou #3 Rotated"_s,  // 86
    u"Japanese Envelope Chou #4 Rotated"_s,  // 87
    u"B6 (JIS) 128 x 182 mm"_s,  // 88
    u"B6 (JIS) Rotated 182 x 128 mm"_s,  // 89
    u"12 x 11 in"_s,  // 90
    u"Japanese Envelope You #4"_s,  // 91
    u"Japanese Envelope You #4 Rotated"_s,  // 92
    u"PRC 16K 146 x 215 mm"_s,  // 93
    u"PRC 32K 97 x 151 mm"_s,  // 94
    u"PRC 32K(Big) 97 x 151 mm"_s,  // 95
    u"PRC Envelope #1 102 x 165 mm"_s,  // 96
    u"PRC Envelope #2 102 x 176 mm"_s,  // 97
    u"PRC Envelope #3 125 x 176 mm"_s,  // 98
    u"PRC Envelope #4 110 x 208 mm"_s,  // 99
    u"PRC Envelope #5 110 x 220 mm"_s,  // 100
    u"PRC Envelope #6 120 x 230 mm"_s,  // 101
    u"PRC Envelope #7 160 x 230 mm"_s,  // 102
    u"PRC Envelope #8 120 x 309 mm"_s,  // 103
    u"PRC Envelope #9 229 x 324 mm"_s,  // 104
    u"PRC Envelope #10 324 x 458 mm"_s,  // 105
    u"PRC 16K Rotated"_s,  // 106
    u"PRC 32K Rotated"_s,  // 107
    u"PRC 32K(Big) Rotated"_s,  // 108
    u"PRC Envelope #1 Rotated 165 x 102 mm"_s,  // 109
    u"PRC Envelope #2 Rotated 176 x 102 mm"_s,  // 110
    u"PRC Envelope #3 Rotated 176 x 125 mm"_s,  // 111
    u"PRC Envelope #4 Rotated 208 x 110 mm"_s,  // 112
    u"PRC Envelope #5 Rotated 220 x 110 mm"_s,  // 113
    u"PRC Envelope #6 Rotated 230 x 120 mm"_s,  // 114
    u"PRC Envelope #7 Rotated 230 x 160 mm"_s,  // 115
    u"PRC Envelope #8 Rotated 309 x 120 mm"_s,  // 116
    u"PRC Envelope #9 Rotated 324 x 229 mm"_s,  // 117
    u"PRC Envelope #10 Rotated 458 x 324 mm"_s,  // 118
};
// NomPapier accepts codes 1 to 118 and relies on this count to stay inside the table. The check
// catches a missing entry, not a misplaced one.
static_assert(std::size(Papiers) == 118);

// Stops at the first zero byte or at the end of the field, so a field filled to its last byte
// without a terminator is still read within bounds.
QString ChampTexte(const char* Champ, std::size_t Taille) {
  const std::size_t n = static_cast<std::size_t>(std::find(Champ, Champ + Taille, '\0') - Champ);
  return AnsiVersQString(std::string_view(Champ, n));
}

// Copies at most Taille - 1 bytes over a zeroed field, so a terminator always remains: a 32-byte
// field keeps 31 bytes of a longer name. Taille must be at least 1.
void FixerChampTexte(char* Champ, std::size_t Taille, const std::string& Valeur) {
  std::memset(Champ, 0, Taille);
  std::memcpy(Champ, Valeur.data(), std::min(Valeur.size(), Taille - 1));
}

// Reads a little-endian value whatever the alignment. The bytes go through uint8_t because char
// may be signed: 9C 00 gives 156, while a sign-extended 9C would spoil the high byte.
uint16_t Lire16(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
}

// The printer whose context the exit routine releases; null while no routine is registered for it
// or once it has been destroyed.
TVekPrinter* ImprimanteAvecRoutine = nullptr;

// The global printer's Qt objects must go before the application object does.
void LibererContexteGlobal() {
  if (ImprimanteAvecRoutine) ImprimanteAvecRoutine->LibererContexte();
  // With the pointer cleared, FixerEtat registers the routine again if the global printer is used
  // once more.
  ImprimanteAvecRoutine = nullptr;
}

}  // namespace

// The base class carries the message as UTF-8 for what(), and FTexte keeps the QString for
// display.
EVekPrinter::EVekPrinter(const QString& Message) : std::runtime_error(Message.toStdString()), FTexte(Message) {}

// The size is what the block's header declares, base plus driver part, but no more than the bytes
// held, so that a writer does not run past the buffer. A buffer too short to hold the header
// structure is counted whole, as its size fields cannot be read.
std::size_t TReglagesImprimante::TailleStockee() const {
  if (Octets.size() < sizeof(TypeDevMode)) return Octets.size();
  return std::min<std::size_t>(Octets.size(), std::size_t{Mode().dmSize} + Mode().dmDriverExtra);
}

// Code 9 reads Papiers[8], "A4 210 x 297 mm". An unknown code gives an empty string, which
// InfosPapier takes as the sign to build a name from the dimensions.
QString NomPapier(int Code) {
  if (Code >= 1 && Code <= 118) return Papiers[Code - 1];
  if (Code == DMPAPER_USER) return u"Personnalisé"_s;
  return {};
}

// Gives the name as it fits a 32-byte device field: 31 bytes and a terminator. ChargerReglages
// compares through this same function, so a long printer name still matches its shortened stored
// form, and two names alike in their first 31 bytes cannot be told apart.
std::string NomPeripheriqueStocke(const QString& Nom) {
  std::string n = QStringVersAnsi(Nom);
  if (n.size() > 31) n.resize(31);
  return n;
}

// Functions rather than lists are handed over, so the system is asked when the printer list or the
// default is needed, not when the object is made.
TSourceImprimantes SourceImprimantesSysteme() {
  return {[] { return QPrinterInfo::availablePrinterNames(); }, [] { return QPrinterInfo::defaultPrinterName(); }};
}

// Driver, name and port must all match, since a system printer in the list has the driver "CUPS".
// ReglagesParDefaut, AppliquerReglages and FixerEtat branch on this test.
bool TVekPrinterDevice::EstImprimantePdf() const {
  return Driver == u"PDF"_s && Device == TVekPrinter::NomImprimantePdf() && Port.isEmpty();
}

// Canvas.

void TVekPrinterCanvas::Changing() {
  // Both are needed: the flag says a job is open, and the painter can be gone while the flag is
  // still set.
  if (!FImprimante.ImpressionEnCours || !FImprimante.FPeintre) throw EVekPrinter(TexteNImprimePas);
}

QPainter& TVekPrinterCanvas::Peintre() {
  // Pen and brush are brought up to date first, which also makes the check for an open job before
  // the font is touched.
  QPainter& p = PeintreSansPolice();
  // Setting a font, even the same, makes the painter look its font engine up again.
  if (!(p.font() == Font)) p.setFont(Font);
  return p;
}

// Lets a caller that handles the font itself get the painter with just pen and brush applied. The
// canvas fields are the reference: they are copied to the painter at each call, so a change made
// directly on the painter lasts only until the next one.
QPainter& TVekPrinterCanvas::PeintreSansPolice() {
  Changing();
  QPainter& p = *FImprimante.FPeintre;
  // The PDF engine writes out every pen or brush set, even the one it already has.
  if (!(p.pen() == Pen)) p.setPen(Pen);
  if (!(p.brush() == Brush)) p.setBrush(Brush);
  return p;
}

// Printer.

TVekPrinter::TVekPrinter(TSourceImprimantes Source) : FSource(std::move(Source)) {}

TVekPrinter::~TVekPrinter() {
  // Cleared first, or the exit routine would call into a destroyed printer.
  if (ImprimanteAvecRoutine == this) ImprimanteAvecRoutine = nullptr;
  LibererContexte();
}

void TVekPrinter::LibererContexte() {
  if (ImpressionEnCours) {
    // A job its print code did not end is not whole.
    Aborted = true;
    // The destructor and the exit routine both come through here, where an exception must not
    // escape, so a failure to end the job is swallowed and the resources below are still released.
    try {
      EndDoc();
    } catch (...) {
    }
  }
  // The painter goes before the QPrinter it draws on, because a QPainter must not outlive its
  // paint device. FixerEtat and BeginDoc keep the same order.
  FPeintre.reset();
  FContexte.reset();
  FProvisoire.reset();
  FState = 0;
}

QString TVekPrinter::NomImprimantePdf() { return u"Fichier PDF"_s; }

// Attendu is the state the caller needs: true throws when no job is open, false throws when one
// is, each with its own message.
void TVekPrinter::VerifierImpression(bool Attendu) {
  if (ImpressionEnCours != Attendu) throw EVekPrinter(Attendu ? TexteNImprimePas : TexteImpressionEnCours);
}

// Made on first use and kept from job to job, so a font, pen or brush chosen before BeginDoc is
// still there when drawing starts.
TVekPrinterCanvas& TVekPrinter::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TVekPrinterCanvas>(*this);
    FCanvas->Font = PolicePixels(u"MS Sans Serif"_s, -11);
  }
  return *FCanvas;
}

void TVekPrinter::ConstruireListe() {
  // FPrinters doubles as the mark that the list is built. It is set last, so an exception on the
  // way leaves the list to be built again.
  if (FPrinters) return;
  auto liste = std::make_unique<QStringList>();
  std::vector<TVekPrinterDevice> peripheriques;
  const QStringList noms = FSource.Noms ? FSource.Noms() : QStringList();
  for (const QString& n : noms) {
    // A system printer bearing the PDF printer's name is left out, as a search by name could not
    // tell them apart.
    if (n == NomImprimantePdf()) continue;
    liste->append(n);
    peripheriques.emplace_back(u"CUPS"_s, n, QString());
  }
  // The names and the devices are appended in step, so one index serves both. The PDF printer is
  // added even when the system reports no printer, so the list is not empty.
  liste->append(NomImprimantePdf());
  peripheriques.emplace_back(u"PDF"_s, NomImprimantePdf(), QString());
  FPeripheriques = std::move(peripheriques);
  FPrinters = std::move(liste);
}

const QStringList& TVekPrinter::Printers() {
  ConstruireListe();
  return *FPrinters;
}

// The reference points into a vector that SetPrinter may enlarge, so callers copy the device
// before selecting it.
const TVekPrinterDevice& TVekPrinter::Peripherique(int Index) {
  ConstruireListe();
  if (Index < 0 || Index >= static_cast<int>(FPeripheriques.size())) throw EVekPrinter(TexteIndexHorsLimites);
  return FPeripheriques[static_cast<std::size_t>(Index)];
}

void TVekPrinter::ChoisirImprimanteParDefaut() {
  ConstruireListe();
  QString nom = FSource.Defaut ? FSource.Defaut() : QString();
  // Without a system default the PDF file printer is the default, so printing always works.
  if (nom.isEmpty()) nom = NomImprimantePdf();
  for (const TVekPrinterDevice& p : FPeripheriques) {
    if (p.Device == nom) {
      // SetPrinter takes its strings by reference while it writes to the device list, so it is
      // given those of a copy.
      const TVekPrinterDevice copie = p;
      SetPrinter(copie.Device, copie.Driver, copie.Port, nullptr);
      return;
    }
  }
  throw EVekPrinter(TextePasDeDefaut);
}

// The index is -1 until a printer is chosen; the first request then selects the default one, or
// throws if that default is not in the list.
int TVekPrinter::PrinterIndex() {
  if (FPrinterIndex == -1) ChoisirImprimanteParDefaut();
  return FPrinterIndex;
}

void TVekPrinter::SetPrinterIndex(int Index) {
  VerifierImpression(false);
  if (Index == -1 || PrinterIndex() == -1) {
    ChoisirImprimanteParDefaut();
    return;
  }
  if (Index < 0 || Index >= static_cast<int>(Printers().size())) throw EVekPrinter(TexteIndexHorsLimites);
  FFonts.reset();
  FixerEtat(0);
  const TVekPrinterDevice p = FPeripheriques[static_cast<std::size_t>(Index)];
  SetPrinter(p.Device, p.Driver, p.Port, FReglages);
}

// A negative index, as from a list with no selection, changes nothing; one past the end throws in
// Peripherique. The null block asks SetPrinter for the default settings.
void TVekPrinter::ChoisirImprimante(int Index) {
  if (Index < 0) return;
  const TVekPrinterDevice p = Peripherique(Index);
  SetPrinter(p.Device, p.Driver, p.Port, nullptr);
}

// Builds a block with no private driver part. Null for a printer unknown to the system, which
// makes later requests for orientation or copies throw in ReglagesRequis.
TBlocReglages TVekPrinter::ReglagesParDefaut(const TVekPrinterDevice& Peripherique) {
  QPageSize page(QPageSize::A4);
  int16_t couleur = DMCOLOR_COLOR;
  if (!Peripherique.EstImprimantePdf()) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(Peripherique.Device);
    // A printer the system does not know gets no settings block.
    if (info.isNull()) return nullptr;
    if (info.defaultPageSize().isValid()) page = info.defaultPageSize();
    if (info.defaultColorMode() == QPrinter::GrayScale) couleur = DMCOLOR_MONOCHROME;
  }
  auto r = std::make_shared<TReglagesImprimante>();
  r->Octets.assign(sizeof(TypeDevMode), 0);
  TypeDevMode& m = r->Mode();
  FixerChampTexte(m.dmDeviceName, sizeof m.dmDeviceName, NomPeripheriqueStocke(Peripherique.Device));
  m.dmSpecVersion = 0x0401;
  m.dmSize = sizeof(TypeDevMode);
  m.dmDriverExtra = 0;
  m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_COLOR | DM_COLLATE;
  m.dmOrientation = DMORIENT_PORTRAIT;
  const int code = page.windowsId();
  m.dmPaperSize = static_cast<int16_t>(code > 0 ? code : DMPAPER_USER);
  const QSizeF mm = page.size(QPageSize::Millimeter);
  // The dimensions are in tenths of a millimetre: A4, 210 x 297 mm, is stored as 2100 x 2970.
  m.dmPaperWidth = static_cast<int16_t>(std::lround(mm.width() * 10));
  m.dmPaperLength = static_cast<int16_t>(std::lround(mm.height() * 10));
  m.dmScale = 100;
  m.dmCopies = 1;
  m.dmColor = couleur;
  m.dmCollate = 1;
  // A size without a Windows code has DMPAPER_USER as its code, so its name is kept in the form
  // field, which InfosPapier reads first.
  if (code <= 0) {
    m.dmFields |= DM_FORMNAME;
    FixerChampTexte(m.dmFormName, sizeof m.dmFormName, NomPeripheriqueStocke(page.name()));
  }
  return r;
}

// Selects a device, adding it if it is not listed. A null Reglages asks for default settings, made
// afresh and kept as the device's block; a block passed in becomes current without being attached
// to the device.
void TVekPrinter::SetPrinter(const QString& Device, const QString& Driver, const QString& Port,
                             TBlocReglages Reglages) {
  VerifierImpression(false);
  ConstruireListe();
  if (Reglages != FReglages) FReglages = std::move(Reglages);
  FFonts.reset();
  // The context was made for the former printer and settings, so it is dropped and rebuilt at the
  // next need.
  FixerEtat(0);
  int j = -1;
  for (std::size_t i = 0; i < FPeripheriques.size(); ++i) {
    if (FPeripheriques[i].EstEgal(Device, Port)) {
      FPeripheriques[i].Port = Port;
      j = static_cast<int>(i);
      break;
    }
  }
  // A device not in the list is added to both lists to keep their indexes equal: "Laser" on port
  // "LPT1" is shown as "Laser sur LPT1".
  if (j == -1) {
    j = static_cast<int>(FPeripheriques.size());
    FPrinters->append(u"%1 sur %2"_s.arg(Device, Port));
    FPeripheriques.emplace_back(Driver, Device, Port);
  }
  FPrinterIndex = j;
  if (!FReglages) {
    // The driver's defaults become the current settings and are kept as the printer's own block.
    FReglages = ReglagesParDefaut(FPeripheriques[static_cast<std::size_t>(j)]);
    // The pointer is shared, not the bytes copied: a later SetCopies or SetOrientation thus also
    // changes the block that SauverReglages writes for this device.
    if (FReglages) FPeripheriques[static_cast<std::size_t>(j)].Reglages = FReglages;
  }
  // Only the copies, orientation and collation flags are kept; without a block there is no
  // capability.
  FCapacites = FReglages ? FReglages->Mode().dmFields & (DM_COPIES | DM_ORIENTATION | DM_COLLATE) : 0;
}

// A printer must already be selected, since FPrinterIndex is used as it is; both callers run
// PrinterIndex first.
void TVekPrinter::AppliquerReglages(QPrinter& p) const {
  const TVekPrinterDevice& d = FPeripheriques[static_cast<std::size_t>(FPrinterIndex)];
  if (d.EstImprimantePdf()) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setResolution(ResolutionPdf);
    QString fichier = FichierPdf;
    if (fichier.isEmpty()) {
      // Without a chosen file, the title gives the name: "Facture 12/05" becomes "Facture
      // 12-05.pdf" in the documents folder. A slash left in would be read as a folder separator,
      // and a blank title gives "Impression.pdf".
      QString nom = Title.left(31).trimmed();
      nom.replace(u'/', u'-');
      if (nom.isEmpty()) nom = u"Impression"_s;
      fichier = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(nom + u".pdf"_s);
    }
    p.setOutputFileName(fichier);
  } else {
    p.setPrinterName(d.Device);
  }
  if (!FReglages) return;
  const TypeDevMode& m = FReglages->Mode();
  QPageSize page;
  // The paper code comes first; if it is custom or Qt has no size for it, the stored dimensions
  // serve: 2200 x 1100 gives 220 x 110 mm. If neither is usable, the QPrinter keeps its own page
  // size.
  if (m.dmPaperSize > 0 && m.dmPaperSize != DMPAPER_USER) page = QPageSize(QPageSize::id(m.dmPaperSize));
  if (!page.isValid() && m.dmPaperWidth > 0 && m.dmPaperLength > 0)
    page = QPageSize(QSizeF(m.dmPaperWidth / 10.0, m.dmPaperLength / 10.0), QPageSize::Millimeter);
  if (page.isValid()) p.setPageSize(page);
  p.setPageOrientation(m.dmOrientation == DMORIENT_PORTRAIT ? QPageLayout::Portrait : QPageLayout::Landscape);
  // A stored count of 0, which SetCopies allows, still prints one copy.
  p.setCopyCount(std::max<int>(1, m.dmCopies));
  p.setCollateCopies(m.dmCollate != 0);
  p.setColorMode(m.dmColor == DMCOLOR_COLOR ? QPrinter::Color : QPrinter::GrayScale);
  // Without the flag the field has no meaning, so the printer's own two-sided setting stays.
  if (m.dmFields & DM_DUPLEX)
    p.setDuplex(m.dmDuplex == DMDUP_VERTICAL     ? QPrinter::DuplexLongSide
                : m.dmDuplex == DMDUP_HORIZONTAL ? QPrinter::DuplexShortSide
                                                 : QPrinter::DuplexNone);
}

// The reverse of AppliquerReglages: writes what the dialog chose into the current block in place,
// so a device sharing that block sees the change as well.
void TVekPrinter::RelireReglages(const QPrinter& p) {
  if (!FReglages) return;
  TypeDevMode& m = FReglages->Mode();
  m.dmOrientation = p.pageLayout().orientation() == QPageLayout::Portrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
  const QPageSize page = p.pageLayout().pageSize();
  const int code = page.windowsId();
  m.dmPaperSize = static_cast<int16_t>(code > 0 ? code : DMPAPER_USER);
  const QSizeF mm = page.size(QPageSize::Millimeter);
  m.dmPaperWidth = static_cast<int16_t>(std::lround(mm.width() * 10));
  m.dmPaperLength = static_cast<int16_t>(std::lround(mm.height() * 10));
  // The field has 16 signed bits, so the count is held to 32767 instead of wrapping to a negative
  // number.
  m.dmCopies = static_cast<int16_t>(std::clamp(p.copyCount(), 1, 32767));
  m.dmColor = p.colorMode() == QPrinter::Color ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  if (m.dmFields & DM_DUPLEX) {
    const QPrinter::DuplexMode d = p.duplex();
    m.dmDuplex = d == QPrinter::DuplexLongSide ? DMDUP_VERTICAL : d == QPrinter::DuplexShortSide ? DMDUP_HORIZONTAL : DMDUP_SIMPLEX;
  }
  m.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
  // InfosPapier prefers the form name to the paper code, so the former paper's name would hide the
  // new one if it stayed.
  std::memset(m.dmFormName, 0, sizeof m.dmFormName);
  m.dmFields &= ~DM_FORMNAME;
  if (code <= 0) {
    m.dmFields |= DM_FORMNAME;
    FixerChampTexte(m.dmFormName, sizeof m.dmFormName, NomPeripheriqueStocke(page.name()));
  }
}

// Moves between no context (0), a context for queries (1) and a context with a painter (2). The
// new objects are held in local variables until they have passed their checks, so a throw leaves
// the printer's members and state as they were.
void TVekPrinter::FixerEtat(int Etat) {
  if (Etat == FState) return;
  if (Etat == 0) {
    FPeintre.reset();
    FContexte.reset();
    FProvisoire.reset();
    FState = 0;
    return;
  }
  PrinterIndex();
  // The context of an open job also answers queries, so a request for state 1 leaves it alone.
  if (Etat == 1 && FState == 2) return;
  auto contexte = std::make_unique<QPrinter>(QPrinter::HighResolution);
  AppliquerReglages(*contexte);
  // Qt quietly turns an unknown printer into a PDF writer: that printer cannot be used.
  const bool pdf = FPeripheriques[static_cast<std::size_t>(FPrinterIndex)].EstImprimantePdf();
  // A native output format is required of a system printer; the PDF printer is exempt because PDF
  // is the format it asked for.
  if (!contexte->isValid() || (!pdf && contexte->outputFormat() != QPrinter::NativeFormat))
    throw EVekPrinter(TexteImprimanteIncorrecte);
  if (Etat == 2) {
    contexte->setDocName(Title.left(31));
    std::unique_ptr<TFichierProvisoire> provisoire;
    if (pdf) {
      // The document goes to a file of its own beside the one asked.
      provisoire = std::make_unique<TFichierProvisoire>(contexte->outputFileName());
      if (!provisoire->Cree()) throw EVekPrinter(TexteImprimanteIncorrecte);
      // The name must be replaced before the painter begins, since that is when the output is
      // opened. FinirFichier puts the finished document under the requested name.
      contexte->setOutputFileName(provisoire->Chemin());
    }
    auto peintre = std::make_unique<QPainter>();
    if (!peintre->begin(contexte.get())) throw EVekPrinter(TexteImprimanteIncorrecte);
    FPeintre = std::move(peintre);
    FProvisoire = std::move(provisoire);
    // Counts the jobs that really started, so each has a number of its own.
    ++FNumeroTravail;
  }
  FContexte = std::move(contexte);
  FState = Etat;
  // Only the global printer needs the exit routine, and the pointer test keeps it from being
  // registered again at each new context.
  if (this == &Imprimante && ImprimanteAvecRoutine != this) {
    ImprimanteAvecRoutine = this;
    qAddPostRoutine(LibererContexteGlobal);
  }
}

void TVekPrinter::BeginDoc() {
  VerifierImpression(false);
  // A fresh device context for every job.
  FPeintre.reset();
  FContexte.reset();
  FProvisoire.reset();
  FState = 0;
  DocumentInterrompu = false;
  // May throw when the printer or the file cannot be opened. The job flags are set after it, so a
  // failed start leaves no job marked as open.
  FixerEtat(2);
  ImpressionEnCours = true;
  Aborted = false;
  // The first page is already open once the painter has begun, so CommencerPage is not called for
  // it.
  PageNumber = 1;
  FPageOuverte = true;
}

void TVekPrinter::TerminerPage() {
  VerifierImpression(true);
  FPageOuverte = false;
}

// Expects TerminerPage to have run: with the page still marked open, the number goes up but no new
// sheet is started. From page 1, NewPage clears the mark, starts a sheet and sets PageNumber to 2.
void TVekPrinter::CommencerPage() {
  // Qt ends a page only by starting the next one.
  if (FPeintre && FPeintre->isActive() && !FPageOuverte) FContexte->newPage();
  FPageOuverte = true;
  ++PageNumber;
}

void TVekPrinter::NewPage() {
  TerminerPage();
  CommencerPage();
}

void TVekPrinter::TerminerDocument() {
  if (FPeintre) {
    // The abort must come before end(), which would otherwise complete the job and send it.
    if (Aborted) FContexte->abort();
    FPeintre->end();
    FPeintre.reset();
    FState = FContexte ? 1 : 0;
  }
  // Runs after the painter has ended, as the PDF is only then complete on disk, and before Aborted
  // is cleared, as that flag decides whether the file is kept.
  FinirFichier();
  ImpressionEnCours = false;
  Aborted = false;
  PageNumber = 0;
  FPageOuverte = false;
}

void TVekPrinter::FinirFichier() {
  if (!FProvisoire) return;
  // Taken out of the member, so the provisional file object is gone when this method returns,
  // whatever the outcome.
  const std::unique_ptr<TFichierProvisoire> provisoire = std::move(FProvisoire);
  const QString fichier = provisoire->Final();
  // An aborted job, or an interrupted one when the setting says to give those up, is not put in
  // place; its file is listed as left.
  if (Aborted || (DocumentInterrompu && AbandonnerDocumentInterrompu)) {
    BilanFichiers.Laisses << fichier;
    return;
  }
  QString erreur;
  if (!PdfComplet(provisoire->Chemin()))
    erreur = u"le fichier est incomplet, le disque est peut-être plein"_s;
  else if (!provisoire->MettreEnPlace())
    erreur = provisoire->Erreur();
  if (erreur.isEmpty()) {
    BilanFichiers.Ecrits << fichier;
    return;
  }
  BilanFichiers.Laisses << fichier;
  // Only the first error and its file are kept; later failures still add to the list of files
  // left.
  if (BilanFichiers.Erreur.isEmpty()) {
    BilanFichiers.FichierEnErreur = fichier;
    BilanFichiers.Erreur = erreur;
  }
}

void TVekPrinter::EndDoc() {
  TerminerPage();
  TerminerDocument();
}

// The dialog works on a QPrinter of its own, so an open job's context is not touched. During a job
// the choices made are dropped; otherwise they are stored and the old context is discarded.
void TVekPrinter::ProprietesImprimante(const std::function<void(QPrinter&)>& Dialogue) {
  PrinterIndex();
  if (!FReglages) return;
  QPrinter p(QPrinter::HighResolution);
  AppliquerReglages(p);
  Dialogue(p);
  if (ImpressionEnCours) return;
  RelireReglages(p);
  FixerEtat(0);
}

const QStringList& TVekPrinter::Fonts() {
  // Asks for at least state 1 without leaving state 2: 0 becomes 1 and builds a context, while 1
  // and 2 stay as they are.
  FixerEtat(std::max(FState, 1));
  if (!FFonts) FFonts = std::make_unique<QStringList>(QFontDatabase::families());
  return *FFonts;
}

// The pointer stays the printer's own and is void once the context is dropped, for instance by
// SetOrientation or SetPrinter, so it should not be kept.
QPrinter* TVekPrinter::Handle() {
  FixerEtat(std::max(FState, 1));
  return FContexte.get();
}

// The size comes from the context in device pixels, so asking for it may create the context and
// throw if the printer cannot be used.
int32_t TVekPrinter::PageWidth() { return Handle()->width(); }
int32_t TVekPrinter::PageHeight() { return Handle()->height(); }
int TVekPrinter::ResolutionX() { return Handle()->logicalDpiX(); }

// Selects the default printer if none is chosen, then throws when the printer has no settings
// block, so callers can use the result without a test.
TReglagesImprimante& TVekPrinter::ReglagesRequis() {
  PrinterIndex();
  if (!FReglages) throw EVekPrinter(TexteNonSupportee);
  return *FReglages;
}

int TVekPrinter::Orientation() { return ReglagesRequis().Mode().dmOrientation == DMORIENT_PORTRAIT ? 0 : 1; }

void TVekPrinter::SetOrientation(int Valeur) {
  VerifierImpression(false);
  // Asked for before the context is dropped, so a printer without settings throws with nothing
  // changed. FixerEtat(0) leaves the block alone, and the reference remains good.
  TReglagesImprimante& r = ReglagesRequis();
  FixerEtat(0);
  r.Mode().dmOrientation = Valeur == 0 ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
}

int TVekPrinter::Copies() { return ReglagesRequis().Mode().dmCopies; }

void TVekPrinter::SetCopies(int Valeur) {
  VerifierImpression(false);
  TReglagesImprimante& r = ReglagesRequis();
  FixerEtat(0);
  // Clamped before narrowing: 40000 becomes 32767, where a bare cast to 16 bits would give -25536.
  r.Mode().dmCopies = static_cast<int16_t>(std::clamp(Valeur, 0, 32767));
}

bool TVekPrinter::EstCouleur() {
  FixerEtat(std::max(FState, 1));
  return FReglages && FReglages->Mode().dmColor == DMCOLOR_COLOR;
}

// The name comes from the form field, then from the paper table, then from the size. Tenths are
// cut, not rounded: a Letter width of 2159 is reported as 215 mm.
void TVekPrinter::InfosPapier(int32_t& Largeur, int32_t& Longueur, QString& Nom) {
  FixerEtat(std::max(FState, 1));
  const TypeDevMode& m = ReglagesRequis().Mode();
  Nom = ChampTexte(m.dmFormName, sizeof m.dmFormName);
  if (Nom.isEmpty()) Nom = NomPapier(m.dmPaperSize);
  Largeur = m.dmPaperWidth / 10;
  Longueur = m.dmPaperLength / 10;
  if (Nom.isEmpty()) Nom = u"%1mm x %2mm"_s.arg(Largeur).arg(Longueur);
}

// Counts the blocks SauverReglages writes, which is the number ChargerReglages needs to read them
// back.
int TVekPrinter::NombreReglages() {
  ConstruireListe();
  return static_cast<int>(std::count_if(FPeripheriques.begin(), FPeripheriques.end(),
                                        [](const TVekPrinterDevice& p) { return p.Reglages != nullptr; }));
}

// The blocks follow one another with no separator or count; each is bounded by the sizes in its
// own header, and devices without a block are skipped.
void TVekPrinter::SauverReglages(QIODevice& Flux) {
  ConstruireListe();
  for (const TVekPrinterDevice& p : FPeripheriques) {
    if (!p.Reglages) continue;
    const std::size_t n = p.Reglages->TailleStockee();
    Flux.write(reinterpret_cast<const char*>(p.Reglages->Octets.data()), static_cast<qint64>(n));
  }
}

// Reads up to Nombre blocks and gives each to the first device whose shortened name matches. A
// block for a printer no longer listed is consumed and ignored, so the next one is still found.
void TVekPrinter::ChargerReglages(QIODevice& Flux, int32_t Nombre) {
  ConstruireListe();
  for (int32_t i = 0; i < Nombre; ++i) {
    const QByteArray entete = Flux.peek(EnteteMinimale);
    if (entete.size() < static_cast<qsizetype>(EnteteMinimale)) return;
    // Offsets 36 and 38 hold the base size and the driver part: 156 and 100 make a block of 256
    // bytes. The header is only peeked at, so the block is then read from its start.
    const std::size_t taille = std::size_t{Lire16(entete.constData() + 36)} + Lire16(entete.constData() + 38);
    const qint64 reste = Flux.isSequential() ? Flux.bytesAvailable() : Flux.size() - Flux.pos();
    if (taille < EnteteMinimale || static_cast<qint64>(taille) > reste) {
      // A block that does not fit cannot be placed, nor anything after it: the rest is skipped.
      Flux.read(reste);
      return;
    }
    const QByteArray bloc = Flux.read(static_cast<qint64>(taille));
    if (bloc.size() != static_cast<qsizetype>(taille)) return;
    // The name is searched for in its 32 bytes only; the minimum size of 40 checked above keeps
    // that inside the block.
    const std::string nom(bloc.constData(),
                          static_cast<std::size_t>(std::find(bloc.constData(), bloc.constData() + 32, '\0') -
                                                   bloc.constData()));
    for (std::size_t j = 0; j < FPeripheriques.size(); ++j) {
      TVekPrinterDevice& p = FPeripheriques[j];
      if (NomPeripheriqueStocke(p.Device) != nom) continue;
      if (!p.Reglages) {
        // The printer is opened with its driver's defaults, which the stored bytes then replace.
        const TVekPrinterDevice copie = p;
        // This also makes the device the current printer, and it throws if a job is open.
        SetPrinter(copie.Device, copie.Driver, copie.Port, nullptr);
        // A printer the system does not know still has no block here, so there is nothing to copy
        // into.
        if (!FPeripheriques[j].Reglages) break;
      }
      TReglagesImprimante& r = *FPeripheriques[j].Reglages;
      // Copies no more than the existing buffer holds, which stays at its size: a longer stored
      // block loses its tail, and a shorter one leaves the remaining defaults in place.
      std::memcpy(r.Octets.data(), bloc.constData(), std::min<std::size_t>(r.Octets.size(), taille));
      if (FReglages == FPeripheriques[j].Reglages) {
        FixerEtat(0);
        FCapacites = r.Mode().dmFields & (DM_COPIES | DM_ORIENTATION | DM_COLLATE);
      }
      break;
    }
  }
}

// Scales the image to the given width and height in the painter's units, with X, Y as the top left
// corner; a null image draws nothing.
void DessinerBitmapDIB(QPainter& Contexte, int X, int Y, uint16_t Largeur, uint16_t Hauteur, const QImage& Image) {
  if (Image.isNull()) return;
  Contexte.drawImage(QRect(X, Y, Largeur, Hauteur), Image);
}

namespace {
// Carries settings between the program's stored list of blocks and the global printer, using a
// memory buffer as the stream.
class TReglagesImprimanteCourante : public TReglagesImprimantes {
 public:
  void Appliquer() override {
    QByteArray octets;
    // The blocks are joined end to end because ChargerReglages finds their limits from the
    // headers; only their number is passed beside them.
    for (const std::vector<uint8_t>& r : ReglagesImprimantes)
      octets.append(reinterpret_cast<const char*>(r.data()), static_cast<qsizetype>(r.size()));
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    Imprimante.ChargerReglages(tampon, static_cast<int32_t>(ReglagesImprimantes.size()));
  }
  void Recueillir() override {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    Imprimante.SauverReglages(tampon);
    // The reader is given the buffer's own bytes, so octets has to stay alive and unchanged until
    // ChargerReglages has finished.
    TFluxLecture flux(reinterpret_cast<const uint8_t*>(octets.constData()), static_cast<std::size_t>(octets.size()));
    ChargerReglages(flux, Imprimante.NombreReglages());
  }
};
}  // namespace

void InstallerReglagesImprimante() {
  // Static because its address is handed over and must stay good after this function returns; a
  // repeated call passes the same object.
  static TReglagesImprimanteCourante reglages;
  FixerReglagesImprimantes(&reglages);
}
