/*
 * Lets the user choose which columns of a resource list are shown, and in what order, through a
 * dual list of hidden and shown columns. The column kind is taken from the current list when the
 * dialog is built, and the two sides are then filled from the records of TableColonnes. Moves and
 * reorderings are written to the catalogue at once and passed on to the list behind the dialog
 * when there is one, so closing has nothing left to save. Elements of both sides are record
 * numbers, read again from the table whenever a name or title is needed.
 */
#include "EcnEditionListes.h"

#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstGroupe.h"
#include "EcnLstMatiere.h"
#include "EcnLstProfesseur.h"
#include "EcnOnglets.h"
#include "KalColon.h"
#include "KalEntite.h"
#include "KalShell.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Can still be set when the dialog is opened again, because the release after closing is deferred;
// EditerColonnesListe deals with that case.
TFicheEditionDesListes* FicheEditionDesListes = nullptr;

// The four student columns that always stay shown.
bool ColonneProtegee(const QString& Nom) {
  return Nom == QLatin1String("ColEleveNom") || Nom == QLatin1String("ColElevePrenom") ||
         Nom == QLatin1String("ColEleveNaissance") || Nom == QLatin1String("ColEleveSexe");
}

// A copy of a catalogue record, by record number.
bool LireColonne(uint32_t Numero, TypeColonne& Colonne) {
  // Number 0 is what ElementLigne gives for a row without element, so it counts as "no record"; on
  // false, Colonne is left as the caller had it.
  if (TableColonnes == nullptr || Numero == 0) return false;
  // Held for the whole function because the move below changes the table's current record, which
  // callers may be relying on.
  GardePosition garde(TableColonnes, PileTable(TableColonnes));
  AllerAEnregistrement(TableColonnes, Numero);
  if (StatutTable != StatutTrouve) return false;
  Colonne = *TableColonnes;
  return true;
}

// The numbering must stay in step with TitreDeLaListe, or the dialog would show one list's title
// over another's columns; any value outside 1 to 4 means students in both.
uint8_t GenreDeLaListe(uint8_t Liste) {
  switch (Liste) {
    case 1: return GenreMatieresEcran;
    case 2: return GenreProfesseursEcran;
    case 3: return GenreClassesEcran;
    case 4: return GenreGroupesEcran;
    default: return GenreElevesEcran;
  }
}

QString TitreDeLaListe(uint8_t Liste) {
  switch (Liste) {
    case 1: return Traduire("EcnEditionListesMatieres", QStringLiteral("Liste des Matières"));
    case 2: return Traduire("EcnEditionListesProfesseurs", QStringLiteral("Liste des professeurs"));
    case 3: return Traduire("EcnEditionListesClasses", QStringLiteral("Liste des classes"));
    case 4: return Traduire("EcnEditionListesGroupes", QStringLiteral("Liste des groupes"));
    default: return Traduire("EcnEditionListesEleves", QStringLiteral("Liste des élèves"));
  }
}

// The element of a grid row of one side of the dual list.
uint32_t ElementLigne(const TVekStringList* Liste, const TypeTableauIndices& Elements, int32_t ARow) {
  // Grid rows count from 0 and elements from 1. With one fixed row, grid row 0 gives i = 0 and
  // returns 0, while row 1 gives element 1. The test i >= 1 is needed because 0 would pass the
  // upper bound alone.
  const int32_t i = ARow - Liste->FixedRows() + 1;
  return i >= 1 && static_cast<uint32_t>(i) <= Elements.Nombre ? Elements[static_cast<uint32_t>(i)] : 0;
}

// The drawing procedures keep the list pointer and a reference to Elements after this function
// returns, so the set must live as long as the columns do. The constructor passes a list and a set
// of the same TVekSelection.
void DefinirColonnesTitres(TVekStringList* Liste, const TypeTableauIndices& Elements, bool Affichees) {
  // Builds one drawing procedure per column: Court is copied into it and picks the short or the
  // long title.
  auto dessin = [Liste, &Elements, Affichees](bool Court) -> TProcedureDessin {
    return [Liste, &Elements, Affichees, Court](TVekStringList* L, int32_t, int32_t ARow, QRect& R,
                                                 TListVekDrawState Etat) {
      // The record is read at each drawing, so the cell follows the catalogue; a row whose record
      // can't be read stays blank.
      TypeColonne c;
      if (!LireColonne(ElementLigne(Liste, Elements, ARow), c)) return;
      TCouleur couleur = 0;
      // On the shown side, red marks the columns that SurRequetePassage refuses to move.
      if (Affichees && ColonneProtegee(c.Nom.EnQString())) couleur = clRed;
      DessinerTexteCellule(L, R, Etat, Court ? c.TitreCourt.EnQString() : c.TitreLong.EnQString(), Qt::AlignLeft,
                           couleur);
    };
  };
  Liste->ViderColonnes();
  Liste->AjouterColonne(QStringLiteral("TitreCourt"), 45, {}, {}, dessin(true), {}, QString());
  Liste->AjouterColonne(QStringLiteral("TitreLong"), 137, {}, {}, dessin(false), {}, QString());
  Liste->ReconstruireColonnes();
  // Without fixed rows, grid row 0 is the first element: ElementLigne computes 0 - 0 + 1 = 1.
  Liste->SetFixedRows(0);
}

QLabel* Etiquette(const QString& Texte, QWidget* Parent) {
  auto* l = new QLabel(Texte, Parent);
  l->setWordWrap(true);
  return l;
}

}  // namespace

TFicheEditionDesListes::TFicheEditionDesListes(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheEditionDesListes"));
  setWindowTitle(Traduire("EcnEditionListesTitre", QStringLiteral("Personnalisation des listes")));
  // Read once: the later methods work on FGenre, whatever becomes of the current list while the
  // dialog is open.
  FGenre = GenreDeLaListe(ListeRessourceCourante);

  auto* principal = new QVBoxLayout(this);
  auto* tete = new QHBoxLayout;
  PanelTitreListe = new TVekPanel(this);
  PanelTitreListe->SetColor(clYellow);
  PanelTitreListe->setMinimumHeight(30);
  TitreEditionListe = new QLabel(TitreDeLaListe(ListeRessourceCourante), PanelTitreListe);
  TitreEditionListe->setObjectName(QStringLiteral("TitreEditionListe"));
  QFont gras = TitreEditionListe->font();
  gras.setBold(true);
  TitreEditionListe->setFont(gras);
  TitreEditionListe->setGeometry(8, 4, 400, 22);
  PanelImage = new TVekPanel(this);
  PanelImage->SetColor(clYellow);
  PanelImage->setFixedSize(30, 30);
  tete->addWidget(PanelTitreListe, 1);
  tete->addWidget(PanelImage);
  principal->addLayout(tete);

  principal->addWidget(Etiquette(Traduire("EcnEditionListesAffichage", QStringLiteral("Affichage dans la liste :")), this));
  principal->addWidget(Etiquette(
      Traduire("EcnEditionListesExplication",
               QStringLiteral("Sélectionnez et déplacez une ou plusieurs colonnes d'une liste à l'autre avec les "
                              "boutons situés entre elles.")),
      this));
  auto* titres = new QHBoxLayout;
  PanelTitreOrigine = new QLabel(Traduire("EcnEditionListesCachees", QStringLiteral("Colonnes cachées")), this);
  PanelTitreDestination = new QLabel(Traduire("EcnEditionListesAffichees", QStringLiteral("Colonnes affichées")), this);
  titres->addWidget(PanelTitreOrigine);
  titres->addStretch();
  titres->addWidget(PanelTitreDestination);
  principal->addLayout(titres);

  VekSelectionColonnes = new TVekSelection(this);
  VekSelectionColonnes->setObjectName(QStringLiteral("VekSelectionColonnes"));
  VekSelectionColonnes->setFixedSize(462, 260);
  VekSelectionColonnes->SetBtnAjouterCaption(QStringLiteral(" >>"));
  VekSelectionColonnes->SetBtnTousCaption(Traduire("EcnEditionListesToutes", QStringLiteral("Toutes >")));
  VekSelectionColonnes->SetBtnAucunCaption(Traduire("EcnEditionListesAucune", QStringLiteral("< Aucune")));
  QFont titresListes = VekSelectionColonnes->ListeOrigine->font();
  titresListes.setBold(true);
  VekSelectionColonnes->SetFontOrigine(titresListes);
  VekSelectionColonnes->SetFontDestination(titresListes);
  DefinirColonnesTitres(VekSelectionColonnes->ListeOrigine, VekSelectionColonnes->ElementsOrigine, false);
  DefinirColonnesTitres(VekSelectionColonnes->ListeDestination, VekSelectionColonnes->ElementsDestination, true);
  VekSelectionColonnes->SurRequetePassage = [this](TVekSelection*, uint32_t Element) {
    return SurRequetePassage(Element);
  };
  VekSelectionColonnes->OnListeChange = [this](TVekSelection*) { ListeChange(); };
  // Both arrows share one handler and their arguments are dropped, since Ordonner reads the whole
  // new order from the destination set.
  VekSelectionColonnes->OnClicUp = [this](TVekSelection*, uint32_t, uint32_t) { Ordonner(); };
  VekSelectionColonnes->OnClicDown = [this](TVekSelection*, uint32_t, uint32_t) { Ordonner(); };
  GarderPositionCatalogue(VekSelectionColonnes);
  principal->addWidget(VekSelectionColonnes);

  principal->addWidget(Etiquette(Traduire("EcnEditionListesOrdre", QStringLiteral("Ordre dans la liste :")), this));
  principal->addWidget(Etiquette(
      Traduire("EcnEditionListesFleches",
               QStringLiteral("Si une seule colonne est sélectionnée (en bleu) dans la liste \"Affichés\", vous "
                              "modifiez l'ordre dans la liste avec ces deux flèches.")),
      this));
  auto* boutons = new QHBoxLayout;
  LargeursParDefaut =
      new QPushButton(Traduire("EcnEditionListesLargeurs", QStringLiteral("Largeurs par défaut des colonnes")), this);
  LargeursParDefaut->setObjectName(QStringLiteral("LargeursParDefaut"));
  BtnFermer = new QPushButton(Traduire("EcnEditionListesFermer", QStringLiteral("Fermer")), this);
  BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
  boutons->addWidget(LargeursParDefaut);
  boutons->addStretch();
  boutons->addWidget(BtnFermer);
  principal->addLayout(boutons);
  connect(LargeursParDefaut, &QPushButton::clicked, this, [this] { LargeursParDefautClick(); });
  connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermerClick(); });

  // Comes last because it needs FGenre, the drawing columns and the position handlers already in
  // place.
  RemplirColonnesEdition();
}

// Gives both sides the same pair of handlers. Saving pushes the position on the table's stack and
// restoring pops it, so the calls must be paired and nested.
void GarderPositionCatalogue(TVekSelection* Selection) {
  Selection->SurSauverOrigine = Selection->SurSauverDestination = [](TVekSelection*) {
    if (TableColonnes != nullptr) EmpilerPositionEntite(TableColonnes, PileTable(TableColonnes));
  };
  Selection->SurRestaurerOrigine = Selection->SurRestaurerDestination = [](TVekSelection*) {
    if (TableColonnes != nullptr) DepilerPositionEntite(TableColonnes, PileTable(TableColonnes));
  };
}

// Rebuilds both sides from the catalogue. Sets and selections are emptied first, so a refill
// neither doubles elements nor keeps rows selected that now hold another column. Without a table,
// both sides end up empty.
void RemplirSelectionCatalogue(TVekSelection* Selection, uint8_t Genre, bool SansRangZero) {
  TVekSelection* s = Selection;
  ViderEnsemble(s->ElementsOrigine);
  ViderEnsemble(s->ElementsDestination);
  s->ListeOrigine->ViderSelection();
  s->ListeDestination->ViderSelection();
  if (TableColonnes != nullptr) {
    GardePosition garde(TableColonnes, PileTable(TableColonnes));
    // The search key is written into the table's own record: the kind, with rank 0 so that the
    // walk starts at the lowest rank. The loop accepts any positive status, not just StatutTrouve,
    // and the kind test stops it at the first record of another kind.
    TableColonnes->Genre = Genre;
    TableColonnes->Rang = 0;
    ChercherCle(TableColonnes, 2);
    while (StatutTable > 0 && TableColonnes->Genre == Genre) {
      // Columns that are not allowed are left out. An allowed column of rank 0 is listed when
      // SansRangZero is false, as in this dialog, and skipped when it is true. The shown flag
      // decides the side.
      if ((TableColonnes->Drapeaux & ColonneAutorisee) != 0 && (!SansRangZero || TableColonnes->Rang > 0))
        s->AjouterElement(NumeroEnregistrement(TableColonnes), (TableColonnes->Drapeaux & ColonneAffichee) != 0);
      // Steps from the record just handled, so nothing in the loop body may leave the table on
      // another one.
      EnregistrementSuivant(TableColonnes, 2);
    }
  }
  s->Actualiser();
  s->ListeOrigine->update();
  s->ListeDestination->update();
}

void TFicheEditionDesListes::RemplirColonnesEdition() { RemplirSelectionCatalogue(VekSelectionColonnes, FGenre, false); }

// A protected column is refused; an element whose record can't be read is let through.
bool TFicheEditionDesListes::SurRequetePassage(uint32_t Element) const {
  TypeColonne c;
  return !LireColonne(Element, c) || !ColonneProtegee(c.Nom.EnQString());
}

// Finds the list to update along with the catalogue. Subjects, classes and students count only
// while their form is active; for teachers and groups it is enough that the form exists. Callers
// must accept null, in which case only the catalogue changes.
TVekSortedStringList* TFicheEditionDesListes::ListeDerriere() const {
  TVekSortedStringList* liste = nullptr;
  switch (FGenre) {
    case GenreMatieresEcran:
      if (FicheListeMatieres != nullptr && FicheListeMatieres->Active()) liste = FicheListeMatieres->Liste;
      break;
    case GenreClassesEcran:
      if (FicheListeClasses != nullptr && FicheListeClasses->Active()) liste = FicheListeClasses->Liste;
      break;
    case GenreElevesEcran:
      if (FicheListeEleves != nullptr && FicheListeEleves->Active()) liste = FicheListeEleves->Liste;
      break;
    case GenreProfesseursEcran:
      if (FicheListeProfesseurs != nullptr) liste = FicheListeProfesseurs->ListeProfesseurs;
      break;
    default:
      if (FicheListeGroupes != nullptr) liste = FicheListeGroupes->ListeGroupes;
      break;
  }
  return liste;
}

// Applies the state of both whole sets, not just of the columns that moved, so it needs no record
// of what changed.
void TFicheEditionDesListes::ListeChange() {
  TVekSortedStringList* liste = ListeDerriere();
  auto appliquer = [&](const TypeTableauIndices& Elements, bool Afficher) {
    for (uint32_t i = 1; i <= Elements.Nombre; ++i) {
      TypeColonne c;
      if (!LireColonne(Elements[i], c)) continue;
      const QString nom = c.Nom.EnQString();
      AfficherColonneCatalogue(FGenre, nom, Afficher);
      if (liste != nullptr) liste->AfficherColonneNommee(nom, Afficher);
    }
  };
  appliquer(VekSelectionColonnes->ElementsOrigine, false);
  appliquer(VekSelectionColonnes->ElementsDestination, true);
  // Must follow both passes, because it empties and refills the very sets they walk through. It
  // also puts the shown columns back in the catalogue's order.
  RemplirColonnesEdition();
}

void TFicheEditionDesListes::Ordonner() {
  // The shown columns take the ranks 1 to n in their new order.
  QStringList noms;
  const TypeTableauIndices& affichees = VekSelectionColonnes->ElementsDestination;
  for (uint32_t i = 1; i <= affichees.Nombre; ++i) {
    TypeColonne c;
    // An unreadable record is skipped and leaves no gap: for records 12, 7 and 9 with 7
    // unreadable, 12 takes rank 1 and 9 takes rank 2.
    if (LireColonne(affichees[i], c)) noms << c.Nom.EnQString();
  }
  NumeroterColonnesAffichees(FGenre, noms);
  // Runs after the renumbering, since it takes the order from the catalogue's ranks.
  if (TVekSortedStringList* liste = ListeDerriere()) AppliquerColonnesCatalogue(liste, FGenre);
}

void TFicheEditionDesListes::LargeursParDefautClick() {
  // Goes through the names of the kind rather than the dialog's sets, so the rows selected there
  // make no difference. The catalogue is reset first because the list behind then takes its widths
  // from it.
  for (const QString& nom : NomsColonnesGenre(FGenre)) RetablirLargeursColonne(FGenre, nom);
  if (TVekSortedStringList* liste = ListeDerriere()) AppliquerLargeursCatalogue(liste, FGenre);
}

void TFicheEditionDesListes::BtnFermerClick() {
  RetaillerAffichage();
  accept();
}

void EditerColonnesListe() {
  // A dialog from an earlier call may still be waiting for its deferred release. It is deleted
  // here only if that release could be cancelled, so that it is not freed twice.
  if (FicheEditionDesListes != nullptr && AnnulerLiberationFiche(FicheEditionDesListes)) {
    delete FicheEditionDesListes;
    FicheEditionDesListes = nullptr;
  }
  FicheEditionDesListes = new TFicheEditionDesListes;
  FicheEditionDesListes->exec();
  // Reached once exec has returned, that is, after the dialog is closed. The pointer's address
  // goes along with the dialog so that the release can reach the variable too.
  LibererFicheDifferee(FicheEditionDesListes, &FicheEditionDesListes);
}
