/*
 * Sizes and draws the text columns of the results tables, and answers a hover over a cell with its
 * whole text. The fitting itself is left to the TTextesColonne the caller passes in.
 */
#include "EcnNomsResultats.h"

#include "AjustementTexte.h"
#include "Writetxt.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>

// Each name takes its advance plus 2 * Marge + 3 pixels: an advance of 100 with Marge 4 gives 111.
// An empty list gives 0, hence Minimum.
int32_t LargeurColonneNoms(const QFont& Police, const QPaintDevice* Support, const QStringList& Noms, int32_t Marge,
                           int32_t Minimum, int32_t Maximum) {
  const QFontMetrics fm = Support != nullptr ? QFontMetrics(Police, Support) : QFontMetrics(Police);
  int32_t largeur = 0;
  for (const QString& n : Noms) largeur = std::max(largeur, static_cast<int32_t>(fm.horizontalAdvance(n)) + 2 + 2 * Marge + 1);
  return std::max(Minimum, std::min(largeur, Maximum));
}

void EcrireTexteColonne(QPainter& p, TTextesColonne& Colonne, const QRect& r, int32_t MargeCote, int32_t MargeHaut,
                        const QString& Texte, uint16_t Drapeaux) {
  const QFont police = p.font();
  // Ajuste works on a copy of the font, which it may lower; the painter gets its own font back at
  // the end, so the next cell starts from the full size.
  QFont f = police;
  const QString t = Colonne.Ajuste(f, p.device(), Texte, r.width() - 2 * MargeCote);
  p.setFont(f);
  EcrireTexteCellule(p, r, MargeCote, MargeHaut, t, Drapeaux);
  p.setFont(police);
}

namespace {

class FiltreBulles : public QObject {
 public:
  FiltreBulles(TVekStringList* Liste, std::function<QString(int32_t, int32_t)> Texte)
      : QObject(Liste), FListe(Liste), FTexte(std::move(Texte)) {}

  bool eventFilter(QObject* Objet, QEvent* Evenement) override {
    if (Evenement->type() != QEvent::ToolTip || Objet != FListe->viewport()) return false;
    auto* e = static_cast<QHelpEvent*>(Evenement);
    int32_t c = -1, r = -1;
    FListe->MouseToCell(e->pos().x(), e->pos().y(), c, r);
    const QString t = c >= 0 && r >= 0 && FTexte ? FTexte(c, r) : QString();
    if (t.isEmpty()) {
      QToolTip::hideText();
      e->ignore();
    } else {
      QToolTip::showText(e->globalPos(), t, FListe->viewport(), FListe->CellRect(c, r));
    }
    // Consumed even without a text, so the viewport never handles the tooltip event itself.
    return true;
  }

 private:
  TVekStringList* FListe;
  std::function<QString(int32_t, int32_t)> FTexte;
};

}  // namespace

void BullesCellules(TVekStringList* Liste, std::function<QString(int32_t ACol, int32_t ARow)> TexteEntier) {
  if (Liste == nullptr) return;
  // The list is the filter's QObject parent, so the filter is destroyed with it.
  Liste->viewport()->installEventFilter(new FiltreBulles(Liste, std::move(TexteEntier)));
}
