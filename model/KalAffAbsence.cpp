/*
 * Builds the rows shown for the current student's absences and formats their columns.
 * RemplirAffichageAbsences recreates the table, indexes it by start and walks the absences with
 * AjouterLigne, which fills the record buffer and inserts it. The text functions work from the row
 * they are given and never move a table.
 */
#include "KalAffAbsence.h"

#include "KalAbsence.h"
#include "KalMotifDAbsence.h"
#include "KalSequenceAbsence.h"

#include "Comparai.h"
#include "Stockage.h"
#include "TableInd.h"

#include <QLocale>

#include <cmath>
#include <cstring>

TypeAffichageAbsence* TableAffichageAbsences = nullptr;

namespace {

// Holds row numbers, not rows: after a refill, a number pushed earlier designates whatever row
// bears it in the new table.
TPile PileAffichageAbsences;

bool AjouterLigne(void*) {
  TypeAffichageAbsence& l = *TableAffichageAbsences;
  std::memset(static_cast<void*>(&l), 0, sizeof l);
  const TypeAbsence& a = *TableAbsences;
  l.Absence = static_cast<int32_t>(NumeroEnregistrement(TableAbsences));
  l.Debut = a.Debut;
  l.Fin = a.Fin;
  // Without a reason the label stays empty from the memset above. The guard puts the reasons table
  // back on its former record when the block ends, so the lookup does not disturb another user of
  // that table.
  if (TableMotifsDAbsence != nullptr && a.Motif > 0) {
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
  // The fraction of the day is the time, so floor keeps the day alone: 100.75 is day 100 at 18:00.
  const QDate d = JoursVersDate(std::floor(Date));
  return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

QString TexteDuree(float Duree) { return QLocale().toString(static_cast<double>(Duree), 'f', 2); }

}  // namespace

void DetruireTablesAffichageAbsences() {
  if (TableAffichageAbsences == nullptr) return;
  DetruireTable(TableAffichageAbsences);
  // The null pointer makes a second call harmless and tells the position functions that there is
  // no table.
  TableAffichageAbsences = nullptr;
}

void RemplirAffichageAbsences() {
  DetruireTablesAffichageAbsences();
  CreerTable(TableAffichageAbsences, 0, 1);
  DefinirIndex(TableAffichageAbsences, 1, 1, false);
  // The key takes the address of Debut inside the record buffer, so the table must exist first.
  // The index is not unique, since two absences may start at the same moment.
  DefinirCle(TableAffichageAbsences, 1, 1, &TableAffichageAbsences->Debut, sizeof(TypeDate), ComparaisonDates);
  ParcourirAbsencesEleve(AjouterLigne, nullptr, 0, DateMaximaleAbsences);
}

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
  // The comparison is exact, so a label in another letter case is shown.
  return motif == u"Aucun" ? QString() : motif;
}

QString TexteDureeCalculeeAbsence(const TypeAffichageAbsence& Ligne) { return TexteDuree(Ligne.DureeCalculee); }

QString TexteDureeStockeeAbsence(const TypeAffichageAbsence& Ligne) { return TexteDuree(Ligne.DureeStockee); }
