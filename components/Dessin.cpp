/*
 * Gradients are worked out in two stages: the first turns two colours and a shape into an ordered
 * list of bands or discs, the second paints that list with a QPainter. Both linear gradients share
 * one luminance walk and differ in axis and a few edge rules; the circular one has a walk of its
 * own. The remaining functions draw lines, squares and labelled points, or compute positions and
 * font heights. Several drawing functions leave the painter's pen or brush changed, so a caller
 * sets its own afterwards.
 */
#include "Dessin.h"

#include "KalCalcul.h"
#include "Writetxt.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The luminance walk shared by both linear gradients. Luminances are kept signed so that a
// falling walk ends at 0 instead of wrapping round.
struct Marche {
  TypeTSL Tsl{};
  int Luminance = 0;
  int Cible = 0;
  bool Montee = true;
  // A rising walk includes its target; a falling one ignores Cible and stops only at 0, so its end
  // normally comes from the length of the axis.
  bool Continue() const { return Montee ? Luminance <= Cible : Luminance > 0; }
  void Avancer(int Pas) { Luminance += Montee ? Pas : -Pas; }
  TCouleur Couleur() const {
    TypeTSL t = Tsl;
    t.Luminance = static_cast<uint16_t>(std::clamp(Luminance, 0, 240));
    return TSLEnCouleur(t);
  }
};

Marche PreparerMarche(TCouleur Couleur1, TCouleur Couleur2, bool MonteeSiEgales) {
  TypeTSL t1{}, t2{};
  CouleurEnTSL(Couleur1, t1);
  CouleurEnTSL(Couleur2, t2);
  Marche m;
  // With equal luminances the flag decides whose hue and saturation the flat area takes: the first
  // colour's when true (vertical), the second's when false (horizontal).
  m.Montee = MonteeSiEgales ? t1.Luminance <= t2.Luminance : t1.Luminance < t2.Luminance;
  // The bands take the hue and saturation of the darker colour.
  m.Tsl = m.Montee ? t1 : TypeTSL{t2.Teinte, t1.Luminance, t2.Saturation};
  m.Luminance = t1.Luminance;
  m.Cible = t2.Luminance;
  return m;
}

// Both linear gradients, along the axis Debut..Fin; Bande makes the band rectangle from its edges.
template <typename FaireBande>
std::vector<BandeDegrade> Bandes(int Debut, int Fin, TCouleur Couleur1, TCouleur Couleur2, bool Vertical,
                                 FaireBande Bande) {
  std::vector<BandeDegrade> bandes;
  // An empty list means nothing is painted: this covers identical colours as well as a zone
  // without extent.
  if (Debut == Fin || Couleur1 == Couleur2) return bandes;
  Marche m = PreparerMarche(Couleur1, Couleur2, Vertical);
  const int H = Fin - Debut;
  const int D = std::abs(m.Cible - m.Luminance);
  if (H <= 0) return bandes;
  if (D == 0) {
    // Two colours of the same luminance: no step to spread, one flat area.
    bandes.push_back({Bande(Debut, Fin), m.Couleur(), m.Luminance});
    return bandes;
  }
  if (H > D) {
    // More pixels than luminance steps: each band is B pixels thick and moves the luminance by 1,
    // the R left over being handed out one at a time. For H = 100 and D = 30, B is 3 and R is 10,
    // so the bands following i = 6, 9, 12... are 4 pixels thick.
    const int B = H / D, R = H % D;
    int reserve = R;
    int haut = Debut, bas = Debut + B;
    for (int i = 0; Fin >= bas && m.Continue(); ++i) {
      // A vertical band is stretched to Fin when another full one would not fit after it;
      // horizontal bands keep their computed width.
      if (Vertical && Fin < bas + B) bas = Fin;
      bandes.push_back({Bande(haut, bas), m.Couleur(), m.Luminance});
      m.Avancer(1);
      haut = bas;
      bas = haut + B;
      // R must be tested before the divisions, since an exact split leaves it at 0.
      if (reserve > 0 && R > 0 && i > D / R && i % (D / R) == 0) {
        ++bas;
        --reserve;
      }
    }
  } else {
    // At least as many steps as pixels: bands are one pixel thick and the luminance jumps by K,
    // plus 1 now and then. For H = 50 and D = 120, K is 2 and R is 20, so i = 4, 6, 8... add one
    // more step.
    const int K = D / H, R = D % H;
    int reserve = R;
    int ligne = Debut;
    for (int i = 0; ligne + 1 <= Fin && m.Continue(); ++i) {
      bandes.push_back({Bande(ligne, ligne + 1), m.Couleur(), m.Luminance});
      m.Avancer(K);
      ++ligne;
      if (reserve > 0 && R > 0 && i > H / R && i % (H / R) == 0) {
        m.Avancer(1);
        --reserve;
      }
    }
  }
  return bandes;
}

void Remplir(QPainter& p, const std::vector<BandeDegrade>& Bandes) {
  for (const BandeDegrade& b : Bandes) p.fillRect(b.Zone, CouleurQt(b.Couleur));
}

}  // namespace

std::vector<BandeDegrade> BandesDegrade(const QRect& Zone, TCouleur Couleur1, TCouleur Couleur2) {
  return Bandes(Zone.y(), Bas(Zone), Couleur1, Couleur2, true,
                [&](int Haut, int Bas_) { return RectGDI(Zone.x(), Haut, Droite(Zone), Bas_); });
}

std::vector<BandeDegrade> BandesDegradeHorizontal(const QRect& Zone, TCouleur Couleur1, TCouleur Couleur2) {
  return Bandes(Zone.x(), Droite(Zone), Couleur1, Couleur2, false,
                [&](int Gauche, int Droite_) { return RectGDI(Gauche, Zone.y(), Droite_, Bas(Zone)); });
}

// Returns discs from the largest to the smallest, to be painted in that order because each covers
// the middle of the one before. Hue and saturation stay those of the outer colour; the inner one
// gives only its luminance.
std::vector<AnneauDegrade> AnneauxDegrade(int Rayon, TCouleur Exterieure, TCouleur Interieure) {
  std::vector<AnneauDegrade> anneaux;
  if (Rayon <= 0) return anneaux;
  TypeTSL te{}, ti{};
  CouleurEnTSL(Exterieure, te);
  CouleurEnTSL(Interieure, ti);
  const int Le = te.Luminance, Li = ti.Luminance;
  int lum = Le, r = Rayon;
  auto disque = [&] {
    TypeTSL t = te;
    t.Luminance = static_cast<uint16_t>(std::clamp(lum, 0, 240));
    anneaux.push_back({r, TSLEnCouleur(t), lum});
  };
  // Twenty luminance steps are held back from the spread; the falling walk with fewer steps than
  // pixels takes them at once at half the radius.
  const int N = std::abs(Li - Le) - 20;
  if (N <= 0) {
    // Luminances too close for any step: one disc of the outer colour.
    disque();
    return anneaux;
  }
  const bool montee = Le <= Li;
  if (N < Rayon) {
    // Each disc is W pixels smaller and one step away in luminance; the R spare pixels are removed
    // when r lands on a multiple of Rayon / R. For radius 100 and luminances 200 to 140, N is 40,
    // W is 2 and R is 20, so r = 90 becomes 89.
    const int W = Rayon / N, R = Rayon % N;
    int reserve = R;
    bool marche = false;
    while (montee ? (r > 1 && lum < Li) : (r > W && lum > 0)) {
      disque();
      lum += montee ? 1 : -1;
      r -= W;
      if (reserve > 0 && R > 0 && r > W && r % (Rayon / R) == 0) {
        --r;
        --reserve;
      }
      // The flag makes this happen once. In the same example r reaches 49 with a luminance of 179,
      // which drops to 159. A result of 0 or less ends the loop.
      if (!montee && !marche && r <= (Rayon >> 1)) {
        // The visible step at half the radius.
        lum -= 20;
        marche = true;
      }
    }
  } else {
    // Here the radius shrinks by 1 and the luminance moves by K, which is at least 1. The falling
    // test lum >= K keeps the subtraction from going below 0.
    const int K = N / Rayon, R = N % Rayon;
    int reserve = R;
    while (montee ? (r > 1 && lum < Li) : (r > 1 && lum >= K)) {
      disque();
      lum += montee ? K : -K;
      --r;
      if (reserve > 0 && R > 0 && (montee ? lum < Li : lum > 0) && r % (Rayon / R) == 0) {
        lum += montee ? 1 : -1;
        --reserve;
      }
    }
  }
  return anneaux;
}

void DessinerDegrade(QPainter& p, const QRect& Zone, TCouleur Couleur1, TCouleur Couleur2) {
  Remplir(p, BandesDegrade(Zone, Couleur1, Couleur2));
}

void DessinerDegradeHorizontal(QPainter& p, const QRect& Zone, TCouleur Couleur1, TCouleur Couleur2) {
  Remplir(p, BandesDegradeHorizontal(Zone, Couleur1, Couleur2));
}

void DessinerDegradeCirculaire(QPainter& p, QPoint Centre, int Rayon, TCouleur Exterieure, TCouleur Interieure) {
  const std::vector<AnneauDegrade> anneaux = AnneauxDegrade(Rayon, Exterieure, Interieure);
  for (const AnneauDegrade& a : anneaux) {
    const QColor c = CouleurQt(a.Couleur);
    // The pen takes the fill colour too, so no outline shows between discs.
    p.setPen(c);
    p.setBrush(c);
    EllipseGDI(p, RectGDI(Centre.x() - a.Rayon, Centre.y() - a.Rayon, Centre.x() + a.Rayon, Centre.y() + a.Rayon));
  }
}

void DessinerTrait(QPainter& p, QPoint De, QPoint A, TCouleur Couleur, int Epaisseur) {
  // Starting from the painter's current pen keeps its style, so a dashed pen stays dashed and
  // takes the drawLine path even at width 1.
  QPen stylo = p.pen();
  stylo.setColor(CouleurQt(Couleur));
  stylo.setWidth(Epaisseur);
  p.setPen(stylo);
  if (Epaisseur <= 1 && stylo.style() == Qt::SolidLine) {
    LigneGDI(p, De, A);
    return;
  }
  // A wide pen ends round, as a GDI geometric pen does.
  QPen large = stylo;
  large.setCapStyle(Qt::RoundCap);
  large.setJoinStyle(Qt::RoundJoin);
  p.setPen(large);
  p.drawLine(De, A);
  p.setPen(stylo);
}

QRect RectangleCarre(QPoint Centre, uint32_t Taille) {
  if (Taille == 0) return {};
  // The edges lie Taille - 1 apart, an even size putting the extra pixel right and below: 5 gives
  // -2 to +2 around the centre, 6 gives -2 to +3.
  const int d = static_cast<int>((Taille - 1) >> 1), e = Taille % 2 == 0 ? 1 : 0;
  return RectGDI(Centre.x() - d, Centre.y() - d, Centre.x() + d + e, Centre.y() + d + e);
}

void DessinerCarre(QPainter& p, QPoint Centre, uint32_t Taille, TCouleur CouleurTrait, TCouleur CouleurFond) {
  const QRect r = RectangleCarre(Centre, Taille);
  p.setBrush(CouleurQt(CouleurFond));
  QPen stylo(CouleurQt(CouleurTrait));
  stylo.setWidth(2);
  p.setPen(stylo);
  // Tested after the brush and pen are set, so the painter's state changes even when nothing is
  // drawn.
  if (r.isEmpty()) return;
  // A 2-pixel frame inside the square, the rest filled.
  p.fillRect(r, p.brush());
  CadreGDI(p, r, stylo.color());
  if (r.width() > 2 && r.height() > 2) CadreGDI(p, r.adjusted(1, 1, -1, -1), stylo.color());
}

// Positions 0 and 1 put the label right of the point, 2 and 3 left of it; another value gives a
// null rectangle, which the caller takes as no label.
QRect RectangleLibellePoint(QPoint Centre, uint8_t Position, int w) {
  switch (Position) {
    case 0:
    case 1: return RectGDI(Centre.x() + 9, Centre.y() - 6, Centre.x() + 9 + w, Centre.y() + 6);
    case 2:
    case 3: return RectGDI(Centre.x() - 9 - w, Centre.y() - 6, Centre.x() - 9, Centre.y() + 6);
    default: return {};
  }
}

void DessinerPointValeur(QPainter& p, int HauteurPolice, uint8_t Position, TCouleur Couleur, QPoint Centre,
                         uint16_t Valeur) {
  const QColor c = CouleurQt(Couleur);
  p.setPen(c);
  p.setBrush(c);
  EllipseGDI(p, RectGDI(Centre.x() - 6, Centre.y() - 6, Centre.x() + 6, Centre.y() + 6));
  const QFont sauvee = p.font();
  QString texte;
  ValeurEnTexte(Valeur, false, texte);
  int hauteur = HauteurPolice;
  QFont police = PolicePixels(sauvee.family(), hauteur, sauvee.bold());
  // The font shrinks until its line fits the label's 12-pixel height, or stops at 4. Measuring on
  // the painter's device keeps the width used for the zone consistent with the drawing.
  while (QFontMetrics(police, p.device()).height() > 12 && hauteur > 4) {
    --hauteur;
    police = PolicePixels(sauvee.family(), hauteur, sauvee.bold());
  }
  p.setFont(police);
  p.setBrush(Qt::NoBrush);
  p.setPen(CouleurQt(clBlack));
  const QRect zone = RectangleLibellePoint(Centre, Position, QFontMetrics(police, p.device()).horizontalAdvance(texte));
  if (!zone.isNull()) EcrireTexteCellule(p, zone, 0, 0, texte, 0);
  p.setFont(sauvee);
}

// Angle is in radians, 0 at the top and growing clockwise on screen: centre (100, 100), radius 50
// and angle 0 give (100, 50).
void PointSurCercle(QPoint Centre, uint32_t Rayon, QPoint& Point, double Angle) {
  // Extended precision, so that sin 2*pi (not exactly 0) still moves the top point one pixel left.
  const long double a = Angle;
  Point.setX(static_cast<int>(std::trunc(Centre.x() + static_cast<long double>(Rayon) * std::sin(a))));
  Point.setY(static_cast<int>(std::trunc(Centre.y() - static_cast<long double>(Rayon) * std::cos(a))));
}

int HauteurPoliceAjustee(const QString& NomPolice, uint8_t Styles, const QString& Exemple, int Initiale, int Plafond,
                         int HauteurMax, int LargeurMax) {
  int h = Initiale;
  auto taille = [&](int Hauteur) {
    QFont f = PolicePixels(NomPolice, Hauteur, (Styles & fsGras) != 0);
    f.setItalic((Styles & fsItalique) != 0);
    const QFontMetrics fm(f);
    return QSize(fm.horizontalAdvance(Exemple), fm.height());
  };
  QSize t = taille(h);
  // The size is tested before growing, so the height returned can be the first whose sample
  // reaches or passes a limit. It never goes below Initiale, even if that is already too large or
  // above Plafond.
  while (t.width() < LargeurMax && t.height() < HauteurMax && Plafond >= h + 1) {
    ++h;
    t = taille(h);
  }
  return h;
}
