// The program's one printer object (Imprimante): the list of printers, the current printer with
// its settings block, the job calls and the canvas the print code draws on. Printers are the
// system's (CUPS) followed by a PDF file printer that is always there.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QBrush>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;
class QPrinter;
class TFichierProvisoire;

class EVekPrinter : public std::runtime_error {
 public:
  explicit EVekPrinter(const QString& Message);
  QString Texte() const { return FTexte; }

 private:
  QString FTexte;
};

// The stored form of a printer's settings: the Windows device-mode layout (ANSI), kept byte for
// byte so that side files stay readable; only the fields below are read or written here.
#pragma pack(push, 1)
struct TypeDevMode {
  char dmDeviceName[32];
  uint16_t dmSpecVersion;
  uint16_t dmDriverVersion;
  uint16_t dmSize;
  uint16_t dmDriverExtra;
  uint32_t dmFields;
  int16_t dmOrientation;
  int16_t dmPaperSize;
  int16_t dmPaperLength;
  int16_t dmPaperWidth;
  int16_t dmScale;
  int16_t dmCopies;
  int16_t dmDefaultSource;
  int16_t dmPrintQuality;
  int16_t dmColor;
  int16_t dmDuplex;
  int16_t dmYResolution;
  int16_t dmTTOption;
  int16_t dmCollate;
  char dmFormName[32];
  uint16_t dmLogPixels;
  uint32_t dmBitsPerPel;
  uint32_t dmPelsWidth;
  uint32_t dmPelsHeight;
  uint32_t dmDisplayFlags;
  uint32_t dmDisplayFrequency;
  uint32_t dmICMMethod;
  uint32_t dmICMIntent;
  uint32_t dmMediaType;
  uint32_t dmDitherType;
  uint32_t dmReserved1;
  uint32_t dmReserved2;
  uint32_t dmPanningWidth;
  uint32_t dmPanningHeight;
};
#pragma pack(pop)
static_assert(sizeof(TypeDevMode) == 156);

constexpr uint32_t DM_ORIENTATION = 0x1;
constexpr uint32_t DM_PAPERSIZE = 0x2;
constexpr uint32_t DM_PAPERLENGTH = 0x4;
constexpr uint32_t DM_PAPERWIDTH = 0x8;
constexpr uint32_t DM_COPIES = 0x100;
constexpr uint32_t DM_COLOR = 0x800;
constexpr uint32_t DM_DUPLEX = 0x1000;
constexpr uint32_t DM_COLLATE = 0x8000;
constexpr uint32_t DM_FORMNAME = 0x10000;
constexpr int16_t DMORIENT_PORTRAIT = 1;
constexpr int16_t DMORIENT_LANDSCAPE = 2;
constexpr int16_t DMCOLOR_MONOCHROME = 1;
constexpr int16_t DMCOLOR_COLOR = 2;
constexpr int16_t DMPAPER_USER = 256;
constexpr int16_t DMDUP_SIMPLEX = 1;
constexpr int16_t DMDUP_VERTICAL = 2;    // long side
constexpr int16_t DMDUP_HORIZONTAL = 3;  // short side

// A settings block: at least a whole TypeDevMode, followed by the driver's extra bytes.
struct TReglagesImprimante {
  std::vector<uint8_t> Octets;
  TypeDevMode& Mode() { return *reinterpret_cast<TypeDevMode*>(Octets.data()); }
  const TypeDevMode& Mode() const { return *reinterpret_cast<const TypeDevMode*>(Octets.data()); }
  // The bytes a side file holds for this block: dmSize + dmDriverExtra, within what is held.
  std::size_t TailleStockee() const;
};
using TBlocReglages = std::shared_ptr<TReglagesImprimante>;

// The paper name of a device-mode paper code (empty when the code has none).
QString NomPapier(int Code);
// The device name as the 32-byte field holds it (Windows-1252, at most 31 bytes).
std::string NomPeripheriqueStocke(const QString& Nom);

class TVekPrinterDevice {
 public:
  TVekPrinterDevice(QString ADriver, QString ADevice, QString APort)
      : Driver(std::move(ADriver)), Device(std::move(ADevice)), Port(std::move(APort)) {}
  bool EstEgal(const QString& ADevice, const QString& APort) const {
    return Device == ADevice && (Port.isEmpty() || Port == APort);
  }
  // The PDF file printer that the printer object adds after the system's printers.
  bool EstImprimantePdf() const;
  QString Driver, Device, Port;
  TBlocReglages Reglages;
};

// Where the printers come from: the system's printer names and its default printer (empty: none).
struct TSourceImprimantes {
  std::function<QStringList()> Noms;
  std::function<QString()> Defaut;
};
// The system's printers through Qt (CUPS on Linux).
TSourceImprimantes SourceImprimantesSysteme();

class TVekPrinter;

// The printer's drawing state: the print code sets font, pen and brush here (heights in printer
// pixels; the font is never rescaled), and draws through Peintre() while a job is open.
class TVekPrinterCanvas {
 public:
  explicit TVekPrinterCanvas(TVekPrinter& Imprimante) : FImprimante(Imprimante) {}
  QFont Font;
  QPen Pen{QColor(Qt::black)};
  QBrush Brush{QColor(Qt::white)};
  // The painter of the open job with the font, pen and brush applied; raises without a job.
  QPainter& Peintre();
  // The same with only the pen and brush applied: for drawing that brings its own font.
  QPainter& PeintreSansPolice();

 private:
  void Changing();
  TVekPrinter& FImprimante;
};

class TVekPrinter {
 public:
  explicit TVekPrinter(TSourceImprimantes Source = SourceImprimantesSysteme());
  ~TVekPrinter();
  TVekPrinter(const TVekPrinter&) = delete;
  TVekPrinter& operator=(const TVekPrinter&) = delete;

  // The name of the PDF file printer, and the file it writes (Documents/<title>.pdf when unset).
  // A document is written under a provisional name and takes the file's name only when whole.
  static QString NomImprimantePdf();
  QString FichierPdf;

  // What became of the documents of the PDF file printer since it was last emptied: the files
  // written whole, the files left as they were (the document interrupted or abandoned), and the
  // first file that could not be written, with why.
  struct TBilanFichiers {
    QStringList Ecrits;
    QStringList Laisses;
    QString FichierEnErreur;
    QString Erreur;
  };
  TBilanFichiers BilanFichiers;
  // Set by the print code before it ends a document the user interrupted; cleared by BeginDoc.
  bool DocumentInterrompu = false;
  // An interrupted document of the PDF file printer is kept, closed, with its pages finished;
  // with this set (the print command's choice) it is dropped and its file left as it was.
  bool AbandonnerDocumentInterrompu = false;

  // Job control.
  void BeginDoc();
  void TerminerPage();
  void CommencerPage();
  void NewPage();
  void TerminerDocument();
  void EndDoc();

  // Printers and settings.
  const QStringList& Printers();
  const TVekPrinterDevice& Peripherique(int Index);
  int PrinterIndex();
  void SetPrinterIndex(int Index);
  void ChoisirImprimante(int Index);
  void SetPrinter(const QString& Device, const QString& Driver, const QString& Port, TBlocReglages Reglages);
  // The printer's properties changed by the user through Dialogue, then read back.
  void ProprietesImprimante(const std::function<void(QPrinter&)>& Dialogue);
  const QStringList& Fonts();
  QPrinter* Handle();
  int32_t PageWidth();
  int32_t PageHeight();
  int Orientation();
  void SetOrientation(int Valeur);
  int Copies();
  void SetCopies(int Valeur);
  bool EstCouleur();
  void InfosPapier(int32_t& Largeur, int32_t& Longueur, QString& Nom);
  int NombreReglages();
  void SauverReglages(QIODevice& Flux);
  // Reads Nombre blocks; a block whose size does not fit in what is left ends the reading.
  void ChargerReglages(QIODevice& Flux, int32_t Nombre);
  // The printer's horizontal resolution in dots per inch.
  int ResolutionX();

  TVekPrinterCanvas& Canvas();
  int32_t PageNumber = 0;
  QString Title;
  bool ImpressionEnCours = false;
  bool Aborted = false;
  int State() const { return FState; }
  bool PeutCopies() const { return FCapacites & DM_COPIES; }
  bool PeutOrientation() const { return FCapacites & DM_ORIENTATION; }
  bool PeutAssembler() const { return FCapacites & DM_COLLATE; }
  // The current settings block (none before a printer is chosen).
  TBlocReglages Reglages() const { return FReglages; }
  // Ends an open job and drops the Qt printer and painter (state 0).
  void LibererContexte();
  // The painter of the open job, or none.
  QPainter* PeintreTravail() { return FPeintre.get(); }
  // Changes with every painter opened on a job: what was measured on the last one is stale.
  uint32_t NumeroTravail() const { return FNumeroTravail; }

 private:
  friend class TVekPrinterCanvas;
  void VerifierImpression(bool Attendu);
  void FixerEtat(int Etat);
  void ChoisirImprimanteParDefaut();
  void ConstruireListe();
  TBlocReglages ReglagesParDefaut(const TVekPrinterDevice& Peripherique);
  void AppliquerReglages(QPrinter& p) const;
  void RelireReglages(const QPrinter& p);
  TReglagesImprimante& ReglagesRequis();
  // The PDF document just ended: put in place when whole, else dropped; said in BilanFichiers.
  void FinirFichier();

  TSourceImprimantes FSource;
  std::unique_ptr<TVekPrinterCanvas> FCanvas;
  std::unique_ptr<QStringList> FFonts;
  std::unique_ptr<QStringList> FPrinters;
  std::vector<TVekPrinterDevice> FPeripheriques;
  int FPrinterIndex = -1;
  uint32_t FCapacites = 0;
  int FState = 0;
  TBlocReglages FReglages;
  std::unique_ptr<QPrinter> FContexte;
  std::unique_ptr<QPainter> FPeintre;
  std::unique_ptr<TFichierProvisoire> FProvisoire;  // the PDF document being written
  bool FPageOuverte = false;
  uint32_t FNumeroTravail = 0;
};

extern TVekPrinter Imprimante;

// Draws the image stretched into the box (X, Y, Largeur, Hauteur) of the printer's painter.
void DessinerBitmapDIB(QPainter& Contexte, int X, int Y, uint16_t Largeur, uint16_t Hauteur, const QImage& Image);

// Connects the printer object to the print side file: the stored setups are handed to it
// after the file is read, and its setups are written with the file.
void InstallerReglagesImprimante();
