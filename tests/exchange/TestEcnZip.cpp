#include "EcnZip.h"

#include "ArchivePython.h"
#include "Compactage.h"
#include "InteractionScriptee.h"
#include "KalFichier.h"
#include "KalShell.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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

// An archive as another tool writes it: Python's zipfile, members and contents given.
void ArchivePython(const QString& Archive, const QStringList& Membres, const QByteArray& Contenu) {
  QProcess p;
  QStringList arguments{QStringLiteral("-c"),
                        QStringLiteral("import sys, zipfile\n"
                                       "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                       "    for m in sys.argv[3:]: z.writestr(m, sys.argv[2] + ' ' + m)\n"),
                        Archive, QString::fromUtf8(Contenu)};
  p.start(QStringLiteral("/usr/bin/python3"), arguments + Membres);
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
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
  // The restored base: the member's name when it is a base, else the archive's with ".kal".
  struct Cas {
    const char* Archive;
    const char* Membre;
    const char* Nom;
  };
  for (Cas c : {Cas{"/b/lycee.kal.zip", "lycee.kal", "lycee.kal"}, Cas{"/b/sauvegarde.zip", "arch.kal", "arch.kal"},
                Cas{"/b/sauvegarde.zip", "dossier/sous/Arch.KAL", "Arch.KAL"},
                Cas{"/b/sauvegarde.zip", "c:\\bases\\arch.kal", "arch.kal"}, Cas{"/b/Prof.zip", "Martin.tut", "Martin.tut"},
                Cas{"/b/sauvegarde.zip", "notes.dat", "sauvegarde.kal"}, Cas{"/b/lycee.kal.zip", "notes.dat", "lycee.kal"},
                Cas{"/b/SAUVE.ZIP", "", "SAUVE.kal"}})
    EXPECT_EQ(NomBaseRestauree(c.Archive, c.Membre), QString::fromUtf8(c.Nom)) << c.Archive << " " << c.Membre;
  // The bases among the members, every one of them; none when the archive holds no base.
  auto membres = [](std::initializer_list<const char*> Noms) {
    std::vector<MembreZip> m;
    for (const char* n : Noms) m.push_back({n});
    return m;
  };
  using Indices = std::vector<int>;
  EXPECT_EQ(MembresBases(membres({"arch.kal"})), Indices{0});
  EXPECT_EQ(MembresBases(membres({"arch.kal", "lisezmoi.txt"})), Indices{0});
  EXPECT_EQ(MembresBases(membres({"a.txt", "b.txt", "arch.kal"})), Indices{2});
  EXPECT_EQ(MembresBases(membres({"a.kal", "b.TUT", "c.csv", "d/e.Kal"})), (Indices{0, 1, 3}));
  EXPECT_EQ(MembresBases(membres({"a.txt", "b.txt"})), Indices{});
  EXPECT_EQ(MembresBases(membres({"dossier.kal/", ".kal", "kal", "a.kal.txt"})), Indices{});
  std::vector<MembreZip> lien = membres({"lien.kal"});
  lien[0].Lien = true;
  EXPECT_EQ(MembresBases(lien), Indices{});
  EXPECT_EQ(MembresBases({}), Indices{});
}

// A name already taken gets a number; nothing is overwritten.
TEST_F(EcnZipTest, UnNomPrisEstNumerote) {
  EXPECT_EQ(CheminLibre(D.path(), "arch.kal"), D.filePath("arch.kal"));
  Ecrire(D.filePath("arch.kal"), "x");
  EXPECT_EQ(CheminLibre(D.path(), "arch.kal"), D.filePath("arch (2).kal"));
  Ecrire(D.filePath("arch (2).kal"), "x");
  EXPECT_EQ(CheminLibre(D.path(), "arch.kal"), D.filePath("arch (3).kal"));
}

// Archives written by another tool, named without ".kal": the base is restored under the
// member's name (or the archive's with ".kal"), numbered beside a file of that name, and the
// message tells where it went.
TEST_F(EcnZipTest, UneArchiveDAutreOutilDonneUneBaseNommee) {
  struct Cas {
    const char* Archive;
    QStringList Membres;
    const char* Deja;  // a file already in the folder, kept
    const char* Restauree;
    const char* Membre;  // the member restored
  };
  const Cas cas[] = {{"sauvegarde.zip", {"arch.kal"}, nullptr, "arch.kal", "arch.kal"},
                     {"sauvegarde.zip", {"arch.kal"}, "arch.kal", "arch (2).kal", "arch.kal"},
                     {"copie.zip", {"lisezmoi.txt", "base/Lycee.kal", "autre.txt"}, nullptr, "Lycee.kal", "base/Lycee.kal"}};
  int n = 0;
  for (const Cas& c : cas) {
    QTemporaryDir dossier;
    const QString archive = D.filePath(QString::number(++n) + QLatin1Char('/') + QString::fromUtf8(c.Archive));
    ASSERT_TRUE(QDir(D.path()).mkpath(QString::number(n)));
    ASSERT_NO_FATAL_FAILURE(ArchivePython(archive, c.Membres, "base"));
    if (c.Deja != nullptr) Ecrire(dossier.filePath(c.Deja), "a garder");
    Interaction.Messages.clear();
    Interaction.Reponses = {mrNo};
    Dialogues.Reponses = {archive, dossier.path()};
    EXPECT_EQ(ArchiverRestaurerBase(false, &Dialogues), QString()) << "Non: rien à ouvrir";
    const QString restauree = dossier.filePath(QString::fromUtf8(c.Restauree));
    EXPECT_EQ(Lire(restauree), QByteArray("base ") + c.Membre) << c.Archive;
    if (c.Deja != nullptr) EXPECT_EQ(Lire(dossier.filePath(c.Deja)), "a garder");
    ASSERT_EQ(Interaction.Messages.size(), 1u) << c.Archive;
    EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("La base a été récupérée dans le fichier ") +
                                           QDir::toNativeSeparators(restauree) +
                                           QString::fromUtf8(".\nVoulez-vous l'ouvrir ?"));
    // "Oui": the command hands the base back to be opened.
    Interaction.Reponses = {mrYes};
    Dialogues.Reponses = {archive, dossier.path()};
    const QString ouverte = ArchiverRestaurerBase(false, &Dialogues);
    EXPECT_TRUE(ouverte.startsWith(dossier.path())) << ouverte.toStdString();
    EXPECT_NE(ouverte, restauree) << "pas d'écrasement";
    EXPECT_EQ(Lire(ouverte), QByteArray("base ") + c.Membre);
  }
}

// Archives of another tool: without a base (a text, a text and a csv, a link named as a base,
// nothing at all) they are refused and nothing is written; with several bases each is
// restored under its own name, all named in the message, and none is offered to open.
TEST_F(EcnZipTest, UneArchiveSansBaseEstRefuseeEtPlusieursBasesSontToutesRecuperees) {
  const struct Cas {
    const char* Archive;
    QStringList Membres;
    QStringList Restaurees;  // the files written, in the message's order; none: refused
  } cas[] = {
      {"notes.zip", {"notes.txt=des notes"}, {}},
      {"textes.zip", {"lisezmoi.txt=lisez", "eleves.csv=NOM;PRENOM"}, {}},
      {"lien.zip", {"Lycee.kal->../../etc/passwd"}, {}},
      {"vide.zip", {}, {}},
      {"deux.zip", {"Nord.kal=base nord", "Sud.kal=base sud"}, {"Nord.kal", "Sud.kal"}},
      {"trois.zip", {"a/Nord.kal=base a", "lisezmoi.txt=x", "b/Nord.kal=base b", "Est.TUT=copie"},
       {"Nord.kal", "Nord (2).kal", "Est.TUT"}},
  };
  const QByteArray contenus[][3] = {{}, {}, {}, {}, {"base nord", "base sud"}, {"base a", "base b", "copie"}};
  int n = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Archive);
    QTemporaryDir dossier;
    const QString archive = D.filePath(QString::fromUtf8(c.Archive));
    ASSERT_NO_FATAL_FAILURE(ArchivePython(archive, c.Membres));
    Interaction.Messages.clear();
    Interaction.Reponses = {mrYes};
    Dialogues.Reponses = {archive, dossier.path()};
    EXPECT_EQ(ArchiverRestaurerBase(false, &Dialogues), QString()) << "rien à ouvrir";
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name),
              [&] {
                QStringList l = c.Restaurees;
                l.sort();
                return l;
              }());
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    if (c.Restaurees.isEmpty()) {
      EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("L'archive ") + archive +
                                             QString::fromUtf8(" ne contient aucune base (fichier .kal ou .tut) : "
                                                               "rien n'a été récupéré."));
      EXPECT_EQ(Interaction.Genres[0], GenreAlerte);
    } else {
      QString attendu = QStringLiteral("Les ") + QString::number(c.Restaurees.size()) +
                        QString::fromUtf8(" bases de l'archive ont été récupérées dans les fichiers :");
      for (int i = 0; i < c.Restaurees.size(); ++i) {
        attendu += u'\n' + dossier.filePath(c.Restaurees[i]);
        EXPECT_EQ(Lire(dossier.filePath(c.Restaurees[i])), contenus[n][i]) << c.Restaurees[i].toStdString();
      }
      EXPECT_EQ(Interaction.Messages[0], attendu);
    }
    ++n;
  }
}

TEST_F(EcnZipTest, ArchiverPuisRestaurerSousUnAutreNom) {
  Ecrire(D.filePath("lycee.kal"), "contenu de la base");
  // The archive goes into the folder chosen, under the proposed name; the message says where.
  ASSERT_TRUE(QDir(D.path()).mkdir("archives"));
  Dialogues.Reponses = {D.filePath("lycee.kal"), D.filePath("archives")};
  EXPECT_EQ(ArchiverRestaurerBase(true, &Dialogues), QString());
  EXPECT_EQ(Dialogues.Titres, (QStringList{QString::fromUtf8("Choix de la base à archiver"),
                                           QString::fromUtf8("Choix du répertoire où archiver et compacter la base.")}));
  EXPECT_EQ(Dialogues.Repertoires.size(), 1) << "un dossier est demandé";
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("La base a été archivée dans le fichier ") +
                                         QDir::toNativeSeparators(D.filePath("archives/lycee.kal.zip")) + QLatin1Char('.'));
  ASSERT_TRUE(QFile::rename(D.filePath("archives/lycee.kal.zip"), D.filePath("lycee.kal.zip")));
  Interaction.Messages.clear();
  Dialogues.Repertoires.clear();
  std::vector<MembreZip> membres;
  QString erreur;
  ASSERT_TRUE(LireMembresZip(D.filePath("lycee.kal.zip"), membres, erreur));
  ASSERT_EQ(membres.size(), 1u);
  EXPECT_EQ(membres[0].Nom, "lycee.kal");

  // The restore asks for a folder, not a file, and writes the base there under its own name.
  ASSERT_TRUE(QDir(D.path()).mkdir("restaurees"));
  Interaction.Reponses = {mrNo};
  Dialogues.Reponses = {D.filePath("lycee.kal.zip"), D.filePath("restaurees")};
  ArchiverRestaurerBase(false, &Dialogues);
  EXPECT_TRUE(Dialogues.Noms.empty()) << "aucun nom de fichier demandé";
  EXPECT_EQ(Dialogues.Repertoires, QStringList{QString::fromUtf8("Choix du répertoire où décompacter l'archive")});
  EXPECT_EQ(Lire(D.filePath("restaurees/lycee.kal")), "contenu de la base");
  EXPECT_EQ(QDir(D.filePath("restaurees")).entryList(QDir::Files), QStringList{"lycee.kal"});
}

TEST_F(EcnZipTest, LaBaseOuverteModifieeEstProposeeALEnregistrement) {
  Ecrire(D.filePath("ouverte.kal"), "x");
  FichierKAL.FixerCharge(true);
  FichierKAL.FixerNomFichier("ouverte.kal");
  FichierKAL.FixerModifie(true);
  Interaction.Reponses = {mrNo};
  Dialogues.Reponses = {D.filePath("ouverte.kal"), D.path()};
  ArchiverRestaurerBase(true, &Dialogues);
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Désirez vous enregistrer votre base"));
  EXPECT_TRUE(QFile::exists(D.filePath("ouverte.kal.zip")));
  FichierKAL.FixerCharge(false);
}

TEST_F(EcnZipTest, RienNEstEcraseSansLaQuestion) {
  Ecrire(D.filePath("b.kal"), "nouvelle");
  Ecrire(D.filePath("b.kal.zip"), "ancienne archive");
  // Archive: "Non" keeps the old archive.
  Interaction.Reponses = {mrNo};
  Dialogues.Reponses = {D.filePath("b.kal"), D.path()};
  ArchiverRestaurerBase(true, &Dialogues);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Le fichier ") + D.filePath("b.kal.zip") +
                                         QString::fromUtf8(" est present sur le disque, désirez vous l'ecraser."));
  EXPECT_EQ(Lire(D.filePath("b.kal.zip")), "ancienne archive");
  // "Oui": replaced by the new archive.
  Interaction.Reponses = {mrYes};
  Dialogues.Reponses = {D.filePath("b.kal"), D.path()};
  ArchiverRestaurerBase(true, &Dialogues);
  std::vector<MembreZip> membres;
  QString erreur;
  ASSERT_TRUE(LireMembresZip(D.filePath("b.kal.zip"), membres, erreur));
  // Restore beside the base of the same name: the base is kept, the restored one numbered.
  Interaction.Messages.clear();
  Interaction.Reponses = {mrNo};
  Dialogues.Reponses = {D.filePath("b.kal.zip"), D.path()};
  ArchiverRestaurerBase(false, &Dialogues);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].contains(QDir::toNativeSeparators(D.filePath("b (2).kal"))));
  EXPECT_EQ(Lire(D.filePath("b.kal")), "nouvelle");
  EXPECT_EQ(Lire(D.filePath("b (2).kal")), "nouvelle");
  // A broken archive: told, nothing written.
  Ecrire(D.filePath("casse.zip"), "PK pas une archive");
  Interaction.Messages.clear();
  Dialogues.Reponses = {D.filePath("casse.zip"), D.path()};
  const QStringList avant = QDir(D.path()).entryList(QDir::Files);
  ArchiverRestaurerBase(false, &Dialogues);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].startsWith("Archive illisible"));
  // The zip library's reason, in French.
  EXPECT_TRUE(Interaction.Messages[0].endsWith(QString::fromUtf8("(ce fichier n'est pas une archive zip)")))
      << Interaction.Messages[0].toStdString();
  EXPECT_EQ(QDir(D.path()).entryList(QDir::Files), avant);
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
