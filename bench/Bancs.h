// What the Qt benchmarks share: the PDF printer and the offscreen application that runs them.
#pragma once

#include "VclPrint.h"

#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>

// Prints to the PDF printer, into Fichier.
inline void ImprimerEnPdf(const QString& Fichier) {
  const QStringList& noms = Imprimante.Printers();
  Imprimante.SetPrinterIndex(static_cast<int>(noms.indexOf(TVekPrinter::NomImprimantePdf())));
  Imprimante.FichierPdf = Fichier;
}

// Runs the registered benchmarks in an offscreen Qt application; Fin, when given, runs after
// them while the application still lives (what the benchmarks built is freed there).
inline int ExecuterBancs(int argc, char** argv, void (*Fin)() = nullptr) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (Fin != nullptr) Fin();
  return 0;
}
