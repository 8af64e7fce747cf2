#pragma once
// The program's one database: a thin layer over the SQLite C API.
// Values from people, files and devices are always bound ("?"), never pasted into SQL.
// Jet field types are kept in the declared column types, so the layer knows widths and dates:
//   TEXT(n)  -> text, width enforced (CHECK in the schema and a German error here)
//   DATETIME -> text yyyy-mm-dd; handed to the program as "dd.mm.yyyy"
//   LONG/INTEGER/SHORT -> integer, SINGLE -> real, CURRENCY -> real rounded to 4 decimals
//   COUNTER  -> INTEGER PRIMARY KEY AUTOINCREMENT (an ID is never reused)

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QHash>
#include <QPair>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ebrix {

class DatenbankFehler : public std::runtime_error {
 public:
  explicit DatenbankFehler(const QString& text, int code = 0)
      : std::runtime_error(text.toStdString()), meldung(text), sqlitecode(code) {}
  QString meldung;  // German text for the user
  int sqlitecode;
};

// The user's German sentence for a failure of the database engine: sqlitecode is the engine's
// result code (primary or extended), roh its own text. The code is added for support; only
// internal failures (a statement the engine does not understand) keep the engine's own words.
// Code that talks to the engine directly reports its failures with it, as this layer does.
QString fehlermeldung(int sqlitecode, const QString& roh);

enum class Feldtyp { Text, Datum, Long, Integer, Short, Single, Currency, Counter, Unbekannt };

struct Spalte {
  QString name;
  Feldtyp typ = Feldtyp::Unbekannt;
  int breite = 0;  // characters for Text, else 0
};

// An ordered list of (field, value) pairs for inserts and updates.
using Felder = QVector<QPair<QString, QVariant>>;

// "dd.mm.yyyy" (or a QDate) -> the stored form yyyy-mm-dd; "" -> Null. Invalid text -> Null.
QVariant datumwert(const QVariant& datum);
// Stored yyyy-mm-dd -> "dd.mm.yyyy"; Null/"" -> "".
QString datumausiso(const QVariant& iso);

class Datenbank;

// One prepared statement with its result rows. Move-only.
class Abfrage {
 public:
  Abfrage(Abfrage&& o) noexcept;
  Abfrage& operator=(Abfrage&& o) noexcept;
  Abfrage(const Abfrage&) = delete;
  Abfrage& operator=(const Abfrage&) = delete;
  ~Abfrage();

  bool naechste();  // steps to the next row; false at the end
  int spaltenanzahl() const;
  QString spaltenname(int i) const;
  int spaltenindex(const QString& name) const;  // -1 when absent (case-blind)
  // Value of the current row; Null is an invalid QVariant. DATETIME columns come as "dd.mm.yyyy".
  QVariant wert(int i) const;
  QVariant wert(const QString& name) const;
  // Text of a value, "" for Null.
  QString text(const QString& name) const { return wert(name).toString(); }
  QString text(int i) const { return wert(i).toString(); }
  qint64 zahl(const QString& name) const { return wert(name).toLongLong(); }
  double dezimal(const QString& name) const { return wert(name).toDouble(); }
  bool istdatum(int i) const;
  // The declared type of a result column that is a table's field (Unbekannt for computed ones).
  Feldtyp feldtyp(int i) const;
  // The engine's statement, for a reader that takes the raw values of a very big result.
  sqlite3_stmt* anweisung() const { return st_; }

 private:
  friend class Datenbank;
  Abfrage(Datenbank* db, sqlite3_stmt* st);
  Datenbank* db_ = nullptr;
  sqlite3_stmt* st_ = nullptr;
  QVector<Feldtyp> typen_;
  QStringList namen_;
};

class Datenbank {
 public:
  Datenbank();
  ~Datenbank();
  Datenbank(const Datenbank&) = delete;
  Datenbank& operator=(const Datenbank&) = delete;

  // Opens (and creates when absent) the file; ":memory:" for an in-memory database.
  void oeffnen(const QString& pfad);
  void schliessen();
  bool offen() const { return db_ != nullptr; }
  QString pfad() const { return pfad_; }
  sqlite3* handle() const { return db_; }

  // Runs exactly one statement; returns the number of changed rows.
  int ausfuehren(const QString& sql, const QVariantList& parameter = {});
  Abfrage abfrage(const QString& sql, const QVariantList& parameter = {});
  // First column of the first row, Null when there is none.
  QVariant wert(const QString& sql, const QVariantList& parameter = {});
  qint64 letzteid() const;

  // Table definition in the original dialect ("create table T(F TEXT (20), D DATETIME, ID COUNTER)",
  // "create index name on T(F)", "ALTER TABLE T ADD COLUMN F TEXT (1)"), translated for SQLite.
  void jetddl(const QString& sql);
  static QString jetddlUebersetzen(const QString& sql);

  // These read the schema; a read that fails (memory ran out, the file is held, a bad page) throws
  // DatenbankFehler with its code and is never answered as a table or field that is not there.
  bool tabellevorhanden(const QString& tabelle) const;
  QStringList tabellen() const;
  // Columns of a table in order, with their field types (cached; DDL clears the cache).
  const QVector<Spalte>& spalten(const QString& tabelle) const;
  const Spalte* spalte(const QString& tabelle, const QString& feld) const;
  // Checks an identifier taken from settings against the table's real columns.
  bool spaltevorhanden(const QString& tabelle, const QString& feld) const;
  // A table, or a field of a table, checked against the real schema and quoted for SQL text in
  // the schema's own spelling. Every identifier not written in the code goes through these.
  // Throws DatenbankFehler ("Die Tabelle ... fehlt." / "... hat kein Feld ...") otherwise.
  QString bezeichner(const QString& tabelle) const;
  QString bezeichner(const QString& tabelle, const QString& feld) const;

  // Insert / update through the field types: dates converted, text widths checked,
  // CURRENCY rounded. Field names are checked against the table. Return the new ID / changed rows.
  qint64 einfuegen(const QString& tabelle, const Felder& werte);
  int aendern(const QString& tabelle, qint64 id, const Felder& werte);
  // The same values into the rows of all ids, in one statement per 500 ids.
  int aendern(const QString& tabelle, const QVector<qint64>& ids, const Felder& werte);
  // Converts a value for a column as the two above do (throws DatenbankFehler on bad input).
  QVariant speicherwert(const QString& tabelle, const QString& feld, const QVariant& v) const;
  // The same for a column already looked up (spalte()): for writers that run one statement for
  // many rows.
  static QVariant speicherwert(const Spalte& spalte, const QVariant& v);

  // Transactions; nested ones become savepoints. A COMMIT the engine refuses (another program
  // reads the file) rolls the whole transaction back and throws: the connection is clean again.
  void beginnen();
  void bestaetigen();
  void zuruecknehmen();
  int transaktionstiefe() const { return tiefe_; }
  // Whether other connections may read in parallel what this one sees: a database file with the
  // rollback journal (only that keeps writers out while a read is held; with a write-ahead log each
  // connection would see the state of its own first read) and no open transaction, not even one
  // begun outside the layer (a reader elsewhere would miss what this one has not committed).
  bool nebenleserdarf() const;
  // First and last rowid of a table, each by its own lookup (min and max in one select would step
  // through the whole table); nullopt when the table is empty.
  std::optional<std::pair<qint64, qint64>> rowidgrenzen(const QString& tabelle);

  // Writes a compact, checked copy of the open database to ziel (VACUUM INTO). The copy is made
  // under a temporary name beside ziel and renamed when it is whole and sound; on failure nothing
  // of it is left.
  void kompaktkopie(const QString& ziel);

  // From now on the connection only reads: every write (and every transaction) is refused with
  // DatenbankFehler(grund). For a file found damaged after it was opened. Closing lifts it.
  void schreibsperre(const QString& grund);
  QString schreibsperrgrund() const { return sperrgrund_; }
  // Holds every change of the file while a check of it runs beside this connection: the first
  // statement that would change it (a transaction's begin only reserves it and passes) first calls
  // bisgeprueft, once; that ends the hold, with schreibsperre when the file is damaged. Reads pass.
  // Closing, schreibsperre or an empty function end the hold without a call.
  void schreibenanhalten(std::function<void()> bisgeprueft);
  bool schreibenangehalten() const { return bool(anhalt_); }
  // The same hold for a statement prepared on handle() outside this class.
  void vorderaenderung(sqlite3_stmt* st);
  // The file was opened for reading only (write-protected).
  bool nurlesbar() const;

 private:
  friend class Abfrage;
  sqlite3_stmt* vorbereiten(const QString& sql, const QVariantList& parameter);
  [[noreturn]] void fehler(const QString& was, int rc) const;
  sqlite3* db_ = nullptr;
  QString pfad_;
  int tiefe_ = 0;
  QString sperrgrund_;
  std::function<void()> anhalt_;
  mutable QHash<QString, QVector<Spalte>> spaltencache_;
};

// Rolls back unless committed.
class Transaktion {
 public:
  explicit Transaktion(Datenbank& db) : db_(db) { db_.beginnen(); }
  ~Transaktion() {
    if (!fertig_) {
      try { db_.zuruecknehmen(); } catch (...) {}
    }
  }
  void bestaetigen() { db_.bestaetigen(); fertig_ = true; }
  Transaktion(const Transaktion&) = delete;
  Transaktion& operator=(const Transaktion&) = delete;

 private:
  Datenbank& db_;
  bool fertig_ = false;
};

// Case-blind comparison including umlauts, as registered on every connection as SQL function fold().
QString textfalten(const QString& s);

// Texts equal as the file compares them: its text columns are NOCASE, which folds only the letters
// A to Z ("GRÄTSCHER" and "Grätscher" differ). A fast form that compares, groups or looks up a text
// of the file in C++ folds with these, so that it counts what its query over the file counts.
QString dateifalten(const QString& s);
bool dateigleich(const QString& a, const QString& b);
// The same rule on the engine's UTF-8 bytes, for readers that keep them as they come.
inline char dateifalten(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
inline void dateifalten(std::string_view s, std::string& r) {
  r.assign(s);
  for (char& c : r) c = dateifalten(c);
}

// The one rule of what is damage, for the opening's check, the page check beside the program and a
// read that fails: a result code says the file is damaged when its pages are (corrupt, no database)
// or the disk could not read or write them (an input/output error). A failing sector has lost what
// it held whatever the next read brings, and writing on risks more: the farmer is told that the file
// is damaged, and nothing more is saved. Busy, locked, interrupted, short of memory and the like
// are no damage: the file is as it was, and the failure is said in its own words.
bool schadenscode(int sqlitecode);
// The German sentence for a result code alone, where the engine's own text is not at hand.
QString fehlergrund(int sqlitecode);

// What the engine's page check (PRAGMA quick_check, integrity_check) found, by the rule above. The
// engine answers a page it could not read with a finding ("Page 5: unable to get the page. error
// code=7"), not with a failure: when that code is no damage (memory ran out, the file was held) the
// file could not be checked, and nothing is known against it. Of several findings any damage counts;
// only when every finding is such a code was the file not checked.
struct Pruefbefund {
  enum class Art { Gesund, Beschaedigt, Ungeprueft };
  Art art = Art::Gesund;
  int sqlitecode = 0;  // Ungeprueft: the code that stopped the check
  QString text;        // Beschaedigt: the findings; Ungeprueft: the German reason
};
// What a check met below the engine while it ran: the file layer of the program's connections notes a
// read the disk refused (an input/output error), the engine's page cache a page it had no room for.
struct Pruefspur {
  bool lesefehler = false;
  bool speichermangel = false;
};
// A page of the free list or of a row's overflow that the engine could not get comes without a code
// ("Main freelist: failed to get page 33"), for want of memory or for a read the disk refused alike. It
// is no damage, the file not checked, only when memory ran out in that check (spur.speichermangel, a row
// or the statement that says so) and the disk refused none of its reads (spur.lesefehler), and then the
// disk is asked for the page itself (seitelesen, the code of reading it there): damage when it fails too.
// Otherwise the row is damage, as the rule holds every failed read. A check that left a page unread for
// a reason that is no damage has no knowledge of the pages below it: its rows about them ("Page 8 is
// never used", "Child page depth differs") are no damage.
// zeilen: the check's rows as they came; endcode: how its statement ended (0, SQLITE_ROW or
// SQLITE_DONE when it did not fail).
Pruefbefund pruefbefund(const QStringList& zeilen, int endcode = 0, const Pruefspur& spur = {},
                        const std::function<int(qint64 seite)>& seitelesen = {});
// Reads page seite (from 1) of the database file pfad from the disk itself, past the engine: SQLITE_OK
// when the disk gives it (or it lies past the end, where the engine reads zeros), SQLITE_IOERR_READ when
// the disk fails, SQLITE_CORRUPT for a page no data may be on, SQLITE_NOTADB for a file with no
// database header, SQLITE_CANTOPEN when the file cannot be opened now.
int seiteDirektLesen(const QString& pfad, qint64 seite);
// Runs the check pragma on db ("PRAGMA quick_check(1)") and judges its rows, its end and what was noted
// below the engine meanwhile, as Seitenpruefer does on a connection of its own.
Pruefbefund seitenpruefen(Datenbank& db, const QString& pragma);

// The whole page check of a database file on a read-only connection of its own, for a check that
// runs beside the program's work. pruefen runs on any thread; abbrechen from another thread ends a
// running check early, and every later one until zuruecksetzen.
class Seitenpruefer {
 public:
  // Offen: the check could not run to its end (broken off, the file held by another program, memory
  // ran out).
  enum class Befund { Gesund, Beschaedigt, Offen };
  Befund pruefen(const QString& pfad);
  // After Offen: why the check could not run, in German ("" when it was broken off).
  QString grund() const { return grund_; }
  // How far a running check has got, 0 to 99, from any thread: the pages read of the pages it will read
  // (every page but the free list's leaves once, the tables' pages twice where those are more than its
  // cache holds), never back.
  int prozent() const;
  void abbrechen();
  void zuruecksetzen() { abbruch_ = false; }
  bool abgebrochen() const { return abbruch_; }

  // What the check's reads of its file have been: written on the check's thread, read from any.
  struct Zaehlung {
    std::atomic<qint64> gelesen{0};         // every read of a page
    std::atomic<qint64> erstmals{0};        // pages read for the first time
    std::atomic<qint64> tabellenseiten{0};  // of those, pages of a table's tree
    int seitengroesse = 0;                  // 0: reads are only counted
    std::vector<char> gesehen;
    void anfangen(int groesse, qint64 seiten);
    void gelesenhaben(const void* daten, int n, qint64 versatz, bool ok);
  };

 private:
  std::atomic<bool> abbruch_{false};
  std::mutex sperre_;
  sqlite3* verbindung_ = nullptr;  // the check's connection while it runs, for an interrupt
  std::atomic<qint64> seiten_{0};
  std::atomic<qint64> ungelesen_{0};    // the free list's leaves: counted by the check, never read
  std::atomic<bool> nachlesen_{false};  // the pages it reads are more than the check's cache holds
  mutable std::atomic<int> gezeigt_{0};  // the highest figure given: it never goes back
  Zaehlung zaehlung_;
  QString grund_;
};

// Binds v to parameter i of st as the layer does (Abfrage and Anweisung alike); returns SQLite's code.
int wertbinden(sqlite3_stmt* st, int i, const QVariant& v);

// For tests: called on the check's thread before each page the page check reads (a slow disk);
// an empty function ends it.
void seitenpruefbremseSetzen(std::function<void()> jeseite);
// For tests: called on the check's thread right before every page check's pragma runs (at opening,
// beside the program, of a compacted copy, of a backup's or a restore's file); an empty function ends it.
void pruefbeginnSetzen(std::function<void()> probe);

}  // namespace ebrix
