/*
 * Checks the grade statement worked out for one student, from its rows of subjects and grades to
 * its comment, through text functions that need no widget. The fixture builds the services and
 * points two global pointers at its own context and service list, which the statement functions
 * work on. A test enters grades, makes the student's record current, runs the calculation and then
 * reads rows by moving to each in turn. The comment tests work on the stored comment for the
 * current period, covering line splitting, editing rights and the result code of each attempt.
 */
#include "../../model/EcoleDevoirs.h"

#include "KalAffReleve.h"

#include "KalAffService.h"
#include "KalFichier.h"

#include <map>
#include <string>
#include <vector>

#ifdef QT_WIDGETS_LIB
#error "the grade statement model's tests link QtWidgets"
#endif

namespace {

// The whole points go in the high byte and the hundredths in the low one, so the low byte counts
// to 99 and not 255: N(9, 50) is 9 * 256 + 50 = 2354, shown as 9,50.
constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }

// Yann in class A, trimester 1 chosen. Martin's English service S split into "Ecrit" (taught by
// Durand) and "Oral" (Martin); Durand's maths service of class A.
class Releve : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    Maths = MatiereMaths();
    auto sm = Zero<TypeSousMatiere>();
    sm.Identifiant = 96;
    sm.Matiere = Anglais;
    sm.Libelle = "Ecrit";
    const uint32_t ecrit = Inserer(TableSousMatieres, sm);
    ASSERT_TRUE(AjouterSousService(S, Oral, 256, false, true));
    SousOral = NumeroEnregistrement(TableServices);
    ASSERT_TRUE(AjouterSousService(S, ecrit, 256, false, true));
    SousEcrit = NumeroEnregistrement(TableServices);
    // Changes the current service record, which is still the Ecrit one just added; moved before
    // that insertion it would give Durand the Oral service instead.
    ASSERT_TRUE(ChangerProfesseurService(Durand, false));
    MathsA = Service(Durand, Maths, ClasseA, 0);
    ASSERT_NE(MathsA, 0u);
    ContexteReleveCourant = &Contexte;
    ListeServicesCourante = &Liste;
  }
  void TearDown() override {
    // Emptying goes through the two global pointers, so it comes before they are reset; the base
    // fixture is taken down last, once nothing here uses its tables.
    ViderReleve();
    ViderListeServices();
    ContexteReleveCourant = nullptr;
    ListeServicesCourante = nullptr;
    OublierCalendrier();
    AutoriserEditionOrientation = 0;
    Devoirs::TearDown();
  }

  // Each call makes a separate assignment graded for Yann alone, hence one more grade in the row
  // of that service. The default period is the trimester chosen in SetUp.
  uint32_t Noter(uint32_t Service, TypeDate Date, ValeurNote Note, bool Optionnel = false, uint32_t Periode = 1) {
    return NoterDevoir(Service, {{Yann, Note}}, Date, 256, Optionnel, Periode);
  }

  // The calculation receives no student: it takes the current record of the student table, so the
  // move must come first. False leaves out the heading rows.
  void Calculer() {
    AllerAEnregistrement(TableEleves, Yann);
    CalculerReleve(false);
  }

  // Each row: "subject | teacher | sub-subject | other teacher | date grade; ..."
  static std::vector<std::string> Lignes() {
    // Ranks start at 1, and the text functions read whichever row AllerLigneReleve made current.
    std::vector<std::string> v;
    for (uint32_t i = 1; i <= NombreLignesReleve(); ++i) {
      EXPECT_TRUE(AllerLigneReleve(i));
      std::string s = TexteMatiereReleve().toStdString() + " | " + TexteProfesseurReleve().toStdString() + " | " +
                      TexteSousMatiereReleve().toStdString() + " | " + TexteAutreProfesseurReleve().toStdString() + " |";
      // Runs to the widest row's count, so a shorter row gives a bare "=" for each grade it lacks.
      for (uint32_t n = 1; n <= static_cast<uint32_t>(ContexteReleveCourant->NombreDevoirsMax); ++n)
        s += " " + TexteDateNoteReleve(n).toStdString() + "=" + TexteNoteReleve(n).toStdString();
      v.push_back(s);
    }
    return v;
  }

  uint32_t Maths = 0, SousOral = 0, SousEcrit = 0, MathsA = 0;
  ContexteReleve Contexte;
  TypeListeServices Liste;
};

TEST_F(Releve, SousServiceDUnAutreProfesseurNoteOptionnelleEtLignesCourtes) {
  Noter(SousEcrit, 45600, N(12));
  Noter(SousOral, 45610, N(9, 50), true);  // optional below 10: in parentheses
  Noter(SousOral, 45580, N(14), true);     // optional above 10: as it is
  // Entered out of date order on purpose: the expected maths row comes back sorted, 45590, 45600,
  // 45620.
  Noter(MathsA, 45590, N(8, 25));
  Noter(MathsA, 45620, N(16));
  Noter(MathsA, 45600, N(10));
  Noter(MathsA, 45700, N(3), false, 2);  // trimester 2: left out
  Calculer();
  EXPECT_EQ(Contexte.ColonneSousServices, 1);
  // Set by maths with its three grades of trimester 1; the grade of trimester 2 would have made it
  // 4.
  EXPECT_EQ(Contexte.NombreDevoirsMax, 3);
  // Ecrit and Oral hang from Martin's English row, Ecrit taught by Durand: the other teacher's
  // name shows on both rows of the group. Rows shorter than the widest end empty.
  EXPECT_EQ(Lignes(), (std::vector<std::string>{
                          "Anglais | Martin | Ecrit | Durand | 04/11/2024=12,00 = =",
                          "Anglais | Martin | Oral | Martin | 15/10/2024=14,00 14/11/2024=(9,50) =",
                          "Maths | Durand |  |  | 25/10/2024=8,25 04/11/2024=10,00 24/11/2024=16,00",
                      }));
  ASSERT_TRUE(AllerLigneReleve(1));
  EXPECT_TRUE(NoteReleveExiste(1));
  EXPECT_FALSE(NoteReleveExiste(2));
  // Rows keyed by the rank of their main row: the English heading (rank 1) is not a row.
  EXPECT_EQ(Contexte.Lignes->CleGroupe, 1u);
  EXPECT_EQ(Contexte.Lignes->Rang, 2u);
}

TEST_F(Releve, AvecLesLignesDeTitre) {
  Noter(SousEcrit, 45600, N(12));
  AllerAEnregistrement(TableEleves, Yann);
  CalculerReleve(true);
  // The English heading, Ecrit, Oral and maths: a service keeps its row even without a grade, as
  // only Ecrit has one here.
  ASSERT_EQ(NombreLignesReleve(), 4u);
  ASSERT_TRUE(AllerLigneReleve(1));
  // A heading is the main row of its own group, so its key equals its rank.
  EXPECT_EQ(Contexte.Lignes->CleGroupe, Contexte.Lignes->Rang);
  EXPECT_EQ(TexteSousMatiereReleve(), QString());
}

TEST_F(Releve, PeriodeSansDevoir) {
  Noter(MathsA, 45700, N(3), false, 2);
  Calculer();
  EXPECT_EQ(Contexte.NombreDevoirsMax, 0);
  for (uint32_t i = 1; i <= NombreLignesReleve(); ++i) {
    ASSERT_TRUE(AllerLigneReleve(i));
    EXPECT_EQ(Contexte.Lignes->NombreNotes, 0u);
  }
}

TEST_F(Releve, AppreciationCoupeeEnLignes) {
  PeriodeCourante = 1;
  ASSERT_TRUE(AjouterAppreciation(Yann, 0, 0, 1, QStringLiteral("Bon trimestre, des efforts en maths")));
  AllerAEnregistrement(TableEleves, Yann);
  ChargerAppreciationReleve(120);
  ASSERT_GE(Contexte.LignesAppreciation.size(), 2);
  // Joining with single spaces gives the text back, so lines are cut between words and the space
  // at the cut is dropped.
  EXPECT_EQ(Contexte.LignesAppreciation.join(QLatin1Char(' ')), QStringLiteral("Bon trimestre, des efforts en maths"));
  ChargerAppreciationReleve(2000);
  EXPECT_EQ(Contexte.LignesAppreciation, QStringList{QStringLiteral("Bon trimestre, des efforts en maths")});
  PeriodeCourante = 2;
  // No comment exists for period 2, and the lines left by the previous call must go.
  ChargerAppreciationReleve(2000);
  EXPECT_TRUE(Contexte.LignesAppreciation.isEmpty());
}

// Who may type or delete the statement comment, in an open or a closed period.
TEST_F(Releve, DroitsSurLAppreciation) {
  enum Qui { Chef, PrincipalAvecPreference, PrincipalSansPreference, PrincipalAutreClasse, AutreProfesseur };
  struct Cas {
    Qui Utilisateur;
    bool Autorise;
  };
  // A main teacher needs both the preference and the student's own class. The last two cases have
  // the preference on, so their refusal can only come from the class.
  const Cas cas[] = {
      {Chef, true},
      {PrincipalAvecPreference, true},
      {PrincipalSansPreference, false},
      {PrincipalAutreClasse, false},
      {AutreProfesseur, false},
  };
  for (const Cas& c : cas) {
    for (bool close : {false, true}) {
      for (bool suppression : {false, true}) {
        SCOPED_TRACE(testing::Message() << "utilisateur " << c.Utilisateur << " clôturée " << close << " suppression "
                                        << suppression);
        // Martin main teacher of class A, Durand of class B.
        AllerAEnregistrement(TableClasses, ClasseA);
        TableClasses->ProfesseurPrincipal = Martin;
        ModifierEnregistrement(TableClasses);
        AllerAEnregistrement(TableClasses, ClasseB);
        TableClasses->ProfesseurPrincipal = Durand;
        ModifierEnregistrement(TableClasses);
        ProfesseurCourant = 0;
        AutoriserEditionOrientation = 0;
        switch (c.Utilisateur) {
          case Chef: break;
          case PrincipalAvecPreference: ProfesseurCourant = Martin; AutoriserEditionOrientation = 1; break;
          case PrincipalSansPreference: ProfesseurCourant = Martin; break;
          case PrincipalAutreClasse: ProfesseurCourant = Durand; AutoriserEditionOrientation = 1; break;
          // Same teacher as the case above, but class B loses its main teacher, so Durand is main
          // teacher of no class at all.
          case AutreProfesseur: ProfesseurCourant = Durand; AutoriserEditionOrientation = 1;
            AllerAEnregistrement(TableClasses, ClasseB);
            TableClasses->ProfesseurPrincipal = 0;
            ModifierEnregistrement(TableClasses);
            break;
        }
        // Worked out after the class records are changed, since it depends on who is main teacher
        // at this point.
        EstProfesseurPrincipal = ProfesseurCourant != 0 && EstProfesseurPrincipalDUneClasse(ProfesseurCourant);
        PeriodeCourante = 1;
        AllerAEnregistrement(TablePeriodes, 1);
        TablePeriodes->Cloturee = 0;
        ModifierEnregistrement(TablePeriodes);
        {
          // The block ends the guard's life, which puts back the position in the student table
          // that the move to Yann changes.
          GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
          AllerAEnregistrement(TableEleves, Yann);
          if (!ChercherAppreciationDuReleve(1)) {
            ASSERT_TRUE(AjouterAppreciation(Yann, 0, 0, 1, QStringLiteral("Avant")));
          }
        }
        // Closed only now, so that "Avant" is already stored when the period shuts.
        if (close) {
          AllerAEnregistrement(TablePeriodes, 1);
          TablePeriodes->Cloturee = 1;
          ModifierEnregistrement(TablePeriodes);
        }
        // Missing rights win over a closed period: a teacher without rights gets the rights
        // refusal in both states.
        const ResultatAppreciationReleve attendu =
            !c.Autorise ? AppreciationRefuseeDroits : close ? AppreciationRefuseePeriode : AppreciationEnregistree;
        const ResultatAppreciationReleve r = suppression ? SupprimerAppreciationReleve(Yann)
                                                         : EnregistrerAppreciationReleve(Yann, QStringLiteral("Après"));
        EXPECT_EQ(r, attendu);
        const QString reste = TexteAppreciationReleve(Yann);
        if (attendu != AppreciationEnregistree)
          EXPECT_EQ(reste, QStringLiteral("Avant"));
        else
          EXPECT_EQ(reste, suppression ? QString() : QStringLiteral("Après"));
        // Back to "Avant" for the next case.
        ProfesseurCourant = 0;
        AllerAEnregistrement(TablePeriodes, 1);
        TablePeriodes->Cloturee = 0;
        ModifierEnregistrement(TablePeriodes);
        // Needs the head's rights and an open period, both set just above. After a refused case
        // the text is still "Avant" and the result is "unchanged", so only failure is excluded.
        EXPECT_NE(EnregistrerAppreciationReleve(Yann, QStringLiteral("Avant")), AppreciationEchec);
      }
    }
  }
}

TEST_F(Releve, TexteVideSupprimeEtAjoutSansAppreciation) {
  PeriodeCourante = 1;
  // Empty text means deletion; with nothing stored there is nothing to delete, so this counts as
  // unchanged, whereas the same call after "Bien" is reported as saved.
  EXPECT_EQ(EnregistrerAppreciationReleve(Yann, QString()), AppreciationInchangee);
  EXPECT_EQ(EnregistrerAppreciationReleve(Yann, QStringLiteral("Bien")), AppreciationEnregistree);
  EXPECT_EQ(TexteAppreciationReleve(Yann), QStringLiteral("Bien"));
  EXPECT_EQ(EnregistrerAppreciationReleve(Yann, QStringLiteral("Bien")), AppreciationInchangee);
  EXPECT_EQ(EnregistrerAppreciationReleve(Yann, QString()), AppreciationEnregistree);
  EXPECT_EQ(TexteAppreciationReleve(Yann), QString());
  // Period 0 means none is chosen, and the comment has no period to be stored under.
  PeriodeCourante = 0;
  EXPECT_EQ(EnregistrerAppreciationReleve(Yann, QStringLiteral("Bien")), AppreciationSansPeriode);
}

}  // namespace
