#pragma once
// The row headers of the grid's view (platform/gitter.h).

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStringView>
#include <array>
#include <functional>
#include <optional>

namespace ebrix {

// The row headers: as wide as the widest row-header text of all rows. Qt's own header measures
// only the first and last hundred rows, and a refill with as many rows as before kept the old
// measure, which cut off longer texts (animal numbers after a renumbering). After a reset, sort or
// removal the width is measured again once the event loop runs (one pass per fill, however many
// steps it took); added or changed rows only widen it. Plain row numbers need only the last row.
class Zeilenkopf : public QHeaderView {
 public:
  // nurNummern: true while nobody replaces the row numbers (zeilenkopftext unconnected).
  // zelle: the header text of a row without asking the model, while the texts are cells that no
  // handler replaces; false otherwise.
  Zeilenkopf(std::function<bool()> nurNummern, std::function<bool(int, QStringView*)> zelle, QWidget* parent)
      : QHeaderView(Qt::Vertical, parent), nurNummern_(std::move(nurNummern)), zelle_(std::move(zelle)) {}

  void setModel(QAbstractItemModel* modell) override;

  // The width is measured again before the view next lays out.
  void neuMessen();

  QSize sizeHint() const override;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  // Width of a header text. Measuring every text with text shaping costs too much for a big list:
  // Latin-1 texts add up their characters' advances from a table (no kerning); the widest then
  // gets Qt's own measure, plus whatever the sum found beyond it.
  qreal textbreite(QStringView t) const;

  // Measures the texts of rows von..bis; the header widens when one needs more room. True then.
  bool breitesteSuchen(int von, int bis) const;

  void zeilenmessen(int von, int bis);

  static int stellen(int n) {
    int k = 1;
    for (; n >= 10; n /= 10) ++k;
    return k;
  }

  std::function<bool()> nurNummern_;
  std::function<bool(int, QStringView*)> zelle_;
  mutable int nummern_ = 0;  // row count at the last measure of plain row numbers
  bool angestossen_ = false;
  mutable bool veraltet_ = true;
  mutable int breite_ = 0;  // of the header column
  mutable qreal text_ = -1;  // of the widest text measured
  mutable std::optional<QFontMetricsF> schrift_;
  mutable std::array<qreal, 256> zeichen_{};  // advance of each Latin-1 character
};

}  // namespace ebrix
