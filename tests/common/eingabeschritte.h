#pragma once
// A form worked as the farmer works it, one step per entry, in a shown and active window:
//   "Tab", "ShiftTab", "Enter", "Backspace"   the key, in the box that has the focus;
//   "Hoch", "Runter", "Hoch1", ...            a click on the arrows UpDown0 (UpDown1, ...);
//   "Klick:name"                              a mouse click into the control of that name;
//   "Zurueck:name"                            Shift+Tab until that control has the focus;
//   "Alt+N"                                   the button with that access key, by the key (its
//                                             click comes when the event loop runs; waited for);
//   anything else                             typed into the box that has the focus.
//
//   for (const QString& s : {"Tab", "7", "Tab", "Alt+O"}) test::eingabeschritt(f, s);

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QToolButton>

#include "common/tastatur.h"
#include "common/zugriffstasten.h"
#include "core/feldhandler.h"

namespace ebrix::test {

inline void eingabeschritt(QWidget& f, const QString& s) {
  QWidget* fokus = QApplication::focusWidget();
  ASSERT_NE(fokus, nullptr) << s.toStdString();
  if (s == "Tab") {
    QTest::keyClick(fokus, Qt::Key_Tab);
  } else if (s == "ShiftTab") {
    QTest::keyClick(fokus, Qt::Key_Backtab, Qt::ShiftModifier);
  } else if (s == "Enter") {
    QTest::keyClick(fokus, Qt::Key_Return);
  } else if (s == "Backspace") {
    QTest::keyClick(fokus, Qt::Key_Backspace);
  } else if (s.startsWith("Hoch") || s.startsWith("Runter")) {
    auto* pfeile = f.findChild<Zaehlerpfeile*>("UpDown" + (s.back().isDigit() ? QString(s.back()) : QString("0")));
    ASSERT_NE(pfeile, nullptr) << s.toStdString();
    QTest::mouseClick(s.startsWith("Hoch") ? pfeile->hoch() : pfeile->runter(), Qt::LeftButton);
  } else if (s.startsWith("Klick:")) {
    QWidget* feld = f.findChild<QWidget*>(s.mid(6));
    ASSERT_NE(feld, nullptr) << s.toStdString();
    if (auto* kom = qobject_cast<QComboBox*>(feld); kom && kom->lineEdit()) feld = kom->lineEdit();
    QTest::mouseClick(feld, Qt::LeftButton);
  } else if (s.startsWith("Zurueck:")) {
    for (int i = 0; i < 30 && fokusname() != s.mid(8); ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(fokusname(), s.mid(8));
  } else if (s.size() == 5 && s.startsWith("Alt+")) {
    QAbstractButton* knopf = nullptr;
    for (QAbstractButton* k : f.findChildren<QAbstractButton*>())
      if (k->isVisible() && zugriffsbuchstabe(k->text()) == s.right(1).toLower()) knopf = k;
    ASSERT_NE(knopf, nullptr) << s.toStdString();
    int geklickt = 0;
    const auto verbindung = QObject::connect(knopf, &QAbstractButton::clicked, [&geklickt] { ++geklickt; });
    QTest::keyClick(fokus, Qt::Key(Qt::Key_A + (s.at(4).toUpper().unicode() - u'A')), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&geklickt] { return geklickt > 0; }, 2000)) << s.toStdString();
    QObject::disconnect(verbindung);
  } else {
    QTest::keyClicks(fokus, s);
  }
}

}  // namespace ebrix::test
