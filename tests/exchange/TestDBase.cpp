/*
 * Checks the dBase reader on files that EcrivainDBase writes into a temporary folder, whole or
 * with chosen defects. A test either walks a file with Lire, whose callback Noter gathers the NOM
 * texts in the global Lus, or stops on one record with UnEnregistrement and calls a typed reader
 * on it. The cases cover deletion flags, text cleaning and code page, conversions, locale, damaged
 * headers and the exact wording of errors. Messages meant for the user go to a scripted
 * interaction, where a test can read them.
 */
#include "DBase.h"

#include "ChaineCourte.h"

#include "EcrivainDBase.h"
#include "InteractionScriptee.h"
#include "KalCalcul.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace {

class DBaseTest : public ::testing::Test {
 protected:
  QTemporaryDir Dossier;
  InteractionScriptee Interaction;

  void SetUp() override { FixerInteraction(&Interaction); }
  // The interaction is a member of the fixture, so the global pointer to it has to be cleared
  // before the fixture is destroyed.
  void TearDown() override { FixerInteraction(nullptr); }

  // EXPECT is used because ASSERT_TRUE can only leave a function that returns void. Cases in a
  // loop reuse the default name, each writing over the file of the one before.
  QString Ecrire(const EcrivainDBase& Fichier, const char* Nom = "F_TEST.DBF") {
    const QString chemin = Dossier.filePath(QString::fromLatin1(Nom));
    EXPECT_TRUE(Fichier.Ecrire(chemin));
    return chemin;
  }
};

// What the walk hands to its callback, as texts of the field NOM.
std::vector<std::string> Lus;
// Noter's answer to the walk. It is a global, like Lus, because the callback receives nothing but
// the file.
bool ArretApres = false;
// The text is stored before the answer is given, so a walk that is stopped still includes the
// record it stopped on.
bool Noter(TypeFichierDBase& Fichier) {
  std::string t;
  DBase2Chaine(Fichier, "NOM", t);
  Lus.push_back(t);
  return ArretApres;
}

// Both globals are reset on each call, so nothing is carried over from an earlier test. Lus stays
// filled afterwards and may be read directly.
std::vector<std::string> Lire(const QString& Chemin, bool Arret = false) {
  Lus.clear();
  ArretApres = Arret;
  LireFichierDBase(Chemin, Noter);
  return Lus;
}

// The one record of a file, for the typed readers.
struct UnEnregistrement {
  TypeFichierDBase Fichier;
  explicit UnEnregistrement(const QString& Chemin) {
    EXPECT_TRUE(OuvrirFichierDBase(Chemin, Fichier));
    // Returning true on the first record ends the walk there, leaving that record in place for the
    // typed readers.
    ParcourirEnregistrementsDBase(Fichier, [](TypeFichierDBase&) { return true; });
  }
};

TEST_F(DBaseTest, DeletedRecordIsSkippedAndTheOthersComeInFileOrder) {
  EcrivainDBase f({{"NOM", 'C', 8}});
  f.Ajouter({"UN"}).Ajouter({"DEUX"}, '*').Ajouter({"TROIS"});
  EXPECT_EQ(Lire(Ecrire(f)), (std::vector<std::string>{"UN", "TROIS"}));
}

TEST_F(DBaseTest, FlagBelowTheStarPassesAnyOtherIsSkipped) {
  // The cases pin an order comparison with '*' (42), not an equality: NUL, the blank (32) and ')'
  // (41) pass, while '+' (43) and 'D' (68) are skipped just as '*' is.
  const struct {
    char Drapeau;
    bool Lu;
  } Cas[] = {{' ', true}, {'\0', true}, {')', true}, {'*', false}, {'+', false}, {'D', false}};
  for (const auto& c : Cas) {
    EcrivainDBase f({{"NOM", 'C', 4}});
    f.Ajouter({"X"}, c.Drapeau);
    EXPECT_EQ(Lire(Ecrire(f)).size(), c.Lu ? 1u : 0u) << "flag " << int(c.Drapeau);
  }
}

TEST_F(DBaseTest, CallbackReturningTrueEndsTheWalkAndTheFileIsClosed) {
  EcrivainDBase f({{"NOM", 'C', 4}});
  f.Ajouter({"A"}).Ajouter({"B"});
  const QString chemin = Ecrire(f);
  EXPECT_EQ(Lire(chemin, true), std::vector<std::string>{"A"});
  // The file is opened again directly, because Lire gives no access to the structure it used.
  // After closing, the handle is null and both buffers are empty.
  TypeFichierDBase fichier;
  ASSERT_TRUE(OuvrirFichierDBase(chemin, fichier));
  EXPECT_NE(fichier.Fichier, nullptr);
  FermerFichierDBase(fichier);
  EXPECT_EQ(fichier.Fichier, nullptr);
  EXPECT_TRUE(fichier.Champs.empty());
  EXPECT_TRUE(fichier.Enregistrement.empty());
}

TEST_F(DBaseTest, TextIsTrimmedOfBlanksAndTabsAndEndsAtNul) {
  EcrivainDBase f({{"NOM", 'C', 12}});
  // The length 5 is given explicitly, since a string built from the bare literal would already end
  // at the NUL and the test would prove nothing.
  f.Ajouter({"\t  AB C \t"}).Ajouter({std::string("XY\0ZZ", 5)});
  EXPECT_EQ(Lire(Ecrire(f)), (std::vector<std::string>{"AB C", "XY"}));
}

TEST_F(DBaseTest, Cp850LettersBecomeWindows1252) {
  EcrivainDBase f({{"NOM", 'C', 5}});
  // Byte D4 is È in code page 850 but Ô in Windows-1252, so a text left unconverted could not
  // pass.
  f.Ajouter({"\x82\x90\xB7\xD4\xE2"});
  // ASSERT, because Lus[0] is read next and must exist.
  ASSERT_EQ(Lire(Ecrire(f)).size(), 1u);
  EXPECT_EQ(Lus[0], "\xE9\xC9\xC0\xC8\xD4");  // é É À È Ô
  EXPECT_EQ(AnsiVersQString(Lus[0]), QString::fromUtf8("éÉÀÈÔ"));
}

TEST_F(DBaseTest, FieldLongerThanEightyIsCutToEighty) {
  EcrivainDBase f({{"NOM", 'C', 100}, {"APRES", 'C', 3}});
  f.Ajouter({std::string(100, 'A'), "FIN"});
  UnEnregistrement e(Ecrire(f));
  std::string t;
  DBase2Chaine(e.Fichier, "NOM", t);
  EXPECT_EQ(t, std::string(80, 'A'));
  // APRES, the second field, gives 2 and its whole text: cutting NOM to 80 characters must not
  // shift the next field, which still starts after all 100.
  EXPECT_EQ(ChampDBase(e.Fichier, "APRES", t), 2);
  EXPECT_EQ(t, "FIN");
}

TEST_F(DBaseTest, LogicalValues) {
  // Only T, V, 1 and the byte 1 are true. The letters count in capitals only, and Y is false.
  const struct {
    const char* Texte;
    bool Valeur;
  } Cas[] = {{"T", true}, {"V", true}, {"1", true}, {"\x01", true}, {"F", false}, {"Y", false},
             {"t", false}, {"v", false}, {"?", false}, {"", false}};
  for (const auto& c : Cas) {
    EcrivainDBase f({{"OK", 'L', 1}});
    f.Ajouter({c.Texte});
    UnEnregistrement e(Ecrire(f));
    // Starts as the opposite of the expected value, so a reader that left v untouched would fail.
    bool v = !c.Valeur;
    DBase2Logique(e.Fichier, "OK", v);
    EXPECT_EQ(v, c.Valeur) << "'" << c.Texte << "'";
  }
}

TEST_F(DBaseTest, DatesAndNumbersBlankGiveZero) {
  EcrivainDBase f({{"JOUR", 'D', 8}, {"VALEUR", 'N', 6}, {"JOUR2", 'D', 8}});
  f.Ajouter({"", "", "20240902"});
  UnEnregistrement e(Ecrire(f));
  // The non-zero start shows that the reader itself writes the 0 for a blank field.
  TypeDate d = 5;
  DBase2Date(e.Fichier, "JOUR", d);
  EXPECT_EQ(d, 0);
  double x = 5;
  DBase2Numerique(e.Fichier, "VALEUR", x);
  EXPECT_EQ(x, 0);
  DBase2Date(e.Fichier, "JOUR2", d);
  EXPECT_EQ(d, DateVersJours(QDate(2024, 9, 2)));
}

TEST_F(DBaseTest, NumberReadWithAPointUnderAFrenchLocaleWhichStaysAsItWas) {
  const QLocale avant;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  const char* ancien = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the text that the pointer refers
  // to.
  const std::string ancienC = ancien != nullptr ? ancien : "C";
  std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");  // when installed
  // If the French locale is not installed, the call above changes nothing; this records whichever
  // locale is really in force, to compare with at the end.
  const std::string epingle = std::setlocale(LC_NUMERIC, nullptr);

  EcrivainDBase f({{"VALEUR", 'N', 6}, {"NOM", 'C', 4}});
  f.Ajouter({"12.5", "X"});
  UnEnregistrement e(Ecrire(f));
  double x = 0;
  DBase2Numerique(e.Fichier, "VALEUR", x);
  EXPECT_EQ(x, 12.5);
  EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
  // NOM is a character field, so this read fails. The locale must be unchanged after an exception
  // as well as after a successful read.
  EXPECT_THROW(DBase2Numerique(e.Fichier, "NOM", x), EDBError);
  EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), epingle);

  // Both locales belong to the whole process, so they are put back for the tests that follow.
  std::setlocale(LC_NUMERIC, ancienC.c_str());
  QLocale::setDefault(avant);
}

TEST_F(DBaseTest, TextsThatDoNotConvertRaiseTheConversionError) {
  // In order: letters in the month, month 13, a date too short, a decimal comma, and two decimal
  // points.
  const struct {
    ChampFixture Champ;
    const char* Texte;
  } Cas[] = {{{"JOUR", 'D', 8}, "2024AB02"}, {{"JOUR", 'D', 8}, "20241302"}, {{"JOUR", 'D', 8}, "2024"},
             {{"VALEUR", 'N', 6}, "12,5"}, {{"VALEUR", 'N', 6}, "1.2.3"}};
  for (const auto& c : Cas) {
    EcrivainDBase f({c.Champ});
    f.Ajouter({c.Texte});
    UnEnregistrement e(Ecrire(f));
    // One variable serves both readers, as DBase2Numerique accepts a TypeDate for its result.
    TypeDate d = 0;
    if (c.Champ.Type == 'D')
      EXPECT_THROW(DBase2Date(e.Fichier, c.Champ.Nom, d), EConvertError) << c.Texte;
    else
      EXPECT_THROW(DBase2Numerique(e.Fichier, c.Champ.Nom, d), EConvertError) << c.Texte;
  }
}

// Catches EDBError only; an exception of another type passes through and fails the test.
std::string Message(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EDBError& e) {
    return e.what();
  }
  // A fixed text, so that a missing error shows up as a readable mismatch in the comparison.
  return "(aucune erreur)";
}

TEST_F(DBaseTest, FieldNamesAreCaseSensitive) {
  EcrivainDBase f({{"numind", 'C', 4}});
  f.Ajouter({"X"});
  const QString chemin = Ecrire(f);
  UnEnregistrement e(chemin);
  std::string t;
  EXPECT_EQ(Message([&] { DBase2Chaine(e.Fichier, "NUMIND", t); }),
            ("Pas de champ NUMIND dans le fichier " + chemin).toStdString());
}

TEST_F(DBaseTest, WrongTypeLetterNamesTheReaderTheFileAndTheField) {
  // "M" (memo) is no type a reader takes.
  EcrivainDBase f({{"TEXTE", 'C', 4}, {"MEMO", 'M', 10}});
  f.Ajouter({"", "1"});  // the date reader converts before it checks the type: a blank text
  const QString chemin = Ecrire(f);
  const std::string fichier = chemin.toStdString();
  UnEnregistrement e(chemin);
  std::string t;
  bool b;
  TypeDate d;
  double x;
  const struct {
    std::function<void()> Lecture;
    std::string Attendu;
  } Cas[] = {
      {[&] { DBase2Chaine(e.Fichier, "MEMO", t); }, "DBase2Chaine : "},
      {[&] { DBase2Logique(e.Fichier, "TEXTE", b); }, "DBase2Logique : "},
      {[&] { DBase2Date(e.Fichier, "TEXTE", d); }, "DBase2Date: "},
      {[&] { DBase2Numerique(e.Fichier, "TEXTE", x); }, "DBase2Numerique : "},
  };
  // The field read by each case, in the order of Cas: the two arrays must be kept in step.
  const std::string champs[] = {"MEMO", "TEXTE", "TEXTE", "TEXTE"};
  for (std::size_t i = 0; i < std::size(Cas); ++i)
    EXPECT_EQ(Message(Cas[i].Lecture),
              Cas[i].Attendu + "Mauvaise convertion de type\r\nFichier : " + fichier + "; Champ = '" + champs[i]);
}

TEST_F(DBaseTest, MalformedHeadersRaiseAnErrorNamingTheFile) {
  // A dBase header has 32 bytes, then 32 for each field. A cut at 20 falls in the first part and a
  // cut at 70 inside the second descriptor, while a header length of 64 has room for one
  // descriptor only. A record needs 1 + 6 + 6 = 13 bytes, so a length of 8 leaves PRENOM reaching
  // past its end.
  const struct {
    const char* Cas;
    std::function<void(EcrivainDBase&)> Defaut;
    const char* Attendu;
  } Cas[] = {
      {"tronqué", [](EcrivainDBase& f) { f.CouperA = 20; }, "en-tête tronqué"},
      {"vide", [](EcrivainDBase& f) { f.CouperA = 0; }, "en-tête tronqué"},
      {"enregistrement nul", [](EcrivainDBase& f) { f.LongueurEnregistrement = 0; }, "longueur d'enregistrement nulle"},
      {"champ nul", [](EcrivainDBase& f) { f.Champs[0].Longueur = 0; }, "champ de longueur nulle"},
      {"champ trop long", [](EcrivainDBase& f) { f.LongueurEnregistrement = 8; }, "au-delà de la longueur"},
      {"en-tête court", [](EcrivainDBase& f) { f.LongueurEnTete = 64; }, "au-delà de l'en-tête"},
      {"descripteurs coupés", [](EcrivainDBase& f) { f.CouperA = 70; }, "au-delà de la fin du fichier"},
  };
  for (const auto& c : Cas) {
    EcrivainDBase f({{"NOM", 'C', 6}, {"PRENOM", 'C', 6}});
    f.Ajouter({"A", "B"});
    // Applied after the row is added, so the defect is the only thing wrong with the file.
    c.Defaut(f);
    const QString chemin = Ecrire(f);
    const std::string m = Message([&] { LireFichierDBase(chemin, Noter); });
    EXPECT_NE(m.find(c.Attendu), std::string::npos) << c.Cas << ": " << m;
    EXPECT_NE(m.find(chemin.toStdString()), std::string::npos) << c.Cas;
  }
}

TEST_F(DBaseTest, WalkStopsAtTheEndOfTheFileWhateverTheCount) {
  EcrivainDBase f({{"NOM", 'C', 6}});
  f.Ajouter({"A"}).Ajouter({"B"}).Ajouter({"C"});
  f.NombreAnnonce = 1000;
  const std::size_t taille = f.Octets().size();
  // Each record takes 7 bytes, the flag and 6 characters, so 4 bytes of C remain: the walk must
  // drop a partial record although 1000 are announced.
  f.CouperA = taille - 4;  // the end mark and 3 bytes of the last record
  EXPECT_EQ(Lire(Ecrire(f)), (std::vector<std::string>{"A", "B"}));
  // The cut still applies and A and B are whole in the file, yet a negative count reads nothing.
  f.NombreAnnonce = -5;
  EXPECT_TRUE(Lire(Ecrire(f)).empty());
}

TEST_F(DBaseTest, FileThatCannotBeOpenedIsToldAndNothingIsRead) {
  const QString chemin = Dossier.filePath(QStringLiteral("ABSENT.DBF"));
  EXPECT_TRUE(Lire(chemin).empty());
  // Exactly one message, checked with ASSERT because its text and kind are read next.
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Impossible d'ouvrir le fichier ") + chemin +
                                         QString::fromUtf8(". Vérifier que le fichier n'est pas utilisé par une autre application."));
  EXPECT_EQ(Interaction.Genres[0], GenreAlerte);
  TypeFichierDBase fichier;
  // Opening reports the failure by its result, without an exception, and leaves the handle null.
  EXPECT_FALSE(OuvrirFichierDBase(chemin, fichier));
  EXPECT_EQ(fichier.Fichier, nullptr);
}

TEST_F(DBaseTest, ErrorInACallbackLeavesTheReaderAtOnce) {
  // The file has no field NOM, so Noter throws on the first record, before it stores anything.
  EcrivainDBase f({{"AUTRE", 'C', 6}});
  f.Ajouter({"A"}).Ajouter({"B"});
  // Cleared by hand, since this test calls LireFichierDBase without going through Lire.
  Lus.clear();
  EXPECT_THROW(LireFichierDBase(Ecrire(f), Noter), EDBError);
  EXPECT_TRUE(Lus.empty());
}

}  // namespace
