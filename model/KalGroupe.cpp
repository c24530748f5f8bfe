/*
 * Keeps the table of student groups: its indexes, its reading and writing, the adding and deleting
 * of groups, and the extracted flag that marks those shown first. Everything goes through one
 * shared record buffer, TableGroupes, and the status of the last table operation, StatutTable, so
 * functions that move the table usually save its position with a guard. Walks that run callbacks
 * or change indexed fields first collect record numbers, then visit them. The extraction, the
 * search by name and the row counts all rely on the order of index 3, and the reserved record with
 * an empty name is kept out of them.
 */
#include "KalGroupe.h"

#include "KalClasse.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeClasse.h"
#include "KalRelationGroupeEleve.h"
#include "KalService.h"

#include "Interaction.h"
#include "Traduc.h"

#include <cstddef>
#include <cstring>
#include <set>
#include <vector>

TypeGroupe* TableGroupes = nullptr;
TPile PileGroupes;
// A reference into the shared block of last identifiers, so raising it here changes what that
// block holds for the groups.
int32_t& CompteurGroupes = DerniersIdentifiants.Valeurs[5];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeGroupe, Nom), 16},
};

// Before 1.0.5.0 the notation type is at +22 and there is no visible flag.
void LireGroupe(TFluxLecture& Flux, TypeGroupe& r, const ContexteLecture& Contexte) {
  // The defaults come first because the older layout has no visible flag: such a group keeps
  // Visible at 1.
  ViderGroupe(r);
  uint8_t brut[sizeof(TypeGroupe)];
  // Both layouts take the same 24 bytes, so the stream advances equally whatever the version.
  Flux.Lire(brut, sizeof brut);
  if (!Contexte.AnterieureA(1, 0, 5, 0)) {
    std::memcpy(static_cast<void*>(&r), brut, sizeof r);
    return;
  }
  // In the older layout the identifier takes bytes 0 to 3, the name 4 to 20, the extracted flag 21
  // and the notation type 22. Byte 22 now holds Visible, so a plain copy would put the notation
  // type there.
  std::memcpy(&r.Identifiant, brut, 4);
  std::memcpy(&r.Nom, brut + 4, sizeof r.Nom);
  r.Extrait = brut[21];
  r.TypeNotation = brut[22];
}

}  // namespace

// Blank record for a new group, visible and extracted. It is not a search key: CleGroupe serves
// for that, with both flags at 0.
void ViderGroupe(TypeGroupe& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeGroupe));
  Enregistrement.Extrait = 1;
  Enregistrement.Visible = 1;
  Enregistrement.TypeNotation = TypeNotationParDefaut;
}

void DetruireTableGroupes() { DetruireTableEntite(TableGroupes); }

void CreerTableGroupes() {
  CreerTableEntite(TableGroupes, 3);
  auto* t = TableGroupes;
  // The name index refuses duplicates, which is how AjouterGroupe learns that a name is taken.
  DefinirIndex(t, 2, 1, true);
  DefinirCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirIndex(t, 3, 3, false);
  // The inverted comparison puts 1 before 0. The order is thus visible and extracted, visible
  // only, hidden but extracted, then the rest, by name within each block; CompterAvant and the
  // extraction functions depend on it.
  DefinirCle(t, 3, 1, &t->Visible, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 2, &t->Extrait, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 3, &t->Nom, sizeof t->Nom, ComparaisonString);
}

void EmpilerPositionGroupes() { EmpilerPositionEntite(TableGroupes, PileGroupes); }

void DepilerPositionGroupes() { DepilerPositionEntite(TableGroupes, PileGroupes); }

uint32_t NombreGroupes() { return NombreEntite(TableGroupes); }

// n is widened before the multiplication, so a large count does not overflow 32 bits.
int64_t TailleGroupes(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeGroupe)); }

void LireTableGroupes(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // For the match by name, 2 is the name index and the last function fills its key.
  if (Contexte.Fusion) {
    // A merge adds no group: the copy's are matched by identifier, then by name.
    LireTableFusionParCle(
        Flux, n, Contexte, TableGroupes, SectionGroupes, sizeof(TypeGroupe), std::span<const ChampChaine>(Chaines), LireGroupe,
        [&](TypeGroupe&) {}, 2, [&](const TypeGroupe& r, TypeGroupe& Cle) { Cle.Nom = r.Nom; });
    return;
  }
  LireTableEntite(Flux, n, Contexte, TableGroupes, SectionGroupes, sizeof(TypeGroupe), ModeFusion::Generique, std::span<const ChampChaine>(Chaines), LireGroupe,
                  [&](TypeGroupe& r) {
                    // The flags stored in the file are not simply trusted: with a current teacher
                    // or EntreeEnseignant every group is extracted.
                    if (ProfesseurCourant != 0 || EntreeEnseignant) r.Extrait = 1;
                    // Visible is recomputed at each loading. A group is hidden only if
                    // MasquerAutresProfs is set, its name is not empty, and either
                    // EntreeEnseignant is set or a teacher is current in a base that is not a
                    // copy.
                    r.Visible = MasquerAutresProfs != 0 && r.Nom.Longueur != 0 &&
                                        (EntreeEnseignant || (ProfesseurCourant != 0 && !EstCopieProfesseur))
                                    ? 0
                                    : 1;
                    return true;
                  });
}

void EcrireTableGroupes(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  // Both conditions count: a list of identifiers alone does not make a teacher copy. In a copy,
  // each group is written as extracted.
  bool copie = Identifiants != nullptr && ModeCopieProfesseur;
  EcrireTableEntite(Flux, Identifiants, TableGroupes, PileGroupes, [copie](TFluxEcriture& F, TypeGroupe& r) {
    if (copie) r.Extrait = 1;
    F.Ecrire(&r, sizeof r);
  });
}

namespace {

// A key with every field at 0, so that only the fields the caller then sets direct the search.
TypeGroupe CleGroupe() {
  TypeGroupe c;
  std::memset(static_cast<void*>(&c), 0, sizeof c);
  return c;
}

bool EstReserve(const TypeGroupe& g) { return g.Nom.Longueur == 0; }

// Makes each listed group current and calls Rappel until it answers true, which is also the
// result. A record that can no longer be reached, for instance deleted by an earlier call, is
// skipped.
bool Visiter(const std::vector<uint32_t>& Liste, FonctionRappel Rappel, void* Donnees) {
  bool resultat = false;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  for (uint32_t g : Liste) {
    AllerAEnregistrement(TableGroupes, g);
    if (StatutTable != StatutTrouve) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

}  // namespace

// Adds a group with an empty name, the mark of the reserved record. Unlike AjouterGroupe, it does
// not mark the base modified.
void AjouterGroupeParDefaut() {
  if (TableGroupes == nullptr) return;
  ViderGroupe(*TableGroupes);
  TableGroupes->Identifiant = static_cast<uint32_t>(++CompteurGroupes);
  AjouterEnregistrement(TableGroupes);
}

bool AjouterGroupe() {
  if (TableGroupes == nullptr) return false;
  TableGroupes->Identifiant = static_cast<uint32_t>(++CompteurGroupes);
  // A new group has no students yet, and 0 is what NotationDuGroupe answers in that case.
  TableGroupes->TypeNotation = 0;
  AjouterEnregistrement(TableGroupes);
  if (StatutTable != StatutTrouve) {
    // The identifier is given back when the record is refused, so the next group takes it.
    --CompteurGroupes;
    return false;
  }
  MarquerBaseModifiee();
  return true;
}

namespace {

// Called for each student of the group, it notes the notation type of his current class. A student
// without a class counts as type 0, so he makes the group mixed beside a class of type 2. Two
// different types settle the answer, and true stops the walk.
bool NoterNotation(void* Donnees) {
  auto& types = *static_cast<std::set<uint8_t>*>(Donnees);
  uint8_t type = 0;
  const uint32_t k = TableEleves->Annees[1].Classe;
  if (k != 0 && TableClasses != nullptr) {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, k);
    if (StatutTable == StatutTrouve) type = TableClasses->TypeNotation;
  }
  types.insert(type);
  return types.size() >= 2;
}

}  // namespace

uint8_t NotationDuGroupe() {
  std::set<uint8_t> types;
  if (TableGroupes != nullptr && TableEleves != nullptr) ParcourirElevesDuGroupe(NoterNotation, &types);
  if (types.empty()) return 0;
  // {2} gives 2, while {2, 3} gives 4.
  return types.size() == 1 ? *types.begin() : 4;
}

void ActualiserNotationGroupe() {
  if (TableGroupes == nullptr) return;
  const uint32_t g = NumeroEnregistrement(TableGroupes);
  if (g == 0) return;
  const uint8_t type = NotationDuGroupe();
  // The walk over the students may have moved the group table, so the group is made current again
  // before its type is compared and written. An unchanged type causes no write.
  AllerAEnregistrement(TableGroupes, g);
  if (StatutTable != StatutTrouve || TableGroupes->TypeNotation == type) return;
  TableGroupes->TypeNotation = type;
  ModifierEnregistrement(TableGroupes);
  AllerAEnregistrement(TableGroupes, g);
}

// The result is that of the walk over the services; without a services table the group counts as
// unused.
bool GroupeEstUtilise() { return TableServices != nullptr && ParcourirServicesDuGroupe(RappelExistence, nullptr); }

bool GroupeNumeroEstUtilise(uint32_t Enregistrement) {
  if (TableGroupes == nullptr) return false;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  AllerAEnregistrement(TableGroupes, Enregistrement);
  // The status must be read before the guard puts the former position back. A record that does not
  // exist counts as unused.
  const bool oui = StatutTable == StatutTrouve && GroupeEstUtilise();
  return oui;
}

// What refers to the group goes first, the group last, so no service or link is left pointing at a
// deleted record. The base is not marked modified here; SupprimerSelectionGroupes does it once for
// the whole selection.
void SupprimerGroupe() {
  if (TableGroupes == nullptr) return;
  const uint32_t g = NumeroEnregistrement(TableGroupes);
  if (g == 0) return;
  if (TableServices != nullptr) ParcourirServicesDuGroupe(SupprimerService, nullptr);
  SupprimerEnregistrementsSi(TableRelationsGroupeClasse, [g](const TypeRelationGroupeClasse& r) { return r.Groupe == g; });
  if (TableRelationsGroupeEleve != nullptr) {
    // The links are collected before any is removed, because removing one while following index 2
    // would disturb the walk.
    std::vector<uint32_t> liens;
    {
      GardePosition garde(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
      // With only Groupe set in the key, the search lands on the group's first link; the links of
      // one group follow each other in this index, so the walk ends at the first other group.
      ViderRelationGroupeEleve(*TableRelationsGroupeEleve);
      TableRelationsGroupeEleve->Groupe = g;
      ChercherCle(TableRelationsGroupeEleve, 2);
      while (StatutTable > 0 && TableRelationsGroupeEleve->Groupe == g) {
        liens.push_back(NumeroEnregistrement(TableRelationsGroupeEleve));
        EnregistrementSuivant(TableRelationsGroupeEleve, 2);
      }
    }
    for (uint32_t l : liens) RetirerEleveDuGroupeNumero(l);
  }
  // The deletions above may have moved the table, so the group is sought again by the number kept
  // at the start.
  AllerAEnregistrement(TableGroupes, g);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableGroupes);
}

void SupprimerGroupeNumero(uint32_t Enregistrement) {
  if (TableGroupes == nullptr) return;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  AllerAEnregistrement(TableGroupes, Enregistrement);
  if (StatutTable == StatutTrouve) SupprimerGroupe();
}

bool SupprimerSelectionGroupes(TypeTableauIndices& Selection) {
  if (Selection.Nombre == 0 || TableGroupes == nullptr) return false;
  TypeTableauIndices utilises;
  std::vector<uint32_t> libres;
  // The set is read from 1 to Nombre, not from 0.
  for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
    if (GroupeNumeroEstUtilise(Selection[i]))
      AjouterElement(Selection[i], utilises);
    else
      libres.push_back(Selection[i]);
  }
  if (libres.empty()) {
    const QString texte =
        utilises.Nombre == 1
            ? Traduire("KalRessoPasSupprimeeCarUtilisee", QStringLiteral("Ce groupe étant utilisé, il ne peut être supprimé !"))
            : Traduire("KalRessoPasSupprimeesCarUtilisees", QStringLiteral("Ces groupes étant utilisés, ils ne peuvent être supprimés !"));
    AfficherMessage(true, texte, QString(), GenreInformation, Boutons({BoutonOK}));
    return false;
  }
  QString question;
  // The plural "s" opens the last fragment, not the word before it: 1 gives "1 groupe utilisé ne
  // sera pas supprimé." and 3 gives "3 groupes utilisés ne seront pas supprimés." Translations
  // must be cut in the same way.
  if (utilises.Nombre > 0)
    question = QString::number(utilises.Nombre) + Traduire("KalRessoGroupe", QStringLiteral(" groupe")) +
               (utilises.Nombre == 1
                    ? Traduire("KalRessoNeSeraPasSupprimee", QStringLiteral(" utilisé ne sera pas supprimé."))
                    : Traduire("KalRessoNeSerontPasSupprimees", QStringLiteral("s utilisés ne seront pas supprimés."))) +
               QStringLiteral("\r\n") +
               Traduire("KalRessoVoulezVousSupprimerLeReste", QStringLiteral("Voulez-vous supprimer le reste de la sélection ?"));
  else
    question = Traduire("KalRessoVoulezVousSupprimer", QStringLiteral("Voulez-vous supprimer la sélection ?"));
  // Any answer but yes leaves both the groups and the selection as they were.
  if (AfficherMessage(true, question, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler})) != mrYes)
    return false;
  for (uint32_t g : libres) SupprimerGroupeNumero(g);
  MarquerBaseModifiee();
  // The selection is emptied, then refilled with the used groups, so it no longer refers to
  // deleted records.
  ViderEnsemble(Selection);
  FusionnerEnsembles(utilises, Selection);
  return true;
}

void ChangerExtractionGroupesVisibles(uint8_t Drapeau) {
  if (TableGroupes == nullptr) return;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  *TableGroupes = CleGroupe();
  TableGroupes->Visible = 1;
  // The search aims at the block holding the opposite flag: with Drapeau at 1, it starts at the
  // first visible group not extracted, and the walk ends where that block does.
  TableGroupes->Extrait = Drapeau != 0 ? 0 : 1;
  ChercherCle(TableGroupes, 3);
  // Extrait is part of index 3, so changing it moves the record within the index being followed.
  // The numbers are therefore gathered first and the changes made afterwards.
  std::vector<uint32_t> liste;
  while (StatutTable > 0 && TableGroupes->Visible != 0 && TableGroupes->Extrait != Drapeau) {
    if (!EstReserve(*TableGroupes)) liste.push_back(NumeroEnregistrement(TableGroupes));
    EnregistrementSuivant(TableGroupes, 3);
  }
  for (uint32_t g : liste) {
    AllerAEnregistrement(TableGroupes, g);
    TableGroupes->Extrait = Drapeau;
    ModifierEnregistrement(TableGroupes);
  }
}

void ToutExtraireGroupes() { ChangerExtractionGroupesVisibles(1); }

// Unlike the function for visible groups, this one does not look at Visible, so a hidden group in
// the selection changes too. The reserved record and groups already in the wanted state are passed
// over.
void ChangerExtractionSelectionGroupes(const TypeTableauIndices& Selection, uint8_t Drapeau) {
  if (TableGroupes == nullptr) return;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
    AllerAEnregistrement(TableGroupes, Selection[i]);
    if (StatutTable != StatutTrouve || EstReserve(*TableGroupes) || TableGroupes->Extrait == Drapeau) continue;
    TableGroupes->Extrait = Drapeau;
    ModifierEnregistrement(TableGroupes);
  }
}

// The visible groups are cleared before the selection is set; the other order would undo it. With
// A and B extracted and C selected, all visible, only C remains. Hidden groups outside the
// selection keep their flag.
void ExtraireSelectionGroupes(const TypeTableauIndices& Selection) {
  ChangerExtractionGroupesVisibles(0);
  ChangerExtractionSelectionGroupes(Selection, 1);
}

void EnleverSelectionGroupes(const TypeTableauIndices& Selection) { ChangerExtractionSelectionGroupes(Selection, 0); }

// Leaves the table on the group found, without a guard, since the new position is what the caller
// wants.
bool ChercherGroupeParNom(const QString& Texte) {
  if (TableGroupes == nullptr) return false;
  *TableGroupes = CleGroupe();
  TableGroupes->Visible = 1;
  TableGroupes->Extrait = 1;
  TableGroupes->Nom.Affecter(Texte.left(16));
  ChercherCle(TableGroupes, 3);
  // A text beyond the last key finds nothing, so the last record is taken. If the record reached
  // is not extracted, the one before it is tried: with 3A and 3B extracted and another group not
  // extracted, typing "4" reaches that other group and steps back to 3B.
  if (StatutTable <= 0) DernierEnregistrement(TableGroupes, 3);
  if (StatutTable > 0 && TableGroupes->Extrait == 0) EnregistrementPrecedent(TableGroupes, 3);
  return StatutTable > 0 && TableGroupes->Identifiant > 1 && !EstReserve(*TableGroupes);
}

uint32_t NombreGroupesExtraits() {
  if (TableGroupes == nullptr) return 0;
  uint32_t n = 0;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  PremierEnregistrement(TableGroupes, 0);
  // The first record in record order is the reserved one, so it is passed over before counting.
  // Hidden groups count if they are extracted.
  if (StatutTable > 0) EnregistrementSuivant(TableGroupes, 0);
  while (StatutTable > 0) {
    if (TableGroupes->Extrait != 0) ++n;
    EnregistrementSuivant(TableGroupes, 0);
  }
  return n;
}

namespace {

// Counts the groups that come before the first record of a block in index 3, the reserved record
// aside.
uint32_t CompterAvant(uint8_t Visible, uint8_t Extrait) {
  if (TableGroupes == nullptr) return 0;
  uint32_t p;
  bool atteint;
  {
    GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
    *TableGroupes = CleGroupe();
    TableGroupes->Visible = Visible;
    TableGroupes->Extrait = Extrait;
    p = ChercherCle(TableGroupes, 3);
    // The status is kept before the guard puts the position back and changes it.
    atteint = StatutTable > 0;
  }
  // Positions start at 1. With the reserved record and three groups ahead, the block starts at
  // position 5, and 5 - 2 = 3. If no record is at or after the key, all groups but the reserved
  // one come before it.
  if (atteint) return p >= 2 ? p - 2 : 0;
  const uint32_t n = NombreGroupes();
  return n > 0 ? n - 1 : 0;
}

// Called for each student of a class. The result of the inner walk is dropped and false returned,
// so that no student is left out.
bool NoterGroupes(void* Donnees) {
  ParcourirGroupesDeLEleve(AjouterGroupeALaListe, Donnees);
  return false;
}

}  // namespace

// The key is the start of the visible groups not extracted, so what precedes it is the visible and
// extracted block.
uint32_t IndexDernierGroupeExtrait() { return CompterAvant(1, 0); }

// Extrait is 1 here because the hidden groups begin with the extracted ones; 0 would count those
// as visible.
uint32_t NombreGroupesVisibles() { return CompterAvant(0, 1); }

// The list is complete before the first call, so Rappel may change the table. It includes the
// reserved record, which Rappel must be ready to meet.
bool ParcourirGroupes(FonctionRappel Rappel, void* Donnees) {
  if (TableGroupes == nullptr) return false;
  std::vector<uint32_t> liste;
  {
    GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
    PremierEnregistrement(TableGroupes, 0);
    while (StatutTable > 0) {
      liste.push_back(NumeroEnregistrement(TableGroupes));
      EnregistrementSuivant(TableGroupes, 0);
    }
  }
  return Visiter(liste, Rappel, Donnees);
}

bool ParcourirGroupesDeLaClasse(FonctionRappel Rappel, void* Donnees) {
  if (TableGroupes == nullptr || TableClasses == nullptr) return false;
  TypeTableauIndices groupes;
  // The same moment serves as both ends of the period, so only students who belong to the class
  // now lead to their groups.
  const TypeDate maintenant = MaintenantAppartenances();
  ParcourirElevesDeLaClasse(NoterGroupes, &groupes, maintenant, maintenant);
  // Only the first Nombre elements are in use, so the copy stops there and not at the end of the
  // storage.
  return Visiter(std::vector<uint32_t>(groupes.Elements.begin(), groupes.Elements.begin() + groupes.Nombre), Rappel, Donnees);
}

// Collects record numbers, which can be passed to AllerAEnregistrement; false lets the walk go on.
bool AjouterGroupeALaListe(void* Donnees) {
  AjouterElement(NumeroEnregistrement(TableGroupes), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

// Collects ranks in the name index instead. The two kinds of set are not interchangeable, and a
// rank may change when a group is added, renamed or deleted.
bool AjouterRangGroupeALaListe(void* Donnees) {
  AjouterElement(PositionDansIndex(TableGroupes, 2), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}
