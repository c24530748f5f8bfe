/*
 * Shows a modal list of subject equivalences, one per row, and turns clicks into ticks kept by
 * record number in EquivalencesCochees. EquivalenceDeLigne translates a row into a record both
 * when a cell is painted and when it is toggled, so the two agree on what a row means.
 * AfficherExtractionProfesseurs builds the dialog, calls FormShow to set the row count, then runs
 * it. The validation button hands the ticked set to ExtraireProfesseursDesMetaMatieres before the
 * dialog closes.
 */
#include "EcnExtraction.h"

#include "AjustementTexte.h"

#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "KalMetaMatiere.h"
#include "KalProfesseur.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QLabel>
#include <QPainter>

TFicheExtraction* FicheExtraction = nullptr;

namespace {

// The equivalence of a data row (from 1), in name order; 0 outside.
uint32_t EquivalenceDeLigne(uint32_t Ligne) {
  // The range is tested before the table is moved. The guard then puts the earlier position back,
  // so painting a row does not disturb whoever is reading TableMetaMatieres.
  if (TableMetaMatieres == nullptr || Ligne == 0 || Ligne > NombreMetaMatieres()) return 0;
  GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  AllerAPosition(TableMetaMatieres, 2, Ligne);
  return StatutTable > 0 ? NumeroEnregistrement(TableMetaMatieres) : 0;
}

}  // namespace

void DessinerCoche(QPainter& p, const QRect& Cellule) {
  // For a cell at (0, 0) the stroke goes from (3, 9) down to (6, 12) and up to (12, 4), so a cell
  // that carries a tick must start its text further right. The painter state is saved because the
  // 2-pixel pen would otherwise remain set for the caller.
  p.save();
  QPen pen(Qt::black, 2);
  p.setPen(pen);
  const QPoint o = Cellule.topLeft() + QPoint(2, 3);
  p.drawPolyline(QPolygon({o + QPoint(1, 6), o + QPoint(4, 9), o + QPoint(10, 1)}));
  p.restore();
}

TFicheExtraction::TFicheExtraction(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheExtraction"));
  setWindowTitle(Traduire("ficheExtractionTitreFiche", "Extraction des professeurs"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(243, 472);
  setFont(PolicePixels(QStringLiteral("Arial"), 12));
  InitialiserEnsemble(EquivalencesCochees);
  Memo1 = new QLabel(Traduire("FicheExtractionCommentaire",
                           "Cochez (la) les matières d'équivalence enseignées par les professeurs que vous voulez extraire."),
                     this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setWordWrap(true);
  Memo1->setGeometry(8, 4, 228, 44);
  ListeMatieres = new TVekSortedStringList(this);
  ListeMatieres->setObjectName(QStringLiteral("ListeMatieres"));
  ListeMatieres->SetNombreTris(0);
  ListeMatieres->setGeometry(8, 50, 228, 382);
  TVekStringList* l = ListeMatieres->Liste();
  l->SetFixedCols(0);
  l->SetFixedRows(1);
  l->SetDefaultRowHeight(19);
  l->SetVekOptions(0);
  ListeMatieres->AjouterColonne(
      QStringLiteral("1"), 228 - 6,
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        if (QPainter* p = L->Canvas()) {
          p->fillRect(R, CouleurQt(clYellow));
          DessinerTitreColonne(L, R, Traduire("FicheExtractionTitreListe", "Matières d'équivalence"));
        }
      },
      nullptr,
      [this](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
        QPainter* p = L->Canvas();
        // Row 0 holds the title: with one fixed row, ARow 1 gives data row 1.
        const uint32_t e = EquivalenceDeLigne(static_cast<uint32_t>(ARow - L->FixedRows() + 1));
        if (p == nullptr || e == 0) return;
        p->fillRect(R, Qt::white);
        QString nom;
        {
          // The name is copied into nom while the guard is alive; after the block the table is
          // back on its earlier record.
          GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
          AllerAEnregistrement(TableMetaMatieres, e);
          if (StatutTable == StatutTrouve) nom = TableMetaMatieres->Nom.EnQString();
        }
        p->setPen(Qt::black);
        EcrireTexteAligne(*p, R.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, nom);
        if (ContientElement(e, EquivalencesCochees)) DessinerCoche(*p, R);
      },
      nullptr, QString());
  l->ReconstruireColonnes();
  ListeMatieres->SurSelection = [this](TVekSortedStringList*) { ListeMatieresSurSelection(); };
  ListeMatieres->SurParseur = [](TVekSortedStringList*, const QString&) { return -1; };
  BtnValider = new QPushButton(Traduire("FicheExtractionExtraire", "Extraire"), this);
  BtnValider->setObjectName(QStringLiteral("BtnValider"));
  BtnValider->setGeometry(8, 440, 110, 25);
  BtnValider->setEnabled(false);
  connect(BtnValider, &QPushButton::clicked, this, [this] { BtnValiderClick(); });
  BtnFermer = new QPushButton(Traduire("FicheExtractionFermer", "Fermer"), this);
  BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
  BtnFermer->setGeometry(126, 440, 110, 25);
  connect(BtnFermer, &QPushButton::clicked, this, [this] { reject(); });
}

TFicheExtraction::~TFicheExtraction() { LibererEnsemble(EquivalencesCochees); }

void TFicheExtraction::FormShow() {
  ListeMatieres->FixerNombreLignes(static_cast<int32_t>(NombreMetaMatieres()), 0);
  ListeMatieres->Liste()->setFocus();
}

void TFicheExtraction::ListeMatieresSurSelection() {
  if (ListeMatieres->NombreLignesSelectionnees() > 0) {
    const uint32_t e = EquivalenceDeLigne(ListeMatieres->LigneSelectionnee(1));
    // Toggle: when the removal finds nothing to remove, the equivalence was not ticked and is
    // added instead.
    if (e != 0 && !RetirerElement(e, EquivalencesCochees)) AjouterElement(e, EquivalencesCochees);
    ListeMatieres->ViderSelection();
  }
  // Reached with an empty selection too, so the button follows the number of ticks and not the
  // selected row.
  BtnValider->setEnabled(EquivalencesCochees.Nombre > 0);
  ListeMatieres->Liste()->InvaliderListe();
}

void TFicheExtraction::BtnValiderClick() {
  ExtraireProfesseursDesMetaMatieres(EquivalencesCochees);
  accept();
}

void AfficherExtractionProfesseurs() {
  // A dialog left from an earlier call, whose deferred release could be cancelled, is deleted here
  // before its pointer is overwritten. The release after exec receives the address of
  // FicheExtraction as well as the dialog.
  if (FicheExtraction != nullptr && AnnulerLiberationFiche(FicheExtraction)) {
    delete FicheExtraction;
    FicheExtraction = nullptr;
  }
  FicheExtraction = new TFicheExtraction;
  FicheExtraction->FormShow();
  FicheExtraction->exec();
  LibererFicheDifferee(FicheExtraction, &FicheExtraction);
}
