/*
 * Checks the view that compares a class's simulated averages: for each student, one weighted mean
 * per linked simulation, then one for the report card. The fixture builds a small school in record
 * tables; a test adds services, grades and simulations, runs Calculer, then reads the results by
 * 1-based row and column. Reading depends on a current row: AllerLigneSimulation selects it in
 * ContexteSimulation, and the per-student getters answer for it. Whatever weighs on the means has
 * to be stored before Calculer, while a new sort needs only a column and a sort call.
 */
#include "../../model/EcoleDevoirs.h"

#include "KalAffResultatSimulationVisualisation.h"

#include "KalCoefficientGeneral.h"
#include "KalRelationClasseSimulation.h"
#include "KalSimulation.h"

#include <map>
#include <string>
#include <vector>

#ifdef QT_WIDGETS_LIB
#error "the simulated averages' tests link QtWidgets"
#endif

namespace {

// Whole points are multiplied by 256 and the low part holds hundredths, not 256ths: 10.67 is 10 x
// 256 + 67 = 2627.
constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }
constexpr int16_t C(int Points) { return static_cast<int16_t>(Points * 256); }

// Trimester 1, class A: Yann and Anne; English (S) Yann 12, Anne 16; maths Yann 8, Anne 14.
class MoyennesSimulees : public Devoirs {
 public:
  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    Maths = MatiereMaths(Langues);
    Anne = Eleve(103, "Anne", ClasseA);
    Membre(121, ClasseA, Anne);
    // The view's functions take no context argument; they reach ContexteSimulation, which the
    // helpers below also read directly, through this pointer.
    ContexteVisualisationSimulationCourant = &ContexteSimulation;
  }
  void TearDown() override {
    // Comes while the context pointer is still set, since the call has no other way to be told
    // which view to empty.
    ViderVisualisationSimulation();
    ContexteVisualisationSimulationCourant = nullptr;
    OublierCalendrier();
    Devoirs::TearDown();
  }

  // Fills the current record of TableServices and adds it to class A; the number returned is that
  // of the record left current by the add.
  uint32_t ServiceMaths(bool Optionnel) {
    ViderService(*TableServices);
    TableServices->Matiere = Maths;
    TableServices->Professeur = Durand;
    TableServices->Optionnel = Optionnel ? 1 : 0;
    EXPECT_TRUE(AjouterService(ClasseA, 0));
    return NumeroEnregistrement(TableServices);
  }

  // A simulation linked to the class, with its coefficients (English, maths); 0 gives none.
  uint32_t Simulation(const char* Nom, int16_t Anglais_, int16_t Maths_, uint32_t Classe = 0) {
    ViderSimulation(*TableSimulations);
    TableSimulations->Nom = Nom;
    EXPECT_TRUE(AjouterSimulation());
    const uint32_t s = NumeroEnregistrement(TableSimulations);
    // The link makes the simulation a column of that class: SelectionVide links Alpha to class A
    // and expects no Alpha column for class C.
    EXPECT_TRUE(AjouterRelationClasseSimulation(Classe != 0 ? Classe : ClasseA, s));
    Coefficient(Anglais, s, 0, Anglais_);
    Coefficient(Maths, s, 0, Maths_);
    return s;
  }
  // Class 0 with a simulation stores the simulation's own coefficient; simulation 0 with a class
  // stores the one its report card uses.
  static void Coefficient(uint32_t Matiere, uint32_t Simulation, uint32_t Classe, int16_t Valeur) {
    // A 0 writes no record, so the calculation meets a missing coefficient. With several services,
    // a simulation without coefficients then gives no mean, while the report card falls back on
    // 1.00.
    if (Valeur == 0) return;
    ViderCoefficientGeneral(*TableCoefficientsGeneraux);
    TableCoefficientsGeneraux->Coefficient = Valeur;
    EXPECT_TRUE(AjouterCoefficientGeneral(Matiere, Simulation, Classe));
  }

  void Calculer(uint32_t Classe) {
    TypeTableauIndices ids;
    InitialiserEnsemble(ids);
    AjouterElementEnFin(Classe, ids);
    CalculerVisualisationSimulation(ids);
    LibererEnsemble(ids);
  }

  // Row by name: its simulated averages and which of them are blue.
  struct Ligne {
    std::vector<ValeurNote> Moyennes;
    std::vector<bool> Bleues;
    bool operator==(const Ligne&) const = default;
  };
  // Keyed by name, so row order does not count here (Ordre checks it) and two students of one name
  // would collapse into one entry; the namesake test reads by record number instead.
  static std::map<std::string, Ligne> Lignes() {
    std::map<std::string, Ligne> m;
    for (uint32_t p = 1; p <= NombreLignesSimulation(); ++p) {
      EXPECT_TRUE(AllerLigneSimulation(p));
      Ligne l;
      for (uint32_t n = 1; n <= NombreColonnesSimulation(); ++n) {
        l.Moyennes.push_back(MoyenneSimuleeEleve(n));
        l.Bleues.push_back(MeilleureMoyenneSimulee(n));
      }
      m[ContexteSimulation.Lignes->Nom.EnQString().toStdString()] = l;
    }
    return m;
  }
  static std::vector<QString> Colonnes() {
    std::vector<QString> v;
    for (uint32_t n = 1; n <= NombreColonnesSimulation(); ++n) v.push_back(NomColonneSimulation(n));
    return v;
  }
  static std::vector<std::string> Ordre() {
    std::vector<std::string> v;
    for (uint32_t p = 1; p <= NombreLignesSimulation(); ++p) {
      EXPECT_TRUE(AllerLigneSimulation(p));
      v.push_back(ContexteSimulation.Lignes->Nom.EnQString().toStdString());
    }
    return v;
  }

  uint32_t Maths = 0, Anne = 0;
};

const QString Bulletin = QStringLiteral("Bulletin");

// The simulated means against a hand computation, column by column.
TEST_F(MoyennesSimulees, MoyennesParColonne) {
  const struct Cas {
    const char* Nom;
    bool MathsOptionnel;
    bool MathsSeul;  // maths is the class's only service
    std::function<void(MoyennesSimulees&)> Preparer;
    std::vector<QString> Colonnes;
    std::map<std::string, Ligne> Attendu;
  } cas[] = {
      {"sans simulation: le bulletin seul, 1.00 par défaut", false, false, [](MoyennesSimulees&) {},
       {Bulletin},
       {{"Le Gall Yann", {{N(10)}, {false}}}, {"Le Gall Anne", {{N(15)}, {false}}}}},
      {"la meilleure simulation en bleu, jamais le bulletin", false, false,
       [](MoyennesSimulees& t) {
         // Beta is created first but expected second: simulations are in name order, with the
         // report card last. The class coefficients below repeat Beta's 1 and 3, hence the equal
         // means.
         t.Simulation("Beta", C(1), C(3));   // Yann 36 / 4, Anne 58 / 4
         t.Simulation("Alpha", C(2), C(1));  // Yann 32 / 3, Anne 46 / 3
         Coefficient(t.Anglais, 0, t.ClasseA, C(1));
         Coefficient(t.Maths, 0, t.ClasseA, C(3));
       },
       {QStringLiteral("Alpha"), QStringLiteral("Beta"), Bulletin},
       {{"Le Gall Yann", {{N(10, 67), N(9), N(9)}, {true, false, false}}},
        {"Le Gall Anne", {{N(15, 33), N(14, 50), N(14, 50)}, {true, false, false}}}}},
      {"deux meilleures égales toutes deux en bleu, le bulletin égal non", false, false,
       [](MoyennesSimulees& t) {
         t.Simulation("Alpha", C(2), C(1));
         t.Simulation("Delta", C(4), C(2));
         // Maths gets no class coefficient and counts 1.00, so the report card weighs 2 to 1 like
         // Alpha: Yann (24 + 8) / 3 = 10.67. Delta doubles both weights, (48 + 16) / 6, and ties.
         Coefficient(t.Anglais, 0, t.ClasseA, C(2));
       },
       {QStringLiteral("Alpha"), QStringLiteral("Delta"), Bulletin},
       {{"Le Gall Yann", {{N(10, 67), N(10, 67), N(10, 67)}, {true, true, false}}},
        {"Le Gall Anne", {{N(15, 33), N(15, 33), N(15, 33)}, {true, true, false}}}}},
      {"une simulation sans coefficient: moyennes vides, rien en bleu", false, false,
       [](MoyennesSimulees& t) {
         t.Simulation("Alpha", C(2), C(1));
         // One simulation without a mean is enough to leave the row without blue: Alpha's 10.67
         // stays unmarked although it is the only simulated mean.
         t.Simulation("Vide", 0, 0);
       },
       {QStringLiteral("Alpha"), QStringLiteral("Vide"), Bulletin},
       {{"Le Gall Yann", {{N(10, 67), NoteSansResultat, N(10)}, {false, false, false}}},
        {"Le Gall Anne", {{N(15, 33), NoteSansResultat, N(15)}, {false, false, false}}}}},
      {"un seul service: sa moyenne quel que soit le coefficient", false, true,
       [](MoyennesSimulees& t) {
         // With one service the weight cancels out, and even a missing coefficient gives the
         // service's mean, unlike Vide above.
         t.Simulation("Nul", 0, 0);
         t.Simulation("Triple", 0, C(3));
       },
       {QStringLiteral("Nul"), QStringLiteral("Triple"), Bulletin},
       {{"Le Gall Yann", {{N(8), N(8), N(8)}, {true, true, false}}},
        {"Le Gall Anne", {{N(14), N(14), N(14)}, {true, true, false}}}}},
      {"service facultatif: sous 10 ignoré, au-dessus ses points au-delà de 10", true, false,
       [](MoyennesSimulees& t) { t.Simulation("Alpha", C(2), C(1)); },
       {QStringLiteral("Alpha"), Bulletin},
       // Yann: maths 8 left out, English alone; Anne: (16 x 2 + (14 - 10)) / 2.
       {{"Le Gall Yann", {{N(12), N(12)}, {true, false}}}, {"Le Gall Anne", {{N(18), N(20)}, {true, false}}}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The framework has already run SetUp and will run TearDown after the last case, so each turn
    // tears down first, then rebuilds. Record numbers have to be taken after this point.
    TearDown();
    SetUp();
    // An optional service adds its points above 10 to the total and leaves its coefficient out of
    // the divisor: with 1.00 for both, Anne's report card is (16 + 4) / 1 = 20.
    const uint32_t maths = ServiceMaths(c.MathsOptionnel);
    if (c.MathsSeul) {
      // SupprimerService takes no argument and works on the current record, so the English service
      // has to be made current first.
      AllerAEnregistrement(TableServices, S);
      SupprimerService();
    } else {
      Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
    }
    Noter(maths, {{Yann, N(8)}, {Anne, N(14)}});
    c.Preparer(*this);
    Calculer(ClasseA);
    EXPECT_EQ(Colonnes(), c.Colonnes);
    EXPECT_EQ(Lignes(), c.Attendu);
  }
}

// The class averages row, the service cells' texts and the sort by any column.
TEST_F(MoyennesSimulees, MoyennesDeLaClasseTextesEtTri) {
  const uint32_t maths = ServiceMaths(true);
  Noter(S, {{Yann, N(18)}, {Anne, N(16)}});
  Noter(maths, {{Yann, N(8)}, {Anne, N(14)}});
  Simulation("Alpha", C(2), C(1));
  Calculer(ClasseA);
  ASSERT_EQ(NombreColonnesSimulation(), 2u);
  ASSERT_EQ(NombreServicesSimulation(), 2u);  // English, then maths
  // Alpha: Yann 18, Anne (32 + 4) / 2 = 18; report card: Yann 18, Anne 20.
  EXPECT_EQ(TexteMoyenneClasseSimulation(1), QStringLiteral("18,00"));
  EXPECT_EQ(TexteMoyenneClasseSimulation(2), QStringLiteral("19,00"));
  EXPECT_EQ(TexteMoyenneClasseService(1), QStringLiteral("17,00"));
  // Optional: the mean of the averages of 10.00 and above.
  EXPECT_EQ(TexteMoyenneClasseService(2), QStringLiteral("14,00"));
  // English under Alpha has its stored 2.00; maths on the report card has no stored coefficient
  // and shows the default 1.00.
  EXPECT_EQ(CoefficientColonneSimulation(1, 1), C(2));
  EXPECT_EQ(CoefficientColonneSimulation(2, 2), C(1));

  std::map<std::string, std::vector<QString>> textes;
  for (uint32_t p = 1; p <= NombreLignesSimulation(); ++p) {
    ASSERT_TRUE(AllerLigneSimulation(p));
    // Parentheses mark an optional average below 10, which does not count in the means.
    textes[ContexteSimulation.Lignes->Nom.EnQString().toStdString()] = {TexteMoyenneServiceEleve(1), TexteMoyenneServiceEleve(2)};
  }
  const std::map<std::string, std::vector<QString>> attendu = {
      {"Le Gall Yann", {QStringLiteral("18,00"), QStringLiteral("(8,00)")}},
      {"Le Gall Anne", {QStringLiteral("16,00"), QStringLiteral("14,00")}}};
  EXPECT_EQ(textes, attendu);

  const struct {
    // Column 0 sorts by name, the next two by average and the last two by service, so service n is
    // column 2 + n here. Under Alpha both students have 18, a tie that would not show a sort by
    // column 1.
    int32_t Colonne;
    std::vector<std::string> Ordre;
  } tris[] = {
      {0, {"Le Gall Anne", "Le Gall Yann"}},  // class, name, first name
      {2, {"Le Gall Anne", "Le Gall Yann"}},  // report card, highest first
      {3, {"Le Gall Yann", "Le Gall Anne"}},  // English
      {4, {"Le Gall Anne", "Le Gall Yann"}},  // maths
  };
  for (const auto& t : tris) {
    SCOPED_TRACE(t.Colonne);
    ContexteSimulation.ColonneTri = t.Colonne;
    // Reorders the rows already calculated; the column is set beforehand because the call takes no
    // argument.
    TrierVisualisationSimulation();
    EXPECT_EQ(Ordre(), t.Ordre);
  }
}

// Students who do not follow a service come last when sorting by it; a namesake keeps his row.
TEST_F(MoyennesSimulees, NonConcernesEnDernierEtHomonymes) {
  auto e = Zero<TypeEleve>();
  e.Identifiant = 104;
  e.Nom = "Le Gall";
  e.Prenoms = "Yann";
  e.DateNaissance = 40000;
  e.Annees[1].Classe = ClasseA;
  // This student shares the name Le Gall Yann, so the averages below are keyed by record number.
  const uint32_t homonyme = Inserer(TableEleves, e);
  Membre(123, ClasseA, homonyme);
  const uint32_t maths = ServiceMaths(false);
  Noter(S, {{Yann, N(12)}, {Anne, N(16)}, {homonyme, N(6)}});
  Noter(maths, {{Yann, N(8)}, {Anne, N(14)}, {homonyme, N(10)}});
  Calculer(ClasseA);
  ASSERT_EQ(NombreLignesSimulation(), 3u);
  std::map<uint32_t, ValeurNote> bulletin;
  for (uint32_t p = 1; p <= 3; ++p) {
    ASSERT_TRUE(AllerLigneSimulation(p));
    const uint32_t eleve = ContexteSimulation.Lignes->Eleve;
    // No simulation is linked, so column 1 is the report card: the namesake has (6 + 10) / 2 = 8.
    bulletin[eleve] = MoyenneSimuleeEleve(1);
  }
  const std::map<uint32_t, ValeurNote> attendu = {{Yann, N(10)}, {Anne, N(15)}, {homonyme, N(8)}};
  EXPECT_EQ(bulletin, attendu);
  // The class average counts each of them once: (10 + 15 + 8) / 3.
  EXPECT_EQ(TexteMoyenneClasseSimulation(1), QStringLiteral("11,00"));
}

// An empty selection only empties the view; a class without students gives no row.
TEST_F(MoyennesSimulees, SelectionVide) {
  Simulation("Alpha", C(2), C(1));
  Calculer(ClasseA);
  // Rows have to exist first, or the zeros expected after the empty selection would prove nothing.
  ASSERT_EQ(NombreLignesSimulation(), 2u);
  TypeTableauIndices vide;
  InitialiserEnsemble(vide);
  CalculerVisualisationSimulation(vide);
  LibererEnsemble(vide);
  EXPECT_EQ(NombreLignesSimulation(), 0u);
  EXPECT_EQ(NombreColonnesSimulation(), 0u);
  EXPECT_FALSE(AllerLigneSimulation(1));
  EXPECT_EQ(TexteMoyenneSimuleeEleve(1), QString());
  // Columns do not depend on there being students: class C still has its report card column.
  Calculer(ClasseC);
  EXPECT_EQ(NombreLignesSimulation(), 0u);
  EXPECT_EQ(Colonnes(), std::vector<QString>{Bulletin});
}

}  // namespace
