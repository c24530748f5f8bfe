/*
 * Shows and edits the notation periods held in TablePeriodes, on one page for dates and free
 * periods and another for closing. Each page keeps a vector of record numbers in index order, and
 * its list turns a row into a record through that vector, reading labels and flags from the table
 * when it draws. A change goes to the store first, then the page is refilled from it, so the
 * screen follows the stored state. Reads run under a position guard, because other code relies on
 * the table's current record. ProfesseurCourant decides what may be edited: 0 or 1 for periods, 0
 * alone for closing.
 */
#include "EcnParametrePeriodes.h"

#include "EcnDonnees.h"
#include "EcnOnglets.h"
#include "FicheAuxTextes.h"
#include "Interaction.h"
#include "KalClasse.h"
#include "KalFichier.h"
#include "KalJourFerie.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalTables.h"
#include "Saisies.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "VCLListeColonnes.h"
#include "VCLListeSuppression.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// A copy of the fields the lists need. Its defaults, an empty name and both flags false, also
// stand for a record that could not be read.
struct Periode {
  QString Nom;
  bool Libre = false;
  bool Cloturee = false;
};

// Reads one record under a position guard, so the drawing callbacks can call it for row after row
// without moving the current period. Number 0, a null table or a failed move gives the default
// Periode.
Periode LirePeriode(uint32_t n) {
  Periode p;
  if (TablePeriodes == nullptr || n == 0) return p;
  GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  AllerAEnregistrement(TablePeriodes, n);
  if (StatutTable != StatutTrouve) return p;
  p.Nom = TablePeriodes->Nom.EnQString();
  p.Libre = TablePeriodes->Libre != 0;
  p.Cloturee = TablePeriodes->Cloturee != 0;
  return p;
}

// The records of an index in its order, the first Nombre of them (all when negative).
std::vector<uint32_t> PeriodesDansIndex(uint32_t Index, int64_t Nombre) {
  // The row limit is tested before each record is added, so a Nombre of 0 gives an empty list.
  std::vector<uint32_t> r;
  if (TablePeriodes == nullptr) return r;
  GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  for (PremierEnregistrement(TablePeriodes, Index); StatutTable > 0 && (Nombre < 0 || static_cast<int64_t>(r.size()) < Nombre);
       EnregistrementSuivant(TablePeriodes, Index))
    r.push_back(NumeroEnregistrement(TablePeriodes));
  return r;
}

// The floor drops the time of day, which a TypeDate can carry as a fraction.
QDate DateDe(TypeDate d) { return JoursVersDate(std::floor(d)); }

// Turns a grid row into a record number, or 0 for a title row, the creation row or a row past the
// end. With two fixed rows, row 2 gives index 0, while row 1 gives -1 and so 0.
uint32_t LigneVersPeriode(const std::vector<uint32_t>& Periodes, const TVekCustomList* L, int32_t ARow) {
  const int32_t i = ARow - L->FixedRows();
  return i >= 0 && static_cast<std::size_t>(i) < Periodes.size() ? Periodes[static_cast<std::size_t>(i)] : 0;
}

// Taken off the label column's width to leave room for a vertical scroll bar.
int LargeurBarre() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

}  // namespace

// A record that cannot be read gives an empty text, without the star.
QString LibelleCloture(uint32_t n) {
  const Periode p = LirePeriode(n);
  return (p.Libre ? QStringLiteral("* ") : QString()) + p.Nom;
}

// Creates the controls at provisional places, then fills them. The columns come before the first
// refresh of the list, and DisposerDates comes last because it measures the fields once Remplir
// has put dates in them.
TPagePeriodes::TPagePeriodes(QWidget* Parent) : QWidget(Parent) {
  // Without this right the notation type is hidden and the pickers are disabled; DefinirColonnes
  // applies the same limit to the list.
  const bool editeur = ProfesseurCourant <= 1;
  LabelTypeNotation = new QLabel(Traduire("EcnParamTypeNotation", "Type de notation par défaut pour les classes"), this);
  LabelTypeNotation->setGeometry(10, 4, 280, 20);
  PanelTrimestre = new QWidget(this);
  PanelTrimestre->setGeometry(290, 2, 320, 24);
  BtnTrimestre = new QRadioButton(Traduire("EcnParamBtnTrimestre", "trimestrielle"), PanelTrimestre);
  BtnSemestre = new QRadioButton(Traduire("EcnParamBtnSemestre", "semestrielle"), PanelTrimestre);
  BtnContinue = new QRadioButton(Traduire("EcnParamBtnContinue", "continue"), PanelTrimestre);
  int x = 0;
  uint8_t tag = 1;
  for (QRadioButton* b : {BtnTrimestre, BtnSemestre, BtnContinue}) {
    b->setGeometry(x, 2, 100, 20);
    x += 105;
    // Each handler captures its own copy of the type: 1 for trimesters, 2 for semesters, 3 for
    // continuous. The clicked signal comes from the user and not from setChecked, so Remplir does
    // not trigger it.
    const uint8_t t = tag++;
    connect(b, &QRadioButton::clicked, this, [this, t] { BtnTrimestreClick(t); });
  }
  LabelTypeNotation->setVisible(editeur);
  PanelTrimestre->setVisible(editeur);

  GroupeCalendriers = new QGroupBox(Traduire("EcnParamDefCalendriers", " Définition des calendriers "), this);
  GroupeCalendriers->setGeometry(6, 30, 418, 340);
  auto* note = new QLabel(Traduire("EcnParamNotePremierJour",
                                "La date du premier jour de l'année est définie sur l'onglet 'Calendrier et jours fériés'"),
                          GroupeCalendriers);
  note->setWordWrap(true);
  note->setGeometry(8, 18, 404, 32);
  auto* trim = new QLabel(Traduire("EcnParamCalTrimestriel", "Calendrier trimestriel"), GroupeCalendriers);
  trim->setGeometry(8, 54, 300, 18);
  auto* trimAide = new QLabel(Traduire("EcnParamSaisirTrimestre",
                                    "Saisir les dates définissant la fin d'un trimestre et le début du suivant :"),
                              GroupeCalendriers);
  trimAide->setWordWrap(true);
  trimAide->setGeometry(8, 72, 404, 32);
  Edit1trimDebut = new QLineEdit(GroupeCalendriers);
  Edit1trimDebut->setReadOnly(true);
  Edit1trimDebut->setGeometry(8, 124, 90, 22);
  const char* trimestres[3] = {" Trimestre 1", " Trimestre 2", " Trimestre 3"};
  for (std::size_t i = 0; i < 3; ++i) {
    TitresTrimestres[i] = new QLabel(QString::fromLatin1(trimestres[i]), GroupeCalendriers);
    TitresTrimestres[i]->setGeometry(60 + 100 * static_cast<int>(i), 104, 90, 18);
  }
  for (std::size_t i = 0; i < 5; ++i) {
    FinsPeriodes[i] = new QDateEdit(GroupeCalendriers);
    FinsPeriodes[i]->setCalendarPopup(true);
    FinsPeriodes[i]->setEnabled(editeur);
    const uint8_t indice = static_cast<uint8_t>(i);
    // Unlike clicked, dateChanged is also emitted when code sets the date, which is why Remplir
    // blocks the signals of the pickers.
    connect(FinsPeriodes[i], &QDateEdit::dateChanged, this, [this, indice] { FinPeriodeChange(indice); });
  }
  // Pickers 0 to 2 stand on the trimester row at x 108, 208 and 308; pickers 3 and 4 go on the
  // semester row further down.
  for (int i = 0; i < 3; ++i) FinsPeriodes[static_cast<std::size_t>(i)]->setGeometry(108 + 100 * i, 124, 96, 22);
  auto* sem = new QLabel(Traduire("EcnParamCalSemestriel", "Calendrier semestriel"), GroupeCalendriers);
  sem->setGeometry(8, 160, 300, 18);
  auto* semAide = new QLabel(Traduire("EcnParamSaisirSemestre",
                                   "Saisir les dates définissant la fin d'un semestre et le début du suivant :"),
                             GroupeCalendriers);
  semAide->setWordWrap(true);
  semAide->setGeometry(8, 178, 404, 32);
  const char* semestres[2] = {" Semestre 1", " Semestre 2"};
  for (std::size_t i = 0; i < 2; ++i) {
    TitresSemestres[i] = new QLabel(QString::fromLatin1(semestres[i]), GroupeCalendriers);
    TitresSemestres[i]->setGeometry(60 + 100 * static_cast<int>(i), 210, 90, 18);
  }
  Edit1semDebut = new QLineEdit(GroupeCalendriers);
  Edit1semDebut->setReadOnly(true);
  Edit1semDebut->setGeometry(8, 230, 90, 22);
  FinsPeriodes[3]->setGeometry(108, 230, 96, 22);
  FinsPeriodes[4]->setGeometry(208, 230, 96, 22);

  GroupePeriodesLibres = new QGroupBox(Traduire("EcnParamPeriodesHors", " Périodes hors calendrier "), this);
  GroupePeriodesLibres->setGeometry(428, 30, 198, 340);
  ListePeriodes = new TVekStringList(GroupePeriodesLibres);
  ListePeriodes->setObjectName(QStringLiteral("ListePeriodes"));
  ListePeriodes->setGeometry(6, 20, 186, 312);
  ListePeriodes->SetDefaultRowHeight(19);
  ListePeriodes->SurSauverPointeurs = [](TVekCustomList*) { EmpilerPositionsToutesTables(); };
  ListePeriodes->SurRestaurerPointeurs = [](TVekCustomList*) { DepilerPositionsToutesTables(); };
  // The last selected row becomes the model for the next created period and the current record of
  // TablePeriodes. Rows count from 1 here, while the vector counts from 0.
  ListePeriodes->SurSelection = [this](TVekCustomList* L) {
    if (L->NombreLignesSelectionnees() == 0) return;
    const uint32_t r = L->LigneSelectionnee(L->NombreLignesSelectionnees());
    if (r < 1 || r > PeriodesLibres.size()) return;
    FModele = PeriodesLibres[r - 1];
    AllerAEnregistrement(TablePeriodes, FModele);
  };
  // Only the first selected row is handled; SupprimerPeriodeLibre does the checks and asks for
  // confirmation.
  ListePeriodes->SurSuppression = [this](TVekCustomList* L) {
    if (L->NombreLignesSelectionnees() == 0) return;
    const uint32_t r = L->LigneSelectionnee(1);
    if (r >= 1 && r <= PeriodesLibres.size()) SupprimerPeriodeLibre(PeriodesLibres[r - 1]);
  };
  SupprimerAvecLaTouche(ListePeriodes);
  ListePeriodes->SurAccederInfoFantome = [this](TVekCustomList* L, int, int ARow) {
    return LirePeriode(LigneVersPeriode(PeriodesLibres, L, ARow)).Nom;
  };
  // Finds the row for a typed text: the first label that does not sort before it, counted from 1,
  // or 0 when they all do. This relies on PeriodesLibres being in label order.
  ListePeriodes->SurParseur = [this](TVekCustomList*, const QString& T) {
    for (std::size_t i = 0; i < PeriodesLibres.size(); ++i)
      if (QString::compare(LirePeriode(PeriodesLibres[i]).Nom, T, Qt::CaseInsensitive) >= 0) return static_cast<int>(i) + 1;
    return 0;
  };
  DefinirColonnes();
  Remplir();
  RafraichirPeriodesLibres();
  DisposerDates();
}

void TPagePeriodes::DisposerDates() {
  // The first day and the ends as wide as their dates, each period's title centred between the
  // dates that bound it.
  const int debut = std::max({90, TailleAuxTextes(Edit1trimDebut).width(), TailleAuxTextes(Edit1semDebut).width()});
  int fin = 96;
  for (QDateEdit* d : FinsPeriodes) fin = std::max(fin, d->sizeHint().width());
  // Left edge of picker i. At the least widths, picker 1 is at 8 + 90 + 10 + 100 = 208, the place
  // the constructor gave it.
  const auto gauche = [&](std::size_t i) { return 8 + debut + 10 + (fin + 4) * static_cast<int>(i); };
  const auto placer = [&](QLineEdit* Debut, QDateEdit* const* Fins, QLabel* const* Titres, std::size_t Nombre) {
    Debut->resize(debut, Debut->height());
    for (std::size_t i = 0; i < Nombre; ++i) {
      Fins[i]->setGeometry(gauche(i), Fins[i]->y(), fin, Fins[i]->height());
      const int titre = std::max(90, TailleAuxTextes(Titres[i]).width());
      // Centres the title 3 pixels left of the picker's edge, about the middle of the gap between
      // the two dates. A title 90 wide above a picker at 108 starts at 108 - 3 - 45 = 60.
      Titres[i]->setGeometry(gauche(i) - 3 - titre / 2, Titres[i]->y(), titre, Titres[i]->height());
    }
  };
  // The five pickers sit in one array, so the semester row starts at offset 3.
  placer(Edit1trimDebut, FinsPeriodes.data(), TitresTrimestres.data(), 3);
  placer(Edit1semDebut, FinsPeriodes.data() + 3, TitresSemestres.data(), 2);
}

// Defines the label column with its title, its creation cell, its drawing and its input, then a
// narrow empty column. The rights decide whether the creation row exists.
void TPagePeriodes::DefinirColonnes() {
  TVekStringList* l = ListePeriodes;
  l->ViderColonnes();
  const int32_t col = l->AjouterColonne(
      QStringLiteral("1"), 169 - LargeurBarre(),
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        DessinerTitreColonne(L, R, Traduire("EcnParamPeriodesNotation", "Périodes de notation"));
      },
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        // While a creation is under way the cell is painted white under the input field instead of
        // showing the "Nouveau" caption.
        if (L->OperationEnCours() != OperationCreation)
          DessinerCreationColonne(L, R, Traduire("EcnParamNouveau", "Nouveau"));
        else if (QPainter* p = L->Canvas())
          p->fillRect(R, Qt::white);
      },
      [this](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        const uint32_t n = LigneVersPeriode(PeriodesLibres, L, ARow);
        if (n != 0) DessinerTexteCellule(L, R, Etat, LirePeriode(n).Nom, Qt::AlignLeft);
      },
      [this](TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
        const bool creation = L->OperationEnCours() == OperationCreation;
        // Record 0 means "create" all the way down to EnregistrerLibellePeriode.
        const uint32_t n = creation ? 0 : LigneVersPeriode(PeriodesLibres, L, ARow);
        // LibelleModifiable shows its own message for a calendar period, so the walk through the
        // cells just stops here.
        if (!creation && (n == 0 || !LibelleModifiable(n))) {
          Continuer = false;
          return;
        }
        QString texte = creation ? QString() : LirePeriode(n).Nom;
        if (!SaisirChampCellule(L, 0, ACol, ARow, 20, !creation, false, texte)) {
          // A cancelled input ends the walk; an error, like a refused label below, sets the step
          // to 0 so the walk stays on the row.
          if (EtatSaisie & SaisieAnnulee) Continuer = false;
          if (EtatSaisie & SaisieErreur) Pas = 0;
        } else if (!EnregistrerLibellePeriode(n, texte)) {
          Pas = 0;
        } else if (!creation) {
          // The renamed row may have moved in label order: the walk goes on below its new place.
          const auto it = std::find(PeriodesLibres.begin(), PeriodesLibres.end(), n);
          // The step is relative to the row being edited. A label moving from index 2 to index 5
          // gives 5 - 2 + 1 = 4, which leads to index 6; a label that stays in place gives 1.
          if (it != PeriodesLibres.end())
            Pas = static_cast<int32_t>(it - PeriodesLibres.begin()) - (ARow - L->FixedRows()) + 1;
        }
      },
      QString());
  l->FixerOrdreSaisie(col, 1);
  l->AjouterColonne(QStringLiteral("2"), 4, {}, {}, DessinerColonneVide, {}, QString());
  l->ReconstruireColonnes();
  if (ProfesseurCourant < 2) {
    // The fixed rows are the title and the creation row; a read-only list keeps the title alone.
    // LigneVersPeriode follows this count through FixedRows.
    l->SetFixedRows(2);
    l->SetVekOptions(AvecCreation | AvecSuppression | AvecModification);
  } else {
    l->SetFixedRows(1);
    l->SetVekOptions(0);
  }
}

void TPagePeriodes::Remplir() {
  // Makes FinPeriodeChange return at once if it is reached during the refill, in addition to the
  // signal blockers.
  FRemplissage = true;
  const TypeDate d = std::floor(DebutAnneeScolaire);
  const QString premier = QLocale().toString(DateDe(d), QLocale::ShortFormat);
  Edit1trimDebut->setText(premier);
  Edit1semDebut->setText(premier);
  // Offsets in days from the first day, trimester ends first. They leave room for the periods
  // before and after: the end of trimester 1 lies between day 1 and day 362, that of trimester 3
  // between 3 and 364. For a year starting on 1 September, 364 is 31 August when no leap day
  // intervenes.
  const int minimum[5] = {1, 2, 3, 1, 2}, maximum[5] = {362, 363, 364, 363, 364};
  for (std::size_t i = 0; i < 5; ++i) {
    const QSignalBlocker muet(FinsPeriodes[i]);
    // The old range must go before setDate, otherwise Qt would clamp the new date to the previous
    // year's limits.
    FinsPeriodes[i]->clearMinimumDate();
    FinsPeriodes[i]->clearMaximumDate();
    FinsPeriodes[i]->setDate(DateDe(FinsDePeriodes[i]));
    FinsPeriodes[i]->setDateRange(DateDe(d + minimum[i]), DateDe(d + maximum[i]));
  }
  BtnTrimestre->setChecked(TypeNotationParDefaut == 1);
  BtnSemestre->setChecked(TypeNotationParDefaut == 2);
  // Values other than 1 and 2 show as continuous.
  BtnContinue->setChecked(TypeNotationParDefaut != 1 && TypeNotationParDefaut != 2);
  FRemplissage = false;
}

// Stores the picked end, then refills the page from FinsDePeriodes, so that the five pickers show
// what was stored and not only what was picked. An index above 4 is ignored.
void TPagePeriodes::FinPeriodeChange(uint8_t Indice) {
  if (FRemplissage || Indice > 4) return;
  ModifierFinPeriode(Indice, DateVersJours(FinsPeriodes[Indice]->date()));
  Remplir();
}

void TPagePeriodes::BtnTrimestreClick(uint8_t Type) {
  TypeNotationParDefaut = Type;
  Remplir();
}

void TPagePeriodes::RafraichirPeriodesLibres() {
  // Index 3 puts the free periods before the calendar ones, so taking as many records as there are
  // free periods yields exactly those.
  PeriodesLibres = PeriodesDansIndex(3, NombrePeriodesLibres());
  // The vector is replaced before the row count, because drawing and searching go through it.
  ListePeriodes->FixerNombreLignes(static_cast<int32_t>(PeriodesLibres.size()), 0);
  ListePeriodes->InvaliderListe();
}

bool TPagePeriodes::LibelleModifiable(uint32_t Periode) {
  // A record that cannot be read counts as not free and is refused with the same message.
  if (LirePeriode(Periode).Libre) return true;
  AfficherMessage(true, Traduire("EcnParamLibelleDefaut", "Vous ne pouvez pas modifier le libellé d'une période par défaut !"),
                  QString(), GenreAlerte, Boutons({BoutonOK}));
  return false;
}

bool TPagePeriodes::EnregistrerLibellePeriode(uint32_t Periode, const QString& Libelle) {
  if (Periode != 0 && !LibelleModifiable(Periode)) return false;
  // A label made only of spaces is refused without a message.
  if (Libelle.trimmed().isEmpty()) return false;
  bool ok;
  {
    // The block ends the guard before a message is shown and the list is refreshed, so the period
    // position is already restored by then.
    GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
    ok = Periode == 0 ? CreerPeriodeLibre(Libelle, FModele) : RenommerPeriodeLibre(Periode, Libelle);
  }
  if (!ok) {
    QApplication::beep();
    AfficherMessage(true, Traduire("EcnParamLibelleExistant", "Ce libellé est déjà dans la liste !"), QString(), GenreAlerte,
                    Boutons({BoutonOK}));
  }
  // The list is reread after a failure too, which puts the stored label back in the row.
  RafraichirPeriodesLibres();
  return ok;
}

// Three steps can stop a deletion: the period is a calendar one, it is in use, or the user does
// not answer yes.
void TPagePeriodes::SupprimerPeriodeLibre(uint32_t n) {
  const Periode p = LirePeriode(n);
  if (!p.Libre) {
    AfficherMessage(true,
                    Traduire("EcnParamPeriodeDefaut", "Cette période étant une période par défaut, elle ne peut pas être supprimée !"),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
  } else {
    bool utilisee;
    {
      GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
      // PeriodeEstUtilisee takes no argument and works on the current record, hence the move
      // first. The guard closes before the question is asked.
      AllerAEnregistrement(TablePeriodes, n);
      utilisee = PeriodeEstUtilisee();
    }
    if (utilisee) {
      AfficherMessage(true,
                      Traduire("EcnParametrePeriodeUtilisee", "Cette période étant utilisée, elle ne peut pas être supprimée !"),
                      QString(), GenreAlerte, Boutons({BoutonOK}));
    } else if (AfficherMessage(true, Traduire("EcnParamConfirmerSuppression", "Confirmez-vous la suppression de cette période ?"),
                               QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon})) == mrYes) {
      {
        GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
        // The table is positioned again because the previous guard has restored another record,
        // and the status is tested since SupprimerPeriode also acts on the current one.
        AllerAEnregistrement(TablePeriodes, n);
        if (StatutTable == StatutTrouve) SupprimerPeriode();
      }
      // Forgets a deleted model, so that the next creation does not refer to a record that is
      // gone.
      if (FModele == n) FModele = 0;
      ListePeriodes->ViderSelection();
      RafraichirPeriodesLibres();
    }
  }
  // Reached after a refusal or a "no" as well as after a deletion.
  RafraichirAffichage(false, 1);
}

// Builds the list of periods with its label and closing columns, then the panel of explanations on
// the right, and finally loads the rows.
TPageCloture::TPageCloture(QWidget* Parent) : QWidget(Parent) {
  ListeCloturesPeriode = new TVekStringList(this);
  ListeCloturesPeriode->setObjectName(QStringLiteral("ListeCloturesPeriode"));
  ListeCloturesPeriode->setGeometry(10, 10, 250, 360);
  ListeCloturesPeriode->SetDefaultRowHeight(19);
  ListeCloturesPeriode->SurSauverPointeurs = [](TVekCustomList*) { EmpilerPositionsToutesTables(); };
  ListeCloturesPeriode->SurRestaurerPointeurs = [](TVekCustomList*) { DepilerPositionsToutesTables(); };
  ListeCloturesPeriode->SurParseur = [this](TVekCustomList*, const QString& T) {
    for (std::size_t i = 0; i < Periodes.size(); ++i) {
      const Periode p = LirePeriode(Periodes[i]);
      // The calendar periods come first, so the search ends at the first free period at the
      // latest: a text sorting after the calendar labels lands there.
      if (p.Libre || QString::compare(p.Nom, T, Qt::CaseInsensitive) >= 0) return static_cast<int>(i) + 1;
    }
    return 0;
  };
  TVekStringList* l = ListeCloturesPeriode;
  // Returns a title-drawing callback. It keeps only the two pointers, which stay valid because
  // they come from string literals, and it translates each time the title is drawn.
  auto titre = [](const char* Cle, const char* Defaut) {
    return [Cle, Defaut](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
      DessinerTitreColonne(L, R, Traduire(Cle, Defaut));
    };
  };
  l->AjouterColonne(QStringLiteral("1"), 149 - LargeurBarre(), titre("EcnParamPeriodesNotation", "Périodes de notation"), {},
                    [this](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
                      const uint32_t n = LigneVersPeriode(Periodes, L, ARow);
                      if (n == 0) return;
                      DessinerTexteCellule(L, R, Etat, LibelleCloture(n), Qt::AlignLeft,
                                           LirePeriode(n).Cloturee ? clRed : clBlack);
                    },
                    {}, QString());
  const int32_t cloture = l->AjouterColonne(
      QStringLiteral("2"), 75, titre("EcnParamClotures", "Clôtures"), {},
      [this](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        const uint32_t n = LigneVersPeriode(Periodes, L, ARow);
        DessinerTexteCellule(L, R, Etat, n != 0 && LirePeriode(n).Cloturee ? Traduire("EcnParamCloturee", "Clôturée") : QString(),
                             Qt::AlignLeft, clRed);
      },
      [this](TVekStringList* L, int32_t, int32_t ARow, int32_t&, bool& Continuer) {
        // Stops the walk after this cell; going on would reach the next row and toggle that period
        // as well.
        Continuer = false;
        const uint32_t n = LigneVersPeriode(Periodes, L, ARow);
        if (n != 0) InverserCloture(n);
      },
      QString());
  l->FixerOrdreSaisie(cloture, 1);
  l->AjouterColonne(QStringLiteral("3"), 4, {}, {}, DessinerColonneVide, {}, QString());
  l->ReconstruireColonnes();
  l->SetFixedRows(1);
  // Matches the test in InverserCloture: only ProfesseurCourant 0 may open or close a period.
  l->SetVekOptions(ProfesseurCourant == 0 ? AvecModification : 0);

  auto* cadre = new QWidget(this);
  cadre->setGeometry(270, 10, 350, 360);
  cadre->setAutoFillBackground(true);
  cadre->setStyleSheet(QStringLiteral("background: white;"));
  const QString textes[5] = {
      Traduire("EcnParamL1Cloture",
            "La clôture d'une période de notation permet, lorsque tous les bulletins ont été édités et envoyés, de "
            "clôturer la notation de cette période."),
      Traduire("EcnParamL2Cloture", "La clôture d'une période de notation interdit :"),
      QStringList{QStringLiteral("  - la création de devoirs et des notes pour la période,"),
                  QStringLiteral("  - la modification des devoirs et des notes de la période,"),
                  QStringLiteral("  - la suppression des devoirs et des notes de la période,"),
                  QStringLiteral("  - la modification des paramètres du calcul de moyenne de la période,"),
                  QStringLiteral("  - la modification des coefficients des devoirs de la période,"),
                  QStringLiteral("  - la modification des coefficients des services et sous-services pour l'année.")}
          .join(QStringLiteral("\r\n")),
      Traduire("EcnParamL4Cloture", "Dans une base professeur générée après la clôture, la période est clôturée."),
      Traduire("EcnParamL5Cloture",
            "Si vous récupérez une base professeur après la clôture d'une période, aucune information concernant cette "
            "période n'est récupérée.")};
  const int hauteurs[5] = {50, 20, 170, 34, 50};
  int y = 6;
  for (std::size_t i = 0; i < 5; ++i) {
    Explications[i] = new QLabel(textes[i], cadre);
    Explications[i]->setWordWrap(true);
    Explications[i]->setGeometry(8, y, 334, hauteurs[i]);
    // Each text starts 4 pixels below the previous one: y takes 6, 60, 84, 258 and 296, and the
    // last ends at 346 inside the 360 of the panel.
    y += hauteurs[i] + 4;
  }
  RafraichirClotures();
}

void TPageCloture::RafraichirClotures() {
  // Index 5 gives the calendar periods before the free ones, an order the typed-text search above
  // depends on; -1 sets no limit on the number.
  Periodes = PeriodesDansIndex(5, -1);
  ListeCloturesPeriode->FixerNombreLignes(static_cast<int32_t>(Periodes.size()), 0);
  ListeCloturesPeriode->InvaliderListe();
}

void TPageCloture::InverserCloture(uint32_t n) {
  // Repeats the restriction of the list options, since this method is public and can be called
  // without the list.
  if (ProfesseurCourant != 0) return;
  InverserCloturePeriode(n);
  RafraichirClotures();
}
