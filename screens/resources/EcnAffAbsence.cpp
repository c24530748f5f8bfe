/*
 * Lists the absences of the selected student and, unless a teacher is using the program, lets the
 * user create, change and delete them. RafraichirListeAbsences fills TableAffichageAbsences, and
 * the painters read it by row. The editors share AbsenceSaisie: on the creation row the cells
 * gather dates and times there until EditerMotif creates the absence, while on an existing row
 * each editor stores its change at once and refreshes the list. AfficherAbsencesEleve makes the
 * form and docks its panel; MasquerAbsencesEleve undoes this and releases the form later.
 */
#include "EcnAffAbsence.h"

#include "AjustementTexte.h"

#include "EcnChoixDate.h"
#include "EcnInactivite.h"
#include "EcnLstEleve.h"
#include "EcnLstSelection.h"
#include "EcnMotifDAbsence.h"
#include "EcnParametre.h"
#include "EcnSequence.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalAffAbsence.h"
#include "KalEleve.h"
#include "KalJourFerie.h"
#include "KalMotifDAbsence.h"
#include "KalProfesseur.h"
#include "KalSequenceAbsence.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Turns a layout class into an array index from 0 to 3, with classes outside 1 to 4 brought to the
// nearest end.
int32_t Classe(int32_t c) { return std::clamp(c, 1, 4) - 1; }

constexpr std::array<int32_t, 4> LargeursDates = {60, 60, 90, 100};
constexpr std::array<int32_t, 4> LargeursHeures = {20, 20, 60, 60};
constexpr std::array<int32_t, 4> LargeursMotif = {60, 80, 100, 139};
constexpr std::array<int32_t, 4> LargeursDemiJournees = {60, 80, 80, 100};
// Indexed by the height class, unlike the neighbouring arrays, which go by the width class.
constexpr std::array<int32_t, 4> HauteursLignes = {16, 17, 18, 19};
// Point sizes used when PetitesPolices is set; PolicesGrandes serves otherwise, with smaller
// numbers.
constexpr std::array<int32_t, 4> PolicesPetites = {8, 8, 8, 9};
constexpr std::array<int32_t, 4> PolicesGrandes = {6, 7, 7, 7};

// When true, the list is for reading: DefinirColonnesAbsences then leaves out the editors, the
// creation row and deletion.
bool Professeur() { return ProfesseurCourant > 1; }

void Refuser(const QString& Message) {
  QApplication::beep();
  AfficherMessage(true, Message, QString(), GenreAlerte, Boutons({BoutonOK}));
}

void Ecrire(TVekStringList* L, const QRect& R, const QString& T, Qt::Alignment A = Qt::AlignRight) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  // Centring wins over right alignment, and what is neither goes to the left.
  const uint32_t drapeaux = (A & Qt::AlignHCenter) ? DT_CENTER : (A & Qt::AlignRight) ? DT_RIGHT : DT_LEFT;
  EcrireTexteAjuste(*p, R.adjusted(3, 0, -3, 0), T, drapeaux | DT_VCENTER);
}

// The text is captured by value, because the painter is called long after the caller's string is
// gone.
TProcedureDessin Titre(const QString& T) {
  return [T](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    QPainter* p = L->Canvas();
    if (p == nullptr) return;
    QFont f = p->font();
    f.setBold(true);
    p->setFont(f);
    p->setPen(Qt::black);
    Ecrire(L, R, T, Qt::AlignHCenter);
  };
}

bool EnCreation(TVekStringList* L) { return L->OperationEnCours() == OperationCreation; }

// The whole part of a date is the day and the fraction the time, so the fraction is dropped before
// converting. An invalid day gives an empty text.
QString TexteDateJour(TypeDate Date) {
  const QDate d = JoursVersDate(std::floor(Date));
  return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

// The creation row: "Nouveau" until the walk fills it, then the values entered.
TProcedureDessin Creation(int32_t Colonne) {
  return [Colonne](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    QPainter* p = L->Canvas();
    if (p == nullptr || FicheAbsencesEleve == nullptr) return;
    const TypeAbsence& a = FicheAbsencesEleve->AbsenceSaisie;
    // Outside a creation, one cell is enough to invite the user, so the other columns stay empty.
    if (!EnCreation(L)) {
      if (Colonne != 1) return;
      QFont f = p->font();
      f.setBold(true);
      p->setFont(f);
      p->setPen(CouleurQt(clNavy));
      Ecrire(L, R, Traduire("EcnAffAbsencesNouveau", "Nouveau"), Qt::AlignHCenter);
      return;
    }
    p->fillRect(R, Qt::white);
    p->setPen(Qt::black);
    QString t;
    // Column 5 has no text here: choosing the reason is what ends the creation.
    switch (Colonne) {
      case 1: t = TexteDateJour(a.Debut); break;
      case 2: t = TexteHeureMinute(a.Debut); break;
      case 3: t = TexteDateJour(a.Fin); break;
      case 4: t = TexteHeureMinute(a.Fin); break;
      default: break;
    }
    // A start of 0 means that nothing has been entered yet; without this the cells would show day
    // zero as a date.
    if (a.Debut == 0) t.clear();
    Ecrire(L, R, t);
  };
}

// Builds the painter of a data column from a function that turns the current record into text. The
// guard puts the display tables back after each cell, so painting does not disturb the record an
// editor is working on.
TProcedureDessin Donnee(QString (*TexteLigne)(const TypeAffichageAbsence&)) {
  return [TexteLigne](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
    if (FicheAbsencesEleve == nullptr || TableAffichageAbsences == nullptr) return;
    // Grid rows count the fixed ones: with two of them, row 2 is position 1, and the title and
    // creation rows fall below 1.
    const int32_t d = ARow - L->FixedRows() + 1;
    if (d < 1 || d > static_cast<int32_t>(NombreEnregistrements(TableAffichageAbsences))) return;
    GardePosition garde(EmpilerPositionsAffichageAbsences, DepilerPositionsAffichageAbsences);
    AllerAPosition(TableAffichageAbsences, 1, static_cast<uint32_t>(d));
    if (StatutTable <= 0) return;
    if (QPainter* p = L->Canvas()) p->setPen(Qt::black);
    Ecrire(L, R, TexteLigne(*TableAffichageAbsences));
  };
}

// The corner where the dialogs of a row open.
QPoint Coin(TVekStringList* L, int32_t ARow) {
  const QRect r = L->CellRect(L->FixedCols(), ARow);
  return L->mapToGlobal(r.topRight());
}

// Ends the walk from cell to cell, whereas Rester cancels the step but lets the entry go on.
void Stopper(int32_t& Pas, bool& Continuer) {
  Pas = 0;
  Continuer = false;
}

// Stays on the cell after a refusal.
void Rester(int32_t& Pas) { Pas = 0; }

// A date asked for the start or the end; true with a valid day.
bool DemanderDate(TVekStringList* L, int32_t ARow, bool Debut, TypeDate& Jour, bool& Annule) {
  // A false result has two meanings, told apart by Annule: true after a cancelled dialog, where
  // the callers end the entry, and false after a refused date, where they stay on the cell. Jour
  // changes on success and not otherwise.
  Annule = false;
  TypeDate d = std::floor(Jour);
  const QString titre = Debut ? Traduire("EcnAffAbsencesDateDebut", "Date de début d'absence")
                              : Traduire("EcnAffAbsencesDateFin", "Date de fin d'absence");
  if (!ChoisirDate(titre, Coin(L, ARow), d, std::floor(DebutAnneeScolaire), 0)) {
    Annule = true;
    return false;
  }
  const QString refus = ControlerDateAbsence(d, Debut);
  if (!refus.isEmpty()) {
    Refuser(refus);
    return false;
  }
  Jour = d;
  return true;
}

void Rafraichir() {
  if (FicheAbsencesEleve != nullptr) FicheAbsencesEleve->RafraichirListeAbsences();
}

// Edits the start or end day. On the creation row the value goes into AbsenceSaisie and the walk
// moves on; on an existing row it is stored through ModifierDateAbsence and the walk ends.
void EditerDate(TVekStringList* L, int32_t ARow, bool Debut, int32_t& Pas, bool& Continuer) {
  TFicheAbsencesEleve* f = FicheAbsencesEleve;
  if (f == nullptr) return Stopper(Pas, Continuer);
  TypeAbsence& a = f->AbsenceSaisie;
  bool annule = false;
  if (EnCreation(L)) {
    // The start date opens the entry, so it wipes what an abandoned creation may have left and
    // proposes the same day for both ends.
    if (Debut) {
      const TypeDate jour = DateProposeeAbsence(DateVersJours(QDate::currentDate()));
      a = TypeAbsence{};
      a.Debut = jour;
      a.Fin = jour;
      L->InvalidateRow(ARow);
    }
    // The dialog deals with whole days and the fraction is added back afterwards: a bound of
    // 45000.375 moved to day 45003 becomes 45003.375.
    const TypeDate borne = Debut ? a.Debut : a.Fin;
    TypeDate jour = borne;
    if (!DemanderDate(L, ARow, Debut, jour, annule)) return annule ? Stopper(Pas, Continuer) : Rester(Pas);
    // The time of day already chosen is kept.
    const TypeDate nouvelle = jour + (borne - std::floor(borne));
    if (Debut)
      a.Debut = nouvelle;
    else
      a.Fin = nouvelle;
    L->InvalidateRow(ARow);
    // Pas and Continuer keep the values received, so the list goes on to the next cell.
    return;
  }
  const uint32_t absence = f->AbsenceDeLaLigne(ARow);  // AbsenceSaisie now holds the row's absence
  if (absence == 0) return Stopper(Pas, Continuer);
  // Has to come after AbsenceDeLaLigne: a refers to AbsenceSaisie, which held another absence
  // until that call.
  TypeDate jour = Debut ? a.Debut : a.Fin;
  if (!DemanderDate(L, ARow, Debut, jour, annule)) return annule ? Stopper(Pas, Continuer) : Rester(Pas);
  // A refusal here is reported as an end earlier than the start, and the user stays on the cell.
  if (!ModifierDateAbsence(absence, Debut, jour)) {
    Refuser(MessageFinAnterieureAbsence());
    return Rester(Pas);
  }
  Stopper(Pas, Continuer);
  Rafraichir();
}

// Edits a time by choosing a sequence: the start cell takes the beginning of the sequence and the
// end cell its end. Giving up the choice ends the entry.
void EditerSequence(TVekStringList* L, int32_t ARow, bool Debut, int32_t& Pas, bool& Continuer) {
  TFicheAbsencesEleve* f = FicheAbsencesEleve;
  if (f == nullptr) return Stopper(Pas, Continuer);
  TypeAbsence& a = f->AbsenceSaisie;
  if (!SelectionnerSequence(Debut ? 0 : 1)) return Stopper(Pas, Continuer);
  const TypeDate heure = Debut ? TableSequencesAbsence->Debut : TableSequencesAbsence->Fin;
  // Keeps the time of day alone, so the day stored with the sequence has no effect.
  const TypeDate h = heure - std::floor(heure);
  if (EnCreation(L)) {
    if (Debut) {
      a.Debut = std::floor(a.Debut) + h;
      // Choosing a start time also moves the end to the same time on the next day: a start of
      // 45000.375 gives an end of 45001.375. The end cells can then change it.
      a.Fin = a.Debut + 1;
    } else {
      const TypeDate fin = std::floor(a.Fin) + h;
      // An end equal to the start is refused too. The test uses a local value, so AbsenceSaisie
      // keeps its former end after a refusal.
      if (fin <= a.Debut) {
        Refuser(MessageFinAnterieureAbsence());
        return Rester(Pas);
      }
      a.Fin = fin;
    }
    L->InvalidateRow(ARow);
    return;
  }
  const uint32_t absence = f->AbsenceDeLaLigne(ARow);
  if (absence == 0) return Stopper(Pas, Continuer);
  if (!ModifierSequenceAbsence(absence, Debut, h)) {
    Refuser(MessageFinAnterieureAbsence());
    return Rester(Pas);
  }
  Stopper(Pas, Continuer);
  Rafraichir();
}

// Last step of a creation, or a plain change of reason on an existing row.
void EditerMotif(TVekStringList* L, int32_t ARow, int32_t& Pas, bool& Continuer) {
  TFicheAbsencesEleve* f = FicheAbsencesEleve;
  // Done before anything else, so every exit below ends the walk, including a cancelled choice.
  Stopper(Pas, Continuer);
  if (f == nullptr || !ChoisirMotifDAbsence(false)) return;
  // Read at once, while the record chosen in the dialog is still the current one.
  const uint32_t motif = NumeroEnregistrement(TableMotifsDAbsence);
  if (EnCreation(L)) {
    // The new absence belongs to the current student, so the selected one is made current for the
    // creation and the former position comes back afterwards. Without a selected student nothing
    // is created.
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    if (!PositionnerEleveLigne(1)) return;
    if (!CreerAbsenceSaisie(f->AbsenceSaisie, motif)) Refuser(MessageAbsenceNonValide());
  } else {
    const uint32_t absence = f->AbsenceDeLaLigne(ARow);
    if (absence == 0) return;
    if (!ModifierMotifAbsence(absence, motif)) Refuser(MessageAbsenceNonValide());
  }
  Rafraichir();
}

// Edits the half-days printed on the report card. It applies to stored absences, since a row being
// created has no number yet. A text in the wrong format is reported and the list is not refreshed.
void EditerDemiJournees(TVekStringList* L, int32_t ARow, int32_t& Pas, bool& Continuer) {
  TFicheAbsencesEleve* f = FicheAbsencesEleve;
  Stopper(Pas, Continuer);
  if (f == nullptr || EnCreation(L)) return;
  const uint32_t absence = f->AbsenceDeLaLigne(ARow);
  if (absence == 0) return;
  QString texte = TexteSaisieDemiJourneesBulletin(absence);
  if (!SaisirChampCellule(L, 0, L->Current().X, ARow, 4, true, true, texte)) return;
  if (!ModifierDemiJourneesBulletin(absence, texte)) {
    Refuser(MessageFormatNonValideAbsence());
    return;
  }
  L->InvalidateRow(ARow);
  Rafraichir();
}

}  // namespace

// Builds the panels and the list, then connects the callbacks. No data is loaded here:
// AfficherAbsencesEleve asks for it once the panel is docked.
TFicheAbsencesEleve::TFicheAbsencesEleve(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAbsencesEleve"));
  PanelAffichageAbsences = new TVekPanel(this);
  PanelAffichageAbsences->setObjectName(QStringLiteral("PanelAffichageAbsences"));
  PanelAffichageAbsences->SetBevelOuter(bvNone);
  PanelTitreAbsences = new TVekPanel(PanelAffichageAbsences);
  PanelTitreAbsences->setObjectName(QStringLiteral("PanelTitreAbsences"));
  LabelTitreAbsences = new QLabel(PanelTitreAbsences);
  LabelTitreAbsences->setObjectName(QStringLiteral("LabelTitreAbsences"));
  LabelTitreAbsences->setAlignment(Qt::AlignCenter);
  QFont f = LabelTitreAbsences->font();
  f.setBold(true);
  LabelTitreAbsences->setFont(f);
  PanelAbsences = new TVekPanel(PanelAffichageAbsences);
  PanelAbsences->setObjectName(QStringLiteral("PanelAbsences"));
  PanelAbsences->SetBevelOuter(bvNone);
  ListeAbsences = new TVekStringList(PanelAbsences);
  ListeAbsences->setObjectName(QStringLiteral("ListeAbsences"));
  PanelTitreRetard = new TVekPanel(PanelAffichageAbsences);
  PanelTitreRetard->hide();
  ListeRetards = new TVekStringList(PanelAffichageAbsences);
  ListeRetards->hide();
  DefinirColonnesAbsences();
  // AbsenceDeLaLigne moves the display table without putting it back; these callbacks let the list
  // save and restore the positions around its own work.
  ListeAbsences->SurSauverPointeurs = [](TVekCustomList*) { EmpilerPositionsAffichageAbsences(); };
  ListeAbsences->SurRestaurerPointeurs = [](TVekCustomList*) { DepilerPositionsAffichageAbsences(); };
  ListeAbsences->SurSelection = [this](TVekCustomList*) { NoterAbsenceSelectionnee(); };
  ListeAbsences->SurSuppression = [this](TVekCustomList*) {
    NoterAbsenceSelectionnee();
    if (TableAbsences == nullptr || ListeAbsences->NombreLignesSelectionnees() == 0) return;
    const uint32_t absence = AbsenceDeLaLigne(static_cast<int32_t>(ListeAbsences->LigneSelectionnee(1)) +
                                              ListeAbsences->FixedRows() - 1);
    SupprimerAbsenceSaisie(absence);
    RafraichirListeAbsences();
  };
  PanelAbsences->OnPreResize = [this](TVekCustomPanel*) { AjusterListeAbsences(); };
  PanelAffichageAbsences->OnPreResize = [this](TVekCustomPanel*) { RetaillerAbsencesEleve(); };
}

// Defines the seven columns under the names 1 to 7, which AjusterListeAbsences uses again to set
// the widths. The numbers given to Creation and the order of the columns give the order of an
// entry: start day, start time, end day, end time, reason.
void TFicheAbsencesEleve::DefinirColonnesAbsences() {
  TVekStringList* l = ListeAbsences;
  const int32_t w = Classe(ClasseLargeurEcran);
  const bool edition = !Professeur();
  // Replaces the editor with an empty one when a teacher is using the list, so each column can be
  // declared once for both cases.
  auto edit = [edition](TProcedureEdition e) { return edition ? e : TProcedureEdition{}; };
  const QString heure = Traduire("EcnAffAbsencesSeq", "Heure");
  l->ViderColonnes();
  l->AjouterColonne(QStringLiteral("1"), LargeursDates[w], Titre(Traduire("EcnAffAbsencesDebut", "Date de début")), Creation(1),
                    Donnee(TexteDateDebutAbsence),
                    edit([](TVekStringList* L, int32_t, int32_t R, int32_t& P, bool& C) { EditerDate(L, R, true, P, C); }),
                    QString());
  l->AjouterColonne(QStringLiteral("2"), LargeursHeures[w], Titre(heure), Creation(2), Donnee(TexteHeureDebutAbsence),
                    edit([](TVekStringList* L, int32_t, int32_t R, int32_t& P, bool& C) { EditerSequence(L, R, true, P, C); }),
                    QString());
  l->AjouterColonne(QStringLiteral("3"), LargeursDates[w], Titre(Traduire("EcnAffAbsencesFin", "Date de fin")), Creation(3),
                    Donnee(TexteDateFinAbsence),
                    edit([](TVekStringList* L, int32_t, int32_t R, int32_t& P, bool& C) { EditerDate(L, R, false, P, C); }),
                    QString());
  l->AjouterColonne(QStringLiteral("4"), LargeursHeures[w], Titre(heure), Creation(4), Donnee(TexteHeureFinAbsence),
                    edit([](TVekStringList* L, int32_t, int32_t R, int32_t& P, bool& C) { EditerSequence(L, R, false, P, C); }),
                    QString());
  l->AjouterColonne(QStringLiteral("5"), LargeursMotif[w], Titre(Traduire("EcnAffAbsencesMotif", "Motif")), Creation(5),
                    Donnee(TexteMotifAbsence),
                    edit([](TVekStringList* L, int32_t, int32_t R, int32_t& P, bool& C) { EditerMotif(L, R, P, C); }), QString());
  // The calculated half-days have neither a creation cell nor an editor: the value is derived, and
  // column 7 holds the one that can be typed.
  l->AjouterColonne(QStringLiteral("6"), LargeursDemiJournees[w], Titre(Traduire("EcnAffAbsencesDjCalculees", "1/2 j. calculées")),
                    {}, Donnee(TexteDureeCalculeeAbsence), {}, QString());
  l->AjouterColonne(QStringLiteral("7"), LargeursDemiJournees[w], Titre(Traduire("EcnAffAbsencesDjBulletin", "1/2 j. bulletin")),
                    {}, Donnee(TexteDureeStockeeAbsence),
                    edit([](TVekStringList* L, int32_t, int32_t R, int32_t& P, bool& C) { EditerDemiJournees(L, R, P, C); }),
                    QString());
  if (edition) {
    // Makes sure a row remains below the fixed ones before their number goes to 2, the titles and
    // the creation row.
    if (l->RowCount() < 3) l->SetRowCount(3);
    l->SetFixedRows(2);
    l->SetVekOptions(AvecCreation | AvecSuppression | AvecModification);
  } else {
    l->SetFixedRows(1);
    l->SetVekOptions(0);
  }
}

// Applies the font, row height and column widths of the current screen classes, then fits the list
// to its panel with 8 pixels on each side.
void TFicheAbsencesEleve::AjusterListeAbsences() {
  TVekStringList* l = ListeAbsences;
  const int32_t w = Classe(ClasseLargeurEcran), h = Classe(ClasseHauteurEcran);
  QFont f = l->font();
  f.setPointSize(PetitesPolices ? PolicesPetites[w] : PolicesGrandes[w]);
  l->setFont(f);
  l->SetDefaultRowHeight(HauteursLignes[h]);
  for (const char* c : {"1", "3"}) l->FixerLargeurColonneNommee(QString::fromLatin1(c), LargeursDates[w]);
  for (const char* c : {"2", "4"}) l->FixerLargeurColonneNommee(QString::fromLatin1(c), LargeursHeures[w]);
  l->FixerLargeurColonneNommee(QStringLiteral("5"), LargeursMotif[w]);
  for (const char* c : {"6", "7"}) l->FixerLargeurColonneNommee(QString::fromLatin1(c), LargeursDemiJournees[w]);
  l->setGeometry(8, 4, std::max(0, PanelAbsences->width() - 16), PanelAbsences->height());
}

// The title takes the first 21 pixels and the list starts at 26; the list is adjusted last because
// it reads the new size of its panel.
void TFicheAbsencesEleve::RetaillerAbsencesEleve() {
  const int32_t W = PanelAffichageAbsences->width(), H = PanelAffichageAbsences->height();
  PanelTitreAbsences->setGeometry(0, 1, W, 20);
  LabelTitreAbsences->setGeometry(PanelTitreAbsences->rect());
  PanelAbsences->setGeometry(0, 26, std::max(0, W - 4), std::max(0, H - 26));
  AjusterListeAbsences();
}

// Returns the absence number of a grid row, or 0 for a fixed row, a row past the end or no table.
// It also loads the absence into AbsenceSaisie and leaves both tables on its records, and the
// editors count on that.
uint32_t TFicheAbsencesEleve::AbsenceDeLaLigne(int32_t ARow) {
  if (TableAffichageAbsences == nullptr) return 0;
  const int32_t d = ARow - ListeAbsences->FixedRows() + 1;
  if (d < 1 || d > static_cast<int32_t>(NombreEnregistrements(TableAffichageAbsences))) return 0;
  AllerAPosition(TableAffichageAbsences, 1, static_cast<uint32_t>(d));
  if (StatutTable <= 0) return 0;
  const auto absence = static_cast<uint32_t>(TableAffichageAbsences->Absence);
  AllerAEnregistrement(TableAbsences, absence);
  if (StatutTable > 0) AbsenceSaisie = *TableAbsences;
  return absence;
}

// Called for the loading done by AbsenceDeLaLigne; the number returned is not needed.
void TFicheAbsencesEleve::NoterAbsenceSelectionnee() {
  if (ListeAbsences->NombreLignesSelectionnees() == 0) return;
  AbsenceDeLaLigne(static_cast<int32_t>(ListeAbsences->LigneSelectionnee(1)) + ListeAbsences->FixedRows() - 1);
}

// Refills the display table for the first selected student, then adjusts the line count and
// redraws. The guard is closed before the count, so the student table is back on its former record
// by then.
void TFicheAbsencesEleve::RafraichirListeAbsences() {
  {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    if (PositionnerEleveLigne(1)) RemplirAffichageAbsences();
  }
  const int32_t n = TableAffichageAbsences == nullptr ? 0 : static_cast<int32_t>(NombreEnregistrements(TableAffichageAbsences));
  ListeAbsences->FixerNombreLignes(n, 0);
  ListeAbsences->InvaliderListe();
}

// Does nothing when the page is already displayed, so repeated calls keep the same form.
void AfficherAbsencesEleve(QWidget* Hote) {
  if (AbsencesEleveAffichee) return;
  // Leaving and coming back quickly can find the old form still waiting for its deferred release;
  // if that can be cancelled, the form is deleted before a new one takes its pointer.
  if (FicheAbsencesEleve != nullptr && AnnulerLiberationFiche(FicheAbsencesEleve)) {
    delete FicheAbsencesEleve;
    FicheAbsencesEleve = nullptr;
  }
  // Has to be set before RafraichirAbsencesEleve, which returns at once while the flag is false.
  AbsencesEleveAffichee = true;
  FicheAbsencesEleve = new TFicheAbsencesEleve;
  TVekPanel* p = FicheAbsencesEleve->PanelAffichageAbsences;
  // Kept hidden until it is docked and filled, so no empty page shows in between.
  p->hide();
  AncrerDansHote(p, Hote);
  FixerAlign(p, alClient);
  // The host keeps its size: the page takes it now, not at its next resize.
  p->setGeometry(Hote->rect());
  RafraichirAbsencesEleve();
  p->show();
  FicheAbsencesEleve->RetaillerAbsencesEleve();
}

// Undoes the display in order: the panel is hidden before its tables go, so it cannot paint from
// them, then it returns to its form.
void MasquerAbsencesEleve() {
  if (!AbsencesEleveAffichee) return;
  if (FicheAbsencesEleve != nullptr) {
    TVekPanel* p = FicheAbsencesEleve->PanelAffichageAbsences;
    p->hide();
    DetruireTablesAffichageAbsences();
    FixerAlign(p, alNone);
    // Given back to the form so that both are destroyed together, and the host no longer owns a
    // panel it did not make.
    p->setParent(FicheAbsencesEleve);
    p->show();
    // The release is deferred, so the form may still exist for a while; AfficherAbsencesEleve
    // handles that case.
    LibererFicheDifferee(FicheAbsencesEleve, &FicheAbsencesEleve);
  }
  AbsencesEleveAffichee = false;
}

// Updates the title and the list for the first selected student, and does nothing while the page
// is not displayed. The student table is put back on its former record at the end.
void RafraichirAbsencesEleve() {
  TFicheAbsencesEleve* f = FicheAbsencesEleve;
  if (!AbsencesEleveAffichee || f == nullptr) return;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  // Hidden first and shown again in the branch that has a student, so the absences of the previous
  // one do not stay on screen under the red prompt.
  f->PanelAbsences->hide();
  if (TableEleves != nullptr && PositionnerEleveLigne(1)) {
    const QString t = Traduire("EcnAffAbsenceListeDesAbsences", "Liste des absences de ") + NomPrenomsEleve();
    f->LabelTitreAbsences->setText(t);
    f->LabelTitreAbsences->setStyleSheet(QStringLiteral("color: black;"));
    f->RafraichirListeAbsences();
    f->PanelAbsences->show();
  } else {
    f->LabelTitreAbsences->setText(Traduire("EcnInfosEleveChoisirEleve", "Sélectionnez un élève"));
    f->LabelTitreAbsences->setStyleSheet(QStringLiteral("color: red;"));
  }
}

// Stores the function without calling it. Since the refresh checks the display flag itself, the
// hook can be called while the page is hidden.
void InstallerRafraichissementAbsences() { RafraichirAbsencesEleveApresParametres = RafraichirAbsencesEleve; }
