#include "KalRelationGroupeClasse.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeRelationGroupeClasse* TableRelationsGroupeClasse = nullptr;
TPile PileRelationsGroupeClasse;
int32_t& CompteurRelationsGroupeClasse = DerniersIdentifiants.Valeurs[32];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationGroupeClasse, Classe), SectionClasses},
    {offsetof(TypeRelationGroupeClasse, Groupe), SectionGroupes},
};

}  // namespace

void ViderRelationGroupeClasse(TypeRelationGroupeClasse& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationGroupeClasse));
}

void DetruireTableRelationsGroupeClasse() { DetruireTableEntite(TableRelationsGroupeClasse); }

void CreerTableRelationsGroupeClasse() { CreerTableEntite(TableRelationsGroupeClasse, 1); }

void EmpilerPositionRelationsGroupeClasse() { EmpilerPositionEntite(TableRelationsGroupeClasse, PileRelationsGroupeClasse); }

void DepilerPositionRelationsGroupeClasse() { DepilerPositionEntite(TableRelationsGroupeClasse, PileRelationsGroupeClasse); }

uint32_t NombreRelationsGroupeClasse() { return NombreEntite(TableRelationsGroupeClasse); }

int64_t TailleRelationsGroupeClasse(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationGroupeClasse)); }

void LireTableRelationsGroupeClasse(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsGroupeClasse, SectionRelationsGroupeClasse, sizeof(TypeRelationGroupeClasse), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationGroupeClasse>,
                  [](TypeRelationGroupeClasse& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    return r.Groupe != 0;
                  });
}

void EcrireTableRelationsGroupeClasse(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsGroupeClasse, PileRelationsGroupeClasse, [](TFluxEcriture& F, TypeRelationGroupeClasse& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
