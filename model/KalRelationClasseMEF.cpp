/*
 * Links classes to their formations, leaving storage, position stack and merging to the shared
 * entity helpers. The two links are identifiers in the file and record numbers in memory, so they
 * are converted after a record is read and again before it is written.
 */
#include "KalRelationClasseMEF.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeRelationClasseMEF* TableRelationsClasseMEF = nullptr;
TPile PileRelationsClasseMEF;
int32_t& CompteurRelationsClasseMEF = DerniersIdentifiants.Valeurs[13];

namespace {

// One list serves both directions, so a new link field has to be added here to be converted at
// load and at write.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationClasseMEF, Classe), SectionClasses},
    {offsetof(TypeRelationClasseMEF, MEF), SectionMEF},
};

}  // namespace

void ViderRelationClasseMEF(TypeRelationClasseMEF& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationClasseMEF));
}

void DetruireTableRelationsClasseMEF() { DetruireTableEntite(TableRelationsClasseMEF); }

void CreerTableRelationsClasseMEF() { CreerTableEntite(TableRelationsClasseMEF, 1); }

void EmpilerPositionRelationsClasseMEF() { EmpilerPositionEntite(TableRelationsClasseMEF, PileRelationsClasseMEF); }

void DepilerPositionRelationsClasseMEF() { DepilerPositionEntite(TableRelationsClasseMEF, PileRelationsClasseMEF); }

uint32_t NombreRelationsClasseMEF() { return NombreEntite(TableRelationsClasseMEF); }

int64_t TailleRelationsClasseMEF(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationClasseMEF)); }

void LireTableRelationsClasseMEF(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsClasseMEF, SectionRelationsClasseMEF, sizeof(TypeRelationClasseMEF), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationClasseMEF>,
                  [](TypeRelationClasseMEF& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    // The record is accepted whatever the resolution gave; unlike the class
                    // memberships of students, no link is tested here.
                    return true;
                  });
}

void EcrireTableRelationsClasseMEF(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsClasseMEF, PileRelationsClasseMEF, [](TFluxEcriture& F, TypeRelationClasseMEF& r) {
    // This must come before the write, since record numbers have a meaning only inside the open
    // base.
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
