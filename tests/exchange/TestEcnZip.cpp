#include "EcnZip.h"

#include "ArchivePython.h"
#include "Compactage.h"
#include "EcrituresInterrompues.h"
#include "EnteteAncienne.h"
#include "InteractionScriptee.h"
#include "KalFichier.h"
#include "KalEleve.h"
#include "KalJourFerie.h"
#include "KalShell.h"

#include "Chaines.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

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

// A base as the program writes it: a new school of that name and its 40 students.
QByteArray OctetsDUneBase(const char* Etablissement) {
  EXPECT_TRUE(NouvelleBase());
  NomEtablissement.Affecter(QString::fromUtf8(Etablissement));
  for (int i = 1; i <= 40; ++i) {
    TypeEleve e{};
    e.Nom = "ELEVE" + std::to_string(i);
    e.Prenoms = "Camille";
    EXPECT_TRUE(AjouterEleve(e, 0));
  }
  std::vector<uint8_t> octets;
  TFluxEcriture flux(octets);
  EcrireTablesBase(flux);
  LibererBase();
  return QByteArray(reinterpret_cast<const char*>(octets.data()), static_cast<qsizetype>(octets.size()));
}

// An archive whose members are each Taille bytes of zeros (after Debut), deflated once and
// copied: a few hundred kilobytes a member however large it announces itself.
void ArchiveDeZeros(const QString& Archive, const QStringList& Membres, int64_t Taille, const QByteArray& Debut = {}) {
  const QString zeros = Archive + QStringLiteral(".zeros"), modele = Archive + QStringLiteral(".modele");
  {
    QFile f(zeros);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Debut), Debut.size());
    ASSERT_TRUE(f.resize(Taille));  // sparse: no disk used
  }
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(modele).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  ASSERT_GE(zip_file_add(z, "zeros", zip_source_file(z, QFile::encodeName(zeros).constData(), 0, -1), 0), 0);
  ASSERT_EQ(zip_close(z), 0);
  QFile::remove(zeros);
  zip_t* source = zip_open(QFile::encodeName(modele).constData(), ZIP_RDONLY, &code);
  ASSERT_NE(source, nullptr);
  z = zip_open(QFile::encodeName(Archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  for (const QString& m : Membres)
    ASSERT_GE(zip_file_add(z, m.toUtf8().constData(), zip_source_zip(z, source, 0, 0, 0, -1), 0), 0);
  ASSERT_EQ(zip_close(z), 0);
  zip_discard(source);
  QFile::remove(modele);
}

// The files of a folder, sorted.
QStringList Fichiers(const QString& Dossier) {
  return QDir(Dossier).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// The room of the restore as a test gives it: the free bytes answered in turn (the last one
// again once the list is used up), and the cap.
class PlaceScriptee : public TPlaceRestauration {
 public:
  std::deque<int64_t> Libres{int64_t{1} << 40};
  int Questions = 0;
  int64_t OctetsLibres(const QString&) override {
    ++Questions;
    const int64_t l = Libres.front();
    if (Libres.size() > 1) Libres.pop_front();
    return l;
  }
};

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
  void TearDown() override {
    LibererBase();
    FixerInteraction(nullptr);
  }
  // The archive at Archive, holding Membres, restored into Dossier by the command with Reponse to
  // its question; Rendue: what the command returns. The messages noted are this restore's alone.
  void Restaurer(const QString& Archive, const QStringList& Membres, const QString& Dossier, int32_t Reponse,
                 QString& Rendue) {
    ASSERT_NO_FATAL_FAILURE(ArchivePython(Archive, Membres));
    Interaction.Messages.clear();
    Interaction.Genres.clear();
    Interaction.Reponses = {Reponse};
    Dialogues.Reponses = {Archive, Dossier};
    Rendue = ArchiverRestaurerBase(false, &Dialogues);
  }
  // A real base written at Chemin, its bytes returned.
  QByteArray UneBase(const QString& Chemin, const char* Etablissement = "Lycée") {
    const QByteArray octets = OctetsDUneBase(Etablissement);
    Ecrire(Chemin, octets);
    return octets;
  }
};

TEST(EcnZip, NomsProposes) {
  EXPECT_EQ(NomArchiveProposee("/b/lycee.kal"), "/b/lycee.kal.zip");
  // The restored base: the member's name when it is named as a base, else the archive's with ".kal".
  struct Cas {
    const char* Archive;
    const char* Membre;
    const char* Nom;
  };
  for (Cas c : {Cas{"/b/lycee.kal.zip", "lycee.kal", "lycee.kal"}, Cas{"/b/sauvegarde.zip", "arch.kal", "arch.kal"},
                Cas{"/b/sauvegarde.zip", "dossier/sous/Arch.KAL", "Arch.KAL"},
                Cas{"/b/sauvegarde.zip", "c:\\bases\\arch.kal", "arch.kal"}, Cas{"/b/Prof.zip", "Martin.tut", "Martin.tut"},
                Cas{"/b/sauvegarde.zip", "notes.dat", "sauvegarde.kal"}, Cas{"/b/lycee.kal.zip", "notes.dat", "lycee.kal"},
                Cas{"/b/SAUVE.ZIP", "", "SAUVE.kal"},
                // Never a hidden file: a member without a name of its own takes the archive's.
                Cas{"/b/sauvegarde.zip", ".kal", "sauvegarde.kal"}, Cas{"/b/lycee.kal.zip", ".kal", "lycee.kal"},
                Cas{"/b/Prof.zip", "a/.TUT", "Prof.TUT"}, Cas{"/b/sauvegarde.zip", ".lycee.kal", "lycee.kal"},
                Cas{"/b/.zip", "notes.dat", "base.kal"}, Cas{"/b/..kal.zip", "..kal", "base.kal"}})
    EXPECT_EQ(NomBaseRestauree(c.Archive, c.Membre), QString::fromUtf8(c.Nom)) << c.Archive << " " << c.Membre;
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
  const QString source = D.filePath("source");
  const QByteArray base = UneBase(source);
  struct Cas {
    const char* Archive;
    QStringList Membres;
    const char* Deja;  // a file already in the folder, kept
    const char* Restauree;
  };
  const QString b = QLatin1Char('<') + source;
  const Cas cas[] = {{"sauvegarde.zip", {"arch.kal" + b}, nullptr, "arch.kal"},
                     {"sauvegarde.zip", {"arch.kal" + b}, "arch.kal", "arch (2).kal"},
                     {"copie.zip", {"lisezmoi.txt=lisez", "base/Lycee.kal" + b, "autre.txt=x"}, nullptr, "Lycee.kal"}};
  int n = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Restauree);
    QTemporaryDir dossier;
    const QString archive = D.filePath(QString::number(++n) + QLatin1Char('/') + QString::fromUtf8(c.Archive));
    ASSERT_TRUE(QDir(D.path()).mkpath(QString::number(n)));
    ASSERT_NO_FATAL_FAILURE(ArchivePython(archive, c.Membres));
    if (c.Deja != nullptr) Ecrire(dossier.filePath(c.Deja), "a garder");
    Interaction.Messages.clear();
    Interaction.Reponses = {mrNo};
    Dialogues.Reponses = {archive, dossier.path()};
    EXPECT_EQ(ArchiverRestaurerBase(false, &Dialogues), QString()) << "Non: rien à ouvrir";
    const QString restauree = dossier.filePath(QString::fromUtf8(c.Restauree));
    EXPECT_EQ(Lire(restauree), base);
    if (c.Deja != nullptr) {
      EXPECT_EQ(Lire(dossier.filePath(c.Deja)), "a garder");
    }
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("La base a été récupérée dans le fichier ") +
                                           QDir::toNativeSeparators(restauree) +
                                           QString::fromUtf8(".\nVoulez-vous l'ouvrir ?"));
    // "Oui": the command hands the base back to be opened.
    Interaction.Reponses = {mrYes};
    Dialogues.Reponses = {archive, dossier.path()};
    const QString ouverte = ArchiverRestaurerBase(false, &Dialogues);
    EXPECT_TRUE(ouverte.startsWith(dossier.path())) << ouverte.toStdString();
    EXPECT_NE(ouverte, restauree) << "pas d'écrasement";
    EXPECT_EQ(Lire(ouverte), base);
  }
}

// Archives of another tool: without a base (a text, a text and a csv, a link named as a base,
// nothing at all) they are refused and nothing is written; with several bases each is
// restored under its own name, all named in the message, and none is offered to open.
TEST_F(EcnZipTest, UneArchiveSansBaseEstRefuseeEtPlusieursBasesSontToutesRecuperees) {
  const char* const ecoles[] = {"Nord", "Sud", "A", "B", "Est"};
  std::map<QString, QByteArray> bases;
  for (const char* e : ecoles) bases[QString::fromUtf8(e)] = UneBase(D.filePath(QString::fromUtf8(e)), e);
  const auto membre = [this](const char* Nom, const char* Ecole) {
    return QString::fromUtf8(Nom) + QLatin1Char('<') + D.filePath(QString::fromUtf8(Ecole));
  };
  const struct Cas {
    const char* Archive;
    QStringList Membres;
    QStringList Restaurees;  // the files written, in the message's order; none: refused
    QStringList Ecoles;      // the base each holds
  } cas[] = {
      {"notes.zip", {"notes.txt=des notes"}, {}, {}},
      {"textes.zip", {"lisezmoi.txt=lisez", "eleves.csv=NOM;PRENOM"}, {}, {}},
      {"lien.zip", {"Lycee.kal->../../etc/passwd"}, {}, {}},
      {"vide.zip", {}, {}, {}},
      {"deux.zip", {membre("Nord.kal", "Nord"), membre("Sud.kal", "Sud")}, {"Nord.kal", "Sud.kal"}, {"Nord", "Sud"}},
      {"trois.zip",
       {membre("a/Nord.kal", "A"), "lisezmoi.txt=x", membre("b/Nord.kal", "B"), membre("Est.TUT", "Est")},
       {"Nord.kal", "Nord (2).kal", "Est.TUT"},
       {"A", "B", "Est"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Archive);
    QTemporaryDir dossier;
    const QString archive = D.filePath(QString::fromUtf8(c.Archive));
    QString rendue;
    ASSERT_NO_FATAL_FAILURE(Restaurer(archive, c.Membres, dossier.path(), mrYes, rendue));
    EXPECT_EQ(rendue, QString()) << "rien à ouvrir";
    EXPECT_EQ(Fichiers(dossier.path()), [&] {
      QStringList l = c.Restaurees;
      l.sort();
      return l;
    }());
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    if (c.Restaurees.isEmpty()) {
      EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("L'archive ") + archive +
                                             QString::fromUtf8(" ne contient aucune base : rien n'a été récupéré."));
      EXPECT_EQ(Interaction.Genres[0], GenreAlerte);
    } else {
      QString attendu = QStringLiteral("Les ") + QString::number(c.Restaurees.size()) +
                        QString::fromUtf8(" bases de l'archive ont été récupérées dans les fichiers :");
      for (int i = 0; i < c.Restaurees.size(); ++i) {
        attendu += u'\n' + dossier.filePath(c.Restaurees[i]);
        EXPECT_EQ(Lire(dossier.filePath(c.Restaurees[i])), bases[c.Ecoles[i]]) << c.Restaurees[i].toStdString();
      }
      EXPECT_EQ(Interaction.Messages[0], attendu);
    }
  }
}

// A member is a base by what it holds, whatever its name: members named as bases that hold
// zeros (eight of 150 MB, each under the bound of a member) or a text are neither written nor
// announced, a base cut short is named damaged; a base named otherwise (a user's ".bak", the
// program's own backup and automatic save, through its own archive command) is restored.
TEST_F(EcnZipTest, UnMembreEstUneBaseParCeQuIlContient) {
  const QByteArray base = UneBase(D.filePath("lycee.kal"));
  ASSERT_GT(base.size(), 5000);
  Ecrire(D.filePath("coupee"), base.left(5000));
  ASSERT_TRUE(QDir(D.path()).mkdir("archives"));
  const QString zeros = D.filePath("archives/zeros.zip");
  QStringList huit;
  for (int i = 1; i <= 8; ++i) huit << QStringLiteral("b%1.kal").arg(i);
  ASSERT_NO_FATAL_FAILURE(ArchiveDeZeros(zeros, huit, int64_t{150} << 20));
  ASSERT_LT(QFileInfo(zeros).size(), int64_t{2} << 20);
  std::vector<MembreZip> membres;
  QString erreur;
  ASSERT_TRUE(LireMembresZip(zeros, membres, erreur));
  ASSERT_EQ(membres.size(), 8u);
  EXPECT_EQ(membres[7].Taille, uint64_t{150} << 20);
  EXPECT_LT(membres[7].Taille, TailleMaximaleMembreZip);
  // The program's own archives of its backup and automatic save.
  for (const char* nom : {"lycee.kal.bak", "lycee.kal.tmp"}) {
    Ecrire(D.filePath(QString::fromUtf8(nom)), base);
    Dialogues.Reponses = {D.filePath(QString::fromUtf8(nom)), D.filePath("archives")};
    ArchiverRestaurerBase(true, &Dialogues);
    ASSERT_TRUE(QFileInfo::exists(D.filePath("archives/" + QString::fromUtf8(nom) + ".zip"))) << nom;
  }
  const QString l = QLatin1Char('<') + D.filePath("lycee.kal");
  ASSERT_NO_FATAL_FAILURE(ArchivePython(D.filePath("archives/texte.zip"), {"notes.kal=une ligne de texte"}));
  ASSERT_NO_FATAL_FAILURE(ArchivePython(D.filePath("archives/coupee.zip"), {"lycee.kal<" + D.filePath("coupee")}));
  ASSERT_NO_FATAL_FAILURE(ArchivePython(D.filePath("archives/sauve.zip"), {"lycee.bak" + l}));
  ASSERT_NO_FATAL_FAILURE(
      ArchivePython(D.filePath("archives/melange.zip"), {"a.kal=texte", "lycee.bak" + l, "b.kal<" + D.filePath("coupee")}));
  const struct {
    const char* Archive;
    const char* Restauree;  // none: refused
    const char* Coupee = nullptr;  // the member named damaged
  } cas[] = {
      {"zeros.zip", nullptr},        {"texte.zip", nullptr},   {"coupee.zip", nullptr, "lycee.kal"},
      {"sauve.zip", "sauve.kal"},    {"melange.zip", "melange.kal", "b.kal"},
      {"lycee.kal.bak.zip", "lycee.kal.bak.kal"},              {"lycee.kal.tmp.zip", "lycee.kal.tmp.kal"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Archive);
    QTemporaryDir dossier;
    const QString archive = D.filePath("archives/" + QString::fromUtf8(c.Archive));
    Interaction.Messages.clear();
    Interaction.Reponses = {mrNo};
    Dialogues.Reponses = {archive, dossier.path()};
    ArchiverRestaurerBase(false, &Dialogues);
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    const QString coupee =
        c.Coupee == nullptr ? QString()
                            : QString::fromUtf8("La base ") + QString::fromUtf8(c.Coupee) +
                                  QString::fromUtf8(" de l'archive est endommagée : elle n'a pas été récupérée.\n");
    if (c.Restauree == nullptr) {
      EXPECT_EQ(Fichiers(dossier.path()), QStringList());
      EXPECT_EQ(Interaction.Messages[0],
                c.Coupee != nullptr ? coupee + QString::fromUtf8("Rien n'a été récupéré.")
                                    : QString::fromUtf8("L'archive ") + archive +
                                          QString::fromUtf8(" ne contient aucune base : rien n'a été récupéré."));
    } else {
      const QString restauree = dossier.filePath(QString::fromUtf8(c.Restauree));
      EXPECT_EQ(Fichiers(dossier.path()), QStringList{QString::fromUtf8(c.Restauree)});
      EXPECT_EQ(Lire(restauree), base);
      EXPECT_EQ(Interaction.Messages[0], coupee + QString::fromUtf8("La base a été récupérée dans le fichier ") +
                                             restauree + QString::fromUtf8(".\nVoulez-vous l'ouvrir ?"));
      // It opens as the base it is.
      ASSERT_TRUE(OuvrirBase(restauree));
      EXPECT_EQ(NomEtablissement.EnQString(), QString::fromUtf8("Lycée"));
      LibererBase();
    }
  }
}

// A restored base is a base that opens: each member is read by the open's own reader before it
// is kept, and what does not open is removed and named with its reason. A base with 4 KB of
// its body overwritten, a base's header followed by zeros, an old layout's header padded with
// zeros, a base of a newer version: none is written nor announced, alone or among good bases; a
// member named ".kal" is restored under a name that shows. The open base is left as it was.
TEST_F(EcnZipTest, UneBaseRecupereeEstUneBaseQuiSOuvre) {
  const QByteArray base = UneBase(D.filePath("bonne"), "Bonne");
  ASSERT_GT(base.size(), TailleEnteteBase + 5000);
  QByteArray ecrasee = base;
  ecrasee.replace(TailleEnteteBase + 500, 4096, QByteArray(4096, '\xFF'));
  const QByteArray zeros = base.left(TailleEnteteBase) + QByteArray(base.size() - TailleEnteteBase, '\0');
  const uint16_t version[4] = {1, 0, 9, 0};
  const std::vector<uint8_t> entete = ConstruireEnteteAncienne(version);
  const QByteArray ancienne =
      QByteArray(reinterpret_cast<const char*>(entete.data()), static_cast<qsizetype>(entete.size())) +
      QByteArray(4096, '\0');
  QByteArray recente = base;
  recente[8] = 2;  // 1.1.2.3
  for (const auto& [nom, octets] : {std::pair{"ecrasee", ecrasee}, std::pair{"zeros", zeros},
                                    std::pair{"ancienne", ancienne}, std::pair{"recente", recente}}) {
    Ecrire(D.filePath(QString::fromUtf8(nom)), octets);
    ASSERT_FALSE(FichierBaseLisible(D.filePath(QString::fromUtf8(nom)))) << nom << " ne s'ouvre pas";
  }
  // Without its padding, the old header is a base that opens.
  Ecrire(D.filePath("ancienne seule"), ancienne.left(static_cast<qsizetype>(entete.size())));
  ASSERT_TRUE(FichierBaseLisible(D.filePath("ancienne seule")));
  const auto membre = [this](const char* Nom, const char* Fichier) {
    return QString::fromUtf8(Nom) + QLatin1Char('<') + D.filePath(QString::fromUtf8(Fichier));
  };
  const auto endommagee = [](const char* Nom) {
    return QString::fromUtf8("La base ") + QString::fromUtf8(Nom) +
           QString::fromUtf8(" de l'archive est endommagée : elle n'a pas été récupérée.\n");
  };
  const QString recenteRefusee =
      QString::fromUtf8("La base recente.kal de l'archive est issue d'une version plus récente du logiciel : "
                        "elle n'a pas été récupérée.\n");
  const QString rien = QString::fromUtf8("Rien n'a été récupéré.");
  const struct Cas {
    const char* Archive;
    QStringList Membres;
    QStringList Restaurees;  // in the message's order
    QString Echecs;          // the lines naming the bases not restored
  } cas[] = {
      {"ecrasee.zip", {membre("ecrasee.kal", "ecrasee")}, {}, endommagee("ecrasee.kal")},
      {"zeros.zip", {membre("zeros.kal", "zeros")}, {}, endommagee("zeros.kal")},
      {"ancienne.zip", {membre("ancienne.kal", "ancienne")}, {}, endommagee("ancienne.kal")},
      {"recente.zip", {membre("recente.kal", "recente")}, {}, recenteRefusee},
      {"point.zip", {membre(".kal", "bonne")}, {"point.kal"}, {}},
      {"ancienne seule.zip", {membre("vieille.kal", "ancienne seule")}, {"vieille.kal"}, {}},
      {"tout.zip",
       {membre("ecrasee.kal", "ecrasee"), membre(".kal", "bonne"), membre("zeros.kal", "zeros"),
        membre("ancienne.kal", "ancienne"), membre("recente.kal", "recente"), membre("bonne.kal", "bonne")},
       {"tout.kal", "bonne.kal"},
       endommagee("ecrasee.kal") + endommagee("zeros.kal") + endommagee("ancienne.kal") + recenteRefusee},
  };
  // An open base, which the readings of the members leave as it was.
  ASSERT_TRUE(NouvelleBase());
  NomEtablissement.Affecter(QStringLiteral("Ouverte"));
  const OctetsBruts ouverte = ImageBase();
  const bool modifiee = FichierKAL.Modifie();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Archive);
    QTemporaryDir dossier;
    QString rendue;
    ASSERT_NO_FATAL_FAILURE(
        Restaurer(D.filePath(QString::fromUtf8(c.Archive)), c.Membres, dossier.path(), mrNo, rendue));
    EXPECT_EQ(rendue, QString());
    // Only bases that open, under names that show; nothing provisional left.
    QStringList attendus = c.Restaurees;
    attendus.sort();
    EXPECT_EQ(Fichiers(dossier.path()), attendus);
    for (const QString& r : c.Restaurees) {
      EXPECT_TRUE(FichierBaseLisible(dossier.filePath(r))) << r.toStdString();
      if (r != QLatin1String("vieille.kal")) EXPECT_EQ(Lire(dossier.filePath(r)), base) << r.toStdString();
    }
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    QString attendu = c.Echecs;
    if (c.Restaurees.isEmpty()) {
      attendu += rien;
      EXPECT_EQ(Interaction.Genres[0], GenreAlerte);
    } else if (c.Restaurees.size() == 1) {
      attendu += QString::fromUtf8("La base a été récupérée dans le fichier ") +
                 dossier.filePath(c.Restaurees[0]) + QString::fromUtf8(".\nVoulez-vous l'ouvrir ?");
    } else {
      attendu += QStringLiteral("Les ") + QString::number(c.Restaurees.size()) +
                 QString::fromUtf8(" bases de l'archive ont été récupérées dans les fichiers :");
      for (const QString& r : c.Restaurees) attendu += u'\n' + dossier.filePath(r);
    }
    EXPECT_EQ(Interaction.Messages[0], attendu);
  }
  EXPECT_TRUE(ImageBase() == ouverte);
  EXPECT_EQ(NomEtablissement.EnQString(), QStringLiteral("Ouverte"));
  EXPECT_EQ(FichierKAL.Modifie(), modifiee);
}

// A member whose size its header belies is refused before anything of it is written: two old
// layout headers padded with 128 MB of zeros (a zip of a few hundred kilobytes), a base's
// header followed by 128 MB. The room is not even asked for; each member is named.
TEST_F(EcnZipTest, UnMembreQueSonEnTeteDementNEstPasEcrit) {
  const uint16_t version[4] = {1, 0, 9, 0};
  const std::vector<uint8_t> entete = ConstruireEnteteAncienne(version);
  const QByteArray ancienne(reinterpret_cast<const char*>(entete.data()), static_cast<qsizetype>(entete.size()));
  const QByteArray courante = UneBase(D.filePath("lycee.kal")).left(TailleEnteteBase);
  for (const QByteArray& debut : {ancienne, courante}) {
    SCOPED_TRACE(debut.size());
    QTemporaryDir dossier;
    const QString archive = D.filePath("enormes.zip");
    ASSERT_NO_FATAL_FAILURE(ArchiveDeZeros(archive, {"a.kal", "b.kal"}, int64_t{128} << 20, debut));
    ASSERT_LT(QFileInfo(archive).size(), int64_t{1} << 20);
    PlaceScriptee p;
    p.Libres = {int64_t{1} << 20};
    Interaction.Messages.clear();
    Dialogues.Reponses = {archive, dossier.path()};
    ArchiverRestaurerBase(false, &Dialogues, &p);
    EXPECT_EQ(Fichiers(dossier.path()), QStringList());
    EXPECT_EQ(p.Questions, 0);
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0],
              QString::fromUtf8("La base a.kal de l'archive est endommagée : elle n'a pas été récupérée.\n"
                                "La base b.kal de l'archive est endommagée : elle n'a pas été récupérée.\n"
                                "Rien n'a été récupéré."));
  }
}

// The whole restore is bounded before anything is written: its bases' announced total against
// a cap the message states, and against the room of the folder; the room failing on the way
// (another program taking it) leaves nothing of the restore behind.
TEST_F(EcnZipTest, LaRecuperationEstBorneeParLaPlaceEtUnPlafond) {
  QStringList membres;
  uint64_t total = 0;
  for (const char* e : {"Nord", "Sud", "Est"}) {
    total += static_cast<uint64_t>(UneBase(D.filePath(QString::fromUtf8(e)), e).size());
    membres << QString::fromUtf8(e) + QStringLiteral(".kal<") + D.filePath(QString::fromUtf8(e));
  }
  const QString archive = D.filePath("trois.zip");
  ASSERT_NO_FATAL_FAILURE(ArchivePython(archive, membres + QStringList{"lisezmoi.txt=" + QString(4000, u'x')}));
  const QString rien = QString::fromUtf8("\nRien n'a été récupéré.");
  const QString place = QString::fromUtf8("Place insuffisante sur le disque pour récupérer les bases de l'archive ") + archive;
  const struct {
    const char* Nom;
    uint64_t Plafond;
    std::deque<int64_t> Libres;
    QString Message;  // empty: the three restored
  } cas[] = {
      {"assez", total, {static_cast<int64_t>(total)}, {}},
      {"plafond", total - 1, {int64_t{1} << 40},
       QString::fromUtf8("Les bases de l'archive ") + archive + QString::fromUtf8(" annoncent ") + TexteTaille(total, true) +
           QString::fromUtf8(" : c'est bien plus que des bases (") + TexteTaille(total - 1, false) +
           QString::fromUtf8(" au plus).") + rien},
      {"place", total, {static_cast<int64_t>(total) - 1}, TextePlaceInsuffisante(QString::fromUtf8("les bases de l'archive ") + archive, total, total - 1) + rien},
      {"place prise en route", total, {int64_t{1} << 40, int64_t{1} << 40, 0}, {}},
      {"place inconnue", total, {-1}, place + QLatin1Char('.') + rien},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    QTemporaryDir dossier;
    PlaceScriptee p;
    p.Plafond = c.Plafond;
    p.Libres = c.Libres;
    Interaction.Messages.clear();
    Interaction.Reponses = {mrNo};
    Dialogues.Reponses = {archive, dossier.path()};
    ArchiverRestaurerBase(false, &Dialogues, &p);
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    if (std::string(c.Nom) == "assez") {
      EXPECT_EQ(Fichiers(dossier.path()), (QStringList{"Est.kal", "Nord.kal", "Sud.kal"}));
      EXPECT_TRUE(Interaction.Messages[0].startsWith(QString::fromUtf8("Les 3 bases de l'archive ont été récupérées")))
          << Interaction.Messages[0].toStdString();
    } else if (std::string(c.Nom) == "place prise en route") {
      // Two bases written, then the room gone before the third: both removed.
      EXPECT_EQ(Fichiers(dossier.path()), QStringList());
      EXPECT_EQ(p.Questions, 3);
      EXPECT_TRUE(Interaction.Messages[0].startsWith(place + QStringLiteral(" (")))
          << Interaction.Messages[0].toStdString();
      EXPECT_TRUE(Interaction.Messages[0].endsWith(QString::fromUtf8(" libres).") + rien))
          << Interaction.Messages[0].toStdString();
      EXPECT_FALSE(Interaction.Messages[0].contains(QString::fromUtf8("Déjà récupérées")));
    } else {
      EXPECT_EQ(Fichiers(dossier.path()), QStringList());
      EXPECT_EQ(Interaction.Messages[0], c.Message);
    }
  }
}

TEST_F(EcnZipTest, ArchiverPuisRestaurerSousUnAutreNom) {
  const QByteArray base = UneBase(D.filePath("lycee.kal"));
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
  EXPECT_EQ(Lire(D.filePath("restaurees/lycee.kal")), base);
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

// The save asked for before archiving fails: nothing is archived, rather than the file as it
// was before the changes.
TEST_F(EcnZipTest, UneBaseQuiNePeutEtreEnregistreeNEstPasArchivee) {
  Ecrire(D.filePath("ouverte.kal"), "x");
  FichierKAL.FixerCharge(true);
  FichierKAL.FixerNomFichier("ouverte.kal");
  FichierKAL.FixerModifie(true);
  Interaction.Reponses = {mrYes, mrOk, mrOk, mrOk, mrOk, mrOk, mrOk};
  Dialogues.Reponses = {D.filePath("ouverte.kal"), D.path()};
  {
    DisquePlein plein(16);
    ArchiverRestaurerBase(true, &Dialogues);
  }
  ASSERT_GE(Interaction.Messages.size(), 2u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Désirez vous enregistrer votre base"));
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_TRUE(Dialogues.Repertoires.isEmpty()) << "no folder asked for the archive";
  EXPECT_FALSE(QFile::exists(D.filePath("ouverte.kal.zip")));
  EXPECT_EQ(Lire(D.filePath("ouverte.kal")), "x");
  FichierKAL.FixerCharge(false);
}

// An archiving killed on the way or stopped by a full disk leaves the earlier archive as it
// was; what the killed one left goes at the next archiving, which is whole and said.
TEST_F(EcnZipTest, UnArchivageInterrompuLaisseLAncienneArchive) {
  UneBase(D.filePath("b.kal"));
  const QString archive = D.filePath("b.kal.zip");
  Ecrire(archive, "ancienne archive");
  QString erreur;
  ASSERT_TRUE(TueePendant([&] { CompacterFichierZip(archive, D.filePath("b.kal"), [](int) { Tuer(); }, erreur); }));
  EXPECT_EQ(Lire(archive), "ancienne archive");
  EXPECT_EQ(FichiersProvisoires(D.path()).size(), 1);

  Interaction.Reponses = {mrYes};
  Dialogues.Reponses = {D.filePath("b.kal"), D.path()};
  {
    DisquePlein plein(512);
    ArchiverRestaurerBase(true, &Dialogues);
  }
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_EQ(Interaction.Messages[1], QString::fromUtf8("Impossible d'écrire l'archive ") + archive +
                                         QString::fromUtf8(" (fichier trop grand pour ce disque)"));
  EXPECT_EQ(Lire(archive), "ancienne archive");

  Interaction.Messages.clear();
  Interaction.Reponses = {mrYes};
  Dialogues.Reponses = {D.filePath("b.kal"), D.path()};
  ArchiverRestaurerBase(true, &Dialogues);
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_EQ(Interaction.Messages[1], QString::fromUtf8("La base a été archivée dans le fichier ") +
                                         QDir::toNativeSeparators(archive) + QLatin1Char('.'));
  std::vector<MembreZip> membres;
  ASSERT_TRUE(LireMembresZip(archive, membres, erreur)) << erreur.toStdString();
  ASSERT_EQ(membres.size(), 1u);
  EXPECT_EQ(membres[0].Nom, "b.kal");
  EXPECT_EQ(Fichiers(D.path()), (QStringList{"b.kal", "b.kal.zip"}));
}

TEST_F(EcnZipTest, RienNEstEcraseSansLaQuestion) {
  const QByteArray nouvelle = UneBase(D.filePath("b.kal"));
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
  EXPECT_EQ(Lire(D.filePath("b.kal")), nouvelle);
  EXPECT_EQ(Lire(D.filePath("b (2).kal")), nouvelle);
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
