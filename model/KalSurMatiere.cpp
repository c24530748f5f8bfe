/*
 * Stores the groupings that services refer to through SurMatiere, in a table with a single index,
 * and moves them to and from the base file as raw records. They must be loaded before the
 * services, whose references are turned into record numbers of this table.
 */
#include "KalSurMatiere.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeSurMatiere* TableSurMatieres = nullptr;
TPile PileSurMatieres;
int32_t& CompteurSurMatieres = DerniersIdentifiants.Valeurs[7];

namespace {

// The label may hold 12 characters at most; this is checked on reading.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeSurMatiere, Libelle), 12},
};

}  // namespace

void ViderSurMatiere(TypeSurMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeSurMatiere));
}

void DetruireTableSurMatieres() { DetruireTableEntite(TableSurMatieres); }

void CreerTableSurMatieres() { CreerTableEntite(TableSurMatieres, 1); }

void EmpilerPositionSurMatieres() { EmpilerPositionEntite(TableSurMatieres, PileSurMatieres); }

void DepilerPositionSurMatieres() { DepilerPositionEntite(TableSurMatieres, PileSurMatieres); }

uint32_t NombreSurMatieres() { return NombreEntite(TableSurMatieres); }

// Worked out on 64 bits, so that a large count does not overflow.
int64_t TailleSurMatieres(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeSurMatiere)); }

void LireTableSurMatieres(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableSurMatieres, SectionSurMatieres, sizeof(TypeSurMatiere), ModeFusion::Generique, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeSurMatiere>,
                  [](TypeSurMatiere& r) {
                    // Accepted as read, since the record refers to no other table.
                    return true;
                  });
}

void EcrireTableSurMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableSurMatieres, PileSurMatieres, [](TFluxEcriture& F, TypeSurMatiere& r) {
    F.Ecrire(&r, sizeof r);
  });
}
