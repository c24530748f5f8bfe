/*
 * Lists the records of TableFichiersManquants by name in a modal window. The constructor takes the
 * number of rows once, and each cell fetches its record when it is drawn, so the table has to be
 * filled beforehand and left unchanged while the window is open. The window reads the table but
 * neither creates nor destroys it.
 */
#include "EcnFichiersManquants.h"

#include "AjustementTexte.h"

#include "KalGEP.h"
#include "TableInd.h"
#include "VCLListeColonnes.h"
#include "VCLListeTriee.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFicheFichiersManquants::TFicheFichiersManquants(const QString& Titre, QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheFichiersManquants"));
  setWindowTitle(Titre);
  ListeFichiersManquants = new TVekSortedStringList(this);
  ListeFichiersManquants->setObjectName(QStringLiteral("ListeFichiersManquants"));
  BoutonFermer = new QPushButton(QStringLiteral("Fermer"), this);
  connect(BoutonFermer, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

  TVekStringList* l = ListeFichiersManquants->Liste();
  l->SetFixedRows(1);
  l->SetFixedCols(0);
  l->SetDefaultRowHeight(19);
  l->SetScrollBars(ssVertical);
  l->SetVekOptions(0);
  // The name column gives up the scroll bar's width and an empty second column takes it, so the
  // two add up to 348 pixels in any style. With a bar of 17 pixels they are 331 and 17 wide.
  const int barre = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  ListeFichiersManquants->AjouterColonne(
      QStringLiteral("1"), 348 - barre,
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        QPainter* p = L->Canvas();
        if (p == nullptr) return;
        QFont f = p->font();
        f.setBold(true);
        p->setFont(f);
        // Embossed: a light copy one pixel up and left, the text over it.
        p->setPen(Qt::white);
        EcrireTexteAligne(*p, R.translated(-1, -1), Qt::AlignCenter, QStringLiteral("Nom"));
        p->setPen(Qt::black);
        EcrireTexteAligne(*p, R, Qt::AlignCenter, QStringLiteral("Nom"));
      },
      {},
      [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
        QPainter* p = L->Canvas();
        const int32_t n = ARow - L->FixedRows() + 1;
        // With one fixed row, row 1 is file 1. A row outside the table, or a table that does not
        // exist, leaves the cell blank.
        if (p == nullptr || TableFichiersManquants == nullptr || n < 1 ||
            static_cast<uint32_t>(n) > NombreFichiersManquants())
          return;
        // The record is looked up at each drawing, so cells can be painted in any order; the
        // table's current record moves as a result.
        AllerAPosition(TableFichiersManquants, 1, static_cast<uint32_t>(n));
        EcrireTexteAligne(*p, R.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, TableFichiersManquants->Nom.EnQString());
      },
      {}, QString());
  ListeFichiersManquants->AjouterColonne(QStringLiteral("2"), barre, {}, {}, DessinerColonneVide, {}, QString());
  ListeFichiersManquants->FixerNombreLignes(static_cast<int32_t>(NombreFichiersManquants()), 0);

  auto* principal = new QVBoxLayout(this);
  principal->addWidget(ListeFichiersManquants, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(BoutonFermer);
  principal->addLayout(boutons);
  resize(380, 260);
}

void AfficherFichiersManquants(const QString& Titre) {
  // The window lives on the stack and is destroyed when the function returns, after exec has
  // ended.
  TFicheFichiersManquants fiche(Titre);
  fiche.exec();
}
