/*
 * Exercises TVekStringList, a grid whose columns carry a fixed number, a rank in the column order
 * and, when shown, a display position. The fixture installs a scripted interaction, then fills a
 * list with four columns. Its tests change columns by number, by name or through the grid, then
 * compare the full order, the shown columns and the grid widths, which must stay in step. Numbers,
 * ranks and display positions start at 1 while grid indexes start at 0, so without fixed columns
 * position p is grid column p - 1. The remaining tests build their own lists for measuring,
 * painting and walking the creation row.
 */
#include "VCLListeColonnes.h"

#include "Interaction.h"

#include <QTest>

#include "InteractionScriptee.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {


// Opens the walk hooks and the grid's moves to the tests.
class ListeOuverte : public TVekStringList {
 public:
  using TVekStringList::ColonneEnRangSaisie;
  using TVekStringList::ColumnMoved;
};

class ListeColonnesTest : public ::testing::Test {
 protected:
  // The interaction goes in before the columns are added, because AjouterColonne reports doubtful
  // names through it.
  void SetUp() override {
    FixerInteraction(&Interaction);
    Liste.SetBorderStyle(bsNone);
    Liste.SetFixedCols(0);
    for (const char* n : {"A", "B", "C", "D"}) Liste.AjouterColonne(n, 40, {}, {}, {}, {}, {});
  }
  // Clears the global pointer while Interaction still exists, so nothing keeps the address of a
  // destroyed fixture member.
  void TearDown() override { FixerInteraction(nullptr); }

  // Numbers of the shown columns from left to right; a hidden column is absent, so the result can
  // be shorter than Ordre().
  std::vector<int32_t> Affichage() const {
    std::vector<int32_t> v;
    for (int32_t p = 1; p <= Liste.ColCount(); ++p) v.push_back(Liste.NumeroColonneAffichee(p));
    return v;
  }
  // Numbers of the columns by rank, hidden ones included, which lets a test see where a hidden
  // column is kept.
  std::vector<int32_t> Ordre() const {
    std::vector<int32_t> v;
    for (int32_t r = 1; r <= Liste.NombreColonnes(); ++r) v.push_back(Liste.NumeroColonneEnRang(r));
    return v;
  }

  // Declared before Liste, so it is destroyed after it.
  InteractionScriptee Interaction;
  ListeOuverte Liste;
};

TEST_F(ListeColonnesTest, NomsDoublesEtVidesAvertissentSansEmpecher) {
  EXPECT_EQ(Liste.AjouterColonne("B", 30, {}, {}, {}, {}, {}), 5);
  EXPECT_EQ(Liste.AjouterColonne("", 30, {}, {}, {}, {}, {}), 6);
  // Exactly two messages also shows that the four distinct names added in SetUp raised none. The
  // size is asserted because the next lines index the vector.
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("ATTENTION : la colonne nommée 'B' existe déjà "));
  EXPECT_EQ(Interaction.Messages[1], QString::fromUtf8("ATTENTION : impossible de gérer une colonne nommée '' "));
  EXPECT_EQ(Liste.NombreColonnes(), 6);
  // With two columns named B, the lookup returns the first one, number 2, not the new number 5.
  EXPECT_EQ(Liste.NumeroColonne("B"), 2);
  EXPECT_EQ(Liste.ColCount(), 6);
  EXPECT_EQ(Liste.NumeroColonne("b"), -1);  // case counts
}

TEST_F(ListeColonnesTest, NomCoupeATrenteCaracteres) {
  const QString Long = QString("x").repeated(35);
  const int32_t n = Liste.AjouterColonne(Long, 30, {}, {}, {}, {}, {});
  EXPECT_EQ(Liste.NomColonne(n), Long.left(30));
  EXPECT_EQ(Liste.NumeroColonne(Long.left(30)), n);
  // The searched name is cut to 30 characters too: these 35 characters differ from the stored name
  // only past the cut, so they still match.
  EXPECT_EQ(Liste.NumeroColonne(Long.left(30) + "zzzzz"), n);
  EXPECT_TRUE(Liste.NomColonne(0).isEmpty());
  EXPECT_TRUE(Liste.NomColonne(99).isEmpty());
}

TEST_F(ListeColonnesTest, MasquerPuisRemontrerRemetALaMemePlace) {
  Liste.FixerLargeurColonne(3, 70);
  Liste.AfficherColonne(2, false);
  EXPECT_EQ(Liste.ColCount(), 3);
  EXPECT_EQ(Liste.NumeroColonneAffichee(2), 3);
  EXPECT_EQ(Liste.ColWidths(1), 70);  // the grid column takes the width of the column shown there
  EXPECT_EQ(Liste.PositionAffichee(2), 0);
  EXPECT_FALSE(Liste.ColonneAffichee(2));
  Liste.AfficherColonne(2, true);
  EXPECT_EQ(Affichage(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Liste.ColWidths(2), 70);
}

TEST_F(ListeColonnesTest, ColonneNonAutorisee) {
  Liste.AutoriserColonne(3, false);
  EXPECT_EQ(Affichage(), (std::vector<int32_t>{1, 2, 4}));
  // Asking to show a column that is not authorised has no effect, hence the authorisation is given
  // back before the column is shown again below.
  Liste.AfficherColonne(3, true);
  EXPECT_EQ(Affichage(), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_FALSE(Liste.ColonneAutorisee(3));
  Liste.AutoriserColonneNommee("C", true);
  Liste.AfficherColonneNommee("C", true);
  EXPECT_EQ(Affichage(), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(ListeColonnesTest, DeplacerColonneSuitLaPositionAffichee) {
  // The first argument is the column's number, the second its target. The later move of 4 to 3
  // still means column 4, although it then stands at rank 1.
  Liste.DeplacerColonne(4, 1);
  EXPECT_EQ(Ordre(), (std::vector<int32_t>{4, 1, 2, 3}));
  EXPECT_EQ(Affichage(), (std::vector<int32_t>{4, 1, 2, 3}));
  Liste.DeplacerColonne(4, 3);
  EXPECT_EQ(Ordre(), (std::vector<int32_t>{1, 2, 4, 3}));
  EXPECT_EQ(Affichage(), (std::vector<int32_t>{1, 2, 4, 3}));
  // Target 0 lies below the first position and leaves the order as it was.
  Liste.DeplacerColonne(4, 0);
  EXPECT_EQ(Ordre(), (std::vector<int32_t>{1, 2, 4, 3}));
  EXPECT_EQ(Liste.RangColonneNommee("D"), 3);
  EXPECT_EQ(Liste.RangColonneNommee("Z"), -1);
}

TEST_F(ListeColonnesTest, DeplacerAvantUneColonneMasquee) {
  Liste.AfficherColonne(1, false);
  Liste.DeplacerColonne(4, 1);
  // Column 4 lands ahead of hidden column 1 as well, not just ahead of column 2, the first one
  // shown.
  EXPECT_EQ(Ordre(), (std::vector<int32_t>{4, 1, 2, 3}));
  EXPECT_EQ(Affichage(), (std::vector<int32_t>{4, 2, 3}));
  // Shown again, column 1 comes after its nearest shown predecessor in the column order.
  Liste.AfficherColonne(1, true);
  EXPECT_EQ(Affichage(), (std::vector<int32_t>{4, 1, 2, 3}));
}

TEST_F(ListeColonnesTest, ColonneDeplaceeALaSouris) {
  // Arguments are grid indexes, from and to: index 0 holds column 1, which goes to the third
  // place.
  Liste.ColumnMoved(0, 2);
  EXPECT_EQ(Affichage(), (std::vector<int32_t>{2, 3, 1, 4}));
  EXPECT_EQ(Ordre(), (std::vector<int32_t>{2, 3, 1, 4}));
  Liste.AfficherColonne(3, false);
  Liste.ColumnMoved(2, 0);  // column 4 to the front
  EXPECT_EQ(Affichage(), (std::vector<int32_t>{4, 2, 1}));
  // The display was 2, 1, 4 before this move. Hidden column 3 keeps its place right after column 2
  // while 4 passes in front of both.
  EXPECT_EQ(Ordre(), (std::vector<int32_t>{4, 2, 3, 1}));
}

TEST_F(ListeColonnesTest, OrdreDeSaisie) {
  // Rank 9 is beyond the four columns and is brought back to the last rank, 4.
  Liste.FixerOrdreSaisie(3, 9);
  EXPECT_EQ(Liste.ColonneEnRangSaisie(4), 3);
  Liste.FixerOrdreSaisie(2, 1);
  EXPECT_EQ(Liste.ColonneEnRangSaisie(1), 2);
  EXPECT_EQ(Liste.ColonneEnRangSaisie(5), -1);
}

TEST_F(ListeColonnesTest, LargeursEtMinimum) {
  Liste.SetDefaultMinColWidth(16);
  const int32_t n = Liste.AjouterColonne("E", 5, {}, {}, {}, {}, {});
  // The requested width 5 is kept as the column's own width; the minimum of 16 applies only to the
  // width the grid uses.
  EXPECT_EQ(Liste.LargeurColonne(n), 5);
  EXPECT_EQ(Liste.ColWidths(n - 1), 16);
  EXPECT_EQ(Liste.LargeurColonneNommee("A"), 40);
  // An unknown name yields the width of grid column 0 rather than an error value.
  EXPECT_EQ(Liste.LargeurColonneNommee("Z"), Liste.ColWidths(0));
  Liste.FixerLargeurColonneNommee("B", 90);
  EXPECT_EQ(Liste.ColWidths(1), 90);
}

TEST_F(ListeColonnesTest, TailleChangeeUneFoisAvecLeNumero) {
  std::vector<int32_t> Numeros;
  Liste.SurTailleColonneChangee = [&](TVekCustomList*, int32_t n) { Numeros.push_back(n); };
  Liste.AfficherColonne(1, false);
  // Drops whatever hiding column 1 may have reported, so that only the resize below is counted.
  Numeros.clear();
  Liste.SetColWidths(1, 80);  // grid column 1 shows column 3
  EXPECT_EQ(Numeros, (std::vector<int32_t>{3}));
  EXPECT_EQ(Liste.LargeurColonne(3), 80);
}

// Columns changed in a lot end as the same changes made one by one leave them, the list rebuilt
// once; a lot left by an exception still rebuilds it.
TEST_F(ListeColonnesTest, UnLotFinitCommeLesChangementsUnAUn) {
  // Clears the list first, then mixes adding, hiding, moving and resizing. The shown columns end
  // as I, E, G, H, with G 75 wide and the others 30.
  const auto changer = [](TVekStringList& L) {
    L.ViderColonnes();
    for (const char* n : {"E", "F", "G", "H", "I"}) L.AjouterColonne(n, 30, {}, {}, {}, {}, {});
    L.AfficherColonneNommee("F", false);
    L.DeplacerColonneNommee("I", 1);
    L.FixerLargeurColonneNommee("G", 75);
  };
  // The reference list starts from the same settings and columns as the fixture's, so any
  // difference at the end comes from the lot.
  ListeOuverte UnAUn;
  UnAUn.SetBorderStyle(bsNone);
  UnAUn.SetFixedCols(0);
  for (const char* n : {"A", "B", "C", "D"}) UnAUn.AjouterColonne(n, 40, {}, {}, {}, {}, {});
  changer(UnAUn);

  int Reconstructions = 0;
  // The width notification serves as the rebuild counter: a single call is expected for the whole
  // lot.
  Liste.OnColWidthsChanged = [&](TVekCustomList*) { ++Reconstructions; };
  Liste.ColonnesEnLot([&] { changer(Liste); });
  EXPECT_EQ(Reconstructions, 1);
  ASSERT_EQ(Liste.ColCount(), UnAUn.ColCount());
  for (int32_t p = 1; p <= Liste.ColCount(); ++p) {
    EXPECT_EQ(Liste.NomColonneAffichee(p), UnAUn.NomColonneAffichee(p)) << p;
    EXPECT_EQ(Liste.ColWidths(p - 1), UnAUn.ColWidths(p - 1)) << p;
  }
  EXPECT_EQ(Liste.NomColonneAffichee(1), "I");

  Reconstructions = 0;
  // The exception passes through ColonnesEnLot to the caller, and column J, added before the
  // throw, stays in the list.
  EXPECT_THROW(Liste.ColonnesEnLot([&] {
    Liste.AjouterColonne("J", 20, {}, {}, {}, {}, {});
    throw std::runtime_error("interrompu");
  }),
               std::runtime_error);
  EXPECT_EQ(Reconstructions, 1);
  EXPECT_EQ(Liste.ColCount(), UnAUn.ColCount() + 1);
  // The lot is over: a change rebuilds at once.
  Liste.AjouterColonne("K", 20, {}, {}, {}, {}, {});
  EXPECT_EQ(Liste.ColCount(), UnAUn.ColCount() + 2);
}

TEST(ListeColonnes, LargeurTotaleEtPositions) {
  TVekStringList l;
  l.SetBorderStyle(bsSingle);
  l.SetFixedCols(0);
  l.AjouterColonne("A", 50, {}, {}, {}, {}, {});
  l.AjouterColonne("B", 100, {}, {}, {}, {}, {});
  l.FixerNombreLignes(0, 0);
  l.resize(300, 200);
  EXPECT_EQ(l.LargeurTotale(), 157);
  // Each column takes its width plus a line of 1: A starts at 3, B at 3 + 50 + 1 = 54, and an
  // unknown name gives the x just after the last column, 155.
  EXPECT_EQ(l.XColonneNommee("A"), 3);
  EXPECT_EQ(l.XColonneNommee("B"), 54);
  EXPECT_EQ(l.XColonneNommee("Z"), 3 + 51 + 101);
  EXPECT_TRUE(l.ColonneEnX(-1).isEmpty());
  // Hits are generous at the edges: x = 1, before A starts, gives A; 53, the line after A, is
  // still A; anything far to the right gives the last column. Only the negative x gives an empty
  // name.
  EXPECT_EQ(l.ColonneEnX(1), "A");
  EXPECT_EQ(l.ColonneEnX(53), "A");
  EXPECT_EQ(l.ColonneEnX(54), "B");
  EXPECT_EQ(l.ColonneEnX(1000), "B");
}

TEST(ListeColonnes, AideDesTitres) {
  TVekStringList l;
  // Help made only of blanks counts as no help, and so does a column number that does not exist.
  l.AjouterColonne("A", 50, {}, {}, {}, {}, " \t ");
  l.AjouterColonne("B", 50, {}, {}, {}, {}, "Nom de famille");
  EXPECT_FALSE(l.ColonneAvecAide(1));
  EXPECT_TRUE(l.ColonneAvecAide(2));
  EXPECT_FALSE(l.ColonneAvecAide(3));
}

TEST(ListeColonnes, DessinParColonneEtLigneDeCreation) {
  TVekStringList l;
  l.SetBorderStyle(bsNone);
  l.SetFixedCols(0);
  // With two fixed rows and creation on, row 0 draws titles, row 1 is the creation row and row 2
  // is the single data row.
  l.SetFixedRows(2);
  l.SetVekOptions(AvecCreation);
  l.SetCreateBitmap(cbIndicators);
  std::vector<QRect> Creation;
  std::vector<std::pair<int32_t, int32_t>> Titres, Donnees;
  TProcedureDessin Titre = [&](TVekStringList*, int32_t c, int32_t r, QRect&, TListVekDrawState) { Titres.push_back({c, r}); };
  TProcedureDessin Cree = [&](TVekStringList*, int32_t, int32_t, QRect& R, TListVekDrawState) { Creation.push_back(R); };
  TProcedureDessin Donnee = [&](TVekStringList*, int32_t c, int32_t r, QRect&, TListVekDrawState) { Donnees.push_back({c, r}); };
  l.AjouterColonne("A", 60, Titre, Cree, Donnee, {}, {});
  l.AjouterColonne("B", 60, Titre, Cree, Donnee, {}, {});
  l.FixerNombreLignes(1, 0);
  l.resize(200, 120);
  int Cellules = 0;
  l.OnDrawCell = [&](TVekCustomList*, int32_t, int32_t, QRect&, TListVekDrawState) { ++Cellules; };
  // Grabbing the widget paints it, which runs the drawing procedures whose calls are checked
  // below.
  const QImage Image = l.grab().toImage();
  ASSERT_EQ(Creation.size(), 2u);
  const QRect C0 = l.CellRect(0, 1), C1 = l.CellRect(1, 1);
  // The indicator images take room at the outer ends only: the first column's rectangle loses the
  // left image's width plus 2, the last column's loses the right one's plus 2.
  EXPECT_EQ(Creation[0].left(), C0.left() + ImageCreationGauche().width() + 2);
  EXPECT_EQ(Creation[0].right(), C0.right());
  EXPECT_EQ(Creation[1].left(), C1.left());
  EXPECT_EQ(Creation[1].right(), C1.right() - (ImageCreationDroite().width() + 2));
  EXPECT_EQ(Titres, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}}));
  EXPECT_EQ(Donnees, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {1, 2}}));
  // OnDrawCell runs for each cell in addition to the column procedures: 2 columns by 3 rows.
  EXPECT_EQ(Cellules, 6);
  if (qEnvironmentVariableIsSet("ESKOLAN_GRAB")) Image.save("/tmp/listecolonnes.png");
}

TEST(ListeColonnes, MarcheDeCreationSelonLOrdreDeSaisie) {
  TVekStringList l;
  l.SetBorderStyle(bsNone);
  l.SetFixedCols(0);
  l.SetVekOptions(AvecCreation);
  std::vector<int32_t> Editees;
  auto Editer = [&](int32_t Numero) {
    // Numero is copied because it is a parameter of Editer and is gone once the procedure is
    // returned; Editees is shared by reference.
    return [&, Numero](TVekStringList*, int32_t, int32_t, int32_t&, bool& Continuer) {
      Editees.push_back(Numero);
      // The walk starts over after the last column, so the fourth edit ends it by clearing
      // Continuer.
      if (Editees.size() == 4) Continuer = false;
    };
  };
  for (int32_t i = 1; i <= 3; ++i) l.AjouterColonne(QString::number(i), 50, {}, {}, {}, Editer(i), {});
  l.FixerOrdreSaisie(3, 1);
  l.FixerOrdreSaisie(1, 2);
  l.FixerOrdreSaisie(2, 3);
  l.RendreColonneNommeeModifiable("1", false);
  l.FixerNombreLignes(3, 0);
  l.resize(200, 150);
  l.SaisirLigneCreation({0, 0});
  // Entry order is 3, 1, 2; column 1 is not modifiable and is skipped, which leaves 3, 2 and then
  // 3, 2 again on the second round.
  EXPECT_EQ(Editees, (std::vector<int32_t>{3, 2, 3, 2}));
}

}  // namespace

TEST(ListeColonnes, ColonneVideALaCouleurFixe) {
  TVekStringList l;
  l.SetBorderStyle(bsNone);
  l.SetFixedCols(0);
  l.SetFixedRows(1);
  l.SetFixedColor(clYellow);
  // Draws nothing, so the neighbouring column shows what a data cell looks like without
  // DessinerColonneVide.
  TProcedureDessin rien = [](TVekStringList*, int32_t, int32_t, QRect&, TListVekDrawState) {};
  l.AjouterColonne("A", 60, rien, rien, rien, {}, {});
  l.AjouterColonne("Vide", 16, rien, rien, DessinerColonneVide, {}, {});
  l.FixerNombreLignes(2, 0);
  l.resize(200, 120);
  const QImage image = l.grab().toImage();
  const QRect cellule = l.CellRect(1, 1);
  EXPECT_EQ(image.pixelColor(cellule.center()), CouleurQt(clYellow));
  // The control case: column A's data cell is not yellow, so the yellow found above comes from the
  // empty column's drawing and not from the list's ordinary background.
  EXPECT_NE(image.pixelColor(l.CellRect(0, 1).center()), CouleurQt(clYellow));
}
