/*
 * Turns a snapshot of the grid's sizes into pixel positions and back. CalculerGeometrie comes
 * first; its result G then goes, with the same P, to the hit tests, cell rectangles, scroll and
 * sizing functions, so G must be worked out again once P changes. Columns lie in three bands: left
 * fixed up to XF, scrolling from XF to XR, right fixed from XR. Rows have two, split at YF. Each
 * cell's step is its size plus the line width LV or LH.
 */
#include "VCLListeGeometrie.h"

#include "VCLGraphique.h"

#include <algorithm>

int32_t ParametresGrille::Largeur(int32_t Col) const {
  // The index is checked against the array as well as the count, so an empty or short ColWidths
  // falls back to the default width.
  if (Col >= 0 && static_cast<std::size_t>(Col) < ColWidths.size() && Col < ColCount)
    return ColWidths[static_cast<std::size_t>(Col)];
  return DefaultColWidth;
}

int32_t ParametresGrille::Hauteur(int32_t Row) const {
  if (Row >= 0 && static_cast<std::size_t>(Row) < RowHeights.size() && Row < RowCount)
    return RowHeights[static_cast<std::size_t>(Row)];
  return DefaultRowHeight;
}

GeometrieListe CalculerGeometrie(const ParametresGrille& P) {
  GeometrieListe G;
  // Either option is enough to give every column the line width, fixed or scrolling, so all steps
  // stay uniform.
  G.LV = (P.Options & (goFixedVertLine | goVertLine)) ? P.ListLineWidth : 0;
  G.LH = (P.Options & (goFixedHorzLine | goHorzLine)) ? P.ListLineWidth : 0;
  for (int32_t c = 0; c < P.FixedCols && c < P.ColCount; ++c) G.XF += P.Largeur(c) + G.LV;
  for (int32_t r = 0; r < P.FixedRows && r < P.RowCount; ++r) G.YF += P.Hauteur(r) + G.LH;

  // Right fixed columns are taken off the client width: W = 300 and two columns of 50 with LV = 1
  // give XR = 198. The loop stops before a column that would use up all the remaining width.
  G.XR = P.W;
  const int32_t PremiereDroite = P.ColCount - P.RightFixedCols;
  for (int32_t c = PremiereDroite; c < P.ColCount; ++c) {
    const int32_t e = P.Largeur(c) + G.LV;
    if (e >= G.XR) break;
    G.XR -= e;
  }
  // All right fixed columns are added back here, even those the loop above left out, so XFinDroite
  // can lie beyond W.
  G.XFinDroite = G.XR;
  for (int32_t c = std::max(PremiereDroite, 0); c < P.ColCount; ++c) G.XFinDroite += P.Largeur(c) + G.LV;

  // Scrolling columns from LeftCol.
  G.DerniereColonne = P.TopLeft.X;
  G.XG = G.XF;
  int32_t x = G.XF;
  // With XF = 51, XR = 198 and steps of 65, columns end at 116 and 181; the third would reach 246,
  // so the second is the last fully visible one and XG becomes W. DerniereColonne starts at
  // LeftCol and keeps that value even when that column does not fit.
  for (int32_t c = P.TopLeft.X; c <= P.DerniereColonneDefilante(); ++c) {
    x += P.Largeur(c) + G.LV;
    if (x > G.XR) {
      G.XG = P.W;
      break;
    }
    G.DerniereColonne = c;
    G.XG = x;
  }

  // Scrolling rows from TopRow; only the rows down to the bottom of the client area are walked.
  G.DerniereLigne = P.TopLeft.Y;
  G.YG = G.YF;
  int32_t y = G.YF;
  for (int32_t r = P.TopLeft.Y; r < P.RowCount; ++r) {
    y += P.Hauteur(r) + G.LH;
    // The bottom line may fall outside the client area: with H = 99 and LH = 1, a row whose step
    // ends at 100 still counts as fully visible.
    if (y > P.H + G.LH) {
      G.YG = P.H;
      break;
    }
    G.DerniereLigne = r;
    G.YG = y;
  }
  return G;
}

TListCoord CelluleEnPoint(const ParametresGrille& P, const GeometrieListe& G, int32_t X, int32_t Y) {
  const TListCoord Aucune{-1, -1};
  if (X < 0 || Y < 0 || X > P.W || Y > P.H) return Aucune;

  int32_t Col = -1;
  // Walks columns De to A from pixel x. The strict comparison gives the line after a cell to that
  // cell, and -1 means the point lies past the last column.
  auto ParcourirColonnes = [&](int32_t De, int32_t A, int32_t x) {
    for (int32_t c = De; c <= A && c < P.ColCount; ++c) {
      x += P.Largeur(c) + G.LV;
      if (x > X) return c;
      if (x > P.W) break;
    }
    return -1;
  };
  if (X < G.XF)
    Col = ParcourirColonnes(0, P.FixedCols - 1, 0);
  else if (X > G.XR)
    Col = ParcourirColonnes(P.ColCount - P.RightFixedCols, P.ColCount - 1, G.XR);
  else
    Col = ParcourirColonnes(P.TopLeft.X, P.DerniereColonneDefilante(), G.XF);

  int32_t Row = -1;
  auto ParcourirLignes = [&](int32_t De, int32_t A, int32_t y) {
    for (int32_t r = De; r <= A && r < P.RowCount; ++r) {
      y += P.Hauteur(r) + G.LH;
      if (y > Y) return r;
      if (y > P.H) break;
    }
    return -1;
  };
  if (Y < G.YF)
    Row = ParcourirLignes(0, P.FixedRows - 1, 0);
  else
    Row = ParcourirLignes(P.TopLeft.Y, P.RowCount - 1, G.YF);

  if (Col < 0 || Row < 0) return Aucune;
  return {Col, Row};
}

// A scrolling column left of LeftCol gets XF, since the loop does not run; callers check
// visibility themselves, as RectangleCellule does.
int32_t DebutColonne(const ParametresGrille& P, const GeometrieListe& G, int32_t Col) {
  int32_t x = 0;
  if (Col < P.FixedCols) {
    for (int32_t c = 0; c < Col; ++c) x += P.Largeur(c) + G.LV;
  } else if (Col >= P.ColCount - P.RightFixedCols) {
    x = G.XR;
    for (int32_t c = P.ColCount - P.RightFixedCols; c < Col; ++c) x += P.Largeur(c) + G.LV;
  } else {
    x = G.XF;
    for (int32_t c = P.TopLeft.X; c < Col; ++c) x += P.Largeur(c) + G.LV;
  }
  return x;
}

int32_t DebutLigne(const ParametresGrille& P, const GeometrieListe& G, int32_t Row) {
  int32_t y = 0;
  if (Row < P.FixedRows) {
    for (int32_t r = 0; r < Row; ++r) y += P.Hauteur(r) + G.LH;
  } else {
    y = G.YF;
    for (int32_t r = P.TopLeft.Y; r < Row; ++r) y += P.Hauteur(r) + G.LH;
  }
  return y;
}

QRect RectangleCellule(const ParametresGrille& P, const GeometrieListe& G, int32_t Col, int32_t Row,
                       bool AvecLignes) {
  if (Col < 0 || Row < 0 || Col >= P.ColCount || Row >= P.RowCount) return {};
  const bool Defilante = Col >= P.FixedCols && Col < P.ColCount - P.RightFixedCols;
  const bool DroiteFixe = Col >= P.ColCount - P.RightFixedCols;
  // One column past the last fully visible one is let through, because it may show in part; the
  // position tests below drop it if it starts too far out.
  if (Defilante && (Col < P.TopLeft.X || Col > G.DerniereColonne + 1)) return {};
  if (Row >= P.FixedRows && (Row < P.TopLeft.Y || Row > G.DerniereLigne + 1)) return {};
  const int32_t x = DebutColonne(P, G, Col);
  const int32_t y = DebutLigne(P, G, Row);
  // Right fixed columns start at XR by construction: for them only the client edge counts.
  if (x > (DroiteFixe ? P.W : G.XR) || y > P.H) return {};
  int32_t l = P.Largeur(Col) + (AvecLignes ? G.LV : 0);
  int32_t h = P.Hauteur(Row) + (AvecLignes ? G.LH : 0);
  // The cut is made at the client edge, not at XR, so a partly shown scrolling column's rectangle
  // can reach into the right fixed band.
  l = std::min(l, P.W - x);
  h = std::min(h, P.H - y);
  if (l <= 0 || h <= 0) return {};
  return QRect(x, y, l, h);
}

QRect RectangleCellules(const ParametresGrille& P, const GeometrieListe& G, TListCoord A, TListCoord B) {
  const int32_t c1 = std::min(A.X, B.X), c2 = std::max(A.X, B.X);
  const int32_t r1 = std::min(A.Y, B.Y), r2 = std::max(A.Y, B.Y);
  // Only the shown part of the range matters: scrolling corners are clamped to the shown cells,
  // and a range wholly out of view gives nothing.
  const int32_t DerniereCol = std::min(G.DerniereColonne + 1, P.DerniereColonneDefilante());
  const int32_t DerniereLig = std::min(G.DerniereLigne + 1, P.RowCount - 1);
  const bool ColonnesDefilantes = c1 >= P.FixedCols && c2 < P.ColCount - P.RightFixedCols;
  if (ColonnesDefilantes && (c2 < P.TopLeft.X || c1 > DerniereCol)) return {};
  if (r1 >= P.FixedRows && (r2 < P.TopLeft.Y || r1 > DerniereLig)) return {};
  auto Colonne = [&](int32_t c) {
    // With LeftCol 3 and DerniereColonne 6, a scrolling range 1 to 20 becomes 3 to 7. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp requires. Fixed
    // columns pass unchanged.
    if (c >= P.FixedCols && c < P.ColCount - P.RightFixedCols) return std::clamp(c, P.TopLeft.X, std::max(P.TopLeft.X, DerniereCol));
    return c;
  };
  auto Ligne = [&](int32_t r) {
    if (r >= P.FixedRows) return std::clamp(r, P.TopLeft.Y, std::max(P.TopLeft.Y, DerniereLig));
    return r;
  };
  QRect R;
  // The union of the corner cells covers everything between them; an empty corner rectangle adds
  // nothing.
  for (int32_t c : {Colonne(c1), Colonne(c2)})
    for (int32_t r : {Ligne(r1), Ligne(r2)}) R = R.united(RectangleCellule(P, G, c, r, true));
  return R;
}

// Fits columns backwards from XR, with Col as the last one. With XF = 51, XR = 198 and steps of
// 65, column 9 starts at 133 and column 8 at 68, while column 7 would start at 3, so the result is
// 8. A column too wide for the band is returned itself.
int32_t PlusGrandeColonneGauche(const ParametresGrille& P, const GeometrieListe& G, int32_t Col) {
  int32_t Resultat = Col;
  int32_t x = G.XR;
  for (int32_t c = Col; c >= P.FixedCols; --c) {
    x -= P.Largeur(c) + G.LV;
    if (x < G.XF) break;
    Resultat = c;
  }
  return Resultat;
}

int32_t PlusGrandeLigneHaut(const ParametresGrille& P, const GeometrieListe& G, int32_t Row) {
  int32_t Resultat = Row;
  // Starting one line width below H grants the last row the same allowance as CalculerGeometrie.
  int32_t y = P.H + G.LH;
  for (int32_t r = Row; r >= P.FixedRows; --r) {
    y -= P.Hauteur(r) + G.LH;
    if (y < G.YF) break;
    Resultat = r;
  }
  return Resultat;
}

int32_t LeftColMaximal(const ParametresGrille& P, const GeometrieListe& G) {
  // The fixed count wins when there is no scrolling column. The result does not depend on the
  // current LeftCol.
  return std::max(P.FixedCols, PlusGrandeColonneGauche(P, G, P.DerniereColonneDefilante()));
}

int32_t TopRowMaximal(const ParametresGrille& P, const GeometrieListe& G) {
  return std::max(P.FixedRows, PlusGrandeLigneHaut(P, G, P.RowCount - 1));
}

int32_t MaxDefilementHorizontal(const ParametresGrille& P, const GeometrieListe& G) {
  // The bar has two scales: real pixels for a single column, otherwise the constant range 0 to
  // MaxDefilement, whatever the number of columns.
  if (DefilementEnPixels(P)) return std::max(0, P.Largeur(0) - P.W);
  return LeftColMaximal(P, G) > P.FixedCols ? MaxDefilement : 0;
}

int32_t MaxDefilementVertical(const ParametresGrille& P, const GeometrieListe& G) {
  return TopRowMaximal(P, G) > P.FixedRows ? MaxDefilement : 0;
}

int32_t PositionDefilement(int32_t Valeur, int32_t Fixes, int32_t Maximum) {
  // A list with nothing to scroll has no position to give (the division would be by zero).
  if (Maximum - Fixes <= 0) return 0;
  // Fixes maps to 0 and Maximum to MaxDefilement; the thumb commands of ValeurApresDefilement
  // apply the reverse scaling.
  return std::clamp(MulDiv(Valeur - Fixes, MaxDefilement, Maximum - Fixes), -MaxDefilement, MaxDefilement);
}

int32_t ValeurApresDefilement(const ParametresGrille& P, const GeometrieListe& G, bool Horizontal,
                              CommandeDefilement Commande, int32_t Position) {
  const int32_t Fixes = Horizontal ? P.FixedCols : P.FixedRows;
  const int32_t Actuelle = Horizontal ? P.TopLeft.X : P.TopLeft.Y;
  const int32_t Maximum = Horizontal ? LeftColMaximal(P, G) : TopRowMaximal(P, G);
  const int32_t Derniere = Horizontal ? G.DerniereColonne : G.DerniereLigne;
  int32_t v = Actuelle;
  switch (Commande) {
    case SB_LINEUP: v = Actuelle - 1; break;
    case SB_LINEDOWN: v = Actuelle + 1; break;
    case SB_PAGEUP: {
      const int32_t Haut = Horizontal ? PlusGrandeColonneGauche(P, G, Actuelle) : PlusGrandeLigneHaut(P, G, Actuelle);
      // The current first row becomes the last of the new page: from 21, if rows 12 to 21 fit, the
      // top becomes 12. At least one step is made, so a row filling the page cannot block
      // scrolling.
      v = Actuelle - std::max(1, Actuelle - Haut);
      break;
    }
    // The last fully visible row becomes the first, so pages overlap by one: top 12 with last row
    // 21 gives 21.
    case SB_PAGEDOWN: v = Actuelle + std::max(1, Derniere - Actuelle); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // Without goThumbTracking the list stays still during the drag and moves only on
      // SB_THUMBPOSITION.
      if (Commande == SB_THUMBTRACK && !(P.Options & goThumbTracking)) return Actuelle;
      v = Fixes + MulDiv(Position, Maximum - Fixes, MaxDefilement);
      break;
    case SB_TOP: v = Fixes; break;
    case SB_BOTTOM: v = Maximum; break;
    default: break;
  }
  return std::max(Fixes, std::min(v, Maximum));
}

int32_t DecalageApresDefilement(const ParametresGrille& P, int32_t Decalage, CommandeDefilement Commande,
                                int32_t Position, int32_t LargeurZero) {
  // For a column of 500 in W = 300, Max is 200, so a page down from 0 asks for 300 and is held at
  // 200. A column that fits always gives 0.
  const int32_t Max = std::max(0, P.Largeur(0) - P.W);
  int32_t v = Decalage;
  switch (Commande) {
    case SB_LINEUP: v -= LargeurZero; break;
    case SB_LINEDOWN: v += LargeurZero; break;
    case SB_PAGEUP: v -= P.W; break;
    case SB_PAGEDOWN: v += P.W; break;
    case SB_THUMBPOSITION: v = Position; break;
    case SB_THUMBTRACK:
      if (P.Options & goThumbTracking) v = Position;
      break;
    case SB_TOP: v = 0; break;
    case SB_BOTTOM: v = Max; break;
    default: break;
  }
  return std::max(0, std::min(v, Max));
}

int32_t LignesParPage(const ParametresGrille& P, const GeometrieListe& G) {
  return std::max(1, G.DerniereLigne - P.TopLeft.Y + 1);
}

ZoneTaille ChercherZoneTaille(const ParametresGrille& P, const GeometrieListe& G, int32_t X, int32_t Y) {
  ZoneTaille Z;
  if (!(P.Options & goColSizing) || Y >= G.YF || X < G.XF || X > G.XR) return Z;
  int32_t r = G.LV, b = 0;
  // A thin line gets a grab zone 7 pixels wide around it: with LV = 1 and a column ending at 115,
  // X from 112 to 118 is accepted.
  if (G.LV < 7) {
    r = 7;
    b = (7 - G.LV) / 2;
  }
  int32_t x = G.XF;
  int32_t Traversante = -1;
  for (int32_t c = P.TopLeft.X; c <= P.DerniereColonneDefilante(); ++c) {
    const int32_t e = x + P.Largeur(c);
    if (e > G.XR) {
      Traversante = c;
      break;
    }
    if (X >= e - b && X < e - b + r) {
      // The last value is the distance from the pointer to the line; adding it back to a pointer
      // position keeps the line from jumping on the press.
      Z = {true, c, e, e - X};
      return Z;
    }
    x = e + G.LV;
    if (x > G.XR) {
      Traversante = c + 1 <= P.DerniereColonneDefilante() ? c + 1 : -1;
      break;
    }
  }
  // A column cut off by XR has its own edge out of reach, so the last b pixels before XR size it
  // instead, with the line placed at W.
  if (Traversante >= 0 && X >= G.XR - b && X < G.XR) Z = {true, Traversante, P.W, P.W - X};
  return Z;
}

// Expects a scrolling column at or after LeftCol. With XF = 51, LeftCol 1 and steps of 65, column
// 2 starts at 116, so releasing at 200 gives 84. A release left of the start gives a negative
// width, which is returned as it is.
int32_t LargeurApresTaille(const ParametresGrille& P, const GeometrieListe& G, int32_t Colonne, int32_t Position) {
  int32_t Debut = G.XF;
  for (int32_t c = P.TopLeft.X; c < Colonne; ++c) Debut += P.Largeur(c) + G.LV;
  return Position - Debut;
}

// Follows the same shift as DeplacerEntree, so a stored index keeps naming the same entry. Moving
// 2 to 5 turns 2 into 5 and 3, 4, 5 into 2, 3, 4; moving 5 to 2 turns 2, 3, 4 into 3, 4, 5.
// Indexes outside that span are unchanged.
int32_t AjusterApresDeplacement(int32_t Valeur, int32_t Index, int32_t Position) {
  if (Valeur == Index) return Position;
  if (Index < Position && Valeur > Index && Valeur <= Position) return Valeur - 1;
  if (Index > Position && Valeur < Index && Valeur >= Position) return Valeur + 1;
  return Valeur;
}
