/*
 * Imports students, guardians and group memberships from small dBase files and checks the records
 * and links this creates. The main suite imports one prepared folder into a new base and then only
 * reads it; its rows are chosen in pairs, one accepted and one refused, or two that must share a
 * record. Its helpers find records through the global tables, and some tests rely on the record
 * such a search leaves current. A separate test imports a lone students file into an open base,
 * and another checks the civility codes without a base.
 */
#include "KalImportGEP.h"

#include "InteractionScriptee.h"
#include "KalAbsence.h"
#include "KalClasse.h"
#include "KalDepartement.h"
#include "KalEleve.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalFichier.h"
#include "KalGEP.h"
#include "KalGroupe.h"
#include "KalLieu.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalPays.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "KalResponsable.h"
#include "KalSequenceAbsence.h"
#include "KalSituation.h"
#include "KalTablesGEP.h"
#include "KalTelephoneEleve.h"
#include "StructureGEP.h"
#include "TableInd.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// Codes 1, 3, 4 and 7 give civility 2, code 2 gives 4 and code 0 gives 5; the other codes tried, a
// negative one included, give 0.
TEST(KalImportGEPElevesRegles, GuardianCivilityOfTheRelationshipCode) {
  const struct {
    int32_t Code;
    uint32_t Civilite;
  } Cas[] = {{0, 5}, {1, 2}, {3, 2}, {4, 2}, {7, 2}, {2, 4}, {5, 0}, {6, 0}, {8, 0}, {-1, 0}};
  for (const auto& c : Cas) EXPECT_EQ(CiviliteResponsableGEP(c.Code), c.Civilite) << c.Code;
}

// Students and guardians read once into a new base for the whole suite.
class KalImportGEPElevesTest : public ::testing::Test {
 protected:
  static inline QTemporaryDir* Dossier = nullptr;
  // Taken between NouvelleBase and the import, since a new base may already hold countries and
  // guardians: the tests compare differences, not totals.
  static inline uint32_t PaysAvant = 0, ResponsablesAvant = 0;

  static void SetUpTestSuite() {
    Dossier = new QTemporaryDir;
    const QString d = Dossier->path();
    EcrireStructureGEP(d);
    EcrivainDBase ere = FichierResponsablesGEP();
    // A pair with both halves filled and different postcodes, 75001 and 69001. Contacts 1 and 3
    // are given and 2 is left out, to show whether ranks are kept. EREEC is 1.7 to show that the
    // decimals are dropped.
    ere.Ajouter(LigneGEP(ere, {{"ERENO", "001"}, {"ERENOM", "DURAND"}, {"EREPRE", "Pierre"}, {"EREADR", "1 RUE A"},
                               {"EREADRS", "BAT B"}, {"ERECLD", "75001"}, {"ERELCOM", "PARIS"}, {"ERELP1", "1"},
                               {"ERESITU", "1"}, {"ERECSP", "10"}, {"EREANOM", "DURAND"}, {"EREAPRE", "Sophie"},
                               {"EREAADR", "2 RUE B"}, {"EREACLD", "69001"}, {"EREALCOM", "LYON"}, {"ERELP2", "2"},
                               {"ERENP1", "Voisin"}, {"EREPP1", "0101"}, {"ERENP3", "Tante"}, {"EREEP3", "0303"},
                               {"ERETE", "3"}, {"EREEC", "1.7"}}));
    // Both postcodes are 75002, unlike the pair above, which decides whether the second guardian
    // receives mail of his own. ERELP1 is an explicit 0, while ERELP2 is absent.
    ere.Ajouter(LigneGEP(ere, {{"ERENO", "002"}, {"ERENOM", "PETIT"}, {"ERECLD", "75002"}, {"ERELP1", "0"},
                               {"EREANOM", "PETIT"}, {"EREACLD", "75002"}, {"EREALCOM", "PARIS"}}));
    // Named by student 106 alone, who is refused, so this pair must not remain in the base.
    ere.Ajouter(LigneGEP(ere, {{"ERENO", "003"}, {"ERENOM", "REFUSE"}}));
    EcrireFichierGEP(d, "F_ERE.DBF", ere);
    EcrivainDBase ele = FichierElevesGEP();
    // The fullest row: fields ending in _AD describe the previous year, the others the current
    // one. ELEOPT5 holds a code that is no subject.
    ele.Ajouter(LigneGEP(ele, {{"ELENOET", "101"}, {"ELENOM", "DURAND"}, {"ELEPRE", "Marie"}, {"ELEDATNAIS", "20100301"},
                               {"ELESEXE", "F"}, {"ELEDEPNAIS", "075"}, {"ELELNAIS", "PARIS"}, {"ELEPUPI", "N"},
                               {"ELEORPH", "N"}, {"DIVCOD", "3A"}, {"ELESLQ", "1"}, {"MEFLCF", "3EME"}, {"MEFLCM", "GEN"},
                               {"ELEREG", "2"}, {"ELEDOUBL", "O"}, {"ELEOPT1", "ANGL"}, {"ELEOPT4", "ESP"},
                               {"ELEOPT5", "XXX"}, {"DIVCOD_AD", "3B"}, {"ETOCOD_AD", "0750001A"}, {"ELEOPT1_AD", "FR"},
                               {"ETOCOD_EP", "0750001A"}, {"ERENO", "001"}, {"ELELI", "10"}, {"ELEALI", "20"}}));
    // Leaves out status, MEF codes and both flags, to show what the import puts in their place.
    // The birthplace is Marie's, so the place record must be shared.
    ele.Ajouter(LigneGEP(ele, {{"ELENOET", "102"}, {"ELENOM", "PETIT"}, {"ELEPRE", "Luc"}, {"ELEDEPNAIS", "075"},
                               {"ELELNAIS", "PARIS"}, {"DIVCOD", "3A"}, {"ERENO", "002"}}));
    // Ana and Jose have the same foreign birthplace and the same ELENAT, so the second of them
    // must find the country and place made for the first.
    ele.Ajouter(LigneGEP(ele, {{"ELENOET", "103"}, {"ELENOM", "GARCIA"}, {"ELEPRE", "Ana"}, {"ELEDEPNAIS", "999"},
                               {"ELELNAIS", "ESPAGNE"}, {"ELENAT", "134"}, {"DIVCOD", "3B"}}));
    ele.Ajouter(LigneGEP(ele, {{"ELENOET", "104"}, {"ELENOM", "LOPEZ"}, {"ELEPRE", "Jose"}, {"ELEDEPNAIS", "999"},
                               {"ELELNAIS", "ESPAGNE"}, {"ELENAT", "134"}, {"DIVCOD", "3B"}}));
    // PARIS again, but with department 069, which does not match the place already made for 075.
    ele.Ajouter(LigneGEP(ele, {{"ELENOET", "105"}, {"ELENOM", "MOREAU"}, {"ELEPRE", "Paul"}, {"ELEDEPNAIS", "069"},
                               {"ELELNAIS", "PARIS"}, {"DIVCOD", "3B"}}));
    // The same student again: refused, and his guardian pair with him.
    ele.Ajouter(LigneGEP(ele, {{"ELENOET", "106"}, {"ELENOM", "DURAND"}, {"ELEPRE", "Marie"}, {"ELEDATNAIS", "20100301"},
                               {"DIVCOD", "3B"}, {"ERENO", "003"}}));
    // Without a number this row gets neither a student nor a working row.
    ele.Ajouter(LigneGEP(ele, {{"ELENOET", ""}, {"ELENOM", "SANSNUMERO"}}));
    EcrireFichierGEP(d, "F_ELE.DBF", ele);
    EcrivainDBase eag({{"ELENOET", 'C', 6}, {"GROCOD", 'C', 8}});
    // Two of the four rows count: 999 is no student and XXX is no group.
    eag.Ajouter({"101", "LAT"}).Ajouter({"103", "LAT"}).Ajouter({"999", "LAT"}).Ajouter({"102", "XXX"});
    EcrireFichierGEP(d, "F_EAG.DBF", eag);

    EntreeEnseignant = false;
    NouvelleBase();
    PaysAvant = NombrePays();
    ResponsablesAvant = NombreResponsables();
    ImporterDossierGEP(d);
  }
  static void TearDownTestSuite() {
    LibererImportGEP(Dossier);
  }

  // Returns a copy, and also leaves the student current in TableEleves. Some callers ignore the
  // result and want only that effect, to ask for the record number next. A number that is not
  // found fails the test but still returns the buffer.
  static TypeEleve Eleve(uint32_t Numero) {
    ViderEleve(*TableEleves);
    TableEleves->NumeroExterne = Numero;
    ChercherCle(TableEleves, 5);
    EXPECT_EQ(StatutTable, StatutTrouve) << Numero;
    return *TableEleves;
  }
  // The copy stays valid when the table moves on, so records of one table can be compared with one
  // another. The table's current record changes at each call.
  template <class T>
  static T Lire(T* Table, uint32_t Numero) {
    AllerAEnregistrement(Table, Numero);
    return *Table;
  }
  // Returns 0 for an unknown class, the value a student without a class link would also hold, so
  // the name given must exist for a comparison to mean something.
  static uint32_t Classe(const char* Nom) {
    ViderClasse(*TableClasses);
    TableClasses->Nom = Nom;
    ChercherCle(TableClasses, 2);
    return StatutTable == StatutTrouve ? NumeroEnregistrement(TableClasses) : 0;
  }
  // Number 0 means no link and gives an empty text, without going to a record 0.
  static std::string Enumeration(uint32_t Numero) { return Numero ? Lire(TableEnumerations, Numero).Libelle.Texte() : ""; }
};

// Of the seven rows read, 106 repeats Marie's name, first name and birth date, and the last has no
// number: five students remain.
TEST_F(KalImportGEPElevesTest, StudentsRefusedOrWithoutNumberAreNotAdded) {
  EXPECT_EQ(NombreEleves(), 5u);
  // The refused student keeps his working row, without a student.
  ASSERT_EQ(NombreEnregistrements(TableElevesGEP), 6u);
  // Clears what the last record left in the buffer before the search field is set.
  std::memset(TableElevesGEP, 0, sizeof(TypeEleveGEP));
  TableElevesGEP->ELENOET = 106;
  ChercherCle(TableElevesGEP, 2);
  ASSERT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(+TableElevesGEP->Eleve, 0u);
}

// Annees[1] is the current year and Annees[0] the previous one, filled from the _AD fields: 3A
// now, 3B before.
TEST_F(KalImportGEPElevesTest, IdentityClassStatusMefRegimeAndPreviousYear) {
  const TypeEleve e = Eleve(101);
  EXPECT_EQ(e.Nom.Texte(), "DURAND");
  EXPECT_EQ(+e.Sexe, 1);
  EXPECT_EQ(+e.PupilleNation, 0);
  EXPECT_EQ(+e.Orphelin, 0);
  EXPECT_EQ(+e.Annees[1].Classe, Classe("3A"));
  EXPECT_EQ(Enumeration(e.Statut), "SCOLAIRE GEP");
  EXPECT_EQ(Enumeration(e.Annees[1].Regime), "DEMI-PENSION GEP");
  EXPECT_EQ(+e.Annees[1].Redoublant, 1);
  ASSERT_NE(+e.Annees[1].MEF, 0u);
  // The two codes 3EME and GEN together lead to one MEF, whose long label is checked here.
  EXPECT_EQ(Lire(TableMEF, e.Annees[1].MEF).LibelleLong.Texte(), "3EME GENERALE");
  EXPECT_EQ(+e.Annees[0].Classe, Classe("3B"));
  EXPECT_EQ(+e.Annees[0].MEF, 0u);  // 3B has no MEF
  ASSERT_NE(+e.Annees[0].Etablissement, 0u);
  EXPECT_EQ(Lire(TableEtablissements, e.Annees[0].Etablissement).Nom.Texte(), "COLLEGE A");
  // ETOCOD_EP and ETOCOD_AD carry the same code, so both links must reach a single school record.
  EXPECT_EQ(+e.DernierEtablissement, +e.Annees[0].Etablissement);
  // No status or MEF code: the MEF of the class; the empty flags are set.
  const TypeEleve luc = Eleve(102);
  EXPECT_EQ(+luc.Annees[1].MEF, +e.Annees[1].MEF);
  EXPECT_EQ(+luc.Statut, 0u);
  EXPECT_EQ(+luc.PupilleNation, 1);
  EXPECT_EQ(+luc.Orphelin, 1);
}

TEST_F(KalImportGEPElevesTest, BirthPlacesDepartmentsAndCountriesAreReused) {
  // These can be held side by side because Eleve returns copies; the shared buffer has only the
  // last one, Paul.
  const TypeEleve marie = Eleve(101), luc = Eleve(102), ana = Eleve(103), jose = Eleve(104), paul = Eleve(105);
  ASSERT_NE(+marie.LieuNaissance, 0u);
  EXPECT_EQ(+luc.LieuNaissance, +marie.LieuNaissance);
  const TypeLieu paris = Lire(TableLieux, +marie.LieuNaissance);
  // ELEDEPNAIS is 075 in the file and the department's code is 75: the leading zero must not
  // prevent the match.
  EXPECT_EQ(Lire(TableDepartements, paris.Departement).Code.Texte(), "75");
  // Marie's row has no ELENAT; born in a French department, she gets France.
  EXPECT_EQ(Lire(TablePays, marie.Nationalite).Nom.Texte(), "France");
  // Born abroad: the country and a place of its name, created once.
  EXPECT_EQ(NombrePays(), PaysAvant + 1);
  ASSERT_NE(+ana.Nationalite, 0u);
  EXPECT_EQ(+jose.Nationalite, +ana.Nationalite);
  const TypePays espagne = Lire(TablePays, +ana.Nationalite);
  EXPECT_EQ(espagne.Code.Texte(), "134");
  EXPECT_EQ(espagne.Nationalite.Texte(), "ESPAGNE");
  EXPECT_EQ(+jose.LieuNaissance, +ana.LieuNaissance);
  // A place abroad belongs to no department, which is stored as 0.
  EXPECT_EQ(+Lire(TableLieux, ana.LieuNaissance).Departement, 0u);
  // PARIS in department 69: the only PARIS there is.
  EXPECT_EQ(+paul.LieuNaissance, +marie.LieuNaissance);
}

// Keys are (year, rank), with 1 for the current year. The rank is the digit of the field name:
// ELEOPT4 stays at rank 4 although ranks 2 and 3 are empty.
TEST_F(KalImportGEPElevesTest, OptionsOfBothYearsWithTheirRanks) {
  // Called to make the student current; the next line reads his record number from the table.
  Eleve(101);
  const uint32_t numero = NumeroEnregistrement(TableEleves);
  std::map<std::pair<int, int>, std::string> options;
  for (uint32_t i = 1; i <= NombreRelationsMatiereEleve(); ++i) {
    const TypeRelationMatiereEleve r = Lire(TableRelationsMatiereEleve, i);
    if (r.Eleve == numero) options[{r.Annee, static_cast<int>(r.Rang)}] = Lire(TableMatieres, r.Matiere).Code.Texte();
  }
  const std::map<std::pair<int, int>, std::string> attendu = {{{1, 1}, "ANGL"}, {{1, 4}, "ESP"}, {{0, 1}, "FR"}};
  EXPECT_EQ(options, attendu);  // XXX is no subject and is not created outside mode 4
}

TEST_F(KalImportGEPElevesTest, GuardianPairWithSituationCategoryFlagsAndLinks) {
  EXPECT_EQ(NombreResponsables(), ResponsablesAvant + 2);  // the refused student's pair is gone
  const TypeEleve e = Eleve(101);
  ASSERT_NE(+e.Responsable, 0u);
  const TypeResponsable r = Lire(TableResponsables, +e.Responsable);
  EXPECT_EQ(+r.EnfantsACharge, 3);
  // 1.7 in the file becomes 1, cut and not rounded to 2.
  EXPECT_EQ(+r.EnfantsSecondDegre, 1);
  const TypePartieResponsable& p1 = r.Parties[0];
  const TypePartieResponsable& p2 = r.Parties[1];
  EXPECT_EQ(p1.Prenoms.Texte(), "Pierre");
  EXPECT_EQ(p1.Adresse2.Texte(), "BAT B");
  EXPECT_EQ(+p1.Civilite, 2u);
  EXPECT_EQ(Lire(TableSituations, p1.Situation).Libelle.Texte(), "MARIE GEP");
  EXPECT_EQ(Enumeration(p1.Categorie), "AGRICULTEUR GEP");
  EXPECT_EQ(+p1.Destinataire, 1);
  EXPECT_EQ(+p2.Civilite, 4u);
  EXPECT_EQ(p2.Ville.Texte(), "LYON");
  // The second address line of the first guardian, BAT B, must not spill over into the second
  // half.
  EXPECT_EQ(p2.Adresse2.Texte(), "");
  EXPECT_EQ(+p2.Destinataire, 1);  // another postcode
  EXPECT_EQ(Enumeration(e.ValeurResponsable1), "MERE GEP");
  EXPECT_EQ(Enumeration(e.ValeurResponsable2), "PERE GEP");
  const TypeResponsable petit = Lire(TableResponsables, Eleve(102).Responsable);
  EXPECT_EQ(+petit.Parties[0].Civilite, 5u);
  // ERELP2 is blank here and gives 0, whereas the explicit 0 of ERELP1 gives 5: a blank code is
  // not read as code 0.
  EXPECT_EQ(+petit.Parties[1].Civilite, 0u);
  EXPECT_EQ(+petit.Parties[1].Destinataire, 0);  // the same postcode
}

// Entries are written identity/personal/professional and keyed by rank. The third contact keeps
// rank 3 although there is no second, and its number from EREEP3 lands in the professional field,
// hence the double slash.
TEST_F(KalImportGEPElevesTest, ContactsOfTheNonBlankEntriesOnly) {
  Eleve(101);
  const uint32_t numero = NumeroEnregistrement(TableEleves);
  std::map<uint32_t, std::string> contacts;
  for (uint32_t i = 1; i <= NombreTelephonesEleve(); ++i) {
    const TypeTelephoneEleve t = Lire(TableTelephonesEleve, i);
    if (t.Eleve == numero) contacts[t.Rang] = t.Identite.Texte() + "/" + t.TelephonePersonnel.Texte() + "/" +
                                              t.TelephoneProfessionnel.Texte();
  }
  EXPECT_EQ(contacts, (std::map<uint32_t, std::string>{{1, "Voisin/0101/"}, {3, "Tante//0303"}}));
}

TEST_F(KalImportGEPElevesTest, GroupMembershipsOfKnownStudentsAndGroups) {
  EXPECT_EQ(NombreRelationsGroupeEleve(), 2u);
  for (uint32_t n : {101u, 103u}) {
    Eleve(n);
    ViderGroupe(*TableGroupes);
    TableGroupes->Nom = "LAT";
    ChercherCle(TableGroupes, 2);
    const uint32_t lat = NumeroEnregistrement(TableGroupes);
    // EleveDansGroupe is given only the group, so the student it is asked about must be the
    // current one in TableEleves.
    Eleve(n);
    EXPECT_TRUE(EleveDansGroupe(lat)) << n;
  }
}

// Students into the open base: only F_ELE.DBF in the folder (no F_ETO.DBF, no guardians).
TEST(KalImportGEPElevesMode4, AnUnknownClassIsCreatedOnceAndUnknownOptionsAreCreated) {
  QTemporaryDir dossier;
  EcrivainDBase ele = FichierElevesGEP();
  // Both rows name class 4Z and option CHI, absent from the base, at rank 2 here and rank 1 below.
  // One class and one subject must come of it, but two subject links.
  ele.Ajouter(LigneGEP(ele, {{"ELENOET", "1"}, {"ELENOM", "UN"}, {"DIVCOD", "4Z"}, {"ELEOPT2", "CHI"}}));
  ele.Ajouter(LigneGEP(ele, {{"ELENOET", "2"}, {"ELENOM", "DEUX"}, {"DIVCOD", "4Z"}, {"ELEOPT1", "CHI"}}));
  EcrireFichierGEP(dossier.path(), "F_ELE.DBF", ele);
  EntreeEnseignant = false;
  ASSERT_TRUE(NouvelleBase());
  const uint32_t classes = NombreClasses(), matieres = NombreMatieres(), sequences = NombreSequencesAbsence();
  // The address of the table's buffer, kept to show that the import does not put another table in
  // its place.
  const TypeAbsence* absences = TableAbsences;
  struct Attentes : InteractionScriptee {
    std::vector<QString> Textes;
    // Operation has to be called here: the import's work is passed in as this function, and
    // recording the message alone would leave the base unchanged.
    void Patienter2(const QString& Message, const std::function<void()>& Operation) override {
      Textes.push_back(Message);
      Operation();
    }
  } interaction;
  FixerInteraction(&interaction);
  ImporterElevesGEP(dossier.path());
  // The interaction is a local object, so it is withdrawn as soon as the import returns.
  FixerInteraction(nullptr);
  EXPECT_EQ(interaction.Textes, std::vector<QString>{QString::fromUtf8("Importation des élèves GEP")});
  EXPECT_TRUE(interaction.Messages.empty());
  // No absence file: the base's absences and slots are not touched.
  EXPECT_EQ(TableAbsences, absences);
  EXPECT_EQ(NombreSequencesAbsence(), sequences);
  EXPECT_EQ(ModeImportGEP, ImportGEPEleves);
  EXPECT_EQ(NombreEleves(), 2u);
  EXPECT_EQ(NombreClasses(), classes + 1);
  EXPECT_EQ(NombreMatieres(), matieres + 1);
  ViderClasse(*TableClasses);
  TableClasses->Nom = "4Z";
  ChercherCle(TableClasses, 2);
  ASSERT_EQ(StatutTable, StatutTrouve);
  const uint32_t z = NumeroEnregistrement(TableClasses);
  for (uint32_t i = 1; i <= 2; ++i) {
    AllerAEnregistrement(TableEleves, i);
    EXPECT_EQ(+TableEleves->Annees[1].Classe, z);
  }
  // One link per student to the same new subject.
  EXPECT_EQ(NombreRelationsMatiereEleve(), 2u);
  // This test has no suite to clean up after it: the graph and working tables are dropped here and
  // the mode is put back to 1 for whatever runs next.
  DetruireGrapheGEP();
  DetruireTablesGEP();
  ModeImportGEP = 1;
}

}  // namespace
