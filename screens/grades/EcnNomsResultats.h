// The names and column titles of the results tables on screen: a name column as wide as its
// longest name within the room the table leaves it; a text that still does not fit is lowered,
// then cut in its middle so that both ends stay, and the texts of one column never read alike;
// the whole text of a cell is shown on hover.
#pragma once

#include "AjustementTexte.h"
#include "VCLListeColonnes.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The width of a name column whose names are drawn with Police and a side margin: the widest name
// whole, not below Minimum nor above Maximum (Minimum wins when Maximum is smaller).
int32_t LargeurColonneNoms(const QFont& Police, const QPaintDevice* Support, const QStringList& Noms, int32_t Marge,
                           int32_t Minimum, int32_t Maximum);

// Writes one of the column's texts in a cell as EcrireTexteCellule does, fitted as above.
void EcrireTexteColonne(QPainter& p, TTextesColonne& Colonne, const QRect& r, int32_t MargeCote, int32_t MargeHaut,
                        const QString& Texte, uint16_t Drapeaux);

// Shows on hover the whole text of the list's cell under the pointer, as TexteEntier gives it for
// a grid column and row (empty: nothing shown).
void BullesCellules(TVekStringList* Liste, std::function<QString(int32_t ACol, int32_t ARow)> TexteEntier);
