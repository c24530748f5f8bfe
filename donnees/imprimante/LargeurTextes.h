// The widest of many texts, for the lists that fit their columns to their rows: the texts are
// told apart by their letters' advances, and only those that could be the widest are laid out.
#pragma once

#include "AjustementTexte.h"

#include <QFont>
#include <QPaintDevice>
#include <QString>
#include <QStringList>

// The widest of the texts by Mesure (LargeurTexteLigne or AvanceTexte), 0 for none.
using MesureTexte = int (*)(const QFont&, const QPaintDevice*, const QString&);
int PlusGrandeLargeur(const QFont& Police, const QPaintDevice* Support, const QStringList& Textes,
                      MesureTexte Mesure = LargeurTexteLigne);
