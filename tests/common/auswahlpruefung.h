#pragma once
// A window's pick boxes change only by the user's hand. In each editable combo box, beside the
// entries "E-21" and "e1" of its list, "E-2" and "E1" typed and left with Tab stay as typed (no
// entry completed, no entry's case taken over); a wheel turned either way over each combo box while
// another control has the focus leaves its text and the focus. Returns one line per fault.
// The check changes the window: every visible, enabled box (editable or not) gets the entries "E-21"
// and "e1" where its list lacks them, and each editable box keeps the last text typed.
//
//   test::alsfensterzeigen(f);
//   EXPECT_EQ(test::auswahlfehler(f), QStringList());

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "common/mausrad.h"
#include "core/feldhandler.h"

namespace ebrix::test {

inline QStringList auswahlfehler(QWidget& fenster) {
  QStringList fehler;
  QList<QComboBox*> boxen;
  for (QComboBox* k : fenster.findChildren<QComboBox*>())
    if (k->isVisible() && k->isEnabled()) boxen << k;
  if (boxen.isEmpty()) return {QStringLiteral("keine Auswahlbox")};
  auto name = [](const QComboBox* k) { return k->objectName().isEmpty() ? QStringLiteral("?") : k->objectName(); };
  const std::pair<QString, QString> faelle[] = {{"E-21", "E-2"}, {"e1", "E1"}};
  for (QComboBox* k : boxen) {
    for (const auto& [eintrag, getippt] : faelle)
      if (k->findText(eintrag, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        Listenumbau umbau(k);  // the list grows as a window's own refill makes it grow
        k->addItem(eintrag);
      }
    if (!k->isEditable() || !k->lineEdit()) continue;
    for (const auto& [eintrag, getippt] : faelle) {
      if (k->lineEdit()->maxLength() < getippt.size()) continue;
      k->setFocus(Qt::TabFocusReason);
      if (!k->hasFocus()) {
        fehler << name(k) + QStringLiteral(": nimmt den Fokus nicht");
        break;
      }
      // Emptied with the keys, then typed.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
      QTest::keyClicks(QApplication::focusWidget(), getippt);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (k->currentText() != getippt)
        fehler << QStringLiteral("%1: \"%2\" getippt neben \"%3\" wurde \"%4\"")
                      .arg(name(k), getippt, eintrag, k->currentText());
    }
  }
  for (QComboBox* k : boxen)
    for (const int rasten : {-1, 1}) {
      fenster.setFocus();
      const QString vorher = k->currentText();
      if (!mausradDrehen(k, rasten)) {
        fehler << name(k) + QStringLiteral(": nicht unter dem Zeiger");
        break;
      }
      if (k->currentText() != vorher)
        fehler << QStringLiteral("%1: Rad %2 machte \"%3\" zu \"%4\"")
                      .arg(name(k))
                      .arg(rasten)
                      .arg(vorher, k->currentText());
      if (QApplication::focusWidget() != &fenster)
        fehler << QStringLiteral("%1: Rad %2 nahm den Fokus").arg(name(k)).arg(rasten);
    }
  return fehler;
}

}  // namespace ebrix::test
