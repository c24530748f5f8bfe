/*
 * Keeps the families of generic comments in one table whose global pointer is also the buffer of
 * the current record: a caller fills the buffer, then inserts, modifies or searches, and reads the
 * outcome in StatutTable. Index 1 sorts by kind, then name; it makes that pair unique and keeps
 * the families of a kind side by side, which the count, rank and n-th family functions rely on.
 * Counting, ranking and writing move the current record, so they run under a guard that puts the
 * caller's position back. Loading merges a file's families into those already held and reports
 * which record stands for each.
 */
#include "KalFamilleGenerique.h"

#include "KalAppreciationGenerique.h"
#include "KalFichier.h"
#include "KalProfesseur.h"

#include "Comparai.h"
#include "TableInd.h"

#include <cstring>

TypeFamilleGenerique* TableFamillesGeneriques = nullptr;
TPile PileFamillesGeneriques;

// Zero bytes give kind 0 and an empty name, which makes the cleared buffer a search key standing
// before the named families of a kind.
void ViderFamilleGenerique(TypeFamilleGenerique& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof Enregistrement);
}

void CreerTableFamillesGeneriques() {
  // Dropping the old table first lets this be called again whenever an empty table is wanted.
  DetruireTableFamillesGeneriques();
  CreerTable(TableFamillesGeneriques, 0, 1);
  DefinirIndex(TableFamillesGeneriques, 1, 2, true);
  DefinirCle(TableFamillesGeneriques, 1, 1, &TableFamillesGeneriques->Type, 1, ComparaisonCaracteres);
  DefinirCle(TableFamillesGeneriques, 1, 2, &TableFamillesGeneriques->Nom, sizeof(TableFamillesGeneriques->Nom),
             ComparaisonString);
}

void DetruireTableFamillesGeneriques() {
  if (TableFamillesGeneriques == nullptr) return;
  DetruireTable(TableFamillesGeneriques);
  TableFamillesGeneriques = nullptr;
}

void EmpilerPositionFamillesGeneriques() {
  // Only the record number is stacked, so pushes and pops must stay paired; GardePosition does
  // that for the functions below.
  if (TableFamillesGeneriques != nullptr)
    PileFamillesGeneriques.Empiler(static_cast<int32_t>(NumeroEnregistrement(TableFamillesGeneriques)));
}

void DepilerPositionFamillesGeneriques() {
  if (TableFamillesGeneriques != nullptr && PileFamillesGeneriques.PileNonVide())
    AllerAEnregistrement(TableFamillesGeneriques, static_cast<uint32_t>(PileFamillesGeneriques.Depiler()));
}

uint32_t NombreFamillesGeneriques() { return NombreEnregistrements(TableFamillesGeneriques); }

bool AjouterFamilleGenerique() {
  EditionBase edition;
  if (TableFamillesGeneriques == nullptr) return false;
  // Set here, over whatever the caller left in the buffer.
  TableFamillesGeneriques->FamilleProfesseur = ProfesseurCourant != 0 ? 1 : 0;
  AjouterEnregistrement(TableFamillesGeneriques);
  if (StatutTable != StatutTrouve) return false;
  edition.Valider();
  return true;
}

bool AjouterFamilleGeneriqueNommee(uint8_t Type, const QString& Nom) {
  if (TableFamillesGeneriques == nullptr || Nom.isEmpty()) return false;
  ViderFamilleGenerique(*TableFamillesGeneriques);
  TableFamillesGeneriques->Type = Type;
  // The cut comes before the uniqueness test: two names of one kind that differ only after their
  // 50th character collide, and the second is refused.
  TableFamillesGeneriques->Nom.Affecter(Nom.left(50));
  return AjouterFamilleGenerique();
}

bool RenommerFamilleGeneriqueCourante(const QString& Nom) {
  EditionBase edition;
  if (TableFamillesGeneriques == nullptr || NumeroEnregistrement(TableFamillesGeneriques) == 0 || Nom.isEmpty()) return false;
  const uint32_t n = NumeroEnregistrement(TableFamillesGeneriques);
  TableFamillesGeneriques->Nom.Affecter(Nom.left(50));
  ModifierEnregistrement(TableFamillesGeneriques);
  const bool fait = StatutTable == StatutTrouve;
  // A refused key leaves the record as it was.
  AllerAEnregistrement(TableFamillesGeneriques, n);
  if (fait) edition.Valider();
  return fait;
}

bool SupprimerFamilleGeneriqueCourante() {
  EditionBase edition;
  // Comments refer to a family by its record number, so one still in use must stay.
  if (TableFamillesGeneriques == nullptr || NumeroEnregistrement(TableFamillesGeneriques) == 0 || FamilleGeneriqueEstUtilisee())
    return false;
  SupprimerEnregistrement(TableFamillesGeneriques);
  edition.Valider();
  return true;
}

bool FamilleGeneriqueEstUtilisee() {
  if (TableFamillesGeneriques == nullptr) return false;
  return NombreAppreciationsGeneriquesDeLaFamille(NumeroEnregistrement(TableFamillesGeneriques)) > 0;
}


void PremiereFamilleGeneriqueDuType(uint8_t Type) {
  if (TableFamillesGeneriques == nullptr) return;
  ViderFamilleGenerique(*TableFamillesGeneriques);
  TableFamillesGeneriques->Type = Type;
  // The key is the kind with an empty name, and the search stops on the first record at or after
  // it. If kind 3 has no family, that may be one of kind 4, so callers compare Type as well as
  // StatutTable.
  ChercherCle(TableFamillesGeneriques, 1);
}

void AllerFamilleGenerique(uint32_t n, uint8_t Type) {
  if (TableFamillesGeneriques == nullptr || n == 0) return;
  PremiereFamilleGeneriqueDuType(Type);
  if (StatutTable <= 0) return;
  // n counts from 1 and should not exceed the kind's number of families. With the first one at
  // position 7, n = 3 goes to position 9.
  AllerAPosition(TableFamillesGeneriques, 1, PositionDansIndex(TableFamillesGeneriques, 1) + n - 1);
}

uint32_t NombreFamillesGeneriquesDuType(uint8_t Type) {
  if (TableFamillesGeneriques == nullptr) return 0;
  GardePosition garde(EmpilerPositionFamillesGeneriques, DepilerPositionFamillesGeneriques);
  uint32_t n = 0;
  PremiereFamilleGeneriqueDuType(Type);
  while (StatutTable > 0 && TableFamillesGeneriques->Type == Type) {
    ++n;
    EnregistrementSuivant(TableFamillesGeneriques, 1);
  }
  return n;
}

uint32_t RangFamilleGenerique(uint8_t Type, uint32_t Enregistrement) {
  if (TableFamillesGeneriques == nullptr) return 0;
  GardePosition garde(EmpilerPositionFamillesGeneriques, DepilerPositionFamillesGeneriques);
  uint32_t rang = 0;
  PremiereFamilleGeneriqueDuType(Type);
  if (StatutTable > 0 && TableFamillesGeneriques->Type == Type) {
    uint32_t premiere = PositionDansIndex(TableFamillesGeneriques, 1);
    AllerAEnregistrement(TableFamillesGeneriques, Enregistrement);
    // Inverse of AllerFamilleGenerique: first at 7 and this record at 9 give rank 3. The rank
    // stays 0 when the kind has no family or the record cannot be reached.
    if (StatutTable > 0) rang = PositionDansIndex(TableFamillesGeneriques, 1) - premiere + 1;
  }
  return rang;
}

void LireFamillesGeneriques(TFluxLecture& Flux, int32_t n, bool, bool Ancienne,
                            std::vector<uint32_t>& PositionsFamilles) {
  PositionsFamilles.clear();
  if (TableFamillesGeneriques == nullptr) CreerTableFamillesGeneriques();
  // Older records lack the last byte, the teacher flag, so their 52 bytes fill the start of the
  // packed structure.
  std::size_t taille = Ancienne ? 52 : sizeof(TypeFamilleGenerique);
  // Checked before the table is touched; the 64-bit product cannot overflow for a 32-bit n.
  if (n < 0 || static_cast<uint64_t>(n) * taille > Flux.Restant()) throw EReadVekError("Nombre de familles incohérent");
  for (int32_t i = 0; i < n; ++i) {
    TypeFamilleGenerique r;
    ViderFamilleGenerique(r);
    Flux.Lire(&r, taille);
    if (!r.Nom.EstValide()) throw EReadVekError("Longueur de chaîne invalide");
    if (Ancienne) r.FamilleProfesseur = ProfesseurCourant != 0 ? 1 : 0;
    std::memcpy(static_cast<void*>(TableFamillesGeneriques), &r, sizeof r);
    AjouterEnregistrement(TableFamillesGeneriques);
    // A family that exists already (same kind and name) stands for the one of the file.
    if (StatutTable != StatutTrouve) {
      // The key is put back in the buffer so that the search does not depend on what the refused
      // insertion left there.
      std::memcpy(static_cast<void*>(TableFamillesGeneriques), &r, sizeof r);
      ChercherCle(TableFamillesGeneriques, 1);
      if (StatutTable != StatutTrouve) throw EReadVekError("Famille illisible");
    }
    // One entry per family read, in file order, even when two of them share a record.
    PositionsFamilles.push_back(NumeroEnregistrement(TableFamillesGeneriques));
  }
}

void EcrireFamillesGeneriques(TFluxEcriture& Flux) {
  if (TableFamillesGeneriques == nullptr) return;
  GardePosition garde(EmpilerPositionFamillesGeneriques, DepilerPositionFamillesGeneriques);
  // Families are written by kind and name, not by record number, so a family's rank in the file is
  // its position in index 1.
  PremierEnregistrement(TableFamillesGeneriques, 1);
  while (StatutTable > 0) {
    TypeFamilleGenerique r = *TableFamillesGeneriques;
    Flux.Ecrire(&r, sizeof r);
    EnregistrementSuivant(TableFamillesGeneriques, 1);
  }
}
