/*
 * Keeps one floating caption window behind the global Fantome pointer and paints it by hand. A
 * creation function first frees any earlier ghost, then sets the default caption, size, font,
 * colours and frame. The placing functions then measure the current caption and move and size the
 * window near the pointer, so a caption has to be set before placing for the width to follow it.
 * Nothing here shows the window, and placing does nothing when no ghost exists.
 */
#include "Fantome.h"

#include "Writetxt.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

QPointer<TFantome> Fantome;

namespace {

QSize TailleEcran() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().size() : QSize(800, 600);
}

// The column width and row height given here matter later: LimitesFantome reads them back as the
// ghost's current size, and the height is kept from then on.
void Creer(const TListeFantome& Liste) {
  LibererFantome();
  Fantome = new TFantome();
  Fantome->SetCaption(QStringLiteral("Selection"));
  Fantome->setGeometry(0, 0, Liste.LargeurColonne, Liste.HauteurLigne);
  Fantome->setFont(Liste.Police);
}

}  // namespace

TFantome::TFantome()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("Fantome"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFont(PolicePixels(QStringLiteral("System"), -13));
  resize(132, 23);
}

void TFantome::FormPaint(QPainter& p) {
  p.fillRect(rect(), CouleurQt(Couleur));
  p.setFont(font());
  p.setPen(CouleurQt(CouleurTexte));
  const QString texte = FCaption.left(255);
  const int largeur = QFontMetrics(font(), this).horizontalAdvance(texte);
  uint32_t drapeaux = DT_SINGLELINE | DT_VCENTER;
  // A caption that fits with 2 pixels to spare is centred; a longer one is left-aligned, so that
  // its beginning stays readable.
  if (largeur + 2 <= width()) drapeaux |= DT_CENTER;
  EcrireTexteRect(p, rect(), texte, drapeaux);
  if (Cadre) CadreGDI(p, rect(), CouleurQt(CouleurTexte));
}

void TFantome::paintEvent(QPaintEvent*) {
  QPainter p(this);
  FormPaint(p);
}

void CreerFantomeGlissement(const TListeFantome& Liste) {
  Creer(Liste);
  Fantome->SetCouleurs(Liste.Suppression ? clRed : clGreen, clWhite);
  Fantome->Cadre = false;
}

void CreerFantomeAide(const TListeFantome& Liste) {
  Creer(Liste);
  Fantome->SetCouleurs(0xE1FFFF, clBlack);
  Fantome->Cadre = true;
  // Starting from the list's font keeps its size; only the family and the styles are replaced.
  QFont f = Liste.Police;
  f.setFamily(NomPoliceInstallee(QStringLiteral("Arial")));
  f.setBold(false);
  f.setItalic(false);
  f.setUnderline(false);
  f.setStrikeOut(false);
  Fantome->setFont(f);
}

QRect LimitesFantome(QPoint P, QSize Taille, int LargeurTexte, QSize Ecran, bool Garder) {
  const int le = Ecran.width(), he = Ecran.height();
  // The first bounds use the ghost's old width, the result its caption's. On a screen 800 wide, a
  // ghost 132 wide and P.x 700 give a left of 665; a caption of 200 makes the width 205, and with
  // Garder the left moves back to 592.
  int gauche = P.x() < 0 ? 3 : P.x() > le - Taille.width() - 3 ? le - Taille.width() - 3 : P.x() + 3;
  int haut = P.y() < 0 ? 3 : P.y() > he - Taille.height() - 3 ? he - Taille.height() - 3 : P.y() + 3;
  const int largeur = LargeurTexte + 5;
  const int hauteur = Taille.height();
  if (Garder) {
    if (gauche + largeur > le - 3) gauche = le - largeur - 3;
    if (gauche < 3) gauche = 3;
    if (haut + hauteur > he - 3) haut = he - hauteur - 3;
    // Tested after the far edge, so a ghost too large for the screen keeps its top left corner in
    // view.
    if (haut < 3) haut = 3;
  }
  return QRect(gauche, haut, largeur, hauteur);
}

void PlacerFantome(QPoint P, bool Garder) {
  if (!Fantome) return;
  const int texte = QFontMetrics(Fantome->font(), Fantome.data()).horizontalAdvance(Fantome->Caption());
  Fantome->setGeometry(LimitesFantome(P, Fantome->size(), texte, TailleEcran(), Garder));
}

void PlacerFantomeLigne(QPoint P, QPoint Q, int LargeurListe, int HauteurListe) {
  PlacerFantome(P, false);
  if (!Fantome) return;
  if (RectGDI(0, 0, LargeurListe, HauteurListe).contains(Q)) Fantome->SetCouleurs(clYellow, clBlack);
  else Fantome->SetCouleurs(clRed, clWhite);
}

void CouleursFantomeParDefaut(bool PointeurSurListe, bool Suppression, TCouleur& Fond, TCouleur& Texte) {
  Texte = clWhite;
  // Being over the list comes first: Suppression only chooses the colour off the list.
  Fond = PointeurSurListe ? 0x800000 : Suppression ? 0x0000FF : 0x008000;
}

void CouleursFantomeParDefaut(const TListeFantome& Liste, TCouleur& Fond, TCouleur& Texte) {
  const bool dessus = Liste.Liste && Liste.Liste->rect().contains(Liste.Liste->mapFromGlobal(QCursor::pos()));
  CouleursFantomeParDefaut(dessus, Liste.Suppression, Fond, Texte);
}

void LibererFantome() {
  if (!Fantome) return;
  TFantome* f = Fantome.data();
  // Emptied before the window is hidden and deleted, so that code run by either finds no ghost.
  Fantome = nullptr;
  f->hide();
  delete f;
}
