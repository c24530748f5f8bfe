// TableIndexee: an in-memory table of fixed-size records with sorted indexes, reached
// through its current-record buffer. A move copies a record into the buffer; an insert
// or update copies the buffer into the table. After every operation the process-wide
// StatutTable tells the outcome.
#pragma once

#include "Comparai.h"
#include "Stockage.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

extern int32_t StatutTable;

enum : int32_t {
  StatutCleDifferente = 2,   // a move loaded a record whose key differs from the buffer's former one
  StatutTrouve = 1,          // a move loaded a record with the same key; insert done; count read
  StatutAucun = 0,           // nothing loaded (buffer zeroed); delete, update or creation done
  StatutTablePleine = -1,
  StatutDoublon = -2,
  StatutSuppressionSansCourant = -3,
  StatutModificationSansCourant = -4,
  StatutModificationDoublon = -5,
  StatutErreurStockage = -6,
  StatutErreurLecture = -7,
};

// Creates a table; the variable receives the buffer's address, which is the table's handle.
// MaxEnregistrements 0 or -1: unlimited. A non-empty name is kept, the records stay in memory.
void CreerTable(void*& Tampon, int32_t MaxEnregistrements, int32_t TailleEnregistrement, uint32_t NombreIndex,
                std::string_view Nom = {});

template <class T>
void CreerTable(T*& Tampon, int32_t MaxEnregistrements, uint32_t NombreIndex, std::string_view Nom = {}) {
  void* p = nullptr;
  CreerTable(p, MaxEnregistrements, static_cast<int32_t>(sizeof(T)), NombreIndex, Nom);
  Tampon = static_cast<T*>(p);
}

void DefinirIndex(void* Tampon, uint32_t Index, uint32_t NombreParties, bool Unique);
// Champ: the address of the key field within the buffer.
void DefinirCle(void* Tampon, uint32_t Index, uint32_t Partie, const void* Champ, uint32_t Longueur,
                FonctionComparaison Fonction);
void DetruireTable(void* Tampon);

void AllerAEnregistrement(void* Tampon, uint32_t Numero);
void AllerAPosition(void* Tampon, uint32_t Index, uint32_t Position);
uint32_t ChercherCle(void* Tampon, uint32_t Index);
uint32_t PositionDansIndex(void* Tampon, uint32_t Index);
void PremierEnregistrement(void* Tampon, uint32_t Index);
void DernierEnregistrement(void* Tampon, uint32_t Index);
void EnregistrementSuivant(void* Tampon, uint32_t Index);
void EnregistrementPrecedent(void* Tampon, uint32_t Index);

void AjouterEnregistrement(void* Tampon);
// Nombre records laid Pas bytes apart, added as if each in turn were copied into the buffer
// and added: the same record numbers, index orders, refusals and final buffer, current
// record and status. Statuts (may be nil) receives each record's status; ArretAuRefus stops
// after the first refused. Gives back how many were added.
uint32_t AjouterEnregistrements(void* Tampon, const void* Enregistrements, uint32_t Nombre, uint32_t Pas,
                                int32_t* Statuts = nullptr, bool ArretAuRefus = false);
// Where the next Nombre records added at the end of the table will be stored, for a reader that
// builds them there and then adds them with AjouterEnregistrements from that address (nothing
// is counted before): nullptr unless the table has no free number and they fit in the chunk of
// storage they start, or in storage reserved at once (ReserverEnregistrements) from that chunk
// on. Valid until the table changes.
void* EmplacementsEnFin(void* Tampon, uint32_t Nombre);
// Room for Nombre more records, for a reader that is told how many records it is about to add:
// the chunks they fill are laid in a few large allocations, not one each, taken a step at a time
// (each as large as the chunks the table holds), so that a count that the records read do not
// bear out costs no more than a step. Sur: the reader adds that many records, no fewer: the
// chunks are laid in one allocation, so that they can be built where they go in one lot.
void ReserverEnregistrements(void* Tampon, uint32_t Nombre, bool Sur = false);
// Where the unique keys lie when the table's only unique index is on two 32-bit unsigned
// numbers compared as numbers, the first then the second: their offsets in a record, for a
// reader that checks keys without storing records. False for any other table.
bool CleUniqueDeDeuxCardinaux(void* Tampon, uint32_t& Premier, uint32_t& Second);
void SupprimerEnregistrement(void* Tampon);
// The live records Numeros (dead numbers and repeats passed over) deleted at once, the table
// left as deleting them one by one leaves it, with no current record.
void SupprimerEnregistrements(void* Tampon, std::vector<uint32_t> Numeros);
void ModifierEnregistrement(void* Tampon);

uint32_t NumeroEnregistrement(void* Tampon);
uint32_t NombreEnregistrements(void* Tampon);  // 0 for a nil buffer, status unchanged

// The table's own stack of saved positions, made and freed with it.
TPile& PileTable(void* Tampon);

// Loading a table: between the two calls, the records added enter the non-unique indexes
// at the end, by one sort, in the order one-by-one inserts give (by key, equal keys by
// record number); an index used in between is brought up to date first. Statuses and
// positions are those of one-by-one inserts. ChargementEnBloc false: one by one (tests).
extern bool ChargementEnBloc;
void CommencerChargementTable(void* Tampon);
void TerminerChargementTable(void* Tampon);
// True: the non-unique indexes a load left waiting are built at their first use, not at the
// load's end (a read that only checks a file may never use them).
extern bool IndexALaDemande;

// The load of a table for a scope: Terminer on the normal path; an exception only ends it.
class ChargementTable {
 public:
  explicit ChargementTable(void* Tampon);
  ~ChargementTable();
  ChargementTable(const ChargementTable&) = delete;
  ChargementTable& operator=(const ChargementTable&) = delete;
  void Terminer();

 private:
  void* Tampon;
};

// For readers that go through a whole table without moving it: the stored record Numero
// (nullptr when it is not live), the highest live record number, and a number that changes
// whenever the table's records change (never the same for two states of any two tables).
const void* EnregistrementStocke(void* Tampon, uint32_t Numero);
uint32_t NumeroMaximalTable(void* Tampon);
// The record at a position (1..count) of an index, the table not moved; 0 outside.
uint32_t NumeroAPositionIndex(void* Tampon, uint32_t Index, uint32_t Position);
// Up to Nombre stored records from a position (1..count) of an index on, in its order, the
// table not moved: their addresses go to Enregistrements; the number given back.
uint32_t EnregistrementsDansIndex(void* Tampon, uint32_t Index, uint32_t Position, const void** Enregistrements,
                                  uint32_t Nombre);
// The same for the records' numbers: up to Nombre of them go to Numeros.
uint32_t NumerosDansIndex(void* Tampon, uint32_t Index, uint32_t Position, uint32_t* Numeros, uint32_t Nombre);
// Every stored record of an index in its order, the table not moved: Rappel receives their
// addresses a run of at most 256 at a time. The table must not change during the walk.
using RappelLotEnregistrements = void (*)(void* Donnees, const void* const* Enregistrements, uint32_t Nombre);
void ParcourirIndexParLots(void* Tampon, uint32_t Index, RappelLotEnregistrements Rappel, void* Donnees);
// The same a run of records laid side by side at a time (TailleEnregistrementTable apart, at
// most a chunk's worth): Rappel receives the first one's address and the run's length.
using RappelSuiteEnregistrements = void (*)(void* Donnees, const void* Premier, uint32_t Nombre);
void ParcourirIndexParSuites(void* Tampon, uint32_t Index, RappelSuiteEnregistrements Rappel, void* Donnees);
// Whether the index is known to list the live records in increasing number, as index 0 does
// (its walks then read no entry): kept through the changes that leave it so, found again by
// a build that finds it. Builds the index if its load deferred it.
bool IndexEnOrdreDeStockage(void* Tampon, uint32_t Index);
uint64_t VersionTable(void* Tampon);
// Readies the table for a run of one-record changes (a user typing): the indexes a load left for
// their first use are built, and those that follow storage get their entries, so that no change
// of the run has to go through the whole table. Nothing a reader sees changes.
void PreparerChangements(void* Tampon);

// The changes made to the tables that exist when it begins (each add, update and delete of their
// records, through the calls above), kept so that they can be undone: Annuler puts each such
// table back as it was then, records, record numbers, free numbers, current record and buffer,
// undoing the changes in reverse order; it costs what the changes cost, whatever the tables
// hold. Tables created meanwhile are not its own, and one destroyed meanwhile is forgotten. A
// journal ended without Annuler keeps the changes, and hands them to the journal begun before
// it, if any (journals end in reverse order).
class JournalTables {
 public:
  JournalTables();
  ~JournalTables();
  JournalTables(const JournalTables&) = delete;
  JournalTables& operator=(const JournalTables&) = delete;
  // Ends the journal, its changes undone; false when a change could not be undone (the others
  // are). The status is left as it was.
  bool Annuler();
  // How many changes it holds (a run of adds counts once).
  std::size_t NombreChangements() const;
  // Whether the table of this buffer is one the journal follows: there since its beginning.
  bool Suit(const void* Tampon) const;

  struct Donnees;

 private:
  std::unique_ptr<Donnees> D;
};

// Layout figures of a table, for the units that size their files from them.
int32_t TailleEnregistrementTable(void* Tampon);     // the size asked for, rounded up to even
uint32_t EnregistrementsParBlocTable(void* Tampon);  // records per chunk of storage
uint32_t NombreBlocsTable(void* Tampon);
uint32_t NombreIndexTable(void* Tampon);
bool IndexUniqueTable(void* Tampon, uint32_t Index);
