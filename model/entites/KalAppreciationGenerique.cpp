/*
 * Manages a bank of ready-made comments grouped by family, from entry and browsing to loading and
 * saving. Index 1 orders them by family, then text, and the counts, the jump to the n-th comment
 * and the walks rely on that order. Additions, changes and deletions act on the record held in the
 * TableAppreciationsGeneriques buffer, so the comment must be filled in or made current first. In
 * memory, Famille is a record number of TableFamillesGeneriques; in the file it is a position,
 * converted on reading and writing.
 */
#include "KalAppreciationGenerique.h"

#include "KalFamilleGenerique.h"
#include "KalFichier.h"
#include "KalProfesseur.h"

#include "Comparai.h"
#include "TableInd.h"

#include <cstring>

TypeAppreciationGenerique* TableAppreciationsGeneriques = nullptr;
TPile PileAppreciationsGeneriques;

void ViderAppreciationGenerique(TypeAppreciationGenerique& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof Enregistrement);
}

void CreerTableAppreciationsGeneriques() {
  DetruireTableAppreciationsGeneriques();
  CreerTable(TableAppreciationsGeneriques, 0, 1);
  // The index is unique on family and text together: the same text may appear in two families but
  // not twice in one. AppreciationProfesseur is not part of the key.
  DefinirIndex(TableAppreciationsGeneriques, 1, 2, true);
  DefinirCle(TableAppreciationsGeneriques, 1, 1, &TableAppreciationsGeneriques->Famille, 4, ComparaisonCardinaux);
  DefinirCle(TableAppreciationsGeneriques, 1, 2, &TableAppreciationsGeneriques->Texte,
             sizeof(TableAppreciationsGeneriques->Texte), ComparaisonString);
}

void DetruireTableAppreciationsGeneriques() {
  if (TableAppreciationsGeneriques == nullptr) return;
  DetruireTable(TableAppreciationsGeneriques);
  TableAppreciationsGeneriques = nullptr;
}

// Pairs with DepilerPositionAppreciationsGeneriques. Neither acts without a table, so the table
// must exist throughout or the pile loses its balance.
void EmpilerPositionAppreciationsGeneriques() {
  if (TableAppreciationsGeneriques != nullptr)
    PileAppreciationsGeneriques.Empiler(static_cast<int32_t>(NumeroEnregistrement(TableAppreciationsGeneriques)));
}

void DepilerPositionAppreciationsGeneriques() {
  if (TableAppreciationsGeneriques != nullptr && PileAppreciationsGeneriques.PileNonVide())
    AllerAEnregistrement(TableAppreciationsGeneriques, static_cast<uint32_t>(PileAppreciationsGeneriques.Depiler()));
}

uint32_t NombreAppreciationsGeneriques() { return NombreEnregistrements(TableAppreciationsGeneriques); }

namespace {

// Visits the comments in index order and restores the position afterwards. Action receives the
// live buffer, so it must not move this table: the next step starts from the current record.
template <class F>
void Parcourir(F&& Action) {
  if (TableAppreciationsGeneriques == nullptr) return;
  GardePosition garde(EmpilerPositionAppreciationsGeneriques, DepilerPositionAppreciationsGeneriques);
  PremierEnregistrement(TableAppreciationsGeneriques, 1);
  while (StatutTable > 0) {
    Action(*TableAppreciationsGeneriques);
    EnregistrementSuivant(TableAppreciationsGeneriques, 1);
  }
}

}  // namespace

uint32_t NombreAppreciationsGeneriquesPropres() {
  uint32_t n = 0;
  Parcourir([&n](const TypeAppreciationGenerique& r) { n += r.AppreciationProfesseur != 0 ? 1 : 0; });
  return n;
}

// Expects Famille and Texte already set in the buffer. The teacher flag is recomputed here
// whatever the caller put in it, and a text already present in the family is refused by the unique
// index.
bool AjouterAppreciationGenerique() {
  EditionBase edition;
  if (TableAppreciationsGeneriques == nullptr) return false;
  TableAppreciationsGeneriques->AppreciationProfesseur = ProfesseurCourant != 0 ? 1 : 0;
  AjouterEnregistrement(TableAppreciationsGeneriques);
  if (StatutTable != StatutTrouve) return false;
  edition.Valider();
  return true;
}

bool AjouterAppreciationGeneriqueTexte(uint32_t Famille, const QString& Texte) {
  if (TableAppreciationsGeneriques == nullptr || TableFamillesGeneriques == nullptr || Famille == 0 || Texte.isEmpty())
    return false;
  // Clearing first removes what the previous current record left in the buffer.
  ViderAppreciationGenerique(*TableAppreciationsGeneriques);
  TableAppreciationsGeneriques->Famille = Famille;
  TableAppreciationsGeneriques->Texte.Affecter(Texte.left(255));
  if (!AjouterAppreciationGenerique()) return false;
  if (ProfesseurCourant != 0) {
    GardePosition garde(EmpilerPositionFamillesGeneriques, DepilerPositionFamillesGeneriques);
    AllerAEnregistrement(TableFamillesGeneriques, Famille);
    // Once the comment is stored, its family is flagged as well, and it is rewritten only if the
    // flag was not yet set. The guard keeps the caller's current family.
    if (StatutTable == StatutTrouve && TableFamillesGeneriques->FamilleProfesseur == 0) {
      TableFamillesGeneriques->FamilleProfesseur = 1;
      ModifierEnregistrement(TableFamillesGeneriques);
    }
  }
  return true;
}

bool ModifierAppreciationGeneriqueCourante(const QString& Texte) {
  EditionBase edition;
  if (TableAppreciationsGeneriques == nullptr || NumeroEnregistrement(TableAppreciationsGeneriques) == 0 || Texte.isEmpty())
    return false;
  const uint32_t n = NumeroEnregistrement(TableAppreciationsGeneriques);
  TableAppreciationsGeneriques->Texte.Affecter(Texte.left(255));
  ModifierEnregistrement(TableAppreciationsGeneriques);
  // The outcome is saved before the next move replaces StatutTable. That move reloads the stored
  // record, so after a refusal the buffer no longer shows the rejected text.
  const bool fait = StatutTable == StatutTrouve;
  AllerAEnregistrement(TableAppreciationsGeneriques, n);
  if (fait) edition.Valider();
  return fait;
}

bool SupprimerAppreciationGeneriqueCourante() {
  EditionBase edition;
  if (TableAppreciationsGeneriques == nullptr || NumeroEnregistrement(TableAppreciationsGeneriques) == 0) return false;
  SupprimerEnregistrement(TableAppreciationsGeneriques);
  edition.Valider();
  return true;
}

bool AppreciationGeneriqueEstUtilisee() { return false; }


// Searches with an empty text, which sorts before any other, to reach the start of the family. A
// positive StatutTable does not prove that the family matches, so a caller that depends on it must
// compare Famille, as NombreAppreciationsGeneriquesDeLaFamille does.
void PremiereAppreciationGeneriqueDeLaFamille(uint32_t Famille) {
  if (TableAppreciationsGeneriques == nullptr) return;
  ViderAppreciationGenerique(*TableAppreciationsGeneriques);
  TableAppreciationsGeneriques->Famille = Famille;
  ChercherCle(TableAppreciationsGeneriques, 1);
}

void AllerAppreciationGenerique(uint32_t Famille, uint32_t n) {
  if (TableAppreciationsGeneriques == nullptr || n == 0) return;
  PremiereAppreciationGeneriqueDeLaFamille(Famille);
  if (StatutTable <= 0) return;
  // n counts from 1: if the family starts at position 8, n = 3 leads to 8 + 3 - 1 = 10. It should
  // not exceed the family's count, since positions run on into the next family.
  AllerAPosition(TableAppreciationsGeneriques, 1, PositionDansIndex(TableAppreciationsGeneriques, 1) + n - 1);
}

uint32_t NombreAppreciationsGeneriquesDeLaFamille(uint32_t Famille) {
  if (TableAppreciationsGeneriques == nullptr) return 0;
  GardePosition garde(EmpilerPositionAppreciationsGeneriques, DepilerPositionAppreciationsGeneriques);
  uint32_t n = 0;
  PremiereAppreciationGeneriqueDeLaFamille(Famille);
  while (StatutTable > 0 && TableAppreciationsGeneriques->Famille == Famille) {
    ++n;
    EnregistrementSuivant(TableAppreciationsGeneriques, 1);
  }
  return n;
}

// Must apply the same filter as EcrireAppreciationsGeneriques, so that the count agrees with the
// records written.
uint32_t NombreAppreciationsGeneriquesAEcrire() {
  return ProfesseurCourant != 0 ? NombreAppreciationsGeneriquesPropres() : NombreAppreciationsGeneriques();
}

void LireAppreciationsGeneriques(TFluxLecture& Flux, int32_t n, bool, bool Ancienne,
                                 const std::vector<uint32_t>& PositionsFamilles) {
  if (TableAppreciationsGeneriques == nullptr) CreerTableAppreciationsGeneriques();
  // An old record has 260 bytes. The rest of r keeps the zeros set by ViderAppreciationGenerique,
  // and the teacher flag is filled in below.
  std::size_t taille = Ancienne ? 260 : sizeof(TypeAppreciationGenerique);
  // Rejects a negative count or one needing more bytes than remain, before anything is read. The
  // product is in 64 bits so it cannot wrap: 1,000 old records need 260,000 bytes.
  if (n < 0 || static_cast<uint64_t>(n) * taille > Flux.Restant())
    throw EReadVekError("Nombre d'appréciations incohérent");
  for (int32_t i = 0; i < n; ++i) {
    TypeAppreciationGenerique r;
    ViderAppreciationGenerique(r);
    Flux.Lire(&r, taille);
    if (!r.Texte.EstValide()) throw EReadVekError("Longueur de chaîne invalide");
    // A comment whose family the file does not hold ends the comments.
    if (r.Famille == 0 || r.Famille > PositionsFamilles.size()) return;
    // The file numbers families from 1, and the vector gives the matching record number: a stored
    // 3 takes PositionsFamilles[2].
    r.Famille = PositionsFamilles[r.Famille - 1];
    if (Ancienne) r.AppreciationProfesseur = ProfesseurCourant != 0 ? 1 : 0;
    // Clears the filler bytes so that whatever the file held there does not enter the table.
    std::memset(r.Remplissage, 0, sizeof r.Remplissage);
    std::memcpy(static_cast<void*>(TableAppreciationsGeneriques), &r, sizeof r);
    AjouterEnregistrement(TableAppreciationsGeneriques);  // a comment already present is refused
  }
}

void EcrireAppreciationsGeneriques(TFluxEcriture& Flux) {
  bool propresSeules = ProfesseurCourant != 0;
  // Looking up each comment's family moves TableFamillesGeneriques, so one guard around the whole
  // walk restores it at the end.
  GardePosition garde(EmpilerPositionFamillesGeneriques, DepilerPositionFamillesGeneriques);
  Parcourir([&](const TypeAppreciationGenerique& c) {
    if (propresSeules && c.AppreciationProfesseur == 0) return;
    // The family is replaced in a copy, because c is the table's own buffer and must keep its
    // record number.
    TypeAppreciationGenerique r = c;
    uint32_t position = 0;
    if (TableFamillesGeneriques != nullptr) {
      AllerAEnregistrement(TableFamillesGeneriques, c.Famille);
      if (StatutTable > 0) position = PositionDansIndex(TableFamillesGeneriques, 1);
    }
    // A family that cannot be found is written as 0; the record is still output, which keeps the
    // total in step with NombreAppreciationsGeneriquesAEcrire.
    r.Famille = position;
    Flux.Ecrire(&r, sizeof r);
  });
}
