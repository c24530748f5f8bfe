#include "KalCalcul.h"

#include "Traduc.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace {

constexpr uint16_t BitSigne = 0x8000;
constexpr uint16_t LimiteCodesReserves = 65504;  // unsigned values above it are reserved codes

uint16_t NonSigne(ValeurNote v) { return static_cast<uint16_t>(v); }
ValeurNote Signe(uint32_t v) { return static_cast<ValeurNote>(static_cast<uint16_t>(v)); }

// Value in hundredths of an unsigned points/hundredths word.
uint32_t EnCentiemes(uint16_t v) { return (v >> 8) * 100u + (v & 0xFFu); }

ValeurNote Plafonner(ValeurNote v) { return NonSigne(v) > NonSigne(NotePlafond) ? NotePlafond : v; }

// Whole part and hundredths (cut, not rounded) of |x|. The 0.01 absorbs the binary error of
// decimal fractions; a fraction that still reaches 100 hundredths is carried into the points
// (0.9999 is 1.00, never 0 point and 100 hundredths). Magnitudes too large for the word are
// held at its largest value, so a big number never wraps round to a small grade.
void Decomposer(double x, uint32_t PointsMax, uint32_t& Points, uint32_t& Centiemes) {
  double a = std::fabs(x);
  if (std::isnan(a)) a = 0;
  if (a >= static_cast<double>(PointsMax) + 1.0) {
    Points = PointsMax;
    Centiemes = 99;
    return;
  }
  double entier = std::floor(a);
  Points = static_cast<uint32_t>(entier);
  Centiemes = static_cast<uint32_t>(std::floor((a - entier) * 100.0 + 0.01));
  if (Centiemes >= 100) {
    Centiemes -= 100;
    if (++Points > PointsMax) {
      Points = PointsMax;
      Centiemes = 99;
    }
  }
}

const QString& TexteSpecial(const char* Cle, const char* Defaut) {
  // Fetched once, the first time a special grade is formatted or parsed.
  static std::map<std::string, QString> textes;
  auto it = textes.find(Cle);
  if (it == textes.end()) it = textes.emplace(Cle, Traduire(Cle, QString::fromUtf8(Defaut))).first;
  return it->second;
}

QString FormaterReel(double x, bool DeuxChiffres) {
  long long centiemes = std::llround(std::fabs(x) * 100.0);
  QString texte;
  if (x < 0 && centiemes > 0) texte += QLatin1Char('-');
  texte += QString::number(centiemes / 100).rightJustified(DeuxChiffres ? 2 : 1, QLatin1Char('0'));
  texte += QLocale().decimalPoint();
  texte += QString::number(centiemes % 100).rightJustified(2, QLatin1Char('0'));
  return texte;
}

double LireReel(const QString& Texte) {
  QLocale locale;
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  double x = locale.toDouble(Texte.trimmed(), &ok);
  if (!ok || !std::isfinite(x))
    throw EConvertError(
        QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte").arg(Texte).toStdString());
  return x;
}

// Quotient to the nearest hundredth, halves up, of two values in hundredths; a full 100
// hundredths is carried into the points.
ValeurNote Quotient(uint64_t Points, uint64_t ResteCentiemes, uint64_t Diviseur) {
  uint64_t centiemes = (ResteCentiemes + Diviseur / 2) / Diviseur;
  if (centiemes >= 100) {
    Points += centiemes / 100;
    centiemes %= 100;
  }
  return Signe(static_cast<uint32_t>((Points << 8) + centiemes));
}

// Whether every grade of Acc has fewer than 100 hundredths. Then AjouterSommes of grades,
// and of their gaps to a grade with fewer than 100 hundredths too, is the plain sum of their
// hundredths written back as points and hundredths: each step adds two words under 100
// hundredths exactly, and 65,535 terms of at most 255.99 stay below 2^24 points.
bool CentiemesReguliers(const AccumulateurNotes& Acc) {
  uint32_t irreguliers = 0;
  for (int i = 0; i < Acc.Longueur; ++i) {
    const uint32_t n = Acc.Notes[i];
    irreguliers += static_cast<uint32_t>(EstNote(Signe(n))) & static_cast<uint32_t>((n & 0xFFu) >= 100);
  }
  return irreguliers == 0;
}

ValeurNoteLongue SommeDeCentiemes(uint32_t Centiemes) { return ((Centiemes / 100) << 8) + Centiemes % 100; }

// DiviserSomme(SommeDeCentiemes(Centiemes), n) for a sum below 2^24 points and n from 1 to
// 65,535, in one division: with Centiemes = 100 p + c, the hundredths of (Centiemes + n / 2) / n
// are those of p / n, plus (100 (p mod n) + c + n / 2) / n.
ValeurNote DiviserCentiemes(uint32_t Centiemes, uint32_t n) {
  const uint32_t q = (Centiemes + n / 2) / n;
  return Signe(((q / 100) << 8) + q % 100);
}

// The gaps of valid grades above and below a reference, all with hundredths below 100, summed
// as hundredths, and how many grades are above and below.
struct EcartsEnCentiemes {
  uint32_t Dessus = 0, Dessous = 0, NombreDessus = 0, NombreDessous = 0;
};

template <class Valeur>
EcartsEnCentiemes SommerEcartsReguliers(std::span<const Valeur> Notes, uint32_t Reference) {
  EcartsEnCentiemes e;
  const uint32_t hr = EnCentiemes(static_cast<uint16_t>(Reference));
  for (const Valeur v : Notes) {
    const uint32_t n = static_cast<uint16_t>(v);
    const uint32_t h = EnCentiemes(static_cast<uint16_t>(n));
    const bool valide = EstNote(Signe(n));
    const bool haut = valide && n > Reference;
    const bool bas = valide && n < Reference;
    e.Dessus += haut ? h - hr : 0;
    e.Dessous += bas ? hr - h : 0;
    e.NombreDessus += haut;
    e.NombreDessous += bas;
  }
  return e;
}

bool CompteDansExtremes(const AccumulateurNotes& Acc, int i) {
  return EstNote(Signe(Acc.Notes[i])) && !(Acc.Optionnelles[i] && Acc.NombreNormales > 0);
}

}  // namespace

// --- Value operations ---

bool EstNote(ValeurNote Valeur) { return Valeur < NoteNonNotee || Valeur > NoteNonConcernee; }

void ComposerNote(uint8_t Points, uint8_t Centiemes, ValeurNote& Valeur) {
  Valeur = Signe(Points * 256u + Centiemes);
}

void ComposerValeur(uint8_t Points, uint8_t Centiemes, uint16_t& Valeur) {
  Valeur = static_cast<uint16_t>(Points * 256u + Centiemes);
}

void ComposerSomme(uint32_t Points, uint8_t Centiemes, ValeurNoteLongue& Somme) {
  Somme = (Points << 8) + Centiemes;
}

ValeurNote NoteNegative(ValeurNote Valeur) { return Signe(NonSigne(Valeur) | BitSigne); }

ValeurNote NoteSansSigne(ValeurNote Valeur) { return Signe(NonSigne(Valeur) & ~BitSigne & 0xFFFFu); }

int SigneNote(ValeurNote Valeur) {
  if (!EstNote(Valeur)) return 0;
  return (NonSigne(Valeur) & BitSigne) ? -1 : 1;
}

uint8_t PointsNote(ValeurNote Valeur) { return static_cast<uint8_t>(NonSigne(Valeur) >> 8); }
uint8_t CentiemesNote(ValeurNote Valeur) { return static_cast<uint8_t>(NonSigne(Valeur) & 0xFFu); }
uint32_t PointsSomme(ValeurNoteLongue Somme) { return Somme >> 8; }
uint8_t CentiemesSomme(ValeurNoteLongue Somme) { return static_cast<uint8_t>(Somme & 0xFFu); }

ValeurNote AjouterNotes(ValeurNote a, ValeurNote b) {
  uint32_t somme = NonSigne(a) + NonSigne(b);
  if (CentiemesNote(a) + CentiemesNote(b) >= 100) somme += 156;
  return Signe(somme);
}

// The hundredths' carry and borrow below are taken as often as not: added without a branch.
ValeurNoteLongue AjouterSommes(ValeurNoteLongue a, ValeurNoteLongue b) {
  const uint32_t retenue = CentiemesSomme(a) + CentiemesSomme(b) >= 100 ? 156u : 0u;
  return a + b + retenue;
}

ValeurNote EcartNotes(ValeurNote a, ValeurNote b) {
  uint16_t grand = std::max(NonSigne(a), NonSigne(b));
  uint16_t petit = std::min(NonSigne(a), NonSigne(b));
  const uint32_t emprunt = (grand & 0xFFu) < (petit & 0xFFu) ? 156u : 0u;
  return Signe(static_cast<uint32_t>(grand - petit) - emprunt);
}

ValeurNoteLongue EcartSommes(ValeurNoteLongue a, ValeurNoteLongue b) {
  ValeurNoteLongue grand = std::max(a, b);
  ValeurNoteLongue petit = std::min(a, b);
  ValeurNoteLongue ecart = grand - petit;
  if (CentiemesSomme(grand) < CentiemesSomme(petit)) ecart -= 156;
  return ecart;
}

ValeurNote MultiplierNote(ValeurNote Valeur, uint16_t n) {
  uint32_t centiemes = CentiemesNote(Valeur) * static_cast<uint32_t>(n);
  uint32_t points = PointsNote(Valeur) * static_cast<uint32_t>(n) + centiemes / 100;
  return Signe((points << 8) + centiemes % 100);
}

ValeurNoteLongue MultiplierValeurs(uint16_t a, uint16_t b) { return ReelEnSomme(ValeurEnReel(a) * ValeurEnReel(b)); }

ValeurNote DiviserSomme(ValeurNoteLongue Somme, uint16_t n) {
  if (n == 0) return NoteSansResultat;
  // On 32 bits: the points are below 2^24 and the rest below 65,535 x 100 + 255; the word
  // kept is the low 16 bits of the result.
  const uint32_t points = PointsSomme(Somme);
  const uint32_t reste = (points % n) * 100 + CentiemesSomme(Somme);
  uint32_t entiers = points / n;
  uint32_t centiemes = (reste + n / 2u) / n;
  if (centiemes >= 100) {
    entiers += centiemes / 100;
    centiemes %= 100;
  }
  return Signe((entiers << 8) + centiemes);
}

ValeurNote DiviserSommes(ValeurNoteLongue Somme, ValeurNoteLongue Diviseur) {
  uint64_t s = static_cast<uint64_t>(PointsSomme(Somme)) * 100 + CentiemesSomme(Somme);
  uint64_t d = static_cast<uint64_t>(PointsSomme(Diviseur)) * 100 + CentiemesSomme(Diviseur);
  if (d == 0) return NoteSansResultat;
  return Quotient(s / d, (s % d) * 100, d);
}

ValeurNote AppliquerBonusMalus(ValeurNote Note, ValeurNote Bonus) {
  if (!EstNote(Note) || !EstNote(Bonus)) return Note;
  if (NonSigne(Bonus) & BitSigne) {
    ValeurNote malus = NoteSansSigne(Bonus);
    if (NonSigne(Note) < NonSigne(malus)) return 0;
    return Plafonner(EcartNotes(Note, malus));
  }
  return Plafonner(AjouterNotes(Note, Bonus));
}

// --- Conversions ---

double NoteEnReel(ValeurNote Valeur) {
  if (!EstNote(Valeur)) return 0;
  double x = PointsNote(NoteSansSigne(Valeur)) + CentiemesNote(Valeur) / 100.0;
  return (NonSigne(Valeur) & BitSigne) ? -x : x;
}

ValeurNote ReelEnNote(double x) {
  uint32_t points = 0, centiemes = 0;
  Decomposer(x, 127, points, centiemes);
  uint32_t v = (points << 8) + centiemes;
  if (x < 0) v |= BitSigne;
  return Signe(v);
}

double ValeurEnReel(uint16_t Valeur) { return (Valeur >> 8) + (Valeur & 0xFFu) / 100.0; }

uint16_t ReelEnValeur(double x) {
  uint32_t points = 0, centiemes = 0;
  Decomposer(x, 255, points, centiemes);
  return static_cast<uint16_t>((points << 8) + centiemes);
}

ValeurNoteLongue ReelEnSomme(double x) {
  uint32_t points = 0, centiemes = 0;
  Decomposer(x, 0xFFFFFF, points, centiemes);
  return (points << 8) + centiemes;
}

const QString& TexteAbsent() { return TexteSpecial("KalCalculAbsent", "Abs"); }
const QString& TexteDispense() { return TexteSpecial("KalCalculDispense", "Disp"); }
const QString& TexteNonNote() { return TexteSpecial("KalCalculNonNote", "N.not"); }

void NoteEnTexte(ValeurNote Valeur, bool DeuxChiffres, QString& Texte) {
  switch (Valeur) {
    case NoteAbsent: Texte = TexteAbsent(); return;
    case NoteDispense: Texte = TexteDispense(); return;
    case NoteNonNotee: Texte = TexteNonNote(); return;
    case NoteNonConcernee:
    case NoteSansResultat: Texte.clear(); return;
    default: Texte = FormaterReel(NoteEnReel(Valeur), DeuxChiffres);
  }
}

ValeurNote TexteEnNote(const QString& Texte) {
  if (Texte.isEmpty()) return NoteSansResultat;
  auto commencePar = [&](const QString& Special) {
    return !Special.isEmpty() && Texte.at(0).toCaseFolded() == Special.at(0).toCaseFolded();
  };
  if (commencePar(TexteAbsent())) return NoteAbsent;
  if (commencePar(TexteDispense())) return NoteDispense;
  if (commencePar(TexteNonNote())) return NoteNonNotee;
  return ReelEnNote(LireReel(Texte));
}

void ValeurEnTexte(uint16_t Valeur, bool DeuxChiffres, QString& Texte) {
  if (Signe(Valeur) == NoteNonConcernee || Signe(Valeur) == NoteSansResultat) {
    Texte.clear();
    return;
  }
  Texte = FormaterReel(ValeurEnReel(Valeur), DeuxChiffres);
}

uint16_t TexteEnValeur(const QString& Texte) {
  if (Texte.isEmpty()) return NonSigne(NoteSansResultat);
  return ReelEnValeur(LireReel(Texte));
}

QString TexteCoefficient(uint16_t Coefficient) {
  QString t;
  ValeurEnTexte(Coefficient, false, t);
  return t;
}

QString TexteCoefficientCourt(uint16_t Coefficient) {
  QString t = TexteCoefficient(Coefficient);
  const QString virgule = QLocale().decimalPoint();
  if (t.contains(virgule)) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(virgule)) t.chop(virgule.size());
  }
  return t;
}

// --- Roundings ---

void ArrondirDemiPoint(ValeurNote& Valeur) {
  uint32_t demiPoints = (EnCentiemes(NonSigne(Valeur)) + 49) / 50;
  Valeur = Signe((demiPoints / 2) * 256 + (demiPoints % 2) * 50);
}

void ArrondirPoint(ValeurNote& Valeur) {
  uint32_t points = (EnCentiemes(NonSigne(Valeur)) + 99) / 100;
  Valeur = Signe(points * 256);
}

void ArrondirDixieme(ValeurNote& Valeur) {
  uint32_t dixiemes = (EnCentiemes(NonSigne(Valeur)) + 9) / 10;
  Valeur = Signe((dixiemes / 10) * 256 + (dixiemes % 10) * 10);
}

namespace {
void Arrondir(ValeurNote& Valeur, uint8_t Mode) {
  switch (Mode) {
    case ArrondiDemiPoint: ArrondirDemiPoint(Valeur); break;
    case ArrondiPoint: ArrondirPoint(Valeur); break;
    case ArrondiDixieme: ArrondirDixieme(Valeur); break;
    default: break;
  }
}
}  // namespace

void ArrondirNote(ValeurNote& Valeur, uint8_t Mode) {
  if (NonSigne(Valeur) > LimiteCodesReserves) return;
  // A rounded grade lies between 0.00 and 20.00: below zero is 0.00, not a huge word capped at 20.00.
  if ((NonSigne(Valeur) & BitSigne) != 0) {
    Valeur = 0;
    return;
  }
  Arrondir(Valeur, Mode);
  Valeur = Plafonner(Valeur);
}

// --- Accumulator ---

void InitialiserAccumulateur(AccumulateurNotes& Acc) {
  Acc = AccumulateurNotes();
  Acc.Capacite = 5;
  Acc.Notes.assign(5, 0);
  Acc.Coefficients.assign(5, 0);
  Acc.Optionnelles.assign(5, 0);
}

void LibererAccumulateur(AccumulateurNotes& Acc) { Acc = AccumulateurNotes(); }

void ViderAccumulateur(AccumulateurNotes& Acc) {
  LibererAccumulateur(Acc);
  InitialiserAccumulateur(Acc);
}

namespace {
constexpr uint16_t LongueurMax = std::numeric_limits<uint16_t>::max();

// A grade added to an accumulator with room for it.
inline void AjouterNoteAvecPlace(ValeurNote Note, int16_t Coefficient, bool Optionnelle, AccumulateurNotes& Acc) {
  // An optional grade below 10 does not count at all.
  if (Optionnelle && NonSigne(Note) < NonSigne(NoteDix)) Note = NoteSansResultat;
  const bool note = EstNote(Note);
  if (!note) Coefficient = 0;
  Acc.NombreOptionnelles = static_cast<uint16_t>(Acc.NombreOptionnelles + (note && Optionnelle ? 1 : 0));
  Acc.NombreNormales = static_cast<uint16_t>(Acc.NombreNormales + (note && !Optionnelle ? 1 : 0));
  // The length read once: the byte written below may alias it for the compiler.
  const uint16_t i = Acc.Longueur;
  Acc.Notes[i] = NonSigne(Note);
  Acc.Coefficients[i] = Coefficient;
  Acc.Optionnelles[i] = Optionnelle ? 1 : 0;
  Acc.Longueur = static_cast<uint16_t>(i + 1);
}

// Out of line, so that the common add saves no register.
[[gnu::noinline]] void AgrandirPuisAjouter(ValeurNote Note, int16_t Coefficient, bool Optionnelle,
                                           AccumulateurNotes& Acc) {
  Acc.Capacite = static_cast<uint16_t>(std::min<uint32_t>(Acc.Longueur + 5u, LongueurMax));
  Acc.Notes.resize(Acc.Capacite, 0);
  Acc.Coefficients.resize(Acc.Capacite, 0);
  Acc.Optionnelles.resize(Acc.Capacite, 0);
  AjouterNoteAvecPlace(Note, Coefficient, Optionnelle, Acc);
}
}  // namespace

void AjouterNoteAccumulateur(ValeurNote Note, int16_t Coefficient, bool Optionnelle, AccumulateurNotes& Acc) {
  if (Acc.Longueur == LongueurMax) return;  // the counters are 16-bit
  if (Acc.Longueur >= Acc.Capacite) {
    AgrandirPuisAjouter(Note, Coefficient, Optionnelle, Acc);
    return;
  }
  AjouterNoteAvecPlace(Note, Coefficient, Optionnelle, Acc);
}

void CopierAccumulateur(const AccumulateurNotes& Source, AccumulateurNotes& Destination) {
  Destination = Source;
}

void FusionnerAccumulateurs(const AccumulateurNotes& Source, AccumulateurNotes& Destination) {
  if (Destination.Capacite == 0) {
    CopierAccumulateur(Source, Destination);
    return;
  }
  for (int i = 0; i < Source.Longueur; ++i)
    AjouterNoteAccumulateur(Signe(Source.Notes[i]), Source.Coefficients[i], Source.Optionnelles[i] != 0, Destination);
}

ValeurNoteLongue SommerNotes(const AccumulateurNotes& Acc, bool Ponderee) {
  if (!Ponderee && CentiemesReguliers(Acc)) {
    const bool normales = Acc.NombreNormales > 0;
    const uint32_t dix = EnCentiemes(NonSigne(NoteDix));
    uint32_t total = 0;
    for (int i = 0; i < Acc.Longueur; ++i) {
      const uint32_t n = Acc.Notes[i];
      uint32_t h = EnCentiemes(static_cast<uint16_t>(n));
      if (Acc.Optionnelles[i] && normales) h = h > dix ? h - dix : dix - h;
      total += EstNote(Signe(n)) ? h : 0;
    }
    return SommeDeCentiemes(total);
  }
  ValeurNoteLongue somme = 0;
  for (int i = 0; i < Acc.Longueur; ++i) {
    ValeurNote note = Signe(Acc.Notes[i]);
    if (!EstNote(note)) continue;
    // Beside normal grades an optional grade only brings its points above 10.
    if (Acc.Optionnelles[i] && Acc.NombreNormales > 0) note = EcartNotes(note, NoteDix);
    ValeurNoteLongue terme =
        Ponderee ? MultiplierValeurs(NonSigne(note), static_cast<uint16_t>(Acc.Coefficients[i])) : NonSigne(note);
    somme = AjouterSommes(somme, terme);
  }
  return somme;
}

ValeurNoteLongue SommerCoefficients(const AccumulateurNotes& Acc) {
  ValeurNoteLongue somme = 0;
  for (int i = 0; i < Acc.Longueur; ++i) {
    if (!EstNote(Signe(Acc.Notes[i]))) continue;
    if (Acc.Optionnelles[i] && Acc.NombreNormales > 0) continue;
    somme = AjouterSommes(somme, static_cast<uint16_t>(Acc.Coefficients[i]));
  }
  return somme;
}

void PondererExtremes(AccumulateurNotes& Acc, uint16_t CoefPlusHaute, uint16_t CoefPlusBasse) {
  if (Acc.NombreNormales == 0) return;
  auto ponderer = [&Acc](int indice, uint16_t facteur) {
    if (indice < 1) return;
    int16_t& coef = Acc.Coefficients[indice - 1];
    coef = static_cast<int16_t>(MultiplierValeurs(static_cast<uint16_t>(coef), facteur));
  };
  if (CoefPlusHaute != CoefficientUn) ponderer(IndiceNoteMaximale(Acc), CoefPlusHaute);
  if (CoefPlusBasse != CoefficientUn) ponderer(IndiceNoteMinimale(Acc), CoefPlusBasse);
}

int IndiceNoteMaximale(const AccumulateurNotes& Acc) {
  int indice = -1;
  for (int i = 0; i < Acc.Longueur; ++i)
    if (CompteDansExtremes(Acc, i) && (indice < 0 || Acc.Notes[i] >= Acc.Notes[indice - 1])) indice = i + 1;
  return indice;
}

int IndiceNoteMinimale(const AccumulateurNotes& Acc) {
  int indice = -1;
  for (int i = 0; i < Acc.Longueur; ++i)
    if (CompteDansExtremes(Acc, i) && (indice < 0 || Acc.Notes[i] < Acc.Notes[indice - 1])) indice = i + 1;
  return indice;
}

ValeurNote NoteMaximale(const AccumulateurNotes& Acc) {
  int i = IndiceNoteMaximale(Acc);
  return i < 0 ? 0 : Signe(Acc.Notes[i - 1]);
}

ValeurNote NoteMinimale(const AccumulateurNotes& Acc) {
  int i = IndiceNoteMinimale(Acc);
  return i < 0 ? NoteNonConcernee : Signe(Acc.Notes[i - 1]);
}

ValeurNote NoteMediane(const AccumulateurNotes& Acc) {
  if (Acc.NombreNormales == 0) return NoteNonConcernee;
  std::vector<uint16_t> notes;
  for (int i = 0; i < Acc.Longueur; ++i)
    if (EstNote(Signe(Acc.Notes[i]))) notes.push_back(Acc.Notes[i]);
  std::sort(notes.begin(), notes.end());
  std::size_t milieu = notes.size() / 2;
  if (notes.size() % 2 == 1) return Signe(notes[milieu]);
  return DiviserSomme(NonSigne(AjouterNotes(Signe(notes[milieu - 1]), Signe(notes[milieu]))), 2);
}

void TrierAccumulateur(AccumulateurNotes& Acc) {
  // Insertion in front of the equal grades already placed.
  std::vector<int> ordre;
  for (int i = 0; i < Acc.Longueur; ++i) {
    auto place = std::find_if(ordre.begin(), ordre.end(), [&](int j) { return Acc.Notes[j] >= Acc.Notes[i]; });
    ordre.insert(place, i);
  }
  AccumulateurNotes trie = Acc;
  for (std::size_t k = 0; k < ordre.size(); ++k) {
    trie.Notes[k] = Acc.Notes[ordre[k]];
    trie.Coefficients[k] = Acc.Coefficients[ordre[k]];
    trie.Optionnelles[k] = Acc.Optionnelles[ordre[k]];
  }
  Acc = std::move(trie);
}

ValeurNote MoyenneAccumulateur(const AccumulateurNotes& Acc, bool Ponderee, uint16_t CoefPlusHaute,
                               uint16_t CoefPlusBasse, uint8_t ModeArrondi) {
  if (Acc.Longueur == 0) return NoteSansResultat;
  if (Acc.Longueur == 1) {
    ValeurNote note = Signe(Acc.Notes[0]);
    ArrondirNote(note, ModeArrondi);
    return note;
  }
  if (Acc.NombreNormales == 0 && Acc.NombreOptionnelles == 0) {
    // Only reserved codes: two different special grades cancel out.
    ValeurNote resultat = NoteSansResultat;
    for (int i = 0; i < Acc.Longueur; ++i) {
      ValeurNote code = Signe(Acc.Notes[i]);
      if (code == NoteSansResultat || code == resultat) continue;
      if (resultat == NoteNonConcernee || resultat == NoteSansResultat) {
        resultat = code;
      } else if (code == NoteAbsent || code == NoteDispense || code == NoteNonNotee) {
        resultat = NoteSansResultat;
        break;
      }
    }
    return resultat;
  }
  ValeurNote moyenne;
  if (Ponderee && CoefPlusHaute == CoefficientUn && CoefPlusBasse == CoefficientUn) {
    // No extreme to weigh: the accumulator as it is, without a copy.
    ValeurNoteLongue coefficients = SommerCoefficients(Acc);
    moyenne = coefficients == 0 ? NoteSansResultat : DiviserSommes(SommerNotes(Acc, true), coefficients);
  } else if (Ponderee) {
    AccumulateurNotes copie;
    CopierAccumulateur(Acc, copie);
    PondererExtremes(copie, CoefPlusHaute, CoefPlusBasse);
    ValeurNoteLongue coefficients = SommerCoefficients(copie);
    moyenne = coefficients == 0 ? NoteSansResultat : DiviserSommes(SommerNotes(copie, true), coefficients);
  } else {
    uint16_t n = Acc.NombreNormales > 0 ? Acc.NombreNormales : Acc.NombreOptionnelles;
    moyenne = DiviserSomme(SommerNotes(Acc, false), n);
  }
  if (EstNote(moyenne)) ArrondirNote(moyenne, ModeArrondi);
  return moyenne;
}

void EcartsMoyens(const AccumulateurNotes& Acc, ValeurNote& Dessus, ValeurNote& Dessous, ValeurNote Reference,
                  uint8_t ModeArrondi) {
  Dessus = 0;
  Dessous = 0;
  if (!EstNote(Reference) || Acc.Longueur == 0 || Acc.NombreNormales == 0) return;
  ValeurNoteLongue sommeDessus = 0, sommeDessous = 0;
  uint16_t nombreDessus = 0, nombreDessous = 0;
  const uint32_t r = NonSigne(Reference);
  const bool regulier = (r & 0xFFu) < 100 && CentiemesReguliers(Acc);
  if (regulier) {
    const EcartsEnCentiemes e = SommerEcartsReguliers(std::span<const uint16_t>(Acc.Notes.data(), Acc.Longueur), r);
    sommeDessus = SommeDeCentiemes(e.Dessus);
    sommeDessous = SommeDeCentiemes(e.Dessous);
    nombreDessus = static_cast<uint16_t>(e.NombreDessus);
    nombreDessous = static_cast<uint16_t>(e.NombreDessous);
  }
  for (int i = 0; i < Acc.Longueur && !regulier; ++i) {
    // Both sums worked out and one kept, by masks: whether a grade is above or below is a
    // coin toss for the processor, and the compiler makes branches of plain selections.
    // The gap is EcartNotes(note, Reference): the larger minus the smaller, a borrow of
    // 156 when the hundredths do not suffice, on 16 bits.
    const uint32_t n = Acc.Notes[i];
    const uint32_t valide = 0u - static_cast<uint32_t>(EstNote(Signe(n)));
    const uint32_t dessus = (0u - ((r - n) >> 31)) & valide;  // n > r
    const uint32_t dessous = (0u - ((n - r) >> 31)) & valide;  // n < r
    const uint32_t difference = (n ^ r) & (0u - ((r - n) >> 31));
    const uint32_t grand = r ^ difference;
    const uint32_t petit = n ^ difference;
    const uint32_t emprunt = (0u - (((grand & 0xFFu) - (petit & 0xFFu)) >> 31)) & 156u;
    const ValeurNoteLongue ecart = (grand - petit - emprunt) & 0xFFFFu;
    const ValeurNoteLongue avecDessus = AjouterSommes(sommeDessus, ecart);
    const ValeurNoteLongue avecDessous = AjouterSommes(sommeDessous, ecart);
    sommeDessus = (avecDessus & dessus) | (sommeDessus & ~dessus);
    sommeDessous = (avecDessous & dessous) | (sommeDessous & ~dessous);
    nombreDessus = static_cast<uint16_t>(nombreDessus + (dessus & 1u));
    nombreDessous = static_cast<uint16_t>(nombreDessous + (dessous & 1u));
  }
  if (nombreDessus > 0) Dessus = DiviserSomme(sommeDessus, nombreDessus);
  if (nombreDessous > 0) Dessous = DiviserSomme(sommeDessous, nombreDessous);
  Arrondir(Dessus, ModeArrondi);
  Arrondir(Dessous, ModeArrondi);
}

namespace {

// Sums of the points and of the hundredths of some grades, and two counts, on Somme: 16 bits
// for lists short enough that they cannot overflow (the processor then adds 8 grades at a time),
// 32 bits otherwise.
template <class Somme>
struct SommesNotes {
  Somme Points = 0, Centiemes = 0, Nombre = 0, Autres = 0;
  uint32_t EnCentiemes() const { return Points * 100u + Centiemes; }
};

constexpr std::size_t LongueurSommesCourtes = 256;  // 256 x 255 still fits 16 bits

// The reserved codes are the highest words: a word is a grade when it is below the first.
constexpr uint16_t PremierCode = static_cast<uint16_t>(NoteNonNotee);
static_assert(NoteNonConcernee == -1 && NoteNonNotee < NoteNonConcernee);

// The grades that count (valid, at least Seuil); Autres: those with hundredths past 99. All on
// 16-bit words, which the compiler then keeps in 16-bit lanes.
template <class Somme>
SommesNotes<Somme> SommerNotesQuiComptent(std::span<const ValeurNote> Notes, uint16_t Seuil) {
  SommesNotes<Somme> s;
  for (ValeurNote v : Notes) {
    const auto n = static_cast<uint16_t>(v);
    const bool compte = n < PremierCode && n >= Seuil;
    const auto centiemes = static_cast<uint16_t>(n & 0xFFu);
    s.Points = static_cast<Somme>(s.Points + (compte ? static_cast<uint16_t>(n >> 8) : uint16_t{0}));
    s.Centiemes = static_cast<Somme>(s.Centiemes + (compte ? centiemes : uint16_t{0}));
    s.Nombre = static_cast<Somme>(s.Nombre + (compte ? uint16_t{1} : uint16_t{0}));
    s.Autres = static_cast<Somme>(s.Autres + (compte && centiemes >= 100 ? uint16_t{1} : uint16_t{0}));
  }
  return s;
}

// The valid grades above Reference (summed and counted), and how many are below (Autres).
template <class Somme>
SommesNotes<Somme> SommerNotesAuDessus(std::span<const ValeurNote> Notes, uint16_t Reference) {
  SommesNotes<Somme> s;
  for (ValeurNote v : Notes) {
    const auto n = static_cast<uint16_t>(v);
    const bool dessus = n < PremierCode && n > Reference;
    const bool dessous = n < Reference;  // a reserved code is never below a grade
    s.Points = static_cast<Somme>(s.Points + (dessus ? static_cast<uint16_t>(n >> 8) : uint16_t{0}));
    s.Centiemes = static_cast<Somme>(s.Centiemes + (dessus ? static_cast<uint16_t>(n & 0xFFu) : uint16_t{0}));
    s.Nombre = static_cast<Somme>(s.Nombre + (dessus ? uint16_t{1} : uint16_t{0}));
    s.Autres = static_cast<Somme>(s.Autres + (dessous ? uint16_t{1} : uint16_t{0}));
  }
  return s;
}

// DiviserCentiemes for the sums of a short list (below 2^24 hundredths, divisors up to 256),
// by a multiplication: with m = ceil(2^40 / n), x m / 2^40 exceeds x / n by less than
// 2^24 / 2^40, less than the 1 / n at least between x / n and the next whole number.
constexpr std::array<uint64_t, LongueurSommesCourtes + 1> InversesCourts = [] {
  std::array<uint64_t, LongueurSommesCourtes + 1> inverses{};
  for (uint64_t n = 1; n <= LongueurSommesCourtes; ++n) inverses[n] = ((uint64_t{1} << 40) + n - 1) / n;
  return inverses;
}();

template <class Somme>
ValeurNote DiviserCentiemesSommes(uint32_t Centiemes, uint32_t n) {
  if constexpr (sizeof(Somme) == 2) {
    const uint64_t q = (static_cast<uint64_t>(Centiemes + n / 2) * InversesCourts[n]) >> 40;
    return Signe(static_cast<uint32_t>(((q / 100) << 8) + q % 100));
  } else {
    return DiviserCentiemes(Centiemes, n);
  }
}

template <class Somme>
void MoyenneEtEcartsSommes(std::span<const ValeurNote> Notes, bool Optionnelles, ValeurNote& Moyenne,
                           ValeurNote& Dessus, ValeurNote& Dessous, bool& ParAccumulateur) {
  // An optional grade below 10 does not count; with all grades optional none brings a gap to 10.
  const uint16_t seuil = Optionnelles ? NonSigne(NoteDix) : uint16_t{0};
  const SommesNotes<Somme> comptees = SommerNotesQuiComptent<Somme>(Notes, seuil);
  if (comptees.Nombre == 0 || comptees.Autres != 0) {
    ParAccumulateur = true;
    return;
  }
  const uint32_t total = comptees.EnCentiemes();
  const uint32_t nombre = comptees.Nombre;
  Moyenne = DiviserCentiemesSommes<Somme>(total, nombre);
  if (!EstNote(Moyenne)) return;
  ArrondirNote(Moyenne, ArrondiAucun);
  // Without a normal grade there is no gap.
  if (Optionnelles || !EstNote(Moyenne)) return;
  const uint32_t r = NonSigne(Moyenne);
  if ((r & 0xFFu) >= 100) {
    ParAccumulateur = true;
    return;
  }
  // The grades counted are all regular, as the average is: a grade is above it when its
  // hundredths are, and the gaps below add up to those above plus the count times the
  // average, less the total.
  const uint32_t hr = EnCentiemes(static_cast<uint16_t>(r));
  const SommesNotes<Somme> hautes = SommerNotesAuDessus<Somme>(Notes, static_cast<uint16_t>(r));
  const uint32_t dessus = hautes.EnCentiemes() - hautes.Nombre * hr;
  if (hautes.Nombre > 0) Dessus = DiviserCentiemesSommes<Somme>(dessus, hautes.Nombre);
  if (hautes.Autres > 0) Dessous = DiviserCentiemesSommes<Somme>(dessus + nombre * hr - total, hautes.Autres);
}

}  // namespace

void MoyenneEtEcartsNotes(std::span<const ValeurNote> Notes, bool Optionnelles, ValeurNote& Moyenne,
                          ValeurNote& Dessus, ValeurNote& Dessous) {
  Dessus = 0;
  Dessous = 0;
  // One grade, none, only reserved codes, hundredths past 99 or more grades than an accumulator
  // holds: through the accumulator.
  bool parAccumulateur = Notes.size() < 2 || Notes.size() >= LongueurMax;
  if (!parAccumulateur) {
    if (Notes.size() <= LongueurSommesCourtes)
      MoyenneEtEcartsSommes<uint16_t>(Notes, Optionnelles, Moyenne, Dessus, Dessous, parAccumulateur);
    else
      MoyenneEtEcartsSommes<uint32_t>(Notes, Optionnelles, Moyenne, Dessus, Dessous, parAccumulateur);
  }
  if (parAccumulateur) {
    Dessus = 0;
    Dessous = 0;
    AccumulateurLocal local;
    for (ValeurNote n : Notes) AjouterNoteAccumulateur(n, CoefficientUn, Optionnelles, local.Acc);
    Moyenne = MoyenneAccumulateur(local.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
    if (EstNote(Moyenne)) EcartsMoyens(local.Acc, Dessus, Dessous, Moyenne, ArrondiAucun);
  }
}
