#include "EcnBaseGep.h"

#include "EcnAffDonneeMatiere.h"
#include "EcnBaseGep1.h"
#include "EcnDonnees.h"
#include "EcnImport.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "ClavierAzerty.h"
#include "Dates.h"
#include "EcnPrincipal.h"
#include "EcrivainDBase.h"
#include "EcrivainVek.h"
#include "GenerateurGEP.h"
#include "InteractionScriptee.h"
#include "KalAbsence.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGEP.h"
#include "KalImportASCII.h"
#include "KalColon.h"
#include "KalNoteDEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalResponsable.h"
#include "KalService.h"
#include "KalShell.h"
#include "KalTablesGEP.h"
#include "KalTransfertVek.h"
#include "OctetsBase.h"
#include "ParamRegistre.h"
#include "TableInd.h"
#include "VclRepertoires.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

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
  // "Importer" of the absences' dialog on a folder.
  void ImporterAbsences(const QString& Export) {
    FicheBasesGEP = new TFicheBasesGEP;
    PreparerImportAbsencesGEP(FicheBasesGEP);
    ASSERT_TRUE(FicheBasesGEP->DirectoryListBoxRepertoires->SetDirectory(Export));
    FicheBasesGEP->show();
    ASSERT_TRUE(FicheBasesGEP->BoutonCharger->isEnabled());
    QTest::mouseClick(FicheBasesGEP->BoutonCharger, Qt::LeftButton);
    LibererFichesDifferees();
  }
  // "Enregistrer" onto the base's own file; nothing left to ask when it is closed.
  QByteArray Enregistrer() {
    const QByteArray octets = EnregistrerOctetsBase(Dossier.filePath(QStringLiteral("ecole.kal")));
    FichierKAL.FixerModifie(false);
    FichierSauvegarde.FixerModifie(false);
    return octets;
  }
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

// F_ELE.DBF of an export with one field of a student changed, as the ministry corrects it: the
// field at Decalage bytes after the start of the student's name (written as the generator does).
void CorrigerEleveGEP(const QString& Export, const QByteArray& Nom, int Decalage, const QByteArray& Valeur) {
  QFile f(QDir(Export).filePath(QStringLiteral("F_ELE.DBF")));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray octets = f.readAll();
  const QByteArray champ = Nom.leftJustified(20, ' ');
  const qsizetype i = octets.indexOf(champ);
  ASSERT_GE(i, 0);
  ASSERT_EQ(octets.indexOf(champ, i + 1), -1);
  octets.replace(i + Decalage, Valeur.size(), Valeur);
  ASSERT_TRUE(f.seek(0));
  ASSERT_EQ(f.write(octets), octets.size());
}

// A later export where the ministry corrected one student's name and another's birth date: each
// stays one record, under his GEP number, with the name and date the base holds (told in a
// message), with no second guardian pair or group membership; a second run saves the same bytes.
TEST_F(ImportElevesGEPTest, ACorrectedNameOrBirthDateNeverDoublesTheStudent) {
  QTemporaryDir premier, suivant;
  GenererDossierGEP(premier.path(), {50});
  const ExportGEP b = GenererDossierGEP(suivant.path(), {75});
  CorrigerEleveGEP(suivant.path(), "ELEVE0003", 0, QByteArray("ELEVE-TROIS").leftJustified(20, ' '));
  CorrigerEleveGEP(suivant.path(), "ELEVE0004", 20 + 25, "20110315");
  Construire(premier.path());
  ASSERT_TRUE(Interaction.Messages.empty());
  const Comptes construite = CompterTables();
  Enregistrer();

  const QString message = QString::fromUtf8(
      "Importation GEP : 2 élèves déjà dans la base portent dans l'export un autre nom, prénom ou date de naissance ; "
      "la base garde les leurs, à corriger dans leur fiche s'il le faut :\n"
      "- ELEVE0003 Prénom02 (numéro GEP 3) : nom « ELEVE0003 » dans la base, « ELEVE-TROIS » dans l'export\n"
      "- ELEVE0004 Prénom03 (numéro GEP 4) : date de naissance « 15/03/2012 » dans la base, « 15/03/2011 » dans "
      "l'export");
  ImporterEleves(suivant.path());
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{message});
  const Comptes apres = CompterTables();
  EXPECT_EQ(apres.Eleves, b.Eleves);
  EXPECT_EQ(apres.Responsables, b.Responsables);
  EXPECT_EQ(apres.LiensGroupes, b.LiensGroupes);
  EXPECT_EQ(apres.Devoirs, construite.Devoirs);
  for (uint32_t numero : {3u, 4u}) {
    uint32_t fiches = 0;
    for (uint32_t k = 1; k <= NumeroMaximalTable(TableEleves); ++k) {
      auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, k));
      if (e == nullptr || e->Nom.Taille() == 0 || e->NumeroExterne != numero) continue;
      ++fiches;
      EXPECT_EQ(e->Nom.Texte(), numero == 3 ? "ELEVE0003" : "ELEVE0004");
      EXPECT_EQ(e->DateNaissance, DateVersJours(QDate(2012, 3, 15)));
    }
    EXPECT_EQ(fiches, 1u) << numero;
  }
  const QByteArray fichierApres = Enregistrer();

  Interaction.Messages.clear();
  ImporterEleves(suivant.path());
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{message});
  EXPECT_EQ(CompterTables(), apres);
  EXPECT_OCTETS_EGAUX(Enregistrer(), fichierApres);
}

// A later export where one student's GEP number changed, two students share a number and
// sixteen students' names, first names or birth dates differ, with absences under the changed
// number and under a number nobody has. Built into a new base, then imported into the base of
// the earlier export (students, then absences alone): every student not taken is named with
// why, every difference with its field and both values, whole; the absences of no student of
// the base are counted and named; the shared number gives its groups to nobody; the base keeps
// the changed student's old number; a second run tells the same and saves the same bytes.
TEST_F(ImportElevesGEPTest, EveryStudentNotTakenAndEveryAbsenceDroppedIsNamed) {
  QTemporaryDir premier, suivant;
  const ExportGEP a = GenererDossierGEP(premier.path(), {50});
  GenererDossierGEP(suivant.path(), {50});
  const auto f = [](const char* t) { return QString::fromUtf8(t); };
  // The ELENOET field is the 6 bytes before the name.
  CorrigerEleveGEP(suivant.path(), "ELEVE0011", -6, "111   ");
  CorrigerEleveGEP(suivant.path(), "ELEVE0021", -6, "20    ");
  QStringList differents;
  for (int i = 30; i < 46; ++i) {
    const QByteArray nom = "ELEVE00" + QByteArray::number(i);
    const QString qui = f(nom) + QStringLiteral(" Prénom%1 (numéro GEP %2) : ").arg(i - 1).arg(i);
    if (i < 38) {
      CorrigerEleveGEP(suivant.path(), nom, 20, QByteArray("Autre").leftJustified(25, ' '));
      differents << qui + QStringLiteral("prénom « Prénom%1 » dans la base, « Autre » dans l'export").arg(i - 1);
    } else if (i < 42) {
      CorrigerEleveGEP(suivant.path(), nom, 45, "20110101");
      differents << qui + f("date de naissance « 15/03/2012 » dans la base, « 01/01/2011 » dans l'export");
    } else {
      CorrigerEleveGEP(suivant.path(), nom, 0, QByteArray("AUTRE" + QByteArray::number(i)).leftJustified(20, ' '));
      differents << qui + QStringLiteral("nom « %1 » dans la base, « AUTRE%2 » dans l'export").arg(f(nom)).arg(i);
    }
  }
  EcrivainDBase eabs({{"ABSTYPE", 'C', 1}, {"ELENOET", 'C', 6}, {"ABSSEQD", 'C', 2}, {"ABSDATD", 'D', 8},
                      {"ABSDATF", 'D', 8}, {"ABSSEQF", 'C', 2}, {"ABSMOTI", 'C', 12}});
  eabs.Ajouter({"A", "1", "M1", "20241004", "20241004", "M2", "MALADIE"});
  eabs.Ajouter({"A", "111", "M1", "20241007", "20241007", "M2", ""});
  eabs.Ajouter({"A", "111", "M1", "20241008", "20241008", "M2", ""});
  eabs.Ajouter({"A", "999", "M1", "20241004", "20241004", "M2", ""});
  ASSERT_TRUE(eabs.Ecrire(QDir(suivant.path()).filePath("F_EABS.DBF")));

  const QString doubles = f("Importation GEP : 1 élève de l'export n'a pas été pris : son numéro GEP est celui d'un "
                            "autre élève de l'export ; les groupes et les notes de ce numéro ne sont donnés à personne :\n"
                            "- ELEVE0021 Prénom20, né(e) le 15/03/2012 : numéro GEP 20, déjà celui de ELEVE0020 "
                            "Prénom19, né(e) le 15/03/2012");
  const QString uneAbsence = f("Importation GEP : 1 absence n'a pas été importée : son numéro GEP n'est celui d'aucun "
                               "élève de la base :\n- numéro GEP 999 : 1 absence");
  const QString troisAbsences = f("Importation GEP : 3 absences n'ont pas été importées : leur numéro GEP n'est celui "
                                  "d'aucun élève de la base :\n- numéro GEP 111 : 2 absences\n- numéro GEP 999 : 1 absence");
  // Built from the later export alone: the shared number is told as such, never as a student
  // already in the base, and its groups go to nobody (nor do those of 11 and 21, numbers that
  // the export gives no student).
  Construire(suivant.path());
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0].toStdString(), (doubles + u'\n' + uneAbsence).toStdString());
  EXPECT_EQ(NombreEleves(), a.Eleves - 1);
  EXPECT_EQ(NombreRelationsGroupeEleve(), a.LiensGroupes - 3);
  EXPECT_EQ(NombreAbsences(), 3u);
  Enregistrer();

  Interaction.Messages.clear();
  Construire(premier.path());
  ASSERT_TRUE(Interaction.Messages.empty());
  const Comptes construite = CompterTables();
  Enregistrer();
  const QString message =
      f("Importation GEP : 16 élèves déjà dans la base portent dans l'export un autre nom, prénom ou date de naissance ; "
        "la base garde les leurs, à corriger dans leur fiche s'il le faut :\n- ") +
      differents.join(f("\n- ")) +
      f("\nImportation GEP : 1 élève de l'export n'a pas été pris : la base a un élève de mêmes nom, prénom et date de "
        "naissance sous un autre numéro GEP et garde le sien :\n"
        "- ELEVE0011 Prénom10, né(e) le 15/03/2012 : numéro GEP 11 dans la base, 111 dans l'export\n") +
      doubles + u'\n' + troisAbsences;
  QByteArray fichiers[2];
  for (QByteArray& fichier : fichiers) {
    Interaction.Messages.clear();
    ImporterEleves(suivant.path());
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0].toStdString(), message.toStdString());
    const Comptes apres = CompterTables();
    EXPECT_EQ(apres.Eleves, construite.Eleves);
    EXPECT_EQ(apres.LiensGroupes, construite.LiensGroupes);
    EXPECT_EQ(apres.Absences, 1u);
    // The changed student keeps his number, the one left out of the shared number his own.
    for (const auto& [nom, numero] : {std::pair{"ELEVE0011", 11u}, std::pair{"ELEVE0021", 21u}}) {
      uint32_t trouves = 0;
      for (uint32_t k = 1; k <= NumeroMaximalTable(TableEleves); ++k) {
        auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, k));
        if (e == nullptr || e->Nom.Texte() != nom) continue;
        ++trouves;
        EXPECT_EQ(+e->NumeroExterne, numero) << nom;
      }
      EXPECT_EQ(trouves, 1u) << nom;
    }
    fichier = Enregistrer();
  }
  EXPECT_OCTETS_EGAUX(fichiers[1], fichiers[0]);

  // The absences alone: those of no student of the base are told the same way.
  Interaction.Messages.clear();
  ImporterAbsences(suivant.path());
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{troisAbsences});
  EXPECT_EQ(NombreAbsences(), 1u);
}

// F_ELE.DBF of an export with a student's GEP number (the 6 bytes before his name) and birth
// date (45 bytes after its start) changed.
void RenumeroterEleveGEP(const QString& Export, const QByteArray& Nom, const QByteArray& Numero,
                         const QByteArray& Naissance) {
  CorrigerEleveGEP(Export, Nom, -6, Numero.leftJustified(6, ' '));
  CorrigerEleveGEP(Export, Nom, 45, Naissance);
}

// F_EABS.DBF of an export: one absence under each number, each on its own day of October 2024.
void EcrireAbsencesGEP(const QString& Export, const std::vector<std::string>& Numeros) {
  EcrivainDBase eabs({{"ABSTYPE", 'C', 1}, {"ELENOET", 'C', 6}, {"ABSSEQD", 'C', 2}, {"ABSDATD", 'D', 8},
                      {"ABSDATF", 'D', 8}, {"ABSSEQF", 'C', 2}, {"ABSMOTI", 'C', 12}});
  for (std::size_t i = 0; i < Numeros.size(); ++i) {
    const std::string jour = "202410" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
    eabs.Ajouter({"A", Numeros[i], "M1", jour, jour, "M2", ""});
  }
  ASSERT_TRUE(eabs.Ecrire(QDir(Export).filePath(QStringLiteral("F_EABS.DBF"))));
}

// The names of the students who have an absence in the base, in the absences' order.
std::vector<std::string> ElevesAbsents() {
  std::vector<std::string> noms;
  for (uint32_t i = 1; i <= NombreAbsences(); ++i) {
    AllerAEnregistrement(TableAbsences, i);
    auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, static_cast<uint32_t>(+TableAbsences->Eleve)));
    noms.push_back(e != nullptr ? e->Nom.Texte() : "?");
  }
  return noms;
}

// A later export where two students exchanged their GEP numbers 2011 and 2013 with their names
// and birth dates, with an absence under 2011 meant for the student who is 2011 in the export,
// and one under 21, a number that a student typed by hand shares in the base with the export's
// 21. Neither absence goes to anybody, in the students' import as in the absences' alone, and
// each is named with whom its number names on each side; the two students are told as numbers
// changed, never as one to rename into the other. Absences alone from an export without
// F_ELE.DBF go by no number: none is imported, the base keeps its own, and the message says why.
TEST_F(ImportElevesGEPTest, AnAbsenceGoesOnlyToTheStudentItsNumberNamesInTheExportAndInTheBase) {
  QTemporaryDir premier, suivant;
  GenererDossierGEP(premier.path(), {50});
  GenererDossierGEP(suivant.path(), {50});
  RenumeroterEleveGEP(premier.path(), "ELEVE0011", "2011", "20100501");
  RenumeroterEleveGEP(premier.path(), "ELEVE0013", "2013", "20100702");
  EcrireAbsencesGEP(premier.path(), {"1"});
  RenumeroterEleveGEP(suivant.path(), "ELEVE0011", "2013", "20100501");
  RenumeroterEleveGEP(suivant.path(), "ELEVE0013", "2011", "20100702");
  EcrireAbsencesGEP(suivant.path(), {"1", "2011", "21", "999"});
  Construire(premier.path());
  ASSERT_TRUE(Interaction.Messages.empty()) << Interaction.Messages.front().toStdString();
  TypeEleve saisi;
  ViderEleve(saisi);
  saisi.Nom = "HORSEXPORT";
  saisi.Prenoms = "Lina";
  saisi.NumeroExterne = 21;
  ASSERT_TRUE(AjouterEleve(saisi, 0));
  const uint32_t eleves = NombreEleves();
  Enregistrer();

  const auto f = [](const char* t) { return QString::fromUtf8(t); };
  const QString differents = f(
      "Importation GEP : 2 élèves de l'export n'ont pas été pris : la base a un élève de mêmes nom, prénom et date de "
      "naissance sous un autre numéro GEP et garde le sien :\n"
      "- ELEVE0011 Prénom10, né(e) le 01/05/2010 : numéro GEP 2011 dans la base, 2013 dans l'export\n"
      "- ELEVE0013 Prénom12, né(e) le 02/07/2010 : numéro GEP 2013 dans la base, 2011 dans l'export");
  const QString sansEleve = f("Importation GEP : 1 absence n'a pas été importée : son numéro GEP n'est celui d'aucun "
                              "élève de la base :\n- numéro GEP 999 : 1 absence");
  const QString incertaines =
      f("Importation GEP : 2 absences n'ont pas été importées : leur numéro GEP ne désigne pas un seul et même élève "
        "dans l'export et dans la base :\n"
        "- numéro GEP 21 : 1 absence ; la base le donne à ELEVE0021 Prénom20, né(e) le 15/03/2012 et à HORSEXPORT "
        "Lina\n"
        "- numéro GEP 2011 : 1 absence ; l'export le donne à ELEVE0013 Prénom12, né(e) le 02/07/2010, la base à "
        "ELEVE0011 Prénom10, né(e) le 01/05/2010");
  for (int fois = 0; fois < 2; ++fois) {
    SCOPED_TRACE(fois);
    Interaction.Messages.clear();
    ImporterEleves(suivant.path());
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0].toStdString(), (differents + u'\n' + sansEleve + u'\n' + incertaines).toStdString());
    EXPECT_EQ(NombreEleves(), eleves);
    EXPECT_EQ(ElevesAbsents(), std::vector<std::string>{"ELEVE0001"});
  }

  Interaction.Messages.clear();
  ImporterAbsences(suivant.path());
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0].toStdString(), (sansEleve + u'\n' + incertaines).toStdString());
  EXPECT_EQ(ElevesAbsents(), std::vector<std::string>{"ELEVE0001"});

  ASSERT_TRUE(QFile::remove(QDir(suivant.path()).filePath(QStringLiteral("F_ELE.DBF"))));
  const QByteArray avant = Enregistrer();
  Interaction.Messages.clear();
  ImporterAbsences(suivant.path());
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{MessageAbsencesSansElevesGEP()});
  EXPECT_EQ(ElevesAbsents(), std::vector<std::string>{"ELEVE0001"});
  EXPECT_OCTETS_EGAUX(Enregistrer(), avant);
}

// The stored student of that name (null when none); his record number in Numero.
const TypeEleve* EleveNomme(const std::string& Nom, uint32_t* Numero = nullptr) {
  for (uint32_t k = 1; k <= NumeroMaximalTable(TableEleves); ++k) {
    auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, k));
    if (e == nullptr || e->Nom.Texte() != Nom) continue;
    if (Numero != nullptr) *Numero = k;
    return e;
  }
  return nullptr;
}

// A year later: the GEP numbers of ELEVE0011, 0012 and 0013 rotated among them (each has the
// next one's, the last the first's), and the number 20 of ELEVE0020, who left, given to a
// newcomer whose name, first name and birth date all differ from his; one absence under each
// of 1, 11, 12, 13 and 20, each on its own day.
void EcrireExportRenumerote(const QString& Export) {
  GenererDossierGEP(Export, {50});
  CorrigerEleveGEP(Export, "ELEVE0011", -6, "12    ");
  CorrigerEleveGEP(Export, "ELEVE0012", -6, "13    ");
  CorrigerEleveGEP(Export, "ELEVE0013", -6, "11    ");
  CorrigerEleveGEP(Export, "ELEVE0020", 45, "20110901");
  CorrigerEleveGEP(Export, "ELEVE0020", 20, QByteArray("Zoe").leftJustified(25, ' '));
  CorrigerEleveGEP(Export, "ELEVE0020", 0, QByteArray("NOUVEAU").leftJustified(20, ' '));
  EcrireAbsencesGEP(Export, {"1", "11", "12", "13", "20"});
}

// The absences of the renumbered export that no number alone may place: those of the three
// rotated numbers, each named with whom the export and the base give it to.
const char* const AbsencesRenumerotees =
    "- numéro GEP 11 : 1 absence ; l'export le donne à ELEVE0013 Prénom12, né(e) le 15/03/2012, la base à ELEVE0011 "
    "Prénom10, né(e) le 15/03/2012\n"
    "- numéro GEP 12 : 1 absence ; l'export le donne à ELEVE0011 Prénom10, né(e) le 15/03/2012, la base à ELEVE0012 "
    "Prénom11, né(e) le 15/03/2012\n"
    "- numéro GEP 13 : 1 absence ; l'export le donne à ELEVE0012 Prénom11, né(e) le 15/03/2012, la base à ELEVE0013 "
    "Prénom12, né(e) le 15/03/2012";

// The base of the year before, built from its export, where ELEVE0001 and the leaver ELEVE0020
// have an absence each, and the renumbered export of the year after.
class ExportRenumeroteTest : public ImportElevesGEPTest {
 protected:
  QTemporaryDir Premier, Suivant;
  void SetUp() override {
    ImportElevesGEPTest::SetUp();
    GenererDossierGEP(Premier.path(), {50});
    EcrireAbsencesGEP(Premier.path(), {"1", "20"});
    EcrireExportRenumerote(Suivant.path());
    Construire(Premier.path());
    ASSERT_TRUE(Interaction.Messages.empty()) << Interaction.Messages.front().toStdString();
    ASSERT_EQ(ElevesAbsents(), (std::vector<std::string>{"ELEVE0001", "ELEVE0020"}));
  }
};

// Absences alone from the renumbered export: without F_ELE.DBF none is imported, the base is
// saved the same bytes and the message says that F_ELE.DBF is needed; with it, the absence of
// 1 goes to ELEVE0001 and every other is refused and named, the newcomer's too (the base gives
// his number to the leaver).
TEST_F(ExportRenumeroteTest, AbsencesAloneGoToTheStudentTheExportNamesOrToNone) {
  const uint32_t eleves = NombreEleves();
  const QByteArray construite = Enregistrer();

  const QString eleDBF = QDir(Suivant.path()).filePath(QStringLiteral("F_ELE.DBF"));
  ASSERT_TRUE(QFile::rename(eleDBF, eleDBF + QStringLiteral(".ote")));
  ImporterAbsences(Suivant.path());
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], MessageAbsencesSansElevesGEP());
  EXPECT_TRUE(Interaction.Messages[0].contains(QStringLiteral("F_ELE.DBF")));
  EXPECT_EQ(ElevesAbsents(), (std::vector<std::string>{"ELEVE0001", "ELEVE0020"}));
  EXPECT_OCTETS_EGAUX(Enregistrer(), construite);

  ASSERT_TRUE(QFile::rename(eleDBF + QStringLiteral(".ote"), eleDBF));
  Interaction.Messages.clear();
  ImporterAbsences(Suivant.path());
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0].toStdString(),
            std::string("Importation GEP : 4 absences n'ont pas été importées : leur numéro GEP ne désigne pas un seul "
                        "et même élève dans l'export et dans la base :\n") +
                AbsencesRenumerotees +
                "\n- numéro GEP 20 : 1 absence ; l'export le donne à NOUVEAU Zoe, né(e) le 01/09/2011, la base à "
                "ELEVE0020 Prénom19, né(e) le 15/03/2012");
  EXPECT_EQ(ElevesAbsents(), std::vector<std::string>{"ELEVE0001"});
  EXPECT_EQ(NombreEleves(), eleves);
}

// The students of the renumbered export into the base of the year before: the newcomer is
// added under number 20, which the leaver loses while keeping his record, grades and groups,
// and the message says the number moved; the three rotated students stay one record each
// under the base's numbers, told as numbers changed (no message offers to rename one into
// another). The absences go to ELEVE0001 and to the newcomer, those of the rotated numbers to
// nobody, named. A second run changes nothing; absences alone afterwards give the newcomer his.
TEST_F(ExportRenumeroteTest, ANewcomerUnderALeaversNumberIsAddedAndTakesTheNumber) {
  const Comptes construite = CompterTables();
  uint32_t partant = 0;
  ASSERT_NE(EleveNomme("ELEVE0020", &partant), nullptr);
  const uint32_t notesDuPartant = [&] {
    AllerAEnregistrement(TableEleves, partant);
    return NombreNotesDeLEleve();
  }();
  ASSERT_GT(notesDuPartant, 0u);
  Enregistrer();

  const auto f = [](const char* t) { return QString::fromUtf8(t); };
  const QString changes =
      f("Importation GEP : 3 élèves de l'export n'ont pas été pris : la base a un élève de mêmes nom, prénom et date de "
        "naissance sous un autre numéro GEP et garde le sien :\n"
        "- ELEVE0011 Prénom10, né(e) le 15/03/2012 : numéro GEP 11 dans la base, 12 dans l'export\n"
        "- ELEVE0012 Prénom11, né(e) le 15/03/2012 : numéro GEP 12 dans la base, 13 dans l'export\n"
        "- ELEVE0013 Prénom12, né(e) le 15/03/2012 : numéro GEP 13 dans la base, 11 dans l'export");
  const QString transfere =
      f("Importation GEP : 1 élève de l'export a été ajouté sous un numéro GEP que la base donnait à un autre élève "
        "(nom, prénom et date de naissance tous différents) : le numéro passe au nouvel élève, l'autre garde sa fiche "
        "et ses notes, sans numéro GEP :\n"
        "- NOUVEAU Zoe, né(e) le 01/09/2011 : numéro GEP 20, jusqu'ici celui de ELEVE0020 Prénom19, né(e) le "
        "15/03/2012");
  const QString absences = f("Importation GEP : 3 absences n'ont pas été importées : leur numéro GEP ne désigne pas un "
                             "seul et même élève dans l'export et dans la base :\n") +
                           f(AbsencesRenumerotees);
  ImporterEleves(Suivant.path());
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0].toStdString(), (changes + u'\n' + transfere + u'\n' + absences).toStdString());
  EXPECT_FALSE(Interaction.Messages[0].contains(QStringLiteral("corriger")));
  const Comptes apres = CompterTables();
  EXPECT_EQ(apres.Eleves, construite.Eleves + 1);
  EXPECT_EQ(apres.LiensGroupes, construite.LiensGroupes + 1);
  EXPECT_EQ(ElevesAbsents(), (std::vector<std::string>{"ELEVE0001", "NOUVEAU"}));
  uint32_t nouveau = 0;
  ASSERT_NE(EleveNomme("NOUVEAU", &nouveau), nullptr);
  EXPECT_EQ(+EleveNomme("NOUVEAU")->NumeroExterne, 20u);
  EXPECT_EQ(+EleveNomme("NOUVEAU")->DateNaissance, DateVersJours(QDate(2011, 9, 1)));
  ASSERT_NE(EleveNomme("ELEVE0020"), nullptr);
  EXPECT_EQ(+EleveNomme("ELEVE0020", &partant)->NumeroExterne, 0u);
  EXPECT_EQ(EleveNomme("ELEVE0020")->Prenoms.EnQString(), QString::fromUtf8("Prénom19"));
  AllerAEnregistrement(TableEleves, partant);
  EXPECT_EQ(NombreNotesDeLEleve(), notesDuPartant);
  AllerAEnregistrement(TableEleves, nouveau);
  EXPECT_EQ(NombreNotesDeLEleve(), 0u);
  for (const auto& [nom, numero] : {std::pair{"ELEVE0011", 11u}, std::pair{"ELEVE0012", 12u}, std::pair{"ELEVE0013", 13u}}) {
    ASSERT_NE(EleveNomme(nom), nullptr) << nom;
    EXPECT_EQ(+EleveNomme(nom)->NumeroExterne, numero) << nom;
  }
  const QByteArray fichierApres = Enregistrer();

  Interaction.Messages.clear();
  ImporterEleves(Suivant.path());
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0].toStdString(), (changes + u'\n' + absences).toStdString());
  EXPECT_EQ(CompterTables(), apres);
  EXPECT_OCTETS_EGAUX(Enregistrer(), fichierApres);

  Interaction.Messages.clear();
  ImporterAbsences(Suivant.path());
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{absences});
  EXPECT_EQ(ElevesAbsents(), (std::vector<std::string>{"ELEVE0001", "NOUVEAU"}));
}

// Students whose ELENOET reads 0 have no GEP number: a base built from the export, and a base
// given the export's students, take each by his name, nothing is told, and a second run of the
// same export tells nothing and saves the same bytes. No group goes to a student by number 0.
TEST_F(ImportElevesGEPTest, StudentsUnderNumberZeroAreTakenByTheirNameAndASecondRunTellsNothing) {
  QTemporaryDir premier, suivant;
  GenererDossierGEP(premier.path(), {50});
  const ExportGEP b = GenererDossierGEP(suivant.path(), {75});
  CorrigerEleveGEP(suivant.path(), "ELEVE0062", -6, "0     ");
  CorrigerEleveGEP(suivant.path(), "ELEVE0063", -6, "00    ");
  const auto sansNumero = [] {
    std::vector<std::string> noms;
    for (uint32_t k = 1; k <= NumeroMaximalTable(TableEleves); ++k)
      if (auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, k));
          e != nullptr && e->Nom.Taille() > 0 && e->NumeroExterne == 0)
        noms.push_back(e->Nom.Texte());
    return noms;
  };
  const std::vector<std::string> zero = {"ELEVE0062", "ELEVE0063"};

  Construire(suivant.path());
  EXPECT_TRUE(Interaction.Messages.empty()) << Interaction.Messages.front().toStdString();
  EXPECT_EQ(NombreEleves(), b.Eleves);
  EXPECT_EQ(sansNumero(), zero);
  EXPECT_EQ(NombreRelationsGroupeEleve(), b.LiensGroupes - 2);
  Enregistrer();

  Interaction.Messages.clear();
  Construire(premier.path());
  ASSERT_TRUE(Interaction.Messages.empty());
  const Comptes construite = CompterTables();
  Enregistrer();
  QByteArray fichiers[2];
  for (QByteArray& fichier : fichiers) {
    Interaction.Messages.clear();
    ImporterEleves(suivant.path());
    EXPECT_TRUE(Interaction.Messages.empty()) << Interaction.Messages.front().toStdString();
    EXPECT_EQ(NombreEleves(), b.Eleves);
    EXPECT_EQ(sansNumero(), zero);
    EXPECT_EQ(NombreRelationsGroupeEleve(), b.LiensGroupes - 2);
    EXPECT_EQ(CompterTables().Devoirs, construite.Devoirs);
    fichier = Enregistrer();
  }
  EXPECT_OCTETS_EGAUX(fichiers[1], fichiers[0]);
}

// Every import command, each on a few broken inputs: the command fails with a message that
// names the file and what is wrong, and the open base is exactly as it was (saved before and
// after, the two files are the same bytes), although some fail after they changed it.
TEST_F(ImportElevesGEPTest, AFailedImportLeavesTheOpenBaseAsItWas) {
  QTemporaryDir construction;
  GenererDossierGEP(construction.path(), {50});
  Construire(construction.path());
  ASSERT_TRUE(Interaction.Messages.empty());
  // The school's base as a user has it: saved, then opened.
  Enregistrer();
  ASSERT_TRUE(OuvrirBase(Dossier.filePath(QStringLiteral("ecole.kal"))));
  ASSERT_GT(NombreAbsences(), 0u);
  if (TableColonnes == nullptr) ConstruireCatalogueColonnes();
  for (const QString& n : NomsColonnesGenre(GenreElevesImport)) AfficherColonneCatalogue(GenreElevesImport, n, false);
  for (const char* n : {"ColEleveNom", "ColElevePrenom", "ColEleveClasse"}) AfficherColonneCatalogue(GenreElevesImport, n, true);
  NumeroterColonnesAffichees(GenreElevesImport, {"ColEleveNom", "ColElevePrenom", "ColEleveClasse"});

  // A later export (new students, read before the broken file) with one file broken.
  const auto export75 = [](const QString& Export, const char* Fichier, const std::function<void(const QString&)>& Casser) {
    GenererDossierGEP(Export, {75});
    Casser(QDir(Export).filePath(QString::fromLatin1(Fichier)));
  };
  const auto vide = [](const QString& Chemin) { QFile(Chemin).resize(0); };
  const QString texte = Dossier.filePath(QStringLiteral("eleves.txt"));
  const auto ecrireTexte = [&texte](const QByteArray& Contenu) {
    QFile f(texte);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Contenu);
  };
  struct Cas {
    const char* Nom;
    std::function<QString(const QString& Export)> Lancer;  // the message shown
    const char* Fichier;
    const char* Raison;
  };
  const Cas cas[] = {
      {"élèves, F_ELE.DBF vide",
       [&](const QString& x) {
         export75(x, "F_ELE.DBF", vide);
         ImporterEleves(x);
         return Interaction.Messages.back();
       },
       "F_ELE.DBF", "en-tête tronqué"},
      {"élèves, numéro d'élève illisible dans F_EAG.DBF",
       [&](const QString& x) {
         export75(x, "F_EAG.DBF", [](const QString& c) {
           EcrivainDBase({{"ELENOET", 'C', 6}, {"GROCOD", 'C', 8}}).Ajouter({"60", "G001"}).Ajouter({"6O", "G001"}).Ecrire(c);
         });
         ImporterEleves(x);
         return Interaction.Messages.back();
       },
       "F_EAG.DBF", "'6O' n'est pas une valeur entière correcte"},
      {"élèves, champ absent de F_EABS.DBF",
       [&](const QString& x) {
         export75(x, "F_EABS.DBF", [](const QString& c) {
           EcrivainDBase({{"ABSTYPE", 'C', 1}, {"ELENOET", 'C', 6}, {"ABSSEQD", 'C', 2}, {"ABSDATD", 'D', 8}})
               .Ajouter({"A", "1", "M1", "20241004"})
               .Ecrire(c);
         });
         ImporterEleves(x);
         return Interaction.Messages.back();
       },
       "F_EABS.DBF", "Pas de champ ABSDATF"},
      {"absences, F_EABS.DBF vide",
       [&](const QString& x) {
         export75(x, "F_EABS.DBF", vide);
         ImporterAbsences(x);
         return Interaction.Messages.back();
       },
       "F_EABS.DBF", "en-tête tronqué"},
      {"absences, F_CALEND.DBF sans OUVRABLE après une nouvelle rentrée",
       [&](const QString& x) {
         export75(x, "F_CALEND.DBF", [](const QString& c) {
           EcrivainDBase({{"MOIS", 'C', 2}, {"JOUR", 'C', 2}}).Ajouter({"11", "1"}).Ecrire(c);
           EcrivainDBase({{"SEMDEB", 'D', 8}}).Ajouter({"20250901"}).Ecrire(QFileInfo(c).dir().filePath("F_CAL.DBF"));
         });
         ImporterAbsences(x);
         return Interaction.Messages.back();
       },
       "F_CALEND.DBF", "Pas de champ OUVRABLE"},
      {"texte, fichier devenu binaire après son examen",
       [&](const QString&) {
         TFicheImport fiche(ImportEleves);
         ecrireTexte("DUPONT\tMarie\tC009\n");
         fiche.show();
         // The field shows the folder of the last import: the whole path typed over it.
         QTest::mouseClick(fiche.EditNomFichier, Qt::LeftButton);
         QTest::keyClick(fiche.EditNomFichier, Qt::Key_A, Qt::ControlModifier);
         TaperAzerty(fiche.EditNomFichier, texte);
         if (!fiche.BtnImporter->isEnabled()) return QString();
         ecrireTexte(QByteArray("DUPONT\tMarie\tC009\n\0\0", 20));
         QTest::mouseClick(fiche.BtnImporter, Qt::LeftButton);
         return fiche.Commentaire->text();
       },
       "eleves.txt", "n'est pas un fichier texte"},
      {"texte, arrêt après des lignes appliquées",
       [&](const QString&) {
         try {
           ImporterTexte(QStringLiteral("DUPONT\tMarie\tC009\nDURAND\tPaul\tC009\nMARTIN\tJean\tC009\n"),
                         ImportEleves, u'\t', false, [](int p) {
                           if (p > 50) throw std::runtime_error("eleves.txt : arrêt à la ligne 2");
                         });
         } catch (const std::exception& e) {
           return QString::fromUtf8(e.what());
         }
         return QString();
       },
       "eleves.txt", "arrêt à la ligne 2"},
      {"emploi du temps coupé dans ses sections",
       [&](const QString& x) {
         EcrivainVek v;
         v.Ressources = {{"DURAND", 0, 2}, {"4A", 2, 0, 1}};
         v.Niveaux = {"4E"};
         const QByteArray octets = v.Octets();
         QFile f(QDir(x).filePath(QStringLiteral("coupe.vek")));
         if (!f.open(QIODevice::WriteOnly)) return QString();
         f.write(octets.left(octets.size() - 7));
         f.close();
         if (ConstruireBaseDepuisVek(f.fileName())) return QString();
         return Interaction.Messages.back();
       },
       "coupe.vek", "Chargement Impossible"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QTemporaryDir x;
    const QByteArray avant = Enregistrer();
    const uint32_t eleves = NombreEleves(), absences = NombreAbsences();
    Interaction.Messages.clear();
    const QString message = c.Lancer(x.path());
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.Fichier))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.Raison))) << message.toStdString();
    EXPECT_TRUE(FichierKAL.Charge());
    EXPECT_EQ(FichierKAL.NomFichier(), QStringLiteral("ecole.kal"));
    EXPECT_FALSE(FichierKAL.Modifie());
    EXPECT_EQ(NombreEleves(), eleves);
    EXPECT_EQ(NombreAbsences(), absences);
    EXPECT_OCTETS_EGAUX(Enregistrer(), avant);
  }
}

}  // namespace
