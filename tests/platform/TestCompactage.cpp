/*
 * Exercises the zip side of saving and restoring a base: archiving one file, listing an archive's
 * members, extracting one by its index, and wording the errors. The tests run on real files in
 * temporary directories. Small helpers write, read and list those files, and build through libzip
 * directly the archives that the archiving function is not asked to make, such as encrypted
 * members, folders or odd names. Most failure tests follow one pattern: put a known text in the
 * target, provoke the failure, then check that the text is still there and that the directory
 * listing holds no extra file.
 */
#include "Compactage.h"
#include "EcrituresInterrompues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns void because the ASSERT macros need it. A failed assertion leaves this helper and is
// recorded, but the calling test goes on.
void Ecrire(const QString& Chemin, const QByteArray& Contenu) {
  QFile f(Chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(Contenu), Contenu.size());
}

// A file that cannot be opened reads as empty, so a comparison with a non-empty text also shows
// that the file exists.
QByteArray Lire(const QString& Chemin) {
  QFile f(Chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Both flags default to false, so {name, content} is enough for an ordinary member. For a folder
// the content is ignored.
struct Entree {
  std::string Nom;
  std::string Contenu;
  bool Repertoire = false;
  bool Chiffree = false;
};

// An archive written by libzip with the names given, whatever they are.
void EcrireArchive(const QString& Chemin, const std::vector<Entree>& Entrees) {
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(Chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  for (const Entree& e : Entrees) {
    if (e.Repertoire) {
      ASSERT_GE(zip_dir_add(z, e.Nom.c_str(), ZIP_FL_ENC_UTF_8), 0);
      continue;
    }
    // The last argument, 0, leaves the buffer with the caller: libzip reads the bytes at
    // zip_close, not here. The strings in Entrees must therefore outlive the close, which is why
    // the loop takes references and not copies.
    zip_source_t* s = zip_source_buffer(z, e.Contenu.data(), e.Contenu.size(), 0);
    const zip_int64_t i = zip_file_add(z, e.Nom.c_str(), s, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(i, 0);
    if (e.Chiffree) {
      // The index returned by the add designates the member. The encryption itself takes place at
      // zip_close.
      ASSERT_EQ(zip_file_set_encryption(z, static_cast<zip_uint64_t>(i), ZIP_EM_AES_256, "secret"), 0);
    }
  }
  // Compression and writing happen here, so a source that cannot be read shows up at this call and
  // not at the adds.
  ASSERT_EQ(zip_close(z), 0);
}

// Every file under Dossier, relative paths.
QStringList Fichiers(const QString& Dossier) {
  QStringList l;
  QDir d(Dossier);
  // Hidden entries are included so that a temporary file whose name starts with a dot would be
  // seen. Folders are walked but not listed themselves, so an empty one leaves no trace in the
  // result.
  for (const QFileInfo& i : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (i.isDir())
      for (const QString& s : Fichiers(i.filePath())) l << i.fileName() + '/' + s;
    else
      l << i.fileName();
  }
  // The order has to be fixed because the callers compare the result with literal lists.
  l.sort();
  return l;
}

// The base lies in bases/ while the reference folder holds lycee.kal at its root, so the
// comparison succeeds when the member is named lycee.kal and fails if it is stored as
// bases/lycee.kal.
TEST(Compactage, LArchiveContientLaBaseSousSonNomSeul) {
  QTemporaryDir d;
  QDir(d.path()).mkpath("bases");
  QDir(d.path()).mkpath("attendu");
  const QByteArray contenu(200000, 'k');
  Ecrire(d.filePath("bases/lycee.kal"), contenu);
  Ecrire(d.filePath("attendu/lycee.kal"), contenu);
  std::vector<int> etapes;
  QString erreur;
  ASSERT_TRUE(CompacterFichierZip(d.filePath("lycee.kal.zip"), d.filePath("bases/lycee.kal"),
                                  [&](int p) { etapes.push_back(p); }, erreur))
      << erreur.toStdString();
  ASSERT_FALSE(etapes.empty());
  // The percentage must end at 100, whatever the number of steps reported before.
  EXPECT_EQ(etapes.back(), 100);
  QProcess zipcmp;
  // zipcmp, a libzip tool, accepts a folder in place of an archive and exits with 0 when names and
  // contents agree. It has to be on the path: if it cannot start, the wait below returns false and
  // the test stops.
  zipcmp.start("zipcmp", {d.filePath("lycee.kal.zip"), d.filePath("attendu")});
  ASSERT_TRUE(zipcmp.waitForFinished(20000));
  EXPECT_EQ(zipcmp.exitCode(), 0) << zipcmp.readAllStandardOutput().toStdString();
}

// Three failures at different moments: the source is missing from the start, the target cannot be
// replaced, and the source vanishes once the work has begun.
TEST(Compactage, UnEchecGardeLAncienneArchive) {
  QTemporaryDir d;
  Ecrire(d.filePath("x.kal.zip"), "ancienne");
  QString erreur;
  EXPECT_FALSE(CompacterFichierZip(d.filePath("x.kal.zip"), d.filePath("absente.kal"), {}, erreur));
  EXPECT_FALSE(erreur.isEmpty());
  EXPECT_EQ(Lire(d.filePath("x.kal.zip")), "ancienne");
  // A folder where the archive should go: nothing written, the folder kept.
  QDir(d.path()).mkpath("dossier.zip");
  Ecrire(d.filePath("b.kal"), "base");
  EXPECT_FALSE(CompacterFichierZip(d.filePath("dossier.zip"), d.filePath("b.kal"), {}, erreur));
  EXPECT_TRUE(QFileInfo(d.filePath("dossier.zip")).isDir());
  // The base disappears while the archive is written: the close fails, the old archive stays.
  Ecrire(d.filePath("c.kal"), QByteArray(100000, 'c'));
  // Proves that the scenario took place: without a progress call, or if the removal failed, the
  // flag would stay false and the check below would say so.
  bool retiree = false;
  EXPECT_FALSE(CompacterFichierZip(d.filePath("x.kal.zip"), d.filePath("c.kal"),
                                   [&](int) {
                                     // Tried again at the next progress call as long as the
                                     // removal has not succeeded.
                                     if (!retiree) retiree = QFile::remove(d.filePath("c.kal"));
                                   },
                                   erreur));
  EXPECT_TRUE(retiree);
  EXPECT_EQ(Lire(d.filePath("x.kal.zip")), "ancienne");
  // Lists files, not folders, so dossier.zip does not appear. c.kal is gone and no temporary file,
  // hidden or not, remains.
  EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"b.kal", "x.kal.zip"}));
}

// Killed archivings, of this version and of the earlier ones (their zip library's own
// temporary file), leave the old archive as it was; their leftovers go at the next archiving,
// never a file of the user's that only looks like one.
TEST(Compactage, LesRestesDUnArchivageTueSontEnlevesAuSuivant) {
  QTemporaryDir d;
  const QString archive = d.filePath("x.kal.zip");
  Ecrire(d.filePath("b.kal"), QByteArray(200000, 'b'));
  Ecrire(archive, "ancienne");
  QString erreur;
  // Interrupted at the first progress report, that is, after the archiving has begun and before it
  // can put the new archive in place.
  ASSERT_TRUE(TueePendant([&] { CompacterFichierZip(archive, d.filePath("b.kal"), [](int) { Tuer(); }, erreur); }));
  ASSERT_TRUE(TueePendant([&] {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // Start 0 and length -1 take the whole file.
    zip_file_add(z, "b.kal", zip_source_file(z, QFile::encodeName(d.filePath("b.kal")).constData(), 0, -1), 0);
    // Progress is reported from inside zip_close, so the interruption comes while libzip is
    // writing its temporary file, before that file takes the archive's name.
    zip_register_progress_callback_with_state(z, 0.01, [](zip_t*, double, void*) { Tuer(); }, nullptr, nullptr);
    zip_close(z);
  }));
  EXPECT_EQ(Lire(archive), "ancienne");
  // b.kal and x.kal.zip, plus one leftover from each of the two interrupted runs: 2 + 2 = 4.
  EXPECT_EQ(Fichiers(d.path()).size(), 4) << Fichiers(d.path()).join(' ').toStdString();
  // Two lookalikes, each with six characters after the archive's name, as in libzip's temporary
  // names. This one is plain text and the next is a complete archive, so the cleaning may not go
  // by the shape of the name alone, nor by the presence of a valid zip.
  Ecrire(d.filePath("x.kal.zip.sauve1"), "notes");
  ASSERT_TRUE(CompacterFichierZip(d.filePath("copie.zip"), d.filePath("b.kal"), {}, erreur));
  ASSERT_TRUE(QFile::rename(d.filePath("copie.zip"), d.filePath("x.kal.zip.copie1")));

  ASSERT_TRUE(CompacterFichierZip(archive, d.filePath("b.kal"), {}, erreur)) << erreur.toStdString();
  EXPECT_EQ(Fichiers(d.path()), QStringList({"b.kal", "x.kal.zip", "x.kal.zip.copie1", "x.kal.zip.sauve1"}));
  std::vector<MembreZip> membres;
  ASSERT_TRUE(LireMembresZip(archive, membres, erreur));
  // The archive is replaced, not added to: one member after the new archiving.
  EXPECT_EQ(membres.size(), 1u);
}

TEST(Compactage, LeMembreRecupereSelonLeNombre) {
  struct Cas {
    int Nombre;
    const char* Attendu;
  };
  // The number of members decides the index: 1 gives index 0 (un), 2 gives index 1 (deux), 3 gives
  // index 0 again (un). Taking the first or the last member in all cases would fail one of the
  // three.
  for (Cas c : {Cas{1, "un"}, Cas{2, "deux"}, Cas{3, "un"}}) {
    QTemporaryDir d;
    std::vector<Entree> e;
    const char* contenus[] = {"un", "deux", "trois"};
    for (int i = 0; i < c.Nombre; ++i) e.push_back({"m" + std::to_string(i) + ".kal", contenus[i]});
    EcrireArchive(d.filePath("a.zip"), e);
    std::vector<MembreZip> membres;
    QString erreur;
    ASSERT_TRUE(LireMembresZip(d.filePath("a.zip"), membres, erreur));
    ASSERT_EQ(static_cast<int>(membres.size()), c.Nombre);
    const int k = MembreZipAExtraire(c.Nombre);
    ASSERT_TRUE(ExtraireMembreZip(d.filePath("a.zip"), k, d.filePath("cible.kal"), {}, erreur)) << erreur.toStdString();
    EXPECT_EQ(Lire(d.filePath("cible.kal")), c.Attendu) << c.Nombre;
  }
  // An empty archive has no member to offer. ExtraireMembreZip refuses the index -1, as another
  // test here checks.
  EXPECT_EQ(MembreZipAExtraire(0), -1);
}

// The extraction must write to the path it is given and take nothing from the member's name, be it
// relative, absolute or with backslashes.
TEST(Compactage, UnNomDeMembreNEstJamaisUnChemin) {
  QTemporaryDir d;
  // The archive sits two folders down so that ../x.kal, if it were followed, would land in a/,
  // still inside the tree that is listed.
  QDir(d.path()).mkpath("a/b");
  const QString archive = d.filePath("a/b/hostile.zip");
  EcrireArchive(archive, {{"../x.kal", "haut"}, {"/tmp/eskolan-absolu.kal", "absolu"}, {"..\\y.kal", "dos"}});
  // A file left there by an earlier run would make the last check fail for no reason.
  QFile::remove("/tmp/eskolan-absolu.kal");
  const QStringList avant = Fichiers(d.path());
  QString erreur;
  // The same target serves three times, so each extraction replaces the previous one and the text
  // of the last member, dos, is what remains.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ExtraireMembreZip(archive, i, d.filePath("a/b/cible.kal"), {}, erreur)) << erreur.toStdString();
  }
  EXPECT_EQ(Lire(d.filePath("a/b/cible.kal")), "dos");
  QStringList apres = Fichiers(d.path());
  apres.removeOne("a/b/cible.kal");
  EXPECT_EQ(apres, avant);
  EXPECT_FALSE(QFile::exists("/tmp/eskolan-absolu.kal"));
}

TEST(Compactage, MembresRefusesEtArchivesCassees) {
  QTemporaryDir d;
  Ecrire(d.filePath("cible.kal"), "a garder");
  EcrireArchive(d.filePath("r.zip"), {{"dossier/", "", true}, {"c.kal", "chiffre", false, true}});
  std::vector<MembreZip> membres;
  QString erreur;
  ASSERT_TRUE(LireMembresZip(d.filePath("r.zip"), membres, erreur));
  ASSERT_EQ(membres.size(), 2u);
  EXPECT_TRUE(membres[0].Repertoire);
  EXPECT_TRUE(membres[1].Chiffre);
  // In turn a folder, an encrypted member, an index just past the end and a negative one. The
  // message is cleared before each call so that it cannot come from the previous refusal.
  for (int i : {0, 1, 2, -1}) {
    erreur.clear();
    EXPECT_FALSE(ExtraireMembreZip(d.filePath("r.zip"), i, d.filePath("cible.kal"), {}, erreur)) << i;
    EXPECT_FALSE(erreur.isEmpty());
  }
  // Not a zip, a cut zip.
  Ecrire(d.filePath("faux.zip"), "pas une archive");
  EXPECT_FALSE(LireMembresZip(d.filePath("faux.zip"), membres, erreur));
  EXPECT_FALSE(ExtraireMembreZip(d.filePath("faux.zip"), 0, d.filePath("cible.kal"), {}, erreur));
  EcrireArchive(d.filePath("ok.zip"), {{"b.kal", std::string(5000, 'z')}});
  QByteArray coupe = Lire(d.filePath("ok.zip"));
  // A zip keeps its central directory at the end of the file, so the first half no longer has the
  // index of members.
  Ecrire(d.filePath("coupe.zip"), coupe.left(coupe.size() / 2));
  EXPECT_FALSE(ExtraireMembreZip(d.filePath("coupe.zip"), 0, d.filePath("cible.kal"), {}, erreur));
  EXPECT_EQ(Lire(d.filePath("cible.kal")), "a garder");
  EXPECT_EQ(Fichiers(d.path()), QStringList({"cible.kal", "coupe.zip", "faux.zip", "ok.zip", "r.zip"}));
}

// A symbolic link stored as such ("zip -y": Unix attributes of a link, the path it points to
// as its content) is told apart from a file and is never written; a file with Unix attributes
// is restored.
TEST(Compactage, UnLienStockeCommeTelNEstPasRecupere) {
  QTemporaryDir d;
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(d.filePath("l.zip")).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  const std::string cible = "../../etc/passwd", base = "une base";
  // Contenu is a reference to the strings above, which must stay alive until zip_close because
  // libzip does not copy them.
  const struct {
    const char* Nom;
    const std::string& Contenu;
    zip_uint32_t Mode;
  } membres[] = {{"lien.kal", cible, 0120777}, {"base.kal", base, 0100644}};
  for (const auto& m : membres) {
    const zip_int64_t i = zip_file_add(z, m.Nom, zip_source_buffer(z, m.Contenu.data(), m.Contenu.size(), 0), 0);
    ASSERT_GE(i, 0);
    // The Unix mode occupies the upper 16 bits of the external attributes: 0120777 (type link)
    // becomes 0xA1FF0000 and 0100644 (type regular file) 0x81A40000. The type bits are what tells
    // the two members apart.
    ASSERT_EQ(zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, m.Mode << 16), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
  std::vector<MembreZip> lus;
  QString erreur;
  ASSERT_TRUE(LireMembresZip(d.filePath("l.zip"), lus, erreur));
  ASSERT_EQ(lus.size(), 2u);
  EXPECT_TRUE(lus[0].Lien);
  EXPECT_FALSE(lus[1].Lien);
  EXPECT_FALSE(lus[0].Repertoire || lus[1].Repertoire);
  EXPECT_FALSE(ExtraireMembreZip(d.filePath("l.zip"), 0, d.filePath("lien.kal"), {}, erreur));
  EXPECT_EQ(erreur, QString::fromUtf8("Le membre lien.kal de l'archive ne peut pas être récupéré."));
  EXPECT_FALSE(QFileInfo::exists(d.filePath("lien.kal")));
  ASSERT_TRUE(ExtraireMembreZip(d.filePath("l.zip"), 1, d.filePath("base.kal"), {}, erreur)) << erreur.toStdString();
  EXPECT_EQ(Lire(d.filePath("base.kal")), "une base");
}

// A member whose directory entries declare far more bytes than it holds: refused (by the
// free-space check or by the length check), the target untouched.
TEST(Compactage, UnMembreQuiDeclareTropDOctets) {
  QTemporaryDir d;
  Ecrire(d.filePath("cible.kal"), "a garder");
  EcrireArchive(d.filePath("g.zip"), {{"g.kal", "petit"}});
  QByteArray a = Lire(d.filePath("g.zip"));
  // Uncompressed size: offset 22 of the local header, 24 of the central entry.
  const char enorme[4] = {'\xFE', '\xFF', '\xFF', '\x7F'};
  // Little-endian bytes FE FF FF 7F, that is 0x7FFFFFFE or 2147483646 bytes announced, where the
  // member holds the 5 of "petit".
  a.replace(22, 4, enorme, 4);
  // The local header opens the file at offset 0, so the central entry is necessarily further on.
  // The length 4 is explicit because the signature is binary.
  const int central = a.indexOf(QByteArray("PK\x01\x02", 4));
  ASSERT_GT(central, 0);
  a.replace(central + 24, 4, enorme, 4);
  Ecrire(d.filePath("g.zip"), a);
  QString erreur;
  EXPECT_FALSE(ExtraireMembreZip(d.filePath("g.zip"), 0, d.filePath("cible.kal"), {}, erreur));
  EXPECT_EQ(Lire(d.filePath("cible.kal")), "a garder");
  EXPECT_EQ(Fichiers(d.path()), QStringList({"cible.kal", "g.zip"}));
}

// A member of 300 MB of zeros, compressed to a few hundred kilobytes: refused from the size its
// archive announces, before anything is written.
TEST(Compactage, UnMembreBienPlusGrosQuUneBaseNEstPasEcrit) {
  QTemporaryDir d;
  {
    // The inner block closes the file before libzip opens it by name.
    QFile zeros(d.filePath("lycee.kal"));
    ASSERT_TRUE(zeros.open(QIODevice::WriteOnly));
    ASSERT_TRUE(zeros.resize(int64_t{300} << 20));  // sparse: no disk used
  }
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(d.filePath("bombe.zip")).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  zip_source_t* s = zip_source_file(z, QFile::encodeName(d.filePath("lycee.kal")).constData(), 0, -1);
  ASSERT_GE(zip_file_add(z, "lycee.kal", s, ZIP_FL_ENC_UTF_8), 0);
  ASSERT_EQ(zip_close(z), 0);
  // Removed after the close and not before, since libzip reads a file source during zip_close.
  QFile::remove(d.filePath("lycee.kal"));
  // Under 1048576 bytes for 314572800 announced: the size of the archive itself gives no hint, so
  // the refusal has to rest on the member's announced size.
  ASSERT_LT(QFileInfo(d.filePath("bombe.zip")).size(), int64_t{1} << 20);

  Ecrire(d.filePath("cible.kal"), "a garder");
  QString erreur;
  EXPECT_FALSE(ExtraireMembreZip(d.filePath("bombe.zip"), 0, d.filePath("cible.kal"), {}, erreur));
  EXPECT_EQ(erreur, QString::fromUtf8("Le fichier lycee.kal de l'archive annonce 300 Mo : c'est bien plus qu'une base "
                                      "(256 Mo au plus). Il n'a pas été récupéré."));
  EXPECT_EQ(Lire(d.filePath("cible.kal")), "a garder");
  EXPECT_EQ(Fichiers(d.path()), QStringList({"bombe.zip", "cible.kal"}));
}

}  // namespace

// Every error of the zip library reads in French, never in the library's English.
TEST(Compactage, LesErreursDeLaBibliothequeEnFrancais) {
  QStringList textes;
  // The bounds come from the libzip headers used for the build. ZIP_ER_CANCELLED is taken as the
  // last code.
  for (int code = ZIP_ER_OK; code <= ZIP_ER_CANCELLED; ++code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // Copied into a QString before zip_error_fini, because the text returned by zip_error_strerror
    // belongs to the error object.
    const QString anglais = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    const QString t = TexteErreurZip(code);
    EXPECT_FALSE(t.isEmpty()) << code;
    EXPECT_NE(t, anglais) << code;
    textes << t;
  }
  textes.removeDuplicates();
  // Codes start at 0, hence the + 1. Two codes sharing a text would leave fewer entries once the
  // duplicates are removed.
  EXPECT_EQ(textes.size(), ZIP_ER_CANCELLED + 1) << "deux erreurs ont le même texte";
  EXPECT_EQ(TexteErreurZip(ZIP_ER_NOZIP), QString::fromUtf8("ce fichier n'est pas une archive zip"));
  // A code of a newer library still gets a French text.
  EXPECT_EQ(TexteErreurZip(99), QString::fromUtf8("erreur zip 99"));
  // As the restore shows it.
  QTemporaryDir d;
  Ecrire(d.filePath("faux.zip"), "pas une archive");
  std::vector<MembreZip> membres;
  QString erreur;
  EXPECT_FALSE(LireMembresZip(d.filePath("faux.zip"), membres, erreur));
  EXPECT_EQ(erreur, QString::fromUtf8("Archive illisible : ") + d.filePath("faux.zip") +
                        QString::fromUtf8(" (ce fichier n'est pas une archive zip)"));
}

// The refusal for want of room never gives the same figure for what is needed and what is free.
TEST(Compactage, LaPlaceManquanteSeLitSansContradiction) {
  // The unit changes at 1024 Ko, so 1000 * 1024 bytes still read as 1000 Ko beside 1 Mo. In the
  // last case a single byte over 5 Mo must round up to 5,1 Mo: rounded to the nearest tenth it
  // would read 5 Mo needed and 5 Mo free.
  const struct {
    uint64_t Necessaires, Libres;
    const char* Attendu;
  } cas[] = {
      {683 * 1024, 300 * 1024, "683 Ko nécessaires, 300 Ko libres"},
      {uint64_t{1} << 20, 1000 * 1024, "1 Mo nécessaires, 1000 Ko libres"},
      {(uint64_t{5} << 20) + 1, uint64_t{5} << 20, "5,1 Mo nécessaires, 5 Mo libres"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TextePlaceInsuffisante("lycee.kal", c.Necessaires, c.Libres),
              QString::fromUtf8("Place insuffisante sur le disque pour récupérer lycee.kal (") +
                  QString::fromUtf8(c.Attendu) + QStringLiteral(")."));
}
