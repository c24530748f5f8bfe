/*
 * Keeps the table of subject groups: creation, insertion, renaming, deletion, and the reading and
 * writing of its section. Callers work through one buffer, the record TableSurMatieres points to,
 * and searches and insertions leave their result in the shared StatutTable. A plain read goes
 * through the generic entity reader; a merge hands each record to FusionnerSurMatiere, which
 * matches it with a present group or inserts it through AjouterSurMatiere.
 */
#include "KalSurMatiere.h"

#include "KalEntite.h"
#include "KalService.h"

#include <cstddef>
#include <cstring>

TypeSurMatiere* TableSurMatieres = nullptr;
TPile PileSurMatieres;
// A reference into the shared counter array, so changing it changes the slot itself: 7 for section
// 8.
int32_t& CompteurSurMatieres = DerniersIdentifiants.Valeurs[7];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeSurMatiere, Libelle), 12},
};

bool ServiceTrouve(void*) { return true; }

// A group of the copy being merged: the open base's group of the same id, else of the same
// label, else a new group; the copy's id then designates it.
void FusionnerSurMatiere(const TypeSurMatiere& r) {
  // Kept apart because AjouterSurMatiere renumbers the buffer: a group 7 inserted while the
  // counter is at 12 becomes 13, and 7 is then mapped to 13.
  const uint32_t ancien = static_cast<uint32_t>(r.Identifiant);
  if (ChercherParIdentifiant(TableSurMatieres, ancien) == StatutTrouve) {
    AjouterCorrespondance(SectionSurMatieres, ancien, static_cast<uint32_t>(TableSurMatieres->Identifiant));
    StatutTable = StatutTrouve;
    return;
  }
  std::memcpy(static_cast<void*>(TableSurMatieres), &r, sizeof r);
  ChercherCle(TableSurMatieres, 2);
  // A positive status does not prove that the label matches, hence the comparison, made with the
  // same function as the key of index 2.
  if (StatutTable > 0 && ComparaisonString(&TableSurMatieres->Libelle, &r.Libelle, sizeof r.Libelle) == 0) {
    AjouterCorrespondance(SectionSurMatieres, ancien, static_cast<uint32_t>(TableSurMatieres->Identifiant));
    StatutTable = StatutTrouve;
    return;
  }
  // The search may have left another group in the buffer, so the record is copied again before the
  // insertion.
  std::memcpy(static_cast<void*>(TableSurMatieres), &r, sizeof r);
  if (AjouterSurMatiere())
    AjouterCorrespondance(SectionSurMatieres, ancien, static_cast<uint32_t>(TableSurMatieres->Identifiant));
}

}  // namespace

void ViderSurMatiere(TypeSurMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeSurMatiere));
}

void DetruireTableSurMatieres() { DetruireTableEntite(TableSurMatieres); }

void CreerTableSurMatieres() {
  CreerTableEntite(TableSurMatieres, 2);
  DefinirIndex(TableSurMatieres, 2, 1, true);
  DefinirCle(TableSurMatieres, 2, 1, &TableSurMatieres->Libelle, sizeof(TableSurMatieres->Libelle), ComparaisonString);
}

void AjouterSurMatieresParDefaut() {}

void EmpilerPositionSurMatieres() { EmpilerPositionEntite(TableSurMatieres, PileSurMatieres); }

void DepilerPositionSurMatieres() { DepilerPositionEntite(TableSurMatieres, PileSurMatieres); }

uint32_t NombreSurMatieres() { return NombreEntite(TableSurMatieres); }

int64_t TailleSurMatieres(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeSurMatiere)); }

bool AjouterSurMatiere() {
  EditionBase edition;
  if (TableSurMatieres == nullptr) return false;
  // The number is taken before the insertion and given back on refusal, so a label already taken
  // uses up no identifier.
  ++CompteurSurMatieres;
  TableSurMatieres->Identifiant = CompteurSurMatieres;
  AjouterEnregistrement(TableSurMatieres);
  if (StatutTable != StatutTrouve) {
    --CompteurSurMatieres;
    return false;
  }
  edition.Valider();
  return true;
}

bool AjouterSurMatiere(const TypeSurMatiere& Enregistrement) {
  // The cast picks the overload without parameter, the one that inserts the buffer.
  return AjouterEntite(TableSurMatieres, Enregistrement, static_cast<bool (*)()>(AjouterSurMatiere));
}

bool ChangerLibelleSurMatiere(const QString& Libelle) {
  return ChangerEntiteCourante(TableSurMatieres, [&Libelle](TypeSurMatiere& g) { g.Libelle.Affecter(Libelle); });
}

bool SurMatiereEstUtilisee() {
  if (TableSurMatieres == nullptr || NumeroEnregistrement(TableSurMatieres) == 0) return false;
  return ParcourirServicesDeLaSurMatiere(ServiceTrouve, nullptr);
}

void SupprimerSurMatiere() {
  EditionBase edition;
  if (TableSurMatieres == nullptr || NumeroEnregistrement(TableSurMatieres) == 0) return;
  uint32_t aucune = 0;
  // The services are cleared while the group is still current; once it is deleted, the walk would
  // have no group to start from.
  ParcourirServicesDeLaSurMatiere(ChangerSurMatiereService, &aucune);
  SupprimerEnregistrement(TableSurMatieres);
  // Without it the deletion could be lost at close, the base not asking to be saved.
  edition.Valider();
}

void LireTableSurMatieres(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  if (!Contexte.Fusion) {
    LireTableEntite(Flux, n, Contexte, TableSurMatieres, SectionSurMatieres, sizeof(TypeSurMatiere), ModeFusion::Generique,
                    std::span<const ChampChaine>(Chaines), LireEnregistrementBrut<TypeSurMatiere>,
                    [&](TypeSurMatiere&) { return true; });
    return;
  }
  VerifierNombreEnregistrements(Flux, n, sizeof(TypeSurMatiere));
  for (int32_t i = 0; i < n; ++i) {
    TypeSurMatiere r;
    ViderSurMatiere(r);
    Flux.Lire(&r, sizeof r);
    // The label's length is checked before the merge compares or stores it.
    VerifierChaines(r, std::span<const ChampChaine>(Chaines));
    FusionnerSurMatiere(r);
    VerifierLecture();
  }
}

void EcrireTableSurMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableSurMatieres, PileSurMatieres, [](TFluxEcriture& F, TypeSurMatiere& r) {
    F.Ecrire(&r, sizeof r);
  });
}
