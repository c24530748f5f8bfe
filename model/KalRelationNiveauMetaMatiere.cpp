/*
 * Manages the links between a Niveau and a MetaMatiere, and adds or looks up one link at a time.
 * Both operations work through the table's record buffer: fields are filled in, the table call is
 * made, and StatutTable tells the outcome. The lookup takes its key from the current service
 * record, so a service has to be loaded first. Loading and saving convert the two references
 * between file identifiers and record numbers.
 */
#include "KalRelationNiveauMetaMatiere.h"

#include "KalEntite.h"
#include "KalService.h"

#include <cstddef>
#include <cstring>

TypeRelationNiveauMetaMatiere* TableRelationsNiveauMetaMatiere = nullptr;
TPile PileRelationsNiveauMetaMatiere;
int32_t& CompteurRelationsNiveauMetaMatiere = DerniersIdentifiants.Valeurs[10];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationNiveauMetaMatiere, Niveau), SectionNiveaux},
    {offsetof(TypeRelationNiveauMetaMatiere, MetaMatiere), SectionMetaMatieres},
};

}  // namespace

void ViderRelationNiveauMetaMatiere(TypeRelationNiveauMetaMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationNiveauMetaMatiere));
}

void DetruireTableRelationsNiveauMetaMatiere() { DetruireTableEntite(TableRelationsNiveauMetaMatiere); }

void CreerTableRelationsNiveauMetaMatiere() {
  CreerTableEntite(TableRelationsNiveauMetaMatiere, 3);
  auto* t = TableRelationsNiveauMetaMatiere;
  // Index 2 is the one the service lookup searches, and its two keys cover the whole pair.
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->MetaMatiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Niveau, 4, ComparaisonCardinaux);
  // Orders the links of one Niveau by Affichee, then by Position. Affichee is a 1-byte key with
  // its own inverted comparison, unlike the 4-byte keys around it.
  DefinirIndex(t, 3, 3, false);
  DefinirCle(t, 3, 1, &t->Niveau, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Affichee, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 3, &t->Position, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsNiveauMetaMatiere() { EmpilerPositionEntite(TableRelationsNiveauMetaMatiere, PileRelationsNiveauMetaMatiere); }

void DepilerPositionRelationsNiveauMetaMatiere() { DepilerPositionEntite(TableRelationsNiveauMetaMatiere, PileRelationsNiveauMetaMatiere); }

uint32_t NombreRelationsNiveauMetaMatiere() { return NombreEntite(TableRelationsNiveauMetaMatiere); }

int64_t TailleRelationsNiveauMetaMatiere(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationNiveauMetaMatiere)); }

void LireTableRelationsNiveauMetaMatiere(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsNiveauMetaMatiere, SectionRelationsNiveauMetaMatiere, sizeof(TypeRelationNiveauMetaMatiere), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationNiveauMetaMatiere>,
                  [](TypeRelationNiveauMetaMatiere& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    return true;
                  });
}

void EcrireTableRelationsNiveauMetaMatiere(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsNiveauMetaMatiere, PileRelationsNiveauMetaMatiere, [](TFluxEcriture& F, TypeRelationNiveauMetaMatiere& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}

// Adds a link and returns whether it went in. Affichee and Position are not set here and come from
// the record buffer as the caller left it.
bool AjouterRelationNiveauMetaMatiere(uint32_t Niveau, uint32_t MetaMatiere) {
  if (TableRelationsNiveauMetaMatiere == nullptr) return false;
  TableRelationsNiveauMetaMatiere->Niveau = Niveau;
  TableRelationsNiveauMetaMatiere->MetaMatiere = MetaMatiere;
  // The number is taken before the insertion because it is part of the record. If the insertion
  // fails it is given back: from 40, the new record gets 41, and a failure returns the counter to
  // 40.
  TableRelationsNiveauMetaMatiere->Identifiant = static_cast<uint32_t>(++CompteurRelationsNiveauMetaMatiere);
  AjouterEnregistrement(TableRelationsNiveauMetaMatiere);
  if (StatutTable != StatutTrouve) {
    --CompteurRelationsNiveauMetaMatiere;
    return false;
  }
  // Reached only after a successful insertion, so a refused link does not mark the base as
  // changed.
  MarquerBaseModifiee();
  return true;
}

// Moves the table to the link matching the current service; a service without a class returns
// false before the buffer is touched. The position is not saved here, so a caller that needs its
// own must push it first.
bool ChercherRelationNiveauMetaMatiereDuService() {
  if (TableRelationsNiveauMetaMatiere == nullptr || TableServices == nullptr || TableServices->Classe == 0) return false;
  // Both values are held in locals before the buffer is cleared and filled with the key.
  const uint32_t niveau = NiveauDuService();
  const uint32_t meta = MetaMatiereDuService();
  ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
  TableRelationsNiveauMetaMatiere->Niveau = niveau;
  TableRelationsNiveauMetaMatiere->MetaMatiere = meta;
  ChercherCle(TableRelationsNiveauMetaMatiere, 2);
  // An exact match is required, unlike a walk that accepts any positive status.
  return StatutTable == StatutTrouve;
}
