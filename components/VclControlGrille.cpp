/*
 * Lays out and paints a grid of columns and rows that scrolls inside a fixed frame, with a band of
 * row titles at the left and one of column titles below. Setters store their number and lead to
 * Reorganiser, which works out widths, row height, scroll bars, bands, titles and surface in that
 * order, asking the screen's handlers for sizes, texts and colours on the way. Scrolling only
 * changes the first column or row and shifts the surface and the bands. Painting reaches Dessiner
 * through the surface, which is as large as the whole grid and is clipped by the client zone.
 */
#include "VclControlGrille.h"

#include "AjustementTexte.h"
#include "Dessin.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

// The thickness of both scroll bars in pixels, taken off the row height and the client zone when a
// bar is shown.
constexpr int EpaisseurBarre = 13;
const QString PoliceTitres = QStringLiteral("Arial");

}  // namespace

// --- Layout numbers ---

BarreColonnes CalculerBarreColonnes(const std::vector<int>& Largeurs, int Disponible) {
  BarreColonnes b;
  int reste = std::accumulate(Largeurs.begin(), Largeurs.end(), 0);
  // Columns that fit exactly need no bar.
  if (Largeurs.empty() || reste <= Disponible) return b;
  // Widths 50, 50, 50 in a space of 120 make 150; dropping the first leaves 100, so Maximum is 1.
  // A last column too wide by itself still stays.
  b.Visible = true;
  // Scroll past leading columns while the rest is still too wide; one column always stays.
  while (reste > Disponible && b.Maximum < static_cast<int>(Largeurs.size()) - 1) reste -= Largeurs[b.Maximum++];
  return b;
}

int CalculerHauteurLigne(int HauteurControle, int MargeBasse, bool BarreHorizontale, int LignesVisibles,
                         int NombreLignes, int HauteurLigne, int MinHauteurLigne) {
  // A control 200 high with a lower margin of 30, a horizontal bar and 10 visible rows out of 20
  // gives (200 - 30 - 13) / 10 = 15; the remaining 7 pixels are left over. Fewer rows than the
  // visible number share the height among themselves.
  const int n = std::min(LignesVisibles, NombreLignes);
  // Also keeps the division below from meeting zero.
  if (n <= 0) return HauteurLigne;
  const int h = (HauteurControle - MargeBasse - EpaisseurBarre * (BarreHorizontale ? 1 : 0)) / n;
  // A result not above the minimum is dropped and the caller's current height stays.
  return h > MinHauteurLigne ? h : HauteurLigne;
}

int ChercherColonneEnX(const std::vector<int>& Largeurs, int PremiereColonne, bool DepuisLaDroite,
                       int LargeurControle, int X) {
  const int n = static_cast<int>(Largeurs.size());
  // Columns out of range count as 0 wide, so the walk to the right may step one past the last
  // column.
  auto largeur = [&](int i) { return i >= 0 && i < n ? Largeurs[static_cast<std::size_t>(i)] : 0; };
  // Walks back from the right edge. With widths 50, 50, 50 and a control 120 wide, the last column
  // starts at 70 and the one before at 20, so X = 60 gives column 1. Anything further left ends at
  // column 0.
  if (DepuisLaDroite && n > 0) {
    int i = n - 1;
    int e = LargeurControle - largeur(i);
    while (e > X && i > 0) {
      --i;
      e -= largeur(i);
    }
    return i;
  }
  // Walks on from the first shown column, whose left edge is 0. With widths of 50, X = 60 gives
  // column 1, while X = 50 still gives column 0. Beyond the last column the result is n, which
  // callers must not use as an index.
  int i = PremiereColonne;
  int e = largeur(i);
  while (e < X && i < n) {
    ++i;
    e += largeur(i);
  }
  return i;
}

// --- Title label ---

TLibelleGraphe::TLibelleGraphe(QWidget* Parent) : QWidget(Parent) {}

void TLibelleGraphe::SetCaption(const QString& v) {
  // Each layout sets the captions again; an unchanged one costs no repaint.
  if (v == FCaption) return;
  FCaption = v;
  update();
}

void TLibelleGraphe::SetColor(TCouleur v) {
  FColor = v;
  update();
}

void TLibelleGraphe::SetCouleurPolice(TCouleur v) {
  FCouleurPolice = v;
  update();
}

void TLibelleGraphe::SetPolice(int Hauteur, bool Gras) {
  FHauteurPolice = Hauteur;
  FGras = Gras;
  update();
}

void TLibelleGraphe::SetAlignment(TAlignment v) {
  FAlignment = v;
  // A negative width turns automatic justification off, so the last call among SetAlignment and
  // SetJustificationAuto decides.
  FLargeurReference = -1;
  update();
}

void TLibelleGraphe::SetJustificationAuto(int LargeurReference) {
  FLargeurReference = LargeurReference;
  update();
}

// A caption wider than the reference goes to the left, so that its beginning stays readable; a
// narrower one is centred. The font measured here must be the one paintEvent writes with.
TAlignment TLibelleGraphe::AlignementEffectif() const {
  if (FLargeurReference < 0) return FAlignment;
  const QFontMetrics fm(PolicePixels(PoliceTitres, FHauteurPolice, FGras));
  return fm.horizontalAdvance(FCaption) > FLargeurReference ? taLeftJustify : taCenter;
}

void TLibelleGraphe::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), CouleurQt(FColor));
  if (FCaption.isEmpty()) return;
  p.setFont(PolicePixels(PoliceTitres, FHauteurPolice, FGras));
  p.setPen(CouleurQt(FCouleurPolice));
  const TAlignment a = AlignementEffectif();
  const uint32_t h = a == taLeftJustify ? DT_LEFT : a == taRightJustify ? DT_RIGHT : DT_CENTER;
  EcrireTexteAjuste(p, rect(), FCaption, h | DT_VCENTER);
}

// --- Surface and client zone ---

TVekControlGraphique::TVekControlGraphique(TVekControlGrille* Proprietaire, QWidget* Parent)
    : QWidget(Parent), FProprietaire(Proprietaire) {
  setFont(PolicePixels(PoliceTitres, 13));
}

void TVekControlGraphique::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  FProprietaire->Dessiner(p);
}

void TVekControlGraphique::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Declencher(FProprietaire->OnDblClick, static_cast<QObject*>(FProprietaire));
  QWidget::mouseDoubleClickEvent(e);
}

void TZoneGraphe::SetCaption(const QString& v) {
  if (v == FCaption) return;
  FCaption = v;
  update();
}

void TZoneGraphe::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), CouleurQt(clBtnFace));
  if (FCaption.isEmpty()) return;
  p.setFont(PolicePixels(QStringLiteral("MS Sans Serif"), -11));
  p.setPen(CouleurQt(clBtnText));
  EcrireTexteAjuste(p, rect(), FCaption, DT_CENTER | DT_VCENTER);
}

// The labels are also children of a band, but columns can go while the band stays. Qt takes a
// deleted widget off its parent's list, so the band does not delete it again.
TObjetColonne::~TObjetColonne() {
  for (TLibelleGraphe* l : LibellesSup) delete l;
  delete LibelleInf;
}

// --- Frame ---

TVekControlGrille::TVekControlGrille(QWidget* Parent) : QWidget(Parent) {
  // Qt stacks later siblings above earlier ones, so the client zone lies over the lower band;
  // Reorganiser raises the left band and the bars above both.
  FInterieur = new QWidget(this);
  FBandeBasse = new QWidget(FInterieur);
  FZoneCliente = new TZoneGraphe(FInterieur);
  FBandeGauche = new QWidget(FInterieur);
  FSurface = new TVekControlGraphique(this, FZoneCliente);
  FBarreH = new QScrollBar(Qt::Horizontal, FInterieur);
  FBarreV = new QScrollBar(Qt::Vertical, FInterieur);
  for (QScrollBar* b : {FBarreH, FBarreV}) {
    b->setRange(0, 0);
    b->hide();
  }
  connect(FBarreH, &QScrollBar::valueChanged, this, [this](int v) { DefilerHorizontalement(v); });
  connect(FBarreV, &QScrollBar::valueChanged, this, [this](int v) { DefilerVerticalement(v); });
  resize(200, 200);
  CreerColonnes();
  // Gives the client zone its size at once, without waiting for a resize event: several setters
  // check their argument against that size.
  Reorganiser();
}

TVekControlGrille::~TVekControlGrille() {
  // The labels go here, before the QWidget destructor deletes the bands that are their parents.
  FColonnes.clear();
  for (TLibelleGraphe* l : FTitresLignes) delete l;
  FTitresLignes.clear();
}

// Row titles keep this right alignment; column titles get the automatic one at each layout. The
// call to show is needed because Qt leaves a child hidden when it is added to a parent already on
// screen.
TLibelleGraphe* TVekControlGrille::CreerLibelleGraphe(QWidget* Parent) {
  auto* l = new TLibelleGraphe(Parent);
  l->SetAlignment(taRightJustify);
  l->show();
  return l;
}

void TVekControlGrille::AjouterColonne() {
  auto c = std::make_unique<TObjetColonne>();
  c->Numero = static_cast<int32_t>(FColonnes.size());
  c->Largeur = FLargeurColonneDefaut;
  // Starts at the right edge of the previous column. It is a first value only, as Reorganiser
  // works out every left edge and width again.
  c->Gauche = FColonnes.empty() ? 0 : FColonnes.back()->Gauche + FColonnes.back()->Largeur;
  c->LibelleInf = CreerLibelleGraphe(FBandeBasse);
  FColonnes.push_back(std::move(c));
}

void TVekControlGrille::CreerColonnes() {
  for (int i = 0; i < FNombreColonnes; ++i) {
    auto c = std::make_unique<TObjetColonne>();
    c->Numero = static_cast<int32_t>(FColonnes.size());
    c->Gauche = c->Numero * FLargeurColonneDefaut;
    c->Largeur = FLargeurColonneDefaut;
    c->LibelleInf = CreerLibelleGraphe(FBandeBasse);
    FColonnes.push_back(std::move(c));
  }
}

const TObjetColonne* TVekControlGrille::Colonne(int Index) const {
  return Index >= 0 && Index < static_cast<int>(FColonnes.size()) ? FColonnes[static_cast<std::size_t>(Index)].get()
                                                                   : nullptr;
}

int TVekControlGrille::LargeurColonne(int Index) const {
  // Bounded by FNombreColonnes as well as by the columns that exist, so the answer is 0 for an
  // index outside either.
  const TObjetColonne* c = Index < FNombreColonnes ? Colonne(Index) : nullptr;
  return c ? c->Largeur : 0;
}

int TVekControlGrille::PositionColonne(int Index) const {
  const TObjetColonne* c = Index < FNombreColonnes ? Colonne(Index) : nullptr;
  return c ? c->Gauche : 0;
}

int TVekControlGrille::ColonneEnX(QPoint Point) const {
  std::vector<int> largeurs;
  for (const auto& c : FColonnes) largeurs.push_back(c->Largeur);
  // At the end of its range the view is held against the right edge, so the columns must be
  // counted from there. isVisibleTo is used because isVisible is false as long as the window
  // itself is hidden.
  const bool auBout = FBarreH->isVisibleTo(this) && FBarreH->value() == FBarreH->maximum();
  return ChercherColonneEnX(largeurs, FPremiereColonne, auBout, width(), Point.x());
}

int TVekControlGrille::LargeurZoneCliente() const { return FZoneCliente->width(); }
int TVekControlGrille::HauteurZoneCliente() const { return FZoneCliente->height(); }

// The extra pixel holds the closing line: two columns of 50 need 101 pixels, with the last line at
// x = 100.
int TVekControlGrille::LargeurSurface() const {
  if (FColonnes.empty()) return 0;
  return FColonnes.back()->Gauche + FColonnes.back()->Largeur + 1;
}

// --- Setters ---

void TVekControlGrille::SetMargeGauche(int v) {
  FMargeGauche = v;
  Reorganiser();
}

void TVekControlGrille::SetMargeBasse(int v) {
  FMargeBasse = v;
  Reorganiser();
}

void TVekControlGrille::SetNombreColonnes(int v) {
  if (v < 0 || v == FNombreColonnes) return;
  // The screen hears the new number while the old columns still stand; Reorganiser then asks it
  // about columns 0 to v - 1.
  if (SurChangementNombreColonnes) SurChangementNombreColonnes(v);
  if (v < FNombreColonnes) {
    while (static_cast<int>(FColonnes.size()) > v) FColonnes.pop_back();
  } else {
    while (static_cast<int>(FColonnes.size()) < v) AjouterColonne();
  }
  FNombreColonnes = v;
  Reorganiser();
}

void TVekControlGrille::SetLargeurColonneDefaut(int v) {
  // Out of range values are ignored without a message: the width must be at least 5 and no more
  // than the client zone.
  if (v <= 4 || v > LargeurZoneCliente()) return;
  FLargeurColonneDefaut = v;
  Reorganiser();
}

void TVekControlGrille::SetMinLargeurColonne(int v) {
  if (v < 5 || v > LargeurZoneCliente()) return;
  FMinLargeurColonne = v;
  // The default width is never left below the new minimum.
  FLargeurColonneDefaut = std::max(FLargeurColonneDefaut, v);
  Reorganiser();
}

void TVekControlGrille::SetMaxColonnesVisibles(int v) {
  if (v > 0) FMaxColonnesVisibles = v;
}

void TVekControlGrille::SetNombreLignes(int v) {
  if (v <= 0) return;
  FNombreLignes = v;
  RefaireTitresLignes();
  // With fewer rows than the visible number, they share the zone: 157 pixels for 5 rows gives 31.
  // Reorganiser works the height out again, and this value holds only if its result is not above
  // the minimum.
  if (v < FLignesVisibles) FHauteurLigne = HauteurZoneCliente() / v;
  Reorganiser();
}

// Fixes the number of visible rows and derives the height from it. The two limits give way: the
// maximum rises to v and the minimum height drops to the new height if needed.
void TVekControlGrille::SetLignesVisibles(int v) {
  if (v <= 0) return;
  FLignesVisibles = v;
  FMaxLignesVisibles = std::max(FMaxLignesVisibles, v);
  FHauteurLigne = HauteurZoneCliente() / v;
  FMinHauteurLigne = std::min(FMinHauteurLigne, FHauteurLigne);
  Reorganiser();
}

void TVekControlGrille::SetMaxLignesVisibles(int v) {
  if (v <= 0) return;
  FMaxLignesVisibles = v;
  // Only a maximum below the current number of visible rows changes the layout; otherwise it is
  // just stored.
  if (v < FLignesVisibles) {
    FLignesVisibles = v;
    FHauteurLigne = HauteurZoneCliente() / v;
    FMinHauteurLigne = std::min(FMinHauteurLigne, FHauteurLigne);
    Reorganiser();
  }
}

// The height is a request: it sets how many rows are visible, and Reorganiser then stretches them
// to fill the control. In a zone 200 high, 30 gives 6 visible rows, which end up 200 / 6 = 33 high
// if there are at least 6 rows.
void TVekControlGrille::SetHauteurLigne(int v) {
  if (v < 5 || v > HauteurZoneCliente()) return;
  FMinHauteurLigne = std::min(FMinHauteurLigne, v);
  FHauteurLigne = v;
  FLignesVisibles = HauteurZoneCliente() / v;
  FMaxLignesVisibles = std::max(FMaxLignesVisibles, FLignesVisibles);
  Reorganiser();
}

// The counterpart of SetMaxLignesVisibles: a minimum height fixes how many rows can be shown at
// most, and the current height and number are pulled inside these limits.
void TVekControlGrille::SetMinHauteurLigne(int v) {
  if (v < 5 || v > HauteurZoneCliente()) return;
  FMinHauteurLigne = v;
  FMaxLignesVisibles = HauteurZoneCliente() / v;
  FHauteurLigne = std::max(FHauteurLigne, v);
  FLignesVisibles = std::min(FLignesVisibles, FMaxLignesVisibles);
  Reorganiser();
}

void TVekControlGrille::SetDblLabelColonne(bool v) {
  FDblLabelColonne = v;
  Reorganiser();
}

void TVekControlGrille::SetCurseurZoneCliente(Qt::CursorShape v) {
  FCurseurZoneCliente = v;
  FSurface->setCursor(v);
}

void TVekControlGrille::SetBorderStyle(TBorderStyle v) {
  FBorderStyle = v;
  // The border changes the room left inside, hence a new layout, and is painted by the control
  // itself, hence the update.
  Reorganiser();
  update();
}

// One title for each horizontal line of the grid, both edges included: 4 rows have 5 titles.
void TVekControlGrille::RefaireTitresLignes() {
  for (TLibelleGraphe* l : FTitresLignes) delete l;
  FTitresLignes.clear();
  for (int i = 0; i <= FNombreLignes; ++i) FTitresLignes.push_back(CreerLibelleGraphe(FBandeGauche));
}

// --- Layout ---

void TVekControlGrille::Reorganiser() {
  // The screen's handlers run in the middle of the layout and may call a setter. Its value is
  // stored, but this test stops a second layout from starting inside the first.
  if (FEnReorganisation) return;
  FEnReorganisation = true;
  const int W = width(), H = height(), b = Bordure();
  FInterieur->setGeometry(b / 2, b / 2, std::max(0, W - b), std::max(0, H - b));

  // Columns.
  int gauche = 0;
  for (auto& c : FColonnes) {
    // With a handler each column has its own width and starts where the previous ones end; without
    // one all are equal and the start is a plain product.
    c->Largeur = SurLargeurColonne ? SurLargeurColonne(c->Numero) : FLargeurColonneDefaut;
    c->Gauche = SurLargeurColonne ? gauche : c->Numero * FLargeurColonneDefaut;
    gauche += c->Largeur;
  }
  // Every layout goes back to the first column, whereas the first row is kept below as far as the
  // range allows.
  FPremiereColonne = 0;

  std::vector<int> largeurs;
  for (const auto& c : FColonnes) largeurs.push_back(c->Largeur);
  const BarreColonnes barre = CalculerBarreColonnes(largeurs, W - FMargeGauche);
  const bool barreH = barre.Visible;

  // Comes after the decision on the horizontal bar, whose thickness is taken off the height.
  FHauteurLigne = CalculerHauteurLigne(H, FMargeBasse, barreH, FLignesVisibles, FNombreLignes, FHauteurLigne,
                                       FMinHauteurLigne);

  // Setting ranges and values would otherwise emit valueChanged and start scrolling with half of
  // the layout done.
  const QSignalBlocker blocH(FBarreH), blocV(FBarreV);
  FBarreH->setVisible(barreH);
  FBarreH->setRange(0, barre.Maximum);
  FBarreH->setValue(FPremiereColonne);
  const bool barreV = FLignesVisibles < FNombreLignes;
  FBarreV->setVisible(barreV);
  // With 20 rows and 10 visible, the first row can go from 0 to 10.
  FBarreV->setRange(0, std::max(0, FNombreLignes - FLignesVisibles));
  // A first row beyond the new range would show rows that no longer exist.
  FPremiereLigne = std::clamp(FPremiereLigne, 0, FBarreV->maximum());
  FBarreV->setValue(FPremiereLigne);
  // Reads which bars are shown, so it must follow the setVisible calls.
  PlacerBarres();

  PlacerBandes();

  for (auto& c : FColonnes) {
    // Without a handler a column has one upper title. Labels are added or deleted at the end, so
    // those that remain keep their settings.
    const int n = SurNombreLibellesColonne ? std::max(0, SurNombreLibellesColonne(c->Numero)) : 1;
    while (static_cast<int>(c->LibellesSup.size()) < n) c->LibellesSup.push_back(CreerLibelleGraphe(FBandeBasse));
    while (static_cast<int>(c->LibellesSup.size()) > n) {
      delete c->LibellesSup.back();
      c->LibellesSup.pop_back();
    }
  }
  DisposerTitresColonnes();
  DisposerTitresLignes();
  RemplirTitres();

  FZoneCliente->setGeometry(FMargeGauche, 0, std::max(0, W - FMargeGauche - EpaisseurBarre * (barreV ? 1 : 0)),
                            std::max(0, H - FMargeBasse - EpaisseurBarre * (barreH ? 1 : 0)));
  PlacerSurface();
  // Seen only without columns: the surface is then 0 wide and leaves the zone uncovered.
  FZoneCliente->SetCaption(FColonnes.empty() ? Interroger(SurMessageGrapheVide, QString(), static_cast<QObject*>(this)) : QString());
  FSurface->update();
  // The lower band slides under the left one when scrolled, and the bars must stay above both.
  FBandeGauche->raise();
  FBarreH->raise();
  FBarreV->raise();
  // Released before the last event, so its handler may ask for a new layout, but one that does so
  // each time would never end.
  FEnReorganisation = false;
  if (SurReorganisation) SurReorganisation();
}

void TVekControlGrille::PlacerBarres() {
  const int W = width(), H = height(), b = Bordure();
  // The horizontal bar leaves the corner free only when the vertical one is shown; the vertical
  // bar stops above the corner in both cases.
  const int v = FBarreV->isVisibleTo(this) ? EpaisseurBarre : 0;
  FBarreH->setGeometry(0, H - b - EpaisseurBarre, std::max(0, W - b - v), EpaisseurBarre);
  FBarreV->setGeometry(W - b - EpaisseurBarre, 0, EpaisseurBarre, std::max(0, H - b - EpaisseurBarre));
}

void TVekControlGrille::PlacerSurface() {
  const int largeur = LargeurSurface();
  int decalage = PositionColonne(FPremiereColonne);
  // At the end of the bar the last column is held against the right edge. Three columns of 50 make
  // a surface of 151; with a margin of 30 in a control of 150 the shift is 151 + 30 - 150 = 31,
  // not the 50 of column 1, which would leave a gap at the right.
  if (FBarreH->isVisibleTo(this) && FBarreH->maximum() == FPremiereColonne)
    decalage = largeur + FMargeGauche - width();
  FSurface->setGeometry(-decalage, -FHauteurLigne * FPremiereLigne, largeur, FHauteurLigne * FNombreLignes + 1);
}

void TVekControlGrille::PlacerBandes() {
  const bool barreH = FBarreH->isVisibleTo(this);
  int decalage = PositionColonne(FPremiereColonne);
  if (barreH && FBarreH->maximum() == FPremiereColonne && FPremiereColonne > 0) {
    decalage = LargeurSurface() + FMargeGauche - width();
    // The column partly shown at the left counts as the first one.
    --FPremiereColonne;
  }
  // This band follows the columns sideways and the left one follows the rows up and down; each
  // stays put in the other direction.
  FBandeBasse->setGeometry(FMargeGauche - decalage, height() - FMargeBasse - EpaisseurBarre * (barreH ? 1 : 0),
                           LargeurSurface(), std::max(0, FMargeBasse));
  FBandeGauche->setGeometry(0, -FHauteurLigne * FPremiereLigne, std::max(0, FMargeGauche),
                            std::max(height(), FHauteurLigne * FNombreLignes));
}

void TVekControlGrille::DisposerTitresColonnes() {
  const int a = (SurLargeurLibelle ? SurLargeurLibelle() : LargeurColonne(0)) - 1;
  // Two lines of titles share the margin: 30 pixels give 14 for each upper title, against 29 with
  // a single line.
  const int hauteur = FMargeBasse / (1 + (FDblLabelColonne ? 1 : 0)) - 1;
  // One font height, fitted to a sample word, serves all column titles, so they do not differ from
  // one column to the next.
  const int police = HauteurPoliceAjustee(PoliceTitres, 0, QStringLiteral("MATHEMATIQUE"), 7, 30, hauteur, a);
  for (auto& c : FColonnes) {
    for (int j = 0; j < static_cast<int>(c->LibellesSup.size()); ++j) {
      TLibelleGraphe* l = c->LibellesSup[static_cast<std::size_t>(j)];
      l->SetPolice(police, false);
      l->SetJustificationAuto(a);
      // The handler's position is within the lower band, as is the left edge used without one.
      const int g = SurPositionLibelle ? SurPositionLibelle(c->Numero, j) : c->Gauche;
      l->setGeometry(g, 0, std::max(0, a), std::max(0, hauteur));
    }
    TLibelleGraphe* inf = c->LibelleInf;
    inf->setVisible(FDblLabelColonne);
    if (!FDblLabelColonne) continue;
    inf->SetPolice(police, false);
    inf->SetJustificationAuto(c->Largeur);
    int w = c->Largeur - 1;
    if (SurColonneDeGroupe) {
      const int groupe = SurColonneDeGroupe(c->Numero);
      // A column whose group number is its own leads the group, and its title runs over the
      // following columns of that group. With columns 0 to 2 of 50 pixels in group 0, title 0 is
      // 49 + 50 + 50 = 149 wide and the two others 0. The run stops at the first column of another
      // group, so a group must be contiguous.
      if (groupe == c->Numero) {
        for (int k = c->Numero + 1; k < static_cast<int>(FColonnes.size()) && SurColonneDeGroupe(k) == groupe; ++k)
          w += FColonnes[static_cast<std::size_t>(k)]->Largeur;
      } else {
        w = 0;
      }
    }
    inf->setGeometry(c->Gauche + 1, FMargeBasse / 2 - 1, std::max(0, w), std::max(0, FMargeBasse / 2));
  }
}

void TVekControlGrille::DisposerTitresLignes() {
  const int police =
      HauteurPoliceAjustee(PoliceTitres, fsGras, QStringLiteral("+10"), 13, 30, FHauteurLigne, FMargeGauche);
  for (int i = 0; i < static_cast<int>(FTitresLignes.size()); ++i) {
    TLibelleGraphe* l = FTitresLignes[static_cast<std::size_t>(i)];
    l->SetPolice(police, true);
    // Each title centred on its line; the top one in the half row under it, whole.
    const int haut = i * FHauteurLigne - FHauteurLigne / 2;
    // With rows of 20, title 1 goes from 10 to 30 around its line at 20. Title 0 would start at
    // -10, so it is placed at 0 with the 10 pixels that remain.
    l->setGeometry(0, std::max(0, haut), std::max(0, FMargeGauche),
                   std::max(0, haut < 0 ? FHauteurLigne + haut : FHauteurLigne));
  }
}

void TVekControlGrille::RemplirTitres() {
  QObject* moi = this;
  for (int i = 0; i < static_cast<int>(FTitresLignes.size()); ++i)
    FTitresLignes[static_cast<std::size_t>(i)]->SetCaption(
        FColonnes.empty() ? QString() : Interroger(SurTitreLigne, QString(), static_cast<QObject*>(this), i));
  for (auto& c : FColonnes) {
    for (int j = 0; j < static_cast<int>(c->LibellesSup.size()); ++j) {
      TLibelleGraphe* l = c->LibellesSup[static_cast<std::size_t>(j)];
      // Without a handler the label keeps its present colour, and likewise its text and text
      // colour below.
      if (SurCouleurTitreSup) l->SetColor(Interroger(SurCouleurTitreSup, l->Color(), moi, c->Numero, j));
      if (SurTitreColSup) l->SetCaption(Interroger(SurTitreColSup, QString(), moi, c->Numero, j));
      if (SurCouleurFontLabelSup) l->SetCouleurPolice(Interroger(SurCouleurFontLabelSup, l->CouleurPolice(), moi, c->Numero, j));
    }
    if (!FDblLabelColonne) continue;
    const TCouleur fond = Interroger(SurCouleurTitreInf, clBlack, moi, c->Numero, 0);
    c->LibelleInf->SetColor(fond);
    // The text colour is derived from the background, so the screen supplies only one colour for a
    // lower title.
    c->LibelleInf->SetCouleurPolice(CouleurTexteSurFond(fond));
    if (SurTitreColInf) c->LibelleInf->SetCaption(Interroger(SurTitreColInf, QString(), moi, c->Numero, 0));
  }
}

// --- Painting and scrolling ---

void TVekControlGrille::Dessiner(QPainter& p) {
  // One pixel more than the rows, for the bottom line.
  const int largeur = LargeurSurface(), hauteur = FHauteurLigne * FNombreLignes + 1;
  const QRect surface(0, 0, largeur, hauteur);
  if (FondDegrade == 1) DessinerDegrade(p, surface, clSilver, clGray);
  else p.fillRect(surface, CouleurQt(clSilver));
  if (SurDessinGraphe) {
    // The handler's pen, font, clipping or transform must not reach the grid, which is drawn
    // afterwards over its picture.
    p.save();
    SurDessinGraphe(p);
    p.restore();
  }
  // The grid.
  for (int i = 0; i <= FNombreLignes; ++i) {
    const int y = i * FHauteurLigne;
    DessinerTrait(p, QPoint(0, y), QPoint(largeur, y), clWhite, i == FNombreLignes / 2 ? 2 : 1);
  }
  auto couleur = [&](int c) { return Interroger(SurCouleurColonne, clWhite, static_cast<QObject*>(this), c); };
  for (const auto& c : FColonnes) DessinerTrait(p, QPoint(c->Gauche, 0), QPoint(c->Gauche, hauteur), couleur(c->Numero), 1);
  // Each column draws only its left line, so the right edge is closed here in the last column's
  // colour.
  if (!FColonnes.empty()) {
    const TObjetColonne& d = *FColonnes.back();
    DessinerTrait(p, QPoint(d.Gauche + d.Largeur, 0), QPoint(d.Gauche + d.Largeur, hauteur), couleur(d.Numero), 1);
  }
}

void TVekControlGrille::DefilerHorizontalement(int Position) {
  FPremiereColonne = Position;
  // Must come before PlacerBandes, which may lower FPremiereColonne at the end of the bar; the
  // surface would then no longer see that it is at the end.
  PlacerSurface();
  PlacerBandes();
}

void TVekControlGrille::DefilerVerticalement(int Position) {
  FPremiereLigne = Position;
  PlacerSurface();
  PlacerBandes();
}

void TVekControlGrille::resizeEvent(QResizeEvent*) { Reorganiser(); }

void TVekControlGrille::paintEvent(QPaintEvent*) {
  // FInterieur is set in by half the border on each side, so it does not cover the edge painted
  // here.
  if (FBorderStyle != bsSingle) return;
  QPainter p(this);
  QRect r = rect();
  Cadre3D(p, r, CouleurQt(clBtnShadow), CouleurQt(clBtnHighlight), 1);
  Cadre3D(p, r, CouleurQt(cl3DDkShadow), CouleurQt(cl3DLight), 1);
}
