#include "EcnBaseGep.h"

#include "EcnAffDonneeMatiere.h"
#include "EcnBaseGep1.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnPrincipal.h"
#include "GenerateurGEP.h"
#include "InteractionScriptee.h"
#include "KalAbsence.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGEP.h"
#include "KalNoteDEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalResponsable.h"
#include "KalService.h"
#include "KalShell.h"
#include "KalTablesGEP.h"
#include "OctetsBase.h"
#include "ParamRegistre.h"
#include "TableInd.h"
#include "VclRepertoires.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The students' command on the open base, from the dialog, clicked as a user does.
class ImportElevesGEPTest : public ::testing::Test {
 protected:
  QTemporaryDir Dossier, Reglages;
  InteractionScriptee Interaction;

  void SetUp() override {
    InitialiserRegistre(InitialiserVersion, Reglages.filePath(QStringLiteral("reglages.ini")));
    FixerInteraction(&Interaction);
    FixerRepertoireProgramme(Reglages.path());
    EntreeEnseignant = false;
    EcrireParametreSession(QStringLiteral("Base GEP"), QString());
    EcranPrincipal = new TEcranPrincipal;
    EcranPrincipal->resize(800, 560);
  }
  void TearDown() override {
    MasquerSousMatieres();
    MasquerAffichageDonnee();
    LibererFichesDifferees();
    delete FicheDonnees;
    FicheDonnees = nullptr;
    OngletCourant = 0;
    delete EcranPrincipal;
    EcranPrincipal = nullptr;
    LibererBase();
    FichierKAL.FixerNomFichier(QString());
    DetruireGrapheGEP();
    DetruireTablesGEP();
    ModeImportGEP = 1;
    FixerRepertoireProgramme(QString());
    FixerInteraction(nullptr);
    LibererRegistre();
  }

  // "Construire" of the build dialog on a folder.
  void Construire(const QString& Export) {
    FicheBasesGEP1 = new TFicheBasesGEP1;
    PreparerConstructionBaseGEP(FicheBasesGEP1);
    ASSERT_TRUE(FicheBasesGEP1->DirectoryListBoxRepertoires->SetDirectory(Export));
    FicheBasesGEP1->show();
    QTest::mouseClick(FicheBasesGEP1->BoutonCharger, Qt::LeftButton);
    LibererFichesDifferees();
  }
  // "Importer" of the students' dialog on a folder.
  void ImporterEleves(const QString& Export) {
    FicheBasesGEP = new TFicheBasesGEP;
    PreparerImportElevesGEP(FicheBasesGEP);
    ASSERT_TRUE(FicheBasesGEP->DirectoryListBoxRepertoires->SetDirectory(Export));
    FicheBasesGEP->show();
    ASSERT_TRUE(FicheBasesGEP->BoutonCharger->isEnabled());
    QTest::mouseClick(FicheBasesGEP->BoutonCharger, Qt::LeftButton);
    LibererFichesDifferees();
  }
  QByteArray Enregistrer() { return EnregistrerOctetsBase(Dossier.filePath(QStringLiteral("ecole.kal"))); }
};

struct Comptes {
  uint32_t Eleves, Responsables, LiensGroupes, Services, Devoirs, Notes, Absences;
  bool operator==(const Comptes&) const = default;
};
// Services: class and group services, parts of group services in a class left out.
Comptes CompterTables() {
  uint32_t services = 0;
  for (uint32_t i = 1; i <= NombreServices(); ++i) {
    AllerAEnregistrement(TableServices, i);
    if (TableServices->EstService && (TableServices->Classe == 0 || TableServices->Groupe == 0)) ++services;
  }
  return {NombreEleves(), NombreResponsables(), NombreRelationsGroupeEleve(), services, NombreDevoirs(),
          NombreEnregistrements(TableNotesDEleve), NombreAbsences()};
}

// A base built from an export, then the students of the same export and of a later one: each
// run adds the new students with their guardians and groups, never an assignment, a service
// or a grade again, and a second run of the same export changes nothing.
TEST_F(ImportElevesGEPTest, ALaterExportAddsOnlyItsNewStudentsAndARunTwiceChangesNothing) {
  QTemporaryDir premier, suivant;
  const ExportGEP a = GenererDossierGEP(premier.path(), {50});
  const ExportGEP b = GenererDossierGEP(suivant.path(), {75});
  Construire(premier.path());
  ASSERT_TRUE(Interaction.Messages.empty());
  ASSERT_EQ(NombreDevoirs(), a.Devoirs);
  const Comptes construite = CompterTables();
  const QByteArray fichierConstruit = Enregistrer();

  ImporterEleves(premier.path());
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(CompterTables(), construite);
  EXPECT_OCTETS_EGAUX(Enregistrer(), fichierConstruit);

  ImporterEleves(suivant.path());
  EXPECT_TRUE(Interaction.Messages.empty());
  const Comptes apres = CompterTables();
  EXPECT_EQ(apres.Eleves, b.Eleves);
  EXPECT_EQ(apres.Responsables, b.Responsables);
  EXPECT_EQ(apres.LiensGroupes, b.LiensGroupes);
  EXPECT_EQ(apres.Services, construite.Services);
  EXPECT_EQ(apres.Devoirs, construite.Devoirs);
  EXPECT_EQ(apres.Notes, construite.Notes);
  EXPECT_EQ(apres.Absences, b.Absences);
  const QByteArray fichierApres = Enregistrer();

  ImporterEleves(suivant.path());
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(CompterTables(), apres);
  EXPECT_OCTETS_EGAUX(Enregistrer(), fichierApres);
}

}  // namespace
