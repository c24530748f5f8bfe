// A grade-table-sized load: 432,000 records of 12 bytes with three indexes (the first
// unique), inserted in shuffled key order, then walked and searched; bulk loads.
#include "TableInd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

#pragma pack(push, 1)
struct Note {
  uint32_t Id;
  uint32_t Devoir;
  uint16_t Eleve;
  int16_t Valeur;
};
#pragma pack(pop)
static_assert(sizeof(Note) == 12);

constexpr uint32_t NombreNotes = 432000;

// A grade as a base file holds it, and its table: (assignment, student) unique, (student,
// assignment) left to the end of a load.
#pragma pack(push, 1)
struct NoteLue {
  int16_t Valeur;
  uint8_t Remplissage[2];
  uint32_t Eleve;
  uint32_t Devoir;
};
#pragma pack(pop)
static_assert(sizeof(NoteLue) == 12);

NoteLue* CreerTableNotesLues() {
  NoteLue* t = nullptr;
  CreerTable(t, 0, 2);
  DefinirIndex(t, 1, 2, true);
  DefinirCle(t, 1, 1, &t->Devoir, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 2, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 2, false);
  DefinirCle(t, 2, 1, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Devoir, 4, ComparaisonCardinaux);
  return t;
}

// 25 grades per assignment, students spread over 2,000, in (assignment, student) order.
std::vector<NoteLue> NotesRangees() {
  std::vector<NoteLue> notes;
  for (uint32_t devoir = 1; devoir <= NombreNotes / 25; ++devoir)
    for (uint32_t k = 0; k < 25; ++k) notes.push_back({static_cast<int16_t>(k * 40), {}, (devoir * 7 + k * 80) % 2000 + 1, devoir});
  std::sort(notes.begin(), notes.end(), [](const NoteLue& a, const NoteLue& b) {
    return a.Devoir != b.Devoir ? a.Devoir < b.Devoir : a.Eleve < b.Eleve;
  });
  return notes;
}

void AjouterParLots(NoteLue* t, const std::vector<NoteLue>& Notes, std::size_t Lot) {
  for (std::size_t debut = 0; debut < Notes.size(); debut += Lot) {
    const auto k = static_cast<uint32_t>(std::min(Lot, Notes.size() - debut));
    AjouterEnregistrements(t, Notes.data() + debut, k, sizeof(NoteLue), nullptr, true);
  }
}

std::vector<uint32_t> OrdreMelange() {
  std::vector<uint32_t> ordre(NombreNotes);
  std::iota(ordre.begin(), ordre.end(), 1u);
  std::shuffle(ordre.begin(), ordre.end(), std::mt19937(42));
  return ordre;
}

Note* CreerNotes() {
  Note* t = nullptr;
  CreerTable(t, 0, 3);
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->Id, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 2, false);
  DefinirCle(t, 2, 1, &t->Devoir, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Eleve, 2, ComparaisonMots);
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->Eleve, 2, ComparaisonMots);
  DefinirCle(t, 3, 2, &t->Valeur, 2, ComparaisonMots);
  return t;
}

void Remplir(Note* t, const std::vector<uint32_t>& ordre) {
  for (uint32_t id : ordre) {
    *t = {id, id / 25, static_cast<uint16_t>(id % 2000), static_cast<int16_t>(id % 2048)};
    AjouterEnregistrement(t);
  }
}

void BM_Insertions(benchmark::State& state) {
  auto ordre = OrdreMelange();
  for (auto _ : state) {
    Note* t = CreerNotes();
    Remplir(t, ordre);
    benchmark::DoNotOptimize(NombreEnregistrements(t));
    state.PauseTiming();
    DetruireTable(t);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * NombreNotes);
}
BENCHMARK(BM_Insertions)->Unit(benchmark::kMillisecond);

void BM_ParcoursDesIndex(benchmark::State& state) {
  Note* t = CreerNotes();
  Remplir(t, OrdreMelange());
  for (auto _ : state) {
    uint64_t somme = 0;
    for (uint32_t i = 0; i <= 3; ++i)
      for (PremierEnregistrement(t, i); StatutTable > 0; EnregistrementSuivant(t, i)) somme += t->Id;
    benchmark::DoNotOptimize(somme);
  }
  DetruireTable(t);
}
BENCHMARK(BM_ParcoursDesIndex)->Unit(benchmark::kMillisecond);

void BM_ChercherCle(benchmark::State& state) {
  Note* t = CreerNotes();
  Remplir(t, OrdreMelange());
  std::mt19937 alea(7);
  std::vector<uint32_t> cles(100000);
  for (auto& c : cles) c = 1 + alea() % NombreNotes;
  for (auto _ : state) {
    uint32_t trouves = 0;
    for (uint32_t c : cles) {
      t->Id = c;
      ChercherCle(t, 1);
      trouves += StatutTable == StatutTrouve;
    }
    benchmark::DoNotOptimize(trouves);
  }
  DetruireTable(t);
}
BENCHMARK(BM_ChercherCle)->Unit(benchmark::kMillisecond);

// A grade table read from a base: records in (assignment, student) order by lots of 256,
// the student index sorted at the end of the load.
void BM_ChargementEnBloc(benchmark::State& state) {
  const std::vector<NoteLue> notes = NotesRangees();
  for (auto _ : state) {
    NoteLue* t = CreerTableNotesLues();
    {
      ChargementTable chargement(t);
      AjouterParLots(t, notes, 256);
      chargement.Terminer();
    }
    benchmark::DoNotOptimize(NumeroAPositionIndex(t, 2, 1));
    state.PauseTiming();
    DetruireTable(t);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * NombreNotes);
}
BENCHMARK(BM_ChargementEnBloc)->Unit(benchmark::kMillisecond);

// Tables read from a base whose keys the summary cannot hold whole or whose values span too
// wide a range for a count: assignments (deleted, service, date as two signed words) and
// (deleted, date), 17,280 records by service then date; their links to services by
// assignment, with (service, assignment), (service, period) and (period) indexes.
void BM_IndexDevoirsEtLiens(benchmark::State& state) {
#pragma pack(push, 1)
  struct Devoir {
    uint32_t Identifiant;
    uint32_t Service;
    double Date;
    uint8_t Reste[15];
    uint8_t Supprime;
  };
  struct Lien {
    uint32_t Identifiant;
    uint32_t Devoir;
    uint32_t Service;
    uint32_t Periode;
  };
#pragma pack(pop)
  std::vector<Devoir> devoirs;
  std::vector<Lien> liens;
  for (uint32_t service = 1; service <= 960; ++service)
    for (uint32_t t = 0; t < 3; ++t)
      for (uint32_t k = 0; k < 6; ++k) {
        const auto n = static_cast<uint32_t>(devoirs.size()) + 1;
        devoirs.push_back({n, service, 45500.0 + t * 91 + k * 12 + 5, {}, 0});
        liens.push_back({n, n, service, t + 1});
      }
  for (auto _ : state) {
    Devoir* d = nullptr;
    CreerTable(d, 0, 3);
    DefinirIndex(d, 1, 1, true);
    DefinirCle(d, 1, 1, &d->Identifiant, 4, ComparaisonCardinaux);
    DefinirIndex(d, 2, 3, false);
    DefinirCle(d, 2, 1, &d->Supprime, 1, ComparaisonBooleens);
    DefinirCle(d, 2, 2, &d->Service, 4, ComparaisonCardinaux);
    DefinirCle(d, 2, 3, &d->Date, 8, ComparaisonEntiersLongs);
    DefinirIndex(d, 3, 2, false);
    DefinirCle(d, 3, 1, &d->Supprime, 1, ComparaisonBooleens);
    DefinirCle(d, 3, 2, &d->Date, 8, ComparaisonEntiersLongs);
    Lien* l = nullptr;
    CreerTable(l, 0, 5);
    DefinirIndex(l, 1, 1, true);
    DefinirCle(l, 1, 1, &l->Identifiant, 4, ComparaisonCardinaux);
    DefinirIndex(l, 2, 2, true);
    DefinirCle(l, 2, 1, &l->Devoir, 4, ComparaisonCardinaux);
    DefinirCle(l, 2, 2, &l->Service, 4, ComparaisonCardinaux);
    DefinirIndex(l, 3, 2, false);
    DefinirCle(l, 3, 1, &l->Service, 4, ComparaisonCardinaux);
    DefinirCle(l, 3, 2, &l->Devoir, 4, ComparaisonCardinaux);
    DefinirIndex(l, 4, 2, false);
    DefinirCle(l, 4, 1, &l->Service, 4, ComparaisonCardinaux);
    DefinirCle(l, 4, 2, &l->Periode, 4, ComparaisonCardinaux);
    DefinirIndex(l, 5, 1, false);
    DefinirCle(l, 5, 1, &l->Periode, 4, ComparaisonCardinaux);
    {
      ChargementTable chargement(d);
      AjouterEnregistrements(d, devoirs.data(), static_cast<uint32_t>(devoirs.size()), sizeof(Devoir));
      chargement.Terminer();
    }
    {
      ChargementTable chargement(l);
      AjouterEnregistrements(l, liens.data(), static_cast<uint32_t>(liens.size()), sizeof(Lien));
      chargement.Terminer();
    }
    benchmark::DoNotOptimize(NumeroAPositionIndex(d, 3, 1) + NumeroAPositionIndex(l, 4, 1));
    state.PauseTiming();
    DetruireTable(d);
    DetruireTable(l);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_IndexDevoirsEtLiens)->Unit(benchmark::kMillisecond);

// The end of a grade table's load alone, the school's shape: classes of 25 students with
// consecutive numbers, each class's assignments in turn graded for all its students.
void BM_IndexElevesEnFinDeChargement(benchmark::State& state) {
  std::vector<NoteLue> notes;
  uint32_t devoir = 0;
  for (uint32_t classe = 0; classe < 80; ++classe)
    for (uint32_t d = 0; d < NombreNotes / 2000; ++d) {
      ++devoir;
      for (uint32_t k = 1; k <= 25; ++k) notes.push_back({static_cast<int16_t>(k * 40), {}, classe * 25 + k, devoir});
    }
  for (auto _ : state) {
    state.PauseTiming();
    NoteLue* t = CreerTableNotesLues();
    CommencerChargementTable(t);
    AjouterParLots(t, notes, 256);
    state.ResumeTiming();
    TerminerChargementTable(t);
    benchmark::DoNotOptimize(NumeroAPositionIndex(t, 2, 1));
    state.PauseTiming();
    DetruireTable(t);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * NombreNotes);
}
BENCHMARK(BM_IndexElevesEnFinDeChargement)->Unit(benchmark::kMillisecond);

// The grades added at the end of their table by lots, as a read gives them, the student
// index left to the end of the load (not timed). Argument: the records per lot.
void BM_AjoutLotsEnFin(benchmark::State& state) {
  const auto lot = static_cast<std::size_t>(state.range(0));
  const std::vector<NoteLue> notes = NotesRangees();
  for (auto _ : state) {
    state.PauseTiming();
    NoteLue* t = CreerTableNotesLues();
    {
      ChargementTable chargement(t);
      state.ResumeTiming();
      AjouterParLots(t, notes, lot);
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
