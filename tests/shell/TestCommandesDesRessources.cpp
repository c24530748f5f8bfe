// The class and group data sheets, the lists of subjects, teachers, classes and groups beyond
// creation and deletion, and the column editor of the lists.

#include "MarcheDesCommandes.h"

#include "ClavierAzerty.h"
#include "EcnAffDonneeClasse.h"
#include "EcnAffEleve.h"
#include "EcnAffPeriode.h"
#include "EcnAffService.h"
#include "EcnChoixDate.h"
#include "EcnDonnees.h"
#include "EcnEditionListes.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstGroupe.h"
#include "EcnLstMatiere.h"
#include "EcnLstProfesseur.h"
#include "EcnLstSelection.h"
#include "EcnMenus.h"
#include "EcnModelesBulletins.h"
#include "EcnParametre.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalAffService.h"
#include "KalBulletin.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationDevoirService.h"
#include "KalRelationEleveService.h"
#include "KalService.h"
#include "KalSurMatiere.h"
#include "TableInd.h"
#include "VCLGraphique.h"
#include "VCLListeTriee.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace commandes;

namespace {

// A Ctrl+click on a grid row: the row added to the highlighted ones.
void CtrlCliquerLigne(TVekStringList* L, int32_t Ligne) {
  // The x of 10 lands inside the row near its left edge, and the y is taken from the rectangle of
  // column 0, 5 pixels under the top. Ligne is a grid row, fixed rows included, not a rank in the
  // list's data.
  QTest::mouseClick(L->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(10, L->CellRect(0, Ligne).top() + 5));
}

// Two records of a resource list highlighted: a click on the first, Ctrl+click on the second.
void SurlignerAussi(TFicheListeRessource* F, uint32_t Premier, uint32_t Second) {
  // An ASSERT inside a helper returns from that helper alone, so calls to helpers that assert are
  // wrapped here and below. Without the wrapper the gesture would go on after a failed highlight
  // and act on whatever row happened to be selected.
  ASSERT_NO_FATAL_FAILURE(Surligner(F, Premier));
  const int32_t ligne = LigneGrille(F, Second);
  // Row 0 stands for a record that is not listed. Stopping here keeps the Ctrl+click from landing
  // on the header when the second record is not in the list.
  ASSERT_GT(ligne, 0);
  CtrlCliquerLigne(F->Liste->Liste(), ligne);
}

// The dialog of that kind answered by the gesture the first time it shows; any other, or a
// second showing, rejected.
template <class Fiche>
std::function<void(QDialog*)> AuPremierDialogue(Marche& M, std::function<void(Fiche*)> Geste) {
  // The gesture is moved into the returned closure, while the Marche is held by reference and must
  // outlive it. DialoguesVus is read when the dialog shows, not when the closure is built. The
  // count already includes the dialog being answered, so it is 1 on the first showing and 2 on the
  // next, which is rejected.
  return [&M, Geste = std::move(Geste)](QDialog* d) {
    // The cast tells the expected form from another dialog that may come up during the same
    // gesture. A null result takes the reject path, so an unexpected dialog is closed rather than
    // answered with a gesture meant for another form.
    auto* f = dynamic_cast<Fiche*>(d);
    if (f == nullptr || M.DialoguesVus > 1) return d->reject();
    Geste(f);
  };
}

// The only message noted is that text.
void VerifierSeulMessage(const Marche& M, const char* Texte) {
  // The whole list of messages is compared with a list of one, so the check fails when no message
  // was noted, when the text differs and also when a second message followed. The texts hold
  // accents, hence the UTF-8 decoding.
  EXPECT_EQ(M.Interaction->Messages, std::vector<QString>{QString::fromUtf8(Texte)}) << Messages(M);
}
// A message was noted, that text first.
void VerifierPremierMessage(const Marche& M, const char* Texte) {
  // front() on an empty vector is undefined, so the emptiness check has to stop this function.
  // Later messages are allowed: some gestures repeat a refusal as the entry goes on, and this
  // check looks at the first one.
  ASSERT_FALSE(M.Interaction->Messages.empty());
  EXPECT_EQ(M.Interaction->Messages.front(), QString::fromUtf8(Texte)) << Messages(M);
}

// A column of that name is in the list and shown.
bool ColonneMontree(TVekStringList* L, const char* Nom) {
  // A number of 0 or below means the list has no such column. Testing it first keeps
  // ColonneAffichee from being asked about a column that does not exist.
  const int32_t n = L->NumeroColonne(QString::fromLatin1(Nom));
  return n > 0 && L->ColonneAffichee(n);
}

// A click, then a double-click, on a cell of a grid row, the column by name.
void DoubleCliquerCellule(TVekStringList* L, int32_t Ligne, const char* Colonne, int Decalage = 10) {
  ASSERT_TRUE(ColonneMontree(L, Colonne)) << Colonne;
  // The column's x is asked from the list at the time of the click, so the gesture still finds the
  // column after it has been moved or the widths changed. Decalage is counted from the column's
  // left edge: 10 pixels reaches the cell's body, while the colour rows pass 4 to hit the square
  // at its edge.
  const int x = L->XColonneNommee(QString::fromLatin1(Colonne));
  CliquerLigne(L, Ligne, x + Decalage);
  DoubleCliquerLigne(L, Ligne, x + Decalage);
}

// These four accessors read the global form at each call, so they follow a form that is created
// later. They need the matching list to have been opened first. The teachers' and groups' forms
// hold their list under another member name than the other two, which the accessors hide from the
// rest of the tests.
TVekStringList* GrilleMatieres() { return FicheListeMatieres->Liste->Liste(); }
TVekStringList* GrilleClasses() { return FicheListeClasses->Liste->Liste(); }
TVekStringList* GrilleProfesseurs() { return FicheListeProfesseurs->ListeProfesseurs->Liste(); }
TVekStringList* GrilleGroupes() { return FicheListeGroupes->ListeGroupes->Liste(); }

// The grid row of a teacher of the list (extracted teachers in name order), 0 when not listed.
int32_t LigneProfesseur(uint32_t Professeur) {
  // This list has no vector of record numbers to search, so the extracted teachers are walked by
  // rank from 1. The rank becomes a grid row by adding the fixed rows less one: with 2 fixed rows,
  // rank 1 is row 2 and rank 3 is row 4. The walk moves the current record of TableProfesseurs, so
  // a caller must go back to its own record before reading the table.
  for (uint32_t r = 1; r <= NombreProfesseursExtraits(); ++r) {
    AllerProfesseur(1, r);
    if (StatutTable > 0 && NumeroEnregistrement(TableProfesseurs) == Professeur)
      return static_cast<int32_t>(r) + GrilleProfesseurs()->FixedRows() - 1;
  }
  return 0;
}
uint32_t ProfesseurDeLigne(uint32_t r) {
  // r is a rank among the extracted teachers, counted from 1, and not a grid row. A rank past the
  // end gives 0, the value used for no record. Ranks follow the name order, so a teacher's rank
  // can change once he is renamed.
  AllerProfesseur(1, r);
  return StatutTable > 0 ? NumeroEnregistrement(TableProfesseurs) : 0;
}

int32_t LigneMatiere(uint32_t Matiere) { return LigneGrille(FicheListeMatieres, Matiere); }
int32_t LigneClasse(uint32_t Classe) { return LigneGrille(FicheListeClasses, Classe); }

// A list's grid and the grid row of a record.
struct GrilleDeListe {
  // Functions are stored rather than a grid pointer and a row, because the constants below are
  // built at start-up, before the forms exist. Calling them at the moment of the gesture also
  // gives the row the record has then, after renames and sorts have moved it.
  TVekStringList* (*Liste)();
  int32_t (*Ligne)(uint32_t);
};
const GrilleDeListe LesMatieres{GrilleMatieres, LigneMatiere}, LesProfesseurs{GrilleProfesseurs, LigneProfesseur},
    LesClasses{GrilleClasses, LigneClasse}, LesGroupes{GrilleGroupes, LigneGroupe};

// The text typed in a cell of M.Cible's row, replacing the field's text, then Entrée.
void TaperDansLaCellule(Marche& M, const GrilleDeListe& G, const char* Colonne, const QString& Texte) {
  // The text and the replace flag have to be in place before the double-click, since the field
  // opens during it. M.Cible must be set by the caller. There is one text for one field: when the
  // entry walks on to a further field, no text is left for it. Assigning Frappes drops what an
  // earlier call in the same gesture left.
  M.Frappes = {Texte};
  M.Remplacer = true;
  ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(G.Liste(), G.Ligne(M.Cible), Colonne));
}

// M.Cible, and no other record of the table, changed.
void VerifierSeulModifie(const Marche& M, const char* Table) {
  // The set of modified records must equal a set of exactly one, so the check fails if nothing
  // changed as well as if a neighbour changed too. Additions and deletions are not looked at here;
  // commands that could cause them check those sets themselves.
  EXPECT_EQ(M.Changes(Table).Modifies, std::set<uint32_t>{M.Cible}) << Messages(M);
}

// A text field of a record.
template <class T, class F>
QString TexteDe(T* Table, F Champ, uint32_t Numero) {
  // Reading a field this way makes the record the table's current one, and it stays so afterwards.
  // Champ is a pointer to member, which lets one helper serve the label of a subject, the name of
  // a class or the first name of a teacher.
  AllerAEnregistrement(Table, Numero);
  return ((*Table).*Champ).EnQString();
}

// The last class of the class list (in name order, so a name after it keeps it last).
uint32_t DerniereClasse() {
  // Data rows are numbered from 1, so the count of rows is also the number of the last one: with
  // 12 classes, row 12. An empty list asks for row 0, which is why the caller checks that it
  // received a record.
  return FicheListeClasses->EnregistrementLigne(static_cast<int32_t>(FicheListeClasses->Lignes.size()));
}

TypeClasse Classe(uint32_t n) {
  // The record is returned as a copy. That is what allows two classes to be compared in one
  // expression, as the sort checks do: the second call moves TableClasses to another record, and a
  // reference from the first call would then show the second class.
  AllerAEnregistrement(TableClasses, n);
  return *TableClasses;
}

// A class's new notation moves the periods of its services' assignments (its groups' included)
// and of its students' bonus entries, and of no other class.
void VerifierPeriodesDeLaClasse(const Marche& M) {
  // The links name their records by record number.
  EXPECT_FALSE(M.Changes("devoirs des services").Modifies.empty()) << "aucun devoir de la classe n'a changé de période";
  // Each changed link is followed to its service. StatutTable reports the last move made, so it is
  // tested right after the move to the service, before the service's fields are trusted. The
  // service number is copied out first, as it is also needed in the failure text.
  for (uint32_t n : M.Changes("devoirs des services").Modifies) {
    AllerAEnregistrement(TableRelationsDevoirService, n);
    const uint32_t s = TableRelationsDevoirService->Service;
    AllerAEnregistrement(TableServices, s);
    ASSERT_EQ(StatutTable, StatutTrouve) << "lien " << n;
    // A service with a group is accepted whatever its class, because a group can gather students
    // of several classes. For a service without a group, the class must be the one whose notation
    // was changed.
    EXPECT_TRUE(TableServices->Groupe != 0 || TableServices->Classe == M.Cible)
        << "lien " << n << " du service " << s << " de la classe " << TableServices->Classe;
  }
  for (uint32_t n : M.Changes("bonus des élèves").Modifies) {
    // Two moves in a row, from the bonus entry to its student. The status tested afterwards is
    // that of the second move, so it says whether the student was found. His class is then read
    // from entry 1 of his years.
    AllerAEnregistrement(TableRelationsEleveService, n);
    AllerAEnregistrement(TableEleves, TableRelationsEleveService->Eleve);
    ASSERT_EQ(StatutTable, StatutTrouve) << "bonus " << n;
    EXPECT_EQ(TableEleves->Annees[1].Classe, M.Cible) << "bonus " << n << " d'un élève d'une autre classe";
  }
  const auto rien = [&](const char* Table) {
    // A new notation may move the existing links to other periods but must not create or remove
    // one. The modified sets are covered by the loops above; here the added and deleted sets of
    // both tables must be empty.
    EXPECT_TRUE(M.Changes(Table).Ajoutes.empty() && M.Changes(Table).Supprimes.empty()) << Table << Decrire(M.Changes(Table));
  };
  rien("devoirs des services");
  rien("bonus des élèves");
}

// A row of the label-list dialog clicked (data row from 1), then "Valider".
// The civility a row of the civility list stands for: the record of that rank on the first
// index, which the list reads, the first row ("Aucune") standing for the first record.
uint32_t CiviliteDeLaLigne(int32_t Ligne) {
  // The row counts from 1 and is used directly as the position on index 1: row 1 gives "Aucune",
  // row 3 the third record. A row beyond the table gives 0, which the callers turn into a failure
  // when they check the civility noted. The dialog is still open when this is called, so the table
  // is read before the choice is applied.
  AllerAPosition(TableCivilites, 1, static_cast<uint32_t>(Ligne));
  return StatutTable > 0 ? NumeroEnregistrement(TableCivilites) : 0;
}

void ValiderLigneListeSelection(TFicheListeSelection* F, int32_t Ligne) {
  TVekStringList* l = F->ListeSelection->Liste();
  // Ligne counts data rows from 1 while the grid counts its fixed rows too. With 2 fixed rows,
  // data row 1 is grid row 2 and data row 3 is grid row 4.
  const int32_t r = Ligne - 1 + l->FixedRows();
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->CellRect(0, r).center());
  QTest::mouseClick(F->BtnValider, Qt::LeftButton);
}

// The colour dialog given a colour and accepted the first time, closed by "Annuler" after.
const QColor CouleurChoisieTest(0x12, 0x34, 0x56);
void RepondreCouleur(Marche& M, QDialog* D) {
  // This one handler serves both the colour square and the menu command. The square's cell can
  // open the dialog again as the entry moves down the column, so a second showing is rejected;
  // otherwise the next subject's equivalence would take the test colour as well.
  auto* c = qobject_cast<QColorDialog*>(D);
  if (c == nullptr || M.DialoguesVus > 1) return D->reject();
  c->setCurrentColor(CouleurChoisieTest);
  // The button is looked up among the dialog's children so that a real click on OK is made. When
  // the dialog offers no such button, accept() gives the same answer directly.
  QDialogButtonBox* boutons = c->findChild<QDialogButtonBox*>();
  if (boutons == nullptr || boutons->button(QDialogButtonBox::Ok) == nullptr) return c->accept();
  QTest::mouseClick(boutons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// The subject's equivalence (M.Verifie), and no other, took the colour given; none was added.
void VerifierCouleur(const Marche& M, const Empreinte& Avant) {
  // The snapshot is taken again now and compared with the one the gesture took just before acting,
  // so the difference belongs to that command alone. M.Verifie must hold the subject's
  // equivalence, noted before the colour was given: the colour belongs to the equivalence record,
  // not to the subject's.
  const Ecart e = Comparer(Avant, Prendre(TableMetaMatieres));
  EXPECT_TRUE(e.Ajoutes.empty());
  EXPECT_EQ(e.Modifies, std::set<uint32_t>{M.Verifie}) << Messages(M);
  AllerAEnregistrement(TableMetaMatieres, M.Verifie);
  EXPECT_EQ(TableMetaMatieres->Couleur, CouleurDeQt(CouleurChoisieTest));
}

// A pick list answered with its first offered row whose number (plus Decalage) Prendre takes,
// noted in M.Choisi, and validated; without one, closed by its cancel button, a failure named by
// Manque when it is given.
void ChoisirPremier(Marche& M, TFicheSelection* F, int Fois, const std::function<bool(int32_t)>& Prendre,
                    const std::string& Manque, int32_t Decalage = 0) {
  // Fois is the number of this showing. When a pick list was opened from a cell, it can show again
  // for the next row; cancelling from the second time on leaves that row's record unchanged, which
  // the checks for a single modified record depend on.
  if (Fois > 1) return QTest::mouseClick(F->BoutonAnnuler, Qt::LeftButton);
  const int32_t lignes = FicheSelection->NombreLignesSelection();
  int32_t r = 1;
  // The loop leaves r on the row taken, or one past the last when none suits: with 5 rows and no
  // match, r is 6. The two tests after it, 6 <= 5 and 6 > 5, rest on that. AllerALigne loads the
  // row into TableSelection, so the fields read next are those of row r; headings and other rows
  // that cannot be picked are passed over.
  for (; r <= lignes; ++r)
    if (FicheSelection->AllerALigne(r) && TableSelection->Selectionnable != 0 && Prendre(TableSelection->Numero + Decalage)) {
      // What is noted is the value the record is expected to hold, not the number in the list.
      // With a Decalage of 1, the row numbered 0 is noted as 1.
      M.Choisi = static_cast<uint32_t>(TableSelection->Numero + Decalage);
      break;
    }
  // An empty Manque leaves the absence of a suitable row unreported here. The list is then
  // cancelled, M.Choisi keeps its value and the command's own check has to notice it.
  if (!Manque.empty()) {
    EXPECT_LE(r, lignes) << Manque;
  }
  if (r > lignes) return QTest::mouseClick(F->BoutonAnnuler, Qt::LeftButton);
  CliquerChoix(r);
  QTest::mouseClick(F->BoutonValider, Qt::LeftButton);
}

// A pick list answered with the first offered row whose number differs from Avant.
void ChoisirAutre(Marche& M, TFicheSelection* F, int Fois, int32_t Avant, int32_t Decalage = 0, int32_t Exclu = -1) {
  // Both Avant and Exclu are compared after the shift, so they are given as stored values. For a
  // class of notation 2 with a shift of 1 and Exclu 1, row 0 becomes 1 and is excluded, row 1
  // becomes 2 and is the present value, and row 2 becomes 3 and is taken. The default Exclu of -1
  // rules out nothing among the usual numbers.
  ChoisirPremier(
      M, F, Fois, [Avant, Exclu](int32_t n) { return n != Avant && n != Exclu; },
      "rien d'autre à choisir que " + std::to_string(Avant), Decalage);
}

// The templates' pick list (in name order: a row's number is its place) answered with the first
// template other than Avant.
void ChoisirAutreMaquette(Marche& M, TFicheSelection* F, int Fois, int32_t Avant) {
  if (Fois > 1) return QTest::mouseClick(F->BoutonAnnuler, Qt::LeftButton);
  int32_t r = 1;
  for (; r <= FicheSelection->NombreLignesSelection(); ++r) {
    if (!FicheSelection->AllerALigne(r)) continue;
    // The row's number is a place from 0, while positions on the table's index 2 count from 1:
    // number 0 is position 1. The record found there is what gets compared with Avant and noted,
    // since the class stores the template's record number and not its place in the list.
    AllerAPosition(TableBulletins, 2, static_cast<uint32_t>(TableSelection->Numero + 1));
    if (StatutTable > 0 && static_cast<int32_t>(NumeroEnregistrement(TableBulletins)) != Avant) {
      M.Choisi = NumeroEnregistrement(TableBulletins);
      break;
    }
  }
  // M.Choisi doubles as the sign that a template was found, so it must be 0 when the list shows.
  // Without one the list is cancelled, and the command's check then reports that nothing else was
  // offered.
  if (M.Choisi == 0) return QTest::mouseClick(F->BoutonAnnuler, Qt::LeftButton);
  CliquerChoix(r);
  QTest::mouseClick(F->BoutonValider, Qt::LeftButton);
}

// The pick list of the students: with a class, its heading opened by a click, then the
// student's row (M.Cible) picked and validated.
void ChoisirEleveDeClasse(Marche& M, TFicheSelection* F, int Fois, uint32_t Classe) {
  if (Fois > 1) return QTest::mouseClick(F->BoutonAnnuler, Qt::LeftButton);
  if (Classe != 0) {
    // LigneChoix looks for a heading when its first argument is false and for a student when it is
    // true. The distinction matters because class numbers and student numbers can be equal.
    const int32_t entete = LigneChoix(false, Classe);
    EXPECT_GT(entete, 0) << "classe " << Classe << " absente de la liste";
    if (entete == 0) return QTest::mouseClick(F->BoutonAnnuler, Qt::LeftButton);
    // The heading is clicked only when the student's row is not there yet, so a class already
    // unfolded is not clicked a second time. The student's row is looked up again afterwards,
    // because opening the heading inserts rows and changes the numbering.
    if (LigneChoix(true, M.Cible) == 0) CliquerChoix(entete);
  }
  const int32_t r = LigneChoix(true, M.Cible);
  EXPECT_GT(r, 0) << "l'élève " << M.Cible << " n'est pas offert";
  if (r == 0) return QTest::mouseClick(F->BoutonAnnuler, Qt::LeftButton);
  CliquerChoix(r);
  QTest::mouseClick(F->BoutonValider, Qt::LeftButton);
}

// The grid row of a student of the class or group data sheet's list, 0 when not listed.
int32_t LigneEleveAffiche(uint32_t Eleve) {
  // The place in the vector counts from 0, so adding the fixed rows gives the grid row at once:
  // with 2 fixed rows, the first student is on row 2. The form must exist, so the class or group
  // sheet has to be showing its list before this is called.
  const std::vector<uint32_t>& l = FicheAffichageEleve->Lignes;
  for (std::size_t i = 0; i < l.size(); ++i)
    if (l[i] == Eleve) return static_cast<int32_t>(i) + FicheAffichageEleve->ListeEleve->Liste()->FixedRows();
  return 0;
}

// The row of a catalogue column in one side of the column editor, -1 when not there.
int32_t LigneColonne(TVekStringList* L, const TypeTableauIndices& Elements, const char* Nom) {
  // Elements counts from 1 and its order is that of the rows, so element i stands on row i - 1
  // plus the fixed rows. The catalogue is read for each element to compare names, which leaves
  // TableColonnes on the last one read. The value for an absent column is -1 rather than 0
  // because, with no fixed row, row 0 would hold the first element.
  for (uint32_t i = 1; i <= Elements.Nombre; ++i) {
    AllerAEnregistrement(TableColonnes, Elements[i]);
    if (StatutTable == StatutTrouve && TableColonnes->Nom.EnQString() == QLatin1String(Nom))
      return static_cast<int32_t>(i) - 1 + L->FixedRows();
  }
  return -1;
}

// A list searched by typing: its menu, its grid, its resource-list kind and its rows (record and
// the text the search reads), in display order.
struct ListeCherchee {
  const char* Nom;
  void (*Ouvrir)();
  TVekStringList* (*Grille)();
  // The index into DescripteursListesRessources, where the list keeps its selection: 1 for
  // subjects, 2 for teachers, 3 for classes, 4 for groups and 5 for the students shown beside a
  // class or group sheet. The selection commands and checks in these tests use the same numbers.
  uint8_t Genre;
  // Called after Ouvrir, because the rows are read from the open form or from what opening the
  // list extracted.
  std::vector<std::pair<uint32_t, QString>> (*Rangees)();
};

// The records, each with its text field.
template <class T, class F>
std::vector<std::pair<uint32_t, QString>> AvecTexte(const std::vector<uint32_t>& Numeros, T* Table, F Champ) {
  std::vector<std::pair<uint32_t, QString>> r;
  for (uint32_t n : Numeros) r.emplace_back(n, TexteDe(Table, Champ, n));
  return r;
}
std::vector<std::pair<uint32_t, QString>> RangeesMatieres() {
  // Subjects are searched by their code and not by their label, unlike the other lists, whose text
  // is a name. A letter worked out from the label could lead to another row.
  return AvecTexte(FicheListeMatieres->Lignes, TableMatieres, &TypeMatiere::Code);
}
std::vector<std::pair<uint32_t, QString>> RangeesClasses() { return AvecTexte(FicheListeClasses->Lignes, TableClasses, &TypeClasse::Nom); }
std::vector<std::pair<uint32_t, QString>> RangeesGroupes() {
  std::vector<uint32_t> n;
  // The groups' display order is kept in TableTriGroupes and not in the form, so the record
  // numbers are collected from there.
  for (const LigneTriGroupe& g : TableTriGroupes) n.push_back(g.Numero);
  return AvecTexte(n, TableGroupes, &TypeGroupe::Nom);
}
std::vector<std::pair<uint32_t, QString>> RangeesProfesseurs() {
  std::vector<uint32_t> n;
  for (uint32_t l = 1; l <= NombreProfesseursExtraits(); ++l) n.push_back(ProfesseurDeLigne(l));
  return AvecTexte(n, TableProfesseurs, &TypeProfesseur::Nom);
}

// The students of the first class, on its data sheet.
void OuvrirElevesDeLaClasse() {
  // The three steps depend on one another: the menu opens the class list, the highlight gives the
  // data sheet its class, and the sheet's button then shows the students. The last check is there
  // because the callers go on to use the students' form without testing it.
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesClassesListe"));
  ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, PremiereClasse()));
  QTest::mouseClick(FicheAffichageDonneeClasse->BtnAfficherListe, Qt::LeftButton);
  ASSERT_NE(FicheAffichageEleve, nullptr);
}
TVekStringList* GrilleElevesDeLaFiche() { return FicheAffichageEleve->ListeEleve->Liste(); }
std::vector<std::pair<uint32_t, QString>> RangeesElevesDeLaFiche() {
  return AvecTexte(FicheAffichageEleve->Lignes, TableEleves, &TypeEleve::Nom);
}

// The record a typed text reaches: the first whose text is at or after it (case aside), else the
// last one.
uint32_t AtteintPar(std::vector<std::pair<uint32_t, QString>> Rangees, const QString& Texte) {
  // The rows are received by value, so sorting them does not disturb the caller's display order.
  // The stable sort keeps equal texts in the order shown, which makes the first displayed of them
  // the one reached.
  std::stable_sort(Rangees.begin(), Rangees.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.second, b.second, Qt::CaseInsensitive) < 0;
  });
  // A letter alone sorts before a longer text that starts with it, so the first text not below it
  // is also the first that starts with it, if there is one. With ANG, FRA and MAT, "F" and "B"
  // both reach FRA, and "Z", past the end, falls back to MAT. An empty list gives 0.
  for (const auto& [n, t] : Rangees)
    if (QString::compare(t, Texte, Qt::CaseInsensitive) >= 0) return n;
  return Rangees.empty() ? 0 : Rangees.back().first;
}

// Two searches in each list: the first letter of a row's text, and a capital that starts no row
// and leads elsewhere than the first row.
std::vector<Commande> RecherchesAuClavier() {
  // The array is static because the closures built below keep a reference to its entries and run
  // after this function has returned.
  static const ListeCherchee listes[] = {
      {"Matières", [] { Menu("MenuAfficherDonneesMatieres"); }, GrilleMatieres, 1, RangeesMatieres},
      {"Professeurs", [] { Menu("MenuAfficherDonneesProfesseurs"); }, GrilleProfesseurs, 2, RangeesProfesseurs},
      {"Classes", [] { Menu("MenuAfficherDonneesClassesListe"); }, GrilleClasses, 3, RangeesClasses},
      {"Groupes", [] { Menu("MenuAfficherDonneesGroupesListe"); }, GrilleGroupes, 4, RangeesGroupes},
      {"Classes › élèves de la classe", OuvrirElevesDeLaClasse, GrilleElevesDeLaFiche, 5, RangeesElevesDeLaFiche},
  };
  std::vector<Commande> c;
  for (const ListeCherchee& l : listes) {
    for (const bool Presente : {true, false}) {
      // The command keeps a plain character pointer to its name, so the built string has to live
      // on. A deque does not move its elements when one is pushed at the end; with a vector,
      // growing would move the strings and leave the earlier commands with dangling names.
      static std::deque<std::string> noms;
      noms.push_back(std::string(l.Nom) + (Presente ? " › lettre tapée, la première ligne qui commence par elle"
                                                    : " › lettre tapée que rien ne commence"));
      c.push_back({noms.back().c_str(), {},
                   [&l, Presente](Marche& m) {
                     ASSERT_NO_FATAL_FAILURE(l.Ouvrir());
                     const auto rangees = l.Rangees();
                     ASSERT_GE(rangees.size(), 2u);
                     QString lettre;
                     if (Presente) {
                       // The middle row is taken, for instance the third of five, since the first
                       // row is the one clicked below before typing. Upper case is used while the
                       // comparison ignores case, so the row's text may be in either.
                       lettre = rangees[rangees.size() / 2].second.left(1).toUpper();
                     } else {
                       // The letter must meet two conditions: no row starts with it, and the row
                       // it leads to is not the first one shown. The second keeps the check from
                       // passing when the typing had no effect, because the first row is already
                       // selected by the click that precedes it.
                       for (char16_t x = u'A'; x <= u'Z' && lettre.isEmpty(); ++x) {
                         const QString t(QChar{x});
                         bool commence = false;
                         for (const auto& r : rangees) commence = commence || r.second.startsWith(t, Qt::CaseInsensitive);
                         if (!commence && AtteintPar(rangees, t) != rangees.front().first) lettre = t;
                       }
                       ASSERT_FALSE(lettre.isEmpty()) << "toutes les lettres commencent une ligne";
                     }
                     // The record expected is worked out before the typing, from the rows as they
                     // are displayed at that moment.
                     m.Cible = AtteintPar(rangees, lettre);
                     TVekStringList* g = l.Grille();
                     // The click on the first data row gives the search a known starting
                     // selection, and the focus has to be on the grid itself for the key to reach
                     // it.
                     CliquerLigne(g, g->FixedRows());
                     g->setFocus(Qt::OtherFocusReason);
                     TaperAzerty(g, lettre);
                   },
                   [&l](Marche& m) {
                     // The selection is checked on both sides, in the resource list's descriptor
                     // and in the grid, because the two are kept separately. The descriptor's
                     // elements count from 1.
                     const TypeTableauIndices& s = DescripteursListesRessources[l.Genre].Selection;
                     ASSERT_EQ(s.Nombre, 1u);
                     EXPECT_EQ(s[1], m.Cible);
                     EXPECT_EQ(l.Grille()->NombreLignesSelectionnees(), 1u);
                   }});
    }
  }
  return c;
}


// The first sort cursor of a list dragged onto a column by its picture, as the user does.
void GlisserCurseurTri(TVekSortedStringList* L, const char* Colonne) {
  TCurseurTri* c = L->Curseur(1);
  ASSERT_NE(c, nullptr);
  QLabel* image = nullptr;
  // The cursor is a widget made of several labels; the one with a picture is the handle the user
  // takes hold of. Pressing elsewhere on the widget would not be the same gesture.
  for (QLabel* q : c->findChildren<QLabel*>())
    if (!q->pixmap().isNull()) image = q;
  ASSERT_NE(image, nullptr);
  QWidget* entete = c->parentWidget();
  // The header's point over the column's middle.
  int32_t debut = -1, fin = -1;
  // The header is scanned pixel by pixel, each x being translated to the list's own coordinate
  // before asking which column is there. This takes account of the list's offset and of the
  // columns' present order. The first and last matching x bound the column: from 120 to 179, the
  // middle is 149.
  for (int32_t x = 0; x < entete->width(); ++x)
    if (L->Liste()->ColonneEnX(L->XListe(x)) == QLatin1String(Colonne)) {
      if (debut < 0) debut = x;
      fin = x;
    }
  ASSERT_GE(debut, 0) << Colonne;
  // The grip point is the centre of the picture. Its height is reused for the move and the
  // release, so the drag is purely horizontal.
  const QPoint appui = image->geometry().center();
  QTest::mousePress(c, Qt::LeftButton, {}, appui);
  // Mouse positions are relative to the widget that receives them, so the cursor's own x is taken
  // off the target. With a column middle at 149 and the cursor at 30, the move goes to 119. The
  // release works this out afresh, since c->x() has changed if the cursor followed the move.
  const QPoint cible((debut + fin) / 2 - c->x(), appui.y());
  // The event is built by hand so that it states the left button as held during the move, with no
  // button as the cause of the event itself. It is sent directly, so it has been handled by the
  // time the release is made.
  QMouseEvent deplacement(QEvent::MouseMove, QPointF(cible), c->mapToGlobal(QPointF(cible)), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(c, &deplacement);
  // Released over the column, from where the cursor now stands.
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint((debut + fin) / 2 - c->x(), appui.y()));
}

// The orders of the sorted lists.
void ClassesParEffectif() {
  // The largest classes first, the equal ones by name.
  const std::vector<uint32_t>& l = FicheListeClasses->Lignes;
  // Neighbouring pairs are compared, so an empty list or one row passes without a check. Among
  // classes of equal size the name must be strictly greater from one to the next, which holds
  // because the list refuses a name already taken.
  for (std::size_t i = 1; i < l.size(); ++i) {
    const uint32_t a = NombreElevesDeLaClasse(l[i - 1]), b = NombreElevesDeLaClasse(l[i]);
    EXPECT_GE(a, b) << i;
    if (a == b) {
      EXPECT_LT(QString::compare(Classe(l[i - 1]).Nom.EnQString(), Classe(l[i]).Nom.EnQString(), Qt::CaseInsensitive), 0)
          << i;
    }
  }
}
void ClassesParNom() {
  const std::vector<uint32_t>& l = FicheListeClasses->Lignes;
  for (std::size_t i = 1; i < l.size(); ++i)
    EXPECT_LE(QString::compare(Classe(l[i - 1]).Nom.EnQString(), Classe(l[i]).Nom.EnQString(), Qt::CaseInsensitive), 0) << i;
}
void MatieresParLibelle() {
  const std::vector<uint32_t>& l = FicheListeMatieres->Lignes;
  // The empty starting text sorts before or level with anything, so the first subject passes
  // without a special case.
  QString avant;
  for (uint32_t n : l) {
    AllerAEnregistrement(TableMatieres, n);
    const QString libelle = TableMatieres->Libelle.EnQString();
    EXPECT_LE(QString::compare(avant, libelle, Qt::CaseInsensitive), 0) << libelle.toStdString();
    avant = libelle;
  }
}
void GroupesParEffectif() {
  // Sizes are counted afresh from the groups' members instead of being read from the list, so an
  // order based on outdated counts would show. Groups of equal size may come in any order.
  for (std::size_t i = 1; i < TableTriGroupes.size(); ++i)
    EXPECT_GE(ElevesDuGroupe(TableTriGroupes[i - 1].Numero).size(), ElevesDuGroupe(TableTriGroupes[i].Numero).size()) << i;
}
// The students of the first class, all listed.
void TousLesElevesDeLaClasse() {
  // The order by option is not examined; the count shows that sorting has neither dropped nor
  // repeated rows.
  EXPECT_EQ(FicheAffichageEleve->Lignes.size(), static_cast<std::size_t>(NombreElevesDeLaClasse(PremiereClasse())));
}

TVekSortedStringList* ListeDesClasses() { return FicheListeClasses->Liste; }
TVekSortedStringList* ListeDesMatieres() { return FicheListeMatieres->Liste; }
TVekSortedStringList* ListeDesGroupes() { return FicheListeGroupes->ListeGroupes; }
TVekSortedStringList* ListeDesElevesDeLaFiche() { return FicheAffichageEleve->ListeEleve; }

// A list (first opened, when Ouvrir is given) sorted by a column, its sort cursor dragged onto
// it: the list's sort column is noted, and its rows stand in that order.
Commande TriDeLaListe(const char* Nom, void (*Ouvrir)(), TVekSortedStringList* (*Liste)(), const char* Colonne,
                      QString (*ColonneTri)(), void (*Ordre)()) {
  // The function pointers are copied into the closures and called when the command runs, after the
  // list exists. A null Ouvrir means the list is already on screen, left there by the command
  // before, so such a row cannot be moved to another place on its own. Nom is kept as a pointer
  // and must be a literal or otherwise outlive the command.
  return {Nom, {},
          [Ouvrir, Liste, Colonne](Marche&) {
            if (Ouvrir != nullptr) {
              ASSERT_NO_FATAL_FAILURE(Ouvrir());
            }
            ASSERT_NO_FATAL_FAILURE(GlisserCurseurTri(Liste(), Colonne));
          },
          [Colonne, ColonneTri, Ordre](Marche&) {
            // The column name is read back from where the list keeps its sort choice, and the
            // order of the rows is checked apart from it: one could be updated without the other.
            EXPECT_EQ(ColonneTri(), QString::fromLatin1(Colonne));
            Ordre();
          }};
}

// These commands follow one another on purpose. A sort stays in force after its row, and the next
// row then changes a record in the sorted list to see that the right record is touched although
// its place is no longer its place by name.
std::vector<Commande> TrisDesListes() {
  return {
      TriDeLaListe("Classes › tri par effectif", [] { Menu("MenuAfficherDonneesClassesListe"); }, ListeDesClasses,
                   "ColClasseEffectif", [] { return ColonneTriClasses; }, ClassesParEffectif),
      {"Classes › Niveau, la liste triée par effectif", {"classes"},
       [](Marche& m) {
         // The class of the second row of the sorted list, whatever its place by name.
         ASSERT_NO_FATAL_FAILURE(DonnerParCellule(
             m, {GrilleClasses, LigneClasse, DeuxiemeClasse, "ColClasseNiveau", 10,
                 [](uint32_t n) { return Classe(n).Niveau; }}));
       },
       [](Marche& m) {
         // At least one showing, not exactly one: opened from a cell, the pick list can come up
         // again for the following row, where it is cancelled.
         EXPECT_GE(m.ChoixVus, 1);
         VerifierSeulModifie(m, "classes");
         EXPECT_EQ(Classe(m.Cible).Niveau, m.Choisi);
       }},
      TriDeLaListe("Classes › tri par nom", nullptr, ListeDesClasses, "ColClasseNom", [] { return ColonneTriClasses; }, ClassesParNom),
      TriDeLaListe("Matières › tri par libellé", [] { Menu("MenuAfficherDonneesMatieres"); }, ListeDesMatieres,
                   "ColMatiereLibelle", [] { return ColonneTriMatieres.EnQString(); }, MatieresParLibelle),
      {"Matières › Libellé renommé, la liste triée par libellé", {"matières"},
       [](Marche& m) {
         ASSERT_GT(FicheListeMatieres->Lignes.size(), 2u);
         // The last row is chosen so that the new label has to carry the subject across the whole
         // list. With fewer than three subjects the move would say little, hence the count
         // required above.
         m.Cible = FicheListeMatieres->Lignes.back();
         // The last subject renamed to come first; the next field, on no row, is not opened.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesMatieres, "ColMatiereLibelle", QStringLiteral("Aaa")));
       },
       [](Marche& m) {
         VerifierSeulModifie(m, "matières");
         // The list rebuilt in its order: the subject on the first row.
         EXPECT_EQ(FicheListeMatieres->Lignes.front(), m.Cible);
         // The form's vector and the grid are looked at separately: the first data row of the grid
         // is the one numbered like the count of fixed rows.
         EXPECT_EQ(LigneGrille(FicheListeMatieres, m.Cible), GrilleMatieres()->FixedRows());
       }},
      TriDeLaListe("Groupes › tri par effectif", [] { Menu("MenuAfficherDonneesGroupesListe"); }, ListeDesGroupes,
                   "ColGroupeEffectif", [] { return ColonneTriGroupes.EnQString(); }, GroupesParEffectif),
      {"Groupes › Nom renommé, la liste triée par effectif", {"groupes"},
       [](Marche& m) {
         ASSERT_GE(TableTriGroupes.size(), 2u);
         // The group with the fewest students stands last here. Renaming does not alter its size,
         // so what is tested is that the change reaches that group and not the one which would
         // hold the same place by name.
         m.Cible = TableTriGroupes.back().Numero;
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesGroupes, "ColGroupeNom", QStringLiteral("Latin")));
       },
       [](Marche& m) {
         VerifierSeulModifie(m, "groupes");
         EXPECT_EQ(TexteDe(TableGroupes, &TypeGroupe::Nom, m.Cible), QStringLiteral("Latin"));
         // The grid row is looked up again after the rename, to see that the rebuilt list still
         // holds the group.
         EXPECT_GT(LigneGroupe(m.Cible), 0);
       }},
      TriDeLaListe("Classes › élèves de la classe, tri par option 1", OuvrirElevesDeLaClasse, ListeDesElevesDeLaFiche,
                   "ColOption1Eleve", [] { return FicheAffichageEleve->ListeEleve->ColonneTri(1); }, TousLesElevesDeLaClasse),
  };
}

// A date picker moved to a day with the arrows on its day's section, as many presses as the
// days between (the selector may show other dates meanwhile).
void AmenerDate(QDateEdit* D, const QDate& Jour) {
  D->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(D, Qt::Key_Home);
  // The distance is signed and computed once. From the 3rd to the 5th it is 2, hence two presses
  // of Up; from the 5th to the 3rd it is -2, hence two of Down. Equal dates give no press. Reading
  // the picker again in the loop could go wrong, as its date may be changed while the presses are
  // made.
  const qint64 jours = D->date().daysTo(Jour);
  // Refuses a target that would need four weeks of key presses or more, since the presses act on
  // the day's section alone.
  ASSERT_LT(std::abs(jours), 28);
  for (qint64 i = 0; i < std::abs(jours); ++i) QTest::keyClick(D, jours > 0 ? Qt::Key_Up : Qt::Key_Down);
}

// The period selector where it offers every choice (the grades by class), and the data area's
// tabs during an entry.
std::vector<Commande> PeriodesEtOnglets() {
  return {
      {"Notes › période, Tous les devoirs", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherNotesSaisieClasse"));
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, PremiereClasse()));
         ASSERT_TRUE(SelecteurPeriodeAffiche);
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, QStringLiteral("Tous les devoirs")));
       },
       [](Marche&) {
         // Across these rows ModeSelectionPeriode is 0 for all assignments, 1 for the year, 2 for
         // a numbered period, with its number in PeriodeCourante, and 3 for dates chosen by the
         // user. The panel with the two date pickers belongs to mode 3 and must stay hidden here.
         EXPECT_EQ(ModeSelectionPeriode, 0);
         EXPECT_EQ(PeriodeCourante, 0);
         EXPECT_FALSE(FicheAffichagePeriode->PanelDates->isVisible());
       }},
      {"Notes › période, l'année", {},
       [](Marche&) {
         // The entry is looked up by how it begins and then chosen by its full text, so the row
         // does not depend on what follows the word. findText gives -1 when no entry matches,
         // which the next line stops on.
         const int i = FicheAffichagePeriode->CBPeriode->findText(QStringLiteral("Année"), Qt::MatchStartsWith);
         ASSERT_GE(i, 0);
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, FicheAffichagePeriode->CBPeriode->itemText(i)));
       },
       [](Marche&) { EXPECT_EQ(ModeSelectionPeriode, 1); }},
      {"Notes › période, Trimestre 3", {},
       [](Marche&) { ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, QStringLiteral("Trimestre 3"))); },
       [](Marche&) {
         EXPECT_EQ(ModeSelectionPeriode, 2);
         EXPECT_EQ(PeriodeCourante, 3);
       }},
      {"Notes › période, Période au choix", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, QString::fromUtf8("Période au choix")));
       },
       [](Marche&) {
         EXPECT_EQ(ModeSelectionPeriode, 3);
         EXPECT_TRUE(FicheAffichagePeriode->PanelDates->isVisible());
       }},
      {"Notes › période au choix, fin puis début mis après elle", {},
       [](Marche& m) {
         // The end a day after the first day offered, then the start two days after it.
         QDateEdit* d = FicheAffichagePeriode->SaisieDateDebutPeriode;
         QDateEdit* f = FicheAffichagePeriode->SaisieDateFinPeriode;
         // The first day offered is the reference. Calling it day 0, the end is put on day 1 and
         // the start then on day 2, which is after the end. The end has to be moved first: in the
         // other order the start would not pass it.
         const QDate premier = d->minimumDate();
         ASSERT_NO_FATAL_FAILURE(AmenerDate(f, premier.addDays(1)));
         EXPECT_EQ(FinPeriodeAffichee, DateVersJours(premier.addDays(1)));
         ASSERT_NO_FATAL_FAILURE(AmenerDate(d, premier.addDays(2)));
         // Kept as a count of days, so the check can work out the two expected dates from it.
         m.Verifie = static_cast<uint32_t>(DateVersJours(premier));
       },
       [](Marche& m) {
         // The two dates exchanged.
         EXPECT_EQ(DebutPeriodeAffichee, static_cast<TypeDate>(m.Verifie) + 1);
         EXPECT_EQ(FinPeriodeAffichee, static_cast<TypeDate>(m.Verifie) + 2);
         EXPECT_EQ(ModeSelectionPeriode, 3);
       }},
      {"Données › onglet changé pendant une saisie, refusé", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesClassesListe"));
         m.Cible = PremiereClasse();
         const int avant = FicheDonnees->OngletDonnees->currentIndex();
         // The tab shown before the gesture is noted; the check compares it with the one shown
         // afterwards, so the row does not rely on the tab's number.
         m.Verifie = static_cast<uint32_t>(avant);
         // While the name's field is open, a click on the "Groupes" tab.
         m.Champ = [&m](QWidget*) {
           // This handler runs while the name's field is open, which is the state to be tested.
           // The click goes to the tab bar at the centre of tab 3, the groups' one, as a user's
           // would.
           QTabBar* onglets = FicheDonnees->OngletDonnees->tabBar();
           QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(3).center());
           // The field closes as its run ends; one still open is left by Escape.
           QTimer::singleShot(30, [&m] {
             // The outcome is noted 30 ms later, once the event in progress is over: 1 when the
             // field has closed, 0 when it is still there. In the second case Escape closes it so
             // that the following commands do not start with an entry in progress. The wait of 60
             // ms after the double-click gives this timer time to fire while m still exists.
             m.Choisi = ChampEnCours() == nullptr ? 1 : 0;
             if (ChampEnCours() != nullptr) QTest::keyClick(ChampEnCours(), Qt::Key_Escape);
           });
         };
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(GrilleClasses(), LigneGrille(FicheListeClasses, m.Cible), "ColClasseNom"));
         Attendre(60);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         // Three things are required together: the field was really opened, it closed by itself,
         // and the click changed neither the tab nor brought up a message.
         EXPECT_EQ(m.Choisi, 1u) << "la saisie reste ouverte";
         EXPECT_EQ(FicheDonnees->OngletDonnees->currentIndex(), static_cast<int>(m.Verifie));
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
  };
}

// The commands given to two highlighted records at once (the second added by Ctrl+click).
std::vector<Commande> SelectionsMultiples() {
  return {
      {"Classes › deux classes, Affecter un niveau", {"classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesClassesListe"));
         // Rows 2 and 3 are data rows of the list as displayed, the first row being left out so
         // that the command cannot pass by acting on the first record.
         const uint32_t a = FicheListeClasses->EnregistrementLigne(2), b = FicheListeClasses->EnregistrementLigne(3);
         ASSERT_NO_FATAL_FAILURE(SurlignerAussi(FicheListeClasses, a, b));
         ASSERT_EQ(DescripteursListesRessources[3].Selection.Nombre, 2u);
         m.Cible = a;
         m.Verifie = b;
         // A level neither has.
         const uint32_t na = Classe(a).Niveau, nb = Classe(b).Niveau;
         // The levels of both classes are excluded, so that each of the two records must change.
         // If one already had the level picked it would not be counted as modified, and the check
         // for the pair would fail for a wrong reason.
         m.Choix = [&m, na, nb](TFicheSelection* f, int Fois) {
           // Without one, the check names it.
           ChoisirPremier(
               m, f, Fois, [na, nb](int32_t n) { return static_cast<uint32_t>(n) != na && static_cast<uint32_t>(n) != nb; }, "");
         };
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAffecterNiveau"));
       },
       [](Marche& m) {
         ASSERT_NE(m.Choisi, 0u) << "aucun troisième niveau";
         EXPECT_EQ(m.Changes("classes").Modifies, (std::set<uint32_t>{m.Cible, m.Verifie})) << Messages(m);
         EXPECT_EQ(Classe(m.Cible).Niveau, m.Choisi);
         EXPECT_EQ(Classe(m.Verifie).Niveau, m.Choisi);
       }},
      {"Classes › deux classes, leurs élèves", {},
       [](Marche& m) {
         m.Cible = FicheListeClasses->EnregistrementLigne(2);
         m.Verifie = FicheListeClasses->EnregistrementLigne(3);
         ASSERT_NO_FATAL_FAILURE(SurlignerAussi(FicheListeClasses, m.Cible, m.Verifie));
         QTest::mouseClick(FicheAffichageDonneeClasse->BtnAfficherListe, Qt::LeftButton);
       },
       [](Marche& m) {
         ASSERT_NE(FicheAffichageEleve, nullptr);
         TVekStringList* l = FicheAffichageEleve->ListeEleve->Liste();
         // No creation row; the class shown, the birth date not.
         EXPECT_EQ(l->FixedRows(), 1);
         EXPECT_TRUE(ColonneMontree(l, "ColClasseEleve"));
         EXPECT_FALSE(ColonneMontree(l, "ColDateNaissanceEleve"));
         EXPECT_EQ(FicheAffichageEleve->PanelTitreEleve->Caption(), QString::fromUtf8("Elèves des classes sélectionnées"));
         EXPECT_EQ(FicheAffichageEleve->Lignes.size(),
                   static_cast<std::size_t>(NombreElevesDeLaClasse(m.Cible) + NombreElevesDeLaClasse(m.Verifie)));
       }},
      {"Classes › deux classes de notations différentes, Affecter une date de conseil", {"classes"},
       [](Marche& m) {
         // The renamed class has another notation than the first one.
         m.Cible = PremiereClasse();
         // The class named ZZ exists because an earlier command renamed the last class, and its
         // notation was changed after that. This row therefore has to run after the commands of
         // the lists.
         const uint32_t autre = EnregistrementNomme(TableClasses, &TypeClasse::Nom, QStringLiteral("ZZ"));
         ASSERT_NE(autre, 0u);
         ASSERT_NE(Classe(autre).TypeNotation, Classe(m.Cible).TypeNotation);
         m.Verifie = autre;
         ASSERT_NO_FATAL_FAILURE(SurlignerAussi(FicheListeClasses, m.Cible, autre));
         // The first class's notation is the one shown.
         ASSERT_EQ(Classe(m.Cible).TypeNotation, TypeNotationCourant);
         m.Dialogue = AuPremierDialogue<TFicheChoixDate>(m, [&m](TFicheChoixDate* f) {
           // The new date is set relative to the one offered, so the row works whatever date that
           // is. It is noted as a count of days before OK is clicked, while the dialog and its
           // calendar are still there.
           f->Calendrier->setSelectedDate(f->Calendrier->selectedDate().addDays(5));
           m.Choisi = static_cast<uint32_t>(DateVersJours(f->Calendrier->selectedDate()));
           QTest::mouseClick(f->BtnOk, Qt::LeftButton);
         });
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAffecterDateConseil"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         // The class of the other notation is left out.
         VerifierSeulModifie(m, "classes");
         // The council number counts from 1 and the array from 0, so council 2 is entry 1. The
         // check against 1 comes first: a period without a council would give 0, and 0 less one
         // would index far outside the array.
         const auto slot = static_cast<std::size_t>(NumeroConseilDePeriode(PeriodeCourante));
         ASSERT_GE(slot, 1u);
         EXPECT_EQ(Classe(m.Cible).DatesConseil[slot - 1], static_cast<TypeDate>(m.Choisi));
       }},
      {"Professeurs › deux professeurs, Affecter une civilité", {"professeurs"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesProfesseurs"));
         // The two teachers are noted by record before any click. The grid row is then looked up
         // from the record, since the clicks need a grid row and the ranks do not count the fixed
         // rows.
         m.Cible = ProfesseurDeLigne(2);
         m.Verifie = ProfesseurDeLigne(3);
         CliquerLigne(GrilleProfesseurs(), LigneProfesseur(m.Cible));
         CtrlCliquerLigne(GrilleProfesseurs(), LigneProfesseur(m.Verifie));
         ASSERT_EQ(DescripteursListesRessources[2].Selection.Nombre, 2u);
         m.Dialogue = AuPremierDialogue<TFicheListeSelection>(m, [&m](TFicheListeSelection* f) {
           // The last civility of the list.
           m.Choisi = CiviliteDeLaLigne(f->NombreLignes);
           // The last row is used for both the noting and the click, and the record is read before
           // validating, while the dialog still knows its number of rows.
           ValiderLigneListeSelection(f, f->NombreLignes);
         });
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAffecterLaCivilite"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         std::set<uint32_t> attendus;
         // A teacher who already had this civility is not changed by the command and so cannot be
         // expected among the modified ones. Each record is compared with its snapshot from
         // before, and those that differ make up the expected set. The last check of the row
         // refuses the case in which neither differed.
         for (uint32_t p : {m.Cible, m.Verifie})
           if (m.Avant.at("professeurs").at(p) != Prendre(TableProfesseurs)[p]) attendus.insert(p);
         EXPECT_EQ(m.Changes("professeurs").Modifies, attendus);
         ASSERT_NE(m.Choisi, 0u);
         for (uint32_t p : {m.Cible, m.Verifie}) {
           AllerAEnregistrement(TableProfesseurs, p);
           EXPECT_EQ(TableProfesseurs->Civilite, m.Choisi) << "professeur " << p;
         }
         EXPECT_FALSE(attendus.empty()) << "les deux avaient déjà cette civilité";
       }},
      {"Professeurs › A, A et B, A B et C, puis B et C : l'ordre de sélection", {},
       [](Marche& m) {
         // With A, B and C as the first three teachers, the clicks give A, then A and B, then A, B
         // and C. The last Ctrl+click falls on A, already selected, and takes it out again, which
         // leaves B and C. The records are noted first because the grid rows are looked up from
         // them at each click.
         m.Cible = ProfesseurDeLigne(1);
         m.Verifie = ProfesseurDeLigne(2);
         m.Choisi = ProfesseurDeLigne(3);
         TVekStringList* g = GrilleProfesseurs();
         auto ctrl = [g](uint32_t p) { CtrlCliquerLigne(g, LigneProfesseur(p)); };
         CliquerLigne(g, LigneProfesseur(m.Cible));
         ctrl(m.Verifie);
         ctrl(m.Choisi);
         ctrl(m.Cible);
       },
       [](Marche& m) {
         // The order keeps its three places: the first holds 0 where A was, and B and C stay at 2
         // and 3 without moving up. The number of places is therefore not the number selected; the
         // title shows 2. Code reading this order has to pass over the zeros.
         ASSERT_EQ(OrdreSelectionProfesseurs.Nombre, 3u);
         EXPECT_EQ(OrdreSelectionProfesseurs[1], 0u);
         EXPECT_EQ(OrdreSelectionProfesseurs[2], m.Verifie);
         EXPECT_EQ(OrdreSelectionProfesseurs[3], m.Choisi);
         EXPECT_EQ(FicheListeProfesseurs->TitreSelectionListeProfesseurs->Caption().trimmed(), QStringLiteral("2"));
       }},
      {"Classes › A, A et B, A B et C, puis B et C : l'ordre de sélection", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesClassesListe"));
         m.Cible = FicheListeClasses->EnregistrementLigne(1);
         m.Verifie = FicheListeClasses->EnregistrementLigne(2);
         m.Choisi = FicheListeClasses->EnregistrementLigne(3);
         ASSERT_NO_FATAL_FAILURE(SurlignerAussi(FicheListeClasses, m.Cible, m.Verifie));
         for (uint32_t c : {m.Choisi, m.Cible}) CtrlCliquerLigne(GrilleClasses(), LigneClasse(c));
       },
       [](Marche& m) {
         // The classes' order is a standard vector, compared as a whole: a 0 in front, then B and
         // C in the order they were clicked. The descriptor's selection holds just the two
         // records, so the two counts differ here as well.
         EXPECT_EQ(OrdreSelectionClasses, (std::vector<uint32_t>{0, m.Verifie, m.Choisi}));
         EXPECT_EQ(DescripteursListesRessources[3].Selection.Nombre, 2u);
         EXPECT_EQ(FicheListeClasses->TitreSelection->text().trimmed(), QStringLiteral("2"));
       }},
      {"Classes › Fiche, onglet Groupes, puis retour aux classes", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, PremiereClasse()));
         QTest::mouseClick(FicheAffichageDonneeClasse->BtnAfficherInfosEleves, Qt::LeftButton);
         // The round trip goes to the groups' tab and back to the classes' one. The data sheets
         // were chosen just before, so returning must restore that choice and not the students'
         // list.
         ASSERT_NO_FATAL_FAILURE(OngletDonnees(3));
         ASSERT_NO_FATAL_FAILURE(OngletDonnees(2));
       },
       [](Marche&) {
         // The sheets, shown last, come back with the tab.
         ASSERT_NE(FicheAffichageDonneeClasse, nullptr);
         EXPECT_TRUE(FicheAffichageDonneeClasse->BtnAfficherInfosEleves->Down());
         EXPECT_FALSE(FicheAffichageDonneeClasse->BtnAfficherListe->Down());
         EXPECT_TRUE(FicheAffichageEleve == nullptr || !FicheAffichageEleve->ListeEleve->isVisible());
         // Puts the students' list back after the checks, so that the commands which follow do not
         // inherit the sheets from this row.
         QTest::mouseClick(FicheAffichageDonneeClasse->BtnAfficherListe, Qt::LeftButton);
       }},
  };
}

// The column editor of the students' list, opened by its button: the gesture given the
// dialog and its two sides, then "Fermer"; any other dialog rejected.
void PersonnaliserColonnes(Marche& M, std::function<void(TFicheEditionDesListes*, TVekSelection*)> Geste) {
  // The handler must be in place before the button is clicked, since the dialog is opened by that
  // click. A gesture that gives up early merely returns here, and "Fermer" is still clicked, so
  // the dialog is not left open after a failure.
  M.Dialogue = [Geste = std::move(Geste)](QDialog* d) {
    auto* f = dynamic_cast<TFicheEditionDesListes*>(d);
    if (f == nullptr) return d->reject();
    Geste(f, f->VekSelectionColonnes);
    QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
  };
  QTest::mouseClick(FicheListeEleves->SButtonEditerColonnesEleves, Qt::LeftButton);
}

// The class column taken from one side of the column editor to the other: hidden ("Enlever",
// from the students' list first opened) or shown again ("Ajouter").
Commande ColonneCacheeOuRemise(const char* Nom, bool Montrer) {
  // The two uses form a pair. The first opens the list and hides the column; the second shows it
  // again, relying on the list being open and the column hidden. Run alone, the second would not
  // find the column among the hidden ones.
  return {Nom, {"colonnes"},
          [Montrer](Marche& m) {
            if (!Montrer) {
              ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesListe"));
              ASSERT_TRUE(ColonneMontree(FicheListeEleves->Liste->Liste(), "ColEleveClasse"));
            }
            PersonnaliserColonnes(m, [&m, Montrer](TFicheEditionDesListes*, TVekSelection* s) {
              // The editor's origin side holds the hidden columns and its destination side the
              // shown ones. Montrer decides which is the start and which the arrival. The elements
              // are taken by reference, so that after the button is clicked they show the new
              // contents and the column can be looked for on the other side.
              TVekStringList* depart = Montrer ? s->ListeOrigine : s->ListeDestination;
              TVekStringList* arrivee = Montrer ? s->ListeDestination : s->ListeOrigine;
              const TypeTableauIndices& elements = Montrer ? s->ElementsOrigine : s->ElementsDestination;
              const TypeTableauIndices& autres = Montrer ? s->ElementsDestination : s->ElementsOrigine;
              const int32_t r = LigneColonne(depart, elements, "ColEleveClasse");
              EXPECT_GE(r, 0) << (Montrer ? "colonne absente des colonnes cachées" : "colonne absente des colonnes affichées");
              if (r < 0) return;
              // The reverse of the sum in LigneColonne: the fixed rows are taken off and 1 added.
              // With 1 fixed row, row 3 is element 3. The column is noted before the move, as its
              // row disappears from this side.
              m.Cible = elements[static_cast<uint32_t>(r - depart->FixedRows() + 1)];
              CliquerLigne(depart, r);
              QTest::mouseClick(Montrer ? s->BtnAjouter : s->BtnEnlever, Qt::LeftButton);
              EXPECT_GE(LigneColonne(arrivee, autres, "ColEleveClasse"), 0);
            });
          },
          [Montrer](Marche& m) {
            EXPECT_EQ(m.DialoguesVus, 1);
            VerifierSeulModifie(m, "colonnes");
            AllerAEnregistrement(TableColonnes, m.Cible);
            // The change is checked in the catalogue's flag and in the list on screen, because the
            // first is what is kept and the second is what the user sees.
            EXPECT_EQ((TableColonnes->Drapeaux & ColonneAffichee) != 0, Montrer);
            EXPECT_EQ(ColonneMontree(FicheListeEleves->Liste->Liste(), "ColEleveClasse"), Montrer);
          }};
}

// The class column moved by an arrow of the column editor, up (Sens -1) or down (+1): it goes
// past its neighbour on that side, in the catalogue and in the list.
Commande ColonneDeplacee(const char* Nom, int Sens) {
  // The column must be among the shown ones and must have a neighbour on the side it moves to. The
  // upward row in the list of commands comes before the downward one, with the dialog opened
  // afresh each time.
  return {Nom, {"colonnes"},
          [Sens](Marche& m) {
            PersonnaliserColonnes(m, [&m, Sens](TFicheEditionDesListes*, TVekSelection* s) {
              const int32_t fixes = s->ListeDestination->FixedRows();
              const int32_t r = LigneColonne(s->ListeDestination, s->ElementsDestination, "ColEleveClasse");
              const int32_t derniere = static_cast<int32_t>(s->ElementsDestination.Nombre) - 1 + fixes;
              // With 1 fixed row and 5 elements, the rows run from 1 to 5. Moving up needs a row
              // above 1, moving down a row below 5. An absent column has row -1, which fails the
              // first test by itself and is ruled out in the second by r >= 0.
              const bool mobile = Sens < 0 ? r > fixes : r >= 0 && r < derniere;
              EXPECT_TRUE(mobile) << "ligne " << r;
              if (!mobile) return;
              m.Cible = s->ElementsDestination[static_cast<uint32_t>(r - fixes + 1)];
              // The neighbour is the element just before or just after, according to Sens. For row
              // 3 with 1 fixed row, the column is element 3 and its neighbour is element 2 going
              // up or 4 going down. Both are noted before the click, since the arrow exchanges
              // their places.
              m.Choisi = s->ElementsDestination[static_cast<uint32_t>(r - fixes + 1 + Sens)];
              CliquerLigne(s->ListeDestination, r);
              QTest::mouseClick(Sens < 0 ? s->BtnMonter : s->BtnDescendre, Qt::LeftButton);
            });
          },
          [Sens](Marche& m) {
            // Before (up) or after (down) the neighbour.
            const auto passe = [Sens](int32_t a, int32_t b) { return Sens < 0 ? a < b : a > b; };
            // The column must be among the modified records, but others are accepted, since
            // passing a neighbour can change that neighbour's rank too.
            EXPECT_TRUE(m.Changes("colonnes").Modifies.contains(m.Cible)) << Decrire(m.Changes("colonnes")) << Messages(m);
            AllerAEnregistrement(TableColonnes, m.Choisi);
            // The neighbour's rank and name are copied before the table moves to the other column:
            // TableColonnes shows one record at a time, and the comparison needs values from both.
            const int32_t rangVoisin = TableColonnes->Rang;
            const QString nomVoisin = TableColonnes->Nom.EnQString();
            AllerAEnregistrement(TableColonnes, m.Cible);
            EXPECT_TRUE(passe(TableColonnes->Rang, rangVoisin)) << TableColonnes->Rang << " / " << rangVoisin;
            TVekStringList* l = FicheListeEleves->Liste->Liste();
            const int32_t x = l->XColonneNommee(QStringLiteral("ColEleveClasse")), xVoisin = l->XColonneNommee(nomVoisin);
            EXPECT_TRUE(passe(x, xVoisin)) << x << " / " << xVoisin;
          }};
}

// The report-card subject groups' dialog, opened by "Regrouper" on the highlighted services: the
// gesture given it; any other dialog rejected.
void Regrouper(Marche& M, std::function<void(TFicheListeSelection*)> Geste) {
  // Unlike the column editor's helper, this one does not close the dialog. The gesture has to end
  // with "Valider" or "Annuler" itself, as each of its callers does. The handler is set before the
  // menu command, which opens the dialog.
  M.Dialogue = [Geste = std::move(Geste)](QDialog* d) {
    auto* f = dynamic_cast<TFicheListeSelection*>(d);
    if (f == nullptr) return d->reject();
    Geste(f);
  };
  ASSERT_NO_FATAL_FAILURE(Menu("CmdRegrouperMatieresSelection"));
}

// "Tout sélectionner" on the shown list: its grid and its resource list's selection hold every
// row it lists.
Commande ToutSelectionner(const char* Nom, TVekStringList* (*Grille)(), uint8_t Genre, std::size_t (*Lignes)()) {
  // The command acts on whichever list is on screen, so each of these rows has to come after those
  // that opened that list. Lignes is called at the time of the check, and so counts the rows as
  // they are then, after renames or deletions by earlier commands.
  return {Nom, {},
          [](Marche&) { ASSERT_NO_FATAL_FAILURE(Menu("CmdToutSelectionner")); },
          [Grille, Genre, Lignes](Marche&) {
            EXPECT_EQ(Grille()->NombreLignesSelectionnees(), Lignes());
            EXPECT_EQ(DescripteursListesRessources[Genre].Selection.Nombre, Lignes());
          }};
}

// The data sheet's students' list: its "Ajouter" row double-clicked.
void AjouterDansLaListeDesEleves() {
  TVekStringList* l = FicheAffichageEleve->ListeEleve->Liste();
  // The creation row is the last of the fixed rows. With 2 fixed rows, the header is row 0 and
  // "Ajouter" is row 1, while the students begin at row 2.
  DoubleCliquerLigne(l, l->FixedRows() - 1);
}

// The student M.Cible's row of the data sheet's list clicked, then dragged out of it, the
// question answered "Oui".
void GlisserEleveHorsDeLaListe(Marche& M) {
  const int32_t ligne = LigneEleveAffiche(M.Cible);
  ASSERT_GT(ligne, 0);
  TVekStringList* l = FicheAffichageEleve->ListeEleve->Liste();
  CliquerLigne(l, ligne);
  // The answer has to be set before the drag, because a question asked during it is answered at
  // once. Answering "Oui" also makes the refusals meaningful: when a student stays in the list, it
  // is not because the user declined.
  M.Interaction->ReponseParDefaut = mrYes;
  ASSERT_NO_FATAL_FAILURE(GlisserHorsDeLaListe(l, ligne));
}

// The student has a grade.
bool EstNote(uint32_t Eleve) {
  // Records are visited by number from 1 to the highest in use. A number without a record gives a
  // null pointer, so the pointer is tested before the student is compared.
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableNotesDEleve); ++n)
    if (const auto* x = static_cast<const TypeNoteDEleve*>(EnregistrementStocke(TableNotesDEleve, n)); x != nullptr && x->Eleve == Eleve)
      return true;
  return false;
}
// The student of the first grade given in the class, 0 when none.
uint32_t EleveNoteDeLaClasse(uint32_t Classe) {
  // The first grade by record number decides, so the student found is the same each time for the
  // same data. 0 tells the caller that no student of the class has a grade.
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableNotesDEleve); ++n)
    if (const auto* r = static_cast<const TypeNoteDEleve*>(EnregistrementStocke(TableNotesDEleve, n));
        r != nullptr && ClasseDeLEleve(r->Eleve) == Classe)
      return r->Eleve;
  return 0;
}
// The refusal of a graded student's move to another class.
QString RefusDeChangerDeClasse(uint32_t Eleve) {
  AllerAEnregistrement(TableEleves, Eleve);
  // The text is built from the student's present name, because the message names him. It has to
  // match to the character, accents and spaces included.
  return QString::fromUtf8("L'élève ") + TableEleves->Nom.EnQString() + QString::fromUtf8(" ne peut changer de classe car il a déjà des notes.");
}

// A value of a class given from a pick list: the class's value, and the pick list's answer given
// the value the class held.
struct ValeurDeClasse {
  uint32_t (*Valeur)(uint32_t Classe);
  // Avant is the value held before the gesture, passed in so that the choice differs from it. If
  // the same value were picked, the record would not change and the check could not tell a working
  // command from one that did nothing.
  void (*Choisir)(Marche& M, TFicheSelection* F, int Fois, int32_t Avant);
};
const ValeurDeClasse Niveau{[](uint32_t n) { return Classe(n).Niveau; },
                            [](Marche& m, TFicheSelection* f, int Fois, int32_t Avant) { ChoisirAutre(m, f, Fois, Avant); }};
const ValeurDeClasse ProfesseurPrincipal{
    [](uint32_t n) { return Classe(n).ProfesseurPrincipal; }, [](Marche& m, TFicheSelection* f, int Fois, int32_t Avant) {
      // Numbers 0 and 1 are passed over as well as the present teacher: 0 means that the class has
      // none, and the teachers used in these tests are required to have a number above 1.
      ChoisirPremier(m, f, Fois, [Avant](int32_t n) { return n > 1 && n != Avant; }, "aucun autre professeur offert");
    }};
const ValeurDeClasse Maquette{[](uint32_t n) { return Classe(n).Bulletin; }, ChoisirAutreMaquette};
// The rows are the types 1 to 3, numbered from 0.
const ValeurDeClasse NotationCellule{
    [](uint32_t n) { return static_cast<uint32_t>(Classe(n).TypeNotation); },
    [](Marche& m, TFicheSelection* f, int Fois, int32_t Avant) { ChoisirAutre(m, f, Fois, Avant, 1); }};
// From the menu: neither its type nor the trimesters of the other classes.
const ValeurDeClasse NotationMenu{
    [](uint32_t n) { return static_cast<uint32_t>(Classe(n).TypeNotation); },
    [](Marche& m, TFicheSelection* f, int Fois, int32_t Avant) { ChoisirAutre(m, f, Fois, Avant, 1, 1); }};

// A value other than its own given to a class from the pick list, opened by the menu command on
// the highlighted class or by a double-click on its cell: that class, and no other, then holds
// the value picked (and the further check holds).
Commande DonnerALaClasse(const char* Nom, std::vector<const char*> Touchees, uint32_t (*Cible)(), ValeurDeClasse V,
                         const char* Commande, const char* Colonne = nullptr, void (*Plus)(const Marche&) = nullptr) {
  // Cible is a function and not a number, since the class is known only when the command runs: it
  // may be found by its place in the list or set by an earlier command. Give either Commande or
  // Colonne; when a column is given, the menu command is not used and may be null.
  return {Nom, std::move(Touchees),
          [Cible, V, Commande, Colonne](Marche& m) {
            m.Cible = Cible();
            // The old value is read before the pick list opens and is copied into the answer, so
            // it stays the value from before the gesture.
            const auto avant = static_cast<int32_t>(V.Valeur(m.Cible));
            m.Choix = [&m, V, avant](TFicheSelection* f, int Fois) { V.Choisir(m, f, Fois, avant); };
            if (Colonne != nullptr) {
              ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(GrilleClasses(), LigneGrille(FicheListeClasses, m.Cible), Colonne));
            } else {
              ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
              ASSERT_NO_FATAL_FAILURE(Menu(Commande));
            }
          },
          [V, Colonne, Plus](Marche& m) {
            // The cell's pick list may show again as the walk goes on down the column.
            if (Colonne != nullptr) {
              EXPECT_GE(m.ChoixVus, 1);
            } else {
              EXPECT_EQ(m.ChoixVus, 1);
            }
            ASSERT_NE(m.Choisi, 0u) << "rien d'autre offert";
            VerifierSeulModifie(m, "classes");
            EXPECT_EQ(V.Valeur(m.Cible), m.Choisi);
            if (Plus != nullptr) Plus(m);
          }};
}

// A student without grades added to the highlighted class's list by its "Ajouter" row, picked
// under his class's heading (none: he is of no class): he moves to that class, alone changed,
// and is listed.
Commande EleveSansNotesAjoute(const char* Nom, uint32_t Eleve, uint32_t (*Depart)(), uint32_t (*Arrivee)()) {
  // The student is picked from the list, so the class he comes from matters for finding him, not
  // for the command itself. Arrivee and Depart are called when the command runs, as the first and
  // second class are read from the open list.
  return {Nom, {"élèves", "classes des élèves"},
          [Eleve, Depart, Arrivee](Marche& m) {
            m.Choisi = Arrivee();
            m.Cible = Eleve;
            ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Choisi));
            // 0 stands for a student of no class, and makes the answer look for his row directly
            // instead of opening a heading. The class on show must have its students' list
            // displayed, since the "Ajouter" row double-clicked below belongs to that list.
            m.Verifie = Depart == nullptr ? 0 : Depart();
            m.Choix = [&m](TFicheSelection* f, int Fois) { ChoisirEleveDeClasse(m, f, Fois, m.Verifie); };
            AjouterDansLaListeDesEleves();
          },
          [](Marche& m) {
            EXPECT_GE(m.ChoixVus, 1);
            EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Choisi) << Messages(m);
            EXPECT_EQ(m.Changes("élèves").Modifies, std::set<uint32_t>{m.Cible});
            EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
            EXPECT_GT(LigneEleveAffiche(m.Cible), 0);
          }};
}

std::vector<Commande> CommandesDesListes(const Ecole& E) {
  // These records are chosen by one command and used by later ones. They are static because the
  // commands run after this function has returned, and because closures without a capture can then
  // read them. They keep their values from one test to the next, so the command that sets each
  // must run before those that read it.
  static uint32_t matiere = 0, professeur = 0, autreProfesseur = 0, classe = 0, groupe = 0, eleveAjoute = 0;
  // The equivalences, which only the colour rows change, before each of them.
  static Empreinte equivalences;
  return {
      // ---- Subjects ----
      {"Matières › Libellé renommé", {"matières"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesMatieres"));
         // The first subject of the list is kept for the following rows. They find it by its
         // record, since the new label or code may move it in the list.
         matiere = m.Cible = FicheListeMatieres->EnregistrementLigne(1);
         ASSERT_NE(m.Cible, 0u);
         // The label, then the code's field left by Escape.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesMatieres, "ColMatiereLibelle", QStringLiteral("Technologie")));
       },
       [](Marche& m) {
         // Two fields were opened, the label's and then the code's. One text had been given, so
         // the second field had nothing to type and left the code as it was.
         EXPECT_EQ(m.ChampsVus, 2);
         VerifierSeulModifie(m, "matières");
         EXPECT_EQ(TexteDe(TableMatieres, &TypeMatiere::Libelle, m.Cible), QStringLiteral("Technologie"));
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Matières › Code renommé", {"matières"},
       [](Marche& m) {
         m.Cible = matiere;
         ASSERT_GT(LigneGrille(FicheListeMatieres, m.Cible), 0);
         // The code; the equivalence's pick list that follows is closed.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesMatieres, "ColMatiereCode", QStringLiteral("TECHNO")));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 2);
         VerifierSeulModifie(m, "matières");
         EXPECT_EQ(TexteDe(TableMatieres, &TypeMatiere::Code, m.Cible), QStringLiteral("TECHNO"));
       }},
      {"Matières › Nouveau, libellé et code déjà pris", {},
       [](Marche& m) {
         // The code is read back instead of being written out, so this row follows whatever the
         // previous one stored. The two texts go to the two fields of the new row in turn, and
         // both already belong to the same subject. No table is declared as touched, as no record
         // may be added.
         AllerAEnregistrement(TableMatieres, matiere);
         const QString code = TableMatieres->Code.EnQString();
         m.Frappes = {QStringLiteral("Technologie"), code};
         m.Remplacer = true;
         CliquerCreation(GrilleMatieres());
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(VerifierPremierMessage(m, "Ce nom est déjà dans la liste."));
       }},
      {"Matières › carré de couleur", {},
       [](Marche& m) {
         // The snapshot is taken just before the click, and the equivalence is noted through the
         // subject's own record. The check then expects that one equivalence to change, although
         // the cell clicked belongs to the subject.
         equivalences = Prendre(TableMetaMatieres);
         m.Cible = matiere;
         AllerAEnregistrement(TableMatieres, m.Cible);
         m.Verifie = TableMatieres->MetaMatiere;
         m.Dialogue = [&m](QDialog* d) { RepondreCouleur(m, d); };
         // A click in the colour square at the cell's left edge.
         ASSERT_NO_FATAL_FAILURE(
             DoubleCliquerCellule(GrilleMatieres(), LigneGrille(FicheListeMatieres, m.Cible), "ColMatiereEquivalence", 4));
       },
       [](Marche& m) {
         EXPECT_GE(m.DialoguesVus, 1);
         // The same cell can open a pick list of equivalences. None may have shown: the click on
         // the square has to lead to the colour dialog alone.
         EXPECT_EQ(m.ChoixVus, 0);
         VerifierCouleur(m, equivalences);
       }},
      {"Matières › Affecter une couleur", {},
       [](Marche& m) {
         equivalences = Prendre(TableMetaMatieres);
         // Another subject than the one used by the previous row is needed. That row's equivalence
         // already has the test colour, so giving it again would change nothing unless the two
         // subjects had different equivalences.
         const uint32_t francais = EnregistrementNomme(TableMatieres, &TypeMatiere::Libelle, QString::fromUtf8("Français"));
         ASSERT_NE(francais, 0u);
         m.Cible = francais;
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeMatieres, m.Cible));
         AllerAEnregistrement(TableMatieres, m.Cible);
         m.Verifie = TableMatieres->MetaMatiere;
         m.Dialogue = [&m](QDialog* d) { RepondreCouleur(m, d); };
         ASSERT_NO_FATAL_FAILURE(Menu("Affecterunecouleur1"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         VerifierCouleur(m, equivalences);
       }},
      {"Matières › Affecter une équivalence", {"matières"},
       [](Marche& m) {
         m.Cible = matiere;
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeMatieres, m.Cible));
         AllerAEnregistrement(TableMatieres, m.Cible);
         const auto avant = static_cast<int32_t>(TableMatieres->MetaMatiere);
         m.Choix = [&m, avant](TFicheSelection* f, int Fois) { ChoisirAutre(m, f, Fois, avant); };
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAffecterMetaMatiere"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         VerifierSeulModifie(m, "matières");
         AllerAEnregistrement(TableMatieres, m.Cible);
         EXPECT_EQ(TableMatieres->MetaMatiere, m.Choisi);
       }},
      {"Matières › glissée hors de la liste, matière utilisée", {},
       [](Marche& m) {
         m.Cible = EnregistrementNomme(TableMatieres, &TypeMatiere::Libelle, QString::fromUtf8("Français"));
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeMatieres, m.Cible));
         // The answer is "Oui", so the subject stays because it is used and not because the
         // deletion was declined. The check wants the one message and the subject still in the
         // grid.
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(GlisserHorsDeLaListe(GrilleMatieres(), LigneGrille(FicheListeMatieres, m.Cible)));
       },
       [](Marche& m) {
         VerifierSeulMessage(m, "Cette matière ne peut être supprimée car elle, ou ses sous-matières, sont utilisées dans des services !");
         EXPECT_GT(LigneGrille(FicheListeMatieres, m.Cible), 0);
       }},
      ToutSelectionner("Matières › Tout sélectionner", GrilleMatieres, 1, [] { return FicheListeMatieres->Lignes.size(); }),

      // ---- Teachers ----
      {"Professeurs › Nom renommé", {"professeurs"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesProfesseurs"));
         // The first teacher by name is kept for the rows that follow. Once renamed Zeller he may
         // move far down, which is why the later rows look up his grid row instead of keeping it.
         professeur = m.Cible = ProfesseurDeLigne(1);
         ASSERT_GT(m.Cible, 1u);
         // The name, then the first name's field left by Escape.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesProfesseurs, "ColProfNom", QStringLiteral("Zeller")));
       },
       [](Marche& m) {
         VerifierSeulModifie(m, "professeurs");
         EXPECT_EQ(TexteDe(TableProfesseurs, &TypeProfesseur::Nom, m.Cible), QStringLiteral("Zeller"));
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         // The walk went on down the column: the next row's name left by Escape.
         EXPECT_EQ(m.ChampsVus, 2);
       }},
      {"Professeurs › Prénom renommé", {"professeurs"},
       [](Marche& m) {
         m.Cible = professeur;
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesProfesseurs, "ColProfPrenom", QStringLiteral("Hugo")));
       },
       [](Marche& m) {
         VerifierSeulModifie(m, "professeurs");
         EXPECT_EQ(TexteDe(TableProfesseurs, &TypeProfesseur::Prenom, m.Cible), QStringLiteral("Hugo"));
       }},
      {"Professeurs › Prénom renommé comme celui d'un autre", {"professeurs"},
       [](Marche& m) {
         // Another teacher takes the first name of the renamed one: allowed, their names differ.
         autreProfesseur = m.Cible = ProfesseurDeLigne(1) != professeur ? ProfesseurDeLigne(1) : ProfesseurDeLigne(2);
         // The rename has changed the name order, so the first listed may or may not be the
         // renamed teacher; the choice made above takes the first who is not. He keeps his own
         // name and now shares the first name Hugo, which prepares the next refusal.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesProfesseurs, "ColProfPrenom", QStringLiteral("Hugo")));
       },
       [](Marche& m) {
         VerifierSeulModifie(m, "professeurs");
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Professeurs › Nom déjà pris avec ce prénom", {},
       [](Marche& m) {
         m.Cible = autreProfesseur;
         AllerAEnregistrement(TableProfesseurs, m.Cible);
         // This teacher already has the first name Hugo, so taking the name Zeller would make two
         // identical teachers. The name alone is enough to be refused here because the first names
         // agree.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesProfesseurs, "ColProfNom", QStringLiteral("Zeller")));
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(VerifierPremierMessage(m, "Ce nom est déjà dans la liste !"));
         AllerAEnregistrement(TableProfesseurs, m.Cible);
         EXPECT_NE(TableProfesseurs->Nom.EnQString(), QStringLiteral("Zeller"));
       }},
      {"Professeurs › Prénom déjà pris avec ce nom", {"professeurs"},
       [](Marche& m) {
         // The other teacher takes the name with another first name, then the same one.
         m.Cible = autreProfesseur;
         // The steps lead to the same clash from the other side. The first name becomes Léa, then
         // the name becomes Zeller, which is accepted because Zeller Léa differs from Zeller Hugo.
         // Asking for Hugo last would make the two identical, and must be refused.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesProfesseurs, "ColProfPrenom", QStringLiteral("Léa")));
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesProfesseurs, "ColProfNom", QStringLiteral("Zeller")));
         // The first two changes have to pass without a message. Otherwise a refusal in one of
         // them would be counted as the refusal expected from the last.
         ASSERT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesProfesseurs, "ColProfPrenom", QStringLiteral("Hugo")));
       },
       [](Marche& m) {
         VerifierSeulMessage(m, "Ce professeur est déjà dans la liste !");
         VerifierSeulModifie(m, "professeurs");
         // The accepted steps are kept and the refused one is not: the record ends as Zeller, Léa.
         // The teacher was modified, so the table is declared as touched although the row ends in
         // a refusal.
         EXPECT_EQ(TexteDe(TableProfesseurs, &TypeProfesseur::Nom, m.Cible), QStringLiteral("Zeller"));
         EXPECT_EQ(TexteDe(TableProfesseurs, &TypeProfesseur::Prenom, m.Cible), QString::fromUtf8("Léa"));
       }},
      {"Professeurs › Nouveau, déjà dans la liste", {},
       [](Marche& m) {
         // The name and the first name are typed in turn in the creation row, and together they
         // are those of the teacher renamed earlier. Neither is refused separately, since a name
         // or a first name may be shared.
         m.Frappes = {QStringLiteral("Zeller"), QStringLiteral("Hugo")};
         m.Remplacer = true;
         CliquerCreation(GrilleProfesseurs());
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(VerifierPremierMessage(m, "Ce professeur est déjà dans la liste !"));
       }},
      {"Professeurs › Civilité", {"professeurs"},
       [](Marche& m) {
         m.Cible = professeur;
         AllerAEnregistrement(TableProfesseurs, m.Cible);
         m.Verifie = TableProfesseurs->Civilite;
         m.Dialogue = AuPremierDialogue<TFicheListeSelection>(m, [&m](TFicheListeSelection* f) {
           // The second civility, or the first when he has it.
           const int32_t ligne = m.Verifie == 0 ? 3 : 2;
           m.Choisi = CiviliteDeLaLigne(ligne);
           ValiderLigneListeSelection(f, ligne);
         });
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(GrilleProfesseurs(), LigneProfesseur(m.Cible), "ColProfCiv"));
       },
       [](Marche& m) {
         EXPECT_GE(m.DialoguesVus, 1);
         VerifierSeulModifie(m, "professeurs");
         ASSERT_NE(m.Choisi, 0u);
         AllerAEnregistrement(TableProfesseurs, m.Cible);
         EXPECT_EQ(TableProfesseurs->Civilite, m.Choisi);
       }},
      {"Professeurs › Affecter une civilité, Aucune", {"professeurs"},
       [](Marche& m) {
         m.Cible = professeur;
         ASSERT_NO_FATAL_FAILURE(CliquerLigne(GrilleProfesseurs(), LigneProfesseur(m.Cible)));
         m.Dialogue = AuPremierDialogue<TFicheListeSelection>(m, [](TFicheListeSelection* f) {
           // Row 1 of the dialog is "Aucune". The teacher was given another civility by the
           // command before, so this choice does change his record.
           ValiderLigneListeSelection(f, 1);
         });
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAffecterLaCivilite"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         VerifierSeulModifie(m, "professeurs");
         // "Aucune" is the civility table's first record.
         AllerAEnregistrement(TableProfesseurs, m.Cible);
         // The civility is copied before the civility table is moved. Having none is stored as the
         // number of that table's first record, so a test for 0 would not recognise it.
         const uint32_t civilite = TableProfesseurs->Civilite;
         PremierEnregistrement(TableCivilites, 1);
         EXPECT_EQ(civilite, NumeroEnregistrement(TableCivilites));
       }},
      {"Professeurs › glissé hors de la liste, professeur utilisé", {},
       [](Marche& m) {
         m.Cible = professeur;
         ASSERT_NO_FATAL_FAILURE(CliquerLigne(GrilleProfesseurs(), LigneProfesseur(m.Cible)));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(GlisserHorsDeLaListe(GrilleProfesseurs(), LigneProfesseur(m.Cible)));
       },
       [](Marche& m) {
         VerifierSeulMessage(m, "Ce professeur étant utilisé, il ne peut être supprimé !");
         EXPECT_GT(LigneProfesseur(m.Cible), 0);
       }},
      ToutSelectionner("Professeurs › Tout sélectionner", GrilleProfesseurs, 2,
                       [] { return static_cast<std::size_t>(NombreProfesseursExtraits()); }),

      // ---- Classes ----
      {"Classes › Nom renommé", {"classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesClassesListe"));
         // The last class is renamed so that it keeps its place and the other classes keep theirs:
         // the first and second classes, which later rows find by their place, do not shift. The
         // class is kept in a static for the rows about the template and the notation.
         classe = m.Cible = DerniereClasse();
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesClasses, "ColClasseNom", QStringLiteral("ZZ")));
       },
       [](Marche& m) {
         VerifierSeulModifie(m, "classes");
         EXPECT_EQ(Classe(m.Cible).Nom.EnQString(), QStringLiteral("ZZ"));
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Classes › Nom déjà pris", {},
       [](Marche& m) {
         m.Cible = classe;
         // The name tried is the first class's own, read at that moment. The refusal must leave
         // the name given by the previous row.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesClasses, "ColClasseNom", Classe(PremiereClasse()).Nom.EnQString()));
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(VerifierPremierMessage(m, "Ce nom est déjà dans la liste !"));
         EXPECT_EQ(Classe(m.Cible).Nom.EnQString(), QStringLiteral("ZZ"));
       }},
      // A second template, for the classes to change to.
      {"Maquettes › Nouveau, une seconde maquette", {"maquettes"},
       [](Marche& m) {
         // With a single template a class could not be given a different one, and the rows that
         // change it would have nothing to pick. This row therefore has to come before them.
         ASSERT_NO_FATAL_FAILURE(OuvrirMaquettes());
         m.Frappes = {QStringLiteral("Seconde")};
         CliquerCreation(FicheAffichageModelesBulletins->ListeModeles);
       },
       [](Marche& m) {
         ASSERT_EQ(m.Changes("maquettes").Ajoutes.size(), 1u) << Messages(m);
         // The return to the class list is made in the check because the following rows act on
         // that list without opening it.
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesClassesListe"));
       }},
      DonnerALaClasse("Classes › Bulletin", {"classes"}, [] { return classe; }, Maquette, nullptr, "ColClasseBulletin"),
      DonnerALaClasse("Classes › Notation", {"classes", "groupes", "devoirs des services", "bonus des élèves"}, [] { return classe; },
                      NotationCellule, nullptr, "ColClasseNotation", VerifierPeriodesDeLaClasse),
      {"Classes › période, Trimestre 2", {},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
         ASSERT_TRUE(SelecteurPeriodeAffiche);
         ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, QStringLiteral("Trimestre 2")));
       },
       [](Marche&) {
         // The number is checked in the variables the lists work from and the text in the
         // selector, since the council column and its commands below depend on the period chosen
         // here.
         EXPECT_EQ(ModeSelectionPeriode, 2);
         EXPECT_EQ(PeriodeCourante, 2);
         EXPECT_EQ(FicheAffichagePeriode->CBPeriode->currentText(), QStringLiteral("Trimestre 2"));
         // The class list's selector offers the periods of the scheme only.
         EXPECT_EQ(FicheAffichagePeriode->CBPeriode->findText(QStringLiteral("Tous les devoirs")), -1);
         EXPECT_EQ(FicheAffichagePeriode->CBPeriode->findText(QString::fromUtf8("Période au choix")), -1);
       }},
      {"Classes › Conseil, date choisie", {"classes"},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         // The council date belongs to a period of the class's own notation. The notation shown
         // must therefore be that of this class, or the number worked out next would point to
         // another council.
         ASSERT_EQ(Classe(m.Cible).TypeNotation, TypeNotationCourant);
         m.Verifie = static_cast<uint32_t>(NumeroConseilDePeriode(PeriodeCourante));
         ASSERT_GE(m.Verifie, 1u);
         // 0.0 means no date. The row needs a class without one, because the dialog is expected to
         // open on today's date. The slot is kept in m.Verifie so that the check reads the same
         // one.
         ASSERT_EQ(Classe(m.Cible).DatesConseil[m.Verifie - 1], 0.0) << "la classe a déjà une date de conseil";
         m.Dialogue = AuPremierDialogue<TFicheChoixDate>(m, [&m](TFicheChoixDate* f) {
           // A class without a council date for the period: today is offered.
           EXPECT_EQ(f->Calendrier->selectedDate(), QDate::currentDate());
           EXPECT_EQ(f->windowTitle(), QStringLiteral("Date du conseil"));
           f->Calendrier->setSelectedDate(f->Calendrier->selectedDate().addDays(3));
           m.Choisi = static_cast<uint32_t>(DateVersJours(f->Calendrier->selectedDate()));
           QTest::mouseClick(f->BtnOk, Qt::LeftButton);
         });
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(GrilleClasses(), LigneGrille(FicheListeClasses, m.Cible), "ColClasseDateConseil"));
       },
       [](Marche& m) {
         EXPECT_GE(m.DialoguesVus, 1);
         VerifierSeulModifie(m, "classes");
         ASSERT_GE(m.Verifie, 1u);
         EXPECT_EQ(Classe(m.Cible).DatesConseil[m.Verifie - 1], static_cast<TypeDate>(m.Choisi));
       }},
      {"Classes › Conseil, Annuler", {},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         const auto slot = static_cast<std::size_t>(NumeroConseilDePeriode(PeriodeCourante));
         ASSERT_GE(slot, 1u);
         // The date is the one stored by the previous row, so this row depends on it having run.
         // The opening date of the dialog is compared with it.
         const TypeDate date = Classe(m.Cible).DatesConseil[slot - 1];
         m.Dialogue = AuPremierDialogue<TFicheChoixDate>(m, [date](TFicheChoixDate* f) {
           // The class's own date is offered.
           EXPECT_EQ(DateVersJours(f->Calendrier->selectedDate()), date);
           // The calendar is moved by a day before "Annuler" is clicked. If the date were applied
           // all the same, the class would change, although this row declares no table as touched.
           f->Calendrier->setSelectedDate(f->Calendrier->selectedDate().addDays(1));
           QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
         });
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(GrilleClasses(), LigneGrille(FicheListeClasses, m.Cible), "ColClasseDateConseil"));
       },
       [](Marche& m) { EXPECT_EQ(m.DialoguesVus, 1); }},
      {"Classes › Affecter une date de conseil, Aucune date", {"classes"},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
         m.Verifie = static_cast<uint32_t>(NumeroConseilDePeriode(PeriodeCourante));
         m.Dialogue = AuPremierDialogue<TFicheChoixDate>(m, [](TFicheChoixDate* f) {
           // The panel is an answer in itself: a click on it closes the dialog with no date, and
           // neither OK nor "Annuler" is needed. The slot must then hold 0.0, which is a change
           // because a date was stored there before.
           QTest::mouseClick(f->PanelAucune, Qt::LeftButton);
         });
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAffecterDateConseil"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         VerifierSeulModifie(m, "classes");
         ASSERT_GE(m.Verifie, 1u);
         EXPECT_EQ(Classe(m.Cible).DatesConseil[m.Verifie - 1], 0.0);
       }},
      DonnerALaClasse("Classes › Affecter un niveau", {"classes"}, DeuxiemeClasse, Niveau, "CmdAffecterNiveau"),
      {"Classes › Affecter un niveau, par Nouveau et les paramètres", {"classes"},
       [](Marche& m) {
         m.Cible = DeuxiemeClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
         const uint32_t avant = Classe(m.Cible).Niveau;
         // In the settings, a level other than the class's is clicked, then "Fermer".
         m.Dialogue = [&m, avant](QDialog* d) {
           auto* f = dynamic_cast<TFicheParametre*>(d);
           if (f == nullptr) return d->reject();
           TVekStringList* l = f->ListeArticles->Liste();
           // Rows are clicked one after the other until the selection holds a single level that is
           // not the class's present one. If the first row is the present level, the second is
           // tried. The loop ends as soon as m.Verifie is set, which leaves that level selected
           // when the settings are closed.
           for (int32_t r = l->FixedRows(); r < l->RowCount() && m.Verifie == 0; ++r) {
             CliquerLigne(l, r);
             if (ArticlesSelectionnes.Nombre == 1 && ArticlesSelectionnes[1] != avant) m.Verifie = ArticlesSelectionnes[1];
           }
           EXPECT_NE(m.Verifie, 0u) << "aucun autre niveau dans les paramètres";
           QTest::mouseClick(f->BtnFermer1, Qt::LeftButton);
         };
         // The pick list's "Nouveau", then its row chosen by the settings validated.
         m.Choix = [&m](TFicheSelection* f, int Fois) {
           if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           EXPECT_TRUE(f->PanelNouveau->isVisible());
           // This click opens the settings, so the dialog handler above runs inside it. When it
           // returns, the settings are closed and the pick list is expected to stand on the level
           // selected there, which is why "Valider" must now be enabled.
           QTest::mouseClick(f->PanelNouveau, Qt::LeftButton);
           EXPECT_TRUE(f->BoutonValider->isEnabled());
           // A disabled button would ignore the click and leave the list open, so the list is
           // cancelled in that case, after the failure has been recorded.
           if (!f->BoutonValider->isEnabled()) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
         };
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAffecterNiveau"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         EXPECT_EQ(m.DialoguesVus, 1);
         VerifierSeulModifie(m, "classes");
         EXPECT_EQ(Classe(m.Cible).Niveau, m.Verifie);
       }},
      DonnerALaClasse("Classes › Affecter un professeur principal", {"classes"}, DeuxiemeClasse, ProfesseurPrincipal,
                      "CmdAffecterProfPrincipal"),
      {"Classes › Affecter un professeur principal, aucun", {"classes"},
       [](Marche& m) {
         m.Cible = DeuxiemeClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
         // The class must have a teacher for the removal to change anything. The command just
         // before has given it one.
         ASSERT_NE(Classe(m.Cible).ProfesseurPrincipal, 0u);
         // The first row stands for no teacher.
         m.Choix = [](TFicheSelection* f, int Fois) {
           if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           EXPECT_TRUE(FicheSelection->AllerALigne(1) && TableSelection->Cle == 0) << "pas de ligne pour aucun professeur";
           CliquerChoix(1);
           QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
         };
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAffecterProfPrincipal"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         VerifierSeulModifie(m, "classes");
         EXPECT_EQ(Classe(m.Cible).ProfesseurPrincipal, 0u);
       }},
      {"Classes › Affecter un professeur principal, parmi tous les professeurs", {"classes"},
       [](Marche& m) {
         m.Cible = DeuxiemeClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
         // "Tous les professeurs" ticked: a teacher who was not offered is picked.
         m.Choix = [&m](TFicheSelection* f, int Fois) {
           if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           // The teachers offered at first are recorded before the box is touched, so that a newly
           // offered one can be recognised afterwards.
           std::set<int32_t> offerts;
           for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection(); ++r)
             if (FicheSelection->AllerALigne(r) && TableSelection->Selectionnable != 0) offerts.insert(TableSelection->Numero);
           EXPECT_TRUE(f->CheckBoxTousLesProfs->isVisible());
           const bool coche = f->CheckBoxTousLesProfs->isChecked();
           // The first click must change the box whatever its state. If it was ticked at the start
           // that click has cleared it, so a second one ticks it again. In both cases the list is
           // read with the box ticked. The set is captured by reference, which holds because the
           // pick is made before this handler returns.
           QTest::mouseClick(f->CheckBoxTousLesProfs, Qt::LeftButton);
           EXPECT_NE(f->CheckBoxTousLesProfs->isChecked(), coche);
           if (coche) QTest::mouseClick(f->CheckBoxTousLesProfs, Qt::LeftButton);
           ChoisirPremier(
               m, f, Fois, [&offerts](int32_t n) { return n > 1 && !offerts.contains(n); },
               "aucun professeur de plus avec la case cochée");
         };
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAffecterProfPrincipal"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         VerifierSeulModifie(m, "classes");
         EXPECT_EQ(Classe(m.Cible).ProfesseurPrincipal, m.Choisi);
       }},
      DonnerALaClasse("Classes › Affecter une notation", {"classes", "groupes", "devoirs des services", "bonus des élèves"},
                      [] { return classe; }, NotationMenu, "CmdAffecterLaNotation", nullptr, VerifierPeriodesDeLaClasse),
      DonnerALaClasse("Classes › Affecter un bulletin", {"classes"}, DeuxiemeClasse, Maquette, "CmdAffecterlebulletin"),
      ToutSelectionner("Classes › Tout sélectionner", GrilleClasses, 3, [] { return FicheListeClasses->Lignes.size(); }),

      // ---- Groups ----
      {"Groupes › Nom renommé", {"groupes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesGroupesListe"));
         ASSERT_FALSE(TableTriGroupes.empty());
         // The last group in display order is kept for the next row. Its new name begins with ZZ,
         // and later rows find the group they need by the name ESP1.
         groupe = m.Cible = TableTriGroupes.back().Numero;
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesGroupes, "ColGroupeNom", QStringLiteral("ZZ groupe")));
       },
       [](Marche& m) {
         EXPECT_GE(m.ChampsVus, 1);
         VerifierSeulModifie(m, "groupes");
         EXPECT_EQ(TexteDe(TableGroupes, &TypeGroupe::Nom, m.Cible), QStringLiteral("ZZ groupe"));
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Groupes › Nom déjà pris", {},
       [](Marche& m) {
         m.Cible = groupe;
         // ESP1 is the name of a group that the following rows also use, so the refusal protects
         // them too: a second ESP1 would make the search by name ambiguous. The group must keep
         // the name from the row before.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesGroupes, "ColGroupeNom", QStringLiteral("ESP1")));
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(VerifierPremierMessage(m, "Ce nom est déjà dans la liste !"));
         EXPECT_EQ(TexteDe(TableGroupes, &TypeGroupe::Nom, m.Cible), QStringLiteral("ZZ groupe"));
       }},
      {"Groupes › glissé hors de la liste, groupe utilisé", {},
       [](Marche& m) {
         m.Cible = EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QStringLiteral("ESP1"));
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(m.Cible));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(GlisserHorsDeLaListe(GrilleGroupes(), LigneGroupe(m.Cible)));
       },
       [](Marche& m) {
         VerifierSeulMessage(m, "Ce groupe étant utilisé, il ne peut être supprimé !");
         EXPECT_GT(LigneGroupe(m.Cible), 0);
       }},
      {"Groupes › Fiche puis Liste", {},
       [](Marche& m) {
         m.Cible = EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QStringLiteral("ESP1"));
         ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(m.Cible));
         ASSERT_NE(FicheAffichageDonneeGroupe, nullptr);
         QTest::mouseClick(FicheAffichageDonneeGroupe->BtnAfficherInfosEleves, Qt::LeftButton);
         Attendre(10);
         // The two buttons work as a pair, one down and the other up, and the form of the students
         // may be either absent or hidden. This is looked at in the middle of the gesture because
         // the next click brings the list back.
         EXPECT_TRUE(FicheAffichageDonneeGroupe->BtnAfficherInfosEleves->Down());
         EXPECT_FALSE(FicheAffichageDonneeGroupe->BtnAfficherListe->Down());
         EXPECT_TRUE(FicheAffichageEleve == nullptr || !FicheAffichageEleve->ListeEleve->isVisible());
         QTest::mouseClick(FicheAffichageDonneeGroupe->BtnAfficherListe, Qt::LeftButton);
         Attendre(10);
       },
       [](Marche& m) {
         EXPECT_TRUE(FicheAffichageDonneeGroupe->BtnAfficherListe->Down());
         ASSERT_NE(FicheAffichageEleve, nullptr);
         EXPECT_TRUE(FicheAffichageEleve->ListeEleve->isVisible());
         // The students of the highlighted group.
         EXPECT_EQ(FicheAffichageEleve->Lignes.size(), ElevesDuGroupe(m.Cible).size());
       }},
      {"Groupes › élèves du groupe, élève noté glissé hors de la liste", {},
       [](Marche& m) {
         m.Choisi = EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QStringLiteral("ESP1"));
         ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(m.Choisi));
         TVekStringList* l = FicheAffichageEleve->ListeEleve->Liste();
         // At least two students are required, as the second is the one clicked. His record is
         // then read from the list's selection, so it is known to be the student the grid has
         // selected.
         ASSERT_GT(l->RowCount(), l->FixedRows() + 1);
         // The second student of the list.
         CliquerLigne(l, l->FixedRows() + 1);
         ASSERT_EQ(DescripteursListesRessources[5].Selection.Nombre, 1u);
         m.Cible = DescripteursListesRessources[5].Selection[1];
         ASSERT_TRUE(ElevesDuGroupe(m.Choisi).contains(m.Cible));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(GlisserHorsDeLaListe(l, l->FixedRows() + 1));
       },
       [](Marche& m) {
         VerifierSeulMessage(m, "Cet élève étant noté dans ce groupe, il ne peut en être retiré !");
         // The membership is read from the data and not from the list, so a student who had
         // vanished from the group without a trace on screen would be noticed.
         EXPECT_TRUE(ElevesDuGroupe(m.Choisi).contains(m.Cible));
       }},
      // A student who has no grade in the group, for the next row to take out.
      {"Groupes › élèves du groupe, Ajouter un élève d'une classe", {"groupes des élèves", "groupes", "services"},
       [](Marche& m) {
         m.Choisi = EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QStringLiteral("ESP1"));
         ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(m.Choisi));
         m.Choix = [&m](TFicheSelection* f, int Fois) {
           if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           // The last class heading opened by a click, its first student picked.
           int32_t entete = 0;
           uint32_t classe = 0;
           // Rows that are not elements are the class headings. The loop keeps overwriting the
           // heading found, so the last one remains. Its class number is noted along with its row,
           // because the row may no longer be right once the heading has been opened.
           for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection(); ++r)
             if (FicheSelection->AllerALigne(r) && TableSelection->EstElement == 0) {
               entete = r;
               classe = static_cast<uint32_t>(TableSelection->Numero);
             }
           EXPECT_GT(entete, 0) << "aucune classe offerte";
           if (entete == 0) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           CliquerChoix(entete);
           // The heading is looked up again by its class after the click, and the row under it
           // should be its first student. If the heading is not found, the row is 0 + 1 and the
           // next test decides whether that is a student.
           const int32_t e = LigneChoix(false, classe) + 1;
           if (!FicheSelection->AllerALigne(e) || TableSelection->EstElement == 0) {
             ADD_FAILURE() << "aucun élève sous la classe " << classe;
             return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           }
           // The student is noted before his row is clicked and validated, while TableSelection
           // still stands on him.
           m.Cible = static_cast<uint32_t>(TableSelection->Numero);
           CliquerChoix(e);
           QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
         };
         AjouterDansLaListeDesEleves();
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("groupes des élèves").Ajoutes.size(), 1u) << Messages(m);
         EXPECT_TRUE(ElevesDuGroupe(m.Choisi).contains(m.Cible));
         // Kept for the next row, which takes the same student out again. It is set in the check,
         // so the next row depends on this one having been checked and not just played.
         eleveAjoute = m.Cible;
         EXPECT_GT(LigneEleveAffiche(m.Cible), 0);
       }},
      {"Groupes › élèves du groupe, élève sans notes glissé hors de la liste", {"groupes des élèves", "groupes", "services"},
       [](Marche& m) {
         m.Choisi = EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QStringLiteral("ESP1"));
         m.Cible = eleveAjoute;
         ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(m.Choisi));
         ASSERT_NO_FATAL_FAILURE(GlisserEleveHorsDeLaListe(m));
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("groupes des élèves");
         // Leaving a group deletes one membership record. It is neither replaced nor emptied, so
         // the added and modified sets must be empty. The groups and services are declared as
         // touched as well.
         EXPECT_EQ(e.Supprimes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Ajoutes.empty() && e.Modifies.empty());
         EXPECT_FALSE(ElevesDuGroupe(m.Choisi).contains(m.Cible));
         EXPECT_EQ(LigneEleveAffiche(m.Cible), 0);
       }},
      ToutSelectionner("Groupes › Tout sélectionner", GrilleGroupes, 4, [] { return TableTriGroupes.size(); }),

      // ---- Students of the highlighted class ----
      {"Classes › élèves de la classe, Ajouter un élève noté d'une autre classe", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesClassesListe"));
         m.Choisi = PremiereClasse();
         const uint32_t autre = DeuxiemeClasse();
         // A student of the other class who has grades.
         m.Cible = EleveNoteDeLaClasse(autre);
         ASSERT_NE(m.Cible, 0u) << "aucun élève noté dans la seconde classe";
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Choisi));
         QTest::mouseClick(FicheAffichageDonneeClasse->BtnAfficherListe, Qt::LeftButton);
         m.Verifie = autre;
         m.Choix = [&m](TFicheSelection* f, int Fois) { ChoisirEleveDeClasse(m, f, Fois, m.Verifie); };
         AjouterDansLaListeDesEleves();
       },
       [](Marche& m) {
         EXPECT_GE(m.ChoixVus, 1);
         EXPECT_EQ(m.Interaction->Messages, std::vector<QString>{RefusDeChangerDeClasse(m.Cible)}) << Messages(m);
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Verifie);
       }},
      {"Classes › élèves de la classe, Ajouter deux élèves notés d'une autre classe", {},
       [](Marche& m) {
         m.Choisi = PremiereClasse();
         m.Verifie = DeuxiemeClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Choisi));
         // The class's heading opened, its first two graded students picked (Ctrl+click on the second).
         m.Choix = [&m](TFicheSelection* f, int Fois) {
           if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           const int32_t entete = LigneChoix(false, m.Verifie);
           EXPECT_GT(entete, 0);
           if (entete == 0) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           CliquerChoix(entete);
           std::vector<int32_t> lignes;
           // The rows under the open heading are read until two graded students are found. The
           // search stops at the next heading, so a student of another class cannot be taken by
           // mistake.
           for (int32_t r = entete + 1; r <= FicheSelection->NombreLignesSelection() && lignes.size() < 2; ++r) {
             if (!FicheSelection->AllerALigne(r) || TableSelection->EstElement == 0) break;
             const auto e = static_cast<uint32_t>(TableSelection->Numero);
             if (EstNote(e)) {
               // The count is 1 just after the first is added, so the first student goes to
               // m.Cible and the second to m.Choisi. That field held the class to highlight, which
               // has already been used by then. The check reads both as students.
               lignes.push_back(r);
               (lignes.size() == 1 ? m.Cible : m.Choisi) = e;
             }
           }
           EXPECT_EQ(lignes.size(), 2u) << "pas deux élèves notés dans la classe";
           if (lignes.size() < 2) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           CliquerChoix(lignes[0]);
           TVekStringList* l = FicheSelection->ListeSelection;
           // The Ctrl+click needs a grid row where the list deals in ranks from 1, hence the rank
           // less one plus the fixed rows. A plain click would replace the first student instead
           // of adding the second.
           QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier,
                             l->CellRect(0, lignes[1] - 1 + l->FixedRows()).center());
           QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
         };
         AjouterDansLaListeDesEleves();
       },
       [](Marche& m) {
         // One message for each, naming him; both stay in their class.
         std::vector<QString> attendus;
         for (uint32_t e : {m.Cible, m.Choisi}) attendus.push_back(RefusDeChangerDeClasse(e));
         std::vector<QString> vus = m.Interaction->Messages;
         // Both lists are sorted before they are compared, so the row does not require the
         // refusals in a given order. The number of messages still counts: one too many or too few
         // makes the lists differ.
         std::sort(vus.begin(), vus.end());
         std::sort(attendus.begin(), attendus.end());
         EXPECT_EQ(vus, attendus) << Messages(m);
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Verifie);
       }},
      // The student of no class goes to the first class, then from it to the second.
      EleveSansNotesAjoute("Classes › élèves de la classe, Ajouter un élève sans classe", E.SansClasse, nullptr, PremiereClasse),
      EleveSansNotesAjoute("Classes › élèves de la classe, Ajouter un élève sans notes d'une autre classe", E.SansClasse,
                           PremiereClasse, DeuxiemeClasse),
      {"Classes › élèves de la classe, élève sans notes glissé hors de la liste", {"élèves", "classes des élèves"},
       [E](Marche& m) {
         // The student is in the second class because the two rows above moved him there. Taking
         // him out returns him to having no class, as he was at the start.
         m.Choisi = DeuxiemeClasse();
         m.Cible = E.SansClasse;
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Choisi));
         ASSERT_NO_FATAL_FAILURE(GlisserEleveHorsDeLaListe(m));
       },
       [](Marche& m) {
         EXPECT_EQ(ClasseDeLEleve(m.Cible), 0u) << Messages(m);
         EXPECT_EQ(m.Changes("élèves").Modifies, std::set<uint32_t>{m.Cible});
         EXPECT_EQ(LigneEleveAffiche(m.Cible), 0);
       }},
      {"Classes › élèves de la classe, élève noté glissé hors de la liste", {},
       [](Marche& m) {
         m.Choisi = DeuxiemeClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Choisi));
         // Without a graded student in the class this would be 0, which is not listed, and the
         // drag helper stops on it.
         m.Cible = EleveNoteDeLaClasse(m.Choisi);
         ASSERT_NO_FATAL_FAILURE(GlisserEleveHorsDeLaListe(m));
       },
       [](Marche& m) {
         VerifierSeulMessage(m, "Des notes étant définies pour cet élève, il ne peut être retiré de sa classe !");
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Choisi);
       }},

      // ---- The column editor ----
      ColonneCacheeOuRemise("Elèves › Personnaliser les colonnes, une colonne cachée", false),
      ColonneCacheeOuRemise("Elèves › Personnaliser les colonnes, la colonne remise", true),
      {"Elèves › Personnaliser les colonnes, le nom reste affiché", {},
       [](Marche& m) {
         PersonnaliserColonnes(m, [&m](TFicheEditionDesListes*, TVekSelection* s) {
           const int32_t r = LigneColonne(s->ListeDestination, s->ElementsDestination, "ColEleveNom");
           EXPECT_GE(r, 0);
           if (r < 0) return;
           // The name column is selected and "Enlever" clicked as for any other, but the column
           // has to stay on the shown side. m.Verifie records whether it was still there while the
           // dialog was open, and the check then looks at the list itself. No change to the
           // catalogue is declared.
           CliquerLigne(s->ListeDestination, r);
           QTest::mouseClick(s->BtnEnlever, Qt::LeftButton);
           m.Verifie = LigneColonne(s->ListeDestination, s->ElementsDestination, "ColEleveNom") >= 0 ? 1 : 0;
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.Verifie, 1u);
         EXPECT_TRUE(ColonneMontree(FicheListeEleves->Liste->Liste(), "ColEleveNom"));
       }},
      ColonneDeplacee("Elèves › Personnaliser les colonnes, flèche vers le haut", -1),

      {"Elèves › Personnaliser les colonnes, Aucune puis Toutes", {"colonnes"},
       [](Marche& m) {
         PersonnaliserColonnes(m, [&m](TFicheEditionDesListes*, TVekSelection* s) {
           QTest::mouseClick(s->BtnAucun, Qt::LeftButton);
           // The four protected columns stay shown, in the catalogue and in the list.
           m.Verifie = s->ElementsDestination.Nombre;
           for (const char* c : {"ColEleveNom", "ColElevePrenom", "ColEleveNaissance", "ColEleveSexe"}) {
             EXPECT_GE(LigneColonne(s->ListeDestination, s->ElementsDestination, c), 0) << c;
             EXPECT_TRUE(ColonneMontree(FicheListeEleves->Liste->Liste(), c)) << c;
           }
           // The list behind is read while the dialog is still open, so a change has to reach it
           // as soon as the button is clicked and not when the dialog closes.
           EXPECT_FALSE(ColonneMontree(FicheListeEleves->Liste->Liste(), "ColEleveClasse"));
           QTest::mouseClick(s->BtnTous, Qt::LeftButton);
           // After "Toutes", no hidden column may remain, so the origin side must count 0. The
           // count is taken here because the dialog is gone by the time of the check.
           m.Choisi = s->ElementsOrigine.Nombre;
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.Verifie, 4u);
         EXPECT_EQ(m.Choisi, 0u);
         // Every offered column shown at the end.
         for (uint32_t n : m.Changes("colonnes").Modifies) {
           AllerAEnregistrement(TableColonnes, n);
           EXPECT_EQ(TableColonnes->Genre, GenreElevesEcran);
           EXPECT_NE(TableColonnes->Drapeaux & ColonneAffichee, 0) << TableColonnes->Nom.EnQString().toStdString();
         }
         EXPECT_TRUE(ColonneMontree(FicheListeEleves->Liste->Liste(), "ColEleveClasse"));
       }},
      {"Elèves › Personnaliser les colonnes, Largeurs par défaut", {"colonnes"},
       [](Marche& m) {
         // The width class is brought into the range 1 to 4 and the array counts from 0: class 2
         // reads entry 1, and a value of 6 would be treated as 4 and read entry 3. The check works
         // the class out in the same way, so both look at the same width.
         const int32_t classe = std::clamp(ClasseLargeurEcran, 1, 4);
         int32_t defaut[NombreLargeursColonne] = {};
         ASSERT_TRUE(LargeursParDefaut(GenreElevesEcran, QStringLiteral("ColEleveClasse"), defaut));
         m.Verifie = static_cast<uint32_t>(defaut[classe - 1]);
         // The column made wider, as by the user's drag, before the dialog opens.
         FixerLargeurEcranColonne(GenreElevesEcran, QStringLiteral("ColEleveClasse"), classe, defaut[classe - 1] + 40);
         // The width is changed in the catalogue and on screen, as the two are held separately.
         // Both have to differ from the default by 40 beforehand, otherwise the button would have
         // nothing to undo and the check would pass without it.
         FicheListeEleves->Liste->FixerLargeurColonneNommee(QStringLiteral("ColEleveClasse"), defaut[classe - 1] + 40);
         PersonnaliserColonnes(m, [](TFicheEditionDesListes* f, TVekSelection*) {
           QTest::mouseClick(f->LargeursParDefaut, Qt::LeftButton);
         });
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         const int32_t classe = std::clamp(ClasseLargeurEcran, 1, 4);
         const uint32_t n = EnregistrementNomme(TableColonnes, &TypeColonne::Nom, QStringLiteral("ColEleveClasse"));
         ASSERT_NE(n, 0u);
         AllerAEnregistrement(TableColonnes, n);
         EXPECT_EQ(TableColonnes->Largeurs[classe - 1], static_cast<int32_t>(m.Verifie));
         EXPECT_EQ(FicheListeEleves->Liste->LargeurColonneNommee(QStringLiteral("ColEleveClasse")), static_cast<int32_t>(m.Verifie));
       }},
      ColonneDeplacee("Elèves › Personnaliser les colonnes, flèche vers le bas", 1),
      // ---- Report-card subject groups ----
      {"Services › Regrouper, une SurMatière créée et choisie", {"regroupements", "services"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         // The service has to be a simple one of a class for it to be grouped on its own. Both its
         // record and its grid row come back, the row being tested because 0 means that none was
         // found. The click leaves the service highlighted for the rows that follow.
         const LigneDeService s = ServiceSimpleDeClasse();
         ASSERT_GT(s.Grille, 0) << "aucun service simple de classe";
         m.Cible = s.Ligne.Service;
         CliquerLigne(FicheAffichageService->ListeService->Liste(), s.Grille);
         ASSERT_NO_FATAL_FAILURE(Regrouper(m, [&m](TFicheListeSelection* f) {
           // The text is prepared before the creation row is clicked, as the field opens on that
           // click. The short wait lets the entry finish; the new group should then be selected,
           // which is what enables "Valider".
           m.Frappes = {QStringLiteral("Sciences")};
           CliquerCreation(f->ListeSelection->Liste());
           Attendre(20);
           EXPECT_TRUE(f->BtnValider->isEnabled());
           QTest::mouseClick(f->BtnValider, Qt::LeftButton);
         }));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         const Ecart& e = m.Changes("regroupements");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         AllerAEnregistrement(TableSurMatieres, *e.Ajoutes.begin());
         EXPECT_EQ(TableSurMatieres->Libelle.EnQString(), QStringLiteral("Sciences"));
         VerifierSeulModifie(m, "services");
         AllerAEnregistrement(TableServices, m.Cible);
         // The service must refer to the very record that was just created, not just to one with
         // the same label.
         EXPECT_EQ(TableServices->SurMatiere, *e.Ajoutes.begin());
       }},
      {"Services › Regrouper, libellé déjà pris", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Regrouper(m, [&m](TFicheListeSelection* f) {
           // The label differs from the existing one by its capital alone, so the refusal shows
           // that the comparison ignores case. The dialog is left by "Annuler", as nothing is to
           // be given to the service.
           m.Frappes = {QStringLiteral("sciences")};
           CliquerCreation(f->ListeSelection->Liste());
           Attendre(20);
           QTest::mouseClick(f->BtnAnnuler, Qt::LeftButton);
         }));
       },
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(VerifierPremierMessage(m, "Ce libelle est déjà dans la liste !"));
       }},
      {"Services › Regrouper, SurMatière renommée puis Annuler", {"regroupements"},
       [](Marche& m) {
         m.Cible = EnregistrementNomme(TableSurMatieres, &TypeSurMatiere::Libelle, QStringLiteral("Sciences"));
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(Regrouper(m, [&m](TFicheListeSelection* f) {
           m.Frappes = {QStringLiteral("SVT")};
           m.Remplacer = true;
           TVekStringList* l = f->ListeSelection->Liste();
           // The first data row is renamed. The check expects the group found by name beforehand
           // to be the record changed, so it must stand on that row.
           DoubleCliquerLigne(l, l->FixedRows());
           Attendre(20);
           // The rename is stored when the entry ends. "Annuler" gives up the choice of a group
           // for the service but does not take the new label back, which is why the group table is
           // declared as touched and the services are not.
           QTest::mouseClick(f->BtnAnnuler, Qt::LeftButton);
         }));
       },
       [](Marche& m) {
         VerifierSeulModifie(m, "regroupements");
         EXPECT_EQ(TexteDe(TableSurMatieres, &TypeSurMatiere::Libelle, m.Cible), QStringLiteral("SVT"));
       }},
      {"Services › Regrouper, flèches Bas et Haut puis Valider", {"regroupements", "services"},
       [](Marche& m) {
         TypeTableauIndices choisis;
         // The service is the one highlighted by an earlier row. It is read from the current
         // selection, and exactly one is required, since the check allows a single service to
         // change.
         ServicesSelectionnes(choisis);
         ASSERT_EQ(choisis.Nombre, 1u);
         m.Cible = choisis[1];
         ASSERT_NO_FATAL_FAILURE(Regrouper(m, [&m](TFicheListeSelection* f) {
           // "Arts" created comes first and stays selected; Down, then Up, come back to it.
           m.Frappes = {QStringLiteral("Arts")};
           TVekStringList* l = f->ListeSelection->Liste();
           CliquerCreation(l);
           Attendre(20);
           // The selected rows are counted from 1 here, without the fixed rows. "Arts" is row 1,
           // Down goes to row 2 and Up returns to row 1. The selection must move and not grow,
           // hence the count of one after the first key.
           QTest::keyClick(l, Qt::Key_Down);
           EXPECT_EQ(l->NombreLignesSelectionnees(), 1u);
           EXPECT_EQ(l->LigneSelectionnee(1), 2u);
           QTest::keyClick(l, Qt::Key_Up);
           EXPECT_EQ(l->LigneSelectionnee(1), 1u);
           QTest::mouseClick(f->BtnValider, Qt::LeftButton);
         }));
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("regroupements");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         VerifierSeulModifie(m, "services");
         AllerAEnregistrement(TableServices, m.Cible);
         EXPECT_EQ(TableServices->SurMatiere, *e.Ajoutes.begin());
       }},
      {"Services › Regrouper, SurMatière utilisée glissée hors de la liste", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Regrouper(m, [](TFicheListeSelection* f) {
           TVekStringList* l = f->ListeSelection->Liste();
           // The first data row is "Arts", which the command before gave to the service, so it is
           // in use. The drag must end in the refusal, and the dialog is then cancelled so that
           // the service keeps its group.
           CliquerLigne(l, l->FixedRows());
           GlisserHorsDeLaListe(l, l->FixedRows());
           Attendre(20);
           QTest::mouseClick(f->BtnAnnuler, Qt::LeftButton);
         }));
       },
       [](Marche& m) {
         VerifierSeulMessage(m, "Suppression impossible ! Cette SurMatière est utilisée.");
       }},
  };
}

}  // namespace

// The head of establishment gives every command of the resource lists and of the class and
// group data sheets once, on the record he highlighted.
void CommandesDesEcrans::LesFichesDesClassesEtDesGroupes() {
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  // The order of these lists matters. The first one sets up what the others rely on: the class
  // renamed ZZ with another notation, and the period selected. The sorts and the selections then
  // work on the lists as it left them, all in the same session.
  std::vector<Commande> commandes = CommandesDesListes(Donnees);
  for (Commande& c : RecherchesAuClavier()) commandes.push_back(std::move(c));
  for (Commande& c : TrisDesListes()) commandes.push_back(std::move(c));
  for (Commande& c : SelectionsMultiples()) commandes.push_back(std::move(c));
  for (Commande& c : PeriodesEtOnglets()) commandes.push_back(std::move(c));
  Parcourir(commandes, interaction);
}
// The same body is run on two fixtures, so the steps must hold for both sets of data. That is why
// records are looked up by place, by name or by property, and not by fixed numbers.
TEST_F(CommandesDesEcrans, LesFichesDesClassesEtDesGroupes) { LesFichesDesClassesEtDesGroupes(); }
TEST_F(CommandesDeLEcoleReelle, LesFichesDesClassesEtDesGroupes) { LesFichesDesClassesEtDesGroupes(); }

namespace {

// A menu command offered or not, after the idle pass.
bool MenuActif(const char* Element) {
  // The states of the menu are refreshed in the idle pass, so it is run by hand first; otherwise
  // the answer could describe the previous selection. An entry that does not exist counts as not
  // offered.
  FicheMenus->GererInactivite();
  QAction* a = FicheMenus->Element(Element);
  return a != nullptr && a->isVisible() && a->isEnabled();
}

std::vector<Commande> CommandesDeLEnseignant(const Ecole& E) {
  // Takes the first of the teacher's classes, which requires the set not to be empty. The caller
  // checks this before building the commands.
  const uint32_t sienne = *E.ClassesEnseignant.begin();
  return {
      {"Enseignant › Classes, sans onglet Professeurs ni ligne de création", {},
       [](Marche&) { ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesClassesListe")); },
       [](Marche& m) {
         ASSERT_NE(FicheDonnees, nullptr);
         EXPECT_FALSE(FicheDonnees->OngletDonnees->isTabVisible(1));
         EXPECT_FALSE(MenuActif("MenuAfficherDonneesProfesseurs"));
         TVekStringList* l = GrilleClasses();
         EXPECT_EQ(l->FixedRows(), 1);
         // The number of rows is taken before the click where a creation row would be. Afterwards
         // no field may be open and the number must be the same, so the click has created nothing.
         const int32_t compte = l->RowCount();
         CliquerCreation(l);
         EXPECT_EQ(ChampEnCours(), nullptr);
         EXPECT_EQ(l->RowCount(), compte);
         EXPECT_EQ(m.ChampsVus, 0);
       }},
      {"Enseignant › Classes, nom et notation non modifiables", {},
       [sienne](Marche& m) {
         m.Cible = sienne;
         const int32_t ligne = LigneGrille(FicheListeClasses, m.Cible);
         ASSERT_GT(ligne, 0) << "sa classe n'est pas listée";
         // The text is ready to be typed, so if a field did open, the attempt would go through and
         // be counted. No field opening is the expected result, and the helper itself does not
         // object to that.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesClasses, "ColClasseNom", QStringLiteral("XX")));
         // The notation column may be hidden for a teacher, and the double-click helper fails on a
         // hidden column. The attempt is therefore made just when the column is shown.
         if (ColonneMontree(GrilleClasses(), "ColClasseNotation")) {
           ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(GrilleClasses(), ligne, "ColClasseNotation"));
         }
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_EQ(m.ChoixVus, 0);
         // The class is still highlighted when the menu is examined, so these commands are
         // unavailable because of the teacher's rights and not for lack of a selection.
         for (const char* c : {"CmdAffecterNiveau", "CmdAffecterLaNotation", "CmdAffecterProfPrincipal",
                               "CmdAffecterlebulletin", "CmdAffecterDateConseil", "CmdSupprimerSelection"})
           EXPECT_FALSE(MenuActif(c)) << c;
       }},
      {"Enseignant › Classes, élève glissé hors de la liste de sa classe", {},
       [sienne](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, sienne));
         ASSERT_NE(FicheAffichageDonneeClasse, nullptr);
         QTest::mouseClick(FicheAffichageDonneeClasse->BtnAfficherListe, Qt::LeftButton);
         ASSERT_NE(FicheAffichageEleve, nullptr);
         TVekStringList* l = FicheAffichageEleve->ListeEleve->Liste();
         // No "Ajouter" row.
         EXPECT_EQ(l->FixedRows(), 1);
         ASSERT_GT(l->RowCount(), l->FixedRows());
         CliquerLigne(l, l->FixedRows());
         // With "Oui" as the answer, a question asked by mistake would lead to a removal and not
         // be hidden by a refusal. The student table is not declared as touched.
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(GlisserHorsDeLaListe(l, l->FixedRows()));
         // With one fixed row this is row 0, the header. A double-click there must not open the
         // pick list of students, as it would on the creation row of a user who may add one.
         DoubleCliquerLigne(l, l->FixedRows() - 1);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 0);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Enseignant › Groupes, ni création ni renommage", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesGroupesListe"));
         TVekStringList* l = GrilleGroupes();
         EXPECT_EQ(l->FixedRows(), 1);
         ASSERT_FALSE(TableTriGroupes.empty());
         m.Cible = TableTriGroupes.front().Numero;
         // Three attempts are made in one go: the creation row must not exist, the name must not
         // open a field, and the drag must neither ask nor delete. The group is noted by its
         // record, so the last check finds it wherever it stands.
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesGroupes, "ColGroupeNom", QStringLiteral("XX")));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(GlisserHorsDeLaListe(l, LigneGroupe(m.Cible)));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         EXPECT_GT(LigneGroupe(m.Cible), 0);
       }},
      {"Enseignant › Matières, ni renommage ni couleur ni suppression", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesMatieres"));
         m.Cible = FicheListeMatieres->EnregistrementLigne(1);
         const int32_t ligne = LigneGrille(FicheListeMatieres, m.Cible);
         ASSERT_GT(ligne, 0);
         ASSERT_NO_FATAL_FAILURE(TaperDansLaCellule(m, LesMatieres, "ColMatiereLibelle", QStringLiteral("XX")));
         // The same offset of 4 as for the head of establishment, so the click falls on the colour
         // square, where he is given the colour dialog. For a teacher neither that dialog nor the
         // pick list may open.
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerCellule(GrilleMatieres(), ligne, "ColMatiereEquivalence", 4));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(GlisserHorsDeLaListe(GrilleMatieres(), ligne));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_EQ(m.ChoixVus, 0);
         EXPECT_EQ(m.DialoguesVus, 0);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         // The subject is still the one clicked, so the two menu commands are looked at with a
         // selection present. They have to be unavailable as well as the gestures in the grid.
         EXPECT_FALSE(MenuActif("Affecterunecouleur1"));
         EXPECT_FALSE(MenuActif("CmdAffecterMetaMatiere"));
       }},
      {"Enseignant › Elèves, sans personnalisation des colonnes", {},
       [](Marche&) { ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesListe")); },
       [](Marche&) {
         ASSERT_NE(FicheListeEleves, nullptr);
         EXPECT_FALSE(FicheListeEleves->SButtonEditerColonnesEleves->isVisible());
       }},
  };
}

}  // namespace

// A teacher sees the same lists read-only: no creation row, no in-place edit, no pick list, no
// deletion, and the teachers' tab hidden.
void CommandesDesEcrans::LesFichesDesClassesEtDesGroupesDUnEnseignant() {
  ASSERT_NO_FATAL_FAILURE(Lancer({true, Donnees.Enseignant, QStringLiteral("SECRET")}));
  // The session must really be that of a teacher. If it had opened with other rights, the checks
  // that nothing happens would fail for reasons that are hard to trace.
  ASSERT_GT(ProfesseurCourant, 1u);
  // The commands below take the first element of this set when they are built, which is undefined
  // on an empty one, so the check has to come before that call.
  ASSERT_FALSE(Donnees.ClassesEnseignant.empty());
  Parcourir(CommandesDeLEnseignant(Donnees), interaction);
}
TEST_F(CommandesDesEcrans, LesFichesDesClassesEtDesGroupesDUnEnseignant) { LesFichesDesClassesEtDesGroupesDUnEnseignant(); }
TEST_F(CommandesDeLEcoleReelle, LesFichesDesClassesEtDesGroupesDUnEnseignant) { LesFichesDesClassesEtDesGroupesDUnEnseignant(); }
