// The student record and its tabs: identity and schooling, guardians, previous year, absences,
// and the pick-and-edit dialogs they open.

#include "MarcheDesCommandes.h"

#include "EcnAffAbsence.h"
#include "EcnAffAnneePrecedente.h"
#include "EcnAffDonneeEleve.h"
#include "EcnAffInfosEleve.h"
#include "EcnAffInfosEleveIdent.h"
#include "EcnAffInfosEleveResp.h"
#include "EcnChoixDate.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstSelection.h"
#include "EcnMenus.h"
#include "EcnSelection.h"
#include "KalAbsence.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalLieu.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalMotifDAbsence.h"
#include "KalNoteDEleve.h"
#include "KalPays.h"
#include "KalProfesseur.h"
#include "KalRelationMatiereEleve.h"
#include "KalResponsable.h"
#include "KalSequenceAbsence.h"
#include "KalSituation.h"
#include "KalTelephoneEleve.h"
#include "Saisies.h"
#include "TableInd.h"
#include "VCLListe.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace commandes;

namespace {

// The students the rows work on, one with grades and the one of no class, and the birthplace
// the rows create.
uint32_t note = 0, sansClasse = 0, lieu = 0;

// A student who has grades.
uint32_t EleveNote() {
  // The student comes from the first record of the grades table in the order of index 0.
  // StatutTable tells whether that move found a record, so it is tested before the record is read;
  // with no grades at all the answer is 0, a number the rows then cannot use as a student.
  PremierEnregistrement(TableNotesDEleve, 0);
  return StatutTable > 0 ? TableNotesDEleve->Eleve : 0;
}

// Moves the students table to record n and hands back a copy of it. The copy matters: a row can
// keep the student as he was while later calls move the same table elsewhere. The outcome of the
// move is not tested, so n has to be the number of a stored student, and a caller must not count
// on the table staying where it was before.
TypeEleve Eleve(uint32_t n) {
  AllerAEnregistrement(TableEleves, n);
  return *TableEleves;
}

// The record's position in the order of one of its table's indexes (from 1), 0 when absent.
int32_t Position(void* Table, int Index, uint32_t Enregistrement) {
  // Found by walking the index from its first record and counting: a record that comes third in
  // index order gives 3. The count starts at 0 and is raised before the comparison, which keeps 0
  // free to mean that the walk ended without meeting the record.
  int32_t p = 0;
  for (PremierEnregistrement(Table, Index); StatutTable > 0; EnregistrementSuivant(Table, Index)) {
    ++p;
    // On a match the walk stops here, so the table is left on the record looked for.
    if (NumeroEnregistrement(Table) == Enregistrement) return p;
  }
  return 0;
}

// The students tab, the student highlighted in the list, the record on that page.
void OuvrirFiche(uint32_t Numero, int Page) {
  // A fatal assertion leaves just the function it stands in. Each step is therefore wrapped here,
  // and the callers wrap this helper in their turn; without that a row would go on clicking in a
  // page that did not open.
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesFiche"));
  ASSERT_NE(FicheAffichageInfosEleve, nullptr);
  ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeEleves, Numero));
  QTabBar* onglets = FicheAffichageInfosEleve->OngletInfosEleve->tabBar();
  // The tab is clicked at its centre as a user would do it, rather than set by code, so the page
  // change goes through the same events. The assertion below then proves that the click landed on
  // the wanted tab.
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(Page).center());
  ASSERT_EQ(FicheAffichageInfosEleve->OngletInfosEleve->currentIndex(), Page);
}
// Page 0 of the record is the identity page. Its window pointer is checked after the opening
// because the identity rows reach their panels and buttons through it.
void OuvrirIdentite(uint32_t Numero) {
  ASSERT_NO_FATAL_FAILURE(OuvrirFiche(Numero, 0));
  ASSERT_NE(FicheAffichageInfosEleveIdent, nullptr);
}

// The student's record on that page, the row's target.
void SurLaFiche(Marche& M, uint32_t Numero, int Page = 0) {
  // The target is noted before the page opens, since the checks that run after the command read it
  // from M.Cible, EleveSeulModifie among them.
  M.Cible = Numero;
  if (Page == 0)
    ASSERT_NO_FATAL_FAILURE(OuvrirIdentite(Numero));
  else
    ASSERT_NO_FATAL_FAILURE(OuvrirFiche(Numero, Page));
}

// Visibility is required first so that a hidden widget fails here under its own name, instead of
// showing up later as an edit that did not happen. The double-click goes to the widget's centre.
void DoubleCliquer(QWidget* W) {
  ASSERT_TRUE(W->isVisible()) << W->objectName().toStdString();
  QTest::mouseDClick(W, Qt::LeftButton, {}, W->rect().center());
}

// The grid row of a student in the student list.
int32_t LigneEleve(uint32_t n) { return LigneGrille(FicheListeEleves, n); }

// A double-click on a cell of the student list, the column by name.
void DoubleCliquerEleve(uint32_t Numero, const char* Colonne) {
  // The row and the column are both looked up at the moment of the click, since sorting, renaming
  // or a change of columns by an earlier row can move them. A student who is not listed gives row
  // 0 and an unknown column gives a negative x; both stop the helper before it clicks anywhere.
  TVekStringList* l = FicheListeEleves->Liste->Liste();
  const int32_t ligne = LigneEleve(Numero);
  ASSERT_GT(ligne, 0);
  const int x = l->XColonneNommee(QString::fromLatin1(Colonne));
  ASSERT_GE(x, 0) << Colonne;
  // A plain click on the row comes first, so the double-click falls on a student who has already
  // been clicked, as it does when a user picks him and then edits a cell.
  CliquerLigne(l, ligne);
  // x is the left edge of the column; ten pixels further the pointer is inside the cell and off
  // the border it shares with the column before.
  DoubleCliquerLigne(l, ligne, x + 10);
}

// A double-click on the subject of an option (its rank from 1).
void DoubleCliquerOption(TVekStringList* L, int32_t Rang) {
  // Ranks count from 1 and grid rows from 0 with the fixed rows first: with one fixed row, rank 1
  // is row 1 and rank 3 is row 3. The x of the click is the centre of column 2.
  const int32_t ligne = L->FixedRows() + Rang - 1;
  DoubleCliquerLigne(L, ligne, L->CellRect(2, ligne).center().x());
}

// The pick list, the first time it shows: its row (from 1) clicked, then "Valider"; closed after.
std::function<void(TFicheSelection*, int)> ChoisirLigne(int32_t Ligne) {
  // The row number is captured by value because the function returned here runs later, when the
  // list opens. Fois is the number of times the list has shown: from the second time on it is
  // cancelled, so a list that opens again after the choice does not get the same choice over and
  // over.
  return [Ligne](TFicheSelection* f, int Fois) {
    if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
    CliquerChoix(Ligne);
    QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
  };
}

// The pick list of subjects, the first time it shows: the first subject other than the reserved
// one, kept in Choisi, then "Valider"; closed after.
std::function<void(TFicheSelection*, int)> ChoisirMatiere(Marche& M) {
  // M is captured by reference since the choice is written back to it, so the Marche passed in has
  // to outlive the function returned. As in ChoisirLigne, a second showing is just cancelled.
  return [&M](TFicheSelection* f, int Fois) {
    if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
    // AllerALigne has to succeed before TableSelection is read, as it is what brings that table to
    // row r; the order of the two conditions is needed. Numbers 0 and 1 are passed over, so the
    // first row with a number of 2 or more is taken.
    for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection(); ++r)
      if (FicheSelection->AllerALigne(r) && TableSelection->Numero > 1) {
        // The number is noted while TableSelection still stands on the row, before the clicks. The
        // row's check later compares it with what was stored for the student.
        M.Choisi = static_cast<uint32_t>(TableSelection->Numero);
        CliquerChoix(r);
        return QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
      }
    // With nothing to pick the failure is recorded and the list is still cancelled; left open, it
    // would stand in the way of the rows that follow.
    ADD_FAILURE() << "aucune matière offerte";
    QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
  };
}

// The text typed in the panel's in-place field, in place of its own.
void TaperDans(Marche& M, QWidget* Panneau, const QString& Texte) {
  // The text and the replace flag are set before the double-click, because the field opens as a
  // result of it and the text must be ready by then. The queue is replaced, not added to, so
  // nothing left by an earlier edit gets typed.
  M.Frappes = {Texte};
  M.Remplacer = true;
  ASSERT_NO_FATAL_FAILURE(DoubleCliquer(Panneau));
}

// The text typed in a cell of the student list, in place of its own, the student the target.
void TaperDansLaListe(Marche& M, uint32_t Numero, const char* Colonne, const QString& Texte) {
  // The same preparation as TaperDans, for a cell of the list. It also sets the target, which
  // TaperDans leaves to its caller, so the row's check can use M.Cible straight away.
  M.Cible = Numero;
  M.Frappes = {Texte};
  M.Remplacer = true;
  ASSERT_NO_FATAL_FAILURE(DoubleCliquerEleve(Numero, Colonne));
}

// The grid row of a student in the student pick list beside the class list, 0 when not listed.
int32_t LigneDansLeChoix(uint32_t Numero) {
  // The students are read in the order of the list's rows, so a position in this vector converts
  // directly into a grid row. Each call takes a fresh copy: a row that adds or removes a student
  // gets the new state when it asks again.
  const std::vector<uint32_t> eleves = ElevesListeSelection();
  const auto i = std::find(eleves.begin(), eleves.end(), Numero);
  if (i == eleves.end()) return 0;
  // The index from 0 is moved past the fixed rows: with two of them, the third student has index 2
  // and stands on row 4. A listed student cannot give 0 as long as the list has a fixed row, which
  // leaves 0 for the absent one.
  return FicheListeElevesSelection->ListeElevesSelection->Liste()->FixedRows() + static_cast<int32_t>(i - eleves.begin());
}

// A combo box's item clicked in its open list (the box may show no item yet).
void CliquerDansLaListe(QComboBox* Boite, const QString& Texte) {
  // findText gives -1 when no item has exactly this text, and the helper stops there with the text
  // in the message rather than opening a list it cannot use.
  const int i = Boite->findText(Texte);
  ASSERT_GE(i, 0) << Texte.toStdString();
  Boite->showPopup();
  QAbstractItemView* v = Boite->view();
  // The item is scrolled into view first, as a long list may have it outside the visible part and
  // its rectangle would then be out of reach of a click.
  v->scrollTo(v->model()->index(i, 0));
  // visualRect is expressed in the coordinates of the viewport, so the click is sent to the
  // viewport and not to the view around it. The short wait that follows lets the choice take
  // effect before the current index is read.
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(i, 0)).center());
  Attendre(10);
  ASSERT_EQ(Boite->currentIndex(), i);
}

// The dialog as a select-or-edit one; any other is rejected, and null.
TFicheListeSelection* ListeDuDialogue(QDialog* D) {
  // EXPECT is used because gtest's fatal assertions cannot stand in a function that returns a
  // value. The null result takes their place: each caller tests it and leaves. A dialog of another
  // class is rejected here, so it does not stay open and block the command that opened it.
  auto* f = dynamic_cast<TFicheListeSelection*>(D);
  EXPECT_NE(f, nullptr) << D->metaObject()->className();
  if (f == nullptr) D->reject();
  return f;
}

// The texts typed on the dialog's creation row.
TFicheListeSelection* CreerDans(Marche& M, QDialog* D, std::deque<QString> Textes) {
  // Common start of CreerEtChoisir and CreerEtFermer. The dialog is still open when it is
  // returned, and the caller must close it, by a validation or by the cancel button. Null means
  // that it was not a list dialog and has been rejected already.
  TFicheListeSelection* f = ListeDuDialogue(D);
  if (f == nullptr) return nullptr;
  // One text for each field the creation row opens, in the order they open. They have to be in
  // place before the click on the creation row, which starts the edit; the wait after it leaves
  // time for the whole series to be typed.
  M.Frappes = std::move(Textes);
  M.Remplacer = true;
  CliquerCreation(f->ListeSelection->Liste());
  Attendre(20);
  return f;
}

// A value created on the dialog's creation row with the texts typed, then picked and validated.
// Ligne gives the new record's row once it exists (0 when not created).
void CreerEtChoisir(Marche& M, QDialog* D, std::deque<QString> Textes, const std::function<int32_t()>& Ligne) {
  // Ligne is called once CreerDans has returned, not before: the record has no row until its texts
  // have been typed and accepted. Passing the row as a plain number would mean computing it too
  // early, hence the function.
  if (TFicheListeSelection* f = CreerDans(M, D, std::move(Textes))) ValiderLigne(f, Ligne());
}

// Texts typed on the dialog's creation row, then the dialog closed by its cancel button.
void CreerEtFermer(Marche& M, QDialog* D, std::deque<QString> Textes) {
  // Closing with the cancel button and not with a choice lets a row check the creation by itself:
  // a new record can be kept while the student's field stays as it was.
  if (TFicheListeSelection* f = CreerDans(M, D, std::move(Textes))) QTest::mouseClick(f->BtnAnnuler, Qt::LeftButton);
}

// A data row (from 1) of the dialog dragged out of its list, then the dialog closed.
void GlisserDuDialogueEtFermer(QDialog* D, int32_t Ligne) {
  // The row is computed by the caller, with 0 for a record not found. In that case the failure is
  // noted, nothing is dragged, and the dialog is still closed so that the command can end.
  TFicheListeSelection* f = ListeDuDialogue(D);
  if (f == nullptr) return;
  EXPECT_GT(Ligne, 0) << "ligne absente du dialogue";
  TVekStringList* l = f->ListeSelection->Liste();
  // Data rows count from 1 while the grid counts its fixed rows first: with two fixed rows, data
  // row 3 is grid row 4.
  if (Ligne > 0) GlisserHorsDeLaListe(l, l->FixedRows() + Ligne - 1);
  Attendre(10);
  QTest::mouseClick(f->BtnAnnuler, Qt::LeftButton);
}

// The absences page of the student with grades, who has at least one.
void SurLesAbsences(Marche& M) {
  // Absences are on page 2 of the record. The second assertion asks for at least one data row,
  // which the row that creates an absence provides; the rows that use this helper must therefore
  // stay after it, and before the one that drags the absence out.
  ASSERT_NO_FATAL_FAILURE(SurLaFiche(M, note, 2));
  TVekStringList* l = FicheAbsencesEleve->ListeAbsences;
  ASSERT_GT(l->RowCount(), l->FixedRows());
}

// The student's first absence in the list (the earliest), as it stands.
TypeAbsence PremiereAbsence(uint32_t Eleve) {
  // The whole table is scanned by record number, and the start dates are compared, so the result
  // does not depend on any index. With no absence for the student the returned record is all
  // zeros.
  TypeAbsence premiere{};
  // Numbers without a stored record give null and are skipped. A zero Eleve in premiere means that
  // nothing was kept yet, so the first absence of the student is taken whatever its date; after
  // that a strictly earlier start is needed, and of two absences with the same start the lower
  // number stays.
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableAbsences); ++n)
    if (const auto* r = static_cast<const TypeAbsence*>(EnregistrementStocke(TableAbsences, n));
        r != nullptr && static_cast<uint32_t>(r->Eleve) == Eleve && (premiere.Eleve == 0 || r->Debut < premiere.Debut))
      premiere = *r;
  return premiere;
}

// A double-click on a cell of the first absence, the column by name.
void DoubleCliquerAbsence(const char* Colonne) {
  // The row is the first one after the fixed rows. Column names in this list are digits in text
  // form: the rows below use "2" for the start time, "3" for the end date, "4" for the end time,
  // "5" for the reason and "7" for the half-days.
  TVekStringList* l = FicheAbsencesEleve->ListeAbsences;
  DoubleCliquerLigne(l, l->FixedRows(), l->XColonneNommee(QString::fromLatin1(Colonne)) + 10);
}

// Texts typed on the creation row of the dialog the click opens, then the dialog closed by its
// cancel button.
void CreerPuisFermer(Marche& M, std::deque<QString> Textes, void (*Ouvrir)()) {
  // The handler is stored before the click, since the dialog opens during Ouvrir and needs its
  // handler by then. Textes is captured by copy and M by reference, because the handler stays in M
  // after this helper has returned. Ouvrir is a plain function pointer, so a lambda given for it
  // cannot capture anything.
  M.Dialogue = [&M, Textes](QDialog* d) { CreerEtFermer(M, d, Textes); };
  ASSERT_NO_FATAL_FAILURE(Ouvrir());
}

// The one absence the command changed, the table on it.
void SurLAbsenceModifiee(const Marche& M, uint32_t* Numero = nullptr) {
  // Exactly one absence must have changed; with none or several there would be no single record to
  // look at. On success TableAbsences stands on it, so the caller can read its fields at once, and
  // the optional Numero gives its number for a comparison with the state before the command.
  const Ecart& e = M.Changes("absences");
  ASSERT_EQ(e.Modifies.size(), 1u) << Messages(M) << Decrire(e);
  if (Numero != nullptr) *Numero = *e.Modifies.begin();
  AllerAEnregistrement(TableAbsences, *e.Modifies.begin());
}

// The date dialog: the arrow key on its calendar's days as many times, then OK.
void DeplacerDansLeCalendrier(QDialog* D, Qt::Key Touche, int Fois) {
  // Any other dialog is rejected, which cancels the command under test and makes its check fail.
  // With Fois at 0 no key is sent and the date is accepted as proposed.
  auto* f = dynamic_cast<TFicheChoixDate*>(D);
  if (f == nullptr) return D->reject();
  // QCalendarWidget draws its days in an item view that it owns and that takes the arrow keys, so
  // the keys go to this child and not to the calendar itself. If the child is not found the loop
  // does nothing and OK is still clicked.
  QWidget* jours = f->Calendrier->findChild<QAbstractItemView*>();
  for (int i = 0; jours != nullptr && i < Fois; ++i) QTest::keyClick(jours, Touche);
  QTest::mouseClick(f->BtnOk, Qt::LeftButton);
}

// The date editor, when it opens: one day up, then Entrée.
struct DateSuivante {
  // Watches for the editor with a timer because it opens as a result of the double-click, in the
  // middle of the caller's own event handling. The object must live for as long as the editor may
  // appear: once it is destroyed, the timer it holds stops with it.
  QTimer Minuterie;
  DateSuivante() {
    QObject::connect(&Minuterie, &QTimer::timeout, [] {
      // Three reasons to wait for the next tick: no editor yet, an editor that is not shown, or
      // one that was already dealt with.
      if (!DateEnCours || !DateEnCours->isVisible() || DateEnCours->property("Vu").toBool()) return;
      // The mark is put on the editor itself and before the keys are sent. A later tick that finds
      // the same editor still visible then leaves it alone; without it the date could move by more
      // than one day.
      DateEnCours->setProperty("Vu", true);
      // The up arrow steps the section that is current, so the day is selected first; with the
      // month or the year current, the date would jump by that much instead.
      DateEnCours->setCurrentSection(QDateTimeEdit::DaySection);
      QTest::keyClick(DateEnCours, Qt::Key_Up);
      QTest::keyClick(DateEnCours, Qt::Key_Return);
    });
    Minuterie.start(5);
  }
};

// Of the students, the target alone changed.
void EleveSeulModifie(const Marche& M) {
  // The set of modified students must equal the target alone: no change at all fails as much as a
  // second changed student does. Added and deleted students are not looked at here, so a row that
  // cares about them tests Ajoutes or Supprimes itself.
  EXPECT_EQ(M.Changes("élèves").Modifies, std::set<uint32_t>{M.Cible}) << Messages(M);
}

// The panel's date, one day later through its date editor.
void JourSuivantDans(QWidget* Panneau) {
  // A named object, so that its timer runs until the end of the helper. The wait of 20 ms after
  // the double-click covers about four ticks of the 5 ms timer, which is enough for the editor to
  // be seen and answered.
  const DateSuivante date;
  ASSERT_NO_FATAL_FAILURE(DoubleCliquer(Panneau));
  Attendre(20);
}

// ---- The rows ----

// A text panel of the identity page, its student field.
struct ChampIdentite {
  // Panel is a pointer to a member and not to a widget, since these entries are built before the
  // identity page is opened. The widget is looked up on the page when the row runs.
  const char* Nom;
  TVekPanel* TFicheAffichageInfosEleveIdent::*Panel;
  const char* Texte;
  QString (*Valeur)(const TypeEleve&);
};

// A text panel of the guardians' page and the stored value it edits.
struct ChampResponsable {
  // Panel is a function here, where ChampIdentite has a pointer to a member: some of these panels
  // sit inside an element of the Parties array, which a pointer to a member of the page cannot
  // designate. It must be called after the guardians' page is open.
  const char* Nom;
  std::function<TVekPanel*()> Panel;
  const char* Texte;
  std::function<QString(const TypeResponsable&)> Valeur;
};

// A value created on the creation row of the dialog a click opens, then picked and validated:
// the record found by the typed name is new in its table, and the row checks where it went.
struct Creation {
  // One entry describes a whole row, and CreeEtChoisi turns it into a command. The functions are
  // plain pointers without captures, so whatever they need comes from the globals, the open pages
  // or their argument.
  const char* Nom;
  std::vector<const char*> Touchees;
  // A pointer to one of the file's globals and not a number, so the value is read when the row
  // runs.
  uint32_t* Cible;  // the student, on that page
  int Page;
  void (*Ouvrir)();  // the click that opens the dialog
  // UTF-8 texts, one for each field of the creation row in the order the fields open: an
  // establishment takes three, a place just one.
  std::vector<const char*> Textes;
  const char* Suivie;  // the table that gains the record
  uint32_t (*Trouver)();  // the new record, by its name
  int32_t (*Ligne)(uint32_t);  // its row in the dialog
  void (*Verifier)(Marche&);
};
// The entry is captured by value in both functions, because x usually refers to a temporary that
// is gone once the list of rows is built. The action opens the page, prepares the handler and
// clicks; the handler creates the record, finds it and validates it; the check then compares the
// tables.
Commande CreeEtChoisi(const Creation& x) {
  return {x.Nom, x.Touchees,
          [x](Marche& m) {
            ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, *x.Cible, x.Page));
            // Set before the click below, since the dialog opens during that click and its handler
            // has to be ready.
            m.Dialogue = [&m, x](QDialog* d) {
              std::deque<QString> textes;
              for (const char* t : x.Textes) textes.push_back(QString::fromUtf8(t));
              CreerEtChoisir(m, d, std::move(textes), [&m, x] {
                // Runs after the texts have been typed. The record is found by its name and kept
                // in Choisi, and its row in the dialog is asked for next, as the place it takes
                // depends on the order of the list. If nothing was created both stay 0.
                m.Choisi = x.Trouver();
                return m.Choisi != 0 ? x.Ligne(m.Choisi) : 0;
              });
            };
            ASSERT_NO_FATAL_FAILURE(x.Ouvrir());
          },
          [x](Marche& m) {
            // The new record must be the one found by name and the single addition to its table.
            // If the creation failed, Choisi is 0 and the set holding 0 differs from the empty set
            // of additions, so the row fails here too.
            EXPECT_EQ(m.Changes(x.Suivie).Ajoutes, std::set<uint32_t>{m.Choisi}) << Messages(m);
            x.Verifier(m);
          }};
}

// A record dragged out of the dialog a button of the identity page opens, on the student of no
// class, then the dialog closed; the answer given to a question.
struct SuppressionIdent {
  // Covers both a free record and one in use. For a free record Question is null and no message
  // may appear; for one in use the text must match exactly, and Supprime says what the answer
  // should lead to.
  const char* Nom;
  QToolButton* TFicheAffichageInfosEleveIdent::*Bouton;
  // Tells LigneIdent which list the dialog shows, to find the row to drag. It has to go with
  // Bouton, which opens that dialog, and with Suivie, the table the record belongs to.
  GenreTableIdent Table;
  const char* Suivie;
  // Called when the row runs, because the records it finds are created by earlier rows and do not
  // exist when the list is built.
  uint32_t (*Enregistrement)();
  int Reponse;
  const char* Question;  // none: an unused record goes without one
  bool Supprime;
  // The student whose field holds the record and, once deleted, holds none.
  uint32_t* Titulaire = nullptr;
  // Goes together with Titulaire: it is called when Titulaire is set, so one must not be given
  // without the other.
  uint32_t (*Champ)(const TypeEleve&) = nullptr;
  void (*Plus)() = nullptr;  // what else the page shows
};
// Both tables are listed for every row built here, even where the answer is no and nothing should
// change. The check makes up for it by asking for exact sets: the deleted record or none, the one
// holder or no student at all.
Commande GlisseDuDialogue(const SuppressionIdent& x) {
  return {x.Nom, {x.Suivie, "élèves"},
          [x](Marche& m) {
            // The dialog is opened from the page of the student of no class whoever holds the
            // record. Titulaire can be another student, as it is for the establishment kept in the
            // previous year of the student with grades.
            ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
            m.Choisi = x.Enregistrement();
            ASSERT_NE(m.Choisi, 0u);
            if (x.Titulaire != nullptr) {
              // The holder must have the record in his field beforehand; otherwise finding the
              // field empty at the end would prove nothing about the deletion.
              ASSERT_EQ(x.Champ(Eleve(*x.Titulaire)), m.Choisi);
            }
            // The answer has to be in place before the drag, as the question comes up while the
            // dialog is being handled. The row to drag is worked out inside the handler, with the
            // dialog open, for the list as it stands then.
            m.Interaction->ReponseParDefaut = x.Reponse;
            m.Dialogue = [&m, x](QDialog* d) { GlisserDuDialogueEtFermer(d, LigneIdent(x.Table, m.Choisi)); };
            QTest::mouseClick(FicheAffichageInfosEleveIdent->*x.Bouton, Qt::LeftButton);
          },
          [x](Marche& m) {
            EXPECT_EQ(m.DialoguesVus, 1);
            if (x.Question != nullptr) {
              EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QString::fromUtf8(x.Question)});
            } else {
              EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
            }
            // An exact set in both cases: the dragged record and no other when it is to be
            // deleted, nothing when the answer keeps it.
            EXPECT_EQ(m.Changes(x.Suivie).Supprimes, x.Supprime ? std::set<uint32_t>{m.Choisi} : std::set<uint32_t>{});
            if (x.Titulaire != nullptr && x.Supprime) {
              // Deleting a record in use must also empty the field that pointed to it, in that one
              // student. In the other cases below, no student may change in any way.
              EXPECT_EQ(m.Changes("élèves").Modifies, std::set<uint32_t>{*x.Titulaire});
              EXPECT_EQ(x.Champ(Eleve(*x.Titulaire)), 0u);
            } else {
              EXPECT_TRUE(m.Changes("élèves").Vide());
            }
            if (x.Plus != nullptr) x.Plus();
          }};
}

// A click on a button of the identity page.
template <auto Bouton>
void CliquerIdentite() {
  // The button is a template parameter so that each button gives a plain function without
  // captures, the form that Creation::Ouvrir and CreerPuisFermer accept. The page is read at the
  // time of the click, not when the function's address is taken.
  QTest::mouseClick(FicheAffichageInfosEleveIdent->*Bouton, Qt::LeftButton);
}

// Builds the rows in the order they run, and that order is part of the test: each row leaves its
// changes to the next ones. A birth date typed in the list is stepped by one day on the identity
// page; a place is created, emptied, picked again, renamed and at last deleted. Moving or removing
// a row can break later ones.
std::vector<Commande> CommandesDeLEleve(const Ecole& E) {
  // The two globals are filled before any row runs. The rows read them through lambdas without
  // captures and through pointers such as &sansClasse, so they see these values.
  sansClasse = E.SansClasse;
  note = EleveNote();
  std::vector<Commande> c = {
      {"Elèves › Fiches élèves puis Liste des élèves", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesListe"));
         ASSERT_NE(FicheAffichageDonneeEleve, nullptr);
         m.Cible = note;
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeEleves, m.Cible));
         QTest::mouseClick(FicheAffichageDonneeEleve->BtnAfficherInfosEleves, Qt::LeftButton);
         Attendre(10);
         // Checked inside the action, as the next click leaves this page and the state would be
         // gone by the time the final check runs.
         EXPECT_TRUE(FicheAffichageDonneeEleve->BtnAfficherInfosEleves->Down());
         ASSERT_NE(FicheAffichageInfosEleveIdent, nullptr);
         EXPECT_TRUE(FicheAffichageInfosEleveIdent->PanelTitreEleveIdent->text().contains(Eleve(m.Cible).Nom.EnQString()));
         QTest::mouseClick(FicheAffichageDonneeEleve->BtnAfficherListe, Qt::LeftButton);
         Attendre(10);
       },
       [](Marche&) {
         EXPECT_TRUE(FicheAffichageDonneeEleve->BtnAfficherListe->Down());
         EXPECT_FALSE(FicheAffichageDonneeEleve->BtnAfficherInfosEleves->Down());
         // Either state is accepted: a record window that does not exist, or one that exists
         // without being displayed.
         EXPECT_TRUE(FicheAffichageInfosEleve == nullptr || !FicheAffichageInfosEleve->Affichee);
       }},
      {"Elèves › liste, nom", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesListe"));
         ASSERT_NO_FATAL_FAILURE(TaperDansLaListe(m, note, "ColEleveNom", QStringLiteral("Durand")));
       },
       [](Marche& m) {
         EleveSeulModifie(m);
         EXPECT_EQ(Eleve(m.Cible).Nom.EnQString(), QStringLiteral("Durand"));
       }},
      {"Elèves › liste, naissance", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(TaperDansLaListe(m, note, "ColEleveNaissance", QStringLiteral("05/06/2010")));
       },
       [](Marche& m) {
         EleveSeulModifie(m);
         const TypeDate naissance = Eleve(m.Cible).DateNaissance;
         // The text typed was 05/06/2010, day first, so the stored date must be 5 June. The
         // identity row on the birth date starts from this value.
         EXPECT_EQ(naissance, DateVersJours(QDate(2010, 6, 5)));
       }},
      {"Elèves › liste, sexe", {"élèves"},
       [](Marche& m) {
         m.Cible = note;
         // The value before the click is kept because the cell switches between two states: 0 must
         // become 1, and 1 must become 0. No text field may open on the way, hence the test for
         // zero fields in the check.
         m.Verifie = Eleve(m.Cible).Sexe;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerEleve(m.Cible, "ColEleveSexe"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 0);
         EleveSeulModifie(m);
         EXPECT_EQ(Eleve(m.Cible).Sexe, m.Verifie == 0 ? 1 : 0);
       }},
      {"Elèves › liste, classe d'un élève sans classe", {"élèves", "classes des élèves"},
       [](Marche& m) {
         m.Cible = sansClasse;
         // "Aucune", then the classes in name order: the second row is the first class.
         PremierEnregistrement(TableClasses, 2);
         while (StatutTable > 0 && TableClasses->Nom.Longueur == 0) EnregistrementSuivant(TableClasses, 2);
         // Classes with an empty name were passed over, so this is the first class that has one,
         // expected on row 2 of the pick list. The number is taken before the list opens, for
         // comparison with the class the student ends up in.
         m.Choisi = NumeroEnregistrement(TableClasses);
         m.Choix = ChoisirLigne(2);
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerEleve(m.Cible, "ColEleveClasse"));
       },
       [](Marche& m) {
         // At least one showing and not exactly one: should the list open again after the choice,
         // ChoisirLigne cancels it, and that is no failure. The single added record in the classes
         // of students is the link that a student without class did not have.
         EXPECT_GE(m.ChoixVus, 1);
         EXPECT_NE(m.Choisi, 0u);
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Choisi) << Messages(m);
         EleveSeulModifie(m);
         EXPECT_EQ(m.Changes("classes des élèves").Ajoutes.size(), 1u);
       }},
      {"Elèves › liste, Aucune pour un élève noté", {},
       [](Marche& m) {
         m.Cible = note;
         m.Verifie = ClasseDeLEleve(m.Cible);
         // Row 1 is "Aucune". For a student with grades the choice must be refused with one
         // message, and the class noted in Verifie must still be his afterwards.
         m.Choix = ChoisirLigne(1);
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerEleve(m.Cible, "ColEleveClasse"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QStringLiteral("L'élève ") + Eleve(m.Cible).Nom.EnQString() +
                                        QStringLiteral(" ne peut être enlevé de la classe car il a des notes.")});
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Verifie);
       }},
      {"Elèves › liste, prénoms", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(TaperDansLaListe(m, note, "ColElevePrenom", QStringLiteral("Jeanne")));
       },
       [](Marche& m) {
         EleveSeulModifie(m);
         EXPECT_EQ(Eleve(m.Cible).Prenoms.EnQString(), QStringLiteral("Jeanne"));
       }},
      {"Elèves › liste, naissance future refusée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(TaperDansLaListe(m, note, "ColEleveNaissance", QStringLiteral("01/01/2099")));
       },
       [](Marche& m) {
         // Refused, the cell edited again, then left.
         EXPECT_EQ(m.ChampsVus, 2);
         // The message quotes the text as typed. As the refused date is not stored, the birth date
         // of the earlier row stays in place for the identity row that steps it.
         EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QStringLiteral("01/01/2099 n'est pas une date valide")});
       }},
      {"Elèves › création, un sexe autre que M ou F refusé", {"élèves"},
       [](Marche& m) {
         // Five texts for four fields: name, first names, birth date, then the sex twice. The
         // lower-case "m" is refused and the field is offered again, which takes the "F".
         m.Frappes = {QStringLiteral("Le Goff"), QStringLiteral("Yann"), QStringLiteral("02/03/2011"), QStringLiteral("m"),
                      QStringLiteral("F")};
         m.Remplacer = true;
         CliquerCreation(FicheListeEleves->Liste->Liste());
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QStringLiteral("m n'est pas valide")});
         const Ecart& e = m.Changes("élèves");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         // Creating a student must add one record without touching any other. The accepted "F" is
         // stored as 1.
         EXPECT_TRUE(e.Modifies.empty());
         const TypeEleve n = Eleve(*e.Ajoutes.begin());
         EXPECT_EQ(n.Nom.EnQString(), QStringLiteral("Le Goff"));
         EXPECT_EQ(n.Sexe, 1);
       }},
      {"Elèves › Personnaliser les colonnes", {},
       [](Marche& m) {
         QTest::mouseClick(FicheListeEleves->SButtonEditerColonnesEleves, Qt::LeftButton);
         (void)m;
       },
       [](Marche& m) { EXPECT_EQ(m.DialoguesVus, 1); }},
      {"Elèves › Liste des élèves, déjà affichée", {},
       [](Marche&) {
         // Relies on the rows before it having left the list displayed. A click on the button of
         // the page already shown must change nothing: that button stays down and the other one
         // stays up.
         ASSERT_NE(FicheAffichageDonneeEleve, nullptr);
         ASSERT_TRUE(FicheAffichageDonneeEleve->BtnAfficherListe->Down());
         QTest::mouseClick(FicheAffichageDonneeEleve->BtnAfficherListe, Qt::LeftButton);
       },
       [](Marche&) {
         EXPECT_TRUE(FicheAffichageDonneeEleve->BtnAfficherListe->Down());
         EXPECT_FALSE(FicheAffichageDonneeEleve->BtnAfficherInfosEleves->Down());
       }},
      {"Elèves › liste, une lettre tapée", {},
       [](Marche& m) {
         // The student with grades is highlighted first, so the selection has a known state before
         // the letter is typed.
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeEleves, note));
         QTest::keyClick(FicheListeEleves->Liste->Liste(), Qt::Key_L);
         Attendre(10);
         // The expected student is found directly in the table, apart from what the list did with
         // the key. The check then compares him with the student on the single selected row.
         ASSERT_TRUE(ChercherEleveParNom(QStringLiteral("L")));
         m.Cible = NumeroEnregistrement(TableEleves);
       },
       [](Marche& m) {
         // The first student whose name sorts at or after the letter, selected alone.
         EXPECT_EQ(DescripteursListesRessources[5].Selection.Nombre, 1u);
         ASSERT_TRUE(PositionnerEleveLigne(1));
         EXPECT_EQ(NumeroEnregistrement(TableEleves), m.Cible);
         EXPECT_GE(QString::compare(Eleve(m.Cible).Nom.EnQString(), QStringLiteral("L"), Qt::CaseInsensitive), 0);
       }},
      {"Elèves › Tout sélectionner", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesListe"));
         ASSERT_NO_FATAL_FAILURE(Menu("CmdToutSelectionner"));
       },
       [](Marche&) {
         TVekStringList* l = FicheListeEleves->Liste->Liste();
         // The fixed rows are taken off the total, as they hold no student: with 30 rows of which
         // 2 are fixed, 28 must be selected.
         EXPECT_EQ(static_cast<int32_t>(l->NombreLignesSelectionnees()), l->RowCount() - l->FixedRows());
       }},
      {"Fiche › ses quatre onglets, l'élève surligné", {},
       [](Marche& m) {
         // Each page is checked as soon as it opens, since moving to the next tab leaves it. That
         // is why the tests of this row stand in its action and its final check is empty.
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 0));
         const QString nom = Eleve(m.Cible).Nom.EnQString();
         EXPECT_TRUE(FicheAffichageInfosEleveIdent->PanelTitreEleveIdent->text().contains(nom));
         ASSERT_NO_FATAL_FAILURE(OuvrirFiche(m.Cible, 1));
         ASSERT_NE(FicheAffichageInfosEleveResp, nullptr);
         EXPECT_TRUE(FicheAffichageInfosEleveResp->PanelTitreEleveResp->text().contains(nom));
         ASSERT_NO_FATAL_FAILURE(OuvrirFiche(m.Cible, 2));
         ASSERT_NE(FicheAbsencesEleve, nullptr);
         EXPECT_TRUE(FicheAbsencesEleve->LabelTitreAbsences->text().contains(nom));
         ASSERT_NO_FATAL_FAILURE(OuvrirFiche(m.Cible, 3));
         ASSERT_NE(FicheAnneePrecedente, nullptr);
         EXPECT_TRUE(FicheAnneePrecedente->PanelTitreAnneePrecedente->text().contains(nom));
       },
       [](Marche&) {}},
  };

  // ---- Identity and schooling ----
  const ChampIdentite textes[] = {
      {"Identité › Nom", &TFicheAffichageInfosEleveIdent::VekPanelNom, "Lebrun",
       [](const TypeEleve& e) { return e.Nom.EnQString(); }},
      {"Identité › Prénoms", &TFicheAffichageInfosEleveIdent::VekPanelPrenoms, "Anna",
       [](const TypeEleve& e) { return e.Prenoms.EnQString(); }},
      {"Identité › Numéro National", &TFicheAffichageInfosEleveIdent::VekPanelNumeroNational, "123456789AB",
       [](const TypeEleve& e) { return e.NumeroNational.EnQString(); }},
  };
  // Each entry is copied into its row, because the array is local to this function and the rows
  // run after it has returned. The name and first names set here, Lebrun and Anna, also serve the
  // later rows on duplicate students.
  for (const ChampIdentite& t : textes)
    c.push_back({t.Nom, {"élèves"},
                 [t](Marche& m) {
                   ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
                   ASSERT_NO_FATAL_FAILURE(TaperDans(m, FicheAffichageInfosEleveIdent->*t.Panel, QString::fromUtf8(t.Texte)));
                 },
                 [t](Marche& m) {
                   EXPECT_EQ(m.ChampsVus, 1);
                   EleveSeulModifie(m);
                   EXPECT_EQ(t.Valeur(Eleve(m.Cible)), QString::fromUtf8(t.Texte));
                   // The stored field and the text on the panel are both checked, as one could be
                   // right without the other. The caption is trimmed because spaces around it do
                   // not count.
                   EXPECT_EQ((FicheAffichageInfosEleveIdent->*t.Panel)->Caption().trimmed(), QString::fromUtf8(t.Texte));
                 }});
  const std::vector<Commande> identite = {
      {"Identité › Date de naissance", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note));
         // Starts from 5 June 2010, typed by the row on the list, and steps one day, which gives
         // the 6 June expected below.
         ASSERT_NO_FATAL_FAILURE(JourSuivantDans(FicheAffichageInfosEleveIdent->VekPanelDateNaissance));
       },
       [](Marche& m) {
         EleveSeulModifie(m);
         const TypeDate naissance = Eleve(m.Cible).DateNaissance;
         EXPECT_EQ(naissance, DateVersJours(QDate(2010, 6, 6)));
       }},
      {"Identité › Féminin puis Masculin", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         QTest::mouseClick(FicheAffichageInfosEleveIdent->RBFeminin, Qt::LeftButton);
         // Checked between the two clicks, as the second one replaces the value. Two clicks make
         // sure that the sex changes at least once whatever it was; as the record can end up as it
         // began, the final check reads the field and does not ask for a difference.
         EXPECT_EQ(Eleve(m.Cible).Sexe, 1);
         QTest::mouseClick(FicheAffichageInfosEleveIdent->RBMasculin, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(Eleve(m.Cible).Sexe, 0) << Messages(m);
         EXPECT_TRUE(FicheAffichageInfosEleveIdent->RBMasculin->isChecked());
       }},
      {"Identité › Redoublant", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         // Annees[1] is the year edited on the identity page, and Annees[0] the one edited on the
         // previous year's page. The old value is kept because the click reverses it.
         m.Verifie = Eleve(m.Cible).Annees[1].Redoublant;
         QTest::mouseClick(FicheAffichageInfosEleveIdent->CBEleveRedoublant, Qt::LeftButton);
       },
       [](Marche& m) {
         EleveSeulModifie(m);
         EXPECT_EQ(Eleve(m.Cible).Annees[1].Redoublant, m.Verifie == 0 ? 1 : 0);
       }},
      {"Identité › Elève majeur, en lecture seule", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         // The state before the click is the reference: the box may be checked or not, and the
         // click must leave it so.
         m.Verifie = FicheAffichageInfosEleveIdent->CBEleveMajeur->isChecked();
         QTest::mouseClick(FicheAffichageInfosEleveIdent->CBEleveMajeur, Qt::LeftButton);
       },
       [](Marche& m) { EXPECT_EQ(FicheAffichageInfosEleveIdent->CBEleveMajeur->isChecked(), m.Verifie != 0); }},
      CreeEtChoisi({"Identité › Lieu de naissance, créé et choisi", {"élèves", "lieux"}, &sansClasse, 0,
                    CliquerIdentite<&TFicheAffichageInfosEleveIdent::BtnLieuNaissance>, {"Brest"}, "lieux",
                    [] { return lieu = EnregistrementNomme(TableLieux, &TypeLieu::Nom, QStringLiteral("Brest")); },
                    [](uint32_t n) { return LigneIdent(TableIdentLieux, n); },
                    [](Marche& m) {
                      // The function that finds the new place also stored its number in lieu. The
                      // rows that empty, pick, rename and delete the birthplace all work on that
                      // record, so they must come after this one.
                      EXPECT_EQ(m.DialoguesVus, 1);
                      EleveSeulModifie(m);
                      EXPECT_EQ(Eleve(m.Cible).LieuNaissance, lieu);
                      EXPECT_EQ(FicheAffichageInfosEleveIdent->CBLieuNaissance->currentText(), QStringLiteral("Brest"));
                    }}),
      {"Identité › Lieu de naissance, l'élément vide", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         // An empty text picks the combo's empty item. The field goes to 0, so picking "Brest"
         // again in the next row is a real change and can be checked as one.
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichageInfosEleveIdent->CBLieuNaissance, QString()));
       },
       [](Marche& m) {
         EleveSeulModifie(m);
         EXPECT_EQ(Eleve(m.Cible).LieuNaissance, 0u);
       }},
      {"Identité › Lieu de naissance, choisi dans la liste", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichageInfosEleveIdent->CBLieuNaissance, QStringLiteral("Brest")));
       },
       [](Marche& m) {
         EleveSeulModifie(m);
         EXPECT_EQ(Eleve(m.Cible).LieuNaissance, lieu);
       }},
      CreeEtChoisi({"Identité › Nationalité, créée et choisie", {"élèves", "pays"}, &sansClasse, 0,
                    CliquerIdentite<&TFicheAffichageInfosEleveIdent::BtnNationalite>, {"Breton"}, "pays",
                    [] { return EnregistrementNomme(TablePays, &TypePays::Nationalite, QStringLiteral("Breton")); },
                    [](uint32_t n) { return LigneIdent(TableIdentNationalites, n); },
                    [](Marche& m) {
                      EXPECT_EQ(Eleve(m.Cible).Nationalite, m.Choisi);
                      EXPECT_EQ(FicheAffichageInfosEleveIdent->CBNationalite->currentText(), QStringLiteral("Breton"));
                    }}),
      CreeEtChoisi({"Identité › Dernier établissement, créé et choisi", {"élèves", "établissements"}, &sansClasse, 0,
                    CliquerIdentite<&TFicheAffichageInfosEleveIdent::BtnDernierEtablissement>,
                    {"CLG", "Jean Moulin", "Brest"}, "établissements",
                    [] { return EnregistrementNomme(TableEtablissements, &TypeEtablissement::Nom, QStringLiteral("Jean Moulin")); },
                    [](uint32_t n) { return LigneIdent(TableIdentEtablissements, n); },
                    [](Marche& m) {
                      AllerAEnregistrement(TableEtablissements, m.Choisi);
                      // The three texts typed go to the short name, the name and the place in that
                      // order: "CLG", "Jean Moulin", "Brest". The record was found by the second
                      // one; here the other two are checked.
                      EXPECT_EQ(TableEtablissements->Sigle.EnQString(), QStringLiteral("CLG"));
                      EXPECT_EQ(TableEtablissements->Lieu.EnQString(), QStringLiteral("Brest"));
                      EXPECT_EQ(Eleve(m.Cible).DernierEtablissement, m.Choisi);
                    }}),
      CreeEtChoisi({"Identité › Formation, créée et choisie", {"élèves", "formations"}, &sansClasse, 0,
                    CliquerIdentite<&TFicheAffichageInfosEleveIdent::BtnFormationAC>, {"Quatrième bilangue"}, "formations",
                    [] { return EnregistrementNomme(TableMEF, &TypeMEF::LibelleLong, QString::fromUtf8("Quatrième bilangue")); },
                    [](uint32_t n) { return LigneIdent(TableIdentMEF, n); },
                    [](Marche& m) { EXPECT_EQ(Eleve(m.Cible).Annees[1].MEF, m.Choisi); }}),
      CreeEtChoisi({"Identité › Qualité, créée et choisie", {"élèves", "énumérations"}, &sansClasse, 0,
                    CliquerIdentite<&TFicheAffichageInfosEleveIdent::BtnQualite>, {"Interne"}, "énumérations",
                    [] { return EnregistrementNomme(TableEnumerations, &TypeEnumeration::Libelle, QStringLiteral("Interne")); },
                    [](uint32_t n) { return LigneIdent(TableIdentRegimes, n); },
                    [](Marche& m) {
                      AllerAEnregistrement(TableEnumerations, m.Choisi);
                      // Several kinds of value share the enumerations table and Genre tells them
                      // apart: 2 for the quality created here, 3 for a status and 0 for a social
                      // category. A value created from the wrong dialog could be found by its name
                      // and still fail this test.
                      EXPECT_EQ(TableEnumerations->Genre, 2);
                      EXPECT_EQ(Eleve(m.Cible).Annees[1].Regime, m.Choisi);
                      EXPECT_EQ(FicheAffichageInfosEleveIdent->CBQualite->currentText(), QStringLiteral("Interne"));
                    }}),
      CreeEtChoisi({"Identité › Statut, créé et choisi", {"élèves", "énumérations"}, &sansClasse, 0,
                    CliquerIdentite<&TFicheAffichageInfosEleveIdent::BtnStatutEleve>, {"Boursier"}, "énumérations",
                    [] { return EnregistrementNomme(TableEnumerations, &TypeEnumeration::Libelle, QStringLiteral("Boursier")); },
                    [](uint32_t n) { return LigneIdent(TableIdentStatuts, n); },
                    [](Marche& m) {
                      AllerAEnregistrement(TableEnumerations, m.Choisi);
                      EXPECT_EQ(TableEnumerations->Genre, 3);
                      EXPECT_EQ(Eleve(m.Cible).Statut, m.Choisi);
                    }}),
      {"Identité › Classe, par son bouton", {"élèves", "classes des élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         m.Verifie = ClasseDeLEleve(m.Cible);
         m.Dialogue = [&m](QDialog* d) {
           TFicheListeSelection* f = ListeDuDialogue(d);
           if (f == nullptr) return;
           // The first listed class other than his.
           for (int32_t r = 1; r <= NombreLignesIdent(TableIdentClasses); ++r)
             if (AllerLigneIdent(TableIdentClasses, r) && NumeroEnregistrement(TableClasses) != m.Verifie) {
               // AllerLigneIdent has brought TableClasses to row r, so its record number is the
               // class on that row. Returning right after the validation ends the loop; going on
               // would work on a dialog that has been answered.
               m.Choisi = NumeroEnregistrement(TableClasses);
               return ValiderLigne(f, r);
             }
           // Reached when no other class is listed. The dialog is closed and Choisi stays 0, which
           // the check reports.
           f->reject();
         };
         QTest::mouseClick(FicheAffichageInfosEleveIdent->BtnClasseAC, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_NE(m.Choisi, 0u);
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Choisi) << Messages(m);
         EleveSeulModifie(m);
         AllerAEnregistrement(TableClasses, m.Choisi);
         EXPECT_EQ(FicheAffichageInfosEleveIdent->CBClasseAC->currentText(), TableClasses->Nom.EnQString());
       }},
      {"Identité › Classe, dans la liste", {"élèves", "classes des élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         QComboBox* b = FicheAffichageInfosEleveIdent->CBClasseAC;
         ASSERT_GT(b->count(), 1);
         // Takes an item other than the current one, so that the choice is a change: item 1 when
         // item 0 is current, item 0 otherwise. The count above 1 checked before guarantees that
         // item 1 exists. The class is then found from the text the box shows.
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(b, b->itemText(b->currentIndex() == 0 ? 1 : 0)));
         m.Choisi = EnregistrementNomme(TableClasses, &TypeClasse::Nom, b->currentText());
       },
       [](Marche& m) {
         EXPECT_NE(m.Choisi, 0u);
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Choisi) << Messages(m);
         EleveSeulModifie(m);
       }},
      {"Identité › Classe, le bouton refusé à un élève noté", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note));
         QTest::mouseClick(FicheAffichageInfosEleveIdent->BtnClasseAC, Qt::LeftButton);
       },
       [](Marche& m) {
         // The refusal must come before any dialog opens: one message and no dialog seen.
         EXPECT_EQ(m.DialoguesVus, 0);
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8("Cet élève ne peut changer de classe car il a déjà des notes.")});
       }},
      {"Identité › Formation, dans la liste", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note));
         // The class is noted because the formation must change alone: the check wants the new
         // formation in the student's year and his class still the same.
         m.Verifie = ClasseDeLEleve(m.Cible);
         m.Choisi = EnregistrementNomme(TableMEF, &TypeMEF::LibelleLong, QString::fromUtf8("Quatrième bilangue"));
         ASSERT_NE(m.Choisi, 0u);
         ASSERT_NO_FATAL_FAILURE(
             CliquerDansLaListe(FicheAffichageInfosEleveIdent->CBFormationAC, QString::fromUtf8("Quatrième bilangue")));
       },
       [](Marche& m) {
         EleveSeulModifie(m);
         EXPECT_EQ(Eleve(m.Cible).Annees[1].MEF, m.Choisi);
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Verifie);
       }},
      {"Identité › Option 1", {"options des élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         m.Choix = ChoisirMatiere(m);
         DoubleCliquerOption(FicheAffichageInfosEleveIdent->ListeOptions, 1);
       },
       [](Marche& m) {
         EXPECT_GE(m.ChoixVus, 1);
         // The subject kept by ChoisirMatiere must be the one at rank 1. The option is a record of
         // its own in the options table, hence one addition there and no change listed for the
         // student.
         EXPECT_EQ(MatiereOptionEleve(m.Cible, 1), m.Choisi) << Messages(m);
         EXPECT_EQ(m.Changes("options des élèves").Ajoutes.size(), 1u);
       }},
      {"Identité › Lieu de naissance en double, refusé", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         ASSERT_NO_FATAL_FAILURE(CreerPuisFermer(m, {QStringLiteral("brest")},
                                                 CliquerIdentite<&TFicheAffichageInfosEleveIdent::BtnLieuNaissance>));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         // "brest" is refused because "Brest" exists, so the comparison ignores case. The
         // student's birthplace must still be the first one.
         EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QString::fromUtf8("Ce nom est déjà dans la liste.")});
         EXPECT_EQ(Eleve(m.Cible).LieuNaissance, lieu);
       }},
      {"Identité › Lieu de naissance renommé dans son dialogue", {"lieux"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         m.Dialogue = [&m](QDialog* d) {
           TFicheListeSelection* f = ListeDuDialogue(d);
           if (f == nullptr) return;
           TVekStringList* l = f->ListeSelection->Liste();
           // The new name is prepared in the handler, once the dialog is open, and the
           // double-click on the cell then opens the field that takes it. LigneIdent counts data
           // rows from 1, hence the conversion to a grid row below.
           m.Frappes = {QStringLiteral("Brest Iroise")};
           m.Remplacer = true;
           const int32_t r = l->FixedRows() + LigneIdent(TableIdentLieux, lieu) - 1;
           DoubleCliquerLigne(l, r, l->CellRect(0, r).center().x());
           Attendre(20);
           QTest::mouseClick(f->BtnAnnuler, Qt::LeftButton);
         };
         QTest::mouseClick(FicheAffichageInfosEleveIdent->BtnLieuNaissance, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         // The dialog was closed by its cancel button, yet the new name is kept: the edit in the
         // cell is a change of its own. The student still points to the same record, and the combo
         // must show its new text.
         EXPECT_EQ(m.Changes("lieux").Modifies, std::set<uint32_t>{lieu}) << Messages(m);
         AllerAEnregistrement(TableLieux, lieu);
         EXPECT_EQ(TableLieux->Nom.EnQString(), QStringLiteral("Brest Iroise"));
         EXPECT_EQ(Eleve(m.Cible).LieuNaissance, lieu);
         EXPECT_EQ(FicheAffichageInfosEleveIdent->CBLieuNaissance->currentText(), QStringLiteral("Brest Iroise"));
       }},
      {"Identité › Dernier établissement, Echap au milieu de sa création", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         ASSERT_NO_FATAL_FAILURE(CreerPuisFermer(m, {QStringLiteral("LYC")},
                                                 CliquerIdentite<&TFicheAffichageInfosEleveIdent::BtnDernierEtablissement>));
       },
       [](Marche& m) {
         // One text is given for a creation that needs three: the first field takes it, the second
         // opens and gets no text, and the creation is dropped there. Two fields seen, no message
         // and no new establishment are expected.
         EXPECT_EQ(m.ChampsVus, 2);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      CreeEtChoisi({"Identité › Classe, créée par son bouton", {"classes", "élèves", "classes des élèves"}, &sansClasse, 0,
                    CliquerIdentite<&TFicheAffichageInfosEleveIdent::BtnClasseAC>, {"6Z"}, "classes",
                    [] { return EnregistrementNomme(TableClasses, &TypeClasse::Nom, QStringLiteral("6Z")); },
                    [](uint32_t n) { return LigneIdent(TableIdentClasses, n); },
                    [](Marche& m) {
                      EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Choisi);
                      EXPECT_EQ(FicheAffichageInfosEleveIdent->CBClasseAC->currentText(), QStringLiteral("6Z"));
                    }}),
      {"Identité › Date d'entrée", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         const TypeDate entree = Eleve(m.Cible).DateEntree;
         // The date must be unset at first. From there the editor proposes the current day and one
         // step up gives tomorrow, which the check expects after removing any time of day with
         // floor.
         ASSERT_EQ(entree, 0.0);
         ASSERT_NO_FATAL_FAILURE(JourSuivantDans(FicheAffichageInfosEleveIdent->VekPanelDateDEntree));
       },
       [](Marche& m) {
         EleveSeulModifie(m);
         const TypeDate entree = Eleve(m.Cible).DateEntree;
         EXPECT_EQ(std::floor(entree), DateVersJours(QDate::currentDate().addDays(1)));
       }},
      // Deleted as a regime is, after the same kind of question.
      GlisseDuDialogue({"Identité › Statut utilisé, glissé hors de son dialogue",
                        &TFicheAffichageInfosEleveIdent::BtnStatutEleve, TableIdentStatuts, "énumérations",
                        [] { return Eleve(sansClasse).Statut; }, mrYes,
                        "Ce statut est utilisé dans la fiche d'un élève.\n"
                        "Souhaitez-vous vraiment supprimer ce statut ?",
                        true, &sansClasse, [](const TypeEleve& e) { return e.Statut; }}),
      {"Identité › Option 1, Aucune", {"options des élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         // The option created by the earlier row must still be there, so that "Aucune" on row 1 of
         // the pick list has something to remove. Removing it deletes the record that links the
         // student to the subject.
         m.Choisi = MatiereOptionEleve(m.Cible, 1);
         ASSERT_NE(m.Choisi, 0u);
         m.Choix = ChoisirLigne(1);
         DoubleCliquerOption(FicheAffichageInfosEleveIdent->ListeOptions, 1);
       },
       [](Marche& m) {
         EXPECT_EQ(MatiereOptionEleve(m.Cible, 1), 0u) << Messages(m);
         EXPECT_EQ(m.Changes("options des élèves").Supprimes.size(), 1u);
       }},
      {"Identité › Classe, glissée hors de son dialogue qui ne supprime pas", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
         m.Choisi = ClasseDeLEleve(m.Cible);
         m.Dialogue = [&m](QDialog* d) { GlisserDuDialogueEtFermer(d, LigneIdent(TableIdentClasses, m.Choisi)); };
         QTest::mouseClick(FicheAffichageInfosEleveIdent->BtnClasseAC, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         // Unlike the dialogs for places or statuses, this one must ignore a row dragged out: no
         // question, no message, and the student keeps the class.
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Choisi);
       }},
      GlisseDuDialogue({"Identité › Lieu de naissance utilisé, glissé hors du dialogue, Oui",
                        &TFicheAffichageInfosEleveIdent::BtnLieuNaissance, TableIdentLieux, "lieux", [] { return lieu; },
                        mrYes,
                        "Ce lieu est utilisé dans la fiche d'un élève.\n"
                        "Souhaitez-vous vraiment supprimer ce lieu ?",
                        true, &sansClasse, [](const TypeEleve& e) { return e.LieuNaissance; },
                        [] { EXPECT_EQ(FicheAffichageInfosEleveIdent->CBLieuNaissance->count(), 1); }}),
  };
  // Added after the rows on the text fields, so the vector keeps the order in which the rows are
  // meant to run.
  c.insert(c.end(), identite.begin(), identite.end());


  // Each combo of the identity page set back to its empty item: the field holds no record.
  struct ComboVide {
    // Boite names the combo through the page and Valeur reads the matching field of the student.
    // The two must designate the same data, as the row empties one and checks the other.
    const char* Nom;
    QComboBox* TFicheAffichageInfosEleveIdent::*Boite;
    uint32_t (*Valeur)(const TypeEleve&);
  };
  const ComboVide vides[] = {
      {"Identité › Nationalité, l'élément vide", &TFicheAffichageInfosEleveIdent::CBNationalite,
       [](const TypeEleve& e) { return e.Nationalite; }},
      {"Identité › Dernier établissement, l'élément vide", &TFicheAffichageInfosEleveIdent::CBDernierEtablissement,
       [](const TypeEleve& e) { return e.DernierEtablissement; }},
      {"Identité › Qualité, l'élément vide", &TFicheAffichageInfosEleveIdent::CBQualite,
       [](const TypeEleve& e) { return e.Annees[1].Regime; }},
  };
  for (const ComboVide& v : vides)
    c.push_back({v.Nom, {"élèves"},
                 [v](Marche& m) {
                   ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, sansClasse));
                   // The field must hold a record beforehand, put there by the creation rows
                   // above; setting an empty field to empty would change nothing. Once emptied,
                   // the nationality and the quality are used by nobody, which the rows that
                   // delete them without a question depend on.
                   ASSERT_NE(v.Valeur(Eleve(m.Cible)), 0u);
                   ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichageInfosEleveIdent->*v.Boite, QString()));
                 },
                 [v](Marche& m) {
                   EleveSeulModifie(m);
                   EXPECT_EQ(v.Valeur(Eleve(m.Cible)), 0u);
                 }});
  // ---- Guardians ----
  const ChampResponsable responsables[] = {
      {"Responsables › Nom du premier", [] { return FicheAffichageInfosEleveResp->Parties[0].VekPanelNom; }, "Martin",
       [](const TypeResponsable& r) { return r.Parties[0].Nom.EnQString(); }},
      {"Responsables › Ville du second", [] { return FicheAffichageInfosEleveResp->Parties[1].VekPanelVille; }, "Brest",
       [](const TypeResponsable& r) { return r.Parties[1].Ville.EnQString(); }},
      {"Responsables › Enfants à charge", [] { return FicheAffichageInfosEleveResp->VekPanelNbACharge; }, "3",
       [](const TypeResponsable& r) { return QString::number(r.EnfantsACharge); }},
  };
  for (const ChampResponsable& t : responsables)
    c.push_back({t.Nom, {"responsables"},
                 [t](Marche& m) {
                   ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 1));
                   ASSERT_NE(FicheAffichageInfosEleveResp, nullptr);
                   ASSERT_NO_FATAL_FAILURE(TaperDans(m, t.Panel(), QString::fromUtf8(t.Texte)));
                 },
                 [t](Marche& m) {
                   EXPECT_EQ(m.ChampsVus, 1);
                   // A student holds the number of his guardians' record, and the edits go to that
                   // record. So the change must show in the guardians' table, on this number
                   // alone, and not in the student.
                   const uint32_t r = Eleve(m.Cible).Responsable;
                   EXPECT_EQ(m.Changes("responsables").Modifies, std::set<uint32_t>{r}) << Messages(m);
                   AllerAEnregistrement(TableResponsables, r);
                   EXPECT_EQ(t.Valeur(*TableResponsables), QString::fromUtf8(t.Texte));
                 }});
  const std::vector<Commande> resp = {
      {"Responsables › Tél. personnel d'urgence", {"téléphones des élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 1));
         ASSERT_NO_FATAL_FAILURE(
             TaperDans(m, FicheAffichageInfosEleveResp->VekPanelTelPersonnel[1], QStringLiteral("0298000000")));
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("téléphones des élèves");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Messages(m);
         AllerAEnregistrement(TableTelephonesEleve, *e.Ajoutes.begin());
         EXPECT_EQ(TableTelephonesEleve->Eleve, m.Cible);
         // Index 1 of the panels is the second person to contact, stored with rank 2: ranks count
         // from 1. Typing a phone number creates the entry by itself, with the name left empty. A
         // later row adds the professional number to this same entry.
         EXPECT_EQ(TableTelephonesEleve->Rang, 2u);
         EXPECT_EQ(TableTelephonesEleve->TelephonePersonnel.EnQString(), QStringLiteral("0298000000"));
         EXPECT_TRUE(TableTelephonesEleve->Identite.EnQString().isEmpty());
       }},
      {"Responsables › Civilité du premier, dans la liste", {"responsables"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 1));
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichageInfosEleveResp->Parties[0].CBCivilite, QStringLiteral("Mme")));
       },
       [](Marche& m) {
         const uint32_t r = Eleve(m.Cible).Responsable;
         EXPECT_EQ(m.Changes("responsables").Modifies, std::set<uint32_t>{r}) << Messages(m);
         AllerAEnregistrement(TableResponsables, r);
         // The guardians' record holds the number of the title and not its text, so the text is
         // reached in two moves, the second one using the field just read from the first table.
         AllerAEnregistrement(TableCivilites, TableResponsables->Parties[0].Civilite);
         EXPECT_EQ(TableCivilites->Libelle.EnQString(), QStringLiteral("Mme"));
       }},
      CreeEtChoisi({"Responsables › Civilité du second, créée et choisie", {"responsables", "civilités"}, &note, 1,
                    [] { QTest::mouseClick(FicheAffichageInfosEleveResp->Parties[1].BtnCivilite, Qt::LeftButton); },
                    {"Dr"}, "civilités",
                    [] { return EnregistrementNomme(TableCivilites, &TypeCivilite::Libelle, QStringLiteral("Dr")); },
                    [](uint32_t n) { return Position(TableCivilites, 2, n) - 1; },
                    [](Marche& m) {
                      // The title goes to the second guardian, whose button opened the dialog, and
                      // must show in his combo as well as in the record.
                      AllerAEnregistrement(TableResponsables, Eleve(m.Cible).Responsable);
                      EXPECT_EQ(TableResponsables->Parties[1].Civilite, m.Choisi);
                      EXPECT_EQ(FicheAffichageInfosEleveResp->Parties[1].CBCivilite->currentText(), QStringLiteral("Dr"));
                    }}),
      {"Responsables › Civilité utilisée, glissée hors de son dialogue, gardée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 1));
         m.Choisi = EnregistrementNomme(TableCivilites, &TypeCivilite::Libelle, QStringLiteral("Dr"));
         ASSERT_NE(m.Choisi, 0u);
         // One less than the position in the index, because the first record of that order has no
         // row in this dialog: a title in fourth place stands on row 3. The dialog is opened from
         // the first guardian, while the title belongs to the second; it must stay in the table
         // without any message.
         m.Dialogue = [&m](QDialog* d) { GlisserDuDialogueEtFermer(d, Position(TableCivilites, 2, m.Choisi) - 1); };
         QTest::mouseClick(FicheAffichageInfosEleveResp->Parties[0].BtnCivilite, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      CreeEtChoisi({"Responsables › Situation du premier, créée et choisie", {"responsables", "situations"}, &note, 1,
                    [] { QTest::mouseClick(FicheAffichageInfosEleveResp->Parties[0].BtnSituation, Qt::LeftButton); },
                    {"MAR", "Marié"}, "situations",
                    [] { return EnregistrementNomme(TableSituations, &TypeSituation::Code, QStringLiteral("MAR")); },
                    [](uint32_t n) { return Position(TableSituations, 2, n); },
                    [](Marche& m) {
                      AllerAEnregistrement(TableSituations, m.Choisi);
                      // Two texts were typed, the code and then the label. The record was found by
                      // its code, so here it is the label that needs checking.
                      EXPECT_EQ(TableSituations->Libelle.EnQString(), QString::fromUtf8("Marié"));
                      AllerAEnregistrement(TableResponsables, Eleve(m.Cible).Responsable);
                      EXPECT_EQ(TableResponsables->Parties[0].Situation, m.Choisi);
                    }}),
      CreeEtChoisi({"Responsables › Catégorie du second, créée et choisie", {"responsables", "énumérations"}, &note, 1,
                    [] { QTest::mouseClick(FicheAffichageInfosEleveResp->Parties[1].BtnCategorieSociale, Qt::LeftButton); },
                    {"Artisan"}, "énumérations",
                    [] { return EnregistrementNomme(TableEnumerations, &TypeEnumeration::Libelle, QStringLiteral("Artisan")); },
                    [](uint32_t n) { return Position(TableEnumerations, 2, n); },
                    [](Marche& m) {
                      AllerAEnregistrement(TableEnumerations, m.Choisi);
                      EXPECT_EQ(TableEnumerations->Genre, 0);
                      AllerAEnregistrement(TableResponsables, Eleve(m.Cible).Responsable);
                      EXPECT_EQ(TableResponsables->Parties[1].Categorie, m.Choisi);
                      EXPECT_EQ(FicheAffichageInfosEleveResp->Parties[1].CBCategorieSociale->currentText(),
                                QStringLiteral("Artisan"));
                    }}),
      {"Responsables › Destinataire du second", {"responsables"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 1));
         AllerAEnregistrement(TableResponsables, Eleve(m.Cible).Responsable);
         // The box reverses its value, so the old one is kept: 0 must become 1 and the box be
         // checked, or the other way round. The stored field and the widget are compared with it
         // separately.
         m.Verifie = TableResponsables->Parties[1].Destinataire;
         QTest::mouseClick(FicheAffichageInfosEleveResp->Parties[1].CheckBoxDestinataire, Qt::LeftButton);
       },
       [](Marche& m) {
         const uint32_t r = Eleve(m.Cible).Responsable;
         EXPECT_EQ(m.Changes("responsables").Modifies, std::set<uint32_t>{r}) << Messages(m);
         AllerAEnregistrement(TableResponsables, r);
         EXPECT_EQ(TableResponsables->Parties[1].Destinataire, m.Verifie == 0 ? 1 : 0);
         EXPECT_EQ(FicheAffichageInfosEleveResp->Parties[1].CheckBoxDestinataire->isChecked(), m.Verifie == 0);
       }},
      {"Responsables › Enfants à charge, texte refusé", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 1));
         ASSERT_NO_FATAL_FAILURE(TaperDans(m, FicheAffichageInfosEleveResp->VekPanelNbACharge, QStringLiteral("abc")));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QStringLiteral("Format non valide")});
         AllerAEnregistrement(TableResponsables, Eleve(m.Cible).Responsable);
         // The 3 comes from the earlier row that typed it in this panel. A text that is not a
         // number must leave it there.
         EXPECT_EQ(TableResponsables->EnfantsACharge, 3);
       }},
      {"Responsables › Civilité dans la liste, élève sans responsable", {},
       [](Marche& m) {
         m.Cible = sansClasse;
         // The row makes sense for a student who has no guardians' record yet. Picking a title in
         // the list must not create one, so the field has to be 0 before and after.
         ASSERT_EQ(Eleve(m.Cible).Responsable, 0u);
         ASSERT_NO_FATAL_FAILURE(OuvrirFiche(m.Cible, 1));
         ASSERT_NO_FATAL_FAILURE(CliquerDansLaListe(FicheAffichageInfosEleveResp->Parties[0].CBCivilite, QStringLiteral("Mme")));
       },
       [](Marche& m) { EXPECT_EQ(Eleve(m.Cible).Responsable, 0u); }},
      {"Responsables › un nom tapé pour un élève sans responsable", {"responsables", "élèves"},
       [](Marche& m) {
         m.Cible = sansClasse;
         // Still 0 after the row above, which is needed for the creation to be seen. Typing a
         // name, unlike picking a title, creates the guardians' record and links it to the
         // student: one addition in one table, one change in the other.
         ASSERT_EQ(Eleve(m.Cible).Responsable, 0u);
         ASSERT_NO_FATAL_FAILURE(OuvrirFiche(m.Cible, 1));
         ASSERT_NO_FATAL_FAILURE(TaperDans(m, FicheAffichageInfosEleveResp->Parties[0].VekPanelNom, QStringLiteral("Kerouac")));
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("responsables");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Messages(m);
         EXPECT_TRUE(e.Modifies.empty());
         EXPECT_EQ(Eleve(m.Cible).Responsable, *e.Ajoutes.begin());
         EleveSeulModifie(m);
         AllerAEnregistrement(TableResponsables, *e.Ajoutes.begin());
         EXPECT_EQ(TableResponsables->Parties[0].Nom.EnQString(), QStringLiteral("Kerouac"));
       }},
  };
  c.insert(c.end(), resp.begin(), resp.end());


  // The persons to contact and their phones: a new rank's entry, then another field of it.
  struct ChampUrgence {
    // Panels designates an array with one panel for each person, and Rang, counted from 1, picks
    // the element at Rang - 1. Nouveau tells whether the edit should add an entry or change an
    // existing one: rank 1 has none yet, while rank 2 was created by the row on the emergency
    // number.
    const char* Nom;
    std::array<TVekPanel*, 3> TFicheAffichageInfosEleveResp::*Panels;
    uint32_t Rang;
    const char* Texte;
    QString (*Valeur)(const TypeTelephoneEleve&);
    bool Nouveau;
  };
  const ChampUrgence urgences[] = {
      {"Responsables › Personne à contacter, rang 1", &TFicheAffichageInfosEleveResp::VekPanelPersonne, 1, "Tante Jeanne",
       [](const TypeTelephoneEleve& t) { return t.Identite.EnQString(); }, true},
      {"Responsables › Tél. professionnel, rang 2", &TFicheAffichageInfosEleveResp::VekPanelTelProfession, 2, "0298111111",
       [](const TypeTelephoneEleve& t) { return t.TelephoneProfessionnel.EnQString(); }, false},
  };
  for (const ChampUrgence& u : urgences)
    c.push_back({u.Nom, {"téléphones des élèves"},
                 [u](Marche& m) {
                   ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 1));
                   ASSERT_NO_FATAL_FAILURE(
                       TaperDans(m, (FicheAffichageInfosEleveResp->*u.Panels)[u.Rang - 1], QString::fromUtf8(u.Texte)));
                 },
                 [u](Marche& m) {
                   const Ecart& e = m.Changes("téléphones des élèves");
                   // Looks at the additions or at the changes according to Nouveau, and asks for
                   // exactly one. The table is then moved to that record, so its student, rank and
                   // text can be compared.
                   ASSERT_EQ((u.Nouveau ? e.Ajoutes : e.Modifies).size(), 1u) << Messages(m) << Decrire(e);
                   AllerAEnregistrement(TableTelephonesEleve, *(u.Nouveau ? e.Ajoutes : e.Modifies).begin());
                   EXPECT_EQ(TableTelephonesEleve->Eleve, m.Cible);
                   EXPECT_EQ(TableTelephonesEleve->Rang, u.Rang);
                   EXPECT_EQ(u.Valeur(*TableTelephonesEleve), QString::fromUtf8(u.Texte));
                 }});
  // ---- Previous year ----
  const std::vector<Commande> precedente = {
      {"Année précédente › Etablissement", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 3));
         m.Choisi = EnregistrementNomme(TableEtablissements, &TypeEtablissement::Nom, QStringLiteral("Jean Moulin"));
         ASSERT_NE(m.Choisi, 0u);
         QComboBox* b = FicheAnneePrecedente->CBEtablissementAP;
         // ItemComboIdent gives the place of the record in the combo, and the text of that item is
         // what gets chosen. The text shown need not be the plain name, so it is taken from the
         // box and not written here.
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(b, b->itemText(ItemComboIdent({ComboEtablissements}, m.Choisi))));
       },
       [](Marche& m) {
         EleveSeulModifie(m);
         EXPECT_EQ(Eleve(m.Cible).Annees[0].Etablissement, m.Choisi);
       }},
      {"Année précédente › Classe", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 3));
         QComboBox* b = FicheAnneePrecedente->CBClasseAP;
         ASSERT_GT(b->count(), 1);
         // As on the identity page, an item other than the current one is taken, so that the
         // choice changes something: item 0 when item 1 is current, item 1 in the other cases.
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(b, b->itemText(b->currentIndex() == 1 ? 0 : 1)));
         m.Choisi = EnregistrementNomme(TableClasses, &TypeClasse::Nom, b->currentText());
         m.Verifie = ClasseDeLEleve(m.Cible);
       },
       [](Marche& m) {
         EleveSeulModifie(m);
         EXPECT_EQ(Eleve(m.Cible).Annees[0].Classe, m.Choisi);
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Verifie);
       }},
      {"Année précédente › Formation", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 3));
         m.Choisi = EnregistrementNomme(TableMEF, &TypeMEF::LibelleLong, QString::fromUtf8("Quatrième bilangue"));
         ASSERT_NO_FATAL_FAILURE(
             CliquerDansLaListe(FicheAnneePrecedente->CBFormationAP, QString::fromUtf8("Quatrième bilangue")));
       },
       [](Marche& m) {
         EleveSeulModifie(m);
         EXPECT_EQ(Eleve(m.Cible).Annees[0].MEF, m.Choisi);
       }},
      {"Année précédente › Option 3, Aucune sans option", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 3));
         // The last argument is the year: 0 is the previous one and 1 the current one. Rank 3 must
         // be empty, so that choosing "Aucune" has nothing to delete; the list is seen once, and
         // no message and no change may follow.
         ASSERT_EQ(MatiereOptionEleve(m.Cible, 3, 0), 0u);
         m.Choix = ChoisirLigne(1);
         DoubleCliquerOption(FicheAnneePrecedente->ListeOptionsAnneePrecedente, 3);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Année précédente › Option 2", {"options des élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 3));
         m.Choix = ChoisirMatiere(m);
         DoubleCliquerOption(FicheAnneePrecedente->ListeOptionsAnneePrecedente, 2);
       },
       [](Marche& m) {
         EXPECT_GE(m.ChoixVus, 1);
         EXPECT_EQ(m.Changes("options des élèves").Ajoutes.size(), 1u) << Messages(m);
         // No option at rank 1: the subject comes in at the first free rank or at rank 2.
         EXPECT_TRUE(MatiereOptionEleve(m.Cible, 2, 0) == m.Choisi || MatiereOptionEleve(m.Cible, 1, 0) == m.Choisi);
         // The subject must land in the previous year and not in the current one, where rank 1 has
         // to stay empty.
         EXPECT_EQ(MatiereOptionEleve(m.Cible, 1, 1), 0u);
       }},
  };
  c.insert(c.end(), precedente.begin(), precedente.end());

  // ---- Deletions in the identity page's dialogs, a row dragged out ----
  const std::vector<Commande> suppressions = {
      GlisseDuDialogue({"Identité › Nationalité inutilisée, glissée hors de son dialogue",
                        &TFicheAffichageInfosEleveIdent::BtnNationalite, TableIdentNationalites, "pays",
                        [] { return EnregistrementNomme(TablePays, &TypePays::Nationalite, QStringLiteral("Breton")); },
                        mrYes, nullptr, true}),
      GlisseDuDialogue({"Identité › Qualité inutilisée, glissée hors de son dialogue",
                        &TFicheAffichageInfosEleveIdent::BtnQualite, TableIdentRegimes, "énumérations",
                        [] { return EnregistrementNomme(TableEnumerations, &TypeEnumeration::Libelle, QStringLiteral("Interne")); },
                        mrYes, nullptr, true}),
      GlisseDuDialogue({"Identité › Etablissement utilisé, glissé hors de son dialogue, Oui",
                        &TFicheAffichageInfosEleveIdent::BtnDernierEtablissement, TableIdentEtablissements, "établissements",
                        [] { return EnregistrementNomme(TableEtablissements, &TypeEtablissement::Nom, QStringLiteral("Jean Moulin")); },
                        mrYes,
                        "Cet établissement est utilisé dans la fiche d'un élève.\n"
                        "Souhaitez-vous vraiment supprimer cet établissement ?",
                        true, &note, [](const TypeEleve& e) { return e.Annees[0].Etablissement; }}),
      GlisseDuDialogue({"Identité › Formation utilisée, glissée hors de son dialogue, Non",
                        &TFicheAffichageInfosEleveIdent::BtnFormationAC, TableIdentMEF, "formations",
                        [] { return EnregistrementNomme(TableMEF, &TypeMEF::LibelleLong, QString::fromUtf8("Quatrième bilangue")); },
                        mrNo,
                        "Cette formation est utilisée dans la fiche d'un élève.\n"
                        "Souhaitez-vous vraiment supprimer cette formation ?",
                        false}),
  };
  // These deletions depend on the rows above. The nationality and the quality were emptied from
  // the student, so they go without a question. The establishment was given to the previous year
  // of the student with grades, so it asks one and must then be taken off him. The formation is
  // still in use and is kept by the answer no.
  c.insert(c.end(), suppressions.begin(), suppressions.end());

  // ---- Absences ----
  const std::vector<Commande> absences = {
      {"Absences › Nouveau", {"absences"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLaFiche(m, note, 2));
         // Start date, first slot, end date, last slot: as proposed; the reason: the first row.
         m.Dialogue = [&m](QDialog* d) {
           // One handler serves the whole series of dialogs, so it tells them apart by class.
           // Dates are accepted as proposed. In a list, a row already selected is the proposal and
           // is validated; with none selected, row 1 is taken. Anything else is rejected.
           if (auto* f = dynamic_cast<TFicheChoixDate*>(d)) return QTest::mouseClick(f->BtnOk, Qt::LeftButton);
           if (auto* f = dynamic_cast<TFicheListeSelection*>(d)) {
             if (f->ListeSelection->NombreLignesSelectionnees() == 0) return ValiderLigne(f, 1);
             return QTest::mouseClick(f->BtnValider, Qt::LeftButton);
           }
           d->reject();
         };
         // The page fills the record: the list shows its creation row.
         QWidget* hote = FicheAffichageInfosEleve->Pages[2]->Panel;
         // Compares the absences panel with the page that holds it: a panel smaller than its page
         // could leave the list without the room its rows need.
         EXPECT_EQ(FicheAbsencesEleve->PanelAffichageAbsences->size(), hote->size());
         TVekStringList* l = FicheAbsencesEleve->ListeAbsences;
         // The last fixed row, at FixedRows() - 1, is the creation row. The list must reach below
         // its bottom edge, or the click that follows would fall outside the visible part.
         ASSERT_GT(l->height(), l->CellRect(0, l->FixedRows() - 1).bottom());
         CliquerCreation(FicheAbsencesEleve->ListeAbsences);
       },
       [](Marche& m) {
         // Five dialogs: start date, first slot, end date, last slot and reason. A smaller count
         // would mean that the series broke off before its end.
         EXPECT_EQ(m.DialoguesVus, 5);
         const Ecart& e = m.Changes("absences");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Messages(m);
         AllerAEnregistrement(TableAbsences, *e.Ajoutes.begin());
         EXPECT_EQ(static_cast<uint32_t>(TableAbsences->Eleve), m.Cible);
         const TypeDate debut = TableAbsences->Debut, fin = TableAbsences->Fin;
         EXPECT_LT(debut, fin);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         TVekStringList* l = FicheAbsencesEleve->ListeAbsences;
         // The student must have this absence and no other. The later rows work on the first line
         // of the list and count on it being this one.
         EXPECT_EQ(l->RowCount() - l->FixedRows(), 1);
       }},
      {"Absences › 1/2 j. bulletin", {"absences"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLesAbsences(m));
         m.Frappes = {QStringLiteral("1.5")};
         m.Remplacer = true;
         DoubleCliquerAbsence("7");
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLAbsenceModifiee(m));
         EXPECT_EQ(static_cast<uint32_t>(TableAbsences->Eleve), m.Cible);
         // A float is compared with gtest's float tolerance. The value is written with a point,
         // "1.5", and stands for one and a half half-days.
         const float duree = TableAbsences->Duree;
         EXPECT_FLOAT_EQ(duree, 1.5f);
       }},
      CreeEtChoisi({"Absences › Motif, créé et choisi", {"absences", "motifs d'absence"}, &note, 2,
                    [] {
                      TVekStringList* l = FicheAbsencesEleve->ListeAbsences;
                      // The page is opened by CreeEtChoisi and not by SurLesAbsences, so the
                      // presence of an absence is checked here before the double-click on its
                      // reason.
                      ASSERT_GT(l->RowCount(), l->FixedRows());
                      DoubleCliquerAbsence("5");
                    },
                    {"Malade"}, "motifs d'absence",
                    [] { return EnregistrementNomme(TableMotifsDAbsence, &TypeMotifDAbsence::Libelle, QStringLiteral("Malade")); },
                    [](uint32_t n) { return Position(TableMotifsDAbsence, 2, n); },
                    [](Marche& m) {
                      ASSERT_NO_FATAL_FAILURE(SurLAbsenceModifiee(m));
                      EXPECT_EQ(static_cast<uint32_t>(TableAbsences->Motif), m.Choisi);
                    }}),
      {"Absences › Date de fin, un jour plus tard", {"absences"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLesAbsences(m));
         // The next day in the calendar.
         m.Dialogue = [](QDialog* d) { DeplacerDansLeCalendrier(d, Qt::Key_Right, 1); };
         DoubleCliquerAbsence("3");
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         uint32_t a = 0;
         ASSERT_NO_FATAL_FAILURE(SurLAbsenceModifiee(m, &a));
         // m.Avant keeps the bytes of each record as they were before the command, read here as an
         // absence by its number. The new end must be the old one plus exactly 1, which also shows
         // that its time of day was kept, and the start must not have moved.
         const auto* avant = reinterpret_cast<const TypeAbsence*>(m.Avant["absences"][a].constData());
         const TypeDate finAvant = avant->Fin, debutAvant = avant->Debut;
         const TypeDate fin = TableAbsences->Fin, debut = TableAbsences->Debut;
         EXPECT_DOUBLE_EQ(fin, finAvant + 1);
         EXPECT_DOUBLE_EQ(debut, debutAvant);
       }},
      {"Absences › Heure de début, la deuxième séquence", {"absences"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLesAbsences(m));
         m.Dialogue = [](QDialog* d) {
           if (TFicheListeSelection* f = ListeDuDialogue(d)) ValiderLigne(f, 2);
         };
         DoubleCliquerAbsence("2");
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLAbsenceModifiee(m));
         const TypeDate debut = TableAbsences->Debut;
         // The time is the fraction of a day: 0.375 times 24 gives 9. The second slot starts at
         // 9:00, and the small margin allows for a fraction that a double cannot hold exactly.
         EXPECT_NEAR((debut - std::floor(debut)) * 24, 9.0, 1e-6);
       }},
      {"Absences › Date de fin, ramenée au jour du début", {"absences"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLesAbsences(m));
         m.Dialogue = [&m](QDialog* d) {
           // Read when the dialog opens, to work from the dates as they are then. The number of
           // presses is the difference in whole days: from 100.375 to 101.5 it is 101 - 100, so
           // one press to the left brings the end back to the day of the start.
           const TypeAbsence a = PremiereAbsence(m.Cible);
           DeplacerDansLeCalendrier(d, Qt::Key_Left, static_cast<int>(std::floor(a.Fin) - std::floor(a.Debut)));
         };
         DoubleCliquerAbsence("3");
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLAbsenceModifiee(m));
         const TypeDate debut = TableAbsences->Debut, fin = TableAbsences->Fin;
         EXPECT_EQ(std::floor(fin), std::floor(debut));
       }},
      {"Absences › Heure de fin avant le début, refusée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLesAbsences(m));
         // The first slot ends at 9:00, when the absence starts; shown again on the refusal, the
         // dialog is closed.
         m.Dialogue = [&m](QDialog* d) {
           auto* f = dynamic_cast<TFicheListeSelection*>(d);
           // The count already includes the dialog being handled, so it is 1 for the first
           // showing. The second one is the dialog coming back after the refusal; rejecting it
           // ends an exchange that would otherwise repeat.
           if (f == nullptr || m.DialoguesVus > 1) return d->reject();
           ValiderLigne(f, 1);
         };
         DoubleCliquerAbsence("4");
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 2);
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8("La date de fin est antérieure à la date de début")});
       }},
      {"Absences › motif en double refusé", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLesAbsences(m));
         // "aucun" in lower case is refused, since a reason of that name is in the list and the
         // comparison ignores case.
         ASSERT_NO_FATAL_FAILURE(CreerPuisFermer(m, {QStringLiteral("aucun")}, [] { DoubleCliquerAbsence("5"); }));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QString::fromUtf8("Ce nom est déjà dans la liste.")});
       }},
      {"Absences › motif créé, le dialogue fermé sans choix", {"motifs d'absence"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLesAbsences(m));
         ASSERT_NO_FATAL_FAILURE(CreerPuisFermer(m, {QStringLiteral("Sport")}, [] { DoubleCliquerAbsence("5"); }));
       },
       [](Marche& m) {
         // The reason is kept although the dialog was cancelled: creating it and choosing it for
         // the absence are separate. The next row needs this record, used by no absence, to delete
         // it.
         const Ecart& e = m.Changes("motifs d'absence");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Messages(m);
         AllerAEnregistrement(TableMotifsDAbsence, *e.Ajoutes.begin());
         EXPECT_EQ(TableMotifsDAbsence->Libelle.EnQString(), QStringLiteral("Sport"));
       }},
      {"Absences › motif libre glissé hors du dialogue, Aucun gardé", {"motifs d'absence"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLesAbsences(m));
         m.Choisi = EnregistrementNomme(TableMotifsDAbsence, &TypeMotifDAbsence::Libelle, QStringLiteral("Sport"));
         ASSERT_NE(m.Choisi, 0u);
         m.Dialogue = [&m](QDialog* d) {
           TFicheListeSelection* f = ListeDuDialogue(d);
           if (f == nullptr) return;
           TVekStringList* dl = f->ListeSelection->Liste();
           // Record 1 of the reasons is dragged first and must resist, without a message. The
           // dialog stays open, so the second drag is made in the same list. Both positions are
           // read from the index just before use, as a deletion shifts the rows that follow it.
           GlisserHorsDeLaListe(dl, dl->FixedRows() + Position(TableMotifsDAbsence, 2, 1) - 1);
           Attendre(10);
           GlisserDuDialogueEtFermer(d, Position(TableMotifsDAbsence, 2, m.Choisi));
         };
         DoubleCliquerAbsence("5");
       },
       [](Marche& m) {
         // The set must hold the free reason alone, which also proves that record 1 was kept.
         EXPECT_EQ(m.Changes("motifs d'absence").Supprimes, std::set<uint32_t>{m.Choisi}) << Messages(m);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Absences › glissée hors de la liste", {"absences"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurLesAbsences(m));
         TVekStringList* l = FicheAbsencesEleve->ListeAbsences;
         ASSERT_NO_FATAL_FAILURE(GlisserHorsDeLaListe(l, l->FixedRows()));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("absences").Supprimes.size(), 1u) << Messages(m);
         TVekStringList* l = FicheAbsencesEleve->ListeAbsences;
         // With its one absence gone, the list is back to its fixed rows. From here on no row can
         // call SurLesAbsences.
         EXPECT_EQ(l->RowCount(), l->FixedRows());
       }},
  };
  c.insert(c.end(), absences.begin(), absences.end());

  // ---- The student pick list, beside the class list ----
  const std::vector<Commande> choix = {
      {"Classes › fiche, l'élève cliqué dans la liste de choix", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesclassesFiche"));
         m.Verifie = ClasseDeLEleve(note);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Verifie));
         ASSERT_TRUE(ListeElevesSelectionAffichee);
         ASSERT_NE(FicheListeElevesSelection, nullptr);
         // The record reopens on the page shown last: the identity page by its tab.
         QTabBar* onglets = FicheAffichageInfosEleve->OngletInfosEleve->tabBar();
         QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(0).center());
         const std::vector<uint32_t> eleves = ElevesListeSelection();
         ASSERT_GE(eleves.size(), 2u);
         // The second row, then the student with grades.
         TVekStringList* l = FicheListeElevesSelection->ListeElevesSelection->Liste();
         // The second data row, FixedRows() + 1, matches index 1 of the vector. The page has to
         // follow this click before the student with grades is clicked, so the list is shown to
         // drive the record each time and not just at its opening.
         CliquerLigne(l, l->FixedRows() + 1);
         m.Choisi = eleves[1];
         ASSERT_NE(FicheAffichageInfosEleveIdent, nullptr);
         EXPECT_TRUE(FicheAffichageInfosEleveIdent->PanelTitreEleveIdent->text().contains(Eleve(m.Choisi).Nom.EnQString()));
         const int32_t ligne = LigneDansLeChoix(note);
         ASSERT_GT(ligne, 0) << "l'élève noté n'est pas dans la liste de choix";
         CliquerLigne(l, ligne);
         m.Cible = note;
       },
       [](Marche& m) {
         EXPECT_TRUE(FicheAffichageInfosEleveIdent->PanelTitreEleveIdent->text().contains(Eleve(m.Cible).Nom.EnQString()));
         EXPECT_EQ(DescripteursListesRessources[5].Selection.Nombre, 1u);
         EXPECT_TRUE(PositionnerEleveLigne(1));
         EXPECT_EQ(NumeroEnregistrement(TableEleves), m.Cible);
       }},
      {"Classes › fiche, élève noté glissé hors de la liste de choix", {},
       [](Marche& m) {
         m.Cible = note;
         m.Verifie = ClasseDeLEleve(m.Cible);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Verifie));
         const int32_t ligne = LigneDansLeChoix(m.Cible);
         ASSERT_GT(ligne, 0) << "l'élève n'est pas dans la liste de choix";
         // The answer is yes on purpose: if a question came up, the student would be taken out of
         // the class. The refusal must therefore come as the one message below, with the student
         // still in the class and in the list.
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(GlisserHorsDeLaListe(FicheListeElevesSelection->ListeElevesSelection->Liste(), ligne));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8(
                       "Des notes étant définies pour cet élève, il ne peut être retiré de sa classe !")});
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Verifie) << Messages(m);
         EXPECT_GT(LigneDansLeChoix(m.Cible), 0);
       }},
      {"Classes › fiche, élève sans note glissé hors de la liste de choix", {"classes des élèves", "élèves"},
       [](Marche& m) {
         m.Cible = sansClasse;
         m.Verifie = ClasseDeLEleve(m.Cible);
         // The student of no class must have one by now, given by the rows on the identity page;
         // otherwise there is no class to take him out of.
         ASSERT_NE(m.Verifie, 0u);
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesclassesFiche"));
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Verifie));
         const int32_t ligne = LigneDansLeChoix(m.Cible);
         ASSERT_GT(ligne, 0) << "l'élève n'est pas dans la liste de choix";
         TVekStringList* l = FicheListeElevesSelection->ListeElevesSelection->Liste();
         CliquerLigne(l, ligne);
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(GlisserHorsDeLaListe(l, ligne));
       },
       [](Marche& m) {
         EXPECT_EQ(ClasseDeLEleve(m.Cible), 0u) << Messages(m);
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8("Voulez-vous retirer cet éléve de sa classe ?")});
         EleveSeulModifie(m);
         EXPECT_EQ(LigneDansLeChoix(m.Cible), 0);
       }},
      {"Classes › fiche, un élève ajouté par la ligne de création de la liste de choix", {"classes des élèves", "élèves"},
       [](Marche& m) {
         m.Cible = sansClasse;
         m.Choisi = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Choisi));
         m.Choix = [&m](TFicheSelection* f, int Fois) {
           if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           // The student is looked up in the open list, since his place depends on who is offered.
           // When he is missing, the failure is noted and the list is cancelled so that it does
           // not stay open.
           const int32_t r = LigneChoix(true, m.Cible);
           EXPECT_GT(r, 0) << "l'élève sans classe n'est pas offert";
           if (r == 0) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           CliquerChoix(r);
           QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
         };
         TVekStringList* l = FicheListeElevesSelection->ListeElevesSelection->Liste();
         // Two fixed rows: the header and the creation row. With one fixed row there would be no
         // creation row to click.
         ASSERT_EQ(l->FixedRows(), 2);
         CliquerCreation(l);
       },
       [](Marche& m) {
         // The list comes back after a student was added, ready for another. The second showing is
         // cancelled by the handler, hence two in all.
         EXPECT_EQ(m.ChoixVus, 2);
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Choisi) << Messages(m);
         EleveSeulModifie(m);
         EXPECT_GT(LigneDansLeChoix(m.Cible), 0);
       }},
  };
  c.insert(c.end(), choix.begin(), choix.end());

  c.push_back({"Elèves › création d'un élève déjà dans la liste, refusée", {},
               [](Marche& m) {
                 ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesListe"));
                 // The student of no class, renamed on his identity page, has no birth date.
                 const TypeEleve e = Eleve(sansClasse);
                 // The date counts in telling students apart, and this one has none. The name and
                 // first names are typed, and the refusal must come from them.
                 ASSERT_EQ(e.DateNaissance, 0.0);
                 m.Frappes = {e.Nom.EnQString(), e.Prenoms.EnQString()};
                 m.Remplacer = true;
                 CliquerCreation(FicheListeEleves->Liste->Liste());
               },
               [](Marche& m) {
                 EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QString::fromUtf8("Cet élève est déjà dans la liste.")});
               }});
  // A second student without birth date, renamed on his identity page as the first one is.
  static uint32_t second = 0;
  c.push_back({"Elèves › création, Echap sur la date de naissance", {"élèves"},
               [](Marche& m) {
                 // Two texts for a row that goes on to a birth date: the third field opens, gets
                 // no text and is left by Echap. Unlike the establishment dropped half-way, the
                 // student is kept, with no date.
                 m.Frappes = {QStringLiteral("Kermarec"), QStringLiteral("Anne")};
                 m.Remplacer = true;
                 CliquerCreation(FicheListeEleves->Liste->Liste());
               },
               [](Marche& m) {
                 const Ecart& e = m.Changes("élèves");
                 ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
                 // Kept for the next row, which renames this student. The variable is static
                 // because lambdas without captures use it, and because it must outlive the
                 // function that builds the rows.
                 second = *e.Ajoutes.begin();
                 const TypeEleve n = Eleve(second);
                 EXPECT_EQ(n.Nom.EnQString(), QStringLiteral("Kermarec"));
                 EXPECT_EQ(n.DateNaissance, 0.0);
               }});
  c.push_back({"Identité › Nom, puis des prénoms qui font un élève déjà là, refusés", {"élèves"},
               [](Marche& m) {
                 m.Cible = second;
                 ASSERT_NE(m.Cible, 0u);
                 ASSERT_NO_FATAL_FAILURE(OuvrirIdentite(m.Cible));
                 const TypeEleve premier = Eleve(sansClasse);
                 ASSERT_NO_FATAL_FAILURE(TaperDans(m, FicheAffichageInfosEleveIdent->VekPanelNom, premier.Nom.EnQString()));
                 // The name alone may become the same, since the first names still differ: Lebrun
                 // Anne beside Lebrun Anna. This is checked before the second edit, which would
                 // complete the duplicate and must be refused.
                 EXPECT_EQ(Eleve(m.Cible).Nom.EnQString(), premier.Nom.EnQString()) << Messages(m);
                 ASSERT_NO_FATAL_FAILURE(
                     TaperDans(m, FicheAffichageInfosEleveIdent->VekPanelPrenoms, premier.Prenoms.EnQString()));
               },
               [](Marche& m) {
                 EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{QString::fromUtf8("Cet élève existe déjà !")});
                 EXPECT_EQ(Eleve(m.Cible).Prenoms.EnQString(), QStringLiteral("Anne"));
                 // After the refusal both the record and the panel must be back to "Anne". The
                 // student still counts as changed, because of the name accepted first.
                 EXPECT_EQ(FicheAffichageInfosEleveIdent->VekPanelPrenoms->Caption().trimmed(), QStringLiteral("Anne"));
                 EleveSeulModifie(m);
               }});
  // ---- Last, the deletion of the student of no class ----
  c.push_back({"Elèves › Supprimer la sélection", {"élèves", "classes des élèves", "options des élèves", "responsables"},
               [](Marche& m) {
                 ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesListe"));
                 // Near the end because the deletion takes away the student many rows work on. His
                 // class, his options and the guardians' record created for him are linked to him,
                 // so their tables are listed as well.
                 m.Cible = sansClasse;
                 ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeEleves, m.Cible));
                 m.Interaction->ReponseParDefaut = mrYes;
                 ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelection"));
               },
               [](Marche& m) {
                 EXPECT_EQ(m.Changes("élèves").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
                 EXPECT_EQ(m.Interaction->Messages,
                           std::vector<QString>{QString::fromUtf8("Voulez-vous supprimer la sélection ?")});
                 // The deletion must not alter any other student. The list is then asked for the
                 // deleted one, and row 0 means that he is no longer there.
                 EXPECT_TRUE(m.Changes("élèves").Modifies.empty());
                 EXPECT_EQ(LigneEleve(m.Cible), 0);
               }});
  c.push_back({"Elèves › élève noté glissé hors de la liste, gardé", {},
               [](Marche& m) {
                 m.Cible = note;
                 // The answer no keeps the student. The question differs from the one for a
                 // selection, as it warns about the grades that exist for him.
                 m.Interaction->ReponseParDefaut = mrNo;
                 ASSERT_NO_FATAL_FAILURE(GlisserHorsDeLaListe(FicheListeEleves->Liste->Liste(), LigneEleve(m.Cible)));
               },
               [](Marche& m) {
                 EXPECT_EQ(m.Interaction->Messages,
                           std::vector<QString>{QString::fromUtf8(
                               "Des notes sont définies pour cet élève. Voulez-vous vraiment le supprimer ?")});
                 EXPECT_GT(LigneEleve(m.Cible), 0);
               }});
  return c;
}

}  // namespace

// The head of establishment gives every command of the student list, the student record and
// its pages once, on the student he highlighted.
void CommandesDesEcrans::LaFicheDeLEleveEtSesOnglets() {
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  // The school's lesson time slots, as the yearly import brings them.
  if (NombreSequencesAbsence() == 0) AjouterSequencesAbsenceParDefaut();
  // The rows are built here, after the program has started and the time slots are there, because
  // building them already reads the tables to find the student with grades. The absence rows need
  // at least two slots, the second starting at 9:00.
  Parcourir(CommandesDeLEleve(Donnees), interaction);
}
TEST_F(CommandesDesEcrans, LaFicheDeLEleveEtSesOnglets) { LaFicheDeLEleveEtSesOnglets(); }
// The same scenario on the second fixture, which inherits the method. The numbers of the students
// are found again at each run, so the rows do not depend on one particular school.
TEST_F(CommandesDeLEcoleReelle, LaFicheDeLEleveEtSesOnglets) { LaFicheDeLEleveEtSesOnglets(); }

// A teacher sees the identity page alone, read-only, and the student list without creation row
// nor editing.
void CommandesDesEcrans::LaFicheDeLEleveVueParUnEnseignant() {
  ASSERT_NO_FATAL_FAILURE(Lancer({true, Donnees.Enseignant, QStringLiteral("SECRET")}));
  // Proves that the session is a teacher's before anything is checked; otherwise the disabled
  // controls expected below would be looked for under the wrong rights.
  ASSERT_GT(ProfesseurCourant, 1u);
  static uint32_t eleve = 0;
  // Assigned apart from the declaration: a static initialiser runs once for the whole program, and
  // the second test would keep the student number of the first one's school.
  eleve = EleveNote();
  const std::vector<Commande> commandes = {
      {"Enseignant › fiche, l'identité seule et en lecture", {},
       [](Marche& m) {
         m.Cible = eleve;
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesFiche"));
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeEleves, m.Cible));
         // For a teacher the full record with its tabs must not be on display. The identity page
         // sits in another window, which the next two lines require to exist and to be displayed.
         EXPECT_TRUE(FicheAffichageInfosEleve == nullptr || !FicheAffichageInfosEleve->Affichee);
         ASSERT_NE(FicheAffichageInfosEleveClient, nullptr);
         EXPECT_TRUE(FicheAffichageInfosEleveClient->Affichee);
         TFicheAffichageInfosEleveIdent* f = FicheAffichageInfosEleveIdent;
         ASSERT_NE(f, nullptr);
         EXPECT_TRUE(f->PanelTitreEleveIdent->text().contains(Eleve(m.Cible).Nom.EnQString()));
         EXPECT_FALSE(f->CBLieuNaissance->isVisible());
         EXPECT_FALSE(f->CBQualite->isVisible());
         for (QWidget* w : std::initializer_list<QWidget*>{f->VekPanelNom, f->RBFeminin, f->CBClasseAC, f->BtnClasseAC,
                                                          f->CBFormationAC, f->ListeOptions, f->CBEleveRedoublant})
           EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
         // Double-clicks and clicks on the disabled controls.
         QTest::mouseDClick(f->VekPanelNom, Qt::LeftButton, {}, f->VekPanelNom->rect().center());
         // The button that is not checked gets the click, because a click on the checked one would
         // change nothing even if it were enabled.
         QTest::mouseClick(f->RBMasculin->isChecked() ? f->RBFeminin : f->RBMasculin, Qt::LeftButton);
         QTest::mouseClick(f->CBEleveRedoublant, Qt::LeftButton);
         QTest::mouseClick(f->BtnFormationAC, Qt::LeftButton);
         DoubleCliquerOption(f->ListeOptions, 1);
       },
       [](Marche& m) {
         // With every control disabled, none of these actions may open a field, a pick list or a
         // dialog.
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_EQ(m.ChoixVus, 0);
         EXPECT_EQ(m.DialoguesVus, 0);
       }},
      {"Enseignant › liste des élèves, sans création ni édition", {},
       [](Marche& m) {
         m.Cible = eleve;
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesListe"));
         TVekStringList* l = FicheListeEleves->Liste->Liste();
         // The header alone is fixed: the creation row, which would make a second fixed row, is
         // absent. The national number must not be among the columns either, which a column number
         // of 0 or less shows.
         EXPECT_EQ(l->FixedRows(), 1);
         EXPECT_LE(l->NumeroColonne(QStringLiteral("ColEleveNoNation")), 0);
         // The name would open a field and the class a pick list for someone with the right to
         // edit. Both are tried because they take different paths, and the check expects neither.
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerEleve(m.Cible, "ColEleveNom"));
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerEleve(m.Cible, "ColEleveClasse"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_EQ(m.ChoixVus, 0);
       }},
  };
  Parcourir(commandes, interaction);
}
TEST_F(CommandesDesEcrans, LaFicheDeLEleveVueParUnEnseignant) { LaFicheDeLEleveVueParUnEnseignant(); }
// Runs the same teacher's scenario on the second fixture, with that school's own teacher and
// student.
TEST_F(CommandesDeLEcoleReelle, LaFicheDeLEleveVueParUnEnseignant) { LaFicheDeLEleveVueParUnEnseignant(); }
