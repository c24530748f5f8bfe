/*
 * Holds the closed days in a global table, moves them to and from the base file, and defines the
 * calendar settings kept beside them. The table pointer starts null and is handed to shared entity
 * templates that do the work, so the code here supplies just the record type, the section and the
 * per-record callbacks. Saving or restoring a position, and writing, also go through the table's
 * own position stack.
 */
#include "KalJourFerie.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeJourFerie* TableJoursFeries = nullptr;
TPile PileJoursFeries;
// An alias into the shared identifier array, not a separate counter. The slot is the section
// number less one: section 40 uses slot 39.
int32_t& CompteurJoursFeries = DerniersIdentifiants.Valeurs[39];

namespace {

}  // namespace

void ViderJourFerie(TypeJourFerie& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeJourFerie));
}

void DetruireTableJoursFeries() { DetruireTableEntite(TableJoursFeries); }

void CreerTableJoursFeries() { CreerTableEntite(TableJoursFeries, 1); }

void EmpilerPositionJoursFeries() { EmpilerPositionEntite(TableJoursFeries, PileJoursFeries); }

void DepilerPositionJoursFeries() { DepilerPositionEntite(TableJoursFeries, PileJoursFeries); }

uint32_t NombreJoursFeries() { return NombreEntite(TableJoursFeries); }

// Both factors are widened before the product, so 200,000,000 records give 4,000,000,000 bytes
// instead of overflowing 32 bits.
int64_t TailleJoursFeries(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeJourFerie)); }

void LireTableJoursFeries(TFluxLecture& Flux, int32_t n) {
  // The record has no text field, hence the empty list of strings.
  LireTableEntite(Flux, n, TableJoursFeries, SectionJoursFeries, sizeof(TypeJourFerie), ModeFusion::Ignorer, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeJourFerie>,
                  [](TypeJourFerie& r) {
                    return true;
                  });
}

void EcrireTableJoursFeries(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableJoursFeries, PileJoursFeries, [](TFluxEcriture& F, TypeJourFerie& r) {
    F.Ecrire(&r, sizeof r);
  });
}

TypeDate DebutAnneeScolaire = 0;
TypeDate FinsDePeriodes[5] = {};
uint8_t DemiJourneesOuvrees[14] = {};
ChaineCourte<255> NomEtablissement = {};
