/*
 * Displays one class's simulated averages: a grid with a row per student and, under it, a one-row
 * grid of class averages whose columns line up with it. Showing the view creates the widget and
 * starts a refresh, which computes the results for the selected class, rebuilds both grids'
 * columns and then lays everything out. The computation must come first, since the column and row
 * counts are read from its result. Cell drawers keep no data of their own: they move the shared
 * ContexteSimulation to the row or service they need and read it there. VueSimulationCourante is 1
 * while the view is shown, and hiding, refreshing and resizing do nothing otherwise.
 */
#include "EcnAffResultatSimulationVisualisation.h"

#include "AjustementTexte.h"

#include "EcnAffNote.h"

#include "Couleurs.h"
#include "EcnAffResultatSimulation.h"
#include "EcnInactivite.h"
#include "EcnNomsResultats.h"
#include "EcnLstClasse.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalClasse.h"
#include "KalMatiere.h"
#include "KalService.h"
#include "KalTables.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"
#include "Writetxt.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

TFicheAffichageResultatSimulationVisualisation* FicheAffichageResultatSimulationVisualisation = nullptr;

namespace {

constexpr int HauteurLigne = 19;
constexpr int HauteurEnteteTri = 20;
constexpr int LargeurMoyenne = 40;
constexpr TCouleur GrisClair = 0xE1E1E1;
constexpr TCouleur FondMoyennesClasse = 0xDFBFFF;
// Width of the container's views panel for screen width classes 1 to 4, so class 3 gives 600.
constexpr int32_t LargeursVue[4] = {400, 500, 600, 800};
constexpr int LargeurNomMinimale = 140;

// The students' names and the service columns' titles as they are drawn, and the width the names
// need whole.
TTextesColonne NomsLignes, TitresServices;
// Written when the student columns are defined and read at each layout, which may give the name
// column less than this when room is short.
int32_t LargeurNomsEntiers = LargeurNomMinimale;
QFont PoliceNoms() { return PolicePoints(QStringLiteral("Arial"), 9, true); }

constexpr uint16_t Droite_ = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr uint16_t Gauche_ = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr uint16_t Centre_ = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

bool AllerLigne(const TVekStringList* Liste, int32_t ARow) {
  // Turns a grid row into a student row counted from 1: with 4 fixed rows, grid row 4 gives 1 and
  // row 6 gives 3. Header rows would give zero or less, and the clamp keeps a negative value from
  // wrapping to a huge unsigned number.
  return AllerLigneSimulation(static_cast<uint32_t>(std::max(0, ARow - Liste->FixedRows() + 1)));
}

// Grid column n: 1 the name, 2 to C + 1 the averages, then the services.
int32_t NumeroGrille(const TVekStringList* Liste, int32_t ACol) { return Liste->NomColonneAffichee(ACol + 1).toInt(); }

void Remplir(TVekStringList* Liste, int32_t, int32_t, QRect& R, TListVekDrawState) {
  if (QPainter* p = Liste->Canvas()) p->fillRect(R, CouleurQt(clBtnFace));
}

// The name is read from ContexteSimulation.Lignes, which points at the right student only after
// AllerLigne has succeeded, so the test must stay ahead of the drawing.
void DessinerNom(TVekStringList* Liste, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr || !AllerLigne(Liste, ARow)) return;
  p->setFont(PoliceNoms());
  p->setBrush(CouleurQt(clBtnFace));
  p->setPen(CouleurQt(clBlack));
  EcrireTexteColonne(*p, NomsLignes, R, 2, 2, ContexteSimulation.Lignes->Nom.EnQString(), Gauche_);
}

void DessinerMoyenne(TVekStringList* Liste, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr || !AllerLigne(Liste, ARow)) return;
  // Column names start at 2 for the averages, so taking one off gives the average's number from 1:
  // column "3" is average 2.
  const uint32_t n = static_cast<uint32_t>(NumeroGrille(Liste, ACol) - 1);
  QFont f = Liste->font();
  f.setBold(true);
  p->setFont(f);
  p->setBrush(CouleurQt(clWhite));
  p->setPen(CouleurQt(MeilleureMoyenneSimulee(n) ? clBlue : clBlack));
  EcrireTexteCellule(*p, R, 3, 2, TexteMoyenneSimuleeEleve(n), Droite_);
}

void DessinerService(TVekStringList* Liste, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr || !AllerLigne(Liste, ARow)) return;
  // Skips the name column and the averages: with 3 average columns, column "6" is service 6 - 1 -
  // 3 = 2.
  const uint32_t i = static_cast<uint32_t>(NumeroGrille(Liste, ACol) - 1) - NombreColonnesSimulation();
  // A service that does not concern the student gets a plain grey cell with no text, which sets it
  // apart from a white cell.
  if (MoyenneServiceEleve(i) == NoteNonConcernee) {
    p->fillRect(R, CouleurQt(GrisClair));
    return;
  }
  const QString t = TexteMoyenneServiceEleve(i);
  p->setFont(Liste->font());
  p->setBrush(CouleurQt(clWhite));
  // An average whose text comes in parentheses is greyed; the test is on the formatted text, so it
  // depends on how TexteMoyenneServiceEleve writes it.
  p->setPen(CouleurQt(t.startsWith(QLatin1Char('(')) ? clGray : clBlack));
  EcrireTexteCellule(*p, R, 3, 2, t, Droite_);
}

// The subject's name and colour of service row i.
bool MatiereService(uint32_t i, QString& Nom, TCouleur& Couleur) {
  // Follows service row to service record to subject record. On any failure it returns false with
  // Nom and Couleur untouched, so callers set their own defaults before the call.
  if (!AllerServiceSimulation(i) || TableServices == nullptr || TableMatieres == nullptr) return false;
  // Copied before the tables are moved, as is the subject number below, so each lookup works from
  // a plain value and not from a current record that may change.
  const uint32_t service = ContexteSimulation.Services.Lignes->Service;
  GardePosition gs(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, service);
  // StatutTable is shared by the table lookups, so it has to be tested right after each move,
  // before another one overwrites it.
  if (StatutTable != StatutTrouve) return false;
  const uint32_t matiere = TableServices->Matiere;
  GardePosition gm(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAEnregistrement(TableMatieres, matiere);
  if (StatutTable != StatutTrouve) return false;
  Nom = TableMatieres->Libelle.EnQString();
  Couleur = TableMatieres->Couleur;
  return true;
}

// The header over the average columns: "MOYENNES" across them, then the labels in a staircase.
void DessinerTitreMoyenne(TVekStringList* Liste, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState) {
  // Each cell draws the whole label of its row, positioned over the full span of columns, and
  // clips it to itself; the neighbouring slices join into one text. Row 0 spans all the averages,
  // and row r spans averages r to the last, which makes the staircase.
  QPainter* p = Liste->Canvas();
  if (p == nullptr) return;
  p->fillRect(R, CouleurQt(clBtnFace));
  const int32_t colonnes = static_cast<int32_t>(NombreColonnesSimulation());
  const int32_t n = NumeroGrille(Liste, ACol) - 1;
  // The area from average column Debut, row ARow, to the last average column, measured from
  // this cell by the columns' widths: a column scrolled out of view still counts.
  const int32_t trait = (Liste->Options() & (goFixedVertLine | goVertLine)) ? Liste->ListLineWidth() : 0;
  // Widens the cell's rectangle to the left and right by the neighbours' widths. With 3 averages
  // 40 wide and 1-pixel lines, the cell of average 2 asked for Debut 1 moves its left edge by 41
  // and its right edge by 41. Average 2 asked for Debut 2 keeps its left edge.
  auto zone = [&](int32_t Debut) {
    int gauche = R.left(), droite = R.right();
    for (int32_t k = Debut; k < n; ++k) gauche -= Liste->ColWidths(ACol - (n - k)) + trait;
    for (int32_t k = n + 1; k <= colonnes; ++k) droite += Liste->ColWidths(ACol + (k - n)) + trait;
    return QRect(QPoint(gauche, R.top()), QPoint(droite, R.bottom()));
  };
  // The clip must not outlast this cell, or later cells drawn with the same painter would be cut
  // to it; restore at the end undoes it along with the pen and font.
  p->save();
  p->setClipRect(R);
  if (ARow == 0) {
    p->setFont(PolicePoints(QStringLiteral("Arial"), 9, true));
    p->setPen(CouleurQt(clBlue));
    // Columns left of the step, where n is below ARow, fall through both branches and keep just
    // the background. In row 3, averages 1 and 2 stay blank.
    EcrireTexteAligne(*p, zone(1), Qt::AlignCenter, Traduire("EcnAffResultatSimulationVisualisation", "MOYENNES"));
  } else if (n >= ARow) {
    const QRect z = zone(ARow);
    const bool bulletin = ARow == colonnes;
    p->setFont(PolicePoints(QStringLiteral("Arial"), 9, true));
    p->setPen(CouleurQt(bulletin ? clTeal : clBlack));
    EcrireTexteAligne(*p, z.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, NomColonneSimulation(static_cast<uint32_t>(ARow)));
    // From the second label on, a black top and left edge with a white line one pixel inside marks
    // the step. These lines follow the whole span, so the clip leaves the left edge only in the
    // step's first column.
    if (ARow > 1) {
      p->setPen(CouleurQt(clBlack));
      p->drawLine(z.topLeft(), z.topRight());
      p->drawLine(z.topLeft(), z.bottomLeft());
      p->setPen(CouleurQt(clWhite));
      p->drawLine(z.topLeft() + QPoint(1, 1), z.topRight() + QPoint(0, 1));
      p->drawLine(z.topLeft() + QPoint(1, 1), z.bottomLeft() + QPoint(1, 0));
    }
  }
  p->restore();
}

// Over a service column: its subject, then its coefficient in each average column.
void DessinerTitreService(TVekStringList* Liste, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr) return;
  const uint32_t i = static_cast<uint32_t>(NumeroGrille(Liste, ACol) - 1) - NombreColonnesSimulation();
  QString nom;
  TCouleur couleur = clWhite;
  // The result can be ignored because a failed lookup leaves the empty name and white colour set
  // just above.
  MatiereService(i, nom, couleur);
  p->fillRect(R, CouleurQt(ARow == 0 ? clWhite : clBtnFace));
  QFont f = PolicePoints(QStringLiteral("Arial"), 8, true);
  p->setFont(f);
  if (ARow == 0) {
    p->setPen(CouleurQt(clBlack));
    const QRect r = R.adjusted(2, 0, -2, 0);
    const QString t = TitresServices.Ajuste(f, p->device(), nom, r.width());
    p->setFont(f);
    EcrireTexteAligne(*p, r, Qt::AlignCenter, t);
    return;
  }
  // Header row r below the title belongs to average column r, so the same number serves as the
  // simulation column. A zero coefficient leaves the cell empty, not showing "0".
  const int16_t c = CoefficientColonneSimulation(static_cast<uint32_t>(ARow), i);
  if (c == 0) return;
  const QRect r = R.adjusted(2, 2, -2, -2);
  p->fillRect(r, CouleurQt(couleur));
  p->setPen(CouleurQt(CouleurTexteSurFond(couleur)));
  EcrireTexteAligne(*p, r, Qt::AlignCenter, TexteCoefficientSimulation(c));
}

void DessinerMoyenneClasse(TVekStringList* Liste, int32_t ACol, int32_t, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr) return;
  // This grid has no name column, so its numbers run one lower than the student grid's. With 3
  // averages, column "5" here is service 5 - 3 = 2, which is column "6" above.
  const uint32_t n = static_cast<uint32_t>(Liste->NomColonneAffichee(ACol + 1).toInt());
  const uint32_t c = NombreColonnesSimulation();
  QFont f = Liste->font();
  f.setBold(n <= c);
  p->setFont(f);
  p->setBrush(CouleurQt(n <= c ? FondMoyennesClasse : clWhite));
  p->setPen(CouleurQt(n <= c ? clRed : clBlack));
  EcrireTexteCellule(*p, R, 3, 2, n <= c ? TexteMoyenneClasseSimulation(n) : TexteMoyenneClasseService(n - c), Droite_);
}

TFicheVuesResultat* Conteneur() { return FicheAffichageResultatSimulation; }

}  // namespace

TFicheAffichageResultatSimulationVisualisation::TFicheAffichageResultatSimulationVisualisation(QWidget* Parent)
    : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageResultatSimulationVisualisation"));
  PanelAffichageResultatSimulationVisualisation = new TVekPanel(this);
  PanelAffichageResultatSimulationVisualisation->setObjectName(QStringLiteral("PanelAffichageResultatSimulationVisualisation"));
  PanelAffichageResultatSimulationVisualisation->SetBevelOuter(bvNone);
  // Every size change of the panel goes through the same layout method that refreshes call
  // directly.
  PanelAffichageResultatSimulationVisualisation->OnPreResize = [this](TVekCustomPanel*) { RetaillerVisualisationSimulation(); };

  PanelTitreNote = new TVekPanel(PanelAffichageResultatSimulationVisualisation);
  PanelTitreNote->setObjectName(QStringLiteral("PanelTitreNote"));
  PanelTitreNote->SetBevelOuter(bvNone);
  PanelTitreNote->SetColor(clWhite);
  PanelTitreNote->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));

  PanelAffichageMoyenne = new TVekPanel(PanelAffichageResultatSimulationVisualisation);
  PanelAffichageMoyenne->setObjectName(QStringLiteral("PanelAffichageMoyenne"));
  PanelAffichageMoyenne->SetBevelOuter(bvNone);
  PanelGrilleNote = new TVekPanel(PanelAffichageMoyenne);
  PanelGrilleNote->setObjectName(QStringLiteral("PanelGrilleNote"));
  PanelGrilleNote->SetBevelOuter(bvNone);

  ListeEleves = new TVekSortedStringList(PanelGrilleNote);
  ListeEleves->setObjectName(QStringLiteral("ListeEleves"));
  TVekStringList* l = ListeEleves->Liste();
  l->setFont(PolicePoints(QStringLiteral("Arial"), 9));
  l->SetVekOptions(TVekOptions(SansSelection | AvecModification));
  l->SetDefaultRowHeight(HauteurLigne);
  l->SetScrollBars(ssVertical);
  ListeEleves->SetNombreTris(1);
  ListeEleves->FixerTitreTri(1, Traduire("EcnAffResultatTri", "tri"));
  // Walking the rows moves the tables' current records, so the positions are pushed before and
  // popped after; the two callbacks must stay paired.
  ListeEleves->SurSauverPointeurs = [](TVekSortedStringList*) { EmpilerPositionsToutesTables(); };
  ListeEleves->SurRestaurerPointeurs = [](TVekSortedStringList*) { DepilerPositionsToutesTables(); };
  // First row and next row use the same function because a student row is reached directly by its
  // number, with no need to step from the one before.
  ListeEleves->SurAccederAuPremier = [](TVekSortedStringList* s, TListCoord c) { return AllerLigne(s->Liste(), c.Y); };
  ListeEleves->SurAvancer = [](TVekSortedStringList* s, TListCoord c) { return AllerLigne(s->Liste(), c.Y); };
  ListeEleves->SurTrierColonnes = [this](TVekSortedStringList*, TypeTrisChanges) { TrierListeElevesSimulation(); };
  // Keeps the class averages scrolled with the students. The two grids have different numbers of
  // fixed columns, so the offset is rebased: left column 6 with 4 fixed becomes 6 - 4 + 3 = 5 with
  // 3 fixed. FSynchronisation, also handed to the averages grid when it is created, stops a change
  // from bouncing between them.
  ListeEleves->OnTopLeftChanged = [this](TVekSortedStringList*) {
    if (FSynchronisation) return;
    FSynchronisation = true;
    const int32_t x = ListeEleves->Liste()->LeftCol() - ListeEleves->Liste()->FixedCols() + ListeMoyennes->FixedCols();
    if (x >= ListeMoyennes->FixedCols() && x < ListeMoyennes->ColCount()) ListeMoyennes->SetLeftCol(x);
    FSynchronisation = false;
  };

  // On hover, a student's whole name and a service column's whole title.
  BullesCellules(l, [this](int32_t c, int32_t r) -> QString {
    TVekStringList* L = ListeEleves->Liste();
    const int32_t n = NumeroGrille(L, c);
    if (n == 1) return r >= L->FixedRows() && AllerLigne(L, r) ? ContexteSimulation.Lignes->Nom.EnQString() : QString();
    // Kept signed on purpose of the test below: with 3 averages, column "3" gives -1 and is turned
    // away, whereas an unsigned value would wrap and pass as a service.
    const int32_t i = n - 1 - static_cast<int32_t>(NombreColonnesSimulation());
    QString nom;
    TCouleur couleur = clWhite;
    return r < L->FixedRows() && i >= 1 && MatiereService(static_cast<uint32_t>(i), nom, couleur) ? nom : QString();
  });

  // Holds the student count and is laid over the header of the name column; it stays hidden until
  // the layout has found its place.
  PanelNomEleve = new TVekPanel(PanelGrilleNote);
  PanelNomEleve->setObjectName(QStringLiteral("PanelNomEleve"));
  PanelNomEleve->hide();
  LabelNomEleve = new QLabel(PanelNomEleve);
  LabelNomEleve->setObjectName(QStringLiteral("LabelNomEleve"));
  LabelNomEleve->setAlignment(Qt::AlignCenter);
  LabelNomEleve->setFont(PolicePoints(QStringLiteral("Arial"), 9, true));

  ListeMoyennes = CreerLigneMoyennes(PanelGrilleNote, HauteurLigne, ListeEleves, FSynchronisation);
  PanelMoyenne = new TVekPanel(PanelGrilleNote);
  PanelMoyenne->setObjectName(QStringLiteral("PanelMoyenne"));
  PanelMoyenne->setFont(PolicePoints(QStringLiteral("Arial"), 8, true));
  PanelMoyenne->SetCaption(Traduire("EcnAffResultatMoyenneDeLaClasse", "Moyenne de la classe : "));
  PanelMoyenne->SetAlignment(taRightJustify);
  PanelMoyenne->hide();
}

TFicheAffichageResultatSimulationVisualisation::~TFicheAffichageResultatSimulationVisualisation() {
  // The global is cleared only if it still points here, so destroying an old widget cannot erase
  // the pointer to one that replaced it.
  if (FicheAffichageResultatSimulationVisualisation == this) FicheAffichageResultatSimulationVisualisation = nullptr;
}

void TFicheAffichageResultatSimulationVisualisation::DefinirColonnesElevesSimulation() {
  TVekSortedStringList* l = ListeEleves;
  l->hide();
  // Both counts come from the last computation, so this must run after it. The student grid is
  // then rebuilt from nothing, because the number of columns and of header rows depends on them.
  const int32_t colonnes = static_cast<int32_t>(NombreColonnesSimulation());
  const int32_t services = static_cast<int32_t>(NombreServicesSimulation());
  // The names whole and the services' titles, as the cells draw them.
  QStringList noms, titres;
  for (uint32_t p = 1; p <= NombreLignesSimulation(); ++p)
    if (AllerLigneSimulation(p)) noms << ContexteSimulation.Lignes->Nom.EnQString();
  for (uint32_t i = 1; i <= static_cast<uint32_t>(services); ++i) {
    QString nom;
    TCouleur couleur = clWhite;
    if (MatiereService(i, nom, couleur)) titres << nom;
  }
  NomsLignes.Fixer(noms);
  TitresServices.Fixer(titres);
  // Measured with the font DessinerNom uses, or names would be cut. The upper limit of 65536
  // leaves the width practically free here; the layout narrows it to the room there is.
  LargeurNomsEntiers = LargeurColonneNoms(PoliceNoms(), l->Liste()->viewport(), noms, 2, LargeurNomMinimale, 1 << 16);
  l->ViderColonnes();
  l->AjouterColonne(QStringLiteral("1"), LargeurNomsEntiers, Remplir, nullptr, DessinerNom, nullptr, QString());
  // Without services the grid is reduced to the name column and a single header row.
  if (services > 0) {
    for (int32_t n = 1; n <= colonnes; ++n)
      l->AjouterColonne(QString::number(n + 1), LargeurMoyenne, DessinerTitreMoyenne, nullptr, DessinerMoyenne, nullptr, QString());
    // Numbering goes on after the averages: with 3 of them, the first service is column "5". The
    // drawers work back from this name, so changing it means changing their subtraction too.
    for (int32_t i = 1; i <= services; ++i)
      l->AjouterColonne(QString::number(colonnes + 1 + i), LargeurMoyenne, DessinerTitreService, nullptr, DessinerService,
                        nullptr, QString());
  }
  TVekStringList* liste = l->Liste();
  // One header row for the titles plus one per average column, so 3 averages give 4. The same
  // figure serves below for the fixed columns: the name plus the averages.
  const int32_t fixes = services > 0 ? colonnes + 1 : 1;
  // The row count is raised first so that at least one ordinary row remains below the fixed ones.
  liste->SetRowCount(fixes + 1);
  liste->SetFixedRows(fixes);
  // Names and averages stay in place while the services scroll. At least one column is left
  // unfixed, so a grid with the name alone has none fixed.
  liste->SetFixedCols(std::min(fixes, std::max(0, liste->ColCount() - 1)));
  for (int32_t r = 0; r < fixes; ++r) liste->SetRowHeights(r, HauteurLigne);
  const uint32_t lignes = NombreLignesSimulation();
  l->ViderSelection();
  l->FixerNombreLignes(static_cast<int32_t>(lignes), 0);
  // The sort column is remembered by name across rebuilds; if the new grid no longer has it, the
  // sort falls back to the name column.
  const QString tri = l->NumeroColonne(ColonneTriSimulation) > 0 ? ColonneTriSimulation : QStringLiteral("1");
  l->PlacerTri(1, tri);
  ContexteSimulation.ColonneTri = std::max(0, l->NumeroColonne(tri) - 1);
  TrierVisualisationSimulation();
  l->setVisible(lignes > 0);
  l->Invalidate();
}

void TFicheAffichageResultatSimulationVisualisation::DefinirColonnesMoyennesSimulation() {
  TVekStringList* l = ListeMoyennes;
  const int32_t colonnes = static_cast<int32_t>(NombreColonnesSimulation());
  const int32_t services = static_cast<int32_t>(NombreServicesSimulation());
  l->ViderColonnes();
  // Same order and same width as the student grid's averages and services; any change on one side
  // must be made on the other or the figures stop lining up.
  for (int32_t n = 1; n <= colonnes + services; ++n)
    l->AjouterColonne(QString::number(n), LargeurMoyenne, nullptr, nullptr, DessinerMoyenneClasse, nullptr, QString());
  l->SetFixedCols(std::min(colonnes, std::max(0, l->ColCount() - 1)));
  l->FixerNombreLignes(1, 0);
  l->setVisible(services > 0);
  l->viewport()->update();
}

void TFicheAffichageResultatSimulationVisualisation::AfficherGrilleSimulation() {
  DefinirColonnesElevesSimulation();
  DefinirColonnesMoyennesSimulation();
  PanelMoyenne->setVisible(NombreLignesSimulation() > 0);
  // Runs last to store the sort column really in place, which may be the fallback chosen while the
  // columns were being rebuilt.
  TrierListeElevesSimulation();
}

void TFicheAffichageResultatSimulationVisualisation::TrierListeElevesSimulation() {
  // Reads the choice back from the grid, keeping at most 30 characters, then passes its position,
  // counted from 0, to the sort. A column that is not found also ends up as 0.
  ColonneTriSimulation = ListeEleves->ColonneTri(1).left(30);
  ContexteSimulation.ColonneTri = std::max(0, ListeEleves->NumeroColonne(ColonneTriSimulation) - 1);
  TrierVisualisationSimulation();
  ListeEleves->Invalidate();
  ListeEleves->Liste()->viewport()->update();
}

void TFicheAffichageResultatSimulationVisualisation::RetaillerVisualisationSimulation() {
  const int w = PanelAffichageResultatSimulationVisualisation->width();
  const int h = PanelAffichageResultatSimulationVisualisation->height();
  PanelTitreNote->setGeometry(5, 0, std::max(0, w - 10), 20);
  PanelAffichageMoyenne->setGeometry(0, 23, w, std::max(0, h - 23));
  PanelGrilleNote->setGeometry(3, 3, std::max(0, PanelAffichageMoyenne->width() - 6), std::max(0, PanelAffichageMoyenne->height() - 6));

  TVekStringList* l = ListeEleves->Liste();
  const int lh = l->ListLineWidth();
  const int pas = HauteurLigne + lh;
  const bool services = NombreServicesSimulation() > 0;
  const int fixes = l->FixedRows();
  const int lignes = static_cast<int>(NombreLignesSimulation());
  const int entete = HauteurEnteteTri + 4;
  // Height needed to show all the rows: with 20 students, 4 header rows and 1-pixel lines, 24 * 20
  // + 24 = 504.
  int hauteur = (lignes + fixes) * pas + entete;
  // Room kept under the grid for the class averages, needed only when there are services.
  const int bas = services ? 38 : 0;
  const int maxH = std::max(0, PanelGrilleNote->height() - bas - 3);
  bool defile = false;
  if (hauteur > maxH) {
    // Cuts the height to whole rows: for 400 available, (400 - 24) / 20 = 18 rows, so 384. The
    // headers and one student are kept even if they do not fit.
    hauteur = std::max(fixes + 1, (maxH - entete) / pas) * pas + entete;
    defile = true;
  }
  // The name column takes the width its longest name needs, leaving the average columns and one
  // service column their room.
  if (l->NumeroColonne(QStringLiteral("1")) > 0) {
    int autres = 0;
    // Column 0 is the name, so indexes 1 to the number of averages plus one cover the averages and
    // the first service.
    for (int32_t i = 1; i < l->ColCount() && i <= static_cast<int32_t>(NombreColonnesSimulation()) + 1; ++i)
      autres += l->ColWidths(i) + lh;
    const int place = PanelGrilleNote->width() - 6 - 7 - LargeurDefilement - lh - autres;
    // The minimum wins over the room left: a name needing 180 gets 150 if that is free, but 140
    // when only 120 is.
    const int nom = std::max(LargeurNomMinimale, std::min(LargeurNomsEntiers, place));
    if (l->LargeurColonneNommee(QStringLiteral("1")) != nom) l->FixerLargeurColonneNommee(QStringLiteral("1"), nom);
  }
  int largeur = 7 + (defile ? LargeurDefilement : 0);
  for (int32_t i = 0; i < l->ColCount(); ++i) largeur += l->ColWidths(i) + lh;
  largeur = std::max(0, std::min(largeur, PanelGrilleNote->width() - 6));
  ListeEleves->setGeometry(3, 3, largeur, hauteur);
  ListeEleves->Disposer();

  // Measured after the grid has been placed and arranged, since the viewport's origin depends on
  // both.
  const QPoint origine = l->viewport()->mapTo(PanelGrilleNote, QPoint(0, 0));
  const int largeurNom = l->ColWidths(0) + lh;
  PanelNomEleve->setGeometry(origine.x(), origine.y(), l->ColWidths(0), fixes * pas - lh);
  // isHidden tells whether the list itself was hidden, whatever its parents' state; isVisible
  // would be false here while the whole view is still hidden during its creation.
  PanelNomEleve->setVisible(!ListeEleves->isHidden());
  PanelNomEleve->raise();
  LabelNomEleve->setGeometry(PanelNomEleve->rect());

  const int y = 3 + hauteur + 2;
  PanelMoyenne->setGeometry(3, y, largeurNom, HauteurLigne + 4);
  int largeurMoyennes = 5;
  const int32_t colonnes = static_cast<int32_t>(NombreColonnesSimulation());
  for (int32_t i = 0; i < ListeMoyennes->ColCount(); ++i) largeurMoyennes += ListeMoyennes->ColWidths(i) + 1;
  (void)colonnes;
  // The averages start where the name column ends and stop short of the students' vertical scroll
  // bar, so both grids show the same columns.
  const int place = std::max(0, largeur - largeurNom - (defile ? LargeurDefilement : 0));
  // The horizontal bar sits here because the student grid has just a vertical one; the row is made
  // taller by the bar so that the figures stay visible.
  const bool barre = largeurMoyennes > place;
  ListeMoyennes->SetScrollBars(barre ? ssHorizontal : ssNone);
  ListeMoyennes->setGeometry(3 + largeurNom, y, std::min(largeurMoyennes, place), HauteurLigne + 2 + (barre ? LargeurDefilement + 4 : 0));
}

void AfficherVisualisationSimulation(QWidget* Hote, int32_t) {
  if (VueSimulationCourante == 1 || Hote == nullptr) return;
  if (auto* p = dynamic_cast<TVekPanel*>(Hote->parentWidget())) PermuterListeRessource(3, p, 1);
  // A widget hidden earlier may still be waiting for its deferred release. If that release can be
  // cancelled, the widget is deleted at once, and its destructor clears the global before the new
  // one is created.
  if (FicheAffichageResultatSimulationVisualisation != nullptr &&
      AnnulerLiberationFiche(FicheAffichageResultatSimulationVisualisation))
    delete FicheAffichageResultatSimulationVisualisation;
  // Set before the refresh below, which returns at once unless the value is 1.
  VueSimulationCourante = 1;
  FicheAffichageResultatSimulationVisualisation = new TFicheAffichageResultatSimulationVisualisation;
  TVekPanel* p = FicheAffichageResultatSimulationVisualisation->PanelAffichageResultatSimulationVisualisation;
  p->hide();
  AncrerDansHote(p, Hote);
  p->setGeometry(Hote->rect());
  ContexteVisualisationSimulationCourant = &ContexteSimulation;
  ContexteSimulation.Services.AvecSousServices = 0;
  // One class at a time while the view is shown.
  if (FicheListeClasses != nullptr) {
    TVekStringList* liste = FicheListeClasses->Liste->Liste();
    liste->SetVekOptions(static_cast<TVekOptions>(liste->VekOptions() & ~AvecMultiSelec));
    TypeTableauIndices& selection = DescripteursListesRessources[3].Selection;
    // With several classes selected, only the first is kept, the set being indexed from 1, and the
    // change is announced through SurSelection. With none or one, the selection stands and the
    // view is refreshed directly.
    if (selection.Nombre >= 2) {
      TypeTableauIndices premiere;
      InitialiserEnsemble(premiere);
      AjouterElementEnFin(selection[1], premiere);
      FicheListeClasses->RestaurerSelection(premiere);
      LibererEnsemble(premiere);
      FicheListeClasses->SurSelection();
    } else {
      RafraichirVisualisationSimulation(0);
    }
  } else {
    RafraichirVisualisationSimulation(0);
  }
  p->show();
}

void MasquerVisualisationSimulation() {
  if (VueSimulationCourante != 1) return;
  TFicheAffichageResultatSimulationVisualisation* f = FicheAffichageResultatSimulationVisualisation;
  if (f != nullptr) f->PanelAffichageResultatSimulationVisualisation->hide();
  ViderVisualisationSimulation();
  ContexteVisualisationSimulationCourant = nullptr;
  if (FicheListeClasses != nullptr) {
    TVekStringList* liste = FicheListeClasses->Liste->Liste();
    // Gives back the multiple selection that showing the view took away; the two must stay paired,
    // or the class list would remain limited to one class.
    liste->SetVekOptions(static_cast<TVekOptions>(liste->VekOptions() | AvecMultiSelec));
  }
  if (f != nullptr) {
    // The panel was moved into the host, so it is handed back to its widget first; as a Qt child
    // it is then destroyed along with it.
    f->PanelAffichageResultatSimulationVisualisation->setParent(f);
    LibererFicheDifferee(f, &FicheAffichageResultatSimulationVisualisation);
  }
  VueSimulationCourante = 0;
  FermerListeRessource();
}

void RafraichirVisualisationSimulation(uint8_t) {
  TFicheAffichageResultatSimulationVisualisation* f = FicheAffichageResultatSimulationVisualisation;
  if (VueSimulationCourante != 1 || f == nullptr) return;
  const TypeTableauIndices& ids = DescripteursListesRessources[3].Selection;
  {
    // The block ends the guard's life right after the computation, before the display code below
    // runs.
    GardeContexteSimulation garde(&ContexteSimulation);
    CalculerVisualisationSimulation(ids);
  }
  if (ids.Nombre > 0) {
    // Stays empty if the class cannot be found, and the title then shows its fixed part alone.
    QString classe;
    if (TableClasses != nullptr) {
      GardePosition g(EmpilerPositionClasses, DepilerPositionClasses);
      AllerAEnregistrement(TableClasses, ids[1]);
      if (StatutTable == StatutTrouve) classe = TableClasses->Nom.EnQString();
    }
    f->PanelTitreNote->SetCaption(Traduire("EcnAffResultatSimulationPourLaClasse", "Simulations pour la classe ") + classe);
    const uint32_t n = NombreLignesSimulation();
    f->LabelNomEleve->setText(n == 1 ? Traduire("EcnAffResultatSimul1Eleve", "1 élève")
                                     : QString::number(n) + QLatin1Char(' ') + Traduire("EcnAffResultatSimulEleves", "élèves"));
    f->AfficherGrilleSimulation();
    f->PanelAffichageMoyenne->show();
  } else {
    f->PanelTitreNote->SetCaption(Traduire("EcnAffResultatSelectionnez", "Sélectionnez une classe"));
    f->PanelAffichageMoyenne->hide();
  }
  // Outside both branches, since the title needs its place even when no class is selected.
  f->RetaillerVisualisationSimulation();
}

void DimensionnerVisualisationSimulation() {
  TFicheVuesResultat* c = Conteneur();
  if (VueSimulationCourante != 1 || c == nullptr) return;
  // The clamp keeps the index within the four widths: class 0 gives 400 and class 7 gives 800.
  c->PanelVues->resize(LargeursVue[std::clamp(ClasseLargeurEcran, 1, 4) - 1], c->PanelVues->height());
  if (TFicheAffichageResultatSimulationVisualisation* f = FicheAffichageResultatSimulationVisualisation) {
    f->PanelAffichageResultatSimulationVisualisation->setGeometry(c->PanelVues->rect());
    // Called explicitly because Qt sends no resize event when the geometry set above leaves the
    // size unchanged.
    f->RetaillerVisualisationSimulation();
  }
}
