/*
 * Checks how teaching services, coefficients, assignments and grades are read from GEP files, and
 * how refused values are reported. Conversion rules for periods, grades and coefficients are
 * tested as plain functions first. A suite then imports one folder into a new base and follows the
 * links from assignment to service, subject, teacher and period. Its rows mix valid data with
 * unknown codes and values out of limits, so the tables show what was kept and the message what
 * was counted. The last test compares the message texts alone, from prepared counts and lists.
 */
#include "KalImportGEP.h"

#include "InteractionScriptee.h"
#include "KalCalcul.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGEP.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationDevoirService.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "KalTablesGEP.h"
#include "StructureGEP.h"
#include "TableInd.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// T and S must be followed by a number from 1, and the index is that number less one: T2 gives
// type 1, index 1. A and the empty text both mean type 3, index 0.
TEST(KalImportGEPServicesRegles, PeriodOfENPPNO) {
  const struct {
    const char* ENPPNO;
    bool Valide;
    uint8_t Type, Index;
  } Cas[] = {{"T1", true, 1, 0}, {"T2", true, 1, 1}, {"S2", true, 2, 1}, {"A", true, 3, 0}, {"", true, 3, 0},
             {"T", false, 1, 0}, {"S", false, 2, 0}, {"TX", false, 1, 0}, {"T0", false, 1, 0}};
  for (const auto& c : Cas) {
    uint8_t type = 0, index = 0;
    EXPECT_EQ(PeriodeDeENPPNO(c.ENPPNO, type, index), c.Valide) << c.ENPPNO;
    // After a refusal the two outputs are not compared, so Type and Index in the refused rows have
    // no effect.
    if (c.Valide) {
      EXPECT_EQ(type, c.Type) << c.ENPPNO;
      EXPECT_EQ(index, c.Index) << c.ENPPNO;
    }
  }
}

TEST(KalImportGEPServicesRegles, GradesWithAPointWhateverTheLocaleAndOnlyFrom0To20) {
  // A default QLocale copies the current default, which the last line of the test puts back.
  // French is set because its decimal sign is the comma, so 12.5 would fail if the conversion
  // followed the locale.
  const QLocale avant;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  const struct {
    const char* Texte;
    int16_t Note;
  } Cas[] = {{"12.5", ReelEnNote(12.5)}, {"0", ReelEnNote(0)},           {"20", ReelEnNote(20)},
             {"25", NoteGEPHorsLimites}, {"-3", NoteGEPHorsLimites},    {"20.5", NoteGEPHorsLimites},
             {"Abs", NoteAbsent},        {"d", NoteDispense},           {"N", NoteNonNotee}};
  // Both ends of the range are accepted: 0 and 20 are grades, -3 and 20.5 are not. Texts starting
  // with A, d or N are read as marks of absence, dispensation and no grade.
  for (const auto& c : Cas) EXPECT_EQ(NoteGEP(c.Texte), c.Note) << c.Texte;
  // Neither a number nor one of the known initials: this raises an error instead of returning the
  // out-of-limits value, which is kept for true numbers.
  EXPECT_THROW(NoteGEP("x12"), EConvertError);
  EXPECT_EQ(NoteGEP("douze"), NoteDispense);  // by its initial
  EXPECT_THROW(NoteGEP("1x"), EConvertError);
  // Coefficients: "." too, and nothing that the 16-bit value cannot hold.
  EXPECT_EQ(CoefficientGEP("1.5", 12799), 256 + 50);
  // The high byte holds the units and the low byte the hundredths, so this gives 32611 and 1.5
  // gives 306, not 384. The second argument is the highest value allowed, in hundredths: 12799
  // stands for 127.99.
  EXPECT_EQ(CoefficientGEP("127.99", 12799), 127 * 256 + 99);
  // One hundredth above the limit already gives -1, the value returned for a number that is
  // refused; no accepted coefficient is negative.
  EXPECT_EQ(CoefficientGEP("128", 12799), -1);
  EXPECT_EQ(CoefficientGEP("-1", 12799), -1);
  // Accepted under the wider limit of 255.99: the result, 38400, exceeds a signed 16-bit value but
  // fits an unsigned one.
  EXPECT_EQ(CoefficientGEP("150", 25599), 150 * 256);
  EXPECT_THROW(CoefficientGEP("1,5x", 12799), EConvertError);
  QLocale::setDefault(avant);
}

// Services, assignments and grades read once into a new base for the whole suite.
class KalImportGEPServicesTest : public ::testing::Test {
 protected:
  static inline QTemporaryDir* Dossier = nullptr;
  static inline InteractionScriptee* Interaction = nullptr;

  static void SetUpTestSuite() {
    Dossier = new QTemporaryDir;
    const QString d = Dossier->path();
    EcrireStructureGEP(d);
    EcrireFichierGEP(d, "F_ERE.DBF", FichierResponsablesGEP());
    EcrivainDBase ele = FichierElevesGEP();
    // 101 and 102 are in 3A, 103 is in 3B, and only 101 belongs to the group LAT. The grade tests
    // depend on this split.
    ele.Ajouter(LigneGEP(ele, {{"ELENOET", "101"}, {"ELENOM", "DURAND"}, {"DIVCOD", "3A"}}));
    ele.Ajouter(LigneGEP(ele, {{"ELENOET", "102"}, {"ELENOM", "PETIT"}, {"DIVCOD", "3A"}}));
    ele.Ajouter(LigneGEP(ele, {{"ELENOET", "103"}, {"ELENOM", "GARCIA"}, {"DIVCOD", "3B"}}));
    EcrireFichierGEP(d, "F_ELE.DBF", ele);
    EcrivainDBase eag({{"ELENOET", 'C', 6}, {"GROCOD", 'C', 8}});
    eag.Ajouter({"101", "LAT"});
    EcrireFichierGEP(d, "F_EAG.DBF", eag);

    EcrivainDBase men({{"MATIMN", 'C', 6}, {"NUMIND", 'C', 10}, {"ELSTTY", 'C', 1}, {"ELSTCO", 'C', 8}});
    // The first three rows make services, the last for a group (ELSTTY G) and the others for a
    // class (D).
    men.Ajouter({"FR", "P1", "D", "3A"}).Ajouter({"MA", "P2", "D", "3A"}).Ajouter({"ANGL", "P2", "G", "LAT"});
    // Rows to be dropped: an unknown subject, a missing teacher and an unknown class.
    men.Ajouter({"XX", "P1", "D", "3A"}).Ajouter({"FR", "", "D", "3B"}).Ajouter({"FR", "P1", "D", "3Z"});
    EcrireFichierGEP(d, "F_MEN.DBF", men);
    EcrivainDBase enmen({{"MATIDP", 'C', 6}, {"MATISOU", 'C', 20}, {"DIVCOD", 'C', 8}, {"GROCOD", 'C', 8},
                         {"NUMIND", 'C', 10}, {"MATICOEF", 'C', 6}});
    // MATICOEF 2 is stored as a general coefficient of 512. The ESP row also shows that this file
    // can add a service that F_MEN.DBF does not have.
    enmen.Ajouter({"MA", "", "3A", "", "P2", "2"}).Ajouter({"ESP", "", "3B", "", "P1", "2"});
    // The Oral row concerns a sub-subject and names no teacher. The 150 of the second is out of
    // limits and counted as refused, but its service with teacher P1 is made all the same.
    enmen.Ajouter({"FR", "Oral", "3A", "", "", "1"}).Ajouter({"FR", "", "3B", "", "P1", "150"});
    EcrireFichierGEP(d, "F_ENMEN.DBF", enmen);
    EcrivainDBase enct({{"MATIDP", 'C', 6}, {"MATISOU", 'C', 20}, {"DIVCOD", 'C', 8}, {"ELSTTY", 'C', 1},
                        {"ELSTCO", 'C', 8}, {"ENCTNO", 'C', 4}, {"ENPPNO", 'C', 3}, {"ENCTDAT", 'D', 8},
                        {"ENCTCOEF", 'N', 6}});
    // This row and the next share ENCTNO 0001 and T2 and differ only in MATISOU: together they
    // describe one assignment over two sub-subjects.
    enct.Ajouter({"FR", "Oral", "3A", "D", "3A", "0001", "T2", "20241015", "2"});
    enct.Ajouter({"FR", "Ecrit", "3A", "D", "3A", "0001", "T2", "20241015", "2"});
    enct.Ajouter({"ESP", "", "3B", "D", "3B", "0002", "S1", "20241016", "1"});
    // ANGLO is no subject of its own here; the final O has to be set aside to reach ANGL. The row
    // names both class 3A and group LAT, and the group must win.
    enct.Ajouter({"ANGLO", "", "3A", "G", "LAT", "0004", "T1", "20241017", "1"});
    // A coefficient of 300 is refused, but the assignment is still made.
    enct.Ajouter({"MA", "", "3A", "D", "3A", "0005", "T1", "20241018", "300"});
    // T and S without a number, and a fourth trimester, are the three unknown periods of the
    // message.
    enct.Ajouter({"MA", "", "3A", "D", "3A", "0006", "T", "20241018", "1"});
    enct.Ajouter({"MA", "", "3A", "D", "3A", "0007", "T4", "20241018", "1"});
    enct.Ajouter({"MA", "", "3A", "D", "3A", "0008", "S", "20241018", "1"});
    EcrireFichierGEP(d, "F_ENCT.DBF", enct);
    EcrivainDBase encn({{"ELENOET", 'C', 6}, {"ENCTNO", 'C', 4}, {"ENPPNO", 'C', 3}, {"ENCNOTE", 'C', 6}});
    // 103 is in 3B while assignment 0001 is given to 3A, so his 15 must not be stored.
    encn.Ajouter({"101", "0001", "T2", "12.5"}).Ajouter({"102", "0001", "T2", "Abs"}).Ajouter({"103", "0001", "T2", "15"});
    // 102 is in class 3A but not in the group LAT, so only the 14 of 101 counts.
    encn.Ajouter({"101", "0004", "T1", "14"}).Ajouter({"102", "0004", "T1", "9"});
    // The three grades out of limits. The third is for assignment 0002 of class 3B, where 103 does
    // belong.
    encn.Ajouter({"101", "0005", "T1", "25"}).Ajouter({"102", "0005", "T1", "-3"}).Ajouter({"103", "0002", "S1", "20.5"});
    // A blank and an unknown student number: both rows are dropped and neither appears in the
    // message.
    encn.Ajouter({"", "0001", "T2", "10"}).Ajouter({"999", "0001", "T2", "10"});
    EcrireFichierGEP(d, "F_ENCN.DBF", encn);

    // Installed before the import, which otherwise would have no object here to record its
    // message.
    Interaction = new InteractionScriptee;
    FixerInteraction(Interaction);
    EntreeEnseignant = false;
    NouvelleBase();
    ImporterDossierGEP(d);
  }
  static void TearDownTestSuite() {
    FixerInteraction(nullptr);
    delete Interaction;
    LibererImportGEP(Dossier);
  }

  // Returns a copy, so that a record can still be read after other searches move the table's
  // current one.
  template <class T>
  static T Lire(T* Table, uint32_t Numero) {
    AllerAEnregistrement(Table, Numero);
    return *Table;
  }
  static uint32_t Classe(const char* Nom) {
    ViderClasse(*TableClasses);
    TableClasses->Nom = Nom;
    ChercherCle(TableClasses, 2);
    return StatutTable == StatutTrouve ? NumeroEnregistrement(TableClasses) : 0;
  }
  static uint32_t Groupe(const char* Nom) {
    ViderGroupe(*TableGroupes);
    TableGroupes->Nom = Nom;
    ChercherCle(TableGroupes, 2);
    return StatutTable == StatutTrouve ? NumeroEnregistrement(TableGroupes) : 0;
  }
  // The status test also lets through a search that ended on another record, so the code found is
  // compared with the one asked for. Returns 0 if they differ.
  static uint32_t Matiere(const char* Code) {
    ViderMatiere(*TableMatieres);
    TableMatieres->Code = Code;
    ChercherCle(TableMatieres, 3);
    return StatutTable > StatutAucun && TableMatieres->Code == Code ? NumeroEnregistrement(TableMatieres) : 0;
  }
  static std::string Professeur(uint32_t Numero) { return Numero ? Lire(TableProfesseurs, Numero).Nom.Texte() : ""; }
  // "subject/teacher" of the live services (not sub-services) of a class and group.
  static std::set<std::string> Services(uint32_t Classe, uint32_t Groupe) {
    std::set<std::string> s;
    for (uint32_t i = 1; i <= NombreServices(); ++i) {
      const TypeService x = Lire(TableServices, i);
      // Sub-services must be left out before the subject is looked up: their Matiere is a record
      // number of TableSousMatieres and would name an unrelated subject here.
      if (x.EstService && x.Classe == Classe && x.Groupe == Groupe)
        s.insert(Lire(TableMatieres, x.Matiere).Code.Texte() + "/" + Professeur(x.Professeur));
    }
    return s;
  }
  // The assignment made for an ENCTNO and ENPPNO.
  static uint32_t Devoir(const char* ENCTNO, const char* ENPPNO) {
    // Goes through the import's working rows, which pair the file's two codes with the assignment
    // created, so it needs those tables to outlive the import. Returns 0 if no row has both codes.
    for (uint32_t i = 1; i <= NombreEnregistrements(TableDevoirsGEP); ++i) {
      const TypeDevoirGEP r = Lire(TableDevoirsGEP, i);
      if (r.ENCTNO == ENCTNO && r.ENPPNO == ENPPNO) return r.Devoir;
    }
    return 0;
  }
};

TEST_F(KalImportGEPServicesTest, ServicesOfClassesAndGroupsWithKnownSubjectTeacherAndPlace) {
  EXPECT_EQ(Services(Classe("3A"), 0), (std::set<std::string>{"FR/DUPONT", "MA/MARTIN"}));
  // FR in 3B owes its teacher to F_ENMEN.DBF: the F_MEN.DBF row for it has an empty NUMIND.
  EXPECT_EQ(Services(Classe("3B"), 0), (std::set<std::string>{"ESP/DUPONT", "FR/DUPONT"}));
  EXPECT_EQ(Services(0, Groupe("LAT")), (std::set<std::string>{"ANGL/MARTIN"}));
}

TEST_F(KalImportGEPServicesTest, GeneralCoefficientsOfMaticoefButNotOfOneOutOfLimits) {
  std::set<std::string> coefficients;
  for (uint32_t i = 1; i <= NombreEnregistrements(TableCoefficientsGeneraux); ++i) {
    const TypeCoefficientGeneral c = Lire(TableCoefficientsGeneraux, i);
    coefficients.insert(Lire(TableMatieres, c.Matiere).Code.Texte() + "/" + Lire(TableClasses, c.Classe).Nom.Texte() +
                        "/" + std::to_string(c.Coefficient));
  }
  // 2 becomes 2 * 256 = 512. FR is missing twice over: 150 in 3B is out of limits, and the 1 in 3A
  // belongs to the sub-subject Oral.
  EXPECT_EQ(coefficients, (std::set<std::string>{"MA/3A/512", "ESP/3B/512"}));
  for (uint32_t i = 1; i <= NombreServices(); ++i) {
    const TypeService x = Lire(TableServices, i);
    // MATICOEF goes to the general coefficients only; the services themselves keep 256, that is
    // 1.00.
    if (x.EstService) { EXPECT_EQ(+x.Coefficient, 256) << i; }
  }
}

// Follows the links from the assignment to its services. Reaching two sub-services from one
// assignment number proves that the two file rows were merged.
TEST_F(KalImportGEPServicesTest, OneAssignmentOverTwoSubServicesInTheSecondTrimester) {
  const uint32_t devoir = Devoir("0001", "T2");
  ASSERT_NE(devoir, 0u);
  const uint32_t fr = Matiere("FR");
  std::set<std::string> sousServices;
  std::set<uint32_t> periodes;
  for (uint32_t i = 1; i <= NombreRelationsDevoirService(); ++i) {
    const TypeRelationDevoirService r = Lire(TableRelationsDevoirService, i);
    if (r.Devoir != devoir) continue;
    const TypeService s = Lire(TableServices, +r.Service);
    EXPECT_EQ(+s.EstService, 0);
    // The sub-services hang from the FR service through Parent, and it is that service which holds
    // the subject.
    EXPECT_EQ(+Lire(TableServices, s.Parent).Matiere, fr);
    sousServices.insert(Lire(TableSousMatieres, s.Matiere).Libelle.Texte());
    // No row for Oral or Ecrit names a teacher; DUPONT is the one of the FR service above them.
    EXPECT_EQ(Professeur(s.Professeur), "DUPONT");
    periodes.insert(r.Periode);
  }
  EXPECT_EQ(sousServices, (std::set<std::string>{"Ecrit", "Oral"}));
  // Fatal, because the next line reads the first element. A single period also means that both
  // links agree.
  ASSERT_EQ(periodes.size(), 1u);
  const TypePeriode p = Lire(TablePeriodes, *periodes.begin());
  EXPECT_EQ(+p.TypeNotation, 1);
  // Counted from 0, so the second trimester has rank 1, like the index PeriodeDeENPPNO gives for
  // T2.
  EXPECT_EQ(+p.Rang, 1);
  EXPECT_EQ(+Lire(TableDevoirs, devoir).Coefficient, 512);
  EXPECT_EQ(Lire(TableClasses, Classe("3A")).TypeNotation, 1);
  // Each class takes the period type of its assignments: trimesters (1) for 3A from T1 and T2,
  // semesters (2) for 3B from S1.
  EXPECT_EQ(Lire(TableClasses, Classe("3B")).TypeNotation, 2);
}

TEST_F(KalImportGEPServicesTest, AGroupAssignmentOfACodeEndingInOBelongsToTheGroupService) {
  const uint32_t devoir = Devoir("0004", "T1");
  ASSERT_NE(devoir, 0u);
  const TypeService s = Lire(TableServices, Lire(TableDevoirs, devoir).Service);
  // Class 0 although the row's DIVCOD is 3A: a service belongs either to a class or to a group.
  EXPECT_EQ(+s.Classe, 0u);
  EXPECT_EQ(+s.Groupe, Groupe("LAT"));
  EXPECT_EQ(+s.Matiere, Matiere("ANGL"));
}

// Three of the ten rows survive. Student, assignment and grade are joined in one text, so a grade
// given to the wrong student or assignment would show.
TEST_F(KalImportGEPServicesTest, GradesOnlyOfStudentsOfTheAssignmentsClassOrGroup) {
  std::set<std::string> notes;
  for (uint32_t i = 1; i <= NombreEnregistrements(TableNotesDEleve); ++i) {
    const TypeNoteDEleve n = Lire(TableNotesDEleve, i);
    notes.insert(Lire(TableEleves, n.Eleve).Nom.Texte() + "/" + std::to_string(n.Devoir) + "/" + std::to_string(n.Note));
  }
  const std::string d1 = std::to_string(Devoir("0001", "T2")), d4 = std::to_string(Devoir("0004", "T1"));
  // An absence is stored as a grade with a special value, so PETIT has a record too.
  EXPECT_EQ(notes, (std::set<std::string>{"DURAND/" + d1 + "/" + std::to_string(ReelEnNote(12.5)),
                                          "PETIT/" + d1 + "/" + std::to_string(NoteAbsent),
                                          "DURAND/" + d4 + "/" + std::to_string(ReelEnNote(14))}));
}

TEST_F(KalImportGEPServicesTest, RefusalsAreCountedInOneMessageAndNothingIsWrapped) {
  ASSERT_EQ(Interaction->Messages.size(), 1u);
  // The two coefficients come from different files: 150 in F_ENMEN.DBF and 300 in F_ENCT.DBF. The
  // counts of both share one sentence.
  EXPECT_EQ(Interaction->Messages[0].toStdString(),
            QStringLiteral("Importation GEP : 3 notes hors de 0 à 20, 2 coefficients hors limites et 3 devoirs de "
                           "période inconnue ont été ignorés.").toStdString());
  // The assignment of an ENCTCOEF out of limits gets 1.00; the rows of unknown periods made nothing.
  EXPECT_EQ(Lire(TableDevoirs, Devoir("0005", "T1")).Coefficient, 256);
  // Eight rows less three of unknown period leave five, and the two for 0001 make a single
  // assignment: 0001, 0002, 0004 and 0005.
  EXPECT_EQ(NombreDevoirs(), 4u);
  EXPECT_EQ(NombreEnregistrements(TableDevoirsGEP), 4u);
}

// Compares whole French texts: no refusal gives an empty text, one gives the singular and several
// the plural. Grades, coefficients and assignments share a sentence; calendar days and the lists
// of students start lines of their own. Absences are listed by rising number, 4 before 12 although
// given the other way round, and their total is the sum, 2 + 1 = 3.
TEST(KalImportGEPMessage, CountsAndAgreement) {
  const struct {
    // Filled by position in the cases below: a field inserted or moved in RefusImportGEP would
    // shift their values, so they have to be changed along with it.
    RefusImportGEP Refus;
    const char* Texte;
  } Cas[] = {
      {{0, 0, 0, 0}, ""},
      {{1, 0, 0, 0}, "Importation GEP : 1 note hors de 0 à 20 a été ignorée."},
      {{2, 0, 0, 0}, "Importation GEP : 2 notes hors de 0 à 20 ont été ignorées."},
      {{0, 1, 0, 0}, "Importation GEP : 1 coefficient hors limites a été ignoré."},
      {{3, 1, 2, 0}, "Importation GEP : 3 notes hors de 0 à 20, 1 coefficient hors limites et 2 devoirs de période "
                     "inconnue ont été ignorés."},
      {{0, 0, 0, 2}, "Importation GEP : 2 jours de calendrier impossibles ont été ignorés."},
      {{0, 0, 0, 0, true, {"DUPONT Marie (numéro GEP 7) : prénom « Marie » dans la base, « Maria » dans l'export"}},
       "Importation GEP : 1 élève déjà dans la base porte dans l'export un autre nom, prénom ou date de naissance ; la "
       "base garde les siens, à corriger dans sa fiche s'il le faut :\n- DUPONT Marie (numéro GEP 7) : prénom « Marie » "
       "dans la base, « Maria » dans l'export"},
      {{1, 0, 0, 0, true, {"A a (numéro GEP 1)", "B b (numéro GEP 2)"}},
       "Importation GEP : 1 note hors de 0 à 20 a été ignorée.\nImportation GEP : 2 élèves déjà dans la base portent "
       "dans l'export un autre nom, prénom ou date de naissance ; la base garde les leurs, à corriger dans leur fiche "
       "s'il le faut :\n- A a (numéro GEP 1)\n- B b (numéro GEP 2)"},
      {{0, 0, 0, 0, true, {}, {"A a : numéro GEP 1 dans la base, 2 dans l'export"}, {"B b : numéro GEP 3, déjà celui de C c"},
        {}, {{9, 1}}},
       "Importation GEP : 1 élève de l'export n'a pas été pris : la base a un élève de mêmes nom, prénom et date de "
       "naissance sous un autre numéro GEP et garde le sien :\n- A a : numéro GEP 1 dans la base, 2 dans l'export\n"
       "Importation GEP : 1 élève de l'export n'a pas été pris : son numéro GEP est celui d'un autre élève de l'export ; "
       "les groupes et les notes de ce numéro ne sont donnés à personne :\n- B b : numéro GEP 3, déjà celui de C c\n"
       "Importation GEP : 1 absence n'a pas été importée : son numéro GEP n'est celui d'aucun élève de la base :\n"
       "- numéro GEP 9 : 1 absence"},
      {{0, 0, 0, 1, true, {}, {"A a : x", "B b : y"}, {"C c : z", "D d : t"}, {"E e (numéro GEP 5)"}, {{12, 2}, {4, 1}}},
       "Importation GEP : 1 jour de calendrier impossible a été ignoré.\n"
       "Importation GEP : 2 élèves de l'export n'ont pas été pris : la base a un élève de mêmes nom, prénom et date de "
       "naissance sous un autre numéro GEP et garde le sien :\n- A a : x\n- B b : y\n"
       "Importation GEP : 2 élèves de l'export n'ont pas été pris : leur numéro GEP est celui d'un autre élève de "
       "l'export ; les groupes et les notes de ces numéros ne sont donnés à personne :\n- C c : z\n- D d : t\n"
       "Importation GEP : 1 élève de l'export n'a pas pu être ajouté :\n- E e (numéro GEP 5)\n"
       "Importation GEP : 3 absences n'ont pas été importées : leur numéro GEP n'est celui d'aucun élève de la base :\n"
       "- numéro GEP 4 : 1 absence\n- numéro GEP 12 : 2 absences"},
      {{0, 0, 0, 0, true, {}, {}, {}, {}, {}, {}, {"A a : numéro GEP 1, jusqu'ici celui de B b", "C c : y"}},
       "Importation GEP : 2 élèves de l'export ont été ajoutés sous un numéro GEP que la base donnait à un autre élève "
       "(nom, prénom et date de naissance tous différents) : chaque numéro passe au nouvel élève, l'autre garde sa "
       "fiche et ses notes, sans numéro GEP :\n- A a : numéro GEP 1, jusqu'ici celui de B b\n- C c : y"},
  };
  // The expected texts are UTF-8 bytes with accents and French quotation marks, so they are
  // decoded explicitly before the comparison.
  for (const auto& c : Cas) EXPECT_EQ(MessageRefusGEP(c.Refus), QString::fromUtf8(c.Texte));
}

}  // namespace
