/*
 * Keeps the table of students: its indexes, its two file forms, adding, changing and deleting
 * students, walks over chosen students, and the names shown for them. Most functions work on the
 * current student, the record held in the TableEleves buffer, and report through the shared
 * StatutTable, so a call that moves the position must be followed by a return to the record. The
 * variants that take a record number save the position with a GardePosition, go to the record and
 * then act as for the current one. Deleting clears what hangs on the student before the record
 * itself, and the selections follow. Shown names pass through a step that adds a mark when several
 * students bear the same short name.
 */
#include "KalEleve.h"

#include "KalAbsence.h"
#include "KalAppreciation.h"
#include "KalClasse.h"
#include "KalDonneesProfesseur.h"
#include "KalEntite.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalGroupe.h"
#include "KalLieu.h"
#include "KalMEF.h"
#include "KalNoteDEleve.h"
#include "KalPays.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationEleveService.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "KalResponsable.h"
#include "KalService.h"
#include "KalTelephoneEleve.h"

#include "Interaction.h"
#include "Traduc.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

TypeEleve* TableEleves = nullptr;
TPile PileEleves;
// A reference into the shared array of last identifiers, so raising or lowering the counter
// changes that array directly.
int32_t& CompteurEleves = DerniersIdentifiants.Valeurs[22];

namespace {

// The text fields of the record, each by offset with its length, handed to the batch read of the
// table.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeEleve, Nom), 20},
    {offsetof(TypeEleve, Prenoms), 25},
    {offsetof(TypeEleve, NumeroNational), 11},
};

// Byte offset of yearly block k inside the record. Blocks are 20 bytes apart, so block 1 starts 20
// bytes after block 0; a change to the block's size must be carried here.
constexpr std::size_t DebutAnnee(int k) { return offsetof(TypeEleve, Annees) + 20 * static_cast<std::size_t>(k); }

// Where the record points to other tables: the offset of each field and the section it refers to.
// Reading resolves these fields and writing turns them back into identifiers from the same list,
// so a reference field left out here would pass through the file untranslated. Inside a yearly
// block the references stand at +0, +4, +8 and +12.
constexpr ReferenceChamp ReferencesEleve[] = {
    {offsetof(TypeEleve, LieuNaissance), SectionLieux},
    {offsetof(TypeEleve, Nationalite), SectionPays},
    {offsetof(TypeEleve, Statut), SectionEnumerations},
    {offsetof(TypeEleve, DernierEtablissement), SectionEtablissements},
    {offsetof(TypeEleve, Responsable), SectionResponsables},
    {offsetof(TypeEleve, ValeurResponsable1), SectionEnumerations},
    {offsetof(TypeEleve, ValeurResponsable2), SectionEnumerations},
    {DebutAnnee(0) + 0, SectionMEF},
    {DebutAnnee(0) + 4, SectionEtablissements},
    {DebutAnnee(0) + 8, SectionEnumerations},
    {DebutAnnee(0) + 12, SectionClasses},
    {DebutAnnee(1) + 0, SectionMEF},
    {DebutAnnee(1) + 4, SectionEtablissements},
    {DebutAnnee(1) + 8, SectionEnumerations},
    {DebutAnnee(1) + 12, SectionClasses},
};

// Reads one record in the form the file holds: whole in a full base, compact in a teacher's copy.
// The same test on EstCopieProfesseur decides the size in TailleEleves and the form in
// EcrireTableEleves; the three must agree or the following records are read out of step.
void LireEleve(TFluxLecture& Flux, TypeEleve& r) {
  if (!EstCopieProfesseur) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  uint8_t compact[TailleEleveCompact];
  Flux.Lire(compact, sizeof compact);
  DecompacterEleve(compact, r);
}

}  // namespace

void ViderEleve(TypeEleve& Enregistrement) {
  // An all-zero record also serves as the starting point of a key search, as in
  // ChercherEleveParNom.
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeEleve));
}

void DetruireTableEleves() { DetruireTableEntite(TableEleves); }

void CreerTableEleves() {
  CreerTableEntite(TableEleves, 5);
  auto* t = TableEleves;
  // The keys are given as addresses of fields in the table's own buffer. The class used in indexes
  // 3 and 4 is that of yearly block 1, the current one.
  uint32_t* classe = &t->Annees[1].Classe;
  DefinirIndex(t, 2, 3, true);
  DefinirCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 2, 2, &t->Prenoms, sizeof t->Prenoms, ComparaisonString);
  DefinirCle(t, 2, 3, &t->DateNaissance, 8, ComparaisonDates);
  DefinirIndex(t, 3, 3, false);
  DefinirCle(t, 3, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 3, 2, &t->Prenoms, sizeof t->Prenoms, ComparaisonString);
  DefinirCle(t, 3, 3, classe, 4, ComparaisonCardinaux);
  // Class first, then the names: the students of one class stand together in alphabetical order,
  // whereas index 3 sorts by name and uses the class last.
  DefinirIndex(t, 4, 3, false);
  DefinirCle(t, 4, 1, classe, 4, ComparaisonCardinaux);
  DefinirCle(t, 4, 2, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 4, 3, &t->Prenoms, sizeof t->Prenoms, ComparaisonString);
  DefinirIndex(t, 5, 1, false);
  DefinirCle(t, 5, 1, &t->NumeroExterne, 4, ComparaisonCardinaux);
}

void EmpilerPositionEleves() { EmpilerPositionEntite(TableEleves, PileEleves); }

void DepilerPositionEleves() { DepilerPositionEntite(TableEleves, PileEleves); }

uint32_t NombreEleves() { return NombreEntite(TableEleves); }

int64_t TailleEleves(int32_t n) {
  // The count is widened to 64 bits before the product, so a large table does not overflow 32
  // bits.
  return static_cast<int64_t>(n) * (EstCopieProfesseur ? TailleEleveCompact : sizeof(TypeEleve));
}

void LireTableEleves(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // The record size given here must be the number of bytes LireEleve takes from the stream. The
  // final step resolves the references and returns true for each record.
  LireTableEntiteEnLot(Flux, n, Contexte, TableEleves, SectionEleves, EstCopieProfesseur ? TailleEleveCompact : sizeof(TypeEleve),
                  ModeFusion::Identite, std::span<const ChampChaine>(Chaines), LireEleve, [&](TypeEleve& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(ReferencesEleve), Contexte);
                    return true;
                  });
}

void EcrireTableEleves(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  if (!EstCopieProfesseur) {
    EcrireTableEntite(Flux, Identifiants, TableEleves, PileEleves, std::span<const ReferenceChamp>(ReferencesEleve));
    return;
  }
  // References are turned into identifiers while the record still has its full layout, since the
  // offsets of ReferencesEleve mean nothing in the compact form. Packing therefore comes second.
  EcrireTableEntite(Flux, Identifiants, TableEleves, PileEleves, [](TFluxEcriture& F, TypeEleve& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(ReferencesEleve));
    uint8_t compact[TailleEleveCompact];
    CompacterEleve(r, compact);
    F.Ecrire(compact, sizeof compact);
  });
}

// Compact form: the head (identifier and names) as it is, then the current class, birth and
// sex, both yearly blocks, the date of entry and the last establishment.
void CompacterEleve(const TypeEleve& Eleve, uint8_t (&Compact)[TailleEleveCompact]) {
  // The pieces follow each other without a gap: 64 + 4 = 68, 68 + 20 = 88, 88 + 40 = 128, 128 + 8
  // = 136, 136 + 4 = 140 bytes. The offsets are those of the packed record, so moving a field of
  // TypeEleve means changing both this function and DecompacterEleve.
  const auto* e = reinterpret_cast<const uint8_t*>(&Eleve);
  std::memcpy(Compact, e, 64);
  // The current class is at 84 + 20 + 12 = 116: start of the yearly blocks, one block, then the
  // class in it. It is thus written twice, here and within the 40 bytes of the blocks.
  std::memcpy(Compact + 64, e + 116, 4);
  std::memcpy(Compact + 68, e + 64, 20);
  std::memcpy(Compact + 88, e + 84, 40);
  std::memcpy(Compact + 128, e + 124, 8);
  std::memcpy(Compact + 136, e + 136, 4);
}

void DecompacterEleve(const uint8_t (&Compact)[TailleEleveCompact], TypeEleve& Eleve) {
  auto* e = reinterpret_cast<uint8_t*>(&Eleve);
  // Clears the record first, because the compact form does not carry all of it: bytes 132 to 135,
  // for instance, have no source and stay zero.
  std::memset(e, 0, sizeof(TypeEleve));
  std::memcpy(e, Compact, 64);
  std::memcpy(e + 64, Compact + 68, 20);
  std::memcpy(e + 84, Compact + 88, 40);
  // Must come after the copy of the yearly blocks, which covers bytes 84 to 123: the class held at
  // 64 in the compact form then has the last word over the one inside the block.
  std::memcpy(e + 116, Compact + 64, 4);
  std::memcpy(e + 124, Compact + 128, 8);
  std::memcpy(e + 136, Compact + 136, 4);
}

TypeTableauIndices ElevesSelectionnes;
// Read from 1 to Nombre. An entry of 0 is a place whose student was deleted; the others keep their
// rank.
TypeTableauIndices SelectionOrdonneeEleves;

// Adds the student whose fields the caller has already put in the buffer, then places him in
// Classe; 0 means no class. On success he is current. On failure the identifier taken is given
// back and the edition is left without Valider.
bool AjouterEleve(uint32_t Classe) {
  EditionBase edition;
  if (TableEleves == nullptr) return false;
  TableEleves->Identifiant = static_cast<uint32_t>(++CompteurEleves);
  AjouterEnregistrement(TableEleves);
  if (StatutTable != StatutTrouve) {
    --CompteurEleves;
    return false;
  }
  // The number is kept because placing him in a class may move the current position; both ways out
  // below return to it.
  const uint32_t e = NumeroEnregistrement(TableEleves);
  // No class: nothing to place him in (in a base of the teacher edition, taking him out of
  // his class would delete him).
  if (Classe != 0 && !ChangerClasseEleve(e, Classe, true)) {
    // The class was refused: the record added a moment ago is deleted again, so no student without
    // his class is left behind.
    AllerAEnregistrement(TableEleves, e);
    if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableEleves);
    --CompteurEleves;
    return false;
  }
  AllerAEnregistrement(TableEleves, e);
  edition.Valider();
  return true;
}

bool AjouterEleve(const TypeEleve& r, uint32_t Classe) {
  if (TableEleves == nullptr) return false;
  // Overwrites the buffer with the given values; the identifier in r does not count, as the other
  // overload assigns a new one.
  std::memcpy(static_cast<void*>(TableEleves), &r, sizeof r);
  return AjouterEleve(Classe);
}

bool ModifierEleve(uint32_t Eleve, const TypeEleve& r) { return ModifierEntite(TableEleves, Eleve, r); }

void ChangerMEFEleve(uint32_t Eleve, uint32_t MEF) {
  EditionBase edition;
  if (TableEleves == nullptr) return;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, Eleve);
  // Nothing is written when the value is already the one asked for, and the edition is validated
  // only after a write that reports StatutAucun. The guard puts the caller's position back in
  // either case.
  if (StatutTable == StatutTrouve && TableEleves->Annees[1].MEF != MEF) {
    TableEleves->Annees[1].MEF = MEF;
    ModifierEnregistrement(TableEleves);
    if (StatutTable == StatutAucun) edition.Valider();
  }
}

void ChangerMEFEleveCourant() {
  if (TableEleves == nullptr || TableMEF == nullptr) return;
  ChangerMEFEleve(NumeroEnregistrement(TableEleves), NumeroEnregistrement(TableMEF));
}

bool EleveANotes() { return TableNotesDEleve != nullptr && TableEleves != nullptr && NombreNotesDeLEleve() > 0; }

bool EleveEstUtilise() { return EleveANotes(); }

bool EleveNumeroANotes(uint32_t Eleve) {
  if (TableEleves == nullptr) return false;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, Eleve);
  // The answer is worked out while the student is current, before the guard restores the caller's
  // position.
  const bool oui = StatutTable == StatutTrouve && EleveANotes();
  return oui;
}

bool EleveNumeroEstUtilise(uint32_t Eleve) { return EleveNumeroANotes(Eleve); }

namespace {

// The group links of the current student, taken out one by one (grades and per-class parts follow).
void RetirerDeSesGroupes() {
  if (TableRelationsGroupeEleve == nullptr) return;
  const uint32_t e = NumeroEnregistrement(TableEleves);
  std::vector<uint32_t> liens;
  {
    GardePosition garde(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
    // With the other fields at zero, the search lands on the first link of the student. Any
    // positive status is accepted, even without an exact match, so the loop checks the student
    // itself and stops at the first link of another one.
    ViderRelationGroupeEleve(*TableRelationsGroupeEleve);
    TableRelationsGroupeEleve->Eleve = e;
    ChercherCle(TableRelationsGroupeEleve, 3);
    while (StatutTable > 0 && TableRelationsGroupeEleve->Eleve == e) {
      liens.push_back(NumeroEnregistrement(TableRelationsGroupeEleve));
      EnregistrementSuivant(TableRelationsGroupeEleve, 3);
    }
  }
  // Removal starts once the walk is over: taking links out during it would change the index being
  // followed. Each removal may move the current student, hence the return to him.
  for (uint32_t l : liens) {
    RetirerEleveDuGroupeNumero(l);
    AllerAEnregistrement(TableEleves, e);
  }
}

bool NoterAppartenance(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableRelationsClasseEleve));
  // Returning false lets the walk go on; true would stop it. The memberships are gathered here and
  // deleted after the walk.
  return false;
}

bool SupprimerTelephone(void*) {
  SupprimerEnregistrement(TableTelephonesEleve);
  return false;
}

}  // namespace

// Deletes the current student with all that refers to him. Each helper works from the current
// student and may leave another position behind, so the function returns to record e between the
// steps. The record goes last, since the earlier steps still need it to find what to delete.
void SupprimerEleve() {
  if (TableEleves == nullptr) return;
  const uint32_t e = NumeroEnregistrement(TableEleves);
  if (e == 0) return;
  RetirerDeSesGroupes();
  AllerAEnregistrement(TableEleves, e);
  SupprimerAbsencesEleve();
  if (TableNotesDEleve != nullptr) {
    bool recalculer = true;
    SupprimerNotesDeLEleve(recalculer);
  }
  AllerAEnregistrement(TableEleves, e);
  if (TableRelationsEleveService != nullptr) ParcourirBonusMalusDeLEleve(SupprimerBonusMalusEleve, nullptr);
  AllerAEnregistrement(TableEleves, e);
  std::vector<uint32_t> appartenances;
  ParcourirClassesDeLEleve(NoterAppartenance, &appartenances, 0, AujourdhuiAppartenances());
  for (uint32_t a : appartenances) SupprimerAppartenanceNumero(a);
  AllerAEnregistrement(TableEleves, e);
  for (uint8_t annee : {uint8_t{0}, uint8_t{1}}) ParcourirMatieresDeLEleve(SupprimerRelationMatiereEleveCourante, nullptr, annee);
  AllerAEnregistrement(TableEleves, e);
  const uint32_t responsable = TableEleves->Responsable;
  // The responsible person goes with his last student. The count is taken while this student still
  // exists, so 1 means he is the only one; with a brother or sister it would be 2 and the person
  // stays.
  if (responsable != 0 && TableResponsables != nullptr && NombreElevesDuResponsable() == 1) {
    GardePosition garde(EmpilerPositionResponsables, DepilerPositionResponsables);
    AllerAEnregistrement(TableResponsables, responsable);
    if (StatutTable == StatutTrouve) SupprimerResponsable();
  }
  AllerAEnregistrement(TableEleves, e);
  if (TableTelephonesEleve != nullptr) ParcourirTelephonesDeLEleve(SupprimerTelephone, nullptr);
  AllerAEnregistrement(TableEleves, e);
  if (TableAppreciations != nullptr) ParcourirAppreciationsDeLEleve(SupprimerAppreciation, nullptr);
  AllerAEnregistrement(TableEleves, e);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableEleves);
  // The plain selection loses the entry altogether, while the ordered one below has it set to 0 so
  // that the ranks after it do not shift.
  RetirerElement(e, ElevesSelectionnes);
  // A deleted student keeps no rank: his record number may serve again.
  for (uint32_t i = 1; i <= SelectionOrdonneeEleves.Nombre; ++i)
    if (SelectionOrdonneeEleves[i] == e) SelectionOrdonneeEleves[i] = 0;
}

void SupprimerEleveNumero(uint32_t Eleve) {
  if (TableEleves == nullptr) return;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, Eleve);
  if (StatutTable == StatutTrouve) SupprimerEleve();
}

// Takes the current student out of his groups, then out of his class. When ProfesseurCourant is 1
// this deletes him with everything attached; otherwise the membership is closed at today's date
// and the student stays in the table.
void RetirerEleveDeSaClasse() {
  if (TableEleves == nullptr) return;
  const uint32_t e = NumeroEnregistrement(TableEleves);
  if (e == 0) return;
  RetirerDeSesGroupes();
  AllerAEnregistrement(TableEleves, e);
  if (ProfesseurCourant == 1)
    SupprimerEleve();
  else
    FermerAppartenanceClasse(0, AujourdhuiAppartenances());
}

void RetirerEleveNumero(uint32_t Eleve) {
  if (TableEleves == nullptr) return;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, Eleve);
  if (StatutTable == StatutTrouve) RetirerEleveDeSaClasse();
}

namespace {

bool Confirmer(const QString& Question, EnsembleBoutons Choix) {
  // Only an explicit yes counts; cancelling gives false like any other answer.
  return AfficherMessage(true, Question, QString(), GenreConfirmation, Choix) == mrYes;
}

}  // namespace

// Asks, then deletes the selected students; Selection holds student record numbers. False means
// nothing was deleted and the selection is unchanged.
bool SupprimerSelectionEleves(TypeTableauIndices& Selection) {
  EditionBase edition;
  if (Selection.Nombre == 0 || TableEleves == nullptr) return false;
  std::vector<uint32_t> notes, libres;
  // Splits the selection into students with grades and those without, which decides the question
  // asked. The two lists also hold the numbers apart from Selection, which shrinks during the
  // deletions.
  for (uint32_t i = 1; i <= Selection.Nombre; ++i) (EleveNumeroANotes(Selection[i]) ? notes : libres).push_back(Selection[i]);
  std::vector<uint32_t> supprimes;
  bool confirme = false;
  if (libres.empty()) {
    const QString question =
        Selection.Nombre == 1 ? QStringLiteral("Des notes sont définies pour cet élève. Voulez-vous vraiment le supprimer ?")
                              : QStringLiteral("Des notes sont définies pour ces élèves, Voulez-vous vraiment les supprimer ?");
    confirme = Confirmer(question, Boutons({BoutonOui, BoutonAnnuler}));
    if (confirme) supprimes = notes;
  } else if (!notes.empty()) {
    const QString question = QString::number(notes.size()) + Traduire("KalEleveEleve", QStringLiteral(" élève")) +
                             (notes.size() == 1 ? QStringLiteral(" est déjà noté. Voulez-vous vraiment le supprimer ?")
                                                : QStringLiteral("s sont déjà notés. Voulez-vous vraiment les supprimer ?"));
    // Three outcomes for a mixed selection. With 5 students of whom 2 have grades, yes deletes all
    // 5; no leads to a second question whose yes deletes the 3 others and leaves the 2 selected;
    // anything else deletes nothing.
    const int32_t reponse = AfficherMessage(true, question, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon}));
    if (reponse == mrYes) {
      confirme = true;
      supprimes = notes;
      supprimes.insert(supprimes.end(), libres.begin(), libres.end());
    } else if (reponse == mrNo &&
               Confirmer(QStringLiteral("Voulez-vous tout de même supprimer le reste de la sélection ?"),
                         Boutons({BoutonOui, BoutonAnnuler}))) {
      confirme = true;
      supprimes = libres;
    }
  } else {
    confirme = Confirmer(Traduire("KalEleveVoulezVousSupprimer", QStringLiteral("Voulez-vous supprimer la sélection ?")),
                         Boutons({BoutonOui, BoutonAnnuler}));
    if (confirme) supprimes = libres;
  }
  if (!confirme) return false;
  for (uint32_t e : supprimes) {
    SupprimerEleveNumero(e);
    RetirerElement(e, Selection);
  }
  edition.Valider();
  return true;
}

// Here Selection holds membership record numbers, not students. Students with grades are refused;
// the others are taken out after a confirmation, and Selection then keeps the refused memberships
// alone.
bool RetirerSelectionElevesDeLeurClasse(TypeTableauIndices& Selection) {
  EditionBase edition;
  if (Selection.Nombre == 0 || TableEleves == nullptr || TableRelationsClasseEleve == nullptr) return false;
  std::vector<uint32_t> libres;  // students
  TypeTableauIndices refusees;   // memberships
  uint32_t notes = 0;
  {
    GardePosition garde(EmpilerPositionRelationsClasseEleve, DepilerPositionRelationsClasseEleve);
    for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
      AllerAEnregistrement(TableRelationsClasseEleve, Selection[i]);
      // A membership that no longer exists is passed over and drops out of the selection at the
      // end.
      if (StatutTable != StatutTrouve) continue;
      const uint32_t e = TableRelationsClasseEleve->Eleve;
      if (EleveNumeroANotes(e)) {
        ++notes;
        // The membership number is kept for the selection, whereas the list of those to take out
        // holds student numbers, as RetirerEleveNumero expects.
        AjouterElement(Selection[i], refusees);
      } else {
        libres.push_back(e);
      }
    }
  }
  if (libres.empty()) {
    const QString texte =
        notes == 1 ? Traduire("KalElevePasRetireCarUtilise",
                              QStringLiteral("Des notes étant définies pour cet élève, il ne peut être retiré de sa classe !"))
                   : Traduire("KalElevePasRetiresCarUtilises",
                              QStringLiteral("Des notes étant définies pour ces élèves, ils ne peuvent être retirés de leur classe!"));
    AfficherMessage(true, texte, QString(), GenreInformation, Boutons({BoutonOK}));
    return false;
  }
  QString question;
  if (notes > 0)
    question = QString::number(notes) + Traduire("KalEleveEleve", QStringLiteral(" élève")) +
               (notes == 1 ? Traduire("KalEleveNeSeraPasRetire", QStringLiteral(" étant déjà noté ne sera pas retiré de sa classe !"))
                           : Traduire("KalEleveNeSerontPasRetires",
                                      QStringLiteral("s étant déjà notés ne seront pas retirés de leur classe !"))) +
               QStringLiteral("\r\n") +
               Traduire("KalEleveVoulezVousSupprimerLeReste",
                        QStringLiteral("Voulez-vous retirer le reste de la sélection de leur classe ?"));
  else if (libres.size() == 1)
    question = Traduire("KalEleveVoulezVousRetirerCet", QStringLiteral("Voulez-vous retirer cet éléve de sa classe ?"));
  else
    question = Traduire("KalEleveVoulezVousRetirerCes", QStringLiteral("Voulez-vous retirer ces élèves de leur classe ?"));
  if (!Confirmer(question, Boutons({BoutonOui, BoutonAnnuler}))) return false;
  for (uint32_t e : libres) RetirerEleveNumero(e);
  edition.Valider();
  ViderEnsemble(Selection);
  // The refused memberships become the new selection, so the user still sees who was left in
  // place.
  FusionnerEnsembles(refusees, Selection);
  return true;
}

// Places the table on a student by name in the order of index 2. First names and birth date are
// left empty, so the search aims at the start of that name; when it finds nothing, the last
// student in that order is taken. True means that some student is current: the name found is not
// compared with Texte.
bool ChercherEleveParNom(const QString& Texte) {
  if (TableEleves == nullptr) return false;
  ViderEleve(*TableEleves);
  // Cut to the 20 characters the name field holds.
  TableEleves->Nom.Affecter(Texte.left(20));
  ChercherCle(TableEleves, 2);
  if (StatutTable <= 0) DernierEnregistrement(TableEleves, 2);
  return StatutTable > 0 && TableEleves->Identifiant != 0;
}

namespace {

// Carries the date into the walk over the class parts and the answer out of it.
struct DonneesSuivi {
  TypeDate Date;
  bool Suit = false;
};

// The rules for one record with a class: in the class on the date, and in the group if it has one.
bool SuitPartie(const TypeService& Service, TypeDate Date) {
  // The group is checked first; without the table of group links, a record with a group counts as
  // not followed.
  if (Service.Groupe != 0 && (TableRelationsGroupeEleve == nullptr || !EleveDansGroupe(Service.Groupe))) return false;
  return EleveDansClasseALaDate(Service.Classe, Date);
}

bool SuitPartieCourante(void* Donnees) {
  auto& d = *static_cast<DonneesSuivi*>(Donnees);
  d.Suit = TableServices->Classe != 0 && SuitPartie(*TableServices, d.Date);
  // Returning the answer itself stops the walk at the first part the student follows.
  return d.Suit;
}

}  // namespace

// Tells whether the current student follows the service on the date. A record with a class is
// judged by itself; one without is followed as soon as one of its class parts is. A missing
// service gives false.
bool EleveSuitService(uint32_t Service, TypeDate Date) {
  if (TableServices == nullptr || TableEleves == nullptr) return false;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  bool suit = false;
  if (StatutTable == StatutTrouve) {
    // A copy, so that the checks do not depend on the buffer of the services table while they run.
    const TypeService s = *TableServices;
    if (s.Classe != 0) {
      suit = SuitPartie(s, Date);
    } else {
      DonneesSuivi d{Date};
      suit = ParcourirPartiesDeClasse(SuitPartieCourante, &d);
    }
  }
  return suit;
}

namespace {

// Wraps the caller's callback with the class to filter on, so that SiDeLaClasse can stand between
// the group's walk and the caller.
struct DonneesClasseDuGroupe {
  uint32_t Classe;
  TypeDate Aujourdhui;  // read once for the walk
  FonctionRappel Rappel;
  void* Donnees;
};

// A member in the part's class today by his memberships, as a class service lists its students.
bool SiDeLaClasse(void* Donnees) {
  auto& d = *static_cast<DonneesClasseDuGroupe*>(Donnees);
  // For a member outside the class the callback is not called and false lets the walk continue.
  // For the others the callback's own result decides whether it stops.
  return EleveDansClasseALaDate(d.Classe, d.Aujourdhui) && d.Rappel(d.Donnees);
}

}  // namespace

// A group service's students are those the screens show of the group.
bool ParcourirElevesDuService(FonctionRappel Rappel, void* Donnees) {
  // Walks the students of the current service in one of three ways: by the class when there is no
  // group, by the whole group when there is no class, and by the group's members filtered on the
  // class when the record has both. The result is that of the walk chosen.
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return false;
  const TypeService s = *TableServices;
  bool resultat = false;
  if (s.Groupe == 0) {
    if (TableClasses == nullptr) return false;
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, s.Classe);
    const TypeDate aujourdhui = AujourdhuiAppartenances();
    // The same day as both bounds limits the walk to those in the class on that day.
    if (StatutTable == StatutTrouve) resultat = ParcourirElevesDeLaClasse(Rappel, Donnees, aujourdhui, aujourdhui);
    return resultat;
  }
  if (TableGroupes == nullptr) return false;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  AllerAEnregistrement(TableGroupes, s.Groupe);
  if (StatutTable == StatutTrouve) {
    if (s.Classe == 0) {
      resultat = ParcourirElevesVusDuGroupe(Rappel, Donnees);
    } else {
      DonneesClasseDuGroupe d{s.Classe, AujourdhuiAppartenances(), Rappel, Donnees};
      resultat = ParcourirElevesDuGroupe(SiDeLaClasse, &d);
    }
  }
  return resultat;
}

namespace {

template <class FGarder>
bool ParcourirElevesSi(FonctionRappel Rappel, void* Donnees, FGarder&& Garder) {
  // Scans the whole table and notes the students that Garder accepts, then calls back for each. As
  // the list is complete before the first call, the callback may change or delete students without
  // disturbing the scan. Returns true when a callback stopped the walk.
  if (TableEleves == nullptr) return false;
  std::vector<uint32_t> liste;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  PremierEnregistrement(TableEleves, 0);
  while (StatutTable > 0) {
    if (Garder(*TableEleves)) liste.push_back(NumeroEnregistrement(TableEleves));
    EnregistrementSuivant(TableEleves, 0);
  }
  bool resultat = false;
  for (uint32_t e : liste) {
    AllerAEnregistrement(TableEleves, e);
    // Deleted by an earlier callback: skipped.
    if (StatutTable != StatutTrouve) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

}  // namespace

bool ParcourirElevesDuLieu(FonctionRappel Rappel, void* Donnees) {
  if (TableLieux == nullptr) return false;
  const uint32_t n = NumeroEnregistrement(TableLieux);
  return n != 0 && ParcourirElevesSi(Rappel, Donnees, [n](const TypeEleve& e) { return e.LieuNaissance == n; });
}

bool ParcourirElevesDuPays(FonctionRappel Rappel, void* Donnees) {
  if (TablePays == nullptr) return false;
  const uint32_t n = NumeroEnregistrement(TablePays);
  return n != 0 && ParcourirElevesSi(Rappel, Donnees, [n](const TypeEleve& e) { return e.Nationalite == n; });
}

bool ParcourirElevesDeLEtablissement(FonctionRappel Rappel, void* Donnees) {
  if (TableEtablissements == nullptr) return false;
  const uint32_t n = NumeroEnregistrement(TableEtablissements);
  // A student counts if the establishment is his last one or that of either yearly block; he is
  // visited once even if several match.
  return n != 0 && ParcourirElevesSi(Rappel, Donnees, [n](const TypeEleve& e) {
           return e.DernierEtablissement == n || e.Annees[0].Etablissement == n || e.Annees[1].Etablissement == n;
         });
}

bool ParcourirElevesDuMEF(FonctionRappel Rappel, void* Donnees) {
  if (TableMEF == nullptr) return false;
  const uint32_t n = NumeroEnregistrement(TableMEF);
  return n != 0 && ParcourirElevesSi(Rappel, Donnees, [n](const TypeEleve& e) { return e.Annees[0].MEF == n || e.Annees[1].MEF == n; });
}

bool ParcourirElevesDuResponsable(FonctionRappel Rappel, void* Donnees) {
  if (TableResponsables == nullptr) return false;
  const uint32_t n = NumeroEnregistrement(TableResponsables);
  return n != 0 && ParcourirElevesSi(Rappel, Donnees, [n](const TypeEleve& e) { return e.Responsable == n; });
}

bool ParcourirElevesDeLEnumeration(FonctionRappel Rappel, void* Donnees) {
  if (TableEnumerations == nullptr) return false;
  const uint32_t n = NumeroEnregistrement(TableEnumerations);
  const uint8_t genre = TableEnumerations->Genre;
  if (n == 0 || genre == 0) return false;
  return ParcourirElevesSi(Rappel, Donnees, [n, genre](const TypeEleve& e) {
    // The kind of the current value tells which fields can hold it: 1 the two values about
    // responsible persons, 2 the regime of either year, 3 the status. Any other kind matches no
    // student.
    switch (genre) {
      case 1: return e.ValeurResponsable1 == n || e.ValeurResponsable2 == n;
      case 2: return e.Annees[0].Regime == n || e.Annees[1].Regime == n;
      case 3: return e.Statut == n;
      default: return false;
    }
  });
}

uint32_t NombreElevesDuResponsable() {
  if (TableEleves == nullptr || TableResponsables == nullptr) return 0;
  const uint32_t n = TableEleves->Responsable;
  if (n == 0) return 0;
  int32_t nombre = 0;
  GardePosition garde(EmpilerPositionResponsables, DepilerPositionResponsables);
  // ParcourirElevesDuResponsable works from the current responsible person, so the student's own
  // is made current for the count and the caller's is put back afterwards.
  AllerAEnregistrement(TableResponsables, n);
  if (StatutTable == StatutTrouve) ParcourirElevesDuResponsable(RappelCompteur, &nombre);
  return static_cast<uint32_t>(nombre);
}

QString NomCourtEleve(const TypeEleve& Eleve) {
  QString texte = Eleve.Nom.EnQString();
  const QString prenoms = Eleve.Prenoms.EnQString();
  if (prenoms.isEmpty()) return texte;
  QString prenom = prenoms.left(1);
  // The first letter is kept as typed and the rest goes to lower case. "MARIE CLAIRE" has its
  // blank at index 5 and gives "Marie"; "LE ROY" has it at index 2, so the loop goes on and gives
  // "Le roy".
  for (qsizetype i = 1; i < prenoms.size(); ++i) {
    // A blank from the 4th character on ends the first name; after a short particle it stays.
    if (prenoms[i] == u' ' && i >= 3) break;
    prenom += prenoms[i].toLower();
  }
  return texte + u' ' + prenom;
}

namespace {

// The text after the current student's name: the buffer may hold a student being typed, so the
// stored record's text only while the buffer bears that record's name.
QString Distinguer(const QString& Texte) {
  const uint32_t n = NumeroEnregistrement(TableEleves);
  const auto* stocke = n != 0 ? static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, n)) : nullptr;
  if (stocke == nullptr) return Texte;
  // The same name and first names bear the same short name: no text made to compare.
  const bool memes = (stocke->Nom.Vue() == TableEleves->Nom.Vue() && stocke->Prenoms.Vue() == TableEleves->Prenoms.Vue()) ||
                     NomCourtEleve(*stocke) == NomCourtEleve(*TableEleves);
  // When the names differ, the text goes back bare and the observer of names is not told either,
  // as that happens in AvecDistinctionEleve.
  return memes ? AvecDistinctionEleve(Texte, n) : Texte;
}

}  // namespace

void NomPrenomEleve(QString& Texte) {
  Texte.clear();
  if (TableEleves == nullptr) return;
  Texte = Distinguer(NomCourtEleve(*TableEleves));
}

QString PrenomsEleve() { return TableEleves == nullptr ? QString() : Distinguer(TableEleves->Prenoms.EnQString()); }

QString NomPrenomsEleve() {
  if (TableEleves == nullptr) return {};
  const QString prenoms = TableEleves->Prenoms.EnQString();
  // Without first names the blank is left out too, so no text ends in a space.
  return Distinguer(prenoms.isEmpty() ? TableEleves->Nom.EnQString() : TableEleves->Nom.EnQString() + u' ' + prenoms);
}

// Gives a mark to each student of the list who shares his short name with another, case aside; a
// student alone with his name has no entry. A group gets one kind of mark for all: birth date,
// else national number, else identifier. If three namesakes have two equal birth dates, the date
// serves none of them, and one missing national number sends all three to the identifier.
std::map<uint32_t, QString> DistinctionsEleves(const std::vector<uint32_t>& Eleves) {
  std::map<uint32_t, QString> distinctions;
  if (TableEleves == nullptr) return distinctions;
  std::map<QString, std::vector<const TypeEleve*>> parNom;
  std::map<const TypeEleve*, uint32_t> numeros;
  for (uint32_t e : Eleves) {
    const auto* r = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, e));
    // Free record numbers and numbers given twice are passed over; a repeated student would
    // otherwise look like his own namesake.
    if (r == nullptr || numeros.count(r) != 0) continue;
    numeros[r] = e;
    parNom[NomCourtEleve(*r).toCaseFolded()].push_back(r);
  }
  for (const auto& [nom, memes] : parNom) {
    if (memes.size() < 2) continue;
    // Whether the field is known for each and differs between any two.
    auto distinct = [&memes](auto Champ) {
      std::vector<QString> vus;
      for (const TypeEleve* r : memes) {
        const QString v = Champ(*r);
        // One empty or repeated value is enough to rule the field out for the whole group.
        if (v.isEmpty() || std::find(vus.begin(), vus.end(), v) != vus.end()) return false;
        vus.push_back(v);
      }
      return true;
    };
    auto date = [](const TypeEleve& r) {
      // A date of zero or less, or one that is not valid, gives an empty text, which counts as
      // unknown.
      const QDate d = r.DateNaissance > 0 ? JoursVersDate(r.DateNaissance) : QDate();
      return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    auto ine = [](const TypeEleve& r) { return r.NumeroNational.EnQString().trimmed(); };
    for (const TypeEleve* r : memes)
      distinctions[numeros[r]] = distinct(date)  ? u'(' + date(*r) + u')'
                                 : distinct(ine) ? QStringLiteral("(INE %1)").arg(ine(*r))
                                                 : QStringLiteral("(n° %1)").arg(r->Identifiant);
  }
  return distinctions;
}

QString DistinctionEleve(uint32_t Eleve) {
  // Worked out again only when the students table changed.
  static const void* table = nullptr;
  static uint64_t version = 0;
  static std::map<uint32_t, QString> distinctions;
  if (TableEleves == nullptr) return {};
  // Both the table and its version are compared: a table created anew may have another address,
  // and a change in the same table shows in its version.
  if (table != TableEleves || version != VersionTable(TableEleves)) {
    std::vector<uint32_t> tous;
    // Record numbers start at 1 and may have gaps, where no stored record is returned.
    for (uint32_t n = 1; n <= NumeroMaximalTable(TableEleves); ++n)
      if (EnregistrementStocke(TableEleves, n) != nullptr) tous.push_back(n);
    distinctions = DistinctionsEleves(tous);
    table = TableEleves;
    version = VersionTable(TableEleves);
  }
  const auto i = distinctions.find(Eleve);
  return i != distinctions.end() ? i->second : QString();
}

namespace {
// A borrowed pointer that nothing here deletes; whoever sets it must replace it before the
// observer goes away.
TObservateurNomsEleves* ObservateurNoms = nullptr;
}  // namespace

TObservateurNomsEleves* FixerObservateurNomsEleves(TObservateurNomsEleves* Observateur) {
  // The former observer is returned so that the caller can put it back when done.
  TObservateurNomsEleves* ancien = ObservateurNoms;
  ObservateurNoms = Observateur;
  return ancien;
}

QString AvecDistinctionEleve(const QString& Nom, uint32_t Eleve) {
  // The observer hears of the student even when he needs no mark, since the name was shown all the
  // same.
  if (ObservateurNoms != nullptr) ObservateurNoms->EleveNomme(Eleve);
  const QString distinction = DistinctionEleve(Eleve);
  // The blank is put in only when both parts have text: "Martin Léa" with "(n° 12)" gives "Martin
  // Léa (n° 12)", and an empty name gives the mark alone.
  return distinction.isEmpty() || Nom.isEmpty() ? Nom + distinction : Nom + u' ' + distinction;
}

void NomClasseEleve(QString& Texte) {
  Texte.clear();
  // Takes the class from the student's buffer. The text is already cleared, so a student without
  // class, or whose class record is not found, gives an empty name.
  if (TableEleves == nullptr || TableClasses == nullptr || TableEleves->Annees[1].Classe == 0) return;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, TableEleves->Annees[1].Classe);
  if (StatutTable == StatutTrouve) Texte = TableClasses->Nom.EnQString();
}
