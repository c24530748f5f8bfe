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

// Runs the registered benchmarks in an offscreen Qt application.
inline int ExecuterBancs(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
