/*
 * Keeps the table of departments: creates it with its two search indexes, reads and writes its
 * section, and numbers new records. The work is handed to the shared entity helpers, which receive
 * the table pointer, position stack or counter defined here. The table pointer starts out null,
 * and CreerTableDepartements fills it before setting the keys on its fields.
 */
#include "KalDepartement.h"

#include "KalEntiteSelection.h"

#include <cstddef>
#include <cstring>

TypeDepartement* TableDepartements = nullptr;
TPile PileDepartements;
int32_t& CompteurDepartements = DerniersIdentifiants.Valeurs[17];

namespace {

// Offset and capacity of each string; the capacities 2 and 20 must follow those declared in
// TypeDepartement.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeDepartement, Code), 2},
    {offsetof(TypeDepartement, Nom), 20},
};

}  // namespace

void ViderDepartement(TypeDepartement& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeDepartement));
}

void DetruireTableDepartements() { DetruireTableEntite(TableDepartements); }

void CreerTableDepartements() {
  CreerTableEntite(TableDepartements, 3);
  auto* t = TableDepartements;
  DefinirIndex(t, 2, 1, true);
  DefinirCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirIndex(t, 3, 1, true);
  DefinirCle(t, 3, 1, &t->Code, sizeof t->Code, ComparaisonString);
}

void EmpilerPositionDepartements() { EmpilerPositionEntite(TableDepartements, PileDepartements); }

void DepilerPositionDepartements() { DepilerPositionEntite(TableDepartements, PileDepartements); }

uint32_t NombreDepartements() { return NombreEntite(TableDepartements); }

// Both factors are widened before the multiplication, so a large n does not overflow 32 bits.
int64_t TailleDepartements(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeDepartement)); }

void LireTableDepartements(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableDepartements, SectionDepartements, sizeof(TypeDepartement), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeDepartement>,
                  [&](TypeDepartement& r) {
                    // No record is refused or corrected here.
                    return true;
                  });
}

void EcrireTableDepartements(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableDepartements, PileDepartements, [](TFluxEcriture& F, TypeDepartement& r) {
    F.Ecrire(&r, sizeof r);
  });
}

bool AjouterDepartement() { return AjouterEntite(TableDepartements, CompteurDepartements); }
