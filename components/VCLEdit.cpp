/*
 * Turns a line edit into a numeric field whose text keeps a fixed number of decimals. Typed
 * characters, pasted text and the menu's commands end in KeyPress, EffacerSelection or
 * SupprimerCaractere, which edit the text so that the separator and the decimals stay in place.
 * The text itself holds the number: Value parses it and SetValue rewrites it with FDecimals
 * digits. A handler may drop or replace a typed character before it takes effect. The range is
 * checked when the focus leaves.
 */
#include "VCLEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The user's locale without thousands separators, as the display pattern writes numbers.
QLocale LocaleNombres() {
  QLocale l;
  l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
  return l;
}

bool EstSeparateur(QChar c) { return c == u',' || c == u'.'; }

}  // namespace

TVekEdit::TVekEdit(QWidget* Parent) : QLineEdit(Parent) {
  resize(73, height());
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Dropped text would skip the typing rules.
  setAcceptDrops(false);
  SetValue(0);
}

void TVekEdit::SetAlignment(TAlignment v) {
  if (v == FAlignment) return;
  FAlignment = v;
  const Qt::Alignment h = v == taLeftJustify ? Qt::AlignLeft : v == taCenter ? Qt::AlignHCenter : Qt::AlignRight;
  setAlignment(h | Qt::AlignVCenter);
}

void TVekEdit::SetDecimals(int v) {
  if (v == FDecimals) return;
  // The number is read back before FDecimals changes, then written with the new count. Digits cut
  // off are gone: 3.14 set to one decimal becomes 3.1, and back at two decimals it reads 3.10.
  const double Valeur = Value();
  FDecimals = static_cast<int8_t>(std::clamp(v, 0, 9));
  FFormat = FDecimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(FDecimals, u'0');
  SetValue(Valeur);
}

bool TVekEdit::LireValeur(double& v) const {
  bool Ok = false;
  const double Lu = QLocale().toDouble(text(), &Ok);
  if (Ok) v = Lu;
  return Ok;
}

double TVekEdit::Value() const {
  double v = 0;
  return LireValeur(v) ? v : 0;
}

void TVekEdit::SetValue(double v) { setText(LocaleNombres().toString(v, 'f', FDecimals)); }

int TVekEdit::Caret() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TVekEdit::SupprimerCaractere(int Code) {
  QString t = text();
  const int n = static_cast<int>(t.length()), d = FDecimals;
  // p counts from 1 and names the character to delete: the one before the caret for backspace, the
  // one after it for delete. With two decimals, 123.45 has n = 6 and its separator at p = 4.
  // Deleting p = 5 gives 123.50, a zero filling up the end; p = 4 moves the caret across the
  // separator and deletes nothing; a lone digit before the separator turns into 0.
  const int p = cursorPosition() + (Code == 46 ? 1 : 0);
  if (p <= 0 || p >= n + 1) return;
  int Caret_ = p - 1;
  if (d == 0) {
    if (p == 1 && n == 1) {
      t = QStringLiteral("0");
      Caret_ = 1;
    } else {
      t.remove(p - 1, 1);
    }
  } else if (p > n - d) {
    t.remove(p - 1, 1);
    t.append(u'0');
  } else if (p == n - d) {
    setCursorPosition(Code == 46 ? n - d : n - d - 1);
    return;
  } else if (p == 1 && n - d == 2) {
    t[0] = u'0';
    Caret_ = 1;
  } else {
    t.remove(p - 1, 1);
  }
  setText(t);
  setCursorPosition(Caret_);
}

// Works as one backspace per selected character, from the selection's end, so that the separator
// and the decimals survive. With the whole of 123.45 selected, two steps zero the decimals, one
// crosses the separator, two remove 3 and 2, and the last turns 1 into 0, leaving 0.00.
void TVekEdit::EffacerSelection() {
  const int k = LongueurSelection();
  const int Fin = hasSelectedText() ? selectionEnd() : cursorPosition();
  setCursorPosition(Fin);
  for (int i = 0; i < k; ++i) SupprimerCaractere(8);
}

void TVekEdit::KeyPress(QChar Key) {
  Declencher(OnKeyPress, this, Key);
  if (Key.isNull() || isReadOnly()) return;
  const char16_t c = Key.unicode();
  if (c == 3 || c == 22 || c == 24) return;
  bool SelectionEffacee = false;
  if (EstSeparateur(Key)) {
    setCursorPosition(Caret());
  } else if (hasSelectedText()) {
    EffacerSelection();
    SelectionEffacee = true;
  }
  const bool Chiffre = c >= u'0' && c <= u'9';
  if (!Chiffre && c != 8 && !EstSeparateur(Key)) return;
  if (EstSeparateur(Key) && FDecimals == 0) return;
  const int n = static_cast<int>(text().length());
  if (cursorPosition() == n && FDecimals > 0 && c != 8 && !EstSeparateur(Key)) return;
  if (EstSeparateur(Key)) {
    setCursorPosition(std::max(0, n - FDecimals));
    return;
  }
  if (c == 8) {
    // The selection typed over is the deletion: one backspace does not also eat the next character.
    if (!SelectionEffacee) {
      if (hasSelectedText())
        EffacerSelection();
      else
        SupprimerCaractere(8);
    }
    return;
  }
  const int Pos = cursorPosition();
  // A leading zero is replaced by the digit: 5 typed into 0.00 gives 5.00. Elsewhere, in a field
  // with decimals, a digit overwrites the next one, except right before the separator, where it is
  // inserted: 9 typed after the 3 of 123.45 gives 1239.45.
  const bool ZeroEnTete = (Pos == 0 || Pos == 1) && !text().isEmpty() && text().front() == u'0';
  if (ZeroEnTete) {
    setSelection(0, 1);
  } else if (FDecimals > 0 && Pos != n - FDecimals - 1 && Pos < n) {
    setSelection(Pos, 1);
  }
  insert(QString(Key));
}

void TVekEdit::Couper() {
  if (!hasSelectedText()) return;
  QApplication::clipboard()->setText(selectedText());
  if (!isReadOnly()) EffacerSelection();
}

void TVekEdit::Coller() {
  if (isReadOnly()) return;
  EffacerSelection();
  const QString Texte = QApplication::clipboard()->text();
  // Through KeyPress, 12.5 pasted into 0.00 gives 1.00, then 12.00, then a jump past the
  // separator, then 12.50; letters and spaces are dropped.
  for (QChar c : Texte) KeyPress(c);
}

bool TVekEdit::event(QEvent* e) {
  // Tab does not move the focus: it goes to the field's key handling and its owner.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QLineEdit::event(e);
}

void TVekEdit::keyPressEvent(QKeyEvent* e) {
  int Key = e->key();
  // In an editable field Delete is carried out before OnKeyDown, which then receives 0 as the key;
  // the other keys reach the handler first.
  if (!isReadOnly() && Key == Qt::Key_Delete) {
    if (hasSelectedText())
      EffacerSelection();
    else
      SupprimerCaractere(46);
    Key = 0;
  }
  Declencher(OnKeyDown, this, Key, e->modifiers());
  e->accept();
  if (Key == 0) return;
  if (e->matches(QKeySequence::Paste)) {
    Coller();
    return;
  }
  if (e->matches(QKeySequence::Cut)) {
    Couper();
    return;
  }
  if (e->matches(QKeySequence::Copy)) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  if (Key == Qt::Key_Backspace) {
    KeyPress(QChar(8));
    return;
  }
  const QString t = e->text();
  const bool Caractere = !t.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (Caractere) {
    // Enter, Escape and Tab are characters the filter drops; the owner saw them as keys.
    if (t.front().isPrint()) KeyPress(t.front());
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Escape) e->ignore();
    return;
  }
  // Navigation and the other shortcuts of the line edit, but never an editing one.
  if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::DeleteEndOfWord) ||
      e->matches(QKeySequence::DeleteStartOfWord) || e->matches(QKeySequence::DeleteEndOfLine))
    return;
  QLineEdit::keyPressEvent(e);
}

void TVekEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (AutoSelect && QApplication::mouseButtons() == Qt::NoButton) selectAll();
  Declencher(OnEnter, this);
}

void TVekEdit::focusOutEvent(QFocusEvent* e) {
  // A menu or another application taking the keyboard does not leave the field.
  const bool Sortie = e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
  // Equal bounds, such as the initial 0 and 0, switch the range check off. OnInvalidEntry comes
  // before OnExit.
  if (Sortie && FMinValue != FMaxValue) {
    double v = 0;
    // A text that is no number is as invalid as one out of range.
    if (!LireValeur(v) || v < FMinValue || v > FMaxValue) Declencher(OnInvalidEntry, this);
  }
  QLineEdit::focusOutEvent(e);
  if (Sortie) Declencher(OnExit, this);
}

void TVekEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QLineEdit::mouseDoubleClickEvent(e);
    return;
  }
  e->accept();
  selectAll();
}

void TVekEdit::contextMenuEvent(QContextMenuEvent* e) {
  // The menu's editing commands go through the same rules as the keys.
  QMenu* Menu = createStandardContextMenu();
  for (QAction* a : Menu->actions()) {
    const QString Nom = a->objectName();
    if (Nom == QLatin1String("edit-cut") || Nom == QLatin1String("edit-paste") ||
        Nom == QLatin1String("edit-delete")) {
      // Cuts the action's own link to the line edit, which would otherwise edit the text directly
      // as well as through these rules.
      a->disconnect();
      if (Nom == QLatin1String("edit-cut"))
        connect(a, &QAction::triggered, this, [this] { Couper(); });
      else if (Nom == QLatin1String("edit-paste"))
        connect(a, &QAction::triggered, this, [this] { Coller(); });
      else
        connect(a, &QAction::triggered, this, [this] { EffacerSelection(); });
    } else if (Nom == QLatin1String("edit-undo") || Nom == QLatin1String("edit-redo")) {
      a->setEnabled(false);
    }
  }
  Menu->setAttribute(Qt::WA_DeleteOnClose);
  Menu->popup(e->globalPos());
}
