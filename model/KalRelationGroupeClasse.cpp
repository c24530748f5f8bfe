/*
 * Manages the links between groups and classes, and works out which classes a group draws on.
 * Loading and saving convert the two references between file identifiers and in-memory record
 * numbers. The class collection walks two sources, the direct links kept here and the students of
 * the group, and merges them into one result. Searches go through the table's record buffer and
 * report through the shared StatutTable, so each walk saves the current position first and
 * restores it afterwards.
 */
#include "KalRelationGroupeClasse.h"

#include "KalEntite.h"
#include "KalEleve.h"
#include "KalRelationGroupeEleve.h"

#include <cstddef>
#include <cstring>

TypeRelationGroupeClasse* TableRelationsGroupeClasse = nullptr;
TPile PileRelationsGroupeClasse;
int32_t& CompteurRelationsGroupeClasse = DerniersIdentifiants.Valeurs[32];

namespace {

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
  CreerTableEntite(TableRelationsGroupeClasse, 3);
  // Index 2 groups the links by Groupe, which the class collection relies on to read one group as
  // a single run; index 3 gives the reverse path, from a Classe to its groups.
  DefinirIndex(TableRelationsGroupeClasse, 2, 2, true);
  DefinirCle(TableRelationsGroupeClasse, 2, 1, &TableRelationsGroupeClasse->Groupe, 4, ComparaisonCardinaux);
  DefinirCle(TableRelationsGroupeClasse, 2, 2, &TableRelationsGroupeClasse->Classe, 4, ComparaisonCardinaux);
  DefinirIndex(TableRelationsGroupeClasse, 3, 2, false);
  DefinirCle(TableRelationsGroupeClasse, 3, 1, &TableRelationsGroupeClasse->Classe, 4, ComparaisonCardinaux);
  DefinirCle(TableRelationsGroupeClasse, 3, 2, &TableRelationsGroupeClasse->Groupe, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsGroupeClasse() { EmpilerPositionEntite(TableRelationsGroupeClasse, PileRelationsGroupeClasse); }

void DepilerPositionRelationsGroupeClasse() { DepilerPositionEntite(TableRelationsGroupeClasse, PileRelationsGroupeClasse); }

uint32_t NombreRelationsGroupeClasse() { return NombreEntite(TableRelationsGroupeClasse); }

int64_t TailleRelationsGroupeClasse(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationGroupeClasse)); }

void LireTableRelationsGroupeClasse(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsGroupeClasse, SectionRelationsGroupeClasse, sizeof(TypeRelationGroupeClasse), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationGroupeClasse>,
                  [](TypeRelationGroupeClasse& r) {
                    // The outcome for Classe is not passed on: the loader gets true as long as
                    // Groupe is still nonzero once the references are resolved.
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    return r.Groupe != 0;
                  });
}

void EcrireTableRelationsGroupeClasse(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsGroupeClasse, PileRelationsGroupeClasse, [](TFluxEcriture& F, TypeRelationGroupeClasse& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}

void CollecterClassesDuGroupe(uint32_t Groupe, TypeTableauIndices& Classes) {
  // Emptied before the zero test, so that group 0 yields an empty set and not whatever the caller
  // had in it.
  ViderEnsemble(Classes);
  if (Groupe == 0) return;
  if (TableRelationsGroupeClasse != nullptr) {
    EmpilerPositionRelationsGroupeClasse();
    ViderRelationGroupeClasse(*TableRelationsGroupeClasse);
    TableRelationsGroupeClasse->Groupe = Groupe;
    // Classe is 0 in the key, which sorts before the real classes of the group, so an exact match
    // is not expected. The loop accepts a positive status and checks Groupe itself: with links
    // (7,3), (7,5), (8,1) and group 7, it adds 3 and 5 and stops at (8,1).
    ChercherCle(TableRelationsGroupeClasse, 2);
    while (StatutTable > 0 && TableRelationsGroupeClasse->Groupe == Groupe) {
      if (TableRelationsGroupeClasse->Classe != 0) AjouterElement(TableRelationsGroupeClasse->Classe, Classes);
      EnregistrementSuivant(TableRelationsGroupeClasse, 2);
    }
    DepilerPositionRelationsGroupeClasse();
  }
  // The links are dropped once the group has students: their classes count as well.
  if (TableRelationsGroupeEleve != nullptr && TableEleves != nullptr) {
    // Both positions are saved because the walk below moves the relation table and, for each link,
    // the student table too.
    EmpilerPositionRelationsGroupeEleve();
    EmpilerPositionEleves();
    std::memset(static_cast<void*>(TableRelationsGroupeEleve), 0, sizeof(TypeRelationGroupeEleve));
    TableRelationsGroupeEleve->Groupe = Groupe;
    // Same search as above, with Eleve left at 0 to start ahead of the group's students.
    ChercherCle(TableRelationsGroupeEleve, 2);
    while (StatutTable > 0 && TableRelationsGroupeEleve->Groupe == Groupe) {
      // Eleve is a record number, so the student is reached directly. This call overwrites
      // StatutTable, but the move to the next link sets it again before the loop test; a student
      // that is not found is skipped without ending the walk.
      AllerAEnregistrement(TableEleves, TableRelationsGroupeEleve->Eleve);
      if (StatutTable == StatutTrouve && TableEleves->Annees[1].Classe != 0)
        AjouterElement(TableEleves->Annees[1].Classe, Classes);
      EnregistrementSuivant(TableRelationsGroupeEleve, 2);
    }
    DepilerPositionEleves();
    DepilerPositionRelationsGroupeEleve();
  }
}
