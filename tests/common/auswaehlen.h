#pragma once
// An entry of a pick box chosen as the farmer chooses it with the keyboard: the box entered, the
// arrow keys pressed in it until the entry is current (each step is his pick, as one from the
// opened list), the box left. Nothing is set past the box's handler.
//
//   test::auswaehlen(f.kom[1], 1);                          // the second entry
//   test::auswaehlen(f.kom[0], QStringLiteral("mg"));       // the entry of that text

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "common/eintippen.h"

namespace ebrix::test {

inline void auswaehlen(QComboBox* kom, int index) {
  ASSERT_TRUE(index >= 0 && index < kom->count()) << kom->objectName().toStdString() << ": " << index;
  betreten(kom);
  while (kom->currentIndex() != index) {
    const int vorher = kom->currentIndex();
    QTest::keyClick(kom, vorher < index ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_NE(kom->currentIndex(), vorher) << kom->objectName().toStdString() << ": the arrow keys stopped";
  }
  verlassen(kom);
}

inline void auswaehlen(QComboBox* kom, const QString& eintrag) {
  const int index = kom->findText(eintrag, Qt::MatchExactly | Qt::MatchCaseSensitive);
  ASSERT_GE(index, 0) << kom->objectName().toStdString() << ": no entry " << eintrag.toStdString();
  auswaehlen(kom, index);
}

}  // namespace ebrix::test
