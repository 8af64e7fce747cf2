#pragma once
// The text and spreadsheet exports of a list, as plain functions over the list value: the list
// window calls them, tests call them without a window. The spreadsheet writer itself lives on the
// platform floor (platform/tabellenschreiber.h).
//
//   QStringList zeilen = textauswertung(liste, " | ", true, tagesdatum, "Hof");   // LISTE.TXT
//   tabelleSchreiben(liste, {"Hof", true, tagesdatum}, pfad, &fehler);            // .xlsx

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/bericht.h"
#include "platform/liste.h"
#include "platform/tabellenschreiber.h"

namespace ebrix {

// The list's content is the shared list value (columns with key, caption, alignment, type; rows).
using Listendaten = Liste;

// ------------------------------------------------------------------ text export

// The lines of LISTE.TXT: the date line ("Datum: " + tagesdatum) when datum, the heading when it
// is not empty, an empty line after either; the header line, the dash line and one line per row,
// columns padded to their widest text (left-aligned for alignment 0, else right-aligned) and
// joined by trenner. A row whose first cell is "." is a section break: a dash line, or two empty
// lines when the next row is one as well (which is then skipped) or when it is the last row.
QStringList textauswertung(const Listendaten& d, const QString& trenner, bool datum, const QString& tagesdatum,
                           const QString& kopftext);

}  // namespace ebrix
