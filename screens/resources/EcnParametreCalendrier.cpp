/*
 * Edits a school year's calendar: its first day and label, its working half-days and its public
 * holidays. Both grids work alike: a press toggles one cell and starts a drag, moves spread that
 * cell's new value over a working copy, and the release stores the result and redraws what depends
 * on it. Installer fills the controls from the stored settings and runs again when the first day
 * changes. The month on display is the global MoisCalendrierCourant, from which the date of each
 * cell is computed, so a change of tab needs only a redraw. Reads of the holiday table move its
 * current record, so they run under a GardePosition that puts the position back.
 */
#include "EcnParametreCalendrier.h"

#include "AjustementTexte.h"

#include "EcnDonnees.h"
#include "KalFichier.h"
#include "KalJourFerie.h"
#include "KalProfesseur.h"
#include "KalTables.h"
#include "Saisies.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "VCLListeColonnes.h"
#include "VCLListeSuppression.h"
#include "VclGrill.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace {

// Marks a half-day that is not worked; the brighter clRed is kept for public holidays.
const QColor RougeFonce(130, 11, 11);

QStringList JoursCourts() {
  QStringList r;
  for (int j = 1; j <= 7; ++j) r << QLocale().dayName(j, QLocale::ShortFormat);
  return r;
}

// The floor drops any time of day, so that comparisons and differences are made on whole days.
TypeDate Debut() { return std::floor(DebutAnneeScolaire); }

}  // namespace

// Date of the grid's top left cell. MoisCalendrierCourant counts months from the start of the
// school year, not from January, so 0 is the month of the first day.
TypeDate PremierLundiGrille() { return PremierLundiDuMois(DebutAnneeScolaire, MoisCalendrierCourant); }

// The list keeps the pointer, not a copy: the vector must outlive the list, and its changes show
// at the next drawing. The row count is not set here; the owner has to set it whenever the vector
// changes.
void InitialiserListeJoursFeries(TVekStringList* Liste, const std::vector<uint32_t>* JoursFeries) {
  // Turns a grid row into a record number. With one fixed title row, row 1 gives index 0 and row 3
  // gives index 2; a title row or a row past the end gives 0, which the drawing code takes as
  // nothing to draw.
  auto ligne = [JoursFeries](const TVekCustomList* L, int32_t ARow) -> uint32_t {
    const int32_t i = ARow - L->FixedRows();
    return i >= 0 && static_cast<std::size_t>(i) < JoursFeries->size() ? (*JoursFeries)[static_cast<std::size_t>(i)] : 0;
  };
  Liste->ViderColonnes();
  for (uint32_t c = 0; c < 2; ++c)
    Liste->AjouterColonne(
        QString::number(c + 1), 78,
        [c](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) { DessinerTitreColonne(L, R, TexteTitreJourFerie(c)); },
        {},
        [c, ligne](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
          const uint32_t n = ligne(L, ARow);
          if (n == 0 || TableJoursFeries == nullptr) return;
          QString t;
          {
            // Drawing can happen at any moment, even while other code is going through this table,
            // so the current record is put back before the text is drawn. If the record is not
            // found, t stays empty and the cell is drawn blank.
            GardePosition garde(EmpilerPositionJoursFeries, DepilerPositionJoursFeries);
            AllerAEnregistrement(TableJoursFeries, n);
            if (StatutTable == StatutTrouve) t = TexteCelluleJourFerie(c);
          }
          DessinerTexteCellule(L, R, Etat, t, Qt::AlignLeft);
        },
        {}, QString());
  Liste->ReconstruireColonnes();
  Liste->SetFixedRows(1);
  Liste->SetDefaultRowHeight(19);
  Liste->SetVekOptions(AvecSuppression);
}

TPageCalendrier::TPageCalendrier(QWidget* Parent) : QWidget(Parent) {
  // With a ProfesseurCourant above 1 the page can be consulted but the grids, the date and the
  // year text are disabled; the month tabs stay usable.
  const bool editeur = ProfesseurCourant <= 1;
  LabelCommentaireFerie = new QLabel(Traduire("EcnParamCommentaireFerie",
                                           "Laissez en vert les demi-journées ouvrées de l'établissement et mettez en rouge "
                                           "les autres d'un simple clic souris sur la zone."),
                                     this);
  LabelCommentaireFerie->setWordWrap(true);
  LabelCommentaireFerie->setGeometry(8, 4, 230, 60);
  LabelCommentaireFerie->setVisible(editeur);
  auto* groupe = new QGroupBox(Traduire("EcnParamDemiJournees", " Demi-journées ouvrées de votre établissement "), this);
  groupe->setGeometry(240, 0, 384, 120);
  GrilleSaisieOuvres = new TCustomGrille(groupe);
  GrilleSaisieOuvres->setObjectName(QStringLiteral("GrilleSaisieOuvres"));
  GrilleSaisieOuvres->SetColCount(7);
  GrilleSaisieOuvres->SetRowCount(2);
  GrilleSaisieOuvres->SetVisibleCol(7);
  GrilleSaisieOuvres->SetVisibleRow(2);
  GrilleSaisieOuvres->SetColWidth(51);
  GrilleSaisieOuvres->SetRowHeight(28);
  GrilleSaisieOuvres->SetCellulesParLigne(1);
  GrilleSaisieOuvres->SetCellulesParColonne(1);
  GrilleSaisieOuvres->SetEpaisseurTitreLignes(64);
  GrilleSaisieOuvres->SetVertCadreAdjust(caCenter);
  GrilleSaisieOuvres->setGeometry(4, 18, 376, 100);
  GrilleSaisieOuvres->setEnabled(editeur);

  PanelPremierLundi = new QWidget(this);
  PanelPremierLundi->setGeometry(8, 120, 400, 52);
  auto* l1 = new QLabel(Traduire("EcnParamPremierJour", "Date du premier jour de l'année (lundi) :"), PanelPremierLundi);
  l1->setGeometry(0, 2, 248, 22);
  DT1erJour = new QDateEdit(PanelPremierLundi);
  DT1erJour->setCalendarPopup(true);
  DT1erJour->setGeometry(252, 2, 110, 22);
  DT1erJour->setEnabled(editeur);
  auto* l2 = new QLabel(Traduire("EcnParamAnneeScolaire", "Année scolaire : "), PanelPremierLundi);
  l2->setGeometry(0, 28, 248, 22);
  AnneeScolaire = new QLineEdit(PanelPremierLundi);
  AnneeScolaire->setMaxLength(12);
  RefuserCaracteresHorsAnsi(AnneeScolaire, Traduire("EcnParamChampAnneeScolaire", "Année scolaire"));
  AnneeScolaire->setGeometry(252, 28, 110, 22);
  AnneeScolaire->setEnabled(editeur);

  TabSetCalendrier = new QTabBar(this);
  TabSetCalendrier->setGeometry(8, 172, 446, 24);
  TabSetCalendrier->setExpanding(false);
  // Seven columns by six rows make 42 cells, numbered Col + 7 * Row. The drag code relies on that
  // size for its bounds and its array of marks.
  GrilleSaisieQuinzaine = new TCustomGrille(this);
  GrilleSaisieQuinzaine->setObjectName(QStringLiteral("GrilleSaisieQuinzaine"));
  GrilleSaisieQuinzaine->SetColCount(7);
  GrilleSaisieQuinzaine->SetRowCount(6);
  GrilleSaisieQuinzaine->SetVisibleCol(7);
  GrilleSaisieQuinzaine->SetVisibleRow(6);
  GrilleSaisieQuinzaine->SetColWidth(62);
  GrilleSaisieQuinzaine->SetRowHeight(26);
  GrilleSaisieQuinzaine->SetCellulesParLigne(1);
  GrilleSaisieQuinzaine->SetCellulesParColonne(1);
  GrilleSaisieQuinzaine->SetEpaisseurTitreLignes(0);
  GrilleSaisieQuinzaine->setGeometry(8, 196, 446, 188);
  GrilleSaisieQuinzaine->setEnabled(editeur);

  PanelJoursFeries = new QLabel(Traduire("EcnParamPanelFeries",
                                      " Pour mettre ou enlever un ou plusieurs jours fériés, sélectionnez dans le "
                                      "calendrier le jour ou la zone."),
                                this);
  PanelJoursFeries->setWordWrap(true);
  PanelJoursFeries->setGeometry(460, 122, 164, 70);
  ListeJoursFeries = new TVekStringList(this);
  ListeJoursFeries->setObjectName(QStringLiteral("ListeJoursFeries"));
  ListeJoursFeries->setGeometry(460, 196, 164, 188);
  ListeJoursFeries->SetDefaultRowHeight(19);
  InitialiserListeJoursFeries(ListeJoursFeries, &JoursFeries);
  // Replaces the option that InitialiserListeJoursFeries has just set, so this line must stay
  // after that call; otherwise deletion would be offered to those who may not edit.
  ListeJoursFeries->SetVekOptions(editeur ? AvecSuppression : 0);
  ListeJoursFeries->SurSauverPointeurs = [](TVekCustomList*) { EmpilerPositionsToutesTables(); };
  ListeJoursFeries->SurRestaurerPointeurs = [](TVekCustomList*) { DepilerPositionsToutesTables(); };
  ListeJoursFeries->SurSelection = [this](TVekCustomList*) { ListeJoursFeriesSurSelection(); };
  ListeJoursFeries->SurSuppression = [this](TVekCustomList*) { SupprimerJourFerieSelectionne(); };
  SupprimerAvecLaTouche(ListeJoursFeries);

  GrilleSaisieQuinzaine->OnDrawCell = [this](QWidget*, int Col, int Row, QPainter& p, QRect R) { DessinerJour(Col, Row, p, R); };
  GrilleSaisieQuinzaine->SurGrilleMouseDown = [this](TCustomGrille*, Qt::MouseButton B, Qt::KeyboardModifiers, int, int,
                                                     TCoordonneeGrille C) {
    if (B == Qt::LeftButton) AppuiCalendrier(C.Col, C.Row);
  };
  GrilleSaisieQuinzaine->SurGrilleMouseMove = [this](TCustomGrille*, Qt::KeyboardModifiers, int, int, TCoordonneeGrille C) {
    MouvementCalendrier(C.Col, C.Row);
  };
  GrilleSaisieQuinzaine->SurGrilleMouseUp = [this](TCustomGrille*, Qt::MouseButton B, Qt::KeyboardModifiers, int, int,
                                                   TCoordonneeGrille) {
    if (B == Qt::LeftButton) RelacheCalendrier();
  };
  GrilleSaisieOuvres->OnDrawCell = [this](QWidget*, int Col, int Row, QPainter& p, QRect R) { DessinerDemiJournee(Col, Row, p, R); };
  GrilleSaisieOuvres->SurGrilleMouseDown = [this](TCustomGrille*, Qt::MouseButton B, Qt::KeyboardModifiers, int, int,
                                                  TCoordonneeGrille C) {
    if (B == Qt::LeftButton) AppuiOuvres(C.Col, C.Row);
  };
  GrilleSaisieOuvres->SurGrilleMouseMove = [this](TCustomGrille*, Qt::KeyboardModifiers, int, int, TCoordonneeGrille C) {
    MouvementOuvres(C.Col, C.Row);
  };
  GrilleSaisieOuvres->SurGrilleMouseUp = [this](TCustomGrille*, Qt::MouseButton B, Qt::KeyboardModifiers, int, int,
                                                TCoordonneeGrille) {
    if (B == Qt::LeftButton) RelacheOuvres();
  };
  connect(DT1erJour, &QDateEdit::dateChanged, this, [this] { VekEdit1erJourChange(); });
  connect(AnneeScolaire, &QLineEdit::textEdited, this, [this] { AnneeScolaireChange(); });
  connect(TabSetCalendrier, &QTabBar::currentChanged, this, [this](int i) { TabSetCalendrierChange(i); });
  // Reference for detecting a change of calendar year in VekEdit1erJourChange. The signals are
  // already connected at this point, which is why Installer has to silence them while it fills the
  // controls.
  FPremierJourOuverture = Debut();
  Installer();
}

// Safe to call repeatedly: the tabs are rebuilt from nothing and the other controls are
// overwritten. FRemplissage makes the edit handlers return at once, so that filling the fields is
// not taken for user input.
void TPageCalendrier::Installer() {
  FRemplissage = true;
  const TypeDate d = Debut();
  const int32_t nombre = NombreMoisCalendrier(d);
  {
    // Removing and adding tabs changes the current one, and the signal would reach
    // TabSetCalendrierChange, which would overwrite MoisCalendrierCourant before it is used below.
    const QSignalBlocker muet(TabSetCalendrier);
    while (TabSetCalendrier->count() > 0) TabSetCalendrier->removeTab(0);
    const QDate premier = JoursVersDate(d);
    for (int32_t i = 0; i < nombre; ++i) {
      // Month numbers wrap after December: with a start in September, i = 3 gives (9 - 1 + 3) % 12
      // + 1 = 12 and i = 4 gives 1.
      const int mois = premier.isValid() ? (premier.month() - 1 + i) % 12 + 1 : 1;
      TabSetCalendrier->addTab(QLocale().monthName(mois, QLocale::ShortFormat));
    }
    // A negative value means that no month has been chosen yet. A month chosen earlier is kept,
    // but clamped, since the number of tabs depends on the first day.
    if (MoisCalendrierCourant < 0) MoisCalendrierCourant = MoisCalendrierInitial(d, std::floor(Maintenant()));
    MoisCalendrierCourant = std::clamp(MoisCalendrierCourant, 0, nombre - 1);
    TabSetCalendrier->setCurrentIndex(MoisCalendrierCourant);
    for (int i = 0; i < TabSetCalendrier->count(); ++i)
      TabSetCalendrier->setTabTextColor(i, i == MoisCalendrierCourant ? CouleurQt(clRed) : QColor(Qt::black));
  }
  const QStringList jours = JoursCourts();
  GrilleSaisieQuinzaine->SetTitreColonnes(jours);
  GrilleSaisieOuvres->SetTitreColonnes(jours);
  GrilleSaisieOuvres->SetTitreLignes({Traduire("EcnParamMatin", "Matin"), Traduire("EcnParamApresMidi", "Après-midi")});
  {
    const QSignalBlocker muet1(DT1erJour);
    DT1erJour->setDate(JoursVersDate(d));
    const QSignalBlocker muet2(AnneeScolaire);
    // The leading :: is needed: it reads the global text, while the plain name is this page's edit
    // field.
    AnneeScolaire->setText(::AnneeScolaire.EnQString());
  }
  RafraichirJoursFeries();
  std::copy(std::begin(DemiJourneesOuvrees), std::end(DemiJourneesOuvrees), std::begin(OuvresGrille));
  GrilleSaisieOuvres->RafraichirGrille();
  GrilleSaisieQuinzaine->RafraichirGrille();
  FRemplissage = false;
}

void TPageCalendrier::VekEdit1erJourChange() {
  if (FRemplissage) return;
  // The date is stored first, then read back through Debut(), so the year test and the refilled
  // field use the stored value rather than the one typed.
  ModifierPremierJourAnnee(DateVersJours(DT1erJour->date()));
  // A first day in another calendar year brings that year's school-year text.
  const QDate avant = JoursVersDate(FPremierJourOuverture), apres = JoursVersDate(Debut());
  // A move within the same calendar year leaves a school-year text typed by hand untouched. From
  // September 2023 to September 2024 the text is computed again, and the new date becomes the
  // reference for the next change.
  if (avant.year() != apres.year()) {
    QString texte;
    TexteAnneeScolaire(texte);
    ModifierAnneeScolaire(texte);
    FPremierJourOuverture = Debut();
  }
  if (SurPremierJourChange) SurPremierJourChange();
  MoisCalendrierCourant = 0;
  Installer();
}

void TPageCalendrier::AnneeScolaireChange() {
  if (FRemplissage) return;
  ModifierAnneeScolaire(AnneeScolaire->text());
}

void TPageCalendrier::TabSetCalendrierChange(int Onglet) {
  // Qt reports -1 when the bar has no current tab; stored as the month, it would mean "not chosen"
  // to Installer.
  if (Onglet < 0) return;
  MoisCalendrierCourant = Onglet;
  for (int i = 0; i < TabSetCalendrier->count(); ++i)
    TabSetCalendrier->setTabTextColor(i, i == Onglet ? CouleurQt(clRed) : QColor(Qt::black));
  GrilleSaisieQuinzaine->RafraichirGrille();
}

// Cells run day by day along the rows: Col 2, Row 1 is 2 + 7 = 9 days after the first Monday, a
// Wednesday.
TypeDate TPageCalendrier::JourCellule(int Col, int Row) const { return PremierLundiGrille() + Col + 7 * Row; }

// The year is a window of 365 days with the first day included: offsets 0 to 364 are inside, 365
// is outside.
bool TPageCalendrier::DansAnnee(TypeDate Jour) const { return Jour >= Debut() && Jour < Debut() + 365; }

// During a drag the answer comes from the working marks, so the user sees the range before it is
// stored; at other times it comes from the stored holidays.
bool TPageCalendrier::JourFerieAffiche(int Col, int Row) const {
  const int i = Col + 7 * Row;
  if (FGlisseCalendrier && i >= 0 && i < 42) return JoursFeriesCalendrier[static_cast<std::size_t>(i)] != 0;
  return EstJourFerie(JourCellule(Col, Row));
}

void TPageCalendrier::DessinerJour(int Col, int Row, QPainter& p, const QRect& R) {
  const TypeDate jour = JourCellule(Col, Row);
  const QDate date = JoursVersDate(jour);
  QColor texte(Qt::black);
  if (!DansAnnee(jour)) {
    p.fillRect(R, CouleurQt(clGray));
    texte = CouleurQt(clSilver);
  } else if (JourFerieAffiche(Col, Row)) {
    p.fillRect(R, CouleurQt(clRed));
  } else {
    p.fillRect(R, CouleurQt(clGreen));
    // Qt numbers Monday 1 to Sunday 7, and the half-days are stored in pairs, morning first.
    // Wednesday gives 3 - 1 = 2, hence entries 4 and 5.
    const int paire = date.isValid() ? date.dayOfWeek() - 1 : 0;
    // The lower half takes what the division leaves, so an odd height has no gap: 27 pixels split
    // into 13 and 14.
    const QRect haut(R.left(), R.top(), R.width(), R.height() / 2), bas(R.left(), R.top() + R.height() / 2, R.width(),
                                                                         R.height() - R.height() / 2);
    if (DemiJourneesOuvrees[2 * paire] == 0) p.fillRect(haut, RougeFonce);
    if (DemiJourneesOuvrees[2 * paire + 1] == 0) p.fillRect(bas, RougeFonce);
  }
  if (!date.isValid()) return;
  p.setFont(PolicePoints(QStringLiteral("Arial"), 8));
  p.setPen(texte);
  const QRect haut(R.left(), R.top(), R.width(), R.height() / 2), bas(R.left(), R.top() + R.height() / 2, R.width(),
                                                                       R.height() - R.height() / 2);
  EcrireTexteAligne(p, haut, Qt::AlignCenter, QString::number(date.day()));
  EcrireTexteAligne(p, bas, Qt::AlignCenter, QLocale().monthName(date.month(), QLocale::ShortFormat));
}

void TPageCalendrier::DessinerDemiJournee(int Col, int Row, QPainter& p, const QRect& R) {
  // Same pairing as in DemiJourneesOuvrees: the column is the day, row 0 the morning and row 1 the
  // afternoon, so Tuesday afternoon is 2 * 1 + 1 = 3.
  const int i = 2 * Col + Row;
  if (i < 0 || i >= 14) return;
  p.fillRect(R, OuvresGrille[i] != 0 ? CouleurQt(clGreen) : RougeFonce);
}

void TPageCalendrier::AppuiCalendrier(int Col, int Row) {
  if (Col < 0 || Col > 6 || Row < 0 || Row > 5) return;
  ListeJoursFeries->ViderSelection();
  // Must come before the toggle below, which inverts the mark found in the array.
  MarquerJoursFeriesCalendrier();
  FAncre = Col + 7 * Row;
  FDerniere = -1;
  if (!DansAnnee(JourCellule(Col, Row))) return;
  auto& marque = JoursFeriesCalendrier[static_cast<std::size_t>(FAncre)];
  marque = marque != 0 ? 0 : 1;
  // Taken after the toggle, so the copy holds both the starting marks and, at the anchor, the
  // value to spread. FDerniere = -1 and FGlisseCalendrier = true are what let the call to
  // MouvementCalendrier go through for a plain click.
  FCopie = JoursFeriesCalendrier;
  FGlisseCalendrier = true;
  MouvementCalendrier(Col, Row);
}

void TPageCalendrier::MouvementCalendrier(int Col, int Row) {
  if (!FGlisseCalendrier || Col < 0 || Col > 6 || Row < 0 || Row > 5) return;
  const int courante = Col + 7 * Row;
  if (courante == FDerniere) return;
  FDerniere = courante;
  // Each move starts again from the copy, so a range that shrinks gives cells back their marks:
  // dragged from 8 to 11 and back to 9, cells 10 and 11 recover theirs.
  JoursFeriesCalendrier = FCopie;
  const uint8_t valeur = FCopie[static_cast<std::size_t>(FAncre)];
  const TypeDate lundi = PremierLundiGrille();
  // The range follows the dates, not a rectangle: from Saturday of the first row (5) to Tuesday of
  // the second (8) it covers 5, 6, 7 and 8. Dragging backwards works too, and days outside the
  // year are skipped.
  for (int i = std::min(FAncre, courante); i <= std::max(FAncre, courante); ++i)
    if (DansAnnee(lundi + i)) JoursFeriesCalendrier[static_cast<std::size_t>(i)] = valeur;
  GrilleSaisieQuinzaine->RafraichirGrille();
}

void TPageCalendrier::RelacheCalendrier() {
  if (!FGlisseCalendrier) return;
  // Cleared before the redraw, so that the grid shows the holidays as stored and not the working
  // marks.
  FGlisseCalendrier = false;
  ReconstruireJoursFeries(PremierLundiGrille(), JoursFeriesCalendrier);
  GrilleSaisieQuinzaine->RafraichirGrille();
  RafraichirJoursFeries();
}

void TPageCalendrier::AppuiOuvres(int Col, int Row) {
  if (Col < 0 || Col > 6 || Row < 0 || Row > 1) return;
  std::copy(std::begin(DemiJourneesOuvrees), std::end(DemiJourneesOuvrees), std::begin(OuvresGrille));
  uint8_t& cellule = OuvresGrille[2 * Col + Row];
  cellule = cellule != 0 ? 0 : 1;
  FValeurOuvres = cellule;
  FAncreCol = Col;
  FAncreRow = Row;
  FGlisseOuvres = true;
  GrilleSaisieOuvres->RafraichirGrille();
}

void TPageCalendrier::MouvementOuvres(int Col, int Row) {
  if (!FGlisseOuvres || Col < 0 || Col > 6 || Row < 0 || Row > 1) return;
  // Unlike the calendar's range, this one is a rectangle, redone from the stored half-days at each
  // move. From Monday morning to Friday afternoon it sets 5 * 2 = 10 cells to the anchor's new
  // value.
  std::copy(std::begin(DemiJourneesOuvrees), std::end(DemiJourneesOuvrees), std::begin(OuvresGrille));
  for (int c = std::min(FAncreCol, Col); c <= std::max(FAncreCol, Col); ++c)
    for (int r = std::min(FAncreRow, Row); r <= std::max(FAncreRow, Row); ++r) OuvresGrille[2 * c + r] = FValeurOuvres;
  GrilleSaisieOuvres->RafraichirGrille();
}

void TPageCalendrier::RelacheOuvres() {
  if (!FGlisseOuvres) return;
  FGlisseOuvres = false;
  // Until this call the drag lives in OuvresGrille alone. The month grid reads DemiJourneesOuvrees
  // for its dark red halves, so it is redrawn only now.
  ModifierDemiJourneesOuvrees(OuvresGrille);
  GrilleSaisieQuinzaine->RafraichirGrille();
}

void TPageCalendrier::RafraichirJoursFeries() {
  // Cleared before the null test, so that without a table the list ends up empty. Row r of the
  // list, counted from 1, matches JoursFeries[r - 1], which is why the row count is set again
  // right after the loop.
  JoursFeries.clear();
  if (TableJoursFeries != nullptr) {
    GardePosition garde(EmpilerPositionJoursFeries, DepilerPositionJoursFeries);
    for (PremierEnregistrement(TableJoursFeries, 1); StatutTable > 0; EnregistrementSuivant(TableJoursFeries, 1))
      JoursFeries.push_back(NumeroEnregistrement(TableJoursFeries));
  }
  ListeJoursFeries->FixerNombreLignes(static_cast<int32_t>(JoursFeries.size()), 0);
  ListeJoursFeries->InvaliderListe();
}

void TPageCalendrier::ListeJoursFeriesSurSelection() {
  if (ListeJoursFeries->NombreLignesSelectionnees() == 0 || TableJoursFeries == nullptr) return;
  const uint32_t r = ListeJoursFeries->LigneSelectionnee(1);
  if (r < 1 || r > JoursFeries.size()) return;
  TypeDate debut;
  {
    GardePosition garde(EmpilerPositionJoursFeries, DepilerPositionJoursFeries);
    AllerAEnregistrement(TableJoursFeries, JoursFeries[r - 1]);
    if (StatutTable != StatutTrouve) return;
    // Copied while the record is still current; once the guard is gone the table is back on its
    // former record.
    debut = TableJoursFeries->Debut;
  }
  const QDate d = JoursVersDate(Debut()), f = JoursVersDate(std::floor(debut));
  if (!d.isValid() || !f.isValid()) return;
  // Offset of the holiday's month from the first one: with a start in September 2023, May 2024
  // gives 5 - 9 + 12 = 8. The result is held within the existing tabs, and setting the index runs
  // TabSetCalendrierChange, which redraws the grid.
  int mois = f.month() - d.month() + (f.year() > d.year() ? 12 : 0);
  if (mois >= TabSetCalendrier->count()) mois = TabSetCalendrier->count() - 1;
  TabSetCalendrier->setCurrentIndex(std::max(0, mois));
}

// Deletes the first selected row alone. The selection is emptied before the list is rebuilt,
// because row numbers shift once a record is gone.
void TPageCalendrier::SupprimerJourFerieSelectionne() {
  if (ListeJoursFeries->NombreLignesSelectionnees() == 0) return;
  const uint32_t r = ListeJoursFeries->LigneSelectionnee(1);
  if (r < 1 || r > JoursFeries.size()) return;
  {
    GardePosition garde(EmpilerPositionJoursFeries, DepilerPositionJoursFeries);
    SupprimerJourFerie(JoursFeries[r - 1]);
  }
  ListeJoursFeries->ViderSelection();
  RafraichirJoursFeries();
  GrilleSaisieQuinzaine->RafraichirGrille();
}
