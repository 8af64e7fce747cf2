#pragma once
// A box worked as the farmer works it, for tests that drive a form without showing it: entered
// (its entering rule, its text selected), typed key by key through its key filter, and left (its
// leaving rules on what it then holds). Nothing is set past the box's handler, so no typing of a
// test looks like a rule's write.
//
//   test::tippen(f.tz[1], "12,5");      // entered, typed, left: the amount follows
//   test::tippen(f.kom[0], "Schulte");   // a pick box: its text replaced by typing
//   test::tippen(f.tz[0], "");           // emptied with Backspace
//
// betreten / zeichentippen / verlassen are the three steps, for a test that looks in between. An entry
// of a pick box is chosen with common/auswaehlen.h.

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace ebrix::test {

// The box gets the focus as by Tab (an event to it; the window need not be active).
inline void betreten(QWidget* feld) {
  QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(feld, &e);
}

// The box loses the focus as by Tab: its leaving rules run.
inline void verlassen(QWidget* feld) {
  QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(feld, &e);
}

// Each character of text as one key (press and release) to the box, any character a keyboard
// types, umlauts too; the box's key filter sees each as typed.
inline void zeichentippen(QWidget* feld, const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.toUpper().unicode();
    const Qt::Key taste = u < 128 ? Qt::Key(u) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, feld, taste, QString(c), Qt::NoModifier);
  }
}

// Entered, all its text selected (Ctrl+A, as a pick box selects nothing on entering), text typed
// over it (Backspace when text is empty), left.
inline void tippen(QWidget* feld, const QString& text) {
  betreten(feld);
  QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty())
    QTest::keyClick(feld, Qt::Key_Backspace);
  else
    zeichentippen(feld, text);
  verlassen(feld);
}

}  // namespace ebrix::test
