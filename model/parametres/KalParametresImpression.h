// What the print side file keeps for the printing screens beside the column catalogue: the
// print settings records and the printers' stored setups.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// ---- Print settings records ----
// Each record is stored raw in the print side file: every field is an array over the
// record's variants (structure of arrays). Margins are in tenths of a centimetre, sizes are
// size indexes, a text is a string[255] whose bytes past its length are kept.
using TexteImpression = ChaineCourte<255>;

#pragma pack(push, 1)
// Variants 0 subjects, 1 teachers, 2 groups, 3 classes, 4 students, 5 groups with their
// students, 6 classes with their students.
struct TypeParametresImpressionListes {
  uint8_t Portrait[7];
  uint8_t Remplissage1;
  int32_t MargeGauche[7];
  int32_t MargeHaut[7];
  int32_t MargeDroite[7];
  int32_t MargeBas[7];
  int32_t TailleStandard[7];
  TexteImpression TitreDePage[7];
  TexteImpression PiedDePage[7];
  TexteImpression NomDuFont[7];
  uint8_t AvecEleves[7];
  uint8_t Remplissage2;
};
// Variants 0 subjects, 1 teachers, 2 groups, 3 classes in the records below.
struct TypeParametresImpressionServices {
  uint8_t ColonnesServices[12][4];  // [column][variant]
  uint8_t ImpressionSeparee[4];
  uint8_t Portrait[4];
  int32_t MargeGauche[4];
  int32_t MargeHaut[4];
  int32_t MargeDroite[4];
  int32_t MargeBas[4];
  int32_t TailleStandard[4];
  TexteImpression TitreDePage[4];
  TexteImpression PiedDePage[4];
  TexteImpression NomDuFont[4];
};
// One variant.
struct TypeParametresImpressionEleves {
  uint8_t Reserve[12];
  uint8_t DrapeauReserve;
  uint8_t Portrait;
  uint8_t Remplissage[2];
  int32_t MargeGauche;
  int32_t MargeHaut;
  int32_t MargeDroite;
  int32_t MargeBas;
  int32_t TailleStandard;
  TexteImpression TitreDePage;
  TexteImpression PiedDePage;
  TexteImpression NomDuFont;
};
struct TypeParametresImpressionNotes {
  uint8_t ImprimerServicesSansDevoir[4];
  uint8_t SansFondAlterne[4];
  uint8_t Portrait[4];
  int32_t MargeGauche[4];
  int32_t MargeHaut[4];
  int32_t MargeDroite[4];
  int32_t MargeBas[4];
  int32_t MinimumColonnesDevoir[4];
  int32_t TailleStandard[4];
  TexteImpression TitreDePage[4];
  TexteImpression PiedDePage[4];
  TexteImpression NomDuFont[4];
};
struct TypeParametresImpressionReleves {
  uint8_t Drapeau[4];
  uint8_t Portrait[4];
  int32_t MargeGauche[4];
  int32_t MargeHaut[4];
  int32_t MargeDroite[4];
  int32_t MargeBas[4];
  int32_t TailleStandard[4];
  TexteImpression TitreDePage[4];
  TexteImpression PiedDePage[4];
  TexteImpression NomDuFont[4];
  // Shared by the variants.
  uint8_t ImprimerAppreciation;
  uint8_t ImprimerAdresseResponsable;
  uint8_t ImprimerEnTeteEtablissement;
  uint8_t ImprimerCoefficients;
};
// Results, and simulations.
struct TypeParametresImpressionResultats {
  uint8_t AvecNomProfesseur[4];
  uint8_t SansFondAlterne[4];
  uint8_t NoteDesEleves[4];
  uint8_t Portrait[4];
  int32_t MargeGauche[4];
  int32_t MargeHaut[4];
  int32_t MargeDroite[4];
  int32_t MargeBas[4];
  int32_t TailleStandard[4];
  TexteImpression TitreDePage[4];
  TexteImpression PiedDePage[4];
  TexteImpression NomDuFont[4];
};
// Report cards; the comment sheets use the same fields up to NomDuFont.
struct TypeParametresImpressionAppreciations {
  uint8_t Drapeau[4];
  uint8_t Portrait[4];
  int32_t MargeGauche[4];
  int32_t MargeHaut[4];
  int32_t MargeDroite[4];
  int32_t MargeBas[4];
  int32_t HauteurCelluleMax[4];
  int32_t HauteurCelluleMin[4];
  int32_t TailleCommentaires[4];
  int32_t TailleStandard[4];
  TexteImpression TitreDePage[4];
  TexteImpression PiedDePage[4];
  TexteImpression NomDuFont[4];
};
struct TypeParametresImpressionBulletins : TypeParametresImpressionAppreciations {
  uint8_t OptionsServices[14];  // byte 2j: option j of the services, 2j + 1: of the sub-services
  uint8_t ImprimerAnnotations;
  uint8_t Remplissage;
};
#pragma pack(pop)
static_assert(sizeof(TypeParametresImpressionListes) == 5532);
static_assert(sizeof(TypeParametresImpressionServices) == 3208);
static_assert(sizeof(TypeParametresImpressionEleves) == 804);
static_assert(sizeof(TypeParametresImpressionNotes) == 3180);
static_assert(sizeof(TypeParametresImpressionReleves) == 3164);
static_assert(sizeof(TypeParametresImpressionResultats) == 3168);
static_assert(sizeof(TypeParametresImpressionAppreciations) == 3208);
static_assert(sizeof(TypeParametresImpressionBulletins) == 3224);

extern TypeParametresImpressionListes ParametresImpressionListes;
extern TypeParametresImpressionServices ParametresImpressionServices;
extern TypeParametresImpressionEleves ParametresImpressionEleves;
extern TypeParametresImpressionNotes ParametresImpressionNotes;
extern TypeParametresImpressionReleves ParametresImpressionReleves;
extern TypeParametresImpressionResultats ParametresImpressionResultats;
extern TypeParametresImpressionResultats ParametresImpressionSimulations;
extern TypeParametresImpressionBulletins ParametresImpressionBulletins;
// Never saved: back at its defaults with every base.
extern TypeParametresImpressionAppreciations ParametresImpressionAppreciations;

// The variant of each record in use, chosen by the print dispatch (0 at start).
extern uint8_t VarianteListes;
extern uint8_t VarianteServices;
extern uint8_t VarianteNotes;
extern uint8_t VarianteReleves;
extern uint8_t VarianteResultats;
extern uint8_t VarianteSimulations;
extern uint8_t VarianteBulletins;
extern uint8_t VarianteAppreciations;

// Every record back at its defaults, in this order.
void InitialiserParametresImpression();
void InitialiserParametresImpressionListes();
void InitialiserParametresImpressionServices();
void InitialiserParametresImpressionEleves();
void InitialiserParametresImpressionNotes();
void InitialiserParametresImpressionResultats();
void InitialiserParametresImpressionBulletins();
void InitialiserParametresImpressionReleves();
void InitialiserParametresImpressionSimulations();
void InitialiserParametresImpressionAppreciations();

// The readers of one record of the print side file (VersionImpressionLue): a record of an
// older layout is read at its own size and the record keeps its defaults; the current one is
// read raw. A short file raises the read error.
void LireParametresImpressionBulletins(TFluxLecture& Flux);
void LireParametresImpressionListes(TFluxLecture& Flux);
void LireParametresImpressionNotes(TFluxLecture& Flux);
void LireParametresImpressionReleves(TFluxLecture& Flux);
void LireParametresImpressionResultats(TFluxLecture& Flux);
void LireParametresImpressionSimulations(TFluxLecture& Flux);
// The eight saved records in the order of the print side file: report cards, student sheets,
// lists, grade tables, grade statements, results, services, simulations.
void LireParametresImpression(TFluxLecture& Flux);
void EcrireParametresImpression(TFluxEcriture& Flux);
// Their size in the current layouts.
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
