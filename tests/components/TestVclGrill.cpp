/*
 * Checks a grid control with a scrolling cell area and title bands above and to the left. Sizes
 * come first: cell width and height follow from the control's size once titles, bevels and scroll
 * bars are taken off. Mouse tests then record handler calls as text, so that their order is
 * compared along with their content. The last tests grab the cell area to force a paint, and check
 * the sequence of cursor handlers around the cells and the pixels of the separators.
 */
#include "VclGrill.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The thickness is asked of the style in use, so the expected widths hold on platforms with
// different scroll bars.
int Barre(const TCustomGrille& g) {
  return g.BoiteDefilement()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g.BoiteDefilement());
}

// A grid whose usable cell width is exactly Utile pixels (no vertical scroll bar).
void LargeurUtile(TCustomGrille& g, int Utile) {
  // Box width = Width - title width (30) - 2 x bevel (1) - 4.
  g.resize(Utile + 30 + 2 + 4, 300);
  // Qt holds back the resize event of a hidden widget until it is shown.
  g.show();
}

}  // namespace

// With 440 usable pixels, 7 columns get 440 / 7 = 62. A minimum of 70 rejects that: 440 / 70
// leaves 6 columns, widened to 440 / 6 = 73. A minimum of 500 exceeds the space, so no column
// counts as visible and the box is hidden.
TEST(VclGrill, LargeurDesCellulesSelonLesColonnesDemandees) {
  struct Cas {
    const char* Nom;
    int Visibles, Minimum;
    int Largeur, Colonnes;
  } cas[] = {
      {"7 colonnes", 7, 0, 62, 7},
      {"minimum 70", 7, 70, 73, 6},
      {"minimum plus large que tout", 7, 500, 500, 0},
      {"6 colonnes", 6, 0, 73, 6},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TCustomGrille g;
    // Six rows fit the six shown by default, which keeps the vertical bar away and the full 440
    // pixels usable.
    g.SetRowCount(6);
    g.SetColCount(7);
    g.SetVisibleCol(c.Visibles);
    g.SetMinColWidth(c.Minimum);
    LargeurUtile(g, 440);
    EXPECT_EQ(g.ColWidth(), c.Largeur);
    EXPECT_EQ(g.VisibleCol(), c.Colonnes);
    if (c.Colonnes > 0) {
      // The cell area spans the seven columns whatever number is visible, plus 2 pixels.
      EXPECT_EQ(g.ZoneCellules()->size(), QSize(7 * c.Largeur + 2, 6 * g.RowHeight() + 2));
      EXPECT_FALSE(g.BoiteDefilement()->isHidden());
    } else {
      EXPECT_TRUE(g.BoiteDefilement()->isHidden());
    }
  }
}

TEST(VclGrill, LaBarreVerticaleReduitLaLargeurUtile) {
  TCustomGrille g;  // 20 rows, 6 shown: a vertical bar
  LargeurUtile(g, 440);
  EXPECT_EQ(g.ColWidth(), (440 - Barre(g)) / 6);
  // The box shrinks to whole columns. With a 16-pixel bar, (440 - 16) / 6 = 70, so it is 420 + 2 +
  // 16 = 438 wide and the remainder stays outside.
  EXPECT_EQ(g.BoiteDefilement()->width(), g.ColWidth() * 6 + 2 + Barre(g));
  // Height: 300 - 30 - 2 - 4 = 264 usable, no horizontal bar.
  EXPECT_EQ(g.RowHeight(), 264 / 6);
  // 30 pixels of title plus 1 of bevel, in both directions.
  EXPECT_EQ(g.BoiteDefilement()->pos(), QPoint(31, 31));
}

TEST(VclGrill, ZeroColonneCacheLaBoite) {
  TCustomGrille g;
  g.resize(400, 300);
  g.show();
  g.SetColCount(7);
  // Scrolled away from the top so that the later check for 0 proves a reset.
  g.BoiteDefilement()->verticalScrollBar()->setValue(20);
  g.SetColCount(0);
  EXPECT_TRUE(g.BoiteDefilement()->isHidden());
  g.SetColCount(7);
  EXPECT_FALSE(g.BoiteDefilement()->isHidden());
  EXPECT_EQ(g.BoiteDefilement()->verticalScrollBar()->value(), 0);
  // A negative count is ignored and the former one stays.
  g.SetColCount(-3);
  EXPECT_EQ(g.ColCount(), 7);
}

namespace {

// Turns handler calls into text entries, coordinates as column then row. The handlers capture this
// object's address, so it must stay in place while the grid receives mouse input.
struct Journal {
  std::vector<std::string> Lignes;
  void Brancher(TCustomGrille& g) {
    g.SurGrilleMouseDown = [this](TCustomGrille*, Qt::MouseButton, Qt::KeyboardModifiers, int, int, TCoordonneeGrille c) {
      Lignes.push_back("down " + std::to_string(c.Col) + "," + std::to_string(c.Row));
    };
    g.SurGrilleMouseUp = [this](TCustomGrille*, Qt::MouseButton, Qt::KeyboardModifiers, int, int, TCoordonneeGrille) {
      Lignes.push_back("up");
    };
    g.SurRowSelectionChange = [this](TCustomGrille*, TCoordonneeGrille c) {
      Lignes.push_back("ligne " + std::to_string(c.Col) + "," + std::to_string(c.Row));
    };
    g.SurColSelectionChange = [this](TCustomGrille*, TCoordonneeGrille c) {
      Lignes.push_back("colonne " + std::to_string(c.Col) + "," + std::to_string(c.Row));
    };
  }
};

}  // namespace

TEST(VclGrill, SourisEtSelection) {
  TCustomGrille g;
  g.resize(400, 300);
  g.show();
  g.show();
  Journal j;
  j.Brancher(g);
  QWidget* cellules = g.ZoneCellules();
  // A few pixels inside column 2, row 1, away from the cell edges.
  const QPoint cellule21(2 * g.ColWidth() + 5, 1 * g.RowHeight() + 3);

  QTest::mouseClick(cellules, Qt::RightButton, {}, cellule21);
  EXPECT_TRUE(j.Lignes.empty());

  g.SetGrilleOption(go_RowSelection);
  QTest::mouseClick(cellules, Qt::LeftButton, {}, cellule21);
  // The selection is reported before the press itself, with -1 for the column because whole rows
  // are selected.
  EXPECT_EQ(j.Lignes, (std::vector<std::string>{"ligne -1,1", "down 2,1", "up"}));
  // Selections count from 1 and 0 means none: row index 1 reads as 2.
  EXPECT_EQ(g.LigneSelectionnee(), 2);
  EXPECT_EQ(g.ColonneSelectionnee(), 0);
  EXPECT_EQ(g.BoutonEnfonce(), 0);

  j.Lignes.clear();
  g.SetGrilleOption(go_Selection);
  QTest::mouseClick(cellules, Qt::LeftButton, {}, cellule21);
  // Row 1 is already selected by the previous click; the one selection entry is for the column and
  // carries both coordinates.
  EXPECT_EQ(j.Lignes, (std::vector<std::string>{"colonne 2,1", "down 2,1", "up"}));

  g.SetGrilleOption(go_ColSelection);
  // Changing the option alone changes what is reported: the row now reads 0 while column index 2
  // stays, read as 3.
  EXPECT_EQ(g.LigneSelectionnee(), 0);
  EXPECT_EQ(g.ColonneSelectionnee(), 3);

  // A press on the row titles selects only with go_RowSelection or go_Selection.
  j.Lignes.clear();
  QTest::mouseClick(g.CadreLignes()->Bande, Qt::LeftButton, {}, QPoint(5, 3 * g.RowHeight() + 2));
  EXPECT_TRUE(j.Lignes.empty());
  g.SetGrilleOption(go_Selection);
  QTest::mouseClick(g.CadreLignes()->Bande, Qt::LeftButton, {}, QPoint(5, 3 * g.RowHeight() + 2));
  // The column is still 2 although the press was on a row title, and such a press adds no "down"
  // or "up" entry.
  EXPECT_EQ(j.Lignes, (std::vector<std::string>{"ligne 2,3"}));
  // A press with Shift on the first column's title leaves the selected column as it was.
  QTest::mouseClick(g.CadreColonnes()->Bande, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
  EXPECT_EQ(g.ColonneSelectionnee(), 3);
}

TEST(VclGrill, CelluleEnPointBornee) {
  TCustomGrille g;
  g.resize(400, 300);
  g.show();
  const struct {
    QPoint Point;
    TCoordonneeGrille Attendue;
  } cas[] = {{{0, 0}, {0, 0}}, {{-5, -5}, {0, 0}}, {{100000, 100000}, {5, 19}}, {{g.ColWidth(), 0}, {1, 0}}};
  // Points outside are brought back to the nearest cell, here up to column 5, row 19. The pixel at
  // x = ColWidth() already belongs to column 1.
  for (const auto& c : cas) EXPECT_EQ(g.CelluleEnPoint(c.Point.x(), c.Point.y()), c.Attendue);
}

TEST(VclGrill, TitresSurLesLignesAvecCaBarre) {
  TCustomGrille g;
  g.SetRowCount(6);
  LargeurUtile(g, 440);
  TCadreLibelles* cadre = g.CadreColonnes();
  // Taken before the switch, since the checks measure the shift from the default layout.
  const int avantGauche = cadre->PanneauInterieur->x(), avantLargeur = cadre->Bande->width();
  g.SetHorzCadreAdjust(caBarre);
  // Six columns have seven vertical boundaries: a seventh title and a shift of half a column to
  // the left centre the titles on those lines instead of on the cells.
  EXPECT_EQ(cadre->PanneauInterieur->x(), avantGauche - g.ColWidth() / 2);
  EXPECT_EQ(cadre->PanneauInterieur->width(), 7 * g.ColWidth());
  EXPECT_EQ(cadre->Bande->width(), avantLargeur + g.ColWidth());
}

TEST(VclGrill, CurseursEtCellulesPeintes) {
  TCustomGrille g;
  g.SetColCount(2);
  g.SetRowCount(2);
  g.SetVisibleCol(2);
  g.SetVisibleRow(2);
  g.resize(200, 150);
  g.show();
  std::vector<std::string> j;
  g.SurSauverPointeursLigne = [&](QWidget*) { j.push_back("SL"); };
  g.SurSauverPointeursColonne = [&](QWidget*) { j.push_back("SC"); };
  g.SurAccederAuPremierLigne = [&](QWidget*, TCoordonneeGrille c) { j.push_back("PL" + std::to_string(c.Row)); };
  g.SurAccederAuPremierColonne = [&](QWidget*, TCoordonneeGrille c) { j.push_back("PC" + std::to_string(c.Col)); };
  g.SurAvancerLigne = [&](QWidget*, TCoordonneeGrille c) { j.push_back("AL" + std::to_string(c.Row)); };
  g.SurAvancerColonne = [&](QWidget*, TCoordonneeGrille c) { j.push_back("AC" + std::to_string(c.Col)); };
  g.SurRestaurerPointeursLigne = [&](QWidget*) { j.push_back("RL"); };
  g.SurRestaurerPointeursColonne = [&](QWidget*) { j.push_back("RC"); };
  g.OnDrawCell = [&](QWidget*, int c, int r, QPainter&, QRect) { j.push_back(std::to_string(c) + std::to_string(r)); };
  g.ZoneCellules()->grab();
  // Row cursors are saved and placed before column cursors. Going to the next row does not save or
  // place the columns again: AC0 moves them back to column 0. Restoring follows the order of
  // saving, rows first.
  EXPECT_EQ(j, (std::vector<std::string>{"SL", "PL0", "SC", "PC0", "00", "AC1", "10", "AL1", "AC0", "01", "AC1", "11",
                                         "RL", "RC"}));
  // Drops the first paint's entries; giving columns priority must then yield the same sequence
  // with the two roles swapped.
  j.clear();
  g.SetPrioriteAffichage(paColonnes);
  g.ZoneCellules()->grab();
  EXPECT_EQ(j, (std::vector<std::string>{"SC", "PC0", "SL", "PL0", "00", "AL1", "01", "AC1", "AL0", "10", "AL1", "11",
                                         "RC", "RL"}));
}

TEST(VclGrill, SeparateursParDefautTiretPuisPlein) {
  TCustomGrille g;
  g.SetColCount(4);
  g.SetRowCount(4);
  g.SetVisibleCol(4);
  g.SetVisibleRow(4);
  g.SetLinesColor(clRed);
  g.SetGrilleColor(clWhite);
  // 36 is the 30 pixels of titles, 2 of bevels and 4 more taken off by the layout, which leaves
  // cells of 50 x 30.
  g.resize(4 * 50 + 36, 4 * 30 + 36);
  g.show();
  const QImage image = g.ZoneCellules()->grab().toImage();
  const int l = g.ColWidth(), h = g.RowHeight();
  auto rouge = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::red); };
  // First boundary: dashes centred in each column; second: a full line.
  EXPECT_TRUE(rouge(l / 2, h));
  EXPECT_FALSE(rouge(3, h));
  EXPECT_TRUE(rouge(3, 2 * h));
  EXPECT_TRUE(rouge(l / 2, 2 * h));
  // The full line has a black row of pixels right under the red one.
  EXPECT_EQ(image.pixelColor(3, 2 * h + 1), QColor(Qt::black));
  g.grab().save(u"/tmp/grille.png"_s);
}
