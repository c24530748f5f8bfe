/*
 * Manages the table of guardians, whose records hold two parts of identical layout, one per
 * guardian. Strings and references are located by byte offsets inside those parts, the second part
 * starting 152 bytes after the first. Loading accepts two file layouts depending on the version of
 * the base and turns the older one into the current structure; saving writes the current structure
 * only. References become record numbers on loading and identifiers on saving.
 */
#include "KalResponsable.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeResponsable* TableResponsables = nullptr;
TPile PileResponsables;
int32_t& CompteurResponsables = DerniersIdentifiants.Valeurs[21];

namespace {

// Each string takes its capacity plus one byte: 20 at offset 0 puts the next at 21, and 25 there
// puts the following at 47. The last six entries repeat the first six, shifted by 152.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeResponsable, Parties) + 0, 20},
    {offsetof(TypeResponsable, Parties) + 21, 25},
    {offsetof(TypeResponsable, Parties) + 47, 25},
    {offsetof(TypeResponsable, Parties) + 73, 25},
    {offsetof(TypeResponsable, Parties) + 99, 5},
    {offsetof(TypeResponsable, Parties) + 105, 30},
    {offsetof(TypeResponsable, Parties) + 152, 20},
    {offsetof(TypeResponsable, Parties) + 173, 25},
    {offsetof(TypeResponsable, Parties) + 199, 25},
    {offsetof(TypeResponsable, Parties) + 225, 25},
    {offsetof(TypeResponsable, Parties) + 251, 5},
    {offsetof(TypeResponsable, Parties) + 257, 30},
};

// The references follow the strings, since the last one, 30 at offset 105, ends at 136.
constexpr ReferenceChamp ReferencesResponsable[] = {
    {offsetof(TypeResponsable, Parties) + 136, SectionSituations},
    {offsetof(TypeResponsable, Parties) + 140, SectionEnumerations},
    {offsetof(TypeResponsable, Parties) + 144, SectionCivilites},
    {offsetof(TypeResponsable, Parties) + 152 + 136, SectionSituations},
    {offsetof(TypeResponsable, Parties) + 152 + 140, SectionEnumerations},
    {offsetof(TypeResponsable, Parties) + 152 + 144, SectionCivilites},
};

// Before 1.0.4.0: 312 bytes, guardian parts of 148 bytes without civility, the two flags at +144.
void LireResponsable(TFluxLecture& Flux, TypeResponsable& r) {
  if (!VersionBaseAnterieureA(1, 0, 4, 0)) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  // 16 leading bytes plus two parts of 148.
  uint8_t brut[312];
  Flux.Lire(brut, sizeof brut);
  std::memcpy(static_cast<void*>(&r), brut, 16);
  for (int k = 0; k < 2; ++k) {
    const uint8_t* partie = brut + 16 + 148 * k;
    auto* cible = reinterpret_cast<uint8_t*>(&r.Parties[k]);
    // The first 144 bytes are the same in both layouts. Civility now sits at 144, which pushes the
    // two flags to 148 and 149.
    std::memcpy(cible, partie, 144);
    cible[148] = partie[144];
    cible[149] = partie[145];
  }
}

}  // namespace

void ViderResponsable(TypeResponsable& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeResponsable));
}

void DetruireTableResponsables() { DetruireTableEntite(TableResponsables); }

void CreerTableResponsables() { CreerTableEntite(TableResponsables, 1); }

void EmpilerPositionResponsables() { EmpilerPositionEntite(TableResponsables, PileResponsables); }

void DepilerPositionResponsables() { DepilerPositionEntite(TableResponsables, PileResponsables); }

uint32_t NombreResponsables() { return NombreEntite(TableResponsables); }

int64_t TailleResponsables(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeResponsable)); }

void LireTableResponsables(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableResponsables, SectionResponsables,
                  VersionBaseAnterieureA(1, 0, 4, 0) ? 312 : sizeof(TypeResponsable), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireResponsable, [](TypeResponsable& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(ReferencesResponsable));
                    return true;
                  });
}

void EcrireTableResponsables(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableResponsables, PileResponsables, [](TFluxEcriture& F, TypeResponsable& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(ReferencesResponsable));
    F.Ecrire(&r, sizeof r);
  });
}
