#include "BaseExemple.h"
#include "Fusion.h"

#include <gtest/gtest.h>

// The referential tables (enumerations, establishments, countries, places), the guardians and
// the family situations: deletions clear every reference, merges never change them.

namespace {

class Referentiels : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    ReinitialiserEtat();
    ASSERT_TRUE(NouvelleBase());
    Categorie = Valeur(0, "Cadre");
    Regime = Valeur(2, "Externe");
    Statut = Valeur(3, "Scolaire");
    Autre = Valeur(1, "Divers");
    auto eta = Zero<TypeEtablissement>();
    eta.Sigle = "CLG";
    eta.Nom = "Jules Ferry";
    eta.Lieu = "29200 Brest";
    *TableEtablissements = eta;
    ASSERT_TRUE(AjouterEtablissement());
    Etablissement = NumeroEnregistrement(TableEtablissements);
    auto dep = Zero<TypeDepartement>();
    dep.Code = "29";
    dep.Nom = "Finistere";
    *TableDepartements = dep;
    ASSERT_TRUE(AjouterDepartement());
    auto pays = Zero<TypePays>();
    pays.Code = "216";
    pays.Nom = "Espagne";
    pays.Nationalite = "Espagnole";
    *TablePays = pays;
    ASSERT_TRUE(AjouterPays());
    Espagne = NumeroEnregistrement(TablePays);
    auto lieu = Zero<TypeLieu>();
    lieu.Nom = "Brest";
    lieu.Departement = NumeroEnregistrement(TableDepartements);
    lieu.Pays = Espagne;
    *TableLieux = lieu;
    ASSERT_TRUE(AjouterLieu());
    Brest = NumeroEnregistrement(TableLieux);
    auto sit = Zero<TypeSituation>();
    sit.Code = "M";
    sit.Libelle = "Marie";
    *TableSituations = sit;
    ASSERT_TRUE(AjouterSituation());
    Situation = NumeroEnregistrement(TableSituations);
    auto resp = Zero<TypeResponsable>();
    for (auto& p : resp.Parties) {
      p.Categorie = Categorie;
      p.Situation = Situation;
    }
    *TableResponsables = resp;
    ASSERT_TRUE(AjouterResponsable());
    Famille = NumeroEnregistrement(TableResponsables);
    auto e = Zero<TypeEleve>();
    e.Identifiant = 300;
    e.Nom = "Le Gall";
    e.Nationalite = Espagne;
    e.LieuNaissance = Brest;
    e.Annees[0].Regime = Regime;
    e.Annees[1].Regime = Regime;
    e.Statut = Statut;
    e.ValeurResponsable1 = Autre;
    e.ValeurResponsable2 = Autre;
    e.DernierEtablissement = Etablissement;
    e.Annees[0].Etablissement = Etablissement;
    e.Responsable = Famille;
    Eleve = Inserer(TableEleves, e);
  }
  void TearDown() override {
    FixerInteraction(nullptr);
    DetruireTableCorrespondances();
    DetruireToutesTables();
    ReinitialiserEtat();
  }

  static uint32_t Valeur(uint8_t Genre, const char* Libelle) {
    ViderEnumeration(*TableEnumerations);
    TableEnumerations->Genre = Genre;
    TableEnumerations->Libelle = Libelle;
    return AjouterEnumeration() ? NumeroEnregistrement(TableEnumerations) : 0;
  }

  TypeEleve LeEleve() const {
    AllerAEnregistrement(TableEleves, Eleve);
    return *TableEleves;
  }

 public:
  InteractionScriptee Interaction;
  uint32_t Categorie = 0, Regime = 0, Statut = 0, Autre = 0, Etablissement = 0, Espagne = 0, Brest = 0;
  uint32_t Situation = 0, Famille = 0, Eleve = 0;
};

}  // namespace

TEST_F(Referentiels, UneBaseNeuveALaFranceSeule) {
  DetruireToutesTables();
  ASSERT_TRUE(NouvelleBase());
  ASSERT_EQ(NombrePays(), 1u);
  PremierEnregistrement(TablePays, 1);
  EXPECT_EQ(TablePays->Code.EnQString(), QStringLiteral("100"));
  EXPECT_EQ(TablePays->Nom.EnQString(), QStringLiteral("France"));
  QString nationalite;
  NationalitePays(nationalite);
  EXPECT_EQ(nationalite, QStringLiteral("Française"));
  AjouterDonneesParDefaut();
  EXPECT_EQ(NombrePays(), 1u);
}

TEST_F(Referentiels, UnLibelleEstUniqueDansSonGenre) {
  EXPECT_NE(Valeur(2, "Interne"), 0u);
  EXPECT_EQ(Valeur(2, "INTERNE"), 0u);
  EXPECT_EQ(Valeur(0, "cadre"), 0u);
  EXPECT_NE(Valeur(3, "Cadre"), 0u);
  EXPECT_EQ(NombreEnumerationsDuGenre(0), 1u);
  EXPECT_EQ(NombreEnumerationsDuGenre(3), 2u);
  AllerEnumeration(3, 2);
  EXPECT_EQ(TableEnumerations->Libelle.EnQString(), QStringLiteral("Scolaire"));
  EXPECT_EQ(RangEnumerationDansSonGenre(), 2u);
}

TEST_F(Referentiels, SupprimerUneValeurEffaceSesReferences) {
  struct Cas {
    const char* Nom;
    uint32_t Referentiels::*Valeur;
    uint32_t (*Lu)(const TypeEleve&, const TypeResponsable&);
  };
  const Cas cas[] = {
      {"catégorie", &Referentiels::Categorie,
       [](const TypeEleve&, const TypeResponsable& r) { return r.Parties[0].Categorie + r.Parties[1].Categorie; }},
      {"régime", &Referentiels::Regime,
       [](const TypeEleve& e, const TypeResponsable&) { return e.Annees[0].Regime + e.Annees[1].Regime; }},
      {"statut", &Referentiels::Statut, [](const TypeEleve& e, const TypeResponsable&) { return e.Statut; }},
      {"valeur des responsables", &Referentiels::Autre,
       [](const TypeEleve& e, const TypeResponsable&) { return e.ValeurResponsable1 + e.ValeurResponsable2; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    AllerAEnregistrement(TableEnumerations, this->*c.Valeur);
    EXPECT_TRUE(EnumerationEstUtilisee());
    SupprimerEnumeration();
    AllerAEnregistrement(TableResponsables, Famille);
    EXPECT_EQ(c.Lu(LeEleve(), *TableResponsables), 0u);
    AllerAEnregistrement(TableEnumerations, this->*c.Valeur);
    EXPECT_NE(StatutTable, StatutTrouve);
  }
  // The others are untouched by each deletion: everything is now clear, the student otherwise intact.
  EXPECT_EQ(LeEleve().Nationalite, Espagne);
}

TEST_F(Referentiels, LesResponsablesDUneValeurDAutreGenreNeSontPasParcourus) {
  AllerAEnregistrement(TableEnumerations, Regime);
  AllerAEnregistrement(TableResponsables, Famille);
  TableResponsables->Parties[0].Categorie = Regime;
  ModifierEnregistrement(TableResponsables);
  AllerAEnregistrement(TableEnumerations, Regime);
  EXPECT_FALSE(ParcourirResponsablesDeLEnumeration(RappelExistence, nullptr));
}

TEST_F(Referentiels, SupprimerUnPaysUnLieuUnEtablissementUneSituation) {
  AllerAEnregistrement(TablePays, Espagne);
  EXPECT_TRUE(PaysEstUtilise());
  int32_t lieux = 0;
  ParcourirLieuxDuPays(RappelCompteur, &lieux);
  EXPECT_EQ(lieux, 1);
  SupprimerPays();
  EXPECT_EQ(LeEleve().Nationalite, 0u);
  AllerAEnregistrement(TableLieux, Brest);
  EXPECT_EQ(TableLieux->Pays, 0u);
  QString libelle;
  LibelleLieu(libelle);
  EXPECT_EQ(libelle, QStringLiteral("Brest (29)"));

  AllerAEnregistrement(TableEtablissements, Etablissement);
  LibelleEtablissement(libelle);
  EXPECT_EQ(libelle, QStringLiteral("CLG Jules Ferry - 29200 Brest"));
  EXPECT_TRUE(EtablissementEstUtilise());
  SupprimerEtablissement();
  EXPECT_EQ(LeEleve().DernierEtablissement, 0u);
  EXPECT_EQ(LeEleve().Annees[0].Etablissement, 0u);

  AllerAEnregistrement(TableLieux, Brest);
  EXPECT_TRUE(LieuEstUtilise());
  SupprimerLieu();
  EXPECT_EQ(LeEleve().LieuNaissance, 0u);
  EXPECT_EQ(NombreLieux(), 0u);

  AllerAEnregistrement(TableSituations, Situation);
  SupprimerSituation();
  AllerAEnregistrement(TableResponsables, Famille);
  EXPECT_EQ(TableResponsables->Parties[0].Situation, 0u);
  EXPECT_EQ(TableResponsables->Parties[1].Situation, 0u);
}

TEST_F(Referentiels, SupprimerUnResponsableLeRetireDeSesEleves) {
  AllerAEnregistrement(TableResponsables, Famille);
  SupprimerResponsable();
  EXPECT_EQ(NombreResponsables(), 0u);
  const TypeEleve e = LeEleve();
  EXPECT_EQ(e.Responsable, 0u);
  EXPECT_EQ(e.ValeurResponsable1, 0u);
  EXPECT_EQ(e.ValeurResponsable2, 0u);
}

TEST_F(Referentiels, UneFusionNeChangeNiResponsablesNiReferentiels) {
  CreerTableCorrespondances();
  const uint32_t avant[] = {NombreResponsables(), NombreSituations(), NombreEnumerations(), NombrePays(), NombreLieux(),
                            NombreEtablissements(), NombreDepartements()};
  auto pays = Zero<TypePays>();
  pays.Identifiant = 900;
  pays.Nom = "Italie";
  pays.Nationalite = "Italienne";
  LireEnFusion(SectionPays, std::vector<TypePays>{pays});
  auto resp = Zero<TypeResponsable>();
  resp.Identifiant = 901;
  LireEnFusion(SectionResponsables, std::vector<TypeResponsable>{resp});
  auto val = Zero<TypeEnumeration>();
  val.Identifiant = 902;
  val.Libelle = "Interne";
  val.Genre = 2;
  LireEnFusion(SectionEnumerations, std::vector<TypeEnumeration>{val});
  const uint32_t apres[] = {NombreResponsables(), NombreSituations(), NombreEnumerations(), NombrePays(), NombreLieux(),
                            NombreEtablissements(), NombreDepartements()};
  EXPECT_TRUE(std::equal(std::begin(avant), std::end(avant), std::begin(apres)));
}
