#pragma once
// The sections of a list laid out as the booking lists are: a row naming a table of the database
// alone, then a row of its field names, both in capitals, then the bookings. The hand-off file
// carries one type per column, so the spreadsheet export takes each section's column types from
// the fields the caption row names, as the database declares them.
//
//   kopf.abschnitte = listenabschnitte(liste);
//   tabelleSchreiben(liste, kopf, pfad, &fehler);

#include <QVector>

#include "platform/liste.h"
#include "platform/tabellenschreiber.h"

namespace ebrix {

// The sections in row order, each with its two heading rows; none when the list has no such rows.
// A caption row names fields of its table or the animal's own fields (of Sauen); a row that names
// anything else does not start a section. Dates are date columns, currencies amounts, whole
// number fields counts, single-precision fields numbers with two decimals, texts text.
QVector<Tabellenabschnitt> listenabschnitte(const Liste& liste);

}  // namespace ebrix
