#include "EnTeteEtablissement.h"

#include "ImagesPatience.h"
#include "KalFichier.h"
#include "VCLGraphique.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>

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
  std::size_t Ligne = 0;
  int Largeur = 0, Hauteur = 0;
};

struct LignesDuTravail {
  uint32_t Travail = 0;
  std::array<uint8_t, TailleEnTeteDocuments> Octets{};
  QString Lignes[5];
  QRect Rectangle;
  std::vector<LigneImprimee> Imprimees;
  bool Valides = false;
};

// The last drawing's pieces, for the tests.
std::vector<LigneImprimee>& DerniersMorceaux() {
  static std::vector<LigneImprimee> morceaux;
  return morceaux;
}

// The lines are fitted in the units of a box 840 high, ten times the 84-pixel preview, with
// fonts large enough that their widths scale: the preview and the paper break and size the
// lines alike, whatever the resolution.
constexpr double HauteurReference = 840;
constexpr double PixelsParPoint = 96.0 / 72.0;
// A line too wide first gets a smaller font down to PointsLisibles, then goes on to more
// lines; lines too high together for the box shrink alike down to PointsMinimum, which stays
// readable on paper (the printed box is about 1.4 times the preview).
constexpr double PointsLisibles = 6;
constexpr double PointsMinimum = 4;

QFont PoliceLigne(const TypeEnTeteDocuments& e, std::size_t i, double Pixels) {
  QString nom = (i == 0 ? e.Police1 : e.Police2).EnQString();
  if (nom.isEmpty()) nom = NomPoliceInstallee(QStringLiteral("Arial"));
  QFont police(nom);
  police.setItalic(e.Styles[i] == 1 || e.Styles[i] == 3);
  police.setBold(e.Styles[i] >= 2);
  police.setPixelSize(std::max(1, Arrondi(Pixels)));
  return police;
}

// Ligne in pieces no wider than Largeur: whole when it fits, else broken between words, a word
// wider than Largeur between its characters.
QStringList CouperLigne(const QString& Ligne, const QFontMetricsF& m, double Largeur) {
  if (m.horizontalAdvance(Ligne) <= Largeur) return {Ligne};
  QStringList morceaux;
  QString courant;
  for (const QString& mot : Ligne.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString essai = courant.isEmpty() ? mot : courant + QLatin1Char(' ') + mot;
    if (m.horizontalAdvance(essai) <= Largeur) {
      courant = essai;
      continue;
    }
    if (!courant.isEmpty()) morceaux << courant;
    courant = mot;
    while (courant.size() > 1 && m.horizontalAdvance(courant) > Largeur) {
      qsizetype n = courant.size() - 1;
      while (n > 1 && m.horizontalAdvance(courant.left(n)) > Largeur) --n;
      morceaux << courant.left(n);
      courant = courant.mid(n);
    }
  }
  if (!courant.isEmpty()) morceaux << courant;
  return morceaux;
}

struct MiseEnPage {
  double Points[5] = {};
  QStringList Morceaux[5];
  double Hauteurs[5] = {};  // of one piece, reference units
  double Decalage = 0;
  double Total = 0;
};

// Sizes and breaks of the five lines for a text zone Largeur wide and Hauteur high, in
// reference units.
MiseEnPage MettreEnPage(const TypeEnTeteDocuments& e, const QString (&Lignes)[5], double Largeur, double Hauteur) {
  MiseEnPage p;
  int derniere = -1;
  for (std::size_t i = 0; i < 5; ++i) {
    p.Points[i] = e.Tailles[i];
    if (Lignes[i].isEmpty()) continue;
    derniere = static_cast<int>(i);
    while (p.Points[i] > PointsLisibles &&
           QFontMetricsF(PoliceLigne(e, i, p.Points[i] * PixelsParPoint * 10)).horizontalAdvance(Lignes[i]) > Largeur)
      p.Points[i] = std::max(PointsLisibles, p.Points[i] - 0.5);
  }
  auto disposer = [&] {
    p.Total = p.Decalage;
    for (std::size_t i = 0; i < 5; ++i) {
      const QFontMetricsF m(PoliceLigne(e, i, p.Points[i] * PixelsParPoint * 10));
      p.Hauteurs[i] = m.height();
      p.Morceaux[i] = Lignes[i].isEmpty() ? QStringList() : CouperLigne(Lignes[i], m, Largeur);
      if (static_cast<int>(i) <= derniere) p.Total += p.Hauteurs[i] * static_cast<double>(std::max<qsizetype>(1, p.Morceaux[i].size()));
    }
  };
  // The lines start 10 preview pixels down, less when they need the room.
  for (const double decalage : {100.0, 50.0, 20.0}) {
    p.Decalage = decalage;
    disposer();
    if (p.Total <= Hauteur) return p;
  }
  for (int essais = 0; essais < 30 && p.Total > Hauteur; ++essais) {
    bool reduit = false;
    for (double& points : p.Points) {
      const double nouveau = std::max(PointsMinimum, points * 0.95);
      reduit = reduit || nouveau < points;
      points = nouveau;
    }
    if (!reduit) break;
    disposer();
  }
  if (p.Total <= Hauteur) return p;
  // Still too high at the smallest size: the pieces below the box are left out and the last
  // piece kept ends with "…".
  const QChar points(0x2026);
  double y = p.Decalage;
  int ligneGardee = -1;
  bool plein = false;
  for (std::size_t i = 0; i < 5; ++i) {
    if (plein) {
      p.Morceaux[i].clear();
      continue;
    }
    if (p.Morceaux[i].isEmpty()) {
      y += p.Hauteurs[i];
      continue;
    }
    qsizetype gardes = 0;
    while (gardes < p.Morceaux[i].size() && y + p.Hauteurs[i] <= Hauteur) {
      y += p.Hauteurs[i];
      ++gardes;
    }
    if (gardes > 0) ligneGardee = static_cast<int>(i);
    if (gardes < p.Morceaux[i].size()) {
      plein = true;
      p.Morceaux[i] = p.Morceaux[i].mid(0, gardes);
    }
  }
  if (ligneGardee >= 0) {
    const auto i = static_cast<std::size_t>(ligneGardee);
    const QFontMetricsF m(PoliceLigne(e, i, p.Points[i] * PixelsParPoint * 10));
    QString& dernier = p.Morceaux[i].last();
    while (!dernier.isEmpty() && m.horizontalAdvance(dernier + points) > Largeur) dernier.chop(1);
    dernier = dernier.trimmed() + points;
  }
  return p;
}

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
  auto ecrire = [&](const std::vector<LigneImprimee>& Morceaux) {
    for (const LigneImprimee& l : Morceaux) {
      canvas.Font = l.Police;
      Destination.TextOut(l.Position.x(), l.Position.y(), l.Texte);
    }
    canvas.Font = sauvee;
    DerniersMorceaux() = Morceaux;
  };
  if (memorisable && memoire.Valides && memoire.Travail == travail && memoire.Rectangle == Rectangle &&
      std::memcmp(memoire.Octets.data(), &e, sizeof e) == 0 && std::equal(lignes, lignes + 5, memoire.Lignes)) {
    ecrire(memoire.Imprimees);
    return;
  }
  // Destination units per reference unit: the same layout on the preview and on paper.
  const double u = hauteurBoite / HauteurReference;
  const MiseEnPage p = MettreEnPage(e, lignes, zone.width() / u, zone.height() / u);
  std::vector<LigneImprimee> imprimees;
  double y = p.Decalage;
  for (std::size_t i = 0; i < 5; ++i) {
    double pixels = p.Points[i] * PixelsParPoint * 10 * u;
    for (const QString& morceau : p.Morceaux[i]) {
      canvas.Font = PoliceLigne(e, i, pixels);
      int largeur = Destination.TextWidth(morceau);
      // The destination's own measure has the last word: a piece its rounding widens is made
      // smaller, never cut.
      while (largeur > zone.width() && pixels > 1) {
        pixels = std::max(1.0, pixels * 0.95);
        canvas.Font = PoliceLigne(e, i, pixels);
        largeur = Destination.TextWidth(morceau);
      }
      const int x = e.Alignement == 1 ? zone.left() + (zone.width() - largeur) / 2
                    : e.Alignement == 2 ? Droite(zone) - largeur
                                        : zone.left();
      imprimees.push_back({canvas.Font, QPoint(x, zone.top() + Arrondi(y * u)), morceau, i, largeur,
                           Destination.TextHeight(morceau)});
      y += p.Hauteurs[i];
    }
    if (p.Morceaux[i].isEmpty()) y += p.Hauteurs[i];
  }
  // The destination's rounding may still take the last piece past the box: the lines move up
  // into the room left above them, then what stays below is left out, the last piece kept
  // ending with "…".
  if (!imprimees.empty()) {
    const int bas = Bas(zone);
    auto depassement = [&] { return imprimees.back().Position.y() + imprimees.back().Hauteur - bas; };
    if (const int monte = std::min(depassement(), imprimees.front().Position.y() - zone.top()); monte > 0)
      for (LigneImprimee& l : imprimees) l.Position.ry() -= monte;
    bool coupe = false;
    while (!imprimees.empty() && depassement() > 0) {
      imprimees.pop_back();
      coupe = true;
    }
    if (coupe && !imprimees.empty()) {
      LigneImprimee& l = imprimees.back();
      canvas.Font = l.Police;
      const QChar points(0x2026);
      QString t = l.Texte;
      if (t.endsWith(points)) t.chop(1);
      while (!t.isEmpty() && Destination.TextWidth(t + points) > zone.width()) t.chop(1);
      l.Texte = t.trimmed() + points;
      l.Largeur = Destination.TextWidth(l.Texte);
      l.Position.setX(e.Alignement == 1   ? zone.left() + (zone.width() - l.Largeur) / 2
                      : e.Alignement == 2 ? Droite(zone) - l.Largeur
                                          : zone.left());
    }
  }
  ecrire(imprimees);
  if (memorisable) {
    memoire.Travail = travail;
    std::memcpy(memoire.Octets.data(), &e, sizeof e);
    std::copy(lignes, lignes + 5, memoire.Lignes);
    memoire.Rectangle = Rectangle;
    memoire.Imprimees = std::move(imprimees);
    memoire.Valides = true;
  }
}

std::vector<MorceauEnTete> MorceauxEnTeteDessines() {
  std::vector<MorceauEnTete> m;
  for (const LigneImprimee& l : DerniersMorceaux())
    m.push_back({l.Ligne, l.Texte, QRect(l.Position, QSize(l.Largeur, l.Hauteur))});
  return m;
}
