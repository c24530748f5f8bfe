/*
 * Maintains the levels, short names to which classes and subject equivalences are attached. As
 * with the other tables, one shared buffer holds the current record and StatutTable gives the
 * result of the last operation. The first record is a blank level that renaming and the clean-up
 * of unused levels leave alone. A level counts as used when a class has it; its links to
 * equivalences do not count, and are simply deleted with it.
 */
#include "KalNiveau.h"

#include "KalClasse.h"
#include "KalEntiteSelection.h"
#include "KalRelationNiveauMetaMatiere.h"

#include "Traduc.h"

#include <cstddef>
#include <cstring>

TypeNiveau* TableNiveaux = nullptr;
TPile PileNiveaux;
int32_t& CompteurNiveaux = DerniersIdentifiants.Valeurs[1];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeNiveau, Nom), 6},
};

}  // namespace

void ViderNiveau(TypeNiveau& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeNiveau));
}

void DetruireTableNiveaux() { DetruireTableEntite(TableNiveaux); }

void CreerTableNiveaux() {
  CreerTableEntite(TableNiveaux, 2);
  DefinirIndex(TableNiveaux, 2, 1, true);
  // Index 2 is keyed on the name, the key that lets a merged level be matched with one already in
  // the base.
  DefinirCle(TableNiveaux, 2, 1, &TableNiveaux->Nom, sizeof TableNiveaux->Nom, ComparaisonString);
}

void EmpilerPositionNiveaux() { EmpilerPositionEntite(TableNiveaux, PileNiveaux); }

void DepilerPositionNiveaux() { DepilerPositionEntite(TableNiveaux, PileNiveaux); }

uint32_t NombreNiveaux() { return NombreEntite(TableNiveaux); }

int64_t TailleNiveaux(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeNiveau)); }

void LireTableNiveaux(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableAvecFusion<TypeNiveau>(
      Flux, n, Contexte, sizeof(TypeNiveau), std::span<const ChampChaine>(Chaines), LireEnregistrementBrut<TypeNiveau>,
      [&](const TypeNiveau& r) { InsererEnregistrement(TableNiveaux, r); },
      [&](const TypeNiveau& r) {
        // A copy's level: the open base's of the same identifier or name, else added.
        if (FusionnerParIdentifiantOuCle(TableNiveaux, r, SectionNiveaux)) return;
        *TableNiveaux = r;
        // The new identifier is read after AjouterNiveau has run. The file's old identifier is
        // paired with it, or with 0 when the insertion is refused.
        AjouterCorrespondance(SectionNiveaux, r.Identifiant, AjouterNiveau() ? TableNiveaux->Identifiant : 0);
      });
}

void EcrireTableNiveaux(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableNiveaux, PileNiveaux, [](TFluxEcriture& F, TypeNiveau& r) {
    F.Ecrire(&r, sizeof r);
  });
}

bool AjouterNiveau() { return AjouterEntite(TableNiveaux, CompteurNiveaux); }

void AjouterNiveauParDefaut() {
  EditionBase edition;
  if (TableNiveaux == nullptr) return;
  // Clearing the buffer gives this level an empty name, which CreerNiveauNomme would refuse; hence
  // the direct insertion. The counter stays advanced even if the record is not accepted.
  ViderNiveau(*TableNiveaux);
  TableNiveaux->Identifiant = static_cast<uint32_t>(++CompteurNiveaux);
  AjouterEnregistrement(TableNiveaux);
  if (StatutTable == StatutTrouve) edition.Valider();
}

bool NiveauEstUtilise() {
  // Without a class table there is nothing to hold a level, so the answer is no.
  if (TableNiveaux == nullptr || TableClasses == nullptr) return false;
  return ParcourirClassesDuNiveau(RappelExistence, nullptr);
}

bool NiveauNumeroEstUtilise(uint32_t Enregistrement) {
  if (TableNiveaux == nullptr) return false;
  GardePosition gardeNiveaux(EmpilerPositionNiveaux, DepilerPositionNiveaux);
  AllerAEnregistrement(TableNiveaux, Enregistrement);
  // The move must succeed before the question is asked, since NiveauEstUtilise looks at the
  // current level.
  const bool oui = StatutTable == StatutTrouve && NiveauEstUtilise();
  return oui;
}

void SupprimerNiveau() {
  if (TableNiveaux == nullptr) return;
  const uint32_t niveau = NumeroEnregistrement(TableNiveaux);
  if (niveau == 0) return;
  EditionBase edition;
  if (TableClasses != nullptr) {
    uint32_t aucun = 0;
    // Classes are kept and given level 0 through the callback's data pointer; aucun has to live
    // until the walk ends.
    ParcourirClassesDuNiveau(ChangerNiveauClasse, &aucun);
  }
  if (TableRelationsNiveauMetaMatiere != nullptr) {
    GardePosition gardeLiens(EmpilerPositionRelationsNiveauMetaMatiere, DepilerPositionRelationsNiveauMetaMatiere);
    // The links go before the level, while it can still be used to find them.
    ParcourirMetaMatieresDuNiveau(SupprimerRelationNiveauMetaMatiere, nullptr);
  }
  // The walks above may have moved the table, and the deletion acts on the current record, so the
  // level is selected again.
  AllerAEnregistrement(TableNiveaux, niveau);
  SupprimerEnregistrement(TableNiveaux);
  edition.Valider();
}

void SupprimerNiveauNumero(uint32_t Enregistrement) {
  if (TableNiveaux == nullptr) return;
  GardePosition gardeNiveaux(EmpilerPositionNiveaux, DepilerPositionNiveaux);
  AllerAEnregistrement(TableNiveaux, Enregistrement);
  if (StatutTable == StatutTrouve) SupprimerNiveau();
}

void SupprimerNiveauxInutilises() {
  EditionBase edition;
  if (TableNiveaux == nullptr) return;
  std::vector<uint32_t> niveaux;
  PremierEnregistrement(TableNiveaux, 1);
  // Steps over the first record in identifier order, the reserved blank level. With identifiers 1,
  // 2 and 5, the list holds the records of 2 and 5.
  if (StatutTable > 0) EnregistrementSuivant(TableNiveaux, 1);
  for (; StatutTable > 0; EnregistrementSuivant(TableNiveaux, 1)) niveaux.push_back(NumeroEnregistrement(TableNiveaux));
  // Numbers are collected before anything is deleted, so deletions cannot disturb the walk through
  // the index.
  for (uint32_t n : niveaux) {
    if (NiveauNumeroEstUtilise(n)) continue;
    SupprimerNiveauNumero(n);
    edition.Valider();
  }
}

bool SupprimerSelectionNiveaux(TypeTableauIndices& Selection) {
  TextesSuppressionSelection t;
  t.RefusUn = {"KalNiveauPasSupprimeCarUtilise", QStringLiteral("Ce niveau ne peut être supprimé car il est utilisé par des classes !")};
  t.RefusPlusieurs = {"KalNiveauPasSupprimesCarUtilises",
                      QStringLiteral("Ces niveaux ne peuvent être supprimés car ils sont utilisés par des classes !")};
  t.Entite = {"KalNiveauNiveau", QStringLiteral(" niveau")};
  t.NeSeraPas = {"KalNiveauNeSeraPasSupprime", QStringLiteral(" utilisé ne sera pas supprimé.")};
  // The text starts with the plural ending of Entite: " niveau" followed by "x utilisés" reads "
  // niveaux utilisés". The leading blanks and the x are therefore part of the wording.
  t.NeSerontPas = {"KalNiveauNeSerontPasSupprimes", QStringLiteral("x utilisés ne seront pas supprimés.")};
  t.LeReste = {"KalNiveauVoulezVousSupprimerLeReste", QStringLiteral("Voulez-vous supprimer le reste de la sélection ?")};
  t.Tout = {"KalNiveauVoulezVousSupprimer", QStringLiteral("Voulez-vous supprimer la sélection ?")};
  return SupprimerSelectionEntite(Selection, t, NiveauNumeroEstUtilise, SupprimerNiveauNumero);
}

namespace {

// Another level (not Sauf) has that label, case ignored.
bool NiveauNommeExiste(const QString& Nom, uint32_t Sauf) {
  // Leaves the table wherever the scan stopped, so it is called under a guard.
  for (PremierEnregistrement(TableNiveaux, 0); StatutTable > 0; EnregistrementSuivant(TableNiveaux, 0))
    if (NumeroEnregistrement(TableNiveaux) != Sauf && QString::compare(TableNiveaux->Nom.EnQString(), Nom, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

}  // namespace

bool CreerNiveauNomme(const QString& Nom) {
  // The cut comes before the duplicate test, so names are compared as they will be stored:
  // "Terminale" and "Terminales" both become "Termin", and the second is refused.
  const QString nom = Nom.trimmed().left(6);
  if (TableNiveaux == nullptr || nom.isEmpty()) return false;
  {
    // The guard covers the search alone; the insertion below it then leaves its own record
    // current.
    GardePosition garde(EmpilerPositionNiveaux, DepilerPositionNiveaux);
    if (NiveauNommeExiste(nom, 0)) return false;
  }
  ViderNiveau(*TableNiveaux);
  TableNiveaux->Nom.Affecter(nom);
  return AjouterNiveau();
}

bool RenommerNiveau(uint32_t Enregistrement, const QString& Nom) {
  EditionBase edition;
  const QString nom = Nom.trimmed().left(6);
  // Refuses 0, which is no record, and 1, the reserved blank level.
  if (TableNiveaux == nullptr || nom.isEmpty() || Enregistrement <= 1) return false;
  GardePosition garde(EmpilerPositionNiveaux, DepilerPositionNiveaux);
  if (NiveauNommeExiste(nom, Enregistrement)) return false;
  AllerAEnregistrement(TableNiveaux, Enregistrement);
  if (StatutTable != StatutTrouve) return false;
  // Kept to restore the shared buffer if the table rejects the new name; otherwise the buffer
  // would show a name that was not stored.
  const TypeNiveau avant = *TableNiveaux;
  TableNiveaux->Nom.Affecter(nom);
  ModifierEnregistrement(TableNiveaux);
  if (StatutTable < 0) {
    *TableNiveaux = avant;
    return false;
  }
  edition.Valider();
  return true;
}
