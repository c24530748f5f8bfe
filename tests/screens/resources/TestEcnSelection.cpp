/*
 * Tests the popup pick list: where it opens and how wide its columns become, which rows it offers
 * for each kind of choice, and how a choice is confirmed or cancelled. The geometry test works on
 * plain numbers, without a window or table. The other tests share the global FicheSelection, which
 * the fixture creates over the tables of its base class. The row tests set global state first
 * (filters, current list, current service or subject), call RemplirSelection with a kind number,
 * then read the rows back. Where the call waits for the user, a timer plays the user's part.
 */
#include "EcnSelection.h"

#include "../../model/EcoleDevoirs.h"

#include "EcnOnglets.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "VCLListe.h"

#include <QImage>
#include <QPushButton>
#include <QTimer>

namespace {

// One popup case: the anchor control, the rows and widths asked for and the screen, then the
// expected window, widths and scroll bar. Fenetre is x, y, width, height, as QRect's constructor
// takes them, so the 209 in {180, 88, 181, 209} is a height, not a bottom edge.
struct CasGeometrie {
  const char* Nom;
  QRect Ancre;
  int32_t Lignes;
  std::vector<int32_t> Largeurs;
  bool Elargir;
  int32_t Coches;
  int32_t LargeurEcran, HauteurEcran;
  QRect Fenetre;
  std::vector<int32_t> LargeursFinales;
  bool Defilement;
};

// Five rows still get the height of eight: 6 + 0 + 8 x 18 + 32 + 19 + 8 = 209. The width is each
// column plus 1, then 10 more: 170 + 1 + 10 = 181, and another 17 with a scroll bar. The window
// starts at the anchor's right edge, 100 + 80 = 180, and 12 above its top, 100 - 12 = 88. Widening
// counts that 1 per column: 60 + 1 + 138 + 1 = 200.
TEST(GeometrieSelection, PlacementEtTaille) {
  // Frame 3, caption 19, scroll bar 17, rows of 17; height = 6 + checks + rows x 18 + 32 + 19 + 8.
  const CasGeometrie cas[] = {
      {"at least eight rows, right of the anchor", {100, 100, 80, 20}, 5, {170}, false, 0, 1024, 768,
       {180, 88, 181, 209}, {170}, false},
      {"narrow filtered list widened to 200", {100, 100, 80, 20}, 5, {100}, true, 17, 1024, 768,
       {180, 88, 210, 226}, {199}, false},
      {"two columns widened on the last", {100, 100, 80, 20}, 3, {60, 50}, true, 17, 1024, 768,
       {180, 88, 210, 226}, {60, 138}, false},
      {"near the right edge: left of the anchor", {950, 100, 60, 20}, 5, {170}, false, 0, 1024, 768,
       {769, 88, 181, 209}, {170}, false},
      {"fits on neither side: centred", {100, 100, 100, 20}, 5, {170}, false, 0, 300, 768,
       {59, 88, 181, 209}, {170}, false},
      {"bottom off the screen: centred vertically", {100, 480, 80, 20}, 5, {170}, false, 0, 1024, 500,
       {180, 145, 181, 209}, {170}, false},
      {"twenty rows on a small screen: two thirds, scrolling", {100, 100, 80, 20}, 20, {170}, false, 0, 1024, 500,
       {180, 88, 198, 333}, {170}, true},
      {"twenty rows low on the screen: what is left", {100, 250, 80, 20}, 20, {170}, false, 0, 1024, 600,
       {180, 238, 198, 352}, {170}, true},
      {"no room left: 90 high", {100, 300, 80, 20}, 20, {170}, false, 0, 1024, 400,
       {180, 288, 198, 90}, {170}, true},
  };
  // Left of the anchor the window ends where the anchor starts: 950 - 181 = 769. Centred, it
  // starts at (300 - 181) / 2 = 59 or (500 - 209) / 2 = 145. Twenty rows would need 425: a screen
  // of 500 limits them to two thirds, 333, and from y 238 on a screen of 600 there remain 600 -
  // 238 - 10 = 352.
  for (const CasGeometrie& c : cas) {
    ParametresTailleSelection p;
    p.Ancre = c.Ancre;
    p.NombreLignes = c.Lignes;
    p.Largeurs = c.Largeurs;
    p.Elargir = c.Elargir;
    p.HauteurCoches = c.Coches;
    p.LargeurEcran = c.LargeurEcran;
    p.HauteurEcran = c.HauteurEcran;
    // The frame, caption and scroll bar sizes are given here instead of being taken from the
    // desktop, so the expected pixels do not depend on the machine's theme.
    p.CadreLargeur = 3;
    p.CadreHauteur = 3;
    p.HauteurTitre = 19;
    p.LargeurDefilement = 17;
    const GeometrieSelection g = CalculerGeometrieSelection(p);
    EXPECT_EQ(g.Fenetre, c.Fenetre) << c.Nom;
    EXPECT_EQ(g.Largeurs, c.LargeursFinales) << c.Nom;
    EXPECT_EQ(g.Defilement, c.Defilement) << c.Nom;
  }
}

// Adds the pick list and its filters to the school data of the base fixture. ClasseA, ClasseB,
// Martin and Durand are flagged as extracted; ClasseC is not, which lets a test see whether the
// extraction filter is applied.
class Selection : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    for (uint32_t c : {ClasseA, ClasseB}) {
      // The table buffer holds one current record: go to it, change the field, then store it.
      // Without the last call the flag would stay in the buffer and be lost at the next move.
      AllerAEnregistrement(TableClasses, c);
      TableClasses->Extraite = 1;
      ModifierEnregistrement(TableClasses);
    }
    for (uint32_t p : {Martin, Durand}) {
      AllerAEnregistrement(TableProfesseurs, p);
      TableProfesseurs->Extrait = 1;
      ModifierEnregistrement(TableProfesseurs);
    }
    // The settings are global and some tests change them, so they are reset before each test.
    InitialiserReglagesSelection();
    FicheSelection = new TFicheSelection;
  }
  void TearDown() override {
    // The window goes before the base fixture takes down what it was built on, and the pointer is
    // cleared because it is global. The set of list 3 is released here for the tests that fill it.
    delete FicheSelection;
    FicheSelection = nullptr;
    ListeRessourceCourante = 0;
    LibererEnsemble(DescripteursListesRessources[3].Selection);
    Devoirs::TearDown();
  }
  // Returns the record number of each row in display order. Rows count from 1, and AllerALigne
  // makes the row current in TableSelection, so calling this moves the current row.
  std::vector<int32_t> Numeros() const {
    std::vector<int32_t> r;
    for (int32_t l = 1; l <= FicheSelection->NombreLignesSelection(); ++l)
      if (FicheSelection->AllerALigne(l)) r.push_back(int32_t{TableSelection->Numero});
    return r;
  }
};

TEST_F(Selection, ClassesExtraitesParNom) {
  FicheSelection->RemplirSelection(8, {}, false, false);
  EXPECT_EQ(Numeros(), (std::vector<int32_t>{static_cast<int32_t>(ClasseA), static_cast<int32_t>(ClasseB)}));
  // With the extraction filter off, ClasseC appears too, and first, since the rows are in name
  // order.
  ReglagesSelection[8].Extrait = 0;
  FicheSelection->RemplirSelection(8, {}, false, false);
  EXPECT_EQ(Numeros(), (std::vector<int32_t>{static_cast<int32_t>(ClasseC), static_cast<int32_t>(ClasseA),
                                             static_cast<int32_t>(ClasseB)}));
}

TEST_F(Selection, ProfesseursDeLaClasseAvecLaLigneAucun) {
  // The teachers offered depend on the classes selected in list 3, here ClasseA alone, so both the
  // current list and its set are needed before the fill.
  ListeRessourceCourante = 3;
  InitialiserEnsemble(DescripteursListesRessources[3].Selection);
  AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);
  FicheSelection->RemplirSelection(6, {}, false, true);
  // The last argument asks for the "none" row. For teachers it carries record number 1, while for
  // services it carries 0.
  EXPECT_EQ(Numeros(), (std::vector<int32_t>{1, static_cast<int32_t>(Martin)}));
  // "Tous les professeurs" stays chosen for the next teacher popup.
  ReglagesSelection[6].TousProfs = 1;
  FicheSelection->RemplirSelection(6, {}, false, true);
  EXPECT_EQ(Numeros(), (std::vector<int32_t>{1, static_cast<int32_t>(Durand), static_cast<int32_t>(Martin)}));
}

TEST_F(Selection, PeriodesDeLaClasseDuService) {
  // No class is passed: the periods are found through the service that is current in
  // TableServices, so this move must come before the fill.
  AllerAEnregistrement(TableServices, S);
  FicheSelection->RemplirSelection(12, {}, false, false);
  EXPECT_EQ(Numeros(), (std::vector<int32_t>{1, 2, 3, 7, 8, 9}));
}

TEST_F(Selection, ServicesDeLaMemeClasseEtSousMatieres) {
  AllerAEnregistrement(TableServices, S);
  FicheSelection->RemplirSelection(11, {}, false, true);
  EXPECT_EQ(Numeros(), (std::vector<int32_t>{0, static_cast<int32_t>(S)}));  // the "none" row first
  FicheSelection->RemplirSelection(11, {}, false, false);
  EXPECT_EQ(Numeros(), (std::vector<int32_t>{static_cast<int32_t>(S)}));
  // Kind 4 lists the sub-subjects of MatiereCourante, which must be set before the fill; Oral is
  // the one found under Anglais.
  FicheSelection->MatiereCourante = Anglais;
  FicheSelection->RemplirSelection(4, {}, false, false);
  EXPECT_EQ(Numeros(), (std::vector<int32_t>{static_cast<int32_t>(Oral)}));
}

TEST_F(Selection, ElevesParClasseDepuisLaListeDesClasses) {
  Membre(121, ClasseB, Maiwenn);
  Membre(122, ClasseC, Loic);
  AllerAEnregistrement(TableEleves, Loic);
  TableEleves->Annees[1].Classe = 0;  // Loïc has no class now
  ModifierEnregistrement(TableEleves);
  ListeRessourceCourante = 3;
  InitialiserEnsemble(DescripteursListesRessources[3].Selection);
  AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);  // the class being edited
  // Multiple selection is switched on, so SelectionnerLigne adds to the rows already selected.
  // That is why the selection is emptied before each new click below.
  FicheSelection->ListeSelection->SetVekOptions(static_cast<TVekOptions>(AvecModification | AvecMultiSelec));
  FicheSelection->RemplirSelection(10, {}, false, false);
  // Loïc without class, then the closed headings of the other classes.
  EXPECT_EQ(Numeros(), (std::vector<int32_t>{static_cast<int32_t>(Loic), static_cast<int32_t>(ClasseC),
                                             static_cast<int32_t>(ClasseB)}));
  TVekStringList* l = FicheSelection->ListeSelection;
  l->SelectionnerLigne(3);  // opens "2nde B"
  // The handler is called directly, as selecting a row from code is not relied on to trigger it.
  // It inserts the students of the class under its heading, so Maiwenn becomes row 4.
  FicheSelection->ListeSelectionSurSelection();
  EXPECT_EQ(Numeros(), (std::vector<int32_t>{static_cast<int32_t>(Loic), static_cast<int32_t>(ClasseC),
                                             static_cast<int32_t>(ClasseB), static_cast<int32_t>(Maiwenn)}));
  EXPECT_FALSE(FicheSelection->BoutonValider->isEnabled());  // a heading is not a choice
  l->ViderSelection();
  l->SelectionnerLigne(4);
  FicheSelection->ListeSelectionSurSelection();
  EXPECT_TRUE(FicheSelection->BoutonValider->isEnabled());
  // Chosen rows are numbered from 1, and the result is the student's record number, not the row.
  EXPECT_EQ(FicheSelection->NumeroSelectionne(1), static_cast<int32_t>(Maiwenn));
  // Clicking the heading again closes it.
  l->ViderSelection();
  l->SelectionnerLigne(3);
  FicheSelection->ListeSelectionSurSelection();
  EXPECT_EQ(FicheSelection->NombreLignesSelection(), 3);
}

// From the group list: the classes that have students in the group first, marked, in record
// order, then the others in name order; each opens on its students of today not in the group.
// Students without a class are not offered.
TEST_F(Selection, ElevesParClasseDepuisLaListeDesGroupes) {
  Membre(121, ClasseB, Maiwenn);
  Membre(122, ClasseC, Loic);
  // Anne is in ClasseC but not in the group, so she is the one student that heading can offer. Zoé
  // has no class and must not appear anywhere.
  const uint32_t anne = Eleve(103, "Anne", ClasseC);
  Membre(123, ClasseC, anne);
  Eleve(104, "Zoé", 0);
  DansGroupe(Loic, Latin);
  DansGroupe(Maiwenn, Latin);
  ListeRessourceCourante = 4;
  InitialiserEnsemble(DescripteursListesRessources[4].Selection);
  AjouterElement(Latin, DescripteursListesRessources[4].Selection);
  FicheSelection->ListeSelection->SetVekOptions(static_cast<TVekOptions>(AvecModification | AvecMultiSelec));
  FicheSelection->RemplirSelection(10, {}, false, false);
  struct Entete {
    uint32_t Classe;
    bool Marque;
  };
  // "2nde B" (record 2) before "1ere C" (record 3), though "1ere C" comes first by name.
  const Entete attendues[] = {{ClasseB, true}, {ClasseC, true}, {ClasseA, false}};
  // Stops the test on a wrong count, because the loop below indexes the three expected headings by
  // row.
  ASSERT_EQ(FicheSelection->NombreLignesSelection(), 3);
  for (int32_t l = 1; l <= 3; ++l) {
    ASSERT_TRUE(FicheSelection->AllerALigne(l));
    const Entete& e = attendues[l - 1];
    EXPECT_EQ(TableSelection->Numero, static_cast<int32_t>(e.Classe)) << l;
    // The fill was asked for kind 10, but a heading row carries kind 7 and is not flagged as an
    // element; this tells it apart from a student row.
    EXPECT_EQ(TableSelection->Genre, 7) << l;
    EXPECT_EQ(TableSelection->Marque != 0, e.Marque) << l;
    EXPECT_EQ(TableSelection->EstElement, 0) << l;
  }
  struct Ouverture {
    int32_t Ligne;  // the heading clicked
    std::vector<int32_t> Lignes;
  };
  const auto n = [](uint32_t v) { return static_cast<int32_t>(v); };
  // The cases build on each other, since opened headings stay open. Opening row 2 inserts Anne at
  // row 3 and pushes ClasseA from row 3 to row 4, which is why the third click is on 4.
  const Ouverture ouvertures[] = {
      {1, {n(ClasseB), n(ClasseC), n(ClasseA)}},           // all of 2nde B is in the group
      {2, {n(ClasseB), n(ClasseC), n(anne), n(ClasseA)}},  // Loïc is in it, Anne is not
      {4, {n(ClasseB), n(ClasseC), n(anne), n(ClasseA), n(Yann)}},
  };
  TVekStringList* l = FicheSelection->ListeSelection;
  for (const Ouverture& o : ouvertures) {
    l->ViderSelection();
    l->SelectionnerLigne(static_cast<uint32_t>(o.Ligne));
    FicheSelection->ListeSelectionSurSelection();
    EXPECT_EQ(Numeros(), o.Lignes) << o.Ligne;
    EXPECT_FALSE(FicheSelection->BoutonValider->isEnabled()) << o.Ligne;
  }
  l->ViderSelection();
  // Rows are now ClasseB, ClasseC, Anne, ClasseA, Yann: rows 3 and 5 are the two students, and
  // both can be chosen at once although they come from different classes.
  l->SelectionnerLigne(3);
  l->SelectionnerLigne(5);
  FicheSelection->ListeSelectionSurSelection();
  EXPECT_TRUE(FicheSelection->BoutonValider->isEnabled());
  EXPECT_EQ(FicheSelection->NumeroSelectionne(1), n(anne));
  EXPECT_EQ(FicheSelection->NumeroSelectionne(2), n(Yann));
  // The fixture's TearDown releases only the set of list 3, so this test releases the one it
  // filled for list 4.
  LibererEnsemble(DescripteursListesRessources[4].Selection);
}

TEST_F(Selection, RienAChoisir) {
  FicheSelection->RemplirSelection(7, {}, false, false);
  ASSERT_EQ(FicheSelection->NombreLignesSelection(), 0);
  // With no rows the call must return 0 by itself after one message: no timer runs here to close a
  // window.
  EXPECT_EQ(FicheSelection->AfficherSelection(QRect(10, 10, 50, 20), 0, false, {}, {}), 0);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], "Pas d'élément correspondant à la sélection");
}

TEST_F(Selection, ChoixValide) {
  QTimer pilote;
  // ChoisirLignesSelection does not return until the window is closed, so the clicks come from a
  // timer started before it. Ticks that arrive before the window is visible do nothing.
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (!FicheSelection->isVisible()) return;
    FicheSelection->ListeSelection->SelectionnerLigne(2);
    FicheSelection->ListeSelectionSurSelection();
    FicheSelection->BoutonValider->click();
  });
  pilote.start(20);
  const int32_t choix = ChoisirLignesSelection(QRect(10, 10, 50, 20), QStringLiteral("Notation"), QStringLiteral("Fermer"),
                                               {140}, {{"Trimestrielle"}, {"Semestrielle"}, {"Continue"}});
  pilote.stop();
  // The result is the row counted from 1: "Semestrielle" is the second line.
  EXPECT_EQ(choix, 2);
  EXPECT_EQ(FicheSelection->BoutonAnnuler->text(), "Fermer");
  EXPECT_EQ(FicheSelection->windowTitle(), "Notation");
}

// The subject pick list: a square of the subject's equivalence colour, white on the "Aucune"
// row, beside the labels.
TEST_F(Selection, LesMatieresAvecLaCouleurDeLeurEquivalence) {
  AllerAEnregistrement(TableMetaMatieres, Langues);
  // The red component is in the low byte, so 0x0000FF is red and not blue.
  TableMetaMatieres->Couleur = 0x0000FF;  // red
  ModifierEnregistrement(TableMetaMatieres);
  QWidget controle;
  controle.setGeometry(10, 10, 80, 20);
  std::vector<int32_t> largeurs;
  QColor carreAucune, carreAnglais;
  QString nomAnglais;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    // Widths and pixels can only be read while the window is shown, so they are stored here and
    // compared after the call returns.
    if (!FicheSelection->isVisible()) return;
    TVekStringList* l = FicheSelection->ListeSelection;
    for (const char* c : {"1", "2"}) largeurs.push_back(l->LargeurColonneNommee(QString::fromLatin1(c)));
    const QImage image = l->viewport()->grab().toImage();
    for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection(); ++r) {
      if (!FicheSelection->AllerALigne(r)) continue;
      // Rows count from 1 in the selection but from 0 in the grid, hence r - 1. Column 0 is the
      // colour square, and its centre avoids the borders.
      const QPoint centre = l->CellRect(0, r - 1).center();
      if (TableSelection->Cle == 0) carreAucune = image.pixelColor(centre);
      if (TableSelection->Numero == static_cast<int32_t>(Anglais)) carreAnglais = image.pixelColor(centre);
    }
    FicheSelection->BoutonAnnuler->click();
  });
  pilote.start(20);
  // Cancelling makes the call return false, and ends the wait.
  EXPECT_FALSE(ChoisirMatiereSelection(&controle, true));
  pilote.stop();
  EXPECT_EQ(largeurs, (std::vector<int32_t>{30, 170}));
  EXPECT_EQ(carreAnglais, QColor(Qt::red));
  EXPECT_EQ(carreAucune, QColor(Qt::white));
}

}  // namespace
