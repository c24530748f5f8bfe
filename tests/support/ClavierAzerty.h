// Typing as on a French AZERTY keyboard, for the tests of the screens.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types Texte as on a French AZERTY keyboard: Shift for digits, capitals, the full stop and
// the slash; é, è, à and ç have keys of their own.
inline void TaperAzerty(QWidget* W, const QString& Texte) {
  for (const QChar c : Texte) {
    Qt::KeyboardModifiers m = Qt::NoModifier;
    int touche = 0;
    if (c.isDigit()) {
      m = Qt::ShiftModifier;
      touche = Qt::Key_0 + c.digitValue();
    } else if (c >= u'a' && c <= u'z') {
      touche = Qt::Key_A + (c.unicode() - u'a');
    } else if (c >= u'A' && c <= u'Z') {
      m = Qt::ShiftModifier;
      touche = Qt::Key_A + (c.unicode() - u'A');
    } else if (c == u'.') {
      m = Qt::ShiftModifier;
      touche = Qt::Key_Period;
    } else if (c == u'/') {
      m = Qt::ShiftModifier;
      touche = Qt::Key_Slash;
    } else if (c == u' ') {
      touche = Qt::Key_Space;
    } else if (c == u',') {
      touche = Qt::Key_Comma;
    } else {
      touche = c.toUpper().unicode();  // the Latin-1 keys: Qt::Key_Eacute and the like
    }
    if (m != Qt::NoModifier) QTest::sendKeyEvent(QTest::Press, W, Qt::Key_Shift, QString(), m);
    QTest::sendKeyEvent(QTest::Click, W, static_cast<Qt::Key>(touche), QString(c), m);
    if (m != Qt::NoModifier) QTest::sendKeyEvent(QTest::Release, W, Qt::Key_Shift, QString(), Qt::NoModifier);
  }
}
