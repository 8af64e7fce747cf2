#pragma once
// Dates as the reports and statistics count with them: the stored text "yyyy-mm-dd" and the shown
// text "dd.mm.yyyy" turned into a day number (QDate's Julian day), 0 standing for no date.

#include <QDate>
#include <QStringView>

namespace ebrix {

// Day number of a stored date "yyyy-mm-dd"; whatever stands behind it (a time) is ignored; 0 for none.
qint64 tagesnummer(QStringView iso);

// A shown date "dd.mm.yyyy", read exactly as QDate::fromString reads that format.
QDate anzeigedatum(QStringView text);

// Day number of a shown date "dd.mm.yyyy"; 0 for none.
qint64 anzeigetag(QStringView text);

// The value of the n plain digits of text from von on (within its size), -1 when one is no digit.
int ziffernwert(QStringView text, int von, int n);

}  // namespace ebrix
