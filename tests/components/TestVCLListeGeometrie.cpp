#include "VCLListeGeometrie.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 5 x 5 grid, one fixed row and column, 64 x 24 cells, lines of 1: a client of 320 x 120.
ParametresGrille Grille(int32_t W = 320, int32_t H = 120) {
  ParametresGrille P;
  P.W = W;
  P.H = H;
  return P;
}

TEST(GeometrieListe, Limites) {
  struct Cas {
    const char* Nom;
    ParametresGrille P;
    GeometrieListe Attendue;  // LV LH XF YF XR XFinDroite XG YG DerniereColonne DerniereLigne
  };
  ParametresGrille SansLignes = Grille();
  SansLignes.Options = 0;
  ParametresGrille Droite = Grille(300);
  Droite.ColCount = 6;
  Droite.RightFixedCols = 1;
  ParametresGrille Court = Grille(400, 200);  // every column and row fits
  ParametresGrille Epais = Grille();
  Epais.ListLineWidth = 3;
  Epais.Options = goVertLine;  // vertical lines only
  const Cas Table[] = {
      {"defaut", Grille(), {1, 1, 65, 25, 320, 320, 320, 120, 3, 3}},
      {"sans lignes", SansLignes, {0, 0, 64, 24, 320, 320, 320, 120, 4, 4}},
      {"colonne fixe a droite", Droite, {1, 1, 65, 25, 235, 300, 300, 120, 2, 3}},
      {"tout tient", Court, {1, 1, 65, 25, 400, 400, 325, 125, 4, 4}},
      {"lignes verticales epaisses", Epais, {3, 0, 67, 24, 320, 320, 320, 120, 3, 4}},
  };
  for (const Cas& c : Table) {
    const GeometrieListe G = CalculerGeometrie(c.P);
    const GeometrieListe& A = c.Attendue;
    EXPECT_EQ(G.LV, A.LV) << c.Nom;
    EXPECT_EQ(G.LH, A.LH) << c.Nom;
    EXPECT_EQ(G.XF, A.XF) << c.Nom;
    EXPECT_EQ(G.YF, A.YF) << c.Nom;
    EXPECT_EQ(G.XR, A.XR) << c.Nom;
    EXPECT_EQ(G.XFinDroite, A.XFinDroite) << c.Nom;
    EXPECT_EQ(G.XG, A.XG) << c.Nom;
    EXPECT_EQ(G.YG, A.YG) << c.Nom;
    EXPECT_EQ(G.DerniereColonne, A.DerniereColonne) << c.Nom;
    EXPECT_EQ(G.DerniereLigne, A.DerniereLigne) << c.Nom;
  }
}

TEST(GeometrieListe, CelluleEnPoint) {
  ParametresGrille Droite = Grille(300);
  Droite.ColCount = 6;
  Droite.RightFixedCols = 1;
  ParametresGrille Defilee = Grille();
  Defilee.TopLeft = {2, 3};
  struct Cas {
    ParametresGrille P;
    int32_t X, Y;
    TListCoord Attendue;
  } const Table[] = {
      {Grille(), 0, 0, {0, 0}},
      {Grille(), 64, 24, {0, 0}},       // the line belongs to the cell on its left (above it)
      {Grille(), 65, 25, {1, 1}},
      {Grille(), 129, 49, {1, 1}},
      {Grille(), 130, 50, {2, 2}},
      {Grille(), 319, 119, {4, 4}},     // a partly shown cell is hit
      {Grille(), -1, 5, {-1, -1}},
      {Grille(), 5, 121, {-1, -1}},
      {Grille(), 321, 5, {-1, -1}},
      {Grille(100, 400), 50, 200, {-1, -1}},  // below the last row
      {Defilee, 70, 30, {2, 3}},
      {Defilee, 10, 30, {0, 3}},
      {Defilee, 70, 10, {2, 0}},
      {Droite, 240, 30, {5, 1}},        // right fixed column, from XR = 235
      {Droite, 234, 30, {3, 1}},        // the scrolling column that crosses XR
  };
  for (const Cas& c : Table) {
    const TListCoord r = CelluleEnPoint(c.P, CalculerGeometrie(c.P), c.X, c.Y);
    EXPECT_EQ(r, c.Attendue) << c.X << "," << c.Y;
  }
}

TEST(GeometrieListe, RectangleCellule) {
  ParametresGrille Defilee = Grille();
  Defilee.TopLeft = {2, 2};
  ParametresGrille Droite = Grille(300);
  Droite.ColCount = 7;
  Droite.RightFixedCols = 2;
  struct Cas {
    ParametresGrille P;
    int32_t Col, Row;
    bool AvecLignes;
    QRect Attendu;
  } const Table[] = {
      {Grille(), 0, 0, false, QRect(0, 0, 64, 24)},
      {Grille(), 1, 1, false, QRect(65, 25, 64, 24)},
      {Grille(), 1, 1, true, QRect(65, 25, 65, 25)},
      {Grille(), 4, 1, false, QRect(260, 25, 60, 24)},  // one past the last fully visible, clipped to W
      {Grille(), 4, 4, false, QRect(260, 100, 60, 20)},
      {Grille(), 5, 1, false, QRect()},                 // no such column
      {Defilee, 1, 2, false, QRect()},                  // scrolled out on the left
      {Defilee, 2, 1, false, QRect()},                  // scrolled out above
      {Defilee, 2, 2, false, QRect(65, 25, 64, 24)},
      {Defilee, 0, 3, false, QRect(0, 50, 64, 24)},
      // Right fixed columns: XR = 300 - 65 - 65 = 170.
      {Droite, 5, 1, false, QRect(170, 25, 64, 24)},
      {Droite, 6, 1, false, QRect(235, 25, 64, 24)},
  };
  for (const Cas& c : Table) {
    const QRect r = RectangleCellule(c.P, CalculerGeometrie(c.P), c.Col, c.Row, c.AvecLignes);
    if (c.Attendu.isNull())
      EXPECT_TRUE(r.isEmpty()) << c.Col << "," << c.Row;
    else
      EXPECT_EQ(r, c.Attendu) << c.Col << "," << c.Row;
  }
}

TEST(GeometrieListe, PlusGrandHautGaucheEtBarres) {
  ParametresGrille P = Grille();
  P.RowCount = 101;  // 100 data rows; 3 rows fit between YF = 25 and H + LH = 121
  P.ColCount = 10;
  GeometrieListe G = CalculerGeometrie(P);
  EXPECT_EQ(PlusGrandeLigneHaut(P, G, 100), 98);
  EXPECT_EQ(TopRowMaximal(P, G), 98);
  EXPECT_EQ(PlusGrandeColonneGauche(P, G, 9), 7);  // three columns of 65 fit between 65 and 320
  EXPECT_EQ(LeftColMaximal(P, G), 7);
  EXPECT_EQ(MaxDefilementVertical(P, G), MaxDefilement);
  EXPECT_EQ(MaxDefilementHorizontal(P, G), MaxDefilement);
  EXPECT_EQ(PositionDefilement(1, 1, 98), 0);
  EXPECT_EQ(PositionDefilement(98, 1, 98), MaxDefilement);
  EXPECT_EQ(PositionDefilement(50, 1, 98), 16552);  // MulDiv(49, 32767, 97)

  // No data row, or all of them shown: nothing to scroll and no division by zero.
  ParametresGrille Vide = Grille();
  Vide.RowCount = 1;
  G = CalculerGeometrie(Vide);
  EXPECT_EQ(TopRowMaximal(Vide, G), 1);
  EXPECT_EQ(MaxDefilementVertical(Vide, G), 0);
  EXPECT_EQ(PositionDefilement(1, 1, 1), 0);
  EXPECT_EQ(ValeurApresDefilement(Vide, G, false, SB_THUMBPOSITION, 5000), 1);
  EXPECT_EQ(ValeurApresDefilement(Vide, G, false, SB_BOTTOM, 0), 1);
}

TEST(GeometrieListe, CommandesDeDefilement) {
  ParametresGrille P = Grille();
  P.RowCount = 101;
  struct Cas {
    int32_t TopRow;
    CommandeDefilement Commande;
    int32_t Position;
    TListOptions Options;
    int32_t Attendu;
  } const Table[] = {
      {1, SB_LINEDOWN, 0, 0, 2},
      {1, SB_LINEUP, 0, 0, 1},                   // held at FixedRows
      {98, SB_LINEDOWN, 0, 0, 98},               // held at the largest
      {1, SB_PAGEDOWN, 0, 0, 3},                 // last fully visible (3) - current, at least 1
      {50, SB_PAGEUP, 0, 0, 48},                 // current - (current - largest top for it)
      {1, SB_PAGEUP, 0, 0, 1},
      {40, SB_TOP, 0, 0, 1},
      {40, SB_BOTTOM, 0, 0, 98},
      {1, SB_THUMBPOSITION, MaxDefilement, 0, 98},
      {1, SB_THUMBPOSITION, MaxDefilement / 2, 0, 49},
      {1, SB_THUMBTRACK, MaxDefilement, 0, 1},   // tracking only with goThumbTracking
      {1, SB_THUMBTRACK, MaxDefilement, goThumbTracking, 98},
  };
  for (const Cas& c : Table) {
    P.TopLeft = {1, c.TopRow};
    P.Options = static_cast<TListOptions>(goFixedHorzLine | goHorzLine | goVertLine | c.Options);
    const GeometrieListe G = CalculerGeometrie(P);
    EXPECT_EQ(ValeurApresDefilement(P, G, false, c.Commande, c.Position), c.Attendu)
        << "TopRow " << c.TopRow << " commande " << int(c.Commande);
  }
}

TEST(GeometrieListe, UneColonneDefileEnPixels) {
  ParametresGrille P = Grille(200);
  P.ColCount = 1;
  P.FixedCols = 0;
  const std::vector<int32_t> Largeurs{500};
  P.ColWidths = Largeurs;
  const GeometrieListe G = CalculerGeometrie(P);
  EXPECT_TRUE(DefilementEnPixels(P));
  EXPECT_EQ(MaxDefilementHorizontal(P, G), 300);
  struct Cas {
    int32_t Decalage;
    CommandeDefilement Commande;
    int32_t Position;
    int32_t Attendu;
  } const Table[] = {
      {0, SB_LINEDOWN, 0, 7}, {7, SB_LINEUP, 0, 0},    {0, SB_LINEUP, 0, 0},         {0, SB_PAGEDOWN, 0, 200},
      {200, SB_PAGEDOWN, 0, 300}, {250, SB_PAGEUP, 0, 50}, {0, SB_BOTTOM, 0, 300}, {120, SB_TOP, 0, 0},
      {0, SB_THUMBPOSITION, 120, 120}, {0, SB_THUMBPOSITION, 900, 300},
  };
  for (const Cas& c : Table)
    EXPECT_EQ(DecalageApresDefilement(P, c.Decalage, c.Commande, c.Position, 7), c.Attendu) << c.Decalage;
  // A column narrower than the client does not scroll.
  const std::vector<int32_t> Etroite{150};
  P.ColWidths = Etroite;
  EXPECT_EQ(MaxDefilementHorizontal(P, CalculerGeometrie(P)), 0);
  EXPECT_EQ(DecalageApresDefilement(P, 0, SB_PAGEDOWN, 0, 7), 0);
}

TEST(GeometrieListe, ZonesDeTailleDesColonnes) {
  ParametresGrille P = Grille();
  P.Options |= goColSizing;
  const GeometrieListe G = CalculerGeometrie(P);
  // Column 1 ends at 65 + 64 = 129; with a line of 1 the zone is 126 .. 132.
  struct Cas {
    int32_t X, Y;
    bool Trouvee;
    int32_t Colonne, Position, Decalage;
  } const Table[] = {
      {127, 5, true, 1, 129, 2}, {126, 5, true, 1, 129, 3}, {132, 5, true, 1, 129, -3}, {133, 5, false, -1, 0, 0},
      {125, 5, false, -1, 0, 0}, {127, 30, false, -1, 0, 0},  // data rows have no sizing zone
      {195, 5, true, 2, 194, -1},
      {40, 5, false, -1, 0, 0},                               // left fixed columns are not sized
      {318, 5, true, 4, 320, 2},                              // the column crossing XR, sized from W
  };
  for (const Cas& c : Table) {
    const ZoneTaille Z = ChercherZoneTaille(P, G, c.X, c.Y);
    EXPECT_EQ(Z.Trouvee, c.Trouvee) << c.X;
    if (!c.Trouvee) continue;
    EXPECT_EQ(Z.Colonne, c.Colonne) << c.X;
    EXPECT_EQ(Z.Position, c.Position) << c.X;
    EXPECT_EQ(Z.Decalage, c.Decalage) << c.X;
  }
  EXPECT_EQ(LargeurApresTaille(P, G, 2, 230), 230 - 130);

  // goRowSizing alone never sizes anything.
  P.Options = goRowSizing | goFixedVertLine | goVertLine;
  EXPECT_FALSE(ChercherZoneTaille(P, CalculerGeometrie(P), 127, 5).Trouvee);
}

TEST(GeometrieListe, DeplacementDEntrees) {
  struct Cas {
    int32_t Valeur, Index, Position, Attendu;
  } const Table[] = {
      {1, 1, 3, 3}, {2, 1, 3, 1}, {3, 1, 3, 2}, {4, 1, 3, 4}, {0, 1, 3, 0},
      {3, 3, 1, 1}, {1, 3, 1, 2}, {2, 3, 1, 3}, {4, 3, 1, 4},
  };
  for (const Cas& c : Table)
    EXPECT_EQ(AjusterApresDeplacement(c.Valeur, c.Index, c.Position), c.Attendu)
        << c.Valeur << " " << c.Index << "->" << c.Position;
  std::vector<int32_t> v{10, 11, 12, 13, 14};
  DeplacerEntree(v, 1, 3);
  EXPECT_EQ(v, (std::vector<int32_t>{10, 12, 13, 11, 14}));
  DeplacerEntree(v, 3, 0);
  EXPECT_EQ(v, (std::vector<int32_t>{11, 10, 12, 13, 14}));
  DeplacerEntree(v, 1, 9);  // out of range: nothing
  EXPECT_EQ(v, (std::vector<int32_t>{11, 10, 12, 13, 14}));
}

}  // namespace
