#pragma once
// For tests of readers in parts (platform/nebenlesen.h): another program's connection that writes
// while the parts are read and tries to commit at every step of the read (never waiting for the
// file), and a part made to fail as a failing read would.

#include <sqlite3.h>

#include <QString>
#include <functional>
#include <mutex>

#include "platform/datenbank.h"
#include "platform/nebenlesen.h"

namespace ebrix::test {

class Fremdschreiber {
 public:
  // aendern makes the change on the writer's connection, inside its open transaction.
  Fremdschreiber(const QString& pfad, std::function<void(Datenbank&)> aendern) : aendern_(std::move(aendern)) {
    d_.oeffnen(pfad);
    sqlite3_busy_timeout(d_.handle(), 0);
  }
  ~Fremdschreiber() {
    aufhoeren();
    sqlite3_exec(d_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Fremdschreiber(const Fremdschreiber&) = delete;
  Fremdschreiber& operator=(const Fremdschreiber&) = delete;

  // From now on the writer tries to commit when the parts are about to begin and before each part.
  void lauern() {
    nebenleseprobe.beginn = [this] { versuchen(); };
    nebenleseprobe.teil = [this](Datenbank&, int) { versuchen(); };
  }
  void aufhoeren() { nebenleseprobe = {}; }
  // How many commits came through while the writer lurked.
  int durch() const { return durch_; }
  // Commits the change now; true when it came through.
  bool festschreiben() {
    const int vorher = durch_;
    versuchen();
    return durch_ > vorher;
  }

 private:
  void versuchen() {
    std::lock_guard<std::mutex> l(m_);
    if (sqlite3_get_autocommit(d_.handle())) {
      sqlite3_exec(d_.handle(), "BEGIN", nullptr, nullptr, nullptr);
      aendern_(d_);
    }
    if (sqlite3_exec(d_.handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
      ++durch_;
    else
      sqlite3_exec(d_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Datenbank d_;
  std::function<void(Datenbank&)> aendern_;
  std::mutex m_;
  int durch_ = 0;
};

// Part teil of every read in parts fails, until the object ends.
class Teilfehler {
 public:
  explicit Teilfehler(int teil) {
    nebenleseprobe.teil = [teil](Datenbank&, int t) {
      if (t == teil) throw DatenbankFehler(QStringLiteral("Der Teil kann nicht gelesen werden."));
    };
  }
  ~Teilfehler() { nebenleseprobe = {}; }
  Teilfehler(const Teilfehler&) = delete;
  Teilfehler& operator=(const Teilfehler&) = delete;
};

}  // namespace ebrix::test
