/*
 * Builds the grid's cell editor, a frameless QLineEdit capped by the per-column length callback,
 * and ends an edit on Tab, Backtab, Return or Enter.
 */
#include "platform/gitterdelegat.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ebrix {

QWidget* GitterDelegat::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  Q_UNUSED(option);
  auto* e = new QLineEdit(parent);
  e->setFrame(false);
  if (index.isValid() && hoechstlaenge_)
    if (const int n = hoechstlaenge_(index.column()); n > 0) e->setMaxLength(n);
  return e;
}

bool GitterDelegat::eventFilter(QObject* objekt, QEvent* ereignis) {
  auto* editor = qobject_cast<QWidget*>(objekt);
  if (editor && ereignis->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(ereignis)->key();
    // Committed, closed and consumed here, so the base filter never moves on to a neighbouring
    // cell.
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Return || k == Qt::Key_Enter) {
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(objekt, ereignis);
}

}  // namespace ebrix
