#pragma once
// Small rules the statistics share: the year of a day number and the search for the latest earlier
// day.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <algorithm>

#include "core/tagesnummer.h"

namespace ebrix::statistik {

inline int jahrvon(qint64 tag) { return tag ? QDate::fromJulianDay(tag).year() : 0; }

// The latest day of v (ascending) strictly before tag, 0 for none.
inline qint64 letztervor(const QVector<qint64>& v, qint64 tag) {
  const auto it = std::lower_bound(v.cbegin(), v.cend(), tag);
  return it == v.cbegin() ? 0 : *(it - 1);
}

}  // namespace ebrix::statistik
