#include "EnTeteEtablissement.h"

#include "ImagesPatience.h"
#include "KalFichier.h"
#include "VCLGraphique.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

int Arrondi(double v) { return static_cast<int>(std::lround(v)); }

// The logo file as last read, kept while the file is unchanged: drawing the same image again
// lets the PDF file hold it once instead of once per page.
QImage LogoDuFichier(const QString& Chemin) {
  static QString chemin;
  static QDateTime modification;
  static qint64 taille = -1;
  static QImage logo;
  const QFileInfo info(Chemin);
  if (!info.exists()) return QImage();
  if (Chemin != chemin || info.lastModified() != modification || info.size() != taille) {
    logo = QImage();
    logo.load(Chemin);
    chemin = Chemin;
    modification = info.lastModified();
    taille = info.size();
  }
  return logo;
}

QImage LogoParDefaut() {
  static const QImage logo = ImagePatienter();
  return logo;
}

// The header's lines as a job prints them: their font and place, worked out once for the
// job, the header and the rectangle, since fitting the lines measures them again and again.
struct LigneImprimee {
  QFont Police;
  QPoint Position;
  QString Texte;
};

struct LignesDuTravail {
  uint32_t Travail = 0;
  std::array<uint8_t, TailleEnTeteDocuments> Octets{};
  QString Lignes[5];
  QRect Rectangle;
  std::vector<LigneImprimee> Imprimees;
  bool Valides = false;
};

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
      logo = chemin.isEmpty() ? LogoParDefaut() : LogoDuFichier(chemin);
    } else if (ImageApercu != nullptr) {
      logo = *ImageApercu;
    }
    if (!logo.isNull() && !image.isEmpty()) Destination.StretchDraw(image, logo);
  }
  Destination.FillRect(RectGDI(Droite(image), T, R, B));
  Destination.FillRect(RectGDI(L, Bas(image), R, B));
  QRect zone = e.TexteADroite != 0 ? RectGDI(Droite(image), T, R, B) : RectGDI(L, Bas(image), R, B);
  if (e.AfficherTexte == 0 || zone.width() <= 0) return;
  // Lengths of the 84-pixel preview box, scaled to the rectangle when printing.
  const int hauteurBoite = std::max(1, B - T);
  auto echelle = [&](double Pixels) { return DepuisFichier ? Arrondi(Pixels * hauteurBoite / 84.0) : Arrondi(Pixels); };
  // A little room between the text, the logo and the frame drawn over the box's edges.
  const int marge = std::max(1, echelle(3));
  zone.adjust(marge, 0, -marge, 0);
  if (zone.width() <= 0) return;
  TVekPrinterCanvas& canvas = Destination.ImprimanteCible().Canvas();
  const QFont sauvee = canvas.Font;
  QString lignes[5];
  for (std::size_t i = 0; i < 5; ++i) lignes[i] = LigneEnTeteImprimee(e, i);
  static LignesDuTravail memoire;
  const bool memorisable = DepuisFichier && Destination.SurPapier();
  const uint32_t travail = Destination.ImprimanteCible().NumeroTravail();
  if (memorisable && memoire.Valides && memoire.Travail == travail && memoire.Rectangle == Rectangle &&
      std::memcmp(memoire.Octets.data(), &e, sizeof e) == 0 && std::equal(lignes, lignes + 5, memoire.Lignes)) {
    for (const LigneImprimee& l : memoire.Imprimees) {
      canvas.Font = l.Police;
      Destination.TextOut(l.Position.x(), l.Position.y(), l.Texte);
    }
    canvas.Font = sauvee;
    return;
  }
  std::vector<LigneImprimee> imprimees;
  auto appliquerPolice = [&](std::size_t i, double Points) {
    QString nom = (i == 0 ? e.Police1 : e.Police2).EnQString();
    if (nom.isEmpty()) nom = NomPoliceInstallee(QStringLiteral("Arial"));
    QFont police(nom);
    police.setItalic(e.Styles[i] == 1 || e.Styles[i] == 3);
    police.setBold(e.Styles[i] >= 2);
    if (DepuisFichier) {
      // The size scales with the rectangle as in the 84-pixel preview: taken as points at the
      // screen's 96 dpi, so the text keeps its share of the box at any printer resolution.
      const double taille = std::max(1.0, std::floor(hauteurBoite * Points / 84.0));
      police.setPixelSize(std::max(1, Arrondi(taille * 96.0 / 72.0)));
      canvas.Font = police;
    } else {
      police.setPointSizeF(Points);
      canvas.Font = police;
      const int hauteur = Destination.TextHeight(QStringLiteral("A"));
      QFont pixels = PolicePixels(nom, std::max(1, hauteur), police.bold());
      pixels.setItalic(police.italic());
      canvas.Font = pixels;
    }
  };
  // A line too wide for the zone gets a smaller font, down to a readable size, before it is
  // cut; lines too high together for the box shrink alike.
  constexpr double PointsMinimum = 6;
  double points[5];
  int derniere = -1;
  for (std::size_t i = 0; i < 5; ++i) {
    points[i] = e.Tailles[i];
    if (!lignes[i].isEmpty()) derniere = static_cast<int>(i);
    appliquerPolice(i, points[i]);
    while (!lignes[i].isEmpty() && points[i] > PointsMinimum && Destination.TextWidth(lignes[i]) >= zone.width()) {
      points[i] = std::max(PointsMinimum, points[i] - 0.5);
      appliquerPolice(i, points[i]);
    }
  }
  const int decalageDepart = echelle(10);
  auto hauteurTexte = [&] {
    int h = decalageDepart;
    for (int i = 0; i <= derniere; ++i) {
      appliquerPolice(static_cast<std::size_t>(i), points[i]);
      h += Destination.TextHeight(lignes[i].isEmpty() ? QStringLiteral("A") : lignes[i]);
    }
    return h;
  };
  for (int essais = 0; essais < 20 && derniere >= 0 && hauteurTexte() > hauteurBoite; ++essais) {
    bool reduit = false;
    for (double& p : points) {
      const double nouveau = std::max(PointsMinimum, p * 0.92);
      reduit = reduit || nouveau < p;
      p = nouveau;
    }
    if (!reduit) break;
  }
  int decalage = decalageDepart;
  for (std::size_t i = 0; i < 5; ++i) {
    appliquerPolice(i, points[i]);
    const QString& ligne = lignes[i];
    QString t = ligne;
    while (!t.isEmpty() && Destination.TextWidth(t) >= zone.width()) t.chop(1);
    const int largeur = Destination.TextWidth(t);
    const int x = e.Alignement == 1 ? zone.left() + (zone.width() - largeur) / 2
                  : e.Alignement == 2 ? Droite(zone) - largeur
                                      : zone.left();
    if (!t.isEmpty()) {
      Destination.TextOut(x, zone.top() + decalage, t);
      imprimees.push_back({canvas.Font, QPoint(x, zone.top() + decalage), t});
    }
    decalage += Destination.TextHeight(ligne.isEmpty() ? QStringLiteral("A") : ligne);
  }
  canvas.Font = sauvee;
  if (memorisable) {
    memoire.Travail = travail;
    std::memcpy(memoire.Octets.data(), &e, sizeof e);
    std::copy(lignes, lignes + 5, memoire.Lignes);
    memoire.Rectangle = Rectangle;
    memoire.Imprimees = std::move(imprimees);
    memoire.Valides = true;
  }
}
