#include "TableInd.h"
#include "VersionTables.h"

#include "Memoire.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

int32_t StatutTable = 0;

namespace {

// An index entry: the record number and an order-preserving summary of the record's first
// key value, so that most comparisons of a search never touch the record itself.
#pragma pack(push, 4)
struct Entree {
  uint64_t Prefixe;
  uint32_t Numero;
};
#pragma pack(pop)

using BlocEntrees = std::vector<Entree, SansMiseAZero<Entree>>;

// A block of a list's entries, in a place of the list's stock that holds one more than a block
// keeps between two changes; or, without a place, the live records Premier to Premier + Nombre - 1
// of the table, whose entries in that order are read from storage when asked.
struct Bloc {
  Entree* Donnees = nullptr;
  uint32_t Nombre = 0;
  uint32_t Premier = 0;
  bool Stocke() const { return Donnees == nullptr; }
  std::size_t size() const { return Nombre; }
  Entree* data() const { return Donnees; }
  Entree* begin() const { return Donnees; }
  Entree* end() const { return Donnees + Nombre; }
  Entree& operator[](std::size_t k) const { return Donnees[k]; }
  Entree& back() const { return Donnees[Nombre - 1]; }
};

struct EnteteTable;
// The summary of index Index's key in the stored record Numero.
uint64_t PrefixeStocke(const EnteteTable& Table, uint32_t Index, uint32_t Numero);

// Index entries in order, kept in blocks, with the blocks' last entries side by side for
// the search and a Fenwick tree of the blocks' sizes for ranks: inserting, removing and
// finding the n-th entry cost a logarithmic search plus a short move. Made from the live
// records in storage order, its blocks read their entries from storage until a change of the
// block writes them: so made, the list costs a pass over its blocks, not over its entries.
class ListeOrdonnee {
 public:
  static constexpr std::size_t TailleMaxBloc = 256;

  uint32_t Taille() const { return Total; }
  std::size_t NombreDeBlocs() const { return Blocs.size(); }

  // The last entry of a non-empty list.
  const Entree& Dernier() const { return DernierDe(Blocs.size() - 1); }

  uint32_t Element(uint32_t Rang) const {
    // A walk asks for the ranks in turn: the block of the last answer, or the next one,
    // holds the rank without a search of the tree.
    if (DernierBloc < Blocs.size()) {
      const std::size_t taille = Blocs[DernierBloc].size();
      if (Rang >= DernierDebut && Rang - DernierDebut < taille) return NumeroDe(Blocs[DernierBloc], Rang - DernierDebut);
      if (Rang - DernierDebut == taille && DernierBloc + 1 < Blocs.size()) {
        ++DernierBloc;
        DernierDebut = Rang;
        return NumeroDe(Blocs[DernierBloc], 0);
      }
    }
    auto [b, o] = Localiser(Rang);
    DernierBloc = b;
    DernierDebut = Rang - static_cast<uint32_t>(o);
    return NumeroDe(Blocs[b], o);
  }

  // The record numbers of Nombre entries from Rang on, block by block.
  void Numeros(uint32_t Rang, uint32_t Nombre, uint32_t* Sortie) const {
    if (Nombre == 0) return;
    auto [b, o] = Localiser(Rang);
    for (uint32_t k = 0; k < Nombre; ++b, o = 0) {
      const auto& bloc = Blocs[b];
      for (; o < bloc.size() && k < Nombre; ++o) Sortie[k++] = NumeroDe(bloc, o);
    }
  }

  // Each block's entries in turn: Rappel(entries, count). Without summaries, those of the blocks
  // read from storage are left out (0).
  template <bool AvecResumes = true, class F>
  void ParcourirBlocs(F&& Rappel) const {
    Entree lues[TailleMaxBloc];
    for (const auto& bloc : Blocs) {
      if (!bloc.Stocke()) {
        Rappel(bloc.data(), bloc.size());
        continue;
      }
      for (uint32_t o = 0; o < bloc.Nombre; ++o) lues[o] = AvecResumes ? EntreeDe(bloc, o) : Entree{0, bloc.Premier + o};
      Rappel(static_cast<const Entree*>(lues), bloc.size());
    }
  }

  // Rank (0-based) of the first entry for which EstAvant is false; the entries for which
  // it is true form a prefix.
  template <class Predicat>
  uint32_t BorneInferieure(Predicat EstAvant) const {
    if (Total == 0) return 0;
    if (EstAvant(DernierDe(Blocs.size() - 1))) return Total;
    auto b = Inconnus > 0 ? PremierBlocNonAvant(EstAvant)
                          : static_cast<std::size_t>(std::partition_point(Derniers.begin(), Derniers.end() - 1, EstAvant) -
                                                     Derniers.begin());
    const auto& bloc = Blocs[b];
    if (!bloc.Stocke()) {
      auto it = std::partition_point(bloc.begin(), bloc.end() - 1, EstAvant);
      return Debut(b) + static_cast<uint32_t>(it - bloc.begin());
    }
    // The block's last entry is not before: the search runs over the others.
    uint32_t bas = 0, haut = bloc.Nombre - 1;
    while (bas < haut) {
      const uint32_t milieu = bas + (haut - bas) / 2;
      if (EstAvant(EntreeDe(bloc, milieu)))
        bas = milieu + 1;
      else
        haut = milieu;
    }
    return Debut(b) + bas;
  }

  // The same when the entries alone decide, with searches free of unpredictable branches.
  uint32_t BorneInferieure(uint64_t Prefixe, uint32_t Numero) const {
    auto avant = [=](const Entree& e) { return e.Prefixe < Prefixe || (e.Prefixe == Prefixe && e.Numero < Numero); };
    if (Total == 0) return 0;
    if (avant(DernierDe(Blocs.size() - 1))) return Total;
    auto b = Inconnus > 0 ? PremierBlocNonAvant(avant)
                          : static_cast<std::size_t>(PremierNonAvant(Derniers.data(), Derniers.size(), avant));
    if (Blocs[b].Stocke()) return BorneInferieure(avant);
    return Debut(b) + PremierNonAvant(Blocs[b].data(), Blocs[b].size(), avant);
  }

  void Inserer(uint32_t Rang, Entree Valeur) {
    DernierBloc = AucunBloc;
    if (Blocs.empty()) {
      Blocs.push_back({Prendre(), 0});
      Derniers.push_back(Valeur);
      Arbre.assign(2, 0);
    }
    if (Rang >= Total && Blocs.back().size() >= TailleMaxBloc) {
      // Records read in index order arrive at the end: a full last block is followed by a
      // new one rather than split, so the blocks stay full.
      AjouterBlocFin(Valeur);
      return;
    }
    std::size_t b;
    std::size_t o;
    if (Rang >= Total) {
      b = Blocs.size() - 1;
      o = Blocs[b].size();
    } else {
      std::tie(b, o) = Localiser(Rang);
      // Between two blocks the entry goes to the one with more room: entries added one after
      // the other there (into a run of freed numbers) fill it before a split, a pass over the blocks.
      if (o == 0 && b > 0 && Blocs[b - 1].size() < Blocs[b].size()) {
        --b;
        o = Blocs[b].size();
      }
    }
    EcrireBloc(b);
    Bloc& bloc = Blocs[b];
    std::memmove(static_cast<void*>(bloc.Donnees + o + 1), bloc.Donnees + o, (bloc.Nombre - o) * sizeof(Entree));
    bloc.Donnees[o] = Valeur;
    ++bloc.Nombre;
    Derniers[b] = bloc.back();
    ++Total;
    if (bloc.size() <= TailleMaxBloc) {
      Ajuster(b, 1);
      return;
    }
    // A full block gives an entry to a neighbour in memory with room: a split moves the blocks
    // after it and makes their tree again, a pass over the blocks.
    if (b + 1 < Blocs.size() && !Blocs[b + 1].Stocke() && Blocs[b + 1].size() < TailleMaxBloc) {
      Bloc& suivant = Blocs[b + 1];
      std::memmove(static_cast<void*>(suivant.Donnees + 1), suivant.Donnees, suivant.Nombre * sizeof(Entree));
      suivant.Donnees[0] = bloc.back();
      ++suivant.Nombre;
      --bloc.Nombre;
      Derniers[b] = bloc.back();
      Ajuster(b + 1, 1);
      return;
    }
    if (b > 0 && !Blocs[b - 1].Stocke() && Blocs[b - 1].size() < TailleMaxBloc) {
      Bloc& precedent = Blocs[b - 1];
      precedent.Donnees[precedent.Nombre++] = bloc.Donnees[0];
      std::memmove(static_cast<void*>(bloc.Donnees), bloc.Donnees + 1, (bloc.Nombre - 1) * sizeof(Entree));
      --bloc.Nombre;
      Derniers[b - 1] = precedent.back();
      Ajuster(b - 1, 1);
      return;
    }
    const uint32_t moitie = bloc.Nombre / 2;
    const Bloc suite{Prendre(), bloc.Nombre - moitie};
    std::memcpy(static_cast<void*>(suite.Donnees), bloc.Donnees + moitie, suite.Nombre * sizeof(Entree));
    bloc.Nombre = moitie;
    Derniers[b] = bloc.back();
    Derniers.insert(Derniers.begin() + static_cast<std::ptrdiff_t>(b + 1), suite.back());
    Blocs.insert(Blocs.begin() + static_cast<std::ptrdiff_t>(b + 1), suite);
    Reconstruire(b);
  }

  // Entries that sort after every one held, in order, laid out as inserting each at the end
  // would lay them.
  void AjouterFin(const Entree* Valeurs, std::size_t Nombre) {
    DernierBloc = AucunBloc;
    std::size_t k = 0;
    if (Blocs.empty()) {
      Arbre.assign(1, 0);
    } else if (Blocs.back().size() < TailleMaxBloc && Nombre > 0) {
      EcrireBloc(Blocs.size() - 1);
      Bloc& bloc = Blocs.back();
      k = std::min(Nombre, TailleMaxBloc - bloc.size());
      Copier(bloc, Valeurs, k);
      Derniers.back() = Valeurs[k - 1];
      Total += static_cast<uint32_t>(k);
      Ajuster(Blocs.size() - 1, static_cast<int>(k));
    }
    for (; k < Nombre; k += TailleMaxBloc) AjouterBlocFin(Valeurs + k, std::min(Nombre - k, TailleMaxBloc));
  }

  // The whole list at once from entries already in order, in full blocks.
  void Construire(const std::vector<Entree>& Entrees) {
    Preparer(static_cast<uint32_t>(Entrees.size()));
    for (std::size_t b = 0; b < Blocs.size(); ++b)
      std::memcpy(static_cast<void*>(Blocs[b].Donnees), Entrees.data() + b * TailleMaxBloc, Blocs[b].Nombre * sizeof(Entree));
    Achever();
  }

  // The same filled in place: Preparer makes room for Nombre entries in full blocks, the
  // entry of each rank is then written once in its block (DebutBloc), and Achever ends the list.
  // The blocks' places are taken at once, in one allocation.
  void Preparer(uint32_t Nombre) {
    DernierBloc = AucunBloc;
    Blocs.clear();
    Derniers.clear();
    Inconnus = 0;
    Stock.clear();
    Places.clear();
    PlacesPrises = 0;
    NeufPris = NeufFin = 0;
    Total = Nombre;
    Approvisionner((Nombre + TailleMaxBloc - 1) / TailleMaxBloc);
    for (std::size_t debut = 0; debut < Nombre; debut += TailleMaxBloc)
      Blocs.push_back({Prendre(), static_cast<uint32_t>(std::min<std::size_t>(Nombre - debut, TailleMaxBloc))});
  }

  Entree* DebutBloc(std::size_t Bloc) { return Blocs[Bloc].data(); }

  // Where the next entry of a run of ranks goes: Restant entries left in block Bloc from
  // Ecriture on, the following ranks in the next blocks.
  struct Curseur {
    Entree* Ecriture = nullptr;
    uint32_t Restant = 0;
    uint32_t Bloc = 0;
  };

  Curseur CurseurAuRang(uint32_t Rang) {
    if (Rang >= Total) return {};
    const uint32_t b = Rang / TailleMaxBloc, o = Rang % TailleMaxBloc;
    return {Blocs[b].data() + o, static_cast<uint32_t>(Blocs[b].size()) - o, b};
  }

  // The entry of C's rank, C moved to the next rank. Runs written side by side each move
  // slowly through their own lines: the line ahead is asked for before it is reached.
  void Ecrire(Curseur& C, Entree Valeur) {
    __builtin_prefetch(reinterpret_cast<const char*>(C.Ecriture) + 64, 1);
    *C.Ecriture++ = Valeur;
    if (--C.Restant == 0) C = CurseurAuRang((C.Bloc + 1) * static_cast<uint32_t>(TailleMaxBloc));
  }

  void Achever() {
    // The last entry of a block read from storage is read at its first use (a search that
    // passes it): a list made for one change reads a few records, not one per block.
    for (const auto& bloc : Blocs) {
      Derniers.push_back(bloc.Stocke() ? Entree{0, 0} : EntreeDe(bloc, bloc.Nombre - 1));
      if (bloc.Stocke()) ++Inconnus;
    }
    Reconstruire();
  }

  // The list of the live records of index Index of a table in storage order, read from storage:
  // Commencer, each run of live numbers in increasing order (AjouterSuite), then Achever.
  void CommencerStockage(const EnteteTable* Table_, uint32_t Index_) {
    Preparer(0);
    Table = Table_;
    Index = Index_;
  }

  // Blocks read from storage are left a quarter empty: the change that writes one is followed by
  // the records added next to it without splitting it, a split costing a pass over the blocks.
  static constexpr std::size_t TailleBlocStocke = TailleMaxBloc * 3 / 4;

  void AjouterSuite(uint32_t Premier, uint32_t Nombre) {
    while (Nombre > 0) {
      uint32_t k;
      if (!Blocs.empty() && Blocs.back().Stocke() && Blocs.back().Premier + Blocs.back().Nombre == Premier &&
          Blocs.back().Nombre < TailleBlocStocke) {
        k = std::min<uint32_t>(Nombre, TailleBlocStocke - Blocs.back().Nombre);
        Blocs.back().Nombre += k;
      } else {
        k = std::min<uint32_t>(Nombre, TailleBlocStocke);
        Blocs.push_back({nullptr, k, Premier});
      }
      Premier += k;
      Nombre -= k;
      Total += k;
    }
  }

  void Retirer(uint32_t Rang) {
    DernierBloc = AucunBloc;
    auto [b, o] = Localiser(Rang);
    EcrireBloc(b);
    if (b + 1 < Blocs.size() && Blocs[b].size() <= TailleMaxBloc / 8) EcrireBloc(b + 1);
    Bloc& bloc = Blocs[b];
    std::memmove(static_cast<void*>(bloc.Donnees + o), bloc.Donnees + o + 1, (bloc.Nombre - o - 1) * sizeof(Entree));
    --bloc.Nombre;
    --Total;
    if (bloc.Nombre == 0) {
      Places.push_back(bloc.Donnees);
      Blocs.erase(Blocs.begin() + static_cast<std::ptrdiff_t>(b));
      Derniers.erase(Derniers.begin() + static_cast<std::ptrdiff_t>(b));
      Reconstruire(b);
    } else if (bloc.size() < TailleMaxBloc / 8 && b + 1 < Blocs.size() &&
               bloc.size() + Blocs[b + 1].size() <= TailleMaxBloc) {
      const Bloc suivant = Blocs[b + 1];
      std::memcpy(static_cast<void*>(bloc.end()), suivant.Donnees, suivant.Nombre * sizeof(Entree));
      bloc.Nombre += suivant.Nombre;
      Places.push_back(suivant.Donnees);
      Blocs.erase(Blocs.begin() + static_cast<std::ptrdiff_t>(b + 1));
      Derniers.erase(Derniers.begin() + static_cast<std::ptrdiff_t>(b + 1));
      Derniers[b] = bloc.back();
      Reconstruire(b);
    } else {
      Derniers[b] = bloc.back();
      Ajuster(b, -1);
    }
  }

  // Nombre new entries in order, each put before the first entry held that EstAvant(held, new)
  // does not place before it, in one walk: the blocks that take none are kept as they are (a
  // block read from storage stays so), each other one is written once and split as it needs,
  // and the tree is made again.
  template <class Predicat>
  void InsererTries(const Entree* Valeurs, std::size_t Nombre, Predicat EstAvant) {
    if (Nombre == 0) return;
    DernierBloc = AucunBloc;
    if (Blocs.empty()) {
      Construire(std::vector<Entree>(Valeurs, Valeurs + Nombre));
      return;
    }
    NouveauxBlocs nouveaux(Blocs.size() + Nombre / (TailleMaxBloc / 2) + 1);
    std::vector<Entree> fusion;
    fusion.reserve(2 * TailleMaxBloc);
    RefaireBlocsTouches(Valeurs, Nombre, EstAvant, nouveaux, [&](const Bloc& Ancien, std::size_t j, std::size_t Fin) {
      fusion.clear();
      for (uint32_t o = 0; o < Ancien.Nombre; ++o) {
        const Entree e = EntreeDe(Ancien, o);
        while (j < Fin && !EstAvant(e, Valeurs[j])) fusion.push_back(Valeurs[j++]);
        fusion.push_back(e);
      }
      fusion.insert(fusion.end(), Valeurs + j, Valeurs + Fin);
      // In parts of equal size, none above a block's size; a block with a place keeps it.
      const std::size_t parts = (fusion.size() + TailleMaxBloc - 1) / TailleMaxBloc;
      for (std::size_t p = 0, debut = 0; p < parts; ++p) {
        const std::size_t taille = (fusion.size() - debut) / (parts - p);
        Entree* place = p == 0 && !Ancien.Stocke() ? Ancien.Donnees : Prendre();
        std::memcpy(static_cast<void*>(place), fusion.data() + debut, taille * sizeof(Entree));
        nouveaux.Ajouter({place, static_cast<uint32_t>(taille)}, fusion[debut + taille - 1]);
        debut += taille;
      }
    });
    Remplacer(nouveaux, Total + static_cast<uint32_t>(Nombre));
  }

  // Nombre entries held, in order (by EstAvant, a strict order of the entries), taken out in one
  // walk: the blocks that hold none are kept as they are, each other one is written once
  // without them (or goes when they were all it held), and the tree is made again.
  template <class Predicat>
  void RetirerTries(const Entree* Valeurs, std::size_t Nombre, Predicat EstAvant) {
    if (Nombre == 0 || Blocs.empty()) return;
    DernierBloc = AucunBloc;
    NouveauxBlocs nouveaux(Blocs.size());
    std::vector<Entree> restes;
    restes.reserve(TailleMaxBloc);
    uint32_t retirees = 0;
    RefaireBlocsTouches(Valeurs, Nombre, EstAvant, nouveaux, [&](const Bloc& Ancien, std::size_t j, std::size_t Fin) {
      restes.clear();
      for (uint32_t o = 0; o < Ancien.Nombre; ++o) {
        const Entree e = EntreeDe(Ancien, o);
        if (j < Fin && e.Numero == Valeurs[j].Numero)
          ++j;
        else
          restes.push_back(e);
      }
      retirees += Ancien.Nombre - static_cast<uint32_t>(restes.size());
      if (restes.empty()) {
        if (!Ancien.Stocke()) Places.push_back(Ancien.Donnees);
        return;
      }
      Entree* place = Ancien.Stocke() ? Prendre() : Ancien.Donnees;
      std::memcpy(static_cast<void*>(place), restes.data(), restes.size() * sizeof(Entree));
      nouveaux.Ajouter({place, static_cast<uint32_t>(restes.size())}, restes.back());
    });
    Remplacer(nouveaux, Total - retirees);
  }

 private:
  // The blocks of a list being made again in one walk of the blocks held, with their last entries.
  struct NouveauxBlocs {
    std::vector<Bloc> Blocs;
    std::vector<Entree> Derniers;
    explicit NouveauxBlocs(std::size_t Nombre) {
      Blocs.reserve(Nombre);
      Derniers.reserve(Nombre);
    }
    // The blocks Debut to Fin - 1 of list L kept as they are.
    void Garder(const ListeOrdonnee& L, std::size_t Debut, std::size_t Fin) {
      Blocs.insert(Blocs.end(), L.Blocs.begin() + static_cast<std::ptrdiff_t>(Debut),
                   L.Blocs.begin() + static_cast<std::ptrdiff_t>(Fin));
      Derniers.insert(Derniers.end(), L.Derniers.begin() + static_cast<std::ptrdiff_t>(Debut),
                      L.Derniers.begin() + static_cast<std::ptrdiff_t>(Fin));
    }
    void Ajouter(const Bloc& B, const Entree& Dernier) {
      Blocs.push_back(B);
      Derniers.push_back(Dernier);
    }
  };

  // A walk of the blocks for Nombre entries in order (by EstAvant): each block that has some
  // (those not after its last entry, the last block taking the rest) goes to Refaire with the
  // run of them it has (Refaire(block, first, end)), which adds what becomes of it to Nouveaux;
  // the other blocks are kept as they are.
  template <class Predicat, class Action>
  void RefaireBlocsTouches(const Entree* Valeurs, std::size_t Nombre, Predicat EstAvant, NouveauxBlocs& Nouveaux,
                           Action Refaire) {
    const std::size_t anciens = Blocs.size();
    for (std::size_t j = 0, b = 0; b < anciens;) {
      if (j == Nombre) {
        Nouveaux.Garder(*this, b, anciens);
        break;
      }
      const std::size_t cible = BlocNonAvant(b, Valeurs[j], EstAvant);
      Nouveaux.Garder(*this, b, cible);
      std::size_t fin = Nombre;
      if (cible + 1 < anciens) {
        const Entree dernier = DernierDe(cible);
        for (fin = j; fin < Nombre && !EstAvant(dernier, Valeurs[fin]);) ++fin;
      }
      Refaire(Blocs[cible], j, fin);
      j = fin;
      b = cible + 1;
    }
  }

  // The blocks made again take the place of those held, with Nombre entries in all.
  void Remplacer(NouveauxBlocs& Nouveaux, uint32_t Nombre) {
    Blocs.swap(Nouveaux.Blocs);
    Derniers.swap(Nouveaux.Derniers);
    Inconnus = 0;
    for (std::size_t k = 0; k < Blocs.size(); ++k)
      if (Blocs[k].Stocke() && Derniers[k].Numero == 0) ++Inconnus;
    Total = Nombre;
    Reconstruire();
  }

  // The first block from Depuis whose last entry is not before Valeur, the last block when every
  // one is: found ahead of Depuis by steps that double, then by halves.
  template <class Predicat>
  std::size_t BlocNonAvant(std::size_t Depuis, const Entree& Valeur, Predicat EstAvant) const {
    if (!EstAvant(DernierDe(Depuis), Valeur)) return Depuis;
    const std::size_t dernier = Blocs.size() - 1;
    std::size_t bas = Depuis + 1, haut = dernier, pas = 1;
    while (bas + pas <= haut && EstAvant(DernierDe(bas + pas - 1), Valeur)) {
      bas += pas;
      pas *= 2;
    }
    haut = std::min(haut, bas + pas - 1);
    while (bas < haut) {
      const std::size_t milieu = bas + (haut - bas) / 2;
      if (EstAvant(DernierDe(milieu), Valeur))
        bas = milieu + 1;
      else
        haut = milieu;
    }
    return std::min(bas, dernier);
  }

  // The entry at offset o of a block.
  Entree EntreeDe(const Bloc& B, std::size_t o) const {
    if (!B.Stocke()) return B.Donnees[o];
    const uint32_t n = B.Premier + static_cast<uint32_t>(o);
    return {PrefixeStocke(*Table, Index, n), n};
  }

  static uint32_t NumeroDe(const Bloc& B, std::size_t o) {
    return B.Stocke() ? B.Premier + static_cast<uint32_t>(o) : B.Donnees[o].Numero;
  }

  // Block b's last entry (number 0 while a block read from storage has not had it read).
  const Entree& DernierDe(std::size_t b) const {
    Entree& d = Derniers[b];
    if (d.Numero == 0 && Blocs[b].Stocke()) {
      d = EntreeDe(Blocs[b], Blocs[b].Nombre - 1);
      --Inconnus;
    }
    return d;
  }

  // The first block whose last entry is not before, the last block when all others are: a
  // search that reads only the last entries it passes.
  template <class Predicat>
  std::size_t PremierBlocNonAvant(Predicat EstAvant) const {
    std::size_t bas = 0, haut = Blocs.size() - 1;
    while (bas < haut) {
      const std::size_t milieu = bas + (haut - bas) / 2;
      if (EstAvant(DernierDe(milieu)))
        bas = milieu + 1;
      else
        haut = milieu;
    }
    return bas;
  }

  // Block b's entries written in a place of the stock, before a change of the block.
  void EcrireBloc(std::size_t b) {
    if (!Blocs[b].Stocke()) return;
    DernierDe(b);
    Entree* place = Prendre();
    for (uint32_t o = 0; o < Blocs[b].Nombre; ++o) place[o] = EntreeDe(Blocs[b], o);
    Blocs[b].Donnees = place;
  }

  // Index of the first entry of a non-empty run for which EstAvant is false.
  template <class Predicat>
  static uint32_t PremierNonAvant(const Entree* Debut, std::size_t Longueur, Predicat EstAvant) {
    const Entree* base = Debut;
    while (Longueur > 1) {
      std::size_t moitie = Longueur / 2;
      base = EstAvant(base[moitie]) ? base + moitie : base;
      Longueur -= moitie;
    }
    return static_cast<uint32_t>(base - Debut) + (EstAvant(*base) ? 1 : 0);
  }

  void AjouterBlocFin(Entree Valeur) { AjouterBlocFin(&Valeur, 1); }

  void AjouterBlocFin(const Entree* Valeurs, std::size_t Nombre) {
    Bloc& bloc = Blocs.emplace_back(Bloc{Prendre(), 0});
    Copier(bloc, Valeurs, Nombre);
    Derniers.push_back(Valeurs[Nombre - 1]);
    Total += static_cast<uint32_t>(Nombre);
    // The new node of the Fenwick tree covers the blocks (i - lowbit(i), i].
    const std::size_t i = Blocs.size();
    Arbre.push_back(static_cast<uint32_t>(Nombre) + Debut(i - 1) - Debut(i - (i & (~i + 1))));
  }

  // Entries put at the end of a block in one copy (inserting them constructs one at a time).
  static void Copier(Bloc& B, const Entree* Valeurs, std::size_t Nombre) {
    std::memcpy(static_cast<void*>(B.end()), Valeurs, Nombre * sizeof(Entree));
    B.Nombre += static_cast<uint32_t>(Nombre);
  }

  // Room for the entries of a block, and what a block keeps while a change is under way.
  static constexpr std::size_t PlaceBloc = TailleMaxBloc + 1;

  // A free place of the stock; the stock grows by a share of the places it holds, in one allocation.
  // The pages of a grown share are taken a few places ahead of the one given, not all at once:
  // one change costs the same in a large index as in a small one.
  Entree* Prendre() {
    if (Places.empty()) Approvisionner(std::max<std::size_t>(1, PlacesPrises / 8), false);
    Entree* p = Places.back();
    Places.pop_back();
    const auto adresse = reinterpret_cast<uintptr_t>(p);
    if (adresse >= NeufPris && adresse < NeufFin) {
      const uintptr_t fin = std::min(NeufFin, adresse + PlacesPrisesEnAvance * PlaceBloc * sizeof(Entree));
      PrendrePages(p, fin - adresse);
      NeufPris = fin;
    }
    return p;
  }

  // Nombre more free places, the first taken first; Ecrites: all about to be written, their pages
  // taken at once.
  void Approvisionner(std::size_t Nombre, bool Ecrites = true) {
    if (Nombre == 0) return;
    auto memoire = std::make_unique_for_overwrite<Entree[]>(Nombre * PlaceBloc);
    const std::size_t octets = Nombre * PlaceBloc * sizeof(Entree);
    const auto debut = reinterpret_cast<uintptr_t>(memoire.get());
    if (Ecrites) PrendrePages(reinterpret_cast<uint8_t*>(memoire.get()), octets);
    NeufFin = debut + octets;
    NeufPris = Ecrites ? NeufFin : debut;
    for (std::size_t k = Nombre; k-- > 0;) Places.push_back(memoire.get() + k * PlaceBloc);
    Stock.push_back(std::move(memoire));
    PlacesPrises += Nombre;
  }

  // Fenwick tree over the block sizes (1-based).
  void Ajuster(std::size_t Bloc, int Delta) {
    for (std::size_t i = Bloc + 1; i < Arbre.size(); i += i & (~i + 1)) Arbre[i] += static_cast<uint32_t>(Delta);
  }

  // The tree made again from block Depuis on; its nodes for the blocks before, which cover those
  // blocks alone, are kept as they are.
  void Reconstruire(std::size_t Depuis = 0) {
    const std::size_t n = Blocs.size();
    Depuis = std::min(Depuis, n);
    Arbre.resize(n + 1);
    for (std::size_t i = Depuis + 1; i <= n; ++i) Arbre[i] = static_cast<uint32_t>(Blocs[i - 1].size());
    // The kept nodes whose parent is made again: those a sum of the blocks before Depuis reads.
    for (std::size_t j = Depuis; j > 0; j -= j & (~j + 1))
      if (const std::size_t parent = j + (j & (~j + 1)); parent <= n) Arbre[parent] += Arbre[j];
    for (std::size_t i = Depuis + 1; i <= n; ++i)
      if (const std::size_t parent = i + (i & (~i + 1)); parent <= n) Arbre[parent] += Arbre[i];
  }

  // Entries in the blocks before Bloc.
  uint32_t Debut(std::size_t Bloc) const {
    uint32_t s = 0;
    for (std::size_t i = Bloc; i > 0; i -= i & (~i + 1)) s += Arbre[i];
    return s;
  }

  std::pair<std::size_t, std::size_t> Localiser(uint32_t Rang) const {
    std::size_t n = Arbre.size() - 1;
    std::size_t pos = 0;
    uint32_t reste = Rang;
    std::size_t pas = 1;
    while (pas * 2 <= n) pas *= 2;
    for (; pas > 0; pas /= 2)
      if (pos + pas <= n && Arbre[pos + pas] <= reste) {
        pos += pas;
        reste -= Arbre[pos];
      }
    return {pos, reste};
  }

  std::vector<Bloc> Blocs;
  std::vector<std::unique_ptr<Entree[]>> Stock;  // the places of the blocks
  std::vector<Entree*> Places;                   // those no block holds
  mutable std::vector<Entree> Derniers;  // last entry of each block (see DernierDe)
  mutable std::size_t Inconnus = 0;      // last entries not yet read
  std::vector<uint32_t> Arbre;
  uint32_t Total = 0;
  std::size_t PlacesPrises = 0;  // in the stock
  // The last share of the stock ends at NeufFin; its pages are taken up to NeufPris.
  static constexpr std::size_t PlacesPrisesEnAvance = 16;
  uintptr_t NeufPris = 0, NeufFin = 0;
  // The table and index whose records the blocks without a place stand for.
  const EnteteTable* Table = nullptr;
  uint32_t Index = 0;
  static constexpr std::size_t AucunBloc = SIZE_MAX;
  mutable std::size_t DernierBloc = AucunBloc;  // the block of the last rank asked, and its first rank
  mutable uint32_t DernierDebut = 0;
};

template <class T>
T LireValeur(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

// Entries made in increasing record number, put in summary order, equal summaries keeping
// theirs: a radix sort by digits, from the lowest, over the bits that vary from entry to
// entry above those the entries already come in order of, digits as wide as the table's
// size makes worth it, every digit counted in one pass. True when they were already in order.
bool TrierParPrefixe(std::vector<Entree>& Entrees) {
  const std::size_t nombre = Entrees.size();
  if (nombre < 64) {
    const auto avant = [](const Entree& a, const Entree& b) { return a.Prefixe < b.Prefixe; };
    if (std::is_sorted(Entrees.begin(), Entrees.end(), avant)) return true;
    std::stable_sort(Entrees.begin(), Entrees.end(), avant);
    return false;
  }
  // In one pass: the bits that vary, and how many of the lowest bytes the entries already
  // come in order of (records read in the order of another index); those bytes need no
  // pass, a stable sort of them would leave the entries in place.
  constexpr uint32_t niveaux = 8;
  uint64_t bas[niveaux];
  for (uint32_t n = 0; n < niveaux; ++n) bas[n] = n + 1 == niveaux ? ~uint64_t{0} : (uint64_t{1} << (8 * (n + 1))) - 1;
  uint64_t tous = Entrees[0].Prefixe, communs = Entrees[0].Prefixe;
  uint32_t niveauxEnOrdre = niveaux;
  bool trie = true;  // already in order, though lower bytes fall where higher ones rise
  for (std::size_t k = 1; k < nombre; ++k) {
    const uint64_t a = Entrees[k - 1].Prefixe, b = Entrees[k].Prefixe;
    tous |= b;
    communs &= b;
    trie &= a <= b;
    for (uint32_t n = 0; n < niveauxEnOrdre; ++n)
      if ((a & bas[n]) > (b & bas[n])) {
        niveauxEnOrdre = n;
        break;
      }
  }
  const uint32_t enOrdre = niveauxEnOrdre * 8;
  if (enOrdre == 64 || trie) return true;
  uint64_t reste = (tous ^ communs) >> enOrdre << enOrdre;
  if (reste == 0) return true;
  // Each digit starts at the lowest varying bit the digits before leave; its width, from 8
  // bits to as many as leave no more counters than twice the entries, the one that needs
  // the fewest digits.
  uint32_t decalages[niveaux];
  const auto decouper = [&](uint32_t Largeur) {
    uint32_t chiffres = 0;
    for (uint64_t r = reste; r != 0;) {
      const auto d = static_cast<uint32_t>(__builtin_ctzll(r));
      decalages[chiffres++] = d;
      r = d + Largeur >= 64 ? 0 : r & ~((uint64_t{1} << (d + Largeur)) - 1);
    }
    return chiffres;
  };
  uint32_t largeur = 8, plusLarge = 8;
  uint32_t chiffres = decouper(8);
  for (uint32_t l = 9; l <= 16 && (std::size_t{1} << l) <= 2 * nombre; ++l) {
    plusLarge = l;
    const uint32_t c = decouper(l);
    if (c < chiffres) {
      chiffres = c;
      largeur = l;
    }
  }
  // A digit: the bits of one window, or of two runs of varying bits read as one number, the
  // lower run's bits the lowest.
  struct Chiffre {
    uint32_t Bas;
    uint32_t Haut;
    uint32_t Largeur;  // of the lower run
    uint64_t MasqueBas;
    uint64_t MasqueHaut;
  };
  Chiffre parChiffre[niveaux];
  // The varying bits alone, in digits of equal width (the gaps between runs skipped), when
  // that needs fewer digits or narrower ones and no digit spans more than two runs.
  const auto varies = static_cast<uint32_t>(std::popcount(reste));
  const uint32_t serres = (varies + plusLarge - 1) / plusLarge;
  const uint32_t largeurSerree = (varies + serres - 1) / serres;
  bool serre = serres < chiffres || (serres == chiffres && largeurSerree < largeur);
  for (uint64_t r = reste, c = 0; serre && c < serres; ++c) {
    const auto prendre = std::min<uint32_t>(largeurSerree, static_cast<uint32_t>(std::popcount(r)));
    const auto bas = static_cast<uint32_t>(std::countr_zero(r));
    const uint32_t l = std::min<uint32_t>(prendre, static_cast<uint32_t>(std::countr_one(r >> bas)));
    Chiffre& ch = parChiffre[c];
    ch = {bas, 0, l, (uint64_t{1} << l) - 1, 0};
    r &= ~(ch.MasqueBas << bas);
    if (prendre > l) {
      const auto haut = static_cast<uint32_t>(std::countr_zero(r));
      if (static_cast<uint32_t>(std::countr_one(r >> haut)) < prendre - l) serre = false;
      ch.Haut = haut;
      ch.MasqueHaut = (uint64_t{1} << (prendre - l)) - 1;
      r &= ~(ch.MasqueHaut << haut);
    }
  }
  if (serre) {
    chiffres = serres;
    largeur = largeurSerree;
  } else {
    chiffres = decouper(largeur);
    for (uint32_t c = 0; c < chiffres; ++c) parChiffre[c] = {decalages[c], 0, largeur, (uint64_t{1} << largeur) - 1, 0};
  }
  const auto valeur = [](const Chiffre& c, uint64_t p) {
    return ((p >> c.Bas) & c.MasqueBas) | (((p >> c.Haut) & c.MasqueHaut) << c.Largeur);
  };
  const std::size_t seaux = std::size_t{1} << largeur;
  std::vector<uint32_t> debuts(chiffres * seaux, 0);
  if (chiffres == 1) {
    for (const Entree& e : Entrees) ++debuts[valeur(parChiffre[0], e.Prefixe)];
  } else if (chiffres == 2) {
    for (const Entree& e : Entrees) {
      ++debuts[valeur(parChiffre[0], e.Prefixe)];
      ++debuts[seaux + valeur(parChiffre[1], e.Prefixe)];
    }
  } else {
    for (const Entree& e : Entrees)
      for (uint32_t c = 0; c < chiffres; ++c) ++debuts[c * seaux + valeur(parChiffre[c], e.Prefixe)];
  }
  for (uint32_t c = 0; c < chiffres; ++c) {
    uint32_t somme = 0;
    for (std::size_t k = c * seaux; k < (c + 1) * seaux; ++k) {
      const uint32_t compte = debuts[k];
      debuts[k] = somme;
      somme += compte;
    }
  }
  std::vector<Entree> autre(nombre);
  for (uint32_t c = 0; c < chiffres; ++c) {
    uint32_t* debut = debuts.data() + c * seaux;
    const Chiffre ch = parChiffre[c];
    if (ch.MasqueHaut == 0) {
      for (const Entree& e : Entrees) autre[debut[(e.Prefixe >> ch.Bas) & ch.MasqueBas]++] = e;
    } else {
      for (const Entree& e : Entrees) autre[debut[valeur(ch, e.Prefixe)]++] = e;
    }
    Entrees.swap(autre);
  }
  return false;
}

// The leading key parts of an index, summed up in 64 bits that keep their order: a smaller
// summary means a smaller key; equal summaries leave the decision to the compare functions,
// unless the summary holds every part whole.
struct PartieResumee {
  uint32_t Decalage;
  uint32_t Octets;  // bytes read: 1, 2 or 4, or up to 8 for byte runs
  uint32_t Bits;
  bool Signe;       // a signed 32-bit value
  bool Booleen;
  bool Inverse;
  bool Chaine;      // the first Octets characters of a short string compared with Limite
  uint32_t Limite;
  bool Suite;       // a run of Octets bytes, the first the most significant
  uint8_t Genre;    // how the value is read, from the above
  uint64_t Bascule;  // the bits flipped to keep the order (sign, inverse order)
  uint32_t Position;  // in a whole key, the bits below the element
  uint32_t Saut;      // for a short string, the characters before those read
};

enum : uint8_t { GenreBooleen, GenreOctet, GenreMot, GenreLong, GenreChaine, GenreOctets };

// How a part is read, once its fields are set.
void PreparerPartie(PartieResumee& p) {
  p.Genre = p.Booleen ? GenreBooleen
            : p.Chaine ? GenreChaine
            : p.Suite ? GenreOctets
            : p.Octets == 1 ? GenreOctet
            : p.Octets == 2 ? GenreMot
            : p.Octets == 4 ? GenreLong
                            : GenreOctets;
  const uint64_t masque = p.Bits == 64 ? ~0ull : ((1ull << p.Bits) - 1);
  // masque - x is masque ^ x for any x of Bits bits.
  p.Bascule = (p.Signe ? 0x80000000u : 0u) ^ (p.Inverse ? masque : 0u);
}

// A part's value as an unsigned number of its bits that keeps its order.
[[gnu::always_inline]] inline uint64_t ValeurPartie(const PartieResumee& p, const uint8_t* Enregistrement) {
  const uint8_t* c = Enregistrement + p.Decalage;
  uint64_t x;
  switch (p.Genre) {
    case GenreBooleen: x = c[0] != 0; break;
    case GenreOctet: x = c[0]; break;
    case GenreMot: x = LireValeur<uint16_t>(c); break;
    case GenreLong: x = LireValeur<uint32_t>(c); break;
    case GenreChaine: x = DebutShortString(c, p.Limite, p.Octets, p.Saut); break;
    default:
      x = 0;
      for (uint32_t i = 0; i < p.Octets; ++i) x = (x << 8) | c[i];
  }
  return x ^ p.Bascule;
}

struct Resume {
  std::vector<PartieResumee> Parties;
  bool Complet = false;
  bool DeuxCardinaux = false;  // two plain 32-bit unsigned parts, the most common key
  bool UnCardinal = false;     // one, the key of most tables' first index

  uint64_t Calculer(const uint8_t* Enregistrement) const {
    if (UnCardinal) return LireValeur<uint32_t>(Enregistrement + Parties[0].Decalage);
    if (DeuxCardinaux)
      return (uint64_t{LireValeur<uint32_t>(Enregistrement + Parties[0].Decalage)} << 32) |
             LireValeur<uint32_t>(Enregistrement + Parties[1].Decalage);
    return CalculerParParties(Enregistrement);
  }

  // Kept out of line, so that the common key above is read where the summary is asked.
  [[gnu::noinline]] uint64_t CalculerParParties(const uint8_t* Enregistrement) const {
    uint64_t v = 0;
    for (const PartieResumee& p : Parties) {
      const uint64_t x = ValeurPartie(p, Enregistrement);
      v = p.Bits == 64 ? x : ((v << p.Bits) | x);
    }
    return v;
  }
};

// A whole key of numbers, booleans and byte runs in 128 bits, one element for each value the
// compare functions read: sorting by it gives their order.
using Valeur128 = unsigned __int128;

struct ResumeEntier {
  std::vector<PartieResumee> Elements;
  bool Complet = false;
  bool PrefixeEnTete = false;  // the index's summary is the value's top bits, above SousLePrefixe
  uint32_t SousLePrefixe = 0;

  Valeur128 Calculer(const uint8_t* Enregistrement) const {
    Valeur128 v = 0;
    for (const PartieResumee& p : Elements) v |= static_cast<Valeur128>(ValeurPartie(p, Enregistrement)) << p.Position;
    return v;
  }
};

struct PartieCle {
  FonctionComparaison Fonction = nullptr;
  uint32_t Decalage = 0;
  uint32_t Longueur = 0;
};

ResumeEntier ResumerLong(const std::vector<PartieCle>& Parties);

// The first pass of a counting sort of an index's summaries by digits of Bits bits, records
// given in increasing number: the highest digit Niveau under which the summaries' lowest
// digits, read as one number, never go down from a record to the next (Niveaux: the whole
// summary never does) — the records then come in order of those digits, and a stable count of
// the digits from Niveau up orders them all — and the counts of that digit's values, from the
// record that lowered it on, numbered Recompter (before any, those of the highest digit, not
// used). The lowest digits are read as one number, not digit by digit: a second key part past
// a digit's end (assignment 65,535 then 65,536) keeps them in order.
template <uint32_t Bits>
struct PremierPassage {
  static constexpr uint32_t Niveaux = 64 / Bits;
  static constexpr uint64_t Masque = (uint64_t{1} << Bits) - 1;

  uint32_t Niveau = Niveaux;
  uint64_t SousNiveau = ~uint64_t{0};  // the digits under Niveau
  uint32_t Decalage = (Niveaux - 1) * Bits;
  std::vector<uint32_t> Comptes = std::vector<uint32_t>(Masque + 1, 0);
  uint32_t Recompter = 0;
  uint64_t Tous = 0, Communs = ~uint64_t{0}, Precedent = 0;
  // Bit n: the digits under n went down somewhere (n = Niveaux: the whole summary).
  uint32_t Baisses = 0;
  // The first pass as a load makes it, lot by lot: the records 1 to Jusque counted, the
  // table's Version when the last was.
  uint32_t Jusque = 0;
  uint64_t Version = 0;

  // The levels n (1 to Niveaux) under which B's lowest digits are below A's.
  static uint32_t Descentes(uint64_t A, uint64_t B) {
    uint32_t d = A > B ? 1u << Niveaux : 0u;
    for (uint32_t n = 1; n < Niveaux; ++n) {
      const uint64_t m = (uint64_t{1} << (n * Bits)) - 1;
      d |= static_cast<uint32_t>((A & m) > (B & m)) << n;
    }
    return d;
  }

  // Records Premier to Premier + Nombre - 1, laid Taille bytes apart from Debut. The loop over
  // the records calls nothing: the lowest digits going down leave it, to start again after.
  template <class Calcul>
  void Compter(const uint8_t* Debut, uint32_t Premier, uint32_t Nombre, uint32_t Taille, Calcul Resumer) {
    uint64_t sousNiveau = SousNiveau, tous = Tous, communs = Communs, precedent = Precedent;
    uint32_t decalage = Decalage;
    uint32_t baisses = Baisses;
    uint32_t* const comptes = Comptes.data();
    for (uint32_t k = 0; k < Nombre;) {
      uint64_t p = 0;
      for (; k < Nombre; ++k, Debut += Taille) {
        p = Resumer(Debut);
        baisses |= Descentes(precedent, p);
        if ((p & sousNiveau) < (precedent & sousNiveau)) [[unlikely]]
          break;
        ++comptes[(p >> decalage) & Masque];
        precedent = p;
        tous |= p;
        communs &= p;
      }
      if (k == Nombre) break;
      // The highest level still kept by every record so far; 0 (nothing in order) at worst.
      while (Niveau > 0 && (baisses >> Niveau & 1) != 0) --Niveau;
      decalage = Niveau * Bits;
      sousNiveau = (uint64_t{1} << decalage) - 1;
      std::fill(Comptes.begin(), Comptes.end(), 0u);
      Recompter = Premier + k;
      ++comptes[(p >> decalage) & Masque];
      precedent = p;
      tous |= p;
      communs &= p;
      ++k;
      Debut += Taille;
    }
    SousNiveau = sousNiveau;
    Tous = tous;
    Communs = communs;
    Precedent = precedent;
    Decalage = decalage;
    Baisses = baisses;
  }
};

// Tables of at least this many records sort by digits of 16 bits, smaller ones by bytes.
constexpr uint32_t ComptageSur16Bits = 65536;

struct DescripteurIndex {
  std::vector<PartieCle> Parties;
  Resume Prefixe;
  ResumeEntier Entier;  // to sort keys the summary does not hold whole
  uint32_t PositionCache = 0;
  bool Unique = false;
  bool Differe = false;      // records were added while loading without entering this index
  bool Incremental = false;  // used during the load: no more deferring until it ends
  bool LotTrie = false;      // scratch of PoserLotEnFin: the lot's entries needed a sort
  // Scratch of PoserLotEnFin: the lot's keys fall among those held, and Fusion holds the whole
  // index, the lot's entries merged in.
  bool LotFusionne = false;
  std::vector<Entree> Fusion;
  // The table's Version while this index is known to list the live records in increasing
  // number, as index 0 does; any other value: not known.
  uint64_t VersionStockage = 0;
  // The index lists the live records in increasing number and Ordre holds no entry: its
  // positions, searches and walks are read from storage, as index 0's are. Kept while the
  // changes leave it so; a change that would not gets the entries made first.
  bool SansEntrees = true;
  ListeOrdonnee Ordre;  // unused for index 0, whose order follows from the free numbers
  // While a large load adds its lots, the first pass of this index's sort at the load's end.
  std::unique_ptr<PremierPassage<16>> Comptage;
};

struct BlocEnregistrements {
  uint32_t Vivants = 0;
  uint8_t* Memoire = nullptr;
  std::unique_ptr<uint8_t[]> Propre;  // the chunk's own memory, when it is not in a reserve
};

// Chunks Premier to Premier + Nombre - 1 of a table laid side by side in one allocation, taken
// at once for records about to be added.
struct ReserveBlocs {
  std::unique_ptr<uint8_t[]> Memoire;
  uint32_t Premier = 0;
  uint32_t Nombre = 0;
};

// Room after each record area, so that a short string with a corrupt length byte
// never reads outside the allocation.
constexpr std::size_t Marge = 256;
constexpr uint32_t TailleMaxBlocMemoire = 16384;
constexpr uint32_t BlocsPrisEnAvance = 64;
constexpr uint32_t Aucun = UINT32_MAX;

// The free numbers of a table (below its highest live record), in increasing order, with room
// kept on both sides: the lowest one is taken and a number freed next to either end is put back
// without moving the others; one in the middle moves the shorter side.
class NumerosLibres {
 public:
  uint32_t Nombre() const { return static_cast<uint32_t>(Fin - Debut); }
  // The number at a position from 1 to Nombre().
  uint32_t operator[](uint32_t Position) const { return Valeurs[Debut + Position - 1]; }
  // Position (from 1) of the first number not less than n; Nombre() + 1 when none.
  uint32_t Position(uint32_t n) const {
    const auto debut = Valeurs.begin() + static_cast<std::ptrdiff_t>(Debut);
    const auto fin = Valeurs.begin() + static_cast<std::ptrdiff_t>(Fin);
    return static_cast<uint32_t>(std::lower_bound(debut, fin, n) - debut) + 1;
  }
  bool Contient(uint32_t n, uint32_t& Position) const {
    Position = this->Position(n);
    return Position <= Nombre() && (*this)[Position] == n;
  }
  bool Contient(uint32_t n) const {
    uint32_t p;
    return Contient(n, p);
  }

  // n, not held, put in its place.
  void Ajouter(uint32_t n) {
    const std::size_t k = Position(n) - 1;
    if (k < Nombre() / 2) {
      if (Debut == 0) Agrandir();
      std::copy(Valeurs.begin() + static_cast<std::ptrdiff_t>(Debut),
                Valeurs.begin() + static_cast<std::ptrdiff_t>(Debut + k),
                Valeurs.begin() + static_cast<std::ptrdiff_t>(Debut - 1));
      --Debut;
    } else {
      if (Fin == Valeurs.size()) Agrandir();
      std::copy_backward(Valeurs.begin() + static_cast<std::ptrdiff_t>(Debut + k),
                         Valeurs.begin() + static_cast<std::ptrdiff_t>(Fin),
                         Valeurs.begin() + static_cast<std::ptrdiff_t>(Fin + 1));
      ++Fin;
    }
    Valeurs[Debut + k] = n;
  }

  // Numbers in increasing order, none held, put in their places in one pass.
  void AjouterTries(const std::vector<uint32_t>& Nombres) {
    if (Nombres.empty()) return;
    const std::size_t nombre = Nombre() + Nombres.size();
    const std::size_t marge = std::max<std::size_t>(nombre, 8);
    std::vector<uint32_t> valeurs(nombre + 2 * marge);
    std::merge(Valeurs.begin() + static_cast<std::ptrdiff_t>(Debut), Valeurs.begin() + static_cast<std::ptrdiff_t>(Fin),
               Nombres.begin(), Nombres.end(), valeurs.begin() + static_cast<std::ptrdiff_t>(marge));
    Valeurs = std::move(valeurs);
    Debut = marge;
    Fin = marge + nombre;
  }

  // n, above every number held, put last.
  void AjouterEnFin(uint32_t n) {
    if (Fin == Valeurs.size()) Agrandir();
    Valeurs[Fin++] = n;
  }

  // The number at a position from 1 to Nombre() taken out.
  void Retirer(uint32_t Position) {
    const std::size_t k = Position - 1;
    if (k < Nombre() / 2) {
      std::copy_backward(Valeurs.begin() + static_cast<std::ptrdiff_t>(Debut),
                         Valeurs.begin() + static_cast<std::ptrdiff_t>(Debut + k),
                         Valeurs.begin() + static_cast<std::ptrdiff_t>(Debut + k + 1));
      ++Debut;
    } else {
      std::copy(Valeurs.begin() + static_cast<std::ptrdiff_t>(Debut + k + 1),
                Valeurs.begin() + static_cast<std::ptrdiff_t>(Fin),
                Valeurs.begin() + static_cast<std::ptrdiff_t>(Debut + k));
      --Fin;
    }
    if (Debut == Fin) Debut = Fin = 0;
  }

 private:
  // Room made on both sides, as much as the numbers held on each.
  void Agrandir() {
    const std::size_t nombre = Nombre();
    const std::size_t marge = std::max<std::size_t>(nombre, 8);
    std::vector<uint32_t> valeurs(nombre + 2 * marge);
    std::copy(Valeurs.begin() + static_cast<std::ptrdiff_t>(Debut), Valeurs.begin() + static_cast<std::ptrdiff_t>(Fin),
              valeurs.begin() + static_cast<std::ptrdiff_t>(marge));
    Valeurs = std::move(valeurs);
    Debut = marge;
    Fin = marge + nombre;
  }

  std::vector<uint32_t> Valeurs;
  std::size_t Debut = 0, Fin = 0;  // the numbers held: Valeurs[Debut] to Valeurs[Fin - 1]
};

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
  std::unique_ptr<uint8_t[]> ZoneTampon;  // the header's address, then the buffer
  uint8_t* Tampon = nullptr;
  uint8_t* CopieStockee = nullptr;
  std::vector<DescripteurIndex> Index;
  NumerosLibres Libres;
  std::vector<BlocEnregistrements> Blocs;
  std::vector<ReserveBlocs> Reserves;
  // The chunks a reader announced (ReserverEnregistrements) it is about to fill: reserved a step
  // at a time, each as large as the chunks already held, as the records added bear it out.
  uint64_t BlocsAnnonces = 0;
  TPile Pile;
  std::vector<uint32_t> RangsUniques;  // scratch of AjouterEnregistrement
  std::vector<uint32_t> NumerosLus;    // scratch of EnregistrementsDansIndex
  BlocEntrees EntreesEnFin;            // scratch of AjouterLotEnFin
  uint64_t Version = 0;
  bool Chargement = false;  // loading: the non-unique indexes are sorted once at the end
  uint64_t Creation = 0;    // the rank of its creation among the process's tables
  static inline uint64_t DerniereCreation = 0;

  void Changee() { Version = ++DerniereVersion; }
  static inline uint64_t DerniereVersion = 0;

  // Whether index i is known to list the live records in increasing number, as index 0
  // does: a walk of it then reads no entry.
  bool SuitLeStockage(uint32_t i) const { return i == 0 || Nombre == 0 || Index[i].VersionStockage == Version; }

  // Around a change that keeps each index's knowledge of the above unless it says otherwise
  // (VersionStockage = 0): AvantChangement before it, once every index it uses is up to
  // date, gives what ApresChangement takes.
  uint64_t AvantChangement() {
    for (uint32_t i = 1; i <= NombreIndex; ++i)
      if (SuitLeStockage(i)) Index[i].VersionStockage = Version;
    return Version;
  }

  void ApresChangement(uint64_t Avant) {
    Changee();
    for (uint32_t i = 1; i <= NombreIndex; ++i)
      if (Index[i].VersionStockage == Avant) Index[i].VersionStockage = Version;
  }

  // Whether index i takes an added record only at the end of the load.
  bool AttendLaFin(uint32_t i) const { return Chargement && !Index[i].Unique && !Index[i].Incremental; }
  // Left out of the changes: waits for the load's end, or was left by a load for its first use,
  // whose build from the live records then takes every change made since.
  bool Attend(uint32_t i) const { return AttendLaFin(i) || (!Chargement && Index[i].Differe); }
  // Every index a change enters or leaves, brought up to date first.
  void IndexPretsSaufEnAttente() {
    for (uint32_t i = 1; i <= NombreIndex; ++i)
      if (!Attend(i)) IndexPret(i);
  }

  uint32_t Taille() const { return static_cast<uint32_t>(TailleEnregistrement); }
  uint32_t Emplacements() const { return static_cast<uint32_t>(Blocs.size()) * EnregistrementsParBloc; }
  uint32_t PlusHautVivant() const { return Nombre + Libres.Nombre(); }

  uint8_t* Emplacement(uint32_t n) const {
    uint32_t i = n - 1;
    return Blocs[i / EnregistrementsParBloc].Memoire + (i % EnregistrementsParBloc) * Taille();
  }

  bool EstVivant(uint32_t n) const { return n >= 1 && n <= PlusHautVivant() && !Libres.Contient(n); }

  // Free numbers below n.
  uint32_t LibresAvant(uint32_t n) const { return Libres.Position(n) - 1; }

  // Live records below number n: the rank record n takes in storage order.
  uint32_t VivantsAvant(uint32_t n) const { return n > PlusHautVivant() ? Nombre : (n - 1) - LibresAvant(n); }

  // The record at a position (1..Nombre) of index 0: the p-th live number.
  uint32_t NumeroAPositionZero(uint32_t p) const {
    uint32_t bas = 0, haut = Libres.Nombre();  // how many free numbers f_j satisfy f_j - j < p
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
    return i == 0 || Index[i].SansEntrees ? NumeroAPositionZero(p) : Index[i].Ordre.Element(p - 1);
  }

  uint32_t TailleIndex(uint32_t i) const { return Index[i].SansEntrees ? Nombre : Index[i].Ordre.Taille(); }

  // The entries of an index that held none, from the live records in increasing number: before
  // a change that would take the index out of storage order. They are read from storage until
  // a change of their block: a pass over the runs of live records, not over the records.
  void FaireEntrees(uint32_t i) {
    DescripteurIndex& d = Index[i];
    if (!d.SansEntrees) return;
    d.SansEntrees = false;
    ListeOrdonnee& ordre = d.Ordre;
    ordre.CommencerStockage(this, i);
    PourChaqueSuite(1, [&](uint32_t n, const uint8_t*, uint32_t Suite) {
      ordre.AjouterSuite(n, Suite);
      return true;
    });
    ordre.Achever();
  }

  // Index i found listing the live records in increasing number: its entries are not kept.
  void SuivreLeStockage(uint32_t i) {
    DescripteurIndex& d = Index[i];
    d.Ordre = ListeOrdonnee();
    d.SansEntrees = true;
    d.VersionStockage = Version;
  }

  int ComparerCles(uint32_t i, const uint8_t* Stocke, const uint8_t* Cle) const {
    for (const PartieCle& k : Index[i].Parties) {
      int c = k.Fonction(Stocke + k.Decalage, Cle + k.Decalage, k.Longueur);
      if (c != 0) return c;
    }
    return 0;
  }

  uint64_t Prefixe(uint32_t i, const uint8_t* Enregistrement) const {
    return Index[i].Prefixe.Calculer(Enregistrement);
  }

  // Rank (0-based) of the first record of index i that does not sort before (Cle, r).
  uint32_t Rang(uint32_t i, const uint8_t* Cle, uint32_t r) const {
    if (i == 0) return r == 0 ? 0 : std::min(Nombre, (r - 1) - LibresAvant(r));
    if (Index[i].SansEntrees) return RangDansLeStockage(i, Cle, r);
    uint64_t p = Prefixe(i, Cle);
    if (Index[i].Prefixe.Complet) return Index[i].Ordre.BorneInferieure(p, r);
    return Index[i].Ordre.BorneInferieure([&](const Entree& e) {
      if (e.Prefixe != p) return e.Prefixe < p;
      int c = ComparerCles(i, Emplacement(e.Numero), Cle);
      return c < 0 || (c == 0 && e.Numero < r);
    });
  }

  // The same for an index without entries: a search over the live records by position.
  uint32_t RangDansLeStockage(uint32_t i, const uint8_t* Cle, uint32_t r) const {
    const uint64_t p = Prefixe(i, Cle);
    const bool complet = Index[i].Prefixe.Complet;
    const bool sansLibres = Libres.Nombre() == 0;
    const auto avant = [&](uint32_t Position) {
      const uint32_t n = sansLibres ? Position + 1 : NumeroAPositionZero(Position + 1);
      const uint8_t* e = Emplacement(n);
      const uint64_t q = Prefixe(i, e);
      if (q != p) return q < p;
      if (complet) return n < r;
      const int c = ComparerCles(i, e, Cle);
      return c < 0 || (c == 0 && n < r);
    };
    uint32_t bas = 0, haut = Nombre;
    while (bas < haut) {
      const uint32_t milieu = bas + (haut - bas) / 2;
      if (avant(milieu))
        bas = milieu + 1;
      else
        haut = milieu;
    }
    return bas;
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
    if (i == 0 || Index[i].SansEntrees) return r - LibresAvant(r);
    uint32_t cache = Index[i].PositionCache;
    if (cache >= 1 && cache <= Nombre && Index[i].Ordre.Element(cache - 1) == r) return cache;
    uint32_t p = Rang(i, Enregistrement, r) + 1;
    Index[i].PositionCache = p;
    return p;
  }

  // Whether Cle sorts after every key of index i (records read in index order do).
  bool ApresDernier(uint32_t i, const uint8_t* Cle) const {
    if (TailleIndex(i) == 0) return true;
    // The last entry, or the highest live record for an index without entries.
    const ListeOrdonnee& ordre = Index[i].Ordre;
    const uint32_t numero = Index[i].SansEntrees ? PlusHautVivant() : ordre.Dernier().Numero;
    const uint64_t dernier = Index[i].SansEntrees ? Prefixe(i, Emplacement(numero)) : ordre.Dernier().Prefixe;
    const uint64_t p = Prefixe(i, Cle);
    if (p != dernier) return p > dernier;
    return !Index[i].Prefixe.Complet && ComparerCles(i, Emplacement(numero), Cle) < 0;
  }

  // A unique index that already holds the buffer's key on a record other than Exclu.
  // Rangs receives, for each unique index, the rank of the buffer's key. Stocke: Exclu's
  // stored content, whose key no other record of a unique index holds; an index where the
  // key is Stocke's needs no search.
  bool Doublon(uint32_t Exclu, std::vector<uint32_t>* Rangs = nullptr, const uint8_t* Cle = nullptr,
               const uint8_t* Stocke = nullptr) const {
    const uint8_t* cle = Cle != nullptr ? Cle : Tampon;
    for (uint32_t i = 1; i <= NombreIndex; ++i) {
      if (!Index[i].Unique) continue;
      if (Stocke != nullptr && ComparerCles(i, Stocke, cle) == 0) continue;
      if (ApresDernier(i, cle)) {
        if (Rangs) (*Rangs)[i] = TailleIndex(i);
        continue;
      }
      uint32_t rang = Rang(i, cle, 0);
      if (Rangs) (*Rangs)[i] = rang;
      if (rang >= Nombre) continue;
      uint32_t e = NumeroAPosition(i, rang + 1);
      if (e != Exclu && ComparerCles(i, Emplacement(e), cle) == 0) return true;
    }
    return false;
  }

  // The entries of a lot on unique index i, Numero from Premier on, put in key order; false
  // when two of them hold the same key: then one-by-one adds would refuse one.
  bool TrierLotUnique(uint32_t i, const uint8_t* Source, uint32_t Premier, Entree* Debut, Entree* Fin) const {
    const uint32_t taille = Taille();
    const auto source = [&](const Entree& e) { return Source + static_cast<std::size_t>(e.Numero - Premier) * taille; };
    if (Index[i].Prefixe.Complet) {
      std::vector<Entree> triees(Debut, Fin);
      TrierParPrefixe(triees);
      std::copy(triees.begin(), triees.end(), Debut);
      for (const Entree* e = Debut + 1; e < Fin; ++e)
        if (e->Prefixe == e[-1].Prefixe) return false;
    } else {
      const auto avant = [&](const Entree& a, const Entree& b) {
        if (a.Prefixe != b.Prefixe) return a.Prefixe < b.Prefixe;
        return ComparerCles(i, source(a), source(b)) < 0;
      };
      // By summary, then by the compare functions within each run of equal summaries.
      std::vector<Entree> triees(Debut, Fin);
      TrierParPrefixe(triees);
      std::copy(triees.begin(), triees.end(), Debut);
      for (Entree* a = Debut; a < Fin;) {
        Entree* b = a + 1;
        while (b < Fin && b->Prefixe == a->Prefixe) ++b;
        if (b - a > 1) std::sort(a, b, avant);
        a = b;
      }
      for (const Entree* e = Debut + 1; e < Fin; ++e)
        if (!avant(e[-1], *e)) return false;
    }
    return true;
  }

  // Index i's entries with those of a lot, Numero from Premier on, in key order (Debut to Fin),
  // merged into the index's Fusion in one walk: false, nothing kept, when a key of the lot is
  // already held (one-by-one adds would refuse it).
  bool Fusionner(uint32_t i, const uint8_t* Source, uint32_t Premier, const Entree* Debut, const Entree* Fin) {
    DescripteurIndex& d = Index[i];
    const uint32_t taille = Taille();
    const bool complet = d.Prefixe.Complet;
    std::vector<Entree>& sortie = d.Fusion;
    sortie.clear();
    sortie.reserve(TailleIndex(i) + static_cast<std::size_t>(Fin - Debut));
    const Entree* l = Debut;
    bool doublon = false;
    // The lot's entries that sort before held entry A go first.
    const auto prendre = [&](const Entree& A) {
      for (; l < Fin; ++l) {
        if (l->Prefixe != A.Prefixe) {
          if (l->Prefixe > A.Prefixe) break;
        } else {
          const int c = complet ? 0
                                : ComparerCles(i, Source + static_cast<std::size_t>(l->Numero - Premier) * taille,
                                               Emplacement(A.Numero));
          doublon = doublon || c == 0;
          if (c >= 0) break;
        }
        sortie.push_back(*l);
      }
      sortie.push_back(A);
    };
    if (d.SansEntrees)
      PourChaqueVivant([&](uint32_t n, const uint8_t* e) { prendre({d.Prefixe.Calculer(e), n}); });
    else
      d.Ordre.ParcourirBlocs([&](const Entree* e, std::size_t k) {
        for (std::size_t j = 0; j < k; ++j) prendre(e[j]);
      });
    if (doublon) {
      std::vector<Entree>().swap(sortie);
      return false;
    }
    sortie.insert(sortie.end(), l, Fin);
    return true;
  }

  // A lot of records laid one after the other that every unique index takes at its end (in
  // the lot's order or once its keys are sorted, no key repeated), into a table without free
  // numbers, with room for them and whose other indexes wait for the end of a load: stored
  // and appended without a search per record, as one-by-one adds would, the record numbers
  // in the lot's order. False, nothing done, when the lot is not such.
  bool AjouterLotEnFin(const uint8_t* Source, uint32_t Lot) {
    const bool fait = PoserLotEnFin(Source, Lot);
    // The scratch of a whole section read as one lot is not kept with the table.
    if (EntreesEnFin.capacity() > TailleMaxScratch) BlocEntrees().swap(EntreesEnFin);
    return fait;
  }

  static constexpr std::size_t TailleMaxScratch = 1024;

  // The entries of Lot records from Source, numbered from Premier on, each with the summary
  // Resumer makes; true when every summary is above the one before.
  template <class Resumeur>
  static bool RemplirEntrees(const uint8_t* Source, uint32_t Lot, uint32_t Taille, uint32_t Premier, Entree* E,
                             Resumeur Resumer) {
    uint64_t avant = Resumer(Source);
    E[0] = {avant, Premier};
    bool croissants = true;
    for (uint32_t k = 1; k < Lot; ++k) {
      Source += Taille;
      const uint64_t p = Resumer(Source);
      E[k] = {p, Premier + k};
      croissants &= p > avant;
      avant = p;
    }
    return croissants;
  }

  // The same with index summary R, the common keys of one or two 32-bit numbers read in the loop.
  bool EntreesDuLot(const Resume& R, const uint8_t* Source, uint32_t Lot, uint32_t Premier, Entree* E) const {
    const uint32_t taille = Taille();
    if (R.UnCardinal) {
      const uint32_t d = R.Parties[0].Decalage;
      return RemplirEntrees(Source, Lot, taille, Premier, E,
                            [d](const uint8_t* r) { return uint64_t{LireValeur<uint32_t>(r + d)}; });
    }
    if (R.DeuxCardinaux) {
      const uint32_t d0 = R.Parties[0].Decalage, d1 = R.Parties[1].Decalage;
      return RemplirEntrees(Source, Lot, taille, Premier, E, [d0, d1](const uint8_t* r) {
        return (uint64_t{LireValeur<uint32_t>(r + d0)} << 32) | LireValeur<uint32_t>(r + d1);
      });
    }
    return RemplirEntrees(Source, Lot, taille, Premier, E,
                          [&R](const uint8_t* r) { return R.CalculerParParties(r); });
  }

  // The work of AjouterLotEnFin, its scratch kept.
  bool PoserLotEnFin(const uint8_t* Source, uint32_t Lot) {
    if (Lot == 0 || Libres.Nombre() != 0) return false;
    if (MaxEnregistrements > 0 && static_cast<uint64_t>(Nombre) + Lot > static_cast<uint64_t>(MaxEnregistrements))
      return false;
    const uint32_t taille = Taille();
    const uint32_t premier = Nombre + 1;
    const uint32_t dernier = Nombre + Lot;
    BlocEntrees& fins = EntreesEnFin;
    fins.clear();
    // Nothing done: the merges of the indexes before I are not kept.
    const auto abandonner = [this](uint32_t I) {
      for (uint32_t j = 1; j < I; ++j) std::vector<Entree>().swap(Index[j].Fusion);
      return false;
    };
    for (uint32_t i = 1; i <= NombreIndex; ++i) {
      const DescripteurIndex& d = Index[i];
      if (!d.Unique) {
        if (!Chargement || d.Incremental) return abandonner(i);
        continue;
      }
      if (d.Differe) return abandonner(i);
      const std::size_t debut = fins.size();
      fins.resize(debut + Lot);
      Entree* e = fins.data() + debut;
      // In order when each key sorts after the one before it: a summary holding the whole key
      // tells it alone, checked while the entries are made.
      const Resume& resume = d.Prefixe;
      const bool croissants = EntreesDuLot(resume, Source, Lot, premier, e);
      bool enOrdre = true;
      if (resume.Complet) {
        enOrdre = croissants;
      } else {
        for (uint32_t k = 1; k < Lot && enOrdre; ++k) {
          if (e[k].Prefixe != e[k - 1].Prefixe)
            enOrdre = e[k].Prefixe > e[k - 1].Prefixe;
          else
            enOrdre = ComparerCles(i, Source + static_cast<std::size_t>(k - 1) * taille,
                                   Source + static_cast<std::size_t>(k) * taille) < 0;
        }
      }
      if (!enOrdre && !TrierLotUnique(i, Source, premier, e, e + Lot)) return abandonner(i);
      Index[i].LotTrie = !enOrdre;
      Index[i].LotFusionne = false;
      // Keys that fall among those held: a lot as large as a share of the index is merged into
      // it in one walk, a smaller one goes in one record at a time.
      if (!ApresDernier(i, Source + static_cast<std::size_t>(e[0].Numero - premier) * taille)) {
        if (uint64_t{Lot} * 4 < TailleIndex(i) || !Fusionner(i, Source, premier, e, e + Lot)) return abandonner(i);
        Index[i].LotFusionne = true;
      }
    }
    // A lot whose keys needed a sort leaves storage order: the entries are made before it goes in.
    for (uint32_t i = 1; i <= NombreIndex; ++i)
      if (Index[i].Unique && Index[i].LotTrie && !Index[i].LotFusionne) FaireEntrees(i);
    // An index in storage order stays so when the lot goes at its end in the lot's order.
    const uint64_t avant = AvantChangement();
    for (uint32_t n = premier; n <= dernier;) {
      const uint32_t bloc = (n - 1) / EnregistrementsParBloc;
      const uint32_t o = n - 1 - bloc * EnregistrementsParBloc;
      const uint32_t k = std::min(dernier - n + 1, EnregistrementsParBloc - o);
      // The records of a new chunk the lot starts need no zeroing first.
      while (bloc >= Blocs.size()) AjouterBloc(bloc == Blocs.size() && o == 0 ? k : 0);
      // Records built where they go (EmplacementsEnFin) are already there.
      uint8_t* destination = Blocs[bloc].Memoire + static_cast<std::size_t>(o) * taille;
      const uint8_t* origine = Source + static_cast<std::size_t>(n - premier) * taille;
      if (destination != origine) std::memcpy(destination, origine, static_cast<std::size_t>(k) * taille);
      Blocs[bloc].Vivants += k;
      n += k;
    }
    std::size_t debut = 0;
    for (uint32_t i = 1; i <= NombreIndex; ++i) {
      DescripteurIndex& d = Index[i];
      if (!d.Unique) {
        LaisserEnAttente(i);
        CompterLot(i, Source, premier, Lot, avant);
        continue;
      }
      IndexPret(i);
      debut += Lot;
      if (d.LotFusionne) {
        d.Ordre.Construire(d.Fusion);
        std::vector<Entree>().swap(d.Fusion);
        d.SansEntrees = false;
        d.VersionStockage = 0;
        d.PositionCache = 0;
        continue;
      }
      if (d.LotTrie) d.VersionStockage = 0;
      // In the lot's order after every key held: an index without entries needs none.
      if (!d.SansEntrees) d.Ordre.AjouterFin(fins.data() + debut - Lot, Lot);
    }
    Nombre = dernier;
    Courant = dernier;
    CopieStockee = Emplacement(dernier);
    std::memcpy(Tampon, Source + static_cast<std::size_t>(Lot - 1) * taille, taille);
    IndexCourant = -1;
    ApresChangement(avant);
    for (uint32_t i = 1; i <= NombreIndex; ++i)
      if (Index[i].Comptage != nullptr && Index[i].Comptage->Jusque == dernier) Index[i].Comptage->Version = Version;
    StatutTable = StatutTrouve;
    return true;
  }

  // The order of index i on entries whose records Lire(number) gives: by summary, then by key
  // where the summary does not hold it whole, then by number.
  template <class Lecteur>
  auto OrdreDeLIndex(uint32_t i, Lecteur Lire) const {
    return [this, i, Lire, complet = Index[i].Prefixe.Complet](const Entree& x, const Entree& y) {
      if (x.Prefixe != y.Prefixe) return x.Prefixe < y.Prefixe;
      const int c = complet ? 0 : ComparerCles(i, Lire(x.Numero), Lire(y.Numero));
      return c < 0 || (c == 0 && x.Numero < y.Numero);
    };
  }

  // Entries made in increasing number put in Ordre, an order of index i: by their summaries (a
  // stable sort), then each run of equal summaries by Ordre.
  template <class Predicat>
  void TrierDansLIndex(uint32_t i, std::vector<Entree>& Entrees, Predicat Ordre) const {
    if (std::is_sorted(Entrees.begin(), Entrees.end(), Ordre)) return;
    TrierParPrefixe(Entrees);
    if (Index[i].Prefixe.Complet) return;
    for (std::size_t a = 0; a < Entrees.size();) {
      std::size_t z = a + 1;
      while (z < Entrees.size() && Entrees[z].Prefixe == Entrees[a].Prefixe) ++z;
      if (z - a > 1)
        std::sort(Entrees.begin() + static_cast<std::ptrdiff_t>(a), Entrees.begin() + static_cast<std::ptrdiff_t>(z),
                  Ordre);
      a = z;
    }
  }

  // The live records Numeros (in increasing order, no repeat) deleted, as one-by-one deletes
  // would leave the table: an index with entries loses theirs in one walk of its blocks when
  // they are many, one search each otherwise.
  void SupprimerLot(const std::vector<uint32_t>& Numeros) {
    IndexPretsSaufEnAttente();
    // A record taken out of an index in storage order leaves it in storage order.
    const uint64_t avant = AvantChangement();
    std::vector<Entree> entrees;
    entrees.reserve(Numeros.size());
    for (uint32_t i = 1; i <= NombreIndex; ++i) {
      DescripteurIndex& d = Index[i];
      if (d.SansEntrees || Attend(i)) continue;
      if (Numeros.size() * 16 < d.Ordre.NombreDeBlocs()) {
        for (uint32_t n : Numeros) d.Ordre.Retirer(ChercherExact(i, Emplacement(n), n) - 1);
        continue;
      }
      entrees.clear();
      for (uint32_t n : Numeros) entrees.push_back({Prefixe(i, Emplacement(n)), n});
      const auto ordre = OrdreDeLIndex(i, [this](uint32_t n) { return Emplacement(n); });
      TrierDansLIndex(i, entrees, ordre);
      d.Ordre.RetirerTries(entrees.data(), entrees.size(), ordre);
      d.PositionCache = 0;
    }
    for (uint32_t n : Numeros) {
      std::memset(Emplacement(n), 0, Taille());
      --Blocs[(n - 1) / EnregistrementsParBloc].Vivants;
    }
    Nombre -= static_cast<uint32_t>(Numeros.size());
    Libres.AjouterTries(Numeros);
    // The free numbers at the top, the highest record deleted, go with it.
    while (Libres.Nombre() > 0 && Libres[Libres.Nombre()] == PlusHautVivant()) Libres.Retirer(Libres.Nombre());
    while (!Blocs.empty() && Blocs.back().Vivants == 0) Blocs.pop_back();
    SansCourant();
    ApresChangement(avant);
  }

  // Whether Source (Lot records) lies in the table's own chunks or reserves: a lot built where
  // the table stores it.
  bool DansLeStockage(const uint8_t* Source, uint32_t Lot) const {
    const auto debut = reinterpret_cast<uintptr_t>(Source);
    const uintptr_t fin = debut + static_cast<std::size_t>(Lot) * Taille();
    const std::size_t octets = static_cast<std::size_t>(EnregistrementsParBloc) * Taille() + Marge;
    const auto chevauche = [&](const uint8_t* Memoire, std::size_t Octets) {
      const auto m = reinterpret_cast<uintptr_t>(Memoire);
      return Memoire != nullptr && debut < m + Octets && m < fin;
    };
    for (const BlocEnregistrements& b : Blocs)
      if (chevauche(b.Memoire, octets)) return true;
    for (const ReserveBlocs& r : Reserves)
      if (chevauche(r.Memoire.get(), static_cast<std::size_t>(r.Nombre) * octets)) return true;
    return false;
  }

  // Whether unique index i holds a record of key Cle.
  bool DoublonDans(uint32_t i, const uint8_t* Cle) const {
    if (ApresDernier(i, Cle)) return false;
    const uint32_t rang = Rang(i, Cle, 0);
    return rang < TailleIndex(i) && ComparerCles(i, Emplacement(NumeroAPosition(i, rang + 1)), Cle) == 0;
  }

  // A lot of records laid one after the other, added outside a load as one-by-one adds would
  // add them (the same refusals, numbers, index orders and current record), with each index
  // taking its new entries in one walk of its blocks rather than a search and a move each.
  // False, nothing done, when the lot is not such: keys repeated within it on a unique index,
  // a refusal that ends it, a table that would run full, a lot in the table's own storage.
  // Numeros receives the numbers of the records added, in the lot's order.
  bool AjouterLotFusionne(const uint8_t* Source, uint32_t Lot, int32_t* Statuts, bool ArretAuRefus,
                          std::vector<uint32_t>& Numeros) {
    if (Chargement || Lot == 0) return false;
    if (MaxEnregistrements > 0 && static_cast<uint64_t>(Nombre) + Lot > static_cast<uint64_t>(MaxEnregistrements))
      return false;
    if (DansLeStockage(Source, Lot)) return false;
    const uint32_t taille = Taille();
    const auto source = [&](uint32_t k) { return Source + static_cast<std::size_t>(k) * taille; };
    // Searches run over entries: the indexes that take the lot are made ready, with entries.
    IndexPretsSaufEnAttente();
    for (uint32_t i = 1; i <= NombreIndex; ++i)
      if (!Attend(i)) FaireEntrees(i);
    // The lot's records in each index's order (equal keys in the lot's order): each unique index
    // is searched for duplicates of records held in that order, its searches reading the same
    // blocks one after the other.
    std::vector<std::vector<Entree>> ordres(NombreIndex + 1);
    std::vector<uint8_t> refuses(Lot, 0);
    for (uint32_t i = 1; i <= NombreIndex; ++i) {
      if (Attend(i)) continue;
      std::vector<Entree>& ordre = ordres[i];
      ordre.resize(Lot);
      for (uint32_t k = 0; k < Lot; ++k) ordre[k] = {Prefixe(i, source(k)), k};
      TrierDansLIndex(i, ordre, OrdreDeLIndex(i, source));
      if (!Index[i].Unique) continue;
      for (const Entree& e : ordre) {
        if (refuses[e.Numero] || !DoublonDans(i, source(e.Numero))) continue;
        if (ArretAuRefus) return false;
        refuses[e.Numero] = 1;
      }
    }
    // The records kept must not repeat a key among themselves on a unique index: one-by-one
    // adds would refuse the later one.
    for (uint32_t i = 1; i <= NombreIndex; ++i) {
      if (!Index[i].Unique) continue;
      const Entree* precedent = nullptr;
      for (const Entree& e : ordres[i]) {
        if (refuses[e.Numero]) continue;
        if (precedent != nullptr && precedent->Prefixe == e.Prefixe &&
            (Index[i].Prefixe.Complet || ComparerCles(i, source(precedent->Numero), source(e.Numero)) == 0))
          return false;
        precedent = &e;
      }
    }
    std::vector<uint32_t> acceptes;
    acceptes.reserve(Lot);
    for (uint32_t k = 0; k < Lot; ++k)
      if (!refuses[k]) acceptes.push_back(k);
    // The numbers one-by-one adds take: the lowest free ones, then those after the highest.
    const uint64_t avant = AvantChangement();
    std::vector<bool> suivaient(NombreIndex + 1, false);
    for (uint32_t i = 1; i <= NombreIndex; ++i) suivaient[i] = SuitLeStockage(i);
    std::vector<uint32_t>& numeros = Numeros;
    numeros.resize(acceptes.size());
    std::vector<uint32_t> rangs(Lot, 0);  // a kept record's rank among those kept
    for (std::size_t a = 0; a < acceptes.size(); ++a) rangs[acceptes[a]] = static_cast<uint32_t>(a);
    uint8_t* stocke = nullptr;
    for (std::size_t a = 0; a < acceptes.size(); ++a) {
      const uint32_t candidat = Libres.Nombre() > 0 ? Libres[1] : PlusHautVivant() + 1;
      if (Libres.Nombre() > 0) Libres.Retirer(1);
      while (candidat > Emplacements()) AjouterBloc();
      stocke = Emplacement(candidat);
      std::memcpy(stocke, source(acceptes[a]), taille);
      ++Blocs[(candidat - 1) / EnregistrementsParBloc].Vivants;
      ++Nombre;
      numeros[a] = candidat;
    }
    for (uint32_t i = 1; i <= NombreIndex; ++i) {
      DescripteurIndex& d = Index[i];
      if (Attend(i)) {
        LaisserEnAttente(i);
        continue;
      }
      // Each new record's entry, in the index's order: the lot's order of its kept records, whose
      // numbers rise with it.
      std::vector<Entree>& entrees = ordres[i];
      std::size_t gardees = 0;
      for (const Entree& e : entrees)
        if (!refuses[e.Numero]) entrees[gardees++] = {e.Prefixe, numeros[rangs[e.Numero]]};
      entrees.resize(gardees);
      const auto lire = [this](uint32_t n) { return Emplacement(n); };
      d.Ordre.InsererTries(entrees.data(), entrees.size(), OrdreDeLIndex(i, lire));
      d.PositionCache = 0;
      // Still in storage order when each new record sorts between the live numbers around it.
      if (suivaient[i] && !NouveauxEnOrdreDeStockage(i, numeros)) d.VersionStockage = 0;
    }
    if (Statuts != nullptr)
      for (uint32_t k = 0; k < Lot; ++k) Statuts[k] = refuses[k] ? StatutDoublon : StatutTrouve;
    std::memcpy(Tampon, source(Lot - 1), taille);
    if (stocke != nullptr) {
      Courant = numeros.back();
      CopieStockee = stocke;
      IndexCourant = -1;
      ApresChangement(avant);
    }
    StatutTable = refuses[Lot - 1] ? StatutDoublon : StatutTrouve;
    return true;
  }

  // Whether the records Numeros (increasing), just stored, each sort in index i between the
  // live records numbered around them.
  bool NouveauxEnOrdreDeStockage(uint32_t i, const std::vector<uint32_t>& Numeros) const {
    const uint32_t plusHaut = PlusHautVivant();
    for (uint32_t n : Numeros) {
      uint32_t precedent = n - 1;
      while (precedent > 0 && !EstVivant(precedent)) --precedent;
      if (precedent > 0 && ComparerCles(i, Emplacement(precedent), Emplacement(n)) > 0) return false;
      uint32_t suivant = n + 1;
      while (suivant <= plusHaut && !EstVivant(suivant)) ++suivant;
      if (suivant <= plusHaut && ComparerCles(i, Emplacement(n), Emplacement(suivant)) > 0) return false;
    }
    return true;
  }

  // Room for the records a load expects: the chunks held, reserved and announced.
  uint64_t EmplacementsPrevus() const {
    return std::max(FinDesReserves(), BlocsAnnonces) * EnregistrementsParBloc;
  }

  // The first chunk neither held nor reserved.
  uint64_t FinDesReserves() const {
    uint64_t blocs = Blocs.size();
    for (const ReserveBlocs& r : Reserves) blocs = std::max<uint64_t>(blocs, uint64_t{r.Premier} + r.Nombre);
    return blocs;
  }

  // The lot of records Premier on, about to go at the end of a table whose Version was Avant,
  // counted for the sort that waiting index i gets at the end of the load, while the lot is at
  // hand: from the first record of a table that has room for a large load, then lot after
  // lot while nothing else changes the table.
  void CompterLot(uint32_t i, const uint8_t* Source, uint32_t Premier, uint32_t Lot, uint64_t Avant) {
    DescripteurIndex& d = Index[i];
    std::unique_ptr<PremierPassage<16>>& c = d.Comptage;
    if (!d.Prefixe.Complet) return;
    if (Premier == 1 && EmplacementsPrevus() >= ComptageSur16Bits) {
      c = std::make_unique<PremierPassage<16>>();
    } else if (c == nullptr || c->Jusque + 1 != Premier || c->Version != Avant) {
      c.reset();
      return;
    }
    const Resume& r = d.Prefixe;
    const uint32_t taille = Taille();
    if (r.UnCardinal) {
      const uint32_t a = r.Parties[0].Decalage;
      c->Compter(Source, Premier, Lot, taille, [a](const uint8_t* e) { return uint64_t{LireValeur<uint32_t>(e + a)}; });
    } else if (r.DeuxCardinaux) {
      const uint32_t a = r.Parties[0].Decalage, b = r.Parties[1].Decalage;
      c->Compter(Source, Premier, Lot, taille, [a, b](const uint8_t* e) {
        return (uint64_t{LireValeur<uint32_t>(e + a)} << 32) | LireValeur<uint32_t>(e + b);
      });
    } else {
      c->Compter(Source, Premier, Lot, taille, [&r](const uint8_t* e) { return r.CalculerParParties(e); });
    }
    c->Jusque = Premier + Lot - 1;
  }

  // Before record Cle is added as Candidat, with Rangs its ranks in the unique indexes: the
  // indexes without entries where it would not go at that number's rank get them, the table
  // not yet changed.
  void EntreesAvantAjout(const uint8_t* Cle, uint32_t Candidat, const std::vector<uint32_t>& Rangs) {
    const uint32_t enStockage = VivantsAvant(Candidat);
    for (uint32_t i = 1; i <= NombreIndex; ++i) {
      const DescripteurIndex& d = Index[i];
      if (!d.SansEntrees || Attend(i)) continue;
      const uint32_t rang = d.Unique ? Rangs[i] : Rang(i, Cle, Candidat);
      if (rang != enStockage) FaireEntrees(i);
    }
  }

  // Index i left out of a change: made again from the live records at its first use or at the
  // load's end.
  void LaisserEnAttente(uint32_t i) {
    DescripteurIndex& d = Index[i];
    d.Differe = true;
    d.SansEntrees = false;
    d.VersionStockage = 0;
  }

  // Added record Candidat, stored at Emplacement (its number no longer free, not yet counted),
  // entered into index i (at RangUnique in a unique index) or left for the end of the load: the
  // index keeps following storage when the record goes at that number's rank.
  void EntrerDansIndex(uint32_t i, const uint8_t* Emplacement, uint32_t Candidat, uint32_t RangUnique) {
    DescripteurIndex& d = Index[i];
    if (Attend(i)) {
      LaisserEnAttente(i);
      return;
    }
    IndexPret(i);
    // Left without entries by EntreesAvantAjout: the record goes at its number's rank.
    if (d.SansEntrees) return;
    const uint32_t rang = d.Unique ? RangUnique : Rang(i, Emplacement, Candidat);
    if (rang != VivantsAvant(Candidat)) d.VersionStockage = 0;
    d.Ordre.Inserer(rang, {Prefixe(i, Emplacement), Candidat});
  }

  // The buffer stored as record n, a number not live (free, or above the highest live one:
  // the numbers between then free), with Rangs its ranks in the unique indexes (Doublon).
  void Placer(uint32_t n, const std::vector<uint32_t>& Rangs) {
    Courant = n;
    // The indexes that take the record now are built from the live records before its number
    // is taken from the free ones.
    IndexPretsSaufEnAttente();
    EntreesAvantAjout(Tampon, n, Rangs);
    const uint64_t avant = AvantChangement();
    uint32_t position = 0;
    if (Libres.Contient(n, position))
      Libres.Retirer(position);
    else
      for (uint32_t f = PlusHautVivant() + 1; f < n; ++f) Libres.AjouterEnFin(f);
    while (n > Emplacements()) AjouterBloc();

    uint8_t* emplacement = Emplacement(n);
    std::memcpy(emplacement, Tampon, Taille());
    ++Blocs[(n - 1) / EnregistrementsParBloc].Vivants;
    for (uint32_t i = 1; i <= NombreIndex; ++i) EntrerDansIndex(i, emplacement, n, Rangs[i]);
    ++Nombre;

    CopieStockee = emplacement;
    IndexCourant = -1;
    ApresChangement(avant);
  }

  void ViderTampon() { std::memset(Tampon, 0, Taille()); }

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
      StatutTable = ComparerCles(static_cast<uint32_t>(IndexCourant), CopieStockee, Tampon) == 0
                        ? StatutTrouve
                        : StatutCleDifferente;
    std::memcpy(Tampon, CopieStockee, Taille());
    if (ParNumero && !EstVivant(n)) {
      CopieStockee = nullptr;
      ViderTampon();
      StatutTable = StatutAucun;
    }
  }

  // Faire(n, record) for each live record numbered below Avant, in increasing number: the
  // runs of live records between free numbers and chunk ends, each walked without a check
  // per record.
  template <class Action>
  void PourChaqueVivant(Action Faire, uint32_t Avant = UINT32_MAX) const {
    const uint32_t taille = Taille();
    PourChaqueSuite(
        1,
        [&](uint32_t n, const uint8_t* e, uint32_t Suite) {
          for (const uint32_t fin = n + Suite; n < fin; ++n, e += taille) Faire(n, e);
          return true;
        },
        Avant == 0 ? 0 : Avant - 1);
  }

  // Faire(number, address, count) for each run of live records laid side by side from number
  // Depuis up to Jusque, in increasing number: runs end at free numbers and chunk ends. Faire
  // gives false to stop.
  template <class Action>
  void PourChaqueSuite(uint32_t Depuis, Action Faire, uint32_t Jusque = UINT32_MAX) const {
    const uint32_t plusHaut = std::min(PlusHautVivant(), Jusque);
    const uint32_t libres = Libres.Nombre();
    // f: the first free number from n on.
    uint32_t f = libres == 0 ? 1 : Libres.Position(Depuis);
    for (uint32_t n = std::max(Depuis, 1u); n <= plusHaut;) {
      if (f <= libres && Libres[f] == n) {
        ++n;
        ++f;
        continue;
      }
      const uint32_t bloc = (n - 1) / EnregistrementsParBloc;
      uint32_t fin = static_cast<uint32_t>(
          std::min<uint64_t>(plusHaut, (uint64_t{bloc} + 1) * EnregistrementsParBloc));
      if (f <= libres) fin = std::min(fin, Libres[f] - 1);
      const uint8_t* e =
          Blocs[bloc].Memoire + static_cast<std::size_t>(n - 1 - bloc * EnregistrementsParBloc) * Taille();
      if (!Faire(n, e, fin - n + 1)) return;
      n = fin + 1;
    }
  }

  // Index i, whose summary holds the whole key, by a counting sort on the summaries' digits
  // above the lowest ones the records already come in order of (those need no sorting:
  // within equal upper digits record order keeps them in order), the entries written
  // straight into the list's blocks. False, nothing done, when those upper digits span too
  // wide a range for a count of each value.
  template <class Calcul>
  bool ConstruireIndexParComptage(uint32_t i, Calcul Resumer) {
    return Nombre >= ComptageSur16Bits ? ConstruireIndexParComptage<16>(i, Resumer)
                                       : ConstruireIndexParComptage<8>(i, Resumer);
  }

  // The same with digits of Bits bits.
  template <uint32_t Bits, class Calcul>
  bool ConstruireIndexParComptage(uint32_t i, Calcul Resumer) {
    DescripteurIndex& d = Index[i];
    constexpr uint32_t niveaux = PremierPassage<Bits>::Niveaux;
    constexpr uint64_t masque = PremierPassage<Bits>::Masque;
    // The first pass, made while the load added the records when it covers them all as they are.
    std::unique_ptr<PremierPassage<Bits>> fait;
    if constexpr (Bits == 16) {
      if (d.Comptage != nullptr && d.Comptage->Jusque == Nombre && d.Comptage->Version == Version &&
          Libres.Nombre() == 0)
        fait = std::move(d.Comptage);
      d.Comptage.reset();
    }
    std::optional<PremierPassage<Bits>> local;
    if (fait == nullptr) {
      local.emplace();
      PourChaqueSuite(1, [&](uint32_t n, const uint8_t* e, uint32_t Suite) {
        local->Compter(e, n, Suite, Taille(), Resumer);
        return true;
      });
    }
    PremierPassage<Bits>& passage = fait != nullptr ? *fait : *local;
    const uint32_t niveau = passage.Niveau;
    std::vector<uint32_t>& comptes = passage.Comptes;
    const uint32_t recompter = passage.Recompter;
    const uint64_t tous = passage.Tous, communs = passage.Communs;
    // The first record has no predecessor: precedent = 0 never breaks the order.
    ListeOrdonnee& ordre = Index[i].Ordre;
    if (niveau == niveaux) {
      SuivreLeStockage(i);
      return true;
    }
    // The entries go by the value of their digits from niveau up, less the smallest (base).
    const uint32_t enOrdre = niveau * Bits;
    uint64_t base;
    uint64_t etendue;
    std::size_t premier;  // where the count of base is
    if (niveau + 1 == niveaux || ((tous ^ communs) >> (enOrdre + Bits)) == 0) {
      // The digits above niveau alike in every record: the counts of digit niveau's values.
      PourChaqueVivant([&](uint32_t, const uint8_t* e) { ++comptes[(Resumer(e) >> enOrdre) & masque]; },
                       recompter);
      // Every record's digit lies between the digit of communs and that of tous.
      uint64_t bas = (communs >> enOrdre) & masque, haut = (tous >> enOrdre) & masque;
      while (comptes[bas] == 0) ++bas;
      while (comptes[haut] == 0) --haut;
      base = ((tous >> enOrdre) & ~masque) | bas;
      etendue = haut - bas + 1;
      premier = bas;
    } else {
      uint64_t plusPetit = ~uint64_t{0}, plusGrand = 0;
      PourChaqueVivant([&](uint32_t, const uint8_t* e) {
        const uint64_t p = Resumer(e) >> enOrdre;
        plusPetit = std::min(plusPetit, p);
        plusGrand = std::max(plusGrand, p);
      });
      base = plusPetit;
      etendue = plusGrand - plusPetit + 1;
      if (etendue > 65536 || etendue > 2 * static_cast<uint64_t>(Nombre) + 256) return false;
      comptes.assign(static_cast<std::size_t>(etendue), 0);
      PourChaqueVivant([&](uint32_t, const uint8_t* e) { ++comptes[(Resumer(e) >> enOrdre) - base]; });
      premier = 0;
    }
    ordre.Preparer(Nombre);
    // Each value's write position, where the entries of the smaller values end.
    std::vector<ListeOrdonnee::Curseur> curseurs(static_cast<std::size_t>(etendue));
    uint32_t rang = 0;
    for (std::size_t k = 0; k < curseurs.size(); ++k) {
      curseurs[k] = ordre.CurseurAuRang(rang);
      rang += comptes[premier + k];
    }
    PourChaqueVivant([&](uint32_t n, const uint8_t* e) {
      const uint64_t p = Resumer(e);
      ordre.Ecrire(curseurs[(p >> enOrdre) - base], {p, n});
    });
    ordre.Achever();
    // A lower digit fell somewhere, the whole summary perhaps not: not known.
    d.SansEntrees = false;
    d.VersionStockage = 0;
    return true;
  }

  bool ConstruireIndexParComptage(uint32_t i) {
    const Resume& r = Index[i].Prefixe;
    if (r.DeuxCardinaux) {
      const uint32_t a = r.Parties[0].Decalage, b = r.Parties[1].Decalage;
      // The high part just before the low one: one 64-bit read, its halves swapped where the
      // low half of a number comes first in memory.
      if (b == a + 4)
        return ConstruireIndexParComptage(i, [a](const uint8_t* e) {
          const uint64_t v = LireValeur<uint64_t>(e + a);
          return std::endian::native == std::endian::little ? std::rotl(v, 32) : v;
        });
      return ConstruireIndexParComptage(i, [a, b](const uint8_t* e) {
        return (uint64_t{LireValeur<uint32_t>(e + a)} << 32) | LireValeur<uint32_t>(e + b);
      });
    }
    return ConstruireIndexParComptage(i, [&r](const uint8_t* e) { return r.Calculer(e); });
  }

  // Whether the live records, in increasing number, come in index i's order: by the first bits
  // of their keys (Debut(record)), by the compare functions where those are alike.
  template <class CalculDebut>
  bool EnOrdreParDebut(uint32_t i, CalculDebut Debut) const {
    bool enOrdre = true;
    decltype(Debut(nullptr)) avant{};
    const uint8_t* precedent = nullptr;
    const uint32_t taille = Taille();
    PourChaqueSuite(1, [&](uint32_t, const uint8_t* e, uint32_t Suite) {
      for (uint32_t k = 0; k < Suite; ++k, e += taille) {
        const auto v = Debut(e);
        if (precedent != nullptr && (v < avant || (v == avant && ComparerCles(i, precedent, e) > 0))) {
          enOrdre = false;
          return false;
        }
        avant = v;
        precedent = e;
      }
      return true;
    });
    return enOrdre;
  }

  // Index i in the order one-by-one inserts give: by key, equal keys by record number.
  void ConstruireIndex(uint32_t i) {
    DescripteurIndex& d = Index[i];
    if (d.Prefixe.Complet && ConstruireIndexParComptage(i)) {
      d.PositionCache = 0;
      d.Differe = false;
      return;
    }
    std::vector<Entree> entrees;
    entrees.reserve(Nombre);
    const Resume& resume = d.Prefixe;
    // The entries are made in increasing record number: left in place, the index follows storage.
    bool enPlace = false;
    if (resume.Complet) {
      PourChaqueVivant([&](uint32_t n, const uint8_t* e) { entrees.push_back({resume.Calculer(e), n}); });
      enPlace = TrierParPrefixe(entrees);
    } else if (d.Entier.Complet) {
      // The whole key in 128 bits: no compare function called. Each element read by a loop of
      // its own kind over the records: first the bits that vary, then, when they number at
      // most 64, those bits alone, from the most significant, make a 64-bit key of the same
      // order (the others are the same in every key), sorted by digits.
      const ResumeEntier& entier = d.Entier;
      const auto pourChaqueValeur = [this](const PartieResumee& p, auto Faire) {
        const uint32_t o = p.Decalage;
        const uint64_t b = p.Bascule;
        switch (p.Genre) {
          case GenreBooleen: PourChaqueVivant([&](uint32_t, const uint8_t* e) { Faire(uint64_t{e[o] != 0} ^ b); }); break;
          case GenreOctet: PourChaqueVivant([&](uint32_t, const uint8_t* e) { Faire(uint64_t{e[o]} ^ b); }); break;
          case GenreMot: PourChaqueVivant([&](uint32_t, const uint8_t* e) { Faire(uint64_t{LireValeur<uint16_t>(e + o)} ^ b); }); break;
          case GenreLong: PourChaqueVivant([&](uint32_t, const uint8_t* e) { Faire(uint64_t{LireValeur<uint32_t>(e + o)} ^ b); }); break;
          default: PourChaqueVivant([&](uint32_t, const uint8_t* e) { Faire(ValeurPartie(p, e)); });
        }
      };
      struct Segment {
        uint32_t Bas;
        uint32_t Destination;
        uint64_t Masque;
      };
      std::vector<uint64_t> variables(entier.Elements.size(), 0);
      uint32_t total = 0;
      for (std::size_t j = 0; j < entier.Elements.size() && Nombre > 0; ++j) {
        uint64_t tous = 0, communs = ~uint64_t{0};
        pourChaqueValeur(entier.Elements[j], [&](uint64_t x) {
          tous |= x;
          communs &= x;
        });
        variables[j] = tous ^ communs;
        total += static_cast<uint32_t>(std::popcount(variables[j]));
      }
      if (total <= 64) {
        const bool enTete = entier.PrefixeEnTete;
        std::vector<Entree> compactes;
        compactes.reserve(Nombre);
        PourChaqueVivant([&](uint32_t n, const uint8_t* e) {
          compactes.push_back({0, static_cast<uint32_t>(entrees.size())});
          entrees.push_back({enTete ? 0 : resume.Calculer(e), n});
        });
        std::vector<Segment> segments;
        uint32_t reste = total;
        for (std::size_t j = 0; j < entier.Elements.size(); ++j) {
          const PartieResumee& p = entier.Elements[j];
          const bool dansLeResume = enTete && p.Position >= entier.SousLePrefixe;
          // The runs of varying bits, from the highest.
          segments.clear();
          for (uint64_t v = variables[j]; v != 0;) {
            const auto haut = static_cast<uint32_t>(63 - std::countl_zero(v));
            const auto fin = static_cast<uint32_t>(64 - std::countl_zero(~v & ((uint64_t{2} << haut) - 1)));
            const uint32_t largeur = haut + 1 - fin;
            reste -= largeur;
            segments.push_back({fin, reste, (uint64_t{1} << largeur) - 1});
            v &= (uint64_t{1} << fin) - 1;
          }
          if (segments.empty() && !dansLeResume) continue;
          const uint32_t vers = dansLeResume ? p.Position - entier.SousLePrefixe : 0;
          std::size_t k = 0;
          if (segments.size() == 1) {
            const Segment s = segments[0];
            pourChaqueValeur(p, [&](uint64_t x) {
              compactes[k].Prefixe |= ((x >> s.Bas) & s.Masque) << s.Destination;
              if (dansLeResume) entrees[k].Prefixe |= x << vers;
              ++k;
            });
          } else {
            pourChaqueValeur(p, [&](uint64_t x) {
              for (const Segment& s : segments) compactes[k].Prefixe |= ((x >> s.Bas) & s.Masque) << s.Destination;
              if (dansLeResume) entrees[k].Prefixe |= x << vers;
              ++k;
            });
          }
        }
        const bool compactesEnPlace = TrierParPrefixe(compactes);
        d.PositionCache = 0;
        d.Differe = false;
        if (compactesEnPlace) {
          SuivreLeStockage(i);
          return;
        }
        std::vector<Entree> triees(entrees.size());
        for (std::size_t k = 0; k < entrees.size(); ++k) triees[k] = entrees[compactes[k].Numero];
        d.Ordre.Construire(triees);
        d.SansEntrees = false;
        d.VersionStockage = 0;
        return;
      }
      struct EntreeEntiere {
        Valeur128 Cle;
        Entree Ordre;
      };
      std::vector<EntreeEntiere> entieres;
      entieres.reserve(Nombre);
      PourChaqueVivant([&](uint32_t n, const uint8_t* e) {
        const Valeur128 v = entier.Calculer(e);
        entieres.push_back({v, {entier.PrefixeEnTete ? static_cast<uint64_t>(v >> entier.SousLePrefixe) : resume.Calculer(e), n}});
      });
      const auto avant = [](const EntreeEntiere& a, const EntreeEntiere& b) {
        return a.Cle < b.Cle || (a.Cle == b.Cle && a.Ordre.Numero < b.Ordre.Numero);
      };
      enPlace = std::is_sorted(entieres.begin(), entieres.end(), avant);
      if (!enPlace) std::sort(entieres.begin(), entieres.end(), avant);
      for (const EntreeEntiere& e : entieres) entrees.push_back(e.Ordre);
    } else if (const ResumeEntier long_ = ResumerLong(d.Parties); !long_.Elements.empty()) {
      // Keys the 128-bit value holds only in part (short strings): sorted by it, equal
      // values by the compare functions.
      struct EntreeLongue {
        Valeur128 Debut;
        Entree Cle;
        const uint8_t* Enregistrement;
      };
      // Records often come in the index's order: found as they are read, no entry is made.
      enPlace = EnOrdreParDebut(i, [&long_](const uint8_t* e) { return long_.Calculer(e); });
      if (!enPlace) {
        std::vector<EntreeLongue> longues;
        longues.reserve(Nombre);
        PourChaqueVivant([&](uint32_t n, const uint8_t* e) { longues.push_back({long_.Calculer(e), {resume.Calculer(e), n}, e}); });
        std::sort(longues.begin(), longues.end(), [&](const EntreeLongue& a, const EntreeLongue& b) {
          if (a.Debut != b.Debut) return a.Debut < b.Debut;
          int c = ComparerCles(i, a.Enregistrement, b.Enregistrement);
          return c < 0 || (c == 0 && a.Cle.Numero < b.Cle.Numero);
        });
        for (const EntreeLongue& e : longues) entrees.push_back(e.Cle);
      }
    } else {
      // Records often come in the index's order: found as they are read, no entry is made.
      enPlace = EnOrdreParDebut(i, [&resume](const uint8_t* e) { return resume.Calculer(e); });
      if (!enPlace) {
        // Each entry beside its record's address.
        struct EntreeLocalisee {
          Entree Cle;
          const uint8_t* Enregistrement;
        };
        std::vector<EntreeLocalisee> localisees;
        localisees.reserve(Nombre);
        PourChaqueVivant([&](uint32_t n, const uint8_t* e) { localisees.push_back({{resume.Calculer(e), n}, e}); });
        std::sort(localisees.begin(), localisees.end(), [&](const EntreeLocalisee& a, const EntreeLocalisee& b) {
          if (a.Cle.Prefixe != b.Cle.Prefixe) return a.Cle.Prefixe < b.Cle.Prefixe;
          int c = ComparerCles(i, a.Enregistrement, b.Enregistrement);
          return c < 0 || (c == 0 && a.Cle.Numero < b.Cle.Numero);
        });
        for (const EntreeLocalisee& e : localisees) entrees.push_back(e.Cle);
      }
    }
    d.PositionCache = 0;
    d.Differe = false;
    if (enPlace) {
      SuivreLeStockage(i);
      return;
    }
    d.Ordre.Construire(entrees);
    d.SansEntrees = false;
    d.VersionStockage = 0;
  }

  // Index i brought up to date before it is used; used while loading, it is kept up to date
  // from then on.
  void IndexPret(uint32_t i) {
    if (i == 0 || i > NombreIndex) return;
    if (Chargement) Index[i].Incremental = true;
    if (Index[i].Differe) ConstruireIndex(i);
    Index[i].Comptage.reset();
  }

  void IndexPrets() {
    for (uint32_t i = 1; i <= NombreIndex; ++i) IndexPret(i);
  }

  // A chunk of zeroed records, in a reserve that holds its place or else of its own; its first
  // Ecrits records are written before any other use (or already are, built where they go), only
  // the records and the margin after them are zeroed (in a reserve, the next chunk or the
  // reserve's own margin follows).
  void AjouterBloc(uint32_t Ecrits = 0) {
    const std::size_t octets = static_cast<std::size_t>(EnregistrementsParBloc) * Taille();
    const auto numero = static_cast<uint32_t>(Blocs.size());
    if (numero < BlocsAnnonces && numero >= FinDesReserves()) ReserverEtape(numero);
    BlocEnregistrements b;
    for (const ReserveBlocs& r : Reserves)
      if (numero >= r.Premier && numero - r.Premier < r.Nombre) {
        const uint32_t rang = numero - r.Premier;
        b.Memoire = r.Memoire.get() + static_cast<std::size_t>(rang) * octets;
        // A reserve is filled chunk after chunk: the chunks that follow are taken ahead, a
        // stretch at a time, only once the table starts using them.
        if (rang % BlocsPrisEnAvance == 0)
          PrendrePages(b.Memoire, static_cast<std::size_t>(std::min(BlocsPrisEnAvance, r.Nombre - rang)) * octets);
      }
    const std::size_t ecrits = static_cast<std::size_t>(std::min(Ecrits, EnregistrementsParBloc)) * Taille();
    if (b.Memoire != nullptr) {
      std::memset(b.Memoire + ecrits, 0, octets - ecrits);
    } else if (ecrits > 0) {
      b.Propre = std::make_unique_for_overwrite<uint8_t[]>(octets + Marge);
      b.Memoire = b.Propre.get();
      std::memset(b.Memoire + ecrits, 0, octets + Marge - ecrits);
    } else {
      b.Propre = std::make_unique<uint8_t[]>(octets + Marge);
      b.Memoire = b.Propre.get();
    }
    Blocs.push_back(std::move(b));
  }

  // Where the Lot records that follow the last one will be stored, when the table has no free
  // number and they fit in the chunk they start (made if needed), or in the chunks of one
  // reserve from that one on; nullptr otherwise.
  uint8_t* PlaceEnFin(uint32_t Lot) {
    if (Lot == 0 || Libres.Nombre() != 0) return nullptr;
    if (MaxEnregistrements > 0 && static_cast<uint64_t>(Nombre) + Lot > static_cast<uint64_t>(MaxEnregistrements))
      return nullptr;
    const uint32_t bloc = Nombre / EnregistrementsParBloc;
    const uint32_t o = Nombre - bloc * EnregistrementsParBloc;
    if (bloc > Blocs.size()) return nullptr;
    const uint64_t dernier = (uint64_t{Nombre} + Lot - 1) / EnregistrementsParBloc;
    // A lot that starts a chunk beyond the reserves, within those announced: its step taken now.
    if (o == 0 && bloc == Blocs.size() && bloc >= FinDesReserves() && dernier < BlocsAnnonces) ReserverEtape(dernier);
    if (o + Lot > EnregistrementsParBloc && !DansUneReserve(bloc, dernier)) return nullptr;
    if (bloc == Blocs.size()) AjouterBloc(Lot);
    return Blocs[bloc].Memoire + static_cast<std::size_t>(o) * Taille();
  }

  // Whether chunks Premier to Dernier lie side by side in one reserve, those already made in it.
  bool DansUneReserve(uint32_t Premier, uint64_t Dernier) const {
    const std::size_t octets = static_cast<std::size_t>(EnregistrementsParBloc) * Taille();
    for (const ReserveBlocs& r : Reserves) {
      if (Premier < r.Premier || Dernier >= uint64_t{r.Premier} + r.Nombre) continue;
      for (uint32_t b = Premier; b < Blocs.size() && b <= Dernier; ++b)
        if (Blocs[b].Memoire != r.Memoire.get() + static_cast<std::size_t>(b - r.Premier) * octets) return false;
      return true;
    }
    return false;
  }

  // The chunks that Nombre more records need beyond those held, announced: the first step taken
  // now, in one allocation (all of them when the count is sure).
  void Reserver(uint32_t Nombre, bool Sur) {
    const uint64_t voulus = (uint64_t{PlusHautVivant()} + Nombre + EnregistrementsParBloc - 1) / EnregistrementsParBloc;
    const uint64_t fin = FinDesReserves();
    if (voulus <= fin) return;
    BlocsAnnonces = std::max(BlocsAnnonces, voulus);
    if (fin == Blocs.size()) ReserverEtape(Sur ? voulus - 1 : 0);
  }

  // The next step of the announced chunks, in one allocation: as many chunks as the table holds
  // (at least a stretch taken ahead), and at least up to chunk AuMoins, never past those announced.
  void ReserverEtape(uint64_t AuMoins) {
    const uint64_t premier = FinDesReserves();
    const uint64_t fin = std::min(BlocsAnnonces, std::max({premier + std::max<uint64_t>(BlocsPrisEnAvance, Blocs.size()),
                                                          AuMoins + 1}));
    if (fin <= premier) return;
    const auto nombre = static_cast<uint32_t>(fin - premier);
    const std::size_t octets = static_cast<std::size_t>(nombre) * EnregistrementsParBloc * Taille();
    ReserveBlocs r;
    r.Memoire = std::make_unique_for_overwrite<uint8_t[]>(octets + Marge);
    std::memset(r.Memoire.get() + octets, 0, Marge);
    r.Premier = static_cast<uint32_t>(premier);
    r.Nombre = nombre;
    Reserves.push_back(std::move(r));
  }
};

uint64_t PrefixeStocke(const EnteteTable& Table, uint32_t Index, uint32_t Numero) {
  return Table.Prefixe(Index, Table.Emplacement(Numero));
}

// The summary of an index's key parts: whole parts while they fit in 64 bits, then at most
// one part cut short.
Resume Resumer(const std::vector<PartieCle>& Parties) {
  Resume r;
  uint32_t bits = 0;
  for (const PartieCle& k : Parties) {
    PartieResumee p{k.Decalage, 0, 0, false, false, false, false, 0, false, GenreOctets, 0, 0, 0};
    bool entier = true;
    FonctionComparaison f = k.Fonction;
    p.Inverse = f == ComparaisonCardinauxInverses || f == ComparaisonEntiersLongsInverses ||
                f == ComparaisonCaracteresInverses || f == ComparaisonBooleensInverses;
    if ((f == ComparaisonCardinaux || f == ComparaisonCardinauxInverses) && k.Longueur >= 4) {
      p.Octets = 4;
      entier = k.Longueur < 8;
    } else if ((f == ComparaisonEntiers || f == ComparaisonEntiersLongs || f == ComparaisonEntiersLongsInverses) &&
               k.Longueur >= 4) {
      p.Octets = 4;
      p.Signe = true;
      entier = k.Longueur < 8;
    } else if (f == ComparaisonMots && k.Longueur >= 2) {
      p.Octets = 2;
      entier = k.Longueur < 4;
    } else if ((f == ComparaisonBooleens || f == ComparaisonBooleensInverses) && k.Longueur >= 1) {
      p.Booleen = true;
      p.Octets = 1;
      entier = k.Longueur == 1;
    } else if ((f == ComparaisonCaracteres || f == ComparaisonCaracteresInverses) && k.Longueur >= 1) {
      p.Octets = std::min<uint32_t>(k.Longueur, 8);
      p.Suite = true;
      entier = k.Longueur <= 8;
    } else if (f == ComparaisonString || f == ComparaisonNString) {
      // Its first characters in the bits left, never the whole string: equal summaries go
      // to the compare function. No more characters than the field declares (its length
      // byte first for a string, the characters compared for the other).
      p.Chaine = true;
      p.Limite = f == ComparaisonString ? 255 : k.Longueur;
      const uint32_t champ = f == ComparaisonString ? (k.Longueur > 0 ? k.Longueur - 1 : 0) : k.Longueur;
      p.Octets = std::min({(64 - bits) / 8, champ, uint32_t{8}});
      if (p.Octets == 0) return r;
      entier = false;
    } else {
      return r;
    }
    p.Bits = p.Booleen ? 1 : 8 * p.Octets;
    PreparerPartie(p);
    if (bits + p.Bits > 64) return r;
    bits += p.Bits;
    r.Parties.push_back(p);
    if (!entier) return r;
  }
  r.Complet = !Parties.empty();
  const auto cardinal = [](const PartieResumee& p) { return p.Genre == GenreLong && !p.Signe && !p.Inverse; };
  r.DeuxCardinaux = r.Parties.size() == 2 && cardinal(r.Parties[0]) && cardinal(r.Parties[1]);
  r.UnCardinal = r.Parties.size() == 1 && cardinal(r.Parties[0]);
  return r;
}

// Every part read whole within 128 bits, or nothing.
ResumeEntier ResumerEnEntier(const std::vector<PartieCle>& Parties) {
  ResumeEntier r;
  uint32_t bits = 0;
  for (const PartieCle& k : Parties) {
    const FonctionComparaison f = k.Fonction;
    PartieResumee p{k.Decalage, 0, 0, false, false, false, false, 0, false, GenreOctets, 0, 0, 0};
    p.Inverse = f == ComparaisonCardinauxInverses || f == ComparaisonEntiersLongsInverses ||
                f == ComparaisonCaracteresInverses || f == ComparaisonBooleensInverses;
    uint32_t nombre = 0;
    if (f == ComparaisonCardinaux || f == ComparaisonCardinauxInverses) {
      p.Octets = 4;
      nombre = k.Longueur / 4;
    } else if (f == ComparaisonEntiers || f == ComparaisonEntiersLongs || f == ComparaisonEntiersLongsInverses) {
      p.Octets = 4;
      p.Signe = true;
      nombre = k.Longueur / 4;
    } else if (f == ComparaisonMots) {
      p.Octets = 2;
      nombre = k.Longueur / 2;
    } else if (f == ComparaisonBooleens || f == ComparaisonBooleensInverses) {
      p.Booleen = true;
      p.Octets = 1;
      nombre = k.Longueur;
    } else if (f == ComparaisonCaracteres || f == ComparaisonCaracteresInverses) {
      p.Octets = 1;
      nombre = k.Longueur;
    }
    if (nombre == 0) return {};
    p.Bits = p.Booleen ? 1 : 8 * p.Octets;
    PreparerPartie(p);
    if (bits + nombre * p.Bits > 128) return {};
    bits += nombre * p.Bits;
    for (uint32_t e = 0; e < nombre; ++e, p.Decalage += p.Octets) r.Elements.push_back(p);
  }
  r.Complet = !r.Elements.empty();
  for (uint32_t position = bits; PartieResumee& p : r.Elements) p.Position = position -= p.Bits;
  // The summary's parts read as the first elements read them: the summary is the top bits.
  const Resume resume = Resumer(Parties);
  std::size_t j = 0;
  uint32_t bitsResume = 0;
  r.PrefixeEnTete = r.Complet && !resume.Parties.empty();
  for (const PartieResumee& p : resume.Parties) {
    const uint32_t elements = p.Suite ? p.Octets : 1;
    for (uint32_t t = 0; t < elements && r.PrefixeEnTete; ++t, ++j) {
      if (j >= r.Elements.size()) {
        r.PrefixeEnTete = false;
        break;
      }
      const PartieResumee& q = r.Elements[j];
      r.PrefixeEnTete = !p.Chaine && !q.Chaine && !q.Suite && q.Decalage == p.Decalage + (p.Suite ? t : 0) &&
                        q.Octets == (p.Suite ? 1 : p.Octets) && q.Bits == (p.Suite ? 8 : p.Bits) &&
                        q.Signe == p.Signe && q.Booleen == p.Booleen && q.Inverse == p.Inverse;
    }
    bitsResume += p.Bits;
  }
  r.PrefixeEnTete = r.PrefixeEnTete && bitsResume <= 64 && bitsResume <= bits;
  r.SousLePrefixe = r.PrefixeEnTete ? bits - bitsResume : 0;
  return r;
}

// The leading key parts in 128 bits that keep their order, for the sort at the end of a load:
// whole numbers, booleans and byte runs, then at most one short string's first characters;
// nothing when the first part is none of these. Never the whole key.
ResumeEntier ResumerLong(const std::vector<PartieCle>& Parties) {
  ResumeEntier r;
  uint32_t bits = 0;
  for (const PartieCle& k : Parties) {
    const FonctionComparaison f = k.Fonction;
    if (f == ComparaisonString || f == ComparaisonNString) {
      PartieResumee p{k.Decalage, 0, 0, false, false, false, true, 0, false, GenreChaine, 0, 0, 0};
      p.Limite = f == ComparaisonString ? 255 : k.Longueur;
      const uint32_t champ = f == ComparaisonString ? (k.Longueur > 0 ? k.Longueur - 1 : 0) : k.Longueur;
      while (p.Saut < champ && bits + 8 <= 128) {
        p.Octets = std::min({(128 - bits) / 8, champ - p.Saut, uint32_t{8}});
        p.Bits = 8 * p.Octets;
        bits += p.Bits;
        r.Elements.push_back(p);
        p.Saut += p.Octets;
      }
      break;
    }
    const ResumeEntier entier = ResumerEnEntier({k});
    if (!entier.Complet) break;
    uint32_t largeur = 0;
    for (const PartieResumee& e : entier.Elements) largeur += e.Bits;
    if (bits + largeur > 128) break;
    bits += largeur;
    r.Elements.insert(r.Elements.end(), entier.Elements.begin(), entier.Elements.end());
  }
  for (uint32_t position = bits; PartieResumee& p : r.Elements) p.Position = position -= p.Bits;
  return r;
}

std::unordered_map<const void*, std::unique_ptr<EnteteTable>>& Tables() {
  static std::unordered_map<const void*, std::unique_ptr<EnteteTable>> tables;
  return tables;
}

// The buffer is preceded by its header's address and a mark, so that every call finds its
// table with one read; the map above only owns the headers.
constexpr std::size_t AvantTampon = 16;
constexpr uint64_t MarqueTable = 0x4b616c5461626c65ull;

struct PrefixeTampon {
  EnteteTable* Entete;
  uint64_t Marque;
};
static_assert(sizeof(PrefixeTampon) == AvantTampon);

[[noreturn]] void TamponInconnu() { throw std::invalid_argument("TableIndexee: adresse de tampon inconnue"); }

EnteteTable& Table(const void* Tampon) {
  if (Tampon == nullptr) TamponInconnu();
#ifndef NDEBUG
  if (Tables().find(Tampon) == Tables().end()) TamponInconnu();
#endif
  PrefixeTampon p;
  std::memcpy(&p, static_cast<const uint8_t*>(Tampon) - AvantTampon, sizeof p);
  if (p.Marque != MarqueTable || p.Entete == nullptr || p.Entete->Tampon != Tampon) TamponInconnu();
  return *p.Entete;
}

bool IndexValide(const EnteteTable& t, uint32_t i) { return i <= t.NombreIndex; }

// ---- Journal of changes ----

enum class GenreChangement : uint8_t { Ajout, Modification, Suppression };

// One change of a journaled table: Nombre records added from Numero on, or record Numero
// updated or deleted, its former content at place Octets in the journal's store.
struct Changement {
  EnteteTable* Table;
  GenreChangement Genre;
  uint32_t Numero;
  uint32_t Nombre;
  std::size_t Octets;
};

// A table's current record and buffer as a journal found them.
struct Curseur {
  uint32_t Courant = 0;
  uint32_t Position = 0;
  int32_t IndexCourant = -1;
  bool Stockee = false;
  std::vector<uint8_t> Tampon;
};

}  // namespace

// The former contents of the records a journal follows, in pieces that never move: a journal of
// many changes grows without copying what it holds. A place: the piece in the high 32 bits, the
// offset in it in the low ones.
class ContenusAnciens {
 public:
  std::size_t Ajouter(const uint8_t* Octets, std::size_t Nombre) {
    if (Morceaux.empty() || Occupe + Nombre > Capacite) {
      Capacite = std::max(TailleMorceau, Nombre);
      Morceaux.push_back(std::make_unique_for_overwrite<uint8_t[]>(Capacite));
      Occupe = 0;
    }
    std::memcpy(Morceaux.back().get() + Occupe, Octets, Nombre);
    const std::size_t place = ((Morceaux.size() - 1) << 32) | Occupe;
    Occupe += Nombre;
    return place;
  }
  const uint8_t* Lire(std::size_t Place) const { return Morceaux[Place >> 32].get() + (Place & 0xFFFFFFFFu); }

 private:
  static constexpr std::size_t TailleMorceau = std::size_t{1} << 16;
  std::vector<std::unique_ptr<uint8_t[]>> Morceaux;
  std::size_t Occupe = 0, Capacite = 0;
};

struct JournalTables::Donnees {
  uint64_t Debut = 0;  // the tables created before are its own
  std::deque<Changement> Changements;
  ContenusAnciens Anciens;
  std::unordered_map<const EnteteTable*, Curseur> Curseurs;
  bool Rompu = false;  // changes were lost on the way
  bool Fini = false;
  JournalTables::Donnees* Englobant = nullptr;

  bool Suit(const EnteteTable& t) const { return t.Creation <= Debut; }
};

namespace {

JournalTables::Donnees* JournalActif = nullptr;

// The change about to be made (or, for adds, just made) to table t, in the innermost journal
// that follows it.
void Noter(EnteteTable& t, GenreChangement Genre, uint32_t Numero, uint32_t Nombre = 1) {
  JournalTables::Donnees* j = JournalActif;
  if (j == nullptr || !j->Suit(t)) return;
  std::size_t octets = 0;
  if (Genre != GenreChangement::Ajout) {
    const uint8_t* e = t.Emplacement(Numero);
    // An update that changes nothing is no change to undo.
    if (Genre == GenreChangement::Modification && std::memcmp(e, t.Tampon, t.Taille()) == 0) return;
    octets = j->Anciens.Ajouter(e, t.Taille());
  } else if (!j->Changements.empty()) {
    // Adds one after the other go as one run.
    Changement& c = j->Changements.back();
    if (c.Table == &t && c.Genre == GenreChangement::Ajout && c.Numero + c.Nombre == Numero) {
      c.Nombre += Nombre;
      return;
    }
  }
  j->Changements.push_back({&t, Genre, Numero, Nombre, octets});
}

// Table t about to be destroyed: no journal keeps anything of it.
void OublierTable(const EnteteTable& t) {
  for (JournalTables::Donnees* j = JournalActif; j != nullptr; j = j->Englobant) {
    if (!j->Suit(t)) continue;
    std::erase_if(j->Changements, [&t](const Changement& c) { return c.Table == &t; });
    j->Curseurs.erase(&t);
  }
}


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
  t->ZoneTampon = std::make_unique<uint8_t[]>(AvantTampon + t->Taille() + Marge);
  t->Tampon = t->ZoneTampon.get() + AvantTampon;
  const PrefixeTampon prefixe{t.get(), MarqueTable};
  std::memcpy(t->ZoneTampon.get(), &prefixe, sizeof prefixe);
  t->Index.resize(NombreIndex + 1);
  Tampon = t->Tampon;
  t->Changee();
  t->Creation = ++EnteteTable::DerniereCreation;
  Tables()[Tampon] = std::move(t);
  StatutTable = StatutAucun;
}

void DefinirIndex(void* Tampon, uint32_t Index, uint32_t NombreParties, bool Unique) {
  EnteteTable& t = Table(Tampon);
  if (Index < 1 || !IndexValide(t, Index)) throw std::invalid_argument("TableIndexee: index hors limites");
  t.Index[Index].Parties.assign(NombreParties, PartieCle{});
  t.Index[Index].Unique = Unique;
  t.Index[Index].PositionCache = 0;
  t.Index[Index].Prefixe = Resume{};
  t.Index[Index].Entier = ResumeEntier{};
}

void DefinirCle(void* Tampon, uint32_t Index, uint32_t Partie, const void* Champ, uint32_t Longueur,
                FonctionComparaison Fonction) {
  EnteteTable& t = Table(Tampon);
  if (Index < 1 || !IndexValide(t, Index) || Partie < 1 || Partie > t.Index[Index].Parties.size())
    throw std::invalid_argument("TableIndexee: partie de clé hors limites");
  auto decalage = static_cast<const uint8_t*>(Champ) - t.Tampon;
  uint64_t fin = static_cast<uint64_t>(decalage) + (Fonction == ComparaisonString ? 1 : Longueur);
  if (decalage < 0 || fin > t.Taille() || Fonction == nullptr)
    throw std::invalid_argument("TableIndexee: champ de clé hors de l'enregistrement");
  t.Index[Index].Parties[Partie - 1] = {Fonction, static_cast<uint32_t>(decalage), Longueur};
  t.Index[Index].Prefixe = Resumer(t.Index[Index].Parties);
  t.Index[Index].Entier = ResumerEnEntier(t.Index[Index].Parties);
}

void DetruireTable(void* Tampon) {
  if (Tampon == nullptr) return;
  auto it = Tables().find(Tampon);
  if (it == Tables().end()) return;
  OublierTable(*it->second);
  std::memset(it->second->ZoneTampon.get(), 0, AvantTampon);
  Tables().erase(it);
  ++EnteteTable::DerniereVersion;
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
  t.IndexPret(Index);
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
  if (IndexValide(t, Index)) t.IndexPret(Index);
  uint32_t p = IndexValide(t, Index) ? t.Chercher(Index, t.Tampon, 0) : t.Nombre + 1;
  AllerAPosition(Tampon, Index, p);
  return p;
}

uint32_t PositionDansIndex(void* Tampon, uint32_t Index) {
  EnteteTable& t = Table(Tampon);
  if (!IndexValide(t, Index)) return 0;
  t.IndexPret(Index);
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
  uint32_t candidat = t.Libres.Nombre() > 0 ? t.Libres[1] : t.Nombre + 1;
  if (t.MaxEnregistrements > 0 && t.Nombre >= static_cast<uint32_t>(t.MaxEnregistrements)) {
    StatutTable = StatutTablePleine;
    t.Courant = ancien;
    return;
  }
  // Without a duplicate, the new record's rank in a unique index is its key's rank.
  std::vector<uint32_t>& rangs = t.RangsUniques;
  rangs.assign(t.NombreIndex + 1, 0);
  if (t.Doublon(candidat, &rangs)) {
    StatutTable = StatutDoublon;
    t.Courant = ancien;
    return;
  }
  Noter(t, GenreChangement::Ajout, candidat);
  t.Placer(candidat, rangs);
  StatutTable = StatutTrouve;
}

void SupprimerEnregistrement(void* Tampon) {
  EnteteTable& t = Table(Tampon);
  uint32_t n = t.Courant;
  if (!t.EstVivant(n)) {
    StatutTable = StatutSuppressionSansCourant;
    return;
  }
  Noter(t, GenreChangement::Suppression, n);
  t.IndexPretsSaufEnAttente();
  // A record taken out of an index in storage order leaves it in storage order.
  const uint64_t avant = t.AvantChangement();
  uint32_t plusHaut = t.PlusHautVivant();
  if (n < plusHaut) {
    t.Libres.Ajouter(n);
  } else {
    // The free numbers just below the deleted highest one go with it.
    uint32_t suivant = n - 1;
    while (t.Libres.Nombre() > 0 && t.Libres[t.Libres.Nombre()] == suivant) {
      t.Libres.Retirer(t.Libres.Nombre());
      --suivant;
    }
  }

  uint8_t* emplacement = t.Emplacement(n);
  std::memcpy(t.Tampon, emplacement, t.Taille());
  for (uint32_t i = 1; i <= t.NombreIndex; ++i) {
    if (t.Index[i].SansEntrees || t.Attend(i)) continue;
    uint32_t p = t.ChercherExact(i, emplacement, n);
    t.Index[i].Ordre.Retirer(p - 1);
  }
  --t.Nombre;

  std::memset(emplacement, 0, t.Taille());
  --t.Blocs[(n - 1) / t.EnregistrementsParBloc].Vivants;
  while (!t.Blocs.empty() && t.Blocs.back().Vivants == 0) t.Blocs.pop_back();

  t.SansCourant();
  t.ApresChangement(avant);
  StatutTable = StatutAucun;
}

void SupprimerEnregistrements(void* Tampon, std::vector<uint32_t> Numeros) {
  EnteteTable& t = Table(Tampon);
  std::sort(Numeros.begin(), Numeros.end());
  Numeros.erase(std::unique(Numeros.begin(), Numeros.end()), Numeros.end());
  std::erase_if(Numeros, [&t](uint32_t n) { return !t.EstVivant(n); });
  if (Numeros.empty()) {
    t.SansCourant();
    StatutTable = StatutAucun;
    return;
  }
  for (uint32_t n : Numeros) Noter(t, GenreChangement::Suppression, n);
  t.SupprimerLot(Numeros);
  StatutTable = StatutAucun;
}

void ModifierEnregistrement(void* Tampon) {
  EnteteTable& t = Table(Tampon);
  uint32_t n = t.Courant;
  if (!t.EstVivant(n) || t.CopieStockee == nullptr) {
    StatutTable = StatutModificationSansCourant;
    return;
  }
  if (t.Doublon(n, nullptr, nullptr, t.Emplacement(n))) {
    StatutTable = StatutModificationDoublon;
    return;
  }
  Noter(t, GenreChangement::Modification, n);
  t.IndexPretsSaufEnAttente();
  // A key that changes moves its record in the index: entries first.
  for (uint32_t i = 1; i <= t.NombreIndex; ++i)
    if (!t.Attend(i) && t.Index[i].SansEntrees && t.ComparerCles(i, t.Emplacement(n), t.Tampon) != 0) t.FaireEntrees(i);
  const uint64_t avant = t.AvantChangement();
  uint8_t* emplacement = t.Emplacement(n);
  const uint8_t* tampon = t.Tampon;
  std::vector<std::pair<uint32_t, uint32_t>> deplaces;  // index, rank the record left
  for (uint32_t i = 1; i <= t.NombreIndex; ++i) {
    if (t.Attend(i) || t.ComparerCles(i, emplacement, tampon) == 0) continue;
    const uint32_t rang = t.ChercherExact(i, emplacement, n) - 1;
    t.Index[i].Ordre.Retirer(rang);
    t.Index[i].PositionCache = 0;
    deplaces.emplace_back(i, rang);
  }
  std::memcpy(emplacement, tampon, t.Taille());
  for (auto [i, ancien] : deplaces) {
    // Back at the rank it left, the record leaves the order as it was.
    const uint32_t rang = t.Rang(i, emplacement, n);
    if (rang != ancien) t.Index[i].VersionStockage = 0;
    t.Index[i].Ordre.Inserer(rang, {t.Prefixe(i, emplacement), n});
  }

  t.CopieStockee = emplacement;
  t.IndexCourant = -1;
  t.ApresChangement(avant);
  StatutTable = StatutAucun;
}

// Outside a load, a lot at least this large goes into each index in one walk of its blocks.
constexpr uint32_t LotFusionneMinimum = 64;

uint32_t AjouterEnregistrements(void* Tampon, const void* Enregistrements, uint32_t Nombre, uint32_t Pas,
                                int32_t* Statuts, bool ArretAuRefus) {
  EnteteTable& t = Table(Tampon);
  const auto* source = static_cast<const uint8_t*>(Enregistrements);
  const uint32_t taille = t.Taille();
  uint32_t ajoutes = 0;
  if (Pas != taille) {
    // Records shorter than the stored size: through the buffer, whose tail they leave as is.
    for (uint32_t k = 0; k < Nombre; ++k) {
      std::memcpy(t.Tampon, source + static_cast<std::size_t>(k) * Pas, std::min(Pas, taille));
      AjouterEnregistrement(Tampon);
      if (Statuts != nullptr) Statuts[k] = StatutTable;
      if (StatutTable == StatutTrouve) ++ajoutes;
      if (StatutTable < 0 && ArretAuRefus) break;
    }
    return ajoutes;
  }
  const uint32_t premier = t.Nombre + 1;
  if (t.AjouterLotEnFin(source, Nombre)) {
    Noter(t, GenreChangement::Ajout, premier, Nombre);
    if (Statuts != nullptr) std::fill(Statuts, Statuts + Nombre, StatutTrouve);
    return Nombre;
  }
  if (Nombre >= LotFusionneMinimum) {
    std::vector<uint32_t> numeros;
    if (t.AjouterLotFusionne(source, Nombre, Statuts, ArretAuRefus, numeros)) {
      for (uint32_t n : numeros) Noter(t, GenreChangement::Ajout, n);
      return static_cast<uint32_t>(numeros.size());
    }
  }
  // A lot built where the table stores it (EmplacementsEnFin) may run into chunks not made yet:
  // those keep the records already built in them.
  const uint32_t parBloc = t.EnregistrementsParBloc;
  const uint32_t blocPremier = (premier - 1) / parBloc;
  const std::size_t decalage = static_cast<std::size_t>(premier - 1 - blocPremier * parBloc) * taille;
  const bool enPlace =
      t.Libres.Nombre() == 0 && blocPremier < t.Blocs.size() && t.Blocs[blocPremier].Memoire + decalage == source;
  const auto ajouterBloc = [&] {
    const uint32_t debut = t.Emplacements() + 1;  // the new chunk's first number
    const bool duLot = enPlace && debut >= premier && debut - premier < Nombre;
    t.AjouterBloc(duLot ? std::min(Nombre - (debut - premier), parBloc) : 0);
  };
  std::vector<uint32_t>& rangs = t.RangsUniques;
  rangs.assign(t.NombreIndex + 1, 0);
  t.IndexPretsSaufEnAttente();
  const uint64_t avant = t.AvantChangement();
  const uint8_t* dernier = nullptr;  // the last record given, left in the buffer
  uint8_t* stocke = nullptr;         // where the last record added went
  int32_t statut = StatutAucun;
  for (uint32_t k = 0; k < Nombre; ++k) {
    const uint8_t* r = source + static_cast<std::size_t>(k) * Pas;
    dernier = r;
    const uint32_t candidat = t.Libres.Nombre() > 0 ? t.Libres[1] : t.Nombre + 1;
    if (t.MaxEnregistrements > 0 && t.Nombre >= static_cast<uint32_t>(t.MaxEnregistrements)) {
      statut = StatutTablePleine;
    } else if (t.Doublon(candidat, &rangs, r)) {
      statut = StatutDoublon;
    } else {
      statut = StatutTrouve;
      Noter(t, GenreChangement::Ajout, candidat);
      t.EntreesAvantAjout(r, candidat, rangs);
      t.Courant = candidat;
      if (t.Libres.Nombre() > 0) t.Libres.Retirer(1);
      while (candidat > t.Emplacements()) ajouterBloc();
      const uint32_t bloc = (candidat - 1) / t.EnregistrementsParBloc;
      uint8_t* emplacement = t.Blocs[bloc].Memoire + (candidat - 1 - bloc * t.EnregistrementsParBloc) * taille;
      // Records built in place come at or after where they go.
      std::memmove(emplacement, r, taille);
      ++t.Blocs[bloc].Vivants;
      for (uint32_t i = 1; i <= t.NombreIndex; ++i) t.EntrerDansIndex(i, emplacement, candidat, rangs[i]);
      ++t.Nombre;
      stocke = emplacement;
      ++ajoutes;
    }
    if (Statuts != nullptr) Statuts[k] = statut;
    if (statut < 0 && ArretAuRefus) break;
  }
  if (dernier != nullptr) std::memcpy(t.Tampon, dernier, taille);
  if (stocke != nullptr) {
    t.CopieStockee = stocke;
    t.IndexCourant = -1;
    t.ApresChangement(avant);
  }
  if (Nombre > 0) StatutTable = statut;
  return ajoutes;
}

uint32_t NumeroEnregistrement(void* Tampon) { return Table(Tampon).Courant; }

void* EmplacementsEnFin(void* Tampon, uint32_t Nombre) { return Table(Tampon).PlaceEnFin(Nombre); }

void ReserverEnregistrements(void* Tampon, uint32_t Nombre, bool Sur) {
  EnteteTable& t = Table(Tampon);
  if (t.MaxEnregistrements > 0) Nombre = std::min(Nombre, static_cast<uint32_t>(t.MaxEnregistrements));
  t.Reserver(Nombre, Sur);
}

bool ChargementEnBloc = true;

void CommencerChargementTable(void* Tampon) {
  if (!ChargementEnBloc) return;
  EnteteTable& t = Table(Tampon);
  t.Chargement = true;
  for (uint32_t i = 1; i <= t.NombreIndex; ++i) t.Index[i].Incremental = false;
}

bool IndexALaDemande = false;

void TerminerChargementTable(void* Tampon) {
  EnteteTable& t = Table(Tampon);
  t.Chargement = false;
  if (!IndexALaDemande) t.IndexPrets();
  for (uint32_t i = 1; i <= t.NombreIndex; ++i) t.Index[i].Incremental = false;
}

ChargementTable::ChargementTable(void* Tampon) : Tampon(Tampon) { CommencerChargementTable(Tampon); }

void ChargementTable::Terminer() {
  if (Tampon == nullptr) return;
  void* t = Tampon;
  Tampon = nullptr;
  TerminerChargementTable(t);
}

ChargementTable::~ChargementTable() {
  // Left by an exception: the deferred indexes are built when first used.
  if (Tampon == nullptr) return;
  auto it = Tables().find(Tampon);
  if (it != Tables().end()) it->second->Chargement = false;
}

uint32_t NombreEnregistrements(void* Tampon) {
  if (Tampon == nullptr) return 0;
  uint32_t n = Table(Tampon).Nombre;
  StatutTable = StatutTrouve;
  return n;
}

TPile& PileTable(void* Tampon) { return Table(Tampon).Pile; }

const void* EnregistrementStocke(void* Tampon, uint32_t Numero) {
  const EnteteTable& t = Table(Tampon);
  return t.EstVivant(Numero) ? t.Emplacement(Numero) : nullptr;
}

uint32_t NumeroMaximalTable(void* Tampon) { return Table(Tampon).PlusHautVivant(); }

uint32_t NumeroAPositionIndex(void* Tampon, uint32_t Index, uint32_t Position) {
  EnteteTable& t = Table(Tampon);
  if (!IndexValide(t, Index) || Position == 0 || Position > t.Nombre) return 0;
  t.IndexPret(Index);
  return t.NumeroAPosition(Index, Position);
}

namespace {
// How many of Nombre records an index holds from a position (1..count) on, the index made
// ready; 0 outside.
uint32_t NombreDansIndex(EnteteTable& t, uint32_t Index, uint32_t Position, uint32_t Nombre) {
  if (!IndexValide(t, Index) || Position == 0 || Position > t.Nombre) return 0;
  t.IndexPret(Index);
  return std::min(Nombre, t.Nombre - Position + 1);
}
}  // namespace

uint32_t EnregistrementsDansIndex(void* Tampon, uint32_t Index, uint32_t Position, const void** Enregistrements,
                                  uint32_t Nombre) {
  EnteteTable& t = Table(Tampon);
  const uint32_t n = NombreDansIndex(t, Index, Position, Nombre);
  if (n == 0) return 0;
  if (t.SuitLeStockage(Index)) {
    // Storage order: the records of each run from the live record at that position on.
    uint32_t k = 0;
    t.PourChaqueSuite(t.NumeroAPositionZero(Position), [&](uint32_t, const uint8_t* e, uint32_t Suite) {
      const uint32_t fin = std::min(n, k + Suite);
      for (const uint32_t taille = t.Taille(); k < fin; ++k, e += taille) Enregistrements[k] = e;
      return k < n;
    });
    return n;
  }
  // The numbers block by block, then their addresses.
  std::vector<uint32_t>& numeros = t.NumerosLus;
  numeros.resize(n);
  t.FaireEntrees(Index);
  t.Index[Index].Ordre.Numeros(Position - 1, n, numeros.data());
  // Records often follow each other in the index as in storage: the next one in the same
  // chunk is found without a division.
  // The last address kept in a variable, not read back from where it was just written.
  const uint32_t* lus = numeros.data();
  const uint32_t parBloc = t.EnregistrementsParBloc;
  const uint32_t taille = t.Taille();
  const uint8_t* adresse = nullptr;
  uint32_t precedent = 0, decalage = 0;
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t numero = lus[k];
    if (k > 0 && numero == precedent + 1 && decalage + 1 < parBloc) {
      ++decalage;
      adresse += taille;
    } else {
      decalage = (numero - 1) % parBloc;
      adresse = t.Emplacement(numero);
    }
    Enregistrements[k] = adresse;
    precedent = numero;
  }
  return n;
}

uint32_t NumerosDansIndex(void* Tampon, uint32_t Index, uint32_t Position, uint32_t* Numeros, uint32_t Nombre) {
  EnteteTable& t = Table(Tampon);
  const uint32_t n = NombreDansIndex(t, Index, Position, Nombre);
  if (n == 0) return 0;
  if (t.SuitLeStockage(Index)) {
    uint32_t k = 0;
    t.PourChaqueSuite(t.NumeroAPositionZero(Position), [&](uint32_t Premier, const uint8_t*, uint32_t Suite) {
      for (uint32_t numero = Premier; k < n && numero < Premier + Suite; ++numero) Numeros[k++] = numero;
      return k < n;
    });
    return n;
  }
  t.FaireEntrees(Index);
  t.Index[Index].Ordre.Numeros(Position - 1, n, Numeros);
  return n;
}

void ParcourirIndexParLots(void* Tampon, uint32_t Index, RappelLotEnregistrements Rappel, void* Donnees) {
  EnteteTable& t = Table(Tampon);
  if (!IndexValide(t, Index) || t.Nombre == 0) return;
  t.IndexPret(Index);
  constexpr uint32_t Lot = 256;
  const void* adresses[Lot];
  const uint32_t parBloc = t.EnregistrementsParBloc;
  const uint32_t taille = t.Taille();
  uint32_t k = 0;
  if (t.SuitLeStockage(Index)) {
    // Storage order, free numbers skipped: each run's addresses follow from its first.
    t.PourChaqueSuite(1, [&](uint32_t, const uint8_t* e, uint32_t Suite) {
      while (Suite > 0) {
        const uint32_t m = std::min(Suite, Lot - k);
        for (uint32_t j = 0; j < m; ++j, e += taille) adresses[k + j] = e;
        k += m;
        Suite -= m;
        if (k == Lot) {
          Rappel(Donnees, adresses, k);
          k = 0;
        }
      }
      return true;
    });
    if (k > 0) Rappel(Donnees, adresses, k);
    return;
  }
  // Records often follow each other in the index as in storage: the next one in the same
  // chunk is found without a division.
  uint32_t precedent = 0, decalage = 0;
  const uint8_t* adresse = nullptr;
  t.FaireEntrees(Index);
  t.Index[Index].Ordre.ParcourirBlocs<false>([&](const Entree* Entrees, std::size_t Nombre) {
    for (std::size_t j = 0; j < Nombre; ++j) {
      const uint32_t numero = Entrees[j].Numero;
      if (adresse != nullptr && numero == precedent + 1 && decalage + 1 < parBloc) {
        ++decalage;
        adresse += taille;
      } else {
        decalage = (numero - 1) % parBloc;
        adresse = t.Emplacement(numero);
      }
      precedent = numero;
      adresses[k++] = adresse;
      if (k == Lot) {
        Rappel(Donnees, adresses, k);
        k = 0;
      }
    }
  });
  if (k > 0) Rappel(Donnees, adresses, k);
}

void ParcourirIndexParSuites(void* Tampon, uint32_t Index, RappelSuiteEnregistrements Rappel, void* Donnees) {
  EnteteTable& t = Table(Tampon);
  if (!IndexValide(t, Index) || t.Nombre == 0) return;
  t.IndexPret(Index);
  if (t.SuitLeStockage(Index)) {
    t.PourChaqueSuite(1, [&](uint32_t, const uint8_t* e, uint32_t Suite) {
      Rappel(Donnees, e, Suite);
      return true;
    });
    return;
  }
  // Runs of records that follow each other in storage within a chunk.
  const uint32_t parBloc = t.EnregistrementsParBloc;
  const uint8_t* debut = nullptr;
  uint32_t longueur = 0, precedent = 0, decalage = 0;
  t.FaireEntrees(Index);
  t.Index[Index].Ordre.ParcourirBlocs<false>([&](const Entree* Entrees, std::size_t Nombre) {
    for (std::size_t j = 0; j < Nombre; ++j) {
      const uint32_t numero = Entrees[j].Numero;
      if (longueur > 0 && numero == precedent + 1 && decalage + 1 < parBloc) {
        ++decalage;
        ++longueur;
      } else {
        if (longueur > 0) Rappel(Donnees, debut, longueur);
        decalage = (numero - 1) % parBloc;
        debut = t.Emplacement(numero);
        longueur = 1;
      }
      precedent = numero;
    }
  });
  if (longueur > 0) Rappel(Donnees, debut, longueur);
}

bool IndexEnOrdreDeStockage(void* Tampon, uint32_t Index) {
  EnteteTable& t = Table(Tampon);
  if (!IndexValide(t, Index)) return false;
  t.IndexPret(Index);
  return t.SuitLeStockage(Index);
}

void PreparerChangements(void* Tampon) {
  EnteteTable& t = Table(Tampon);
  t.IndexPrets();
  for (uint32_t i = 1; i <= t.NombreIndex; ++i) t.FaireEntrees(i);
}

uint64_t VersionTable(void* Tampon) { return Table(Tampon).Version; }

JournalTables::JournalTables() : D(std::make_unique<Donnees>()) {
  D->Debut = EnteteTable::DerniereCreation;
  for (const auto& [tampon, t] : Tables()) {
    Curseur& c = D->Curseurs[t.get()];
    c.Courant = t->Courant;
    c.Position = t->Position;
    c.IndexCourant = t->IndexCourant;
    c.Stockee = t->CopieStockee != nullptr;
    c.Tampon.assign(t->Tampon, t->Tampon + t->Taille());
  }
  D->Englobant = JournalActif;
  JournalActif = D.get();
}

namespace {

// Journal J taken out of the chain of journals under way.
void Detacher(JournalTables::Donnees* J) {
  for (JournalTables::Donnees** p = &JournalActif; *p != nullptr; p = &(*p)->Englobant)
    if (*p == J) {
      *p = J->Englobant;
      return;
    }
}

}  // namespace

JournalTables::~JournalTables() {
  if (D->Fini) return;
  Detacher(D.get());
  JournalTables::Donnees* e = D->Englobant;
  if (e == nullptr) return;
  // The changes kept go to the journal around, for the tables it follows.
  try {
    for (Changement c : D->Changements) {
      if (!e->Suit(*c.Table)) continue;
      if (c.Genre != GenreChangement::Ajout)
        c.Octets = e->Anciens.Ajouter(D->Anciens.Lire(c.Octets), c.Table->Taille());
      e->Changements.push_back(c);
    }
  } catch (const std::bad_alloc&) {
    e->Rompu = true;
  }
}

std::size_t JournalTables::NombreChangements() const { return D->Changements.size(); }

bool JournalTables::Suit(const void* Tampon) const {
  if (Tampon == nullptr || D->Fini) return false;
  const auto it = Tables().find(Tampon);
  return it != Tables().end() && D->Suit(*it->second) && D->Curseurs.contains(it->second.get());
}

bool JournalTables::Annuler() {
  if (D->Fini) return false;
  D->Fini = true;
  Detacher(D.get());
  // The undoing is no one's change: the journals around never saw what it undoes.
  JournalTables::Donnees* autour = JournalActif;
  JournalActif = nullptr;
  const int32_t statut = StatutTable;
  bool complet = !D->Rompu;
  try {
    for (auto c = D->Changements.rbegin(); c != D->Changements.rend(); ++c) {
      EnteteTable& t = *c->Table;
      const uint8_t* ancien = c->Genre == GenreChangement::Ajout ? nullptr : D->Anciens.Lire(c->Octets);
      switch (c->Genre) {
        case GenreChangement::Ajout:
          for (uint32_t n = c->Numero + c->Nombre; n-- > c->Numero;) {
            t.Courant = n;
            SupprimerEnregistrement(t.Tampon);
            complet = complet && StatutTable == StatutAucun;
          }
          break;
        case GenreChangement::Modification:
          if (!t.EstVivant(c->Numero)) {
            complet = false;
            break;
          }
          std::memcpy(t.Tampon, ancien, t.Taille());
          t.Courant = c->Numero;
          t.CopieStockee = t.Emplacement(c->Numero);
          ModifierEnregistrement(t.Tampon);
          complet = complet && StatutTable == StatutAucun;
          break;
        case GenreChangement::Suppression: {
          std::memcpy(t.Tampon, ancien, t.Taille());
          std::vector<uint32_t>& rangs = t.RangsUniques;
          rangs.assign(t.NombreIndex + 1, 0);
          if (t.EstVivant(c->Numero) || t.Doublon(c->Numero, &rangs)) {
            complet = false;
            break;
          }
          t.Placer(c->Numero, rangs);
          break;
        }
      }
    }
    for (const auto& [entete, c] : D->Curseurs) {
      auto& t = const_cast<EnteteTable&>(*entete);
      t.Courant = c.Courant;
      t.Position = c.Position;
      t.IndexCourant = c.IndexCourant;
      std::memcpy(t.Tampon, c.Tampon.data(), t.Taille());
      t.CopieStockee = c.Stockee && t.EstVivant(c.Courant) ? t.Emplacement(c.Courant) : nullptr;
    }
  } catch (const std::exception&) {
    complet = false;
  }
  JournalActif = autour;
  StatutTable = statut;
  D->Changements = {};
  D->Anciens = {};
  D->Curseurs = {};
  return complet;
}

uint64_t DerniereVersionTables() { return EnteteTable::DerniereVersion; }

int32_t TailleEnregistrementTable(void* Tampon) { return Table(Tampon).TailleEnregistrement; }

uint32_t EnregistrementsParBlocTable(void* Tampon) { return Table(Tampon).EnregistrementsParBloc; }

uint32_t NombreBlocsTable(void* Tampon) { return static_cast<uint32_t>(Table(Tampon).Blocs.size()); }

uint32_t NombreIndexTable(void* Tampon) { return Table(Tampon).NombreIndex; }

bool CleUniqueDeDeuxCardinaux(void* Tampon, uint32_t& Premier, uint32_t& Second) {
  const EnteteTable& t = Table(Tampon);
  const Resume* unique = nullptr;
  for (uint32_t i = 1; i <= t.NombreIndex; ++i) {
    if (!t.Index[i].Unique) continue;
    if (unique != nullptr) return false;
    unique = &t.Index[i].Prefixe;
  }
  if (unique == nullptr || !unique->DeuxCardinaux || !unique->Complet) return false;
  Premier = unique->Parties[0].Decalage;
  Second = unique->Parties[1].Decalage;
  return true;
}

bool IndexUniqueTable(void* Tampon, uint32_t Index) {
  const auto& t = Table(Tampon);
  return Index >= 1 && Index <= t.NombreIndex && t.Index[Index].Unique;
}
