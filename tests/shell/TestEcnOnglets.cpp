#include "EcnOnglets.h"
#include "VekPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Areas and lists whose operations write what they are asked into a journal.
class Repartiteur : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint8_t i = 1; i <= 5; ++i) {
      DescripteurOnglet d;
      d.Afficher = [this, i](QWidget*, int32_t s) {
        Journal.push_back("A" + std::to_string(i) + "." + std::to_string(s));
        OngletCourant = i;
        DescripteursOnglets[i].DernierSousOnglet = s;
      };
      d.Masquer = [this, i] {
        if (OngletCourant != i) return;
        Journal.push_back("M" + std::to_string(i));
        OngletCourant = 0;
      };
      d.Rafraichir = [this, i](uint8_t a) { Journal.push_back("R" + std::to_string(i) + "." + std::to_string(a)); };
      OperationsOnglets[i] = d;

      DescripteurListeRessource l;
      l.Activer = [this, i](TVekPanel*, uint8_t) { Journal.push_back("LA" + std::to_string(i)); };
      l.Desactiver = [this, i] { Journal.push_back("LD" + std::to_string(i)); };
      l.Rafraichir = [this, i] { Journal.push_back("LR" + std::to_string(i)); };
      OperationsListesRessources[i] = l;
    }
    InitialiserOnglets();
    Journal.clear();
  }
  void TearDown() override {
    LibererOnglets();
    for (auto& d : OperationsOnglets) d = DescripteurOnglet{};
    for (auto& l : OperationsListesRessources) l = DescripteurListeRessource{};
  }
  std::vector<std::string> Journal;
};

TEST_F(Repartiteur, ChargementMontreLaPremiereZone) {
  EXPECT_EQ(OngletCourant, 1);
  EXPECT_EQ(DescripteursOnglets[3].Couleur, 0x0080FFu);
}

TEST_F(Repartiteur, PermuterOnglet) {
  struct Cas {
    uint8_t Onglet;
    int32_t SousOnglet;
    std::vector<std::string> Attendu;
  };
  const Cas cas[] = {
      {1, 0, {}},                 // already shown: nothing at all
      {1, 2, {"A1.2"}},           // another page of the current area: it is not hidden
      {3, 0, {"M1", "A3.0"}},
      {0, 0, {"M3"}},             // no area: every area hidden
      {4, 1, {"A4.1"}},
  };
  for (const Cas& c : cas) {
    Journal.clear();
    PermuterOnglet(c.Onglet, c.SousOnglet);
    EXPECT_EQ(Journal, c.Attendu) << int(c.Onglet) << "." << c.SousOnglet;
  }
}

TEST_F(Repartiteur, PermuterListeRessource) {
  PermuterListeRessource(3, nullptr, 0);
  EXPECT_EQ(Journal, (std::vector<std::string>{"LD1", "LD2", "LD3", "LD4", "LD5", "LA3", "LR3"}));
  Journal.clear();
  PermuterListeRessource(3, nullptr, 0);  // the same list: refreshed only
  EXPECT_EQ(Journal, (std::vector<std::string>{"LR3"}));
  Journal.clear();
  RafraichirAffichage(true, 0);
  RafraichirAffichage(false, 7);
  EXPECT_EQ(Journal, (std::vector<std::string>{"LR3", "R1.7"}));
  Journal.clear();
  FermerListeRessource();
  EXPECT_EQ(ListeRessourceCourante, 0);
  EXPECT_EQ(Journal.size(), 5u);
}

TEST_F(Repartiteur, UneEditionEnCoursEstAnnuleeAvantDeRafraichir) {
  int annulations = 0;
  AnnulerEditionEnCours = [&] {
    ++annulations;
    return true;
  };
  RafraichirAffichage(false, 0);
  RetaillerAffichage();
  EXPECT_EQ(annulations, 2);
  AnnulerEditionEnCours = [] { return false; };
}

TEST_F(Repartiteur, DechargementVideLesSelections) {
  AjouterElement(4, DescripteursListesRessources[5].Selection);
  LibererOnglets();
  EXPECT_EQ(OngletCourant, 0);
  EXPECT_EQ(DescripteursListesRessources[5].Selection.Nombre, 0u);
  InitialiserOnglets();
}

}  // namespace
