/*
 * Checks the civility table through the model's global cursor: a move sets StatutTable and makes
 * TableCivilites point at the record the assertions then read. The fixture builds a new base for
 * each test, and the tests then add, delete, merge or load civilities on it. References from
 * teachers and guardians are record numbers, so a deletion has to clear them and a merge has to
 * translate them.
 */
#include "BaseExemple.h"
#include "Fusion.h"

#include <gtest/gtest.h>

namespace {

class Civilites : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    ReinitialiserEtat();
    ASSERT_TRUE(NouvelleBase());
  }
  // DetruireTableCorrespondances runs after every test although one test creates that table, so it
  // has to accept being called without it.
  void TearDown() override {
    FixerInteraction(nullptr);
    DetruireTableCorrespondances();
    DetruireToutesTables();
    ReinitialiserEtat();
  }
  InteractionScriptee Interaction;
};

// Follows index 0, which gives record order and not alphabetical order: "M. et Mme" comes last.
// The walk moves the cursor of TableCivilites.
std::vector<QString> Libelles() {
  std::vector<QString> l;
  for (PremierEnregistrement(TableCivilites, 0); StatutTable > 0; EnregistrementSuivant(TableCivilites, 0))
    l.push_back(TableCivilites->Libelle.EnQString());
  return l;
}

}  // namespace

TEST_F(Civilites, UneBaseNeuveALesCinqCivilitesUneSeuleFois) {
  const std::vector<QString> attendues = {QString(), QStringLiteral("M."), QStringLiteral("Mlle"), QStringLiteral("Mme"),
                                          QStringLiteral("M. et Mme")};
  EXPECT_EQ(Libelles(), attendues);
  const int32_t compteur = CompteurCivilites;
  // A second call on a base that already has the defaults must add nothing and must not use up
  // identifiers.
  AjouterDonneesParDefaut();
  EXPECT_EQ(Libelles(), attendues);
  EXPECT_EQ(CompteurCivilites, compteur);
  // The five defaults count as used even with no teacher or guardian referring to them, so
  // SupprimerCivilite leaves them in place.
  for (uint32_t n = 1; n <= 5; ++n) {
    AllerAEnregistrement(TableCivilites, n);
    EXPECT_TRUE(CiviliteEstUtilisee()) << n;
    SupprimerCivilite();
  }
  EXPECT_EQ(NombreCivilites(), 5u);
}

TEST_F(Civilites, SupprimerUneCiviliteLaRetireDesProfesseursEtDesResponsables) {
  ASSERT_TRUE(AjouterCivilite(QStringLiteral("Dr")));
  const uint32_t docteur = NumeroEnregistrement(TableCivilites);
  // Labels are compared without regard to case: "DR" collides with "Dr".
  EXPECT_FALSE(AjouterCivilite(QStringLiteral("DR")));
  auto prof = Zero<TypeProfesseur>();
  prof.Identifiant = 70;
  prof.Nom = "Martin";
  prof.Civilite = docteur;
  const uint32_t martin = Inserer(TableProfesseurs, prof);
  auto resp = Zero<TypeResponsable>();
  resp.Identifiant = 80;
  resp.Parties[1].Civilite = docteur;
  // The other guardian keeps civility 4, which shows that the deletion resets the matching
  // references and not the whole family.
  resp.Parties[0].Civilite = 4;
  const uint32_t famille = Inserer(TableResponsables, resp);

  AllerAEnregistrement(TableCivilites, docteur);
  EXPECT_TRUE(CiviliteEstUtilisee());
  SupprimerCivilite();
  AllerAEnregistrement(TableCivilites, docteur);
  EXPECT_NE(StatutTable, StatutTrouve);
  AllerAEnregistrement(TableProfesseurs, martin);
  EXPECT_EQ(TableProfesseurs->Civilite, 0u);
  AllerAEnregistrement(TableResponsables, famille);
  EXPECT_EQ(TableResponsables->Parties[1].Civilite, 0u);
  EXPECT_EQ(TableResponsables->Parties[0].Civilite, 4u);
}

TEST_F(Civilites, LaFusionRetrouveParIdentifiantPuisParLibelleEtAjouteLesInconnues) {
  CreerTableCorrespondances();
  auto c = Zero<TypeCivilite>();
  std::vector<TypeCivilite> copie;
  c.Identifiant = 2;  // "M." here too
  c.Libelle = "M.";
  copie.push_back(c);
  // Identifier 40 is unknown here, but "MME" matches "Mme" whatever the case, so it translates to
  // 4. Identifier 41 matches neither way and is added with the next counter value, which brings
  // the five rows to six.
  c.Identifiant = 40;
  c.Libelle = "MME";
  copie.push_back(c);
  c.Identifiant = 41;
  c.Libelle = "Pr";
  copie.push_back(c);
  const int32_t compteur = CompteurCivilites;
  LireEnFusion(SectionCivilites, copie);
  EXPECT_EQ(Traduit(SectionCivilites, 2), 2u);
  EXPECT_EQ(Traduit(SectionCivilites, 40), 4u);
  EXPECT_EQ(Traduit(SectionCivilites, 41), static_cast<uint32_t>(compteur + 1));
  EXPECT_EQ(NombreCivilites(), 6u);
}

TEST_F(Civilites, UneBaseSansSectionDeCivilitesRecoitLesCinqParDefaut) {
  CreerToutesTables();
  std::vector<uint8_t> vide;
  TFluxLecture flux(vide.data(), vide.size());
  // Zero records are announced on an empty stream, so the five rows come from the defaults and not
  // from the data.
  LireSection(flux, SectionCivilites, 0, ContexteLecture{VersionBase{1, 0, 3, 5}});
  EXPECT_EQ(NombreCivilites(), 5u);
  AllerAEnregistrement(TableCivilites, 5);
  EXPECT_EQ(TableCivilites->Libelle.EnQString(), QStringLiteral("M. et Mme"));
}
