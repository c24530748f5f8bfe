/*
 * Drives the two dialogs that read a folder of dBase files from GEP: one builds a whole new base
 * from it, the other brings absences or students into the open base. The tests put files in a
 * temporary folder, point the dialog's directory list at it and check the labels and buttons; some
 * then click the button and read the result back through the tables' global pointers and counters.
 * Settings, dialog pointers, import mode and the open base are all global, so each fixture sets
 * them up first and puts them back afterwards in a fixed order.
 */
#include "EcnBaseGep1.h"

#include "EcnAffDonneeMatiere.h"
#include "EcnBaseGep.h"
#include "EcnDonnees.h"
#include "EcnFichiersManquants.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnPrincipal.h"
#include "EcrivainDBase.h"
#include "GenerateurGEP.h"
#include "InteractionScriptee.h"
#include "KalAbsence.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalNoteDEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalResponsable.h"
#include "KalSequenceAbsence.h"
#include "KalService.h"
#include "KalEtablissement.h"
#include "KalFichier.h"
#include "KalGEP.h"
#include "KalGroupe.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "KalTablesGEP.h"
#include "ParamRegistre.h"
#include "TableInd.h"
#include "VCLListeColonnes.h"
#include "VCLListeTriee.h"
#include "VclRepertoires.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Students, guardian pairs, group memberships, services (parts of group services left out),
// assignments, grades, absences and time slots of the open base.
std::vector<uint32_t> ComptesDonneesGEP() {
  uint32_t services = 0;
  // Records are numbered from 1. Each step moves the current record of TableServices, so a caller
  // must not count on its former position afterwards.
  for (uint32_t i = 1; i <= NombreServices(); ++i) {
    AllerAEnregistrement(TableServices, i);
    // A service row counts with a class only, a group only or neither. One with both set, say
    // Classe 3 and Groupe 5, is a part of a group service and is skipped.
    if (TableServices->EstService && (TableServices->Classe == 0 || TableServices->Groupe == 0)) ++services;
  }
  // The order matters: the expected list in the test of "Construire" is compared with this one
  // position by position.
  return {NombreEleves(), NombreResponsables(), NombreRelationsGroupeEleve(), services, NombreDevoirs(),
          NombreEnregistrements(TableNotesDEleve), NombreAbsences(), NombreSequencesAbsence()};
}

class FicheBasesGEP1Test : public ::testing::Test {
 protected:
  // Two folders, so that the settings file never appears among the files of the folder being
  // examined.
  QTemporaryDir Dossier, Reglages;
  InteractionScriptee Interaction;
  // Same object as the global FicheBasesGEP1, which is the pointer TearDown deletes; this one must
  // not be deleted as well.
  TFicheBasesGEP1* Fiche = nullptr;

  void SetUp() override {
    // The settings go to a temporary ini file and must be ready before the first session parameter
    // is written below.
    InitialiserRegistre(InitialiserVersion, Reglages.filePath(QStringLiteral("reglages.ini")));
    FixerInteraction(&Interaction);
    EntreeEnseignant = false;
    // An empty remembered folder keeps one test from starting in the folder of another.
    EcrireParametreSession(QStringLiteral("Base GEP"), QString());
    EcranPrincipal = new TEcranPrincipal;
    EcranPrincipal->resize(800, 560);
    FicheBasesGEP1 = Fiche = new TFicheBasesGEP1;
  }
  void TearDown() override {
    // The views shown in the data tab go back to their own forms before the tab is freed.
    MasquerSousMatieres();
    MasquerAffichageDonnee();
    LibererFichesDifferees();
    delete FicheBasesGEP1;
    delete FicheDonnees;
    // Deleting leaves the pointer dangling, and the test of a failed import expects it to be null
    // when no data area was opened.
    FicheDonnees = nullptr;
    OngletCourant = 0;
    delete EcranPrincipal;
    EcranPrincipal = nullptr;
    LibererBase();
    FichierKAL.FixerNomFichier(QString());
    DetruireGrapheGEP();
    DetruireTablesGEP();
    // The preparation of an import of absences or students leaves another mode here, which would
    // carry over into the next test.
    ModeImportGEP = 1;
    // Interaction is a member and dies with the fixture, so the global pointer to it has to be
    // cleared first.
    FixerInteraction(nullptr);
    LibererRegistre();
  }

  void Ouvrir(const QString& Chemin) {
    // Prepares the dialog before the folder is chosen, since choosing it is what makes the dialog
    // look at the files. A failed assertion below leaves only this helper, not the calling test.
    PreparerConstructionBaseGEP(Fiche);
    ASSERT_TRUE(Fiche->DirectoryListBoxRepertoires->SetDirectory(Chemin));
    Fiche->show();
    // Lets the pending show and paint events run, so that visibility and pixels can be checked at
    // once.
    QCoreApplication::processEvents();
  }
  // The colour of the pixels of a text drawn in a cell: the darkest non-white one found.
  QColor CouleurTexte(int Colonne, int Ligne) {
    TVekStringList* l = Fiche->ListFichiers;
    // Brings the row into view, as only painted cells can be read. The list stays scrolled there,
    // so a test that clicks on another row afterwards must set the top row again.
    l->SetTopRow(Ligne);
    QCoreApplication::processEvents();
    const QImage image = l->viewport()->grab().toImage();
    // Clipped to the picture, so that a cell partly out of view never leads to a pixel outside it.
    const QRect r = l->CellRect(Colonne, Ligne).intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left() + 2; x <= r.right(); ++x) {
        // Only exact red, mid grey or black counts, and the first match in reading order wins.
        // Blended pixels at the edges of letters match none of them and are passed over. Without a
        // match the result is an invalid colour, which equals none of those the tests expect.
        const QColor c = image.pixelColor(x, y);
        if (c == QColor(255, 0, 0) || c == QColor(128, 128, 128) || c == QColor(0, 0, 0)) return c;
      }
    return QColor();
  }
};

TEST_F(FicheBasesGEP1Test, FolderWithAllFilesIsComplete) {
  GenererDossierGEP(Dossier.path(), {50});
  Ouvrir(Dossier.path());
  EXPECT_EQ(Fiche->windowTitle(), QString::fromUtf8("Construire une base à partir de GEP"));
  EXPECT_EQ(Fiche->BoutonCharger->text(), QStringLiteral("Construire"));
  EXPECT_TRUE(Fiche->LabelBaseTrouvee->isVisible());
  EXPECT_FALSE(Fiche->LabelBasePartielle->isVisible());
  EXPECT_EQ(Fiche->LabelBaseTrouvee->text(), QStringLiteral("BASE TROUVEE COMPLETE"));
  EXPECT_TRUE(Fiche->BoutonCharger->isEnabled());
  // One heading row and 14 kinds of data, so the kinds are in rows 1 to 14.
  EXPECT_EQ(Fiche->ListFichiers->RowCount(), 1 + 14);
  EXPECT_EQ(Fiche->LabelRepertoireCourant->text(), QDir(Dossier.path()).absolutePath());
  // Row heights: 20 pixels per line of the longer column ("Elèves": 3 required-or-optional
  // files before its 4 optional kinds gives 6 optional links).
  EXPECT_EQ(Fiche->ListFichiers->RowHeights(1), 20);   // Matières
  // 6 optional links at 20 pixels each give 120.
  EXPECT_EQ(Fiche->ListFichiers->RowHeights(10), 120); // Elèves

  // With this environment variable set to a file path, a picture of the dialog is saved there. It
  // checks nothing and is skipped otherwise.
  const QByteArray capture = qgetenv("ESKOLAN_CAPTURE");
  if (!capture.isEmpty()) Fiche->grab().save(QString::fromLocal8Bit(capture));
}

TEST_F(FicheBasesGEP1Test, FolderWithoutFilesDisablesConstruire) {
  Ouvrir(Dossier.path());
  EXPECT_FALSE(Fiche->LabelBaseTrouvee->isVisible());
  EXPECT_TRUE(Fiche->LabelBasePartielle->isVisible());
  EXPECT_FALSE(Fiche->BoutonCharger->isEnabled());
  // A table with one unrelated column and no rows will do: at this stage the presence of the file
  // decides. One file makes the button usable, though the base still counts as partial.
  EcrivainDBase({{"X", 'C', 1}}).Ecrire(Dossier.filePath("F_TMT.DBF"));
  // Choosing the same folder again makes the dialog look at its files anew.
  Fiche->DirectoryListBoxRepertoires->SetDirectory(Dossier.path());
  EXPECT_TRUE(Fiche->LabelBasePartielle->isVisible());
  EXPECT_TRUE(Fiche->BoutonCharger->isEnabled());
}

TEST_F(FicheBasesGEP1Test, RememberedFolderIsTakenOnlyWithADbfFile) {
  EcrireParametreSession(QStringLiteral("Base GEP"), Dossier.path());
  EXPECT_TRUE(RepertoireGEPMemorise().isEmpty());
  // The lower-case name is deliberate: the file must be recognised whatever the case of its
  // extension.
  EcrivainDBase({{"X", 'C', 1}}).Ecrire(Dossier.filePath("f_tmt.dbf"));
  EXPECT_EQ(RepertoireGEPMemorise(), Dossier.path());
  PreparerConstructionBaseGEP(Fiche);
  EXPECT_EQ(Fiche->DirectoryListBoxRepertoires->Directory(), QDir(Dossier.path()).absolutePath());
}

TEST_F(FicheBasesGEP1Test, ClickOnTheTickDeselectsAKindAndGreysIt) {
  GenererDossierGEP(Dossier.path(), {25});
  Ouvrir(Dossier.path());
  TVekStringList* l = Fiche->ListFichiers;
  EXPECT_EQ(CouleurTexte(1, 1), QColor(0, 0, 0));   // Matières
  EXPECT_EQ(CouleurTexte(1, 12), QColor(0, 0, 0));  // Services
  // Reading the colour of row 12 scrolled the list, so row 1 is brought back before its rectangle
  // is taken; otherwise the click would miss the tick.
  l->SetTopRow(1);
  QCoreApplication::processEvents();
  const QRect coche = l->CellRect(0, 1);
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, coche.center());
  QCoreApplication::processEvents();
  // Record 1 of the node table belongs to row 1 of the list, and its flag drops to 0 when the kind
  // is deselected.
  AllerAEnregistrement(TableNoeudsGEP, 1);
  EXPECT_EQ(TableNoeudsGEP->Drapeau, 0);
  EXPECT_EQ(CouleurTexte(1, 1), QColor(128, 128, 128));
  // Services are still selected but turn red, because the subjects they depend on no longer are.
  EXPECT_EQ(CouleurTexte(1, 12), QColor(255, 0, 0));
  // The labels wait for a change of folder.
  EXPECT_TRUE(Fiche->LabelBaseTrouvee->isVisible());
  // The rectangle taken earlier is valid again only once row 1 is back at the top.
  l->SetTopRow(1);
  QCoreApplication::processEvents();
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, coche.center());
  QCoreApplication::processEvents();
  EXPECT_EQ(CouleurTexte(1, 1), QColor(0, 0, 0));
}

TEST_F(FicheBasesGEP1Test, ConstruireBuildsSansNomFromTheExport) {
  const ExportGEP e = GenererDossierGEP(Dossier.path(), {50});
  Ouvrir(Dossier.path());
  // The whole import runs inside the click, so its results can be checked straight away.
  Fiche->BoutonCharger->click();
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(Fiche->result(), QDialog::Accepted);
  EXPECT_TRUE(FichierKAL.Charge());
  // The new base has a provisional name and counts as modified, since it has not been saved to a
  // file yet.
  EXPECT_EQ(FichierKAL.NomFichier(), QStringLiteral("Sans_Nom"));
  EXPECT_TRUE(FichierKAL.Modifie());
  QString memorise;
  LireParametreSession(QStringLiteral("Base GEP"), memorise);
  EXPECT_EQ(memorise, QDir(Dossier.path()).absolutePath());
  EXPECT_EQ(OngletCourant, OngletRessources);

  // The generator's names; a new base's own default rows come besides.
  for (const char* c : {"C001", "C002"}) {
    // The search takes its key from the fields of the current record, so they are emptied first
    // and only the name is filled in. When found, the record's other fields can be read, here the
    // link to the main teacher.
    ViderClasse(*TableClasses);
    TableClasses->Nom = c;
    ChercherCle(TableClasses, 2);
    ASSERT_EQ(StatutTable, StatutTrouve) << c;
    ASSERT_NE(TableClasses->ProfesseurPrincipal, 0u);
    AllerAEnregistrement(TableProfesseurs, TableClasses->ProfesseurPrincipal);
    EXPECT_EQ(TableProfesseurs->Nom.Texte().substr(0, 3), "NOM");
  }
  // At least, not exactly, where a new base brings rows of its own; the MEF and establishments
  // below must match exactly.
  EXPECT_GE(NombreProfesseurs(), e.Professeurs);
  EXPECT_GE(NombreMatieres(), e.Matieres);
  EXPECT_EQ(NombreMEF(), e.MEF);
  EXPECT_GE(NombreGroupes(), e.Groupes);
  EXPECT_EQ(NombreEtablissements(), e.Etablissements);
  ViderProfesseur(*TableProfesseurs);
  TableProfesseurs->Nom = "NOM0001";
  TableProfesseurs->Prenom.Affecter(QString::fromUtf8("Prénom001"));
  ChercherCle(TableProfesseurs, 2);
  EXPECT_EQ(StatutTable, StatutTrouve);

  // Students with their guardians and groups, services, assignments, grades and absences,
  // found again in the base written and read back.
  const std::vector<uint32_t> attendu = {e.Eleves, e.Responsables, e.LiensGroupes, e.Services,
                                         e.Devoirs, e.Notes,       e.Absences,     e.Sequences};
  EXPECT_EQ(ComptesDonneesGEP(), attendu);
  const OctetsBruts image = ImageBase();
  // The tables are freed before the image is restored, so the second count can come only from the
  // image and not from what the import left in memory.
  LibererBase();
  ASSERT_TRUE(RestaurerImageBase(image));
  EXPECT_EQ(ComptesDonneesGEP(), attendu);
}

// "Importer" of the absences dialog replaces the open base's absences and time slots.
TEST_F(FicheBasesGEP1Test, ImporterReplacesTheAbsencesOfTheOpenBase) {
  const ExportGEP e = GenererDossierGEP(Dossier.path(), {50});
  Ouvrir(Dossier.path());
  Fiche->BoutonCharger->click();
  ASSERT_EQ(NombreAbsences(), e.Absences);
  // The absence added next names no student: it goes to the current record of TableEleves.
  AllerAEnregistrement(TableEleves, 2);
  // Times are fractions of a day added to the day number: 8.0 / 24 is 8 o'clock, 9.0 / 24 is 9
  // o'clock.
  ASSERT_TRUE(AjouterAbsenceEleve(0, DateVersJours(QDate(2024, 12, 2)) + 8.0 / 24, DateVersJours(QDate(2024, 12, 2)) + 9.0 / 24, 1));
  // Z1 serves as a marker: a slot that the export does not contain and that must be gone after the
  // import.
  ASSERT_TRUE(AjouterSequenceAbsence(QStringLiteral("Z1"), QStringLiteral("18h00"), QStringLiteral("19h00"), 2));

  FicheBasesGEP = new TFicheBasesGEP;
  PreparerImportAbsencesGEP(FicheBasesGEP);
  EXPECT_EQ(ModeImportGEP, ImportGEPAbsences);
  ASSERT_TRUE(FicheBasesGEP->DirectoryListBoxRepertoires->SetDirectory(Dossier.path()));
  ASSERT_TRUE(FicheBasesGEP->BoutonCharger->isEnabled());
  FicheBasesGEP->BoutonCharger->click();
  EXPECT_TRUE(Interaction.Messages.empty());
  // Had the import added to the base instead of replacing, this would be e.Absences + 1.
  EXPECT_EQ(NombreAbsences(), e.Absences);
  EXPECT_EQ(NombreSequencesAbsence(), e.Sequences);
  // 0 is the answer for a slot that no longer exists; before the import Z1 began at 18h00.
  EXPECT_EQ(HoraireSequenceAbsence(QStringLiteral("Z1"), true), 0);
  // The students are left as they were: this import touches only absences and slots.
  EXPECT_EQ(NombreEleves(), e.Eleves);
}

// The students' dialog: a folder without F_ELE.DBF names it as missing and offers nothing;
// an export adds its students to the open base.
TEST_F(FicheBasesGEP1Test, StudentsOfAnExportAddedToTheOpenBase) {
  ASSERT_TRUE(NouvelleBase());
  ASSERT_TRUE(AjouterSequenceAbsence(QStringLiteral("Z1"), QStringLiteral("18h00"), QStringLiteral("19h00"), 2));
  QTemporaryDir vide;
  FicheBasesGEP = new TFicheBasesGEP;
  PreparerImportElevesGEP(FicheBasesGEP);
  EXPECT_EQ(ModeImportGEP, ImportGEPEleves);
  EXPECT_EQ(FicheBasesGEP->windowTitle(), QString::fromUtf8("Importer les élèves de GEP"));
  FicheBasesGEP->show();
  ASSERT_TRUE(FicheBasesGEP->DirectoryListBoxRepertoires->SetDirectory(vide.path()));
  EXPECT_FALSE(FicheBasesGEP->BoutonCharger->isEnabled());
  EXPECT_TRUE(FicheBasesGEP->LabelBasePartielle->isVisible());
  EXPECT_TRUE(FicheBasesGEP->BtnFichiersManquants->isEnabled());
  ASSERT_EQ(NombreFichiersManquants(), 1u);
  // Moves to the first row in the order of key 1, so that its name can be read from the record.
  AllerAPosition(TableFichiersManquants, 1, 1);
  EXPECT_EQ(TableFichiersManquants->Nom.EnQString(), QStringLiteral("F_ELE.DBF"));

  const ExportGEP e = GenererDossierGEP(Dossier.path(), {50});
  ASSERT_TRUE(FicheBasesGEP->DirectoryListBoxRepertoires->SetDirectory(Dossier.path()));
  EXPECT_TRUE(FicheBasesGEP->LabelBaseTrouvee->isVisible());
  EXPECT_FALSE(FicheBasesGEP->LabelBasePartielle->isVisible());
  ASSERT_TRUE(FicheBasesGEP->BoutonCharger->isEnabled());
  FicheBasesGEP->BoutonCharger->click();
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(NombreEleves(), e.Eleves);
  // The export's absences come with them, replacing the base's.
  EXPECT_EQ(NombreAbsences(), e.Absences);
  EXPECT_EQ(HoraireSequenceAbsence(QStringLiteral("Z1"), true), 0);
  // A successful import also remembers its folder for the next time.
  EXPECT_EQ(RepertoireGEPMemorise(), QDir(Dossier.path()).absolutePath());
  // The next test's new base is not asked to save this one.
  FichierKAL.FixerModifie(false);
  FichierSauvegarde.FixerModifie(false);
}

TEST_F(FicheBasesGEP1Test, ErrorDuringTheImportIsShownAndTheDialogCloses) {
  // A base is open before: it is closed by the import, which then fails.
  FixerRepertoireProgramme(Reglages.path());  // where its side files go
  ASSERT_TRUE(NouvelleBase());
  // Makes the new base look like one loaded from a file and unchanged, so the import has a former
  // base to close and no changes to ask about.
  FichierKAL.FixerNomFichier(QStringLiteral("ancienne.kal"));
  FichierKAL.FixerCharge(true);
  FichierKAL.FixerModifie(false);
  // A usable subjects file, so that the import has something to read besides the faulty file
  // below.
  EcrivainDBase tmt({{"MATIMN", 'C', 6}, {"MATILC", 'C', 20}});
  tmt.Ajouter({"FR", "FRANCAIS"});
  tmt.Ecrire(Dossier.filePath("F_TMT.DBF"));
  EcrivainDBase ind({{"NUMIND", 'N', 10}});  // a number where a text is expected
  ind.Ajouter({"1"});
  ind.Ecrire(Dossier.filePath("F_IND.DBF"));
  Ouvrir(Dossier.path());
  Fiche->BoutonCharger->click();
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  // Only the start of the message is compared; what follows the word "fichier" is left open.
  EXPECT_TRUE(Interaction.Messages[0].startsWith(QStringLiteral("Pas de champ AINOMU dans le fichier "))) << Interaction.Messages[0].toStdString();
  // Accepted does not mean success here: the dialog closes this way after a failure too, and
  // FichierKAL.Charge() tells the two apart.
  EXPECT_EQ(Fiche->result(), QDialog::Accepted);
  // No base open: neither the old one nor the half-built one; the data area is not shown.
  EXPECT_FALSE(FichierKAL.Charge());
  EXPECT_FALSE(FichierKAL.Modifie());  // nothing to save, nothing for the automatic save
  EXPECT_FALSE(FichierSauvegarde.Modifie());
  EXPECT_EQ(TableMatieres, nullptr);
  EXPECT_EQ(TableEleves, nullptr);
  EXPECT_EQ(OngletCourant, 0);
  EXPECT_EQ(FicheDonnees, nullptr);
  // The start panel's commands work from there: a new base opens as usual.
  ASSERT_TRUE(NouvelleBase());
  EXPECT_NE(TableMatieres, nullptr);
  // TearDown does not reset the program folder, so the test does it itself.
  FixerRepertoireProgramme(QString());
}

// A lighter fixture for the import dialog: it opens no base and no main window, because its test
// only examines files and never clicks the button.
class FicheBasesGEPTest : public ::testing::Test {
 protected:
  QTemporaryDir Dossier, Reglages;
  TFicheBasesGEP* Fiche = nullptr;
  void SetUp() override {
    InitialiserRegistre(InitialiserVersion, Reglages.filePath(QStringLiteral("reglages.ini")));
    EcrireParametreSession(QStringLiteral("Base GEP"), QString());
    FicheBasesGEP = Fiche = new TFicheBasesGEP;
    // Sets the import mode to absences, which decides the title, the button text and the files
    // looked for.
    PreparerImportAbsencesGEP(Fiche);
    Fiche->show();
  }
  void TearDown() override {
    delete FicheBasesGEP;
    DetruireGrapheGEP();
    ModeImportGEP = 1;
    LibererRegistre();
  }
};

TEST_F(FicheBasesGEPTest, AbsenceFilesFoundOrMissing) {
  EXPECT_EQ(Fiche->windowTitle(), QStringLiteral("Importer les absences de GEP"));
  EXPECT_EQ(Fiche->BoutonCharger->text(), QStringLiteral("Importer"));
  Fiche->DirectoryListBoxRepertoires->SetDirectory(Dossier.path());
  EXPECT_FALSE(Fiche->LabelBaseTrouvee->isVisible());
  // With none of the files present neither label shows, unlike the construction dialog, which
  // calls an empty folder partial.
  EXPECT_FALSE(Fiche->LabelBasePartielle->isVisible());
  EXPECT_FALSE(Fiche->BoutonCharger->isEnabled());
  EXPECT_FALSE(Fiche->BtnFichiersManquants->isEnabled());

  EcrivainDBase({{"X", 'C', 1}}).Ecrire(Dossier.filePath("F_EABS.DBF"));
  Fiche->DirectoryListBoxRepertoires->SetDirectory(Dossier.path());
  EXPECT_TRUE(Fiche->LabelBasePartielle->isVisible());
  EXPECT_EQ(Fiche->LabelBasePartielle->text(), QStringLiteral("BASE INCOMPLETE"));
  // A partial set is not enough here: all four absence files are needed before the button is
  // enabled.
  EXPECT_FALSE(Fiche->BoutonCharger->isEnabled());
  EXPECT_TRUE(Fiche->BtnFichiersManquants->isEnabled());
  TFicheFichiersManquants fenetre(QStringLiteral("Liste des fichiers manquants"));
  // One heading row and the 3 files still missing of the 4.
  EXPECT_EQ(fenetre.ListeFichiersManquants->Liste()->RowCount(), 1 + 3);
  std::vector<QString> noms;
  for (uint32_t i = 1; i <= NombreFichiersManquants(); ++i) {
    // Reading by position in key 1 gives the names in alphabetical order, whatever order they were
    // noted in.
    AllerAPosition(TableFichiersManquants, 1, i);
    noms.push_back(TableFichiersManquants->Nom.EnQString());
  }
  EXPECT_EQ(noms, (std::vector<QString>{"F_CAL.DBF", "F_CALEND.DBF", "F_NOMA.DBF"}));

  for (const char* f : {"F_NOMA.DBF", "F_CAL.DBF", "F_CALEND.DBF"})
    EcrivainDBase({{"X", 'C', 1}}).Ecrire(Dossier.filePath(QString::fromLatin1(f)));
  Fiche->DirectoryListBoxRepertoires->SetDirectory(Dossier.path());
  EXPECT_TRUE(Fiche->LabelBaseTrouvee->isVisible());
  EXPECT_TRUE(Fiche->BoutonCharger->isEnabled());
  EXPECT_FALSE(Fiche->BtnFichiersManquants->isEnabled());
}

TEST(DirectoryListBox, ShowsTheTreeAndOpensASubFolder) {
  QTemporaryDir dossier;
  QDir(dossier.path()).mkdir(QStringLiteral("Export GEP"));
  TDirectoryListBox liste;
  int changements = 0;
  liste.OnChange = [&] { ++changements; };
  ASSERT_TRUE(liste.SetDirectory(dossier.path()));
  // A folder that does not exist is refused and leaves the list alone: OnChange is not called, so
  // the count stays at 1.
  EXPECT_FALSE(liste.SetDirectory(dossier.filePath(QStringLiteral("absent"))));
  EXPECT_EQ(changements, 1);
  // The list runs from the root down to the current folder, then its sub-folders, so the only
  // sub-folder is the last item. Its text is indented, hence the trimming.
  QListWidgetItem* sous = liste.item(liste.count() - 1);
  EXPECT_EQ(sous->text().trimmed(), QStringLiteral("Export GEP"));
  EXPECT_EQ(liste.item(0)->text(), QStringLiteral("/"));
  // Sends the signal directly in place of a real double click, so the list need not be shown.
  emit liste.itemDoubleClicked(sous);
  EXPECT_EQ(liste.Directory(), QDir(dossier.filePath(QStringLiteral("Export GEP"))).absolutePath());
  EXPECT_EQ(changements, 2);
}

}  // namespace
