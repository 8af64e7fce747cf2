#pragma once
// Reading one state of the database file in parts, on several connections at once.
//
// The caller's connection begins a read of its own first and holds it until the reader ends; every
// part's connection begins its read while that one is held. With the rollback journal no writer can
// commit while a read is held, so all of them see the same committed state: the caller's own reads
// in between (the animals, a count) as well as every part. A writer that already waits for its
// commit (it holds the lock that keeps new readers out) would wait for the caller's read, which in
// turn would wait for it: then no part waits, and every part is read on the caller's connection,
// one after the other. Uses no widgets.

#include <QtGlobal>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ebrix {

class Datenbank;

// The most parts read at once: the machine's cores, and never more than kHoechstteile.
inline constexpr int kHoechstteile = 8;
int hoechstteile();

// How many parts spanne rowids of what db sees are read in: one for every jeteil of them, at least
// one, at most hoechstteile(); one when db may not be read beside (Datenbank::nebenleserdarf).
int nebenteile(const Datenbank& db, qint64 spanne, qint64 jeteil);

// One part's rowids, both ends included. The first part is open below and the last open above, so
// the parts cover every row of the table however it changed since its bounds were looked up.
struct Rowidteil {
  qint64 von = 0, bis = 0;
};
// anzahl parts of the rowids from erste to letzte, in order, alike in size.
std::vector<Rowidteil> rowidteile(qint64 erste, qint64 letzte, int anzahl);

class Nebenleser {
 public:
  // anzahl parts of what db sees. Connections of their own (at most hoechstteile()) only when db may
  // be read beside (Datenbank::nebenleserdarf) and there are two parts or more; db then begins its
  // read here, so whatever the caller reads on db from now on belongs to the same state (a file busy
  // for longer than a read waits throws DatenbankFehler, as a read on db would).
  Nebenleser(Datenbank& db, int anzahl);
  ~Nebenleser();
  Nebenleser(const Nebenleser&) = delete;
  Nebenleser& operator=(const Nebenleser&) = delete;

  int anzahl() const { return anzahl_; }
  // Whether the parts get connections of their own (false: each is read on db, in order).
  bool nebenbei() const { return !leser_.empty(); }

  // Runs lesen(leser, teil) for every part 0..anzahl-1 and waits for all of them; fertig(teil),
  // when given, is told of each part in order once it has ended. After a failure no further part
  // is started, and the failure of the first failed part is thrown again.
  void lesen(const std::function<void(Datenbank& leser, int teil)>& lesen,
             const std::function<void(int teil)>& fertig = {});

 private:
  void anfangen();
  void beenden();
  Datenbank& db_;
  int anzahl_ = 0;
  bool haelt_ = false;  // db holds a read begun here
  std::vector<std::unique_ptr<Datenbank>> leser_;
};

// The same in one call, for readers that read nothing on db themselves in between.
void nebenlesen(Datenbank& db, int anzahl, const std::function<void(Datenbank& leser, int teil)>& lesen,
                const std::function<void(int teil)>& fertig = {});

// For tests: vorher runs before db begins its read (after the caller looked up what it sizes its
// parts by); beginn runs when db holds its read and the parts' connections are about to begin
// theirs (another connection may try to commit just then); teil runs on the connection of each
// part before it is read (and may throw, as a failing read would); gescheitert runs on the thread of
// a failed part once its failure is recorded, before that thread looks for another part.
struct Nebenleseprobe {
  std::function<void()> vorher;
  std::function<void()> beginn;
  std::function<void(Datenbank& leser, int teil)> teil;
  std::function<void(int teil)> gescheitert;
};
extern Nebenleseprobe nebenleseprobe;

}  // namespace ebrix
