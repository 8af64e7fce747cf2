#include "platform/datenbank.h"

#include "platform/textdatei.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <functional>
#include <vector>
#include <cmath>

namespace ebrix {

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

QString quote(const QString& ident) {
  QString s = ident;
  s.replace('"', "\"\"");
  return '"' + s + '"';
}

void foldFunktion(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const QByteArray out = textfalten(QString::fromUtf8(t)).toUtf8();
  sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void binden(sqlite3* db, sqlite3_stmt* st, const QVariantList& parameter) {
  for (int i = 0; i < parameter.size(); ++i) {
    const int rc = wertbinden(st, i + 1, parameter[i]);
    if (rc != SQLITE_OK)
      throw DatenbankFehler(QString("Datenbankfehler beim Binden eines Wertes: %1")
                                .arg(QString::fromUtf8(sqlite3_errmsg(db))),
                            rc);
  }
}

bool speichermangel(int rc) { return (rc & 0xff) == SQLITE_NOMEM || rc == SQLITE_IOERR_NOMEM; }

// The file layer every connection of the program opens its file through (below): its name.
const char* dateischicht();

// An opening that failed: the code for support, and what it means where that is the farmer's to know.
QString oeffnungsfehler(const QString& pfad, int rc) {
  const QString satz = QString("Die Datenbank \"%1\" kann nicht geöffnet werden.").arg(pfad);
  if (speichermangel(rc)) return satz + " " + fehlergrund(rc);
  return satz + QString(" (Fehlercode %1)").arg(rc & 0xff);
}

}  // namespace

QString fehlermeldung(int rc, const QString& roh) {
  static const QRegularExpression re(R"(CHECK constraint failed: breite_(.+)_(\d+))");
  auto m = re.match(roh);
  if (m.hasMatch())
    return QString("Der Text für das Feld \"%1\" ist zu lang (höchstens %2 Zeichen).")
        .arg(m.captured(1), m.captured(2));
  QString satz;
  // a read that found no memory for its buffer is short of memory, not a failing disk
  const int art = rc == SQLITE_IOERR_NOMEM ? SQLITE_NOMEM : rc & 0xff;
  switch (art) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      satz = "Die Datenbank ist gerade von einem anderen Programm gesperrt. Bitte schließen Sie das andere "
             "Programm und versuchen Sie es noch einmal.";
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      satz = "Die Datenbank ist schreibgeschützt, es kann nichts gespeichert werden.";
      break;
    case SQLITE_IOERR: satz = "Beim Lesen oder Schreiben der Datenbank hat der Datenträger einen Fehler gemeldet."; break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: satz = "Die Datenbankdatei ist beschädigt."; break;
    case SQLITE_FULL: satz = "Der Datenträger der Datenbank ist voll."; break;
    case SQLITE_CANTOPEN: satz = "Die Datenbankdatei kann nicht geöffnet werden."; break;
    case SQLITE_TOOBIG: satz = "Der Wert ist zu groß für die Datenbank."; break;
    case SQLITE_CONSTRAINT: satz = "Der Eintrag verstößt gegen eine Regel der Datenbank."; break;
    case SQLITE_NOMEM: satz = "Der Arbeitsspeicher reicht nicht aus."; break;
    case SQLITE_INTERRUPT: satz = "Der Vorgang wurde abgebrochen."; break;
    default: return "Datenbankfehler: " + roh;
  }
  return satz + QString(" (Fehlercode %1)").arg(art);
}

QString textfalten(const QString& s) { return s.toCaseFolded(); }

QString dateifalten(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  return r;
}

bool dateigleich(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x != y && !(x < 128 && y < 128 && dateifalten(char(x)) == dateifalten(char(y)))) return false;
  }
  return true;
}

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

QString datumausiso(const QVariant& iso) {
  if (!iso.isValid() || iso.isNull()) return {};
  const QString t = iso.toString();
  if (t.isEmpty()) return {};
  // Stored dates are always yyyy-mm-dd (written by this layer): swap the parts without parsing,
  // which the main list does hundreds of thousands of times.
  if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-') {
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
  o.st_ = nullptr;
}

Abfrage& Abfrage::operator=(Abfrage&& o) noexcept {
  if (this != &o) {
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

bool Abfrage::naechste() {
  if (!st_) return false;
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_->fehler("Lesen", rc);
}

int Abfrage::spaltenanzahl() const { return namen_.size(); }
QString Abfrage::spaltenname(int i) const { return namen_.value(i); }

int Abfrage::spaltenindex(const QString& name) const {
  for (int i = 0; i < namen_.size(); ++i)
    if (namen_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool Abfrage::istdatum(int i) const { return feldtyp(i) == Feldtyp::Datum; }

Feldtyp Abfrage::feldtyp(int i) const { return i >= 0 && i < typen_.size() ? typen_[i] : Feldtyp::Unbekannt; }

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

QVariant Abfrage::wert(const QString& name) const {
  const int i = spaltenindex(name);
  if (i < 0) throw DatenbankFehler(QString("Unbekanntes Feld \"%1\" in der Abfrage.").arg(name));
  return wert(i);
}

// ---------------------------------------------------------------- Datenbank

Datenbank::Datenbank() = default;

Datenbank::~Datenbank() { schliessen(); }

void Datenbank::oeffnen(const QString& pfad) {
  schliessen();
  sqlite3* h = nullptr;
  const int rc = sqlite3_open_v2(pfad.toUtf8().constData(), &h,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, dateischicht());
  if (rc != SQLITE_OK) {
    if (h) sqlite3_close(h);
    throw DatenbankFehler(oeffnungsfehler(pfad, rc), rc);
  }
  // One thread uses a connection (NOMUTEX above): no lock around every read of a cell.
  db_ = h;
  pfad_ = pfad;
  sqlite3_busy_timeout(db_, 5000);
  sqlite3_create_function_v2(db_, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldFunktion,
                             nullptr, nullptr, nullptr);
  sqlite3_exec(db_, "PRAGMA foreign_keys=OFF; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;",
               nullptr, nullptr, nullptr);
  // A file that is no database at all is refused here, not at the first query.
  const int lesbar = sqlite3_exec(db_, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
  if (lesbar != SQLITE_OK) {
    schliessen();
    // A file another program holds is no foreign file: say which it is.
    if ((lesbar & 0xff) == SQLITE_BUSY || (lesbar & 0xff) == SQLITE_LOCKED)
      throw DatenbankFehler(fehlermeldung(lesbar, QString()), lesbar);
    // nor is one read while memory ran out
    if (speichermangel(lesbar)) throw DatenbankFehler(oeffnungsfehler(pfad, lesbar), lesbar);
    throw DatenbankFehler(QString("Die Datei \"%1\" ist keine lesbare Datenbank. (Fehlercode %2)").arg(pfad).arg(lesbar & 0xff),
                          lesbar);
  }
}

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

void Datenbank::schreibsperre(const QString& grund) {
  if (!db_) return;
  anhalt_ = nullptr;
  sperrgrund_ = grund;
  // The engine itself refuses every change of the file from here on, whatever statement tries it.
  sqlite3_exec(db_, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
}

void Datenbank::fehler(const QString& was, int rc) const {
  const QString roh = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString("keine Verbindung");
  Q_UNUSED(was);
  if (!sperrgrund_.isEmpty() && (rc & 0xff) == SQLITE_READONLY) throw DatenbankFehler(sperrgrund_, rc);
  throw DatenbankFehler(fehlermeldung(rc, roh), rc);
}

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
  if (sqlite3_bind_parameter_count(st) != parameter.size()) {
    const int erwartet = sqlite3_bind_parameter_count(st);
    sqlite3_finalize(st);
    throw DatenbankFehler(QString("Interner Fehler: %1 Parameter erwartet, %2 übergeben.")
                              .arg(erwartet)
                              .arg(parameter.size()));
  }
  try {
    binden(db_, st, parameter);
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
  return Abfrage(this, vorbereiten(sql, parameter));
}

QVariant Datenbank::wert(const QString& sql, const QVariantList& parameter) {
  Abfrage a = abfrage(sql, parameter);
  if (!a.naechste()) return {};
  return a.wert(0);
}

qint64 Datenbank::letzteid() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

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
    return QString("ALTER TABLE %1 ADD COLUMN %2").arg(quote(m.captured(1)), feld(m.captured(2), m.captured(3)));
  }
  throw DatenbankFehler("Nicht unterstützte Tabellendefinition: " + s);
}

void Datenbank::jetddl(const QString& sql) {
  ausfuehren(jetddlUebersetzen(sql));
  spaltencache_.clear();
}

bool Datenbank::tabellevorhanden(const QString& tabelle) const {
  return !spalten(tabelle).isEmpty();
}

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

const Spalte* Datenbank::spalte(const QString& tabelle, const QString& feld) const {
  for (const Spalte& s : spalten(tabelle))
    if (s.name.compare(feld, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

bool Datenbank::spaltevorhanden(const QString& tabelle, const QString& feld) const {
  return spalte(tabelle, feld) != nullptr;
}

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
  Abfrage g = abfrage(QStringLiteral("select (select min(rowid) from %1), (select max(rowid) from %1)").arg(t));
  if (!g.naechste() || g.wert(0).isNull()) return std::nullopt;
  return std::make_pair(g.wert(0).toLongLong(), g.wert(1).toLongLong());
}

QString Datenbank::bezeichner(const QString& tabelle) const {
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
  if (!sp) throw DatenbankFehler(QString("Die Tabelle \"%1\" hat kein Feld \"%2\".").arg(tabelle, feld));
  return speicherwert(*sp, v);
}

QVariant Datenbank::speicherwert(const Spalte& spalte, const QVariant& v) {
  const Spalte* sp = &spalte;
  if (!v.isValid() || v.isNull()) return {};
  switch (sp->typ) {
    case Feldtyp::Text: {
      const QString t = v.toString();
      if (sp->breite > 0 && t.size() > sp->breite)
        throw DatenbankFehler(QString("Der Text für das Feld \"%1\" ist zu lang (höchstens %2 Zeichen).")
                                  .arg(sp->name)
                                  .arg(sp->breite));
      return t;
    }
    case Feldtyp::Datum: {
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
        const double d = v.toDouble(&ok);
        if (!ok)
          throw DatenbankFehler(QString("\"%1\" ist keine Zahl für das Feld \"%2\".").arg(v.toString(), sp->name));
        return qlonglong(std::llround(d));
      }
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
      if (sp->typ == Feldtyp::Currency) d = std::round(d * 10000.0) / 10000.0;
      return d;
    }
    case Feldtyp::Unbekannt:
      return v;
  }
  return v;
}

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
    throw DatenbankFehler("Die Änderungen wurden nicht gespeichert. " + e.meldung, e.sqlitecode);
  }
  tiefe_ = 0;
}

void Datenbank::zuruecknehmen() {
  if (tiefe_ <= 0) return;
  --tiefe_;
  spaltencache_.clear();
  if (tiefe_ == 0) {
    ausfuehren("ROLLBACK");
  } else {
    ausfuehren(QString("ROLLBACK TO sp%1").arg(tiefe_));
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
  aufraeumen();
  try {
    ausfuehren("VACUUM INTO ?", {temp});
    // The copy must be sound before anyone relies on it.
    Datenbank probe;
    probe.oeffnen(temp);
    const Pruefbefund befund = seitenpruefen(probe, "PRAGMA integrity_check");
    probe.schliessen();
    if (befund.art == Pruefbefund::Art::Ungeprueft)
      throw DatenbankFehler("Die komprimierte Kopie der Datenbank kann nicht geprüft werden. " + befund.text,
                            befund.sqlitecode);
    if (befund.art == Pruefbefund::Art::Beschaedigt)
      throw DatenbankFehler("Die komprimierte Kopie der Datenbank ist fehlerhaft: " + befund.text, SQLITE_CORRUPT);
    const QByteArray t = QFile::encodeName(temp);
    const int fd = ::open(t.constData(), O_RDONLY | O_CLOEXEC);
    const bool sicher = fd >= 0 && ::fsync(fd) == 0;
    const int nummer = errno;
    if (fd >= 0) ::close(fd);
    if (!sicher || ::rename(t.constData(), QFile::encodeName(ziel).constData()) != 0)
      throw DatenbankFehler(QString("Die Kopie \"%1\" der Datenbank kann nicht geschrieben werden: %2")
                                .arg(QDir::toNativeSeparators(ziel), schreibfehlergrund(sicher ? errno : nummer)),
                            SQLITE_IOERR);
  } catch (...) {
    aufraeumen();
    throw;
  }
}

// ---------------------------------------------------------------- the page check and the hold

void Datenbank::schreibenanhalten(std::function<void()> bisgeprueft) { anhalt_ = std::move(bisgeprueft); }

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

bool Datenbank::nurlesbar() const { return db_ && sqlite3_db_readonly(db_, "main") != 0; }

bool schadenscode(int sqlitecode) {
  if (sqlitecode == SQLITE_IOERR_NOMEM) return false;  // no memory for the read, the disk said nothing
  const int art = sqlitecode & 0xff;
  return art == SQLITE_CORRUPT || art == SQLITE_NOTADB || art == SQLITE_IOERR;
}

QString fehlergrund(int sqlitecode) { return fehlermeldung(sqlitecode, QString::fromUtf8(sqlite3_errstr(sqlitecode))); }

namespace {

// The number right after marke in a check's row ("error code=7", "failed to get page 33"), -1 when
// there is none. Read by hand: a pattern engine short of memory answers "no match", and a row that
// says memory ran out would read as damage.
qint64 zahlNachMarke(const QString& zeile, QLatin1String marke) {
  const qsizetype i = zeile.indexOf(marke);
  if (i < 0) return -1;
  qint64 zahl = -1;
  for (qsizetype j = i + marke.size(); j < zeile.size() && zeile[j] >= u'0' && zeile[j] <= u'9' && zahl < 1'000'000'000'000;
       ++j)
    zahl = std::max<qint64>(zahl, 0) * 10 + (zeile[j].unicode() - u'0');
  return zahl;
}

// Findings about the file as a whole that a check which left pages unread writes about the pages it
// never reached: every page below an unread one is "never used", its parent's depth "differs".
bool folgebefund(const QString& zeile) {
  return zeile.endsWith(QLatin1String(" is never used")) || zeile.endsWith(QLatin1String(": never used")) ||
         zeile.endsWith(QLatin1String("Child page depth differs"));
}

}  // namespace

Pruefbefund pruefbefund(const QStringList& zeilen, int endcode, const Pruefspur& spur,
                        const std::function<int(qint64 seite)>& seitelesen) {
  enum class Art { Schaden, Folge, Ungeholt };
  struct Befund {
    QString text;
    Art art;
    qint64 seite;  // Ungeholt: the page the engine could not get
  };
  QVector<Befund> befunde;
  int ungeprueft = 0;
  // Memory ran out in this check: the page cache found no room, a row or the statement said so.
  bool speicher = spur.speichermangel || speichermangel(endcode);
  bool gesund = false;
  for (const QString& zeile : zeilen)
    for (const QString& teil : zeile.split(u'\n', Qt::SkipEmptyParts)) {
      const QString t = teil.trimmed();
      if (t == QLatin1String("ok")) {
        gesund = true;
        continue;
      }
      // the heading of a database's findings ("*** in database main ***") is no finding
      if (t.isEmpty() || (t.startsWith(QLatin1String("*** in database ")) && t.endsWith(QLatin1String(" ***"))))
        continue;
      const qint64 code = zahlNachMarke(t, QLatin1String("error code="));
      if (code >= 0 && !schadenscode(int(code))) {
        if (ungeprueft == 0) ungeprueft = int(code);
        speicher = speicher || speichermangel(int(code));
        continue;
      }
      const qint64 seite = code < 0 ? zahlNachMarke(t, QLatin1String("failed to get page ")) : -1;
      befunde.append({t, seite >= 0 ? Art::Ungeholt : code < 0 && folgebefund(t) ? Art::Folge : Art::Schaden, seite});
    }
  // A page of the free list or of a row's overflow the engine could not get has no code in its row: it
  // is no damage only when memory ran out in this check, the disk refused none of its reads, and the
  // disk gives the page to the program itself. Any other way it counts as the failed read it may be.
  for (Befund& b : befunde) {
    if (b.art != Art::Ungeholt) continue;
    const int grund = !speicher || spur.lesefehler ? SQLITE_IOERR_READ : seitelesen ? seitelesen(b.seite) : SQLITE_OK;
    if (schadenscode(grund)) {
      b.art = Art::Schaden;
      continue;
    }
    if (ungeprueft == 0) ungeprueft = grund == SQLITE_OK ? SQLITE_NOMEM : grund;
  }
  const bool misslungen = endcode != 0 && endcode != SQLITE_ROW && endcode != SQLITE_DONE;
  // Of several findings any damage counts; what only follows from pages left unread is none.
  QStringList schaden;
  for (const Befund& b : befunde)
    if (b.art == Art::Schaden || (b.art == Art::Folge && ungeprueft == 0)) schaden << b.text;
  if (!schaden.isEmpty()) return {Pruefbefund::Art::Beschaedigt, SQLITE_CORRUPT, schaden.join(u'\n')};
  if (misslungen && schadenscode(endcode)) return {Pruefbefund::Art::Beschaedigt, endcode, fehlergrund(endcode)};
  if (ungeprueft != 0) return {Pruefbefund::Art::Ungeprueft, ungeprueft, fehlergrund(ungeprueft)};
  if (misslungen) return {Pruefbefund::Art::Ungeprueft, endcode, fehlergrund(endcode)};
  // a check that answered nothing has not said the file is sound
  if (!gesund) return {Pruefbefund::Art::Ungeprueft, SQLITE_ERROR, fehlergrund(SQLITE_ERROR)};
  return {};
}

int seiteDirektLesen(const QString& pfad, qint64 seite) {
  const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return SQLITE_CANTOPEN;  // nothing is known of the page then, nor against it
  const auto lesen = [fd](void* wohin, size_t n, qint64 versatz) {
    ssize_t r;
    do r = ::pread(fd, wohin, n, off_t(versatz));
    while (r < 0 && errno == EINTR);
    return r;
  };
  const int ergebnis = [&] {
    unsigned char kopf[100];
    const ssize_t k = lesen(kopf, sizeof kopf, 0);
    if (k < 0) return SQLITE_IOERR_READ;
    if (k < qint64(sizeof kopf)) return SQLITE_NOTADB;
    const qint64 groesse = kopf[16] == 0 && kopf[17] == 1 ? 65536 : qint64(kopf[16]) << 8 | kopf[17];
    if (groesse < 512 || (groesse & (groesse - 1)) != 0) return SQLITE_NOTADB;
    // no page 0, and the page of the locking bytes holds none of the file's data
    if (seite < 1 || seite == 0x40000000 / groesse + 1) return SQLITE_CORRUPT;
    char puffer[4096];
    for (qint64 gelesen = 0; gelesen < groesse;) {
      const ssize_t r = lesen(puffer, size_t(std::min<qint64>(sizeof puffer, groesse - gelesen)),
                              (seite - 1) * groesse + gelesen);
      if (r < 0) return SQLITE_IOERR_READ;
      if (r == 0) break;  // past the end the engine reads zeros
      gelesen += r;
    }
    return SQLITE_OK;
  }();
  ::close(fd);
  return ergebnis;
}

namespace {

thread_local Pruefspur* laufendeSpur = nullptr;  // the check running on this thread, for the layers below

// What a check pragma on h answered (its rows, how its statement ended) and what the file layer and the
// page cache noted for it meanwhile: all the program's checks run their pragma here.
struct Pruefergebnis {
  QStringList zeilen;
  int endcode = 0;
  Pruefspur spur;
};
// A test's probe right before every check's pragma (pruefbeginnSetzen).
std::function<void()>& pruefbeginn() {
  static std::function<void()> b;
  return b;
}

Pruefergebnis pruefungLaufen(sqlite3* h, const char* pragma) {
  if (pruefbeginn()) pruefbeginn()();
  Pruefergebnis r;
  struct Spur {
    explicit Spur(Pruefspur& s) { laufendeSpur = &s; }
    ~Spur() { laufendeSpur = nullptr; }
    Spur(const Spur&) = delete;
    Spur& operator=(const Spur&) = delete;
  } spur(r.spur);
  sqlite3_stmt* st = nullptr;
  r.endcode = sqlite3_prepare_v2(h, pragma, -1, &st, nullptr);
  if (r.endcode == SQLITE_OK)
    while ((r.endcode = sqlite3_step(st)) == SQLITE_ROW)
      r.zeilen << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return r;
}

Pruefbefund beurteilen(const Pruefergebnis& e, const QString& pfad) {
  return pruefbefund(e.zeilen, e.endcode, e.spur, [&pfad](qint64 seite) { return seiteDirektLesen(pfad, seite); });
}

// The engine's own page cache, told before the engine starts (before main): a page it has no room for is
// noted for the check running on the thread, the one sign the engine gives that memory ran out at a page
// of the free list or of a row's overflow.
sqlite3_pcache_methods2 eigenerSeitenspeicher{};
[[maybe_unused]] const bool seitenspeicherMeldet = [] {
  if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &eigenerSeitenspeicher) != SQLITE_OK) return false;
  sqlite3_pcache_methods2 m = eigenerSeitenspeicher;
  m.xCreate = [](int groesse, int extra, int frei) {
    sqlite3_pcache* c = eigenerSeitenspeicher.xCreate(groesse, extra, frei);
    if (!c && laufendeSpur) laufendeSpur->speichermangel = true;
    return c;
  };
  m.xFetch = [](sqlite3_pcache* c, unsigned seite, int anlegen) {
    sqlite3_pcache_page* p = eigenerSeitenspeicher.xFetch(c, seite, anlegen);
    // told to make room whatever it takes (2), the cache gives no page only when memory ran out
    if (!p && anlegen == 2 && laufendeSpur) laufendeSpur->speichermangel = true;
    return p;
  };
  return sqlite3_config(SQLITE_CONFIG_PCACHE2, &m) == SQLITE_OK;
}();

}  // namespace

Pruefbefund seitenpruefen(Datenbank& db, const QString& pragma) {
  return beurteilen(pruefungLaufen(db.handle(), pragma.toUtf8().constData()), db.pfad());
}

namespace {

// Every connection of the program opens its file through this layer over the system's own file access
// (the one in use when the file is opened): it counts the pages a check reads (the check's progress),
// notes a read the disk refused for the check running on the thread, and lets a test slow a check's
// every read down as a slow disk would.
std::function<void()>& seitenbremse() {
  static std::function<void()> b;
  return b;
}

// the system's own: this layer is never the default
sqlite3_vfs* grunddateisystem() { return sqlite3_vfs_find(nullptr); }
thread_local Seitenpruefer::Zaehlung* oeffnenderZaehler = nullptr;  // the check opening its connection

struct Zaehldatei {
  sqlite3_file basis;
  Seitenpruefer::Zaehlung* gelesen;  // null for a file other than a check's database
  sqlite3_file* echt;                // the system's own file, as large as its layer asks
};
Zaehldatei* zd(sqlite3_file* f) { return reinterpret_cast<Zaehldatei*>(f); }
const sqlite3_io_methods* em(sqlite3_file* f) { return zd(f)->echt->pMethods; }

const sqlite3_io_methods zaehlmethoden = {
    3,
    [](sqlite3_file* f) {
      const int rc = em(f)->xClose(zd(f)->echt);
      std::free(zd(f)->echt);
      return rc;
    },
    [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
      if (zd(f)->gelesen && seitenbremse()) seitenbremse()();
      const int rc = em(f)->xRead(zd(f)->echt, p, n, o);
      if (zd(f)->gelesen) zd(f)->gelesen->gelesenhaben(p, n, o, rc == SQLITE_OK);
      // past the end a read comes short, filled with zeros: the disk refused nothing then
      if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ && schadenscode(rc) && laufendeSpur)
        laufendeSpur->lesefehler = true;
      return rc;
    },
    [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) { return em(f)->xWrite(zd(f)->echt, p, n, o); },
    [](sqlite3_file* f, sqlite3_int64 n) { return em(f)->xTruncate(zd(f)->echt, n); },
    [](sqlite3_file* f, int a) { return em(f)->xSync(zd(f)->echt, a); },
    [](sqlite3_file* f, sqlite3_int64* n) { return em(f)->xFileSize(zd(f)->echt, n); },
    [](sqlite3_file* f, int a) { return em(f)->xLock(zd(f)->echt, a); },
    [](sqlite3_file* f, int a) { return em(f)->xUnlock(zd(f)->echt, a); },
    [](sqlite3_file* f, int* r) { return em(f)->xCheckReservedLock(zd(f)->echt, r); },
    [](sqlite3_file* f, int op, void* a) { return em(f)->xFileControl(zd(f)->echt, op, a); },
    [](sqlite3_file* f) { return em(f)->xSectorSize(zd(f)->echt); },
    [](sqlite3_file* f) { return em(f)->xDeviceCharacteristics(zd(f)->echt); },
    [](sqlite3_file* f, int i, int n, int b, void volatile** p) {
      return em(f)->iVersion >= 2 ? em(f)->xShmMap(zd(f)->echt, i, n, b, p) : SQLITE_IOERR;
    },
    [](sqlite3_file* f, int o, int n, int fl) {
      return em(f)->iVersion >= 2 ? em(f)->xShmLock(zd(f)->echt, o, n, fl) : SQLITE_IOERR;
    },
    [](sqlite3_file* f) {
      if (em(f)->iVersion >= 2) em(f)->xShmBarrier(zd(f)->echt);
    },
    [](sqlite3_file* f, int d) { return em(f)->iVersion >= 2 ? em(f)->xShmUnmap(zd(f)->echt, d) : SQLITE_OK; },
    // no memory mapping: every page comes through xRead and is counted
    [](sqlite3_file*, sqlite3_int64, int, void** p) {
      *p = nullptr;
      return SQLITE_OK;
    },
    [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
};

const char* const dateischichtname = "ebrix-seitenpruefung";

const char* dateischicht() {
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    static sqlite3_vfs v = *grunddateisystem();
    v.pNext = nullptr;
    v.zName = dateischichtname;
    v.szOsFile = int(sizeof(Zaehldatei));
    v.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* aus) {
      f->pMethods = nullptr;
      sqlite3_vfs* g = grunddateisystem();
      auto* echt = static_cast<sqlite3_file*>(std::calloc(1, size_t(g->szOsFile)));
      if (!echt) return SQLITE_NOMEM;
      const int rc = g->xOpen(g, name, echt, flags, aus);
      if (rc != SQLITE_OK) {
        if (echt->pMethods) echt->pMethods->xClose(echt);
        std::free(echt);
        return rc;
      }
      zd(f)->echt = echt;
      zd(f)->gelesen = (flags & SQLITE_OPEN_MAIN_DB) ? oeffnenderZaehler : nullptr;
      f->pMethods = &zaehlmethoden;
      return rc;
    };
    // the rest is the system's own, called with its own object
    v.xDelete = [](sqlite3_vfs*, const char* n, int s) { return grunddateisystem()->xDelete(grunddateisystem(), n, s); };
    v.xAccess = [](sqlite3_vfs*, const char* n, int a, int* r) {
      return grunddateisystem()->xAccess(grunddateisystem(), n, a, r);
    };
    v.xFullPathname = [](sqlite3_vfs*, const char* n, int g, char* a) {
      return grunddateisystem()->xFullPathname(grunddateisystem(), n, g, a);
    };
    v.xDlOpen = [](sqlite3_vfs*, const char* n) { return grunddateisystem()->xDlOpen(grunddateisystem(), n); };
    v.xDlError = [](sqlite3_vfs*, int n, char* a) { grunddateisystem()->xDlError(grunddateisystem(), n, a); };
    v.xDlSym = [](sqlite3_vfs*, void* h, const char* n) { return grunddateisystem()->xDlSym(grunddateisystem(), h, n); };
    v.xDlClose = [](sqlite3_vfs*, void* h) { grunddateisystem()->xDlClose(grunddateisystem(), h); };
    v.xRandomness = [](sqlite3_vfs*, int n, char* a) { return grunddateisystem()->xRandomness(grunddateisystem(), n, a); };
    v.xSleep = [](sqlite3_vfs*, int n) { return grunddateisystem()->xSleep(grunddateisystem(), n); };
    v.xCurrentTime = [](sqlite3_vfs*, double* t) { return grunddateisystem()->xCurrentTime(grunddateisystem(), t); };
    v.xGetLastError = [](sqlite3_vfs*, int n, char* a) {
      return grunddateisystem()->xGetLastError(grunddateisystem(), n, a);
    };
    v.iVersion = 2;
    v.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
      sqlite3_vfs* g = grunddateisystem();
      if (g->iVersion >= 2 && g->xCurrentTimeInt64) return g->xCurrentTimeInt64(g, t);
      double tage = 0;
      const int rc = g->xCurrentTime(g, &tage);
      *t = sqlite3_int64(tage * 86400000.0);
      return rc;
    };
    sqlite3_vfs_register(&v, 0);
  });
  return dateischichtname;
}

}  // namespace

void seitenpruefbremseSetzen(std::function<void()> jeseite) { seitenbremse() = std::move(jeseite); }
void pruefbeginnSetzen(std::function<void()> probe) { pruefbeginn() = std::move(probe); }

void Seitenpruefer::Zaehlung::anfangen(int groesse, qint64 seiten) {
  seitengroesse = groesse;
  gesehen.assign(size_t(std::max<qint64>(0, seiten)), 0);
  gelesen = 0;
  erstmals = 0;
  tabellenseiten = 0;
}

void Seitenpruefer::Zaehlung::gelesenhaben(const void* daten, int n, qint64 versatz, bool ok) {
  gelesen.fetch_add(1, std::memory_order_relaxed);
  if (!ok || seitengroesse <= 0 || n != seitengroesse || versatz % seitengroesse != 0) return;
  const qint64 seite = versatz / seitengroesse;
  if (seite >= qint64(gesehen.size()) || gesehen[size_t(seite)]) return;
  gesehen[size_t(seite)] = 1;
  // the kind of a tree's page (its header follows the file's header on the first page): 5 and 13 a table's
  const unsigned char art = static_cast<const unsigned char*>(daten)[seite == 0 ? 100 : 0];
  if (art == 0x05 || art == 0x0D) tabellenseiten.fetch_add(1, std::memory_order_relaxed);
  erstmals.fetch_add(1, std::memory_order_relaxed);
}

int Seitenpruefer::prozent() const {
  if (seiten_.load() <= 0) return 0;
  // every page but the free list's leaves, which the check counts without reading them
  const qint64 n = std::max<qint64>(1, seiten_.load() - ungelesen_.load());
  const qint64 k = zaehlung_.gelesen.load(std::memory_order_relaxed);
  // The check reads those pages once and then every table's rows for their constraints: where they
  // are more than its cache holds, the tables' pages a second time. Those are the table pages seen
  // so far and, until every page has been read, each unread page that may yet be one.
  qint64 zweitens = 0;
  if (nachlesen_)
    zweitens = zaehlung_.tabellenseiten.load(std::memory_order_relaxed) +
               std::max<qint64>(0, n - zaehlung_.erstmals.load(std::memory_order_relaxed));
  const qint64 erwartet = n + zweitens;
  // a check that reads more than expected still moves, ever more slowly, and ends before 100
  const qint64 rest = std::max(erwartet - k, std::max<qint64>(1, erwartet / 50));
  const int p = int(std::min<qint64>(99, k * 100 / (k + rest)));
  int alt = gezeigt_.load();
  while (p > alt && !gezeigt_.compare_exchange_weak(alt, p)) {
  }
  return std::max(alt, p);
}

Seitenpruefer::Befund Seitenpruefer::pruefen(const QString& pfad) {
  const char* schicht = dateischicht();
  seiten_ = 0;
  ungelesen_ = 0;
  gezeigt_ = 0;
  grund_.clear();
  zaehlung_.anfangen(0, 0);
  sqlite3* h = nullptr;
  oeffnenderZaehler = &zaehlung_;
  const int offen =
      sqlite3_open_v2(pfad.toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, schicht);
  oeffnenderZaehler = nullptr;
  if (offen != SQLITE_OK) {
    sqlite3_close_v2(h);
    grund_ = fehlergrund(offen);
    return Befund::Offen;
  }
  // Waits as the main connection does while a write of the program holds the file.
  sqlite3_busy_timeout(h, 5000);
  {
    std::lock_guard<std::mutex> l(sperre_);
    verbindung_ = h;
  }
  Pruefergebnis ergebnis;
  ergebnis.endcode = SQLITE_INTERRUPT;
  if (!abbruch_) {
    const auto zahl = [h](const char* pragma) {
      sqlite3_stmt* a = nullptr;
      qint64 z = 0;
      if (sqlite3_prepare_v2(h, pragma, -1, &a, nullptr) == SQLITE_OK && sqlite3_step(a) == SQLITE_ROW)
        z = sqlite3_column_int64(a, 0);
      sqlite3_finalize(a);
      return z;
    };
    const qint64 seiten = zahl("PRAGMA page_count"), groesse = zahl("PRAGMA page_size");
    const qint64 cache = zahl("PRAGMA cache_size");  // pages, or KiB when negative
    // The check reads the free list's trunk pages, never their leaves; the engine puts at most a
    // quarter of a page less eight leaves on a trunk.
    const qint64 frei = zahl("PRAGMA freelist_count"), jestamm = std::max<qint64>(2, groesse / 4 - 7);
    ungelesen_ = frei - (frei + jestamm - 1) / jestamm;
    nachlesen_ = groesse > 0 && seiten - ungelesen_ > (cache >= 0 ? cache : -cache * 1024 / groesse);
    zaehlung_.anfangen(int(groesse), seiten);
    seiten_ = seiten;
    ergebnis = pruefungLaufen(h, "PRAGMA quick_check(1)");
  }
  {
    std::lock_guard<std::mutex> l(sperre_);
    verbindung_ = nullptr;
  }
  sqlite3_close_v2(h);
  if (abbruch_) return Befund::Offen;
  // Only damage counts: a check kept waiting or short of memory says why it could not end.
  const Pruefbefund befund = beurteilen(ergebnis, pfad);
  if (befund.art == Pruefbefund::Art::Beschaedigt) return Befund::Beschaedigt;
  if (befund.art == Pruefbefund::Art::Gesund) return Befund::Gesund;
  grund_ = befund.text;
  return Befund::Offen;
}

void Seitenpruefer::abbrechen() {
  abbruch_ = true;
  std::lock_guard<std::mutex> l(sperre_);
  if (verbindung_) sqlite3_interrupt(verbindung_);
}

}  // namespace ebrix
