#include "FicheAuxTextes.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>

#include <algorithm>
#include <climits>
#include <map>
#include <tuple>
#include <vector>

namespace {

// A neighbour this close after a control's edge is still after it; a control grown against its
// neighbour keeps this gap before it.
constexpr int Jeu = 4, Ecart = 4;

int Avance(const QFontMetrics& Fm, const QString& Texte) {
  QString t = Texte;
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
  return Fm.horizontalAdvance(t);
}

// A container holds controls placed in pixels: a plain widget or frame, a group box, a panel; any
// other widget (a control, a list that places its own parts, a widget with a layout) is one
// piece.
bool EstControle(const QWidget* W) {
  if (W->layout() != nullptr) return true;
  const QMetaObject* m = W->metaObject();
  return !(m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject || W->inherits("QGroupBox") ||
           W->inherits("TVekCustomPanel"));
}

std::vector<QWidget*> Enfants(QWidget* Conteneur) {
  std::vector<QWidget*> r;
  for (QObject* o : Conteneur->children())
    if (auto* w = qobject_cast<QWidget*>(o); w != nullptr && !w->isWindow() && w->isVisibleTo(Conteneur)) r.push_back(w);
  return r;
}

QRect Bornes(const std::vector<QWidget*>& Enfants) {
  QRect r;
  for (const QWidget* w : Enfants) r |= w->geometry();
  return r;
}

int LargeurEntree(const QLineEdit* E, const QString& Texte) {
  QStyleOptionFrame o;
  o.initFrom(E);
  o.lineWidth = E->hasFrame() ? E->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, E) : 0;
  const QMargins m = E->textMargins();
  // The line's margin of 2 pixels a side, the cursor after the text and the frame.
  return E->fontMetrics().horizontalAdvance(Texte) + 1 + E->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, E) + 4 +
         2 * o.lineWidth + m.left() + m.right() + 2;
}

// Moves the controls after the edge Fin that share the control's rows (by Dy, its columns), with,
// moving right, the controls of one column with one of them and those after these in their rows,
// so that a column stays a column; by what the grown control W (grown by Dx or Dy) takes of the
// room before the nearest of them, a small gap kept.
void Decaler(const std::vector<QWidget*>& Freres, const QWidget* W, int Fin, int Dx, int Dy) {
  const auto apres = [&](const QWidget* s) { return s != W && (Dx > 0 ? s->x() : s->y()) >= Fin - Jeu; };
  // Beside: sharing rows (columns), and starting at or after the other's start.
  const auto aCote = [&](const QWidget* s, const QWidget* m) {
    const QRect f = s->geometry(), g = m->geometry();
    return Dx > 0 ? f.top() <= g.bottom() && f.bottom() >= g.top() && f.left() >= g.left()
                  : f.left() <= g.right() && f.right() >= g.left() && f.top() >= g.top();
  };
  // A column moves whole; a row moved down leaves its neighbours where they are.
  const auto aligne = [&](const QWidget* s, const QWidget* m) { return Dx > 0 && s->x() == m->x() && s->width() == m->width(); };
  std::vector<QWidget*> bouges;
  int proche = INT_MAX;
  for (QWidget* s : Freres)
    if (apres(s) && aCote(s, W)) {
      bouges.push_back(s);
      proche = std::min(proche, Dx > 0 ? s->x() : s->y());
    }
  if (bouges.empty()) return;
  const int pas = (Dx > 0 ? W->x() + W->width() : W->y() + W->height()) + Ecart - proche;
  if (pas <= 0) return;
  Dx = Dx > 0 ? pas : 0;
  Dy = Dy > 0 ? pas : 0;
  for (bool encore = true; encore;) {
    encore = false;
    for (QWidget* s : Freres) {
      if (!apres(s) || std::find(bouges.begin(), bouges.end(), s) != bouges.end()) continue;
      if (std::any_of(bouges.begin(), bouges.end(), [&](const QWidget* m) { return aligne(s, m) || aCote(s, m); })) {
        bouges.push_back(s);
        encore = true;
      }
    }
  }
  for (QWidget* s : bouges) s->move(s->x() + Dx, s->y() + Dy);
}

QSize Besoin(QWidget* W);

// Grows the children, then returns the container's size with its first margins kept.
QSize ElargirConteneur(QWidget* C) {
  std::vector<QWidget*> enfants = Enfants(C);
  if (enfants.empty()) return C->size();
  const QRect avant = Bornes(enfants);
  const int margeD = std::max(0, C->width() - avant.right() - 1), margeB = std::max(0, C->height() - avant.bottom() - 1);
  std::map<QWidget*, QSize> besoins;
  for (QWidget* w : enfants) besoins[w] = Besoin(w);
  // Controls of one kind in one column, of one width, keep one width.
  std::map<std::tuple<const char*, int, int>, int> colonnes;
  for (QWidget* w : enfants) {
    if (!EstControle(w)) continue;
    int& l = colonnes[{w->metaObject()->className(), w->x(), w->width()}];
    l = std::max(l, besoins[w].width());
  }
  for (QWidget* w : enfants)
    if (EstControle(w)) besoins[w].setWidth(colonnes[{w->metaObject()->className(), w->x(), w->width()}]);
  std::sort(enfants.begin(), enfants.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
  for (QWidget* w : enfants) {
    const int d = besoins[w].width() - w->width();
    if (d <= 0) continue;
    const int fin = w->x() + w->width();
    w->resize(w->width() + d, w->height());
    Decaler(enfants, w, fin, d, 0);
  }
  std::sort(enfants.begin(), enfants.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
  for (QWidget* w : enfants) {
    // A wrapped text measured again at its width.
    const int d = (EstControle(w) ? TailleAuxTextes(w) : besoins[w]).height() - w->height();
    if (d <= 0) continue;
    const int fin = w->y() + w->height();
    w->resize(w->width(), w->height() + d);
    Decaler(enfants, w, fin, 0, d);
  }
  const QRect apres = Bornes(enfants);
  return C->size().expandedTo(QSize(apres.right() + 1 + margeD, apres.bottom() + 1 + margeB));
}

QSize Besoin(QWidget* W) {
  if (auto* t = qobject_cast<QTabWidget*>(W)) {
    // Its pages are laid out by the tab widget: each page's content grown, the tab widget by
    // what its widest and tallest page lacks.
    QSize manque(0, 0);
    for (int i = 0; i < t->count(); ++i) {
      QWidget* page = t->widget(i);
      manque = manque.expandedTo(ElargirConteneur(page) - page->size());
    }
    return t->size() + manque;
  }
  if (!EstControle(W)) return ElargirConteneur(W).expandedTo(TailleAuxTextes(W));
  return TailleAuxTextes(W);
}

}  // namespace

QSize TailleAuxTextes(const QWidget* W) {
  QSize r = W->size();
  const QFontMetrics fm = W->fontMetrics();
  if (const auto* l = qobject_cast<const QLabel*>(W)) {
    if (l->text().isEmpty() || Qt::mightBeRichText(l->text()) || !l->pixmap().isNull()) return r;
    const QMargins m = l->contentsMargins() + QMargins(l->margin(), l->margin(), l->margin(), l->margin());
    const int drapeaux = Qt::TextShowMnemonic | (l->wordWrap() ? Qt::TextWordWrap : 0);
    const int large = l->width() - m.left() - m.right();
    const QRect t = fm.boundingRect(QRect(0, 0, l->wordWrap() ? std::max(1, large) : 1 << 20, 1 << 20), drapeaux, l->text());
    if (!l->wordWrap()) r.setWidth(std::max(r.width(), Avance(fm, l->text()) + m.left() + m.right()));
    r.setHeight(std::max(r.height(), t.height() - fm.leading() + m.top() + m.bottom()));
  } else if (qobject_cast<const QCheckBox*>(W) != nullptr || qobject_cast<const QRadioButton*>(W) != nullptr) {
    r = r.expandedTo(QSize(W->sizeHint().width(), fm.height()));
  } else if (const auto* b = qobject_cast<const QPushButton*>(W)) {
    if (b->text().isEmpty()) return r;
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    const QRect z = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    r = r.expandedTo(QSize(b->width() - z.width() + Avance(fm, b->text()) + icone + 2, fm.height() + 4));
  } else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(W)) {
    // The value's line in the field the style leaves beside the arrows.
    QRect champ;
    if (const auto* d = qobject_cast<const QDateTimeEdit*>(s); d != nullptr && d->calendarPopup()) {
      QStyleOptionComboBox o;
      o.initFrom(s);
      o.editable = true;
      o.frame = s->hasFrame();
      champ = s->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, s);
    } else {
      QStyleOptionSpinBox o;
      o.initFrom(s);
      o.frame = s->hasFrame();
      o.buttonSymbols = s->buttonSymbols();
      o.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
      champ = s->style()->subControlRect(QStyle::CC_SpinBox, &o, QStyle::SC_SpinBoxEditField, s);
    }
    const int ligne = fm.horizontalAdvance(s->text()) + 1 + s->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, s) + 4;
    r.setWidth(std::max({r.width(), s->sizeHint().width(), s->width() - champ.width() + ligne}));
  } else if (const auto* e = qobject_cast<const QLineEdit*>(W)) {
    // A value shown (read-only or disabled) whole; a typed text scrolls.
    if (e->isReadOnly() || !e->isEnabled()) r.setWidth(std::max(r.width(), LargeurEntree(e, e->text())));
  } else if (const auto* c = qobject_cast<const QComboBox*>(W)) {
    if (c->isEditable() || c->count() == 0) return r;
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.frame = c->hasFrame();
    const QRect z = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
    // A short list is read whole whichever item is chosen; a long one by its chosen item.
    int texte = Avance(fm, c->currentText());
    if (c->count() <= 12)
      for (int i = 0; i < c->count(); ++i) texte = std::max(texte, Avance(fm, c->itemText(i)));
    r.setWidth(std::max(r.width(), c->width() - z.width() + texte + 2));
  } else if (const auto* g = qobject_cast<const QGroupBox*>(W)) {
    // Qt's measure of the title with its frame's margins.
    if (!g->title().isEmpty()) r.setWidth(std::max(r.width(), g->minimumSizeHint().width()));
  }
  return r;
}

void ElargirAuxTextes(QWidget* Fiche) {
  if (Fiche == nullptr) return;
  // The window holds its controls, whatever its kind.
  const QSize s = ElargirConteneur(Fiche).expandedTo(TailleAuxTextes(Fiche));
  if (s != Fiche->size()) Fiche->resize(s.expandedTo(Fiche->size()));
}
