// What the Qt benchmarks share: the PDF printer and the offscreen application that runs them.
#pragma once

#include "Horloge.h"
#include "VclPrint.h"

#include <QApplication>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

// Prints to the PDF printer, into Fichier.
inline void ImprimerEnPdf(const QString& Fichier) {
  const QStringList& noms = Imprimante.Printers();
  Imprimante.SetPrinterIndex(static_cast<int>(noms.indexOf(TVekPrinter::NomImprimantePdf())));
  Imprimante.FichierPdf = Fichier;
}

// What the benchmarks built once is freed after them, while the application still lives.
inline std::vector<std::function<void()>>& LiberationsBancs() {
  static std::vector<std::function<void()>> liberations;
  return liberations;
}

// A benchmark's costly set-up, built at its first use and freed (its temporary folder with it)
// at the end of the run.
template <class T>
T& BancUnique() {
  static std::unique_ptr<T> banc;
  if (!banc) {
    banc = std::make_unique<T>();
    LiberationsBancs().push_back([] { banc.reset(); });
  }
  return *banc;
}

// Runs the registered benchmarks in an offscreen Qt application.
inline int ExecuterBancs(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (auto& liberer : LiberationsBancs()) liberer();
  return 0;
}
