#pragma once
// The grid of every list and report window: one QTableView over its own table model (no widget
// per cell). Rows and columns count from 1; row 0 means "none".
//
// Columns have a key (cells are addressed by key or caption, case-blind), a caption, an
// alignment (0 left, 1 right, 2 centred) and a type (0 text, 1 number with decimal comma,
// 2 date "dd.mm.yyyy"); the type decides how the column sorts. Widths are in twips
// (15 twips per pixel).
//
// Rows are texts: zeilehinzufuegen takes the cells joined by TAB. A fill from a query keeps its
// cells coded column by column in the widget-free store of platform/spaltenspeicher.h, which
// also gives the sort order (a big main list costs about 80 bytes a row, not its texts). A row
// may hold more cells than there are columns. Bound to a table through datensatzquelle, each row
// keeps its record key (the SQLite rowid, which is the ID of every table with a counter) as data:
// zeileloeschen, in-place edits and new rows reach that table at once.
//
// Current row and marks: the current row is the focus row; marks are the selected rows.
// Setting the current row from code moves the mark with it while at most one row is marked
// (as a click does); with two or more marked rows the marks stay as they are. A fill leaves no
// row current and none marked, and the list's first focus changes neither: marks follow the user's
// own moves. Tab leaves the list for the next control; arrows move from row to row.
//
// Hand-off file (listespeichern / listeladen, normally gridli.txt; read and written as plain
// functions over the list value in platform/liste.h): Windows-1252 text, CR LF.
//   line 1:            EBRIX-GITTER<TAB>1
//   line 2:            SPALTEN<TAB><n>
//   n column lines:    <key><TAB><caption><TAB><alignment 0|1|2><TAB><type 0|1|2><TAB><width twips>
//   next line:         ZEILEN<TAB><m>
//   m row lines:       Z<TAB><cell 1><TAB><cell 2>...   ("Z" alone: a row without cells)
// Keys, captions and cells are escaped: "\\" for a backslash, "\t" TAB, "\n" LF, "\r" CR and
// "\uXXXX" for a character that Windows-1252 cannot hold, so every text comes back unchanged.
// A row line holds exactly the row's cells (empty cells included, none beyond).
//
// Column widths (spaltenbreitenladen / spaltenbreitenspeichern) live in the INI file
// "Spaltenbreiten.ini" of the folder set with speicherordnerSetzen, group <application word>,
// key <section>/<ColWidths key>, value a list of "<column key>=<width in twips>".

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/liste.h"

class QTableView;

namespace ebrix {

class Datenbank;
class Abfrage;
class Gitter;
class GitterModell;

// Handle on one column (spaltenobjekt): read and set what the windows change after adding it.
class Spaltenobjekt {
 public:
  Spaltenobjekt(Gitter* gitter, int spalte) : gitter_(gitter), spalte_(spalte) {}
  bool gueltig() const;
  QString schluessel() const;
  QString titel() const;
  int ausrichtung() const;  // 0 left, 1 right, 2 centred
  void ausrichtung(int wert);
  int typ() const;  // 0 text, 1 number, 2 date
  void typ(int wert);
  bool datum() const { return typ() == 2; }
  int breite() const;  // twips
  void breite(int twips);

 private:
  Gitter* gitter_;
  int spalte_;  // from 1
};

class Gitter : public QWidget {
  Q_OBJECT

 public:
  enum Ausrichtung { Links = 0, Rechts = 1, Zentriert = 2 };
  enum Spaltentyp { Text = 0, Zahl = 1, Datum = 2 };
  enum Suchart { Gleich = 0, Beginnt = 1 };

  explicit Gitter(QWidget* parent = nullptr);
  ~Gitter() override;

  struct Intern;  // the grid's own state (opaque)

  // Folder of the width store (the data folder); without one, widths are not stored.
  static void speicherordnerSetzen(const QString& ordner);
  static QString speicherordner();

  // --- Filling ---------------------------------------------------------------------------------
  // Empties the rows (and with spaltenauch the columns too); ends any binding, marks and sort.
  void gitterleeren(bool spaltenauch = true);
  // Holds drawing while a window fills; rows added meanwhile reach the view in one reset.
  void zeichnensperren(bool an);
  void neuzeichnen();
  // Kept for the fill sequence of the list windows; binding is always on.
  void bindungsmodus(bool an);
  // Appends a column; returns its number. ausrichtung: Ausrichtung, typ: Spaltentyp.
  int spaltehinzufuegen(const QString& schluessel, const QString& titel, int ausrichtung = Links,
                        int typ = Text);
  // Adds a row from its cells joined by TAB (a TAB after the last cell adds no cell).
  // vorzeile 0 appends, otherwise the row is inserted at that position (1 = first row).
  void zeilehinzufuegen(const QString& text, int vorzeile = 0);
  // Snapshot of a query result: one column per result field (key and caption the field name,
  // number fields typed 1, date fields 2), one row per result row. Not bound to a table.
  void datensatzquelle(Abfrage& abfrage);
  // Binds to tabelle: sql must be a plain "select ... from <tabelle> ..." (no join, no distinct);
  // the rows keep their record keys, so zeileloeschen, edits and new rows reach the table.
  // db must outlive the binding. Throws DatenbankFehler when the query fails.
  void datensatzquelle(Datenbank& db, const QString& tabelle, const QString& sql,
                       const QVariantList& parameter = {});
  bool gebunden() const;
  QString gebundenetabelle() const;

  // --- Reading ---------------------------------------------------------------------------------
  int zeilenanzahl() const;
  int spaltenanzahl() const;
  // Cell text by column key or caption (case-blind) or by number; "" outside the grid.
  QString zellentext(int zeile, const QString& spalte) const;
  QString zellentext(int zeile, int spalte) const;
  // The cells of a row as they were added (also beyond the named columns).
  QStringList zeilenzellen(int zeile) const;
  // How often each text stands in a column, over all rows (for sums under a big list: each
  // distinct text is made once, not once per row).
  QHash<QString, qint64> haeufigkeiten(int spalte) const;
  // Column number of a key or caption, 0 when absent.
  int spaltennummer(const QString& spalte) const;
  Spaltenobjekt spaltenobjekt(int spalte) { return Spaltenobjekt(this, spalte); }
  // Record key of a bound row (0 for rows not from the table).
  qint64 zeilenschluessel(int zeile) const;

  // --- Current row and marks --------------------------------------------------------------------
  int aktuellezeile() const;  // 0 for none
  void aktuellezeile(int zeile);  // 0 or -1: none
  int markiertanzahl() const;
  bool zeilemarkiert(int zeile) const;
  void zeilemarkiert(int zeile, bool markiert);
  // Row of the i-th mark in row order, i counted from 0; 0 when there is no such mark.
  int markiertezeile(int i) const;

  // --- Sorting ---------------------------------------------------------------------------------
  // Sorts by one column: state 1 ascending, 2 descending, 0 only forgets the sort state.
  // Stable: rows that compare equal keep their order. Current row and marks follow their rows.
  bool spaltesortieren(int spalte, int zustand);
  // Sorts by several keys joined by "," (case-blind), ascending with state 1, descending with 2.
  bool spaltesortieren(const QString& spalten, int zustand = 1);
  int sortierzustand(int spalte) const;  // 0 unsorted, 1, 2
  void spaltenbreiteanpassen(int spalte);

  // --- Search and delete -----------------------------------------------------------------------
  // Makes the first row (from the top) whose cell in spalte equals wert (Gleich) or begins with it
  // (Beginnt) current; case-blind, and every character of wert is taken literally (no wildcards).
  // Number columns also match by value ("17" finds "17,0"). False, and no change, when none matches.
  bool zeilesuchen(const QString& spalte, const QString& wert, Suchart art = Gleich);
  // Removes the row; when bound, deletes its record first (a failure is shown, the row stays,
  // false). The current row stays at the same position where possible.
  bool zeileloeschen(int zeile);
  // Takes the row out of the list only; a bound row's record stays. For a window that has deleted
  // the record its own way (with its own question), so the grid writes nothing behind its back.
  void zeileentfernen(int zeile);

  // --- In-place editing (bound grids write each change to the table at once) ----------------------
  void zellebearbeiten(int zeile, int spalte);
  // Appends an empty row and opens its first cell for typing; Enter or Tab stores it as a new
  // record, an empty entry or Esc drops the row.
  void zeileneuanlegen();
  // Called before the Del key deletes a row (allowdelete); false keeps the row.
  void loeschbestaetigungSetzen(std::function<bool()> pruefung);

  // --- Design settings ---------------------------------------------------------------------------
  void allowdelete(bool an);  // the Del key deletes the current row (and its record)
  bool allowdelete() const;
  void allowedit(bool an);  // the user may edit cells by typing or F2
  bool allowedit() const;
  void allowmultiselect(bool an);  // several rows can be marked
  bool allowmultiselect() const;
  void autosort(bool an);  // a header click sorts by that column
  bool autosort() const;
  void showgrid(bool an);

  // --- Column widths ------------------------------------------------------------------------------
  bool spaltenbreitenladen(const QString& anwendung, const QString& abschnitt,
                           const QString& schluessel = QStringLiteral("ColWidths"));
  bool spaltenbreitenspeichern(const QString& anwendung, const QString& abschnitt,
                               const QString& schluessel = QStringLiteral("ColWidths"));

  // --- List value and hand-off file -----------------------------------------------------------------
  // The columns (width: the shown one), the rows in their shown order and their record keys.
  Liste liste() const;
  // Replaces columns and rows by the value's (not bound; a fill: no current row, marks or sort).
  void liste(const Liste& wert);
  bool listespeichern(const QString& pfad, QString* fehler = nullptr) const;
  // Replaces columns and rows by the file's; false (grid empty) when it cannot be read.
  bool listeladen(const QString& pfad);

  // --- HTML output -------------------------------------------------------------------------------
  void drucktitel(const QString& titel);
  QString drucktitel() const;
  void zeilenjeseite(int anzahl);  // 0: one page
  int zeilenjeseite() const;
  void seitenzahlen(bool an);
  bool seitenzahlen() const;
  // Writes page 1 to pfad and page k to "<name>-k.htm" beside it (report.htm, report-2.htm ...),
  // UTF-8; every text HTML-escaped. Each page raises fusszeileanzahl and fusszeileseite.
  // All pages or none: a failure leaves the old pages and gives a German reason in *fehler.
  bool htmlspeichern(const QString& pfad, QString* fehler = nullptr);
  // Opens the file in the default browser, or in the named browser program.
  bool htmlanzeigen(const QString& pfad, const QString& browser = {});

  // The row headers show the cells of this column (from 1) instead of row numbers; 0: numbers.
  // A zeilenkopftext handler may still replace each text. A big list measures the header width
  // from its cells directly.
  void zeilenkopfspalte(int spalte);
  int zeilenkopfspalte() const;

  QTableView* ansicht() const;

 signals:
  void zeilegewechselt(int zeile);  // the current row changed (0 for none)
  void sortiert();
  void doppelklick(int zeile);  // double click or Enter on a row
  void mausereignis(int knopf);  // mouse press on the rows: 1 left, 2 right, 4 middle
  // Context menu request: 2 for the right mouse button and for the keyboard's menu key. A right
  // click raises both events; a window that opens its popup on both uses QMenu::popup (no exec).
  void kontextereignis(int knopf);
  void spaltenbreitegeaendert(int spalte, int breite);  // by the user; twips
  void markierunggeaendert();
  // Row header text (default: the row number); a handler may replace *text.
  void zeilenkopftext(int zeile, QString* text);
  // While htmlspeichern pages: offered texts a handler may replace.
  void fusszeileanzahl(int seite, int seitenanzahl, int datensaetze, QString* text);
  void fusszeileseite(int seite, int seitenanzahl, QString* text);

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;
  void connectNotify(const QMetaMethod& signal) override;
  void disconnectNotify(const QMetaMethod& signal) override;

 private:
  friend class Spaltenobjekt;
  std::unique_ptr<Intern> d;
  void aktuellePruefen();
  void breitenAnwenden();
  void nachReset();
  // Replaces the content in one model reset; a fill starts without current row, marks and sort.
  void ersetzen(const std::function<void()>& fuellen, Datenbank* db = nullptr, const QString& tabelle = {});
};

}  // namespace ebrix
