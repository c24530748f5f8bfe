/*
 * Manages the table of students in groups, from creation to release, along with its position stack
 * and identifier counter. The table pointer gives access to the current record, and other code
 * fills its fields to search by key. Eleve and Groupe are record numbers while loaded and
 * identifiers in the file; the two stream callbacks do the conversion around raw 12-byte records.
 */
#include "KalRelationGroupeEleve.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeRelationGroupeEleve* TableRelationsGroupeEleve = nullptr;
TPile PileRelationsGroupeEleve;
// A reference, not a copy: changing the counter changes slot 33 of the shared identifier array.
int32_t& CompteurRelationsGroupeEleve = DerniersIdentifiants.Valeurs[33];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationGroupeEleve, Eleve), SectionEleves},
    {offsetof(TypeRelationGroupeEleve, Groupe), SectionGroupes},
};

}  // namespace

void ViderRelationGroupeEleve(TypeRelationGroupeEleve& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationGroupeEleve));
}

void DetruireTableRelationsGroupeEleve() { DetruireTableEntite(TableRelationsGroupeEleve); }

void CreerTableRelationsGroupeEleve() {
  CreerTableEntite(TableRelationsGroupeEleve, 3);
  // Index 2 lists the students of a group and index 3 the groups of a student. The collection of a
  // group's classes walks index 2, so Groupe has to stay its first key.
  DefinirIndex(TableRelationsGroupeEleve, 2, 2, true);
  DefinirCle(TableRelationsGroupeEleve, 2, 1, &TableRelationsGroupeEleve->Groupe, 4, ComparaisonCardinaux);
  DefinirCle(TableRelationsGroupeEleve, 2, 2, &TableRelationsGroupeEleve->Eleve, 4, ComparaisonCardinaux);
  DefinirIndex(TableRelationsGroupeEleve, 3, 2, false);
  DefinirCle(TableRelationsGroupeEleve, 3, 1, &TableRelationsGroupeEleve->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(TableRelationsGroupeEleve, 3, 2, &TableRelationsGroupeEleve->Groupe, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsGroupeEleve() { EmpilerPositionEntite(TableRelationsGroupeEleve, PileRelationsGroupeEleve); }

void DepilerPositionRelationsGroupeEleve() { DepilerPositionEntite(TableRelationsGroupeEleve, PileRelationsGroupeEleve); }

uint32_t NombreRelationsGroupeEleve() { return NombreEntite(TableRelationsGroupeEleve); }

// Widened before multiplying: 200,000,000 records of 12 bytes make 2,400,000,000, which no longer
// fits in int32_t.
int64_t TailleRelationsGroupeEleve(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationGroupeEleve)); }

void LireTableRelationsGroupeEleve(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsGroupeEleve, SectionRelationsGroupeEleve, sizeof(TypeRelationGroupeEleve), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationGroupeEleve>,
                  [](TypeRelationGroupeEleve& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    // Only a nonzero Groupe counts in the answer given to the loader; the result
                    // for Eleve is dropped.
                    return r.Groupe != 0;
                  });
}

void EcrireTableRelationsGroupeEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsGroupeEleve, PileRelationsGroupeEleve, [](TFluxEcriture& F, TypeRelationGroupeEleve& r) {
    // Changes r in place, so it has to precede the write, or record numbers would land in the
    // file.
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
