#pragma once
// The text and spreadsheet exports of a list, as plain functions over the list value: the list
// window calls them, tests call them without a window.
//
//   QStringList zeilen = textauswertung(liste, " | ", true, tagesdatum, "Hof");   // LISTE.TXT
//   tabelleSchreiben(liste, {"Hof", true, tagesdatum}, pfad, &fehler);            // .xlsx

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/bericht.h"
#include "platform/liste.h"

namespace ebrix {

// The list's content is the shared list value (columns with key, caption, alignment, type; rows).
using Listendaten = Liste;

// A day.month.year date text (one or two digits for day and month, four or two for the year);
// an invalid date for every other text.
QDate alsdatum(const QString& text);

// The most columns the text export writes and the spreadsheet export formats (A to AZ).
inline constexpr int kHoechstspalten = 52;

// ------------------------------------------------------------------ text export

// The lines of LISTE.TXT: the date line ("Datum: " + tagesdatum) when datum, the heading when it
// is not empty, an empty line after either; the header line, the dash line and one line per row,
// columns padded to their widest text (left-aligned for alignment 0, else right-aligned) and
// joined by trenner. A row whose first cell is "." is a section break: a dash line, or two empty
// lines when the next row is one as well (which is then skipped) or when it is the last row.
QStringList textauswertung(const Listendaten& d, const QString& trenner, bool datum, const QString& tagesdatum,
                           const QString& kopftext);

// ------------------------------------------------------------------ spreadsheet export

enum class Zellart { Text, Zahl, Datum };
struct Zellwert {
  Zellart art = Zellart::Text;
  double zahl = 0.0;  // Zahl
  QDate datum;        // Datum
};
// How a cell of a column of type typ (Listenspalte::Typ) goes into the spreadsheet: in a date
// column a day.month.year date is a date; a signed decimal number with a comma (no point, no
// thousands separator) is a number in double precision; every other text stays text, also a
// dotted text that looks like a date in a column that is not of type date (a pen "3.1.12").
// Numbers that are identifiers stay text: a leading zero before a digit ("0815") or more than 11
// digits before the comma (ear tags).
Zellwert zellwert(const QString& text, int typ = Listenspalte::Text);

struct Tabellenkopf {
  QString ueberschrift;  // et::Berichtskopftext; "" for none
  bool datum = false;    // ez::BerichtskopfDatum == 1
  QString tagesdatum;
};
// The row (from 0) of the column captions: 0, 2 with a heading or a date, 3 with both.
int tabellenkopfzeilen(const Tabellenkopf& kopf);

// Writes the list as a workbook with one sheet: the heading and date rows, the captions in bold,
// the cells by zellwert with their column's type (dates formatted "dd.mm.yyyy"), columns of
// alignment 1 (up to column 52) right-aligned with the format "#,##0.00", every column as wide as
// its widest text; the first column is wide enough for the date above the captions.
// The rows are written and packed in blocks on several threads into one ordinary zip entry, texts
// in their cells. Written under a temporary name and renamed. False with a German reason. The
// progress counts the rows written of all rows, from 0, in the calling thread.
bool tabelleSchreiben(const Listendaten& d, const Tabellenkopf& kopf, const QString& pfad,
                      QString* fehler = nullptr, const Fortschritt& fortschritt = {});

}  // namespace ebrix
