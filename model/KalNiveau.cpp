/*
 * Binds the level table to the shared entity helpers, passing them its pointer, position stack,
 * section and string list. Records cross the stream as raw 12-byte images of TypeNiveau, so the
 * struct's layout is also the file's.
 */
#include "KalNiveau.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeNiveau* TableNiveaux = nullptr;
TPile PileNiveaux;
// An alias of slot 1 in the shared array, not a separate counter: writing to either changes both.
int32_t& CompteurNiveaux = DerniersIdentifiants.Valeurs[1];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeNiveau, Nom), 6},
};

}  // namespace

void ViderNiveau(TypeNiveau& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeNiveau));
}

void DetruireTableNiveaux() { DetruireTableEntite(TableNiveaux); }

void CreerTableNiveaux() { CreerTableEntite(TableNiveaux, 1); }

void EmpilerPositionNiveaux() { EmpilerPositionEntite(TableNiveaux, PileNiveaux); }

void DepilerPositionNiveaux() { DepilerPositionEntite(TableNiveaux, PileNiveaux); }

uint32_t NombreNiveaux() { return NombreEntite(TableNiveaux); }

// Widened before multiplying, so a large n cannot overflow 32 bits; 3 levels give 36 bytes.
int64_t TailleNiveaux(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeNiveau)); }

void LireTableNiveaux(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableNiveaux, SectionNiveaux, sizeof(TypeNiveau), ModeFusion::Generique, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeNiveau>,
                  [](TypeNiveau& r) {
                    return true;
                  });
}

void EcrireTableNiveaux(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableNiveaux, PileNiveaux, [](TFluxEcriture& F, TypeNiveau& r) {
    F.Ecrire(&r, sizeof r);
  });
}
