/*
 * Turns the database engine's result codes into what the program needs. fehlermeldung builds the
 * user's sentence from a code and the engine's text, and fehlergrund does the same from the code
 * alone. schadenscode and speichermangel sort a code into damage or shortage of memory. Each one
 * reduces an extended code to its primary code by its low byte, except SQLITE_IOERR_NOMEM, which
 * every one of them counts as memory running out rather than as a disk error.
 */
#include "platform/fehlercode.h"

#include <sqlite3.h>

#include <QRegularExpression>

namespace ebrix {

QString fehlermeldung(int rc, const QString& roh) {
  // A CHECK constraint named breite_<field>_<limit> is read back as the field and its limit. For
  // "CHECK constraint failed: breite_Name_40", the greedy first group takes "Name" and the second
  // takes "40".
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
    // Primary codes not listed here, such as a plain SQL error, keep the engine's own text and get
    // no code appended.
    default: return "Datenbankfehler: " + roh;
  }
  // The primary code is appended, not the extended one: a busy database ends with "(Fehlercode
  // 5)".
  return satz + QString(" (Fehlercode %1)").arg(art);
}

bool schadenscode(int sqlitecode) {
  if (sqlitecode == SQLITE_IOERR_NOMEM) return false;  // no memory for the read, the disk said nothing
  const int art = sqlitecode & 0xff;
  return art == SQLITE_CORRUPT || art == SQLITE_NOTADB || art == SQLITE_IOERR;
}

QString fehlergrund(int sqlitecode) { return fehlermeldung(sqlitecode, QString::fromUtf8(sqlite3_errstr(sqlitecode))); }

bool speichermangel(int rc) { return (rc & 0xff) == SQLITE_NOMEM || rc == SQLITE_IOERR_NOMEM; }

}  // namespace ebrix
