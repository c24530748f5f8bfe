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

// The classes of the services an assignment is linked to, in ascending order.
std::vector<uint32_t> ClassesLiees(uint32_t Devoir) {
  std::vector<uint32_t> classes;
  for (PremierEnregistrement(TableRelationsDevoirService, 0); StatutTable > 0; EnregistrementSuivant(TableRelationsDevoirService, 0))
    if (TableRelationsDevoirService->Devoir == Devoir) classes.push_back(EcoleServices::Lire(TableRelationsDevoirService->Service).Classe);
  std::sort(classes.begin(), classes.end());
  return classes;
}

// Yann of A changes to C (a class of semesters) with Maïwenn of B beside him in Latin, whose
// service has a sub-service; an assignment of the group hangs on the parts of A and B. His groups
// follow: the parts of C come as his joining would give them, and A's parts go once no student
// of A is left in Latin, unless a grade of a student of A, a comment on them or an assignment
// that hangs on them alone would go with them.
TEST_F(GroupesEleves, UnChangementDeClasseDonneAuGroupeLaPartieDeLaNouvelle) {
  enum Retenue { Rien, Camarade, NoteDeLaClasse, Appreciation, DevoirDeLaSeulePartie };
  struct Cas {
    const char* Nom;
    Retenue Ce;
    bool PartiesDeAGardees;
  };
  const Cas cas[] = {
      {"seul de sa classe dans le groupe", Rien, false},
      {"un camarade de sa classe reste dans le groupe", Camarade, true},
      {"une note d'un élève de sa classe hors du groupe dans la partie", NoteDeLaClasse, true},
      {"son appréciation dans la partie", Appreciation, true},
      {"un devoir lié à la seule partie de sa classe", DevoirDeLaSeulePartie, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TearDown();
    SetUp();
    ASSERT_TRUE(AjouterRelationGroupeEleve(Yann, Latin));
    ASSERT_TRUE(AjouterRelationGroupeEleve(Maiwenn, Latin));
    const uint32_t nolwenn = Eleve(103, "Nolwenn", ClasseA);
    const uint32_t g = Service(Martin, Anglais, 0, Latin);
    ASSERT_NE(g, 0u);
    ASSERT_TRUE(AjouterSousService(g, Oral, 512, false, false));
    const uint32_t sous = NumeroEnregistrement(TableServices);
    ASSERT_EQ(ClassesDesParties(sous), (std::vector<uint32_t>{ClasseA, ClasseB}));
    const uint32_t commun = Devoir(PartieDe(g, ClasseA), 1, {});
    Lier(commun, PartieDe(g, ClasseB), 1);
    uint32_t seul = 0;
    switch (c.Ce) {
      case Rien: break;
      case Camarade: ASSERT_TRUE(AjouterRelationGroupeEleve(nolwenn, Latin)); break;
      case NoteDeLaClasse: {
        auto n = Zero<TypeNoteDEleve>();
        n.Note = 2560;
        n.Eleve = nolwenn;
        n.Devoir = commun;
        Inserer(TableNotesDEleve, n);
        break;
      }
      case Appreciation: ASSERT_TRUE(AjouterAppreciation(Yann, PartieDe(g, ClasseA), 1, 1, QStringLiteral("Bon travail"))); break;
      case DevoirDeLaSeulePartie: seul = Devoir(PartieDe(g, ClasseA), 1, {}); break;
    }

    ASSERT_TRUE(ChangerClasseEleve(Yann, ClasseC, false));
    AllerAEnregistrement(TableEleves, Yann);
    EXPECT_EQ(TableEleves->Annees[1].Classe, ClasseC);
    const std::vector<uint32_t> attendues =
        c.PartiesDeAGardees ? std::vector<uint32_t>{ClasseA, ClasseB, ClasseC} : std::vector<uint32_t>{ClasseB, ClasseC};
    EXPECT_EQ(ClassesDesParties(g), attendues);
    EXPECT_EQ(ClassesDesParties(sous), attendues);
    const uint32_t partieC = PartieDe(g, ClasseC);
    EXPECT_EQ(Lire(partieC).Professeur, Martin);
    EXPECT_EQ(Lire(PartieDe(sous, ClasseC)).EstService, 0);
    // Trimesters and semesters.
    EXPECT_EQ(Notation(Latin), 4);
    // He follows the part of C on every date; the assignment keeps B's link and gets no link
    // that nobody chose.
    AllerAEnregistrement(TableEleves, Yann);
    EXPECT_TRUE(EleveSuitService(partieC, 45600));
    EXPECT_TRUE(EleveSuitService(g, 45537));
    EXPECT_TRUE(Existe(TableDevoirs, commun));
    const std::vector<uint32_t> liees = c.PartiesDeAGardees ? std::vector<uint32_t>{ClasseA, ClasseB} : std::vector<uint32_t>{ClasseB};
    EXPECT_EQ(ClassesLiees(commun), liees);
    EXPECT_EQ(ChercherNoteDEleve(commun, nolwenn), c.Ce == NoteDeLaClasse);
    if (seul != 0) {
      EXPECT_EQ(ClassesLiees(seul), std::vector<uint32_t>{ClasseA});
    }
  }
}

// A member of no class given one brings his class's part to the group; moved on to the class
// of another member, he leaves that part to nobody and it goes.
TEST_F(GroupesEleves, UnMembreSansClasseApporteLaPartieDeSaClasse) {
  AllerAEnregistrement(TableEleves, Loic);
  TableEleves->Annees[1].Classe = 0;
  ModifierEnregistrement(TableEleves);
  ASSERT_TRUE(AjouterRelationGroupeEleve(Maiwenn, Latin));
  ASSERT_TRUE(AjouterRelationGroupeEleve(Loic, Latin));
  const uint32_t g = Service(Martin, Anglais, 0, Latin);
  ASSERT_EQ(ClassesDesParties(g), std::vector<uint32_t>{ClasseB});
  EXPECT_EQ(Notation(Latin), 4);

  ASSERT_TRUE(ChangerClasseEleve(Loic, ClasseC, false));
  EXPECT_EQ(ClassesDesParties(g), (std::vector<uint32_t>{ClasseB, ClasseC}));
  ASSERT_TRUE(ChangerClasseEleve(Loic, ClasseB, false));
  EXPECT_EQ(ClassesDesParties(g), std::vector<uint32_t>{ClasseB});
  EXPECT_EQ(Notation(Latin), 1);
}

}  // namespace
