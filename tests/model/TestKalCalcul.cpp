/*
 * Checks grade arithmetic on words that hold points in the high bits and hundredths in the low
 * byte: packing, sums, products, quotients, rounding, text in the locale's format, and the
 * accumulator that gathers grades with their coefficients. Small builders make grade words and
 * filled accumulators, and tables of cases then compare the results with values worked out by
 * hand. The later tests draw seeded random lists and compare the library with a plain loop over
 * the grades, or one of its routines with another. Cases with a decimal comma count on French
 * being the default locale, which the scoped locale helper puts back when it ends.
 */
#include "KalCalcul.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace {

// points.hundredths as a grade word.
constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }
// A sum uses the same layout in 32 bits, which leaves 24 bits for the points. Centiemes is added
// without a carry, so a count of 100 to 255 stays in the low byte as an irregular value, which
// some tests want.
constexpr ValeurNoteLongue L(uint32_t Points, uint32_t Centiemes = 0) { return (Points << 8) + Centiemes; }
// A negative grade is its magnitude with the top bit set, not a two's complement negation:
// Malus(3, 25) is 0x8319, where N(3, 25) is 0x0319.
constexpr ValeurNote Malus(int Points, int Centiemes = 0) {
  return static_cast<ValeurNote>((Points * 256 + Centiemes) | 0x8000);
}

// Sets the default locale for one test and puts the French one back.
class LocaleFixee {
 public:
  // The default locale is global to the process, so this must live in a named variable; an unnamed
  // temporary would put French back at the end of its own statement.
  explicit LocaleFixee(QLocale::Language Langue, QLocale::Territory Pays) { QLocale::setDefault(QLocale(Langue, Pays)); }
  // Restores French outright rather than the locale found at construction, so an instance nested
  // in another would leave the outer one in French. As a destructor it also runs when an ASSERT
  // leaves the test early.
  ~LocaleFixee() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
};

// One call to AjouterNoteAccumulateur. The coefficient is in points and hundredths too, so 256 is
// 1.00, 512 is 2.00 and 50 is 0.50.
struct Entree {
  ValeurNote Note;
  int16_t Coefficient;
  bool Optionnelle;
};

// Entries go through AjouterNoteAccumulateur rather than straight into the arrays, so the counts
// of normal and optional grades and the recoding of weak optional grades are those of real use.
AccumulateurNotes Accumuler(std::initializer_list<Entree> Entrees) {
  AccumulateurNotes acc;
  InitialiserAccumulateur(acc);
  for (const Entree& e : Entrees) AjouterNoteAccumulateur(e.Note, e.Coefficient, e.Optionnelle, acc);
  return acc;
}

// Gives each entry the coefficient 1.00 and marks none as optional; a reserved code may be passed
// as well as a grade.
AccumulateurNotes Normales(std::initializer_list<ValeurNote> Notes) {
  AccumulateurNotes acc;
  InitialiserAccumulateur(acc);
  for (ValeurNote n : Notes) AjouterNoteAccumulateur(n, CoefficientUn, false, acc);
  return acc;
}

}  // namespace

TEST(KalCalcul, CodesReservesNeSontPasDesNotes) {
  for (ValeurNote v : {NoteNonConcernee, NoteSansResultat, NoteAbsent, NoteDispense, NoteNonNotee}) {
    EXPECT_FALSE(EstNote(v)) << v;
    EXPECT_EQ(SigneNote(v), 0) << v;
  }
  // A word that is negative as an integer can still be a grade: -6 and a malus of 0.50 both pass,
  // so a test for v < 0 could not stand in for EstNote.
  for (ValeurNote v : {N(0), N(20), static_cast<ValeurNote>(-6), Malus(0, 50)}) EXPECT_TRUE(EstNote(v)) << v;
  // Zero counts as positive, which leaves the sign 0 free to mean a reserved code.
  EXPECT_EQ(SigneNote(N(0)), 1);
  EXPECT_EQ(SigneNote(Malus(3)), -1);
  EXPECT_EQ(NoteSansSigne(Malus(3, 25)), N(3, 25));
  EXPECT_EQ(NoteNegative(N(3, 25)), Malus(3, 25));
  ValeurNote v = 0;
  // 12 * 256 + 75 = 3147, so the word is not the number of hundredths, which would be 1275.
  ComposerNote(12, 75, v);
  EXPECT_EQ(v, 3147);
  EXPECT_EQ(PointsNote(v), 12);
  EXPECT_EQ(CentiemesNote(v), 75);
  ValeurNoteLongue s = 0;
  ComposerSomme(1000, 5, s);
  EXPECT_EQ(PointsSomme(s), 1000u);
  EXPECT_EQ(CentiemesSomme(s), 5);
}

// The low byte could hold up to 255, yet the carry must come at 100. 12.75 + 8.50 gives 20 points
// and 125 hundredths, hence 21.25; 12.30 - 8.50 has to borrow 100 hundredths to reach 3.80.
TEST(KalCalcul, AdditionEtEcartRetiennentCentCentiemes) {
  struct Cas {
    ValeurNote a, b, somme, ecart;
  } cas[] = {
      {N(12, 75), N(8, 50), N(21, 25), N(4, 25)},
      {N(8, 50), N(12, 75), N(21, 25), N(4, 25)},  // the ecart is the larger minus the smaller
      {N(0, 50), N(0, 50), N(1, 0), N(0, 0)},
      {N(19, 99), N(0, 1), N(20, 0), N(19, 98)},
      {N(12, 30), N(8, 50), N(20, 80), N(3, 80)},
      {N(10), N(0), N(10), N(10)},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(AjouterNotes(c.a, c.b), c.somme) << c.a << " + " << c.b;
    EXPECT_EQ(EcartNotes(c.a, c.b), c.ecart) << c.a << " - " << c.b;
  }
  EXPECT_EQ(AjouterSommes(L(300, 60), L(0, 40)), L(301));
  // 70000 points do not fit in 16 bits, so this shows that sums keep their full width while still
  // carrying: 99 + 99 = 198 leaves 98 and adds one point.
  EXPECT_EQ(AjouterSommes(L(70000, 99), L(1, 99)), L(70002, 98));
  EXPECT_EQ(EcartSommes(L(1, 10), L(70000, 20)), L(69999, 10));
}

TEST(KalCalcul, MultiplierNoteParUnEntier) {
  EXPECT_EQ(MultiplierNote(N(2, 55), 3), N(7, 65));
  // 67 * 3 = 201 hundredths, so two points are carried at once and 18 becomes 20.01.
  EXPECT_EQ(MultiplierNote(N(6, 67), 3), N(20, 1));
  EXPECT_EQ(MultiplierNote(N(0, 50), 3), N(1, 50));
  EXPECT_EQ(MultiplierNote(N(12, 34), 0), N(0));
}

// Both factors are in points and hundredths, so 512 multiplies by 2.00 and 50 by 0.50. The cut is
// not a plain integer division: 101 * 99 = 9999 would give 99 hundredths, where 1.00 is expected.
// The factors are unsigned because a coefficient may use the top bit.
TEST(KalCalcul, MultiplierValeursCoupeAuCentieme) {
  struct Cas {
    uint16_t a, b;
    ValeurNoteLongue produit;
  } cas[] = {
      {static_cast<uint16_t>(N(12, 35)), 512, L(24, 70)},  // 24.7 is not exact in binary
      {static_cast<uint16_t>(N(10, 1)), 50, L(5, 0)},     // 5.005 is cut, not rounded
      {static_cast<uint16_t>(N(1, 1)), static_cast<uint16_t>(N(0, 99)), L(1, 0)},  // 0.9999 carries to 1.00
      {static_cast<uint16_t>(N(20)), static_cast<uint16_t>(N(10)), L(200)},
      {static_cast<uint16_t>(N(0, 99)), static_cast<uint16_t>(N(0, 99)), L(0, 98)},
  };
  for (const Cas& c : cas) EXPECT_EQ(MultiplierValeurs(c.a, c.b), c.produit) << c.a << " x " << c.b;
}

// The rounding must be done on the value in hundredths before it is split again: 39.99 / 2 is
// 1999.5 hundredths, rounded to 2000 and written as 20.00. A divisor of zero gives
// NoteSansResultat instead of failing.
TEST(KalCalcul, DivisionAuCentiemeLePlusProche) {
  struct Cas {
    ValeurNoteLongue somme;
    uint16_t n;
    ValeurNote quotient;
  } cas[] = {
      {L(39, 99), 2, N(20)},  // 19.995: 100 hundredths carried
      {L(10), 3, N(3, 33)},   {L(20), 3, N(6, 67)}, {L(0, 1), 2, N(0, 1)},  // a half goes up
      {L(0, 1), 3, N(0, 0)},  {L(100), 8, N(12, 50)}, {L(1234, 56), 100, N(12, 35)},
      {L(30, 1), 3, N(10, 0)}, {L(30, 2), 3, N(10, 1)}, {L(12), 0, NoteSansResultat},
  };
  for (const Cas& c : cas) EXPECT_EQ(DiviserSomme(c.somme, c.n), c.quotient) << c.somme << " / " << c.n;

  // Here the divisor is itself in points and hundredths, as a total of coefficients is: 25 / 2.50
  // = 10. DiviserSomme above takes a plain count, so the two are not interchangeable.
  struct CasSommes {
    ValeurNoteLongue somme, diviseur;
    ValeurNote quotient;
  } sommes[] = {
      {L(42), L(3), N(14)},        {L(20, 1), L(2), N(10, 1)},  // 10.005 goes up
      {L(3, 99), L(2), N(2, 0)},   // 1.995 carries
      {L(10), L(3), N(3, 33)},     {L(25), L(2, 50), N(10)},
      {L(7, 50), L(0, 50), N(15)}, {L(12), L(0), NoteSansResultat},
  };
  for (const CasSommes& c : sommes)
    EXPECT_EQ(DiviserSommes(c.somme, c.diviseur), c.quotient) << c.somme << " / " << c.diviseur;
}

// Over the whole range of sums and divisors: the quotient of the value in hundredths, to the
// nearest hundredth, halves up, written back as points and hundredths (the low 16 bits).
TEST(KalCalcul, DiviserSommeSurToutesLesSommes) {
  // The last value is the largest that fits beside 8 bits of hundredths in a 32-bit sum. The
  // neighbours of 65535 test the crossing of 16 bits, and 100 and 255 hundredths test words that
  // were never carried.
  const uint32_t points[] = {0, 1, 99, 255, 65535, 65536, 1234567, (1u << 24) - 2, (1u << 24) - 1};
  const uint32_t centiemes[] = {0, 1, 49, 50, 99, 100, 255};
  const uint16_t diviseurs[] = {1, 2, 3, 7, 99, 100, 101, 255, 256, 4095, 65534, 65535};
  for (uint32_t p : points)
    for (uint32_t c : centiemes)
      for (uint16_t n : diviseurs) {
        // 64 bits keep the reference from wrapping: with the largest points, 255 hundredths and a
        // divisor of 1, the quotient has 16777217 points, which shifted by 8 no longer fits in 32
        // bits.
        const uint64_t valeur = uint64_t{p} * 100 + c;
        // Adding half the divisor first turns the truncating division into rounding with halves
        // up: 1 / 2 gives (1 + 1) / 2 = 1, while 49 / 99 gives (49 + 49) / 99 = 0.
        const uint64_t q = (valeur + n / 2) / n;
        const auto attendu = static_cast<ValeurNote>(static_cast<uint16_t>(((q / 100) << 8) + q % 100));
        ASSERT_EQ(DiviserSomme(L(p, c), n), attendu) << p << "." << c << " / " << n;
      }
}

// The result is held between 0 and 20: 18.50 + 3 stops at 20, and 2 - 3 stops at 0 rather than
// turning negative. A reserved code as the grade comes back unchanged, and one as the bonus leaves
// the grade as it was.
TEST(KalCalcul, BonusEtMalusPlafonnes) {
  struct Cas {
    ValeurNote note, bonus, resultat;
  } cas[] = {
      {N(18, 50), N(3), N(20)},           {N(2), Malus(3), N(0)},          {N(3), Malus(3), N(0)},
      {N(12), Malus(3, 50), N(8, 50)},    {N(12, 25), N(1, 80), N(14, 5)}, {NoteAbsent, N(2), NoteAbsent},
      {N(12), NoteSansResultat, N(12)},   {NoteDispense, Malus(1), NoteDispense},
  };
  for (const Cas& c : cas) EXPECT_EQ(AppliquerBonusMalus(c.note, c.bonus), c.resultat) << c.note << " " << c.bonus;
}

// Cutting x * 100 directly would lose a hundredth, since 0.29 * 100 is slightly under 29 in a
// double. The conversion has to absorb that error and still cut 12.345 to 12.34.
TEST(KalCalcul, ConversionsDepuisLesReelsCoupentLesCentiemes) {
  struct Cas {
    double x;
    ValeurNote note;
  } cas[] = {
      {12.345, N(12, 34)}, {12.34, N(12, 34)}, {0.29, N(0, 29)}, {20.0, N(20)},
      {-0.5, Malus(0, 50)}, {0.9999, N(1)},   // a fraction that reaches 100 hundredths carries
      {500.0, N(127, 99)},                    // never wraps round to a small grade
  };
  for (const Cas& c : cas) EXPECT_EQ(ReelEnNote(c.x), c.note) << c.x;
  EXPECT_DOUBLE_EQ(NoteEnReel(Malus(0, 50)), -0.5);
  EXPECT_DOUBLE_EQ(NoteEnReel(N(12, 34)), 12.34);
  // A reserved code reads as 0.0, the same as a real zero, so a caller that needs the difference
  // must ask EstNote first.
  EXPECT_DOUBLE_EQ(NoteEnReel(NoteAbsent), 0.0);
  EXPECT_EQ(ReelEnValeur(1.5), 306);
  // 200 * 256 + 25 = 51225 is above 32767, so a coefficient must stay unsigned; read as a grade,
  // its top bit would be a sign.
  EXPECT_EQ(ReelEnValeur(200.255), static_cast<uint16_t>(200 * 256 + 25));
  EXPECT_DOUBLE_EQ(ValeurEnReel(static_cast<uint16_t>(200 * 256 + 25)), 200.25);
  EXPECT_EQ(ReelEnSomme(1234.567), L(1234, 56));
}

// The flag pads the points to two digits and nothing else; the hundredths have two digits either
// way. The texts of the reserved codes do not follow the locale, and two of the codes give an
// empty text.
TEST(KalCalcul, TextesSelonLeSeparateurDeLaLocale) {
  struct Cas {
    ValeurNote note;
    bool deuxChiffres;
    const char* francais;
    const char* anglais;
  } cas[] = {
      {N(5, 50), true, "05,50", "05.50"},    {N(5, 50), false, "5,50", "5.50"},
      {N(20), true, "20,00", "20.00"},       {N(0, 7), false, "0,07", "0.07"},
      {Malus(0, 50), false, "-0,50", "-0.50"}, {NoteAbsent, true, "Abs", "Abs"},
      {NoteDispense, false, "Disp", "Disp"}, {NoteNonNotee, false, "N.not", "N.not"},
      {NoteNonConcernee, true, "", ""},      {NoteSansResultat, true, "", ""},
  };
  for (const Cas& c : cas) {
    QString t;
    NoteEnTexte(c.note, c.deuxChiffres, t);
    EXPECT_EQ(t, QString::fromUtf8(c.francais)) << c.note;
  }
  // Declared after the French loop and alive until the end of the test, so the same cases now run
  // with a decimal point.
  LocaleFixee anglais(QLocale::English, QLocale::UnitedStates);
  for (const Cas& c : cas) {
    QString t;
    NoteEnTexte(c.note, c.deuxChiffres, t);
    EXPECT_EQ(t, QString::fromUtf8(c.anglais)) << c.note;
  }
}

// Reading goes through the letter codes, the spaces around the text and the locale's separator. An
// empty text is NoteSansResultat, not an error, and digits past the hundredth are cut as for
// reals.
TEST(KalCalcul, LectureDesTextesDeNotes) {
  struct Cas {
    const char* texte;
    ValeurNote note;
  } cas[] = {
      {"", NoteSansResultat}, {"d", NoteDispense}, {"D", NoteDispense},  {"abs", NoteAbsent},
      {"A", NoteAbsent},      {"n", NoteNonNotee}, {"12,5", N(12, 50)}, {" 7,25 ", N(7, 25)},
      {"12,345", N(12, 34)},  {"0", N(0)},         {"-1,5", Malus(1, 50)},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteEnNote(QString::fromUtf8(c.texte)), c.note) << c.texte;
  // A point under a comma locale is refused rather than guessed, as are a space between thousands,
  // a second separator, infinity and an exponent too large for a double.
  for (const char* faux : {"12.5", "x", "1 000", "12,5,0", "inf", "1e999"})
    EXPECT_THROW(TexteEnNote(QString::fromUtf8(faux)), EConvertError) << faux;

  // Accepted and refused texts trade places with the locale, so a text written under one locale
  // may fail to read under another.
  LocaleFixee anglais(QLocale::English, QLocale::UnitedKingdom);
  EXPECT_EQ(TexteEnNote("12.5"), N(12, 50));
  EXPECT_THROW(TexteEnNote("12,5"), EConvertError);
}

TEST(KalCalcul, TextesDesCoefficients) {
  // Starts non-empty so that the first check proves the text is cleared, not merely left alone.
  QString t = "x";
  ValeurEnTexte(0xFFFF, false, t);
  EXPECT_TRUE(t.isEmpty());
  ValeurEnTexte(0xFFFE, true, t);
  EXPECT_TRUE(t.isEmpty());
  ValeurEnTexte(CoefficientUn, true, t);
  EXPECT_EQ(t, "01,00");
  ValeurEnTexte(static_cast<uint16_t>(200 * 256 + 5), false, t);  // above the grades' sign bit
  EXPECT_EQ(t, "200,05");
  // An empty text reads as 0xFFFE, which is written back as an empty text, so an unset coefficient
  // survives the round trip.
  EXPECT_EQ(TexteEnValeur(""), 0xFFFE);
  EXPECT_EQ(TexteEnValeur("2,5"), 562);
  EXPECT_THROW(TexteEnValeur("deux"), EConvertError);
  LocaleFixee anglais(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(TexteEnValeur("0.75"), 75);
  ValeurEnTexte(562, false, t);
  EXPECT_EQ(t, "2.50");
}

// Coefficients are stored as the screens enter them: whole points in the high byte, hundredths
// in the low byte (1,5 is 256 + 50).
TEST(KalCalcul, DeuxFormesDUnCoefficient) {
  // The list form keeps two decimals so that columns line up in width, while the short form drops
  // zeros only from the end: 1.50 becomes 1,5 and 10.00 becomes 10, but 99.05 keeps its inner
  // zero.
  struct Cas {
    uint16_t Coefficient;
    const char* Liste;
    const char* Court;
  } cas[] = {
      {256, "1,00", "1"},       {256 + 50, "1,50", "1,5"}, {512 + 25, "2,25", "2,25"},
      {10 * 256, "10,00", "10"}, {0, "0,00", "0"},         {99 * 256 + 5, "99,05", "99,05"},
      {0xFFFE, "", ""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TexteCoefficient(c.Coefficient), QString::fromUtf8(c.Liste)) << c.Coefficient;
    EXPECT_EQ(TexteCoefficientCourt(c.Coefficient), QString::fromUtf8(c.Court)) << c.Coefficient;
  }
  EXPECT_EQ(TexteCoefficient(TexteEnValeur(QStringLiteral("1,5"))), QStringLiteral("1,50"));
}

TEST(KalCalcul, ArrondisVersLeHautPuisPlafond) {
  struct Cas {
    ValeurNote note;
    uint8_t mode;
    ValeurNote resultat;
  } cas[] = {
      {N(12, 31), ArrondiDemiPoint, N(12, 50)}, {N(12, 31), ArrondiPoint, N(13)},
      {N(12, 31), ArrondiDixieme, N(12, 40)},   {N(12, 30), ArrondiDixieme, N(12, 30)},
      {N(19, 80), ArrondiPoint, N(20)},         {N(19, 80), ArrondiDemiPoint, N(20)},
      {N(19, 91), ArrondiDixieme, N(20)},       {N(12), ArrondiDemiPoint, N(12)},
      {N(12, 1), ArrondiDemiPoint, N(12, 50)},  {N(12, 50), ArrondiDemiPoint, N(12, 50)},
      {N(12, 51), ArrondiDemiPoint, N(13)},     {N(0), ArrondiPoint, N(0)},
      {N(21), ArrondiAucun, N(20)},             {N(20, 1), ArrondiDixieme, N(20)},
      {N(12, 34), ArrondiAucun, N(12, 34)},     {NoteAbsent, ArrondiPoint, NoteAbsent},
      {NoteSansResultat, ArrondiAucun, NoteSansResultat},
      // Below zero: 0.00, never the cap.
      {NoteNegative(N(2, 50)), ArrondiAucun, N(0)},   {NoteNegative(N(0, 1)), ArrondiPoint, N(0)},
      {NoteNegative(N(19, 99)), ArrondiDemiPoint, N(0)},
  };
  for (const Cas& c : cas) {
    // ArrondirNote changes its argument in place, so a copy keeps the original grade for the
    // failure message.
    ValeurNote v = c.note;
    ArrondirNote(v, c.mode);
    EXPECT_EQ(v, c.resultat) << c.note << " mode " << int(c.mode);
  }
  // The single roundings do not cap.
  ValeurNote v = N(20, 10);
  ArrondirPoint(v);
  EXPECT_EQ(v, N(21));
}

// Storage grows by 5 places, from 5 to 10 to 15 for 12 grades. Longueur counts the used entries
// while the arrays are as long as Capacite, so a loop must stop at Longueur and not at
// Notes.size().
TEST(KalCalcul, AccumulateurGrandit) {
  AccumulateurNotes acc;
  InitialiserAccumulateur(acc);
  EXPECT_EQ(acc.Capacite, 5);
  for (int i = 0; i < 12; ++i) AjouterNoteAccumulateur(N(i), CoefficientUn, false, acc);
  EXPECT_EQ(acc.Capacite, 15);
  EXPECT_EQ(acc.Longueur, 12);
  EXPECT_EQ(acc.NombreNormales, 12);
  ASSERT_EQ(acc.Notes.size(), 15u);
  EXPECT_EQ(acc.Notes[11], N(11));

  AccumulateurNotes copie;
  CopierAccumulateur(acc, copie);
  // Emptying goes back to the first capacity of 5, and the checks on copie prove that it shares no
  // storage with acc.
  ViderAccumulateur(acc);
  EXPECT_EQ(acc.Longueur, 0);
  EXPECT_EQ(acc.Capacite, 5);
  EXPECT_EQ(copie.Longueur, 12);
  EXPECT_EQ(copie.Notes[11], N(11));

  LibererAccumulateur(acc);
  EXPECT_EQ(acc.Capacite, 0);
  AjouterNoteAccumulateur(N(3), CoefficientUn, false, acc);  // grows from nothing
  EXPECT_EQ(acc.Capacite, 5);
  EXPECT_EQ(acc.Notes[0], N(3));
}

// An entry that does not count still takes its place, so Longueur is 4 although just one optional
// and one normal grade are counted. Positions therefore keep matching the order of the calls.
TEST(KalCalcul, EntreesOptionnellesEtCodesReserves) {
  AccumulateurNotes acc = Accumuler({{N(8), 256, true}, {N(14), 256, true}, {NoteAbsent, 512, false}, {N(9), 256, false}});
  EXPECT_EQ(acc.Notes[0], static_cast<uint16_t>(NoteSansResultat));  // optional below 10 does not count
  EXPECT_EQ(acc.Coefficients[0], 0);
  EXPECT_EQ(acc.Coefficients[2], 0);  // a reserved code keeps no coefficient
  EXPECT_EQ(acc.NombreOptionnelles, 1);
  EXPECT_EQ(acc.NombreNormales, 1);
  EXPECT_EQ(acc.Longueur, 4);
}

TEST(KalCalcul, FusionAjouteOuCopie) {
  AccumulateurNotes source = Accumuler({{N(12), 256, false}, {N(15), 256, true}});
  // Left without InitialiserAccumulateur on purpose: merging must also work into an accumulator
  // that was merely constructed.
  AccumulateurNotes vide;
  FusionnerAccumulateurs(source, vide);
  EXPECT_EQ(vide.Longueur, 2);
  EXPECT_EQ(vide.NombreOptionnelles, 1);

  AccumulateurNotes dest = Normales({N(10)});
  FusionnerAccumulateurs(source, dest);
  EXPECT_EQ(dest.Longueur, 3);
  EXPECT_EQ(dest.NombreNormales, 2);
  EXPECT_EQ(dest.NombreOptionnelles, 1);
  // Entries are appended in order, giving 10, 12, 15, and the counts add up along with them.
  EXPECT_EQ(dest.Notes[2], N(15));
}

TEST(KalCalcul, SommesDesNotesEtDesCoefficients) {
  AccumulateurNotes acc =
      Accumuler({{N(12), 256, false}, {N(15), 512, false}, {N(16, 50), 256, true}, {NoteAbsent, 256, false}});
  // Beside normal grades, an optional one brings only what it has above 10, and its coefficient
  // stays out of the total, so it can raise an average without weighing on the divisor. With no
  // normal grade it counts like any other.
  EXPECT_EQ(SommerNotes(acc, false), L(33, 50));  // 12 + 15 + (16.50 - 10)
  EXPECT_EQ(SommerNotes(acc, true), L(48, 50));   // 12 + 30 + 6.50
  EXPECT_EQ(SommerCoefficients(acc), L(3));       // the optional coefficient is left out
  AccumulateurNotes optionnelles = Accumuler({{N(16, 50), 256, true}, {N(12), 512, true}});
  EXPECT_EQ(SommerNotes(optionnelles, false), L(28, 50));  // taken whole without normal grades
  EXPECT_EQ(SommerCoefficients(optionnelles), L(3));
}

TEST(KalCalcul, ExtremesEtIndices) {
  AccumulateurNotes acc = Accumuler(
      {{N(12), 256, false}, {N(19), 256, true}, {N(15), 256, false}, {N(9), 256, false}, {N(15), 256, false},
       {N(9), 256, false}, {NoteDispense, 256, false}});
  EXPECT_EQ(NoteMaximale(acc), N(15));  // the optional 19 is skipped beside normal grades
  // These positions start at 1, unlike the arrays: the two grades of 15 sit in Notes[2] and
  // Notes[4], and the answer is 5. Subtract 1 before indexing, after ruling out the -1 that means
  // no grade.
  EXPECT_EQ(IndiceNoteMaximale(acc), 5);  // the last of equal ones
  EXPECT_EQ(NoteMinimale(acc), N(9));
  EXPECT_EQ(IndiceNoteMinimale(acc), 4);  // the first of equal ones

  AccumulateurNotes optionnelles = Accumuler({{N(11), 256, true}, {N(19), 256, true}});
  EXPECT_EQ(NoteMaximale(optionnelles), N(19));
  EXPECT_EQ(NoteMinimale(optionnelles), N(11));

  AccumulateurNotes rien = Accumuler({{NoteAbsent, 256, false}});
  // With no grade, the maximum is 0 and the minimum a reserved code, so a maximum of 0 alone does
  // not prove that a grade exists.
  EXPECT_EQ(NoteMaximale(rien), 0);
  EXPECT_EQ(NoteMinimale(rien), NoteNonConcernee);
  EXPECT_EQ(IndiceNoteMaximale(rien), -1);
  EXPECT_EQ(IndiceNoteMinimale(rien), -1);
}

TEST(KalCalcul, Mediane) {
  // With an even count, the median is the mean of the two middle grades, here 12 and 15, rounded
  // to the hundredth with halves up.
  EXPECT_EQ(NoteMediane(Normales({N(18), N(10), N(15), N(12)})), N(13, 50));
  EXPECT_EQ(NoteMediane(Normales({N(15), N(10), N(12)})), N(12));
  EXPECT_EQ(NoteMediane(Normales({N(10), N(10, 1)})), N(10, 1));  // 10.005 goes up
  // Optional grades enter the median at full value, without the gap to 10 used by sums: 10, 14, 18
  // gives 14. At least one normal grade is needed, though, or the result is NoteNonConcernee.
  EXPECT_EQ(NoteMediane(Accumuler({{N(10), 256, false}, {N(18), 256, true}, {N(14), 256, true}})), N(14));
  EXPECT_EQ(NoteMediane(Accumuler({{N(14), 256, true}})), NoteNonConcernee);
  EXPECT_EQ(NoteMediane(Normales({NoteAbsent})), NoteNonConcernee);
}

// The coefficients 1 to 5 serve as labels of the starting order. Equal grades come out reversed, 5
// before 3 and 4 before 1, so a stable sort would fail here. The reserved code goes last, with the
// 0 that replaced its coefficient when it was added.
TEST(KalCalcul, TriPlaceDevantLesEgales) {
  AccumulateurNotes acc = Accumuler(
      {{N(12), 1, false}, {NoteAbsent, 2, false}, {N(8), 3, false}, {N(12), 4, false}, {N(8), 5, false}});
  TrierAccumulateur(acc);
  std::vector<uint16_t> notes(acc.Notes.begin(), acc.Notes.begin() + acc.Longueur);
  std::vector<int16_t> coefs(acc.Coefficients.begin(), acc.Coefficients.begin() + acc.Longueur);
  EXPECT_EQ(notes, (std::vector<uint16_t>{uint16_t(N(8)), uint16_t(N(8)), uint16_t(N(12)), uint16_t(N(12)),
                                          uint16_t(NoteAbsent)}));
  EXPECT_EQ(coefs, (std::vector<int16_t>{5, 3, 4, 1, 0}));
  EXPECT_EQ(acc.Capacite, 5);
}

// In these lists without a grade, a shared code is kept, and an absence or an exemption wins over
// a neutral code beside it. Conflicting codes, such as an absence with an exemption, give
// NoteSansResultat, as does an empty list.
TEST(KalCalcul, CombinaisonDesCodesReserves) {
  struct Cas {
    std::vector<ValeurNote> codes;
    ValeurNote resultat;
  } cas[] = {
      {{}, NoteSansResultat},
      {{NoteAbsent}, NoteAbsent},
      {{NoteAbsent, NoteAbsent}, NoteAbsent},
      {{NoteAbsent, NoteNonConcernee}, NoteAbsent},
      {{NoteNonConcernee, NoteAbsent}, NoteAbsent},
      {{NoteAbsent, NoteDispense}, NoteSansResultat},
      {{NoteNonNotee, NoteAbsent, NoteNonConcernee}, NoteSansResultat},
      {{NoteNonConcernee, NoteNonConcernee}, NoteNonConcernee},
      {{NoteNonConcernee, NoteSansResultat}, NoteNonConcernee},
      {{NoteSansResultat, NoteSansResultat}, NoteSansResultat},
      {{NoteDispense, NoteSansResultat, NoteDispense}, NoteDispense},
  };
  for (const Cas& c : cas) {
    AccumulateurNotes acc;
    InitialiserAccumulateur(acc);
    for (ValeurNote v : c.codes) AjouterNoteAccumulateur(v, CoefficientUn, false, acc);
    EXPECT_EQ(MoyenneAccumulateur(acc, false, CoefficientUn, CoefficientUn, ArrondiAucun), c.resultat)
        << c.codes.size() << " codes, first " << (c.codes.empty() ? 0 : c.codes[0]);
  }
  // Optional grades below 10 were already stored as NoteSansResultat when added, so the average
  // sees two such codes and no grade.
  AccumulateurNotes deuxOptionnellesFaibles = Accumuler({{N(8), 256, true}, {N(9), 256, true}});
  EXPECT_EQ(MoyenneAccumulateur(deuxOptionnellesFaibles, true, 256, 256, ArrondiAucun), NoteSansResultat);
}

// Order of work: cut each product, sum, divide to the nearest hundredth, round by mode, cap at 20.
// An optional 15 beside a 12 gives (12 + 5) / 1 = 17. The factors for the highest and lowest grade
// act only when weighted: doubling the 15 gives (12 + 15 * 4) / 5 = 14.40, and a factor of 0 drops
// the grade.
TEST(KalCalcul, Moyennes) {
  struct Cas {
    const char* nom;
    std::vector<Entree> entrees;
    bool ponderee;
    uint16_t coefHaute, coefBasse;
    uint8_t mode;
    ValeurNote moyenne;
  } cas[] = {
      {"optional beside normal", {{N(12), 256, false}, {N(15), 256, true}}, false, 256, 256, 0, N(17)},
      {"optional below 10 alone", {{N(8), 256, true}}, false, 256, 256, 0, NoteSansResultat},
      {"optional alone", {{N(14), 256, true}}, false, 256, 256, 0, N(14)},
      {"optionals only", {{N(14), 256, true}, {N(17), 256, true}}, false, 256, 256, 0, N(15, 50)},
      {"weighted", {{N(12), 256, false}, {N(15), 512, false}}, true, 256, 256, 0, N(14)},
      {"lowest dropped", {{N(12), 256, false}, {N(15), 512, false}}, true, 256, 0, 0, N(15)},
      {"highest dropped", {{N(12), 256, false}, {N(15), 512, false}}, true, 0, 256, 0, N(12)},
      {"highest doubled", {{N(12), 256, false}, {N(15), 512, false}}, true, 512, 256, 0, N(14, 40)},
      {"plain ignores coefficients", {{N(12), 256, false}, {N(15), 512, false}}, false, 0, 0, 0, N(13, 50)},
      {"absent ignored", {{N(12), 256, false}, {NoteAbsent, 256, false}, {N(14), 256, false}}, false, 256, 256, 0,
       N(13)},
      {"coefficients add to 0", {{N(12), 0, false}, {N(15), 0, false}}, true, 256, 256, 0, NoteSansResultat},
      {"single grade rounded", {{N(12, 31), 256, false}}, true, 256, 256, ArrondiDemiPoint, N(12, 50)},
      {"single reserved", {{NoteAbsent, 256, false}}, true, 256, 256, ArrondiPoint, NoteAbsent},
      {"capped after optional", {{N(19, 90), 256, false}, {N(18), 256, true}}, false, 256, 256, 0, N(20)},
      {"capped weighted", {{N(19, 90), 256, false}, {N(19, 95), 256, false}, {N(20), 256, true}}, true, 256, 256,
       0, N(20)},
      // Hundredth rounding and the product cut decide the half-point rounding.
      {"10.0033 is 10.00", {{N(10), 256, false}, {N(10), 256, false}, {N(10, 1), 256, false}}, false, 256, 256,
       ArrondiDemiPoint, N(10)},
      {"10.0067 is 10.01", {{N(10), 256, false}, {N(10), 256, false}, {N(10, 2), 256, false}}, false, 256, 256,
       ArrondiDemiPoint, N(10, 50)},
      {"10.005 goes up", {{N(10), 256, false}, {N(10, 1), 256, false}}, false, 256, 256, ArrondiDemiPoint,
       N(10, 50)},
      {"weighted 10.005 goes up", {{N(10), 256, false}, {N(10, 1), 256, false}}, true, 256, 256, ArrondiPoint,
       N(11)},
      {"product 5.005 cut", {{N(10), 50, false}, {N(10, 1), 50, false}}, true, 256, 256, ArrondiDemiPoint, N(10)},
      {"tenth 10.0067", {{N(10), 256, false}, {N(10), 256, false}, {N(10, 2), 256, false}}, false, 256, 256,
       ArrondiDixieme, N(10, 10)},
      {"point just below", {{N(9, 99), 256, false}, {N(10), 256, false}, {N(10), 256, false}}, false, 256, 256,
       ArrondiPoint, N(10)},
  };
  for (const Cas& c : cas) {
    AccumulateurNotes acc;
    InitialiserAccumulateur(acc);
    for (const Entree& e : c.entrees) AjouterNoteAccumulateur(e.Note, e.Coefficient, e.Optionnelle, acc);
    AccumulateurNotes avant = acc;
    EXPECT_EQ(MoyenneAccumulateur(acc, c.ponderee, c.coefHaute, c.coefBasse, c.mode), c.moyenne) << c.nom;
    EXPECT_EQ(acc.Coefficients, avant.Coefficients) << c.nom << ": the weighting works on a copy";
  }
}

TEST(KalCalcul, PonderationDUneSeuleNote) {
  AccumulateurNotes acc = Accumuler({{N(12), 256, false}, {NoteAbsent, 256, false}});
  // The single grade is both the highest and the lowest, so its coefficient becomes 1.00 * 2.00 *
  // 1.50 = 3.00, stored as 768.
  PondererExtremes(acc, 512, 306);  // both factors apply to the one grade
  EXPECT_EQ(acc.Coefficients[0], 768);
  AccumulateurNotes optionnelles = Accumuler({{N(12), 256, true}});
  PondererExtremes(optionnelles, 512, 512);
  EXPECT_EQ(optionnelles.Coefficients[0], 256);  // no normal grade: nothing
}

TEST(KalCalcul, EcartsMoyensAutourDUneReference) {
  // Starting from 1 shows that both outputs are written even when the answer is 0.
  ValeurNote dessus = 1, dessous = 1;
  AccumulateurNotes acc = Normales({N(8), N(12), N(14), N(10), NoteAbsent, N(10)});
  EcartsMoyens(acc, dessus, dessous, N(10), ArrondiAucun);
  EXPECT_EQ(dessus, N(3));   // (2 + 4) / 2
  EXPECT_EQ(dessous, N(2));  // the equal grades join neither side

  // The grades above differ by 1.30 and 0.10, averaging 0.70 before the half-point rounding. No
  // grade lies below, so that side is 0 rather than a reserved code.
  EcartsMoyens(Normales({N(10), N(11, 30), N(10, 10)}), dessus, dessous, N(10), ArrondiDemiPoint);
  EXPECT_EQ(dessus, N(1));  // 0.70 rounded up
  EXPECT_EQ(dessous, N(0));

  EcartsMoyens(Normales({N(13), N(7, 1)}), dessus, dessous, N(10), ArrondiDixieme);
  EXPECT_EQ(dessus, N(3));
  EXPECT_EQ(dessous, N(3));  // 2.99 rounded up to the tenth

  for (ValeurNote reference : {NoteAbsent, NoteSansResultat}) {
    EcartsMoyens(acc, dessus, dessous, reference, ArrondiAucun);
    EXPECT_EQ(dessus, 0);
    EXPECT_EQ(dessous, 0);
  }
  // Optional grades alone give no gaps, since at least one normal grade is required.
  EcartsMoyens(Accumuler({{N(15), 256, true}}), dessus, dessous, N(10), ArrondiAucun);
  EXPECT_EQ(dessus, 0);
  EXPECT_EQ(dessous, 0);
}

namespace {

// Grades, reserved codes, then when Irreguliere any 16-bit word (maluses, hundredths past 99
// as a damaged base may hold) or a grade with 99 or 100 hundredths.
ValeurNote NoteAuHasard(std::mt19937& Alea, bool Irreguliere) {
  const ValeurNote codes[] = {NoteNonConcernee, NoteSansResultat, NoteAbsent, NoteDispense, NoteNonNotee};
  // Cases 6 and 7 can be drawn only with Irreguliere; 1 to 5 fall to the default, so ordinary
  // grades stay the most frequent. Case 6 may also hit a reserved code by chance, and case 7 can
  // give 100 hundredths, which a carried grade never has.
  switch (Alea() % (Irreguliere ? 8 : 6)) {
    case 0: return codes[Alea() % 5];
    case 6: return static_cast<ValeurNote>(Alea());
    case 7: return N(static_cast<int>(Alea() % 21), 99 + static_cast<int>(Alea() % 2));
    default: return N(static_cast<int>(Alea() % 21), static_cast<int>(Alea() % 100));
  }
}

// Optional grades among them when Optionnelles.
AccumulateurNotes AccumulateurAuHasard(std::mt19937& Alea, uint32_t Longueur, bool Optionnelles, bool Irregulieres) {
  AccumulateurNotes acc;
  InitialiserAccumulateur(acc);
  // The flags are tested before the draws, so a list without irregular or optional entries
  // consumes fewer random numbers. Changing a flag or adding a draw shifts each later list of the
  // same seed.
  for (uint32_t k = 0; k < Longueur; ++k)
    AjouterNoteAccumulateur(NoteAuHasard(Alea, Irregulieres && Alea() % 4 == 0), CoefficientUn,
                            Optionnelles && Alea() % 3 == 0, acc);
  return acc;
}

}  // namespace

// Grade by grade as the sum is defined: an optional grade beside normal ones brings its gap to 10.
TEST(KalCalcul, SommerNotesCommeNoteParNote) {
  // The fixed seed lets a failing trial be replayed with the same build. Trials below 2000 use
  // short lists, where mixes of codes matter, and the rest go up to 400 entries.
  std::mt19937 alea(19);
  for (int essai = 0; essai < 3000; ++essai) {
    const uint32_t longueur = 1 + alea() % (essai < 2000 ? 12 : 400);
    const AccumulateurNotes acc = AccumulateurAuHasard(alea, longueur, essai % 2 == 1, essai % 3 != 0);
    ValeurNoteLongue attendue = 0;
    for (uint32_t k = 0; k < longueur; ++k) {
      ValeurNote note = static_cast<ValeurNote>(acc.Notes[k]);
      if (!EstNote(note)) continue;
      if (acc.Optionnelles[k] && acc.NombreNormales > 0) note = EcartNotes(note, NoteDix);
      // Without the cast to unsigned, a malus would be sign-extended and fill the upper bits of
      // the 32-bit sum.
      attendue = AjouterSommes(attendue, static_cast<uint16_t>(note));
    }
    ASSERT_EQ(SommerNotes(acc, false), attendue) << "essai " << essai;
  }
}

// Grade by grade as the gaps are defined.
TEST(KalCalcul, EcartsMoyensCommeNoteParNote) {
  std::mt19937 alea(17);
  for (int essai = 0; essai < 3000; ++essai) {
    const uint32_t longueur = 1 + alea() % (essai < 2000 ? 12 : 400);
    const AccumulateurNotes acc = AccumulateurAuHasard(alea, longueur, false, essai % 3 != 0);
    // Every seventh trial takes the reference from the list itself, so that equal grades do occur;
    // the length is at least 1, so the modulo is valid. The other references may be reserved
    // codes.
    const ValeurNote reference =
        essai % 7 == 0 ? static_cast<ValeurNote>(acc.Notes[alea() % longueur]) : NoteAuHasard(alea, essai % 5 == 0);
    ValeurNoteLongue sommes[2] = {0, 0};
    uint16_t nombres[2] = {0, 0};
    for (uint32_t k = 0; k < longueur; ++k) {
      const ValeurNote note = static_cast<ValeurNote>(acc.Notes[k]);
      if (!EstNote(note) || acc.Notes[k] == static_cast<uint16_t>(reference)) continue;
      // The side is chosen on the unsigned words, so a malus, with its top bit set, ranks above
      // any positive reference.
      const int cote = acc.Notes[k] > static_cast<uint16_t>(reference) ? 0 : 1;
      sommes[cote] = AjouterSommes(sommes[cote], static_cast<uint16_t>(EcartNotes(note, reference)));
      ++nombres[cote];
    }
    ValeurNote attendus[2] = {0, 0};
    // A reserved reference or a list without a normal grade leaves both expected gaps at 0, as
    // does an empty side, which also avoids dividing by a zero count.
    if (EstNote(reference) && acc.NombreNormales > 0)
      for (int cote : {0, 1})
        if (nombres[cote] > 0) attendus[cote] = DiviserSomme(sommes[cote], nombres[cote]);
    ValeurNote dessus = 1, dessous = 1;
    EcartsMoyens(acc, dessus, dessous, reference, ArrondiAucun);
    ASSERT_EQ(dessus, attendus[0]) << "essai " << essai;
    ASSERT_EQ(dessous, attendus[1]) << "essai " << essai;
  }
}

namespace {

// The average and gaps as the accumulator defines them.
void MoyenneEtEcartsParAccumulateur(const std::vector<ValeurNote>& Notes, bool Optionnelles, ValeurNote& Moyenne,
                                    ValeurNote& Dessus, ValeurNote& Dessous) {
  AccumulateurLocal local;
  for (ValeurNote n : Notes) AjouterNoteAccumulateur(n, CoefficientUn, Optionnelles, local.Acc);
  Moyenne = MoyenneAccumulateur(local.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
  Dessus = Dessous = 0;
  // The gaps are taken around the average itself, and stay 0 when that average is a reserved code.
  if (EstNote(Moyenne)) EcartsMoyens(local.Acc, Dessus, Dessous, Moyenne, ArrondiAucun);
}

}  // namespace

TEST(KalCalcul, MoyenneEtEcartsCommeLAccumulateur) {
  // The direct routine must match the accumulator on the average and both gaps. An ASSERT inside a
  // lambda leaves only the lambda, so later lists are still checked, and the starting 7s expose an
  // output that was never written.
  const auto verifier = [](const std::vector<ValeurNote>& notes, bool optionnelles, const std::string& cas) {
    ValeurNote attendus[3], obtenus[3] = {7, 7, 7};
    MoyenneEtEcartsParAccumulateur(notes, optionnelles, attendus[0], attendus[1], attendus[2]);
    MoyenneEtEcartsNotes(notes, optionnelles, obtenus[0], obtenus[1], obtenus[2]);
    for (int k = 0; k < 3; ++k) ASSERT_EQ(obtenus[k], attendus[k]) << cas << " valeur " << k;
  };
  // Includes an empty list, a sum of 72 over 3 grades whose mean of 24 passes the cap, grades just
  // either side of 10 and of the average, and 100 hundredths that were not carried.
  const std::vector<std::vector<ValeurNote>> cas = {
      {},
      {N(12)},
      {NoteAbsent},
      {N(25)},
      {N(9, 99), N(10)},
      {N(10), N(10), N(10)},
      {N(10), N(9, 99), N(10, 1)},
      {N(15), N(5), NoteAbsent, NoteDispense},
      {NoteAbsent, NoteDispense},
      {NoteNonNotee, NoteNonNotee},
      {N(8), N(9, 50)},
      {N(30), N(40), N(2)},
      {Malus(3), N(12)},
      {N(12, 100), N(8)},
      {N(11, 99), N(12, 1), N(0)},
  };
  for (std::size_t i = 0; i < cas.size(); ++i)
    for (bool optionnelles : {false, true}) verifier(cas[i], optionnelles, "cas " + std::to_string(i));
  // Grades around 10, copies of one grade, reserved codes and damaged words in every mix.
  std::mt19937 alea(23);
  for (int essai = 0; essai < 4000; ++essai) {
    // May be 0, so empty lists are drawn as well.
    const uint32_t longueur = alea() % (essai < 3000 ? 10 : 300);
    const ValeurNote repetee = N(static_cast<int>(alea() % 21), static_cast<int>(alea() % 100));
    std::vector<ValeurNote> notes;
    for (uint32_t k = 0; k < longueur; ++k) {
      switch (alea() % 6) {
        case 0: notes.push_back(alea() % 2 ? N(10) : N(9, 99)); break;
        case 1: notes.push_back(repetee); break;
        default: notes.push_back(NoteAuHasard(alea, essai % 4 == 0 && alea() % 8 == 0));
      }
    }
    verifier(notes, essai % 2 == 1, "essai " + std::to_string(essai));
  }
  // Around the longest list summed on 16 bits: the largest grades, with codes, low grades and
  // values past 10 for the optional ones.
  for (std::size_t longueur : {255, 256, 257, 258, 300}) {
    // Malus(127, 99) is 0xFF63, whose high byte is 255: 257 of them add up to 65535, the top of 16
    // bits, and 258 go past it. The lengths stand on both sides of that limit.
    const std::vector<std::vector<ValeurNote>> listes = {
        std::vector<ValeurNote>(longueur, Malus(127, 99)),
        std::vector<ValeurNote>(longueur, N(127, 99)),
    };
    for (std::size_t i = 0; i < listes.size(); ++i) {
      const std::string cas = std::to_string(longueur) + " x " + std::to_string(i);
      for (bool optionnelles : {false, true}) verifier(listes[i], optionnelles, cas);
      std::vector<ValeurNote> melee = listes[i];
      // Replaces every third entry, with a code at even positions and 3.10 at odd ones, so the
      // long lists also mix skipped and low values.
      for (std::size_t k = 0; k < longueur; k += 3) melee[k] = k % 2 ? N(3, 10) : NoteAbsent;
      for (bool optionnelles : {false, true}) verifier(melee, optionnelles, cas + " mêlée");
    }
  }
  // More grades than an accumulator holds: the ones past its length are left out.
  std::vector<ValeurNote> longue(65535, N(12));
  // The average alone would not reveal these ten grades, since it rounds to 12.00 with or without
  // them. The gap below does: it would be 10.00 if they were counted and is 0 when they are left
  // out.
  longue.insert(longue.end(), 10, N(2));
  verifier(longue, false, "longue");
}
