/*
 * Fills and paints a table of averages for the selected classes or groups, with a one-row list of
 * column averages under it. RafraichirTableauMoyennes drives the work: it computes the results
 * into ContexteEcran, rebuilds the columns of both lists, then has Disposer place the panels. The
 * cells are painted by callbacks that first move the current row or service of ContexteEcran, then
 * read the record found there. The table must be open before a refresh or a resize has any effect.
 * PanneauEcartisOuvert turns the same form into the Ecartis table, with two more fixed columns,
 * service cells that toggle on a click and no sorting.
 */
#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "VCLAlign.h"

#include "Couleurs.h"
#include "EcnAffNote.h"
#include "EcnAffResultatEcartis.h"
#include "EcnInactivite.h"
#include "EcnNomsResultats.h"
#include "EcnOnglets.h"
#include "EcnOptionGraphe.h"
#include "EcnVide.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalTables.h"
#include "KalAffService.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "Writetxt.h"

#include <QFontMetrics>

#include <algorithm>

// Can still be set while the table is closed, because the release is deferred;
// TableauMoyennesOuvert is what tells whether the table is in use.
TFicheAffichageResultatGroupeClasseMoyenne* FicheAffichageResultatGroupeClasseMoyenne = nullptr;
bool TableauMoyennesOuvert = false;
// Name of the sort column, kept outside the form so that the sort is found again when the table is
// reopened. "1" is the name column.
QString ColonneTriMoyennes = QStringLiteral("1");

namespace {

// The results that the form, both lists and the free functions below share. Calls such as
// TrierResultatsClasse() take no context, so a GardeContexteResultats on this one must be in force
// around them.
ContexteResultatsClasse& ContexteEcran = *ContexteTableauMoyennes();

constexpr int HauteurLigne = 19;
constexpr int LignesFixes = 2;
constexpr int HauteurEnteteTri = 20;
// Height that Disposer keeps free below the grid for the row of class averages.
constexpr int HauteurClasse = 38;
constexpr TCouleur GrisClair = 0xE1E1E1;
constexpr TCouleur FondMoyennesClasse = 0xDFBFFF;
// Widths of the right-hand zone for screen classes 1 to 4; RetaillerTableauMoyennes subtracts 1 to
// index them.
constexpr int32_t LargeursZone[4] = {400, 500, 600, 800};
// Floor of the name column, applied even when the panel is too narrow to hold it beside the other
// columns.
constexpr int LargeurNomMinimale = 140;
constexpr int LargeurService = 40;

// The rows' names and the service columns' titles as they are drawn, and the width the names
// need whole.
TTextesColonne NomsLignes, TitresColonnes;
// Set by DefinirColonnesTableauMoyennes from the names of the current rows; Disposer uses it as
// the upper limit of the name column.
int32_t LargeurNomsEntiers = LargeurNomMinimale;
QFont PoliceNoms() { return PolicePoints(QStringLiteral("Arial"), 9, true); }

// These names are keys, not positions. "3" and "4" stand for the two extra columns only while
// PanneauEcartisOuvert is true; otherwise they name service columns 1 and 2.
const QString ColNom = QStringLiteral("1");
const QString ColGenerale = QStringLiteral("2");
const QString ColSimulee = QStringLiteral("3");
const QString ColEcartis = QStringLiteral("4");
// Service column i is named after the fixed columns: 2 + i, or 4 + i with the Ecartis columns.
int32_t PremiereColonneService() { return PanneauEcartisOuvert ? 4 : 2; }

constexpr uint16_t Droite_ = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr uint16_t Gauche_ = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr uint16_t Centre_ = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// A repaint or a hover can come while there are no result lines to read, so row access goes
// through this test.
bool Pret() { return TableauMoyennesOuvert && ContexteEcran.Lignes != nullptr; }

// Every value other than 4 counts as 3. RafraichirTableauMoyennes looks a 3 up among the classes
// and a 4 among the groups.
uint8_t Genre() { return ListeRessourceCourante == 4 ? 4 : 3; }
const TypeTableauIndices& Selection() { return DescripteursListesRessources[Genre()].Selection; }

bool AllerLigne(uint32_t Position) {
  GardeContexteResultats garde(&ContexteEcran);
  return Pret() && AllerLigneResultats(Position);
}

// Turns a displayed column into a service number counted from 1, or 0 for a fixed column. It goes
// by the column's name because hiding the general average shifts the positions. For example, name
// "5" gives service 3 when Premiere is 2, and service 1 when it is 4.
uint32_t ColonneService(const TVekStringList* Liste, int32_t ACol, int32_t Premiere) {
  const int32_t n = Liste->NomColonneAffichee(ACol + 1).toInt();
  return n > Premiere ? static_cast<uint32_t>(n - Premiere) : 0;
}

// Copies the service record, so the caller keeps its values when the current column moves on. On
// failure Ligne is left untouched, which is why callers start from a zeroed one.
bool LireColonne(uint32_t Colonne, TypeLigneServiceResultat& Ligne) {
  GardeContexteResultats garde(&ContexteEcran);
  if (!AllerColonneResultats(Colonne)) return false;
  Ligne = *ContexteEcran.Services.Lignes;
  return true;
}

// ARow counts the title rows too: with two of them, ARow 2 is result position 1.
void DessinerNom(TVekStringList* Liste, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr || !AllerLigne(static_cast<uint32_t>(ARow - Liste->FixedRows() + 1))) return;
  const bool choisie = (Etat & gdSelected) != 0;
  p->setFont(PoliceNoms());
  p->setBrush(CouleurQt(choisie ? clHighlight : clBtnFace));
  p->setPen(CouleurQt(choisie ? clWhite : clBlack));
  EcrireTexteColonne(*p, NomsLignes, R, 2, 2, ContexteEcran.Lignes->Nom.EnQString(), Gauche_);
}

// The background travels in the brush and the ink in the pen, so both are set before the text is
// written. The list's own font is copied and only its weight changes.
void DessinerValeur(TVekStringList* Liste, QRect& R, ValeurNote Valeur, TCouleur Fond, TCouleur Encre, bool Gras) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr) return;
  QFont f = Liste->font();
  f.setBold(Gras);
  p->setFont(f);
  p->setBrush(CouleurQt(Fond));
  p->setPen(CouleurQt(Encre));
  QString t;
  NoteEnTexte(Valeur, false, t);
  EcrireTexteCellule(*p, R, 3, 2, t, Droite_);
}

// Moves to the row first and then to the column, since the average and its text are asked for by
// column number alone and depend on the current row.
void DessinerService(TVekStringList* Liste, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState Etat) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr || !AllerLigne(static_cast<uint32_t>(ARow - Liste->FixedRows() + 1))) return;
  GardeContexteResultats garde(&ContexteEcran);
  const uint32_t c = ColonneService(Liste, ACol, PremiereColonneService());
  TypeLigneServiceResultat s{};
  LireColonne(c, s);
  const ValeurNote v = MoyenneColonneResultats(c);
  const QString t = TexteMoyenneColonneResultats(c);
  QFont f = Liste->font();
  // An average written in parentheses is greyed; in the Ecartis table the comparison below may
  // replace that colour.
  TCouleur encre = t.startsWith(QLatin1Char('(')) ? clGray : clBlack;
  if (PanneauEcartisOuvert) {
    // Here Colonnes serves as the row's index into Choix and Moyennes. Those arrays count from 0
    // while c counts from 1, hence the lower and upper tests before each c - 1.
    const uint32_t slot = ContexteEcran.Lignes->Colonnes;
    const bool choisi = slot < ContexteEcran.Choix.size() && c >= 1 && c <= ContexteEcran.Choix[slot].size() &&
                        ContexteEcran.Choix[slot][c - 1] == 1;
    f.setBold(choisi);
    // Only a cell that is not chosen is coloured by comparing its average with the Ecartis one; a
    // chosen cell is shown in bold and keeps its ink.
    if (!choisi && slot < ContexteEcran.Moyennes.size() && c >= 1 && c <= ContexteEcran.MoyennesEcartis[slot].Longueur)
      encre = CouleurEcartis(v, static_cast<ValeurNote>(ContexteEcran.MoyennesEcartis[slot].Notes[c - 1]));
  } else if (ContexteEcran.Services.ParEquivalence == 0 && ContexteEcran.Services.AvecSousServices != 0) {
    // With sub-services shown, main lines stand out in bold and the sub-services under them are in
    // italics.
    f.setBold(s.LignePrincipale != 0);
    f.setItalic(s.LignePrincipale == 0);
  }
  p->setFont(f);
  // Grey marks a service that does not concern the row. A cell that is empty for another reason
  // stays white, so both tests are needed.
  p->setBrush(CouleurQt(t.isEmpty() && v == NoteNonConcernee ? GrisClair : clWhite));
  p->setPen(CouleurQt(encre));
  EcrireTexteCellule(*p, R, 3, 2, t, Droite_);
  // Selection is two one-pixel lines at the top and bottom of the cell, which leaves its
  // background and ink readable as they are.
  if (Etat & gdSelected) {
    p->fillRect(QRect(R.left(), R.top(), R.width(), 1), Qt::black);
    p->fillRect(QRect(R.left(), R.bottom(), R.width(), 1), Qt::black);
  }
}

// The whole title of a service column: its equivalence's name by equivalence, else its subject's.
QString TitreColonne(const TypeLigneServiceResultat& s) {
  if (ContexteEcran.Services.ParEquivalence != 0) {
    if (TableMetaMatieres == nullptr || s.Equivalence == 0) return {};
    // The search moves the table's current record; the guard puts the old position back when the
    // block ends, on every return path.
    GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    AllerAEnregistrement(TableMetaMatieres, s.Equivalence);
    return StatutTable == StatutTrouve ? TableMetaMatieres->Nom.EnQString() : QString();
  }
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  return AllerPositionNom(TableMatieres, s.Matiere) ? TableMatieres->Libelle.EnQString() : QString();
}

// Called once for each of the two title rows. By subject, row 0 carries the name and row 1 the
// coefficient; by equivalence, both rows are painted as parts of one tall cell.
void DessinerTitreService(TVekStringList* Liste, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr) return;
  TypeLigneServiceResultat s{};
  if (!LireColonne(ColonneService(Liste, ACol, PremiereColonneService()), s)) {
    p->fillRect(R, CouleurQt(clBtnFace));
    return;
  }
  QFont f = PolicePoints(QStringLiteral("Arial"), 8);
  // A name uses the cell's whole width (no side margin): centred when it leaves room, else from
  // the left edge, written smaller, then cut so that it never reads as another column's.
  auto ecrire = [p](const QRect& r, const QString& t) {
    // The painter's font is kept and put back at the end, because Ajuste may leave a smaller one
    // in its copy f.
    const QFont police = p->font();
    QFont f = police;
    const QString a = TitresColonnes.Ajuste(f, p->device(), t, r.width());
    p->setFont(f);
    const QFontMetrics fm(f, p->device());
    // In a cell 40 pixels wide, a text of 37 is centred (37 + 4 <= 41) and one of 38 starts at the
    // left edge.
    const bool centre = fm.horizontalAdvance(a) + 4 <= r.width() + 1;
    EcrireTexteCellule(*p, r, 0, 2, a, centre ? Centre_ : Gauche_);
    p->setFont(police);
  };
  if (ContexteEcran.Services.ParEquivalence != 0) {
    // One cell over both rows in the equivalence's colour.
    QString nom;
    // White and an empty name remain when the service has no equivalence or its record is not
    // found.
    TCouleur couleur = clWhite;
    if (TableMetaMatieres != nullptr && s.Equivalence != 0) {
      GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
      AllerAEnregistrement(TableMetaMatieres, s.Equivalence);
      if (StatutTable == StatutTrouve) {
        nom = TableMetaMatieres->Nom.EnQString();
        couleur = TableMetaMatieres->Couleur;
      }
    }
    // Both calls compute the same tall rectangle, from row 0 downwards or from row 1 upwards. With
    // rows of 19 and a line of 1 it is 39 high, and row 1 starts it 20 pixels above itself.
    const QRect r = ARow == 0 ? QRect(R.x(), R.y(), R.width(), 2 * R.height() + Liste->ListLineWidth())
                              : QRect(R.x(), R.y() - R.height() - Liste->ListLineWidth(), R.width(),
                                      2 * R.height() + Liste->ListLineWidth());
    p->setFont(f);
    p->setBrush(CouleurQt(couleur));
    p->setPen(CouleurQt(CouleurTexteSurFond(couleur)));
    // Clipping to the cell being drawn lets each call paint only its own part of the tall
    // rectangle, so the centred name joins up across the two rows.
    p->setClipRect(R);
    ecrire(r, nom);
    p->setClipping(false);
    return;
  }
  QString matiere;
  TCouleur couleur = clBlack;
  if (AllerPositionNom(TableMatieres, s.Matiere)) {
    matiere = TableMatieres->Libelle.EnQString();
    couleur = TableMatieres->Couleur;
  }
  // Bold sets main lines apart from sub-services, so it is used only where the two are shown
  // together, outside the Ecartis table.
  const bool options = ContexteEcran.Services.AvecSousServices != 0 && !PanneauEcartisOuvert;
  f.setBold(ARow == 0 && options && s.LignePrincipale != 0);
  f.setItalic(s.LignePrincipale == 0);
  p->setFont(f);
  p->setPen(CouleurQt(clBlack));
  if (ARow == 0) {
    p->setBrush(CouleurQt(clWhite));
    ecrire(R, matiere);
    return;
  }
  // A main line shows its weight in the general average, a sub-service its own coefficient.
  const uint16_t coefficient = static_cast<uint16_t>(s.LignePrincipale != 0 ? s.CoefficientGeneral : s.Coefficient);
  // The coefficient is left blank for a user who may not see the general average; the coloured
  // cell is still drawn.
  const QString texte = MoyenneGeneraleVisible() ? TexteCoefficientCourt(coefficient) : QString();
  if (s.LignePrincipale != 0) {
    p->setBrush(CouleurQt(couleur));
    p->setPen(CouleurQt(CouleurTexteSurFond(couleur)));
    EcrireTexteCellule(*p, R, 1, 2, texte, Centre_);
  } else {
    // A sub-service has the subject's colour as an outline only, where a main line is filled with
    // it.
    p->setBrush(CouleurQt(clWhite));
    EcrireTexteCellule(*p, R, 1, 2, texte, Centre_);
    p->setPen(CouleurQt(couleur));
    p->setBrush(Qt::NoBrush);
    // QPainter::drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
    // height; the -1 keeps the outline inside the cell.
    p->drawRect(R.adjusted(0, 0, -1, -1));
  }
}

// Draws a cell of the lower list. The first service number is offset by 3 whatever the mode,
// because that list defines its three general columns even when they are hidden: name "4" is
// service 1.
void DessinerMoyenneColonne(TVekStringList* Liste, int32_t ACol, int32_t, QRect& R, TListVekDrawState) {
  TypeLigneServiceResultat s{};
  const uint32_t c = ColonneService(Liste, ACol, 3);
  if (!LireColonne(c, s)) return;
  const bool parService = ContexteEcran.Services.ParEquivalence == 0;
  DessinerValeur(Liste, R, s.MoyenneColonne, clWhite,
                 PanneauEcartisOuvert ? CouleurEcartis(s.MoyenneColonne, s.MoyenneEcartisColonne) : clBlack,
                 parService && s.LignePrincipale != 0);
}

// Plain background for the title cells of the fixed columns, over which Disposer lays the header
// panels.
void Remplir(TVekStringList* Liste, int32_t, int32_t, QRect& R, TListVekDrawState) {
  if (QPainter* p = Liste->Canvas()) p->fillRect(R, CouleurQt(clBtnFace));
}

// A header laid over a fixed column's titles; a title of its own wraps onto the two title rows,
// as "Moyenne générale" does, instead of being cut on both sides of a 60-pixel column.
TVekPanel* PanneauEntete(QWidget* Parent, const char* Nom, const QString& Titre) {
  // The panel belongs to its parent and stays hidden until Disposer has found its column and
  // placed it.
  auto* p = new TVekPanel(Parent);
  p->setObjectName(QString::fromLatin1(Nom));
  p->setFont(PolicePoints(QStringLiteral("Arial"), 8, true));
  if (!Titre.isEmpty()) {
    auto* l = new QLabel(Titre, p);
    // Disposer looks the label up by this name to give it the panel's size.
    l->setObjectName(QStringLiteral("Titre"));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setFont(p->font());
  }
  p->hide();
  return p;
}

}  // namespace

// With no current teacher the average is visible. A teacher sees it only for classes, and only as
// main teacher of the first one selected; the count is tested first because s[1] does not exist in
// an empty selection.
bool MoyenneGeneraleVisible() {
  if (ProfesseurCourant == 0) return true;
  const TypeTableauIndices& s = Selection();
  return Genre() == 3 && s.Nombre > 0 && EstProfPrincipalDeLaClasse(ProfesseurCourant, s[1]);
}

// Builds the controls without data or final positions. The columns come from
// RafraichirTableauMoyennes and the geometry from Disposer, which also runs each time the main
// panel is about to be resized.
TFicheAffichageResultatGroupeClasseMoyenne::TFicheAffichageResultatGroupeClasseMoyenne(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageResultatGroupeClasseMoyenne"));
  PanelAffichageResultatGroupeClasseMoyenne = new TVekPanel(this);
  PanelAffichageResultatGroupeClasseMoyenne->setObjectName(QStringLiteral("PanelAffichageResultatGroupeClasseMoyenne"));
  PanelAffichageResultatGroupeClasseMoyenne->SetBevelOuter(bvNone);
  PanelAffichageResultatGroupeClasseMoyenne->OnPreResize = [this](TVekCustomPanel*) { Disposer(); };

  PanelTitre = new TVekPanel(PanelAffichageResultatGroupeClasseMoyenne);
  PanelTitre->setObjectName(QStringLiteral("PanelTitre"));
  PanelTitre->SetBevelOuter(bvNone);
  PanelTitre->SetColor(clWhite);
  PanelTitreMoyenne = new TVekPanel(PanelTitre);
  PanelTitreMoyenne->setObjectName(QStringLiteral("PanelTitreMoyenne"));
  PanelTitreMoyenne->SetBevelOuter(bvNone);
  PanelTitreMoyenne->SetColor(clWhite);
  PanelTitreMoyenne->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));
  PanelOptions = new TVekPanel(PanelTitre);
  PanelOptions->setObjectName(QStringLiteral("PanelOptions"));
  PanelOptions->SetBevelOuter(bvNone);
  PanelOptions->SetColor(clWhite);
  CBOptions = new QCheckBox(Traduire("EcnAffResultatOption", "Affichage des sous-services"), PanelOptions);
  CBOptions->setObjectName(QStringLiteral("CBOptions"));
  CBOptions->setFont(PolicePoints(QStringLiteral("Arial"), 8));
  QObject::connect(CBOptions, &QCheckBox::clicked, this, [this] { CBOptionsClick(); });
  PanelBtnOption = new TVekPanel(PanelTitre);
  PanelBtnOption->setObjectName(QStringLiteral("PanelBtnOption"));
  PanelBtnOption->SetBevelOuter(bvNone);
  BtnParam = new TVekSpeedButton(PanelBtnOption);
  BtnParam->setObjectName(QStringLiteral("BtnParam"));
  BtnParam->setToolTip(Traduire("EcnAffResultatBtnParametre", "Paramètres"));
  // Stays disabled until a refresh finds at least one class or group selected.
  BtnParam->setEnabled(false);
  BtnParam->OnClick = [this](TVekSpeedButton*) { BtnParamClick(); };
  BtnParam->setVisible(!PanneauEcartisOuvert);

  PanelAffichageMoyenne = new TVekPanel(PanelAffichageResultatGroupeClasseMoyenne);
  PanelAffichageMoyenne->setObjectName(QStringLiteral("PanelAffichageMoyenne"));
  PanelAffichageMoyenne->SetBevelOuter(bvNone);
  PanelGrilleNote = new TVekPanel(PanelAffichageMoyenne);
  PanelGrilleNote->setObjectName(QStringLiteral("PanelGrilleNote"));
  PanelGrilleNote->SetBevelOuter(bvNone);

  ListeEleves = new TVekSortedStringList(PanelGrilleNote);
  ListeEleves->setObjectName(QStringLiteral("ListeEleves"));
  TVekStringList* l = ListeEleves->Liste();
  l->setFont(PolicePoints(QStringLiteral("Arial"), 9));
  // Editing is allowed in the Ecartis table because the toggling of a service cell is attached as
  // that column's editing procedure.
  l->SetVekOptions(PanneauEcartisOuvert ? TVekOptions(SansSelection | AvecModification) : TVekOptions(SansSelection));
  l->SetDefaultRowHeight(HauteurLigne);
  // One row more than the fixed ones is declared before they are set, so that the title rows never
  // make up the whole list.
  l->SetRowCount(LignesFixes + 1);
  l->SetFixedRows(LignesFixes);
  l->SetScrollBars(ssBoth);
  // A single sort key, and only outside the Ecartis table, where no sort column is placed either.
  if (!PanneauEcartisOuvert) {
    ListeEleves->SetNombreTris(1);
    ListeEleves->FixerTitreTri(1, Traduire("EcnAffResultatTri", "tri"));
  }
  // Reading rows moves the current record of shared tables, so the list is given this pair to save
  // the positions of all tables and put them back.
  ListeEleves->SurSauverPointeurs = [](TVekSortedStringList*) { EmpilerPositionsToutesTables(); };
  ListeEleves->SurRestaurerPointeurs = [](TVekSortedStringList*) { DepilerPositionsToutesTables(); };
  // This callback and the next both go straight to the row given by the coordinate, so neither
  // depends on which row was read before.
  ListeEleves->SurAccederAuPremier = [](TVekSortedStringList* s, TListCoord c) {
    return AllerLigne(static_cast<uint32_t>(c.Y - s->Liste()->FixedRows() + 1));
  };
  ListeEleves->SurAvancer = [](TVekSortedStringList* s, TListCoord c) {
    return AllerLigne(static_cast<uint32_t>(c.Y - s->Liste()->FixedRows() + 1));
  };
  ListeEleves->SurTrierColonnes = [this](TVekSortedStringList*, TypeTrisChanges) { ListeElevesSurTrierColonnes(); };
  ListeEleves->OnTopLeftChanged = [this](TVekSortedStringList*) {
    // Moving one list scrolls the other, which would answer in turn; the flag breaks that loop.
    // CreerLigneMoyennes receives the same flag for the opposite direction.
    if (FSynchronisation) return;
    FSynchronisation = true;
    // The lists can have different numbers of fixed columns, so the distance from the first
    // scrolling column is what is carried over. With 2 fixed above and 1 below, LeftCol 5 becomes
    // 5 - 2 + 1 = 4.
    const int32_t x = ListeEleves->Liste()->LeftCol() - ListeEleves->Liste()->FixedCols() + ListeMoyennes->FixedCols();
    if (x >= ListeMoyennes->FixedCols() && x < ListeMoyennes->ColCount()) ListeMoyennes->SetLeftCol(x);
    FSynchronisation = false;
  };

  // On hover, a row's whole name and a service column's whole title.
  BullesCellules(l, [this](int32_t c, int32_t r) -> QString {
    TVekStringList* L = ListeEleves->Liste();
    // Names answer on data rows only, and services on title rows only; elsewhere the empty text
    // means no bubble.
    if (L->NomColonneAffichee(c + 1) == ColNom)
      return r >= L->FixedRows() && AllerLigne(static_cast<uint32_t>(r - L->FixedRows() + 1)) ? ContexteEcran.Lignes->Nom.EnQString()
                                                                                              : QString();
    const uint32_t colonne = ColonneService(L, c, PremiereColonneService());
    TypeLigneServiceResultat s{};
    return r < L->FixedRows() && colonne > 0 && LireColonne(colonne, s) ? TitreColonne(s) : QString();
  });

  PanelNomEleve = PanneauEntete(PanelGrilleNote, "PanelNomEleve", QString());
  LabelNomEleve = new QLabel(PanelNomEleve);
  LabelNomEleve->setObjectName(QStringLiteral("LabelNomEleve"));
  LabelNomEleve->setAlignment(Qt::AlignCenter);
  LabelNomEleve->setFont(PolicePoints(QStringLiteral("Arial"), 9, true));
  PanelMoyenneEleve = PanneauEntete(PanelGrilleNote, "PanelMoyenneEleve", QString());
  LabelMoyenneEleve = new QLabel(PanelMoyenneEleve);
  LabelMoyenneEleve->setObjectName(QStringLiteral("LabelMoyenneEleve"));
  LabelMoyenneEleve->setAlignment(Qt::AlignCenter);
  LabelMoyenneEleve->setWordWrap(true);
  LabelMoyenneEleve->setFont(PolicePoints(QStringLiteral("Arial"), 8, true));
  PanelMoyenneSimulee = PanneauEntete(PanelGrilleNote, "PanelMoyenneSimulee", Traduire("EcnAffResultatMoyenneSimulee", "Moyenne simulée"));
  PanelEcartisMoyenne = PanneauEntete(PanelGrilleNote, "PanelEcartisMoyenne", Traduire("EcnAffResultatEcartisMoyenne", "Ecartis Moyenne"));

  ListeMoyennes = CreerLigneMoyennes(PanelGrilleNote, HauteurLigne, ListeEleves, FSynchronisation);
  PanelMoyenneGroupeClasse = new TVekPanel(PanelGrilleNote);
  PanelMoyenneGroupeClasse->setObjectName(QStringLiteral("PanelMoyenneGroupeClasse"));
  PanelMoyenneGroupeClasse->setFont(PolicePoints(QStringLiteral("Arial"), 8, true));
  PanelMoyenneGroupeClasse->SetCaption(Traduire("EcnAffResultatMoyenneDeLaClasse", "Moyenne de la classe : "));
  PanelMoyenneGroupeClasse->SetAlignment(taRightJustify);

  CBOptions->setVisible(!PanneauEcartisOuvert);
  // The choice lives in ContexteEcran and outlasts the form, so a new form takes its box from
  // there.
  CBOptions->setChecked(ContexteEcran.Services.AvecSousServices != 0);
}

// A form released late may find a newer one already open. The results then belong to the newer
// form, and clearing them here would empty the table on screen.
TFicheAffichageResultatGroupeClasseMoyenne::~TFicheAffichageResultatGroupeClasseMoyenne() {
  if (TableauMoyennesOuvert && FicheAffichageResultatGroupeClasseMoyenne != this) return;
  GardeContexteResultats garde(&ContexteEcran);
  ViderResultatsClasse();
}

// Rebuilds the upper list from the computed results: measure the names, add the columns, hide and
// fix some of them, sort, then set the row count. It needs CalculerResultatsClasse to have run,
// and it leaves the final width of the name column to Disposer.
void TFicheAffichageResultatGroupeClasseMoyenne::DefinirColonnesTableauMoyennes() {
  TVekSortedStringList* l = ListeEleves;
  GardeContexteResultats garde(&ContexteEcran);
  const uint32_t colonnes = NombreColonnesResultats();
  const bool generale = MoyenneGeneraleVisible();
  // The names whole and the titles, as the cells draw them.
  QStringList noms, titres;
  for (uint32_t p = 1; p <= NombreLignesResultats(); ++p)
    if (AllerLigneResultats(p)) noms << ContexteEcran.Lignes->Nom.EnQString();
  for (uint32_t c = 1; c <= colonnes; ++c) {
    TypeLigneServiceResultat s{};
    if (LireColonne(c, s)) titres << TitreColonne(s);
  }
  NomsLignes.Fixer(noms);
  TitresColonnes.Fixer(titres);
  // The limit of 65536 pixels lets the longest name count in full; Disposer later cuts the width
  // down to the room there is.
  LargeurNomsEntiers = LargeurColonneNoms(PoliceNoms(), l->Liste()->viewport(), noms, 2, LargeurNomMinimale, 1 << 16);
  l->ViderColonnes();
  l->AjouterColonne(ColNom, LargeurNomsEntiers, Remplir, nullptr, DessinerNom, nullptr, QString());
  l->AjouterColonne(ColGenerale, 60, Remplir, nullptr,
                    [](TVekStringList* L, int32_t, int32_t r, QRect& R, TListVekDrawState) {
                      if (!AllerLigne(static_cast<uint32_t>(r - L->FixedRows() + 1))) return;
                      const TypeLigneResultatClasse& x = *ContexteEcran.Lignes;
                      DessinerValeur(L, R, x.MoyenneGenerale, GrisClair,
                                     PanneauEcartisOuvert ? CouleurEcartis(x.MoyenneGenerale, x.MoyenneEcartisGenerale) : clBlack,
                                     true);
                    },
                    nullptr, QString());
  // Added before the services so that the names "3" and "4" are taken and the services start at
  // "5".
  if (PanneauEcartisOuvert) {
  l->AjouterColonne(ColSimulee, 60, Remplir, nullptr,
                    [](TVekStringList* L, int32_t, int32_t r, QRect& R, TListVekDrawState) {
                      if (AllerLigne(static_cast<uint32_t>(r - L->FixedRows() + 1)))
                        DessinerValeur(L, R, ContexteEcran.Lignes->MoyenneSimulee, GrisClair, clBlack, true);
                    },
                    nullptr, QString());
  l->AjouterColonne(ColEcartis, 60, Remplir, nullptr,
                    [](TVekStringList* L, int32_t, int32_t r, QRect& R, TListVekDrawState) {
                      if (AllerLigne(static_cast<uint32_t>(r - L->FixedRows() + 1)))
                        DessinerValeur(L, R, ContexteEcran.Lignes->MoyenneEcartisGenerale, GrisClair, clBlack, true);
                    },
                    nullptr, QString());
  }
  for (uint32_t i = 1; i <= colonnes; ++i)
  {
    // In the Ecartis tab a service cell toggles the row's choice of its Ecartis average.
    TProcedureEdition basculer;
    if (PanneauEcartisOuvert)
      basculer = [this](TVekStringList* L, int32_t c, int32_t r, int32_t&, bool& Continuer) {
        // The click only toggles; clearing Continuer tells the list not to go on with an ordinary
        // edit.
        Continuer = false;
        GardeContexteResultats garde(&ContexteEcran);
        // Rows and services are both counted from 1 here. When the toggle is accepted, the class
        // averages may have changed too, so the lower list is rebuilt and the whole grid
        // repainted.
        if (BasculerChoixEcartis(static_cast<uint32_t>(r - L->FixedRows() + 1), ColonneService(L, c, PremiereColonneService()))) {
          DefinirColonnesMoyennesTableau();
          L->viewport()->update();
        }
      };
    // Service 1 is named "3" in the plain table and "5" in the Ecartis one; ColonneService does
    // the reverse, so both must use PremiereColonneService.
    l->AjouterColonne(QString::number(PremiereColonneService() + static_cast<int32_t>(i)), LargeurService, DessinerTitreService, nullptr,
                      DessinerService, basculer, QString());
  }
  // The column is hidden rather than left out, so the numbering of the others does not depend on
  // the user's rights.
  l->AfficherColonneNommee(ColGenerale, generale);
  TVekStringList* liste = l->Liste();
  // Up to four columns stay put: the name, the general average when visible, and the two Ecartis
  // ones. The next line leaves at least one column free to scroll: with 2 columns and 2 wanted, 1
  // is fixed.
  const int32_t fixes = 1 + (generale ? 1 : 0) + (PanneauEcartisOuvert ? 2 : 0);
  liste->SetFixedCols(std::min(fixes, std::max(0, liste->ColCount() - 1)));
  for (int32_t r = 0; r < LignesFixes; ++r) liste->SetRowHeights(r, HauteurLigne);
  if (!PanneauEcartisOuvert) {
    // The remembered column may be gone with a new selection, or be hidden. The sort then falls
    // back to the name, while ColonneTriMoyennes keeps the wish for a later refresh.
    const QString tri = l->NumeroColonne(ColonneTriMoyennes) > 0 && l->ColonneNommeeAffichee(ColonneTriMoyennes) ? ColonneTriMoyennes : ColNom;
    l->PlacerTri(1, tri);
    // The list numbers its columns from 1 and the results sort from 0, so column number 1 gives 0.
    ContexteEcran.ColonneTri = std::max(0, l->NumeroColonne(tri) - 1);
  }
  // The results themselves are sorted, not the list: cells find their row by position, so this
  // must come before they are drawn again.
  TrierResultatsClasse();
  const uint32_t lignes = NombreLignesResultats();
  l->ViderSelection();
  l->FixerNombreLignes(static_cast<int32_t>(lignes), 0);
  l->setVisible(lignes > 0);
  l->Invalidate();
}

// Rebuilds the one-row list of averages. Its service columns must follow the same order as those
// of the upper list, since the two scroll together.
void TFicheAffichageResultatGroupeClasseMoyenne::DefinirColonnesMoyennesTableau() {
  TVekStringList* l = ListeMoyennes;
  GardeContexteResultats garde(&ContexteEcran);
  const uint32_t colonnes = NombreColonnesResultats();
  // A general average in this row makes sense for one class alone, so a group or a selection of
  // several hides it.
  const bool generale = Selection().Nombre == 1 && Genre() == 3 && MoyenneGeneraleVisible();
  // Makes a drawing callback for one field of the context. The field is read at paint time, so a
  // recomputed average shows after a mere repaint.
  auto generaleClasse = [](ValeurNote ContexteResultatsClasse::*Champ) {
    return [Champ](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
      DessinerValeur(L, R, ContexteEcran.*Champ, FondMoyennesClasse, clRed, true);
    };
  };
  l->ViderColonnes();
  l->AjouterColonne(QStringLiteral("1"), 60, nullptr, nullptr, generaleClasse(&ContexteResultatsClasse::MoyenneGenerale), nullptr,
                    QString());
  l->AjouterColonne(QStringLiteral("2"), 60, nullptr, nullptr,
                    generaleClasse(&ContexteResultatsClasse::MoyenneSimuleeGenerale), nullptr, QString());
  l->AjouterColonne(QStringLiteral("3"), 60, nullptr, nullptr,
                    generaleClasse(&ContexteResultatsClasse::MoyenneEcartisGenerale), nullptr, QString());
  // The services start at "4" in both modes; DessinerMoyenneColonne counts on this offset of 3.
  for (uint32_t i = 1; i <= colonnes; ++i)
    l->AjouterColonne(QString::number(3 + static_cast<int32_t>(i)), 40, nullptr, nullptr, DessinerMoyenneColonne, nullptr,
                      QString());
  l->AfficherColonneNommee(QStringLiteral("1"), generale);
  l->AfficherColonneNommee(QStringLiteral("2"), PanneauEcartisOuvert);
  l->AfficherColonneNommee(QStringLiteral("3"), PanneauEcartisOuvert);
  const int32_t fixes = (generale ? 1 : 0) + (PanneauEcartisOuvert ? 2 : 0);
  l->SetFixedCols(std::min(fixes, std::max(0, l->ColCount() - 1)));
  l->FixerNombreLignes(1, 0);
  l->viewport()->update();
}

// Places everything from the size of the main panel. The columns' widths and the visibility of the
// options must be settled beforehand, because both are read here.
void TFicheAffichageResultatGroupeClasseMoyenne::Disposer() {
  const int w = PanelAffichageResultatGroupeClasseMoyenne->width(), h = PanelAffichageResultatGroupeClasseMoyenne->height();
  PanelTitre->setGeometry(0, 0, w, 25);
  // Right to left: the button, the option, the title.
  int x = w;
  if (BtnParam->isVisibleTo(PanelTitre)) {
    x -= 25;
    PanelBtnOption->setGeometry(x, 0, 25, 25);
    BtnParam->setGeometry(2, 2, 21, 21);
  }
  if (!PanelOptions->isHidden()) {
    x -= 180;
    PanelOptions->setGeometry(x, 0, 180, 25);
    CBOptions->setGeometry(2, 2, 176, 21);
  }
  // The title gets what is left: in a panel of 600, with the button and the option shown, 600 - 25
  // - 180 = 395.
  PanelTitreMoyenne->setGeometry(0, 0, std::max(0, x), 25);
  PanelAffichageMoyenne->setGeometry(0, 28, w, std::max(0, h - 28));
  PanelGrilleNote->setGeometry(PanelAffichageMoyenne->rect());

  TVekStringList* l = ListeEleves->Liste();
  const int lh = l->ListLineWidth();
  const int pas = HauteurLigne + lh;
  const int lignes = static_cast<int>(NombreEnregistrements(ContexteEcran.Lignes));
  const int fixe = HauteurEnteteTri + 4 + lh;
  // With a line of 1, a row takes 20 and the fixed part 25, so 10 lines need (10 + 2) * 20 + 25 =
  // 265.
  int hauteur = (lignes + LignesFixes) * pas + fixe;
  const int maxH = std::max(0, PanelGrilleNote->height() - HauteurClasse - 3);
  bool defile = false;
  if (hauteur > maxH) {
    // Rounds down to whole rows. If only 250 is available, (250 - 25) / 20 gives 11 rows, titles
    // included, and a height of 245. The title rows and one line are kept even when less fits.
    hauteur = std::max(LignesFixes + 1, (maxH - fixe) / pas) * pas + fixe;
    defile = true;
  }
  // The name column takes the width its longest name needs, leaving the other fixed columns and
  // one service column their room.
  if (l->NumeroColonne(ColNom) > 0) {
    int autres = 0;
    for (int32_t i = 0; i < l->FixedCols(); ++i) autres += l->ColWidths(i) + lh;
    // The loop above counted the name column with the other fixed ones; it is taken out because
    // its width is what is being worked out.
    autres -= l->LargeurColonneNommee(ColNom);
    if (l->ColCount() > l->FixedCols()) autres += LargeurService + lh;
    const int place = PanelGrilleNote->width() - 6 - 7 - LargeurDefilement - autres;
    // If the names need 220 and 180 is free, the column gets 180; if only 100 is free, the minimum
    // of 140 wins.
    const int nom = std::max(LargeurNomMinimale, std::min(LargeurNomsEntiers, place));
    if (l->LargeurColonneNommee(ColNom) != nom) l->FixerLargeurColonneNommee(ColNom, nom);
  }
  // Adds up the displayed columns and, when rows overflow, the vertical scroll bar, so that a
  // short table is no wider than its content.
  int largeur = 7 + (defile ? LargeurDefilement : 0);
  for (int32_t i = 0; i < l->ColCount(); ++i) largeur += l->ColWidths(i) + lh;
  largeur = std::max(0, std::min(largeur, PanelGrilleNote->width() - 6));
  ListeEleves->setGeometry(3, 3, largeur, hauteur);
  // The list arranges its own parts first, because the header positions below are read from its
  // viewport and cells.
  ListeEleves->Disposer();

  const QPoint origine = l->viewport()->mapTo(PanelGrilleNote, QPoint(0, 0));
  // Two title rows without the line after the last: 2 * 20 - 1 = 39 with a line of 1.
  const int hTitres = LignesFixes * pas - lh;
  // Lays a header over the two title cells of a fixed column, or hides it when the column is
  // absent or not displayed. The cell is relative to the viewport, so its origin in
  // PanelGrilleNote is added, and raise() puts the panel above the list.
  auto placer = [&](TVekPanel* Panneau, const QString& Colonne) {
    const int32_t n = l->NumeroColonne(Colonne);
    const bool montre = n > 0 && l->ColonneAffichee(n) && !ListeEleves->isHidden();
    Panneau->setVisible(montre);
    if (!montre) return;
    const QRect r = l->CellRect(l->PositionAffichee(n) - 1, 0);
    Panneau->setGeometry(origine.x() + r.x(), origine.y() + r.y(), l->LargeurColonne(n), hTitres);
    Panneau->raise();
  };
  placer(PanelNomEleve, ColNom);
  placer(PanelMoyenneEleve, ColGenerale);
  // Outside the Ecartis tab the names "3" and "4" are service columns.
  if (PanneauEcartisOuvert) {
    placer(PanelMoyenneSimulee, ColSimulee);
    placer(PanelEcartisMoyenne, ColEcartis);
  } else {
    PanelMoyenneSimulee->hide();
    PanelEcartisMoyenne->hide();
  }
  LabelNomEleve->setGeometry(PanelNomEleve->rect());
  LabelMoyenneEleve->setGeometry(PanelMoyenneEleve->rect());
  for (TVekPanel* p : {PanelMoyenneSimulee, PanelEcartisMoyenne})
    if (QLabel* t = p->findChild<QLabel*>(QStringLiteral("Titre"), Qt::FindDirectChildrenOnly)) t->setGeometry(p->rect());

  // The class row under the grid, after the name and general average columns.
  const int y = 3 + hauteur + 2;
  const int largeurNom = l->LargeurColonneNommee(ColNom) + lh;
  PanelMoyenneGroupeClasse->setGeometry(3, y, largeurNom, 25);
  const int xMoyennes = 3 + largeurNom + (l->ColonneNommeeAffichee(ColGenerale) ? 0 : 0);
  int largeurMoyennes = 5;
  for (int32_t i = 0; i < ListeMoyennes->ColCount(); ++i)
    if (ListeMoyennes->ColWidths(i) > 0) largeurMoyennes += ListeMoyennes->ColWidths(i) + lh;
  const int place = std::max(0, 3 + largeur - xMoyennes - (defile ? LargeurDefilement : 0));
  // When the averages are wider than the room under the grid, a horizontal bar is shown and the
  // list is made 17 pixels taller to hold it.
  const bool barre = largeurMoyennes > place;
  ListeMoyennes->SetScrollBars(barre ? ssHorizontal : ssNone);
  ListeMoyennes->setGeometry(xMoyennes, y, std::min(largeurMoyennes, place), 25 + (barre ? 17 : 0));
  ListeMoyennes->setVisible(!PanelMoyenneGroupeClasse->isHidden());
}

// Sub-services change which columns exist, so the results are computed again instead of just being
// redrawn.
void TFicheAffichageResultatGroupeClasseMoyenne::CBOptionsClick() {
  ContexteEcran.Services.AvecSousServices = CBOptions->isChecked() ? 1 : 0;
  RafraichirTableauMoyennes();
}

void TFicheAffichageResultatGroupeClasseMoyenne::BtnParamClick() {
  OuvrirOptionsGraphe();
  // The table may have gone with the dialog's changes.
  if (FicheAffichageResultatGroupeClasseMoyenne == this) BtnParam->SetDown(false);
}

// Remembers the new sort column, then sorts the results and repaints. The columns are not rebuilt,
// so widths and scrolling stay as they are.
void TFicheAffichageResultatGroupeClasseMoyenne::ListeElevesSurTrierColonnes() {
  ColonneTriMoyennes = ListeEleves->ColonneTri(1).left(30);
  ContexteEcran.ColonneTri = std::max(0, ListeEleves->NumeroColonne(ColonneTriMoyennes) - 1);
  GardeContexteResultats garde(&ContexteEcran);
  TrierResultatsClasse();
  ListeEleves->Invalidate();
  ListeEleves->Liste()->viewport()->update();
}

// ---------------------------------------------------------------------------------------------


void OuvrirTableauMoyennes(QWidget* Hote) {
  // Does nothing when the table is already open, so a second call cannot replace the form in use.
  if (TableauMoyennesOuvert || Hote == nullptr) return;
  // A form closed shortly before may still be waiting for its release. If that can be cancelled,
  // it is deleted now, while the table counts as closed, so its destructor clears the old results
  // before the new form computes its own.
  if (FicheAffichageResultatGroupeClasseMoyenne != nullptr && AnnulerLiberationFiche(FicheAffichageResultatGroupeClasseMoyenne))
    delete FicheAffichageResultatGroupeClasseMoyenne;
  FicheAffichageResultatGroupeClasseMoyenne = new TFicheAffichageResultatGroupeClasseMoyenne;
  // Must be set before the refresh below, which returns at once while the table is closed.
  TableauMoyennesOuvert = true;
  TVekPanel* p = FicheAffichageResultatGroupeClasseMoyenne->PanelAffichageResultatGroupeClasseMoyenne;
  // The panel stays hidden while it is docked and filled, and is shown once its content and layout
  // are ready.
  p->hide();
  AncrerDansHote(p, Hote);
  p->setGeometry(Hote->rect());
  RafraichirTableauMoyennes();
  p->show();
}

void FermerTableauMoyennes() {
  if (!TableauMoyennesOuvert) return;
  TFicheAffichageResultatGroupeClasseMoyenne* f = FicheAffichageResultatGroupeClasseMoyenne;
  // Hidden before the results are emptied, so that the grid is not on screen while its rows
  // disappear.
  if (f != nullptr) f->PanelAffichageResultatGroupeClasseMoyenne->hide();
  {
    GardeContexteResultats garde(&ContexteEcran);
    ViderResultatsClasse();
  }
  TableauMoyennesOuvert = false;
  if (f != nullptr) {
    // The panel was docked in the host; back under the form, it is destroyed with the form and not
    // with the host.
    f->PanelAffichageResultatGroupeClasseMoyenne->setParent(f);
    // The release is deferred because closing can be started from one of the form's own handlers,
    // which still has to return.
    LibererFicheDifferee(f, &FicheAffichageResultatGroupeClasseMoyenne);
  }
}

void RetaillerTableauMoyennes() {
  if (!TableauMoyennesOuvert || FicheAffichageResultatGroupeClasseMoyenne == nullptr) return;
  // The clamp keeps the index in the array: class 2 gives 500, 0 gives 400 and anything above 4
  // gives 800.
  LargeurZoneDroite = LargeursZone[std::clamp(ClasseLargeurEcran, 1, 4) - 1];
  FicheAffichageResultatGroupeClasseMoyenne->Disposer();
}

// Recomputes and redraws for the current selection: results, titles, upper list, lower list, then
// layout. It is the common path for opening the table and for changing the sub-services option.
void RafraichirTableauMoyennes() {
  if (!TableauMoyennesOuvert || FicheAffichageResultatGroupeClasseMoyenne == nullptr) return;
  TFicheAffichageResultatGroupeClasseMoyenne* f = FicheAffichageResultatGroupeClasseMoyenne;
  const TypeTableauIndices& ids = Selection();
  const uint8_t genre = Genre();
  {
    GardeContexteResultats garde(&ContexteEcran);
    CalculerResultatsClasse(genre, ids);
  }
  // Sub-services are offered for a single class or group only; hiding the panel also gives its
  // width to the title in Disposer.
  f->PanelOptions->setVisible(ids.Nombre == 1 && !PanneauEcartisOuvert);
  if (ids.Nombre > 0) {
    GardeContexteResultats garde(&ContexteEcran);
    f->BtnParam->setEnabled(true);
    // Every service row shown: the general average is complete.
    const bool toutes = PanneauEcartisOuvert || NombreColonnesResultats() == NombreEnregistrements(ContexteEcran.Services.Lignes);
    // The average is called partial when some service lines are not among the columns; the Ecartis
    // table is not subject to that test.
    f->LabelMoyenneEleve->setText(toutes ? Traduire("EcnAffResultatMoyenneGenerale", "Moyenne générale")
                                         : Traduire("EcnAffResultatMoyennePartielle", "Moyenne partielle"));
    QString titre;
    if (ids.Nombre == 1) {
      const uint32_t n = NombreLignesResultats();
      f->LabelNomEleve->setText(n == 1 ? Traduire("EcnAffResultat1Eleve", "1 élève")
                                       : QString::number(n) + QLatin1Char(' ') + Traduire("EcnAffResultatEleves", "élèves"));
      if (genre == 3) {
        GardePosition g(EmpilerPositionClasses, DepilerPositionClasses);
        AllerAEnregistrement(TableClasses, ids[1]);
        const QString nom = StatutTable == StatutTrouve ? TableClasses->Nom.EnQString() : QString();
        // A class that is not found gives 0, and the period is then left as it is.
        const uint8_t notation = StatutTable == StatutTrouve ? TableClasses->TypeNotation : 0;
        titre = (PanneauEcartisOuvert ? Traduire("EcnAffResultatEcartisDeLaClasse", "Simulations avec Ecartis pour la classe ")
                                      : Traduire("EcnAffResultatDeLaClasse", "Moyenne des élèves de la classe ")) +
                nom;
        if (notation != 0) AdapterPeriodeALaNotation(notation);
      } else {
        GardePosition g(EmpilerPositionGroupes, DepilerPositionGroupes);
        AllerAEnregistrement(TableGroupes, ids[1]);
        const QString nom = StatutTable == StatutTrouve ? TableGroupes->Nom.EnQString() : QString();
        titre = (PanneauEcartisOuvert ? Traduire("EcnAffResultatEcartisDuGroupe", "Simulations avec Ecartis pour le groupe ")
                                      : Traduire("EcnAffResultatDuGroupe", "Moyenne des élèves du groupe ")) +
                nom;
        // Called inside the guard's scope, while the group just found is still the current record.
        if (StatutTable == StatutTrouve) AdapterPeriodeALaNotation(NotationDuGroupe());
      }
    } else if (genre == 3) {
      titre = Traduire("EcnAffResultatMoyenneDesClasses", "Moyenne des classes sélectionnées ");
      f->LabelNomEleve->setText(Traduire("EcnAffResultatNomClasse", "Nom de la classe"));
    } else {
      titre = Traduire("EcnAffResultatMoyenneDesGroupes", "Moyenne des groupes sélectionnées ");
      f->LabelNomEleve->setText(Traduire("EcnAffResultatNomGroupe", "Nom du groupe"));
    }
    f->PanelTitreMoyenne->SetCaption(titre);
    f->DefinirColonnesTableauMoyennes();
    f->DefinirColonnesMoyennesTableau();
    // A selection without any result line keeps its title but shows neither the grid nor the class
    // row.
    const bool lignes = NombreLignesResultats() > 0;
    f->CBOptions->setEnabled(lignes);
    f->PanelMoyenneGroupeClasse->setVisible(lignes);
    f->PanelAffichageMoyenne->setVisible(lignes);
  } else {
    // With nothing selected the title becomes an invitation to choose. The columns are not
    // rebuilt, so the old ones stay in the hidden grid.
    f->PanelTitreMoyenne->SetCaption(Traduire("EcnAffResultatSelectionnez", "Sélectionnez une classe"));
    f->PanelAffichageMoyenne->hide();
    f->CBOptions->setEnabled(false);
    f->BtnParam->setEnabled(false);
  }
  // Comes after the captions, columns and visibility settings, since the layout depends on the
  // last two.
  f->Disposer();
  ActiverOptionsEcartis();
}
