// The first open of a base as a user meets it: a fresh process (OuvertureBase) that starts,
// opens the 2,000-student school's base once and ends. The floor, run in turn with it in the
// same loop: the same program reading the same bytes into plain arrays. Wall time (the
// benchmark's time, rapport_plancher) and the process's CPU time (rapport_plancher_cpu).
#include "GenerateurEcole.h"

#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalShell.h"

#include "Dates.h"
#include "ParamRegistre.h"
#include "TableInd.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

struct Contexte {
  std::unique_ptr<QTemporaryDir> Dossier;
  QString Chemin;
};

Contexte& LeContexte() {
  static Contexte c;
  return c;
}

// The school generated and saved once for the whole run, with the password of the settings
// the program will read.
bool Preparer() {
  Contexte& c = LeContexte();
  if (!c.Chemin.isEmpty()) return true;
  c.Dossier = std::make_unique<QTemporaryDir>();
  if (!c.Dossier->isValid()) return false;
  FixerRepertoireProgramme(c.Dossier->path());
  InitialiserRegistre(InitialiserVersion, c.Dossier->path() + QStringLiteral("/reglages.ini"));
  GenererEcole(ParametresEcole{2000, 1});
  AllerAEnregistrement(TableProfesseurs, 1);
  LireMotDePasseEtablissement(TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  c.Chemin = c.Dossier->path() + QStringLiteral("/Lycee.kal");
  if (!EcrireBase(c.Chemin, false)) return false;
  LibererBase();
  return true;
}

double TempsMur() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Execution {
  bool Reussie = false;
  double Mur = 0;
  double Cpu = 0;  // user and system
};

// One run of the program to its end.
Execution Executer(bool Plancher) {
  const Contexte& c = LeContexte();
  const QByteArray programme = OUVERTURE_BASE;
  const QByteArray base = QFile::encodeName(c.Chemin);
  const QByteArray dossier = QFile::encodeName(c.Dossier->path());
  char plancher[] = "plancher";
  char* arguments[] = {const_cast<char*>(programme.constData()), const_cast<char*>(base.constData()),
                       const_cast<char*>(dossier.constData()), Plancher ? plancher : nullptr, nullptr};
  Execution e;
  const double debut = TempsMur();
  pid_t enfant = 0;
  if (posix_spawn(&enfant, programme.constData(), nullptr, nullptr, arguments, environ) != 0) return e;
  int etat = 0;
  rusage usage{};
  while (wait4(enfant, &etat, 0, &usage) < 0) {
  }
  e.Mur = TempsMur() - debut;
  e.Cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  e.Reussie = WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
  return e;
}

void BM_PremiereOuverture(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  double programme = 0, programmeCpu = 0, plancher = 0, plancherCpu = 0;
  for (auto _ : Etat) {
    const Execution o = Executer(false);
    const Execution p = Executer(true);
    if (!o.Reussie || !p.Reussie) return Etat.SkipWithError("base non ouverte");
    Etat.SetIterationTime(o.Mur);
    programme += o.Mur;
    programmeCpu += o.Cpu;
    plancher += p.Mur;
    plancherCpu += p.Cpu;
  }
  if (Etat.iterations() == 0 || plancher <= 0 || plancherCpu <= 0) return;
  const auto n = static_cast<double>(Etat.iterations());
  Etat.counters["cpu_ms"] = programmeCpu / n * 1e3;
  Etat.counters["plancher_ms"] = plancher / n * 1e3;
  Etat.counters["plancher_cpu_ms"] = plancherCpu / n * 1e3;
  Etat.counters["rapport_plancher"] = programme / plancher;
  Etat.counters["rapport_plancher_cpu"] = programmeCpu / plancherCpu;
}

}  // namespace

BENCHMARK(BM_PremiereOuverture)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
  // The time zone as on a user's desktop, for the program started too: from the system's file.
  unsetenv("TZ");
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication application(argc, argv);
  QCoreApplication::setOrganizationName("Orvane");
  QCoreApplication::setApplicationName("Eskolan Etablissement Bench");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
