#include "KalRelationProfMetaMatiere.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeRelationProfMetaMatiere* TableRelationsProfMetaMatiere = nullptr;
TPile PileRelationsProfMetaMatiere;
int32_t& CompteurRelationsProfMetaMatiere = DerniersIdentifiants.Valeurs[11];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationProfMetaMatiere, Professeur), SectionProfesseurs},
    {offsetof(TypeRelationProfMetaMatiere, MetaMatiere), SectionMetaMatieres},
    {offsetof(TypeRelationProfMetaMatiere, Niveau), SectionNiveaux},
};

}  // namespace

void ViderRelationProfMetaMatiere(TypeRelationProfMetaMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationProfMetaMatiere));
}

void DetruireTableRelationsProfMetaMatiere() { DetruireTableEntite(TableRelationsProfMetaMatiere); }

void CreerTableRelationsProfMetaMatiere() { CreerTableEntite(TableRelationsProfMetaMatiere, 1); }

void EmpilerPositionRelationsProfMetaMatiere() { EmpilerPositionEntite(TableRelationsProfMetaMatiere, PileRelationsProfMetaMatiere); }

void DepilerPositionRelationsProfMetaMatiere() { DepilerPositionEntite(TableRelationsProfMetaMatiere, PileRelationsProfMetaMatiere); }

uint32_t NombreRelationsProfMetaMatiere() { return NombreEntite(TableRelationsProfMetaMatiere); }

int64_t TailleRelationsProfMetaMatiere(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationProfMetaMatiere)); }

void LireTableRelationsProfMetaMatiere(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsProfMetaMatiere, SectionRelationsProfMetaMatiere, sizeof(TypeRelationProfMetaMatiere), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationProfMetaMatiere>,
                  [](TypeRelationProfMetaMatiere& r) {
                    return ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                  });
}

void EcrireTableRelationsProfMetaMatiere(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsProfMetaMatiere, PileRelationsProfMetaMatiere, [](TFluxEcriture& F, TypeRelationProfMetaMatiere& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}

uint16_t ModeEcartis = 2;
uint16_t AffichageEcartis = 0;
uint16_t EcartHaut = 2;
uint16_t EcartBas = 2;
