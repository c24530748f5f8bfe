#include "EnTeteEtablissement.h"

#include "ImagesPatience.h"
#include "KalFichier.h"
#include "VCLGraphique.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

int Arrondi(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

void DessinerEnTeteEtablissement(TVekCanvasDestination& Destination, const QRect& Rectangle, bool DepuisFichier,
                                 const QImage* ImageApercu) {
  const TypeEnTeteDocuments e = LireEnTeteDocuments();
  const int L = Rectangle.left(), T = Rectangle.top(), R = Droite(Rectangle), B = Bas(Rectangle);
  QRect image = RectGDI(L, T, L, T);
  if (e.AfficherLogo != 0)
    image = RectGDI(L, T, L + Arrondi((R - L) * e.LargeurLogo / 252.0), T + Arrondi((B - T) * e.HauteurLogo / 84.0));
  if (e.AfficherLogo != 0) {
    QImage logo;
    if (DepuisFichier) {
      const QString chemin = e.CheminLogo.EnQString();
      if (chemin.isEmpty())
        logo = ImagePatienter();
      else if (QFileInfo::exists(chemin))
        logo.load(chemin);
    } else if (ImageApercu != nullptr) {
      logo = *ImageApercu;
    }
    if (!logo.isNull() && !image.isEmpty()) Destination.StretchDraw(image, logo);
  }
  Destination.FillRect(RectGDI(Droite(image), T, R, B));
  Destination.FillRect(RectGDI(L, Bas(image), R, B));
  const QRect zone = e.TexteADroite != 0 ? RectGDI(Droite(image), T, R, B) : RectGDI(L, Bas(image), R, B);
  if (e.AfficherTexte == 0 || zone.width() <= 0) return;
  TVekPrinterCanvas& canvas = Destination.ImprimanteCible().Canvas();
  int decalage = 10;
  for (std::size_t i = 0; i < 5; ++i) {
    const QFont sauvee = canvas.Font;
    QString nom = (i == 0 ? e.Police1 : e.Police2).EnQString();
    if (nom.isEmpty()) nom = NomPoliceInstallee(QStringLiteral("Arial"));
    QFont police(nom);
    police.setItalic(e.Styles[i] == 1 || e.Styles[i] == 3);
    police.setBold(e.Styles[i] >= 2);
    if (DepuisFichier) {
      // The size scales with the rectangle as in the 84-pixel preview: taken as points at the
      // screen's 96 dpi, so the text keeps its share of the box at any printer resolution.
      const int taille = std::max(1, (B - T) * e.Tailles[i] / 84);
      police.setPixelSize(std::max(1, Arrondi(taille * 96.0 / 72.0)));
      canvas.Font = police;
    } else {
      police.setPointSize(e.Tailles[i]);
      canvas.Font = police;
      const int hauteur = Destination.TextHeight(QStringLiteral("A"));
      QFont pixels = PolicePixels(nom, std::max(1, hauteur), police.bold());
      pixels.setItalic(police.italic());
      canvas.Font = pixels;
    }
    const QString ligne = e.Lignes[i].EnQString();
    QString t = ligne;
    while (!t.isEmpty() && Destination.TextWidth(t) >= zone.width()) t.chop(1);
    const int largeur = Destination.TextWidth(t);
    const int x = e.Alignement == 1 ? zone.left() + (zone.width() - largeur) / 2
                  : e.Alignement == 2 ? Droite(zone) - largeur
                                      : zone.left();
    if (!t.isEmpty()) Destination.TextOut(x, zone.top() + decalage, t);
    decalage += Destination.TextHeight(ligne);
    canvas.Font = sauvee;
  }
}
