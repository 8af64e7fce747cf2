#pragma once
// Boxes too narrow for what they hold: a date box that shows "4.12.2026" for "14.12.2026", a pen box
// that shows the last three letters of the pen. Every visible line edit (a combo's own one too)
// must show its whole text, and every box with a typing width must have room for that many digits.
//
//   fenster.show();
//   EXPECT_EQ(zuschmalefelder(&fenster), QStringList());

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>

namespace ebrix::test {

// The width a line edit needs to show text whole.
inline int feldbreitefuer(const QLineEdit* t, const QString& text) {
  QStyleOptionFrame o;
  o.initFrom(t);
  o.lineWidth = t->hasFrame() ? t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, t) : 0;
  const QMargins m = t->textMargins();
  // 2 px of the line edit's own inner margin on each side, and the cursor.
  return t->fontMetrics().horizontalAdvance(text) + m.left() + m.right() + 2 * o.lineWidth + 4 + 2;
}

inline QStringList zuschmalefelder(QWidget* fenster) {
  QApplication::processEvents();
  QStringList fehler;
  for (QLineEdit* t : fenster->findChildren<QLineEdit*>()) {
    if (!t->isVisibleTo(fenster) || !t->isVisible()) continue;
    const QString name = qobject_cast<QComboBox*>(t->parentWidget()) ? t->parentWidget()->objectName() : t->objectName();
    if (t->width() < feldbreitefuer(t, t->text()))
      fehler << QString("%1 zeigt \"%2\" nicht ganz").arg(name, t->text());
    // Room for as many digits as may be typed (a date box: "00.00.0000").
    const int laenge = t->maxLength() < 32767 ? t->maxLength() : 0;
    if (laenge > 0 && laenge <= 12 && t->width() < feldbreitefuer(t, QString(laenge, u'0')))
      fehler << QString("%1 zu schmal für %2 Zeichen").arg(name).arg(laenge);
  }
  return fehler;
}

}  // namespace ebrix::test
