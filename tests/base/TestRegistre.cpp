/*
 * Checks the registry class that keeps Windows-style keys in an ini file. A value is written with
 * EcrireChaine and read back with LireChaine, and after each call Echec tells whether that call
 * succeeded. Most tests give the constructor a file in a temporary folder; the last uses the
 * default constructor, which goes to the user's settings. QSettings opened on the same file shows
 * where the values land.
 */
#include "Registre.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// Full key as callers write it; in the file only 1.1/Session remains as the group.
const QString Session = QStringLiteral("Software\\Orvane\\Eskolan Etablissement\\1.1\\Session");
}

TEST(Registre, ValeurEcriteSousLeGroupeDeLaCle) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString fichier = tmp.filePath("reglages.ini");
  TRegistre r(fichier);
  const QString nom = QStringLiteral("Base génération professeur");
  r.EcrireChaine(Session, nom, QStringLiteral("/home/prof/Copies élèves"));
  EXPECT_FALSE(r.Echec);

  QString lu;
  r.LireChaine(Session, nom, lu);
  EXPECT_FALSE(r.Echec);
  EXPECT_EQ(lu, QStringLiteral("/home/prof/Copies élèves"));

  // Looks the value up by its group path, accents included, without going through LireChaine.
  QSettings brut(fichier, QSettings::IniFormat);
  EXPECT_EQ(brut.value("1.1/Session/" + nom).toString(), QStringLiteral("/home/prof/Copies élèves"));
}

// A value written again as it is stored leaves the file alone (a rewrite makes a new file in its
// place); another value is written.
TEST(Registre, UneValeurDejaEcriteNeReecritPasLeFichier) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString fichier = tmp.filePath("reglages.ini");
  TRegistre r(fichier);
  r.EcrireChaine(Session, "Chemin Executable", "/opt/eskolan/");
  struct stat avant {};
  // Succeeds only if the first write has already reached the disk while r is still open.
  ASSERT_EQ(::stat(QFile::encodeName(fichier).constData(), &avant), 0);
  r.EcrireChaine(Session, "Chemin Executable", "/opt/eskolan/");
  EXPECT_FALSE(r.Echec);
  struct stat apres {};
  ASSERT_EQ(::stat(QFile::encodeName(fichier).constData(), &apres), 0);
  EXPECT_EQ(apres.st_ino, avant.st_ino);
  r.EcrireChaine(Session, "Chemin Executable", "/usr/local/eskolan/");
  EXPECT_FALSE(r.Echec);
  QString lu;
  r.LireChaine(Session, "Chemin Executable", lu);
  EXPECT_EQ(lu, QStringLiteral("/usr/local/eskolan/"));
}

TEST(Registre, ValeurAbsenteOuCasseDifferenteLeveLIndicateur) {
  QTemporaryDir tmp;
  TRegistre r(tmp.filePath("reglages.ini"));
  r.EcrireChaine(Session, "Base 1", "/srv/a.kal");
  // Old text shows that a failed read empties the variable rather than leaving it as it was.
  QString lu = "ancien";
  r.LireChaine(Session, "base 1", lu);  // names are case-sensitive
  EXPECT_TRUE(r.Echec);
  EXPECT_TRUE(lu.isEmpty());
  r.LireChaine(Session + "\\Autre", "Base 1", lu);
  EXPECT_TRUE(r.Echec);
  r.LireChaine(Session, "Base 1", lu);  // a success clears the flag
  EXPECT_FALSE(r.Echec);
  EXPECT_EQ(lu, "/srv/a.kal");
}

// A key outside the program's own branch fails for both writing and reading, with a message after
// the write, and nothing enters the file.
TEST(Registre, CleHorsLogicielRefusee) {
  QTemporaryDir tmp;
  const QString fichier = tmp.filePath("reglages.ini");
  TRegistre r(fichier);
  r.EcrireChaine("Control Panel\\International", "x", "1");
  EXPECT_TRUE(r.Echec);
  EXPECT_FALSE(r.Message.isEmpty());
  QString lu;
  r.LireChaine("Control Panel\\International", "x", lu);
  EXPECT_TRUE(r.Echec);
  EXPECT_TRUE(QSettings(fichier, QSettings::IniFormat).allKeys().isEmpty());
}

TEST(Registre, EcritureImpossibleLeveLIndicateur) {
  // No folder can be created under /proc, so the write must fail. The read must fail too: a value
  // that could not be saved is not given back as if it were stored.
  TRegistre r("/proc/eskolan-inexistant/reglages.ini");
  r.EcrireChaine(Session, "Base 1", "/srv/a.kal");
  EXPECT_TRUE(r.Echec);
  QString lu;
  r.LireChaine(Session, "Base 1", lu);
  EXPECT_TRUE(r.Echec);
}

TEST(Registre, ReglagesDeLUtilisateurSousOrvane) {
  // Only in the run's own scratch folder: never the user's real settings.
  ASSERT_TRUE(QStandardPaths::isTestModeEnabled());
  // Opened first only to learn which file the default constructor will use; the ASSERT below stops
  // the test before any write if that file is not under the temporary folder.
  QSettings utilisateur(QSettings::UserScope, "Orvane", "Eskolan Etablissement");
  ASSERT_TRUE(utilisateur.fileName().startsWith(QDir::tempPath() + QLatin1Char('/')))
      << utilisateur.fileName().toStdString();

  TRegistre r;
  r.EcrireChaine("Software\\Orvane\\Eskolan Etablissement\\1.1\\Main Window", "FullSize", "0");
  EXPECT_FALSE(r.Echec);
  // Brings this object up to date with what r wrote through its own.
  utilisateur.sync();
  EXPECT_EQ(utilisateur.value("1.1/Main Window/FullSize").toString(), "0");
  utilisateur.remove("1.1/Main Window");
}
