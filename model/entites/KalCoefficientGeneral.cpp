/*
 * Keeps the coefficients that tie a subject to a simulation or to a class, and finds the one that
 * applies to the current service. All access goes through the table's single record buffer: a
 * search clears it, fills the key fields, then reads the result in the global StatutTable, so each
 * search replaces the current coefficient. Walks by class, subject or simulation start from the
 * current record of that other table and share one routine that gathers record numbers before
 * calling back. The bulk deletions at the end are such walks with the single deletion as callback.
 */
#include "KalCoefficientGeneral.h"

#include "KalClasse.h"
#include "KalEntite.h"
#include "KalMatiere.h"
#include "KalSimulation.h"
#include "KalService.h"

#include <cstddef>
#include <cstring>
#include <vector>

TypeCoefficientGeneral* TableCoefficientsGeneraux = nullptr;
TPile PileCoefficientsGeneraux;
// A reference into the shared identifier array, so incrementing it here updates slot 37 directly.
int32_t& CompteurCoefficientsGeneraux = DerniersIdentifiants.Valeurs[37];

namespace {

// Used for both reading and writing, so a new field that refers to another table must be listed
// here to be handled in both directions.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeCoefficientGeneral, Matiere), SectionMatieres},
    {offsetof(TypeCoefficientGeneral, Simulation), SectionSimulations},
    {offsetof(TypeCoefficientGeneral, Classe), SectionClasses},
};

}  // namespace

void ViderCoefficientGeneral(TypeCoefficientGeneral& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeCoefficientGeneral));
}

void DetruireTableCoefficientsGeneraux() { DetruireTableEntite(TableCoefficientsGeneraux); }

void CreerTableCoefficientsGeneraux() {
  CreerTableEntite(TableCoefficientsGeneraux, 6);
  auto* t = TableCoefficientsGeneraux;
  // The order of the key parts matters. Indexes 2, 4 and 6 begin with the subject, the simulation
  // and the class, which the walks need in order to find their records side by side. Indexes 3 and
  // 5 serve the exact searches by subject and simulation, and by subject and class.
  DefinirIndex(t, 2, 3, true);
  DefinirCle(t, 2, 1, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Simulation, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 3, &t->Classe, 4, ComparaisonCardinaux);
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Simulation, 4, ComparaisonCardinaux);
  DefinirIndex(t, 4, 2, false);
  DefinirCle(t, 4, 1, &t->Simulation, 4, ComparaisonCardinaux);
  DefinirCle(t, 4, 2, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirIndex(t, 5, 2, false);
  DefinirCle(t, 5, 1, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 5, 2, &t->Classe, 4, ComparaisonCardinaux);
  DefinirIndex(t, 6, 2, false);
  DefinirCle(t, 6, 1, &t->Classe, 4, ComparaisonCardinaux);
  DefinirCle(t, 6, 2, &t->Matiere, 4, ComparaisonCardinaux);
}

void EmpilerPositionCoefficientsGeneraux() { EmpilerPositionEntite(TableCoefficientsGeneraux, PileCoefficientsGeneraux); }

void DepilerPositionCoefficientsGeneraux() { DepilerPositionEntite(TableCoefficientsGeneraux, PileCoefficientsGeneraux); }

uint32_t NombreCoefficientsGeneraux() { return NombreEntite(TableCoefficientsGeneraux); }

// Both factors are widened before multiplying, so a large n does not overflow 32 bits.
int64_t TailleCoefficientsGeneraux(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeCoefficientGeneral)); }

void LireTableCoefficientsGeneraux(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableCoefficientsGeneraux, SectionCoefficientsGeneraux, sizeof(TypeCoefficientGeneral), ModeFusion::Ignorer, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeCoefficientGeneral>,
                  [&](TypeCoefficientGeneral& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
                    return true;
                  });
}

void EcrireTableCoefficientsGeneraux(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableCoefficientsGeneraux, PileCoefficientsGeneraux, std::span<const ReferenceChamp>(References));
}

bool AjouterCoefficientGeneral(uint32_t Matiere, uint32_t Simulation, uint32_t Classe) {
  EditionBase edition;
  if (TableCoefficientsGeneraux == nullptr) return false;
  TableCoefficientsGeneraux->Matiere = Matiere;
  TableCoefficientsGeneraux->Simulation = Simulation;
  TableCoefficientsGeneraux->Classe = Classe;
  // The identifier is taken before the insertion and given back if it is refused: with the counter
  // at 12, the record gets 13, and a refusal returns the counter to 12.
  TableCoefficientsGeneraux->Identifiant = static_cast<uint32_t>(++CompteurCoefficientsGeneraux);
  AjouterEnregistrement(TableCoefficientsGeneraux);
  if (StatutTable != StatutTrouve) {
    --CompteurCoefficientsGeneraux;
    return false;
  }
  edition.Valider();
  return true;
}

namespace {

// The class coefficient (subject, class) on index 5: its record number, 0 when none.
uint32_t CoefficientDeClasse(uint32_t Matiere, uint32_t Classe) {
  ViderCoefficientGeneral(*TableCoefficientsGeneraux);
  TableCoefficientsGeneraux->Matiere = Matiere;
  TableCoefficientsGeneraux->Classe = Classe;
  ChercherCle(TableCoefficientsGeneraux, 5);
  return StatutTable == StatutTrouve ? NumeroEnregistrement(TableCoefficientsGeneraux) : 0;
}

struct CoefficientsDesParties {
  uint32_t Matiere;
  uint32_t Trouve = 0;
  // Needed because 0 in Trouve is also a real answer, a class without a coefficient. Results 7, 7
  // agree on 7, while 0, 7 diverge.
  bool Premier = true;
  bool Divergent = false;
};

bool ComparerCoefficientPartie(void* Donnees) {
  auto& d = *static_cast<CoefficientsDesParties*>(Donnees);
  uint32_t n = CoefficientDeClasse(d.Matiere, TableServices->Classe);
  if (d.Premier) {
    d.Trouve = n;
    d.Premier = false;
  } else if (n != d.Trouve) {
    d.Divergent = true;
  }
  // True stops the walk at the first difference, since later parts cannot restore agreement.
  return d.Divergent;
}

}  // namespace

// On success the coefficient found is left current for the caller. A nonzero Simulation takes
// precedence over the class of the service.
bool ChercherCoefficientGeneralDuService(uint32_t Simulation) {
  if (TableCoefficientsGeneraux == nullptr || TableServices == nullptr) return false;
  uint32_t trouve = 0;
  {
    // Limits the move to another service to this block, so the caller's current service is back
    // before the coefficient is selected.
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    uint32_t cible = 0;
    // For an attached service, both the subject and the class used below come from the service it
    // is attached to.
    if (EstServiceRattache(&cible) && TableServices->Rattachement != 0) AllerAEnregistrement(TableServices, cible);
    const uint32_t matiere = MatiereDuService();
    if (Simulation != 0) {
      ViderCoefficientGeneral(*TableCoefficientsGeneraux);
      TableCoefficientsGeneraux->Matiere = matiere;
      TableCoefficientsGeneraux->Simulation = Simulation;
      ChercherCle(TableCoefficientsGeneraux, 3);
      if (StatutTable == StatutTrouve) trouve = NumeroEnregistrement(TableCoefficientsGeneraux);
    } else if (TableServices->Classe != 0) {
      trouve = CoefficientDeClasse(matiere, TableServices->Classe);
    } else {
      // A service without a class gets a coefficient only when all its class parts lead to the
      // same record; otherwise trouve stays 0.
      CoefficientsDesParties d{matiere};
      ParcourirPartiesDeClasse(ComparerCoefficientPartie, &d);
      if (!d.Divergent) trouve = d.Trouve;
    }
  }
  if (trouve == 0) return false;
  AllerAEnregistrement(TableCoefficientsGeneraux, trouve);
  return StatutTable == StatutTrouve;
}

// Returns false even after a deletion, because true would stop the walk that uses it as callback.
// The result therefore says nothing about success.
bool SupprimerCoefficientGeneral(void*) {
  EditionBase edition;
  if (TableCoefficientsGeneraux == nullptr || NumeroEnregistrement(TableCoefficientsGeneraux) == 0) return false;
  SupprimerEnregistrement(TableCoefficientsGeneraux);
  edition.Valider();
  return false;
}

namespace {

// The records whose first key part on the index is Valeur, collected before the callbacks run.
bool ParcourirPar(uint32_t Index, uint32_t TypeCoefficientGeneral::*Champ, uint32_t Valeur, FonctionRappel Rappel,
                  void* Donnees) {
  // A Valeur of 0 means there is no current record in the other table; searching for it would
  // match coefficients whose field is 0.
  if (TableCoefficientsGeneraux == nullptr || Valeur == 0) return false;
  auto* t = TableCoefficientsGeneraux;
  std::vector<uint32_t> numeros;
  GardePosition garde(EmpilerPositionCoefficientsGeneraux, DepilerPositionCoefficientsGeneraux);
  ViderCoefficientGeneral(*t);
  t->*Champ = Valeur;
  ChercherCle(t, Index);
  // The other key parts are 0, so an exact match is not required: any positive status is accepted
  // and the field test ends the run. For subject 5 and keys (5,2), (5,9), (6,1), the first two are
  // collected and the third stops the loop.
  while (StatutTable > 0 && t->*Champ == Valeur) {
    numeros.push_back(NumeroEnregistrement(t));
    EnregistrementSuivant(t, Index);
  }
  bool resultat = false;
  for (uint32_t n : numeros) {
    AllerAEnregistrement(t, n);
    // An earlier callback may have deleted this record.
    if (StatutTable != StatutTrouve) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

}  // namespace

bool ParcourirCoefficientsGenerauxDeLaClasse(FonctionRappel Rappel, void* Donnees) {
  if (TableClasses == nullptr) return false;
  return ParcourirPar(6, &TypeCoefficientGeneral::Classe, NumeroEnregistrement(TableClasses), Rappel, Donnees);
}

bool ParcourirCoefficientsGenerauxDeLaMatiere(FonctionRappel Rappel, void* Donnees) {
  if (TableMatieres == nullptr) return false;
  return ParcourirPar(2, &TypeCoefficientGeneral::Matiere, NumeroEnregistrement(TableMatieres), Rappel, Donnees);
}

bool ParcourirCoefficientsGenerauxDeLaSimulation(FonctionRappel Rappel, void* Donnees) {
  if (TableSimulations == nullptr) return false;
  return ParcourirPar(4, &TypeCoefficientGeneral::Simulation, NumeroEnregistrement(TableSimulations), Rappel, Donnees);
}

// Relies on the class being current, so call it before that class is removed or another is
// selected. The two functions below depend on the current subject and simulation in the same way.
void SupprimerCoefficientsGenerauxDeLaClasse() { ParcourirCoefficientsGenerauxDeLaClasse(SupprimerCoefficientGeneral, nullptr); }

void SupprimerCoefficientsGenerauxDeLaMatiere() { ParcourirCoefficientsGenerauxDeLaMatiere(SupprimerCoefficientGeneral, nullptr); }

void SupprimerCoefficientsGenerauxDeLaSimulation() {
  ParcourirCoefficientsGenerauxDeLaSimulation(SupprimerCoefficientGeneral, nullptr);
}
