// The numeric entry field: a decimal number with a fixed number of decimals, typed like on a
// calculator (digits overwrite in place, the comma or full stop jumps to the decimals, deleting
// shifts the decimals left), with a range check when the focus leaves.
#pragma once

#include "VekPanel.h"

#include <QChar>
#include <QLineEdit>
#include <QString>

#include <cstdint>
#include <functional>

class TVekEdit;
using TNotifyEdit = std::function<void(TVekEdit* Sender)>;
// Key is a Qt key code; setting it to 0 drops the key.
using TKeyEventEdit = std::function<void(TVekEdit* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
// Key is the typed character (backspace is 8); setting it to a null character drops it.
using TKeyPressEventEdit = std::function<void(TVekEdit* Sender, QChar& Key)>;

class TVekEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TVekEdit(QWidget* Parent = nullptr);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  int8_t Decimals() const { return FDecimals; }
  void SetDecimals(int v);
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double v) { FMaxValue = v; }
  double MinValue() const { return FMinValue; }
  void SetMinValue(double v) { FMinValue = v; }
  // The display pattern: "0" or "0." followed by Decimals zeros.
  QString Format() const { return FFormat; }
  // The text read with the locale's number rules; 0 when it is not a number.
  double Value() const;
  // Whether the text reads as a number, and its value.
  bool LireValeur(double& v) const;
  void SetValue(double v);
  bool AutoSelect = true;

  // Deletes one character keeping the layout: 8 backspace, 46 delete.
  void SupprimerCaractere(int Code);
  void EffacerSelection();
  // A typed character, as the keyboard and the paste send it.
  void KeyPress(QChar Key);
  void Couper();
  void Coller();

  TNotifyEdit OnInvalidEntry;
  TNotifyEdit OnEnter, OnExit;
  TKeyEventEdit OnKeyDown;
  TKeyPressEventEdit OnKeyPress;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // Selects the whole number, so that typing replaces it.
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  // The caret as a count of characters before it (the start of the selection when there is one).
  int Caret() const;
  int LongueurSelection() const { return selectedText().length(); }

  TAlignment FAlignment = taRightJustify;
  int8_t FDecimals = 2;
  double FMaxValue = 0, FMinValue = 0;
  QString FFormat = QStringLiteral("0.00");
};
