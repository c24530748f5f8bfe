// The members every entity table shares: creation with the identifier index, release,
// saved positions, and the reading and writing of its section of the base file with its
// references turned from record numbers into identifiers and back.
#pragma once

#include "Flux.h"
#include "KalCorrespondances.h"
#include "KalFichier.h"
#include "KalTables.h"

#include "Comparai.h"
#include "Stockage.h"
#include "TableInd.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

// A reference field of a record: its offset and the section of the table it designates.
struct ReferenceChamp {
  uint32_t Decalage;
  int32_t Section;
};

// What a reader does with the records of a teacher copy being merged.
enum class ModeFusion {
  Generique,  // matched by identifier, else added with a new identifier
  Ignorer,    // read and dropped: the open base keeps its own
  Identite,   // not inserted: each identifier corresponds to itself
};

inline uint32_t LireCardinalChamp(const void* Champ) {
  uint32_t v;
  std::memcpy(&v, Champ, 4);
  return v;
}
inline void EcrireCardinalChamp(void* Champ, uint32_t Valeur) { std::memcpy(Champ, &Valeur, 4); }

template <class T>
uint32_t IdentifiantEnregistrement(const T& r) {
  return LireCardinalChamp(&r);
}

template <class T>
void DetruireTableEntite(T*& Table) {
  if (Table != nullptr) {
    DetruireTable(Table);
    Table = nullptr;
  }
}

// Creates the table (records in memory, no limit) with its identifier index as index 1.
template <class T>
void CreerTableEntite(T*& Table, uint32_t NombreIndex) {
  DetruireTableEntite(Table);
  CreerTable(Table, 0, NombreIndex);
  DefinirIndex(Table, 1, 1, true);
  DefinirCle(Table, 1, 1, Table, 4, ComparaisonCardinaux);
}

template <class T>
void EmpilerPositionEntite(T* Table, TPile& Pile) {
  if (Table != nullptr) Pile.Empiler(static_cast<int32_t>(NumeroEnregistrement(Table)));
}

template <class T>
void DepilerPositionEntite(T* Table, TPile& Pile) {
  if (Table != nullptr && Pile.PileNonVide()) AllerAEnregistrement(Table, static_cast<uint32_t>(Pile.Depiler()));
}

template <class T>
uint32_t NombreEntite(T* Table) {
  return Table == nullptr ? 0 : NombreEnregistrements(Table);
}

// Identifier -> record number on every reference; false when one of them did not resolve.
template <class T>
bool ResoudreReferences(T& r, std::span<const ReferenceChamp> References, const ContexteLecture& Contexte) {
  bool toutes = true;
  auto* octets = reinterpret_cast<uint8_t*>(&r);
  for (const ReferenceChamp& ref : References)
    if (!ChampVersEnregistrement(octets + ref.Decalage, ref.Section, Contexte.Fusion)) toutes = false;
  return toutes;
}

// Fills a zeroed record from the stream: Lire takes the read context when it converts an
// older layout.
template <class T, class FLire>
void LireEnregistrement(FLire& Lire, TFluxLecture& Flux, T& r, const ContexteLecture& Contexte) {
  if constexpr (std::is_invocable_v<FLire&, TFluxLecture&, T&, const ContexteLecture&>)
    Lire(Flux, r, Contexte);
  else
    Lire(Flux, r);
}

// The references of a record's bytes turned into identifiers.
inline void IdentifierReferences(uint8_t* Octets, std::span<const ReferenceChamp> References) {
  for (const ReferenceChamp& ref : References) {
    uint32_t v = LireCardinalChamp(Octets + ref.Decalage);
    bool trouve = false;
    if (v != 0 && IdentifiantFige(v, ref.Section, trouve))
      EcrireCardinalChamp(Octets + ref.Decalage, v);
    else
      ChampVersIdentifiant(Octets + ref.Decalage, ref.Section);
  }
}

template <class T>
void IdentifierReferences(T& r, std::span<const ReferenceChamp> References) {
  IdentifierReferences(reinterpret_cast<uint8_t*>(&r), References);
}

// A string field of a record: its offset and its capacity.
struct ChampChaine {
  uint32_t Decalage;
  uint8_t Capacite;
};

// A length byte above its field's capacity makes the record unreadable.
template <class T>
void VerifierChaines(const T& r, std::span<const ChampChaine> Chaines) {
  const auto* octets = reinterpret_cast<const uint8_t*>(&r);
  for (const ChampChaine& c : Chaines)
    if (octets[c.Decalage] > c.Capacite) throw EReadVekError("Longueur de chaîne invalide");
}

struct AucuneSuite {
  template <class T>
  void operator()(const T&) const {}
};

// A section may not announce more records than the rest of the file holds.
void VerifierNombreEnregistrements(const TFluxLecture& Flux, int32_t n, uint32_t TailleLue);

// Inserts r as read (its identifier kept).
template <class T>
void InsererEnregistrement(T* Table, const T& r) {
  std::memcpy(static_cast<void*>(Table), &r, sizeof(T));
  AjouterEnregistrement(Table);
}

// A record of a teacher copy that the open base refused as a duplicate: it corresponds to
// the record holding the same unique key, or, when none is found, to nothing (and is counted).
template <class T>
void FusionnerDoublon(T* Table, int32_t Section, const T& r, uint32_t Ancien) {
  uint32_t nouveau = 0;
  for (uint32_t k = 2; k <= NombreIndexTable(Table) && nouveau == 0; ++k) {
    if (!IndexUniqueTable(Table, k)) continue;
    std::memcpy(static_cast<void*>(Table), &r, sizeof(T));
    ChercherCle(Table, k);
    if (StatutTable == StatutTrouve) nouveau = IdentifiantEnregistrement(*Table);
  }
  if (nouveau == 0) ++BilanFusion.EnregistrementsIgnores;
  AjouterCorrespondance(Section, Ancien, nouveau);
  // Nothing was stored: the load check has nothing to refuse.
  StatutTable = StatutAucun;
}

// The common reader: Lire fills a zeroed record from the stream (converting an older layout),
// Resoudre turns its references into record numbers and answers whether to keep it.
// Apres runs on each record inserted as read, before the load check.
template <class T, class FLire, class FResoudre, class FApres = AucuneSuite>
void LireTableEntite(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte, T* Table, int32_t Section,
                     uint32_t TailleLue, ModeFusion Fusion, std::span<const ChampChaine> Chaines, FLire&& Lire,
                     FResoudre&& Resoudre, FApres&& Apres = AucuneSuite{}) {
  static_assert(std::is_trivially_copyable_v<T>);
  VerifierNombreEnregistrements(Flux, n, TailleLue);
  // Outside a merge the records only go in: the indexes that allow it are sorted once.
  std::optional<ChargementTable> chargement;
  if (!Contexte.Fusion && Table != nullptr) chargement.emplace(Table);
  for (int32_t i = 0; i < n; ++i) {
    T r;
    std::memset(static_cast<void*>(&r), 0, sizeof(T));
    LireEnregistrement(Lire, Flux, r, Contexte);
    VerifierChaines(r, Chaines);
    if (!Contexte.Fusion) {
      if (Resoudre(r)) {
        InsererEnregistrement(Table, r);
        if (StatutTable == StatutTrouve) Apres(r);
      }
    } else if (Fusion == ModeFusion::Identite) {
      uint32_t id = IdentifiantEnregistrement(r);
      AjouterCorrespondance(Section, id, id);
    } else if (Fusion == ModeFusion::Generique) {
      uint32_t ancien = IdentifiantEnregistrement(r);
      if (ChercherParIdentifiant(Table, ancien) == StatutTrouve) {
        AjouterCorrespondance(Section, ancien, IdentifiantEnregistrement(*Table));
      } else if (!Resoudre(r)) {
        AjouterCorrespondance(Section, ancien, 0);
      } else {
        int32_t& compteur = DerniersIdentifiants[SlotDeSection(Section)];
        ++compteur;
        EcrireCardinalChamp(&r, static_cast<uint32_t>(compteur));
        InsererEnregistrement(Table, r);
        if (StatutTable == StatutTrouve) {
          MarquerBaseModifiee();
          AjouterCorrespondance(Section, ancien, static_cast<uint32_t>(compteur));
        } else {
          --compteur;
          FusionnerDoublon(Table, Section, r, ancien);
        }
      }
    }
    VerifierLecture();
  }
  if (chargement) chargement->Terminer();
}

// Room for a section's Nombre records, read straight where Table stores them when it says where
// (the room the load reserved), else a lot of their own. Vider(Gardes): the room the first
// Gardes records leave is zeroed, before they are added.
template <class T>
class PlaceDeSection {
 public:
  PlaceDeSection(void* Table, uint32_t Nombre) : Nombre(Nombre) {
    if (Nombre > 0 && TailleEnregistrementTable(Table) == static_cast<int32_t>(sizeof(T)))
      Debut = static_cast<T*>(EmplacementsEnFin(Table, Nombre));
    if (Debut == nullptr) {
      Propre = std::make_unique_for_overwrite<T[]>(Nombre);
      Debut = Propre.get();
    }
  }
  T* Enregistrements() const { return Debut; }
  void Vider(std::size_t Gardes) const {
    if (Gardes < Nombre) std::memset(static_cast<void*>(Debut + Gardes), 0, (Nombre - Gardes) * sizeof(T));
  }

 private:
  std::size_t Nombre;
  T* Debut = nullptr;
  std::unique_ptr<T[]> Propre;
};

// A section's records are read a lot at a time, each lot as large as the records the section
// kept before it (at least LotMinimalSection): a lot's room is borne out by what the file gave,
// so a count the file does not bear out is refused before it costs more than twice that.
constexpr uint32_t LotMinimalSection = 4096;

inline uint32_t TailleLotSection(uint32_t Gardes, uint32_t Restant) {
  return std::min(Restant, std::max(LotMinimalSection, Gardes));
}

// The same for a reader whose Resoudre moves no record of Table: outside a merge, the records
// kept go in by lots, a unique key that comes out of order sorted once a lot; the first refusal
// ends the load as it would one record at a time, before an unreadable record read after it.
template <class T, class FLire, class FResoudre>
void LireTableEntiteEnLot(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte, T* Table, int32_t Section,
                          uint32_t TailleLue, ModeFusion Fusion, std::span<const ChampChaine> Chaines, FLire&& Lire,
                          FResoudre&& Resoudre) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (Contexte.Fusion || !ChargementEnBloc || Table == nullptr) {
    LireTableEntite(Flux, n, Contexte, Table, Section, TailleLue, Fusion, Chaines, Lire, Resoudre);
    return;
  }
  VerifierNombreEnregistrements(Flux, n, TailleLue);
  ChargementTable chargement(Table);
  const auto nombre = static_cast<uint32_t>(std::max(n, 0));
  uint32_t ajoutes = 0;
  for (uint32_t lus = 0; lus < nombre;) {
    const uint32_t taille = TailleLotSection(ajoutes, nombre - lus);
    const PlaceDeSection<T> place(Table, taille);
    T* const lot = place.Enregistrements();
    uint32_t gardes = 0;
    const auto ajouter = [&] {
      place.Vider(gardes);
      if (gardes == 0) return;
      AjouterEnregistrements(Table, lot, gardes, sizeof(T), nullptr, true);
      VerifierLecture();
    };
    try {
      for (uint32_t i = 0; i < taille; ++i) {
        T r;
        std::memset(static_cast<void*>(&r), 0, sizeof(T));
        LireEnregistrement(Lire, Flux, r, Contexte);
        VerifierChaines(r, Chaines);
        if (Resoudre(r)) std::memcpy(static_cast<void*>(lot + gardes++), &r, sizeof(T));
      }
    } catch (...) {
      ajouter();
      throw;
    }
    ajouter();
    VerifierSectionLue();
    lus += taille;
    ajoutes += gardes;
  }
  chargement.Terminer();
}

template <class T>
void LireEnregistrementBrut(TFluxLecture& Flux, T& r) {
  Flux.Lire(&r, sizeof(T));
}

// The common writer: with an identifier set, the listed records (sought on index 1) in
// ascending order; without, every record in index-1 order. Ecrire converts a copy of the
// buffer and writes it.
template <class T, class FEcrire>
void EcrireTableEntite(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants, T* Table, TPile& Pile,
                       FEcrire&& Ecrire) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (Table == nullptr) return;
  GardePosition garde(Table, Pile);
  if (Identifiants != nullptr) {
    for (uint32_t i = 1; i <= Identifiants->Nombre; ++i) {
      if (ChercherParIdentifiant(Table, (*Identifiants)[i]) != StatutTrouve) continue;
      T r;
      std::memcpy(&r, static_cast<const void*>(Table), sizeof(T));
      Ecrire(Flux, r);
    }
  } else {
    // In the order of index 1, each record read where it is stored: the table is not moved
    // (the writers convert a copy and never look at the table's buffer).
    struct Ecriture {
      TFluxEcriture& Flux;
      FEcrire& Ecrire;
    } e{Flux, Ecrire};
    const IdentifiantsFiges figes;
    ParcourirIndexParLots(Table, 1, [](void* Donnees, const void* const* Enregistrements, uint32_t Nombre) {
      Ecriture& e = *static_cast<Ecriture*>(Donnees);
      for (uint32_t k = 0; k < Nombre; ++k) {
        T r;
        std::memcpy(&r, Enregistrements[k], sizeof(T));
        e.Ecrire(e.Flux, r);
      }
    }, &e);
  }
}

// A lot of stored records copied into the stream's room, Convertir(copie) run on each copy; the
// room taken a few tens of kilobytes at a time, as the stream sends its chunks.
template <class T, class FConvertir>
void EcrireLotEnregistrements(TFluxEcriture& Flux, const void* const* Enregistrements, uint32_t Nombre,
                              FConvertir&& Convertir) {
  static_assert(std::is_trivially_copyable_v<T>);
  constexpr uint32_t ParReserve = sizeof(T) >= 32768 ? 1 : static_cast<uint32_t>(32768 / sizeof(T));
  for (uint32_t debut = 0; debut < Nombre; debut += ParReserve) {
    const uint32_t n = std::min(ParReserve, Nombre - debut);
    uint8_t* sortie = Flux.Reserver(std::size_t{n} * sizeof(T));
    for (uint32_t k = 0; k < n; ++k, sortie += sizeof(T)) {
      std::memcpy(sortie, Enregistrements[debut + k], sizeof(T));
      Convertir(sortie);
    }
  }
}

// The same for records written whole once their references are identifiers. The whole table
// goes out a lot of stored records at a time, converted in the stream's room.
template <class T>
void EcrireTableEntite(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants, T* Table, TPile& Pile,
                       std::span<const ReferenceChamp> References) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (Identifiants != nullptr) {
    EcrireTableEntite(Flux, Identifiants, Table, Pile, [References](TFluxEcriture& F, T& r) {
      IdentifierReferences(r, References);
      F.Ecrire(&r, sizeof r);
    });
    return;
  }
  if (Table == nullptr) return;
  GardePosition garde(Table, Pile);
  struct Ecriture {
    TFluxEcriture& Flux;
    std::span<const ReferenceChamp> References;
  } e{Flux, References};
  const IdentifiantsFiges figes;
  ParcourirIndexParLots(Table, 1, [](void* Donnees, const void* const* Enregistrements, uint32_t Nombre) {
    Ecriture& e = *static_cast<Ecriture*>(Donnees);
    EcrireLotEnregistrements<T>(e.Flux, Enregistrements, Nombre,
                                [&e](uint8_t* Copie) { IdentifierReferences(Copie, e.References); });
  }, &e);
}

// Writes r over the current record and marks the base modified. A refusal (no current record,
// a unique key taken) leaves the record and the buffer as they were; StatutTable tells why.
template <class T>
bool ModifierEntiteCourante(T* Table, const T& r) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (Table == nullptr) return false;
  EditionBase edition;
  T avant;
  std::memcpy(&avant, static_cast<const void*>(Table), sizeof(T));
  std::memcpy(static_cast<void*>(Table), &r, sizeof(T));
  ModifierEnregistrement(Table);
  if (StatutTable < 0) {
    std::memcpy(static_cast<void*>(Table), &avant, sizeof(T));
    return false;
  }
  edition.Valider();
  return true;
}

// The same with the current record as Changer leaves it.
template <class T, class FChanger>
bool ChangerEntiteCourante(T* Table, FChanger&& Changer) {
  if (Table == nullptr) return false;
  T r;
  std::memcpy(&r, static_cast<const void*>(Table), sizeof(T));
  Changer(r);
  return ModifierEntiteCourante(Table, r);
}

// Puts r in the buffer and inserts it with the table's own insert operation.
template <class T>
bool AjouterEntite(T* Table, const T& r, bool (*Ajouter)()) {
  if (Table == nullptr) return false;
  std::memcpy(static_cast<void*>(Table), &r, sizeof(T));
  return Ajouter();
}

// The same on record Numero, made current first.
template <class T>
bool ModifierEntite(T* Table, uint32_t Numero, const T& r) {
  if (Table == nullptr) return false;
  AllerAEnregistrement(Table, Numero);
  return ModifierEntiteCourante(Table, r);
}

// Deletes the records for which Condition holds, noted first in record-number order; the
// table's current record is kept when it survives.
template <class T, class FCondition>
void SupprimerEnregistrementsSi(T* Table, FCondition&& Condition) {
  if (Table == nullptr) return;
  const uint32_t courant = NumeroEnregistrement(Table);
  std::vector<uint32_t> liste;
  PremierEnregistrement(Table, 0);
  while (StatutTable > 0) {
    if (Condition(static_cast<const T&>(*Table))) liste.push_back(NumeroEnregistrement(Table));
    EnregistrementSuivant(Table, 0);
  }
  for (uint32_t n : liste) {
    AllerAEnregistrement(Table, n);
    if (StatutTable == StatutTrouve) SupprimerEnregistrement(Table);
  }
  if (courant != 0) AllerAEnregistrement(Table, courant);
}

// A record of a teacher copy being merged that is never added: matched by identifier, else
// on Index with the key that RemplirCle puts in the zeroed buffer; unmatched, it corresponds
// to nothing. The table's current record is the match, if any.
template <class T, class FCle>
void FusionnerParIdentifiantPuisCle(T* Table, int32_t Section, const T& r, uint32_t Index, FCle&& RemplirCle) {
  const uint32_t ancien = IdentifiantEnregistrement(r);
  bool trouve = ChercherParIdentifiant(Table, ancien) == StatutTrouve;
  if (!trouve) {
    std::memset(static_cast<void*>(Table), 0, sizeof(T));
    RemplirCle(*Table);
    ChercherCle(Table, Index);
    trouve = StatutTable == StatutTrouve;
  }
  AjouterCorrespondance(Section, ancien, trouve ? IdentifiantEnregistrement(*Table) : 0);
}

// The reader of a table whose records a merge only matches (see FusionnerParIdentifiantPuisCle).
template <class T, class FLire, class FResoudre, class FCle>
void LireTableFusionParCle(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte, T* Table, int32_t Section,
                           uint32_t TailleLue, std::span<const ChampChaine> Chaines, FLire&& Lire, FResoudre&& Resoudre,
                           uint32_t Index, FCle&& RemplirCle) {
  VerifierNombreEnregistrements(Flux, n, TailleLue);
  for (int32_t i = 0; i < n; ++i) {
    T r;
    std::memset(static_cast<void*>(&r), 0, sizeof(T));
    LireEnregistrement(Lire, Flux, r, Contexte);
    VerifierChaines(r, Chaines);
    Resoudre(r);
    FusionnerParIdentifiantPuisCle(Table, Section, r, Index, [&](T& Cle) { RemplirCle(r, Cle); });
    VerifierLecture();
  }
}
