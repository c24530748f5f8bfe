/*
 * Shows the report card of one selected student in a panel docked in a host window: a grid of
 * subject rows, the general average, the absences and two lists of council comments. Opening the
 * view builds the form, defines its columns and makes its model current; each refresh then finds
 * the student, recomputes the model, and sets column visibility, widths, row heights and layout in
 * that order. The cells hold no text of their own: the lists' walk callbacks place the current
 * model record and the painters read it. Editing or deleting a comment moves to the student and
 * the row, checks the rights and the closed period, stores the text, then updates the model. Much
 * of this works by moving current records, so positions are saved by guards or kept as record
 * numbers.
 */
#include "EcnAffBulletin.h"

#include "AjustementTexte.h"
#include "VCLAlign.h"

#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstEleveSelection.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalAffService.h"
#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

TFicheAffichageBulletin* FicheAffichageBulletin = nullptr;
// Kept apart from the pointer, because a hidden form may still exist until its deferred release;
// the public functions test this flag before they act.
bool AffichageBulletinAffiche = false;

namespace {

// These names are the keys by which widths, visibility and x positions are set later, so a column
// must be added under the same name that the layout uses.
const QString ColMatiere = QStringLiteral("ColAffichageMatiere");
const QString ColCoeff = QStringLiteral("ColAffichageCoeff");
const QString ColNbDevoirs = QStringLiteral("ColAffichageNbDevoirs");
const QString ColMoyEleve = QStringLiteral("ColAffichageMoyenneEleve");
const QString ColMoyClasse = QStringLiteral("ColAffichageMoyenneClasse");
const QString ColMoyInf = QStringLiteral("ColAffichageMoyenneInf");
const QString ColMoySup = QStringLiteral("ColAffichageMoyenneSup");
QString ColAppreciation(int k) { return QStringLiteral("ColAffichageAppreciation") + QString::number(k); }

// The painters and FixerHauteursLignes both measure in this unit; a row is high enough for its
// text because they share it.
int32_t HauteurLigne() { return HauteurLigneBulletin(ClasseHauteurEcran); }

// List 4 holds groups and list 3 classes. With another list the grid gets no columns and the
// student list is not opened.
bool ClassesOuGroupes() { return ListeRessourceCourante == 3 || ListeRessourceCourante == 4; }

// The rows the lists' walks reached: the grid's row, the council lists' entry. The cells read
// the current records; outside a walk the position of a row is looked up.
bool LigneAtteinte = false;
// Both flags drop back to false in RestaurerPointeurs, so a cell painted outside a walk draws
// nothing instead of showing an unrelated record.
bool EntreeAtteinte = false;

// The model row shown on a grid row; false when none.
bool AllerLigneGrille(TVekStringList* L, int32_t ARow) {
  TypeAffichageBulletin* a = AffichageBulletinCourant;
  if (a == nullptr || a->LignesBulletin == nullptr || ARow < L->FixedRows()) return false;
  // Positions count from 1 and grid rows from 0 with the header included: with one fixed row, grid
  // row 3 is position 3, and with none, grid row 0 is position 1. The record stays current for the
  // caller.
  AllerAPosition(a->LignesBulletin, 1, static_cast<uint32_t>(ARow - L->FixedRows() + 1));
  return StatutTable > 0;
}

void Ecrire(QPainter* p, const QRect& R, const QString& T, int Hauteur, bool Gras, Qt::Alignment A, QColor Encre = Qt::black) {
  // Empty text returns before the painter is touched; otherwise its font and pen stay changed, so
  // a caller that draws lines afterwards sets its own pen.
  if (T.isEmpty()) return;
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(Hauteur);
  f.setBold(Gras);
  p->setFont(f);
  p->setPen(Encre);
  EcrireTexteAligne(*p, R.adjusted(2, 0, -2, 0), static_cast<int>(A | Qt::AlignVCenter | Qt::TextSingleLine), T);
}

// Line i (from 0) of a row whose top is Haut.
QRect RectLigne(const QRect& R, int i) {
  const int h = HauteurLigne();
  return QRect(R.left(), R.top() + 2 + i * h, R.width(), h);
}

void Fond(QPainter* p, const QRect& R, TListVekDrawState Etat, QColor Couleur = Qt::white) {
  // The selection tint wins over the colour passed in, so the yellow mark of the assistant's cell
  // does not show on a selected row.
  p->fillRect(R, (Etat & gdSelected) != 0 ? QColor(0xE0, 0xE0, 0xFF) : Couleur);
}

void TitreSimple(TVekStringList*, int32_t, int32_t, QRect& R, TListVekDrawState, const QString& Texte, QPainter* p) {
  p->fillRect(R, CouleurQt(clBtnFace));
  Ecrire(p, R, Texte, 13, true, Qt::AlignHCenter);
}

// The four average columns share one header in three bands.
void TitreMoyenne(QPainter* p, const QRect& R, const QString& Bande2, const QString& Propre, bool Premiere) {
  p->fillRect(R, CouleurQt(clBtnFace));
  // The header row is set to three line heights in FixerHauteursLignes, so a band is one text line
  // high.
  const int h = R.height() / 3;
  Ecrire(p, QRect(R.left(), R.top(), R.width(), h), Premiere ? QStringLiteral("Notes") : QString(), 12, true, Qt::AlignLeft);
  Ecrire(p, QRect(R.left(), R.top() + h, R.width(), h), Bande2, 12, true, Qt::AlignHCenter);
  Ecrire(p, QRect(R.left(), R.top() + 2 * h, R.width(), h), Propre, 12, true, Qt::AlignHCenter);
  // The rule over the third band and the one on its left set the column's own caption apart, while
  // the two upper bands run on visually into the neighbouring columns.
  p->setPen(Qt::gray);
  p->drawLine(R.left(), R.top() + 2 * h, R.right(), R.top() + 2 * h);
  p->drawLine(R.left(), R.top() + 2 * h, R.left(), R.bottom());
}

// The grid rows (from the first data row) of the current row's group run.
void BandeGroupe(TVekStringList* L, int32_t ARow, int32_t& Premiere, int32_t& Derniere) {
  TypeAffichageBulletin* a = AffichageBulletinCourant;
  // A copy is needed: the comparisons below move the current record, and the table's fields then
  // show the neighbour instead of the starting row.
  const TypeLigneBulletin l = *a->LignesBulletin;
  const uint32_t courante = NumeroEnregistrement(a->LignesBulletin);
  Premiere = Derniere = ARow;
  // Two rows belong to the same run when both Ordre and PositionSurMatiere agree. The search goes
  // outwards from ARow and stops at the first difference: if rows 3 to 5 agree, a call for row 4
  // gives 3 and 5. A row without a record also ends the run.
  auto meme = [&](int32_t r) {
    if (!AllerLigneGrille(L, r)) return false;
    return a->LignesBulletin->Ordre == l.Ordre && a->LignesBulletin->PositionSurMatiere == l.PositionSurMatiere;
  };
  while (Premiere - 1 >= L->FixedRows() && meme(Premiere - 1)) --Premiere;
  while (Derniere + 1 < L->RowCount() && meme(Derniere + 1)) ++Derniere;
  // The painter goes on reading the current row after this call, so the record it started from has
  // to be current again.
  AllerAEnregistrement(a->LignesBulletin, courante);
}

QColor Couleur(uint32_t c) { return CouleurQt(static_cast<TCouleur>(c)); }

void DessinerMatiere(TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
  QPainter* p = L->Canvas();
  if (p == nullptr || !LigneAtteinte) return;
  TypeAffichageBulletin* a = AffichageBulletinCourant;
  Fond(p, R, Etat);
  // Copied so that the display options below stay those of this row, whatever the calls in between
  // do to the current record.
  const TypeLigneBulletin l = *a->LignesBulletin;
  QRect reste = R;
  // A positive value means that the row belongs to a group. Its title takes the left eighth of the
  // cell and the row's own text gets what remains.
  if (l.PositionSurMatiere > 0) {
    int32_t premiere = 0, derniere = 0;
    BandeGroupe(L, ARow, premiere, derniere);
    const QRect haut = L->CellRect(0, premiere), bas = L->CellRect(0, derniere);
    const int largeur = R.width() / 8;
    // The band covers the whole run, not this cell alone. Each row of the run lays out the same
    // turned title at the same place, and the pieces join into one centred title.
    const QRect bande(R.left(), haut.top(), largeur, bas.bottom() - haut.top() + 1);
    QString titre;
    TexteSurMatiereBulletin(titre);
    p->save();
    // Restricts the drawing to this row's slice of the band; without it the fill would cover the
    // band parts of the neighbouring rows.
    p->setClipRect(QRect(R.left(), R.top(), largeur, R.height()));
    p->fillRect(bande, QColor(0xF0, 0xF0, 0xF0));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    p->setFont(f);
    p->setPen(Qt::black);
    // The origin moves to the band's bottom left corner and the axes turn a quarter left, so text
    // runs upwards. The rectangle below therefore takes the band's height as its width and its
    // width as its height.
    p->translate(bande.left(), bande.bottom());
    p->rotate(-90);
    EcrireTexteAligne(*p, QRect(0, 0, bande.height(), bande.width()), Qt::AlignCenter | Qt::TextSingleLine, titre);
    p->restore();
    p->setPen(Qt::black);
    p->drawLine(R.left() + largeur, R.top(), R.left() + largeur, R.bottom());
    reste.setLeft(R.left() + largeur + 1);
  }
  QString t;
  // Counts the text lines used so far. DessinNumerique advances its own counter by the same
  // conditions, so a change to the lines here must be made there too, or the figures slip away
  // from their subjects.
  int i = 0;
  TexteMatiereBulletin(t);
  Ecrire(p, RectLigne(reste, i++), t, 15, true, Qt::AlignLeft, Couleur(CouleurSousLigneBulletin(0)));
  if (l.AfficherEnseignants != 0) {
    TexteProfesseurBulletin(0, t);
    Ecrire(p, RectLigne(reste, i++), t, 12, false, Qt::AlignLeft);
  }
  if (l.AfficherSousServices != 0)
    for (int c = 1; c <= l.NombreSousLignes; ++c) {
      TexteSousMatiereBulletin(c, t);
      Ecrire(p, RectLigne(reste, i++), t, 14, false, Qt::AlignRight, Couleur(CouleurSousLigneBulletin(c)));
      // A teacher line under a sub-subject appears when teachers are shown and differ within the
      // row; otherwise the single line under the subject is enough.
      if (l.AfficherEnseignants != 0 && l.ProfesseursDifferents != 0) {
        TexteProfesseurBulletin(c, t);
        Ecrire(p, RectLigne(reste, i++), t, 12, false, Qt::AlignRight);
      }
    }
}

using TexteSousLigne = void (*)(int32_t, QString&);

// Makes one cell painter out of a function that gives the text of a sub-line, 0 being the subject
// itself. The six numeric columns differ in that function alone and share the line placement.
TProcedureDessin DessinNumerique(TexteSousLigne Texte) {
  return [Texte](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
    QPainter* p = L->Canvas();
    if (p == nullptr || !LigneAtteinte) return;
    Fond(p, R, Etat);
    const TypeLigneBulletin l = *AffichageBulletinCourant->LignesBulletin;
    QString t;
    int i = 0;
    if (l.AfficherMoyenneDiscipline != 0) {
      Texte(0, t);
      // A text that opens with a parenthesis is written in normal weight, any other main figure in
      // bold.
      Ecrire(p, RectLigne(R, 0), t, 15, !t.startsWith(u'('), Qt::AlignRight, Couleur(CouleurSousLigneBulletin(0)));
    }
    ++i;
    if (l.AfficherEnseignants != 0) ++i;
    if (l.AfficherSousServices != 0)
      for (int c = 1; c <= l.NombreSousLignes; ++c) {
        Texte(c, t);
        Ecrire(p, RectLigne(R, i++), t, 15, false, Qt::AlignRight, Couleur(CouleurSousLigneBulletin(c)));
        // Steps over the sub-subject's teacher line drawn by DessinerMatiere.
        if (l.AfficherEnseignants != 0 && l.ProfesseursDifferents != 0) ++i;
      }
  };
}

// The card's student made current.
bool EleveDuBulletin(uint32_t Eleve) {
  // Moves the student table, so the callers hold a GardePosition around it. Record number 0 means
  // that no card is shown and fails at once.
  if (Eleve == 0 || TableEleves == nullptr) return false;
  AllerAEnregistrement(TableEleves, Eleve);
  return StatutTable == StatutTrouve;
}

bool RefuserSiCloturee() {
  // A negative period is brought up to 0 before the conversion, which would otherwise turn it into
  // a huge unsigned number. The result is true when the action must stop, and the user has then
  // been told why.
  if (!PeriodeCloturee(static_cast<uint32_t>(std::max(PeriodeCourante, 0)))) return false;
  QApplication::beep();
  AfficherMessage(true, Traduire("EcnAffBulletinPeriodeCloturee", "Saisie impossible: la période est clôturée."), QString(),
                  GenreAlerte, Boutons({BoutonOK}));
  return true;
}

// The entries of the council lists: general rubrics (true) or orientation.
std::vector<uint32_t> Entrees(bool Orientation) {
  // Returns record numbers in key order, since callers move the current record while using them.
  // The walk itself leaves the table past its last entry, so a caller must position it again.
  std::vector<uint32_t> v;
  TypeAffichageBulletin* a = AffichageBulletinCourant;
  if (a == nullptr || a->AppreciationsGeneralesBulletin == nullptr) return v;
  // Without a current template the limit is 0, and any entry with a positive rubric then counts as
  // orientation.
  const int32_t generales =
      TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 ? TableBulletins->NombreRubriquesGenerales : 0;
  PremierEnregistrement(a->AppreciationsGeneralesBulletin, 1);
  while (StatutTable > 0) {
    // Rubrics above the limit are the orientation ones and are kept when Orientation is true. With
    // a limit of 2, rubrics 1 and 2 go to the general list and 3 and up to the orientation list.
    if ((a->AppreciationsGeneralesBulletin->Rubrique > generales) == Orientation)
      v.push_back(NumeroEnregistrement(a->AppreciationsGeneralesBulletin));
    EnregistrementSuivant(a->AppreciationsGeneralesBulletin, 1);
  }
  return v;
}

bool AllerEntree(bool Orientation, TVekStringList* L, int32_t ARow) {
  const std::vector<uint32_t> v = Entrees(Orientation);
  // A list row is an index into the same order that FixerHauteursLignes uses to set the heights,
  // so text and height belong to the same entry. A row outside the list gives false and leaves no
  // usable current entry.
  const int32_t i = ARow - L->FixedRows();
  if (i < 0 || i >= static_cast<int32_t>(v.size())) return false;
  AllerAEnregistrement(AffichageBulletinCourant->AppreciationsGeneralesBulletin, v[static_cast<std::size_t>(i)]);
  return StatutTable == StatutTrouve;
}

TVekSortedStringList* NouvelleListe(QWidget* Parent, const char* Nom) {
  auto* l = new TVekSortedStringList(Parent);
  l->setObjectName(QString::fromLatin1(Nom));
  // No sort is offered: a grid row is turned straight into a model position, which holds as long
  // as the rows keep the model's order.
  l->SetNombreTris(0);
  TVekStringList* i = l->Liste();
  i->SetFixedCols(0);
  // One header row, which suits the report card grid; DefinirColonnes sets it back to none for the
  // two council lists.
  i->SetFixedRows(1);
  i->SetVekOptions(AvecModification);
  i->SetScrollBars(ssVertical);
  return l;
}

// The report card as the assistant's placement reads it, in screen coordinates.
OrigineBulletin OrigineAssistant(const TFicheAffichageBulletin& f) {
  OrigineBulletin o;
  o.Panneau = QRect(f.PanelBulletin->mapToGlobal(QPoint(0, 0)), f.PanelBulletin->size());
  o.BasFenetre = f.PanelFenetreBulletin->mapToGlobal(QPoint(0, f.PanelFenetreBulletin->height())).y();
  o.LigneSelectionnee = f.BulletinEleve->NombreLignesSelectionnees() > 0;
  return o;
}

}  // namespace

TVekPanel* PanneauBulletin(QWidget* Parent, const char* Nom) {
  auto* p = new TVekPanel(Parent);
  p->setObjectName(QString::fromLatin1(Nom));
  return p;
}

QLabel* EtiquetteBulletin(QWidget* Parent, const char* Nom, const QString& Texte, int Pixels) {
  auto* l = new QLabel(Texte, Parent);
  l->setObjectName(QString::fromLatin1(Nom));
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(Pixels);
  f.setBold(true);
  l->setFont(f);
  return l;
}

// Builds the controls and connects the callbacks, but defines no columns and reads no data.
// Everything visible hangs under PanelBulletin, so this panel can be moved into a host window
// while the form itself stays the owner of the model.
TFicheAffichageBulletin::TFicheAffichageBulletin(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageBulletin"));
  PanelBulletin = PanneauBulletin(this, "PanelBulletin");
  PanelBulletin->SetBevelOuter(bvNone);
  PanelTitreBulletin = PanneauBulletin(PanelBulletin, "PanelTitreBulletin");
  PanelTitreBulletin->SetCaption(Traduire("EcnBulletinsLesBulletins", "Les bulletins"));
  PanelFenetreBulletin = PanneauBulletin(PanelBulletin, "PanelFenetreBulletin");
  BulletinEleve = NouvelleListe(PanelFenetreBulletin, "BulletinEleve");
  MemoAppreciation = new QPlainTextEdit(PanelFenetreBulletin);
  MemoAppreciation->setObjectName(QStringLiteral("MemoAppreciation"));
  MemoAppreciation->hide();
  PanelMoyenne = PanneauBulletin(PanelBulletin, "PanelMoyenne");
  Label1 = EtiquetteBulletin(PanelMoyenne, "Label1", Traduire("EcnAffBulletinMoyenneGenerale", "Moyenne générale"), 13);
  QFont petite = Label1->font();
  petite.setPixelSize(11);
  Label1->setFont(petite);
  Panel1 = PanneauBulletin(PanelMoyenne, "Panel1");
  Panel2 = PanneauBulletin(PanelMoyenne, "Panel2");
  PanelAbsence = PanneauBulletin(PanelBulletin, "PanelAbsence");
  Label2 = EtiquetteBulletin(PanelAbsence, "Label2", Traduire("EcnAffBulletinAbsences", "1/2 journées d'absence"), 13);
  Panel4 = PanneauBulletin(PanelAbsence, "Panel4");
  PanelRetard = PanneauBulletin(PanelBulletin, "PanelRetard");
  PanelRetard->SetCaption(Traduire("EcnAffBulletinRetards", "Retards"));
  PanelRetard->hide();
  LabelOrientation = EtiquetteBulletin(PanelBulletin, "LabelOrientation", Traduire("EcnAffBulletinOrientation", "Orientation"), 13);
  PanelOrientation = PanneauBulletin(PanelBulletin, "PanelOrientation");
  ListeOrientation = NouvelleListe(PanelOrientation, "ListeOrientation");
  LabelApprGenerales =
      EtiquetteBulletin(PanelBulletin, "LabelApprGenerales", Traduire("EcnAffBulletinAppreciationsGenerales", "Appréciations générales"), 13);
  PanelAppreciationsGenerales = PanneauBulletin(PanelBulletin, "PanelAppreciationsGenerales");
  ListeAppreciationsGenerales = NouvelleListe(PanelAppreciationsGenerales, "ListeAppreciationsGenerales");

  // The lists walk the model's rows themselves while they paint, the current records kept.
  BulletinEleve->SurSauverPointeurs = [this](TVekSortedStringList*) { SauverPointeurs(); };
  BulletinEleve->SurRestaurerPointeurs = [this](TVekSortedStringList*) { RestaurerPointeurs(); };
  // The walk asks for a cell and gets back whether the model has a row there. The answer is also
  // kept in LigneAtteinte, which the cell painters test before reading the current record.
  BulletinEleve->SurAccederAuPremier = [this](TVekSortedStringList*, TListCoord Cellule) {
    LigneAtteinte = AllerLigneGrille(BulletinEleve->Liste(), Cellule.Y);
    return LigneAtteinte;
  };
  // The same handler serves for the next row, because it positions from the cell's own row number
  // and does not depend on where the previous step ended.
  BulletinEleve->SurAvancer = BulletinEleve->SurAccederAuPremier;
  // The two council lists share these handlers; l is captured by value, and comparing it with
  // ListeOrientation tells which kind of entry to look up.
  for (TVekSortedStringList* l : {ListeOrientation, ListeAppreciationsGenerales}) {
    l->SurSauverPointeurs = [this](TVekSortedStringList*) { SauverPointeurs(); };
    l->SurRestaurerPointeurs = [this](TVekSortedStringList*) { RestaurerPointeurs(); };
    l->SurAccederAuPremier = [this, l](TVekSortedStringList*, TListCoord Cellule) {
      EntreeAtteinte = AllerEntree(l == ListeOrientation, l->Liste(), Cellule.Y);
      return EntreeAtteinte;
    };
    l->SurAvancer = l->SurAccederAuPremier;
  }
  // The selected row becomes current; the council lists lose their selection.
  BulletinEleve->SurSelection = [this](TVekSortedStringList* L) {
    // LigneSelectionnee(1) counts data rows from 1, while the grid counts its header too: with one
    // fixed row, the first data row gives 1 + 1 - 1 = grid row 1.
    if (L->NombreLignesSelectionnees() > 0)
      AllerLigneGrille(L->Liste(), static_cast<int32_t>(L->LigneSelectionnee(1)) + L->Liste()->FixedRows() - 1);
    ListeOrientation->ViderSelection();
    ListeAppreciationsGenerales->ViderSelection();
  };
  // The grid's deletion: every teacher comment of the row's service, with the typing's rights.
  BulletinEleve->SurSuppression = [this](TVekSortedStringList* L) {
    if (L->NombreLignesSelectionnees() == 0) return;
    // Finding the card's student moves the student table; the guard puts it back on whichever
    // return is taken.
    GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
    if (!EleveDuBulletin(EleveBulletin)) return;
    if (!AllerLigneGrille(L->Liste(), static_cast<int32_t>(L->LigneSelectionnee(1)) + L->Liste()->FixedRows() - 1)) return;
    const uint32_t service = static_cast<uint32_t>(AffichageBulletinCourant->LignesBulletin->Service);
    // The message about the closed period is given to users who have the right to type. For the
    // others the call goes on, and the result of the deletion below decides whether anything
    // changed.
    if (SaisieAppreciationsProfesseursAutorisee() && RefuserSiCloturee()) return;
    // The whole card is recomputed after a deletion, and left as it is for any other result.
    if (SupprimerAppreciationsServiceBulletin(service) == AppreciationEnregistree) RafraichirAffichageBulletin();
  };
  for (TVekSortedStringList* l : {ListeOrientation, ListeAppreciationsGenerales})
    l->SurSelection = [this, l](TVekSortedStringList*) {
      BulletinEleve->ViderSelection();
      // A selection in the orientation list is kept while the assistant is active, and for
      // ProfesseurCourant above 1 the council typing right is needed as well. Otherwise it is
      // cleared at once.
      if (l == ListeOrientation &&
          (!AssistantSaisieActif || (ProfesseurCourant > 1 && !SaisieAppreciationsConseilAutorisee())))
        ListeOrientation->ViderSelection();
    };
  PanelBulletin->OnPreResize = [this](TVekCustomPanel*) { PanelBulletinPreResize(); };
}

// Pushes both record numbers as a pair, with 0 for a table that does not exist. As Pointeurs is a
// stack, a walk started inside another one gets its own pair back, provided that saves and
// restores are matched.
void TFicheAffichageBulletin::SauverPointeurs() {
  TypeAffichageBulletin* a = AffichageBulletinCourant;
  Pointeurs.push_back({a != nullptr && a->LignesBulletin != nullptr ? NumeroEnregistrement(a->LignesBulletin) : 0,
                       a != nullptr && a->AppreciationsGeneralesBulletin != nullptr
                           ? NumeroEnregistrement(a->AppreciationsGeneralesBulletin)
                           : 0});
}

void TFicheAffichageBulletin::RestaurerPointeurs() {
  if (Pointeurs.empty()) return;
  const auto [ligne, entree] = Pointeurs.back();
  Pointeurs.pop_back();
  // The walk is over: the flags fall before the model is tested, so they are cleared even when no
  // model is current any more.
  LigneAtteinte = EntreeAtteinte = false;
  TypeAffichageBulletin* a = AffichageBulletinCourant;
  if (a == nullptr) return;
  // 0 was stored when there was no current record, so there is nothing to go back to and the table
  // is left where it is.
  if (a->LignesBulletin != nullptr && ligne != 0) AllerAEnregistrement(a->LignesBulletin, ligne);
  if (a->AppreciationsGeneralesBulletin != nullptr && entree != 0) AllerAEnregistrement(a->AppreciationsGeneralesBulletin, entree);
}

TFicheAffichageBulletin::~TFicheAffichageBulletin() {
  // ViderAffichageBulletin takes no argument, so the guard makes this form's own model the current
  // one while it is emptied.
  GardeAffichageBulletin garde(&Affichage);
  ViderAffichageBulletin();
}

// Replaces the columns of all three lists. When it returns early they have none, which is why
// other methods test NombreColonnes before they address a column by name.
void TFicheAffichageBulletin::DefinirColonnes() {
  BulletinEleve->ViderColonnes();
  ListeAppreciationsGenerales->ViderColonnes();
  ListeOrientation->ViderColonnes();
  if (!ClassesOuGroupes()) return;
  // Captures the text by value, as the painter is called long after this method has returned.
  auto titre = [](const QString& T) {
    return [T](TVekStringList* L, int32_t c, int32_t r, QRect& R, TListVekDrawState e) {
      if (QPainter* p = L->Canvas()) TitreSimple(L, c, r, R, e, T, p);
    };
  };
  auto titreMoyenne = [](QString Bande, QString Propre, bool Premiere) {
    return [=](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
      if (QPainter* p = L->Canvas()) TitreMoyenne(p, R, Bande, Propre, Premiere);
    };
  };
  // The widths given here are starting values; FixerLargeursColonnes replaces them according to
  // the screen class.
  BulletinEleve->AjouterColonne(ColMatiere, 120, titre(Traduire("EcnAffBulletinDisciplines", "Disciplines")), nullptr, DessinerMatiere,
                                nullptr, QString());
  BulletinEleve->AjouterColonne(ColCoeff, 50, titre(Traduire("EcnAffBulletinCoeff", "Coeff.")), nullptr,
                                DessinNumerique(TexteCoeffBulletin), nullptr, QString());
  BulletinEleve->AjouterColonne(ColNbDevoirs, 50, titre(Traduire("EcnAffBulletinNbNotes", "Nb Notes")), nullptr,
                                DessinNumerique(TexteNbDevoirsBulletin), nullptr, QString());
  const QString eleve = Traduire("EcnAffBulletinEleve", "Elève"), classe = Traduire("EcnAffBulletinClasse", "Classe");
  BulletinEleve->AjouterColonne(ColMoyEleve, 50, titreMoyenne(eleve, QStringLiteral("Moy"), true), nullptr,
                                DessinNumerique(TexteMoyenneEleveBulletin), nullptr, QString());
  BulletinEleve->AjouterColonne(ColMoyClasse, 50, titreMoyenne(classe, QStringLiteral("Moy"), false), nullptr,
                                DessinNumerique(TexteMoyenneClasseBulletin), nullptr, QString());
  BulletinEleve->AjouterColonne(ColMoyInf, 50, titreMoyenne(QString(), QStringLiteral("M-"), false), nullptr,
                                DessinNumerique(TexteMoyenneInfBulletin), nullptr, QString());
  BulletinEleve->AjouterColonne(ColMoySup, 50, titreMoyenne(QString(), QStringLiteral("M+"), false), nullptr,
                                DessinNumerique(TexteMoyenneSupBulletin), nullptr, QString());
  static const char* const Obs[3] = {"Obs A : ", "Obs B : ", "Obs C : "};
  for (int k = 1; k <= 3; ++k) {
    BulletinEleve->AjouterColonne(
        ColAppreciation(k), 100,
        [k](TVekStringList* L, int32_t c, int32_t r, QRect& R, TListVekDrawState e) {
          if (QPainter* p = L->Canvas())
            TitreSimple(L, c, r, R, e, QString::fromLatin1(Obs[k - 1]) + LibelleRubriqueProfesseur(k), p);
        },
        nullptr,
        [this, k](TVekStringList* L, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState Etat) {
          QPainter* p = L->Canvas();
          if (p == nullptr || !LigneAtteinte) return;
          // ColonneAssistant and LigneAssistant name the cell being filled through the assistant
          // and are -1 otherwise, which matches no cell.
          Fond(p, R, Etat, ACol == ColonneAssistant && ARow == LigneAssistant ? QColor(Qt::yellow) : QColor(Qt::white));
          // The broken lines of a comment are kept outside the record, under the row's record
          // number, with one list for each teacher rubric. A row with no entry counts zero lines
          // and shows an empty cell.
          const auto it = AffichageBulletinCourant->LignesAppreciations.find(NumeroEnregistrement(AffichageBulletinCourant->LignesBulletin));
          const int n = it != AffichageBulletinCourant->LignesAppreciations.end() ? it->second[static_cast<std::size_t>(k - 1)].size() : 0;
          for (int i = 1; i <= n; ++i) {
            QString t;
            TexteLigneAppreciationBulletin(k, i, t);
            Ecrire(p, RectLigne(R, i - 1), t, MesuresBulletin.ClasseLargeur >= 4 ? 16 : 14, false, Qt::AlignLeft);
          }
        },
        [this, k](TVekStringList*, int32_t ACol, int32_t ARow, int32_t&, bool& Continuer) {
          EditerAppreciation(k, ACol, ARow, Continuer);
        },
        QString());
  }
  BulletinEleve->Liste()->ReconstruireColonnes();
  // The council lists get columns for a class alone; with a group they stay empty while the grid
  // is complete.
  if (ListeRessourceCourante != 3) return;
  for (bool orientation : {false, true}) {
    TVekSortedStringList* liste = orientation ? ListeOrientation : ListeAppreciationsGenerales;
    liste->AjouterColonne(
        QStringLiteral("1"), 125, nullptr, nullptr,
        [orientation](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
          QPainter* p = L->Canvas();
          if (p == nullptr || !EntreeAtteinte) return;
          Fond(p, R, Etat, CouleurQt(clBtnFace));
          const int32_t r = AffichageBulletinCourant->AppreciationsGeneralesBulletin->Rubrique;
          // Rubrics run from 1 to 6 and index the array from 0; any other number leaves just the
          // background.
          if (r < 1 || r > 6) return;
          const QString libelle = AffichageBulletinCourant->RubriquesConseil[r - 1].Libelle.EnQString();
          const QRect cadre = R.adjusted(2, 0, -2, 0);
          constexpr int Drapeaux = Qt::AlignCenter | Qt::TextWordWrap;
          // The rubric's name stays inside its row: a long one on a low row is written smaller.
          QFont f(QStringLiteral("Arial"));
          f.setBold(true);
          // Tries 15 pixels and goes down one at a time until the wrapped name fits in both height
          // and width. The loop ends at 7, which is used even if the name is still too large, so
          // it cannot run on.
          int taille = 15;
          for (f.setPixelSize(taille); taille > 7; f.setPixelSize(--taille)) {
            const QRect besoin = QFontMetrics(f).boundingRect(cadre, Drapeaux, libelle);
            if (besoin.height() <= cadre.height() && besoin.width() <= cadre.width()) break;
          }
          p->setFont(f);
          p->setPen(Qt::black);
          EcrireTexteAligne(*p, cadre, Drapeaux, libelle);
        },
        nullptr, QString());
    liste->AjouterColonne(
        QStringLiteral("2"), 608, nullptr, nullptr,
        [orientation](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
          QPainter* p = L->Canvas();
          if (p == nullptr || !EntreeAtteinte) return;
          Fond(p, R, Etat);
          // Council texts use the same scheme as the teacher comments: lines kept by the entry's
          // record number, and no lines when it has none.
          const auto it = AffichageBulletinCourant->LignesTexte.find(NumeroEnregistrement(AffichageBulletinCourant->AppreciationsGeneralesBulletin));
          const int n = it != AffichageBulletinCourant->LignesTexte.end() ? it->second.size() : 0;
          for (int i = 1; i <= n; ++i) {
            QString t;
            TexteLigneAppreciationGeneraleBulletin(i, t);
            Ecrire(p, RectLigne(R, i - 1), t, MesuresBulletin.ClasseLargeur >= 4 ? 16 : 14, false, Qt::AlignLeft);
          }
        },
        [this, liste, orientation](TVekStringList*, int32_t ACol, int32_t ARow, int32_t&, bool& Continuer) {
          EditerAppreciationGenerale(liste, orientation, ACol, ARow, Continuer);
        },
        QString());
    // These lists have no header, so grid row 0 is the first entry; AllerEntree subtracts this
    // count and follows by itself.
    liste->Liste()->SetFixedRows(0);
    liste->Liste()->ReconstruireColonnes();
  }
}

void TFicheAffichageBulletin::FixerLargeursColonnes() {
  // The classes are held within 1 to 4 before the widths are computed. The painters read
  // ClasseLargeur from here as well, to choose 16 pixel text at class 4 and 14 below.
  MesuresBulletin.ClasseLargeur = std::clamp(ClasseLargeurEcran, 1, 4);
  MesuresBulletin.ClasseHauteur = std::clamp(ClasseHauteurEcran, 1, 4);
  const LargeursBulletin l = CalculerLargeursBulletin(MesuresBulletin.ClasseLargeur);
  if (BulletinEleve->NombreColonnes() > 0) {
    BulletinEleve->FixerLargeurColonneNommee(ColMatiere, l.Matiere);
    for (const QString& c : {ColCoeff, ColNbDevoirs, ColMoyEleve, ColMoyClasse, ColMoyInf, ColMoySup})
      BulletinEleve->FixerLargeurColonneNommee(c, l.Numerique);
    // A comment column whose computed width is 0 is skipped and keeps the width it had.
    for (int k = 1; k <= 3; ++k)
      if (l.Appreciations[static_cast<std::size_t>(k - 1)] > 0)
        BulletinEleve->FixerLargeurColonneNommee(ColAppreciation(k), l.Appreciations[static_cast<std::size_t>(k - 1)]);
  }
  for (TVekSortedStringList* liste : {ListeAppreciationsGenerales, ListeOrientation})
    if (liste->NombreColonnes() > 0) {
      liste->FixerLargeurColonneNommee(QStringLiteral("1"), l.Rubrique);
      liste->FixerLargeurColonneNommee(QStringLiteral("2"), l.Texte);
    }
}

// Sets the row counts and heights of the three lists from the model. It needs
// AffichageBulletinCourant to be this form's model, since Entrees reads that pointer, and it moves
// the current records, so a caller that needs one must keep its number.
void TFicheAffichageBulletin::FixerHauteursLignes() {
  TVekStringList* L = BulletinEleve->Liste();
  const int32_t h = HauteurLigne();
  L->SetRowHeights(0, 3 * h);
  // Without a model table the count is 0 and the grid is emptied down to its header.
  const uint32_t n = Affichage.LignesBulletin != nullptr ? NombreEnregistrements(Affichage.LignesBulletin) : 0;
  BulletinEleve->FixerNombreLignes(static_cast<int32_t>(n), 0);
  for (uint32_t i = 1; i <= n; ++i) {
    AllerAPosition(Affichage.LignesBulletin, 1, i);
    // The model gives a number of text lines: 4 lines of 18 pixels make a row of 4 * 18 + 4 = 76.
    // Position i goes to grid row i - 1 plus the fixed rows, which undoes the conversion in
    // AllerLigneGrille.
    if (StatutTable > 0) L->SetRowHeights(static_cast<int32_t>(i) - 1 + L->FixedRows(), Affichage.LignesBulletin->NombreLignes * h + 4);
  }
  for (bool orientation : {false, true}) {
    TVekSortedStringList* liste = orientation ? ListeOrientation : ListeAppreciationsGenerales;
    const std::vector<uint32_t> v = Entrees(orientation);
    liste->FixerNombreLignes(static_cast<int32_t>(v.size()), 0);
    for (std::size_t i = 0; i < v.size(); ++i) {
      AllerAEnregistrement(Affichage.AppreciationsGeneralesBulletin, v[i]);
      // Unlike the rows of the main grid, an entry stores its height ready in pixels.
      liste->Liste()->SetRowHeights(static_cast<int32_t>(i) + liste->Liste()->FixedRows(), Affichage.AppreciationsGeneralesBulletin->Hauteur);
    }
  }
  L->InvaliderListe();
}

// Leaves the title bar alone, which then carries a message such as the request to select a
// student. RafraichirAffichageBulletin shows the parts again one by one, so a control added to
// this list must be shown again there.
void TFicheAffichageBulletin::MasquerBulletin(const QString& Titre) {
  for (QWidget* w : std::initializer_list<QWidget*>{PanelFenetreBulletin, PanelAppreciationsGenerales, PanelMoyenne, PanelAbsence,
                                                    PanelRetard, LabelOrientation, LabelApprGenerales, PanelOrientation})
    w->hide();
  PanelTitreBulletin->SetCaption(Titre);
}

void TFicheAffichageBulletin::PanelBulletinPreResize() {
  MemoAppreciation->hide();
  FixerLargeursColonnes();
  const int32_t largeur = PanelBulletin->width(), hauteur = PanelBulletin->height();
  PanelTitreBulletin->setGeometry(0, 0, largeur, 20);
  // The grid is as wide as its visible columns plus the scroll bar, and is cut to the panel's
  // width less the margins if that is smaller.
  const int32_t grille = BulletinEleve->LargeurTotale() + LargeurDefilement + 4;
  // Asks whether the panel would show if its parent did, so the layout is also right while the
  // whole card is still hidden.
  const bool orientation = PanelOrientation->isVisibleTo(PanelBulletin);
  // The grid takes the height left by the fixed parts. With a panel of 700 pixels and no
  // orientation it gets 700 - 20 - 85 - 22 - 32 - 20 = 521; the orientation list and its label
  // take 95 more, leaving 426. A small panel gives 0, not a negative height.
  const int32_t hautGrille =
      std::max(0, hauteur - 20 - 85 - 22 - (orientation ? 75 + 20 : 0) - 32 - 20);
  PanelFenetreBulletin->setGeometry(4, 28, std::min(grille, std::max(0, largeur - 8)), hautGrille);
  BulletinEleve->setGeometry(0, 0, PanelFenetreBulletin->width(), PanelFenetreBulletin->height());
  int32_t y = 28 + hautGrille + 4;
  TVekStringList* L = BulletinEleve->Liste();
  // Column positions count from the grid's left edge, and adding that edge's 4 pixels turns them
  // into positions in PanelBulletin.
  auto x = [&](const QString& Nom) { return 4 + L->XColonneNommee(Nom); };
  const int32_t xMatiere = x(ColMatiere), xEleve = x(ColMoyEleve), xClasse = x(ColMoyClasse);
  const int32_t finClasse = xClasse + BulletinEleve->LargeurColonneNommee(ColMoyClasse);
  if (PanelMoyenne->isVisibleTo(PanelBulletin)) {
    PanelMoyenne->setGeometry(xMatiere, y, std::max(0, finClasse - xMatiere), 22);
    // The children of PanelMoyenne are placed relative to it, hence the subtraction of xMatiere;
    // the two averages end up exactly under their own columns.
    Label1->setGeometry(0, 0, std::max(0, xEleve - xMatiere), 22);
    Panel1->setGeometry(xEleve - xMatiere, 0, BulletinEleve->LargeurColonneNommee(ColMoyEleve), 22);
    Panel2->setGeometry(xClasse - xMatiere, 0, BulletinEleve->LargeurColonneNommee(ColMoyClasse), 22);
    PanelAbsence->setGeometry(finClasse + 4, y, 220, 22);
  } else {
    // When the average is hidden, the absences move into its place at the left.
    PanelAbsence->setGeometry(xMatiere, y, 220, 22);
  }
  Label2->setGeometry(0, 0, 170, 22);
  Panel4->setGeometry(170, 0, 50, 22);
  y += 22 + 2;
  // Both council lists get the same widths in FixerLargeursColonnes, so the general one is
  // measured for the two.
  const int32_t listes = ListeAppreciationsGenerales->LargeurTotale() + LargeurDefilement + 4;
  if (orientation) {
    LabelOrientation->setGeometry(4, y, 200, 18);
    y += 18;
    PanelOrientation->setGeometry(4, y, std::min(listes, std::max(0, largeur - 8)), 75);
    ListeOrientation->setGeometry(0, 0, PanelOrientation->width(), 75);
    y += 75;
  }
  LabelApprGenerales->setGeometry(4, y, 250, 18);
  y += 18;
  PanelAppreciationsGenerales->setGeometry(4, y, std::min(listes, std::max(0, largeur - 8)), 85);
  ListeAppreciationsGenerales->setGeometry(0, 0, PanelAppreciationsGenerales->width(), 85);
}

void TFicheAffichageBulletin::EditerAppreciation(int32_t k, int32_t ACol, int32_t ARow, bool& Continuer) {
  // Set before the first test, so the grid gets the same answer on every way out, including
  // refusals.
  Continuer = false;
  TVekStringList* L = BulletinEleve->Liste();
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  if (!EleveDuBulletin(EleveBulletin)) return;
  const QString eleve = TableEleves->Nom.EnQString() + u' ' + TableEleves->Prenoms.EnQString();
  if (!AllerLigneGrille(L, ARow) || !SaisieAppreciationsProfesseursAutorisee()) return;
  if (RefuserSiCloturee()) return;
  // The row is kept by number, because the current record may have moved by the time the text is
  // stored; the recalculation at the end goes back to it.
  const uint32_t ligne = NumeroEnregistrement(Affichage.LignesBulletin);
  const uint32_t service = static_cast<uint32_t>(Affichage.LignesBulletin->Service);
  const int32_t limite = LongueurMaxAppreciation();
  // A stored text longer than the present limit is cut before editing, so the cell starts with a
  // text it can accept.
  QString texte = AppreciationBulletin(service, static_cast<uint32_t>(k)).left(limite);
  bool valide = false;
  if (AssistantSaisieActif) {
    ColonneAssistant = ACol;
    LigneAssistant = ARow;
    // Repaints the cell at once, so that it is yellow while the assistant is open.
    L->InvaliderCellule(ACol, ARow);
    const OrigineBulletin origine = OrigineAssistant(*this);
    const ResultatAssistant r = LancerAssistantAppreciation(k, texte, &origine, L, eleve);
    // The assistant has three outcomes: AssistantSaisir goes on with typing in the cell,
    // AssistantValide takes the text as it is, and any other answer drops the change.
    if (r == AssistantSaisir) valide = SaisirTexteCellule(L, ACol, ARow, static_cast<uint16_t>(limite), false, true, texte);
    else valide = r == AssistantValide;
    ColonneAssistant = LigneAssistant = -1;
  } else {
    valide = SaisirTexteCellule(L, ACol, ARow, static_cast<uint16_t>(limite), false, true, texte);
  }
  // Comes before the test on valide, so the yellow mark disappears after a cancelled edit too.
  L->InvaliderListe();
  if (!valide) return;
  const ResultatAppreciationBulletin r = EnregistrerAppreciationBulletin(service, static_cast<uint32_t>(k), texte, limite);
  // The period is also checked when the text is stored, and this result calls the same message as
  // the test made before editing.
  if (r == AppreciationPeriodeCloturee) {
    RefuserSiCloturee();
    return;
  }
  if (r != AppreciationEnregistree) return;
  // From here the model changes: the edited row is made current again and recomputed alone, then
  // the heights are set afresh, as the new text may break into a different number of lines.
  GardeAffichageBulletin garde(&Affichage);
  AllerAEnregistrement(Affichage.LignesBulletin, ligne);
  RecalculerLigneBulletin();
  FixerHauteursLignes();
}

void TFicheAffichageBulletin::EditerAppreciationGenerale(TVekSortedStringList* Liste, bool Orientation, int32_t ACol,
                                                         int32_t ARow, bool& Continuer) {
  Continuer = false;
  TVekStringList* L = Liste->Liste();
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  if (!EleveDuBulletin(EleveBulletin)) return;
  const QString eleve = TableEleves->Nom.EnQString() + u' ' + TableEleves->Prenoms.EnQString();
  // Here the council right is required, where EditerAppreciation asks for the teachers' one.
  if (!AllerEntree(Orientation, L, ARow) || !SaisieAppreciationsConseilAutorisee()) return;
  if (RefuserSiCloturee()) return;
  const uint32_t entree = NumeroEnregistrement(Affichage.AppreciationsGeneralesBulletin);
  const int32_t rubrique = Affichage.AppreciationsGeneralesBulletin->Rubrique;
  const int32_t limite = LongueurMaxAppreciationGenerale(rubrique);
  // Council comments are read and stored under service 0 with the rubric's own number; teacher
  // comments use the row's service and rubrics 1 to 3.
  QString texte = AppreciationBulletin(0, static_cast<uint32_t>(rubrique)).left(limite);
  bool valide = false;
  // The assistant is used for the orientation rubrics; a general comment is typed directly in its
  // cell.
  if (Orientation && AssistantSaisieActif) {
    const OrigineBulletin origine = OrigineAssistant(*this);
    const ResultatAssistant r = LancerAssistantAppreciation(rubrique, texte, &origine, L, eleve);
    if (r == AssistantSaisir) valide = SaisirTexteCellule(L, ACol, ARow, static_cast<uint16_t>(limite), false, true, texte);
    else valide = r == AssistantValide;
  } else {
    valide = SaisirTexteCellule(L, ACol, ARow, static_cast<uint16_t>(limite), false, true, texte);
  }
  if (!valide) return;
  const ResultatAppreciationBulletin r = EnregistrerAppreciationBulletin(0, static_cast<uint32_t>(rubrique), texte, limite);
  if (r == AppreciationPeriodeCloturee) {
    RefuserSiCloturee();
    return;
  }
  if (r != AppreciationEnregistree) return;
  QStringList lignes;
  // The new text is measured and its height and lines are put into the model by hand, so the card
  // need not be recomputed. Both must be replaced together, or the row height would no longer fit
  // the lines painted in it.
  const int32_t hauteur = MesurerAppreciationGeneraleBulletin(rubrique, &lignes);
  // Goes back to the edited entry before writing, so that the new height lands in the right
  // record.
  AllerAEnregistrement(Affichage.AppreciationsGeneralesBulletin, entree);
  Affichage.AppreciationsGeneralesBulletin->Hauteur = hauteur;
  ModifierEnregistrement(Affichage.AppreciationsGeneralesBulletin);
  Affichage.LignesTexte[entree] = lignes;
  FixerHauteursLignes();
}

void AfficherAffichageBulletin(QWidget* Hote) {
  if (AffichageBulletinAffiche) return;
  // A form hidden shortly before may still be waiting for its deferred release. If that release
  // can be cancelled, the old form is deleted here, before the global pointer takes the new one.
  if (FicheAffichageBulletin != nullptr && AnnulerLiberationFiche(FicheAffichageBulletin)) {
    delete FicheAffichageBulletin;
    FicheAffichageBulletin = nullptr;
  }
  // Has to be set before the refresh at the end, which returns at once while the flag is false.
  AffichageBulletinAffiche = true;
  FicheAffichageBulletin = new TFicheAffichageBulletin;
  TFicheAffichageBulletin* f = FicheAffichageBulletin;
  AncrerDansHote(f->PanelBulletin, Hote);
  f->DefinirColonnes();
  f->MasquerBulletin(Traduire("EcnBulletinsLesBulletins", "Les bulletins"));
  f->PanelBulletin->show();
  if (ClassesOuGroupes()) AfficherListeElevesSelection(Hote);
  // The model and the service list become current before the first refresh, because the painters
  // and Entrees reach the data through these global pointers.
  AffichageBulletinCourant = &f->Affichage;
  ListeServicesCourante = &ListeServicesEcran;
  RafraichissementBulletin = RafraichirAffichageBulletin;
  RafraichirListeElevesSelection(true);
  RafraichirAffichageBulletin();
}

void MasquerAffichageBulletin() {
  TFicheAffichageBulletin* f = FicheAffichageBulletin;
  if (!AffichageBulletinAffiche || f == nullptr) return;
  // Detached first, so that no refresh can come through this hook while the data below is being
  // emptied.
  RafraichissementBulletin = nullptr;
  {
    // The inner blocks end both guards before the global pointers are set to null, so that a guard
    // leaving its scope cannot put an old pointer back.
    GardeAffichageBulletin garde(&f->Affichage);
    ViderAffichageBulletin();
  }
  {
    GardeListeServices garde(&ListeServicesEcran);
    ViderListeServices();
  }
  AffichageBulletinCourant = nullptr;
  ListeServicesCourante = nullptr;
  MasquerListeElevesSelection();
  f->PanelBulletin->hide();
  // The panel leaves the host and returns to its form, so it is destroyed with the form and not
  // with the host window.
  f->PanelBulletin->setParent(f);
  AffichageBulletinAffiche = false;
  // The form is still there when this returns; if the view is opened again first,
  // AfficherAffichageBulletin cancels the release and deletes the form itself.
  LibererFicheDifferee(FicheAffichageBulletin, &FicheAffichageBulletin);
}

void RetaillerAffichageBulletin() {
  TFicheAffichageBulletin* f = FicheAffichageBulletin;
  if (!AffichageBulletinAffiche || f == nullptr) return;
  const LargeursBulletin l = CalculerLargeursBulletin(std::clamp(ClasseLargeurEcran, 1, 4));
  // The docked lists take only the width the card leaves them.
  AppliquerRegleDisposition(l.Panneau);
  // The card is held against the right edge: in a client area 1280 wide, a panel of 900 starts at
  // 380. If it is wider than the area it starts at 0.
  f->PanelBulletin->setGeometry(std::max(0, LargeurClient - l.Panneau), 30, l.Panneau, std::max(0, HauteurUtile - 30));
  RetaillerListeRessource();
  RetaillerListeElevesSelection();
  // Called directly, so the inside is laid out again even when the panel's own size has not
  // changed.
  f->PanelBulletinPreResize();
}

void RafraichirAffichageBulletin() {
  TFicheAffichageBulletin* f = FicheAffichageBulletin;
  if (!AffichageBulletinAffiche || f == nullptr) return;
  // The student table is moved to the selected student below; the guard gives the rest of the
  // program its position back.
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  // For list 5 the test on a selected class or group is skipped and the selected student alone
  // decides.
  if (ListeRessourceCourante != 5 && DescripteursListesRessources[ListeRessourceCourante].Selection.Nombre == 0) {
    f->MasquerBulletin(Traduire("EcnAffBulletinSelectionnez", "Sélectionnez") + u' ' +
                       (ListeRessourceCourante == 4 ? Traduire("EcnAffBulletinUnGroupe", "un groupe")
                                                    : Traduire("EcnAffBulletinUneClasse", "une classe")));
    f->EleveBulletin = 0;
    return;
  }
  // A student list that is absent or not shown counts as no selection, which leads to the message
  // asking for a student.
  const int32_t choisis = FicheListeElevesSelection != nullptr && ListeElevesSelectionAffichee
                              ? static_cast<int32_t>(FicheListeElevesSelection->ListeElevesSelection->NombreLignesSelectionnees())
                              : 0;
  // The count itself is passed on, 3 when three students are selected, and the record this makes
  // current is the card's student.
  if (choisis == 0 || !PositionnerEleveSelection(choisis)) {
    f->EleveBulletin = 0;
    f->MasquerBulletin(Traduire("EcnAffBulletinSelectionnezEleve", "Sélectionnez un élève"));
    return;
  }
  GardeAffichageBulletin gardeAffichage(&f->Affichage);
  GardeListeServices gardeListe(&ListeServicesEcran);
  // The name is copied and the record number taken before the calculation, which moves current
  // records; the title at the end still needs both.
  const TypeEleve eleve = *TableEleves;
  f->EleveBulletin = NumeroEnregistrement(TableEleves);
  f->PanelFenetreBulletin->show();
  f->PanelAppreciationsGenerales->show();
  f->LabelApprGenerales->show();
  CalculerBulletinEleve(0);
  // The student's class and template are current now.
  const TypeBulletin b = TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 ? *TableBulletins : TypeBulletin{};
  if (f->BulletinEleve->NombreColonnes() > 0) {
    f->BulletinEleve->AfficherColonneNommee(ColCoeff, b.AfficherCoefficients != 0);
    f->BulletinEleve->AfficherColonneNommee(ColNbDevoirs, b.AfficherNombreDevoirs != 0);
    f->BulletinEleve->AfficherColonneNommee(ColMoyInf, b.AfficherMoyennesInfSup != 0);
    f->BulletinEleve->AfficherColonneNommee(ColMoySup, b.AfficherMoyennesInfSup != 0);
    // A comment column shows when its rubric exists in the template and is marked as displayed:
    // with two teacher rubrics, the third column is hidden whatever its mark says.
    for (int k = 1; k <= 3; ++k)
      f->BulletinEleve->AfficherColonneNommee(ColAppreciation(k), k <= b.NombreRubriquesProfesseurs && b.RubriquesProfesseurs[k - 1].Affichee == 1);
  }
  f->PanelMoyenne->setVisible(b.AfficherMoyenneGenerale != 0);
  f->PanelAbsence->setVisible(b.AfficherAbsences != 0);
  // Visibility comes first, then widths, then heights: the final layout adds up the visible
  // columns and asks which panels are shown, so it must run after all of them.
  f->FixerLargeursColonnes();
  f->FixerHauteursLignes();
  const bool orientation = f->Affichage.NombreRubriquesOrientationAffichees > 0;
  f->PanelOrientation->setVisible(orientation);
  f->LabelOrientation->setVisible(orientation);
  QString t;
  TexteMoyenneGeneraleEleveBulletin(t);
  f->Panel1->SetCaption(t);
  TexteMoyenneGeneraleClasseBulletin(t);
  f->Panel2->SetCaption(t);
  TexteAbsencesBulletin(t);
  f->Panel4->SetCaption(t);
  f->PanelBulletinPreResize();
  QString titre = Traduire("EcnAffBulletinTitre", "Bulletin de") + u' ' + eleve.Nom.EnQString();
  // The space is added together with the first names, so a student without any gets no trailing
  // blank in the title.
  if (eleve.Prenoms.Longueur != 0) titre += u' ' + eleve.Prenoms.EnQString();
  titre = AvecDistinctionEleve(titre, f->EleveBulletin);
  f->PanelTitreBulletin->SetCaption(titre);
}
