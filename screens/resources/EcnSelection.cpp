/*
 * Runs the modal popup in which the user picks subjects, teachers, classes, students, periods or
 * lines supplied by the caller. A Choisir function sets the columns, RemplirSelection writes one
 * row per choice into the temporary table TableSelection, and AfficherSelection sizes the popup
 * and waits for the answer. The table's first index sorts visible rows by key, so the list's row
 * numbers are positions in that index, and AllerALigne makes a row current for drawing and
 * validation. ReglagesSelection keeps the filter boxes of each kind between openings. The chosen
 * rows stay in the popup and its table for the caller to read after mrOk.
 */
#include "EcnSelection.h"

#include "AjustementTexte.h"

#include "AllerEnregistrement.h"
#include "EcnOnglets.h"
#include "Interaction.h"
#include "KalClasse.h"
#include "KalDonneesProfesseur.h"
#include "KalEleve.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalNiveau.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "Traduc.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include <QDate>

#include <map>
#include <set>
#include <utility>

// The pointer is both the table and the buffer of its current row, so reading a field requires a
// move to the row first. It is null until the first fill and again once the popup is destroyed.
TypeLigneSelection* TableSelection = nullptr;
// One entry per kind, 0 to 12; RemplirSelection turns higher kinds into 0, so FGenre can index it
// directly.
std::array<ReglageSelection, 13> ReglagesSelection;

namespace {

// Frame and caption of the popup as its size rule counts them.
constexpr int32_t CadrePopup = 3;
constexpr int32_t TitrePopup = 19;
constexpr int32_t HauteurLigneSelection = 17;

// Starts from an empty table at each fill. Index 1 gives the display order, index 2 finds a record
// number and index 3 follows the keys whether or not the rows are visible.
void CreerTableSelection() {
  if (TableSelection != nullptr) DetruireTable(TableSelection);
  CreerTable(TableSelection, 0, 3);
  auto* t = TableSelection;
  DefinirIndex(t, 1, 3, true);
  // The reversed comparison puts visible rows before hidden ones, so rows 1 to n of the list are
  // the first n positions of the index.
  DefinirCle(t, 1, 1, &t->Visible, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 1, 2, &t->Cle, 4, ComparaisonEntiersLongs);
  // Settles ties between equal keys, as for the services of kind 11, which share a single key.
  DefinirCle(t, 1, 3, &t->Numero, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 1, false);
  DefinirCle(t, 2, 1, &t->Numero, 4, ComparaisonCardinaux);
  DefinirIndex(t, 3, 1, false);
  DefinirCle(t, 3, 1, &t->Cle, 4, ComparaisonEntiersLongs);
}

// The trim removes the joining space when one of the names is empty, and yields an empty text for
// a nameless record.
QString NomProfesseur(uint32_t p) {
  if (!Aller(TableProfesseurs, p)) return {};
  return (TableProfesseurs->Nom.EnQString() + u' ' + TableProfesseurs->Prenom.EnQString()).trimmed();
}

// Gives the text of a row from its kind and record number; kinds without a case give an empty
// text. Except for services, it moves the current record of the table it reads.
QString NomElement(uint8_t Genre, int32_t Numero) {
  const auto n = static_cast<uint32_t>(Numero);
  switch (Genre) {
    case 1: return Aller(TableNiveaux, n) ? TableNiveaux->Nom.EnQString() : QString();
    case 2: return Aller(TableMatieres, n) ? TableMatieres->Libelle.EnQString() : QString();
    case 3: return Aller(TableMetaMatieres, n) ? TableMetaMatieres->Nom.EnQString() : QString();
    case 4: return Aller(TableSousMatieres, n) ? TableSousMatieres->Libelle.EnQString() : QString();
    case 11: {
      if (n == 0 || TableServices == nullptr) return Traduire("EcnSelectionAucun", QStringLiteral("Aucun"));
      // The current service must survive the drawing of the rows: ProduireLignes takes the class
      // from it for kinds 11 and 12.
      GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
      AllerAEnregistrement(TableServices, n);
      QString t;
      if (StatutTable == StatutTrouve) LibelleService(t);
      return t;
    }
    case 5:
    case 6: return NomProfesseur(n);
    case 7: return Aller(TableGroupes, n) ? TableGroupes->Nom.EnQString() : QString();
    case 8: return Aller(TableClasses, n) ? TableClasses->Nom.EnQString() : QString();
    case 12: return Aller(TablePeriodes, n) ? TablePeriodes->Nom.EnQString() : QString();
    default: return {};
  }
}

}  // namespace

// Teachers, groups and classes start limited to the extracts. Kind 9 offers the same box unticked
// plus the classes/groups choice, and kind 6 offers the box for all teachers.
void InitialiserReglagesSelection() {
  ReglagesSelection = {};
  for (uint8_t g : {5, 7, 8}) {
    ReglagesSelection[g].AfficherExtrait = 1;
    ReglagesSelection[g].Extrait = 1;
  }
  ReglagesSelection[6].AfficherTousProfs = 1;
  ReglagesSelection[9].AfficherExtrait = 1;
  ReglagesSelection[9].AfficherRadios = 1;
}

// Computes the popup's rectangle, column widths and list height from sizes alone, without touching
// a widget. The height is settled first, because it decides whether a scroll bar widens the
// window.
GeometrieSelection CalculerGeometrieSelection(const ParametresTailleSelection& P) {
  GeometrieSelection g;
  // A short list still gets the height of 8 rows. Each row counts one extra pixel for its line, so
  // 8 rows of 17 take 144.
  const int32_t lignes = std::max(P.NombreLignes, 8);
  const int32_t nouveau = P.Nouveau ? HauteurNouveau : 0;
  int32_t hauteur = 2 * P.CadreHauteur + P.HauteurCoches + lignes * (P.HauteurLigne + 1) + HauteurPanneauBoutons +
                    nouveau + P.HauteurTitre + 8;
  // An anchored popup starts 12 pixels above the control; without an anchor it is centred
  // vertically.
  int32_t haut = P.Ancre.top() > 0 ? P.Ancre.top() - 12 : (P.HauteurEcran - hauteur) / 2;
  const int32_t deuxTiers = P.HauteurEcran * 2 / 3;
  // Only a popup that is both taller than two thirds of the screen and too low is cut. On a screen
  // 900 high, a popup of 700 at 400 cannot keep 600 either (400 + 600 > 900), so it gets 900 - 400
  // - 10 = 490.
  if (hauteur > deuxTiers && haut + hauteur > P.HauteurEcran) {
    if (haut + deuxTiers <= P.HauteurEcran)
      hauteur = deuxTiers;
    else
      hauteur = P.HauteurEcran - haut - 10 > 150 ? P.HauteurEcran - haut - 10 : 90;
  }
  // Catches what still overflows, such as the floor of 90: at top 860 on a screen 900 high, 950 is
  // too low and the popup moves to (900 - 90) / 2 = 405.
  if (haut + hauteur > P.HauteurEcran) haut = (P.HauteurEcran - hauteur) / 2;

  g.Largeurs = P.Largeurs;
  int32_t largeur = 0;
  for (int32_t l : g.Largeurs) largeur += l + 1;
  // The last column takes up the missing width. A single column of 170 counts 171 with its line,
  // so it grows by 29 to 199 and the total becomes 200.
  if (largeur < 200 && P.Elargir && !g.Largeurs.empty()) {
    g.Largeurs.back() += 200 - largeur;
    largeur = 200;
  }
  g.HauteurListe = hauteur - HauteurPanneauBoutons - P.HauteurCoches - nouveau - P.HauteurTitre - 10;
  // The scroll bar's width is added after the widening, so the columns keep their full width
  // beside it.
  g.Defilement = g.HauteurListe < P.NombreLignes * P.HauteurLigne;
  if (g.Defilement) largeur += P.LargeurDefilement;
  const int32_t largeurFenetre = largeur + 2 * P.CadreLargeur + 4;

  int32_t gauche = (P.LargeurEcran - largeurFenetre) / 2;
  // A left edge of 0 counts as no anchor, and the popup stays centred. Otherwise it goes to the
  // right of the control, or to its left when the right side lacks room. On a screen 1000 wide, a
  // popup of 210 for a control at 700 and 100 wide would reach 1010, so it starts at 490.
  if (P.Ancre.left() != 0) {
    const int32_t droite = P.Ancre.left() + P.Ancre.width();
    if (droite + largeurFenetre < P.LargeurEcran)
      gauche = droite;
    else if (P.Ancre.left() - largeurFenetre > 0)
      gauche = P.Ancre.left() - largeurFenetre;
  }
  g.Fenetre = QRect(gauche, haut, largeurFenetre, hauteur);
  return g;
}

// Creates the popup once, hidden, with its filters, list and buttons. The columns are left to each
// Choisir function, and the texts and states of the filters to DisposerCoches.
TFicheSelection::TFicheSelection(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FicheSelection"));
  setWindowTitle(QStringLiteral("Sélectionner"));
  QFont f(QStringLiteral("Arial"));
  f.setBold(true);
  setFont(f);
  PanelCheckBox = new QWidget(this);
  PanelCheckBox->setAutoFillBackground(true);
  QPalette gris = PanelCheckBox->palette();
  gris.setColor(QPalette::Window, QColor(128, 128, 128));
  PanelCheckBox->setPalette(gris);
  CheckBoxExtrait = new QCheckBox(QStringLiteral("Uniquement les extraits"), PanelCheckBox);
  RBClasses = new QRadioButton(QStringLiteral("Classes"), PanelCheckBox);
  RBGroupes = new QRadioButton(QStringLiteral("Groupes"), PanelCheckBox);
  RBClasses->setChecked(true);
  CheckBoxTousLesProfs = new QCheckBox(QStringLiteral("Tous les professeurs"), PanelCheckBox);
  PanelNouveau = new QPushButton(QStringLiteral("Nouveau"), this);
  ListeSelection = new TVekStringList(this);
  ListeSelection->setObjectName(QStringLiteral("ListeSelection"));
  ListeSelection->SetFixedRows(0);
  ListeSelection->SetFixedCols(0);
  ListeSelection->SetDefaultRowHeight(HauteurLigneSelection);
  ListeSelection->SetScrollBars(ssVertical);
  ListeSelection->SetVekOptions(AvecModification);
  ListeSelection->SetOptions(goHorzLine);
  PanelBoutons = new QWidget(this);
  PanelBoutons->setAutoFillBackground(true);
  QPalette argent = PanelBoutons->palette();
  argent.setColor(QPalette::Window, QColor(192, 192, 192));
  PanelBoutons->setPalette(argent);
  BoutonAnnuler = new QPushButton(Traduire("FicSelecBtnAnnuler", QStringLiteral("Annuler")), PanelBoutons);
  BoutonValider = new QPushButton(Traduire("FicSelecBtnValider", QStringLiteral("Valider")), PanelBoutons);
  // Keeps Qt from making either button the default by itself; ListeSelectionSurSelection does it
  // for Valider once the selection is acceptable.
  for (QPushButton* b : {BoutonAnnuler, BoutonValider}) b->setAutoDefault(false);
  connect(BoutonValider, &QPushButton::clicked, this, [this] { BoutonValiderClick(); });
  connect(BoutonAnnuler, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(static_cast<QPushButton*>(PanelNouveau), &QPushButton::clicked, this, [this] {
    if (!FActionNouveau) return;
    // The action may open a dialog of its own (losing the activation to it is no click
    // elsewhere) and refill the popup, which replaces the action: it runs from a copy.
    const std::function<void()> action = FActionNouveau;
    const bool enCours = std::exchange(FEnCours, false);
    action();
    // Restored only after the action, so that changeEvent ignores the loss of activation
    // meanwhile.
    FEnCours = enCours;
    if (isVisible()) activateWindow();
  });
  // Runs when the user changes a filter: it stores the boxes in the settings of the kind, where
  // the next opening finds them, and then produces the rows again from those settings.
  auto rechoisir = [this] {
    ReglageSelection& r = ReglagesSelection[FGenre];
    r.Extrait = CheckBoxExtrait->isChecked() ? 1 : 0;
    r.TousProfs = CheckBoxTousLesProfs->isChecked() ? 1 : 0;
    r.Groupes = RBGroupes->isChecked() ? 1 : 0;
    ProduireLignes();
    // The selected row numbers belonged to the previous rows, so they are dropped and Valider is
    // disabled until a new choice.
    ListeSelection->ViderSelection();
    FNombreLignes = NombreLignesSelection();
    ListeSelection->FixerNombreLignes(FNombreLignes, 0);
    BoutonValider->setEnabled(false);
    // With false the popup keeps its place and height while the user works in it; only the width
    // follows the new rows.
    CalculTailleFenetre(false);
    ListeSelection->setFocus();
  };
  connect(CheckBoxExtrait, &QCheckBox::clicked, this, rechoisir);
  connect(CheckBoxTousLesProfs, &QCheckBox::clicked, this, rechoisir);
  connect(RBClasses, &QRadioButton::clicked, this, rechoisir);
  connect(RBGroupes, &QRadioButton::clicked, this, rechoisir);
  ListeSelection->SurSelection = [this](TVekCustomList*) { ListeSelectionSurSelection(); };
  // An edit request on a row stands for a validation when Valider is enabled, and the false result
  // goes with it because the cells hold nothing to edit.
  ListeSelection->SurRequeteModification = [this](TVekCustomList*, TListCoord) {
    if (BoutonValider->isEnabled()) BoutonValiderClick();
    return false;
  };
  ListeSelection->SurParseur = [this](TVekCustomList*, const QString& Texte) {
    return FCorrespondance ? FCorrespondance(Texte) : NombreLignesSelection();
  };
  hide();
}

// Resets the global pointer, which the functions of this unit test before using the table.
TFicheSelection::~TFicheSelection() {
  if (TableSelection != nullptr) DetruireTable(TableSelection);
  TableSelection = nullptr;
}

// Counts the visible rows by walking index 1 up to the first hidden one. With 3 visible headings
// and 40 hidden students it stops at position 4 and returns 3. The walk moves the current row, so
// a caller that needs one must call AllerALigne afterwards.
int32_t TFicheSelection::NombreLignesSelection() const {
  if (TableSelection == nullptr) return 0;
  const int32_t n = static_cast<int32_t>(NombreEnregistrements(TableSelection));
  PremierEnregistrement(TableSelection, 1);
  int32_t position = 0;
  while (StatutTable > 0) {
    ++position;
    if (TableSelection->Visible == 0) return position - 1;
    EnregistrementSuivant(TableSelection, 1);
  }
  return n;
}

// Makes a row, counted from 1, the current one, so that the caller can read TableSelection's
// fields. The limit is the total number of rows, hidden ones included; false means there is no
// such row.
bool TFicheSelection::AllerALigne(int32_t Ligne) const {
  if (TableSelection == nullptr || Ligne < 1 || Ligne > static_cast<int32_t>(NombreEnregistrements(TableSelection)))
    return false;
  AllerAPosition(TableSelection, 1, static_cast<uint32_t>(Ligne));
  return StatutTable > 0;
}

// Gives the record number of the n-th selected row, counted from 1, or 0 when n exceeds the
// selection.
int32_t TFicheSelection::NumeroSelectionne(uint32_t n) const {
  if (n < 1 || n > ListeSelection->NombreLignesSelectionnees()) return 0;
  return AllerALigne(static_cast<int32_t>(ListeSelection->LigneSelectionnee(n))) ? TableSelection->Numero : 0;
}

void TFicheSelection::Inserer(uint8_t Genre, int32_t Numero, int32_t Cle, bool Element, bool Visible,
                              bool Selectionnable, bool Marque) {
  // The buffer still holds the last row visited; clearing it keeps old values out of the new
  // record. The table must already have been created.
  std::memset(static_cast<void*>(TableSelection), 0, sizeof(TypeLigneSelection));
  TableSelection->Selectionnable = Selectionnable ? 1 : 0;
  TableSelection->EstElement = Element ? 1 : 0;
  TableSelection->Visible = Visible ? 1 : 0;
  TableSelection->Marque = Marque ? 1 : 0;
  TableSelection->Numero = Numero;
  TableSelection->Genre = Genre;
  TableSelection->Cle = Cle;
  AjouterEnregistrement(TableSelection);
}

// Rebuilds the table for the current kind and its filters. The kinds that list a whole table go
// through parNom, which differs only by name, filter and kind of row; the others insert their rows
// themselves.
void TFicheSelection::ProduireLignes() {
  CreerTableSelection();
  const ReglageSelection& r = ReglagesSelection[FGenre];
  // Rows in name order; the first of the order is the table's reserved record.
  auto parNom = [this](auto* Table, auto Nom, uint8_t Genre, bool Element, auto Filtre) {
    const std::vector<uint32_t> ordre = EnregistrementsParNom(Table, Nom);
    int32_t position = 0;
    for (uint32_t n : ordre) {
      // The position counts the filtered-out records too, so a record's key does not depend on the
      // filters, only on its place in name order.
      ++position;
      // The filter and the name function read the table's buffer, so the record must be loaded
      // before they run.
      AllerAEnregistrement(Table, n);
      // The reserved record has no name and leads the order.
      const bool reserve = position == 1 && Nom(*Table).trimmed().isEmpty();
      if (reserve && !FPremiereLigne) continue;
      if (!reserve && !Filtre(*Table)) continue;
      // Key 0 puts the reserved row first, and the drawing recognises it by that key. For other
      // rows the third subject gets key 3 and the third teacher 300000.
      Inserer(Genre, static_cast<int32_t>(n), reserve ? 0 : Genre >= 5 ? position * 100000 : position, Element);
    }
  };
  auto nomProf = [](const TypeProfesseur& p) { return p.Nom.EnQString() + u' ' + p.Prenom.EnQString(); };
  auto nomClasse = [](const TypeClasse& c) { return c.Nom.EnQString(); };
  auto nomGroupe = [](const TypeGroupe& g) { return g.Nom.EnQString(); };
  const bool extraits = r.Extrait != 0;
  switch (FGenre) {
    case 1:
      parNom(TableNiveaux, [](const TypeNiveau& n) { return n.Nom.EnQString(); }, 1, false,
             [](const TypeNiveau&) { return true; });
      break;
    case 2:
      parNom(TableMatieres, [](const TypeMatiere& m) { return m.Libelle.EnQString(); }, 2, false,
             [](const TypeMatiere&) { return true; });
      break;
    case 3:
      parNom(TableMetaMatieres, [](const TypeMetaMatiere& m) { return m.Nom.EnQString(); }, 3, false,
             [](const TypeMetaMatiere&) { return true; });
      break;
    case 4: {
      const uint32_t matiere = MatiereCourante;
      FPremiereLigne = true;  // sub-subjects have no reserved record
      parNom(TableSousMatieres, [](const TypeSousMatiere& m) { return m.Libelle.EnQString(); }, 4, false,
             [matiere](const TypeSousMatiere& m) { return m.Matiere == matiere && m.Supprimee == 0; });
      break;
    }
    case 5:
      parNom(TableProfesseurs, nomProf, 5, true, [extraits](const TypeProfesseur& p) { return !extraits || p.Extrait; });
      break;
    case 6: {
      // With all teachers asked for, the class plays no part and the list matches kind 5, apart
      // from the kind written in the rows.
      if (r.TousProfs != 0) {
        parNom(TableProfesseurs, nomProf, 6, true,
               [extraits](const TypeProfesseur& p) { return !extraits || p.Extrait; });
        break;
      }
      // The teachers of the services of the class selected first in the current list.
      std::set<uint32_t> profs;
      const TypeTableauIndices& sel = DescripteursListesRessources[ListeRessourceCourante].Selection;
      // Selections count from 1. Without a selected class the set stays empty, so that only the
      // reserved row can appear.
      if (sel.Nombre > 0 && Aller(TableClasses, sel[1])) {
        ParcourirServicesDeLaClasse(
            [](void* d) {
              // A teacher can hold several services in the class; the set keeps the number once.
              static_cast<std::set<uint32_t>*>(d)->insert(TableServices->Professeur);
              return false;
            },
            &profs, true);
      }
      parNom(TableProfesseurs, nomProf, 6, true, [&profs, extraits](const TypeProfesseur&) {
        // Works because parNom has just made the tested teacher the current record.
        const uint32_t n = NumeroEnregistrement(TableProfesseurs);
        return profs.count(n) > 0 && (!extraits || TableProfesseurs->Extrait);
      });
      break;
    }
    case 7:
      parNom(TableGroupes, nomGroupe, 7, true, [extraits](const TypeGroupe& g) { return !extraits || g.Extrait; });
      break;
    case 8:
      parNom(TableClasses, nomClasse, 8, true, [extraits](const TypeClasse& c) { return !extraits || c.Extraite; });
      break;
    case 9:
      // The rows carry kind 7 or 8, not 9, so the text and the caller can tell a group from a
      // class.
      if (r.Groupes != 0)
        parNom(TableGroupes, nomGroupe, 7, true, [extraits](const TypeGroupe& g) { return !extraits || g.Extrait; });
      else
        parNom(TableClasses, nomClasse, 8, true, [extraits](const TypeClasse& c) { return !extraits || c.Extraite; });
      break;
    case 11: {
      // The services without group of the current service's class, under one key.
      if (TableServices == nullptr || TableClasses == nullptr) break;
      const uint32_t classe = TableServices->Classe;
      const std::vector<uint32_t> classes = EnregistrementsParNom(TableClasses, [](const TypeClasse& c) { return c.Nom.EnQString(); });
      const auto position = std::find(classes.begin(), classes.end(), classe);
      // A class in second place by name gives 200000. The rows share this key, so they are ordered
      // by record number, the "Aucun" row with its 0 first.
      const int32_t cle = static_cast<int32_t>(position - classes.begin() + 1) * 100000;
      if (FPremiereLigne) Inserer(11, 0, cle);
      // The numbers are collected under the guard and inserted afterwards, once the current
      // service is restored.
      std::vector<uint32_t> services;
      {
        GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
        ParcourirServicesDeSaClasse(
            [](void* d) {
              static_cast<std::vector<uint32_t>*>(d)->push_back(NumeroEnregistrement(TableServices));
              return false;
            },
            &services);
      }
      for (uint32_t sv : services) Inserer(11, static_cast<int32_t>(sv), cle);
      break;
    }
    case 12: {
      if (TableServices == nullptr || !Aller(TableClasses, TableServices->Classe)) break;
      // The class of the current service decides which calendar periods are offered: records 1 to
      // 3 for type 1, 4 and 5 for type 2, 6 for type 3. Another type leaves only the free periods.
      const uint8_t type = TableClasses->TypeNotation;
      std::vector<int32_t> periodes;
      if (type == 1) periodes = {1, 2, 3};
      if (type == 2) periodes = {4, 5};
      if (type == 3) periodes = {6};
      int32_t cle = 0;
      // The running key keeps the calendar periods in this order and places the free ones after
      // them.
      for (int32_t p : periodes) Inserer(12, p, cle++);
      if (TablePeriodes != nullptr) {
        std::vector<int32_t> speciales;
        PremierEnregistrement(TablePeriodes, 3);
        // Index 3 lists the free periods first, so the walk can stop at the first one that is not
        // free.
        while (StatutTable > 0 && TablePeriodes->Libre != 0) {
          speciales.push_back(static_cast<int32_t>(NumeroEnregistrement(TablePeriodes)));
          EnregistrementSuivant(TablePeriodes, 3);
        }
        for (int32_t p : speciales) Inserer(12, p, cle++);
      }
      break;
    }
    case 10: ProduireEleves(); break;
    default: break;  // kind 0: the caller inserts its rows
  }
}

// Lists the students that can be added to the class or group being edited, under one heading per
// class. The headings are visible and the students under them hidden until BasculerEntete opens
// their class. From a class, the students without a class come first and are visible at once.
void TFicheSelection::ProduireEleves() {
  const bool depuisGroupe = ListeRessourceCourante == 4;
  // List 3 is the classes and list 4 the groups; from another list the table stays empty.
  if ((ListeRessourceCourante != 3 && !depuisGroupe) || TableEleves == nullptr || TableClasses == nullptr) return;
  const TypeTableauIndices& sel = DescripteursListesRessources[ListeRessourceCourante].Selection;
  // The class or group being edited.
  const uint32_t editee = sel.Nombre > 0 ? sel[1] : 0;
  // Without a group there is nothing to compare with, whereas from a class the other students can
  // still be listed.
  if (depuisGroupe && editee == 0) return;
  // The separator character keeps last name and first names apart in the sort text.
  const std::vector<uint32_t> eleves =
      EnregistrementsParNom(TableEleves, [](const TypeEleve& e) { return e.Nom.EnQString() + QChar(1) + e.Prenoms.EnQString(); });
  // A teacher under the hide option picks among the students his screens show him.
  const TElevesVus vus;
  std::map<uint32_t, int32_t> positions;
  int32_t cle = 0;
  for (uint32_t e : eleves) {
    // C++17 evaluates the right side first, so size() does not yet count the new entry and the
    // first student gets 1. Students who will not be listed are numbered too.
    positions[e] = static_cast<int32_t>(positions.size()) + 1;
    if (depuisGroupe || !vus.Contient(e)) continue;
    AllerAEnregistrement(TableEleves, e);
    // Students with no class get keys 1, 2, 3 and so on, below the first possible heading key of
    // 10000.
    if (TableEleves->Annees[1].Classe == 0) Inserer(10, static_cast<int32_t>(e), ++cle);
  }
  // The students in each class today.
  std::map<uint32_t, std::vector<uint32_t>> membres;
  if (TableRelationsClasseEleve != nullptr) {
    const TypeDate aujourdhui = DateVersJours(QDate::currentDate());
    PremierEnregistrement(TableRelationsClasseEleve, 0);
    while (StatutTable > 0) {
      // A membership that ends today still counts; one that ended yesterday does not.
      if (TableRelationsClasseEleve->Fin >= aujourdhui && vus.Contient(TableRelationsClasseEleve->Eleve))
        membres[TableRelationsClasseEleve->Classe].push_back(TableRelationsClasseEleve->Eleve);
      EnregistrementSuivant(TableRelationsClasseEleve, 0);
    }
  }
  const std::vector<uint32_t> classes = EnregistrementsParNom(TableClasses, [](const TypeClasse& c) { return c.Nom.EnQString(); });
  if (!depuisGroupe) {
    int32_t position = 0;
    for (uint32_t c : classes) {
      ++position;
      AllerAEnregistrement(TableClasses, c);
      // Skips the nameless record, the class being edited and, for a teacher whose view is
      // limited, the classes that are not visible.
      if (TableClasses->Nom.Longueur == 0 || c == editee || (vus.Masque() && TableClasses->Visible == 0)) continue;
      // Headings are 10000 apart and a student's key adds his rank in name order. Under the second
      // class, heading 20000, the student of rank 37 gets 20037. Ranks must stay below 10000 to
      // remain under their own heading.
      const int32_t entete = position * 10000;
      // A heading is neither an element nor selectable; its students start hidden.
      Inserer(8, static_cast<int32_t>(c), entete, false, true, false);
      for (uint32_t e : membres[c]) Inserer(10, static_cast<int32_t>(e), entete + positions[e], true, false);
    }
    return;
  }
  // From a group: the classes that have students in it come first, marked, in record order;
  // each lists its students of today who are not in the group yet.
  std::set<uint32_t> dansLeGroupe;
  if (TableRelationsGroupeEleve != nullptr) {
    GardePosition garde(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
    PremierEnregistrement(TableRelationsGroupeEleve, 0);
    while (StatutTable > 0) {
      if (TableRelationsGroupeEleve->Groupe == editee) dansLeGroupe.insert(TableRelationsGroupeEleve->Eleve);
      EnregistrementSuivant(TableRelationsGroupeEleve, 0);
    }
  }
  std::set<uint32_t> marquees;
  // One member of the group among a class's current students is enough to mark the class.
  for (const auto& [classe, liste] : membres)
    if (std::any_of(liste.begin(), liste.end(), [&](uint32_t e) { return dansLeGroupe.count(e) > 0; }))
      marquees.insert(classe);
  // The set is sorted by record number, which gives the marked classes their order; the others
  // follow in name order.
  std::vector<uint32_t> ordre(marquees.begin(), marquees.end());
  for (uint32_t c : classes)
    if (marquees.count(c) == 0) ordre.push_back(c);
  int32_t rang = 0;
  for (uint32_t c : ordre) {
    AllerAEnregistrement(TableClasses, c);
    if (StatutTable != StatutTrouve || TableClasses->Nom.Longueur == 0 || (vus.Masque() && TableClasses->Visible == 0))
      continue;
    // The rank grows only for the classes kept, and it replaces the name position so that the
    // marked classes stay on top.
    const int32_t entete = ++rang * 10000;
    // The row has kind 7 but holds a class record number; the student columns therefore draw
    // headings with kind 8 and do not use the row's own kind.
    Inserer(7, static_cast<int32_t>(c), entete, false, true, false, marquees.count(c) > 0);
    for (uint32_t e : membres[c])
      if (dansLeGroupe.count(e) == 0) Inserer(10, static_cast<int32_t>(e), entete + positions[e], true, false);
  }
}

// Shows or hides the students under a heading and returns the heading's row after the change, or 0
// if it is not found. A row that is not a heading is returned unchanged.
int32_t TFicheSelection::BasculerEntete(int32_t Ligne) {
  if (!AllerALigne(Ligne) || TableSelection->EstElement != 0) return Ligne;
  const int32_t debut = TableSelection->Cle;
  const int32_t numero = TableSelection->Numero;
  std::vector<uint32_t> lignes;
  std::memset(static_cast<void*>(TableSelection), 0, sizeof(TypeLigneSelection));
  TableSelection->Cle = debut + 1;
  // Searches index 3 from just after the heading: hidden rows are in it at their place, whereas
  // index 1 sets them apart. The first student's key may be well above debut + 1.
  ChercherCle(TableSelection, 3);
  while (StatutTable > 0 && TableSelection->Cle < debut + 10000 && TableSelection->EstElement != 0) {
    // The record numbers are collected before the first row is rewritten, so the walk does not
    // depend on rows being changed.
    lignes.push_back(NumeroEnregistrement(TableSelection));
    EnregistrementSuivant(TableSelection, 3);
  }
  for (uint32_t l : lignes) {
    AllerAEnregistrement(TableSelection, l);
    // The students under a heading were inserted hidden and change together, so inverting each one
    // opens or closes the whole class.
    TableSelection->Visible = TableSelection->Visible != 0 ? 0 : 1;
    ModifierEnregistrement(TableSelection);
  }
  ListeSelection->ViderSelection();
  FNombreLignes = NombreLignesSelection();
  ListeSelection->FixerNombreLignes(FNombreLignes, 0);
  // The heading is recognised by its key and number together, among the rows that are now visible.
  for (int32_t l = 1; l <= FNombreLignes; ++l)
    if (AllerALigne(l) && TableSelection->Cle == debut && TableSelection->Numero == numero) return l;
  return 0;
}

// Brings the filters in line with the settings of the kind. setChecked does not emit clicked, so
// the rows are not produced a second time.
void TFicheSelection::DisposerCoches() {
  const ReglageSelection& r = ReglagesSelection[FGenre];
  CheckBoxExtrait->setText(FGenre == 2 || FGenre == 8
                               ? Traduire("EcnSelecExtraites", QStringLiteral("Uniquement les extraites"))
                               : Traduire("EcnSelecExtraites", QStringLiteral("Uniquement les extraits")));
  CheckBoxExtrait->setVisible(r.AfficherExtrait != 0);
  CheckBoxExtrait->setChecked(r.Extrait != 0);
  RBClasses->setVisible(r.AfficherRadios != 0);
  RBGroupes->setVisible(r.AfficherRadios != 0);
  (r.Groupes != 0 ? RBGroupes : RBClasses)->setChecked(true);
  CheckBoxTousLesProfs->setVisible(r.AfficherTousProfs != 0);
  CheckBoxTousLesProfs->setChecked(r.TousProfs != 0);
}

// Prepares the popup for a kind without showing it. The columns may be set before or after, but
// the rows must be in place before AfficherSelection is called with their number.
void TFicheSelection::RemplirSelection(uint8_t Genre, std::function<void()> ActionNouveau, bool AfficherNouveau,
                                       bool PremiereLigne) {
  FGenre = Genre <= 12 ? Genre : 0;
  FActionNouveau = std::move(ActionNouveau);
  FAfficherNouveau = AfficherNouveau;
  FPremiereLigne = PremiereLigne;
  FCorrespondance = [this](const QString& Texte) {
    // The first listed element whose name is not before the typed text.
    const int32_t n = NombreLignesSelection();
    // Kinds 0 and 9 upwards have no search by name here, and an empty text has nothing to match:
    // the last row is returned.
    if (FGenre == 0 || FGenre >= 9 || Texte.isEmpty()) return n;
    for (int32_t l = 1; l <= n; ++l) {
      if (!AllerALigne(l)) break;
      const uint8_t genre = TableSelection->Genre;
      const int32_t numero = TableSelection->Numero;
      // Only as many letters as were typed are compared, without regard to case: "du" matches
      // "Dupont" because "Du" equals it.
      if (QString::compare(NomElement(genre, numero).left(Texte.size()), Texte, Qt::CaseInsensitive) >= 0) return l;
    }
    return n;
  };
  // Kind 0 gets an empty table that the caller fills itself, as ChoisirLignesSelection does.
  if (FGenre != 0)
    Patienter(Traduire("EcnSelecPatience", QStringLiteral("Sélection en cours.")), [this] { ProduireLignes(); });
  else
    CreerTableSelection();
  DisposerCoches();
  ListeSelection->ViderSelection();
  ListeSelection->FixerNombreLignes(NombreLignesSelection(), 0);
  BoutonValider->setEnabled(false);
}

// Applies the computed geometry to the window and lays out its parts from top to bottom: filters,
// "Nouveau", list, buttons. With AvecHauteur false the position and height stay as they are.
void TFicheSelection::CalculTailleFenetre(bool AvecHauteur) {
  const ReglageSelection& r = ReglagesSelection[FGenre];
  // Each filter line that is shown adds 1, the two radio buttons sharing one line; at 17 pixels a
  // line, kind 9 takes 34.
  const int lignesCoches = (r.AfficherExtrait != 0) + (r.AfficherRadios != 0) + (r.AfficherTousProfs != 0);
  ParametresTailleSelection p;
  p.Ancre = FAncre;
  p.NombreLignes = FNombreLignes;
  p.HauteurLigne = HauteurLigneSelection;
  // The widths are read from the list, so the columns must have been defined before this call.
  for (int32_t c = 0; c < ListeSelection->ColCount(); ++c) p.Largeurs.push_back(ListeSelection->ColWidths(c));
  p.Elargir = r.AfficherExtrait != 0 || r.AfficherRadios != 0;
  p.HauteurCoches = lignesCoches * 17;
  p.Nouveau = FAfficherNouveau;
  const QRect ecran = QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->geometry()
                                                                  : QRect(0, 0, 800, 800);
  p.LargeurEcran = ecran.width();
  p.HauteurEcran = ecran.height();
  p.CadreLargeur = CadrePopup;
  p.CadreHauteur = CadrePopup;
  p.HauteurTitre = TitrePopup;
  p.LargeurDefilement = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const GeometrieSelection g = CalculerGeometrieSelection(p);
  for (std::size_t c = 0; c < g.Largeurs.size(); ++c) ListeSelection->SetColWidths(static_cast<int32_t>(c), g.Largeurs[c]);
  // Without a new height, the outer one is rebuilt from the client height: 300 gives 300 + 6 + 19
  // = 325, from which hauteurClient comes back to 300.
  const int hauteur = AvecHauteur ? g.Fenetre.height() : height() + 2 * CadrePopup + TitrePopup;
  const int largeurClient = g.Fenetre.width() - 2 * CadrePopup;
  const int hauteurClient = hauteur - 2 * CadrePopup - TitrePopup;
  if (AvecHauteur) move(g.Fenetre.topLeft());
  setFixedSize(largeurClient, hauteurClient);
  const int largeur = largeurClient - 4;
  PanelCheckBox->setVisible(lignesCoches > 0);
  PanelCheckBox->setGeometry(0, 0, largeurClient, p.HauteurCoches);
  int y = 0;
  if (r.AfficherExtrait != 0) {
    CheckBoxExtrait->setGeometry(2, y, largeur - 2, 17);
    y += 17;
  }
  if (r.AfficherRadios != 0) {
    RBClasses->setGeometry(2, y, largeur / 2, 17);
    RBGroupes->setGeometry(2 + largeur / 2, y, largeur / 2, 17);
    y += 17;
  }
  if (r.AfficherTousProfs != 0) CheckBoxTousLesProfs->setGeometry(2, y, 140, 17);
  PanelNouveau->setVisible(FAfficherNouveau);
  PanelNouveau->setGeometry(0, p.HauteurCoches, largeurClient - 1, HauteurNouveau);
  const int haut = p.HauteurCoches + (FAfficherNouveau ? HauteurNouveau : 0);
  const int hauteurListe = hauteur - HauteurPanneauBoutons - p.HauteurCoches - (FAfficherNouveau ? HauteurNouveau : 0) -
                           TitrePopup - 10;
  // The height cannot go below 0, even when the filters and buttons take up the whole window.
  ListeSelection->setGeometry(2, haut, largeurClient - 4, std::max(0, hauteurListe));
  const int hautBoutons = hauteur - HauteurPanneauBoutons - TitrePopup - 8;
  // With the present constants the first value is the smaller one: the panel ends at hauteur - 27,
  // two pixels above the client's bottom edge at hauteur - 25.
  PanelBoutons->setGeometry(0, std::min(hautBoutons, hauteurClient - HauteurPanneauBoutons), largeurClient,
                            HauteurPanneauBoutons);
  BoutonAnnuler->setGeometry(2, 4, largeurClient / 2 - 4, 24);
  // The right button takes the odd pixel: for a client width of 209 the buttons are 100 and 101
  // wide.
  BoutonValider->setGeometry(largeurClient / 2 + 2, 4, largeurClient - largeurClient / 2 - 4, 24);
}

// Shows the popup and returns mrOk or mrCancel, or 0 when there was nothing to show. The rows and
// their selection remain afterwards, which lets the caller read the choice.
int32_t TFicheSelection::AfficherSelection(const QRect& Ancre, int32_t NombreLignes, bool Force,
                                           TRegleCorrespondance Correspondance, TRegleValidation Validation) {
  // For these kinds an empty list gives a message instead of a popup, unless Force is set. The
  // other kinds open empty, which for kind 9 leaves the filters within reach.
  if (NombreLignes == 0 && !Force &&
      (FGenre == 0 || FGenre == 2 || FGenre == 5 || FGenre == 6 || FGenre == 7 || FGenre == 8)) {
    AfficherMessage(true, Traduire("EcnSelecPasDElement", QStringLiteral("Pas d'élément correspondant à la sélection")),
                    QString(), GenreInformation, Boutons({BoutonOK}));
    hide();
    return 0;
  }
  ListeSelection->ViderSelection();
  FNombreLignes = NombreLignes;
  ListeSelection->FixerNombreLignes(NombreLignes, 0);
  FAncre = Ancre;
  CalculTailleFenetre(true);
  FValidation = std::move(Validation);
  // An empty rule keeps the search by name that RemplirSelection installed; a rule given here
  // replaces it until the next fill.
  if (Correspondance) FCorrespondance = std::move(Correspondance);
  BoutonValider->setEnabled(false);
  // Set only around exec, so changeEvent does not react to activation changes outside the modal
  // run.
  FEnCours = true;
  ListeSelection->setFocus();
  const int resultat = exec();
  FEnCours = false;
  hide();
  return resultat == mrOk ? mrOk : mrCancel;
}

// Reacts to each selection: it opens or closes a clicked class, keeps headings out of multiple
// selections and decides whether Valider is enabled.
void TFicheSelection::ListeSelectionSurSelection() {
  const uint32_t n = ListeSelection->NombreLignesSelectionnees();
  if (n == 0) return;
  bool valide = true;
  // A plain click on a heading toggles its class; with Ctrl held, the user is building a multiple
  // selection and the headings stay as they are.
  if (FGenre == 10 && (EtatTouchesListe & ssCtrl) == 0) {
    const auto premiere = static_cast<int32_t>(ListeSelection->LigneSelectionnee(1));
    if (AllerALigne(premiere) && TableSelection->EstElement == 0) {
      const int32_t ligne = BasculerEntete(premiere);
      // BasculerEntete has emptied the selection, so the heading is selected again at its row.
      if (ligne > 0) ListeSelection->SelectionnerLigne(static_cast<uint32_t>(ligne));
      ListeSelection->InvaliderListe();
    }
  }
  if (FGenre != 0) {
    bool melange = false;
    for (uint32_t i = 1; i <= n; ++i)
      if (AllerALigne(static_cast<int32_t>(ListeSelection->LigneSelectionnee(i))) &&
          TableSelection->Selectionnable == 0 && TableSelection->EstElement == 0)
        melange = true;
    // A heading cannot be combined with other rows, so the selection is reduced to its first row.
    if (melange && n > 1) {
      const uint32_t premiere = ListeSelection->LigneSelectionnee(1);
      ListeSelection->ViderSelection();
      ListeSelection->SelectionnerLigne(premiere);
    }
    // Tested again on what is now selected: a heading left alone disables Valider. Kind 0 skips
    // these tests, so its rows can be validated as soon as they are selected.
    for (uint32_t i = 1; i <= ListeSelection->NombreLignesSelectionnees(); ++i)
      if (AllerALigne(static_cast<int32_t>(ListeSelection->LigneSelectionnee(i))) &&
          TableSelection->Selectionnable == 0 && TableSelection->EstElement == 0)
        valide = false;
  }
  BoutonValider->setEnabled(valide);
  if (valide) {
    BoutonValider->setDefault(true);
    BoutonValider->setFocus();
  }
}

// A validation rule that returns false keeps the popup open; without a rule the choice is
// accepted.
void TFicheSelection::BoutonValiderClick() {
  if (!FValidation || FValidation()) done(mrOk);
}

// Qt calls this for Escape and for the window's close button, so both end like Annuler.
void TFicheSelection::reject() { done(mrCancel); }

void TFicheSelection::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // A click elsewhere cancels the popup.
  if (e->type() == QEvent::ActivationChange && FEnCours && isVisible() && !isActiveWindow() &&
      QApplication::activeWindow() != nullptr && QApplication::activeModalWidget() == this)
    done(mrCancel);
}

// A null control gives a null rectangle, which CalculerGeometrieSelection treats as no anchor, and
// the popup is centred.
QRect RectangleEcran(QWidget* Controle) {
  if (Controle == nullptr) return {};
  return QRect(Controle->mapToGlobal(QPoint(0, 0)), Controle->size());
}

namespace {

// Texts from NomElement in bold, with a "none" text for the reserved record.
TProcedureDessin DessinElements(const QString& Aucun) {
  // The text is captured by copy because the column outlives the call that created it. The list
  // has no fixed rows, so grid row 0 is table row 1.
  return [Aucun](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
    QPainter* p = L->Canvas();
    if (p == nullptr || FicheSelection == nullptr || !FicheSelection->AllerALigne(ARow + 1)) return;
    const bool choisie = (Etat & gdSelected) != 0;
    p->fillRect(R, choisie ? QColor(0, 0, 128) : QColor(Qt::white));
    p->setPen(choisie ? Qt::white : Qt::black);
    QFont f = p->font();
    f.setBold(true);
    // Key 0 marks the reserved row, but only for the kinds that have a "none" choice: other kinds
    // can use key 0 for an ordinary row, as the first period does.
    const bool aucun = TableSelection->Cle == 0 && (TableSelection->Genre == 5 || TableSelection->Genre == 6 ||
                                                    TableSelection->Genre == 2);
    f.setItalic(aucun);
    p->setFont(f);
    const uint8_t genre = TableSelection->Genre;
    const int32_t numero = TableSelection->Numero;
    if (aucun && !Aucun.isEmpty())
      EcrireTexteAligne(*p, R, Qt::AlignCenter, Aucun);
    else
      EcrireTexteAligne(*p, R.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, NomElement(genre, numero));
  };
}

// The subjects: a square of the subject's equivalence colour (white on the "none" row), then
// the labels.
void DefinirColonnesMatieres(TVekStringList* Liste, const QString& Aucune) {
  Liste->ViderColonnes();
  auto carre = [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
    QPainter* p = L->Canvas();
    if (p == nullptr || FicheSelection == nullptr || !FicheSelection->AllerALigne(ARow + 1)) return;
    p->fillRect(R, (Etat & gdSelected) != 0 ? QColor(0, 0, 128) : QColor(Qt::white));
    uint32_t couleur = clWhite;
    QString nom;
    // The square stays white when the subject cannot be read, as it does on the "none" row.
    if (TableSelection->Cle != 0 && Aller(TableMatieres, static_cast<uint32_t>(TableSelection->Numero)))
      CouleurNomMetaMatiere(TableMatieres->MetaMatiere, couleur, nom);
    p->fillRect(R.adjusted(3, 2, -3, -2), CouleurQt(static_cast<TCouleur>(couleur)));
  };
  Liste->AjouterColonne(QStringLiteral("1"), 30, {}, {}, carre, {}, QString());
  Liste->AjouterColonne(QStringLiteral("2"), 170, {}, {}, DessinElements(Aucune), {}, QString());
}

// The common path of the simple choosers: title, columns, rows, then the modal run. The columns
// come first because the window's width is computed from them. True means validated, and the
// caller then reads the choice from FicheSelection.
bool Choisir(QWidget* Controle, uint8_t Genre, bool PremiereLigne, const QString& Titre, int32_t Largeur,
             const QString& Aucun, const QString& TitreAnnuler = {}) {
  if (FicheSelection == nullptr) return false;
  FicheSelection->setWindowTitle(Titre);
  FicheSelection->BoutonAnnuler->setText(TitreAnnuler.isEmpty() ? Traduire("FicSelecBtnAnnuler", QStringLiteral("Annuler"))
                                                                : TitreAnnuler);
  TVekStringList* liste = FicheSelection->ListeSelection;
  if (Genre == 2) {
    DefinirColonnesMatieres(liste, Aucun);
  } else {
    liste->ViderColonnes();
    liste->AjouterColonne(QStringLiteral("1"), Largeur, {}, {}, DessinElements(Aucun), {}, QString());
  }
  FicheSelection->RemplirSelection(Genre, {}, false, PremiereLigne);
  return FicheSelection->AfficherSelection(RectangleEcran(Controle), FicheSelection->NombreLignesSelection(), false,
                                           {}, {}) == mrOk;
}

}  // namespace

// With PremiereLigne the reserved record is offered as "Aucune", and choosing it gives that
// record's number.
bool ChoisirMatiereSelection(QWidget* Controle, bool PremiereLigne) {
  return Choisir(Controle, 2, PremiereLigne, Traduire("EcnServiSelectionne", QStringLiteral("Sélectionner")), 200,
                 Traduire("EcnSelectionAucune", QStringLiteral("Aucune")));
}

bool ChoisirProfesseurSelection(QWidget* Controle) {
  return Choisir(Controle, 5, false, Traduire("EcnSelectionProfs", QStringLiteral("Professeurs")), 200,
                 Traduire("EcnSelectionAucun", QStringLiteral("Aucun")));
}

// Lists the teachers of the class selected in the current list and includes the "Aucun" row; the
// popup's own box extends the list to all teachers.
bool ChoisirProfesseurDeLaClasseSelection(QWidget* Controle, const QString& TitreAnnuler) {
  return Choisir(Controle, 6, true, Traduire("EcnSelectionProfs", QStringLiteral("Professeurs")), 200,
                 Traduire("EcnSelectionAucun", QStringLiteral("Aucun")), TitreAnnuler);
}

// The chosen row's kind, 7 or 8, tells whether its number is a group or a class.
bool ChoisirGroupeOuClasseSelection(QWidget* Controle) {
  return Choisir(Controle, 9, false,
                 Traduire("EcnSelectionGroupesOuClasses", QStringLiteral("Groupes ou classes")), 200, QString());
}

// Picks several students at once, grouped by class. It does not use Choisir, because it needs
// three columns, multiple selection and a popup that opens even without rows.
bool ChoisirElevesSelection(QWidget* Controle) {
  if (FicheSelection == nullptr) return false;
  TFicheSelection& f = *FicheSelection;
  f.setWindowTitle(Traduire("EcnSelectionEleves", QStringLiteral("Elèves")));
  f.BoutonAnnuler->setText(Traduire("EcnSelectionFermer", QStringLiteral("Fermer")));
  TVekStringList* liste = f.ListeSelection;
  liste->ViderColonnes();
  const int32_t largeurs[3] = {100, 120, 300};
  for (int c = 0; c < 3; ++c) {
    liste->AjouterColonne(QString::number(c + 1), largeurs[c], {}, {},
                          [c](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
                            QPainter* p = L->Canvas();
                            if (p == nullptr || FicheSelection == nullptr || !FicheSelection->AllerALigne(ARow + 1)) return;
                            const bool entete = TableSelection->EstElement == 0;
                            const auto n = static_cast<uint32_t>(TableSelection->Numero);
                            if (entete) {
                              // The heading's band covers the three columns, blue for a class that
                              // already has students in the group and grey for the others; its
                              // name is written in the first column only.
                              p->fillRect(R, TableSelection->Marque != 0 ? QColor(0, 0, 255) : QColor(128, 128, 128));
                              p->setPen(Qt::white);
                              if (c == 0) EcrireTexteAligne(*p, R.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, NomElement(8, static_cast<int32_t>(n)));
                              return;
                            }
                            const bool choisie = (Etat & gdSelected) != 0;
                            p->fillRect(R, choisie ? QColor(0, 0, 128) : QColor(Qt::white));
                            p->setPen(choisie ? Qt::white : Qt::black);
                            // The third column only extends the row's background.
                            if (c == 2 || !Aller(TableEleves, n)) return;
                            EcrireTexteAligne(*p, R.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                        c == 0 ? TableEleves->Nom.EnQString() : PrenomsEleve());
                          },
                          {}, QString());
  }
  // The list is shared by all the choosers, so multiple selection is switched on for this run and
  // removed just after it.
  liste->SetVekOptions(static_cast<TVekOptions>(AvecModification | AvecMultiSelec));
  f.RemplirSelection(10, {}, false, false);
  const bool ok = f.AfficherSelection(RectangleEcran(Controle), f.NombreLignesSelection(), true, {}, {}) == mrOk;
  liste->SetVekOptions(AvecModification);
  return ok;
}

// The periods offered depend on the class of the current service, so TableServices must be on it
// beforehand.
bool ChoisirPeriodeSelection(QWidget* Controle) {
  return Choisir(Controle, 12, false, QStringLiteral("Sélectionner"), 170, QString());
}

// Offers lines supplied by the caller and returns the chosen one counted from 1, 0 when cancelled
// or when there are no lines, and ChoixSansLigne when validated without a usable row.
int32_t ChoisirLignesSelection(const QRect& Ancre, const QString& Titre, const QString& TitreAnnuler,
                               const std::vector<int32_t>& Largeurs, const std::vector<QStringList>& Lignes,
                               const std::vector<TCouleur>& Couleurs, const std::vector<StyleLigneChoix>& Styles) {
  if (FicheSelection == nullptr) return 0;
  TFicheSelection& f = *FicheSelection;
  f.setWindowTitle(Titre);
  f.BoutonAnnuler->setText(TitreAnnuler.isEmpty() ? Traduire("FicSelecBtnAnnuler", QStringLiteral("Annuler"))
                                                  : TitreAnnuler);
  TVekStringList* liste = f.ListeSelection;
  liste->ViderColonnes();
  for (std::size_t c = 0; c < Largeurs.size(); ++c) {
    // The vectors are captured by reference and must outlive the modal run. Each chooser empties
    // the columns before adding its own, which discards these callbacks.
    auto donnee = [&Lignes, &Couleurs, &Styles, c](TVekStringList* L, int32_t, int32_t ARow, QRect& R,
                                                   TListVekDrawState Etat) {
      QPainter* p = L->Canvas();
      if (p == nullptr || FicheSelection == nullptr || !FicheSelection->AllerALigne(ARow + 1)) return;
      // Numero holds the line's index in Lignes, counted from 0, and not a record number.
      const auto i = static_cast<std::size_t>(TableSelection->Numero);
      if (i >= Lignes.size()) return;
      const bool choisie = (Etat & gdSelected) != 0;
      p->fillRect(R, choisie ? QColor(0, 0, 128) : QColor(Qt::white));
      // Couleurs may be shorter than Lignes; the lines beyond it are black, and a selected line is
      // white whatever its colour.
      p->setPen(choisie ? QColor(Qt::white) : i < Couleurs.size() ? CouleurQt(Couleurs[i]) : QColor(Qt::black));
      const QStringList& ligne = Lignes[i];
      // Without a style the row keeps the popup's own font.
      const StyleLigneChoix style = i < Styles.size() ? Styles[i] : StyleLigneChoix{};
      if (i < Styles.size()) {
        QFont police = L->font();
        police.setBold(style.Gras);
        police.setItalic(style.Italique);
        p->setFont(police);
      }
      // A line with fewer texts than there are columns leaves the remaining cells empty.
      EcrireTexteAligne(*p, R.adjusted(3, 0, -2, 0), (style.Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                  c < static_cast<std::size_t>(ligne.size()) ? ligne[static_cast<qsizetype>(c)] : QString());
    };
    liste->AjouterColonne(QString::number(c + 1), Largeurs[c], {}, {}, donnee, {}, QString());
  }
  // Must come before the insertions, since it replaces the table by an empty one.
  f.RemplirSelection(0, {}, false, false);
  for (std::size_t i = 0; i < Lignes.size(); ++i) {
    std::memset(static_cast<void*>(TableSelection), 0, sizeof(TypeLigneSelection));
    TableSelection->Selectionnable = 1;
    TableSelection->Visible = 1;
    TableSelection->Numero = static_cast<int32_t>(i);
    // The key repeats the index, so the lines appear in the caller's order.
    TableSelection->Cle = static_cast<int32_t>(i);
    AjouterEnregistrement(TableSelection);
  }
  // Counted again here, because RemplirSelection set the list's row count while the table was
  // still empty.
  const int32_t n = f.NombreLignesSelection();
  if (f.AfficherSelection(Ancre, n, false, {}, {}) != mrOk) return 0;
  const int32_t ligne = f.ListeSelection->NombreLignesSelectionnees() > 0
                            ? static_cast<int32_t>(f.ListeSelection->LigneSelectionnee(1))
                            : 0;
  // The third line has Numero 2 and returns 3; the added 1 keeps the first line distinct from a
  // cancel.
  return f.AllerALigne(ligne) ? TableSelection->Numero + 1 : ChoixSansLigne;
}
