// The start of the program as a user meets it: a fresh process (DemarrageFenetre) that starts
// as the program does up to its main window's first paint. The floor, run in turn with it in
// the same loop: the same program showing an empty window of the same size. Wall time from the
// process's start to the window's first paint (the benchmark's time, rapport_plancher), and to
// the process's end soon after (rapport_processus); the platform is the environment's
// (offscreen when there is no display). Under X, use a server that outlives its clients, as a
// desktop's does (Xvfb -noreset): one that resets when its last client leaves (xvfb-run) adds its
// restart to every start, the floor's too. Settings and lock in a folder of the run's own,
// removed at its end. ESKOLAN_DEMARRAGE_FENETRE names another build of the program, to compare two.
#include "Lancement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct Demarrage {
  double Fenetre = -1;    // to the first paint; negative when the program did not end well
  double Processus = 0;  // to the end
};

// One start to its end, the time to the first paint read from a pipe.
Demarrage Executer(bool Plancher) {
  const char* autre = std::getenv("ESKOLAN_DEMARRAGE_FENETRE");
  const QByteArray programme = autre != nullptr ? QByteArray(autre) : QByteArray(DEMARRAGE_FENETRE);
  char plancher[] = "plancher";
  char* arguments[] = {const_cast<char*>(programme.constData()), Plancher ? plancher : nullptr, nullptr};
  Demarrage d;
  setenv("DEMARRAGE_DEBUT_NS", QByteArray::number(static_cast<qint64>(TempsMonotone() * 1e9)).constData(), 1);
  const Lancement l = Lancer(programme, arguments);
  // The program ends without tearing down: its single-instance lock is left as a normal end
  // leaves it, gone.
  const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
  QFile::remove(runtime + QStringLiteral("/Eskolan Etablissement.lock"));
  QFile::remove(runtime + QStringLiteral("/Eskolan Etablissement.socket"));
  d.Processus = l.Mur;
  if (l.Reussi && !l.Sortie.isEmpty()) d.Fenetre = std::strtod(l.Sortie.constData(), nullptr);
  return d;
}

void BM_DemarrageJusquALaFenetre(benchmark::State& Etat) {
  Demarrage programme{0, 0}, plancher{0, 0};
  for (auto _ : Etat) {
    const Demarrage o = Executer(false);
    const Demarrage p = Executer(true);
    if (o.Fenetre <= 0 || p.Fenetre <= 0) return Etat.SkipWithError("fenêtre jamais affichée");
    Etat.SetIterationTime(o.Fenetre);
    programme.Fenetre += o.Fenetre;
    programme.Processus += o.Processus;
    plancher.Fenetre += p.Fenetre;
    plancher.Processus += p.Processus;
  }
  if (Etat.iterations() == 0 || plancher.Fenetre <= 0) return;
  const auto n = static_cast<double>(Etat.iterations());
  Etat.counters["plancher_ms"] = plancher.Fenetre / n * 1e3;
  Etat.counters["rapport_plancher"] = programme.Fenetre / plancher.Fenetre;
  Etat.counters["processus_ms"] = programme.Processus / n * 1e3;
  Etat.counters["rapport_processus"] = programme.Processus / plancher.Processus;
}

}  // namespace

BENCHMARK(BM_DemarrageJusquALaFenetre)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTemporaryDir dossier;
  if (!dossier.isValid()) return 1;
  // The programs started read and write their settings and lock there, as a first start does.
  for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const QString chemin = dossier.filePath(QString::fromLatin1(v));
    QDir().mkpath(chemin);
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv(v, QFile::encodeName(chemin).constData(), 1);
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
