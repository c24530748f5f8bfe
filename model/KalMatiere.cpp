/*
 * Keeps the table of subjects and moves it to and from the base file, accepting two record layouts
 * on reading and writing the current one. LireMatiere expands an old 36-byte record into the
 * 44-byte structure, after which both layouts follow the same path through the string list and the
 * resolving of the reference to the equivalences.
 */
#include "KalMatiere.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeMatiere* TableMatieres = nullptr;
TPile PileMatieres;
int32_t& CompteurMatieres = DerniersIdentifiants.Valeurs[8];

namespace {

// The lengths repeat the capacities declared in TypeMatiere and must change with them.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeMatiere, Code), 6},
    {offsetof(TypeMatiere, Libelle), 20},
};

constexpr ReferenceChamp References[] = {
    {offsetof(TypeMatiere, MetaMatiere), SectionMetaMatieres},
};

// Before 1.0.1.0: 36 bytes, the label a string[12].
void LireMatiere(TFluxLecture& Flux, TypeMatiere& r) {
  if (!VersionBaseAnterieureA(1, 0, 1, 0)) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  uint8_t brut[36];
  Flux.Lire(brut, sizeof brut);
  std::memcpy(&r.Identifiant, brut, 4);
  // Seven bytes are the length byte and six characters; the label that follows takes 1 + 12 = 13.
  std::memcpy(&r.Code, brut + 4, 7);
  std::memcpy(&r.Libelle, brut + 11, 13);
  // The field now holds 20 characters, so a length of 15 would fit it although only 12 characters
  // were read. The old limit has to be tested here.
  if (r.Libelle.Longueur > 12) throw EReadVekError("Longueur de chaîne invalide");
  // Offset 24 is 4 + 7 + 13. Bytes 25 to 27 are padding and are skipped, which puts the colour at
  // 28.
  r.Extraite = brut[24];
  std::memcpy(&r.Couleur, brut + 28, 4);
  std::memcpy(&r.MetaMatiere, brut + 32, 4);
}

}  // namespace

void ViderMatiere(TypeMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeMatiere));
  // Set after the clearing, which would otherwise wipe it: an empty subject has a colour value
  // other than zero.
  Enregistrement.Couleur = 0x80000001u;
}

void DetruireTableMatieres() { DetruireTableEntite(TableMatieres); }

void CreerTableMatieres() { CreerTableEntite(TableMatieres, 1); }

void EmpilerPositionMatieres() { EmpilerPositionEntite(TableMatieres, PileMatieres); }

void DepilerPositionMatieres() { DepilerPositionEntite(TableMatieres, PileMatieres); }

uint32_t NombreMatieres() { return NombreEntite(TableMatieres); }

int64_t TailleMatieres(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeMatiere)); }

void LireTableMatieres(TFluxLecture& Flux, int32_t n) {
  // The size announced must equal what LireMatiere consumes per record, so both test the same
  // version limit.
  LireTableEntite(Flux, n, TableMatieres, SectionMatieres, VersionBaseAnterieureA(1, 0, 1, 0) ? 36 : sizeof(TypeMatiere),
                  ModeFusion::Generique, std::span<const ChampChaine>(Chaines), LireMatiere, [](TypeMatiere& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    return true;
                  });
}

void EcrireTableMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableMatieres, PileMatieres, [](TFluxEcriture& F, TypeMatiere& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
