/*
 * Keeps the students' absences in a table and measures them in half-days. The functions share one
 * current record: they fill or read the buffer behind TableAbsences, move it by search or record
 * number, and read StatutTable to learn how the last table call went. A new absence goes through a
 * cut of the older ones, an insertion, then a join with its neighbours, so that one student's
 * absences stay apart. Walks hand the current record to a callback and have already located the
 * next one. Durations are measured from the slots of the day, and the stored Duree, which may
 * differ from the measure, is what totals add up.
 */
#include "KalAbsence.h"

#include "KalEleve.h"
#include "KalEntite.h"
#include "KalJourFerie.h"
#include "KalMotifDAbsence.h"
#include "KalPeriode.h"
#include "KalSequenceAbsence.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

// Both the handle passed to the table calls and the buffer of the current record: a search or a
// move overwrites its fields, so copy what must outlive it.
TypeAbsence* TableAbsences = nullptr;
TPile PileAbsences;
// A reference into the shared array of last identifiers: changing it changes that array.
int32_t& CompteurAbsences = DerniersIdentifiants.Valeurs[41];

namespace {

// These two fields hold record numbers in memory; loading and writing use this list to convert
// them.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeAbsence, Eleve), SectionEleves},
    {offsetof(TypeAbsence, Motif), SectionMotifsDAbsence},
};

// Before 1.0.10.0: 40 bytes, first and last day with the slot numbers of the start and the end.
void LireAbsence(TFluxLecture& Flux, TypeAbsence& r, const ContexteLecture& Contexte) {
  if (!Contexte.AnterieureA(1, 0, 10, 0)) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  r.Identifiant = Flux.LireEntier();
  r.Eleve = Flux.LireEntier();
  r.Motif = Flux.LireEntier();
  TypeDate premier = Flux.LireReel();
  TypeDate dernier = Flux.LireReel();
  int32_t debut = Flux.LireEntier();
  int32_t fin = Flux.LireEntier();
  // The fields read above take 36 bytes (five integers, two dates); skipping 4 more reaches the 40
  // bytes of an old record, so the next one is read from its start.
  Flux.Sauter(4);
  r.Debut = premier + HeureDeTexte(HeureDebutCreneau(debut));
  r.Fin = dernier + HeureDeTexte(HeureFinCreneau(fin));
  // The old layout has no duration, so it is measured here, once both ends are set.
  r.Duree = DureeAbsence(r);
}

// The reasons are not merged: a copy's absence designates the open base's reason of that identifier.
void MotifDeLaBaseOuverte(TypeAbsence& r) {
  const uint32_t id = static_cast<uint32_t>(r.Motif);
  // Cleared before the search, so a reason unknown to the open base leaves 0, not a foreign
  // identifier.
  r.Motif = 0;
  if (id == 0 || TableMotifsDAbsence == nullptr) return;
  GardePosition garde(EmpilerPositionMotifsDAbsence, DepilerPositionMotifsDAbsence);
  if (ChercherParIdentifiant(TableMotifsDAbsence, id) == StatutTrouve)
    r.Motif = static_cast<int32_t>(NumeroEnregistrement(TableMotifsDAbsence));
}

uint32_t EleveCourant() { return TableEleves == nullptr ? 0 : NumeroEnregistrement(TableEleves); }

// Positions index 2 (by start) or 3 (by end) on the student's first absence at or after the date.
void ChercherAbsence(uint32_t Index, uint32_t Eleve, TypeDate Date) {
  // Overwrites the current record's buffer with the search key: callers that must keep their
  // position hold a GardePosition around it.
  ViderAbsence(*TableAbsences);
  TableAbsences->Eleve = static_cast<int32_t>(Eleve);
  if (Index == 2)
    TableAbsences->Debut = Date;
  else
    TableAbsences->Fin = Date;
  ChercherCle(TableAbsences, Index);
}

// A search or a step may land on the next student's record, since the indexes run on from one
// student to another; both the status and the student must be tested.
bool AbsenceDe(uint32_t Eleve) { return StatutTable > 0 && static_cast<uint32_t>(TableAbsences->Eleve) == Eleve; }

// Calls the callback with the current absence, the next one in the index located first.
// False when the walk is over (callback stop or no next absence).
bool AppelerEtAvancer(uint32_t Index, FonctionRappel Rappel, void* Donnees, bool& Resultat) {
  // The next record is noted by number before the callback runs, because the callback may delete
  // the current one or change its keys, and stepping from it afterwards would fail. A zero in
  // suivant marks the end of the index.
  const uint32_t courant = NumeroEnregistrement(TableAbsences);
  EnregistrementSuivant(TableAbsences, Index);
  const uint32_t suivant = StatutTable > 0 ? NumeroEnregistrement(TableAbsences) : 0;
  AllerAEnregistrement(TableAbsences, courant);
  Resultat = Rappel(Donnees);
  if (Resultat || suivant == 0) return false;
  AllerAEnregistrement(TableAbsences, suivant);
  return StatutTable > 0;
}

// Writes the buffer back over the current record; the edition is validated when the table reports
// StatutAucun, whereas an insertion reports StatutTrouve.
void Modifier() {
  EditionBase edition;
  ModifierEnregistrement(TableAbsences);
  if (StatutTable == StatutAucun) edition.Valider();
}

}  // namespace

void ViderAbsence(TypeAbsence& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeAbsence));
}

void DetruireTableAbsences() { DetruireTableEntite(TableAbsences); }

void CreerTableAbsences() {
  CreerTableEntite(TableAbsences, 4);
  // The student comes first in indexes 2 and 3, so his absences are contiguous. Index 2 orders
  // them by start, for walks and joins; index 3 by end, to find those still running at a given
  // moment.
  DefinirIndex(TableAbsences, 2, 2, false);
  DefinirCle(TableAbsences, 2, 1, &TableAbsences->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(TableAbsences, 2, 2, &TableAbsences->Debut, sizeof(TypeDate), ComparaisonDates);
  DefinirIndex(TableAbsences, 3, 2, false);
  DefinirCle(TableAbsences, 3, 1, &TableAbsences->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(TableAbsences, 3, 2, &TableAbsences->Fin, sizeof(TypeDate), ComparaisonDates);
  // Gathers the absences of one reason, for ParcourirAbsencesDeMotif.
  DefinirIndex(TableAbsences, 4, 1, false);
  DefinirCle(TableAbsences, 4, 1, &TableAbsences->Motif, 4, ComparaisonCardinaux);
}

void EmpilerPositionAbsences() { EmpilerPositionEntite(TableAbsences, PileAbsences); }

void DepilerPositionAbsences() { DepilerPositionEntite(TableAbsences, PileAbsences); }

uint32_t NombreAbsences() { return NombreEntite(TableAbsences); }

// The product is made in 64 bits: from 67,108,864 records of 32 bytes it no longer fits a signed
// 32-bit integer.
int64_t TailleAbsences(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeAbsence)); }

void LireTableAbsences(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // The count is checked against the record size of the version being read, 40 bytes for the old
  // layout.
  VerifierNombreEnregistrements(Flux, n, Contexte.AnterieureA(1, 0, 10, 0) ? 40 : sizeof(TypeAbsence));
  const uint32_t origine = static_cast<uint32_t>(DerniersIdentifiantsOrigine[SlotDeSection(SectionAbsences)]);
  for (int32_t i = 0; i < n; ++i) {
    TypeAbsence r;
    ViderAbsence(r);
    LireAbsence(Flux, r, Contexte);
    // A plain load keeps the identifiers of the file; a merge goes through AjouterAbsence, which
    // gives new ones.
    if (!Contexte.Fusion) {
      ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
      InsererEnregistrement(TableAbsences, r);
    } else {
      const uint32_t ancien = static_cast<uint32_t>(r.Identifiant);
      // Above the origin's counter the copy made it: the school's absence of that
      // identifier is another one.
      const bool faiteDansLaCopie = ancien > origine;
      // With an origin counter of 120, absence 130 was made in the copy and is added even if the
      // open base has its own 130; absence 80 is added if the open base no longer has an 80, and
      // left alone otherwise.
      if (faiteDansLaCopie || ChercherParIdentifiant(TableAbsences, ancien) != StatutTrouve) {
        MotifDeLaBaseOuverte(r);
        // An absence whose student cannot be matched in the open base is dropped.
        if (ChampVersEnregistrement(&r.Eleve, SectionEleves, Contexte.Fusion)) {
          // The buffer is filled after the search by identifier, which works on the same table and
          // would overwrite it.
          std::memcpy(static_cast<void*>(TableAbsences), &r, sizeof r);
          // AjouterAbsence has just raised the counter to the new identifier, which is recorded
          // against the old one.
          if (AjouterAbsence()) AjouterCorrespondance(SectionAbsences, ancien, static_cast<uint32_t>(CompteurAbsences));
        }
      }
    }
    VerifierLecture();
  }
}

void EcrireTableAbsences(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableAbsences, PileAbsences, std::span<const ReferenceChamp>(References));
}

bool AjouterAbsence() {
  EditionBase edition;
  if (TableAbsences == nullptr) return false;
  // The identifier is taken before the insertion and given back on refusal, so a failure leaves no
  // gap in the numbering.
  TableAbsences->Identifiant = ++CompteurAbsences;
  AjouterEnregistrement(TableAbsences);
  if (StatutTable != StatutTrouve) {
    --CompteurAbsences;
    return false;
  }
  edition.Valider();
  return true;
}

// Pairs records by exact content. If 5 and 6 were two identical absences, the counter stood at 10
// and the import made them again as 11 and 12, they take back 5 and 6 and the counter returns to
// 10; an unmatched 13 would leave it at 13.
void ReprendreIdentifiantsAbsences(TypeAbsence* Anciennes, int32_t CompteurAvant) {
  if (TableAbsences == nullptr || Anciennes == nullptr) return;
  using Contenu = std::tuple<int32_t, int32_t, TypeDate, TypeDate, float>;
  // The records are packed: each is copied before its fields are read.
  const auto lire = [](void* Table, uint32_t k, TypeAbsence& a) {
    // A record number with nothing stored gives null and is skipped by both loops.
    const void* r = EnregistrementStocke(Table, k);
    if (r != nullptr) std::memcpy(static_cast<void*>(&a), r, sizeof a);
    return r != nullptr;
  };
  const auto contenu = [](const TypeAbsence& a) {
    return Contenu{int32_t{a.Eleve}, int32_t{a.Motif}, TypeDate{a.Debut}, TypeDate{a.Fin}, float{a.Duree}};
  };
  // A multimap, because two absences may have the same content and both identifiers must be kept.
  std::multimap<Contenu, int32_t> anciennes;
  TypeAbsence a;
  for (uint32_t k = 1; k <= NumeroMaximalTable(Anciennes); ++k)
    if (lire(Anciennes, k, a)) anciennes.emplace(contenu(a), a.Identifiant);
  EditionBase edition;
  GardePosition garde(EmpilerPositionAbsences, DepilerPositionAbsences);
  int32_t dernier = CompteurAvant;
  // Going by record number, not by an index, keeps the loop steady while identifiers change.
  for (uint32_t k = 1; k <= NumeroMaximalTable(TableAbsences); ++k) {
    if (!lire(TableAbsences, k, a)) continue;
    const auto ancienne = anciennes.find(contenu(a));
    if (ancienne == anciennes.end()) {
      dernier = std::max(dernier, a.Identifiant);
      continue;
    }
    // The new identifiers all lie above the old ones: no two records meet on one.
    AllerAEnregistrement(TableAbsences, k);
    TableAbsences->Identifiant = ancienne->second;
    ModifierEnregistrement(TableAbsences);
    // Used up once given back, so that two equal absences do not receive the same identifier.
    anciennes.erase(ancienne);
  }
  CompteurAbsences = dernier;
  edition.Valider();
}

bool SupprimerAbsence(void*) {
  EditionBase edition;
  if (TableAbsences == nullptr) return false;
  SupprimerEnregistrement(TableAbsences);
  if (StatutTable == StatutAucun) edition.Valider();
  return false;
}

void SupprimerAbsenceNumero(uint32_t Numero) {
  if (TableAbsences == nullptr) return;
  GardePosition garde(EmpilerPositionAbsences, DepilerPositionAbsences);
  // A number that no longer designates a record leaves the status at or below zero, and nothing is
  // deleted.
  AllerAEnregistrement(TableAbsences, Numero);
  if (StatutTable > 0) SupprimerAbsence();
}

void SupprimerAbsencesEleve() {
  // From 0 to the maximal date, the pass over the starts is enough to reach them; the second pass,
  // by end, is skipped when Premier is 0.
  ParcourirAbsencesEleve(SupprimerAbsence, nullptr, 0, DateMaximaleAbsences);
}

void SupprimerAbsencesDeMotif() { ParcourirAbsencesDeMotif(SupprimerAbsence, nullptr); }

// Makes two passes: by start from Premier, then by end for the absences already under way. For the
// days 100 to 104, one from 102 to 103 comes in the first pass and one from 98 to 110 in the
// second. Returns true when the callback stopped the walk.
bool ParcourirAbsencesEleve(FonctionRappel Rappel, void* Donnees, TypeDate Premier, TypeDate Dernier) {
  if (TableAbsences == nullptr || Rappel == nullptr) return false;
  const uint32_t eleve = EleveCourant();
  bool resultat = false;
  GardePosition garde(EmpilerPositionAbsences, DepilerPositionAbsences);
  ChercherAbsence(2, eleve, Premier);
  // The start is brought down to its day: with Dernier at 104, an absence starting at 104.6 still
  // belongs to the last day.
  while (AbsenceDe(eleve) && std::floor(TableAbsences->Debut) <= Dernier)
    if (!AppelerEtAvancer(2, Rappel, Donnees, resultat)) break;
  if (!resultat && Premier > 0) {
    // Those that started before the first day and end in the span or after it: an absence
    // over the whole span counts too.
    ChercherAbsence(3, eleve, Premier);
    while (AbsenceDe(eleve)) {
      // Already seen by the first pass, or starting after the span; it is stepped over without a
      // call.
      if (TableAbsences->Debut >= Premier) {
        EnregistrementSuivant(TableAbsences, 3);
        continue;
      }
      if (!AppelerEtAvancer(3, Rappel, Donnees, resultat)) break;
    }
  }
  return resultat;
}

bool ParcourirAbsencesDeMotif(FonctionRappel Rappel, void* Donnees) {
  if (TableAbsences == nullptr || TableMotifsDAbsence == nullptr || Rappel == nullptr) return false;
  // Absences hold the record number of their reason, so the current position of the reason table
  // is the key.
  const int32_t motif = static_cast<int32_t>(NumeroEnregistrement(TableMotifsDAbsence));
  bool resultat = false;
  GardePosition garde(EmpilerPositionAbsences, DepilerPositionAbsences);
  ViderAbsence(*TableAbsences);
  TableAbsences->Motif = motif;
  ChercherCle(TableAbsences, 4);
  while (StatutTable > 0 && TableAbsences->Motif == motif)
    if (!AppelerEtAvancer(4, Rappel, Donnees, resultat)) break;
  return resultat;
}

bool EstAbsentA(uint32_t Eleve, TypeDate DateHeure) {
  if (TableAbsences == nullptr) return false;
  // Takes the first absence ending at or after the moment and tests that one alone, which is
  // enough as long as the student's absences do not overlap. Both ends count as absent. The
  // position is not restored.
  ChercherAbsence(3, Eleve, DateHeure);
  return AbsenceDe(Eleve) && TableAbsences->Debut <= DateHeure && DateHeure <= TableAbsences->Fin;
}

// Four cases. Cutting 9 to 10 out of 8 to 12 leaves 8 to 9 and 10 to 12; out of 8 to 10, 8 to 9;
// out of 9 to 12, 10 to 12; an absence lying inside the cut is deleted. TableAbsences is moved and
// not restored.
void DecouperAbsences(TypeDate Debut, TypeDate Fin) {
  if (TableAbsences == nullptr) return;
  const uint32_t eleve = EleveCourant();
  // The overlapping absences are collected first: changing their ends during the walk of
  // the index by end would move them under it.
  std::vector<uint32_t> touchees;
  ChercherAbsence(3, eleve, Debut);
  while (AbsenceDe(eleve)) {
    // The walk follows the ends, so an absence starting after the cut does not end it: a later one
    // in the index may have started earlier.
    if (Debut <= TableAbsences->Fin && Fin >= TableAbsences->Debut) touchees.push_back(NumeroEnregistrement(TableAbsences));
    EnregistrementSuivant(TableAbsences, 3);
  }
  for (uint32_t numero : touchees) {
    AllerAEnregistrement(TableAbsences, numero);
    if (StatutTable <= 0) continue;
    // Copied because the changes below overwrite the buffer, while the cases still need the old
    // ends.
    const TypeAbsence x = *TableAbsences;
    if (x.Debut < Debut) {
      // The absence merely touches the start of the cut: there is nothing to remove.
      if (x.Fin == Debut) continue;
      TableAbsences->Fin = Debut;
      Modifier();
      if (Fin < x.Fin) {
        TypeAbsence reste = x;
        reste.Debut = Fin;
        // The first part keeps the record and its identifier; the rest after the cut becomes a new
        // record with its own.
        std::memcpy(static_cast<void*>(TableAbsences), &reste, sizeof reste);
        AjouterAbsence();
      }
    } else if (Fin < x.Fin) {
      if (x.Debut == Fin) continue;
      TableAbsences->Debut = Fin;
      Modifier();
    } else {
      SupprimerAbsence();
    }
  }
}

bool AjouterAbsenceEleve(uint32_t Motif, TypeDate Debut, TypeDate Fin, float Duree) {
  if (TableAbsences == nullptr) return false;
  // Must come first: it makes room for the new absence, and it uses the buffer that is filled
  // below.
  DecouperAbsences(Debut, Fin);
  ViderAbsence(*TableAbsences);
  TableAbsences->Eleve = static_cast<int32_t>(EleveCourant());
  TableAbsences->Motif = static_cast<int32_t>(Motif);
  TableAbsences->Debut = Debut;
  TableAbsences->Fin = Fin;
  TableAbsences->Duree = Duree;
  if (!AjouterAbsence()) return false;
  // The new record may be absorbed here by an earlier one of the same reason, so it need not exist
  // on return.
  FusionnerAbsencesEleve();
  return true;
}

// Goes along the starts and compares each absence with the one just before it: 8 to 10 and 10 to
// 12 for the same reason, with durations 0.5 and 0.5, become 8 to 12 with 1. An absence of another
// reason starting between two others keeps them from being joined.
void FusionnerAbsencesEleve() {
  if (NombreAbsences() < 2) return;
  const uint32_t eleve = EleveCourant();
  GardePosition garde(EmpilerPositionAbsences, DepilerPositionAbsences);
  ChercherAbsence(2, eleve, 0);
  if (!AbsenceDe(eleve)) return;
  // Stays valid through the whole walk: of two joined absences it is the later that is deleted.
  const uint32_t premiere = NumeroEnregistrement(TableAbsences);
  uint32_t precedente = premiere;
  TypeDate finPrecedente = TableAbsences->Fin;
  int32_t motifPrecedent = TableAbsences->Motif;
  EnregistrementSuivant(TableAbsences, 2);
  while (AbsenceDe(eleve)) {
    if (TableAbsences->Motif == motifPrecedent && TableAbsences->Debut <= finPrecedente) {
      const TypeAbsence x = *TableAbsences;
      SupprimerAbsence();
      AllerAEnregistrement(TableAbsences, precedente);
      // An absence lying inside the previous one does not shorten it.
      const TypeDate finPrecedenteAbsence = TableAbsences->Fin;
      // The record is packed, so both ends are copied to locals before std::max takes references
      // to them.
      const TypeDate finJointe = x.Fin;
      TableAbsences->Fin = std::max(finPrecedenteAbsence, finJointe);
      TableAbsences->Duree += x.Duree;
      Modifier();
      // The deletion and the change have moved the position, so the walk starts again from the
      // first absence; the joined one is then compared with its new neighbour.
      AllerAEnregistrement(TableAbsences, premiere);
      precedente = premiere;
      finPrecedente = TableAbsences->Fin;
      motifPrecedent = TableAbsences->Motif;
    } else {
      precedente = NumeroEnregistrement(TableAbsences);
      finPrecedente = TableAbsences->Fin;
      motifPrecedent = TableAbsences->Motif;
    }
    EnregistrementSuivant(TableAbsences, 2);
  }
}

// Without an overlap the result is the measured duration. When an overlapped absence measures the
// same as the new one, its stored duration is taken over: if both measure 1 but the old one stores
// 0.5, the result is 0.5; if the old one measures 0.5, the result is 1. With several overlaps, the
// last by start decides.
float AbsencesChevauchantes(TypeAbsence Absence, bool Supprimer) {
  const float d = DureeAbsence(Absence);
  float resultat = d;
  if (TableAbsences == nullptr) return resultat;
  std::vector<uint32_t> notees;
  const auto eleve = static_cast<uint32_t>(Absence.Eleve);
  {
    GardePosition garde(EmpilerPositionAbsences, DepilerPositionAbsences);
    ChercherAbsence(2, eleve, 0);
    while (AbsenceDe(eleve)) {
      const TypeAbsence x = *TableAbsences;
      // Touching is not overlapping: 10 to 12 fails the three tests against 8 to 10. The last test
      // catches an older absence lying inside the new one.
      bool chevauche = (Absence.Debut >= x.Debut && Absence.Debut < x.Fin) ||
                       (Absence.Fin > x.Debut && Absence.Fin <= x.Fin) ||
                       (Absence.Debut <= x.Debut && x.Fin <= Absence.Fin);
      if (Supprimer && x.Debut + x.Fin == Absence.Debut + Absence.Fin) chevauche = false;
      if (chevauche) {
        resultat = DureeAbsence(x) != d ? d : x.Duree;
        notees.push_back(NumeroEnregistrement(TableAbsences));
      }
      EnregistrementSuivant(TableAbsences, 2);
    }
  }
  // Deleted once the walk is over, so that it does not lose its place in the index; each deletion
  // guards the position itself.
  if (Supprimer)
    for (uint32_t numero : notees) SupprimerAbsenceNumero(numero);
  return resultat;
}

float AbsencesChevauchantes(TypeAbsence* Table, TypeAbsence Absence, bool Supprimer) {
  if (Table == nullptr) return DureeAbsence(Absence);
  // The walks of this unit read TableAbsences: the other table takes its place for the call.
  struct Echange {
    TypeAbsence* Ancienne;
    // Put back by the destructor, so the usual table returns even if the call below throws.
    ~Echange() { TableAbsences = Ancienne; }
  } echange{std::exchange(TableAbsences, Table)};
  return AbsencesChevauchantes(Absence, Supprimer);
}

float LireDuree(const QString& Texte) {
  QString t = Texte;
  const qsizetype point = t.indexOf(u'.');
  // Relies on a default locale with the decimal comma, where "0.5" becomes "0,5" and reads as 0.5.
  // An empty text gives -1.
  if (point >= 0) t[point] = u',';
  bool ok = false;
  const float v = QLocale().toFloat(t, &ok);
  return ok ? v : -1.0f;
}

// ---- Durations ----

TypeDate DureeCouverte(TypeDate Debut, TypeDate Fin) {
  if (TableSequencesAbsence == nullptr) return 0;
  // The slots hold times of day, so the day is taken off the end before comparing.
  const TypeDate heureFin = Fin - std::floor(Fin);
  const QString texteFin = TexteHeureMinute(Fin);
  GardePosition garde(EmpilerPositionSequencesAbsence, DepilerPositionSequencesAbsence);
  ViderSequenceAbsence(*TableSequencesAbsence);
  TableSequencesAbsence->TexteDebut.Affecter(TexteHeureMinute(Debut));
  // The start must be the start of a slot, compared as text to the minute; without such a slot the
  // result is 0.
  ChercherCle(TableSequencesAbsence, 3);
  TypeDate total = 0;
  if (StatutTable == StatutTrouve) {
    TypeDate couvert = TableSequencesAbsence->Debut;
    // The slot was found through index 3; the walk goes on from it along index 2.
    PositionDansIndex(TableSequencesAbsence, 2);
    while (StatutTable > 0) {
      const TypeDate debut = TableSequencesAbsence->Debut;
      // A slot that starts at or after the end adds nothing, nor do the ones after it.
      if (debut >= heureFin) break;
      const TypeDate finSequence = TableSequencesAbsence->Fin;
      const TypeDate fin = std::min(finSequence, heureFin);
      // Overlapping slots are not counted twice. With slots from 8 to 10 and 9 to 11 and an end at
      // 11, the first adds two hours and the second one, from 10 on.
      if (couvert <= debut)
        total += std::max<TypeDate>(0, fin - debut);
      else if (couvert < fin)
        total += fin - couvert;
      couvert = std::max(couvert, fin);
      if (TableSequencesAbsence->TexteFin.EnQString() == texteFin) break;
      EnregistrementSuivant(TableSequencesAbsence, 2);
    }
  }
  return total;
}

// Adds up the morning time in m and the afternoon time in a, then divides each by the length of
// its half-day. With a morning from 8 to 12, an absence from the start of Monday afternoon to
// Tuesday at 10, both half-days worked, gives a whole afternoon and two hours of four: 1 + 0.5 =
// 1.5. Half-days not worked add nothing.
float DureeAbsence(const TypeAbsence& Absence) {
  const TypeDate s = Absence.Debut;
  const TypeDate e = Absence.Fin;
  const TypeDate jourS = std::floor(s);
  const TypeDate jourE = std::floor(e);
  const uint8_t kS = GenreSequenceA(true, s);
  const uint8_t kE = GenreSequenceA(false, e);
  auto ouvree = [](uint8_t Genre, TypeDate Jour) { return EstDemiJourneeOuvree(Genre == 0 ? 0 : 1, Jour); };
  const TypeDate dureeMatin = DureeMatin();
  const TypeDate dureeApresMidi = DureeApresMidi();
  TypeDate m = 0;
  TypeDate a = 0;
  if (jourS != jourE) {
    if (kS != 0) {
      if (ouvree(2, jourS)) a = DureeCouverte(s, FinApresMidi());
    } else {
      if (ouvree(0, jourS)) m = DureeCouverte(s, FinMatin());
      if (ouvree(2, jourS)) a = dureeApresMidi;
    }
    if (kE == 2) {
      if (ouvree(0, jourE)) m += dureeMatin;
      if (ouvree(2, jourE)) a += DureeCouverte(DebutApresMidi(), e);
    } else if (ouvree(kE, jourE)) {
      m += DureeCouverte(DebutMatin(), e);
    }
    // Only the days of the school year can be worked.
    const TypeDate premier = std::max(jourS + 1, std::floor(DebutAnneeScolaire));
    // These bounds also hold the loop to 366 turns at most, however far apart the ends are.
    const TypeDate dernier = std::min(jourE - 1, std::floor(DebutAnneeScolaire) + 365);
    for (TypeDate jour = premier; jour <= dernier; jour += 1) {
      if (ouvree(0, jour)) m += dureeMatin;
      if (ouvree(2, jour)) a += dureeApresMidi;
    }
  } else if (kS != kE) {
    if (ouvree(kS, jourS)) m = DureeCouverte(s, FinMatin());
    if (ouvree(kE, jourS)) a = DureeCouverte(DebutApresMidi(), e);
  } else if (ouvree(kS, jourS)) {
    (kS != 0 ? a : m) = DureeCouverte(s, e);
  }
  double resultat = 0;
  // A half-day without length is left out, which avoids a division by zero.
  if (dureeMatin != 0) resultat += m / dureeMatin;
  if (dureeApresMidi != 0) resultat += a / dureeApresMidi;
  return static_cast<float>(resultat);
}

// Reads the buffer, so it also measures an absence being filled in and not yet inserted.
float DureeAbsenceCourante() { return TableAbsences == nullptr ? 0.0f : DureeAbsence(*TableAbsences); }

namespace {

// Carried from DureeAbsencesEleve to its callback: the bounds of the selected period and the
// running total.
struct DonneesDuree {
  TypeDate DebutPeriode;
  TypeDate FinPeriode;
  double Total = 0;
};

bool AjouterDureePeriode(void* Donnees) {
  auto& d = *static_cast<DonneesDuree*>(Donnees);
  const TypeAbsence x = *TableAbsences;
  double part = 1;
  // An absence sticking out of the period counts for its measured share of the stored duration:
  // measuring 4 half-days, 1 of them in the period, and storing 3, it adds 0.75. One lying inside
  // counts as stored, without being measured.
  if (x.Debut < d.DebutPeriode || x.Fin > d.FinPeriode) {
    TypeAbsence copie = x;
    const TypeDate debut = x.Debut;
    const TypeDate fin = x.Fin;
    copie.Debut = std::max(d.DebutPeriode, debut);
    copie.Fin = std::min(d.FinPeriode, fin);
    const float entiere = DureeAbsence(x);
    // A whole that measures 0 has no share to give, and the division is avoided.
    part = entiere > 0 ? DureeAbsence(copie) / entiere : 0;
  }
  d.Total += part * x.Duree;
  return false;
}

}  // namespace

float DureeAbsencesEleve(TypeDate Premier, TypeDate Dernier) {
  if (TableAbsences == nullptr) return 0;
  DonneesDuree d;
  {
    GardePosition garde(EmpilerPositionSequencesAbsence, DepilerPositionSequencesAbsence);
    // The bounds include the times of day, from the start of the first morning to the end of the
    // last afternoon. They weigh the absences, while Premier and Dernier choose which ones are
    // walked.
    d.DebutPeriode = DebutPeriodeSelectionnee() + DebutMatin();
    d.FinPeriode = FinPeriodeSelectionnee() + FinApresMidi();
  }
  ParcourirAbsencesEleve(AjouterDureePeriode, &d, Premier, Dernier);
  return static_cast<float>(d.Total);
}
