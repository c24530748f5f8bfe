/*
 * Keeps the table of TypeMEF records and moves it to and from the base file through the shared
 * entity templates. Records are read and written raw, so the memory layout of the structure is
 * also the file layout; the three text fields are declared to the loader by offset and length.
 */
#include "KalMEF.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeMEF* TableMEF = nullptr;
TPile PileMEF;
int32_t& CompteurMEF = DerniersIdentifiants.Valeurs[12];

namespace {

// A text field added to TypeMEF needs an entry here, as the loader learns of strings from this
// list alone.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeMEF, LibelleCourt1), 6},
    {offsetof(TypeMEF, LibelleCourt2), 6},
    {offsetof(TypeMEF, LibelleLong), 40},
};

}  // namespace

void ViderMEF(TypeMEF& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeMEF));
}

void DetruireTableMEF() { DetruireTableEntite(TableMEF); }

void CreerTableMEF() { CreerTableEntite(TableMEF, 1); }

void EmpilerPositionMEF() { EmpilerPositionEntite(TableMEF, PileMEF); }

void DepilerPositionMEF() { DepilerPositionEntite(TableMEF, PileMEF); }

uint32_t NombreMEF() { return NombreEntite(TableMEF); }

int64_t TailleMEF(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeMEF)); }

void LireTableMEF(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableMEF, SectionMEF, sizeof(TypeMEF), ModeFusion::Generique, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeMEF>,
                  [](TypeMEF& r) {
                    return true;
                  });
}

void EcrireTableMEF(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableMEF, PileMEF, [](TFluxEcriture& F, TypeMEF& r) {
    // Writes the whole structure at once, so a change of field order or size changes the file
    // format.
    F.Ecrire(&r, sizeof r);
  });
}
