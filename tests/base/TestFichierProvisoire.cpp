// A file written outside the base takes its name only when whole: the earlier file of that name
// survives an error, a full disk and a kill, and what a killed writing left goes at the next one.
#include "EcrituresInterrompues.h"
#include "FichierProvisoire.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

class FichierProvisoire : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    Final = Dossier.filePath(u"Bulletins 3A.pdf"_s);
    EcrireOctets(Final, Ancien);
    QFile::setPermissions(Final, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  }
  QTemporaryDir Dossier;
  QString Final;
  const QByteArray Ancien = "ancien document";
};

TEST_F(FichierProvisoire, LeFichierPrendSonNomSeulementUneFoisMisEnPlace) {
  const QFile::Permissions droits = QFile::permissions(Final);
  {
    TFichierProvisoire f(Final);
    ASSERT_TRUE(f.Cree()) << f.Erreur().toStdString();
    EXPECT_EQ(QFileInfo(f.Chemin()).absolutePath(), QFileInfo(Final).absolutePath()) << "beside the final name";
    EXPECT_TRUE(EstNomProvisoire(QFileInfo(f.Chemin()).fileName()));
    ASSERT_EQ(::write(f.Handle(), "nouveau", 7), 7);
    EXPECT_EQ(OctetsDe(Final), Ancien) << "not in place yet";
    EXPECT_TRUE(f.MettreEnPlace()) << f.Erreur().toStdString();
  }
  EXPECT_EQ(OctetsDe(Final), "nouveau");
  EXPECT_EQ(QFile::permissions(Final), droits) << "the earlier file's permissions";
  EXPECT_TRUE(FichiersProvisoires(Dossier.path()).isEmpty());
}

// Abandoned, failed on a full disk, killed: the earlier file as it was.
TEST_F(FichierProvisoire, UneEcritureQuiNAboutitPasLaisseLAncienFichier) {
  {
    TFichierProvisoire f(Final);
    ASSERT_EQ(::write(f.Handle(), "moitié", 6), 6);
  }
  EXPECT_EQ(OctetsDe(Final), Ancien);
  EXPECT_TRUE(FichiersProvisoires(Dossier.path()).isEmpty()) << "abandoned: nothing left";

  QString erreur;
  {
    DisquePlein plein(4096);
    EXPECT_FALSE(EcrireFichierEntier(Final, QByteArray(10000, 'x'), erreur));
  }
  EXPECT_EQ(erreur, TexteErreurSysteme(EFBIG));
  EXPECT_EQ(OctetsDe(Final), Ancien);
  EXPECT_TRUE(FichiersProvisoires(Dossier.path()).isEmpty()) << "full disk: nothing left";

  EXPECT_TRUE(TueePendant([this] {
    TFichierProvisoire f(Final);
    if (::write(f.Handle(), "moitié", 6) == 6) Tuer();
  }));
  EXPECT_EQ(OctetsDe(Final), Ancien);
  EXPECT_EQ(FichiersProvisoires(Dossier.path()).size(), 1) << "a kill leaves its provisional file";
}

// The next writing in the folder removes what a killed one left, never a writing in progress
// nor a file of another kind.
TEST_F(FichierProvisoire, LaSuivanteEnleveLesRestesDUneEcritureTuee) {
  ASSERT_TRUE(TueePendant([this] {
    TFichierProvisoire f(Dossier.filePath(u"archive.zip"_s));
    Tuer();
  }));
  const QStringList reste = FichiersProvisoires(Dossier.path());
  ASSERT_EQ(reste.size(), 1);
  const QStringList autres = {u"notes.provisoire"_s, u"x.ABCDEFGHIJ.provisoire"_s, u"x.abcdefghi.provisoire"_s,
                              u".abcdefghij.provisoire"_s};
  for (const QString& n : autres) EcrireOctets(Dossier.filePath(n), "à garder");
  TFichierProvisoire enCours(Dossier.filePath(u"en cours.pdf"_s));
  ASSERT_TRUE(enCours.Cree());

  QString erreur;
  ASSERT_TRUE(EcrireFichierEntier(Final, "nouveau", erreur)) << erreur.toStdString();
  EXPECT_EQ(OctetsDe(Final), "nouveau");
  EXPECT_EQ(FichiersProvisoires(Dossier.path()), QStringList{QFileInfo(enCours.Chemin()).fileName()});
  for (const QString& n : autres) EXPECT_TRUE(QFile::exists(Dossier.filePath(n))) << n.toStdString();
  EXPECT_TRUE(enCours.MettreEnPlace());
}

}  // namespace
