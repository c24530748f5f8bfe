/*
 * Links subjects to formations and detaches the services from a link before it is deleted. The two
 * walks mirror each other: one starts from the current formation and follows index 3, the other
 * from the current subject and follows index 2, and both guard the positions they disturb.
 * Deletion acts on the current link and has the signature of a walk's callback.
 */
#include "KalRelationMatiereMEF.h"

#include "KalEntiteSelection.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalService.h"

#include <cstddef>
#include <cstring>

TypeRelationMatiereMEF* TableRelationsMatiereMEF = nullptr;
TPile PileRelationsMatiereMEF;
int32_t& CompteurRelationsMatiereMEF = DerniersIdentifiants.Valeurs[14];

namespace {

// The fields that hold identifiers of other tables, shared by reading and writing. A new field of
// that kind has to be listed here too, or its value would be left out of the resolving.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationMatiereMEF, Matiere), SectionMatieres},
    {offsetof(TypeRelationMatiereMEF, MEF), SectionMEF},
};

}  // namespace

void ViderRelationMatiereMEF(TypeRelationMatiereMEF& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationMatiereMEF));
}

void DetruireTableRelationsMatiereMEF() { DetruireTableEntite(TableRelationsMatiereMEF); }

void CreerTableRelationsMatiereMEF() {
  CreerTableEntite(TableRelationsMatiereMEF, 3);
  auto* t = TableRelationsMatiereMEF;
  // Drapeau is part of the unique key, so the same subject and formation can be linked once per
  // flag value. Index 3 lacks the flag and therefore has to accept repeats.
  DefinirIndex(t, 2, 3, true);
  DefinirCle(t, 2, 1, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->MEF, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 3, &t->Drapeau, 1, ComparaisonCaracteres);
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->MEF, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Matiere, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsMatiereMEF() { EmpilerPositionEntite(TableRelationsMatiereMEF, PileRelationsMatiereMEF); }

void DepilerPositionRelationsMatiereMEF() { DepilerPositionEntite(TableRelationsMatiereMEF, PileRelationsMatiereMEF); }

uint32_t NombreRelationsMatiereMEF() { return NombreEntite(TableRelationsMatiereMEF); }

// Widened before multiplying: 150,000,000 records take 2,400,000,000 bytes, more than a signed
// 32-bit integer holds.
int64_t TailleRelationsMatiereMEF(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationMatiereMEF)); }

void LireTableRelationsMatiereMEF(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableRelationsMatiereMEF, SectionRelationsMatiereMEF, sizeof(TypeRelationMatiereMEF), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationMatiereMEF>,
                  [&](TypeRelationMatiereMEF& r) {
                    // A link of a deleted subject or formation is dropped.
                    return ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte) && r.Matiere != 0 &&
                           r.MEF != 0;
                  });
}

void EcrireTableRelationsMatiereMEF(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsMatiereMEF, PileRelationsMatiereMEF, std::span<const ReferenceChamp>(References));
}

// Nothing is cleared here, so a field the caller did not set keeps what the buffer last held;
// empty the buffer before filling it.
bool AjouterRelationMatiereMEF() { return AjouterEntite(TableRelationsMatiereMEF, CompteurRelationsMatiereMEF); }

bool ParcourirMatieresDuMEF(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsMatiereMEF == nullptr || TableMEF == nullptr || TableMatieres == nullptr) return false;
  const uint32_t f = NumeroEnregistrement(TableMEF);
  if (f == 0) return false;
  GardePosition gardeRelationsMatiereMEF(EmpilerPositionRelationsMatiereMEF, DepilerPositionRelationsMatiereMEF);
  GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
  // Matiere stays 0 and sorts lowest, which puts the key ahead of the formation's first link. A
  // subject linked under two flag values comes up twice.
  ViderRelationMatiereMEF(*TableRelationsMatiereMEF);
  TableRelationsMatiereMEF->MEF = f;
  const bool r = ParcourirIndex(
      TableRelationsMatiereMEF, 3, [f](const TypeRelationMatiereMEF& l) { return l.MEF == f; }, Rappel, Donnees,
      [] { AllerAEnregistrement(TableMatieres, TableRelationsMatiereMEF->Matiere); });
  return r;
}

bool ParcourirMEFDeLaMatiere(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsMatiereMEF == nullptr || TableMEF == nullptr || TableMatieres == nullptr) return false;
  const uint32_t m = NumeroEnregistrement(TableMatieres);
  if (m == 0) return false;
  GardePosition gardeRelationsMatiereMEF(EmpilerPositionRelationsMatiereMEF, DepilerPositionRelationsMatiereMEF);
  GardePosition gardeMEF(EmpilerPositionMEF, DepilerPositionMEF);
  ViderRelationMatiereMEF(*TableRelationsMatiereMEF);
  TableRelationsMatiereMEF->Matiere = m;
  return ParcourirIndex(
      TableRelationsMatiereMEF, 2, [m](const TypeRelationMatiereMEF& l) { return l.Matiere == m; }, Rappel, Donnees,
      [] { AllerAEnregistrement(TableMEF, TableRelationsMatiereMEF->MEF); });
}

bool SupprimerRelationMatiereMEFCourante(void*) {
  EditionBase edition;
  if (TableRelationsMatiereMEF == nullptr) return false;
  // The number is kept because the work on the services may move the link table; the deletion goes
  // back to the link by this number.
  const uint32_t l = NumeroEnregistrement(TableRelationsMatiereMEF);
  if (l == 0) return false;
  if (TableServices != nullptr) {
    // Identifier 0 stands for no link. The services are changed before the deletion so that they
    // do not keep the number of a deleted record, and their position is restored when the block
    // ends.
    uint32_t aucune = 0;
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    ParcourirServicesDeLaRelationMatiereMEF(ChangerRelationMatiereMEFService, &aucune);
  }
  AllerAEnregistrement(TableRelationsMatiereMEF, l);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableRelationsMatiereMEF);
  edition.Valider();
  return false;
}
