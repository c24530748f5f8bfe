// The drag ghost as the list grid reaches it: the library's ghost window near the pointer, with a
// text and two colours.
#pragma once

#include "Couleurs.h"

#include <QPoint>
#include <QString>

class TVekCustomList;
class QWidget;

namespace FantomeListe {

// Creates the ghost of a drag (red for a deletion drag, green otherwise), freeing an older one.
void CreerGlissement(TVekCustomList& Liste);
// Creates the ghost of a title hint (pale yellow, framed).
void CreerAide(TVekCustomList& Liste);
bool Existe();
bool Visible();
QWidget* Fenetre();
void FixerTexte(const QString& Texte);
QString Texte();
void FixerCouleurs(TCouleur Fond, TCouleur Texte);
TCouleur CouleurFond();
TCouleur CouleurTexte();
// Places the ghost near screen point P and sizes it to its text.
void Placer(QPoint P, bool GarderAEcran);
// Places it at P and colours it by whether Q (list coordinates) lies over the list.
void PlacerLigne(QPoint P, QPoint Q, int Largeur, int Hauteur);
// Default drag colours: navy over the list, else red (deletion) or green (move); white text.
void CouleursParDefaut(TVekCustomList& Liste, TCouleur& Fond, TCouleur& Texte);
void Montrer();
void Cacher();
void Liberer();

}  // namespace FantomeListe
