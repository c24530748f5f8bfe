/*
 * Shows, beside the class or group list, the students of the classes or groups selected there, and
 * lets the user sort, select, edit, add and remove them. A screen row leads through a sort record
 * to a work row and from there to the student's record; AllerLigne follows this chain, and
 * painting, sorting and selection all rely on it. The selection is kept as student record numbers
 * in the descriptor of resource list 5, so it outlives a new sort or a rebuild. A rebuild fills
 * the rows, sorts them, selects the kept students again and then notes the selection, in that
 * order.
 */
#include "EcnLstEleveSelection.h"

#include "AjustementTexte.h"
#include "Comparai.h"
#include "Dates.h"
#include "EcnAffEleve.h"
#include "EcnAffInfosEleve.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstGroupe.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalFichier.h"
#include "Saisies.h"
#include "KalClasse.h"
#include "KalGroupe.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalTables.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <QApplication>
#include <QPainter>

// True from the showing of the list to its hiding. The form pointer can still be set after hiding,
// while the release is pending, so the functions that act on the list on screen test both.
bool ListeElevesSelectionAffichee = false;
// Holds positions in index 1 of the work rows, not student record numbers and not screen rows.
TypeTableauIndices SelectionListeElevesSelection;
// When several rows are selected this is the copy of the lowest one on screen, because the noting
// loop overwrites it row after row. All zero when nothing is selected. During a creation it also
// collects the name and first names typed so far.
TypeEleve EleveCourantSelection{};
// Lives outside the form, which is built anew at each showing, so the chosen sort column is kept
// between two showings.
ChaineCourte<30> ColonneTriSelection = [] {
  ChaineCourte<30> c{};
  c.Affecter(std::string_view("ColAffichageNomEleve"));
  return c;
}();

namespace {

// These names are more than labels: cell texts, editing and the kept sort column are all chosen by
// comparing with them.
const QString ColNom = QStringLiteral("ColAffichageNomEleve");
const QString ColPrenom = QStringLiteral("ColAffichagePrenomEleve");
const QString ColClasse = QStringLiteral("ColAffichageClasseEleve");
const QString ColNaissance = QStringLiteral("ColAffichagedateNaissanceEleve");

// By width class; the row heights by height class.
constexpr std::array<int32_t, 4> LargeursNom = {70, 70, 80, 100}, LargeursPrenom = {75, 75, 90, 130};
// LargeurDefinition is just the width given when the columns are defined;
// AjusterPoliceListeElevesSelection replaces it with the widths by class.
constexpr int32_t LargeurTroisiemeColonne = 70, LargeurDefinition = 90;
constexpr std::array<int, 4> TaillesPetitesPolices = {8, 8, 8, 9}, TaillesPolices = {6, 7, 7, 7};
constexpr std::array<int32_t, 4> HauteursLignes = {16, 17, 18, 19};

// Gives the resource list whose selection supplies the rows: 4 when that list is current, and 3
// for whatever other list is.
uint8_t GenreCourant() { return ListeRessourceCourante == 4 ? 4 : 3; }
// Variant B: the teacher edition's base with the classes current.
bool VarianteB() { return ProfesseurCourant == 1 && ListeRessourceCourante != 4; }

// A reference, not a copy: whatever is written through it changes the selection the rest of the
// program sees.
TypeTableauIndices& SelectionEleves() { return DescripteursListesRessources[5].Selection; }

// The list's data row (from 1): its sort record, work row and student made current.
bool AllerLigne(int32_t Ligne) {
  // Leaves the three tables on the row and puts nothing back, even when it fails halfway. Callers
  // that must not disturb the current student put a GardePosition around it. Without this range
  // test a row beyond the sort records would reach the tables.
  if (TableTriElevesSelection == nullptr || TableLignesElevesSelection == nullptr || TableEleves == nullptr || Ligne < 1 ||
      static_cast<uint32_t>(Ligne) > NombreEnregistrements(TableTriElevesSelection))
    return false;
  // Index 1 follows the sort keys, so the position in it is the row on screen.
  AllerAPosition(TableTriElevesSelection, 1, static_cast<uint32_t>(Ligne));
  if (StatutTable <= 0) return false;
  AllerAEnregistrement(TableLignesElevesSelection, TableTriElevesSelection->NumeroLigne);
  if (StatutTable != StatutTrouve) return false;
  AllerAEnregistrement(TableEleves, TableLignesElevesSelection->NumeroEleve);
  return StatutTable == StatutTrouve;
}

// The list row of a work row, 0 when none.
int32_t LigneDuTravail(uint32_t NumeroTravail) {
  // Goes the opposite way to AllerLigne: index 2 finds the sort record by its work row number,
  // then its position in index 1 is the screen row. If work row 7 has the third smallest keys, the
  // result is 3. The guard puts the sort table back after the result has been computed.
  if (TableTriElevesSelection == nullptr) return 0;
  GardePosition garde(TableTriElevesSelection, PileTable(TableTriElevesSelection));
  // The record buffer serves as the search key, so it is emptied first; otherwise values left from
  // the current record would take part in the search.
  std::memset(static_cast<void*>(TableTriElevesSelection), 0, sizeof(TypeLigneTri));
  TableTriElevesSelection->NumeroLigne = NumeroTravail;
  ChercherCle(TableTriElevesSelection, 2);
  if (StatutTable != StatutTrouve) return 0;
  return static_cast<int32_t>(PositionDansIndex(TableTriElevesSelection, 1));
}

// The work row of a student record number, 0 when not listed.
uint32_t TravailDeLEleve(uint32_t Eleve) {
  // Work rows are searched by the student's position in index 3 of the students, not by record
  // number, hence the detour through TableEleves. The positions stored in the work rows must
  // therefore be refilled when students are added or their order in that index changes.
  if (TableLignesElevesSelection == nullptr || TableEleves == nullptr) return 0;
  GardePosition eleves(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, Eleve);
  if (StatutTable != StatutTrouve) return 0;
  GardePosition lignes(TableLignesElevesSelection, PileTable(TableLignesElevesSelection));
  TableLignesElevesSelection->PositionEleve = static_cast<int32_t>(PositionDansIndex(TableEleves, 3));
  ChercherCle(TableLignesElevesSelection, 1);
  return StatutTable == StatutTrouve ? NumeroEnregistrement(TableLignesElevesSelection) : 0;
}

// Work rows remembered by the list's pointer saves.
std::vector<uint32_t> TravailSauve;


// Works on the current student, so the caller must have made the row current first.
QString TexteCellule(const QString& Colonne) {
  if (Colonne == ColNom) return TableEleves->Nom.EnQString();
  if (Colonne == ColPrenom) return PrenomsEleve();
  if (Colonne == ColClasse) {
    QString t;
    NomClasseEleve(t);
    return t;
  }
  // A birth date of 0 means none is known; the test then falls through to an empty text instead of
  // printing the calendar's day zero.
  if (Colonne == ColNaissance && TableEleves->DateNaissance > 0)
    return JoursVersDate(TableEleves->DateNaissance).toString(QStringLiteral("dd/MM/yyyy"));
  return {};
}

void Refuser(const QString& Message) {
  QApplication::beep();
  AfficherMessage(true, Message, QString(), GenreAlerte, Boutons({BoutonOK}));
}
void RefuserDoublon() { Refuser(Traduire("EcnEleveDejaDansListe", "Cet élève est déjà dans la liste.")); }

// The student of the first selected row made current; false when none.
bool PremierEleveSelectionne(uint32_t& Eleve) {
  // On success TableEleves stays on the student, and callers copy the record from there. Eleve is
  // 0 on each failing path.
  Eleve = 0;
  TFicheListeElevesSelection* f = FicheListeElevesSelection;
  if (f == nullptr || f->ListeElevesSelection->NombreLignesSelectionnees() == 0) return false;
  if (!PositionnerEleveSelection(1)) return false;
  Eleve = NumeroEnregistrement(TableEleves);
  return true;
}

// The name and first names of variant B. A creation fills EleveCourantSelection and creates the
// student in the class when the first names are validated.
void ModifierTexteEleveSelection(TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer, bool Nom) {
  // Pas and Continuer steer the walk through the columns: Pas 1 goes on to the next cell, Pas 0
  // with Continuer still true asks for the same cell again, and Continuer false ends the walk.
  const bool creation = L->OperationEnCours() == OperationCreation;
  uint32_t eleve = 0;
  if (!creation && !PremierEleveSelectionne(eleve)) {
    Continuer = false;
    return;
  }
  QString texte = creation ? QString() : (Nom ? EleveCourantSelection.Nom.EnQString() : EleveCourantSelection.Prenoms.EnQString());
  if (!SaisirChampCellule(L, 0, ACol, ARow, Nom ? 20 : 25, true, Nom, texte)) {
    // Escape ends the walk, except on the first names of a new student: on to the next column.
    if ((EtatSaisie & SaisieAnnulee) != 0 && !(creation && !Nom))
      Continuer = false;
    else
      Pas = (EtatSaisie & SaisieErreur) != 0 ? 0 : 1;
    return;
  }
  // A refused text keeps the walk on this cell, and EleveCourantSelection is not touched yet.
  if (!AccepterNomSaisi(texte, QString(), Nom)) {
    Pas = 0;
    return;
  }
  if (Nom)
    EleveCourantSelection.Nom.Affecter(texte.left(20));
  else
    EleveCourantSelection.Prenoms.Affecter(texte.left(25));
  // The name of a new student is just remembered here. Nothing is written to the base until the
  // first names are validated too, so a creation given up in between leaves no record.
  if (creation && Nom) return;
  bool enregistre;
  if (creation) {
    // The fields that would tie the new record to an existing student or class are zeroed. The
    // class is passed separately; a rebuild allows editing only when exactly one class or group is
    // selected, so Selection[1] is the class on screen.
    TypeEleve nouveau = EleveCourantSelection;
    nouveau.Identifiant = 0;
    nouveau.Annees[1].Classe = 0;
    nouveau.NumeroExterne = 0;
    enregistre = AjouterEleve(nouveau, DescripteursListesRessources[3].Selection[1]);
  } else {
    // Starts from the record PremierEleveSelectionne made current and replaces one field, so the
    // others are written back as they were.
    TypeEleve e = *TableEleves;
    if (Nom)
      e.Nom = EleveCourantSelection.Nom;
    else
      e.Prenoms = EleveCourantSelection.Prenoms;
    enregistre = ModifierEleve(eleve, e);
  }
  if (!enregistre) {
    RefuserDoublon();
    Pas = 0;
    return;
  }
  // The student created or changed, the walk ends on the refreshed list.
  Pas = 1;
  Continuer = false;
  // A full rebuild is needed, since a new or changed name can move the student to another row.
  RafraichirListeElevesSelection(true);
}

void ModifierNaissanceEleveSelection(TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  // A creation passes on: the birth date is given afterwards.
  if (L->OperationEnCours() == OperationCreation) return;
  // Set at once so that each exit below ends the walk; the refused date alone sets it back to true
  // to ask again.
  Continuer = false;
  uint32_t eleve = 0;
  if (!PremierEleveSelectionne(eleve)) return;
  TypeEleve e = *TableEleves;
  const TypeDate aujourdhui = std::floor(Maintenant());
  const QString format = QStringLiteral("dd/MM/yyyy");
  const QString texteAujourdhui = JoursVersDate(aujourdhui).toString(format);
  QString texte = e.DateNaissance > 0 ? JoursVersDate(e.DateNaissance).toString(format) : texteAujourdhui;
  // The field holds the whole date text it starts with.
  if (!SaisirChampZone(L->viewport(), 0, L->CellRect(ACol, ARow), static_cast<uint16_t>(format.size()), true, true, false,
                       texte)) {
    Pas = (EtatSaisie & SaisieErreur) != 0 ? 0 : 1;
    return;
  }
  texte = texte.trimmed();
  TypeDate date = 0;
  // Today's date stands for no birth date. A student without one is offered today's text, and
  // validating it unchanged gives 0, not a birth today. Typing today's date over a known one
  // therefore clears it.
  if (texte != texteAujourdhui) {
    date = ChaineEnDate(texte.toStdString(), format);
    // A negative value marks a text that could not be read as a date. The fraction of a day is
    // dropped before comparing, so with today at 45000 a value of 45001 is refused.
    if (date < 0 || std::floor(date) > aujourdhui) {
      Refuser(texte + Traduire("EcnEleveDateInvalide", " n'est pas une date valide"));
      Pas = 0;
      Continuer = true;
      return;
    }
  }
  Pas = 1;
  // An unchanged date writes nothing and spares the rebuild of the list.
  if (date == e.DateNaissance) return;
  e.DateNaissance = date;
  if (!ModifierEleve(eleve, e)) {
    RefuserDoublon();
    Pas = 0;
    return;
  }
  RafraichirListeElevesSelection(true);
}

// The editing operation shared by all the columns. In variant B it goes by column name, and ACol
// counts from 0 where the names count from 1. Otherwise cells cannot be edited, and a creation
// opens the dialog that chooses existing students.
void Ajouter(TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  if (VarianteB()) {
    const QString nom = L->NomColonneAffichee(ACol + 1);
    if (nom == ColNom) return ModifierTexteEleveSelection(L, ACol, ARow, Pas, Continuer, true);
    if (nom == ColPrenom) return ModifierTexteEleveSelection(L, ACol, ARow, Pas, Continuer, false);
    if (nom == ColNaissance) return ModifierNaissanceEleveSelection(L, ACol, ARow, Pas, Continuer);
    Continuer = false;
    return;
  }
  // Outside variant B an operation other than a creation stops here without effect.
  Continuer = false;
  if (L->OperationEnCours() != OperationCreation) return;
  if (!AjouterElevesChoisis(L)) return;
  RafraichirListeElevesSelection(true);
  // The dialog opens again until it is closed.
  Continuer = true;
  // The same cell again, with Continuer true, is what reopens the dialog.
  Pas = 0;
}

// Takes the students out of the selected groups when list 4 is current, out of the selected
// classes otherwise. When the removal did not take place nothing is redrawn; otherwise the class
// or group list is refreshed as well as this one.
void Supprimer() {
  const bool fait = ListeRessourceCourante == 4 ? RetirerEleveDesGroupesSelectionnes() : RetirerEleveDesClassesSelectionnees();
  if (!fait) return;
  RafraichirListeElevesSelection(true);
  if (TZoneEcran* z = ZoneListeRessource(ListeRessourceCourante)) z->Rafraichir(0);
}

}  // namespace

// Builds the controls hidden and connects the list to the tables. They all hang from
// PanelElevesSelection, which is later moved into the host screen, so the panel must be given back
// to the form before the form is released.
TFicheListeElevesSelection::TFicheListeElevesSelection(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheListeElevesSelection"));
  PanelElevesSelection = new TVekPanel(this);
  PanelElevesSelection->setObjectName(QStringLiteral("PanelElevesSelection"));
  PanelElevesSelection->SetColor(clSilver);
  PanelElevesSelection->SetBevelOuter(bvNone);
  PanelTitreElevesSelection = new TVekPanel(PanelElevesSelection);
  TitreSelectionListeElevesSelection = new QLabel(QStringLiteral("0"), PanelTitreElevesSelection);
  TitreSelectionListeElevesSelection->setObjectName(QStringLiteral("TitreSelectionListeElevesSelection"));
  TitreSelectionListeElevesSelection->setAutoFillBackground(true);
  TitreSelectionListeElevesSelection->setAlignment(Qt::AlignCenter);
  TitreSelectionListeElevesSelection->setStyleSheet(QStringLiteral("background: palette(highlight); color: palette(highlighted-text);"));
  TitreListeElevesSelection = new TVekPanel(PanelTitreElevesSelection);
  TitreListeElevesSelection->SetColor(DescripteursOnglets[OngletCourant].Couleur);
  LabelElevesSelection = new QLabel(TitreListeElevesSelection);
  LabelElevesSelection->setObjectName(QStringLiteral("LabelElevesSelection"));
  PanelListeElevesSelection = new TVekPanel(PanelElevesSelection);
  ListeElevesSelection = new TVekSortedStringList(PanelListeElevesSelection);
  ListeElevesSelection->setObjectName(QStringLiteral("ListeElevesSelection"));
  ListeElevesSelection->Liste()->SetFixedCols(0);
  // One cursor is offered, but each sort record still gets a second key, computed in
  // TrierElevesSelection.
  ListeElevesSelection->SetNombreTris(1);
  ListeElevesSelection->FixerTitreTri(1, Traduire("EcnLstEleveTri1", "Tri"));
  ListeElevesSelection->SurSelection = [](TVekSortedStringList*) { NoterSelectionListeElevesSelection(); };
  // The painting walks the rows: the tables' positions and the current work row come back after.
  ListeElevesSelection->SurSauverPointeurs = [](TVekSortedStringList*) {
    EmpilerPositionsToutesTables();
    // Pushes 0 when there is no work table, so that each save still matches one restore.
    TravailSauve.push_back(TableLignesElevesSelection != nullptr ? NumeroEnregistrement(TableLignesElevesSelection) : 0);
  };
  ListeElevesSelection->SurRestaurerPointeurs = [](TVekSortedStringList*) {
    DepilerPositionsToutesTables();
    if (TravailSauve.empty()) return;
    const uint32_t n = TravailSauve.back();
    TravailSauve.pop_back();
    if (n != 0 && TableLignesElevesSelection != nullptr) {
      // Going back to the work row overwrites StatutTable, which the interrupted code may be about
      // to test; the earlier value is put back.
      const int32_t statut = StatutTable;
      AllerAEnregistrement(TableLignesElevesSelection, n);
      StatutTable = statut;
    }
  };
  ListeElevesSelection->SurAccederAuPremier = [](TVekSortedStringList* L, TListCoord c) {
    // The list counts its fixed rows in c.Y, AllerLigne counts data rows from 1. With 2 fixed
    // rows, Y = 2 gives row 1.
    return AllerLigne(c.Y - L->Liste()->FixedRows() + 1);
  };
  ListeElevesSelection->SurAvancer = [](TVekSortedStringList* L, TListCoord c) {
    // Advancing goes straight to the wanted row instead of stepping from the current one, so it
    // does not matter where other code left the sort table.
    return AllerLigne(c.Y - L->Liste()->FixedRows() + 1);
  };
  ListeElevesSelection->SurTrierColonnes = [](TVekSortedStringList*, TypeTrisChanges) {
    // Sorting moves students to other rows, so the highlighted rows are set again from the student
    // numbers before the list is redrawn.
    TrierElevesSelection();
    ReselectionnerElevesSelection();
    FicheListeElevesSelection->ListeElevesSelection->Liste()->InvaliderListe();
  };
  ListeElevesSelection->SurSuppression = [](TVekSortedStringList*) { Supprimer(); };
  ListeElevesSelection->SurAfficherInfos = [](TVekSortedStringList*) { AfficherInfosListeElevesSelection(); };
  ListeElevesSelection->SurParseur = [](TVekSortedStringList*, const QString& Texte) -> int {
    // Finds the row for a typed text: index 2 of the work rows is searched by name, cut to 20
    // characters. If the search runs past the end, the last name is taken. The work row found is
    // then turned into a screen row, so this also works when the list is sorted by another column.
    // Gives -1 for an empty list.
    TypeLigneEleveSelection*& t = TableLignesElevesSelection;
    if (t == nullptr || NombreEnregistrements(t) == 0) return -1;
    GardePosition garde(t, PileTable(t));
    std::memset(static_cast<void*>(t), 0, sizeof(TypeLigneEleveSelection));
    t->Nom.Affecter(Texte.left(20));
    ChercherCle(t, 2);
    if (StatutTable <= 0) DernierEnregistrement(t, 2);
    return LigneDuTravail(NumeroEnregistrement(t));
  };
  ListeElevesSelection->SurAccederInfoFantome = [](TVekSortedStringList* L, int, int) {
    QString t;
    if (L->NombreLignesSelectionnees() == 0) return t;
    // The hint text is made while the guard still holds the row; the tables go back to their
    // positions afterwards.
    GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
    if (!AllerLigne(static_cast<int32_t>(L->LigneSelectionnee(1)))) return t;
    return NomPrenomsEleve();
  };
  PanelElevesSelection->hide();
}

// The painters keep the variant in force at this moment, whereas Ajouter asks for it at each call.
// The columns must therefore be defined again when the current teacher or resource list changes,
// or the two would disagree.
void TFicheListeElevesSelection::DefinirColonnesListeElevesSelection() {
  TVekSortedStringList* L = ListeElevesSelection;
  L->ViderColonnes();
  const bool b = VarianteB();
  auto titre = [](const QString& T) -> TProcedureDessin {
    return [T](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) { DessinerTitreColonne(L, R, T); };
  };
  // The column name is captured by value because the painter is called long after this function
  // has returned.
  auto donnee = [](const QString& Colonne) -> TProcedureDessin {
    return [Colonne](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
      if (TableEleves == nullptr || TableLignesElevesSelection == nullptr) return;
      QPainter* p = L->Canvas();
      if (p == nullptr) return;
      // A student who left the class during the period is shown in italics.
      QFont f = p->font();
      f.setItalic((Colonne == ColNom || Colonne == ColPrenom) && TableLignesElevesSelection->Present == 0);
      p->setFont(f);
      // A name or class cut keeps both ends, which tell two students or classes apart.
      DessinerTexteCellule(L, R, Etat, TexteCellule(Colonne), Qt::AlignLeft, 0, 3,
                           Colonne == ColNom || Colonne == ColPrenom || Colonne == ColClasse ? CoupeNom : Qt::ElideRight);
      // The canvas is shared by the cells, so the slant is taken off again before the next one is
      // drawn.
      f.setItalic(false);
      p->setFont(f);
    };
  };
  TProcedureDessin creation = [b](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    if (L->OperationEnCours() == OperationCreation && b)
      return DessinerTexteCellule(L, R, 0, EleveCourantSelection.Nom.EnQString(), Qt::AlignLeft, 0, 3);
    const bool ajouter = OngletCourant == OngletRessources && !b;
    DessinerCreationColonne(L, R, ajouter ? Traduire("EcnLstEleveAjouter", "Ajouter") : Traduire("EcnLstEleveNouveau", "Nouveau"));
  };
  L->AjouterColonne(ColNom, LargeurDefinition, titre(Traduire("EcnLstEleveTitreNom", "Nom")), creation, donnee(ColNom), Ajouter, QString());
  // During a creation the first names typed so far.
  TProcedureDessin creationPrenom = [b](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    if (L->OperationEnCours() == OperationCreation && b)
      DessinerTexteCellule(L, R, 0, EleveCourantSelection.Prenoms.EnQString(), Qt::AlignLeft, 0, 3);
  };
  L->AjouterColonne(ColPrenom, LargeurDefinition, titre(Traduire("EcnLstEleveTitreColonnePrenom", "Prénom")), creationPrenom,
                    donnee(ColPrenom), Ajouter, QString());
  if (b)
    L->AjouterColonne(ColNaissance, LargeurDefinition, titre(Traduire("EcnLstEleveTitreColonneDateNaissance", "Date de naissance")), {},
                      donnee(ColNaissance), Ajouter, QString());
  else
    L->AjouterColonne(ColClasse, LargeurDefinition, titre(Traduire("EcnEleveTitreColonneClasse", "Classe")), {}, donnee(ColClasse), Ajouter,
                      QString());
  // The kept sort column may not exist in this variant: a sort by birth date kept from variant B
  // finds the class column in its place. The cursor then goes to the name.
  const QString tri = ColonneTriSelection.EnQString();
  L->PlacerTri(1, L->NumeroColonne(tri) > 0 ? tri : ColNom);
  const bool multiple = OngletCourant == OngletNotes || OngletCourant == OngletResultats || OngletCourant == OngletBulletins;
  L->Liste()->SetVekOptions(multiple ? TVekOptions{AvecMultiSelec} : TVekOptions{});
  if (ProfesseurCourant > 1)
    InterdireEditionListe(L);
  else
    AutoriserEditionListe(L);
  L->Liste()->ReconstruireColonnes();
}


// Builds the key for the current student. Names are joined so that equal first parts are settled
// by the next one: column 3 orders by class, then name, then first names. Column 0 is the name
// order, used for the second key.
bool CleTriEleveSelection(uint8_t Numero, ChaineCourte<40>& Cle) {
  QString t;
  switch (Numero) {
    case 0:
    case 1: t = TableEleves->Nom.EnQString() + TableEleves->Prenoms.EnQString(); break;
    case 2: t = TableEleves->Prenoms.EnQString() + TableEleves->Nom.EnQString(); break;
    case 3: {
      QString classe;
      NomClasseEleve(classe);
      t = classe + TableEleves->Nom.EnQString() + TableEleves->Prenoms.EnQString();
      break;
    }
    case 4: {
      // Birth date as year, month, day; none sorts first.
      const QDate d = TableEleves->DateNaissance > 0 ? JoursVersDate(TableEleves->DateNaissance) : QDate();
      // Text in this order compares like the date itself: 3 May 2011 gives 20110503, which comes
      // before 20110612.
      t = d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
      break;
    }
    // Cle is left untouched, and the caller tells the user that the sort was not done.
    default: return false;
  }
  CleDeTri(t, Cle);
  return true;
}

void TrierElevesSelection() {
  if (TableLignesElevesSelection == nullptr || TableTriElevesSelection == nullptr || TableEleves == nullptr) return;
  // The cursor is read only while the list is on screen; otherwise the column kept from the last
  // sort serves.
  if (FicheListeElevesSelection != nullptr && ListeElevesSelectionAffichee) {
    const QString c = FicheListeElevesSelection->ListeElevesSelection->ColonneTri(1);
    if (!c.isEmpty()) ColonneTriSelection.Affecter(c);
  }
  const QString colonne = ColonneTriSelection.EnQString();
  // The birth date gets its number here; it must stay equal to its case in CleTriEleveSelection.
  const uint8_t numero = colonne == ColNaissance ? 4 : NumeroColonneSelectionEleve(colonne);
  GardePosition eleves(EmpilerPositionEleves, DepilerPositionEleves);
  // The record numbers are gathered before any key is written, along index 2, which does not
  // depend on the keys. Rewriting keys while walking index 1 would move records around the walk,
  // and some could be skipped or met twice.
  std::vector<uint32_t> tris;
  PremierEnregistrement(TableTriElevesSelection, 2);
  while (StatutTable > 0) {
    tris.push_back(NumeroEnregistrement(TableTriElevesSelection));
    EnregistrementSuivant(TableTriElevesSelection, 2);
  }
  bool refuse = false;
  for (uint32_t n : tris) {
    AllerAEnregistrement(TableTriElevesSelection, n);
    AllerAEnregistrement(TableLignesElevesSelection, TableTriElevesSelection->NumeroLigne);
    AllerAEnregistrement(TableEleves, TableLignesElevesSelection->NumeroEleve);
    // A row whose student cannot be reached keeps its former keys.
    if (StatutTable != StatutTrouve) continue;
    // The new keys are written into the current record's buffer, so the sort table must be on
    // record n when ModifierEnregistrement is called.
    AllerAEnregistrement(TableTriElevesSelection, n);
    if (!CleTriEleveSelection(numero, TableTriElevesSelection->CleTri1)) refuse = true;
    // The second key separates equal first keys: two students born the same day appear in name
    // order.
    CleTriEleveSelection(0, TableTriElevesSelection->CleTri2);
    ModifierEnregistrement(TableTriElevesSelection);
  }
  if (refuse)
    AfficherMessage(true, Traduire("EcnLstEleveTriNonEffectue", "Le tri n'est pas effectué"), QString(), GenreAlerte,
                    Boutons({BoutonOK}));
}

// Highlights the rows of the students in the program's selection. A selected student who is not
// listed gets no row, but this function leaves him in the set.
void ReselectionnerElevesSelection() {
  TFicheListeElevesSelection* f = FicheListeElevesSelection;
  if (f == nullptr) return;
  f->ListeElevesSelection->ViderSelection();
  const TypeTableauIndices& s = SelectionEleves();
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    const int32_t ligne = LigneDuTravail(TravailDeLEleve(s[i]));
    if (ligne > 0) f->ListeElevesSelection->SelectionnerLigne(static_cast<uint32_t>(ligne));
  }
}

// Keeps the selected students in the order they were picked, whereas the rows are noted from top
// to bottom. A single selection simply restarts the list with one student.
void OrdonnerSelectionEleves(bool Multiple) {
  TypeTableauIndices& s = SelectionEleves();
  TypeTableauIndices& o = SelectionOrdonneeEleves;
  if (!Multiple) {
    ViderEnsemble(o);
    if (s.Nombre > 0) AjouterElementEnFin(s[1], o);
    return;
  }
  bool ajoute = false;
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    uint32_t position = 0;
    if (!ChercherElement(s[i], o, position)) {
      AjouterElementEnFin(s[i], o);
      ajoute = true;
    }
  }
  // Either new students are appended or deselected ones are blanked, not both in one call. From
  // {12, 30}, selecting 45 gives {12, 30, 45}; deselecting 30 then gives {12, 0, 45}. The zero
  // keeps the places of the others, so readers must skip it.
  if (ajoute) return;
  for (uint32_t i = 1; i <= o.Nombre; ++i)
    if (o[i] != 0 && !ContientElement(o[i], s)) o[i] = 0;
}

// Makes the highlighted rows the program's selection, then updates everything that depends on it.
// The sets are emptied and refilled from the rows, so a selected student who is not listed here
// drops out.
void NoterSelectionListeElevesSelection() {
  TFicheListeElevesSelection* f = FicheListeElevesSelection;
  if (f == nullptr) return;
  TVekSortedStringList* L = f->ListeElevesSelection;
  std::memset(static_cast<void*>(&EleveCourantSelection), 0, sizeof EleveCourantSelection);
  TypeTableauIndices& s = SelectionEleves();
  ViderEnsemble(s);
  ViderEnsemble(SelectionListeElevesSelection);
  // The row numbers are copied and sorted first, so the students are noted in screen order
  // whatever the order of the clicks.
  std::vector<uint32_t> lignes;
  for (uint32_t i = 1; i <= L->NombreLignesSelectionnees(); ++i) lignes.push_back(L->LigneSelectionnee(i));
  std::sort(lignes.begin(), lignes.end());
  const bool multiple = (L->Liste()->VekOptions() & AvecMultiSelec) != 0;
  // With single selection the topmost row wins, even if the list reports several.
  if (!multiple && lignes.size() > 1) lignes.erase(lignes.begin() + 1, lignes.end());
  {
    // The guard ends with this block, so the refreshes below start with the tables back where the
    // caller had them.
    GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
    for (uint32_t r : lignes) {
      if (!AllerLigne(static_cast<int32_t>(r))) continue;
      AjouterElement(PositionDansIndex(TableLignesElevesSelection, 1), SelectionListeElevesSelection);
      AjouterElement(NumeroEnregistrement(TableEleves), s);
      EleveCourantSelection = *TableEleves;
    }
  }
  ReselectionnerElevesSelection();
  OrdonnerSelectionEleves(lignes.size() > 1);
  // The list that supplies the rows keeps its own selection: with list 3 current only the groups
  // follow the students, with list 4 only the classes. Changing the supplying selection from here
  // would change which students belong in this list.
  if (ListeRessourceCourante != 3) SelectionnerClassesDesEleves();
  if (ListeRessourceCourante != 4) SelectionnerGroupesDesEleves();
  RafraichirInfosEleve();
  RafraichirInfosEleveClient();
  // The class graphs, the report card and the grade statement follow through their hooks.
  RafraichirGraphesClasse();
  RafraichirBulletinEleve();
  RafraichirReleveNotes();
  AfficherInfosListeElevesSelection();
}

void AfficherInfosListeElevesSelection() {
  TFicheListeElevesSelection* f = FicheListeElevesSelection;
  if (f == nullptr) return;
  const uint32_t lignes = TableTriElevesSelection != nullptr ? NombreEnregistrements(TableTriElevesSelection) : 0;
  uint32_t total = TableEleves != nullptr ? NombreEnregistrements(TableEleves) : 0;
  if (ProfesseurCourant != 0) {
    // Beside a report card or a grade statement a teacher counts the students of his classes.
    EtatEcrans ecrans;
    InterfaceEcrans().LireEtatEcrans(ecrans);
    if (ecrans.BulletinsAffiches || ecrans.ReleveNotesAffiche) total = NombreElevesDesClassesDuProfesseurCourant();
  }
  // Shows the rows listed over the total, for example 28 / 640; the small label to the left gives
  // the number of selected rows.
  f->LabelElevesSelection->setText(Traduire("EcnLstEleveEleves", "Elèves") + QStringLiteral(" : ") + QString::number(lignes) +
                                   QStringLiteral(" / ") + QString::number(total));
  f->TitreSelectionListeElevesSelection->setText(QString::number(f->ListeElevesSelection->NombreLignesSelectionnees()));
}

// Prepares the panel and its columns but loads no rows: RafraichirListeElevesSelection(true) has
// to follow, and it needs the flag set here.
void AfficherListeElevesSelection(QWidget* Hote) {
  if (ListeElevesSelectionAffichee) return;
  // A form hidden shortly before may still await its deferred release, which was given the address
  // of this same pointer. Cancelling it and deleting the old form now keeps that release from
  // touching the new form.
  if (FicheListeElevesSelection != nullptr && AnnulerLiberationFiche(FicheListeElevesSelection)) {
    delete FicheListeElevesSelection;
    FicheListeElevesSelection = nullptr;
  }
  ListeElevesSelectionAffichee = true;
  FicheListeElevesSelection = new TFicheListeElevesSelection;
  TFicheListeElevesSelection* f = FicheListeElevesSelection;
  f->PanelElevesSelection->hide();
  AncrerDansHote(f->PanelElevesSelection, Hote);
  f->DefinirColonnesListeElevesSelection();
  f->PanelElevesSelection->show();
}

void MasquerListeElevesSelection() {
  TFicheListeElevesSelection* f = FicheListeElevesSelection;
  if (!ListeElevesSelectionAffichee || f == nullptr) return;
  f->PanelElevesSelection->hide();
  // Given back to the form, the panel no longer belongs to the host screen and is destroyed
  // together with the form.
  f->PanelElevesSelection->setParent(f);
  ListeElevesSelectionAffichee = false;
  LibererFicheDifferee(FicheListeElevesSelection, &FicheListeElevesSelection);
}

// With Reconstruire false the rows stay, and only the highlighting is brought in line with the
// program's selection.
void RafraichirListeElevesSelection(bool Reconstruire) {
  TFicheListeElevesSelection* f = FicheListeElevesSelection;
  if (!ListeElevesSelectionAffichee || f == nullptr) return;
  TVekSortedStringList* L = f->ListeElevesSelection;
  if (Reconstruire) {
    const TypeTableauIndices& ressources = DescripteursListesRessources[GenreCourant()].Selection;
    RemplirListeElevesSelection(GenreCourant(), ressources);
    // Editing needs exactly one class or group, because a new student goes into the first one
    // selected.
    if (ressources.Nombre != 1 || ProfesseurCourant > 1)
      InterdireEditionListe(L);
    else
      AutoriserEditionListe(L);
    TrierElevesSelection();
    // The row count is taken once the sort table has been refilled; it sets how far the list will
    // ask for rows.
    L->FixerNombreLignes(static_cast<int32_t>(NombreEnregistrements(TableTriElevesSelection)), 0);
    RetaillerAffichage();
  }
  // Must come before the noting below, which rebuilds the program's selection from the highlighted
  // rows: on fresh rows with nothing highlighted it would empty that selection.
  ReselectionnerElevesSelection();
  // Rebuilt, the list shows its first selected row.
  if (Reconstruire) L->MontrerSelection();
  NoterSelectionListeElevesSelection();
}

void RetaillerListeElevesSelection() {
  if (!ListeElevesSelectionAffichee || FicheListeElevesSelection == nullptr) return;
  // The resource list keeps a third of the height; the pick list takes the rest under it.
  HauteurListe = (HauteurUtile - 10) / 3;
  PlacerListeElevesSelection();
}

namespace {

// The name, first-name and class columns widened in that order to their longest text (in italics
// too, for a student who left), within the room the resource list's columns have.
void ElargirColonnesElevesSelection() {
  TFicheListeElevesSelection* f = FicheListeElevesSelection;
  if (f == nullptr || TableEleves == nullptr) return;
  TVekStringList* l = f->ListeElevesSelection->Liste();
  // The order is the order of priority for the room, and the third column must match the one
  // chosen in DefinirColonnesListeElevesSelection.
  const QList<QString> colonnes = {ColNom, ColPrenom, VarianteB() ? ColNaissance : ColClasse};
  std::vector<QStringList> textes(static_cast<std::size_t>(colonnes.size()));
  {
    GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
    const int32_t n = TableTriElevesSelection != nullptr ? static_cast<int32_t>(NombreEnregistrements(TableTriElevesSelection)) : 0;
    for (int32_t i = 1; i <= n; ++i)
      if (AllerLigne(i))
        for (qsizetype k = 0; k < colonnes.size(); ++k) textes[static_cast<std::size_t>(k)] << TexteCellule(colonnes[k]);
  }
  int32_t grille = 0;
  for (int32_t i = 0; i < l->ColCount(); ++i) grille += l->ColWidths(i) + l->Geometrie().LV;
  // What the list takes besides its columns is deducted from the allowed width. With columns and
  // their lines at 218, a total of 240 and a maximum of 400, 22 is deducted and 378 remains for
  // the columns.
  const int32_t place = LargeurMaxColonnes - (f->ListeElevesSelection->LargeurTotale() - grille);
  QFont italique = l->font();
  italique.setItalic(true);
  std::vector<BesoinColonne> besoins;
  for (qsizetype k = 0; k < colonnes.size(); ++k) {
    const QStringList& t = textes[static_cast<std::size_t>(k)];
    // The 2 * 3 allows on both sides for the 3 given to DessinerTexteCellule; change them together
    // or widened texts will still be cut.
    besoins.push_back({colonnes[k], std::max(LargeurNecessaire(l->font(), l->viewport(), t, 2 * 3),
                                             LargeurNecessaire(italique, l->viewport(), t, 2 * 3))});
  }
  DonnerLargeursNecessaires(l, besoins, place);
}

}  // namespace

void AjusterPoliceListeElevesSelection() {
  TFicheListeElevesSelection* f = FicheListeElevesSelection;
  if (f == nullptr) return;
  TVekSortedStringList* L = f->ListeElevesSelection;
  // Classes 1 to 4 become indexes 0 to 3, and a class outside that range takes the nearest end: 0
  // gives index 0, 6 gives index 3.
  const std::size_t c = static_cast<std::size_t>(std::clamp(ClasseLargeurEcran, 1, 4) - 1);
  const std::size_t h = static_cast<std::size_t>(std::clamp(ClasseHauteurEcran, 1, 4) - 1);
  // The base widths are set again each time, so a column widened for an earlier set of students
  // can shrink back.
  L->FixerLargeurColonneNommee(ColNom, LargeursNom[c]);
  L->FixerLargeurColonneNommee(ColPrenom, LargeursPrenom[c]);
  L->FixerLargeurColonneNommee(ColClasse, LargeurTroisiemeColonne);
  L->FixerLargeurColonneNommee(ColNaissance, LargeurTroisiemeColonne);
  QFont police = L->Liste()->font();
  police.setPointSize(PetitesPolices ? TaillesPetitesPolices[c] : TaillesPolices[c]);
  L->Liste()->setFont(police);
  L->Liste()->SetDefaultRowHeight(HauteursLignes[h]);
  // Comes last because the texts are measured with the font just set.
  ElargirColonnesElevesSelection();
}

void PlacerListeElevesSelection() {
  TFicheListeElevesSelection* f = FicheListeElevesSelection;
  if (!ListeElevesSelectionAffichee || f == nullptr) return;
  // Has to run before the width is read below, since it changes the columns that make up
  // LargeurTotale.
  AjusterPoliceListeElevesSelection();
  const int32_t H = HauteurListe;
  // The columns get the width the resource list's columns may use, so that with the border
  // allowance the pick list ends where the class or group list does, short of the view beside.
  const int32_t w = std::min(LargeurMaxColonnes, f->ListeElevesSelection->LargeurTotale());
  if (w <= 0) {
    f->PanelElevesSelection->setGeometry(5, H + 15, 0, std::max(0, H));
    return;
  }
  // With HauteurUtile 610 the upper list gets (610 - 10) / 3 = 200, so this panel starts at 215,
  // is 394 high and ends at 609, just inside the usable height.
  f->PanelElevesSelection->setGeometry(5, H + 15, w + LargeurDefilement, std::max(0, HauteurUtile - H - 16));
  const int32_t largeur = f->PanelElevesSelection->width(), hauteur = f->PanelElevesSelection->height();
  f->PanelTitreElevesSelection->setGeometry(0, 0, largeur, 20);
  f->TitreSelectionListeElevesSelection->setGeometry(0, 0, 40, 20);
  f->TitreListeElevesSelection->setGeometry(40, 0, std::max(0, largeur - 40), 20);
  // The label starts 4 pixels inside the title, which itself starts after the 40 pixels of the
  // counter, hence the 44.
  f->LabelElevesSelection->setGeometry(4, 0, std::max(0, largeur - 44), 20);
  f->PanelListeElevesSelection->setGeometry(0, 23, largeur, std::max(0, hauteur - 23));
  // Inside the panel's frame, 2 more pixels at the bottom.
  const int32_t m = f->PanelListeElevesSelection->LargeurCadre();
  const int32_t lp = f->PanelListeElevesSelection->width(), hp = f->PanelListeElevesSelection->height();
  f->ListeElevesSelection->setGeometry(m, m, std::max(0, lp - 2 * m), std::max(0, hp - 2 * m - 2));
}

// Counts the selected rows from top to bottom, not in click order: with rows 9 and 4 picked, n = 1
// gives row 4. The tables are left on that student on purpose, as this is the result callers use.
bool PositionnerEleveSelection(int32_t n) {
  TFicheListeElevesSelection* f = FicheListeElevesSelection;
  if (!ListeElevesSelectionAffichee || f == nullptr || n < 1) return false;
  TVekSortedStringList* L = f->ListeElevesSelection;
  if (static_cast<uint32_t>(n) > L->NombreLignesSelectionnees()) return false;
  std::vector<uint32_t> lignes;
  for (uint32_t i = 1; i <= L->NombreLignesSelectionnees(); ++i) lignes.push_back(L->LigneSelectionnee(i));
  std::sort(lignes.begin(), lignes.end());
  return AllerLigne(static_cast<int32_t>(lignes[static_cast<std::size_t>(n - 1)]));
}

// Gives the record numbers in the order on screen and leaves out rows whose student cannot be
// reached. The current positions of the tables are unchanged afterwards.
std::vector<uint32_t> ElevesListeSelection() {
  std::vector<uint32_t> r;
  if (TableTriElevesSelection == nullptr || TableEleves == nullptr) return r;
  GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
  for (uint32_t i = 1; i <= NombreEnregistrements(TableTriElevesSelection); ++i)
    if (AllerLigne(static_cast<int32_t>(i))) r.push_back(NumeroEnregistrement(TableEleves));
  return r;
}


namespace {
// A hook that is not set is skipped, so the selection can be noted even when the screen concerned
// has not registered one.
void Appeler(Rafraichissement Rafraichir) {
  if (Rafraichir != nullptr) Rafraichir();
}
}  // namespace

void RafraichirGraphesClasse() { Appeler(RafraichissementGraphesClasse); }
void RafraichirBulletinEleve() { Appeler(RafraichissementBulletin); }
void RafraichirReleveNotes() { Appeler(RafraichissementReleveNotes); }

// Empties the sets private to this list; the program's selection in the descriptor of list 5 is
// not cleared here. The saved work rows go too, which is why the restore handler accepts an empty
// stack.
void LibererListeElevesSelection() {
  DetruireListeEleves(ListeElevesEcran);
  ViderEnsemble(SelectionListeElevesSelection);
  ViderEnsemble(SelectionOrdonneeEleves);
  TravailSauve.clear();
}
