// The owner-drawn virtual list grid: it holds no data, paints its rows by asking the screen to
// position its own cursor on each visible row, keeps a selection of data-row numbers and submits
// every change to the screen as a request. TVekDrawList publishes it as events.
#pragma once

#include "AjustementTexte.h"
#include "Longset.h"
#include "VCLEvenements.h"
#include "VCLGraphique.h"
#include "VCLListeGeometrie.h"
#include "VekPanel.h"

#include <QAbstractScrollArea>
#include <QBrush>
#include <QPen>
#include <QString>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <stdexcept>
#include <vector>

class QTimer;

// Index and count errors of the grid.
class EInvalidListOperation : public std::runtime_error {
 public:
  explicit EInvalidListOperation(const QString& Message)
      : std::runtime_error(Message.toStdString()), FMessage(Message) {}
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};

using TVekOptions = uint8_t;
enum TVekOption : TVekOptions {
  AvecMultiSelec = 1u << 0,
  AvecCreation = 1u << 1,
  AvecSuppression = 1u << 2,
  AvecModification = 1u << 3,
  SansSelection = 1u << 4,
  AvecToggle = 1u << 5,
  AvecDeplacement = 1u << 6,
};

enum TCreateBitmap : uint8_t { cbNone = 0, cbIndicators = 1, cbPlus = 2 };
enum TScrollStyle : uint8_t { ssNone = 0, ssHorizontal = 1, ssVertical = 2, ssBoth = 3 };

// Cell state handed to the drawing routines.
using TListVekDrawState = uint8_t;
constexpr TListVekDrawState gdSelected = 1u << 0;
constexpr TListVekDrawState gdFixed = 1u << 1;

// Shift state of a key or mouse event.
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1u << 0, ssAlt = 1u << 1, ssCtrl = 1u << 2, ssLeft = 1u << 3, ssRight = 1u << 4,
                      ssMiddle = 1u << 5, ssDouble = 1u << 6;
enum TMouseButton : uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

enum TModeSouris : uint8_t { ModeNormal, ModeTailleLigne, ModeTailleColonne, ModeDeplacementLigne, ModeDeplacementColonne };
enum TOperationListe : uint8_t { OperationAucune, OperationCreation, OperationModification, OperationSuppression, OperationDeplacement };

// Shift state of the last key or mouse event in any list grid.
extern TShiftState EtatTouchesListe;
// True while a column edit procedure started by a walk runs.
extern bool EditionListeEnCours;
// What the list needs of the in-place editors, installed by them: whether an edit runs, and
// ending the running simple field with validation (true when there was one).
bool TesterSaisieEnCours();
bool TerminerChampSimpleEnCours();
// Whether an entry was ended by a press on a validating button whose click has not run yet.
bool ClicDeValidationEnAttente();
// A command ended the running entry and waits for its value: the walk stops after that cell
// instead of opening the next one. Set by the command, cleared by the walk it stops or when the
// command runs.
void FixerCommandeApresSaisie(bool EnAttente);
bool CommandeApresSaisie();

class TVekCustomList;
using TRequeteEvent = std::function<bool(TVekCustomList* Sender, TListCoord Cellule)>;
using TSelectEvent = std::function<void(TVekCustomList* Sender)>;
using TCreationEvent = std::function<bool(TVekCustomList* Sender)>;
using TDeplacementEvent = std::function<void(TVekCustomList* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TChaineEvent = std::function<QString(TVekCustomList* Sender, int ACol, int ARow)>;
using TColorEvent = std::function<void(TVekCustomList* Sender, TCouleur& CouleurFond, TCouleur& CouleurForme)>;
using TParseurEvent = std::function<int(TVekCustomList* Sender, const QString& Chaine)>;
using TSizeEvent = std::function<void(TVekCustomList* Sender, int Numero)>;
using THintEvent = std::function<QString(TVekCustomList* Sender, int ACol, int ARow)>;
using TMovedEvent = std::function<void(TVekCustomList* Sender, int FromIndex, int ToIndex)>;
using TTopLeftEvent = std::function<void(TVekCustomList* Sender, TListCoord OldTopLeft, TListCoord NewTopLeft)>;
using TSelectCellEvent = std::function<void(TVekCustomList* Sender, int Col, int Row, bool& CanSelect)>;
using TVekDrawCellEvent = std::function<void(TVekCustomList* Sender, int Col, int Row, QRect& Rect, TListVekDrawState State)>;
using TMouseEvent = std::function<void(TVekCustomList* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TVekCustomList* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TVekCustomList* Sender, int& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TVekCustomList* Sender, QChar& Key)>;

class TVekCustomList : public QAbstractScrollArea {
 public:
  explicit TVekCustomList(QWidget* Parent = nullptr);
  ~TVekCustomList() override;

  // Properties.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  TCouleur Color() const { return FColor; }
  void SetColor(TCouleur v);
  int32_t ColCount() const { return FColCount; }
  void SetColCount(int32_t v);
  int32_t RowCount() const { return FRowCount; }
  void SetRowCount(int32_t v);
  int32_t DefaultMinColWidth() const { return FDefaultMinColWidth; }
  void SetDefaultMinColWidth(int32_t v);
  int32_t DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int32_t v);
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int32_t v);
  bool DefaulTVekDrawing = true;
  bool Editable = true;
  bool Ctl3D = true;
  bool ShowVekHint = false;
  bool ShowVekLigne = false;
  TCouleur CreateColor() const { return FCreateColor; }
  void SetCreateColor(TCouleur v);
  TCouleur FixedColor() const { return FFixedColor; }
  void SetFixedColor(TCouleur v);
  int32_t FixedRows() const { return FFixedRows; }
  void SetFixedRows(int32_t v);
  int32_t FixedCols() const { return FFixedCols; }
  void SetFixedCols(int32_t v);
  int32_t RightFixedCols() const { return FRightFixedCols; }
  void SetRightFixedCols(int32_t v);
  int32_t ListLineWidth() const { return FListLineWidth; }
  void SetListLineWidth(int32_t v);
  TVekOptions VekOptions() const { return FVekOptions; }
  void SetVekOptions(TVekOptions v);
  TListOptions Options() const { return FOptions; }
  void SetOptions(TListOptions v);
  TCreateBitmap CreateBitmap() const { return FCreateBitmap; }
  void SetCreateBitmap(TCreateBitmap v);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle v);
  int32_t VisibleColCount() const;
  int32_t VisibleRowCount() const;
  int32_t ColWidths(int32_t i) const;
  void SetColWidths(int32_t i, int32_t w);
  // The first columns' widths at once: the bars and the listeners are told once.
  void FixerLargeursColonnes(const std::vector<int32_t>& Largeurs);
  int32_t RowHeights(int32_t i) const;
  void SetRowHeights(int32_t i, int32_t h);
  int32_t TopRow() const { return FTopLeft.Y; }
  void SetTopRow(int32_t v) { FixerHautGauche(FTopLeft.X, v); }
  int32_t LeftCol() const { return FTopLeft.X; }
  void SetLeftCol(int32_t v) { FixerHautGauche(v, FTopLeft.Y); }
  TListCoord TopLeft() const { return FTopLeft; }
  TListCoord Current() const { return FCurrent; }
  TListCoord Anchor() const { return FAnchor; }
  TModeSouris ModeSouris() const { return FModeSouris; }
  TOperationListe OperationEnCours() const { return FOperation; }
  bool FantomeAffiche() const { return FFantomeAffiche; }
  bool AideAffichee() const { return FAideAffichee; }
  bool EditionEnCours() const { return FEditionEnCours; }
  // Whether the cell being edited is the one the user opened, not one a walk moved on to.
  bool PremiereCelluleParcours() const { return FPremiereCellule; }
  int32_t DecalagePixels() const { return FDecalagePixels; }

  // Events.
  TRequeteEvent SurRequeteCreation, SurRequeteModification, SurRequeteSuppression, SurRequeteDeplacement,
      SurRequeteSelection;
  TSelectEvent SurSauverPointeurs, SurRestaurerPointeurs;
  TRequeteEvent SurAccederAuPremier, SurAvancer;
  TSelectEvent SurSelection, SurAfficherInfos, SurModification, SurSuppression;
  TDeplacementEvent SurDeplacement;
  TCreationEvent SurCreation;
  TChaineEvent SurAccederInfoFantome;
  TColorEvent SurAccederCouleursFantome;
  TParseurEvent SurParseur;
  TSizeEvent SurTailleColonneChangee;
  TSelectEvent OnColWidthsChanged, OnRowHeightsChanged;
  THintEvent OnVekHint;
  TSelectEvent OnMouseEnter, OnMouseLeave, OnClick, OnDblClick;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;

  // Selection (data rows, 1-based).
  uint32_t LigneSelectionnee(uint32_t i) const;
  uint32_t NombreLignesSelectionnees() const { return FSelection.Nombre; }
  bool SelectionnerLigne(uint32_t d);
  void ViderSelection();
  const TypeTableauIndices& Selection() const { return FSelection; }
  void MontrerSelection();
  void SelectionnerSeule(TListCoord Cellule);
  void BasculerSelection(TListCoord Cellule);
  void EtendreSelection(TListCoord Cellule);
  void NotifierSelection();

  void FixerNombreLignes(int32_t n, int32_t Mode);
  QRect CellRect(int32_t Col, int32_t Row) const;
  void MouseToCell(int32_t X, int32_t Y, int32_t& Col, int32_t& Row) const;
  void InvaliderCellule(int32_t Col, int32_t Row);
  void InvalidateRow(int32_t Row);
  void InvaliderColonne(int32_t Col);
  void InvaliderListe();

  // Scrolling and the current cell.
  void FixerHautGauche(int32_t x, int32_t y);
  void RendreVisible(TListCoord Coordonnee);
  void DeplacerCourante(TListCoord Cellule, bool DeplacerAncre);
  void ActiverCellule(TListCoord Cellule, bool DeplacerAncre);
  // Applies a scroll-bar command as the bars do.
  void Defiler(bool Horizontal, CommandeDefilement Commande, int32_t Position = 0);

  // Walks and drags.
  void SaisirLigneCreation(TListCoord Cellule);
  void ModifierLigne(TListCoord Cellule);
  void DebuterGlissement();

  // Requests.
  virtual bool RequeteCreation(TListCoord Cellule);
  virtual bool RequeteModification(TListCoord Cellule);
  virtual bool RequeteSuppression(TListCoord Cellule);
  virtual bool RequeteDeplacement(TListCoord Cellule);
  virtual bool RequeteSelection(TListCoord Cellule);

  // The geometry for the current state.
  ParametresGrille Parametres() const;
  GeometrieListe Geometrie() const { return CalculerGeometrie(Parametres()); }

  // The painter of the running paint (the drawing routines draw with it), null outside a paint.
  QPainter* Canvas() const { return FCanvas; }
  // The whole text of a cell whose text was cut when it was last drawn, empty otherwise: the
  // list shows it on hover.
  QString TexteEntierCellule(int32_t Col, int32_t Row) const;

 protected:
  virtual void DrawCell(int32_t ACol, int32_t ARow, QRect& ARect, TListVekDrawState AState) = 0;
  virtual bool SelectCell(int32_t ACol, int32_t ARow) { return true; }
  virtual void ColumnMoved(int32_t From, int32_t To) {}
  virtual void RowMoved(int32_t From, int32_t To) {}
  virtual void RowCountChanged() {}
  virtual void TopLeftChanged() {}
  virtual void PreTopLeftChanged(TListCoord Ancien, TListCoord Nouveau) {}
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual void Click() { Declencher(OnClick, this); }
  virtual void DblClick() { Declencher(OnDblClick, this); }

  // Named columns, supplied by the string list; a plain drawn list has none.
  virtual int32_t NombreColonnesNommees() const { return 0; }
  // The column number at a rank of the creation walk order (-1 when none).
  virtual int32_t ColonneEnRangSaisie(int32_t Rang) const { return -1; }
  // The display position (1-based) of a column, 0 when hidden.
  virtual int32_t PositionColonne(int32_t Numero) const { return 0; }
  // The column shown at a display position (1-based), -1 when none.
  virtual int32_t ColonneEnPosition(int32_t Position) const { return -1; }
  // The column has an edit procedure and may be edited.
  virtual bool ColonneEditable(int32_t Numero) const { return false; }
  // Runs the column's edit procedure.
  virtual void EditerColonne(int32_t Numero, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {}
  // Title hints of the string list.
  virtual bool ListeAvecColonnes() const { return false; }
  virtual bool ColonneAvecAide(int32_t Position) const { return false; }
  virtual QString AideColonne(int32_t Position) const { return {}; }

  // Qt.
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void scrollContentsBy(int, int) override {}
  bool viewportEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool focusNextPrevChild(bool Suivant) override;

  // The list's handlers, in the list's terms.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseMove(TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void KeyDown(int& Key, TShiftState Shift);
  void KeyPress(QChar& Key);

 private:
  void ChangerTaille(int32_t c, int32_t r);
  void AppliquerTaille(int32_t c, int32_t r);
  void ReinitialiserPositions();
  void MettreAJourDefilement();
  void MettreAJourPositionsBarres(const ParametresGrille& P, const GeometrieListe& G);
  void HautGaucheDeplace(TListCoord Ancien);
  void PeindreEnAttente();
  void PeindreZone(QPainter& p, const ParametresGrille& P, const GeometrieListe& G, int Zone, const QRegion& Region);
  void PeindreLignes(QPainter& p, const ParametresGrille& P, const GeometrieListe& G, int Zone);
  void DessinerCellule(QPainter& p, int32_t c, int32_t r, const QRect& R, TListVekDrawState Etat, TCouleur Fond,
                       bool PremiereColonneZone);
  void ReleverNoms(const ParametresGrille& P, const GeometrieListe& G);
  // The cells' pens and ground of the paint under way: set once, not made again for each cell.
  QPen FStyloTexte, FStyloChoisi;
  QBrush FBrosseCellule;
  void InvaliderRectangle(const QRect& r);
  void InvaliderLignesChangees(const TypeTableauIndices& Avant);
  bool EstLigneEdition() const { return FVekOptions & (AvecCreation | AvecModification); }
  void ArmerMinuterie(TListCoord Cellule, QPoint PointEcran, int Intervalle);
  void LibererMinuterie();
  void RelacherFantome();
  void SuiteTouches(TListCoord NouvelleCourante, TListCoord NouveauHautGauche, bool Deplace, bool DeplacerAncre);
  void ExecuterEdition(int32_t Numero, TListCoord Cellule, bool Premiere, int32_t& Pas, bool& Continuer);
  void PlacerFantomeSelonMode(QPoint PointEcran, QPoint PointListe);
  TShiftState EtatSouris(const QMouseEvent* e) const;
  void ReleverDessinDeplacement();

  TListCoord FAnchor{1, 1};
  TBorderStyle FBorderStyle = bsSingle;
  TCouleur FColor = clWindow;
  int32_t FColCount = 5;
  std::vector<int32_t> FColWidths;  // empty: every column DefaultColWidth wide
  std::vector<uint8_t> FTabStops;
  TListCoord FCurrent{1, 1};
  int32_t FDefaultMinColWidth = 16, FDefaultColWidth = 64, FDefaultRowHeight = 24;
  int32_t FFixedCols = 1, FRightFixedCols = 0, FFixedRows = 1;
  TCouleur FCreateColor = 0xFFFF80, FFixedColor = clBtnFace;
  int32_t FListLineWidth = 1;
  TVekOptions FVekOptions = AvecMultiSelec;
  TListOptions FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  TCreateBitmap FCreateBitmap = cbIndicators;
  int32_t FRowCount = 5;
  std::vector<int32_t> FRowHeights;
  TScrollStyle FBarresAffichees = ssNone, FScrollBars = ssBoth;
  TListCoord FTopLeft{1, 1};
  // Column sizing: column, line position, grab offset; moving: index and position.
  int32_t FTailleColonne = -1, FTaillePosition = 0, FTailleDecalage = 0;
  int32_t FDeplacementIndex = -1, FDeplacementPosition = -1;
  int32_t FDecalagePixels = 0;
  bool FFantomeAffiche = false, FAideAffichee = false, FEditionEnCours = false, FPremiereCellule = false;
  TypeTableauIndices FSelection;
  std::unique_ptr<QTimer> FMinuterie;
  QPoint FPointAppui;
  TListCoord FCelluleAppui{-1, -1};
  TModeSouris FModeSouris = ModeNormal;
  TOperationListe FOperation = OperationAucune;
  QPainter* FCanvas = nullptr;
  // The cell handed to a running edit procedure, painted white under its editor.
  TListCoord FCelluleEditee{-1, -1};
  bool FCurseurAideMis = false;
  // The whole texts of the cells drawn cut, by (column, row).
  std::map<std::pair<int32_t, int32_t>, QString> FTextesEntiers;
  // The columns that draw names (CoupeNom), and by column the names its shown rows had to cut.
  std::set<int32_t> FColonnesNoms;
  std::map<int32_t, TTextesColonne> FNomsColonnes;
  // While the names are noted: the cut names by column, none drawn.
  std::map<int32_t, QStringList>* FReleveNoms = nullptr;
};

// The published grid: its overridable operations become events.
class TVekDrawList : public TVekCustomList {
 public:
  using TVekCustomList::TVekCustomList;

  TMovedEvent OnColumnMoved, OnRowMoved;
  TSelectEvent OnRowCountChanged, OnTopLeftChanged;
  TVekDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TTopLeftEvent OnPreTopLeftChanged;

 protected:
  void DrawCell(int32_t ACol, int32_t ARow, QRect& ARect, TListVekDrawState AState) override {
    Declencher(OnDrawCell, this, ACol, ARow, ARect, AState);
  }
  bool SelectCell(int32_t ACol, int32_t ARow) override {
    bool CanSelect = true;
    Declencher(OnSelectCell, this, ACol, ARow, CanSelect);
    return CanSelect;
  }
  void ColumnMoved(int32_t From, int32_t To) override { Declencher(OnColumnMoved, this, From, To); }
  void RowMoved(int32_t From, int32_t To) override { Declencher(OnRowMoved, this, From, To); }
  void RowCountChanged() override { Declencher(OnRowCountChanged, this); }
  void TopLeftChanged() override { Declencher(OnTopLeftChanged, this); }
  void PreTopLeftChanged(TListCoord Ancien, TListCoord Nouveau) override {
    Declencher(OnPreTopLeftChanged, this, Ancien, Nouveau);
  }
};
