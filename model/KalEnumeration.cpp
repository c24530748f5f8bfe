/*
 * Keeps the table of enumeration values and moves it to and from the base file as raw 44-byte
 * records. The records hold no links to other sections, so unlike students or assignments they
 * need no conversion on either path. Other records point here instead: a student's status and
 * yearly regime, for example, are links into this section.
 */
#include "KalEnumeration.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeEnumeration* TableEnumerations = nullptr;
TPile PileEnumerations;
// Slot 19 of the shared array, for section 20.
int32_t& CompteurEnumerations = DerniersIdentifiants.Valeurs[19];

namespace {

// The length given here repeats the capacity declared for Libelle; the two must change together.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeEnumeration, Libelle), 35},
};

}  // namespace

void ViderEnumeration(TypeEnumeration& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeEnumeration));
}

void DetruireTableEnumerations() { DetruireTableEntite(TableEnumerations); }

void CreerTableEnumerations() { CreerTableEntite(TableEnumerations, 1); }

void EmpilerPositionEnumerations() { EmpilerPositionEntite(TableEnumerations, PileEnumerations); }

void DepilerPositionEnumerations() { DepilerPositionEntite(TableEnumerations, PileEnumerations); }

uint32_t NombreEnumerations() { return NombreEntite(TableEnumerations); }

// Widened to 64 bits before multiplying; 1,000 records give 44,000 bytes.
int64_t TailleEnumerations(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeEnumeration)); }

void LireTableEnumerations(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableEnumerations, SectionEnumerations, sizeof(TypeEnumeration), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeEnumeration>,
                  [](TypeEnumeration& r) {
                    return true;
                  });
}

void EcrireTableEnumerations(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableEnumerations, PileEnumerations, [](TFluxEcriture& F, TypeEnumeration& r) {
    F.Ecrire(&r, sizeof r);
  });
}
