#include "platform/nebenlesen.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <limits>
#include <sqlite3.h>

#include "platform/datenbank.h"
#include "platform/faeden.h"

namespace ebrix {

Nebenleseprobe nebenleseprobe;

namespace {

// Begins a read on the connection and takes the file's shared lock at once (a plain BEGIN would
// take it only at the first read); the engine's result code. With warten false a busy file is not
// waited for.
int lesebeginnen(sqlite3* h, bool warten) {
  if (!warten) sqlite3_busy_timeout(h, 0);
  int rc = sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(h, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && sqlite3_txn_state(h, "main") != SQLITE_TXN_READ) rc = SQLITE_ERROR;
    if (rc != SQLITE_OK) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  if (!warten) sqlite3_busy_timeout(h, 5000);  // as every connection of the program waits
  return rc;
}

void leseende(sqlite3* h) {
  if (sqlite3_get_autocommit(h)) return;
  if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace

int hoechstteile() { return std::clamp(QThread::idealThreadCount(), 1, kHoechstteile); }

int nebenteile(const Datenbank& db, qint64 spanne, qint64 jeteil) {
  if (!db.nebenleserdarf()) return 1;
  return int(std::clamp<qint64>(spanne / std::max<qint64>(1, jeteil), 1, hoechstteile()));
}

std::vector<Rowidteil> rowidteile(qint64 erste, qint64 letzte, int anzahl) {
  anzahl = std::max(1, anzahl);
  std::vector<Rowidteil> t(static_cast<size_t>(anzahl));
  const __int128 spanne = __int128(letzte) - erste + 1;
  for (int k = 0; k < anzahl; ++k) {
    t[size_t(k)].von = k == 0 ? std::numeric_limits<qint64>::min() : qint64(erste + spanne * k / anzahl);
    t[size_t(k)].bis =
        k + 1 == anzahl ? std::numeric_limits<qint64>::max() : qint64(erste + spanne * (k + 1) / anzahl - 1);
  }
  return t;
}

Nebenleser::Nebenleser(Datenbank& db, int anzahl) : db_(db), anzahl_(std::max(0, anzahl)) {
  if (anzahl_ < 2 || !db.nebenleserdarf()) return;
  const int verbindungen = std::min(anzahl_, hoechstteile());
  if (verbindungen < 2) return;
  // The connections are opened before db holds its read: opening reads the file and may wait.
  try {
    for (int k = 0; k < verbindungen; ++k) {
      leser_.push_back(std::make_unique<Datenbank>());
      leser_.back()->oeffnen(db.pfad());
    }
  } catch (const DatenbankFehler&) {
    leser_.clear();  // read on db alone: it tells its own failure, if any
    return;
  }
  anfangen();
}

Nebenleser::~Nebenleser() { beenden(); }

void Nebenleser::anfangen() {
  if (nebenleseprobe.vorher) nebenleseprobe.vorher();
  // A file that stays busy longer than a read waits is told as any read on db would tell it.
  if (const int rc = lesebeginnen(db_.handle(), true); rc != SQLITE_OK) {
    leser_.clear();
    throw DatenbankFehler(fehlermeldung(rc, QString()), rc, db_.pfad());
  }
  haelt_ = true;
  if (nebenleseprobe.beginn) nebenleseprobe.beginn();
  // While db holds its read, nobody commits: a part that cannot begin at once (a writer waits for
  // its commit) would wait for db, so then all parts are read on db.
  for (const auto& l : leser_)
    if (lesebeginnen(l->handle(), false) != SQLITE_OK) {
      for (const auto& m : leser_) leseende(m->handle());
      leser_.clear();
      return;
    }
}

void Nebenleser::beenden() {
  for (const auto& l : leser_) leseende(l->handle());
  leser_.clear();
  if (haelt_) leseende(db_.handle());
  haelt_ = false;
}

void Nebenleser::lesen(const std::function<void(Datenbank& leser, int teil)>& lesen,
                       const std::function<void(int teil)>& fertig) {
  auto teil = [&](Datenbank& d, int t) {
    if (nebenleseprobe.teil) nebenleseprobe.teil(d, t);
    lesen(d, t);
  };
  if (leser_.empty()) {
    for (int t = 0; t < anzahl_; ++t) {
      teil(db_, t);
      if (fertig) fertig(t);
    }
    return;
  }
  // Each connection's thread takes the next part not yet taken.
  std::vector<std::promise<void>> ende(static_cast<size_t>(anzahl_));
  std::vector<std::future<void>> geendet;
  for (auto& e : ende) geendet.push_back(e.get_future());
  std::atomic<int> naechster{0};
  std::atomic<bool> abbruch{false};
  auto arbeiten = [&](Datenbank& d) {
    for (int t = naechster++; t < anzahl_; t = naechster++) {
      if (abbruch) {
        ende[size_t(t)].set_value();
        continue;
      }
      try {
        teil(d, t);
        ende[size_t(t)].set_value();
      } catch (...) {
        abbruch = true;
        ende[size_t(t)].set_exception(std::current_exception());
        if (nebenleseprobe.gescheitert) nebenleseprobe.gescheitert(t);
      }
    }
  };
  std::vector<std::future<void>> faeden;
  faeden.reserve(leser_.size());
  bool helfer = false;
  for (const auto& l : leser_) {
    Datenbank* d = l.get();
    faeden.push_back(nebenher([&arbeiten, d] { arbeiten(*d); }));
    helfer = helfer || !ohnefaden(faeden.back());
  }
  // No thread to be had: this thread reads every part itself, on the first part's connection.
  if (!helfer) {
    faeden.clear();
    arbeiten(*leser_.front());
  }
  std::exception_ptr fehler;
  for (int t = 0; t < anzahl_; ++t) {
    try {
      geendet[size_t(t)].get();
    } catch (...) {
      if (!fehler) fehler = std::current_exception();
    }
    if (fertig && !fehler) fertig(t);
  }
  for (auto& f : faeden) f.get();
  if (fehler) std::rethrow_exception(fehler);
}

void nebenlesen(Datenbank& db, int anzahl, const std::function<void(Datenbank& leser, int teil)>& lesen,
                const std::function<void(int teil)>& fertig) {
  Nebenleser n(db, anzahl);
  n.lesen(lesen, fertig);
}

}  // namespace ebrix
