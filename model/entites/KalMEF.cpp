/*
 * Stores the formations and clears what refers to one before it is deleted. Functions work on the
 * current record of TableMEF, and the student years hold a formation's record number. Reading
 * either inserts the records as they come or merges them with those present, noting which
 * identifier each one ends up with.
 */
#include "KalMEF.h"

#include "KalEleve.h"
#include "KalEntiteSelection.h"
#include "KalRelationClasseMEF.h"
#include "KalRelationMatiereMEF.h"

#include <cstddef>
#include <cstring>

TypeMEF* TableMEF = nullptr;
TPile PileMEF;
int32_t& CompteurMEF = DerniersIdentifiants.Valeurs[12];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeMEF, LibelleCourt1), 6},
    {offsetof(TypeMEF, LibelleCourt2), 6},
    {offsetof(TypeMEF, LibelleLong), 40},
};

}  // namespace

void ViderMEF(TypeMEF& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeMEF));
}

void DetruireTableMEF() { DetruireTableEntite(TableMEF); }

void CreerTableMEF() {
  CreerTableEntite(TableMEF, 3);
  auto* t = TableMEF;
  // Uniqueness bears on the three labels together: two formations may share a long label if a
  // short one differs. Index 3 orders them by the long label alone and accepts such repeats.
  DefinirIndex(t, 2, 3, true);
  DefinirCle(t, 2, 1, &t->LibelleCourt1, sizeof t->LibelleCourt1, ComparaisonString);
  DefinirCle(t, 2, 2, &t->LibelleCourt2, sizeof t->LibelleCourt2, ComparaisonString);
  DefinirCle(t, 2, 3, &t->LibelleLong, sizeof t->LibelleLong, ComparaisonString);
  DefinirIndex(t, 3, 1, false);
  DefinirCle(t, 3, 1, &t->LibelleLong, sizeof t->LibelleLong, ComparaisonString);
}

void EmpilerPositionMEF() { EmpilerPositionEntite(TableMEF, PileMEF); }

void DepilerPositionMEF() { DepilerPositionEntite(TableMEF, PileMEF); }

uint32_t NombreMEF() { return NombreEntite(TableMEF); }

int64_t TailleMEF(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeMEF)); }

void LireTableMEF(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableAvecFusion<TypeMEF>(
      Flux, n, Contexte, sizeof(TypeMEF), std::span<const ChampChaine>(Chaines), LireEnregistrementBrut<TypeMEF>,
      [&](const TypeMEF& r) { InsererEnregistrement(TableMEF, r); },
      [&](const TypeMEF& r) {
        // A formation matched by identifier or key needs no new record. Otherwise the one read
        // goes into the buffer and is added; the correspondence ties its old identifier, still in
        // r, to the new one, or to 0 when the insertion is refused.
        if (FusionnerParIdentifiantOuCle(TableMEF, r, SectionMEF)) return;
        *TableMEF = r;
        AjouterCorrespondance(SectionMEF, r.Identifiant, AjouterMEF() ? TableMEF->Identifiant : 0);
      });
}

void EcrireTableMEF(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableMEF, PileMEF, [](TFluxEcriture& F, TypeMEF& r) {
    F.Ecrire(&r, sizeof r);
  });
}

bool AjouterMEF() { return AjouterEntite(TableMEF, CompteurMEF); }

namespace {

bool EffacerMEFEleve(void* Donnees) {
  const uint32_t f = *static_cast<const uint32_t*>(Donnees);
  // Each year entry is checked, as the formation may stand in more than one: with f = 7, entries 7
  // and 3 become 0 and 3.
  for (TypeAnneeEleve& a : TableEleves->Annees)
    if (a.MEF == f) a.MEF = 0;
  ModifierEnregistrement(TableEleves);
  return false;
}

}  // namespace

bool MEFEstUtilise() {
  if (TableMEF == nullptr) return false;
  const uint32_t f = NumeroEnregistrement(TableMEF);
  if (f == 0) return false;
  // The inner block gives the class links their position back before the students are looked at,
  // which happens only when no class is linked.
  bool classe;
  {
    GardePosition garde(EmpilerPositionRelationsClasseMEF, DepilerPositionRelationsClasseMEF);
    classe = ParcourirClassesDuMEF(RappelExistence, nullptr);
  }
  if (classe) return true;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  const bool eleve = ParcourirElevesDuMEF(RappelExistence, nullptr);
  return eleve;
}

void SupprimerMEF() {
  EditionBase edition;
  if (TableMEF == nullptr) return;
  uint32_t f = NumeroEnregistrement(TableMEF);
  if (f == 0) return;
  // Dependents go first and the formation last: the walks start from the current formation, so it
  // must still exist and be made current again by its number after each of them.
  ParcourirMatieresDuMEF(SupprimerRelationMatiereMEFCourante, nullptr);
  AllerAEnregistrement(TableMEF, f);
  {
    GardePosition garde(EmpilerPositionRelationsClasseMEF, DepilerPositionRelationsClasseMEF);
    ParcourirClassesDuMEF(SupprimerRelationClasseMEFCourante, nullptr);
  }
  AllerAEnregistrement(TableMEF, f);
  ParcourirElevesDuMEF(EffacerMEFEleve, &f);
  AllerAEnregistrement(TableMEF, f);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableMEF);
  edition.Valider();
}
