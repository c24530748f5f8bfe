/*
 * Manages the table that links a Matiere to an MEF, from creation to release. The records are
 * streamed raw, with both references converted to record numbers after reading and to identifiers
 * before writing. Positions are saved and restored through a stack of their own, so a caller can
 * walk the table and then return to its place.
 */
#include "KalRelationMatiereMEF.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeRelationMatiereMEF* TableRelationsMatiereMEF = nullptr;
TPile PileRelationsMatiereMEF;
int32_t& CompteurRelationsMatiereMEF = DerniersIdentifiants.Valeurs[14];

namespace {

// Holds byte offsets, so the conversion helpers can reach the fields without knowing the record
// type; each offset is paired with the section its value refers to.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationMatiereMEF, Matiere), SectionMatieres},
    {offsetof(TypeRelationMatiereMEF, MEF), SectionMEF},
};

}  // namespace

void ViderRelationMatiereMEF(TypeRelationMatiereMEF& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationMatiereMEF));
}

void DetruireTableRelationsMatiereMEF() { DetruireTableEntite(TableRelationsMatiereMEF); }

void CreerTableRelationsMatiereMEF() { CreerTableEntite(TableRelationsMatiereMEF, 1); }

void EmpilerPositionRelationsMatiereMEF() { EmpilerPositionEntite(TableRelationsMatiereMEF, PileRelationsMatiereMEF); }

void DepilerPositionRelationsMatiereMEF() { DepilerPositionEntite(TableRelationsMatiereMEF, PileRelationsMatiereMEF); }

uint32_t NombreRelationsMatiereMEF() { return NombreEntite(TableRelationsMatiereMEF); }

// Both factors are signed 64-bit, so the product is not cut to 32 bits.
int64_t TailleRelationsMatiereMEF(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationMatiereMEF)); }

void LireTableRelationsMatiereMEF(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsMatiereMEF, SectionRelationsMatiereMEF, sizeof(TypeRelationMatiereMEF), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationMatiereMEF>,
                  [](TypeRelationMatiereMEF& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    // The outcome of the resolution is ignored: the loader gets true for each
                    // record, including one whose Matiere or MEF was not resolved.
                    return true;
                  });
}

void EcrireTableRelationsMatiereMEF(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsMatiereMEF, PileRelationsMatiereMEF, [](TFluxEcriture& F, TypeRelationMatiereMEF& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
