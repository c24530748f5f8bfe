/*
 * Lays out and paints the grid and turns mouse input into selection. DisposerGrille is the centre:
 * it derives cell size and visible counts from the room left by title frames, margins and scroll
 * bars, sizes the box and the cell area, then places the titles, so setters that touch geometry
 * end in it. Scrolling moves the cell area, whose moveEvent makes both frames shift their strips
 * alike. Painting starts in the cell area or a strip and comes back to the grid, which calls the
 * owner for cells and separators. Selection indices are 1-based with 0 for none; cell coordinates
 * start at 0.
 */
#include "VclGrill.h"

#include "Writetxt.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

// An empty rectangle counts as absent and the other comes back unchanged; without these tests an
// empty one at (0, 0) would stretch the union to the origin.
QRect ReunirRectangles(const QRect& a, const QRect& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return RectGDI(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(Droite(a), Droite(b)),
                 std::max(Bas(a), Bas(b)));
}

namespace {

void SansBiseaux(TVekCustomPanel* p) {
  p->SetBevelInner(bvNone);
  p->SetBevelOuter(bvNone);
}

// A Qt font is sized in points or in pixels, and the getter for the unit not used returns -1,
// hence the conversion. At 96 dpi, 16 pixels give 16 * 72 / 96 = 12 points.
int TaillePoints(const QFont& f) {
  return f.pointSize() > 0 ? f.pointSize() : MulDiv(f.pixelSize(), 72, DpiEcran());
}

int HauteurPixels(const QFont& f) {
  return f.pixelSize() > 0 ? f.pixelSize() : MulDiv(f.pointSize(), DpiEcran(), 72);
}

}  // namespace

// Strip.

TShapeLibelles::TShapeLibelles(TCadreLibelles* Cadre, QWidget* Parent) : TVekCustomPanel(Parent), FCadre(Cadre) {
  SansBiseaux(this);
}

// The panel draws itself first because the titles go on top of it; the grid paints them since it
// holds the cell size and the selection.
void TShapeLibelles::paintEvent(QPaintEvent* e) {
  TVekCustomPanel::paintEvent(e);
  QPainter p(this);
  FCadre->Grille->PeindreTitres(p, FCadre);
}

// Takes a left click with no other button held and no modifier key. Positions are relative to the
// strip, which moves with the cells, so scrolling needs no correction: x = 120 with columns of 50
// gives 120 / 50 + 1 = column 3. The size tests keep the division from meeting zero.
void TShapeLibelles::mousePressEvent(QMouseEvent* e) {
  TCustomGrille* g = FCadre->Grille;
  if (e->button() != Qt::LeftButton || e->buttons() != Qt::LeftButton || e->modifiers() != Qt::NoModifier) return;
  const QPoint pt = e->position().toPoint();
  if (FCadre->Orientation() == 1) {
    if (g->ColWidth() > 0) g->SelectionnerColonne(pt.x() / g->ColWidth() + 1);
  } else if (g->RowHeight() > 0) {
    g->SelectionnerLigne(pt.y() / g->RowHeight() + 1);
  }
}

// Title frame.

TCadreLibelles::TCadreLibelles(TCustomGrille* AGrille, QWidget* Parent) : TVekCustomPanel(Parent), Grille(AGrille) {
  SansBiseaux(this);
  // The inner panel is a window onto the longer strip: Qt clips a child to its parent, so the
  // strip can slide without covering the rest of the frame.
  PanneauInterieur = new TVekPanel(this);
  SansBiseaux(PanneauInterieur);
  Bande = new TShapeLibelles(this, PanneauInterieur);
}

void TCadreLibelles::SetOrientation(uint8_t v) {
  FOrientation = v;
  PlacerTitres();
}

void TCadreLibelles::SetAjustement(TCadreAdjust v) {
  FAjustement = v;
  PlacerTitres();
  // A change such as caLeft to caRight leaves the geometry as it was, so the strip must be
  // repainted explicitly.
  Bande->update();
}

void TCadreLibelles::SetTransparent(bool v) {
  FTransparent = v;
  Bande->update();
}

void TCadreLibelles::PreResize() {
  PlacerTitres();
  TVekCustomPanel::PreResize();
}

void TCadreLibelles::PlacerTitres() {
  TCustomGrille* g = Grille;
  // SetOrientation in the grid's constructor comes here before the cell area exists; the layout
  // that closes the constructor places the titles.
  if (!g || !g->ZoneCellules() || !g->CadreLignes() || !g->CadreColonnes() || !Bande) return;
  const int b = g->Biseau();
  // The scroll area moves its widget to negative positions: scrolled by 100 pixels, the cell
  // area's left edge is -100, and the column strip takes that same edge inside its window.
  QRect r = g->ZoneCellules()->geometry();
  const bool barre = FAjustement == caBarre;
  if (FOrientation == 1) {
    // The frame with priority also spans the corner, so its window must start past the other
    // frame: with row titles 30 wide, the column window starts at 31.
    int s = g->CadrePrioritaire() == TCadreStyle::ssHorizontal ? g->CadreLignes()->width() + 1 : 1;
    int visibles = g->VisibleCol();
    // caBarre centres titles on the lines between cells, which takes one more title and a shift of
    // half a cell. With 6 visible columns of 50 and s = 31, the window starts at 6 and is 350
    // wide.
    if (barre) {
      r.setWidth(r.width() + g->ColWidth());
      s -= g->ColWidth() / 2;
      ++visibles;
    }
    PanneauInterieur->setGeometry(s, 1, visibles * g->ColWidth(), height() - 2);
    Bande->setGeometry(r.left(), y() - b + 1, r.width(), height() - 4);
  } else {
    int s = g->CadrePrioritaire() == TCadreStyle::ssVertical ? g->CadreColonnes()->height() + 1 : 1;
    int visibles = g->VisibleRow();
    if (barre) {
      r.setHeight(r.height() + g->RowHeight());
      s -= g->RowHeight() / 2;
      ++visibles;
    }
    PanneauInterieur->setGeometry(1, s, width() - 2, visibles * g->RowHeight());
    Bande->setGeometry(x() - b + 1, r.top(), width() - 4, r.height());
  }
}

// Scroll box and cell area.

TGrilleScrollBox::TGrilleScrollBox(TCustomGrille* AGrille, QWidget* Parent) : QScrollArea(Parent), Grille(AGrille) {
  setFrameShape(QFrame::NoFrame);
  // The cell area must keep the size DisposerGrille gives it; otherwise the scroll area would
  // resize it to suit the viewport.
  setWidgetResizable(false);
  auto signaler = [this] { Declencher(Grille->OnTopLeftChanged, Grille); };
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, signaler);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, signaler);
}

TGrille::TGrille(TCustomGrille* AGrille, QWidget* Parent) : QWidget(Parent), Grille(AGrille) {
  setAutoFillBackground(false);
  // Without tracking, Qt sends moves only while a button is down and SurGrilleMouseMove would miss
  // plain hovering.
  setMouseTracking(true);
}

void TGrille::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(rect(), CouleurQt(Grille->GrilleColor()));
  Declencher(Grille->OnPrePaint, Grille);
  // The order decides what stays on top: separators drawn last show over the cells, cells drawn
  // last may cover them.
  if (Grille->CellulesAvantLignes()) {
    Grille->PeindreCellules(p, e->rect());
    Grille->PeindreSeparateurs(p, dsLignes);
    Grille->PeindreSeparateurs(p, dsColonnes);
  } else {
    Grille->PeindreSeparateurs(p, dsLignes);
    Grille->PeindreSeparateurs(p, dsColonnes);
    Grille->PeindreCellules(p, e->rect());
  }
  // One pixel short in both directions, so that the second frame, shifted by (1, 1) when the bevel
  // width is 0, still fits in the area.
  QRect r(0, 0, width() - 1, height() - 1);
  if (Grille->GrilleBevelWidth() > 0) {
    Cadre3D(p, r, QColor(Qt::black), CouleurQt(clBtnHighlight), Grille->GrilleBevelWidth());
  } else {
    CadreGDI(p, r, CouleurQt(clBtnHighlight));
    CadreGDI(p, r.translated(1, 1), QColor(Qt::black));
  }
  // A widget accepts one active painter at a time, so this one is closed before OnPostPaint, whose
  // handler may open its own.
  p.end();
  Declencher(Grille->OnPostPaint, Grille);
}

void TGrille::mousePressEvent(QMouseEvent* e) { Grille->AppuiCellules(e); }
void TGrille::mouseMoveEvent(QMouseEvent* e) { Grille->MouvementCellules(e); }
void TGrille::mouseReleaseEvent(QMouseEvent* e) { Grille->RelacheCellules(e); }

void TGrille::moveEvent(QMoveEvent*) {
  // Scrolling moves the cells: the titles follow.
  Grille->CadreColonnes()->PlacerTitres();
  Grille->CadreLignes()->PlacerTitres();
}

// Grid.

TCustomGrille::TCustomGrille(QWidget* Parent) : TVekCustomPanel(Parent) {
  AcquerirCurseursListes();
  setFont(PolicePoints(QStringLiteral("MS Sans Serif"), 8));
  FPanneau = new TVekPanel(this);
  SansBiseaux(FPanneau);
  FCadreColonnes = new TCadreLibelles(this, FPanneau);
  FCadreLignes = new TCadreLibelles(this, FPanneau);
  FCadreColonnes->resize(FCadreColonnes->width(), 30);
  FCadreLignes->resize(30, FCadreLignes->height());
  FCadreLignes->SetOrientation(2);
  FBoite = new TGrilleScrollBox(this, FPanneau);
  // Created without a parent because setWidget makes the scroll box its owner.
  FCellules = new TGrille(this, nullptr);
  FBoite->setWidget(FCellules);
  // The inner panel fills the grid, so its resize drives the layout; OnPreResize comes after
  // DisposerGrille and its handler reads the new cell sizes.
  FPanneau->OnPreResize = [this](TVekCustomPanel*) {
    DisposerGrille();
    Declencher(OnPreResize, this);
  };
  FPanneau->OnPostResize = [this](TVekCustomPanel*) { Declencher(OnPostResize, this); };
  // Mouse events go to the child under the pointer, not to the grid, so the grid filters its
  // children to raise OnClick over titles and cells alike.
  for (QWidget* w : {static_cast<QWidget*>(FPanneau), static_cast<QWidget*>(FBoite->viewport()),
                     static_cast<QWidget*>(FCellules), static_cast<QWidget*>(FCadreColonnes),
                     static_cast<QWidget*>(FCadreColonnes->PanneauInterieur), static_cast<QWidget*>(FCadreColonnes->Bande),
                     static_cast<QWidget*>(FCadreLignes), static_cast<QWidget*>(FCadreLignes->PanneauInterieur),
                     static_cast<QWidget*>(FCadreLignes->Bande)})
    w->installEventFilter(this);
  FixerAlign(FPanneau, alClient);
  DisposerGrille();
}

TCustomGrille::~TCustomGrille() { LibererCurseursListes(); }

// The type test must precede the cast, since only a mouse event has a button. A filter runs before
// the widget's own handler, so after a press on the cells OnClick comes before SurGrilleMouseUp,
// with BoutonEnfonce still 1.
bool TCustomGrille::eventFilter(QObject* Objet, QEvent* Evenement) {
  if (Evenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(Evenement)->button() == Qt::LeftButton)
    Declencher(OnClick, this);
  return TVekCustomPanel::eventFilter(Objet, Evenement);
}

void TCustomGrille::focusOutEvent(QFocusEvent* e) {
  TVekCustomPanel::focusOutEvent(e);
  Declencher(OnExit, this);
}

int TCustomGrille::Biseau() const {
  return (BevelOuter() != bvNone ? BevelWidth() : 0) + (BevelInner() != bvNone ? BevelWidth() : 0);
}

void TCustomGrille::PlacerBoite(int b) {
  const int tw = FCadreLignes->width(), th = FCadreColonnes->height();
  // Setting a policy lays the box out again even when it stays the same.
  const Qt::ScrollBarPolicy h = FColCount > FVisibleCol ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  const Qt::ScrollBarPolicy v = FRowCount > FVisibleRow ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (h != FBoite->horizontalScrollBarPolicy()) FBoite->setHorizontalScrollBarPolicy(h);
  if (v != FBoite->verticalScrollBarPolicy()) FBoite->setVerticalScrollBarPolicy(v);
  // The box takes what the title frames, bevels and margins leave: 400 wide with row titles of 30,
  // a bevel of 2 and no margin gives 400 - 30 - 4 - 4 = 362. A grid too small for this gets 0, not
  // a negative size.
  FBoite->setGeometry(tw + b, th + b, std::max(0, width() - tw - 2 * b - 4 - FMargeDroite),
                      std::max(0, height() - th - 2 * b - 4 - FMargeBasse));
}

void TCustomGrille::DisposerGrille() {
  // Moving the children can lead back here, so a nested call returns at once. The flag is lowered
  // in finir, which every exit below must therefore call, or later layouts would do nothing.
  if (FEnDisposition) return;
  FEnDisposition = true;
  const int b = Biseau();
  const int barre = FBoite->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FBoite);
  // Starts again from the requested counts, so that columns dropped for lack of room come back
  // when the grid grows.
  FVisibleCol = FVisibleColDemande;
  FVisibleRow = FVisibleRowDemande;
  int aw = 0, ah = 0;
  auto placer = [&] {
    PlacerBoite(b);
    // A vertical bar, present when rows overflow, costs width, and a horizontal one costs height;
    // aw and ah are the room left for cells.
    aw = FBoite->width() - (FRowCount > FVisibleRow ? barre : 0);
    ah = FBoite->height() - (FColCount > FVisibleCol ? barre : 0);
  };
  // Runs last because PlacerTitres reads the final cell size and the cell area's geometry. The
  // frame with priority starts at the corner and the other one beside or below it.
  auto finir = [&] {
    const int tw = FCadreLignes->width(), th = FCadreColonnes->height();
    if (FCadrePrioritaire == TCadreStyle::ssHorizontal) {
      FCadreColonnes->setGeometry(b, b, std::max(0, width() - 2 * b - 6), th);
      FCadreLignes->setGeometry(b, b + th, tw, std::max(0, height() - th - 2 * b - 6));
    } else {
      FCadreLignes->setGeometry(b, b, tw, std::max(0, height() - 2 * b - 6));
      FCadreColonnes->setGeometry(b + tw, b, std::max(0, width() - tw - 2 * b - 6), th);
    }
    FCadreColonnes->PlacerTitres();
    FCadreLignes->PlacerTitres();
    FEnDisposition = false;
  };
  placer();
  FColWidth = FVisibleCol > 0 ? aw / FVisibleCol : 0;
  FRowHeight = FVisibleRow > 0 ? ah / FVisibleRow : 0;
  // Entered when a size falls below its minimum, provided each axis has a positive size or a
  // positive minimum; that proviso keeps the divisions by the minimum from meeting zero.
  if ((FColWidth > 0 || FMinColWidth > 0) && (FRowHeight > 0 || FMinRowHeight > 0) &&
      (FColWidth < FMinColWidth || FRowHeight < FMinRowHeight)) {
    if (FColWidth < FMinColWidth) {
      FColWidth = FMinColWidth;
      // Fewer, wider columns: with aw = 362 and a minimum of 100, 6 columns of 60 become 3.
      FVisibleCol = aw / FMinColWidth;
    }
    if (FRowHeight < FMinRowHeight) {
      FRowHeight = FMinRowHeight;
      FVisibleRow = ah / FMinRowHeight;
    }
    // Fewer visible cells can call for a scroll bar that was not needed before, so the box is
    // placed and the room measured again.
    placer();
    // There is not even room for one cell at the minimum size; leaving here also avoids dividing
    // by zero just below.
    if (FVisibleCol <= 0 || FVisibleRow <= 0) {
      FBoite->hide();
      finir();
      return;
    }
    // The visible cells share the whole room, so they may exceed the minimum: 362 / 3 = 120.
    FColWidth = aw / FVisibleCol;
    FRowHeight = ah / FVisibleRow;
  }
  const bool barreH = FColCount > FVisibleCol, barreV = FRowCount > FVisibleRow;
  // Trims the box to whole cells plus a border of 2 pixels and any bar. With aw = 346, 6 columns
  // of 57 and a bar of 16, it becomes 342 + 2 + 16 = 360 wide.
  FBoite->resize(FColWidth * FVisibleCol + 2 + (barreV ? barre : 0), FRowHeight * FVisibleRow + 2 + (barreH ? barre : 0));
  if (FColWidth <= 0 || FRowHeight <= 0) {
    FBoite->hide();
    finir();
    return;
  }
  FBoite->setVisible(FColCount != 0 && FRowCount != 0);
  // One arrow click scrolls by exactly one cell.
  FBoite->horizontalScrollBar()->setSingleStep(FColWidth);
  FBoite->verticalScrollBar()->setSingleStep(FRowHeight);
  FCellules->resize(FColCount * FColWidth + 2, FRowCount * FRowHeight + 2);
  finir();
}

void TCustomGrille::DefilerAuDebut() {
  FBoite->horizontalScrollBar()->setValue(0);
  FBoite->verticalScrollBar()->setValue(0);
}

// Setters.

void TCustomGrille::SetCellulesAvantLignes(bool v) { FCellulesAvantLignes = v; FCellules->update(); }
void TCustomGrille::SetGrilleCursor(const QCursor& c) { FCellules->setCursor(c); }
void TCustomGrille::SetCell3D(bool v) { FCell3D = v; FCellules->update(); }
void TCustomGrille::SetCellulesParLigne(int v) { FCellulesParLigne = v; FCellules->update(); }
void TCustomGrille::SetCellulesParColonne(int v) { FCellulesParColonne = v; FCellules->update(); }
void TCustomGrille::SetColWidth(int v) { FColWidth = v; DisposerGrille(); }
void TCustomGrille::SetRowHeight(int v) { FRowHeight = v; DisposerGrille(); }
void TCustomGrille::SetMinColWidth(int v) { FMinColWidth = v; DisposerGrille(); }
void TCustomGrille::SetMinRowHeight(int v) { FMinRowHeight = v; DisposerGrille(); }
void TCustomGrille::SetGrilleBevelWidth(int v) { FGrilleBevelWidth = v; DisposerGrille(); FCellules->update(); }
void TCustomGrille::SetGrilleColor(TCouleur v) { FGrilleColor = v; FCellules->update(); }
void TCustomGrille::SetLinesColor(TCouleur v) { FLinesColor = v; FCellules->update(); }
void TCustomGrille::SetCadrePrioritaire(TCadreStyle v) { FCadrePrioritaire = v; DisposerGrille(); }
void TCustomGrille::SetHorzCadreAdjust(TCadreAdjust v) { FCadreColonnes->SetAjustement(v); }
void TCustomGrille::SetVertCadreAdjust(TCadreAdjust v) { FCadreLignes->SetAjustement(v); }
void TCustomGrille::SetTitreColonnes(const QStringList& v) { FCadreColonnes->Titres = v; FCadreColonnes->Bande->update(); }
void TCustomGrille::SetTitreLignes(const QStringList& v) { FCadreLignes->Titres = v; FCadreLignes->Bande->update(); }
int TCustomGrille::EpaisseurTitreColonnes() const { return FCadreColonnes->height(); }
int TCustomGrille::EpaisseurTitreLignes() const { return FCadreLignes->width(); }
void TCustomGrille::SetEpaisseurTitreColonnes(int v) { FCadreColonnes->resize(FCadreColonnes->width(), v); DisposerGrille(); }
void TCustomGrille::SetEpaisseurTitreLignes(int v) { FCadreLignes->resize(v, FCadreLignes->height()); DisposerGrille(); }
void TCustomGrille::SetTitreColonnesTransparent(bool v) { FCadreColonnes->SetTransparent(v); }
void TCustomGrille::SetTitreLignesTransparent(bool v) { FCadreLignes->SetTransparent(v); }
void TCustomGrille::SetMargeDroite(int v) { FMargeDroite = v; DisposerGrille(); }
void TCustomGrille::SetMargeBasse(int v) { FMargeBasse = v; DisposerGrille(); }
void TCustomGrille::SetPrioriteAffichage(TPrioriteAffichage v) { FPrioriteAffichage = v; FCellules->update(); }

void TCustomGrille::SetColCount(int v) {
  // A negative or unchanged count is ignored. Otherwise the layout comes before the return to the
  // origin, and an empty grid hides its box but still lays out its frames.
  if (v < 0 || v == FColCount) return;
  FColCount = v;
  if (FColCount != 0 && FRowCount != 0) {
    DisposerGrille();
    DefilerAuDebut();
    FBoite->show();
  } else {
    FBoite->hide();
    DisposerGrille();
  }
}

void TCustomGrille::SetRowCount(int v) {
  if (v < 0 || v == FRowCount) return;
  FRowCount = v;
  if (FColCount != 0 && FRowCount != 0) {
    DisposerGrille();
    DefilerAuDebut();
    FBoite->show();
  } else {
    FBoite->hide();
    DisposerGrille();
  }
}

void TCustomGrille::SetVisibleCol(int v) {
  // Compared with the requested count, not the current one, which a minimum width may have
  // lowered: after a request for 6 cut down to 3, asking for 3 is still a change.
  if (v < 1 || v == FVisibleColDemande) return;
  FVisibleColDemande = FVisibleCol = v;
  DisposerGrille();
  DefilerAuDebut();
}

void TCustomGrille::SetVisibleRow(int v) {
  if (v < 1 || v == FVisibleRowDemande) return;
  FVisibleRowDemande = FVisibleRow = v;
  DisposerGrille();
  DefilerAuDebut();
}

// Clears the selection on the axes the new option forbids, without raising the selection events.
void TCustomGrille::SetGrilleOption(TGrilleOption v) {
  FGrilleOption = v;
  if (v == go_NoSelection || v == go_RowSelection) {
    FColonneSelectionnee = 0;
    FCadreColonnes->Bande->update();
  }
  if (v == go_NoSelection || v == go_ColSelection) {
    FLigneSelectionnee = 0;
    FCadreLignes->Bande->update();
  }
}

// Selection and mouse.

void TCustomGrille::SelectionnerLigne(int i) {
  // Selecting the same row again, or a row while the option forbids it, raises no event. The event
  // carries 0-based coordinates, so an axis without selection shows as -1: row 3 with no column
  // gives {-1, 2}.
  if (i == FLigneSelectionnee || (FGrilleOption != go_RowSelection && FGrilleOption != go_Selection)) return;
  FLigneSelectionnee = i;
  FCadreLignes->Bande->update();
  Declencher(SurRowSelectionChange, this, TCoordonneeGrille{FColonneSelectionnee - 1, i - 1});
}

void TCustomGrille::SelectionnerColonne(int j) {
  if (j == FColonneSelectionnee || (FGrilleOption != go_ColSelection && FGrilleOption != go_Selection)) return;
  FColonneSelectionnee = j;
  FCadreColonnes->Bande->update();
  Declencher(SurColSelectionChange, this, TCoordonneeGrille{j - 1, FLigneSelectionnee - 1});
}

// Points outside the cells, as during a drag, map to the nearest cell: with 6 columns of 50, x =
// 320 gives 6, clamped to 5. The inner max keeps the clamp's bounds in order when the grid is
// empty, which gives {0, 0}.
TCoordonneeGrille TCustomGrille::CelluleEnPoint(int X, int Y) const {
  const int c = FColWidth > 0 ? X / FColWidth : 0, r = FRowHeight > 0 ? Y / FRowHeight : 0;
  return {std::clamp(c, 0, std::max(0, FColCount - 1)), std::clamp(r, 0, std::max(0, FRowCount - 1))};
}

// Scrolls just far enough to show the cell. With columns of 50, 6 visible and the bar at 0, column
// 7 sets the bar to (7 - 6 + 1) * 50 = 100, which shows columns 2 to 7.
void TCustomGrille::FaireDefiler(TCoordonneeGrille Cellule) {
  if (FColWidth > 0) {
    QScrollBar* h = FBoite->horizontalScrollBar();
    const int premiere = h->value() / FColWidth, derniere = premiere + FVisibleCol - 1;
    if (Cellule.Col < premiere) h->setValue(Cellule.Col * FColWidth);
    else if (Cellule.Col > derniere) h->setValue((Cellule.Col - FVisibleCol + 1) * FColWidth);
  }
  if (FRowHeight > 0) {
    QScrollBar* v = FBoite->verticalScrollBar();
    const int premiere = v->value() / FRowHeight, derniere = premiere + FVisibleRow - 1;
    if (Cellule.Row < premiere) v->setValue(Cellule.Row * FRowHeight);
    else if (Cellule.Row > derniere) v->setValue((Cellule.Row - FVisibleRow + 1) * FRowHeight);
  }
}

void TCustomGrille::AppuiCellules(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  const QPoint pt = e->position().toPoint();
  const TCoordonneeGrille c = CelluleEnPoint(pt.x(), pt.y());
  FBoutonEnfonce = 1;
  if (FGrilleOption != go_NoSelection) {
    // In go_Selection the row goes first, so its event still carries the old column while the
    // column event carries the new row; SurGrilleMouseDown follows both.
    SelectionnerLigne(c.Row + 1);
    SelectionnerColonne(c.Col + 1);
  }
  Declencher(SurGrilleMouseDown, this, e->button(), e->modifiers(), pt.x(), pt.y(), c);
}

void TCustomGrille::MouvementCellules(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  const TCoordonneeGrille c = CelluleEnPoint(pt.x(), pt.y());
  // Scrolls only during a drag begun on the cells; the move event itself is raised for hovering
  // too.
  if (FBoutonEnfonce) FaireDefiler(c);
  Declencher(SurGrilleMouseMove, this, e->modifiers(), pt.x(), pt.y(), c);
}

void TCustomGrille::RelacheCellules(QMouseEvent* e) {
  if (!FBoutonEnfonce) return;
  const QPoint pt = e->position().toPoint();
  Declencher(SurGrilleMouseUp, this, e->button(), e->modifiers(), pt.x(), pt.y(), CelluleEnPoint(pt.x(), pt.y()));
  // Lowered after the event, so the handler still reads BoutonEnfonce as 1.
  FBoutonEnfonce = 0;
}

// Skips the 1-pixel border and reaches 2 pixels below the row step: cell (2, 1) of 50 by 10 gives
// the edges 101, 11, 151, 23.
QRect TCustomGrille::RectangleCellule(int c, int r) const {
  const int x = c * FColWidth + 1, y = r * FRowHeight + 1;
  return RectGDI(x, y, x + FColWidth, y + FRowHeight + 2);
}

void TCustomGrille::InvaliderCellules(const QRect& Cellules) {
  // The corners are inclusive cell indices, and joining the two corner cells covers those between
  // them. A hidden area needs no request, as it is painted when shown.
  if (!FCellules->isVisible()) return;
  FCellules->update(ReunirRectangles(RectangleCellule(Cellules.left(), Cellules.top()),
                                     RectangleCellule(Cellules.right(), Cellules.bottom())));
}

// Paints at once, whereas update waits for the event loop.
void TCustomGrille::RafraichirGrille() { FCellules->repaint(); }

// Painting.

void TCustomGrille::PeindreCellules(QPainter& p, const QRect& Clip) {
  if (FColWidth <= 0 || FRowHeight <= 0) return;
  const int largeur = FCellules->width(), hauteur = FCellules->height();
  const bool parLignes = FPrioriteAffichage == paLignes;
  // The outer cursor walks rows (or columns), the inner one every cell of the paint.
  const TSauveRestaureEvent& sauverExt = parLignes ? SurSauverPointeursLigne : SurSauverPointeursColonne;
  const TAccederEvent& premierExt = parLignes ? SurAccederAuPremierLigne : SurAccederAuPremierColonne;
  const TAccederEvent& avancerExt = parLignes ? SurAvancerLigne : SurAvancerColonne;
  const TSauveRestaureEvent& restaurerExt = parLignes ? SurRestaurerPointeursLigne : SurRestaurerPointeursColonne;
  const TSauveRestaureEvent& sauverInt = parLignes ? SurSauverPointeursColonne : SurSauverPointeursLigne;
  const TAccederEvent& premierInt = parLignes ? SurAccederAuPremierColonne : SurAccederAuPremierLigne;
  const TAccederEvent& avancerInt = parLignes ? SurAvancerColonne : SurAvancerLigne;
  const TSauveRestaureEvent& restaurerInt = parLignes ? SurRestaurerPointeursColonne : SurRestaurerPointeursLigne;
  const int pasExt = parLignes ? FRowHeight : FColWidth, pasInt = parLignes ? FColWidth : FRowHeight;
  const int finExt = parLignes ? hauteur : largeur, finInt = parLignes ? largeur : hauteur;
  // Only the cells of the grid: the area's 2-pixel border holds no cell.
  const int nExt = parLignes ? FRowCount : FColCount, nInt = parLignes ? FColCount : FRowCount;
  // Each cursor is saved and put on its first position once per paint, then only advanced. For 3
  // columns and 2 rows by rows, the column cursor gets (0,0), then advances to (1,0), (2,0),
  // (0,1), (1,1), (2,1), so its handler must accept the return to column 0.
  bool extOuvert = false, intOuvert = false;
  int i = 0;
  for (int a = 1; a < finExt && i < nExt; a += pasExt, ++i) {
    const TCoordonneeGrille debut = parLignes ? TCoordonneeGrille{0, i} : TCoordonneeGrille{i, 0};
    if (!extOuvert) {
      Declencher(sauverExt, FCellules);
      Declencher(premierExt, FCellules, debut);
      extOuvert = true;
    } else {
      Declencher(avancerExt, FCellules, debut);
    }
    int j = 0;
    // The count is needed beside the pixel limit: 6 columns of 50 make an area 302 wide, where b =
    // 301 would pass for a seventh cell.
    for (int b = 1; b < finInt && j < nInt; b += pasInt, ++j) {
      const TCoordonneeGrille c = parLignes ? TCoordonneeGrille{j, i} : TCoordonneeGrille{i, j};
      if (!intOuvert) {
        Declencher(sauverInt, FCellules);
        Declencher(premierInt, FCellules, c);
        intOuvert = true;
      } else {
        Declencher(avancerInt, FCellules, c);
      }
      const int x = parLignes ? b : a, y = parLignes ? a : b;
      const QRect r(x - 1, y - 1, FColWidth, FRowHeight);
      // Cells outside the clip are not drawn but still advance the cursors above; skipping them
      // entirely would leave the owner's cursors on the wrong item.
      if (Clip.intersects(r)) Declencher(OnDrawCell, FCellules, c.Col, c.Row, p, r);
    }
  }
  // Tested one by one because an empty inner axis opens the outer cursor alone, and a restore must
  // match a save.
  if (extOuvert) Declencher(restaurerExt, FCellules);
  if (intOuvert) Declencher(restaurerInt, FCellules);
}

void TCustomGrille::PeindreSeparateurs(QPainter& p, TDirectionStyle Direction) {
  // Zero steps would also keep the loops below from ever advancing.
  if (FColWidth <= 0 || FRowHeight <= 0) return;
  const bool lignes = Direction == dsLignes;
  const int largeur = FCellules->width(), hauteur = FCellules->height();
  const int pas = lignes ? FRowHeight : FColWidth, fin = lignes ? hauteur : largeur;
  const int pasTiret = lignes ? FColWidth : FRowHeight, finTiret = lignes ? largeur : hauteur;
  // The number of cells in a group across the separators: for horizontal lines, FCellulesParLigne
  // counts rows.
  const int n = lignes ? FCellulesParLigne : FCellulesParColonne;
  const QColor couleur = CouleurQt(FLinesColor), noir(Qt::black);
  auto trait = [&](int a, int de, int vers, const QColor& c) {
    p.setPen(c);
    if (lignes) LigneGDI(p, QPoint(de, a), QPoint(vers, a));
    else LigneGDI(p, QPoint(a, de), QPoint(a, vers));
  };
  auto cellule = [&](int a) {
    return lignes ? TCoordonneeGrille{0, a / pas} : TCoordonneeGrille{a / pas, 0};
  };
  TSeparateurGrille s = SurRequeteSeparateurGrille ? SurRequeteSeparateurGrille(FCellules, Direction, cellule(0)) : 0;
  for (int a = 0; a <= fin - pas; a += pas) {
    if (s == 0) {
      // A value of 0 marks a group boundary with a full line, except at the very edge, where the
      // area's frame is drawn.
      if (a > 0) {
        trait(a, 1, finTiret - 1, couleur);
        if (FCell3D) trait(a + 1, 1, finTiret - 1, noir);
      }
    } else {
      // Inside a group the separators are dashes, long for an odd group size or at its middle.
      // With n = 4, s = 2 is long because 4 % 4 = 0, while s = 1 and s = 3 are short.
      const bool longs = n <= 0 || n % 2 == 1 || (2 * s) % n == 0;
      const int tiret = longs ? pasTiret / 2 : pasTiret / 4;
      // Centres a dash in each crossing cell: with a step of 50, a long one of 25 runs from 14 to
      // 39 and a short one of 12 from 20 to 32.
      for (int d = 1 + pasTiret / 2 - tiret / 2; d < finTiret; d += pasTiret) {
        if (longs) trait(a, d, d + tiret, couleur);
        if (FCell3D || !longs) trait(a + 1, d, d + tiret, noir);
      }
    }
    // The owner's answer replaces the regular cycle 0, 1 .. n - 1. With 6 columns of 50 the last
    // turn asks about column 6, one past the end, so a handler must accept that index.
    if (SurRequeteSeparateurGrille) s = SurRequeteSeparateurGrille(FCellules, Direction, cellule(a + pas));
    else if (n > 1) s = static_cast<TSeparateurGrille>((s + 1) % n);
  }
}

void TCustomGrille::PeindreTitres(QPainter& p, TCadreLibelles* Cadre) {
  const QFont police = font();
  p.setFont(police);
  const QColor texte = CouleurQt(clBtnText);
  p.setPen(texte);
  p.setBrush(CouleurQt(Cadre->Color()));
  const QFontMetrics fm(police);
  const TShapeLibelles* bande = Cadre->Bande;
  const bool barre = Cadre->Ajustement() == caBarre;
  // The part of the strip showing through its window; titles outside it are skipped.
  const QRect visible = bande->visibleRegion().boundingRect();
  if (Cadre->Orientation() == 1) {
    if (FColWidth <= 0) return;
    // The foot of the title boxes: in a frame 30 high the strip is 26 high at y = 1, so t = 23,
    // and a font of 8 points gives a box from 5 to 23.
    const int t = bande->y() + bande->height() - 4;
    const int n = FColCount + (barre ? 1 : 0);
    uint32_t drapeaux = DT_SINGLELINE | DT_VCENTER;
    if (Cadre->Ajustement() == caRight) drapeaux |= DT_RIGHT;
    else if (Cadre->Ajustement() != caLeft) drapeaux |= DT_CENTER;
    // A list shorter than the count leaves the last cells untitled. Since i starts at 1, a
    // selection of 0 matches no title.
    for (int i = 1; i <= n && i <= Cadre->Titres.size(); ++i) {
      QRect r = RectGDI(1 + (i - 1) * FColWidth, t - (TaillePoints(police) + 10), 1 + i * FColWidth, t);
      if (!r.intersects(visible)) continue;
      const QString& titre = Cadre->Titres[i - 1];
      QFont f = police;
      f.setUnderline(i == FColonneSelectionnee);
      p.setFont(f);
      if (Cadre->Transparent()) {
        // Widens the box on both sides so that a long title may run over its neighbours: 80 pixels
        // of text in a column of 50 adds (80 - 50 + 5) / 2 = 17 to each side.
        const int elargir = (fm.horizontalAdvance(titre) - FColWidth + 5) / 2;
        if (elargir > 0) r.adjust(-elargir, 0, elargir, 0);
        EcrireTexteRect(p, r, titre, drapeaux);
      } else {
        EcrireTexteCellule(p, r, 0, 0, titre, static_cast<uint16_t>(drapeaux));
      }
      if (i == FColonneSelectionnee) CadreGDI(p, r, texte);
    }
  } else {
    if (FRowHeight <= 0) return;
    const int n = FRowCount + (barre ? 1 : 0);
    uint32_t drapeaux = DT_SINGLELINE | DT_CENTER;
    // For rows the adjustment acts vertically: caLeft sits at the bottom, caRight at the top, the
    // default when no flag is given, and the others in the middle.
    if (Cadre->Ajustement() == caLeft) drapeaux |= DT_BOTTOM;
    else if (Cadre->Ajustement() != caRight) drapeaux |= DT_VCENTER;
    for (int i = 1; i <= n && i <= Cadre->Titres.size(); ++i) {
      QRect r = RectGDI(bande->x() + 1, 1 + (i - 1) * FRowHeight, bande->x() + bande->width() - 2, 1 + i * FRowHeight);
      if (!r.intersects(visible)) continue;
      const QString& titre = Cadre->Titres[i - 1];
      QFont f = police;
      f.setUnderline(i == FLigneSelectionnee);
      p.setFont(f);
      if (Cadre->Transparent()) {
        // The same growth in height: a font of 16 pixels in a row of 10 adds (1 + 16 - 10) / 2 = 3
        // above and below.
        const int elargir = (1 + HauteurPixels(police) - FRowHeight) / 2;
        if (elargir > 0) r.adjust(0, -elargir, 0, elargir);
        EcrireTexteRect(p, r, titre, drapeaux);
      } else {
        EcrireTexteCellule(p, r, 0, 0, titre, static_cast<uint16_t>(drapeaux));
      }
      if (i == FLigneSelectionnee) CadreGDI(p, r, texte);
    }
  }
}
