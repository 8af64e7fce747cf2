#pragma once
// A stored number as a list shows it: the shortest decimal that its field's precision holds, with
// a decimal comma, no thousands separator and no trailing zeros ("1,5", "12"); an amount of money
// with two decimals ("35,30"). A file written by another tool (or an older file, or an import)
// holds a single 14,37 as 14.369999885559082 and an amount as 97.35000000000001; a list shows
// "14,37" and "97,35". Every text here is written and read without the C library's locale, so
// the desktop's decimal separator changes nothing.

#include <QString>
#include <string_view>

#include "platform/datenbank.h"

namespace ebrix {

// A SINGLE to at most 7 significant digits, a CURRENCY (money) with two decimals, half away from
// zero; every other number as the shortest decimal that reads back as the same double.
QString feldzahltext(double wert, Feldtyp typ);

// The shortest decimal text that reads back as the same value, without an exponent ("1.5",
// "0.0012", "-0"); "0" where none can be written.
QString kuerzestertext(double wert);
QString kuerzestertext(float wert);

// A single-precision value as the decimal it stands for (1.1f -> 1.1, not 1.10000002).
double einfachwert(float wert);

// A decimal text with a point ("-12.345", "+.5", "12") rounded half away from zero on its digits to
// `stellen` decimals and written with `trenner`: no thousands separator, no "-0" ("-0.001", 2 -> "0.00").
QString dezimalrunden(std::string_view text, int stellen, char trenner);
// The shortest decimal of wert rounded so (1.005 rounds like the 1.005 typed, not like its binary
// neighbour); a value that is no number counts as 0.
QString dezimaltext(double wert, int stellen, char trenner);

}  // namespace ebrix
