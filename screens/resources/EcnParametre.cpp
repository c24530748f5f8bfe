/*
 * Shows the settings dialog and runs two of its six tabs, levels and equivalences, which share one
 * panel moved to whichever of them is current. Articles holds record numbers in label order, so
 * data row r is Articles[r - 1]. After a change to the tables, RafraichirArticles rebuilds it with
 * the selection, the counts and the purge button. The selection is also kept as record numbers in
 * the global ArticlesSelectionnes, which AfficherParametres reads once the dialog is closed.
 * ChoisirArticleSelection offers the same entries in a popup from which the dialog can be opened.
 */
#include "EcnParametre.h"

#include "AjustementTexte.h"
#include "EtiquetteAjustee.h"

#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnPrincipal.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalFichier.h"
#include "KalMetaMatiere.h"
#include "KalProfesseur.h"
#include "KalNiveau.h"
#include "KalShell.h"
#include "KalTables.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

// Follows the tab on display, so that AfficherParametres can tell at closing whether the user has
// left the tab that was asked for.
uint8_t OngletParametreCourant = 2;
// Holds record numbers, not rows, so it survives a change of label order. Which table they belong
// to depends on the current tab.
TypeTableauIndices ArticlesSelectionnes;

namespace {

// A copy of one record's displayed values. The defaults are what a failed read returns: no name,
// colour 0, unused. Levels have no colour and keep the 0.
struct Article {
  QString Nom;
  uint32_t Couleur = 0;
  bool Utilise = false;
};

Article LireArticle(bool Equivalences, uint32_t n) {
  Article a;
  if (Equivalences) {
    if (TableMetaMatieres == nullptr) return a;
    // Reading moves the table's current record; the guard puts it back on every way out of this
    // block, including the early return.
    GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    AllerAEnregistrement(TableMetaMatieres, n);
    if (StatutTable != StatutTrouve) return a;
    a.Nom = TableMetaMatieres->Nom.EnQString();
    a.Couleur = TableMetaMatieres->Couleur;
    a.Utilise = MetaMatiereEstUtiliseeParNumero(n);
  } else {
    if (TableNiveaux == nullptr) return a;
    GardePosition garde(EmpilerPositionNiveaux, DepilerPositionNiveaux);
    AllerAEnregistrement(TableNiveaux, n);
    if (StatutTable != StatutTrouve) return a;
    a.Nom = TableNiveaux->Nom.EnQString();
    a.Utilise = NiveauNumeroEstUtilise(n);
  }
  return a;
}

// The record numbers in label order; the levels' first (the empty one) left out.
std::vector<uint32_t> ArticlesParLibelle(bool Equivalences) {
  std::vector<uint32_t> r;
  // Generic because the two tables have different record types; the push and pop functions are
  // passed along so that the walk leaves the table where it was.
  auto parcourir = [&r](auto* Table, uint32_t Saut, void (*Empiler)(), void (*Depiler)()) {
    if (Table == nullptr) return;
    GardePosition garde(Empiler, Depiler);
    // Counts the visited records from 1: with a Saut of 1 the first record is left out and the
    // second is the first one kept.
    uint32_t position = 0;
    for (PremierEnregistrement(Table, 2); StatutTable > 0; EnregistrementSuivant(Table, 2))
      if (++position > Saut) r.push_back(NumeroEnregistrement(Table));
  };
  if (Equivalences)
    parcourir(TableMetaMatieres, 0, EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  else
    parcourir(TableNiveaux, 1, EmpilerPositionNiveaux, DepilerPositionNiveaux);
  return r;
}

}  // namespace

// Held in a variable, so another function can take the picker's place; both ways of changing a
// colour here call through it.
TChoixCouleurArticle ChoisirCouleurArticles = ChoisirCouleurPrincipale;

// Uses the same Utilise flag that paints a label red, so the purge button's number agrees with the
// red rows.
uint32_t NombreArticlesInutilises(bool Equivalences) {
  uint32_t n = 0;
  for (uint32_t a : ArticlesParLibelle(Equivalences))
    if (!LireArticle(Equivalences, a).Utilise) ++n;
  return n;
}

QString LegendePurge(bool Equivalences, uint32_t Nombre) {
  if (Nombre == 0)
    return Equivalences ? Traduire("EcnParamPurgerEquivalences0", "Supprimer les équivalences non utilisées")
                        : Traduire("EcnParamPurgerNiveaux0", "Supprimer les niveaux non utilisés");
  if (Nombre == 1)
    return Equivalences ? Traduire("EcnParamPurgerEquivalence1", "Supprimer l'équivalence non utilisée")
                        : Traduire("EcnParamPurgerNiveau1", "Supprimer le niveau non utilisé");
  // For 2 levels this reads "Supprimer les 2 niveaux non utilisés"; 0 and 1 have whole sentences
  // of their own above.
  return Traduire("EcnParamPurgerLes", "Supprimer les ") + QString::number(Nombre) + QStringLiteral(" ") +
         (Equivalences ? Traduire("EcnParamPurgerEquivalences", "équivalences non utilisées")
                       : Traduire("EcnParamPurgerNiveaux", "niveaux non utilisés"));
}

TFicheParametre::TFicheParametre(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheParametre"));
  setWindowTitle(Traduire("EcnParamTitre", "Paramétres"));
  resize(632, 453);
  OngletParametre = new TOngletsZone(this);
  OngletParametre->setGeometry(0, 0, 632, 413);
  // The order of these rows sets the tab indices, on which the visibility rules below and
  // OngletNiveaux and OngletEquivalences depend.
  const char* titres[6][2] = {{"EcnParamOngletEtablissement", "Etablissement"},
                              {"EcnParamOngletCalendrier", "Calendrier et jours feriés"},
                              {"EcnParamOngletPeriodes", "Périodes de notation"},
                              {"EcnParamOngletCloture", "Clôturer une période"},
                              {"EcnParamOngletNiveaux", "Niveaux"},
                              {"EcnParamOngletMetaMatieres", "Matières d'équivalence"}};
  for (std::size_t i = 0; i < 6; ++i) {
    Onglets[i] = new QWidget;
    OngletParametre->addTab(Onglets[i], Traduire(titres[i][0], titres[i][1]));
  }
  const bool ecole = ProfesseurCourant == 0, editeur = ProfesseurCourant <= 1;
  // Tabs 0, 1, 3 and 4 are shown for ProfesseurCourant 0 only, and tab 5 for 0 and 1. Tab 2 is
  // never hidden here.
  for (int i : {0, 1, 3, 4}) OngletParametre->setTabVisible(i, ecole);
  OngletParametre->setTabVisible(5, editeur);
  // The six captions are read whole, without scroll arrows: a smaller font when they do not fit,
  // and the dialog wider when they still do not.
  QTabBar* barre = OngletParametre->tabBar();
  QFont police = barre->font();
  // Goes down by half a point until the captions fit or the size reaches 6. A font defined in
  // pixels reports a point size of -1, so it is left alone.
  for (qreal points = police.pointSizeF(); points > 6 && barre->sizeHint().width() > OngletParametre->width();) {
    points -= 0.5;
    police.setPointSizeF(points);
    barre->setFont(police);
  }
  barre->setUsesScrollButtons(false);
  BtnFermer1 = new QPushButton(Traduire("EcnParamFermer", "Fermer"), this);
  BtnFermer1->setObjectName(QStringLiteral("BtnFermer1"));
  // Every tab stores what is typed at once: closing keeps the label being typed.
  MarquerBoutonValidation(BtnFermer1);
  BtnFermer1->setMinimumSize(80, 26);
  connect(BtnFermer1, &QPushButton::clicked, this, &QDialog::reject);
  CreerOngletsGeneraux();

  // Created on the levels tab, then handed to the current tab by OngletParametreChange, so one set
  // of controls serves both.
  PanelArticles = new QWidget(Onglets[OngletNiveaux]);
  PanelArticles->setGeometry(8, 8, 610, 370);
  TitreSelectionListeArticles = new QLabel(QStringLiteral("0"), PanelArticles);
  TitreSelectionListeArticles->setAlignment(Qt::AlignCenter);
  TitreSelectionListeArticles->setGeometry(0, 0, 40, 20);
  TitreListeArticles = new TVekPanel(PanelArticles);
  TitreListeArticles->SetColor(clYellow);
  TitreListeArticles->setGeometry(40, 0, 210, 20);
  LabelArticles = new QLabel(TitreListeArticles);
  LabelArticles->setGeometry(4, 0, 200, 20);
  ListeArticles = new TVekSortedStringList(PanelArticles);
  ListeArticles->setObjectName(QStringLiteral("ListeArticles"));
  ListeArticles->SetNombreTris(0);
  ListeArticles->setGeometry(0, 22, 250, 300);
  ListeArticles->Liste()->SetFixedCols(0);
  ListeArticles->Liste()->SetDefaultRowHeight(19);
  ListeArticles->SurSelection = [this](TVekSortedStringList*) { ListeArticlesSurSelection(); };
  ListeArticles->Liste()->OnKeyDown = [this](TVekCustomList*, int& Key, TShiftState Shift) { ListeArticlesKeyDown(Key, Shift); };
  ListeArticles->SurSuppression = [this](TVekSortedStringList*) { SupprimerArticleCourant(); };
  ListeArticles->SurSauverPointeurs = [](TVekSortedStringList*) { EmpilerPositionsToutesTables(); };
  ListeArticles->SurRestaurerPointeurs = [](TVekSortedStringList*) { DepilerPositionsToutesTables(); };
  // The text is the name of the first selected entry, whatever cell is asked for, and is empty
  // with no selection.
  ListeArticles->SurAccederInfoFantome = [this](TVekSortedStringList* L, int, int) {
    if (L->NombreLignesSelectionnees() == 0) return QString();
    const uint32_t r = L->LigneSelectionnee(1);
    return r >= 1 && r <= Articles.size() ? LireArticle(Equivalences(), Articles[r - 1]).Nom : QString();
  };
  ListeArticles->SurParseur = [this](TVekSortedStringList*, const QString& T) {
    // The first entry at or after the typed text in label order becomes the current one.
    auto chercher = [&T](auto* Table, void (*Empiler)(), void (*Depiler)()) -> uint32_t {
      if (Table == nullptr) return 0;
      uint32_t trouve = 0, position = 0;
      {
        GardePosition garde(Empiler, Depiler);
        // The typed text goes into the table's own name field, which serves as the search key. The
        // guard around it restores the position afterwards.
        Table->Nom.Affecter(T);
        position = ChercherCle(Table, 2);
        if (StatutTable > 0) trouve = NumeroEnregistrement(Table);
      }
      if (trouve == 0) return 0;
      // Done after the guard has been released, which would otherwise undo the move. When nothing
      // is found, the table stays where it was.
      AllerAEnregistrement(Table, trouve);
      return position;
    };
    if (Equivalences()) return static_cast<int>(chercher(TableMetaMatieres, EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres));
    const uint32_t p = chercher(TableNiveaux, EmpilerPositionNiveaux, DepilerPositionNiveaux);
    // Index 2 of the levels begins with the empty one that the list leaves out, so position 4 is
    // row 3.
    return p > 0 ? static_cast<int>(p) - 1 : 0;
  };
  ModifierCouleurEquivalences =
      new QPushButton(Traduire("EcnParamModifierCouleur", "Modifier la couleur des équivalences sélectionnées"), PanelArticles);
  ModifierCouleurEquivalences->setGeometry(260, 22, 340, 26);
  connect(ModifierCouleurEquivalences, &QPushButton::clicked, this, [this] { ModifierCouleurEquivalencesClick(); });
  BtnPurgerArticles = new QPushButton(PanelArticles);
  BtnPurgerArticles->setGeometry(260, 54, 340, 26);
  connect(BtnPurgerArticles, &QPushButton::clicked, this, [this] { BtnPurgerArticlesClick(); });
  for (std::size_t i = 0; i < Explications.size(); ++i) {
    Explications[i] = new QLabel(PanelArticles);
    Explications[i]->setWordWrap(true);
    Explications[i]->setGeometry(260, 90 + static_cast<int>(i) * 56, 340, 54);
  }
  // Connected after the panel's controls exist: adding the first tab already emits currentChanged,
  // and the handler uses those controls.
  connect(OngletParametre, &QTabWidget::currentChanged, this, [this](int) { OngletParametreChange(); });
  // The tabs above, the name and the button below; the dialog as large as its tabs' texts need.
  auto* dispo = new QVBoxLayout(this);
  dispo->setContentsMargins(0, 0, 0, 0);
  dispo->setSpacing(0);
  dispo->addWidget(OngletParametre, 1);
  auto* bas = new QHBoxLayout;
  bas->setContentsMargins(8, 7, 12, 7);
  bas->setSpacing(8);
  bas->addWidget(LabelNomEtablissement);
  bas->addWidget(EditNomEtablissement);
  bas->addStretch(1);
  bas->addWidget(BtnFermer1);
  dispo->addLayout(bas);
  AjusterAuxTextes();
}

void TFicheParametre::DefinirColonnes() {
  TVekSortedStringList* l = ListeArticles;
  // The two tabs have different columns, so the old ones are removed before the new ones are
  // added.
  l->ViderColonnes();
  auto titre = [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    DessinerTitreColonne(L, R, Traduire("KalColonLibelleLong", "Libellé"));
  };
  auto nouveau = [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    // While a creation is under way the cell is painted plain white, so "Nouveau" does not show
    // behind the entry.
    if (L->OperationEnCours() != OperationCreation)
      DessinerCreationColonne(L, R, Traduire("EcnParamNouveau", "Nouveau"));
    else if (QPainter* p = L->Canvas())
      p->fillRect(R, Qt::white);
  };
  // Gives the record shown on a grid row, or 0 for a fixed row or one past the end. With 2 fixed
  // rows, grid row 2 is Articles[0].
  auto ligne = [this](const TVekCustomList* L, int32_t ARow) -> uint32_t {
    const int32_t i = ARow - L->FixedRows();
    return i >= 0 && static_cast<std::size_t>(i) < Articles.size() ? Articles[static_cast<std::size_t>(i)] : 0;
  };
  auto libelle = [this, ligne](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
    const uint32_t n = ligne(L, ARow);
    if (n == 0) return;
    const Article a = LireArticle(Equivalences(), n);
    DessinerTexteCellule(L, R, Etat, a.Nom, Qt::AlignLeft, a.Utilise ? clBlack : clRed);
  };
  auto editer = [this, ligne](TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
    const bool creation = L->OperationEnCours() == OperationCreation;
    const uint32_t n = creation ? 0 : ligne(L, ARow);
    if (!creation && n == 0) {
      Continuer = false;
      return;
    }
    QString texte = creation ? QString() : LireArticle(Equivalences(), n).Nom;
    if (!SaisirChampCellule(L, 0, ACol, ARow, Equivalences() ? 20 : 6, !creation, true, texte)) {
      // A cancelled entry ends the walk, while a faulty one stays on the cell with a step of 0.
      if (EtatSaisie & SaisieAnnulee) Continuer = false;
      if (EtatSaisie & SaisieErreur) Pas = 0;
    } else if (!EnregistrerLibelleArticle(n, texte)) {
      // The label was refused and its message already shown, so the entry stays on this cell.
      Pas = 0;
    } else if (!creation) {
      // The renamed row may have moved in label order: the walk goes on below its new place.
      const auto it = std::find(Articles.begin(), Articles.end(), n);
      // Articles has been rebuilt by the renaming, so this finds the new place. An entry moving
      // from index 2 to 5 gives 5 - 2 + 1 = 4, which leads to index 6; one that has not moved
      // gives the usual step of 1.
      if (it != Articles.end()) Pas = static_cast<int32_t>(it - Articles.begin()) - (ARow - L->FixedRows()) + 1;
    }
  };
  int32_t colLibelle;
  if (Equivalences()) {
    const int32_t couleur = l->AjouterColonne(
        QStringLiteral("1"), 30, {}, {},
        [this, ligne](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
          const uint32_t n = ligne(L, ARow);
          if (QPainter* p = L->Canvas(); p != nullptr && n != 0) p->fillRect(R, CouleurQt(LireArticle(true, n).Couleur));
        },
        [this, ligne](TVekStringList* L, int32_t, int32_t ARow, int32_t&, bool& Continuer) {
          const uint32_t n = L->OperationEnCours() == OperationCreation ? 0 : ligne(L, ARow);
          // The creation row has no record yet, so there is no colour to change and the walk
          // simply goes on.
          if (n == 0) return;
          uint32_t c = LireArticle(true, n).Couleur;
          if (!ChoisirCouleurArticles(c)) {
            Continuer = false;
            return;
          }
          // ChangerCouleurMetaMatieres works on a set, so a set of one is built for this row. The
          // list's own selection is not used, as the edited row need not be in it.
          TypeTableauIndices une;
          InitialiserEnsemble(une);
          AjouterElement(n, une);
          ChangerCouleurMetaMatieres(une, c);
          LibererEnsemble(une);
          RafraichirArticles();
        },
        QString());
    colLibelle = l->AjouterColonne(QStringLiteral("2"), 120, titre, nouveau, libelle, editer, QString());
    // The colour column stands on the left, but the label is entered first and the colour second.
    l->FixerOrdreSaisie(colLibelle, 1);
    l->FixerOrdreSaisie(couleur, 2);
  } else {
    colLibelle = l->AjouterColonne(QStringLiteral("1"), 120, titre, nouveau, libelle, editer, QString());
    l->FixerOrdreSaisie(colLibelle, 1);
  }
  l->Liste()->ReconstruireColonnes();
  // Users above 1 get neither the creation row nor any editing option, so their list has a single
  // fixed row, the title.
  if (ProfesseurCourant <= 1) {
    l->Liste()->SetFixedRows(2);
    l->Liste()->SetVekOptions(AvecMultiSelec | AvecCreation | AvecSuppression | AvecModification);
  } else {
    l->Liste()->SetFixedRows(1);
    l->Liste()->SetVekOptions(AvecMultiSelec);
  }
}

void TFicheParametre::OngletParametreChange() {
  const int page = OngletParametre->currentIndex();
  // currentIndex() is -1 when there is no current tab.
  if (page < 0 || page > 5) return;
  OngletParametreCourant = static_cast<uint8_t>(page);
  InstallerOngletGeneral(page);
  // The other four tabs are finished at this point; what follows concerns only the shared panel.
  if (page != OngletNiveaux && page != OngletEquivalences) return;
  FOnglet = static_cast<uint8_t>(page);
  // setParent hides a widget, which is why show() is called on the panel near the end.
  PanelArticles->setParent(Onglets[static_cast<std::size_t>(page)]);
  const bool e = Equivalences();
  // There must be one text for each label in Explications. The equivalences use two and fill up
  // with empty strings, which also clear the levels' texts from the other labels.
  const QStringList textes =
      e ? QStringList{Traduire("EcnParamExplEquivalence1",
                            "La MATIÈRE D'ÉQUIVALENCE permet d'indiquer à ESKOLAN les matières que vous considérez comme "
                            "équivalentes alors qu'elles n'ont pas le même libellé."),
                      Traduire("EcnParamExplEquivalence2",
                            "Elle permet de comparer les notes de plusieurs classes dans des services ayant des matières "
                            "avec des libellés différents mais qui représentent en fait la même matière ou discipline."),
                      {}, {}, {}}
        : QStringList{
              Traduire("EcnParamExplNiveau1", "Le NIVEAU de la classe permet la comparaison des résultats des classes de même niveau."),
              Traduire("EcnParamExplNiveau2",
                    "Dans l'affichage des graphes, quand vous définirez les matières que vous voulez voir et l'ordre de ces "
                    "matières, vous le définirez pour le niveau, c'est à dire pour toutes les classes du niveau."),
              Traduire("EcnParamExplNiveau3",
                    "Le niveau mis par défaut aux classes de 6EME regroupe  automatiquement les classes équivalentes "
                    "puisque elles ont en général les mêmes matières principales."),
              Traduire("EcnParamExplNiveau4",
                    "En revanche, au-delà de la 3EME, la filière pédagogique est primordiale et il ne sert à rien de "
                    "vouloir comparer entre elles toutes les Terminales, par exemple."),
              Traduire("EcnParamExplNiveau5", "Pour cela, diversifiez les niveaux (TS, TES, TL, etc.) pour comparer ce qui est comparable.")};
  for (std::size_t i = 0; i < Explications.size(); ++i) {
    Explications[i]->setText(textes[static_cast<qsizetype>(i)]);
    AjusterEtiquette(Explications[i]);
  }
  ModifierCouleurEquivalences->setVisible(e);
  DefinirColonnes();
  ListeArticles->ViderSelection();
  RafraichirArticles();
  // Comes after the columns and the rows are set, since the width depends on both.
  DisposerListeArticles();
  PanelArticles->show();
  AjusterAuxTextes();
}

void TFicheParametre::DisposerListeArticles() {
  TVekStringList* l = ListeArticles->Liste();
  int32_t largeur = 4;
  // Gives 4 + 32 + 122 = 158 pixels for the equivalences' two columns, and 4 + 122 = 126 for the
  // levels' single one.
  for (int32_t i = 0; i < l->ColCount(); ++i) largeur += l->ColWidths(i) + 2;
  const int64_t lignes = static_cast<int64_t>(Articles.size());
  // Each row counts as 22 pixels, 19 plus 3. In a list 300 high, 13 rows take 286 and fit, while
  // 14 take 308 and widen the list by a scroll bar.
  if (lignes * (l->DefaultRowHeight() + 3) > ListeArticles->height())
    largeur += QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  ListeArticles->resize(largeur, ListeArticles->height());
}

// Reloads the entries from the table and restores the selection by record number, so it can be
// called after any creation, renaming, deletion or colour change. Selected entries that no longer
// exist drop out.
void TFicheParametre::RafraichirArticles() {
  const bool e = Equivalences();
  Articles = ArticlesParLibelle(e);
  TypeTableauIndices garde;
  InitialiserEnsemble(garde);
  // A copy is needed because ListeArticlesSurSelection empties and refills the global set from the
  // list's rows.
  CopierEnsemble(ArticlesSelectionnes, garde);
  ListeArticles->FixerNombreLignes(static_cast<int32_t>(Articles.size()), 0);
  ListeArticles->ViderSelection();
  for (uint32_t i = 1; i <= garde.Nombre; ++i) {
    auto it = std::find(Articles.begin(), Articles.end(), garde[i]);
    // Articles counts from 0 and the list's data rows from 1, hence the + 1.
    if (it != Articles.end()) ListeArticles->SelectionnerLigne(static_cast<uint32_t>(it - Articles.begin()) + 1);
  }
  LibererEnsemble(garde);
  ListeArticlesSurSelection();
  // The empty first level is left out of the total as it is of the list. The test for 0 keeps the
  // unsigned subtraction from wrapping around.
  const uint32_t total = e ? NombreMetaMatieres() : (NombreNiveaux() > 0 ? NombreNiveaux() - 1 : 0);
  LabelArticles->setText((e ? Traduire("EcnParamEquivalences", "Equivalences matières") : Traduire("EcnParamNiveaux", "Niveaux")) +
                         QStringLiteral(" : ") + QString::number(Articles.size()) + QStringLiteral(" / ") +
                         QString::number(total));
  const uint32_t inutilises = NombreArticlesInutilises(e);
  BtnPurgerArticles->setText(LegendePurge(e, inutilises));
  BtnPurgerArticles->setEnabled(inutilises > 0);
  ListeArticles->Liste()->InvaliderListe();
}

// Rebuilds the global set from the list's selected rows, in the order in which the list gives
// them. It must run after each change of selection made by code, as the count, the colour button
// and the table's position depend on it.
void TFicheParametre::ListeArticlesSurSelection() {
  ViderEnsemble(ArticlesSelectionnes);
  for (uint32_t i = 1; i <= ListeArticles->NombreLignesSelectionnees(); ++i) {
    const uint32_t r = ListeArticles->LigneSelectionnee(i);
    // A row outside Articles is skipped, so the set holds only records that are on display.
    if (r >= 1 && r <= Articles.size()) AjouterElement(Articles[r - 1], ArticlesSelectionnes);
  }
  TitreSelectionListeArticles->setText(QString::number(ArticlesSelectionnes.Nombre));
  ModifierCouleurEquivalences->setEnabled(ArticlesSelectionnes.Nombre > 0);
  // The last selected entry becomes the table's current record.
  const uint32_t n = ListeArticles->NombreLignesSelectionnees();
  const uint32_t r = n > 0 ? ListeArticles->LigneSelectionnee(n) : 0;
  void* table = Equivalences() ? static_cast<void*>(TableMetaMatieres) : static_cast<void*>(TableNiveaux);
  if (table != nullptr && r >= 1 && r <= Articles.size()) AllerAEnregistrement(table, Articles[r - 1]);
}

// Stores a label for a new entry, number 0, or for an existing record. The list is reloaded
// whether the label is stored or refused, so after a refusal it shows the stored label again.
bool TFicheParametre::EnregistrerLibelleArticle(uint32_t Enregistrement, const QString& Texte_) {
  const bool e = Equivalences();
  // Blanks only: nothing is left once trimmed, which is not a duplicate.
  if (Texte_.trimmed().isEmpty()) {
    QApplication::beep();
    AfficherMessage(true, Traduire("EcnParamLibelleVide", "Le libellé ne peut pas être vide !"), QString(), GenreAlerte,
                    Boutons({BoutonOK}));
    RafraichirArticles();
    return false;
  }
  bool ok;
  {
    // Creating and renaming may move either table, so both positions are kept. The block closes
    // before RafraichirArticles, which sets the current record itself and would have its work
    // undone by guards still alive.
    GardePosition gm(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    GardePosition gn(EmpilerPositionNiveaux, DepilerPositionNiveaux);
    ok = Enregistrement == 0 ? (e ? CreerMetaMatiereNommee(Texte_) : CreerNiveauNomme(Texte_))
                             : (e ? RenommerMetaMatiere(Enregistrement, Texte_) : RenommerNiveau(Enregistrement, Texte_));
  }
  if (!ok) {
    QApplication::beep();
    AfficherMessage(true, Traduire("EcnParamLibelleExistant", "Ce libellé est déjà dans la liste !"), QString(),
                    GenreAlerte, Boutons({BoutonOK}));
  }
  RafraichirArticles();
  return ok;
}

void TFicheParametre::BtnPurgerArticlesClick() {
  const bool e = Equivalences();
  const QString question =
      e ? Traduire("EcnParamPurgerEquivalencesQuestion",
                "Voulez-vous vraiment supprimer les équivalences non utilisées (en rouge) ?")
        : Traduire("EcnParamPurgerNiveauxQuestion", "Voulez-vous vraiment supprimer les niveaux non utilisés (en rouge) ?");
  // Any answer other than yes, closing the message included, leaves the tables as they are.
  if (AfficherMessage(true, question, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler})) != mrYes) return;
  {
    GardePosition gm(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    GardePosition gn(EmpilerPositionNiveaux, DepilerPositionNiveaux);
    if (e)
      SupprimerMetaMatieresInutilisees();
    else
      SupprimerNiveauxInutilises();
  }
  // The purge may have deleted selected entries, and the list starts again with nothing selected.
  ViderEnsemble(ArticlesSelectionnes);
  RafraichirArticles();
}

void TFicheParametre::ModifierCouleurEquivalencesClick() {
  if (!Equivalences() || ArticlesSelectionnes.Nombre == 0) return;
  // The picker opens on the colour of the first selected entry; the colour chosen then goes to the
  // whole selection.
  uint32_t c = LireArticle(true, ArticlesSelectionnes[1]).Couleur;
  if (!ChoisirCouleurArticles(c)) return;
  // Unlike the dialog's first version, this marks the base modified: the change is kept at close.
  ChangerCouleurMetaMatieres(ArticlesSelectionnes, c);
  RafraichirArticles();
}

// Deletes one entry, the last selected, which is also the one ListeArticlesSurSelection makes
// current. An entry in use is refused with a message.
void TFicheParametre::SupprimerArticleCourant() {
  const uint32_t n = ListeArticles->NombreLignesSelectionnees();
  if (n == 0) return;
  const uint32_t r = ListeArticles->LigneSelectionnee(n);
  if (r < 1 || r > Articles.size()) return;
  // The record number is taken now, because Articles is rebuilt after the deletion and the row
  // would then stand for another entry.
  const uint32_t article = Articles[r - 1];
  const bool e = Equivalences();
  if (LireArticle(e, article).Utilise) {
    AfficherMessage(true,
                    e ? Traduire("EcnParamEquivalenceUtilisee",
                              "Cette équivalence étant utilisée par des matières, elle ne peut être supprimée !")
                      : Traduire("EcnParamNiveauUtilise", "Ce niveau étant utilisé par des classes, il ne peut être supprimé !"),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
    return;
  }
  {
    GardePosition gm(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    GardePosition gn(EmpilerPositionNiveaux, DepilerPositionNiveaux);
    if (e)
      SupprimerMetaMatiereParNumero(article);
    else
      SupprimerNiveauNumero(article);
  }
  // The whole selection is dropped, not just the deleted entry.
  ViderEnsemble(ArticlesSelectionnes);
  RafraichirArticles();
}

void TFicheParametre::SupprimerArticlesSelectionnes() {
  if (ArticlesSelectionnes.Nombre == 0) return;
  {
    GardePosition gm(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    GardePosition gn(EmpilerPositionNiveaux, DepilerPositionNiveaux);
    if (Equivalences())
      SupprimerSelectionMetaMatieres(ArticlesSelectionnes);
    else
      SupprimerSelectionNiveaux(ArticlesSelectionnes);
  }
  // The selection is not emptied first: RafraichirArticles keeps selected those entries that are
  // still in the table.
  RafraichirArticles();
}

void TFicheParametre::SelectionnerTousArticles() {
  for (uint32_t i = 1; i <= Articles.size(); ++i) ListeArticles->SelectionnerLigne(i);
  // One call after the loop brings the global set, the count and the buttons up to date for all
  // the rows at once.
  ListeArticlesSurSelection();
  ListeArticles->Liste()->InvaliderListe();
}

void TFicheParametre::ListeArticlesKeyDown(int& Key, TShiftState Shift) {
  if (Key == Qt::Key_Delete && ArticlesSelectionnes.Nombre > 0) {
    // The key is cleared before the action, so the list does not treat it as its own deletion as
    // well. With nothing selected it passes through unchanged.
    Key = 0;
    SupprimerArticlesSelectionnes();
  } else if (Key == Qt::Key_A && Shift == ssCtrl) {
    Key = 0;
    SelectionnerTousArticles();
  }
}

// Opens the dialog on a tab and returns the position in index 2 of the one entry left selected
// there, or 0. How the dialog was closed does not matter: the answer is read from
// ArticlesSelectionnes.
int32_t AfficherParametres(uint8_t Onglet) {
  if (Onglet > 5) return 0;
  if (FicheParametre != nullptr && AnnulerLiberationFiche(FicheParametre)) {
    delete FicheParametre;
    FicheParametre = nullptr;
  }
  // Empties what an earlier opening left, so that the selection read after exec() was made in this
  // one.
  ViderEnsemble(ArticlesSelectionnes);
  // Over a pick list that opened it, the dialog is its child: closing gives the pick list back its activation.
  FicheParametre = new TFicheParametre(QApplication::activeModalWidget());
  OngletParametreCourant = Onglet;
  {
    // The tab is set with signals blocked and the handler called once by hand, because
    // currentChanged is not emitted when the requested tab is already the current one.
    const QSignalBlocker bloqueur(FicheParametre->OngletParametre);
    FicheParametre->AfficherOnglet(Onglet);
  }
  FicheParametre->OngletParametreChange();
  // On the levels or the equivalences the list has the keys from the start.
  if (Onglet == OngletNiveaux || Onglet == OngletEquivalences) FicheParametre->ListeArticles->Liste()->setFocus();
  FicheParametre->exec();
  LibererFicheDifferee(FicheParametre, &FicheParametre);
  RafraichirAffichage(false, 1);
  // An entry is returned only if the dialog was closed on the tab it was opened on, that tab has
  // the list, and exactly one entry is selected.
  if (OngletParametreCourant != Onglet || ArticlesSelectionnes.Nombre != 1 ||
      (Onglet != OngletNiveaux && Onglet != OngletEquivalences))
    return 0;
  const uint32_t n = ArticlesSelectionnes[1];
  uint32_t position = 0;
  if (Onglet == OngletEquivalences && TableMetaMatieres != nullptr) {
    GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    AllerAEnregistrement(TableMetaMatieres, n);
    if (StatutTable == StatutTrouve) position = PositionDansIndex(TableMetaMatieres, 2);
  } else if (Onglet == OngletNiveaux && TableNiveaux != nullptr) {
    GardePosition garde(EmpilerPositionNiveaux, DepilerPositionNiveaux);
    AllerAEnregistrement(TableNiveaux, n);
    if (StatutTable == StatutTrouve) position = PositionDansIndex(TableNiveaux, 2);
  }
  // For levels this position counts the empty first one, so the entry on row 1 of the dialog's
  // list gives 2.
  return static_cast<int32_t>(position);
}

// Fills the shared FicheSelection popup with levels or equivalences and returns the record number
// chosen, or 0 when it is dismissed. Its edit action opens the settings dialog, then refills the
// popup and selects the entry chosen there.
uint32_t ChoisirArticleSelection(bool Equivalences, const QRect& Ancre) {
  if (FicheSelection == nullptr) return 0;
  TFicheSelection& f = *FicheSelection;
  const uint8_t genre = Equivalences ? 3 : 1;
  f.setWindowTitle(Equivalences ? Traduire("EcnLstMatiereEquivalences", "Equivalences") : Traduire("EcnLstClasseNiveaux", "Niveaux"));
  f.BoutonAnnuler->setText(Traduire("EcnSelectionFermer", "Fermer"));
  TVekStringList* liste = f.ListeSelection;
  liste->ViderColonnes();
  liste->AjouterColonne(
      QStringLiteral("1"), Equivalences ? 270 : 102, {}, {},
      [Equivalences](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        QPainter* p = L->Canvas();
        // Grid rows count from 0 here, the popup having no title row, and AllerALigne from 1. It
        // places TableSelection on the row, whose Numero is the record to draw.
        if (p == nullptr || FicheSelection == nullptr || !FicheSelection->AllerALigne(ARow + 1)) return;
        const Article a = LireArticle(Equivalences, static_cast<uint32_t>(TableSelection->Numero));
        const bool choisie = (Etat & gdSelected) != 0;
        p->fillRect(R, choisie ? QColor(0, 0, 128) : QColor(Qt::white));
        int marge = 3;
        if (Equivalences) {
          // The colour swatch covers pixels 2 to 15 of the cell, and the text moves from 3 to 21
          // to clear it.
          p->fillRect(QRect(R.left() + 2, R.top() + 2, 14, std::max(0, R.height() - 4)), CouleurQt(a.Couleur));
          marge = 21;
        }
        p->setPen(choisie ? QColor(Qt::white) : a.Utilise ? QColor(Qt::black) : CouleurQt(clRed));
        EcrireTexteAligne(*p, R.adjusted(marge, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, a.Nom);
      },
      {}, QString());
  liste->ReconstruireColonnes();
  // Declared before it is assigned because the lambda passes itself on to RemplirSelection and so
  // must capture this variable. The reference holds while AfficherSelection runs, as the variable
  // lives until this function returns.
  std::function<void()> editer;
  editer = [&f, &editer, Equivalences, genre] {
    // Refilling the popup replaces its action, this one: nothing captured is used after it.
    TFicheSelection& fiche = f;
    const std::function<void()>& action = editer;
    const uint8_t g = genre;
    const int32_t position = AfficherParametres(Equivalences ? OngletEquivalences : OngletNiveaux);
    // The position only tells that one entry was chosen; the record number is what identifies it
    // in the refilled popup.
    const uint32_t choisie = position > 0 && ArticlesSelectionnes.Nombre == 1 ? ArticlesSelectionnes[1] : 0;
    fiche.RemplirSelection(g, action, true, false);
    if (choisie == 0) return;
    // The refill may have changed the order or the number of rows, so the entry is looked up again
    // by its record number. If it is not among them, no row is selected here.
    for (int32_t l = 1; l <= fiche.NombreLignesSelection(); ++l)
      if (fiche.AllerALigne(l) && static_cast<uint32_t>(TableSelection->Numero) == choisie) {
        fiche.ListeSelection->SelectionnerLigne(static_cast<uint32_t>(l));
        fiche.ListeSelection->MontrerSelection();
        fiche.BoutonValider->setEnabled(true);
        break;
      }
  };
  f.RemplirSelection(genre, editer, true, false);
  if (f.AfficherSelection(Ancre, f.NombreLignesSelection(), false, {}, {}) != mrOk) return 0;
  // A negative number, like 0, is returned as no choice.
  return static_cast<uint32_t>(std::max(0, f.NumeroSelectionne()));
}
