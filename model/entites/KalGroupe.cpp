/*
 * Keeps the groups of students in a table and ties them to services, classes and students. As with
 * the other entities, the global pointer is the buffer of the current record, StatutTable tells
 * how the last table operation went, and code that moves elsewhere stacks the position first. Most
 * of the generic work (reading, writing, extraction, visits, deletion of a selection) is handed to
 * shared templates, to which this code gives the table, its position functions and the group's own
 * rules. A group's notation type is derived from its students' classes, and deleting a group first
 * removes what refers to it.
 */
#include "KalGroupe.h"

#include "KalClasse.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalEntiteSelection.h"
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
// A reference into the shared array of last identifiers: changing the counter changes the array.
int32_t& CompteurGroupes = DerniersIdentifiants.Valeurs[5];

namespace {

// Tells the shared reading code where the record's string lies and how long it may be.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeGroupe, Nom), 16},
};

// Before 1.0.5.0 the notation type is at +22 and there is no visible flag.
void LireGroupe(TFluxLecture& Flux, TypeGroupe& r, const ContexteLecture& Contexte) {
  ViderGroupe(r);
  uint8_t brut[sizeof(TypeGroupe)];
  Flux.Lire(brut, sizeof brut);
  if (!Contexte.AnterieureA(1, 0, 5, 0)) {
    std::memcpy(static_cast<void*>(&r), brut, sizeof r);
    return;
  }
  // Both layouts take 24 bytes: identifier in 0 to 3, name with its length byte in 4 to 20,
  // extraction flag at 21. Visible keeps the 1 set by ViderGroupe, as byte 22 holds the notation
  // type in the older layout.
  std::memcpy(&r.Identifiant, brut, 4);
  std::memcpy(&r.Nom, brut + 4, sizeof r.Nom);
  r.Extrait = brut[21];
  r.TypeNotation = brut[22];
}

}  // namespace

// A cleared group is not all zeros: it starts extracted, visible and with the default notation
// type.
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
  // Unique, so a second group of the same name is refused on insertion or renaming.
  DefinirIndex(t, 2, 1, true);
  DefinirCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  // Sorts by visibility, extraction, then name, with the flags in reverse order so that set ones
  // come first. IndexDernierGroupeExtrait and NombreGroupesVisibles depend on this order.
  DefinirIndex(t, 3, 3, false);
  DefinirCle(t, 3, 1, &t->Visible, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 2, &t->Extrait, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 3, &t->Nom, sizeof t->Nom, ComparaisonString);
}

void EmpilerPositionGroupes() { EmpilerPositionEntite(TableGroupes, PileGroupes); }

void DepilerPositionGroupes() { DepilerPositionEntite(TableGroupes, PileGroupes); }

uint32_t NombreGroupes() { return NombreEntite(TableGroupes); }

int64_t TailleGroupes(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeGroupe)); }

void LireTableGroupes(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  if (Contexte.Fusion) {
    // A merge adds no group: the copy's are matched by identifier, then by name.
    LireTableFusionParCle(
        Flux, n, Contexte, TableGroupes, SectionGroupes, sizeof(TypeGroupe), std::span<const ChampChaine>(Chaines), LireGroupe,
        [&](TypeGroupe&) {}, 2, [&](const TypeGroupe& r, TypeGroupe& Cle) { Cle.Nom = r.Nom; });
    return;
  }
  LireTableEntite(Flux, n, Contexte, TableGroupes, SectionGroupes, sizeof(TypeGroupe), ModeFusion::Generique, std::span<const ChampChaine>(Chaines), LireGroupe,
                  [&](TypeGroupe& r) {
                    // With a teacher logged in or entering, groups load as extracted whatever the
                    // file says.
                    if (ProfesseurCourant != 0 || EntreeEnseignant) r.Extrait = 1;
                    // A group is hidden only if other teachers' data is to be masked, it has a
                    // name, and the user is either entering as a teacher or logged in as one
                    // outside a teacher's copy. The reserved group, having no name, thus stays
                    // visible.
                    r.Visible = MasquerAutresProfs != 0 && r.Nom.Longueur != 0 &&
                                        (EntreeEnseignant || (ProfesseurCourant != 0 && !EstCopieProfesseur))
                                    ? 0
                                    : 1;
                    return true;
                  });
}

void EcrireTableGroupes(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  // Both conditions count: a full write, without a list of identifiers, keeps the extraction flags
  // as they are.
  bool copie = Identifiants != nullptr && ModeCopieProfesseur;
  EcrireTableEntite(Flux, Identifiants, TableGroupes, PileGroupes, [copie](TFluxEcriture& F, TypeGroupe& r) {
    if (copie) r.Extrait = 1;
    F.Ecrire(&r, sizeof r);
  });
}

namespace {

// Bundles what the shared extraction functions need, so that each group function below is one call
// on the same description.
TableAExtraction<TypeGroupe> Extraction() {
  return {TableGroupes, EmpilerPositionGroupes, DepilerPositionGroupes, &TypeGroupe::Extrait};
}

bool Visiter(const std::vector<uint32_t>& Liste, FonctionRappel Rappel, void* Donnees) {
  return VisiterNotes(Extraction(), Liste, Rappel, Donnees);
}

}  // namespace

void AjouterGroupeParDefaut() {
  if (TableGroupes == nullptr) return;
  // Clearing leaves the name empty, which marks the reserved group; the unique name index refuses
  // a second one.
  ViderGroupe(*TableGroupes);
  TableGroupes->Identifiant = static_cast<uint32_t>(++CompteurGroupes);
  AjouterEnregistrement(TableGroupes);
}

bool AjouterGroupe() {
  EditionBase edition;
  if (TableGroupes == nullptr) return false;
  TableGroupes->Identifiant = static_cast<uint32_t>(++CompteurGroupes);
  TableGroupes->TypeNotation = 0;
  AjouterEnregistrement(TableGroupes);
  if (StatutTable != StatutTrouve) {
    // The identifier was not used, so the counter goes back and leaves no gap.
    --CompteurGroupes;
    return false;
  }
  edition.Valider();
  return true;
}

bool AjouterGroupe(const TypeGroupe& Enregistrement) {
  // The cast picks the overload without parameters, as the name alone would be ambiguous.
  return AjouterEntite(TableGroupes, Enregistrement, static_cast<bool (*)()>(AjouterGroupe));
}

bool ChangerNomGroupe(const QString& Nom) {
  return ChangerEntiteCourante(TableGroupes, [&Nom](TypeGroupe& g) { g.Nom.Affecter(Nom); });
}

namespace {

// Adds the notation type of the current student's class to the set. A student without a class, or
// whose class cannot be reached, counts as type 0, so classes of type 2 alongside such a student
// make the group mixed.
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
  // Two types already settle the answer, so the other students need not be looked at.
  return types.size() >= 2;
}

}  // namespace

uint8_t NotationDuGroupe() {
  std::set<uint8_t> types;
  if (TableGroupes != nullptr && TableEleves != nullptr) ParcourirElevesDuGroupe(NoterNotation, &types);
  if (types.empty()) return 0;
  // The set holds each type once: {2} gives 2, while {1, 2} gives 4.
  return types.size() == 1 ? *types.begin() : 4;
}

void ActualiserNotationGroupe() {
  if (TableGroupes == nullptr) return;
  const uint32_t g = NumeroEnregistrement(TableGroupes);
  if (g == 0) return;
  const uint8_t type = NotationDuGroupe();
  // Working out the type visits other tables and may move the current group, so it is loaded again
  // before being compared. An unchanged type causes no write.
  AllerAEnregistrement(TableGroupes, g);
  if (StatutTable != StatutTrouve || TableGroupes->TypeNotation == type) return;
  TableGroupes->TypeNotation = type;
  ModifierEnregistrement(TableGroupes);
  AllerAEnregistrement(TableGroupes, g);
}

bool GroupeEstUtilise() { return TableServices != nullptr && ParcourirServicesDuGroupe(RappelExistence, nullptr); }

bool GroupeNumeroEstUtilise(uint32_t Enregistrement) {
  if (TableGroupes == nullptr) return false;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  AllerAEnregistrement(TableGroupes, Enregistrement);
  // GroupeEstUtilise looks at the current group, hence the move first and the guard that undoes
  // it.
  const bool oui = StatutTable == StatutTrouve && GroupeEstUtilise();
  return oui;
}

void SupprimerGroupe() {
  if (TableGroupes == nullptr) return;
  const uint32_t g = NumeroEnregistrement(TableGroupes);
  if (g == 0) return;
  // Everything that refers to the group goes before the group itself: services, links to classes,
  // then links to students. No question is asked here; SupprimerSelectionGroupes does the asking.
  if (TableServices != nullptr) ParcourirServicesDuGroupe(SupprimerService, nullptr);
  SupprimerEnregistrementsSi(TableRelationsGroupeClasse, [g](const TypeRelationGroupeClasse& r) { return r.Groupe == g; });
  if (TableRelationsGroupeEleve != nullptr) {
    // The links are listed first and removed afterwards, since removing them during the walk would
    // disturb the index being followed.
    std::vector<uint32_t> liens;
    {
      GardePosition garde(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
      // With all but the group at zero, the key stands at the start of the group's links in index
      // 2; the walk ends at the first link of another group.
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
  // The deletions above may have moved the current group, so it is found again by its number.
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
  if (TableGroupes == nullptr) return false;
  TextesSuppressionSelection t;
  // The pieces are worded to be joined: " groupe" followed by "s utilisés ne seront pas
  // supprimés." makes the plural, hence the leading spaces and the lone s.
  t.RefusUn = {"KalRessoPasSupprimeeCarUtilisee", QStringLiteral("Ce groupe étant utilisé, il ne peut être supprimé !")};
  t.RefusPlusieurs = {"KalRessoPasSupprimeesCarUtilisees",
                      QStringLiteral("Ces groupes étant utilisés, ils ne peuvent être supprimés !")};
  t.Entite = {"KalRessoGroupe", QStringLiteral(" groupe")};
  t.NeSeraPas = {"KalRessoNeSeraPasSupprimee", QStringLiteral(" utilisé ne sera pas supprimé.")};
  t.NeSerontPas = {"KalRessoNeSerontPasSupprimees", QStringLiteral("s utilisés ne seront pas supprimés.")};
  t.LeReste = {"KalRessoVoulezVousSupprimerLeReste", QStringLiteral("Voulez-vous supprimer le reste de la sélection ?")};
  t.Tout = {"KalRessoVoulezVousSupprimer", QStringLiteral("Voulez-vous supprimer la sélection ?")};
  return SupprimerSelectionEntite(Selection, t, GroupeNumeroEstUtilise, SupprimerGroupeNumero);
}

void ChangerExtractionGroupesVisibles(uint8_t Drapeau) { ChangerExtractionVisibles(Extraction(), Drapeau); }

void ToutExtraireGroupes() { ChangerExtractionGroupesVisibles(1); }

void ChangerExtractionSelectionGroupes(const TypeTableauIndices& Selection, uint8_t Drapeau) {
  ChangerExtractionSelection(Extraction(), Selection, Drapeau);
}

void ExtraireSelectionGroupes(const TypeTableauIndices& Selection) {
  // Clearing comes first; the other way round would wipe the selection just marked. Hidden groups
  // are not touched by the clearing.
  ChangerExtractionGroupesVisibles(0);
  ChangerExtractionSelectionGroupes(Selection, 1);
}

void EnleverSelectionGroupes(const TypeTableauIndices& Selection) { ChangerExtractionSelectionGroupes(Selection, 0); }

bool ChercherGroupeParNom(const QString& Texte) { return ChercherExtraitParNom(Extraction(), Texte); }

uint32_t NombreGroupesExtraits() {
  if (TableGroupes == nullptr) return 0;
  uint32_t n = 0;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  PremierEnregistrement(TableGroupes, 0);
  // Steps over the first record, the reserved group, which may carry the extraction flag but is
  // not to be counted.
  if (StatutTable > 0) EnregistrementSuivant(TableGroupes, 0);
  while (StatutTable > 0) {
    if (TableGroupes->Extrait != 0) ++n;
    EnregistrementSuivant(TableGroupes, 0);
  }
  return n;
}

namespace {

uint32_t CompterAvant(uint8_t Visible, uint8_t Extrait) { return CompterAvantExtraction(Extraction(), Visible, Extrait); }

// Called for each student of a class: adds the groups of that student to the set, and returns
// false so that the walk goes on to the next.
bool NoterGroupes(void* Donnees) {
  ParcourirGroupesDeLEleve(AjouterGroupeALaListe, Donnees);
  return false;
}

}  // namespace

// In index 3 the visible groups not extracted begin at key (1, 0), so the extracted visible ones
// stand before it.
uint32_t IndexDernierGroupeExtrait() { return CompterAvant(1, 0); }

// Likewise, the hidden groups begin at key (0, 1), and the visible ones stand before it.
uint32_t NombreGroupesVisibles() { return CompterAvant(0, 1); }

bool ParcourirGroupes(FonctionRappel Rappel, void* Donnees) { return ParcourirTous(Extraction(), Rappel, Donnees); }

bool ParcourirGroupesDeLaClasse(FonctionRappel Rappel, void* Donnees) {
  if (TableGroupes == nullptr || TableClasses == nullptr) return false;
  TypeTableauIndices groupes;
  const TypeDate maintenant = MaintenantAppartenances();
  // The same moment serves as start and end, which keeps the students belonging to the class at
  // that moment. The groups are gathered in a set first, so one shared by several students is
  // visited once.
  ParcourirElevesDeLaClasse(NoterGroupes, &groupes, maintenant, maintenant);
  return Visiter(std::vector<uint32_t>(groupes.Elements.begin(), groupes.Elements.begin() + groupes.Nombre), Rappel, Donnees);
}

bool AjouterGroupeALaListe(void* Donnees) {
  AjouterElement(NumeroEnregistrement(TableGroupes), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

bool AjouterRangGroupeALaListe(void* Donnees) {
  AjouterElement(PositionDansIndex(TableGroupes, 2), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}
