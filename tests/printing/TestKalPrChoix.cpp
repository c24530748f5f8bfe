#include "KalPrChoix.h"

#include "EcnOnglets.h"
#include "EcoleServices.h"
#include "KalShell.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Three classes (2nde A with two students, 2nde B with one, 1ere C with none today), two
// teachers (Martin teaching 2nde A and 2nde B) and the Latin group of two students.
class Documents : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
    const uint32_t anna = Eleve(103, "Anna", ClasseA);
    Dans(Yann, ClasseA, 300);
    Dans(anna, ClasseA, 301);
    Dans(Maiwenn, ClasseB, 302);
    DansGroupe(Yann, Latin);
    DansGroupe(Maiwenn, Latin);
    AllerAEnregistrement(TableProfesseurs, Durand);
    TableProfesseurs->Extrait = 1;
    ModifierEnregistrement(TableProfesseurs);
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    ASSERT_NE(Service(Martin, Anglais, ClasseA, 0), 0u);
    ASSERT_NE(Service(Martin, Anglais, ClasseB, 0), 0u);
  }
  void TearDown() override {
    for (auto& d : DescripteursListesRessources) LibererEnsemble(d.Selection);
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    NombreElevesChoisis = 0;
    VueClasses = VueGroupes = 1;
    VueReleveNotes = false;
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  static void Dans(uint32_t E, uint32_t C, uint32_t Id) {
    auto app = Zero<TypeRelationClasseEleve>();
    app.Identifiant = Id;
    app.Classe = C;
    app.Eleve = E;
    app.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, app);
  }
  static void Choisir(uint8_t Liste, std::initializer_list<uint32_t> Records) {
    for (uint32_t r : Records) AjouterElement(r, DescripteursListesRessources[Liste].Selection);
  }
  InteractionReponses Interaction;
};

TEST_F(Documents, ParOngletListeEtChoix) {
  Choisir(2, {Martin});
  Choisir(3, {ClasseA, ClasseC});
  Choisir(4, {Latin});
  Choisir(5, {Yann, Maiwenn});
  NombreElevesChoisis = 7;
  struct Cas {
    uint8_t Onglet, Liste, VueClasses, VueGroupes;
    bool Releve;
    uint32_t Selection, Extraction, Tout;
  };
  const Cas cas[] = {
      {1, 1, 1, 1, false, 0, 0, 1},  // one subject besides the reserved record
      {1, 2, 1, 1, false, 1, 1, 2},  // Durand is extracted
      {1, 3, 1, 1, false, 2, 0, 3},
      {1, 3, 2, 1, false, 7, 2, 3},  // student sheets: the pick list, then today's students
      {1, 4, 1, 1, false, 1, 0, 1},
      {1, 4, 1, 2, false, 7, 2, 2},
      {1, 5, 1, 1, false, 2, 2, 4},
      {2, 1, 1, 1, false, 0, 0, 0},
      {2, 2, 1, 1, false, 1, 1, 1},  // Martin alone has services
      {2, 3, 1, 1, false, 2, 2, 2},  // 2nde A and 2nde B
      {2, 4, 1, 1, false, 1, 1, 0},
      {2, 5, 1, 1, false, 0, 0, 0},
      {3, 3, 1, 1, true, 7, 2, 3},
      {3, 3, 1, 1, false, 0, 0, 0},
      {4, 2, 1, 1, false, 1, 1, 2},
      {4, 3, 1, 1, false, 1, 2, 3},
      {5, 0, 1, 1, false, 7, 2, 3},
      {5, 3, 1, 1, false, 7, 2, 3},
      {5, 5, 1, 1, false, 2, 2, 4},
      {5, 1, 1, 1, false, 0, 0, 0},
      {0, 1, 1, 1, false, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    OngletCourant = c.Onglet;
    ListeRessourceCourante = c.Liste;
    VueClasses = c.VueClasses;
    VueGroupes = c.VueGroupes;
    VueReleveNotes = c.Releve;
    const uint32_t attendu[3] = {c.Selection, c.Extraction, c.Tout};
    for (uint8_t choix = 0; choix < 3; ++choix)
      EXPECT_EQ(NombreDocumentsAImprimer(choix), attendu[choix])
          << "onglet " << int(c.Onglet) << " liste " << int(c.Liste) << " choix " << int(choix);
    EXPECT_EQ(NombreDocumentsAImprimer(3), 0u);
  }
}

TEST_F(Documents, AucuneMatiereSansAutreQueLaReservee) {
  EXPECT_FALSE(AucuneMatiere());
  AllerAEnregistrement(TableMatieres, Anglais);
  SupprimerEnregistrement(TableMatieres);
  OngletCourant = 1;
  ListeRessourceCourante = 1;
  EXPECT_EQ(NombreDocumentsAImprimer(2), 0u);
  EXPECT_TRUE(AucuneMatiere());
}

TEST_F(Documents, EnsemblesDuMoteurDeListes) {
  Choisir(2, {Durand, Martin});
  auto nomsDe = [](const TypeTableauIndices& e) {
    std::vector<QString> noms;
    for (uint32_t i = 1; i <= e.Nombre; ++i) {
      AllerAPosition(TableProfesseurs, 2, e[i]);
      noms.push_back(TableProfesseurs->Nom.EnQString());
    }
    return noms;
  };
  TypeTableauIndices e;
  ChoixDocuments = ChoixSelection;
  EXPECT_TRUE(EnsembleProfesseursAImprimer(e));
  EXPECT_EQ(e.Nombre, 2u);
  ChoixDocuments = ChoixExtraction;
  EXPECT_TRUE(EnsembleProfesseursAImprimer(e));
  EXPECT_EQ(nomsDe(e), (std::vector<QString>{u"Durand"_s}));
  ChoixDocuments = ChoixTout;
  EXPECT_TRUE(EnsembleProfesseursAImprimer(e));
  EXPECT_EQ(e.Nombre, 2u);
  EXPECT_EQ(EnsembleClassesAImprimer(e), true);
  EXPECT_EQ(e.Nombre, 3u);
  ChoixDocuments = ChoixExtraction;
  EXPECT_FALSE(EnsembleGroupesAImprimer(e));
  ChoixDocuments = ChoixSelection;
  LibererEnsemble(e);
}

TEST(ChoixDocuments, ValeursInitialesEtRemiseAZero) {
  EXPECT_EQ(AvecServicesSansNote, 1);
  ChoixDocuments = ChoixTout;
  NombreCopies = 12;
  ReinitialiserChoixDocuments();
  EXPECT_EQ(ChoixDocuments, ChoixSelection);
  EXPECT_EQ(NombreCopies, 1);
}

}  // namespace
