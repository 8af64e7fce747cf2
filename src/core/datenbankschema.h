#pragma once
// The program's database file ebrix2.mdb: its twenty tables, creation, check and upgrade.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/datenbank.h"

namespace ebrix {

// The twenty tables in creation order.
const QStringList& datenbanktabellen();
// The statements that build a new database, in order: tables, indexes and default rows.
const QStringList& datenbankanweisungen();

// Creates a new database at pfad with all tables, indexes and default rows. It is built in a
// temporary file inside one transaction and renamed at the end, so a failed creation never
// leaves a half-made ebrix2.mdb behind. Throws DatenbankFehler; an existing file is refused.
void datenbankdateianlegen(const QString& pfad);

// Creates the database at datenbankpfad and opens datenbank() on it.
void datenbankanlegen();

// The page check could not run to its end for a reason that is no damage (memory ran out, another
// program held the file): nothing is known against the file, and no restore is advised.
class NichtGeprueft : public DatenbankFehler {
 public:
  NichtGeprueft(const QString& text, const QString& grund, int code) : DatenbankFehler(text, code), grund(grund) {}
  QString grund;  // the German reason alone ("Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)")
};

// Throws DatenbankFehler with a German text when db is damaged (quick check of every page), or
// not a complete program database: naming the missing tables, else the missing fields (all but
// the three the upgrade adds); NichtGeprueft when the page check could not be made or the tables'
// fields could not be read for a reason that is no damage (never named as missing then). Reads
// only; nothing is written. name stands for the file in the messages (empty: its path).
// With seitenpruefen false the page check is left out (the file is known sound, see below).
void datenbankpruefen(Datenbank& db, bool seitenpruefen = true, const QString& name = {});
// Opens the database file pfad on a connection of its own and checks it as above, for a copy that
// is to be kept or put in place (a backup's snapshot, a restore's database); an opening that fails
// for a reason that is no damage throws NichtGeprueft too.
void dateipruefen(const QString& pfad, const QString& name);
// For tests: runs when datenbankpruefen is about to read every page of the file.
void oeffnungspruefprobeSetzen(std::function<void()> probe);

// The full page check reads the whole file (seconds on a big farm). A file exactly as the last
// orderly close left it (same size and modification time, noted in "<datei>.geprueft") was checked
// when it was opened then and has been written only through this program since, so the next
// opening leaves the page check out; the main window then runs the whole check on a connection of
// its own while the list is shown (damage that keeps size and time, bad sectors, is found there). Any other change of the file (a crash, another program, a
// restore, a copy) makes the note stale, and the whole file is checked again. Opening removes
// the note; the orderly close writes it anew after the database is closed.
bool pruefvermerkgilt(const QString& pfad);
void pruefvermerksetzen(const QString& pfad);

// Adds the columns an older database lacks (Aenderung, Status, Statusabfrage), each on its own,
// in one transaction, through datenbank().
void datenbankaktualisieren();
void datenbankaktualisieren(Datenbank& db);

// The start-up's database steps: datenbankpfad := pfad; creates the file when it is missing,
// opens datenbank() on it, checks the tables and upgrades it. Throws DatenbankFehler with a
// German text when the file cannot be used (datenbank() is then closed), also when its tables
// cannot be read a second time ("... kann nicht geöffnet werden." and why); a file that cannot be read
// as a database at all (damage by schadenscode) gets the advice to restore the last backup. A page check that could
// not be made (short of memory) is no reason to refuse the file: it opens, and the result is the
// German reason, for the caller to say (empty when the check was made or not needed).
QString datenbankoeffnen(const QString& pfad);
// The same on datenordner + "ebrix2.mdb".
QString datenbankoeffnen();

}  // namespace ebrix
