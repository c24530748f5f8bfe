#include "EcoleListeServices.h"

#include "KalAffResultat.h"

#include "KalRelationNiveauMetaMatiere.h"

#include <map>
#include <string>
#include <vector>

#ifdef QT_WIDGETS_LIB
#error "the result rows' tests link QtWidgets"
#endif

namespace {

class LignesResultats : public EcoleListeServices {
 protected:
  void SetUp() override {
    EcoleListeServices::SetUp();
    LignesServicesCourantes = &Lignes;
    Noms = {{AnglaisA, "AnglaisA"},   {SousOral, "Oral"},       {SousEcrit, "Ecrit"},   {AllemandA, "AllemandA"},
            {AllemandLatin, "Latin"}, {PartieA, "LatinA"},      {PartieB, "LatinB"},    {MathsB, "MathsB"},
            {SousGeometrie, "Geometrie"}};
    // The German class service's own sub-service.
    for (uint32_t r = 1; r <= NumeroMaximalTable(TableServices); ++r)
      if (Existe(TableServices, r) && TableServices->EstService == 0 && TableServices->Parent == AllemandA) Noms[r] = "SousAllemand";
  }
  void TearDown() override {
    ViderLignesServices();
    LignesServicesCourantes = nullptr;
    PanneauEcartisOuvert = false;
    EcoleListeServices::TearDown();
  }

  // The rows in index order: "H name" for a main row, "- name" for a child row.
  std::vector<std::string> Calculer(uint8_t Genre, std::initializer_list<uint32_t> Ids) {
    TypeTableauIndices ids;
    InitialiserEnsemble(ids);
    for (uint32_t i : Ids) AjouterElementEnFin(i, ids);
    CalculerLignesServices(Genre, ids);
    LibererEnsemble(ids);
    std::vector<std::string> v;
    PremierEnregistrement(Lignes.Lignes, 1);
    while (StatutTable > 0) {
      const uint32_t service = Lignes.Lignes->Service;  // the row is packed
      const auto it = Noms.find(service);
      v.push_back((Lignes.Lignes->LignePrincipale ? "H " : "- ") + (it != Noms.end() ? it->second : std::to_string(service)));
      EnregistrementSuivant(Lignes.Lignes, 1);
    }
    return v;
  }

  LignesServicesResultats Lignes;
  std::map<uint32_t, std::string> Noms;
};

// Kind of the selection and sub-services option: the rows, main rows first within their root.
TEST_F(LignesResultats, GenreEtOptionDonnentLesLignes) {
  struct Cas {
    uint8_t Genre;
    std::vector<uint32_t*> Ids;
    bool SousServices;
    std::vector<std::string> Attendu;
  };
  const std::vector<Cas> cas = {
      // Class A: its German part of the Latin group is attached to the class's German service.
      {3, {&ClasseA}, true, {"H AllemandA", "- SousAllemand", "- LatinA", "H AnglaisA", "- Ecrit", "- Oral"}},
      {3, {&ClasseA}, false, {"H AllemandA", "H AnglaisA"}},
      // Both classes: class B's part of the Latin group, attached to nothing, is a main row of its own.
      {3, {&ClasseA, &ClasseB}, true,
       {"H AllemandA", "- SousAllemand", "- LatinA", "H LatinB", "H AnglaisA", "- Ecrit", "- Oral", "H MathsB", "- Geometrie"}},
      // A teacher: his sub-service brings the main service it belongs to, English met three
      // times (itself and through its two sub-services) appears once.
      {2, {&Martin}, true, {"H AnglaisA", "- Ecrit", "- Oral", "H MathsB", "- Geometrie"}},
      {2, {&Martin}, false, {"H AnglaisA", "H MathsB"}},
      {4, {&Latin}, true, {"H Latin"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "genre " << int(c.Genre) << " sous-services " << c.SousServices);
    Lignes.AvecSousServices = c.SousServices ? 1 : 0;
    TypeTableauIndices ids;
    InitialiserEnsemble(ids);
    std::vector<std::string> v;
    switch (c.Ids.size()) {
      case 1: v = Calculer(c.Genre, {*c.Ids[0]}); break;
      default: v = Calculer(c.Genre, {*c.Ids[0], *c.Ids[1]}); break;
    }
    LibererEnsemble(ids);
    EXPECT_EQ(v, c.Attendu);
    EXPECT_EQ(NombreLignesServicesVisibles(), c.Attendu.size());
  }
}

// An equivalence hidden for the level comes after every shown one and is not counted.
TEST_F(LignesResultats, EquivalenceMasqueeEnDernier) {
  // The services made the (2nde, Langues) link; it is hidden.
  bool trouve = false;
  for (PremierEnregistrement(TableRelationsNiveauMetaMatiere, 1); StatutTable > 0;
       EnregistrementSuivant(TableRelationsNiveauMetaMatiere, 1))
    if (TableRelationsNiveauMetaMatiere->Niveau == Seconde && TableRelationsNiveauMetaMatiere->MetaMatiere == Langues) {
      TableRelationsNiveauMetaMatiere->Affichee = 0;
      ModifierEnregistrement(TableRelationsNiveauMetaMatiere);
      trouve = true;
      break;
    }
  ASSERT_TRUE(trouve);
  EXPECT_EQ(Calculer(3, {ClasseA}),
            (std::vector<std::string>{"H AllemandA", "- SousAllemand", "- LatinA", "H AnglaisA", "- Ecrit", "- Oral"}));
  EXPECT_EQ(NombreLignesServicesVisibles(), 3u);
  Lignes.AvecSousServices = 0;
  EXPECT_EQ(Calculer(3, {ClasseA, ClasseB}), (std::vector<std::string>{"H AllemandA", "H LatinB", "H MathsB", "H AnglaisA"}));
  EXPECT_EQ(NombreLignesServicesVisibles(), 3u);
  // The Ecartis tab shows every equivalence, and only main rows.
  PanneauEcartisOuvert = true;
  Lignes.AvecSousServices = 1;
  EXPECT_EQ(Calculer(3, {ClasseA, ClasseB}), (std::vector<std::string>{"H AllemandA", "H LatinB", "H AnglaisA", "H MathsB"}));
  EXPECT_EQ(NombreLignesServicesVisibles(), 4u);
}

// A group service outside the class kind takes its coefficients from its class parts.
TEST_F(LignesResultats, CoefficientsDuGroupeDepuisSesParties) {
  for (uint32_t partie : {PartieA, PartieB}) {
    AllerAEnregistrement(TableServices, partie);
    TableServices->Coefficient = 512;
    ModifierEnregistrement(TableServices);
  }
  AllerAEnregistrement(TableServices, AllemandLatin);
  TableServices->Coefficient = 0;
  ModifierEnregistrement(TableServices);
  Calculer(4, {Latin});
  ASSERT_EQ(NombreEnregistrements(Lignes.Lignes), 1u);
  PremierEnregistrement(Lignes.Lignes, 1);
  const int16_t coefficient = Lignes.Lignes->Coefficient, general = Lignes.Lignes->CoefficientGeneral;
  EXPECT_EQ(coefficient, 512);
  EXPECT_EQ(general, static_cast<int16_t>(CoefficientUn));
}

}  // namespace
