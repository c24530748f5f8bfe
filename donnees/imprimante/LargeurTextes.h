// The widest of many texts, for the lists that fit their columns to their rows: the texts are
// told apart by their letters' advances, and only those that could be the widest are laid out.
#pragma once

#include "AjustementTexte.h"

#include <QFont>
#include <QPaintDevice>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

// The widest of the texts by Mesure (LargeurTexteLigne or AvanceTexte), 0 for none.
using MesureTexte = int (*)(const QFont&, const QPaintDevice*, const QString&);
int PlusGrandeLargeur(const QFont& Police, const QPaintDevice* Support, const QStringList& Textes,
                      MesureTexte Mesure = LargeurTexteLigne);
// The same of texts in Windows-1252 as the records hold them: only those measured are turned
// into QString.
int PlusGrandeLargeurAnsi(const QFont& Police, const QPaintDevice* Support, const std::vector<std::string_view>& Textes,
                          MesureTexte Mesure = LargeurTexteLigne);
