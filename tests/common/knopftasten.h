#pragma once
// The keys of a whole form as a keyboard user meets them: Enter on a focused button presses it.
//
//   EXPECT_EQ(test::knoepfeohneenter(f), QStringList());   // every button answers Enter

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace ebrix::test {

// Each visible, enabled push button of the shown form that can take the focus is focused and gets
// Enter and the keypad's Enter; its own handlers are cut off first (the form is spent afterwards).
// Returns the names of the buttons that were not pressed exactly once per key.
inline QStringList knoepfeohneenter(QWidget& fenster) {
  fenster.show();
  QApplication::setActiveWindow(&fenster);
  QStringList fehlend;
  for (QPushButton* k : fenster.findChildren<QPushButton*>()) {
    if (!k->isVisible() || !k->isEnabled() || k->focusPolicy() == Qt::NoFocus) continue;
    QObject::disconnect(k, &QAbstractButton::clicked, nullptr, nullptr);
    int gedrueckt = 0;
    const auto verbindung = QObject::connect(k, &QAbstractButton::clicked, [&gedrueckt] { ++gedrueckt; });
    k->setFocus(Qt::TabFocusReason);
    // A key that opens a modal window (a fault) must not hang the test: the window is closed.
    QTimer wache;
    wache.setInterval(2000);
    QObject::connect(&wache, &QTimer::timeout, [&fenster] {
      if (QWidget* m = QApplication::activeModalWidget(); m && m != &fenster) m->close();
    });
    wache.start();
    QTest::keyClick(k, Qt::Key_Return);
    QTest::keyClick(k, Qt::Key_Enter, Qt::KeypadModifier);
    wache.stop();
    QObject::disconnect(verbindung);
    if (gedrueckt != 2) fehlend << (k->objectName().isEmpty() ? k->text() : k->objectName());
  }
  return fehlend;
}

}  // namespace ebrix::test
