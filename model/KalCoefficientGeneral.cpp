/*
 * Keeps the table of general coefficients and moves its records between memory and the base file.
 * Records travel as raw bytes, but their links to a subject, a simulation and a class are
 * converted on both paths: resolved after a record is read, turned back into identifiers before it
 * is written. The shared entity helpers do the table work; the functions here supply the table,
 * its position stack, the section and the link list.
 */
#include "KalCoefficientGeneral.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeCoefficientGeneral* TableCoefficientsGeneraux = nullptr;
TPile PileCoefficientsGeneraux;
// An alias of slot 37 of the shared array, not a copy: assigning to it changes
// DerniersIdentifiants itself.
int32_t& CompteurCoefficientsGeneraux = DerniersIdentifiants.Valeurs[37];

namespace {

// Reading and writing both use this list, so a link field missing from it would pass through
// unconverted in both directions.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeCoefficientGeneral, Matiere), SectionMatieres},
    {offsetof(TypeCoefficientGeneral, Simulation), SectionSimulations},
    {offsetof(TypeCoefficientGeneral, Classe), SectionClasses},
};

}  // namespace

void ViderCoefficientGeneral(TypeCoefficientGeneral& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeCoefficientGeneral));
}

void DetruireTableCoefficientsGeneraux() { DetruireTableEntite(TableCoefficientsGeneraux); }

void CreerTableCoefficientsGeneraux() { CreerTableEntite(TableCoefficientsGeneraux, 1); }

void EmpilerPositionCoefficientsGeneraux() { EmpilerPositionEntite(TableCoefficientsGeneraux, PileCoefficientsGeneraux); }

void DepilerPositionCoefficientsGeneraux() { DepilerPositionEntite(TableCoefficientsGeneraux, PileCoefficientsGeneraux); }

uint32_t NombreCoefficientsGeneraux() { return NombreEntite(TableCoefficientsGeneraux); }

// Both factors are widened before the product, so a large count cannot overflow 32 bits.
int64_t TailleCoefficientsGeneraux(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeCoefficientGeneral)); }

void LireTableCoefficientsGeneraux(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableCoefficientsGeneraux, SectionCoefficientsGeneraux, sizeof(TypeCoefficientGeneral), ModeFusion::Ignorer, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeCoefficientGeneral>,
                  [](TypeCoefficientGeneral& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    return true;
                  });
}

void EcrireTableCoefficientsGeneraux(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableCoefficientsGeneraux, PileCoefficientsGeneraux, [](TFluxEcriture& F, TypeCoefficientGeneral& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
