/*
 * Stores the subject equivalences, a name and a colour under an identifier, and keeps them in step
 * with the subjects and level links that refer to them. Work goes through one shared buffer,
 * TableMetaMatieres: a call positions the table, StatutTable tells whether that succeeded, and the
 * fields are then read or changed in place. Searches that must not disturb the caller's position
 * run under a GardePosition. Deletion detaches the subjects and removes the level links before the
 * record itself, so nothing is left pointing at it.
 */
#include "KalMetaMatiere.h"

#include "KalEntiteSelection.h"
#include "KalMatiere.h"
#include "KalRelationNiveauMetaMatiere.h"
#include "KalService.h"

#include "Traduc.h"

#include <cstddef>
#include <cstring>
#include <vector>

TypeMetaMatiere* TableMetaMatieres = nullptr;
TPile PileMetaMatieres;
// A reference, not a copy: advancing this counter changes the shared DerniersIdentifiants array
// directly.
int32_t& CompteurMetaMatieres = DerniersIdentifiants.Valeurs[6];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeMetaMatiere, Nom), 20},
};

// Before 1.0.1.0: 24 bytes, the name a string[15], the colour at +20.
void LireMetaMatiere(TFluxLecture& Flux, TypeMetaMatiere& r, const ContexteLecture& Contexte) {
  if (!Contexte.AnterieureA(1, 0, 1, 0)) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  uint8_t brut[24];
  Flux.Lire(brut, sizeof brut);
  std::memcpy(&r.Identifiant, brut, 4);
  std::memcpy(&r.Nom, brut + 4, 16);
  // The old name is a length byte and 15 characters. A length of 16 to 20 would fit the present
  // field but would cover characters the old record never held, so it is refused.
  if (r.Nom.Longueur > 15) throw EReadVekError("Longueur de chaîne invalide");
  std::memcpy(&r.Couleur, brut + 20, 4);
}

}  // namespace

void ViderMetaMatiere(TypeMetaMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeMetaMatiere));
  // A cleared record is not all zeros: a caller that sets just the name still gets the default
  // colour.
  Enregistrement.Couleur = 0x0000FFFFu;
}

void DetruireTableMetaMatieres() { DetruireTableEntite(TableMetaMatieres); }

void CreerTableMetaMatieres() {
  CreerTableEntite(TableMetaMatieres, 2);
  DefinirIndex(TableMetaMatieres, 2, 1, true);
  // Index 2 is keyed on the name through ComparaisonString; the key is described by the address
  // and size of the field inside the shared buffer, so the table must exist first.
  DefinirCle(TableMetaMatieres, 2, 1, &TableMetaMatieres->Nom, sizeof TableMetaMatieres->Nom, ComparaisonString);
}

void EmpilerPositionMetaMatieres() { EmpilerPositionEntite(TableMetaMatieres, PileMetaMatieres); }

void DepilerPositionMetaMatieres() { DepilerPositionEntite(TableMetaMatieres, PileMetaMatieres); }

uint32_t NombreMetaMatieres() { return NombreEntite(TableMetaMatieres); }

// Both factors are widened before multiplying: 100,000,000 records of 32 bytes give 3,200,000,000,
// beyond a 32-bit signed integer.
int64_t TailleMetaMatieres(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeMetaMatiere)); }

void LireTableMetaMatieres(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // The size handed over must match what LireMetaMatiere consumes for the same version, 24 or 32
  // bytes, or the following records would be read out of step.
  LireTableAvecFusion<TypeMetaMatiere>(
      Flux, n, Contexte, Contexte.AnterieureA(1, 0, 1, 0) ? 24 : sizeof(TypeMetaMatiere), std::span<const ChampChaine>(Chaines),
      LireMetaMatiere, [&](const TypeMetaMatiere& r) { InsererEnregistrement(TableMetaMatieres, r); },
      [&](const TypeMetaMatiere& r) {
        if (FusionnerParIdentifiantOuCle(TableMetaMatieres, r, SectionMetaMatieres)) return;
        *TableMetaMatieres = r;
        // The file's identifier is taken from r because the buffer receives a new one on
        // insertion. The pair lets references to the old identifier be translated; 0 records that
        // the insertion was refused.
        AjouterCorrespondance(SectionMetaMatieres, r.Identifiant, AjouterMetaMatiere() ? TableMetaMatieres->Identifiant : 0);
      });
}

void EcrireTableMetaMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableMetaMatieres, PileMetaMatieres, [](TFluxEcriture& F, TypeMetaMatiere& r) {
    F.Ecrire(&r, sizeof r);
  });
}

bool AjouterMetaMatiere() {
  EditionBase edition;
  if (!AjouterEntite(TableMetaMatieres, CompteurMetaMatieres)) return false;
  // Every new equivalence exists at the first level.
  if (TableRelationsNiveauMetaMatiere != nullptr) {
    // The link table has its own shared buffer and position, so both are used under a guard. The
    // buffer is cleared first to keep leftovers of another link out of the new one.
    GardePosition garde(EmpilerPositionRelationsNiveauMetaMatiere, DepilerPositionRelationsNiveauMetaMatiere);
    ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
    AjouterRelationNiveauMetaMatiere(1, NumeroEnregistrement(TableMetaMatieres));
  }
  edition.Valider();
  return true;
}

bool MetaMatiereEstUtilisee() { return ParcourirMatieresDeLaMetaMatiere(RappelExistence, nullptr); }

bool CouleurNomMetaMatiere(uint32_t Enregistrement, uint32_t& Couleur, QString& Nom) {
  if (TableMetaMatieres == nullptr || Enregistrement == 0) return false;
  GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  AllerAEnregistrement(TableMetaMatieres, Enregistrement);
  if (StatutTable != StatutTrouve) return false;
  // Both outputs are written after the status test, which is what leaves them untouched on
  // failure, and while the record is still current.
  Couleur = TableMetaMatieres->Couleur;
  Nom = TableMetaMatieres->Nom.EnQString();
  return true;
}

bool MetaMatiereEstUtiliseeParNumero(uint32_t Enregistrement) {
  if (TableMetaMatieres == nullptr) return false;
  GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  AllerAEnregistrement(TableMetaMatieres, Enregistrement);
  // The status is tested first because MetaMatiereEstUtilisee asks about the current record; after
  // a failed move the answer would concern the wrong one.
  const bool r = StatutTable == StatutTrouve && MetaMatiereEstUtilisee();
  return r;
}

namespace {

// Gives the detaching the callback signature. ChangerMetaMatiereMatiere returns false, so the walk
// goes on to the next subject instead of ending at the first.
bool DetacherMatiere(void*) { return ChangerMetaMatiereMatiere(0); }

}  // namespace

void SupprimerMetaMatiere() {
  if (TableMetaMatieres == nullptr) return;
  // The number is kept because detaching subjects can move this table. The function returns to it
  // before walking the level links and again before deleting, as both steps act on the current
  // record.
  const uint32_t meta = NumeroEnregistrement(TableMetaMatieres);
  if (meta == 0) return;
  EditionBase edition;
  ParcourirMatieresDeLaMetaMatiere(DetacherMatiere, nullptr);
  AllerAEnregistrement(TableMetaMatieres, meta);
  {
    GardePosition garde(EmpilerPositionRelationsNiveauMetaMatiere, DepilerPositionRelationsNiveauMetaMatiere);
    ParcourirNiveauxDeLaMetaMatiere(SupprimerRelationNiveauMetaMatiere, nullptr);
  }
  AllerAEnregistrement(TableMetaMatieres, meta);
  SupprimerEnregistrement(TableMetaMatieres);
  edition.Valider();
}

void SupprimerMetaMatiereParNumero(uint32_t Enregistrement) {
  if (TableMetaMatieres == nullptr) return;
  GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  AllerAEnregistrement(TableMetaMatieres, Enregistrement);
  if (StatutTable == StatutTrouve) SupprimerMetaMatiere();
}

void SupprimerMetaMatieresInutilisees() {
  EditionBase edition;
  if (TableMetaMatieres == nullptr) return;
  PremierEnregistrement(TableMetaMatieres, 1);
  while (StatutTable > 0) {
    const uint32_t courant = NumeroEnregistrement(TableMetaMatieres);
    EnregistrementSuivant(TableMetaMatieres, 1);
    // The successor is noted before the current record can disappear. With records 3, 5 and 8,
    // standing on 3 gives 5, and the walk resumes there whether or not 3 was deleted; 0 marks the
    // end.
    const uint32_t suivant = StatutTable > 0 ? NumeroEnregistrement(TableMetaMatieres) : 0;
    AllerAEnregistrement(TableMetaMatieres, courant);
    if (!MetaMatiereEstUtilisee()) {
      SupprimerMetaMatiere();
      // Validated after a deletion, so a pass that finds every equivalence in use validates
      // nothing.
      edition.Valider();
    }
    if (suivant == 0) break;
    AllerAEnregistrement(TableMetaMatieres, suivant);
  }
}

bool SupprimerSelectionMetaMatieres(TypeTableauIndices& Selection) {
  const TextesSuppressionSelection t = TextesSuppressionFeminins(
      "KalMetaMatie", "Equivalence", QStringLiteral(" équivalence"),
      QStringLiteral("Cette équivalence ne peut être supprimée car elle est utilisée par des matières !"),
      QStringLiteral("Ces équivalences ne peuvent être supprimées car elles sont utilisées par des matières !"));
  // The shared routine receives the test and the deletion in their by-number forms, since a
  // selection holds record numbers and not the current position.
  return SupprimerSelectionEntite(Selection, t, MetaMatiereEstUtiliseeParNumero, SupprimerMetaMatiereParNumero);
}

uint32_t CouleurMetaMatiere() { return TableMetaMatieres == nullptr ? 0 : TableMetaMatieres->Couleur; }

void NomMetaMatiere(QString& Nom) { Nom = TableMetaMatieres == nullptr ? QString() : TableMetaMatieres->Nom.EnQString(); }

void ChaineEtCouleurMetaMatiere(TypeChaineEtCouleur& Chaine) {
  NomMetaMatiere(Chaine.Chaine);
  Chaine.Couleur = CouleurMetaMatiere();
}

namespace {

// Another equivalence (not Sauf) has that label, case ignored.
bool MetaMatiereNommeeExiste(const QString& Nom, uint32_t Sauf) {
  // The scan moves the current position, so callers hold a guard. Passing 0 as Sauf excludes
  // nothing, as 0 is no record's number.
  for (PremierEnregistrement(TableMetaMatieres, 0); StatutTable > 0; EnregistrementSuivant(TableMetaMatieres, 0))
    if (NumeroEnregistrement(TableMetaMatieres) != Sauf &&
        QString::compare(TableMetaMatieres->Nom.EnQString(), Nom, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

}  // namespace

bool CreerMetaMatiereNommee(const QString& Nom) {
  const QString nom = Nom.trimmed().left(20);
  if (TableMetaMatieres == nullptr || nom.isEmpty()) return false;
  {
    // The guard ends with this block, before the buffer is filled; restoring the position later
    // would move the table away from the new equivalence.
    GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    if (MetaMatiereNommeeExiste(nom, 0)) return false;
  }
  ViderMetaMatiere(*TableMetaMatieres);
  TableMetaMatieres->Nom.Affecter(nom);
  return AjouterMetaMatiere();
}

bool RenommerMetaMatiere(uint32_t Enregistrement, const QString& Nom) {
  EditionBase edition;
  const QString nom = Nom.trimmed().left(20);
  if (TableMetaMatieres == nullptr || nom.isEmpty() || Enregistrement == 0) return false;
  GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  // The record itself is left out of the comparison, so changing "maths" to "Maths" is not taken
  // for a duplicate.
  if (MetaMatiereNommeeExiste(nom, Enregistrement)) return false;
  AllerAEnregistrement(TableMetaMatieres, Enregistrement);
  if (StatutTable != StatutTrouve) return false;
  // The buffer is changed before the table accepts the update; this copy puts the former contents
  // back when the update is refused.
  const TypeMetaMatiere avant = *TableMetaMatieres;
  TableMetaMatieres->Nom.Affecter(nom);
  ModifierEnregistrement(TableMetaMatieres);
  if (StatutTable < 0) {
    *TableMetaMatieres = avant;
    return false;
  }
  edition.Valider();
  return true;
}

void ChangerCouleurMetaMatieres(const TypeTableauIndices& Selection, uint32_t Couleur) {
  EditionBase edition;
  if (TableMetaMatieres == nullptr) return;
  {
    GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    // Selections are numbered from 1 to Nombre. A record that no longer exists is skipped without
    // stopping the others.
    for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
      AllerAEnregistrement(TableMetaMatieres, Selection[i]);
      if (StatutTable != StatutTrouve) continue;
      TableMetaMatieres->Couleur = Couleur;
      ModifierEnregistrement(TableMetaMatieres);
    }
  }
  edition.Valider();
}
