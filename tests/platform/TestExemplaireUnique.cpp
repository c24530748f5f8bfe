#include "ExemplaireUnique.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the probe program as a second start; true when it found a running instance.
bool SecondDemarrage(const QString& Nom, const QString& Dossier) {
  QProcess sonde;
  sonde.start(SONDE_EXEMPLAIRE, {Nom, Dossier});
  // Keep answering the probe's connection while it runs.
  for (int i = 0; i < 500 && !sonde.waitForFinished(10); ++i) QCoreApplication::processEvents();
  EXPECT_EQ(sonde.exitStatus(), QProcess::NormalExit);
  return sonde.exitCode() == 1;
}

TEST(ExemplaireUnique, LeSecondDemarrageActiveLePremier) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  TExemplaireUnique premier("Eskolan Etablissement", dossier.path());
  int activations = 0;
  premier.SurActivation = [&] { ++activations; };
  EXPECT_FALSE(premier.AutreExemplaire());

  EXPECT_TRUE(SecondDemarrage("Eskolan Etablissement", dossier.path()));
  QTRY_COMPARE_WITH_TIMEOUT(activations, 1, 5000);
}

TEST(ExemplaireUnique, UnVerrouAbandonneNeBloquePas) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  // The lock of a process that no longer runs.
  QFile verrou(dossier.filePath("Eskolan Etablissement.lock"));
  ASSERT_TRUE(verrou.open(QIODevice::WriteOnly));
  verrou.write("999999\neskolan\n" + QHostInfo::localHostName().toUtf8() + "\n");
  verrou.close();

  TExemplaireUnique exemplaire("Eskolan Etablissement", dossier.path());
  EXPECT_FALSE(exemplaire.AutreExemplaire());
  EXPECT_FALSE(SecondDemarrage("Autre programme", dossier.path()));
}

TEST(ExemplaireUnique, SansVerrouPossibleLeProgrammeDemarre) {
  TExemplaireUnique exemplaire("Eskolan Etablissement", "/dossier/qui/n/existe/pas");
  EXPECT_FALSE(exemplaire.AutreExemplaire());
}

}  // namespace
