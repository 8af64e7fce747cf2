#pragma once
// The logic of the main animal list datali: its query from the three filter groups and the sort
// fields, the statistics line, the correction of a filter that shows nothing, the removal of an
// animal with its bookings, and the compaction of the database.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace ebrix {

class Datenbank;

// The fields of Sauen in the list's column order (37, ID last).
const QStringList& tierlistenfelder();

// The three option groups; indices as stored in ez::FilterAnzeige, FilterVerkauft, FilterSauen.
struct Listenfilter {
  int anzeige = 0;   // 0 Alle Tiere, 1 Sauen, 2 Eber, 3 Masttiere, 4 Absetzferkel
  int verkauft = 0;  // 0 Bestand, 1 Abgang, 2 Alles
  int sauen = 0;     // 0 Alle, 1 Belegt, 2 Tragend, 3 Säugend, 4 Güst, 5 Nicht tragend
};
// Brings indices from a damaged settings file back into their groups (out of range -> 0).
Listenfilter filterbegrenzen(Listenfilter f);

// The select on Sauen for the filters, ordered by sort1 and sort2 when they are fields of Sauen.
// A sort field that is no column of Sauen is left out; *sortiert tells whether an order was
// given (otherwise the grid applies its stored sort column).
QString tierlistenabfrage(Datenbank& db, const Listenfilter& f, const QString& sort1, const QString& sort2,
                          bool* sortiert = nullptr);

// The sums under the list, over its rows.
struct Tierstatistik {
  int sauen = 0, eber = 0, mast = 0;
  qint64 belegungen = 0, ferkelungen = 0, ferkelgesamt = 0, ferkellebend = 0;
  int selektiert = 0;
};
using Listenzelle = std::function<QString(int zeile, const QString& spalte)>;
Tierstatistik tierstatistik(int zeilen, const Listenzelle& zelle);
// The same sums from how often each text stands in each column (for a big list: no text per row).
using Spaltenhaeufigkeit = std::function<QHash<QString, qint64>(const QString& spalte)>;
Tierstatistik tierstatistik(const Spaltenhaeufigkeit& haeufigkeit);
// "Statistik:   Sauen=12   Eber=1   ..."
QString statistiktext(const Tierstatistik& s);

// The empty-list correction: when the list is empty under a narrowing filter, puts back the first
// filter that is not at its first option (present/gone, then sow status, then kind) and returns
// true; false when there is nothing to correct.
bool filterkorrigieren(int zeilen, Listenfilter& f);
QString korrekturmeldung();

// Repairs the stored sort column (1-based) and state for a list of spalten columns.
void sortierungbegrenzen(int& spalte, int& zustand, int spalten);

// Deletes the animal and all its bookings of the eight event tables in one transaction.
// Rows of other animals that name it by number stay as they are.
void tierloeschen(Datenbank& db, qint64 id);

// Compacts the database file pfad of the open connection db: a compact, checked copy is written
// beside it (the name with its last three characters replaced by "$$$") and then put in place of
// the file in one rename, so the old file is never gone before the new one is there. db is closed
// on success. On failure the old file stays untouched, the copy is removed, db is open again and
// *fehler holds the reason. A copy that fails on a file that is itself damaged (a row pointing far past
// the file's end fails it as a full disk would) is no reason of its own: the file untouched, it throws
// DatenbankFehler with the damage message (beschaedigtmeldung) and SQLITE_CORRUPT, for the caller to say
// as any damage met on the program's file.
bool datenbankkomprimieren(Datenbank& db, const QString& pfad, QString* fehler = nullptr);
QString komprimierungsdateiname(const QString& pfad);
// The refusal when the file cannot be written by this user (write-protected, another user's):
// the message a refused booking gives; when its writes are held (its damage told), that it is not
// compacted, with the advice of the damage; "" when compaction may go ahead.
QString komprimierungverweigert(Datenbank& db, const QString& pfad);

}  // namespace ebrix
