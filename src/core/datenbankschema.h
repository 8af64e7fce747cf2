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

// Throws DatenbankFehler with a German text when db is damaged (quick check of every page), or
// not a complete program database: naming the missing tables, else the missing fields (all but
// the three the upgrade adds). Reads only; nothing is written.
// With seitenpruefen false the page check is left out (the file is known sound, see below).
void datenbankpruefen(Datenbank& db, bool seitenpruefen = true);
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
// German text when the file cannot be used (datenbank() is then closed).
void datenbankoeffnen(const QString& pfad);
// The same on datenordner + "ebrix2.mdb".
void datenbankoeffnen();

}  // namespace ebrix
