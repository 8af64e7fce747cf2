#pragma once
// A shown window on its screen: the frame (title bar included) inside the available area, and
// every visible button of the window inside what the screen shows of it. Returns the faults.
//
//   EXPECT_EQ(test::bildschirmfehler(w), QStringList());

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace ebrix::test {

inline QStringList bildschirmfehler(QWidget& fenster) {
  fenster.show();
  QTest::qWait(20);  // the frame is known and a late fit has run
  QStringList fehler;
  const QScreen* s = fenster.screen() ? fenster.screen() : QGuiApplication::primaryScreen();
  const QRect frei = s->availableGeometry();
  const QRect rahmen = fenster.frameGeometry();
  auto text = [](const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  };
  // The test screen is small (800 pixels): a window whose least width is wider is checked in height
  // only (its width is the layout's business, checked for 1024 pixels elsewhere).
  const int rand = rahmen.width() - fenster.width();
  const bool breitepruefen = fenster.minimumSizeHint().width() + rand <= frei.width();
  auto innerhalb = [&](const QRect& innen, const QRect& aussen) {
    const bool hoch = innen.top() >= aussen.top() && innen.bottom() <= aussen.bottom();
    const bool breit = innen.left() >= aussen.left() && innen.right() <= aussen.right();
    return hoch && (breit || !breitepruefen);
  };
  if (!innerhalb(rahmen, frei)) fehler << QStringLiteral("Rahmen %1 nicht in %2").arg(text(rahmen), text(frei));
  const QRect sichtbar = frei.intersected(fenster.geometry());
  for (QAbstractButton* k : fenster.findChildren<QAbstractButton*>()) {
    if (!k->isVisibleTo(&fenster) || k->window() != &fenster) continue;
    const QRect r(k->mapToGlobal(QPoint(0, 0)), k->size());
    if (!innerhalb(r, sichtbar)) fehler << k->objectName() + QStringLiteral(" ") + text(r);
  }
  return fehler;
}

}  // namespace ebrix::test
