/*
 * Exercises the assignment list on three assignments made afresh for each test. The fixture docks
 * the list in a plain panel; the tests select rows, sort or extract, then read the outcome from
 * the list, its students' list and the global tables and flags. Those globals outlive a test, so
 * the data is made before the list is shown, and the list is hidden before the base fixture is
 * torn down.
 */
#include "EcnLstDevoir.h"

#include "EcoleListeServices.h"

#include "EcnExtractionDevoir.h"
#include "EcnInactivite.h"
#include "KalCalcul.h"
#include "KalDevoir.h"
#include "KalLstDevoir.h"
#include "KalNoteDEleve.h"
#include "TableInd.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The list docked straight into a panel, as the NOTES area's hidden page does.
class EcranListeDevoirs : public EcoleListeServices {
 protected:
  uint32_t Oral = 0, AllemandClasse = 0, MathsClasse = 0;

  void SetUp() override {
    EcoleListeServices::SetUp();
    Oral = Devoir(SousOral, 0, {Yann});
    AllemandClasse = Devoir(AllemandA, 0, {});
    MathsClasse = Devoir(MathsB, 0, {Maiwenn});
    // The average goes into the record made current here, in 256ths: 10 * 256 = 2560 stands for
    // 10.00. It is written before the list is shown, and no other assignment gets one here, which
    // the sort test relies on to find Oral last.
    AllerAEnregistrement(TableDevoirs, Oral);
    TableDevoirs->Moyenne = 10 * 256;
    ModifierEnregistrement(TableDevoirs);
    Hote.resize(900, 400);
    AfficherListeDevoirs(&Hote);
    ASSERT_NE(FicheListeDevoir, nullptr);
  }
  void TearDown() override {
    MasquerListeDevoirs();
    LibererFichesDifferees();
    // The sort columns are a global that the sort test changes, so they are put back for the tests
    // that follow.
    ColonnesTriDevoirs = {QStringLiteral("ColProfesseurDuDevoir"), QStringLiteral("ColClasseDuDevoir"),
                          QStringLiteral("ColNomEleve")};
    EcoleListeServices::TearDown();
  }
  TVekSortedStringList* Liste() const { return FicheListeDevoir->ListeDesDevoirs; }
  // RowCount includes the fixed title rows, so they are taken off to count assignments or
  // students.
  static int32_t Lignes(TVekSortedStringList* l) { return l->Liste()->RowCount() - l->Liste()->FixedRows(); }
  // Selects the row of an assignment, as a click does.
  void Choisir(uint32_t Devoir) {
    ASSERT_TRUE(DevoirListe(Devoir));
    Liste()->ViderSelection();
    // The row is the place of the table's current record in index 2, so DevoirListe must come
    // first. The handler is then called by hand.
    Liste()->SelectionnerLigne(PositionDansIndex(TableListeDevoirs, 2));
    FicheListeDevoir->ListeDesDevoirsSurSelection();
  }

  TVekPanel Hote;
};

TEST_F(EcranListeDevoirs, ColonnesEtToutesLesLignesALaffichage) {
  EXPECT_TRUE(ListeDevoirsAffichee);
  EXPECT_EQ(FicheListeDevoir->PanelListeDevoir->parentWidget(), &Hote);
  EXPECT_EQ(FicheListeDevoir->PanelTitreListeDevoir->Caption(), QStringLiteral("Liste des devoirs"));
  ASSERT_EQ(Liste()->NombreColonnes(), 10);
  // Column numbers start at 1 and the array at 0: n = 0 compares column 1 with the first name.
  for (int n = 0; n < 10; ++n)
    EXPECT_EQ(Liste()->NomColonne(n + 1), QString::fromLatin1(ColonnesListeDevoirs[static_cast<std::size_t>(n)]));
  EXPECT_EQ(FicheListeDevoir->ListeDesEleves->NomColonne(1), QStringLiteral("ColNomEleve"));
  EXPECT_EQ(FicheListeDevoir->ListeDesEleves->NomColonne(2), QStringLiteral("ColNoteEleve"));
  EXPECT_EQ(Lignes(Liste()), 3);
  EXPECT_EQ(Liste()->ColonneTri(1), QStringLiteral("ColProfesseurDuDevoir"));
  EXPECT_EQ(Liste()->ColonneTri(2), QStringLiteral("ColClasseDuDevoir"));
  // Drawn without a fault, whatever the rows hold.
  EXPECT_FALSE(Hote.grab().isNull());
}

TEST_F(EcranListeDevoirs, LaSelectionMontreSesElevesEtLExtractionLaRetire) {
  Choisir(MathsClasse);
  EXPECT_TRUE(SelectionListeDevoirs);
  ASSERT_NE(TableElevesDevoir, nullptr);
  ASSERT_EQ(NombreEnregistrements(TableElevesDevoir), 1u);
  PremierEnregistrement(TableElevesDevoir, 1);
  EXPECT_EQ(TableElevesDevoir->Eleve, Maiwenn);
  EXPECT_EQ(Lignes(FicheListeDevoir->ListeDesEleves), 1);
  EXPECT_EQ(DevoirSelectionneListe(), MathsClasse);
  EXPECT_FALSE(Hote.grab().isNull());
  if (qEnvironmentVariableIsSet("ESKOLAN_GRAB")) Hote.grab().save(QStringLiteral("/tmp/liste-devoirs.png"));

  // "Enlever de la liste" for Durand: his two assignments go, and the selected one with them.
  TypeTableauIndices profs, vide;
  InitialiserEnsemble(profs);
  InitialiserEnsemble(vide);
  AjouterElement(Durand, profs);
  // The empty set fills the two other criteria, so the teacher alone decides which assignments are
  // marked.
  MarquerDevoirsExtraction(2, profs, vide, vide);
  LibererEnsemble(profs);
  LibererEnsemble(vide);
  RafraichirListeDevoirs();
  EXPECT_EQ(Lignes(Liste()), 1);
  EXPECT_EQ(Liste()->NombreLignesSelectionnees(), 0u);
  EXPECT_FALSE(SelectionListeDevoirs);
  EXPECT_EQ(TableElevesDevoir, nullptr);
  EXPECT_EQ(Lignes(FicheListeDevoir->ListeDesEleves), 0);
}

TEST_F(EcranListeDevoirs, LeDialogueDExtractionRafraichitLaListe) {
  TFicheExtractionDevoir f;
  AllerAEnregistrement(TableProfesseurs, Durand);
  // The dialog's row is one less than the teacher's place in index 2: third in the index means row
  // 2. The button must refresh the docked list by itself, as nothing here calls
  // RafraichirListeDevoirs.
  f.ListeProfesseurs->SelectionnerLigne(PositionDansIndex(TableProfesseurs, 2) - 1);
  f.SurSelection(f.ListeProfesseurs);
  f.BtnEnlever->click();
  EXPECT_EQ(Lignes(Liste()), 1);
  EXPECT_TRUE(DevoirListe(Oral));
}

TEST_F(EcranListeDevoirs, UnTriGardeLaSelectionEtSeRetient) {
  Choisir(Oral);
  // Sort key 1 of the list is entry 0 of ColonnesTriDevoirs, which is checked after the handler
  // has run.
  Liste()->PlacerTri(1, QStringLiteral("ColMoyenneDuDevoir"));
  FicheListeDevoir->ListeDesDevoirsSurTrierColonnes();
  EXPECT_EQ(ColonnesTriDevoirs[0], QStringLiteral("ColMoyenneDuDevoir"));
  // The average 10.00 of Oral puts it last; it stays selected.
  EXPECT_EQ(DevoirSelectionneListe(), Oral);
  EXPECT_EQ(Liste()->LigneSelectionnee(1), 3u);
  // A new show lists every assignment again, with the remembered sort.
  MasquerListeDevoirs();
  EXPECT_FALSE(ListeDevoirsAffichee);
  EXPECT_EQ(TableListeDevoirs, nullptr);
  AfficherListeDevoirs(&Hote);
  EXPECT_EQ(Liste()->ColonneTri(1), QStringLiteral("ColMoyenneDuDevoir"));
  EXPECT_EQ(Lignes(Liste()), 3);
}

}  // namespace
