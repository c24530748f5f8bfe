/*
 * Builds the work table that lists the current student's absences and applies entries and
 * corrections to the stored absences. RemplirAffichageAbsences rebuilds the rows by walking
 * TableAbsences with AjouterLigne as callback, and the Texte functions format one row at a time.
 * Corrections take a record number, make that absence current through AllerAbsence and write it
 * back; changes of date or slot go on through BornesAcceptees and RangerAbsenceModifiee. Rows are
 * copies, so after a correction they keep the old values until the table is filled again.
 */
#include "KalAffAbsence.h"

#include "KalAbsence.h"
#include "KalMotifDAbsence.h"
#include "KalSequenceAbsence.h"

#include "KalFichier.h"
#include "KalJourFerie.h"
#include "KalEleve.h"

#include "Comparai.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QLocale>

#include <cmath>
#include <cstring>

TypeAffichageAbsence* TableAffichageAbsences = nullptr;

namespace {

TPile PileAffichageAbsences;

// Expects TableAbsences to be on the absence to show: the copied fields and DureeAbsenceCourante
// both depend on that current record.
bool AjouterLigne(void*) {
  TypeAffichageAbsence& l = *TableAffichageAbsences;
  // Zeroing the buffer leaves Motif empty when the absence has no reason or its reason's record is
  // not found, instead of keeping an earlier row's label.
  std::memset(static_cast<void*>(&l), 0, sizeof l);
  const TypeAbsence& a = *TableAbsences;
  l.Absence = static_cast<int32_t>(NumeroEnregistrement(TableAbsences));
  l.Debut = a.Debut;
  l.Fin = a.Fin;
  if (TableMotifsDAbsence != nullptr && a.Motif > 0) {
    // Reading the label moves TableMotifsDAbsence, so the guard restores the position the caller
    // had there.
    GardePosition garde(EmpilerPositionMotifsDAbsence, DepilerPositionMotifsDAbsence);
    AllerAEnregistrement(TableMotifsDAbsence, static_cast<uint32_t>(a.Motif));
    if (StatutTable > 0) l.Motif = TableMotifsDAbsence->Libelle;
  }
  l.DureeCalculee = DureeAbsenceCourante();
  l.DureeStockee = a.Duree;
  AjouterEnregistrement(TableAffichageAbsences);
  return false;
}

QString TexteDate(TypeDate Date) {
  const QDate d = JoursVersDate(std::floor(Date));
  return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

QString TexteDuree(float Duree) { return QLocale().toString(static_cast<double>(Duree), 'f', 2); }

}  // namespace

void DetruireTablesAffichageAbsences() {
  if (TableAffichageAbsences == nullptr) return;
  DetruireTable(TableAffichageAbsences);
  TableAffichageAbsences = nullptr;
}

void RemplirAffichageAbsences() {
  DetruireTablesAffichageAbsences();
  CreerTable(TableAffichageAbsences, 0, 1);
  // The index accepts duplicates, so two absences with the same start both get a row.
  DefinirIndex(TableAffichageAbsences, 1, 1, false);
  DefinirCle(TableAffichageAbsences, 1, 1, &TableAffichageAbsences->Debut, sizeof(TypeDate), ComparaisonDates);
  ParcourirAbsencesEleve(AjouterLigne, nullptr, 0, DateMaximaleAbsences);
}

// Saves the current row for DepilerPositionsAffichageAbsences. Both do nothing without a table, so
// the table must not be created or destroyed between the paired calls.
void EmpilerPositionsAffichageAbsences() {
  if (TableAffichageAbsences != nullptr)
    PileAffichageAbsences.Empiler(static_cast<int32_t>(NumeroEnregistrement(TableAffichageAbsences)));
}

void DepilerPositionsAffichageAbsences() {
  if (TableAffichageAbsences != nullptr && PileAffichageAbsences.PileNonVide())
    AllerAEnregistrement(TableAffichageAbsences, static_cast<uint32_t>(PileAffichageAbsences.Depiler()));
}

QString TexteDateDebutAbsence(const TypeAffichageAbsence& Ligne) { return TexteDate(Ligne.Debut); }

QString TexteHeureDebutAbsence(const TypeAffichageAbsence& Ligne) { return TexteHeureMinute(Ligne.Debut); }

QString TexteDateFinAbsence(const TypeAffichageAbsence& Ligne) { return TexteDate(Ligne.Fin); }

QString TexteHeureFinAbsence(const TypeAffichageAbsence& Ligne) { return TexteHeureMinute(Ligne.Fin); }

QString TexteMotifAbsence(const TypeAffichageAbsence& Ligne) {
  const QString motif = Ligne.Motif.EnQString();
  return motif == u"Aucun" ? QString() : motif;
}

QString TexteDureeCalculeeAbsence(const TypeAffichageAbsence& Ligne) { return TexteDuree(Ligne.DureeCalculee); }

QString TexteDureeStockeeAbsence(const TypeAffichageAbsence& Ligne) { return TexteDuree(Ligne.DureeStockee); }

// ---- Entering and correcting ----

namespace {

TypeDate PremierJour() { return std::floor(DebutAnneeScolaire); }

// The range is half-open: with a first day of 45000, day 45364 is accepted and 45365 is refused.
bool DansLAnnee(TypeDate Jour) { return Jour >= PremierJour() && Jour < PremierJour() + 365; }

// The overlapped absences deleted, the current absence's half-days stored, neighbours joined.
void RangerAbsenceModifiee(uint32_t Absence) {
  EditionBase edition;
  AllerAEnregistrement(TableAbsences, Absence);
  // A copy is needed because the overlap search may leave another record in the TableAbsences
  // buffer. For the same reason the absence is made current again before Duree is written.
  const TypeAbsence a = *TableAbsences;
  const float duree = AbsencesChevauchantes(a, true);
  AllerAEnregistrement(TableAbsences, Absence);
  if (StatutTable <= 0) return;
  TableAbsences->Duree = duree;
  ModifierEnregistrement(TableAbsences);
  edition.Valider();
  FusionnerAbsencesEleve();
}

// When true, the absence is current in TableAbsences and callers read or change it through the
// buffer. Number 0 stands for no record and is refused.
bool AllerAbsence(uint32_t Absence) {
  if (TableAbsences == nullptr || Absence == 0) return false;
  AllerAEnregistrement(TableAbsences, Absence);
  return StatutTable > 0;
}

// The absence must already be current. The bounds are compared before the buffer is touched, so a
// pair in the wrong order stores nothing; Egales admits Fin == Debut.
bool BornesAcceptees(uint32_t Absence, TypeDate Debut, TypeDate Fin, bool Egales) {
  if (Fin < Debut || (!Egales && Fin == Debut)) return false;
  // The absence's student is current while its neighbours are joined.
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, static_cast<uint32_t>(TableAbsences->Eleve));
  TableAbsences->Debut = Debut;
  TableAbsences->Fin = Fin;
  ModifierEnregistrement(TableAbsences);
  if (StatutTable != StatutAucun) return false;
  RangerAbsenceModifiee(Absence);
  return true;
}

}  // namespace

TypeDate DateProposeeAbsence(TypeDate Aujourdhui) {
  const TypeDate jour = std::floor(Aujourdhui);
  return jour > PremierJour() && jour < PremierJour() + 365 ? jour : PremierJour();
}

QString ControlerDateAbsence(TypeDate Date, bool Debut) {
  // A missing date is tested before the range, so that it gets the request for a date rather than
  // the invalid-date message.
  if (Date == 0)
    return Debut ? Traduire("EcnAffAbsencesEntrezUneDate", "Entrez la date de début de l'absence")
                 : Traduire("EcnAffAbsencesEntrezUneDate", "Entrez la date de fin de l'absence");
  if (DansLAnnee(std::floor(Date))) return {};
  return TexteDate(Date) + Traduire("EcnAffAbsencesNonValide", " n'est pas une date valide");
}

QString MessageFinAnterieureAbsence() {
  return Traduire("EcnAffAbsencesFinAnterieure", "La date de fin est antérieure à la date de début");
}

QString MessageAbsenceNonValide() {
  return Traduire("EcnAffAbsenceAbsenceNonValide", "Une absence a déjà été saisie dans cette période");
}

QString MessageFormatNonValideAbsence() { return Traduire("EcnAffAbsencesFormatNonValide", "Format non valide"); }

// Saisie is both input and result: on success it holds the record as AjouterAbsence left it,
// before neighbours are joined. The student is the one current in TableEleves, and an end that is
// not after the start is refused.
bool CreerAbsenceSaisie(TypeAbsence& Saisie, uint32_t Motif) {
  if (TableAbsences == nullptr || TableEleves == nullptr || Saisie.Fin <= Saisie.Debut) return false;
  Saisie.Motif = static_cast<int32_t>(Motif);
  Saisie.Eleve = static_cast<int32_t>(NumeroEnregistrement(TableEleves));
  Saisie.Duree = AbsencesChevauchantes(Saisie, true);
  *TableAbsences = Saisie;
  if (!AjouterAbsence()) return false;
  Saisie = *TableAbsences;
  FusionnerAbsencesEleve();
  return true;
}

bool ModifierDateAbsence(uint32_t Absence, bool Debut, TypeDate Jour) {
  if (!AllerAbsence(Absence)) return false;
  TypeDate debut = TableAbsences->Debut;
  TypeDate fin = TableAbsences->Fin;
  // The reference points at a local copy, so the record stays untouched until BornesAcceptees. The
  // whole part changes and the fraction stays: 45000.375 moved to day 45010 gives 45010.375.
  TypeDate& borne = Debut ? debut : fin;
  borne = std::floor(Jour) + (borne - std::floor(borne));
  return BornesAcceptees(Absence, debut, fin, true);
}

bool ModifierSequenceAbsence(uint32_t Absence, bool Debut, TypeDate Heure) {
  if (!AllerAbsence(Absence)) return false;
  TypeDate debut = TableAbsences->Debut;
  TypeDate fin = TableAbsences->Fin;
  TypeDate& borne = Debut ? debut : fin;
  // Here the day stays and the fraction is replaced: 45000.375 with a Heure of 0.5 gives 45000.5.
  borne = std::floor(borne) + (Heure - std::floor(Heure));
  return BornesAcceptees(Absence, debut, fin, false);
}

bool ModifierMotifAbsence(uint32_t Absence, uint32_t Motif) {
  EditionBase edition;
  if (!AllerAbsence(Absence)) return false;
  TableAbsences->Motif = static_cast<int32_t>(Motif);
  ModifierEnregistrement(TableAbsences);
  if (StatutTable != StatutAucun) return false;
  edition.Valider();
  return true;
}

bool ModifierDemiJourneesBulletin(uint32_t Absence, const QString& Texte_) {
  EditionBase edition;
  // The result is tested for finiteness as well as sign, because NaN compares false with v < 0 and
  // would pass that test alone.
  const float v = LireDuree(Texte_.trimmed());
  // A negative count is no count of half-days.
  if (v < 0 || !std::isfinite(v) || !AllerAbsence(Absence)) return false;
  // This replaces the computed half-days. A later change of date or slot computes them again and
  // overwrites the typed value.
  TableAbsences->Duree = v;
  ModifierEnregistrement(TableAbsences);
  if (StatutTable != StatutAucun) return false;
  edition.Valider();
  return true;
}

QString TexteSaisieDemiJourneesBulletin(uint32_t Absence) {
  if (!AllerAbsence(Absence)) return {};
  return QLocale().toString(static_cast<double>(TableAbsences->Duree), 'f', 1);
}

void SupprimerAbsenceSaisie(uint32_t Absence) {
  if (!AllerAbsence(Absence)) return;
  SupprimerAbsence();
}
