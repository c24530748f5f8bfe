/*
 * Tests the rules for defining simulations: numbered names, copies, coefficients, ticked classes
 * and renaming. Every test starts from freshly created tables with default data, creates its
 * simulations through Nommee, and then calls the functions under test with record numbers. Results
 * are read back from the tables rather than trusted from the return value alone, so a refusal is
 * also checked for leaving the stored data unchanged. A locked simulation can be copied, but it
 * refuses coefficients and classes.
 */
#include "KalAffResultatSimulationDefinition.h"

#include "InteractionScriptee.h"
#include "KalAffInfosEleveIdent.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalProfesseur.h"
#include "KalRelationClasseSimulation.h"
#include "KalEntite.h"
#include "KalFichier.h"
#include "KalSimulation.h"
#include "KalTables.h"
#include "TableInd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Installs the scripted interaction and an empty marking callback around each test. Both are
// global hooks, and the interaction object belongs to the fixture, so TearDown unhooks it before
// it is destroyed; ProfesseurCourant is reset there too.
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
    ProfesseurCourant = 0;
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    DetruireToutesTables();
  }
  // Leaves the new simulation as the current record and returns its number, which stays usable
  // after the table has moved elsewhere.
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
    // The callback captures nothing, so the list to fill travels through the void pointer; the
    // pointer must be cast back to exactly this vector type.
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
    // An unknown record gives "?", so a failed creation shows up as a wrong name instead of
    // repeating whatever the buffer held.
    return StatutTable == StatutTrouve ? TableSimulations->Nom.EnQString() : QStringLiteral("?");
  }
};

// The first free number, two digits at least.
TEST_F(DefinitionSimulations, UneNouvelleSimulationPrendLePremierNumeroLibre) {
  Nommee("Simul 01");
  Nommee("Simul 03");
  EXPECT_EQ(Nom(CreerSimulationNumerotee()), QStringLiteral("Simul 02"));
  EXPECT_EQ(Nom(CreerSimulationNumerotee()), QStringLiteral("Simul 04"));
  // Four simulations exist by now; numbers 5 to 99 add 95 more, for 99 in all. The next one is the
  // hundredth and shows that the number grows to three digits.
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
    // The source is locked and carries one coefficient of 300; the copy must come out unlocked and
    // with the same coefficient.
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

// 0 deletes a coefficient, 99.00 is the most; a locked simulation takes nothing.
TEST_F(DefinitionSimulations, LesCoefficientsDeZeroAQuatreVingtDixNeuf) {
  const uint32_t s = Nommee("Essai"), verrou = Nommee("Copie prof", true);
  const struct {
    int16_t Valeur;
    bool Accepte;
    int16_t Stocke;
  } cas[] = {
      {0, true, 0},  // nothing to delete: nothing stored
      {512, true, 512},
      {0x6300, true, 0x6300},
      {0x6301, false, 0x6300},
      {-256, false, 0x6300},
      {0, true, 0},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(FixerCoefficientSimulation(s, 1, c.Valeur), c.Accepte) << c.Valeur;
    EXPECT_EQ(CoefficientSimulation(s, 1), c.Stocke) << c.Valeur;
    EXPECT_EQ(Coefficients(s).size(), c.Stocke != 0 ? 1u : 0u) << c.Valeur;
  }
  EXPECT_FALSE(FixerCoefficientSimulation(verrou, 1, 512));
  EXPECT_TRUE(Coefficients(verrou).empty());
}

TEST_F(DefinitionSimulations, CocherUneClasseEtLaDecocherGardeLesCoefficients) {
  ASSERT_TRUE(CreerEnregistrementIdent(TableIdentClasses, {"6A"}));
  const uint32_t c6a = NumeroEnregistrement(TableClasses);
  const uint32_t s = Nommee("Essai"), verrou = Nommee("Copie prof", true);
  ASSERT_TRUE(BasculerClasseSimulation(s, c6a));
  EXPECT_TRUE(ChercherRelationClasseSimulation(c6a, s));
  ASSERT_TRUE(FixerCoefficientSimulation(s, 1, 512));
  // The same call toggles: the first ticked the class, this one unticks it. The coefficient set in
  // between must survive.
  ASSERT_TRUE(BasculerClasseSimulation(s, c6a));
  EXPECT_FALSE(ChercherRelationClasseSimulation(c6a, s));
  EXPECT_EQ(CoefficientSimulation(s, 1), 512) << "décocher ne supprime aucun coefficient";
  EXPECT_FALSE(BasculerClasseSimulation(verrou, c6a));
  EXPECT_FALSE(ChercherRelationClasseSimulation(c6a, verrou));
  // A teacher ticks only the classes he is the main teacher of.
  ProfesseurCourant = 7;
  EXPECT_FALSE(BasculerClasseSimulation(s, c6a));
  // ChangerEntiteCourante edits the current record, so the class is selected first. Making teacher
  // 7 its main teacher is the only change between the refused toggle and the accepted one.
  AllerAEnregistrement(TableClasses, c6a);
  ASSERT_TRUE(ChangerEntiteCourante(TableClasses, [](TypeClasse& c) { c.ProfesseurPrincipal = 7; }));
  EXPECT_TRUE(BasculerClasseSimulation(s, c6a));
  ProfesseurCourant = 0;
}

TEST_F(DefinitionSimulations, UnNomDejaPrisEstRefuse) {
  const uint32_t s = Nommee("Essai");
  Nommee("Autre");
  EXPECT_FALSE(RenommerSimulation(s, QStringLiteral("AUTRE")));
  EXPECT_EQ(Nom(s), QStringLiteral("Essai"));
  // Case is ignored when looking for a name already taken, but a simulation does not clash with
  // itself, so changing only the case of its own name is accepted.
  EXPECT_TRUE(RenommerSimulation(s, QStringLiteral("ESSAI")));
  EXPECT_EQ(Nom(s), QStringLiteral("ESSAI"));
  EXPECT_TRUE(RenommerSimulation(s, QStringLiteral("Un nom bien trop long")));
  // Too long a name is cut to 12 characters, not refused; the twelfth here is a space, and it is
  // kept.
  EXPECT_EQ(Nom(s), QStringLiteral("Un nom bien "));
}

}  // namespace
