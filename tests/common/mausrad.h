#pragma once
// The mouse wheel turned over a control as the window system delivers it: to the widget under the
// pointer, as a spontaneous event, so the application gives the focus by the wheel where a control
// asks for it and passes a turn nobody took on to the parents. The pointer stands at the control's
// right end, on the control itself (a combo box's arrow, a spin box's buttons), not on its edit line.
// Returns false when something else lies there.
//
//   EXPECT_TRUE(test::mausradDrehen(f.kom[0]));   // one notch towards the user: the next entry

#include <QtTest/qtestspontaneevent.h>

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace ebrix::test {

inline bool mausradDrehen(QWidget* feld, int rasten = -1) {
  QWidget* fenster = feld->window();
  const QPoint imFenster = feld->mapTo(fenster, QPoint(feld->width() - 4, feld->height() / 2));
  QWidget* ziel = fenster->childAt(imFenster);
  if (!ziel) ziel = fenster;
  const QPointF lokal = ziel->mapFrom(fenster, imFenster);
  QWheelEvent e(lokal, ziel->mapToGlobal(lokal), QPoint(), QPoint(0, 120 * rasten), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  // As QTest does: sendEvent would mark the event as the program's own.
  QSpontaneKeyEvent::setSpontaneous(&e);
  qApp->notify(ziel, &e);
  return ziel == feld;
}

}  // namespace ebrix::test
