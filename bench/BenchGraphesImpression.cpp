// The class graphs' print on a 2,000-student school to the PDF printer: "Tout imprimer" of the
// bar graphs "des élèves de toutes les classes extraites", one job (one file) per student.
#include <QDir>
#include <QTemporaryDir>

#include "Bancs.h"
#include "EcnPrGraphe.h"
#include "GenerateurEcole.h"
#include "KalClasse.h"
#include "KalPrGraphe.h"
#include "TableInd.h"

namespace {

// Built once: the school with every class extracted and listed, the PDF printer.
struct Banc {
  QTemporaryDir Dossier;
  EcoleGeneree Ecole;
  Banc() {
    ParametresEcole p;
    p.NombreEleves = 2000;
    Ecole = GenererEcole(p);
    SelectionnerTrimestre(Ecole, 0);
    for (PremierEnregistrement(TableClasses, 0); StatutTable > 0; EnregistrementSuivant(TableClasses, 0)) {
      TableClasses->Extraite = 1;
      TableClasses->Visible = 1;
      ModifierEnregistrement(TableClasses);
    }
    ImprimerEnPdf(Dossier.filePath(QStringLiteral("graphes.pdf")));
    GenreGraphe = 1;
  }
};

Banc& LeBanc() { return BancUnique<Banc>(); }

void BM_GraphesDeTousLesEleves(benchmark::State& State) {
  Banc& b = LeBanc();
  int32_t documents = 0;
  for (auto _ : State) {
    TFichePrGraphe fiche;
    fiche.BtnRadioClick(2);
    documents = fiche.NombreDocuments;
    fiche.ImprimerTousDocuments();
  }
  State.counters["documents"] = documents;
  // The files counted, then removed: the school outlives the run.
  QDir dossier(b.Dossier.path());
  const QStringList fichiers = dossier.entryList({QStringLiteral("graphes-*.pdf")}, QDir::Files);
  State.counters["fichiers"] = static_cast<double>(fichiers.size());
  for (const QString& f : fichiers) dossier.remove(f);
}
BENCHMARK(BM_GraphesDeTousLesEleves)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
