// The page helpers every print engine draws through: page geometry in printer pixels, drawing
// relative to the margins, font fitting, the product mark, the footer block, the print job
// calls with their preview flags and the small text helpers of the settings dialogs.
#pragma once

#include "DemandeImpression.h"
#include "Stockage.h"
#include "TableInd.h"
#include "VclCanva.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>


// ---- Page geometry, shared by the engines (one engine runs at a time) ----
// In their own namespace: the shell has a screen height of the same name. Engines say
// "using namespace Kalprutl;" in their source.
namespace Kalprutl {
extern int32_t MargeGauche, MargeHaut, MargeDroite, MargeBas;  // tenths of a cm, then printer pixels
extern int32_t TaillePolice;
extern int32_t DecalageX;
extern int32_t LargeurUtile;
extern int32_t HauteurUtile;
}  // namespace Kalprutl

// The drawing destination of the main window: the printer canvas or the preview image.
extern TVekCanvasDestination& VekCanvasDestination;

// The product mark printed in every page's bottom-right corner.
extern const QString TexteMarqueProduit;

// The name of record Numero of a table (empty for 0 or a missing record), its position kept.
template <class T>
QString NomEnregistrement(T* Table, uint32_t Numero, void (*Empiler)(), void (*Depiler)()) {
  if (Table == nullptr || Numero == 0) return {};
  GardePosition garde(Empiler, Depiler);
  AllerAEnregistrement(Table, Numero);
  return StatutTable == StatutTrouve ? Table->Nom.EnQString() : QString();
}

// ---- Page setup and scaling ----
// The margins from tenths of a cm to pixels of a page W x H, Taille from a size index to a font
// height (never below 1), as if the paper were A4. Orientation 0 portrait, 1 landscape.
void MettreALEchelleSur(int32_t& Taille, int32_t W, int32_t H, int Orientation);
// The same for the current printer.
void MettreALEchelle(int32_t& Taille);
void AppliquerHauteurPolice(int32_t Hauteur);
// The printer font at a height (at least 1), bold or italic, never underlined.
void PolicePage(int32_t Hauteur, bool Gras = false, bool Italique = false);
int32_t HauteurPoliceImprimante();
void AppliquerNomPolice(const QString& Nom);
void OrienterImprimante(uint8_t Portrait);
int32_t LargeurTexte(const QString& Texte);
// The width of a text in the current font lowered to the legible floor (the smallest size the
// fitting below writes a whole text in); in the current font when it is smaller already.
int32_t LargeurTexteAuPlancher(const QString& Texte);
// The lines a text was cut into for a width (and a most lines) in the current font on the
// current device, as the caller remembered them; nullptr when they are not known. They are
// forgotten with the widths.
const QStringList* LignesMemorisees(const QString& Texte, int32_t Largeur, qsizetype Maximum);
void MemoriserLignes(const QString& Texte, int32_t Largeur, qsizetype Maximum, const QStringList& Lignes);
int32_t HauteurTexte(const QString& Texte);
// The common page setup: margins, size and font of a settings variant, the footer block reserved.
void PreparerPage(int32_t AMargeGauche, int32_t AMargeHaut, int32_t AMargeDroite, int32_t AMargeBas, int32_t Taille,
                  const QString& NomDuFont, const QString& PiedDePage);

// ---- Drawing, relative to the inner corner of the margins ----
void ImprimerTexte(int32_t X, int32_t Y, const QString& Texte);
// A text on one line in Largeur pixels: whole in a smaller font down to the legible floor, else
// cut with "…" at the floor (AjusterTexteLigne, at its end or where Coupe says: CoupeNom for a
// name); a smaller font keeps the line's baseline.
void ImprimerTexteTronque(int32_t Largeur, int32_t X, int32_t Y, const QString& Texte,
                          Qt::TextElideMode Coupe = Qt::ElideRight);
// The same ending at XDroite.
void ImprimerTexteTronqueADroite(int32_t Largeur, int32_t XDroite, int32_t Y, const QString& Texte);
// A page's header line at Y in Largeur pixels from X: Gauche (the school) at X, Droite (date and
// page) ending at X + Largeur, in the current font raised to the legible floor; when the two do
// not fit, the font lowered to the floor, then Gauche cut with "…" before Droite.
void ImprimerLigneEnTete(int32_t X, int32_t Largeur, int32_t Y, const QString& Gauche, const QString& Droite);
// A column title: on one line as above when it is whole there; else, when it has blanks, on
// two lines in the font of the largest size at which both are whole, the second at Y and the
// first at most Interligne above. Returns the number of lines.
int32_t ImprimerTitreColonne(int32_t Largeur, int32_t X, int32_t Y, int32_t Interligne, const QString& Texte);
// The text as the two above write it in Largeur pixels, and the font they write it in.
QString TexteAjuste(const QString& Texte, int32_t Largeur, QFont& Police, Qt::TextElideMode Coupe = Qt::ElideRight);
void AllerA(int32_t X, int32_t Y);
void TracerVers(int32_t X, int32_t Y);
void DessinerLigne(int32_t X1, int32_t X2, int32_t Y);
void DessinerRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
void DessinerCadre(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
void DessinerRectanglePlein(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
QRect RectangleImprime(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
void DessinerParallelogramme(int32_t Decalage, int32_t X, int32_t Y, int32_t Largeur, int32_t Hauteur);
void DessinerTexteIncline(int32_t X, int32_t Y, int32_t Unite, int32_t Hauteur, int32_t Retrait, int32_t Angle,
                          const QString& Texte);

// ---- Font fitting ----
// The legible floor of a printed text, in pixels of the printer: 6 points.
int32_t HauteurPlancherImprimee();
void ReduirePoliceALargeur(const QString& Texte, int32_t Largeur);
void ReduirePoliceAHauteur(const QString& Texte, int32_t Hauteur);
// The legible floor (6 points) in pixels of the printer: no printed text is made smaller.
int32_t HauteurPlancherImprimante();
// The current font lowered until the text is at most Largeur wide, not below the floor.
void ReduirePoliceAuPlancher(const QString& Texte, int32_t Largeur);

// ---- Page furniture ----
void ImprimerMarqueProduit();
int32_t HauteurPiedDePage(int32_t Largeur, const QString& Texte);
// The footer lines of most engines: at most five, two thirds of the standard height, cut at words.
void ImprimerPiedDePage(const QString& PiedDePage, int32_t X0, int32_t L);

// ---- Text helpers ----
void ExtraireLigne(QString& Texte, QString& Ligne);
void TronquerTexte(QString& Texte, int32_t Largeur);
void CouperTexteAuxVirgules(QString& Reste, QString& Ligne, int32_t Largeur);
void TexteMarge(int32_t Dixiemes, QString& Texte);
int32_t ValeurMarge(const QString& Texte);
// The font list of the print dialogs: the printer's families by their names, without foundry
// tags ("C059 [UKWN]" is "C059").
QStringList NomsPolicesImprimante(const QStringList& Familles);
// The report-card dialog's sketch of a basic table cell: the subject and its teacher.
QPixmap ImageCelluleBulletin();
void TextePeriodeImprimee(QString& Texte, bool AvecAnnee);

// ---- Print job and preview flags ----
extern uint8_t PoursuivreApercu;
extern uint8_t ImpressionDepuisApercu;
extern uint8_t ApercuSansZoom;
// 1 once the user interrupted a run under the print wait window; the print command empties it.
extern uint8_t ImpressionInterrompue;

// Runs the engine for Nombre copies. A file cannot count copies: the engine runs once per copy,
// each copy's pages after the previous one's in the same document. A printer's spooler makes its
// copies itself (the printer's settings): the engine runs once.
void ImprimerCopies(int32_t Nombre, const std::function<void()>& Moteur);
void CommencerImpression();
void TerminerPageImpression(uint8_t Derniere);
void TerminerImpression(uint8_t Final);
// The engine has drawn its last page: the preview offers no next page.
void DernierePageImprimee();
void MontrerDernierApercu();
void FermerApercu();
bool ImpressionAPoursuivre();

// What the settings dialogs' buttons set before they close: 1 print, 6 preview, 2 close.
void ReglerSelonBoutonImpression(int32_t ResultatModal);
