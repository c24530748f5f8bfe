/*
 * Keeps the table of absence reasons and moves it to and from the base file through the shared
 * entity templates. Records are read and written as raw bytes in a single layout, and they refer
 * to no other section, so the callbacks have nothing to convert.
 */
#include "KalMotifDAbsence.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeMotifDAbsence* TableMotifsDAbsence = nullptr;
TPile PileMotifsDAbsence;
// An alias into the shared identifier array: section 41 uses slot 40.
int32_t& CompteurMotifsDAbsence = DerniersIdentifiants.Valeurs[40];

namespace {

// The 12 repeats the capacity of Libelle in the structure; the two must change together.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeMotifDAbsence, Libelle), 12},
};

}  // namespace

void ViderMotifDAbsence(TypeMotifDAbsence& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeMotifDAbsence));
}

void DetruireTableMotifsDAbsence() { DetruireTableEntite(TableMotifsDAbsence); }

void CreerTableMotifsDAbsence() { CreerTableEntite(TableMotifsDAbsence, 1); }

void EmpilerPositionMotifsDAbsence() { EmpilerPositionEntite(TableMotifsDAbsence, PileMotifsDAbsence); }

void DepilerPositionMotifsDAbsence() { DepilerPositionEntite(TableMotifsDAbsence, PileMotifsDAbsence); }

uint32_t NombreMotifsDAbsence() { return NombreEntite(TableMotifsDAbsence); }

// Widened first so that a large count cannot overflow: 150,000,000 records of 20 bytes make
// 3,000,000,000, beyond a signed 32-bit value.
int64_t TailleMotifsDAbsence(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeMotifDAbsence)); }

void LireTableMotifsDAbsence(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableMotifsDAbsence, SectionMotifsDAbsence, sizeof(TypeMotifDAbsence), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeMotifDAbsence>,
                  [](TypeMotifDAbsence& r) {
                    return true;
                  });
}

void EcrireTableMotifsDAbsence(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableMotifsDAbsence, PileMotifsDAbsence, [](TFluxEcriture& F, TypeMotifDAbsence& r) {
    // All 20 bytes go out, padding included, which is why ViderMotifDAbsence clears the entire
    // record and not just its named fields.
    F.Ecrire(&r, sizeof r);
  });
}
