/*
 * Checks the class averages table: which captions, columns and options it shows for no class, one
 * class, two classes, a restricted teacher and the Ecartis tab. No real class list is involved:
 * the tests write the selection straight into resource descriptor 3 and ask the table to refresh
 * from it. Marks are created before the table opens, so that the columns have services to show.
 * The table, the selections and the sort column are globals, which is why the fixture puts them
 * back after each test.
 */
#include "../../model/EcoleDevoirs.h"

#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalMatiere.h"
#include "KalRelationClasseEleve.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Marks count 256 steps to a point: N(12) is 12 * 256 = 3072 and N(9) is 2304.
constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }

// The averages table docked into a test panel beside a stand-in class list.
class EcranMoyennes : public Devoirs {
 protected:
  // The base fixture runs first because the classes, the pupil and the service S used below come
  // from it. MathsA has to exist before a mark can be entered for it.
  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    FixerMaintenantAppartenances(45600);
    Maths = MatiereMaths();
    MathsA = Service(Durand, Maths, ClasseA, 0);
    for (DescripteurListeRessource& d : DescripteursListesRessources) InitialiserEnsemble(d.Selection);
    // The same index that Selectionner fills, so the table reads the selection the tests write.
    ListeRessourceCourante = 3;
    ProfesseurCourant = 0;
    // The sub-services shown, as when the program starts; put back after.
    SousServicesAvant = ContexteTableauMoyennes()->Services.AvecSousServices;
    ContexteTableauMoyennes()->Services.AvecSousServices = 1;
    Hote.resize(700, 400);
    Noter(S, N(12));
    Noter(MathsA, N(9));
  }
  // The table closes and the deferred forms are freed while the records and selections still
  // exist; the base fixture is torn down last.
  void TearDown() override {
    FermerTableauMoyennes();
    PanneauEcartisOuvert = false;
    LibererFichesDifferees();
    for (DescripteurListeRessource& d : DescripteursListesRessources) {
      // Released before the descriptor is overwritten, since the assignment would otherwise
      // discard the set while it still held its contents.
      LibererEnsemble(d.Selection);
      d = DescripteurListeRessource{};
    }
    ListeRessourceCourante = 0;
    ProfesseurCourant = 0;
    ColonneTriMoyennes = QStringLiteral("1");
    ContexteTableauMoyennes()->Services.AvecSousServices = SousServicesAvant;
    FixerMaintenantAppartenances(0);
    OublierCalendrier();
    Devoirs::TearDown();
  }

  // Creates a piece of work for the service in period 1, then Yann's mark in it. The mark takes
  // the number of the current work record, so CreerDevoir must come first. A failed ASSERT leaves
  // only this helper, and SetUp carries on.
  void Noter(uint32_t Service, ValeurNote Note) {
    const PaireServicePeriode lien{Service, 1};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = 45600;
    TableDevoirs->Coefficient = 256;
    ASSERT_TRUE(CreerDevoir(Service, std::span<const PaireServicePeriode>(&lien, 1)));
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = Note;
    TableNotesDEleve->Eleve = Yann;
    TableNotesDEleve->Devoir = NumeroEnregistrement(TableDevoirs);
    ASSERT_TRUE(AjouterNoteDEleve());
  }

  // Replaces the whole selection, then refreshes the table. The order of the ids matters, because
  // the first class decides whether a teacher sees the general average.
  static void Selectionner(std::initializer_list<uint32_t> Ids) {
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    for (uint32_t i : Ids) AjouterElement(i, DescripteursListesRessources[3].Selection);
    RafraichirTableauMoyennes();
  }

  // Reads the global on each call, so it follows the form through opening and closing.
  static TFicheAffichageResultatGroupeClasseMoyenne* F() { return FicheAffichageResultatGroupeClasseMoyenne; }

  uint32_t Maths = 0, MathsA = 0;
  uint8_t SousServicesAvant = 1;
  QWidget Hote;
};

TEST_F(EcranMoyennes, UneClassePuisDeux) {
  OuvrirTableauMoyennes(&Hote);
  ASSERT_NE(F(), nullptr);
  EXPECT_EQ(F()->PanelTitreMoyenne->Caption(), QString::fromUtf8("Sélectionnez une classe"));
  EXPECT_FALSE(F()->CBOptions->isEnabled());

  Selectionner({ClasseA});
  EXPECT_EQ(F()->PanelTitreMoyenne->Caption(), QString::fromUtf8("Moyenne des élèves de la classe 2nde A"));
  EXPECT_EQ(F()->LabelNomEleve->text(), QString::fromUtf8("1 élève"));
  EXPECT_EQ(F()->LabelMoyenneEleve->text(), QString::fromUtf8("Moyenne générale"));
  EXPECT_EQ(F()->PanelMoyenneGroupeClasse->Caption(), QStringLiteral("Moyenne de la classe : "));
  EXPECT_TRUE(F()->CBOptions->isChecked());
  EXPECT_TRUE(F()->BtnParam->isEnabled());
  TVekStringList* l = F()->ListeEleves->Liste();
  EXPECT_EQ(l->RowCount(), 3);  // two header rows and Yann
  EXPECT_TRUE(l->ColonneNommeeAffichee(QStringLiteral("2")));
  EXPECT_EQ(l->ColCount(), 4);  // name, general average, English, maths
  // The panel is shown and laid out first because the mouse events below are aimed using real
  // widget positions.
  Hote.show();
  F()->Disposer();
  // An unset variable gives an empty string, and then no picture is written.
  const QString image = qEnvironmentVariable("ESKOLAN_CAPTURE_MOYENNES");
  if (!image.isEmpty()) Hote.grab().save(image);

  // The option: a click turns the sub-service rows off and recomputes.
  QTest::mouseClick(F()->CBOptions, Qt::LeftButton, {}, QPoint(8, F()->CBOptions->height() / 2));
  EXPECT_FALSE(F()->CBOptions->isChecked());
  F()->CBOptions->click();
  EXPECT_TRUE(F()->CBOptions->isChecked());

  // The sort cursor dragged onto the general average: remembered for the run.
  TCurseurTri* c = F()->ListeEleves->Curseur(1);
  ASSERT_NE(c, nullptr);
  // Mouse positions are relative to the cursor widget, so its own x is subtracted: a target of 130
  // with the cursor at 100 gives 30. The x is read again for the release, as the move may have
  // shifted the cursor.
  const int cible = F()->ListeEleves->Liste()->XColonneNommee(QStringLiteral("2")) + 30;
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(9, 9));
  QTest::mouseMove(c, QPoint(cible - c->x(), 9));
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(cible - c->x(), 9));
  EXPECT_EQ(F()->ListeEleves->ColonneTri(1), QStringLiteral("2"));
  EXPECT_EQ(ColonneTriMoyennes, QStringLiteral("2"));

  Selectionner({ClasseA, ClasseB});
  EXPECT_EQ(F()->PanelTitreMoyenne->Caption(), QString::fromUtf8("Moyenne des classes sélectionnées "));
  EXPECT_EQ(F()->LabelNomEleve->text(), QStringLiteral("Nom de la classe"));
  EXPECT_TRUE(F()->PanelOptions->isHidden());
  Hote.hide();
}

// A teacher who is not the main teacher of the first selected class does not see the general average.
TEST_F(EcranMoyennes, MoyenneGeneraleCacheeAuNonPrincipal) {
  ProfesseurCourant = Durand;
  AllerAEnregistrement(TableClasses, ClasseA);
  TableClasses->ProfesseurPrincipal = Martin;
  ModifierEnregistrement(TableClasses);
  OuvrirTableauMoyennes(&Hote);
  Selectionner({ClasseA});
  EXPECT_FALSE(F()->ListeEleves->Liste()->ColonneNommeeAffichee(QStringLiteral("2")));
  // Only the current teacher changes; a refresh without a new selection must be enough to bring
  // the column back.
  ProfesseurCourant = Martin;
  RafraichirTableauMoyennes();
  EXPECT_TRUE(F()->ListeEleves->Liste()->ColonneNommeeAffichee(QStringLiteral("2")));
}

}  // namespace

namespace {

// In the Ecartis tab: no option, no button, no sort cursor; the simulated and Ecartis columns.
TEST_F(EcranMoyennes, DansLOngletEcartis) {
  PanneauEcartisOuvert = true;
  AffichageEcartis = 1;
  OuvrirTableauMoyennes(&Hote);
  Selectionner({ClasseA});
  EXPECT_EQ(F()->PanelTitreMoyenne->Caption(), QString::fromUtf8("Simulations avec Ecartis pour la classe 2nde A"));
  // The panel is never shown in this test, so isVisible would be false for every child; isHidden
  // tells which ones were hidden explicitly.
  EXPECT_TRUE(F()->CBOptions->isHidden());
  EXPECT_TRUE(F()->BtnParam->isHidden());
  EXPECT_EQ(F()->ListeEleves->NombreTris(), 0);
  EXPECT_FALSE(F()->PanelMoyenneSimulee->isHidden());
  EXPECT_FALSE(F()->PanelEcartisMoyenne->isHidden());
  EXPECT_EQ(F()->ListeEleves->Liste()->ColCount(), 6);  // name, general, simulated, Ecartis, two services
}

}  // namespace
