/*
 * Shows the students of the selected classes or groups in a sorted list, where they can be added,
 * edited and taken out. A refresh defines the columns, has the work table computed for the
 * selection and sorted, copies its record numbers into Lignes and selects the chosen students
 * again. The list's callbacks go from a row through Lignes to a student made current in
 * TableEleves, and the cell texts are read from there. That shared position is why lookups are
 * wrapped in position guards. Selecting rows replaces the students' selection, which in turn
 * drives the class and group lists.
 */
#include "EcnAffEleve.h"

#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstGroupe.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "Dates.h"
#include "Interaction.h"
#include "Saisies.h"
#include "AjustementTexte.h"
#include "Stockage.h"
#include "KalAffEleve.h"
#include "KalClasse.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "KalShell.h"
#include "KalTables.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"

#include <QApplication>

#include <algorithm>
#include <limits>
#include <array>
#include <cstring>

TypeEleve EleveCreation{};

namespace {

// These names are the keys that tie a column to its text, its width, its entry handler and the
// remembered sort, so a column must be defined and looked up under the same name. The three option
// columns use names built from "ColOption%1Eleve" instead.
const QString ColNom = QStringLiteral("ColNomEleve");
const QString ColPrenom = QStringLiteral("ColPrenomEleve");
const QString ColNaissance = QStringLiteral("ColDateNaissanceEleve");
const QString ColClasse = QStringLiteral("ColClasseEleve");

// Pixel widths, one per screen width class, indexed by Classe(). With ClasseLargeurEcran at 3 the
// index is 2: the name column starts at 100, the birth date at 65 and the class at 40.
constexpr std::array<int32_t, 4> LargeursNom = {100, 100, 100, 135}, LargeursPrenom = {80, 90, 90, 115},
                                 LargeursNaissance = {50, 50, 65, 75}, LargeursClasse = {40, 40, 40, 50},
                                 LargeursOptionProf = {60, 60, 60, 78}, LargeursOption = {75, 75, 60, 85},
                                 LargeursVue = {200, 300, 400, 500}, LargeursVueProf = {300, 400, 500, 600};

constexpr int MargeCellule = 3;

// Turns the width class, counted from 1, into an array index. The clamp keeps values outside 1 to
// 4 within the width tables: 0 gives index 0 and 6 gives index 3.
std::size_t Classe() { return static_cast<std::size_t>(std::clamp(ClasseLargeurEcran, 1, 4) - 1); }

// Gives 3 for the class list, 4 for the group list and 0 for every other list; 0 makes the refresh
// empty the view and the adding of students stop.
uint8_t GenreCourant() { return ListeRessourceCourante == 3 || ListeRessourceCourante == 4 ? ListeRessourceCourante : 0; }

void RafraichirListeCourante() {
  if (TZoneEcran* z = ZoneListeRessource(ListeRessourceCourante)) z->Rafraichir(0);
}

// A reference to the live selection, not a copy. With another list current it is entry 0 of the
// descriptors, so callers test GenreCourant() as well before they use an element.
const TypeTableauIndices& Ressources() { return DescripteursListesRessources[GenreCourant()].Selection; }

// The student of a data row (from 1) made current.
bool AllerLigne(int32_t Ligne) {
  // Rows count from 1 and Lignes from 0, so row 1 reads Lignes[0]. Row 0 and a row past the end
  // are refused before TableEleves is moved, which leaves the current student as it was.
  TFicheAffichageEleve* f = FicheAffichageEleve;
  if (f == nullptr || TableEleves == nullptr || Ligne < 1 || static_cast<std::size_t>(Ligne) > f->Lignes.size()) return false;
  // The student stays current on return: a caller that must keep the former position puts a guard
  // around the call. StatutTable is shared by the table calls, so it is read at once.
  AllerAEnregistrement(TableEleves, f->Lignes[static_cast<std::size_t>(Ligne - 1)]);
  return StatutTable == StatutTrouve;
}

// Finds the subject of the current student at the given rank through key 3 of the relations, then
// reads its label. The result is empty when a table is absent, no relation has that rank or the
// subject is not found. Both guards put the tables back after the returned text is built.
QString OptionDeRang(uint32_t Rang) {
  if (TableRelationsMatiereEleve == nullptr || TableMatieres == nullptr) return {};
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  GardePosition liens(TableRelationsMatiereEleve, PileTable(TableRelationsMatiereEleve));
  // The record buffer serves as the search key. It is cleared first so that no field of the
  // previously read relation is left in it, then the year, student and rank are filled in.
  std::memset(static_cast<void*>(TableRelationsMatiereEleve), 0, sizeof(TypeRelationMatiereEleve));
  TableRelationsMatiereEleve->Annee = 1;
  TableRelationsMatiereEleve->Eleve = eleve;
  TableRelationsMatiereEleve->Rang = Rang;
  ChercherCle(TableRelationsMatiereEleve, 3);
  if (StatutTable != StatutTrouve) return {};
  GardePosition matieres(TableMatieres, PileTable(TableMatieres));
  AllerAEnregistrement(TableMatieres, TableRelationsMatiereEleve->Matiere);
  return StatutTable == StatutTrouve ? TableMatieres->Libelle.EnQString() : QString();
}

// Reads the student current in TableEleves, so the caller has to position the table first. With
// ProfesseurCourant at 1 the name column holds the name alone, since the first names have their
// own column; otherwise both share it.
QString TexteCellule(const QString& Colonne) {
  QString t;
  if (Colonne == ColNom) {
    if (ProfesseurCourant == 1)
      t = TableEleves->Nom.EnQString();
    else
      NomPrenomEleve(t);
  } else if (Colonne == ColPrenom) {
    t = PrenomsEleve();
  } else if (Colonne == ColNaissance) {
    // A birth date of zero or less counts as absent and gives an empty cell.
    const QDate d = TableEleves->DateNaissance > 0 ? JoursVersDate(TableEleves->DateNaissance) : QDate();
    t = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
  } else if (Colonne == ColClasse) {
    NomClasseEleve(t);
  } else {
    // The last branch takes every remaining column name: the first two options give ranks 1 and 2,
    // anything else rank 3.
    t = OptionDeRang(Colonne == QStringLiteral("ColOption1Eleve") ? 1 : Colonne == QStringLiteral("ColOption2Eleve") ? 2 : 3);
  }
  return t;
}

// The rows of the students of the students' selection, selected again.
void SelectionnerElevesChoisis() {
  // Matches by record number, not by row, so the selection survives a new sort or a rebuilt list.
  // A chosen student who is no longer listed simply gets no row.
  TFicheAffichageEleve* f = FicheAffichageEleve;
  const TypeTableauIndices& s = DescripteursListesRessources[5].Selection;
  f->ListeEleve->ViderSelection();
  for (std::size_t i = 0; i < f->Lignes.size(); ++i)
    if (ContientElement(f->Lignes[i], s)) f->ListeEleve->SelectionnerLigne(static_cast<uint32_t>(i + 1));
}

// Lignes and the row count are set together because AllerLigne translates grid rows through
// Lignes. Call it after the work table is sorted: the order is copied here and does not follow
// later sorts.
void RemplirLignes() {
  TFicheAffichageEleve* f = FicheAffichageEleve;
  f->Lignes = ElevesAffiches();
  f->ListeEleve->FixerNombreLignes(static_cast<int32_t>(f->Lignes.size()), 0);
}

void Refuser(const QString& Message) {
  QApplication::beep();
  AfficherMessage(true, Message, QString(), GenreAlerte, Boutons({BoutonOK}));
}

// A base of the teacher edition, one class selected: the class's students are created and
// edited here (name, first name, birth date).
bool CreationDeLaClasse() { return ProfesseurCourant == 1 && GenreCourant() == AffichageClasses && Ressources().Nombre == 1; }

// Shown whenever AjouterEleve or ModifierEleve returns false; the callers make no distinction
// between reasons.
void RefuserDoublon() { Refuser(Traduire("EcnEleveDejaDansListe", "Cet élève est déjà dans la liste.")); }

// The student of a grid row made current; false on the creation row or outside.
bool EleveDeLaLigne(TVekStringList* L, int32_t ARow, uint32_t& Eleve) {
  // ARow includes the fixed rows: with 2 of them, ARow 2 becomes data row 1, while ARow 1 becomes
  // 0 and is refused by AllerLigne. Eleve is 0 whenever the result is false.
  Eleve = 0;
  if (L->OperationEnCours() == OperationCreation || !AllerLigne(ARow - L->FixedRows() + 1)) return false;
  Eleve = NumeroEnregistrement(TableEleves);
  return true;
}

// Handles the name and first name cells, for a new student as well as an existing one. A cancelled
// entry clears Continuer; a rejected or refused text sets Pas to 0 and leaves Continuer alone.
// Both stay untouched when a creation text is accepted, since further cells are still to be
// filled.
void EditerTexte(TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer, bool Nom) {
  uint32_t eleve = 0;
  const bool creation = L->OperationEnCours() == OperationCreation;
  if (!creation && !EleveDeLaLigne(L, ARow, eleve)) {
    Continuer = false;
    return;
  }
  TypeEleve e{};
  // Works on a copy of the whole record, so that storing it later changes one field and keeps the
  // others, whatever student TableEleves holds once the entry has closed.
  if (!creation) e = *TableEleves;
  QString texte = creation ? QString() : (Nom ? e.Nom.EnQString() : e.Prenoms.EnQString());
  const bool valide = SaisirChampCellule(L, 0, ACol, ARow, Nom ? 20 : 25, true, Nom, texte);
  if (!valide) {
    if ((EtatSaisie & SaisieAnnulee) != 0) Continuer = false;
    else Pas = 0;
    return;
  }
  if (!AccepterNomSaisi(texte, QString(), Nom)) {
    Pas = 0;
    return;
  }
  // In creation nothing is written to the table yet: the text waits in EleveCreation, which the
  // creation row draws, until EditerNaissance adds the record.
  if (creation) {
    if (Nom)
      EleveCreation.Nom.Affecter(texte.left(20));
    else
      EleveCreation.Prenoms.Affecter(texte.left(25));
    return;
  }
  if (Nom)
    e.Nom.Affecter(texte.left(20));
  else
    e.Prenoms.Affecter(texte.left(25));
  // The record number was noted before the entry opened, so the change goes to the student of the
  // edited row even if the table has moved since.
  if (!ModifierEleve(eleve, e)) {
    RefuserDoublon();
    Pas = 0;
    return;
  }
  // An existing row: one cell, then the list again.
  Continuer = false;
  // The new name may change the student's place in the sort, so Lignes and the rows are rebuilt;
  // row numbers held from before are no longer valid.
  RafraichirAffichageEleves(0);
}

// The birth date is the last cell of a creation and the one that stores it. For an existing
// student it changes the date alone. Cancelled and rejected entries are reported through Continuer
// and Pas as in EditerTexte.
void EditerNaissance(TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  uint32_t eleve = 0;
  const bool creation = L->OperationEnCours() == OperationCreation;
  if (!creation && !EleveDeLaLigne(L, ARow, eleve)) {
    Continuer = false;
    return;
  }
  TypeEleve e{};
  if (!creation) e = *TableEleves;
  // Yesterday is offered for a new student or one without a birth date.
  const TypeDate hier = std::floor(Maintenant()) - 1;
  // An existing student born on 12/03/2009 gets that date offered; a new student gets yesterday's
  // even though EleveCreation may hold the date of the student it was copied from.
  const TypeDate proposee = !creation && e.DateNaissance > 0 ? e.DateNaissance : hier;
  QString texte = JoursVersDate(proposee).toString(QStringLiteral("dd/MM/yyyy"));
  const bool valide = SaisirChampZone(L->viewport(), 0, L->CellRect(ACol, ARow), 10, true, true, false, texte);
  if (!valide) {
    if ((EtatSaisie & SaisieAnnulee) != 0) Continuer = false;
    else Pas = 0;
    return;
  }
  texte = texte.trimmed();
  // A negative result is the sign of a text that is not a date; it is shown in the message as
  // typed, without its outer spaces.
  const TypeDate date = ChaineEnDate(texte.toStdString(), QStringLiteral("dd/MM/yyyy"));
  if (date < 0) {
    Refuser(texte + Traduire("EcnEleveDateInvalide", " n'est pas une date valide"));
    Pas = 0;
    return;
  }
  bool enregistre;
  if (creation) {
    // A second copy, so that EleveCreation keeps the typed name and first name when the addition
    // is refused and the user tries again.
    TypeEleve nouveau = EleveCreation;
    nouveau.DateNaissance = date;
    // A new record: no identifier, class or external link of the copied student.
    nouveau.Identifiant = 0;
    nouveau.Annees[1].Classe = 0;
    nouveau.NumeroExterne = 0;
    // Element 1 is the first of the selection. CreationDeLaClasse let the entry start with exactly
    // one class selected, so it is the class the student joins.
    enregistre = AjouterEleve(nouveau, Ressources()[1]);
  } else {
    e.DateNaissance = date;
    enregistre = ModifierEleve(eleve, e);
  }
  if (!enregistre) {
    RefuserDoublon();
    Pas = 0;
    return;
  }
  Continuer = false;
  RafraichirAffichageEleves(0);
}

// Entry handler shared by all the columns. Where students are created in the class itself, it
// sends the three editable columns to their editors; elsewhere only the creation row reacts, by
// opening the pick list of existing students.
void Ajouter(TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  if (CreationDeLaClasse()) {
    // ACol counts from 0 and displayed columns from 1, so ACol 0 asks for column 1. Going by name
    // keeps the choice right when a column is hidden or left out.
    const QString nom = L->NomColonneAffichee(ACol + 1);
    if (nom == ColNom) return EditerTexte(L, ACol, ARow, Pas, Continuer, true);
    if (nom == ColPrenom) return EditerTexte(L, ACol, ARow, Pas, Continuer, false);
    if (nom == ColNaissance) return EditerNaissance(L, ACol, ARow, Pas, Continuer);
    Continuer = false;
    return;
  }
  // Cleared before the test because neither outcome leaves a cell to type in: an existing row is
  // not editable here, and the pick list does the whole addition.
  Continuer = false;
  if (L->OperationEnCours() != OperationCreation) return;
  AjouterElevesChoisis(L);
}

// Rebuilds the list for one kind of resource. The order matters: the columns shown, then the edit
// right and title, the work table, its sort, the rows, and last the selection, each step relying
// on the ones before.
void RafraichirEleves(uint8_t Genre) {
  TFicheAffichageEleve* f = FicheAffichageEleve;
  const TypeTableauIndices& s = DescripteursListesRessources[Genre].Selection;
  const bool classes = Genre == AffichageClasses;
  if (classes) {
    // The class column is useful only when several classes are mixed, and the birth date takes its
    // place otherwise. Two selected classes show the class and hide the date; one or none does the
    // opposite.
    f->ListeEleve->AfficherColonneNommee(ColClasse, s.Nombre > 1);
    f->ListeEleve->AfficherColonneNommee(ColNaissance, s.Nombre <= 1);
  }
  f->ListeEleve->ViderSelection();
  ViderAffichageEleves();
  // Editing is forbidden first and allowed again only for a single selected resource, since a new
  // student needs one definite class or group to join.
  InterdireEditionListe(f->ListeEleve);
  QString titre;
  if (s.Nombre == 1) {
    if (ProfesseurCourant < 2 && OngletCourant == OngletRessources) AutoriserEditionListe(f->ListeEleve);
    QString nom;
    if (classes && TableClasses != nullptr) {
      // The name is read by moving the class table; the guard puts back the class that was current
      // before. If the record is not found the title simply ends without a name.
      GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
      AllerAEnregistrement(TableClasses, s[1]);
      if (StatutTable == StatutTrouve) nom = TableClasses->Nom.EnQString();
    } else if (TableGroupes != nullptr) {
      GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
      AllerAEnregistrement(TableGroupes, s[1]);
      if (StatutTable == StatutTrouve) nom = TableGroupes->Nom.EnQString();
    }
    titre = (classes ? Traduire("EcnAffEleveDeLaClasse", "Elèves de la classe ") : Traduire("EcnAffEleveDuGroupe", "Elèves du groupe ")) + nom;
  } else if (s.Nombre > 1) {
    titre = classes ? Traduire("EcnAffEleveDesClasses", "Elèves des classes sélectionnées")
                    : Traduire("EcnAffEleveDesGroupes", "Elèves des groupes sélectionnés");
  } else {
    titre = classes ? Traduire("EcnAffEleveChoisirClasse", "Sélectionnez une classe dans la liste")
                    : Traduire("EcnAffEleveChoisirGroupe", "Sélectionnez un groupe dans la liste");
  }
  f->PanelTitreEleve->SetCaption(titre);
  CalculerAffichageEleves(Genre, s);
  // The remembered sort column, else the name.
  QString tri = AffichageEleves.ColonneTri.EnQString();
  // The remembered column may not exist in the present set: ColPrenomEleve, for example, is
  // defined only when ProfesseurCourant is 1. The sort then falls back to the name, and that
  // choice is remembered in its turn.
  if (tri.isEmpty() || f->ListeEleve->NumeroColonne(tri) <= 0) tri = ColNom;
  f->ListeEleve->PlacerTri(1, tri);
  AffichageEleves.ColonneTri.Affecter(tri);
  // The sort number counts from 0 and the column number from 1: the name column, defined first,
  // gives 0.
  AffichageEleves.NumeroTri = f->ListeEleve->NumeroColonne(tri) - 1;
  TrierAffichageEleves();
  RemplirLignes();
  SelectionnerElevesChoisis();
  // Called directly so that the students' selection is reduced to those still listed, and the
  // class and group lists follow it.
  f->SurSelection();
}

}  // namespace

// Everything visible hangs under PanelEleve, so moving that one panel into a host takes the title
// and the list along. It stays hidden until AfficherAffichageEleves has filled it.
TFicheAffichageEleve::TFicheAffichageEleve(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageEleve"));
  PanelEleve = new TVekPanel(this);
  PanelEleve->setObjectName(QStringLiteral("PanelEleve"));
  PanelEleve->SetColor(clSilver);
  PanelFenetreEleve = new TVekPanel(PanelEleve);
  PanelTitreEleve = new TVekPanel(PanelFenetreEleve);
  PanelTitreEleve->SetColor(clWhite);
  PanelTitreEleve->SetCaption(QStringLiteral("ELEVES"));
  PanelListeEleve = new TVekPanel(PanelFenetreEleve);
  ListeEleve = new TVekSortedStringList(PanelListeEleve);
  ListeEleve->setObjectName(QStringLiteral("ListeEleve"));
  FixerAlign(ListeEleve, alClient);
  ListeEleve->SetNombreTris(1);
  ListeEleve->FixerTitreTri(1, Traduire("EcnAffEleveTri", "Tri"));
  ListeEleve->Liste()->SetFixedCols(0);
  ListeEleve->Liste()->SetVekOptions(AvecMultiSelec);
  ListeEleve->SurSelection = [this](TVekSortedStringList*) { SurSelection(); };
  // Walking the rows moves the student table, and the class and option texts read others too, so
  // the positions of all the tables are saved and restored around it.
  ListeEleve->SurSauverPointeurs = [](TVekSortedStringList*) { EmpilerPositionsToutesTables(); };
  ListeEleve->SurRestaurerPointeurs = [](TVekSortedStringList*) { DepilerPositionsToutesTables(); };
  // Going to the first row and advancing use the same function because the row number alone leads
  // to the student through Lignes; nothing depends on the previous row.
  ListeEleve->SurAccederAuPremier = [](TVekSortedStringList* L, TListCoord c) {
    return AllerLigne(c.Y - L->Liste()->FixedRows() + 1);
  };
  ListeEleve->SurAvancer = [](TVekSortedStringList* L, TListCoord c) {
    return AllerLigne(c.Y - L->Liste()->FixedRows() + 1);
  };
  ListeEleve->SurTrierColonnes = [this](TVekSortedStringList*, TypeTrisChanges) { SurTrierColonnes(); };
  ListeEleve->SurSuppression = [this](TVekSortedStringList*) { SurSuppression(); };
  // Gives the first row whose name is equal to or after the text, ignoring case. With Bernard,
  // Dupont, Martin, the text "du" gives row 2, and "z", after every name, gives the last row, 3.
  // An empty list gives -1.
  ListeEleve->SurParseur = [this](TVekSortedStringList*, const QString& Texte) {
    if (Lignes.empty()) return -1;
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    for (std::size_t i = 0; i < Lignes.size(); ++i) {
      AllerAEnregistrement(TableEleves, Lignes[i]);
      if (StatutTable == StatutTrouve && TableEleves->Nom.EnQString().compare(Texte, Qt::CaseInsensitive) >= 0)
        return static_cast<int>(i) + 1;
    }
    return static_cast<int>(Lignes.size());
  };
  // The text is that of the first selected row, whatever cell is asked about; it is empty without
  // a selection or when the student cannot be found.
  ListeEleve->SurAccederInfoFantome = [this](TVekSortedStringList* L, int, int) {
    QString t;
    if (L->NombreLignesSelectionnees() == 0) return t;
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    if (!AllerLigne(static_cast<int32_t>(L->LigneSelectionnee(1)))) return t;
    return NomPrenomsEleve();
  };
  DefinirColonnes();
  PanelEleve->hide();
}

// Run again at every refresh, because the set of columns and the option widths depend on the user
// and on the current resource list. It starts by clearing the columns, so repeated calls do not
// add them twice.
void TFicheAffichageEleve::DefinirColonnes() {
  ListeEleve->ViderColonnes();
  const std::size_t c = Classe();
  const bool prof = ProfesseurCourant == 1;
  const bool groupes = ListeRessourceCourante == 4;
  auto titre = [](const QString& T) -> TProcedureDessin {
    // The title is captured by value: the drawing procedure is kept by the column and runs long
    // after this method has returned. The data procedure below captures its column name for the
    // same reason.
    return [T](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) { DessinerTitreColonne(L, R, T); };
  };
  auto donnee = [](const QString& Colonne) -> TProcedureDessin {
    return [Colonne](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
      // The cell shows the student the list has made current, so nothing is drawn while no record
      // is.
      if (TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0) return;
      DessinerTexteCellule(L, R, Etat, TexteCellule(Colonne), Qt::AlignLeft, 0, MargeCellule,
                           Colonne == ColNom || Colonne == ColPrenom || Colonne == ColClasse ? CoupeNom : Qt::ElideRight);
    };
  };
  // Read when drawn: the list may be drawn before its columns are defined again for another
  // resource list or user.
  TProcedureDessin creation = [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    const bool nouveau = ProfesseurCourant == 1 && ListeRessourceCourante != 4;
    // While a student is created: the name typed so far.
    if (L->OperationEnCours() == OperationCreation && nouveau)
      return DessinerTexteCellule(L, R, 0, EleveCreation.Nom.EnQString(), Qt::AlignLeft, 0, 3);
    DessinerCreationColonne(L, R, nouveau ? Traduire("EcnAffEleveNouveau", "Nouveau") : Traduire("EcnAffEleveAjouter", "Ajouter"));
  };
  ListeEleve->AjouterColonne(ColNom, LargeursNom[c], titre(QStringLiteral("Nom")), creation, donnee(ColNom), Ajouter, QString());
  if (prof)
    ListeEleve->AjouterColonne(ColPrenom, LargeursPrenom[c], titre(QString::fromUtf8("Prénom")),
                               [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
                                 if (L->OperationEnCours() == OperationCreation)
                                   DessinerTexteCellule(L, R, 0, EleveCreation.Prenoms.EnQString(), Qt::AlignLeft, 0, 3);
                               },
                               donnee(ColPrenom), Ajouter,
                               QString());
  ListeEleve->AjouterColonne(ColNaissance, LargeursNaissance[c], titre(QString::fromUtf8("Né(e) le")), {},
                             donnee(ColNaissance), Ajouter, QString());
  if (!(groupes && prof))
    ListeEleve->AjouterColonne(ColClasse, LargeursClasse[c], titre(QStringLiteral("Classe")), {}, donnee(ColClasse), Ajouter,
                               QString());
  const auto& option = prof || groupes ? LargeursOptionProf : LargeursOption;
  for (int i = 1; i <= 3; ++i)
    ListeEleve->AjouterColonne(QStringLiteral("ColOption%1Eleve").arg(i), option[c], titre(QStringLiteral("Option %1").arg(i)),
                               {}, donnee(QStringLiteral("ColOption%1Eleve").arg(i)), Ajouter, QString());
  // Entry order: name, then first name and birth date (the creation of the teacher edition).
  int32_t rang = 0;
  // The rank advances only for columns that exist. With a first name column the ranks are 1, 2, 3;
  // without it the name is 1 and the birth date 2.
  for (const QString& nom : {ColNom, ColPrenom, ColNaissance}) {
    const int32_t n = ListeEleve->NumeroColonne(nom);
    if (n > 0) ListeEleve->FixerOrdreSaisie(n, ++rang);
  }
  // The ranks left over are given column 0, which keeps the class and the options out of the entry
  // order. With seven columns and three of them entered, these are ranks 4 to 7.
  for (int32_t r = rang + 1; r <= ListeEleve->NombreColonnes(); ++r) ListeEleve->FixerOrdreSaisie(0, r);
  ListeEleve->Liste()->ReconstruireColonnes();
}

void TFicheAffichageEleve::ElargirColonnes(int32_t Place) {
  TVekStringList* l = ListeEleve->Liste();
  const std::size_t c = Classe();
  const bool prof = ProfesseurCourant == 1, groupes = ListeRessourceCourante == 4;
  const auto& option = prof || groupes ? LargeursOptionProf : LargeursOption;
  // Back to the starting widths first, so that widening done for earlier, longer names does not
  // remain in the new calculation.
  l->FixerLargeurColonneNommee(ColNom, LargeursNom[c]);
  l->FixerLargeurColonneNommee(ColClasse, LargeursClasse[c]);
  l->FixerLargeurColonneNommee(ColNaissance, LargeursNaissance[c]);
  for (int i = 1; i <= 3; ++i) l->FixerLargeurColonneNommee(QStringLiteral("ColOption%1Eleve").arg(i), option[c]);
  QStringList noms, classes;
  if (TableEleves != nullptr) {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    // The texts are measured as the cells will show them, for every listed student and not just
    // the visible rows. A record that cannot be found is left out.
    for (uint32_t n : Lignes) {
      AllerAEnregistrement(TableEleves, n);
      if (StatutTable != StatutTrouve) continue;
      noms << TexteCellule(ColNom);
      classes << TexteCellule(ColClasse);
    }
  }
  // The sum of the columns and their lines, used below to find what the list takes besides them.
  // If the list is 610 wide, its columns 600 and Place 700, the columns may share 690.
  int32_t colonnes = 0;
  for (int32_t i = 0; i < l->ColCount(); ++i) colonnes += l->ColWidths(i) + l->Geometrie().LV;
  const QFont police = l->font();
  // The options, then the birth date, give up width down to their titles' and dates' need.
  QFont gras = police;
  // Titles are measured in bold and data in the normal font. The birth date column needs the
  // larger of its title and a sample date, so neither is cut when it gives up width.
  gras.setBold(true);
  std::vector<BesoinColonne> cedantes = {
      {ColNaissance, std::max(LargeurNecessaire(gras, l->viewport(), {QString::fromUtf8("Né(e) le")}, 2 * MargeCellule),
                              LargeurNecessaire(police, l->viewport(), {QStringLiteral("00/00/0000")}, 2 * MargeCellule))}};
  for (int i = 1; i <= 3; ++i)
    cedantes.push_back({QStringLiteral("ColOption%1Eleve").arg(i),
                        LargeurNecessaire(gras, l->viewport(), {QStringLiteral("Option %1").arg(i)}, 2 * MargeCellule)});
  DonnerLargeursNecessaires(l,
                            {{ColNom, LargeurNecessaire(police, l->viewport(), noms, 2 * MargeCellule)},
                             {ColClasse, LargeurNecessaire(police, l->viewport(), classes, 2 * MargeCellule)}},
                            Place - (l->LargeurTotale() - colonnes), cedantes);
}

void TFicheAffichageEleve::SurSelection() {
  TypeTableauIndices s;
  uint32_t dernier = 0;
  for (uint32_t i = 1; i <= ListeEleve->NombreLignesSelectionnees(); ++i) {
    const uint32_t r = ListeEleve->LigneSelectionnee(i);
    // Selected row numbers outside Lignes are skipped, so a selection wider than the present rows
    // cannot read past the vector.
    if (r >= 1 && r <= Lignes.size()) {
      AjouterElement(Lignes[r - 1], s);
      dernier = Lignes[r - 1];
    }
  }
  // Replaced before the class and group lists are updated, since those follow the students'
  // selection. An empty selection is passed on too and clears the former one.
  RemplacerSelectionEleves(s);
  if (dernier != 0 && TableEleves != nullptr) {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    AllerAEnregistrement(TableEleves, dernier);
    if (StatutTable == StatutTrouve) EleveCreation = *TableEleves;
  }
  SelectionnerClassesDesEleves();
  SelectionnerGroupesDesEleves();
}

// The new sort column is remembered first because TrierAffichageEleves works from it. The rows
// then hold other students, so Lignes is copied again and the selection is found again by student.
void TFicheAffichageEleve::SurTrierColonnes() {
  const QString tri = ListeEleve->ColonneTri(1);
  AffichageEleves.ColonneTri.Affecter(tri);
  AffichageEleves.NumeroTri = ListeEleve->NumeroColonne(tri) - 1;
  TrierAffichageEleves();
  RemplirLignes();
  SelectionnerElevesChoisis();
  ListeEleve->Liste()->InvaliderListe();
}

// The removal's result is not tested, so the lists are refreshed even when nothing was taken out.
// Lists other than classes and groups do nothing.
void TFicheAffichageEleve::SurSuppression() {
  if (ListeRessourceCourante == 4) {
    RetirerEleveDesGroupesSelectionnes();
    RafraichirAffichageEleves(0);
    RafraichirListeCourante();
  } else if (ListeRessourceCourante == 3) {
    RetirerEleveDesClassesSelectionnees();
    RafraichirListeCourante();
  }
}

void AfficherAffichageEleves(QWidget* Hote, int32_t) {
  if (FicheAffichageEleve != nullptr && FicheAffichageEleve->Affichee) return;
  // A form hidden earlier may still be waiting for its deferred release. If that release can be
  // cancelled, the old form is deleted here at once, before a new one takes over the global
  // pointer.
  if (FicheAffichageEleve != nullptr && AnnulerLiberationFiche(FicheAffichageEleve)) {
    delete FicheAffichageEleve;
    FicheAffichageEleve = nullptr;
  }
  FicheAffichageEleve = new TFicheAffichageEleve;
  AncrerDansHote(FicheAffichageEleve->PanelEleve, Hote);
  AffichageElevesCourant = &AffichageEleves;
  // Must be set before the refresh below, which returns without doing anything for a view not
  // marked as shown.
  FicheAffichageEleve->Affichee = true;
  FicheAffichageEleve->ListeEleve->ViderSelection();
  RafraichirAffichageEleves(0);
  FicheAffichageEleve->PanelEleve->show();
}

void MasquerAffichageEleves() {
  TFicheAffichageEleve* f = FicheAffichageEleve;
  if (f == nullptr || !f->Affichee) return;
  ViderAffichageEleves();
  AffichageElevesCourant = nullptr;
  f->PanelEleve->hide();
  // The panel goes back under its form before the release: a Qt widget is deleted with its parent,
  // so left in the host it would not go with the form.
  f->PanelEleve->setParent(f);
  f->Affichee = false;
  f->Lignes.clear();
  LibererFicheDifferee(FicheAffichageEleve, &FicheAffichageEleve);
}

void RafraichirAffichageEleves(uint8_t) {
  TFicheAffichageEleve* f = FicheAffichageEleve;
  if (f == nullptr || !f->Affichee) return;
  AffichageElevesCourant = &AffichageEleves;
  // Columns first, since the refresh shows, hides and sorts them by name. The resizing comes last
  // because the widths depend on the students then listed.
  f->DefinirColonnes();
  switch (GenreCourant()) {
    case 3: RafraichirElevesDesClasses(); break;
    case 4: RafraichirElevesDesGroupes(); break;
    default:
      f->Lignes.clear();
      f->ListeEleve->FixerNombreLignes(0, 0);
      break;
  }
  RetaillerAffichage();
}

void RafraichirElevesDesClasses() {
  if (FicheAffichageEleve != nullptr) RafraichirEleves(AffichageClasses);
}

void RafraichirElevesDesGroupes() {
  if (FicheAffichageEleve != nullptr) RafraichirEleves(AffichageGroupes);
}

void RetaillerAffichageEleves() {
  TFicheAffichageEleve* f = FicheAffichageEleve;
  if (f == nullptr || !f->Affichee) return;
  const std::size_t c = Classe();
  // The view keeps its width class: the resource list beside it keeps every column in view.
  AppliquerRegleDisposition(ProfesseurCourant == 1 ? LargeursVueProf[c] : LargeursVue[c]);
  f->PanelEleve->setGeometry(0, 0, std::max(0, LargeurZoneDroite - 10), std::max(0, HauteurUtile - 30));
  // The columns are widened before anything is measured, because the window and the list are sized
  // from the resulting total. The amount taken off leaves room for the scroll bar and the borders.
  f->ElargirColonnes(f->PanelEleve->width() - LargeurDefilement - 12);
  const int32_t colonnes = f->ListeEleve->LargeurTotale();
  const int32_t largeur = colonnes + LargeurDefilement + 12;
  const int32_t panneau = f->PanelEleve->width();
  const int32_t hauteur = std::max(0, f->PanelEleve->height() - 2);
  // Centred when it fits, else from the left edge and cut to the panel. With a panel of 800,
  // columns of 500 and a scroll bar of 17, the window is 529 wide and starts at 138.
  if (largeur <= panneau)
    f->PanelFenetreEleve->setGeometry(std::max(0, (panneau - colonnes - LargeurDefilement - 7) / 2), 0, largeur, hauteur);
  else
    f->PanelFenetreEleve->setGeometry(0, 0, std::max(0, panneau - 10), hauteur);
  const int32_t interieur = f->PanelFenetreEleve->width();
  f->PanelTitreEleve->setGeometry(0, 1, interieur, 20);
  f->PanelListeEleve->setGeometry(0, 24, std::min(interieur, colonnes + LargeurDefilement + 2), std::max(0, hauteur - 24));
  RetaillerListeRessource();
}

// Does nothing unless exactly one class or group is selected, since the students need a single
// target. The refresh is done once, after the whole batch.
void AjouterElevesSelectionnes(const std::vector<uint32_t>& Eleves) {
  const uint8_t genre = GenreCourant();
  const TypeTableauIndices& s = Ressources();
  if (genre == 0 || s.Nombre != 1 || TableEleves == nullptr) return;
  // Copied out of the live selection, so every student of the batch joins the same target whatever
  // happens to the selection meanwhile.
  const uint32_t cible = s[1];
  for (uint32_t e : Eleves) {
    if (genre == AffichageGroupes) {
      AjouterRelationGroupeEleve(e, cible);
      continue;
    }
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    AllerAEnregistrement(TableEleves, e);
    if (StatutTable != StatutTrouve) continue;
    // Both conditions are needed to refuse: a student with grades but no class may join, and so
    // may one with a class and no grades. A refusal skips that student and the rest go on.
    if (TableEleves->Annees[1].Classe != 0 && NombreNotesDeLEleve() > 0) {
      AfficherMessage(true,
                      Traduire("EcnEleveLEleve", "L'élève ") + TableEleves->Nom.EnQString() + u' ' +
                          Traduire("EcnEleveChangerNotes", "ne peut changer de classe car il a déjà des notes."),
                      QString(), GenreAlerte, Boutons({BoutonOK}));
      continue;
    }
    ChangerClasseEleve(e, cible, false);
  }
  RafraichirAffichageEleves(0);
  RafraichirListeCourante();
}

bool AjouterElevesChoisis(TVekStringList* L) {
  if (FicheSelection == nullptr || !ChoisirElevesSelection(L)) return false;
  // The chosen numbers are all copied from the pick list before any student is added; a number of
  // zero or less marks the end of the choice.
  std::vector<uint32_t> eleves;
  for (uint32_t i = 1;; ++i) {
    const int32_t n = FicheSelection->NumeroSelectionne(i);
    if (n <= 0) break;
    eleves.push_back(static_cast<uint32_t>(n));
  }
  AjouterElevesSelectionnes(eleves);
  return true;
}

// Leaves the student current without a guard, as that is its purpose. The rows are sorted because
// they may have been selected in any order: with 7, 2 and 5 selected, n = 2 gives row 5.
bool PositionnerEleveAffichage(int32_t n) {
  TFicheAffichageEleve* f = FicheAffichageEleve;
  if (f == nullptr || n < 1 || static_cast<uint32_t>(n) > f->ListeEleve->NombreLignesSelectionnees()) return false;
  std::vector<uint32_t> lignes;
  for (uint32_t i = 1; i <= f->ListeEleve->NombreLignesSelectionnees(); ++i) lignes.push_back(f->ListeEleve->LigneSelectionnee(i));
  std::sort(lignes.begin(), lignes.end());
  return AllerLigne(static_cast<int32_t>(lignes[static_cast<std::size_t>(n - 1)]));
}

namespace {

// First means the smallest record number, not the highest row on screen: a selection of 12, 4, 9
// gives 4. It is 0 for an empty selection, which both removals treat as nothing to do.
uint32_t PremierEleveSelectionne() {
  const TypeTableauIndices& s = DescripteursListesRessources[5].Selection;
  uint32_t premier = 0;
  for (uint32_t i = 1; i <= s.Nombre; ++i)
    if (premier == 0 || s[i] < premier) premier = s[i];
  return premier;
}

}  // namespace

// Goes through all the relations and collects those linking the student to a selected group. The
// deletion comes after the scan, once the guard has put the position back, so the scan never runs
// over records being deleted. False means no link was found or the deletion did not succeed.
bool RetirerEleveDesGroupesSelectionnes() {
  const uint32_t eleve = PremierEleveSelectionne();
  const TypeTableauIndices& groupes = DescripteursListesRessources[4].Selection;
  if (eleve == 0 || TableRelationsGroupeEleve == nullptr || groupes.Nombre == 0) return false;
  TypeTableauIndices liens;
  {
    GardePosition garde(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
    PremierEnregistrement(TableRelationsGroupeEleve, 0);
    while (StatutTable > 0) {
      if (TableRelationsGroupeEleve->Eleve == eleve && ContientElement(TableRelationsGroupeEleve->Groupe, groupes))
        AjouterElement(NumeroEnregistrement(TableRelationsGroupeEleve), liens);
      EnregistrementSuivant(TableRelationsGroupeEleve, 0);
    }
  }
  return liens.Nombre > 0 && SupprimerSelectionRelationsGroupeEleve(liens);
}

// Works like the removal from groups, but only on memberships still open: those already ended stay
// as they are. Without any open one the removal is not even called.
bool RetirerEleveDesClassesSelectionnees() {
  const uint32_t eleve = PremierEleveSelectionne();
  const TypeTableauIndices& classes = DescripteursListesRessources[3].Selection;
  if (eleve == 0 || TableRelationsClasseEleve == nullptr || classes.Nombre == 0) return false;
  TypeTableauIndices appartenances;
  {
    GardePosition garde(EmpilerPositionRelationsClasseEleve, DepilerPositionRelationsClasseEleve);
    PremierEnregistrement(TableRelationsClasseEleve, 0);
    while (StatutTable > 0) {
      // The open memberships only.
      if (TableRelationsClasseEleve->Eleve == eleve && ContientElement(TableRelationsClasseEleve->Classe, classes) &&
          TableRelationsClasseEleve->Fin > 1e18)
        AjouterElement(NumeroEnregistrement(TableRelationsClasseEleve), appartenances);
      EnregistrementSuivant(TableRelationsClasseEleve, 0);
    }
  }
  return appartenances.Nombre > 0 && RetirerSelectionElevesDeLeurClasse(appartenances);
}
