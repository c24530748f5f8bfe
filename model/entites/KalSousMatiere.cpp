/*
 * Stores the sub-subjects of each subject, merges those of a teacher copy, and carries out the
 * creations, renamings and deletions asked for on a selection. A sub-subject belongs to a subject
 * by record number, and sub-services refer to it, so deletion also goes through the services
 * table. Most methods work on the current record of the tables and use position guards to give it
 * back to the caller. In a teacher copy, records that came from the school base are protected, and
 * a deletion may leave a mark instead of removing the record.
 */
#include "KalSousMatiere.h"

#include "KalEntiteSelection.h"
#include "KalFichier.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalService.h"

#include "Traduc.h"

#include <cstddef>
#include <cstring>

TypeSousMatiere* TableSousMatieres = nullptr;
TPile PileSousMatieres;
int32_t& CompteurSousMatieres = DerniersIdentifiants.Valeurs[9];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeSousMatiere, Libelle), 20},
};

// In memory Matiere is a record number of the subjects table, so it must be translated when a
// record is read, before it is compared or inserted.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeSousMatiere, Matiere), SectionMatieres},
};

// Before 1.0.3.0: 24 bytes, the label a string[12], the deletion mark at +21.
void LireSousMatiere(TFluxLecture& Flux, TypeSousMatiere& r, const ContexteLecture& Contexte) {
  if (!Contexte.AnterieureA(1, 0, 3, 0)) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  uint8_t brut[24];
  Flux.Lire(brut, sizeof brut);
  std::memcpy(&r.Identifiant, brut, 4);
  std::memcpy(&r.Matiere, brut + 4, 4);
  // The length byte and 12 characters fill bytes 8 to 20, just before the deletion mark at 21.
  std::memcpy(&r.Libelle, brut + 8, 13);
  // A larger length would count characters that were not copied: 15 would take in three beyond the
  // old label.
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
  // The deletion mark is part of the unique key: a subject cannot have two live sub-subjects with
  // the same label, but a live one may stand beside a deleted one of that name. The same key
  // groups the live records by subject for ParcourirSousMatieres.
  DefinirIndex(t, 2, 3, true);
  DefinirCle(t, 2, 1, &t->Supprimee, 1, ComparaisonBooleens);
  DefinirCle(t, 2, 2, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 3, &t->Libelle, sizeof t->Libelle, ComparaisonString);
}

void EmpilerPositionSousMatieres() { EmpilerPositionEntite(TableSousMatieres, PileSousMatieres); }

void DepilerPositionSousMatieres() { DepilerPositionEntite(TableSousMatieres, PileSousMatieres); }

uint32_t NombreSousMatieres() { return NombreEntite(TableSousMatieres); }

int64_t TailleSousMatieres(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeSousMatiere)); }

namespace {

// A sub-subject of a teacher copy being merged (the subject already translated).
void FusionnerSousMatiere(TypeSousMatiere r) {
  // Each way out of this method records what the copy's identifier became here, 0 when it has no
  // counterpart.
  const uint32_t ancien = r.Identifiant;
  uint32_t nouveau = 0;
  if (ChercherParIdentifiant(TableSousMatieres, ancien) == StatutTrouve) {
    // Copied because the buffer is about to become a search key.
    const TypeSousMatiere existante = *TableSousMatieres;
    // The usage test reads the current record, the one just found by identifier. If services here
    // still use it, the deletion is not followed and the search below maps the copy's record to
    // the existing one.
    if (r.Supprimee != 0 && !SousMatiereEstUtilisee()) {
      // Deleted in the copy: removed here too.
      SupprimerSousMatiere();
      AjouterCorrespondance(SectionSousMatieres, ancien, 0);
      return;
    }
    if (existante.Matiere == r.Matiere) {
      ViderSousMatiere(*TableSousMatieres);
      // Searches with the deletion state of this base, not that of the copy, so an unchanged label
      // finds the existing record even if the copy marked it deleted.
      TableSousMatieres->Supprimee = existante.Supprimee;
      TableSousMatieres->Matiere = r.Matiere;
      TableSousMatieres->Libelle = r.Libelle;
      ChercherCle(TableSousMatieres, 2);
      // With identifier 5 labelled Oral on both sides, 5 maps to 5. If the copy renamed it to a
      // label unknown here, the search fails and the record is inserted below as a new
      // sub-subject.
      if (StatutTable == StatutTrouve) {
        AjouterCorrespondance(SectionSousMatieres, ancien, TableSousMatieres->Identifiant);
        return;
      }
    }
  }
  // Zero here means that the subject has no counterpart in this base: nothing is inserted and the
  // identifier maps to 0.
  if (r.Matiere != 0) {
    *TableSousMatieres = r;
    // The insertion gives a new identifier, since the copy's own number may already belong to
    // another record here.
    if (AjouterSousMatiere(r.Matiere)) {
      nouveau = TableSousMatieres->Identifiant;
    } else if (StatutTable == StatutDoublon) {
      *TableSousMatieres = r;
      // The subject already has this label, so the existing record is looked up and stands in for
      // the copy's.
      ChercherCle(TableSousMatieres, 2);
      if (StatutTable == StatutTrouve) nouveau = TableSousMatieres->Identifiant;
    }
  }
  AjouterCorrespondance(SectionSousMatieres, ancien, nouveau);
}

}  // namespace

void LireTableSousMatieres(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // The first callback inserts a plain load with the identifiers of the file. The second one
  // serves a merge, where identifiers must be matched with those of this base.
  LireTableAvecFusion<TypeSousMatiere>(
      Flux, n, Contexte, Contexte.AnterieureA(1, 0, 3, 0) ? 24 : sizeof(TypeSousMatiere), std::span<const ChampChaine>(Chaines),
      LireSousMatiere,
      [&](TypeSousMatiere r) {
        // A sub-subject without subject is dropped.
        ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
        if (r.Matiere != 0) InsererEnregistrement(TableSousMatieres, r);
      },
      [&](TypeSousMatiere r) {
        // Tested before the translation: a record whose subject only becomes 0 afterwards still
        // goes on to the merge, because its deletion may have to be applied here.
        if (r.Matiere == 0) return;
        ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
        FusionnerSousMatiere(r);
      });
}

void EcrireTableSousMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableSousMatieres, PileSousMatieres, std::span<const ReferenceChamp>(References));
}

// The caller fills the label in the buffer beforehand. After a refusal StatutTable still holds the
// reason, which the merge reads to recognise a duplicate.
bool AjouterSousMatiere(uint32_t Matiere) {
  EditionBase edition;
  if (TableSousMatieres == nullptr) return false;
  TableSousMatieres->Matiere = Matiere;
  TableSousMatieres->Identifiant = static_cast<uint32_t>(++CompteurSousMatieres);
  AjouterEnregistrement(TableSousMatieres);
  // A refused insertion gives its number back, so the counter only advances for records that
  // exist.
  if (StatutTable != StatutTrouve) {
    --CompteurSousMatieres;
    return false;
  }
  edition.Valider();
  return true;
}

uint32_t ChercherOuAjouterSousMatiere(const QString& Nom) {
  if (TableSousMatieres == nullptr || TableMatieres == nullptr || Nom.isEmpty()) return 0;
  const uint32_t matiere = NumeroEnregistrement(TableMatieres);
  // Clearing also sets Supprimee to 0, so a sub-subject marked deleted under this name is not
  // found and a live one is created beside it.
  ViderSousMatiere(*TableSousMatieres);
  TableSousMatieres->Matiere = matiere;
  TableSousMatieres->Libelle.Affecter(Nom);
  // Kept because the search works in the buffer, and a failed one may not leave there the values
  // to insert.
  const TypeSousMatiere cle = *TableSousMatieres;
  ChercherCle(TableSousMatieres, 2);
  if (StatutTable == StatutTrouve) return NumeroEnregistrement(TableSousMatieres);
  *TableSousMatieres = cle;
  return AjouterSousMatiere(matiere) ? NumeroEnregistrement(TableSousMatieres) : 0;
}

void AjouterSousMatieresParDefaut() {
  if (TableSousMatieres == nullptr || TableMatieres == nullptr) return;
  const uint32_t matiere = NumeroEnregistrement(TableMatieres);
  if (matiere == 0) return;
  // The two insertions move the current sub-subject, and the guard gives the caller's back.
  GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  for (const QString& nom : {Traduire("KalSousMatiereEcrit", QStringLiteral("Ecrit")),
                             Traduire("KalSousMatiereOral", QStringLiteral("Oral"))}) {
    ViderSousMatiere(*TableSousMatieres);
    TableSousMatieres->Libelle.Affecter(nom);
    // The result is ignored on purpose of the unique index: a default name the subject already has
    // is refused, and the other is still tried.
    AjouterSousMatiere(matiere);
  }
}

bool SousMatiereEstUtilisee() {
  if (TableServices == nullptr) return false;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  // Asks only whether one sub-service of the current sub-subject exists, so the walk can stop at
  // the first one. The guard matters because callers may be in the middle of work on a service.
  const bool r = ParcourirSousServicesDeLaSousMatiere(RappelExistence, nullptr);
  return r;
}

bool SousMatiereEstUtiliseeParNumero(uint32_t Enregistrement) {
  if (TableSousMatieres == nullptr) return false;
  GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  // SousMatiereEstUtilisee looks at the current record, hence the move. A number that is not found
  // counts as unused.
  AllerAEnregistrement(TableSousMatieres, Enregistrement);
  const bool r = StatutTable == StatutTrouve && SousMatiereEstUtilisee();
  return r;
}

void SupprimerSousMatiere() {
  EditionBase edition;
  if (TableSousMatieres == nullptr) return;
  const uint32_t r = NumeroEnregistrement(TableSousMatieres);
  if (r == 0) return;
  if (TableServices != nullptr) {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    // Sub-services go first, with all that hangs on them, while the sub-subject they refer to
    // still exists.
    ParcourirSousServicesDeLaSousMatiere(SupprimerService, nullptr);
  }
  // Deleting services may move the position, so the record is reached again before it is marked or
  // removed.
  AllerAEnregistrement(TableSousMatieres, r);
  if (StatutTable != StatutTrouve) return;
  // Deleted in a teacher's copy, it stays marked for the merge; a merge itself, or a mark that
  // the unique index refuses, removes it.
  bool garder = ProfesseurCourant > 1 && !ModeCopieProfesseur;
  if (garder) {
    // The mark changes the unique key. If Oral was deleted, created again and deleted a second
    // time, the second mark would repeat the key of the first and is refused.
    TableSousMatieres->Supprimee = 1;
    ModifierEnregistrement(TableSousMatieres);
    garder = StatutTable == StatutAucun;
    // Reloads the stored record, so that after a refused mark the buffer no longer holds the
    // modified values when the deletion follows.
    AllerAEnregistrement(TableSousMatieres, r);
  }
  if (!garder) SupprimerEnregistrement(TableSousMatieres);
  edition.Valider();
}

void SupprimerSousMatiereParNumero(uint32_t Enregistrement) {
  if (TableSousMatieres == nullptr) return;
  GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  AllerAEnregistrement(TableSousMatieres, Enregistrement);
  if (StatutTable == StatutTrouve) SupprimerSousMatiere();
}

bool SupprimerSelectionSousMatieres(TypeTableauIndices& Selection) {
  EditionBase edition;
  if (Selection.Nombre == 0 || TableSousMatieres == nullptr) return false;
  // Holds what cannot be deleted, protected or in use, whereas protegees counts only the protected
  // ones to choose the message.
  TypeTableauIndices refuses;
  uint32_t protegees = 0;
  // The last identifier given in the school base. With 12 here, sub-subject 12 is protected in a
  // teacher copy and 13, created by the teacher, is not.
  const uint32_t origine = static_cast<uint32_t>(DerniersIdentifiantsOrigine[SlotDeSection(SectionSousMatieres)]);
  {
    GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
    for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
      const uint32_t n = Selection[i];
      AllerAEnregistrement(TableSousMatieres, n);
      // A number with no record is neither counted nor refused.
      if (StatutTable != StatutTrouve) continue;
      // In a teacher copy, what came from the school base stays.
      const bool protegee = ProfesseurCourant > 1 && TableSousMatieres->Identifiant <= origine;
      if (protegee) ++protegees;
      if (protegee || SousMatiereEstUtilisee()) AjouterElement(n, refuses);
    }
  }

  // Handled apart because the message then speaks only of protection. Mixed cases build a text in
  // which this reason comes before the refusal or the question.
  if (protegees == Selection.Nombre) {
    AfficherMessage(true,
                    protegees == 1 ? Traduire("EcnAffDonneeMatierePasSupprimeeCarProtegee",
                                              QStringLiteral("Cette sous-matière ne peut être supprimée qu'à partir de Eskolan !"))
                                   : Traduire("EcnAffDonneeMatierePasSupprimeesCarProtegees",
                                              QStringLiteral("Ces sous-matières ne peuvent être supprimées qu'à partir de Eskolan !")),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  QString texte;
  if (protegees == 1)
    texte = Traduire("EcnAffDonneeMatierePasSupprimeeCarUneProtegee",
                     QStringLiteral("Une des sous-matières ne peut être supprimée qu'à partir de Eskolan.")) +
            QStringLiteral("\r\n");
  else if (protegees > 1)
    texte = Traduire("EcnAffDonneeMatierePasSupprimeeCarDesProtegees",
                     QStringLiteral("Certaines des sous-matières ne pourront être supprimées qu'à partir de Eskolan.")) +
            QStringLiteral("\r\n");
  // Nothing is left to delete: the remaining refusals are due to use, so the user gets a notice
  // and no question.
  if (refuses.Nombre == Selection.Nombre) {
    texte += Selection.Nombre == 1
                 ? Traduire("EcnAffDonneeMatierePasSupprimeeCarUtilisee",
                            QStringLiteral("Cette sous-matière étant utilisée, elle ne peut être supprimée !"))
                 : Traduire("EcnAffDonneeMatierePasSupprimeesCarUtilisees",
                            QStringLiteral("Ces sous-matières étant utilisées, elles ne peuvent être supprimées !"));
    AfficherMessage(true, texte, QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  const TextesSuppressionSelection t =
      TextesSuppressionFeminins("EcnAffDonneeMatiere", "SousMatiere", QStringLiteral(" sous-matière"), QString(), QString());
  texte += QuestionSuppressionSelection(refuses.Nombre, t);
  if (AfficherMessage(true, texte, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler})) != mrYes) return false;
  // Deletes by number and skips the refused ones. Each call restores the position, so the current
  // sub-subject does not drift along the loop.
  for (uint32_t i = 1; i <= Selection.Nombre; ++i)
    if (!ContientElement(Selection[i], refuses)) SupprimerSousMatiereParNumero(Selection[i]);
  edition.Valider();
  // The selection becomes the refused numbers, so the caller keeps selected what is still there.
  CopierEnsemble(refuses, Selection);
  return true;
}

bool ParcourirSousMatieres(FonctionRappel Rappel, void* Donnees) {
  if (TableSousMatieres == nullptr || TableMatieres == nullptr) return false;
  const uint32_t matiere = NumeroEnregistrement(TableMatieres);
  if (matiere == 0) return false;
  GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  // The cleared key has no deletion mark and an empty label, which places it before the first live
  // sub-subject of this subject in index 2. The condition then keeps the walk within that subject.
  ViderSousMatiere(*TableSousMatieres);
  TableSousMatieres->Matiere = matiere;
  const bool r = ParcourirIndex(
      TableSousMatieres, 2, [matiere](const TypeSousMatiere& s) { return s.Supprimee == 0 && s.Matiere == matiere; },
      Rappel, Donnees);
  return r;
}

uint32_t NombreSousMatieresDeLaMatiere() {
  int32_t n = 0;
  // Goes through the same walk, so sub-subjects marked deleted are not counted.
  ParcourirSousMatieres(RappelCompteur, &n);
  return static_cast<uint32_t>(n);
}

// ---- What the sub-subjects view does ----

void SousMatieresNommees(const TypeTableauIndices& Matieres, const QString& Nom, TypeTableauIndices& Resultat) {
  if (TableSousMatieres == nullptr || TableMatieres == nullptr) return;
  // ParcourirSousMatieres takes its subject from the current record, so the loop has to move the
  // subjects table and give its position back.
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  // The callback receives a single pointer, so the name sought and the result set travel together.
  struct Recherche {
    QString Nom;
    TypeTableauIndices* Resultat;
  } r{Nom, &Resultat};
  for (uint32_t i = 1; i <= Matieres.Nombre; ++i) {
    AllerAEnregistrement(TableMatieres, Matieres[i]);
    if (StatutTable != StatutTrouve) continue;
    ParcourirSousMatieres(
        [](void* d) {
          auto& r = *static_cast<Recherche*>(d);
          // The comparison is exact, including case. The unique index allows at most one live
          // match per subject.
          if (TableSousMatieres->Libelle.EnQString() == r.Nom) AjouterElement(NumeroEnregistrement(TableSousMatieres), *r.Resultat);
          return false;
        },
        &r);
  }
}

bool CreerSousMatiereMatieres(const TypeTableauIndices& Matieres, const QString& Nom) {
  // Trimmed first, then cut to the 20 characters the label can hold, so leading spaces do not use
  // up room.
  const QString nom = Nom.trimmed().left(20);
  if (TableSousMatieres == nullptr || nom.isEmpty()) return false;
  bool cree = false;
  GardePosition garde(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  for (uint32_t i = 1; i <= Matieres.Nombre; ++i) {
    ViderSousMatiere(*TableSousMatieres);
    TableSousMatieres->Libelle.Affecter(nom);
    // The call must stay on the left of the operator: on the right, the first success would skip
    // the insertion for the remaining subjects. A subject that already has the name is refused
    // without stopping the others.
    cree = AjouterSousMatiere(Matieres[i]) || cree;
  }
  return cree;
}

bool RenommerSousMatiereMatieres(const TypeTableauIndices& Matieres, const QString& Ancien, const QString& Nouveau) {
  EditionBase edition;
  const QString nom = Nouveau.trimmed().left(20);
  if (TableSousMatieres == nullptr || nom.isEmpty()) return false;
  TypeTableauIndices trouvees;
  // The matches are collected before any change, because renaming alters the label, part of the
  // key of the index this search walks.
  SousMatieresNommees(Matieres, Ancien, trouvees);
  bool ok = true, change = false;
  uint32_t protegees = 0;
  {
    GardePosition garde(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
    for (uint32_t i = 1; i <= trouvees.Nombre; ++i) {
      // In a teacher copy, what came from the school base keeps its name, as it is not deleted.
      if (SousMatiereProtegee(trouvees[i])) {
        ++protegees;
        continue;
      }
      AllerAEnregistrement(TableSousMatieres, trouvees[i]);
      if (StatutTable != StatutTrouve) continue;
      const TypeSousMatiere avant = *TableSousMatieres;
      TableSousMatieres->Libelle.Affecter(nom);
      ModifierEnregistrement(TableSousMatieres);
      // A negative status is a refusal, for instance when the subject already has a sub-subject
      // with the new name. The buffer gets its former content back and the loop goes on.
      if (StatutTable < 0) {
        *TableSousMatieres = avant;
        ok = false;
      } else {
        change = true;
      }
    }
  }
  // Validated as soon as one renaming succeeded, even if others were refused.
  if (change) edition.Valider();
  if (protegees > 0)
    AfficherMessage(true,
                    protegees == 1 ? Traduire("EcnAffDonneeMatierePasRenommeeCarProtegee",
                                              QStringLiteral("Une des sous-matières n'a pas été renommée : elle ne peut être éditée qu'avec Eskolan !"))
                                   : Traduire("EcnAffDonneeMatierePasRenommeesCarProtegees",
                                              QStringLiteral("Certaines des sous-matières n'ont pas été renommées : elles ne peuvent être éditées qu'avec Eskolan !")),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
  // False only when the table refused a renaming. Protected records and an old name found nowhere
  // leave it true.
  return ok;
}

bool SousMatiereProtegee(uint32_t Enregistrement) {
  // Protection exists only for a current teacher number above 1.
  if (TableSousMatieres == nullptr || ProfesseurCourant <= 1) return false;
  GardePosition garde(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  AllerAEnregistrement(TableSousMatieres, Enregistrement);
  // Same bound as in SupprimerSelectionSousMatieres: identifiers up to the last one of the school
  // base are protected, and a missing record is not.
  return StatutTable == StatutTrouve &&
         TableSousMatieres->Identifiant <= static_cast<uint32_t>(DerniersIdentifiantsOrigine[SlotDeSection(SectionSousMatieres)]);
}
