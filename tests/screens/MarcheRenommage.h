// Drives a list's walk of in-place entries: renames one row, then leaves the next entry.
#pragma once

#include "Saisies.h"
#include "VCLListeColonnes.h"

#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>

#include <vector>

// Renames row Ligne (1 = first data row) to Nouveau through the walk and gives the texts the
// entries opened on: the renamed row's, then the next one's (left with Escape).
inline std::vector<QString> RenommerDansLaMarche(TVekStringList* L, int32_t Ligne, const QString& Nouveau) {
  std::vector<QString> ouverts;
  QPointer<QWidget> dernier;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (!ChampSimpleEnCours || ChampSimpleEnCours == dernier) return;
    dernier = ChampSimpleEnCours;
    ouverts.push_back(ChampSimpleEnCours->text());
    if (ouverts.size() == 1) {
      ChampSimpleEnCours->setText(Nouveau);
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    } else {
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
    }
  });
  pilote.start(5);
  L->ModifierLigne({0, L->FixedRows() + Ligne - 1});
  pilote.stop();
  return ouverts;
}
