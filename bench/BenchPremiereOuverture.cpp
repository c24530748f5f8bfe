// The first open of a base as a user meets it: a fresh process (OuvertureBase) that starts,
// opens the 2,000-student school's base once and ends. The floor, run in turn with it in the
// same loop: the same program, started the same way, reading the same bytes into plain arrays.
// Each process times its own work on the system clock: the open's wall time is the benchmark's
// time, rapport_plancher its ratio to the floor's read (rapport_plancher_cpu in CPU time); the
// whole processes, start and end included, give rapport_processus.
#include "DemarrageModele.h"
#include "GenerateurEcole.h"
#include "Lancement.h"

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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

struct Contexte {
  std::unique_ptr<QTemporaryDir> Dossier;
  QString Chemin;
};

Contexte& LeContexte() {
  static Contexte c;
  return c;
}

// The school generated and saved once for the whole run, with the establishment password of the
// account the program will read.
bool Preparer() {
  Contexte& c = LeContexte();
  if (!c.Chemin.isEmpty()) return true;
  c.Dossier = std::make_unique<QTemporaryDir>();
  if (!c.Dossier->isValid()) return false;
  DemarrerModele(c.Dossier->path());
  GenererEcole(ParametresEcole{2000, 1});
  AllerAEnregistrement(TableProfesseurs, 1);
  LireMotDePasseEtablissement(TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  c.Chemin = c.Dossier->path() + QStringLiteral("/Lycee.kal");
  if (!EcrireBase(c.Chemin, false)) return false;
  LibererBase();
  return true;
}

struct Execution {
  bool Reussie = false;
  double Mur = 0;           // the whole process
  double Cpu = 0;           // the whole process, user and system
  double Travail = 0;       // the open or the floor's read, as the process timed it
  double TravailCpu = 0;
};

// One run of the program to its end, its timing line read from a pipe.
Execution Executer(bool Plancher) {
  const Contexte& c = LeContexte();
  // ESKOLAN_OUVERTURE_BASE names another build of the program, to compare two versions.
  const char* autre = std::getenv("ESKOLAN_OUVERTURE_BASE");
  const QByteArray programme = autre != nullptr ? QByteArray(autre) : QByteArray(OUVERTURE_BASE);
  const QByteArray base = QFile::encodeName(c.Chemin);
  const QByteArray dossier = QFile::encodeName(c.Dossier->path());
  char plancher[] = "plancher";
  char* arguments[] = {const_cast<char*>(programme.constData()), const_cast<char*>(base.constData()),
                       const_cast<char*>(dossier.constData()), Plancher ? plancher : nullptr, nullptr};
  Execution e;
  const Lancement l = Lancer(programme, arguments);
  if (!l.Reussi || std::sscanf(l.Sortie.constData(), "%lf %lf", &e.Travail, &e.TravailCpu) != 2) return e;
  e.Mur = l.Mur;
  e.Cpu = l.Cpu;
  e.Reussie = true;
  return e;
}

void BM_PremiereOuverture(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée");
  Execution programme, plancher;
  for (auto _ : Etat) {
    const Execution o = Executer(false);
    const Execution p = Executer(true);
    if (!o.Reussie || !p.Reussie) return Etat.SkipWithError("base non ouverte");
    Etat.SetIterationTime(o.Travail);
    for (auto [somme, e] : {std::pair{&programme, &o}, std::pair{&plancher, &p}}) {
      somme->Mur += e->Mur;
      somme->Cpu += e->Cpu;
      somme->Travail += e->Travail;
      somme->TravailCpu += e->TravailCpu;
    }
  }
  if (Etat.iterations() == 0 || plancher.Travail <= 0 || plancher.TravailCpu <= 0 || plancher.Mur <= 0) return;
  const auto n = static_cast<double>(Etat.iterations());
  Etat.counters["cpu_ms"] = programme.TravailCpu / n * 1e3;
  Etat.counters["plancher_ms"] = plancher.Travail / n * 1e3;
  Etat.counters["plancher_cpu_ms"] = plancher.TravailCpu / n * 1e3;
  Etat.counters["rapport_plancher"] = programme.Travail / plancher.Travail;
  Etat.counters["rapport_plancher_cpu"] = programme.TravailCpu / std::max(plancher.TravailCpu, 1e-4);
  Etat.counters["processus_ms"] = programme.Mur / n * 1e3;
  Etat.counters["processus_plancher_ms"] = plancher.Mur / n * 1e3;
  Etat.counters["rapport_processus"] = programme.Mur / plancher.Mur;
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
