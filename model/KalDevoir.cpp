#include "KalDevoir.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeDevoir* TableDevoirs = nullptr;
TPile PileDevoirs;
int32_t& CompteurDevoirs = DerniersIdentifiants.Valeurs[30];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeDevoir, Texte), 10},
};

constexpr ReferenceChamp References[] = {
    {offsetof(TypeDevoir, Service), SectionServices},
};

}  // namespace

void ViderDevoir(TypeDevoir& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeDevoir));
  Enregistrement.Moyenne = -2;
}

void DetruireTableDevoirs() { DetruireTableEntite(TableDevoirs); }

void CreerTableDevoirs() { CreerTableEntite(TableDevoirs, 1); }

void EmpilerPositionDevoirs() { EmpilerPositionEntite(TableDevoirs, PileDevoirs); }

void DepilerPositionDevoirs() { DepilerPositionEntite(TableDevoirs, PileDevoirs); }

uint32_t NombreDevoirs() { return NombreEntite(TableDevoirs); }

int64_t TailleDevoirs(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeDevoir)); }

void LireTableDevoirs(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableDevoirs, SectionDevoirs, sizeof(TypeDevoir), ModeFusion::Generique, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeDevoir>, [](TypeDevoir& r) {
                    // The optional flag came with 1.0.3.0.
                    if (VersionBaseAnterieureA(1, 0, 3, 0)) r.Optionnel = 0;
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    return true;
                  });
}

void EcrireTableDevoirs(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableDevoirs, PileDevoirs, [](TFluxEcriture& F, TypeDevoir& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
