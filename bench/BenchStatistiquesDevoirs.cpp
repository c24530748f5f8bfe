// Every assignment's average and mean gaps worked out again, as the end of a base's load does,
// on the generated 2,000-student school (17,280 assignments, 432,000 grades) saved and opened:
// its grades stored in the order of their assignments, its statistics already up to date; and
// the same arithmetic alone on as many lists of 25 grades.
#include "GenerateurEcole.h"

#include "KalCalcul.h"
#include "KalDevoir.h"
#include "KalFichier.h"
#include "KalNoteDEleve.h"
#include "KalShell.h"
#include "KalTables.h"

#include "Dates.h"
#include "ParamRegistre.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

std::unique_ptr<QTemporaryDir> Dossier;

// Generated, saved and opened once for the whole run.
bool Preparer() {
  if (Dossier) return NombreNotesDEleve() == 432000;
  Dossier = std::make_unique<QTemporaryDir>();
  if (!Dossier->isValid()) return false;
  FixerRepertoireProgramme(Dossier->path());
  InitialiserRegistre(InitialiserVersion, Dossier->path() + QStringLiteral("/reglages.ini"));
  FixerHorloge([] { return 45700.5; });
  GenererEcole(ParametresEcole{2000, 1});
  const QString chemin = Dossier->path() + QStringLiteral("/Lycee.kal");
  if (!EcrireBase(chemin, false)) return false;
  FichierKAL.FixerModifie(false);
  FichierSauvegarde.FixerModifie(false);
  return OuvrirBase(chemin) && NombreNotesDEleve() == 432000;
}

void BM_StatistiquesDevoirs(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("base non ouverte");
  for (auto _ : Etat) CalculerStatistiquesDevoirs();
  Etat.counters["notes"] = static_cast<double>(NombreNotesDEleve());
}

void BM_MoyenneEtEcartsNotes(benchmark::State& Etat) {
  std::mt19937 alea(5);
  std::vector<std::vector<ValeurNote>> listes(17280);
  for (auto& l : listes)
    for (int k = 0; k < 25; ++k)
      l.push_back(alea() % 20 == 0 ? NoteAbsent : static_cast<ValeurNote>(alea() % 21 * 256 + alea() % 100));
  for (auto _ : Etat)
    for (const auto& l : listes) {
      ValeurNote m, h, b;
      MoyenneEtEcartsNotes(l, false, m, h, b);
      benchmark::DoNotOptimize(m + h + b);
    }
}

}  // namespace

BENCHMARK(BM_StatistiquesDevoirs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoyenneEtEcartsNotes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication application(argc, argv);
  QCoreApplication::setOrganizationName("Orvane");
  QCoreApplication::setApplicationName("Eskolan Etablissement Bench");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  LibererBase();
  FixerHorloge(nullptr);
  return 0;
}
