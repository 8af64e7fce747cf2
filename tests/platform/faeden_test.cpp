// Work on several threads: every task once, the calling thread hears of them in order, a failure
// on a helper (no memory) comes back to the caller instead of ending the program, and all calls
// together keep to one budget of threads.
#include "platform/faeden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

using namespace ebrix;

namespace {

// Takes the test hook away however a test ends.
struct Probe {
  explicit Probe(std::function<void(int, bool)> p) { aufgabenprobeSetzen(std::move(p)); }
  ~Probe() { aufgabenprobeSetzen({}); }
};

TEST(Faeden, JedeAufgabeEinmalUndFertigInReihenfolge) {
  for (const int anzahl : {0, 1, 2, 7, 100}) {
    std::vector<std::atomic<int>> gelaufen(size_t(std::max(anzahl, 1)));
    std::vector<int> fertig;
    jeAufgabe(anzahl, 4, [&](int i) { ++gelaufen[size_t(i)]; }, [&](int i) { fertig.push_back(i); });
    std::vector<int> erwartet;
    for (int i = 0; i < anzahl; ++i) {
      EXPECT_EQ(gelaufen[size_t(i)].load(), 1) << anzahl << " " << i;
      erwartet.push_back(i);
    }
    EXPECT_EQ(fertig, erwartet) << anzahl;
  }
}

// Refuses every thread start from the start ab on (counted from neu()), as a system that has no
// thread left does; takes the hook away however a test ends.
struct Helferprobe {
  int gestartet = 0;
  explicit Helferprobe(int ab) {
    fadenstartprobeSetzen([this, ab] {
      if (gestartet++ >= ab) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
  }
  void neu() { gestartet = 0; }
  ~Helferprobe() { fadenstartprobeSetzen({}); }
};

TEST(Faeden, WithoutAHelperThreadTheTasksStillRun) {
  // the system gives no thread from the helper ab on: with none at all the calling thread runs every
  // task itself, in order; with one the helper runs them. Without progress first: a call with
  // progress that nobody works for would wait for ever, so it only runs once the other passed.
  for (const int ab : {0, 1}) {
    if (ab >= faedenbudget()) continue;  // one core: never a second helper to refuse
    SCOPED_TRACE(ab);
    Helferprobe h(ab);
    std::mutex m;
    std::vector<int> folge;
    std::atomic<int> aufHelfer{0};
    Probe p([&](int i, bool helfer) {
      if (helfer) ++aufHelfer;
      std::lock_guard<std::mutex> l(m);
      folge.push_back(i);
    });
    std::vector<int> alle(12);
    for (int i = 0; i < 12; ++i) alle[size_t(i)] = i;
    jeAufgabe(12, 4, [](int) {});
    if (ab > 0) std::sort(folge.begin(), folge.end());
    ASSERT_EQ(folge, alle) << "without progress";
    EXPECT_EQ(aufHelfer.load(), ab == 0 ? 0 : 12);

    folge.clear();
    aufHelfer = 0;
    h.neu();
    std::vector<int> fertig;
    jeAufgabe(12, 4, [](int) {}, [&](int i) { fertig.push_back(i); });
    EXPECT_EQ(fertig, alle);
    if (ab > 0) std::sort(folge.begin(), folge.end());
    EXPECT_EQ(folge, alle) << "with progress";
    EXPECT_EQ(aufHelfer.load(), ab == 0 ? 0 : 12);
  }
}

TEST(Faeden, EinFehlerAufEinemHelferKommtBeimAufruferAn) {
  // memory running out in the task 3 of 40 on a helper: the caller catches it, the program lives
  std::atomic<int> aufHelfer{0};
  Probe p([&](int i, bool helfer) {
    if (helfer) ++aufHelfer;
    if (i == 3) throw std::bad_alloc();
  });
  std::vector<int> fertig;
  std::atomic<int> gelaufen{0};
  bool gefangen = false;
  try {
    jeAufgabe(40, 4, [&](int) { ++gelaufen; }, [&](int i) { fertig.push_back(i); });
  } catch (const std::bad_alloc&) {
    gefangen = true;
  }
  EXPECT_TRUE(gefangen);
  EXPECT_GT(aufHelfer.load(), 0);  // the tasks ran on helpers, not on the caller
  // the blocks before the failed one may be told, never it or one after it
  for (int i : fertig) EXPECT_LT(i, 3);

  // on one helper, in order: after the failed task no further one starts
  gelaufen = 0;
  EXPECT_THROW(jeAufgabe(40, 1, [&](int) { ++gelaufen; }), std::bad_alloc);
  EXPECT_EQ(gelaufen.load(), 3);
}

TEST(Faeden, EinFehlerImFertigEndetAlleHelfer) {
  bool gefangen = false;
  try {
    jeAufgabe(50, 4, [&](int) {}, [&](int i) {
      if (i == 2) throw std::runtime_error("Fortschritt");
    });
  } catch (const std::runtime_error& e) {
    gefangen = std::string(e.what()) == "Fortschritt";
  }
  EXPECT_TRUE(gefangen);
}

TEST(Faeden, AlleAufrufeZusammenHoechstensSovieleHelferWieKerne) {
  // 4 calls at once, each wanting 8 helpers, each task calling again with 8: never more helpers at
  // one time than the budget; a call that finds none left runs on its own thread
  std::mutex m;
  std::set<std::thread::id> jetzt;
  size_t hoechstens = 0;
  std::atomic<int> aufgaben{0};
  const auto zaehlen = [&](int) {
    {
      std::lock_guard<std::mutex> l(m);
      jetzt.insert(std::this_thread::get_id());
      hoechstens = std::max(hoechstens, jetzt.size());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ++aufgaben;
    std::lock_guard<std::mutex> l(m);
    jetzt.erase(std::this_thread::get_id());
  };
  jeAufgabe(4, 8, [&](int) { jeAufgabe(16, 8, [&](int) { jeAufgabe(4, 8, zaehlen); }); });
  EXPECT_EQ(aufgaben.load(), 4 * 16 * 4);
  EXPECT_LE(hoechstens, size_t(faedenbudget()));
  EXPECT_GE(faedenbudget(), 1);
}

}  // namespace
