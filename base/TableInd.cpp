#include "TableInd.h"

#include "Longset.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

int32_t StatutTable = 0;

namespace {

// Record numbers in index order, kept in blocks so that inserting, removing and finding
// the n-th entry cost a logarithmic search plus a short move.
class ListeOrdonnee {
 public:
  static constexpr std::size_t TailleMaxBloc = 1024;

  uint32_t Taille() const { return Total; }

  uint32_t Element(uint32_t Rang) const {
    auto [b, o] = Localiser(Rang);
    return Blocs[b][o];
  }

  // Rank (0-based) of the first entry for which EstAvant is false; the entries for which
  // it is true form a prefix.
  template <class Predicat>
  uint32_t BorneInferieure(Predicat EstAvant) const {
    if (Total == 0) return 0;
    if (EstAvant(Blocs.back().back())) return Total;
    std::size_t bas = 0, haut = Blocs.size() - 1;
    while (bas < haut) {
      std::size_t milieu = (bas + haut) / 2;
      if (EstAvant(Blocs[milieu].back()))
        bas = milieu + 1;
      else
        haut = milieu;
    }
    const auto& bloc = Blocs[bas];
    auto it = std::partition_point(bloc.begin(), bloc.end() - 1, EstAvant);
    return Debuts[bas] + static_cast<uint32_t>(it - bloc.begin());
  }

  void Inserer(uint32_t Rang, uint32_t Valeur) {
    if (Blocs.empty()) {
      Blocs.emplace_back();
      Blocs.back().reserve(TailleMaxBloc + 1);
      Debuts.push_back(0);
    }
    std::size_t b;
    std::size_t o;
    if (Rang >= Total) {
      b = Blocs.size() - 1;
      o = Blocs[b].size();
    } else {
      std::tie(b, o) = Localiser(Rang);
    }
    auto& bloc = Blocs[b];
    bloc.insert(bloc.begin() + static_cast<std::ptrdiff_t>(o), Valeur);
    for (std::size_t k = b + 1; k < Debuts.size(); ++k) ++Debuts[k];
    ++Total;
    if (bloc.size() > TailleMaxBloc) {
      std::size_t moitie = bloc.size() / 2;
      std::vector<uint32_t> suite;
      suite.reserve(TailleMaxBloc + 1);
      suite.assign(bloc.begin() + static_cast<std::ptrdiff_t>(moitie), bloc.end());
      bloc.resize(moitie);
      uint32_t debut = Debuts[b] + static_cast<uint32_t>(moitie);
      Blocs.insert(Blocs.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(suite));
      Debuts.insert(Debuts.begin() + static_cast<std::ptrdiff_t>(b + 1), debut);
    }
  }

  void Retirer(uint32_t Rang) {
    auto [b, o] = Localiser(Rang);
    auto& bloc = Blocs[b];
    bloc.erase(bloc.begin() + static_cast<std::ptrdiff_t>(o));
    for (std::size_t k = b + 1; k < Debuts.size(); ++k) --Debuts[k];
    --Total;
    if (bloc.empty()) {
      Blocs.erase(Blocs.begin() + static_cast<std::ptrdiff_t>(b));
      Debuts.erase(Debuts.begin() + static_cast<std::ptrdiff_t>(b));
    } else if (bloc.size() < TailleMaxBloc / 8 && b + 1 < Blocs.size() &&
               bloc.size() + Blocs[b + 1].size() <= TailleMaxBloc) {
      bloc.insert(bloc.end(), Blocs[b + 1].begin(), Blocs[b + 1].end());
      Blocs.erase(Blocs.begin() + static_cast<std::ptrdiff_t>(b + 1));
      Debuts.erase(Debuts.begin() + static_cast<std::ptrdiff_t>(b + 1));
    }
  }

 private:
  std::pair<std::size_t, std::size_t> Localiser(uint32_t Rang) const {
    auto it = std::upper_bound(Debuts.begin(), Debuts.end(), Rang);
    std::size_t b = static_cast<std::size_t>(it - Debuts.begin()) - 1;
    return {b, Rang - Debuts[b]};
  }

  std::vector<std::vector<uint32_t>> Blocs;
  std::vector<uint32_t> Debuts;  // entries before each block
  uint32_t Total = 0;
};

struct PartieCle {
  FonctionComparaison Fonction = nullptr;
  uint32_t Decalage = 0;
  uint32_t Longueur = 0;
};

struct DescripteurIndex {
  std::vector<PartieCle> Parties;
  uint32_t PositionCache = 0;
  bool Unique = false;
  ListeOrdonnee Ordre;  // unused for index 0, whose order follows from the free numbers
};

struct BlocEnregistrements {
  uint32_t Vivants = 0;
  std::unique_ptr<uint8_t[]> Memoire;
};

// Room after each record area, so that a short string with a corrupt length byte
// never reads outside the allocation.
constexpr std::size_t Marge = 256;
constexpr uint32_t TailleMaxBlocMemoire = 16384;
constexpr uint32_t Aucun = UINT32_MAX;

struct EnteteTable {
  bool ModeMemoire = true;
  std::string Nom;
  uint32_t TailleBloc = 0;
  int32_t MaxEnregistrements = -1;
  uint32_t Nombre = 0;
  uint32_t Courant = 0;
  int32_t TailleEnregistrement = 0;
  uint32_t EnregistrementsParBloc = 0;
  uint32_t NombreIndex = 0;
  uint32_t Position = 0;
  int32_t IndexCourant = -1;
  std::unique_ptr<uint8_t[]> Tampon;
  uint8_t* CopieStockee = nullptr;
  std::vector<DescripteurIndex> Index;
  TypeTableauIndices Libres;
  std::vector<BlocEnregistrements> Blocs;
  TPile Pile;

  uint32_t Taille() const { return static_cast<uint32_t>(TailleEnregistrement); }
  uint32_t Emplacements() const { return static_cast<uint32_t>(Blocs.size()) * EnregistrementsParBloc; }
  uint32_t PlusHautVivant() const { return Nombre + Libres.Nombre; }

  uint8_t* Emplacement(uint32_t n) const {
    uint32_t i = n - 1;
    return Blocs[i / EnregistrementsParBloc].Memoire.get() + (i % EnregistrementsParBloc) * Taille();
  }

  bool EstVivant(uint32_t n) const { return n >= 1 && n <= PlusHautVivant() && !ContientElement(n, Libres); }

  // Free numbers below n.
  uint32_t LibresAvant(uint32_t n) const { return PositionDansEnsemble(n, Libres) - 1; }

  // The record at a position (1..Nombre) of index 0: the p-th live number.
  uint32_t NumeroAPositionZero(uint32_t p) const {
    uint32_t bas = 0, haut = Libres.Nombre;  // how many free numbers f_j satisfy f_j - j < p
    while (bas < haut) {
      uint32_t milieu = (bas + haut) / 2;
      if (Libres[milieu + 1] - (milieu + 1) < p)
        bas = milieu + 1;
      else
        haut = milieu;
    }
    return p + bas;
  }

  uint32_t NumeroAPosition(uint32_t i, uint32_t p) const {
    return i == 0 ? NumeroAPositionZero(p) : Index[i].Ordre.Element(p - 1);
  }

  int ComparerCles(uint32_t i, const uint8_t* Stocke, const uint8_t* Cle) const {
    for (const PartieCle& k : Index[i].Parties) {
      int c = k.Fonction(Stocke + k.Decalage, Cle + k.Decalage, k.Longueur);
      if (c != 0) return c;
    }
    return 0;
  }

  // Rank (0-based) of the first record of index i that does not sort before (Cle, r).
  uint32_t Rang(uint32_t i, const uint8_t* Cle, uint32_t r) const {
    if (i == 0) return r == 0 ? 0 : std::min(Nombre, (r - 1) - LibresAvant(r));
    return Index[i].Ordre.BorneInferieure([&](uint32_t e) {
      int c = ComparerCles(i, Emplacement(e), Cle);
      return c < 0 || (c == 0 && e < r);
    });
  }

  // Position of the first record whose key is not less than Cle (r = 0), or of record r among equal keys.
  uint32_t Chercher(uint32_t i, const uint8_t* Cle, uint32_t r) {
    uint32_t p = Rang(i, Cle, r) + 1;
    if (i != 0 && p <= Nombre && ComparerCles(i, Emplacement(NumeroAPosition(i, p)), Cle) == 0)
      Index[i].PositionCache = p;
    return p;
  }

  // Position of live record r, whose stored content is Enregistrement.
  uint32_t ChercherExact(uint32_t i, const uint8_t* Enregistrement, uint32_t r) {
    if (i == 0) return r - LibresAvant(r);
    uint32_t cache = Index[i].PositionCache;
    if (cache >= 1 && cache <= Nombre && Index[i].Ordre.Element(cache - 1) == r) return cache;
    uint32_t p = Rang(i, Enregistrement, r) + 1;
    Index[i].PositionCache = p;
    return p;
  }

  // A unique index that already holds the buffer's key on a record other than Exclu.
  bool Doublon(uint32_t Exclu) const {
    const uint8_t* cle = Tampon.get();
    for (uint32_t i = 1; i <= NombreIndex; ++i) {
      if (!Index[i].Unique) continue;
      uint32_t rang = Rang(i, cle, 0);
      if (rang >= Nombre) continue;
      uint32_t e = Index[i].Ordre.Element(rang);
      if (e != Exclu && ComparerCles(i, Emplacement(e), cle) == 0) return true;
    }
    return false;
  }

  void ViderTampon() { std::memset(Tampon.get(), 0, Taille()); }

  void SansCourant() {
    Courant = 0;
    CopieStockee = nullptr;
    ViderTampon();
  }

  // Loads record n into the buffer; the status compares the buffer's former key with it.
  void Charger(uint32_t n, bool ParNumero) {
    Courant = n;
    if (n == 0 || n > Emplacements()) {
      SansCourant();
      StatutTable = StatutAucun;
      return;
    }
    CopieStockee = Emplacement(n);
    if (IndexCourant < 0)
      StatutTable = StatutTrouve;
    else
      StatutTable = ComparerCles(static_cast<uint32_t>(IndexCourant), CopieStockee, Tampon.get()) == 0
                        ? StatutTrouve
                        : StatutCleDifferente;
    std::memcpy(Tampon.get(), CopieStockee, Taille());
    if (ParNumero && !EstVivant(n)) {
      CopieStockee = nullptr;
      ViderTampon();
      StatutTable = StatutAucun;
    }
  }

  void AjouterBloc() {
    BlocEnregistrements b;
    b.Memoire = std::make_unique<uint8_t[]>(static_cast<std::size_t>(EnregistrementsParBloc) * Taille() + Marge);
    Blocs.push_back(std::move(b));
  }
};

std::unordered_map<const void*, std::unique_ptr<EnteteTable>>& Tables() {
  static std::unordered_map<const void*, std::unique_ptr<EnteteTable>> tables;
  return tables;
}

EnteteTable* TableCourante = nullptr;

EnteteTable& Table(const void* Tampon) {
  if (TableCourante != nullptr && TableCourante->Tampon.get() == Tampon) return *TableCourante;
  auto it = Tables().find(Tampon);
  if (it == Tables().end()) throw std::invalid_argument("TableIndexee: adresse de tampon inconnue");
  TableCourante = it->second.get();
  return *TableCourante;
}

bool IndexValide(const EnteteTable& t, uint32_t i) { return i <= t.NombreIndex; }

}  // namespace

void CreerTable(void*& Tampon, int32_t MaxEnregistrements, int32_t TailleEnregistrement, uint32_t NombreIndex,
                std::string_view Nom) {
  if (TailleEnregistrement < 1) throw std::invalid_argument("TableIndexee: taille d'enregistrement nulle");
  auto t = std::make_unique<EnteteTable>();
  t->ModeMemoire = Nom.empty();
  t->Nom = std::string(Nom.substr(0, 12));
  t->MaxEnregistrements = MaxEnregistrements <= 0 ? -1 : MaxEnregistrements;
  t->TailleEnregistrement = TailleEnregistrement + (TailleEnregistrement & 1);
  uint64_t bloc = static_cast<uint64_t>(t->MaxEnregistrements > 0 ? t->MaxEnregistrements : 1024) * t->Taille();
  if (bloc > TailleMaxBlocMemoire) bloc = TailleMaxBlocMemoire;
  t->EnregistrementsParBloc = std::max<uint32_t>(1, static_cast<uint32_t>(bloc) / t->Taille());
  t->TailleBloc = t->EnregistrementsParBloc * t->Taille();
  t->NombreIndex = NombreIndex;
  t->Tampon = std::make_unique<uint8_t[]>(t->Taille() + Marge);
  t->Index.resize(NombreIndex + 1);
  InitialiserEnsemble(t->Libres);
  Tampon = t->Tampon.get();
  TableCourante = t.get();
  Tables()[Tampon] = std::move(t);
  StatutTable = StatutAucun;
}

void DefinirIndex(void* Tampon, uint32_t Index, uint32_t NombreParties, bool Unique) {
  EnteteTable& t = Table(Tampon);
  if (Index < 1 || !IndexValide(t, Index)) throw std::invalid_argument("TableIndexee: index hors limites");
  t.Index[Index].Parties.assign(NombreParties, PartieCle{});
  t.Index[Index].Unique = Unique;
  t.Index[Index].PositionCache = 0;
}

void DefinirCle(void* Tampon, uint32_t Index, uint32_t Partie, const void* Champ, uint32_t Longueur,
                FonctionComparaison Fonction) {
  EnteteTable& t = Table(Tampon);
  if (Index < 1 || !IndexValide(t, Index) || Partie < 1 || Partie > t.Index[Index].Parties.size())
    throw std::invalid_argument("TableIndexee: partie de clé hors limites");
  auto decalage = static_cast<const uint8_t*>(Champ) - t.Tampon.get();
  uint64_t fin = static_cast<uint64_t>(decalage) + (Fonction == ComparaisonString ? 1 : Longueur);
  if (decalage < 0 || fin > t.Taille() || Fonction == nullptr)
    throw std::invalid_argument("TableIndexee: champ de clé hors de l'enregistrement");
  t.Index[Index].Parties[Partie - 1] = {Fonction, static_cast<uint32_t>(decalage), Longueur};
}

void DetruireTable(void* Tampon) {
  if (Tampon == nullptr) return;
  auto it = Tables().find(Tampon);
  if (it == Tables().end()) return;
  if (TableCourante == it->second.get()) TableCourante = nullptr;
  Tables().erase(it);
}

void AllerAEnregistrement(void* Tampon, uint32_t Numero) {
  EnteteTable& t = Table(Tampon);
  t.IndexCourant = -1;
  t.Charger(Numero, true);
}

void AllerAPosition(void* Tampon, uint32_t Index, uint32_t Position) {
  EnteteTable& t = Table(Tampon);
  if (!IndexValide(t, Index)) {
    t.SansCourant();
    t.Position = 0;
    StatutTable = StatutAucun;
    return;
  }
  t.IndexCourant = static_cast<int32_t>(Index);
  if (Position < 1 || Position > t.Nombre) {
    t.SansCourant();
    t.Position = 0;
    StatutTable = StatutAucun;
    return;
  }
  t.Position = Position;
  t.Charger(t.NumeroAPosition(Index, Position), false);
}

uint32_t ChercherCle(void* Tampon, uint32_t Index) {
  EnteteTable& t = Table(Tampon);
  uint32_t p = IndexValide(t, Index) ? t.Chercher(Index, t.Tampon.get(), 0) : t.Nombre + 1;
  AllerAPosition(Tampon, Index, p);
  return p;
}

uint32_t PositionDansIndex(void* Tampon, uint32_t Index) {
  EnteteTable& t = Table(Tampon);
  if (!IndexValide(t, Index)) return 0;
  if (static_cast<int32_t>(Index) != t.IndexCourant) {
    t.Position = t.CopieStockee == nullptr ? 0 : t.ChercherExact(Index, t.CopieStockee, t.Courant);
    t.IndexCourant = static_cast<int32_t>(Index);
  }
  return t.Position;
}

void PremierEnregistrement(void* Tampon, uint32_t Index) { AllerAPosition(Tampon, Index, 1); }

void DernierEnregistrement(void* Tampon, uint32_t Index) {
  AllerAPosition(Tampon, Index, Table(Tampon).Nombre);
}

void EnregistrementSuivant(void* Tampon, uint32_t Index) {
  AllerAPosition(Tampon, Index, PositionDansIndex(Tampon, Index) + 1);
}

void EnregistrementPrecedent(void* Tampon, uint32_t Index) {
  uint32_t p = PositionDansIndex(Tampon, Index);
  if (p > 0)
    AllerAPosition(Tampon, Index, p - 1);
  else
    DernierEnregistrement(Tampon, Index);
}

void AjouterEnregistrement(void* Tampon) {
  EnteteTable& t = Table(Tampon);
  uint32_t ancien = t.Courant;
  uint32_t candidat = t.Libres.Nombre > 0 ? t.Libres[1] : t.Nombre + 1;
  if (t.MaxEnregistrements > 0 && t.Nombre >= static_cast<uint32_t>(t.MaxEnregistrements)) {
    StatutTable = StatutTablePleine;
    t.Courant = ancien;
    return;
  }
  if (t.Doublon(candidat)) {
    StatutTable = StatutDoublon;
    t.Courant = ancien;
    return;
  }
  t.Courant = candidat;
  if (t.Libres.Nombre > 0) SupprimerPosition(1, t.Libres);
  while (candidat > t.Emplacements()) t.AjouterBloc();

  uint8_t* emplacement = t.Emplacement(candidat);
  std::memcpy(emplacement, t.Tampon.get(), t.Taille());
  ++t.Blocs[(candidat - 1) / t.EnregistrementsParBloc].Vivants;
  for (uint32_t i = 1; i <= t.NombreIndex; ++i)
    t.Index[i].Ordre.Inserer(t.Rang(i, emplacement, candidat), candidat);
  ++t.Nombre;

  t.CopieStockee = emplacement;
  t.IndexCourant = -1;
  StatutTable = StatutTrouve;
}

void SupprimerEnregistrement(void* Tampon) {
  EnteteTable& t = Table(Tampon);
  uint32_t n = t.Courant;
  if (!t.EstVivant(n)) {
    StatutTable = StatutSuppressionSansCourant;
    return;
  }
  uint32_t plusHaut = t.PlusHautVivant();
  if (n < plusHaut) {
    AjouterElement(n, t.Libres);
  } else {
    // The free numbers just below the deleted highest one go with it.
    uint32_t suivant = n - 1;
    while (t.Libres.Nombre > 0 && t.Libres[t.Libres.Nombre] == suivant) {
      SupprimerPosition(t.Libres.Nombre, t.Libres);
      --suivant;
    }
  }

  uint8_t* emplacement = t.Emplacement(n);
  std::memcpy(t.Tampon.get(), emplacement, t.Taille());
  for (uint32_t i = 1; i <= t.NombreIndex; ++i) {
    uint32_t p = t.ChercherExact(i, emplacement, n);
    t.Index[i].Ordre.Retirer(p - 1);
  }
  --t.Nombre;

  std::memset(emplacement, 0, t.Taille());
  --t.Blocs[(n - 1) / t.EnregistrementsParBloc].Vivants;
  while (!t.Blocs.empty() && t.Blocs.back().Vivants == 0) t.Blocs.pop_back();

  t.SansCourant();
  StatutTable = StatutAucun;
}

void ModifierEnregistrement(void* Tampon) {
  EnteteTable& t = Table(Tampon);
  uint32_t n = t.Courant;
  if (!t.EstVivant(n) || t.CopieStockee == nullptr) {
    StatutTable = StatutModificationSansCourant;
    return;
  }
  if (t.Doublon(n)) {
    StatutTable = StatutModificationDoublon;
    return;
  }
  uint8_t* emplacement = t.Emplacement(n);
  const uint8_t* tampon = t.Tampon.get();
  std::vector<uint32_t> deplaces;
  for (uint32_t i = 1; i <= t.NombreIndex; ++i) {
    if (t.ComparerCles(i, emplacement, tampon) == 0) continue;
    t.Index[i].Ordre.Retirer(t.ChercherExact(i, emplacement, n) - 1);
    t.Index[i].PositionCache = 0;
    deplaces.push_back(i);
  }
  std::memcpy(emplacement, tampon, t.Taille());
  for (uint32_t i : deplaces) t.Index[i].Ordre.Inserer(t.Rang(i, emplacement, n), n);

  t.CopieStockee = emplacement;
  t.IndexCourant = -1;
  StatutTable = StatutAucun;
}

uint32_t NumeroEnregistrement(void* Tampon) { return Table(Tampon).Courant; }

uint32_t NombreEnregistrements(void* Tampon) {
  if (Tampon == nullptr) return 0;
  uint32_t n = Table(Tampon).Nombre;
  StatutTable = StatutTrouve;
  return n;
}

TPile& PileTable(void* Tampon) { return Table(Tampon).Pile; }

int32_t TailleEnregistrementTable(void* Tampon) { return Table(Tampon).TailleEnregistrement; }

uint32_t EnregistrementsParBlocTable(void* Tampon) { return Table(Tampon).EnregistrementsParBloc; }

uint32_t NombreBlocsTable(void* Tampon) { return static_cast<uint32_t>(Table(Tampon).Blocs.size()); }
