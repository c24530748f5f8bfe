// The controls the print dialogs share.
#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

void SelectionnerDansCombo(QComboBox* Combo, const QString& Texte, int RangParDefaut);
// Fills the font list from the printer's families (see NomsPolicesImprimante). Nom, or the
// installed family it stands for ("Arial" on Linux: Liberation Sans), is selected, else the
// first; the name selected is given back.
QString RemplirPolices(QComboBox* Combo, const QStringList& Familles, const QString& Nom);
// An orientation button of the print dialogs: checkable, exclusive of its neighbour, showing the
// page upright or lying; the pressed one stands out in the highlight colour.
QToolButton* BoutonOrientation(QWidget* Parent, const QString& Nom, bool Portrait);
