#pragma once
// One list as a plain value: columns (key, caption, alignment, type, width) and rows of cells,
// each row with its record key. Reports return it, the list window shows it, the grid can be
// filled from it, and the hand-off file gridli.txt and the HTML pages are written from it.

#include <QString>
#include <QStringList>
#include <QVector>
#include <QStringView>
#include <functional>
#include <vector>

namespace ebrix {

struct Listenspalte {
  enum Ausrichtung { Links = 0, Rechts = 1, Zentriert = 2 };
  // Geld: amounts ("1.234,50 €" or "0,50"); the grid sorts them as text, the spreadsheet takes
  // them as numbers in euros.
  enum Typ { Text = 0, Zahl = 1, Datum = 2, Geld = 3 };
  QString schluessel;
  QString titel;
  int ausrichtung = Links;
  int typ = Text;
  int breite = 0;  // twips; 0: the grid's default
};

struct Liste {
  QVector<Listenspalte> spalten;
  QVector<QStringList> zeilen;     // cells of each row in column order (a row may be shorter)
  QVector<qint64> schluessel;      // record key of each row, 0 for none; same length as zeilen

  // Appends a column; returns its index from 0.
  int spaltehinzufuegen(const QString& schluessel, const QString& titel, int ausrichtung = Listenspalte::Links,
                        int typ = Listenspalte::Text);
  // Appends a row; vorzeile 0 appends, otherwise inserts before that row (1 = first).
  void zeilehinzufuegen(const QStringList& zellen, qint64 satzschluessel = 0, int vorzeile = 0);
  void leeren(bool spaltenauch = true);

  int zeilenanzahl() const { return int(zeilen.size()); }
  int spaltenanzahl() const { return int(spalten.size()); }
  // Column index from 0 by key or caption (case-blind); -1 when absent.
  int spaltenindex(const QString& spalte) const;
  // Cell by row and column, both from 0; "" outside the list.
  QString zelle(int zeile, int spalte) const;
  QString zelle(int zeile, const QString& spalte) const;
};

// Column widths read from files are held to this (twips).
inline constexpr int kHoechstbreite = 60000;

// ------------------------------------------------------------------ hand-off file gridli.txt
// The format is described in platform/gitter.h. Width 0 is written as 0 (the reader's default).

// The lines of the file (without line ends).
QStringList listenzeilen(const Liste& liste);
// Reads the lines of a saved list; false (and *aus unchanged) when they are none. Counts, widths,
// alignments and types are checked against the lines really there, so a damaged file reads as
// no list, never as an endless one.
bool listeAusZeilen(const QStringList& zeilen, Liste* aus);
// Windows-1252, CR LF; false with a German reason in *fehler. The progress counts the rows put
// into the file of all rows, from 0.
bool listeSchreiben(const Liste& liste, const QString& pfad, QString* fehler = nullptr,
                    const std::function<void(int wert, int maximum)>& fortschritt = {});
bool listeLesen(const QString& pfad, Liste* aus);
// The same file from rows the caller hands over as views (the cells of row zeile, from 0, into
// *zellen, which comes empty): a grid writes its own store without making a list value first.
bool listeSchreiben(const QVector<Listenspalte>& spalten, int zeilenanzahl,
                    const std::function<void(int zeile, QVector<QStringView>* zellen)>& zellenVon,
                    const QString& pfad, QString* fehler = nullptr,
                    const std::function<void(int wert, int maximum)>& fortschritt = {});
// Reads as listeLesen, but hands each row, in order, to zeile as its cells back to back in one
// text with the end of each cell in ende (no cells: both empty). On false the rows handed over
// so far are no list. The rows are made on helper threads; zeile is called on the caller's.
bool listeLesen(const QString& pfad, QVector<Listenspalte>* spalten,
                const std::function<void(QString&& text, std::vector<int>&& ende)>& zeile);

// ------------------------------------------------------------------ HTML pages
struct Htmlvorgaben {
  QString titel;           // page title and heading; "" for none
  int zeilenjeseite = 0;   // 0: one page
  bool seitenzahlen = false;  // "Seite k von n" under each page of two or more
  // Footer requests for each page; a handler may replace the offered text.
  std::function<void(int seite, int seitenanzahl, int datensaetze, QString* text)> fusszeileanzahl;
  std::function<void(int seite, int seitenanzahl, QString* text)> fusszeileseite;
};
// File name of page k (from 1) for the first page's name: report.htm, report-2.htm, ...
QString htmlseitenname(const QString& dateiname, int seite);
// The pages as UTF-8 texts, page 1 first; links between pages use htmlseitenname(dateiname, k).
QStringList htmlseiten(const Liste& liste, const Htmlvorgaben& vorgaben, const QString& dateiname);
// Writes the pages beside pfad (page 1 at pfad) and removes pages left from a longer earlier
// output. Every page goes to a temporary file first; only when all of them are written completely
// do they replace the old ones, one rename each, so no page is ever left half written. False with
// a German reason in *fehler (after a failed write the old pages stay as they were).
bool htmlSchreiben(const Liste& liste, const Htmlvorgaben& vorgaben, const QString& pfad,
                   QString* fehler = nullptr);

}  // namespace ebrix
