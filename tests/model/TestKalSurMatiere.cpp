/*
 * Checks the groups of subjects held in TableSurMatieres: labels are unique whatever their case,
 * deleting a group frees the services that refer to it, and records are read in normal and merge
 * modes. Each test starts on empty tables and adds what it needs. A counter hooked to the base's
 * change mark shows whether a call declared a modification. The counter of identifiers must keep
 * up with records inserted directly, because a merge numbers its additions from it.
 */
#include "BaseExemple.h"

#include "KalCorrespondances.h"
#include "KalSurMatiere.h"

#include <gtest/gtest.h>

namespace {

// Global so that the hook, a lambda without captures, can increase it.
int Marquages = 0;

class SurMatieres : public ::testing::Test {
 protected:
  void SetUp() override {
    ReinitialiserEtat();
    CreerToutesTables();
    Marquages = 0;
    FixerMarquageBase([] { ++Marquages; });
  }
  void TearDown() override {
    FixerMarquageBase(nullptr);
    ModeCopieProfesseur = false;
    DetruireTableCorrespondances();
  }

  // For labels that must be accepted: a refusal is reported as a test failure, and a record number
  // is returned all the same.
  static uint32_t Ajouter(const char* Libelle) {
    ViderSurMatiere(*TableSurMatieres);
    TableSurMatieres->Libelle = Libelle;
    EXPECT_TRUE(AjouterSurMatiere()) << Libelle;
    return NumeroEnregistrement(TableSurMatieres);
  }

  static uint32_t ServiceDe(uint32_t SurMatiere) {
    auto s = Zero<TypeService>();
    s.Identifiant = static_cast<uint32_t>(100 + NombreServices());
    s.EstService = 1;
    s.SurMatiere = SurMatiere;
    s.Matiere = s.Identifiant;  // two services may not be identical
    return Inserer(TableServices, s);
  }
};

TEST_F(SurMatieres, UnLibelleDejaPrisQuelleQueSoitLaCasseEstRefuseEtLeCompteurRevient) {
  Ajouter("Sciences");
  // Taken after the first addition. The refused one must neither use up an identifier nor mark the
  // base as changed.
  const int32_t compteur = CompteurSurMatieres;
  const int marquages = Marquages;
  ViderSurMatiere(*TableSurMatieres);
  TableSurMatieres->Libelle = "SCIENCES";
  EXPECT_FALSE(AjouterSurMatiere());
  EXPECT_EQ(CompteurSurMatieres, compteur);
  EXPECT_EQ(Marquages, marquages);
  EXPECT_EQ(NombreSurMatieres(), 1u);
}

TEST_F(SurMatieres, LaSuppressionRetireLeGroupeDeSesServices) {
  const uint32_t lettres = Ajouter("Lettres");
  const uint32_t arts = Ajouter("Arts");
  const uint32_t s1 = ServiceDe(lettres);
  const uint32_t s2 = ServiceDe(arts);
  // Deletion works on the current group. The other group and its service are there to show that
  // only references to this one are cleared.
  AllerAEnregistrement(TableSurMatieres, arts);
  EXPECT_TRUE(SurMatiereEstUtilisee());
  SupprimerSurMatiere();
  EXPECT_EQ(NombreSurMatieres(), 1u);
  AllerAEnregistrement(TableServices, s2);
  EXPECT_EQ(TableServices->SurMatiere, 0u);
  AllerAEnregistrement(TableServices, s1);
  EXPECT_EQ(TableServices->SurMatiere, lettres);
  AllerAEnregistrement(TableSurMatieres, lettres);
  EXPECT_TRUE(SurMatiereEstUtilisee());
  ViderSurMatiere(*TableSurMatieres);
  TableSurMatieres->Libelle = "Libre";
  ASSERT_TRUE(AjouterSurMatiere());
  // The group just added is current and no service refers to it.
  EXPECT_FALSE(SurMatiereEstUtilisee());
}

// A copy's group with id 7 and the label of the base's id 3 maps to 3; one unknown by id and
// label is added with the next id.
TEST_F(SurMatieres, LaFusionRapprocheParIdentifiantPuisParLibelle) {
  CompteurSurMatieres = 2;
  auto r = Zero<TypeSurMatiere>();
  r.Identifiant = 3;
  r.Libelle = "Langues";
  Inserer(TableSurMatieres, r);
  r.Identifiant = 5;
  r.Libelle = "Sport";
  Inserer(TableSurMatieres, r);
  // Inserer doesn't go through the counter, so it is set to the highest identifier by hand; the
  // next group added gets 6.
  CompteurSurMatieres = 5;

  std::vector<uint8_t> bloc;
  {
    // The inner scope ends the writer's life, so the bytes are complete before they are read.
    TFluxEcriture flux(bloc);
    for (auto [id, libelle] : {std::pair<int32_t, const char*>{7, "LANGUES"}, {5, "Autre"}, {9, "Options"}}) {
      auto c = Zero<TypeSurMatiere>();
      c.Identifiant = id;
      c.Libelle = libelle;
      flux.Ecrire(&c, sizeof c);
    }
  }
  CreerTableCorrespondances();
  ModeCopieProfesseur = true;
  TFluxLecture lecture(bloc);
  LireTableSurMatieres(lecture, 3, ContexteLecture{VersionCourante, true});
  ModeCopieProfesseur = false;

  // Identifier 7 is unknown, but its label matches Langues despite the capitals, giving 3.
  // Identifier 5 exists and wins although the labels differ. Identifier 9 matches neither way and
  // is added as 6.
  struct Cas {
    uint32_t Ancien;
    uint32_t Nouveau;
  } cas[] = {{7, 3}, {5, 5}, {9, 6}};
  for (const Cas& c : cas) {
    uint32_t id = c.Ancien;
    EXPECT_TRUE(TraduireIdentifiant(id, SectionSurMatieres)) << c.Ancien;
    EXPECT_EQ(id, c.Nouveau) << c.Ancien;
  }
  EXPECT_EQ(NombreSurMatieres(), 3u);
  EXPECT_EQ(CompteurSurMatieres, 6);
}

// Outside a merge there is no matching by label: the second Sciences breaks the uniqueness rule
// and the whole read fails with an exception.
TEST_F(SurMatieres, UneLectureNormaleAvecDeuxFoisLeMemeLibelleEchoue) {
  std::vector<uint8_t> bloc;
  {
    TFluxEcriture flux(bloc);
    for (int32_t id : {1, 2}) {
      auto c = Zero<TypeSurMatiere>();
      c.Identifiant = id;
      c.Libelle = "Sciences";
      flux.Ecrire(&c, sizeof c);
    }
  }
  TFluxLecture lecture(bloc);
  EXPECT_THROW(LireTableSurMatieres(lecture, 2, ContexteLecture{}), EReadVekError);
  // Put back by hand so that this failed load doesn't weigh on the tests that follow.
  EchecChargement = false;
}

}  // namespace
