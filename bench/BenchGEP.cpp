// A base built from a generated GEP export of 750 students in 30 classes (all 21 files).
#include "GenerateurGEP.h"
#include "KalFichier.h"
#include "KalGEP.h"
#include "KalTablesGEP.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Times the path from a folder of GEP files to a filled base: each iteration opens a new base,
// builds the graph, then imports it. Generation and the final teardown stay outside the loop.
static void ConstruireBaseGEP(benchmark::State& Etat) {
  QTemporaryDir dossier;
  GenererDossierGEP(dossier.path(), {750});
  EntreeEnseignant = false;
  ModeImportGEP = ImportGEPBase;
  for (auto _ : Etat) {
    NouvelleBase();
    ConstruireGrapheGEP(dossier.path());
    ImporterDonneesGEP();
  }
  DetruireGrapheGEP();
  DetruireTablesGEP();
  LibererBase();
}
BENCHMARK(ConstruireBaseGEP)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Test mode makes Qt's standard writable locations point away from the user's own folders.
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
