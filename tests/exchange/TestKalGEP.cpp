/*
 * Checks how the GEP import builds a graph of data nodes and file nodes from a folder, then walks
 * it to decide which DBF files are read and in what order. Each test writes small DBF files to a
 * temporary folder, calls ConstruireGrapheGEP on it, and then either queries nodes by name or runs
 * ImporterDonneesGEP. Most walks use a callback that records file names and loads no rows; the
 * last test uses the real reader. The graph, the tables and the import mode are globals, so the
 * fixture sets them up before each test and clears them afterwards.
 */
#include "KalGEP.h"

#include "EcrivainDBase.h"
#include "InteractionScriptee.h"
#include "KalAbsence.h"
#include "KalFichier.h"
#include "KalMatiere.h"
#include "KalSequenceAbsence.h"
#include "KalTables.h"
#include "TableInd.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Used only to fill a folder with the complete set of 21 files. The order here is not the reading
// order.
const char* const Tous[] = {"F_TMT.DBF", "F_IND.DBF", "F_DIV.DBF", "F_MEF.DBF", "F_DAF.DBF", "F_ERE.DBF",
                            "F_GRO.DBF", "F_EAG.DBF", "F_GPD.DBF", "F_ELE.DBF", "F_TABN.DBF", "F_ETO.DBF",
                            "F_SIT.DBF", "F_NOMA.DBF", "F_CAL.DBF", "F_CALEND.DBF", "F_EABS.DBF", "F_MEN.DBF",
                            "F_ENCT.DBF", "F_ENMEN.DBF", "F_ENCN.DBF"};

// GoogleTest makes a new fixture for each test, so the folder starts empty every time, while the
// global tables and mode outlive it and need TearDown.
class KalGEPTest : public ::testing::Test {
 protected:
  QTemporaryDir Dossier;
  InteractionScriptee Interaction;
  std::vector<std::string> Lectures;

  void SetUp() override {
    FixerInteraction(&Interaction);
    EntreeEnseignant = false;
    ASSERT_TRUE(NouvelleBase());
    ModeImportGEP = ImportGEPBase;
  }
  // Runs for every test, although only AbsencesGraph creates the table of missing files itself.
  // The interaction pointer is reset here because it points to a member that dies with the
  // fixture.
  void TearDown() override {
    DetruireGrapheGEP();
    DetruireTableFichiersManquants();
    ModeImportGEP = 1;
    FixerInteraction(nullptr);
  }

  // Writes files with one dummy column and no rows: enough for tests that only care whether a file
  // is present. An existing file of the same name is written again.
  void Creer(std::initializer_list<const char*> Noms) {
    for (const char* n : Noms) EcrivainDBase({{"X", 'C', 1}}).Ecrire(Dossier.filePath(QString::fromLatin1(n)));
  }
  void CreerTous() {
    for (const char* n : Tous) Creer({n});
  }

  // Returns the file names in the order the import asks for them. The row callback passed as
  // second argument is never called, so no row reaches the tables. The list is cleared first, so a
  // test can walk more than once.
  std::vector<std::string> Parcourir() {
    Lectures.clear();
    ImporterDonneesGEP([this](const QString& Chemin, RappelDBase) {
      EXPECT_TRUE(QFileInfo(Chemin).isAbsolute()) << Chemin.toStdString();
      EXPECT_TRUE(QFileInfo::exists(Chemin)) << Chemin.toStdString();
      Lectures.push_back(QFileInfo(Chemin).fileName().toStdString());
    });
    return Lectures;
  }

  // The node of the given name made current; false when none.
  bool Aller(const char* Nom) {
    // Record numbers start at 1. On success the matching node stays current, which EstManquant,
    // EstDisponible and ParcourirLiensDe rely on; after a failed search the last node visited is
    // current instead.
    const uint32_t n = NombreNoeudsGEP();
    for (uint32_t i = 1; i <= n; ++i) {
      AllerAEnregistrement(TableNoeudsGEP, i);
      if (TableNoeudsGEP->Nom.EnQString() == QString::fromUtf8(Nom)) return true;
    }
    return false;
  }
  // False means either that the node is not missing or that no node has this name.
  bool Manquant(const char* Nom) { return Aller(Nom) && EstManquant(); }
  bool Disponible(const char* Nom) { return Aller(Nom) && EstDisponible(); }
  // Clears the flag in the stored record, not just in the current buffer, so it still holds once
  // other nodes have been visited. A failed ASSERT leaves only this helper, not the calling test.
  void Deselectionner(const char* Nom) {
    ASSERT_TRUE(Aller(Nom));
    TableNoeudsGEP->Drapeau = 0;
    ModifierEnregistrement(TableNoeudsGEP);
  }
};

TEST_F(KalGEPTest, AllTwentyOneFilesAreReadInTheOrderOfTheirDependencies) {
  CreerTous();
  ASSERT_TRUE(ConstruireGrapheGEP(Dossier.path()));
  EXPECT_EQ(FichiersGEPPresents, 21);
  // 14 data nodes plus one node per file.
  EXPECT_EQ(NombreNoeudsGEP(), 14u + 21u);
  // 36 reads for 21 files: a file is listed again each time another data node needs it, as
  // F_IND.DBF is both before and after F_DIV.DBF.
  const std::vector<std::string> attendu = {
      "F_TMT.DBF",  "F_IND.DBF", "F_DIV.DBF",  "F_IND.DBF",    "F_MEF.DBF",   "F_MEF.DBF",  "F_DIV.DBF",
      "F_DAF.DBF",  "F_TABN.DBF", "F_SIT.DBF", "F_ERE.DBF",    "F_GRO.DBF",   "F_GRO.DBF",  "F_TABN.DBF",
      "F_ETO.DBF",  "F_ELE.DBF", "F_TMT.DBF",  "F_TABN.DBF",   "F_SIT.DBF",   "F_ERE.DBF",  "F_EAG.DBF",
      "F_GPD.DBF",  "F_TABN.DBF", "F_ETO.DBF", "F_ELE.DBF",    "F_NOMA.DBF",  "F_CAL.DBF",  "F_CALEND.DBF",
      "F_EABS.DBF", "F_MEN.DBF", "F_MEN.DBF",  "F_ENMEN.DBF",  "F_ENCT.DBF",  "F_ENMEN.DBF", "F_ENCT.DBF",
      "F_ENCN.DBF"};
  EXPECT_EQ(Parcourir(), attendu);
}

TEST_F(KalGEPTest, NamesAreFoundWhateverTheirCase) {
  Creer({"f_tmt.dbf", "F_Ind.Dbf"});
  ASSERT_TRUE(ConstruireGrapheGEP(Dossier.path()));
  EXPECT_EQ(FichiersGEPPresents, 2);
  EXPECT_FALSE(Manquant("Matières"));
  EXPECT_FALSE(Manquant("Professeurs"));
  EXPECT_TRUE(Manquant("Classes"));
  const std::vector<std::string> lus = Parcourir();
  ASSERT_GE(lus.size(), 2u);
  // The callback gets the name as spelled on disk, not the upper-case name of the node.
  EXPECT_EQ(lus[0], "f_tmt.dbf");
  EXPECT_EQ(lus[1], "F_Ind.Dbf");
}

TEST_F(KalGEPTest, FolderWithStudentsClassesAndTeachersOnly) {
  Creer({"F_ELE.DBF", "F_DIV.DBF", "F_IND.DBF"});
  ASSERT_TRUE(ConstruireGrapheGEP(Dossier.path()));
  EXPECT_FALSE(Manquant("Elèves"));
  EXPECT_FALSE(Manquant("Classes"));
  EXPECT_FALSE(Manquant("Professeurs"));
  EXPECT_TRUE(Manquant("Matières"));
  // Absent optional files before F_ELE.DBF are passed over; the missing "Matières" after it
  // ends the walk of "Elèves".
  EXPECT_EQ(Parcourir(), (std::vector<std::string>{"F_IND.DBF", "F_DIV.DBF", "F_IND.DBF", "F_ELE.DBF", "F_ELE.DBF"}));
}

TEST_F(KalGEPTest, DeselectingClassesMakesItsDependentsMissing) {
  CreerTous();
  ASSERT_TRUE(ConstruireGrapheGEP(Dossier.path()));
  // The graph is not rebuilt after this, so the missing state has to follow the stored flag
  // through the links.
  Deselectionner("Classes");
  for (const char* n : {"Classes", "Liens Mefs/classe", "Liens groupe/classe", "Services", "Devoirs", "Notes"})
    EXPECT_TRUE(Manquant(n)) << n;
  for (const char* n : {"Matières", "Professeurs", "Mefs", "Groupes", "Elèves", "Liens groupe/élèves", "Absences"})
    EXPECT_FALSE(Manquant(n)) << n;
  const std::vector<std::string> lus = Parcourir();
  EXPECT_EQ(std::count(lus.begin(), lus.end(), "F_DIV.DBF"), 0);
  EXPECT_EQ(std::count(lus.begin(), lus.end(), "F_MEN.DBF"), 0);
}

TEST_F(KalGEPTest, AvailabilityLooksAtRequiredFilesFirst) {
  // F_TABN.DBF present, F_ERE.DBF absent: the guardians are not available.
  Creer({"F_TABN.DBF", "F_SIT.DBF", "F_TMT.DBF"});
  ASSERT_TRUE(ConstruireGrapheGEP(Dossier.path()));
  EXPECT_FALSE(Disponible("Responsables"));
  EXPECT_TRUE(Disponible("Matières"));
  EXPECT_TRUE(Disponible("F_TABN.DBF"));
  EXPECT_FALSE(Disponible("F_ERE.DBF"));
  Creer({"F_ERE.DBF"});
  ASSERT_TRUE(ConstruireGrapheGEP(Dossier.path()));
  EXPECT_TRUE(Disponible("Responsables"));
  // All its files are still there; deselection alone makes it unavailable.
  Deselectionner("Responsables");
  EXPECT_FALSE(Disponible("Responsables"));
}

TEST_F(KalGEPTest, LinksOfANodeInCreationOrderWithPositionsRestored) {
  CreerTous();
  ASSERT_TRUE(ConstruireGrapheGEP(Dossier.path()));
  ASSERT_TRUE(Aller("Liens Mefs/classe"));
  const uint32_t origine = NumeroEnregistrement(TableNoeudsGEP);
  std::vector<QString> cibles;
  // The callback is a plain function, so results go through the void pointer. Each link's target
  // is the current node during the call, and returning false continues to the next link.
  ParcourirLiensDe(
      [](void* d) {
        static_cast<std::vector<QString>*>(d)->push_back(TableNoeudsGEP->Nom.EnQString());
        return false;
      },
      &cibles);
  EXPECT_EQ(cibles, (std::vector<QString>{"Mefs", "Classes", "F_DAF.DBF"}));
  EXPECT_EQ(NumeroEnregistrement(TableNoeudsGEP), origine);
  int n = 0;
  // Returning true stops the walk and becomes its result: n goes to 1, then 2, and the third link
  // is never visited.
  EXPECT_TRUE(ParcourirLiensDe([](void* d) { return ++*static_cast<int*>(d) == 2; }, &n));
  EXPECT_EQ(n, 2);
}

TEST_F(KalGEPTest, AbsencesGraph) {
  ModeImportGEP = ImportGEPAbsences;
  CreerTableFichiersManquants();
  // With none of its files in the folder, the build fails and leaves no nodes and no missing-file
  // entries.
  EXPECT_FALSE(ConstruireGrapheGEP(Dossier.path()));
  EXPECT_EQ(NombreNoeudsGEP(), 0u);
  EXPECT_EQ(NombreFichiersManquants(), 0u);

  CreerTableFichiersManquants();
  Creer({"F_CAL.DBF"});
  ASSERT_TRUE(ConstruireGrapheGEP(Dossier.path()));
  // "Absences" and its four files. Only F_CAL.DBF exists, so the other three are listed as
  // missing.
  EXPECT_EQ(NombreNoeudsGEP(), 5u);
  EXPECT_TRUE(Manquant("Absences"));
  std::vector<QString> manquants;
  for (uint32_t i = 1; i <= NombreFichiersManquants(); ++i) {
    AllerAPosition(TableFichiersManquants, 1, i);
    manquants.push_back(TableFichiersManquants->Nom.EnQString());
  }
  // Alphabetical order from index 1, unlike the walk, which reads F_NOMA.DBF first.
  EXPECT_EQ(manquants, (std::vector<QString>{"F_CALEND.DBF", "F_EABS.DBF", "F_NOMA.DBF"}));
}

TEST_F(KalGEPTest, ImportReplacesAbsencesAndTheirTimeSlotsOnlyWhenAbsencesAreImported) {
  ASSERT_GT(NombreSequencesAbsence(), 0u);
  // Zeroes the whole record buffer so that no field keeps a value from earlier use.
  std::memset(static_cast<void*>(TableAbsences), 0, sizeof(TypeAbsence));
  TableAbsences->Identifiant = 1;
  TableAbsences->Eleve = 1;
  AjouterEnregistrement(TableAbsences);
  ASSERT_EQ(NombreEnregistrements(TableAbsences), 1u);

  Creer({"F_TMT.DBF"});
  ASSERT_TRUE(ConstruireGrapheGEP(Dossier.path()));
  Parcourir();
  EXPECT_GT(NombreSequencesAbsence(), 0u);          // "Absences" missing: the time slots stay
  EXPECT_EQ(NombreEnregistrements(TableAbsences), 0u);  // mode 7 always starts from no absence
  EXPECT_EQ(AbsencesMisesDeCoteGEP, nullptr);

  CreerTous();
  ASSERT_TRUE(ConstruireGrapheGEP(Dossier.path()));
  Parcourir();
  // All files now exist, so "Absences" is imported and the slots are cleared. The recording
  // callback loads no rows, so none come back.
  EXPECT_EQ(NombreSequencesAbsence(), 0u);
}

TEST_F(KalGEPTest, ErrorEndsTheWalkAndWhatWasReadStays) {
  // F_TMT.DBF is valid and is read before F_IND.DBF, so its subject is already stored when the
  // missing column raises the error.
  EcrivainDBase tmt({{"MATIMN", 'C', 6}, {"MATILC", 'C', 20}});
  tmt.Ajouter({"FR", "FRANCAIS"});
  tmt.Ecrire(Dossier.filePath("F_TMT.DBF"));
  EcrivainDBase ind({{"NUMIND", 'C', 10}});  // no AINOMU
  ind.Ajouter({"P1"});
  ind.Ecrire(Dossier.filePath("F_IND.DBF"));
  ASSERT_TRUE(ConstruireGrapheGEP(Dossier.path()));
  try {
    // Without a callback, the files are really read.
    ImporterDonneesGEP();
    ADD_FAILURE() << "no error";
  } catch (const EDBError& e) {
    EXPECT_NE(std::string(e.what()).find("Pas de champ AINOMU dans le fichier "), std::string::npos);
  }
  // The buffer is emptied before the search fields are set, so that only the search through index
  // 2 can show that the subject was stored.
  ViderMatiere(*TableMatieres);
  TableMatieres->Libelle = "FRANCAIS";
  TableMatieres->Code = "FR";
  ChercherCle(TableMatieres, 2);
  EXPECT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(AbsencesMisesDeCoteGEP, nullptr);
}

}  // namespace
