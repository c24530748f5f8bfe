/*
 * Puts a strip with up to two draggable sort cursors above an inner list and relays that list's
 * events with the outer object as sender. A dropped cursor's x is turned into a list column,
 * PlacerSurColonne settles on a shown column, and CurseurDeplace raises the sort event once the
 * active cursors are placed. Relayed events that shift columns first run Disposer, so the cursors
 * are back over their columns before the outer handler is called.
 */
#include "VCLListeTriee.h"

#include "Saisies.h"
#include "VCLGraphique.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

constexpr int HauteurEntete = 20;

// Relays an inner event to the sorted list's handler; an unset handler gives Defaut.
template <typename R, typename... A>
void Relayer(TVekSortedStringList* Triee, std::function<R(TVekCustomList*, A...)>& Interne,
             std::function<R(TVekSortedStringList*, A...)> TVekSortedStringList::*Externe, R Defaut,
             bool Disposer = false) {
  // Keeps a pointer to the member, not the handler itself, so a handler set or replaced after
  // construction is found at the next event. During destruction it answers Defaut without touching
  // the half-dismantled object.
  Interne = [Triee, Externe, Defaut, Disposer](TVekCustomList*, A... a) -> R {
    if (Triee->EnDestruction()) return Defaut;
    // Laid out before the handler runs, so it already sees the cursors in their new places.
    if (Disposer) Triee->Disposer();
    const auto& h = Triee->*Externe;
    if (!h) return Defaut;
    try {
      return h(Triee, std::forward<A>(a)...);
    } catch (...) {
      SignalerExceptionEvenement("event handler");
      return Defaut;
    }
  };
}

// The overload for events without a result: there is no default answer to give, so the last
// argument is directly the layout flag.
template <typename... A>
void Relayer(TVekSortedStringList* Triee, std::function<void(TVekCustomList*, A...)>& Interne,
             std::function<void(TVekSortedStringList*, A...)> TVekSortedStringList::*Externe, bool Disposer = false) {
  Interne = [Triee, Externe, Disposer](TVekCustomList*, A... a) {
    if (Triee->EnDestruction()) return;
    if (Disposer) Triee->Disposer();
    Declencher(Triee->*Externe, Triee, std::forward<A>(a)...);
  };
}

}  // namespace

// Both triangles are drawn once, on the first call, then shared: blue for number 1, red for 2. Any
// number other than 2 gives the first.
const QImage& ImageCurseurTri(int Numero) {
  static const std::array<QImage, 2> Images = [] {
    std::array<QImage, 2> v;
    for (int i = 0; i < 2; ++i) {
      QImage Image(18, 13, QImage::Format_ARGB32_Premultiplied);
      Image.fill(Qt::transparent);
      QPainter p(&Image);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::black);
      p.setBrush(i == 0 ? QColor(0, 0, 160) : QColor(160, 0, 0));
      const QPointF Pointe[] = {{1.5, 1.5}, {16.5, 1.5}, {9, 12}};
      p.drawPolygon(Pointe, 3);
      v[static_cast<std::size_t>(i)] = Image;
    }
    return v;
  }();
  return Images[Numero == 2 ? 1 : 0];
}

namespace {
// A title's measures: the box its label takes, and how far its letters advance.
struct MesureTitre {
  QSize Taille;
  int Avance = 0;
};

MesureTitre MesurerTitreTri(const QFont& Police, int Dpi, const QString& Titre) {
  // The lists' cursors show the same few titles in the same fonts.
  struct Mesure {
    QFont Police;
    int Dpi;
    QString Titre;
    MesureTitre Valeur;
  };
  static std::mutex Verrou;
  static std::vector<Mesure> Mesures;
  const auto chercher = [&]() -> const Mesure* {
    for (const Mesure& m : Mesures)
      if (m.Dpi == Dpi && m.Titre == Titre && m.Police == Police) return &m;
    return nullptr;
  };
  {
    const std::lock_guard garde(Verrou);
    // Copied out while the lock is held, because a later push_back may move the vector's elements
    // and leave the pointer dangling.
    if (const Mesure* m = chercher()) return m->Valeur;
  }
  // A label's text without margin, indent or frame: its bounding box, tabs expanded.
  const QImage support = SupportMesure(Dpi);
  const QFontMetrics fm(Police, &support);
  const MesureTitre mesure{fm.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::TextExpandTabs, Titre).size(),
                           fm.horizontalAdvance(Titre)};
  const std::lock_guard garde(Verrou);
  // Measuring is done outside the lock, so another thread may have added the same title meanwhile;
  // the second search avoids a duplicate.
  if (chercher() == nullptr) Mesures.push_back({Police, Dpi, Titre, mesure});
  return mesure;
}
}  // namespace

QSize TailleTitreTri(const QFont& Police, int Dpi, const QString& Titre) { return MesurerTitreTri(Police, Dpi, Titre).Taille; }

QSize TailleTitreCurseur(const QFont& Police, int Dpi, const QString& Titre) {
  const MesureTitre m = MesurerTitreTri(Police, Dpi, Titre);
  // Takes the wider of the two measures so the last letter is not cut: a box of 41 with an advance
  // of 42 gives 42.
  return {std::max(m.Taille.width(), m.Avance), m.Taille.height()};
}

// ---------------------------------------------------------------------------------------------
// Sort cursor

TCurseurTri::TCurseurTri(TVekSortedStringList* Liste, int Numero, QWidget* Parent)
    : TVekCustomPanel(Parent), FListe(Liste), FNumero(Numero) {
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  FImage = new QLabel(this);
  FImage->setPixmap(QPixmap::fromImage(ImageCurseurTri(Numero)));
  FImage->resize(FLargeurImage, FHauteurImage);
  // Presses on the two labels go through to the cursor itself, whose handlers then see them in its
  // own coordinates.
  FImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  FTitre = new QLabel(this);
  FTitre->setFont(Liste->Liste()->font());
  FTitre->setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(FLargeurImage, 18);
  Disposer();
}

void TCurseurTri::FixerTitre(const QString& Titre) {
  FTitre->setText(Titre);
  // A title the label would take for rich text is laid out by the label itself.
  if (Qt::mightBeRichText(Titre)) {
    FTitre->adjustSize();
  } else {
    // As wide as the label's own letters advance, which may round a pixel above the measure.
    FTitre->resize(TailleTitreCurseur(FTitre->font(), FTitre->logicalDpiY(), Titre));
  }
  Disposer();
  Positionner();
}

void TCurseurTri::changeEvent(QEvent* e) {
  TVekCustomPanel::changeEvent(e);
  if (e->type() == QEvent::FontChange && !FTitre->text().isEmpty()) FixerTitre(FTitre->text());
}

void TCurseurTri::Disposer() {
  FImage->move(0, (height() - FHauteurImage) / 2);
  FTitre->move(FLargeurImage, (height() - FTitre->height()) / 2);
}

void TCurseurTri::resizeEvent(QResizeEvent* e) {
  TVekCustomPanel::resizeEvent(e);
  Disposer();
}

void TCurseurTri::Positionner() {
  if (FColonne <= 0) return;
  // The image, not the whole cursor, is centred on the column; the title runs on to the right. For
  // a column at 100, 80 wide, an image of 18 starts at 100 + 31 = 131.
  const int32_t Gauche = FListe->XEntete(FListe->Liste()->XColonneNommee(FListe->NomColonne(FColonne))) +
                         (FListe->LargeurColonne(FColonne) - FLargeurImage) / 2;
  const int Largeur = FLargeurImage + (FTitre->text().isEmpty() ? 0 : FTitre->width());
  if (Gauche != x() || Largeur != width()) setGeometry(Gauche, y(), Largeur, height());
}

void TCurseurTri::PlacerSurColonneNommee(const QString& Nom) {
  // Starts a fresh record of changed sorts, so that the sort event reports this placement alone,
  // along with the other cursor if it has to give way. Layout calls go straight to
  // PlacerSurColonne and skip this.
  if (FColonne > 0) FListe->ViderTrisChanges();
  PlacerSurColonne(FListe->NumeroColonne(Nom.left(LongueurNomColonne)));
}

void TCurseurTri::PlacerSurColonne(int32_t n) {
  const TVekStringList* l = FListe->Liste();
  if (n <= 0 || n > l->NombreColonnes()) return;
  const int32_t Ancienne = FColonne;
  int32_t Cible = 0;
  auto Libre = [&](int32_t c) { return c > 0 && c != ColonneExclue && l->ColonneAffichee(c); };
  if (Libre(n)) {
    Cible = n;
  } else {
    const int32_t r = l->RangColonne(n);
    // The search goes by display rank, first back towards the start, then forward. If rank 4 is
    // hidden and 3 is excluded, a shown column at rank 2 is taken before one at rank 5.
    for (int32_t k = r; k >= 1 && Cible == 0; --k)
      if (Libre(l->NumeroColonneEnRang(k))) Cible = l->NumeroColonneEnRang(k);
    // Every rank is searched, hidden columns included, so a shown column of higher rank is found.
    for (int32_t k = r; k <= l->NombreColonnes() && Cible == 0; ++k)
      if (Libre(l->NumeroColonneEnRang(k))) Cible = l->NumeroColonneEnRang(k);
    // No column is free: the cursor stays where it was.
    if (Cible == 0) Cible = Ancienne;
  }
  FColonne = Cible;
  Positionner();
  // Replacing a cursor on its own column only adjusts its position; no sort is raised. This is
  // what lets Disposer run at each resize or scroll.
  if (Cible != Ancienne) {
    FListe->InclureTriChange(FNumero);
    FListe->CurseurDeplace(this, Ancienne, Cible);
  }
}

void TCurseurTri::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Only the triangle can be grabbed, not the title beside it.
  if (e->button() != Qt::LeftButton || !FImage->geometry().contains(p)) return;
  AnnulerSaisieEnCours();
  const int m = FLargeurImage / 2;
  // Distance from the pointer to the middle of the image, added back at each move so the cursor
  // does not jump. With a half width of 9 and a press at 4, it is 5.
  FDecalage = m - p.x();
  raise();
  setCursor(Qt::BlankCursor);
  FGlissement = true;
}

void TCurseurTri::mouseMoveEvent(QMouseEvent* e) {
  if (!FGlissement) return;
  const int m = FLargeurImage / 2;
  const int LargeurEntete = parentWidget() ? parentWidget()->width() : 0;
  TVekStringList* l = FListe->Liste();
  const bool Horizontale = l->ScrollBars() == ssHorizontal || l->ScrollBars() == ssBoth;
  // The image's middle in strip coordinates. With the cursor at 100, a press at 4 gives 4 + 100 +
  // 5 = 109, and 109 - 9 = 100: no movement yet.
  int c = e->position().toPoint().x() + x() + FDecalage;
  // At either end the cursor is held inside the strip and, if the list has a horizontal bar, each
  // further move event scrolls it one step, so columns out of view can be reached.
  if (c <= m) {
    c = m + 1;
    if (Horizontale) l->Defiler(true, SB_LINEUP);
  } else if (c - m > LargeurEntete - width()) {
    c = LargeurEntete - width() + m - 1;
    if (Horizontale) l->Defiler(true, SB_LINEDOWN);
  }
  if (c - m != x()) move(c - m, y());
}

void TCurseurTri::mouseReleaseEvent(QMouseEvent* e) {
  if (!FGlissement) return;
  unsetCursor();
  FGlissement = false;
  const int m = FLargeurImage / 2;
  const int LargeurEntete = parentWidget() ? parentWidget()->width() : 0;
  int Xp = e->position().toPoint().x() + x();
  if (Xp <= m) Xp = m + 1;
  if (Xp - m > LargeurEntete - width()) Xp = LargeurEntete + m - width();
  // The clamped strip x is turned into a list x to find the column. Dropping on the cursor's own
  // column raises no sort, but Positionner still snaps it back into place.
  PlacerSurColonneNommee(FListe->Liste()->ColonneEnX(FListe->XListe(Xp)));
}

// ---------------------------------------------------------------------------------------------
// Sorted list

TVekSortedStringList::TVekSortedStringList(QWidget* Parent) : QWidget(Parent) {
  FListe = new TVekStringList(this);
  FListe->setFocusPolicy(Qt::ClickFocus);
  FEntete = new TVekPanel(this);
  for (int i = 0; i < 2; ++i) FCurseurs[static_cast<std::size_t>(i)] = new TCurseurTri(this, i + 1, FEntete);
  for (TCurseurTri* c : FCurseurs) c->move(c->x(), 1);
  // Leaves one pixel free above and below: a strip 20 high gives cursors 18 high at y = 1.
  FEntete->OnPostResize = [this](TVekCustomPanel*) {
    for (TCurseurTri* c : FCurseurs) c->setGeometry(c->x(), 1, c->width(), std::max(0, FEntete->height() - 2));
  };
  BrancherRelais();
  SetNombreTris(0);
  resize(FListe->ColCount() * FListe->DefaultColWidth(), FListe->RowCount() * FListe->DefaultRowHeight());
}

TVekSortedStringList::~TVekSortedStringList() {
  // The list's events call back into this object: they go quiet before the list is freed.
  FDestruction = true;
  // Freed here rather than by the QWidget destructor, while this object's members still exist for
  // the relays to read. Deleting a child removes it from its parent, so it is not freed twice.
  delete FListe;
  FListe = nullptr;
}

void TVekSortedStringList::BrancherRelais() {
  TVekStringList* l = FListe;
  using T = TVekSortedStringList;
  Relayer(this, l->OnClick, &T::OnClick);
  // For an event without a result, true asks for a new layout first: moved or resized columns,
  // like scrolling, shift the places the cursors must stand over.
  Relayer(this, l->OnColumnMoved, &T::OnColumnMoved, true);
  Relayer(this, l->OnColWidthsChanged, &T::OnColWidthsChanged, true);
  Relayer(this, l->SurTailleColonneChangee, &T::SurTailleColonneChangee, true);
  Relayer(this, l->OnDblClick, &T::OnDblClick);
  Relayer(this, l->OnDrawCell, &T::OnDrawCell);
  Relayer(this, l->OnVekHint, &T::OnVekHint, QString());
  Relayer(this, l->OnMouseDown, &T::OnMouseDown);
  Relayer(this, l->OnMouseMove, &T::OnMouseMove);
  Relayer(this, l->OnMouseUp, &T::OnMouseUp);
  Relayer(this, l->OnMouseEnter, &T::OnMouseEnter);
  Relayer(this, l->OnMouseLeave, &T::OnMouseLeave);
  Relayer(this, l->OnPreTopLeftChanged, &T::OnPreTopLeftChanged);
  Relayer(this, l->OnRowCountChanged, &T::OnRowCountChanged);
  Relayer(this, l->OnRowHeightsChanged, &T::OnRowHeightsChanged);
  Relayer(this, l->OnRowMoved, &T::OnRowMoved);
  Relayer(this, l->OnSelectCell, &T::OnSelectCell);
  Relayer(this, l->OnTopLeftChanged, &T::OnTopLeftChanged, true);
  Relayer(this, l->SurAccederAuPremier, &T::SurAccederAuPremier, false);
  Relayer(this, l->SurAvancer, &T::SurAvancer, false);
  Relayer(this, l->SurAccederCouleursFantome, &T::SurAccederCouleursFantome);
  Relayer(this, l->SurAccederInfoFantome, &T::SurAccederInfoFantome, QString());
  Relayer(this, l->SurAfficherInfos, &T::SurAfficherInfos);
  Relayer(this, l->SurCreation, &T::SurCreation, false);
  Relayer(this, l->SurDeplacement, &T::SurDeplacement);
  Relayer(this, l->SurModification, &T::SurModification);
  // With no handler the answer is -1, which the list's KeyPress takes as no matching row.
  Relayer(this, l->SurParseur, &T::SurParseur, -1);
  // For the requests, true is the answer given when no handler is set: the action is allowed
  // unless someone refuses it.
  Relayer(this, l->SurRequeteSelection, &T::SurRequeteSelection, true);
  Relayer(this, l->SurRequeteSuppression, &T::SurRequeteSuppression, true);
  Relayer(this, l->SurRequeteDeplacement, &T::SurRequeteDeplacement, true);
  Relayer(this, l->SurRequeteModification, &T::SurRequeteModification, true);
  Relayer(this, l->SurRequeteCreation, &T::SurRequeteCreation, true);
  Relayer(this, l->SurRestaurerPointeurs, &T::SurRestaurerPointeurs);
  Relayer(this, l->SurSauverPointeurs, &T::SurSauverPointeurs);
  Relayer(this, l->SurSelection, &T::SurSelection);
  Relayer(this, l->SurSuppression, &T::SurSuppression);
}

void TVekSortedStringList::SetNombreTris(int32_t v) {
  v = std::clamp(v, 0, 2);
  if (v == FNombreTris) return;
  FNombreTris = v;
  for (int i = 1; i <= 2; ++i) Curseur(i)->setVisible(v >= i);
  // Without a sort the strip disappears, and Disposer gives its height to the list.
  FEntete->setVisible(v > 0);
  Disposer();
}

void TVekSortedStringList::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Disposer();
}

void TVekSortedStringList::Disposer() {
  // isVisibleTo tells whether the strip would show along with this widget. isVisible would be
  // false until the window is on screen, and the strip would get no height in the first layouts.
  const int h = FEntete->isVisibleTo(this) ? HauteurEntete : 0;
  FEntete->setGeometry(0, 0, width(), h);
  FListe->setGeometry(0, h, width(), std::max(0, height() - h));
  ReplacerCurseurs();
}

void TVekSortedStringList::ReplacerCurseurs() {
  TCurseurTri* c1 = FCurseurs[0];
  TCurseurTri* c2 = FCurseurs[1];
  if (FNombreTris == 2) {
    // While both are being replaced, each is barred from the other's column, so a cursor whose
    // column was hidden does not fall onto its neighbour. The bars are lifted afterwards, so that
    // a drop may still exchange the two.
    c1->ColonneExclue = c2->Colonne();
    c2->ColonneExclue = c1->Colonne();
  }
  c1->PlacerSurColonne(c1->Colonne());
  c2->PlacerSurColonne(c2->Colonne());
  c1->ColonneExclue = 0;
  c2->ColonneExclue = 0;
}

void TVekSortedStringList::FixerTitreTri(int i, const QString& Titre) {
  if (TCurseurTri* c = Curseur(i)) c->FixerTitre(Titre);
}

QString TVekSortedStringList::ColonneTri(int i) const {
  const TCurseurTri* c = Curseur(i);
  return c && c->Colonne() > 0 ? FListe->NomColonne(c->Colonne()) : QString();
}

void TVekSortedStringList::PlacerTri(int i, const QString& Nom) {
  if (TCurseurTri* c = Curseur(i)) c->PlacerSurColonneNommee(Nom);
}

void TVekSortedStringList::CurseurDeplace(TCurseurTri* Curseur_, int32_t Ancienne, int32_t Nouvelle) {
  // A move of the second cursor while only one sort is active changes nothing in the order, so no
  // sort is raised.
  if (FNombreTris == 0 || (Curseur_->Numero() == 2 && FNombreTris == 1)) return;
  if (FNombreTris == 1 && FCurseurs[0]->Colonne() <= 0) return;
  if (FNombreTris == 2) {
    // With two sorts, nothing is raised until both cursors have a column, so placing the first one
    // alone does not sort.
    if (FCurseurs[0]->Colonne() <= 0 || FCurseurs[1]->Colonne() <= 0) return;
    TCurseurTri* Autre = FCurseurs[Curseur_->Numero() == 1 ? 1 : 0];
    // The two cursors swap. If cursor 1 goes from column 3 to 5, where cursor 2 stands, cursor 2
    // is sent to 3. That placement comes back into this method and raises the sort, so this call
    // returns without raising it a second time.
    if (Autre->Colonne() == Nouvelle) {
      // Keeps the displaced cursor from falling back onto the shared column if the one it is sent
      // to is no longer shown.
      Autre->ColonneExclue = Nouvelle;
      Autre->PlacerSurColonne(Ancienne);
      Autre->ColonneExclue = 0;
      return;
    }
  }
  Declencher(SurTrierColonnes, this, FTrisChanges);
  FEntete->RafraichirControles();
  Invalidate();
  // The handler may have reordered the rows, so the selection is shown again after the sort.
  FListe->MontrerSelection();
}

void TVekSortedStringList::Invalidate() {
  update();
  FEntete->update();
  for (TCurseurTri* c : FCurseurs) c->update();
  FListe->InvaliderListe();
}

int32_t TVekSortedStringList::XEntete(int32_t x) const {
  // The x where the scrolling columns begin. Positions to its left belong to fixed columns and are
  // the same in the strip and in the list.
  const int32_t B = FListe->XColonneNommee(FListe->NomColonneAffichee(FListe->FixedCols() + 1));
  if (x < B) return x;
  // Takes off the width scrolled away. If scrolling columns start at 50 and the leftmost visible
  // one at 170, the shift is 120, and a list x of 200 becomes 80.
  return x - (FListe->XColonneNommee(FListe->NomColonneAffichee(FListe->LeftCol() + 1)) - B);
}

int32_t TVekSortedStringList::XListe(int32_t x) const {
  const int32_t B = FListe->XColonneNommee(FListe->NomColonneAffichee(FListe->FixedCols() + 1));
  if (x < B) return x;
  // The inverse of XEntete for visible columns: with the same figures, 80 in the strip gives 200
  // in the list. Both must change together, or a dropped cursor would land on another column.
  return x + (FListe->XColonneNommee(FListe->NomColonneAffichee(FListe->LeftCol() + 1)) - B);
}
