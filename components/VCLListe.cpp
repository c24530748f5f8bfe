/*
 * Runs a scrolling grid with fixed rows and columns whose cell contents, data access and
 * permissions come from handlers. Parametres copies the sizes, options and scroll position,
 * CalculerGeometrie derives the geometry from that copy, and painting, hit testing, invalidation
 * and scrolling work on the pair. A change of a row or column count or width passes through
 * MettreAJourDefilement, which settles the bars and pulls FTopLeft back into range. A scrolling
 * move of FTopLeft ends in HautGaucheDeplace, which shifts the pixels or repaints. FSelection
 * holds data row numbers, counted from 1 below the fixed rows.
 */
#include "VCLListe.h"

#include "VCLListeFantome.h"

#include "AjustementTexte.h"
#include "SupportSansImage.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QHelpEvent>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

TShiftState EtatTouchesListe = 0;
bool EditionListeEnCours = false;

namespace {

const char* const IndexHorsLimites = "Index de grille hors limites";
constexpr int32_t TailleMaximaleTableau = 134217725;

[[noreturn]] void Refuser(const char* Texte) { throw EInvalidListOperation(QString::fromUtf8(Texte)); }

// Resizes a width or height array the way the grid does: refused beyond the largest size.
void RedimensionnerTableau(std::vector<int32_t>& v, int32_t Taille, int32_t Defaut) {
  // An empty array means that the default applies to the whole grid, so it stays empty and the
  // limits below are not checked. Added entries take the default size.
  if (v.empty()) return;
  if (Taille > TailleMaximaleTableau) Refuser("Grille trop grande pour l'opération");
  if (Taille < 0) Refuser("Trop de lignes ou colonnes supprimées");
  v.resize(static_cast<std::size_t>(Taille), Defaut);
}

CommandeDefilement CommandeDeAction(int Action) {
  switch (Action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return SB_ENDSCROLL;
  }
}

// A list's bar, as high or wide as the list: drawn directly, its gradients wake the raster
// engine's threads at each paint. It is drawn once for each look it takes (not hovered nor
// pressed: those are drawn directly), then copied.
class TBarreDefilement : public QScrollBar {
 public:
  TBarreDefilement(Qt::Orientation Orientation, QWidget* Parent) : QScrollBar(Orientation, Parent) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (underMouse() || isSliderDown() || QWidget::mouseGrabber() == this) {
      FValide = false;
      QScrollBar::paintEvent(e);
      return;
    }
    QStyleOptionSlider o;
    initStyleOption(&o);
    o.subControls = QStyle::SC_All;
    o.activeSubControls = QStyle::SC_None;
    const qreal echelle = devicePixelRatioF();
    // The image is reused as long as nothing the style reads has changed: a new range, thumb
    // position, palette, state, scale or style gives an Aspect that differs, and so a new drawing.
    const Aspect a{o.rect.size(), static_cast<int>(o.state), o.direction, o.palette.cacheKey(), o.minimum, o.maximum,
                   o.sliderPosition, o.sliderValue, o.singleStep, o.pageStep, o.orientation, o.upsideDown, echelle, style()};
    if (!FValide || !(a == FAspect)) {
      // Sized in device pixels: a bar of 16 by 400 at scale 2 needs 32 by 800. A new QPixmap holds
      // undefined pixels, hence the fill before the style draws.
      QPixmap image(o.rect.size() * echelle);
      image.setDevicePixelRatio(echelle);
      image.fill(palette().color(backgroundRole()));
      QPainter p(&image);
      style()->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, this);
      FImage = image;
      FAspect = a;
      FValide = true;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, FImage);
  }

 private:
  // What the style draws the bar from.
  struct Aspect {
    QSize Taille;
    int Etat = 0;
    Qt::LayoutDirection Sens = Qt::LeftToRight;
    qint64 Palette = 0;
    int Minimum = 0, Maximum = 0, Position = 0, Valeur = 0, Pas = 0, Page = 0;
    Qt::Orientation Orientation = Qt::Vertical;
    bool Inverse = false;
    qreal Echelle = 1;
    const QStyle* Style = nullptr;
    // Compares field by field. paintEvent fills the struct by position, so a new field needs the
    // same place in both.
    bool operator==(const Aspect&) const = default;
  };
  Aspect FAspect;
  QPixmap FImage;
  bool FValide = false;
};

// Each column's own width, from the default, once any is set.
void LargeursPropres(std::vector<int32_t>& Largeurs, std::vector<uint8_t>& Tabulations, int32_t Colonnes, int32_t Defaut) {
  // Runs before the first individual width is stored; once the widths exist, later calls change
  // nothing. The tab stops are created with them, as 1 for each column.
  if (!Largeurs.empty()) return;
  Largeurs.assign(static_cast<std::size_t>(std::max(0, Colonnes)), Defaut);
  Tabulations.assign(static_cast<std::size_t>(std::max(0, Colonnes)), 1);
}

}  // namespace

TVekCustomList::TVekCustomList(QWidget* Parent) : QAbstractScrollArea(Parent) {
  setHorizontalScrollBar(new TBarreDefilement(Qt::Horizontal, this));
  setVerticalScrollBar(new TBarreDefilement(Qt::Vertical, this));
  // Tells Qt that paintEvent covers the whole viewport, so nothing is erased beforehand. A gap
  // left by the painting code would keep old pixels, which is why it fills the empty areas and
  // even the lines that are switched off.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  InitialiserEnsemble(FSelection);
  FMinuterie = std::make_unique<QTimer>();
  FMinuterie->setSingleShot(true);
  QObject::connect(FMinuterie.get(), &QTimer::timeout, this, [this] { DebuterGlissement(); });
  for (bool Horizontal : {true, false}) {
    QScrollBar* b = Horizontal ? horizontalScrollBar() : verticalScrollBar();
    b->setTracking(false);
    // Qt sends actionTriggered before it adopts the new slider position as the value. The position
    // that Defiler writes to the bar is therefore the one that remains, so the bar shows where the
    // list really went.
    QObject::connect(b, &QAbstractSlider::actionTriggered, this, [this, Horizontal, b](int Action) {
      if (Action == QAbstractSlider::SliderMove) return;  // thumb drags come through sliderMoved
      const CommandeDefilement c = CommandeDeAction(Action);
      if (c == SB_ENDSCROLL) return;
      Defiler(Horizontal, c, b->sliderPosition());
    });
    QObject::connect(b, &QAbstractSlider::sliderMoved, this,
                     [this, Horizontal](int Position) { Defiler(Horizontal, SB_THUMBTRACK, Position); });
    QObject::connect(b, &QAbstractSlider::sliderReleased, this,
                     [this, Horizontal, b] { Defiler(Horizontal, SB_THUMBPOSITION, b->sliderPosition()); });
  }
  resize(FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
}

TVekCustomList::~TVekCustomList() {
  FMinuterie->stop();
  if (FFantomeAffiche || FAideAffichee) FantomeListe::Liberer();
  LibererEnsemble(FSelection);
}

// ---------------------------------------------------------------------------------------------
// Properties

void TVekCustomList::SetBorderStyle(TBorderStyle v) {
  if (v == FBorderStyle) return;
  FBorderStyle = v;
  setFrameStyle(v == bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
  MettreAJourDefilement();
}

void TVekCustomList::SetColor(TCouleur v) {
  if (v == FColor) return;
  FColor = v;
  viewport()->update();
}

void TVekCustomList::SetCreateColor(TCouleur v) {
  if (v == FCreateColor) return;
  FCreateColor = v;
  InvaliderListe();
}

void TVekCustomList::SetFixedColor(TCouleur v) {
  if (v == FFixedColor) return;
  FFixedColor = v;
  InvaliderListe();
}

void TVekCustomList::SetListLineWidth(int32_t v) {
  if (v == FListLineWidth) return;
  FListLineWidth = v;
  InvaliderListe();
}

void TVekCustomList::SetVekOptions(TVekOptions v) {
  // SansSelection wins over AvecMultiSelec. AvecCreation needs a fixed row, because the creation
  // row is the last of them, row FFixedRows - 1: one is added when there is none.
  if (v & SansSelection) v = static_cast<TVekOptions>(v & ~AvecMultiSelec);
  FVekOptions = v;
  if ((v & AvecCreation) && FFixedRows == 0) SetFixedRows(1);
}

void TVekCustomList::SetOptions(TListOptions v) {
  if (v == FOptions) return;
  FOptions = v;
  InvaliderListe();
}

void TVekCustomList::SetCreateBitmap(TCreateBitmap v) {
  if (v == FCreateBitmap) return;
  FCreateBitmap = v;
  InvaliderListe();
}

void TVekCustomList::SetScrollBars(TScrollStyle v) {
  if (v == FScrollBars) return;
  FScrollBars = v;
  MettreAJourDefilement();
}

int32_t TVekCustomList::VisibleColCount() const {
  return Geometrie().DerniereColonne - FTopLeft.X + 1;
}

int32_t TVekCustomList::VisibleRowCount() const {
  return Geometrie().DerniereLigne - FTopLeft.Y + 1;
}

void TVekCustomList::SetColCount(int32_t v) {
  if (v == FColCount) return;
  if (v == 0) {
    FFixedCols = 0;
    FRightFixedCols = 0;
  }
  // A negative count is taken as 1. Where there are columns at all, at least one is left to
  // scroll: three fixed columns out of five, cut down to two columns, become one fixed column, and
  // the right fixed columns are dropped if they no longer fit beside it.
  if (v < 0) v = 1;
  // A grid without columns keeps no fixed column (not -1).
  if (FFixedCols >= v) FFixedCols = std::max(0, v - 1);
  if (FFixedCols + FRightFixedCols >= v) FRightFixedCols = 0;
  ChangerTaille(v, FRowCount);
}

void TVekCustomList::SetRowCount(int32_t v) {
  if (v != FRowCount) {
    if (v <= 0) v = 1;
    if (v < FFixedRows) FFixedRows = v;
    ChangerTaille(FColCount, v);
  }
  RowCountChanged();
}

// n counts data rows: 10 with one fixed row make a grid of 11, and 0 or less leaves just the fixed
// rows. Mode 2 also brings the first selected row into view, once the new size is in force.
void TVekCustomList::FixerNombreLignes(int32_t n, int32_t Mode) {
  // A negative count would give the grid fewer rows than its fixed rows.
  ChangerTaille(FColCount, std::max(0, n) + FFixedRows);
  RowCountChanged();
  if (Mode == 2) MontrerSelection();
}

// Sets the counts first, trims the fixed parts to them, then resizes the arrays that exist so that
// their length keeps matching the count. The array step can throw with the counts already changed,
// which ChangerTaille deals with.
void TVekCustomList::AppliquerTaille(int32_t c, int32_t r) {
  FColCount = c;
  FRowCount = r;
  if (c < FFixedCols + FRightFixedCols) {
    FFixedCols = c;
    FRightFixedCols = 0;
  }
  if (r < FFixedRows) FFixedRows = r;
  RedimensionnerTableau(FColWidths, c, FDefaultColWidth);
  if (!FTabStops.empty()) FTabStops.resize(static_cast<std::size_t>(std::max(0, c)), 1);
  RedimensionnerTableau(FRowHeights, r, FDefaultRowHeight);
  InvaliderListe();
  MettreAJourDefilement();
}

void TVekCustomList::ChangerTaille(int32_t c, int32_t r) {
  const int32_t AncienC = FColCount, AncienR = FRowCount;
  // After a refusal the counts may already hold the new size while an array holds the old one.
  // Applying the old size again brings them back in step before the exception goes on to the
  // caller.
  try {
    AppliquerTaille(c, r);
  } catch (...) {
    AppliquerTaille(AncienC, AncienR);
    throw;
  }
  InvaliderListe();
}

// Puts the top left, current and anchor cells on the first cell that scrolls, (2, 1) with two
// fixed columns and one fixed row. FTopLeft is written directly, without HautGaucheDeplace, so the
// callers run MettreAJourDefilement afterwards to bring the bars in line.
void TVekCustomList::ReinitialiserPositions() {
  FTopLeft = FCurrent = FAnchor = {FFixedCols, FFixedRows};
  InvaliderListe();
}

void TVekCustomList::SetFixedCols(int32_t v) {
  if (v == FFixedCols) return;
  if (v < 0) Refuser(IndexHorsLimites);
  // At least one column must keep scrolling: of 5 columns with 1 fixed at the right, 3 may be
  // fixed at the left, while 4 are refused because 4 + 1 reaches 5.
  if (v + FRightFixedCols >= FColCount)
    Refuser("Le nombre de colonnes fixes doit être inférieur au nombre de colonnes");
  FFixedCols = v;
  ReinitialiserPositions();
  MettreAJourDefilement();
}

void TVekCustomList::SetRightFixedCols(int32_t v) {
  if (v == FRightFixedCols) return;
  if (v < 0) Refuser(IndexHorsLimites);
  if (FFixedCols + v >= FColCount)
    Refuser("Le nombre de colonnes fixes doit être inférieur au nombre de colonnes");
  FRightFixedCols = v;
  ReinitialiserPositions();
  MettreAJourDefilement();
}

void TVekCustomList::SetFixedRows(int32_t v) {
  if (v == FFixedRows) return;
  if (v < 0) Refuser(IndexHorsLimites);
  // Rows, unlike columns, may all be fixed: that is the state of a list without data rows.
  if (v > FRowCount) Refuser("Le nombre de lignes fixes doit être inférieur au nombre de lignes");
  FFixedRows = v;
  ReinitialiserPositions();
  MettreAJourDefilement();
}

void TVekCustomList::SetDefaultColWidth(int32_t v) {
  FColWidths.clear();
  FDefaultColWidth = std::max(v, FDefaultMinColWidth);
  ColWidthsChanged();
  InvaliderListe();
}

void TVekCustomList::SetDefaultRowHeight(int32_t v) {
  FRowHeights.clear();
  FDefaultRowHeight = v;
  RowHeightsChanged();
  InvaliderListe();
}

void TVekCustomList::SetDefaultMinColWidth(int32_t m) {
  if (m == FDefaultMinColWidth) return;
  // Raising the minimum widens narrower columns, a width of 30 becoming 40 under a minimum of 40.
  // Lowering it narrows none, because the widths are only raised here.
  FDefaultColWidth = std::max(FDefaultColWidth, m);
  if (FColWidths.empty()) FColWidths.assign(static_cast<std::size_t>(std::max(0, FColCount)), FDefaultColWidth);
  FDefaultMinColWidth = m;
  for (int32_t& w : FColWidths) w = std::max(w, m);
  ColWidthsChanged();
  InvaliderListe();
}

int32_t TVekCustomList::ColWidths(int32_t i) const {
  if (!FColWidths.empty() && i >= 0 && i < FColCount) return FColWidths[static_cast<std::size_t>(i)];
  return FDefaultColWidth;
}

int32_t TVekCustomList::RowHeights(int32_t i) const {
  if (!FRowHeights.empty() && i >= 0 && i < FRowCount) return FRowHeights[static_cast<std::size_t>(i)];
  return FDefaultRowHeight;
}

void TVekCustomList::SetColWidths(int32_t i, int32_t w) {
  LargeursPropres(FColWidths, FTabStops, FColCount, FDefaultColWidth);
  if (i < 0 || i >= FColCount) Refuser(IndexHorsLimites);
  w = std::max(w, FDefaultMinColWidth);
  InvaliderListe();
  FColWidths[static_cast<std::size_t>(i)] = w;
  ColWidthsChanged();
}

void TVekCustomList::FixerLargeursColonnes(const std::vector<int32_t>& Largeurs) {
  LargeursPropres(FColWidths, FTabStops, FColCount, FDefaultColWidth);
  // Widths beyond the column count are ignored, and columns without a given width keep theirs.
  // Setting them together costs one update of the bars and one notification, where SetColWidths
  // has one per column.
  const std::size_t n = std::min(Largeurs.size(), FColWidths.size());
  for (std::size_t i = 0; i < n; ++i) FColWidths[i] = std::max(Largeurs[i], FDefaultMinColWidth);
  InvaliderListe();
  ColWidthsChanged();
}

void TVekCustomList::SetRowHeights(int32_t i, int32_t h) {
  if (FRowHeights.empty()) FRowHeights.assign(static_cast<std::size_t>(std::max(0, FRowCount)), FDefaultRowHeight);
  if (i < 0 || i >= FRowCount) Refuser(IndexHorsLimites);
  InvaliderListe();
  FRowHeights[static_cast<std::size_t>(i)] = h;
  RowHeightsChanged();
}

void TVekCustomList::ColWidthsChanged() {
  // The bars and FTopLeft are settled before the owner is told, so a handler reads the new
  // geometry.
  MettreAJourDefilement();
  Declencher(OnColWidthsChanged, this);
}

void TVekCustomList::RowHeightsChanged() {
  MettreAJourDefilement();
  Declencher(OnRowHeightsChanged, this);
}

// A snapshot, with its own copy of the width and height arrays. It goes stale as soon as a field
// such as FTopLeft or the viewport size changes, so a method that changes one has to take a new
// snapshot before it computes further.
ParametresGrille TVekCustomList::Parametres() const {
  ParametresGrille P;
  P.ColCount = FColCount;
  P.RowCount = FRowCount;
  P.FixedCols = FFixedCols;
  P.RightFixedCols = FRightFixedCols;
  P.FixedRows = FFixedRows;
  P.DefaultColWidth = FDefaultColWidth;
  P.DefaultRowHeight = FDefaultRowHeight;
  P.ColWidths = FColWidths;
  P.RowHeights = FRowHeights;
  P.ListLineWidth = FListLineWidth;
  P.Options = FOptions;
  P.W = viewport()->width();
  P.H = viewport()->height();
  P.TopLeft = FTopLeft;
  return P;
}

// ---------------------------------------------------------------------------------------------
// Selection and requests

uint32_t TVekCustomList::LigneSelectionnee(uint32_t i) const {
  // Both i and the row returned count from 1, so 0 can mean that there is no such entry. Data row
  // d lies in grid row FFixedRows + d - 1: with one fixed row, data row 1 is grid row 1.
  if (i < 1 || i > FSelection.Nombre) return 0;
  return FSelection[i];
}

bool TVekCustomList::SelectionnerLigne(uint32_t d) { return AjouterElement(d, FSelection); }

void TVekCustomList::ViderSelection() { ViderEnsemble(FSelection); }

void TVekCustomList::NotifierSelection() {
  Declencher(SurSelection, this);
  Declencher(SurAfficherInfos, this);
}

void TVekCustomList::InvaliderLignesChangees(const TypeTableauIndices& Avant) {
  // Only the rows on screen need repainting.
  const GeometrieListe G = Geometrie();
  auto Invalider = [&](uint32_t d) {
    const int64_t Ligne = static_cast<int64_t>(FFixedRows) + d - 1;
    if (Ligne >= FTopLeft.Y && Ligne <= G.DerniereLigne + 1) InvalidateRow(static_cast<int32_t>(Ligne));
  };
  // Repaints the rows present in one set but not in the other: going from {2, 5} to {5, 6} touches
  // 2 and 6 and leaves 5 alone.
  for (uint32_t i = 1; i <= Avant.Nombre; ++i)
    if (!ContientElement(Avant[i], FSelection)) Invalider(Avant[i]);
  for (uint32_t i = 1; i <= FSelection.Nombre; ++i)
    if (!ContientElement(FSelection[i], Avant)) Invalider(FSelection[i]);
}

namespace {
bool MemesElements(const TypeTableauIndices& a, const TypeTableauIndices& b) {
  if (a.Nombre != b.Nombre) return false;
  for (uint32_t i = 1; i <= a.Nombre; ++i)
    if (a[i] != b[i]) return false;
  return true;
}
}  // namespace

void TVekCustomList::SelectionnerSeule(TListCoord Cellule) {
  if (Cellule.Y < FFixedRows || !RequeteSelection(Cellule)) return;
  TypeTableauIndices Avant;
  CopierEnsemble(FSelection, Avant);
  ViderEnsemble(FSelection);
  AjouterElement(static_cast<uint32_t>(Cellule.Y - FFixedRows + 1), FSelection);
  InvaliderLignesChangees(Avant);
  NotifierSelection();
}

void TVekCustomList::BasculerSelection(TListCoord Cellule) {
  if (Cellule.Y < FFixedRows) return;
  FOperation = OperationAucune;
  FOptions = static_cast<TListOptions>((FOptions | goRangeSelect) & ~goEditing);
  const uint32_t d = static_cast<uint32_t>(Cellule.Y - FFixedRows + 1);
  TypeTableauIndices Avant;
  CopierEnsemble(FSelection, Avant);
  // Taking a row out needs no consent; adding one asks RequeteSelection, and a refusal leaves
  // without repainting or notifying.
  if (ContientElement(d, FSelection))
    RetirerElement(d, FSelection);
  else if (RequeteSelection(Cellule))
    AjouterElement(d, FSelection);
  else
    return;
  InvaliderLignesChangees(Avant);
  NotifierSelection();
}

void TVekCustomList::EtendreSelection(TListCoord Cellule) {
  if (Cellule.Y < FFixedRows) return;
  const uint32_t d = static_cast<uint32_t>(Cellule.Y - FFixedRows + 1);
  if (FSelection.Nombre == 0 || ContientElement(d, FSelection)) return;
  const uint32_t Bas = FSelection[1], Haut = FSelection[FSelection.Nombre];
  TypeTableauIndices Avant;
  CopierEnsemble(FSelection, Avant);
  ViderEnsemble(FSelection);
  // With rows 3 to 5 selected, row 8 gives 3 to 8 and row 1 gives 1 to 5. A row in a gap, such as
  // 4 in {3, 5}, gives 4 to 5. Rows refused by RequeteSelection are left out, and the rising loop
  // lets AjouterElementEnFin append without breaking the order that Bas and Haut rely on.
  const uint32_t De = Haut < d ? Bas : d, A = Haut < d ? d : Haut;
  for (uint32_t r = De; r <= A; ++r)
    if (RequeteSelection({Cellule.X, FFixedRows + static_cast<int32_t>(r) - 1})) AjouterElementEnFin(r, FSelection);
  if (MemesElements(Avant, FSelection)) return;
  InvaliderLignesChangees(Avant);
  NotifierSelection();
}

bool TVekCustomList::RequeteCreation(TListCoord Cellule) {
  // The creation row is the last fixed row, so with one fixed row it is row 0. The option and the
  // place are checked before the owner is asked; an unset handler agrees.
  if (!(FVekOptions & AvecCreation) || Cellule.Y != FFixedRows - 1) return false;
  return Demander(SurRequeteCreation, this, Cellule);
}

bool TVekCustomList::RequeteModification(TListCoord Cellule) {
  if (!(FVekOptions & AvecModification)) return false;
  return Demander(SurRequeteModification, this, Cellule);
}

bool TVekCustomList::RequeteSuppression(TListCoord Cellule) {
  if (!(FVekOptions & AvecSuppression) || Cellule.Y < FFixedRows || Cellule.X < FFixedCols) return false;
  return Demander(SurRequeteSuppression, this, Cellule);
}

bool TVekCustomList::RequeteDeplacement(TListCoord Cellule) {
  if (!(FVekOptions & AvecDeplacement) || Cellule.Y < FFixedRows || Cellule.X < FFixedCols) return false;
  return Demander(SurRequeteDeplacement, this, Cellule);
}

bool TVekCustomList::RequeteSelection(TListCoord Cellule) {
  if ((FVekOptions & SansSelection) || Cellule.Y < FFixedRows || Cellule.X < FFixedCols) return false;
  return Demander(SurRequeteSelection, this, Cellule);
}

// ---------------------------------------------------------------------------------------------
// Invalidation

QRect TVekCustomList::CellRect(int32_t Col, int32_t Row) const {
  const ParametresGrille P = Parametres();
  return RectangleCellule(P, CalculerGeometrie(P), Col, Row, false);
}

void TVekCustomList::MouseToCell(int32_t X, int32_t Y, int32_t& Col, int32_t& Row) const {
  const ParametresGrille P = Parametres();
  // A single column may be shifted by FDecalagePixels: with a shift of 30, the pixel at x = 50
  // shows the column's pixel 80.
  const TListCoord c = CelluleEnPoint(P, CalculerGeometrie(P), X + (FColCount == 1 ? FDecalagePixels : 0), Y);
  Col = c.X;
  Row = c.Y;
}

QString TVekCustomList::TexteEntierCellule(int32_t Col, int32_t Row) const {
  // DessinerCellule adds an entry when a painted text is cut and removes it when it fits, so the
  // hover offers what the last painting left out.
  const auto i = FTextesEntiers.find({Col, Row});
  return i != FTextesEntiers.end() ? i->second : QString();
}

bool TVekCustomList::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    const auto* aide = static_cast<QHelpEvent*>(e);
    int32_t c = -1, r = -1;
    MouseToCell(aide->pos().x(), aide->pos().y(), c, r);
    const QString texte = TexteEntierCellule(c, r);
    if (texte.isEmpty()) {
      QToolTip::hideText();
      e->ignore();
    } else {
      QToolTip::showText(aide->globalPos(), texte, viewport(), CellRect(c, r));
    }
    return true;
  }
  return QAbstractScrollArea::viewportEvent(e);
}

void TVekCustomList::InvaliderRectangle(const QRect& r) {
  if (r.isEmpty()) return;
  // Cell rectangles are computed without the pixel shift, so with a shift they would mark the
  // wrong place; the whole viewport is repainted instead.
  if (FColCount == 1 && FDecalagePixels != 0)
    viewport()->update();
  else
    viewport()->update(r);
}

void TVekCustomList::InvaliderCellule(int32_t Col, int32_t Row) {
  const ParametresGrille P = Parametres();
  InvaliderRectangle(RectangleCellule(P, CalculerGeometrie(P), Col, Row, true));
}

void TVekCustomList::InvalidateRow(int32_t Row) {
  const ParametresGrille P = Parametres();
  InvaliderRectangle(RectangleCellules(P, CalculerGeometrie(P), {0, Row}, {FColCount - 1, Row}));
}

void TVekCustomList::InvaliderColonne(int32_t Col) {
  const ParametresGrille P = Parametres();
  InvaliderRectangle(RectangleCellules(P, CalculerGeometrie(P), {Col, 0}, {Col, FRowCount - 1}));
}

void TVekCustomList::RelacherFantome() {
  if (FFantomeAffiche || FAideAffichee) FantomeListe::Liberer();
  FFantomeAffiche = false;
  FAideAffichee = false;
}

void TVekCustomList::InvaliderListe() {
  if (FFantomeAffiche && FantomeListe::Visible()) RelacherFantome();
  Declencher(SurAfficherInfos, this);
  viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TVekCustomList::MettreAJourPositionsBarres(const ParametresGrille& P, const GeometrieListe& G) {
  auto Fixer = [](QScrollBar* b, int v) {
    // Signals are blocked because the list is the source of the move. The slider position is
    // compared too: during a drag it differs from the value, tracking being off.
    if (b->value() != v || b->sliderPosition() != v) {
      const QSignalBlocker Bloqueur(b);
      b->setValue(v);
      b->setSliderPosition(v);
    }
  };
  if (DefilementEnPixels(P))
    Fixer(horizontalScrollBar(), FDecalagePixels);
  else
    Fixer(horizontalScrollBar(), PositionDefilement(FTopLeft.X, FFixedCols, LeftColMaximal(P, G)));
  Fixer(verticalScrollBar(), PositionDefilement(FTopLeft.Y, FFixedRows, TopRowMaximal(P, G)));
}

void TVekCustomList::MettreAJourDefilement() {
  static thread_local int Profondeur = 0;
  if (Profondeur > 0) return;  // changing the bars resizes the viewport, which comes back here
  ++Profondeur;
  struct Sortie {
    ~Sortie() { --Profondeur; }
  } s;

  ParametresGrille P = Parametres();
  bool BarreH = false, BarreV = false;
  if (FScrollBars != ssNone) {
    const int Epaisseur = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The test starts from the viewport as it would be without bars: 283 pixels beside a 17-pixel
    // bar count as 300.
    const int W0 = P.W + (verticalScrollBar()->isVisibleTo(this) ? Epaisseur : 0);
    const int H0 = P.H + (horizontalScrollBar()->isVisibleTo(this) ? Epaisseur : 0);
    const bool H = FScrollBars & ssHorizontal, V = FScrollBars & ssVertical;
    P.W = W0;
    P.H = H0;
    // Each bar takes room from the other direction, so the horizontal one is tested again once the
    // vertical one appears. Columns 290 wide fit in 300 pixels; if the rows then need a 17-pixel
    // vertical bar, 283 remain, the horizontal bar becomes necessary too, and its height is taken
    // off before the vertical test is repeated.
    BarreH = H && MaxDefilementHorizontal(P, CalculerGeometrie(P)) > 0;
    P.H = H0 - (BarreH ? Epaisseur : 0);
    BarreV = V && MaxDefilementVertical(P, CalculerGeometrie(P)) > 0;
    if (BarreV) {
      P.W = W0 - Epaisseur;
      const bool AvantH = BarreH;
      BarreH = H && MaxDefilementHorizontal(P, CalculerGeometrie(P)) > 0;
      if (BarreH != AvantH) {
        P.H = H0 - (BarreH ? Epaisseur : 0);
        BarreV = V && MaxDefilementVertical(P, CalculerGeometrie(P)) > 0;
      }
    }
  }
  // Setting a policy lays the area out again even when it stays the same.
  const Qt::ScrollBarPolicy h = BarreH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  const Qt::ScrollBarPolicy v = BarreV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (h != horizontalScrollBarPolicy()) setHorizontalScrollBarPolicy(h);
  if (v != verticalScrollBarPolicy()) setVerticalScrollBarPolicy(v);
  FBarresAffichees = static_cast<TScrollStyle>((BarreH ? ssHorizontal : 0) | (BarreV ? ssVertical : 0));

  // The bars as the viewport now is.
  P = Parametres();
  const GeometrieListe G = CalculerGeometrie(P);
  const int MaxH = BarreH ? MaxDefilementHorizontal(P, G) : 0;
  const int MaxV = BarreV ? MaxDefilementVertical(P, G) : 0;
  {
    const QSignalBlocker b1(horizontalScrollBar()), b2(verticalScrollBar());
    horizontalScrollBar()->setRange(0, MaxH);
    verticalScrollBar()->setRange(0, MaxV);
    if (DefilementEnPixels(P)) {
      horizontalScrollBar()->setPageStep(std::max(1, P.W));
      horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0'))));
    } else {
      const int Colonnes = std::max(1, P.DerniereColonneDefilante() - FFixedCols + 1);
      // The page is a share of MaxDefilement, not a number of columns: 5 visible columns out of 20
      // give a quarter of it.
      horizontalScrollBar()->setPageStep(std::clamp(MaxDefilement * std::max(1, G.DerniereColonne - FTopLeft.X + 1) / Colonnes, 1, MaxDefilement));
    }
    const int Lignes = std::max(1, FRowCount - FFixedRows);
    verticalScrollBar()->setPageStep(std::clamp(static_cast<int>(static_cast<int64_t>(MaxDefilement) * LignesParPage(P, G) / Lignes), 1, MaxDefilement));
  }
  if (DefilementEnPixels(P)) {
    // A wider view needs less shift: a column of 500 in a view of 400 allows 100, and in a view of
    // 450 only 50, so a shift of 100 is cut to 50.
    const int32_t Borne = std::max(0, P.Largeur(0) - P.W);
    if (FDecalagePixels > Borne) {
      FDecalagePixels = Borne;
      viewport()->update();
    }
  }
  const TListCoord Max{LeftColMaximal(P, G), TopRowMaximal(P, G)};
  // Fewer rows or a larger view can leave FTopLeft past its last useful place. It is only pulled
  // back here, not advanced; HautGaucheDeplace then sets the bars itself, while the other branch
  // does it directly.
  const TListCoord Nouveau{std::min(FTopLeft.X, Max.X), std::min(FTopLeft.Y, Max.Y)};
  if (!(Nouveau == FTopLeft)) {
    const TListCoord Ancien = FTopLeft;
    FTopLeft = Nouveau;
    HautGaucheDeplace(Ancien);
  } else {
    MettreAJourPositionsBarres(P, G);
  }
}

void TVekCustomList::PeindreEnAttente() {
  // Qt keeps the pending dirty region across QWidget::scroll, so nothing has to be flushed first.
}

void TVekCustomList::FixerHautGauche(int32_t x, int32_t y) {
  if (TListCoord{x, y} == FTopLeft) return;
  PeindreEnAttente();
  const TListCoord Ancien = FTopLeft;
  FTopLeft = {x, y};
  HautGaucheDeplace(Ancien);
}

void TVekCustomList::HautGaucheDeplace(TListCoord Ancien) {
  PreTopLeftChanged(Ancien, FTopLeft);
  const ParametresGrille P = Parametres();
  const GeometrieListe G = CalculerGeometrie(P);
  MettreAJourPositionsBarres(P, G);
  bool Enfants = false;
  // QWidget::scroll with a rectangle does not move child widgets, so when the viewport has some
  // the whole list is repainted instead.
  for (QObject* o : viewport()->children())
    if (o->isWidgetType()) Enfants = true;
  // The result is the shift of the picture: going from row 3 to row 5, with rows of 20 and lines
  // of 1, gives -42, so the content moves up.
  auto Distance = [](int32_t De, int32_t A, auto Taille) {
    int32_t d = 0;
    for (int32_t i = std::min(De, A); i < std::max(De, A); ++i) d += Taille(i);
    return De < A ? -d : d;
  };
  // Rows only far enough to know whether the move exceeds the visible area.
  const int32_t Plafond = 1 << 20;
  int32_t dx = 0, dy = 0;
  // A jump of Plafond columns or more is not added up: Plafond itself stands for a distance larger
  // than the view and leads to a full repaint. Rows are treated alike, with the view's height in
  // pixels as the limit.
  if (std::abs(static_cast<int64_t>(Ancien.X) - FTopLeft.X) < Plafond)
    dx = Distance(Ancien.X, FTopLeft.X, [&](int32_t c) { return P.Largeur(c) + G.LV; });
  else
    dx = Plafond;
  if (std::abs(static_cast<int64_t>(Ancien.Y) - FTopLeft.Y) <= std::max(1, P.H))
    dy = Distance(Ancien.Y, FTopLeft.Y, [&](int32_t r) { return P.Hauteur(r) + G.LH; });
  else
    dy = Plafond;
  if (Enfants || std::abs(dx) > G.XR - G.XF || std::abs(dy) > G.YG - G.YF) {
    InvaliderListe();
  } else if (dx != 0 && dy == 0) {
    viewport()->scroll(dx, 0, RectGDI(G.XF, 0, G.XR, P.H));
  } else if (dy != 0 && dx == 0) {
    viewport()->scroll(0, dy, RectGDI(0, G.YF, G.XR, P.H));
  } else if (dx != 0 && dy != 0) {
    // Diagonal moves take three steps: the titles shift sideways, the left fixed columns shift
    // vertically, and the cells between them shift both ways. The corner where the fixed parts
    // meet is left alone.
    viewport()->scroll(dx, 0, RectGDI(G.XF, 0, G.XR, G.YF));
    viewport()->scroll(0, dy, RectGDI(0, G.YF, G.XF, P.H));
    viewport()->scroll(dx, dy, RectGDI(G.XF, G.YF, G.XR, P.H));
  }
  TopLeftChanged();
}

void TVekCustomList::Defiler(bool Horizontal, CommandeDefilement Commande, int32_t Position) {
  const ParametresGrille P = Parametres();
  const GeometrieListe G = CalculerGeometrie(P);
  // While a cell is edited the list must stay where it is, so the bar is just put back.
  if (FEditionEnCours) {
    MettreAJourPositionsBarres(P, G);
    return;
  }
  if (focusPolicy() & Qt::TabFocus && !(FVekOptions & AvecModification) && isVisible()) setFocus(Qt::OtherFocusReason);
  if (Horizontal && DefilementEnPixels(P)) {
    const int32_t v = DecalageApresDefilement(P, FDecalagePixels, Commande, Position,
                                              fontMetrics().horizontalAdvance(QLatin1Char('0')));
    if (v != FDecalagePixels) {
      const int32_t d = FDecalagePixels - v;
      FDecalagePixels = v;
      viewport()->scroll(d, 0);
      InvaliderRectangle(RectangleCellules(P, G, {0, 0}, {0, FFixedRows}));
    }
    MettreAJourPositionsBarres(P, G);
    return;
  }
  // When the command leads to no new position, the bars are still reset, because Qt or the user
  // may already have moved the thumb.
  const int32_t v = ValeurApresDefilement(P, G, Horizontal, Commande, Position);
  if (Horizontal && v != FTopLeft.X)
    FixerHautGauche(v, FTopLeft.Y);
  else if (!Horizontal && v != FTopLeft.Y)
    FixerHautGauche(FTopLeft.X, v);
  else
    MettreAJourPositionsBarres(P, G);
}

void TVekCustomList::RendreVisible(TListCoord c) {
  c.X = std::max(c.X, FFixedCols);
  c.Y = std::max(c.Y, FFixedRows);
  const ParametresGrille P = Parametres();
  const GeometrieListe G = CalculerGeometrie(P);
  if (c.X >= FTopLeft.X && c.X <= G.DerniereColonne && c.Y >= FTopLeft.Y && c.Y <= G.DerniereLigne) return;
  PeindreEnAttente();
  const TListCoord Ancien = FTopLeft;
  if (c.X < FTopLeft.X)
    FTopLeft.X = c.X;
  else if (c.X > G.DerniereColonne)
    FTopLeft.X = PlusGrandeColonneGauche(P, G, c.X);
  const int32_t Seuil = (FVekOptions & AvecCreation) ? FTopLeft.Y - 1 : FTopLeft.Y;
  if (c.Y < Seuil)
    FTopLeft.Y = c.Y;
  else if (c.Y > G.DerniereLigne)
    FTopLeft.Y = PlusGrandeLigneHaut(P, G, c.Y);
  HautGaucheDeplace(Ancien);
}

// Looks at the first selected row and moves the list vertically only. With one fixed row and 11
// rows left, a selection beginning at data row 50 is taken as row 10, the last one.
void TVekCustomList::MontrerSelection() {
  if (FSelection.Nombre == 0) return;
  // A selection kept across a shrinking row count may name rows that are gone.
  const int32_t Ligne = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(FFixedRows) + FSelection[1] - 1, FRowCount - 1));
  const ParametresGrille P = Parametres();
  const GeometrieListe G = CalculerGeometrie(P);
  if (Ligne >= FTopLeft.Y && Ligne <= G.DerniereLigne) return;
  const TListCoord Ancien = FTopLeft;
  if (Ligne < FTopLeft.Y)
    FTopLeft.Y = Ligne;
  else
    FTopLeft.Y = PlusGrandeLigneHaut(P, G, Ligne);
  if (FTopLeft == Ancien) return;
  HautGaucheDeplace(Ancien);
}

void TVekCustomList::DeplacerCourante(TListCoord Cellule, bool DeplacerAncre) {
  if (Cellule.X < 0 || Cellule.X >= FColCount || Cellule.Y < 0 || Cellule.Y >= FRowCount) Refuser(IndexHorsLimites);
  if (!SelectCell(Cellule.X, Cellule.Y)) return;
  const TListCoord AncienneCourante = FCurrent, AncienneAncre = FAnchor;
  FCurrent = Cellule;
  if (DeplacerAncre || !(FOptions & goRangeSelect)) FAnchor = FCurrent;
  const ParametresGrille P = Parametres();
  const GeometrieListe G = CalculerGeometrie(P);
  const QRect Ancienne = RectangleCellules(P, G, AncienneAncre, AncienneCourante);
  const QRect Nouvelle = RectangleCellules(P, G, FAnchor, FCurrent);
  if (Ancienne != Nouvelle) {
    InvaliderRectangle(Ancienne);
    InvaliderRectangle(Nouvelle);
  }
  InvaliderCellule(AncienneCourante.X, AncienneCourante.Y);
  InvaliderCellule(FCurrent.X, FCurrent.Y);
}

void TVekCustomList::ActiverCellule(TListCoord Cellule, bool DeplacerAncre) {
  DeplacerCourante(Cellule, DeplacerAncre);
  Click();
}

// ---------------------------------------------------------------------------------------------
// Painting

namespace {

struct Zone {
  int32_t Gauche, Haut, Droite, Bas;  // boundaries
  int32_t PremiereLigne, DerniereLigne;
  int32_t PremiereColonne, DerniereColonne;
  bool Fixe;
};

// The grid is cut into six zones. The titles are 1 at the left, 2 above the scrolling columns and
// 5 at the right; below them lie 3, 4 and 6 in the same order. Only 4 counts as not fixed. A
// missing fixed part gives a last index below the first, so the loops over it do nothing.
Zone ZoneDe(int n, const ParametresGrille& P, const GeometrieListe& G) {
  const int32_t Droites = P.ColCount - P.RightFixedCols;
  const bool Titres = n == 1 || n == 2 || n == 5;
  Zone z{};
  z.Haut = Titres ? 0 : G.YF;
  z.Bas = Titres ? G.YF : G.YG;
  z.PremiereLigne = Titres ? 0 : P.TopLeft.Y;
  z.DerniereLigne = Titres ? P.FixedRows - 1 : P.RowCount - 1;
  switch (n) {
    case 1:
    case 3:
      z.Gauche = 0, z.Droite = G.XF, z.PremiereColonne = 0, z.DerniereColonne = P.FixedCols - 1;
      break;
    case 2:
    case 4:
      z.Gauche = G.XF, z.Droite = G.XR, z.PremiereColonne = P.TopLeft.X, z.DerniereColonne = Droites - 1;
      break;
    default:
      z.Gauche = G.XR, z.Droite = G.XFinDroite, z.PremiereColonne = Droites, z.DerniereColonne = P.ColCount - 1;
      break;
  }
  z.Fixe = n != 4;
  return z;
}

}  // namespace

void TVekCustomList::PeindreLignes(QPainter& p, const ParametresGrille& P, const GeometrieListe& G, int n) {
  if (G.LV == 0 && G.LH == 0) return;
  const Zone z = ZoneDe(n, P, G);
  if (z.Gauche >= z.Droite || z.Haut >= z.Bas) return;
  const TListOptions OptV = z.Fixe ? goFixedVertLine : goVertLine;
  const TListOptions OptH = z.Fixe ? goFixedHorzLine : goHorzLine;
  // Lines among the scrolling cells are silver, or gray where the background is silver itself and
  // would hide them. A line switched off still takes its width and is painted in the background
  // colour.
  const QColor Allumee = z.Fixe ? QColor(Qt::black) : CouleurQt(FColor == clSilver ? clGray : clSilver);
  const QColor Eteinte = CouleurQt(z.Fixe ? FFixedColor : FColor);
  auto Verticales = [&] {
    if (G.LV == 0) return;
    const QColor c = (FOptions & OptV) ? Allumee : Eteinte;
    int32_t x = z.Gauche;
    for (int32_t col = z.PremiereColonne; col <= z.DerniereColonne && col < P.ColCount; ++col) {
      x += P.Largeur(col);
      if (x >= z.Droite) break;
      p.fillRect(QRect(x, z.Haut, G.LV, z.Bas - z.Haut), c);
      x += G.LV;
    }
  };
  auto Horizontales = [&] {
    if (G.LH == 0) return;
    const QColor c = (FOptions & OptH) ? Allumee : Eteinte;
    int32_t y = z.Haut;
    for (int32_t r = z.PremiereLigne; r <= z.DerniereLigne && r < P.RowCount; ++r) {
      y += P.Hauteur(r);
      if (y >= z.Bas) break;
      p.fillRect(QRect(z.Gauche, y, z.Droite - z.Gauche, G.LH), c);
      y += G.LH;
    }
  };
  // What is drawn last wins at the crossings. Verticals that are switched on go last; switched off
  // they go first, so their background colour does not cut through the horizontals.
  if (FOptions & OptV) {
    Horizontales();
    Verticales();
  } else {
    Verticales();
    Horizontales();
  }
}

void TVekCustomList::DessinerCellule(QPainter& p, int32_t c, int32_t r, const QRect& R, TListVekDrawState Etat,
                                     TCouleur FondZone, bool PremiereColonneZone) {
  // During ReleverNoms the cell is drawn just to collect its names: columns not known to draw
  // names are skipped, and no background, selection state or hover text is touched.
  if (FReleveNoms != nullptr) {
    if (FColonnesNoms.count(c) == 0) return;
    if (DefaulTVekDrawing) FixerPolice(p, font());
    TColonneDeNoms colonne(nullptr, &(*FReleveNoms)[c]);
    QRect Copie = R;
    DrawCell(c, r, Copie, Etat);
    return;
  }
  const bool LigneCreation = (FVekOptions & AvecCreation) && r == FFixedRows - 1;
  if (r >= FFixedRows && !(FVekOptions & SansSelection) &&
      ContientElement(static_cast<uint32_t>(r - FFixedRows + 1), FSelection))
    Etat |= gdSelected;
  QColor Fond;
  const QPen* Stylo = &FStyloTexte;
  if (DefaulTVekDrawing) {
    FixerPolice(p, font());
    // The highlight covers the scrolling columns; a fixed cell of a selected row keeps its zone's
    // colour, though DrawCell still receives gdSelected.
    const bool Defilante = c >= FFixedCols && c < FColCount - FRightFixedCols;
    if ((Etat & gdSelected) && Defilante) {
      Fond = CouleurQt(clHighlight);
      Stylo = &FStyloChoisi;
    } else {
      Fond = CouleurQt(LigneCreation ? FCreateColor : FondZone);
    }
    if (FBrosseCellule.style() != Qt::SolidPattern || FBrosseCellule.color() != Fond) FBrosseCellule = QBrush(Fond);
    p.setBrush(FBrosseCellule);
    p.setPen(*Stylo);
    p.fillRect(R, Fond);
  }
  QRect Copie = R;
  {
    // A text cut in the cell: its whole text kept for the hover, and told to an observer.
    const TRecueilCoupe recueil;
    SignalerCelluleDessinee(this, c, r);
    const auto noms = FNomsColonnes.find(c);
    TColonneDeNoms colonne(noms != FNomsColonnes.end() ? &noms->second : nullptr, nullptr);
    DrawCell(c, r, Copie, Etat);
    SignalerCelluleDessinee(nullptr, c, r);
    // insert reports a column as new just once, so this asks for one more repaint per column. The
    // timer puts it after the current painting, and with the viewport as its context it does not
    // fire once that is gone.
    if (colonne.NomVu() && FColonnesNoms.insert(c).second) {
      // A column seen to draw names only now: drawn again, its names known.
      QTimer::singleShot(0, viewport(), [v = viewport()] { v->update(); });
    }
    if (recueil.Coupe()) {
      FTextesEntiers[{c, r}] = recueil.Entier();
      SignalerCelluleCoupee(this, c, recueil.Entier(), recueil.Visible());
    } else {
      FTextesEntiers.erase({c, r});
    }
  }
  if (DefaulTVekDrawing && Ctl3D && (Etat & gdFixed) && !LigneCreation) {
    p.setPen(CouleurQt(clBtnHighlight));
    if ((FOptions & goFixedVertLine) || PremiereColonneZone) {
      LigneGDI(p, QPoint(R.left(), Bas(R)), QPoint(R.left(), R.top()));
      LigneGDI(p, QPoint(R.left(), R.top()), QPoint(Droite(R), R.top()));
    } else {
      LigneGDI(p, QPoint(R.left() - 1, R.top()), QPoint(Droite(R), R.top()));
    }
  }
  if (DefaulTVekDrawing) {
    p.setBrush(FBrosseCellule);
    p.setPen(*Stylo);
  }
}

void TVekCustomList::PeindreZone(QPainter& p, const ParametresGrille& P, const GeometrieListe& G, int n,
                                 const QRegion& Region) {
  const Zone z = ZoneDe(n, P, G);
  if (z.PremiereColonne > P.ColCount - 1) return;
  const TCouleur Fond = z.Fixe ? FFixedColor : FColor;
  bool Curseur = false;
  int32_t y = z.Haut;
  for (int32_t r = z.PremiereLigne; r <= z.DerniereLigne && r < P.RowCount && y < z.Bas; ++r) {
    const int32_t h = P.Hauteur(r);
    // The owner's data cursor is walked row by row: pointers are saved and the first row reached
    // at the first data row, then SurAvancer is asked for each further row. Rows outside Region
    // step as well, because Region is tested later, per cell; skipping them would leave the cursor
    // on the wrong row.
    if (P.FixedRows == 0 || r >= P.FixedRows) {
      const TListCoord Cellule{z.PremiereColonne, r};
      if (!Curseur) {
        Curseur = true;
        Declencher(SurSauverPointeurs, this);
        Demander(SurAccederAuPremier, this, Cellule);
      } else {
        Demander(SurAvancer, this, Cellule);
      }
    }
    int32_t x = z.Gauche;
    for (int32_t c = z.PremiereColonne; c <= z.DerniereColonne && c < P.ColCount && x < z.Droite; ++c) {
      const int32_t w = P.Largeur(c);
      const QRect R(x, y, w, h);
      if (Region.intersects(R)) DessinerCellule(p, c, r, R, z.Fixe ? gdFixed : 0, Fond, c == z.PremiereColonne);
      x += w + G.LV;
    }
    y += h + G.LH;
  }
  if (Curseur) Declencher(SurRestaurerPointeurs, this);
}

// The names the shown rows cut in the columns seen to draw names, noted column by column before any
// is drawn, so that two rows of a column never read alike (TTextesColonne): every shown row,
// whatever part of the list is painted.
void TVekCustomList::ReleverNoms(const ParametresGrille& P, const GeometrieListe& G) {
  // The known columns come from FColonnesNoms, which DessinerCellule fills, so the first painting
  // of a list skips this pass. When it runs, it goes through PeindreZone too, so the owner's
  // cursor handlers are called once more per painting.
  if (FColonnesNoms.empty()) return;
  std::map<int32_t, QStringList> releve;
  {
    TSupportSansImage support(viewport());
    QPainter p(&support);
    QPainter* canevas = FCanvas;
    FCanvas = &p;
    FReleveNoms = &releve;
    // Nothing is told while the names are noted.
    TObservateurTexte* observateur = FixerObservateurTexte(nullptr);
    const QRegion tout(QRect(0, 0, std::max(P.W, G.XFinDroite) + FDecalagePixels, P.H));
    for (int n = 1; n <= 6; ++n) PeindreZone(p, P, G, n, tout);
    FixerObservateurTexte(observateur);
    FReleveNoms = nullptr;
    FCanvas = canevas;
  }
  for (auto& [c, noms] : FNomsColonnes)
    if (releve.count(c) == 0 && !noms.Textes().isEmpty()) noms.Fixer({});
  for (auto& [c, textes] : releve) {
    textes.removeDuplicates();
    TTextesColonne& noms = FNomsColonnes[c];
    if (noms.Textes() != textes) noms.Fixer(textes);
  }
}

void TVekCustomList::paintEvent(QPaintEvent* e) {
  const ParametresGrille P = Parametres();
  const GeometrieListe G = CalculerGeometrie(P);
  ReleverNoms(P, G);
  QPainter p(viewport());
  QRegion Region = e->region();
  if (FColCount == 1 && FDecalagePixels != 0) {
    // The painter is shifted left and the region right by the same amount, so cells are drawn and
    // tested at their unshifted coordinates.
    p.translate(-FDecalagePixels, 0);
    Region.translate(FDecalagePixels, 0);
  }
  FCanvas = &p;
  // Clears FCanvas however the function is left, because the painter is a local and the pointer
  // must not outlive it.
  struct Fin {
    QPainter*& c;
    ~Fin() { c = nullptr; }
  } f{FCanvas};
  FStyloTexte = QPen(palette().color(QPalette::Text));
  FStyloChoisi = QPen(CouleurQt(clHighlightText));
  for (int n = 1; n <= 6; ++n) PeindreLignes(p, P, G, n);
  for (int n = 1; n <= 6; ++n) PeindreZone(p, P, G, n, Region);
  const QColor Fond = CouleurQt(FColor);
  // The area right of the scrolling columns, then the area below the last row: with no automatic
  // erasing both have to be filled here.
  p.fillRect(RectGDI(G.XG, 0, G.XR, G.YG), Fond);
  p.fillRect(RectGDI(0, G.YG, std::max(P.W, G.XFinDroite) + FDecalagePixels, P.H), Fond);

  // The cell under a running editor, and the sizing or moving indicator.
  if (FCelluleEditee.X >= 0) p.fillRect(RectangleCellule(P, G, FCelluleEditee.X, FCelluleEditee.Y), Qt::white);
  if (FModeSouris == ModeTailleColonne) {
    QPen Stylo(Qt::black, 1, Qt::DotLine);
    p.setPen(Stylo);
    p.drawLine(FTaillePosition, 0, FTaillePosition, G.YG - 1);
  } else if (FModeSouris == ModeDeplacementColonne || FModeSouris == ModeDeplacementLigne) {
    const bool Colonne = FModeSouris == ModeDeplacementColonne;
    const int32_t Debut = Colonne ? DebutColonne(P, G, FDeplacementPosition) : DebutLigne(P, G, FDeplacementPosition);
    const int32_t Taille = Colonne ? P.Largeur(FDeplacementPosition) : P.Hauteur(FDeplacementPosition);
    // The mark shows where the column or row would land. With a target from 100 to 160, a move
    // from a lower index marks 160, behind it, and one from a higher index marks 100, in front.
    const int32_t Bord = FDeplacementIndex < FDeplacementPosition ? Debut + Taille : Debut;
    QBrush Hachure(Qt::black, Qt::Dense4Pattern);
    if (Colonne)
      p.fillRect(QRect(Bord - 2, 0, 5, P.H), Hachure);
    else
      p.fillRect(QRect(0, Bord - 2, P.W, 5), Hachure);
  }
}

void TVekCustomList::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // Bars shown or hidden by this call resize the viewport and bring Qt back here; the guard in
  // MettreAJourDefilement ends that round.
  MettreAJourDefilement();
}
