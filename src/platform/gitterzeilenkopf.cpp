/*
 * Keeps the vertical header as wide as its widest row text. Resets, sorts, removals and header
 * changes mark the measure stale and queue one geometriesChanged; sizeHint then measures all rows.
 * Inserted or changed rows are measured on the spot and only widen. text_ and breite_ carry the
 * running maximum between these paths.
 */
#include "platform/gitterzeilenkopf.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <algorithm>
#include <cmath>

namespace ebrix {

void Zeilenkopf::setModel(QAbstractItemModel* modell) {
  if (model()) disconnect(model(), nullptr, this, nullptr);
  QHeaderView::setModel(modell);
  neuMessen();
  if (!modell) return;
  auto neu = [this] { neuMessen(); };
  connect(modell, &QAbstractItemModel::modelReset, this, neu);
  connect(modell, &QAbstractItemModel::layoutChanged, this, neu);
  connect(modell, &QAbstractItemModel::rowsRemoved, this, neu);
  connect(modell, &QAbstractItemModel::headerDataChanged, this, neu);
  connect(modell, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int von, int bis) {
    zeilenmessen(von, bis);
    // Inserting above the end renumbers the rows below: the last row's text may have grown.
    if (!nurNummern_()) zeilenmessen(model()->rowCount() - 1, model()->rowCount() - 1);
  });
  connect(modell, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& a, const QModelIndex& b) { zeilenmessen(a.row(), b.row()); });
}

void Zeilenkopf::neuMessen() {
  veraltet_ = true;
  // A queued call is already pending, so several requests in one event-loop turn give one signal.
  if (angestossen_) return;
  angestossen_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        angestossen_ = false;
        if (veraltet_) emit geometriesChanged();  // the table view asks sizeHint again
      },
      Qt::QueuedConnection);
}

QSize Zeilenkopf::sizeHint() const {
  if (veraltet_) {
    veraltet_ = false;
    breite_ = 0;
    text_ = -1;
    const int n = model() ? model()->rowCount() : 0;
    nummern_ = n;
    // Plain numbers measure only the last row: 250 rows measures row 249. With 0 rows nothing is
    // measured and the width stays 0.
    breitesteSuchen(nurNummern_() ? std::max(0, n - 1) : 0, n - 1);
  }
  return QSize(breite_, defaultSectionSize());
}

void Zeilenkopf::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
    schrift_.reset();
    neuMessen();
  }
  QHeaderView::changeEvent(e);
}

qreal Zeilenkopf::textbreite(QStringView t) const {
  if (!schrift_) {
    QFont f = font();
    f.setBold(true);  // Qt sizes header sections by their text in bold
    schrift_.emplace(f);
    // Rebuilt only after a font or style change resets schrift_.
    for (int c = 0; c < 256; ++c) zeichen_[size_t(c)] = schrift_->horizontalAdvance(QChar(char16_t(c)));
  }
  qreal b = 0;
  for (QChar c : t) {
    // The table cannot hold such a character, so the whole text gets the real measure.
    if (c.unicode() >= 256) return schrift_->horizontalAdvance(t.toString());
    b += zeichen_[c.unicode()];
  }
  return b;
}

bool Zeilenkopf::breitesteSuchen(int von, int bis) const {
  int breitesteZeile = -1;
  QString breitester;
  QStringView v;
  if (von <= bis && zelle_(std::max(0, von), &v)) {
    // Cells as header texts: measured where they are, without a text per row.
    for (int r = std::max(0, von); r <= bis; ++r) {
      zelle_(r, &v);
      const qreal b = textbreite(v);
      if (b > text_) {
        text_ = b;
        breitesteZeile = r;
      }
    }
    if (breitesteZeile >= 0) breitester = model()->headerData(breitesteZeile, Qt::Vertical).toString();
  } else {
    for (int r = std::max(0, von); r <= bis; ++r) {
      QString t = model()->headerData(r, Qt::Vertical).toString();
      const qreal b = textbreite(t);
      if (b > text_) {
        text_ = b;
        breitesteZeile = r;
        breitester = std::move(t);
      }
    }
  }
  if (breitesteZeile < 0) return false;
  // The table sum can exceed Qt's measure of the same text; sum 31.2 against Qt 30.0 adds 2
  // pixels.
  const int mehr = std::max(0, int(std::ceil(text_ - schrift_->horizontalAdvance(breitester))));
  breite_ = std::max(breite_, sectionSizeFromContents(breitesteZeile).width() + mehr);
  return true;
}

void Zeilenkopf::zeilenmessen(int von, int bis) {
  if (veraltet_ || !model()) return;
  const int n = model()->rowCount();
  if (nurNummern_()) {
    // Row numbers grow only with another digit.
    if (text_ >= 0 && stellen(n) <= stellen(nummern_)) return;
    nummern_ = n;
    von = bis = n - 1;
  }
  // Large inserts are left to one queued full measure.
  if (bis - von > 1000) {
    neuMessen();
    return;
  }
  if (breitesteSuchen(von, std::min(bis, n - 1))) emit geometriesChanged();
}

}  // namespace ebrix
