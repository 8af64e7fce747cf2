// Reading in parts on connections of their own: how many parts, which rowids, how many threads,
// a failing part, and one state of the file for all parts while another connection writes.
#include "platform/nebenlesen.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <QThread>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/datenbank.h"

using namespace ebrix;

namespace {

constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// Restores the test hooks however a test ends.
struct Probe {
  Probe() = default;
  ~Probe() { nebenleseprobe = {}; }
};

class Nebenlesen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    pfad = dir.filePath("n.db");
    db.oeffnen(pfad);
    db.ausfuehren("create table t(x integer)");
    Transaktion tr(db);
    for (int k = 1; k <= 100; ++k) db.ausfuehren("insert into t(x) values (?)", {k});
    tr.bestaetigen();
  }
  // Another program's connection that never waits for the file.
  void schreiberoeffnen() {
    schreiber.oeffnen(pfad);
    sqlite3_busy_timeout(schreiber.handle(), 0);
  }
  // Count and sum of x as the connection sees them.
  static QString stand(Datenbank& d) {
    Abfrage a = d.abfrage("select count(*), sum(x) from t");
    a.naechste();
    return a.text(0) + "/" + a.text(1);
  }
  QTemporaryDir dir;
  QString pfad;
  Datenbank db, schreiber;
  Probe probe;
};

}  // namespace

// One rule: a part for every jeteil rowids, at least one, never more than the cores nor eight; one
// part where db may not be read beside.
TEST_F(Nebenlesen, PartsAreSizedByOneRuleAndCapped) {
  const int kerne = std::clamp(QThread::idealThreadCount(), 1, 8);
  EXPECT_EQ(hoechstteile(), kerne);
  EXPECT_LE(hoechstteile(), kHoechstteile);
  struct Fall {
    qint64 spanne, jeteil;
    int teile;
  };
  for (const Fall& f : {Fall{0, 40000, 1}, Fall{39999, 40000, 1}, Fall{80000, 40000, std::min(2, kerne)},
                        Fall{120000, 50000, std::min(2, kerne)}, Fall{1000000000, 40000, kerne},
                        Fall{5, 0, std::min(5, kerne)}})
    EXPECT_EQ(nebenteile(db, f.spanne, f.jeteil), f.teile) << f.spanne << "/" << f.jeteil;
  Datenbank speicher;
  speicher.oeffnen(":memory:");
  EXPECT_EQ(nebenteile(speicher, 1000000, 1), 1);
  Transaktion tr(db);
  EXPECT_EQ(nebenteile(db, 1000000, 1), 1);
}

// The parts follow each other without a gap; the first is open below, the last above.
TEST_F(Nebenlesen, RowidPartsCoverEveryRowid) {
  struct Fall {
    qint64 erste, letzte;
    int anzahl;
    std::vector<std::pair<qint64, qint64>> teile;
  };
  for (const Fall& f : {Fall{1, 10, 3, {{kMin, 3}, {4, 6}, {7, kMax}}}, Fall{1, 10, 1, {{kMin, kMax}}},
                        Fall{5, 8, 4, {{kMin, 5}, {6, 6}, {7, 7}, {8, kMax}}},
                        Fall{-3, 2, 2, {{kMin, -1}, {0, kMax}}}}) {
    std::vector<std::pair<qint64, qint64>> ist;
    for (const Rowidteil& r : rowidteile(f.erste, f.letzte, f.anzahl)) ist.push_back({r.von, r.bis});
    EXPECT_EQ(ist, f.teile) << f.erste << ".." << f.letzte << " in " << f.anzahl;
  }
}

// Forty parts run on at most hoechstteile() connections, each part once, and are reported in order.
TEST_F(Nebenlesen, ManyPartsOnAtMostTheCappedConnections) {
  std::mutex m;
  std::set<Datenbank*> verbindungen;
  std::vector<int> gelesen(40, 0), fertig;
  nebenleseprobe.teil = [&](Datenbank& d, int) {
    std::lock_guard<std::mutex> l(m);
    verbindungen.insert(&d);
  };
  Nebenleser n(db, 40);
  EXPECT_EQ(n.nebenbei(), hoechstteile() > 1);
  n.lesen([&](Datenbank& d, int t) {
    EXPECT_EQ(stand(d), "100/5050");
    std::lock_guard<std::mutex> l(m);
    ++gelesen[size_t(t)];
  }, [&](int t) { fertig.push_back(t); });
  EXPECT_EQ(gelesen, std::vector<int>(40, 1));
  std::vector<int> folge(40);
  for (int k = 0; k < 40; ++k) folge[size_t(k)] = k;
  EXPECT_EQ(fertig, folge);
  EXPECT_LE(int(verbindungen.size()), hoechstteile());
  if (hoechstteile() > 1) EXPECT_FALSE(verbindungen.count(&db));
}

// A failing part fails the whole read, on connections of their own and on db alone alike, and
// whichever part it is.
TEST_F(Nebenlesen, AFailingPartIsPassedOn) {
  for (const bool eigene : {true, false}) {
    for (const int anzahl : {1, 3, 12}) {
      for (int fehlteil = 0; fehlteil < anzahl; fehlteil += std::max(1, anzahl / 3)) {
        std::optional<Transaktion> tr;
        if (!eigene) tr.emplace(db);  // db in a transaction: every part on db
        int gelesen = 0;
        try {
          nebenlesen(db, anzahl, [&](Datenbank&, int t) {
            if (t == fehlteil) throw DatenbankFehler(QString("Teil %1 fehlt").arg(t));
            if (!eigene) ++gelesen;
          });
          ADD_FAILURE() << "no failure passed on: " << eigene << " " << anzahl << " " << fehlteil;
        } catch (const DatenbankFehler& f) {
          EXPECT_EQ(f.meldung, QString("Teil %1 fehlt").arg(fehlteil));
        }
        if (!eigene) EXPECT_EQ(gelesen, fehlteil);  // no part after the failing one is read
      }
    }
  }
}

// On connections of their own a failed part stops the read: no part is started once one has
// failed. The parts beside the failing one wait in their first part until its failure is recorded;
// a connection that looked for its part just before can still start that one, so every connection
// starts at most one part, while a reader that kept going would start all the rest.
TEST_F(Nebenlesen, NachEinemFehlgeschlagenenTeilBeginntKeinWeiterer) {
  if (hoechstteile() < 2) GTEST_SKIP() << "one core: every part is read on db";
  const int anzahl = 12 * hoechstteile();
  std::mutex m;
  std::condition_variable cv;
  bool gescheitert = false;
  int begonnen = 0, danach = 0;
  nebenleseprobe.teil = [&](Datenbank&, int t) {
    std::unique_lock<std::mutex> l(m);
    ++begonnen;
    if (gescheitert) ++danach;
    if (t == 0) throw DatenbankFehler(QStringLiteral("Teil 0 fehlt"));
    cv.wait(l, [&] { return gescheitert; });
  };
  nebenleseprobe.gescheitert = [&](int t) {
    EXPECT_EQ(t, 0);
    std::lock_guard<std::mutex> l(m);
    gescheitert = true;
    cv.notify_all();
  };
  Nebenleser n(db, anzahl);
  ASSERT_TRUE(n.nebenbei());
  try {
    n.lesen([](Datenbank&, int) {});
    ADD_FAILURE() << "no failure passed on";
  } catch (const DatenbankFehler& f) {
    EXPECT_EQ(f.meldung, QStringLiteral("Teil 0 fehlt"));
  }
  EXPECT_TRUE(gescheitert);
  EXPECT_LE(danach, hoechstteile() - 1) << begonnen << " of " << anzahl << " parts started";
  EXPECT_LE(begonnen, hoechstteile());
}

// Another connection writes while the parts are read: its commit has to wait until all have read,
// so the caller's own read and every part see one state. A writer that already waits for its
// commit when the parts begin makes them read on db, without waiting for it.
TEST_F(Nebenlesen, AllPartsReadOneStateWhileAnotherConnectionWrites) {
  for (const bool haeltfest : {false, true}) {
    SCOPED_TRACE(haeltfest ? "writer keeps waiting for its commit" : "writer gives up");
    schreiberoeffnen();
    std::vector<int> festgeschrieben;
    auto schreiben = [&](int wo) {
      if (sqlite3_get_autocommit(schreiber.handle())) schreiber.ausfuehren("BEGIN");
      schreiber.ausfuehren("insert into t(x) values (1000)");
      schreiber.ausfuehren("update t set x = x + 1 where rowid = 1");
      if (sqlite3_exec(schreiber.handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        festgeschrieben.push_back(wo);
      else if (!haeltfest)
        sqlite3_exec(schreiber.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    };
    std::mutex m;
    nebenleseprobe.beginn = [&] { schreiben(-1); };
    nebenleseprobe.teil = [&](Datenbank&, int t) {
      std::lock_guard<std::mutex> l(m);
      if (!haeltfest) schreiben(t);
    };
    const QString vorher = stand(db);
    std::vector<QString> gesehen(6);
    QString eigener;
    bool nebenbei = false;
    {
      Nebenleser n(db, 6);
      eigener = stand(db);
      nebenbei = n.nebenbei();
      n.lesen([&](Datenbank& d, int t) { gesehen[size_t(t)] = stand(d); });
    }
    nebenleseprobe = {};
    EXPECT_TRUE(festgeschrieben.empty()) << "a commit came through at " << festgeschrieben.front();
    EXPECT_EQ(eigener, vorher);
    EXPECT_EQ(gesehen, std::vector<QString>(6, vorher));
    if (hoechstteile() > 1) EXPECT_EQ(nebenbei, !haeltfest);
    // Once the read has ended, the writer gets through.
    if (haeltfest) EXPECT_EQ(sqlite3_exec(schreiber.handle(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_exec(schreiber.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    schreiber.schliessen();
  }
}

// With a write-ahead log a held read keeps no writer out: then every part is read on db.
TEST_F(Nebenlesen, NoConnectionsOfTheirOwnWithAWriteAheadLog) {
  EXPECT_EQ(db.wert("PRAGMA journal_mode").toString(), "delete");
  {
    Nebenleser n(db, 4);
    EXPECT_EQ(n.nebenbei(), hoechstteile() > 1);
  }
  db.ausfuehren("PRAGMA journal_mode=WAL");
  Nebenleser n(db, 4);
  EXPECT_FALSE(n.nebenbei());
  std::vector<Datenbank*> gelesen;
  n.lesen([&](Datenbank& d, int) { gelesen.push_back(&d); });
  EXPECT_EQ(gelesen, std::vector<Datenbank*>(4, &db));
}
