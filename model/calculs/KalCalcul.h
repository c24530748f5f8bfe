// Grade values: the 16-bit fixed-point word shared by grades, averages and coefficients,
// its arithmetic, conversions and roundings, and the grade accumulator behind every average.
#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

// Bit 15 the sign, bits 14-8 the points, bits 7-0 the hundredths (0 to 99): 10.00 is 2560.
using ValeurNote = int16_t;
// Sums and products: points in bits 31-8, hundredths in bits 7-0, no sign.
using ValeurNoteLongue = uint32_t;

// Reserved codes.
constexpr ValeurNote NoteNonConcernee = -1;
constexpr ValeurNote NoteSansResultat = -2;
constexpr ValeurNote NoteAbsent = -3;
constexpr ValeurNote NoteDispense = -4;
constexpr ValeurNote NoteNonNotee = -5;

constexpr ValeurNote NoteDix = 2560;
constexpr ValeurNote NotePlafond = 5120;  // 20.00, the cap of every grade and average
constexpr uint16_t CoefficientUn = 256;   // 1.00

// Rounding modes of ArrondirNote.
enum ModeArrondi : uint8_t { ArrondiAucun = 0, ArrondiDemiPoint = 1, ArrondiPoint = 2, ArrondiDixieme = 3 };

// A text read as a grade or a coefficient that is not a number.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// --- Value operations ---
bool EstNote(ValeurNote Valeur);
void ComposerNote(uint8_t Points, uint8_t Centiemes, ValeurNote& Valeur);
void ComposerValeur(uint8_t Points, uint8_t Centiemes, uint16_t& Valeur);
void ComposerSomme(uint32_t Points, uint8_t Centiemes, ValeurNoteLongue& Somme);
ValeurNote NoteNegative(ValeurNote Valeur);
ValeurNote NoteSansSigne(ValeurNote Valeur);
int SigneNote(ValeurNote Valeur);
uint8_t PointsNote(ValeurNote Valeur);
uint8_t CentiemesNote(ValeurNote Valeur);
uint32_t PointsSomme(ValeurNoteLongue Somme);
uint8_t CentiemesSomme(ValeurNoteLongue Somme);

ValeurNote AjouterNotes(ValeurNote a, ValeurNote b);
ValeurNoteLongue AjouterSommes(ValeurNoteLongue a, ValeurNoteLongue b);
ValeurNote EcartNotes(ValeurNote a, ValeurNote b);
ValeurNoteLongue EcartSommes(ValeurNoteLongue a, ValeurNoteLongue b);
ValeurNote MultiplierNote(ValeurNote Valeur, uint16_t n);
ValeurNoteLongue MultiplierValeurs(uint16_t a, uint16_t b);
ValeurNote DiviserSomme(ValeurNoteLongue Somme, uint16_t n);
ValeurNote DiviserSommes(ValeurNoteLongue Somme, ValeurNoteLongue Diviseur);
ValeurNote AppliquerBonusMalus(ValeurNote Note, ValeurNote Bonus);

// --- Conversions ---
double NoteEnReel(ValeurNote Valeur);
ValeurNote ReelEnNote(double x);
double ValeurEnReel(uint16_t Valeur);
uint16_t ReelEnValeur(double x);
ValeurNoteLongue ReelEnSomme(double x);

// Texts use the default locale's decimal separator; "00.00" when DeuxChiffres, else "0.00".
void NoteEnTexte(ValeurNote Valeur, bool DeuxChiffres, QString& Texte);
ValeurNote TexteEnNote(const QString& Texte);  // EConvertError when it is no number
void ValeurEnTexte(uint16_t Valeur, bool DeuxChiffres, QString& Texte);
uint16_t TexteEnValeur(const QString& Texte);  // EConvertError when it is no number
// A coefficient in the lists' "0.00" form ("1,50"); empty for -1 and -2.
QString TexteCoefficient(uint16_t Coefficient);
// A coefficient in its shortest decimal form: "1", "1,5", "2,25".
QString TexteCoefficientCourt(uint16_t Coefficient);

// The texts of the special grades ("Abs", "Disp", "N.not").
const QString& TexteAbsent();
const QString& TexteDispense();
const QString& TexteNonNote();

// --- Upward roundings ---
void ArrondirDemiPoint(ValeurNote& Valeur);
void ArrondirPoint(ValeurNote& Valeur);
void ArrondirDixieme(ValeurNote& Valeur);
// The mode's rounding, then the cap 20.00; reserved codes are left alone.
void ArrondirNote(ValeurNote& Valeur, uint8_t Mode);

// --- Grade accumulator ---
// The arrays hold Capacite entries, of which the first Longueur are used.
struct AccumulateurNotes {
  uint16_t Capacite = 0;
  uint16_t NombreNormales = 0;      // real normal grades
  uint16_t NombreOptionnelles = 0;  // real optional grades
  uint16_t Longueur = 0;
  std::vector<uint16_t> Notes;
  std::vector<int16_t> Coefficients;  // 1.00 = 256
  std::vector<uint8_t> Optionnelles;
};

void InitialiserAccumulateur(AccumulateurNotes& Acc);
void LibererAccumulateur(AccumulateurNotes& Acc);
void ViderAccumulateur(AccumulateurNotes& Acc);
void AjouterNoteAccumulateur(ValeurNote Note, int16_t Coefficient, bool Optionnelle, AccumulateurNotes& Acc);
void CopierAccumulateur(const AccumulateurNotes& Source, AccumulateurNotes& Destination);

// An accumulator of a scope, initialised and freed with it.
struct AccumulateurLocal {
  AccumulateurNotes Acc;
  AccumulateurLocal() { InitialiserAccumulateur(Acc); }
  ~AccumulateurLocal() { LibererAccumulateur(Acc); }
  AccumulateurLocal(const AccumulateurLocal&) = delete;
  AccumulateurLocal& operator=(const AccumulateurLocal&) = delete;
};
void FusionnerAccumulateurs(const AccumulateurNotes& Source, AccumulateurNotes& Destination);
ValeurNoteLongue SommerNotes(const AccumulateurNotes& Acc, bool Ponderee);
ValeurNoteLongue SommerCoefficients(const AccumulateurNotes& Acc);
void PondererExtremes(AccumulateurNotes& Acc, uint16_t CoefPlusHaute, uint16_t CoefPlusBasse);
ValeurNote NoteMaximale(const AccumulateurNotes& Acc);
ValeurNote NoteMinimale(const AccumulateurNotes& Acc);
int IndiceNoteMaximale(const AccumulateurNotes& Acc);  // 1-based, -1 when none
int IndiceNoteMinimale(const AccumulateurNotes& Acc);
ValeurNote NoteMediane(const AccumulateurNotes& Acc);
void TrierAccumulateur(AccumulateurNotes& Acc);
ValeurNote MoyenneAccumulateur(const AccumulateurNotes& Acc, bool Ponderee, uint16_t CoefPlusHaute,
                               uint16_t CoefPlusBasse, uint8_t ModeArrondi);
void EcartsMoyens(const AccumulateurNotes& Acc, ValeurNote& Dessus, ValeurNote& Dessous, ValeurNote Reference,
                  uint8_t ModeArrondi);
// The plain average, unrounded, of grades of coefficient 1.00, all optional or all normal, and
// the mean gaps above and below it (0 when it is no grade): what MoyenneAccumulateur and then
// EcartsMoyens give on their accumulator, in fewer passes.
void MoyenneEtEcartsNotes(std::span<const ValeurNote> Notes, bool Optionnelles, ValeurNote& Moyenne,
                          ValeurNote& Dessus, ValeurNote& Dessous);
