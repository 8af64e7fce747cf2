/*
 * Reads typed amounts into signed ten-thousandths, formats them back with a decimal comma and
 * scales them by a ratio. Products and quotients are worked in __int128 and rounded once by
 * geteiltgerundet, and scaled results are held within plus or minus hoechstwert.
 */
#include "core/geld.h"

#include <QRegularExpression>
#include <algorithm>

namespace ebrix {

namespace {

constexpr qint64 zehntausend = 10000;
constexpr qint64 hoechstwert = 100000000000000LL;  // 10^14 ten-thousandths

// 10^n for n >= 0; callers pass 0..4, so at most 10000.
qint64 zehnhoch(int n) {
  qint64 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// a / b rounded half away from zero (b != 0), without overflow for any product of two amounts.
__int128 geteiltgerundet(__int128 a, __int128 b) {
  // Moving the sign into a keeps b positive for the remainder test below.
  if (b < 0) {
    a = -a;
    b = -b;
  }
  const __int128 q = a / b;
  const __int128 r = a % b;
  // Division truncates toward zero and the remainder takes a's sign, so a remainder of at least
  // half of b moves q one step away from zero: 7/2 gives q 3, r 1, 2 >= 2, so 4; -7/2 gives -4.
  if (2 * (r < 0 ? -r : r) >= b) return a < 0 ? q - 1 : q + 1;
  return q;
}

qint64 begrenzt(__int128 w) { return qint64(std::clamp<__int128>(w, -hoechstwert, hoechstwert)); }

}  // namespace

qint64 zehntausendstel(const QString& text) {
  // The leading number as zahlwert reads it (a point counts as the decimal comma), but exact.
  static const QRegularExpression muster(QStringLiteral("^\\s*([+-]?)\\s*(\\d*)(?:[,.](\\d*))?"));
  const auto m = muster.match(text);
  QString ganz = m.captured(2);
  QString bruch = m.captured(3);
  if (ganz.isEmpty() && bruch.isEmpty()) return 0;
  while (ganz.size() > 1 && ganz.front() == u'0') ganz.remove(0, 1);
  // After leading zeros are dropped, more than ten integer digits would pass 10^10 whole units, so
  // the bound comes at once and toLongLong never sees such a number.
  if (ganz.size() > 10) return m.captured(1) == u"-" ? -hoechstwert : hoechstwert;
  // Only the fifth decimal decides: "1,23456" keeps 2345 and adds one, giving 12346.
  const bool aufrunden = bruch.size() > 4 && bruch[4] >= u'5';
  bruch = bruch.left(4).leftJustified(4, u'0');
  qint64 w = ganz.toLongLong() * zehntausend + bruch.toLongLong() + (aufrunden ? 1 : 0);
  w = std::min(w, hoechstwert);
  return m.captured(1) == u"-" ? -w : w;
}

QString zehntausendstelformat(qint64 wert, int stellen) {
  stellen = std::clamp(stellen, 0, 4);
  // Rounds to the wanted decimals first: 125000 with 2 decimals divides by 100 to 1250, then 1250
  // / 100 and 1250 % 100 give "12,50".
  const qint64 q = qint64(geteiltgerundet(wert, zehnhoch(4 - stellen)));
  const qint64 betrag = q < 0 ? -q : q;
  const qint64 teiler = zehnhoch(stellen);
  QString s = (q < 0 ? QStringLiteral("-") : QString()) + QString::number(betrag / teiler);
  if (stellen > 0) s += u',' + QString::number(betrag % teiler).rightJustified(stellen, u'0');
  return s;
}

double zehntausendstelwert(qint64 wert) { return double(wert) / double(zehntausend); }

qint64 zehntausendstelanteil(qint64 wert, qint64 mal, qint64 durch, int stellen) {
  // A zero divisor gives 0 instead of dividing.
  if (durch == 0) return 0;
  // One unit of the last kept decimal, e.g. 100 for two decimals.
  const qint64 schritt = zehnhoch(4 - std::clamp(stellen, 0, 4));
  const __int128 n = __int128(wert) * mal;
  // Dividing by durch times schritt rounds once to whole steps and multiplying back gives
  // ten-thousandths: 100000 x 1 / 3 with 2 decimals is 100000/300 = 333.33, rounded 333, so 33300.
  return begrenzt(geteiltgerundet(n, __int128(durch) * schritt) * schritt);
}

QString geldformat(const QString& text, int stellen) { return zehntausendstelformat(zehntausendstel(text), stellen); }

double geldwert(const QString& text) { return zehntausendstelwert(zehntausendstel(text)); }

}  // namespace ebrix
