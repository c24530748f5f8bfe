#include "EcnDonnees.h"

#include "EcnOnglets.h"
#include "KalProfesseur.h"

#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

struct CasDisposition {
  int32_t LargeurClient, HauteurUtile, LargeurVue, Defilement, Colonnes;
  int32_t LibreListe, MaxColonnes;
  QRect Titre, Liste, Vue;
};

TEST(DispositionDonnees, RegleDesVuesDeLaZone) {
  const CasDisposition cas[] = {
      // The list takes its columns' width plus the scroll bar allowance.
      {800, 500, 300, 20, 250, 490, 470, {5, 5, 790, 20}, {5, 30, 270, 470}, {500, 30, 300, 470}},
      // Columns wider than the room left: cut to what the columns may use.
      {800, 500, 300, 20, 900, 490, 470, {5, 5, 790, 20}, {5, 30, 490, 470}, {500, 30, 300, 470}},
      // The teachers' tab: no right-hand view, the whole width.
      {800, 500, 0, 20, 2000, 790, 770, {5, 5, 790, 20}, {5, 30, 790, 470}, {800, 30, 0, 470}},
      // No room at all: the list panel gets no width.
      {320, 300, 300, 20, 250, 20, 0, {5, 5, 310, 20}, {5, 30, 0, 270}, {20, 30, 300, 270}},
  };
  for (const CasDisposition& c : cas) {
    const DispositionDonnees d =
        CalculerDispositionDonnees(c.LargeurClient, c.HauteurUtile, c.LargeurVue, c.Defilement, c.Colonnes);
    EXPECT_EQ(d.LargeurLibreListe, c.LibreListe) << c.LargeurClient << " " << c.LargeurVue;
    EXPECT_EQ(d.LargeurMaxColonnes, c.MaxColonnes) << c.LargeurClient << " " << c.LargeurVue;
    EXPECT_EQ(d.HauteurZoneDroite, c.HauteurUtile - 20);
    EXPECT_EQ(d.Titre, c.Titre);
    EXPECT_EQ(d.Liste, c.Liste) << c.LargeurClient << " " << c.LargeurVue;
    EXPECT_EQ(d.Vue, c.Vue);
  }
}

class ZoneDonnees : public ::testing::Test {
 protected:
  void TearDown() override {
    MasquerOngletDonnees();
    delete FicheDonnees;
    FicheDonnees = nullptr;
    delete FicheAffichageDonnee;
    FicheAffichageDonnee = nullptr;
    ProfesseurCourant = 0;
    OngletCourant = 0;
    DescripteursOnglets[OngletRessources] = DescripteurOnglet{};
  }
};

TEST_F(ZoneDonnees, UnProfesseurNeVoitPasLOngletProfesseurs) {
  ProfesseurCourant = 2;
  AfficherOngletDonnees(nullptr, 1);
  ASSERT_NE(FicheDonnees, nullptr);
  EXPECT_EQ(OngletCourant, OngletRessources);
  EXPECT_FALSE(FicheDonnees->OngletDonnees->isTabVisible(1));
  EXPECT_EQ(FicheDonnees->OngletDonnees->currentIndex(), 2);  // "Classes"
  EXPECT_EQ(DescripteursOnglets[OngletRessources].DernierSousOnglet, 2);
}

TEST_F(ZoneDonnees, AuDelaDuDernierOngletOnRepartDuPremier) {
  AfficherOngletDonnees(nullptr, 7);
  EXPECT_EQ(FicheDonnees->OngletDonnees->currentIndex(), 4);
  // Shown again while current: the same form, another tab; the teachers' panel has no width.
  TFicheDonnees* avant = FicheDonnees;
  AfficherOngletDonnees(nullptr, 1);
  EXPECT_EQ(FicheDonnees, avant);
  EXPECT_EQ(FicheDonnees->OngletDonnees->tabText(1), "Professeurs");
  ASSERT_NE(FicheAffichageDonnee, nullptr);
  EXPECT_TRUE(FicheAffichageDonnee->Affichee);
  MasquerOngletDonnees();
  EXPECT_EQ(OngletCourant, 0);
  EXPECT_FALSE(FicheAffichageDonnee != nullptr && FicheAffichageDonnee->Affichee);
}

}  // namespace
