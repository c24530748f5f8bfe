/*
 * Forwards the list grid's calls to the one ghost window held in Fantome. A list is described
 * once, when its ghost is created; later calls carry text, colours or points straight to the
 * window, and no state is kept here. While no ghost exists, the text and colour setters do
 * nothing, so they must come after CreerGlissement or CreerAide.
 */
#include "VCLListeFantome.h"

#include "Fantome.h"
#include "VCLListe.h"

#include <QCursor>

namespace {

TListeFantome DescriptionListe(TVekCustomList& Liste) {
  TListeFantome d;
  d.LargeurColonne = Liste.DefaultColWidth();
  d.HauteurLigne = Liste.DefaultRowHeight();
  d.Suppression = Liste.OperationEnCours() == OperationSuppression;
  d.Police = Liste.font();
  d.Liste = Liste.viewport();
  return d;
}

}  // namespace

namespace FantomeListe {

void CreerGlissement(TVekCustomList& Liste) { CreerFantomeGlissement(DescriptionListe(Liste)); }

void CreerAide(TVekCustomList& Liste) { CreerFantomeAide(DescriptionListe(Liste)); }

bool Existe() { return !Fantome.isNull(); }
bool Visible() { return Fantome && Fantome->isVisible(); }
QWidget* Fenetre() { return Fantome.data(); }

void FixerTexte(const QString& Texte) {
  if (Fantome) Fantome->SetCaption(Texte);
}

QString Texte() { return Fantome ? Fantome->Caption() : QString(); }

void FixerCouleurs(TCouleur Fond, TCouleur Texte) {
  if (Fantome) Fantome->SetCouleurs(Fond, Texte);
}

// Without a ghost the getters answer with stand-by colours, so callers need no test of Existe
// first.
TCouleur CouleurFond() { return Fantome ? Fantome->Couleur : clBtnFace; }
TCouleur CouleurTexte() { return Fantome ? Fantome->CouleurTexte : clBlack; }

void Placer(QPoint P, bool GarderAEcran) { PlacerFantome(P, GarderAEcran); }

void PlacerLigne(QPoint P, QPoint Q, int Largeur, int Hauteur) { PlacerFantomeLigne(P, Q, Largeur, Hauteur); }

void CouleursParDefaut(TVekCustomList& Liste, TCouleur& Fond, TCouleur& Texte) {
  // The cursor comes in screen coordinates; it is mapped because the viewport's rect() starts at
  // its own corner.
  const QPoint souris = Liste.viewport()->mapFromGlobal(QCursor::pos());
  CouleursFantomeParDefaut(Liste.viewport()->rect().contains(souris),
                           Liste.OperationEnCours() == OperationSuppression, Fond, Texte);
}

void Montrer() {
  if (!Fantome) return;
  Fantome->show();
  Fantome->raise();
}

void Cacher() {
  if (Fantome) Fantome->hide();
}

void Liberer() { LibererFantome(); }

}  // namespace FantomeListe
