/*
 * Lists the sub-subject names of the selected subjects, one row per distinct name, and lets them
 * be created, renamed, deleted and selected. RemplirNomsSousMatieres builds a sorted table of
 * names, and the drawing, search, editing and selection code turns grid rows into entries of that
 * table. Changes are applied by name across the selected subjects, then RafraichirSousMatieres
 * rebuilds table and grid together. Row numbers and pointers into the table are therefore good
 * only until the next refresh.
 */
#include "EcnAffDonneeMatiere.h"

#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalFichier.h"
#include "KalMatiere.h"
#include "KalShell.h"
#include "KalSousMatiere.h"
#include "KalTables.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"
#include "VCLListeSuppression.h"

#include <QPainter>

#include <algorithm>

// Kept sorted by Nom without duplicates, which the binary searches depend on. Selected rows count
// from 1, so row r is entry r - 1. Hiding the view empties it.
std::vector<LigneNomSousMatiere> TableNomsSousMatieres;

namespace {

constexpr int32_t LargeursColonne[4] = {100, 200, 300, 400};
constexpr int32_t LargeursVue[4] = {240, 310, 430, 585};
constexpr int32_t TaillesPetites[4] = {8, 8, 8, 9};
constexpr int32_t TaillesGrandes[4] = {6, 7, 7, 7};
constexpr int32_t HauteursLignes[4] = {16, 17, 18, 19};

// Keeps the screen class within the four-entry tables: -1 gives 0 and 5 gives 3.
int32_t Indice() { return std::clamp<int32_t>(IndiceLargeurEcran, 0, 3); }

// The live selection, not a copy. Its elements count from 1 to Nombre.
const TypeTableauIndices& Matieres() { return DescripteursListesRessources[1].Selection; }

// A hidden form may still exist until its release. The name table is empty by then, so callers
// must check a row against its size as well as test for null.
TVekSortedStringList* Liste() {
  return FicheAffichageDonneeMatiere != nullptr ? FicheAffichageDonneeMatiere->ListeDonneeMatiere : nullptr;
}

// The work row of a grid row, null outside.
const LigneNomSousMatiere* LigneDe(const TVekCustomList* L, int32_t ARow) {
  // With two fixed rows, grid row 2 is entry 0, while row 1 gives -1 and so null.
  const int32_t i = ARow - L->FixedRows();
  return i >= 0 && static_cast<std::size_t>(i) < TableNomsSousMatieres.size() ? &TableNomsSousMatieres[static_cast<std::size_t>(i)]
                                                                            : nullptr;
}

// Creation starts from an empty text and needs no entry; a change needs an existing row that is
// not protected. Continuer turns false on a refusal or a cancelled input, and Pas becomes 0 on an
// input error or a name that could not be saved.
void EditerNom(TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  const bool creation = L->OperationEnCours() == OperationCreation;
  const LigneNomSousMatiere* ligne = creation ? nullptr : LigneDe(L, ARow);
  if (!creation && ligne == nullptr) {
    Continuer = false;
    return;
  }
  // A copy, because the entry it comes from disappears when the table is rebuilt, and the rename
  // needs the old name to find its records.
  const QString ancien = ligne != nullptr ? ligne->Nom : QString();
  if (!creation && SousMatiereProtegee(ligne->Enregistrement)) {
    AfficherMessage(true,
                    Traduire("EcnAffDonneeMatiereProtegee", "Cette sous-matière ne peut être éditée qu'avec Eskolan !"),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
    Continuer = false;
    return;
  }
  QString texte = ancien;
  if (!SaisirChampCellule(L, 0, ACol, ARow, 20, !creation, true, texte)) {
    if (EtatSaisie & SaisieAnnulee) Continuer = false;
    if (EtatSaisie & SaisieErreur) Pas = 0;
  } else if (!EnregistrerNomSousMatiere(creation, ancien, texte)) {
    Pas = 0;
  }
  // Reached after a failed or cancelled input too, so the grid goes back to the stored names. The
  // pointer ligne must not be used past this call.
  RafraichirSousMatieres();
}

}  // namespace

TFicheAffichageDonneeMatiere::TFicheAffichageDonneeMatiere(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageDonneeMatiere"));
  PanelDonneeMatiere = new TVekPanel(this);
  PanelDonneeMatiere->setObjectName(QStringLiteral("PanelDonneeMatiere"));
  PanelDonneeMatiere->SetColor(clSilver);
  PanelDonneeMatiere->SetBevelOuter(bvNone);
  PanelFenetreDonneeMatiere = new TVekPanel(PanelDonneeMatiere);
  PanelFenetreDonneeMatiere->SetBevelOuter(bvNone);
  PanelFenetreDonneeMatiere->SetColor(clSilver);
  PanelTitreDonneeMatiere = new TVekPanel(PanelFenetreDonneeMatiere);
  PanelTitreDonneeMatiere->SetColor(clWhite);
  PanelListeDonneeMatiere = new TVekPanel(PanelFenetreDonneeMatiere);
  PanelListeDonneeMatiere->SetBevelOuter(bvNone);
  ListeDonneeMatiere = new TVekSortedStringList(PanelListeDonneeMatiere);
  ListeDonneeMatiere->setObjectName(QStringLiteral("ListeDonneeMatiere"));
  FixerAlign(ListeDonneeMatiere, alClient);
  ListeDonneeMatiere->SetNombreTris(0);
  TVekSortedStringList* l = ListeDonneeMatiere;
  l->Liste()->SetFixedCols(0);
  l->AjouterColonne(
      QStringLiteral("1"), LargeursColonne[Indice()],
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        DessinerTitreColonne(L, R, Traduire("KalColonLibelleLong", "Libellé"));
      },
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        // The creation row shows its label until a creation is in progress, then a plain white
        // cell.
        if (L->OperationEnCours() != OperationCreation)
          return DessinerCreationColonne(L, R, Traduire("EcnAffDonneeMatiereNouveau", "Nouveau"));
        if (QPainter* p = L->Canvas()) p->fillRect(R, Qt::white);
      },
      [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        const LigneNomSousMatiere* ligne = LigneDe(L, ARow);
        if (ligne == nullptr) return;
        // Grey marks a name met once while several subjects are selected. With three subjects,
        // "Oral" found in one is grey and found in two is black; with a single subject, names are
        // black.
        const bool argent = ligne->NomUnique == 1 && Matieres().Nombre > 1;
        DessinerTexteCellule(L, R, Etat, ligne->Nom, Qt::AlignLeft, argent ? clSilver : clBlack);
      },
      EditerNom, QString());
  l->FixerOrdreSaisie(1, 1);
  l->Liste()->ReconstruireColonnes();
  l->SurSuppression = [](TVekSortedStringList*) { SupprimerSousMatieresSelectionnees(); };
  // Suppr deletes the selected names as a drag out of the list does, with the same questions.
  SupprimerAvecLaTouche(l->Liste());
  l->SurSelection = [](TVekSortedStringList*) { ChoisirSousMatiereSelectionnee(); };
  // Gives the row of the first name not below the text, or the last row when the text sorts after
  // them all. With "Ecrit" and "Oral", "F" gives row 2 and "Z" also gives 2. The empty test must
  // come first, since stepping back from the end needs at least one entry.
  l->SurParseur = [](TVekSortedStringList*, const QString& T) {
    if (TableNomsSousMatieres.empty()) return -1;
    auto it = std::lower_bound(TableNomsSousMatieres.begin(), TableNomsSousMatieres.end(), T,
                               [](const LigneNomSousMatiere& a, const QString& b) { return a.Nom < b; });
    if (it == TableNomsSousMatieres.end()) --it;
    return static_cast<int>(it - TableNomsSousMatieres.begin()) + 1;
  };
  // Supplies the name of the first selected row, or an empty text when the selection is empty or
  // its row is outside the table.
  l->SurAccederInfoFantome = [](TVekSortedStringList* L, int, int) {
    if (L->NombreLignesSelectionnees() == 0) return QString();
    const uint32_t r = L->LigneSelectionnee(1);
    return r >= 1 && r <= TableNomsSousMatieres.size() ? TableNomsSousMatieres[r - 1].Nom : QString();
  };
  // Both handlers capture the form, so the panels must not outlive it; MasquerSousMatieres puts
  // the outer panel back under the form before the release.
  PanelDonneeMatiere->OnPreResize = [this](TVekCustomPanel*) { PanelDonneeMatierePreResize(); };
  PanelFenetreDonneeMatiere->OnPreResize = [this](TVekCustomPanel*) { PanelFenetreDonneeMatierePreResize(); };
  PanelDonneeMatiere->hide();
}

// Sets the font and column width before reading LargeurTotale, which the window width is computed
// from. With a total of 302 and a scroll bar of 17, the window is 317 wide and starts at (500 -
// 317) / 2 = 91 in a panel of 500.
void TFicheAffichageDonneeMatiere::PanelDonneeMatierePreResize() {
  const int32_t i = Indice();
  TVekSortedStringList* l = ListeDonneeMatiere;
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(PetitesPolices ? TaillesPetites[i] : TaillesGrandes[i]);
  l->Liste()->setFont(police);
  l->FixerLargeurColonneNommee(QStringLiteral("1"), LargeursColonne[i]);
  // The height class counts from 1, unlike the width index: class 2 takes entry 1, a row of 17.
  l->Liste()->SetDefaultRowHeight(HauteursLignes[std::clamp<int32_t>(ClasseHauteurEcran, 1, 4) - 1]);
  const int32_t lp = PanelDonneeMatiere->width(), hp = PanelDonneeMatiere->height();
  // The window is hp / 2 - 2 high, so a panel under 6 high would leave it no height; at 6 it gets
  // 1.
  if (hp / 2 < 3) return;
  // Wide enough for the list panel and its scroll bar, and never left of the panel.
  const int32_t largeur = std::min(l->LargeurTotale() - 2 + LargeurDefilement, lp);
  PanelFenetreDonneeMatiere->setGeometry(std::max(0, (lp - largeur) / 2), 0, largeur, hp / 2 - 2);
  // Called directly so that the inner panels are placed even when the geometry has not changed.
  PanelFenetreDonneeMatierePreResize();
}

// The title takes 20 from y = 1 and the list starts at 24, so a window 198 high leaves it 174. The
// list width follows the columns and not the window, which may cut it when the host is narrow.
void TFicheAffichageDonneeMatiere::PanelFenetreDonneeMatierePreResize() {
  const int32_t lf = PanelFenetreDonneeMatiere->width(), hf = PanelFenetreDonneeMatiere->height();
  PanelTitreDonneeMatiere->setGeometry(0, 1, lf, 20);
  PanelListeDonneeMatiere->setGeometry(0, 24, ListeDonneeMatiere->LargeurTotale() + LargeurDefilement - 2, std::max(0, hf - 24));
}

QString TitreSousMatieres() {
  const TypeTableauIndices& s = Matieres();
  if (s.Nombre == 0) return Traduire("EcnAffDonneeMatiereSelectionnez", "Sélectionnez une matière ");
  if (s.Nombre > 1) return Traduire("EcnAffDonneeMatiereSelection", "Sous-matières de la sélection ");
  QString libelle;
  if (TableMatieres != nullptr) {
    // Reading the label moves the current record of the table, so the guard restores the position
    // on leaving the block. If the record is not found, the title is the prefix alone.
    GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
    AllerAEnregistrement(TableMatieres, s[1]);
    if (StatutTable == StatutTrouve) libelle = TableMatieres->Libelle.EnQString();
  }
  return Traduire("EcnAffDonneeMatiereMatiere", "Sous-matières de la matière ") + libelle;
}

// Inserts each name at its sorted place, so no sort is needed at the end. If one subject has
// "Oral" and "Ecrit" and the next has "Oral", the table ends as "Ecrit" with NomUnique 1 and
// "Oral" with 0, whose record number stays that of the first one met.
void RemplirNomsSousMatieres() {
  TableNomsSousMatieres.clear();
  if (TableMatieres == nullptr || TableSousMatieres == nullptr) return;
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  const TypeTableauIndices& s = Matieres();
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    // The walk below is given no subject, so the subject table must be on the right record first;
    // a selected record that is not found is skipped.
    AllerAEnregistrement(TableMatieres, s[i]);
    if (StatutTable != StatutTrouve) continue;
    ParcourirSousMatieres(
        [](void*) {
          const QString nom = TableSousMatieres->Libelle.EnQString();
          auto it = std::lower_bound(TableNomsSousMatieres.begin(), TableNomsSousMatieres.end(), nom,
                                     [](const LigneNomSousMatiere& a, const QString& b) { return a.Nom < b; });
          if (it != TableNomsSousMatieres.end() && it->Nom == nom)
            it->NomUnique = 0;
          else
            TableNomsSousMatieres.insert(it, LigneNomSousMatiere{nom, NumeroEnregistrement(TableSousMatieres), 1});
          return false;
        },
        nullptr);
  }
}

// Returns false for a name that is refused or already taken, which EditerNom turns into Pas = 0.
// The copy nom, as AccepterNomSaisi leaves it, is what gets stored.
bool EnregistrerNomSousMatiere(bool Creation, const QString& Ancien, const QString& Saisi) {
  QString nom = Saisi;
  if (!AccepterNomSaisi(nom)) return false;
  const bool ok = Creation ? CreerSousMatiereMatieres(Matieres(), nom) : RenommerSousMatiereMatieres(Matieres(), Ancien, nom);
  if (!ok) {
    AfficherMessage(true, Traduire("EcnAffDonneeMatiereNomExistant", "Ce nom est déjà dans la liste"), QString(),
                    GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  return true;
}

// Leaves TableSousMatieres on a record with the selected name, without a position guard since the
// move is the result. The last subject that has the name wins: with subjects 4, 7 and 9 and the
// name in 4 and 9, the record comes from 9.
void ChoisirSousMatiereSelectionnee() {
  TVekSortedStringList* l = Liste();
  if (l == nullptr || l->NombreLignesSelectionnees() == 0 || TableSousMatieres == nullptr) return;
  const uint32_t r = l->LigneSelectionnee(1);
  if (r < 1 || r > TableNomsSousMatieres.size()) return;
  const QString nom = TableNomsSousMatieres[r - 1].Nom;
  const TypeTableauIndices& matieres = Matieres();
  uint32_t trouvee = 0;
  TypeTableauIndices une, nommees;
  // Both sets are initialised before use and released after the loop, so a return added in between
  // must release them too.
  InitialiserEnsemble(une);
  InitialiserEnsemble(nommees);
  for (uint32_t i = 1; i <= matieres.Nombre; ++i) {
    ViderEnsemble(une);
    ViderEnsemble(nommees);
    AjouterElement(matieres[i], une);
    SousMatieresNommees(une, nom, nommees);
    if (nommees.Nombre > 0) trouvee = nommees[1];
  }
  LibererEnsemble(une);
  LibererEnsemble(nommees);
  if (trouvee != 0) AllerAEnregistrement(TableSousMatieres, trouvee);
}

// Turns the selected rows into records across the selected subjects before anything is deleted,
// because the refresh replaces the names those rows refer to. An unsuccessful or declined deletion
// leaves the grid as it was.
bool SupprimerSousMatieresSelectionnees() {
  TVekSortedStringList* l = Liste();
  if (l == nullptr) return false;
  TypeTableauIndices s;
  InitialiserEnsemble(s);
  for (uint32_t i = 1; i <= l->NombreLignesSelectionnees(); ++i) {
    const uint32_t r = l->LigneSelectionnee(i);
    if (r >= 1 && r <= TableNomsSousMatieres.size()) SousMatieresNommees(Matieres(), TableNomsSousMatieres[r - 1].Nom, s);
  }
  const bool supprime = SupprimerSelectionSousMatieres(s);
  LibererEnsemble(s);
  if (supprime) RafraichirSousMatieres();
  return supprime;
}

void AfficherSousMatieres(QWidget* Hote) {
  if (FicheAffichageDonneeMatiere != nullptr && FicheAffichageDonneeMatiere->Affichee) return;
  if (FicheAffichageDonneeMatiere != nullptr && AnnulerLiberationFiche(FicheAffichageDonneeMatiere)) {
    delete FicheAffichageDonneeMatiere;
    FicheAffichageDonneeMatiere = nullptr;
  }
  FicheAffichageDonneeMatiere = new TFicheAffichageDonneeMatiere;
  AncrerDansHote(FicheAffichageDonneeMatiere->PanelDonneeMatiere, Hote);
  // Must be set before the refresh, which does nothing for a form that is not marked as shown.
  FicheAffichageDonneeMatiere->Affichee = true;
  RafraichirSousMatieres();
  FicheAffichageDonneeMatiere->PanelDonneeMatiere->show();
}

void MasquerSousMatieres() {
  TFicheAffichageDonneeMatiere* f = FicheAffichageDonneeMatiere;
  if (f == nullptr || !f->Affichee) return;
  f->PanelDonneeMatiere->hide();
  TableNomsSousMatieres.clear();
  f->PanelDonneeMatiere->setParent(f);
  f->Affichee = false;
  LibererFicheDifferee(FicheAffichageDonneeMatiere, &FicheAffichageDonneeMatiere);
}

// The name table is rebuilt before the row count is taken from it. Without a selected subject the
// options are 0 and the creation row goes, leaving the title as the one fixed row.
void RafraichirSousMatieres() {
  TFicheAffichageDonneeMatiere* f = FicheAffichageDonneeMatiere;
  if (f == nullptr || !f->Affichee) return;
  TVekSortedStringList* l = f->ListeDonneeMatiere;
  RemplirNomsSousMatieres();
  const bool choisies = Matieres().Nombre > 0;
  l->Liste()->SetVekOptions(choisies ? AvecMultiSelec | AvecCreation | AvecSuppression | AvecModification : 0);
  // Rows for the titles and the creation row first: a list left with one row takes no second fixed row.
  const int32_t fixes = choisies ? 2 : 1;
  if (l->Liste()->RowCount() < fixes) l->Liste()->SetRowCount(fixes);
  l->Liste()->SetFixedRows(fixes);
  f->PanelTitreDonneeMatiere->SetCaption(TitreSousMatieres());
  // Cleared before the new row count is set, since old row numbers could now stand for other
  // names.
  l->ViderSelection();
  l->FixerNombreLignes(static_cast<int32_t>(TableNomsSousMatieres.size()), 0);
  l->Liste()->InvaliderListe();
}

void RetaillerSousMatieres() {
  TFicheAffichageDonneeMatiere* f = FicheAffichageDonneeMatiere;
  if (f == nullptr || !f->Affichee) return;
  // The width asked for follows the screen class, for example 430 at index 2, and is applied
  // before the panel is placed.
  AppliquerRegleDisposition(LargeursVue[Indice()]);
  PlacerVueDroite(f->PanelDonneeMatiere);
  // Also when the size stayed: the width class or the fonts may have changed.
  f->PanelDonneeMatierePreResize();
  RetaillerListeRessource();
}
