#pragma once
// The controls Tab visits in a window, in order, named by their object names; a control without a
// name is named by its parent's (the line edit of a combo box, the view of a grid) and counted once.

#include <QStringList>
#include <QWidget>

namespace ebrix::test {

inline QStringList tabkette(QWidget* fenster) {
  QStringList r;
  QWidget* w = fenster->nextInFocusChain();
  for (int i = 0; w && w != fenster && i < 1000; ++i, w = w->nextInFocusChain()) {
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(fenster) || !w->isEnabled()) continue;
    QString name = w->objectName();
    if (name.isEmpty() && w->parentWidget()) name = w->parentWidget()->objectName();
    if (name.isEmpty() && w->parentWidget() && w->parentWidget()->parentWidget())
      name = w->parentWidget()->parentWidget()->objectName();
    if (!name.isEmpty() && (r.isEmpty() || r.last() != name)) r << name;
  }
  return r;
}

}  // namespace ebrix::test
