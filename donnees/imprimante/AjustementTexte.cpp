/*
 * Fits texts into boxes: the font is lowered by a binary search down to a floor height, and only
 * then is the text shortened with an ellipsis. One routine fits a single line and another a
 * wrapped block; the drawing helpers call them on a copy of the painter's font, draw, then put the
 * painter's font back. File-level pointers hold the observer, the current collector of cuts and
 * the current column of names, so the fitting code reaches them without extra parameters.
 * Collectors and columns each remember the one they replace and must therefore be destroyed in the
 * reverse order of their creation. A name goes through the current column, which can choose a cut
 * that depends on the other names.
 */
#include "AjustementTexte.h"

#include "VCLGraphique.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TObservateurTexte* Observateur = nullptr;
int TextesSousLaRegle = 0;
TRecueilCoupe* RecueilCourant = nullptr;

// Without a device, 96 dpi is assumed.
int DpiVertical(const QPaintDevice* Support) { return Support != nullptr ? Support->logicalDpiY() : 96; }

QFontMetrics Metriques(const QFont& Police, const QPaintDevice* Support) {
  return Support != nullptr ? QFontMetrics(Police, Support) : QFontMetrics(Police);
}

QFontMetricsF MetriquesF(const QFont& Police, const QPaintDevice* Support) {
  return Support != nullptr ? QFontMetricsF(Police, Support) : QFontMetricsF(Police);
}

// Called after every fitting: a text returned whole compares equal and leaves the collector
// untouched.
void NoterCoupe(const QString& Entier, const QString& Visible) {
  if (RecueilCourant != nullptr && Entier != Visible) RecueilCourant->Noter(Entier, Visible);
}

QFont PoliceDeHauteur(const QFont& Police, int Pixels) {
  QFont f = Police;
  f.setPixelSize(std::max(1, Pixels));
  return f;
}

// The width DessinerTexte measures a line at.
int LargeurLigne(const QFontMetrics& fm, const QString& Texte) {
  // The rectangle is far larger than a line needs, so it does not limit the measured width.
  return fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Texte).width();
}

int LargeurMotLePlusLong(const QFontMetrics& fm, const QString& Texte) {
  static const QRegularExpression blancs(QStringLiteral("\\s+"));
  int largeur = 0;
  for (const QString& mot : Texte.split(blancs, Qt::SkipEmptyParts))
    largeur = std::max(largeur, LargeurLigne(fm, mot));
  return largeur;
}

// The widest word is tested apart because wrapping only breaks at blanks: a single long word could
// pass the height test and still stick out at the side.
bool BlocTient(const QFontMetrics& fm, const QString& Texte, QSize Boite) {
  if (LargeurMotLePlusLong(fm, Texte) > Boite.width()) return false;
  const QRect b = fm.boundingRect(QRect(0, 0, Boite.width(), 1 << 20), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, Texte);
  return b.height() <= Boite.height();
}

// The largest height from Plancher to Haut - 1 at which Tient holds, else Plancher - 1.
template <class F>
int PlusGrandeHauteur(int Plancher, int Haut, F Tient) {
  // Binary search, valid only if a text that fits at one height also fits at the smaller ones.
  // Haut is left out because the callers have already tried it. With Plancher 8, Haut 14 and a
  // text that fits up to 10, the heights tried are 10 (fits), 12 and 11 (too large), and 10 is
  // returned.
  int bas = Plancher, haut = Haut - 1, trouvee = Plancher - 1;
  while (bas <= haut) {
    const int milieu = bas + (haut - bas) / 2;
    if (Tient(milieu)) {
      trouvee = milieu;
      bas = milieu + 1;
    } else {
      haut = milieu - 1;
    }
  }
  return trouvee;
}

}  // namespace

TObservateurTexte* FixerObservateurTexte(TObservateurTexte* Nouvel) {
  TObservateurTexte* ancien = Observateur;
  Observateur = Nouvel;
  return ancien;
}

bool ObservationTexte() { return Observateur != nullptr; }

void SignalerTexteRogne(const QString& Texte, const QRect& Rectangle, int LargeurTexte) {
  if (Observateur != nullptr) Observateur->TexteRogne(Texte, Rectangle, LargeurTexte);
}

void SignalerCelluleCoupee(const void* Liste, int Colonne, const QString& Entier, const QString& Visible) {
  if (Observateur != nullptr) Observateur->CelluleCoupee(Liste, Colonne, Entier, Visible);
}

void SignalerCelluleDessinee(const void* Liste, int Colonne, int Ligne) {
  if (Observateur != nullptr) Observateur->CelluleDessinee(Liste, Colonne, Ligne);
}

// Collectors nest: a cut goes to the innermost one only, and the outer one becomes current again
// when the inner one is destroyed.
TRecueilCoupe::TRecueilCoupe() : FPrecedent(RecueilCourant) { RecueilCourant = this; }
TRecueilCoupe::~TRecueilCoupe() { RecueilCourant = FPrecedent; }

void TRecueilCoupe::Noter(const QString& Entier, const QString& Visible) {
  if (FCoupe) return;
  FCoupe = true;
  FEntier = Entier;
  FVisible = Visible;
}

// A counter rather than a flag, so that the end of an inner holder does not hide an outer one
// still alive.
TTexteSousLaRegle::TTexteSousLaRegle() { ++TextesSousLaRegle; }
TTexteSousLaRegle::~TTexteSousLaRegle() { --TextesSousLaRegle; }
bool TexteSousLaRegle() { return TextesSousLaRegle > 0; }

// Adding 48, half of 96, rounds to the nearest pixel: at 150 dpi, 8 pixels become 12.5 and (1200 +
// 48) / 96 gives 13.
int HauteurPlancherPolice(const QPaintDevice* Support) { return std::max(1, (8 * DpiVertical(Support) + 48) / 96); }

int HauteurPixelsPolice(const QFont& Police, const QPaintDevice* Support) {
  if (Police.pixelSize() > 0) return Police.pixelSize();
  // Qt gives a pixel size of -1 for a font set in points, so the height is converted at 72 points
  // to the inch: 12 points at 96 dpi make 16 pixels.
  return std::max(1, qRound(Police.pointSizeF() * DpiVertical(Support) / 72.0));
}

int AvanceTexte(const QFont& Police, const QPaintDevice* Support, const QString& Texte) {
  struct Mesures {
    QFont Police;
    int DpiX = 0, DpiY = 0;
    QHash<QString, int> Avances;
  };
  constexpr size_t Polices = 8;
  constexpr qsizetype TextesParPolice = 4096;
  thread_local std::vector<Mesures> cache;
  // The pointer aims into the cache vector, which a later lookup may reorder or reallocate; it is
  // used within this call only.
  Mesures* m = &EntreeDePolice(cache, Polices, Police, Support, [] { return Mesures{}; });
  if (const auto a = m->Avances.constFind(Texte); a != m->Avances.constEnd()) return a.value();
  const int avance = Metriques(Police, Support).horizontalAdvance(Texte);
  // A full map is emptied at once instead of dropping single texts, which bounds its size without
  // tracking their use.
  if (m->Avances.size() >= TextesParPolice) m->Avances.clear();
  m->Avances.insert(Texte, avance);
  return avance;
}

int LargeurTexteLigne(const QFont& Police, const QPaintDevice* Support, const QString& Texte) {
  if (Texte.isEmpty()) return 0;
  // The laid-out line and the summed advances round apart by a pixel: the larger holds both.
  const int avance = static_cast<int>(std::ceil(MetriquesF(Police, Support).horizontalAdvance(Texte)));
  return std::max(LargeurLigne(Metriques(Police, Support), Texte), avance);
}

namespace {

// The fitting of one line, the cut told to no one.
QString AjusterLigne(QFont& Police, const QPaintDevice* Support, const QString& Texte, int Largeur, Qt::TextElideMode Coupe) {
  if (Texte.isEmpty()) return Texte;
  // Most texts fit with room to spare: only their advance is measured.
  if (AvanceTexte(Police, Support, Texte) + 2 <= Largeur || LargeurLigne(Metriques(Police, Support), Texte) <= Largeur)
    return Texte;
  // A font already at or below the floor keeps its size and goes straight to the cut.
  const int hauteur = HauteurPixelsPolice(Police, Support), plancher = HauteurPlancherPolice(Support);
  if (hauteur > plancher) {
    const int h = PlusGrandeHauteur(plancher, hauteur, [&](int px) {
      return LargeurLigne(Metriques(PoliceDeHauteur(Police, px), Support), Texte) <= Largeur;
    });
    // When no height fits, h is the floor less one; the maximum brings the font back to the floor,
    // where the text is then cut. The caller's font is changed in both cases.
    Police = PoliceDeHauteur(Police, std::max(h, plancher));
    if (h >= plancher) return Texte;
  }
  const QFontMetrics fm = Metriques(Police, Support);
  // Only the width asked of elidedText shrinks in the loop below; the test stays against Largeur.
  int place = std::max(0, Largeur);
  QString coupe = fm.elidedText(Texte, Coupe, place);
  // The ellipsis measured as the line is drawn: a letter less when a rounding makes it overflow.
  while (coupe.size() > 1 && place > 0 && LargeurLigne(fm, coupe) > Largeur) coupe = fm.elidedText(Texte, Coupe, --place);
  return coupe;
}

constexpr QChar Points(0x2026);

// A line the drawing rule leaves as it is: its advance and the rule's margin within the width.
bool Tient(const QFontMetrics& Mesure, const QString& Texte, int Largeur) {
  return Mesure.horizontalAdvance(Texte) + 2 <= Largeur;
}

// The longest cut that fits: the start, "…", then as many letters of the end.
QString CoupeMilieu(const QFontMetrics& Mesure, const QString& Texte, int Largeur) {
  // garde is the number of letters kept, the odd one going to the start: "abcdef" with 5 kept
  // gives "abc…ef".
  for (qsizetype garde = Texte.size() - 1; garde >= 2; --garde) {
    const qsizetype fin = garde / 2;
    const QString t = Texte.left(garde - fin) + Points + Texte.right(fin);
    if (Tient(Mesure, t, Largeur)) return t;
  }
  // Returned without being measured, so in a very narrow box it can be wider than Largeur.
  return Texte.left(1) + Points;
}

// The cut that shows where a text differs from another: as much of its start as fits, "…", then
// from the first difference on, cut at its end.
QString CoupeDifference(const QFontMetrics& Mesure, const QString& Texte, qsizetype Difference, int Largeur) {
  const QString suite = Texte.mid(Difference);
  // The end has priority over the start: the longest end that fits beside one first letter is
  // taken, then the start grows into the room left. For "abcdefgh" with Difference 5, "a…fgh" is
  // tried first, then "a…fg…".
  for (qsizetype k = suite.size(); k >= 1; --k) {
    const QString fin = Points + suite.left(k) + (k < suite.size() ? QString(Points) : QString());
    if (!Tient(Mesure, Texte.left(1) + fin, Largeur)) continue;
    // The longest start that fits with this end.
    qsizetype debut = 1, haut = Difference - 1;
    while (debut < haut) {
      // Rounded up so that the search ends: with debut 1 and haut 2 it tries 2, where rounding
      // down would try 1 again without end.
      const qsizetype milieu = (debut + haut + 1) / 2;
      if (Tient(Mesure, Texte.left(milieu) + fin, Largeur))
        debut = milieu;
      else
        haut = milieu - 1;
    }
    return Texte.left(debut) + fin;
  }
  return CoupeMilieu(Mesure, Texte, Largeur);
}

qsizetype PrefixeCommun(const QString& a, const QString& b) {
  qsizetype i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

TColonneDeNoms* ColonneCourante = nullptr;

}  // namespace

QString AjusterTexteLigne(QFont& Police, const QPaintDevice* Support, const QString& Texte, int Largeur,
                          Qt::TextElideMode Coupe) {
  // The column notes the cut itself and fits through AjusterLigne, so this function is not entered
  // again.
  if (Coupe == CoupeNom && ColonneCourante != nullptr) return ColonneCourante->Ajuster(Police, Support, Texte, Largeur);
  const QString coupe = AjusterLigne(Police, Support, Texte, Largeur, Coupe);
  NoterCoupe(Texte, coupe);
  return coupe;
}

void TTextesColonne::Fixer(const QStringList& Textes) {
  FTextes = Textes;
  // Each text must appear once: Calculer counts equal forms, and a repeated name would look like
  // two names cut alike. The stored forms depend on the whole list, so they are dropped with it.
  FTextes.removeDuplicates();
  FFormes.clear();
}

// Two passes: the first fits each text alone and counts how often each resulting form occurs, the
// second changes the cuts that are not unique.
TTextesColonne::Formes TTextesColonne::Calculer(const QFont& Police, const QPaintDevice* Support, int Largeur) const {
  Formes formes;
  QHash<QString, int> vus;
  QStringList coupes;
  for (const QString& t : FTextes) {
    QFont f = Police;
    Forme forme{AjusterLigne(f, Support, t, Largeur, CoupeNom), f};
    if (forme.Texte != t) coupes << t;
    formes.insert(t, forme);
    // Whole texts are counted too, so a cut equal to another name in full also reaches 2.
    ++vus[forme.Texte];
  }
  // Two cuts that read alike, or a cut that reads as a whole text: cut where they differ.
  for (const QString& t : coupes) {
    Forme& forme = formes[t];
    if (vus.value(forme.Texte) < 2) continue;
    // The longest start shared with any other text, so that the cut resumes where this one parts
    // from its closest neighbour: "abcd1" beside "abcd2" and "abx" gives 4.
    qsizetype difference = 0;
    for (const QString& autre : FTextes)
      if (autre != t) difference = std::max(difference, PrefixeCommun(t, autre));
    // With no shared start, or when the whole text begins another one, there is no differing
    // letter to show and the middle cut stays.
    if (difference == 0 || difference >= t.size()) continue;
    // The counts follow each change, so of two texts cut alike the first is cut anew and the
    // second, now counted once, keeps its middle cut.
    --vus[forme.Texte];
    forme.Texte = CoupeDifference(Metriques(forme.Police, Support), t, difference, Largeur);
    ++vus[forme.Texte];
  }
  return formes;
}

QString TTextesColonne::Ajuste(QFont& Police, const QPaintDevice* Support, const QString& Texte, int Largeur) {
  // The key is built from the font as received, before any lowering, because the stored forms were
  // computed from that font.
  const QString cle = Police.key() + u'|' + QString::number(Largeur) + u'|' +
                      QString::number(Support != nullptr ? Support->logicalDpiX() : 0);
  auto formes = FFormes.find(cle);
  if (formes == FFormes.end()) {
    // A few fonts and widths at a time; a window resized many times starts again.
    if (FFormes.size() >= 16) FFormes.clear();
    formes = FFormes.insert(cle, Calculer(Police, Support, Largeur));
  }
  QString t;
  if (const auto it = formes->constFind(Texte); it != formes->constEnd()) {
    // The font goes with the form: even a text kept whole may need the lowered font to fit.
    Police = it->Police;
    t = it->Texte;
  } else {
    t = AjusterLigne(Police, Support, Texte, Largeur, CoupeNom);
  }
  NoterCoupe(Texte, t);
  return t;
}

TColonneDeNoms::TColonneDeNoms(TTextesColonne* Colonne, QStringList* Releve)
    : FPrecedente(ColonneCourante), FColonne(Colonne), FReleve(Releve) {
  ColonneCourante = this;
}

TColonneDeNoms::~TColonneDeNoms() { ColonneCourante = FPrecedente; }

bool NomsReleves() { return ColonneCourante != nullptr && ColonneCourante->Releve(); }

QString TColonneDeNoms::Ajuster(QFont& Police, const QPaintDevice* Support, const QString& Texte, int Largeur) {
  // Set even when the name fits whole.
  FNomVu = true;
  // The fitting below may lower Police, while the column's forms are computed from the starting
  // font; this copy gives it back to them.
  const QFont police = Police;
  QString t = AjusterLigne(Police, Support, Texte, Largeur, CoupeNom);
  if (t != Texte) {
    if (FReleve != nullptr) FReleve->append(Texte);
    if (FColonne != nullptr && FColonne->Textes().contains(Texte)) {
      Police = police;
      // Ajuste notes the cut, so this path returns before the NoterCoupe below, which would
      // otherwise note a form that is not drawn.
      return FColonne->Ajuste(Police, Support, Texte, Largeur);
    }
  }
  NoterCoupe(Texte, t);
  return t;
}

QString AjusterTexteBloc(QFont& Police, const QPaintDevice* Support, const QString& Texte, QSize Boite) {
  if (Texte.isEmpty() || BlocTient(Metriques(Police, Support), Texte, Boite)) return Texte;
  const int hauteur = HauteurPixelsPolice(Police, Support), plancher = HauteurPlancherPolice(Support);
  if (hauteur > plancher) {
    // The same search as for one line, with width and height tested together at each size.
    const int h = PlusGrandeHauteur(plancher, hauteur, [&](int px) {
      return BlocTient(Metriques(PoliceDeHauteur(Police, px), Support), Texte, Boite);
    });
    Police = PoliceDeHauteur(Police, std::max(h, plancher));
    if (h >= plancher) return Texte;
  }
  const QFontMetrics fm = Metriques(Police, Support);
  QStringList mots = Texte.split(QLatin1Char(' '));
  // Only words wider than the box are shortened. The number of lines is not reduced, so the result
  // can still be taller than the box.
  for (QString& mot : mots)
    if (fm.horizontalAdvance(mot) > Boite.width()) mot = fm.elidedText(mot, Qt::ElideRight, std::max(0, Boite.width()));
  const QString coupe = mots.join(QLatin1Char(' '));
  NoterCoupe(Texte, coupe);
  return coupe;
}

void EcrireTexteAjuste(QPainter& p, const QRect& r, const QString& Texte, uint32_t Drapeaux, Qt::TextElideMode Coupe) {
  const QFont police = p.font();
  QFont f = police;
  // The flags are applied to the text before it is measured, and DT_NOPREFIX in the drawing call
  // keeps an "&" from being read as a mark there.
  const QString t = AjusterTexteLigne(f, p.device(), TexteSelonDrapeaux(Texte, Drapeaux | DT_SINGLELINE), r.width(), Coupe);
  // Leaves before the painter's font is changed, so there is nothing to put back.
  if (NomsReleves()) return;
  FixerPolice(p, f);
  QRect zone = r;
  DessinerTexte(p, zone, t, (Drapeaux & ~DT_WORDBREAK) | DT_SINGLELINE | DT_NOPREFIX);
  FixerPolice(p, police);
}

void EcrireTexteBlocAjuste(QPainter& p, const QRect& r, const QString& Texte) {
  const QFont police = p.font();
  QFont f = police;
  const QString t = AjusterTexteBloc(f, p.device(), Texte, r.size());
  FixerPolice(p, f);
  const QFontMetrics fm(f, p.device());
  const QRect b = fm.boundingRect(QRect(0, 0, r.width(), 1 << 20), Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, t);
  // Centred both ways: the wrapped lines' height placed in the middle of the box.
  QRect zone(r.x(), r.y() + std::max(0, (r.height() - b.height()) / 2), r.width(), std::min(r.height(), b.height()));
  DessinerTexte(p, zone, t, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
  FixerPolice(p, police);
}

void EcrireTexteAligne(QPainter& p, const QRect& r, int Alignement, const QString& Texte, Qt::TextElideMode Coupe) {
  if (Texte.isEmpty() || r.width() <= 0 || r.height() <= 0) return;
  const QFont police = p.font();
  QFont f = police;
  const bool enBloc = (Alignement & Qt::TextWordWrap) != 0;
  QString t;
  if (enBloc) {
    t = AjusterTexteBloc(f, p.device(), Texte, r.size());
  } else {
    t = TexteSelonDrapeaux(Texte, DT_SINGLELINE);
    // A line taller than its box: the font lowered first, then fitted to the width.
    const int plancher = HauteurPlancherPolice(p.device());
    // Goes down one pixel at a time and stops at the first height whose ascent and descent fit the
    // box, or at the floor. The width is fitted afterwards from this font, so it can lower the
    // font further but not raise it.
    for (int px = HauteurPixelsPolice(f, p.device()); px > plancher; --px) {
      const QFontMetrics fm = Metriques(f, p.device());
      if (fm.ascent() + fm.descent() <= r.height()) break;
      f = PoliceDeHauteur(f, px - 1);
    }
    t = AjusterTexteLigne(f, p.device(), t, r.width(), Coupe);
  }
  if (NomsReleves()) return;
  FixerPolice(p, f);
  const QFontMetrics fm = Metriques(f, p.device());
  const int drapeaux = enBloc ? Alignement : (Alignement | Qt::TextSingleLine);
  // These measurements serve the observer only and change nothing in what is drawn; a text that
  // still overflows is reported and drawn all the same.
  if (ObservationTexte()) {
    if (enBloc) {
      const int largeur = LargeurMotLePlusLong(fm, t);
      if (largeur > r.width() || !BlocTient(fm, t, r.size())) SignalerTexteRogne(t, r, largeur);
    } else {
      const int largeur = LargeurLigne(fm, t);
      if (largeur > r.width() || fm.ascent() + fm.descent() > r.height()) SignalerTexteRogne(t, r, largeur);
    }
  }
  {
    // The block limits the holder's life to the drawing call, so TexteSousLaRegle is not left true
    // by it afterwards.
    const TTexteSousLaRegle regle;
    DessinerTexteQt(p, r, drapeaux, t);
  }
  FixerPolice(p, police);
}
