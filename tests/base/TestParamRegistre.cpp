/*
 * Runs the settings functions against an ini file in a temporary folder, opened and released
 * around each fixture test. Values go in through the session and window functions or straight
 * through Registre, come back through the matching readers, and are sometimes looked up in the
 * file's own groups with QSettings. The tests share the global Registre, whose Echec flag tells
 * whether the last read found its value, and the global window for two-digit years. The last test
 * runs with no registry open.
 */
#include "ParamRegistre.h"

#include "VclFichi.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

class ParamRegistre : public ::testing::Test {
 protected:
  // A failed ASSERT here makes GoogleTest skip the test body, so no test runs without its folder.
  void SetUp() override {
    ASSERT_TRUE(Tmp.isValid());
    InitialiserRegistre(InitialiserVersion, Tmp.filePath("reglages.ini"));
  }
  // Runs before Tmp is destroyed, so the registry is released while its folder still exists.
  void TearDown() override { LibererRegistre(); }

  // Makes an empty file and returns its full path; the file is closed when f goes out of scope.
  QString CreerFichier(const QString& Nom) {
    QFile f(Tmp.filePath(Nom));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return f.fileName();
  }

  QTemporaryDir Tmp;
};

// nullptr: no value at all.
using ListeRecente = std::array<const char*, 5>;

// A null entry writes nothing and leaves its value absent, while "" writes a value that exists and
// is empty. VerifierListe tells the two apart.
void EcrireListe(const ListeRecente& Liste) {
  for (int i = 0; i < 5; ++i)
    if (Liste[i]) EcrireParametreSession(QStringLiteral("Base %1").arg(i + 1), QString::fromUtf8(Liste[i]));
}

// Echec describes the latest read only, so it is tested for each rank before the next call to
// LireBaseRecente.
void VerifierListe(const ListeRecente& Attendue, const char* Cas) {
  for (int i = 0; i < 5; ++i) {
    QString chemin;
    LireBaseRecente(i + 1, chemin);
    if (Attendue[i]) {
      EXPECT_FALSE(Registre->Echec) << Cas << ": Base " << i + 1;
      EXPECT_EQ(chemin, QString::fromUtf8(Attendue[i])) << Cas << ": Base " << i + 1;
    } else {
      EXPECT_TRUE(Registre->Echec) << Cas << ": Base " << i + 1 << " should not exist";
    }
  }
}

}  // namespace

TEST_F(ParamRegistre, RacineEtValeursDeSession) {
  EXPECT_EQ(RacineRegistre, "Software\\Orvane\\Eskolan Etablissement\\1.1\\");
  EcrireParametreSession("Base GEP", "/srv/gep");
  QString v;
  LireParametreSession("Base GEP", v);
  EXPECT_EQ(v, "/srv/gep");
  // Starts from a non-empty text to show that reading an absent value empties the variable.
  v = "x";
  LireParametreSession("Base Vek", v);
  EXPECT_TRUE(v.isEmpty());
  // In the file the key loses everything before the version, and its backslashes become group
  // separators: 1.1/Session.
  QSettings brut(Tmp.filePath("reglages.ini"), QSettings::IniFormat);
  EXPECT_EQ(brut.value("1.1/Session/Base GEP").toString(), "/srv/gep");
}

TEST_F(ParamRegistre, ListeDesBasesRecentes) {
  // The added path goes first and the others move down as far as its old place, the first missing
  // value or the end. With A, B, C, E, F, adding D drops F; adding B to A, B, C moves only A. With
  // A, B, none, X, the gap takes B and X stays fourth.
  struct Cas {
    const char* nom;
    ListeRecente avant;
    const char* ajout;
    ListeRecente apres;
  } cas[] = {
      {"already second", {"A", "B", "C", "", ""}, "B", {"B", "A", "C", "", ""}},
      {"new, list full", {"A", "B", "C", "E", "F"}, "D", {"D", "A", "B", "C", "E"}},
      {"already first", {"A", "B", "C", nullptr, nullptr}, "A", {"A", "B", "C", nullptr, nullptr}},
      {"first start", {nullptr, nullptr, nullptr, nullptr, nullptr}, "A", {"A", nullptr, nullptr, nullptr, nullptr}},
      {"stops at the first missing", {"A", "B", nullptr, "X", nullptr}, "C", {"C", "A", "B", "X", nullptr}},
      {"last one", {"A", "B", "C", "E", "F"}, "F", {"F", "A", "B", "C", "E"}},
      // Case tells files apart here: another name, not a copy.
      {"case differs", {"/b/A.kal", "/b/x.kal", "", "", ""}, "/b/a.kal", {"/b/a.kal", "/b/A.kal", "/b/x.kal", "", ""}},
  };
  for (const Cas& c : cas) {
    // Null entries write nothing, so they could not erase the values of the case before; the file
    // is removed instead.
    QFile::remove(Tmp.filePath("reglages.ini"));
    EcrireListe(c.avant);
    AjouterBaseRecente(QString::fromUtf8(c.ajout));
    VerifierListe(c.apres, c.nom);
  }
}

// With no Base 1 stored, the result is the program's folder followed by the pattern, and the
// extension may come with or without its dot. A subfolder that does not exist leaves the bare
// pattern.
TEST_F(ParamRegistre, CheminParDefautAuPremierDemarrage) {
  QString chemin;
  CheminParDefaut(".kal", "", chemin);
  EXPECT_EQ(chemin, RepertoireExecutable() + "/*.kal");
  CheminParDefaut("kal", "", chemin);
  EXPECT_EQ(chemin, RepertoireExecutable() + "/*.kal");
  CheminParDefaut(".kal", "sous-dossier-absent/", chemin);
  EXPECT_EQ(chemin, "*.kal");
}

TEST_F(ParamRegistre, CheminParDefautDepuisLaBaseRecente) {
  const QString dossier = Tmp.path() + "/";
  const QString copie = CreerFichier("prof.tut");
  // A path whose folder exists is kept if it has the wanted extension, even when the file is
  // missing, or if the file exists under another extension. Otherwise its folder is kept with the
  // pattern. With no folder, or one that does not exist, only the pattern remains, and the same
  // goes for a Base 1 stored empty, unlike one never stored.
  struct Cas {
    QString base1;
    QString attendu;
  } cas[] = {
      {dossier + "lycee.kal", dossier + "lycee.kal"},    // missing, but the right extension
      {dossier + "lycee.KAL", dossier + "lycee.KAL"},    // extensions compare without case
      {copie, copie},                                    // another extension, but an existing file
      {dossier + "absent.tut", dossier + "*.kal"},
      {dossier + "sans-extension", dossier + "*.kal"},
      {"/chemin/inexistant/lycee.kal", "*.kal"},
      {"", "*.kal"},
      {"lycee.kal", "*.kal"},  // no folder
  };
  for (const Cas& c : cas) {
    EcrireParametreSession("Base 1", c.base1);
    QString chemin;
    CheminParDefaut(".kal", "", chemin);
    EXPECT_EQ(chemin, c.attendu) << c.base1.toStdString();
  }
}

TEST_F(ParamRegistre, FenetrePrincipale) {
  const QRect conception(10, 20, 640, 480);
  PlacementFenetre f{conception, false};
  RestaurerFenetrePrincipale(f);  // first start: design bounds, maximised
  EXPECT_EQ(f.Bornes, conception);
  EXPECT_TRUE(f.Maximisee);

  SauverFenetrePrincipale(PlacementFenetre{QRect(-5, 30, 800, 600), false});
  // Starts from the opposite state and other bounds, so that every field checked below must come
  // from the stored values.
  f = PlacementFenetre{conception, true};
  RestaurerFenetrePrincipale(f);
  EXPECT_EQ(f.Bornes, QRect(-5, 30, 800, 600));
  EXPECT_FALSE(f.Maximisee);

  // Maximised: only FullSize is written, the normal bounds stay.
  SauverFenetrePrincipale(PlacementFenetre{QRect(0, 0, 1920, 1080), true});
  f = PlacementFenetre{conception, false};
  RestaurerFenetrePrincipale(f);
  EXPECT_EQ(f.Bornes, QRect(-5, 30, 800, 600));
  EXPECT_TRUE(f.Maximisee);

  QSettings brut(Tmp.filePath("reglages.ini"), QSettings::IniFormat);
  EXPECT_EQ(brut.value("1.1/Main Window/FullSize").toString(), "1");
  EXPECT_EQ(brut.value("1.1/Main Window/Width").toString(), "800");
}

// Bounds saved on a larger screen come back inside the free area of the present one.
TEST_F(ParamRegistre, LaFenetreRestaureeTientDansLEcran) {
  // The size is first cut to the screen's, then the position is moved so that the window fits. An
  // 800 by 600 window at (600, 500) on 1024 by 768 ends at 1024 - 800 = 224 and 768 - 600 = 168.
  // The screen's own origin counts too, as with the panel or the second screen.
  struct Cas {
    QRect Sauvee, Ecran, Attendue;
  } cas[] = {
      {QRect(0, 0, 1280, 1024), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)},
      {QRect(600, 500, 800, 600), QRect(0, 0, 1024, 768), QRect(224, 168, 800, 600)},
      {QRect(-40, -10, 800, 600), QRect(0, 0, 1024, 768), QRect(0, 0, 800, 600)},
      {QRect(10, 0, 1280, 1024), QRect(0, 28, 1024, 740), QRect(0, 28, 1024, 740)},  // a panel at the top
      {QRect(1300, 100, 640, 480), QRect(1280, 0, 1024, 768), QRect(1300, 100, 640, 480)},  // the second screen
      {QRect(50, 60, 640, 480), QRect(0, 0, 1024, 768), QRect(50, 60, 640, 480)},  // fits: unchanged
  };
  for (const Cas& c : cas) {
    SauverFenetrePrincipale(PlacementFenetre{c.Sauvee, false});
    PlacementFenetre f{QRect(0, 0, 640, 480), true};
    RestaurerFenetrePrincipale(f, c.Ecran);
    EXPECT_EQ(f.Bornes, c.Attendue) << c.Sauvee.x() << "," << c.Sauvee.y() << " " << c.Sauvee.width() << "x"
                                    << c.Sauvee.height();
    EXPECT_FALSE(f.Maximisee);
  }
  // Maximised as saved, its normal bounds inside the screen too.
  SauverFenetrePrincipale(PlacementFenetre{QRect(0, 0, 1280, 1024), false});
  // A maximised save leaves the bounds alone, so the line before is needed to store the oversized
  // ones.
  SauverFenetrePrincipale(PlacementFenetre{QRect(0, 0, 1280, 1024), true});
  PlacementFenetre f{QRect(0, 0, 640, 480), false};
  RestaurerFenetrePrincipale(f, QRect(0, 0, 1024, 768));
  EXPECT_TRUE(f.Maximisee);
  EXPECT_EQ(f.Bornes, QRect(0, 0, 1024, 768));
}

TEST_F(ParamRegistre, PlacementIllisiblePasseSonTour) {
  // Each value is read on its own, and one that is not a whole number, or a width of zero, leaves
  // the caller's value. Only Top is usable here, so y becomes 55 while x, width and height stay
  // 10, 640 and 480.
  const QString cle = RacineRegistre + "Main Window";
  Registre->EcrireChaine(cle, "Left", "abc");
  Registre->EcrireChaine(cle, "Top", "55");
  Registre->EcrireChaine(cle, "Width", "0");
  Registre->EcrireChaine(cle, "Height", "12.5");
  Registre->EcrireChaine(cle, "FullSize", "oui");
  PlacementFenetre f{QRect(10, 20, 640, 480), false};
  RestaurerFenetrePrincipale(f);
  EXPECT_EQ(f.Bornes, QRect(10, 55, 640, 480));
  EXPECT_TRUE(f.Maximisee);  // anything but "0" is maximised
}

TEST_F(ParamRegistre, AnneesADeuxChiffres) {
  // Made at start from the fixed latest year.
  EXPECT_EQ(FenetreAnneesDeuxChiffres, QDate::currentDate().year() - AnneeMaxDeuxChiffres + 100);

  // The window is the number of years it reaches back: 2026 - 2029 + 100 = 97, so it starts at
  // 2026 - 97 = 1929 and ends at 2028. Hence 29 is its first year and 28 its last.
  LireAnneePivot(2026, 2029);
  EXPECT_EQ(FenetreAnneesDeuxChiffres, 97);
  EXPECT_EQ(AnneeSurQuatreChiffres(29, 2026), 1929);
  EXPECT_EQ(AnneeSurQuatreChiffres(28, 2026), 2028);
  EXPECT_EQ(AnneeSurQuatreChiffres(0, 2026), 2000);

  LireAnneePivot(2026, AnneeMaxDeuxChiffres);
  EXPECT_EQ(AnneeSurQuatreChiffres(50, 2026), 1950);
  EXPECT_EQ(AnneeSurQuatreChiffres(49, 2026), 2049);
  EXPECT_EQ(AnneeSurQuatreChiffres(99, 2026), 1999);
  EXPECT_EQ(AnneeSurQuatreChiffres(49, 2040), 2049);  // a fixed latest year does not slide

  // Zero as the latest year selects 50 years back: 2026 - 50 = 1976 is the first year, and 75
  // falls on the last, 2075.
  LireAnneePivot(2026, 0);  // no latest year: the window of 50 years
  EXPECT_EQ(FenetreAnneesDeuxChiffres, 50);
  EXPECT_EQ(AnneeSurQuatreChiffres(76, 2026), 1976);
  EXPECT_EQ(AnneeSurQuatreChiffres(75, 2026), 2075);
  EXPECT_EQ(AnneeSurQuatreChiffres(2026, 2026), 2026);  // four digits stay
  // The window is a global that outlives this test, so the 50 years set above are replaced.
  LireAnneePivot();
}

// A plain TEST, so SetUp opens nothing. Without a registry, reads give an empty text, writes do
// nothing and the window keeps the bounds it was given.
TEST(ParamRegistreSansRegistre, RienNeCasse) {
  LibererRegistre();
  QString v = "x";
  LireParametreSession("Base 1", v);
  EXPECT_TRUE(v.isEmpty());
  EcrireParametreSession("Base 1", "y");
  AjouterBaseRecente("/srv/a.kal");
  PlacementFenetre f{QRect(1, 2, 3, 4), false};
  RestaurerFenetrePrincipale(f);
  EXPECT_EQ(f.Bornes, QRect(1, 2, 3, 4));
}
