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
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// What the engine's result codes mean (fehlermeldung, schadenscode): every user of the layer reaches them
// through it. The page check's finding for seitenpruefen; the check itself is platform/pruefung.h.
#include "platform/fehlercode.h"
#include "platform/pruefbefund.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ebrix {

class DatenbankFehler : public std::runtime_error {
 public:
  explicit DatenbankFehler(const QString& text, int code = 0, const QString& datei = QString())
      : std::runtime_error(text.toStdString()), meldung(text), sqlitecode(code), datei(datei) {}
  QString meldung;  // German text for the user
  int sqlitecode;
  // The database file the failing connection works on, as it was opened; "" for a failure of no file
  // (an input refused, an internal error). Damage of one file must never hold the writes of another.
  QString datei;
};

// Whether a and b name the same file (as given, or through links and relative parts).
bool gleicheDatei(const QString& a, const QString& b);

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

// Runs the check pragma on db ("PRAGMA quick_check(1)") and judges its rows, its end and what was noted
// below the engine meanwhile (platform/pruefung.h), as Seitenpruefer does on a connection of its own.
Pruefbefund seitenpruefen(Datenbank& db, const QString& pragma);

// Binds v to parameter i of st as the layer does (Abfrage and Anweisung alike); returns SQLite's code.
int wertbinden(sqlite3_stmt* st, int i, const QVariant& v);

}  // namespace ebrix
