#pragma once
// A window worked with the keyboard alone: shown as the active window, text typed into the box
// that has the focus and Enter pressed, and the name of the box the focus went to.
//
//   alsfensterzeigen(f);
//   tastentippen("0103");   // the date, then on with Enter
//   EXPECT_EQ(fokusname(), "tz0");

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace ebrix::test {

inline void alsfensterzeigen(QWidget& fenster) {
  fenster.show();
  QApplication::setActiveWindow(&fenster);
  fenster.activateWindow();
}

// Types text (ASCII: QTest has no keys for umlauts) into the focused box, then Enter. A box entered
// by Tab or Enter has its text selected, so typing replaces it.
inline void tastentippen(const QString& text) {
  QWidget* f = QApplication::focusWidget();
  ASSERT_NE(f, nullptr);
  if (!text.isEmpty()) QTest::keyClicks(f, text);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The object name of the focused control; a combo box's line edit answers with the combo's name.
inline QString fokusname() {
  QWidget* f = QApplication::focusWidget();
  if (!f) return QStringLiteral("-");
  return f->objectName().isEmpty() && f->parentWidget() ? f->parentWidget()->objectName() : f->objectName();
}

}  // namespace ebrix::test
