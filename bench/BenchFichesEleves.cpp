// The student identity sheets engine on a 2,000-student school to the PDF printer: "de tous les
// élèves", one page per student.
#include "DemandeEcrans.h"
#include "Bancs.h"
#include "GenerateurEcole.h"

#include "EcnOnglets.h"
#include "KalEntite.h"
#include "KalEleve.h"
#include "KalParametresImpression.h"
#include "KalPrChoix.h"
#include "KalPrEle.h"
#include "Kalprutl.h"
#include "TableInd.h"

#include <QTemporaryDir>

namespace {

// Built once: the school and the PDF printer.
struct Banc {
  QTemporaryDir Dossier;
  Banc() {
    GenererEcole(ParametresEcole{2000, 1});
    InitialiserParametresImpression();
    OngletCourant = OngletRessources;
    ListeRessourceCourante = 5;
    ChoixDocuments = ChoixTout;
    ImprimerEnPdf(Dossier.filePath(QStringLiteral("fiches.pdf")));
    ReglerSelonBoutonImpression(1);
  }
};

Banc& LeBanc() { return BancUnique<Banc>(); }

void BM_FichesDeTousLesEleves(benchmark::State& State) {
  LeBanc();
  for (auto _ : State) MoteurFichesEleves(DemandeImpressionEcrans());
  State.counters["pages"] = static_cast<double>(NombreEnregistrements(TableEleves));
}
BENCHMARK(BM_FichesDeTousLesEleves)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
