/*
 * Keeps two working tables in memory: the assignments, each with a listed flag and two sort keys,
 * and the students graded in one assignment. CalculerListeDevoirs builds the first with every row
 * listed, MarquerDevoirsExtraction changes the flags, and CalculerClesDevoirs writes the keys for
 * two chosen columns. Index 2 puts the listed rows ahead of the others, which lets
 * NombreDevoirsListes count them by a position. For the students, RemplirElevesDevoir must run
 * before CalculerClesElevesDevoir. The table pointers also serve as record buffers, so searches
 * and walks overwrite the current row.
 */
#include "KalLstDevoir.h"

#include "KalClasse.h"
#include "KalGroupe.h"
#include "KalCalcul.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "Comparai.h"
#include "TableInd.h"

#include <climits>
#include <cstring>

TypeLigneListeDevoir* TableListeDevoirs = nullptr;
TPile PileListeDevoirs;
TypeEleveDevoir* TableElevesDevoir = nullptr;
bool ListeDevoirsAffichee = false;
bool SelectionListeDevoirs = false;
std::array<QString, 3> ColonnesTriDevoirs = {QStringLiteral("ColProfesseurDuDevoir"),
                                             QStringLiteral("ColClasseDuDevoir"), QStringLiteral("ColNomEleve")};
// The place of a name here is the column number that CleTriDevoir switches on, so the two must
// change together.
const std::array<const char*, 10> ColonnesListeDevoirs = {
    "ColProfesseurDuDevoir",  "ColClasseDuDevoir",    "ColMatiereDuDevoir",   "ColDateDuDevoir",
    "ColCommentaireDuDevoir", "ColMoyenneDuDevoir",   "ColNoteHauteDuDevoir", "ColNoteBasseDuDevoir",
    "ColNoteMedianeDuDevoir", "ColCoeffDuDevoir"};

namespace {

// Adds the current assignment as a listed row, with both sort keys at 0. When its service isn't
// found, the teacher, subject, class and group stay 0.
bool AjouterLigneDevoir(void*) {
  const uint32_t devoir = NumeroEnregistrement(TableDevoirs);
  TypeLigneListeDevoir l{};
  l.Devoir = devoir;
  l.Listee = 1;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, TableDevoirs->Service);
    if (StatutTable == StatutTrouve) {
      l.Matiere = MatiereDuService();
      l.Groupe = TableServices->Groupe;
      // A row has either a group or a class: the class is kept only when the service has no group.
      // CleTriDevoir relies on this to choose the table.
      l.Classe = TableServices->Groupe == 0 ? TableServices->Classe : 0;
      l.Professeur = TableServices->Professeur;
    }
  }
  // The assignment is made current again, since the three grade functions take no argument and
  // work from the current record.
  AllerAEnregistrement(TableDevoirs, devoir);
  l.NoteHaute = NoteMaximaleDevoir();
  l.NoteBasse = NoteMinimaleDevoir();
  l.NoteMediane = NoteMedianeDevoir();
  std::memcpy(static_cast<void*>(TableListeDevoirs), &l, sizeof l);
  AjouterEnregistrement(TableListeDevoirs);
  return false;
}

// Finds the row by assignment number through the unique index 1. An assignment missing from the
// list is ignored, and a row that already has the flag isn't written again.
void FixerListee(uint32_t Devoir, uint8_t Listee) {
  std::memset(static_cast<void*>(TableListeDevoirs), 0, sizeof(TypeLigneListeDevoir));
  TableListeDevoirs->Devoir = Devoir;
  ChercherCle(TableListeDevoirs, 1);
  if (StatutTable != StatutTrouve || TableListeDevoirs->Listee == Listee) return;
  TableListeDevoirs->Listee = Listee;
  ModifierEnregistrement(TableListeDevoirs);
}

bool MarquerDevoirCourant(void* Donnees) {
  FixerListee(NumeroEnregistrement(TableDevoirs), *static_cast<const uint8_t*>(Donnees));
  return false;
}

void MarquerTout(uint8_t Listee) {
  // The walk doesn't use index 2: its first key is Listee, so a changed row would move within the
  // order being followed.
  PremierEnregistrement(TableListeDevoirs, 0);
  while (StatutTable > 0) {
    if (TableListeDevoirs->Listee != Listee) {
      TableListeDevoirs->Listee = Listee;
      ModifierEnregistrement(TableListeDevoirs);
    }
    EnregistrementSuivant(TableListeDevoirs, 0);
  }
}

// The three sets add up: a row is marked when its teacher, its class or its subject is chosen, not
// only when all agree. Teachers and classes go through their own assignments, while subjects are
// compared with the number copied into each row.
void MarquerSelection(uint8_t Listee, const TypeTableauIndices& Professeurs, const TypeTableauIndices& Classes,
                      const TypeTableauIndices& Matieres) {
  uint8_t marque = Listee;
  for (uint32_t i = 1; i <= Professeurs.Nombre; ++i) {
    AllerAEnregistrement(TableProfesseurs, Professeurs[i]);
    if (StatutTable == StatutTrouve) ParcourirDevoirsDuProfesseur(MarquerDevoirCourant, &marque);
  }
  for (uint32_t i = 1; i <= Classes.Nombre; ++i) {
    AllerAEnregistrement(TableClasses, Classes[i]);
    if (StatutTable == StatutTrouve) ParcourirDevoirsDeLaClasse(MarquerDevoirCourant, &marque, false);
  }
  if (Matieres.Nombre == 0) return;
  PremierEnregistrement(TableListeDevoirs, 0);
  while (StatutTable > 0) {
    if (TableListeDevoirs->Listee != Listee && ContientElement(TableListeDevoirs->Matiere, Matieres)) {
      TableListeDevoirs->Listee = Listee;
      ModifierEnregistrement(TableListeDevoirs);
    }
    EnregistrementSuivant(TableListeDevoirs, 0);
  }
}

}  // namespace

void DetruireListeDevoirs() {
  // The pointer is set to null after the destruction, because the other functions take null to
  // mean that there is no list.
  if (TableListeDevoirs != nullptr) DetruireTable(TableListeDevoirs);
  TableListeDevoirs = nullptr;
}

void CalculerListeDevoirs() {
  DetruireListeDevoirs();
  CreerTable(TableListeDevoirs, 0, 2);
  TypeLigneListeDevoir* t = TableListeDevoirs;
  // The keys are declared by the address of fields in the record buffer, so the table has to be
  // created first.
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->Devoir, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 3, false);
  // The reversed comparison puts listed rows before unlisted ones, whatever their sort keys.
  DefinirCle(t, 2, 1, &t->Listee, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 2, 2, &t->CleTri1, 4, ComparaisonEntiersLongs);
  DefinirCle(t, 2, 3, &t->CleTri2, 4, ComparaisonEntiersLongs);
  if (TableDevoirs != nullptr) ParcourirDevoirs(AjouterLigneDevoir, nullptr);
}

// Mode 1 adds the selection to the listed rows, mode 2 takes it away, and mode 3 replaces the list
// by it. An empty selection thus changes nothing in modes 1 and 2, but leaves nothing listed in
// mode 3. The guards restore the tables that the walks move.
void MarquerDevoirsExtraction(uint8_t Mode, const TypeTableauIndices& Professeurs, const TypeTableauIndices& Classes,
                              const TypeTableauIndices& Matieres) {
  if (TableListeDevoirs == nullptr || Mode < 1 || Mode > 3) return;
  GardePosition professeurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  GardePosition classes(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition groupes(EmpilerPositionGroupes, DepilerPositionGroupes);
  GardePosition devoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  GardePosition services(EmpilerPositionServices, DepilerPositionServices);
  if (Mode == 3) MarquerTout(0);
  MarquerSelection(Mode == 2 ? 0 : 1, Professeurs, Classes, Matieres);
}

uint32_t NombreDevoirsListes() {
  if (TableListeDevoirs == nullptr) return 0;
  std::memset(static_cast<void*>(TableListeDevoirs), 0, sizeof(TypeLigneListeDevoir));
  // With Listee at 0 and the lowest possible keys, the search arrives at the first unlisted row.
  // Keys left at 0 would miss unlisted rows with negative keys.
  TableListeDevoirs->CleTri1 = INT32_MIN;
  TableListeDevoirs->CleTri2 = INT32_MIN;
  ChercherCle(TableListeDevoirs, 2);
  // The rows before the first unlisted one are the listed ones: if it is at position 8, there are
  // 7. When the search meets no unlisted row, the whole table counts.
  if (StatutTable > 0 && TableListeDevoirs->Listee == 0) return PositionDansIndex(TableListeDevoirs, 2) - 1;
  return NombreEnregistrements(TableListeDevoirs);
}

bool DevoirListe(uint32_t Devoir) {
  if (TableListeDevoirs == nullptr) return false;
  std::memset(static_cast<void*>(TableListeDevoirs), 0, sizeof(TypeLigneListeDevoir));
  TableListeDevoirs->Devoir = Devoir;
  ChercherCle(TableListeDevoirs, 1);
  return StatutTable == StatutTrouve && TableListeDevoirs->Listee != 0;
}

// An unknown name gives -1, for which CleTriDevoir returns 0, so such a column leaves all rows
// equal.
int NumeroColonneDevoir(const QString& Nom) {
  for (std::size_t i = 0; i < ColonnesListeDevoirs.size(); ++i)
    if (Nom == QLatin1String(ColonnesListeDevoirs[i])) return static_cast<int>(i);
  return -1;
}

namespace {

// The position of a record in its name index (index 2); 0 when it has none.
int32_t PositionNom(void* Table, uint32_t Numero) {
  if (Table == nullptr || Numero == 0) return 0;
  AllerAEnregistrement(Table, Numero);
  return StatutTable == StatutTrouve ? static_cast<int32_t>(PositionDansIndex(Table, 2)) : 0;
}

// Drops the fraction: 12.25 and 12.75 both give 12, and the other sort key then decides between
// them.
int32_t PointsEntiers(int16_t Note) { return static_cast<int32_t>(NoteEnReel(Note)); }

}  // namespace

int32_t CleTriDevoir(int n) {
  // Works on a copy of the current row, so a row must have been made current before the call.
  const TypeLigneListeDevoir l = *TableListeDevoirs;
  switch (n) {
    case 0: {
      GardePosition g(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
      return PositionNom(TableProfesseurs, l.Professeur);
    }
    case 1: {
      if (l.Classe != 0) {
        GardePosition g(EmpilerPositionClasses, DepilerPositionClasses);
        return PositionNom(TableClasses, l.Classe);
      }
      GardePosition g(EmpilerPositionGroupes, DepilerPositionGroupes);
      return PositionNom(TableGroupes, l.Groupe);
    }
    case 2: {
      GardePosition g(EmpilerPositionMatieres, DepilerPositionMatieres);
      return PositionNom(TableMatieres, l.Matiere);
    }
    case 3:
    case 5:
    case 9: {
      GardePosition g(EmpilerPositionDevoirs, DepilerPositionDevoirs);
      AllerAEnregistrement(TableDevoirs, l.Devoir);
      if (StatutTable != StatutTrouve) return 0;
      if (n == 3) {
        const double jour = TableDevoirs->Date;
        // A value outside the 32-bit range can't be converted to an integer in a defined way, so
        // it gives 0. A NaN fails both comparisons and gives 0 too.
        return jour > INT32_MIN && jour < INT32_MAX ? static_cast<int32_t>(jour) : 0;
      }
      if (n == 5) return PointsEntiers(TableDevoirs->Moyenne);
      return static_cast<int32_t>(ValeurEnReel(TableDevoirs->Coefficient));
    }
    case 6: return PointsEntiers(l.NoteHaute);
    case 7: return PointsEntiers(l.NoteBasse);
    case 8: return PointsEntiers(l.NoteMediane);
    default: return 0;
  }
}

// Must be called again after the list is rebuilt, since new rows have their keys at 0. The walk
// avoids index 2, whose order changes as the keys are written.
void CalculerClesDevoirs(int Colonne1, int Colonne2) {
  if (TableListeDevoirs == nullptr) return;
  PremierEnregistrement(TableListeDevoirs, 0);
  while (StatutTable > 0) {
    const uint32_t n = NumeroEnregistrement(TableListeDevoirs);
    const int32_t c1 = CleTriDevoir(Colonne1), c2 = CleTriDevoir(Colonne2);
    // The row is made current again by its number before it is changed, and once more before the
    // next step, so the walk doesn't depend on what the calls between did to the position.
    AllerAEnregistrement(TableListeDevoirs, n);
    if (TableListeDevoirs->CleTri1 != c1 || TableListeDevoirs->CleTri2 != c2) {
      TableListeDevoirs->CleTri1 = c1;
      TableListeDevoirs->CleTri2 = c2;
      ModifierEnregistrement(TableListeDevoirs);
    }
    AllerAEnregistrement(TableListeDevoirs, n);
    EnregistrementSuivant(TableListeDevoirs, 0);
  }
}

void DetruireElevesDevoir() {
  if (TableElevesDevoir != nullptr) DetruireTable(TableElevesDevoir);
  TableElevesDevoir = nullptr;
}

namespace {
bool AjouterEleveDevoir(void*) {
  TypeEleveDevoir e{};
  e.Eleve = TableNotesDEleve->Eleve;
  e.Note = TableNotesDEleve->Note;
  std::memcpy(static_cast<void*>(TableElevesDevoir), &e, sizeof e);
  AjouterEnregistrement(TableElevesDevoir);
  return false;
}
}  // namespace

// Replaces the table of students by those with a grade in this assignment. The table is created
// even when the assignment isn't found, so it is then empty rather than null. The keys stay 0
// until CalculerClesElevesDevoir sets them.
void RemplirElevesDevoir(uint32_t Devoir) {
  DetruireElevesDevoir();
  CreerTable(TableElevesDevoir, 0, 1);
  TypeEleveDevoir* t = TableElevesDevoir;
  DefinirIndex(t, 1, 2, false);
  DefinirCle(t, 1, 1, &t->CleNote, 4, ComparaisonEntiersLongs);
  DefinirCle(t, 1, 2, &t->Cle, 4, ComparaisonEntiersLongs);
  if (TableDevoirs == nullptr || TableNotesDEleve == nullptr) return;
  GardePosition devoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  AllerAEnregistrement(TableDevoirs, Devoir);
  if (StatutTable != StatutTrouve) return;
  ParcourirNotesDuDevoir(AjouterEleveDevoir, nullptr);
}

// Sorted by grade: special grades first, then the grades ascending, each in name order. The
// grade and the name position are two key parts, so the order holds for any number of students.
void CalculerClesElevesDevoir(bool ParNote) {
  if (TableElevesDevoir == nullptr) return;
  GardePosition eleves(EmpilerPositionEleves, DepilerPositionEleves);
  PremierEnregistrement(TableElevesDevoir, 0);
  while (StatutTable > 0) {
    const uint32_t n = NumeroEnregistrement(TableElevesDevoir);
    const TypeEleveDevoir e = *TableElevesDevoir;
    const int32_t cle = PositionNom(TableEleves, e.Eleve);
    // Without sorting by grade the first key is 0 for everyone and the name position alone
    // decides. Otherwise the smallest integer puts special grades first, followed by, for
    // instance, 8.00 before 12.00.
    const int32_t cleNote = !ParNote ? 0 : EstNote(e.Note) ? e.Note : INT32_MIN;
    AllerAEnregistrement(TableElevesDevoir, n);
    TableElevesDevoir->Cle = cle;
    TableElevesDevoir->CleNote = cleNote;
    ModifierEnregistrement(TableElevesDevoir);
    AllerAEnregistrement(TableElevesDevoir, n);
    EnregistrementSuivant(TableElevesDevoir, 0);
  }
}
