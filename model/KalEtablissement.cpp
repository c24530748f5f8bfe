/*
 * Keeps the table of establishments and moves it to and from the base file as raw records. Nothing
 * is converted on the way, since no link field is declared for this type; students refer to
 * establishments, not the reverse. Table handling is left to the shared entity helpers, which
 * receive the table pointer and, for saving positions and writing, its stack.
 */
#include "KalEtablissement.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeEtablissement* TableEtablissements = nullptr;
TPile PileEtablissements;
int32_t& CompteurEtablissements = DerniersIdentifiants.Valeurs[15];

namespace {

// The four text fields with their capacities, used when the table is read; each length must agree
// with the field's declaration.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeEtablissement, Code), 8},
    {offsetof(TypeEtablissement, Sigle), 6},
    {offsetof(TypeEtablissement, Nom), 30},
    {offsetof(TypeEtablissement, Lieu), 30},
};

}  // namespace

void ViderEtablissement(TypeEtablissement& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeEtablissement));
}

void DetruireTableEtablissements() { DetruireTableEntite(TableEtablissements); }

void CreerTableEtablissements() { CreerTableEntite(TableEtablissements, 1); }

void EmpilerPositionEtablissements() { EmpilerPositionEntite(TableEtablissements, PileEtablissements); }

void DepilerPositionEtablissements() { DepilerPositionEntite(TableEtablissements, PileEtablissements); }

uint32_t NombreEtablissements() { return NombreEntite(TableEtablissements); }

// The count is widened first, so the product is computed in 64 bits.
int64_t TailleEtablissements(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeEtablissement)); }

void LireTableEtablissements(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableEtablissements, SectionEtablissements, sizeof(TypeEtablissement), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeEtablissement>,
                  [](TypeEtablissement& r) {
                    return true;
                  });
}

void EcrireTableEtablissements(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableEtablissements, PileEtablissements, [](TFluxEcriture& F, TypeEtablissement& r) {
    // Bytes go out unchanged, so the layout of TypeEtablissement is also that of the file.
    F.Ecrire(&r, sizeof r);
  });
}
