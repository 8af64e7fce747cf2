#pragma once
// A shown window on its screen: the frame (title bar included) inside the available area, and
// every visible button of the window inside what the screen shows of it. Returns the faults.
//
//   EXPECT_EQ(test::bildschirmfehler(w), QStringList());

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include "common/layoutpruefung.h"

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

// The available area of a 1024 x 768 screen less a task bar of 40 pixels and a window frame with
// its title bar.
inline constexpr QSize kFrei1024(1024 - 2 * 4, 768 - 40 - 30 - 4);

// What of a shown window is cut off where only sichtbar (window coordinates) is seen: a visible
// control outside it or outside its parent (a list's rows scroll and are not counted), and a list
// whose last column cannot be brought into view (scrolled to its right end, less of that column is
// seen than the list has room for).
inline QStringList abgeschnitten(QWidget& fenster, const QRect& sichtbar) {
  QStringList fehler;
  auto imListeninhalt = [&fenster](const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && p != &fenster; p = p->parentWidget())
      if (const auto* f = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); f && f->viewport() == p)
        return true;
    return false;
  };
  for (QWidget* w : fenster.findChildren<QWidget*>()) {
    if (w->isWindow() || w->window() != &fenster || !w->isVisibleTo(&fenster) || w->size().isEmpty() ||
        imListeninhalt(w))
      continue;
    const QRect r(w->mapTo(&fenster, QPoint(0, 0)), w->size());
    const QWidget* p = w->parentWidget();
    const QRect eltern = p == &fenster ? fenster.rect() : QRect(p->mapTo(&fenster, QPoint(0, 0)), p->size());
    if (!sichtbar.contains(r) || !eltern.contains(r)) fehler << QStringLiteral("abgeschnitten: %1").arg(layoutname(w));
  }
  for (QTableView* t : fenster.findChildren<QTableView*>()) {
    if (t->window() != &fenster || !t->isVisibleTo(&fenster) || !t->model() || imListeninhalt(t)) continue;
    int letzte = t->model()->columnCount() - 1;
    while (letzte >= 0 && t->isColumnHidden(letzte)) --letzte;
    if (letzte < 0) continue;
    QScrollBar* quer = t->horizontalScrollBar();
    const int vorher = quer->value();
    quer->setValue(quer->maximum());
    const int anfang = t->columnViewportPosition(letzte), breite = t->viewport()->width();
    const int gesehen = qMin(anfang + t->columnWidth(letzte), breite) - qMax(anfang, 0);
    if (gesehen < qMin(t->columnWidth(letzte), breite))
      fehler << QStringLiteral("letzte Spalte von %1 zu %2 von %3 Pixeln zu sehen")
                    .arg(layoutname(t))
                    .arg(gesehen)
                    .arg(t->columnWidth(letzte));
    quer->setValue(vorher);
  }
  return fehler;
}

// A shown window made as small as that area: its least size fits, every visible button lies inside
// it (a list's corner button of no size is nothing to reach), layoutfehler finds nothing, and
// nothing is cut off within what the area shows of it.
inline QStringList fehler1024(QWidget& fenster) {
  QStringList fehler;
  fenster.show();
  QApplication::processEvents();
  const QSize mindest = fenster.minimumSizeHint().expandedTo(fenster.minimumSize());
  if (mindest.width() > kFrei1024.width() || mindest.height() > kFrei1024.height())
    fehler << QStringLiteral("mindestens %1x%2").arg(mindest.width()).arg(mindest.height());
  fenster.resize(fenster.size().boundedTo(kFrei1024));
  QApplication::processEvents();
  if (fenster.width() > kFrei1024.width() || fenster.height() > kFrei1024.height())
    fehler << QStringLiteral("Größe %1x%2").arg(fenster.width()).arg(fenster.height());
  fehler << layoutfehler(&fenster);
  for (QAbstractButton* k : fenster.findChildren<QAbstractButton*>()) {
    if (!k->isVisibleTo(&fenster) || k->window() != &fenster || k->size().isEmpty()) continue;
    const QRect r(k->mapTo(&fenster, QPoint(0, 0)), k->size());
    if (!fenster.rect().contains(r)) fehler << QStringLiteral("außerhalb: %1 %2").arg(k->objectName(), k->text());
  }
  fehler << abgeschnitten(fenster, fenster.rect().intersected(QRect(QPoint(0, 0), kFrei1024)));
  return fehler;
}

}  // namespace ebrix::test
