/*
 * Keeps the table of subject equivalences and moves it to and from the base file, accepting two
 * record layouts on reading and writing the current one. LireMetaMatiere turns an old 24-byte
 * record into the 32-byte structure, so the rest of the program sees a single form. The records
 * hold no references, so nothing is converted after reading or before writing.
 */
#include "KalMetaMatiere.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeMetaMatiere* TableMetaMatieres = nullptr;
TPile PileMetaMatieres;
// An alias into the shared identifier array: section 7 uses slot 6.
int32_t& CompteurMetaMatieres = DerniersIdentifiants.Valeurs[6];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeMetaMatiere, Nom), 20},
};

// Before 1.0.1.0: 24 bytes, the name a string[15], the colour at +20.
void LireMetaMatiere(TFluxLecture& Flux, TypeMetaMatiere& r) {
  // The current layout is read straight into the structure, padding included.
  if (!VersionBaseAnterieureA(1, 0, 1, 0)) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  uint8_t brut[24];
  Flux.Lire(brut, sizeof brut);
  std::memcpy(&r.Identifiant, brut, 4);
  // Sixteen bytes are the length byte and 15 characters. They end at offset 20, so the colour
  // follows without padding.
  std::memcpy(&r.Nom, brut + 4, 16);
  // A length of 18 would fit the present 20-character field but cover bytes that were never read,
  // so the old limit is enforced here.
  if (r.Nom.Longueur > 15) throw EReadVekError("Longueur de chaîne invalide");
  std::memcpy(&r.Couleur, brut + 20, 4);
}

}  // namespace

void ViderMetaMatiere(TypeMetaMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeMetaMatiere));
}

void DetruireTableMetaMatieres() { DetruireTableEntite(TableMetaMatieres); }

void CreerTableMetaMatieres() { CreerTableEntite(TableMetaMatieres, 1); }

void EmpilerPositionMetaMatieres() { EmpilerPositionEntite(TableMetaMatieres, PileMetaMatieres); }

void DepilerPositionMetaMatieres() { DepilerPositionEntite(TableMetaMatieres, PileMetaMatieres); }

uint32_t NombreMetaMatieres() { return NombreEntite(TableMetaMatieres); }

int64_t TailleMetaMatieres(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeMetaMatiere)); }

void LireTableMetaMatieres(TFluxLecture& Flux, int32_t n) {
  // The announced size, 24 or 32, has to agree with the branch LireMetaMatiere takes for the same
  // version.
  LireTableEntite(Flux, n, TableMetaMatieres, SectionMetaMatieres,
                  VersionBaseAnterieureA(1, 0, 1, 0) ? 24 : sizeof(TypeMetaMatiere), ModeFusion::Generique, std::span<const ChampChaine>(Chaines),
                  LireMetaMatiere, [](TypeMetaMatiere&) { return true; });
}

void EcrireTableMetaMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableMetaMatieres, PileMetaMatieres, [](TFluxEcriture& F, TypeMetaMatiere& r) {
    F.Ecrire(&r, sizeof r);
  });
}
