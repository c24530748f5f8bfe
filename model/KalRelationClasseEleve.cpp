/*
 * Stores which student belongs to which class and until when, through the shared entity helpers.
 * While loading, identifiers are turned into record numbers and a membership is kept only if it
 * concerns the class the student has now; writing turns them back into identifiers. The student
 * table must therefore be loaded before this one.
 */
#include "KalRelationClasseEleve.h"

#include "KalEntite.h"
#include "KalEleve.h"

#include <cstddef>
#include <cstring>

TypeRelationClasseEleve* TableRelationsClasseEleve = nullptr;
TPile PileRelationsClasseEleve;
int32_t& CompteurRelationsClasseEleve = DerniersIdentifiants.Valeurs[25];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationClasseEleve, Eleve), SectionEleves},
    {offsetof(TypeRelationClasseEleve, Classe), SectionClasses},
};

}  // namespace

void ViderRelationClasseEleve(TypeRelationClasseEleve& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationClasseEleve));
  // Zero would be a real date value, so a blank membership gets the open end instead.
  Enregistrement.Fin = FinAppartenanceOuverte;
}

void DetruireTableRelationsClasseEleve() { DetruireTableEntite(TableRelationsClasseEleve); }

void CreerTableRelationsClasseEleve() { CreerTableEntite(TableRelationsClasseEleve, 1); }

void EmpilerPositionRelationsClasseEleve() { EmpilerPositionEntite(TableRelationsClasseEleve, PileRelationsClasseEleve); }

void DepilerPositionRelationsClasseEleve() { DepilerPositionEntite(TableRelationsClasseEleve, PileRelationsClasseEleve); }

uint32_t NombreRelationsClasseEleve() { return NombreEntite(TableRelationsClasseEleve); }

int64_t TailleRelationsClasseEleve(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationClasseEleve)); }

void LireTableRelationsClasseEleve(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsClasseEleve, SectionRelationsClasseEleve, sizeof(TypeRelationClasseEleve),
                  ModeFusion::Generique, std::span<const ChampChaine>(), LireEnregistrementBrut<TypeRelationClasseEleve>,
                  [](TypeRelationClasseEleve& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    // Without a class there is nothing to compare with the student's, and the
                    // record is dropped.
                    if (r.Classe == 0) return false;
                    // Only the memberships of the student's current class are kept.
                    EmpilerPositionEleves();
                    AllerAEnregistrement(TableEleves, r.Eleve);
                    // Both sides are record numbers, which is why the references are resolved
                    // first: a membership of class 4 is dropped when the student's entry holds 7.
                    // The result is taken before the position is restored, while StatutTable still
                    // refers to this seek.
                    bool garder = StatutTable == StatutTrouve && TableEleves->Annees[1].Classe == r.Classe;
                    DepilerPositionEleves();
                    return garder;
                  });
}

void EcrireTableRelationsClasseEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsClasseEleve, PileRelationsClasseEleve, [](TFluxEcriture& F, TypeRelationClasseEleve& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
