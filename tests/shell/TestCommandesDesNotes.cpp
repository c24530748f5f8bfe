// The grade screens beyond typing a grade: the service pick list and card, assignments,
// coefficients and the grade statement.

#include "MarcheDesCommandes.h"

#include "EcnAffNote.h"
#include "EcnAffPeriode.h"
#include "Dates.h"
#include "EcnAffReleve.h"
#include "EcnDevoir.h"
#include "EcnDonnees.h"
#include "EcnFicheService.h"
#include "EcnLstClasse.h"
#include "EcnLstDevoir.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstGroupe.h"
#include "EcnLstProfesseur.h"
#include "EcnLstService.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "EcnNote.h"
#include "EcnSelection.h"
#include "InteractionScriptee.h"
#include "KalAffNote.h"
#include "KalAffService.h"
#include "KalAppreciation.h"
#include "KalCalcul.h"
#include "KalDevoir.h"
#include "ClavierAzerty.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalLstDevoir.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "KalRelationDevoirService.h"
#include "KalRelationEleveService.h"
#include "KalRelationPeriodeService.h"
#include "KalSaisie.h"
#include "KalService.h"
#include "ParamRegistre.h"
#include "TableInd.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace commandes;

namespace {

// ---- The grade grid ----

TVekStringList* Grille() { return FicheAffichageNote->ListeEleves->Liste(); }

// The cell of display row Ligne and assignment column n (both from 1): its student and assignment.
CelluleNote Cellule(uint32_t Ligne, uint32_t n) {
  // Three cursors move here and stay moved: the grid's columns, its rows and TableEleves. A caller
  // that has placed one of them must place it again after this call. The row does not hold the
  // student's record number but RangEleve, his position in the third order of TableEleves, so the
  // student is reached through that position before his number is read.
  CelluleNote c;
  AllerAPosition(ContexteGrille->Colonnes, 1, n);
  c.Devoir = ContexteGrille->Colonnes->Devoir;
  AllerAPosition(ContexteGrille->Lignes, 2, Ligne);
  AllerAPosition(TableEleves, 3, ContexteGrille->Lignes->RangEleve);
  c.Eleve = NumeroEnregistrement(TableEleves);
  return c;
}

// The grade stored for a cell, NoteSansResultat when none.
ValeurNote Valeur(const CelluleNote& C) {
  // NoteDe gives the record number of the grade, and 0 stands for an empty cell. The test must
  // come before the table is positioned, since 0 is not a record to go to. Afterwards
  // TableNotesDEleve stays on the grade found.
  const uint32_t n = NoteDe(C);
  if (n == 0) return NoteSansResultat;
  AllerAEnregistrement(TableNotesDEleve, n);
  return TableNotesDEleve->Note;
}

// A point inside a cell of the grid: a named column, a grid row.
QPoint PointGrille(const QString& Colonne, int32_t Ligne) {
  // The column is found by name, so the point follows it if columns are moved or resized. The
  // offsets of 6 and 5 pixels put the point inside the cell, off its border. A negative x is
  // recorded as a failure but does not stop the caller, because EXPECT is usable in a function
  // returning a value where ASSERT is not.
  TVekStringList* l = Grille();
  const int x = l->XColonneNommee(Colonne);
  EXPECT_GE(x, 0) << Colonne.toStdString();
  return {x + 6, l->CellRect(0, Ligne).top() + 5};
}
// Assignment columns are named by number, after the fixed ones: assignment 1 is column "5",
// assignment 2 is column "6".
QString ColonneDevoir(uint32_t n) { return QString::number(4 + static_cast<int32_t>(n)); }

// The single click is sent as a separate step, so the list handles a selection before it receives
// the double-click. Both go to the viewport, because that is the widget in which the cell
// coordinates are measured.
void DoubleCliquer(TVekStringList* L, QPoint P) {
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, P);
  QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, P);
}

// A double-click on the data cell of display row Ligne (from 1), assignment column n.
void DoubleCliquerNote(uint32_t Ligne, uint32_t n) {
  // Display rows count from 1 and grid rows include the fixed heading rows. With one fixed row,
  // display row 1 is grid row 1 + 1 - 1 = 1; with two, it is grid row 2.
  DoubleCliquer(Grille(), PointGrille(ColonneDevoir(n), Grille()->FixedRows() + static_cast<int32_t>(Ligne) - 1));
}

// The assignment of column n opened by a double-click on its header; the dialog is answered by
// Reponse, then closed by Annuler if still shown.
void OuvrirDevoir(Marche& M, uint32_t n, std::function<void(TFicheDevoir*)> Reponse) {
  // The assignment's number is kept before anything opens, because the verification needs it after
  // the dialog may have changed, moved or deleted that column. Callers therefore read M.Cible and
  // do not set it themselves.
  M.Cible = Cellule(1, n).Devoir;
  // The handler is installed before the double-click that brings up the dialog. It holds Reponse
  // by value but M by reference, so it may outlive this call but not the Marche it belongs to.
  M.Dialogue = [&M, Reponse](QDialog* d) {
    auto* f = dynamic_cast<TFicheDevoir*>(d);
    // A dialog of another kind is closed at once rather than left waiting for an answer; the check
    // on DialoguesVus or on the changed tables then shows that the expected one was not handled.
    if (f == nullptr) return d->reject();
    EXPECT_EQ(f->Devoir, M.Cible);
    Reponse(f);
    // A successful Valider or Supprimer has already hidden the dialog. It is still shown when the
    // answer did nothing, when the deletion was declined or when Valider is disabled, and Annuler
    // then ends it without saving.
    if (f->isVisible()) QTest::mouseClick(f->BtnAnnulerFermer, Qt::LeftButton);
  };
  // Grid row 0 is the heading, so the same column that opens a grade field on a student's row
  // opens the assignment here.
  DoubleCliquer(Grille(), PointGrille(ColonneDevoir(n), 0));
}

// The record is returned by value, so the copy stays valid when TableDevoirs moves on. The table
// itself is left on this assignment.
TypeDevoir Devoir(uint32_t Numero) {
  AllerAEnregistrement(TableDevoirs, Numero);
  return *TableDevoirs;
}

// A click on a check box's square.
void Cocher(QCheckBox* Case) { QTest::mouseClick(Case, Qt::LeftButton, {}, QPoint(8, Case->height() / 2)); }

// The first sort cursor of a sorted list dragged onto a column.
void GlisserTri(TVekSortedStringList* L, const QString& Colonne) {
  // The target is computed in the list's coordinates, while QTest expects positions relative to
  // the widget that receives the event. The cursor's own x is therefore subtracted: a target at
  // 210 with the cursor at 40 gives 170. It is read again for the release, because the cursor may
  // have followed the move, and the release must still fall on the same column.
  TCurseurTri* c = L->Curseur(1);
  const int cible = L->Liste()->XColonneNommee(Colonne) + 10;
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(9, 9));
  QTest::mouseMove(c, QPoint(cible - c->x(), 9));
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(cible - c->x(), 9));
}

// The sort key of a display row (from 1) for assignment column n: the highest grade first, a
// student without a grade last.
uint32_t CleNote(uint32_t Ligne, uint32_t n) {
  // NotesLigneGrille works on the current row of the grid, hence the positioning first. Assignment
  // n is at index n - 1 of the array.
  AllerAPosition(ContexteGrille->Lignes, 2, Ligne);
  const AccumulateurNotes& a = NotesLigneGrille();
  const auto note = static_cast<uint16_t>(a.Notes[n - 1]);
  // Subtracting reverses the order, so that a correct sort gives rising keys: 15 is stored as 3840
  // and gives 61694, 12 is stored as 3072 and gives 62462, and the higher grade comes first. An
  // empty grade takes 65535, one more than the largest key a grade can give, and so ends the list.
  return note == static_cast<uint16_t>(NoteSansResultat) ? 65535u : 65534u - note;
}

// The grade records of an assignment.
std::set<uint32_t> NotesDuDevoir(uint32_t Devoir_) {
  // The table is walked by record number and not through its current record. Numbers without a
  // stored record give null and are skipped, which matters once an assignment and its grades have
  // been deleted. The result is empty when the assignment has no grade.
  std::set<uint32_t> s;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableNotesDEleve); ++n)
    if (const auto* r = static_cast<const TypeNoteDEleve*>(EnregistrementStocke(TableNotesDEleve, n));
        r != nullptr && r->Devoir == Devoir_)
      s.insert(n);
  return s;
}
// The links of an assignment to its services.
std::set<uint32_t> LiensDuDevoir(uint32_t Devoir_) {
  // This is the same walk as in NotesDuDevoir, over the link table. A set is returned so that it
  // can be compared directly with the sets of record numbers in an Ecart.
  std::set<uint32_t> s;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableRelationsDevoirService); ++n)
    if (const auto* r = static_cast<const TypeRelationDevoirService*>(EnregistrementStocke(TableRelationsDevoirService, n));
        r != nullptr && r->Devoir == Devoir_)
      s.insert(n);
  return s;
}

// The services the pick list offers, in its rows' order.
std::vector<uint32_t> ServicesOfferts() {
  // Each row is really clicked, because the service behind a row is learned from
  // ServiceCourantSelection. The walk therefore changes the screen: it ends with the last row's
  // service shown, and a caller that wants another one must click it afterwards. A service present
  // on two rows appears twice.
  std::vector<uint32_t> s;
  TVekStringList* l = FicheListeServicesSelection->ListeServicesSelection->Liste();
  for (int32_t r = l->FixedRows(); r < l->RowCount(); ++r) {
    CliquerLigne(l, r);
    s.push_back(ServiceCourantSelection);
  }
  return s;
}

uint32_t ChampDuService(uint32_t Service, uint32_t TypeService::*Champ) {
  // The table is left on Service. A loop that is reading TableServices must go back to its own
  // record after calling this.
  AllerAEnregistrement(TableServices, Service);
  return (*TableServices).*Champ;
}

// The teacher of the resource list's first selected row, 0 when none.
uint32_t PremierSelectionne(uint8_t Liste) {
  // The selection array counts from 1, so s[1] is its first entry, and the count must be tested
  // before it is read.
  const TypeTableauIndices& s = DescripteursListesRessources[Liste].Selection;
  return s.Nombre > 0 ? s[1] : 0;
}

// The tab of the NOTES area, by a click on it.
void OngletNotes(int Page) {
  // A failed ASSERT leaves this helper but not its caller, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE. Visibility is checked before the click, since a hidden tab offers no
  // place to click.
  ASSERT_NE(FicheNotes, nullptr);
  QTabBar* onglets = FicheNotes->OngletNotes->tabBar();
  ASSERT_TRUE(FicheNotes->OngletNotes->isTabVisible(Page));
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(Page).center());
  ASSERT_EQ(FicheNotes->OngletNotes->currentIndex(), Page);
}

// The first row of a list pressed, dragged and dropped under it.
void GlisserSousLaListe(TVekStringList* L, int32_t Ligne) {
  // Ligne is a grid row, fixed rows counted. The end point is 40 pixels below the viewport's
  // bottom edge, yet it is expressed in viewport coordinates and sent to the viewport, as happens
  // in a real drag where the pressed widget keeps receiving the mouse.
  const QPoint point(10, L->CellRect(0, Ligne).top() + 5);
  const QPoint dehors(point.x(), L->viewport()->height() + 40);
  QTest::mousePress(L->viewport(), Qt::LeftButton, {}, point);
  // A short move inside the list precedes the one that leaves it, so the list sees the drag begin
  // on its own surface before the pointer goes out.
  QTest::mouseMove(L->viewport(), point + QPoint(0, 8));
  QTest::mouseMove(L->viewport(), dehors);
  QTest::mouseRelease(L->viewport(), Qt::LeftButton, {}, dehors);
}

// The student chosen in the student pick list, 0 when none.
uint32_t EleveChoisiReleve() {
  // The order of the tests matters: the list must be shown before it is asked for its first
  // selected student, and PositionnerEleveSelection must have succeeded before the current record
  // of TableEleves means anything.
  return ListeElevesSelectionAffichee && PositionnerEleveSelection(1) ? NumeroEnregistrement(TableEleves) : 0;
}

// The statement comment of a student in the current period, 0 when none.
uint32_t AppreciationReleve(uint32_t Eleve) {
  // Comments on a service or under a heading share this table; the statement's own is the one with
  // both Service and Rubrique at 0. The period is compared as well, so a comment written for
  // another trimester is not taken for this one.
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableAppreciations); ++n)
    if (const auto* r = static_cast<const TypeAppreciation*>(EnregistrementStocke(TableAppreciations, n));
        r != nullptr && r->Eleve == Eleve && r->Service == 0 && r->Rubrique == 0 &&
        r->Periode == static_cast<uint32_t>(PeriodeCourante))
      return n;
  return 0;
}

// The setting an option of the grade grid writes: the shown service's for the period shown,
// carried to that service's periods without an assignment; every changed record holds the
// value (Tient), the periods with assignments keep theirs, and no other service's moved.
void ReglageDuSeulService(const Marche& M, uint32_t Service, const std::function<bool(const TypeRelationPeriodeService&)>& Tient) {
  // The setting must go into existing records, so an added or removed one is a failure. Suppose a
  // service has periods 1, 2 and 3, period 1 is shown, and periods 1 and 2 have assignments:
  // changing {1} or {1, 3} is accepted, while a change to 2 is reported.
  const Ecart& e = M.Changes("périodes des services");
  EXPECT_TRUE(e.Supprimes.empty() && e.Ajoutes.empty()) << Decrire(e);
  bool courante = false;
  for (uint32_t n : e.Modifies) {
    const auto* r = static_cast<const TypeRelationPeriodeService*>(EnregistrementStocke(TableRelationsPeriodeService, n));
    ASSERT_NE(r, nullptr);
    // The record is copied before the tables are moved below, so the checks keep reading the
    // setting that changed.
    const TypeRelationPeriodeService l = *r;
    EXPECT_EQ(l.Service, Service) << "réglage " << n << " du service " << l.Service << Messages(M);
    EXPECT_TRUE(Tient(l)) << "réglage " << n << " de la période " << l.Periode;
    // The period shown is exempt from the rule below: the user chose to change it, whether it has
    // assignments or not. Finding it is remembered, as its absence is an error of its own.
    if (l.Periode == static_cast<uint32_t>(PeriodeCourante)) {
      courante = true;
      continue;
    }
    // ServiceADevoirDansPeriode takes no argument and works from the current period and service,
    // so both tables must be placed for each changed record.
    AllerAEnregistrement(TablePeriodes, l.Periode);
    AllerAEnregistrement(TableServices, l.Service);
    EXPECT_FALSE(ServiceADevoirDansPeriode()) << "la période " << l.Periode << " a des devoirs et garde son réglage";
  }
  // Without this test an empty set of changes would pass, because the loop would have nothing to
  // refuse.
  EXPECT_TRUE(courante) << "le réglage de la période affichée n'a pas changé" << Decrire(e) << Messages(M);
}

// The weight of the highest or lowest grade, typed in its panel: the service's setting for the
// period, and no other, and the panel's caption.
Commande Ponderation(const char* Nom, TVekPanel* TFicheAffichageNote::*Panneau, const char* Frappe, int16_t Valeur,
                     int16_t (*Lire)(), int16_t TypeRelationPeriodeService::*Poids) {
  // Both weights go through the same steps and differ by what is passed in: the panel to click,
  // the text to type, the value expected, the function that reads it back and the field of the
  // record. Member pointers let one gesture and one verification serve both.
  return {Nom, {"périodes des services"},
          [Panneau, Frappe](Marche& m) {
            // The service is kept at the time of the gesture, and the verification works from this
            // number instead of whatever is current later.
            m.Cible = ServiceCourantSelection;
            m.Frappes = {QString::fromLatin1(Frappe)};
            m.Remplacer = true;
            QTest::mouseClick(FicheAffichageNote->*Panneau, Qt::LeftButton);
          },
          [Panneau, Valeur, Lire, Poids](Marche& m) {
            ReglageDuSeulService(m, m.Cible, [Poids, Valeur](const TypeRelationPeriodeService& l) { return l.*Poids == Valeur; });
            // Lire has no parameter and reads the weight of the current service, so TableServices
            // must be placed just before it.
            AllerAEnregistrement(TableServices, m.Cible);
            EXPECT_EQ(Lire(), Valeur) << Messages(m);
            // A weight holds its whole part times 256 plus its hundredths. 306 gives 306 / 256 = 1
            // and 306 % 256 = 50, shown as "1,50"; 75 gives 0 and 75, shown as "0,75". The padding
            // keeps two digits for a remainder such as 5, shown as "05".
            EXPECT_EQ((FicheAffichageNote->*Panneau)->Caption(), QString::number(Valeur / 256) + QStringLiteral(",") +
                                                                     QString::number(Valeur % 256).rightJustified(2, u'0'));
          }};
}

// ---- The head's rows ----

std::vector<Commande> CommandesDesNotes(const Ecole& E) {
  // The rows form one session and their order counts. The options panel opened early is needed by
  // the weights, the coefficient set to 3 is checked again by the following row, and an assignment
  // is locked, tried, then unlocked. Each row gives its name, the tables its gesture is expected
  // to change, the gesture and the verification. Moving or removing a row means checking what
  // later rows take from it.
  return {
      {"Notes › a, d, n tapés dans trois cellules", {"notes"},
       [](Marche& m) {
         // OuvrirNotes reports its failures as fatal ones inside its own body; the wrapper stops
         // this gesture too, so nothing is typed into a grid that did not open.
         ASSERT_NO_FATAL_FAILURE(OuvrirNotes());
         // Enter walks down the column: Abs, Disp, N.not, then Escape.
         m.Frappes = {QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("n")};
         // One double-click is enough for three grades. Only the first field is opened by the
         // mouse, and the next ones come from validating the one before, which is what the count
         // of fields checks.
         DoubleCliquerNote(1, 1);
       },
       [](Marche& m) {
         // Three fields take a letter and a fourth opens under them, to be left by Escape.
         EXPECT_EQ(m.ChampsVus, 4);
         EXPECT_EQ(Valeur(Cellule(1, 1)), NoteAbsent);
         EXPECT_EQ(Valeur(Cellule(2, 1)), NoteDispense);
         EXPECT_EQ(Valeur(Cellule(3, 1)), NoteNonNotee);
         const Ecart& e = m.Changes("notes");
         // A generated cell may be empty or already hold a grade, so a typed one may add a record
         // or modify one. The sum is what is fixed: three cells, three records.
         EXPECT_EQ(e.Ajoutes.size() + e.Modifies.size(), 3u) << Decrire(e);
         EXPECT_TRUE(e.Supprimes.empty());
         // TexteNoteGrille reads the current row of the grid, and the calls to Cellule above have
         // left it on row 3.
         AllerAPosition(ContexteGrille->Lignes, 2, 1);
         EXPECT_EQ(TexteNoteGrille(1), QStringLiteral("Abs"));
       }},
      {"Notes › note hors limites, la même cellule rouverte", {},
       [](Marche& m) {
         // The value is above the upper bound of 20,00. The refusal must store nothing, which is
         // why this row announces no changed table.
         m.Frappes = {QStringLiteral("25")};
         m.Remplacer = true;
         DoubleCliquerNote(4, 1);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8("La valeur doit être comprise entre  0,00 et 20,00.")});
         // Offered again, then left by Escape.
         EXPECT_EQ(m.ChampsVus, 2);
       }},
      {"Notes › Echap dans une cellule", {},
       [](Marche&) { DoubleCliquerNote(5, 1); },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Notes › noms et moyennes non modifiables, Suppr et Entrée", {},
       [](Marche&) {
         TVekStringList* g = Grille();
         for (const char* c : {"NomEleve", "MoyNetteEleve", "MoyBruteEleve"})
           DoubleCliquer(g, PointGrille(QString::fromLatin1(c), g->FixedRows() + 1));
         // The keys go to the grid itself, so a cell is first selected by a plain click. It is a
         // grade cell, where Suppr and Entrée would have the best chance of opening or erasing
         // something.
         QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, PointGrille(ColonneDevoir(1), g->FixedRows() + 1));
         QTest::keyClick(g, Qt::Key_Delete);
         QTest::keyClick(g, Qt::Key_Return);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_EQ(m.DialoguesVus, 0);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Notes › Affichage des paramètres", {},
       [](Marche&) {
         // The button is a toggle, so the starting state must be known: a click on one already
         // down would close the panels that the following rows work in.
         ASSERT_FALSE(FicheAffichageNote->BtnOutil->Down());
         QTest::mouseClick(FicheAffichageNote->BtnOutil, Qt::LeftButton);
       },
       [](Marche&) {
         EXPECT_TRUE(FicheAffichageNote->BtnOutil->Down());
         EXPECT_TRUE(AfficherParametresGrille);
         EXPECT_FALSE(FicheAffichageNote->PanelOptions->isHidden());
         EXPECT_FALSE(FicheAffichageNote->PanelArrondir->isHidden());
         EXPECT_FALSE(FicheAffichageNote->PanelPonderer->isHidden());
       }},
      {"Notes › Arrondir au 1/2 point supérieur", {"périodes des services"},
       [](Marche& m) {
         m.Cible = ServiceCourantSelection;
         // A click inverts the box. Starting from a checked one, it would remove the rounding and
         // the expected value 1 could not be reached.
         ASSERT_FALSE(FicheAffichageNote->CheckBoxArrondiDemi->isChecked());
         Cocher(FicheAffichageNote->CheckBoxArrondiDemi);
       },
       [](Marche& m) {
         ReglageDuSeulService(m, m.Cible, [](const TypeRelationPeriodeService& l) { return l.Arrondi == 1; });
         AllerAEnregistrement(TableServices, m.Cible);
         EXPECT_EQ(TypeArrondiService(), 1);
         EXPECT_TRUE(FicheAffichageNote->CheckBoxArrondiDemi->isChecked());
         // The rounding is a single code in Arrondi, so choosing one box must leave the other one
         // clear.
         EXPECT_FALSE(FicheAffichageNote->CheckBoxArrondiDixieme->isChecked());
       }},
      {"Notes › bonus tapé", {"bonus des élèves"},
       [](Marche& m) {
         // The column can be hidden by the service's settings, and a hidden column gives no cell
         // to double-click.
         ASSERT_TRUE(FicheAffichageNote->ListeEleves->ColonneNommeeAffichee(QStringLiteral("BONUS")));
         // The student and the service are both kept, because a bonus belongs to the pair and the
         // verification has to place both tables again.
         m.Cible = Cellule(1, 1).Eleve;
         m.Verifie = ServiceCourantSelection;
         m.Frappes = {QStringLiteral("1,5")};
         m.Remplacer = true;
         DoubleCliquer(Grille(), PointGrille(QStringLiteral("BONUS"), Grille()->FixedRows()));
       },
       [](Marche& m) {
         AllerAEnregistrement(TableEleves, m.Cible);
         AllerAEnregistrement(TableServices, m.Verifie);
         // "1,5" is stored as one whole point, 256, plus 50 hundredths, that is 306. The student
         // and the service come from the current records placed just above; the period alone is
         // passed.
         EXPECT_EQ(BonusMalusEleve(static_cast<uint32_t>(PeriodeCourante)), 256 + 50) << Messages(m);
         EXPECT_EQ(m.Changes("bonus des élèves").Ajoutes.size() + m.Changes("bonus des élèves").Modifies.size(), 1u);
         AllerAPosition(ContexteGrille->Lignes, 2, 1);
         EXPECT_EQ(TexteBonusEleve(), QStringLiteral("1,50"));
       }},
      {"Notes › Tenir compte des bonus", {"périodes des services"},
       [](Marche& m) {
         m.Cible = ServiceCourantSelection;
         ASSERT_FALSE(FicheAffichageNote->PanelActiverBonus->isHidden());
         // The box may start in either state, so its first state is kept as 1 or 0 and the
         // verification expects the opposite one.
         m.Verifie = FicheAffichageNote->CheckBoxBonus->isChecked() ? 1 : 0;
         Cocher(FicheAffichageNote->CheckBoxBonus);
       },
       [](Marche& m) {
         // The box turns the service's bonus for the period over, and the column with it.
         const bool bonus = m.Verifie == 0;
         // BonusMalus is compared as zero or non-zero, so the check does not depend on which
         // non-zero value stands for an active bonus.
         ReglageDuSeulService(m, m.Cible, [bonus](const TypeRelationPeriodeService& l) { return (l.BonusMalus != 0) == bonus; });
         AllerAEnregistrement(TableServices, m.Cible);
         EXPECT_EQ(BonusMalusService(), bonus);
         EXPECT_EQ(FicheAffichageNote->CheckBoxBonus->isChecked(), bonus);
         EXPECT_EQ(FicheAffichageNote->ListeEleves->ColonneNommeeAffichee(QStringLiteral("BONUS")), bonus);
         EXPECT_EQ(FicheAffichageNote->PanelBonus->isHidden(), !bonus);
       }},
      // Weights the generated schools never hold: the typed value is a change.
      Ponderation("Notes › Pondérer la note la plus haute", &TFicheAffichageNote::PanelCoeffHaute, "1,5", 256 + 50,
                  CoefficientNoteHaute, &TypeRelationPeriodeService::PoidsPlusHaute),
      Ponderation("Notes › Pondérer la note la plus basse", &TFicheAffichageNote::PanelCoeffBasse, "0,75", 75,
                  CoefficientNoteBasse, &TypeRelationPeriodeService::PoidsPlusBasse),
      {"Notes › ordre chronologique", {},
       [](Marche&) { QTest::mouseClick(FicheAffichageNote->BtnOrdreChronologique, Qt::LeftButton); },
       [](Marche&) {
         EXPECT_TRUE(OrdreChronologique);
         EXPECT_TRUE(FicheAffichageNote->BtnOrdreChronologique->Down());
         const uint32_t n = NombreEnregistrements(ContexteGrille->Colonnes);
         // With a single column the first and last dates would be the same and the strict
         // comparison below would say nothing about the order.
         ASSERT_GT(n, 1u);
         AllerAPosition(ContexteGrille->Colonnes, 1, 1);
         // The date is copied, since the same cursor then moves to the last column. Comparing the
         // two ends still allows neighbouring assignments to share a date.
         const TypeDate premier = ContexteGrille->Colonnes->Date;
         AllerAPosition(ContexteGrille->Colonnes, 1, n);
         const TypeDate dernier = ContexteGrille->Colonnes->Date;
         EXPECT_LT(premier, dernier);
       }},
      {"Notes › ordre chronologique inversé", {},
       [](Marche&) { QTest::mouseClick(FicheAffichageNote->BtnOrdreChronologiqueInverse, Qt::LeftButton); },
       [](Marche&) {
         EXPECT_FALSE(OrdreChronologique);
         const uint32_t n = NombreEnregistrements(ContexteGrille->Colonnes);
         AllerAPosition(ContexteGrille->Colonnes, 1, 1);
         const TypeDate premier = ContexteGrille->Colonnes->Date;
         AllerAPosition(ContexteGrille->Colonnes, 1, n);
         const TypeDate dernier = ContexteGrille->Colonnes->Date;
         // This is the mirror of the row before: the same two positions are read in the same way,
         // and only the direction expected between them changes.
         EXPECT_GT(premier, dernier);
       }},
      {"Notes › curseur de tri sur un devoir", {},
       [](Marche&) { GlisserTri(FicheAffichageNote->ListeEleves, ColonneDevoir(1)); },
       [](Marche&) {
         EXPECT_EQ(FicheAffichageNote->ListeEleves->ColonneTri(1), ColonneDevoir(1));
         // The two numberings differ. The list names this column "5", from ColonneDevoir(1), while
         // the grid's context numbers the same assignment 4; the names column is 0 there.
         EXPECT_EQ(ContexteGrille->ColonneTri, 4);
         const uint32_t lignes = NombreEnregistrements(ContexteGrille->Lignes);
         ASSERT_GT(lignes, 2u);
         // Each row is compared with the next, which proves the order of the whole list. Equal
         // keys are accepted, because two students can have the same grade. The loop stops one row
         // before the end, since k + 1 must exist.
         for (uint32_t k = 1; k < lignes; ++k) EXPECT_LE(CleNote(k, 1), CleNote(k + 1, 1)) << "ligne " << k;
       }},
      {"Notes › curseur de tri sur les noms", {},
       [](Marche&) { GlisserTri(FicheAffichageNote->ListeEleves, QStringLiteral("NomEleve")); },
       [](Marche&) {
         EXPECT_EQ(FicheAffichageNote->ListeEleves->ColonneTri(1), QStringLiteral("NomEleve"));
         EXPECT_EQ(ContexteGrille->ColonneTri, 0);
         AllerAPosition(ContexteGrille->Lignes, 2, 1);
         // RangEleve is the student's position in the order of TableEleves, so two rows sorted by
         // name have rising ranks. The first rank is copied before the cursor moves to the second
         // row.
         const uint32_t premier = ContexteGrille->Lignes->RangEleve;
         AllerAPosition(ContexteGrille->Lignes, 2, 2);
         EXPECT_LT(premier, ContexteGrille->Lignes->RangEleve);
       }},
      {"Notes › en-tête d'un devoir, coefficient changé", {"devoirs"},
       [](Marche& m) {
         // The typed text is prepared before the dialog opens, because the coefficient's field
         // appears inside the answer given to that dialog.
         m.Frappes = {QStringLiteral("3")};
         m.Remplacer = true;
         OuvrirDevoir(m, 2, [](TFicheDevoir* f) {
           EXPECT_EQ(f->windowTitle(), QStringLiteral("Modification d'un devoir"));
           EXPECT_TRUE(f->BtnSupprimer->isVisible());
           EXPECT_TRUE(f->CBDevoirVerrouille->isVisible());
           QTest::mouseClick(f->PanelCoeffDevoir, Qt::LeftButton);
           // The caption shows the new value as soon as the field closes, but the record is
           // written by Valider, which comes after.
           EXPECT_EQ(f->PanelCoeffDevoir->Caption(), QStringLiteral("3,00"));
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.Changes("devoirs").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         // Three whole units of 256 make 768, the stored form of the caption "3,00".
         EXPECT_EQ(Devoir(m.Cible).Coefficient, 768);
         EXPECT_TRUE(m.Changes("devoirs").Ajoutes.empty() && m.Changes("devoirs").Supprimes.empty());
       }},
      {"Notes › en-tête d'un devoir, Devoir facultatif", {"devoirs"},
       [](Marche& m) {
         OuvrirDevoir(m, 2, [](TFicheDevoir* f) {
           Cocher(f->CBDevoirFacultatif);
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("devoirs").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_EQ(Devoir(m.Cible).Optionnel, 1);
         // The coefficient written by the previous row must survive a change to another field of
         // the same record; this catches a dialog that saves default values over those it did not
         // change.
         EXPECT_EQ(Devoir(m.Cible).Coefficient, 768);
       }},
      {"Notes › en-tête d'un devoir, date avancée d'un jour", {"devoirs"},
       [](Marche& m) {
         OuvrirDevoir(m, 2, [&m](TFicheDevoir* f) {
           // The first date is read in the dialog before the key is sent. It is kept as a Julian
           // day number, a plain count of days, so the next day is that number plus one.
           m.Verifie = static_cast<uint32_t>(f->SaisieDateDevoir->date().toJulianDay());
           f->SaisieDateDevoir->setFocus(Qt::TabFocusReason);
           // The Up key raises whichever section of the date is selected. The day is chosen
           // explicitly, or the month or the year could move instead.
           f->SaisieDateDevoir->setSelectedSection(QDateTimeEdit::DaySection);
           QTest::keyClick(f->SaisieDateDevoir, Qt::Key_Up);
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("devoirs").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         const TypeDate date = Devoir(m.Cible).Date;
         // Both sides are turned into Julian days, so the comparison does not rely on how TypeDate
         // packs its day, month and year.
         EXPECT_EQ(JoursVersDate(date).toJulianDay(), static_cast<qint64>(m.Verifie) + 1);
       }},
      {"Notes › en-tête d'un devoir, coefficient hors limites", {},
       [](Marche& m) {
         // The limit is 99,00, so 99,5 is refused although its whole part is within the range.
         m.Frappes = {QStringLiteral("99,5")};
         m.Remplacer = true;
         OuvrirDevoir(m, 2, [](TFicheDevoir* f) {
           const QString avant = f->PanelCoeffDevoir->Caption();
           QTest::mouseClick(f->PanelCoeffDevoir, Qt::LeftButton);
           // The refusal leaves the previous caption in place. Valider then saves the dialog with
           // its old coefficient, so no table is expected to change.
           EXPECT_EQ(f->PanelCoeffDevoir->Caption(), avant);
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
         });
       },
       [](Marche& m) {
         // One field is counted here where the grade grid counts two for the same kind of error:
         // the panel does not open its field again after the message.
         EXPECT_EQ(m.ChampsVus, 1);
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8("La valeur doit être comprise entre  0,00 et 99,00.")});
       }},
      {"Notes › en-tête d'un devoir, Devoir verrouillé", {"devoirs"},
       [](Marche& m) {
         OuvrirDevoir(m, 2, [](TFicheDevoir* f) {
           Cocher(f->CBDevoirVerrouille);
           // Locked: date, coefficient, optional, periods and Supprimer are closed.
           EXPECT_FALSE(f->PanelInfosDevoir->isEnabled());
           EXPECT_FALSE(f->CBDevoirFacultatif->isEnabled());
           EXPECT_FALSE(f->BtnSupprimer->isEnabled());
           EXPECT_FALSE(f->PanelInfosServices->isEnabled());
           // Valider must stay open when everything else closes, since it is what saves the lock
           // itself.
           EXPECT_TRUE(f->BtnCreerValider->isEnabled());
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("devoirs").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_EQ(Devoir(m.Cible).Verrouille, 1);
       }},
      {"Notes › note d'un devoir verrouillé refusée", {},
       [](Marche& m) {
         // This depends on the row before, which locked the assignment of column 2. The prepared
         // text would be stored if a field opened, so a missing refusal would show both as a
         // counted field and as a changed grade.
         m.Frappes = {QStringLiteral("7")};
         m.Remplacer = true;
         DoubleCliquerNote(1, 2);
       },
       [](Marche& m) {
         // The refusal comes before any field: the message is given instead of the field, not
         // after the typing.
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QString::fromUtf8(
                                                "Vous ne pouvez pas modifier la note car le devoir est verrouillé !")});
       }},
      {"Notes › en-tête d'un devoir, déverrouillé", {"devoirs"},
       [](Marche& m) {
         OuvrirDevoir(m, 2, [](TFicheDevoir* f) {
           // The box must show the saved lock on reopening; the click below inverts it and would
           // otherwise lock the assignment again.
           EXPECT_TRUE(f->CBDevoirVerrouille->isChecked());
           Cocher(f->CBDevoirVerrouille);
           // The controls open as soon as the box is cleared, before Valider has written anything.
           EXPECT_TRUE(f->PanelInfosDevoir->isEnabled());
           EXPECT_TRUE(f->BtnSupprimer->isEnabled());
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("devoirs").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_EQ(Devoir(m.Cible).Verrouille, 0);
       }},
      {"Notes › en-tête d'un devoir, période changée", {"devoirs des services"},
       [](Marche& m) {
         // The answer to the pick list is installed before the dialog that leads to it. It
         // receives its own handler, separate from the one OuvrirDevoir gives to the assignment
         // dialog, as the second window opens from the first.
         m.Choix = [&m](TFicheSelection* f, int) {
           // Another period than the assignment's.
           const int32_t lignes = FicheSelection->NombreLignesSelection();
           // Rows that are not elements cannot be chosen and are passed over, as is the period
           // shown, which would change nothing. The number is kept before the click, because the
           // verification needs it once the list is gone.
           for (int32_t r = 1; r <= lignes; ++r)
             if (FicheSelection->AllerALigne(r) && TableSelection->EstElement != 0 &&
                 static_cast<int32_t>(TableSelection->Numero) != PeriodeCourante) {
               m.Choisi = static_cast<uint32_t>(TableSelection->Numero);
               CliquerChoix(r);
               return QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
             }
           // If nothing suits, the failure is recorded and the list is cancelled, so the run is
           // not left with an open window.
           ADD_FAILURE() << "aucune autre période offerte";
           QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
         };
         OuvrirDevoir(m, 2, [](TFicheDevoir* f) {
           TVekStringList* l = f->ListeDetailDevoir;
           // The assignment must have a single service line, as the double-click below is aimed at
           // row 1 and the verification expects a single link.
           ASSERT_EQ(l->RowCount() - l->FixedRows(), 1);
           DoubleCliquer(l, QPoint(l->XColonneNommee(QStringLiteral("2")) + 6, l->CellRect(0, 1).top() + 5));
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         const std::set<uint32_t> liens = LiensDuDevoir(m.Cible);
         ASSERT_EQ(liens.size(), 1u);
         // The link must be the same record with another period. A link deleted and created again
         // would appear as a removal and an addition, and fail here.
         EXPECT_EQ(m.Changes("devoirs des services").Modifies, liens) << Messages(m);
         AllerAEnregistrement(TableRelationsDevoirService, *liens.begin());
         EXPECT_EQ(TableRelationsDevoirService->Periode, m.Choisi);
         // Out of the trimester shown: no longer a column of the grid.
         for (uint32_t n = 1; n <= NombreEnregistrements(ContexteGrille->Colonnes); ++n)
           EXPECT_NE(Cellule(1, n).Devoir, m.Cible);
       }},
      {"Notes › en-tête d'un devoir, Supprimer puis Annuler", {},
       [](Marche& m) {
         // The answer to the confirmation is set in advance. As the deletion is declined, the
         // assignment dialog is still shown and OuvrirDevoir closes it by Annuler.
         m.Interaction->ReponseParDefaut = mrCancel;
         OuvrirDevoir(m, 1, [](TFicheDevoir* f) { QTest::mouseClick(f->BtnSupprimer, Qt::LeftButton); });
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QStringLiteral("Voulez-vous supprimer ce devoir ?")});
         EXPECT_TRUE(m.Changes("devoirs").Vide());
       }},
      {"Notes › en-tête d'un devoir, Annuler", {},
       [](Marche& m) { OuvrirDevoir(m, 1, [](TFicheDevoir*) {}); },
       [](Marche& m) { EXPECT_EQ(m.DialoguesVus, 1); }},
      {"Notes › en-tête d'un devoir, Supprimer", {"devoirs", "notes", "devoirs des services"},
       [](Marche& m) {
         m.Interaction->ReponseParDefaut = mrYes;
         const uint32_t devoir = Cellule(1, 1).Devoir;
         // The grades are counted beforehand, since afterwards there is nothing left to count. The
         // count must be above zero, or the check that grades go with their assignment would
         // compare nothing with nothing.
         m.Verifie = static_cast<uint32_t>(NotesDuDevoir(devoir).size());
         ASSERT_GT(m.Verifie, 0u);
         OuvrirDevoir(m, 1, [](TFicheDevoir* f) { QTest::mouseClick(f->BtnSupprimer, Qt::LeftButton); });
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("devoirs").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_TRUE(m.Changes("devoirs").Modifies.empty());
         // Its grades and its links go with it, and nothing else.
         EXPECT_EQ(m.Changes("notes").Supprimes.size(), m.Verifie);
         // The removed count alone could be reached with another assignment's grades; this
         // confirms that none of this one's remain.
         EXPECT_TRUE(NotesDuDevoir(m.Cible).empty());
         EXPECT_TRUE(m.Changes("notes").Modifies.empty() && m.Changes("notes").Ajoutes.empty());
         EXPECT_EQ(m.Changes("devoirs des services").Supprimes.size(), 1u);
         EXPECT_TRUE(m.Changes("devoirs des services").Modifies.empty());
         for (uint32_t n = 1; n <= NombreEnregistrements(ContexteGrille->Colonnes); ++n)
           EXPECT_NE(Cellule(1, n).Devoir, m.Cible);
       }},
      {"Notes › période Année, paramètres à choisir", {},
       [](Marche&) {
         // The message expected below is the one given while the options are open, so the state
         // left by the earlier row is a precondition.
         ASSERT_TRUE(AfficherParametresGrille);
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, QStringLiteral("Année (Trois trimestres)")));
         // No period: nothing to check or weight.
         Cocher(FicheAffichageNote->CheckBoxArrondiPoint);
       },
       [](Marche&) {
         // A whole year is not a period: the current one becomes 0, and the settings kept per
         // period have no record to show or change.
         EXPECT_EQ(PeriodeCourante, 0);
         EXPECT_EQ(FicheAffichageNote->SBMessage->text(), QString::fromUtf8("Choisissez une période pour modifier les paramètres"));
         EXPECT_FALSE(FicheAffichageNote->PanelMessage->isHidden());
         EXPECT_TRUE(FicheAffichageNote->PanelOptions->isHidden());
         EXPECT_FALSE(FicheAffichageNote->ListeEleves->ColonneNommeeAffichee(QStringLiteral("BONUS")));
       }},
      {"Notes › ligne de titre d'un service à sous-services", {},
       [](Marche& m) {
         // A service split into sub-services of a class.
         for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices) && m.Cible == 0; ++n) {
           // Numbers without a record are passed over before the table is positioned. The loop
           // ends as soon as a parent has been found.
           if (EnregistrementStocke(TableServices, n) == nullptr) continue;
           AllerAEnregistrement(TableServices, n);
           // A sub-service is recognised by EstService at 0 and a parent. It is the parent that is
           // wanted, and only if it belongs to a class, because the grid is then opened on that
           // class.
           if (TableServices->EstService == 0 && TableServices->Parent != 0 &&
               ChampDuService(TableServices->Parent, &TypeService::Classe) != 0)
             m.Cible = TableServices->Parent;
           // ChampDuService has left the table on the parent, so it is put back on the record
           // being examined.
           AllerAEnregistrement(TableServices, n);
         }
         ASSERT_NE(m.Cible, 0u) << "aucun service à sous-services";
         ASSERT_NO_FATAL_FAILURE(OuvrirNotes(ChampDuService(m.Cible, &TypeService::Classe)));
         TVekStringList* l = FicheListeServicesSelection->ListeServicesSelection->Liste();
         for (int32_t r = l->FixedRows(); r < l->RowCount(); ++r) {
           CliquerLigne(l, r);
           // The service number is not enough, as the wanted row is the heading one. If no row
           // fits, the loop ends on the last and the two assertions below report it.
           if (ServiceCourantSelection == m.Cible && LigneDeTitreSelection()) break;
         }
         ASSERT_EQ(ServiceCourantSelection, m.Cible);
         ASSERT_TRUE(LigneDeTitreSelection());
         QTest::mouseClick(FicheAffichageNote->BtnCreer, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_FALSE(FicheAffichageNote->BtnCreer->isEnabled());
         EXPECT_EQ(m.DialoguesVus, 0);
         EXPECT_TRUE(FicheAffichageNote->PanelPonderer->isHidden());
         EXPECT_TRUE(FicheAffichageNote->PanelCoeffHaute->Caption().isEmpty());
         // Its sub-services are offered too, on their own rows.
         uint32_t sous = 0;
         // This comes last in the verification because ServicesOfferts clicks through the whole
         // list: the heading row would no longer be the one shown, and the panel checks above
         // would read another service.
         for (uint32_t s : ServicesOfferts()) {
           AllerAEnregistrement(TableServices, s);
           if (TableServices->EstService == 0 && TableServices->Parent == m.Cible) ++sous;
         }
         // A service that is split has at least two parts, and a list showing one of them would be
         // incomplete.
         EXPECT_GE(sous, 2u);
       }},
      {"Notes › liste des services, ceux de la classe surlignée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirNotes());
         m.Cible = PremiereClasse();
         const std::vector<uint32_t> offerts = ServicesOfferts();
         ASSERT_GT(offerts.size(), 1u);
         for (uint32_t s : offerts) {
           AllerAEnregistrement(TableServices, s);
           // Both fields are copied while the table is on this service, so the tests below do not
           // depend on its current record staying there.
           const uint32_t classe = TableServices->Classe, groupe = TableServices->Groupe;
           // A group service counts a student of the class among its own.
           bool dans = classe == m.Cible;
           // A service of another kind qualifies through its members: one student of the class in
           // its group is enough. The students are not examined when the class already matches.
           if (!dans && groupe != 0)
             for (uint32_t e : ElevesDuGroupe(groupe)) dans = dans || ClasseDeLEleve(e) == m.Cible;
           EXPECT_TRUE(dans) << "service " << s;
         }
         // The second service chosen again.
         CliquerLigne(FicheListeServicesSelection->ListeServicesSelection->Liste(),
                      FicheListeServicesSelection->ListeServicesSelection->Liste()->FixedRows() + 1);
         // ServicesOfferts left the last row selected, hence the new click above. Index 1 of the
         // vector and the first data row plus one are the same second row.
         m.Verifie = offerts[1];
       },
       [](Marche& m) {
         EXPECT_EQ(ServiceCourantSelection, m.Verifie);
         AllerAEnregistrement(TableClasses, m.Cible);
         const QString classe = TableClasses->Nom.EnQString();
         const QString titre = FicheAffichageNote->PanelTitreNote->Caption();
         // The class name is looked for together with the opening parenthesis, so a class whose
         // name merely begins another's does not match by accident.
         EXPECT_TRUE(titre.contains(classe + QStringLiteral(" ("))) << titre.toStdString();
         EXPECT_EQ(Cellule(1, 1).Eleve != 0, true);
         AllerAEnregistrement(TableDevoirs, Cellule(1, 1).Devoir);
         EXPECT_EQ(TableDevoirs->Service, m.Verifie);
       }},
      {"Notes › partie de classe d'un service de groupe", {},
       [](Marche& m) {
         ASSERT_TRUE(AfficherParametresGrille);
         TVekStringList* l = FicheListeServicesSelection->ListeServicesSelection->Liste();
         for (int32_t r = l->FixedRows(); r < l->RowCount() && m.Cible == 0; ++r) {
           CliquerLigne(l, r);
           // A row with both a group and a class is a class's share of a group service. The walk
           // stops on it, which leaves it selected for the verification.
           if (ChampDuService(ServiceCourantSelection, &TypeService::Groupe) != 0 &&
               ChampDuService(ServiceCourantSelection, &TypeService::Classe) != 0)
             m.Cible = ServiceCourantSelection;
         }
         ASSERT_NE(m.Cible, 0u) << "aucune partie de classe offerte";
         // The options are closed here: a click on a box changes nothing.
         Cocher(FicheAffichageNote->CheckBoxArrondiPoint);
       },
       [](Marche&) {
         EXPECT_EQ(FicheAffichageNote->SBMessage->text(),
                   QStringLiteral("Allez dans 'Saisie par groupe' pour pouvoir créer un devoir ou modifier les paramètres de ce service"));
         EXPECT_FALSE(FicheAffichageNote->PanelMessage->isHidden());
         // The panel is shown but disabled: the settings can be read from the class but are
         // changed from the group's own screen.
         EXPECT_FALSE(FicheAffichageNote->PanelOptions->isEnabled());
       }},
      {"Notes par groupe › services du groupe, une note tapée", {"notes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherNotesSaisieGroupe"));
         ASSERT_EQ(ListeRessourceCourante, 4);
         m.Cible = EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QStringLiteral("ESP1"));
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(m.Cible));
         const std::vector<uint32_t> offerts = ServicesOfferts();
         ASSERT_FALSE(offerts.empty()) << "aucun service offert";
         // In this screen the list must follow the group highlighted, with no service from another
         // group left over from the previous resource.
         for (uint32_t s : offerts) EXPECT_EQ(ChampDuService(s, &TypeService::Groupe), m.Cible) << "service " << s;
         // Listing the services ended on the last one, so the first is selected again before a
         // grade is typed.
         CliquerLigne(FicheListeServicesSelection->ListeServicesSelection->Liste(),
                      FicheListeServicesSelection->ListeServicesSelection->Liste()->FixedRows());
         ASSERT_GT(NombreEnregistrements(ContexteGrille->Colonnes), 0u);
         m.Frappes = {QStringLiteral("11")};
         m.Remplacer = true;
         DoubleCliquerNote(1, 1);
       },
       [](Marche& m) {
         const QString titre = FicheAffichageNote->PanelTitreNote->Caption();
         EXPECT_TRUE(titre.endsWith(QStringLiteral("ESP1"))) << titre.toStdString();
         const CelluleNote c = Cellule(1, 1);
         // Eleven whole points of 256 are stored as 2816. The cell is looked up after the typing,
         // from the grid as it is then shown.
         EXPECT_EQ(Valeur(c), 11 * 256) << Messages(m);
         EXPECT_TRUE(ElevesDuGroupe(m.Cible).contains(c.Eleve));
         EXPECT_EQ(m.Changes("notes").Ajoutes.size() + m.Changes("notes").Modifies.size(), 1u);
       }},
      {"Notes par professeur › services du professeur, une note tapée", {"notes"},
       [E](Marche& m) {
         // The school is captured by value: this function returns its commands before they are
         // run, and the teacher's name must still exist at that time.
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherNotesSaisieProf"));
         ASSERT_EQ(ListeRessourceCourante, 2);
         m.Cible = EnregistrementNomme(TableProfesseurs, &TypeProfesseur::Nom, E.Enseignant);
         ASSERT_NE(m.Cible, 0u);
         TVekStringList* l = FicheListeProfesseurs->ListeProfesseurs->Liste();
         // Rows are clicked until the selected teacher is the one wanted. The list ending without
         // him is caught by the assertion that follows.
         for (int32_t r = l->FixedRows(); r < l->RowCount() && PremierSelectionne(2) != m.Cible; ++r) CliquerLigne(l, r);
         ASSERT_EQ(PremierSelectionne(2), m.Cible);
         const std::vector<uint32_t> offerts = ServicesOfferts();
         ASSERT_FALSE(offerts.empty()) << "aucun service offert";
         for (uint32_t s : offerts) EXPECT_EQ(ChampDuService(s, &TypeService::Professeur), m.Cible) << "service " << s;
         CliquerLigne(FicheListeServicesSelection->ListeServicesSelection->Liste(),
                      FicheListeServicesSelection->ListeServicesSelection->Liste()->FixedRows());
         ASSERT_GT(NombreEnregistrements(ContexteGrille->Colonnes), 0u);
         m.Frappes = {QStringLiteral("13")};
         m.Remplacer = true;
         DoubleCliquerNote(1, 1);
       },
       [](Marche& m) {
         const CelluleNote c = Cellule(1, 1);
         EXPECT_EQ(Valeur(c), 13 * 256) << Messages(m);
         AllerAEnregistrement(TableDevoirs, c.Devoir);
         // The check goes from the cell to its assignment, then to the service and its teacher, so
         // it proves that the grade went into one of this teacher's own services.
         EXPECT_EQ(ChampDuService(TableDevoirs->Service, &TypeService::Professeur), m.Cible);
         EXPECT_EQ(m.Changes("notes").Ajoutes.size() + m.Changes("notes").Modifies.size(), 1u);
       }},
      {"Notes › onglet Saisie par classe", {},
       [](Marche&) {
         QTabWidget* o = FicheNotes->OngletNotes;
         // The tab at index 4 is the assignment list, which stays hidden even from the head; a
         // later row reaches it by program.
         for (int p = 0; p < 4; ++p) EXPECT_TRUE(o->isTabVisible(p)) << p;
         EXPECT_FALSE(o->isTabVisible(4));
         ASSERT_NO_FATAL_FAILURE(OngletNotes(1));
       },
       [](Marche&) {
         EXPECT_EQ(ListeRessourceCourante, 3);
         EXPECT_NE(FicheAffichageNote, nullptr);
         EXPECT_TRUE(FicheListeServicesSelection != nullptr && FicheListeServicesSelection->ListeServicesSelection->isVisible());
       }},
      {"Notes › Liste des devoirs, en lecture seule", {},
       [](Marche& m) {
         // No tab nor menu leads there: it is made current as the program would.
         ASSERT_FALSE(FicheNotes->OngletNotes->isTabVisible(4));
         FicheNotes->OngletNotes->setCurrentIndex(4);
         ASSERT_TRUE(ListeDevoirsAffichee);
         TVekStringList* l = FicheListeDevoir->ListeDesDevoirs->Liste();
         ASSERT_GT(l->RowCount(), l->FixedRows());
         CliquerLigne(l, l->FixedRows());
         // The number is read back from the list itself, and the verification asks for it again to
         // show that no gesture moved the selection.
         m.Cible = DevoirSelectionneListe();
         ASSERT_NE(m.Cible, 0u);
         TVekStringList* e = FicheListeDevoir->ListeDesEleves->Liste();
         // The rows of the lower list are counted here and compared later with the grade records
         // of the assignment, so the list shows one row for each.
         m.Verifie = static_cast<uint32_t>(e->RowCount() - e->FixedRows());
         // Every gesture that writes elsewhere: a double-click, Suppr, Entrée, a drag out.
         DoubleCliquerLigne(l, l->FixedRows());
         QTest::keyClick(l, Qt::Key_Delete);
         QTest::keyClick(l, Qt::Key_Return);
         GlisserSousLaListe(l, l->FixedRows());
         DoubleCliquerLigne(e, e->FixedRows());
         QTest::keyClick(e, Qt::Key_Delete);
         GlisserSousLaListe(e, e->FixedRows());
       },
       [](Marche& m) {
         EXPECT_EQ(m.Verifie, NotesDuDevoir(m.Cible).size());
         EXPECT_EQ(DevoirSelectionneListe(), m.Cible);
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_EQ(m.DialoguesVus, 0);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Relevé › un élève choisi", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherNotesReleveNotes"));
         ASSERT_NE(FicheAffichageReleve, nullptr);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, PremiereClasse()));
         TVekStringList* l = FicheListeElevesSelection->ListeElevesSelection->Liste();
         ASSERT_GT(l->RowCount(), l->FixedRows());
         CliquerLigne(l, l->FixedRows());
         // The student is kept from the pick list and used by the verification, which builds the
         // expected title from his record.
         m.Cible = EleveChoisiReleve();
         ASSERT_NE(m.Cible, 0u);
       },
       [](Marche& m) {
         AllerAEnregistrement(TableEleves, m.Cible);
         EXPECT_EQ(ClasseDeLEleve(m.Cible), PremiereClasse());
         // The table is placed again after ClasseDeLEleve, so the name and first names below are
         // read from this student whatever those calls did to its current record.
         AllerAEnregistrement(TableEleves, m.Cible);
         const QString attendu = QStringLiteral("Relevé de notes de ") + TableEleves->Nom.EnQString() + QLatin1Char(' ') +
                                 TableEleves->Prenoms.EnQString();
         EXPECT_EQ(FicheAffichageReleve->PanelTitreReleve->Caption(), attendu);
         EXPECT_TRUE(FicheAffichageReleve->ListeReleve->isVisible());
         EXPECT_TRUE(FicheAffichageReleve->CadreAppreciation->isVisible());
       }},
      {"Relevé › appréciation tapée", {"appréciations"},
       [](Marche& m) {
         // The student chosen by the row before is still selected; nothing is clicked again in the
         // pick list.
         m.Cible = EleveChoisiReleve();
         ASSERT_NE(m.Cible, 0u);
         m.Frappes = {QStringLiteral("Bon trimestre")};
         m.Remplacer = true;
         TVekStringList* c = FicheAffichageReleve->CadreAppreciation;
         DoubleCliquerLigne(c, 1);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         EXPECT_EQ(TexteAppreciationReleve(m.Cible), QStringLiteral("Bon trimestre")) << Messages(m);
         const uint32_t a = AppreciationReleve(m.Cible);
         ASSERT_NE(a, 0u);
         const Ecart& e = m.Changes("appréciations");
         // The generated school may already have a comment for this student and period, so the
         // typing may add or modify. In both cases the record concerned must be the one
         // AppreciationReleve finds.
         EXPECT_TRUE(e.Ajoutes == std::set<uint32_t>{a} || e.Modifies == std::set<uint32_t>{a}) << Decrire(e);
         EXPECT_EQ(e.Ajoutes.size() + e.Modifies.size(), 1u);
       }},
      {"Relevé › appréciation glissée hors du cadre", {"appréciations"},
       [](Marche& m) {
         const uint32_t eleve = EleveChoisiReleve();
         m.Verifie = eleve;
         // The record is found before the drag, since it can no longer be looked up once deleted.
         // The previous row has just written a comment, so there is one to remove.
         m.Cible = AppreciationReleve(eleve);
         ASSERT_NE(m.Cible, 0u);
         GlisserSousLaListe(FicheAffichageReleve->CadreAppreciation, 1);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("appréciations").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_TRUE(m.Changes("appréciations").Modifies.empty());
         EXPECT_TRUE(TexteAppreciationReleve(m.Verifie).isEmpty());
       }},
      {"Fiche service › Fermer la fiche", {},
       [](Marche&) {
         ASSERT_NE(FicheService, nullptr);
         FicheService->show();
         // The window is given time to appear, because the button must be clicked on a window that
         // is really shown.
         Attendre(10);
         ASSERT_TRUE(FicheService->isVisible());
         QTest::mouseClick(FicheService->BtnFixerFiche, Qt::LeftButton);
       },
       [](Marche&) {
         EXPECT_FALSE(FicheService->isVisible());
         QString mode;
         // Closing the card is also remembered in the session's settings, where it must read "0".
         LireParametreSession(QStringLiteral("ModeFicheDetache"), mode);
         EXPECT_EQ(mode, QStringLiteral("0"));
       }},
  };
}

// ---- The teacher's rows ----

// The pick list's first row whose service is (or is not) the logged-in teacher's, with
// assignments, chosen by a click; his own is one he may create in (no heading row).
void ChoisirService(bool Sien) {
  TVekStringList* l = FicheListeServicesSelection->ListeServicesSelection->Liste();
  for (int32_t r = l->FixedRows(); r < l->RowCount(); ++r) {
    CliquerLigne(l, r);
    // The two conditions are compared as truth values, so one loop serves both searches: with Sien
    // false it looks for another teacher's service. The click on the row has already loaded the
    // grid, so the count of columns is this service's. A heading row is refused only for his own
    // services, as no assignment can be created there.
    if ((ChampDuService(ServiceCourantSelection, &TypeService::Professeur) == ProfesseurCourant) == Sien &&
        NombreEnregistrements(ContexteGrille->Colonnes) > 0 && !(Sien && LigneDeTitreSelection()))
      return;
  }
  FAIL() << (Sien ? "aucun service noté de l'enseignant" : "aucun service noté d'un autre professeur");
}

std::vector<Commande> CommandesDeLEnseignant(const std::set<uint32_t>& Siennes) {
  // The set must not be empty, or its first element could not be read; LesNotesDUnEnseignant
  // checks this before calling. The number is copied into the command, which runs after this
  // function has returned.
  const uint32_t classe = *Siennes.begin();
  return {
      {"Enseignant › Notes, ses onglets", {},
       [classe](Marche&) {
         ASSERT_NO_FATAL_FAILURE(OuvrirNotes(classe));
         QAction* parProfesseur = FicheMenus->Element(QStringLiteral("MenuAfficherNotesSaisieProf"));
         ASSERT_NE(parProfesseur, nullptr);
         // The menu item may be hidden or merely disabled; either one closes the way, so the two
         // states are tested together.
         EXPECT_FALSE(parProfesseur->isVisible() && parProfesseur->isEnabled());
       },
       [](Marche&) {
         QTabWidget* o = FicheNotes->OngletNotes;
         EXPECT_FALSE(o->isTabVisible(0));
         EXPECT_TRUE(o->isTabVisible(1));
         EXPECT_TRUE(o->isTabVisible(2));
         // This tab depends on the teacher's role, so it is compared with the session's own flag
         // and the row holds for any teacher.
         EXPECT_EQ(o->isTabVisible(3), EstProfesseurPrincipal);
         EXPECT_FALSE(o->isTabVisible(4));
       }},
      {"Enseignant › service d'un autre, grille en lecture seule", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(ChoisirService(false));
         m.Cible = ServiceCourantSelection;
         // A value is prepared although no field should open: if one did, the typing would be
         // stored and the change would be reported besides the count.
         m.Frappes = {QStringLiteral("8")};
         m.Remplacer = true;
         DoubleCliquerNote(1, 1);
         DoubleCliquer(Grille(), PointGrille(QStringLiteral("NomEleve"), Grille()->FixedRows()));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_FALSE(FicheAffichageNote->BtnCreer->isEnabled());
         // The message depends on whether the options panel is open, a state this row does not
         // set, so the expected text is chosen from it.
         const QString attendu = AfficherParametresGrille
                                     ? QString::fromUtf8("Vous n'êtes pas autorisé à modifier les paramètres de ce service")
                                     : QString::fromUtf8("Vous n'êtes pas autorisé à créer un devoir dans ce service");
         EXPECT_EQ(FicheAffichageNote->SBMessage->text(), attendu);
         EXPECT_FALSE(FicheAffichageNote->PanelMessage->isHidden());
         EXPECT_TRUE(FicheAffichageNote->PanelArrondir->isHidden());
         EXPECT_TRUE(FicheAffichageNote->PanelPonderer->isHidden());
       }},
      {"Enseignant › devoir d'un autre, en visualisation", {},
       [](Marche& m) {
         // The other teacher's service selected by the row before is still shown, and
         // ChoisirService made sure that it has at least one assignment to open.
         OuvrirDevoir(m, 1, [](TFicheDevoir* f) {
           EXPECT_EQ(f->windowTitle(), QStringLiteral("Visualisation d'un devoir"));
           EXPECT_EQ(f->BtnCreerValider->text(), QStringLiteral("Valider"));
           EXPECT_FALSE(f->BtnCreerValider->isEnabled());
           EXPECT_FALSE(f->BtnSupprimer->isVisible());
           EXPECT_FALSE(f->CBDevoirVerrouille->isEnabled());
           EXPECT_FALSE(f->CBDevoirFacultatif->isEnabled());
           EXPECT_FALSE(f->SaisieDateDevoir->isEnabled());
           EXPECT_FALSE(f->LabelProfesseur->isVisible());
           // Neither the coefficient, nor a box, nor the period opens.
           QTest::mouseClick(f->PanelCoeffDevoir, Qt::LeftButton);
           Cocher(f->CBDevoirFacultatif);
           TVekStringList* l = f->ListeDetailDevoir;
           DoubleCliquer(l, QPoint(l->XColonneNommee(QStringLiteral("2")) + 6, l->CellRect(0, 1).top() + 5));
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
           // A click on the disabled Valider must leave the dialog open. OuvrirDevoir then closes
           // it by Annuler, which ends the visit without a change.
           EXPECT_TRUE(f->isVisible());
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_EQ(m.ChoixVus, 0);
       }},
      {"Enseignant › son devoir, coefficient changé", {"devoirs"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(ChoisirService(true));
         // A coefficient other than the assignment's.
         m.Verifie = Devoir(Cellule(1, 1).Devoir).Coefficient == 3 * 256 ? 4 * 256 : 3 * 256;
         m.Frappes = {QString::number(m.Verifie / 256)};
         m.Remplacer = true;
         OuvrirDevoir(m, 1, [](TFicheDevoir* f) {
           EXPECT_EQ(f->windowTitle(), QStringLiteral("Modification d'un devoir"));
           EXPECT_FALSE(f->LabelProfesseur->isVisible());
           QTest::mouseClick(f->PanelCoeffDevoir, Qt::LeftButton);
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         EXPECT_EQ(m.Changes("devoirs").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_EQ(Devoir(m.Cible).Coefficient, m.Verifie);
       }},
      {"Enseignant › Créer un devoir dans son service", {"devoirs", "devoirs des services"},
       [](Marche& m) {
         // His own service, chosen by the row before, is still selected, and its number is what
         // the new assignment is compared with.
         m.Cible = ServiceCourantSelection;
         ASSERT_TRUE(FicheAffichageNote->BtnCreer->isEnabled());
         m.Dialogue = [](QDialog* d) {
           auto* f = dynamic_cast<TFicheDevoir*>(d);
           if (f == nullptr) return d->reject();
           EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Création d'un devoir"));
           // The dialog is validated as it opens, so the new assignment is made from the values it
           // proposes.
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
         };
         QTest::mouseClick(FicheAffichageNote->BtnCreer, Qt::LeftButton);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("devoirs");
         // This must be fatal: the next checks read the first element of the set of additions,
         // which has to exist.
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Messages(m);
         EXPECT_TRUE(e.Modifies.empty());
         EXPECT_EQ(Devoir(*e.Ajoutes.begin()).Service, m.Cible);
         EXPECT_EQ(ChampDuService(m.Cible, &TypeService::Professeur), ProfesseurCourant);
         // An assignment needs its link to the service as well as its own record, or it would
         // belong to no period; one of each is expected.
         EXPECT_EQ(m.Changes("devoirs des services").Ajoutes.size(), 1u);
       }},
      {"Enseignant › Saisie par groupe, ses services seuls ouverts", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OngletNotes(2));
         ASSERT_EQ(ListeRessourceCourante, 4);
         TVekStringList* g = FicheListeGroupes->ListeGroupes->Liste();
         ASSERT_GT(g->RowCount(), g->FixedRows()) << "aucun groupe offert";
         CliquerLigne(g, g->FixedRows());
         TVekStringList* l = FicheListeServicesSelection->ListeServicesSelection->Liste();
         ASSERT_GT(l->RowCount(), l->FixedRows()) << "aucun service offert";
         for (int32_t r = l->FixedRows(); r < l->RowCount(); ++r) {
           CliquerLigne(l, r);
           const bool sien = ChampDuService(ServiceCourantSelection, &TypeService::Professeur) == ProfesseurCourant;
           // The button must follow the owner of each service as the selection moves, so it is
           // tested on every row and not just on the first. A heading row stays closed even when
           // the service is his.
           EXPECT_EQ(FicheAffichageNote->BtnCreer->isEnabled(), sien && !LigneDeTitreSelection())
               << "service " << ServiceCourantSelection;
           m.Verifie += sien ? 0 : 1;
           // The typing is tried once, on the first service of another teacher that has a column
           // to click; m.Cible, still 0 until then, marks that it has not been done.
           if (!sien && NombreEnregistrements(ContexteGrille->Colonnes) > 0 && m.Cible == 0) {
             m.Cible = ServiceCourantSelection;
             m.Frappes = {QStringLiteral("5")};
             DoubleCliquerNote(1, 1);
           }
         }
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
  };
}

// ---- The second school's untidy cases ----

// The grid row (from 1) of a student and the column (from 1) of an assignment shown, 0 when not.
uint32_t LigneDeLEleve(uint32_t Eleve) {
  // The row is searched for because it depends on the current sort. A number obtained here is no
  // longer valid once the grid is sorted again or another service is shown.
  for (uint32_t l = 1; l <= NombreEnregistrements(ContexteGrille->Lignes); ++l)
    if (Cellule(l, 1).Eleve == Eleve) return l;
  return 0;
}
uint32_t ColonneDuDevoir(uint32_t Devoir) {
  // Any row would do, since the column alone decides the assignment; row 1 is passed because
  // Cellule needs one.
  for (uint32_t n = 1; n <= NombreEnregistrements(ContexteGrille->Colonnes); ++n)
    if (Cellule(1, n).Devoir == Devoir) return n;
  return 0;
}
TypeDate DateDuDevoir(uint32_t Devoir) {
  AllerAEnregistrement(TableDevoirs, Devoir);
  return TableDevoirs->Date;
}

// A grade typed in a student's cell of an assignment shown: stored for that student and that
// assignment, the only grade that moved.
void VerifierNoteTapee(const Marche& M, const CelluleNote& C, ValeurNote Note) {
  // The two checks complete each other: the cell holds the value typed, and exactly one record
  // moved, so no other student or assignment was touched. A typed grade can add a record or modify
  // the one already there.
  EXPECT_EQ(Valeur(C), Note) << Messages(M);
  const Ecart& e = M.Changes("notes");
  EXPECT_EQ(e.Ajoutes.size() + e.Modifies.size(), 1u) << Decrire(e);
  EXPECT_TRUE(e.Supprimes.empty());
}

// The grade grid of a class in trimester 1 on the class's service that holds the student's row
// and an assignment the test accepts; the student and the assignment kept in the cell.
void OuvrirNotesDeLEleve(uint32_t Classe, uint32_t Eleve, const std::function<bool(uint32_t)>& Devoir, CelluleNote& C) {
  ASSERT_NO_FATAL_FAILURE(OuvrirNotes(Classe));
  TVekStringList* services = FicheListeServicesSelection->ListeServicesSelection->Liste();
  for (int32_t r = services->FixedRows(); r < services->RowCount(); ++r) {
    CliquerLigne(services, r);
    // A service of the class may not include this student, for instance when it is given to a
    // group. Its assignments are then not examined.
    if (LigneDeLEleve(Eleve) == 0) continue;
    for (uint32_t n = 1; n <= NombreEnregistrements(ContexteGrille->Colonnes); ++n) {
      const uint32_t d = Cellule(1, n).Devoir;
      if (Devoir(d)) {
        // The function returns with this service still selected, so the caller can turn the
        // student and assignment back into a row and a column of the grid shown.
        C = {Eleve, d};
        return;
      }
    }
  }
  FAIL() << "aucun devoir de la classe " << Classe << " pour l'élève " << Eleve;
}

// NOTES › Saisie par groupe: the group, trimester 1 and the pick list's first service, by clicks.
void OuvrirNotesDuGroupe(uint32_t Groupe) {
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherNotesSaisieGroupe"));
  ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(Groupe));
  // The period is chosen when its selector is shown; otherwise there is no list to use and the
  // screen is taken as it stands.
  if (SelecteurPeriodeAffiche) {
    ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, QStringLiteral("Trimestre 1")));
  }
  CliquerLigne(FicheListeServicesSelection->ListeServicesSelection->Liste(),
               FicheListeServicesSelection->ListeServicesSelection->Liste()->FixedRows());
}

// The choir's grid sorted on "Moyenne nette" by its sort cursor: the display row of the member
// who joined after the first assignment, between two other rows, and the column of that assignment.
void TrierLeChoeurAutourDuMembreArrive(const CasDeLEcoleReelle& Cas, uint32_t& Ligne, uint32_t& Colonne) {
  ASSERT_NO_FATAL_FAILURE(OuvrirNotesDuGroupe(Cas.Groupe));
  GlisserTri(FicheAffichageNote->ListeEleves, QStringLiteral("MoyNetteEleve"));
  ASSERT_EQ(FicheAffichageNote->ListeEleves->ColonneTri(1), QStringLiteral("MoyNetteEleve"));
  // The row is looked up after the sort, since the sort decides it. Both results hold as long as
  // the grid keeps this order and this service.
  Ligne = LigneDeLEleve(Cas.EleveTardif);
  Colonne = ColonneDuDevoir(Cas.PremierDevoirDuGroupe);
  ASSERT_GT(Colonne, 0u) << "le premier devoir n'est pas dans la grille";
  // A row above and a row below are both required: the callers type on one side of the grey cell
  // and expect to arrive on the other. A member in first or last place would make those tests
  // meaningless.
  ASSERT_GT(Ligne, 1u) << "le membre arrivé n'est pas au milieu de la grille";
  ASSERT_LT(Ligne, NombreEnregistrements(ContexteGrille->Lignes)) << "le membre arrivé n'est pas au milieu de la grille";
}

// "NOM Prénom n'est pas concerné par ce devoir."
QString NonConcerne(uint32_t Eleve) {
  // NomPrenomEleve writes the name of the current student, so TableEleves is placed on him first.
  AllerAEnregistrement(TableEleves, Eleve);
  QString nom;
  NomPrenomEleve(nom);
  return nom + QString::fromUtf8(" n'est pas concerné par ce devoir.");
}

// The display row (from 1) under an in-place field of the grade grid, and the row highlighted.
uint32_t LigneSousLeChamp(const QWidget* Champ) {
  // The field's centre is used, so a border slightly over the next cell does not count for that
  // row. With one fixed row, grid row 3 becomes display row 3 - 1 + 1 = 3. A point on the heading
  // or outside the cells gives 0, which equals no student's row.
  int32_t c = -1, r = -1;
  const QPoint centre = Champ->geometry().center();
  Grille()->MouseToCell(centre.x(), centre.y(), c, r);
  return r >= Grille()->FixedRows() ? static_cast<uint32_t>(r - Grille()->FixedRows() + 1) : 0;
}
uint32_t LigneSurlignee() {
  TVekSortedStringList* l = FicheAffichageNote->ListeEleves;
  // Several selected rows give 0, like none at all: the highlighted row has a meaning here only
  // when there is exactly one.
  return l->NombreLignesSelectionnees() == 1 ? l->LigneSelectionnee(1) : 0;
}

std::vector<Commande> CommandesDesCasReels(const Ecole& E) {
  // These are static because the gestures and verifications run after this function has returned,
  // and because a verification reads what its gesture found. The lambdas can use them without
  // capturing them.
  static CasDeLEcoleReelle cas;
  static CelluleNote cellule;
  static uint32_t ligneGrise = 0, colonneGrise = 0;
  // The row under each field as it opened, and whether it was the highlighted one.
  static std::vector<std::pair<uint32_t, bool>> champs;
  // The cases are copied again on each call, so the commands work with the record numbers of the
  // school just passed and not with those of an earlier one.
  cas = E.Cas;
  return {
      // A grey cell in the middle of a sorted grid: a click names its student in the status bar; a
      // double-click opens no field on him nor on the next row, says why; a grade typed then
      // goes nowhere.
      {"Chœur › la cellule grise du membre arrivé, au milieu de la grille triée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(TrierLeChoeurAutourDuMembreArrive(cas, ligneGrise, colonneGrise));
         // The value is prepared in case a field opens in spite of the rule: it would then be
         // typed and stored, and the error would be visible in the grades too.
         m.Frappes = {QStringLiteral("18")};
         const QPoint point = PointGrille(ColonneDevoir(colonneGrise), Grille()->FixedRows() + static_cast<int32_t>(ligneGrise) - 1);
         // The click and the double-click are sent separately here, so the state between them can
         // be checked: the click alone fills the status bar and gives no message.
         QTest::mouseClick(Grille()->viewport(), Qt::LeftButton, {}, point);
         EXPECT_EQ(FicheAffichageNote->StatusBarInfos->Caption(), NonConcerne(cas.EleveTardif));
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         QTest::mouseDClick(Grille()->viewport(), Qt::LeftButton, {}, point);
         // The pause lets a field that would open late appear before the keys are sent straight to
         // the grid.
         Attendre(20);
         TaperAzerty(Grille(), QStringLiteral("18"));
         QTest::keyClick(Grille(), Qt::Key_Return);
         // The sort by name is restored, because the rows share one grid and the next one starts
         // from it.
         GlisserTri(FicheAffichageNote->ListeEleves, QStringLiteral("NomEleve"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 0) << "un champ s'ouvre";
         ASSERT_EQ(m.Interaction->Messages.size(), 1u) << Messages(m);
         EXPECT_EQ(m.Interaction->Messages[0], NonConcerne(cas.EleveTardif));
       }},
      // Entrée down the column: the row above him, then the row under him; his cell is passed
      // over, and each field opens on the highlighted row.
      {"Chœur › Entrée descend la colonne par-dessus la cellule grise", {"notes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(TrierLeChoeurAutourDuMembreArrive(cas, ligneGrise, colonneGrise));
         // The list is static and would keep the fields of an earlier run.
         champs.clear();
         // The row is measured as each field opens, since the highlight moves on with the next
         // one. The pair tells where the field is and whether the highlighted row is the same.
         m.AuChamp = [](QWidget* Champ) { champs.emplace_back(LigneSousLeChamp(Champ), LigneSousLeChamp(Champ) == LigneSurlignee()); };
         m.Frappes = {QStringLiteral("15"), QStringLiteral("16")};
         m.Remplacer = true;
         // The two students are kept now, while the grid is in this order. The gesture ends by
         // sorting by name again, after which the rows above and below the grey cell hold other
         // students.
         m.Cible = Cellule(ligneGrise - 1, colonneGrise).Eleve;
         m.Verifie = Cellule(ligneGrise + 1, colonneGrise).Eleve;
         // If the grey cell is on row 4, "15" goes to row 3 and Entrée must then open row 5 for
         // "16", without stopping on row 4.
         DoubleCliquerNote(ligneGrise - 1, colonneGrise);
         GlisserTri(FicheAffichageNote->ListeEleves, QStringLiteral("NomEleve"));
       },
       [](Marche& m) {
         // At least two, because validating the second grade can open a further field below it.
         // The first two are the ones that show the grey cell being passed over.
         ASSERT_GE(champs.size(), 2u) << Messages(m);
         EXPECT_EQ(champs[0], std::make_pair(ligneGrise - 1, true));
         EXPECT_EQ(champs[1], std::make_pair(ligneGrise + 1, true));
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         EXPECT_EQ(Valeur({m.Cible, cas.PremierDevoirDuGroupe}), 15 * 256);
         EXPECT_EQ(Valeur({m.Verifie, cas.PremierDevoirDuGroupe}), 16 * 256);
         // A grade stored for him would mean that the walk stopped on his cell; his cell must
         // still be empty.
         EXPECT_EQ(Valeur({cas.EleveTardif, cas.PremierDevoirDuGroupe}), NoteSansResultat);
         const Ecart& e = m.Changes("notes");
         EXPECT_EQ(e.Ajoutes.size() + e.Modifies.size(), 2u) << Decrire(e);
         EXPECT_TRUE(e.Supprimes.empty());
       }},
      {"Chœur › l'élève arrivé après le premier devoir, noté à ce devoir", {"notes", "devoirs des services"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirNotesDuGroupe(cas.Groupe));
         const uint32_t colonne = ColonneDuDevoir(cas.PremierDevoirDuGroupe);
         ASSERT_GT(LigneDeLEleve(cas.EleveTardif), 0u) << "l'élève arrivé n'est pas dans la grille";
         ASSERT_GT(colonne, 0u) << "le premier devoir n'est pas dans la grille";
         // The assignment's header: in "Modification d'un devoir", the period cell of the late
         // member's class part, the period shown picked in the pick list, "Valider".
         m.Choix = [&m](TFicheSelection* f, int) {
           // LigneChoix gives 0 when the period is not in the list. The failure is then recorded
           // and the list cancelled, so the dialog behind it can still be finished.
           const int32_t r = LigneChoix(true, static_cast<uint32_t>(PeriodeCourante));
           if (r == 0) {
             ADD_FAILURE() << "la période affichée n'est pas offerte";
             return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           }
           m.Choisi = static_cast<uint32_t>(PeriodeCourante);
           CliquerChoix(r);
           QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
         };
         OuvrirDevoir(m, colonne, [&m](TFicheDevoir* f) {
           EXPECT_EQ(f->windowTitle(), QStringLiteral("Modification d'un devoir"));
           const uint32_t classe = ClasseDeLEleve(cas.EleveTardif);
           // The size of the list stands for "not found", since no valid index can equal it. The
           // assertion after the loop relies on this before the index is used.
           std::size_t rang = f->Paires.size();
           for (std::size_t i = 0; i < f->Paires.size(); ++i) {
             AllerAEnregistrement(TableServices, f->Paires[i].Service);
             if (TableServices->Classe == classe) rang = i;
           }
           ASSERT_LT(rang, f->Paires.size()) << "pas de partie de la classe de l'élève arrivé";
           m.Verifie = f->Paires[rang].Service;
           // The assignment has no period for this class part yet, which is why the student's cell
           // is closed. Choosing one is what creates the link and opens the cell.
           EXPECT_EQ(f->Paires[rang].Periode, 0u);
           TVekStringList* l = f->ListeDetailDevoir;
           // The pairs and the rows of the detail list follow the same order, so pair 0 is the
           // first row after the fixed ones and pair rang is rang rows further down.
           DoubleCliquer(l, QPoint(l->XColonneNommee(QStringLiteral("2")) + 6,
                                   l->CellRect(0, l->FixedRows() + static_cast<int32_t>(rang)).top() + 5));
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
           EXPECT_FALSE(f->isVisible()) << "le dialogue reste ouvert";
         });
         // His cell, "14".
         const uint32_t ligne = LigneDeLEleve(cas.EleveTardif);
         ASSERT_GT(ligne, 0u);
         ASSERT_EQ(ColonneDuDevoir(cas.PremierDevoirDuGroupe), colonne);
         m.Frappes = {QStringLiteral("14")};
         m.Remplacer = true;
         DoubleCliquerNote(ligne, colonne);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.ChoixVus, 1);
         // The one new link: the first assignment, his class part, the period picked.
         const Ecart& liens = m.Changes("devoirs des services");
         // The links of the other class parts must stay as they were: the period is added for his
         // part and takes nothing from the others.
         EXPECT_TRUE(liens.Modifies.empty() && liens.Supprimes.empty()) << Decrire(liens);
         EXPECT_EQ(liens.Ajoutes.size(), 1u) << Decrire(liens) << Messages(m);
         // A plain condition is used and not an assertion, so the checks on the field and on the
         // grade still run when the link is wrong.
         if (liens.Ajoutes.size() == 1) {
           AllerAEnregistrement(TableRelationsDevoirService, *liens.Ajoutes.begin());
           EXPECT_EQ(TableRelationsDevoirService->Devoir, cas.PremierDevoirDuGroupe);
           EXPECT_EQ(TableRelationsDevoirService->Service, m.Verifie);
           EXPECT_EQ(TableRelationsDevoirService->Periode, m.Choisi);
         }
         EXPECT_EQ(m.ChampsVus, 1) << "la cellule ne s'ouvre pas";
         // His grade, the only grade of any student that moved.
         VerifierNoteTapee(m, {cas.EleveTardif, cas.PremierDevoirDuGroupe}, 14 * 256);
       }},
      {"Notes › l'élève qui a changé de classe, noté dans la nouvelle après la date", {"notes"},
       [](Marche& m) {
         // The comparison is strict: an assignment on the very day of the change is not taken,
         // which leaves no doubt that he was already in the new class.
         ASSERT_NO_FATAL_FAILURE(OuvrirNotesDeLEleve(
             cas.ClasseRejointe, cas.EleveDeplace, [](uint32_t d) { return DateDuDevoir(d) > cas.DateDuChangement; }, cellule));
         m.Frappes = {QStringLiteral("17")};
         m.Remplacer = true;
         // The student and the assignment are turned back into a row and a column at the last
         // moment, in the grid that OuvrirNotesDeLEleve left open.
         DoubleCliquerNote(LigneDeLEleve(cellule.Eleve), ColonneDuDevoir(cellule.Devoir));
       },
       [](Marche& m) { VerifierNoteTapee(m, cellule, 17 * 256); }},
  };
}

}  // namespace

// The head of establishment gives every command of the grade screens once: the grade cells
// and their special grades, the options of the service, the assignment dialog opened on an
// assignment, the service pick list in each resource list, the statement and the assignment list.
void CommandesDesEcrans::LesNotesEtLesDevoirs() {
  // If the program does not start, the commands are not run at all, since they would act on
  // windows that do not exist.
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  Parcourir(CommandesDesNotes(Donnees), interaction);
}
// The same scenario runs on both schools. The second fixture calls a method of the first, so what
// differs between the two runs is the data they supply, and the commands must not assume record
// numbers of either.
TEST_F(CommandesDesEcrans, LesNotesEtLesDevoirs) { LesNotesEtLesDevoirs(); }
TEST_F(CommandesDeLEcoleReelle, LesNotesEtLesDevoirs) { LesNotesEtLesDevoirs(); }

// A teacher sees the grade screens of his classes: every service of the class is listed, but
// only his own open their cells, their options and their assignments to changes.
void CommandesDesEcrans::LesNotesDUnEnseignant() {
  ASSERT_NO_FATAL_FAILURE(Lancer({true, Donnees.Enseignant, QStringLiteral("SECRET")}));
  ASSERT_GT(ProfesseurCourant, 1u);
  // CommandesDeLEnseignant reads the first of these classes without testing for one, so the set
  // must be checked here, before the call.
  ASSERT_FALSE(Donnees.ClassesEnseignant.empty());
  Parcourir(CommandesDeLEnseignant(Donnees.ClassesEnseignant), interaction);
}
TEST_F(CommandesDesEcrans, LesNotesDUnEnseignant) { LesNotesDUnEnseignant(); }
TEST_F(CommandesDeLEcoleReelle, LesNotesDUnEnseignant) { LesNotesDUnEnseignant(); }

// The second school's own cases, through the grade grids: the member who joined the choir after
// its first assignment, the student who joined a class in the middle of the trimester.
void CommandesDesEcrans::LesCasDeLEcoleReelle() {
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  // These commands need a school that has such a student. A number of 0 would send the searches
  // after nobody, which is why this scenario is declared for the second fixture alone.
  ASSERT_NE(Donnees.Cas.EleveTardif, 0u);
  Parcourir(CommandesDesCasReels(Donnees), interaction);
}
TEST_F(CommandesDeLEcoleReelle, LesCasDeLEcoleReelle) { LesCasDeLEcoleReelle(); }
