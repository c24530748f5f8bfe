/*
 * Exercises a list whose columns carry up to two draggable sort cursors. A fixture builds four
 * columns and three rows, and its callback stores in Tris each set of changed cursors the control
 * reports. Cases place, drag, hide or scroll, then compare ColonneTri and cursor positions with
 * that record. Placer gives a known start and empties the record, so a case sees only what its own
 * steps raise. The last cases check that the inner list's handlers reach the outer control, that
 * grabbing a cursor ends a text entry, and that title sizes match a real label.
 */
#include "VCLListeTriee.h"

#include "Saisies.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include <thread>
#include <vector>

namespace {

class ListeTrieeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Triee.Liste()->SetBorderStyle(bsNone);
    Triee.Liste()->SetFixedCols(0);
    for (const char* n : {"A", "B", "C", "D"}) Triee.AjouterColonne(n, 60, {}, {}, {}, {}, {});
    Triee.FixerNombreLignes(3, 0);
    Triee.resize(300, 150);
    Triee.SetNombreTris(2);
    Triee.FixerTitreTri(1, "Tri1");
    Triee.FixerTitreTri(2, "Tri2");
    // The second argument is a set of bits, one per changed cursor, so a single call can report
    // both cursors at once.
    Triee.SurTrierColonnes = [this](TVekSortedStringList* s, TypeTrisChanges t) {
      EXPECT_EQ(s, &Triee);
      Tris.push_back(t);
    };
  }
  // Placing the second cursor completes the pair and raises an event of its own; clearing Tris
  // last keeps that event out of the case's expectations.
  void Placer(const char* Un, const char* Deux) {
    Triee.PlacerTri(1, Un);
    Triee.PlacerTri(2, Deux);
    Tris.clear();
  }
  // The header x of the middle of a column.
  int MilieuColonne(const char* Nom) {
    // The width is looked up by column number and the position by name; XEntete turns the list's x
    // into a header x, the same coordinates as a cursor's x().
    const int32_t n = Triee.NumeroColonne(Nom);
    return Triee.XEntete(Triee.Liste()->XColonneNommee(Nom)) + Triee.LargeurColonne(n) / 2;
  }

  TVekSortedStringList Triee;
  std::vector<TypeTrisChanges> Tris;
};

// The number of cursors is clamped to 0..2: 5 gives 2 and -1 gives 0. The 20-pixel header exists
// only while there is a cursor, and the list gives up that height: 120 - 20 = 100.
TEST(ListeTriee, NombreTrisBorneEtEntete) {
  TVekSortedStringList t;
  EXPECT_EQ(t.NombreTris(), 0);
  EXPECT_EQ(t.size(), QSize(320, 120));
  EXPECT_FALSE(t.Entete()->isVisibleTo(&t));
  t.SetNombreTris(5);
  EXPECT_EQ(t.NombreTris(), 2);
  EXPECT_EQ(t.Entete()->height(), 20);
  EXPECT_EQ(t.Liste()->geometry(), QRect(0, 20, 320, 100));
  EXPECT_TRUE(t.Curseur(2)->isVisibleTo(&t));
  // An 18-pixel cursor starting at 1 leaves one free pixel above and below in the 20-pixel header.
  EXPECT_EQ(t.Curseur(1)->geometry().top(), 1);
  EXPECT_EQ(t.Curseur(1)->height(), 18);
  t.SetNombreTris(1);
  EXPECT_FALSE(t.Curseur(2)->isVisibleTo(&t));
  t.SetNombreTris(-1);
  EXPECT_EQ(t.NombreTris(), 0);
  EXPECT_EQ(t.Liste()->geometry(), QRect(0, 0, 320, 120));
}

TEST_F(ListeTrieeTest, LaPlacementQuiCompleteLesCurseursDeclencheUneFois) {
  Triee.PlacerTri(1, "A");
  EXPECT_TRUE(Tris.empty());  // cursor 2 not placed yet
  Triee.PlacerTri(2, "C");
  // Nothing is reported until both cursors stand on a column; then one event carries both bits,
  // although cursor 1 was placed earlier.
  EXPECT_EQ(Tris, (std::vector<TypeTrisChanges>{TriChange(1) | TriChange(2)}));
  EXPECT_EQ(Triee.ColonneTri(1), "A");
  EXPECT_EQ(Triee.ColonneTri(2), "C");
  // The cursor stands centred over its column.
  EXPECT_EQ(Triee.Curseur(2)->x(), Triee.XEntete(Triee.Liste()->XColonneNommee("C")) + (60 - 18) / 2);
}

TEST_F(ListeTrieeTest, DeposerSurLaColonneDeLAutreEchange) {
  Placer("A", "C");
  // Cursor 1 already holds A, so it takes over C, the column cursor 2 leaves. Two cursors never
  // end on the same column here, and the swap counts as one event.
  Triee.PlacerTri(2, "A");
  EXPECT_EQ(Tris, (std::vector<TypeTrisChanges>{TriChange(1) | TriChange(2)}));
  EXPECT_EQ(Triee.ColonneTri(1), "C");
  EXPECT_EQ(Triee.ColonneTri(2), "A");
}

TEST_F(ListeTrieeTest, DeposerSurSaPropreColonneNeDeclencheRien) {
  Placer("A", "C");
  Triee.PlacerTri(1, "A");
  Triee.PlacerTri(1, "Z");  // no column has the name
  EXPECT_TRUE(Tris.empty());
  // A real move closes the case, which shows that the earlier silence was not due to a dead
  // callback.
  Triee.PlacerTri(1, "B");
  EXPECT_EQ(Tris, (std::vector<TypeTrisChanges>{TriChange(1)}));
}

TEST_F(ListeTrieeTest, CurseurDeuxNonPlaceRienNeSeDeclenche) {
  Triee.PlacerTri(1, "A");
  Triee.PlacerTri(1, "D");
  EXPECT_TRUE(Tris.empty());
  // With one cursor left, cursor 2 no longer has to be placed, so the next move of cursor 1 is
  // reported.
  Triee.SetNombreTris(1);
  Triee.PlacerTri(1, "B");
  EXPECT_EQ(Tris.size(), 1u);
}

TEST_F(ListeTrieeTest, ColonneMasqueeSousUnCurseur) {
  Placer("C", "B");
  // C has rank 2. Its nearest lower neighbour B is held by cursor 2, so the search goes on down to
  // A.
  Triee.AfficherColonneNommee("C", false);
  // Lower rank first, skipping the column the other cursor holds.
  EXPECT_EQ(Triee.ColonneTri(1), "A");
  EXPECT_EQ(Triee.ColonneTri(2), "B");
  // Only the last event is examined, and only for cursor 1's bit; the number of events raised by
  // hiding a column is left open.
  ASSERT_FALSE(Tris.empty());
  EXPECT_EQ(Tris.back() & TriChange(1), TriChange(1));
}

TEST_F(ListeTrieeTest, ColonneMasqueeSansRangInferieurLibre) {
  Placer("A", "C");
  // A is the first column, so there is nothing lower to fall back on and the search turns upward
  // to B, which is free.
  Triee.AfficherColonneNommee("A", false);
  EXPECT_EQ(Triee.ColonneTri(1), "B");  // higher rank
}

TEST_F(ListeTrieeTest, SeuleColonneVisibleTenueParLAutre) {
  Placer("D", "A");
  Triee.AfficherColonneNommee("B", false);
  Triee.AfficherColonneNommee("C", false);
  EXPECT_TRUE(Tris.empty());
  // Only A stays visible and cursor 2 holds it. Cursor 1 therefore keeps its hidden column D, and
  // since no cursor moved, no event is raised.
  Triee.AfficherColonneNommee("D", false);
  EXPECT_EQ(Triee.ColonneTri(1), "D");
  EXPECT_EQ(Triee.ColonneTri(2), "A");
  EXPECT_TRUE(Tris.empty());
}

// Valid cursor numbers are 1 and 2. Reading any of the others tried here gives an empty name, and
// writing through them is ignored without an event.
TEST_F(ListeTrieeTest, NumerosDeCurseurInvalides) {
  Placer("A", "B");
  EXPECT_TRUE(Triee.ColonneTri(3).isEmpty());
  EXPECT_TRUE(Triee.ColonneTri(0).isEmpty());
  Triee.PlacerTri(0, "C");
  Triee.PlacerTri(3, "C");
  Triee.FixerTitreTri(7, "x");
  EXPECT_TRUE(Tris.empty());
}

TEST_F(ListeTrieeTest, GlisserUnCurseurALaSouris) {
  Placer("A", "B");
  Triee.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Triee));
  TCurseurTri* c = Triee.Curseur(2);
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(9, 9));
  EXPECT_TRUE(c->Glissement());
  const int Cible = MilieuColonne("D");
  // Mouse positions are relative to the cursor, which itself moves during the drag, so each target
  // is written as a header x less the current c->x().
  QTest::mouseMove(c, QPoint(Cible - c->x(), 9));
  // The cursor was grabbed 9 pixels from its left edge and keeps that offset under the pointer.
  EXPECT_EQ(c->x(), Cible - 9);
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(Cible - c->x(), 9));
  EXPECT_FALSE(c->Glissement());
  EXPECT_EQ(Triee.ColonneTri(2), "D");
  EXPECT_EQ(Tris, (std::vector<TypeTrisChanges>{TriChange(2)}));
  // Dropped on the other cursor's column: they swap, one event.
  Tris.clear();
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(9, 9));
  // No move comes before this release: the release position alone decides the column.
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(MilieuColonne("A") - c->x(), 9));
  EXPECT_EQ(Triee.ColonneTri(2), "A");
  EXPECT_EQ(Triee.ColonneTri(1), "D");
  EXPECT_EQ(Tris, (std::vector<TypeTrisChanges>{TriChange(1) | TriChange(2)}));
}

TEST_F(ListeTrieeTest, GlisserContreLeBordFaitDefilerUneColonneParMouvement) {
  for (const char* n : {"E", "F", "G", "H"}) Triee.AjouterColonne(n, 60, {}, {}, {}, {}, {});
  Triee.Liste()->SetScrollBars(ssBoth);
  Placer("A", "B");
  Triee.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Triee));
  TCurseurTri* c = Triee.Curseur(1);
  const int32_t Gauche = Triee.Liste()->LeftCol();
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(9, 9));
  // The pointer lands 50 pixels beyond the control's right edge. Each such move scrolls one
  // column, while the cursor itself is held inside the control.
  QTest::mouseMove(c, QPoint(Triee.width() - c->x() + 50, 9));
  EXPECT_EQ(Triee.Liste()->LeftCol(), Gauche + 1);
  QTest::mouseMove(c, QPoint(Triee.width() - c->x() + 60, 9));
  EXPECT_EQ(Triee.Liste()->LeftCol(), Gauche + 2);
  EXPECT_LE(c->x() + c->width(), Triee.width());
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(9, 9));
}

TEST_F(ListeTrieeTest, UnCurseurSuitSaColonneQuandLaListeDefile) {
  for (const char* n : {"E", "F", "G", "H"}) Triee.AjouterColonne(n, 60, {}, {}, {}, {}, {});
  Placer("C", "D");
  const int Avant = Triee.Curseur(1)->x();
  Triee.SetLeftCol(Triee.Liste()->LeftCol() + 1);
  // One column scrolled shifts the cursor by 61 pixels: the column's 60 and one more between
  // columns.
  EXPECT_EQ(Triee.Curseur(1)->x(), Avant - 61);
  EXPECT_TRUE(Tris.empty());
}

TEST_F(ListeTrieeTest, RelaisAvecLaListeTrieeCommeEmetteur) {
  TVekStringList* l = Triee.Liste();
  // Unassigned handlers give the defaults.
  EXPECT_TRUE(l->SurRequeteSelection(l, {0, 1}));
  EXPECT_FALSE(l->SurAvancer(l, {0, 1}));
  EXPECT_EQ(l->SurParseur(l, "x"), -1);
  EXPECT_TRUE(l->OnVekHint(l, 0, 0).isEmpty());
  TVekSortedStringList* Emetteur = nullptr;
  TListCoord Recue{};
  Triee.SurRequeteSuppression = [&](TVekSortedStringList* s, TListCoord c) {
    Emetteur = s;
    Recue = c;
    return false;
  };
  // The inner list calls with itself as sender; the relay substitutes the outer control, keeps the
  // coordinate and passes the handler's false back.
  EXPECT_FALSE(l->SurRequeteSuppression(l, {0, 2}));
  EXPECT_EQ(Emetteur, &Triee);
  EXPECT_EQ(Recue, (TListCoord{0, 2}));
  int Clics = 0;
  Triee.OnClick = [&](TVekSortedStringList* s) { Clics += s == &Triee; };
  Triee.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Triee));
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->CellRect(1, 2).center());
  EXPECT_EQ(Clics, 1);
}

TEST_F(ListeTrieeTest, PrendreUnCurseurAnnuleLaSaisieEnCours) {
  Placer("A", "B");
  Triee.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Triee));
  QString Texte = "abc";
  // Armed before the call below, because SaisirChampZone returns only when the entry ends; the
  // timer fires while the field is open, types a letter, then grabs the cursor.
  QTimer::singleShot(0, qApp, [&] {
    QTest::keyClick(ChampSimpleEnCours, 'z');
    QTest::mousePress(Triee.Curseur(1), Qt::LeftButton, {}, QPoint(9, 9));
  });
  // The entry reports false and the typed z is dropped, so the caller's text stays as it was.
  EXPECT_FALSE(SaisirChampZone(Triee.Liste()->viewport(), 0, QRect(10, 30, 100, 20), 20, false, false, false, Texte));
  EXPECT_EQ(Texte, "abc");
  QTest::mouseRelease(Triee.Curseur(1), Qt::LeftButton, {}, QPoint(9, 9));
  if (qEnvironmentVariableIsSet("ESKOLAN_GRAB")) Triee.grab().save("/tmp/listetriee.png");
}

}  // namespace

// A title measured ahead, on another thread, is the size its label would take for itself.
TEST(TitreTri, LaTailleMesureeSurUnAutreFilEstCelleDuLibelle) {
  QFont gras(QStringLiteral("Liberation Sans"));
  gras.setPixelSize(9);
  gras.setBold(true);
  QFont points(QStringLiteral("DejaVu Serif"));
  // A size in points depends on the resolution, one in pixels does not; this is why the measure
  // takes the vertical dpi as well as the font.
  points.setPointSize(11);
  for (const QFont& police : {QApplication::font(), gras, points}) {
    for (const QString& titre : {QStringLiteral("Tri"), QStringLiteral("Tri 1"), QStringLiteral("tri"),
                                 QStringLiteral("Triés"), QStringLiteral("A&B"), QStringLiteral("a\tb")}) {
      QLabel libelle;
      libelle.setFont(police);
      libelle.setText(titre);
      libelle.adjustSize();
      QSize ailleurs;
      // join ends the thread before ailleurs is read, and before the variables captured by
      // reference go away.
      std::thread([&] { ailleurs = TailleTitreTri(police, libelle.logicalDpiY(), titre); }).join();
      EXPECT_EQ(ailleurs, libelle.size()) << police.toString().toStdString() << " " << titre.toStdString();
      EXPECT_EQ(TailleTitreTri(police, libelle.logicalDpiY(), titre), libelle.size());
      // A cursor's title is at least as wide as the plain advance of its text, even where the
      // label would be narrower; its height is the label's.
      EXPECT_EQ(TailleTitreCurseur(police, libelle.logicalDpiY(), titre),
                QSize(std::max(libelle.width(), libelle.fontMetrics().horizontalAdvance(titre)), libelle.height()));
    }
  }
}
