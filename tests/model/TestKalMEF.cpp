/*
 * Exercises the training courses held in TableMEF: the uniqueness of their labels, their links to
 * classes and subjects, their deletion and their merging from a copy of the base. Every test
 * starts from the school built by EcoleServices plus two courses, Seconde and Premiere. The merge
 * tests first fill the correspondence table, which maps identifiers of the copy to those of the
 * school, because links are translated through it. Record numbers and identifiers are different
 * things here: tables are positioned by the former, and merged records refer to each other by the
 * latter.
 */
#include "EcoleServices.h"
#include "Fusion.h"

#include <gtest/gtest.h>

namespace {

class Formations : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Ecole.Creer();
    Seconde = Formation("2GT", "", "SECONDE GENERALE");
    Premiere = Formation("1GT", "", "PREMIERE GENERALE");
  }
  // The correspondence table is destroyed for every test, although only the merge tests create it.
  void TearDown() override {
    FixerInteraction(nullptr);
    DetruireTableCorrespondances();
    DetruireToutesTables();
    ReinitialiserEtat();
  }

  // Goes through the table's own buffer, so the course added becomes the current record. Returns 0
  // when the addition is refused, which the uniqueness test relies on.
  static uint32_t Formation(const char* Court1, const char* Court2, const char* Long) {
    ViderMEF(*TableMEF);
    TableMEF->LibelleCourt1 = Court1;
    TableMEF->LibelleCourt2 = Court2;
    TableMEF->LibelleLong = Long;
    return AjouterMEF() ? NumeroEnregistrement(TableMEF) : 0;
  }

  InteractionReponses Interaction;
  EcoleServices Ecole;
  uint32_t Seconde = 0, Premiere = 0;
};

}  // namespace

TEST_F(Formations, LesTroisLibellesSontUniquesEnsemble) {
  // Case does not count: this is the same triple as the Seconde of SetUp. Changing one label of
  // the three is enough for a new course.
  EXPECT_EQ(Formation("2gt", "", "seconde generale"), 0u);
  EXPECT_NE(Formation("2GTX", "", "SECONDE GENERALE"), 0u);
}

TEST_F(Formations, LaFormationDUneClasseEstCelleDuPlusPetitNumero) {
  // Premiere is linked first on purpose: the answer must follow the record numbers, not the order
  // of linking.
  ASSERT_TRUE(AjouterRelationClasseMEF(Ecole.ClasseA, Premiere));
  ASSERT_TRUE(AjouterRelationClasseMEF(Ecole.ClasseA, Seconde));
  EXPECT_FALSE(AjouterRelationClasseMEF(Ecole.ClasseA, Seconde));
  EXPECT_EQ(MEFDeLaClasse(Ecole.ClasseA), std::min(Seconde, Premiere));
  // A class without a link and class number 0 both give 0, not an error.
  EXPECT_EQ(MEFDeLaClasse(Ecole.ClasseB), 0u);
  EXPECT_EQ(MEFDeLaClasse(0), 0u);
}

TEST_F(Formations, SupprimerUneFormationEffaceSesLiensEtSesReferences) {
  // Builds one of each reference to Seconde: a subject link, a service using that link, a class
  // link and a year of a student.
  const uint32_t service = EcoleServices::Service(Ecole.Martin, Ecole.Anglais, Ecole.ClasseA, 0);
  ViderRelationMatiereMEF(*TableRelationsMatiereMEF);
  TableRelationsMatiereMEF->Matiere = Ecole.Anglais;
  TableRelationsMatiereMEF->MEF = Seconde;
  ASSERT_TRUE(AjouterRelationMatiereMEF());
  const uint32_t lien = NumeroEnregistrement(TableRelationsMatiereMEF);
  AllerAEnregistrement(TableServices, service);
  TableServices->RelationMatiereMEF = lien;
  ModifierEnregistrement(TableServices);
  ASSERT_TRUE(AjouterRelationClasseMEF(Ecole.ClasseA, Seconde));
  AllerAEnregistrement(TableEleves, Ecole.Yann);
  TableEleves->Annees[1].MEF = Seconde;
  // The other year points to Premiere and must keep it: only references to the deleted course are
  // cleared.
  TableEleves->Annees[0].MEF = Premiere;
  ModifierEnregistrement(TableEleves);

  // MEFEstUtilise and SupprimerMEF take no number; they act on the current record.
  AllerAEnregistrement(TableMEF, Seconde);
  EXPECT_TRUE(MEFEstUtilise());
  SupprimerMEF();
  AllerAEnregistrement(TableMEF, Seconde);
  EXPECT_NE(StatutTable, StatutTrouve);
  // The service outlives the deletion and only loses its reference to the subject link, which is
  // itself deleted.
  EXPECT_EQ(EcoleServices::Lire(service).RelationMatiereMEF, 0u);
  EXPECT_EQ(NombreRelationsMatiereMEF(), 0u);
  EXPECT_EQ(NombreRelationsClasseMEF(), 0u);
  AllerAEnregistrement(TableEleves, Ecole.Yann);
  EXPECT_EQ(TableEleves->Annees[1].MEF, 0u);
  EXPECT_EQ(TableEleves->Annees[0].MEF, Premiere);
}

TEST_F(Formations, UnLienDeClasseFusionneSansSaClasseEstAbandonne) {
  CreerTableCorrespondances();
  // Class 60 of the copy is declared to be class 60 of the school, the identifier of ClasseA, as
  // the last checks show.
  AjouterCorrespondance(SectionClasses, 60, 60);
  AllerAEnregistrement(TableMEF, Seconde);
  const uint32_t idSeconde = TableMEF->Identifiant;
  std::vector<TypeMEF> formations(1);
  // The copy's course is Seconde under another identifier and with its long label in lower case,
  // so it must be matched, not added: 700 translates to the school's identifier.
  formations[0] = *TableMEF;
  formations[0].Identifiant = 700;
  formations[0].LibelleLong = "seconde generale";
  LireEnFusion(SectionMEF, formations);
  EXPECT_EQ(Traduit(SectionMEF, 700), idSeconde);
  auto l = Zero<TypeRelationClasseMEF>();
  std::vector<TypeRelationClasseMEF> liens;
  // Link 701 has both ends known and is created. Link 702 keeps MEF 700 but its class has no
  // correspondence, so it is dropped and its identifier translates to 0.
  l.Identifiant = 701;
  l.Classe = 60;
  l.MEF = 700;
  liens.push_back(l);
  l.Identifiant = 702;
  l.Classe = 999;  // a class of the copy unknown here
  liens.push_back(l);
  LireEnFusion(SectionRelationsClasseMEF, liens);
  EXPECT_EQ(NombreRelationsClasseMEF(), 1u);
  EXPECT_EQ(MEFDeLaClasse(Ecole.ClasseA), Seconde);
  EXPECT_EQ(Traduit(SectionRelationsClasseMEF, 702), 0u);
}

// The school already holds the copy's links under other identifiers: each is matched to the
// school's link, nothing is added, and the merge goes on.
TEST_F(Formations, UnLienFusionneDejaPresentEstRapprocheDuLienDeLEcole) {
  ASSERT_TRUE(AjouterRelationClasseMEF(Ecole.ClasseA, Seconde));
  const uint32_t lienClasse = TableRelationsClasseMEF->Identifiant;
  ViderRelationMatiereMEF(*TableRelationsMatiereMEF);
  TableRelationsMatiereMEF->Matiere = Ecole.Anglais;
  TableRelationsMatiereMEF->MEF = Seconde;
  ASSERT_TRUE(AjouterRelationMatiereMEF());
  const uint32_t lienMatiere = TableRelationsMatiereMEF->Identifiant;
  // IdentifiantDEnregistrement replaces the record number with the identifier in its argument;
  // Numero is a copy, so the caller's number stays as it was.
  auto identifiant = [](int32_t Section, uint32_t Numero) {
    IdentifiantDEnregistrement(Numero, Section);
    return Numero;
  };
  CreerTableCorrespondances();
  // Starts the report from zero, so that the count of ignored records read at the end belongs to
  // this merge alone.
  BilanFusion = TypeBilanFusion{};
  const uint32_t classe = identifiant(SectionClasses, Ecole.ClasseA);
  const uint32_t matiere = identifiant(SectionMatieres, Ecole.Anglais);
  const uint32_t formation = identifiant(SectionMEF, Seconde);
  // Each end of the links is mapped to itself, which leaves the links' own identifiers, 801 and
  // 802, as the only difference from the school's records.
  AjouterCorrespondance(SectionClasses, classe, classe);
  AjouterCorrespondance(SectionMatieres, matiere, matiere);
  AjouterCorrespondance(SectionMEF, formation, formation);

  auto lc = Zero<TypeRelationClasseMEF>();
  lc.Identifiant = 801;
  lc.Classe = classe;
  lc.MEF = formation;
  LireEnFusion(SectionRelationsClasseMEF, std::vector<TypeRelationClasseMEF>{lc});
  auto lm = Zero<TypeRelationMatiereMEF>();
  lm.Identifiant = 802;
  lm.Matiere = matiere;
  lm.MEF = formation;
  LireEnFusion(SectionRelationsMatiereMEF, std::vector<TypeRelationMatiereMEF>{lm});

  EXPECT_FALSE(EchecChargement);
  EXPECT_EQ(NombreRelationsClasseMEF(), 1u);
  EXPECT_EQ(NombreRelationsMatiereMEF(), 1u);
  EXPECT_EQ(Traduit(SectionRelationsClasseMEF, 801), lienClasse);
  EXPECT_EQ(Traduit(SectionRelationsMatiereMEF, 802), lienMatiere);
  // A link matched to an existing one is not counted as ignored.
  EXPECT_EQ(BilanFusion.EnregistrementsIgnores, 0);
}
