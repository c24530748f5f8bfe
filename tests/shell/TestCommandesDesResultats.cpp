// The results: simulations, the class and group averages, Ecartis and the graphs.

#include "MarcheDesCommandes.h"

#include "EcnAffResultatClasseGraphique.h"
#include "EcnAffResultatEcartis.h"
#include "EcnAffResultatGroupeClasse.h"
#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnAffResultatProfesseur.h"
#include "EcnAffResultatProfesseurGraphique.h"
#include "EcnAffResultatProfesseurMoyenne.h"
#include "EcnAffResultatSimulation.h"
#include "EcnAffResultatSimulationDefinition.h"
#include "EcnAffResultatSimulationVisualisation.h"
#include "EcnGrapheCourbe.h"
#include "EcnLstClasse.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstProfesseur.h"
#include "EcnMenus.h"
#include "EcnOptionGraphe.h"
#include "EcnPreference.h"
#include "EcnResultat.h"
#include "KalAffResultatClasseGraphique.h"
#include "KalAffResultatClasseMoyenne.h"
#include "KalAffResultatProfesseurMoyenne.h"
#include "KalAffResultatSimulationDefinition.h"
#include "KalAffResultatSimulationVisualisation.h"
#include "VCLListeTriee.h"
#include "KalCalcul.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalRelationClasseSimulation.h"
#include "KalRelationNiveauMetaMatiere.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalService.h"
#include "KalShell.h"
#include "KalSimulation.h"
#include "KalTables.h"
#include "TableInd.h"
#include "VclGrapheBarre.h"
#include "AjustementTexte.h"
#include "VCLSelection.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <set>

using namespace commandes;

namespace {

// Moves the current record of TableClasses to this class and reads the name through the table
// pointer. Code that was using another current class must go back to it after calling this, and
// since nothing is tested here, the number given must be that of a stored class.
QString NomClasse(uint32_t Classe) {
  AllerAEnregistrement(TableClasses, Classe);
  return TableClasses->Nom.EnQString();
}
// Works like NomClasse, on the teachers' table and with the same move of its current record. The
// name is returned as stored, so the checks that look for it in a title trim it first.
QString NomProfesseur(uint32_t Professeur) {
  AllerAEnregistrement(TableProfesseurs, Professeur);
  return TableProfesseurs->Nom.EnQString();
}
// The students whose class this year is that one.
int ElevesDeLaClasse(uint32_t Classe) {
  // The count comes from the tables and not from the screen, which makes it an independent figure
  // to hold against the grid's rows and the student label.
  int n = 0;
  // Record numbers run from 1 to the table's maximum included, with possible gaps: a number
  // without a stored record gives a null pointer and is skipped before its class is asked for.
  for (uint32_t e = 1; e <= NumeroMaximalTable(TableEleves); ++e)
    if (EnregistrementStocke(TableEleves, e) != nullptr && ClasseDeLEleve(e) == Classe) ++n;
  return n;
}
// The classes of a teacher's services.
std::set<uint32_t> ClassesDuProfesseur(uint32_t Professeur) {
  // A set, because a teacher may have several services in one class and the averages table shows
  // that class on one row. Services for classes 4, 4, 0 and 7 give {4, 7}: the service without a
  // class is left out and size() is 2, the row count expected on screen.
  std::set<uint32_t> s;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices); ++n)
    if (const auto* r = static_cast<const TypeService*>(EnregistrementStocke(TableServices, n));
        r != nullptr && r->Professeur == Professeur && r->Classe != 0)
      s.insert(r->Classe);
  return s;
}
// Rows of data only: the fixed rows at the top are headings. A grid of 27 rows of which 2 are
// fixed gives 25.
int Lignes(TVekStringList* L) { return L->RowCount() - L->FixedRows(); }


// The teacher list's n-th row (from 0) clicked: that teacher alone highlighted.
uint32_t SurlignerProfesseur(int Rang) {
  // The click goes through the grid, then the result is read back from the selection and not from
  // the row, so the number returned is that of the teacher the application really selected. A rank
  // past the last row records a failure but does not stop here.
  TVekStringList* l = FicheListeProfesseurs->ListeProfesseurs->Liste();
  EXPECT_GT(Lignes(l), Rang);
  CliquerLigne(l, l->FixedRows() + Rang);
  EXPECT_EQ(OrdreSelectionProfesseurs.Nombre, 1u);
  // The ordered selection is indexed from 1. With none or several teachers selected the function
  // returns 0, which the callers use as "no teacher".
  return OrdreSelectionProfesseurs.Nombre == 1 ? OrdreSelectionProfesseurs[1] : 0;
}
// The first teacher row from Rang on whose teacher has classes.
uint32_t SurlignerProfesseurAvecClasses(int Rang) {
  TVekStringList* l = FicheListeProfesseurs->ListeProfesseurs->Liste();
  // Each row tried is really clicked, so on return the highlighted teacher is the one whose number
  // is given. The rows passed over were selected for a moment, and the screen has already reacted
  // to them.
  for (int r = Rang; r < Lignes(l); ++r) {
    const uint32_t p = SurlignerProfesseur(r);
    if (!ClassesDuProfesseur(p).empty()) return p;
  }
  // ADD_FAILURE marks the test as failed but lets it go on, hence the explicit 0 for the caller.
  ADD_FAILURE() << "aucun professeur avec des classes";
  return 0;
}

// The averages table shows the highlighted class: its title, its count and one row per student.
void VerifierTableauDeLaClasse(uint32_t Classe, const char* Titre) {
  // The Classes tab and the Ecartis tab both use this averages form, which is why the title's
  // beginning is a parameter. Titre must end with its space, as the class name is joined to it
  // directly. An ASSERT here only leaves this helper, so a caller with further steps has to wrap
  // the call in ASSERT_NO_FATAL_FAILURE to stop as well.
  TFicheAffichageResultatGroupeClasseMoyenne* f = FicheAffichageResultatGroupeClasseMoyenne;
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->PanelTitreMoyenne->Caption(), QString::fromUtf8(Titre) + NomClasse(Classe));
  const int eleves = ElevesDeLaClasse(Classe);
  // More than one student is required because the label is compared with its plural wording: 24
  // students must read "24 élèves".
  ASSERT_GT(eleves, 1);
  EXPECT_EQ(f->LabelNomEleve->text(), QStringLiteral("%1 élèves").arg(eleves));
  EXPECT_EQ(Lignes(f->ListeEleves->Liste()), eleves);
  EXPECT_TRUE(f->ListeEleves->Liste()->isVisible());
}

// The class graphs' title for the highlighted class.
QString TitreGraphes() { return FicheAffichageResultatClasseGraphique->LabelTitre->text(); }

void Cliquer(TVekSpeedButton* B) { QTest::mouseClick(B, Qt::LeftButton); }

// The level x equivalence links, before the command, and what it changed in them.
Empreinte LiensAvant;
// The comparison is made afresh at each call, between the snapshot in LiensAvant and the table as
// it is now. The snapshot is taken by Parametres when its Liens argument is true; after a call
// with false, this would still measure from an older one.
Ecart LiensChanges() { return Comparer(LiensAvant, Prendre(TableRelationsNiveauMetaMatiere)); }
// The link of an equivalence, among the changed ones.
const TypeRelationNiveauMetaMatiere* LienChange(const Marche&, uint32_t Equivalence) {
  // Looks among the changed links first, then the added ones; a deleted link is not found. The
  // pointer returned is the table's own current record, so it shows another link as soon as the
  // table is moved: copy the fields needed before calling this again.
  const Ecart e = LiensChanges();
  for (const std::set<uint32_t>* ens : {&e.Modifies, &e.Ajoutes})
    for (uint32_t n : *ens) {
      AllerAEnregistrement(TableRelationsNiveauMetaMatiere, n);
      if (TableRelationsNiveauMetaMatiere->MetaMatiere == Equivalence) return TableRelationsNiveauMetaMatiere;
    }
  return nullptr;
}
// The order of the link of a level and an equivalence, 0 without one.
uint32_t OrdreLien(uint32_t Niveau, uint32_t Equivalence) {
  // Walks the stored links, skipping empty numbers, and returns the order of the one that joins
  // this level and this equivalence. A hidden subject has a link whose order is 0, so 0 means
  // either no link or a hidden one, and a caller for whom that matters must test for it.
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableRelationsNiveauMetaMatiere); ++n)
    if (const auto* r = static_cast<const TypeRelationNiveauMetaMatiere*>(EnregistrementStocke(TableRelationsNiveauMetaMatiere, n));
        r != nullptr && r->Niveau == Niveau && r->MetaMatiere == Equivalence)
      return r->Position;
  return 0;
}
// A row of a selection list clicked (its lists have no fixed row).
void CliquerElement(TVekStringList* L, const TypeTableauIndices& Elements, uint32_t Element) {
  // Elements is indexed from 1 while grid rows start at 0: in a list without a fixed row, the
  // third element is row 2. This relies on the list showing its elements in the order of the index
  // table. An element that is not there records a failure and nothing is clicked.
  for (uint32_t i = 1; i <= Elements.Nombre; ++i)
    if (Elements[i] == Element) return CliquerLigne(L, L->FixedRows() + static_cast<int32_t>(i) - 1);
  ADD_FAILURE() << "élément " << Element << " absent";
}
// The order of the table's columns by equivalence.
std::vector<uint32_t> EquivalencesDuTableau() {
  // The guard puts the averages table's context in place for the functions that read the current
  // results. It must exist before the columns are asked for and last until they are returned.
  GardeContexteResultats garde(ContexteTableauMoyennes());
  return EquivalencesColonnesResultats();
}
// Position from 0 in V. A value that is not there gives V's size, one past the last position: in
// {5, 9, 3}, 9 gives 1 and 7 gives 3. Presence has to be checked apart when it matters.
int Rang(const std::vector<uint32_t>& V, uint32_t E) {
  return static_cast<int>(std::find(V.begin(), V.end(), E) - V.begin());
}

// The global pointer is read again at each call. The rows that bring up the editing view first
// check that the form exists, since the helpers below use it without testing.
TFicheAffichageResultatSimulationDefinition* Definition() { return FicheAffichageResultatSimulationDefinition; }
// The grid row of a simulation, 0 when not listed.
int32_t LigneSimulation(uint32_t Simulation) {
  // The form's list and its grid are in the same order, so the row is the position in the list
  // moved down by the fixed rows: with one fixed row, the third simulation is on row 3. The
  // callers compare the result with 0 before clicking, as an unlisted simulation has no row.
  const auto& v = Definition()->Simulations;
  const auto i = std::find(v.begin(), v.end(), Simulation);
  return i == v.end() ? 0 : Definition()->ListeSimulations->Liste()->FixedRows() + static_cast<int32_t>(i - v.begin());
}
// The grid column of a class, by its name.
QString ColonneClasse(uint32_t Classe) {
  // Column names are numbers written as text. Column "1" holds the simulation itself, so the first
  // class is "2" and the fourth is "5". An unlisted class gives an empty name, which is not a
  // column.
  const auto& v = Definition()->Classes;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].Classe == Classe) return QString::number(i + 2);
  return {};
}
// The coefficient list's row of a subject, and its record, from 0.
int32_t LigneCoefficient(uint32_t Matiere) {
  // The list has one line per subject, with or without a coefficient, so a subject whose
  // coefficient was removed still has a row. 0 means that the subject is not in the list at all.
  const auto& v = Definition()->Coefficients;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].Matiere == Matiere) return Definition()->ListeCoefficients->Liste()->FixedRows() + static_cast<int32_t>(i);
  return 0;
}
void DoubleCliquerCoefficient(uint32_t Matiere) {
  TVekStringList* c = Definition()->ListeCoefficients->Liste();
  // The row is looked up at the moment of the click, as the list is filled again when the
  // simulation or its classes change. A missing subject ends this helper before the click, which
  // would otherwise land on row 0.
  const int32_t ligne = LigneCoefficient(Matiere);
  ASSERT_GT(ligne, 0) << "matière " << Matiere << " absente";
  // Column "3" holds the coefficient. Its left edge is negative when the grid has no such column;
  // 4 is added to it further down so that the click falls inside the cell and not on its border.
  const int x = c->XColonneNommee(QStringLiteral("3"));
  ASSERT_GE(x, 0);
  DoubleCliquerLigne(c, ligne, x + 4);
}

// A row clicked with Ctrl: added to the selection.
void AjouterLigne(TVekStringList* L, int32_t Ligne) {
  // The row is brought to the top first, so that its rectangle lies within the visible part and
  // the click can reach it. The value is held between the first row of data and the last row: with
  // 10 rows of which 1 is fixed, row 12 asks for 9 and row 0 for 1.
  L->SetTopRow(std::max(L->FixedRows(), std::min(Ligne, L->RowCount() - 1)));
  // The mouse event is sent to the viewport, which holds the cells, in its own coordinates. Ctrl
  // toggles: on a row that is already selected the same gesture takes it out of the selection,
  // which the Ecartis rows use to reach an empty one.
  QTest::mouseClick(L->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(10, L->CellRect(0, Ligne).top() + 5));
}
// The first shape of a bar graph's value, double-clicked.
void DoubleCliquerObjet(TVekGrapheBarre* G) {
  // Columns and shapes are tried in order, and hidden shapes or those without width or height are
  // passed over, since a double-click in their middle would not reach a bar. Only one shape is
  // double-clicked; if none can be, the test is marked as failed.
  for (const auto& colonne : G->ObjetsFils())
    for (TObjetNote* o : colonne->ListeObjetsNote)
      if (o->isVisible() && o->width() > 0 && o->height() > 0) {
        QTest::mouseDClick(o, Qt::LeftButton, {}, o->rect().center());
        return;
      }
  ADD_FAILURE() << "aucune barre à l'écran";
}
// The first name and name of a student, as the titles write them.
QString PrenomNom(uint32_t Eleve) {
  // Both parts are trimmed and joined by one space. The students' table is left on this student.
  AllerAEnregistrement(TableEleves, Eleve);
  return TableEleves->Prenoms.EnQString().trimmed() + QLatin1Char(' ') + TableEleves->Nom.EnQString().trimmed();
}
// The first sort cursor dragged over a column, by its image.
void GlisserTri(TVekSortedStringList* L, const QString& Colonne) {
  // A list without its first cursor, or without the named column, ends the helper with a fatal
  // failure, so the callers wrap it.
  TCurseurTri* c = L->Curseur(1);
  ASSERT_NE(c, nullptr);
  const int x = L->Liste()->XColonneNommee(Colonne);
  ASSERT_GE(x, 0) << Colonne.toStdString();
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(9, 9));
  // Mouse positions are given relative to the cursor, while the target is known in the list's
  // coordinates, so the cursor's own position is taken off. With the column at 200 and the cursor
  // at 30, the move goes to 182, that is 200 + 12 - 30.
  QTest::mouseMove(c, QPoint(x + 12 - c->x(), 9));
  // The position is computed again and not reused from the move: if the cursor followed the mouse,
  // its x() has changed, and the old difference would now name another point of the list.
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(x + 12 - c->x(), 9));
}
// Values in display order, the grades among them from the highest.
void VerifierDecroissantes(const std::vector<ValeurNote>& V) {
  // Starts from the highest 16-bit value, so the first grade met is accepted whatever it is.
  uint16_t precedente = 0xFFFF;
  int notes = 0;
  for (ValeurNote v : V) {
    // Values that are not grades, such as a missing result, may stand anywhere: they are skipped
    // and leave the previous grade in place for the next comparison. Equal grades are accepted.
    if (!EstNote(v)) continue;
    ++notes;
    EXPECT_LE(static_cast<uint16_t>(v), precedente);
    precedente = static_cast<uint16_t>(v);
  }
  // With fewer than two grades nothing would have been compared, and the order would pass without
  // being tested.
  EXPECT_GT(notes, 1);
}

// A cell of the Ecartis table whose Ecartis average is a grade, shown on screen: its row's
// position, its column and its choice now.
struct CelluleEcartis {
  // Both count from 1: Position is the line in the results context, Colonne the rank among that
  // line's Ecartis averages. Colonne stays at 0 when no cell was found, and that is what the
  // caller tests.
  uint32_t Position = 0, Colonne = 0;
  // Where to click: the grid row, fixed rows included, and a horizontal position a few pixels
  // inside the cell. They hold only while the table keeps its rows and columns as they were when
  // the cell was found.
  int32_t Ligne = 0, X = -1;
};
CelluleEcartis TrouverCelluleEcartis() {
  // Goes through the lines, then through the Ecartis averages of each, and keeps the first that is
  // a grade and can be reached by the mouse without scrolling sideways.
  CelluleEcartis r;
  TVekStringList* l = FicheAffichageResultatGroupeClasseMoyenne->ListeEleves->Liste();
  GardeContexteResultats garde(ContexteTableauMoyennes());
  ContexteResultatsClasse& c = *ContexteResultats;
  // Line p of the context is shown on grid row FixedRows + p - 1. The second condition stops
  // before a line for which the grid has no row: with 2 fixed rows and 12 in all, the last line
  // looked at is 10.
  for (uint32_t p = 1; p <= NombreLignesResultats() && p + l->FixedRows() - 1 < static_cast<uint32_t>(l->RowCount()); ++p) {
    if (!AllerLigneResultats(p)) continue;
    // Lignes is the line reached by AllerLigneResultats, so this must be read after the move; its
    // Colonnes field says where that line's averages are stored.
    const AccumulateurNotes& a = c.MoyennesEcartis[c.Lignes->Colonnes];
    for (uint32_t i = 1; i <= a.Longueur; ++i) {
      // The Ecartis columns come after the first four, so average 1 is in column "5" and average 3
      // in column "7". Notes is indexed from 0, hence the i - 1 in the next test.
      const int x = l->XColonneNommee(QString::number(4 + i));
      // Left out are a column that is not in the grid, one with less than 20 pixels before the
      // right edge of the viewport, where the click could miss, and an average that is not a grade
      // and so gives nothing to choose.
      if (x < 0 || x + 20 > l->viewport()->width() || !EstNote(static_cast<ValeurNote>(a.Notes[i - 1]))) continue;
      r.Position = p;
      r.Colonne = i;
      r.Ligne = l->FixedRows() + static_cast<int32_t>(p) - 1;
      r.X = x + 4;
      return r;
    }
  }
  // Reached when no cell fits: the default values are returned, with Colonne at 0.
  return r;
}
// Reads the choice from the context and not from the screen. A line that cannot be reached gives
// 99, which no row expects, so it cannot pass for "not chosen". In that case Simulee is left as
// the caller set it.
uint32_t ChoixEcartis(uint32_t Position, uint32_t Colonne, ValeurNote* Simulee = nullptr) {
  GardeContexteResultats garde(ContexteTableauMoyennes());
  if (!AllerLigneResultats(Position)) return 99;
  // The simulated average of the line, for the callers that also check the effect of the choice.
  // It is read after the move to the line, as Lignes follows it.
  if (Simulee != nullptr) *Simulee = ContexteResultats->Lignes->MoyenneSimulee;
  const auto& choix = ContexteResultats->Choix[ContexteResultats->Lignes->Colonnes];
  // The list of choices may be shorter than the number of columns: a column past its end has no
  // choice and gives 0. Colonne counts from 1 and must not be 0 here.
  return Colonne <= choix.size() ? choix[Colonne - 1] : 0;
}

// ---- Shared gestures ----

// A check box or a radio button clicked on its box.
void Cocher(QAbstractButton* B) { QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(6, B->height() / 2)); }
// A tab of the results area, by a click on it.
void CliquerOnglet(int Page) {
  // Page counts from 0 in the order teachers, classes, simulations, Ecartis. The click is sent to
  // the tab bar itself, so the page change goes through the same events as a user's.
  QTabBar* onglets = FicheResultats->OngletResultats->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(Page).center());
}
// A class added to the class list's selection by Ctrl+click.
void AjouterClasse(uint32_t Classe) { AjouterLigne(FicheListeClasses->Liste->Liste(), LigneGrille(FicheListeClasses, Classe)); }
// A class highlighted in the class list: the command's target.
void SurlignerClasse(Marche& M, uint32_t Classe) {
  // The target is set with the click so that the second half of the command, which runs later,
  // compares the screen with the class that was asked for.
  M.Cible = Classe;
  Surligner(FicheListeClasses, Classe);
}
// The first class highlighted, the second added.
void SurlignerDeuxClasses() {
  // The plain highlight comes first because it leaves that class alone in the selection; the
  // Ctrl+click then adds to it. If the highlight fails, the second class is not clicked.
  ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, PremiereClasse()));
  AjouterClasse(DeuxiemeClasse());
}
// The first student of the student pick list clicked: that student alone selected.
void ChoisirPremierEleve(Marche& M) {
  // The pick list must already exist and hold at least one student, so a class has to be
  // highlighted beforehand. The selection must then contain one student only, whose number becomes
  // the target.
  ASSERT_NE(FicheListeElevesSelection, nullptr);
  TVekStringList* l = FicheListeElevesSelection->ListeElevesSelection->Liste();
  ASSERT_GT(Lignes(l), 0);
  CliquerLigne(l, l->FixedRows());
  ASSERT_EQ(SelectionOrdonneeEleves.Nombre, 1u);
  M.Cible = SelectionOrdonneeEleves[1];
}

// The parameters dialog opened by its button, given the gesture on its subject selection, then
// closed; the links taken before, for the check, unless Liens is false.
using GesteParametres = std::function<void(TFicheOptionGraphe*, TVekSelection*)>;
void Parametres(Marche& M, TVekSpeedButton* Bouton, GesteParametres Geste, bool Liens = true) {
  // Taken before the button is clicked, as everything done in the dialog must show up as a
  // difference. Rows that only touch the graph options pass false and do not look at the links.
  if (Liens) LiensAvant = Prendre(TableRelationsNiveauMetaMatiere);
  // The handler has to be in place before the click at the end, because it is during that click
  // that the dialog opens and waits to be answered. The gesture is moved into it, so the handler
  // owns what it will run.
  M.Dialogue = [Geste = std::move(Geste)](QDialog* d) {
    auto* f = dynamic_cast<TFicheOptionGraphe*>(d);
    // A dialog of another type is rejected at once and the gesture is not made, so an unexpected
    // window cannot keep the test waiting. The rows then notice that nothing changed.
    if (f == nullptr) return d->reject();
    Geste(f, f->SelectionMatiere);
    QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
  };
  Cliquer(Bouton);
}

// "Aucun" or "Tous" in the graph parameters: every subject's link changed to hidden, or to
// shown each at its own place from 1.
Commande ToutesOuAucune(const char* Nom, bool Toutes) {
  return {Nom, {},
          [Toutes](Marche& m) {
            // Hiding all subjects proves something only if some are shown at the start.
            if (!Toutes) {
              ASSERT_GT(NombreColonnesGraphe(), 0);
            }
            Parametres(m, FicheAffichageResultatClasseGraphique->BtnParam, [&m, Toutes](TFicheOptionGraphe*, TVekSelection* s) {
              // A reference and not a copy: the same list is counted before the button and must be
              // empty after it. "Tous" empties the origin side and "Aucun" the destination side.
              TypeTableauIndices& depart = Toutes ? s->ElementsOrigine : s->ElementsDestination;
              // The number of subjects about to move, kept for the check: each must have one link
              // changed or created.
              m.Verifie = depart.Nombre;
              QTest::mouseClick(Toutes ? s->BtnTous : s->BtnAucun, Qt::LeftButton);
              EXPECT_EQ(depart.Nombre, 0u);
            });
          },
          [Toutes](Marche& m) {
            EXPECT_GT(m.Verifie, 0u);
            const Ecart e = LiensChanges();
            // A subject may already have a link for this level, which is then modified, or have
            // none, and one is added. With 8 subjects moved, 6 modified and 2 added make the
            // total; any other sum means that one was missed or that a link too many was touched.
            EXPECT_EQ(e.Modifies.size() + e.Ajoutes.size(), m.Verifie) << Decrire(e);
            // Gathers the orders in a set so that two subjects at the same place show up: orders
            // 1, 2 and 2 leave a size of 2 for 3 links. As sets are sorted, begin() is the lowest
            // order.
            std::set<uint32_t> ordres;
            for (const std::set<uint32_t>* ens : {&e.Modifies, &e.Ajoutes})
              for (uint32_t n : *ens) {
                AllerAEnregistrement(TableRelationsNiveauMetaMatiere, n);
                EXPECT_EQ(TableRelationsNiveauMetaMatiere->Affichee, Toutes ? 1 : 0) << n;
                ordres.insert(TableRelationsNiveauMetaMatiere->Position);
              }
            if (!Toutes) {
              // The orders are not looked at in this case, as hidden subjects have no place of
              // their own to compare.
              EXPECT_EQ(NombreColonnesGraphe(), 0);
              return;
            }
            // Each its own place, from 1.
            EXPECT_EQ(ordres.size(), m.Verifie);
            if (!ordres.empty()) {
              EXPECT_EQ(*ordres.begin(), 1u);
            }
            EXPECT_GT(NombreColonnesGraphe(), 0);
          }};
}
// The first shown subject moved up or down in the graph parameters: the moved one in the Cible,
// its lower neighbour in Choisi.
void DeplacerPremiere(Marche& M, bool Descendre) {
  Parametres(M, FicheAffichageResultatClasseGraphique->BtnParam, [&M, Descendre](TFicheOptionGraphe*, TVekSelection* s) {
    // EXPECT does not stop the lambda, so the next line leaves it by itself when there are not two
    // subjects to exchange.
    EXPECT_GE(s->ElementsDestination.Nombre, 2u);
    if (s->ElementsDestination.Nombre < 2) return;
    M.Cible = s->ElementsDestination[1];
    // Read before the button is clicked, since the list is reordered by the move and element 2
    // would then be the moved subject itself.
    if (Descendre) M.Choisi = s->ElementsDestination[2];
    // The buttons act on the selected element of the list, so it has to be clicked first.
    CliquerElement(s->ListeDestination, s->ElementsDestination, M.Cible);
    QTest::mouseClick(Descendre ? s->BtnDescendre : s->BtnMonter, Qt::LeftButton);
    // Moved down, the first subject must be in second place; moved up it has nowhere to go and
    // must still be first.
    EXPECT_EQ(s->ElementsDestination[Descendre ? 2 : 1], M.Cible);
  });
}

// The widget of a kind of class graph.
// Each column's level name and average written whole in the band left of its bars, at the
// band's font: not cut, not lowered, not under the first bar. The graph kept for a look
// (ESKOLAN_CAPTURES names the folder).
void MoyennesDuNiveauEntieres(TVekGrapheBarre* G) {
  ASSERT_NE(G, nullptr);
  ASSERT_TRUE(G->AvecZoneFoncee);
  // When the variable is unset or empty no image is written, and the checks that follow are the
  // same in both cases.
  if (const QString dossier = qEnvironmentVariable("ESKOLAN_CAPTURES"); !dossier.isEmpty())
    G->grab().save(dossier + QStringLiteral("/graphe-niveau.png"));
  // The graph's callbacks expect the object that calls them as their first argument; the graph
  // gives itself.
  QObject* s = G;
  int vues = 0;
  for (int c = 0; c < G->NombreColonnes(); ++c) {
    const TObjetListeObjetFils& f = *G->ObjetsFils()[static_cast<std::size_t>(c)];
    // A column with no visible band, or without bars, has nothing to measure and is passed over.
    // The test on the list also protects the call to front() further down.
    if (f.ObjetFond == nullptr || !f.ObjetFond->isVisible() || f.ListeObjetsMultiNote.empty()) continue;
    const uint16_t v = G->SurDebutZoneFoncee(s, c);
    QString moyenne;
    ValeurEnTexte(v, false, moyenne);
    // The text area is worked out from the height of the band alone, then moved to the band's
    // position in the graph, so that it is in the same coordinates as the first bar it is compared
    // with.
    const QRect zone = ZoneTexteFond(f.ObjetFond->height()).translated(f.ObjetFond->pos());
    // The bars are drawn over the band: the text ends before the first of them.
    EXPECT_LT(zone.x() + zone.width(), f.ListeObjetsMultiNote.front()->x()) << c;
    // The average at the band's size; the level's name, of up to six letters, may be lowered.
    for (const QString& texte : {moyenne, G->SurLibelleZoneFoncee(s, c)}) {
      // A new font for each text, because the fitting function may reduce the one it is given: the
      // size lost on one text would otherwise carry over to the next. Getting the same text back
      // means that it was not shortened.
      QFont police = PolicePixels(QStringLiteral("Arial"), 11, true);
      const int avant = police.pixelSize();
      EXPECT_EQ(AjusterTexteLigne(police, nullptr, texte, zone.width()), texte) << c << " " << texte.toStdString();
      // Only the average must keep its full size. The level's name has to be whole, but may be
      // written smaller.
      if (texte == moyenne) EXPECT_EQ(police.pixelSize(), avant) << c << " " << texte.toStdString();
    }
    ++vues;
  }
  // Without this, a graph in which each column was skipped would pass without a single
  // measurement.
  EXPECT_GT(vues, 0);
}

QWidget* GrapheDuGenre(uint8_t Genre) {
  // Gives the widget that draws a kind of graph, to test whether it shows. Any kind other than the
  // three named cases falls to the evolution graph.
  TFicheAffichageResultatClasseGraphique* f = FicheAffichageResultatClasseGraphique;
  switch (Genre) {
    case GenreHistogramme: return f->GrapheBarre;
    case GenreProfil: return f->GrapheSecteur;
    case GenreEcart: return f->GrapheBloc;
    default: return f->GrapheEvolution;
  }
}
using RangeeDeBoutons = std::array<TVekSpeedButton*, 4> TFicheAffichageResultatClasseGraphique::*;
// These point to members of the form's class and not to buttons, so they can be initialised before
// the form exists and stay valid whichever form is there when a button is clicked.
const RangeeDeBoutons Graphes = &TFicheAffichageResultatClasseGraphique::BtnGraphes,
                      Plus = &TFicheAffichageResultatClasseGraphique::BtnPlus,
                      Moins = &TFicheAffichageResultatClasseGraphique::BtnMoins;
TVekSpeedButton* BoutonDeGraphe(RangeeDeBoutons Rangee, std::size_t Indice) {
  // Applies the chosen row of buttons to the current form, which must exist by then. The index
  // follows the kinds: 0 histogram, 1 profile, 2 gap with the level, 3 evolution.
  return (FicheAffichageResultatClasseGraphique->*Rangee)[Indice];
}
// A button of the class graphs clicked on the first class (or the selected student); then the
// graphs shown, the last one's kind, whether a graph shows and the title.
struct BoutonGraphe {
  const char* Nom;
  RangeeDeBoutons Rangee;
  std::size_t Indice;
  // False only means that the state is not tested; it does not demand a disabled button.
  bool Actif;  // the button enabled before the click
  // At least 1, because the check reads the last kind shown at Nombre - 1. A row that ends with no
  // graph at all has to be written out separately.
  int Nombre;
  uint8_t Genre;  // the graphs shown after, the last one's kind
  // May differ from Genre: after the histogram is removed the profile is the last kind shown,
  // while the widget looked at is the histogram's, which must be hidden.
  uint8_t Graphe;
  bool Visible;  // the graph of that kind shown or not
  const char* Titre;  // followed by the class's name (or the student's)
  // Used for a title that goes on after the name, so that only its beginning can be compared.
  bool Debut;  // the title starts so, else it is so
  // When set, the target is the selected student and the title ends with his first name and name
  // instead of the class's.
  bool Eleve = false;
};
Commande CliquerGraphe(const BoutonGraphe& B) {
  // The description is captured by value in both lambdas: the rows pass a temporary object, gone
  // long before the walk runs them.
  return {B.Nom, {},
          [B](Marche& m) {
            // This only notes what the title should name. The first class, or the student, must
            // already have been selected by an earlier row.
            m.Cible = B.Eleve ? SelectionOrdonneeEleves[1] : PremiereClasse();
            if (B.Actif) {
              ASSERT_TRUE(BoutonDeGraphe(B.Rangee, B.Indice)->isEnabled());
            }
            Cliquer(BoutonDeGraphe(B.Rangee, B.Indice));
          },
          [B](Marche& m) {
            ASSERT_EQ(NombreGraphesAffiches, B.Nombre);
            // Kinds are kept in the order they are shown, so the last entry is the one the click
            // has just added, or the one left after a removal.
            EXPECT_EQ(GraphesAffiches[static_cast<std::size_t>(B.Nombre - 1)], B.Genre);
            EXPECT_EQ(GrapheDuGenre(B.Graphe)->isVisible(), B.Visible);
            const QString titre = QString::fromUtf8(B.Titre) + (B.Eleve ? PrenomNom(m.Cible) : NomClasse(m.Cible));
            if (B.Debut) {
              EXPECT_TRUE(TitreGraphes().startsWith(titre)) << TitreGraphes().toStdString();
            } else {
              EXPECT_EQ(TitreGraphes(), titre);
            }
          }};
}
// A "+" or "-" with nothing to do: the histogram alone stays and the button springs back.
Commande BoutonSansEffet(const char* Nom, RangeeDeBoutons Rangee, std::size_t Indice) {
  // The check demands the histogram alone, so this row can only come where the rows before it have
  // left that state.
  return {Nom, {}, [Rangee, Indice](Marche&) { Cliquer(BoutonDeGraphe(Rangee, Indice)); },
          [Rangee, Indice](Marche&) {
            ASSERT_EQ(NombreGraphesAffiches, 1);
            EXPECT_EQ(GraphesAffiches[0], GenreHistogramme);
            EXPECT_FALSE(BoutonDeGraphe(Rangee, Indice)->Down());
          }};
}

// A double-click on a bar graph: the curves window, noted by its title and closed, its curves
// checked as it shows.
void OuvrirCourbes(Marche& M, TVekGrapheBarre* G, std::function<void()> VerifierCourbes) {
  // Set before the double-click that opens the window. The check of the curves runs inside the
  // handler, while the window is there; the title is added to the recorded messages so that the
  // second half of the command can still read it once the window is closed.
  M.Dialogue = [&M, V = std::move(VerifierCourbes)](QDialog* d) {
    // Stays as it was for any other dialog, so the check can tell that the window was of the right
    // type and not only that some window opened.
    if (dynamic_cast<TFicheGrapheCourbe*>(d) != nullptr) M.Choisi = 1;
    M.Interaction->Messages.push_back(d->windowTitle());
    V();
    d->reject();
  };
  DoubleCliquerObjet(G);
}
// The curves window shown once, its title noted.
void VerifierCourbesOuvertes(const Marche& M) {
  EXPECT_EQ(M.DialoguesVus, 1);
  EXPECT_EQ(M.Choisi, 1u);
  // Exactly one entry, the title: a message box shown on the way would make two. This is an ASSERT
  // because the callers go on to read entry 0.
  ASSERT_EQ(M.Interaction->Messages.size(), 1u);
}

// The averages table sorted by a column by dragging the sort cursor: its sort, and from the
// general average, the highest first.
Commande TriMoyennes(const char* Nom, const char* Colonne, int Tri) {
  return {Nom, {},
          [Colonne](Marche&) {
            // The wrapper matters because a fatal failure in GlisserTri only leaves GlisserTri;
            // without it the command would go on as if the cursor had been dragged.
            ASSERT_NO_FATAL_FAILURE(GlisserTri(FicheAffichageResultatGroupeClasseMoyenne->ListeEleves, QString::fromUtf8(Colonne)));
          },
          [Colonne, Tri](Marche&) {
            EXPECT_EQ(ColonneTriMoyennes, QString::fromUtf8(Colonne));
            GardeContexteResultats garde(ContexteTableauMoyennes());
            // The sort is kept twice, as a column name on the screen's side and as a number in the
            // context. In the two uses, column "2" goes with 1 and column "1" with 0; checking
            // both shows that the drag reached the data and not only the grid.
            EXPECT_EQ(ContexteResultats->ColonneTri, Tri);
            // In list order the grades follow no rule, so there is nothing more to compare.
            if (Tri != 1) return;
            std::vector<ValeurNote> v;
            for (uint32_t p = 1; p <= NombreLignesResultats(); ++p)
              if (AllerLigneResultats(p)) v.push_back(ValeurNote{ContexteResultats->Lignes->MoyenneGenerale});
            VerifierDecroissantes(v);
          }};
}

// The Ecartis reference not in use, and its mode: 1 the level, 2 the school.
QRadioButton* AutreReference(uint32_t& Mode) {
  // Takes the school reference unless it is already the one in use, and the level otherwise. The
  // button returned is therefore unchecked, and calling this again after it is ticked gives the
  // first reference back.
  QRadioButton* r = FicheAffichageResultatEcartis->RadioEcartisEtablissement;
  if (r->isChecked()) r = FicheAffichageResultatEcartis->RadioEcartisNiveau;
  Mode = r == FicheAffichageResultatEcartis->RadioEcartisNiveau ? 1 : 2;
  return r;
}
// E+ or E- raised by its arrow key: a quarter point more, shown in its label.
Commande EcartAugmente(const char* Nom, bool Haut) {
  return {Nom, {},
          [Haut](Marche& m) {
            TFicheAffichageResultatEcartis* f = FicheAffichageResultatEcartis;
            // The value before the key press; the check expects exactly one step more.
            m.Verifie = Haut ? EcartHaut : EcartBas;
            // The two controls answer to opposite keys: Up widens the gap above the reference,
            // Down the one below it. In both cases the stored number grows.
            QTest::keyClick(Haut ? f->UpDownEcartHaut : f->UpDownEcartBas, Haut ? Qt::Key_Up : Qt::Key_Down);
          },
          [Haut](Marche& m) {
            TFicheAffichageResultatEcartis* f = FicheAffichageResultatEcartis;
            const uint16_t ecart = Haut ? EcartHaut : EcartBas;
            EXPECT_EQ(ecart, m.Verifie + 1);
            // The stored number counts quarters, so a gap of 5 is written 1.25, with "+" or "-" in
            // front and the decimal separator of the current locale.
            EXPECT_EQ((Haut ? f->LabelEcartHaut : f->LabelEcartBas)->text(),
                      QString(QLatin1Char(Haut ? '+' : '-')) + QLocale().toString(ecart / 4.0, 'f', 2));
          }};
}

// A subject's coefficient typed over in the coefficient list.
void TaperCoefficient(Marche& M, const char* Texte, uint32_t Matiere) {
  // What will be typed, and that it replaces the field's content, must be known before the
  // double-click, as the field is filled in when it opens.
  M.Frappes = {QString::fromUtf8(Texte)};
  M.Remplacer = true;
  DoubleCliquerCoefficient(Matiere);
}
// The coefficient record of a grid row of the coefficient list, 0 when none.
uint32_t EnregistrementCoefficient(int32_t Ligne) {
  // The reverse of LigneCoefficient: takes the fixed rows off again to find the line. The row must
  // be one of the list's own; 0, the answer for a missing subject, would give an index out of
  // range, so the callers test it first.
  return Definition()->Coefficients[static_cast<std::size_t>(Ligne - Definition()->ListeCoefficients->Liste()->FixedRows())]
      .Coefficient;
}
// A subject's coefficient of a simulation typed over: its one record changed (deleted for zero),
// and the simulation's coefficient then that one; a zero keeps the subject's row, empty.
Commande CoefficientTape(const char* Nom, const char* Texte, uint32_t Simulation, uint32_t Matiere,
                         std::set<uint32_t> Ecart::*Change, int16_t Coefficient) {
  // The lambdas copy the numbers they receive. The simulation and subject must therefore already
  // be known when the list of rows is built, and not only when it is walked.
  return {Nom, {"coefficients généraux"},
          [Texte, Matiere](Marche& m) { ASSERT_NO_FATAL_FAILURE(TaperCoefficient(m, Texte, Matiere)); },
          [Simulation, Matiere, Change, Coefficient](Marche& m) {
            EXPECT_EQ(m.ChampsVus, 1);
            const Ecart& e = m.Changes("coefficients généraux");
            // Change points to one of the three sets of Ecart, so one check serves both cases:
            // typing "3" is looked for in Modifies, typing "0" in Supprimes.
            ASSERT_EQ((e.*Change).size(), 1u) << Decrire(e) << Messages(m);
            // The sum over the three sets is also 1, which leaves no room for a second record
            // added or removed along with the expected one.
            EXPECT_EQ(e.Ajoutes.size() + e.Modifies.size() + e.Supprimes.size(), 1u);
            // Coefficients are held in 256ths, so 3 is stored as 768. With the record deleted, the
            // value read must be 0.
            EXPECT_EQ(CoefficientSimulation(Simulation, Matiere), Coefficient);
            if (Coefficient != 0) return;
            // Its row stays, without a coefficient.
            ASSERT_GT(LigneCoefficient(Matiere), 0);
            EXPECT_EQ(EnregistrementCoefficient(LigneCoefficient(Matiere)), 0u);
          }};
}
// The simulation's name typed over in its label.
void TaperNom(Marche& M, const QString& Nom) {
  // As for the coefficients, the typing is prepared before the click on the label. If the label is
  // disabled no field opens and the prepared text is not used.
  M.Frappes = {Nom};
  M.Remplacer = true;
  QTest::mouseClick(Definition()->PanelLibelleSimulation, Qt::LeftButton);
}
// A double-click on a class's cell of a simulation's row.
void DoubleCliquerClasse(int32_t Ligne, uint32_t Classe) {
  TVekStringList* l = Definition()->ListeSimulations->Liste();
  // The class is found by the name of its column, which is empty for a class that is not listed;
  // the negative position then stops the helper before any click.
  const int x = l->XColonneNommee(ColonneClasse(Classe));
  ASSERT_GE(x, 0);
  DoubleCliquerLigne(l, Ligne, x + 4);
}

// A view of a results tab shown: its number, its form's panel visible.
template <class F, class P>
void VerifierVue(int Vue, int Attendue, F* Fiche, P* F::*Panneau) {
  // The panel is passed as a pointer to member so that it is read only once the form is known to
  // exist. Passing the panel itself would use the form before the null test.
  EXPECT_EQ(Vue, Attendue);
  ASSERT_NE(Fiche, nullptr);
  EXPECT_TRUE((Fiche->*Panneau)->isVisible());
}
// The button of the view shown down, the other one's up.
void VerifierBoutons(TVekSpeedButton* Enfonce, TVekSpeedButton* Releve = nullptr) {
  EXPECT_TRUE(Enfonce->Down());
  if (Releve != nullptr) {
    EXPECT_FALSE(Releve->Down());
  }
}

// What the results screens keep for the whole run, as a new process has it: the walks before
// this one in the same process leave their own.
void EtatDeDemarrage() {
  // Has to run before the launch, so that the screens are built from these values. A new screen
  // setting kept in a global needs its starting value here too, or a walk would depend on the ones
  // run before it.
  InitialiserProfesseurCourant();
  // No graph in the list: the graphs' view must then choose the histogram by itself when it is
  // first opened, which one of the rows checks.
  GraphesAffiches = {};
  NombreGraphesAffiches = 0;
  DerniereVueSimulation = 1;
  DerniereVueResultatGroupeClasse = 1;
  DerniereVueResultatProfesseur = 1;
  AvecRepartition = AvecMoyenneClasse = AvecMoyenneNiveau = 1;
  ColonneTriMoyennes = ColonneTriProfesseur = ColonneTriSimulation = QStringLiteral("1");
  SimulationCourante = 0;
}

}  // namespace

void CommandesDesEcrans::LesResultatsEtLesGraphes() {
  EtatDeDemarrage();
  // Launched with no name given, unlike the teacher's walk. If the launch fails there is no screen
  // to work on, hence the ASSERT.
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  // Static so that the lambdas, which capture nothing, can hand values from one row to the next.
  // They also outlive the function: when the walk is run a second time they still hold the old
  // numbers until the rows write them again, so each must be set by a row before another reads it.
  static uint32_t professeur = 0, classe = 0, equivalence = 0;
  static CelluleEcartis cellule;
  // The order of the rows is part of the test. Each has a first lambda that makes the gesture and
  // a second that checks the result, and many start from the selection, the view or the setting
  // left by the row before. Moving or removing one can break those that follow.
  const std::vector<Commande> commandes = {
      // ---- Professeurs ----
      {"Résultats › Professeurs, Tableau de moyennes", {},
       [](Marche&) {
         // Menu may stop on a fatal failure, which by itself would only leave Menu. The wrapper
         // makes the row stop too, before it uses forms that were not opened.
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsProfesseursMoyennes"));
         ASSERT_NE(FicheResultats, nullptr);
         EXPECT_EQ(FicheResultats->OngletResultats->currentIndex(), 0);
         ASSERT_NE(FicheListeProfesseurs, nullptr);
         EXPECT_TRUE(FicheListeProfesseurs->ListeProfesseurs->isVisible());
       },
       [](Marche&) {
         VerifierVue(VueResultatProfesseur, 1, FicheAffichageResultatProfesseurMoyenne,
                     &TFicheAffichageResultatProfesseurMoyenne::PanelAffichageResultatProfesseurMoyenne);
       }},
      {"Résultats › Professeurs, professeur surligné", {},
       [](Marche& m) { m.Cible = professeur = SurlignerProfesseurAvecClasses(0); },
       [](Marche& m) {
         TFicheAffichageResultatProfesseurMoyenne* f = FicheAffichageResultatProfesseurMoyenne;
         const QString titre = f->PanelTitreMoyenne->Caption();
         EXPECT_TRUE(titre.startsWith(QStringLiteral("Résultats du professeur : ")) &&
                     titre.contains(NomProfesseur(m.Cible).trimmed()))
             << titre.toStdString();
         EXPECT_EQ(f->LabelGenreRessource->text(), QStringLiteral("Classe"));
         // For one teacher the table lists classes, so its rows are compared with the number of
         // different classes among his services.
         EXPECT_EQ(Lignes(f->ListeEleves->Liste()), static_cast<int>(ClassesDuProfesseur(m.Cible).size()));
       }},
      {"Résultats › Professeurs, un autre professeur surligné", {},
       [](Marche& m) {
         // Finds the row of the teacher already shown, to start the search just below it.
         TVekStringList* l = FicheListeProfesseurs->ListeProfesseurs->Liste();
         int rang = 0;
         for (; rang < Lignes(l); ++rang) {
           // Positions count from 1 and rows from 0, so row 4 is position 5. This relies on order
           // 3 of the teachers' table being the one in which the list shows them.
           AllerAPosition(TableProfesseurs, 3, static_cast<uint32_t>(rang + 1));
           if (StatutTable > 0 && NumeroEnregistrement(TableProfesseurs) == professeur) break;
         }
         // Begins one row further than the present teacher: if he is on row 4, rows 5, 6 and so on
         // are tried until one has classes.
         m.Cible = SurlignerProfesseurAvecClasses(rang + 1);
         ASSERT_NE(m.Cible, professeur);
       },
       [](Marche& m) {
         TFicheAffichageResultatProfesseurMoyenne* f = FicheAffichageResultatProfesseurMoyenne;
         EXPECT_TRUE(f->PanelTitreMoyenne->Caption().contains(NomProfesseur(m.Cible).trimmed()))
             << f->PanelTitreMoyenne->Caption().toStdString();
         EXPECT_EQ(Lignes(f->ListeEleves->Liste()), static_cast<int>(ClassesDuProfesseur(m.Cible).size()));
         // From here on the new teacher is the one selected, and the next row looks for his name
         // in the graphs' title.
         professeur = m.Cible;
       }},
      {"Résultats › Professeurs, Graphiques", {},
       [](Marche&) {
         ASSERT_NE(FicheAffichageResultatProfesseur, nullptr);
         Cliquer(FicheAffichageResultatProfesseur->BtnAffResultatGraphique);
       },
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(VerifierVue(VueResultatProfesseur, 2, FicheAffichageResultatProfesseurGraphique,
                                             &TFicheAffichageResultatProfesseurGraphique::PanelAffichageResultatProfesseurGraphique));
         VerifierBoutons(FicheAffichageResultatProfesseur->BtnAffResultatGraphique,
                         FicheAffichageResultatProfesseur->BtnAffResultatMoyenne);
         const QString titre = FicheAffichageResultatProfesseurGraphique->PanelTitreMoyenne->Caption();
         EXPECT_TRUE(titre.startsWith(QStringLiteral("Graphiques des moyennes des classes de ")) &&
                     titre.contains(NomProfesseur(professeur).trimmed()))
             << titre.toStdString();
       }},
      {"Résultats › Professeurs, Graphiques d'un autre professeur", {},
       [](Marche& m) { m.Cible = SurlignerProfesseur(0); },
       [](Marche& m) {
         // The graphs' view stays open while another teacher is clicked, so this checks that its
         // title follows the list without the view being opened again.
         const QString titre = FicheAffichageResultatProfesseurGraphique->PanelTitreMoyenne->Caption();
         EXPECT_TRUE(titre.contains(NomProfesseur(m.Cible).trimmed())) << titre.toStdString();
       }},
      {"Résultats › Professeurs, Tableau des moyennes", {},
       [](Marche&) { Cliquer(FicheAffichageResultatProfesseur->BtnAffResultatMoyenne); },
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(VerifierVue(VueResultatProfesseur, 1, FicheAffichageResultatProfesseurMoyenne,
                                             &TFicheAffichageResultatProfesseurMoyenne::PanelAffichageResultatProfesseurMoyenne));
         VerifierBoutons(FicheAffichageResultatProfesseur->BtnAffResultatMoyenne);
       }},
      {"Résultats › Professeurs, Graphes du menu", {},
       [](Marche&) { ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsProfesseursGraphes")); },
       [](Marche&) {
         EXPECT_EQ(VueResultatProfesseur, 2);
         VerifierBoutons(FicheAffichageResultatProfesseur->BtnAffResultatGraphique);
       }},
      // ---- Classes: the averages table ----
      {"Résultats › Classes, Tableau de moyennes, classe surlignée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsClassesMoyennes"));
         EXPECT_EQ(FicheResultats->OngletResultats->currentIndex(), 1);
         EXPECT_EQ(VueResultatGroupeClasse, 1);
         classe = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(SurlignerClasse(m, classe));
       },
       [](Marche& m) { VerifierTableauDeLaClasse(m.Cible, "Moyenne des élèves de la classe "); }},
      {"Résultats › Classes, une autre classe surlignée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurlignerClasse(m, DeuxiemeClasse()));
       },
       [](Marche& m) { VerifierTableauDeLaClasse(m.Cible, "Moyenne des élèves de la classe "); }},
      {"Résultats › Classes, Affichage des sous-services", {},
       [](Marche& m) {
         TFicheAffichageResultatGroupeClasseMoyenne* f = FicheAffichageResultatGroupeClasseMoyenne;
         ASSERT_TRUE(f->CBOptions->isVisible() && f->CBOptions->isEnabled());
         // The state before the click, as 0 or 1. The row only needs to know that it changed, so
         // it does not depend on how the option was set when the program started.
         m.Verifie = f->CBOptions->isChecked() ? 1 : 0;
         Cocher(f->CBOptions);
       },
       [](Marche& m) {
         TFicheAffichageResultatGroupeClasseMoyenne* f = FicheAffichageResultatGroupeClasseMoyenne;
         EXPECT_NE(f->CBOptions->isChecked() ? 1u : 0u, m.Verifie);
         ASSERT_NE(ContexteTableauMoyennes(), nullptr);
         // The box and the context must agree: the table is worked out from the context, so a box
         // that changed alone would show nothing different.
         EXPECT_EQ(ContexteTableauMoyennes()->Services.AvecSousServices != 0, f->CBOptions->isChecked());
         // Given back as it was for the next rows.
         Cocher(f->CBOptions);
         EXPECT_EQ(f->CBOptions->isChecked() ? 1u : 0u, m.Verifie);
       }},
      {"Résultats › Paramètres des moyennes, une matière retirée des Affichées", {},
       [](Marche& m) {
         TFicheAffichageResultatGroupeClasseMoyenne* f = FicheAffichageResultatGroupeClasseMoyenne;
         ASSERT_TRUE(f->BtnParam->isVisible() && f->BtnParam->isEnabled());
         // Number of columns before the subject is taken out, for the check that the table has
         // become narrower.
         m.Verifie = static_cast<uint32_t>(f->ListeEleves->Liste()->ColCount());
         Parametres(m, f->BtnParam, [&m](TFicheOptionGraphe* o, TVekSelection* s) {
           EXPECT_EQ(o->windowTitle(), QStringLiteral("Paramètres des moyennes"));
           EXPECT_FALSE(o->GroupOptions->isVisible());
           EXPECT_GE(s->ElementsDestination.Nombre, 2u);
           // The test is repeated as an "if" because the expectation before it does not stop the
           // gesture, and element 1 may only be read from a list that has one.
           if (s->ElementsDestination.Nombre >= 2) {
             // The subject is noted before it is removed, as element 1 is another one afterwards.
             m.Choisi = s->ElementsDestination[1];
             CliquerElement(s->ListeDestination, s->ElementsDestination, m.Choisi);
             QTest::mouseClick(s->BtnEnlever, Qt::LeftButton);
           }
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         // Still 0 if the gesture was not made, for example because another dialog came up.
         ASSERT_NE(m.Choisi, 0u);
         // Kept for the next two rows, which put this same subject back and then move it up.
         equivalence = m.Choisi;
         const TypeRelationNiveauMetaMatiere* lien = LienChange(m, m.Choisi);
         ASSERT_NE(lien, nullptr) << Decrire(LiensChanges());
         EXPECT_EQ(lien->Affichee, 0);
         // A hidden subject gives up its place: its order goes back to 0 along with the display
         // flag.
         EXPECT_EQ(lien->Position, 0u);
         // The other subjects keep their links as they were; closing up their order here would
         // show more than one change.
         EXPECT_EQ(LiensChanges().Ajoutes.size() + LiensChanges().Modifies.size(), 1u);
         // Its columns left the table, which is no longer the general average.
         TFicheAffichageResultatGroupeClasseMoyenne* f = FicheAffichageResultatGroupeClasseMoyenne;
         EXPECT_LT(static_cast<uint32_t>(f->ListeEleves->Liste()->ColCount()), m.Verifie);
         EXPECT_EQ(f->LabelMoyenneEleve->text(), QStringLiteral("Moyenne partielle"));
       }},
      {"Résultats › Paramètres des moyennes, la matière rendue aux Affichées", {},
       [](Marche& m) {
         ASSERT_NE(equivalence, 0u);
         Parametres(m, FicheAffichageResultatGroupeClasseMoyenne->BtnParam, [](TFicheOptionGraphe*, TVekSelection* s) {
           // In the origin list now, since the row before has hidden it.
           CliquerElement(s->ListeOrigine, s->ElementsOrigine, equivalence);
           QTest::mouseClick(s->BtnAjouter, Qt::LeftButton);
           EXPECT_GT(s->ElementsDestination.Nombre, 0u);
           if (s->ElementsDestination.Nombre > 0) {
             // A subject that is added goes to the end: with 7 shown before, it must be the
             // eighth.
             EXPECT_EQ(s->ElementsDestination[s->ElementsDestination.Nombre], equivalence);
           }
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         // The snapshot was taken again when this dialog was opened, so only the return of the
         // subject is measured here and not its removal.
         const TypeRelationNiveauMetaMatiere* lien = LienChange(m, equivalence);
         ASSERT_NE(lien, nullptr) << Decrire(LiensChanges());
         EXPECT_EQ(lien->Affichee, 1);
         EXPECT_GT(lien->Position, 0u);
         // With no subject hidden the average covers them all again, and the label loses its
         // "partielle".
         EXPECT_EQ(FicheAffichageResultatGroupeClasseMoyenne->LabelMoyenneEleve->text(), QStringLiteral("Moyenne générale"));
         // Shown last.
         const std::vector<uint32_t> v = EquivalencesDuTableau();
         EXPECT_NE(std::find(v.begin(), v.end(), equivalence), v.end());
       }},
      {"Résultats › Paramètres des moyennes, la matière montée", {},
       [](Marche& m) {
         Parametres(m, FicheAffichageResultatGroupeClasseMoyenne->BtnParam, [&m](TFicheOptionGraphe*, TVekSelection* s) {
           const uint32_t n = s->ElementsDestination.Nombre;
           EXPECT_GE(n, 2u);
           // The row before must have left the subject in last place, which gives it a neighbour
           // to pass.
           EXPECT_EQ(s->ElementsDestination[n], equivalence);
           // The neighbour just above, read before the move: it is this one's link that the check
           // expects to have changed.
           m.Choisi = s->ElementsDestination[n - 1];
           CliquerElement(s->ListeDestination, s->ElementsDestination, equivalence);
           QTest::mouseClick(s->BtnMonter, Qt::LeftButton);
           // The two have changed places: with 8 subjects, the moved one goes from 8 to 7.
           EXPECT_EQ(s->ElementsDestination[n - 1], equivalence);
         });
       },
       [](Marche& m) {
         // The one passed over goes after it; the moved one keeps its order.
         const TypeRelationNiveauMetaMatiere* voisin = LienChange(m, m.Choisi);
         ASSERT_NE(voisin, nullptr) << Decrire(LiensChanges());
         // Copied at once, because the next line's search moves the table and voisin would no
         // longer show the neighbour.
         const uint32_t niveau = voisin->Niveau, bas = voisin->Position;
         // Moving up is done by giving the neighbour a higher order. From 9 for the neighbour and
         // 10 for the moved subject, the moved one stays at 10 and the neighbour goes somewhere
         // above it, so only the neighbour is among the changes.
         EXPECT_EQ(LienChange(m, equivalence), nullptr);
         EXPECT_LT(OrdreLien(niveau, equivalence), bas);
         const std::vector<uint32_t> v = EquivalencesDuTableau();
         // The table's columns must follow the new order, and not only the stored links.
         EXPECT_LT(Rang(v, equivalence), Rang(v, m.Choisi));
       }},
      // ---- Classes: the graphs ----
      {"Résultats › Classes, Graphiques", {},
       [](Marche& m) {
         // The second class is still highlighted from the table's rows; changing the view must
         // keep it.
         m.Cible = DeuxiemeClasse();
         Cliquer(FicheAffichageResultatGroupeClasse->BtnAffResultatGraphique);
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(VerifierVue(VueResultatGroupeClasse, 2, FicheAffichageResultatClasseGraphique,
                                             &TFicheAffichageResultatClasseGraphique::PanelAffichageResultatClasseGraphique));
         VerifierBoutons(FicheAffichageResultatGroupeClasse->BtnAffResultatGraphique);
         // The graphs' list was emptied before the launch, so the histogram comes from opening the
         // view.
         ASSERT_EQ(NombreGraphesAffiches, 1);
         EXPECT_EQ(GraphesAffiches[0], GenreHistogramme);
         EXPECT_EQ(TitreGraphes(), QStringLiteral("Histogramme des moyennes : ") + NomClasse(m.Cible));
       }},
      {"Résultats › Classes, Graphiques d'une autre classe", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurlignerClasse(m, PremiereClasse()));
       },
       [](Marche& m) { EXPECT_EQ(TitreGraphes(), QStringLiteral("Histogramme des moyennes : ") + NomClasse(m.Cible)); }},
      {"Résultats › Classes, Graphiques: les moyennes du niveau entières", {},
       [](Marche&) { ASSERT_EQ(AvecMoyenneNiveau, 1); },
       [](Marche&) { MoyennesDuNiveauEntieres(FicheAffichageResultatClasseGraphique->GrapheBarre); }},
      // The button, checked enabled first; the graphs shown after, the last one's kind; a kind's
      // graph shown or not; the title, whole or its start.
      CliquerGraphe({"Résultats › Graphiques, Ajouter le profil", Plus, 1, true, 2, GenreProfil, GenreProfil,
                     true, "Graphes des moyennes de la classe ", false}),
      CliquerGraphe({"Résultats › Graphiques, Enlever l'histogramme", Moins, 0, false, 1, GenreProfil, GenreHistogramme,
                     false, "Profil de la classe ", false}),
      CliquerGraphe({"Résultats › Graphiques, Ecart des moyennes", Graphes, 2, true, 1, GenreEcart, GenreEcart,
                     true, "Ecart avec la moyenne du niveau : ", true}),
      CliquerGraphe({"Résultats › Graphiques, Histogramme des moyennes", Graphes, 0, false, 1, GenreHistogramme, GenreHistogramme,
                     true, "Histogramme des moyennes : ", false}),
      {"Résultats › Graphiques, Enlever le seul graphique affiché", {},
       [](Marche& m) {
         // Written out in full because CliquerGraphe needs at least one graph left to read the
         // last kind.
         m.Cible = PremiereClasse();
         ASSERT_EQ(NombreGraphesAffiches, 1);
         Cliquer(FicheAffichageResultatClasseGraphique->BtnMoins[0]);
       },
       [](Marche& m) {
         EXPECT_EQ(NombreGraphesAffiches, 0);
         EXPECT_FALSE(FicheAffichageResultatClasseGraphique->GrapheBarre->isVisible());
         // With no kind to name, the title falls back on the general wording, the same as when
         // several graphs are shown.
         EXPECT_EQ(TitreGraphes(), QStringLiteral("Graphes des moyennes de la classe ") + NomClasse(m.Cible));
         // Shown again for the next rows.
         Cliquer(FicheAffichageResultatClasseGraphique->BtnGraphes[0]);
         EXPECT_EQ(NombreGraphesAffiches, 1);
       }},
      {"Résultats › onglets Professeurs puis Classes: les graphiques gardés", {},
       [](Marche&) {
         CliquerOnglet(0);
         ASSERT_EQ(FicheResultats->OngletResultats->currentIndex(), 0);
         // The classes view has the number 0 while its tab is hidden. Coming back must bring out
         // the graphs again, number 2, and not the table it opens on by default.
         EXPECT_EQ(VueResultatGroupeClasse, 0);
         CliquerOnglet(1);
       },
       [](Marche&) {
         EXPECT_EQ(FicheResultats->OngletResultats->currentIndex(), 1);
         EXPECT_EQ(VueResultatGroupeClasse, 2);
         ASSERT_NE(FicheAffichageResultatGroupeClasse, nullptr);
         // The buttons must agree with the view that was restored, or the next click on one of
         // them would start from the wrong state.
         VerifierBoutons(FicheAffichageResultatGroupeClasse->BtnAffResultatGraphique,
                         FicheAffichageResultatGroupeClasse->BtnAffResultatMoyenne);
       }},
      {"Résultats › Graphiques, Paramètres des graphiques", {},
       [](Marche& m) {
         Parametres(
             m, FicheAffichageResultatClasseGraphique->BtnParam,
             [](TFicheOptionGraphe* f, TVekSelection*) {
               // The same dialog serves the averages and the graphs; only its title and its group
               // of options tell which button opened it.
               EXPECT_EQ(f->windowTitle(), QStringLiteral("Paramètres des graphiques"));
               EXPECT_TRUE(f->GroupOptions->isVisible());
               EXPECT_TRUE(f->CheckBoxMoyenneNiveau->isVisible());
               EXPECT_EQ(f->CheckBoxRepartition->isChecked(), AvecRepartition != 0);
               // The option is compared inside the dialog: ticking the box changes the setting at
               // once, without waiting for the dialog to be closed.
               const uint8_t avant = AvecRepartition;
               Cocher(f->CheckBoxRepartition);
               EXPECT_NE(AvecRepartition, avant);
               EXPECT_EQ(f->CheckBoxRepartition->isChecked(), AvecRepartition != 0);
             },
             false);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         // The button must come back up once the dialog is closed, since it opens something and
         // does not choose a view.
         EXPECT_FALSE(FicheAffichageResultatClasseGraphique->BtnParam->Down());
       }},
      ToutesOuAucune("Graphiques › Paramètres, aucune matière affichée", false),
      ToutesOuAucune("Graphiques › Paramètres, toutes les matières affichées", true),
      {"Graphiques › Paramètres, la première matière montée: rien", {},
       [](Marche& m) { DeplacerPremiere(m, false); },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         // Moving the first subject up leaves the links untouched, not even written again with
         // other orders.
         EXPECT_TRUE(LiensChanges().Vide()) << Decrire(LiensChanges());
       }},
      {"Graphiques › Paramètres, la première matière descendue", {},
       [](Marche& m) { DeplacerPremiere(m, true); },
       [](Marche& m) {
         // The moved one goes after its neighbour.
         const TypeRelationNiveauMetaMatiere* descendue = LienChange(m, m.Cible);
         ASSERT_NE(descendue, nullptr) << Decrire(LiensChanges());
         // Taken out before OrdreLien is called, as descendue only shows the table's current
         // record.
         const uint32_t niveau = descendue->Niveau, bas = descendue->Position;
         EXPECT_LT(OrdreLien(niveau, m.Choisi), bas);
         // A hidden or missing neighbour would have the order 0 and satisfy the line above by
         // itself, so its having a place is checked apart.
         EXPECT_NE(OrdreLien(niveau, m.Choisi), 0u);
       }},
      {"Résultats › Classes, Tableau des moyennes", {},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         Cliquer(FicheAffichageResultatGroupeClasse->BtnAffResultatMoyenne);
       },
       [](Marche& m) {
         EXPECT_EQ(VueResultatGroupeClasse, 1);
         VerifierBoutons(FicheAffichageResultatGroupeClasse->BtnAffResultatMoyenne);
         VerifierTableauDeLaClasse(m.Cible, "Moyenne des élèves de la classe ");
       }},
      TriMoyennes("Résultats › Classes, tri par la moyenne générale", "2", 1),
      TriMoyennes("Résultats › Classes, tri dans l'ordre de la liste", "1", 0),
      {"Résultats › Simulations, Visualisation, classe surlignée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsSimulations"));
         EXPECT_EQ(FicheResultats->OngletResultats->currentIndex(), 2);
         ASSERT_NE(FicheAffichageResultatSimulation, nullptr);
         // First opened on the simulated averages; their button again changes nothing.
         ASSERT_EQ(VueSimulationCourante, 1);
         // Clicking the button of the view already shown must leave that view and keep the button
         // down.
         Cliquer(FicheAffichageResultatSimulation->BtnAffResultatVisualisation);
         ASSERT_EQ(VueSimulationCourante, 1);
         ASSERT_TRUE(FicheAffichageResultatSimulation->BtnAffResultatVisualisation->Down());
         ASSERT_NO_FATAL_FAILURE(SurlignerClasse(m, DeuxiemeClasse()));
       },
       [](Marche& m) {
         TFicheAffichageResultatSimulationVisualisation* f = FicheAffichageResultatSimulationVisualisation;
         ASSERT_NE(f, nullptr);
         VerifierBoutons(FicheAffichageResultatSimulation->BtnAffResultatVisualisation);
         EXPECT_EQ(f->PanelTitreNote->Caption(), QStringLiteral("Simulations pour la classe ") + NomClasse(m.Cible));
         const int eleves = ElevesDeLaClasse(m.Cible);
         // The number of students is worked out once from the tables and serves both the label and
         // the rows. The fixed rows checked after it grow with the simulations of the class: 2
         // without any.
         EXPECT_EQ(f->LabelNomEleve->text(), QStringLiteral("%1 élèves").arg(eleves));
         EXPECT_EQ(Lignes(f->ListeEleves->Liste()), eleves);
         // No simulation of the class: the report card's column alone.
         EXPECT_EQ(f->ListeEleves->Liste()->FixedRows(), 2);
       }},
      {"Résultats › Simulations, Visualisation d'une autre classe", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurlignerClasse(m, PremiereClasse()));
       },
       [](Marche& m) {
         TFicheAffichageResultatSimulationVisualisation* f = FicheAffichageResultatSimulationVisualisation;
         ASSERT_NE(f, nullptr);
         EXPECT_EQ(f->PanelTitreNote->Caption(), QStringLiteral("Simulations pour la classe ") + NomClasse(m.Cible));
         EXPECT_EQ(Lignes(f->ListeEleves->Liste()), ElevesDeLaClasse(m.Cible));
       }},
      {"Résultats › Simulations, Edition des simulations", {},
       [](Marche&) { Cliquer(FicheAffichageResultatSimulation->BtnAffResultatDefinition); },
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(VerifierVue(VueSimulationCourante, 2, FicheAffichageResultatSimulationDefinition,
                                             &TFicheAffichageResultatSimulationDefinition::PanelAffichageResultatSimulationDefinition));
         VerifierBoutons(FicheAffichageResultatSimulation->BtnAffResultatDefinition,
                         FicheAffichageResultatSimulation->BtnAffResultatVisualisation);
       }},
      // ---- Ecartis ----
      {"Résultats › Ecartis, classe surlignée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsEcartis"));
         EXPECT_EQ(FicheResultats->OngletResultats->currentIndex(), 3);
         ASSERT_NE(FicheAffichageResultatEcartis, nullptr);
         ASSERT_NO_FATAL_FAILURE(SurlignerClasse(m, PremiereClasse()));
       },
       [](Marche& m) {
         VerifierTableauDeLaClasse(m.Cible, "Simulations avec Ecartis pour la classe ");
         EXPECT_TRUE(FicheAffichageResultatEcartis->RadioEcartisNiveau->isEnabled());
       }},
      {"Ecartis › l'autre référence", {},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         QRadioButton* r = AutreReference(m.Verifie);
         ASSERT_FALSE(r->isChecked());
         // The file's modified flag is cleared first, so that finding it set afterwards proves
         // that the change of reference set it.
         FichierKAL.FixerModifie(false);
         Cocher(r);
       },
       [](Marche& m) {
         EXPECT_TRUE((m.Verifie == 1 ? FicheAffichageResultatEcartis->RadioEcartisNiveau
                                     : FicheAffichageResultatEcartis->RadioEcartisEtablissement)->isChecked());
         // Verifie holds the mode that goes with the button ticked, 1 for the level and 2 for the
         // school, so the same checks serve whichever reference the file started with.
         EXPECT_EQ(ModeEcartis, m.Verifie);
         EXPECT_EQ(AffichageEcartis, m.Verifie);
         EXPECT_TRUE(FichierKAL.Modifie());
         VerifierTableauDeLaClasse(m.Cible, "Simulations avec Ecartis pour la classe ");
       }},
      EcartAugmente("Ecartis › E+ augmenté", true),
      EcartAugmente("Ecartis › E- augmenté", false),
      {"Ecartis › moyenne Ecartis choisie", {},
       [](Marche& m) {
         // Found once and used by this row and the two that follow. It must come after the gaps
         // were changed, as they may alter which averages are shown.
         cellule = TrouverCelluleEcartis();
         ASSERT_NE(cellule.Colonne, 0u) << "aucune moyenne Ecartis à l'écran";
         // Double-clicking toggles, so the cell must not be chosen yet; otherwise this row would
         // undo a choice instead of making one.
         ASSERT_EQ(ChoixEcartis(cellule.Position, cellule.Colonne), 0u);
         DoubleCliquerLigne(FicheAffichageResultatGroupeClasseMoyenne->ListeEleves->Liste(), cellule.Ligne, cellule.X);
       },
       [](Marche&) {
         ValeurNote simulee = 0;
         EXPECT_EQ(ChoixEcartis(cellule.Position, cellule.Colonne, &simulee), 1u);
         // Choosing one Ecartis average is enough for the line to have a simulated average.
         EXPECT_TRUE(EstNote(simulee)) << simulee;
       }},
      {"Ecartis › la référence rendue, le choix gardé", {},
       [](Marche& m) {
         // A second call gives the reference that was in use at first, so the setting ends as it
         // began.
         Cocher(AutreReference(m.Verifie));
       },
       [](Marche& m) {
         EXPECT_EQ(ModeEcartis, m.Verifie);
         EXPECT_EQ(AffichageEcartis, m.Verifie);
         // The choice belongs to the line and its column, so changing the reference and back must
         // not lose it.
         EXPECT_EQ(ChoixEcartis(cellule.Position, cellule.Colonne), 1u);
       }},
      {"Ecartis › moyenne Ecartis rendue", {},
       [](Marche&) {
         // The same double-click as before, on the same cell, now takes the choice away.
         DoubleCliquerLigne(FicheAffichageResultatGroupeClasseMoyenne->ListeEleves->Liste(), cellule.Ligne, cellule.X);
       },
       [](Marche&) {
         ValeurNote simulee = 0;
         EXPECT_EQ(ChoixEcartis(cellule.Position, cellule.Colonne, &simulee), 0u);
         // With its only choice gone, the line has no simulated average left: the value is "no
         // result" and not a grade of zero.
         EXPECT_EQ(simulee, NoteSansResultat);
       }},
      {"Ecartis › aucune classe, les options désactivées", {},
       [](Marche&) {
         // Exactly one class must be selected for the Ctrl+click that follows to empty the
         // selection; with two, one would remain.
         ASSERT_EQ(FicheListeClasses->Liste->Liste()->NombreLignesSelectionnees(), 1u);
         AjouterClasse(PremiereClasse());
       },
       [](Marche&) {
         EXPECT_EQ(FicheListeClasses->Liste->Liste()->NombreLignesSelectionnees(), 0u);
         TFicheAffichageResultatEcartis* f = FicheAffichageResultatEcartis;
         // The form asks for a class and the four controls of the tab are disabled, as there is
         // nothing for them to act on.
         EXPECT_EQ(FicheAffichageResultatGroupeClasseMoyenne->PanelTitreMoyenne->Caption(), QStringLiteral("Sélectionnez une classe"));
         EXPECT_FALSE(f->RadioEcartisNiveau->isEnabled());
         EXPECT_FALSE(f->RadioEcartisEtablissement->isEnabled());
         EXPECT_FALSE(f->UpDownEcartHaut->isEnabled());
         EXPECT_FALSE(f->UpDownEcartBas->isEnabled());
       }},
      {"Ecartis › Masquer l'onglet Ecartis", {},
       [](Marche& m) {
         // The preferences are only looked at and then rejected, so the tab is still there for the
         // next row to hide.
         m.Dialogue = [&m](QDialog* d) {
           auto* p = dynamic_cast<TFichePreference*>(d);
           m.Verifie = p != nullptr ? 1 : 0;
           if (p != nullptr) {
             EXPECT_EQ(p->PageControl->currentIndex(), 0);
           }
           d->reject();
         };
         QTest::mouseClick(FicheAffichageResultatEcartis->BtnMasquerEcartis, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.Verifie, 1u);
       }},
      {"Ecartis › l'onglet masqué depuis les préférences", {},
       [](Marche& m) {
         m.Dialogue = [&m](QDialog* d) {
           auto* p = dynamic_cast<TFichePreference*>(d);
           // Leaves Verifie at its starting value, so the check fails if another window came up.
           if (p == nullptr) return d->reject();
           m.Verifie = 1;
           QCheckBox* c = p->CheckBoxMasquerEcartis;
           EXPECT_FALSE(c->isChecked());
           Cocher(c);
           QTest::mouseClick(p->BtnFermer, Qt::LeftButton);
         };
         QTest::mouseClick(FicheAffichageResultatEcartis->BtnMasquerEcartis, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 1u);
         EXPECT_TRUE(MasquerEcartis);
         // The whole list is compared: this message must be shown, once, and no other with it.
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QStringLiteral(
                       "Pour rétablir l'onglet Ecartis, il vous faudra revenir dans 'Préférences' du menu 'Paramètres'")});
         // The area went to its classes tab.
         ASSERT_NE(FicheResultats, nullptr);
         // The tab that was open has just been hidden, so the area has to move to another page,
         // here the classes.
         EXPECT_FALSE(FicheResultats->OngletResultats->tabBar()->isTabVisible(3));
         EXPECT_EQ(FicheResultats->OngletResultats->currentIndex(), 1);
         // Called by hand so that the menu entries are brought up to date before one of them is
         // read.
         FicheMenus->GererInactivite();
         EXPECT_FALSE(FicheMenus->Element("MenuAfficherResultatsEcartis")->isEnabled());
       }},
  };
  // The list above only describes the gestures; they are made here. The simulations below are
  // created after this walk, as its rows expect a class without any.
  Parcourir(commandes, interaction);

  // The simulations' definition, on two simulations made by the model: the first applies to the
  // first class and has a coefficient.
  ViderSimulation(*TableSimulations);
  // Static for the same reason as the earlier ones, but given values here and not by a row:
  // CoefficientTape copies them when the next list is built, so they must be known before it.
  static uint32_t premiere = 0, seconde = 0, matiere = 0;
  premiere = CreerSimulationNumerotee();
  seconde = CreerSimulationNumerotee();
  ASSERT_NE(premiere, 0u);
  ASSERT_NE(seconde, 0u);
  // This function toggles the link. On a simulation just created there is none, so the call adds
  // it.
  ASSERT_TRUE(BasculerClasseSimulation(premiere, PremiereClasse()));
  // Must come after the class is linked: the subjects offered are those of the simulation's
  // classes, and without a class the list is empty.
  const std::vector<TypeLigneCoefficientSimulation> lignes = CalculerCoefficientsSimulation(premiere);
  ASSERT_FALSE(lignes.empty());
  matiere = lignes.front().Matiere;
  // Coefficient 2, in 256ths. The next row replaces it with 3, so the starting value must be
  // different for a change to be seen.
  ASSERT_TRUE(FixerCoefficientSimulation(premiere, matiere, 2 * 256));
  // A third, locked as a teacher copy's are, with the same class and coefficient.
  static uint32_t verrouillee = 0;
  verrouillee = CreerSimulationNumerotee();
  ASSERT_NE(verrouillee, 0u);
  ASSERT_TRUE(BasculerClasseSimulation(verrouillee, PremiereClasse()));
  ASSERT_TRUE(FixerCoefficientSimulation(verrouillee, matiere, 2 * 256));
  // ChangerEntiteCourante works on the table's current record, so the table is placed on the
  // simulation first. The lock comes last, once the class and coefficient are in place.
  AllerAEnregistrement(TableSimulations, verrouillee);
  ASSERT_TRUE(ChangerEntiteCourante(TableSimulations, [](TypeSimulation& S) { S.LectureSeule = 1; }));
  const std::vector<Commande> definition = {
      {"Simulations › l'onglet rouvert sur l'édition, la simulation cliquée", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsSimulations"));
         // The tab was left on the editing view in the first walk and must open there again.
         ASSERT_EQ(VueSimulationCourante, 2);
         ASSERT_NE(Definition(), nullptr);
         const int32_t ligne = LigneSimulation(premiere);
         ASSERT_GT(ligne, 0);
         CliquerLigne(Definition()->ListeSimulations->Liste(), ligne);
       },
       [](Marche&) {
         VerifierBoutons(FicheAffichageResultatSimulation->BtnAffResultatDefinition);
         EXPECT_EQ(SimulationCourante, premiere);
         // The list on screen has the same number of lines as the model works out for the
         // simulation.
         EXPECT_EQ(Definition()->Coefficients.size(), CalculerCoefficientsSimulation(premiere).size());
         EXPECT_GT(LigneCoefficient(matiere), 0);
       }},
      CoefficientTape("Simulations › coefficient modifié", "3", premiere, matiere, &Ecart::Modifies, 3 * 256),
      {"Simulations › Visualisation, une colonne par simulation de la classe", {},
       [](Marche& m) {
         Cliquer(FicheAffichageResultatSimulation->BtnAffResultatVisualisation);
         ASSERT_EQ(VueSimulationCourante, 1);
         // The class must be one that has simulations, as each of them adds a column. Two of the
         // three created apply to it.
         ASSERT_NO_FATAL_FAILURE(SurlignerClasse(m, PremiereClasse()));
       },
       [](Marche& m) {
         // The grid's heading rows grow with the simulations of the class: 2 without any, as
         // checked earlier, and 4 with the two linked to it.
         TFicheAffichageResultatSimulationVisualisation* f = FicheAffichageResultatSimulationVisualisation;
         EXPECT_EQ(f->PanelTitreNote->Caption(), QStringLiteral("Simulations pour la classe ") + NomClasse(m.Cible));
         // The columns of the two simulations of the class and the report card's.
         EXPECT_EQ(f->ListeEleves->Liste()->FixedRows(), 4);
         EXPECT_EQ(Lignes(f->ListeEleves->Liste()), ElevesDeLaClasse(m.Cible));
       }},
      {"Simulations › Visualisation, tri par la simulation", {},
       [](Marche&) {
         // Column "2" is the first simulation's, which comes out as sort number 1 in the context.
         ASSERT_NO_FATAL_FAILURE(GlisserTri(FicheAffichageResultatSimulationVisualisation->ListeEleves, QStringLiteral("2")));
       },
       [](Marche&) {
         EXPECT_EQ(ColonneTriSimulation, QStringLiteral("2"));
         ASSERT_NE(ContexteVisualisationSimulationCourant, nullptr);
         EXPECT_EQ(ContexteVisualisationSimulationCourant->ColonneTri, 1);
         std::vector<ValeurNote> v;
         for (uint32_t p = 1; p <= NombreLignesSimulation(); ++p)
           if (AllerLigneSimulation(p)) {
             // The line's averages are stored at its own place and the first of them belongs to
             // the first simulation. An empty list counts as no result, which the order check
             // passes over.
             const AccumulateurNotes& a =
                 ContexteVisualisationSimulationCourant->MoyennesSimulees[uint32_t{ContexteVisualisationSimulationCourant->Lignes->Emplacement}];
             v.push_back(a.Longueur > 0 ? static_cast<ValeurNote>(a.Notes[0]) : NoteSansResultat);
           }
         VerifierDecroissantes(v);
       }},
      {"Simulations › classe décochée", {"classes des simulations"},
       [](Marche& m) {
         Cliquer(FicheAffichageResultatSimulation->BtnAffResultatDefinition);
         ASSERT_EQ(VueSimulationCourante, 2);
         // Going to the other view and back must not have lost the simulation that was selected.
         ASSERT_EQ(SimulationCourante, premiere);
         m.Cible = PremiereClasse();
         ASSERT_FALSE(ColonneClasse(m.Cible).isEmpty());
         // The simulation applies to this class, so the double-click on its cell takes the link
         // away.
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerClasse(LigneSimulation(premiere), m.Cible));
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("classes des simulations");
         EXPECT_EQ(e.Supprimes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Ajoutes.empty() && e.Modifies.empty());
         EXPECT_FALSE(ChercherRelationClasseSimulation(m.Cible, premiere));
         EXPECT_EQ(SimulationCourante, premiere);
         // No class is left, so there are no subjects to offer, even though the coefficient's
         // record is still stored.
         EXPECT_TRUE(Definition()->Coefficients.empty());
         // Its coefficients stay.
         EXPECT_EQ(CoefficientSimulation(premiere, matiere), 3 * 256);
       }},
      {"Simulations › classe cochée de nouveau, son coefficient revenu", {"classes des simulations"},
       [](Marche& m) {
         // The same double-click now puts the link back.
         m.Cible = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerClasse(LigneSimulation(premiere), m.Cible));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("classes des simulations").Ajoutes.size(), 1u) << Messages(m);
         EXPECT_TRUE(ChercherRelationClasseSimulation(m.Cible, premiere));
         const int32_t ligne = LigneCoefficient(matiere);
         ASSERT_GT(ligne, 0);
         // The row shows an existing record and not an empty line: the coefficient kept while the
         // class was unticked is found again.
         EXPECT_NE(EnregistrementCoefficient(ligne), 0u);
       }},
      CoefficientTape("Simulations › coefficient mis à zéro", "0", premiere, matiere, &Ecart::Supprimes, 0),
      {"Simulations › renommée d'un nom déjà pris", {},
       [](Marche& m) {
         AllerAEnregistrement(TableSimulations, seconde);
         // The other simulation's name in lower case: names are compared without regard to case,
         // so it must count as taken.
         TaperNom(m, TableSimulations->Nom.EnQString().toLower());
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QStringLiteral("Ce nom est déjà dans la liste !")});
         // The label has gone back to the stored name and the selection has not moved.
         AllerAEnregistrement(TableSimulations, premiere);
         EXPECT_EQ(Definition()->PanelLibelleSimulation->Caption().trimmed(), TableSimulations->Nom.EnQString());
         EXPECT_EQ(SimulationCourante, premiere);
       }},
      {"Simulations › renommée en changeant la casse", {"simulations"},
       [](Marche& m) {
         AllerAEnregistrement(TableSimulations, premiere);
         m.Verifie = 0;
         // Its own name in capitals. A test for duplicates that did not leave out the simulation
         // itself would refuse it, as the two are equal without regard to case.
         TaperNom(m, TableSimulations->Nom.EnQString().toUpper());
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         EXPECT_EQ(m.Changes("simulations").Modifies, std::set<uint32_t>{premiere});
         AllerAEnregistrement(TableSimulations, premiere);
         const QString nom = TableSimulations->Nom.EnQString();
         // The stored name has the new case, so the change was written and not dismissed as the
         // same name.
         EXPECT_EQ(nom, nom.toUpper());
         EXPECT_EQ(Definition()->PanelLibelleSimulation->Caption().trimmed(), nom);
         EXPECT_EQ(SimulationCourante, premiere);
       }},
      {"Simulations › Afficher uniquement les classes extraites", {},
       [](Marche&) {
         QCheckBox* b = Definition()->CheckBoxUniquementExtraits;
         // The box must start unticked, because the click only reverses it.
         ASSERT_FALSE(b->isChecked());
         Cocher(b);
       },
       [](Marche&) {
         EXPECT_TRUE(Definition()->CheckBoxUniquementExtraits->isChecked());
         uint32_t extraites = 0;
         // Starts at record 2: the grid does not list class 1, and the count of all classes in the
         // next row begins at the same place.
         for (uint32_t n = 2; n <= NumeroMaximalTable(TableClasses); ++n)
           if (const auto* c = static_cast<const TypeClasse*>(EnregistrementStocke(TableClasses, n)); c != nullptr && c->Extraite != 0)
             ++extraites;
         EXPECT_EQ(Definition()->Classes.size(), extraites);
         // One column per class shown, and one for the simulation: 5 extracted classes make 6
         // columns.
         EXPECT_EQ(Definition()->ListeSimulations->Liste()->ColCount(), static_cast<int32_t>(extraites) + 1);
         for (const TypeClasseSimulation& c : Definition()->Classes) {
           AllerAEnregistrement(TableClasses, c.Classe);
           EXPECT_NE(TableClasses->Extraite, 0) << c.Classe;
         }
       }},
      {"Simulations › toutes les classes", {},
       [](Marche&) {
         QCheckBox* b = Definition()->CheckBoxUniquementExtraits;
         Cocher(b);
       },
       [](Marche&) {
         // Back to all classes, which also brings back columns the next rows need, such as that of
         // the second class.
         EXPECT_FALSE(Definition()->CheckBoxUniquementExtraits->isChecked());
         uint32_t classes = 0;
         for (uint32_t n = 2; n <= NumeroMaximalTable(TableClasses); ++n)
           if (EnregistrementStocke(TableClasses, n) != nullptr) ++classes;
         EXPECT_EQ(Definition()->Classes.size(), classes);
       }},
      {"Simulations › la simulation verrouillée cliquée", {},
       [](Marche&) { CliquerLigne(Definition()->ListeSimulations->Liste(), LigneSimulation(verrouillee)); },
       [](Marche&) {
         EXPECT_EQ(SimulationCourante, verrouillee);
         // Locked first in the grid; its name cannot be changed.
         EXPECT_EQ(LigneSimulation(verrouillee), Definition()->ListeSimulations->Liste()->FixedRows());
         EXPECT_FALSE(Definition()->PanelLibelleSimulation->isEnabled());
         // The coefficients of a locked simulation can be read even though they cannot be changed.
         EXPECT_GT(LigneCoefficient(matiere), 0);
       }},
      {"Simulations › coefficient d'une simulation verrouillée refusé", {},
       [](Marche& m) {
         // The text is prepared as for an ordinary change; the difference must come from the
         // simulation, which lets no field open.
         ASSERT_NO_FATAL_FAILURE(TaperCoefficient(m, "4", matiere));
       },
       [](Marche& m) {
         // No field was opened, so the refusal comes before any typing and not when the value is
         // accepted.
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_EQ(CoefficientSimulation(verrouillee, matiere), 2 * 256);
       }},
      {"Simulations › classe d'une simulation verrouillée refusée", {},
       [](Marche& m) {
         m.Cible = DeuxiemeClasse();
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerClasse(LigneSimulation(verrouillee), m.Cible));
       },
       [](Marche& m) { EXPECT_FALSE(ChercherRelationClasseSimulation(m.Cible, verrouillee)); }},
      {"Simulations › simulation verrouillée, nom refusé", {},
       [](Marche& m) {
         TaperNom(m, QStringLiteral("Autre"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 0);
         AllerAEnregistrement(TableSimulations, verrouillee);
         EXPECT_NE(TableSimulations->Nom.EnQString(), QStringLiteral("Autre"));
       }},
      {"Simulations › Dupliquer la simulation verrouillée", {"simulations", "classes des simulations", "coefficients généraux"},
       [](Marche& m) {
         // The button copies the current simulation, so the locked one must still be selected.
         ASSERT_EQ(SimulationCourante, verrouillee);
         m.Cible = verrouillee;
         Cliquer(Definition()->BtnDupliquerSimulation);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("simulations");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e);
         // The number of the copy is not known beforehand: it is the only record added to the
         // table.
         const uint32_t copie = *e.Ajoutes.begin();
         AllerAEnregistrement(TableSimulations, copie);
         // The lock is not copied, which is what makes the copy of a locked simulation useful.
         EXPECT_EQ(TableSimulations->LectureSeule, 0);
         EXPECT_EQ(SimulationCourante, copie);
         // Its class and coefficient copied; the copy may be edited.
         EXPECT_EQ(m.Changes("classes des simulations").Ajoutes.size(), 1u);
         EXPECT_EQ(m.Changes("coefficients généraux").Ajoutes.size(), 1u);
         EXPECT_TRUE(ChercherRelationClasseSimulation(PremiereClasse(), copie));
         EXPECT_EQ(CoefficientSimulation(copie, matiere), 2 * 256);
         EXPECT_TRUE(Definition()->PanelLibelleSimulation->isEnabled());
         // The original is left as it was.
         EXPECT_TRUE(m.Changes("simulations").Modifies.empty());
       }},
      {"Simulations › Supprimer la simulation verrouillée", {"simulations", "classes des simulations", "coefficients généraux"},
       [](Marche& m) {
         // The copy became the current simulation in the row before, so the locked one has to be
         // clicked again.
         CliquerLigne(Definition()->ListeSimulations->Liste(), LigneSimulation(verrouillee));
         ASSERT_EQ(SimulationCourante, verrouillee);
         // The question is asked during the click that follows, so its answer is prepared first.
         m.Interaction->ReponseParDefaut = mrYes;
         Cliquer(Definition()->BtnSupprimerSimulation);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QStringLiteral("Voulez-vous vraiment supprimer cette simulation ?")});
         EXPECT_EQ(m.Changes("simulations").Supprimes, std::set<uint32_t>{verrouillee});
         // One link and one coefficient go with the simulation. The copy has the same class and
         // coefficient in records of its own, and a larger number here would mean that they were
         // taken too.
         EXPECT_EQ(m.Changes("classes des simulations").Supprimes.size(), 1u);
         EXPECT_EQ(m.Changes("coefficients généraux").Supprimes.size(), 1u);
         // Nothing is selected in its place, and the rows that follow must click a simulation
         // themselves.
         EXPECT_EQ(SimulationCourante, 0u);
         EXPECT_EQ(LigneSimulation(verrouillee), 0);
       }},
  };
  Parcourir(definition, interaction);

  // Several teachers, several classes, a student of the pick list, and a view or a tab asked for
  // while a coefficient is typed.
  // The first class linked to the first simulation, for its coefficients to be listed.
  ASSERT_TRUE(ChercherRelationClasseSimulation(PremiereClasse(), premiere));
  // A third list, because these rows rest on the data left by the one before: the class linked to
  // the first simulation again, and its coefficient removed but its row still there.
  const std::vector<Commande> selections = {
      {"Simulations › Visualisation pendant la saisie d'un coefficient", {},
       [](Marche& m) {
         ASSERT_EQ(VueSimulationCourante, 2);
         // The first simulation clicked again, its coefficients listed.
         CliquerLigne(Definition()->ListeSimulations->Liste(), LigneSimulation(premiere));
         ASSERT_EQ(SimulationCourante, premiere);
         // Runs while the entry field is open and clicks the other view's button. The field must
         // close, but the click must not change the view nor write a coefficient.
         m.Champ = [](QWidget*) { Cliquer(FicheAffichageResultatSimulation->BtnAffResultatVisualisation); };
         // The value before, to compare with the one after the field was closed.
         m.Verifie = static_cast<uint32_t>(CoefficientSimulation(premiere, matiere));
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCoefficient(matiere));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         EXPECT_EQ(ChampEnCours(), nullptr);
         EXPECT_EQ(VueSimulationCourante, 2);
         // The button clicked during the entry must not stay down, as its view was not opened.
         VerifierBoutons(FicheAffichageResultatSimulation->BtnAffResultatDefinition,
                         FicheAffichageResultatSimulation->BtnAffResultatVisualisation);
         EXPECT_EQ(static_cast<uint32_t>(CoefficientSimulation(premiere, matiere)), m.Verifie);
       }},
      {"Simulations › Edition des simulations déjà affichée", {},
       [](Marche&) { Cliquer(FicheAffichageResultatSimulation->BtnAffResultatDefinition); },
       [](Marche&) {
         EXPECT_EQ(VueSimulationCourante, 2);
         VerifierBoutons(FicheAffichageResultatSimulation->BtnAffResultatDefinition);
         EXPECT_EQ(SimulationCourante, premiere);
       }},
      {"Résultats › onglet Classes pendant la saisie d'un coefficient", {},
       [](Marche& m) {
         // The same as with the view button, now with a tab: the entry ends but the page stays on
         // the simulations.
         m.Champ = [](QWidget*) { CliquerOnglet(1); };
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCoefficient(matiere));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         EXPECT_EQ(ChampEnCours(), nullptr);
         EXPECT_EQ(FicheResultats->OngletResultats->currentIndex(), 2);
         EXPECT_EQ(VueSimulationCourante, 2);
       }},
      {"Résultats › Professeurs, deux professeurs sélectionnés", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsProfesseursMoyennes"));
         ASSERT_EQ(VueResultatProfesseur, 1);
         TVekStringList* l = FicheListeProfesseurs->ListeProfesseurs->Liste();
         CliquerLigne(l, l->FixedRows());
         AjouterLigne(l, l->FixedRows() + 1);
         // Counted just after the two clicks, so that the check is about what the gestures gave
         // and not about a later state.
         m.Verifie = OrdreSelectionProfesseurs.Nombre;
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, 2u);
         TFicheAffichageResultatProfesseurMoyenne* f = FicheAffichageResultatProfesseurMoyenne;
         EXPECT_EQ(f->PanelTitreMoyenne->Caption().trimmed(), QStringLiteral("Résultats des professeurs sélectionnés"));
         EXPECT_EQ(f->LabelGenreRessource->text(), QStringLiteral("Professeur"));
         EXPECT_EQ(f->PanelMoyenneProfesseur->Caption(), QStringLiteral("Moyenne du niveau : "));
         // With several teachers each row is a teacher and no longer a class, so two rows are
         // expected however many classes they have.
         EXPECT_EQ(Lignes(f->ListeEleves->Liste()), 2);
       }},
      {"Résultats › Professeurs, tri par la moyenne", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(GlisserTri(FicheAffichageResultatProfesseurMoyenne->ListeEleves, QStringLiteral("2")));
       },
       [](Marche&) {
         EXPECT_EQ(ColonneTriProfesseur, QStringLiteral("2"));
         GardeResultatsProfesseur garde(&ResultatsProfesseurEcran);
         EXPECT_EQ(ResultatsProfesseurCourant->ColonneTri, 1);
         std::vector<ValeurNote> v;
         for (uint32_t p = 1; p <= NombreLignesResultatsProfesseur(); ++p)
           if (AllerLigneResultatsProfesseur(p)) v.push_back(ValeurNote{ResultatsProfesseurCourant->Lignes->Moyenne});
         EXPECT_EQ(v.size(), 2u);
         // A teacher may have no average, so the two are compared only when both are grades.
         // VerifierDecroissantes would demand two grades and fail here for want of data.
         if (v.size() == 2 && EstNote(v[0]) && EstNote(v[1])) {
           EXPECT_GE(v[0], v[1]);
         }
       }},
      {"Résultats › Professeurs, Graphiques de deux professeurs", {},
       [](Marche&) { Cliquer(FicheAffichageResultatProfesseur->BtnAffResultatGraphique); },
       [](Marche&) {
         EXPECT_EQ(VueResultatProfesseur, 2);
         EXPECT_EQ(FicheAffichageResultatProfesseurGraphique->PanelTitreMoyenne->Caption(),
                   QStringLiteral("Graphiques des moyennes des classes des professeurs sélectionnés"));
       }},
      {"Résultats › Classes, deux classes sélectionnées", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsClassesMoyennes"));
         ASSERT_EQ(VueResultatGroupeClasse, 1);
         ASSERT_NO_FATAL_FAILURE(SurlignerDeuxClasses());
       },
       [](Marche&) {
         TFicheAffichageResultatGroupeClasseMoyenne* f = FicheAffichageResultatGroupeClasseMoyenne;
         EXPECT_EQ(f->PanelTitreMoyenne->Caption().trimmed(), QStringLiteral("Moyenne des classes sélectionnées"));
         EXPECT_EQ(f->LabelNomEleve->text(), QStringLiteral("Nom de la classe"));
         EXPECT_EQ(Lignes(f->ListeEleves->Liste()), 2);
       }},
      {"Résultats › Graphiques de deux classes, l'histogramme seul", {},
       [](Marche&) {
         Cliquer(FicheAffichageResultatGroupeClasse->BtnAffResultatGraphique);
         ASSERT_EQ(VueResultatGroupeClasse, 2);
       },
       [](Marche&) {
         TFicheAffichageResultatClasseGraphique* f = FicheAffichageResultatClasseGraphique;
         ASSERT_EQ(NombreGraphesAffiches, 1);
         EXPECT_EQ(GraphesAffiches[0], GenreHistogramme);
         EXPECT_EQ(TitreGraphes(), QStringLiteral("Moyennes comparées des classes sélectionnées"));
         // With several classes only the histogram makes sense: the three other kinds can neither
         // be chosen nor added.
         for (std::size_t k : {1u, 2u, 3u}) {
           EXPECT_FALSE(f->BtnGraphes[k]->isEnabled()) << k;
           EXPECT_FALSE(f->BtnPlus[k]->isEnabled()) << k;
         }
       }},
      {"Résultats › Graphiques, double-clic sur l'histogramme d'une classe", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurlignerClasse(m, PremiereClasse()));
         // The graph must show this class before it is double-clicked, as the window's title and
         // curve are compared with it.
         ASSERT_EQ(TitreGraphes(), QStringLiteral("Histogramme des moyennes : ") + NomClasse(m.Cible));
         OuvrirCourbes(m, FicheAffichageResultatClasseGraphique->GrapheBarre, [&m] {
           // The class's curve alone, over the assignments.
           EXPECT_EQ(TableCourbes.size(), 1u);
           // Only looks inside the first curve if there is one, since the expectation on the
           // number does not stop the lambda.
           if (!TableCourbes.empty()) {
             EXPECT_EQ(TableCourbes[0].Nom, NomClasse(m.Cible));
             EXPECT_EQ(TableCourbes[0].Valeurs.size(), DevoirsCourbes.size());
             EXPECT_FALSE(DevoirsCourbes.empty());
           }
         });
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(VerifierCourbesOuvertes(m));
         EXPECT_TRUE(m.Interaction->Messages[0].startsWith(QStringLiteral("Evolution de la classe ") + NomClasse(m.Cible) +
                                                            QStringLiteral(" en ")))
             << Messages(m);
       }},
      {"Résultats › Graphiques, un élève choisi", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(ChoisirPremierEleve(m));
         ASSERT_EQ(SelectionListeElevesSelection.Nombre, 1u);
       },
       [](Marche& m) {
         // The pick list must offer the students of the highlighted class, and not of another.
         EXPECT_EQ(ClasseDeLEleve(m.Cible), PremiereClasse());
         EXPECT_EQ(TitreGraphes(), QStringLiteral("Histogramme des moyennes de ") + PrenomNom(m.Cible));
         // One student: the evolution may be asked.
         EXPECT_TRUE(FicheAffichageResultatClasseGraphique->BtnGraphes[3]->isEnabled());
       }},
      BoutonSansEffet("Résultats › Graphiques, Ajouter l'histogramme déjà affiché", Plus, 0),
      BoutonSansEffet("Résultats › Graphiques, Enlever le profil non affiché", Moins, 1),
      CliquerGraphe({"Résultats › Graphiques, Evolution annuelle de l'élève", Graphes, 3, false, 1, GenreEvolution, GenreEvolution,
                     true, "Evolution annuelle de : ", false, true}),
      {"Résultats › Graphiques, double-clic sur l'évolution de l'élève", {},
       [](Marche& m) {
         // Set again because this row starts with its own target; the student is still the one
         // chosen earlier.
         m.Cible = SelectionOrdonneeEleves[1];
         OuvrirCourbes(m, FicheAffichageResultatClasseGraphique->GrapheEvolution, [&m] {
           // The class's curve and the student's, over the three trimesters.
           EXPECT_EQ(TableCourbes.size(), 2u);
           // Curve 0 is the class and curve 1 the student. They are read only when both are there.
           if (TableCourbes.size() == 2) {
             AllerAEnregistrement(TableEleves, m.Cible);
             EXPECT_TRUE(TableCourbes[1].Nom.contains(TableEleves->Nom.EnQString().trimmed())) << TableCourbes[1].Nom.toStdString();
             EXPECT_EQ(TableCourbes[0].DebutsPeriodes.size(), 3u);
             // One value per assignment over the whole year, so the curve has as many points as
             // the list of assignments.
             EXPECT_EQ(TableCourbes[1].Valeurs.size(), DevoirsCourbes.size());
           }
         });
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(VerifierCourbesOuvertes(m));
         AllerAEnregistrement(TableEleves, m.Cible);
         EXPECT_TRUE(m.Interaction->Messages[0].startsWith(QStringLiteral("Evolution de l'élève ")) &&
                     m.Interaction->Messages[0].contains(TableEleves->Nom.EnQString().trimmed()))
             << Messages(m);
       }},
      {"Simulations › Visualisation ouverte sur deux classes, la première gardée", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsClassesMoyennes"));
         ASSERT_NO_FATAL_FAILURE(SurlignerDeuxClasses());
         ASSERT_EQ(FicheListeClasses->Liste->Liste()->NombreLignesSelectionnees(), 2u);
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsSimulations"));
         // The tab opens on the editing view, where two selected classes do no harm. It is the
         // change to the other view that must bring the selection down to one.
         ASSERT_EQ(VueSimulationCourante, 2);
         Cliquer(FicheAffichageResultatSimulation->BtnAffResultatVisualisation);
       },
       [](Marche&) {
         EXPECT_EQ(VueSimulationCourante, 1);
         EXPECT_EQ(FicheListeClasses->Liste->Liste()->NombreLignesSelectionnees(), 1u);
         EXPECT_EQ(FicheAffichageResultatSimulationVisualisation->PanelTitreNote->Caption(),
                   QStringLiteral("Simulations pour la classe ") + NomClasse(PremiereClasse()));
       }},
      {"Simulations › Visualisation, une seule classe au Ctrl+clic", {},
       [](Marche&) { AjouterClasse(DeuxiemeClasse()); },
       [](Marche&) {
         // In this view Ctrl+click replaces the class instead of adding to it, as the view shows
         // one class at a time.
         EXPECT_EQ(FicheListeClasses->Liste->Liste()->NombreLignesSelectionnees(), 1u);
         EXPECT_EQ(FicheAffichageResultatSimulationVisualisation->PanelTitreNote->Caption(),
                   QStringLiteral("Simulations pour la classe ") + NomClasse(DeuxiemeClasse()));
       }},
      {"Résultats › Classes, la sélection multiple rendue après les simulations", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsClassesMoyennes"));
         ASSERT_NO_FATAL_FAILURE(SurlignerDeuxClasses());
       },
       [](Marche&) {
         // Back on the Classes tab, several classes can be selected again: the limit belongs to
         // the simulations' view and must not stay behind.
         EXPECT_EQ(FicheListeClasses->Liste->Liste()->NombreLignesSelectionnees(), 2u);
         EXPECT_EQ(FicheAffichageResultatGroupeClasseMoyenne->PanelTitreMoyenne->Caption().trimmed(),
                   QStringLiteral("Moyenne des classes sélectionnées"));
       }},
  };
  Parcourir(selections, interaction);
}
// Both tests call the same member function, so the walk is identical and only the school prepared
// by the fixture differs. Numbers are for that reason taken from the tables and not written in the
// rows.
TEST_F(CommandesDesEcrans, LesResultatsEtLesGraphes) { LesResultatsEtLesGraphes(); }
TEST_F(CommandesDeLEcoleReelle, LesResultatsEtLesGraphes) { LesResultatsEtLesGraphes(); }

// A teacher sees the classes tab for his classes only, without the teachers' and Ecartis tabs;
// the general average, the profile and gap graphs and the level option are the main teacher's.
void CommandesDesEcrans::LesResultatsDUnEnseignant() {
  // Its copy of the school makes him main teacher of a class he does not teach.
  static uint32_t principale = 0;
  {
    // The school file is opened, changed and written back before the program is launched, so that
    // the launch finds the change in the file like any other data.
    ASSERT_TRUE(OuvrirBase(Chemin));
    const uint32_t prof = EnregistrementNomme(TableProfesseurs, &TypeProfesseur::Nom, Donnees.Enseignant);
    ASSERT_NE(prof, 0u);
    principale = 0;
    // Stops at the first stored class, from number 2, that is not among those he teaches.
    for (uint32_t c = 2; c <= NumeroMaximalTable(TableClasses) && principale == 0; ++c)
      if (EnregistrementStocke(TableClasses, c) != nullptr && !Donnees.ClassesEnseignant.contains(c)) principale = c;
    ASSERT_NE(principale, 0u);
    AllerAEnregistrement(TableClasses, principale);
    // A copy of the record: the main teacher is changed in the copy, which is then handed to
    // ModifierClasse to be stored.
    TypeClasse classe = *TableClasses;
    classe.ProfesseurPrincipal = prof;
    ASSERT_TRUE(ModifierClasse(principale, classe));
    ASSERT_TRUE(EcrireBase(Chemin, false));
    // The data in memory is released and the file marked as not loaded, so that the launch below
    // reads the file just written.
    LibererBase();
    FichierKAL.FixerCharge(false);
  }
  EtatDeDemarrage();
  ASSERT_NO_FATAL_FAILURE(Lancer({true, Donnees.Enseignant, QStringLiteral("SECRET")}));
  ASSERT_GT(ProfesseurCourant, 1u);
  // His classes, the one he is not main teacher of first.
  static uint32_t autre = 0, sienne = 0;
  // Set back to 0 because statics keep their value from a previous run, and 0 is what tells below
  // that no such class was found.
  autre = sienne = 0;
  // The conditional gives the variable itself, so each class is stored in one or the other, and
  // the last of each kind remains. With classes 3, 5 and 8, of which he is main teacher of 3 only,
  // sienne is 3 and autre is 8.
  for (uint32_t c : Donnees.ClassesEnseignant)
    (EstProfPrincipalDeLaClasse(ProfesseurCourant, c) ? sienne : autre) = c;
  // The refusals checked below can only be seen on a class that he teaches without being its main
  // teacher.
  ASSERT_NE(autre, 0u) << "il est professeur principal de toutes ses classes";
  const std::vector<Commande> commandes = {
      {"Enseignant › Résultats, sans Professeurs ni Ecartis", {},
       [](Marche&) {
         // Brings the menu entries up to date before they are read, as they depend on who is using
         // the program.
         FicheMenus->GererInactivite();
         EXPECT_FALSE(FicheMenus->Element("MenuAfficherResultatsProfesseurs")->isVisible());
         EXPECT_FALSE(FicheMenus->Element("MenuAfficherResultatsEcartis")->isVisible());
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsClassesMoyennes"));
       },
       [](Marche&) {
         ASSERT_NE(FicheResultats, nullptr);
         QTabBar* onglets = FicheResultats->OngletResultats->tabBar();
         EXPECT_EQ(FicheResultats->OngletResultats->currentIndex(), 1);
         EXPECT_FALSE(onglets->isTabVisible(0));
         EXPECT_TRUE(onglets->isTabVisible(1));
         // Main teacher of a class: the simulations.
         EXPECT_TRUE(EstProfesseurPrincipal);
         EXPECT_TRUE(onglets->isTabVisible(2));
         EXPECT_FALSE(onglets->isTabVisible(3));
         EXPECT_FALSE(onglets->isTabVisible(4));
         EXPECT_EQ(VueResultatGroupeClasse, 1);
       }},
      {"Enseignant › Classes, une de ses classes surlignée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurlignerClasse(m, autre));
       },
       [](Marche& m) {
         VerifierTableauDeLaClasse(m.Cible, "Moyenne des élèves de la classe ");
         // Not his as main teacher: no general average.
         EXPECT_FALSE(FicheAffichageResultatGroupeClasseMoyenne->PanelMoyenneEleve->isVisible());
       }},
      {"Enseignant › Graphiques, l'histogramme seul", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurlignerClasse(m, autre));
         Cliquer(FicheAffichageResultatGroupeClasse->BtnAffResultatGraphique);
         ASSERT_EQ(VueResultatGroupeClasse, 2);
         ASSERT_NE(FicheAffichageResultatClasseGraphique, nullptr);
         // The profile refused, by its button or its "+".
         TVekSpeedButton* profil = FicheAffichageResultatClasseGraphique->BtnGraphes[1];
         // The button may be hidden or merely disabled, according to whether he is main teacher of
         // some class. When it is there it is clicked all the same, and the check then shows that
         // no profile came up.
         if (profil->isVisible()) {
           EXPECT_FALSE(profil->isEnabled());
           QTest::mouseClick(profil, Qt::LeftButton);
         }
       },
       [](Marche& m) {
         TFicheAffichageResultatClasseGraphique* f = FicheAffichageResultatClasseGraphique;
         ASSERT_EQ(NombreGraphesAffiches, 1);
         EXPECT_EQ(GraphesAffiches[0], GenreHistogramme);
         EXPECT_EQ(TitreGraphes(), QStringLiteral("Histogramme des moyennes : ") + NomClasse(m.Cible));
         for (std::size_t k : {1u, 2u}) {
           // These buttons are there for a main teacher, but the class shown is not his, so they
           // must not be usable on it.
           EXPECT_EQ(f->BtnGraphes[k]->isVisible(), EstProfesseurPrincipal) << k;
           EXPECT_FALSE(f->BtnGraphes[k]->isEnabled() && f->BtnGraphes[k]->isVisible()) << k;
           EXPECT_FALSE(f->BtnPlus[k]->isEnabled() && f->BtnPlus[k]->isVisible()) << k;
         }
         // No student selected: no evolution.
         EXPECT_FALSE(f->BtnGraphes[3]->isEnabled());
       }},
      {"Enseignant › Graphiques, un élève choisi: son évolution", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(ChoisirPremierEleve(m));
         // The evolution is open to any of his classes once a single student is chosen, unlike the
         // profile and the gap.
         ASSERT_TRUE(FicheAffichageResultatClasseGraphique->BtnGraphes[3]->isEnabled());
         Cliquer(FicheAffichageResultatClasseGraphique->BtnGraphes[3]);
       },
       [](Marche& m) {
         TFicheAffichageResultatClasseGraphique* f = FicheAffichageResultatClasseGraphique;
         EXPECT_EQ(ClasseDeLEleve(m.Cible), autre);
         ASSERT_EQ(NombreGraphesAffiches, 1);
         EXPECT_EQ(GraphesAffiches[0], GenreEvolution);
         EXPECT_EQ(TitreGraphes(), QStringLiteral("Evolution annuelle de : ") + PrenomNom(m.Cible));
         // Still neither the profile nor the gap.
         for (std::size_t k : {1u, 2u}) EXPECT_FALSE(f->BtnGraphes[k]->isEnabled() && f->BtnGraphes[k]->isVisible()) << k;
       }},
      {"Enseignant › Paramètres des graphiques, sans moyenne du niveau", {},
       [](Marche& m) {
         // Only the options on offer are looked at and none is changed, so the links need no
         // snapshot.
         Parametres(
             m, FicheAffichageResultatClasseGraphique->BtnParam,
             [](TFicheOptionGraphe* f, TVekSelection*) {
               EXPECT_TRUE(f->GroupOptions->isVisible());
               EXPECT_FALSE(f->CheckBoxMoyenneNiveau->isVisible());
               EXPECT_TRUE(f->CheckBoxRepartition->isVisible());
             },
             false);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         // The setting was put to 1 before the launch, so finding 0 shows that it was switched off
         // for a teacher and that its box is not simply hidden.
         EXPECT_EQ(AvecMoyenneNiveau, 0);
       }},
  };
  Parcourir(commandes, interaction);
  // The class of which he is main teacher, when he is.
  const Commande principal = {"Enseignant › Classes, la classe dont il est professeur principal", {},
       [](Marche& m) {
         // The rows before ended on the graphs, so the table is asked for first.
         Cliquer(FicheAffichageResultatGroupeClasse->BtnAffResultatMoyenne);
         ASSERT_EQ(VueResultatGroupeClasse, 1);
         ASSERT_NO_FATAL_FAILURE(SurlignerClasse(m, sienne));
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(VerifierTableauDeLaClasse(m.Cible, "Moyenne des élèves de la classe "));
         // His as main teacher: the general average.
         EXPECT_TRUE(FicheAffichageResultatGroupeClasseMoyenne->PanelMoyenneEleve->isVisible());
       }};
  // Else the class he is main teacher of, when his class list offers it.
  if (sienne == 0 && FicheListeClasses != nullptr && LigneGrille(FicheListeClasses, principale) > 0) sienne = principale;
  // The command was built before sienne had its final value, but its lambda reads the static only
  // when the row is run, so it uses the class chosen just above. If no class suits, the row is
  // left out.
  if (sienne != 0) Parcourir({principal}, interaction);
  // The simulations are for main teachers only, so for anyone else the walk ends here.
  if (!EstProfesseurPrincipal) return;
  // The simulations: he ticks his class, not another's.
  ViderSimulation(*TableSimulations);
  // The only simulation of an emptied table, hence on the first row of the grid, where the rows
  // below click.
  ASSERT_NE(CreerSimulationNumerotee(), 0u);
  const std::vector<Commande> simulations = {
      {"Enseignant › Simulations, classe d'un autre professeur principal refusée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsSimulations"));
         Cliquer(FicheAffichageResultatSimulation->BtnAffResultatDefinition);
         ASSERT_NE(Definition(), nullptr);
         TVekStringList* l = Definition()->ListeSimulations->Liste();
         ASSERT_GT(Lignes(l), 0);
         CliquerLigne(l, l->FixedRows());
         // A simulation must be selected, as the check reads SimulationCourante to look for a
         // link.
         ASSERT_NE(SimulationCourante, 0u);
         // The greyed classes come after the others.
         const auto& v = Definition()->Classes;
         ASSERT_FALSE(v.empty());
         EXPECT_EQ(v.front().Grisee, 0);
         EXPECT_NE(v.back().Grisee, 0);
         // The flags may only go up along the list: once a greyed class is met, no open one may
         // follow. 0, 0, 1 passes and 0, 1, 0 does not.
         for (std::size_t i = 1; i < v.size(); ++i) EXPECT_LE(v[i - 1].Grisee, v[i].Grisee);
         // The last class is greyed, as was just checked, so it is one that he may not tick.
         m.Cible = v.back().Classe;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerClasse(l->FixedRows(), m.Cible));
       },
       [](Marche& m) { EXPECT_FALSE(ChercherRelationClasseSimulation(m.Cible, SimulationCourante)); }},
      {"Enseignant › Simulations, sa classe cochée", {"classes des simulations"},
       [](Marche& m) {
         m.Cible = Definition()->Classes.front().Classe;
         // The first class is the one given to him before the launch, and the second is already
         // greyed: he has just this one.
         EXPECT_EQ(m.Cible, principale);
         EXPECT_EQ(Definition()->Classes.front().Grisee, 0);
         EXPECT_NE(Definition()->Classes.at(1).Grisee, 0);
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerClasse(Definition()->ListeSimulations->Liste()->FixedRows(), m.Cible));
       },
       [](Marche& m) {
         // Exactly one link is added, so the refused double-click of the row before left nothing
         // behind to be written now.
         EXPECT_EQ(m.Changes("classes des simulations").Ajoutes.size(), 1u) << Messages(m);
         EXPECT_TRUE(ChercherRelationClasseSimulation(m.Cible, SimulationCourante));
       }},
  };
  Parcourir(simulations, interaction);
}
// The same walk on both fixtures. Each must supply the name of a teacher and the set of his
// classes, which the walk reads from Donnees.
TEST_F(CommandesDesEcrans, LesResultatsDUnEnseignant) { LesResultatsDUnEnseignant(); }
TEST_F(CommandesDeLEcoleReelle, LesResultatsDUnEnseignant) { LesResultatsDUnEnseignant(); }
