#include "EcoleServices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class GroupesEleves : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
    AllerAEnregistrement(TableClasses, ClasseC);
    TableClasses->TypeNotation = 2;
    ModifierEnregistrement(TableClasses);
  }
  void TearDown() override {
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }

  // The classes of the parts hanging on a group record, in ascending order.
  static std::vector<uint32_t> ClassesDesParties(uint32_t Service) {
    std::vector<uint32_t> classes;
    for (uint32_t p : Enfants(Service, Lire(Service).EstService)) classes.push_back(Lire(p).Classe);
    std::sort(classes.begin(), classes.end());
    return classes;
  }

  static uint8_t Notation(uint32_t Groupe) {
    AllerAEnregistrement(TableGroupes, Groupe);
    return TableGroupes->TypeNotation;
  }

  static uint32_t PartieDe(uint32_t Service, uint32_t Classe) {
    for (uint32_t p : Enfants(Service, Lire(Service).EstService))
      if (Lire(p).Classe == Classe) return p;
    return 0;
  }

  InteractionReponses Interaction;
};

// A group across classes: its group service and group sub-service get a part for each class
// that has students in it, and lose it with the last student of that class.
TEST_F(GroupesEleves, LesPartiesDesServicesDuGroupeSuiventSesEleves) {
  uint32_t lienAC = LienGroupeClasse(Latin, ClasseA);
  (void)lienAC;
  uint32_t g = Service(Martin, Anglais, 0, Latin);
  ASSERT_NE(g, 0u);
  ASSERT_EQ(ClassesDesParties(g), std::vector<uint32_t>{ClasseA});
  ASSERT_TRUE(AjouterSousService(g, Oral, 512, false, false));
  const uint32_t sous = NumeroEnregistrement(TableServices);
  ASSERT_EQ(ClassesDesParties(sous), std::vector<uint32_t>{ClasseA});
  EXPECT_EQ(Notation(Latin), 0);

  // The first student of A: the link (A, Latin) goes, the existing parts stay single.
  ASSERT_TRUE(AjouterRelationGroupeEleve(Yann, Latin));
  EXPECT_EQ(NombreRelationsGroupeClasse(), 0u);
  EXPECT_EQ(ClassesDesParties(g), std::vector<uint32_t>{ClasseA});
  EXPECT_EQ(Notation(Latin), 1);

  // The first of B and of C: a part each, under the group service and under the sub-service.
  ASSERT_TRUE(AjouterRelationGroupeEleve(Maiwenn, Latin));
  const uint32_t lienLoic = [&] {
    EXPECT_TRUE(AjouterRelationGroupeEleve(Loic, Latin));
    return NumeroEnregistrement(TableRelationsGroupeEleve);
  }();
  EXPECT_EQ(ClassesDesParties(g), (std::vector<uint32_t>{ClasseA, ClasseB, ClasseC}));
  EXPECT_EQ(ClassesDesParties(sous), (std::vector<uint32_t>{ClasseA, ClasseB, ClasseC}));
  const uint32_t partieC = PartieDe(g, ClasseC);
  EXPECT_EQ(Lire(partieC).Groupe, Latin);
  EXPECT_EQ(Lire(partieC).Professeur, Martin);
  EXPECT_EQ(Lire(PartieDe(sous, ClasseC)).EstService, 0);
  // Classes of trimesters and of semesters.
  EXPECT_EQ(Notation(Latin), 4);
  AllerAEnregistrement(TableGroupes, Latin);
  EXPECT_EQ(NombreElevesDuGroupe(), 3u);

  // A second student of C adds no part.
  const uint32_t nolwenn = Eleve(103, "Nolwenn", ClasseC);
  ASSERT_TRUE(AjouterRelationGroupeEleve(nolwenn, Latin));
  EXPECT_EQ(Enfants(g, 1).size(), 3u);
  // The same student twice is refused and gives its identifier back.
  const int32_t compteur = CompteurRelationsGroupeEleve;
  EXPECT_FALSE(AjouterRelationGroupeEleve(nolwenn, Latin));
  EXPECT_EQ(CompteurRelationsGroupeEleve, compteur);

  // Loïc leaves with his grade in the group's services; Nolwenn keeps C's parts.
  const uint32_t devoir = Devoir(partieC, 1, {Loic, nolwenn});
  RetirerEleveDuGroupeNumero(lienLoic);
  EXPECT_FALSE(ChercherNoteDEleve(devoir, Loic));
  EXPECT_TRUE(ChercherNoteDEleve(devoir, nolwenn));
  EXPECT_NE(PartieDe(g, ClasseC), 0u);

  // The last student of C leaves: C's parts go, with the assignment's link to them.
  AllerAEnregistrement(TableEleves, nolwenn);
  AllerAEnregistrement(TableGroupes, Latin);
  ASSERT_TRUE(EleveDansGroupe(Latin));
  ASSERT_TRUE(SeulEleveDeSaClasseDansLeGroupe());
  std::vector<uint32_t> liens;
  ParcourirGroupesDeLEleve(
      [](void* D) {
        static_cast<std::vector<uint32_t>*>(D)->push_back(NumeroEnregistrement(TableGroupes));
        return false;
      },
      &liens);
  EXPECT_EQ(liens, std::vector<uint32_t>{Latin});
  ViderRelationGroupeEleve(*TableRelationsGroupeEleve);
  TableRelationsGroupeEleve->Groupe = Latin;
  TableRelationsGroupeEleve->Eleve = nolwenn;
  ChercherCle(TableRelationsGroupeEleve, 2);
  ASSERT_EQ(StatutTable, StatutTrouve);
  RetirerEleveDuGroupe();
  EXPECT_EQ(ClassesDesParties(g), (std::vector<uint32_t>{ClasseA, ClasseB}));
  EXPECT_EQ(ClassesDesParties(sous), (std::vector<uint32_t>{ClasseA, ClasseB}));
  EXPECT_FALSE(ChercherNoteDEleve(devoir, nolwenn));
  EXPECT_EQ(Notation(Latin), 1);
}

TEST_F(GroupesEleves, UnEleveNoteDansLeGroupeNEnEstPasRetire) {
  const uint32_t grec = [] {
    ViderGroupe(*TableGroupes);
    TableGroupes->Nom = "Grec";
    EXPECT_TRUE(AjouterGroupe());
    return NumeroEnregistrement(TableGroupes);
  }();
  const uint32_t theatre = [] {
    ViderGroupe(*TableGroupes);
    TableGroupes->Nom = "Théâtre";
    EXPECT_TRUE(AjouterGroupe());
    return NumeroEnregistrement(TableGroupes);
  }();
  ASSERT_TRUE(AjouterRelationGroupeEleve(Yann, Latin));
  const uint32_t lienLatin = NumeroEnregistrement(TableRelationsGroupeEleve);
  ASSERT_TRUE(AjouterRelationGroupeEleve(Yann, grec));
  const uint32_t lienGrec = NumeroEnregistrement(TableRelationsGroupeEleve);
  ASSERT_TRUE(AjouterRelationGroupeEleve(Yann, theatre));
  const uint32_t lienTheatre = NumeroEnregistrement(TableRelationsGroupeEleve);
  // Yann is graded in Latin and in Grec.
  for (uint32_t groupe : {Latin, grec}) {
    uint32_t s = Service(Martin, Anglais, 0, groupe);
    Devoir(PartieDe(s, ClasseA), 1, {Yann});
  }

  struct Cas {
    std::vector<uint32_t> Liens;
    int32_t Reponse;
    QString Texte;
    uint8_t Genre;
    std::vector<uint32_t> Reste;
  };
  const Cas cas[] = {
      {{lienLatin}, mrOk, QStringLiteral("Cet élève étant noté dans ce groupe, il ne peut en être retiré !"), GenreInformation, {lienLatin}},
      {{lienLatin, lienGrec}, mrOk, QStringLiteral("Cet élève étant noté dans ces groupes, il ne peut en être retiré !"), GenreInformation,
       {lienLatin, lienGrec}},
      {{lienLatin, lienGrec, lienTheatre}, mrCancel,
       QStringLiteral("Cet élève étant noté dans 2 de ces groupes, il ne pourra en être retiré !\r\n"
                      "Voulez-vous le supprimer des autres groupes sélectionnés ?"),
       GenreConfirmation, {lienLatin, lienGrec, lienTheatre}},
      {{lienTheatre}, mrCancel, QStringLiteral("Voulez-vous supprimer cet élève de ce groupe ?"), GenreConfirmation, {lienTheatre}},
      {{lienLatin, lienTheatre}, mrYes,
       QStringLiteral("Cet élève étant noté dans 1 de ces groupes, il ne pourra en être retiré !\r\n"
                      "Voulez-vous le supprimer des autres groupes sélectionnés ?"),
       GenreConfirmation, {lienLatin}},
  };
  for (const Cas& c : cas) {
    TypeTableauIndices selection;
    for (uint32_t l : c.Liens) AjouterElement(l, selection);
    Interaction.Messages.clear();
    Interaction.Genres.clear();
    Interaction.Reponses = {c.Reponse};
    SupprimerSelectionRelationsGroupeEleve(selection);
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0], c.Texte);
    EXPECT_EQ(Interaction.Genres[0], c.Genre);
    EXPECT_EQ(std::vector<uint32_t>(selection.Elements.begin(), selection.Elements.begin() + selection.Nombre), c.Reste);
  }
  EXPECT_FALSE(Existe(TableRelationsGroupeEleve, lienTheatre));
  EXPECT_TRUE(Existe(TableRelationsGroupeEleve, lienLatin));
}

// A link of an unknown group is dropped on loading; after loading a group with students keeps
// no class link.
TEST_F(GroupesEleves, ApresLectureUnGroupeAvecElevesNAPlusDeLienDeClasse) {
  const uint32_t grec = [] {
    ViderGroupe(*TableGroupes);
    TableGroupes->Nom = "Grec";
    EXPECT_TRUE(AjouterGroupe());
    return NumeroEnregistrement(TableGroupes);
  }();
  DansGroupe(Yann, Latin);
  LienGroupeClasse(Latin, ClasseB);
  LienGroupeClasse(grec, ClasseB);
  NettoyerRelationsGroupeClasse();
  ASSERT_EQ(NombreRelationsGroupeClasse(), 1u);
  PremierEnregistrement(TableRelationsGroupeClasse, 0);
  EXPECT_EQ(TableRelationsGroupeClasse->Groupe, grec);
}

}  // namespace
