// The page check's progress as the window sees it: read on another thread while the check runs.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVector>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/datenbank.h"
#include "platform/pruefung.h"

using namespace ebrix;

namespace {

// The window reads the figure on its own thread while the check runs: read there, alongside the
// check's reads, it never falls either. Before each read the check hands the reader a turn and goes
// on once the reader has taken it, so every reading overlaps a read of the check.
TEST(Seitenfortschritt, ReadFromAnotherThreadItNeverFalls) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath("t.mdb");
  qint64 seiten = 0;
  {
    // a file more than the check's cache holds, read once and then its table's pages again
    Datenbank db;
    db.oeffnen(pfad);
    db.jetddl("create table G(Text TEXT (200), Zahl LONG, ID COUNTER)");
    db.jetddl("create index g_text on G(Text)");
    Transaktion t(db);
    const QString text(150, u'x');
    for (int i = 0; i < 30000; ++i) db.einfuegen("G", {{"Text", text + QString::number(i)}, {"Zahl", i}});
    t.bestaetigen();
    seiten = db.wert("pragma page_count").toLongLong();
  }
  Seitenpruefer p;
  std::mutex m;
  std::condition_variable cv;
  bool zug = false, fertig = false;
  seitenpruefbremseSetzen([&] {
    std::unique_lock<std::mutex> l(m);
    zug = true;
    cv.notify_all();
    cv.wait(l, [&] { return !zug; });
  });
  QVector<int> stand;
  std::thread leser([&] {
    for (;;) {
      {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return zug || fertig; });
        if (!zug) return;
        zug = false;
        cv.notify_all();
      }
      stand << p.prozent();
    }
  });
  const Seitenpruefer::Befund befund = p.pruefen(pfad);
  {
    std::lock_guard<std::mutex> l(m);
    fertig = true;
    cv.notify_all();
  }
  leser.join();
  seitenpruefbremseSetzen({});
  EXPECT_EQ(befund, Seitenpruefer::Befund::Gesund);
  ASSERT_GT(stand.size(), seiten + seiten / 4);  // a reading for every read of the check
  const auto fall = std::is_sorted_until(stand.begin(), stand.end());
  EXPECT_TRUE(fall == stand.end()) << "nach " << (fall - stand.begin()) << " Lesungen fällt " << fall[-1] << " auf "
                                   << (fall == stand.end() ? 0 : *fall);
  EXPECT_GE(stand.last(), 90);
  EXPECT_LE(*std::max_element(stand.begin(), stand.end()), 99);
}

}  // namespace
