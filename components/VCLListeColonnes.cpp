/*
 * Keeps the named columns of a drawn list and carries them to the grid under it. A column has a
 * fixed number from 1, given in order of adding, and separate lists hold the rank of the columns,
 * those shown with their positions, and the entry order. Changes of place, visibility or width end
 * in ReconstruireColonnes, which sets the grid's column count and widths from the descriptors. In
 * the other direction, ColWidthsChanged and ColumnMoved bring the grid's own changes back into the
 * lists. The free functions at the end fit column widths to their texts.
 */
#include "VCLListeColonnes.h"

#include "AjustementTexte.h"
#include "LargeurTextes.h"
#include "Interaction.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace {

// The creation row's pictures: dark arrows and a plus sign on a transparent ground.
QImage Fleche(bool VersLaDroite) {
  QImage Image(8, 9, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  // Only the right-pointing arrow is described; the left one mirrors x, so column 0 lands on 7 and
  // column 7 on 0.
  auto Point = [&](int x, int y) { Image.setPixel(VersLaDroite ? x : 7 - x, y, 0xFF000080); };
  for (int x = 0; x < 4; ++x)
    for (int y = 3; y <= 5; ++y) Point(x, y);
  // The head narrows by two pixels per column: rows 1 to 7 at i = 0, then 2 to 6, 3 to 5, and the
  // single row 4 at the tip.
  for (int i = 0; i < 4; ++i)
    for (int y = 1 + i; y <= 7 - i; ++y) Point(4 + i, y);
  return Image;
}

}  // namespace

const QImage& ImageCreationGauche() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid and painting makes no new image.
  static const QImage Image = Fleche(true);
  return Image;
}

const QImage& ImageCreationDroite() {
  static const QImage Image = Fleche(false);
  return Image;
}

const QImage& ImageCreationPlus() {
  static const QImage Image = [] {
    QImage i(9, 9, QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::transparent);
    for (int k = 0; k < 9; ++k)
      for (int e = 3; e <= 5; ++e) {
        i.setPixel(k, e, 0xFF000080);
        i.setPixel(e, k, 0xFF000080);
      }
    return i;
  }();
  return Image;
}

TVekStringList::TVekStringList(QWidget* Parent) : TVekDrawList(Parent) {}

TVekStringList::~TVekStringList() { ViderColonnes(); }

// Numbers start at 1 while the vector starts at 0. The pointer leads into FColonnes, so adding or
// emptying columns can invalidate it; null means no such column, which lets callers pass on the -1
// of a failed search.
const DescripteurColonne* TVekStringList::Colonne(int32_t n) const {
  if (n < 1 || n > NombreColonnes()) return nullptr;
  return &FColonnes[static_cast<std::size_t>(n - 1)];
}

DescripteurColonne* TVekStringList::ColonneModifiable(int32_t n) {
  return const_cast<DescripteurColonne*>(Colonne(n));
}

int32_t TVekStringList::AjouterColonne(const QString& NomDonne, int32_t Largeur, TProcedureDessin Titre,
                                       TProcedureDessin Creation, TProcedureDessin Donnee, TProcedureEdition Editer,
                                       const QString& Aide) {
  const QString Nom = NomCoupe(NomDonne);
  if (Nom.isEmpty())
    AfficherMessage(true, QStringLiteral("ATTENTION : impossible de gérer une colonne nommée '' "), QString(),
                    GenreInformation, Boutons({BoutonOK}));
  else if (NumeroColonne(Nom) > 0)
    AfficherMessage(true, QStringLiteral("ATTENTION : la colonne nommée '") + Nom + QStringLiteral("' existe déjà "),
                    QString(), GenreInformation, Boutons({BoutonOK}));
  DescripteurColonne d;
  d.Numero = NombreColonnes() + 1;
  d.Largeur = Largeur;
  d.Nom = Nom;
  d.SurDessinerTitre = std::move(Titre);
  d.SurDessinerCreation = std::move(Creation);
  d.SurDessinerDonnee = std::move(Donnee);
  d.SurEditer = std::move(Editer);
  d.Aide = Aide;
  const int32_t n = d.Numero;
  FColonnes.push_back(std::move(d));
  FListeAffichage.push_back(n);
  FListeOrdre.push_back(n);
  // Resizing rather than appending matters after ViderColonnes, which leaves the entry order as it
  // was: with five old entries, the first new column cuts the list to one and writes 1 there.
  FOrdreSaisie.resize(static_cast<std::size_t>(n), 0);
  FOrdreSaisie.back() = n;
  // The column already has rank n, so nothing moves; the call serves for the rebuild at its end,
  // which makes the grid take in the new column.
  DeplacerColonne(n, n);
  SetRightFixedCols(0);
  return n;
}

// Groups several column changes into one rebuild. Batches may be nested, as FLots counts them and
// only the outermost end rebuilds. An exception from Faire still closes the batch, so the count
// stays balanced and the changes already made reach the grid before it goes on to the caller.
void TVekStringList::ColonnesEnLot(const std::function<void()>& Faire) {
  ++FLots;
  try {
    Faire();
  } catch (...) {
    --FLots;
    FinirLot();
    throw;
  }
  --FLots;
  FinirLot();
}

void TVekStringList::FinirLot() {
  // The flag is cleared before the rebuild starts, and a batch that asked for no rebuild costs
  // none.
  if (FLots == 0 && std::exchange(FAReconstruire, false)) ReconstruireColonnes();
}

// Asks for no rebuild: the grid keeps its column count until the next one, and meanwhile DrawCell
// finds no descriptor and only raises OnDrawCell.
void TVekStringList::ViderColonnes() {
  FColonnes.clear();
  FListeOrdre.clear();
  FListeAffichage.clear();
}

// The name goes through the same NomCoupe as in AjouterColonne, so both sides are compared in the
// same form. The first match wins: a later column with the same name can be reached only by its
// number.
int32_t TVekStringList::NumeroColonne(const QString& Nom) const {
  const QString n = NomCoupe(Nom);
  for (const DescripteurColonne& d : FColonnes)
    if (d.Nom == n) return d.Numero;
  return -1;
}

QString TVekStringList::NomColonne(int32_t n) const {
  const DescripteurColonne* d = Colonne(n);
  return d ? d->Nom : QString();
}

int32_t TVekStringList::NumeroColonneAffichee(int32_t p) const {
  if (p < 1 || p > static_cast<int32_t>(FListeAffichage.size())) return -1;
  return FListeAffichage[static_cast<std::size_t>(p - 1)];
}

QString TVekStringList::NomColonneAffichee(int32_t p) const { return NomColonne(NumeroColonneAffichee(p)); }

int32_t TVekStringList::NumeroColonneEnRang(int32_t r) const {
  if (r < 1 || r > static_cast<int32_t>(FListeOrdre.size())) return -1;
  return FListeOrdre[static_cast<std::size_t>(r - 1)];
}

// Returns 0 for a hidden column, so the result must be tested before it is turned into an index by
// subtracting 1.
int32_t TVekStringList::PositionAffichee(int32_t n) const {
  const auto i = std::find(FListeAffichage.begin(), FListeAffichage.end(), n);
  return i == FListeAffichage.end() ? 0 : static_cast<int32_t>(i - FListeAffichage.begin()) + 1;
}

int32_t TVekStringList::RangColonne(int32_t n) const {
  const auto i = std::find(FListeOrdre.begin(), FListeOrdre.end(), n);
  return i == FListeOrdre.end() ? 0 : static_cast<int32_t>(i - FListeOrdre.begin()) + 1;
}

int32_t TVekStringList::RangColonneNommee(const QString& Nom) const {
  const int32_t n = NumeroColonne(Nom);
  return n > 0 ? RangColonne(n) : -1;
}

// Moves a column to rank r among all columns, hidden ones included. Rank 0 does nothing, a
// negative rank becomes 1 and one too large becomes the last. The rebuild runs even when the rank
// is unchanged, which AjouterColonne relies on.
void TVekStringList::DeplacerColonne(int32_t n, int32_t r) {
  if (r == 0 || !Colonne(n)) return;
  r = std::clamp(r, 1, NombreColonnes());
  const int32_t Ancien = RangColonne(n);
  if (Ancien != r) {
    FListeOrdre.erase(FListeOrdre.begin() + (Ancien - 1));
    FListeOrdre.insert(FListeOrdre.begin() + (r - 1), n);
    if (ColonneAffichee(n)) {
      // The first shown column among those it passed gives its new display position.
      int32_t Position = 0;
      // The search goes from the new rank back towards the old one. With order 1 2 3 4 and column
      // 2 hidden, moving column 1 to rank 3 gives 2 3 1 4; rank 2 holds column 3, shown at
      // position 2, so the display 1 3 4 becomes 3 1 4. If only hidden columns were passed, the
      // display stays as it is.
      const int32_t Sens = r > Ancien ? -1 : 1;
      for (int32_t k = r + Sens; Position == 0 && (Sens < 0 ? k >= Ancien : k <= Ancien); k += Sens)
        Position = PositionAffichee(NumeroColonneEnRang(k));
      if (Position > 0) {
        FListeAffichage.erase(FListeAffichage.begin() + (PositionAffichee(n) - 1));
        FListeAffichage.insert(FListeAffichage.begin() + (Position - 1), n);
      }
    }
  }
  ReconstruireColonnes();
}

void TVekStringList::DeplacerColonneNommee(const QString& Nom, int32_t r) {
  const int32_t n = NumeroColonne(Nom);
  if (n > 0) DeplacerColonne(n, r);
}

// A named column answers from its descriptor, so a hidden one has a width too. Numbers past the
// named columns are read from the grid, and those below 1 give 0.
int32_t TVekStringList::LargeurColonne(int32_t n) const {
  if (const DescripteurColonne* d = Colonne(n)) return d->Largeur;
  return n > NombreColonnes() ? ColWidths(n - 1) : 0;
}

void TVekStringList::FixerLargeurColonne(int32_t n, int32_t Largeur) {
  if (DescripteurColonne* d = ColonneModifiable(n)) {
    // An unchanged width stops here and spares a full rebuild.
    if (d->Largeur == Largeur) return;
    d->Largeur = Largeur;
    ReconstruireColonnes();
  } else if (n > NombreColonnes() && n < ColCount()) {
    SetColWidths(n - 1, Largeur);
  }
}

int32_t TVekStringList::LargeurColonneNommee(const QString& Nom) const {
  const int32_t n = NumeroColonne(Nom);
  return n > 0 ? LargeurColonne(n) : ColWidths(0);
}

void TVekStringList::FixerLargeurColonneNommee(const QString& Nom, int32_t Largeur) {
  const int32_t n = NumeroColonne(Nom);
  if (n > 0) FixerLargeurColonne(n, Largeur);
}

bool TVekStringList::ColonneNommeeAffichee(const QString& Nom) const {
  const int32_t n = NumeroColonne(Nom);
  return n > 0 && ColonneAffichee(n);
}

void TVekStringList::AfficherColonne(int32_t n, bool Afficher) {
  const DescripteurColonne* d = Colonne(n);
  if (!d) return;
  if (Afficher) {
    if (ColonneAffichee(n) || !d->Autorisee) return;
    int32_t Position = 1;
    // The column goes just after the nearest shown column of lower rank, or first when there is
    // none. With order 1 2 3 4 and display 1 4, showing column 3 skips hidden column 2, finds
    // column 1 at position 1 and gives 1 3 4.
    for (int32_t r = RangColonne(n) - 1; r >= 1; --r)
      if (const int32_t p = PositionAffichee(NumeroColonneEnRang(r)); p > 0) {
        Position = p + 1;
        break;
      }
    FListeAffichage.insert(FListeAffichage.begin() + (Position - 1), n);
    ReconstruireColonnes();
  } else if (const int32_t p = PositionAffichee(n); p > 0) {
    // Only the display list loses the column; its rank is kept, so that showing it again can find
    // its place.
    FListeAffichage.erase(FListeAffichage.begin() + (p - 1));
    ReconstruireColonnes();
  }
}

void TVekStringList::AfficherColonneNommee(const QString& Nom, bool Afficher) {
  const int32_t n = NumeroColonne(Nom);
  if (n > 0) AfficherColonne(n, Afficher);
}

bool TVekStringList::ColonneAutorisee(int32_t n) const {
  const DescripteurColonne* d = Colonne(n);
  return d && d->Autorisee;
}

void TVekStringList::AutoriserColonne(int32_t n, bool Autorisee) {
  DescripteurColonne* d = ColonneModifiable(n);
  if (!d) return;
  d->Autorisee = Autorisee;
  // Withdrawing the permission hides the column at once, but granting it again does not show it:
  // AfficherColonne must be called for that.
  if (!Autorisee) AfficherColonne(n, false);
}

void TVekStringList::AutoriserColonneNommee(const QString& Nom, bool Autorisee) {
  const int32_t n = NumeroColonne(Nom);
  if (n > 0) AutoriserColonne(n, Autorisee);
}

void TVekStringList::RendreColonneModifiable(int32_t n, bool Modifiable) {
  if (DescripteurColonne* d = ColonneModifiable(n)) d->Modifiable = Modifiable;
}

void TVekStringList::RendreColonneNommeeModifiable(const QString& Nom, bool Modifiable) {
  const int32_t n = NumeroColonne(Nom);
  if (n > 0) RendreColonneModifiable(n, Modifiable);
}

// Overwrites one rank without exchanging: from 1 2 3, putting column 3 at rank 1 gives 3 2 3, so a
// new order has to be set rank by rank. A rank above the column count is brought down to the last;
// one below 1 is ignored.
void TVekStringList::FixerOrdreSaisie(int32_t n, int32_t r) {
  const int32_t Rang = std::min(r, NombreColonnes());
  if (Rang < 1 || static_cast<std::size_t>(Rang) > FOrdreSaisie.size()) return;
  FOrdreSaisie[static_cast<std::size_t>(Rang - 1)] = n;
}

void TVekStringList::ReconstruireColonnes() {
  if (FLots > 0) {
    FAReconstruire = true;
    return;
  }
  // Painting is held off rather than the window hidden: hiding would take the focus away.
  const bool Actif = updatesEnabled();
  setUpdatesEnabled(false);
  // The count comes before the widths, which are then given only for columns the grid really has.
  SetColCount(static_cast<int32_t>(FListeAffichage.size()));
  // While this is set, ColWidthsChanged does not copy grid widths into the descriptors or report
  // them as resized columns, since here the widths travel the other way.
  FReconstruction = true;
  try {
    std::vector<int32_t> largeurs;
    for (int32_t i = 0; i < static_cast<int32_t>(FListeAffichage.size()) && i < ColCount(); ++i)
      largeurs.push_back(Colonne(FListeAffichage[static_cast<std::size_t>(i)])->Largeur);
    if (!largeurs.empty()) FixerLargeursColonnes(largeurs);
  } catch (...) {
    FReconstruction = false;
    setUpdatesEnabled(Actif);
    throw;
  }
  FReconstruction = false;
  // Puts back the earlier state rather than true, so a caller that had already held painting off
  // keeps it off.
  setUpdatesEnabled(Actif);
}

int32_t TVekStringList::LargeurTotale() const {
  const int32_t LV = Geometrie().LV;
  int32_t Total = 1;
  // With a single border, columns of 64 and 100 and a line width of 1 make 1 + 65 + 101 + 4 = 171.
  for (int32_t i = 0; i < ColCount(); ++i) Total += ColWidths(i) + LV;
  if (BorderStyle() == bsSingle) Total += 4;
  // The product is taken in 64 bits because a large row count could overflow 32. It uses the
  // default row height, so rows with their own heights make the scroll bar test an estimate.
  if (static_cast<int64_t>(height()) < static_cast<int64_t>(RowCount()) * DefaultRowHeight())
    Total += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return Total;
}

int32_t TVekStringList::XColonneNommee(const QString& Nom) const {
  const int32_t n = NumeroColonne(Nom);
  const int32_t Position = n > 0 ? PositionAffichee(n) : 0;
  const int32_t LV = Geometrie().LV;
  // With a border and a first column of 64 plus a line of 1, the second starts at 3 + 65 = 68. A
  // hidden or unknown column has position 0, which matches no turn of the loop, so the result is
  // the x after the last column.
  int32_t x = BorderStyle() == bsSingle ? 3 : 1;
  for (int32_t i = 0; i < ColCount(); ++i) {
    if (i + 1 == Position) return x;
    x += ColWidths(i) + LV;
  }
  return x;
}

QString TVekStringList::ColonneEnX(int32_t x) const {
  if (x < 0 || ColCount() <= 0) return {};
  const bool Bord = BorderStyle() == bsSingle;
  if (Bord && x < 2) return NomColonneAffichee(1);
  const int32_t LV = Geometrie().LV;
  int32_t Bordure = Bord ? 2 : 0;
  for (int32_t i = 0; i < ColCount(); ++i) {
    // Bordure is the right edge of column i, and the edge itself still belongs to that column:
    // with the border, a width of 64 and a line of 1, x = 67 gives the first column and 68 the
    // second. Beyond the last edge the last column answers. Scrolling is not counted.
    Bordure += ColWidths(i) + LV;
    if (Bordure >= x) return NomColonneAffichee(i + 1);
  }
  return NomColonneAffichee(ColCount());
}

bool TVekStringList::ColonneAvecAide(int32_t p) const {
  const DescripteurColonne* d = Colonne(NumeroColonneAffichee(p));
  if (!d) return false;
  QString a = d->Aide;
  while (!a.isEmpty() && (a.front() == u' ' || a.front() == u'\t')) a.remove(0, 1);
  while (!a.isEmpty() && (a.back() == u' ' || a.back() == u'\t')) a.chop(1);
  // Help made only of spaces and tabs counts as none; AideColonne returns the text untrimmed.
  return !a.isEmpty();
}

QString TVekStringList::AideColonne(int32_t Position) const {
  const DescripteurColonne* d = Colonne(NumeroColonneAffichee(Position));
  return d ? d->Aide : QString();
}

int32_t TVekStringList::ColonneEnRangSaisie(int32_t Rang) const {
  // Both bounds are needed, because the entry order can be longer than the column list once the
  // columns have been emptied.
  if (Rang < 1 || Rang > NombreColonnes() || static_cast<std::size_t>(Rang) > FOrdreSaisie.size()) return -1;
  return FOrdreSaisie[static_cast<std::size_t>(Rang - 1)];
}

bool TVekStringList::ColonneEditable(int32_t Numero) const {
  const DescripteurColonne* d = Colonne(Numero);
  return d && d->SurEditer && d->Modifiable;
}

void TVekStringList::EditerColonne(int32_t Numero, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  // A copy: the procedure may empty the columns while it runs.
  const DescripteurColonne* d = Colonne(Numero);
  if (!d || !d->SurEditer) return;
  const TProcedureEdition Editer = d->SurEditer;
  Editer(this, ACol, ARow, Pas, Continuer);
}

void TVekStringList::DrawCell(int32_t ACol, int32_t ARow, QRect& ARect, TListVekDrawState AState) {
  const DescripteurColonne* d = ACol >= 0 && ACol < NombreColonnes() ? Colonne(NumeroColonneAffichee(ACol + 1)) : nullptr;
  if (d) {
    // The creation row is the last fixed row, so it must be tested before the titles, whose test
    // it would also pass. With two fixed rows, row 0 is a title and row 1 is for creation.
    if ((VekOptions() & AvecCreation) && ARow == FixedRows() - 1) {
      // The column's procedure gets a narrowed copy, to keep its drawing beside the picture: the
      // 8-pixel arrow moves the left side by 10. ARect stays whole for placing the pictures and
      // for OnDrawCell.
      QRect R = ARect;
      const bool AvecImage = CreateBitmap() == cbIndicators || CreateBitmap() == cbPlus;
      const QImage& Gauche = CreateBitmap() == cbPlus ? ImageCreationPlus() : ImageCreationGauche();
      if (AvecImage && ACol == 0) R.setLeft(R.left() + Gauche.width() + 2);
      if (CreateBitmap() == cbIndicators && ACol == ColCount() - 1)
        R.setRight(R.right() - (ImageCreationDroite().width() + 2));
      Declencher(d->SurDessinerCreation, this, ACol, ARow, R, AState);
      // The pictures come after the column's procedure, so a ground it paints cannot cover them.
      if (QPainter* p = Canvas()) {
        if (AvecImage && ACol == 0)
          p->drawImage(ARect.left() + 1, (ARect.top() + Bas(ARect) - Gauche.height()) / 2, Gauche);
        if (CreateBitmap() == cbIndicators && ACol == ColCount() - RightFixedCols() - 1) {
          const QImage& Droite_ = ImageCreationDroite();
          p->drawImage(Droite(ARect) - Droite_.width() - 1, (ARect.top() + Bas(ARect) - Droite_.height()) / 2, Droite_);
        }
      }
    } else if (ARow < FixedRows()) {
      Declencher(d->SurDessinerTitre, this, ACol, ARow, ARect, AState);
    } else {
      Declencher(d->SurDessinerDonnee, this, ACol, ARow, ARect, AState);
    }
  }
  // Raised last and also for cells without a named column, so a handler can draw over what the
  // column drew.
  Declencher(OnDrawCell, this, ACol, ARow, ARect, AState);
}

void TVekStringList::ColWidthsChanged() {
  if (!FReconstruction) {
    for (int32_t i = 0; i < ColCount() && i < static_cast<int32_t>(FListeAffichage.size()); ++i) {
      DescripteurColonne* d = ColonneModifiable(FListeAffichage[static_cast<std::size_t>(i)]);
      if (d && ColWidths(i) != d->Largeur) {
        // The descriptor is updated before the event, so a handler that asks for the column's
        // width gets the new one. Without this copy the next rebuild would bring back the old
        // width.
        d->Largeur = ColWidths(i);
        Declencher(SurTailleColonneChangee, this, d->Numero);
      }
    }
  }
  TVekDrawList::ColWidthsChanged();
}

void TVekStringList::ColumnMoved(int32_t From, int32_t To) {
  const int32_t Nombre = static_cast<int32_t>(FListeAffichage.size());
  if (Nombre > 0 && From >= 0 && From < Nombre && To >= 0 && To < Nombre) {
    const int32_t n = FListeAffichage[static_cast<std::size_t>(From)];
    FListeAffichage.erase(FListeAffichage.begin() + From);
    FListeAffichage.insert(FListeAffichage.begin() + To, n);
    FListeOrdre.erase(FListeOrdre.begin() + (RangColonne(n) - 1));
    // The rank follows the new left neighbour and is looked up after the column was taken out, so
    // it fits the shortened list. With order 1 2 3 4 and column 2 hidden, dragging column 4 from
    // index 2 to 1 shows 1 4 3 and gives the order 1 4 2 3.
    const int32_t Rang = To == 0 ? 1 : RangColonne(FListeAffichage[static_cast<std::size_t>(To - 1)]) + 1;
    FListeOrdre.insert(FListeOrdre.begin() + (Rang - 1), n);
  }
  InvaliderListe();
  TVekDrawList::ColumnMoved(From, To);
}

void TVekStringList::RowMoved(int32_t From, int32_t To) {
  InvaliderListe();
  TVekDrawList::RowMoved(From, To);
}

void DessinerColonneVide(TVekStringList* List, int32_t, int32_t, QRect& Rect, TListVekDrawState) {
  if (List == nullptr || List->Canvas() == nullptr) return;
  List->Canvas()->fillRect(Rect.adjusted(0, 0, 0, 1), CouleurQt(List->FixedColor()));
}

int32_t LargeurNecessaire(const QFont& Police, const QPaintDevice* Support, const QStringList& Textes, int32_t Marges) {
  // Marges is added once, so it has to cover both sides of the text.
  return PlusGrandeLargeur(Police, Support, Textes) + Marges;
}

// Serves the needs in the order given, so earlier ones have first claim on the room. Place is
// compared with columns and lines alone, without border or scroll bar. The total is read from the
// grid, which keeps its old widths inside ColonnesEnLot, so a call there would not count the
// widths just given.
void DonnerLargeursNecessaires(TVekStringList* Liste, const std::vector<BesoinColonne>& Besoins, int32_t Place,
                               const std::vector<BesoinColonne>& Cedantes) {
  if (Liste == nullptr) return;
  const int32_t LV = Liste->Geometrie().LV;
  const auto affichee = [Liste](const QString& Nom) {
    const int32_t n = Liste->NumeroColonne(Nom);
    return n > 0 && Liste->ColonneAffichee(n) ? n : 0;
  };
  for (const BesoinColonne& b : Besoins) {
    const int32_t n = affichee(b.Nom);
    if (n == 0) continue;
    const int32_t manque = b.Largeur - Liste->LargeurColonne(n);
    if (manque <= 0) continue;
    int32_t total = 0;
    for (int32_t i = 0; i < Liste->ColCount(); ++i) total += Liste->ColWidths(i) + LV;
    int32_t libre = Place - total;
    // The last ceding column gives first, and none goes below its own Largeur. Say 40 are missing
    // and 10 are free: a column of 100 with a floor of 80 gives 20, then one of 90 with a floor of
    // 60 gives the remaining 10. When the columns already exceed Place, libre is negative and the
    // excess is recovered first.
    for (auto c = Cedantes.rbegin(); c != Cedantes.rend() && libre < manque; ++c) {
      const int32_t m = affichee(c->Nom);
      const int32_t cede = m == 0 ? 0 : std::min(Liste->LargeurColonne(m) - c->Largeur, manque - libre);
      if (cede <= 0) continue;
      Liste->FixerLargeurColonne(m, Liste->LargeurColonne(m) - cede);
      libre += cede;
    }
    // If too little could be gathered, the column grows by what there is; with nothing free it
    // keeps its width.
    if (libre > 0) Liste->FixerLargeurColonne(n, Liste->LargeurColonne(n) + std::min(manque, libre));
  }
}
