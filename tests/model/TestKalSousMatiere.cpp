/*
 * Checks how sub-subjects are deleted and merged, in the school's base and in a teacher's copy.
 * Deletion goes through a selection and a scripted dialog; merging feeds one raw record to the
 * table reader and then looks at the identifier correspondences it left. A copy can only mark a
 * sub-subject as deleted, and the mark takes effect when the copy is merged. The merge tests must
 * create the correspondence table and map the subject before they read a record.
 */
#include "EcoleServices.h"
#include "KalCorrespondances.h"

#include <gtest/gtest.h>

namespace {

class SousMatieres : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Ecole.Creer();
    // Cleared once the school is built, so that the tests count only their own messages.
    Interaction.Messages.clear();
  }
  void TearDown() override {
    FixerInteraction(nullptr);
    DestroyCorrespondances();
    DetruireToutesTables();
    ReinitialiserEtat();
  }
  static void DestroyCorrespondances() { DetruireTableCorrespondances(); }

  // Moves to the subject first, then fills the buffer. Gives the new record number, or 0 if the
  // addition is refused.
  static uint32_t NouvelleSousMatiere(const char* Nom) {
    AllerAEnregistrement(TableMatieres, EcoleAnglais);
    ViderSousMatiere(*TableSousMatieres);
    TableSousMatieres->Libelle = Nom;
    return AjouterSousMatiere(EcoleAnglais) ? NumeroEnregistrement(TableSousMatieres) : 0;
  }

  static uint32_t NombreVivantes() {
    AllerAEnregistrement(TableMatieres, EcoleAnglais);
    return NombreSousMatieresDeLaMatiere();
  }

  // Reads one sub-subject record of a teacher copy into the open base.
  static void FusionnerEnregistrement(const TypeSousMatiere& r) {
    // The record is read from a plain byte image of the structure.
    std::vector<uint8_t> octets(sizeof r);
    std::memcpy(octets.data(), &r, sizeof r);
    TFluxLecture flux(octets.data(), octets.size());
    // On only while the record is read, so that it is merged into the open base; the calls that
    // follow run in normal mode.
    ModeCopieProfesseur = true;
    LireTableSousMatieres(flux, 1, ContexteLecture{VersionCourante, true});
    ModeCopieProfesseur = false;
  }

  InteractionReponses Interaction;
  EcoleServices Ecole;
  // Lets the static helpers reach the subject held by Ecole. It keeps its value from one test to
  // the next, so each test sets it before using them.
  static inline uint32_t EcoleAnglais = 0;
};

}  // namespace

TEST_F(SousMatieres, UneCopieProfesseurNeSupprimeQueCeQuElleACree) {
  EcoleAnglais = Ecole.Anglais;
  ProfesseurCourant = Ecole.Martin;
  // Identifiers up to 95 count as the school's. Oral has 95 and is protected, while Ecrit, created
  // just after, gets a higher one and may be deleted in the copy.
  DerniersIdentifiantsOrigine[SlotDeSection(SectionSousMatieres)] = 95;  // Oral came from the school
  const uint32_t ecrit = NouvelleSousMatiere("Ecrit");
  ASSERT_NE(ecrit, 0u);
  ASSERT_EQ(NombreVivantes(), 2u);

  TypeTableauIndices seule;
  AjouterElement(Ecole.Oral, seule);
  EXPECT_FALSE(SupprimerSelectionSousMatieres(seule));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Cette sous-matière ne peut être supprimée qu'à partir de Eskolan !"));
  EXPECT_EQ(Interaction.Genres[0], GenreAlerte);

  TypeTableauIndices deux;
  AjouterElement(Ecole.Oral, deux);
  AjouterElement(ecrit, deux);
  Interaction.Reponses = {mrYes};
  EXPECT_TRUE(SupprimerSelectionSousMatieres(deux));
  // The messages weren't cleared after the first attempt, so the new one is the second.
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_EQ(Interaction.Messages[1],
            QStringLiteral("Une des sous-matières ne peut être supprimée qu'à partir de Eskolan.\r\n"
                           "1 sous-matière utilisée ne sera pas supprimée.\r\n"
                           "Voulez-vous supprimer le reste de la sélection ?"));
  // Ecrit stays, marked, for the merge; the lists no longer show it.
  EXPECT_EQ(NombreVivantes(), 1u);
  AllerAEnregistrement(TableSousMatieres, ecrit);
  ASSERT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(TableSousMatieres->Supprimee, 1);
  ASSERT_EQ(deux.Nombre, 1u);
  // Selections are indexed from 1 here. Ecrit was taken out, and only Oral, which couldn't be
  // deleted, is left.
  EXPECT_EQ(deux[1], Ecole.Oral);
}

TEST_F(SousMatieres, UneSousMatiereUtiliseeEstRefusee) {
  EcoleAnglais = Ecole.Anglais;
  const uint32_t service = EcoleServices::Service(Ecole.Martin, Ecole.Anglais, Ecole.ClasseA, 0);
  // The sub-service refers to Oral, and that alone makes the sub-subject used.
  ASSERT_TRUE(AjouterSousService(service, Ecole.Oral, 256, false, true));
  TypeTableauIndices seule;
  AjouterElement(Ecole.Oral, seule);
  Interaction.Messages.clear();
  EXPECT_FALSE(SupprimerSelectionSousMatieres(seule));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Cette sous-matière étant utilisée, elle ne peut être supprimée !"));
}

TEST_F(SousMatieres, UneSousMatiereMarqueeDansLaCopieDisparaitALaFusion) {
  EcoleAnglais = Ecole.Anglais;
  CreerTableCorrespondances();
  // Maps the copy's subject 90 to the school's own 90; without a correspondence the record would
  // be dropped.
  AjouterCorrespondance(SectionMatieres, 90, 90);
  ProfesseurCourant = Ecole.Martin;
  auto r = Zero<TypeSousMatiere>();
  r.Identifiant = 95;
  r.Matiere = 90;
  r.Libelle = "Oral";
  // The mark set in the copy: reading it here removes the school's record 95 instead of adding
  // one.
  r.Supprimee = 1;
  FusionnerEnregistrement(r);
  EXPECT_EQ(ChercherParIdentifiant(TableSousMatieres, 95), StatutAucun);
  // Back to the school's view before counting.
  ProfesseurCourant = 0;
  EXPECT_EQ(NombreVivantes(), 0u);
}

TEST_F(SousMatieres, LaFusionRetrouveOuAjouteLesSousMatieres) {
  EcoleAnglais = Ecole.Anglais;
  CreerTableCorrespondances();
  AjouterCorrespondance(SectionMatieres, 90, 90);
  ProfesseurCourant = Ecole.Martin;
  // Made in the copy under the same name as the school's: the school's one is taken.
  auto r = Zero<TypeSousMatiere>();
  r.Identifiant = 120;
  r.Matiere = 90;
  r.Libelle = "Oral";
  FusionnerEnregistrement(r);
  uint32_t id = 120;
  // The identifier is replaced in place: 120 from the copy becomes 95, the school's Oral, and no
  // record is added.
  ASSERT_TRUE(TraduireIdentifiant(id, SectionSousMatieres));
  EXPECT_EQ(id, 95u);
  // A new one is added with a new identifier.
  r.Identifiant = 121;
  r.Libelle = "Ecrit";
  FusionnerEnregistrement(r);
  id = 121;
  ASSERT_TRUE(TraduireIdentifiant(id, SectionSousMatieres));
  // The school's highest identifier was 95, so the new sub-subject gets 96 whatever its number in
  // the copy.
  EXPECT_EQ(id, 96u);
  // A subject unknown to the school: dropped.
  r.Identifiant = 122;
  r.Matiere = 999;
  FusionnerEnregistrement(r);
  // The school's Oral and the merged Ecrit; neither 120 nor 122 added a record.
  EXPECT_EQ(NombreVivantes(), 2u);
  EXPECT_EQ(NombreSousMatieres(), 2u);
}
