// The simulated averages of a large generated school (2,000 students in 80 classes) with five
// coefficient simulations linked to every class, each with a coefficient for every subject:
// every class's simulated averages in turn, for one trimester. The first class is checked
// against the averages engine before timing.
#include "GenerateurEcole.h"

#include "KalAffResultatSimulationVisualisation.h"
#include "KalCalcul.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalEleve.h"
#include "KalMatiere.h"
#include "KalMoyenne.h"
#include "KalRelationClasseSimulation.h"
#include "KalService.h"
#include "KalShell.h"
#include "KalSimulation.h"
#include "KalTables.h"

#include "Longset.h"
#include "TableInd.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// What the preparation leaves for the check and the timed loop: the generated school and the
// record numbers of the simulations, in the order they were added. Pret turns true only once the
// check has passed.
struct Contexte {
  bool Pret = false;
  EcoleGeneree Ecole;
  std::vector<uint32_t> Simulations;
};

Contexte& LeContexte() {
  static Contexte c;
  return c;
}

// Works on a set holding this one class, released before returning; the result stays in the shared
// simulation state, where the callers read its rows.
void Calculer(uint32_t Classe) {
  TypeTableauIndices ids;
  InitialiserEnsemble(ids);
  AjouterElementEnFin(Classe, ids);
  CalculerVisualisationSimulation(ids);
  LibererEnsemble(ids);
}

// The first class: each service average is the engine's, each simulated average the weighted
// mean of them with the simulation's coefficients.
bool Verifier() {
  const Contexte& c = LeContexte();
  GardeContexteSimulation garde(&ContexteSimulation);
  Calculer(c.Ecole.Classes.front().Classe);
  // Five simulations must give six columns; a class without rows fails too, or the loop below
  // would pass without comparing anything.
  if (NombreLignesSimulation() == 0 || NombreColonnesSimulation() != c.Simulations.size() + 1) return false;
  for (uint32_t p = 1; p <= NombreLignesSimulation(); ++p) {
    if (!AllerLigneSimulation(p)) return false;
    AllerAEnregistrement(TableEleves, ContexteSimulation.Lignes->Eleve);
    // A new accumulator for each student, so that no grade carries over from the previous row.
    AccumulateurLocal attendu;
    for (uint32_t i = 1; i <= NombreServicesSimulation(); ++i) {
      AllerServiceSimulation(i);
      const uint32_t service = ContexteSimulation.Services.Lignes->Service;
      const bool facultatif = ContexteSimulation.Services.Lignes->Facultatif != 0;
      ValeurNote b = 0, n = 0, e = 0;
      MoyennesEleveService(service, 0, true, true, b, n, e);
      // The row is selected again after the engine's call, so the average compared is row p's
      // whatever that call moved.
      if (!AllerLigneSimulation(p) || MoyenneServiceEleve(i) != n) return false;
      AjouterNoteAccumulateur(n, CoefficientColonneSimulation(1, i), facultatif, attendu.Acc);
    }
    // Compared exactly, with no rounding on the expected side; of the simulated averages, only
    // column 1's is checked.
    if (MoyenneSimuleeEleve(1) != MoyenneAccumulateur(attendu.Acc, true, CoefficientUn, CoefficientUn, ArrondiAucun)) return false;
  }
  ViderVisualisationSimulation();
  return true;
}

// Runs its work once: the library may call the benchmark function several times to settle its
// iteration count, and later calls return at Pret.
bool Preparer() {
  Contexte& c = LeContexte();
  if (c.Pret) return true;
  FixerHorloge([] { return 45700.5; });
  c.Ecole = GenererEcole(ParametresEcole{2000, 1});
  for (int s = 1; s <= 5; ++s) {
    ViderSimulation(*TableSimulations);
    // Padded to two digits: "Simul 01" to "Simul 05".
    TableSimulations->Nom.Affecter(QStringLiteral("Simul %1").arg(s, 2, 10, QChar(u'0')));
    if (!AjouterSimulation()) return false;
    const uint32_t simulation = NumeroEnregistrement(TableSimulations);
    c.Simulations.push_back(simulation);
    for (const ClasseGeneree& k : c.Ecole.Classes)
      if (!AjouterRelationClasseSimulation(k.Classe, simulation)) return false;
    // Numbers are gathered before any coefficient is added, since the walk is steered by the
    // global StatutTable, which other table calls also set.
    std::vector<uint32_t> matieres;
    for (PremierEnregistrement(TableMatieres, 0); StatutTable > 0; EnregistrementSuivant(TableMatieres, 0))
      matieres.push_back(NumeroEnregistrement(TableMatieres));
    // Simulation 1 starts at 128 and goes 192, 256 and so on; after 2048 the remainder is 0 and
    // the next is 64, so no coefficient is ever zero.
    int16_t coefficient = static_cast<int16_t>(s * 128);
    for (uint32_t m : matieres) {
      ViderCoefficientGeneral(*TableCoefficientsGeneraux);
      TableCoefficientsGeneraux->Coefficient = coefficient;
      if (!AjouterCoefficientGeneral(m, simulation, 0)) return false;
      coefficient = static_cast<int16_t>(coefficient % (8 * 256) + 64);
    }
  }
  // Must come before the check, which computes averages for the selected trimester.
  SelectionnerTrimestre(c.Ecole, 0);
  c.Pret = Verifier();
  return c.Pret;
}

void BM_VisualisationSimulationToutesClasses(benchmark::State& Etat) {
  if (!Preparer()) return Etat.SkipWithError("école non préparée ou moyennes fausses");
  const Contexte& c = LeContexte();
  GardeContexteSimulation garde(&ContexteSimulation);
  for (auto _ : Etat) {
    // Summing the rows gives the loop a result that the compiler can't discard.
    uint64_t lignes = 0;
    for (const ClasseGeneree& k : c.Ecole.Classes) {
      Calculer(k.Classe);
      lignes += NombreLignesSimulation();
    }
    benchmark::DoNotOptimize(lignes);
  }
  // Emptied once, after the loop, so its cost isn't timed.
  ViderVisualisationSimulation();
  Etat.counters["classes"] = static_cast<double>(c.Ecole.Classes.size());
}

}  // namespace

BENCHMARK(BM_VisualisationSimulationToutesClasses)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Set before anything asks for a standard path, to keep the run out of the user's own folders.
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DetruireToutesTables();
  FixerHorloge(nullptr);
  return 0;
}
