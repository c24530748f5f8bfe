/*
 * Keeps the table of students and stores them in one of two forms: the full 160-byte record in a
 * base, a 140-byte compact one in a teacher copy. EstCopieProfesseur picks the form for the size
 * calculation, the reading and the writing alike, so it must be set before any of them and stay
 * unchanged during them. Reading expands the compact form and then resolves the links; writing
 * turns the links back into identifiers before compacting.
 */
#include "KalEleve.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeEleve* TableEleves = nullptr;
TPile PileEleves;
int32_t& CompteurEleves = DerniersIdentifiants.Valeurs[22];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeEleve, Nom), 20},
    {offsetof(TypeEleve, Prenoms), 25},
    {offsetof(TypeEleve, NumeroNational), 11},
};

// The yearly blocks start at offset 84 and are 20 bytes apart, so block 1 starts at 104 and its
// class, at +12, lies at 116.
constexpr std::size_t DebutAnnee(int k) { return offsetof(TypeEleve, Annees) + 20 * static_cast<std::size_t>(k); }

constexpr ReferenceChamp ReferencesEleve[] = {
    {offsetof(TypeEleve, LieuNaissance), SectionLieux},
    {offsetof(TypeEleve, Nationalite), SectionPays},
    {offsetof(TypeEleve, Statut), SectionEnumerations},
    {offsetof(TypeEleve, DernierEtablissement), SectionEtablissements},
    {offsetof(TypeEleve, Responsable), SectionResponsables},
    {offsetof(TypeEleve, ValeurResponsable1), SectionEnumerations},
    {offsetof(TypeEleve, ValeurResponsable2), SectionEnumerations},
    {DebutAnnee(0) + 0, SectionMEF},
    {DebutAnnee(0) + 4, SectionEtablissements},
    {DebutAnnee(0) + 8, SectionEnumerations},
    {DebutAnnee(0) + 12, SectionClasses},
    {DebutAnnee(1) + 0, SectionMEF},
    {DebutAnnee(1) + 4, SectionEtablissements},
    {DebutAnnee(1) + 8, SectionEnumerations},
    {DebutAnnee(1) + 12, SectionClasses},
};

void LireEleve(TFluxLecture& Flux, TypeEleve& r) {
  if (!EstCopieProfesseur) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  // Exactly 140 bytes must be consumed, or the following records would be read out of step.
  uint8_t compact[TailleEleveCompact];
  Flux.Lire(compact, sizeof compact);
  DecompacterEleve(compact, r);
}

}  // namespace

void ViderEleve(TypeEleve& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeEleve));
}

void DetruireTableEleves() { DetruireTableEntite(TableEleves); }

void CreerTableEleves() { CreerTableEntite(TableEleves, 1); }

void EmpilerPositionEleves() { EmpilerPositionEntite(TableEleves, PileEleves); }

void DepilerPositionEleves() { DepilerPositionEntite(TableEleves, PileEleves); }

uint32_t NombreEleves() { return NombreEntite(TableEleves); }

int64_t TailleEleves(int32_t n) {
  // 100 students take 14,000 bytes in a teacher copy and 16,000 in a base.
  return static_cast<int64_t>(n) * (EstCopieProfesseur ? TailleEleveCompact : sizeof(TypeEleve));
}

void LireTableEleves(TFluxLecture& Flux, int32_t n) {
  // The record size passed here has to match what LireEleve consumes.
  LireTableEntite(Flux, n, TableEleves, SectionEleves, EstCopieProfesseur ? TailleEleveCompact : sizeof(TypeEleve),
                  ModeFusion::Identite, std::span<const ChampChaine>(Chaines), LireEleve, [](TypeEleve& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(ReferencesEleve));
                    return true;
                  });
}

void EcrireTableEleves(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableEleves, PileEleves, [](TFluxEcriture& F, TypeEleve& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(ReferencesEleve));
    if (EstCopieProfesseur) {
      uint8_t compact[TailleEleveCompact];
      // Compacting comes after the conversion, so the class stored twice in the compact form is an
      // identifier in both places.
      CompacterEleve(r, compact);
      F.Ecrire(compact, sizeof compact);
    } else {
      F.Ecrire(&r, sizeof r);
    }
  });
}

// Compact form: the head (identifier and names) as it is, then the current class, birth and
// sex, both yearly blocks, the date of entry and the last establishment.
void CompacterEleve(const TypeEleve& Eleve, uint8_t (&Compact)[TailleEleveCompact]) {
  const auto* e = reinterpret_cast<const uint8_t*>(&Eleve);
  std::memcpy(Compact, e, 64);
  // Offset 116 is the class of the current year, which the copy of both yearly blocks below also
  // includes.
  std::memcpy(Compact + 64, e + 116, 4);
  std::memcpy(Compact + 68, e + 64, 20);
  std::memcpy(Compact + 88, e + 84, 40);
  std::memcpy(Compact + 128, e + 124, 8);
  // Bytes 132 to 135 and 140 to 159 are not carried over: status, guardian fields, the two flags
  // and the external number are lost in this form.
  std::memcpy(Compact + 136, e + 136, 4);
}

void DecompacterEleve(const uint8_t (&Compact)[TailleEleveCompact], TypeEleve& Eleve) {
  auto* e = reinterpret_cast<uint8_t*>(&Eleve);
  // Fields absent from the compact form come back as 0.
  std::memset(e, 0, sizeof(TypeEleve));
  std::memcpy(e, Compact, 64);
  std::memcpy(e + 64, Compact + 68, 20);
  std::memcpy(e + 84, Compact + 88, 40);
  // Must follow the copy of the yearly blocks, which also writes these 4 bytes: the class at the
  // front of the compact form prevails.
  std::memcpy(e + 116, Compact + 64, 4);
  std::memcpy(e + 124, Compact + 128, 8);
  std::memcpy(e + 136, Compact + 136, 4);
}
