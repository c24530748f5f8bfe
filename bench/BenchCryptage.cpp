// The cost of making and checking one password block (a few milliseconds).
#include "Cryptage.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CoderMotDePasse(benchmark::State& state) {
  TypeMotDePasseCode bloc{};
  for (auto _ : state) {
    CoderMotDePasse("MotDePasse", bloc);
    benchmark::DoNotOptimize(bloc);
  }
}
BENCHMARK(BM_CoderMotDePasse)->Unit(benchmark::kMillisecond);

void BM_VerifierMotDePasse(benchmark::State& state) {
  TypeMotDePasseCode bloc{};
  CoderMotDePasse("MotDePasse", bloc);
  for (auto _ : state) benchmark::DoNotOptimize(VerifierMotDePasse("MotDePasse", bloc));
}
BENCHMARK(BM_VerifierMotDePasse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
