#pragma once
// The page check of a database file, the machinery every check of the program runs on (at opening, beside
// the program, of a compacted copy, of a backup's and a restore's file): the check pragma with its trace
// of what happened below the engine meanwhile (Pruefspur), the judgement of its rows (pruefbefund), the
// file layer every connection of the program opens its file through, and the check beside the program on
// a connection of its own (Seitenpruefer).

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/pruefbefund.h"

struct sqlite3;

namespace ebrix {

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

// The file layer every connection of the program opens its file through ("ebrix-seitenpruefung", over the
// system's own file access, without memory mapping): its name, registered with the engine at the first call.
// It counts the pages a check reads and notes a read the disk refused for the check running on the thread.
const char* dateischicht();

// What a check pragma answered (its rows, how its statement ended) and what the file layer and the page
// cache noted for it meanwhile.
struct Pruefergebnis {
  QStringList zeilen;
  int endcode = 0;
  Pruefspur spur;
};
// Runs the check pragma ("PRAGMA quick_check(1)") on h with its trace: all the program's checks run their
// pragma here.
Pruefergebnis pruefungLaufen(sqlite3* h, const char* pragma);
// What a check of the database file pfad answered, judged by pruefbefund; a page it could not get is asked
// of the disk itself.
Pruefbefund pruefungBeurteilen(const Pruefergebnis& e, const QString& pfad);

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

// For tests: called on the check's thread before each page the page check reads (a slow disk);
// an empty function ends it.
void seitenpruefbremseSetzen(std::function<void()> jeseite);
// For tests: called on the check's thread right before every page check's pragma runs (at opening,
// beside the program, of a compacted copy, of a backup's or a restore's file); an empty function ends it.
void pruefbeginnSetzen(std::function<void()> probe);

}  // namespace ebrix
