/*
 * Stores sub-subjects, each tied to a subject, and finds or creates them by label. The subject is
 * an identifier in the file and a record number in memory, so subjects must be loaded first. The
 * lookup works on the current records of both tables: the subject table gives the subject, and the
 * sub-subject table's record serves as both search key and new record.
 */
#include "KalSousMatiere.h"

#include "KalEntite.h"
#include "KalMatiere.h"

#include <cstddef>
#include <cstring>

TypeSousMatiere* TableSousMatieres = nullptr;
TPile PileSousMatieres;
int32_t& CompteurSousMatieres = DerniersIdentifiants.Valeurs[9];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeSousMatiere, Libelle), 20},
};

constexpr ReferenceChamp References[] = {
    {offsetof(TypeSousMatiere, Matiere), SectionMatieres},
};

// Before 1.0.3.0: 24 bytes, the label a string[12], the deletion mark at +21.
void LireSousMatiere(TFluxLecture& Flux, TypeSousMatiere& r) {
  if (!VersionBaseAnterieureA(1, 0, 3, 0)) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  uint8_t brut[24];
  Flux.Lire(brut, sizeof brut);
  std::memcpy(&r.Identifiant, brut, 4);
  std::memcpy(&r.Matiere, brut + 4, 4);
  // The length byte and 12 characters. They end at offset 20, just before the deletion mark.
  std::memcpy(&r.Libelle, brut + 8, 13);
  // The old field held 12 characters, so a length of 15 is refused here although the present limit
  // of 20 would let it through.
  if (r.Libelle.Longueur > 12) throw EReadVekError("Longueur de chaîne invalide");
  r.Supprimee = brut[21];
}

}  // namespace

void ViderSousMatiere(TypeSousMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeSousMatiere));
}

void DetruireTableSousMatieres() { DetruireTableEntite(TableSousMatieres); }

void CreerTableSousMatieres() {
  CreerTableEntite(TableSousMatieres, 2);
  auto* t = TableSousMatieres;
  // The three keys together are unique: the same label may appear under two subjects, or once
  // deleted and once not.
  DefinirIndex(t, 2, 3, true);
  DefinirCle(t, 2, 1, &t->Supprimee, 1, ComparaisonBooleens);
  DefinirCle(t, 2, 2, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 3, &t->Libelle, sizeof t->Libelle, ComparaisonString);
}

void EmpilerPositionSousMatieres() { EmpilerPositionEntite(TableSousMatieres, PileSousMatieres); }

void DepilerPositionSousMatieres() { DepilerPositionEntite(TableSousMatieres, PileSousMatieres); }

uint32_t NombreSousMatieres() { return NombreEntite(TableSousMatieres); }

int64_t TailleSousMatieres(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeSousMatiere)); }

void LireTableSousMatieres(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableSousMatieres, SectionSousMatieres,
                  VersionBaseAnterieureA(1, 0, 3, 0) ? 24 : sizeof(TypeSousMatiere), ModeFusion::Generique, std::span<const ChampChaine>(Chaines),
                  LireSousMatiere, [](TypeSousMatiere& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    // A sub-subject whose subject cannot be found is refused.
                    return r.Matiere != 0;
                  });
}

void EcrireTableSousMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableSousMatieres, PileSousMatieres, [](TFluxEcriture& F, TypeSousMatiere& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}

// Adds the current record, so the caller must have filled the label and other fields beforehand.
bool AjouterSousMatiere(uint32_t Matiere) {
  if (TableSousMatieres == nullptr) return false;
  TableSousMatieres->Matiere = Matiere;
  TableSousMatieres->Identifiant = static_cast<uint32_t>(++CompteurSousMatieres);
  AjouterEnregistrement(TableSousMatieres);
  if (StatutTable != StatutTrouve) {
    // Gives the identifier back, so that a failed insertion does not use up a number.
    --CompteurSousMatieres;
    return false;
  }
  MarquerBaseModifiee();
  return true;
}

uint32_t ChercherOuAjouterSousMatiere(const QString& Nom) {
  if (TableSousMatieres == nullptr || TableMatieres == nullptr || Nom.isEmpty()) return 0;
  // The subject is whichever record is current in its table; the caller must have positioned it.
  const uint32_t matiere = NumeroEnregistrement(TableMatieres);
  ViderSousMatiere(*TableSousMatieres);
  TableSousMatieres->Matiere = matiere;
  TableSousMatieres->Libelle.Affecter(Nom);
  // Kept because the search may change the current record; it is put back before the insertion.
  // The cleared deletion mark is part of the key, so a deleted sub-subject is not matched.
  const TypeSousMatiere cle = *TableSousMatieres;
  ChercherCle(TableSousMatieres, 2);
  if (StatutTable == StatutTrouve) return NumeroEnregistrement(TableSousMatieres);
  *TableSousMatieres = cle;
  // 0 stands for failure; otherwise the result is a record number, not an identifier.
  return AjouterSousMatiere(matiere) ? NumeroEnregistrement(TableSousMatieres) : 0;
}
