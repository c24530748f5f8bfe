/*
 * Runs whole GEP imports from small dBase files written to a temporary folder, and checks the time
 * slots, calendar days and absences they leave in the base. The helpers write the files, the
 * suite's set-up imports them once, and the tests read the global tables back as copies. Base,
 * tables and current records are shared by the suite, so a test that imports again must leave the
 * data the later tests expect. Covered are a first import, a repeated one, one that fails midway
 * and one without its students file.
 */
#include "KalImportGEP.h"

#include "InteractionScriptee.h"
#include "KalAbsence.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGEP.h"
#include "KalJourFerie.h"
#include "KalMotifDAbsence.h"
#include "KalSequenceAbsence.h"
#include "KalTablesGEP.h"
#include "StructureGEP.h"
#include "TableInd.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// TypeDate counts in days, so a time of day is added as a fraction: Date(2002, 10, 14) + 9.0 / 24
// is 09h00 on that day.
TypeDate Date(int Annee, int Mois, int Jour) { return DateVersJours(QDate(Annee, Mois, Jour)); }

// Premier is a date written YYYYMMDD; the rows of Jours give month, day and the OUVRABLE letter,
// but no year. The year has to follow from Premier: the row 2/29 names no day after 20020902 and a
// real one after 20030901.
void EcrireCalendrier(const QString& Dossier, const char* Premier, std::vector<std::vector<std::string>> Jours) {
  EcrivainDBase cal({{"SEMDEB", 'D', 8}});
  // The second record is there to be ignored: if it were the one used, the school year would start
  // on 1 January 1999 instead of the date in Premier.
  cal.Ajouter({Premier}).Ajouter({"19990101"});
  EcrireFichierGEP(Dossier, "F_CAL.DBF", cal);
  EcrivainDBase calend({{"MOIS", 'C', 2}, {"JOUR", 'C', 2}, {"OUVRABLE", 'L', 1}});
  for (auto& j : Jours) calend.Ajouter(j);
  EcrireFichierGEP(Dossier, "F_CALEND.DBF", calend);
}

void EcrireSequences(const QString& Dossier) {
  EcrivainDBase noma({{"TYPE", 'C', 1}, {"CODE", 'C', 2}, {"HEURE_DEB", 'C', 5}, {"HEURE_FIN", 'C', 5}, {"CHOIX", 'C', 1}});
  noma.Ajouter({"S", "M1", "08h00", "09h00", "M"}).Ajouter({"S", "M2", "09h00", "10h00", "M"});
  noma.Ajouter({"S", "S1", "14h00", "15h00", "S"}).Ajouter({"S", "S2", "15h00", "16h00", "S"});
  noma.Ajouter({"S", "R1", "12h00", "13h00", "R"}).Ajouter({"S", "I1", "13h00", "14h00", "I"});
  noma.Ajouter({"S", "X1", "16h00", "17h00", ""}).Ajouter({"P", "P1", "17h00", "18h00", "M"});
  EcrireFichierGEP(Dossier, "F_NOMA.DBF", noma);
}

// The export's students 101 and 102, whom the absences name.
void EcrireEleves(const QString& Dossier) {
  EcrivainDBase ele = FichierElevesGEP();
  ele.Ajouter(LigneGEP(ele, {{"ELENOET", "101"}, {"ELENOM", "DURAND"}, {"DIVCOD", "3A"}}));
  ele.Ajouter(LigneGEP(ele, {{"ELENOET", "102"}, {"ELENOM", "PETIT"}, {"DIVCOD", "3A"}}));
  EcrireFichierGEP(Dossier, "F_ELE.DBF", ele);
}

// Two of these rows become absences: 101 from M2 on 14 October to S2 on the 15th, and 102 on 16
// October. The R row, the row starting in the undefined slot Z9 and the row of number 999 are left
// out, and only the last is reported. Both kept rows name MALADIE, so the sharing of a reason can
// be checked.
EcrivainDBase FichierAbsences() {
  EcrivainDBase eabs({{"ABSTYPE", 'C', 1}, {"ELENOET", 'C', 6}, {"ABSSEQD", 'C', 2}, {"ABSDATD", 'D', 8},
                      {"ABSDATF", 'D', 8}, {"ABSSEQF", 'C', 2}, {"ABSMOTI", 'C', 12}});
  eabs.Ajouter({"A", "101", "M2", "20021014", "20021015", "S2", "MALADIE"});
  eabs.Ajouter({"R", "101", "M1", "20021021", "20021021", "M1", ""});
  eabs.Ajouter({"A", "102", "Z9", "20021014", "20021014", "M1", ""});
  eabs.Ajouter({"A", "102", "M1", "20021016", "20021016", "M2", "MALADIE"});
  eabs.Ajouter({"A", "999", "M1", "20021016", "20021016", "M2", ""});
  return eabs;
}

// A base built from an export with students and the four absence files; each test reads
// one absence import more into it, in order.
class KalImportGEPAbsencesTest : public ::testing::Test {
 protected:
  static inline QTemporaryDir* Dossier = nullptr;
  static inline InteractionScriptee* Interaction = nullptr;
  // Counted in the new base before the import, so that the test measures what was added, whatever
  // reasons a new base already holds.
  static inline uint32_t MotifsAvant = 0;
  // What the suite's import said (a test that imports again adds its own messages).
  static inline std::vector<QString> MessagesImport;

  static void SetUpTestSuite() {
    Dossier = new QTemporaryDir;
    const QString d = Dossier->path();
    EcrireStructureGEP(d);
    EcrireFichierGEP(d, "F_ERE.DBF", FichierResponsablesGEP());
    EcrireEleves(d);
    EcrireSequences(d);
    // With a year starting on 2 September 2002, month 9 falls in 2002 and months 1, 2 and 4 in
    // 2003.
    EcrireCalendrier(d, "20020902",
                     {{"1", "6", "F"}, {"2", "29", "F"}, {"9", "7", "T"}, {"4", "31", "F"}, {"13", "1", "F"}, {"", "1", "F"}});
    EcrireFichierGEP(d, "F_EABS.DBF", FichierAbsences());
    Interaction = new InteractionScriptee;
    FixerInteraction(Interaction);
    EntreeEnseignant = false;
    NouvelleBase();
    MotifsAvant = NombreMotifsDAbsence();
    ImporterDossierGEP(d);
    // A copy, because a later test clears Interaction->Messages before its own import.
    MessagesImport = Interaction->Messages;
  }
  static void TearDownTestSuite() {
    // The pointer is withdrawn before the object is deleted; otherwise the program would keep the
    // address of a destroyed interaction.
    FixerInteraction(nullptr);
    delete Interaction;
    LibererImportGEP(Dossier);
  }

  // Gives the slots as name/Genre, such as M1/0. Record numbers start at 1, and the set makes the
  // comparison independent of their order.
  static std::set<std::string> Sequences() {
    std::set<std::string> s;
    for (uint32_t i = 1; i <= NombreSequencesAbsence(); ++i) {
      AllerAEnregistrement(TableSequencesAbsence, i);
      s.insert(TableSequencesAbsence->Nom.Texte() + "/" + std::to_string(TableSequencesAbsence->Genre));
    }
    return s;
  }
  // Copies the buffer at each step, since the next AllerAEnregistrement overwrites it. The result
  // follows the record numbers, which the tests rely on when they index it, and the current
  // absence has changed on return.
  static std::vector<TypeAbsence> Absences() {
    std::vector<TypeAbsence> a;
    for (uint32_t i = 1; i <= NombreAbsences(); ++i) {
      AllerAEnregistrement(TableAbsences, i);
      a.push_back(*TableAbsences);
    }
    return a;
  }
  // The absences are those of Avant: same student, start and duration.
  static void AbsencesInchangees(const std::vector<TypeAbsence>& Avant) {
    const std::vector<TypeAbsence> apres = Absences();
    ASSERT_EQ(apres.size(), Avant.size());
    // The size check before this loop has to be fatal, as apres is indexed up to the size of
    // Avant. It leaves this helper only, not the test that called it.
    for (std::size_t i = 0; i < Avant.size(); ++i) {
      EXPECT_EQ(+apres[i].Eleve, +Avant[i].Eleve);
      EXPECT_DOUBLE_EQ(+apres[i].Debut, +Avant[i].Debut);
      EXPECT_FLOAT_EQ(+apres[i].Duree, +Avant[i].Duree);
    }
  }
  // Turns a GEP number into the record number that TypeAbsence::Eleve holds. The search status is
  // not looked at, so Numero must belong to a student of the base.
  static uint32_t Eleve(uint32_t Numero) {
    ViderEleve(*TableEleves);
    TableEleves->NumeroExterne = Numero;
    ChercherCle(TableEleves, 5);
    return NumeroEnregistrement(TableEleves);
  }
  static void ImporterAbsences(const QString& Chemin) {
    ModeImportGEP = ImportGEPAbsences;
    ASSERT_TRUE(ConstruireGrapheGEP(Chemin));
    ImporterDonneesGEP();
  }
};

TEST_F(KalImportGEPAbsencesTest, SlotsOfChoicesMAndSOnly) {
  EXPECT_EQ(Sequences(), (std::set<std::string>{"M1/0", "M2/0", "S1/2", "S2/2"}));
  EXPECT_DOUBLE_EQ(HoraireSequenceAbsence(QStringLiteral("M2"), true), 9.0 / 24);
}

// Days of September 2002 and January 2003 come from rows without a year, which shows that the year
// is chosen by month.
TEST_F(KalImportGEPAbsencesTest, FirstDayFromTheFirstRecordAndCalendarDaysOfTheRightYear) {
  EXPECT_EQ(DebutAnneeScolaire, Date(2002, 9, 2));
  EXPECT_TRUE(EstJourFerie(Date(2003, 1, 6)));
  EXPECT_FALSE(EstJourFerie(Date(2003, 3, 1)));  // 29 February 2003 is no day
  // The table holds two half-days per weekday starting with Monday: Saturday is day 5, hence 2 * 5
  // = 10 and 11.
  EXPECT_EQ(DemiJourneesOuvrees[10], 1);  // Saturday 7 September 2002 worked
  EXPECT_EQ(DemiJourneesOuvrees[11], 1);
  // 31 April and month 13 are counted, the empty month is not; the absence of number 999, a
  // student the base does not hold, is told too.
  ASSERT_EQ(MessagesImport.size(), 1u);
  EXPECT_EQ(MessagesImport[0],
            QStringLiteral("Importation GEP : 2 jours de calendrier impossibles ont été ignorés.\n"
                           "Importation GEP : 1 absence n'a pas été importée : son numéro GEP n'est celui d'aucun "
                           "élève de la base :\n- numéro GEP 999 : 1 absence"));
}

TEST_F(KalImportGEPAbsencesTest, AbsencesOverTwoDaysFromSlotToSlotWithTheirReasonAddedOnce) {
  const std::vector<TypeAbsence> a = Absences();
  ASSERT_EQ(a.size(), 2u);
  // Two rows name MALADIE, yet the count rises by one.
  EXPECT_EQ(NombreMotifsDAbsence(), MotifsAvant + 1);
  EXPECT_EQ(+a[0].Eleve, static_cast<int32_t>(Eleve(101)));
  EXPECT_DOUBLE_EQ(+a[0].Debut, Date(2002, 10, 14) + 9.0 / 24);
  // The end is the closing time of the last slot: S2 runs from 15h00 to 16h00, hence 16/24.
  EXPECT_DOUBLE_EQ(+a[0].Fin, Date(2002, 10, 15) + 16.0 / 24);
  ASSERT_NE(+a[0].Motif, 0);
  EXPECT_EQ(+a[0].Motif, +a[1].Motif);
  AllerAEnregistrement(TableMotifsDAbsence, static_cast<uint32_t>(a[0].Motif));
  EXPECT_EQ(TableMotifsDAbsence->Libelle.Texte(), "MALADIE");
}

TEST_F(KalImportGEPAbsencesTest, AnEditedDurationSurvivesTheSameImportIntoTheOpenBase) {
  AllerAEnregistrement(TableAbsences, 1);
  TableAbsences->Duree = 7.5f;
  ModifierEnregistrement(TableAbsences);
  // Read after the change is saved, because Absences() loads other records into the buffer that
  // held the edited one.
  const float autre = Absences()[1].Duree;
  ImporterAbsences(Dossier->path());
  const std::vector<TypeAbsence> a = Absences();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_FLOAT_EQ(+a[0].Duree, 7.5f);
  EXPECT_FLOAT_EQ(+a[1].Duree, autre);
}

TEST_F(KalImportGEPAbsencesTest, ABrokenAbsenceFileLeavesTheAbsencesAndSlotsAsTheyWere) {
  const std::vector<TypeAbsence> avant = Absences();
  const std::set<std::string> sequences = Sequences();
  QTemporaryDir casse;
  EcrivainDBase noma({{"TYPE", 'C', 1}, {"CODE", 'C', 2}, {"HEURE_DEB", 'C', 5}, {"HEURE_FIN", 'C', 5}, {"CHOIX", 'C', 1}});
  // Z1 is a valid new slot, so it would show up in Sequences() if the failed import left its slots
  // behind.
  noma.Ajouter({"S", "Z1", "07h00", "08h00", "M"});
  EcrireFichierGEP(casse.path(), "F_NOMA.DBF", noma);
  EcrireCalendrier(casse.path(), "20020902", {});
  EcrivainDBase eabs = FichierAbsences();
  eabs.Ajouter({"A", "1O1", "M1", "20021016", "20021016", "M2", ""});  // no number: the import ends
  EcrireFichierGEP(casse.path(), "F_EABS.DBF", eabs);
  EcrireEleves(casse.path());
  ModeImportGEP = ImportGEPAbsences;
  ASSERT_TRUE(ConstruireGrapheGEP(casse.path()));
  // Only this step may throw. The faulty row is the last one, so valid rows precede the failure
  // and their effects must be undone too.
  EXPECT_ANY_THROW(ImporterDonneesGEP());
  EXPECT_EQ(Sequences(), sequences);
  AbsencesInchangees(avant);
  EXPECT_EQ(AbsencesMisesDeCoteGEP, nullptr);
}

// Without the export's students nothing tells whose each number is now: the absences, time
// slots and calendar stay as they were, and the message says why.
TEST_F(KalImportGEPAbsencesTest, WithoutTheStudentsFileNothingIsImportedAndTheMessageSaysWhy) {
  const std::vector<TypeAbsence> avant = Absences();
  const std::set<std::string> sequences = Sequences();
  const TypeDate debut = DebutAnneeScolaire;
  // Kept as found, true or false: what counts is that the 2/29 row of this folder, which would
  // mean 2004, changes nothing.
  const bool ferie = EstJourFerie(Date(2004, 2, 29));
  QTemporaryDir sansEleves;
  EcrireSequences(sansEleves.path());
  EcrireCalendrier(sansEleves.path(), "20030901", {{"2", "29", "F"}});
  EcrireFichierGEP(sansEleves.path(), "F_EABS.DBF", FichierAbsences());
  // Drops earlier messages so that the comparison below sees this import's alone.
  Interaction->Messages.clear();
  ImporterAbsences(sansEleves.path());
  EXPECT_EQ(Interaction->Messages, std::vector<QString>{MessageAbsencesSansElevesGEP()});
  EXPECT_TRUE(Interaction->Messages[0].contains(QStringLiteral("F_ELE.DBF")));
  EXPECT_EQ(DebutAnneeScolaire, debut);
  EXPECT_EQ(EstJourFerie(Date(2004, 2, 29)), ferie);
  EXPECT_EQ(Sequences(), sequences);
  AbsencesInchangees(avant);
}

TEST_F(KalImportGEPAbsencesTest, TwentyNinthOfFebruaryOfALeapYear) {
  QTemporaryDir autre;
  EcrireSequences(autre.path());
  EcrireCalendrier(autre.path(), "20030901", {{"2", "29", "F"}});
  EcrireFichierGEP(autre.path(), "F_EABS.DBF", FichierAbsences());
  // The students are needed even for a calendar test, since an import without them leaves the
  // calendar as it was.
  EcrireEleves(autre.path());
  ImporterAbsences(autre.path());
  EXPECT_EQ(DebutAnneeScolaire, Date(2003, 9, 1));
  EXPECT_TRUE(EstJourFerie(Date(2004, 2, 29)));
  // The suite's own calendar back, for the tests that read it.
  ImporterAbsences(Dossier->path());
  EXPECT_EQ(DebutAnneeScolaire, Date(2002, 9, 2));
}

}  // namespace
