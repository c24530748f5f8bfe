/*
 * Manages the absence time slots: short named periods with a kind, stored both as fractions of a
 * day and as HH:MM texts. The fractions serve for sums and ordering, the texts for finding a slot
 * from a time of day, so insertion fills both from the same input. Index 2, kind then start,
 * carries the morning and afternoon computations, which read the slots of one kind as one sorted
 * run. Some functions restore the table position through a guard while others leave the table on
 * the slot they reached, so a caller that relies on the current slot must know which it calls.
 */
#include "KalSequenceAbsence.h"

#include "KalEntite.h"

#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

TypeSequenceAbsence* TableSequencesAbsence = nullptr;
TPile PileSequencesAbsence;

namespace {

// The lengths repeat those of the ChaineCourte fields; VerifierChaines receives them for each
// record read.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeSequenceAbsence, Nom), 2},
    {offsetof(TypeSequenceAbsence, TexteDebut), 5},
    {offsetof(TypeSequenceAbsence, TexteFin), 5},
};

}  // namespace

void ViderSequenceAbsence(TypeSequenceAbsence& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeSequenceAbsence));
}

void DetruireTableSequencesAbsence() { DetruireTableEntite(TableSequencesAbsence); }

void CreerTableSequencesAbsence() {
  // Destroying first lets the function be called again for a fresh table.
  DetruireTableSequencesAbsence();
  // No identifier: index 1 is the name.
  CreerTable(TableSequencesAbsence, 0, 4);
  // The last argument makes the index unique: a second slot of the same name is refused at
  // insertion, which is what AjouterSequenceAbsence reports as false.
  DefinirIndex(TableSequencesAbsence, 1, 1, true);
  DefinirCle(TableSequencesAbsence, 1, 1, &TableSequencesAbsence->Nom, sizeof(TableSequencesAbsence->Nom),
             ComparaisonString);
  // The kind as one unsigned byte: kinds ascending, whatever the padding after it holds.
  DefinirIndex(TableSequencesAbsence, 2, 2, false);
  DefinirCle(TableSequencesAbsence, 2, 1, &TableSequencesAbsence->Genre, 1, ComparaisonCaracteres);
  DefinirCle(TableSequencesAbsence, 2, 2, &TableSequencesAbsence->Debut, sizeof(TypeDate), ComparaisonDates);
  // Indexes 3 and 4 order the slots by start and end text for GenreSequenceA. The texts have the
  // form HH:MM with a leading zero, so text order is time order: "09:00" comes before "10:00".
  DefinirIndex(TableSequencesAbsence, 3, 1, false);
  DefinirCle(TableSequencesAbsence, 3, 1, &TableSequencesAbsence->TexteDebut, sizeof(TableSequencesAbsence->TexteDebut),
             ComparaisonString);
  DefinirIndex(TableSequencesAbsence, 4, 1, false);
  DefinirCle(TableSequencesAbsence, 4, 1, &TableSequencesAbsence->TexteFin, sizeof(TableSequencesAbsence->TexteFin),
             ComparaisonString);
}

void EmpilerPositionSequencesAbsence() { EmpilerPositionEntite(TableSequencesAbsence, PileSequencesAbsence); }

void DepilerPositionSequencesAbsence() { DepilerPositionEntite(TableSequencesAbsence, PileSequencesAbsence); }

uint32_t NombreSequencesAbsence() { return NombreEntite(TableSequencesAbsence); }

int64_t TailleSequencesAbsence(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeSequenceAbsence)); }

void LireTableSequencesAbsence(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // Bases before 1.0.10.0 hold no time slots, whatever their count (the read's conversions
  // give the defaults).
  if (Contexte.AnterieureA(1, 0, 10, 0)) return;
  // The announced count is checked against the record size before the loop trusts it.
  VerifierNombreEnregistrements(Flux, n, sizeof(TypeSequenceAbsence));
  for (int32_t i = 0; i < n; ++i) {
    TypeSequenceAbsence r;
    Flux.Lire(&r, sizeof r);
    VerifierChaines(r, std::span<const ChampChaine>(Chaines));
    // In a merge the records are still read and checked, which brings the stream past the section,
    // but none is inserted.
    if (Contexte.Fusion) continue;
    InsererEnregistrement(TableSequencesAbsence, r);
    VerifierLecture();
  }
}

// Always the whole table, in record-number order.
void EcrireTableSequencesAbsence(TFluxEcriture& Flux, const TypeTableauIndices*) {
  if (TableSequencesAbsence == nullptr) return;
  GardePosition gardeSequences(EmpilerPositionSequencesAbsence, DepilerPositionSequencesAbsence);
  // Order 0 is record-number order. The loop relies on StatutTable, which the next table call
  // replaces.
  PremierEnregistrement(TableSequencesAbsence, 0);
  while (StatutTable > 0) {
    Flux.Ecrire(TableSequencesAbsence, sizeof(TypeSequenceAbsence));
    EnregistrementSuivant(TableSequencesAbsence, 0);
  }
}

QString TexteEnHeure(const QString& Texte) {
  QString t = Texte;
  // The separator is replaced by position, so the hour must have two digits: "8H00" becomes
  // "8H:0:00", which HeureDeTexte cannot read and turns into 0.
  if (t.size() >= 3) t[2] = u':';
  return t + QStringLiteral(":00");
}

TypeDate HeureDeTexte(const QString& Texte) {
  // The text must carry seconds, which TexteEnHeure appends. "09:00:00" gives 32400000 / 86400000
  // = 0.375. Midnight gives 0 like an unreadable text, so the two cannot be told apart.
  QTime heure = QTime::fromString(Texte, QStringLiteral("HH:mm:ss"));
  if (!heure.isValid()) heure = QTime::fromString(Texte, QStringLiteral("H:mm:ss"));
  if (!heure.isValid()) return 0;
  return heure.msecsSinceStartOfDay() / 86400000.0;
}

QString TexteHeureMinute(TypeDate DateHeure) {
  // Taking the floor away leaves the time of day, for negative values too: -0.25 gives 0.75.
  const double fraction = DateHeure - std::floor(DateHeure);
  // To the millisecond first, so that 09:00 stored as 0.37499999... reads 09:00.
  const long long ms = std::llround(fraction * 86400000.0);
  // Whole minutes are kept and seconds dropped. The modulo covers a fraction so near 1 that it
  // rounds to 86400000 ms: 1440 minutes become 0 and read 00:00 rather than 24:00.
  const long long minutes = (ms / 60000) % 1440;
  return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

namespace {

// The stored form, "08H00" as "08:00", is the one TexteHeureMinute produces, so that
// GenreSequenceA can compare the two.
QString TexteStocke(const QString& Texte) {
  QString t = Texte.left(5);
  if (t.size() >= 3) t[2] = u':';
  return t;
}

}  // namespace

bool AjouterSequenceAbsence(const QString& Nom, const QString& Debut, const QString& Fin, uint8_t Genre) {
  EditionBase edition;
  if (TableSequencesAbsence == nullptr) return false;
  TypeSequenceAbsence& s = *TableSequencesAbsence;
  // The record is built in the table's own buffer, so the slot that was current is lost to the
  // caller.
  ViderSequenceAbsence(s);
  s.Nom.Affecter(Nom.left(2));
  s.Debut = HeureDeTexte(TexteEnHeure(Debut.left(5)));
  s.Fin = HeureDeTexte(TexteEnHeure(Fin.left(5)));
  s.TexteDebut.Affecter(TexteStocke(Debut));
  s.TexteFin.Affecter(TexteStocke(Fin));
  s.Genre = Genre;
  AjouterEnregistrement(TableSequencesAbsence);
  // A refused insertion returns before Valider.
  if (StatutTable != StatutTrouve) return false;
  edition.Valider();
  return true;
}

void AjouterSequencesAbsenceParDefaut() {
  static const char* const matin[] = {"M1", "M2", "M3", "M4", "M5"};
  static const char* const apresMidi[] = {"S0", "S1", "S2", "S3", "S4"};
  // The two-digit padding is required by TexteEnHeure, which expects the separator in third place.
  auto heure = [](int h) { return QStringLiteral("%1H00").arg(h, 2, 10, QChar(u'0')); };
  // i = 0 gives M1 from 08H00 to 09H00. The results are not looked at, so a name already present
  // is passed over and the others still go in.
  for (int i = 0; i < 5; ++i) AjouterSequenceAbsence(QString::fromLatin1(matin[i]), heure(8 + i), heure(9 + i), 0);
  for (int i = 0; i < 5; ++i) AjouterSequenceAbsence(QString::fromLatin1(apresMidi[i]), heure(13 + i), heure(14 + i), 2);
}

bool SupprimerSequenceCourante(void*) {
  EditionBase edition;
  if (TableSequencesAbsence == nullptr) return false;
  SupprimerEnregistrement(TableSequencesAbsence);
  // A successful deletion leaves StatutAucun. The return value is false either way and says
  // nothing about success.
  if (StatutTable == StatutAucun) edition.Valider();
  return false;
}

TypeDate HoraireSequenceAbsence(const QString& Nom, bool Debut) {
  if (TableSequencesAbsence == nullptr) return 0;
  ChaineCourte<2> nom;
  // Cut to two characters as at insertion, so a longer name still meets its slot.
  nom.Affecter(Nom.left(2));
  GardePosition gardeSequences(EmpilerPositionSequencesAbsence, DepilerPositionSequencesAbsence);
  ViderSequenceAbsence(*TableSequencesAbsence);
  TableSequencesAbsence->Nom = nom;
  ChercherCle(TableSequencesAbsence, 1);
  TypeDate heure = 0;
  // The name is compared again on the record found, so that only the exact text counts. The time
  // is copied before the guard restores the position.
  if (StatutTable == StatutTrouve && TableSequencesAbsence->Nom.Vue() == nom.Vue())
    heure = Debut ? TableSequencesAbsence->Debut : TableSequencesAbsence->Fin;
  return heure;
}

bool ParcourirSequencesAbsence(FonctionRappel Rappel, void* Donnees) {
  if (TableSequencesAbsence == nullptr || Rappel == nullptr) return false;
  bool resultat = false;
  GardePosition gardeSequences(EmpilerPositionSequencesAbsence, DepilerPositionSequencesAbsence);
  PremierEnregistrement(TableSequencesAbsence, 0);
  while (StatutTable > 0) {
    // The next slot's number is noted before the call, since the callback may delete the current
    // one and break the chain. A true result does not stop this walk; the value returned is that
    // of the last call.
    const uint32_t courant = NumeroEnregistrement(TableSequencesAbsence);
    EnregistrementSuivant(TableSequencesAbsence, 0);
    const uint32_t suivant = StatutTable > 0 ? NumeroEnregistrement(TableSequencesAbsence) : 0;
    AllerAEnregistrement(TableSequencesAbsence, courant);
    resultat = Rappel(Donnees);
    if (suivant == 0) break;
    AllerAEnregistrement(TableSequencesAbsence, suivant);
  }
  return resultat;
}

namespace {

// Positions on the first slot of that kind in index 2; false when there is none.
bool PremiereSequenceDuGenre(uint8_t Genre) {
  // With the start left at 0, the search lands on the earliest slot of the kind, or on a later
  // kind when there is none, which the test on Genre rules out.
  ViderSequenceAbsence(*TableSequencesAbsence);
  TableSequencesAbsence->Genre = Genre;
  ChercherCle(TableSequencesAbsence, 2);
  return StatutTable > 0 && TableSequencesAbsence->Genre == Genre;
}

TypeDate DureeDuGenre(uint8_t Genre) {
  if (TableSequencesAbsence == nullptr) return 0;
  GardePosition gardeSequences(EmpilerPositionSequencesAbsence, DepilerPositionSequencesAbsence);
  TypeDate total = 0;
  if (PremiereSequenceDuGenre(Genre)) {
    // plusLoin is the latest end reached so far; the slots must come by ascending start. For
    // 08:00-09:00 then 08:30-10:00 the first adds one hour, the second starts before 09:00 and
    // adds only 09:00 to 10:00: two hours in all.
    TypeDate plusLoin = TableSequencesAbsence->Debut;
    while (StatutTable > 0 && TableSequencesAbsence->Genre == Genre) {
      const TypeDate debut = TableSequencesAbsence->Debut;
      const TypeDate fin = TableSequencesAbsence->Fin;
      if (plusLoin <= debut)
        total += fin - debut;
      else if (plusLoin < fin)
        total += fin - plusLoin;
      plusLoin = std::max(plusLoin, fin);
      EnregistrementSuivant(TableSequencesAbsence, 2);
    }
  }
  return total;
}

// The end of the latest-starting slot of that kind; 0 without one.
TypeDate FinDuGenre(uint8_t Genre) {
  if (TableSequencesAbsence == nullptr || !PremiereSequenceDuGenre(Genre)) return 0;
  TypeDate fin = 0;
  uint32_t dernier = 0;
  while (StatutTable > 0 && TableSequencesAbsence->Genre == Genre) {
    fin = TableSequencesAbsence->Fin;
    dernier = NumeroEnregistrement(TableSequencesAbsence);
    EnregistrementSuivant(TableSequencesAbsence, 2);
  }
  // The loop ends one step past the kind, so the table is put back on the last slot that belonged
  // to it.
  AllerAEnregistrement(TableSequencesAbsence, dernier);
  return fin;
}

}  // namespace

TypeDate DureeMatin() { return DureeDuGenre(0); }

TypeDate DureeApresMidi() { return DureeDuGenre(2); }

TypeDate DebutMatin() {
  if (TableSequencesAbsence == nullptr) return 0;
  // Kind 0 sorts first, so the first slot of index 2 is the earliest morning one if there is any.
  PremierEnregistrement(TableSequencesAbsence, 2);
  return StatutTable > 0 && TableSequencesAbsence->Genre == 0 ? TableSequencesAbsence->Debut : 0;
}

TypeDate FinMatin() { return FinDuGenre(0); }

TypeDate DebutApresMidi() {
  if (TableSequencesAbsence == nullptr || !PremiereSequenceDuGenre(2)) return 0;
  return TableSequencesAbsence->Debut;
}

TypeDate FinApresMidi() { return FinDuGenre(2); }

uint8_t GenreSequenceA(bool Debut, TypeDate Heure) {
  if (TableSequencesAbsence == nullptr) return 0;
  // The search moves the table without restoring it. With the default slots, a start of 08:20
  // finds "09:00" and gives kind 0, and 12:30 finds "13:00" and gives kind 2. The 0 returned for
  // no slot is also the morning kind.
  ViderSequenceAbsence(*TableSequencesAbsence);
  const QString texte = TexteHeureMinute(Heure);
  if (Debut)
    TableSequencesAbsence->TexteDebut.Affecter(texte);
  else
    TableSequencesAbsence->TexteFin.Affecter(texte);
  ChercherCle(TableSequencesAbsence, Debut ? 3 : 4);
  return StatutTable > 0 ? TableSequencesAbsence->Genre : 0;
}

QString HeureDebutCreneau(int32_t Creneau) {
  if (Creneau < 1 || Creneau > 10) return QStringLiteral("00:00:00");
  // Slot 1 starts at 7 + 1 = 08:00:00, and a slot's end is the start of the next.
  return QStringLiteral("%1:00:00").arg(7 + Creneau, 2, 10, QChar(u'0'));
}

QString HeureFinCreneau(int32_t Creneau) {
  if (Creneau < 1 || Creneau > 10) return QStringLiteral("00:00:00");
  return QStringLiteral("%1:00:00").arg(8 + Creneau, 2, 10, QChar(u'0'));
}

uint8_t GenreSequenceDeCode(const QString& Code) {
  if (Code == u"R") return 1;
  if (Code == u"S") return 2;
  if (Code == u"I") return 3;
  return 0;
}

bool AllerRangSequenceAbsence(int32_t Rang) {
  if (TableSequencesAbsence == nullptr || Rang < 1) return false;
  PremierEnregistrement(TableSequencesAbsence, 2);
  // Rank 1 needs no move and rank 3 two. The status test stops the loop as soon as the table runs
  // out.
  for (int32_t i = 1; i < Rang && StatutTable > 0; ++i) EnregistrementSuivant(TableSequencesAbsence, 2);
  return StatutTable > 0;
}

QString TexteSequenceListe(bool Retard) {
  if (TableSequencesAbsence == nullptr) return {};
  const TypeSequenceAbsence& s = *TableSequencesAbsence;
  // Needs a current slot. Padding to a fixed width lines up the times in a list drawn with a
  // fixed-pitch font.
  const QString nom = s.Nom.EnQString();
  if (Retard) return nom.leftJustified(16, u' ') + TexteHeureMinute(s.Debut);
  return nom.leftJustified(11, u' ') + TexteHeureMinute(s.Debut) + QStringLiteral("  à  ") + TexteHeureMinute(s.Fin);
}
