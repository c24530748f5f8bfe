/*
 * Holds the print settings as opaque fixed-size blocks and the printer setups as variable-length
 * ones, and moves both to and from a stream. The fixed records all pass through one ordered
 * visitor, so resetting, reading, writing and sizing agree on the layout. Printer setups are
 * parsed one by one from the sizes in their headers. A replaceable printer object is called to
 * apply or collect those setups.
 */
#include "KalParametresImpression.h"

#include <algorithm>

std::array<uint8_t, 3224> ParametresImpressionBulletins = {};
std::array<uint8_t, 804> ParametresImpressionEleves = {};
std::array<uint8_t, 5532> ParametresImpressionListes = {};
std::array<uint8_t, 3180> ParametresImpressionNotes = {};
std::array<uint8_t, 3164> ParametresImpressionReleves = {};
std::array<uint8_t, 3168> ParametresImpressionResultats = {};
std::array<uint8_t, 3208> ParametresImpressionServices = {};
std::array<uint8_t, 3168> ParametresImpressionSimulations = {};

std::vector<std::vector<uint8_t>> ReglagesImprimantes;

namespace {

// The order of these calls is the order of the records in the file, so moving one breaks the
// reading of existing files.
template <class F>
void PourChaqueRecord(F&& Action) {
  Action(ParametresImpressionBulletins.data(), ParametresImpressionBulletins.size());
  Action(ParametresImpressionEleves.data(), ParametresImpressionEleves.size());
  Action(ParametresImpressionListes.data(), ParametresImpressionListes.size());
  Action(ParametresImpressionNotes.data(), ParametresImpressionNotes.size());
  Action(ParametresImpressionReleves.data(), ParametresImpressionReleves.size());
  Action(ParametresImpressionResultats.data(), ParametresImpressionResultats.size());
  Action(ParametresImpressionServices.data(), ParametresImpressionServices.size());
  Action(ParametresImpressionSimulations.data(), ParametresImpressionSimulations.size());
}

constexpr std::size_t TailleEnteteReglage = 40;

}  // namespace

void InitialiserParametresImpression() {
  PourChaqueRecord([](uint8_t* p, std::size_t n) { std::fill(p, p + n, uint8_t{0}); });
  ReglagesImprimantes.clear();
}

void LireParametresImpression(TFluxLecture& Flux) {
  // Read into scratch first: a short file leaves every record as it was.
  std::vector<uint8_t> lu(static_cast<std::size_t>(TailleParametresImpression()));
  Flux.Lire(lu.data(), lu.size());
  // Start of the current record within the scratch block: 0 for the first, 3224 for the second,
  // 4028 for the third.
  std::size_t decalage = 0;
  PourChaqueRecord([&](uint8_t* p, std::size_t n) {
    std::copy(lu.begin() + static_cast<std::ptrdiff_t>(decalage),
              lu.begin() + static_cast<std::ptrdiff_t>(decalage + n), p);
    decalage += n;
  });
}

void EcrireParametresImpression(TFluxEcriture& Flux) {
  PourChaqueRecord([&Flux](uint8_t* p, std::size_t n) { Flux.Ecrire(p, n); });
}

// Adds up the array sizes, 25448 bytes in all; LireParametresImpression sizes its scratch block
// from it.
int64_t TailleParametresImpression() {
  int64_t total = 0;
  PourChaqueRecord([&total](uint8_t*, std::size_t n) { total += static_cast<int64_t>(n); });
  return total;
}

namespace {
TReglagesImprimantes ReglagesParDefaut;
TReglagesImprimantes* ReglagesCourants = &ReglagesParDefaut;
}  // namespace

// Only the pointer is kept, so the caller still owns the object and must keep it alive until
// another is installed.
void FixerReglagesImprimantes(TReglagesImprimantes* Reglages) { ReglagesCourants = Reglages ? Reglages : &ReglagesParDefaut; }
void AppliquerReglagesImprimantes() { ReglagesCourants->Appliquer(); }
void RecueillirReglagesImprimantes() { ReglagesCourants->Recueillir(); }

void ChargerReglages(TFluxLecture& Flux, int32_t Nombre) {
  // Earlier setups are dropped even when Nombre is zero or negative.
  ReglagesImprimantes.clear();
  for (int32_t i = 0; i < Nombre; ++i) {
    if (Flux.Restant() < TailleEnteteReglage) return;
    std::vector<uint8_t> entete(TailleEnteteReglage);
    Flux.Lire(entete.data(), entete.size());
    // Sizes are stored low byte first: bytes 44 and 1 give 44 + 256 = 300.
    std::size_t taille = static_cast<std::size_t>(entete[36] | (entete[37] << 8));
    std::size_t extra = static_cast<std::size_t>(entete[38] | (entete[39] << 8));
    std::size_t total = taille + extra;
    // The stated size includes the 40 header bytes already read. Testing it first keeps the
    // unsigned subtraction from wrapping. With sizes 220 and 100, 280 more bytes must remain.
    if (taille < TailleEnteteReglage || total - TailleEnteteReglage > Flux.Restant()) return;
    std::vector<uint8_t> bloc = std::move(entete);
    // Growing the block keeps the header at its front, and the rest is read in behind it.
    bloc.resize(total);
    Flux.Lire(bloc.data() + TailleEnteteReglage, total - TailleEnteteReglage);
    ReglagesImprimantes.push_back(std::move(bloc));
  }
}

void SauverReglages(TFluxEcriture& Flux) {
  // Blocks are written back to back without a count, which ChargerReglages needs as its Nombre
  // argument.
  for (const std::vector<uint8_t>& r : ReglagesImprimantes) Flux.Ecrire(r.data(), r.size());
}
