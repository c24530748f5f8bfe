/*
 * Exercises the list of services shown for teachers, classes, groups, students or the whole
 * school. A guard first selects the list to work on; the rows are then computed from a kind and a
 * set of record numbers, sorted on two columns, and compared as text lines. Other cases cover
 * merged coefficients, search by typed text, column texts and nested guards. The list has a
 * current row, which the column text routines read, so a test positions it before asking for a
 * text.
 */
#include "EcoleListeServices.h"
#include "KalColon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This program links no widgets: the service list model builds and runs without them.
#ifdef QT_WIDGETS_LIB
#error "the service list model's tests link QtWidgets"
#endif

namespace {

// Adds nothing to the shared school fixture; it only gives these tests their own suite name.
class ListeServices : public EcoleListeServices {};

using Attendu = std::vector<std::string>;

TEST_F(ListeServices, ChaqueGenreDeListeDonneSesLignesDansLOrdreFixe) {
  // One view to compute: Genre is 2 for teachers, 3 for classes, 4 for groups, 5 for students and
  // 0 for all services, which needs no Ids. In Lignes, "H" marks a heading and "-" a row beneath
  // it.
  struct Cas {
    const char* Nom;
    uint8_t Genre;
    std::vector<uint32_t> Ids;
    Attendu Lignes;
  };
  const std::vector<Cas> cas = {
      {"professeur Martin : le service parent d'un autre professeur vient avec son sous-service",
       2,
       {Martin},
       {"H Anglais | 2nde A | Martin", "- Ecrit | 2nde A | Martin", "- Oral | 2nde A | Martin",
        "H Maths | 2nde B | Durand", "- Geometrie | 2nde B | Martin"}},
      {"professeur Durand : la partie rattachée sous son service, la partie libre absente",
       2,
       {Durand},
       {"H Allemand | Latin | Durand", "H Allemand | 2nde A | Durand", "- Allemand | 2nde A | Durand",
        "- Allemand | 2nde A > Latin | Durand", "H Maths | 2nde B | Durand"}},
      {"classe 2nde A : la partie rattachée sous le service de la classe",
       3,
       {ClasseA},
       {"H Allemand | 2nde A | Durand", "- Allemand | 2nde A | Durand", "- Allemand | 2nde A > Latin | Durand", "H Anglais | 2nde A | Martin",
        "- Ecrit | 2nde A | Martin", "- Oral | 2nde A | Martin"}},
      {"classe 2nde B : la partie non rattachée est un titre",
       3,
       {ClasseB},
       {"H Allemand | 2nde B > Latin | Durand", "H Maths | 2nde B | Durand", "- Geometrie | 2nde B | Martin"}},
      {"groupe Latin : le service de groupe seul, sans ses parties",
       4,
       {Latin},
       {"H Allemand | Latin | Durand"}},
      {"élève Yann : les services de sa classe et la partie de son groupe",
       5,
       {Yann},
       {"H Allemand | 2nde A | Durand", "- Allemand | 2nde A | Durand", "- Allemand | 2nde A > Latin | Durand", "H Anglais | 2nde A | Martin",
        "- Ecrit | 2nde A | Martin", "- Oral | 2nde A | Martin"}},
      {"tous les services",
       0,
       {},
       {"H Allemand | Latin | Durand", "H Allemand | 2nde A | Durand", "- Allemand | 2nde A | Durand",
        "- Allemand | 2nde A > Latin | Durand", "H Anglais | 2nde A | Martin", "- Ecrit | 2nde A | Martin", "- Oral | 2nde A | Martin",
        "H Maths | 2nde B | Durand", "- Geometrie | 2nde B | Martin"}},
      {"sélection vide", 3, {}, {}},
  };
  // While the guard lives, ListeServicesCourante points to this list, and the routines below work
  // through that pointer rather than taking the list as an argument.
  GardeListeServices garde(&ListeServicesEcran);
  for (const Cas& c : cas) {
    // A fresh set is built and released for each case, so no record number carries over into the
    // next one.
    TypeTableauIndices ids;
    InitialiserEnsemble(ids);
    for (uint32_t i : c.Ids) AjouterElementEnFin(i, ids);
    ListeRessourceCourante = c.Genre;
    CalculerListeServices(c.Genre, ids);
    // Sorting moves whole blocks: "- Geometrie" stays under "H Maths" although it would come first
    // by its own name.
    TrierListeServices(QStringLiteral("ColServiceMatiere"), QStringLiteral("ColServiceBidon"));
    LibererEnsemble(ids);
    EXPECT_EQ(Lignes(), c.Lignes) << c.Nom;
  }
}

// Two classes reach the same services at most once each; two teachers' views bring Durand's
// maths service through Martin's sub-service and through Durand himself: once.
TEST_F(ListeServices, UnServiceAtteintDeuxFoisNApparaitQuUneFois) {
  GardeListeServices garde(&ListeServicesEcran);
  const Attendu deux = Calculer(2, {Martin, Durand});
  // Martin's view has 5 rows and Durand's 5, with the Maths heading in both: 5 + 5 - 1 = 9.
  EXPECT_EQ(deux.size(), 9u);
  EXPECT_EQ(std::count(deux.begin(), deux.end(), std::string("H Maths | 2nde B | Durand")), 1);
  const Attendu classes = Calculer(3, {ClasseA, ClasseA});
  // Giving the same class twice yields the 6 rows that it yields once.
  EXPECT_EQ(classes.size(), 6u);
}

TEST_F(ListeServices, UnServiceInvisibleNEstJamaisListe) {
  // The write goes to the current record, so the table must stand on MathsB before the field is
  // changed and saved.
  AllerAEnregistrement(TableServices, MathsB);
  TableServices->Visible = 0;
  ModifierEnregistrement(TableServices);
  GardeListeServices garde(&ListeServicesEcran);
  // Its sub-service still shows, without the heading it would have brought.
  EXPECT_EQ(Calculer(3, {ClasseB}), (Attendu{"H Allemand | 2nde B > Latin | Durand", "- Geometrie | 2nde B | Martin"}));
}

TEST_F(ListeServices, LesCoefficientsDUnServiceDeGroupeSeRassemblentDeSesParties) {
  GardeListeServices garde(&ListeServicesEcran);
  Calculer(4, {Latin});
  TypeLigneService g = LigneDe(AllemandLatin);
  // One part is free (not attached): the coefficient does not apply; the attached part keeps
  // the general coefficient off too.
  EXPECT_EQ(int64_t{g.Coefficient}, 256);
  EXPECT_EQ(g.CoefficientApplicable, 0);
  EXPECT_EQ(g.CoefficientDifferent, 0);
  EXPECT_EQ(int64_t{g.CoefficientGeneral}, 256);
  EXPECT_EQ(g.CoefficientGeneralApplicable, 0);
  // The group service has two parts, and only the one for 2nde A is attached.
  EXPECT_EQ(int64_t{g.NombrePartiesRattachees}, 1);

  // Parts with 1.00 and 2.00.
  AllerAEnregistrement(TableServices, PartieB);
  TableServices->Coefficient = 512;
  ModifierEnregistrement(TableServices);
  // The rows hold values gathered when the list was computed, so the list is computed again after
  // the part has changed.
  Calculer(4, {Latin});
  g = LigneDe(AllemandLatin);
  EXPECT_EQ(g.CoefficientApplicable, 0);
  // The parts now hold 256 and 512, which raises the difference flag. PartieB is still free, so
  // the coefficient stays inapplicable and its text empty.
  EXPECT_EQ(g.CoefficientDifferent, 1);
  QString t;
  TexteServiceCoefficientMatiere(g, t);
  EXPECT_TRUE(t.isEmpty());

  // In the class view the sub-services carry their coefficient, the heading with sub-services does not.
  Calculer(3, {ClasseA});
  EXPECT_EQ(LigneDe(SousOral).CoefficientApplicable, 1);
  // The two coefficients split between the levels: the heading carries the general one, its
  // sub-services the one within the subject.
  EXPECT_EQ(LigneDe(AnglaisA).CoefficientApplicable, 0);
  EXPECT_EQ(LigneDe(AnglaisA).CoefficientGeneralApplicable, 1);
  EXPECT_EQ(LigneDe(PartieA).CoefficientGeneralApplicable, 0);
  TexteServiceCoefficientMatiere(LigneDe(SousOral), t);
  EXPECT_EQ(t, QStringLiteral("1,00"));
  TexteServiceCoefficientGeneral(LigneDe(AnglaisA), t);
  EXPECT_EQ(t, QStringLiteral("1,00"));
  // t still holds "1,00" from the call before, so an empty result shows that the routine clears
  // the text when the coefficient does not apply.
  TexteServiceCoefficientGeneral(LigneDe(PartieA), t);
  EXPECT_TRUE(t.isEmpty());
}

TEST_F(ListeServices, LeTriParDefautEstLaMatierePuisLaClasseEtLeGroupe) {
  GardeListeServices garde(&ListeServicesEcran);
  // An empty first key replaces both keys with the defaults: the teacher column passed as second
  // key is dropped, as the two checks below confirm.
  const Attendu parDefaut = Calculer(2, {Durand}, QString(), QStringLiteral("ColServiceProfesseur"));
  EXPECT_EQ(ListeServicesEcran.ColonneTri1.EnQString(), QStringLiteral("ColServiceMatiere"));
  EXPECT_EQ(ListeServicesEcran.ColonneTri2.EnQString(), QStringLiteral("ColServiceEleve"));
  // The group service, attached through its part, sorts under its target's class.
  EXPECT_EQ(parDefaut, (Attendu{"H Allemand | Latin | Durand", "H Allemand | 2nde A | Durand",
                                "- Allemand | 2nde A | Durand", "- Allemand | 2nde A > Latin | Durand",
                                "H Maths | 2nde B | Durand"}));

  // By teacher: Durand's rows first; a heading and its rows stay together.
  EXPECT_EQ(Calculer(2, {Martin}, QStringLiteral("ColServiceProfesseur"), QStringLiteral("ColServiceMatiere")),
            (Attendu{"H Maths | 2nde B | Durand", "- Geometrie | 2nde B | Martin", "H Anglais | 2nde A | Martin",
                     "- Ecrit | 2nde A | Martin", "- Oral | 2nde A | Martin"}));

  // Numeric columns sort by decreasing value: the optional service first.
  AllerAEnregistrement(TableServices, MathsB);
  TableServices->Optionnel = 1;
  ModifierEnregistrement(TableServices);
  // By subject alone Anglais would precede Maths; the flag, 1 against 0, is compared first and
  // puts Maths on top.
  EXPECT_EQ(Calculer(2, {Martin}, QStringLiteral("ColServiceFacultatif"), QStringLiteral("ColServiceMatiere")),
            (Attendu{"H Maths | 2nde B | Durand", "- Geometrie | 2nde B | Martin", "H Anglais | 2nde A | Martin",
                     "- Ecrit | 2nde A | Martin", "- Oral | 2nde A | Martin"}));
  EXPECT_EQ(LigneDe(MathsB).Facultatif, 1);
}

TEST_F(ListeServices, ChercherLigneServiceVaALaPremiereLigneAOuApresLeTexte) {
  GardeListeServices garde(&ListeServicesEcran);
  EXPECT_EQ(ChercherLigneService(QStringLiteral("a")), -1);  // nothing computed
  Calculer(0, {});  // Allemand x4, Anglais x3, Maths x2
  struct Cas {
    const char* Texte;
    int32_t Position;
  };
  // Positions count from 1, which places Allemand at 1 to 4, Anglais at 5 to 7 and Maths at 8 and
  // 9. Case is ignored. "b" matches nothing and gives the next row, 8, while "zz" lies past every
  // subject and gives the last row, 9.
  const Cas cas[] = {{"a", 1}, {"ANG", 5}, {"anglais", 5}, {"b", 8}, {"maths", 8}, {"zz", 9}};
  AllerAEnregistrement(ListeServicesEcran.Lignes, 0);
  for (const Cas& c : cas) EXPECT_EQ(ChercherLigneService(QString::fromLatin1(c.Texte)), c.Position) << c.Texte;
  // The current row is kept.
  PremierEnregistrement(ListeServicesEcran.Lignes, 1);
  EnregistrementSuivant(ListeServicesEcran.Lignes, 1);
  // The record number is noted on the second row so that the search can be shown to return a
  // position without moving the list.
  const uint32_t courant = NumeroEnregistrement(ListeServicesEcran.Lignes);
  EXPECT_EQ(ChercherLigneService(QStringLiteral("m")), 8);
  EXPECT_EQ(NumeroEnregistrement(ListeServicesEcran.Lignes), courant);

  // A numeric first sort has nothing to type into.
  TrierListeServices(QStringLiteral("ColServiceNombreDevoirs"), QStringLiteral("ColServiceMatiere"));
  // The 9 rows are still there; it is the numeric first column that makes the answer -1.
  EXPECT_EQ(ChercherLigneService(QStringLiteral("a")), -1);
  // An empty list.
  Calculer(3, {});
  EXPECT_EQ(ChercherLigneService(QStringLiteral("a")), -1);
}

TEST_F(ListeServices, LaGardeRemetLaListePrecedenteEtChaqueRoutineVerifieLePointeur) {
  // A second list, independent of the screen's one, to be selected by the inner guard.
  TypeListeServices impression;
  {
    GardeListeServices ecran(&ListeServicesEcran);
    Calculer(3, {ClasseA});
    {
      GardeListeServices autre(&impression);
      Calculer(4, {Latin});
      EXPECT_EQ(NombreLignesServices(), 1u);
      // Emptying the inner list must leave the outer one alone, which still has its 6 rows after
      // the inner guard ends.
      ViderListeServices();
    }
    EXPECT_EQ(ListeServicesCourante, &ListeServicesEcran);
    EXPECT_EQ(NombreLignesServices(), 6u);
  }
  // The outermost guard puts back the null pointer it found, which sets up the calls that follow.
  EXPECT_EQ(ListeServicesCourante, nullptr);
  // Nothing to work on: every routine returns quietly.
  TypeTableauIndices vide;
  InitialiserEnsemble(vide);
  CalculerListeServices(3, vide);
  TrierListeServices(QString(), QString());
  ViderListeServices();
  EmpilerPositionListeServices();
  DepilerPositionListeServices();
  // Starts non-empty to show that the text is cleared even when no list is selected.
  QString t = QStringLiteral("x");
  TexteServiceMatiere(t);
  EXPECT_TRUE(t.isEmpty());
  EXPECT_EQ(ProfesseurLigneService(), 0u);
  EXPECT_EQ(NombreLignesServices(), 0u);
}

TEST_F(ListeServices, LesTextesDesColonnes) {
  GardeListeServices garde(&ListeServicesEcran);
  Calculer(4, {Latin});
  // Called for its side effect: it makes this service's row current, and the text routines below
  // read the current row.
  LigneDe(AllemandLatin);
  QString t;
  TexteServiceMatiereCourt(t);
  EXPECT_EQ(t, QStringLiteral("ALL"));
  EXPECT_EQ(ProfesseurLigneService(), Durand);
  Calculer(3, {ClasseA});
  LigneDe(PartieA);
  TexteServiceEleve(false, t);
  EXPECT_EQ(t, QStringLiteral("2nde A > Latin"));
  // The flag picks which side comes first: false gives class then group, true gives group then
  // class, with the arrow turned round.
  TexteServiceEleve(true, t);
  EXPECT_EQ(t, QStringLiteral("Latin < 2nde A"));
  EXPECT_EQ(NumeroColonneService(QStringLiteral("ColServiceCoefficientGeneral")), 7);
  // The lookup ignores case, and 0 is a real column, so it cannot be read as "not found".
  EXPECT_EQ(NumeroColonneService(QStringLiteral("colservicematiere")), 0);
}

// The short subject text is the subject's code; a sub-service row keeps its sub-subject's label.
TEST_F(ListeServices, LeTexteCourtDeLaMatiereGardeLaSousMatiere) {
  GardeListeServices garde(&ListeServicesEcran);
  Calculer(3, {ClasseA});
  struct Cas {
    const char* Nom;
    uint32_t Service;
    const char* Long;
    const char* Court;
  };
  // The service row shortens to its subject's code, whereas the sub-service row gives "Oral" both
  // times.
  const Cas cas[] = {{"service", AnglaisA, "Anglais", "ANG"}, {"sous-service", SousOral, "Oral", "Oral"}};
  for (const Cas& c : cas) {
    LigneDe(c.Service);
    QString l, k;
    TexteServiceMatiere(l);
    TexteServiceMatiereCourt(k);
    EXPECT_EQ(l, QString::fromUtf8(c.Long)) << c.Nom;
    EXPECT_EQ(k, QString::fromUtf8(c.Court)) << c.Nom;
  }
}

}  // namespace
