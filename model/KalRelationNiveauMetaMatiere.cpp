#include "KalRelationNiveauMetaMatiere.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeRelationNiveauMetaMatiere* TableRelationsNiveauMetaMatiere = nullptr;
TPile PileRelationsNiveauMetaMatiere;
int32_t& CompteurRelationsNiveauMetaMatiere = DerniersIdentifiants.Valeurs[10];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationNiveauMetaMatiere, Niveau), SectionNiveaux},
    {offsetof(TypeRelationNiveauMetaMatiere, MetaMatiere), SectionMetaMatieres},
};

}  // namespace

void ViderRelationNiveauMetaMatiere(TypeRelationNiveauMetaMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationNiveauMetaMatiere));
}

void DetruireTableRelationsNiveauMetaMatiere() { DetruireTableEntite(TableRelationsNiveauMetaMatiere); }

void CreerTableRelationsNiveauMetaMatiere() { CreerTableEntite(TableRelationsNiveauMetaMatiere, 1); }

void EmpilerPositionRelationsNiveauMetaMatiere() { EmpilerPositionEntite(TableRelationsNiveauMetaMatiere, PileRelationsNiveauMetaMatiere); }

void DepilerPositionRelationsNiveauMetaMatiere() { DepilerPositionEntite(TableRelationsNiveauMetaMatiere, PileRelationsNiveauMetaMatiere); }

uint32_t NombreRelationsNiveauMetaMatiere() { return NombreEntite(TableRelationsNiveauMetaMatiere); }

int64_t TailleRelationsNiveauMetaMatiere(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationNiveauMetaMatiere)); }

void LireTableRelationsNiveauMetaMatiere(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsNiveauMetaMatiere, SectionRelationsNiveauMetaMatiere, sizeof(TypeRelationNiveauMetaMatiere), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationNiveauMetaMatiere>,
                  [](TypeRelationNiveauMetaMatiere& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    return true;
                  });
}

void EcrireTableRelationsNiveauMetaMatiere(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsNiveauMetaMatiere, PileRelationsNiveauMetaMatiere, [](TFluxEcriture& F, TypeRelationNiveauMetaMatiere& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
