/*
 * Keeps the membership of students in groups and carries out what joining or leaving entails for
 * class links, notation, services and grades. Adding a link inserts the record, then gives the
 * student's class its place in the group; removing one first deletes his grades there and the
 * service parts that no classmate needs, then the link. A change of class replays the joining work
 * in each of his groups and drops the old class's parts if nothing kept depends on them. Many
 * helpers act on the current student, group or service, so callers must position those tables
 * first, and guards restore the shared positions.
 */
#include "KalRelationGroupeEleve.h"

#include "KalAppreciation.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalEntiteSelection.h"
#include "KalGroupe.h"
#include "KalNoteDEleve.h"
#include "KalRelationGroupeClasse.h"
#include "KalService.h"

#include "Interaction.h"
#include "Traduc.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

TypeRelationGroupeEleve* TableRelationsGroupeEleve = nullptr;
TPile PileRelationsGroupeEleve;
// Refers to a slot of the shared array of last identifiers, so a number given back after a failed
// insertion is given back there.
int32_t& CompteurRelationsGroupeEleve = DerniersIdentifiants.Valeurs[33];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationGroupeEleve, Eleve), SectionEleves},
    {offsetof(TypeRelationGroupeEleve, Groupe), SectionGroupes},
};

}  // namespace

void ViderRelationGroupeEleve(TypeRelationGroupeEleve& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationGroupeEleve));
}

void DetruireTableRelationsGroupeEleve() { DetruireTableEntite(TableRelationsGroupeEleve); }

void CreerTableRelationsGroupeEleve() {
  CreerTableEntite(TableRelationsGroupeEleve, 3);
  // Group then student: used to walk the members of a group and to test one exact membership.
  DefinirIndex(TableRelationsGroupeEleve, 2, 2, true);
  DefinirCle(TableRelationsGroupeEleve, 2, 1, &TableRelationsGroupeEleve->Groupe, 4, ComparaisonCardinaux);
  DefinirCle(TableRelationsGroupeEleve, 2, 2, &TableRelationsGroupeEleve->Eleve, 4, ComparaisonCardinaux);
  // Student then group: used to walk the groups of a student.
  DefinirIndex(TableRelationsGroupeEleve, 3, 2, false);
  DefinirCle(TableRelationsGroupeEleve, 3, 1, &TableRelationsGroupeEleve->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(TableRelationsGroupeEleve, 3, 2, &TableRelationsGroupeEleve->Groupe, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsGroupeEleve() { EmpilerPositionEntite(TableRelationsGroupeEleve, PileRelationsGroupeEleve); }

void DepilerPositionRelationsGroupeEleve() { DepilerPositionEntite(TableRelationsGroupeEleve, PileRelationsGroupeEleve); }

uint32_t NombreRelationsGroupeEleve() { return NombreEntite(TableRelationsGroupeEleve); }

int64_t TailleRelationsGroupeEleve(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationGroupeEleve)); }

void LireTableRelationsGroupeEleve(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // A plain load takes the links in bulk as they were saved, without creating service parts or
  // updating notation. Only a merge goes through AjouterRelationGroupeEleve.
  if (!Contexte.Fusion) {
    LireTableEntiteEnLot(Flux, n, Contexte, TableRelationsGroupeEleve, SectionRelationsGroupeEleve, sizeof(TypeRelationGroupeEleve), ModeFusion::Generique,
                    std::span<const ChampChaine>(), LireEnregistrementBrut<TypeRelationGroupeEleve>,
                    [&](TypeRelationGroupeEleve& r) {
                      ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
                      // Only the group is required here; a link whose student resolves to 0 is
                      // kept, unlike in the merge below.
                      return r.Groupe != 0;
                    });
    return;
  }
  // Merging a copy: a new link goes through the whole operation, so the group's services
  // get their parts for the student's class.
  VerifierNombreEnregistrements(Flux, n, sizeof(TypeRelationGroupeEleve));
  for (int32_t i = 0; i < n; ++i) {
    TypeRelationGroupeEleve r;
    LireEnregistrementBrut(Flux, r);
    // Kept aside because correspondences are recorded under the identifier found in the file,
    // whatever number the link receives here.
    const uint32_t ancien = r.Identifiant;
    // An identifier already in the table is mapped to itself and its record left as it is, so the
    // joining work is not repeated.
    if (ChercherParIdentifiant(TableRelationsGroupeEleve, ancien) == StatutTrouve) {
      AjouterCorrespondance(SectionRelationsGroupeEleve, ancien, ancien);
      continue;
    }
    ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
    // Without both ends there is no membership to create; the old identifier is mapped to 0.
    if (r.Eleve == 0 || r.Groupe == 0) {
      AjouterCorrespondance(SectionRelationsGroupeEleve, ancien, 0);
      continue;
    }
    // The new identifier is read from the table's buffer, which works because
    // AjouterRelationGroupeEleve goes back to its new link before it returns true. After a refusal
    // no correspondence is recorded.
    if (AjouterRelationGroupeEleve(r.Eleve, r.Groupe))
      AjouterCorrespondance(SectionRelationsGroupeEleve, ancien, TableRelationsGroupeEleve->Identifiant);
    VerifierLecture();
  }
}

void EcrireTableRelationsGroupeEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsGroupeEleve, PileRelationsGroupeEleve, std::span<const ReferenceChamp>(References));
}

namespace {

// The group records (no class) of the current group's services: group services and group sub-services.
bool NoterServiceDeGroupe(void* Donnees) {
  // Returning false lets the walk continue. Record numbers are noted rather than acted upon, so
  // services can be added once the walk is over.
  if (TableServices->Classe == 0) static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableServices));
  return false;
}

bool NoterPartieDeLaClasse(void* Donnees) {
  auto& d = *static_cast<std::pair<uint32_t, std::vector<uint32_t>>*>(Donnees);
  if (TableServices->Classe == d.first) d.second.push_back(NumeroEnregistrement(TableServices));
  return false;
}

// The current grade's assignment belongs to a service of the group *(uint32_t*)Donnees.
bool ServiceDuGroupe(void* Donnees) { return TableServices->Groupe == *static_cast<const uint32_t*>(Donnees); }

// Tells whether the current grade counts in the group: goes to its assignment, then looks for an
// attached service of that group. The position in the assignments is restored, since this runs
// inside walks over grades.
bool NoteDansLeGroupe(uint32_t Groupe) {
  GardePosition gardeDevoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  AllerAEnregistrement(TableDevoirs, TableNotesDEleve->Devoir);
  const bool oui = StatutTable == StatutTrouve && ParcourirServicesDuDevoir(ServiceDuGroupe, &Groupe);
  return oui;
}

// Shared by two uses of NoteDuGroupe: with Supprimer false it asks whether a grade exists, with
// Supprimer true it deletes them all. Trouve is set in both.
struct DonneesNotesGroupe {
  uint32_t Groupe;
  bool Supprimer;
  bool Trouve = false;
};

bool NoteDuGroupe(void* Donnees) {
  auto& d = *static_cast<DonneesNotesGroupe*>(Donnees);
  if (!NoteDansLeGroupe(d.Groupe)) return false;
  d.Trouve = true;
  // For the question, the first match settles it and true stops the walk. For the deletion, the
  // walk must go on to the student's other grades.
  if (!d.Supprimer) return true;
  bool recalculer = true;
  SupprimerNoteDEleve(recalculer);
  return false;
}

bool NoterGroupe(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableGroupes));
  return false;
}

// The members of the current group whose current class is Classe, counted up to Jusqua.
uint32_t MembresDeLaClasse(uint32_t Classe, uint32_t Jusqua) {
  // Read before the search, and used both as the key and as the end condition of the walk.
  const uint32_t g = NumeroEnregistrement(TableGroupes);
  uint32_t n = 0;
  GardePosition gardeRelationsGroupeEleve(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  ViderRelationGroupeEleve(*TableRelationsGroupeEleve);
  TableRelationsGroupeEleve->Groupe = g;
  ChercherCle(TableRelationsGroupeEleve, 2);
  // The cap avoids walking a whole group for a yes or no answer. With Jusqua at 2, a class with 30
  // members here gives 2, enough to know that a student is not alone; with 1 the result only says
  // whether there is a member.
  while (StatutTable > 0 && TableRelationsGroupeEleve->Groupe == g && n < Jusqua) {
    AllerAEnregistrement(TableEleves, TableRelationsGroupeEleve->Eleve);
    if (StatutTable == StatutTrouve && TableEleves->Annees[1].Classe == Classe) ++n;
    EnregistrementSuivant(TableRelationsGroupeEleve, 2);
  }
  return n;
}

// The parts for that class of the current group's services.
std::vector<uint32_t> PartiesDeLaClasse(uint32_t Classe) {
  // Returns record numbers, not positions, so the caller can delete the parts after the walk has
  // ended.
  std::pair<uint32_t, std::vector<uint32_t>> parties{Classe, {}};
  ParcourirServicesDuGroupe(NoterPartieDeLaClasse, &parties);
  return parties.second;
}

// Deleting a part takes the parts of its sub-services along: they may be gone already.
void SupprimerParties(const std::vector<uint32_t>& Parties) {
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  for (uint32_t p : Parties) {
    AllerAEnregistrement(TableServices, p);
    if (StatutTable == StatutTrouve) SupprimerService();
  }
}

// The current student's class takes its place in the current group: a link of the class to
// the group goes, the group's notation follows, and the first of his class gives each group
// record of the group's services a part for it.
void DonnerSaClasseAuGroupe() {
  // Needs the student and the group to be current, with the membership already stored. Both
  // numbers are copied first because the calls below work on the tables they come from.
  const uint32_t classe = TableEleves->Annees[1].Classe;
  const uint32_t groupe = NumeroEnregistrement(TableGroupes);
  SupprimerRelationGroupeClasse(classe, groupe);
  ActualiserNotationGroupe();
  // The student is already a member and counts himself, so being alone means his class has just
  // arrived. With a classmate present, the parts were made when the first one joined; without a
  // class, no part is made.
  if (TableServices == nullptr || !SeulEleveDeSaClasseDansLeGroupe()) return;
  std::vector<uint32_t> groupes;
  // Collected in full before anything is added, because the new parts belong to the same group and
  // would join the services being walked.
  ParcourirServicesDuGroupe(NoterServiceDeGroupe, &groupes);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  for (uint32_t g : groupes) {
    // Repeated on each turn, since the insertion of the previous part has replaced the service
    // buffer.
    AllerAEnregistrement(TableServices, g);
    if (StatutTable != StatutTrouve) continue;
    // The part starts as a copy of the group record, so it inherits its settings. The identifier
    // is cleared so as not to carry over the original's, and Parent is set to the copied record,
    // even when that record is a sub-service with a parent of its own.
    TypeService partie = *TableServices;
    partie.Identifiant = 0;
    partie.Parent = g;
    *TableServices = partie;
    // A part that exists already is refused as a duplicate.
    AjouterService(classe, groupe);
  }
}

// Carries the class and its parts through the untyped callback argument. Parties points to the
// caller's vector, which must outlive the walk.
struct DonneesPartiesLibres {
  uint32_t Classe;
  const std::vector<uint32_t>* Parties;
};

// Goes by the class the student has now. In SuivreClasseDansLesGroupes the moved student already
// has the new class, so his own grades do not match the old one.
bool NoteDeLaClasse(void* Donnees) {
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, TableNotesDEleve->Eleve);
  return StatutTable == StatutTrouve && TableEleves->Annees[1].Classe == *static_cast<const uint32_t*>(Donnees);
}

// True stops the walk at the first service outside the parts, which is enough to show that the
// assignment has another support.
bool HorsDesParties(void* Donnees) {
  const auto& parties = *static_cast<const std::vector<uint32_t>*>(Donnees);
  return std::find(parties.begin(), parties.end(), NumeroEnregistrement(TableServices)) == parties.end();
}

// The current assignment holds a grade of a student of the class, or hangs on the parts alone.
bool DevoirRetenu(void* Donnees) {
  auto& d = *static_cast<DonneesPartiesLibres*>(Donnees);
  // Checked first: a grade of the class keeps the assignment whatever other services it hangs on.
  if (TableNotesDEleve != nullptr && ParcourirNotesDuDevoir(NoteDeLaClasse, &d.Classe)) return true;
  // With parts 12 and 15, an assignment on 12 and 40 is not held, because the walk stops at 40;
  // one on 12 alone is held, since it would lose its last service. The const_cast only fits the
  // callback's signature: HorsDesParties reads the vector.
  return !ParcourirServicesDuDevoir(HorsDesParties, const_cast<std::vector<uint32_t>*>(d.Parties));
}

// An appreciation marked as deleted does not hold a part back.
bool AppreciationGardee(void*) { return TableAppreciations->Supprimee == 0; }

// The parts of a class can go without a grade, a comment or an assignment going with them.
bool PartiesLibres(const std::vector<uint32_t>& Parties, uint32_t Classe) {
  // One held assignment or kept appreciation on one part is enough to refuse them all. A part that
  // no longer exists is skipped, and an empty list counts as free.
  DonneesPartiesLibres d{Classe, &Parties};
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  for (uint32_t p : Parties) {
    AllerAEnregistrement(TableServices, p);
    if (StatutTable != StatutTrouve) continue;
    if (ParcourirDevoirsDuService(DevoirRetenu, &d, false, nullptr, false, true, false)) return false;
    // The walk over the assignments also visits their services, so the part is made current again
    // before its appreciations are examined.
    AllerAEnregistrement(TableServices, p);
    if (TableAppreciations != nullptr && ParcourirAppreciationsDuService(AppreciationGardee, nullptr)) return false;
  }
  return true;
}

}  // namespace

// Inserts the link, then applies its consequences for the group. On success the new link is
// current, while the students and groups are back where the caller had them.
bool AjouterRelationGroupeEleve(uint32_t Eleve, uint32_t Groupe) {
  EditionBase edition;
  if (TableRelationsGroupeEleve == nullptr || TableEleves == nullptr || TableGroupes == nullptr) return false;
  ViderRelationGroupeEleve(*TableRelationsGroupeEleve);
  TableRelationsGroupeEleve->Identifiant = static_cast<uint32_t>(++CompteurRelationsGroupeEleve);
  TableRelationsGroupeEleve->Groupe = Groupe;
  TableRelationsGroupeEleve->Eleve = Eleve;
  AjouterEnregistrement(TableRelationsGroupeEleve);
  // On a refusal, such as an existing membership, the number is given back and nothing in the
  // group is touched.
  if (StatutTable != StatutTrouve) {
    --CompteurRelationsGroupeEleve;
    return false;
  }
  const uint32_t lien = NumeroEnregistrement(TableRelationsGroupeEleve);
  {
    GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
    GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
    // DonnerSaClasseAuGroupe works on the current records, so the student and the group passed in
    // are made current, inside guards.
    AllerAEnregistrement(TableEleves, Eleve);
    AllerAEnregistrement(TableGroupes, Groupe);
    DonnerSaClasseAuGroupe();
  }
  // The class work searches this same table; going back to the link lets the merge read its
  // identifier.
  AllerAEnregistrement(TableRelationsGroupeEleve, lien);
  edition.Valider();
  return true;
}

bool AjouterRelationGroupeEleveCourante() {
  if (TableEleves == nullptr || TableGroupes == nullptr) return false;
  return AjouterRelationGroupeEleve(NumeroEnregistrement(TableEleves), NumeroEnregistrement(TableGroupes));
}

// Acts on the current link and leaves students and groups on that link's records;
// RetirerEleveDuGroupeNumero wraps it in guards for callers that must keep their place. The steps
// go from what depends on the membership to the link itself.
void RetirerEleveDuGroupe() {
  if (TableRelationsGroupeEleve == nullptr || TableEleves == nullptr || TableGroupes == nullptr) return;
  const uint32_t lien = NumeroEnregistrement(TableRelationsGroupeEleve);
  if (lien == 0) return;
  // A copy, because the steps below search this table and would replace the buffer.
  const TypeRelationGroupeEleve r = *TableRelationsGroupeEleve;
  AllerAEnregistrement(TableEleves, r.Eleve);
  AllerAEnregistrement(TableGroupes, r.Groupe);
  if (TableNotesDEleve != nullptr && TableDevoirs != nullptr && TableServices != nullptr && NumeroEnregistrement(TableEleves) != 0) {
    // Grades go first, while the services and assignments that tie them to the group are still
    // there to be found.
    DonneesNotesGroupe d{r.Groupe, true};
    ParcourirNotesDeLEleve(NoteDuGroupe, &d);
  }
  // Must be tested before the link is deleted, because the student is expected to count himself.
  // With one classmate left the count is 2 and the parts stay; after the deletion it would be 1
  // and the parts that classmate needs would be deleted.
  if (TableServices != nullptr && NumeroEnregistrement(TableGroupes) != 0 && SeulEleveDeSaClasseDansLeGroupe())
    SupprimerParties(PartiesDeLaClasse(TableEleves->Annees[1].Classe));
  // Located again by number, since the count of members has walked this table.
  AllerAEnregistrement(TableRelationsGroupeEleve, lien);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableRelationsGroupeEleve);
  // The notation is updated last, so that it is worked out without the student who has left.
  AllerAEnregistrement(TableGroupes, r.Groupe);
  if (StatutTable == StatutTrouve) ActualiserNotationGroupe();
}

void RetirerEleveDuGroupeNumero(uint32_t Lien) {
  if (TableRelationsGroupeEleve == nullptr) return;
  GardePosition gardeRelationsGroupeEleve(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
  AllerAEnregistrement(TableRelationsGroupeEleve, Lien);
  // A number that leads to no link is ignored, and the guards then simply restore the positions.
  if (StatutTable == StatutTrouve) RetirerEleveDuGroupe();
}

// A link counts as used when its student has a grade on an assignment of the group. Expects the
// link to be current, and gives false when the student cannot be found.
bool RelationGroupeEleveEstUtilisee() {
  if (TableRelationsGroupeEleve == nullptr || TableEleves == nullptr || TableNotesDEleve == nullptr || TableDevoirs == nullptr)
    return false;
  const TypeRelationGroupeEleve r = *TableRelationsGroupeEleve;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, r.Eleve);
  // Supprimer is false: the walk stops at the first grade found and deletes nothing.
  DonneesNotesGroupe d{r.Groupe, false};
  if (StatutTable == StatutTrouve) ParcourirNotesDeLEleve(NoteDuGroupe, &d);
  return d.Trouve;
}

bool RelationGroupeEleveNumeroEstUtilisee(uint32_t Lien) {
  if (TableRelationsGroupeEleve == nullptr) return false;
  GardePosition gardeRelationsGroupeEleve(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
  AllerAEnregistrement(TableRelationsGroupeEleve, Lien);
  const bool oui = StatutTable == StatutTrouve && RelationGroupeEleveEstUtilisee();
  return oui;
}

// Removes the selected links that carry no grade, after confirmation. The messages speak of a
// single student, so the selection is expected to hold the links of one student to several groups.
// Gives true only when the removal was carried out.
bool SupprimerSelectionRelationsGroupeEleve(TypeTableauIndices& Selection) {
  EditionBase edition;
  if (Selection.Nombre == 0 || TableRelationsGroupeEleve == nullptr) return false;
  TypeTableauIndices gardes;
  std::vector<uint32_t> libres;
  // The selection is numbered from 1. It is sorted into links to keep and links to remove before
  // the user is asked, since the wording depends on both.
  for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
    if (RelationGroupeEleveNumeroEstUtilisee(Selection[i]))
      AjouterElement(Selection[i], gardes);
    else
      libres.push_back(Selection[i]);
  }
  // Everything selected has grades, so there is nothing to confirm: the user is informed and the
  // selection stays as it was.
  if (libres.empty()) {
    const QString texte =
        gardes.Nombre == 1
            ? Traduire("KalRelationGroupeElevePasSupprimeeCarUtilisee",
                       QStringLiteral("Cet élève étant noté dans ce groupe, il ne peut en être retiré !"))
            : Traduire("KalRelationGroupeElevePasSupprimeesCarUtilisees",
                       QStringLiteral("Cet élève étant noté dans ces groupes, il ne peut en être retiré !"));
    AfficherMessage(true, texte, QString(), GenreInformation, Boutons({BoutonOK}));
    return false;
  }
  QString question;
  if (gardes.Nombre > 0)
    question = Traduire("KalRelationGroupeEleveCetEleveEtantNoteDans", QStringLiteral("Cet élève étant noté dans ")) +
               QString::number(gardes.Nombre) +
               Traduire("KalRelationGroupeEleveNeSeraPasSupprimee", QStringLiteral(" de ces groupes, il ne pourra en être retiré !")) +
               QStringLiteral("\r\n") +
               Traduire("KalRelationGroupeEleveVoulezVousSupprimerLeReste",
                        QStringLiteral("Voulez-vous le supprimer des autres groupes sélectionnés ?"));
  else
    question = Traduire("KalRelationGroupeEleveVoulezVousSupprimer",
                        libres.size() == 1 ? QStringLiteral("Voulez-vous supprimer cet élève de ce groupe ?")
                                           : QStringLiteral("Voulez-vous supprimer cet élève de ces groupes ?"));
  // Any answer but yes leaves both the links and the selection unchanged.
  if (AfficherMessage(true, question, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler})) != mrYes)
    return false;
  for (uint32_t l : libres) RetirerEleveDuGroupeNumero(l);
  edition.Valider();
  // Emptied first so that the numbers of removed links do not linger. From five links, two of them
  // with grades, three are removed and the selection ends up holding those two.
  ViderEnsemble(Selection);
  FusionnerEnsembles(gardes, Selection);
  return true;
}

bool EleveDansGroupe(uint32_t Groupe) {
  if (TableRelationsGroupeEleve == nullptr || TableEleves == nullptr) return false;
  GardePosition gardeRelationsGroupeEleve(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
  ViderRelationGroupeEleve(*TableRelationsGroupeEleve);
  TableRelationsGroupeEleve->Groupe = Groupe;
  TableRelationsGroupeEleve->Eleve = NumeroEnregistrement(TableEleves);
  ChercherCle(TableRelationsGroupeEleve, 2);
  // Both parts of the key are filled in, so only an exact match means membership; a positive
  // status could be another student of the group.
  const bool oui = StatutTable == StatutTrouve;
  return oui;
}

namespace {

// The links on the index whose leading reference is Valeur; the other end made current in Table.
template <class T>
bool ParcourirLiens(uint32_t Index, uint32_t Valeur, T* Table, FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsGroupeEleve == nullptr || Table == nullptr || Valeur == 0) return false;
  // Filled completely and the position restored before the callbacks run, which lets a callback
  // add or remove memberships.
  std::vector<uint32_t> cibles;
  {
    GardePosition gardeRelationsGroupeEleve(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
    ViderRelationGroupeEleve(*TableRelationsGroupeEleve);
    (Index == 2 ? TableRelationsGroupeEleve->Groupe : TableRelationsGroupeEleve->Eleve) = Valeur;
    ChercherCle(TableRelationsGroupeEleve, Index);
    // Index 2 compares the group and collects students, index 3 the reverse. The field tested must
    // be the leading one of the index, or the walk would stop too early or run on.
    while (StatutTable > 0 && (Index == 2 ? TableRelationsGroupeEleve->Groupe : TableRelationsGroupeEleve->Eleve) == Valeur) {
      cibles.push_back(Index == 2 ? TableRelationsGroupeEleve->Eleve : TableRelationsGroupeEleve->Groupe);
      EnregistrementSuivant(TableRelationsGroupeEleve, Index);
    }
  }
  return VisiterEnregistrements(Table, cibles, Rappel, Donnees);
}

}  // namespace

bool ParcourirElevesDuGroupe(FonctionRappel Rappel, void* Donnees) {
  if (TableGroupes == nullptr) return false;
  return ParcourirLiens(2, NumeroEnregistrement(TableGroupes), TableEleves, Rappel, Donnees);
}

uint32_t NombreElevesDuGroupe() {
  int32_t n = 0;
  ParcourirElevesDuGroupe(RappelCompteur, &n);
  return static_cast<uint32_t>(n);
}

bool ParcourirGroupesDeLEleve(FonctionRappel Rappel, void* Donnees) {
  if (TableEleves == nullptr) return false;
  return ParcourirLiens(3, NumeroEnregistrement(TableEleves), TableGroupes, Rappel, Donnees);
}

bool SeulEleveDeSaClasseDansLeGroupe() {
  if (TableEleves == nullptr || TableGroupes == nullptr || TableRelationsGroupeEleve == nullptr) return false;
  const uint32_t classe = TableEleves->Annees[1].Classe;
  // Counting to 2 is enough. A count of 0 also gives true, so the answer means what it says only
  // if the current student is a member. A student without a class is never the only one of it.
  return classe != 0 && MembresDeLaClasse(classe, 2) < 2;
}

// To be called once the current student's record holds his new class: that class is read from the
// table, and the old one can only come from the argument.
void SuivreClasseDansLesGroupes(uint32_t AncienneClasse) {
  if (TableEleves == nullptr || TableGroupes == nullptr || TableRelationsGroupeEleve == nullptr) return;
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  if (eleve == 0) return;
  std::vector<uint32_t> groupes;
  // Gathered beforehand because the loop changes the current group and works on the links.
  ParcourirGroupesDeLEleve(NoterGroupe, &groupes);
  {
    GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
    for (uint32_t g : groupes) {
      AllerAEnregistrement(TableGroupes, g);
      if (StatutTable != StatutTrouve) continue;
      // The work on the previous group may have moved the student table, and
      // DonnerSaClasseAuGroupe reads the current student.
      AllerAEnregistrement(TableEleves, eleve);
      DonnerSaClasseAuGroupe();
      // One remaining member of the old class is enough to keep its parts. This also covers an
      // unchanged class: the student himself is then counted and nothing is deleted.
      if (AncienneClasse == 0 || TableServices == nullptr || MembresDeLaClasse(AncienneClasse, 1) > 0) continue;
      const std::vector<uint32_t> parties = PartiesDeLaClasse(AncienneClasse);
      // More cautious than RetirerEleveDuGroupe, which deletes the parts without this check: here
      // parts with kept grades, appreciations or assignments stay in place.
      if (PartiesLibres(parties, AncienneClasse)) SupprimerParties(parties);
    }
  }
  // Leaves the student current for the caller, whatever the loop has visited.
  AllerAEnregistrement(TableEleves, eleve);
}
