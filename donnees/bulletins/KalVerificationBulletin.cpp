/*
 * Builds, sorts and releases the table of verification rows, and walks the classes and students of
 * a level. Sorting stores a computed key in each row, and index 2 is the order on that key. The
 * level walk starts from a new empty table, gathers the record numbers of the classes, then counts
 * the students class by class. The table pointer is global and null while no table exists, so the
 * position and sorting functions test it first.
 */
#include "KalVerificationBulletin.h"

#include "Comparai.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalNiveau.h"
#include "KalRelationClasseEleve.h"
#include "TableInd.h"

#include <vector>

TypeLigneVerification* TableVerification = nullptr;
TPile PileVerification;

// The former table is destroyed first, so a second call starts empty instead of losing the old
// table.
void CreerTableVerification() {
  DetruireTableVerification();
  CreerTable(TableVerification, 0, 2);
  TypeLigneVerification* t = TableVerification;
  DefinirIndex(t, 1, 3, true);
  DefinirCle(t, 1, 1, &t->Professeur, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 2, &t->Classe, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 3, &t->Eleve, 4, ComparaisonCardinaux);
  // Not unique, because two rows can have the same key: for column 2 and one student, class 1 with
  // teacher 100 and class 2 with teacher 0 both add 200.
  DefinirIndex(t, 2, 1, false);
  DefinirCle(t, 2, 1, &t->CleTri, 4, ComparaisonEntiers);
}

void DetruireTableVerification() {
  if (TableVerification != nullptr) DetruireTable(TableVerification);
  TableVerification = nullptr;
}

void EmpilerPositionVerification() {
  if (TableVerification != nullptr) PileVerification.Empiler(static_cast<int32_t>(NumeroEnregistrement(TableVerification)));
}

void DepilerPositionVerification() {
  const int32_t r = PileVerification.Depiler();
  if (TableVerification != nullptr && r > 0) AllerAEnregistrement(TableVerification, static_cast<uint32_t>(r));
}

int32_t CleTriVerification(const TypeLigneVerification& Ligne, int32_t Colonne) {
  // Unsigned arithmetic wraps; the conversion keeps the low 32 bits.
  const uint32_t e = Ligne.Eleve, c = Ligne.Classe, p = Ligne.Professeur;
  // A column outside 0..12 leaves 0, so the rows all tie.
  uint32_t cle = 0;
  if (Colonne == 0) {
    cle = p * 1000000u + c * 1000u + e;
  } else if (Colonne == 1) {
    cle = c * 1000000u + e * 1000u + p;
  } else if (Colonne == 2) {
    cle = e * 1000000u + c * 100u + p;
  } else if (Colonne >= 3 && Colonne <= 11) {
    // The columns show teacher comments, general comments, then orientations.
    const int32_t r = Colonne <= 8 ? Colonne : Colonne - 9;
    // Columns 3 to 8 read the rubric of the same number; columns 9 to 11 read rubrics 0 to 2.
    const uint32_t due = Ligne.Rubriques[r][0], present = Ligne.Rubriques[r][1];
    // A rubric due but absent gives 1 - 1 + 0 = 0 and sorts first; one due and present, or
    // neither, gives 1; one present though not due gives 2.
    cle = (1u - due + present) * 1000000u + e * 1000u + p;
  } else if (Colonne == 12) {
    cle = Ligne.NombreEvaluations * 1000000u + e * 1000u + c * 10u + p;
  }
  return static_cast<int32_t>(cle);
}

void TrierVerification(int32_t Colonne) {
  if (TableVerification == nullptr) return;
  // Record order: changing the key does not move the walk.
  PremierEnregistrement(TableVerification, 0);
  while (StatutTable > 0) {
    TableVerification->CleTri = CleTriVerification(*TableVerification, Colonne);
    ModifierEnregistrement(TableVerification);
    EnregistrementSuivant(TableVerification, 0);
  }
}

namespace {

bool VerifierEleve(void* Donnees) {
  // The step records no row.
  ++*static_cast<uint32_t*>(Donnees);
  return false;
}

}  // namespace

uint32_t VerifierBulletinsDuNiveau(uint32_t Position) {
  // Done before the checks, so the previous rows are gone even when 0 is returned.
  CreerTableVerification();
  if (TableNiveaux == nullptr || TableClasses == nullptr) return 0;
  GardePosition gardeNiveaux(EmpilerPositionNiveaux, DepilerPositionNiveaux);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAPosition(TableNiveaux, 2, Position);
  if (StatutTable <= 0) return 0;
  // The walk over the classes ends before any student is visited, so the student walk is not
  // nested in it.
  std::vector<uint32_t> classes;
  ParcourirClassesDuNiveau(
      [](void* Donnees) {
        static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableClasses));
        return false;
      },
      &classes);
  const TypeDate aujourdhui = AujourdhuiAppartenances();
  uint32_t eleves = 0;
  for (uint32_t c : classes) {
    AllerAEnregistrement(TableClasses, c);
    // The same day is given as start and end. The counter runs on from class to class.
    if (StatutTable == StatutTrouve) ParcourirElevesDeLaClasse(VerifierEleve, &eleves, aujourdhui, aujourdhui);
  }
  return eleves;
}
