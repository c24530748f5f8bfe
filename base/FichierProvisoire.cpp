/*
 * Writes a file under a temporary name in the destination folder, then renames it over the final
 * name, so a reader finds either the old content or the complete new one. TFichierProvisoire
 * creates and locks the temporary file, its Handle receives the bytes, and MettreEnPlace publishes
 * it; without that last call the destructor deletes it. EcrireFichierEntier runs the whole
 * sequence for a byte array. The lock also tells NettoyerFichiersProvisoires which leftovers are
 * abandoned.
 */
#include "FichierProvisoire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// "<final name>.<random part>.provisoire": the random part keeps two writings apart.
constexpr int LongueurHasard = 10;
constexpr std::string_view Suffixe = ".provisoire";
// A file name holds at most 255 bytes: the final name is cut to leave room for the rest.
constexpr qsizetype OctetsNomMax = 255 - 1 - LongueurHasard - static_cast<qsizetype>(Suffixe.size());

// Stays in the final file's folder because a rename cannot cross file systems. The final name
// keeps at most 255 - 1 - 10 - 11 = 233 bytes, measured after encoding since one character can
// take several bytes.
QString NomProvisoire(const QString& Final) {
  const QFileInfo f(Final);
  QString nom = f.fileName();
  while (!nom.isEmpty() && QFile::encodeName(nom).size() > OctetsNomMax) nom.chop(1);
  QString hasard;
  for (int i = 0; i < LongueurHasard; ++i)
    hasard += u"0123456789abcdefghijklmnopqrstuvwxyz"_s[QRandomGenerator::system()->bounded(36)];
  return f.absolutePath() + u'/' + nom + u'.' + hasard + QString::fromLatin1(Suffixe.data(), Suffixe.size());
}

bool EstNomProvisoire(std::string_view Nom) {
  if (!Nom.ends_with(Suffixe)) return false;
  Nom.remove_suffix(Suffixe.size());
  // Requires at least one character of final name, the dot and the 10 random characters, so that a
  // user's file merely ending in the suffix is not taken for a temporary one.
  if (Nom.size() < LongueurHasard + 2 || Nom[Nom.size() - LongueurHasard - 1] != '.') return false;
  const std::string_view hasard = Nom.substr(Nom.size() - LongueurHasard);
  return std::all_of(hasard.begin(), hasard.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// A writing holds a lock on its file as long as it has it: a file of the kind whose lock is
// free was left by a writing that stopped. EWOULDBLOCK: held.
int Verrouiller(int Fd) {
  // Never waits for the lock; only an interrupted call is tried again. Returns 0 or the errno
  // value.
  for (;;) {
    if (::flock(Fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// Device and inode together identify a file, whatever name it was reached by.
bool MemeFichier(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

void SynchroniserDossier(const QString& Dossier) {
  // A rename is recorded in the folder, so the folder itself needs flushing for the new name to
  // survive a power cut. A failure here is not reported.
  const int fd = ::open(QFile::encodeName(Dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

QString TexteErreurSysteme(int Code) {
  static const struct {
    int Code;
    const char16_t* Texte;
  } Textes[] = {
      {ENOSPC, u"plus de place sur le disque"},      {EDQUOT, u"quota du disque dépassé"},
      {EFBIG, u"fichier trop grand pour ce disque"}, {EACCES, u"accès refusé"},
      {EPERM, u"accès refusé"},                      {EROFS, u"disque en lecture seule"},
      {ENOENT, u"dossier introuvable"},              {EIO, u"erreur d'entrée-sortie du disque"},
      {EISDIR, u"un dossier porte ce nom"},
  };
  for (const auto& t : Textes)
    if (t.Code == Code) return QString::fromUtf16(t.Texte);
  return QString::fromLocal8Bit(std::strerror(Code));
}

TFichierProvisoire::TFichierProvisoire(const QString& Final) : FFinal(QFileInfo(Final).absoluteFilePath()) {
  const QFileInfo f(FFinal);
  // Renaming onto a symbolic link would replace the link; writing beside its target keeps the link
  // and updates the file it points to.
  if (f.isSymLink() && !f.symLinkTarget().isEmpty()) FFinal = f.symLinkTarget();
  NettoyerFichiersProvisoires(QFileInfo(FFinal).absolutePath());
  for (int essai = 0; essai < 10; ++essai) {
    const QString chemin = NomProvisoire(FFinal);
    const QByteArray nom = QFile::encodeName(chemin);
    // O_EXCL makes the call fail if the name exists, so no existing file is opened or truncated; a
    // collision simply draws another name.
    const int fd = ::open(nom.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      FErreur = TexteErreurSysteme(errno);
      return;
    }
    // A cleanup that found it before it was locked took it: another name.
    struct stat ouvert {}, nomme {};
    // Between open and lock, a cleanup in another process may lock or delete the file. Comparing
    // the descriptor with what the name now designates detects that. Lock errors other than
    // EWOULDBLOCK are let through, so a file system without locks can still be written to.
    if (Verrouiller(fd) == EWOULDBLOCK || ::fstat(fd, &ouvert) != 0 || ::lstat(nom.constData(), &nomme) != 0 ||
        !MemeFichier(ouvert, nomme)) {
      ::close(fd);
      continue;
    }
    FDescripteur = fd;
    FChemin = chemin;
    return;
  }
  FErreur = TexteErreurSysteme(EEXIST);
}

TFichierProvisoire::~TFichierProvisoire() { Abandonner(); }

void TFichierProvisoire::Abandonner() {
  // Deleted before the close, which releases the lock. An empty FChemin means there is nothing to
  // delete, so calling this twice is harmless.
  if (!FChemin.isEmpty()) ::unlink(QFile::encodeName(FChemin).constData());
  if (FDescripteur >= 0) ::close(FDescripteur);
  FDescripteur = -1;
  FChemin.clear();
}

bool TFichierProvisoire::MettreEnPlace() {
  if (!Cree()) return false;
  const QByteArray final = QFile::encodeName(FFinal);
  struct stat ancien {};
  // The new file takes over the permissions of the one it replaces; a first writing keeps those it
  // was created with.
  if (::stat(final.constData(), &ancien) == 0 && S_ISREG(ancien.st_mode)) ::fchmod(FDescripteur, ancien.st_mode & 07777);
  // The content must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (::fsync(FDescripteur) != 0 || std::rename(QFile::encodeName(FChemin).constData(), final.constData()) != 0) {
    // Read before Abandonner, whose system calls may change errno.
    FErreur = TexteErreurSysteme(errno);
    Abandonner();
    return false;
  }
  // The temporary name no longer exists after the rename; clearing it keeps the destructor from
  // trying to delete it.
  FChemin.clear();
  SynchroniserDossier(QFileInfo(FFinal).absolutePath());
  ::close(FDescripteur);
  FDescripteur = -1;
  return true;
}

bool EcrireFichierEntier(const QString& Final, const QByteArray& Octets, QString& Erreur) {
  TFichierProvisoire fichier(Final);
  if (!fichier.Cree()) {
    Erreur = fichier.Erreur();
    return false;
  }
  // write may accept only part of the bytes, so the loop resumes from where it stopped. An early
  // return leaves the final file untouched and lets the destructor remove the temporary one.
  for (qsizetype ecrits = 0; ecrits < Octets.size();) {
    const ssize_t n = ::write(fichier.Handle(), Octets.constData() + ecrits, static_cast<std::size_t>(Octets.size() - ecrits));
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 sets no errno, so it is reported as a full disk instead of looping forever.
    if (n <= 0) {
      Erreur = TexteErreurSysteme(n < 0 ? errno : ENOSPC);
      return false;
    }
    ecrits += n;
  }
  if (fichier.MettreEnPlace()) return true;
  Erreur = fichier.Erreur();
  return false;
}

bool EstNomProvisoire(const QString& Nom) {
  const QByteArray nom = QFile::encodeName(Nom);
  return EstNomProvisoire(std::string_view(nom.constData(), static_cast<std::size_t>(nom.size())));
}

// Returns how many files were deleted, 0 also when the folder cannot be opened. Entries that fail
// a check are skipped.
int NettoyerFichiersProvisoires(const QString& Dossier) {
  DIR* dossier = ::opendir(QFile::encodeName(Dossier).constData());
  if (dossier == nullptr) return 0;
  const int d = ::dirfd(dossier);
  int enleves = 0;
  while (const struct dirent* entree = ::readdir(dossier)) {
    if (!EstNomProvisoire(std::string_view(entree->d_name))) continue;
    // O_NOFOLLOW refuses symbolic links, and O_NONBLOCK keeps a named pipe from blocking the open
    // before its type can be checked.
    const int fd = ::openat(d, entree->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // Only a file of this user's that no writing holds, still under that name.
    struct stat ouvert {}, nomme {};
    // The order matters: the lock is taken first, then the name is checked again, because the
    // writer may have renamed its file or another cleanup deleted it in between. Here the lock
    // must really be obtained, so where locking fails nothing is deleted.
    if (::fstat(fd, &ouvert) == 0 && S_ISREG(ouvert.st_mode) && ouvert.st_uid == ::geteuid() && Verrouiller(fd) == 0 &&
        ::fstatat(d, entree->d_name, &nomme, AT_SYMLINK_NOFOLLOW) == 0 && MemeFichier(ouvert, nomme) &&
        ::unlinkat(d, entree->d_name, 0) == 0)
      ++enleves;
    ::close(fd);
  }
  ::closedir(dossier);
  return enleves;
}
