// A grid of equal cells painted by its owner, with a frame of column titles above and one of
// row titles on the left that scroll with the cells, row and column selection shown in the
// titles, grouping separators and cell-level mouse events.
#pragma once

#include "VekPanel.h"

#include <QPointer>
#include <QScrollArea>
#include <QStringList>

#include <cstdint>
#include <functional>

// A cell position counted from 0. In the selection events -1 on an axis means that nothing is
// selected there.
struct TCoordonneeGrille {
  int32_t Col = 0;
  int32_t Row = 0;
  bool operator==(const TCoordonneeGrille&) const = default;
};

// The axes that may hold a selection; go_Selection allows a row and a column at the same time.
enum TGrilleOption : uint8_t { go_NoSelection, go_RowSelection, go_ColSelection, go_Selection };
// Where a title sits in its cell. caBarre instead centres titles on the lines between cells, so n
// cells take n + 1 titles.
enum TCadreAdjust : uint8_t { caBarre, caLeft, caCenter, caRight };
// Scoped: the list grid's scroll-bar styles use the same names.
enum class TCadreStyle : uint8_t { ssHorizontal, ssVertical };
// The axis walked by the outer loop of a paint, which decides the cursor that advances once per
// cell.
enum TPrioriteAffichage : uint8_t { paLignes, paColonnes };
enum TDirectionStyle : uint8_t { dsLignes = 1, dsColonnes = 2 };
using TSeparateurGrille = uint8_t;

class TCustomGrille;
class TGrille;

using TGrilleNotifyEvent = std::function<void(TCustomGrille* Sender)>;
// The cell area is the Sender of the drawing, cursor and separator events.
using TGrilleDrawCellEvent = std::function<void(QWidget* Sender, int Col, int Row, QPainter& Canvas, QRect Rect)>;
using TSauveRestaureEvent = std::function<void(QWidget* Sender)>;
using TAccederEvent = std::function<void(QWidget* Sender, TCoordonneeGrille CellCourante)>;
using TGrilleMouseEvent = std::function<void(TCustomGrille* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                             int X, int Y, TCoordonneeGrille CoordonneesGrille)>;
using TGrilleMouseMoveEvent =
    std::function<void(TCustomGrille* Sender, Qt::KeyboardModifiers Shift, int X, int Y, TCoordonneeGrille CoordonneesGrille)>;
using TGrilleSelectionEvent = std::function<void(TCustomGrille* Sender, TCoordonneeGrille CoordonneesGrille)>;
using TSeparateurGrilleEvent =
    std::function<TSeparateurGrille(QWidget* Sender, TDirectionStyle ADirection, TCoordonneeGrille ACoordonnees)>;

// The strip on which the titles are painted.
class TShapeLibelles : public TVekCustomPanel {
  Q_OBJECT

 public:
  TShapeLibelles(class TCadreLibelles* Cadre, QWidget* Parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  // Gives access to the grid and to the titles, orientation and adjustment that the painting and
  // the clicks depend on.
  TCadreLibelles* FCadre;
};

// A frame of titles: column titles (Orientation 1) or row titles (2).
class TCadreLibelles : public TVekCustomPanel {
  Q_OBJECT

 public:
  TCadreLibelles(TCustomGrille* Grille, QWidget* Parent);
  TCustomGrille* Grille;
  // The fixed window that clips the strip; it covers just the visible cells, plus one under
  // caBarre.
  TVekPanel* PanneauInterieur = nullptr;
  // As long as the whole cell area and moved with it, so title positions on it do not depend on
  // scrolling.
  TShapeLibelles* Bande = nullptr;
  // Title i of the grid, counted from 1, is Titres[i - 1]. Writing the list directly repaints
  // nothing; SetTitreColonnes and SetTitreLignes also update the strip.
  QStringList Titres;
  uint8_t Orientation() const { return FOrientation; }
  TCadreAdjust Ajustement() const { return FAjustement; }
  bool Transparent() const { return FTransparent; }
  void SetOrientation(uint8_t v);
  void SetAjustement(TCadreAdjust v);
  void SetTransparent(bool v);
  // Places the inner panel and the strip so that the titles follow the cells.
  void PlacerTitres();

 protected:
  void PreResize() override;

 private:
  uint8_t FOrientation = 1;
  TCadreAdjust FAjustement = caLeft;
  bool FTransparent = false;
};

// Holds the cell area and reports movements of either scroll bar through the grid's
// OnTopLeftChanged.
class TGrilleScrollBox : public QScrollArea {
  Q_OBJECT

 public:
  TGrilleScrollBox(TCustomGrille* Grille, QWidget* Parent);
  TCustomGrille* Grille;
};

// The cell area, child of the scroll box.
class TGrille : public QWidget {
  Q_OBJECT

 public:
  TGrille(TCustomGrille* Grille, QWidget* Parent);
  TCustomGrille* Grille;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void moveEvent(QMoveEvent*) override;
};

// The owner sets the counts and callbacks; the grid keeps no cell contents and asks for them at
// each paint. Cell sizes follow from the room available, the visible counts and the minimum sizes.
class TCustomGrille : public TVekCustomPanel {
  Q_OBJECT

 public:
  explicit TCustomGrille(QWidget* Parent = nullptr);
  ~TCustomGrille() override;

  bool CellulesAvantLignes() const { return FCellulesAvantLignes; }
  void SetCellulesAvantLignes(bool v);
  void SetGrilleCursor(const QCursor& c);
  TGrilleOption GrilleOption() const { return FGrilleOption; }
  // Drops a row or column selection that the new option no longer allows.
  void SetGrilleOption(TGrilleOption v);
  bool Cell3D() const { return FCell3D; }
  void SetCell3D(bool v);
  int CellulesParLigne() const { return FCellulesParLigne; }
  int CellulesParColonne() const { return FCellulesParColonne; }
  void SetCellulesParLigne(int v);
  void SetCellulesParColonne(int v);
  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }
  void SetColCount(int v);
  void SetRowCount(int v);
  int ColWidth() const { return FColWidth; }
  int RowHeight() const { return FRowHeight; }
  void SetColWidth(int v);
  void SetRowHeight(int v);
  int MinColWidth() const { return FMinColWidth; }
  int MinRowHeight() const { return FMinRowHeight; }
  void SetMinColWidth(int v);
  void SetMinRowHeight(int v);
  // The counts in effect after layout, which a minimum cell size can bring below those requested.
  int VisibleCol() const { return FVisibleCol; }
  int VisibleRow() const { return FVisibleRow; }
  // Values below 1 are ignored, as the count divides the available width; an accepted one scrolls
  // back to the origin.
  void SetVisibleCol(int v);
  void SetVisibleRow(int v);
  int GrilleBevelWidth() const { return FGrilleBevelWidth; }
  void SetGrilleBevelWidth(int v);
  TCouleur GrilleColor() const { return FGrilleColor; }
  void SetGrilleColor(TCouleur v);
  TCouleur LinesColor() const { return FLinesColor; }
  void SetLinesColor(TCouleur v);
  TCadreStyle CadrePrioritaire() const { return FCadrePrioritaire; }
  void SetCadrePrioritaire(TCadreStyle v);
  void SetHorzCadreAdjust(TCadreAdjust v);
  void SetVertCadreAdjust(TCadreAdjust v);
  void SetTitreColonnes(const QStringList& v);
  void SetTitreLignes(const QStringList& v);
  int EpaisseurTitreColonnes() const;
  int EpaisseurTitreLignes() const;
  void SetEpaisseurTitreColonnes(int v);
  void SetEpaisseurTitreLignes(int v);
  void SetTitreColonnesTransparent(bool v);
  void SetTitreLignesTransparent(bool v);
  int MargeDroite() const { return FMargeDroite; }
  int MargeBasse() const { return FMargeBasse; }
  void SetMargeDroite(int v);
  void SetMargeBasse(int v);
  TPrioriteAffichage PrioriteAffichage() const { return FPrioriteAffichage; }
  void SetPrioriteAffichage(TPrioriteAffichage v);

  // Counted from 1, with 0 for no selection, unlike the coordinates in the events.
  int LigneSelectionnee() const { return FLigneSelectionnee; }
  int ColonneSelectionnee() const { return FColonneSelectionnee; }
  uint8_t BoutonEnfonce() const { return FBoutonEnfonce; }
  void SelectionnerLigne(int i);
  void SelectionnerColonne(int j);
  // Takes a point on the cell area, scrolled part included, and returns the nearest cell when the
  // point lies outside the cells.
  TCoordonneeGrille CelluleEnPoint(int X, int Y) const;
  void FaireDefiler(TCoordonneeGrille Cellule);
  // The pixel rectangle of a cell on the cell area.
  QRect RectangleCellule(int c, int r) const;
  // Invalidates the cells of a rectangle given in cell coordinates.
  void InvaliderCellules(const QRect& Cellules);
  // Repaints the cells synchronously, before returning to the caller.
  void RafraichirGrille();
  // Recomputes sizes, scroll bars and title positions; a call made while a layout is running has
  // no effect.
  void DisposerGrille();

  TVekPanel* PanneauInterieur() const { return FPanneau; }
  TCadreLibelles* CadreColonnes() const { return FCadreColonnes; }
  TCadreLibelles* CadreLignes() const { return FCadreLignes; }
  TGrilleScrollBox* BoiteDefilement() const { return FBoite; }
  TGrille* ZoneCellules() const { return FCellules; }

  // Called for cells that meet the repainted region, with the painter of the running paint event.
  // Rect is exactly one cell and starts at pixel 0 for the first.
  TGrilleDrawCellEvent OnDrawCell;
  TGrilleNotifyEvent OnPrePaint, OnPostPaint, OnExit, OnClick, OnTopLeftChanged;
  // The cursor events of a paint run in the order save, first, advance, restore, so that the owner
  // can step through its data instead of searching for each cell. They cover cells that are not
  // redrawn too.
  TSauveRestaureEvent SurSauverPointeursLigne, SurSauverPointeursColonne;
  TAccederEvent SurAccederAuPremierLigne, SurAccederAuPremierColonne, SurAvancerLigne, SurAvancerColonne;
  TSauveRestaureEvent SurRestaurerPointeursLigne, SurRestaurerPointeursColonne;
  TGrilleMouseEvent SurGrilleMouseDown, SurGrilleMouseUp;
  TGrilleMouseMoveEvent SurGrilleMouseMove;
  TGrilleSelectionEvent SurRowSelectionChange, SurColSelectionChange;
  // Returns 0 for a full line ahead of the given cell and another value for a dashed one. When
  // unset, the group sizes decide.
  TSeparateurGrilleEvent SurRequeteSeparateurGrille;

 protected:
  // OnPreResize and OnPostResize come around the inner panel's realignment, after the relayout.
  void PreResize() override {}
  void PostResize() override {}
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;
  void focusOutEvent(QFocusEvent*) override;

 private:
  // The child widgets call back into the private painting and mouse methods, and the title frames
  // read Biseau.
  friend class TGrille;
  friend class TShapeLibelles;
  friend class TCadreLibelles;
  void PeindreCellules(QPainter& p, const QRect& Clip);
  void PeindreSeparateurs(QPainter& p, TDirectionStyle Direction);
  void PeindreTitres(QPainter& p, TCadreLibelles* Cadre);
  void PlacerBoite(int b);
  void DefilerAuDebut();
  void AppuiCellules(QMouseEvent* e);
  void MouvementCellules(QMouseEvent* e);
  void RelacheCellules(QMouseEvent* e);
  int Biseau() const;

  TVekPanel* FPanneau = nullptr;
  TCadreLibelles* FCadreColonnes = nullptr;
  TCadreLibelles* FCadreLignes = nullptr;
  TGrilleScrollBox* FBoite = nullptr;
  TGrille* FCellules = nullptr;
  // Set to 1 by a press on the cells and back to 0 once SurGrilleMouseUp has run; while it is 1,
  // moves scroll the grid.
  uint8_t FBoutonEnfonce = 0;
  TGrilleOption FGrilleOption = go_NoSelection;
  int FLigneSelectionnee = 0, FColonneSelectionnee = 0;
  bool FCell3D = true, FCellulesAvantLignes = true;
  // Cells per group between full separators: by default every second horizontal line is full and
  // the one between is dashed, while the vertical lines are all full.
  int FCellulesParLigne = 2, FCellulesParColonne = 1;
  int FMargeDroite = 0, FMargeBasse = 0, FMinColWidth = 0, FMinRowHeight = 0;
  int FColWidth = 50, FRowHeight = 10;
  // The requested counts are kept apart from those in effect, because each layout starts again
  // from the request.
  int FVisibleColDemande = 6, FVisibleRowDemande = 6, FVisibleCol = 6, FVisibleRow = 6;
  int FColCount = 6, FRowCount = 20;
  int FGrilleBevelWidth = 1;
  TCouleur FLinesColor = clWhite, FGrilleColor = clBtnFace;
  TCadreStyle FCadrePrioritaire = TCadreStyle::ssHorizontal;
  TPrioriteAffichage FPrioriteAffichage = paLignes;
  // Raised for the length of a layout, to stop the resizes it causes from starting another.
  bool FEnDisposition = false;
};

// The smallest rectangle holding both.
QRect ReunirRectangles(const QRect& a, const QRect& b);
