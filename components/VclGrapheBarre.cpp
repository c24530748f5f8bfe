/*
 * Builds a bar graph on the grid frame: a column holds groups made of one multi-note bar and the
 * note bars linked to it, with an average line over the group and an optional dark band behind.
 * InitialiserObjetsFils asks the events how many shapes each column needs, creates or frees them,
 * then starts a relayout. The hooks set in the constructor supply the column widths and title
 * positions, and call Placer to set the geometry. The shapes store their column and number, not
 * their values, which they ask from the graph's events at each paint.
 */
#include "VclGrapheBarre.h"

#include "AjustementTexte.h"
#include "Dessin.h"
#include "KalCalcul.h"
#include "Writetxt.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

// Shared by every graph: Placer rewrites these sizes from the current bar widths and the paint
// handlers read them.
int32_t HauteurPoliceMulti = 10, HauteurPoliceValeur = 13, HauteurPoliceNom = 10, HauteurPoliceMoyenne = 14;

namespace {

const QString Arial = QStringLiteral("Arial");

QString TexteValeur(uint16_t v) {
  QString t;
  ValeurEnTexte(v, false, t);
  return t;
}

// Brings a list of shapes to n, freeing the surplus from the end and making the missing ones.
template <typename T, typename Faire>
void Ajuster(std::vector<T*>& Liste, int n, Faire faire) {
  // A negative count is taken as zero. New items receive the current size as index, so a shape's
  // number equals its place in the list; removing from the end keeps that true.
  n = std::max(0, n);
  while (static_cast<int>(Liste.size()) > n) {
    delete Liste.back();
    Liste.pop_back();
  }
  while (static_cast<int>(Liste.size()) < n) Liste.push_back(faire(static_cast<int>(Liste.size())));
}

}  // namespace

namespace {

// The band's texts: the level name above the line, its threshold below, 2 pixels in.
constexpr int HauteurTexteFond = 11, RetraitTexteFond = 2;
QFont PoliceFond() { return PolicePixels(Arial, HauteurTexteFond, true); }

}  // namespace

// Measured once, at the first call, which needs a running Qt application for its fonts. The result
// is at least 25.
int LargeurZoneFoncee() {
  // The band widget starts 1 pixel into its column; a few pixels of air before the first bar.
  static const int largeur =
      std::max(25, 1 + RetraitTexteFond + LargeurTexteLigne(PoliceFond(), nullptr, QStringLiteral("20,00")) + 3);
  return largeur;
}

QRect ZoneTexteFond(int Hauteur) {
  return RectGDI(RetraitTexteFond, Hauteur / 2, LargeurZoneFoncee() - 2, Hauteur);
}

// N and M are totals over all columns. A multi-note bar gains 2 pixels for each pixel of a note
// bar, and 1 pixel follows each bar. Starting from zero widths with N = 4, M = 2, no band, a
// margin of 20 and 200 pixels, widths of 21 and 42 take 88 + 86 + 20 = 194; the next step would
// take 202.
LargeursBarres CalculerLargeurs(int N, int M, bool AvecZoneFoncee, int NombreColonnes, bool AvecMultiNote,
                                int MargeGauche, int Largeur) {
  LargeursBarres l;
  if (N * M == 0) return l;
  const int bande = LargeurZoneFoncee() * (AvecZoneFoncee ? 1 : 0) * NombreColonnes, A = AvecMultiNote ? 1 : 0;
  while (M * (l.Multi + 1) * A + N * (l.Note + 1) + bande + MargeGauche < Largeur && l.Note < 45) {
    ++l.Note;
    l.Multi += 2 * A;
  }
  // The loop stops one step after the last widths that passed its test, so that step is taken
  // back.
  --l.Note;
  l.Multi -= 2 * A;
  return l;
}

// Must count pixels as CalculerLargeurs does, gaps included, or the columns would not add up to
// the width the bars were fitted to.
int LargeurColonneBarre(const LargeursBarres& l, bool AvecZoneFoncee, bool AvecMultiNote, int Notes, int Multis) {
  return LargeurZoneFoncee() * (AvecZoneFoncee ? 1 : 0) + Notes * (l.Note + 1) + Multis * (l.Multi + 1) * (AvecMultiNote ? 1 : 0);
}

// The high byte holds whole units of one row each, the low byte hundredths. With H = 15, 12.50 is
// 0x0C32: 50 * 15 / 100 gives 7 after truncation, plus 12 * 15 = 180, so 187 pixels.
int HauteurValeur(uint16_t v, int H) { return (v & 0xFF) * H / 100 + (v >> 8) * H; }

// --- Shapes ---

TObjetListeObjetFils::~TObjetListeObjetFils() {
  // The shapes are also Qt children of the surface. Deleting a child detaches it from its parent,
  // so it is not freed twice, provided this list goes before the surface.
  for (auto* o : ListeObjetsNote) delete o;
  for (auto* o : ListeObjetsMoyenne) delete o;
  for (auto* o : ListeObjetsMultiNote) delete o;
  delete ObjetFond;
}

TObjetNote::TObjetNote(TVekGrapheBarre* g, int c, int n) : QWidget(g->Surface()), Numero(n), Colonne(c), FGraphe(g) {
  setCursor(g->CurseurObjetFils());
  show();
}

// The widget covers the full grid height and the bar rises from its bottom edge. A special value
// gets no bar, only the vertical text.
void TObjetNote::paintEvent(QPaintEvent*) {
  TVekGrapheBarre& g = *FGraphe;
  if (!g.SurNomEleve || !g.SurCouleurObjet || !g.SurValeurEleveColonne) return;
  QObject* s = FGraphe;
  const uint16_t v = Interroger(g.SurValeurEleveColonne, uint16_t{0xFFFF}, s, Colonne, Numero);
  const QString nom = Interroger(g.SurNomEleve, QString(), s, Colonne, Numero);
  const TCouleur couleur = Interroger(g.SurCouleurObjet, clBlack, s, Colonne, Numero);
  const int H = g.HauteurLigne(), base = H * g.NombreLignes(), w = width(), hauteur = height();
  QPainter p(this);
  p.setFont(PolicePixels(Arial, HauteurPoliceValeur));
  p.setPen(CouleurQt(clBlack));
  const bool special = EstValeurSpeciale(v);
  const QString texte = special ? QString() : TexteValeur(v);
  int a = 0;
  if (!special) {
    // At least 2 pixels, so a zero value still leaves a visible bar.
    a = std::max(2, HauteurValeur(v, H));
    DessinerDegrade(p, RectGDI(0, base - a, w, hauteur), couleur, clWhite);
    p.setBrush(Qt::NoBrush);
    const int ht = QFontMetrics(p.font(), p.device()).height();
    const QRect zone = a >= 18 ? RectGDI(0, base - a, w, base - a + 18) : RectGDI(0, base - ht, w, base);
    EcrireTexteCellule(p, zone, 0, 0, texte, DT_RIGHT);
  }
  const int x0 = (w - (texte.isEmpty() ? 0 : QFontMetrics(p.font(), p.device()).height())) / 2;
  p.setFont(PolicePixels(Arial, HauteurPoliceNom));
  const QFontMetrics fm(p.font(), p.device());
  QString inscrit = special ? QStringLiteral("Pas de note") : nom;
  // The name needs its own length plus the 18 pixels kept for the value. With H = 15, a name 100
  // pixels long is written in a bar of 187 pixels (12.50) but dropped in one of 75 (5.00).
  if (!special && a < fm.horizontalAdvance(nom) + 18) inscrit.clear();
  p.setPen(CouleurQt(clBlack));
  EcrireTexteIncline(p, RectGDI(x0, 1, x0 + fm.height(), hauteur - 1), 0, 0, 90, inscrit);
}

void TObjetNote::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    Declencher(FGraphe->OnDblClickObjet, static_cast<QObject*>(FGraphe), static_cast<int>(Colonne),
               static_cast<int>(Numero));
  // The default handler ignores the event, so Qt passes it on to the surface.
  QWidget::mouseDoubleClickEvent(e);
}

// The bar is still being constructed when it creates its label, so only the pointer is kept here;
// its column and number are read at paint time.
TLabelMultiNote::TLabelMultiNote(TVekGrapheBarre* g, TObjetMultiNote* o) : QWidget(g->Surface()), FGraphe(g), FObjet(o) {
  show();
}

void TLabelMultiNote::paintEvent(QPaintEvent*) {
  TVekGrapheBarre& g = *FGraphe;
  QObject* s = FGraphe;
  QPainter p(this);
  p.setFont(PolicePixels(Arial, 13));
  p.setBrush(Qt::NoBrush);
  p.setPen(CouleurQt(Interroger(g.SurCouleurLibelleObjetMultinote, clBlack, s, FObjet->Colonne, FObjet->Numero)));
  if (g.SurLibelleObjetMultinote)
    EcrireTexteCellule(p, rect(), 0, 0,
                       Interroger(g.SurLibelleObjetMultinote, QString(), s, FObjet->Colonne, FObjet->Numero), 0);
}

TObjetMultiNote::TObjetMultiNote(TVekGrapheBarre* g, int c, int n)
    : QWidget(g->Surface()), Numero(n), Colonne(c), Libelle(new TLabelMultiNote(g, this)), FGraphe(g) {
  show();
}

// The label is a child of the surface, not of the bar, so Qt would not free it with the bar.
TObjetMultiNote::~TObjetMultiNote() { delete Libelle; }

void TObjetMultiNote::paintEvent(QPaintEvent*) {
  TVekGrapheBarre& g = *FGraphe;
  if (!g.SurValeurHaute || !g.SurValeurBasse || !g.SurMaxValeursIdentiques || !g.SurNombreValeurs ||
      !g.SurMoyenneClasse)
    return;
  QObject* s = FGraphe;
  QPainter p(this);
  p.fillRect(rect(), CouleurQt(g.CouleurFondMultiNote));
  const int haut = Interroger(g.SurValeurHaute, uint16_t{0}, s, Colonne, Numero);
  const int bas = Interroger(g.SurValeurBasse, uint16_t{0}, s, Colonne, Numero);
  const int max = Interroger(g.SurMaxValeursIdentiques, 0, s, Colonne, Numero);
  // The width of one counted value: 40 pixels and a maximum of 5 give 8, so a count of 3 fills 24.
  // A maximum below 1 must not reach the division.
  const int u = max >= 1 ? width() / max : width();
  const int H = g.HauteurLigne();
  p.setFont(PolicePixels(Arial, HauteurPoliceMulti));
  // No more rows than the grid has, whatever the events answer.
  const int lignes = std::min(haut - bas, g.NombreLignes() + 1);
  // Rows run downwards, the upper bound excluded: with 15 and 8 there are 7 rows, asking for the
  // count of 14 first and of 8 last.
  for (int i = 0; i < lignes; ++i) {
    if (i > 0) {
      p.setPen(CouleurQt(clSilver));
      LigneGDI(p, QPoint(0, i * H), QPoint(width(), i * H));
    }
    const int n = Interroger(g.SurNombreValeurs, uint16_t{0}, s, Colonne, Numero, haut - 1 - i);
    const QRect zone = RectGDI(0, i * H + 1, u * n, i * H + H - 1);
    p.fillRect(zone, CouleurQt(g.CouleurInfoMultiNote));
    if (n > 0) {
      p.setBrush(Qt::NoBrush);
      p.setPen(CouleurQt(clBlack));
      // The text zone is 10 pixels wider than the fill, leaving room for the number when the fill
      // is narrow.
      EcrireTexteCellule(p, zone.adjusted(0, 0, 10, 0), 2, 0, QString::number(n), 0);
      p.setBrush(Qt::SolidPattern);
    }
  }
}

TObjetMoyenneObjet::TObjetMoyenneObjet(TVekGrapheBarre* g, int c, int n)
    : QWidget(g->Surface()), Colonne(c), Numero(n), FGraphe(g) {
  show();
}

// Placer centres this widget on the average, so the line at half height falls on the value. With
// 20 rows of 15 pixels and 12.50, the top is 300 - 187 - 15 = 98 and the line lies at 113, which
// is 300 - 187.
void TObjetMoyenneObjet::paintEvent(QPaintEvent*) {
  TVekGrapheBarre& g = *FGraphe;
  if (!g.SurMoyenneClasse) return;
  const uint16_t m = Interroger(g.SurMoyenneClasse, uint16_t{0xFFFF}, static_cast<QObject*>(FGraphe), Colonne, Numero);
  if (EstValeurSpeciale(m)) return;
  QPainter p(this);
  p.setFont(PolicePixels(Arial, HauteurPoliceMoyenne, true));
  p.setBrush(Qt::NoBrush);
  p.setPen(CouleurQt(g.CouleurObjetMoyenne));
  const int milieu = height() / 2;
  EcrireTexteCellule(p, RectGDI(2, milieu - HauteurPoliceMoyenne, width(), milieu), 0, 0, TexteValeur(m), 0);
  DessinerTrait(p, QPoint(0, milieu), QPoint(width(), milieu), g.CouleurObjetMoyenne, 3);
}

TObjetMoyenneFond::TObjetMoyenneFond(TVekGrapheBarre* g, int c) : QWidget(g->Surface()), Colonne(c), FGraphe(g) {
  // A new widget is stacked above its siblings; lowering it keeps the band behind bars that
  // already exist.
  lower();
  show();
}

void TObjetMoyenneFond::paintEvent(QPaintEvent*) {
  TVekGrapheBarre& g = *FGraphe;
  if (!g.SurDebutZoneFoncee || !g.SurLibelleZoneFoncee) return;
  QObject* s = FGraphe;
  QPainter p(this);
  p.setBrush(Qt::NoBrush);
  const int milieu = height() / 2;
  p.setFont(PoliceFond());
  p.setPen(CouleurQt(g.CouleurValeurFond));
  // Both texts within the reserved width: the bars beside it are drawn over the band.
  const QRect valeur = ZoneTexteFond(height());
  EcrireTexteCellule(p, RectGDI(valeur.x(), milieu - HauteurTexteFond, valeur.x() + valeur.width(), milieu), 0, 0,
                     Interroger(g.SurLibelleZoneFoncee, QString(), s, Colonne), DT_SINGLELINE);
  const uint16_t v = Interroger(g.SurDebutZoneFoncee, uint16_t{0xFFFF}, s, Colonne);
  // Without a usable threshold the name stays, but the number and the line are left out.
  if (EstValeurSpeciale(v)) return;
  p.setPen(CouleurQt(g.CouleurLibelleFond));
  EcrireTexteCellule(p, valeur, 0, 0, TexteValeur(v), DT_SINGLELINE);
  DessinerTrait(p, QPoint(0, milieu), QPoint(width(), milieu), g.CouleurValeurFond, 3);
}

// --- Graph ---

TVekGrapheBarre::TVekGrapheBarre(QWidget* Parent) : TVekControlGrille(Parent) {
  // Keeps one list per column; an added column has no shapes until InitialiserObjetsFils runs.
  SurChangementNombreColonnes = [this](int n) {
    n = std::max(0, n);
    while (static_cast<int>(FObjetsFils.size()) > n) FObjetsFils.pop_back();
    while (static_cast<int>(FObjetsFils.size()) < n) FObjetsFils.push_back(std::make_unique<TObjetListeObjetFils>());
  };
  SurLargeurColonne = [this](int c) {
    const TObjetListeObjetFils* f = c < static_cast<int>(FObjetsFils.size()) ? FObjetsFils[static_cast<std::size_t>(c)].get() : nullptr;
    return LargeurColonneBarre(Largeurs(), AvecZoneFoncee, AvecMultiNote,
                               f ? static_cast<int>(f->ListeObjetsNote.size()) : 0,
                               f ? static_cast<int>(f->ListeObjetsMultiNote.size()) : 0);
  };
  SurNombreLibellesColonne = [this](int c) {
    if (!SurInitialiserObjetFils) return 1;
    return c < static_cast<int>(FObjetsFils.size())
               ? static_cast<int>(FObjetsFils[static_cast<std::size_t>(c)]->ListeObjetsMultiNote.size())
               : 0;
  };
  SurLargeurLibelle = [this] {
    if (NombreColonnes() == 0) return 0;
    const LargeursBarres l = Largeurs();
    // A single title width for the graph, taken from the first group of the first column.
    return NotesLiees(0, 0) * (l.Note + 1) + (l.Multi + 1) * (AvecMultiNote ? 1 : 0);
  };
  SurPositionLibelle = [this](int c, int j) {
    const LargeursBarres l = Largeurs();
    int x = PositionColonne(c) + LargeurZoneFoncee() * (AvecZoneFoncee ? 1 : 0);
    // Makes the same advance as Placer, so titles line up with their groups. With widths 21 and 42
    // and 3 linked notes, a group takes 3 * 22 + 43 = 109 pixels, so title 2 starts 218 after
    // title 0.
    for (int i = 0; i < j; ++i) x += NotesLiees(c, i) * (l.Note + 1) + (l.Multi + 1) * (AvecMultiNote ? 1 : 0);
    return x;
  };
  SurColonneDeGroupe = [this](int c) { return Interroger(SurNumeroLabelInfDeColonne, c, static_cast<QObject*>(this), c); };
  SurReorganisation = [this] { Placer(); };
  SurDessinGraphe = [this](QPainter& p) { DessinerZonesFoncees(p); };
  // The base constructor ran before the hooks were set, so the starting columns get their lists
  // here.
  for (int i = 0; i < NombreColonnes(); ++i) FObjetsFils.push_back(std::make_unique<TObjetListeObjetFils>());
  Reorganiser();
}

TVekGrapheBarre::~TVekGrapheBarre() { FObjetsFils.clear(); }

int TVekGrapheBarre::NotesLiees(int c, int j) const {
  return Interroger(SurNObjetNoteLie, 1, static_cast<QObject*>(const_cast<TVekGrapheBarre*>(this)), c, j);
}

// Computed afresh at each call, so changed lists or a new control width need no separate update.
LargeursBarres TVekGrapheBarre::Largeurs() const {
  int N = 0, M = 0;
  for (const auto& f : FObjetsFils) {
    N += static_cast<int>(f->ListeObjetsNote.size());
    M += static_cast<int>(f->ListeObjetsMultiNote.size());
  }
  return CalculerLargeurs(N, M, AvecZoneFoncee, NombreColonnes(), AvecMultiNote, MargeGauche(), width());
}

void TVekGrapheBarre::InitialiserObjetsFils() {
  if (!SurInitialiserObjetFils) return;
  for (int c = 0; c < static_cast<int>(FObjetsFils.size()); ++c) {
    TObjetListeObjetFils& f = *FObjetsFils[static_cast<std::size_t>(c)];
    const TypeDecompteObjets d = Interroger(SurInitialiserObjetFils, TypeDecompteObjets{}, static_cast<QObject*>(this), c);
    Ajuster(f.ListeObjetsMultiNote, d.NombreObjetsMultiNote, [&](int n) { return new TObjetMultiNote(this, c, n); });
    Ajuster(f.ListeObjetsNote, d.NombreObjetsNote, [&](int n) { return new TObjetNote(this, c, n); });
  }
  // A second pass, so that new averages are created after the bars of all columns and start above
  // them.
  for (int c = 0; c < static_cast<int>(FObjetsFils.size()); ++c) {
    TObjetListeObjetFils& f = *FObjetsFils[static_cast<std::size_t>(c)];
    Ajuster(f.ListeObjetsMoyenne, static_cast<int>(f.ListeObjetsMultiNote.size()),
            [&](int n) { return new TObjetMoyenneObjet(this, c, n); });
    if (AvecZoneFoncee && !f.ObjetFond) f.ObjetFond = new TObjetMoyenneFond(this, c);
    if (!AvecZoneFoncee && f.ObjetFond) {
      delete f.ObjetFond;
      f.ObjetFond = nullptr;
    }
  }
  // Bar widths depend on the totals over all columns, so the relayout waits until each has its
  // shapes.
  Reorganiser();
}

void TVekGrapheBarre::Placer() {
  // Without these four events the shapes keep their former geometry.
  if (!SurValeurHaute || !SurValeurBasse || !SurNObjetNoteLie || !SurMoyenneClasse) return;
  QObject* s = this;
  const int H = HauteurLigne(), base = H * NombreLignes(), A = AvecMultiNote ? 1 : 0;
  const LargeursBarres l = Largeurs();
  const int mW = l.Multi, nW = l.Note;
  HauteurPoliceMulti = HauteurPoliceAjustee(Arial, 0, QStringLiteral("10"), 10, 14, H - 6, mW >> 1);
  HauteurPoliceMoyenne = HauteurPoliceAjustee(Arial, fsGras, QStringLiteral("10,00"), 14, 16, H - 2, mW >> 1);
  HauteurPoliceValeur = HauteurPoliceAjustee(Arial, 0, QStringLiteral("10,00"), 13, 16, H, nW);
  // The name is written vertically, so the bar's width limits its height and ten rows limit its
  // length.
  HauteurPoliceNom = HauteurPoliceAjustee(Arial, 0, QStringLiteral("NOMDELELEVE"), 10, 16, nW - 4, 10 * H);
  for (int c = 0; c < static_cast<int>(FObjetsFils.size()); ++c) {
    TObjetListeObjetFils& f = *FObjetsFils[static_cast<std::size_t>(c)];
    if (f.ObjetFond && SurDebutZoneFoncee) {
      const uint16_t v = Interroger(SurDebutZoneFoncee, uint16_t{0xFFFF}, s, c);
      if (!EstValeurSpeciale(v)) {
        f.ObjetFond->setVisible(AvecZoneFoncee);
        f.ObjetFond->setGeometry(PositionColonne(c) + 1, base - HauteurValeur(v, H) - H,
                                 std::max(0, LargeurColonne(c) - 2), 2 * H);
      }
    }
    int x = PositionColonne(c) + LargeurZoneFoncee() * (AvecZoneFoncee ? 1 : 0);
    int liees = 0;
    for (int j = 0; j < static_cast<int>(f.ListeObjetsMultiNote.size()); ++j) {
      TObjetMultiNote* barre = f.ListeObjetsMultiNote[static_cast<std::size_t>(j)];
      const int haut = Interroger(SurValeurHaute, uint16_t{0}, s, c, j);
      const int premier = liees;
      // Notes are dealt out to the groups in order: linked counts of 3 and 2 give notes 0 to 2 to
      // the first bar and 3 to 4 to the second.
      liees += Interroger(SurNObjetNoteLie, 0, s, c, j);
      barre->setVisible(AvecMultiNote);
      barre->Libelle->setVisible(AvecMultiNote);
      // These bounds are plain row numbers, unlike the averages, which carry hundredths. With 20
      // rows of 15 pixels, 15 and 8 give a top of 75 and a height of 105.
      const int y = (NombreLignes() - haut) * H;
      barre->setGeometry(x, y, mW, std::max(0, (haut - Interroger(SurValeurBasse, uint16_t{0}, s, c, j)) * H));
      // The title sits 14 pixels above its bar, or over the bar's top when the bar reaches the top
      // row.
      barre->Libelle->setGeometry(x, haut < NombreLignes() ? y - 14 : 0, mW, 14);
      const int milieu = x + (mW >> 1) * A;
      x += (mW + 1) * A;
      // The bounds keep the index inside the list if the event links more notes than exist.
      for (int k = std::max(0, premier); k < liees && k < static_cast<int>(f.ListeObjetsNote.size()); ++k) {
        f.ListeObjetsNote[static_cast<std::size_t>(k)]->setGeometry(x, 0, nW, base);
        x += nW + 1;
      }
      if (j < static_cast<int>(f.ListeObjetsMoyenne.size())) {
        TObjetMoyenneObjet* moyenne = f.ListeObjetsMoyenne[static_cast<std::size_t>(j)];
        const uint16_t m = Interroger(SurMoyenneClasse, uint16_t{0xFFFF}, s, c, j);
        moyenne->setVisible(AvecMoyennes);
        // Spans from the middle of the multi-note bar to the end of its last linked note.
        moyenne->setGeometry(milieu, base - HauteurValeur(m, H) - H,
                             std::max(0, (mW >> 1) * A + (liees - premier) * (nW + 1)), 2 * H);
        moyenne->raise();
      }
    }
  }
}

void TVekGrapheBarre::DessinerZonesFoncees(QPainter& p) {
  if (!AvecZoneFoncee || !SurDebutZoneFoncee) return;
  const int H = HauteurLigne(), base = H * NombreLignes();
  p.setPen(CouleurQt(CouleurZoneFoncee));
  p.setBrush(CouleurQt(CouleurZoneFoncee));
  // Columns scrolled past on the left are skipped. The polygons are painted on the surface itself,
  // so the shapes, being child widgets, cover them.
  for (int c = std::max(0, PremiereColonne()); c < NombreColonnes(); ++c) {
    const uint16_t v = Interroger(SurDebutZoneFoncee, uint16_t{0xFFFF}, static_cast<QObject*>(this), c);
    if (EstValeurSpeciale(v)) continue;
    const int g = PositionColonne(c), d = g + LargeurColonne(c), y = base - HauteurValeur(v, H);
    p.drawPolygon(QPolygon({QPoint(g, base), QPoint(g, y), QPoint(d, y), QPoint(d, base)}));
  }
}
