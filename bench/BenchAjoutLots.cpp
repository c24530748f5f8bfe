// Grades of a base added at the end of their table by lots, as a read gives them: 432,000
// records of 12 bytes in (assignment, student) order, the student index left to the end of
// the load (not timed). Argument: the records per lot.
#include "TableInd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

#pragma pack(push, 1)
struct NoteLue {
  int16_t Valeur;
  uint8_t Remplissage[2];
  uint32_t Eleve;
  uint32_t Devoir;
};
#pragma pack(pop)
static_assert(sizeof(NoteLue) == 12);

constexpr uint32_t NombreNotes = 432000;

void BM_AjoutLotsEnFin(benchmark::State& state) {
  const auto lot = static_cast<uint32_t>(state.range(0));
  std::vector<NoteLue> notes;
  for (uint32_t devoir = 1; devoir <= NombreNotes / 25; ++devoir)
    for (uint32_t k = 0; k < 25; ++k)
      notes.push_back({static_cast<int16_t>(k * 40), {}, (devoir * 7 + k * 80) % 2000 + 1, devoir});
  std::sort(notes.begin(), notes.end(), [](const NoteLue& a, const NoteLue& b) {
    return a.Devoir != b.Devoir ? a.Devoir < b.Devoir : a.Eleve < b.Eleve;
  });
  for (auto _ : state) {
    state.PauseTiming();
    NoteLue* t = nullptr;
    CreerTable(t, 0, 2);
    DefinirIndex(t, 1, 2, true);
    DefinirCle(t, 1, 1, &t->Devoir, 4, ComparaisonCardinaux);
    DefinirCle(t, 1, 2, &t->Eleve, 4, ComparaisonCardinaux);
    DefinirIndex(t, 2, 2, false);
    DefinirCle(t, 2, 1, &t->Eleve, 4, ComparaisonCardinaux);
    DefinirCle(t, 2, 2, &t->Devoir, 4, ComparaisonCardinaux);
    {
      ChargementTable chargement(t);
      state.ResumeTiming();
      for (std::size_t debut = 0; debut < notes.size(); debut += lot) {
        const auto k = static_cast<uint32_t>(std::min<std::size_t>(lot, notes.size() - debut));
        AjouterEnregistrements(t, notes.data() + debut, k, sizeof(NoteLue), nullptr, true);
      }
      benchmark::DoNotOptimize(NumeroEnregistrement(t));
      state.PauseTiming();
    }
    DetruireTable(t);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * NombreNotes);
}
BENCHMARK(BM_AjoutLotsEnFin)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
