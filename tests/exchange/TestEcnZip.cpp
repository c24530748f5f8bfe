#include "EcnZip.h"

#include "Compactage.h"
#include "InteractionScriptee.h"
#include "KalFichier.h"
#include "KalShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

class DialoguesScriptes : public TDialoguesArchive {
 public:
  std::deque<QString> Reponses;  // an empty answer cancels
  QStringList Titres, Noms, Filtres;
  bool Ouvrir(const QString&, const QString& Titre, const QString& Filtre, QString& Chemin) override {
    Titres << Titre;
    Filtres << Filtre;
    return Repondre(Chemin);
  }
  bool Enregistrer(const QString&, const QString& Titre, const QString& Filtre, const QString& Nom,
                   QString& Chemin) override {
    Titres << Titre;
    Filtres << Filtre;
    Noms << Nom;
    return Repondre(Chemin);
  }
  bool Repertoire(const QString&, const QString& Titre, QString& Chemin) override {
    Titres << Titre;
    Repertoires << Titre;
    return Repondre(Chemin);
  }
  QStringList Repertoires;  // the titles of the folder questions

 private:
  bool Repondre(QString& Chemin) {
    if (Reponses.empty()) return false;
    Chemin = Reponses.front();
    Reponses.pop_front();
    return !Chemin.isEmpty();
  }
};

void Ecrire(const QString& Chemin, const QByteArray& Contenu) {
  QFile f(Chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Contenu);
}

QByteArray Lire(const QString& Chemin) {
  QFile f(Chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EcnZipTest : public ::testing::Test {
 protected:
  QTemporaryDir D;
  InteractionScriptee Interaction;
  DialoguesScriptes Dialogues;
  void SetUp() override {
    FixerInteraction(&Interaction);
    LibererBase();
    FichierKAL.FixerRepertoire(D.path());
  }
  void TearDown() override { FixerInteraction(nullptr); }
};

TEST(EcnZip, NomsProposes) {
  EXPECT_EQ(NomArchiveProposee("/b/lycee.kal"), "/b/lycee.kal.zip");
  struct Cas {
    const char* Archive;
    const char* Nom;
    const char* Filtre;
  };
  for (Cas c : {Cas{"/b/lycee.kal.zip", "/b/lycee.kal_Archive.kal", "Fichiers Eskolan (*.KAL)|*.KAL"},
                Cas{"/b/Prof.TUT.zip", "/b/Prof.TUT_Archive.tut", "Fichiers Tutorin (*.TUT)|*.TUT"},
                Cas{"/b/divers.zip", "/b/divers_Archive.???", "Fichiers Indéterminés (*.*)|*.*"}}) {
    QString filtre;
    EXPECT_EQ(NomRestaurationProposee(c.Archive, &filtre), QString::fromUtf8(c.Nom));
    EXPECT_EQ(filtre, QString::fromUtf8(c.Filtre));
  }
}

TEST_F(EcnZipTest, ArchiverPuisRestaurerSousUnAutreNom) {
  Ecrire(D.filePath("lycee.kal"), "contenu de la base");
  Dialogues.Reponses = {D.filePath("lycee.kal"), D.filePath("lycee.kal.zip")};
  ArchiverRestaurerBase(true, &Dialogues);
  EXPECT_EQ(Dialogues.Noms.value(0), D.filePath("lycee.kal.zip"));
  EXPECT_EQ(Dialogues.Titres.value(0), QString::fromUtf8("Choix de la base à archiver"));
  EXPECT_TRUE(Interaction.Messages.empty());
  std::vector<MembreZip> membres;
  QString erreur;
  ASSERT_TRUE(LireMembresZip(D.filePath("lycee.kal.zip"), membres, erreur));
  ASSERT_EQ(membres.size(), 1u);
  EXPECT_EQ(membres[0].Nom, "lycee.kal");

  // The restore asks for a folder, not a file, and writes the proposed name there.
  ASSERT_TRUE(QDir(D.path()).mkdir("restaurees"));
  Dialogues.Reponses = {D.filePath("lycee.kal.zip"), D.filePath("restaurees")};
  ArchiverRestaurerBase(false, &Dialogues);
  EXPECT_EQ(Dialogues.Noms.size(), 1) << "aucun nom de fichier demandé";
  EXPECT_EQ(Dialogues.Repertoires, QStringList{QString::fromUtf8("Choix du répertoire où décompacter l'archive")});
  EXPECT_EQ(Lire(D.filePath("restaurees/lycee.kal_Archive.kal")), "contenu de la base");
  EXPECT_EQ(QDir(D.filePath("restaurees")).entryList(QDir::Files), QStringList{"lycee.kal_Archive.kal"});
}

TEST_F(EcnZipTest, LaBaseOuverteModifieeEstProposeeALEnregistrement) {
  Ecrire(D.filePath("ouverte.kal"), "x");
  FichierKAL.FixerCharge(true);
  FichierKAL.FixerNomFichier("ouverte.kal");
  FichierKAL.FixerModifie(true);
  Interaction.Reponses = {mrNo};
  Dialogues.Reponses = {D.filePath("ouverte.kal"), D.filePath("ouverte.kal.zip")};
  ArchiverRestaurerBase(true, &Dialogues);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Désirez vous enregistrer votre base"));
  EXPECT_TRUE(QFile::exists(D.filePath("ouverte.kal.zip")));
  FichierKAL.FixerCharge(false);
}

TEST_F(EcnZipTest, RienNEstEcraseSansLaQuestion) {
  Ecrire(D.filePath("b.kal"), "nouvelle");
  Ecrire(D.filePath("b.kal.zip"), "ancienne archive");
  // Archive: "Non" keeps the old archive.
  Interaction.Reponses = {mrNo};
  Dialogues.Reponses = {D.filePath("b.kal"), D.filePath("b.kal.zip")};
  ArchiverRestaurerBase(true, &Dialogues);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Le fichier ") + D.filePath("b.kal.zip") +
                                         QString::fromUtf8(" est present sur le disque, désirez vous l'ecraser."));
  EXPECT_EQ(Lire(D.filePath("b.kal.zip")), "ancienne archive");
  // "Oui": replaced by the new archive.
  Interaction.Reponses = {mrYes};
  Dialogues.Reponses = {D.filePath("b.kal"), D.filePath("b.kal.zip")};
  ArchiverRestaurerBase(true, &Dialogues);
  std::vector<MembreZip> membres;
  QString erreur;
  ASSERT_TRUE(LireMembresZip(D.filePath("b.kal.zip"), membres, erreur));
  // Restore over an existing file: "Non" keeps it.
  Ecrire(D.filePath("b.kal_Archive.kal"), "a garder");
  Interaction.Reponses = {mrNo};
  Dialogues.Reponses = {D.filePath("b.kal.zip"), D.path()};
  ArchiverRestaurerBase(false, &Dialogues);
  EXPECT_EQ(Interaction.Messages.back(), QString::fromUtf8("Le fichier ") + D.filePath("b.kal_Archive.kal") +
                                             QString::fromUtf8(" est present sur le disque, désirez vous l'ecraser."));
  EXPECT_EQ(Lire(D.filePath("b.kal_Archive.kal")), "a garder");
  // A broken archive: told, the file kept.
  Ecrire(D.filePath("casse.zip"), "PK pas une archive");
  Ecrire(D.filePath("casse_Archive.???"), "a garder");
  Interaction.Messages.clear();
  Interaction.Reponses = {mrYes};
  Dialogues.Reponses = {D.filePath("casse.zip"), D.path()};
  ArchiverRestaurerBase(false, &Dialogues);
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_TRUE(Interaction.Messages[1].startsWith("Archive illisible"));
  // The zip library's reason, in French.
  EXPECT_TRUE(Interaction.Messages[1].endsWith(QString::fromUtf8("(ce fichier n'est pas une archive zip)")))
      << Interaction.Messages[1].toStdString();
  EXPECT_EQ(Lire(D.filePath("casse_Archive.???")), "a garder");
}

TEST_F(EcnZipTest, AnnulerUnDialogueNeFaitRien) {
  Ecrire(D.filePath("b.kal"), "x");
  for (std::deque<QString> r : {std::deque<QString>{}, std::deque<QString>{D.filePath("b.kal")}}) {
    for (bool archive : {true, false}) {
      Dialogues.Reponses = r;
      ArchiverRestaurerBase(archive, &Dialogues);
    }
  }
  EXPECT_EQ(QDir(D.path()).entryList(QDir::Files), QStringList({"b.kal"}));
  EXPECT_TRUE(Interaction.Messages.empty());
}

}  // namespace
