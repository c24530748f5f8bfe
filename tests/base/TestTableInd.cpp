#include "TableInd.h"
#include "VersionTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

#pragma pack(push, 1)
struct Fiche {
  uint32_t Id;
  uint32_t Cle;
  uint32_t Valeur;
};
#pragma pack(pop)
static_assert(sizeof(Fiche) == 12);

// Index 1: Id, unique. Index 2: Cle, not unique.
class TableFiches : public ::testing::Test {
 protected:
  void SetUp() override {
    CreerTable(T, 0, 2);
    DefinirIndex(T, 1, 1, true);
    DefinirCle(T, 1, 1, &T->Id, 4, ComparaisonCardinaux);
    DefinirIndex(T, 2, 1, false);
    DefinirCle(T, 2, 1, &T->Cle, 4, ComparaisonCardinaux);
  }
  void TearDown() override { DetruireTable(T); }

  uint32_t Ajouter(uint32_t Id, uint32_t Cle, uint32_t Valeur = 0) {
    *T = {Id, Cle, Valeur};
    AjouterEnregistrement(T);
    return StatutTable == StatutTrouve ? NumeroEnregistrement(T) : 0;
  }

  void Supprimer(uint32_t Numero) {
    AllerAEnregistrement(T, Numero);
    SupprimerEnregistrement(T);
  }

  // Record numbers along an index.
  std::vector<uint32_t> Parcours(uint32_t Index) {
    std::vector<uint32_t> r;
    PremierEnregistrement(T, Index);
    while (StatutTable > 0) {
      r.push_back(NumeroEnregistrement(T));
      EnregistrementSuivant(T, Index);
    }
    return r;
  }

  Fiche* T = nullptr;
};

bool TamponNul(const Fiche* f) { return f->Id == 0 && f->Cle == 0 && f->Valeur == 0; }

TEST_F(TableFiches, TableVide) {
  PremierEnregistrement(T, 1);
  EXPECT_EQ(StatutTable, StatutAucun);
  EXPECT_TRUE(TamponNul(T));
  T->Id = 7;
  EXPECT_EQ(ChercherCle(T, 1), 1u);
  EXPECT_EQ(StatutTable, StatutAucun);
  StatutTable = 5;
  EXPECT_EQ(NombreEnregistrements(T), 0u);
  EXPECT_EQ(StatutTable, StatutTrouve);
  StatutTable = 5;
  EXPECT_EQ(NombreEnregistrements(nullptr), 0u);
  EXPECT_EQ(StatutTable, 5);
}

// The latest version of all tables moves with every creation, change and destruction of a
// table, and stays put while records are only read: what a cache over several tables relies on.
TEST_F(TableFiches, LaDerniereVersionSuitChaqueChangementDeTable) {
  Ajouter(1, 10);
  Ajouter(2, 20);
  Fiche* autre = nullptr;
  struct Cas {
    const char* Nom;
    std::function<void()> Faire;
    bool Change;
  };
  const Cas cas[] = {
      {"lecture", [&] { AllerAEnregistrement(T, 2); PremierEnregistrement(T, 2); EnregistrementSuivant(T, 2); }, false},
      {"recherche", [&] { T->Id = 2; ChercherCle(T, 1); }, false},
      {"position", [&] { AllerAPosition(T, 2, PositionDansIndex(T, 2)); }, false},
      {"ajout", [&] { Ajouter(3, 30); }, true},
      {"modification", [&] { AllerAEnregistrement(T, 1); T->Valeur = 5; ModifierEnregistrement(T); }, true},
      {"suppression", [&] { Supprimer(3); }, true},
      {"autre table créée", [&] { CreerTable(autre, 0, 1); }, true},
      {"autre table détruite", [&] { DetruireTable(autre); }, true},
  };
  for (const Cas& c : cas) {
    const uint64_t avant = DerniereVersionTables();
    c.Faire();
    EXPECT_EQ(DerniereVersionTables() != avant, c.Change) << c.Nom;
  }
}

TEST_F(TableFiches, NumerosLibresReutilises) {
  struct Cas {
    std::vector<uint32_t> Supprimes;
    std::vector<uint32_t> NumerosSuivants;
  };
  const Cas cas[] = {
      {{3, 5}, {3, 5, 6}},  // 5 is the highest: it leaves, 3 stays free
      {{4, 5}, {4, 5}},     // deleting the highest drops the free 4 below it
      {{1, 2, 3, 4, 5}, {1, 2}},
      {{2}, {2, 6}},
  };
  for (const Cas& c : cas) {
    TearDown();
    SetUp();
    for (uint32_t i = 1; i <= 5; ++i) ASSERT_EQ(Ajouter(i, i), i);
    for (uint32_t n : c.Supprimes) {
      Supprimer(n);
      ASSERT_EQ(StatutTable, StatutAucun);
    }
    for (std::size_t k = 0; k < c.NumerosSuivants.size(); ++k)
      EXPECT_EQ(Ajouter(100 + static_cast<uint32_t>(k), 0), c.NumerosSuivants[k]) << "case with " << c.Supprimes.size();
  }
}

TEST_F(TableFiches, ClesEgalesEnOrdreDeNumero) {
  Ajouter(1, 20);
  Ajouter(2, 10);
  Ajouter(3, 10);
  Ajouter(4, 30);
  EXPECT_EQ(Parcours(2), (std::vector<uint32_t>{2, 3, 1, 4}));

  T->Cle = 10;
  EXPECT_EQ(ChercherCle(T, 2), 1u);
  EXPECT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(NumeroEnregistrement(T), 2u);
  EnregistrementSuivant(T, 2);
  EXPECT_EQ(StatutTable, StatutTrouve);  // same key group
  EXPECT_EQ(NumeroEnregistrement(T), 3u);
  EnregistrementSuivant(T, 2);
  EXPECT_EQ(StatutTable, StatutCleDifferente);  // a new key group starts
  EXPECT_EQ(T->Cle, 20u);

  T->Cle = 15;
  EXPECT_EQ(ChercherCle(T, 2), 3u);
  EXPECT_EQ(StatutTable, StatutCleDifferente);
  EXPECT_EQ(T->Cle, 20u);

  T->Cle = 99;
  EXPECT_EQ(ChercherCle(T, 2), 5u);
  EXPECT_EQ(StatutTable, StatutAucun);
  EXPECT_TRUE(TamponNul(T));
}

TEST_F(TableFiches, DeplacementsAuxBords) {
  for (uint32_t i = 1; i <= 3; ++i) Ajouter(i, i);
  PremierEnregistrement(T, 1);
  EnregistrementPrecedent(T, 1);
  EXPECT_EQ(StatutTable, StatutAucun);
  EnregistrementPrecedent(T, 1);  // no position: the last record
  EXPECT_EQ(StatutTable, StatutCleDifferente);  // its key differs from the zeroed buffer's
  EXPECT_EQ(NumeroEnregistrement(T), 3u);
  EnregistrementSuivant(T, 1);  // past the end
  EXPECT_EQ(StatutTable, StatutAucun);
  EnregistrementSuivant(T, 1);  // starts again at the first record
  EXPECT_EQ(NumeroEnregistrement(T), 1u);
  AllerAPosition(T, 1, 0);
  EXPECT_EQ(StatutTable, StatutAucun);
  AllerAPosition(T, 1, 4);
  EXPECT_EQ(StatutTable, StatutAucun);
}

TEST_F(TableFiches, DoublonsRefuses) {
  Ajouter(1, 1, 11);
  Ajouter(2, 2, 22);
  *T = {2, 9, 99};
  AjouterEnregistrement(T);
  EXPECT_EQ(StatutTable, StatutDoublon);
  EXPECT_EQ(NombreEnregistrements(T), 2u);

  AllerAEnregistrement(T, 1);
  T->Id = 2;
  T->Valeur = 77;
  ModifierEnregistrement(T);
  EXPECT_EQ(StatutTable, StatutModificationDoublon);
  AllerAEnregistrement(T, 1);
  EXPECT_EQ(T->Id, 1u);
  EXPECT_EQ(T->Valeur, 11u);
  EXPECT_EQ(Parcours(1), (std::vector<uint32_t>{1, 2}));

  // Keeping its own key is no duplicate.
  AllerAEnregistrement(T, 2);
  T->Valeur = 23;
  ModifierEnregistrement(T);
  EXPECT_EQ(StatutTable, StatutAucun);
}

TEST_F(TableFiches, ModificationDeplaceDansLIndex) {
  Ajouter(1, 10);
  Ajouter(2, 20);
  Ajouter(3, 30);
  AllerAEnregistrement(T, 1);
  T->Cle = 25;
  ModifierEnregistrement(T);
  EXPECT_EQ(StatutTable, StatutAucun);
  EXPECT_EQ(NumeroEnregistrement(T), 1u);
  EXPECT_EQ(PositionDansIndex(T, 2), 2u);
  EXPECT_EQ(Parcours(2), (std::vector<uint32_t>{2, 1, 3}));
}

TEST_F(TableFiches, EnregistrementSupprime) {
  for (uint32_t i = 1; i <= 3; ++i) Ajouter(i, i);
  Supprimer(2);
  AllerAEnregistrement(T, 2);
  EXPECT_EQ(StatutTable, StatutAucun);
  EXPECT_TRUE(TamponNul(T));
  EXPECT_EQ(NumeroEnregistrement(T), 2u);
  SupprimerEnregistrement(T);
  EXPECT_EQ(StatutTable, StatutSuppressionSansCourant);
  ModifierEnregistrement(T);
  EXPECT_EQ(StatutTable, StatutModificationSansCourant);
  EXPECT_EQ(Parcours(0), (std::vector<uint32_t>{1, 3}));
}

TEST_F(TableFiches, SuiteApresSuppressionSauteLeSuivant) {
  for (uint32_t i = 1; i <= 4; ++i) Ajouter(i, i);
  AllerAPosition(T, 1, 2);
  SupprimerEnregistrement(T);
  EXPECT_EQ(NumeroEnregistrement(T), 0u);
  EnregistrementSuivant(T, 1);
  EXPECT_EQ(NumeroEnregistrement(T), 4u);  // record 3 moved into position 2 and is passed over
}

// A load left by an exception leaves its deferred index to be built at its next use: an add
// into a free number, one by one or in a lot, builds it from every live record and enters the
// new one once.
TEST_F(TableFiches, UnIndexDiffereSeConstruitAvantUnAjoutDansUnNumeroLibre) {
  for (const bool parLot : {false, true}) {
    SCOPED_TRACE(parLot ? "lot" : "un par un");
    DetruireTable(T);
    SetUp();
    for (uint32_t i = 1; i <= 5; ++i) Ajouter(i, 10 * i);
    Supprimer(2);
    Supprimer(3);
    try {
      ChargementTable chargement(T);
      Ajouter(6, 25);  // into number 2, index 2 waiting
      throw std::runtime_error("lecture interrompue");
    } catch (const std::runtime_error&) {
    }
    const Fiche nouvelle{7, 5, 0};
    if (parLot)
      AjouterEnregistrements(T, &nouvelle, 1, sizeof nouvelle);
    else
      Ajouter(nouvelle.Id, nouvelle.Cle);
    ASSERT_EQ(StatutTable, StatutTrouve);
    EXPECT_EQ(NumeroEnregistrement(T), 3u);
    EXPECT_EQ(Parcours(2), (std::vector<uint32_t>{3, 1, 2, 4, 5}));
  }
}

// Two unique indexes: a change that keeps one key and repeats the other's is refused, a
// change that keeps one key and gives the other a new value is not; the key compared with
// case ignored is the same key.
TEST(TableInd, ModificationAvecUneCleUniqueGardee) {
  struct Double {
    uint32_t A;
    uint8_t Longueur;
    char Nom[3];
  };
  Double* t = nullptr;
  CreerTable(t, 0, 2);
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->A, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 1, true);
  DefinirCle(t, 2, 1, &t->Longueur, 3, ComparaisonString);
  for (const auto& [a, nom] : {std::pair<uint32_t, const char*>{1, "ab"}, {2, "cd"}}) {
    *t = Double{a, 2, {nom[0], nom[1], 0}};
    AjouterEnregistrement(t);
    ASSERT_EQ(StatutTable, StatutTrouve);
  }
  const struct {
    uint32_t A;
    const char* Nom;
    int32_t Statut;
  } cas[] = {{1, "cd", StatutModificationDoublon}, {2, "ab", StatutModificationDoublon},
             {2, "AB", StatutModificationDoublon}, {1, "CD", StatutModificationDoublon},
             {1, "AB", StatutAucun},               {1, "ef", StatutAucun},
             {3, "ab", StatutAucun}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.A << " " << c.Nom);
    AllerAEnregistrement(t, 1);
    t->A = c.A;
    std::memcpy(t->Nom, c.Nom, 2);
    ModifierEnregistrement(t);
    EXPECT_EQ(StatutTable, c.Statut);
    AllerAEnregistrement(t, 1);
    const bool accepte = c.Statut == StatutAucun;
    EXPECT_EQ(t->A, accepte ? c.A : 1u);
    EXPECT_EQ(std::string(t->Nom, 2), accepte ? c.Nom : "ab");
    // Back to the first values for the next case.
    t->A = 1;
    std::memcpy(t->Nom, "ab", 2);
    ModifierEnregistrement(t);
    ASSERT_EQ(StatutTable, StatutAucun);
  }
  DetruireTable(t);
}

TEST(TableInd, TailleEtBlocs) {
  struct Cas {
    int32_t Taille;
    int32_t Max;
    int32_t TailleStockee;
    uint32_t ParBloc;
  };
  const Cas cas[] = {{20, 0, 20, 819}, {1288, 0, 1288, 12}, {16, -1, 16, 1024}, {21, 0, 22, 744},
                     {12, 5, 12, 5},   {20000, 0, 20000, 1}};
  for (const Cas& c : cas) {
    void* t = nullptr;
    CreerTable(t, c.Max, c.Taille, 0);
    EXPECT_EQ(TailleEnregistrementTable(t), c.TailleStockee) << c.Taille;
    EXPECT_EQ(EnregistrementsParBlocTable(t), c.ParBloc) << c.Taille;
    DetruireTable(t);
  }
}

TEST(TableInd, TablePleineEtBlocsRendus) {
  Fiche* t = nullptr;
  CreerTable(t, 3, 0);
  for (int i = 0; i < 3; ++i) AjouterEnregistrement(t);
  AjouterEnregistrement(t);
  EXPECT_EQ(StatutTable, StatutTablePleine);
  EXPECT_EQ(NombreEnregistrements(t), 3u);
  EXPECT_EQ(NombreBlocsTable(t), 1u);
  for (uint32_t n = 3; n >= 1; --n) {
    AllerAEnregistrement(t, n);
    SupprimerEnregistrement(t);
  }
  EXPECT_EQ(NombreBlocsTable(t), 0u);
  DetruireTable(t);
}

TEST(TableInd, CleEnChaineInsensibleALaCasse) {
#pragma pack(push, 1)
  struct Nom {
    uint8_t Longueur;
    char Texte[11];
  };
#pragma pack(pop)
  Nom* t = nullptr;
  CreerTable(t, 0, 1);
  DefinirIndex(t, 1, 1, false);
  DefinirCle(t, 1, 1, t, 12, ComparaisonString);
  for (const char* n : {"Martin", "abel", "Zoe", "MARTIN"}) {
    std::memset(t, 0, sizeof(Nom));
    t->Longueur = static_cast<uint8_t>(std::strlen(n));
    std::memcpy(t->Texte, n, t->Longueur);
    AjouterEnregistrement(t);
  }
  std::vector<uint32_t> ordre;
  for (PremierEnregistrement(t, 1); StatutTable > 0; EnregistrementSuivant(t, 1)) ordre.push_back(NumeroEnregistrement(t));
  EXPECT_EQ(ordre, (std::vector<uint32_t>{2, 1, 4, 3}));
  DetruireTable(t);
}

// Thousands of mixed operations against a plain reference model: record numbers,
// statuses, index order and positions must agree after every step.
class Reference {
 public:
  std::map<uint32_t, Fiche> Vivants;
  std::set<uint32_t> Libres;

  uint32_t Candidat() const { return Libres.empty() ? static_cast<uint32_t>(Vivants.size()) + 1 : *Libres.begin(); }
  bool IdPris(uint32_t Id, uint32_t Sauf) const {
    for (auto& [n, f] : Vivants)
      if (f.Id == Id && n != Sauf) return true;
    return false;
  }
  void Ajouter(uint32_t n, const Fiche& f) {
    Libres.erase(n);
    Vivants[n] = f;
  }
  void Supprimer(uint32_t n) {
    uint32_t plusHaut = Vivants.rbegin()->first;
    Vivants.erase(n);
    if (n < plusHaut) {
      Libres.insert(n);
    } else {
      uint32_t nouveau = Vivants.empty() ? 0 : Vivants.rbegin()->first;
      Libres.erase(Libres.upper_bound(nouveau), Libres.end());
    }
  }
  std::vector<uint32_t> Ordre(int Index) const {
    std::vector<std::pair<uint32_t, uint32_t>> v;
    for (auto& [n, f] : Vivants) v.push_back({Index == 0 ? 0 : (Index == 1 ? f.Id : f.Cle), n});
    std::sort(v.begin(), v.end());
    std::vector<uint32_t> r;
    for (auto& p : v) r.push_back(p.second);
    return r;
  }
};

TEST_F(TableFiches, ConformeAUnModeleDeReference) {
  std::mt19937 alea(20261214);
  Reference ref;
  auto tirer = [&](uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(alea); };

  for (int pas = 0; pas < 6000; ++pas) {
    SCOPED_TRACE(pas);
    uint32_t choix = tirer(10);
    if (choix < 5 || ref.Vivants.empty()) {
      Fiche f{1 + tirer(400), tirer(40), tirer(1000)};
      uint32_t attendu = ref.Candidat();
      bool doublon = ref.IdPris(f.Id, 0);
      *T = f;
      AjouterEnregistrement(T);
      if (doublon) {
        ASSERT_EQ(StatutTable, StatutDoublon);
      } else {
        ASSERT_EQ(StatutTable, StatutTrouve);
        ASSERT_EQ(NumeroEnregistrement(T), attendu);
        ref.Ajouter(attendu, f);
      }
    } else {
      auto it = ref.Vivants.begin();
      std::advance(it, tirer(static_cast<uint32_t>(ref.Vivants.size())));
      uint32_t n = it->first;
      AllerAEnregistrement(T, n);
      ASSERT_EQ(StatutTable, StatutTrouve);
      ASSERT_EQ(T->Id, it->second.Id);
      if (choix < 8) {
        SupprimerEnregistrement(T);
        ASSERT_EQ(StatutTable, StatutAucun);
        ref.Supprimer(n);
      } else {
        Fiche f{choix == 8 ? it->second.Id : 1 + tirer(400), tirer(40), tirer(1000)};
        bool doublon = ref.IdPris(f.Id, n);
        *T = f;
        ModifierEnregistrement(T);
        if (doublon) {
          ASSERT_EQ(StatutTable, StatutModificationDoublon);
        } else {
          ASSERT_EQ(StatutTable, StatutAucun);
          it->second = f;
          // Its position follows from the reference order.
          auto ordre = ref.Ordre(2);
          auto p = std::find(ordre.begin(), ordre.end(), n) - ordre.begin() + 1;
          ASSERT_EQ(PositionDansIndex(T, 2), static_cast<uint32_t>(p));
        }
      }
    }
    ASSERT_EQ(NombreEnregistrements(T), ref.Vivants.size());

    if (pas % 97 == 0) {
      for (int i = 0; i <= 2; ++i) ASSERT_EQ(Parcours(static_cast<uint32_t>(i)), ref.Ordre(i)) << "index " << i;
      // Searching each Cle lands on the first record of its group.
      uint32_t cle = tirer(41);
      auto ordre = ref.Ordre(2);
      auto premier = std::find_if(ordre.begin(), ordre.end(), [&](uint32_t n) { return ref.Vivants[n].Cle >= cle; });
      T->Cle = cle;
      uint32_t p = ChercherCle(T, 2);
      ASSERT_EQ(p, static_cast<uint32_t>(premier - ordre.begin()) + 1);
      if (premier == ordre.end())
        ASSERT_EQ(StatutTable, StatutAucun);
      else
        ASSERT_EQ(StatutTable, ref.Vivants[*premier].Cle == cle ? StatutTrouve : StatutCleDifferente);
      // Walking backwards gives the reverse order.
      std::vector<uint32_t> arriere;
      for (DernierEnregistrement(T, 1); StatutTable > 0; EnregistrementPrecedent(T, 1))
        arriere.push_back(NumeroEnregistrement(T));
      auto ordre1 = ref.Ordre(1);
      std::reverse(ordre1.begin(), ordre1.end());
      ASSERT_EQ(arriere, ordre1);
    }
  }
}

// Walked a run at a time, every index gives the stored records in the order the moves give,
// whatever the deletions and updates did to storage and index blocks, and the table stays put.
TEST_F(TableFiches, UnParcoursParLotsSuitLIndexSansDeplacerLaTable) {
  const struct {
    uint32_t Nombre;
    uint32_t SupprimeUnSur;  // 0: none
    bool Modifier;
    bool Inverse;            // keys added falling
  } cas[] = {{0, 0, false, false}, {1, 0, false, false}, {300, 0, false, false}, {300, 3, false, true},
             {5000, 0, false, false}, {5000, 4, true, false}, {5000, 7, true, true}};
  std::mt19937 alea(4303);
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Nombre << " fiches, une sur " << c.SupprimeUnSur << " supprimée");
    DetruireTable(T);
    SetUp();
    for (uint32_t i = 0; i < c.Nombre; ++i) {
      const uint32_t id = c.Inverse ? c.Nombre - i : i + 1;
      ASSERT_NE(Ajouter(id, alea() % 50, i), 0u);
    }
    if (c.SupprimeUnSur != 0)
      for (uint32_t n = 1; n <= c.Nombre; n += c.SupprimeUnSur) Supprimer(n);
    if (c.Modifier) {
      for (uint32_t n = 2; n <= c.Nombre; n += 5) {
        AllerAEnregistrement(T, n);
        if (StatutTable != StatutTrouve) continue;
        T->Cle = alea() % 50;
        ModifierEnregistrement(T);
      }
      Ajouter(c.Nombre + 1, 3);  // into a freed number
    }
    AllerAEnregistrement(T, NombreEnregistrements(T) / 2 + 1);
    const uint32_t courant = NumeroEnregistrement(T);
    for (uint32_t index = 0; index <= 2; ++index) {
      std::vector<const void*> attendus;
      for (uint32_t n : Parcours(index)) attendus.push_back(EnregistrementStocke(T, n));
      AllerAEnregistrement(T, courant);
      const Fiche avant = *T;
      const int32_t statutAvant = StatutTable;
      std::vector<const void*> lus;
      std::vector<uint32_t> lots;
      struct Lecture {
        std::vector<const void*>& Lus;
        std::vector<uint32_t>& Lots;
      } lecture{lus, lots};
      ParcourirIndexParLots(T, index, [](void* Donnees, const void* const* Enregistrements, uint32_t Nombre) {
        auto& l = *static_cast<Lecture*>(Donnees);
        l.Lus.insert(l.Lus.end(), Enregistrements, Enregistrements + Nombre);
        l.Lots.push_back(Nombre);
      }, &lecture);
      EXPECT_EQ(lus, attendus) << "index " << index;
      for (std::size_t k = 0; k + 1 < lots.size(); ++k) EXPECT_EQ(lots[k], 256u) << "index " << index;
      EXPECT_EQ(NumeroEnregistrement(T), courant);
      EXPECT_EQ(StatutTable, statutAvant);
      EXPECT_EQ(std::memcmp(T, &avant, sizeof avant), 0);
    }
  }
}

// The stored records along an index by its positions (moves) against its walks: by lots of
// 256, by runs laid side by side, and read a few hundred at a time from a few positions.
void ParcoursCommeLesPositions(void* T, uint32_t Index) {
  SCOPED_TRACE(testing::Message() << "index " << Index);
  std::vector<const void*> attendus;
  const uint32_t nombre = NombreEnregistrements(T);
  for (uint32_t p = 1; p <= nombre; ++p) {
    AllerAPosition(T, Index, p);
    attendus.push_back(EnregistrementStocke(T, NumeroEnregistrement(T)));
  }
  std::vector<const void*> lots;
  ParcourirIndexParLots(T, Index, [](void* Donnees, const void* const* Enregistrements, uint32_t Nombre) {
    auto& l = *static_cast<std::vector<const void*>*>(Donnees);
    l.insert(l.end(), Enregistrements, Enregistrements + Nombre);
  }, &lots);
  EXPECT_EQ(lots, attendus) << "par lots";
  struct Suites {
    std::vector<const void*> Lus;
    std::size_t Taille;
  } suites{{}, static_cast<std::size_t>(TailleEnregistrementTable(T))};
  ParcourirIndexParSuites(T, Index, [](void* Donnees, const void* Premier, uint32_t Nombre) {
    auto& s = *static_cast<Suites*>(Donnees);
    for (uint32_t k = 0; k < Nombre; ++k) s.Lus.push_back(static_cast<const uint8_t*>(Premier) + k * s.Taille);
  }, &suites);
  EXPECT_EQ(suites.Lus, attendus) << "par suites";
  for (const uint32_t debut : {1u, nombre / 2 + 1, nombre}) {
    if (debut == 0 || debut > nombre) continue;
    std::vector<const void*> lus;
    for (uint32_t p = debut; p <= nombre;) {
      const void* morceau[333];
      const uint32_t k = EnregistrementsDansIndex(T, Index, p, morceau, 333);
      ASSERT_EQ(k, std::min(333u, nombre - p + 1)) << "à la position " << p;
      lus.insert(lus.end(), morceau, morceau + k);
      p += k;
    }
    EXPECT_EQ(lus, std::vector<const void*>(attendus.begin() + (debut - 1), attendus.end())) << "depuis " << debut;
  }
}

// Index 1 (Id) and index 2 (Cle) after each kind of change: kept in storage order by the
// changes that leave them so, and whether or not, every walk follows the index's positions.
TEST_F(TableFiches, LesParcoursDUnIndexEnOrdreDeStockageSuiventSesPositions) {
  constexpr uint32_t N = 2500;  // beyond two chunks of storage
  const auto fiche = [](uint32_t i) { return Fiche{2 * i, 10 * i, i}; };
  const auto remplir = [&] {
    for (uint32_t i = 1; i <= N; ++i) ASSERT_NE(Ajouter(fiche(i).Id, fiche(i).Cle), 0u);
  };
  const auto modifier = [&](uint32_t Numero, Fiche f) {
    AllerAEnregistrement(T, Numero);
    *T = f;
    ModifierEnregistrement(T);
    ASSERT_EQ(StatutTable, StatutAucun);
  };
  // Lots of 700 records; Ordre(i) gives the i-th record (from 0).
  const auto parLots = [&](bool Charger, auto Ordre) {
    std::vector<Fiche> fiches;
    for (uint32_t i = 0; i < N; ++i) fiches.push_back(Ordre(i));
    std::optional<ChargementTable> chargement;
    if (Charger) chargement.emplace(T);
    for (uint32_t k = 0; k < N; k += 700) {
      const uint32_t lot = std::min(700u, N - k);
      ASSERT_EQ(AjouterEnregistrements(T, fiches.data() + k, lot, sizeof(Fiche)), lot);
    }
    if (Charger) chargement->Terminer();
  };
  const auto unParUnEnChargement = [&](auto Ordre) {
    ChargementTable chargement(T);
    for (uint32_t i = 0; i < N; ++i) ASSERT_NE(Ajouter(Ordre(i).Id, Ordre(i).Cle), 0u);
    chargement.Terminer();
  };
  const struct {
    const char* Nom;
    std::function<void()> Faire;
    bool EnOrdre1, EnOrdre2;
  } cas[] = {
      {"table vide", [] {}, true, true},
      {"ajouts en fin un par un", remplir, true, true},
      {"lots en fin", [&] { parLots(false, [&](uint32_t i) { return fiche(i + 1); }); }, true, true},
      {"lots en fin pendant un chargement", [&] { parLots(true, [&](uint32_t i) { return fiche(i + 1); }); }, true,
       true},
      {"lots aux clés 1 renversées pendant un chargement",
       [&] { parLots(true, [&](uint32_t i) { return Fiche{2 * (i / 700 * 700 + 700 - i % 700), 10 * i, i}; }); },
       false, true},
      {"lots aux clés 2 mêlées pendant un chargement",
       [&] { parLots(true, [&](uint32_t i) { return Fiche{2 * i + 2, i * 7919 % N, i}; }); }, true, false},
      {"ajouts un par un pendant un chargement", [&] { unParUnEnChargement(fiche); }, true, true},
      {"ajouts aux clés 2 descendantes pendant un chargement",
       [&] { unParUnEnChargement([&](uint32_t i) { return Fiche{2 * i + 2, 10 * (N - i), i}; }); }, true, false},
      // Each key above the one before, its low byte often below: the build sorts the entries
      // made in record order and finds them in order.
      {"ajouts aux chiffres bas retombants pendant un chargement",
       [&] { unParUnEnChargement([&](uint32_t i) { return Fiche{2 * i + 2, 300 * i + 299, i}; }); }, true, true},
      {"insertion au milieu",
       [&] {
         remplir();
         Ajouter(3, 10 * N + 10);
       },
       false, true},
      {"suppressions, la plus haute comprise",
       [&] {
         remplir();
         for (uint32_t n : {700u, 1024u, 1025u, N}) Supprimer(n);
       },
       true, true},
      {"réajout à la place d'une fiche supprimée",
       [&] {
         remplir();
         Supprimer(700);
         Supprimer(1500);
         ASSERT_EQ(Ajouter(fiche(700).Id, fiche(700).Cle), 700u);
       },
       true, true},
      {"ajout dans un numéro libre, rangé ailleurs",
       [&] {
         remplir();
         Supprimer(700);
         ASSERT_EQ(Ajouter(2 * N + 2, 10 * N + 10), 700u);
       },
       false, false},
      {"modification qui déplace", [&] { remplir(); modifier(10, {2 * N + 2, 100, 0}); }, false, true},
      {"modifications qui ne déplacent pas",
       [&] {
         remplir();
         modifier(10, {20, 95, 7});
         modifier(11, {22, 110, 8});
       },
       true, true},
      {"table vidée puis remplie à l'envers",
       [&] {
         for (uint32_t i = 1; i <= 20; ++i) Ajouter(i, i);
         for (uint32_t n = 20; n >= 1; --n) Supprimer(n);
         for (uint32_t i = 5; i >= 1; --i) Ajouter(i, 6 - i);
       },
       false, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    DetruireTable(T);
    SetUp();
    c.Faire();
    EXPECT_TRUE(IndexEnOrdreDeStockage(T, 0));
    EXPECT_EQ(IndexEnOrdreDeStockage(T, 1), c.EnOrdre1);
    EXPECT_EQ(IndexEnOrdreDeStockage(T, 2), c.EnOrdre2);
    for (uint32_t index = 0; index <= 2; ++index) ParcoursCommeLesPositions(T, index);
  }
}

#pragma pack(push, 1)
struct Releve {
  uint32_t A, B, C;  // index 1: the three numbers (more than a 64-bit summary holds)
  uint8_t Longueur;  // index 2: a short string
  char Nom[7];
  double Date;       // index 3: a date
};
#pragma pack(pop)

// Indexes a load sorts at its end by each kind of key: they follow storage when the sort found
// their entries in record order, whether the key's varying bits fit 64 bits or not.
TEST(TableInd, UnIndexTrieEnFinDeChargementSuitLeStockageSIlLEtaitDeja) {
  std::mt19937 alea(1215);
  const struct {
    const char* Nom;
    bool Renverse;
    bool BitsNombreux;  // B and C drawn at random under a rising A
  } cas[] = {{"en ordre", false, false},
             {"à l'envers", true, false},
             {"en ordre, des bits variables au-delà de 64", false, true},
             {"à l'envers, des bits variables au-delà de 64", true, true}};
  constexpr uint32_t N = 300;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    Releve* t = nullptr;
    CreerTable(t, 0, 3);
    DefinirIndex(t, 1, 3, false);
    DefinirCle(t, 1, 1, &t->A, 4, ComparaisonCardinaux);
    DefinirCle(t, 1, 2, &t->B, 4, ComparaisonCardinaux);
    DefinirCle(t, 1, 3, &t->C, 4, ComparaisonCardinaux);
    DefinirIndex(t, 2, 1, false);
    DefinirCle(t, 2, 1, &t->Longueur, 8, ComparaisonString);
    DefinirIndex(t, 3, 1, false);
    DefinirCle(t, 3, 1, &t->Date, 8, ComparaisonDates);
    std::vector<Releve> releves(N);
    for (uint32_t k = 0; k < N; ++k) {
      const uint32_t i = c.Renverse ? N - k : k + 1;
      Releve& r = releves[k];
      r = c.BitsNombreux ? Releve{i * 1000003u, static_cast<uint32_t>(alea()), static_cast<uint32_t>(alea()), 0, {}, 0}
                         : Releve{0, i / 10, i, 0, {}, 0};
      char nom[8];
      std::snprintf(nom, sizeof nom, "n%04u", i);
      r.Longueur = static_cast<uint8_t>(std::strlen(nom));
      std::memcpy(r.Nom, nom, r.Longueur);
      r.Date = 46000.0 + i * 0.5;
    }
    ChargementTable chargement(t);
    ASSERT_EQ(AjouterEnregistrements(t, releves.data(), N, sizeof(Releve)), N);
    chargement.Terminer();
    for (uint32_t index = 1; index <= 3; ++index) {
      EXPECT_EQ(IndexEnOrdreDeStockage(t, index), !c.Renverse) << "index " << index;
      ParcoursCommeLesPositions(t, index);
    }
    DetruireTable(t);
  }
}

#pragma pack(push, 1)
struct NomLong {
  uint8_t Longueur;  // a short string longer than 128 bits hold
  char Nom[40];
  uint32_t Rang;
};
#pragma pack(pop)

// A load sorted by long strings: found in order (equal keys by number) only when it is, even
// where the keys part past their first 16 characters.
TEST(TableInd, DesChainesLonguesEnOrdreAuChargementSuiventLeStockage) {
  const struct {
    const char* Nom;
    const char* Format;  // of the k-th record's name, k rising
    bool Renverse;       // k falling instead
    bool EnOrdre;
  } cas[] = {{"en ordre", "%04u nom d'au moins seize", false, true},
             {"à l'envers", "%04u nom d'au moins seize", true, false},
             {"en ordre après seize caractères", "un debut commun de seize %04u", false, true},
             {"à l'envers après seize caractères", "un debut commun de seize %04u", true, false},
             {"tous égaux", "un nom commun a tous plus long que seize", false, true}};
  constexpr uint32_t N = 300;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    NomLong* t = nullptr;
    CreerTable(t, 0, 1);
    DefinirIndex(t, 1, 1, false);
    DefinirCle(t, 1, 1, t, sizeof(NomLong::Longueur) + sizeof(NomLong::Nom), ComparaisonString);
    std::vector<NomLong> noms(N);
    for (uint32_t k = 0; k < N; ++k) {
      NomLong& r = noms[k];
      r = NomLong{};
      const int n = std::snprintf(r.Nom, sizeof r.Nom, c.Format, c.Renverse ? N - k : k + 1);
      r.Longueur = static_cast<uint8_t>(n);
      r.Rang = k + 1;
    }
    ChargementTable chargement(t);
    ASSERT_EQ(AjouterEnregistrements(t, noms.data(), N, sizeof(NomLong)), N);
    chargement.Terminer();
    EXPECT_EQ(IndexEnOrdreDeStockage(t, 1), c.EnOrdre);
    for (uint32_t p = 1; p <= N; ++p) {
      const uint32_t attendu = c.Renverse ? N + 1 - p : p;
      EXPECT_EQ(NumeroAPositionIndex(t, 1, p), attendu) << "position " << p;
    }
    ParcoursCommeLesPositions(t, 1);
    DetruireTable(t);
  }
}

// Short runs of random changes from a table filled in order, each change followed by every
// walk of every index against its positions.
TEST_F(TableFiches, DesChangementsAuHasardLaissentLesParcoursCommeLesPositions) {
  std::mt19937 alea(20261215);
  auto tirer = [&](uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(alea); };
  for (int serie = 0; serie < 30; ++serie) {
    SCOPED_TRACE(serie);
    DetruireTable(T);
    SetUp();
    uint32_t prochain = 1;  // the next Id in order, by steps of 4
    for (; prochain <= 4 * 1100; prochain += 4) Ajouter(prochain, prochain / 3);
    for (int pas = 0; pas < 6; ++pas) {
      SCOPED_TRACE(pas);
      const uint32_t nombre = NombreEnregistrements(T);
      const uint32_t numero = NumeroMaximalTable(T) - tirer(NumeroMaximalTable(T));
      switch (tirer(6)) {
        case 0: {  // a lot at the end, in order
          std::vector<Fiche> lot;
          for (uint32_t k = 0, n = 1 + tirer(600); k < n; ++k, prochain += 4)
            lot.push_back({prochain, prochain / 3, k});
          AjouterEnregistrements(T, lot.data(), static_cast<uint32_t>(lot.size()), sizeof(Fiche));
          break;
        }
        case 1:  // one at the end, or between two keys
          Ajouter(tirer(2) == 0 ? (prochain += 4) : 4 * tirer(nombre) + 2, tirer(2000));
          break;
        case 2:
        case 3:
          for (uint32_t k = 0, n = 1 + tirer(40); k < n; ++k)
            Supprimer(NumeroMaximalTable(T) - tirer(NumeroMaximalTable(T)));
          break;
        default: {  // a key changed, or its own key given again
          AllerAEnregistrement(T, numero);
          if (StatutTable != StatutTrouve) break;
          if (tirer(2) == 0) T->Cle = tirer(2000);
          if (tirer(3) == 0) T->Id = 4 * tirer(nombre) + 3;
          ModifierEnregistrement(T);
        }
      }
      for (uint32_t index = 0; index <= 2; ++index) ParcoursCommeLesPositions(T, index);
    }
  }
}

// Records added one after the other into a full block of entries, between two blocks with a
// little room: the block gives entries to the next one, then to the one before, then splits.
// Each index walks in its keys' order, and each position gives the record of that rank.
TEST_F(TableFiches, DesAjoutsDansUnBlocPleinGardentLOrdreDesIndex) {
  constexpr uint32_t N = 3 * 256;  // three full blocks of entries
  for (uint32_t i = 1; i <= N; ++i) ASSERT_EQ(Ajouter(10 * i, i), i);
  for (uint32_t n = 600; n < 605; ++n) Supprimer(n);
  for (uint32_t n = 10; n < 15; ++n) Supprimer(n);
  for (uint32_t k = 300; k < 320; ++k) ASSERT_NE(Ajouter(10 * k + 5, k), 0u) << k;
  std::vector<Fiche> vivants;
  for (uint32_t n = 1; n <= NumeroMaximalTable(T); ++n)
    if (const auto* f = static_cast<const Fiche*>(EnregistrementStocke(T, n))) vivants.push_back(*f);
  ASSERT_EQ(vivants.size(), N - 10 + 20);
  const auto numero = [&](const Fiche& f) {
    *T = {f.Id, 0, 0};
    ChercherCle(T, 1);
    return StatutTable == StatutTrouve ? NumeroEnregistrement(T) : 0u;
  };
  for (uint32_t index : {1u, 2u}) {
    SCOPED_TRACE(index);
    std::vector<std::pair<uint64_t, uint32_t>> attendus;
    for (const Fiche& f : vivants) attendus.emplace_back(index == 1 ? f.Id : f.Cle, numero(f));
    std::ranges::sort(attendus);
    std::vector<uint32_t> ordre;
    for (const auto& a : attendus) ordre.push_back(a.second);
    EXPECT_EQ(Parcours(index), ordre);
    ParcoursCommeLesPositions(T, index);
  }
}

// A table filled in storage order with a few numbers freed, readied for changes: its indexes
// read their entries from storage until a change of their block. Changes in the middle of those
// blocks leave every index as the reference model orders it, its searches and walks with it.
TEST_F(TableFiches, DesIndexLusDuStockageChangentCommeLeModele) {
  constexpr uint32_t N = 3000;  // a dozen blocks of entries
  Reference ref;
  for (uint32_t i = 1; i <= N; ++i) {
    ASSERT_EQ(Ajouter(10 * i, i / 3, i), i);
    ref.Ajouter(i, {10 * i, i / 3, i});
  }
  const auto supprimer = [&](uint32_t Numero) {
    Supprimer(Numero);
    ASSERT_EQ(StatutTable, StatutAucun);
    ref.Supprimer(Numero);
  };
  for (uint32_t n : {5u, 300u, 301u, 1777u}) supprimer(n);
  PreparerChangements(T);
  const auto ajouter = [&](Fiche f) {
    const uint32_t n = ref.Candidat();
    ASSERT_EQ(Ajouter(f.Id, f.Cle, f.Valeur), n);
    ref.Ajouter(n, f);
  };
  const auto modifier = [&](uint32_t Numero, Fiche f) {
    AllerAEnregistrement(T, Numero);
    *T = f;
    ModifierEnregistrement(T);
    ASSERT_EQ(StatutTable, StatutAucun);
    ref.Vivants[Numero] = f;
  };
  const struct {
    const char* Nom;
    std::function<void()> Faire;
  } changements[] = {
      {"aucun", [] {}},
      {"un ajout entre deux clés, dans un numéro libre", [&] { ajouter({7005, 2000, 1}); }},
      {"un ajout rangé avant toutes les clés", [&] { ajouter({1, 0, 2}); }},
      {"un ajout après le dernier numéro, rangé au milieu", [&] {
         for (uint32_t k = 0; k < 3; ++k) ajouter({20 * k + 15005, 400, 3});
       }},
      {"la suppression d'une fiche au milieu d'un bloc", [&] { supprimer(1000); }},
      {"la suppression de la dernière fiche d'un bloc", [&] { supprimer(517); }},
      {"une clé déplacée", [&] { modifier(2000, {3, 999, 4}); }},
      {"une clé gardée", [&] { modifier(2100, {21000, 700, 5}); }},
      {"des suppressions qui vident des blocs", [&] {
         for (uint32_t n = 2200; n <= 2700; ++n) supprimer(n);
       }},
      {"un ajout dans les numéros vidés", [&] { ajouter({22005, 1, 6}); }},
      {"des ajouts à la suite au même rang, plus qu'il n'en tient dans trois blocs", [&] {
         for (uint32_t k = 0; k < 900; ++k) ajouter({40000 + k, 500, 7});
       }},
  };
  for (const auto& c : changements) {
    SCOPED_TRACE(c.Nom);
    c.Faire();
    ASSERT_EQ(NombreEnregistrements(T), ref.Vivants.size());
    for (uint32_t i = 0; i <= 2; ++i) {
      ASSERT_EQ(Parcours(i), ref.Ordre(static_cast<int>(i))) << "index " << i;
      ParcoursCommeLesPositions(T, i);
    }
    // Each record found by its Id, and each Cle on the first record of its group.
    for (const auto& [n, f] : ref.Vivants) {
      T->Id = f.Id;
      ChercherCle(T, 1);
      ASSERT_EQ(StatutTable, StatutTrouve) << "Id " << f.Id;
      ASSERT_EQ(NumeroEnregistrement(T), n);
    }
    const std::vector<uint32_t> ordre = ref.Ordre(2);
    for (uint32_t cle = 0; cle <= 2001; cle += 37) {
      const auto premier =
          std::find_if(ordre.begin(), ordre.end(), [&](uint32_t n) { return ref.Vivants[n].Cle >= cle; });
      T->Cle = cle;
      ASSERT_EQ(ChercherCle(T, 2), static_cast<uint32_t>(premier - ordre.begin()) + 1) << "Cle " << cle;
    }
  }
}

}  // namespace

namespace {

#pragma pack(push, 1)
struct Personne {
  int32_t Rang;
  uint8_t Actif;
  uint8_t Longueur;
  char Nom[6];
};
#pragma pack(pop)

// Keys of every kind the engine sums up differently: a descending signed value with a
// boolean (unique), and a case-blind name followed by a signed value.
TEST(TableInd, ClesComposeesConformesAuModele) {
  Personne* t = nullptr;
  CreerTable(t, 0, 2);
  DefinirIndex(t, 1, 2, true);
  DefinirCle(t, 1, 1, &t->Rang, 4, ComparaisonEntiersLongsInverses);
  DefinirCle(t, 1, 2, &t->Actif, 1, ComparaisonBooleens);
  DefinirIndex(t, 2, 2, false);
  DefinirCle(t, 2, 1, &t->Longueur, 7, ComparaisonString);
  DefinirCle(t, 2, 2, &t->Rang, 4, ComparaisonEntiers);

  auto comparer = [](int index, const Personne& a, const Personne& b) {
    int c = index == 1 ? ComparaisonEntiersLongsInverses(&a.Rang, &b.Rang, 4)
                       : ComparaisonString(&a.Longueur, &b.Longueur, 7);
    if (c == 0)
      c = index == 1 ? ComparaisonBooleens(&a.Actif, &b.Actif, 1) : ComparaisonEntiers(&a.Rang, &b.Rang, 4);
    return c;
  };
  std::map<uint32_t, Personne> vivants;
  auto ordre = [&](int index) {
    std::vector<std::pair<uint32_t, Personne>> v(vivants.begin(), vivants.end());
    std::stable_sort(v.begin(), v.end(), [&](auto& x, auto& y) { return comparer(index, x.second, y.second) < 0; });
    std::vector<uint32_t> r;
    for (auto& p : v) r.push_back(p.first);
    return r;
  };
  auto parcours = [&](uint32_t index) {
    std::vector<uint32_t> r;
    for (PremierEnregistrement(t, index); StatutTable > 0; EnregistrementSuivant(t, index))
      r.push_back(NumeroEnregistrement(t));
    return r;
  };

  std::mt19937 alea(4);
  const char* noms[] = {"ab", "AB", "abc", "Zoe", "zo", "b"};
  for (int pas = 0; pas < 3000; ++pas) {
    SCOPED_TRACE(pas);
    if (vivants.empty() || alea() % 3 != 0) {
      Personne p{};
      p.Rang = static_cast<int32_t>(alea() % 200) - 100;
      p.Actif = static_cast<uint8_t>(alea() % 3);  // 1 and 2 are both true
      const char* n = noms[alea() % 6];
      p.Longueur = static_cast<uint8_t>(std::strlen(n));
      std::memcpy(p.Nom, n, p.Longueur);
      bool doublon = std::any_of(vivants.begin(), vivants.end(),
                                 [&](auto& v) { return comparer(1, v.second, p) == 0; });
      *t = p;
      AjouterEnregistrement(t);
      ASSERT_EQ(StatutTable, doublon ? StatutDoublon : StatutTrouve);
      if (!doublon) vivants[NumeroEnregistrement(t)] = p;
    } else {
      auto it = vivants.begin();
      std::advance(it, alea() % vivants.size());
      AllerAEnregistrement(t, it->first);
      SupprimerEnregistrement(t);
      vivants.erase(it);
    }
    if (pas % 50 == 0) {
      ASSERT_EQ(parcours(1), ordre(1));
      ASSERT_EQ(parcours(2), ordre(2));
    }
  }
  DetruireTable(t);
}

}  // namespace

namespace {

// A load in bulk against the same load one record at a time: a table with free numbers
// and records already in, a load with duplicates refused and a search on a deferred index
// in the middle of it, loads in the unique index's order with repeated keys; every status,
// record number, position and index order alike.
std::vector<uint32_t> ChargerPersonnes(bool EnBloc) {
  ChargementEnBloc = EnBloc;
  Personne* t = nullptr;
  CreerTable(t, 0, 2);
  DefinirIndex(t, 1, 2, true);
  DefinirCle(t, 1, 1, &t->Rang, 4, ComparaisonEntiersLongsInverses);
  DefinirCle(t, 1, 2, &t->Actif, 1, ComparaisonBooleens);
  DefinirIndex(t, 2, 2, false);
  DefinirCle(t, 2, 1, &t->Longueur, 7, ComparaisonString);
  DefinirCle(t, 2, 2, &t->Actif, 1, ComparaisonBooleens);
  std::vector<uint32_t> trace;
  std::mt19937 alea(43);
  const char* noms[] = {"ab", "AB", "abc", "Zoe", "zo", "b"};
  auto ajouter = [&] {
    Personne p{};
    p.Rang = static_cast<int32_t>(alea() % 300) - 150;
    p.Actif = static_cast<uint8_t>(alea() % 2);
    const char* n = noms[alea() % 6];
    p.Longueur = static_cast<uint8_t>(std::strlen(n));
    std::memcpy(p.Nom, n, p.Longueur);
    *t = p;
    AjouterEnregistrement(t);
    trace.insert(trace.end(), {static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t)});
  };
  for (int i = 0; i < 40; ++i) ajouter();
  for (uint32_t n : {3u, 7u, 8u, 20u}) {
    AllerAEnregistrement(t, n);
    SupprimerEnregistrement(t);
  }
  {
    ChargementTable chargement(t);
    for (int i = 0; i < 150; ++i) ajouter();
    // A search in the middle of the load sees every record read so far.
    t->Longueur = 2;
    std::memcpy(t->Nom, "ab", 2);
    trace.push_back(ChercherCle(t, 2));
    trace.insert(trace.end(), {static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t), PositionDansIndex(t, 1)});
    for (int i = 0; i < 150; ++i) ajouter();
    chargement.Terminer();
  }
  // Keys of the unique index in its order (descending rank, then inactive first): the index
  // waits for the end, until the repeat of its last key, of an earlier key, or a key that
  // sorts before its greatest one.
  auto ajouterCle = [&](int32_t Rang, uint8_t Actif) {
    *t = Personne{};
    t->Rang = Rang;
    t->Actif = Actif;
    t->Longueur = 1;
    t->Nom[0] = 'b';
    AjouterEnregistrement(t);
    trace.insert(trace.end(), {static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t)});
  };
  for (int fin : {0, 1, 2}) {
    ChargementTable chargement(t);
    const int32_t base = -200 - 100 * fin;
    for (int32_t k = 0; k < 30; ++k) {
      ajouterCle(base - k, 0);
      ajouterCle(base - k, 1);
      if (k == 10) ajouterCle(base - k, 2);  // the last key again: 2 is true as 1 is
    }
    if (fin == 0) ajouterCle(base - 12, 1);  // an earlier key
    if (fin == 1) ajouterCle(base + 1, 0);   // a new key before the greatest
    if (fin == 2) {
      // A search on the waiting index sees every record read so far.
      t->Rang = base - 5;
      t->Actif = 1;
      trace.push_back(ChercherCle(t, 1));
      trace.insert(trace.end(), {static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t)});
    }
    for (int32_t k = 30; k < 40; ++k) ajouterCle(base - k, 0);
    ajouterCle(base - 35, 0);
    chargement.Terminer();
  }
  ChargementTable abandonne(t);  // left without Terminer, as by an exception
  for (int i = 0; i < 30; ++i) ajouter();
  for (uint32_t index = 0; index <= 2; ++index)
    for (PremierEnregistrement(t, index); StatutTable > 0; EnregistrementSuivant(t, index))
      trace.insert(trace.end(), {NumeroEnregistrement(t), PositionDansIndex(t, 1), PositionDansIndex(t, 2)});
  DetruireTable(t);
  ChargementEnBloc = true;
  return trace;
}

TEST(TableInd, UnChargementEnBlocDonneCeQueDonnentLesAjoutsUnParUn) {
  const std::vector<uint32_t> unParUn = ChargerPersonnes(false);
  const std::vector<uint32_t> enBloc = ChargerPersonnes(true);
  ASSERT_EQ(enBloc.size(), unParUn.size());
  for (std::size_t i = 0; i < enBloc.size(); ++i) ASSERT_EQ(enBloc[i], unParUn[i]) << "élément " << i;
}

}  // namespace

namespace {

#pragma pack(push, 1)
struct Couple {
  uint32_t Identifiant;
  uint32_t A;
  uint32_t B;
  uint8_t Longueur;
  char Nom[7];
};
#pragma pack(pop)

enum class OrdreLu {
  BCroissant,
  ToutTrie,
  Constant,
  Quelconque,
  BPetit,
  RompuTot,
  RompuTard,
  AChevauchant,
  ADeuxValeurs,
  RompuDeuxChiffres
};

// A large load (radix digits of 16 or 8 bits) in bulk against one record at a time: records coming
// in the order of the index's low digits, in its whole order, all alike, in no order, few values in
// no order (many equal keys), or in order until A's digits go down early, twice (on a higher digit,
// then on a lower one), or once late; A's few values on both sides of a digit's end; A taking two
// values in turn with B nought, as many records each as a block of the index holds; A going down
// once then B's top byte going down late, the values from A's byte up spanning two bytes; an index
// on a name the summary cannot hold, in order or not. Then every index read by runs of stored
// records against position by position, and searches by stored keys. Lot > 0: the records go by
// lots of that many, through AjouterEnregistrements when ParLots, and the trace holds each record's
// status, then after each lot the current record, the buffer and the status. Trous > 0: 3 * Trous
// records are stored before the load and Trous of them deleted, leaving free numbers the load may
// not fill. EnPlace: the load reserves room for its records, and each lot is split where storage
// chunks end, each part built where the table stores it (EmplacementsEnFin) when it says where.
// Doublons: every thousandth record repeats the identifier before it, and is refused.
std::vector<uint32_t> ChargerCouples(bool EnBloc, uint32_t Nombre, OrdreLu Ordre, uint32_t Lot = 0,
                                     bool ParLots = false, uint32_t Trous = 0, bool EnPlace = false,
                                     bool Doublons = true) {
  ChargementEnBloc = EnBloc;
  Couple* t = nullptr;
  CreerTable(t, 0, 3);
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->Identifiant, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 2, false);
  DefinirCle(t, 2, 1, &t->A, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->B, 4, ComparaisonCardinaux);
  DefinirIndex(t, 3, 1, false);
  DefinirCle(t, 3, 1, &t->Longueur, 8, ComparaisonString);
  std::vector<uint32_t> trace;
  std::mt19937 alea(Nombre);
  std::vector<Couple> lot;
  std::vector<int32_t> statuts;
  auto ajouterLot = [&] {
    if (lot.empty()) return;
    statuts.assign(lot.size(), 99);
    if (ParLots && EnPlace) {
      const uint32_t parBloc = EnregistrementsParBlocTable(t);
      for (uint32_t fait = 0; fait < lot.size();) {
        const uint32_t k =
            std::min(static_cast<uint32_t>(lot.size()) - fait, parBloc - NumeroMaximalTable(t) % parBloc);
        const Couple* source = lot.data() + fait;
        if (void* place = EmplacementsEnFin(t, k)) {
          std::memcpy(place, source, k * sizeof(Couple));
          source = static_cast<const Couple*>(place);
        }
        AjouterEnregistrements(t, source, k, sizeof(Couple), statuts.data() + fait);
        fait += k;
      }
    } else if (ParLots) {
      const uint32_t ajoutes = AjouterEnregistrements(t, lot.data(), static_cast<uint32_t>(lot.size()), sizeof(Couple),
                                                      statuts.data());
      EXPECT_EQ(ajoutes, static_cast<uint32_t>(std::count(statuts.begin(), statuts.end(), StatutTrouve)));
    } else {
      for (std::size_t k = 0; k < lot.size(); ++k) {
        *t = lot[k];
        AjouterEnregistrement(t);
        statuts[k] = StatutTable;
      }
    }
    for (int32_t s : statuts) trace.push_back(static_cast<uint32_t>(s));
    trace.insert(trace.end(), {NumeroEnregistrement(t), t->Identifiant, t->A, static_cast<uint32_t>(StatutTable)});
    lot.clear();
  };
  const auto valeurs = [&](Couple& c, uint32_t i) {
    switch (Ordre) {
      case OrdreLu::BCroissant: c.A = alea() % 50; c.B = i / 2; break;
      case OrdreLu::ToutTrie: c.A = i / 1000; c.B = i / 2; break;
      case OrdreLu::Constant: c.A = 7; c.B = 9; break;
      case OrdreLu::Quelconque: c.A = alea() % 300; c.B = alea(); break;
      case OrdreLu::BPetit: c.A = 7; c.B = alea() % 1000; break;
      case OrdreLu::RompuTot:
        c.A = i < 100 ? 0x300 + i : i < 200 ? 0x270 + (i - 100) / 10 : 0x205 + i / 100;
        c.B = i / 2;
        break;
      case OrdreLu::RompuTard: c.A = i < 2000 ? 0x300 + i / 10 : 0x100 + i / 10; c.B = i / 2; break;
      case OrdreLu::AChevauchant: c.A = 0xfff8 + alea() % 16; c.B = i / 2; break;
      case OrdreLu::ADeuxValeurs: c.A = i % 2; c.B = 0; break;
      case OrdreLu::RompuDeuxChiffres:
        c.A = i < 1000 ? 6 : 5 + i % 2;
        c.B = (i < 2000 ? i / 8 : (i - 2000) / 8) << 24;
        break;
    }
  };
  for (uint32_t k = 0; k < 3 * Trous; ++k) {
    *t = Couple{};
    t->Identifiant = 10000000 + k;
    valeurs(*t, k);
    AjouterEnregistrement(t);
  }
  for (uint32_t k = 0; k < Trous; ++k) {
    AllerAEnregistrement(t, 3 * k + 2);
    SupprimerEnregistrement(t);
  }
  {
    ChargementTable chargement(t);
    if (EnPlace) ReserverEnregistrements(t, Nombre);
    for (uint32_t i = 0; i < Nombre; ++i) {
      Couple c{};
      c.Identifiant = i + 1;
      valeurs(c, i);
      const uint32_t rang = Ordre == OrdreLu::Quelconque ? alea() % 5000 : i / 100;
      const std::string nom = "n" + std::to_string(100000 + rang);
      c.Longueur = 7;
      std::memcpy(c.Nom, nom.data(), 7);
      if (Doublons && i % 1000 == 999) c.Identifiant = i;  // a duplicate, refused
      if (Lot > 0) {
        lot.push_back(c);
        if (lot.size() == Lot) ajouterLot();
        continue;
      }
      *t = c;
      AjouterEnregistrement(t);
      trace.insert(trace.end(), {static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t)});
    }
    ajouterLot();
    chargement.Terminer();
  }
  const uint32_t nombre = NombreEnregistrements(t);
  for (uint32_t index = 0; index <= 3; ++index) {
    std::vector<uint32_t> ordre;
    for (uint32_t p = 1; p <= nombre; ++p) ordre.push_back(NumeroAPositionIndex(t, index, p));
    trace.insert(trace.end(), ordre.begin(), ordre.end());
    std::vector<const void*> lus(100);
    uint32_t p = 1;
    for (;;) {
      const uint32_t k = EnregistrementsDansIndex(t, index, p, lus.data(), 100);
      if (k != std::min<uint32_t>(100, nombre + 1 - p)) break;
      uint32_t j = 0;
      while (j < k && lus[j] == EnregistrementStocke(t, ordre[p + j - 1])) ++j;
      if (j < k || k == 0) break;
      p += k;
    }
    EXPECT_EQ(p, nombre + 1) << "index " << index << ": lecture par lots différente à partir de la position " << p;
    std::vector<uint32_t> numeros(100);
    for (p = 1;;) {
      const uint32_t k = NumerosDansIndex(t, index, p, numeros.data(), 100);
      if (k == 0 || k != std::min<uint32_t>(100, nombre + 1 - p) ||
          !std::equal(numeros.begin(), numeros.begin() + k, ordre.begin() + (p - 1)))
        break;
      p += k;
    }
    EXPECT_EQ(p, nombre + 1) << "index " << index << ": numéros par lots différents à partir de la position " << p;
  }
  // Searches by the keys of some stored records, which read the entries' summaries.
  const uint32_t pas = std::max<uint32_t>(7, NumeroMaximalTable(t) / 500);
  for (uint32_t n = 1; n <= NumeroMaximalTable(t); n += pas) {
    for (uint32_t index = 1; index <= 3; ++index) {
      AllerAEnregistrement(t, n);
      const uint32_t position = ChercherCle(t, index);
      trace.insert(trace.end(), {position, static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t)});
    }
  }
  DetruireTable(t);
  ChargementEnBloc = true;
  return trace;
}

TEST(TableInd, UnGrandChargementEnBlocRangeCommeLesAjoutsUnParUn) {
  const struct {
    uint32_t Nombre;
    OrdreLu Ordre;
    uint32_t Trous;
  } cas[] = {{70000, OrdreLu::BCroissant, 0}, {70000, OrdreLu::ToutTrie, 0}, {70000, OrdreLu::BPetit, 0},
             {300, OrdreLu::BCroissant, 0},   {300, OrdreLu::Constant, 0},   {300, OrdreLu::Quelconque, 0},
             {300, OrdreLu::BPetit, 0},       {300, OrdreLu::BPetit, 400},   {300, OrdreLu::Quelconque, 400},
             {3000, OrdreLu::RompuTot, 0},    {3000, OrdreLu::RompuTot, 400}, {3000, OrdreLu::RompuTard, 0},
             {70000, OrdreLu::RompuTard, 0},  {70000, OrdreLu::AChevauchant, 0}, {300, OrdreLu::AChevauchant, 0},
             {512, OrdreLu::ADeuxValeurs, 0}, {300, OrdreLu::ADeuxValeurs, 400}, {3000, OrdreLu::RompuDeuxChiffres, 0},
             {3000, OrdreLu::RompuDeuxChiffres, 400}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Nombre << " enregistrements, ordre " << static_cast<int>(c.Ordre) << ", "
                                    << c.Trous << " trous");
    const std::vector<uint32_t> unParUn = ChargerCouples(false, c.Nombre, c.Ordre, 0, false, c.Trous);
    const std::vector<uint32_t> enBloc = ChargerCouples(true, c.Nombre, c.Ordre, 0, false, c.Trous);
    ASSERT_EQ(enBloc.size(), unParUn.size());
    const auto ecart = std::mismatch(enBloc.begin(), enBloc.end(), unParUn.begin());
    EXPECT_TRUE(ecart.first == enBloc.end()) << "élément " << (ecart.first - enBloc.begin());
    // Added by lots (a lot ending on a refused duplicate, lots across storage chunks),
    // loading in bulk or not, against the same records one at a time.
    for (const bool bloc : {true, false}) {
      for (const uint32_t taille : {1000u, 333u, 97u}) {
        if (c.Trous > 0 || (c.Nombre > 300 && (c.Ordre != OrdreLu::BCroissant || !bloc || taille == 97))) continue;
        SCOPED_TRACE(testing::Message() << "lots de " << taille << (bloc ? " en bloc" : " un par un"));
        const std::vector<uint32_t> seuls = ChargerCouples(bloc, c.Nombre, c.Ordre, taille, false);
        const std::vector<uint32_t> lots = ChargerCouples(bloc, c.Nombre, c.Ordre, taille, true);
        ASSERT_EQ(lots.size(), seuls.size());
        const auto e = std::mismatch(lots.begin(), lots.end(), seuls.begin());
        EXPECT_TRUE(e.first == lots.end()) << "élément " << (e.first - lots.begin());
        // The same records built where the table stores them, in room reserved at once.
        const std::vector<uint32_t> enPlace = ChargerCouples(bloc, c.Nombre, c.Ordre, taille, true, 0, true);
        ASSERT_EQ(enPlace.size(), seuls.size());
        const auto p = std::mismatch(enPlace.begin(), enPlace.end(), seuls.begin());
        EXPECT_TRUE(p.first == enPlace.end()) << "en place, élément " << (p.first - enPlace.begin());
      }
    }
  }
}

// A large load whose every lot goes in at the end, built where the table stores it in room
// reserved at once: the index waiting for the load's end is counted lot by lot, while A's digits
// rise, go down early, late, between lots or within one, or spread over a digit's end. Against
// the same records one at a time.
TEST(TableInd, UnGrandChargementParLotsCompteSonIndexEnChemin) {
  const struct {
    OrdreLu Ordre;
    uint32_t Lot;
  } cas[] = {{OrdreLu::RompuTard, 1000}, {OrdreLu::RompuTard, 333}, {OrdreLu::RompuTot, 1000},
             {OrdreLu::AChevauchant, 1000}, {OrdreLu::BCroissant, 333}};
  for (const auto [ordre, taille] : cas) {
    SCOPED_TRACE(testing::Message() << "ordre " << static_cast<int>(ordre) << ", lots de " << taille);
    const std::vector<uint32_t> unParUn = ChargerCouples(false, 70000, ordre, taille, false, 0, false, false);
    const std::vector<uint32_t> lots = ChargerCouples(true, 70000, ordre, taille, true, 0, true, false);
    ASSERT_EQ(lots.size(), unParUn.size());
    const auto ecart = std::mismatch(lots.begin(), lots.end(), unParUn.begin());
    EXPECT_TRUE(ecart.first == lots.end()) << "élément " << (ecart.first - lots.begin());
  }
}

// Indexes left unbuilt at the end of a load until first used: every status, position, search
// and walk as one-by-one adds give them, with adds, deletions and later loads after a load
// whose indexes still wait, lots and free numbers.
TEST(TableInd, DesIndexConstruitsALUsageDonnentCeQueDonnentLesAjoutsUnParUn) {
  struct ALaDemande {
    ALaDemande() { IndexALaDemande = true; }
    ~ALaDemande() { IndexALaDemande = false; }
  };
  const auto pareils = [](const std::vector<uint32_t>& Attendu, const std::vector<uint32_t>& Obtenu) {
    ASSERT_EQ(Obtenu.size(), Attendu.size());
    const auto e = std::mismatch(Obtenu.begin(), Obtenu.end(), Attendu.begin());
    EXPECT_TRUE(e.first == Obtenu.end()) << "élément " << (e.first - Obtenu.begin());
  };
  {
    const std::vector<uint32_t> unParUn = ChargerPersonnes(false);
    const ALaDemande mode;
    pareils(unParUn, ChargerPersonnes(true));
  }
  const struct {
    uint32_t Nombre;
    OrdreLu Ordre;
    uint32_t Lot;
    uint32_t Trous;
  } cas[] = {{3000, OrdreLu::Quelconque, 0, 0}, {3000, OrdreLu::BCroissant, 333, 0}, {300, OrdreLu::BPetit, 0, 400},
             {3000, OrdreLu::RompuTot, 0, 400}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Nombre << " enregistrements, ordre " << static_cast<int>(c.Ordre) << ", lots de "
                                    << c.Lot << ", " << c.Trous << " trous");
    const std::vector<uint32_t> unParUn = ChargerCouples(false, c.Nombre, c.Ordre, c.Lot, false, c.Trous);
    const ALaDemande mode;
    pareils(unParUn, ChargerCouples(true, c.Nombre, c.Ordre, c.Lot, c.Lot > 0, c.Trous));
  }
}

// Adds, key changes and deletions made after a load whose indexes wait for their first use,
// before it: the waiting indexes are not built by the changes, and once used they list the
// records as if every record had entered them one by one.
TEST(TableInd, LesChangementsApresUnChargementLaissentSesIndexAttendreSansRienPerdre) {
  struct Mode {
    explicit Mode(bool ALaDemande) { IndexALaDemande = ALaDemande; }
    ~Mode() { IndexALaDemande = false; }
  };
  const auto derouler = [](bool EnBloc) {
    ChargementEnBloc = EnBloc;
    const Mode mode(EnBloc);
    Couple* t = nullptr;
    CreerTable(t, 0, 2);
    DefinirIndex(t, 1, 1, true);
    DefinirCle(t, 1, 1, &t->Identifiant, 4, ComparaisonCardinaux);
    DefinirIndex(t, 2, 2, false);
    DefinirCle(t, 2, 1, &t->A, 4, ComparaisonCardinaux);
    DefinirCle(t, 2, 2, &t->B, 4, ComparaisonCardinaux);
    std::mt19937 alea(7);
    {
      ChargementTable chargement(t);
      for (uint32_t i = 1; i <= 5000; ++i) {
        *t = Couple{i, static_cast<uint32_t>(alea() % 97), static_cast<uint32_t>(alea() % 5), 0, {}};
        AjouterEnregistrement(t);
      }
      chargement.Terminer();
    }
    const uint64_t version = VersionTable(t);
    // A grade typed, then corrected, then one removed: each a change of one record.
    *t = Couple{6001, 3, 2, 0, {}};
    AjouterEnregistrement(t);
    AllerAEnregistrement(t, 17);
    t->A = 96;
    ModifierEnregistrement(t);
    AllerAEnregistrement(t, 40);
    SupprimerEnregistrement(t);
    *t = Couple{6002, 0, 0, 0, {}};
    AjouterEnregistrement(t);  // takes the freed number 40
    std::vector<uint32_t> trace = {NumeroEnregistrement(t), static_cast<uint32_t>(VersionTable(t) != version)};
    for (uint32_t p = 1; p <= NombreEnregistrements(t); ++p) trace.push_back(NumeroAPositionIndex(t, 2, p));
    *t = Couple{};
    t->A = 96;
    trace.insert(trace.end(), {ChercherCle(t, 2), NumeroEnregistrement(t)});
    DetruireTable(t);
    ChargementEnBloc = true;
    return trace;
  };
  const std::vector<uint32_t> unParUn = derouler(false);
  const std::vector<uint32_t> enAttente = derouler(true);
  ASSERT_EQ(enAttente.size(), unParUn.size());
  const auto e = std::mismatch(enAttente.begin(), enAttente.end(), unParUn.begin());
  EXPECT_TRUE(e.first == enAttente.end()) << "élément " << (e.first - enAttente.begin());
}

}  // namespace

namespace {

// A table of 7-byte records (stored in 8) with free numbers and a byte after the records
// in the buffer, then a lot with a key already stored, a key twice and more records than
// the table takes: one at a time through the buffer, or by AjouterEnregistrements.
std::vector<uint32_t> AjouterUnLot(bool ParLot, uint32_t Pas, int32_t Max, bool Arret, bool Charger) {
  void* t = nullptr;
  CreerTable(t, Max, 7, 2);
  auto* octets = static_cast<uint8_t*>(t);
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, octets, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 1, false);
  DefinirCle(t, 2, 1, octets + 4, 2, ComparaisonMots);
  auto fiche = [&](std::vector<uint8_t>& r, uint32_t Id, uint16_t Cle) {
    std::memcpy(r.data(), &Id, 4);
    std::memcpy(r.data() + 4, &Cle, 2);
    r[6] = static_cast<uint8_t>(Id * 3);
    if (r.size() > 7) r[7] = static_cast<uint8_t>(Id + 100);
  };
  std::vector<uint8_t> r(8);
  for (uint32_t id = 1; id <= 6; ++id) {
    fiche(r, id, static_cast<uint16_t>(id % 3));
    std::memcpy(t, r.data(), 8);
    AjouterEnregistrement(t);
  }
  for (uint32_t n : {2u, 4u}) {
    AllerAEnregistrement(t, n);
    SupprimerEnregistrement(t);
  }
  octets[7] = 0x5a;
  const uint32_t ids[] = {10, 3, 11, 11, 12, 5, 13, 14, 15, 16};
  std::vector<uint8_t> lot(std::size(ids) * Pas);
  for (std::size_t k = 0; k < std::size(ids); ++k) {
    std::vector<uint8_t> f(Pas);
    fiche(f, ids[k], static_cast<uint16_t>(ids[k] % 4));
    std::memcpy(lot.data() + k * Pas, f.data(), Pas);
  }
  std::vector<uint32_t> trace;
  std::optional<ChargementTable> chargement;
  if (Charger) chargement.emplace(t);
  std::vector<int32_t> statuts(std::size(ids), 99);
  if (ParLot) {
    trace.push_back(AjouterEnregistrements(t, lot.data(), static_cast<uint32_t>(std::size(ids)), Pas, statuts.data(), Arret));
  } else {
    uint32_t ajoutes = 0;
    for (std::size_t k = 0; k < std::size(ids); ++k) {
      std::memcpy(t, lot.data() + k * Pas, Pas);
      AjouterEnregistrement(t);
      statuts[k] = StatutTable;
      ajoutes += StatutTable == StatutTrouve;
      if (Arret && StatutTable < 0) break;
    }
    trace.push_back(ajoutes);
  }
  for (int32_t s : statuts) trace.push_back(static_cast<uint32_t>(s));
  trace.insert(trace.end(), {static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t), PositionDansIndex(t, 2)});
  trace.insert(trace.end(), octets, octets + 8);
  if (chargement) chargement->Terminer();
  const uint32_t nombre = NombreEnregistrements(t);
  for (uint32_t index = 0; index <= 2; ++index)
    for (uint32_t p = 1; p <= nombre; ++p) trace.push_back(NumeroAPositionIndex(t, index, p));
  for (uint32_t n = 1; n <= NumeroMaximalTable(t); ++n) {
    const auto* s = static_cast<const uint8_t*>(EnregistrementStocke(t, n));
    if (s == nullptr) trace.push_back(0);
    else trace.insert(trace.end(), s, s + 8);
  }
  DetruireTable(t);
  return trace;
}

TEST(TableInd, UnLotAjouteDonneCeQueDonnentLesAjoutsUnParUn) {
  for (const uint32_t pas : {7u, 8u})
    for (const int32_t max : {0, 9})
      for (const bool arret : {false, true})
        for (const bool charger : {false, true}) {
          SCOPED_TRACE(testing::Message() << "pas " << pas << ", max " << max << ", arrêt " << arret << ", chargement "
                                          << charger);
          EXPECT_EQ(AjouterUnLot(true, pas, max, arret, charger), AjouterUnLot(false, pas, max, arret, charger));
        }
}

}  // namespace

namespace {

#pragma pack(push, 1)
struct Nomme {
  char Nom[12];  // unique; its summary holds only the first 8 characters
  uint32_t Rang;  // unique
  uint16_t Groupe;
};
#pragma pack(pop)

// Lots added to table t by AjouterEnregistrements or one at a time (the first refusal ending
// a lot when Arret), within a load when Charger, finished before the last lot when
// TerminerAvantLeDernier: every status, the current record with its position in index Suivi,
// the buffer (with OrdreDeStockage, whether each index is known to follow storage), then the
// order of indexes 0 to Indexes and the stored bytes. The table goes.
template <class R>
std::vector<uint32_t> TracerLots(R* t, const std::vector<std::vector<R>>& Lots, uint32_t Indexes, uint32_t Suivi,
                                 bool ParLot, bool Charger, bool Arret, bool TerminerAvantLeDernier,
                                 bool OrdreDeStockage = false) {
  std::vector<uint32_t> trace;
  std::optional<ChargementTable> chargement;
  if (Charger) chargement.emplace(t);
  for (std::size_t l = 0; l < Lots.size(); ++l) {
    const auto& lot = Lots[l];
    std::vector<int32_t> statuts(lot.size(), 99);
    if (TerminerAvantLeDernier && l + 1 == Lots.size() && chargement) chargement->Terminer();
    if (ParLot) {
      trace.push_back(AjouterEnregistrements(t, lot.data(), static_cast<uint32_t>(lot.size()), sizeof(R), statuts.data(),
                                             Arret));
    } else {
      uint32_t ajoutes = 0;
      for (std::size_t k = 0; k < lot.size(); ++k) {
        *t = lot[k];
        AjouterEnregistrement(t);
        statuts[k] = StatutTable;
        ajoutes += StatutTable == StatutTrouve;
        if (Arret && StatutTable < 0) break;
      }
      trace.push_back(ajoutes);
    }
    for (int32_t s : statuts) trace.push_back(static_cast<uint32_t>(s));
    const auto* octets = reinterpret_cast<const uint8_t*>(t);
    trace.insert(trace.end(), {static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t), PositionDansIndex(t, Suivi)});
    trace.insert(trace.end(), octets, octets + sizeof(R));
    for (uint32_t index = 1; OrdreDeStockage && index <= Indexes; ++index)
      trace.push_back(IndexEnOrdreDeStockage(t, index));
  }
  if (chargement) chargement->Terminer();
  const uint32_t nombre = NombreEnregistrements(t);
  for (uint32_t index = 0; index <= Indexes; ++index)
    for (uint32_t p = 1; p <= nombre; ++p) trace.push_back(NumeroAPositionIndex(t, index, p));
  for (uint32_t n = 1; n <= NumeroMaximalTable(t); ++n) {
    const auto* s = static_cast<const uint8_t*>(EnregistrementStocke(t, n));
    trace.insert(trace.end(), s, s + sizeof(R));
  }
  DetruireTable(t);
  return trace;
}

// Lots that go at the end of both unique indexes and lots that cannot (a repeated name, a
// name equal to the last one stored, a rank going down or repeated, a table running full, a load
// finished), added by AjouterEnregistrements or one at a time: every status, the current
// record, the buffer, each index's order and the stored bytes.
std::vector<uint32_t> AjouterLotsEnOrdre(bool ParLot, bool Charger, int32_t Max) {
  Nomme* t = nullptr;
  CreerTable(t, Max, 3);
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->Nom, 12, ComparaisonCaracteres);
  DefinirIndex(t, 2, 1, true);
  DefinirCle(t, 2, 1, &t->Rang, 4, ComparaisonCardinaux);
  DefinirIndex(t, 3, 1, false);
  DefinirCle(t, 3, 1, &t->Groupe, 2, ComparaisonMots);
  uint32_t suivant = 0;
  auto fiche = [&](uint32_t Numero, uint32_t Rang) {
    Nomme n{};
    const std::string nom = "commun__" + std::to_string(1000 + Numero);
    std::memcpy(n.Nom, nom.data(), 12);
    n.Rang = Rang;
    n.Groupe = static_cast<uint16_t>(Numero % 7);
    return n;
  };
  auto enOrdre = [&](std::size_t Nombre) {
    std::vector<Nomme> lot;
    for (std::size_t k = 0; k < Nombre; ++k, ++suivant) lot.push_back(fiche(suivant, 10 * suivant));
    return lot;
  };
  std::vector<std::vector<Nomme>> lots;
  lots.push_back(enOrdre(300));  // past a block of the index, into an empty table
  lots.push_back(enOrdre(5));
  auto nomRepete = enOrdre(4);
  std::memcpy(nomRepete[2].Nom, nomRepete[1].Nom, 12);
  lots.push_back(nomRepete);
  auto commeLeDernier = enOrdre(3);
  commeLeDernier[0] = lots.back().back();
  commeLeDernier[0].Rang += 1;
  lots.push_back(commeLeDernier);
  auto rangDescendant = enOrdre(4);
  rangDescendant[3].Rang = 5;
  lots.push_back(rangDescendant);
  auto rangRepete = enOrdre(4);  // names in order, a rank twice
  rangRepete[2].Rang = rangRepete[1].Rang;
  lots.push_back(rangRepete);
  lots.push_back(enOrdre(250));
  lots.push_back(enOrdre(1));
  return TracerLots(t, lots, 3, 1, ParLot, Charger, false, true);
}

TEST(TableInd, UnLotEnOrdreVaEnFinCommeLesAjoutsUnParUn) {
  for (const bool charger : {true, false})
    for (const int32_t max : {0, 310, 560}) {
      SCOPED_TRACE(testing::Message() << "chargement " << charger << ", max " << max);
      EXPECT_EQ(AjouterLotsEnOrdre(true, charger, max), AjouterLotsEnOrdre(false, charger, max));
    }
}

}  // namespace

namespace {

#pragma pack(push, 1)
struct Melange {
  uint8_t Supprime;
  uint32_t Service;
  double Date;  // compared as two signed 32-bit words, as the assignments' dates are
  uint16_t Mot;
  char Code[3];
  int32_t Rangs[4];
};
#pragma pack(pop)

// Indexes whose keys the 64-bit summary cannot hold whole, sorted once at the end of a load,
// against the same records inserted one at a time: every index order. Few distinct values,
// so that keys tie on their first parts and whole keys repeat; when Etroites, values that
// differ from key to key in few bits, spread over the key's parts; when Clairsemees, few
// bits too, apart from one another within each number (runs of varying bits with gaps).
std::vector<uint32_t> ChargerMelanges(bool EnBloc, bool Etroites = false, bool Clairsemees = false) {
  ChargementEnBloc = EnBloc;
  Melange* t = nullptr;
  CreerTable(t, 0, 4);
  DefinirIndex(t, 1, 3, false);
  DefinirCle(t, 1, 1, &t->Supprime, 1, ComparaisonBooleens);
  DefinirCle(t, 1, 2, &t->Service, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 3, &t->Date, 8, ComparaisonEntiersLongs);
  DefinirIndex(t, 2, 3, false);
  DefinirCle(t, 2, 1, &t->Date, 8, ComparaisonEntiersLongsInverses);
  DefinirCle(t, 2, 2, &t->Mot, 2, ComparaisonMots);
  DefinirCle(t, 2, 3, &t->Code, 3, ComparaisonCaracteresInverses);
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->Supprime, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 2, &t->Rangs, 16, ComparaisonEntiers);  // 129 bits: the compare functions sort
  DefinirIndex(t, 4, 2, false);
  DefinirCle(t, 4, 1, &t->Code, 3, ComparaisonCaracteres);
  DefinirCle(t, 4, 2, &t->Rangs, 8, ComparaisonCardinauxInverses);
  std::mt19937 alea(7);
  const double dates[] = {45500.0, 45500.25, -3.5, 0.0, 1e-300, 45507.0};
  {
    ChargementTable chargement(t);
    for (int i = 0; i < 3000; ++i) {
      Melange m{};
      m.Supprime = static_cast<uint8_t>(alea() % 3 == 0 ? alea() % 4 : 0);
      m.Service = alea() % 5 == 0 ? 0xFFFFFFF0u + alea() % 3 : alea() % 4;
      m.Date = dates[alea() % std::size(dates)];
      m.Mot = static_cast<uint16_t>(alea() % 3 == 0 ? 0xFFFF - alea() % 2 : alea() % 3);
      for (char& c : m.Code) c = static_cast<char>(alea() % 2 == 0 ? 'a' + alea() % 2 : 0xE9);
      int32_t rangs[4];
      for (int32_t& r : rangs) r = static_cast<int32_t>(alea() % 5) - 2;
      if (i % 7 == 0) rangs[1] = INT32_MIN;
      if (Etroites) {
        m.Supprime = static_cast<uint8_t>(alea() % 3 == 0 ? 2 : 0);
        m.Service = 0x100 + alea() % 4;
        m.Date = 45500.0 + alea() % 3;
        m.Mot = static_cast<uint16_t>(0x8000 + alea() % 3);
        for (char& c : m.Code) c = static_cast<char>('a' + alea() % 2);
        for (int32_t& r : rangs) r = static_cast<int32_t>(0x10000 + alea() % 3);
      }
      if (Clairsemees) {
        const uint32_t services[] = {0x100, 0x80000100, 0x00010100, 0x80010101, 0x00000900};
        const double proches[] = {45500.0, 45502.0, 45500.0 + std::ldexp(1.0, -30), 45564.0};
        const uint16_t mots[] = {0x8000, 0x0001, 0x8001, 0x0401};
        const char codes[] = {'a', 'c', static_cast<char>(0xE1), 'i'};
        const int32_t valeurs[] = {0x10001, 0x10100, 0x10101, 0x4010001};
        m.Supprime = static_cast<uint8_t>(alea() % 3 == 0 ? 1 : 0);
        m.Service = services[alea() % std::size(services)];
        m.Date = proches[alea() % std::size(proches)];
        m.Mot = mots[alea() % std::size(mots)];
        for (char& c : m.Code) c = codes[alea() % std::size(codes)];
        for (int32_t& r : rangs) r = valeurs[alea() % std::size(valeurs)];
      }
      std::memcpy(m.Rangs, rangs, sizeof rangs);
      *t = m;
      AjouterEnregistrement(t);
    }
    chargement.Terminer();
  }
  std::vector<uint32_t> trace;
  const uint32_t nombre = NombreEnregistrements(t);
  for (uint32_t index = 1; index <= 4; ++index)
    for (uint32_t p = 1; p <= nombre; ++p) trace.push_back(NumeroAPositionIndex(t, index, p));
  DetruireTable(t);
  ChargementEnBloc = true;
  return trace;
}

struct Paire {
  uint32_t A;
  uint32_t B;
};

// Pairs of numbers whose varying bits lie in runs far apart (too wide a range for a count),
// half of them drawn from a few values so that whole keys repeat, sorted at the end of a
// load against the same records inserted one at a time: each index's order. Ecart: the
// records in the first index's order but for two neighbours swapped at that place (none
// when negative).
std::vector<uint32_t> ChargerPairesEtalees(bool EnBloc, int Ecart) {
  std::mt19937 alea(5);
  std::vector<Paire> paires;
  for (int i = 0; i < 3000; ++i) {
    const bool commune = alea() % 2 == 0;
    const uint32_t a = (commune ? (alea() % 3) << 9 : alea() % 4096) | (alea() % 2 == 0 ? 1u << 20 : 0u);
    paires.push_back({a, static_cast<uint32_t>(commune ? alea() % 2 : alea() % 16)});
  }
  if (Ecart >= 0) {
    const auto avant = [](const Paire& x, const Paire& y) { return x.A != y.A ? x.A < y.A : x.B < y.B; };
    std::sort(paires.begin(), paires.end(), avant);
    auto k = static_cast<std::size_t>(Ecart);
    while (!avant(paires[k - 1], paires[k])) --k;
    std::swap(paires[k - 1], paires[k]);
  }
  ChargementEnBloc = EnBloc;
  Paire* t = nullptr;
  CreerTable(t, 0, 2);
  DefinirIndex(t, 1, 2, false);
  DefinirCle(t, 1, 1, &t->A, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 2, &t->B, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 2, false);
  DefinirCle(t, 2, 1, &t->B, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->A, 4, ComparaisonCardinaux);
  {
    ChargementTable chargement(t);
    for (const Paire& p : paires) {
      *t = p;
      AjouterEnregistrement(t);
    }
    chargement.Terminer();
  }
  std::vector<uint32_t> trace;
  const uint32_t nombre = NombreEnregistrements(t);
  for (uint32_t index = 1; index <= 2; ++index)
    for (uint32_t p = 1; p <= nombre; ++p) trace.push_back(NumeroAPositionIndex(t, index, p));
  DetruireTable(t);
  ChargementEnBloc = true;
  return trace;
}

TEST(TableInd, DesPairesEtaleesTrieesEnBlocRangentCommeLesAjoutsUnParUn) {
  for (const int ecart : {-1, 1500, 2999}) {
    SCOPED_TRACE(ecart);
    const std::vector<uint32_t> unParUn = ChargerPairesEtalees(false, ecart);
    const std::vector<uint32_t> enBloc = ChargerPairesEtalees(true, ecart);
    ASSERT_EQ(enBloc.size(), unParUn.size());
    const auto difference = std::mismatch(enBloc.begin(), enBloc.end(), unParUn.begin());
    EXPECT_TRUE(difference.first == enBloc.end()) << "élément " << (difference.first - enBloc.begin());
  }
}

TEST(TableInd, DesClesLonguesTrieesEnBlocRangentCommeLesAjoutsUnParUn) {
  for (const int valeurs : {0, 1, 2}) {
    SCOPED_TRACE(valeurs == 0 ? "valeurs dispersées" : valeurs == 1 ? "valeurs proches" : "valeurs clairsemées");
    const std::vector<uint32_t> unParUn = ChargerMelanges(false, valeurs == 1, valeurs == 2);
    const std::vector<uint32_t> enBloc = ChargerMelanges(true, valeurs == 1, valeurs == 2);
    ASSERT_EQ(enBloc.size(), unParUn.size());
    const auto ecart = std::mismatch(enBloc.begin(), enBloc.end(), unParUn.begin());
    EXPECT_TRUE(ecart.first == enBloc.end()) << "élément " << (ecart.first - enBloc.begin());
  }
}

}  // namespace

namespace {

#pragma pack(push, 1)
struct Lien {
  uint32_t Id;       // unique, in the lots' order
  char Nom[12];      // unique; its summary holds only the first 8 characters
  uint32_t Periode;  // unique with the service, the pair whole in the summary
  uint32_t Service;
  uint16_t Groupe;
};
#pragma pack(pop)

// Lots whose unique keys come out of order: lots that sort into the end of every unique
// index, and lots that cannot (a name or a pair repeated in the lot, a key held already,
// a smallest key below the last stored while the lot's first is above it), added by
// AjouterEnregistrements or one at a time: every status, the current record, the buffer,
// each index's order and the stored bytes.
std::vector<uint32_t> AjouterLotsMelanges(bool ParLot, bool Charger, bool Arret, int32_t Max) {
  Lien* t = nullptr;
  CreerTable(t, Max, 4);
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->Id, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 1, true);
  DefinirCle(t, 2, 1, &t->Nom, 12, ComparaisonCaracteres);
  DefinirIndex(t, 3, 2, true);
  DefinirCle(t, 3, 1, &t->Periode, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Service, 4, ComparaisonCardinaux);
  DefinirIndex(t, 4, 1, false);
  DefinirCle(t, 4, 1, &t->Groupe, 2, ComparaisonMots);
  uint32_t id = 0;
  // Links by service, as a file holds them: the pair (period, service) comes out of order,
  // each lot's pairs above the former lots'; the names too, all different.
  auto lot = [&](uint32_t PremierService, uint32_t Services) {
    std::vector<Lien> l;
    for (uint32_t s = PremierService; s < PremierService + Services; ++s)
      for (uint32_t p = 1; p <= 3; ++p) {
        Lien r{};
        r.Id = ++id;
        char nom[13];
        std::snprintf(nom, sizeof nom, "commun__%c%03u", static_cast<char>('A' + PremierService / 1000),
                      static_cast<unsigned>(l.size() * 37 % 997));
        std::memcpy(r.Nom, nom, 12);
        r.Periode = 100 * (PremierService / 1000) + p;
        r.Service = s;
        r.Groupe = static_cast<uint16_t>(s % 5);
        l.push_back(r);
      }
    return l;
  };
  std::vector<std::vector<Lien>> lots;
  lots.push_back(lot(1, 100));  // into an empty table
  lots.push_back(lot(1000, 4));
  auto nomRepete = lot(2000, 3);
  std::memcpy(nomRepete[7].Nom, nomRepete[2].Nom, 12);
  lots.push_back(nomRepete);
  auto paireRepetee = lot(3000, 3);
  paireRepetee[6].Periode = paireRepetee[1].Periode;
  paireRepetee[6].Service = paireRepetee[1].Service;
  lots.push_back(paireRepetee);
  auto dejaTenu = lot(4000, 2);
  dejaTenu[4].Periode = lots[1][0].Periode;
  dejaTenu[4].Service = lots[1][0].Service;
  lots.push_back(dejaTenu);
  auto plusPetit = lot(5000, 2);
  plusPetit[3].Periode = 1;  // below every stored pair, the lot's first above them
  lots.push_back(plusPetit);
  lots.push_back(lot(6000, 90));
  lots.push_back(lot(7000, 1));
  return TracerLots(t, lots, 4, 3, ParLot, Charger, Arret, false);
}

TEST(TableInd, UnLotHorsDOrdreTrieSesClesUniquesCommeLesAjoutsUnParUn) {
  for (const bool charger : {true, false})
    for (const bool arret : {false, true})
      for (const int32_t max : {0, 320}) {
        SCOPED_TRACE(testing::Message() << "chargement " << charger << ", arrêt " << arret << ", max " << max);
        EXPECT_EQ(AjouterLotsMelanges(true, charger, arret, max), AjouterLotsMelanges(false, charger, arret, max));
      }
}


#pragma pack(push, 1)
struct NomNumerote {
  uint32_t Id;
  char Nom[16];     // 128 bits hold it, not the number after it
  uint32_t Numero;  // unique with the name
};
#pragma pack(pop)

// Lots of unique (name, number) keys out of order, a few names in each lot so that the
// first 128 bits tie and the compare functions decide, one lot with a key repeated, added by
// AjouterEnregistrements or one at a time.
std::vector<uint32_t> AjouterNomsNumerotes(bool ParLot, bool Charger) {
  NomNumerote* t = nullptr;
  CreerTable(t, 0, 2);
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->Id, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->Nom, 16, ComparaisonCaracteres);
  DefinirCle(t, 2, 2, &t->Numero, 4, ComparaisonCardinaux);
  uint32_t id = 0;
  auto lot = [&](char Lettre, uint32_t Nombre) {
    std::vector<NomNumerote> l;
    for (uint32_t k = 0; k < Nombre; ++k) {
      NomNumerote r{};
      r.Id = ++id;
      char nom[17];
      std::snprintf(nom, sizeof nom, "commun_commun_%c%u", Lettre, static_cast<unsigned>(k % 3));
      std::memcpy(r.Nom, nom, 16);
      r.Numero = k * 37 % 997;
      l.push_back(r);
    }
    return l;
  };
  std::vector<std::vector<NomNumerote>> lots;
  lots.push_back(lot('A', 300));
  auto cleRepetee = lot('B', 50);
  cleRepetee[31] = {cleRepetee[31].Id, {}, cleRepetee[1].Numero};
  std::memcpy(cleRepetee[31].Nom, cleRepetee[1].Nom, 16);
  lots.push_back(cleRepetee);
  lots.push_back(lot('C', 100));
  auto plusPetiteRepetee = lot('D', 50);
  plusPetiteRepetee[9].Numero = plusPetiteRepetee[0].Numero;  // the same name, the smallest number
  lots.push_back(plusPetiteRepetee);
  auto plusGrandeRepetee = lot('E', 50);
  for (const std::size_t k : {10, 20}) {
    std::memcpy(plusGrandeRepetee[k].Nom, "commun_commun_E9", 16);
    plusGrandeRepetee[k].Numero = 999;
  }
  lots.push_back(plusGrandeRepetee);
  lots.push_back(lot('F', 60));
  return TracerLots(t, lots, 2, 2, ParLot, Charger, false, false);
}

TEST(TableInd, DesClesNumeroteesHorsDOrdreSeTrientEnLotCommeUnParUn) {
  for (const bool charger : {true, false}) {
    SCOPED_TRACE(charger);
    EXPECT_EQ(AjouterNomsNumerotes(true, charger), AjouterNomsNumerotes(false, charger));
  }
}

}  // namespace

namespace {

#pragma pack(push, 1)
struct Note {
  int16_t Valeur;
  uint8_t Remplissage[2];
  uint32_t Eleve;
  uint32_t Devoir;
};
#pragma pack(pop)

// Lots of grades in the order of the unique pair (assignment, student), sized on the storage
// chunk: lots filling a chunk exactly, ending at a chunk's end, spanning two chunks, covering
// a whole chunk from its middle; then lots the end of the index cannot take as they come (a
// pair repeated inside, the last stored pair again, a first pair below the stored ones, two
// pairs swapped), added by AjouterEnregistrements or one at a time: every status, the current
// record, the buffer, each index's order and the stored bytes.
std::vector<uint32_t> AjouterLotsDeNotes(bool ParLot, bool Charger, bool Arret, int32_t Max) {
  Note* t = nullptr;
  CreerTable(t, Max, 2);
  DefinirIndex(t, 1, 2, true);
  DefinirCle(t, 1, 1, &t->Devoir, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 2, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 2, false);
  DefinirCle(t, 2, 1, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Devoir, 4, ComparaisonCardinaux);
  const uint32_t parBloc = EnregistrementsParBlocTable(t);
  uint32_t suivante = 0;
  auto lot = [&](uint32_t Nombre) {
    std::vector<Note> l;
    for (uint32_t k = 0; k < Nombre; ++k, ++suivante) {
      Note n{};
      n.Valeur = static_cast<int16_t>(suivante % 2001);
      n.Remplissage[0] = static_cast<uint8_t>(suivante);
      n.Devoir = 1 + suivante / 25;
      n.Eleve = 1 + suivante % 25 + 25 * (suivante / 1000 % 3);
      l.push_back(n);
    }
    return l;
  };
  std::vector<std::vector<Note>> lots;
  lots.push_back(lot(parBloc));  // the first chunk exactly
  lots.push_back(lot(parBloc));  // the second, ending at its end
  lots.push_back(lot(parBloc / 2 + 100));
  lots.push_back(lot(parBloc));          // across two chunks
  lots.push_back(lot(2 * parBloc + 10));  // a whole chunk from the middle of one
  auto repetee = lot(parBloc);
  repetee[300].Eleve = repetee[299].Eleve;
  repetee[300].Devoir = repetee[299].Devoir;
  lots.push_back(repetee);
  auto commeLaDerniere = lot(50);
  commeLaDerniere[0].Eleve = lots.back().back().Eleve;
  commeLaDerniere[0].Devoir = lots.back().back().Devoir;
  lots.push_back(commeLaDerniere);
  auto premiereEnDessous = lot(40);
  premiereEnDessous[0].Devoir = 1;
  premiereEnDessous[0].Eleve = 100;
  lots.push_back(premiereEnDessous);
  auto echangees = lot(parBloc);
  std::swap(echangees[500], echangees[501]);
  lots.push_back(echangees);
  lots.push_back(lot(parBloc - 7));
  lots.push_back(lot(1));
  return TracerLots(t, lots, 2, 1, ParLot, Charger, Arret, false);
}

TEST(TableInd, DesLotsDeLaTailleDesBlocsRangentCommeLesAjoutsUnParUn) {
  for (const bool charger : {true, false})
    for (const bool arret : {false, true})
      for (const int32_t max : {0, 4500}) {
        SCOPED_TRACE(testing::Message() << "chargement " << charger << ", arrêt " << arret << ", max " << max);
        EXPECT_EQ(AjouterLotsDeNotes(true, charger, arret, max), AjouterLotsDeNotes(false, charger, arret, max));
      }
}

}  // namespace

namespace {

#pragma pack(push, 1)
struct Etiquette {
  uint32_t Id;
  uint8_t Longueur;
  char Texte[7];
};
#pragma pack(pop)

// A lot filling a storage chunk whole or but for its last records, its own last two records
// with a corrupt length byte: their comparisons read past them into the room after the chunk's
// records or into its unused records, which read as zeros whichever way the chunk was filled.
std::vector<uint32_t> RemplirUnBlocCorrompu(bool ParLot, uint32_t Manquants) {
  Etiquette* t = nullptr;
  CreerTable(t, 100, 2);
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->Id, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 1, false);
  DefinirCle(t, 2, 1, &t->Longueur, 8, ComparaisonString);
  std::vector<Etiquette> lot(EnregistrementsParBlocTable(t) - Manquants);
  for (uint32_t k = 0; k < lot.size(); ++k) {
    const bool corrompu = k + 2 >= lot.size();
    lot[k].Id = k + 1;
    lot[k].Longueur = corrompu ? 255 : 7;
    std::memcpy(lot[k].Texte, corrompu ? "\xbe\xbe\xbe\xbe\xbe\xbe\xbe" : "abcdefg", 7);
  }
  // The one before reads the last record's identifier where the last reads what follows it.
  lot.back().Id = 0x50505050;
  return TracerLots(t, {lot}, 2, 1, ParLot, true, false, false);
}

TEST(TableInd, UnBlocRempliParUnLotGardeSesOctetsLibresAZero) {
  for (const uint32_t manquants : {0u, 3u}) {
    SCOPED_TRACE(testing::Message() << manquants << " enregistrements libres");
    EXPECT_EQ(RemplirUnBlocCorrompu(true, manquants), RemplirUnBlocCorrompu(false, manquants));
  }
}

}  // namespace

namespace {

#pragma pack(push, 1)
struct Inscrit {
  uint32_t Id;  // unique
  uint8_t LongueurNom;
  char Nom[20];
  uint8_t LongueurPrenoms;
  char Prenoms[25];
  double Naissance;
  uint32_t Classe;
};
#pragma pack(pop)

struct PartieModele {
  std::size_t Decalage;
  uint32_t Longueur;
  FonctionComparaison Fonction;
};

// Indexes on names, as a school's pupils have them: 1 the id; 2 (name, first names, birth
// date) unique; 3 (name, first names, class); 4 (class, name, first names); 5 the name's first
// five characters.
const std::vector<std::vector<PartieModele>>& IndexInscrits() {
  static const std::vector<std::vector<PartieModele>> index = {
      {},
      {{offsetof(Inscrit, Id), 4, ComparaisonCardinaux}},
      {{offsetof(Inscrit, LongueurNom), 21, ComparaisonString},
       {offsetof(Inscrit, LongueurPrenoms), 26, ComparaisonString},
       {offsetof(Inscrit, Naissance), 8, ComparaisonDates}},
      {{offsetof(Inscrit, LongueurNom), 21, ComparaisonString},
       {offsetof(Inscrit, LongueurPrenoms), 26, ComparaisonString},
       {offsetof(Inscrit, Classe), 4, ComparaisonCardinaux}},
      {{offsetof(Inscrit, Classe), 4, ComparaisonCardinaux},
       {offsetof(Inscrit, LongueurNom), 21, ComparaisonString},
       {offsetof(Inscrit, LongueurPrenoms), 26, ComparaisonString}},
      {{offsetof(Inscrit, LongueurNom), 5, ComparaisonNString}},
  };
  return index;
}

Inscrit* CreerInscrits(int32_t Max = 0) {
  Inscrit* t = nullptr;
  CreerTable(t, Max, 5);
  const auto& index = IndexInscrits();
  for (uint32_t i = 1; i < index.size(); ++i) {
    DefinirIndex(t, i, static_cast<uint32_t>(index[i].size()), i <= 2);
    for (uint32_t k = 0; k < index[i].size(); ++k)
      DefinirCle(t, i, k + 1, reinterpret_cast<uint8_t*>(t) + index[i][k].Decalage, index[i][k].Longueur,
                 index[i][k].Fonction);
  }
  return t;
}

int ComparerInscrits(uint32_t Index, const Inscrit& a, const Inscrit& b) {
  for (const PartieModele& p : IndexInscrits()[Index]) {
    const int c = p.Fonction(reinterpret_cast<const uint8_t*>(&a) + p.Decalage,
                             reinterpret_cast<const uint8_t*>(&b) + p.Decalage, p.Longueur);
    if (c != 0) return c;
  }
  return 0;
}

void Nommer(Inscrit& r, const std::string& Nom, const std::string& Prenoms) {
  r.LongueurNom = static_cast<uint8_t>(std::min<std::size_t>(Nom.size(), 20));
  std::memcpy(r.Nom, Nom.data(), r.LongueurNom);
  r.LongueurPrenoms = static_cast<uint8_t>(std::min<std::size_t>(Prenoms.size(), 25));
  std::memcpy(r.Prenoms, Prenoms.data(), r.LongueurPrenoms);
}

// Names sharing their first characters (eight and more), differing in case only, accented
// capitals and small letters, a zero inside, the empty name, a name past the field.
Inscrit InscritAuHasard(std::mt19937& Alea, uint32_t Id) {
  static const std::string noms[] = {"Martin",     "MARTIN",        "martin",     "Martinez",   "MARTINEZ",
                                     "Martineau",  "Martinelli",    "MARTINELLI", "Martinel",   "MartinelA",
                                     "martinela",  "Martinelle",    "Mar",        "",           "\xC9lise",
                                     "\xE9lise",   "Elise",         "Le Martin",  "Martin-Dupont",
                                     std::string("Mar\0tin", 7),    std::string("Martin\0", 7),
                                     "Martinelli-Martinelli-Martin"};
  static const std::string prenoms[] = {"Anne",          "ANNE",          "Anne-Marie", "Anne-Marielle",
                                        "anne-marie",    "Jean",          "Jean-Baptiste",
                                        "JEAN-BAPTISTE", "Jean-Baptistin", ""};
  static const double naissances[] = {36000.0, 36000.5, -2.0, 40000.0};
  static const uint32_t classes[] = {0, 1, 2, 0xFFFFFFFF};
  Inscrit r{};
  r.Id = Id;
  Nommer(r, noms[Alea() % std::size(noms)], prenoms[Alea() % std::size(prenoms)]);
  if (Alea() % 40 == 0) r.LongueurNom = static_cast<uint8_t>(20 + Alea() % 12);  // corrupt, into the first names
  r.Naissance = naissances[Alea() % std::size(naissances)];
  r.Classe = classes[Alea() % std::size(classes)];
  return r;
}

// Pupils added one at a time before and within a load, with free numbers, refused duplicates
// and searches in the middle: every status, record number, search position, then each index's
// order, checked against the compare functions, and searches for keys stored or not.
std::vector<uint32_t> ChargerInscrits(bool EnBloc, uint32_t Nombre) {
  ChargementEnBloc = EnBloc;
  Inscrit* t = CreerInscrits();
  std::mt19937 alea(Nombre);
  std::vector<uint32_t> trace;
  uint32_t id = 0;
  auto ajouter = [&] {
    *t = InscritAuHasard(alea, ++id);
    AjouterEnregistrement(t);
    trace.insert(trace.end(), {static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t)});
  };
  for (int k = 0; k < 60; ++k) ajouter();
  for (uint32_t n : {2u, 9u, 10u, 33u}) {
    AllerAEnregistrement(t, n);
    SupprimerEnregistrement(t);
  }
  {
    ChargementTable chargement(t);
    for (uint32_t k = 0; k < Nombre / 2; ++k) ajouter();
    *t = InscritAuHasard(alea, 0);
    trace.push_back(ChercherCle(t, 3));
    trace.insert(trace.end(), {static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t), PositionDansIndex(t, 4)});
    for (uint32_t k = Nombre / 2; k < Nombre; ++k) ajouter();
    chargement.Terminer();
  }
  std::vector<std::pair<uint32_t, Inscrit>> vivants;
  for (uint32_t n = 1; n <= NumeroMaximalTable(t); ++n)
    if (const void* s = EnregistrementStocke(t, n)) vivants.push_back({n, *static_cast<const Inscrit*>(s)});
  const uint32_t nombre = NombreEnregistrements(t);
  EXPECT_EQ(nombre, vivants.size());
  for (uint32_t index = 1; index <= 5; ++index) {
    SCOPED_TRACE(testing::Message() << "index " << index);
    auto attendu = vivants;
    std::stable_sort(attendu.begin(), attendu.end(),
                     [&](const auto& a, const auto& b) { return ComparerInscrits(index, a.second, b.second) < 0; });
    for (uint32_t p = 1; p <= nombre; ++p) {
      trace.push_back(NumeroAPositionIndex(t, index, p));
      EXPECT_EQ(trace.back(), attendu[p - 1].first) << "position " << p;
    }
    for (int k = 0; k < 200; ++k) {
      const Inscrit cle = k % 2 == 0 ? vivants[alea() % vivants.size()].second : InscritAuHasard(alea, alea() % 3000);
      const auto premier = std::partition_point(attendu.begin(), attendu.end(), [&](const auto& e) {
        return ComparerInscrits(index, e.second, cle) < 0;
      });
      *t = cle;
      const uint32_t position = ChercherCle(t, index);
      trace.insert(trace.end(), {position, static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t)});
      EXPECT_EQ(position, static_cast<uint32_t>(premier - attendu.begin()) + 1) << "recherche " << k;
    }
  }
  DetruireTable(t);
  ChargementEnBloc = true;
  return trace;
}

TEST(TableInd, DesNomsProchesSeRangentEnBlocCommeUnParUn) {
  for (const uint32_t nombre : {100u, 3000u}) {
    SCOPED_TRACE(testing::Message() << nombre << " élèves");
    const std::vector<uint32_t> unParUn = ChargerInscrits(false, nombre);
    const std::vector<uint32_t> enBloc = ChargerInscrits(true, nombre);
    ASSERT_EQ(enBloc.size(), unParUn.size());
    const auto ecart = std::mismatch(enBloc.begin(), enBloc.end(), unParUn.begin());
    EXPECT_TRUE(ecart.first == enBloc.end()) << "élément " << (ecart.first - enBloc.begin());
  }
}

// Lots of pupils whose names share their first eight characters and differ in case, each lot
// above the former ones and shuffled; then lots that cannot go at the end (two names equal but
// for case, a name equal to a stored one but for case, a smallest name below the stored ones):
// by AjouterEnregistrements or one at a time, every status, current record, buffer, index
// order and stored byte alike.
std::vector<uint32_t> AjouterLotsDeNoms(bool ParLot, bool Charger, bool Arret) {
  Inscrit* t = CreerInscrits();
  std::mt19937 alea(17);
  uint32_t id = 0;
  auto casse = [&](std::string s) {
    for (char& c : s)
      if (alea() % 2 == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
  };
  auto lot = [&](char Lot, uint32_t Nombre) {
    std::vector<Inscrit> l;
    for (uint32_t k = 0; k < Nombre; ++k) {
      Inscrit r{};
      r.Id = ++id;
      const std::string suite = {Lot, static_cast<char>('a' + k / 26), static_cast<char>('a' + k % 26)};
      Nommer(r, casse("martinel" + suite), casse(k % 3 == 0 ? "jean-baptiste" : "anne"));
      r.Naissance = 36000.0 + k % 4;
      r.Classe = k % 5;
      l.push_back(r);
    }
    std::shuffle(l.begin(), l.end(), alea);
    return l;
  };
  std::vector<std::vector<Inscrit>> lots;
  lots.push_back(lot('b', 300));
  lots.push_back(lot('c', 40));
  auto casseSeule = lot('d', 30);
  Nommer(casseSeule[7], casse(std::string(casseSeule[3].Nom, casseSeule[3].LongueurNom)),
         std::string(casseSeule[3].Prenoms, casseSeule[3].LongueurPrenoms));
  casseSeule[7].Naissance = casseSeule[3].Naissance;
  lots.push_back(casseSeule);
  auto dejaTenu = lot('e', 20);
  dejaTenu[5] = lots[1][4];
  dejaTenu[5].Id = ++id;
  Nommer(dejaTenu[5], casse(std::string(dejaTenu[5].Nom, dejaTenu[5].LongueurNom)),
         std::string(dejaTenu[5].Prenoms, dejaTenu[5].LongueurPrenoms));
  lots.push_back(dejaTenu);
  auto plusPetit = lot('f', 20);
  Nommer(plusPetit[9], "MARTINELAAA", "Anne");
  lots.push_back(plusPetit);
  lots.push_back(lot('g', 200));
  return TracerLots(t, lots, 5, 2, ParLot, Charger, Arret, false);
}

TEST(TableInd, UnLotDeNomsProchesSeRangeCommeLesAjoutsUnParUn) {
  for (const bool charger : {true, false})
    for (const bool arret : {false, true}) {
      SCOPED_TRACE(testing::Message() << "chargement " << charger << ", arrêt " << arret);
      EXPECT_EQ(AjouterLotsDeNoms(true, charger, arret), AjouterLotsDeNoms(false, charger, arret));
    }
}

}  // namespace

namespace {

// Byte runs of two and four bytes sort byte by byte, the first byte first, as their compare
// functions do, alone or after a number, whether added one at a time or in a load.
TEST(TableInd, UneSuiteDOctetsSeRangeOctetParOctet) {
#pragma pack(push, 1)
  struct Octets {
    uint8_t Deux[2];
    uint8_t Quatre[4];
    uint32_t Groupe;
  };
#pragma pack(pop)
  for (const bool charger : {false, true}) {
    SCOPED_TRACE(charger ? "chargement" : "un par un");
    Octets* t = nullptr;
    CreerTable(t, 0, 3);
    DefinirIndex(t, 1, 1, false);
    DefinirCle(t, 1, 1, &t->Deux, 2, ComparaisonCaracteres);
    DefinirIndex(t, 2, 1, false);
    DefinirCle(t, 2, 1, &t->Quatre, 4, ComparaisonCaracteresInverses);
    DefinirIndex(t, 3, 2, false);
    DefinirCle(t, 3, 1, &t->Groupe, 4, ComparaisonCardinaux);
    DefinirCle(t, 3, 2, &t->Quatre, 4, ComparaisonCaracteres);
    std::vector<Octets> fiches;
    std::mt19937 alea(2);
    for (int k = 0; k < 300; ++k) {
      Octets o{};
      for (uint8_t& c : o.Deux) c = static_cast<uint8_t>(alea() % 3 == 0 ? 0x80 + alea() % 3 : alea() % 3);
      for (uint8_t& c : o.Quatre) c = static_cast<uint8_t>(alea() % 3 == 0 ? 0xFF - alea() % 2 : alea() % 3);
      o.Groupe = alea() % 3;
      fiches.push_back(o);
    }
    {
      std::optional<ChargementTable> chargement;
      if (charger) chargement.emplace(t);
      for (const Octets& o : fiches) {
        *t = o;
        AjouterEnregistrement(t);
      }
    }
    const auto comparer = [](uint32_t Index, const Octets& x, const Octets& y) {
      if (Index == 1) return ComparaisonCaracteres(x.Deux, y.Deux, 2);
      if (Index == 2) return ComparaisonCaracteresInverses(x.Quatre, y.Quatre, 4);
      const int c = ComparaisonCardinaux(&x.Groupe, &y.Groupe, 4);
      return c != 0 ? c : ComparaisonCaracteres(x.Quatre, y.Quatre, 4);
    };
    for (uint32_t index = 1; index <= 3; ++index) {
      std::vector<uint32_t> attendu(fiches.size());
      for (uint32_t n = 0; n < attendu.size(); ++n) attendu[n] = n + 1;
      std::stable_sort(attendu.begin(), attendu.end(),
                       [&](uint32_t a, uint32_t b) { return comparer(index, fiches[a - 1], fiches[b - 1]) < 0; });
      std::vector<uint32_t> ordre;
      for (uint32_t p = 1; p <= attendu.size(); ++p) ordre.push_back(NumeroAPositionIndex(t, index, p));
      EXPECT_EQ(ordre, attendu) << "index " << index;
      // Every record found by its own key, first among its equals.
      for (uint32_t k = 0; k < fiches.size(); k += 7) {
        *t = fiches[k];
        const uint32_t p = ChercherCle(t, index);
        EXPECT_TRUE(p >= 1 && p <= attendu.size() && comparer(index, fiches[attendu[p - 1] - 1], fiches[k]) == 0 &&
                    (p == 1 || comparer(index, fiches[attendu[p - 2] - 1], fiches[k]) < 0))
            << "index " << index << ", fiche " << k + 1 << ", position " << p;
      }
    }
    DetruireTable(t);
  }
}

}  // namespace

namespace {

// The keys of every kind above, sorted at the end of a load, then searched for and added to
// one at a time: each search's position and status, each insert's place and every index's
// order as when the load went one record at a time (the entries' summaries made at the end
// of the load must be those a search or an insert makes).
std::vector<uint32_t> ChercherApresUnChargement(bool EnBloc) {
  ChargementEnBloc = EnBloc;
  Melange* t = nullptr;
  CreerTable(t, 0, 4);
  DefinirIndex(t, 1, 3, false);
  DefinirCle(t, 1, 1, &t->Supprime, 1, ComparaisonBooleens);
  DefinirCle(t, 1, 2, &t->Service, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 3, &t->Date, 8, ComparaisonEntiersLongs);
  DefinirIndex(t, 2, 3, false);
  DefinirCle(t, 2, 1, &t->Date, 8, ComparaisonEntiersLongsInverses);
  DefinirCle(t, 2, 2, &t->Mot, 2, ComparaisonMots);
  DefinirCle(t, 2, 3, &t->Code, 3, ComparaisonCaracteresInverses);
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->Code, 2, ComparaisonCaracteres);
  DefinirCle(t, 3, 2, &t->Rangs, 16, ComparaisonEntiers);
  DefinirIndex(t, 4, 2, false);
  DefinirCle(t, 4, 1, &t->Code, 3, ComparaisonCaracteres);
  DefinirCle(t, 4, 2, &t->Rangs, 8, ComparaisonCardinauxInverses);
  std::mt19937 alea(11);
  const double dates[] = {45500.0, 45500.25, -3.5, 0.0, 45507.0};
  auto melange = [&] {
    Melange m{};
    m.Supprime = static_cast<uint8_t>(alea() % 4 == 0 ? 1 + alea() % 2 : 0);
    m.Service = alea() % 6 == 0 ? 0xFFFFFFF0u + alea() % 3 : alea() % 40;
    m.Date = dates[alea() % std::size(dates)];
    m.Mot = static_cast<uint16_t>(alea() % 3 == 0 ? 0xFFFF - alea() % 2 : alea() % 3);
    for (char& c : m.Code) c = static_cast<char>(alea() % 2 == 0 ? 'a' + alea() % 2 : 0xE9);
    int32_t rangs[4];
    for (int32_t& r : rangs) r = static_cast<int32_t>(alea() % 5) - 2;
    std::memcpy(m.Rangs, rangs, sizeof rangs);
    return m;
  };
  std::vector<Melange> stockes;
  {
    ChargementTable chargement(t);
    for (int k = 0; k < 3000; ++k) {
      stockes.push_back(melange());
      *t = stockes.back();
      AjouterEnregistrement(t);
    }
    chargement.Terminer();
  }
  std::vector<uint32_t> trace;
  for (int k = 0; k < 600; ++k) {
    const uint32_t index = 1 + k % 4;
    *t = k % 3 == 0 ? melange() : stockes[alea() % stockes.size()];
    if (k % 5 == 0) {
      AjouterEnregistrement(t);
      trace.insert(trace.end(), {static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t), PositionDansIndex(t, index)});
    } else {
      trace.insert(trace.end(), {ChercherCle(t, index), static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t)});
    }
  }
  const uint32_t nombre = NombreEnregistrements(t);
  for (uint32_t index = 1; index <= 4; ++index)
    for (uint32_t p = 1; p <= nombre; ++p) trace.push_back(NumeroAPositionIndex(t, index, p));
  DetruireTable(t);
  ChargementEnBloc = true;
  return trace;
}

TEST(TableInd, UnIndexTrieEnBlocSeCherchePuisSeCompleteCommeUnParUn) {
  const std::vector<uint32_t> unParUn = ChercherApresUnChargement(false);
  const std::vector<uint32_t> enBloc = ChercherApresUnChargement(true);
  ASSERT_EQ(enBloc.size(), unParUn.size());
  const auto ecart = std::mismatch(enBloc.begin(), enBloc.end(), unParUn.begin());
  EXPECT_TRUE(ecart.first == enBloc.end()) << "élément " << (ecart.first - enBloc.begin());
}

}  // namespace

// A table whose only unique index is two plain numbers tells where they lie, in the index's
// order; a table with another unique key (one number, a name, two numbers compared otherwise,
// a second unique index) does not.
TEST(TableInd, UneCleUniqueDeDeuxNombresSeDecrit) {
  struct Paire {
    uint32_t A;
    uint32_t B;
    char Nom[8];
  };
  struct Partie {
    std::size_t Decalage;
    uint32_t Longueur;
    FonctionComparaison Fonction;
  };
  struct Index {
    bool Unique;
    std::vector<Partie> Parties;
  };
  const Partie a{offsetof(Paire, A), 4, ComparaisonCardinaux}, b{offsetof(Paire, B), 4, ComparaisonCardinaux},
      nom{offsetof(Paire, Nom), 8, ComparaisonCaracteres};
  const struct {
    const char* Nom;
    std::vector<Index> Index_;
    bool Decrite;
    std::size_t Premier, Second;
  } cas[] = {
      {"deux nombres", {{true, {b, a}}, {false, {a}}}, true, offsetof(Paire, B), offsetof(Paire, A)},
      {"un nombre", {{true, {a}}, {false, {b}}}, false, 0, 0},
      {"un nombre et un nom", {{true, {a, nom}}, {false, {b}}}, false, 0, 0},
      {"deux nombres signés",
       {{true, {{offsetof(Paire, A), 4, ComparaisonEntiers}, {offsetof(Paire, B), 4, ComparaisonEntiers}}}, {false, {a}}},
       false, 0, 0},
      {"deux index uniques", {{true, {a, b}}, {true, {nom}}}, false, 0, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    Paire* t = nullptr;
    CreerTable(t, 0, static_cast<uint32_t>(c.Index_.size()));
    for (uint32_t i = 1; i <= c.Index_.size(); ++i) {
      const Index& x = c.Index_[i - 1];
      DefinirIndex(t, i, static_cast<uint32_t>(x.Parties.size()), x.Unique);
      for (uint32_t k = 1; k <= x.Parties.size(); ++k) {
        const Partie& p = x.Parties[k - 1];
        DefinirCle(t, i, k, reinterpret_cast<char*>(t) + p.Decalage, p.Longueur, p.Fonction);
      }
    }
    uint32_t premier = 99, second = 99;
    EXPECT_EQ(CleUniqueDeDeuxCardinaux(t, premier, second), c.Decrite);
    if (c.Decrite) {
      EXPECT_EQ(premier, c.Premier);
      EXPECT_EQ(second, c.Second);
    }
    DetruireTable(t);
  }
}

namespace {

#pragma pack(push, 1)
struct NoteLue {
  uint32_t Eleve;
  uint32_t Devoir;
  uint8_t LongueurNom;
  char Nom[15];
};
#pragma pack(pop)

// Grades of 30 classes of 25 pupils, 100 assignments a class numbered across a 16-bit digit's
// end (65,000 on), pupils' names sharing their first 13 characters. Index 1: assignment then
// pupil, unique; index 2: pupil then assignment; index 3: the name.
std::vector<NoteLue> NotesDeClasses() {
  std::vector<NoteLue> notes;
  for (uint32_t classe = 0; classe < 30; ++classe)
    for (uint32_t j = 0; j < 100; ++j)
      for (uint32_t e = 0; e < 25; ++e) {
        NoteLue n{};
        n.Eleve = classe * 25 + e + 1;
        n.Devoir = 65000 + classe * 100 + j;
        const std::string nom = "martinez-lefe" + std::string{static_cast<char>('a' + (n.Eleve * 7) % 26),
                                                                static_cast<char>('a' + n.Eleve % 26)};
        n.LongueurNom = static_cast<uint8_t>(nom.size());
        std::memcpy(n.Nom, nom.data(), nom.size());
        notes.push_back(n);
      }
  return notes;
}

// Whether A's key on index i sorts before B's; equal keys keep the order records came in.
bool AvantSurIndex(uint32_t i, const NoteLue& A, const NoteLue& B) {
  const auto paire = [](uint32_t a, uint32_t b) { return (uint64_t{a} << 32) | b; };
  if (i == 1) return paire(A.Devoir, A.Eleve) < paire(B.Devoir, B.Eleve);
  if (i == 2) return paire(A.Eleve, A.Devoir) < paire(B.Eleve, B.Devoir);
  return ComparaisonString(&A.LongueurNom, &B.LongueurNom, 16) < 0;
}

// The same grades arriving in orders that no index follows (or that only the first one does),
// loaded in lots as a reader adds them: each index lists them as a sort of the arrival order by
// its key does, equal keys in arrival order, and finds each of them by its key.
TEST(TableInd, DesIndexSeConstruisentJustesQuelQueSoitLOrdreDArrivee) {
  const std::vector<NoteLue> reference = NotesDeClasses();
  std::mt19937 alea(11);
  std::vector<std::pair<const char*, std::vector<NoteLue>>> ordres;
  ordres.emplace_back("devoir puis élève", reference);
  std::vector<NoteLue> saisie = reference;  // a year of typing: the j-th assignment of every class in turn
  std::stable_sort(saisie.begin(), saisie.end(),
                   [](const NoteLue& a, const NoteLue& b) { return (a.Devoir - 65000) % 100 < (b.Devoir - 65000) % 100; });
  ordres.emplace_back("saisie de l'année", saisie);
  ordres.emplace_back("à rebours", std::vector<NoteLue>(reference.rbegin(), reference.rend()));
  std::vector<NoteLue> eleves = reference;
  std::stable_sort(eleves.begin(), eleves.end(), [](const NoteLue& a, const NoteLue& b) { return AvantSurIndex(2, a, b); });
  ordres.emplace_back("élève puis devoir", eleves);
  std::vector<NoteLue> melange = reference;
  std::shuffle(melange.begin(), melange.end(), alea);
  ordres.emplace_back("au hasard", melange);
  for (const auto& [nom, arrivee] : ordres) {
    SCOPED_TRACE(nom);
    NoteLue* t = nullptr;
    CreerTable(t, 0, 3);
    DefinirIndex(t, 1, 2, true);
    DefinirCle(t, 1, 1, &t->Devoir, 4, ComparaisonCardinaux);
    DefinirCle(t, 1, 2, &t->Eleve, 4, ComparaisonCardinaux);
    DefinirIndex(t, 2, 2, false);
    DefinirCle(t, 2, 1, &t->Eleve, 4, ComparaisonCardinaux);
    DefinirCle(t, 2, 2, &t->Devoir, 4, ComparaisonCardinaux);
    DefinirIndex(t, 3, 1, false);
    DefinirCle(t, 3, 1, &t->LongueurNom, 16, ComparaisonString);
    {
      ChargementTable chargement(t);
      constexpr uint32_t lot = 1365;
      for (uint32_t k = 0; k < arrivee.size(); k += lot) {
        const auto nombre = std::min<uint32_t>(lot, static_cast<uint32_t>(arrivee.size()) - k);
        ASSERT_EQ(AjouterEnregistrements(t, arrivee.data() + k, nombre, sizeof(NoteLue), nullptr, true), nombre);
      }
      chargement.Terminer();
    }
    ASSERT_EQ(NombreEnregistrements(t), arrivee.size());
    for (uint32_t i = 1; i <= 3; ++i) {
      std::vector<uint32_t> attendu(arrivee.size());
      for (uint32_t k = 0; k < attendu.size(); ++k) attendu[k] = k + 1;
      std::stable_sort(attendu.begin(), attendu.end(),
                       [&](uint32_t a, uint32_t b) { return AvantSurIndex(i, arrivee[a - 1], arrivee[b - 1]); });
      uint32_t ecart = 0;
      for (uint32_t p = 1; p <= attendu.size() && ecart == 0; ++p)
        if (NumeroAPositionIndex(t, i, p) != attendu[p - 1]) ecart = p;
      EXPECT_EQ(ecart, 0u) << "index " << i << ": premier écart à la position " << ecart;
    }
    for (uint32_t n = 1; n <= arrivee.size(); n += 997) {
      *t = arrivee[n - 1];
      ChercherCle(t, 1);
      EXPECT_EQ(StatutTable, StatutTrouve);
      EXPECT_EQ(NumeroEnregistrement(t), n);
      *t = arrivee[n - 1];
      ChercherCle(t, 2);
      EXPECT_EQ(NumeroEnregistrement(t), n);
    }
    DetruireTable(t);
  }
}

// A lot built where the table stores it and running past the end of a chunk, its keys among
// those held, goes in one record at a time: the chunk made on the way keeps the records already
// built in it, each lot's whole. The second lot starts Avant records before the chunk ends.
TEST(TableInd, UnLotConstruitEnPlaceGardeSesEnregistrementsDansLeBlocSuivant) {
  for (const uint32_t avant : {1u, 10u, 39u}) {
    SCOPED_TRACE(avant);
    Fiche* t = nullptr;
    CreerTable(t, 0, 2);
    DefinirIndex(t, 1, 1, true);
    DefinirCle(t, 1, 1, &t->Id, 4, ComparaisonCardinaux);
    DefinirIndex(t, 2, 1, true);
    DefinirCle(t, 2, 1, &t->Cle, 4, ComparaisonCardinaux);
    const uint32_t premiers = EnregistrementsParBlocTable(t) - avant, seconds = 40;
    ReserverEnregistrements(t, premiers + seconds);
    ChargementTable chargement(t);
    // Keys 2, 4, 6... then 1, 3, 5...: the second lot's keys fall among the first's.
    const auto cle = [premiers](uint32_t Id) { return Id <= premiers ? 2 * Id : 2 * (Id - premiers) - 1; };
    const auto poser = [t, &cle](uint32_t Premier, uint32_t Nombre) {
      auto* place = static_cast<Fiche*>(EmplacementsEnFin(t, Nombre));
      EXPECT_NE(place, nullptr);
      if (place == nullptr) return 0u;
      for (uint32_t k = 0; k < Nombre; ++k) place[k] = {Premier + k, cle(Premier + k), 7};
      return AjouterEnregistrements(t, place, Nombre, sizeof(Fiche), nullptr, true);
    };
    EXPECT_EQ(poser(1, premiers), premiers);
    EXPECT_EQ(poser(premiers + 1, seconds), seconds);
    chargement.Terminer();
    ASSERT_EQ(NombreEnregistrements(t), premiers + seconds);
    for (uint32_t id = 1; id <= premiers + seconds; ++id) {
      t->Cle = cle(id);
      ChercherCle(t, 2);
      ASSERT_EQ(StatutTable, StatutTrouve) << "clé " << cle(id);
      EXPECT_EQ(t->Id, id);
      EXPECT_EQ(NumeroEnregistrement(t), id);
    }
    DetruireTable(t);
  }
}


namespace {

// What a table holds and shows, for comparing two states of it: every number up to the highest
// live one with its stored bytes (empty for a free number), each index's order, the current
// record and the buffer.
struct EtatTable {
  std::vector<std::vector<uint8_t>> Stockes;
  std::vector<std::vector<uint32_t>> Ordres;
  uint32_t Courant = 0;
  std::vector<uint8_t> Tampon;
  bool operator==(const EtatTable&) const = default;
};

EtatTable Etat(void* T) {
  EtatTable e;
  const auto taille = static_cast<std::size_t>(TailleEnregistrementTable(T));
  for (uint32_t n = 1; n <= NumeroMaximalTable(T); ++n) {
    const auto* r = static_cast<const uint8_t*>(EnregistrementStocke(T, n));
    e.Stockes.emplace_back(r != nullptr ? std::vector<uint8_t>(r, r + taille) : std::vector<uint8_t>{});
  }
  const uint32_t nombre = NombreEnregistrements(T);
  for (uint32_t i = 0; i <= NombreIndexTable(T); ++i) {
    std::vector<uint32_t> ordre;
    for (uint32_t p = 1; p <= nombre; ++p) ordre.push_back(NumeroAPositionIndex(T, i, p));
    e.Ordres.push_back(ordre);
  }
  e.Courant = NumeroEnregistrement(T);
  const auto* tampon = static_cast<const uint8_t*>(T);
  e.Tampon.assign(tampon, tampon + taille);
  return e;
}

}  // namespace

// Random runs of every kind of change (adds at the end, into free numbers and by lots, deletes
// of the highest records and of others, key changes), undone: the table is back record for record,
// number for number, index for index, and takes the next records as it would have.
TEST_F(TableFiches, UnJournalAnnuleRemetLaTableCommeElleEtait) {
  std::mt19937 alea(20261217);
  auto tirer = [&](uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(alea); };
  for (int serie = 0; serie < 40; ++serie) {
    SCOPED_TRACE(serie);
    DetruireTable(T);
    SetUp();
    uint32_t prochain = 1;
    for (; prochain <= 4 * 900; prochain += 4) Ajouter(prochain, prochain / 3);
    // Free numbers, a few below the highest record.
    for (uint32_t k = 0; k < 30; ++k) Supprimer(1 + tirer(NumeroMaximalTable(T)));
    if (serie % 2 == 1) PreparerChangements(T);
    AllerAEnregistrement(T, NumeroMaximalTable(T) / 2);
    const EtatTable avant = Etat(T);
    const int32_t statut = StatutTable;
    {
      JournalTables journal;
      for (int pas = 0; pas < 12; ++pas) {
        const uint32_t nombre = NombreEnregistrements(T);
        switch (tirer(6)) {
          case 0: {
            std::vector<Fiche> lot;
            for (uint32_t k = 0, n = 1 + tirer(300); k < n; ++k, prochain += 4) lot.push_back({prochain, prochain / 3, k});
            AjouterEnregistrements(T, lot.data(), static_cast<uint32_t>(lot.size()), sizeof(Fiche));
            break;
          }
          case 1:
            Ajouter(tirer(2) == 0 ? (prochain += 4) : 4 * tirer(nombre) + 2, tirer(2000));
            break;
          case 2:  // the highest records, leaving the free numbers below them
            for (uint32_t k = 0, n = 1 + tirer(60); k < n && NombreEnregistrements(T) > 0; ++k)
              Supprimer(NumeroMaximalTable(T));
            break;
          case 3:
            for (uint32_t k = 0, n = 1 + tirer(40); k < n; ++k) Supprimer(1 + tirer(NumeroMaximalTable(T)));
            break;
          default:
            AllerAEnregistrement(T, 1 + tirer(NumeroMaximalTable(T)));
            if (StatutTable != StatutTrouve) break;
            if (tirer(2) == 0) T->Cle = tirer(2000);
            if (tirer(3) == 0) T->Id = 4 * tirer(nombre) + 3;
            T->Valeur = tirer(100);
            ModifierEnregistrement(T);
        }
      }
      StatutTable = statut;
      EXPECT_TRUE(journal.Annuler());
    }
    EXPECT_EQ(StatutTable, statut);
    EXPECT_TRUE(Etat(T) == avant);
    for (uint32_t index = 0; index <= 2; ++index) ParcoursCommeLesPositions(T, index);
    // The same numbers taken next, and the same refusals.
    std::vector<uint32_t> numeros;
    for (uint32_t k = 0; k < 40; ++k) numeros.push_back(Ajouter(prochain += 4, k));
    std::vector<uint32_t> attendus;
    for (uint32_t n = 1; attendus.size() < 40; ++n)
      if (n > avant.Stockes.size() || avant.Stockes[n - 1].empty()) attendus.push_back(n);
    EXPECT_EQ(numeros, attendus);
  }
}

// A journal follows the tables there when it begins: one created since is left as it is, one
// destroyed since is forgotten; a journal kept hands its changes to the one around it, one undone
// takes back only its own.
TEST(TableInd, UnJournalSuitLesTablesQuiLePrecedentEtSEmboite) {
  Fiche* a = nullptr;
  CreerTable(a, 0, 1);
  DefinirIndex(a, 1, 1, true);
  DefinirCle(a, 1, 1, &a->Id, 4, ComparaisonCardinaux);
  const auto ajouter = [](Fiche* t, uint32_t Id) {
    *t = {Id, 0, 0};
    AjouterEnregistrement(t);
  };
  for (uint32_t i = 1; i <= 5; ++i) ajouter(a, i);
  const EtatTable debut = Etat(a);
  Fiche* b = nullptr;
  {
    JournalTables exterieur;
    Fiche* c = nullptr;
    CreerTable(c, 0, 0);
    ajouter(c, 1);
    {
      JournalTables interieur;
      EXPECT_TRUE(interieur.Suit(a));
      EXPECT_TRUE(interieur.Suit(c));
      ajouter(a, 6);
      ajouter(c, 2);
    }
    const EtatTable milieu = Etat(a);
    {
      JournalTables interieur;
      ajouter(a, 7);
      CreerTable(b, 0, 0);
      ajouter(b, 1);
      EXPECT_FALSE(interieur.Suit(b));
      EXPECT_TRUE(interieur.Annuler());
    }
    EXPECT_TRUE(Etat(a) == milieu);
    EXPECT_EQ(NombreEnregistrements(b), 1u);
    // c goes: the outer journal forgets it.
    DetruireTable(c);
    EXPECT_FALSE(exterieur.Suit(c));
    EXPECT_TRUE(exterieur.Annuler());
  }
  EXPECT_TRUE(Etat(a) == debut);
  EXPECT_EQ(NombreEnregistrements(b), 1u);
  DetruireTable(a);
  DetruireTable(b);
}

}  // namespace

namespace {

// A table of names: a unique name, a unique rank, and a group with the name.
Nomme* TableDeNoms(int32_t Max) {
  Nomme* t = nullptr;
  CreerTable(t, Max, 3);
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->Nom, 12, ComparaisonCaracteres);
  DefinirIndex(t, 2, 1, true);
  DefinirCle(t, 2, 1, &t->Rang, 4, ComparaisonCardinaux);
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->Groupe, 2, ComparaisonMots);
  DefinirCle(t, 3, 2, &t->Nom, 12, ComparaisonCaracteres);
  return t;
}

// Lots added outside a load to a table of names with free numbers scattered below its highest
// record: lots that fill them and go past the end, with names and ranks already held, a name
// twice within the lot, a lot in storage order on a third index, a table running full; by
// AjouterEnregistrements or one at a time (the first refusal ending a lot when Arret): every
// status, the current record, the buffer, each index's order and the stored bytes.
std::vector<uint32_t> AjouterLotsDansDesNumerosLibres(bool ParLot, int32_t Max, bool Arret) {
  Nomme* t = TableDeNoms(Max);
  // Names sharing their first eight characters, so that the summary alone never orders them.
  const auto fiche = [](uint32_t Cle, uint32_t Rang, uint16_t Groupe) {
    Nomme n{};
    const std::string nom = "commun__" + std::to_string(1000 + Cle);
    std::memcpy(n.Nom, nom.data(), 12);
    n.Rang = Rang;
    n.Groupe = Groupe;
    return n;
  };
  std::mt19937 alea(20261218);
  const auto tirer = [&](uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(alea); };
  for (uint32_t k = 0; k < 700; ++k) {
    *t = fiche(2 * k, 10 * k, static_cast<uint16_t>(k / 7));
    AjouterEnregistrement(t);
  }
  for (uint32_t k = 0; k < 160; ++k) {
    AllerAEnregistrement(t, 1 + tirer(650));
    if (StatutTable == StatutTrouve) SupprimerEnregistrement(t);
  }
  std::vector<std::vector<Nomme>> lots;
  std::vector<Nomme> entre;  // among the names held, ranks in no order, more than the free numbers
  for (uint32_t k = 0; k < 220; ++k)
    entre.push_back(fiche(2 * tirer(700) + 1, 7001 + 13 * ((k * 37) % 220), static_cast<uint16_t>(tirer(5))));
  std::sort(entre.begin(), entre.end(), [](const Nomme& a, const Nomme& b) { return std::memcmp(a.Nom, b.Nom, 12) < 0; });
  entre.erase(std::unique(entre.begin(), entre.end(),
                          [](const Nomme& a, const Nomme& b) { return std::memcmp(a.Nom, b.Nom, 12) == 0; }),
              entre.end());
  std::shuffle(entre.begin(), entre.end(), alea);
  lots.push_back(entre);
  std::vector<Nomme> tenus;  // names and ranks the table holds, among new ones
  for (uint32_t k = 0; k < 90; ++k) tenus.push_back(fiche(3000 + k, 20000 + k, static_cast<uint16_t>(k % 3)));
  tenus[10] = fiche(2 * 650, 1, 0);       // a name held
  tenus[40].Rang = 10 * 660;              // a rank held
  tenus[89] = fiche(2 * 690, 20089, 1);   // a name held, last
  lots.push_back(tenus);
  std::vector<Nomme> deuxFois;  // a name twice within the lot
  for (uint32_t k = 0; k < 80; ++k) deuxFois.push_back(fiche(4000 + k, 30000 + k, 9));
  deuxFois[50] = deuxFois[20];
  deuxFois[50].Rang = 30050;
  lots.push_back(deuxFois);
  std::vector<Nomme> enFin;  // after every record held on each index
  for (uint32_t k = 0; k < 70; ++k) enFin.push_back(fiche(5000 + k, 40000 + k, 500));
  lots.push_back(enFin);
  return TracerLots(t, lots, 3, 3, ParLot, false, Arret, false, true);
}

TEST(TableInd, DesLotsDansDesNumerosLibresSeRangentCommeLesAjoutsUnParUn) {
  for (const bool arret : {false, true})
    for (const int32_t max : {0, 900, 1000}) {
      SCOPED_TRACE(testing::Message() << "arrêt " << arret << ", max " << max);
      EXPECT_EQ(AjouterLotsDansDesNumerosLibres(true, max, arret), AjouterLotsDansDesNumerosLibres(false, max, arret));
    }
}

}  // namespace

namespace {

// A table of names (a unique name whose summary never orders it alone, a unique rank, a group
// with the name) whose indexes follow storage or, Desordre, not all of them; with their entries
// made first or not (Entrees). Then the records Retires(table) deleted by SupprimerEnregistrements
// or one at a time, and names added again: the stored bytes, each index's order and whether it
// is known to follow storage, the current record, the status and the numbers the adds take.
std::vector<uint32_t> SupprimerDesNoms(bool ParLot, uint32_t Nombre, bool Desordre, bool Entrees,
                                       const std::function<std::vector<uint32_t>(uint32_t)>& Retires) {
  Nomme* t = TableDeNoms(0);
  const auto nommer = [&](uint32_t Cle, uint32_t Rang, uint16_t Groupe) {
    *t = Nomme{};
    const std::string nom = "commun_" + std::to_string(10000 + Cle);
    std::memcpy(t->Nom, nom.data(), 12);
    t->Rang = Rang;
    t->Groupe = Groupe;
    AjouterEnregistrement(t);
  };
  for (uint32_t k = 0; k < Nombre; ++k) nommer(4 * k, Desordre ? (k * 7919) % Nombre : k, static_cast<uint16_t>(k / 9));
  if (Desordre)
    for (uint32_t n = 3; n <= Nombre; n += 11) {
      AllerAEnregistrement(t, n);
      t->Groupe = static_cast<uint16_t>(n % 5);
      ModifierEnregistrement(t);
    }
  if (Entrees) PreparerChangements(t);
  const std::vector<uint32_t> retires = Retires(Nombre);
  if (ParLot) {
    SupprimerEnregistrements(t, retires);
  } else {
    for (uint32_t n : retires) {
      if (EnregistrementStocke(t, n) == nullptr) continue;
      AllerAEnregistrement(t, n);
      SupprimerEnregistrement(t);
    }
  }
  std::vector<uint32_t> trace = {static_cast<uint32_t>(StatutTable), NumeroEnregistrement(t)};
  for (uint32_t i = 1; i <= 3; ++i) trace.push_back(IndexEnOrdreDeStockage(t, i));
  for (uint32_t k = 0; k < 40; ++k) {
    nommer(4 * (k * 97 % Nombre) + 1, Nombre + k, static_cast<uint16_t>(k % 4));
    trace.push_back(NumeroEnregistrement(t));
  }
  const EtatTable etat = Etat(t);
  for (const auto& r : etat.Stockes) trace.insert(trace.end(), r.begin(), r.end());
  for (const auto& o : etat.Ordres) trace.insert(trace.end(), o.begin(), o.end());
  DetruireTable(t);
  return trace;
}

TEST(TableInd, DesSuppressionsEnLotLaissentLaTableCommeUneParUne) {
  const std::function<std::vector<uint32_t>(uint32_t)> chaqueSeptieme = [](uint32_t Nombre) {
    std::vector<uint32_t> r;
    for (uint32_t n = Nombre; n >= 1; n -= std::min(n, 7u)) r.push_back(n);
    return r;
  };
  const std::function<std::vector<uint32_t>(uint32_t)> quelques = [](uint32_t Nombre) {
    return std::vector<uint32_t>{Nombre / 3, 17, Nombre / 2 + 1, 17, Nombre + 5};
  };
  const std::function<std::vector<uint32_t>(uint32_t)> leHautEtDessous = [](uint32_t Nombre) {
    std::vector<uint32_t> r;
    for (uint32_t n = Nombre - 300; n <= Nombre; ++n) r.push_back(n);
    for (uint32_t n = 5; n < Nombre - 300; n += 97) r.push_back(n);
    return r;
  };
  const std::function<std::vector<uint32_t>(uint32_t)> tous = [](uint32_t Nombre) {
    std::vector<uint32_t> r;
    for (uint32_t n = 1; n <= Nombre; ++n) r.push_back(n);
    return r;
  };
  const std::function<std::vector<uint32_t>(uint32_t)> auHasard = [](uint32_t Nombre) {
    std::mt19937 alea(1812);
    std::vector<uint32_t> r;
    for (uint32_t n = 1; n <= Nombre; ++n)
      if (alea() % 2 == 0) r.push_back(n);
    std::shuffle(r.begin(), r.end(), alea);
    return r;
  };
  const struct {
    const char* Nom;
    uint32_t Nombre;
    const std::function<std::vector<uint32_t>(uint32_t)>& Retires;
  } cas[] = {
      {"un sur sept", 3000, chaqueSeptieme}, {"quelques-uns, un deux fois, un absent", 20000, quelques},
      {"le haut et dessous", 2000, leHautEtDessous}, {"tous", 1500, tous}, {"au hasard", 2500, auHasard},
  };
  for (const auto& c : cas)
    for (const bool desordre : {false, true})
      for (const bool entrees : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.Nom << ", désordre " << desordre << ", entrées " << entrees);
        EXPECT_EQ(SupprimerDesNoms(true, c.Nombre, desordre, entrees, c.Retires),
                  SupprimerDesNoms(false, c.Nombre, desordre, entrees, c.Retires));
      }
}

// Deletions by lot undone: the table is back as it was, and takes the next records as it would have.
TEST_F(TableFiches, DesSuppressionsEnLotSAnnulent) {
  for (uint32_t k = 1; k <= 1200; ++k) Ajouter(4 * k, (k * 31) % 1200);
  PreparerChangements(T);
  const EtatTable avant = Etat(T);
  {
    JournalTables journal;
    std::vector<uint32_t> retires;
    for (uint32_t n = 1; n <= 1200; n += 3) retires.push_back(n);
    for (uint32_t n = 1150; n <= 1200; ++n) retires.push_back(n);
    SupprimerEnregistrements(T, retires);
    EXPECT_EQ(NombreEnregistrements(T), 1200u - 400u - 34u);
    EXPECT_TRUE(journal.Annuler());
  }
  EXPECT_TRUE(Etat(T) == avant);
  for (uint32_t index = 0; index <= 2; ++index) ParcoursCommeLesPositions(T, index);
  EXPECT_EQ(Ajouter(5000, 1), 1201u);
}

}  // namespace
