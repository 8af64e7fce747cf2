#pragma once
// The in-place editor of the grid's cells (platform/gitter.h): a plain line edit. Enter and Tab
// finish an edit; they do not walk on into the next cell.

#include <QStyledItemDelegate>
#include <functional>

namespace ebrix {

class GitterDelegat : public QStyledItemDelegate {
 public:
  // hoechstlaenge: how many characters the cell of a column (from 0) may hold, 0 for no limit.
  GitterDelegat(std::function<int(int)> hoechstlaenge, QObject* parent)
      : QStyledItemDelegate(parent), hoechstlaenge_(std::move(hoechstlaenge)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  std::function<int(int)> hoechstlaenge_;
};

}  // namespace ebrix
