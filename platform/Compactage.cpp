/*
 * Packs one file into a zip, and lists, samples or extracts the members of an existing one.
 * Packing builds the archive in a memory buffer, closes it, then copies the bytes to a provisional
 * file put in place last. Extraction goes through ArchiveZipLue, where Ouvrir must succeed first:
 * it fills the member list against which LireDebut and Extraire check their index. One bounded
 * copy loop writes to a QIODevice, and the version taking a path wraps it in a QSaveFile.
 */
#include "Compactage.h"

#include "Chaines.h"
#include "FichierProvisoire.h"
#include "Traduc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>
#include <unistd.h>

QString TexteErreurZip(int Code) {
  // The library's own texts are English: each of its codes gets its French wording.
  static const char* const Textes[] = {
      "aucune erreur",                                          // ZIP_ER_OK
      "archive sur plusieurs disques non prise en charge",     // ZIP_ER_MULTIDISK
      "impossible de renommer le fichier temporaire",          // ZIP_ER_RENAME
      "impossible de fermer l'archive",                        // ZIP_ER_CLOSE
      "erreur de positionnement dans le fichier",              // ZIP_ER_SEEK
      "erreur de lecture",                                     // ZIP_ER_READ
      "erreur d'écriture",                                     // ZIP_ER_WRITE
      "somme de contrôle incorrecte",                          // ZIP_ER_CRC
      "l'archive a été fermée",                                // ZIP_ER_ZIPCLOSED
      "fichier introuvable",                                   // ZIP_ER_NOENT
      "le fichier existe déjà",                                // ZIP_ER_EXISTS
      "impossible d'ouvrir le fichier",                        // ZIP_ER_OPEN
      "impossible de créer le fichier temporaire",             // ZIP_ER_TMPOPEN
      "erreur de décompression",                               // ZIP_ER_ZLIB
      "mémoire insuffisante",                                  // ZIP_ER_MEMORY
      "le membre a été modifié",                               // ZIP_ER_CHANGED
      "méthode de compression non prise en charge",           // ZIP_ER_COMPNOTSUPP
      "fin de fichier prématurée",                             // ZIP_ER_EOF
      "argument non valide",                                   // ZIP_ER_INVAL
      "ce fichier n'est pas une archive zip",                  // ZIP_ER_NOZIP
      "erreur interne",                                        // ZIP_ER_INTERNAL
      "archive incohérente",                                   // ZIP_ER_INCONS
      "impossible de supprimer le fichier",                    // ZIP_ER_REMOVE
      "le membre a été supprimé",                              // ZIP_ER_DELETED
      "méthode de chiffrement non prise en charge",           // ZIP_ER_ENCRNOTSUPP
      "archive en lecture seule",                              // ZIP_ER_RDONLY
      "aucun mot de passe fourni",                             // ZIP_ER_NOPASSWD
      "mot de passe incorrect",                                // ZIP_ER_WRONGPASSWD
      "opération non prise en charge",                        // ZIP_ER_OPNOTSUPP
      "ressource encore utilisée",                             // ZIP_ER_INUSE
      "impossible de lire la position dans le fichier",        // ZIP_ER_TELL
      "données compressées non valides",                       // ZIP_ER_COMPRESSED_DATA
      "opération annulée",                                     // ZIP_ER_CANCELLED
  };
  // The code itself indexes the table, so the texts must follow libzip's numbering without gaps.
  // Only the count is checked, 33 for codes 0 to 32: two swapped texts would still compile.
  static_assert(std::size(Textes) == ZIP_ER_CANCELLED + 1);
  if (Code >= 0 && Code < static_cast<int>(std::size(Textes))) return QString::fromUtf8(Textes[Code]);
  // A code beyond the table still gives a text: 33 becomes "erreur zip 33".
  return QString::fromUtf8("erreur zip ") + QString::number(Code);
}

namespace {

QString ErreurLibzip(int Code) { return TexteErreurZip(Code); }

QString ErreurLibzip(zip_t* Zip) { return TexteErreurZip(zip_error_code_zip(zip_get_error(Zip))); }

// zip_discard drops pending changes and writes nothing, which suits the early returns. An archive
// to be written must go through zip_close and then be released from its pointer.
struct FermetureZip {
  void operator()(zip_t* z) const {
    if (z != nullptr) zip_discard(z);
  }
};
using ZipOuvert = std::unique_ptr<zip_t, FermetureZip>;

struct FermetureMembre {
  void operator()(zip_file_t* f) const {
    if (f != nullptr) zip_fclose(f);
  }
};

// Adding 0.5 before the cast rounds to the nearest percent: 0.336 gives 34.1, then 34. An empty
// function is skipped, since calling it would throw.
void RappelProgression(zip_t*, double Fraction, void* Donnees) {
  const auto* p = static_cast<const ProgressionZip*>(Donnees);
  if (p != nullptr && *p) (*p)(static_cast<int>(Fraction * 100.0 + 0.5));
}

// ZIP_CHECKCONS has libzip compare the directory with the members' own headers, so an inconsistent
// archive is refused at opening. The result is then null and Erreur set.
ZipOuvert OuvrirLecture(const QString& Archive, QString& Erreur) {
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(Archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (z == nullptr) Erreur = Utf8("Archive illisible : ") + Archive + QStringLiteral(" (") + ErreurLibzip(code) + QLatin1Char(')');
  return ZipOuvert(z);
}

}  // namespace

namespace {

// A killed archiving of the program's earlier versions left beside the archive its name, ".",
// and six letters or digits: a zip cut before its directory. Such a file of this user's that
// is empty or begins as a zip but does not open as one goes.
void EnleverRestesAnciens(const QString& Archive) {
  const QFileInfo archive(Archive);
  const QString prefixe = archive.fileName() + QLatin1Char('.');
  const QDir dossier(archive.absolutePath());
  for (const QString& nom : dossier.entryList(QDir::Files | QDir::Hidden)) {
    // For "base.zip" this keeps "base.zip.aB3xYz" and skips "base.zip.old". "base.zip.backup"
    // passes too, having six letters, which is why the content is tested before anything is
    // removed.
    if (nom.size() != prefixe.size() + 6 || !nom.startsWith(prefixe)) continue;
    const QString hasard = nom.mid(prefixe.size());
    if (!std::all_of(hasard.begin(), hasard.end(), [](QChar c) { return c.isDigit() || (c.isLetter() && c.unicode() < 128); }))
      continue;
    const QString chemin = dossier.filePath(nom);
    const QFileInfo f(chemin);
    // Tested before opening, which would follow a link to a file elsewhere.
    if (f.isSymLink() || f.ownerId() != ::geteuid()) continue;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) continue;
    const QByteArray debut = fichier.read(4);
    fichier.close();
    if (!debut.isEmpty() && debut != QByteArrayLiteral("PK\x03\x04")) continue;
    int code = 0;
    // A zip's directory stands at its end, so a cut archive has the right first bytes yet fails to
    // open. One that opens is kept.
    if (zip_t* z = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code)) {
      zip_discard(z);
      continue;
    }
    QFile::remove(chemin);
  }
}

}  // namespace

// The order matters: Fichier is tested first, so a wrong one leaves the folder untouched; the
// provisional file is created before the compression, so a failure there costs no work; the
// archive is closed before its buffer is read. The whole compressed archive is held in memory
// meanwhile.
bool CompacterFichierZip(const QString& Archive, const QString& Fichier, const ProgressionZip& Progression,
                         QString& Erreur) {
  const QFileInfo info(Fichier);
  if (!info.isFile()) {
    Erreur = Utf8("Fichier introuvable : ") + Fichier;
    return false;
  }
  const auto echec = [&](const QString& Quoi, const QString& Pourquoi) {
    Erreur = Quoi + Archive + QStringLiteral(" (") + Pourquoi + QLatin1Char(')');
    return false;
  };
  // Made in memory, then written under a provisional name that takes the archive's only once
  // whole: an earlier archive stays until then.
  EnleverRestesAnciens(Archive);
  TFichierProvisoire sortie(Archive);
  if (!sortie.Cree()) return echec(Utf8("Impossible de créer l'archive "), sortie.Erreur());
  zip_error_t erreur;
  zip_error_init(&erreur);
  zip_source_t* tampon = zip_source_buffer_create(nullptr, 0, 0, &erreur);
  if (tampon == nullptr) return echec(Utf8("Impossible de créer l'archive "), ErreurLibzip(zip_error_code_zip(&erreur)));
  // Declared before z, hence destroyed after it. The guard holds the buffer's only reference until
  // zip_open_from_source succeeds and takes that one over; zip_source_keep then adds the reference
  // the guard gives back.
  std::unique_ptr<zip_source_t, decltype(&zip_source_free)> garde(tampon, zip_source_free);
  ZipOuvert z(zip_open_from_source(tampon, ZIP_TRUNCATE, &erreur));
  if (!z) return echec(Utf8("Impossible de créer l'archive "), ErreurLibzip(zip_error_code_zip(&erreur)));
  // The buffer outlives the archive: its bytes are read once the archive is closed.
  zip_source_keep(tampon);
  // Start 0 and length -1 mean the whole file. Its content is read during zip_close, so a read
  // error shows up there.
  zip_source_t* source = zip_source_file(z.get(), QFile::encodeName(info.absoluteFilePath()).constData(), 0, -1);
  if (source == nullptr ||
      zip_file_add(z.get(), info.fileName().toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
    // zip_file_add takes the source over only when it succeeds; after a failure it must be freed
    // here.
    if (source != nullptr) zip_source_free(source);
    Erreur = Utf8("Impossible de compacter ") + Fichier + QStringLiteral(" (") + ErreurLibzip(z.get()) + QLatin1Char(')');
    return false;
  }
  // A copy, because the callback's state is a non-const pointer. It must live until zip_close
  // returns, as the compression and its progress reports happen there.
  ProgressionZip progression = Progression;
  zip_register_progress_callback_with_state(z.get(), 0.01, RappelProgression, nullptr, &progression);
  // On success zip_close frees the archive, so z must be released or its deleter would free it
  // again. On failure the archive stays valid: its error is read, then the deleter discards it.
  if (zip_close(z.get()) != 0) return echec(Utf8("Impossible d'écrire l'archive "), ErreurLibzip(z.get()));
  (void)z.release();
  if (zip_source_open(tampon) != 0)
    return echec(Utf8("Impossible d'écrire l'archive "), ErreurLibzip(zip_error_code_zip(zip_source_error(tampon))));
  std::vector<char> octets(1 << 16);
  for (;;) {
    const zip_int64_t n = zip_source_read(tampon, octets.data(), octets.size());
    if (n < 0) {
      zip_source_close(tampon);
      return echec(Utf8("Impossible d'écrire l'archive "), ErreurLibzip(zip_error_code_zip(zip_source_error(tampon))));
    }
    if (n == 0) break;
    // write may take only part of a block: after 40000 of 65536 bytes, the next turn writes the
    // other 25536. An interrupted call is repeated, and a return of 0, which sets no errno, is
    // reported as a full disk.
    for (zip_int64_t ecrits = 0; ecrits < n;) {
      const ssize_t e = ::write(sortie.Handle(), octets.data() + ecrits, static_cast<std::size_t>(n - ecrits));
      if (e < 0 && errno == EINTR) continue;
      if (e <= 0) {
        zip_source_close(tampon);
        return echec(Utf8("Impossible d'écrire l'archive "), TexteErreurSysteme(e < 0 ? errno : ENOSPC));
      }
      ecrits += e;
    }
  }
  zip_source_close(tampon);
  if (!sortie.MettreEnPlace()) return echec(Utf8("Impossible d'écrire l'archive "), sortie.Erreur());
  return true;
}

namespace {

// The directory of an open archive, read once.
bool ListerMembres(zip_t* Zip, const QString& Archive, std::vector<MembreZip>& Membres, QString& Erreur) {
  Membres.clear();
  const zip_int64_t n = zip_get_num_entries(Zip, 0);
  Membres.reserve(static_cast<std::size_t>(std::max<zip_int64_t>(n, 0)));
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t s;
    zip_stat_init(&s);
    if (zip_stat_index(Zip, static_cast<zip_uint64_t>(i), 0, &s) != 0) {
      Erreur = Utf8("Archive illisible : ") + Archive;
      Membres.clear();
      return false;
    }
    MembreZip m;
    m.Nom = (s.valid & ZIP_STAT_NAME) != 0 ? QString::fromUtf8(s.name) : QString();
    // A size missing from the directory counts as 0; Extraire then refuses the member as damaged
    // as soon as it yields a byte.
    m.Taille = (s.valid & ZIP_STAT_SIZE) != 0 ? s.size : 0;
    m.Repertoire = m.Nom.endsWith(QLatin1Char('/'));
    // Unix attributes (the mode in the high half) tell a link stored as such ("zip -y").
    zip_uint8_t systeme = 0;
    zip_uint32_t attributs = 0;
    if (zip_file_get_external_attributes(Zip, static_cast<zip_uint64_t>(i), 0, &systeme, &attributs) == 0 &&
        systeme == ZIP_OPSYS_UNIX) {
      // The file type is the mode's top four bits: attributes 0xA1FF0000 shift to 0xA1FF, octal
      // 0120777, and the mask leaves 0120000, a link. A folder is known by this type or by its
      // final slash.
      const uint32_t type = (attributs >> 16) & 0170000;
      m.Lien = type == 0120000;
      m.Repertoire = m.Repertoire || type == 0040000;
    }
    m.Chiffre = (s.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && s.encryption_method != ZIP_EM_NONE;
    Membres.push_back(m);
  }
  return true;
}

}  // namespace

bool LireMembresZip(const QString& Archive, std::vector<MembreZip>& Membres, QString& Erreur) {
  Membres.clear();
  ZipOuvert z = OuvrirLecture(Archive, Erreur);
  return z && ListerMembres(z.get(), Archive, Membres, Erreur);
}

// The result is an index: 2 members give 1, while 1 or 3 give 0.
int MembreZipAExtraire(int Nombre) {
  if (Nombre <= 0) return -1;
  return Nombre == 2 ? 1 : 0;
}

QString TextePlaceInsuffisante(const QString& Nom, uint64_t Necessaires, uint64_t Libres) {
  // What is needed rounded up and what is free rounded down: never the same figure twice.
  return Utf8("Place insuffisante sur le disque pour récupérer ") + Nom + QStringLiteral(" (") +
         TexteTaille(Necessaires, true) + Utf8(" nécessaires, ") + TexteTaille(Libres, false) + Utf8(" libres).");
}

int64_t OctetsLibresDisque(const QString& Dossier) {
  const QStorageInfo disque(Dossier);
  return disque.isValid() && disque.bytesAvailable() >= 0 ? disque.bytesAvailable() : -1;
}

struct ArchiveZipLue::Zip {
  ZipOuvert Archive;
};

// Defaulted here because unique_ptr needs the complete Zip to destroy it, and the header only
// declares that type.
ArchiveZipLue::ArchiveZipLue() = default;
ArchiveZipLue::~ArchiveZipLue() = default;

// What was open is dropped first and Ouverte is set last, so a non-null Ouverte means a complete
// list. After a failure the list is empty and LireDebut and Extraire refuse any index.
bool ArchiveZipLue::Ouvrir(const QString& Archive, QString& Erreur) {
  Ouverte.reset();
  ListeMembres.clear();
  Chemin = Archive;
  ZipOuvert z = OuvrirLecture(Archive, Erreur);
  if (!z || !ListerMembres(z.get(), Archive, ListeMembres, Erreur)) return false;
  Ouverte = std::make_unique<Zip>(Zip{std::move(z)});
  return true;
}

bool ArchiveZipLue::LireDebut(int Index, std::size_t Taille, QByteArray& Octets) {
  Octets.clear();
  if (!Ouverte || Index < 0 || Index >= static_cast<int>(ListeMembres.size())) return false;
  const MembreZip& m = ListeMembres[static_cast<std::size_t>(Index)];
  if (m.Repertoire || m.Lien || m.Chiffre) return false;
  std::unique_ptr<zip_file_t, FermetureMembre> f(zip_fopen_index(Ouverte->Archive.get(), static_cast<zip_uint64_t>(Index), 0));
  if (!f) return false;
  // 100 bytes asked of a 40-byte member make room for 40. zip_fread may return less than asked,
  // hence the loop going on from lus.
  Octets.resize(static_cast<qsizetype>(std::min<uint64_t>(Taille, m.Taille)));
  qsizetype lus = 0;
  while (lus < Octets.size()) {
    const zip_int64_t n = zip_fread(f.get(), Octets.data() + lus, static_cast<zip_uint64_t>(Octets.size() - lus));
    if (n <= 0) break;
    lus += static_cast<qsizetype>(n);
  }
  Octets.truncate(lus);
  return lus == Octets.size();
}

// QSaveFile writes to a temporary file that commit renames, so Cible keeps its content until then.
// A failed commit counts as want of room, like a failed write in the other version.
ExtractionZip ArchiveZipLue::Extraire(int Index, const QString& Cible, const ProgressionZip& Progression,
                                      QString& Erreur) {
  QSaveFile sortie(Cible);
  if (!sortie.open(QIODevice::WriteOnly)) {
    Erreur = Utf8("Impossible d'écrire ") + Cible;
    return ExtractionZip::Refusee;
  }
  const ExtractionZip extraction = Extraire(Index, sortie, Cible, Progression, Erreur);
  if (extraction != ExtractionZip::Faite) {
    sortie.cancelWriting();
    return extraction;
  }
  if (!sortie.commit()) {
    Erreur = Utf8("Impossible d'écrire ") + Cible;
    return ExtractionZip::PlaceInsuffisante;
  }
  return ExtractionZip::Faite;
}

// Index, kind, announced size and free room are checked before the first byte goes to Sortie;
// damage can only be found during the copy, so the caller must discard Sortie on failure.
ExtractionZip ArchiveZipLue::Extraire(int Index, QIODevice& Sortie, const QString& Cible,
                                      const ProgressionZip& Progression, QString& Erreur) {
  const QString& Archive = Chemin;
  if (!Ouverte || Index < 0 || Index >= static_cast<int>(ListeMembres.size())) {
    Erreur = Utf8("L'archive ne contient aucun fichier à récupérer.");
    return ExtractionZip::Refusee;
  }
  const MembreZip& m = ListeMembres[static_cast<std::size_t>(Index)];
  if (m.Repertoire || m.Lien || m.Chiffre) {
    Erreur = Utf8("Le membre ") + m.Nom + Utf8(" de l'archive ne peut pas être récupéré.");
    return ExtractionZip::Refusee;
  }
  // This limit also keeps lus * 100, in the percentage below, far from overflowing 64 bits.
  if (m.Taille > TailleMaximaleMembreZip) {
    Erreur = Utf8("Le fichier ") + m.Nom + Utf8(" de l'archive annonce ") + TexteTaille(m.Taille, true) +
             Utf8(" : c'est bien plus qu'une base (") + TexteTaille(TailleMaximaleMembreZip, false) +
             Utf8(" au plus). Il n'a pas été récupéré.");
    return ExtractionZip::Refusee;
  }
  const int64_t libres = OctetsLibresDisque(QFileInfo(Cible).absolutePath());
  // The unknown case, -1, is tested before the cast, which would make it a huge figure. An exact
  // fit is accepted.
  if (libres < 0 || m.Taille > static_cast<uint64_t>(libres)) {
    if (libres >= 0)
      Erreur = TextePlaceInsuffisante(m.Nom, m.Taille, static_cast<uint64_t>(libres));
    else
      Erreur = Utf8("Place insuffisante sur le disque pour récupérer ") + m.Nom;
    return ExtractionZip::PlaceInsuffisante;
  }
  std::unique_ptr<zip_file_t, FermetureMembre> f(zip_fopen_index(Ouverte->Archive.get(), static_cast<zip_uint64_t>(Index), 0));
  if (!f) {
    Erreur = Utf8("Le membre ") + m.Nom + Utf8(" de l'archive ne peut pas être lu (") +
             ErreurLibzip(Ouverte->Archive.get()) + QLatin1Char(')');
    return ExtractionZip::Refusee;
  }
  std::vector<char> tampon(1 << 16);
  uint64_t lus = 0;
  int dernier = -1;
  // The loop must run until zip_fread returns 0: libzip compares the checksum at the end of the
  // data and reports a mismatch as a negative count.
  for (;;) {
    const zip_int64_t n = zip_fread(f.get(), tampon.data(), tampon.size());
    if (n < 0) {
      Erreur = Utf8("Archive endommagée : ") + Archive + QStringLiteral(" (") +
               TexteErreurZip(zip_error_code_zip(zip_file_get_error(f.get()))) + QLatin1Char(')');
      return ExtractionZip::Refusee;
    }
    if (n == 0) break;
    lus += static_cast<uint64_t>(n);
    // Tested before the write, so Sortie receives no more than the announced size, whatever the
    // member unpacks to.
    if (lus > m.Taille) {
      Erreur = Utf8("Archive endommagée : ") + Archive;
      return ExtractionZip::Refusee;
    }
    if (Sortie.write(tampon.data(), n) != n) {
      Erreur = Utf8("Impossible d'écrire ") + Cible;
      return ExtractionZip::PlaceInsuffisante;
    }
    // With 1000000 bytes announced, the first 65536 give 6 and the next block 13. Only a changed
    // percentage is reported.
    const int p = m.Taille > 0 ? static_cast<int>(lus * 100 / m.Taille) : 100;
    if (p != dernier && Progression) Progression(p);
    dernier = p;
  }
  if (lus != m.Taille) {
    Erreur = Utf8("Archive endommagée : ") + Archive;
    return ExtractionZip::Refusee;
  }
  // An empty member leaves the loop at once, so this is its only report; others get 100 a second
  // time.
  if (Progression) Progression(100);
  return ExtractionZip::Faite;
}

bool ExtraireMembreZip(const QString& Archive, int Index, const QString& Cible, const ProgressionZip& Progression,
                       QString& Erreur) {
  ArchiveZipLue archive;
  return archive.Ouvrir(Archive, Erreur) && archive.Extraire(Index, Cible, Progression, Erreur) == ExtractionZip::Faite;
}
