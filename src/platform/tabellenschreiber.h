#pragma once
// The spreadsheet writer: a list value as a workbook (.xlsx) with one sheet, packed by the zip
// writer beside it. Qt Core only, so it can run where no window exists.
//
//   Tabellenbericht bericht;
//   if (!tabelleSchreiben(liste, {"Hof", true, tagesdatum}, pfad, &fehler, {}, &bericht)) melde(fehler);
//   else if (!tabellenhinweis(bericht).isEmpty()) zeige(tabellenhinweis(bericht));

#include <QDate>
#include <QString>
#include <atomic>
#include <functional>

#include "platform/liste.h"

namespace ebrix {

// A day.month.year date text (one or two digits for day and month, four or two for the year;
// two-digit years 00..29 are 20xx, 30..99 are 19xx); an invalid date for every other text.
QDate alsdatum(const QString& text);

// The most columns the text export writes (A to AZ); the spreadsheet formats every column.
inline constexpr int kHoechstspalten = 52;
// What one sheet holds: rows in all, characters in a cell.
inline constexpr int kTabellenzeilen = 1048576;
inline constexpr int kZellenzeichen = 32767;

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
// digits before the comma (ear tags). The writer does not ask this of a left-aligned or centred
// text column: its cells stay text exactly as shown.
Zellwert zellwert(const QString& text, int typ = Listenspalte::Text);

struct Tabellenkopf {
  QString ueberschrift;  // the report heading; "" for none
  bool datum = false;    // the day's date above it
  QString tagesdatum;
};
// The row (from 0) of the column captions: 0, 2 with a heading or a date, 3 with both.
int tabellenkopfzeilen(const Tabellenkopf& kopf);
// How many rows of the list fit into the sheet below the heading and the captions.
int tabellenzeilenplatz(const Tabellenkopf& kopf);

// What the writer had to change so the workbook opens: texts cut to what a cell holds, rows left
// out beyond the last row of the sheet.
struct Tabellenbericht {
  int gekuerzteTexte = 0;
  int weggelasseneZeilen = 0;
};
// The German note for the person after the export; "" when nothing was changed.
QString tabellenhinweis(const Tabellenbericht& bericht);

using Tabellenfortschritt = std::function<void(int wert, int maximum)>;

// Writes the list as a workbook with one sheet: the heading and date rows, the captions in bold,
// the cells by their column's type: dates as date cells "dd.mm.yyyy" (before 01.03.1900, which the
// workbook's calendar cannot show, as that text), amounts as numbers in euros with two decimals,
// numbers of right-aligned number columns whole or with two decimals, texts of left-aligned text
// columns as written. Columns of alignment 1 are right-aligned, every column as
// wide as its widest text; the first column is wide enough for the date above the captions.
// Characters a workbook cannot hold are replaced (U+FFFD) or written in its own escape (_x0001_),
// texts over 32,767 characters cut, rows beyond the sheet's last left out; *bericht counts them.
// The rows are written and packed in blocks on several threads into one ordinary zip entry.
// Written under a temporary name and renamed; a write-protected file there is refused as a text
// file is. False with a German reason and no file; running out of memory is such a reason. The
// progress counts the rows written of all rows, from 0, in the calling thread.
bool tabelleSchreiben(const Liste& d, const Tabellenkopf& kopf, const QString& pfad, QString* fehler = nullptr,
                      const Tabellenfortschritt& fortschritt = {}, Tabellenbericht* bericht = nullptr);

// For tests: the block of rows with this index (from 0) fails as if memory ran out; -1 for none.
extern std::atomic<int> tabellenblockOhneSpeicher;

}  // namespace ebrix
