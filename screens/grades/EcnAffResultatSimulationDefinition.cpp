/*
 * Edits simulations in two grids: on the left, one row per simulation and one column per class,
 * where a cell toggles the link between them; on the right, the coefficients of the selected
 * simulation. The grids hold no data: their callbacks turn a row or column into an entry of
 * Simulations, Classes or Coefficients and read the tables while drawing. Selecting a row sets
 * SimulationCourante, which drives the right grid, the name panel and the buttons. The functions
 * at the end create, hide, refresh and resize the sheet, and they work only while
 * VueSimulationCourante is 2.
 */
#include "EcnAffResultatSimulationDefinition.h"

#include "AjustementTexte.h"

#include "Couleurs.h"
#include "EcnAffResultatSimulation.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalCalcul.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalFichier.h"
#include "KalMatiere.h"
#include "KalRelationClasseSimulation.h"
#include "KalSaisie.h"
#include "KalSimulation.h"
#include "KalTables.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"
#include "VCLListeSuppression.h"
#include "Writetxt.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TFicheAffichageResultatSimulationDefinition* FicheAffichageResultatSimulationDefinition = nullptr;
// Record number of the selected simulation, 0 for none. It lives outside the sheet and hiding the
// view does not reset it, which lets the next opening select the same simulation again.
uint32_t SimulationCourante = 0;

namespace {

// The whole part sits in the high byte: 0x63 is 99. The value, 25344, also fits the int16_t it is
// cast to when it is stored.
constexpr uint16_t CoefficientMaximum = 0x6300;  // 99.00
// DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in a name
// from being taken as a shortcut mark.
constexpr uint16_t Gauche_ = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr uint16_t Droite_ = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// Picks a size by screen class, clamped to 1..4 so the index stays inside the array: class 3 reads
// v[2], class 0 reads v[0] and class 7 reads v[3].
int Classe4(const int (&v)[4], int32_t Classe) { return v[std::clamp(Classe, 1, 4) - 1]; }
int LargeurNom() { return Classe4({80, 100, 120, 120}, ClasseLargeurEcran); }
int HauteurTitre() { return Classe4({40, 50, 60, 60}, ClasseHauteurEcran); }
int CoteCase() { return Classe4({18, 18, 18, 20}, ClasseHauteurEcran); }
int HauteurCoefficient() { return Classe4({16, 17, 18, 19}, ClasseHauteurEcran); }

TFicheAffichageResultatSimulationDefinition* Fiche() { return FicheAffichageResultatSimulationDefinition; }

// The simulation of a grid row, 0 outside.
uint32_t SimulationLigne(const TVekStringList* Liste, int32_t ARow) {
  TFicheAffichageResultatSimulationDefinition* f = Fiche();
  // With one fixed row, grid row 1 is Simulations[0]; the title row gives -1 and so 0. Callers use
  // that 0 to recognise a row without a simulation.
  const int32_t i = ARow - Liste->FixedRows();
  return f != nullptr && i >= 0 && i < static_cast<int32_t>(f->Simulations.size()) ? f->Simulations[static_cast<std::size_t>(i)] : 0;
}

// Finds the class from the column's name, not from its position. Class columns are named from "2"
// on, so "2" gives Classes[0], while the name column "1" gives -1 and nullptr. The pointer is into
// the vector and dies when Classes is recalculated.
const TypeClasseSimulation* ClasseColonne(const TVekStringList* Liste, int32_t ACol) {
  TFicheAffichageResultatSimulationDefinition* f = Fiche();
  const int32_t i = Liste->NomColonneAffichee(ACol + 1).toInt() - 2;
  return f != nullptr && i >= 0 && i < static_cast<int32_t>(f->Classes.size()) ? &f->Classes[static_cast<std::size_t>(i)] : nullptr;
}

// The result points into Coefficients, so it must not be used after that vector has been
// reassigned.
const TypeLigneCoefficientSimulation* LigneCoefficient(const TVekStringList* Liste, int32_t ARow) {
  TFicheAffichageResultatSimulationDefinition* f = Fiche();
  const int32_t i = ARow - Liste->FixedRows();
  return f != nullptr && i >= 0 && i < static_cast<int32_t>(f->Coefficients.size()) ? &f->Coefficients[static_cast<std::size_t>(i)]
                                                                                    : nullptr;
}

// Tells whether the simulation is read-only; a missing record or 0 counts as not locked. The
// lookup moves the table's cursor, which the guard puts back on leaving, after the returned value
// has been worked out. The other lookups here use the guard in the same way.
bool Verrouillee(uint32_t Simulation) {
  if (TableSimulations == nullptr || Simulation == 0) return false;
  GardePosition garde(EmpilerPositionSimulations, DepilerPositionSimulations);
  AllerAEnregistrement(TableSimulations, Simulation);
  return StatutTable == StatutTrouve && TableSimulations->LectureSeule != 0;
}

QString NomSimulation(uint32_t Simulation) {
  if (TableSimulations == nullptr || Simulation == 0) return {};
  GardePosition garde(EmpilerPositionSimulations, DepilerPositionSimulations);
  AllerAEnregistrement(TableSimulations, Simulation);
  return StatutTable == StatutTrouve ? TableSimulations->Nom.EnQString() : QString();
}

// Takes a record number. A class that is not found gives an empty name, so its title is drawn
// blank.
QString NomClasse(uint32_t Classe) {
  if (TableClasses == nullptr) return {};
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, Classe);
  return StatutTable == StatutTrouve ? TableClasses->Nom.EnQString() : QString();
}

// The mark ends 13 pixels from the cell's left edge and so fits the narrowest cell, 18 pixels. Pen
// and antialiasing are restored, because the grid goes on using the same painter.
void DessinerCoche(QPainter& p, const QRect& R) {
  const int x = R.left() + 2, y = R.center().y();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 160, 0), 2));
  p.drawLine(x + 1, y, x + 4, y + 3);
  p.drawLine(x + 4, y + 3, x + 11, y - 4);
  p.restore();
}

void DessinerCadenas(QPainter& p, const QRect& R) {
  const QRect corps(R.right() - 2 - 9, R.top() + 2 + 5, 9, 7);
  p.save();
  p.setPen(QPen(Qt::red, 1));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree: 180 * 16 is the upper half circle, the shackle
  // above the body.
  p.drawArc(QRect(corps.left() + 1, corps.top() - 5, 6, 8), 0, 180 * 16);
  p.fillRect(corps, Qt::red);
  p.restore();
}

void DessinerTitreClasse(TVekStringList* Liste, int32_t ACol, int32_t, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr) return;
  const TypeClasseSimulation* c = ClasseColonne(Liste, ACol);
  // The background is painted before the class is tested, so a column without a class still gets a
  // clean title cell.
  p->fillRect(R, CouleurQt(clBtnFace));
  if (c == nullptr) return;
  const QString nom = NomClasse(c->Classe);
  p->setFont(PolicePoints(QStringLiteral("Arial"), 9, true));
  p->setPen(CouleurQt(Liste->isEnabled() ? clBlack : clGray));
  EcrireTexteVertical(*p, R, nom, true);
}

void DessinerNomSimulation(TVekStringList* Liste, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  const uint32_t s = SimulationLigne(Liste, ARow);
  if (p == nullptr || s == 0) return;
  const bool courante = s == SimulationCourante;
  p->fillRect(R, CouleurQt(clWhite));
  // The highlight is one pixel smaller on each side, which leaves a white rim around the current
  // row. The test reads SimulationCourante at drawing time, so a change of selection shows only
  // once the grid is repainted.
  if (courante) p->fillRect(R.adjusted(1, 1, -1, -1), CouleurQt(clHighlight));
  p->setFont(PolicePoints(QStringLiteral("Arial"), 9, true));
  p->setPen(CouleurQt(courante ? clWhite : clBlack));
  p->setBrush(Qt::NoBrush);
  EcrireTexteRect(*p, R.adjusted(3, 0, 0, 0), NomSimulation(s), Gauche_);
  if (Verrouillee(s)) DessinerCadenas(*p, R);
}

void DessinerCaseClasse(TVekStringList* Liste, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  const uint32_t s = SimulationLigne(Liste, ARow);
  const TypeClasseSimulation* c = ClasseColonne(Liste, ACol);
  if (p == nullptr || s == 0 || c == nullptr) return;
  p->fillRect(R, CouleurQt(c->Grisee != 0 ? clBtnFace : clWhite));
  bool lien = false;
  {
    // The block ends the guard before the drawing, so the relations table is back in place as soon
    // as the answer is known.
    GardePosition garde(EmpilerPositionRelationsClasseSimulation, DepilerPositionRelationsClasseSimulation);
    lien = ChercherRelationClasseSimulation(c->Classe, s);
  }
  if (lien) DessinerCoche(*p, R);
}

// No free name, or the insertion failed: nothing was added.
void Refuser() {
  AfficherMessage(true, Traduire("EcnAffResultatSimulationCreationImpossible", "La simulation n'a pas pu être créée."), QString(),
                  GenreAlerte, Boutons({BoutonOK}));
}

// Title cell of the name column. It stays plain because PanelSimulations is laid over it by
// RetaillerListeSimulations.
void Remplir(TVekStringList* Liste, int32_t, int32_t, QRect& R, TListVekDrawState) {
  if (QPainter* p = Liste->Canvas()) p->fillRect(R, CouleurQt(clBtnFace));
}

// The returned procedure holds its own copy of the text, since the grid calls it long after this
// function has returned.
TProcedureDessin Titre(const QString& Texte_) {
  return [Texte_](TVekStringList* Liste, int32_t, int32_t, QRect& R, TListVekDrawState) {
    QPainter* p = Liste->Canvas();
    if (p == nullptr) return;
    p->fillRect(R, CouleurQt(clBtnFace));
    p->setFont(PolicePoints(QStringLiteral("Arial"), 8, true));
    p->setPen(CouleurQt(clBlack));
    EcrireTexteAligne(*p, R, Qt::AlignCenter, Texte_);
  };
}

}  // namespace

// Builds the widgets and connects the callbacks but loads nothing: the three lists are still
// empty, and RafraichirListeSimulations fills them later. The widgets are children of the sheet or
// of its panels, so Qt deletes them with their parent.
TFicheAffichageResultatSimulationDefinition::TFicheAffichageResultatSimulationDefinition(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageResultatSimulationDefinition"));
  auto panneau = [](QWidget* Parent_, const char* Nom) {
    auto* p = new TVekPanel(Parent_);
    p->setObjectName(QLatin1String(Nom));
    p->SetBevelOuter(bvNone);
    return p;
  };
  PanelAffichageResultatSimulationDefinition = panneau(this, "PanelAffichageResultatSimulationDefinition");
  // The callback goes through the global sheet pointer and the current view number, so it has no
  // effect until AfficherDefinitionSimulation has set both.
  PanelAffichageResultatSimulationDefinition->OnPreResize = [](TVekCustomPanel*) { RetaillerDefinitionSimulation(); };
  PanelListeSimulations = panneau(PanelAffichageResultatSimulationDefinition, "PanelListeSimulations");
  PanelTitreListeSimulations = panneau(PanelListeSimulations, "PanelTitreListeSimulations");
  PanelTitreListeSimulations->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));
  PanelTitreListeSimulations->SetCaption(Traduire("EcnAffResultatSimulationAttribution", "Attribution des simulations aux classes"));

  ListeSimulations = new TVekSortedStringList(PanelListeSimulations);
  ListeSimulations->setObjectName(QStringLiteral("ListeSimulations"));
  TVekStringList* l = ListeSimulations->Liste();
  l->setFont(PolicePoints(QStringLiteral("Arial"), 9));
  l->SetVekOptions(TVekOptions(AvecSuppression | AvecModification));
  l->SetScrollBars(ssBoth);
  // Saving and restoring form a stack and must stay paired: what one callback pushes the other has
  // to pop, or later restores would return to the wrong positions.
  ListeSimulations->SurSauverPointeurs = [](TVekSortedStringList*) { EmpilerPositionsToutesTables(); };
  ListeSimulations->SurRestaurerPointeurs = [](TVekSortedStringList*) { DepilerPositionsToutesTables(); };
  // Both callbacks answer whether the row has a simulation. As the rows follow Simulations without
  // gaps, a walk through the grid stops at the first row past the last one.
  ListeSimulations->SurAccederAuPremier = [](TVekSortedStringList* s, TListCoord c) { return SimulationLigne(s->Liste(), c.Y) != 0; };
  ListeSimulations->SurAvancer = [](TVekSortedStringList* s, TListCoord c) { return SimulationLigne(s->Liste(), c.Y) != 0; };
  ListeSimulations->SurSelection = [this](TVekSortedStringList*) { ChoisirSimulationSelectionnee(); };
  ListeSimulations->SurSuppression = [this](TVekSortedStringList*) { BtnSupprimerSimulationClick(); };
  // Suppr on a selected row deletes its simulation as the delete button does, with the same question.
  SupprimerAvecLaTouche(l);
  // Selects a row on a single left click, and only in the column named "1". Class cells are left
  // out because a click there is for the link, which the column's own callback toggles. Row 0 and
  // the space under the last row give simulation 0 and are ignored.
  ListeSimulations->OnMouseDown = [this](TVekSortedStringList*, TMouseButton Bouton, TShiftState Etat, int X, int Y) {
    if (Bouton != mbLeft || (Etat & ssDouble) != 0) return;
    int32_t c = 0, r = 0;
    ListeSimulations->Liste()->MouseToCell(X, Y, c, r);
    const uint32_t s = SimulationLigne(ListeSimulations->Liste(), r);
    if (s == 0 || ListeSimulations->Liste()->NomColonneAffichee(c + 1) != QLatin1String("1")) return;
    SelectionnerSimulation(s);
  };

  PanelSimulations = panneau(PanelListeSimulations, "PanelSimulations");
  LabelSimulations = new QLabel(Traduire("EcnAffResultatSimulationSIMULATIONS", "SIMULATIONS"), PanelSimulations);
  LabelSimulations->setObjectName(QStringLiteral("LabelSimulations"));
  LabelSimulations->setAlignment(Qt::AlignCenter);
  LabelSimulations->setFont(PolicePoints(QStringLiteral("Arial"), 9, true));
  CheckBoxUniquementExtraits =
      new QCheckBox(Traduire("EcnAffResultatSimulationUniquementExtraits", "Afficher uniquement les classes extraites"), PanelListeSimulations);
  CheckBoxUniquementExtraits->setObjectName(QStringLiteral("CheckBoxUniquementExtraits"));
  CheckBoxUniquementExtraits->setFont(PolicePoints(QStringLiteral("Arial"), 8));
  // The clicked signal comes from the user and not from setChecked, so changing the box in code
  // does not rebuild the list.
  QObject::connect(CheckBoxUniquementExtraits, &QCheckBox::clicked, this, [this] { RafraichirListeSimulations(); });

  PanelBoutons = panneau(PanelListeSimulations, "PanelBoutons");
  // Captures the method pointer by value, as the parameter is gone by the time the button is
  // clicked. A new button needs only a name and a method without arguments.
  auto bouton = [this](const char* Nom, void (TFicheAffichageResultatSimulationDefinition::*Action)()) {
    auto* b = new TVekSpeedButton(PanelBoutons);
    b->setObjectName(QLatin1String(Nom));
    b->OnClick = [this, Action](TVekSpeedButton*) { (this->*Action)(); };
    return b;
  };
  BtnNouvelleSimulation = bouton("BtnNouvelleSimulation", &TFicheAffichageResultatSimulationDefinition::BtnNouvelleSimulationClick);
  BtnDupliquerSimulation = bouton("BtnDupliquerSimulation", &TFicheAffichageResultatSimulationDefinition::BtnDupliquerSimulationClick);
  BtnSupprimerSimulation = bouton("BtnSupprimerSimulation", &TFicheAffichageResultatSimulationDefinition::BtnSupprimerSimulationClick);

  PanelListeCoefficients = panneau(PanelAffichageResultatSimulationDefinition, "PanelListeCoefficients");
  PanelTitreListeCoefficients = panneau(PanelListeCoefficients, "PanelTitreListeCoefficients");
  PanelTitreListeCoefficients->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));
  PanelTitreListeCoefficients->SetAlignment(taLeftJustify);
  PanelTitreListeCoefficients->SetCaption(Traduire("EcnAffResultatSimulationSaisieCoefficients", "   Saisie des coefficients"));
  PanelLibelleSimulation = panneau(PanelListeCoefficients, "PanelLibelleSimulation");
  PanelLibelleSimulation->SetBevelOuter(bvLowered);
  PanelLibelleSimulation->SetAlignment(taLeftJustify);
  PanelLibelleSimulation->setFont(PolicePoints(QStringLiteral("Arial"), 9, true));
  // Clicks on the name panel arrive through eventFilter, which starts the renaming.
  PanelLibelleSimulation->installEventFilter(this);

  ListeCoefficients = new TVekSortedStringList(PanelListeCoefficients);
  ListeCoefficients->setObjectName(QStringLiteral("ListeCoefficients"));
  TVekStringList* c = ListeCoefficients->Liste();
  c->setFont(PolicePoints(QStringLiteral("Arial"), 8));
  c->SetVekOptions(AvecModification);
  c->SetScrollBars(ssVertical);
  ListeCoefficients->SurSauverPointeurs = [](TVekSortedStringList*) { EmpilerPositionsToutesTables(); };
  ListeCoefficients->SurRestaurerPointeurs = [](TVekSortedStringList*) { DepilerPositionsToutesTables(); };
  ListeCoefficients->SurAccederAuPremier = [](TVekSortedStringList* s, TListCoord p) { return LigneCoefficient(s->Liste(), p.Y) != nullptr; };
  ListeCoefficients->SurAvancer = [](TVekSortedStringList* s, TListCoord p) { return LigneCoefficient(s->Liste(), p.Y) != nullptr; };
  // These columns do not depend on the data, so they are defined once here. Those of
  // ListeSimulations follow Classes and are rebuilt at every refresh.
  DefinirColonnesCoefficients();
}

// Takes the mouse press on the name panel and stops it there. When the panel is disabled, with no
// simulation or a locked one, the event goes to the base class and no renaming starts.
bool TFicheAffichageResultatSimulationDefinition::eventFilter(QObject* Objet, QEvent* Evenement) {
  if (Objet == PanelLibelleSimulation && Evenement->type() == QEvent::MouseButtonPress && PanelLibelleSimulation->isEnabled()) {
    PanelLibelleSimulationClick();
    return true;
  }
  return QWidget::eventFilter(Objet, Evenement);
}

// Rebuilds the grid from Classes and Simulations, so both must be up to date before the call. The
// grid is hidden meanwhile, so no half-built state is drawn.
void TFicheAffichageResultatSimulationDefinition::DefinirColonnesSimulations() {
  TVekSortedStringList* l = ListeSimulations;
  l->hide();
  l->ViderColonnes();
  l->AjouterColonne(QStringLiteral("1"), LargeurNom(), Remplir, nullptr, DessinerNomSimulation, nullptr, QString());
  const int cote = CoteCase();
  // The name is the index plus 2, the offset ClasseColonne subtracts. The two must change
  // together, and "1" stays reserved for the simulation names.
  for (std::size_t i = 0; i < Classes.size(); ++i)
    l->AjouterColonne(QString::number(static_cast<int>(i) + 2), cote, DessinerTitreClasse, nullptr, DessinerCaseClasse,
                      [this](TVekStringList* L, int32_t ACol, int32_t ARow, int32_t&, bool& Continuer) {
                        // No text editor opens: the edit request itself toggles the link. When the
                        // toggle is refused nothing is redrawn; otherwise the coefficients are
                        // recalculated too, since they depend on the linked classes.
                        Continuer = false;
                        const uint32_t s = SimulationLigne(L, ARow);
                        const TypeClasseSimulation* c = ClasseColonne(L, ACol);
                        if (s == 0 || c == nullptr || !BasculerClasseSimulation(s, c->Classe)) return;
                        RafraichirCoefficientsSimulation();
                        L->viewport()->update();
                      },
                      QString());
  TVekStringList* liste = l->Liste();
  liste->SetDefaultRowHeight(cote);
  liste->SetRowCount(2);
  liste->SetFixedRows(1);
  // The name column stays fixed only if another column is left to scroll: with no class, one
  // column gives 0 fixed; with five classes, six columns give 1.
  liste->SetFixedCols(std::min(1, std::max(0, liste->ColCount() - 1)));
  liste->SetRowHeights(0, HauteurTitre());
  l->FixerNombreLignes(static_cast<int32_t>(Simulations.size()), 0);
  l->show();
}

// Sets up the three columns: classes, subject and coefficient. Only the last one has an edit
// callback. Widths are read by column, then by screen class: class 2 gives 110, 120 and 40.
void TFicheAffichageResultatSimulationDefinition::DefinirColonnesCoefficients() {
  TVekSortedStringList* l = ListeCoefficients;
  const int w = std::clamp(ClasseLargeurEcran, 1, 4) - 1;
  constexpr int Largeurs[3][4] = {{90, 110, 130, 160}, {100, 120, 140, 160}, {40, 40, 40, 50}};
  l->ViderColonnes();
  l->AjouterColonne(QStringLiteral("1"), Largeurs[0][w], Titre(Traduire("EcnAffResultatSimulationClassesConcernees", "Classes concernées")),
                    nullptr,
                    [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
                      QPainter* p = L->Canvas();
                      const TypeLigneCoefficientSimulation* c = LigneCoefficient(L, ARow);
                      if (p == nullptr || c == nullptr) return;
                      QStringList noms;
                      GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
                      // The entries are positions for AllerAPosition and not record numbers,
                      // unlike c->Matiere below. A position that is not found is left out of the
                      // joined names. One guard covers the whole loop.
                      for (uint32_t position : c->Classes) {
                        AllerAPosition(TableClasses, 2, position);
                        if (StatutTable > 0) noms << TableClasses->Nom.EnQString();
                      }
                      p->fillRect(R, CouleurQt(clWhite));
                      p->setFont(PolicePoints(QStringLiteral("Arial"), 8));
                      p->setPen(CouleurQt(clBlack));
                      EcrireTexteRect(*p, R.adjusted(2, 0, 0, 0), noms.join(QStringLiteral(", ")), Gauche_);
                    },
                    nullptr, QString());
  l->AjouterColonne(QStringLiteral("2"), Largeurs[1][w], Titre(Traduire("EcnAffResultatSimulationMatiere", "Matière")), nullptr,
                    [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
                      QPainter* p = L->Canvas();
                      const TypeLigneCoefficientSimulation* c = LigneCoefficient(L, ARow);
                      if (p == nullptr || c == nullptr || TableMatieres == nullptr) return;
                      GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
                      AllerAEnregistrement(TableMatieres, c->Matiere);
                      if (StatutTable != StatutTrouve) return;
                      p->fillRect(R, CouleurQt(clWhite));
                      // A square as wide as the row is high comes before the subject's name, hence
                      // the text offset of R.height() + 2. Both are drawn while the table is on
                      // the subject, so they must stay inside the guard.
                      p->fillRect(QRect(R.left(), R.top(), R.height(), R.height()), CouleurQt(CouleurMatiere()));
                      p->setPen(CouleurQt(clBlack));
                      EcrireTexteRect(*p, R.adjusted(R.height() + 2, 0, 0, 0), TableMatieres->Libelle.EnQString(), Gauche_);
                    },
                    nullptr, QString());
  l->AjouterColonne(QStringLiteral("3"), Largeurs[2][w], Titre(Traduire("EcnAffResultatSimulationCoef", "Coef.")), nullptr,
                    [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
                      QPainter* p = L->Canvas();
                      const TypeLigneCoefficientSimulation* c = LigneCoefficient(L, ARow);
                      if (p == nullptr || c == nullptr) return;
                      p->fillRect(R, CouleurQt(clYellow));
                      p->setPen(CouleurQt(clRed));
                      QString t;
                      NoteEnTexte(CoefficientSimulation(SimulationCourante, c->Matiere), false, t);
                      // An empty conversion is shown as 0.00, so the cell always carries a figure.
                      EcrireTexteRect(*p, R.adjusted(0, 0, -3, 0), t.isEmpty() ? QStringLiteral("0.00") : t, Droite_);
                    },
                    [this](TVekStringList* L, int32_t ACol, int32_t ARow, int32_t&, bool& Continuer) {
                      Continuer = false;
                      const TypeLigneCoefficientSimulation* c = LigneCoefficient(L, ARow);
                      // The lock is tested again at the moment of editing, in addition to the grid
                      // options set by RafraichirCoefficientsSimulation.
                      if (c == nullptr || SimulationCourante == 0 || Verrouillee(SimulationCourante)) return;
                      // Copied because c points into Coefficients, which is replaced a few lines
                      // below.
                      const uint32_t matiere = c->Matiere;
                      uint16_t valeur = static_cast<uint16_t>(CoefficientSimulation(SimulationCourante, matiere));
                      // The entry starts from the stored coefficient and is limited to
                      // 0..CoefficientMaximum. If it is abandoned, nothing is written.
                      if (!SaisirCoefficientZone(L, L->CellRect(ACol, ARow), true, 0, 0, CoefficientMaximum, valeur)) return;
                      FixerCoefficientSimulation(SimulationCourante, matiere, static_cast<int16_t>(valeur));
                      Coefficients = CalculerCoefficientsSimulation(SimulationCourante);
                      L->viewport()->update();
                    },
                    QString());
  TVekStringList* liste = l->Liste();
  liste->SetDefaultRowHeight(HauteurCoefficient());
  liste->SetRowCount(2);
  liste->SetFixedRows(1);
  liste->SetFixedCols(0);
  l->FixerNombreLignes(static_cast<int32_t>(Coefficients.size()), 0);
}

// Reloads everything, in an order that matters: the classes and simulations first, then the
// columns built from them, then the selection, and the sizes last, since they depend on both
// counts. Callers that want a given simulation selected must call SelectionnerSimulation
// afterwards.
void TFicheAffichageResultatSimulationDefinition::RafraichirListeSimulations() {
  Classes = CalculerClassesSimulation(CheckBoxUniquementExtraits->isChecked());
  Simulations.clear();
  if (TableSimulations != nullptr) {
    GardePosition garde(EmpilerPositionSimulations, DepilerPositionSimulations);
    PremierEnregistrement(TableSimulations, 3);
    // Walks the table in order 3 and keeps the record numbers. This order is the row order:
    // Simulations[i] is shown in grid row i + 1. An empty table leaves the list empty.
    while (StatutTable > 0) {
      Simulations.push_back(NumeroEnregistrement(TableSimulations));
      EnregistrementSuivant(TableSimulations, 3);
    }
  }
  DefinirColonnesSimulations();
  ChoisirSimulationSelectionnee();
  RetaillerListeSimulations();
}

// Copies the grid's selection into SimulationCourante and brings everything that depends on it up
// to date. With no row selected it becomes 0 and the duplicate and delete buttons are disabled.
void TFicheAffichageResultatSimulationDefinition::ChoisirSimulationSelectionnee() {
  TVekStringList* l = ListeSimulations->Liste();
  const bool choisie = l->NombreLignesSelectionnees() > 0;
  BtnDupliquerSimulation->setEnabled(choisie);
  BtnSupprimerSimulation->setEnabled(choisie);
  // Selected lines count from 1 and leave out the title. For the third simulation, 3 + 1 - 1 is
  // grid row 3, which SimulationLigne turns into Simulations[2].
  SimulationCourante = choisie ? SimulationLigne(l, static_cast<int32_t>(l->LigneSelectionnee(1)) + l->FixedRows() - 1) : 0;
  RafraichirCoefficientsSimulation();
  l->viewport()->update();
}

// Recalculates the right side for SimulationCourante. A locked simulation stays visible, but its
// grid loses AvecModification and its name panel is disabled. With no simulation the panel is
// disabled too and shows an empty name.
void TFicheAffichageResultatSimulationDefinition::RafraichirCoefficientsSimulation() {
  Coefficients = CalculerCoefficientsSimulation(SimulationCourante);
  const bool verrou = Verrouillee(SimulationCourante);
  ListeCoefficients->Liste()->SetVekOptions(verrou ? TVekOptions(0) : TVekOptions(AvecModification));
  ListeCoefficients->FixerNombreLignes(static_cast<int32_t>(Coefficients.size()), 0);
  ListeCoefficients->Invalidate();
  PanelLibelleSimulation->setEnabled(SimulationCourante != 0 && !verrou);
  PanelLibelleSimulation->SetCaption(QStringLiteral(" ") + NomSimulation(SimulationCourante));
}

// Selects by record number, so it still finds the simulation after the rows have changed order.
// Simulations must already contain it; otherwise the selection stays empty and SimulationCourante
// becomes 0. The + 1 is there because the grid counts lines from 1.
void TFicheAffichageResultatSimulationDefinition::SelectionnerSimulation(uint32_t Simulation) {
  const auto it = std::find(Simulations.begin(), Simulations.end(), Simulation);
  ListeSimulations->ViderSelection();
  if (it != Simulations.end()) ListeSimulations->SelectionnerLigne(static_cast<uint32_t>(it - Simulations.begin()) + 1);
  ChoisirSimulationSelectionnee();
}

void TFicheAffichageResultatSimulationDefinition::BtnNouvelleSimulationClick() {
  const uint32_t s = CreerSimulationNumerotee();
  if (s == 0) return Refuser();
  // The refresh comes first, because SelectionnerSimulation searches the reloaded list, where the
  // new record now appears.
  RafraichirListeSimulations();
  SelectionnerSimulation(s);
}

void TFicheAffichageResultatSimulationDefinition::BtnDupliquerSimulationClick() {
  if (SimulationCourante == 0) return;
  // The new number is kept in s, since the refresh may change SimulationCourante before the copy
  // is selected.
  const uint32_t s = DupliquerSimulationNommee(SimulationCourante);
  if (s == 0) return Refuser();
  RafraichirListeSimulations();
  SelectionnerSimulation(s);
}

// Deletes after a confirmation; any answer other than yes leaves everything as it was. Both the
// button and the grid's deletion callback come here.
void TFicheAffichageResultatSimulationDefinition::BtnSupprimerSimulationClick() {
  if (SimulationCourante == 0 || TableSimulations == nullptr) return;
  if (AfficherMessage(true, Traduire("EcnAffResultatSimulationSuppression", "Voulez-vous vraiment supprimer cette simulation ?"),
                      QString(), GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler})) != mrYes)
    return;
  // SupprimerSimulation is given no record number, so the table is placed on the right record just
  // before it, after the dialog has closed. If the record is no longer there, nothing is deleted.
  AllerAEnregistrement(TableSimulations, SimulationCourante);
  if (StatutTable != StatutTrouve) return;
  SupprimerSimulation();
  // Cleared before the reload, so the line number of the deleted row cannot select the simulation
  // that takes its place. SimulationCourante ends up 0.
  ListeSimulations->ViderSelection();
  RafraichirListeSimulations();
}

// Renames the current simulation by an entry made directly over the panel. An abandoned, rejected
// or unchanged name ends without a message; a name the rename refuses gives a beep and a warning.
// The number is kept in s, because the refresh may change SimulationCourante.
void TFicheAffichageResultatSimulationDefinition::PanelLibelleSimulationClick() {
  const uint32_t s = SimulationCourante;
  if (s == 0 || Verrouillee(s)) return;
  QString nom = NomSimulation(s);
  const QString ancien = nom;
  if (!SaisirChampZone(PanelLibelleSimulation, 0, PanelLibelleSimulation->rect(), 12, true, true, false, nom)) return;
  if (!AccepterNomSaisi(nom) || nom == ancien) return;
  if (!RenommerSimulation(s, nom)) {
    QApplication::beep();
    AfficherMessage(true, Traduire("EcnAffResultatSimulationNomDejaDansListe", "Ce nom est déjà dans la liste !"), QString(),
                    GenreAlerte, Boutons({BoutonOK}));
    return;
  }
  // The new name may move the row, so the list is read again and the simulation is found by its
  // number.
  RafraichirListeSimulations();
  SelectionnerSimulation(s);
}

// Puts the coefficient panel against the right edge, just wide enough for its columns, their lines
// and a scroll bar. It must run before RetaillerListeSimulations, which takes the width that is
// left.
void TFicheAffichageResultatSimulationDefinition::RetaillerListeCoefficients() {
  const int w = PanelAffichageResultatSimulationDefinition->width(), h = PanelAffichageResultatSimulationDefinition->height();
  TVekStringList* l = ListeCoefficients->Liste();
  const int lh = l->ListLineWidth();
  int largeur = 0;
  for (int32_t i = 0; i < l->ColCount(); ++i) largeur += l->ColWidths(i) + lh;
  largeur += LargeurDefilement + 4;
  const int marge = 5;
  const int panneau = largeur + 2 * marge;
  PanelListeCoefficients->setGeometry(std::max(0, w - panneau), 0, panneau, h);
  PanelTitreListeCoefficients->setGeometry(0, 0, panneau, 20);
  PanelLibelleSimulation->setGeometry(marge, 22, largeur, 22);
  const int haut = 48;
  const int pas = HauteurCoefficient() + lh;
  // Whole rows only, at least two, so that the title and one line fit. With h 400 and a step of
  // 17, (400 - 48 - 5) / 17 gives 20 rows and a grid 344 high.
  const int lignes = std::max(2, (h - haut - 5) / pas);
  ListeCoefficients->setGeometry(marge, haut, largeur, lignes * pas + 4);
  ListeCoefficients->Disposer();
}

// Lays out the left part in the width the coefficient panel leaves. The grid takes its natural
// size if it fits; otherwise it is cut to whole columns or rows and given room for a scroll bar.
void TFicheAffichageResultatSimulationDefinition::RetaillerListeSimulations() {
  const int w = std::max(0, PanelAffichageResultatSimulationDefinition->width() - PanelListeCoefficients->width());
  const int h = PanelAffichageResultatSimulationDefinition->height();
  PanelListeSimulations->setGeometry(0, 0, w, h);
  PanelTitreListeSimulations->setGeometry(0, 0, w, 20);
  CheckBoxUniquementExtraits->setGeometry(5, 22, std::max(0, w - 10), 20);
  const int large = ClasseLargeurEcran >= 3;
  const int largeurNouvelle = large ? 150 : 70, largeurAutres = ClasseLargeurEcran >= 4 ? 180 : 70;
  // Long captions need room: from class 3 on for the new button, and from class 4 on for the other
  // two. The tool tips always carry the full text.
  BtnNouvelleSimulation->SetCaption(large ? Traduire("EcnAffResultatSimulationNouvelleSimul", "Nouvelle simulation")
                                          : Traduire("EcnAffResultatSimulationNouvelle", "Nouvelle"));
  BtnDupliquerSimulation->SetCaption(ClasseLargeurEcran >= 4 ? Traduire("EcnAffResultatSimulationDupliquerSimul", "Dupliquer la simulation")
                                                             : Traduire("EcnAffResultatSimulationDupliquer", "Dupliquer"));
  BtnSupprimerSimulation->SetCaption(ClasseLargeurEcran >= 4 ? Traduire("EcnAffResultatSimulationSupprimerSimul", "Supprimer la simulation")
                                                             : Traduire("EcnAffResultatSimulationSupprimer", "Supprimer"));
  BtnNouvelleSimulation->setToolTip(Traduire("EcnAffResultatSimulationNouvelleSimul", "Nouvelle simulation"));
  BtnDupliquerSimulation->setToolTip(Traduire("EcnAffResultatSimulationDupliquerSelection", "Dupliquer la simulation sélectionnée"));
  BtnSupprimerSimulation->setToolTip(Traduire("EcnAffResultatSimulationSupprimerSelection", "Supprimer la simulation sélectionnée"));
  PanelBoutons->setGeometry(0, std::max(0, h - 32), w, 32);
  BtnNouvelleSimulation->setGeometry(5, 4, largeurNouvelle, 24);
  BtnDupliquerSimulation->setGeometry(5 + largeurNouvelle + 10, 4, largeurAutres, 24);
  BtnSupprimerSimulation->setGeometry(5 + largeurNouvelle + 10 + largeurAutres + 10, 4, largeurAutres, 24);

  TVekStringList* l = ListeSimulations->Liste();
  const int lh = l->ListLineWidth();
  const int marge = 5, haut = 46;
  const int cote = CoteCase() + lh;
  int largeur = LargeurNom() + lh + static_cast<int>(Classes.size()) * cote + 4;
  int hauteur = HauteurTitre() + lh + static_cast<int>(Simulations.size()) * cote + 4;
  // Room for the vertical bar is set aside here, so the width added further down, when the rows do
  // not fit, still stays inside the panel.
  const int maxL = std::max(0, w - 2 * marge - LargeurDefilement);
  if (largeur > maxL) {
    // Keeps whole class columns. With a name column of 80, a line of 1, a step of 19 and maxL 200,
    // (200 - 80 - 1 - 4) / 19 gives 6 columns and a width of 199. The horizontal bar then adds to
    // the height, which is why the height is tested afterwards.
    largeur = LargeurNom() + lh + std::max(0, (maxL - LargeurNom() - lh - 4) / cote) * cote + 4;
    hauteur += LargeurDefilement;
  }
  const int maxH = std::max(0, PanelBoutons->y() - 3 - haut);
  if (hauteur > maxH) {
    // At least one simulation row is kept even when the space is too low, so the grid may then
    // reach past maxH. The horizontal bar's height is counted here whether or not the width was
    // cut.
    hauteur = HauteurTitre() + lh + std::max(1, (maxH - HauteurTitre() - lh - 4 - LargeurDefilement) / cote) * cote + 4 +
              LargeurDefilement;
    largeur += LargeurDefilement;
  }
  ListeSimulations->setGeometry(marge, haut, largeur, hauteur);
  ListeSimulations->Disposer();
  // The position is taken from the viewport, inside the grid's frame, and only after the grid has
  // been laid out. The panel then covers the title cell of the name column exactly and is raised
  // above the grid.
  const QPoint origine = l->viewport()->mapTo(PanelListeSimulations, QPoint(0, 0));
  PanelSimulations->setGeometry(origine.x(), origine.y(), LargeurNom(), HauteurTitre());
  LabelSimulations->setGeometry(PanelSimulations->rect());
  PanelSimulations->raise();
}

// Builds a new sheet at every opening and moves only its main panel into the host; the sheet
// itself stays without a parent. The panel is hidden until it is filled. A second call while the
// view is shown does nothing.
void AfficherDefinitionSimulation(QWidget* Hote, int32_t) {
  if (VueSimulationCourante == 2 || Hote == nullptr) return;
  if (Fiche() != nullptr && AnnulerLiberationFiche(Fiche())) delete FicheAffichageResultatSimulationDefinition;
  // Set before the refresh below, because RafraichirDefinitionSimulation and
  // RetaillerDefinitionSimulation return at once for any other view.
  VueSimulationCourante = 2;
  FicheAffichageResultatSimulationDefinition = new TFicheAffichageResultatSimulationDefinition;
  TVekPanel* p = Fiche()->PanelAffichageResultatSimulationDefinition;
  p->hide();
  AncrerDansHote(p, Hote);
  p->setGeometry(Hote->rect());
  // The simulation chosen last is selected again.
  const uint32_t notee = SimulationCourante;
  RafraichirDefinitionSimulation(0);
  if (notee != 0) Fiche()->SelectionnerSimulation(notee);
  p->show();
}

void MasquerDefinitionSimulation() {
  if (VueSimulationCourante != 2) return;
  TFicheAffichageResultatSimulationDefinition* f = Fiche();
  if (f != nullptr) {
    f->PanelAffichageResultatSimulationDefinition->hide();
    // The sheet lives on until its deferred release. With the lists emptied, a late drawing call
    // finds no simulation, class or coefficient.
    f->Classes.clear();
    f->Coefficients.clear();
    f->Simulations.clear();
    // The panel goes back under its sheet, so it is deleted with it and no longer belongs to the
    // host.
    f->PanelAffichageResultatSimulationDefinition->setParent(f);
    LibererFicheDifferee(f, &FicheAffichageResultatSimulationDefinition);
  }
  VueSimulationCourante = 0;
}

// Ignores its argument and reloads everything. The second call lays out both panels, whereas the
// reload sizes only the left one.
void RafraichirDefinitionSimulation(uint8_t) {
  if (VueSimulationCourante != 2 || Fiche() == nullptr) return;
  Fiche()->RafraichirListeSimulations();
  RetaillerDefinitionSimulation();
}

void RetaillerDefinitionSimulation() {
  TFicheAffichageResultatSimulationDefinition* f = Fiche();
  if (VueSimulationCourante != 2 || f == nullptr) return;
  // The whole width of the container.
  if (QWidget* hote = f->PanelAffichageResultatSimulationDefinition->parentWidget(); hote != nullptr && hote != f)
    f->PanelAffichageResultatSimulationDefinition->setGeometry(hote->rect());
  f->RetaillerListeCoefficients();
  f->RetaillerListeSimulations();
}
