/*
 * Wraps one prepared SQLite statement. The constructor prepares the text, refuses a second
 * statement and hands the statement to the database's vorderaenderung, finalizing it itself on
 * either refusal. Binds are checked by pruefen, and step failures go to fehler, which prefers the
 * file's own write-lock reason. Moves hand the statement over, so only one object finalizes it.
 */
#include "platform/anweisung.h"

#include <sqlite3.h>

#include <QDate>

namespace ebrix {

Anweisung::Anweisung(Datenbank& db, std::string_view sql) : db_(db.handle()), quelle_(&db) {
  if (!db_) throw DatenbankFehler("Die Datenbank ist nicht geöffnet.");
  // sqlite3_prepare_v2 compiles only the first statement and leaves rest at what follows it.
  const char* rest = nullptr;
  if (const int rc = sqlite3_prepare_v2(db_, sql.data(), int(sql.size()), &st_, &rest); rc != SQLITE_OK) fehler(rc);
  // Exactly one statement, as the layer runs them.
  for (; rest && rest < sql.data() + sql.size(); ++rest) {
    // Example: "select 1; " passes, but "select 1; select 2" stops at the second 's' and throws.
    if (*rest != ' ' && *rest != ';' && *rest != '\n' && *rest != '\t' && *rest != '\r') {
      // A throwing constructor gets no destructor call, so the statement is finalized here.
      sqlite3_finalize(st_);
      st_ = nullptr;
      throw DatenbankFehler("Interner Fehler: mehrere SQL-Anweisungen in einem Aufruf.");
    }
  }
  try {
    db.vorderaenderung(st_);
  } catch (...) {
    sqlite3_finalize(st_);
    st_ = nullptr;
    throw;
  }
}

// The temporary std::string lives until the delegated constructor has returned, as long as prepare
// reads the text.
Anweisung::Anweisung(Datenbank& db, const QString& sql) : Anweisung(db, std::string_view(sql.toUtf8().toStdString())) {}

Anweisung::~Anweisung() {
  if (st_) sqlite3_finalize(st_);
}

Anweisung::Anweisung(Anweisung&& o) noexcept : db_(o.db_), quelle_(o.quelle_), st_(o.st_) { o.st_ = nullptr; }

Anweisung& Anweisung::operator=(Anweisung&& o) noexcept {
  // Self-move is skipped: finalizing first would free the statement that is then kept.
  if (this != &o) {
    if (st_) sqlite3_finalize(st_);
    db_ = o.db_;
    quelle_ = o.quelle_;
    st_ = o.st_;
    o.st_ = nullptr;
  }
  return *this;
}

bool Anweisung::schritt() {
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) fehler(rc);
  return false;
}

void Anweisung::ausfuehren() {
  while (schritt()) {
  }
  // This is a reset without clear_bindings, so the bound values serve the next run, unlike
  // zuruecksetzen.
  sqlite3_reset(st_);
}

void Anweisung::zuruecksetzen() {
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
}

void Anweisung::binden(int i, qint64 n) { pruefen(sqlite3_bind_int64(st_, i, n)); }
void Anweisung::binden(int i, double d) { pruefen(sqlite3_bind_double(st_, i, d)); }
void Anweisung::binden(int i, std::string_view t) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may change at once.
  pruefen(sqlite3_bind_text(st_, i, t.data(), int(t.size()), SQLITE_TRANSIENT));
}
void Anweisung::bindenohnekopie(int i, std::string_view t) {
  pruefen(sqlite3_bind_text(st_, i, t.data(), int(t.size()), SQLITE_STATIC));
}
void Anweisung::binden(int i, const QString& text) {
  // b ends at return; this works only because binden(string_view) copies the bytes.
  const QByteArray b = text.toUtf8();
  binden(i, std::string_view(b.constData(), size_t(b.size())));
}
void Anweisung::binden(int i, const QVariant& v) { pruefen(wertbinden(st_, i, v)); }
void Anweisung::bindennull(int i) { pruefen(sqlite3_bind_null(st_, i)); }

// sqlite3_changes is counted per connection: the last writing statement run on db_, whichever
// object ran it.
int Anweisung::geaendert() const { return sqlite3_changes(db_); }
int Anweisung::spaltenanzahl() const { return sqlite3_column_count(st_); }
bool Anweisung::istnull(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }
bool Anweisung::istganzzahl(int i) const { return sqlite3_column_type(st_, i) == SQLITE_INTEGER; }
bool Anweisung::istdezimal(int i) const { return sqlite3_column_type(st_, i) == SQLITE_FLOAT; }
bool Anweisung::isttext(int i) const { return sqlite3_column_type(st_, i) == SQLITE_TEXT; }
Anweisung::Speicherart Anweisung::speicherart(int i) const {
  switch (sqlite3_column_type(st_, i)) {
    case SQLITE_NULL: return Speicherart::Null;
    case SQLITE_INTEGER: return Speicherart::Ganzzahl;
    case SQLITE_FLOAT: return Speicherart::Dezimal;
    case SQLITE_TEXT: return Speicherart::Text;
    default: return Speicherart::Binaer;
  }
}
qint64 Anweisung::zahl(int i) const { return sqlite3_column_int64(st_, i); }
double Anweisung::dezimal(int i) const { return sqlite3_column_double(st_, i); }

std::string_view Anweisung::text(int i) const {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
  // A NULL column gives a null pointer, which becomes an empty view.
  return t ? std::string_view(t, size_t(sqlite3_column_bytes(st_, i))) : std::string_view();
}

QString Anweisung::qtext(int i) const {
  const std::string_view t = text(i);
  return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

Anweisung::Zelle Anweisung::zelle(int i) const {
  // The column's value read without a lock: the connection is used by one thread only.
  sqlite3_value* v = sqlite3_column_value(st_, i);
  Zelle z;
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return z;
    case SQLITE_INTEGER:
      z.art = Speicherart::Ganzzahl;
      z.zahl = sqlite3_value_int64(v);
      return z;
    case SQLITE_FLOAT:
      z.art = Speicherart::Dezimal;
      z.dezimal = sqlite3_value_double(v);
      return z;
    case SQLITE_TEXT: z.art = Speicherart::Text; break;
    default: z.art = Speicherart::Binaer; break;
  }
  // Text and Binaer both read through value_text, so a blob comes back at its full byte length.
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
  if (t) z.text = std::string_view(t, size_t(sqlite3_value_bytes(v)));
  return z;
}

void Anweisung::pruefen(int rc) const {
  if (rc != SQLITE_OK)
    throw DatenbankFehler(
        QString("Datenbankfehler beim Binden eines Wertes: %1").arg(QString::fromUtf8(sqlite3_errmsg(db_))), rc);
}

void Anweisung::fehler(int rc) const {
  // A file found damaged refuses writes with its own reason, as the layer's other statements do.
  if (quelle_ && (rc & 0xff) == SQLITE_READONLY && !quelle_->schreibsperrgrund().isEmpty())
    throw DatenbankFehler(quelle_->schreibsperrgrund(), rc, quelle_->pfad());
  // Without quelle_, the file name comes from the connection's main database.
  throw DatenbankFehler(fehlermeldung(rc, QString::fromUtf8(sqlite3_errmsg(db_))), rc,
                        quelle_ ? quelle_->pfad() : QString::fromUtf8(sqlite3_db_filename(db_, "main")));
}

}  // namespace ebrix
