// What the print side file keeps for the printing screens beside the column catalogue: the
// eight print settings records and the printers' stored setups. Their contents are the
// printing screens'; here they are blocks of fixed sizes, reset to zero until those screens
// give their defaults.
#pragma once

#include "Flux.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The print settings records, in the order of the print side file.
extern std::array<uint8_t, 3224> ParametresImpressionBulletins;
extern std::array<uint8_t, 804> ParametresImpressionEleves;
extern std::array<uint8_t, 5532> ParametresImpressionListes;
extern std::array<uint8_t, 3180> ParametresImpressionNotes;
extern std::array<uint8_t, 3164> ParametresImpressionReleves;
extern std::array<uint8_t, 3168> ParametresImpressionResultats;
extern std::array<uint8_t, 3208> ParametresImpressionServices;
extern std::array<uint8_t, 3168> ParametresImpressionSimulations;

void InitialiserParametresImpression();
// Each record read or written as the print side file of the current version holds it.
void LireParametresImpression(TFluxLecture& Flux);
void EcrireParametresImpression(TFluxEcriture& Flux);
int64_t TailleParametresImpression();

// A printer's setup as the print side file stores it: a block that begins with the device
// name (32 bytes), two version words, its own size (+36) and its driver-extra size (+38).
extern std::vector<std::vector<uint8_t>> ReglagesImprimantes;
// Reads up to Nombre setups; a setup whose stated size is too small or runs past the end of
// the file ends the reading (the setups read so far are kept).
void ChargerReglages(TFluxLecture& Flux, int32_t Nombre);
void SauverReglages(TFluxEcriture& Flux);
// The printer object takes the setups just read from the side file, and gives its own
// before the side file is written (installed with the printing components; default: nothing).
class TReglagesImprimantes {
 public:
  virtual ~TReglagesImprimantes() = default;
  virtual void Appliquer() {}
  virtual void Recueillir() {}
};
// The installed printer object; nullptr puts back the default.
void FixerReglagesImprimantes(TReglagesImprimantes* Reglages);
void AppliquerReglagesImprimantes();
void RecueillirReglagesImprimantes();
