/*
 * Gives the print dialogs their common controls: a combo box selection with a fallback, a font
 * list matched to the installed families, and an orientation button whose icon is painted in code.
 */
#include "EcnPrUtl.h"

#include "Kalprutl.h"

#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

using namespace Qt::StringLiterals;

// A fallback rank past the end clears the selection: with 3 entries, rank 5 gives -1.
void SelectionnerDansCombo(QComboBox* Combo, const QString& Texte, int RangParDefaut) {
  if (!Combo) return;
  const int i = Combo->findText(Texte, Qt::MatchExactly);
  Combo->setCurrentIndex(i >= 0 ? i : (RangParDefaut < Combo->count() ? RangParDefaut : -1));
}

QString RemplirPolices(QComboBox* Combo, const QStringList& Familles, const QString& Nom) {
  const QStringList noms = NomsPolicesImprimante(Familles);
  Combo->clear();
  Combo->addItems(noms);
  // The wanted name goes through the same conversion as the list, so that the two can match.
  const QString demande = NomsPolicesImprimante({Nom.isEmpty() ? u"Arial"_s : Nom}).constFirst();
  int i = Combo->findText(demande, Qt::MatchFixedString);
  // Second try with the family Qt really uses in place of the one asked for.
  if (i < 0) i = Combo->findText(QFontInfo(QFont(demande)).family(), Qt::MatchFixedString);
  Combo->setCurrentIndex(i >= 0 ? i : (Combo->count() > 0 ? 0 : -1));
  return Combo->currentText();
}

QToolButton* BoutonOrientation(QWidget* Parent, const QString& Nom, bool Portrait) {
  auto* b = new QToolButton(Parent);
  b->setObjectName(Nom);
  b->setCheckable(true);
  // Qt applies this between buttons of one parent, so both orientations need the same Parent.
  b->setAutoExclusive(true);
  b->setStyleSheet(u"QToolButton { border: 1px solid palette(mid); border-radius: 2px; padding: 2px; }"
                   "QToolButton:checked { background: palette(highlight); border: 2px solid palette(dark); }"_s);
  // A sheet with its corner folded, a title and lines of text.
  const QSize taille = Portrait ? QSize(24, 32) : QSize(32, 24);
  QImage image(taille, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  // Last pixels, not sizes: the upright sheet ends at 23, 31 and its fold runs from 17, 0 to 23,
  // 6.
  const int w = taille.width() - 1, h = taille.height() - 1, pli = 6;
  const QPoint feuille[] = {{0, 0}, {w - pli, 0}, {w, pli}, {w, h}, {0, h}};
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawPolygon(feuille, 5);
  p.drawPolyline(QPolygon({QPoint(w - pli, 0), QPoint(w - pli, pli), QPoint(w, pli)}));
  p.fillRect(3, 3, w / 2 - 2, 3, Qt::darkGray);
  p.setPen(Qt::gray);
  for (int y = 10; y < h - 2; y += 3) p.drawLine(3, y, w - 4, y);
  // The painter must let go of the image before it is converted.
  p.end();
  b->setIcon(QIcon(QPixmap::fromImage(image)));
  b->setIconSize(taille);
  return b;
}
