/*
 * Checks how a folder of .DBF files is imported into a new base, first through the small
 * conversion rules, then through a handwritten export, and last through a generated one. The
 * handwritten files are built and imported once before the suite's tests, which then only look at
 * the result. Lookups go through global table buffers: a test fills the key fields, searches,
 * reads StatutTable, then reads the record found in the same buffer. Each search or move on a
 * table therefore replaces what its buffer held, so values must be read or copied before the next
 * one.
 */
#include "KalImportGEP.h"

#include "EcrivainDBase.h"
#include "StructureGEP.h"
#include "GenerateurGEP.h"
#include "InteractionScriptee.h"
#include "KalClasse.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalFichier.h"
#include "KalGEP.h"
#include "KalGroupe.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalRelationClasseMEF.h"
#include "KalRelationGroupeClasse.h"
#include "KalSituation.h"
#include "KalTablesGEP.h"
#include "TableInd.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(KalImportGEPRegles, CivilityCodes) {
  const struct {
    const char* Code;
    // Blanks around a code are ignored, but case and length count: " MM " gives 4, while "mm" and
    // "MME" give 0, the value for no known civility.
    uint32_t Civilite;
  } Cas[] = {{"M.", 2}, {"ML", 3}, {"MM", 4}, {" MM ", 4}, {"mm", 0}, {"m.", 0}, {"", 0}, {"MME", 0}};
  for (const auto& c : Cas) EXPECT_EQ(CiviliteGEP(c.Code), c.Civilite) << "'" << c.Code << "'";
}

TEST(KalImportGEPRegles, NomenclatureNatures) {
  const struct {
    const char* Nature;
    // -1 marks a nature that is not imported, and since 0 is a real genre, a test for zero cannot
    // stand in for it. Lower case "rg" is unknown too.
    int32_t Genre;
  } Cas[] = {{"CS", 0}, {"AR", 1}, {"RG", 2}, {"SE", 3}, {"XX", -1}, {"rg", -1}, {"", -1}};
  for (const auto& c : Cas) EXPECT_EQ(GenreNomenclatureGEP(c.Nature), c.Genre) << c.Nature;
}

TEST(KalImportGEPRegles, SchoolTown) {
  // The blank between postcode and town appears only when there is a postcode, so an empty one
  // leaves no leading blank.
  EXPECT_EQ(LieuEtablissementGEP("75001", "PARIS"), "75001 PARIS");
  EXPECT_EQ(LieuEtablissementGEP("", "PARIS"), "PARIS");
}

// A small export read once into a new base for all the tests of the suite.
class KalImportGEPTest : public ::testing::Test {
 protected:
  static inline QTemporaryDir* Dossier = nullptr;
  // Record counts of the new base before the import. The tests compare differences, so records
  // that a new base already holds do not disturb them.
  static inline uint32_t ProfesseursAvant = 0, ClassesAvant = 0, GroupesAvant = 0, MatieresAvant = 0;

  static void Ecrire(const char* Nom, const EcrivainDBase& f) { f.Ecrire(Dossier->filePath(QString::fromLatin1(Nom))); }

  static void SetUpTestSuite() {
    Dossier = new QTemporaryDir;
    EcrivainDBase tmt({{"MATIMN", 'C', 6}, {"MATILC", 'C', 30}});
    // The second label has 25 characters and fits the 30 of its column, so any cut seen later
    // comes from the import and not from this file. The third code repeats "FR" in lower case and
    // must be dropped as a duplicate, leaving "FRANÇAIS" in place.
    tmt.Ajouter({"FR", "FRANÇAIS"}).Ajouter({"MA", "MATHEMATIQUES ET SCIENCES"}).Ajouter({"fr", "AUTRE"});
    Ecrire("F_TMT.DBF", tmt);
    EcrivainDBase ind({{"NUMIND", 'C', 10}, {"AINOMU", 'C', 20}, {"AIPREN", 'C', 20}, {"AICIVI", 'C', 4}});
    ind.Ajouter({"P1", "DUPONT", "Jean", " MM "}).Ajouter({"P2", "DURAND", "Léa", "mm"});
    ind.Ajouter({"P3", "MARTIN", "Paul", "M."}).Ajouter({"P4", "PETIT", "Anne", "ML"});
    Ecrire("F_IND.DBF", ind);
    EcrivainDBase div({{"DIVCOD", 'C', 8}, {"NUMIND", 'C', 10}});
    // One case each: "p1" must find teacher "P1" despite its case, an empty number means no main
    // teacher, and "P9" is in no teacher row. All three classes must still be created.
    div.Ajouter({"3A", "p1"}).Ajouter({"3B", ""}).Ajouter({"3C", "P9"});
    Ecrire("F_DIV.DBF", div);
    EcrivainDBase mef({{"MEFLCF", 'C', 6}, {"MEFLCM", 'C', 6}, {"MEFLLF", 'C', 40}});
    // Both rows share the same two codes and differ only by label. Both are kept as records, which
    // makes the class link below a choice between two.
    mef.Ajouter({"3EME", "GEN", "3EME GENERALE"}).Ajouter({"3EME", "GEN", "3EME AUTRE"});
    Ecrire("F_MEF.DBF", mef);
    EcrivainDBase daf({{"DIVCOD", 'C', 8}, {"MEFLCF", 'C', 6}, {"MEFLCM", 'C', 6}});
    // Only the first row can give a link: "3Z" is not among the classes, and "4EME" is not among
    // the MEF rows.
    daf.Ajouter({"3A", "3EME", "GEN"}).Ajouter({"3Z", "3EME", "GEN"}).Ajouter({"3B", "4EME", "GEN"});
    Ecrire("F_DAF.DBF", daf);
    EcrivainDBase gro({{"GROCOD", 'C', 8}});
    gro.Ajouter({"LAT"}).Ajouter({"ESP"});
    Ecrire("F_GRO.DBF", gro);
    EcrivainDBase gpd({{"GROCOD", 'C', 8}, {"DIVCOD", 'C', 8}});
    // Same pattern for groups: the second row names an unknown class and the third an unknown
    // group, so one link remains. "ESP" is a group without any link.
    gpd.Ajouter({"LAT", "3A"}).Ajouter({"LAT", "3Z"}).Ajouter({"XXX", "3A"});
    Ecrire("F_GPD.DBF", gpd);
    EcrivainDBase eto({{"ETOCOD", 'C', 8}, {"ETOSIG", 'C', 6}, {"ETONOM", 'C', 30}, {"ETOCPL", 'C', 5}, {"ETOBDS", 'C', 26}});
    eto.Ajouter({"0750001A", "CLG", "COLLEGE A", "75001", "PARIS"}).Ajouter({"0750002B", "LYC", "LYCEE B", "", "PARIS"});
    Ecrire("F_ETO.DBF", eto);
    EcrivainDBase tabn({{"TABNAT", 'C', 2}, {"TABCOD", 'C', 2}, {"TABLIL", 'C', 35}});
    tabn.Ajouter({"RG", "0", "EXTERNE GEP"}).Ajouter({"CS", "10", "AGRICULTEUR GEP"}).Ajouter({"XX", "01", "AUTRE GEP"});
    Ecrire("F_TABN.DBF", tabn);
    EcrivainDBase sit({{"SIT_COD", 'C', 1}, {"SIT_LIB4", 'C', 4}, {"SIT_LIB40", 'C', 40}});
    sit.Ajouter({"1", "MAR", "MARIE(E) GEP"});
    Ecrire("F_SIT.DBF", sit);

    EntreeEnseignant = false;
    NouvelleBase();
    // Must stay between the creation of the base and the import, otherwise the differences would
    // be wrong.
    ProfesseursAvant = NombreProfesseurs();
    ClassesAvant = NombreClasses();
    GroupesAvant = NombreGroupes();
    MatieresAvant = NombreMatieres();
    ImporterDossierGEP(Dossier->path());
  }
  static void TearDownTestSuite() {
    LibererImportGEP(Dossier);
  }

  // Returns the record number, or 0 when there is no such teacher. On success the record stays in
  // TableProfesseurs, where callers read its other fields. The buffer is emptied first so that
  // nothing from an earlier record remains in it during the search.
  static uint32_t Professeur(const char* Nom, const char* Prenom) {
    ViderProfesseur(*TableProfesseurs);
    TableProfesseurs->Nom.Affecter(QString::fromUtf8(Nom));
    TableProfesseurs->Prenom.Affecter(QString::fromUtf8(Prenom));
    ChercherCle(TableProfesseurs, 2);
    return StatutTable == StatutTrouve ? NumeroEnregistrement(TableProfesseurs) : 0;
  }
  // Like Professeur, leaves the class found in TableClasses, so callers can read its main teacher
  // or its record number straight afterwards.
  static bool Classe(const char* Nom) {
    ViderClasse(*TableClasses);
    TableClasses->Nom = Nom;
    ChercherCle(TableClasses, 2);
    return StatutTable == StatutTrouve;
  }
};

TEST_F(KalImportGEPTest, SubjectsWithTheirLabelsCutAndDuplicateCodesDropped) {
  EXPECT_EQ(NombreMatieres(), MatieresAvant + 2);
  EXPECT_EQ(NombreEnregistrements(TableMatieresGEP), 2u);
  const struct {
    const char* Code;
    // The second label is expected cut to its first 20 characters: "MATHEMATIQUES ET SCIENCES"
    // becomes "MATHEMATIQUES ET SCI".
    const char* Libelle;
  } Cas[] = {{"FR", "FRANÇAIS"}, {"MA", "MATHEMATIQUES ET SCI"}};
  for (const auto& c : Cas) {
    ViderMatiere(*TableMatieres);
    TableMatieres->Code = c.Code;
    ChercherCle(TableMatieres, 3);
    ASSERT_EQ(StatutTable, StatutTrouve) << c.Code;
    EXPECT_EQ(TableMatieres->Libelle.EnQString(), QString::fromUtf8(c.Libelle));
  }
}

TEST_F(KalImportGEPTest, TeachersOnceEachWithTheirCivility) {
  // F_IND.DBF is read twice (for "Professeurs" and through "Classes").
  EXPECT_EQ(NombreProfesseurs(), ProfesseursAvant + 4);
  EXPECT_EQ(NombreEnregistrements(TableProfesseursGEP), 4u);
  const struct {
    const char* Nom;
    const char* Prenom;
    uint32_t Civilite;
  } Cas[] = {{"DUPONT", "Jean", 4}, {"DURAND", "Léa", 0}, {"MARTIN", "Paul", 2}, {"PETIT", "Anne", 3}};
  for (const auto& c : Cas) {
    ASSERT_NE(Professeur(c.Nom, c.Prenom), 0u) << c.Nom;
    EXPECT_EQ(TableProfesseurs->Civilite, c.Civilite) << c.Nom;
  }
}

TEST_F(KalImportGEPTest, ClassesWithTheirMainTeacherWhenKnown) {
  EXPECT_EQ(NombreClasses(), ClassesAvant + 3);
  const uint32_t dupont = Professeur("DUPONT", "Jean");
  const struct {
    const char* Nom;
    uint32_t Principal;
  } Cas[] = {{"3A", dupont}, {"3B", 0}, {"3C", 0}};
  for (const auto& c : Cas) {
    ASSERT_TRUE(Classe(c.Nom)) << c.Nom;
    EXPECT_EQ(TableClasses->ProfesseurPrincipal, c.Principal) << c.Nom;
  }
}

TEST_F(KalImportGEPTest, MefAndItsClassLinkOnlyWhenBothAreKnown) {
  EXPECT_EQ(NombreMEF(), 2u);
  ASSERT_EQ(NombreRelationsClasseMEF(), 1u);
  AllerAEnregistrement(TableRelationsClasseMEF, 1);
  ASSERT_TRUE(Classe("3A"));
  EXPECT_EQ(TableRelationsClasseMEF->Classe, NumeroEnregistrement(TableClasses));
  // The link's buffer still holds record 1, because the search for "3A" only moved the class
  // table; its MEF field gives the record to load here.
  AllerAEnregistrement(TableMEF, TableRelationsClasseMEF->MEF);
  EXPECT_EQ(TableMEF->LibelleLong.Texte(), "3EME AUTRE");  // the first of the two in label order
}

TEST_F(KalImportGEPTest, GroupsAndTheirClassLinkOnlyWhenBothAreKnown) {
  EXPECT_EQ(NombreGroupes(), GroupesAvant + 2);
  ASSERT_EQ(NombreRelationsGroupeClasse(), 1u);
  AllerAEnregistrement(TableRelationsGroupeClasse, 1);
  AllerAEnregistrement(TableGroupes, TableRelationsGroupeClasse->Groupe);
  EXPECT_EQ(TableGroupes->Nom.Texte(), "LAT");
}

TEST_F(KalImportGEPTest, SchoolsWithTheirTown) {
  ASSERT_EQ(NombreEtablissements(), 2u);
  std::vector<std::string> lieux;
  for (uint32_t i = 1; i <= 2; ++i) {
    AllerAEnregistrement(TableEtablissements, i);
    lieux.push_back(TableEtablissements->Lieu.Texte());
  }
  EXPECT_EQ(lieux, (std::vector<std::string>{"75001 PARIS", "PARIS"}));
}

TEST_F(KalImportGEPTest, NomenclaturesOfKnownNaturesAndSituations) {
  ASSERT_EQ(NombreEnregistrements(TableNomenclaturesGEP), 2u);
  // Clears the whole record, so that no bytes of an earlier one remain around the two short values
  // set next.
  std::memset(TableNomenclaturesGEP, 0, sizeof(TypeNomenclatureGEP));
  TableNomenclaturesGEP->Nature = "RG";
  TableNomenclaturesGEP->Code = "0";
  ChercherCle(TableNomenclaturesGEP, 1);
  ASSERT_EQ(StatutTable, StatutTrouve);
  // The nomenclature record only ties nature and code to an enumeration number; the label and
  // genre are in the enumeration itself. Nature "RG" must give genre 2, as in the rule tested
  // above.
  AllerAEnregistrement(TableEnumerations, TableNomenclaturesGEP->Enumeration);
  EXPECT_EQ(TableEnumerations->Libelle.Texte(), "EXTERNE GEP");
  EXPECT_EQ(TableEnumerations->Genre, 2);
  bool trouve = false;
  // The search takes a genre as well as a label, so the row of unknown nature "XX" is looked for
  // under each genre from 0 to 7. One hit would be enough to fail the test.
  for (uint8_t g = 0; g < 8; ++g) {
    ViderEnumeration(*TableEnumerations);
    TableEnumerations->Libelle = "AUTRE GEP";
    TableEnumerations->Genre = g;
    ChercherCle(TableEnumerations, 2);
    trouve = trouve || StatutTable == StatutTrouve;
  }
  EXPECT_FALSE(trouve);

  ASSERT_EQ(NombreEnregistrements(TableSituationsGEP), 1u);
  AllerAEnregistrement(TableSituationsGEP, 1);
  AllerAEnregistrement(TableSituations, TableSituationsGEP->Situation);
  EXPECT_EQ(TableSituations->Code.Texte(), "MAR");
  EXPECT_EQ(TableSituations->Libelle.Texte(), "MARIE(E) GEP");
}

TEST(KalImportGEPGenere, EveryRecordOfAGeneratedExportArrives) {
  QTemporaryDir dossier;
  // The generator returns how many records of each kind it wrote, and these counts are the
  // expected values below.
  const ExportGEP e = GenererDossierGEP(dossier.path(), {50});
  EntreeEnseignant = false;
  ASSERT_TRUE(NouvelleBase());
  const uint32_t professeurs = NombreProfesseurs(), classes = NombreClasses(), groupes = NombreGroupes(),
                 matieres = NombreMatieres(), enumerations = NombreEnumerations(), situations = NombreSituations();
  // The mode is a global and outlives this test, hence the assignment at its end. Here the steps
  // of the import are called one by one: build the graph, import, then destroy the graph and the
  // tables.
  ModeImportGEP = ImportGEPBase;
  ASSERT_TRUE(ConstruireGrapheGEP(dossier.path()));
  ImporterDonneesGEP();
  EXPECT_EQ(NombreProfesseurs(), professeurs + e.Professeurs);
  EXPECT_EQ(NombreClasses(), classes + e.Classes);
  EXPECT_EQ(NombreGroupes(), groupes + e.Groupes);
  EXPECT_EQ(NombreMatieres(), matieres + e.Matieres);
  EXPECT_EQ(NombreMEF(), e.MEF);
  EXPECT_EQ(NombreRelationsClasseMEF(), e.Classes);
  // Each generated group is expected to bring two class links.
  EXPECT_EQ(NombreRelationsGroupeClasse(), 2 * e.Groupes);
  EXPECT_EQ(NombreEtablissements(), e.Etablissements);
  EXPECT_EQ(NombreEnumerations(), enumerations + e.Nomenclatures);
  EXPECT_EQ(NombreSituations(), situations + e.Situations);
  uint32_t avecPrincipal = 0;
  // Record numbers start at 1, and a record counts only if it could be loaded. The loop also
  // covers classes the new base may already hold, so the equality below requires that those have
  // no main teacher.
  for (uint32_t i = 1; i <= NombreClasses(); ++i) {
    AllerAEnregistrement(TableClasses, i);
    if (StatutTable > 0 && TableClasses->ProfesseurPrincipal != 0) ++avecPrincipal;
  }
  EXPECT_EQ(avecPrincipal, e.Classes);
  DetruireGrapheGEP();
  DetruireTablesGEP();
  ModeImportGEP = 1;
}

}  // namespace
