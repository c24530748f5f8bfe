/*
 * Lets the user tick the periods of one zone of the current report card template. The constructor
 * reads that zone's period mask and expands it into a working table with one record per list row,
 * headings included. The list's drawing callback looks up the record of each row it paints, while
 * a click first toggles the template and then copies the change to the working table. The slot
 * number and the current template must therefore be set before construction and stay unchanged
 * while the dialog is open.
 */
#include "EcnSelectPeriodeBulletin.h"

#include "AjustementTexte.h"

#include "KalBulletin.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cstring>

// Starts at 0, which selects no slot: the constructor then shows an empty zone name and no ticks.
int32_t RubriqueOrientationEditee = 0;

namespace {

// The green tick of a chosen period.
const QImage& CocheVerte() {
  // Drawn once on first use, then shared by the list rows and the explanation panel.
  static const QImage image = [] {
    QImage i(15, 15, QImage::Format_ARGB32);
    i.fill(Qt::transparent);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 160, 0), 3));
    p.drawPolyline(QPolygon({QPoint(2, 8), QPoint(6, 12), QPoint(13, 3)}));
    return i;
  }();
  return image;
}

// Takes rows counted from 1. The headings split the list into periods 2 to 4, 6 to 7, and 9.
constexpr bool EstTitre(int Ligne) { return Ligne == 1 || Ligne == 5 || Ligne == 8; }

}  // namespace

TFichePeriodeBulletin::TFichePeriodeBulletin(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FichePeriodeBulletin"));
  setWindowTitle(Traduire("EcnSelectPeriodeBulletinTitre", "Affichage selon la période"));
  setFixedSize(420, 245);
  const TypeRubriqueBulletin* zone = nullptr;
  // The range test protects the array access below, since slot 1 is element 0 and slot 6 is
  // element 5.
  if (TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 && RubriqueOrientationEditee >= 1 &&
      RubriqueOrientationEditee <= 6)
    zone = &TableBulletins->RubriquesConseil[RubriqueOrientationEditee - 1];
  const uint16_t periodes = zone != nullptr ? zone->Periodes : 0;

  CreerTable(TablePeriodesBulletin, 0, 1);
  DefinirIndex(TablePeriodesBulletin, 1, 1, true);
  // The key is the row number, so both drawing and clicking can find a record directly from its
  // row.
  DefinirCle(TablePeriodesBulletin, 1, 1, &TablePeriodesBulletin->Identifiant, 4, ComparaisonEntiers);
  for (int i = 1; i <= NombreBitsPeriodesBulletin; ++i) {
    // The record buffer is reused for each row, so it is cleared to keep the previous row's values
    // out of the next record.
    std::memset(static_cast<void*>(TablePeriodesBulletin), 0, sizeof(TypeLignePeriodeBulletin));
    TablePeriodesBulletin->Identifiant = i;
    TablePeriodesBulletin->Libelle.Affecter(LibelleLongPeriodeBulletin(i - 1));
    TablePeriodesBulletin->Genre = EstTitre(i) ? 0 : 1;
    // Row i uses bit i - 1: a mask of 6 has bits 1 and 2 set and ticks rows 2 and 3. A heading
    // stays unticked even if its bit is set.
    TablePeriodesBulletin->Coche = !EstTitre(i) && (periodes & (1u << (i - 1))) != 0 ? 1 : 0;
    AjouterEnregistrement(TablePeriodesBulletin);
  }

  auto* titre = new QLabel(Traduire("EcnSelectPeriodeBulletinParametrage", "Paramétrage pour la zone de saisie :"), this);
  titre->setGeometry(8, 6, 240, 18);
  LabelZone = new QLabel(zone != nullptr ? zone->Libelle.EnQString() : QString(), this);
  LabelZone->setObjectName(QStringLiteral("LabelZone"));
  LabelZone->setGeometry(250, 6, 165, 18);
  QFont gras = LabelZone->font();
  gras.setBold(true);
  LabelZone->setFont(gras);

  ListePeriode = new TVekSortedStringList(this);
  ListePeriode->setObjectName(QStringLiteral("ListePeriode"));
  ListePeriode->SetNombreTris(0);
  TVekStringList* l = ListePeriode->Liste();
  l->SetFixedCols(0);
  l->SetFixedRows(0);
  l->SetScrollBars(ssNone);
  l->SetDefaultRowHeight(20);
  l->SetVekOptions(AvecModification);
  ListePeriode->AjouterColonne(
      QStringLiteral("Periode"), 156, nullptr, nullptr,
      [this](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
        QPainter* p = L->Canvas();
        if (p == nullptr || TablePeriodesBulletin == nullptr) return;
        // Grid rows count from 0 because there is no fixed row, while identifiers count from 1:
        // grid row 0 reads record 1.
        AllerAEnregistrement(TablePeriodesBulletin, static_cast<uint32_t>(ARow + 1));
        if (StatutTable != StatutTrouve) return;
        const TypeLignePeriodeBulletin r = *TablePeriodesBulletin;
        QFont f = L->font();
        if (r.Genre == 0) {
          p->fillRect(R, CouleurQt(clBtnFace));
          f.setBold(true);
          p->setFont(f);
          p->setPen(Qt::black);
          EcrireTexteAligne(*p, R.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, r.Libelle.EnQString());
          return;
        }
        p->fillRect(R, Qt::white);
        // Centres the 15-pixel tick vertically; a 20-pixel row gives an offset of 2.
        if (r.Coche != 0) p->drawImage(R.left() + 1, R.top() + (R.height() - 15) / 2, CocheVerte());
        p->setFont(f);
        p->setPen(Qt::black);
        EcrireTexteAligne(*p, R.adjusted(17, 0, 0, 0), Qt::AlignCenter, r.Libelle.EnQString());
      },
      nullptr, QString());
  l->ReconstruireColonnes();
  ListePeriode->FixerNombreLignes(NombreBitsPeriodesBulletin, 0);
  // Allows 21 pixels for each of nine 20-pixel rows, 193 in total, because the list has no scroll
  // bars. A change in the row count needs a new height here.
  ListePeriode->setGeometry(8, 30, 156 + 6, 9 * 21 + 4);
  ListePeriode->SurSelection = [this](TVekSortedStringList*) { ListePeriodeSurSelection(); };

  PanelExplication = new TVekPanel(this);
  PanelExplication->setObjectName(QStringLiteral("PanelExplication"));
  PanelExplication->setGeometry(180, 30, 232, 206);
  auto* icone = new QLabel(PanelExplication);
  icone->setPixmap(QPixmap::fromImage(CocheVerte()));
  icone->setGeometry(8, 8, 16, 16);
  static const char* const Lignes[5][2] = {
      {"EcnSelectPeriodeBulletinL1", "Pour chaque type de notation,"},
      {"EcnSelectPeriodeBulletinL2", "choisissez les périodes pour lesquelles"},
      {"EcnSelectPeriodeBulletinL3", "la zone de saisie sera apparente lors de"},
      {"EcnSelectPeriodeBulletinL4", "l'édition du bulletin correspondant à ces"},
      {"EcnSelectPeriodeBulletinL5", "périodes."},
  };
  for (int i = 0; i < 5; ++i) {
    auto* t = new QLabel(Traduire(Lignes[i][0], Lignes[i][1]), PanelExplication);
    QFont f = t->font();
    f.setPixelSize(11);
    t->setFont(f);
    t->setGeometry(8, 30 + i * 18, 222, 18);
  }
  SpeedButton2 = new TVekSpeedButton(PanelExplication);
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  SpeedButton2->SetCaption(Traduire("EcnSelectPeriodeBulletinFermer", "Fermer"));
  SpeedButton2->setGeometry(70, 170, 90, 26);
  SpeedButton2->OnClick = [this](TVekSpeedButton*) { SpeedButton2Click(); };
}

// Covers a dialog destroyed without its button having been used.
TFichePeriodeBulletin::~TFichePeriodeBulletin() { LibererTable(); }

void TFichePeriodeBulletin::LibererTable() {
  // The null test and the reset let this run twice, first from the button and then from the
  // destructor.
  if (TablePeriodesBulletin != nullptr) DetruireTable(TablePeriodesBulletin);
  TablePeriodesBulletin = nullptr;
}

void TFichePeriodeBulletin::ListePeriodeSurSelection() {
  // Clearing the selection at the end of this method leaves nothing to handle if the event fires
  // again.
  if (ListePeriode->NombreLignesSelectionnees() == 0) return;
  const int32_t ligne = static_cast<int32_t>(ListePeriode->LigneSelectionnee(1));
  // The heading test comes first so that a click on a heading never reaches the template. Row 6
  // passes index 5, matching the bit read in the constructor, and the displayed tick changes only
  // when the toggle reports success.
  if (!EstTitre(ligne) && TablePeriodesBulletin != nullptr && BasculerPeriodeRubriqueBulletin(RubriqueOrientationEditee, ligne - 1)) {
    AllerAEnregistrement(TablePeriodesBulletin, static_cast<uint32_t>(ligne));
    if (StatutTable == StatutTrouve) {
      TablePeriodesBulletin->Coche = TablePeriodesBulletin->Coche != 0 ? 0 : 1;
      ModifierEnregistrement(TablePeriodesBulletin);
    }
  }
  // Each click toggles.
  ListePeriode->ViderSelection();
  ListePeriode->Liste()->InvaliderListe();
}

void TFichePeriodeBulletin::SpeedButton2Click() {
  // From here the pointer is null, which the drawing and click handlers test before using the
  // table.
  LibererTable();
  AfficherPeriodesOrientation();
  accept();
}
