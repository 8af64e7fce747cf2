#pragma once
// A list as the person gets it into a spreadsheet: handed over to the list window, shown there and
// written with "Excel", then read back by a spreadsheet reader (python3-openpyxl).
//
//   if (!tabellenleserDa()) GTEST_SKIP();
//   EXPECT_EQ(exportierteSpalte(liste, "Erste_Bel"), "d 2024-01-10 dd.mm.yyyy | -");

#include <QString>

#include "platform/liste.h"

namespace ebrix::test {

// Whether /usr/bin/python3 reads workbooks; the tests that need it skip without.
bool tabellenleserDa();

// The cells of the column captioned titel below the captions as the reader sees them, joined by
// " | ": a date cell "d 2024-06-10 dd.mm.yyyy" (its day and number format), a text
// "s '10.6.24' General", a number "n 12 0", an empty cell "-". Written without the report heading
// and date above the captions and with the list window as the list output: the three settings
// (Berichtskopftext, BerichtskopfDatum, Listenausgabe) are switched for the export and given back
// after it. A failure on the way comes back as its text.
QString exportierteSpalte(const Liste& liste, const QString& titel);

}  // namespace ebrix::test
