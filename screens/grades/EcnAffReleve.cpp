/*
 * Shows one student's grade statement in a docked panel, services down and numbered assignments
 * across, with a comment below that can be typed or deleted in place. AfficherReleve builds and
 * docks the panel, then RafraichirReleve either asks for a class or a student or has the model
 * recalculated and the columns rebuilt. The cell painters keep no data of their own: they read
 * back the shared ContexteEcran, one current row at a time. Column widths follow the screen's
 * width class, and the layout is computed after the columns since it adds up their widths.
 * FermerReleve empties the model before the form is released.
 */
#include "EcnAffReleve.h"
#include "VCLAlign.h"

#include "EcnInactivite.h"
#include "EcnLstEleveSelection.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalAffService.h"
#include "KalEleve.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "Writetxt.h"

#include <QApplication>

#include <algorithm>

TFicheAffichageReleve* FicheAffichageReleve = nullptr;
// Raised once the panel is docked and lowered after the model is emptied. Refreshes, resizes and
// comment edits return at once while it is false.
bool ReleveOuvert = false;

namespace {

// The screen's model, attached while the screen is open.
ContexteReleve ContexteEcran;

constexpr TCouleur GrisClair = 0xE1E1E1;
// These tables are indexed by ClasseLargeur(), so each needs exactly four entries. At screen class
// 3 the index is 2: services 90, sub-services 70, assignments 45, comment 585, panel 600.
constexpr int32_t LargeursServices[4] = {100, 100, 90, 150};
constexpr int32_t LargeursSousServices[4] = {100, 100, 70, 100};
constexpr int32_t LargeursNotes[4] = {45, 45, 45, 50};
constexpr int32_t LargeursAppreciation[4] = {200, 200, 585, 725};
constexpr int32_t LargeursPanneau[4] = {300, 450, 600, 740};
constexpr int HauteurTitre = 20;
constexpr int HauteurCadre = 70;

// Names serve as keys: columns are added under them and later resized by them, so both uses must
// share the same constant. Assignment columns are named by their number instead.
const QString ColServices = QStringLiteral("ColServices");
const QString ColSousServices = QStringLiteral("ColSousServices");
const QString ColAppreciation = QStringLiteral("ColAppreciationReleve");

// DT_NOPREFIX keeps an ampersand in a subject or a name as plain text instead of turning it into
// an underline mark.
constexpr uint16_t Gauche_ = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr uint16_t Droite_ = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr uint16_t Centre_ = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// Turns the screen class, counted from 1, into a table index. The clamp keeps an unexpected value
// inside the tables: 0 gives index 0 and 7 gives index 3.
int ClasseLargeur() { return std::clamp(ClasseLargeurEcran, 1, 4) - 1; }
int HauteurLigneTexte() { return ClasseHauteurEcran >= 4 ? 16 : 14; }

// An open screen is not enough: the row table may still be null, and the painters would read
// through it.
bool ModelePret() { return ReleveOuvert && ContexteEcran.Lignes != nullptr; }

// The student of the statement: the first picked in the pick list.
bool EleveChoisi() { return ListeElevesSelectionAffichee && PositionnerEleveSelection(1); }

// The top half and the bottom half of a two-line cell.
QRect Haut(const QRect& R) { return QRect(R.x(), R.y(), R.width(), R.height() / 2); }
// Takes what the integer division leaves, so the two halves always fill the cell: a height of 29
// splits into 14 above and 15 here.
QRect BasDe(const QRect& R) { return QRect(R.x(), R.y() + R.height() / 2, R.width(), R.height() - R.height() / 2); }

// The screen's model and service list, current while a cell is drawn.
struct GardeModele {
  GardeContexteReleve Contexte{&ContexteEcran};
  GardeListeServices Liste{&ListeServicesEcran};
};

// The statement row drawn at a grid row made current; the first row of its group tells.
bool AllerLigneDessin(int32_t ARow, bool& PremiereDuGroupe) {
  // Grid rows count from 0 and statement rows from 1, so grid row 4 is statement row 5.
  if (!ModelePret() || ARow < 0) return false;
  const auto position = static_cast<uint32_t>(ARow + 1);
  uint32_t precedente = 0;
  // The previous row is visited first because this moves the current row. The wanted row must be
  // reached last, as the callers then read their texts from it.
  if (position > 1 && AllerLigneReleve(position - 1)) precedente = ContexteEcran.Lignes->CleGroupe;
  if (!AllerLigneReleve(position)) return false;
  // Row 1 is tested by itself: its group key could equal the 0 that precedente starts with, and
  // the group would then lose its heading.
  PremiereDuGroupe = position == 1 || precedente != ContexteEcran.Lignes->CleGroupe;
  return true;
}

void DessinerService(TVekStringList* Liste, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr) return;
  GardeModele garde;
  // One cell over the group: the grid line between its rows is covered.
  const int lh = Liste->ListLineWidth();
  p->fillRect(R.adjusted(0, -lh, 0, 0), CouleurQt(clWhite));
  bool premiere = false;
  // A service name is written on the first row of its group; the other rows stay blank, so that
  // the group reads as one tall cell.
  if (!AllerLigneDessin(ARow, premiere) || !premiere) {
    if (ARow > 0) p->fillRect(QRect(R.x(), R.y() - lh, R.width(), lh), CouleurQt(clWhite));
    return;
  }
  p->setBrush(CouleurQt(clWhite));
  p->setPen(CouleurQt(clBlack));
  p->setFont(PolicePixels(QStringLiteral("Arial"), 15, true));
  EcrireTexteCellule(*p, Haut(R), 3, 1, TexteMatiereReleve(), Gauche_);
  p->setFont(PolicePixels(QStringLiteral("Arial"), 12));
  EcrireTexteCellule(*p, BasDe(R), 3, 1, TexteProfesseurReleve(), Gauche_);
}

void DessinerSousService(TVekStringList* Liste, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr) return;
  GardeModele garde;
  bool premiere = false;
  // The group flag is ignored here because each row has its own sub-service. When no row can be
  // reached, both halves receive empty text.
  const bool ligne = AllerLigneDessin(ARow, premiere);
  p->setBrush(CouleurQt(clWhite));
  p->setPen(CouleurQt(clBlack));
  p->setFont(PolicePixels(QStringLiteral("Arial"), 12));
  EcrireTexteCellule(*p, Haut(R), 3, 1, ligne ? TexteSousMatiereReleve() : QString(), Gauche_);
  EcrireTexteCellule(*p, BasDe(R), 3, 1, ligne ? TexteAutreProfesseurReleve() : QString(), Gauche_);
}

void DessinerNote(TVekStringList* Liste, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr) return;
  GardeModele garde;
  bool premiere = false;
  // The column's name is the assignment number. A name that is not a number converts to 0, and the
  // floor at 0 keeps a negative from wrapping to a huge unsigned value.
  const uint32_t n = static_cast<uint32_t>(std::max(0, Liste->NomColonneAffichee(ACol + 1).toInt()));
  // The order of the tests matters: NoteReleveExiste looks at the row that AllerLigneDessin has
  // just made current. A cell without a grade is plain grey.
  if (!AllerLigneDessin(ARow, premiere) || !NoteReleveExiste(n)) {
    p->fillRect(R, CouleurQt(GrisClair));
    return;
  }
  p->setPen(CouleurQt(clBlack));
  p->setBrush(CouleurQt(GrisClair));
  p->setFont(PolicePixels(QStringLiteral("Arial"), 12));
  EcrireTexteCellule(*p, Haut(R), 1, 1, TexteDateNoteReleve(n), Centre_);
  p->setBrush(CouleurQt(clWhite));
  p->setFont(PolicePixels(QStringLiteral("Arial"), 15, true));
  EcrireTexteCellule(*p, BasDe(R), 3, 1, TexteNoteReleve(n), Droite_);
}

void DessinerAppreciation(TVekStringList* Liste, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Liste->Canvas();
  if (p == nullptr) return;
  p->setBrush(CouleurQt(clWhite));
  p->setPen(CouleurQt(clBlack));
  // Row 0 is the heading and row 1 the comment, already cut into lines by
  // ChargerAppreciationReleve.
  if (ARow == 0) {
    p->setFont(PolicePixels(QStringLiteral("Arial"), 14, true));
    EcrireTexteCellule(*p, R, 2, 1, Traduire("EcnAffReleveAppreciation", "Appréciation"), Centre_);
    return;
  }
  p->fillRect(R, CouleurQt(clWhite));
  p->setFont(PolicePixels(QStringLiteral("Arial"), 15));
  // One and a half text heights per line. With 16-pixel text the step is 24: in the 48-pixel row,
  // lines start at 2 and 26, and one at 50 would fall past the bottom, which ends the loop.
  const int pas = HauteurLigneTexte() / 2 + HauteurLigneTexte();
  int y = R.y() + 2;
  for (const QString& ligne : ContexteEcran.LignesAppreciation) {
    if (y >= Bas(R)) break;
    EcrireTexteRect(*p, QRect(R.x() + 3, y, R.width() - 6, std::min(pas, Bas(R) - y)), ligne, Gauche_);
    y += pas;
  }
}

void Alerter(const QString& Message) { AfficherMessage(true, Message, QString(), GenreAlerte, Boutons({BoutonOK})); }

// Width given to the word wrap of the comment.
int32_t LargeurCoupe() { return LargeursAppreciation[ClasseLargeur()] + 45; }

}  // namespace

TFicheAffichageReleve::TFicheAffichageReleve(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageReleve"));
  // The visible parts hang from this panel and not from the form itself, because the panel alone
  // is moved into the host.
  PanelReleveDeNotes = new TVekPanel(this);
  PanelReleveDeNotes->setObjectName(QStringLiteral("PanelReleveDeNotes"));
  PanelReleveDeNotes->SetBevelOuter(bvNone);
  PanelReleveDeNotes->OnPreResize = [this](TVekCustomPanel*) { DisposerReleve(); };

  PanelTitreReleve = new TVekPanel(PanelReleveDeNotes);
  PanelTitreReleve->setObjectName(QStringLiteral("PanelTitreReleve"));
  PanelTitreReleve->SetBevelOuter(bvNone);
  PanelTitreReleve->SetColor(clWhite);
  PanelTitreReleve->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));

  LabelMessage = new QLabel(PanelReleveDeNotes);
  LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
  LabelMessage->setAlignment(Qt::AlignCenter);
  LabelMessage->setWordWrap(true);
  LabelMessage->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));

  PanelFenetreListeReleve = new TVekPanel(PanelReleveDeNotes);
  PanelFenetreListeReleve->setObjectName(QStringLiteral("PanelFenetreListeReleve"));
  PanelFenetreListeReleve->SetBevelOuter(bvNone);
  ListeReleve = new TVekStringList(PanelFenetreListeReleve);
  ListeReleve->setObjectName(QStringLiteral("ListeReleve"));
  ListeReleve->SetVekOptions(SansSelection);
  ListeReleve->SetFixedRows(0);
  ListeReleve->SetFixedColor(clWhite);
  ListeReleve->SetScrollBars(ssBoth);

  PanelCadreAppreciation = new TVekPanel(PanelReleveDeNotes);
  PanelCadreAppreciation->setObjectName(QStringLiteral("PanelCadreAppreciation"));
  PanelCadreAppreciation->SetBevelOuter(bvNone);
  CadreAppreciation = new TVekStringList(PanelCadreAppreciation);
  CadreAppreciation->setObjectName(QStringLiteral("CadreAppreciation"));
  CadreAppreciation->SetVekOptions(SansSelection | AvecModification | AvecSuppression);
  CadreAppreciation->SetFixedRows(0);
  CadreAppreciation->SetRowCount(2);
  CadreAppreciation->SetScrollBars(ssNone);
  // The request is accepted without a test here; the checks are made when
  // CadreAppreciationSurSuppression carries out the deletion.
  CadreAppreciation->SurRequeteSuppression = [](TVekCustomList*, TListCoord) { return true; };
  CadreAppreciation->SurAccederInfoFantome = [](TVekCustomList*, int, int) {
    return Traduire("EcnAffReleveSuppression", "Suppression");
  };
  CadreAppreciation->SurSuppression = [this](TVekCustomList*) { CadreAppreciationSurSuppression(); };
  CadreAppreciation->AjouterColonne(ColAppreciation, LargeursAppreciation[ClasseLargeur()], nullptr, nullptr,
                                    DessinerAppreciation,
                                    [this](TVekStringList* L, int32_t c, int32_t r, int32_t& Pas, bool& Continuer) {
                                      SaisirAppreciationReleve(L, c, r, Pas, Continuer);
                                    },
                                    QString());
  CadreAppreciation->FixerNombreLignes(2, 0);
  // Grid and comment stay hidden until RafraichirReleve finds a student to show.
  ListeReleve->hide();
  PanelFenetreListeReleve->hide();
  PanelCadreAppreciation->hide();
}

TFicheAffichageReleve::~TFicheAffichageReleve() {
  // The model is shared by successive forms. If another form is now the open one, emptying the
  // model here would take away the data it is drawing.
  if (ReleveOuvert && FicheAffichageReleve != this) return;
  GardeContexteReleve garde(&ContexteEcran);
  ViderReleve();
}

void TFicheAffichageReleve::DefinirColonnesReleve() {
  TVekStringList* l = ListeReleve;
  const int c = ClasseLargeur();
  // Without a ready model the grid keeps its service columns and gets no assignment column.
  const int32_t notes = ModelePret() ? std::max(0, ContexteEcran.NombreDevoirsMax) : 0;
  l->ViderColonnes();
  l->AjouterColonne(ColServices, LargeursServices[c], nullptr, nullptr, DessinerService, nullptr, QString());
  if (ContexteEcran.ColonneSousServices != 0)
    l->AjouterColonne(ColSousServices, LargeursSousServices[c], nullptr, nullptr, DessinerSousService, nullptr, QString());
  for (int32_t n = 1; n <= notes; ++n)
    l->AjouterColonne(QString::number(n), LargeursNotes[c], nullptr, nullptr, DessinerNote, nullptr, QString());
  // The service columns stay in place while the assignments scroll sideways. With no assignments
  // there is nothing to scroll past, so none is fixed.
  const int32_t fixes = notes == 0 ? 0 : (ContexteEcran.ColonneSousServices != 0 ? 2 : 1);
  // Leaves at least one column free to scroll: a service, a sub-service and one assignment make
  // three columns, of which two may be fixed.
  l->SetFixedCols(std::min(fixes, std::max(0, l->ColCount() - 1)));
  l->SetDefaultRowHeight(2 * HauteurLigneTexte());
  l->FixerNombreLignes(static_cast<int32_t>(NombreLignesReleve()), 0);
}

void TFicheAffichageReleve::DimensionnerReleve() {
  const int c = ClasseLargeur();
  ListeReleve->FixerLargeurColonneNommee(ColServices, LargeursServices[c]);
  // The sub-service column exists only when the model called for it at the last rebuild, so it is
  // looked up before being resized.
  if (ListeReleve->NumeroColonne(ColSousServices) > 0)
    ListeReleve->FixerLargeurColonneNommee(ColSousServices, LargeursSousServices[c]);
  for (int32_t n = 1; n <= ContexteEcran.NombreDevoirsMax; ++n)
    if (ListeReleve->NumeroColonne(QString::number(n)) > 0)
      ListeReleve->FixerLargeurColonneNommee(QString::number(n), LargeursNotes[c]);
  ListeReleve->SetDefaultRowHeight(2 * HauteurLigneTexte());
  for (int32_t r = 0; r < ListeReleve->RowCount(); ++r) ListeReleve->SetRowHeights(r, 2 * HauteurLigneTexte());
  CadreAppreciation->FixerLargeurColonneNommee(ColAppreciation, LargeursAppreciation[c]);
  CadreAppreciation->SetRowHeights(0, HauteurLigneTexte());
  CadreAppreciation->SetRowHeights(1, 48);
}

void TFicheAffichageReleve::DisposerReleve() {
  const int w = PanelReleveDeNotes->width(), h = PanelReleveDeNotes->height();
  PanelTitreReleve->setGeometry(0, 0, w, HauteurTitre);
  LabelMessage->setGeometry(4, HauteurTitre + 8, std::max(0, w - 8), 40);
  TVekStringList* l = ListeReleve;
  const int lh = l->ListLineWidth();
  int largeur = LargeurDefilement + 4;
  for (int32_t i = 0; i < l->ColCount(); ++i) largeur += l->ColWidths(i) + lh;
  // The grid is as wide as its columns until the panel stops it. In a 740-pixel panel the limit is
  // 732: columns of 150, 100 and ten times 50 already exceed it, and the grid scrolls.
  largeur = std::max(0, std::min(largeur, w - 8));
  int hauteur = 4;
  for (int32_t i = 0; i < l->RowCount(); ++i) hauteur += l->RowHeights(i) + lh;
  // The reserve is 20 + 90 = 110 pixels: 28 above the grid, an 8-pixel gap and the 70-pixel
  // comment frame make 106, which leaves 4 below. A panel too short for this gives a height of 0.
  hauteur = std::max(0, std::min(hauteur + LargeurDefilement, h - HauteurTitre - 90));
  PanelFenetreListeReleve->setGeometry(4, 28, largeur, hauteur);
  l->setGeometry(PanelFenetreListeReleve->rect());
  PanelCadreAppreciation->setGeometry(4, 28 + hauteur + 8, std::max(0, w - 8), HauteurCadre);
  CadreAppreciation->setGeometry(PanelCadreAppreciation->rect());
}

// Expects the student to be current already, as RafraichirReleve arranges. The model is calculated
// first, since the message test and the columns both depend on its assignment count.
void TFicheAffichageReleve::RafraichirListeReleve() {
  GardeContexteReleve garde(&ContexteEcran);
  {
    GardeListeServices gardeListe(&ListeServicesEcran);
    CalculerReleve(false);
  }
  ChargerAppreciationReleve(LargeurCoupe());
  // The caller has just shown the grid and the comment, so they are hidden again here. The old
  // columns are left as they are, out of sight.
  if (ContexteEcran.NombreDevoirsMax < 1) {
    PanelFenetreListeReleve->hide();
    ListeReleve->hide();
    PanelCadreAppreciation->hide();
    LabelMessage->setText(Traduire("KalAffReleve", "Aucun devoir n'est défini dans la période sélectionnée"));
    LabelMessage->show();
    return;
  }
  DefinirColonnesReleve();
  LabelMessage->clear();
  LabelMessage->hide();
  PanelFenetreListeReleve->show();
  ListeReleve->show();
  PanelCadreAppreciation->show();
}

namespace {
// True when the comment may be written; a closed period beeps and says so.
bool AppreciationAcceptee(ResultatAppreciationReleve Resultat) {
  if (Resultat == AppreciationRefuseePeriode) {
    QApplication::beep();
    Alerter(QString::fromUtf8("Saisie impossible: la période est clôturée."));
  }
  // A permission check and a finished deletion both report success with this same value, so one
  // test serves both. Refusals other than the closed period are silent.
  return Resultat == AppreciationEnregistree;
}
}  // namespace

void TFicheAffichageReleve::SaisirAppreciationReleve(TVekStringList* Liste, int32_t ACol, int32_t ARow, int32_t& Pas,
                                                     bool& Continuer) {
  // Set before any return, so that no path out of here lets the list carry on the edit.
  Continuer = false;
  if (ARow != 1 || !ReleveOuvert || TableEleves == nullptr) return;
  uint32_t eleve = 0;
  {
    // The position is borrowed just long enough to read the student's record number. From here on
    // the edit relies on that number, so a change of selection while typing cannot send the text
    // to another student.
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    if (!EleveChoisi()) return;
    eleve = NumeroEnregistrement(TableEleves);
  }
  // Checked before the editor opens, so nobody types a comment that would then be refused.
  if (!AppreciationAcceptee(ControlerAppreciationReleve(eleve))) return;
  QString texte = TexteAppreciationReleve(eleve);
  // The screen may have been closed during the edit, so its state is tested again before anything
  // is saved.
  if (!SaisirTexteCellule(Liste, ACol, ARow, 255, false, true, texte) || !ReleveOuvert) return;
  const ResultatAppreciationReleve r = EnregistrerAppreciationReleve(eleve, texte);
  if (r == AppreciationEchec) {
    Pas = 0;
    return;
  }
  GardeContexteReleve garde(&ContexteEcran);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  // ChargerAppreciationReleve takes no student argument, so the edited one is made current first.
  // The reload cuts the recorded text into lines again for the painter, then the guard restores
  // the position.
  AllerAEnregistrement(TableEleves, eleve);
  ChargerAppreciationReleve(LargeurCoupe());
  CadreAppreciation->viewport()->update();
}

void TFicheAffichageReleve::CadreAppreciationSurSuppression() {
  if (!ReleveOuvert || TableEleves == nullptr) return;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  if (!EleveChoisi()) return;
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  // The deletion passes the same tests as an edit.
  if (!AppreciationAcceptee(SupprimerAppreciationReleve(eleve))) return;
  // The painter reads these lines directly, so clearing them empties the cell at the next repaint
  // without a reload.
  ContexteEcran.LignesAppreciation.clear();
  CadreAppreciation->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Life of the screen

void AfficherReleve(QWidget* Hote) {
  if (ReleveOuvert || Hote == nullptr) return;
  // A form closed a moment ago may still be waiting for its deferred release. That release is
  // cancelled and the form deleted now, before the pointer is given to the new one.
  if (FicheAffichageReleve != nullptr && AnnulerLiberationFiche(FicheAffichageReleve)) delete FicheAffichageReleve;
  FicheAffichageReleve = new TFicheAffichageReleve;
  TFicheAffichageReleve* f = FicheAffichageReleve;
  f->PanelReleveDeNotes->hide();
  AncrerDansHote(f->PanelReleveDeNotes, Hote);
  AfficherListeElevesSelection(Hote);
  // Must come before the refresh calls below, because RafraichirReleve does nothing while this is
  // false.
  ReleveOuvert = true;
  RafraichissementReleveNotes = RafraichirReleve;
  RafraichirListeElevesSelection(true);
  RafraichirReleve();
  f->PanelReleveDeNotes->show();
  RetaillerReleve();
}

void FermerReleve() {
  if (!ReleveOuvert) return;
  TFicheAffichageReleve* f = FicheAffichageReleve;
  if (f != nullptr) f->PanelReleveDeNotes->hide();
  {
    // ViderReleve works on the attached context, so the screen's own is attached for the call. The
    // service list is emptied the same way just below.
    GardeContexteReleve garde(&ContexteEcran);
    ViderReleve();
  }
  {
    GardeListeServices garde(&ListeServicesEcran);
    ViderListeServices();
  }
  ReleveOuvert = false;
  RafraichissementReleveNotes = nullptr;
  MasquerListeElevesSelection();
  if (f != nullptr) {
    // The panel belongs to the host while docked. Given back to the form, it is destroyed together
    // with it instead of remaining in the host.
    f->PanelReleveDeNotes->setParent(f);
    LibererFicheDifferee(f, &FicheAffichageReleve);
  }
}

void RetaillerReleve() {
  if (!ReleveOuvert || FicheAffichageReleve == nullptr) return;
  TFicheAffichageReleve* f = FicheAffichageReleve;
  TVekPanel* panneau = f->PanelReleveDeNotes;
  QWidget* hote = panneau->parentWidget();
  if (hote == nullptr) return;
  f->DimensionnerReleve();
  RetaillerListeElevesSelection();
  // Right of the lists docked in the host beside it, as the grade screen does.
  constexpr int HautHote = 30;
  int gauche = 0;
  // Finds the right edge of the visible neighbours that reach below the top strip. A list whose
  // last pixel column is 219 gives 220, and the panel starts at 230.
  for (QWidget* w : hote->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != panneau && w->isVisibleTo(hote) && w->geometry().bottom() >= HautHote)
      gauche = std::max(gauche, w->geometry().right() + 1);
  const int largeur = LargeursPanneau[ClasseLargeur()];
  panneau->setGeometry(gauche + 10, HautHote, largeur, std::max(0, hote->height() - HautHote));
  // Counts the 10-pixel gap with the panel: a 600-pixel panel takes 610.
  LargeurZoneDroite = largeur + 10;
  f->DisposerReleve();
  RetaillerListeRessource();
}

void RafraichirReleve() {
  if (!ReleveOuvert || FicheAffichageReleve == nullptr) return;
  TFicheAffichageReleve* f = FicheAffichageReleve;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  // The value indexes the descriptor table below, so a kind above 5 falls back to 0.
  const uint8_t genre = ListeRessourceCourante <= 5 ? ListeRessourceCourante : 0;
  auto masquer = [f] {
    f->PanelFenetreListeReleve->hide();
    f->ListeReleve->hide();
    f->PanelCadreAppreciation->hide();
    f->LabelMessage->hide();
  };
  // Kind 5 goes straight to the student test; for the others an empty selection asks for a class
  // first.
  if (genre != 5 && DescripteursListesRessources[genre].Selection.Nombre == 0) {
    masquer();
    f->PanelTitreReleve->SetCaption(Traduire("EcnAffReleveSelectionnez", "Sélectionnez une classe"));
  } else if (TableEleves != nullptr && EleveChoisi()) {
    // Composed while the chosen student is surely current, before the recalculation.
    const QString titre = Traduire("EcnAffReleveTitre", "Relevé de notes de") + QLatin1Char(' ') + NomPrenomsEleve();
    f->PanelFenetreListeReleve->show();
    f->ListeReleve->show();
    f->PanelCadreAppreciation->show();
    f->RafraichirListeReleve();
    f->CadreAppreciation->FixerNombreLignes(2, 0);
    f->PanelTitreReleve->SetCaption(titre);
    // Sizes come after the refresh, because the rebuilt columns and rows decide how large the grid
    // is.
    RetaillerAffichage();
    f->DimensionnerReleve();
    f->DisposerReleve();
  } else {
    masquer();
    f->PanelTitreReleve->SetCaption(Traduire("EcnAffReleveSelectionnezEleve", "Sélectionnez un élève"));
  }
  f->ListeReleve->viewport()->update();
  f->CadreAppreciation->viewport()->update();
}
