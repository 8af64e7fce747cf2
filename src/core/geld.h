#pragma once
// Money (and the weights and doses booked with it) in exact fixed point: ten-thousandths, the
// precision of a CURRENCY column. Amounts are read from the digits as typed, computed in whole
// numbers and rounded once, half away from zero, so no cent is lost however large the amount, and a
// typed 1,46 is stored as 1.46 (single precision stored 1.46000003814697).

#include <QString>
#include <QtGlobal>

namespace ebrix {

// An amount or weight typed with a decimal comma, in ten-thousandths, rounded half away from zero
// ("12,5" -> 125000; "" and no number -> 0). A point counts as the comma. Beyond +-10^14 it is held
// at that bound.
qint64 zehntausendstel(const QString& text);
// A value in ten-thousandths as text with `stellen` decimals (0..4), rounded half away from zero,
// decimal comma, no thousands separator: 125000 -> "12,50".
QString zehntausendstelformat(qint64 wert, int stellen = 2);
// The value as the double to store (exact to the fourth decimal).
double zehntausendstelwert(qint64 wert);

// wert x mal / durch, rounded ONCE half away from zero to `stellen` decimals (0..4) and given back in
// ten-thousandths; 0 when durch is 0. mal and durch may be counts or values in ten-thousandths
// alike (only their ratio counts): price = amount / count is zehntausendstelanteil(betrag, 1, n),
// the cost of a changed dose zehntausendstelanteil(kosten, menge, mengevorher).
qint64 zehntausendstelanteil(qint64 wert, qint64 mal, qint64 durch, int stellen = 2);

// zehntausendstelformat(zehntausendstel(text), stellen): the typed amount with its decimals.
QString geldformat(const QString& text, int stellen = 2);
// zehntausendstelwert(zehntausendstel(text)): the typed amount (or weight, or dose) as the value
// to store.
double geldwert(const QString& text);

}  // namespace ebrix
