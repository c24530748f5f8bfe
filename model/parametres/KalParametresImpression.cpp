/*
 * Holds the print settings records, their defaults, and the code that reads and writes them with
 * the printers' setups. The records are global structures: the Initialiser functions fill them,
 * the Lire functions overwrite them from the side file, and EcrireParametresImpression dumps them
 * raw. The file's version decides how many bytes a reader consumes and from which offsets it takes
 * the fields. Set the defaults before reading, because some older layouts fill only part of a
 * record. The printers' setups follow a separate path, as variable-sized blocks passed to and from
 * an installed printer object.
 */
#include "KalParametresImpression.h"

#include "KalAnnexes.h"

#include "Traduc.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

TypeParametresImpressionListes ParametresImpressionListes = {};
TypeParametresImpressionServices ParametresImpressionServices = {};
TypeParametresImpressionEleves ParametresImpressionEleves = {};
TypeParametresImpressionNotes ParametresImpressionNotes = {};
TypeParametresImpressionReleves ParametresImpressionReleves = {};
TypeParametresImpressionResultats ParametresImpressionResultats = {};
TypeParametresImpressionResultats ParametresImpressionSimulations = {};
TypeParametresImpressionBulletins ParametresImpressionBulletins = {};
TypeParametresImpressionAppreciations ParametresImpressionAppreciations = {};

uint8_t VarianteListes = 0;
uint8_t VarianteServices = 0;
uint8_t VarianteNotes = 0;
uint8_t VarianteReleves = 0;
uint8_t VarianteResultats = 0;
uint8_t VarianteSimulations = 0;
uint8_t VarianteBulletins = 0;
uint8_t VarianteAppreciations = 0;

std::vector<std::vector<uint8_t>> ReglagesImprimantes;

namespace {

// The saved records in the order of the print side file.
template <class F>
void PourChaqueRecord(F&& Action) {
  // Records are written without a tag or a length, so this order is the file format.
  // LireParametresImpression spells out the same order by hand, so change both together.
  // ParametresImpressionAppreciations is left out because it isn't saved.
  Action(&ParametresImpressionBulletins, sizeof ParametresImpressionBulletins);
  Action(&ParametresImpressionEleves, sizeof ParametresImpressionEleves);
  Action(&ParametresImpressionListes, sizeof ParametresImpressionListes);
  Action(&ParametresImpressionNotes, sizeof ParametresImpressionNotes);
  Action(&ParametresImpressionReleves, sizeof ParametresImpressionReleves);
  Action(&ParametresImpressionResultats, sizeof ParametresImpressionResultats);
  Action(&ParametresImpressionServices, sizeof ParametresImpressionServices);
  Action(&ParametresImpressionSimulations, sizeof ParametresImpressionSimulations);
}

// The fixed start of a stored setup: 32 bytes of name, two 2-byte version words, then two 2-byte
// sizes at 36 and 38, which makes 40.
constexpr std::size_t TailleEnteteReglage = 40;

// The fields every variant has; Marges is 10 or 0.
template <class R>
void FixerChampsCommuns(R& r, std::size_t v, uint8_t Portrait, int32_t Marges, const QString& Titre) {
  // The record's fields must be arrays over the variants. TypeParametresImpressionEleves has plain
  // fields instead, so its initialiser sets them itself.
  r.Portrait[v] = Portrait;
  r.MargeGauche[v] = Marges;
  r.MargeHaut[v] = Marges;
  r.MargeDroite[v] = Marges;
  r.MargeBas[v] = Marges;
  r.TailleStandard[v] = 6;
  r.TitreDePage[v].Affecter(Titre);
  r.PiedDePage[v].Affecter(std::string_view());
  r.NomDuFont[v].Affecter(std::string_view("Arial"));
}

// Shared by results and simulations, which use the same structure and differ here only in the
// alternate shading flag and the title.
void InitialiserResultats(TypeParametresImpressionResultats& r, uint8_t SansFondAlterne, const QString& Titre) {
  for (std::size_t v = 0; v < 4; ++v) {
    FixerChampsCommuns(r, v, 0, 10, Titre);
    r.AvecNomProfesseur[v] = 0;
    r.SansFondAlterne[v] = SansFondAlterne;
    r.NoteDesEleves[v] = 1;
  }
}

// Starts from landscape with no margins. It also receives the report cards through their base
// structure, so it can't reach the options that TypeParametresImpressionBulletins adds.
void InitialiserAppreciations(TypeParametresImpressionAppreciations& r, int32_t HauteurMax, int32_t HauteurMin) {
  for (std::size_t v = 0; v < 4; ++v) {
    FixerChampsCommuns(r, v, 0, 0, QString());
    r.Drapeau[v] = 1;
    r.HauteurCelluleMax[v] = HauteurMax;
    r.HauteurCelluleMin[v] = HauteurMin;
    r.TailleCommentaires[v] = 6;
  }
}

// Reads a record in the layout of the file's version: the current one raw; an older one at its
// own size (Taille), its conversion belonging to its dialog, so that the record keeps its defaults.
template <class R>
void LireRecord(TFluxLecture& Flux, R& Record, bool Ancien, std::size_t Taille) {
  // The bytes go through a buffer, so a read error leaves the record as it was. The buffer has the
  // size of the layout in the file, which keeps the stream at the start of the next record.
  std::vector<uint8_t> lu(Ancien ? Taille : sizeof(R));
  Flux.Lire(lu.data(), lu.size());
  if (!Ancien) std::memcpy(static_cast<void*>(&Record), lu.data(), sizeof(R));
}

}  // namespace

void InitialiserParametresImpressionListes() {
  // Indexed by variant. The three student variants share one translation key and differ only in
  // the French text passed with it.
  static const char* const Cles[7] = {"EcnPrLstListedesmatieres", "EcnPrLstListedesprofesseurs", "EcnPrLstListedesgroupes",
                                      "EcnPrLstListedesclasses", "EcnPrLstListedeseleves", "EcnPrLstListedeseleves",
                                      "EcnPrLstListedeseleves"};
  static const char* const Titres[7] = {"Liste des matières",         "Liste des professeurs", "Liste des groupes",
                                        "Liste des classes",          "Liste des élèves",      "Liste des élèves du groupe",
                                        "Liste des élèves de la classe"};
  TypeParametresImpressionListes& r = ParametresImpressionListes;
  for (std::size_t v = 0; v < 7; ++v) {
    FixerChampsCommuns(r, v, 1, 10, Traduire(Cles[v], QString::fromUtf8(Titres[v])));
    r.AvecEleves[v] = 0;
  }
}

void InitialiserParametresImpressionServices() {
  TypeParametresImpressionServices& r = ParametresImpressionServices;
  const QString titre = Traduire("EcnPrSerListeDesServices", QStringLiteral("Liste des services"));
  for (std::size_t v = 0; v < 4; ++v) {
    FixerChampsCommuns(r, v, 0, 10, titre);
    // The array is [column][variant], so each pass takes one column's row of four and turns that
    // column on for variant v.
    for (auto& colonne : r.ColonnesServices) colonne[v] = 1;
    r.ImpressionSeparee[v] = 1;
  }
}

void InitialiserParametresImpressionEleves() {
  TypeParametresImpressionEleves& r = ParametresImpressionEleves;
  r.DrapeauReserve = 1;
  r.Portrait = 0;
  r.MargeGauche = r.MargeHaut = r.MargeDroite = r.MargeBas = 10;
  r.TailleStandard = 6;
  r.TitreDePage.Affecter(Traduire("EcnPrEleListeDesEleves", QStringLiteral("Liste des Elèves")));
  r.PiedDePage.Affecter(std::string_view());
  r.NomDuFont.Affecter(std::string_view("Arial"));
}

void InitialiserParametresImpressionNotes() {
  TypeParametresImpressionNotes& r = ParametresImpressionNotes;
  for (std::size_t v = 0; v < 4; ++v) {
    FixerChampsCommuns(r, v, 0, 10, QString());
    r.ImprimerServicesSansDevoir[v] = 0;
    r.SansFondAlterne[v] = 0;
    // LireParametresImpressionNotes gives the same 20 to records of the older layout, which don't
    // supply this value.
    r.MinimumColonnesDevoir[v] = 20;
  }
}

void InitialiserParametresImpressionResultats() {
  InitialiserResultats(ParametresImpressionResultats, 1, Traduire("EcnPrResResults", QStringLiteral("Résultats")));
}

void InitialiserParametresImpressionBulletins() {
  TypeParametresImpressionBulletins& r = ParametresImpressionBulletins;
  // This must come first: it writes landscape, zero margins and size 6 into the fields that the
  // loop below then replaces. The cell heights 20 and 12 stay.
  InitialiserAppreciations(r, 20, 12);
  // A card as a parent reads it: A4 portrait, as the templates are; 1 cm margins, nothing lost at
  // the printer's edge; grades and comments at a reading size.
  for (std::size_t v = 0; v < 4; ++v) {
    r.Portrait[v] = 1;
    r.MargeGauche[v] = r.MargeHaut[v] = r.MargeDroite[v] = r.MargeBas[v] = 10;
    r.TailleStandard[v] = r.TailleCommentaires[v] = 8;
  }
  // Covers all 14 bytes, so the seven options start on for both the services and the sub-services.
  std::fill(std::begin(r.OptionsServices), std::end(r.OptionsServices), uint8_t{1});
  r.ImprimerAnnotations = 1;
}

void InitialiserParametresImpressionReleves() {
  TypeParametresImpressionReleves& r = ParametresImpressionReleves;
  for (std::size_t v = 0; v < 4; ++v) {
    FixerChampsCommuns(r, v, 0, 10, QString());
    r.Drapeau[v] = 1;
  }
  // These four are single values shared by the variants, hence outside the loop.
  r.ImprimerAppreciation = 1;
  r.ImprimerAdresseResponsable = 0;
  r.ImprimerEnTeteEtablissement = 1;
  r.ImprimerCoefficients = 0;
}

void InitialiserParametresImpressionSimulations() {
  InitialiserResultats(ParametresImpressionSimulations, 0,
                       Traduire("EcnPrSimListeDesResults", QStringLiteral("Liste des Simulations")));
}

void InitialiserParametresImpressionAppreciations() { InitialiserAppreciations(ParametresImpressionAppreciations, 15, 10); }

void InitialiserParametresImpression() {
  InitialiserParametresImpressionListes();
  InitialiserParametresImpressionServices();
  InitialiserParametresImpressionEleves();
  InitialiserParametresImpressionNotes();
  InitialiserParametresImpressionResultats();
  InitialiserParametresImpressionBulletins();
  InitialiserParametresImpressionReleves();
  InitialiserParametresImpressionSimulations();
  InitialiserParametresImpressionAppreciations();
  // The printers' setups are dropped too. The variant indexes in use aren't touched.
  ReglagesImprimantes.clear();
}

namespace {

// The bytes of a record in an older layout, read whole from the side file.
struct RecordAncien {
  std::vector<uint8_t> Octets;
  // Consumes the whole old record at once, whichever fields are used later, so the stream ends up
  // at the next record.
  RecordAncien(TFluxLecture& Flux, std::size_t Taille) : Octets(Taille) { Flux.Lire(Octets.data(), Taille); }
  uint8_t operator[](std::size_t Position) const { return Octets[Position]; }
  // Copies the bytes instead of casting the pointer, so the offset needs no alignment. The
  // position isn't checked and must leave four bytes inside the record.
  int32_t Entier(std::size_t Position) const {
    int32_t v;
    std::memcpy(&v, Octets.data() + Position, sizeof v);
    return v;
  }
  // The page fields of variant v of n: the orientation byte at Portrait + v, the four margins in
  // blocks of n from Marges, the size at Taille + 4v, the title, footer and font in blocks of n
  // from Textes.
  template <class R>
  void CopierPage(R& r, std::size_t v, std::size_t n, std::size_t Portrait, std::size_t Marges, std::size_t Taille,
                  std::size_t Textes) const {
    // With n = 4 and Marges = 8, variant 1 finds its left margin at 12, top at 28, right at 44 and
    // bottom at 60. With Textes = 136, the titles start at 136, the footers at 1160 and the fonts
    // at 2184, each text taking 256 bytes.
    r.Portrait[v] = Octets[Portrait + v];
    r.MargeGauche[v] = Entier(Marges + 4 * v);
    r.MargeHaut[v] = Entier(Marges + 4 * n + 4 * v);
    r.MargeDroite[v] = Entier(Marges + 8 * n + 4 * v);
    r.MargeBas[v] = Entier(Marges + 12 * n + 4 * v);
    r.TailleStandard[v] = Entier(Taille + 4 * v);
    std::memcpy(&r.TitreDePage[v], Octets.data() + Textes + 256 * v, sizeof(TexteImpression));
    std::memcpy(&r.PiedDePage[v], Octets.data() + Textes + 256 * n + 256 * v, sizeof(TexteImpression));
    std::memcpy(&r.NomDuFont[v], Octets.data() + Textes + 512 * n + 256 * v, sizeof(TexteImpression));
  }
};

}  // namespace

void LireParametresImpressionBulletins(TFluxLecture& Flux) {
  TypeParametresImpressionBulletins& r = ParametresImpressionBulletins;
  if (!VersionImpressionAnterieureA(1, 0, 10, 0)) {
    LireRecord(Flux, r, false, 0);
    return;
  }
  const bool Ancien = VersionImpressionAnterieureA(1, 0, 5, 0);
  const bool SansOptions = VersionImpressionAnterieureA(1, 0, 9, 0);
  const RecordAncien lu(Flux, SansOptions ? 3208 : 3224);
  for (std::size_t v = 0; v < 4; ++v) {
    // The oldest layout had no flags: the portrait flags and the margins sat after unused bytes.
    r.Drapeau[v] = Ancien ? 0 : lu[v];
    lu.CopierPage(r, v, 4, Ancien ? 52 : 4, Ancien ? 56 : 8, 120, 136);
    // The cell heights and the comment size are not taken from an older file, they restart from
    // fixed values. The comment size is 6 here, against 8 in the defaults.
    r.HauteurCelluleMax[v] = 20;
    r.HauteurCelluleMin[v] = 12;
    r.TailleCommentaires[v] = 6;
  }
  // The options and the annotations flag keep what the record held before the call, so the
  // defaults must already be in place.
  if (Ancien) return;
  if (SansOptions) {
    std::fill(r.OptionsServices, r.OptionsServices + 12, uint8_t{1});
  } else {
    // Only six pairs of options are taken from this layout, and the seventh pair is turned on. The
    // annotations flag sits at 3222, its place in today's record too (3208 + 14).
    std::memcpy(r.OptionsServices, lu.Octets.data() + 3208, 12);
    r.OptionsServices[12] = r.OptionsServices[13] = 1;
    r.ImprimerAnnotations = lu[3222];
    return;
  }
  r.ImprimerAnnotations = 1;
}

void LireParametresImpressionListes(TFluxLecture& Flux) {
  // The five-variant layout says nothing about variants 5 and 6, so they need their defaults
  // before the copy.
  InitialiserParametresImpressionListes();
  TypeParametresImpressionListes& r = ParametresImpressionListes;
  if (VersionImpressionAnterieureA(1, 0, 3, 0)) {
    // Five variants, each field an array of five.
    const RecordAncien lu(Flux, 5148);
    for (std::size_t v = 0; v < 5; ++v) {
      lu.CopierPage(r, v, 5, 0, 8, 88, 108);
      r.AvecEleves[v] = 0;
    }
  } else if (VersionImpressionAnterieureA(1, 0, 8, 1)) {
    // Today's fields up to the fonts, then unused bytes, then the seven "with students" flags.
    std::vector<uint8_t> lu(7212);
    Flux.Lire(lu.data(), lu.size());
    auto* octets = reinterpret_cast<uint8_t*>(&r);
    // Seven orientation bytes, then everything from 8 up to 5524, where AvecEleves begins today.
    // Byte 7 is padding and is skipped. The flags come from 7204, beyond the unused bytes.
    std::memcpy(octets, lu.data(), 7);
    std::memcpy(octets + 8, lu.data() + 8, 5524 - 8);
    std::memcpy(r.AvecEleves, lu.data() + 7204, sizeof r.AvecEleves);
  } else {
    LireRecord(Flux, r, false, 0);
  }
}

void LireParametresImpressionNotes(TFluxLecture& Flux) {
  TypeParametresImpressionNotes& r = ParametresImpressionNotes;
  if (!VersionImpressionAnterieureA(1, 0, 10, 0)) {
    LireRecord(Flux, r, false, 0);
    return;
  }
  // The older layout: a flag per variant, then the report cards' fields at their own places.
  const RecordAncien lu(Flux, 3208);
  for (std::size_t v = 0; v < 4; ++v) {
    r.ImprimerServicesSansDevoir[v] = 0;
    // The flags at 48 feed the shading field here, while LireParametresImpressionReleves reads the
    // same place into Drapeau. The page fields share their offsets in both.
    r.SansFondAlterne[v] = lu[48 + v];
    lu.CopierPage(r, v, 4, 52, 56, 120, 136);
    r.MinimumColonnesDevoir[v] = 20;
  }
}

void LireParametresImpressionReleves(TFluxLecture& Flux) {
  TypeParametresImpressionReleves& r = ParametresImpressionReleves;
  if (!VersionImpressionAnterieureA(1, 0, 10, 0)) {
    LireRecord(Flux, r, false, 0);
    return;
  }
  // Older layouts: the per-variant fields further on, then three options from 1.0.5.0.
  const bool Ancien = VersionImpressionAnterieureA(1, 0, 5, 0);
  const RecordAncien lu(Flux, Ancien ? 3208 : 3212);
  for (std::size_t v = 0; v < 4; ++v) {
    r.Drapeau[v] = lu[48 + v];
    lu.CopierPage(r, v, 4, 52, 56, 120, 136);
  }
  r.ImprimerAppreciation = Ancien ? 1 : lu[3208];
  r.ImprimerAdresseResponsable = Ancien ? 0 : lu[3209];
  r.ImprimerEnTeteEtablissement = Ancien ? 1 : lu[3210];
  r.ImprimerCoefficients = 0;
}

void LireParametresImpressionResultats(TFluxLecture& Flux) {
  TypeParametresImpressionResultats& r = ParametresImpressionResultats;
  if (!VersionImpressionAnterieureA(1, 0, 10, 0)) {
    LireRecord(Flux, r, false, 0);
    return;
  }
  // The oldest layout kept its one flag at 48, the next one had no teacher-name flag.
  const bool Ancien = VersionImpressionAnterieureA(1, 0, 6, 0);
  const RecordAncien lu(Flux, Ancien ? 3208 : 3164);
  const std::size_t drapeaux = Ancien ? 48 : 4;
  for (std::size_t v = 0; v < 4; ++v) {
    r.AvecNomProfesseur[v] = 0;
    r.SansFondAlterne[v] = Ancien ? 0 : lu[v];
    r.NoteDesEleves[v] = lu[drapeaux + v];
    lu.CopierPage(r, v, 4, drapeaux + 4, Ancien ? 56 : 12, Ancien ? 120 : 76, Ancien ? 136 : 92);
  }
}

void LireParametresImpressionSimulations(TFluxLecture& Flux) {
  TypeParametresImpressionResultats& r = ParametresImpressionSimulations;
  if (!VersionImpressionAnterieureA(1, 1, 0, 4)) {
    LireRecord(Flux, r, false, 0);
    return;
  }
  // Older layouts lack the teacher flags (and, the oldest, the shading flags): the flag arrays
  // they have come first, then the margins, sizes and texts as today.
  const bool Ancien = VersionImpressionAnterieureA(1, 0, 6, 0);
  const std::size_t drapeaux = Ancien ? 8 : 12;
  // From MargeGauche (offset 16) to the end, the record is unchanged: 3168 - 16 = 3152 bytes. With
  // 8 or 12 flag bytes in front, the old record takes 3160 or 3164.
  std::vector<uint8_t> lu(drapeaux + sizeof r - offsetof(TypeParametresImpressionResultats, MargeGauche));
  Flux.Lire(lu.data(), lu.size());
  std::fill(std::begin(r.AvecNomProfesseur), std::end(r.AvecNomProfesseur), uint8_t{0});
  if (Ancien)
    std::fill(std::begin(r.SansFondAlterne), std::end(r.SansFondAlterne), uint8_t{0});
  else
    std::memcpy(r.SansFondAlterne, lu.data(), 4);
  // Counted back from the margins, the orientation is the last group of four and the grade flags
  // the one before: offsets 4 and 0 in the oldest layout, 8 and 4 in the next.
  std::memcpy(r.NoteDesEleves, lu.data() + drapeaux - 8, 4);
  std::memcpy(r.Portrait, lu.data() + drapeaux - 4, 4);
  std::memcpy(reinterpret_cast<uint8_t*>(&r) + offsetof(TypeParametresImpressionResultats, MargeGauche),
              lu.data() + drapeaux, lu.size() - drapeaux);
}

// A reader that consumes a wrong size shifts all the records after it. The student sheets and the
// services have a single layout, so they are read raw for any version.
void LireParametresImpression(TFluxLecture& Flux) {
  LireParametresImpressionBulletins(Flux);
  LireRecord(Flux, ParametresImpressionEleves, false, 0);
  LireParametresImpressionListes(Flux);
  LireParametresImpressionNotes(Flux);
  LireParametresImpressionReleves(Flux);
  LireParametresImpressionResultats(Flux);
  LireRecord(Flux, ParametresImpressionServices, false, 0);
  LireParametresImpressionSimulations(Flux);
}

void EcrireParametresImpression(TFluxEcriture& Flux) {
  PourChaqueRecord([&Flux](const void* p, std::size_t n) { Flux.Ecrire(p, n); });
}

int64_t TailleParametresImpression() {
  int64_t total = 0;
  PourChaqueRecord([&total](const void*, std::size_t n) { total += static_cast<int64_t>(n); });
  return total;
}

namespace {
TReglagesImprimantes ReglagesParDefaut;
// Never null: it starts on the default object, whose two methods do nothing, so the calls below
// need no test.
TReglagesImprimantes* ReglagesCourants = &ReglagesParDefaut;
}  // namespace

// The installed object isn't owned or copied. It must outlive its use here, or be replaced by
// passing nullptr before it is destroyed.
void FixerReglagesImprimantes(TReglagesImprimantes* Reglages) { ReglagesCourants = Reglages ? Reglages : &ReglagesParDefaut; }
void AppliquerReglagesImprimantes() { ReglagesCourants->Appliquer(); }
void RecueillirReglagesImprimantes() { ReglagesCourants->Recueillir(); }

void ChargerReglages(TFluxLecture& Flux, int32_t Nombre) {
  ReglagesImprimantes.clear();
  for (int32_t i = 0; i < Nombre; ++i) {
    if (Flux.Restant() < TailleEnteteReglage) return;
    std::vector<uint8_t> entete(TailleEnteteReglage);
    Flux.Lire(entete.data(), entete.size());
    // Both sizes are stored low byte first. Bytes 220, 0, 100, 1 give 220 and 100 + 256 = 356, a
    // block of 576 bytes with 536 still to read after the header.
    std::size_t taille = static_cast<std::size_t>(entete[36] | (entete[37] << 8));
    std::size_t extra = static_cast<std::size_t>(entete[38] | (entete[39] << 8));
    std::size_t total = taille + extra;
    // The first test must precede the subtraction: with a size of at least 40, the unsigned
    // difference can't wrap. On this exit the header has already been consumed, so the stream
    // isn't at a block boundary.
    if (taille < TailleEnteteReglage || total - TailleEnteteReglage > Flux.Restant()) return;
    std::vector<uint8_t> bloc(total);
    std::copy(entete.begin(), entete.end(), bloc.begin());
    Flux.Lire(bloc.data() + TailleEnteteReglage, total - TailleEnteteReglage);
    ReglagesImprimantes.push_back(std::move(bloc));
  }
}

void SauverReglages(TFluxEcriture& Flux) {
  // Blocks are written back to back without a count. The caller must store their number elsewhere,
  // since ChargerReglages needs it as Nombre.
  for (const std::vector<uint8_t>& r : ReglagesImprimantes) Flux.Ecrire(r.data(), r.size());
}
