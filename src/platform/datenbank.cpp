/*
 * Wraps one SQLite connection (Datenbank) and its prepared statements (Abfrage), mapping declared
 * Jet column types to checked conversions between Qt values and stored values. Every statement
 * goes through vorbereiten, which compiles exactly one statement, binds its parameters through
 * wertbinden and passes the write hold in vorderaenderung before the caller steps it. The column
 * cache, the transaction depth, the write lock and the hold are state of the connection, and
 * schliessen resets all of them. Reading a schema or a row never reports a failed read as a
 * missing table or field. Every failure ends in DatenbankFehler, thrown mostly from fehler.
 */
#include "platform/datenbank.h"

#include "platform/fehlercode.h"
#include "platform/pruefung.h"
#include "platform/textdatei.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <functional>
#include <vector>
#include <cmath>

namespace ebrix {

// Binds by the value's Qt type. Invalid or null becomes NULL. Bool and every integer kind go in as
// a 64-bit integer, with true as 1. Float and double go in as a real, and a QDate as the stored
// text yyyy-MM-dd. Anything else goes in as its UTF-8 string. SQLITE_TRANSIENT makes SQLite copy
// the bytes, which is needed because the QByteArray ends with its case block.
int wertbinden(sqlite3_stmt* st, int i, const QVariant& v) {
  if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, i);
  switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
      return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QDate: {
      const QByteArray b = v.toDate().toString("yyyy-MM-dd").toUtf8();
      return sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
      const QByteArray b = v.toString().toUtf8();
      return sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
  }
}

namespace {

// A column flagged as primary key is Counter whatever it declares. Otherwise the upper-cased
// declaration is matched. Only TEXT takes a width, from its parentheses: "text(20)" gives Text
// with breite 20, and bare "TEXT" gives width 0, which means unchecked. The other types must match
// exactly, so "INT" or "DATETIME(3)" come out as Unbekannt.
Feldtyp typAusDeklaration(const QString& decl, bool pk, int* breite) {
  const QString d = decl.trimmed().toUpper();
  *breite = 0;
  if (pk) return Feldtyp::Counter;
  if (d.startsWith("TEXT")) {
    static const QRegularExpression re(R"(\(\s*(\d+)\s*\))");
    auto m = re.match(d);
    if (m.hasMatch()) *breite = m.captured(1).toInt();
    return Feldtyp::Text;
  }
  if (d == "DATETIME") return Feldtyp::Datum;
  if (d == "LONG") return Feldtyp::Long;
  if (d == "INTEGER") return Feldtyp::Integer;
  if (d == "SHORT") return Feldtyp::Short;
  if (d == "SINGLE") return Feldtyp::Single;
  if (d == "CURRENCY") return Feldtyp::Currency;
  return Feldtyp::Unbekannt;
}

// Doubles each embedded double quote and wraps the whole in quotes: ab"c becomes "ab""c". This
// keeps a name from ending the identifier early in SQL text.
QString quote(const QString& ident) {
  QString s = ident;
  s.replace('"', "\"\"");
  return '"' + s + '"';
}

// The SQL function fold(x). NULL or a wrong argument count gives NULL. Any other value is read as
// text, so a number is folded as its text form. The result comes from textfalten, so SQL and C++
// fold alike.
void foldFunktion(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const QByteArray out = textfalten(QString::fromUtf8(t)).toUtf8();
  sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// SQLite numbers parameters from 1, hence i + 1. The first failed bind throws with the engine's
// message. Finalizing the statement is left to the caller, which vorbereiten does in its catch.
void binden(sqlite3* db, sqlite3_stmt* st, const QVariantList& parameter) {
  for (int i = 0; i < parameter.size(); ++i) {
    const int rc = wertbinden(st, i + 1, parameter[i]);
    if (rc != SQLITE_OK)
      throw DatenbankFehler(QString("Datenbankfehler beim Binden eines Wertes: %1")
                                .arg(QString::fromUtf8(sqlite3_errmsg(db))),
                            rc);
  }
}

// An opening that failed: the code for support, and what it means where that is the farmer's to know.
QString oeffnungsfehler(const QString& pfad, int rc) {
  // Only a lack of memory is explained in words. Every other failure shows the primary code,
  // because rc & 0xff strips the extended bits: SQLITE_IOERR_READ, 266, becomes 10.
  const QString satz = QString("Die Datenbank \"%1\" kann nicht geöffnet werden.").arg(pfad);
  if (speichermangel(rc)) return satz + " " + fehlergrund(rc);
  return satz + QString(" (Fehlercode %1)").arg(rc & 0xff);
}

}  // namespace

// Full Unicode case folding, so "Ä" and "ä" meet. This is wider than the file's NOCASE columns,
// which dateifalten matches.
QString textfalten(const QString& s) { return s.toCaseFolded(); }

// Lowers only ASCII A to Z and leaves every other character as it is: "GRÄTSCHER" becomes
// "grÄtscher".
QString dateifalten(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  return r;
}

// Lengths must match first, because the comparison goes unit by unit. Units that differ count as
// equal only when both are ASCII and fold alike. So "Abc" equals "aBC", but "Ä" does not equal
// "ä".
bool dateigleich(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x != y && !(x < 128 && y < 128 && dateifalten(char(x)) == dateifalten(char(y)))) return false;
  }
  return true;
}

// Accepts a QDate, German dd.MM.yyyy text or text already in yyyy-MM-dd form, trimmed. Anything
// else gives a null QVariant, including an invalid QDate or a text that fits neither form. Callers
// test isNull to detect bad input.
QVariant datumwert(const QVariant& datum) {
  if (!datum.isValid() || datum.isNull()) return {};
  if (datum.typeId() == QMetaType::QDate) {
    const QDate d = datum.toDate();
    return d.isValid() ? QVariant(d.toString("yyyy-MM-dd")) : QVariant();
  }
  const QString t = datum.toString().trimmed();
  if (t.isEmpty()) return {};
  QDate d = QDate::fromString(t, "dd.MM.yyyy");
  if (!d.isValid()) d = QDate::fromString(t, "yyyy-MM-dd");
  if (!d.isValid()) return {};
  return d.toString("yyyy-MM-dd");
}

// Null or empty input gives an empty string. Text that does not fit the fast path is parsed from
// its first ten characters. If even that fails, the text comes back unchanged, so an odd stored
// value stays visible.
QString datumausiso(const QVariant& iso) {
  if (!iso.isValid() || iso.isNull()) return {};
  const QString t = iso.toString();
  if (t.isEmpty()) return {};
  // Stored dates are always yyyy-mm-dd (written by this layer): swap the parts without parsing,
  // which the main list does hundreds of thousands of times.
  if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-') {
    // Qt::Uninitialized skips filling, since all ten positions are written below. Day comes from
    // characters 8–9, month from 5–6 and year from 0–3. Anything after the tenth character, such
    // as a time, is dropped.
    QString r(10, Qt::Uninitialized);
    QChar* o = r.data();
    const QChar* i = t.constData();
    o[0] = i[8]; o[1] = i[9]; o[2] = u'.'; o[3] = i[5]; o[4] = i[6]; o[5] = u'.';
    o[6] = i[0]; o[7] = i[1]; o[8] = i[2]; o[9] = i[3];
    return r;
  }
  const QDate d = QDate::fromString(t.left(10), "yyyy-MM-dd");
  return d.isValid() ? d.toString("dd.MM.yyyy") : t;
}

// ---------------------------------------------------------------- Abfrage

Abfrage::Abfrage(Datenbank* db, sqlite3_stmt* st) : db_(db), st_(st) {
  // Names and declared types are read once per statement. Computed columns have no declared type
  // (decltype is null) and stay Unbekannt. Text widths are not needed here and are discarded.
  const int n = sqlite3_column_count(st_);
  typen_.fill(Feldtyp::Unbekannt, n);
  for (int i = 0; i < n; ++i) {
    namen_ << QString::fromUtf8(sqlite3_column_name(st_, i));
    const char* decl = sqlite3_column_decltype(st_, i);
    int breite = 0;
    if (decl) typen_[i] = typAusDeklaration(QString::fromUtf8(decl), false, &breite);
  }
}

Abfrage::Abfrage(Abfrage&& o) noexcept
    : db_(o.db_),
      st_(o.st_),
      typen_(std::move(o.typen_)),
      namen_(std::move(o.namen_)) {
  // Clearing the source's statement keeps the moved-from destructor from finalizing it a second
  // time.
  o.st_ = nullptr;
}

Abfrage& Abfrage::operator=(Abfrage&& o) noexcept {
  if (this != &o) {
    // The statement held before is finalized so it does not leak. Moving an object onto itself
    // changes nothing.
    if (st_) sqlite3_finalize(st_);
    db_ = o.db_;
    st_ = o.st_;
    typen_ = std::move(o.typen_);
    namen_ = std::move(o.namen_);
    o.st_ = nullptr;
  }
  return *this;
}

Abfrage::~Abfrage() {
  if (st_) sqlite3_finalize(st_);
}

// An empty or moved-from query has no rows. Any step result other than ROW or DONE goes to
// Datenbank::fehler, which always throws, so nothing is returned after it.
bool Abfrage::naechste() {
  if (!st_) return false;
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_->fehler("Lesen", rc);
}

int Abfrage::spaltenanzahl() const { return namen_.size(); }
QString Abfrage::spaltenname(int i) const { return namen_.value(i); }

// A linear, case-blind search in which the first match wins when a result repeats a name, for
// example two ID columns from a join.
int Abfrage::spaltenindex(const QString& name) const {
  for (int i = 0; i < namen_.size(); ++i)
    if (namen_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool Abfrage::istdatum(int i) const { return feldtyp(i) == Feldtyp::Datum; }

Feldtyp Abfrage::feldtyp(int i) const { return i >= 0 && i < typen_.size() ? typen_[i] : Feldtyp::Unbekannt; }

// Converts by the engine's storage class of the current cell, not by the declared type. Integers
// come as qlonglong, reals as double, and text or blobs as UTF-8 QString with an explicit byte
// count. Only text in a DATETIME column is turned into dd.mm.yyyy, with empty text as Null. An
// index out of range gives Null. Valid only after naechste returned true.
QVariant Abfrage::wert(int i) const {
  if (!st_ || i < 0 || i >= namen_.size()) return {};
  switch (sqlite3_column_type(st_, i)) {
    case SQLITE_NULL:
      return {};
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_column_int64(st_, i)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(st_, i));
    default: {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
      const QString s = QString::fromUtf8(t, sqlite3_column_bytes(st_, i));
      if (typen_[i] == Feldtyp::Datum) return s.isEmpty() ? QVariant() : QVariant(datumausiso(s));
      return s;
    }
  }
}

// Unlike the index form, an unknown name throws, so a misspelt field cannot pass as Null.
QVariant Abfrage::wert(const QString& name) const {
  const int i = spaltenindex(name);
  if (i < 0) throw DatenbankFehler(QString("Unbekanntes Feld \"%1\" in der Abfrage.").arg(name));
  return wert(i);
}

// Equal strings match without touching the disk. Otherwise the canonical paths are compared.
// canonicalFilePath is empty for a file that does not exist, so two differently written paths to a
// missing file are never equal.
bool gleicheDatei(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  if (a == b) return true;
  const QString ka = QFileInfo(a).canonicalFilePath(), kb = QFileInfo(b).canonicalFilePath();
  return !ka.isEmpty() && ka == kb;
}

// ---------------------------------------------------------------- Datenbank

Datenbank::Datenbank() = default;

Datenbank::~Datenbank() { schliessen(); }

void Datenbank::oeffnen(const QString& pfad) {
  // Opening again first closes the current connection and resets its depth, cache, lock and hold.
  schliessen();
  sqlite3* h = nullptr;
  // The fourth argument names the VFS that SQLite uses for this file.
  const int rc = sqlite3_open_v2(pfad.toUtf8().constData(), &h,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, dateischicht());
  if (rc != SQLITE_OK) {
    // sqlite3_open_v2 may hand back a handle even when it fails, and that handle must be closed.
    if (h) sqlite3_close(h);
    throw DatenbankFehler(oeffnungsfehler(pfad, rc), rc, pfad);
  }
  // One thread uses a connection (NOMUTEX above): no lock around every read of a cell.
  db_ = h;
  pfad_ = pfad;
  // A connection held up by another writer retries for up to 5000 ms before it reports
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 5000);
  // fold() is registered anew on each connection. SQLITE_DETERMINISTIC lets SQLite use it in index
  // expressions.
  sqlite3_create_function_v2(db_, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldFunktion,
                             nullptr, nullptr, nullptr);
  // nebenleserdarf relies on the rollback journal (DELETE), not WAL. synchronous=FULL syncs at
  // every commit. The result of this call is not checked.
  sqlite3_exec(db_, "PRAGMA foreign_keys=OFF; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;",
               nullptr, nullptr, nullptr);
  // A file that is no database at all is refused here, not at the first query.
  const int lesbar = sqlite3_exec(db_, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
  if (lesbar != SQLITE_OK) {
    // Closing before the throw leaves no half-opened connection behind.
    schliessen();
    // A file another program holds is no foreign file: say which it is.
    if ((lesbar & 0xff) == SQLITE_BUSY || (lesbar & 0xff) == SQLITE_LOCKED)
      throw DatenbankFehler(fehlermeldung(lesbar, QString()), lesbar, pfad);
    // nor is one read while memory ran out
    if (speichermangel(lesbar)) throw DatenbankFehler(oeffnungsfehler(pfad, lesbar), lesbar, pfad);
    throw DatenbankFehler(QString("Die Datei \"%1\" ist keine lesbare Datenbank. (Fehlercode %2)").arg(pfad).arg(lesbar & 0xff),
                          lesbar, pfad);
  }
}

// On a closed object this only resets the state. sqlite3_close_v2 defers the actual close until
// still-living statements are finalized. pfad_ is kept.
void Datenbank::schliessen() {
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  tiefe_ = 0;
  spaltencache_.clear();
  sperrgrund_.clear();
  anhalt_ = nullptr;
}

// The hold is dropped first, so its pending wait is never called. The lock lasts until schliessen.
// Without a connection nothing happens.
void Datenbank::schreibsperre(const QString& grund) {
  if (!db_) return;
  anhalt_ = nullptr;
  sperrgrund_ = grund;
  // The engine itself refuses every change of the file from here on, whatever statement tries it.
  sqlite3_exec(db_, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
}

// Always throws. A READONLY failure while a lock reason is set reports that reason instead of the
// engine's text. The code is masked for the comparison: SQLITE_READONLY_DBMOVED, 1032, gives 8.
void Datenbank::fehler(const QString& was, int rc) const {
  const QString roh = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString("keine Verbindung");
  Q_UNUSED(was);
  if (!sperrgrund_.isEmpty() && (rc & 0xff) == SQLITE_READONLY) throw DatenbankFehler(sperrgrund_, rc, pfad_);
  throw DatenbankFehler(fehlermeldung(rc, roh), rc, pfad_);
}

// Compiles, checks that there is one statement and the right parameter count, binds, then passes
// the write hold. After a successful compile every failure finalizes the statement before
// throwing, so the caller owns a statement only when one is returned.
sqlite3_stmt* Datenbank::vorbereiten(const QString& sql, const QVariantList& parameter) {
  if (!db_) throw DatenbankFehler("Die Datenbank ist nicht geöffnet.");
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  const char* rest = nullptr;
  const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, &rest);
  if (rc != SQLITE_OK) fehler("Vorbereiten", rc);
  // Exactly one statement per call: what follows may only be blanks or a semicolon.
  if (rest && QByteArray(rest).trimmed().replace(";", "").trimmed().size() > 0) {
    sqlite3_finalize(st);
    throw DatenbankFehler("Interner Fehler: mehrere SQL-Anweisungen in einem Aufruf.");
  }
  // A count mismatch is a programming error. Too few values would otherwise leave parameters
  // silently NULL.
  if (sqlite3_bind_parameter_count(st) != parameter.size()) {
    const int erwartet = sqlite3_bind_parameter_count(st);
    sqlite3_finalize(st);
    throw DatenbankFehler(QString("Interner Fehler: %1 Parameter erwartet, %2 übergeben.")
                              .arg(erwartet)
                              .arg(parameter.size()));
  }
  try {
    binden(db_, st, parameter);
    // The hold comes after binding, so only a complete statement that would write waits for the
    // check.
    vorderaenderung(st);
  } catch (...) {
    sqlite3_finalize(st);
    throw;
  }
  return st;
}

int Datenbank::ausfuehren(const QString& sql, const QVariantList& parameter) {
  sqlite3_stmt* st = vorbereiten(sql, parameter);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) fehler("Ausführen", rc);
  return sqlite3_changes(db_);
}

Abfrage Datenbank::abfrage(const QString& sql, const QVariantList& parameter) {
  // The Abfrage takes ownership of the prepared statement and finalizes it when it ends.
  return Abfrage(this, vorbereiten(sql, parameter));
}

QVariant Datenbank::wert(const QString& sql, const QVariantList& parameter) {
  Abfrage a = abfrage(sql, parameter);
  // Only the first row is read. The statement is finalized when a leaves scope.
  if (!a.naechste()) return {};
  return a.wert(0);
}

// 0 when no connection is open.
qint64 Datenbank::letzteid() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

// Accepts three whole statement forms. "create table T(F TEXT (20), ID COUNTER)" becomes CREATE
// TABLE "T" ("F" TEXT(20) COLLATE NOCASE CONSTRAINT "breite_F_20" CHECK(length("F") <= 20), "ID"
// INTEGER PRIMARY KEY AUTOINCREMENT). Bare TEXT without a width is an unknown type and throws.
QString Datenbank::jetddlUebersetzen(const QString& sql) {
  const QString s = sql.trimmed();
  static const QRegularExpression createTable(R"(^create\s+table\s+(\S+?)\s*\((.*)\)\s*;?$)",
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression createIndex(
      R"(^create\s+index\s+(\S+)\s+on\s+(\S+?)\s*\(\s*([^)]+?)\s*\)\s*;?$)",
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression alterAdd(R"(^alter\s+table\s+(\S+)\s+add\s+column\s+(\S+)\s+(.+?)\s*;?$)",
                                           QRegularExpression::CaseInsensitiveOption);
  auto feld = [](const QString& name, const QString& typ) -> QString {
    const QString t = typ.trimmed().toUpper();
    static const QRegularExpression textRe(R"(^TEXT\s*\(\s*(\d+)\s*\)$)");
    auto m = textRe.match(t);
    if (m.hasMatch()) {
      const QString n = m.captured(1);
      return QString("%1 TEXT(%2) COLLATE NOCASE CONSTRAINT %3 CHECK(length(%1) <= %2)")
          .arg(quote(name), n, quote("breite_" + name + "_" + n));
    }
    if (t == "COUNTER") return quote(name) + " INTEGER PRIMARY KEY AUTOINCREMENT";
    if (t == "DATETIME" || t == "LONG" || t == "INTEGER" || t == "SHORT" || t == "SINGLE" ||
        t == "CURRENCY")
      return quote(name) + " " + t;
    throw DatenbankFehler(QString("Unbekannter Feldtyp \"%1\" für \"%2\".").arg(typ, name));
  };
  if (auto m = createTable.match(s); m.hasMatch()) {
    QStringList teile;
    for (const QString& f : m.captured(2).split(',')) {
      const QString ft = f.trimmed();
      // The first blank separates the name from the type, so a field name cannot contain a blank.
      const int sp = ft.indexOf(QRegularExpression(R"(\s)"));
      if (sp < 0) throw DatenbankFehler("Feld ohne Typ: " + ft);
      teile << feld(ft.left(sp), ft.mid(sp + 1));
    }
    return QString("CREATE TABLE %1 (%2)").arg(quote(m.captured(1)), teile.join(", "));
  }
  if (auto m = createIndex.match(s); m.hasMatch()) {
    // Index names are global in SQLite, so they carry the table's name.
    return QString("CREATE INDEX %1 ON %2 (%3)")
        .arg(quote(m.captured(2) + "_" + m.captured(1)), quote(m.captured(2)), quote(m.captured(3)));
  }
  if (auto m = alterAdd.match(s); m.hasMatch()) {
    // An added column uses the same field rule, width check included.
    return QString("ALTER TABLE %1 ADD COLUMN %2").arg(quote(m.captured(1)), feld(m.captured(2), m.captured(3)));
  }
  throw DatenbankFehler("Nicht unterstützte Tabellendefinition: " + s);
}

void Datenbank::jetddl(const QString& sql) {
  ausfuehren(jetddlUebersetzen(sql));
  // The cache is cleared after the statement, so spalten reads the new columns.
  spaltencache_.clear();
}

bool Datenbank::tabellevorhanden(const QString& tabelle) const {
  // A table counts as absent when it has no columns. Read failures throw from spalten.
  return !spalten(tabelle).isEmpty();
}

// Returns tables in creation order (the rowid of sqlite_master) and leaves out SQLite's internal
// tables.
QStringList Datenbank::tabellen() const {
  QStringList r;
  sqlite3_stmt* st = nullptr;
  const int vorbereitet = sqlite3_prepare_v2(
      db_, "select name from sqlite_master where type='table' and name not like 'sqlite_%' order by rowid", -1, &st,
      nullptr);
  if (vorbereitet != SQLITE_OK) fehler("Tabellen", vorbereitet);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  // a list cut short (memory ran out, the file was held) would name present tables as missing
  if (rc != SQLITE_DONE) fehler("Tabellen", rc);
  return r;
}

const QVector<Spalte>& Datenbank::spalten(const QString& tabelle) const {
  const QString key = textfalten(tabelle);
  auto it = spaltencache_.find(key);
  if (it != spaltencache_.end()) return *it;
  QVector<Spalte> r;
  if (db_) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "select name, type, pk from pragma_table_info(?)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      const QByteArray t = tabelle.toUtf8();
      rc = sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
          Spalte sp;
          sp.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
          const QString decl = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
          // A non-zero pk flag makes the column Counter, whatever its declared type.
          sp.typ = typAusDeklaration(decl, sqlite3_column_int(st, 2) != 0, &sp.breite);
          r << sp;
        }
    }
    sqlite3_finalize(st);
    // A read that failed (memory ran out, the file was held, a bad page) is said as what failed: no
    // caller may take it for a table or a field that is not there.
    if (rc != SQLITE_DONE) fehler("Felder", rc);
  }
  if (r.isEmpty()) {
    static const QVector<Spalte> leer;
    return leer;  // absent tables are not cached: they may be created later
  }
  return *spaltencache_.insert(key, r);
}

// Case-blind match. The pointer lives in the cache, like the reference from spalten.
const Spalte* Datenbank::spalte(const QString& tabelle, const QString& feld) const {
  for (const Spalte& s : spalten(tabelle))
    if (s.name.compare(feld, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

bool Datenbank::spaltevorhanden(const QString& tabelle, const QString& feld) const {
  return spalte(tabelle, feld) != nullptr;
}

// Refuses with an open layer transaction or one begun elsewhere (autocommit off), with no
// connection, or for an in-memory or URI-named database. Only then is the journal mode asked.
bool Datenbank::nebenleserdarf() const {
  if (tiefe_ != 0 || !db_ || !sqlite3_get_autocommit(db_) || pfad_.isEmpty() || pfad_ == QLatin1String(":memory:") ||
      pfad_.startsWith(QLatin1String("file:")))
    return false;
  sqlite3_stmt* st = nullptr;
  bool wal = true;  // a mode that cannot be asked counts as the one that may not be read beside
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    wal = qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
  sqlite3_finalize(st);
  return !wal;
}

std::optional<std::pair<qint64, qint64>> Datenbank::rowidgrenzen(const QString& tabelle) {
  const QString t = bezeichner(tabelle);
  // The table is checked and quoted through bezeichner first. min(rowid) is NULL exactly when the
  // table has no rows.
  Abfrage g = abfrage(QStringLiteral("select (select min(rowid) from %1), (select max(rowid) from %1)").arg(t));
  if (!g.naechste() || g.wert(0).isNull()) return std::nullopt;
  return std::make_pair(g.wert(0).toLongLong(), g.wert(1).toLongLong());
}

QString Datenbank::bezeichner(const QString& tabelle) const {
  // Case-blind search that returns the schema's spelling, quoted: "t" matches a table T and gives
  // "T" in quotes.
  for (const QString& t : tabellen())
    if (t.compare(tabelle, Qt::CaseInsensitive) == 0) return quote(t);
  throw DatenbankFehler(QString("Die Tabelle \"%1\" fehlt.").arg(tabelle));
}

QString Datenbank::bezeichner(const QString& tabelle, const QString& feld) const {
  const Spalte* sp = spalte(tabelle, feld);
  if (!sp) {
    if (!tabellevorhanden(tabelle)) bezeichner(tabelle);  // names the missing table
    throw DatenbankFehler(QString("Die Tabelle \"%1\" hat kein Feld \"%2\".").arg(tabelle, feld));
  }
  return quote(sp->name);
}

QVariant Datenbank::speicherwert(const QString& tabelle, const QString& feld, const QVariant& v) const {
  const Spalte* sp = spalte(tabelle, feld);
  // A missing field throws before any conversion.
  if (!sp) throw DatenbankFehler(QString("Die Tabelle \"%1\" hat kein Feld \"%2\".").arg(tabelle, feld));
  return speicherwert(*sp, v);
}

QVariant Datenbank::speicherwert(const Spalte& spalte, const QVariant& v) {
  const Spalte* sp = &spalte;
  // Null or invalid stays NULL for every field type.
  if (!v.isValid() || v.isNull()) return {};
  switch (sp->typ) {
    case Feldtyp::Text: {
      const QString t = v.toString();
      // Width is counted in QString units and only when the column declares one.
      if (sp->breite > 0 && t.size() > sp->breite)
        throw DatenbankFehler(QString("Der Text für das Feld \"%1\" ist zu lang (höchstens %2 Zeichen).")
                                  .arg(sp->name)
                                  .arg(sp->breite));
      return t;
    }
    case Feldtyp::Datum: {
      // Blank text means no date. Any other text that datumwert cannot read throws.
      if (v.typeId() != QMetaType::QDate && v.toString().trimmed().isEmpty()) return {};
      const QVariant d = datumwert(v);
      if (d.isNull())
        throw DatenbankFehler(
            QString("\"%1\" ist kein gültiges Datum für das Feld \"%2\".").arg(v.toString(), sp->name));
      return d;
    }
    case Feldtyp::Long:
    case Feldtyp::Integer:
    case Feldtyp::Short:
    case Feldtyp::Counter: {
      bool ok = false;
      const qlonglong n = v.toLongLong(&ok);
      if (!ok) {
        // Text that is not an integer is tried as a real and rounded half away from zero: "2.5"
        // gives 3.
        const double d = v.toDouble(&ok);
        if (!ok)
          throw DatenbankFehler(QString("\"%1\" ist keine Zahl für das Feld \"%2\".").arg(v.toString(), sp->name));
        return qlonglong(std::llround(d));
      }
      // SHORT keeps the 16-bit range, so 40000 throws.
      if (sp->typ == Feldtyp::Short && (n < -32768 || n > 32767))
        throw DatenbankFehler(QString("Die Zahl %1 ist für das Feld \"%2\" zu groß.").arg(n).arg(sp->name));
      return n;
    }
    case Feldtyp::Single:
    case Feldtyp::Currency: {
      bool ok = false;
      double d = v.toDouble(&ok);
      if (!ok)
        throw DatenbankFehler(QString("\"%1\" ist keine Zahl für das Feld \"%2\".").arg(v.toString(), sp->name));
      // CURRENCY keeps four decimals: 1.23456 becomes 1.2346.
      if (sp->typ == Feldtyp::Currency) d = std::round(d * 10000.0) / 10000.0;
      return d;
    }
    case Feldtyp::Unbekannt:
      // Columns of unknown type take the value unconverted.
      return v;
  }
  return v;
}

// Each field is checked and converted in the given order. An empty list inserts the defaults. The
// returned rowid is the new ID of a COUNTER table.
qint64 Datenbank::einfuegen(const QString& tabelle, const Felder& werte) {
  if (spalten(tabelle).isEmpty()) throw DatenbankFehler(QString("Die Tabelle \"%1\" fehlt.").arg(tabelle));
  QStringList namen, platz;
  QVariantList p;
  for (const auto& [feld, wert] : werte) {
    const Spalte* sp = spalte(tabelle, feld);
    if (!sp) throw DatenbankFehler(QString("Die Tabelle \"%1\" hat kein Feld \"%2\".").arg(tabelle, feld));
    namen << quote(sp->name);
    platz << "?";
    p << speicherwert(tabelle, feld, wert);
  }
  const QString sql = namen.isEmpty()
                          ? QString("INSERT INTO %1 DEFAULT VALUES").arg(quote(tabelle))
                          : QString("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quote(tabelle), namen.join(", "), platz.join(", "));
  ausfuehren(sql, p);
  return letzteid();
}

int Datenbank::aendern(const QString& tabelle, qint64 id, const Felder& werte) {
  return aendern(tabelle, QVector<qint64>{id}, werte);
}

int Datenbank::aendern(const QString& tabelle, const QVector<qint64>& ids, const Felder& werte) {
  // With no values or no ids it returns 0 without touching the database. Rows are matched on the
  // column ID.
  if (werte.isEmpty() || ids.isEmpty()) return 0;
  QStringList sets;
  QVariantList p;
  for (const auto& [feld, wert] : werte) {
    const Spalte* sp = spalte(tabelle, feld);
    if (!sp) throw DatenbankFehler(QString("Die Tabelle \"%1\" hat kein Feld \"%2\".").arg(tabelle, feld));
    sets << quote(sp->name) + " = ?";
    p << speicherwert(tabelle, feld, wert);
  }
  const QString sql = QString("UPDATE %1 SET %2 WHERE ID").arg(quote(tabelle), sets.join(", "));
  if (ids.size() == 1) return ausfuehren(sql + " = ?", p << ids.first());
  // Blocks keep any number of rows within the engine's limit of bound values.
  constexpr int block = 500;
  int geaendert = 0;
  // 1200 ids make three statements of 500, 500 and 200 ids, each binding the SET values first. The
  // counts are summed. This is not wrapped in a transaction here.
  for (int anfang = 0; anfang < ids.size(); anfang += block) {
    const int n = std::min<int>(block, int(ids.size()) - anfang);
    QVariantList q = p;
    QStringList platz;
    for (int i = 0; i < n; ++i) {
      q << ids[anfang + i];
      platz << "?";
    }
    geaendert += ausfuehren(sql + " IN (" + platz.join(',') + ")", q);
  }
  return geaendert;
}

// The outer level takes the write reservation at once, so a busy file fails here rather than at
// the first write. Nested levels are savepoints named by depth: sp1, sp2 and so on. The depth
// rises only after success, since ausfuehren throws otherwise.
void Datenbank::beginnen() {
  if (tiefe_ == 0)
    ausfuehren("BEGIN IMMEDIATE");
  else
    ausfuehren(QString("SAVEPOINT sp%1").arg(tiefe_));
  ++tiefe_;
}

void Datenbank::bestaetigen() {
  if (tiefe_ <= 0) throw DatenbankFehler("Interner Fehler: keine offene Transaktion.");
  if (tiefe_ > 1) {
    // A savepoint that cannot be released stays open for the caller's rollback.
    ausfuehren(QString("RELEASE sp%1").arg(tiefe_ - 1));
    --tiefe_;
    return;
  }
  try {
    ausfuehren("COMMIT");
  } catch (const DatenbankFehler& e) {
    // A refused COMMIT (another program reads the file) leaves the transaction open: end it here,
    // so that nothing is kept that was not stored and later saves are not swallowed by it.
    tiefe_ = 0;
    spaltencache_.clear();
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw DatenbankFehler("Die Änderungen wurden nicht gespeichert. " + e.meldung, e.sqlitecode, e.datei);
  }
  tiefe_ = 0;
}

void Datenbank::zuruecknehmen() {
  // Without an open transaction nothing happens. The depth drops before the statement runs, so a
  // failed rollback still lowers it. The cache is cleared because undone DDL may remove columns.
  if (tiefe_ <= 0) return;
  --tiefe_;
  spaltencache_.clear();
  if (tiefe_ == 0) {
    ausfuehren("ROLLBACK");
  } else {
    ausfuehren(QString("ROLLBACK TO sp%1").arg(tiefe_));
    // ROLLBACK TO keeps the savepoint, so it is also released.
    ausfuehren(QString("RELEASE sp%1").arg(tiefe_));
  }
}

void Datenbank::kompaktkopie(const QString& ziel) {
  // Written under a temporary name and renamed only when whole and sound: a full disk leaves no
  // partial file, and a copy killed half-way leaves nothing named as the copy. The name is fixed
  // per target, so the next copy to the same place removes what a killed one left.
  const QString temp = ziel + ".teil";
  const auto aufraeumen = [&] {
    QFile::remove(temp);
    QFile::remove(temp + "-journal");
  };
  // Leftovers are removed first, since VACUUM INTO needs a target that is absent or empty.
  aufraeumen();
  try {
    // The target file name is bound as a parameter like any value.
    ausfuehren("VACUUM INTO ?", {temp});
    // The copy must be sound before anyone relies on it.
    Datenbank probe;
    // The copy is checked on a connection of its own, closed before the rename.
    probe.oeffnen(temp);
    const Pruefbefund befund = seitenpruefen(probe, "PRAGMA integrity_check");
    probe.schliessen();
    if (befund.art == Pruefbefund::Art::Ungeprueft)
      throw DatenbankFehler("Die komprimierte Kopie der Datenbank kann nicht geprüft werden. " + befund.text,
                            befund.sqlitecode, temp);
    if (befund.art == Pruefbefund::Art::Beschaedigt)
      throw DatenbankFehler("Die komprimierte Kopie der Datenbank ist fehlerhaft: " + befund.text, SQLITE_CORRUPT, temp);
    // fsync comes before rename so the data is on disk under the final name. errno is taken right
    // after fsync, before close can change it. If the rename fails, its own errno is used.
    const QByteArray t = QFile::encodeName(temp);
    const int fd = ::open(t.constData(), O_RDONLY | O_CLOEXEC);
    const bool sicher = fd >= 0 && ::fsync(fd) == 0;
    const int nummer = errno;
    if (fd >= 0) ::close(fd);
    if (!sicher || ::rename(t.constData(), QFile::encodeName(ziel).constData()) != 0)
      throw DatenbankFehler(QString("Die Kopie \"%1\" der Datenbank kann nicht geschrieben werden: %2")
                                .arg(QDir::toNativeSeparators(ziel), schreibfehlergrund(sicher ? errno : nummer)),
                            SQLITE_IOERR, ziel);
  } catch (...) {
    // On any failure the temporary file and its journal are removed and the error is rethrown.
    // ziel itself is never touched.
    aufraeumen();
    throw;
  }
}

// ---------------------------------------------------------------- the page check and the hold

void Datenbank::schreibenanhalten(std::function<void()> bisgeprueft) { anhalt_ = std::move(bisgeprueft); }

// Passes without waiting when there is no hold, no statement, a read-only statement or a BEGIN.
// The function is copied because the wait may replace anhalt_ through schreibsperre or
// schreibenanhalten. If the wait throws, the hold stays set and the next write calls it again.
void Datenbank::vorderaenderung(sqlite3_stmt* st) {
  if (!anhalt_ || !st || sqlite3_stmt_readonly(st)) return;
  // BEGIN IMMEDIATE only reserves the file: the daily start's status transaction stays quick.
  const QByteArray sql = QByteArray(sqlite3_sql(st)).trimmed();
  if (sql.left(5).compare("BEGIN", Qt::CaseInsensitive) == 0) return;
  // Called once; the hold stands while it waits (a copy runs, for the wait may end the hold itself).
  const std::function<void()> warten = anhalt_;
  warten();
  anhalt_ = nullptr;
}

// False when no connection is open. Otherwise it is the engine's flag for the main database.
bool Datenbank::nurlesbar() const { return db_ && sqlite3_db_readonly(db_, "main") != 0; }

Pruefbefund seitenpruefen(Datenbank& db, const QString& pragma) {
  // Passes the raw handle and the path as they were opened.
  return pruefungBeurteilen(pruefungLaufen(db.handle(), pragma.toUtf8().constData()), db.pfad());
}

}  // namespace ebrix
