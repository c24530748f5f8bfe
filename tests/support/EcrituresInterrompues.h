// Writings stopped as they are in use: the program killed on the way (a child process killed
// where it says), and a disk that fills up (the size a file may reach in this process, the way
// a full disk refuses a write).
#pragma once

#include "FichierProvisoire.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// While it lives, no file of this process grows past Octets: a write beyond fails (EFBIG) as on
// a full disk, and the signal the system sends then is ignored.
class DisquePlein {
 public:
  explicit DisquePlein(rlim_t Octets) {
    ::getrlimit(RLIMIT_FSIZE, &FAvant);
    FSignalAvant = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit l = FAvant;
    l.rlim_cur = Octets;
    ::setrlimit(RLIMIT_FSIZE, &l);
  }
  ~DisquePlein() {
    ::setrlimit(RLIMIT_FSIZE, &FAvant);
    std::signal(SIGXFSZ, FSignalAvant);
  }
  DisquePlein(const DisquePlein&) = delete;
  DisquePlein& operator=(const DisquePlein&) = delete;

 private:
  struct rlimit FAvant {};
  void (*FSignalAvant)(int) = SIG_DFL;
};

// The program killed on the way: Ecriture runs in a child process, which kills itself where
// Ecriture calls Tuer(). Whether it died so.
inline void Tuer() { ::raise(SIGKILL); }
inline bool TueePendant(const std::function<void()>& Ecriture) {
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    Ecriture();
    ::_exit(0);
  }
  int etat = 0;
  return enfant > 0 && ::waitpid(enfant, &etat, 0) == enfant && WIFSIGNALED(etat) && WTERMSIG(etat) == SIGKILL;
}

// The provisional files in Dossier.
inline QStringList FichiersProvisoires(const QString& Dossier) {
  QStringList noms;
  for (const QString& n : QDir(Dossier).entryList(QDir::Files | QDir::Hidden))
    if (EstNomProvisoire(n)) noms << n;
  return noms;
}

inline QByteArray OctetsDe(const QString& Chemin) {
  QFile f(Chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void EcrireOctets(const QString& Chemin, const QByteArray& Octets) {
  QFile f(Chemin);
  if (f.open(QIODevice::WriteOnly)) f.write(Octets);
}
