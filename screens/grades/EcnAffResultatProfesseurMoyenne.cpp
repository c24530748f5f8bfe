/*
 * Shows the selected teachers' averages in a sortable grid, with a second list of one row under it
 * for the column averages. A refresh computes ResultatsProfesseurEcran, rebuilds the columns of
 * both lists, then lays everything out; the drawing callbacks afterwards move the result tables to
 * the row or column they paint and read the value there. Code that calls the result functions
 * first makes this result set current through a guard. Columns are known by name, and the two
 * lists scroll together, with FSynchronisation stopping one from answering the other.
 */
#include "EcnAffResultatProfesseurMoyenne.h"

#include "Couleurs.h"
#include "EcnAffResultatProfesseur.h"
#include "EcnInactivite.h"
#include "EcnNomsResultats.h"
#include "EcnLstProfesseur.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalAffService.h"
#include "KalMetaMatiere.h"
#include "KalNiveau.h"
#include "KalProfesseur.h"
#include "KalTables.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"
#include "Writetxt.h"

#include <QFontMetrics>

#include <algorithm>

TFicheAffichageResultatProfesseurMoyenne* FicheAffichageResultatProfesseurMoyenne = nullptr;
// Holds a column name rather than a position, and outlives the form, so the sort is found again
// after the columns are rebuilt or the view reopened.
QString ColonneTriProfesseur = QStringLiteral("1");

namespace {

constexpr int HauteurLigne = 19;
constexpr int LignesFixes = 2;
constexpr int HauteurEnteteTri = 20;
constexpr int LargeurValeur = 80;
constexpr TCouleur GrisClair = 0xE1E1E1;
constexpr int32_t LargeursZone[4] = {400, 500, 600, 800};
constexpr int LargeurNomMinimale = 140;

// The rows' names and the columns' titles as they are drawn, and the width the names need whole.
TTextesColonne NomsLignes, TitresColonnes;
// Measured in ReconstruireListes and used in DisposerMoyennesProfesseur, which may give the column
// less when the panel is narrow.
int32_t LargeurNomsEntiers = LargeurNomMinimale;
// Measuring and drawing share this font; with two different ones the computed column width would
// not fit the names.
QFont PoliceNoms() { return PolicePoints(QStringLiteral("Arial"), 9, true); }

// Grid columns are named by number: "1" is the teacher or class, "2" the average, and "3" onwards
// the value columns, so value column i is named 2 + i.
const QString ColNom = QStringLiteral("1");
const QString ColMoyenne = QStringLiteral("2");

// DT_VCENTER needs DT_SINGLELINE to take effect, and DT_NOPREFIX keeps an ampersand in a text from
// being read as an underline mark.
constexpr uint16_t Droite_ = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr uint16_t Gauche_ = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr uint16_t Centre_ = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

bool Ouvert() { return VueResultatProfesseur == 1 && FicheAffichageResultatProfesseurMoyenne != nullptr; }

const TypeTableauIndices& Selection() { return DescripteursListesRessources[2].Selection; }

// Positions count from 1. The move stays in effect after the guard ends, and callers rely on that
// to read ResultatsProfesseurEcran.Lignes. False means there is no row to read.
bool AllerLigne(uint32_t Position) {
  GardeResultatsProfesseur garde(&ResultatsProfesseurEcran);
  return AllerLigneResultatsProfesseur(Position);
}

// Goes through the displayed column's name, so the answer does not depend on the order in which
// columns are shown. Name "5" gives value column 3; the name and average columns give 0.
uint32_t ColonneValeur(const TVekStringList* Liste, int32_t ACol) {
  const int32_t n = Liste->NomColonneAffichee(ACol + 1).toInt();
  return n > 2 ? static_cast<uint32_t>(n - 2) : 0;
}

// Copies the column's record, so the caller keeps it whatever later moves do to the table. On
// false, Ligne is left as it was.
bool LireColonne(uint32_t Colonne, TypeLigneServiceResultat& Ligne) {
  GardeResultatsProfesseur garde(&ResultatsProfesseurEcran);
  if (!AllerColonneResultatsProfesseur(Colonne)) return false;
  Ligne = *ResultatsProfesseurEcran.Services.Lignes;
  return true;
}

// The font is built from the list's own, changing just bold and italic, so the size follows the
// list. The text comes from NoteEnTexte and is drawn flush right.
void EcrireValeur(TVekStringList* Liste, QRect& R, ValeurNote Valeur, TCouleur Fond, bool Gras, bool Italique) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr) return;
  QFont f = Liste->font();
  f.setBold(Gras);
  f.setItalic(Italique);
  p->setFont(f);
  p->setBrush(CouleurQt(Fond));
  p->setPen(CouleurQt(clBlack));
  QString t;
  NoteEnTexte(Valeur, false, t);
  EcrireTexteCellule(*p, R, 3, 2, t, Droite_);
}

void DessinerNom(TVekStringList* Liste, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
  QPainter* p = Liste->Canvas();
  // Grid rows count from 0 and include the title rows, while records count from 1: with two fixed
  // rows, grid row 2 is record 1 and grid row 5 is record 4.
  if (p == nullptr || !AllerLigne(static_cast<uint32_t>(ARow - Liste->FixedRows() + 1))) return;
  const bool choisie = (Etat & gdSelected) != 0;
  p->setFont(PoliceNoms());
  p->setBrush(CouleurQt(choisie ? clHighlight : clBtnFace));
  p->setPen(CouleurQt(choisie ? clWhite : clBlack));
  EcrireTexteColonne(*p, NomsLignes, R, 2, 2, ResultatsProfesseurEcran.Lignes->Nom.EnQString(), Gauche_);
}

// The drawing state is ignored, so the average keeps its grey ground on a selected row too.
void DessinerMoyenne(TVekStringList* Liste, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
  if (AllerLigne(static_cast<uint32_t>(ARow - Liste->FixedRows() + 1)))
    EcrireValeur(Liste, R, ResultatsProfesseurEcran.Lignes->Moyenne, GrisClair, true, false);
}

void DessinerValeur(TVekStringList* Liste, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState Etat) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr || !AllerLigne(static_cast<uint32_t>(ARow - Liste->FixedRows() + 1))) return;
  // AllerLigne's own guard has already ended, so the result set is made current again before the
  // value is read for the row just reached.
  GardeResultatsProfesseur garde(&ResultatsProfesseurEcran);
  const ValeurNote v = ValeurResultatProfesseur(ColonneValeur(Liste, ACol));
  // An empty cell is grey where the subject is not taught.
  EcrireValeur(Liste, R, v, v == NoteNonConcernee ? GrisClair : clWhite, false, false);
  // A selected row is marked by a black line along the top and bottom of its value cells, which
  // leaves the white or grey ground readable. QRect::bottom() is the last pixel row inside the
  // cell, so the lower line stays within it.
  if (Etat & gdSelected) {
    p->fillRect(QRect(R.left(), R.top(), R.width(), 1), Qt::black);
    p->fillRect(QRect(R.left(), R.bottom(), R.width(), 1), Qt::black);
  }
}

// The name and colour of a column's equivalence.
QString EquivalenceColonne(const TypeLigneServiceResultat& s, TCouleur* Couleur = nullptr) {
  if (TableMetaMatieres == nullptr || s.Equivalence == 0) return {};
  // The lookup moves the shared subject table, and other code may depend on its position. The
  // guard restores it on every way out, after the returned name has been built.
  GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  AllerAEnregistrement(TableMetaMatieres, s.Equivalence);
  // When no record is found the colour is left untouched, so callers set their default before the
  // call.
  if (StatutTable != StatutTrouve) return {};
  if (Couleur != nullptr) *Couleur = TableMetaMatieres->Couleur;
  return TableMetaMatieres->Nom.EnQString();
}

// Called for both title rows of a value column. With UnProfesseur at 0, the top row shows the
// equivalence and the lower row the level; otherwise the two rows form one coloured block with the
// name at the top.
void DessinerTitre(TVekStringList* Liste, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr) return;
  TypeLigneServiceResultat s{};
  // A column that can't be read is still painted, so that old pixels do not stay in the cell.
  if (!LireColonne(ColonneValeur(Liste, ACol), s)) {
    p->fillRect(R, CouleurQt(clBtnFace));
    return;
  }
  TCouleur couleur = clWhite;
  QString nom = EquivalenceColonne(s, &couleur);
  // A name too wide for its column is written smaller, then cut so that it never reads as
  // another column's (room left for the cell's own inset when it cannot be centred).
  QFont f = PolicePoints(QStringLiteral("Arial"), 8, true);
  nom = TitresColonnes.Ajuste(f, p->device(), nom, R.width() - 8);
  // Set after the fitting, which may have made the font smaller.
  p->setFont(f);
  p->setBrush(CouleurQt(couleur));
  p->setPen(CouleurQt(CouleurTexteSurFond(couleur)));
  const bool deuxLignes = ResultatsProfesseurEcran.UnProfesseur == 0;
  if (!deuxLignes) {
    // The colour fills both rows; the name sits in the top one, clear of the line between them.
    p->fillRect(R, p->brush());
    if (ARow == 0) EcrireTexteCellule(*p, R, 1, 2, nom, Centre_);
    return;
  }
  if (ARow == 0) {
    EcrireTexteCellule(*p, R, 1, 2, nom, Centre_);
    return;
  }
  // Back to the normal size, since the font used for the name may have been reduced and the level
  // text has to look alike in all columns.
  p->setFont(PolicePoints(QStringLiteral("Arial"), 8, true));
  QString niveau = Traduire("EcnAffResultatSansNiveau", "Sans niveau ");
  // A zero position means no level and keeps the default text, as does a failed lookup. A level
  // name is cut to 11 characters, so with its prefix the default text holds at most 16.
  if (s.PositionNiveau != 0 && TableNiveaux != nullptr) {
    GardePosition garde(EmpilerPositionNiveaux, DepilerPositionNiveaux);
    if (AllerPositionNom(TableNiveaux, s.PositionNiveau))
      niveau = Traduire("EcnAffResultatNiveau", "Niv. ") + TableNiveaux->Nom.EnQString().left(11);
  }
  EcrireTexteCellule(*p, R, 1, 2, niveau, Centre_);
}

void DessinerMoyenneColonne(TVekStringList* Liste, int32_t ACol, int32_t, QRect& R, TListVekDrawState) {
  TypeLigneServiceResultat s{};
  // The bottom list names its value columns from 1, without the offset of 2 used in the grid, so
  // the name is the column number itself.
  const int32_t n = Liste->NomColonneAffichee(ACol + 1).toInt();
  if (n <= 0 || !LireColonne(static_cast<uint32_t>(n), s)) return;
  // The average of a main line is bold and that of another line italic.
  EcrireValeur(Liste, R, s.MoyenneColonne, clWhite, s.LignePrincipale != 0, s.LignePrincipale == 0);
}

// Paints the title cells of the name and average columns as plain ground; the panels placed over
// them carry the texts.
void Remplir(TVekStringList* Liste, int32_t, int32_t, QRect& R, TListVekDrawState) {
  if (QPainter* p = Liste->Canvas()) p->fillRect(R, CouleurQt(clBtnFace));
}

TVekPanel* Panneau(QWidget* Parent, const char* Nom) {
  auto* p = new TVekPanel(Parent);
  p->setObjectName(QString::fromLatin1(Nom));
  p->SetBevelOuter(bvNone);
  return p;
}

}  // namespace

TFicheAffichageResultatProfesseurMoyenne::TFicheAffichageResultatProfesseurMoyenne(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageResultatProfesseurMoyenne"));
  PanelAffichageResultatProfesseurMoyenne = Panneau(this, "PanelAffichageResultatProfesseurMoyenne");
  // Resizing the panel runs the whole layout again, because the list's height and column widths
  // depend on the room available.
  PanelAffichageResultatProfesseurMoyenne->OnPreResize = [this](TVekCustomPanel*) { DisposerMoyennesProfesseur(); };
  PanelAffichageResultatProfesseurMoyenne->hide();
  PanelTitre = Panneau(PanelAffichageResultatProfesseurMoyenne, "PanelTitre");
  PanelTitre->SetColor(clWhite);
  PanelTitreMoyenne = Panneau(PanelTitre, "PanelTitreMoyenne");
  PanelTitreMoyenne->SetColor(clWhite);
  PanelTitreMoyenne->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));
  FixerAlign(PanelTitreMoyenne, alClient);

  PanelAffichageMoyenne = Panneau(PanelAffichageResultatProfesseurMoyenne, "PanelAffichageMoyenne");
  PanelGrilleNote = Panneau(PanelAffichageMoyenne, "PanelGrilleNote");
  PanelGrilleNote->SetBevelInner(bvLowered);

  ListeEleves = new TVekSortedStringList(PanelGrilleNote);
  ListeEleves->setObjectName(QStringLiteral("ListeEleves"));
  TVekStringList* l = ListeEleves->Liste();
  l->setFont(PolicePoints(QStringLiteral("Arial"), 9));
  l->SetVekOptions(SansSelection);
  l->SetDefaultRowHeight(HauteurLigne);
  // The row count is set first, so that there is already one row more than the fixed ones when
  // those are declared.
  l->SetRowCount(LignesFixes + 1);
  l->SetFixedRows(LignesFixes);
  l->SetScrollBars(ssVertical);
  ListeEleves->SetNombreTris(1);
  ListeEleves->FixerTitreTri(1, Traduire("EcnAffResultatTri", "tri"));
  // The access callbacks below move table positions. Those of all tables are pushed before and
  // popped after, so that browsing the list does not disturb other code.
  ListeEleves->SurSauverPointeurs = [](TVekSortedStringList*) { EmpilerPositionsToutesTables(); };
  ListeEleves->SurRestaurerPointeurs = [](TVekSortedStringList*) { DepilerPositionsToutesTables(); };
  ListeEleves->SurAccederAuPremier = [](TVekSortedStringList* s, TListCoord c) {
    return AllerLigne(static_cast<uint32_t>(c.Y - s->Liste()->FixedRows() + 1));
  };
  ListeEleves->SurAvancer = [](TVekSortedStringList* s, TListCoord c) {
    return AllerLigne(static_cast<uint32_t>(c.Y - s->Liste()->FixedRows() + 1));
  };
  ListeEleves->SurTrierColonnes = [this](TVekSortedStringList*, TypeTrisChanges) { ListeElevesSurTrierColonnes(); };
  ListeEleves->OnTopLeftChanged = [this](TVekSortedStringList*) {
    // Setting the other list's left column makes it report a change in turn. The flag stops that
    // report from coming back here.
    if (FSynchronisation) return;
    FSynchronisation = true;
    // Converts between the two lists by dropping one's fixed columns and adding the other's. With
    // 2 fixed columns here and none below, grid column 4 becomes column 2. A result outside the
    // other list's scrolling range is ignored.
    const int32_t x = ListeEleves->Liste()->LeftCol() - ListeEleves->Liste()->FixedCols() + ListeMoyennes->FixedCols();
    if (x >= ListeMoyennes->FixedCols() && x < ListeMoyennes->ColCount()) ListeMoyennes->SetLeftCol(x);
    FSynchronisation = false;
  };

  // On hover, a row's whole name and a column's whole title.
  BullesCellules(l, [this](int32_t c, int32_t r) -> QString {
    TVekStringList* L = ListeEleves->Liste();
    if (L->NomColonneAffichee(c + 1) == ColNom)
      return r >= L->FixedRows() && AllerLigne(static_cast<uint32_t>(r - L->FixedRows() + 1))
                 ? ResultatsProfesseurEcran.Lignes->Nom.EnQString()
                 : QString();
    const uint32_t colonne = ColonneValeur(L, c);
    TypeLigneServiceResultat s{};
    return r < L->FixedRows() && colonne > 0 && LireColonne(colonne, s) ? EquivalenceColonne(s) : QString();
  });

  // These title panels start hidden; the layout shows them once their column exists and the list
  // itself is shown.
  PanelNomEleve = Panneau(PanelGrilleNote, "PanelNomEleve");
  PanelNomEleve->hide();
  LabelGenreRessource = new QLabel(PanelNomEleve);
  LabelGenreRessource->setObjectName(QStringLiteral("LabelGenreRessource"));
  LabelGenreRessource->setAlignment(Qt::AlignCenter);
  LabelGenreRessource->setFont(PolicePoints(QStringLiteral("Arial"), 9, true));
  PanelMoyenneEleve = Panneau(PanelGrilleNote, "PanelMoyenneEleve");
  PanelMoyenneEleve->hide();
  LabelMoyenneEleve = new QLabel(Traduire("EcnAffResultatMoyenne", "Moyenne"), PanelMoyenneEleve);
  LabelMoyenneEleve->setObjectName(QStringLiteral("LabelMoyenneEleve"));
  LabelMoyenneEleve->setAlignment(Qt::AlignCenter);
  LabelMoyenneEleve->setWordWrap(true);
  LabelMoyenneEleve->setFont(PolicePoints(QStringLiteral("Arial"), 8, true));

  ListeMoyennes = new TVekStringList(PanelGrilleNote);
  ListeMoyennes->setObjectName(QStringLiteral("ListeMoyennes"));
  ListeMoyennes->setFont(PolicePoints(QStringLiteral("Arial"), 9));
  ListeMoyennes->SetVekOptions(SansSelection);
  ListeMoyennes->SetDefaultRowHeight(HauteurLigne);
  ListeMoyennes->SetFixedRows(0);
  ListeMoyennes->SetFixedCols(0);
  ListeMoyennes->SetRowCount(1);
  ListeMoyennes->SetScrollBars(ssHorizontal);
  // The grid's scrolling columns follow the bottom row.
  ListeMoyennes->OnTopLeftChanged = [this](TVekCustomList*) {
    if (FSynchronisation) return;
    FSynchronisation = true;
    TVekStringList* e = ListeEleves->Liste();
    // The reverse conversion: column 2 of the bottom row becomes column 4 of a grid with 2 fixed
    // columns.
    const int32_t x = e->FixedCols() + ListeMoyennes->LeftCol() - ListeMoyennes->FixedCols();
    if (x >= e->FixedCols() && x < e->ColCount()) e->SetLeftCol(x);
    ListeEleves->Invalidate();
    FSynchronisation = false;
  };
  PanelMoyenneProfesseur = Panneau(PanelGrilleNote, "PanelMoyenneProfesseur");
  PanelMoyenneProfesseur->SetBevelOuter(bvRaised);
  PanelMoyenneProfesseur->setFont(PolicePoints(QStringLiteral("Arial"), 8, true));
  PanelMoyenneProfesseur->SetAlignment(taRightJustify);
  PanelMoyenneProfesseur->hide();
}

TFicheAffichageResultatProfesseurMoyenne::~TFicheAffichageResultatProfesseurMoyenne() = default;

// Rebuilds both lists from the computed results, so CalculerResultatsProfesseur must have run
// before. The steps depend on one another: columns first, then the sort, which looks its column up
// by name, then the row count. The caller has to lay the form out afterwards.
void TFicheAffichageResultatProfesseurMoyenne::ReconstruireListes() {
  TVekSortedStringList* l = ListeEleves;
  GardeResultatsProfesseur garde(&ResultatsProfesseurEcran);
  const uint32_t colonnes = NombreColonnesResultatsProfesseur();
  // Hidden while the columns and rows are inconsistent; it is shown again at the end if there are
  // rows.
  l->hide();
  // The names whole and the titles, as the cells draw them.
  QStringList noms, titres;
  for (uint32_t p = 1; p <= NombreLignesResultatsProfesseur(); ++p)
    if (AllerLigneResultatsProfesseur(p)) noms << ResultatsProfesseurEcran.Lignes->Nom.EnQString();
  for (uint32_t c = 1; c <= colonnes; ++c) {
    TypeLigneServiceResultat s{};
    if (LireColonne(c, s)) titres << EquivalenceColonne(s);
  }
  // The fitted texts are worked out from the full set of names and titles, so both sets are given
  // before any cell is drawn again.
  NomsLignes.Fixer(noms);
  TitresColonnes.Fixer(titres);
  // The limit of 1 << 16 pixels leaves the names uncut in practice. The real limit is applied by
  // the layout, which knows the panel's width.
  LargeurNomsEntiers = LargeurColonneNoms(PoliceNoms(), l->Liste()->viewport(), noms, 2, LargeurNomMinimale, 1 << 16);
  l->ViderColonnes();
  l->AjouterColonne(ColNom, LargeurNomsEntiers, Remplir, nullptr, DessinerNom, nullptr, QString());
  l->AjouterColonne(ColMoyenne, 50, Remplir, nullptr, DessinerMoyenne, nullptr, QString());
  for (uint32_t i = 1; i <= colonnes; ++i)
    l->AjouterColonne(QString::number(2 + i), LargeurValeur, DessinerTitre, nullptr, DessinerValeur, nullptr, QString());
  TVekStringList* liste = l->Liste();
  // With value columns, the name and average stay in place during scrolling. Without them there
  // are just two columns, and fixing one leaves one that is not fixed: min(2, max(0, 2 - 1)) = 1.
  liste->SetFixedCols(colonnes > 0 ? 2 : std::min(2, std::max(0, liste->ColCount() - 1)));
  for (int32_t r = 0; r < LignesFixes; ++r) liste->SetRowHeights(r, HauteurLigne);
  // A column gone since the last computation gives the list order back.
  const QString tri = l->NumeroColonne(ColonneTriProfesseur) > 0 ? ColonneTriProfesseur : ColNom;
  // If the saved sort was on column "7" and the new selection ends at "5", the sort falls back to
  // the name column, and the saved name follows so that both agree.
  if (tri != ColonneTriProfesseur) ColonneTriProfesseur = tri;
  l->PlacerTri(1, tri);
  // Column numbers count from 1 and the sort index from 0: the first column gives 0. The index
  // must be set before the sort below reads the result set.
  ResultatsProfesseurEcran.ColonneTri = std::max(0, l->NumeroColonne(tri) - 1);
  TrierResultatsProfesseur();
  const uint32_t lignes = NombreLignesResultatsProfesseur();
  // Rows may now stand for other records, so a selection kept from before would mark the wrong
  // ones.
  l->ViderSelection();
  l->FixerNombreLignes(static_cast<int32_t>(lignes), 0);
  l->setVisible(lignes > 0);

  TVekStringList* m = ListeMoyennes;
  m->ViderColonnes();
  // The same value columns in the same order and width as in the grid, so that the averages line
  // up under their values.
  for (uint32_t i = 1; i <= colonnes; ++i)
    m->AjouterColonne(QString::number(i), LargeurValeur, nullptr, nullptr, DessinerMoyenneColonne, nullptr, QString());
  m->SetFixedCols(0);
  m->FixerNombreLignes(1, 0);
  m->setVisible(colonnes > 0);
  PanelMoyenneProfesseur->setVisible(lignes > 0);
  l->Invalidate();
  m->viewport()->update();
}

// Places everything from the panel's size and the current lists. The grid goes first, because the
// title panels and the bottom row are positioned from its cells.
void TFicheAffichageResultatProfesseurMoyenne::DisposerMoyennesProfesseur() {
  const int w = PanelAffichageResultatProfesseurMoyenne->width(), h = PanelAffichageResultatProfesseurMoyenne->height();
  PanelTitre->setGeometry(0, 0, std::max(0, w - 10), 20);
  AlignerControles(PanelTitre, PanelTitre->rect());
  PanelAffichageMoyenne->setGeometry(0, 23, std::max(0, w - 10), std::max(0, h - 20));
  PanelGrilleNote->setGeometry(0, 3, PanelAffichageMoyenne->width(), std::max(0, PanelAffichageMoyenne->height() - 6));

  TVekStringList* l = ListeEleves->Liste();
  const int lh = l->ListLineWidth();
  const int pas = HauteurLigne + lh;
  const int lignes = static_cast<int>(NombreEnregistrements(ResultatsProfesseurEcran.Lignes));
  const int fixe = HauteurEnteteTri + 4;
  // With a line width of 1, a row takes 20 pixels: 10 rows and the 2 title rows give 20 * 12 + 24
  // = 264.
  int hauteur = pas * (lignes + LignesFixes) + fixe;
  // Room kept for the row of column averages under the grid.
  const int reserve = l->ColCount() > 0 ? 38 : 0;
  const int maxH = std::max(0, PanelGrilleNote->height() - 3 - reserve);
  // The name column takes the width its longest name needs, leaving the average and one value
  // column their room.
  if (l->NumeroColonne(ColNom) > 0) {
    // The room to spare covers the average column, one value column if there is one, and three
    // separating lines.
    const int autres = l->LargeurColonneNommee(ColMoyenne) + (l->ColCount() > 2 ? LargeurValeur : 0) + 3 * lh;
    const int place = PanelGrilleNote->width() - 6 - 7 - LargeurDefilement - autres;
    // Names that need 260 pixels get 200 if that is the place left. With a place of 100 the column
    // still gets the minimum of 140, and the grid then scrolls.
    const int nom = std::max(LargeurNomMinimale, std::min(LargeurNomsEntiers, place));
    if (l->LargeurColonneNommee(ColNom) != nom) l->FixerLargeurColonneNommee(ColNom, nom);
  }
  int largeur = 7;
  for (int32_t i = 0; i < l->ColCount(); ++i) largeur += l->ColWidths(i);
  // The separating lines add width for the columns that are not fixed.
  largeur += lh * std::max(0, l->ColCount() - l->FixedCols());
  if (hauteur > maxH) {
    // Cut to whole rows so that no row shows in part: with 259 pixels available, (259 - 24) / 20 =
    // 11 rows, hence 244. The lower bound keeps one data row under the two title rows, and the
    // width grows by the scroll bar now needed.
    hauteur = std::max(LignesFixes + 1, (maxH - fixe) / pas) * pas + fixe;
    largeur += LargeurDefilement;
  }
  largeur = std::max(0, std::min(largeur, PanelGrilleNote->width() - 6));
  ListeEleves->setGeometry(3, 3, largeur, hauteur);
  // The grid must settle at its new size first, since the viewport position and cell rectangles
  // are read just below.
  ListeEleves->Disposer();

  const QPoint origine = l->viewport()->mapTo(PanelGrilleNote, QPoint(0, 0));
  const int hTitres = LignesFixes * pas - lh;
  // Lays a title panel over both title rows of its column, following the column's displayed
  // position, or hides it when the column or the list is not shown.
  auto placer = [&](TVekPanel* Panneau, QLabel* Etiquette, const QString& Colonne) {
    const int32_t n = l->NumeroColonne(Colonne);
    // isHidden() tells whether the list itself was hidden. isVisible() would also be false while
    // the enclosing panel is still hidden, as it is during the first refresh.
    const bool montre = n > 0 && !ListeEleves->isHidden();
    Panneau->setVisible(montre);
    if (!montre) return;
    const QRect r = l->CellRect(l->PositionAffichee(n) - 1, 0);
    Panneau->setGeometry(origine.x() + r.x(), origine.y() + r.y(), l->LargeurColonne(n), hTitres);
    // The label is a child of the panel, so it takes the panel's own rectangle, which starts at 0,
    // 0.
    Etiquette->setGeometry(Panneau->rect());
    // The panel and the grid are siblings, so it has to be raised to stay in front.
    Panneau->raise();
  };
  placer(PanelNomEleve, LabelGenreRessource, ColNom);
  placer(PanelMoyenneEleve, LabelMoyenneEleve, ColMoyenne);

  // The column averages under the value columns, the caption at their left.
  const int y = 3 + hauteur;
  const int32_t n3 = l->NumeroColonne(QStringLiteral("3"));
  // The averages start where the first value column starts. Without a column "3" they start at the
  // grid's left edge.
  const int x = n3 > 0 ? origine.x() + l->CellRect(l->FixedCols(), 0).x() : 3;
  // Four columns need 5 + 4 * 81 = 329 pixels, one pixel per column being its separating line.
  int largeurMoyennes = 5 + ListeMoyennes->ColCount() * (LargeurValeur + 1);
  int hauteurMoyennes = HauteurLigne + 2;
  const int place = std::max(0, PanelGrilleNote->width() - x - 3);
  // Too wide for the place left, the row is narrowed and made taller by a scroll bar; otherwise
  // the bar is removed, so that it does not cover the single row.
  if (largeurMoyennes > place) {
    largeurMoyennes = std::max(0, PanelGrilleNote->width() - x - LargeurDefilement - 4);
    hauteurMoyennes += LargeurDefilement;
    ListeMoyennes->SetScrollBars(ssHorizontal);
  } else {
    ListeMoyennes->SetScrollBars(ssNone);
  }
  ListeMoyennes->setGeometry(x, y, largeurMoyennes, hauteurMoyennes);
  // The caption fills the space to the left of the averages, down to nothing when x is 5 or less.
  PanelMoyenneProfesseur->setGeometry(5, y, std::max(0, x - 5), HauteurLigne + 4);
}

// Runs after the user picks another sort. The column's name is kept for later rebuilds, and its
// index goes into the result set before the sort. The columns and row count do not change, so a
// repaint is enough.
void TFicheAffichageResultatProfesseurMoyenne::ListeElevesSurTrierColonnes() {
  ColonneTriProfesseur = ListeEleves->ColonneTri(1).left(30);
  ResultatsProfesseurEcran.ColonneTri = std::max(0, ListeEleves->NumeroColonne(ColonneTriProfesseur) - 1);
  GardeResultatsProfesseur garde(&ResultatsProfesseurEcran);
  TrierResultatsProfesseur();
  ListeEleves->Invalidate();
  ListeEleves->Liste()->viewport()->update();
}

// ---------------------------------------------------------------------------------------------

void AfficherMoyennesProfesseur(QWidget* Hote, int32_t) {
  if (VueResultatProfesseur == 1 || Hote == nullptr) return;
  // Deletes at once a form whose deferred release can still be cancelled, since the pointer is
  // about to take the new one.
  if (FicheAffichageResultatProfesseurMoyenne != nullptr && AnnulerLiberationFiche(FicheAffichageResultatProfesseurMoyenne))
    delete FicheAffichageResultatProfesseurMoyenne;
  // Set along with the pointer before the refresh, which does nothing while Ouvert() is false.
  VueResultatProfesseur = 1;
  auto* f = new TFicheAffichageResultatProfesseurMoyenne;
  FicheAffichageResultatProfesseurMoyenne = f;
  TVekPanel* p = f->PanelAffichageResultatProfesseurMoyenne;
  p->hide();
  AncrerDansHote(p, Hote);
  FixerAlign(p, alClient);
  p->setGeometry(Hote->rect());
  // Makes the screen's results the current set for as long as the view is shown;
  // MasquerMoyennesProfesseur undoes it.
  ResultatsProfesseurCourant = &ResultatsProfesseurEcran;
  RafraichirMoyennesProfesseur(0);
  p->show();
}

// Hides the panel before emptying the results, so that no cell is painted from cleared tables. The
// results are emptied even when there is no form.
void MasquerMoyennesProfesseur() {
  if (VueResultatProfesseur != 1) return;
  TFicheAffichageResultatProfesseurMoyenne* f = FicheAffichageResultatProfesseurMoyenne;
  if (f != nullptr) f->PanelAffichageResultatProfesseurMoyenne->hide();
  {
    GardeResultatsProfesseur garde(&ResultatsProfesseurEcran);
    ViderResultatsProfesseur();
  }
  // Reset only if it still points at the screen's results, so that a set made current elsewhere is
  // kept.
  if (ResultatsProfesseurCourant == &ResultatsProfesseurEcran) ResultatsProfesseurCourant = nullptr;
  if (f != nullptr) {
    // Given back to the form, the panel is destroyed with it and does not stay behind in the host.
    f->PanelAffichageResultatProfesseurMoyenne->setParent(f);
    LibererFicheDifferee(f, &FicheAffichageResultatProfesseurMoyenne);
  }
  // Cleared last, once the form has been handed over; AfficherMoyennesProfesseur refuses to open
  // while it is still 1.
  VueResultatProfesseur = 0;
}

void RetaillerMoyennesProfesseur() {
  if (!Ouvert()) return;
  // Width class 4 gives 800, and larger classes are clamped to it.
  LargeurZoneDroite = LargeursZone[std::clamp(ClasseLargeurEcran, 1, 4) - 1];
  TFicheAffichageResultatProfesseurMoyenne* f = FicheAffichageResultatProfesseurMoyenne;
  if (QWidget* hote = f->PanelAffichageResultatProfesseurMoyenne->parentWidget())
    f->PanelAffichageResultatProfesseurMoyenne->setGeometry(hote->rect());
  f->DisposerMoyennesProfesseur();
}

void RafraichirMoyennesProfesseur(uint8_t) {
  if (!Ouvert()) return;
  TFicheAffichageResultatProfesseurMoyenne* f = FicheAffichageResultatProfesseurMoyenne;
  const TypeTableauIndices& ids = Selection();
  GardeResultatsProfesseur garde(&ResultatsProfesseurEcran);
  // Computed for an empty selection as well, so the results follow the selection even when the
  // grid is then hidden.
  CalculerResultatsProfesseur(ids);
  if (ids.Nombre == 0) {
    f->PanelTitreMoyenne->SetCaption(Traduire("EcnAffResultatSelectionnez", "Sélectionnez un professeur"));
    f->PanelAffichageMoyenne->hide();
  } else {
    // For one teacher the rows are classes and the bottom row holds averages by subject. For
    // several, the rows are teachers and the bottom row holds averages by level.
    if (ids.Nombre == 1) {
      QString nom;
      LibelleProfesseurParId(ids[1], false, true, nom);
      f->LabelGenreRessource->setText(Traduire("EcnAffResultatClasse", "Classe"));
      f->PanelTitreMoyenne->SetCaption(Traduire("EcnAffResultatDuProfesseur", "Résultats du professeur : ") + nom.trimmed());
      f->PanelMoyenneProfesseur->SetCaption(Traduire("EcnAffResultatMoyenneParMatiere", "Moyenne par matière : "));
    } else {
      f->PanelTitreMoyenne->SetCaption(Traduire("EcnAffResultatMoyenneDesProfs", "Résultats des professeurs sélectionnés "));
      f->LabelGenreRessource->setText(Traduire("EcnAffResultatProfesseur", "Professeur"));
      f->PanelMoyenneProfesseur->SetCaption(Traduire("EcnAffResultatMoyenneDuNiveau", "Moyenne du niveau : "));
    }
    // The lists are rebuilt before the panel is shown, and the layout comes last because it needs
    // the new row count and column widths.
    f->ReconstruireListes();
    f->PanelAffichageMoyenne->setVisible(NombreLignesResultatsProfesseur() > 0);
  }
  f->DisposerMoyennesProfesseur();
}
