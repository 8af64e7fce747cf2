#pragma once
// Small rules the statistics share: day numbers of stored and shown dates, and the search for the
// latest earlier day.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <algorithm>

namespace ebrix::statistik {

// Day number of a stored date "yyyy-mm-dd" (as read with "Datum || ''"); 0 for none.
inline qint64 isotag(const QString& s) {
  if (s.size() < 10 || s[4] != u'-' || s[7] != u'-') return 0;
  const QDate d(s.left(4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
  return d.isValid() ? d.toJulianDay() : 0;
}

// Day number of a date as the connection hands it over ("dd.mm.yyyy"); 0 for none.
inline qint64 tagvon(const QVariant& anzeige) {
  const QDate d = QDate::fromString(anzeige.toString(), QStringLiteral("dd.MM.yyyy"));
  return d.isValid() ? d.toJulianDay() : 0;
}

inline int jahrvon(qint64 tag) { return tag ? QDate::fromJulianDay(tag).year() : 0; }

// The latest day of v (ascending) strictly before tag, 0 for none.
inline qint64 letztervor(const QVector<qint64>& v, qint64 tag) {
  const auto it = std::lower_bound(v.cbegin(), v.cend(), tag);
  return it == v.cbegin() ? 0 : *(it - 1);
}

}  // namespace ebrix::statistik
