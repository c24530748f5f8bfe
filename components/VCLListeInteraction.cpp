// Keyboard and mouse of the list grid: selections, the creation and modification walks, the
// deletion and move drags with their ghost, column sizing and row/column moving.
#include "VCLListe.h"
#include "VCLListeFantome.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The cell whose text a line-mode ghost shows.
TListCoord CelluleMemorisee{-1, -1};

// Stands in when the text handler is unset, fails or returns nothing. Outside line mode MouseMove
// only moves a ghost whose text is not empty, so blanks keep it following the pointer.
const QString DouzeBlancs = QStringLiteral("            ");

// Keyboard modifiers only; EtatSouris adds the held mouse buttons on top of this.
TShiftState EtatDe(Qt::KeyboardModifiers m) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (m & Qt::AltModifier) s |= ssAlt;
  return s;
}

TMouseButton BoutonDe(Qt::MouseButton b) {
  return b == Qt::RightButton ? mbRight : (b == Qt::MiddleButton ? mbMiddle : mbLeft);
}

}  // namespace

// Qt's buttons() holds the buttons still down after the event, so on a release the state handed to
// MouseUp no longer contains the button just let go.
TShiftState TVekCustomList::EtatSouris(const QMouseEvent* e) const {
  TShiftState s = EtatDe(e->modifiers());
  if (e->buttons() & Qt::LeftButton) s |= ssLeft;
  if (e->buttons() & Qt::RightButton) s |= ssRight;
  if (e->buttons() & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

// ---------------------------------------------------------------------------------------------
// Mouse press

void TVekCustomList::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  MouseDown(BoutonDe(e->button()), EtatSouris(e), p.x(), p.y());
}

void TVekCustomList::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Qt sends a double-click event in place of the second press, so it takes the same path as a
  // press, with ssDouble as the only difference.
  MouseDown(BoutonDe(e->button()), static_cast<TShiftState>(EtatSouris(e) | ssDouble), p.x(), p.y());
}

// Remembers where and on which cell the press took place. MouseMove measures its 5-pixel threshold
// from the screen point, and DebuterGlissement puts its request to the stored cell, wherever the
// pointer has gone since.
void TVekCustomList::ArmerMinuterie(TListCoord Cellule, QPoint PointEcran, int Intervalle) {
  FMinuterie->stop();
  FPointAppui = PointEcran;
  FCelluleAppui = Cellule;
  CelluleMemorisee = Cellule;
  FMinuterie->setInterval(Intervalle);
  FMinuterie->start();
}

void TVekCustomList::LibererMinuterie() { FMinuterie->stop(); }

void TVekCustomList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A true answer uses up the press: no selection changes and OnMouseDown is not raised. The same
  // holds for an entry still in progress just below, except that the list asks for the focus
  // first.
  if (TerminerChampSimpleEnCours()) return;
  if (TesterSaisieEnCours()) {
    setFocus(Qt::MouseFocusReason);
    return;
  }
  EtatTouchesListe = Shift;
  if (isEnabled() && isVisible()) setFocus(Qt::MouseFocusReason);
  // Taking the focus can run other widgets' handlers. If it did not land here, the press stops
  // before any selection, walk or drag begins.
  if (window()->focusWidget() != this) return;

  const ParametresGrille P = Parametres();
  const GeometrieListe G = CalculerGeometrie(P);
  // A single-column list scrolls by pixels, so the offset is added back before any hit test. With
  // an offset of 40, a press at X = 10 is tested at 50.
  const int32_t XGrille = X + (FColCount == 1 ? FDecalagePixels : 0);
  if (Button == mbLeft) {
    // Tested before the cells because a sizing zone lies over them: a press there starts sizing
    // and neither selects a row nor raises OnMouseDown.
    const ZoneTaille Z = ChercherZoneTaille(P, G, XGrille, Y);
    if (Z.Trouvee) {
      FModeSouris = ModeTailleColonne;
      FTailleColonne = Z.Colonne;
      FTaillePosition = Z.Position;
      FTailleDecalage = Z.Decalage;
      viewport()->update();
      return;
    }
    const TListCoord Cellule = CelluleEnPoint(P, G, XGrille, Y);
    if (Cellule.Y < 0) return;
    // A double click with Shift, Ctrl or Alt held does not open an entry; it goes on to the
    // selection branches like a single press.
    const bool Double = (Shift & ssDouble) && !(Shift & (ssShift | ssCtrl | ssAlt));
    if (Double && Cellule.Y >= FFixedRows && (FVekOptions & AvecModification) && Editable) {
      // FSelection holds row numbers that start at 1 after the fixed rows: with FFixedRows = 2,
      // grid row 5 is number 4. A row already selected keeps the whole selection; otherwise it
      // becomes the only one.
      if (!ContientElement(static_cast<uint32_t>(Cellule.Y - FFixedRows + 1), FSelection)) SelectionnerSeule(Cellule);
      ModifierLigne(Cellule);
    } else if (Cellule.X >= FFixedCols && Cellule.Y >= FFixedRows) {
      FOperation = OperationAucune;
      // The reverse of what the walks set. A walk on a list without named columns leaves goEditing
      // on when it returns, and this press in the rows puts range selection back.
      FOptions = static_cast<TListOptions>((FOptions & ~goEditing) | goRangeSelect);
      const QPoint Ecran = viewport()->mapToGlobal(QPoint(X, Y));
      // Must come before the Ctrl test below, which would otherwise take Ctrl+Alt for a toggle.
      // The short delay makes the move drag start almost at once.
      if ((Shift & ssCtrl) && (Shift & ssAlt)) {
        if (FVekOptions & AvecDeplacement) {
          FOperation = OperationDeplacement;
          ArmerMinuterie(Cellule, Ecran, 10);
        }
      } else if ((Shift & ssShift) && (FVekOptions & AvecMultiSelec)) {
        EtendreSelection(Cellule);
      } else if (((Shift & ssCtrl) || (FVekOptions & AvecToggle)) && (FVekOptions & AvecMultiSelec)) {
        BasculerSelection(Cellule);
      } else {
        // The row is selected before the timer is armed, so a deletion drag starts with its row as
        // the selection. The longer delay leaves room for a plain click to end in MouseUp.
        // Extending and toggling arm no drag.
        SelectionnerSeule(Cellule);
        if (Editable && (FVekOptions & AvecSuppression)) {
          FOperation = OperationSuppression;
          ArmerMinuterie(Cellule, Ecran, 400);
        }
      }
      Click();
    } else if ((FVekOptions & AvecCreation) && Cellule.Y == FFixedRows - 1 && Editable) {
      // The creation line is the last fixed row. The whole walk runs inside this call, so
      // OnMouseDown below is raised only once it has ended.
      SaisirLigneCreation(Cellule);
    } else if (Cellule.X < FFixedCols && Cellule.Y >= FFixedRows && (FOptions & goRowMoving)) {
      FModeSouris = ModeDeplacementLigne;
      // Index and target start out equal, so a release without any movement is recognised as no
      // move by ReleverDessinDeplacement.
      FDeplacementIndex = FDeplacementPosition = Cellule.Y;
      viewport()->update();
    } else if (Cellule.Y < FFixedRows && Cellule.X >= FFixedCols && (FOptions & goColMoving)) {
      FModeSouris = ModeDeplacementColonne;
      FDeplacementIndex = FDeplacementPosition = Cellule.X;
      viewport()->update();
    }
  } else if (Button == mbRight && ShowVekHint && ListeAvecColonnes()) {
    const TListCoord Cellule = CelluleEnPoint(P, G, XGrille, Y);
    // With creation allowed the last fixed row is the entry line, not a title: 2 fixed rows then
    // leave only row 0 with a hint. MouseMove counts the same way for its cursor.
    const int32_t Titres = (FVekOptions & AvecCreation) ? FFixedRows - 1 : FFixedRows;
    if (Cellule.X >= 0 && Cellule.Y >= 0 && Cellule.Y < Titres && ColonneAvecAide(Cellule.X + 1)) {
      FantomeListe::CreerAide(*this);
      FantomeListe::FixerTexte(AideColonne(Cellule.X + 1));
      const QRect R = RectangleCellule(P, G, Cellule.X, Cellule.Y + 1);
      // The hint goes at the top of the row under the title. When that cell has no visible
      // rectangle, the corner is worked out from the column and row starts instead.
      const QPoint Coin = R.isEmpty() ? QPoint(DebutColonne(P, G, Cellule.X), DebutLigne(P, G, Cellule.Y + 1)) : R.topLeft();
      FantomeListe::Placer(viewport()->mapToGlobal(Coin), true);
      FantomeListe::Montrer();
      // Keeps the common end from taking the focus while the hint is up, and tells MouseUp that
      // the right button's release must free it.
      FAideAffichee = true;
    }
  }

  // Common end.
  if (window()->isVisible() && isEnabled() && !FAideAffichee) setFocus(Qt::MouseFocusReason);
  if (OnMouseDown) {
    try {
      OnMouseDown(this, Button, Shift, X, Y);
    } catch (...) {
      SignalerExceptionEvenement("OnMouseDown");
      // A handler that failed also cancels a row or column move just begun, so the next mouse
      // moves do not go on dragging.
      if (FModeSouris == ModeDeplacementLigne || FModeSouris == ModeDeplacementColonne) {
        FModeSouris = ModeNormal;
        viewport()->update();
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Drags

void TVekCustomList::PlacerFantomeSelonMode(QPoint PointEcran, QPoint PointListe) {
  // Line mode needs both the property and the text handler. It passes the list's size and the
  // point in list coordinates along with the screen point, and leaves the colours alone.
  if (ShowVekLigne && SurAccederInfoFantome) {
    FantomeListe::PlacerLigne(PointEcran, PointListe, width(), height());
    return;
  }
  TCouleur Fond = FantomeListe::CouleurFond(), Texte = FantomeListe::CouleurTexte();
  if (SurAccederCouleursFantome)
    Declencher(SurAccederCouleursFantome, this, Fond, Texte);
  else
    FantomeListe::CouleursParDefaut(*this, Fond, Texte);
  FantomeListe::FixerCouleurs(Fond, Texte);
  FantomeListe::Placer(PointEcran, false);
}

void TVekCustomList::DebuterGlissement() {
  // Stopped before the request is put: after a refusal the timer is no longer active, so further
  // moves of the same press do not ask again.
  FMinuterie->stop();
  // The request concerns the cell first pressed. On a refusal FFantomeAffiche stays false, and the
  // release then takes the ordinary path without deleting or moving anything.
  const bool Debut = (FOperation == OperationSuppression && RequeteSuppression(FCelluleAppui)) ||
                     (FOperation == OperationDeplacement && RequeteDeplacement(FCelluleAppui));
  if (!Debut) return;
  // From here on MouseMove only moves the ghost, and MouseUp carries out the operation in
  // FOperation.
  FFantomeAffiche = true;
  FantomeListe::CreerGlissement(*this);
  QString Texte;
  if (SurAccederInfoFantome) {
    try {
      Texte = SurAccederInfoFantome(this, FCelluleAppui.X, FCelluleAppui.Y);
    } catch (...) {
      SignalerExceptionEvenement("SurAccederInfoFantome");
    }
  }
  FantomeListe::FixerTexte(Texte.isEmpty() ? DouzeBlancs : Texte);
  PlacerFantomeSelonMode(FPointAppui, mapFromGlobal(FPointAppui));
  FantomeListe::Montrer();
}

// ---------------------------------------------------------------------------------------------
// Mouse move and release

void TVekCustomList::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  MouseMove(EtatSouris(e), p.x(), p.y());
}

void TVekCustomList::MouseMove(TShiftState Shift, int X, int Y) {
  EtatTouchesListe = Shift;
  const ParametresGrille P = Parametres();
  const GeometrieListe G = CalculerGeometrie(P);
  const int32_t XGrille = X + (FColCount == 1 ? FDecalagePixels : 0);
  const TListCoord Cellule = CelluleEnPoint(P, G, XGrille, Y);
  const QPoint Ecran = viewport()->mapToGlobal(QPoint(X, Y));

  // While the ghost is up it takes the whole move: no sizing, no cursor change and no OnMouseMove.
  if (FFantomeAffiche) {
    if (ShowVekLigne && SurAccederInfoFantome) {
      // The text is asked for only when the pointer enters another cell, and the ghost is hidden
      // while its text changes. Its position is updated at each move all the same.
      if (!(Cellule == CelluleMemorisee)) {
        CelluleMemorisee = Cellule;
        FantomeListe::Cacher();
        QString Texte;
        try {
          Texte = SurAccederInfoFantome(this, Cellule.X, Cellule.Y);
        } catch (...) {
          SignalerExceptionEvenement("SurAccederInfoFantome");
        }
        FantomeListe::FixerTexte(Texte.isEmpty() ? DouzeBlancs : Texte);
        FantomeListe::Montrer();
      }
      FantomeListe::PlacerLigne(Ecran, viewport()->mapTo(this, QPoint(X, Y)), width(), height());
    } else if (!FantomeListe::Texte().isEmpty()) {
      PlacerFantomeSelonMode(Ecran, viewport()->mapTo(this, QPoint(X, Y)));
    }
    return;
  }
  // A clear movement starts the drag without waiting for the timer. From x = 100, reaching 105
  // still counts as a click, while 106 starts the drag.
  if (FMinuterie->isActive() && (std::abs(Ecran.x() - FPointAppui.x()) > 5 || std::abs(Ecran.y() - FPointAppui.y()) > 5)) {
    DebuterGlissement();
    return;
  }

  switch (FModeSouris) {
    case ModeTailleColonne:
      // Only the drawn position follows the pointer; the column keeps its width until MouseUp. The
      // offset found at the press keeps the border from jumping to the pointer.
      FTaillePosition = X + FTailleDecalage;
      viewport()->update();
      break;
    case ModeDeplacementLigne:
    case ModeDeplacementColonne: {
      const bool Colonne = FModeSouris == ModeDeplacementColonne;
      // The pointer is clamped into the grid, so a drag beyond its edge still aims at the cell on
      // that edge.
      const TListCoord c = CelluleEnPoint(P, G, std::clamp(XGrille, 0, P.W), std::clamp(Y, 0, P.H));
      const int32_t v = Colonne ? c.X : c.Y;
      // Fixed rows and columns cannot be targets, nor can the columns fixed on the right: with 10
      // columns and 2 of those, indexes 8 and 9 are refused. The last valid target is then kept.
      const bool Fixe = Colonne ? (v < FFixedCols || v >= FColCount - FRightFixedCols) : v < FFixedRows;
      if (v >= 0 && v != FDeplacementPosition && !Fixe) {
        FDeplacementPosition = v;
        viewport()->update();
      }
      break;
    }
    // No drag in progress: only the cursor shape changes. A title with a hint wins over a sizing
    // zone at the same place.
    default: {
      bool CurseurAide = false;
      if (ShowVekHint && ListeAvecColonnes()) {
        const int32_t Titres = (FVekOptions & AvecCreation) ? FFixedRows - 1 : FFixedRows;
        CurseurAide = Cellule.X >= 0 && Cellule.Y >= 0 && Cellule.Y < Titres && ColonneAvecAide(Cellule.X + 1);
      }
      if (CurseurAide)
        viewport()->setCursor(Qt::WhatsThisCursor);
      else if (ChercherZoneTaille(P, G, XGrille, Y).Trouvee)
        viewport()->setCursor(Qt::SplitHCursor);
      else
        viewport()->unsetCursor();
      break;
    }
  }
  Declencher(OnMouseMove, this, Shift, X, Y);
}

void TVekCustomList::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  MouseUp(BoutonDe(e->button()), EtatSouris(e), p.x(), p.y());
}

// Ends a row or column move. The indexes and the direction are read before the mode is reset,
// because the direction is known only from the mode.
void TVekCustomList::ReleverDessinDeplacement() {
  const int32_t Index = FDeplacementIndex, Position = FDeplacementPosition;
  const bool Colonne = FModeSouris == ModeDeplacementColonne;
  FModeSouris = ModeNormal;
  viewport()->update();
  if (Index == Position || Index < 0 || Position < 0) return;
  if (Colonne) {
    DeplacerEntree(FColWidths, Index, Position);
    DeplacerEntree(FTabStops, Index, Position);
    // The widths, tab stops, current cell and anchor are all brought to the new order before
    // ColumnMoved, so what it triggers finds the list consistent.
    FCurrent.X = AjusterApresDeplacement(FCurrent.X, Index, Position);
    FAnchor.X = AjusterApresDeplacement(FAnchor.X, Index, Position);
    ColumnMoved(Index, Position);
    ColWidthsChanged();
  } else {
    // With no heights stored there is nothing to reorder, and RowHeightsChanged is not called.
    if (!FRowHeights.empty()) {
      DeplacerEntree(FRowHeights, Index, Position);
      RowHeightsChanged();
    }
    FCurrent.Y = AjusterApresDeplacement(FCurrent.Y, Index, Position);
    FAnchor.Y = AjusterApresDeplacement(FAnchor.Y, Index, Position);
    RowMoved(Index, Position);
  }
}

void TVekCustomList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  EtatTouchesListe = Shift;
  // Comes first, so that a press released before the delay stays a click and no drag starts
  // afterwards.
  LibererMinuterie();
  if (Button == mbRight && FAideAffichee) {
    FantomeListe::Liberer();
    FAideAffichee = false;
    return;
  }
  if (FFantomeAffiche) {
    // The flag and the operation are cleared before the handlers run: freeing the ghost or opening
    // a window from a handler may shift the focus, and focusOutEvent must not find a drag still in
    // progress.
    FFantomeAffiche = false;
    FantomeListe::Liberer();
    const TOperationListe Operation = FOperation;
    FOperation = OperationAucune;
    if (Operation == OperationSuppression) {
      // A row is deleted only when dropped outside the list. The test uses the whole widget, so
      // letting go over its frame or scroll bars still cancels. A move drag has no such test: its
      // handler gets the point and decides.
      if (!rect().contains(viewport()->mapTo(this, QPoint(X, Y)))) Declencher(SurSuppression, this);
    } else if (Operation == OperationDeplacement) {
      Declencher(SurDeplacement, this, Button, Shift, X, Y);
    }
    Declencher(OnMouseUp, this, Button, Shift, X, Y);
    return;
  }
  try {
    if (FModeSouris == ModeTailleColonne) {
      FModeSouris = ModeNormal;
      viewport()->update();
      const ParametresGrille P = Parametres();
      const int32_t Largeur = LargeurApresTaille(P, CalculerGeometrie(P), FTailleColonne, FTaillePosition);
      // A width of 1 or less leaves the column as it was, so a column dragged shut does not
      // vanish.
      if (Largeur > 1 && FTailleColonne >= 0 && FTailleColonne < FColCount) SetColWidths(FTailleColonne, Largeur);
    } else if (FModeSouris == ModeDeplacementColonne || FModeSouris == ModeDeplacementLigne) {
      ReleverDessinDeplacement();
    }
  } catch (...) {
    SignalerExceptionEvenement("MouseUp");
  }
  // Also reached after a failure above, so no sizing or moving mode survives the release.
  FModeSouris = ModeNormal;
  Declencher(OnMouseUp, this, Button, Shift, X, Y);
}

// The cells are drawn alike with or without the focus: a focus change redraws the frame around
// them, not them (an entry field opened over a cell takes the focus and gives it back at each grade).
void TVekCustomList::focusInEvent(QFocusEvent* e) {
  e->accept();
  update(QRegion(rect()) - viewport()->geometry());
}

void TVekCustomList::focusOutEvent(QFocusEvent* e) {
  e->accept();
  update(QRegion(rect()) - viewport()->geometry());
  // Focus going to the ghost's own window does not end the drag. Any other loss frees the ghost
  // and clears the flag, so the later release neither deletes nor moves.
  if (FFantomeAffiche && FantomeListe::Visible() && QApplication::focusWidget() != FantomeListe::Fenetre()) {
    FantomeListe::Liberer();
    FFantomeAffiche = false;
  }
}

void TVekCustomList::enterEvent(QEnterEvent* e) {
  QAbstractScrollArea::enterEvent(e);
  Declencher(OnMouseEnter, this);
}

void TVekCustomList::leaveEvent(QEvent* e) {
  QAbstractScrollArea::leaveEvent(e);
  Declencher(OnMouseLeave, this);
}

// ---------------------------------------------------------------------------------------------
// Keys

bool TVekCustomList::focusNextPrevChild(bool Suivant) {
  if (FOptions & goTabs) return false;  // the list takes Tab itself
  return QAbstractScrollArea::focusNextPrevChild(Suivant);
}

void TVekCustomList::keyPressEvent(QKeyEvent* e) {
  // Under an open in-place field the keys are the field's: one that comes through is dropped.
  if (FEditionEnCours || TesterSaisieEnCours()) {
    e->accept();
    return;
  }
  int Key = e->key();
  const TShiftState Shift = EtatDe(e->modifiers());
  // The key goes by reference: OnKeyDown may replace it or set it to 0, and both the navigation
  // and the acceptance test below use what is left.
  KeyDown(Key, Shift);
  bool Accepte = Key == Qt::Key_PageUp || Key == Qt::Key_PageDown || Key == Qt::Key_Home || Key == Qt::Key_End ||
                 Key == Qt::Key_Up || Key == Qt::Key_Down || Key == Qt::Key_Left || Key == Qt::Key_Right;
  const QString t = e->text();
  if (t.size() == 1 && !(e->modifiers() & Qt::ControlModifier)) {
    QChar c = t.at(0);
    if (e->key() == Qt::Key_Enter || e->key() == Qt::Key_Return) c = QLatin1Char('\r');
    // Enter is not accepted as typed text, so unless KeyPress nulls it on an edit line it goes on
    // to the parent, where a dialog can act on it.
    const bool Entree = c == QLatin1Char('\r');
    KeyPress(c);
    if (c.isNull()) Accepte = true;                       // swallowed
    else if (!Entree && SurParseur && c.isLetterOrNumber()) Accepte = true;
  }
  e->setAccepted(Accepte);
}

void TVekCustomList::KeyDown(int& Key, TShiftState Shift) {
  EtatTouchesListe = Shift;
  Declencher(OnKeyDown, this, Key, Shift);
  const ParametresGrille P = Parametres();
  const GeometrieListe G = CalculerGeometrie(P);
  const int32_t Page = LignesParPage(P, G);
  TListCoord Courante = FCurrent, HautGauche = FTopLeft;
  bool Deplace = false;
  // With Ctrl, Up and Down scroll by one row and the other keys move the current cell, all without
  // touching the selection, since Deplace stays false.
  if (Shift & ssCtrl) {
    switch (Key) {
      case Qt::Key_PageUp: Courante.Y = FTopLeft.Y; break;
      case Qt::Key_PageDown: Courante.Y = G.DerniereLigne; break;
      case Qt::Key_End: Courante = {FColCount - 1, FRowCount - 1}; break;
      case Qt::Key_Home: Courante = {FFixedCols, FFixedRows}; break;
      case Qt::Key_Up: HautGauche.Y = FTopLeft.Y - 1; break;
      case Qt::Key_Down: HautGauche.Y = FTopLeft.Y + 1; break;
      default: break;
    }
  } else {
    // Movement starts from the first selected row rather than the current cell. With FFixedRows =
    // 2 and a first selected number of 4, that is grid row 5.
    if (FSelection.Nombre > 0) Courante.Y = FFixedRows + static_cast<int32_t>(FSelection[1]) - 1;
    int32_t& r = Courante.Y;
    switch (Key) {
      case Qt::Key_Escape:
        // Row 1 as the list has always tested it, whatever FixedRows is.
        if (EstLigneEdition() && FCurrent.Y == 1) NotifierSelection();
        break;
      case Qt::Key_PageUp:
        // Goes up one page without entering the fixed rows. With 1 fixed row and a page of 10, row
        // 15 goes to 5 and row 8 to 1.
        r = r > FFixedRows + Page - 1 ? r - Page : FFixedRows;
        Deplace = true;
        break;
      case Qt::Key_PageDown:
        // Stops on the last row. With 50 rows and a page of 10, row 38 goes to 48 and row 39 to
        // 49.
        r = r < FRowCount - 1 - Page ? r + Page : FRowCount - 1;
        Deplace = true;
        break;
      case Qt::Key_Home:
        r = FFixedRows;
        Deplace = true;
        break;
      case Qt::Key_End:
        r = FRowCount - 1;
        Deplace = true;
        break;
      case Qt::Key_Up:
        if (r > FFixedRows) {
          --r;
          Deplace = true;
        }
        break;
      case Qt::Key_Down:
        if (r < FRowCount - 1) {
          ++r;
          Deplace = true;
        }
        break;
      default: break;
    }
  }
  // A list with no row below the fixed ones has nothing to select; OnKeyDown has been raised all
  // the same.
  if (FFixedRows >= FRowCount) return;
  SuiteTouches(Courante, HautGauche, Deplace, !(Shift & ssShift));
}

void TVekCustomList::SuiteTouches(TListCoord Courante, TListCoord HautGauche, bool Deplace, bool DeplacerAncre) {
  const ParametresGrille P = Parametres();
  const GeometrieListe G = CalculerGeometrie(P);
  const int32_t Page = LignesParPage(P, G);
  if (Deplace) {
    SelectionnerSeule(Courante);
    // A row outside the visible page becomes the top row. With the top at 1 and a page of 10, row
    // 11 scrolls and row 10 does not. The limit below then keeps the last page full.
    if (Courante.Y < HautGauche.Y || Courante.Y > HautGauche.Y + Page - 1) HautGauche.Y = Courante.Y;
  }
  // The minimum is taken first, so the fixed count wins when the largest scroll position falls
  // below it.
  HautGauche.X = std::max(FFixedCols, std::min(HautGauche.X, LeftColMaximal(P, G)));
  HautGauche.Y = std::max(FFixedRows, std::min(HautGauche.Y, TopRowMaximal(P, G)));
  if (!(HautGauche == FTopLeft)) FixerHautGauche(HautGauche.X, HautGauche.Y);
  Courante.X = std::max(FFixedCols, std::min(Courante.X, FColCount - 1));
  Courante.Y = std::max(FFixedRows, std::min(Courante.Y, FRowCount - 1));
  // The clamps alone are not enough: with 1 column that is also fixed, X becomes 1, which lies
  // outside the grid.
  const bool DansGrille = Courante.X >= 0 && Courante.X < FColCount && Courante.Y >= 0 && Courante.Y < FRowCount;
  // On an edit line a change of row alone does not move the current cell; a change of column does.
  if (DansGrille && (Courante.X != FCurrent.X || (Courante.Y != FCurrent.Y && !EstLigneEdition())))
    ActiverCellule(Courante, DeplacerAncre);
  if (isEnabled() && isVisible()) setFocus(Qt::OtherFocusReason);
}

void TVekCustomList::KeyPress(QChar& Key) {
  Declencher(OnKeyPress, this, Key);
  if (Key == QLatin1Char('\r')) {
    // A null character tells keyPressEvent that the key was used here, so Enter on an edit line
    // does not reach the parent.
    if (EstLigneEdition()) Key = QChar();
    return;
  }
  if (!SurParseur || !Key.isLetterOrNumber() || FRowCount <= FFixedRows) return;
  TListCoord Courante = FCurrent;
  if (FSelection.Nombre > 0) Courante.Y = FFixedRows + static_cast<int32_t>(FSelection[1]) - 1;
  const int32_t Depart = Courante.Y;
  int n = -1;
  try {
    n = SurParseur(this, QString(Key));
  } catch (...) {
    SignalerExceptionEvenement("SurParseur");
  }
  // A negative answer means no match, which is also what a failed or unset relay gives; the
  // selection is left alone.
  if (n < 0) return;
  // The answer counts rows from 1 after the fixed ones: with FFixedRows = 2, an answer of 3 gives
  // grid row 4. The 64-bit sum cannot overflow on a huge answer before it is clamped.
  const int64_t Cible = std::clamp<int64_t>(static_cast<int64_t>(n) + FFixedRows - 1, FFixedRows, FRowCount - 1);
  Courante.Y = static_cast<int32_t>(Cible);
  // Deplace is false when the row found is the starting one, so the selection is not made again
  // for nothing.
  SuiteTouches(Courante, FTopLeft, Courante.Y != Depart, true);
}

void TVekCustomList::wheelEvent(QWheelEvent* e) {
  // One notch scrolls three rows, as the bars' arrows would.
  const int Crans = e->angleDelta().y() / 120;
  // A delta of 240 gives 2 notches, hence six line steps; a positive delta scrolls up.
  for (int i = 0; i < std::abs(Crans) * 3; ++i) Defiler(false, Crans > 0 ? SB_LINEUP : SB_LINEDOWN);
  e->accept();
}

// ---------------------------------------------------------------------------------------------
// Walks

void TVekCustomList::ExecuterEdition(int32_t Numero, TListCoord Cellule, bool Premiere, int32_t& Pas, bool& Continuer) {
  FCelluleEditee = Cellule;
  InvaliderCellule(Cellule.X, Cellule.Y);
  // Saved and restored rather than simply cleared, so that an entry opened from within another
  // leaves the outer one's state as it found it.
  const bool AncienFlag = FEditionEnCours, AncienGlobal = EditionListeEnCours, AnciennePremiere = FPremiereCellule;
  FEditionEnCours = true;
  EditionListeEnCours = true;
  FPremiereCellule = Premiere;
  try {
    EditerColonne(Numero, Cellule.X, Cellule.Y, Pas, Continuer);
    // A validating button or a command ended the entry: it comes next, not the walk's next cell.
    if (ClicDeValidationEnAttente() || CommandeApresSaisie()) Continuer = false;
    FixerCommandeApresSaisie(false);
  } catch (...) {
    // An edit procedure that fails ends the walk; the failure must not cross the event loop.
    SignalerExceptionEvenement("edit procedure");
    Continuer = false;
  }
  // Reached after a failure too, since the catch lets nothing through; otherwise keyPressEvent
  // would go on dropping every key.
  FEditionEnCours = AncienFlag;
  EditionListeEnCours = AncienGlobal;
  FPremiereCellule = AnciennePremiere;
  FCelluleEditee = {-1, -1};
  InvaliderCellule(Cellule.X, Cellule.Y);
}

void TVekCustomList::SaisirLigneCreation(TListCoord Cellule) {
  if (!RequeteCreation(Cellule)) {
    Click();
    return;
  }
  auto ViderAvecNotification = [this] {
    TypeTableauIndices Avant;
    CopierEnsemble(FSelection, Avant);
    ViderEnsemble(FSelection);
    InvaliderLignesChangees(Avant);
    NotifierSelection();
  };
  const int32_t Nombre = NombreColonnesNommees();
  // Without named columns there is no walk: the list goes into edit state on the clicked cell and
  // stays there on return, with goEditing and FOperation still set.
  if (Nombre == 0) {
    ViderAvecNotification();
    FOperation = OperationCreation;
    FOptions = static_cast<TListOptions>((FOptions & ~goRangeSelect) | goEditing);
    DeplacerCourante(Cellule, true);
    Click();
    return;
  }
  // Where the current cell returns after each round. The inner maximum keeps the bounds valid when
  // there are no columns or rows.
  const TListCoord Sauvee{std::clamp(FCurrent.X, 0, std::max(0, FColCount - 1)),
                          std::clamp(FCurrent.Y, 0, std::max(0, FRowCount - 1))};
  FOperation = OperationCreation;
  FOptions = static_cast<TListOptions>((FOptions & ~goRangeSelect) | goEditing);
  bool Continuer = true;
  // Each turn is one pass over the creation line. When the last column is done, entry starts again
  // at the first, until an edit sets Continuer to false.
  while (Continuer) {
    ViderAvecNotification();
    int32_t Rang = 1;
    bool Trouve = false;
    while (Continuer && Rang >= 1 && Rang <= Nombre) {
      // The edit procedure may change the step: from rank 3, a step of -1 goes back to rank 2. A
      // column that is hidden or not editable leaves it at 1 and is passed over.
      int32_t Pas = 1;
      const int32_t c = ColonneEnRangSaisie(Rang);
      const int32_t Position = c > 0 ? PositionColonne(c) : 0;
      if (Position > 0 && ColonneEditable(c)) {
        const bool Premiere = !Trouve;
        Trouve = true;
        Cellule.X = Position - 1;
        DeplacerCourante(Cellule, true);
        // The cell is scrolled into view before its field opens over it.
        RendreVisible(FCurrent);
        ExecuterEdition(c, Cellule, Premiere, Pas, Continuer);
      }
      Rang += Pas;
    }
    // Without this, a list with named columns but none editable would loop forever.
    if (!Trouve) Continuer = false;
    DeplacerCourante(Sauvee, true);
    RendreVisible(FCurrent);
  }
  FOperation = OperationAucune;
  FOptions = static_cast<TListOptions>((FOptions | goRangeSelect) & ~goEditing);
  InvalidateRow(FFixedRows - 1);
}

void TVekCustomList::ModifierLigne(TListCoord Cellule) {
  if (!RequeteModification(Cellule)) {
    DblClick();
    return;
  }
  Declencher(SurModification, this);
  auto SelectionUnique = [this](int32_t Ligne) {
    TypeTableauIndices Avant;
    CopierEnsemble(FSelection, Avant);
    ViderEnsemble(FSelection);
    AjouterElement(static_cast<uint32_t>(Ligne - FFixedRows + 1), FSelection);
    InvaliderLignesChangees(Avant);
  };
  FOperation = OperationModification;
  FOptions = static_cast<TListOptions>((FOptions & ~goRangeSelect) | goEditing);
  if (NombreColonnesNommees() == 0) {
    SelectionUnique(Cellule.Y);
    DeplacerCourante(Cellule, true);
    MontrerSelection();
    NotifierSelection();
  } else {
    // The walk stays in the double-clicked column and goes from row to row, unlike creation, which
    // goes from column to column.
    const int32_t Numero = ColonneEnPosition(Cellule.X + 1);
    bool Continuer = Numero > 0 && ColonneEditable(Numero);
    const int32_t Depart = Cellule.Y;
    while (Continuer) {
      DeplacerCourante(Cellule, true);
      int32_t Pas = 1;
      ExecuterEdition(Numero, Cellule, Cellule.Y == Depart, Pas, Continuer);
      if (!Continuer) break;
      // The step is in rows: from row 5, 1 leads to 6 and -1 to 4. Leaving the data rows at either
      // end finishes the walk, and the 64-bit sum keeps a large step from wrapping.
      const int64_t Suivante = static_cast<int64_t>(Cellule.Y) + Pas;
      if (Suivante < FFixedRows || Suivante > FRowCount - 1) {
        Continuer = false;
      } else {
        Cellule.Y = static_cast<int32_t>(Suivante);
        // The selection follows the edited row, so handlers called from NotifierSelection see the
        // row about to be edited.
        SelectionUnique(Cellule.Y);
        DeplacerCourante(Cellule, true);
        MontrerSelection();
        NotifierSelection();
      }
    }
    FOperation = OperationAucune;
    FOptions = static_cast<TListOptions>((FOptions | goRangeSelect) & ~goEditing);
  }
  DblClick();
}
