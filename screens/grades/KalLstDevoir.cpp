/*
 * Keeps a table with one row per assignment and a flag, Listee, telling whether the assignment is
 * listed. CalculerListeDevoirs must run first: it creates the table, its two indexes and its rows,
 * all of them listed. MarquerDevoirsExtraction then changes the flags from a selection of
 * teachers, classes and subjects, and the last two functions read them. TableListeDevoirs serves
 * both as the table's handle and as its record buffer, so a search or a walk overwrites the row
 * last read.
 */
#include "KalLstDevoir.h"

#include "KalClasse.h"
#include "KalGroupe.h"
#include "KalDevoir.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "Comparai.h"
#include "TableInd.h"

#include <climits>
#include <cstring>

TypeLigneListeDevoir* TableListeDevoirs = nullptr;
TPile PileListeDevoirs;

namespace {

// Visits one assignment during the walk of TableDevoirs and adds its row. The row is built in a
// local variable and copied to the buffer in one go; the sort keys stay 0. When the service is not
// found, its subject, group, class and teacher stay 0 as well.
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
      // A service given to a group keeps no class in the row, so at most one of Groupe and Classe
      // is filled.
      l.Classe = TableServices->Groupe == 0 ? TableServices->Classe : 0;
      l.Professeur = TableServices->Professeur;
    }
  }
  // Makes the assignment current again before the three grade functions, which take no argument
  // and so depend on the current record.
  AllerAEnregistrement(TableDevoirs, devoir);
  l.NoteHaute = NoteMaximaleDevoir();
  l.NoteBasse = NoteMinimaleDevoir();
  l.NoteMediane = NoteMedianeDevoir();
  std::memcpy(static_cast<void*>(TableListeDevoirs), &l, sizeof l);
  AjouterEnregistrement(TableListeDevoirs);
  return false;
}

// Finds the row through the unique index on Devoir. An unknown assignment is ignored, and a row
// that already has the wanted flag is not written again.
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
  // The walk uses index 0 and not index 2, whose first key is the Listee value being changed: a
  // modified row would move within that index during the walk.
  PremierEnregistrement(TableListeDevoirs, 0);
  while (StatutTable > 0) {
    if (TableListeDevoirs->Listee != Listee) {
      TableListeDevoirs->Listee = Listee;
      ModifierEnregistrement(TableListeDevoirs);
    }
    EnregistrementSuivant(TableListeDevoirs, 0);
  }
}

// Sets the flag on the union of the three selections: an assignment needs to match only one of
// them. Teachers and classes are walked through their own assignments, while subjects are compared
// with the Matiere stored in each row. The selection arrays are read from 1 to Nombre.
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
  if (TableListeDevoirs != nullptr) DetruireTable(TableListeDevoirs);
  // The null pointer is what the other functions test to know that there is no list.
  TableListeDevoirs = nullptr;
}

void CalculerListeDevoirs() {
  DetruireListeDevoirs();
  CreerTable(TableListeDevoirs, 0, 2);
  TypeLigneListeDevoir* t = TableListeDevoirs;
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->Devoir, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 3, false);
  // Listed rows must come before unlisted ones in this index, as NombreDevoirsListes deduces its
  // count from a position in it.
  DefinirCle(t, 2, 1, &t->Listee, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 2, 2, &t->CleTri1, 4, ComparaisonEntiersLongs);
  DefinirCle(t, 2, 3, &t->CleTri2, 4, ComparaisonEntiersLongs);
  if (TableDevoirs != nullptr) ParcourirDevoirs(AjouterLigneDevoir, nullptr);
}

// Mode 1 adds the selection to the list, mode 2 takes it out, and mode 3 replaces the list by it;
// another mode changes nothing. The guards restore the current records that the walks move.
void MarquerDevoirsExtraction(uint8_t Mode, const TypeTableauIndices& Professeurs, const TypeTableauIndices& Classes,
                              const TypeTableauIndices& Matieres) {
  if (TableListeDevoirs == nullptr || Mode < 1 || Mode > 3) return;
  GardePosition professeurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  GardePosition classes(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition groupes(EmpilerPositionGroupes, DepilerPositionGroupes);
  GardePosition devoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  GardePosition services(EmpilerPositionServices, DepilerPositionServices);
  // Clearing has to come before marking, or the new selection would be wiped too.
  if (Mode == 3) MarquerTout(0);
  MarquerSelection(Mode == 2 ? 0 : 1, Professeurs, Classes, Matieres);
}

// Searches for the first unlisted row with the smallest possible sort keys. If it stands at
// position 6, five listed rows come before it and the result is 5. When the search meets no
// unlisted row, every row counts.
uint32_t NombreDevoirsListes() {
  if (TableListeDevoirs == nullptr) return 0;
  std::memset(static_cast<void*>(TableListeDevoirs), 0, sizeof(TypeLigneListeDevoir));
  TableListeDevoirs->CleTri1 = INT32_MIN;
  TableListeDevoirs->CleTri2 = INT32_MIN;
  ChercherCle(TableListeDevoirs, 2);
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
