/*
 * Checks simulations: named sets of classes and subject coefficients kept apart from the real
 * coefficients of the classes. The helpers fill a table's buffer and then call the model, which
 * adds what the buffer holds and leaves the new record current. Lists are read back by moving to a
 * simulation and walking its records with a callback. The tests cover copying, refusal of a name
 * already taken, deletion, and the coefficient lookup for services.
 */
#include "EcoleServices.h"

#include "KalCoefficientGeneral.h"
#include "KalRelationClasseSimulation.h"
#include "KalSimulation.h"

namespace {

class Simulations : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
  }
  void TearDown() override {
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  // The buffer is cleared first so that nothing from the previous current record gets into the new
  // one. A refused name gives 0.
  static uint32_t Nouvelle(const char* Nom) {
    ViderSimulation(*TableSimulations);
    TableSimulations->Nom = Nom;
    return AjouterSimulation() ? NumeroEnregistrement(TableSimulations) : 0;
  }
  // Simulation and Classe are alternatives, with 0 for the unused one. The value travels in the
  // buffer and the key in the arguments. A failing ASSERT here leaves only this helper, and the
  // test goes on.
  static void Coefficient(uint32_t Matiere, uint32_t Simulation, uint32_t Classe, int16_t Valeur) {
    ViderCoefficientGeneral(*TableCoefficientsGeneraux);
    TableCoefficientsGeneraux->Coefficient = Valeur;
    ASSERT_TRUE(AjouterCoefficientGeneral(Matiere, Simulation, Classe));
  }
  static std::vector<std::pair<uint32_t, int16_t>> CoefficientsDe(uint32_t Simulation) {
    std::vector<std::pair<uint32_t, int16_t>> l;
    AllerAEnregistrement(TableSimulations, Simulation);
    // The walk makes each coefficient current before calling back, and the callback's false lets
    // it continue. The list is passed as an untyped pointer because the lambda captures nothing.
    ParcourirCoefficientsGenerauxDeLaSimulation(
        [](void* d) {
          static_cast<std::vector<std::pair<uint32_t, int16_t>>*>(d)->emplace_back(TableCoefficientsGeneraux->Matiere,
                                                                                   TableCoefficientsGeneraux->Coefficient);
          return false;
        },
        &l);
    return l;
  }
  // Gives the classes in walk order and leaves TableSimulations on the simulation asked for.
  static std::vector<uint32_t> ClassesDe(uint32_t Simulation) {
    std::vector<uint32_t> l;
    AllerAEnregistrement(TableSimulations, Simulation);
    ParcourirClassesDeLaSimulation(
        [](void* d) {
          static_cast<std::vector<uint32_t>*>(d)->push_back(NumeroEnregistrement(TableClasses));
          return false;
        },
        &l);
    return l;
  }
  InteractionReponses Interaction;
};

TEST_F(Simulations, DupliquerCopieClassesEtCoefficients) {
  const uint32_t s = Nouvelle("Essai");
  ASSERT_NE(s, 0u);
  ASSERT_TRUE(AjouterRelationClasseSimulation(ClasseA, s));
  ASSERT_TRUE(AjouterRelationClasseSimulation(ClasseB, s));
  EXPECT_FALSE(AjouterRelationClasseSimulation(ClasseB, s));  // already linked
  Coefficient(Anglais, s, 0, 512);
  Coefficient(Anglais, 0, ClasseA, 256);  // a class's real coefficient stays out of it
  ViderSimulation(*TableSimulations);
  TableSimulations->Nom = "Copie";
  // The new name comes from the buffer and the content from record s. On success the copy is
  // current, which is how its number is obtained next.
  ASSERT_TRUE(DupliquerSimulation(s));
  const uint32_t copie = NumeroEnregistrement(TableSimulations);
  EXPECT_NE(copie, s);
  EXPECT_EQ(ClassesDe(copie), (std::vector<uint32_t>{ClasseA, ClasseB}));
  // Only the 512 set for the simulation is copied. The 256 has simulation 0 and belongs to ClasseA
  // itself.
  EXPECT_EQ(CoefficientsDe(copie), (std::vector<std::pair<uint32_t, int16_t>>{{Anglais, 512}}));
  EXPECT_TRUE(ChercherRelationClasseSimulation(ClasseB, copie));
}

TEST_F(Simulations, DupliquerSousUnNomExistantNeCreeRien) {
  const uint32_t s = Nouvelle("Essai");
  ASSERT_TRUE(AjouterRelationClasseSimulation(ClasseA, s));
  Coefficient(Anglais, s, 0, 512);
  // All three counts are taken beforehand, so a refusal that left links or coefficients behind
  // would show.
  const uint32_t simulations = NombreSimulations(), liens = NombreRelationsClasseSimulation(),
                 coefficients = NombreCoefficientsGeneraux();
  ViderSimulation(*TableSimulations);
  TableSimulations->Nom = "Essai";
  EXPECT_FALSE(DupliquerSimulation(s));
  EXPECT_EQ(NombreSimulations(), simulations);
  EXPECT_EQ(NombreRelationsClasseSimulation(), liens);
  EXPECT_EQ(NombreCoefficientsGeneraux(), coefficients);
  EXPECT_EQ(Nouvelle("Essai"), 0u);
}

// Both simulations use the same class and subject, so a deletion keyed on either of these instead
// of the simulation would also damage the other one.
TEST_F(Simulations, SupprimerRetireCoefficientsEtLiens) {
  const uint32_t s = Nouvelle("Essai");
  const uint32_t autre = Nouvelle("Autre");
  ASSERT_TRUE(AjouterRelationClasseSimulation(ClasseA, s));
  ASSERT_TRUE(AjouterRelationClasseSimulation(ClasseA, autre));
  Coefficient(Anglais, s, 0, 512);
  Coefficient(Anglais, autre, 0, 768);
  AllerAEnregistrement(TableSimulations, s);
  SupprimerSimulation();
  EXPECT_EQ(NombreSimulations(), 1u);
  EXPECT_EQ(NombreRelationsClasseSimulation(), 1u);
  EXPECT_EQ(CoefficientsDe(autre), (std::vector<std::pair<uint32_t, int16_t>>{{Anglais, 768}}));
  EXPECT_FALSE(ChercherRelationClasseSimulation(ClasseA, s));
  // The class's simulations: only the one left.
  AllerAEnregistrement(TableClasses, ClasseA);
  std::vector<uint32_t> l;
  ParcourirSimulationsDeLaClasse(
      [](void* d) {
        static_cast<std::vector<uint32_t>*>(d)->push_back(NumeroEnregistrement(TableSimulations));
        return false;
      },
      &l);
  EXPECT_EQ(l, std::vector<uint32_t>{autre});
}

TEST_F(Simulations, UnServiceDeGroupeSurDeuxClassesNAQueLesCoefficientsDeSesParties) {
  DansGroupe(Yann, Latin);
  DansGroupe(Maiwenn, Latin);
  const uint32_t g = Service(Martin, Anglais, 0, Latin);
  ASSERT_NE(g, 0u);
  Coefficient(Anglais, 0, ClasseA, 512);
  Coefficient(Anglais, 0, ClasseB, 768);
  AllerAEnregistrement(TableServices, g);
  // The group covers ClasseA and ClasseB, so no single class can supply the coefficient and the
  // lookup fails. The argument 0 asks for real coefficients, not those of a simulation.
  EXPECT_FALSE(ChercherCoefficientGeneralDuService(0));
  // A failed lookup must leave the group service current, as the walk over its parts starts from
  // there.
  EXPECT_EQ(NumeroEnregistrement(TableServices), g);
  // Each per-class part has its class's coefficient.
  std::vector<int16_t> l;
  ParcourirPartiesDeClasse(
      [](void* d) {
        // During the walk the current service is a part with one class, so the lookup succeeds:
        // 512 for ClasseA, then 768 for ClasseB.
        if (ChercherCoefficientGeneralDuService(0))
          static_cast<std::vector<int16_t>*>(d)->push_back(TableCoefficientsGeneraux->Coefficient);
        return false;
      },
      &l);
  EXPECT_EQ(l, (std::vector<int16_t>{512, 768}));
  // Deleting the subject's coefficients leaves none.
  AllerAEnregistrement(TableMatieres, Anglais);
  SupprimerCoefficientsGenerauxDeLaMatiere();
  EXPECT_EQ(NombreCoefficientsGeneraux(), 0u);
}

}  // namespace
