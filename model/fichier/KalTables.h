// The 43 entity tables of a school base treated as one set: creation and release, the
// saved positions, the three counter blocks of the base file, the identifier sets of a
// teacher copy, and the conversions between stored identifiers and record numbers.
#pragma once

#include "Flux.h"

#include "Longset.h"
#include "TableInd.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Sections of the base file, in file order.
enum SectionBase : int32_t {
  SectionCivilites = 1,
  SectionNiveaux,
  SectionBulletins,
  SectionProfesseurs,
  SectionClasses,
  SectionGroupes,
  SectionMetaMatieres,
  SectionSurMatieres,
  SectionMatieres,
  SectionSousMatieres,
  SectionRelationsNiveauMetaMatiere,
  SectionRelationsProfMetaMatiere,
  SectionMEF,
  SectionRelationsClasseMEF,
  SectionRelationsMatiereMEF,
  SectionEtablissements,
  SectionPays,
  SectionDepartements,
  SectionLieux,
  SectionEnumerations,
  SectionSituations,
  SectionResponsables,
  SectionEleves,
  SectionTelephonesEleve,
  SectionRelationsMatiereEleve,
  SectionRelationsClasseEleve,
  SectionPeriodes,
  SectionServices,
  SectionRelationsPeriodeService,
  SectionRelationsEleveService,
  SectionDevoirs,
  SectionRelationsDevoirService,
  SectionRelationsGroupeClasse,
  SectionRelationsGroupeEleve,
  SectionNotesDEleve,
  SectionAppreciations,
  SectionSimulations,
  SectionCoefficientsGeneraux,
  SectionRelationsClasseSimulation,
  SectionJoursFeries,
  SectionMotifsDAbsence,
  SectionSequencesAbsence,
  SectionAbsences,
};

constexpr int32_t NombreSections = 43;

// The version of a base file.
struct VersionBase {
  uint16_t a, b, c, d;
};
constexpr VersionBase VersionCourante{1, 1, 1, 3};
// -1, 0 or 1 as the version sorts before, as or after a.b.c.d.
int ComparerVersions(const VersionBase& v, uint16_t a, uint16_t b, uint16_t c, uint16_t d);

// What the readers of a base file are told: the version its header gives, whether it is a
// teacher copy merged into the open base, whether the conversions of old bases are forced,
// whether the read only checks the file.
struct ContexteLecture {
  VersionBase Version = VersionCourante;
  bool Fusion = false;
  bool Conversion = false;
  bool Controle = false;  // what no later section looks at need not be kept
  QString Chemin;          // the file read, named by the messages of a damaged file

  bool AnterieureA(uint16_t a, uint16_t b, uint16_t c, uint16_t d) const { return ComparerVersions(Version, a, b, c, d) < 0; }
  bool PosterieureA(uint16_t a, uint16_t b, uint16_t c, uint16_t d) const { return ComparerVersions(Version, a, b, c, d) > 0; }
};

// The counter slot of a section: the slots of sections 42 and 43 are exchanged.
constexpr int32_t SlotDeSection(int32_t Section) {
  return Section == SectionSequencesAbsence ? 43 : Section == SectionAbsences ? 42 : Section;
}
constexpr int32_t SectionDeSlot(int32_t Slot) { return SlotDeSection(Slot); }

#pragma pack(push, 1)
// 43 signed counters, one per section (slot k at k - 1).
struct BlocCompteurs {
  std::array<int32_t, NombreSections> Valeurs{};

  int32_t& operator[](int32_t Slot) { return Valeurs[static_cast<std::size_t>(Slot - 1)]; }
  int32_t operator[](int32_t Slot) const { return Valeurs[static_cast<std::size_t>(Slot - 1)]; }
};
#pragma pack(pop)
static_assert(sizeof(BlocCompteurs) == 172);

extern BlocCompteurs NombresEnregistrements;
extern BlocCompteurs DerniersIdentifiants;
extern BlocCompteurs DerniersIdentifiantsOrigine;

// The identifier sets of one teacher's copy, numbered like the counter slots.
struct TypeListesCopie {
  std::array<TypeTableauIndices, NombreSections> Ensembles{};
  TypeTableauIndices& operator[](int32_t Slot) { return Ensembles[static_cast<std::size_t>(Slot - 1)]; }
};
extern std::unique_ptr<TypeListesCopie> ListesCopieProfesseur;

void InitialiserListesCopie(std::unique_ptr<TypeListesCopie>& Listes);
void LibererListesCopie(std::unique_ptr<TypeListesCopie>& Listes);

// What the set knows of each table.
struct DescriptionTable {
  int32_t Section;
  uint32_t TailleEnregistrement;  // in memory
  void* (*Tampon)();
  void (*Creer)();
  void (*Detruire)();
  void (*Empiler)();
  void (*Depiler)();
  uint32_t (*Nombre)();
  int64_t (*Taille)(int32_t n);  // bytes of n records in the base file
  void (*Lire)(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
  void (*Ecrire)(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
  void* (*Echanger)(void* Tampon);  // puts Tampon in the handle, returns the handle's table
};

const DescriptionTable& DescriptionSection(int32_t Section);
void* TamponSection(int32_t Section);

void CreerToutesTables();
void DetruireToutesTables();
// For a read that must leave the open base as it is: the 43 tables put aside (the handles nil,
// then fresh tables created), the read's tables freed and the base's put back when this goes.
class TablesMisesDeCote {
 public:
  TablesMisesDeCote();
  ~TablesMisesDeCote();
  TablesMisesDeCote(const TablesMisesDeCote&) = delete;
  TablesMisesDeCote& operator=(const TablesMisesDeCote&) = delete;

 private:
  std::array<void*, NombreSections> Tables{};
};
void EmpilerPositionsToutesTables();
void DepilerPositionsToutesTables();

void LireCompteurs(TFluxLecture& Flux, BlocCompteurs& Bloc, const ContexteLecture& Contexte);
// After a load: every last-id counter at least the highest identifier of its table, so that a
// damaged or old file whose counters lag behind its records still takes new records.
void AjusterDerniersIdentifiants();
void EcrireCompteurs(TFluxEcriture& Flux, const BlocCompteurs& Bloc);

// Puts the identifier in the buffer and seeks it on index 1; the status tells whether it was found.
int32_t ChercherParIdentifiant(void* Table, uint32_t Identifiant);

// Record number -> identifier, and identifier -> record number (through the merge's
// correspondences while a copy is merged: Fusion). 0 stays 0; what is not found becomes 0 and
// gives false. The table's current record is kept.
bool IdentifiantDEnregistrement(uint32_t& Ref, int32_t Section);
bool EnregistrementDIdentifiant(uint32_t& Ref, int32_t Section, bool Fusion);

// While a save keeps one, IdentifiantDEnregistrement answers from arrays of identifiers by
// record number, read once from each table and read again when the table has changed; the
// answers, the tables' current records and the status are those of the lookups it replaces.
class IdentifiantsDeSauvegarde;
// While a save keeps them, the identifiers of a section's records by record number (0 for a
// number not live), up to date; nullptr outside a save or without the table.
const std::vector<uint32_t>* IdentifiantsParNumero(int32_t Section);

class IdentifiantsDeSauvegarde {
 public:
  IdentifiantsDeSauvegarde();
  ~IdentifiantsDeSauvegarde();
  IdentifiantsDeSauvegarde(const IdentifiantsDeSauvegarde&) = delete;
  IdentifiantsDeSauvegarde& operator=(const IdentifiantsDeSauvegarde&) = delete;

  struct Tableau {
    const void* Table = nullptr;
    uint64_t Version = 0;
    std::vector<uint32_t> Identifiants;  // by record number
    std::vector<uint8_t> Vivants;        // 1 for a live record
  };

 private:
  bool Proprietaire = false;
};

// For a walk during a save that changes no table and moves none, as a writer going through
// its records: after a section's first lookup, which leaves its table as every later one
// would, the section's next lookups answer from the save's arrays alone, with the status that
// lookup gave. Outside a save, it changes nothing.
class IdentifiantsFiges {
 public:
  IdentifiantsFiges();
  ~IdentifiantsFiges();
  IdentifiantsFiges(const IdentifiantsFiges&) = delete;
  IdentifiantsFiges& operator=(const IdentifiantsFiges&) = delete;

 private:
  bool Actif = false;
};

// A section's answers frozen by IdentifiantsFiges: the save's arrays and the status its
// lookups give.
struct SectionFigee {
  const uint32_t* Identifiants = nullptr;
  const uint8_t* Vivants = nullptr;
  std::size_t Taille = 0;
  bool Prete = false;
  int32_t Statut = 0;
};
// By section - 1, while an IdentifiantsFiges is active; nullptr otherwise.
extern SectionFigee* SectionsFigees;

// IdentifiantDEnregistrement's answer for a non-zero Ref when its section is frozen (false:
// not frozen, Ref untouched); inline for the writers' loops.
inline bool IdentifiantFige(uint32_t& Ref, int32_t Section, bool& Trouve) {
  if (SectionsFigees == nullptr || Section < 1 || Section > NombreSections) return false;
  const SectionFigee& f = SectionsFigees[Section - 1];
  if (!f.Prete) return false;
  Trouve = Ref < f.Taille && f.Vivants[Ref] != 0;
  Ref = Trouve ? f.Identifiants[Ref] : 0;
  StatutTable = f.Statut;
  return true;
}

// The same on a 32-bit field of a packed record.
bool ChampVersIdentifiant(void* Champ, int32_t Section);
bool ChampVersEnregistrement(void* Champ, int32_t Section, bool Fusion);

// Faire(numero, adresse) for each live record of a table, in increasing number, the table not moved
// (its current record and buffer unchanged).
template <class Action>
void PourChaqueStocke(void* Table, Action Faire) {
  const uint32_t plusHaut = NumeroMaximalTable(Table);
  if (NombreEnregistrements(Table) != plusHaut) {
    for (uint32_t numero = 1; numero <= plusHaut; ++numero)
      if (const void* stocke = EnregistrementStocke(Table, numero)) Faire(numero, static_cast<const uint8_t*>(stocke));
    return;
  }
  // No free number: record numbers are positions, and within a chunk records follow each other.
  const uint32_t parBloc = EnregistrementsParBlocTable(Table);
  const uint32_t taille = static_cast<uint32_t>(TailleEnregistrementTable(Table));
  for (uint32_t premier = 1; premier <= plusHaut; premier += parBloc) {
    const auto* adresse = static_cast<const uint8_t*>(EnregistrementStocke(Table, premier));
    const uint32_t dernier = premier + std::min(parBloc, plusHaut - premier + 1);
    for (uint32_t numero = premier; numero < dernier; ++numero, adresse += taille) Faire(numero, adresse);
  }
}

// Identifier -> record number for a section read in bulk: outside merge mode, a dense table
// built once from the live records answers each reference without moving the table; in
// merge mode, or with identifiers too sparse for a dense table, EnregistrementDIdentifiant
// answers. The results are the same; build it after the referenced table is loaded.
class RepertoireIdentifiants {
 public:
  RepertoireIdentifiants(int32_t Section, bool Fusion);
  bool EnregistrementDIdentifiant(uint32_t& Ref) const {
    if (!Dense) return ParLaTable(Ref);
    if (Ref == 0) return true;
    Ref = Ref < Numeros.size() ? Numeros[Ref] : 0;
    return Ref != 0;
  }
  bool ChampVersEnregistrement(void* Champ) const {
    uint32_t v;
    std::memcpy(&v, Champ, sizeof v);
    const bool ok = EnregistrementDIdentifiant(v);
    std::memcpy(Champ, &v, sizeof v);
    return ok;
  }
  bool EstDense() const { return Dense; }  // lookups without the table's index

  // The dense table for a caller's loop to hold: Numeros[Ref] for Ref < Nombre, 0 above;
  // Numeros is nullptr when the directory is not dense.
  struct Table {
    const uint32_t* Numeros;
    std::size_t Nombre;
    uint32_t Numero(uint32_t Ref) const { return Ref < Nombre ? Numeros[Ref] : 0; }
  };
  Table TableDense() const { return {Dense ? Numeros.data() : nullptr, Dense ? Numeros.size() : 0}; }

 private:
  bool ParLaTable(uint32_t& Ref) const;

  int32_t Section;
  bool Fusion;
  bool Dense = false;
  std::vector<uint32_t> Numeros;  // by identifier; 0 = no record
};

// The default rows of the tables that have them, for a new base and after every load; the
// rows present are kept, so running it again changes nothing.
void AjouterDonneesParDefaut();
