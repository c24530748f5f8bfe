// Opens a base once in a fresh process, then ends: the first open a user meets.
//   OuvertureBase <base> <dossier du programme> [plancher | reouverture | vide]
// With "plancher", the same program reads the same file's sections into plain arrays instead;
// with "reouverture", it opens the base, closes it and times a second open; with "vide", it
// starts and ends without reading anything (the memory of a run that opens nothing).
// Both start the same way; the work alone is timed on the system clock (wall, then the
// process's user and system CPU), written on standard output as "<mur s> <cpu s> <pic octets>",
// the last the process's peak resident memory (its own: a spawned process's rusage counts the
// parent's from before the exec).
// The exit code is 0 when the base was opened (or its sections read).
#include "DemarrageModele.h"

#include "KalFichier.h"
#include "KalTables.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// The sections read stay until the process ends, as an open base's tables do.
std::vector<std::unique_ptr<uint8_t[]>> Sections;

bool LireTout(int Fichier, uint8_t* Destination, std::size_t Taille) {
  while (Taille > 0) {
    const ssize_t n = ::read(Fichier, Destination, Taille);
    if (n <= 0) return false;
    Destination += n;
    Taille -= static_cast<std::size_t>(n);
  }
  return true;
}

// The header, then each section's records as the file holds them, each read straight into an
// array of its own sized from the header's counts.
bool LireSectionsBrutes(const QString& Chemin) {
  const int fichier = ::open(QFile::encodeName(Chemin).constData(), O_RDONLY | O_CLOEXEC);
  if (fichier < 0) return false;
  uint8_t entete[TailleEnteteBase];
  bool lu = LireTout(fichier, entete, sizeof entete);
  Sections.resize(NombreSections + 1);
  for (int32_t s = 1; s <= NombreSections && lu; ++s) {
    int32_t n = 0;
    std::memcpy(&n, entete + 1166 + 4 * (SlotDeSection(s) - 1), 4);
    const auto taille = static_cast<std::size_t>(DescriptionSection(s).Taille(n));
    auto& section = Sections[static_cast<std::size_t>(s)];
    section = std::make_unique_for_overwrite<uint8_t[]>(taille);
    lu = LireTout(fichier, section.get(), taille);
  }
  uint8_t reste = 0;
  lu = lu && ::read(fichier, &reste, 1) == 0;
  ::close(fichier);
  return lu;
}

struct Instant {
  double Mur;
  double Cpu;
};

Instant Releve() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return {static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9,
          static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
              static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6};
}

// VmHWM of /proc/self/status, in bytes; 0 when it cannot be read.
double PicMemoire() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char ligne[256];
  double kio = 0;
  while (std::fgets(ligne, sizeof ligne, f) != nullptr)
    if (std::sscanf(ligne, "VmHWM: %lf", &kio) == 1) break;
  std::fclose(f);
  return kio * 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Eskolan Etablissement Bench"));
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 3) return 2;
  const QString& base = arguments[1];
  const QString& dossier = arguments[2];
  DemarrerModele(dossier);
  const QString mode = arguments.size() > 3 ? arguments[3] : QString();
  const bool plancher = mode == u"plancher";
  if (mode == u"reouverture") {
    if (!OuvrirBase(base)) return 1;
    LibererBase();
  }
  const Instant debut = Releve();
  const bool fait = mode == u"vide" || (plancher ? LireSectionsBrutes(base) : OuvrirBase(base));
  const Instant fin = Releve();
  std::printf("%.9f %.9f %.0f\n", fin.Mur - debut.Mur, fin.Cpu - debut.Cpu, PicMemoire());
  std::fflush(stdout);
  return fait ? 0 : 1;
}
