/*
 * Checks a control that moves elements between an origin list and a destination list, with buttons
 * for adding, removing, taking all or none, and reordering. The fixture fills the origin with four
 * elements and records what the callbacks receive. Cases select rows, call the action behind a
 * button, then compare the element tables, the selected rows and the record. A transfer first asks
 * about each element, then about the whole batch, and only then moves anything. The last cases
 * compare the layout with worked positions and hide the reordering panel.
 */
#include "VCLSelection.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The table is indexed from 1 up to and including Nombre; an empty table gives an empty vector.
std::vector<uint32_t> Elements(const TypeTableauIndices& e) {
  std::vector<uint32_t> v;
  for (uint32_t i = 1; i <= e.Nombre; ++i) v.push_back(e[i]);
  return v;
}

// Selected rows are read by rank, from 1. The values are row numbers, and since row 0 holds no
// element, row 1 is the first element.
std::vector<uint32_t> Lignes(const TVekStringList* l) {
  std::vector<uint32_t> v;
  for (uint32_t i = 1; i <= l->NombreLignesSelectionnees(); ++i) v.push_back(l->LigneSelectionnee(i));
  return v;
}

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Added out of order on purpose: the origin is expected to come out sorted as 10, 20, 30, 40.
    // With false as second argument the elements land in the origin.
    for (uint32_t e : {40u, 10u, 30u, 20u}) s.AjouterElement(e, false);
    s.OnListeChange = [this](TVekSelection* x) { Changements += x == &s; };
    // Each passage replaces the stored vector, so only the latest batch can be checked.
    s.SurPassageVersDestination = [this](TVekSelection*, TypeTableauIndices& p) { VersDestination = Elements(p); };
    s.SurPassageVersOrigine = [this](TVekSelection*, TypeTableauIndices& p) { VersOrigine = Elements(p); };
  }
  // Replaces the selection instead of extending it: the old one is emptied first, and Actualiser
  // runs once the new one is complete, before the case reads the buttons.
  void Selectionner(TVekStringList* l, std::initializer_list<uint32_t> Rangs) {
    l->ViderSelection();
    for (uint32_t r : Rangs) l->SelectionnerLigne(r);
    s.Actualiser();
  }

  TVekSelection s;
  int Changements = 0;
  std::vector<uint32_t> VersDestination, VersOrigine;
};

TEST_F(SelectionTest, RemplissageEtBoutons) {
  EXPECT_EQ(Elements(s.ElementsOrigine), (std::vector<uint32_t>{10, 20, 30, 40}));
  s.AjouterElement(20, false);  // already there
  EXPECT_EQ(s.ElementsOrigine.Nombre, 4u);
  // Four elements and row 0; the duplicate 20 added no row.
  EXPECT_EQ(s.ListeOrigine->RowCount(), 5);
  EXPECT_FALSE(s.BtnAjouter->isEnabled());
  EXPECT_TRUE(s.BtnTous->isEnabled());
  EXPECT_FALSE(s.BtnAucun->isEnabled());
  Selectionner(s.ListeOrigine, {2});
  EXPECT_TRUE(s.BtnAjouter->isEnabled());
  // The reordering buttons work on the destination, so a row selected in the origin does not
  // enable them.
  EXPECT_FALSE(s.BtnMonter->isEnabled());
  EXPECT_EQ(s.BtnAjouter->text(), ">>");
  EXPECT_EQ(s.BtnTous->text(), "Tous >");
  EXPECT_EQ(s.BtnAucun->text(), "< Aucun");
}

TEST_F(SelectionTest, AjouterAvecUnRefus) {
  std::vector<uint32_t> Demandes;
  s.SurRequetePassage = [&](TVekSelection*, uint32_t e) {
    Demandes.push_back(e);
    return e != 20;
  };
  uint32_t Demandees = 0, Accordees = 0;
  s.SurRequeteTransfert = [&](TVekSelection*, uint32_t d, uint32_t a) {
    Demandees = d;
    Accordees = a;
    return true;
  };
  // Rows 1 to 3 are 10, 20 and 30. 20 is refused, so the batch question gets 3 requested and 2
  // granted; 40 is not selected and never asked about.
  Selectionner(s.ListeOrigine, {1, 2, 3});
  s.Ajouter();
  EXPECT_EQ(Demandes, (std::vector<uint32_t>{10, 20, 30}));
  EXPECT_EQ(Demandees, 3u);
  EXPECT_EQ(Accordees, 2u);
  EXPECT_EQ(Elements(s.ElementsDestination), (std::vector<uint32_t>{10, 30}));
  // Elements that moved arrive selected, and a refused one stays selected in its old list, now at
  // row 1.
  EXPECT_EQ(Lignes(s.ListeDestination), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Elements(s.ElementsOrigine), (std::vector<uint32_t>{20, 40}));
  EXPECT_EQ(Lignes(s.ListeOrigine), (std::vector<uint32_t>{1}));  // the refused 20
  EXPECT_EQ(VersDestination, (std::vector<uint32_t>{10, 30}));
  // One change for the whole batch, not one per element.
  EXPECT_EQ(Changements, 1);
  EXPECT_EQ(s.ListeDestination->RowCount(), 3);
}

// Refusing the batch leaves elements and selection untouched and skips the passage callback, yet
// the change event is still raised once.
TEST_F(SelectionTest, TransfertRefuseNeDeplaceRien) {
  s.SurRequeteTransfert = [](TVekSelection*, uint32_t, uint32_t) { return false; };
  Selectionner(s.ListeOrigine, {1, 4});
  s.Ajouter();
  EXPECT_EQ(Elements(s.ElementsOrigine), (std::vector<uint32_t>{10, 20, 30, 40}));
  EXPECT_EQ(s.ElementsDestination.Nombre, 0u);
  EXPECT_EQ(Lignes(s.ListeOrigine), (std::vector<uint32_t>{1, 4}));
  EXPECT_TRUE(VersDestination.empty());
  EXPECT_EQ(Changements, 1);
}

TEST_F(SelectionTest, EnleverInterditMaisAucunPermis) {
  s.Tous();
  EXPECT_EQ(Elements(s.ElementsDestination), (std::vector<uint32_t>{10, 20, 30, 40}));
  s.BtnEnleverAutorise = false;
  int Passages = 0, Transferts = 0;
  // The increment makes the result positive, so these handlers count their calls and always
  // accept.
  s.SurRequetePassage = [&](TVekSelection*, uint32_t) { return ++Passages > 0; };
  s.SurRequeteTransfert = [&](TVekSelection*, uint32_t, uint32_t) { return ++Transferts > 0; };
  Selectionner(s.ListeDestination, {2, 3});
  // Clears what came before, so that only the change raised by Enlever is counted.
  Changements = 0;
  // With BtnEnleverAutorise false, the two selected elements are still asked about, but the
  // process stops before the batch question and nothing moves.
  s.Enlever();
  EXPECT_EQ(Passages, 2);
  EXPECT_EQ(Transferts, 0);
  EXPECT_EQ(s.ElementsDestination.Nombre, 4u);
  EXPECT_EQ(Changements, 1);
  // The ban covers Enlever only: Aucun asks its batch question once and sends all four elements
  // back.
  s.Aucun();
  EXPECT_EQ(Transferts, 1);
  EXPECT_EQ(s.ElementsDestination.Nombre, 0u);
  EXPECT_EQ(Elements(s.ElementsOrigine), (std::vector<uint32_t>{10, 20, 30, 40}));
  EXPECT_EQ(VersOrigine, (std::vector<uint32_t>{10, 20, 30, 40}));
}

TEST_F(SelectionTest, EnleverRemetEnOrdre) {
  s.Tous();
  // Rows 1 and 3 of the destination hold 10 and 30; they go back to the emptied origin in order,
  // selected there.
  Selectionner(s.ListeDestination, {1, 3});
  s.Enlever();
  EXPECT_EQ(Elements(s.ElementsDestination), (std::vector<uint32_t>{20, 40}));
  EXPECT_EQ(Elements(s.ElementsOrigine), (std::vector<uint32_t>{10, 30}));
  EXPECT_EQ(Lignes(s.ListeOrigine), (std::vector<uint32_t>{1, 2}));
  EXPECT_TRUE(Lignes(s.ListeDestination).empty());
}

TEST_F(SelectionTest, TousGardeLaSelectionDeLaDestination) {
  Selectionner(s.ListeOrigine, {1});
  s.Ajouter();  // 10 goes, selected in the destination
  s.SurRequetePassage = [](TVekSelection*, uint32_t e) { return e != 30; };
  uint32_t Demandees = 0;
  s.SurRequeteTransfert = [&](TVekSelection*, uint32_t d, uint32_t) {
    Demandees = d;
    return true;
  };
  // 10 is already in the destination, so 3 elements are requested: 20, 30 and 40. 30 is refused
  // and stays, selected, while 20 and 40 join the selection that 10 already had.
  s.Tous();
  EXPECT_EQ(Demandees, 3u);
  EXPECT_EQ(Elements(s.ElementsDestination), (std::vector<uint32_t>{10, 20, 40}));
  EXPECT_EQ(Lignes(s.ListeDestination), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(Elements(s.ElementsOrigine), (std::vector<uint32_t>{30}));
  EXPECT_EQ(Lignes(s.ListeOrigine), (std::vector<uint32_t>{1}));
}

TEST_F(SelectionTest, MonterEtDescendre) {
  s.Tous();
  std::vector<std::pair<uint32_t, uint32_t>> Haut, Bas;
  s.OnClicUp = [&](TVekSelection*, uint32_t i, uint32_t j) { Haut.push_back({i, j}); };
  s.OnClicDown = [&](TVekSelection*, uint32_t i, uint32_t j) { Bas.push_back({i, j}); };
  Selectionner(s.ListeDestination, {1});
  EXPECT_TRUE(s.BtnMonter->isEnabled());
  // The first row cannot go up, nor the last one down: both calls do nothing and raise no
  // callback.
  s.Monter();
  Selectionner(s.ListeDestination, {4});
  s.Descendre();
  EXPECT_TRUE(Haut.empty());
  EXPECT_TRUE(Bas.empty());
  Selectionner(s.ListeDestination, {2});
  s.Monter();
  EXPECT_EQ(Elements(s.ElementsDestination), (std::vector<uint32_t>{20, 10, 30, 40}));
  EXPECT_EQ(Lignes(s.ListeDestination), (std::vector<uint32_t>{1}));
  // The pair gives the two exchanged elements in their new order, upper one first: 20 now stands
  // above 10. OnClicDown follows the same rule.
  EXPECT_EQ(Haut, (std::vector<std::pair<uint32_t, uint32_t>>{{20, 10}}));
  // No new selection is needed between the calls, because it follows the moved element: 20 goes
  // from row 1 to row 2, then to row 3.
  s.Descendre();
  s.Descendre();
  EXPECT_EQ(Elements(s.ElementsDestination), (std::vector<uint32_t>{10, 30, 20, 40}));
  EXPECT_EQ(Bas, (std::vector<std::pair<uint32_t, uint32_t>>{{10, 20}, {30, 20}}));
  Selectionner(s.ListeDestination, {1, 2});
  EXPECT_FALSE(s.BtnMonter->isEnabled());
  // The limit to a single selected row holds in the method as well as in the button, so calling it
  // directly adds nothing to Haut.
  s.Monter();
  EXPECT_EQ(Haut.size(), 1u);
}

TEST_F(SelectionTest, SelectionnerDansUneListeVideLAutre) {
  s.Tous();
  // Tous emptied the origin, so 50 is its only element and sits at row 1, where the click lands.
  s.AjouterElement(50, false);
  Selectionner(s.ListeDestination, {1});
  s.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
  // A real click is used here because the subject is what the user's selection in one list does to
  // the other: it clears it and switches the enabled buttons.
  QTest::mouseClick(s.ListeOrigine->viewport(), Qt::LeftButton, {}, s.ListeOrigine->CellRect(0, 1).center());
  EXPECT_EQ(Lignes(s.ListeOrigine), (std::vector<uint32_t>{1}));
  EXPECT_TRUE(Lignes(s.ListeDestination).empty());
  EXPECT_TRUE(s.BtnAjouter->isEnabled());
  EXPECT_FALSE(s.BtnEnlever->isEnabled());
  if (qEnvironmentVariableIsSet("ESKOLAN_GRAB")) s.grab().save("/tmp/selection.png");
}

// One window size with the expected tops of three buttons and the width of the origin's panel; the
// other tops follow from Ajouter in steps of 27.
struct CasDisposition {
  int Largeur, Hauteur;
  int Ajouter, Monter, Descendre, PanneauOrigine;
};

TEST(Selection, Disposition) {
  // Four 25-pixel buttons with gaps of 2 make 106, so the first stands 53 above the middle: 87 -
  // 53 = 34. The pair of 22 makes 46, hence 23. At a height of 100 the first would be at 50 - 53 =
  // -3 and is held at 0. The panel widths agree with (Largeur - 86) / 2.
  const CasDisposition Cas[] = {
      {314, 100, 0, 27, 51, 114},
      {314, 174, 87 - 53, 87 - 23, 87 - 23 + 24, 114},
      {400, 300, 150 - 53, 150 - 23, 150 - 23 + 24, 157},
  };
  for (const CasDisposition& c : Cas) {
    TVekSelection s;
    s.resize(c.Largeur, c.Hauteur);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    EXPECT_EQ(s.BtnAjouter->pos(), QPoint(2, c.Ajouter));
    EXPECT_EQ(s.BtnEnlever->y(), c.Ajouter + 27);
    EXPECT_EQ(s.BtnTous->y(), c.Ajouter + 54);
    EXPECT_EQ(s.BtnAucun->y(), c.Ajouter + 81);
    EXPECT_EQ(s.BtnAjouter->size(), QSize(58, 25));
    EXPECT_EQ(s.BtnMonter->pos(), QPoint(2, c.Monter));
    EXPECT_EQ(s.BtnDescendre->y(), c.Descendre);
    EXPECT_EQ(s.BtnMonter->size(), QSize(22, 22));
    EXPECT_EQ(s.ListeOrigine->parentWidget()->width(), c.PanneauOrigine);
    // A single-bordered list of one column: its width less 1 and the border's 4.
    EXPECT_EQ(s.ListeOrigine->ColWidths(0), c.PanneauOrigine - 1 - 4);
  }
}

TEST(Selection, PanneauDeDeplacementMasquable) {
  TVekSelection s;
  s.show();
  // isVisible() is true only once the window itself is shown, so the check needs a shown control
  // to mean anything.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
  EXPECT_TRUE(s.BtnMonter->isVisible());
  s.SetPanelUpDownVisible(false);
  EXPECT_FALSE(s.BtnMonter->isVisible());
}

}  // namespace
