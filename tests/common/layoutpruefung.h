#pragma once
// A window's layout as the user sees it: every visible control at least as tall as it needs to
// be, no label or button text cut off, and no two controls of one parent on top of each other.
//
//   fenster.show();
//   EXPECT_EQ(layoutfehler(&fenster), QStringList());
//
// Tests run offscreen on a small screen (800 x 600), where a window that leans on its size hint
// rather than its minimum size comes up squeezed: exactly what a smaller monitor shows.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace ebrix::test {

inline QString layoutname(const QWidget* w) {
  QString n = w->objectName();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && n.isEmpty()) n = b->text();
  if (const auto* l = qobject_cast<const QLabel*>(w); l && n.isEmpty()) n = l->text().left(40);
  return QString("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), n);
}

// The findings for the visible part of the window (the current page of every tab control).
inline QStringList layoutfehler(QWidget* fenster) {
  QApplication::processEvents();
  QStringList fehler;
  const QList<QWidget*> alle = fenster->findChildren<QWidget*>();
  auto sichtbar = [fenster](const QWidget* w) { return w->isVisibleTo(fenster) && w->isVisible(); };
  for (QWidget* w : alle) {
    if (!sichtbar(w) || w->isWindow()) continue;
    const bool feld = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w) ||
                      qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    // An editable combo's own line edit lives inside the combo's frame.
    if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;
    if (feld && w->height() < w->minimumSizeHint().height())
      fehler << QString("%1 zu niedrig: %2 statt %3").arg(layoutname(w)).arg(w->height()).arg(w->minimumSizeHint().height());
    if (const auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty() && feld &&
                                                             w->width() < w->sizeHint().width())
      fehler << QString("%1 abgeschnitten: %2 statt %3").arg(layoutname(w)).arg(w->width()).arg(w->sizeHint().width());
    if (const auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty() &&
                                                  (w->width() < w->sizeHint().width() ||
                                                   w->height() < w->sizeHint().height()))
      fehler << QString("%1 abgeschnitten").arg(layoutname(w));
    // Siblings that share pixels.
    if (!feld && !qobject_cast<QLabel*>(w)) continue;
    for (QWidget* v : alle) {
      if (v == w || v->parentWidget() != w->parentWidget() || !sichtbar(v) || v < w) continue;
      const bool vfeld = qobject_cast<QLineEdit*>(v) || qobject_cast<QComboBox*>(v) || qobject_cast<QAbstractButton*>(v) ||
                         qobject_cast<QLabel*>(v);
      if (vfeld && w->geometry().intersects(v->geometry()))
        fehler << QString("%1 überdeckt %2").arg(layoutname(w), layoutname(v));
    }
  }
  return fehler;
}

// layoutfehler for every page of a tab control in turn.
inline QStringList layoutfehlerAllerSeiten(QWidget* fenster, QTabWidget* tabs) {
  QStringList fehler;
  const int vorher = tabs->currentIndex();
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    for (const QString& f : layoutfehler(fenster)) fehler << tabs->tabText(i) + ": " + f;
  }
  tabs->setCurrentIndex(vorher);
  return fehler;
}

// The names of the controls Tab visits, in order, starting after the window itself.
inline QStringList tabreihenfolge(QWidget* fenster) {
  QStringList r;
  QWidget* w = fenster->nextInFocusChain();
  for (int i = 0; w && w != fenster && i < 500; ++i, w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(fenster) && w->isEnabled() && !w->objectName().isEmpty())
      r << w->objectName();
  return r;
}

}  // namespace ebrix::test
