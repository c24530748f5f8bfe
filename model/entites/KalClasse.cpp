/*
 * Manages the classes and what depends on them: level links, services, pupil memberships, groups
 * and assignment periods. Most functions work on the current class, and the walks call a callback
 * with each class made current; a callback returns true to stop and false to go on. Because
 * callbacks move tables, record numbers are noted before changes and the class is found again
 * between steps. Heavy changes, such as another notation or a deletion, are examined first by the
 * functions that take a class number or a selection, then carried out by those that work on the
 * current class. The visible and extracted flags drive the lists through their own index.
 */
#include "KalClasse.h"

#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalEntiteSelection.h"
#include "KalGroupe.h"
#include "KalCoefficientGeneral.h"
#include "KalNiveau.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationClasseMEF.h"
#include "KalRelationClasseSimulation.h"
#include "KalRelationDevoirService.h"
#include "KalRelationEleveService.h"
#include "KalRelationGroupeClasse.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationNiveauMetaMatiere.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalService.h"

#include "Interaction.h"
#include "Traduc.h"

#include <cstddef>
#include <cstring>
#include <vector>

TypeClasse* TableClasses = nullptr;
TPile PileClasses;
int32_t& CompteurClasses = DerniersIdentifiants.Valeurs[4];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeClasse, Nom), 16},
};

// These fields hold references to other tables; they are resolved on reading and turned back into
// identifiers on writing, so a new reference field must be added here too.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeClasse, Bulletin), SectionBulletins},
    {offsetof(TypeClasse, Niveau), SectionNiveaux},
    {offsetof(TypeClasse, ProfesseurPrincipal), SectionProfesseurs},
};

// Before 1.0.5.0 the name starts at +5 and the notation type is at +22 (no visible flag);
// before 1.0.4.0 the record ends at +40 (no council dates).
void LireClasse(TFluxLecture& Flux, TypeClasse& r, const ContexteLecture& Contexte) {
  // The defaults come first because an older record has no visible flag: the class then stays
  // visible.
  ViderClasse(r);
  if (!Contexte.AnterieureA(1, 0, 5, 0)) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  uint8_t brut[sizeof(TypeClasse)] = {};
  // The shorter record fills 40 bytes of a zeroed buffer, so the council dates copied from +40
  // come out as zero.
  Flux.Lire(brut, Contexte.AnterieureA(1, 0, 4, 0) ? 40 : 64);
  // Fields are copied one by one since the old offsets differ from the struct. The name takes 17
  // bytes, a length and 16 characters, so it runs from 5 to 21 and the notation follows at 22.
  std::memcpy(&r.Identifiant, brut, 4);
  r.Extraite = brut[4];
  std::memcpy(&r.Nom, brut + 5, sizeof r.Nom);
  r.TypeNotation = brut[22];
  std::memcpy(&r.Bulletin, brut + 24, 4);
  std::memcpy(&r.Niveau, brut + 28, 4);
  std::memcpy(&r.ProfesseurPrincipal, brut + 32, 4);
  r.ClassePersonnalisee = brut[36];
  std::memcpy(&r.DatesConseil, brut + 40, sizeof r.DatesConseil);
}

}  // namespace

void ViderClasse(TypeClasse& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeClasse));
  Enregistrement.Extraite = 1;
  Enregistrement.Visible = 1;
  Enregistrement.TypeNotation = TypeNotationParDefaut;
  // Record 1 of the templates, the one that can never be removed as unused.
  Enregistrement.Bulletin = 1;
}

void DetruireTableClasses() { DetruireTableEntite(TableClasses); }

void CreerTableClasses() {
  CreerTableEntite(TableClasses, 4);
  auto* t = TableClasses;
  // Names are unique here; this index also gives the alphabetical order of the walks and the key
  // for merging.
  DefinirIndex(t, 2, 1, true);
  DefinirCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  // The inverted comparisons put set flags first: visible and extracted classes, then visible ones
  // not extracted, then hidden ones, by name within each part. The two counts near the end read
  // their result from this order.
  DefinirIndex(t, 3, 3, false);
  DefinirCle(t, 3, 1, &t->Visible, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 2, &t->Extraite, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 3, &t->Nom, sizeof t->Nom, ComparaisonString);
  // Groups the classes of one main teacher so that ParcourirClassesDuProfPrincipal can read them
  // in a row.
  DefinirIndex(t, 4, 1, false);
  DefinirCle(t, 4, 1, &t->ProfesseurPrincipal, 4, ComparaisonCardinaux);
}

void EmpilerPositionClasses() { EmpilerPositionEntite(TableClasses, PileClasses); }

void DepilerPositionClasses() { DepilerPositionEntite(TableClasses, PileClasses); }

uint32_t NombreClasses() { return NombreEntite(TableClasses); }

int64_t TailleClasses(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeClasse)); }

void LireTableClasses(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  if (Contexte.Fusion) {
    // A merge adds no class: the copy's are matched by identifier, then by name.
    LireTableFusionParCle(
        Flux, n, Contexte, TableClasses, SectionClasses, sizeof(TypeClasse), std::span<const ChampChaine>(Chaines), LireClasse,
        [&](TypeClasse& r) { ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte); }, 2,
        [&](const TypeClasse& r, TypeClasse& Cle) { Cle.Nom = r.Nom; });
    return;
  }
  LireTableEntite(Flux, n, Contexte, TableClasses, SectionClasses, sizeof(TypeClasse), ModeFusion::Generique, std::span<const ChampChaine>(Chaines), LireClasse,
                  [&](TypeClasse& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
                    // When a teacher is logged in or entering, the extraction state kept in the
                    // file is dropped and the classes start extracted.
                    if (ProfesseurCourant != 0 || EntreeEnseignant) r.Extraite = 1;
                    // The stored flag is replaced. A class is hidden only if the masking option is
                    // on, its name is not empty, and a teacher is entering or is logged in on a
                    // base that is not a teacher's copy. The blank record thus stays visible.
                    r.Visible = MasquerAutresProfs != 0 && r.Nom.Longueur != 0 &&
                                        (EntreeEnseignant || (ProfesseurCourant != 0 && !EstCopieProfesseur))
                                    ? 0
                                    : 1;
                    // This comparison needs the reference already resolved above, since
                    // ProfesseurCourant is a record number.
                    if (EstCopieProfesseur && r.ProfesseurPrincipal == ProfesseurCourant) EstProfesseurPrincipal = true;
                    return true;
                  });
}

void EcrireTableClasses(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  // Both conditions are needed: a full save in that mode keeps the real extraction flags.
  bool copie = Identifiants != nullptr && ModeCopieProfesseur;
  EcrireTableEntite(Flux, Identifiants, TableClasses, PileClasses, [copie](TFluxEcriture& F, TypeClasse& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    if (copie) r.Extraite = 1;
    F.Ecrire(&r, sizeof r);
  });
}

// Used for blank records and imposed by AjouterClasse on each class it inserts.
uint8_t TypeNotationParDefaut = 1;

// Holds record numbers; SupprimerClasse takes its own out so that a deleted class does not stay
// selected.
TypeTableauIndices ClassesSelectionnees;

namespace {

// Zero in every field, unlike ViderClasse, whose defaults would put non-zero values in a search
// key.
TypeClasse CleClasse() {
  TypeClasse c;
  std::memset(static_cast<void*>(&c), 0, sizeof c);
  return c;
}

// Bundles the table, its position functions and its extraction flag for the shared selection code,
// so the functions below add only their parameters.
TableAExtraction<TypeClasse> Extraction() {
  return {TableClasses, EmpilerPositionClasses, DepilerPositionClasses, &TypeClasse::Extraite};
}

// Visits the noted classes still present, each made current, the position kept.
bool Visiter(const std::vector<uint32_t>& Liste, FonctionRappel Rappel, void* Donnees) {
  return VisiterNotes(Extraction(), Liste, Rappel, Donnees);
}

}  // namespace

// Inserts the blank class with an empty name. It sorts first in index 2, and
// ParcourirClassesDuNiveau skips the first record for that reason.
void AjouterClasseParDefaut() {
  if (TableClasses == nullptr) return;
  ViderClasse(*TableClasses);
  TableClasses->Identifiant = static_cast<uint32_t>(++CompteurClasses);
  AjouterEnregistrement(TableClasses);
}

bool AjouterClasse() {
  EditionBase edition;
  if (TableClasses == nullptr) return false;
  TableClasses->Identifiant = static_cast<uint32_t>(++CompteurClasses);
  // A notation type put in the buffer by the caller is overwritten; another one has to be set
  // after the insertion.
  TableClasses->TypeNotation = TypeNotationParDefaut;
  AjouterEnregistrement(TableClasses);
  if (StatutTable != StatutTrouve) {
    --CompteurClasses;
    return false;
  }
  // Done after the insertion because AttribuerNiveauParInitiale updates the current record and
  // needs its number.
  if (TableClasses->Niveau == 0) AttribuerNiveauParInitiale();
  edition.Valider();
  return true;
}

bool AjouterClasse(const TypeClasse& Enregistrement) {
  // The cast picks the overload without arguments; the bare name would be ambiguous.
  return AjouterEntite(TableClasses, Enregistrement, static_cast<bool (*)()>(AjouterClasse));
}

bool ModifierClasse(uint32_t Classe, const TypeClasse& Enregistrement) {
  return ModifierEntite(TableClasses, Classe, Enregistrement);
}

namespace {

// Field Champ of class Classe set to Valeur when it differs.
bool FixerChampClasse(uint32_t Classe, uint8_t TypeClasse::*Champ, uint8_t Valeur) {
  if (TableClasses == nullptr || Classe == 0) return false;
  AllerAEnregistrement(TableClasses, Classe);
  if (StatutTable != StatutTrouve) return false;
  // An equal value counts as success without a write, so the base is not marked modified for
  // nothing.
  if (TableClasses->*Champ == Valeur) return true;
  TableClasses->*Champ = Valeur;
  ModifierEnregistrement(TableClasses);
  if (StatutTable >= 0) {
    ValiderEditionEnCours();
    return true;
  }
  AllerAEnregistrement(TableClasses, Classe);  // the buffer back to the stored record
  return false;
}

}  // namespace

bool FixerClassePersonnalisee(uint32_t Classe, bool Personnalisee) {
  return FixerChampClasse(Classe, &TypeClasse::ClassePersonnalisee, Personnalisee ? 1 : 0);
}

// Writes the field alone: the periods of assignments and bonuses are not converted, as
// ChangerNotationClasse does.
bool FixerNotationClasseImportee(uint32_t Classe, uint8_t TypeNotation) {
  return FixerChampClasse(Classe, &TypeClasse::TypeNotation, TypeNotation);
}

namespace {

// Scans all records because the comparison ignores case. Sauf is left out so that a class can
// change the case of its own name.
bool NomDeClassePris(const QString& Nom, uint32_t Sauf) {
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  bool pris = false;
  PremierEnregistrement(TableClasses, 0);
  while (StatutTable > 0 && !pris) {
    if (NumeroEnregistrement(TableClasses) != Sauf &&
        QString::compare(TableClasses->Nom.EnQString(), Nom, Qt::CaseInsensitive) == 0)
      pris = true;
    EnregistrementSuivant(TableClasses, 0);
  }
  return pris;
}

}  // namespace

bool ChangerNomClasse(uint32_t Classe, const QString& Nom) {
  if (TableClasses == nullptr || Nom.isEmpty() || Classe == 0) return false;
  // The class is copied out before the position is restored; the rest works on the copy.
  TypeClasse c;
  {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, Classe);
    if (StatutTable != StatutTrouve) return false;
    c = *TableClasses;
  }
  if (NomDeClassePris(Nom, Classe)) return false;
  // Compared exactly, after the search that ignores case: "6a" to "6A" is written, while an
  // identical name succeeds with no write.
  if (c.Nom.EnQString() == Nom) return true;
  c.Nom.Affecter(Nom);
  return ModifierClasse(Classe, c);
}

// Links the current class to the level named by its first letter or digit: "6B" goes to level "6",
// "terminale" to "T". The level is created when none has that name, and if that fails the class is
// left as it was.
void AttribuerNiveauParInitiale() {
  if (TableClasses == nullptr || TableNiveaux == nullptr || NumeroEnregistrement(TableClasses) == 0) return;
  const QString initiale = TableClasses->Nom.EnQString().left(1).toUpper();
  uint32_t niveau = 0;
  {
    GardePosition garde(EmpilerPositionNiveaux, DepilerPositionNiveaux);
    PremierEnregistrement(TableNiveaux, 0);
    while (StatutTable > 0 && niveau == 0) {
      // The number is taken before moving on, as the next line already makes another level
      // current.
      if (TableNiveaux->Nom.EnQString() == initiale) niveau = NumeroEnregistrement(TableNiveaux);
      EnregistrementSuivant(TableNiveaux, 0);
    }
    if (niveau == 0) {
      ViderNiveau(*TableNiveaux);
      TableNiveaux->Nom.Affecter(initiale);
      if (AjouterNiveau()) niveau = NumeroEnregistrement(TableNiveaux);
    }
  }
  if (niveau == 0) return;
  TableClasses->Niveau = niveau;
  ModifierEnregistrement(TableClasses);
}

namespace {

struct MetasEtProfesseurs {
  TypeTableauIndices Metas;
  TypeTableauIndices Professeurs;
};

// Gathers the equivalences and teachers of the class's services in one pass; 0 means none and is
// left out. It returns false so that every service is visited.
bool NoterMetaMatiere(void* Donnees) {
  auto& d = *static_cast<MetasEtProfesseurs*>(Donnees);
  const uint32_t meta = MetaMatiereDuService();
  if (meta != 0) AjouterElement(meta, d.Metas);
  if (TableServices->Professeur != 0) AjouterElement(TableServices->Professeur, d.Professeurs);
  return false;
}

// A service of another class of that level has a subject of the equivalence.
bool AutreClasseDuNiveauAvecMeta(uint32_t Classe, uint32_t Niveau, uint32_t Meta) {
  struct Donnees {
    uint32_t Classe, Niveau, Meta;
    bool Trouve = false;
  } d{Classe, Niveau, Meta};
  ParcourirServices(
      [](void* D) {
        auto& d = *static_cast<Donnees*>(D);
        const uint32_t k = TableServices->Classe;
        // The class itself is skipped because its services would otherwise keep the old link
        // alive. The two tests on the service come first, so the class table is moved only for a
        // service with the right equivalence.
        if (k == 0 || k == d.Classe || MetaMatiereDuService() != d.Meta) return false;
        GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
        AllerAEnregistrement(TableClasses, k);
        d.Trouve = StatutTable == StatutTrouve && TableClasses->Niveau == d.Niveau;
        return d.Trouve;
      },
      &d);
  return d.Trouve;
}

}  // namespace

// Takes a pointer to the new level and works as a walk callback, hence false in every case. Moving
// a class from level 3 to 4 with equivalence 7 removes the pair (3, 7) unless another class of
// level 3 still teaches it, and adds (4, 7) unless it exists.
bool ChangerNiveauClasse(void* Donnees) {
  if (TableClasses == nullptr || NumeroEnregistrement(TableClasses) == 0) return false;
  const uint32_t k = NumeroEnregistrement(TableClasses);
  const uint32_t niveau = *static_cast<const uint32_t*>(Donnees);
  const uint32_t ancien = TableClasses->Niveau;
  if (ancien == niveau) return false;
  TableClasses->Niveau = niveau;
  ModifierEnregistrement(TableClasses);
  if (TableServices == nullptr || TableRelationsNiveauMetaMatiere == nullptr) return false;
  // The level x equivalence links follow the class's subjects.
  MetasEtProfesseurs collecte;
  // The walk depends on the current class, so the record is found again after the update.
  AllerAEnregistrement(TableClasses, k);
  ParcourirServicesDeLaClasse(NoterMetaMatiere, &collecte, true);
  const TypeTableauIndices& metas = collecte.Metas;
  for (uint32_t i = 1; i <= metas.Nombre; ++i) {
    const uint32_t meta = metas[i];
    if (ancien != 0 && !AutreClasseDuNiveauAvecMeta(k, ancien, meta))
      SupprimerEnregistrementsSi(TableRelationsNiveauMetaMatiere, [ancien, meta](const TypeRelationNiveauMetaMatiere& r) {
        return r.Niveau == ancien && r.MetaMatiere == meta;
      });
    // A class left without a level loses its old links but gains none.
    if (niveau == 0) continue;
    GardePosition garde(EmpilerPositionRelationsNiveauMetaMatiere, DepilerPositionRelationsNiveauMetaMatiere);
    ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
    TableRelationsNiveauMetaMatiere->MetaMatiere = meta;
    TableRelationsNiveauMetaMatiere->Niveau = niveau;
    // Looks for the exact pair first so that a link shared by several classes is stored once.
    ChercherCle(TableRelationsNiveauMetaMatiere, 2);
    if (StatutTable != StatutTrouve) {
      ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
      AjouterRelationNiveauMetaMatiere(niveau, meta);
    }
  }
  // The teachers' Ecartis sums are kept per level.
  for (uint32_t i = 1; i <= collecte.Professeurs.Nombre; ++i) RecalculerStatistiquesProfesseur(collecte.Professeurs[i]);
  // The caller may be walking through classes and expects this one still to be current.
  AllerAEnregistrement(TableClasses, k);
  return false;
}

bool ChangerProfPrincipalClasse(void* Donnees) {
  if (TableClasses == nullptr || NumeroEnregistrement(TableClasses) == 0) return false;
  TableClasses->ProfesseurPrincipal = *static_cast<const uint32_t*>(Donnees);
  ModifierEnregistrement(TableClasses);
  return false;
}

namespace {

bool ConvertirLiensDuService(void* Donnees) {
  if (TableRelationsDevoirService == nullptr) return false;
  const uint32_t service = NumeroEnregistrement(TableServices);
  // Numbers are noted first and converted afterwards, because changing a link during the walk
  // could disturb the index being read.
  std::vector<uint32_t> liens;
  GardePosition garde(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  ViderRelationDevoirService(*TableRelationsDevoirService);
  TableRelationsDevoirService->Service = service;
  ChercherCle(TableRelationsDevoirService, 3);
  // The key holds only the service, so the search may stop on the nearest following link: any
  // positive status is accepted and the service is tested to end the run.
  while (StatutTable > 0 && TableRelationsDevoirService->Service == service) {
    liens.push_back(NumeroEnregistrement(TableRelationsDevoirService));
    EnregistrementSuivant(TableRelationsDevoirService, 3);
  }
  for (uint32_t l : liens) {
    AllerAEnregistrement(TableRelationsDevoirService, l);
    if (StatutTable == StatutTrouve) ConvertirPeriodeLien(Donnees);
  }
  return false;
}

bool ConvertirBonusMalusDeLEleve(void* Donnees) {
  if (TableRelationsEleveService != nullptr) ParcourirBonusMalusDeLEleve(ConvertirBonusMalusEleve, Donnees);
  return false;
}

bool NoterGroupesDeLEleve(void* Donnees) {
  ParcourirGroupesDeLEleve(AjouterGroupeALaListe, Donnees);
  return false;
}

}  // namespace

// Converts the current class without asking whether closed periods forbid it;
// ChangerNotationClasseNumero makes that check. The links of the services come first, then the
// pupils' bonuses, then the class record, then the groups.
void ChangerNotationClasse(uint8_t TypeNotation) {
  EditionBase edition;
  if (TableClasses == nullptr || NumeroEnregistrement(TableClasses) == 0) return;
  const uint32_t k = NumeroEnregistrement(TableClasses);
  uint8_t type = TypeNotation;
  if (TableServices != nullptr) ParcourirServicesDeLaClasse(ConvertirLiensDuService, &type, true);
  // Taken once so that both walks over the pupils use the same instant and meet the same
  // memberships.
  const TypeDate maintenant = MaintenantAppartenances();
  // Each walk starts from the current class, which the preceding callbacks may have moved; the
  // same return to k is repeated below.
  AllerAEnregistrement(TableClasses, k);
  ParcourirElevesDeLaClasse(ConvertirBonusMalusDeLEleve, &type, maintenant, maintenant);
  TypeTableauIndices groupes;
  AllerAEnregistrement(TableClasses, k);
  ParcourirElevesDeLaClasse(NoterGroupesDeLEleve, &groupes, maintenant, maintenant);
  AllerAEnregistrement(TableClasses, k);
  TableClasses->TypeNotation = TypeNotation;
  ModifierEnregistrement(TableClasses);
  if (TableGroupes != nullptr) {
    // Groups are refreshed after the class carries its new type, so that the refresh sees the new
    // notation.
    GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
    for (uint32_t i = 1; i <= groupes.Nombre; ++i) {
      AllerAEnregistrement(TableGroupes, groupes[i]);
      if (StatutTable == StatutTrouve) ActualiserNotationGroupe();
    }
  }
  AllerAEnregistrement(TableClasses, k);
  edition.Valider();
}

namespace {

// Type is given by the caller; Refus is the answer, raised by the first link that forbids the
// change.
struct ExamenNotation {
  uint8_t Type = 0;
  bool Refus = false;
};

bool DevoirNote() {
  return ParcourirNotesDuDevoir([](void*) { return true; }, nullptr);
}

bool ExaminerLien(void* Donnees) {
  auto& e = *static_cast<ExamenNotation*>(Donnees);
  const uint32_t avant = TableRelationsDevoirService->Periode;
  // A trial run: the conversion is applied to a local copy, so the link itself stays unchanged.
  uint32_t apres = avant;
  {
    GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
    ConvertirPeriode(apres, e.Type, TableDevoirs->Date);
  }
  if (apres == avant) return false;
  // A graded assignment never leaves or enters a closed period.
  if ((PeriodeCloturee(avant) || PeriodeCloturee(apres)) && DevoirNote()) {
    e.Refus = true;
    return true;
  }
  return false;
}

bool ExaminerService(void* Donnees) {
  return ParcourirDevoirsDuService(ExaminerLien, Donnees, true, nullptr, false, true, false);
}

}  // namespace

bool ChangerNotationClasseNumero(uint32_t Classe, uint8_t TypeNotation) {
  // The accepted notation types are 1 to 3.
  if (TableClasses == nullptr || TypeNotation < 1 || TypeNotation > 3 || Classe == 0) return false;
  ExamenNotation examen;
  examen.Type = TypeNotation;
  {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, Classe);
    if (StatutTable != StatutTrouve) return false;
    // Already in that notation: success, with nothing examined or converted.
    if (TableClasses->TypeNotation == TypeNotation) return true;
    if (TableServices != nullptr && TableDevoirs != nullptr && TableRelationsDevoirService != nullptr)
      ParcourirServicesDeLaClasse(ExaminerService, &examen, true);
  }
  // The examination ends before the first write, so a refusal leaves no class half converted.
  if (examen.Refus) return false;
  AllerAEnregistrement(TableClasses, Classe);
  ChangerNotationClasse(TypeNotation);
  return true;
}

namespace {

// Classe is the number sought; Trouve carries the answer up through the nested walks, from grades
// to assignments to services.
struct DonneesNoteDansClasse {
  uint32_t Classe;
  bool Trouve = false;
};

bool ServiceDeLaClasse(void* Donnees) {
  auto& d = *static_cast<DonneesNoteDansClasse*>(Donnees);
  return TableServices->Classe == d.Classe;
}

// The current grade's assignment is linked to a service of the class.
bool NoteDansLaClasse(void* Donnees) {
  auto& d = *static_cast<DonneesNoteDansClasse*>(Donnees);
  // The grade walk may rely on the current assignment, so its position is put back after the
  // lookup.
  GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  AllerAEnregistrement(TableDevoirs, TableNotesDEleve->Devoir);
  if (StatutTable == StatutTrouve) d.Trouve = ParcourirServicesDuDevoir(ServiceDeLaClasse, &d);
  return d.Trouve;
}

bool EleveNoteDansLaClasse(void* Donnees) {
  if (TableNotesDEleve == nullptr || TableDevoirs == nullptr) return false;
  ParcourirNotesDeLEleve(NoteDansLaClasse, Donnees);
  return static_cast<DonneesNoteDansClasse*>(Donnees)->Trouve;
}

}  // namespace

// A class is in use when it has a service, or when a pupil has a grade in an assignment linked to
// it. Pupils alone do not count, which is why SupprimerSelectionClasses can meet a removable class
// that still has some.
bool ClasseEstUtilisee() {
  if (TableClasses == nullptr || NumeroEnregistrement(TableClasses) == 0) return false;
  if (TableServices != nullptr && ParcourirServicesDeLaClasse(RappelExistence, nullptr, true)) return true;
  DonneesNoteDansClasse d{NumeroEnregistrement(TableClasses)};
  // The interval starts at 0 and not at the present, so former pupils are examined too.
  return ParcourirElevesDeLaClasse(EleveNoteDansLaClasse, &d, 0, MaintenantAppartenances());
}

bool ClasseNumeroEstUtilisee(uint32_t Enregistrement) {
  if (TableClasses == nullptr) return false;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, Enregistrement);
  const bool oui = StatutTable == StatutTrouve && ClasseEstUtilisee();
  return oui;
}

namespace {

bool NoterAppartenance(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableRelationsClasseEleve));
  return false;
}

}  // namespace

// Deletes the current class and its dependents without checking for use. The class record goes
// last because the walks find the dependents through it, and its number k is kept to return to it
// after each step.
void SupprimerClasse() {
  if (TableClasses == nullptr) return;
  const uint32_t k = NumeroEnregistrement(TableClasses);
  if (k == 0) return;
  SupprimerCoefficientsGenerauxDeLaClasse();
  ParcourirSimulationsDeLaClasse(SupprimerRelationClasseSimulation, nullptr);
  AllerAEnregistrement(TableClasses, k);
  if (TableServices != nullptr) ParcourirServicesDeLaClasse(SupprimerService, nullptr, true);
  SupprimerEnregistrementsSi(TableRelationsGroupeClasse, [k](const TypeRelationGroupeClasse& r) { return r.Classe == k; });
  // Memberships are listed before any is removed, since deleting them inside the walk would change
  // what it is reading.
  std::vector<uint32_t> appartenances;
  AllerAEnregistrement(TableClasses, k);
  ParcourirElevesDeLaClasse(NoterAppartenance, &appartenances, 0, MaintenantAppartenances());
  for (uint32_t a : appartenances) {
    AllerAEnregistrement(TableRelationsClasseEleve, a);
    // A membership may have gone while an earlier one was handled, so each is looked up again.
    if (StatutTable != StatutTrouve) continue;
    const uint32_t eleve = TableRelationsClasseEleve->Eleve;
    bool courante;
    {
      GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
      AllerAEnregistrement(TableEleves, eleve);
      courante = StatutTable == StatutTrouve && TableEleves->Annees[1].Classe == k;
    }
    // When the pupil's record still names this class, the pupil is first set to no class, which
    // keeps that record from pointing at a deleted one.
    if (courante) ChangerClasseEleve(eleve, 0, false);
    // ChangerClasseEleve may have altered or removed the membership, so it is read again and
    // deleted only if it still belongs to the class.
    AllerAEnregistrement(TableRelationsClasseEleve, a);
    if (StatutTable == StatutTrouve && TableRelationsClasseEleve->Classe == k) SupprimerAppartenance();
  }
  AllerAEnregistrement(TableClasses, k);
  ParcourirMEFDeLaClasse(SupprimerRelationClasseMEFCourante, nullptr);
  AllerAEnregistrement(TableClasses, k);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableClasses);
  RetirerElement(k, ClassesSelectionnees);
}

void SupprimerClasseNumero(uint32_t Enregistrement) {
  if (TableClasses == nullptr) return;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, Enregistrement);
  if (StatutTable == StatutTrouve) SupprimerClasse();
}

// Splits the selection into classes in use and free ones, asks once, then deletes the free ones.
// With five selected and two in use, the question announces that two are kept; after consent three
// are deleted and Selection holds the other two. It returns false, with Selection unchanged, when
// nothing can be deleted or the user declines.
bool SupprimerSelectionClasses(TypeTableauIndices& Selection) {
  EditionBase edition;
  if (Selection.Nombre == 0 || TableClasses == nullptr) return false;
  TypeTableauIndices utilisees;
  std::vector<uint32_t> libres;
  uint32_t avecEleves = 0;
  for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
    const uint32_t k = Selection[i];
    if (ClasseNumeroEstUtilisee(k)) {
      AjouterElement(k, utilisees);
      continue;
    }
    libres.push_back(k);
    // Classes with pupils are counted only for ProfesseurCourant 1; for others the warning about
    // pupils does not appear.
    if (ProfesseurCourant == 1) {
      GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
      AllerAEnregistrement(TableClasses, k);
      if (StatutTable == StatutTrouve && NombreElevesDeLaClasse() > 0) ++avecEleves;
    }
  }
  if (libres.empty()) {
    const QString texte =
        utilisees.Nombre == 1
            ? Traduire("KalRessoPasSupprimeeCarUtilisee", QStringLiteral("Cette classe étant utilisée, elle ne peut être supprimée !"))
            : Traduire("KalRessoPasSupprimeesCarUtilisees",
                       QStringLiteral("Ces classes étant utilisées, elles ne peuvent être supprimées !"));
    AfficherMessage(true, texte, QString(), GenreInformation, Boutons({BoutonOK}));
    return false;
  }
  QString question;
  if (avecEleves > 0)
    question = Traduire("KalRessoTousLesEleves", QStringLiteral("Attention : Tous les élèves de")) + u' ' +
               (Selection.Nombre == 1 ? Traduire("KalRessoCetteClasse", QStringLiteral("cette classe"))
                                      : Traduire("KalRessoCesClasses", QStringLiteral("ces classes"))) +
               u' ' + Traduire("KalRessoVontEtreSup", QStringLiteral("vont être supprimés !")) + QStringLiteral("\r\n");
  if (utilisees.Nombre > 0)
    question += QString::number(utilisees.Nombre) + u' ' + Traduire("KalRessoClasse", QStringLiteral("classe")) +
                (utilisees.Nombre == 1
                     ? Traduire("KalRessoNeSeraPasSupprimee", QStringLiteral(" utilisée ne sera pas supprimée."))
                     : Traduire("KalRessoNeSerontPasSupprimees", QStringLiteral("s utilisées ne seront pas supprimées."))) +
                QStringLiteral("\r\n") +
                Traduire("KalRessoVoulezVousSupprimerLeReste", QStringLiteral("Voulez-vous supprimer le reste de la sélection ?"));
  else
    question += Traduire("KalRessoVoulezVousSupprimer", QStringLiteral("Voulez-vous supprimer la sélection ?"));
  if (AfficherMessage(true, question, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler})) != mrYes)
    return false;
  for (uint32_t k : libres) SupprimerClasseNumero(k);
  edition.Valider();
  // What remains selected is exactly what could not be deleted.
  ViderEnsemble(Selection);
  FusionnerEnsembles(utilisees, Selection);
  return true;
}

void ChangerExtractionClassesVisibles(uint8_t Drapeau) { ChangerExtractionVisibles(Extraction(), Drapeau); }

void ToutExtraireClasses() { ChangerExtractionClassesVisibles(1); }

void ChangerExtractionSelectionClasses(const TypeTableauIndices& Selection, uint8_t Drapeau) {
  ChangerExtractionSelection(Extraction(), Selection, Drapeau);
}

void ExtraireSelectionClasses(const TypeTableauIndices& Selection) {
  // Every visible class is first taken out of the extraction, so that only the selection remains
  // in it; EnleverSelectionClasses, by contrast, leaves the other classes alone.
  ChangerExtractionClassesVisibles(0);
  ChangerExtractionSelectionClasses(Selection, 1);
}

void EnleverSelectionClasses(const TypeTableauIndices& Selection) { ChangerExtractionSelectionClasses(Selection, 0); }

bool ChercherClasseParNom(const QString& Texte) { return ChercherExtraitParNom(Extraction(), Texte); }

namespace {

// Position in index 3 of the first record at or after (visible, extracted, empty name), less
// the reserved record and the 1-based count; every record but the reserved one when none follows.
uint32_t CompterAvant(uint8_t Visible, uint8_t Extraite) { return CompterAvantExtraction(Extraction(), Visible, Extraite); }

}  // namespace

// Counts what precedes the first visible class that is not extracted. With 4 extracted, 2 visible
// but not extracted and 3 hidden, this gives 4.
uint32_t NombreClassesExtraites() { return CompterAvant(1, 0); }

// Counts what precedes the first hidden class, extracted or not: 6 in the same case.
uint32_t NombreClassesVisibles() { return CompterAvant(0, 1); }

bool ParcourirClasses(FonctionRappel Rappel, void* Donnees) { return ParcourirTous(Extraction(), Rappel, Donnees); }

// Visits the classes of the current level in name order. The list is complete before the first
// callback, so a callback may change the level, as ChangerNiveauClasse does, without disturbing
// the walk.
bool ParcourirClassesDuNiveau(FonctionRappel Rappel, void* Donnees) {
  if (TableClasses == nullptr || TableNiveaux == nullptr) return false;
  const uint32_t niveau = NumeroEnregistrement(TableNiveaux);
  if (niveau == 0) return false;
  std::vector<uint32_t> liste;
  {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    PremierEnregistrement(TableClasses, 2);
    // Skips the blank class, which its empty name puts first.
    if (StatutTable > 0) EnregistrementSuivant(TableClasses, 2);
    while (StatutTable > 0) {
      if (TableClasses->Niveau == niveau) liste.push_back(NumeroEnregistrement(TableClasses));
      EnregistrementSuivant(TableClasses, 2);
    }
  }
  return Visiter(liste, Rappel, Donnees);
}

bool ParcourirClassesDuProfPrincipal(FonctionRappel Rappel, void* Donnees) {
  if (TableClasses == nullptr || TableProfesseurs == nullptr) return false;
  const uint32_t p = NumeroEnregistrement(TableProfesseurs);
  if (p == 0) return false;
  std::vector<uint32_t> liste;
  {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    *TableClasses = CleClasse();
    // With all else at zero, the search lands on the teacher's first class in index 4, and the
    // others follow it directly.
    TableClasses->ProfesseurPrincipal = p;
    ChercherCle(TableClasses, 4);
    while (StatutTable > 0 && TableClasses->ProfesseurPrincipal == p) {
      liste.push_back(NumeroEnregistrement(TableClasses));
      EnregistrementSuivant(TableClasses, 4);
    }
  }
  return Visiter(liste, Rappel, Donnees);
}

// Goes from the current group to its pupils and on to each pupil's class in Annees[1]; pupils
// without a class are passed over. Both tables are put back in place before the callbacks run.
bool ParcourirClassesDesElevesDuGroupe(FonctionRappel Rappel, void* Donnees) {
  if (TableClasses == nullptr || TableGroupes == nullptr || TableRelationsGroupeEleve == nullptr) return false;
  const uint32_t g = NumeroEnregistrement(TableGroupes);
  if (g == 0) return false;
  TypeTableauIndices classes;
  {
    GardePosition gardeRelationsGroupeEleve(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
    GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
    ViderRelationGroupeEleve(*TableRelationsGroupeEleve);
    TableRelationsGroupeEleve->Groupe = g;
    ChercherCle(TableRelationsGroupeEleve, 2);
    while (StatutTable > 0 && TableRelationsGroupeEleve->Groupe == g) {
      AllerAEnregistrement(TableEleves, TableRelationsGroupeEleve->Eleve);
      if (StatutTable == StatutTrouve && TableEleves->Annees[1].Classe != 0) AjouterElement(TableEleves->Annees[1].Classe, classes);
      EnregistrementSuivant(TableRelationsGroupeEleve, 2);
    }
  }
  // Only the first Nombre entries of Elements are in use, so the copy stops there.
  return Visiter(std::vector<uint32_t>(classes.Elements.begin(), classes.Elements.begin() + classes.Nombre), Rappel, Donnees);
}

uint32_t NombreClassesDuProfPrincipal() {
  int32_t n = 0;
  ParcourirClassesDuProfPrincipal(RappelCompteur, &n);
  return static_cast<uint32_t>(n);
}

// Stores the rank in the name index, not the record number as the next function does; the two
// kinds of list must not be mixed.
bool AjouterRangClasseALaListe(void* Donnees) {
  AjouterElement(PositionDansIndex(TableClasses, 2), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

bool AjouterClasseALaListe(void* Donnees) {
  AjouterElement(NumeroEnregistrement(TableClasses), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

// Finds the level common to the classes visited, starting from a value of 0. Levels 3 and 3 leave
// 3; levels 3 and 4 put back 0 and stop the walk.
bool ComparerNiveauClasse(void* Donnees) {
  uint32_t& niveau = *static_cast<uint32_t*>(Donnees);
  if (niveau == 0) {
    niveau = TableClasses->Niveau;
    return false;
  }
  if (niveau != TableClasses->Niveau) {
    niveau = 0;
    return true;
  }
  return false;
}

// Gives the shared level of the selection, and 1 both for an empty selection and for mixed levels:
// 3 and 3 give 3, while 3 and 4 give 1. This differs from ComparerNiveauClasse, which reports a
// mix as 0.
uint32_t NiveauDesClassesSelectionnees(const TypeTableauIndices& Selection) {
  if (TableClasses == nullptr || Selection.Nombre == 0) return 1;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  uint32_t niveau = 0;
  // A separate flag is needed because 0 is a possible level, for a class without one or a record
  // not found, and cannot mean that nothing has been read yet.
  bool premier = true;
  for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
    AllerAEnregistrement(TableClasses, Selection[i]);
    const uint32_t n = StatutTable == StatutTrouve ? TableClasses->Niveau : 0;
    if (premier) {
      niveau = n;
      premier = false;
    } else if (n != niveau) {
      niveau = 1;
      break;
    }
  }
  return niveau;
}
