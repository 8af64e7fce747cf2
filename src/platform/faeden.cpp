#include "platform/faeden.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace ebrix {

namespace {

std::atomic<int> belegt{0};  // helpers of all calls at this moment

std::function<void(int, bool)>& probe() {
  static std::function<void(int, bool)> p;
  return p;
}

std::function<void()>& startprobe() {
  static std::function<void()> p;
  return p;
}

// Up to wunsch helpers out of the budget, as many as are left; given back at the end of the call.
struct Anteil {
  int n = 0;
  explicit Anteil(int wunsch) {
    int alt = belegt.load();
    for (;;) {
      n = std::min(wunsch, faedenbudget() - alt);
      if (n <= 0) {
        n = 0;
        return;
      }
      if (belegt.compare_exchange_weak(alt, alt + n)) return;
    }
  }
  ~Anteil() { belegt -= n; }
  Anteil(const Anteil&) = delete;
  Anteil& operator=(const Anteil&) = delete;
};

// The one rule of a start: when the system has no thread to give (std::system_error, "Resource
// temporarily unavailable") or no memory for one (std::bad_alloc) there is none, and the caller does
// the work itself.
template <class Start>
auto wennZuHaben(Start&& starten) -> std::optional<decltype(starten())> {
  try {
    return starten();
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  return std::nullopt;
}

}  // namespace

int faedenbudget() {
  static const int n = std::max(1, QThread::idealThreadCount());
  return n;
}

void aufgabenprobeSetzen(std::function<void(int aufgabe, bool aufHelfer)> p) { probe() = std::move(p); }

void fadenstartprobeSetzen(std::function<void()> p) { startprobe() = std::move(p); }

std::thread fadenStarten(std::function<void()> arbeit) {
  if (startprobe()) startprobe()();
  return std::thread(std::move(arbeit));
}

std::optional<std::thread> fadenWennZuHaben(std::function<void()> arbeit) {
  return wennZuHaben([&arbeit] { return fadenStarten(std::move(arbeit)); });
}

std::future<void> nebenher(std::function<void()> arbeit) {
  std::optional<std::future<void>> f = wennZuHaben([&arbeit] {
    if (startprobe()) startprobe()();
    return std::async(std::launch::async, arbeit);
  });
  return f ? std::move(*f) : std::async(std::launch::deferred, std::move(arbeit));
}

bool ohnefaden(const std::future<void>& f) {
  return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::deferred;
}

QString systemfehlermeldung(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
  if (const auto* s = dynamic_cast<const std::system_error*>(&e);
      s && s->code() == std::errc::resource_unavailable_try_again)
    return QStringLiteral("Das System stellt im Moment nicht genug Mittel bereit (zu wenig Arbeitsspeicher oder zu "
                          "viele laufende Programme).");
  return QStringLiteral("Interner Fehler: ") + QString::fromLocal8Bit(e.what());
}

void jeAufgabe(int anzahl, int hoechstens, const std::function<void(int aufgabe)>& aufgabe,
               const std::function<void(int aufgabe)>& fertig) {
  if (anzahl <= 0) return;
  const auto einzeln = [&](int i, bool aufHelfer) {
    if (probe()) probe()(i, aufHelfer);
    aufgabe(i);
  };
  // one task is not worth a thread
  const Anteil anteil(anzahl >= 2 ? std::min(anzahl, hoechstens) : 0);
  if (anteil.n == 0) {
    for (int i = 0; i < anzahl; ++i) {
      einzeln(i, false);
      if (fertig) fertig(i);
    }
    return;
  }
  std::atomic<int> naechster{0};
  std::atomic<bool> gescheitert{false};
  std::exception_ptr ausnahme;
  std::mutex m;
  std::condition_variable cv;
  std::vector<char> erledigt(size_t(anzahl), 0);
  const auto scheitern = [&](std::exception_ptr e) {
    std::lock_guard<std::mutex> l(m);
    if (!ausnahme) ausnahme = std::move(e);
    gescheitert = true;
  };
  const auto los = [&](bool aufHelfer) {
    for (int i = naechster++; i < anzahl; i = naechster++) {
      if (!gescheitert) {
        try {
          einzeln(i, aufHelfer);
        } catch (...) {
          scheitern(std::current_exception());
        }
      }
      {
        std::lock_guard<std::mutex> l(m);
        erledigt[size_t(i)] = 1;
      }
      cv.notify_one();
    }
  };
  std::vector<std::thread> helfer;
  // room for every helper before the first starts: one started could not be kept, nor joined
  if (wennZuHaben([&helfer, &anteil] {
        helfer.reserve(size_t(anteil.n));
        return true;
      }))
    for (int t = 0; t < anteil.n; ++t) {
      std::optional<std::thread> h = fadenWennZuHaben([&los] { los(true); });
      if (!h) break;  // those started do the work among them
      helfer.push_back(std::move(*h));
    }
  if (helfer.empty()) los(false);  // no thread to be had: the calling thread does it all
  try {
    if (fertig)
      for (int i = 0; i < anzahl && !gescheitert; ++i) {
        {
          std::unique_lock<std::mutex> l(m);
          cv.wait(l, [&] { return erledigt[size_t(i)] != 0; });
        }
        if (!gescheitert) fertig(i);
      }
  } catch (...) {
    scheitern(std::current_exception());  // the helpers still running stop before their next task
  }
  for (std::thread& t : helfer) t.join();
  if (ausnahme) std::rethrow_exception(ausnahme);
}

}  // namespace ebrix
