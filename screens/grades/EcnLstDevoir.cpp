/*
 * Paints two lists straight from record tables: the listed assignments and the students graded in
 * the selected one. The list widgets go through callbacks that place a table on a row and step to
 * the next, and the column drawing procedures read whichever record is then current. A sort change
 * stores the column names in ColonnesTriDevoirs, recomputes the keys and counts the rows again. A
 * selection change refills the student table and lays the panel out again, because the number of
 * students affects the widths.
 */
#include "EcnLstDevoir.h"

#include "Dates.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnVide.h"
#include "KalCalcul.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalLstDevoir.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QEvent>
#include <QLocale>
#include <QScrollBar>

#include <algorithm>
#include <functional>

TFicheListeDevoir* FicheListeDevoir = nullptr;

namespace {

struct ColonneDevoir {
  const char* Cle;
  const char* Titre;
  int32_t Largeur;  // at creation
  // Widths set at each layout in place of Largeur: Classe4 from screen width class 4 up, Classe3
  // below it.
  int32_t Classe3, Classe4;
};

// Numbered as CleTriDevoir takes them.
constexpr ColonneDevoir Colonnes[10] = {
    {"FicheListeDevoirProfesseurs", "Professeurs", 110, 86, 108},
    {"FicheListeDevoirClasses", "Classes", 110, 86, 108},
    {"FicheListeDevoirMatieres", "Matiéres", 130, 90, 150},
    {"FicheListeDevoirDates", "Dates", 76, 70, 76},
    {"FicheListeDevoirCommentaires", "Commentaires", 110, 90, 170},
    {"FicheListeDevoirMoyenne", "Moy.", 40, 36, 40},
    {"FicheListeDevoirMoyenneHaute", "+", 40, 36, 40},
    {"FicheListeDevoirMoyenneBasse", "-", 40, 36, 40},
    {"FicheListeDevoirMedianes", "M.", 40, 36, 40},
    {"FicheListeDevoirCoefficient", "Coeff.", 46, 30, 46},
};

// Width classes 1 and 2 take the widths of class 3.
int32_t LargeurParClasse(int32_t Classe3, int32_t Classe4) { return ClasseLargeurEcran >= 4 ? Classe4 : Classe3; }

// Returns the text that the callback reads from record Numero, or an empty string for number 0, a
// missing table or a record not found. The guard is set before the move, so the table is back on
// its former record once the text has been built.
QString NomDe(void* Table, uint32_t Numero, TPile& Pile, const std::function<QString()>& Texte) {
  if (Table == nullptr || Numero == 0) return {};
  GardePosition g(Table, Pile);
  AllerAEnregistrement(Table, Numero);
  return StatutTable == StatutTrouve ? Texte() : QString();
}

// The two marker values give an empty cell; any other grade goes through NoteEnTexte.
QString TexteNote(int16_t Note) {
  if (Note == NoteNonConcernee || Note == NoteSansResultat) return {};
  QString t;
  NoteEnTexte(Note, false, t);
  return t;
}

// The title is captured by value because the procedure is kept by the column and outlives the
// string passed in.
TProcedureDessin Titre(const QString& T) {
  return [T](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) { DessinerTitreColonne(L, R, T); };
}

// Column n of the row on which TableListeDevoirs stands, so a callback must have placed the table
// first. The cases follow the order of Colonnes.
void DessinerDevoir(int n, TVekStringList* L, QRect& R, TListVekDrawState Etat) {
  if (TableListeDevoirs == nullptr) return;
  // A copy of the row: the lookups below move other tables, and the values used here stay those of
  // the row being painted.
  const TypeLigneListeDevoir l = *TableListeDevoirs;
  QString texte;
  Qt::Alignment alignement = Qt::AlignRight;
  TCouleur couleur = clBlack;
  // Date, average and coefficient are read from the assignment record itself, not from the list
  // row. Lire runs only when that record is found; otherwise the cell stays empty. The position in
  // TableDevoirs is restored on the way out.
  auto devoir = [&](auto Lire) {
    GardePosition g(EmpilerPositionDevoirs, DepilerPositionDevoirs);
    AllerAEnregistrement(TableDevoirs, l.Devoir);
    if (StatutTable == StatutTrouve) Lire();
  };
  switch (n) {
    case 0:
      alignement = Qt::AlignLeft;
      texte = NomDe(TableProfesseurs, l.Professeur, PileProfesseurs, [] { return TableProfesseurs->Nom.EnQString(); });
      break;
    case 1:
      alignement = Qt::AlignLeft;
      // A row belongs to a class or, when Classe is 0, to a group; blue tells the groups apart in
      // the shared column.
      if (l.Classe != 0) {
        texte = NomDe(TableClasses, l.Classe, PileClasses, [] { return TableClasses->Nom.EnQString(); });
      } else {
        texte = NomDe(TableGroupes, l.Groupe, PileGroupes, [] { return TableGroupes->Nom.EnQString(); });
        couleur = clBlue;
      }
      break;
    case 2:
      alignement = Qt::AlignLeft;
      texte = NomDe(TableMatieres, l.Matiere, PileMatieres, [] { return TableMatieres->Libelle.EnQString(); });
      break;
    case 3:
      devoir([&] { texte = QLocale().toString(JoursVersDate(TableDevoirs->Date), QLocale::ShortFormat); });
      break;
    case 5: devoir([&] { texte = TexteNote(TableDevoirs->Moyenne); }); break;
    // The highest grade is blanked on the strength of the lowest: NoteBasse at -1 empties this
    // cell whatever NoteHaute holds.
    case 6: texte = l.NoteBasse == -1 ? QString() : TexteNote(l.NoteHaute); break;
    case 7: texte = TexteNote(l.NoteBasse); break;
    case 8: texte = TexteNote(l.NoteMediane); break;
    case 9: devoir([&] { ValeurEnTexte(TableDevoirs->Coefficient, false, texte); }); break;
    default: break;
  }
  DessinerTexteCellule(L, R, Etat, texte, alignement, couleur, 3);
}

// Position counts from 1 in index 2, the display order. It is checked against the number of listed
// rows, because the table can also hold rows with Listee at 0. On success the row stays current
// for the caller.
bool AllerDevoir(uint32_t Position) {
  if (TableListeDevoirs == nullptr || Position == 0 || Position > NombreDevoirsListes()) return false;
  AllerAPosition(TableListeDevoirs, 2, Position);
  return StatutTable > 0;
}

// Same contract as AllerDevoir on index 1 of the student table, with no upper bound tested
// beforehand: a position past the end shows in StatutTable.
bool AllerEleve(uint32_t Position) {
  if (TableElevesDevoir == nullptr || Position == 0) return false;
  AllerAPosition(TableElevesDevoir, 1, Position);
  return StatutTable > 0;
}

// Both lists have one fixed row for the titles and no fixed column; Tris is the number of sort
// levels, two for the assignments and one for the students.
TVekSortedStringList* CreerListe(QWidget* Parent, const char* Nom, int Tris) {
  auto* l = new TVekSortedStringList(Parent);
  l->setObjectName(QString::fromLatin1(Nom));
  l->SetNombreTris(Tris);
  TVekStringList* i = l->Liste();
  i->SetFixedCols(0);
  i->SetFixedRows(1);
  i->SetVekOptions(0);
  return l;
}

}  // namespace

// The order of the steps matters: columns first, then the table callbacks, then the remembered
// sorts, which need the columns to exist, and last the sort handlers.
TFicheListeDevoir::TFicheListeDevoir(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheListeDevoir"));
  setFont(PolicePixels(QStringLiteral("Arial"), 12));
  PanelListeDevoir = new TVekPanel(this);
  PanelListeDevoir->setObjectName(QStringLiteral("PanelListeDevoir"));
  PanelListeDevoir->SetBevelOuter(bvNone);
  // The panel is later moved into a host, so its size no longer follows this form's; the filter is
  // how the form learns of a resize.
  PanelListeDevoir->installEventFilter(this);
  PanelTitreListeDevoir = new TVekPanel(PanelListeDevoir);
  PanelTitreListeDevoir->setObjectName(QStringLiteral("PanelTitreListeDevoir"));
  PanelTitreListeDevoir->SetColor(clYellow);
  PanelTitreListeDevoir->setFont(PolicePixels(QStringLiteral("Arial"), 12, true));
  PanelTitreListeDevoir->SetCaption(QStringLiteral("Liste des devoirs"));
  ListeDesDevoirs = CreerListe(PanelListeDevoir, "ListeDesDevoirs", 2);
  ListeDesDevoirs->FixerTitreTri(1, QStringLiteral("Tri1"));
  ListeDesDevoirs->FixerTitreTri(2, QStringLiteral("Tri2"));
  ListeDesEleves = CreerListe(PanelListeDevoir, "ListeDesEleves", 1);

  // The index n ties together Colonnes, ColonnesListeDevoirs and the cases of DessinerDevoir. A
  // column moved in one of them has to move in all three.
  for (int n = 0; n < 10; ++n) {
    const ColonneDevoir& c = Colonnes[n];
    ListeDesDevoirs->AjouterColonne(
        QString::fromLatin1(ColonnesListeDevoirs[static_cast<std::size_t>(n)]), c.Largeur,
        Titre(Traduire(c.Cle, QString::fromUtf8(c.Titre))), nullptr,
        [n](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState E) { DessinerDevoir(n, L, R, E); },
        nullptr, QString());
  }
  ListeDesEleves->AjouterColonne(
      QStringLiteral("ColNomEleve"), 110, Titre(Traduire("FicheListeDevoirEleves", QStringLiteral("Eléves"))), nullptr,
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState E) {
        if (TableElevesDevoir == nullptr) return;
        const uint32_t eleve = TableElevesDevoir->Eleve;
        const QString t = NomDe(TableEleves, eleve, PileEleves, [] {
          QString s;
          NomPrenomEleve(s);
          return s;
        });
        DessinerTexteCellule(L, R, E, t, Qt::AlignLeft, clBlack, 3);
      },
      nullptr, QString());
  ListeDesEleves->AjouterColonne(
      QStringLiteral("ColNoteEleve"), 40, Titre(Traduire("FicheListeDevoirNotes", QStringLiteral("Notes"))), nullptr,
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState E) {
        if (TableElevesDevoir == nullptr) return;
        QString t;
        NoteEnTexte(TableElevesDevoir->Note, false, t);
        // Kept clear of the scroll bar when the rows do not fit.
        QRect r = R;
        // The column is widened by the same LargeurDefilement in PanelListeDevoirPreResize when
        // the rows overflow, so the grade keeps its usual room.
        if (L->verticalScrollBar() != nullptr && L->verticalScrollBar()->isVisible())
          r.setWidth(std::max(0, r.width() - LargeurDefilement));
        DessinerTexteCellule(L, r, E, t, Qt::AlignRight, clBlack, 3);
      },
      nullptr, QString());
  ListeDesDevoirs->Liste()->ReconstruireColonnes();
  ListeDesEleves->Liste()->ReconstruireColonnes();

  // Grid rows include the title row, table positions start at 1: with one fixed row, grid row 5
  // gives 5 - 1 + 1 = 5.
  ListeDesDevoirs->SurAccederAuPremier = [](TVekSortedStringList* s, TListCoord c) {
    return AllerDevoir(static_cast<uint32_t>(c.Y - s->Liste()->FixedRows() + 1));
  };
  ListeDesDevoirs->SurAvancer = [](TVekSortedStringList*, TListCoord) {
    if (TableListeDevoirs == nullptr) return false;
    EnregistrementSuivant(TableListeDevoirs, 2);
    // The walk ends at the first row with Listee at 0, which relies on the listed rows coming
    // first in index 2.
    return StatutTable > 0 && TableListeDevoirs->Listee != 0;
  };
  ListeDesEleves->SurAccederAuPremier = [](TVekSortedStringList* s, TListCoord c) {
    return AllerEleve(static_cast<uint32_t>(c.Y - s->Liste()->FixedRows() + 1));
  };
  ListeDesEleves->SurAvancer = [](TVekSortedStringList*, TListCoord) {
    if (TableElevesDevoir == nullptr) return false;
    EnregistrementSuivant(TableElevesDevoir, 1);
    return StatutTable > 0;
  };
  // One saved record number per list, 0 when the table was missing. There is a single slot each,
  // not a stack, so a second save before the restore replaces the first.
  static uint32_t LigneDevoir = 0, LigneEleve = 0;
  ListeDesDevoirs->SurSauverPointeurs = [](TVekSortedStringList*) {
    LigneDevoir = TableListeDevoirs != nullptr ? NumeroEnregistrement(TableListeDevoirs) : 0;
  };
  ListeDesDevoirs->SurRestaurerPointeurs = [](TVekSortedStringList*) {
    if (TableListeDevoirs != nullptr && LigneDevoir != 0) AllerAEnregistrement(TableListeDevoirs, LigneDevoir);
  };
  ListeDesEleves->SurSauverPointeurs = [](TVekSortedStringList*) {
    LigneEleve = TableElevesDevoir != nullptr ? NumeroEnregistrement(TableElevesDevoir) : 0;
  };
  ListeDesEleves->SurRestaurerPointeurs = [](TVekSortedStringList*) {
    if (TableElevesDevoir != nullptr && LigneEleve != 0) AllerAEnregistrement(TableElevesDevoir, LigneEleve);
  };
  ListeDesDevoirs->SurSelection = [this](TVekSortedStringList*) { ListeDesDevoirsSurSelection(); };
  // A remembered name that is not a column of this list falls back to its first column, so each
  // sort level starts on an existing one.
  auto placer = [](TVekSortedStringList* l, int i, const QString& Nom) {
    l->PlacerTri(i, l->NumeroColonne(Nom) > 0 ? Nom : l->NomColonne(1));
  };
  placer(ListeDesDevoirs, 1, ColonnesTriDevoirs[0]);
  placer(ListeDesDevoirs, 2, ColonnesTriDevoirs[1]);
  placer(ListeDesEleves, 1, ColonnesTriDevoirs[2]);
  // Placed before the handlers: creating the form is no sort change.
  ListeDesDevoirs->SurTrierColonnes = [this](TVekSortedStringList*, TypeTrisChanges) {
    ListeDesDevoirsSurTrierColonnes();
  };
  ListeDesEleves->SurTrierColonnes = [this](TVekSortedStringList*, TypeTrisChanges) {
    ListeDesElevesSurTrierColonnes();
  };
}

// Only notes the resize and passes the event on, so the panel still handles it itself.
bool TFicheListeDevoir::eventFilter(QObject* Objet, QEvent* Evenement) {
  if (Objet == PanelListeDevoir && Evenement->type() == QEvent::Resize) PanelListeDevoirPreResize();
  return QWidget::eventFilter(Objet, Evenement);
}

// Names are stored rather than column numbers, and outside the form, so the next form created
// starts with the same sort.
void TFicheListeDevoir::ListeDesDevoirsSurTrierColonnes() {
  ColonnesTriDevoirs[0] = ListeDesDevoirs->ColonneTri(1);
  ColonnesTriDevoirs[1] = ListeDesDevoirs->ColonneTri(2);
  RafraichirListeDevoirs();
}

void TFicheListeDevoir::ListeDesElevesSurTrierColonnes() {
  ColonnesTriDevoirs[2] = ListeDesEleves->ColonneTri(1);
  RafraichirElevesDevoir();
}

// Also called directly by RafraichirListeDevoirs, so the flag and the student list follow even
// when no row ends up selected.
void TFicheListeDevoir::ListeDesDevoirsSurSelection() {
  SelectionListeDevoirs = ListeDesDevoirs->NombreLignesSelectionnees() > 0;
  RafraichirElevesDevoir();
}

// Sets fonts, row heights and column widths before any geometry, because the two lists are placed
// from their total widths. RafraichirElevesDevoir calls it too, since a change in the number of
// students can bring or remove the scroll bar allowance.
void TFicheListeDevoir::PanelListeDevoirPreResize() {
  const int32_t classe = std::clamp<int32_t>(ClasseLargeurEcran, 1, 4);
  static constexpr int32_t Petites[4] = {8, 8, 8, 9}, Grandes[4] = {6, 7, 7, 7}, Hauteurs[4] = {16, 17, 18, 19};
  for (TVekSortedStringList* l : {ListeDesDevoirs, ListeDesEleves}) {
    QFont f = PolicePixels(QStringLiteral("Arial"), 12);
    f.setPointSize(PetitesPolices ? Petites[classe - 1] : Grandes[classe - 1]);
    l->Liste()->setFont(f);
    l->Liste()->SetDefaultRowHeight(Hauteurs[classe - 1]);
  }
  for (int n = 0; n < 10; ++n)
    ListeDesDevoirs->FixerLargeurColonneNommee(QString::fromLatin1(ColonnesListeDevoirs[static_cast<std::size_t>(n)]),
                                               LargeurParClasse(Colonnes[n].Classe3, Colonnes[n].Classe4));
  ListeDesEleves->FixerLargeurColonneNommee(QStringLiteral("ColNomEleve"), LargeurParClasse(86, 108));
  // The lists start 22 below the top, under the title of 20, and stop 2 short of the bottom: a
  // panel 300 high leaves 276.
  const int32_t hauteur = std::max(0, PanelListeDevoir->height() - 24);
  const int32_t lignes = TableElevesDevoir != nullptr ? static_cast<int32_t>(NombreEnregistrements(TableElevesDevoir)) : 0;
  // The added row is the title. With rows of 19 in a height of 276, 13 students take 14 x 19 = 266
  // and fit, while 14 take 285 and overflow.
  const bool deborde = (lignes + 1) * ListeDesEleves->Liste()->DefaultRowHeight() > hauteur;
  ListeDesEleves->FixerLargeurColonneNommee(QStringLiteral("ColNoteEleve"),
                                            LargeurParClasse(36, 40) + (deborde ? LargeurDefilement : 0));
  PanelTitreListeDevoir->setGeometry(0, 0, PanelListeDevoir->width(), 20);
  const int32_t l1 = ListeDesDevoirs->LargeurTotale(), l2 = ListeDesEleves->LargeurTotale();
  ListeDesDevoirs->setGeometry(2, 22, l1, hauteur);
  // Half of the spare width goes before the student list and half stays on its right. For a panel
  // of 1000 with lists of 700 and 200, reste is 96 and the student list starts at 700 + 4 + 48 =
  // 752. Without spare width the lists just follow each other.
  const int32_t reste = std::max(0, PanelListeDevoir->width() - l1 - l2 - 4);
  ListeDesEleves->setGeometry(l1 + 4 + reste / 2, 22, l2, hauteur);
}

// Leaves TableListeDevoirs on the selected row as a side effect. The selected line is used as a
// position in index 2, so the answer holds only while the widget's rows and that index agree.
uint32_t DevoirSelectionneListe() {
  if (FicheListeDevoir == nullptr || TableListeDevoirs == nullptr) return 0;
  TVekSortedStringList* l = FicheListeDevoir->ListeDesDevoirs;
  if (l->NombreLignesSelectionnees() == 0) return 0;
  if (!AllerDevoir(l->LigneSelectionnee(1))) return 0;
  return TableListeDevoirs->Devoir;
}

void RafraichirListeDevoirs() {
  if (!ListeDevoirsAffichee || FicheListeDevoir == nullptr) return;
  TVekSortedStringList* l = FicheListeDevoir->ListeDesDevoirs;
  // Read before the keys are recomputed: afterwards the selected line number could point to
  // another assignment.
  const uint32_t choisi = DevoirSelectionneListe();
  if (l->NombreLignesSelectionnees() > 0) l->ViderSelection();
  // These keys decide both the order and which rows are listed, so the count and the search for
  // the former selection come after.
  CalculerClesDevoirs(NumeroColonneDevoir(ColonnesTriDevoirs[0]), NumeroColonneDevoir(ColonnesTriDevoirs[1]));
  l->FixerNombreLignes(static_cast<int32_t>(NombreDevoirsListes()), 0);
  if (choisi != 0 && DevoirListe(choisi)) {
    // DevoirListe left the row current: its place among the listed rows.
    l->SelectionnerLigne(PositionDansIndex(TableListeDevoirs, 2));
    l->MontrerSelection();
  }
  l->Invalidate();
  FicheListeDevoir->ListeDesDevoirsSurSelection();
}

// With no assignment selected the student table is destroyed, which is why the student callbacks
// test it for null.
void RafraichirElevesDevoir() {
  if (FicheListeDevoir == nullptr) return;
  TVekSortedStringList* e = FicheListeDevoir->ListeDesEleves;
  const uint32_t devoir = DevoirSelectionneListe();
  if (devoir != 0) {
    RemplirElevesDevoir(devoir);
    e->ViderSelection();
    // True sorts on the grade; any other remembered column gives the order by student.
    CalculerClesElevesDevoir(ColonnesTriDevoirs[2] == QLatin1String("ColNoteEleve"));
    e->FixerNombreLignes(static_cast<int32_t>(NombreEnregistrements(TableElevesDevoir)), 0);
  } else {
    DetruireElevesDevoir();
    e->FixerNombreLignes(0, 0);
  }
  e->Invalidate();
  FicheListeDevoir->PanelListeDevoirPreResize();
}

void AfficherListeDevoirs(QWidget* Hote) {
  if (ListeDevoirsAffichee || Hote == nullptr) return;
  // A form hidden earlier may still be waiting for its deferred release. When that can be
  // cancelled, the form is deleted here, before the pointer is given to a new one.
  if (AnnulerLiberationFiche(FicheListeDevoir)) delete FicheListeDevoir;
  FicheListeDevoir = nullptr;
  FicheListeDevoir = new TFicheListeDevoir;
  // Set before the refresh below, which returns at once while the flag is false.
  ListeDevoirsAffichee = true;
  SelectionListeDevoirs = false;
  CalculerListeDevoirs();
  RafraichirListeDevoirs();
  // Only the panel is docked; the form stays behind as the owner of the handlers.
  TVekPanel* p = FicheListeDevoir->PanelListeDevoir;
  AncrerDansHote(p, Hote);
  p->setGeometry(Hote->rect());
  FixerAlign(p, alClient);
  p->show();
}

void MasquerListeDevoirs() {
  if (!ListeDevoirsAffichee) return;
  if (FicheListeDevoir != nullptr) {
    FicheListeDevoir->PanelListeDevoir->hide();
    // Taken back from the host so that the panel is destroyed with its form and does not stay
    // among the host's children.
    FicheListeDevoir->PanelListeDevoir->setParent(FicheListeDevoir);
    LibererFicheDifferee(FicheListeDevoir, &FicheListeDevoir);
  }
  DetruireElevesDevoir();
  DetruireListeDevoirs();
  ListeDevoirsAffichee = false;
  SelectionListeDevoirs = false;
}
