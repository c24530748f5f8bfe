/*
 * Runs a small modal dialog around one sorted list whose columns and data come from the caller.
 * ExecuterListeSelection creates the form, lets the caller's set-up routine add columns and
 * callbacks, lays the form out, shows it and reduces the result to 1 or 2. The list's events reach
 * the form's handlers, which pass them on to the callbacks that are set. Two uses are built on it:
 * a pick among rows of texts, followed with a cursor, and the subject group editor, which works
 * directly on TableSurMatieres, so that table's current record links painting, entry, deletion and
 * the final answer.
 */
#include "EcnLstSelection.h"

#include "AjustementTexte.h"

#include "EcnInactivite.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalFichier.h"
#include "KalSurMatiere.h"
#include "KalTables.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Serves both as the list's row height and in the dialog's height computation, so the two stay in
// step when it changes.
constexpr int HauteurLigne = 19;
constexpr int HauteurBoutons = 36;
constexpr TCouleur Marine = 0x800000;

// Draws a text in a cell with the pen the list set for its state (selected or not).
void EcrireCellule(TVekStringList* L, const QRect& R, const QString& Texte, Qt::Alignment Alignement, bool Gras,
                   int Marge = 3) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  QFont f = p->font();
  // The flag is written both ways, so a font left bold on the same painter does not carry over to
  // a plain cell.
  f.setBold(Gras);
  p->setFont(f);
  EcrireTexteAligne(*p, R.adjusted(Marge, 0, -2, 0), Alignement | Qt::AlignVCenter | Qt::TextSingleLine, Texte);
}

TProcedureDessin DessinTitre(const QString& Titre) {
  // The title is captured by value because the list keeps this procedure after DessinTitre has
  // returned.
  return [Titre](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    if (QPainter* p = L->Canvas()) p->setPen(Qt::black);
    EcrireCellule(L, R, Titre, Qt::AlignHCenter, true, 0);
  };
}

// "Nouveau" in bold navy on the creation row, 8 points with the small fonts, else 7.
TProcedureDessin DessinCreation(const QString& Texte) {
  return [Texte](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    QPainter* p = L->Canvas();
    if (p == nullptr) return;
    QFont f = p->font();
    f.setPointSize(PetitesPolices ? 8 : 7);
    // The size must be on the painter before EcrireCellule runs, since that function starts from
    // the painter's current font and only changes its bold flag.
    p->setFont(f);
    p->setPen(CouleurQt(Marine));
    EcrireCellule(L, R, Texte, Qt::AlignHCenter, true, 0);
  };
}

// The data row of a grid row of the dialog's list (1 for the first data row).
int32_t LigneDonnee(const TVekStringList* L, int32_t Ligne) { return Ligne - L->FixedRows() + 1; }

}  // namespace

// The list is wired to the form's own handlers, which look up the caller's callbacks when an event
// comes. Those callbacks can therefore be set or replaced after construction.
TFicheListeSelection::TFicheListeSelection(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FicheListeSelection"));
  resize(341, 345);
  MemoCommentaire = new QPlainTextEdit(this);
  MemoCommentaire->setReadOnly(true);
  ListeSelection = new TVekSortedStringList(this);
  TVekStringList* liste = ListeSelection->Liste();
  liste->SetFixedCols(0);
  liste->SetDefaultRowHeight(HauteurLigne);
  liste->SetColor(clWhite);
  PanelBoutons = new QWidget(this);
  BtnValider = new QPushButton(QStringLiteral("Valider"), PanelBoutons);
  MarquerBoutonValidation(BtnValider);
  BtnAnnuler = new QPushButton(QStringLiteral("Annuler"), PanelBoutons);
  // Qt makes push buttons in a dialog auto-default. With that turned off, Enter has no button to
  // press until ListeSelectionSurSelection makes "Valider" the default one.
  for (QPushButton* b : {BtnValider, BtnAnnuler}) b->setAutoDefault(false);
  connect(BtnValider, &QPushButton::clicked, this, [this] {
    // The caller's validation runs while the dialog is still open and its selection intact;
    // done(1) then ends exec().
    if (SurValidation) SurValidation();
    done(1);
  });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { done(2); });
  ListeSelection->SurSelection = [this](TVekSortedStringList*) { ListeSelectionSurSelection(); };
  ListeSelection->SurAccederAuPremier = [this](TVekSortedStringList*, TListCoord c) {
    return ListeSelectionSurAccederAuPremier(c);
  };
  ListeSelection->SurAvancer = [this](TVekSortedStringList*, TListCoord c) { return SurAvancer(c); };
  ListeSelection->SurSauverPointeurs = [this](TVekSortedStringList*) { SurSauverPointeurs(); };
  ListeSelection->SurRestaurerPointeurs = [this](TVekSortedStringList*) { SurRestaurerPointeurs(); };
  ListeSelection->SurAccederInfoFantome = [this](TVekSortedStringList*, int c, int l) {
    return SurAccederInfoFantome(c, l);
  };
  ListeSelection->SurParseur = [this](TVekSortedStringList*, const QString& t) { return SurParseur(t); };
  ListeSelection->SurSuppression = [this](TVekSortedStringList*) { SurSuppression(); };
  liste->OnKeyDown = [this](TVekCustomList*, int& Touche, TShiftState) { ListeSelectionKeyDown(Touche); };
  // Puts "Valider" in its disabled state from the start; no caller's callback is set yet, so
  // nothing else happens.
  ListeSelectionSurSelection();
}

// Keeps "Valider" in step with the selection, then tells the caller. It also moves the focus to
// "Valider" when a row is selected, which FormShow has to undo.
void TFicheListeSelection::ListeSelectionSurSelection() {
  const bool choisie = ListeSelection->NombreLignesSelectionnees() > 0;
  BtnValider->setEnabled(choisie);
  if (choisie) {
    BtnValider->setDefault(true);
    BtnValider->setFocus();
  }
  if (SurSelectionAppelant) SurSelectionAppelant(ListeSelection);
}

bool TFicheListeSelection::ListeSelectionSurAccederAuPremier(TListCoord Cellule) {
  // Without a callback the answer is false, the same as for a row that does not exist.
  return SurAccederAuPremierAppelant ? SurAccederAuPremierAppelant(ListeSelection, Cellule) : false;
}

bool TFicheListeSelection::SurAvancer(TListCoord Cellule) {
  return SurAvancerAppelant ? SurAvancerAppelant(ListeSelection, Cellule) : false;
}

void TFicheListeSelection::SurSauverPointeurs() {
  if (SurSauverPointeursAppelant) SurSauverPointeursAppelant(ListeSelection);
}

void TFicheListeSelection::SurRestaurerPointeurs() {
  if (SurRestaurerPointeursAppelant) SurRestaurerPointeursAppelant(ListeSelection);
}

QString TFicheListeSelection::SurAccederInfoFantome(int Colonne, int Ligne) {
  return SurAccederInfoFantomeAppelant ? SurAccederInfoFantomeAppelant(ListeSelection, Colonne, Ligne) : QString();
}

// The lists are short: typing never seeks a row.
int TFicheListeSelection::SurParseur(const QString&) { return -1; }

void TFicheListeSelection::SurSuppression() {
  if (SurSuppressionAppelant) SurSuppressionAppelant(ListeSelection);
}

// With a row selected the list itself moves the single selection one row up or down within the
// data rows; with none, either arrow selects the first data row.
void TFicheListeSelection::ListeSelectionKeyDown(int& Touche) {
  if (Touche != Qt::Key_Up && Touche != Qt::Key_Down) return;
  // The key is left untouched in these cases, so the list can still handle it itself.
  if (ListeSelection->NombreLignesSelectionnees() > 0 || NombreLignes <= 0) return;
  ListeSelection->SelectionnerLigne(1);
  ListeSelection->MontrerSelection();
  ListeSelection->Liste()->NotifierSelection();
  // A key set to 0 counts as handled, so the arrow does not act again on the row just selected.
  Touche = 0;
}

// Computes the grid's row count from NombreLignes: one title row, a second fixed row when creation
// is allowed, then the data. With creation and 3 labels that makes 5 rows, 2 of them fixed.
void TFicheListeSelection::FixerLignes() {
  TVekStringList* liste = ListeSelection->Liste();
  const bool creation = (liste->VekOptions() & AvecCreation) != 0;
  const int32_t fixes = creation ? 2 : 1;
  // Fixed rows are reduced before the row count and raised after it, so that there are never more
  // fixed rows than rows. Going from 2 to 1 on an empty list would otherwise pass through 1 row
  // with 2 fixed.
  if (liste->FixedRows() > fixes) liste->SetFixedRows(fixes);
  liste->SetRowCount(std::max(0, NombreLignes) + fixes);
  liste->SetFixedRows(fixes);
  liste->InvaliderListe();
}

void TFicheListeSelection::FormShow() {
  FixerLignes();
  // An initial row outside 1 to NombreLignes is ignored and the dialog opens with no row selected
  // by this step.
  if (LigneInitiale >= 1 && LigneInitiale <= NombreLignes) {
    ListeSelection->SelectionnerLigne(static_cast<uint32_t>(LigneInitiale));
    ListeSelection->MontrerSelection();
  }
  ListeSelectionSurSelection();
  // Must come last: with a row selected, the call above has just given the focus to "Valider", and
  // the arrow keys need it on the list.
  ListeSelection->setFocus();
}

void TFicheListeSelection::DisposerListeSelection(const QPoint& Point, const QString& Commentaire) {
  TVekStringList* liste = ListeSelection->Liste();
  FixerLignes();
  const int fixes = liste->FixedRows();
  // Room is made for at least 5 and at most 10 data rows: 3 labels still get 5, and 40 get 10.
  const int visibles = std::clamp(NombreLignes, 5, 10);
  // With a title row alone and 3 labels this gives (1 + 5) * 20 + 4 + 36 + 26 = 186 pixels, before
  // any comment is added.
  int hauteur = (fixes + visibles) * (HauteurLigne + 1) + 4 + HauteurBoutons + 26;
  int hauteurMemo = 0;
  if (!Commentaire.isEmpty()) {
    MemoCommentaire->setPlainText(u' ' + Commentaire);
    // Only explicit line breaks are counted; a line that wraps in the memo adds no height.
    const int lignes = static_cast<int>(Commentaire.count(u'\n')) + 1;
    hauteurMemo = (QFontMetrics(MemoCommentaire->font()).height() + 1) * lignes + 5;
    hauteur += hauteurMemo;
  }
  MemoCommentaire->setVisible(hauteurMemo > 0);
  int totale = 6;
  for (int32_t c = 0; c < liste->ColCount(); ++c) totale += liste->ColWidths(c);
  // One column of 190 gives 196. Totals under 154 are widened to 160, so 153 becomes 160 while 154
  // stays as it is.
  const int largeur = totale >= 154 ? totale : 160;
  setFixedSize(largeur, hauteur);
  move(Point);
  MemoCommentaire->setGeometry(0, 0, largeur, hauteurMemo);
  ListeSelection->setGeometry(0, hauteurMemo, largeur, hauteur - hauteurMemo - HauteurBoutons);
  PanelBoutons->setGeometry(0, hauteur - HauteurBoutons, largeur, HauteurBoutons);
  // For a width of 196 each button is 95 wide: "Valider" covers 2 to 96 and "Annuler" 99 to 193.
  const int demi = largeur / 2 - 3;
  BtnValider->setGeometry(2, 5, demi, 25);
  BtnAnnuler->setGeometry(largeur / 2 + 1, 5, demi, 25);
}

int32_t ExecuterListeSelection(const QPoint& Point, const QString& Titre, const QString& Commentaire,
                               const TPreparationListeSelection& Preparation, const std::function<void()>& Validation) {
  if (!Preparation) return 2;
  // The global pointer is about to be overwritten, so a previous form is deleted first when
  // AnnulerLiberationFiche answers true for it.
  if (FicheListeSelection != nullptr && AnnulerLiberationFiche(FicheListeSelection)) delete FicheListeSelection;
  FicheListeSelection = new TFicheListeSelection;
  TFicheListeSelection& fiche = *FicheListeSelection;
  fiche.setWindowTitle(Titre);
  fiche.SurValidation = nullptr;
  // Comes before the layout, which needs the columns' widths, the options and NombreLignes that
  // this routine sets.
  Preparation(fiche);
  TVekStringList* liste = fiche.ListeSelection->Liste();
  // Applied after the set-up routine so that it overrides the caller's options: with multiple
  // selection off, the callbacks can take LigneSelectionnee(1) as the whole selection.
  liste->SetVekOptions(static_cast<TVekOptions>((liste->VekOptions() & ~AvecMultiSelec) | AvecModification));
  fiche.DisposerListeSelection(Point, Commentaire);
  // A Validation argument replaces the one the set-up routine may have put on the form; an empty
  // one leaves that in place.
  if (Validation) fiche.SurValidation = Validation;
  fiche.FormShow();
  const int resultat = fiche.exec();
  LibererFicheDifferee(FicheListeSelection, &FicheListeSelection);
  // Escape makes QDialog return 0, which becomes 2 here like "Annuler".
  return resultat == 1 ? 1 : 2;
}

int32_t ChoisirLigneListeSelection(const QPoint& Point, const QString& Titre,
                                   const std::vector<std::pair<QString, int32_t>>& Colonnes,
                                   const std::vector<QStringList>& Lignes) {
  int32_t choix = 0;
  // The row being painted, from 0; past the end when there is none.
  std::size_t curseur = 0;
  const int32_t resultat = ExecuterListeSelection(Point, Titre, QString(), [&](TFicheListeSelection& Fiche) {
    TVekSortedStringList* liste = Fiche.ListeSelection;
    // Without the creation option there is a single fixed row, the title, so grid row 1 is the
    // first text row.
    liste->Liste()->SetVekOptions(0);
    for (std::size_t c = 0; c < Colonnes.size(); ++c) {
      auto dessinDonnee = [&Lignes, &curseur, c](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        if (curseur >= Lignes.size()) return;
        const QStringList& ligne = Lignes[curseur];
        // A row with fewer texts than there are columns shows empty cells in the missing ones.
        EcrireCellule(L, R, c < static_cast<std::size_t>(ligne.size()) ? ligne[static_cast<qsizetype>(c)] : QString(),
                      Qt::AlignLeft, false);
      };
      liste->AjouterColonne(Colonnes[c].first, Colonnes[c].second, DessinTitre(Colonnes[c].first), {}, dessinDonnee,
                            {}, QString());
    }
    Fiche.NombreLignes = static_cast<int32_t>(Lignes.size());
    Fiche.SurAccederAuPremierAppelant = [&curseur, &Lignes](TVekSortedStringList* L, TListCoord Cellule) {
      const int32_t d = LigneDonnee(L->Liste(), Cellule.Y);
      // With one title row, grid row 1 gives d = 1 and cursor 0. The title row gives d = 0, which
      // sends the cursor past the end so that nothing is painted.
      curseur = d >= 1 ? static_cast<std::size_t>(d - 1) : Lignes.size();
      return curseur < Lignes.size();
    };
    Fiche.SurAvancerAppelant = [&curseur, &Lignes](TVekSortedStringList*, TListCoord) {
      if (curseur < Lignes.size()) ++curseur;
      return curseur < Lignes.size();
    };
    Fiche.SurSelectionAppelant = [&choix](TVekSortedStringList* L) {
      choix = L->NombreLignesSelectionnees() > 0 ? static_cast<int32_t>(L->LigneSelectionnee(1)) : 0;
    };
  });
  // A row may have been selected before the dialog was cancelled, so the choice counts only after
  // "Valider".
  return resultat == 1 ? choix : 0;
}

// ---- Report-card subject groups ----

bool EnregistrerLibelleSurMatiere(bool Creation, const QString& Saisi) {
  QString libelle = Saisi;
  // A missing table or a name that is not accepted returns before the beep and message below,
  // which are for a label that could not be stored.
  if (TableSurMatieres == nullptr || !AccepterNomSaisi(libelle)) return false;
  bool enregistre;
  if (Creation) {
    TypeSurMatiere g;
    // The record is cleared before its label is set, so a new group starts with nothing else
    // filled in.
    ViderSurMatiere(g);
    g.Libelle.Affecter(libelle);
    enregistre = AjouterSurMatiere(g);
  } else {
    enregistre = ChangerLibelleSurMatiere(libelle);
  }
  if (!enregistre) {
    QApplication::beep();
    AfficherMessage(true,
                    Traduire("EcnPersoBulletinSurMatiereDejaDansListe",
                             QString::fromUtf8("Ce libelle est déjà dans la liste !")),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
  }
  return enregistre;
}

bool SupprimerSurMatiereCourante() {
  // Record number 0 means that the table has no current record, hence nothing to delete.
  if (TableSurMatieres == nullptr || NumeroEnregistrement(TableSurMatieres) == 0) return false;
  if (SurMatiereEstUtilisee()) {
    AfficherMessage(true,
                    Traduire("EcnPersoBulletinSuppressionSurMatiereImpossible",
                             QString::fromUtf8("Suppression impossible ! Cette SurMatière est utilisée.")),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  SupprimerSurMatiere();
  return true;
}

namespace {

// Selects alone the row of the current group.
void SelectionnerSurMatiereCourante(TFicheListeSelection& Fiche) {
  // The count is read again first, because a creation has just added a row that must exist before
  // it can be selected.
  Fiche.NombreLignes = static_cast<int32_t>(NombreSurMatieres());
  Fiche.FixerLignes();
  TVekSortedStringList* liste = Fiche.ListeSelection;
  liste->ViderSelection();
  // Index 2 is also the order in which the rows are painted, so a position in it is directly a
  // data row number.
  const uint32_t position = NumeroEnregistrement(TableSurMatieres) == 0 ? 0 : PositionDansIndex(TableSurMatieres, 2);
  if (position > 0) {
    liste->SelectionnerLigne(position);
    liste->MontrerSelection();
  }
  liste->Liste()->InvaliderListe();
}

void EditerLibelleSurMatiere(TFicheListeSelection& Fiche, TVekStringList* L, int32_t Colonne, int32_t Ligne,
                             int32_t& Pas, bool& Continuer) {
  const bool creation = L->OperationEnCours() == OperationCreation;
  QString texte;
  if (!creation) {
    AllerAPosition(TableSurMatieres, 2, static_cast<uint32_t>(LigneDonnee(L, Ligne)));
    if (StatutTable <= 0) {
      Continuer = false;
      return;
    }
    texte = TableSurMatieres->Libelle.EnQString();
  }
  if (!SaisirChampCellule(L, 0, Colonne, Ligne, 12, true, true, texte)) {
    // A cancelled entry ends the walk and a faulty one keeps it on the same cell with a step of 0.
    // In other cases the step and the walk are left as they came.
    if (EtatSaisie & SaisieAnnulee)
      Continuer = false;
    else if (EtatSaisie & SaisieErreur)
      Pas = 0;
    return;
  }
  if (!EnregistrerLibelleSurMatiere(creation, texte)) {
    // A refused label keeps the entry on the same cell, so the user can correct it.
    Pas = 0;
    return;
  }
  if (!creation) L->InvalidateRow(Ligne);
  // One label per entry: the walk ends on the group just stored, selected.
  Continuer = false;
  SelectionnerSurMatiereCourante(Fiche);
  Fiche.BtnValider->setEnabled(true);
}

}  // namespace

// The set-up routine makes the list a view of TableSurMatieres in index 2. Selecting a row moves
// the table to that group, which is how the choice reaches the caller.
bool EditerSurMatieres() {
  if (TableSurMatieres == nullptr) return false;
  const int32_t resultat = ExecuterListeSelection(
      QPoint(300, 400), Traduire("EcnAffPersoBulletinSelectionnez", QString::fromUtf8("Editer les SurMatières")),
      QString(), [](TFicheListeSelection& Fiche) {
        TVekSortedStringList* liste = Fiche.ListeSelection;
        liste->Liste()->SetVekOptions(AvecCreation | AvecSuppression);
        auto donnee = [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
          // Paints whichever group the table is on; the two callbacks below, for the first row and
          // the next one, place it there.
          EcrireCellule(L, R, TableSurMatieres->Libelle.EnQString(), Qt::AlignLeft, false);
        };
        // The callbacks run long after the set-up routine has returned, so they hold a copy of
        // this pointer.
        TFicheListeSelection* fiche = &Fiche;
        auto edition = [fiche](TVekStringList* L, int32_t c, int32_t l, int32_t& Pas, bool& Continuer) {
          EditerLibelleSurMatiere(*fiche, L, c, l, Pas, Continuer);
        };
        liste->AjouterColonne(QStringLiteral("Libelle"), 190,
                              DessinTitre(Traduire("KalPersoBulletinLibelle", QStringLiteral("Libelle"))),
                              DessinCreation(Traduire("KalPersoBulletinNouveau", QStringLiteral("Nouveau"))), donnee,
                              edition, QString());
        Fiche.NombreLignes = static_cast<int32_t>(NombreSurMatieres());
        Fiche.SurAccederAuPremierAppelant = [](TVekSortedStringList* L, TListCoord Cellule) {
          const int32_t d = LigneDonnee(L->Liste(), Cellule.Y);
          if (d < 1) return false;
          AllerAPosition(TableSurMatieres, 2, static_cast<uint32_t>(d));
          return StatutTable > 0;
        };
        Fiche.SurAvancerAppelant = [](TVekSortedStringList*, TListCoord) {
          EnregistrementSuivant(TableSurMatieres, 2);
          return StatutTable > 0;
        };
        // Pushing and popping go in pairs: walking the rows moves the table's current record,
        // which must come back to the selected group.
        Fiche.SurSauverPointeursAppelant = [](TVekSortedStringList*) { EmpilerPositionsToutesTables(); };
        Fiche.SurRestaurerPointeursAppelant = [](TVekSortedStringList*) { DepilerPositionsToutesTables(); };
        Fiche.SurSelectionAppelant = [](TVekSortedStringList* L) {
          if (L->NombreLignesSelectionnees() > 0) AllerAPosition(TableSurMatieres, 2, L->LigneSelectionnee(1));
        };
        Fiche.SurAccederInfoFantomeAppelant = [](TVekSortedStringList* L, int, int Ligne) {
          QString texte;
          GardePosition garde(EmpilerPositionSurMatieres, DepilerPositionSurMatieres);
          // On the title or creation row the computed data row is below 1, and the first group is
          // read instead.
          AllerAPosition(TableSurMatieres, 2, static_cast<uint32_t>(std::max(1, LigneDonnee(L->Liste(), Ligne))));
          if (StatutTable > 0) texte = TableSurMatieres->Libelle.EnQString();
          return texte;
        };
        Fiche.SurSuppressionAppelant = [fiche](TVekSortedStringList* L) {
          if (L->NombreLignesSelectionnees() == 0) return;
          AllerAPosition(TableSurMatieres, 2, L->LigneSelectionnee(1));
          if (StatutTable <= 0 || !SupprimerSurMatiereCourante()) return;
          // The selected row no longer stands for the deleted group, so the selection goes first,
          // then the rows are recounted and "Valider" is updated.
          L->ViderSelection();
          fiche->NombreLignes = static_cast<int32_t>(NombreSurMatieres());
          fiche->FixerLignes();
          fiche->ListeSelectionSurSelection();
        };
      });
  return resultat == 1 && NumeroEnregistrement(TableSurMatieres) != 0;
}

TProcedureDessin DessinTitreListeSelection(const QString& Titre) { return DessinTitre(Titre); }

TProcedureDessin DessinCreationListeSelection(const QString& Texte) { return DessinCreation(Texte); }

void EcrireCelluleListeSelection(TVekStringList* L, const QRect& R, const QString& Texte) {
  EcrireCellule(L, R, Texte, Qt::AlignLeft, false);
}
