/*
 * Checks the flags, name and folder that a TFichier holds, the callbacks its setters fire, and the
 * free path functions declared with it. Tests that care about event order go through FichierTrace,
 * which hooks three callbacks into one log that is compared as a whole and cleared between steps.
 * Path tests work on real entries in a temporary folder that goes away with the test. The last
 * test also deletes the application data folder, so it first asserts that QStandardPaths is in
 * test mode.
 */
#include "VclFichi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A file state whose events are written down in the order they fire.
struct FichierTrace {
  TFichier Fichier;
  std::vector<std::string> Evenements;
  // The handlers capture this and compare the sender with the member's address. That holds for the
  // life of the trace because a QObject member can be neither copied nor moved.
  FichierTrace() {
    auto noter = [this](const char* Nom) {
      return [this, Nom](QObject* Sender) {
        EXPECT_EQ(Sender, &Fichier);
        Evenements.push_back(Nom);
      };
    };
    Fichier.OnCharge = noter("Charge");
    Fichier.OnModifie = noter("Modifie");
    Fichier.OnNomFichier = noter("NomFichier");
  }
};

using Evts = std::vector<std::string>;

}  // namespace

TEST(VclFichi, EtatInitial) {
  TFichier f;
  EXPECT_FALSE(f.Consulte() || f.Charge() || f.Modifie() || f.Active());
  EXPECT_TRUE(f.Repertoire().isEmpty());
  EXPECT_TRUE(f.NomFichier().isEmpty());
}

// Unloading also clears the modified flag by itself: FixerModifie(false) is never called here, yet
// the second Modifie event fires, after Charge.
TEST(VclFichi, DechargerUnFichierModifieAnnonceChargepuisModifie) {
  FichierTrace t;
  t.Fichier.FixerCharge(true);
  t.Fichier.FixerModifie(true);
  t.Fichier.FixerModifie(true);  // unchanged: nothing
  EXPECT_EQ(t.Evenements, (Evts{"Charge", "Modifie"}));
  t.Evenements.clear();
  t.Fichier.FixerCharge(false);
  EXPECT_EQ(t.Evenements, (Evts{"Charge", "Modifie"}));
  EXPECT_FALSE(t.Fichier.Modifie());
}

// The file was never loaded, so FixerCharge(false) changes nothing and returns without its side
// effect: the modified flag set beforehand survives.
TEST(VclFichi, DechargerUnFichierDejaDechargeNeFaitRien) {
  FichierTrace t;
  t.Fichier.FixerModifie(true);
  t.Evenements.clear();
  t.Fichier.FixerCharge(false);
  EXPECT_TRUE(t.Evenements.empty());
  EXPECT_TRUE(t.Fichier.Modifie());
}

// Three calls give two events: the repeated name is dropped, while a change of case alone counts
// as a new name.
TEST(VclFichi, NomFichierComparaisonExacte) {
  FichierTrace t;
  t.Fichier.FixerNomFichier("Lycee.kal");
  t.Fichier.FixerNomFichier("Lycee.kal");
  t.Fichier.FixerNomFichier("LYCEE.kal");
  EXPECT_EQ(t.Evenements, (Evts{"NomFichier", "NomFichier"}));
  EXPECT_EQ(t.Fichier.NomFichier(), "LYCEE.kal");
}

TEST(VclFichi, ProprietesSimplesSansEvenement) {
  FichierTrace t;
  t.Fichier.FixerConsulte(true);
  t.Fichier.FixerActive(true);
  t.Fichier.FixerRepertoire("/srv/bases");
  EXPECT_TRUE(t.Fichier.Consulte());
  EXPECT_TRUE(t.Fichier.Active());
  EXPECT_TRUE(t.Evenements.empty());
}

// One final separator is dropped on the way in, for relative paths too, but "/" is kept because
// removing it would leave an empty path.
TEST(VclFichi, RepertoireSansSeparateurFinalSaufALaRacine) {
  struct Cas {
    const char* ecrit;
    const char* lu;
  } cas[] = {{"/srv/Bases/", "/srv/Bases"}, {"/srv/Bases", "/srv/Bases"}, {"/", "/"}, {"", ""}, {"bases/", "bases"}};
  for (const Cas& c : cas) {
    TFichier f;
    f.FixerRepertoire(QString::fromUtf8(c.ecrit));
    EXPECT_EQ(f.Repertoire(), QString::fromUtf8(c.lu)) << c.ecrit;
  }
}

// QObject::setProperty returns true only for a property declared in the class; an unknown name
// would become a dynamic property and return false. The trace then shows that writing by name
// fires the same event and trims the same separator as the setters.
TEST(VclFichi, ProprietesPublieesPassentParLesMemesRegles) {
  FichierTrace t;
  EXPECT_TRUE(t.Fichier.setProperty("Charge", true));
  EXPECT_TRUE(t.Fichier.setProperty("Repertoire", QStringLiteral("/srv/Bases/")));
  EXPECT_EQ(t.Fichier.property("Repertoire").toString(), "/srv/Bases");
  EXPECT_EQ(t.Evenements, (Evts{"Charge"}));
}

TEST(VclFichi, DestructionSansEvenement) {
  int appels = 0;
  {
    TFichier f;
    f.FixerCharge(true);
    f.FixerModifie(true);
    // Hooked after the setters have run, so only the destructor could still raise the count. The
    // counter lives outside the block because it must outlive f.
    f.OnCharge = f.OnModifie = [&appels](QObject*) { ++appels; };
  }
  EXPECT_EQ(appels, 0);
}

TEST(VclFichi, DetruitAvecSonProprietaire) {
  auto* proprietaire = new QObject;
  auto* f = new TFichier(proprietaire);
  EXPECT_EQ(f->parent(), proprietaire);
  // The parent deletes its children, so f must not be used or deleted after this; a second delete
  // would be a double free.
  delete proprietaire;
}

TEST(VclFichi, ConcatenerChemin) {
  struct Cas {
    const char* dossier;
    const char* nom;
    const char* chemin;
  } cas[] = {
      {"/srv/A/", "b.cfg", "/srv/A/b.cfg"},
      {"/srv/A", "b.cfg", "/srv/A/b.cfg"},
      {"", "b.cfg", "b.cfg"},
      {"/", "b.cfg", "/b.cfg"},
      {"/srv/A//", "b.cfg", "/srv/A//b.cfg"},  // one separator removed, nothing else
  };
  for (const Cas& c : cas) {
    // Starts non-empty to show that the result replaces the old content instead of being appended
    // to it.
    QString r = "x";
    ConcatenerChemin(r, QString::fromUtf8(c.dossier), QString::fromUtf8(c.nom));
    EXPECT_EQ(r, QString::fromUtf8(c.chemin)) << c.dossier << " + " << c.nom;
  }
}

TEST(VclFichi, CheminExisteDistingueLaCasse) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  ASSERT_TRUE(QDir(tmp.path()).mkdir("DOSSIER"));
  QFile fichier(tmp.filePath("Base.kal"));
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.close();
  // The link's target is never created. QFile::exists follows links and would answer false for it,
  // so the check below tells a lookup of the entry itself from a lookup of its target.
  ASSERT_TRUE(QFile::link(tmp.filePath("absent"), tmp.filePath("lien")));

  EXPECT_TRUE(CheminExiste(tmp.filePath("DOSSIER")));
  EXPECT_FALSE(CheminExiste(tmp.filePath("Dossier")));
  EXPECT_TRUE(CheminExiste(tmp.filePath("Base.kal")));
  EXPECT_FALSE(CheminExiste(tmp.filePath("base.kal")));
  EXPECT_TRUE(CheminExiste(tmp.filePath("lien")));  // an entry, even if it leads nowhere
  EXPECT_FALSE(CheminExiste(tmp.filePath("rien")));
  EXPECT_TRUE(CheminExiste(tmp.filePath("rien/")));  // empty last component
  EXPECT_TRUE(CheminExiste(""));
  EXPECT_TRUE(CheminExiste("/"));
}

TEST(VclFichi, RepertoireExecutableEcrivableSinonDonneesUtilisateur) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  EXPECT_EQ(ChoisirRepertoireExecutable(tmp.path()), QDir::cleanPath(tmp.path()));
  EXPECT_EQ(ChoisirRepertoireExecutable(tmp.path() + "/"), QDir::cleanPath(tmp.path()));

  const QString donnees = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  ASSERT_TRUE(QStandardPaths::isTestModeEnabled());
  // Starting without the folder is what lets the isDir check below prove that the call created it.
  // The test-mode assertion must stay before this line, or a user's real data would be deleted.
  QDir(donnees).removeRecursively();
  EXPECT_EQ(ChoisirRepertoireExecutable(tmp.filePath("absent")), donnees);
  EXPECT_TRUE(QFileInfo(donnees).isDir());  // created
  QFile fichier(tmp.filePath("pas-un-dossier"));
  ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
  fichier.close();
  // A plain file is refused like a missing folder, and so is a null path: each falls back to the
  // data folder.
  EXPECT_EQ(ChoisirRepertoireExecutable(fichier.fileName()), donnees);
  EXPECT_EQ(ChoisirRepertoireExecutable(QString()), donnees);

  // The test program's folder is the build tree, which is writable.
  EXPECT_EQ(RepertoireExecutable(), QDir::cleanPath(QCoreApplication::applicationDirPath()));
}
