#pragma once
// The status plan: the sows in stock on five lists by the cycle code that the status computation
// keeps in Sauen.Status, with their last event, the days since it, the next due date and the days
// left until it.
//
//   Statusplanoptionen o{tagesdatum, einstellungszahl[0], einstellungszahl[34], einstellungszahl[1]};
//   Statusplan p = statusplan(db, o);    // p.listen[Statusplan::Belegt] ...

#include <QString>
#include <array>

#include "platform/liste.h"

namespace ebrix {

class Datenbank;

struct Statusplanoptionen {
  QString tagesdatum;          // "dd.mm.yyyy": the day the counts are taken against
  int tageBisFerkelung = 116;  // service to farrowing
  int tageBisAbsetzung = 30;   // farrowing to weaning
  int tageBisBelegung = 36;    // farrowing to the next service (weaning to service = this - tageBisAbsetzung)
};

struct Statusplan {
  enum Reiter { Belegt = 0, Tragend = 1, NichtTragend = 2, Saeugend = 3, Guest = 4 };
  static constexpr int anzahl = 5;
  std::array<Liste, anzahl> listen;  // each row keyed by the sow's ID
  // True when none of the five lists has a row.
  bool leer() const;
};

// The captions of the five tabs, in tab order.
extern const std::array<QString, Statusplan::anzahl> statusplanreiter;

// Set-based: the sows in one query, the boar of every served sow's latest service in one more
// (equal dates: the service booked last).
Statusplan statusplan(Datenbank& db, const Statusplanoptionen& o);
// The plain reading, sow by sow with one boar look-up per served sow: the yardstick.
Statusplan statusplanEinzeln(Datenbank& db, const Statusplanoptionen& o);

}  // namespace ebrix
