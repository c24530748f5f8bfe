// Pixel geometry of the list grid: zones, hit tests, cell rectangles, scroll ranges and
// positions, the largest top-left, column sizing zones and row/column moves. Pure code:
// it works from a snapshot of the grid's properties and its client size, without a widget.
#pragma once

#include <QRect>

#include <cstdint>
#include <span>
#include <vector>

// A grid cell: X = column, Y = row, both 0-based.
struct TListCoord {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TListCoord&, const TListCoord&) = default;
};

// Grid options (one bit each).
using TListOptions = uint16_t;
enum TListOption : TListOptions {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goRowSizing = 1u << 5,
  goColSizing = 1u << 6,
  goRowMoving = 1u << 7,
  goColMoving = 1u << 8,
  goEditing = 1u << 9,
  goTabs = 1u << 10,
  goThumbTracking = 1u << 11,
};

// Scroll-bar range of a bar that moves by cells.
constexpr int32_t MaxDefilement = 0x7FFF;

// What the geometry depends on. The width and height arrays may be empty (every column
// DefaultColWidth wide, every row DefaultRowHeight high).
struct ParametresGrille {
  int32_t ColCount = 5, RowCount = 5;
  int32_t FixedCols = 1, RightFixedCols = 0, FixedRows = 1;
  int32_t DefaultColWidth = 64, DefaultRowHeight = 24;
  std::span<const int32_t> ColWidths, RowHeights;
  int32_t ListLineWidth = 1;
  TListOptions Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  int32_t W = 0, H = 0;  // client size
  TListCoord TopLeft{1, 1};

  int32_t Largeur(int32_t Col) const;
  int32_t Hauteur(int32_t Row) const;
  int32_t DerniereColonneDefilante() const { return ColCount - RightFixedCols - 1; }
};

// The values worked out from the parameters; nothing of it is stored by the list.
struct GeometrieListe {
  int32_t LV = 0, LH = 0;      // vertical and horizontal line widths
  int32_t XF = 0, YF = 0;      // ends of the left fixed columns and of the fixed rows
  int32_t XR = 0;              // start of the right fixed columns
  int32_t XFinDroite = 0;      // end of the last right fixed column
  int32_t XG = 0, YG = 0;      // grid boundaries of the scrolling part
  int32_t DerniereColonne = 0; // last fully visible scrolling column
  int32_t DerniereLigne = 0;   // last fully visible scrolling row
};

GeometrieListe CalculerGeometrie(const ParametresGrille& P);

// The cell under a client point, (-1, -1) outside every cell.
TListCoord CelluleEnPoint(const ParametresGrille& P, const GeometrieListe& G, int32_t X, int32_t Y);

// A cell's client rectangle (without its lines, or with them for invalidation); empty when
// the cell is not visible.
QRect RectangleCellule(const ParametresGrille& P, const GeometrieListe& G, int32_t Col, int32_t Row,
                       bool AvecLignes = false);
// The rectangle over a range of cells (corners in any order), with lines; empty when no part shows.
QRect RectangleCellules(const ParametresGrille& P, const GeometrieListe& G, TListCoord A, TListCoord B);

// The smallest LeftCol (TopRow) from which the columns (rows) up to the target still fit.
int32_t PlusGrandeColonneGauche(const ParametresGrille& P, const GeometrieListe& G, int32_t Col);
int32_t PlusGrandeLigneHaut(const ParametresGrille& P, const GeometrieListe& G, int32_t Row);
// The largest possible LeftCol and TopRow (never below the fixed counts).
int32_t LeftColMaximal(const ParametresGrille& P, const GeometrieListe& G);
int32_t TopRowMaximal(const ParametresGrille& P, const GeometrieListe& G);

// Scroll-bar ranges (0 .. max) and positions.
int32_t MaxDefilementHorizontal(const ParametresGrille& P, const GeometrieListe& G);
int32_t MaxDefilementVertical(const ParametresGrille& P, const GeometrieListe& G);
// Position for a cell-scrolled bar: 0 when the bar has nothing to scroll.
int32_t PositionDefilement(int32_t Valeur, int32_t Fixes, int32_t Maximum);
// A single-column list scrolls in pixels.
inline bool DefilementEnPixels(const ParametresGrille& P) { return P.ColCount == 1; }

// Scroll-bar commands.
enum CommandeDefilement : uint8_t {
  SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8,
};
// The new LeftCol (Horizontal) or TopRow after a scroll command, held within the fixed
// count and the largest value.
int32_t ValeurApresDefilement(const ParametresGrille& P, const GeometrieListe& G, bool Horizontal,
                              CommandeDefilement Commande, int32_t Position);
// The new pixel offset of a single-column list, held within 0 .. its width - W.
int32_t DecalageApresDefilement(const ParametresGrille& P, int32_t Decalage, CommandeDefilement Commande,
                                int32_t Position, int32_t LargeurZero);

// Number of fully visible scrolling rows, at least 1 (the page of the keys).
int32_t LignesParPage(const ParametresGrille& P, const GeometrieListe& G);

// Start of a column (row) in client pixels for the given top-left, ignoring visibility.
int32_t DebutColonne(const ParametresGrille& P, const GeometrieListe& G, int32_t Col);
int32_t DebutLigne(const ParametresGrille& P, const GeometrieListe& G, int32_t Row);

// A press in a column-sizing zone: the column, the sizing line position and the grab offset.
struct ZoneTaille {
  bool Trouvee = false;
  int32_t Colonne = -1;
  int32_t Position = 0;
  int32_t Decalage = 0;
};
ZoneTaille ChercherZoneTaille(const ParametresGrille& P, const GeometrieListe& G, int32_t X, int32_t Y);
// Width given to the sized column when the sizing line is released at Position.
int32_t LargeurApresTaille(const ParametresGrille& P, const GeometrieListe& G, int32_t Colonne, int32_t Position);

// A coordinate after an entry moved from Index to Position.
int32_t AjusterApresDeplacement(int32_t Valeur, int32_t Index, int32_t Position);
// Moves entry Index to Position, the entries between shifting by one.
template <typename T>
void DeplacerEntree(std::vector<T>& v, int32_t Index, int32_t Position) {
  if (Index < 0 || Position < 0 || Index >= static_cast<int32_t>(v.size()) ||
      Position >= static_cast<int32_t>(v.size()) || Index == Position)
    return;
  T e = v[static_cast<std::size_t>(Index)];
  v.erase(v.begin() + Index);
  v.insert(v.begin() + Position, e);
}
