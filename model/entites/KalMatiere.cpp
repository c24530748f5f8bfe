/*
 * Manages the subjects and what hangs on them: sub-subjects, services, student options, formation
 * links and the equivalence (MetaMatiere) that groups subjects and carries their colour. Functions
 * act on the current record of each table, so those that travel save positions with guards and
 * return to a subject by its number. A change of equivalence goes through
 * ChangerMetaMatiereMatiere, which also moves the level links and rebuilds the teacher statistics
 * of both the old and the new equivalence. The subject list's actions at the end trim and check
 * their input, then rely on the unique (label, code) index to refuse repeats.
 */
#include "KalMatiere.h"

#include "KalCalcul.h"
#include "KalCoefficientGeneral.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalEntiteSelection.h"
#include "KalMEF.h"
#include "KalMetaMatiere.h"
#include "KalRelationMatiereEleve.h"
#include "KalRelationMatiereMEF.h"
#include "KalRelationNiveauMetaMatiere.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalService.h"
#include "KalSousMatiere.h"

#include "Traduc.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

TypeMatiere* TableMatieres = nullptr;
TPile PileMatieres;
// A reference to a slot of the shared counters, not a copy: advancing it changes the base's last
// identifier for subjects.
int32_t& CompteurMatieres = DerniersIdentifiants.Valeurs[8];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeMatiere, Code), 6},
    {offsetof(TypeMatiere, Libelle), 20},
};

constexpr ReferenceChamp References[] = {
    {offsetof(TypeMatiere, MetaMatiere), SectionMetaMatieres},
};

// Before 1.0.1.0: 36 bytes, the label a string[12].
void LireMatiere(TFluxLecture& Flux, TypeMatiere& r, const ContexteLecture& Contexte) {
  // Later bases hold the record in its present layout, so it is read in one piece; only the older
  // layout needs the field by field copy.
  if (!Contexte.AnterieureA(1, 0, 1, 0)) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  uint8_t brut[36];
  Flux.Lire(brut, sizeof brut);
  // Offsets follow the old packing: identifier 0 to 3, code 4 to 10 (length byte and 6
  // characters), label 11 to 23 (length byte and 12 characters), flag at 24, then colour at 28 and
  // equivalence at 32. Bytes 25 to 27 are not used.
  std::memcpy(&r.Identifiant, brut, 4);
  std::memcpy(&r.Code, brut + 4, 7);
  std::memcpy(&r.Libelle, brut + 11, 13);
  // Only 12 characters were copied although the field now takes 20, so a greater length would
  // expose bytes that never came from the base.
  if (r.Libelle.Longueur > 12) throw EReadVekError("Longueur de chaîne invalide");
  r.Extraite = brut[24];
  std::memcpy(&r.Couleur, brut + 28, 4);
  std::memcpy(&r.MetaMatiere, brut + 32, 4);
}

}  // namespace

void ViderMatiere(TypeMatiere& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeMatiere));
  // A blank subject is not all zeros: Couleur has its own starting value, so clear the buffer
  // through this function rather than with a bare memset.
  Enregistrement.Couleur = 0x80000001u;
}

void DetruireTableMatieres() { DetruireTableEntite(TableMatieres); }

void CreerTableMatieres() {
  CreerTableEntite(TableMatieres, 4);
  auto* t = TableMatieres;
  // Two subjects may share a label or a code, but not both. Indexes 2 and 3 serve the search by
  // label or code, index 4 the walk over the subjects of an equivalence.
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->Libelle, sizeof t->Libelle, ComparaisonString);
  DefinirCle(t, 2, 2, &t->Code, sizeof t->Code, ComparaisonString);
  DefinirIndex(t, 3, 1, false);
  DefinirCle(t, 3, 1, &t->Code, sizeof t->Code, ComparaisonString);
  DefinirIndex(t, 4, 1, false);
  DefinirCle(t, 4, 1, &t->MetaMatiere, 4, ComparaisonCardinaux);
}

void EmpilerPositionMatieres() { EmpilerPositionEntite(TableMatieres, PileMatieres); }

void DepilerPositionMatieres() { DepilerPositionEntite(TableMatieres, PileMatieres); }

uint32_t NombreMatieres() { return NombreEntite(TableMatieres); }

int64_t TailleMatieres(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeMatiere)); }

void LireTableMatieres(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableAvecFusion<TypeMatiere>(
      Flux, n, Contexte, Contexte.AnterieureA(1, 0, 1, 0) ? 36 : sizeof(TypeMatiere), std::span<const ChampChaine>(Chaines),
      LireMatiere,
      [&](TypeMatiere r) {
        // The record is taken by value because resolving the equivalence rewrites it before the
        // insertion.
        ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
        InsererEnregistrement(TableMatieres, r);
      },
      [&](TypeMatiere r) {
        // A subject already present is only matched, and its references are left unresolved
        // because the record read is then dropped.
        if (FusionnerParIdentifiantOuCle(TableMatieres, r, SectionMatieres)) return;
        // A subject of the copy alone: added, with a yellow equivalence of its name when it has none here.
        ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
        *TableMatieres = r;
        // No default sub-subjects are created on this path. The identifier read stays in r while
        // AjouterMatiere numbers the buffer, so both are at hand for the correspondence; a refused
        // insertion is noted as 0.
        AjouterCorrespondance(SectionMatieres, r.Identifiant,
                              AjouterMatiere(0x0000FFFFu, false) ? TableMatieres->Identifiant : 0);
      });
}

void EcrireTableMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableMatieres, PileMatieres, std::span<const ReferenceChamp>(References));
}

void AjouterMatiereParDefaut() {
  EditionBase edition;
  if (TableMatieres == nullptr) return;
  ViderMatiere(*TableMatieres);
  // The counter stays advanced when the blank subject exists already.
  TableMatieres->Identifiant = static_cast<uint32_t>(++CompteurMatieres);
  // The blank label and code form a key like any other, so the unique index lets only one such
  // subject exist and a further call validates nothing.
  AjouterEnregistrement(TableMatieres);
  if (StatutTable == StatutTrouve) edition.Valider();
}

bool AjouterMatiere(uint32_t Couleur, bool SousMatieresParDefaut) {
  EditionBase edition;
  // The subject must be in the table before the rest: the equivalence and the sub-subjects are
  // attached to the current record.
  if (!AjouterEntite(TableMatieres, CompteurMatieres)) return false;
  // An equivalence already set by the caller is kept, and Couleur then has no effect.
  if (TableMatieres->MetaMatiere == 0) AjouterMetaMatiereDeLaMatiere(Couleur);
  if (SousMatieresParDefaut) AjouterSousMatieresParDefaut();
  edition.Valider();
  return true;
}

// Looks for an equivalence named like the current subject's label, creates it when there is none,
// and links the subject to it. Couleur is used only on creation: a subject "Maths" joining an
// existing "Maths" equivalence leaves that one's colour alone.
void AjouterMetaMatiereDeLaMatiere(uint32_t Couleur) {
  if (TableMatieres == nullptr || TableMetaMatieres == nullptr) return;
  uint32_t meta;
  {
    GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    ViderMetaMatiere(*TableMetaMatieres);
    TableMetaMatieres->Nom = TableMatieres->Libelle;
    ChercherCle(TableMetaMatieres, 2);
    bool trouvee = StatutTable == StatutTrouve;
    if (!trouvee) {
      // The buffer is rebuilt from blank, so the new record does not depend on what the failed
      // search left there.
      ViderMetaMatiere(*TableMetaMatieres);
      TableMetaMatieres->Nom = TableMatieres->Libelle;
      TableMetaMatieres->Couleur = Couleur;
      trouvee = AjouterMetaMatiere();
    }
    // The number must be read before the guard restores the former equivalence; 0 means that none
    // could be found or added, and the subject then stays as it was.
    meta = trouvee ? NumeroEnregistrement(TableMetaMatieres) : 0;
  }
  if (meta != 0) ChangerMetaMatiereMatiere(meta);
}

namespace {

// What the statistics update needs from a service, copied out so that later moves in the services
// table do not matter.
struct ServiceDeLaMatiere {
  uint32_t Professeur;
  uint32_t Niveau;
};

bool NoterServiceDeLaMatiere(void* Donnees) {
  static_cast<std::vector<ServiceDeLaMatiere>*>(Donnees)->push_back({TableServices->Professeur, NiveauDuService()});
  return false;
}

// A service of a class of that level teaches a subject of the equivalence.
bool ServiceDeClasseAuNiveau(uint32_t MetaMatiere, uint32_t Niveau) {
  if (TableServices == nullptr) return false;
  std::vector<uint32_t> services;
  // Numbers are collected first and examined afterwards, so the walk does not depend on what the
  // two lookups below do to the current service. Records without a class are left out, as are
  // deleted ones. The services position is not restored: ChangerMetaMatiereMatiere guards it
  // around its calls.
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0; EnregistrementSuivant(TableServices, 0))
    if (TableServices->EstService != 0 && TableServices->Supprime == 0 && TableServices->Classe != 0)
      services.push_back(NumeroEnregistrement(TableServices));
  for (uint32_t s : services) {
    AllerAEnregistrement(TableServices, s);
    if (MetaMatiereDuService() == MetaMatiere && NiveauDuService() == Niveau) return true;
  }
  return false;
}

// Clears the sums in the buffer only; the caller still has to write the record with
// ModifierEnregistrement.
void ViderSommes(TypeRelationProfMetaMatiere& r) {
  r.SommeMoyennes = 0;
  r.SommeEcartsHaut = 0;
  r.SommeEcartsBas = 0;
  r.SommeCoefficients = 0;
}

// Used as a callback on services, it starts an inner walk over the service's assignments and hands
// on the same index list, so all services fill one list.
bool NoterDevoirsDuService(void* Donnees) {
  ParcourirDevoirsDuService(NoterDevoirCourant, Donnees, false, nullptr, false, false, false);
  return false;
}

}  // namespace

// The Ecartis sums of these statistics records rebuilt from their teachers' assignments. Only
// these records: the Ecartis unit's per-teacher rebuild would delete and re-add all of them.
// A group's assignment is reached through the group record and each of its parts: it counts
// once, in the record that holds its share (that of its first linked service).
void RecalculerSommesProfMetaMatiere(const std::vector<uint32_t>& Enregistrements) {
  // The services and assignments get their positions back, but the statistics table does not: the
  // caller must guard it, as ChangerMetaMatiereMatiere does.
  if (TableRelationsProfMetaMatiere == nullptr || TableDevoirs == nullptr) return;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeDevoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  TypeTableauIndices devoirs;
  // All the sums are cleared and written before any assignment is added back. Doing both record by
  // record could wipe a share already added to a record that comes later in the list.
  for (uint32_t n : Enregistrements) {
    AllerAEnregistrement(TableRelationsProfMetaMatiere, n);
    if (StatutTable != StatutTrouve) continue;
    ViderSommes(*TableRelationsProfMetaMatiere);
    ModifierEnregistrement(TableRelationsProfMetaMatiere);
    ParcourirServicesDeLaRelationProfMetaMatiere(NoterDevoirsDuService, &devoirs);
  }
  for (uint32_t k = 1; k <= devoirs.Nombre; ++k) {
    AllerAEnregistrement(TableDevoirs, devoirs[k]);
    if (StatutTable != StatutTrouve || !ChercherStatistiquesDuDevoir(false)) continue;
    const uint32_t n = NumeroEnregistrement(TableRelationsProfMetaMatiere);
    // Only records cleared above may receive a share; another one still holds its sums and would
    // count the assignment twice. With records 4 and 9 to rebuild, an assignment whose share lies
    // in 12 is skipped.
    if (std::find(Enregistrements.begin(), Enregistrements.end(), n) != Enregistrements.end()) AjouterStatistiquesDevoir();
  }
}

// Moves the current subject to another equivalence and carries the change to the level links and
// statistics. Each path returns false, so the result says nothing about success; the calls here
// ignore it.
bool ChangerMetaMatiereMatiere(uint32_t Nouvelle) {
  EditionBase edition;
  if (TableMatieres == nullptr || NumeroEnregistrement(TableMatieres) == 0) return false;
  const uint32_t ancienne = TableMatieres->MetaMatiere;
  if (ancienne == Nouvelle) return false;
  TableMatieres->MetaMatiere = Nouvelle;
  // The subject is written before the checks on services below: with the old equivalence still
  // stored, its own services would keep the old level link in use.
  ModifierEnregistrement(TableMatieres);
  edition.Valider();
  if (TableServices == nullptr) return false;

  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  std::vector<ServiceDeLaMatiere> services;
  ParcourirServicesDeLaMatiere(NoterServiceDeLaMatiere, &services);
  std::vector<uint32_t> niveaux;
  // Each level is handled once and level 0 is dropped: services at levels 3, 0, 3 and 5 give 3 and
  // 5.
  for (const ServiceDeLaMatiere& s : services)
    if (s.Niveau != 0 && std::find(niveaux.begin(), niveaux.end(), s.Niveau) == niveaux.end()) niveaux.push_back(s.Niveau);

  if (TableRelationsNiveauMetaMatiere != nullptr) {
    GardePosition gardeMetaMatieres(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    GardePosition gardeRelationsNiveauMetaMatiere(EmpilerPositionRelationsNiveauMetaMatiere,
                                                  DepilerPositionRelationsNiveauMetaMatiere);
    for (uint32_t niveau : niveaux) {
      // The old link goes only when no class service of that level still teaches a subject of the
      // old equivalence; another subject may need it.
      if (ancienne != 0 && !ServiceDeClasseAuNiveau(ancienne, niveau)) {
        // The buffer holds the search key for index 2, so it is blanked before the level and the
        // equivalence are set.
        ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
        TableRelationsNiveauMetaMatiere->Niveau = niveau;
        TableRelationsNiveauMetaMatiere->MetaMatiere = ancienne;
        ChercherCle(TableRelationsNiveauMetaMatiere, 2);
        if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableRelationsNiveauMetaMatiere);
      }
      // No link to "no equivalence".
      if (Nouvelle != 0) {
        ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
        AjouterRelationNiveauMetaMatiere(niveau, Nouvelle);
      }
    }
  }

  if (TableRelationsProfMetaMatiere != nullptr) {
    GardePosition gardeRelationsProfMetaMatiere(EmpilerPositionRelationsProfMetaMatiere,
                                                DepilerPositionRelationsProfMetaMatiere);
    std::vector<uint32_t> notes;
    // Several services can share a teacher and a level, hence the same statistics record; each
    // number is listed once for the rebuild.
    const auto noter = [&notes] {
      const uint32_t n = NumeroEnregistrement(TableRelationsProfMetaMatiere);
      if (std::find(notes.begin(), notes.end(), n) == notes.end()) notes.push_back(n);
    };
    for (const ServiceDeLaMatiere& s : services) {
      if (s.Niveau == 0 || s.Professeur == 0) continue;
      // Both sides are rebuilt: if teacher 8 has the subject at level 3 and it passes from
      // equivalence 2 to 5, the records (8, 2, 3) and (8, 5, 3) are cleared and listed.
      if (ChercherRelationProfMetaMatiere(s.Professeur, ancienne, s.Niveau)) {
        ViderSommes(*TableRelationsProfMetaMatiere);
        ModifierEnregistrement(TableRelationsProfMetaMatiere);
        noter();
      }
      bool present = ChercherRelationProfMetaMatiere(s.Professeur, Nouvelle, s.Niveau);
      if (present) {
        ViderSommes(*TableRelationsProfMetaMatiere);
        ModifierEnregistrement(TableRelationsProfMetaMatiere);
      } else {
        ViderRelationProfMetaMatiere(*TableRelationsProfMetaMatiere);
        present = AjouterRelationProfMetaMatiere(s.Professeur, Nouvelle, s.Niveau);
      }
      if (present) noter();
    }
    // Run once after the loop, when the new records exist and the list is complete, since
    // assignments are shared out again only among the listed records.
    RecalculerSommesProfMetaMatiere(notes);
  }
  return false;
}

namespace {

bool OptionExiste() {
  if (TableRelationsMatiereEleve == nullptr) return false;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  const bool r = ParcourirElevesDeLaMatiere(RappelExistence, nullptr);
  return r;
}

bool SousMatiereUtiliseeRappel(void* Donnees) {
  // Assigns and returns the same value: the walk ends on the first sub-subject in use, so a later
  // unused one cannot put the flag back to false.
  return *static_cast<bool*>(Donnees) = SousMatiereEstUtilisee();
}

}  // namespace

// Looks for a service first, then a sub-subject in use, and tries the student options only if both
// fail. It works on the current subject, which must be set beforehand.
bool MatiereEstUtilisee() {
  if (TableMatieres == nullptr || NumeroEnregistrement(TableMatieres) == 0) return false;
  if (ParcourirServicesDeLaMatiere(RappelExistence, nullptr)) return true;
  bool utilisee = false;
  if (TableSousMatieres != nullptr) {
    GardePosition garde(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
    ParcourirSousMatieres(SousMatiereUtiliseeRappel, &utilisee);
  }
  return utilisee || OptionExiste();
}

// Lets the selection code test any subject by number without losing the current one; a record that
// is not found counts as unused.
bool MatiereEstUtiliseeParNumero(uint32_t Enregistrement) {
  if (TableMatieres == nullptr) return false;
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAEnregistrement(TableMatieres, Enregistrement);
  const bool r = StatutTable == StatutTrouve && MatiereEstUtilisee();
  return r;
}

namespace {

bool SupprimerSousMatiereRappel(void*) {
  SupprimerSousMatiere();
  return false;
}

}  // namespace

// Deletes what depends on the current subject, then the subject. Each walk starts from the current
// subject, so it must remain in the table until the end and is made current again by its number
// after the steps that may move it.
void SupprimerMatiere() {
  EditionBase edition;
  if (TableMatieres == nullptr) return;
  const uint32_t m = NumeroEnregistrement(TableMatieres);
  if (m == 0) return;
  SupprimerCoefficientsGenerauxDeLaMatiere();
  if (TableSousMatieres != nullptr) {
    GardePosition garde(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
    ParcourirSousMatieres(SupprimerSousMatiereRappel, nullptr);
  }
  AllerAEnregistrement(TableMatieres, m);
  if (TableServices != nullptr) {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    ParcourirServicesDeLaMatiere(SupprimerService, nullptr);
  }
  AllerAEnregistrement(TableMatieres, m);
  if (TableRelationsMatiereEleve != nullptr) {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    ParcourirElevesDeLaMatiere(SupprimerRelationMatiereEleveCourante, nullptr);
  }
  AllerAEnregistrement(TableMatieres, m);
  // Its formation links would pass to the next subject given its record number.
  ParcourirMEFDeLaMatiere(SupprimerRelationMatiereMEFCourante, nullptr);
  AllerAEnregistrement(TableMatieres, m);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableMatieres);
  edition.Valider();
}

void SupprimerMatiereParNumero(uint32_t Enregistrement) {
  if (TableMatieres == nullptr) return;
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAEnregistrement(TableMatieres, Enregistrement);
  if (StatutTable == StatutTrouve) SupprimerMatiere();
}

bool SupprimerSelectionMatieres(TypeTableauIndices& Selection) {
  const TextesSuppressionSelection t = TextesSuppressionFeminins(
      "KalMatie", "Matiere", QStringLiteral(" matiére"),
      QStringLiteral("Cette matière ne peut être supprimée car elle, ou ses sous-matières, sont utilisées dans des services !"),
      QStringLiteral("Ces matières ne peuvent être supprimées car elles, ou leurs sous-matières, sont utilisées dans des services !"));
  // The shared routine receives the usage test and the deletion in their by-number forms, both of
  // which restore the current subject.
  return SupprimerSelectionEntite(Selection, t, MatiereEstUtiliseeParNumero, SupprimerMatiereParNumero);
}

namespace {

// On success the equivalence is left current for the caller to read, and the former position in
// that table is not restored.
bool AllerMetaMatiereDeLaMatiere() {
  if (TableMatieres == nullptr || TableMetaMatieres == nullptr || TableMatieres->MetaMatiere == 0) return false;
  AllerAEnregistrement(TableMetaMatieres, TableMatieres->MetaMatiere);
  return StatutTable == StatutTrouve;
}

}  // namespace

// The colour shown for a subject is that of its equivalence, not its own Couleur field; 0 is
// returned when there is no equivalence.
uint32_t CouleurMatiere() { return AllerMetaMatiereDeLaMatiere() ? TableMetaMatieres->Couleur : 0; }

void NomMetaMatiereDeLaMatiere(QString& Nom) {
  Nom = AllerMetaMatiereDeLaMatiere() ? TableMetaMatieres->Nom.EnQString() : QString();
}

bool ParcourirMatieresDeLaMetaMatiere(FonctionRappel Rappel, void* Donnees) {
  if (TableMatieres == nullptr || TableMetaMatieres == nullptr) return false;
  const uint32_t meta = NumeroEnregistrement(TableMetaMatieres);
  if (meta == 0) return false;
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  // The buffer becomes the start key in index 4. The equivalence number was taken beforehand and
  // is captured by value, so the test holds even if the callback moves the equivalence table.
  ViderMatiere(*TableMatieres);
  TableMatieres->MetaMatiere = meta;
  const bool r = ParcourirIndex(TableMatieres, 4, [meta](const TypeMatiere& m) { return m.MetaMatiere == meta; }, Rappel,
                                Donnees);
  return r;
}

uint32_t NombreMatieresExtraites() {
  if (TableMatieres == nullptr) return 0;
  uint32_t n = 0;
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  // No index covers Extraite, so the whole table is visited.
  for (PremierEnregistrement(TableMatieres, 0); StatutTable > 0; EnregistrementSuivant(TableMatieres, 0))
    if (TableMatieres->Extraite != 0) ++n;
  return n;
}

// Leaves the subject found as the current one, so there is no guard. The text is cut to the
// field's capacity, 6 characters for a code and 20 for a label, before it serves as key.
bool ChercherMatiereParCodeOuLibelle(const QString& Texte, bool ParCode) {
  if (TableMatieres == nullptr || NombreMatieres() == 0) return false;
  ViderMatiere(*TableMatieres);
  uint32_t index = 2;
  if (ParCode) {
    TableMatieres->Code.Affecter(Texte.left(6));
    index = 3;
  } else {
    TableMatieres->Libelle.Affecter(Texte.left(20));
  }
  ChercherCle(TableMatieres, index);
  // When the search yields nothing the last subject in index order is taken, so a true result does
  // not prove an exact match. Record 1 is not accepted as a result, just as ModifierMatiere
  // refuses to change it.
  if (StatutTable <= 0) DernierEnregistrement(TableMatieres, index);
  return StatutTable > 0 && NumeroEnregistrement(TableMatieres) != 1;
}

// ---- What the subject list does to the subjects ----

namespace {

// Trailing, then leading blanks and tabs.
QString SansBlancs(const QString& Texte) {
  qsizetype fin = Texte.size();
  while (fin > 0 && (Texte[fin - 1] == u' ' || Texte[fin - 1] == u'\t')) --fin;
  // The leading scan stops at fin, so a text of blanks only gives an empty string. For "  AB " fin
  // is 4 and debut 2, which leaves the two characters "AB".
  qsizetype debut = 0;
  while (debut < fin && (Texte[debut] == u' ' || Texte[debut] == u'\t')) ++debut;
  return Texte.mid(debut, fin - debut);
}

// Writes one field of a subject; the unique (label, code) key refuses a repeated pair.
template <class Changer>
bool ModifierMatiere(uint32_t Matiere, Changer Changement) {
  EditionBase edition;
  if (TableMatieres == nullptr || Matiere <= 1) return false;
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAEnregistrement(TableMatieres, Matiere);
  if (StatutTable != StatutTrouve) return false;
  // The copy serves twice: to see whether anything changed, and to put the buffer back if the
  // write is refused.
  const TypeMatiere avant = *TableMatieres;
  Changement(*TableMatieres);
  // An identical value counts as success but writes nothing and does not validate the edit.
  if (std::memcmp(&avant, TableMatieres, sizeof avant) == 0) return true;
  ModifierEnregistrement(TableMatieres);
  if (StatutTable < 0) {
    *TableMatieres = avant;
    return false;
  }
  edition.Valider();
  return true;
}

}  // namespace

QString CodeProposeMatiere(const QString& Libelle) {
  // The system's upper case, accented letters included, as the alphabetical compare uses it.
  std::string code = QStringVersAnsi(Libelle.left(6));
  // The cast to uint8_t keeps accented bytes from becoming negative where char is signed. "Maths"
  // gives "MATHS".
  for (char& c : code) c = static_cast<char>(MajusculeAnsi(static_cast<uint8_t>(c)));
  return AnsiVersQString(code);
}

// Works on its own copy of the model, so trimming does not touch the caller's record. An empty
// label or code after trimming is refused before the table's buffer is changed.
bool CreerMatiere(const TypeMatiere& Modele) {
  if (TableMatieres == nullptr) return false;
  TypeMatiere m = Modele;
  m.Libelle.Affecter(SansBlancs(m.Libelle.EnQString()));
  m.Code.Affecter(SansBlancs(m.Code.EnQString()));
  if (m.Libelle.Longueur == 0 || m.Code.Longueur == 0) return false;
  m.Identifiant = 0;
  *TableMatieres = m;
  // The identifier is assigned on insertion, and default sub-subjects are added. The model's
  // equivalence is kept if set; otherwise one named like the label is found or created.
  return AjouterMatiere(0x0000FFFFu, true);
}

bool ChangerLibelleMatiere(uint32_t Matiere, const QString& Libelle) {
  // Blanks are removed before the cut, so leading ones do not use up the 20 characters.
  const QString l = SansBlancs(Libelle).left(20);
  if (l.isEmpty()) return false;
  return ModifierMatiere(Matiere, [&l](TypeMatiere& m) { m.Libelle.Affecter(l); });
}

bool ChangerCodeMatiere(uint32_t Matiere, const QString& Code) {
  const QString c = SansBlancs(Code).left(6);
  if (c.isEmpty()) return false;
  return ModifierMatiere(Matiere, [&c](TypeMatiere& m) { m.Code.Affecter(c); });
}

void AppliquerMetaMatiereMatieres(const TypeTableauIndices& Selection, uint32_t MetaMatiere) {
  EditionBase edition;
  // 0 is refused, so this cannot detach subjects from their equivalence.
  if (TableMatieres == nullptr || MetaMatiere == 0) return;
  {
    GardePosition gardeMetas(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
    // The selection counts from 1. Numbers without a record are skipped, and a subject that
    // already has this equivalence is left alone by ChangerMetaMatiereMatiere.
    for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
      AllerAEnregistrement(TableMatieres, Selection[i]);
      if (StatutTable == StatutTrouve) ChangerMetaMatiereMatiere(MetaMatiere);
    }
  }
  edition.Valider();
}

void AppliquerCouleurMatieres(const TypeTableauIndices& Selection, uint32_t Couleur) {
  EditionBase edition;
  if (TableMatieres == nullptr || TableMetaMatieres == nullptr) return;
  {
    GardePosition gardeMetas(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
    for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
      AllerAEnregistrement(TableMatieres, Selection[i]);
      if (StatutTable != StatutTrouve || TableMatieres->MetaMatiere == 0) continue;
      AllerAEnregistrement(TableMetaMatieres, TableMatieres->MetaMatiere);
      if (StatutTable != StatutTrouve) continue;
      // The colour belongs to the equivalence, so subjects outside the selection that share it
      // change too: recolouring one of two subjects linked to equivalence 4 recolours both.
      // Subjects without an equivalence are skipped.
      TableMetaMatieres->Couleur = Couleur;
      ModifierEnregistrement(TableMetaMatieres);
    }
  }
  edition.Valider();
}
