#pragma once
// A stored number as a list shows it: the shortest decimal that its field's precision holds, with
// a decimal comma, no thousands separator and no trailing zeros ("1,5", "12"). A file written by
// another tool (or an older file, or an import) holds a single 14,37 as 14.369999885559082 and an
// amount as 111.1499999; a list shows "14,37" and "111,15".

#include <QString>

#include "platform/datenbank.h"

namespace ebrix {

// A SINGLE to at most 7 significant digits, a CURRENCY to at most 4 decimals (half away from
// zero); every other number as the shortest decimal that reads back as the same double.
QString feldzahltext(double wert, Feldtyp typ);

// The shortest decimal text that reads back as the same value, without an exponent ("1.5",
// "0.0012", "-0"); "0" where none can be written.
QString kuerzestertext(double wert);
QString kuerzestertext(float wert);

// A single-precision value as the decimal it stands for (1.1f -> 1.1, not 1.10000002).
double einfachwert(float wert);

}  // namespace ebrix
