/*
 * Manages the table of option subjects taken by students, with the usual creation, position stack,
 * counting and streaming. Matiere and Eleve are turned from identifiers into record numbers on
 * loading and back again on saving. Apart from that, records travel as raw 20-byte blocks, so
 * Annee and Rang pass through unchanged.
 */
#include "KalRelationMatiereEleve.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeRelationMatiereEleve* TableRelationsMatiereEleve = nullptr;
TPile PileRelationsMatiereEleve;
int32_t& CompteurRelationsMatiereEleve = DerniersIdentifiants.Valeurs[24];

namespace {

// Shared by the read and write callbacks, which keeps the two conversions symmetrical; a reference
// field added to the record has to be listed here.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationMatiereEleve, Matiere), SectionMatieres},
    {offsetof(TypeRelationMatiereEleve, Eleve), SectionEleves},
};

}  // namespace

void ViderRelationMatiereEleve(TypeRelationMatiereEleve& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationMatiereEleve));
}

void DetruireTableRelationsMatiereEleve() { DetruireTableEntite(TableRelationsMatiereEleve); }

// A single index is requested, so there are no key definitions to follow.
void CreerTableRelationsMatiereEleve() { CreerTableEntite(TableRelationsMatiereEleve, 1); }

void EmpilerPositionRelationsMatiereEleve() { EmpilerPositionEntite(TableRelationsMatiereEleve, PileRelationsMatiereEleve); }

void DepilerPositionRelationsMatiereEleve() { DepilerPositionEntite(TableRelationsMatiereEleve, PileRelationsMatiereEleve); }

uint32_t NombreRelationsMatiereEleve() { return NombreEntite(TableRelationsMatiereEleve); }

int64_t TailleRelationsMatiereEleve(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationMatiereEleve)); }

void LireTableRelationsMatiereEleve(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsMatiereEleve, SectionRelationsMatiereEleve, sizeof(TypeRelationMatiereEleve), ModeFusion::Ignorer, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationMatiereEleve>,
                  [](TypeRelationMatiereEleve& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    // Answers true whatever the references resolved to, so an unresolved Matiere
                    // or Eleve does not change the reply to the loader.
                    return true;
                  });
}

void EcrireTableRelationsMatiereEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsMatiereEleve, PileRelationsMatiereEleve, [](TFluxEcriture& F, TypeRelationMatiereEleve& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
