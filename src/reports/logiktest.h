#pragma once
// The plausibility test of the cycle dates: for every farrowing of every sow in stock, the service
// before it, the positive pregnancy check between that service and the farrowing, and the weaning
// after it, each against its cycle interval with a tolerance. A farrowing with a finding becomes a
// row; a missing date shows as "fehlt" with "?".

#include <QString>
#include <array>
#include <functional>

#include "platform/liste.h"
#include "core/bericht.h"

namespace ebrix {

class Datenbank;

struct Logiktestoptionen {
  bool belegung = true;        // check the service before each farrowing
  bool traechtigkeit = false;  // check the positive pregnancy check before it
  bool absetzung = true;       // check the weaning after it
  bool nurLetzte = false;      // only the sow's latest farrowing, no separator rows
  int toleranz = 14;           // days either side of each interval
  QString tagesdatum;          // "dd.mm.yyyy"
  int tageBisFerkelung = 116;     // service to farrowing
  int tageBisTraechtigkeit = 22;  // service to pregnancy check
  int tageBisAbsetzung = 30;      // farrowing to weaning
};

// The three notes under the check boxes for the given cycle days (service to farrowing, service to
// pregnancy check, farrowing to weaning).
std::array<QString, 3> logiktestbeschriftungen(int tageBisFerkelung, int tageBisTraechtigkeit, int tageBisAbsetzung);

// Set-based: the sows and the four event tables each read once, ordered by sow and date; the
// partners of each farrowing found by binary search. With none of the three checks chosen all
// three run. A farrowing not yet weaned whose weaning is not yet due (no service after it, and
// tagesdatum at most the weaning interval plus the tolerance after it) gets no weaning finding.
// Progress: sows done so far of all sows.
Liste logiktest(Datenbank& db, const Logiktestoptionen& o, const Fortschritt& fortschritt = {});
// The plain reading, with single look-ups per farrowing: the yardstick.
Liste logiktestEinzeln(Datenbank& db, const Logiktestoptionen& o, const Fortschritt& fortschritt = {});

}  // namespace ebrix
