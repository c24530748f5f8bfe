// The simulations print on the large generated school (2,000 students in 80 classes, five
// coefficient simulations linked to every class, a coefficient for every subject): "Tout" from
// the class list to the PDF printer, a page per class, for one trimester.
#include "DemandeEcrans.h"
#include "Bancs.h"
#include "GenerateurEcole.h"

#include "EcnOnglets.h"
#include "KalCoefficientGeneral.h"
#include "KalEntite.h"
#include "KalMatiere.h"
#include "KalParametresImpression.h"
#include "KalPrChoix.h"
#include "KalPrSim.h"
#include "KalRelationClasseSimulation.h"
#include "KalShell.h"
#include "KalSimulation.h"
#include "Kalprutl.h"
#include "TableInd.h"

#include <QTemporaryDir>

#include <vector>

namespace {

// Built once: the school, its simulations and the PDF printer.
struct Banc {
  QTemporaryDir Dossier;
  EcoleGeneree Ecole;
  bool Pret = false;
  Banc() {
    FixerHorloge([] { return 45700.5; });
    Ecole = GenererEcole(ParametresEcole{2000, 1});
    std::vector<uint32_t> matieres;
    for (PremierEnregistrement(TableMatieres, 0); StatutTable > 0; EnregistrementSuivant(TableMatieres, 0))
      matieres.push_back(NumeroEnregistrement(TableMatieres));
    for (int s = 1; s <= 5; ++s) {
      ViderSimulation(*TableSimulations);
      TableSimulations->Nom.Affecter(QStringLiteral("Simul %1").arg(s, 2, 10, QChar(u'0')));
      if (!AjouterSimulation()) return;
      const uint32_t simulation = NumeroEnregistrement(TableSimulations);
      for (const ClasseGeneree& k : Ecole.Classes)
        if (!AjouterRelationClasseSimulation(k.Classe, simulation)) return;
      int16_t coefficient = static_cast<int16_t>(s * 256 + 50);
      for (uint32_t m : matieres) {
        ViderCoefficientGeneral(*TableCoefficientsGeneraux);
        TableCoefficientsGeneraux->Coefficient = coefficient;
        if (!AjouterCoefficientGeneral(m, simulation, 0)) return;
        coefficient = static_cast<int16_t>(coefficient % (8 * 256) + 256);
      }
    }
    SelectionnerTrimestre(Ecole, 0);
    InitialiserParametresImpression();
    OngletCourant = OngletResultats;
    ListeRessourceCourante = 3;
    VarianteSimulations = 3;
    ChoixDocuments = ChoixTout;
    ImprimerEnPdf(Dossier.filePath(QStringLiteral("simulations.pdf")));
    ReglerSelonBoutonImpression(1);
    Pret = true;
  }
};

Banc& LeBanc() { return BancUnique<Banc>(); }

void BM_SimulationsDeToutesLesClasses(benchmark::State& State) {
  if (!LeBanc().Pret) return State.SkipWithError("école non préparée");
  for (auto _ : State) MoteurSimulations(DemandeImpressionEcrans());
  State.counters["classes"] = static_cast<double>(LeBanc().Ecole.Classes.size());
}
BENCHMARK(BM_SimulationsDeToutesLesClasses)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancs(argc, argv); }
