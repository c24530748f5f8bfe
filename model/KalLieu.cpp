/*
 * Keeps the table of TypeLieu records and moves it to and from the base file through the shared
 * entity templates. What sets this table apart is its two references, to departments and
 * countries: they go through one conversion after a record is read and the opposite call before it
 * is written, both driven by the same list.
 */
#include "KalLieu.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeLieu* TableLieux = nullptr;
TPile PileLieux;
int32_t& CompteurLieux = DerniersIdentifiants.Valeurs[18];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeLieu, Nom), 20},
};

// Each entry ties a field's offset to the section it refers to. Reading and writing share this
// list, so a new reference field has to be added here to be handled in both directions.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeLieu, Departement), SectionDepartements},
    {offsetof(TypeLieu, Pays), SectionPays},
};

}  // namespace

void ViderLieu(TypeLieu& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeLieu));
}

void DetruireTableLieux() { DetruireTableEntite(TableLieux); }

void CreerTableLieux() { CreerTableEntite(TableLieux, 1); }

void EmpilerPositionLieux() { EmpilerPositionEntite(TableLieux, PileLieux); }

void DepilerPositionLieux() { DepilerPositionEntite(TableLieux, PileLieux); }

uint32_t NombreLieux() { return NombreEntite(TableLieux); }

int64_t TailleLieux(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeLieu)); }

void LireTableLieux(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableLieux, SectionLieux, sizeof(TypeLieu), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeLieu>,
                  [](TypeLieu& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    return true;
                  });
}

void EcrireTableLieux(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableLieux, PileLieux, [](TFluxEcriture& F, TypeLieu& r) {
    // Must come before the write, since the record's bytes go out exactly as they stand at that
    // moment.
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
