/*
 * Checks how simulations are numbered, duplicated, renamed, given coefficients and linked to
 * classes, then the subject and class lists computed from those links. Each test starts on freshly
 * created tables and adds its own records. Most functions here work through global table cursors
 * such as TableSimulations and TableClasses, so a test moves to a record before it reads or
 * changes it, and any helper call may move the cursor again. ProfesseurCourant is global too: 0
 * stands for no current teacher, and the tests set it to 7 to exercise teacher rights.
 */
#include "KalAffResultatSimulationDefinition.h"

#include "../../model/BaseExemple.h"

#include "InteractionScriptee.h"
#include "KalAffInfosEleveIdent.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalMatiere.h"
#include "KalRelationClasseSimulation.h"
#include "KalEntite.h"
#include "KalFichier.h"
#include "KalSimulation.h"
#include "KalTables.h"
#include "TableInd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DefinitionSimulations : public ::testing::Test {
 protected:
  // Registered globally by address in SetUp, so TearDown has to unregister it before the fixture
  // is destroyed.
  InteractionScriptee Interaction;

  void SetUp() override {
    CreerToutesTables();
    AjouterDonneesParDefaut();
    FixerInteraction(&Interaction);
    FixerMarquageBase([] {});
  }
  void TearDown() override {
    // Repeated here because a failing ASSERT leaves the test body before its own reset, and the
    // next test would run as teacher 7.
    ProfesseurCourant = 0;
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    DetruireToutesTables();
  }
  // Leaves the table cursor on the new record and returns its number. EXPECT is used because
  // ASSERT cannot appear in a function that returns a value.
  static uint32_t Nommee(const char* Nom, bool Verrouillee = false) {
    ViderSimulation(*TableSimulations);
    TableSimulations->Nom = Nom;
    TableSimulations->LectureSeule = Verrouillee ? 1 : 0;
    EXPECT_TRUE(AjouterSimulation()) << Nom;
    return NumeroEnregistrement(TableSimulations);
  }
  // The callback captures nothing, so the result vector reaches it through the untyped pointer. An
  // empty result means the simulation has no coefficient record.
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
    // The status is tested first, so a missing record shows up as "?" in the assertion instead of
    // whatever name the cursor buffer holds.
    return StatutTable == StatutTrouve ? TableSimulations->Nom.EnQString() : QStringLiteral("?");
  }
};

// The first free number, two digits at least.
TEST_F(DefinitionSimulations, UneNouvelleSimulationPrendLePremierNumeroLibre) {
  Nommee("Simul 01");
  Nommee("Simul 03");
  EXPECT_EQ(Nom(CreerSimulationNumerotee()), QStringLiteral("Simul 02"));
  EXPECT_EQ(Nom(CreerSimulationNumerotee()), QStringLiteral("Simul 04"));
  // Numbers 1 to 4 are taken by now, so this fills 05 to 99 and forces the next name to three
  // digits.
  for (int n = 5; n <= 99; ++n) ASSERT_NE(CreerSimulationNumerotee(), 0u);
  EXPECT_EQ(Nom(CreerSimulationNumerotee()), QStringLiteral("Simul 100"));
  // Two named at the start, two filling the gaps, 95 from the loop and one last: 100.
  EXPECT_EQ(NombreSimulations(), 100u);
}

TEST_F(DefinitionSimulations, UnDoublonPrendLaPremiereLettreLibreEtNEstJamaisVerrouille) {
  // Names hold 12 characters, so the source is cut to 10 to leave room for a space and a letter:
  // ABCDEFGHIJKL gives "ABCDEFGHIJ a". The rows share one database, so their order matters.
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
    // Adding the record directly works on a locked source, whereas FixerCoefficientSimulation
    // refuses a locked simulation.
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
  // Values are in 1/256, so 0x6300 is 99 * 256. The rows run in sequence on one simulation: after
  // a refusal, Stocke is still the value left by the row before.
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
    // Counts records as well, since a stored zero would read back the same as no coefficient.
    EXPECT_EQ(Coefficients(s).size(), c.Stocke != 0 ? 1u : 0u) << c.Valeur;
  }
  EXPECT_FALSE(FixerCoefficientSimulation(verrou, 1, 512));
  EXPECT_TRUE(Coefficients(verrou).empty());
}

TEST_F(DefinitionSimulations, CocherUneClasseEtLaDecocherGardeLesCoefficients) {
  ASSERT_TRUE(CreerEnregistrementIdent(TableIdentClasses, {"6A"}));
  const uint32_t c6a = NumeroEnregistrement(TableClasses);
  const uint32_t s = Nommee("Essai"), verrou = Nommee("Copie prof", true);
  // True means the toggle was carried out, not that the class is now ticked: the second call below
  // unticks it and returns true as well.
  ASSERT_TRUE(BasculerClasseSimulation(s, c6a));
  EXPECT_TRUE(ChercherRelationClasseSimulation(c6a, s));
  ASSERT_TRUE(FixerCoefficientSimulation(s, 1, 512));
  ASSERT_TRUE(BasculerClasseSimulation(s, c6a));
  EXPECT_FALSE(ChercherRelationClasseSimulation(c6a, s));
  EXPECT_EQ(CoefficientSimulation(s, 1), 512) << "décocher ne supprime aucun coefficient";
  EXPECT_FALSE(BasculerClasseSimulation(verrou, c6a));
  EXPECT_FALSE(ChercherRelationClasseSimulation(c6a, verrou));
  // A teacher ticks only the classes he is the main teacher of.
  ProfesseurCourant = 7;
  EXPECT_FALSE(BasculerClasseSimulation(s, c6a));
  // ChangerEntiteCourante modifies the record under the cursor, so the class must be current
  // first.
  AllerAEnregistrement(TableClasses, c6a);
  ASSERT_TRUE(ChangerEntiteCourante(TableClasses, [](TypeClasse& c) { c.ProfesseurPrincipal = 7; }));
  EXPECT_TRUE(BasculerClasseSimulation(s, c6a));
  ProfesseurCourant = 0;
}

TEST_F(DefinitionSimulations, UnNomDejaPrisEstRefuse) {
  const uint32_t s = Nommee("Essai");
  Nommee("Autre");
  // The comparison ignores case, so AUTRE collides with Autre. A simulation does not collide with
  // itself, which lets Essai become ESSAI below.
  EXPECT_FALSE(RenommerSimulation(s, QStringLiteral("AUTRE")));
  EXPECT_EQ(Nom(s), QStringLiteral("Essai"));
  EXPECT_TRUE(RenommerSimulation(s, QStringLiteral("ESSAI")));
  EXPECT_EQ(Nom(s), QStringLiteral("ESSAI"));
  EXPECT_TRUE(RenommerSimulation(s, QStringLiteral("Un nom bien trop long")));
  // Cut to 12 characters, trailing space included, and still accepted.
  EXPECT_EQ(Nom(s), QStringLiteral("Un nom bien "));
}

// One row per subject of the linked classes, listing those classes; unticking every class
// empties the list but the coefficients come back with a class teaching the subject.
TEST_F(DefinitionSimulations, LesMatieresDesClassesCocheesEtLeursCoefficients) {
  auto classe = [](const char* Nom) {
    EXPECT_TRUE(CreerEnregistrementIdent(TableIdentClasses, {Nom}));
    return NumeroEnregistrement(TableClasses);
  };
  auto matiere = [](uint32_t Id, const char* Code, const char* Libelle) {
    auto m = Zero<TypeMatiere>();
    m.Identifiant = Id;
    m.Code = Code;
    m.Libelle = Libelle;
    return Inserer(TableMatieres, m);
  };
  auto service = [](uint32_t Matiere, uint32_t Classe) {
    ViderService(*TableServices);
    TableServices->Matiere = Matiere;
    EXPECT_TRUE(AjouterService(Classe, 0));
  };
  // Classes and subjects are created out of name order, so the sorted lists expected below cannot
  // come from insertion order. The variable algebre holds the subject labelled Biologie.
  const uint32_t c6b = classe("6B"), c6a = classe("6A"), c5a = classe("5A");
  const uint32_t zoologie = matiere(901, "ZOO", "Zoologie"), algebre = matiere(902, "BIO", "Biologie");
  service(zoologie, c6a);
  service(zoologie, c6b);
  service(algebre, c6b);
  service(algebre, c5a);
  const uint32_t s = Nommee("Essai");
  // Set before any class is ticked: a coefficient needs no linked class teaching its subject.
  ASSERT_TRUE(FixerCoefficientSimulation(s, zoologie, 3 * 256));
  ASSERT_TRUE(BasculerClasseSimulation(s, c6a));
  ASSERT_TRUE(BasculerClasseSimulation(s, c6b));

  auto lignes = [s] {
    std::vector<std::pair<QString, std::vector<QString>>> v;
    for (const TypeLigneCoefficientSimulation& l : CalculerCoefficientsSimulation(s)) {
      AllerAEnregistrement(TableMatieres, l.Matiere);
      std::vector<QString> classes;
      for (uint32_t p : l.Classes) {
        // Classes holds table positions, unlike Matiere, which is a record number; hence the
        // different lookup.
        AllerAPosition(TableClasses, 2, p);
        classes.push_back(TableClasses->Nom.EnQString());
      }
      v.emplace_back(TableMatieres->Libelle.EnQString(), classes);
    }
    return v;
  };
  using Lignes = std::vector<std::pair<QString, std::vector<QString>>>;
  // 5A also teaches Biologie but is not ticked, so only 6B is listed for it.
  EXPECT_EQ(lignes(), (Lignes{{QStringLiteral("Biologie"), {QStringLiteral("6B")}},
                              {QStringLiteral("Zoologie"), {QStringLiteral("6A"), QStringLiteral("6B")}}}));
  const std::vector<TypeLigneCoefficientSimulation> avant = CalculerCoefficientsSimulation(s);
  ASSERT_EQ(avant.size(), 2u);
  // Zero marks a subject without a coefficient; such a subject still gets its row.
  EXPECT_EQ(avant[0].Coefficient, 0u);
  ASSERT_NE(avant[1].Coefficient, 0u);

  ASSERT_TRUE(BasculerClasseSimulation(s, c6a));
  ASSERT_TRUE(BasculerClasseSimulation(s, c6b));
  EXPECT_TRUE(lignes().empty());
  ASSERT_TRUE(BasculerClasseSimulation(s, c6a));
  // Biologie stays out because 6A does not teach it.
  EXPECT_EQ(lignes(), (Lignes{{QStringLiteral("Zoologie"), {QStringLiteral("6A")}}}));
  EXPECT_EQ(CoefficientSimulation(s, zoologie), 3 * 256);
}

// The classes the user may tick first, each group in name order; only the extracted ones on demand.
TEST_F(DefinitionSimulations, LesColonnesDesClasses) {
  uint32_t c6b = 0;
  for (const char* nom : {"6B", "6A", "5A"}) {
    ASSERT_TRUE(CreerEnregistrementIdent(TableIdentClasses, {nom}));
    if (c6b == 0) c6b = NumeroEnregistrement(TableClasses);
    // Cleared on every class so that 6B, set again below, is the only extracted one.
    ASSERT_TRUE(ChangerEntiteCourante(TableClasses, [](TypeClasse& c) { c.Extraite = 0; }));
  }
  // A star after the name marks a greyed class, one the current teacher may not tick.
  auto noms = [](bool Extraites) {
    std::vector<QString> v;
    for (const TypeClasseSimulation& c : CalculerClassesSimulation(Extraites)) {
      AllerAEnregistrement(TableClasses, c.Classe);
      v.push_back(TableClasses->Nom.EnQString() + (c.Grisee != 0 ? QStringLiteral("*") : QString()));
    }
    return v;
  };
  EXPECT_EQ(noms(false), (std::vector<QString>{QStringLiteral("5A"), QStringLiteral("6A"), QStringLiteral("6B")}));
  AllerAEnregistrement(TableClasses, c6b);
  ASSERT_TRUE(ChangerEntiteCourante(TableClasses, [](TypeClasse& c) {
    c.ProfesseurPrincipal = 7;
    c.Extraite = 1;
  }));
  ProfesseurCourant = 7;
  // Teacher 7 is main teacher of 6B alone, so it moves ahead of 5A and 6A, which turn grey.
  EXPECT_EQ(noms(false), (std::vector<QString>{QStringLiteral("6B"), QStringLiteral("5A*"), QStringLiteral("6A*")}));
  EXPECT_EQ(noms(true), std::vector<QString>{QStringLiteral("6B")});
  ProfesseurCourant = 0;
}

// Every letter taken: nothing is inserted and the search ends.
TEST_F(DefinitionSimulations, PlusAucuneLettreLibre) {
  const uint32_t x = Nommee("X");
  for (char l = 'a'; l <= 'z'; ++l) Nommee((std::string("X ") + l).c_str());
  EXPECT_EQ(DupliquerSimulationNommee(x), 0u);
  // The source and its 26 lettered names, so the failed copy left no record behind.
  EXPECT_EQ(NombreSimulations(), 27u);
}

}  // namespace
