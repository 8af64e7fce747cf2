/*
 * Turns the stored date text "yyyy-mm-dd" and the shown text "dd.mm.yyyy" into QDate Julian day
 * numbers, with 0 for an invalid or unreadable date. The fast path reads the parts digit by digit
 * with ziffernwert. Only when a part holds a non-digit does tagesnummer fall back to toInt, and
 * anzeigedatum to QDate::fromString.
 */
#include "core/tagesnummer.h"

#include <QString>

namespace ebrix {

// There is no bounds check here: each caller first checks the length and then stays within it, as
// tagesnummer and anzeigedatum do.
int ziffernwert(QStringView s, int von, int n) {
  int w = 0;
  for (int i = von; i < von + n; ++i) {
    const char16_t c = s[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    w = w * 10 + (c - u'0');
  }
  return w;
}

namespace {

// A date that QDate rejects, such as month 13 or day 30 of February, gives 0 and never a Julian
// day.
qint64 tagesnummervon(const QDate& d) { return d.isValid() ? d.toJulianDay() : 0; }

}  // namespace

qint64 tagesnummer(QStringView s) {
  if (s.size() < 10 || s[4] != u'-' || s[7] != u'-') return 0;
  const int jahr = ziffernwert(s, 0, 4), monat = ziffernwert(s, 5, 2), tag = ziffernwert(s, 8, 2);
  if (jahr >= 0 && monat >= 0 && tag >= 0) return tagesnummervon(QDate(jahr, monat, tag));
  // Rare: a part that is not plain digits is read as a number all the same (" 7", "+7").
  bool a = false, b = false, c = false;
  const QDate d(s.left(4).toInt(&a), s.mid(5, 2).toInt(&b), s.mid(8, 2).toInt(&c));
  return a && b && c ? tagesnummervon(d) : 0;
}

QDate anzeigedatum(QStringView t) {
  if (t.size() == 10 && t[2] == u'.' && t[5] == u'.') {
    const int tag = ziffernwert(t, 0, 2), monat = ziffernwert(t, 3, 2), jahr = ziffernwert(t, 6, 4);
    if (tag >= 0 && monat >= 0 && jahr >= 0) return QDate(jahr, monat, tag);
  }
  return QDate::fromString(t.toString(), QStringLiteral("dd.MM.yyyy"));
}

qint64 anzeigetag(QStringView t) { return tagesnummervon(anzeigedatum(t)); }

}  // namespace ebrix
