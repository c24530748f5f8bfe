/*
 * Drives real list widgets through synthetic Qt mouse, key and help events, then checks what they
 * report, draw and call back. One shared fixture shows a ten-row list and counts its
 * notifications; a derived fixture adds the drag handlers, and another holds a list with named
 * columns whose edits are scripted. Data rows are numbered from 1 while grid rows count the fixed
 * rows too, so with one title row both numbers agree and with two they differ by one. Painting is
 * forced with a grab, because cursor calls, cell colours and the record of cut texts are produced
 * while drawing. Events are delivered synchronously, so results are read on the next line, except
 * for the drag timer, which has to be waited for.
 */
#include "VCLListe.h"
#include "VCLListeFantome.h"

#include "AjustementTexte.h"
#include "TextesDessines.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QHelpEvent>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The screen's side of a list: a cursor over plain rows that records every cursor event.
struct ModeleFaux {
  // One entry per call: S and R for saving and restoring the cursor, P and A with "column,row" for
  // going to the first row and advancing. Comparing the whole vector checks the order of the calls
  // as well as their number.
  std::vector<std::string> Journal;
  int32_t Ligne = -1;  // the grid row the cursor stands on
  // The handlers hold a pointer to this object, so it must stay alive while the list can still
  // paint with them.
  void Brancher(TVekCustomList& l) {
    l.SurSauverPointeurs = [this](TVekCustomList*) { Journal.push_back("S"); };
    l.SurRestaurerPointeurs = [this](TVekCustomList*) { Journal.push_back("R"); };
    l.SurAccederAuPremier = [this](TVekCustomList*, TListCoord c) {
      // Going to the first row sets the cursor outright, whereas an advance only adds one. The row
      // passed to an advance is its target: after "P0,1" the next entry is "A0,2".
      Ligne = c.Y;
      Journal.push_back("P" + std::to_string(c.X) + "," + std::to_string(c.Y));
      return true;
    };
    l.SurAvancer = [this](TVekCustomList*, TListCoord c) {
      ++Ligne;
      Journal.push_back("A" + std::to_string(c.X) + "," + std::to_string(c.Y));
      return true;
    };
  }
};

// Reads the selection through the list's own rank interface. Ranks start at 1 and run up to and
// including the count, so an empty selection skips the loop and gives an empty vector.
std::vector<uint32_t> Selection(const TVekCustomList& l) {
  std::vector<uint32_t> v;
  for (uint32_t i = 1; i <= l.NombreLignesSelectionnees(); ++i) v.push_back(l.LigneSelectionnee(i));
  return v;
}

// Shared base of the list tests. The list has one title row, one fixed column and five columns in
// total, and its handlers feed the counters below; a test that needs other behaviour replaces the
// handler on its own list.
class ListeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a border the viewport starts at the widget's corner, which the tests using literal
    // pixel positions rely on.
    Liste.SetBorderStyle(bsNone);
    Liste.resize(320, 300);
    // Ten data rows are added to the title row, so the list reports 11 rows.
    Liste.FixerNombreLignes(10, 0);
    Liste.SurSelection = [this](TVekCustomList*) { ++Selections; };
    Liste.OnClick = [this](TVekCustomList*) { ++Clics; };
    // Counts the requests as well as answering them, so a test can tell a row that was refused
    // from a row that was not asked about.
    Liste.SurRequeteSelection = [this](TVekCustomList*, TListCoord c) {
      ++Demandes;
      return c.Y != Refusee;
    };
    Liste.show();
    // Mouse and paint tests need a window that is really on screen. A failed assertion here stops
    // the test before its body runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Liste));
  }
  // The drag ghost is reached through static calls and is not owned by the fixture, so it is
  // released here in case a test stopped in the middle of a drag.
  void TearDown() override { FantomeListe::Liberer(); }

  // Centre of a data row's first scrolling cell, in viewport coordinates.
  QPoint Point(uint32_t d) const {
    // Data row d sits at grid row FixedRows + d - 1: with one title row, data row 3 is grid row 1
    // + 3 - 1 = 3. The value follows the current scroll position and column widths, so it must be
    // computed after they change.
    return Liste.CellRect(Liste.FixedCols(), Liste.FixedRows() + static_cast<int32_t>(d) - 1).center();
  }
  // Sends the move straight to the viewport with the button marked as held, as it is during a
  // drag. The point may lie outside the viewport; that is how leaving the list is simulated.
  void Deplacer(QPoint p, Qt::MouseButtons Boutons = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseMove, p, Liste.viewport()->mapToGlobal(p), Qt::NoButton, Boutons, Qt::NoModifier);
    QApplication::sendEvent(Liste.viewport(), &e);
  }
  // Returns whether the list kept the key. The event starts out accepted, so false means that the
  // list explicitly ignored it and let it pass on.
  bool Touche(int Key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& Texte = {}) {
    QKeyEvent e(QEvent::KeyPress, Key, m, Texte);
    QApplication::sendEvent(&Liste, &e);
    return e.isAccepted();
  }

  TVekDrawList Liste;
  int Selections = 0, Clics = 0, Demandes = 0;
  // Grid rows start at 0, so -1 matches none and every request is granted.
  int32_t Refusee = -1;  // grid row refused by the selection request
};

// ---------------------------------------------------------------------------------------------
// Paint protocol

TEST_F(ListeTest, CurseurParcourtLesLignesVisiblesDeChaqueZone) {
  // The small height keeps the expected journals short: the cursor must stop at the last row that
  // is at least partly visible, not at the last row of the list.
  Liste.resize(320, 120);
  struct Cas {
    const char* Nom;
    int32_t FixedCols, RightFixedCols;
    // A paint makes one complete pass from S to R for each zone of columns. The left and scrolling
    // passes are both made even without fixed columns, and then both start at column 0. A right
    // fixed column adds a third pass, starting at column 4, the last of five.
    std::vector<std::string> Attendu;
  } const Table[] = {
      // 120 pixels: one title row and four data rows (the fourth partly shown).
      {"sans colonne fixe", 0, 0,
       {"S", "P0,1", "A0,2", "A0,3", "A0,4", "R", "S", "P0,1", "A0,2", "A0,3", "A0,4", "R"}},
      {"une colonne fixe", 1, 0,
       {"S", "P0,1", "A0,2", "A0,3", "A0,4", "R", "S", "P1,1", "A1,2", "A1,3", "A1,4", "R"}},
      {"colonnes fixes des deux cotes", 1, 1,
       {"S", "P0,1", "A0,2", "A0,3", "A0,4", "R", "S", "P1,1", "A1,2", "A1,3", "A1,4", "R", "S", "P4,1", "A4,2",
        "A4,3", "A4,4", "R"}},
  };
  for (const Cas& c : Table) {
    // The right side is cleared first, so the left count of a case is set on a list that no longer
    // has right fixed columns from the case before.
    Liste.SetRightFixedCols(0);
    Liste.SetFixedCols(c.FixedCols);
    Liste.SetRightFixedCols(c.RightFixedCols);
    ModeleFaux m;
    m.Brancher(Liste);
    // The grab paints at once, so the journal is complete when it is compared.
    Liste.viewport()->grab();
    EXPECT_EQ(m.Journal, c.Attendu) << c.Nom;
  }
}

TEST_F(ListeTest, SansLigneDeDonneesAucunEvenementDeCurseur) {
  ModeleFaux m;
  m.Brancher(Liste);
  // Zero data rows still leave the title row. It is painted, but being fixed it must not move the
  // cursor.
  Liste.FixerNombreLignes(0, 0);
  EXPECT_EQ(Liste.RowCount(), 1);
  Liste.viewport()->grab();
  EXPECT_TRUE(m.Journal.empty());

  // Without fixed rows every painted row is a data row, from row 0.
  Liste.FixerNombreLignes(3, 0);
  // The three data rows were counted beside the title row, making four rows. Removing the fixed
  // row keeps that count, so rows 0 to 3 become data and the cursor starts at row 0.
  Liste.SetFixedRows(0);
  Liste.SetFixedCols(0);
  Liste.viewport()->grab();
  const std::vector<std::string> Attendu{"S", "P0,0", "A0,1", "A0,2", "A0,3", "R",
                                        "S", "P0,0", "A0,1", "A0,2", "A0,3", "R"};
  EXPECT_EQ(m.Journal, Attendu);
}

// Checks the state passed to the cell handler and the colour on screen separately, since they
// differ for a fixed cell in a selected row: it is reported as selected but is not painted as
// such.
TEST_F(ListeTest, EtatEtCouleursDesCellulesSelectionnees) {
  std::vector<std::tuple<int, int, TListVekDrawState>> Cellules;
  // The handler records and draws nothing, so the pixel at the centre of a cell is its plain
  // background.
  Liste.OnDrawCell = [&](TVekCustomList*, int c, int r, QRect&, TListVekDrawState s) { Cellules.emplace_back(c, r, s); };
  Liste.SelectionnerLigne(2);
  const QImage Image = Liste.viewport()->grab().toImage();
  for (auto [c, r, s] : Cellules) {
    // The selection was made with data row 2, which is grid row 2 below a single title row.
    const bool Selectionnee = r == 2;
    const bool Fixe = c == 0 || r == 0;
    EXPECT_EQ(bool(s & gdSelected), Selectionnee) << c << "," << r;
    EXPECT_EQ(bool(s & gdFixed), Fixe) << c << "," << r;
  }
  // Highlighted in the scrolling columns only; the fixed cell keeps the fixed colour.
  const QRect Donnee = Liste.CellRect(2, 2), Fixe = Liste.CellRect(0, 2), Autre = Liste.CellRect(2, 3);
  EXPECT_EQ(Image.pixelColor(Donnee.center()), CouleurQt(clHighlight));
  EXPECT_EQ(Image.pixelColor(Fixe.center()), CouleurQt(clBtnFace));
  EXPECT_EQ(Image.pixelColor(Autre.center()), CouleurQt(clWindow));

  // SansSelection: the set is kept but nothing is highlighted, and every request is refused.
  Liste.SetVekOptions(SansSelection);
  Cellules.clear();
  const QImage Sans = Liste.viewport()->grab().toImage();
  EXPECT_EQ(Sans.pixelColor(Donnee.center()), CouleurQt(clWindow));
  for (auto [c, r, s] : Cellules) EXPECT_FALSE(s & gdSelected);
  EXPECT_FALSE(Liste.RequeteSelection({1, 2}));
}

// ---------------------------------------------------------------------------------------------
// Properties and errors

// A cell whose text was cut shows it whole under the mouse; a cell written whole shows nothing,
// and once written whole again a cut cell's hint goes.
TEST_F(ListeTest, UnTexteCoupeSeMontreEntierAuSurvol) {
  // The two names differ only in the last letter of their first word, near the middle, so showing
  // the wrong row's text would be noticed.
  const QString longs[] = {QStringLiteral("Delacroix-Montmorenc Yann"), QStringLiteral("Delacroix-Montmorent Yann")};
  bool larges = false;
  Liste.SetDefaultColWidth(60);
  Liste.OnDrawCell = [&](TVekCustomList* L, int c, int r, QRect& R, TListVekDrawState) {
    if (r < L->FixedRows() || c != L->FixedCols()) return;
    // This index starts at 0, while the hover helper below takes data rows from 1: hovering data
    // row 1 must give the first name.
    const int32_t d = r - L->FixedRows();
    const QString t = d < 2 ? longs[d] : QStringLiteral("Yann");
    // The cell stays 60 pixels wide; the wide variant passes a rectangle 400 pixels wider, so the
    // same name now fits and its hint has to disappear.
    EcrireTexteAjuste(*L->Canvas(), larges ? R.adjusted(0, 0, 400, 0) : R, t, DT_LEFT | DT_VCENTER, CoupeNom);
  };
  Liste.grab();
  const auto survol = [this](uint32_t d) {
    const QPoint p = Point(d);
    QHelpEvent e(QEvent::ToolTip, p, Liste.viewport()->mapToGlobal(p));
    QApplication::sendEvent(Liste.viewport(), &e);
    // A cell with nothing to show leaves the event to its parent.
    return e.isAccepted() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(survol(1), longs[0]);
  EXPECT_EQ(survol(2), longs[1]);
  EXPECT_EQ(survol(3), QString());
  larges = true;
  Liste.grab();
  EXPECT_EQ(survol(1), QString());
  // The tooltip belongs to the application, not to the list, so it is hidden before the next test.
  QToolTip::hideText();
}

// Names that part only in their middle, in a column too narrow for them: at every width no two
// rows read alike (a plain middle cut gives "Vasc…a Ana" twice), each shows whole on hover, and
// a cut keeps as much of the start as the width leaves beside the part that tells it apart.
TEST_F(ListeTest, DesNomsQuiNeDifferentQuAuMilieuNeSeLisentJamaisPareil) {
  const QStringList noms = {QStringLiteral("Vasconcelos-Ferreira Ana"), QStringLiteral("Vasconcelos-Pereira Ana"),
                            QStringLiteral("Ben Abdallah Samir"),       QStringLiteral("Ben Abdellah Samir"),
                            QStringLiteral("Delacroix-Montmorenc Yann"), QStringLiteral("Delacroix-Montmorent Yann"),
                            QStringLiteral("Yann")};
  Liste.OnDrawCell = [&](TVekCustomList* L, int c, int r, QRect& R, TListVekDrawState) {
    // Title cells give a negative index, and there are more data rows than names, so both bounds
    // are tested before a name is looked up.
    const int32_t d = r - L->FixedRows();
    if (c == L->FixedCols() && d >= 0 && d < noms.size())
      EcrireTexteAjuste(*L->Canvas(), R, noms[d], DT_LEFT | DT_VCENTER, CoupeNom);
  };
  const int32_t c = Liste.FixedCols();
  // The widths, whether some name is cut there, and how the first name starts (the first letter
  // alone before its difference wastes the width).
  struct Cas {
    // The expected start is compared as a prefix. It is thus a minimum: at 70 pixels "Va" must be
    // kept, and a cut that keeps more of the name also passes.
    int32_t Largeur;
    bool Coupes;
    const char* Debut;
  };
  const Cas cas[] = {{50, true, "V"}, {70, true, "Va"}, {90, true, "Vasc"}, {240, false, "Vasconcelos-Ferreira Ana"}};
  for (const auto& [largeur, coupes, debut] : cas) {
    SCOPED_TRACE(largeur);
    Liste.SetColWidths(c, largeur);
    // Must come after the new width is set, because both the cut text and the full text kept for
    // the hint are produced by drawing.
    Liste.grab();
    const TextesDessines textes(Liste.viewport());
    QStringList vus;
    bool coupe = false;
    for (qsizetype d = 0; d < noms.size(); ++d) {
      const int32_t r = Liste.FixedRows() + static_cast<int32_t>(d);
      const QString vu = textes.Dans(Liste.CellRect(c, r));
      // Empty when the cell was written whole. The text seen must then be the name itself;
      // otherwise the kept full text must be. At 240 pixels nothing is cut and the first path
      // serves for all seven names.
      const QString entier = Liste.TexteEntierCellule(c, r);
      EXPECT_EQ(entier.isEmpty() ? vu : entier, noms[d]) << vu.toStdString();
      if (!entier.isEmpty()) {
        coupe = true;
        const QPoint p = Liste.CellRect(c, r).center();
        QHelpEvent survol(QEvent::ToolTip, p, Liste.viewport()->mapToGlobal(p));
        QApplication::sendEvent(Liste.viewport(), &survol);
        // Checks the same full text through the real hover path, not just through the accessor.
        EXPECT_EQ(QToolTip::text(), noms[d]);
      }
      // The seven names are distinct, so a text already seen at this width means that two rows
      // cannot be told apart. The list of seen texts starts empty for each width.
      EXPECT_FALSE(vus.contains(vu)) << vu.toStdString() << " pour " << noms[d].toStdString();
      vus << vu;
    }
    EXPECT_EQ(coupe, coupes);
    EXPECT_TRUE(vus.front().startsWith(QString::fromUtf8(debut))) << vus.front().toStdString();
  }
  QToolTip::hideText();
}

// The steps build on one another: each check starts from the counts and options left by the
// previous one, so their order matters.
TEST_F(ListeTest, ProprietesEtErreurs) {
  // Runs a call and returns the message of the list's own exception, or an empty string when
  // nothing was thrown. An exception of another type passes through and fails the test.
  auto Message = [](auto f) {
    try {
      f();
    } catch (const EInvalidListOperation& e) {
      return e.Message();
    }
    return QString();
  };
  int Changements = 0;
  Liste.OnRowCountChanged = [&](TVekCustomList*) { ++Changements; };
  EXPECT_EQ(Liste.RowCount(), 11);
  // The limits differ between the two directions. Twelve fixed rows are refused for 11 rows, but
  // 11 are accepted further down; fixed columns must stay below the column count, so 5 of 5 is
  // refused.
  EXPECT_EQ(Message([&] { Liste.SetFixedRows(12); }),
            QString::fromUtf8("Le nombre de lignes fixes doit être inférieur au nombre de lignes"));
  EXPECT_EQ(Message([&] { Liste.SetFixedCols(5); }),
            QString::fromUtf8("Le nombre de colonnes fixes doit être inférieur au nombre de colonnes"));
  EXPECT_EQ(Message([&] { Liste.SetFixedCols(-1); }), QString::fromUtf8("Index de grille hors limites"));
  // Columns run from 0 to 4 and rows from 0 to 10, so column 5 and row 11 are the first indices
  // out of range.
  EXPECT_EQ(Message([&] { Liste.DeplacerCourante({5, 0}, true); }), QString::fromUtf8("Index de grille hors limites"));
  EXPECT_EQ(Message([&] { Liste.SetRowHeights(11, 30); }), QString::fromUtf8("Index de grille hors limites"));
  Liste.SetColWidths(2, 3);
  // A width below the minimum is raised to 16 without an error.
  EXPECT_EQ(Liste.ColWidths(2), 16);

  Liste.SetFixedRows(11);  // a list without data rows is accepted
  EXPECT_EQ(Liste.FixedRows(), 11);
  // The list keeps at least one row, and the 11 fixed rows are brought down to fit. The whole
  // adjustment raises a single notification.
  Liste.SetRowCount(0);
  EXPECT_EQ(Liste.RowCount(), 1);
  EXPECT_EQ(Liste.FixedRows(), 1);
  EXPECT_EQ(Changements, 1);
  Liste.SetRowCount(1);  // the same count still notifies
  EXPECT_EQ(Changements, 2);

  Liste.SetVekOptions(AvecCreation);
  Liste.SetFixedRows(0);
  // Creation needs a fixed row to hold the new entry. Setting the same option again still enforces
  // this, bringing the fixed rows from 0 back to 1.
  Liste.SetVekOptions(AvecCreation);
  EXPECT_EQ(Liste.FixedRows(), 1);
  // Having no selection excludes selecting several rows: the contradictory flag is dropped from
  // the stored options.
  Liste.SetVekOptions(AvecMultiSelec | SansSelection);
  EXPECT_EQ(Liste.VekOptions(), SansSelection);

  // No column at all leaves no fixed column rather than -1.
  Liste.SetColCount(0);
  EXPECT_EQ(Liste.FixedCols(), 0);
  EXPECT_EQ(Liste.RightFixedCols(), 0);
  // Painting a list without columns has to complete; no result is compared.
  Liste.viewport()->grab();

  TVekDrawList Neuve;
  // Asking for a rank beyond the selection gives 0, which cannot be a data row since they start at
  // 1.
  EXPECT_EQ(Neuve.LigneSelectionnee(1), 0u);
  EXPECT_EQ(Neuve.TopLeft(), (TListCoord{1, 1}));
}

// The list rules out impossible cells before calling a handler. One counter serves the three
// handlers, so an unchanged count proves that none of them was consulted.
TEST_F(ListeTest, RequetesRefuseesSansDemander) {
  int Demandees = 0;
  auto Compter = [&](TVekCustomList*, TListCoord) {
    ++Demandees;
    return true;
  };
  Liste.SurRequeteSuppression = Liste.SurRequeteDeplacement = Liste.SurRequeteCreation = Compter;
  Liste.SetVekOptions(AvecSuppression | AvecDeplacement | AvecCreation);
  EXPECT_FALSE(Liste.RequeteSuppression({0, 3}));  // fixed column
  EXPECT_FALSE(Liste.RequeteDeplacement({2, 0}));  // fixed row
  EXPECT_FALSE(Liste.RequeteCreation({2, 3}));     // not the creation row
  EXPECT_EQ(Demandees, 0);
  EXPECT_TRUE(Liste.RequeteSuppression({1, 3}));
  // The creation row is the last fixed row. With a single fixed row that is row 0, otherwise the
  // title.
  EXPECT_TRUE(Liste.RequeteCreation({1, 0}));
  EXPECT_EQ(Demandees, 2);
  Liste.SurRequeteModification = nullptr;
  Liste.SetVekOptions(AvecModification);
  EXPECT_TRUE(Liste.RequeteModification({1, 3}));  // unset handler grants
  // The exception must stay inside the request and turn into a refusal, so that a handler that
  // throws does not break the caller.
  Liste.SurRequeteModification = [](TVekCustomList*, TListCoord) -> bool { throw std::runtime_error("x"); };
  EXPECT_FALSE(Liste.RequeteModification({1, 3}));  // a failing handler refuses
}

// ---------------------------------------------------------------------------------------------
// Mouse selection

TEST_F(ListeTest, SelectionALaSouris) {
  struct Cas {
    const char* Nom;
    TVekOptions Options;
    std::vector<uint32_t> Avant;
    Qt::KeyboardModifiers Touches;
    uint32_t Ligne;
    // With shift, a click below the first selected row extends from that row: {2} and a click on 4
    // give {2, 3, 4} after 3 requests. A click between the first and last rows keeps the lower
    // end: {3, 7} and a click on 5 give {5, 6, 7}.
    std::vector<uint32_t> Apres;
    int DemandesAttendues;
    // Given as a data row and converted to a grid row in the loop. A refused row inside a shift
    // range is skipped without stopping the range: {1} with a click on 3 and row 2 refused gives
    // {1, 3}.
    int32_t Refusee = -1;
  } const Table[] = {
      {"clic simple", AvecMultiSelec, {2, 5}, Qt::NoModifier, 3, {3}, 1},
      {"clic simple refuse", AvecMultiSelec, {2}, Qt::NoModifier, 3, {2}, 1, 3},
      {"shift etend vers le bas", AvecMultiSelec, {2}, Qt::ShiftModifier, 4, {2, 3, 4}, 3},
      {"shift garde le haut", AvecMultiSelec, {3, 7}, Qt::ShiftModifier, 5, {5, 6, 7}, 3},
      {"shift sans selection", AvecMultiSelec, {}, Qt::ShiftModifier, 4, {}, 0},
      {"shift sur une ligne choisie", AvecMultiSelec, {2, 4}, Qt::ShiftModifier, 4, {2, 4}, 0},
      {"shift saute une ligne refusee", AvecMultiSelec, {1}, Qt::ShiftModifier, 3, {1, 3}, 3, 2},
      {"ctrl retire sans demander", AvecMultiSelec, {2, 4}, Qt::ControlModifier, 4, {2}, 0},
      {"ctrl ajoute en demandant", AvecMultiSelec, {2}, Qt::ControlModifier, 4, {2, 4}, 1},
      {"ctrl sans multiselection", 0, {2}, Qt::ControlModifier, 4, {4}, 1},
      {"bascule", AvecMultiSelec | AvecToggle, {2}, Qt::NoModifier, 4, {2, 4}, 1},
      {"bascule retire", AvecMultiSelec | AvecToggle, {2, 4}, Qt::NoModifier, 2, {4}, 0},
      {"bascule seule", AvecToggle, {2}, Qt::NoModifier, 4, {4}, 1},
      {"sans selection", SansSelection, {}, Qt::NoModifier, 4, {}, 0},
  };
  for (const Cas& c : Table) {
    Liste.SetVekOptions(c.Options);
    Liste.ViderSelection();
    // Rows selected from code build the starting state. The counters are reset afterwards, so they
    // cover nothing but the click.
    for (uint32_t d : c.Avant) Liste.SelectionnerLigne(d);
    Refusee = c.Refusee < 0 ? -1 : Liste.FixedRows() + c.Refusee - 1;
    Demandes = Clics = 0;
    QTest::mouseClick(Liste.viewport(), Qt::LeftButton, c.Touches, Point(c.Ligne));
    EXPECT_EQ(Selection(Liste), c.Apres) << c.Nom;
    EXPECT_EQ(Demandes, c.DemandesAttendues) << c.Nom;
    // The click is notified once whatever became of the selection, even when the row was refused
    // or selection is off.
    EXPECT_EQ(Clics, 1) << c.Nom;
  }
}

TEST_F(ListeTest, ClicSimpleNotifieEtDeplaceLaCourante) {
  int Infos = 0;
  std::vector<std::string> Ordre;
  Liste.SurSelection = [&](TVekCustomList*) { Ordre.push_back("Selection"); };
  // Both handlers write to one vector, so the test sees that the selection is notified before the
  // information display.
  Liste.SurAfficherInfos = [&](TVekCustomList*) { Ordre.push_back("Infos"), ++Infos; };
  Liste.SelectionnerLigne(3);
  QTest::mouseClick(Liste.viewport(), Qt::LeftButton, {}, Point(3));  // already the only one: notifies all the same
  EXPECT_EQ(Ordre, (std::vector<std::string>{"Selection", "Infos"}));
  // A click below the last row does nothing.
  Liste.FixerNombreLignes(2, 0);
  Clics = 0;
  // Two data rows and the title end well above a height of 110, so the point falls on empty
  // background.
  QTest::mouseClick(Liste.viewport(), Qt::LeftButton, {}, QPoint(100, 110));
  EXPECT_EQ(Clics, 0);
}

// ---------------------------------------------------------------------------------------------
// Keys

TEST_F(ListeTest, Touches) {
  // The height is chosen so that a page is 3 rows, and the table's page moves depend on it: from
  // row 1, Page Down gives 1 + 3 = 4. The assertion on the page size stops the test if row metrics
  // ever change.
  Liste.resize(320, 120);
  Liste.FixerNombreLignes(30, 0);
  const int32_t P = Liste.VisibleRowCount();  // fully visible scrolling rows
  ASSERT_EQ(P, 3);
  struct Cas {
    const char* Nom;
    uint32_t Avant;  // selected data row, 0 for none
    int Key;
    Qt::KeyboardModifiers Touches;
    uint32_t Apres;  // 0: none
  } const Table[] = {
      {"bas", 4, Qt::Key_Down, Qt::NoModifier, 5},
      {"bas sur la derniere", 30, Qt::Key_Down, Qt::NoModifier, 30},
      {"haut sur la premiere", 1, Qt::Key_Up, Qt::NoModifier, 1},
      {"haut", 6, Qt::Key_Up, Qt::NoModifier, 5},
      {"page suivante", 1, Qt::Key_PageDown, Qt::NoModifier, 1 + 3},
      {"page suivante en fin", 28, Qt::Key_PageDown, Qt::NoModifier, 30},
      {"page precedente", 10, Qt::Key_PageUp, Qt::NoModifier, 7},
      {"page precedente au debut", 2, Qt::Key_PageUp, Qt::NoModifier, 1},
      {"debut", 12, Qt::Key_Home, Qt::NoModifier, 1},
      {"fin", 12, Qt::Key_End, Qt::NoModifier, 30},
      {"gauche ne bouge pas", 12, Qt::Key_Left, Qt::NoModifier, 12},
      {"ctrl bas defile seulement", 12, Qt::Key_Down, Qt::ControlModifier, 12},
  };
  for (const Cas& c : Table) {
    // Only the selection is reset between cases. The scroll position carries over, so the
    // visibility check is made from varying starting pages.
    Liste.ViderSelection();
    if (c.Avant) Liste.SelectionnerLigne(c.Avant);
    Touche(c.Key, c.Touches);
    EXPECT_EQ(Selection(Liste), (c.Apres ? std::vector<uint32_t>{c.Apres} : std::vector<uint32_t>{})) << c.Nom;
    // Rows that stayed in place are left out: selecting from code is not expected to scroll, so
    // such a row may be outside the page.
    if (c.Apres && c.Apres != c.Avant) {  // a row that moved is brought into the page
      const int32_t Ligne = Liste.FixedRows() + static_cast<int32_t>(c.Apres) - 1;
      EXPECT_GE(Ligne, Liste.TopRow()) << c.Nom;
      // The page covers TopRow to TopRow + 3 - 1; the partly shown fourth row does not count as
      // visible.
      EXPECT_LE(Ligne, Liste.TopRow() + P - 1) << c.Nom;
    }
  }
  // Ctrl+Down scrolls by one row and moves no selection.
  Liste.ViderSelection();
  Liste.SetTopRow(1);
  Touche(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Liste.TopRow(), 2);
  EXPECT_TRUE(Selection(Liste).empty());
}

TEST_F(ListeTest, EntreeEchapEtParseur) {
  // Enter is swallowed by an editing list and passes on otherwise.
  EXPECT_FALSE(Touche(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
  Liste.SetVekOptions(AvecModification);
  EXPECT_TRUE(Touche(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));

  // Escape notifies on an editing list whose current row is row 1, as it always has.
  Selections = 0;
  Liste.DeplacerCourante({1, 1}, true);
  Touche(Qt::Key_Escape);
  EXPECT_EQ(Selections, 1);
  Liste.DeplacerCourante({1, 2}, true);
  Touche(Qt::Key_Escape);
  // The count stays at 1, which also shows that moving the current cell from code does not raise
  // the selection notification.
  EXPECT_EQ(Selections, 1);

  // A typed letter goes to the parser: 3 selects data row 3 and brings it into the page.
  Liste.SetVekOptions(AvecMultiSelec);
  Liste.FixerNombreLignes(30, 0);
  int Reponse = 25;
  QString Recu;
  // The answer is captured by reference, so the test changes what the next typed letter selects
  // without installing a new handler.
  Liste.SurParseur = [&](TVekCustomList*, const QString& s) {
    Recu = s;
    return Reponse;
  };
  Touche(Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
  EXPECT_EQ(Recu, QStringLiteral("d"));
  EXPECT_EQ(Selection(Liste), std::vector<uint32_t>{25});
  // Row 25 cannot be the top row: the last page runs from 21 to 30, so the scroll stops at 21. Row
  // 3 below has enough rows under it and does reach the top.
  EXPECT_EQ(Liste.TopRow(), 21);  // the new row goes to the top, held by the last page
  Reponse = 3;
  Touche(Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
  EXPECT_EQ(Selection(Liste), std::vector<uint32_t>{3});
  EXPECT_EQ(Liste.TopRow(), 3);
  // A negative answer means no match and leaves the selection as it was.
  Reponse = -1;
  Touche(Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
  EXPECT_EQ(Selection(Liste), std::vector<uint32_t>{3});
  Reponse = 99;  // beyond the last row: held to it
  Touche(Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
  EXPECT_EQ(Selection(Liste), std::vector<uint32_t>{30});
}

// ---------------------------------------------------------------------------------------------
// Drags

class GlissementTest : public ListeTest {
 protected:
  void SetUp() override {
    // The base setup must run first: it sizes, fills and shows the list that the options and
    // handlers below are applied to.
    ListeTest::SetUp();
    Liste.SetVekOptions(AvecMultiSelec | AvecSuppression | AvecDeplacement);
    Liste.SurSuppression = [this](TVekCustomList*) {
      ++Suppressions;
      SelectionAuLacher = Selection(Liste);
    };
    Liste.SurDeplacement = [this](TVekCustomList*, TMouseButton, TShiftState s, int, int) {
      ++Deplacements;
      EtatAuLacher = s;
    };
    // The text carries the grid row, so a test can tell which row the ghost stands for.
    Liste.SurAccederInfoFantome = [](TVekCustomList*, int c, int r) { return QStringLiteral("Ligne %1").arg(r); };
  }
  int Suppressions = 0, Deplacements = 0;
  TShiftState EtatAuLacher = 0;
  std::vector<uint32_t> SelectionAuLacher;
};

TEST_F(GlissementTest, SuppressionLacheeDehorsOuDedans) {
  struct Cas {
    QPoint Lacher;
    int Attendues;
  } const Table[] = {{QPoint(-30, 40), 1}, {QPoint(200, 60), 0}, {QPoint(100, 400), 1}};
  for (const Cas& c : Table) {
    Suppressions = 0;
    QTest::mousePress(Liste.viewport(), Qt::LeftButton, {}, Point(2));
    // The press selects the row at once, before there is any drag, so the deletion handler finds
    // the row to delete in the selection.
    EXPECT_EQ(Selection(Liste), std::vector<uint32_t>{2});
    EXPECT_FALSE(FantomeListe::Existe());
    // The ghost comes after 400 ms; a loaded machine may fire the timer late.
    QTest::qWait(450);
    // Polls in steps of 50 ms, up to 5 seconds more, so a fast machine does not wait longer than
    // needed. The mouse does not move here: the timer alone starts the drag.
    for (int i = 0; i < 100 && !FantomeListe::Existe(); ++i) QTest::qWait(50);
    ASSERT_TRUE(FantomeListe::Existe());
    EXPECT_TRUE(Liste.FantomeAffiche());
    EXPECT_EQ(FantomeListe::Texte(), QStringLiteral("Ligne 2"));
    QTest::mouseRelease(Liste.viewport(), Qt::LeftButton, {}, c.Lacher);
    EXPECT_FALSE(FantomeListe::Existe());
    EXPECT_EQ(Suppressions, c.Attendues) << c.Lacher.x() << "," << c.Lacher.y();
    if (c.Attendues) {
      // Checked from inside the handler: the row must still be selected when the screen is told to
      // delete it.
      EXPECT_EQ(SelectionAuLacher, std::vector<uint32_t>{2});
    }
    EXPECT_EQ(Liste.OperationEnCours(), OperationAucune);
  }
}

TEST_F(GlissementTest, CinqPixelsNeSuffisentPas) {
  const QPoint p = Point(3);
  QTest::mousePress(Liste.viewport(), Qt::LeftButton, {}, p);
  // The distance is taken per axis, not added up: 5 pixels on both axes do not start the drag,
  // while 6 on a single axis do.
  Deplacer(p + QPoint(5, -5));
  EXPECT_FALSE(FantomeListe::Existe());
  Deplacer(p + QPoint(0, 6));
  EXPECT_TRUE(FantomeListe::Existe());  // at once, without waiting for the timer
  QTest::mouseRelease(Liste.viewport(), Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(Suppressions, 1);

  // Released before the drag starts: a plain selection, nothing deleted.
  Suppressions = 0;
  QTest::mousePress(Liste.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(Liste.viewport(), Qt::LeftButton, {}, QPoint(-5, -5));
  // Waiting past the delay shows that the release stopped the timer; otherwise a ghost would
  // appear with no button held.
  QTest::qWait(450);
  EXPECT_FALSE(FantomeListe::Existe());
  EXPECT_EQ(Suppressions, 0);
  EXPECT_EQ(Selection(Liste), std::vector<uint32_t>{3});
}

TEST_F(GlissementTest, RequeteRefuseeOuListeNonEditable) {
  int Demandees = 0;
  // Refuses grid row 4, which is also data row 4 here.
  Liste.SurRequeteSuppression = [&](TVekCustomList*, TListCoord c) {
    ++Demandees;
    return c.Y != 4;
  };
  QTest::mousePress(Liste.viewport(), Qt::LeftButton, {}, Point(4));
  Deplacer(Point(4) + QPoint(0, 10));
  EXPECT_EQ(Demandees, 1);
  EXPECT_FALSE(FantomeListe::Existe());
  Deplacer(Point(4) + QPoint(0, 20));
  // The refusal holds until the button is released, so further moves do not call the handler
  // again.
  EXPECT_EQ(Demandees, 1);  // asked once per press
  QTest::mouseRelease(Liste.viewport(), Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(Suppressions, 0);

  // A list that is not editable does not even ask: the count stays at 1 from the first press.
  Liste.Editable = false;
  QTest::mousePress(Liste.viewport(), Qt::LeftButton, {}, Point(2));
  Deplacer(Point(2) + QPoint(0, 20));
  EXPECT_FALSE(FantomeListe::Existe());
  EXPECT_EQ(Demandees, 1);
  QTest::mouseRelease(Liste.viewport(), Qt::LeftButton, {}, QPoint(-5, -5));
}

TEST_F(GlissementTest, DeplacementCtrlAlt) {
  const QPoint p = Point(2);
  // Row 5 is selected beforehand so that a press on row 2 would show if it changed the selection.
  Liste.SelectionnerLigne(5);
  QTest::mousePress(Liste.viewport(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, p);
  EXPECT_EQ(Selection(Liste), std::vector<uint32_t>{5});  // the press selects nothing
  for (int i = 0; i < 100 && !FantomeListe::Existe(); ++i) QTest::qWait(50);
  ASSERT_TRUE(FantomeListe::Existe());
  EXPECT_EQ(FantomeListe::CouleurTexte(), clWhite);
  // The release is 30 pixels lower, still inside the list, where a deletion drag would have been
  // cancelled. A move drag leaves it to the handler to judge the place.
  QTest::mouseRelease(Liste.viewport(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, p + QPoint(0, 30));
  EXPECT_EQ(Deplacements, 1);  // raised wherever it is released
  // The mask leaves out the other bits of the state, such as those for mouse buttons.
  EXPECT_EQ(EtatAuLacher & (ssCtrl | ssAlt), ssCtrl | ssAlt);
  EXPECT_EQ(Suppressions, 0);
}

TEST_F(GlissementTest, FantomeEnModeLigne) {
  // In this mode the ghost follows the row under the mouse and its colour tells what a release
  // would do: yellow over the list, red outside, where the row is deleted.
  Liste.ShowVekLigne = true;
  const QPoint p = Point(2);
  QTest::mousePress(Liste.viewport(), Qt::LeftButton, {}, p);
  Deplacer(p + QPoint(0, 8));
  ASSERT_TRUE(FantomeListe::Existe());
  EXPECT_EQ(FantomeListe::CouleurFond(), clYellow);  // over the list
  Deplacer(Point(3));
  EXPECT_EQ(FantomeListe::Texte(), QStringLiteral("Ligne 3"));
  Deplacer(QPoint(-40, 30));
  EXPECT_EQ(FantomeListe::CouleurFond(), clRed);
  EXPECT_EQ(FantomeListe::CouleurTexte(), clWhite);
  QTest::mouseRelease(Liste.viewport(), Qt::LeftButton, {}, QPoint(-40, 30));
  EXPECT_EQ(Suppressions, 1);
}

// ---------------------------------------------------------------------------------------------
// Walks

// A string list in miniature: three named columns shown in order, an edit walk order, and a
// scripted edit procedure that records where it was called.
class ListeAColonnes : public TVekDrawList {
 public:
  using TVekDrawList::TVekDrawList;
  // Column numbers by edit rank, counted from 1: with {3, 1, 2} the walk visits column 3, then 1,
  // then 2. Column numbers and grid positions are left equal here.
  std::vector<int32_t> Ordre{1, 2, 3};
  // Indexed by column number minus one, so column 2 is the one the walk has to skip.
  std::vector<bool> Editables{true, false, true};
  struct Appel {
    int32_t Numero, Col, Row;
    bool Edition;
  };
  std::vector<Appel> Appels;
  // Decides after each edit how far to step and whether to go on, from the number of calls so far,
  // counted from 1. It must be set before a walk reaches an editable column, since calling an
  // empty std::function throws.
  std::function<void(int32_t Appel, int32_t& Pas, bool& Continuer)> Script;

 protected:
  int32_t NombreColonnesNommees() const override { return 3; }
  int32_t ColonneEnRangSaisie(int32_t r) const override { return Ordre[static_cast<std::size_t>(r - 1)]; }
  int32_t PositionColonne(int32_t n) const override { return n; }
  // Named columns occupy positions 1 to 3; -1 stands for a position without one.
  int32_t ColonneEnPosition(int32_t p) const override { return p >= 1 && p <= 3 ? p : -1; }
  bool ColonneEditable(int32_t n) const override { return Editables[static_cast<std::size_t>(n - 1)]; }
  void EditerColonne(int32_t n, int32_t c, int32_t r, int32_t& Pas, bool& Continuer) override {
    // The call is recorded before the script runs, so the script receives 1 for the first edit.
    // The flag combines the global editing marker with the list's own state, so it is true only
    // when both are set during the edit.
    Appels.push_back({n, c, r, EditionListeEnCours && EditionEnCours()});
    Script(static_cast<int32_t>(Appels.size()), Pas, Continuer);
  }
};

// Fixture for the edit walks. There are no fixed columns, so named column n lies in grid column n
// - 1, and five data rows follow one title row.
class MarcheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L.SetBorderStyle(bsNone);
    L.resize(320, 200);
    L.SetColCount(3);
    L.SetFixedCols(0);
    L.FixerNombreLignes(5, 0);
    L.SurSelection = [this](TVekCustomList*) { ++Selections; };
    L.OnDblClick = [this](TVekCustomList*) { ++DoubleClics; };
    L.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&L));
  }
  ListeAColonnes L;
  int Selections = 0, DoubleClics = 0;
};

TEST_F(MarcheTest, CreationParcourtLesColonnesEditablesEnBoucle) {
  L.SetVekOptions(AvecCreation);
  // Five data rows remain after the two fixed ones, in grid rows 2 to 6.
  L.SetRowCount(7);
  L.SetFixedRows(2);  // title row 0, creation row 1
  L.SelectionnerLigne(2);
  L.Ordre = {3, 1, 2};
  // The walk starts over as long as there is an editable column, so the script has to end it; here
  // the fifth edit does. The walk runs inside the mouse click and is finished when the click
  // returns.
  L.Script = [](int32_t n, int32_t&, bool& Continuer) { Continuer = n < 5; };
  const TListCoord Avant = L.Current();
  QTest::mouseClick(L.viewport(), Qt::LeftButton, {}, L.CellRect(1, 1).center());
  ASSERT_EQ(L.Appels.size(), 5u);
  const int32_t Colonnes[] = {2, 0, 2, 0, 2};  // ranks 3 -> col 3 (grid 2), 1 -> col 1 (grid 0); col 2 is not editable
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(L.Appels[i].Col, Colonnes[i]) << i;
    EXPECT_EQ(L.Appels[i].Row, 1) << i;
    EXPECT_TRUE(L.Appels[i].Edition) << i;
  }
  // Each cycle visits columns 3 and 1, so the five edits are 3, 1, then 3, 1, then 3: three cycles
  // started and three notifications.
  EXPECT_EQ(Selections, 3);  // the selection is emptied at the start of each cycle
  EXPECT_TRUE(Selection(L).empty());
  // The walk must put back what it borrowed: current cell, operation, global marker and range
  // selection option.
  EXPECT_EQ(L.Current(), Avant);
  EXPECT_EQ(L.OperationEnCours(), OperationAucune);
  EXPECT_FALSE(EditionListeEnCours);
  EXPECT_TRUE(L.Options() & goRangeSelect);

  // A step backwards before rank 1 starts a new cycle; no editable column ends the walk.
  L.Appels.clear();
  L.Script = [](int32_t n, int32_t& Pas, bool& Continuer) {
    // The first edit is at rank 1, so a step of -1 leaves the order and begins a new cycle at rank
    // 1, which is column 3 again, in grid column 2.
    Pas = -1;
    Continuer = n < 2;
  };
  QTest::mouseClick(L.viewport(), Qt::LeftButton, {}, L.CellRect(1, 1).center());
  ASSERT_EQ(L.Appels.size(), 2u);
  EXPECT_EQ(L.Appels[1].Col, 2);
  L.Editables = {false, false, false};
  L.Appels.clear();
  QTest::mouseClick(L.viewport(), Qt::LeftButton, {}, L.CellRect(1, 1).center());
  EXPECT_TRUE(L.Appels.empty());

  // A refused creation only clicks.
  int Clics = 0;
  L.OnClick = [&](TVekCustomList*) { ++Clics; };
  L.SurRequeteCreation = [](TVekCustomList*, TListCoord) { return false; };
  L.Editables = {true, true, true};
  QTest::mouseClick(L.viewport(), Qt::LeftButton, {}, L.CellRect(1, 1).center());
  EXPECT_TRUE(L.Appels.empty());
  EXPECT_EQ(Clics, 1);
}

// A double click edits the cell and then moves along its column by the step the script returns.
// The walk ends when the script stops it, when the step leaves the data rows, or at once if the
// column is not editable.
TEST_F(MarcheTest, ModificationDescendLaColonne) {
  L.SetVekOptions(AvecModification);
  struct Cas {
    const char* Nom;
    int32_t Ligne;  // grid row double-clicked
    int32_t Colonne;
    int32_t Pas;
    // Edits are numbered from 1, so 0 matches none and the walk has to end by itself: from row 5 a
    // step down passes the last row, and from row 1 a step up meets the title.
    int32_t Arret;  // the edit that ends the walk (0: none)
    std::vector<int32_t> Lignes;
  } const Table[] = {
      {"trois lignes", 2, 0, 1, 3, {2, 3, 4}},
      {"derniere ligne", 5, 2, 1, 0, {5}},
      {"premiere ligne en remontant", 1, 0, -1, 0, {1}},
      {"sur place", 3, 0, 0, 3, {3, 3, 3}},
      {"colonne non editable", 3, 1, 1, 0, {}},
  };
  for (const Cas& c : Table) {
    L.Appels.clear();
    DoubleClics = 0;
    L.Script = [&](int32_t n, int32_t& Pas, bool& Continuer) {
      Pas = c.Pas;
      if (n == c.Arret) Continuer = false;
    };
    const QPoint p = L.CellRect(c.Colonne, c.Ligne).center();
    // A single click comes before the double click, as with a real mouse. It selects the row,
    // which is why a column that is not editable still ends with that row selected.
    QTest::mouseClick(L.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(L.viewport(), Qt::LeftButton, {}, p);
    ASSERT_EQ(L.Appels.size(), c.Lignes.size()) << c.Nom;
    for (std::size_t i = 0; i < c.Lignes.size(); ++i) {
      EXPECT_EQ(L.Appels[i].Row, c.Lignes[i]) << c.Nom;
      EXPECT_EQ(L.Appels[i].Col, c.Colonne) << c.Nom;
    }
    // The selection follows the walk and rests on the last row edited: starting at row 2 and
    // stopping at the third edit leaves row 4, as no step is taken after the stop.
    const int32_t Derniere = c.Lignes.empty() ? c.Ligne : c.Lignes.back();
    EXPECT_EQ(Selection(L), std::vector<uint32_t>{static_cast<uint32_t>(Derniere)}) << c.Nom;
    EXPECT_EQ(DoubleClics, 1) << c.Nom;
    EXPECT_EQ(L.OperationEnCours(), OperationAucune) << c.Nom;
  }
}

TEST_F(MarcheTest, BarresIgnoreesPendantUneEdition) {
  L.SetVekOptions(AvecModification);
  L.FixerNombreLignes(100, 0);
  // Starts at -1 so that the comparison with 1 fails if the script was never run.
  int32_t HautPendant = -1;
  L.Script = [&](int32_t, int32_t&, bool& Continuer) {
    // Scrolling is attempted from inside the edit, where moving the rows would pull the edited
    // cell away from its place. The same call after the walk has to work, which shows that the
    // block is lifted.
    L.Defiler(false, SB_BOTTOM);
    HautPendant = L.TopRow();
    Continuer = false;
  };
  const QPoint p = L.CellRect(0, 2).center();
  QTest::mouseClick(L.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(L.viewport(), Qt::LeftButton, {}, p);
  EXPECT_EQ(HautPendant, 1);
  L.Defiler(false, SB_BOTTOM);
  EXPECT_GT(L.TopRow(), 1);
}

TEST_F(MarcheTest, ModificationRefuseeOuSansColonnes) {
  L.SetVekOptions(AvecModification);
  int Modifications = 0;
  L.SurModification = [&](TVekCustomList*) { ++Modifications; };
  // A refusal stops the walk before the first edit and before the modification notification, but
  // the double click itself is still reported.
  L.SurRequeteModification = [](TVekCustomList*, TListCoord) { return false; };
  L.Script = [](int32_t, int32_t&, bool& Continuer) { Continuer = false; };
  const QPoint p = L.CellRect(0, 3).center();
  QTest::mouseClick(L.viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(L.viewport(), Qt::LeftButton, {}, p);
  EXPECT_TRUE(L.Appels.empty());
  EXPECT_EQ(Modifications, 0);
  EXPECT_EQ(DoubleClics, 1);

  // A plain drawn list has no named columns: the walk only selects the row and leaves the
  // list in its modification state for the screen.
  TVekDrawList Simple;
  Simple.SetBorderStyle(bsNone);
  Simple.resize(320, 200);
  Simple.SetVekOptions(AvecModification);
  int Notifications = 0;
  Simple.SurSelection = [&](TVekCustomList*) { ++Notifications; };
  // Uses the counter that the refused walk above left at 0, so the 1 expected below comes from
  // this list.
  Simple.SurModification = [&](TVekCustomList*) { ++Modifications; };
  Simple.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Simple));
  const QPoint q = Simple.CellRect(2, 3).center();
  QTest::mouseClick(Simple.viewport(), Qt::LeftButton, {}, q);
  QTest::mouseDClick(Simple.viewport(), Qt::LeftButton, {}, q);
  EXPECT_EQ(Modifications, 1);
  EXPECT_EQ(Selection(Simple), std::vector<uint32_t>{3});
  EXPECT_EQ(Simple.Current(), (TListCoord{2, 3}));
  // Nothing ends the operation here, unlike the walks over named columns, which return to no
  // operation when they finish.
  EXPECT_EQ(Simple.OperationEnCours(), OperationModification);
  EXPECT_TRUE(Simple.Options() & goEditing);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

TEST_F(ListeTest, DefilementEtMiseEnVue) {
  Liste.FixerNombreLignes(100, 0);
  EXPECT_TRUE(Liste.verticalScrollBar()->isVisibleTo(&Liste));
  EXPECT_EQ(Liste.TopRow(), 1);
  Liste.Defiler(false, SB_BOTTOM);
  // The limit is computed from the list's present parameters rather than written as a number, so
  // the test does not depend on the height of the scroll bars.
  const ParametresGrille P = Liste.Parametres();
  EXPECT_EQ(Liste.TopRow(), TopRowMaximal(P, CalculerGeometrie(P)));
  // The bar works on a fixed scale from 0 to MaxDefilement instead of in rows, so the last page is
  // at its maximum whatever the number of rows.
  EXPECT_EQ(Liste.verticalScrollBar()->value(), MaxDefilement);
  Liste.Defiler(false, SB_TOP);
  EXPECT_EQ(Liste.TopRow(), 1);
  EXPECT_EQ(Liste.verticalScrollBar()->value(), 0);

  // Shrinking the list pulls the scroll position back.
  Liste.Defiler(false, SB_BOTTOM);
  Liste.FixerNombreLignes(5, 0);
  // Taken again after the change, because the highest possible top row depends on the row count.
  const ParametresGrille Q = Liste.Parametres();
  EXPECT_EQ(Liste.TopRow(), TopRowMaximal(Q, CalculerGeometrie(Q)));

  // With a creation row, the row just above the first shown one does not scroll.
  Liste.FixerNombreLignes(100, 0);
  Liste.SetVekOptions(AvecCreation);
  Liste.SetTopRow(2);
  Liste.RendreVisible({1, 1});
  // Row 1 is directly above top row 2 and is left hidden. From top row 3 it is two rows above, and
  // the list does scroll to it.
  EXPECT_EQ(Liste.TopRow(), 2);
  Liste.SetTopRow(3);
  Liste.RendreVisible({1, 1});
  EXPECT_EQ(Liste.TopRow(), 1);
  Liste.RendreVisible({1, 60});
  // A row below the page is brought in by the smallest scroll, so row 60 becomes the last fully
  // visible one.
  EXPECT_EQ(Liste.VisibleRowCount() + Liste.TopRow() - 1, 60);

  // MontrerSelection brings the first selected row into view.
  Liste.SelectionnerLigne(40);
  // The page now ends at row 60 and row 40 lies above it, so the list has to scroll back.
  Liste.MontrerSelection();
  EXPECT_LE(Liste.TopRow(), 40);
  EXPECT_GE(Liste.TopRow() + Liste.VisibleRowCount() - 1, 40);
}

// ---------------------------------------------------------------------------------------------
// Columns with the mouse

TEST_F(ListeTest, TailleEtDeplacementDesColonnes) {
  Liste.SetOptions(Liste.Options() | goColSizing | goColMoving);
  std::vector<std::pair<int, int>> Deplacements;
  Liste.OnColumnMoved = [&](TVekCustomList*, int De, int A) { Deplacements.emplace_back(De, A); };
  // Column 1 ends at 129: press 2 pixels left of it, release at a width of 100.
  QTest::mousePress(Liste.viewport(), Qt::LeftButton, {}, QPoint(127, 10));
  // The same button starts a resize near a column border and a move in the middle of a title; the
  // mode set on the press tells which.
  EXPECT_EQ(Liste.ModeSouris(), ModeTailleColonne);
  Deplacer(QPoint(163, 10));
  QTest::mouseRelease(Liste.viewport(), Qt::LeftButton, {}, QPoint(163, 10));
  EXPECT_EQ(Liste.ModeSouris(), ModeNormal);
  // The 2 pixels between press and border are kept during the drag. Column 1 starts at 65, so a
  // release at 163 gives 163 + 2 - 65 = 100.
  EXPECT_EQ(Liste.ColWidths(1), 100);
  // Released at a width of 1 pixel or less: nothing; at 5 pixels: the minimum width.
  QTest::mousePress(Liste.viewport(), Qt::LeftButton, {}, QPoint(163, 10));
  Deplacer(QPoint(64, 10));
  QTest::mouseRelease(Liste.viewport(), Qt::LeftButton, {}, QPoint(64, 10));
  // The release at 64 gives 64 + 2 - 65 = 1, so the width of 100 is kept.
  EXPECT_EQ(Liste.ColWidths(1), 100);
  QTest::mousePress(Liste.viewport(), Qt::LeftButton, {}, QPoint(163, 10));
  Deplacer(QPoint(68, 10));
  QTest::mouseRelease(Liste.viewport(), Qt::LeftButton, {}, QPoint(68, 10));
  // The release at 68 gives 68 + 2 - 65 = 5, which is accepted but raised to the minimum of 16.
  EXPECT_EQ(Liste.ColWidths(1), 16);

  // Moving column 1 onto column 3 moves its width with it and the current column follows.
  Liste.SetColWidths(1, 40);
  Liste.DeplacerCourante({1, 1}, true);
  // Computed after the width is set to 40, because that shifts the columns to the right. The press
  // in the middle of the title keeps clear of the borders that would start a resize.
  const int32_t X1 = Liste.CellRect(1, 0).center().x(), X3 = Liste.CellRect(3, 0).center().x();
  QTest::mousePress(Liste.viewport(), Qt::LeftButton, {}, QPoint(X1, 10));
  EXPECT_EQ(Liste.ModeSouris(), ModeDeplacementColonne);
  Deplacer(QPoint(X3, 10));
  QTest::mouseRelease(Liste.viewport(), Qt::LeftButton, {}, QPoint(X3, 10));
  EXPECT_EQ(Deplacements, (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_EQ(Liste.ColWidths(3), 40);
  // Columns 2 and 3 moved one place left, so position 1 now has the 64 pixels of the former column
  // 2.
  EXPECT_EQ(Liste.ColWidths(1), 64);
  EXPECT_EQ(Liste.Current().X, 3);
}

// ---------------------------------------------------------------------------------------------
// What the list looks like

TEST(ListeImage, TrenteLignesHuitColonnes) {
  TVekDrawList l;
  l.resize(560, 420);
  l.SetColCount(8);
  l.SetDefaultColWidth(80);
  // The widths add up to 40 + 7 * 80 = 600, more than the 560 of the widget, and 30 rows exceed
  // its height, so both scroll bars must show.
  l.SetColWidths(0, 40);
  l.FixerNombreLignes(30, 0);
  l.SelectionnerLigne(3);
  l.SelectionnerLigne(4);
  l.SelectionnerLigne(9);
  // Plays the part of the screen's cursor. Cell texts use it instead of the grid row, so the saved
  // picture would show wrong numbers if painting and cursor fell out of step.
  int Ligne = 0;
  l.SurAccederAuPremier = [&](TVekCustomList*, TListCoord c) {
    Ligne = c.Y;
    return true;
  };
  l.SurAvancer = [&](TVekCustomList*, TListCoord) {
    ++Ligne;
    return true;
  };
  l.OnDrawCell = [&](TVekCustomList* s, int c, int r, QRect& R, TListVekDrawState) {
    QString t;
    if (r == 0)
      t = c == 0 ? QStringLiteral("N°") : QStringLiteral("Colonne %1").arg(c);
    else if (c == 0)
      t = QString::number(r);
    else
      t = QStringLiteral("Élève %1-%2").arg(Ligne).arg(c);
    // The text starts 2 pixels inside the cell, which leaves the corner pixel tested below to the
    // background colour.
    QRect r2 = R.adjusted(2, 0, -2, 0);
    DessinerTexte(*s->Canvas(), r2, t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  };
  l.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
  const QImage Image = l.grab().toImage();
  // Names the folder for the picture. When it is unset or empty nothing is written and the checks
  // still run.
  const QByteArray Dossier = qgetenv("ESKOLAN_CAPTURES");
  if (!Dossier.isEmpty()) Image.save(QDir(QString::fromLocal8Bit(Dossier)).filePath(QStringLiteral("liste-30x8.png")));
  // The picture covers the whole widget with its border, while cell rectangles are relative to the
  // viewport, so this offset is added to them.
  const QPoint Decalage = l.viewport()->mapTo(&l, QPoint(0, 0));
  // Row 3 is among the selected rows and row 5 is not; the pixel one step inside the corner avoids
  // both the grid line and the text.
  EXPECT_EQ(Image.pixelColor(l.CellRect(2, 3).topLeft() + Decalage + QPoint(1, 1)), CouleurQt(clHighlight));
  EXPECT_EQ(Image.pixelColor(l.CellRect(2, 5).topLeft() + Decalage + QPoint(1, 1)), CouleurQt(clWindow));
  EXPECT_TRUE(l.verticalScrollBar()->isVisibleTo(&l));
  EXPECT_TRUE(l.horizontalScrollBar()->isVisibleTo(&l));
}

}  // namespace
