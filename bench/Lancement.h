// A program started by a benchmark in a fresh process, run to its end: its wall time from the
// start, its CPU time, its exit and the first line it wrote on standard output.
#pragma once

#include "Horloge.h"

#include <QByteArray>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct Lancement {
  bool Reussi = false;  // started, and ended with code 0
  double Mur = 0;
  double Cpu = 0;       // user and system
  QByteArray Sortie;    // up to 127 bytes
};

// Arguments: the program first, a null pointer last.
inline Lancement Lancer(const QByteArray& Programme, char* const* Arguments) {
  Lancement l;
  int tube[2];
  if (pipe(tube) != 0) return l;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  const double debut = TempsMonotone();
  pid_t enfant = 0;
  const bool lance = posix_spawn(&enfant, Programme.constData(), &actions, nullptr, Arguments, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  if (!lance) {
    close(tube[0]);
    return l;
  }
  int etat = 0;
  rusage usage{};
  while (wait4(enfant, &etat, 0, &usage) < 0) {
  }
  l.Mur = TempsMonotone() - debut;
  l.Cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  char ligne[128] = {};
  const ssize_t lus = read(tube[0], ligne, sizeof ligne - 1);
  close(tube[0]);
  if (lus > 0) l.Sortie = QByteArray(ligne, lus);
  l.Reussi = WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
  return l;
}
