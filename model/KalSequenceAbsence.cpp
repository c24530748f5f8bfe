/*
 * Keeps the absence time slots in one global table and moves them to and from the base file as raw
 * 40-byte records. The table pointer doubles as the current record: fields are filled or read
 * through it, and StatutTable tells how the last table operation ended. The table must be created
 * before slots are loaded, while adding or writing does nothing on a null pointer. Since no
 * identifier is allocated, the name alone tells slots apart.
 */
#include "KalSequenceAbsence.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeSequenceAbsence* TableSequencesAbsence = nullptr;
TPile PileSequencesAbsence;

namespace {

// Offset and greatest length of each short string, used to check the records read from the file
// before they are inserted.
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
  DetruireTableSequencesAbsence();
  // No identifier: index 1 is the name.
  CreerTable(TableSequencesAbsence, 0, 1);
  DefinirIndex(TableSequencesAbsence, 1, 1, true);
  // The key is given as the address of a field inside the current record, so the table has to
  // exist by now.
  DefinirCle(TableSequencesAbsence, 1, 1, &TableSequencesAbsence->Nom, sizeof(TableSequencesAbsence->Nom),
             ComparaisonString);
}

void EmpilerPositionSequencesAbsence() { EmpilerPositionEntite(TableSequencesAbsence, PileSequencesAbsence); }

void DepilerPositionSequencesAbsence() { DepilerPositionEntite(TableSequencesAbsence, PileSequencesAbsence); }

uint32_t NombreSequencesAbsence() { return NombreEntite(TableSequencesAbsence); }

// Widened before multiplying: 60,000,000 records of 40 bytes make 2,400,000,000, which a 32-bit
// int cannot hold.
int64_t TailleSequencesAbsence(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeSequenceAbsence)); }

void LireTableSequencesAbsence(TFluxLecture& Flux, int32_t n) {
  // Bases before 1.0.10.0 hold no time slots, whatever their count.
  if (VersionBaseAnterieureA(1, 0, 10, 0)) return;
  VerifierNombreEnregistrements(Flux, n, sizeof(TypeSequenceAbsence));
  for (int32_t i = 0; i < n; ++i) {
    TypeSequenceAbsence r;
    Flux.Lire(&r, sizeof r);
    VerifierChaines(r, std::span<const ChampChaine>(Chaines));
    // For a teacher copy the record is still read, so that the stream moves past it, but it is not
    // inserted.
    if (ModeCopieProfesseur) continue;
    InsererEnregistrement(TableSequencesAbsence, r);
    VerifierLecture();
  }
}

// Always the whole table, in record-number order.
void EcrireTableSequencesAbsence(TFluxEcriture& Flux, const TypeTableauIndices*) {
  if (TableSequencesAbsence == nullptr) return;
  // The walk below moves the current record, so the caller's position is saved here and restored
  // on both the normal and the exception path.
  EmpilerPositionSequencesAbsence();
  try {
    PremierEnregistrement(TableSequencesAbsence, 0);
    while (StatutTable > 0) {
      Flux.Ecrire(TableSequencesAbsence, sizeof(TypeSequenceAbsence));
      EnregistrementSuivant(TableSequencesAbsence, 0);
    }
  } catch (...) {
    DepilerPositionSequencesAbsence();
    throw;
  }
  DepilerPositionSequencesAbsence();
}

namespace {

// Fraction of a day from the digits at 0-1 and 3-4, whatever the separator: "08H30" gives 510 /
// 1440, about 0.354. Text that does not parse gives 0, the same value as midnight.
TypeDate TexteEnHeure(const QString& Texte) {
  bool okH = false;
  bool okM = false;
  int heures = Texte.mid(0, 2).toInt(&okH);
  int minutes = Texte.mid(3, 2).toInt(&okM);
  if (!okH || !okM) return 0;
  return (heures * 60 + minutes) / 1440.0;
}

// The stored form has a colon: "08H00" becomes "08:00".
QString TexteStocke(const QString& Texte) {
  QString t = Texte.left(5);
  if (t.size() >= 3) t[2] = u':';
  return t;
}

}  // namespace

bool AjouterSequenceAbsence(const QString& Nom, const QString& Debut, const QString& Fin, uint8_t Genre) {
  if (TableSequencesAbsence == nullptr) return false;
  TypeSequenceAbsence& s = *TableSequencesAbsence;
  // Overwrites the current record; clearing it also zeroes the identifier and the padding.
  ViderSequenceAbsence(s);
  s.Nom.Affecter(Nom.left(2));
  s.Debut = TexteEnHeure(Debut);
  s.Fin = TexteEnHeure(Fin);
  s.TexteDebut.Affecter(TexteStocke(Debut));
  s.TexteFin.Affecter(TexteStocke(Fin));
  s.Genre = Genre;
  AjouterEnregistrement(TableSequencesAbsence);
  if (StatutTable != StatutTrouve) return false;
  MarquerBaseModifiee();
  return true;
}

void AjouterSequencesAbsenceParDefaut() {
  static const char* const matin[] = {"M1", "M2", "M3", "M4", "M5"};
  static const char* const apresMidi[] = {"S0", "S1", "S2", "S3", "S4"};
  auto heure = [](int h) { return QStringLiteral("%1H00").arg(h, 2, 10, QChar(u'0')); };
  // i = 0 gives M1 from 08H00 to 09H00. The result is ignored, so a name already present does not
  // stop the others.
  for (int i = 0; i < 5; ++i) AjouterSequenceAbsence(QString::fromLatin1(matin[i]), heure(8 + i), heure(9 + i), 0);
  for (int i = 0; i < 5; ++i) AjouterSequenceAbsence(QString::fromLatin1(apresMidi[i]), heure(13 + i), heure(14 + i), 2);
}
