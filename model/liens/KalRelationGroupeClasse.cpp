/*
 * Stores which classes are attached to which groups, as small link records that can be walked from
 * either end. Index 2 is ordered by group then class, index 3 by class then group; a walk fills
 * the table's record buffer with a partial key, searches, then steps forward while the leading
 * field still matches. The buffer, the current position and StatutTable are shared state, so the
 * walks save the position through a GardePosition. Class links stand in for a group that has no
 * students yet: once it has some, its classes can be read from them and the cleaning pass deletes
 * the links.
 */
#include "KalRelationGroupeClasse.h"

#include "KalClasse.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalEntiteSelection.h"
#include "KalGroupe.h"
#include "KalRelationGroupeEleve.h"

#include <cstddef>
#include <cstring>
#include <vector>

TypeRelationGroupeClasse* TableRelationsGroupeClasse = nullptr;
TPile PileRelationsGroupeClasse;
// A reference into the shared array of last identifiers, so incrementing or restoring the counter
// here changes that array directly.
int32_t& CompteurRelationsGroupeClasse = DerniersIdentifiants.Valeurs[32];

namespace {

// Given to both the reader and the writer, so a new field that refers to another section must be
// added here to be translated on both paths.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationGroupeClasse, Classe), SectionClasses},
    {offsetof(TypeRelationGroupeClasse, Groupe), SectionGroupes},
};

}  // namespace

void ViderRelationGroupeClasse(TypeRelationGroupeClasse& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationGroupeClasse));
}

void DetruireTableRelationsGroupeClasse() { DetruireTableEntite(TableRelationsGroupeClasse); }

void CreerTableRelationsGroupeClasse() {
  // Must come first: the key definitions below take addresses inside the record buffer that this
  // call provides.
  CreerTableEntite(TableRelationsGroupeClasse, 3);
  // Group first, then class: serves the walk over one group's classes and the exact search for a
  // pair.
  DefinirIndex(TableRelationsGroupeClasse, 2, 2, true);
  DefinirCle(TableRelationsGroupeClasse, 2, 1, &TableRelationsGroupeClasse->Groupe, 4, ComparaisonCardinaux);
  DefinirCle(TableRelationsGroupeClasse, 2, 2, &TableRelationsGroupeClasse->Classe, 4, ComparaisonCardinaux);
  // Class first, then group: serves the walk from a class to its groups.
  DefinirIndex(TableRelationsGroupeClasse, 3, 2, false);
  DefinirCle(TableRelationsGroupeClasse, 3, 1, &TableRelationsGroupeClasse->Classe, 4, ComparaisonCardinaux);
  DefinirCle(TableRelationsGroupeClasse, 3, 2, &TableRelationsGroupeClasse->Groupe, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsGroupeClasse() { EmpilerPositionEntite(TableRelationsGroupeClasse, PileRelationsGroupeClasse); }

void DepilerPositionRelationsGroupeClasse() { DepilerPositionEntite(TableRelationsGroupeClasse, PileRelationsGroupeClasse); }

uint32_t NombreRelationsGroupeClasse() { return NombreEntite(TableRelationsGroupeClasse); }

// Widened before the multiplication: 200,000,000 records of 12 bytes make 2,400,000,000, which
// does not fit in an int32_t.
int64_t TailleRelationsGroupeClasse(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationGroupeClasse)); }

void LireTableRelationsGroupeClasse(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableRelationsGroupeClasse, SectionRelationsGroupeClasse, sizeof(TypeRelationGroupeClasse), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationGroupeClasse>,
                  [&](TypeRelationGroupeClasse& r) {
                    // The tests below depend on the translated values, so references are resolved
                    // first. A link without a group is always dropped, while one without a class
                    // survives a plain load; code that walks the links must therefore expect
                    // Classe to be 0.
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
                    // In a merge, a class the school base does not know drops the link.
                    return r.Groupe != 0 && (!Contexte.Fusion || r.Classe != 0);
                  });
}

void EcrireTableRelationsGroupeClasse(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsGroupeClasse, PileRelationsGroupeClasse, std::span<const ReferenceChamp>(References));
}

void CollecterClassesDuGroupe(uint32_t Groupe, TypeTableauIndices& Classes) {
  // Emptied before the test on Groupe, so that a group of 0 gives an empty set and not the
  // caller's previous content.
  ViderEnsemble(Classes);
  if (Groupe == 0) return;
  if (TableRelationsGroupeClasse != nullptr) {
    GardePosition gardeRelationsGroupeClasse(EmpilerPositionRelationsGroupeClasse, DepilerPositionRelationsGroupeClasse);
    // Zeroing leaves Classe at 0, which sorts before any real class. For group 7 the key is (7,
    // 0), ahead of (7, 3) and (7, 5), so the walk starts at the group's first link.
    ViderRelationGroupeClasse(*TableRelationsGroupeClasse);
    TableRelationsGroupeClasse->Groupe = Groupe;
    ChercherCle(TableRelationsGroupeClasse, 2);
    // Tests for a positive status, not StatutTrouve, because the partial key is rarely an exact
    // match. The comparison on Groupe ends the walk when the next group begins.
    while (StatutTable > 0 && TableRelationsGroupeClasse->Groupe == Groupe) {
      if (TableRelationsGroupeClasse->Classe != 0) AjouterElement(TableRelationsGroupeClasse->Classe, Classes);
      EnregistrementSuivant(TableRelationsGroupeClasse, 2);
    }
  }
  // The links are dropped once the group has students: their classes count as well.
  if (TableRelationsGroupeEleve != nullptr && TableEleves != nullptr) {
    GardePosition gardeRelationsGroupeEleve(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
    GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
    std::memset(static_cast<void*>(TableRelationsGroupeEleve), 0, sizeof(TypeRelationGroupeEleve));
    TableRelationsGroupeEleve->Groupe = Groupe;
    ChercherCle(TableRelationsGroupeEleve, 2);
    while (StatutTable > 0 && TableRelationsGroupeEleve->Groupe == Groupe) {
      // This changes StatutTable as well; the step to the next link at the end of the loop sets it
      // again before the loop condition reads it.
      AllerAEnregistrement(TableEleves, TableRelationsGroupeEleve->Eleve);
      if (StatutTable == StatutTrouve && TableEleves->Annees[1].Classe != 0)
        AjouterElement(TableEleves->Annees[1].Classe, Classes);
      EnregistrementSuivant(TableRelationsGroupeEleve, 2);
    }
  }
}

// Saves no position: the table's buffer is overwritten by the new link, so a caller that needs its
// current link must guard it.
bool AjouterRelationGroupeClasse(uint32_t Classe, uint32_t Groupe) {
  EditionBase edition;
  if (TableRelationsGroupeClasse == nullptr) return false;
  ViderRelationGroupeClasse(*TableRelationsGroupeClasse);
  TableRelationsGroupeClasse->Identifiant = static_cast<uint32_t>(++CompteurRelationsGroupeClasse);
  TableRelationsGroupeClasse->Classe = Classe;
  TableRelationsGroupeClasse->Groupe = Groupe;
  AjouterEnregistrement(TableRelationsGroupeClasse);
  if (StatutTable != StatutTrouve) {
    --CompteurRelationsGroupeClasse;
    return false;
  }
  // Reached only once the record is in the table; the failure paths leave the edition unvalidated.
  edition.Valider();
  return true;
}

bool AjouterRelationGroupeClasseCourante() {
  if (TableClasses == nullptr || TableGroupes == nullptr) return false;
  return AjouterRelationGroupeClasse(NumeroEnregistrement(TableClasses), NumeroEnregistrement(TableGroupes));
}

void SupprimerRelationGroupeClasse(uint32_t Classe, uint32_t Groupe) {
  if (TableRelationsGroupeClasse == nullptr) return;
  GardePosition gardeRelationsGroupeClasse(EmpilerPositionRelationsGroupeClasse, DepilerPositionRelationsGroupeClasse);
  ViderRelationGroupeClasse(*TableRelationsGroupeClasse);
  TableRelationsGroupeClasse->Groupe = Groupe;
  TableRelationsGroupeClasse->Classe = Classe;
  ChercherCle(TableRelationsGroupeClasse, 2);
  // Only an exact match may be deleted. A merely positive status, enough for the walks, could mean
  // a neighbouring link of another class or group.
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableRelationsGroupeClasse);
}

namespace {

// The links whose leading reference on the index is Valeur, their other end made current in Table.
template <class T>
bool ParcourirLiens(uint32_t Index, uint32_t Valeur, T* Table, FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsGroupeClasse == nullptr || Table == nullptr || Valeur == 0) return false;
  std::vector<uint32_t> cibles;
  {
    // The inner block collects the targets and restores the position before a callback runs, so a
    // callback may move in this table or delete links without disturbing the walk.
    GardePosition gardeRelationsGroupeClasse(EmpilerPositionRelationsGroupeClasse, DepilerPositionRelationsGroupeClasse);
    ViderRelationGroupeClasse(*TableRelationsGroupeClasse);
    (Index == 2 ? TableRelationsGroupeClasse->Groupe : TableRelationsGroupeClasse->Classe) = Valeur;
    ChercherCle(TableRelationsGroupeClasse, Index);
    while (StatutTable > 0 && (Index == 2 ? TableRelationsGroupeClasse->Groupe : TableRelationsGroupeClasse->Classe) == Valeur) {
      cibles.push_back(Index == 2 ? TableRelationsGroupeClasse->Classe : TableRelationsGroupeClasse->Groupe);
      EnregistrementSuivant(TableRelationsGroupeClasse, Index);
    }
  }
  return VisiterEnregistrements(Table, cibles, Rappel, Donnees);
}

}  // namespace

bool ParcourirClassesDuGroupe(FonctionRappel Rappel, void* Donnees) {
  if (TableGroupes == nullptr) return false;
  return ParcourirLiens(2, NumeroEnregistrement(TableGroupes), TableClasses, Rappel, Donnees);
}

bool ParcourirGroupesLiesALaClasse(FonctionRappel Rappel, void* Donnees) {
  if (TableClasses == nullptr) return false;
  return ParcourirLiens(3, NumeroEnregistrement(TableClasses), TableGroupes, Rappel, Donnees);
}

void NettoyerRelationsGroupeClasse() {
  if (TableRelationsGroupeClasse == nullptr || TableRelationsGroupeEleve == nullptr) return;
  // The test runs during a pass over the class links, so it searches in the student links alone
  // and restores their position after each record. One student in the group is enough to have the
  // link deleted.
  SupprimerEnregistrementsSi(TableRelationsGroupeClasse, [](const TypeRelationGroupeClasse& r) {
    GardePosition gardeRelationsGroupeEleve(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
    ViderRelationGroupeEleve(*TableRelationsGroupeEleve);
    TableRelationsGroupeEleve->Groupe = r.Groupe;
    ChercherCle(TableRelationsGroupeEleve, 2);
    const bool eleves = StatutTable > 0 && TableRelationsGroupeEleve->Groupe == r.Groupe;
    return eleves;
  });
}
