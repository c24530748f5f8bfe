#include "KalAffResultatSimulationDefinition.h"

#include "InteractionScriptee.h"
#include "KalCoefficientGeneral.h"
#include "KalEntite.h"
#include "KalFichier.h"
#include "KalSimulation.h"
#include "KalTables.h"
#include "TableInd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DefinitionSimulations : public ::testing::Test {
 protected:
  InteractionScriptee Interaction;

  void SetUp() override {
    CreerToutesTables();
    AjouterDonneesParDefaut();
    FixerInteraction(&Interaction);
    FixerMarquageBase([] {});
  }
  void TearDown() override {
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    DetruireToutesTables();
  }
  static uint32_t Nommee(const char* Nom, bool Verrouillee = false) {
    ViderSimulation(*TableSimulations);
    TableSimulations->Nom = Nom;
    TableSimulations->LectureSeule = Verrouillee ? 1 : 0;
    EXPECT_TRUE(AjouterSimulation()) << Nom;
    return NumeroEnregistrement(TableSimulations);
  }
  static std::vector<int16_t> Coefficients(uint32_t Simulation) {
    std::vector<int16_t> l;
    AllerAEnregistrement(TableSimulations, Simulation);
    ParcourirCoefficientsGenerauxDeLaSimulation(
        [](void* d) {
          static_cast<std::vector<int16_t>*>(d)->push_back(TableCoefficientsGeneraux->Coefficient);
          return false;
        },
        &l);
    return l;
  }
  static QString Nom(uint32_t Simulation) {
    AllerAEnregistrement(TableSimulations, Simulation);
    return StatutTable == StatutTrouve ? TableSimulations->Nom.EnQString() : QStringLiteral("?");
  }
};

// The first free number, two digits at least.
TEST_F(DefinitionSimulations, UneNouvelleSimulationPrendLePremierNumeroLibre) {
  Nommee("Simul 01");
  Nommee("Simul 03");
  EXPECT_EQ(Nom(CreerSimulationNumerotee()), QStringLiteral("Simul 02"));
  EXPECT_EQ(Nom(CreerSimulationNumerotee()), QStringLiteral("Simul 04"));
  for (int n = 5; n <= 99; ++n) ASSERT_NE(CreerSimulationNumerotee(), 0u);
  EXPECT_EQ(Nom(CreerSimulationNumerotee()), QStringLiteral("Simul 100"));
  EXPECT_EQ(NombreSimulations(), 100u);
}

TEST_F(DefinitionSimulations, UnDoublonPrendLaPremiereLettreLibreEtNEstJamaisVerrouille) {
  const struct {
    const char* Source;
    std::vector<const char*> Copies;
  } cas[] = {
      {"Simul 01", {"Simul 01 a", "Simul 01 b"}},
      {"ABCDEFGHIJKL", {"ABCDEFGHIJ a"}},
      {"ABCDEFGHIJ", {"ABCDEFGHIJ b"}},  // "a" taken by the copy above
      {"ABCDEFGHI", {"ABCDEFGHI a"}},
  };
  for (const auto& c : cas) {
    const uint32_t source = Nommee(c.Source, true);
    ViderCoefficientGeneral(*TableCoefficientsGeneraux);
    TableCoefficientsGeneraux->Coefficient = 300;
    ASSERT_TRUE(AjouterCoefficientGeneral(1, source, 0)) << c.Source;
    for (const char* attendu : c.Copies) {
      const uint32_t copie = DupliquerSimulationNommee(source);
      ASSERT_NE(copie, 0u) << c.Source;
      EXPECT_EQ(Nom(copie), QString::fromLatin1(attendu));
      AllerAEnregistrement(TableSimulations, copie);
      EXPECT_EQ(TableSimulations->LectureSeule, 0) << attendu;
      EXPECT_EQ(Coefficients(copie), std::vector<int16_t>{300}) << attendu;
    }
  }
  EXPECT_EQ(DupliquerSimulationNommee(0), 0u);
}

}  // namespace
