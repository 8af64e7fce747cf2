#pragma once
// A made-up but realistic herd for benchmarks and tests: sows with their breeding cycles over
// several years (services with returns, pregnancy checks, farrowings, losses, transfers between
// sows, weanings, treatments, piglet sales), boars, replacement gilts, culled sows, and the
// weaned piglets registered as animals the way the weaning form does it (Art "Ferkel", number
// "<pen>-<n>"), most of them sold or moved on to fattening later. The same arguments always
// give the same database. The derived fields of Sauen are written as the recompute leaves
// them; Status is left empty for the status computation.
//
// A rough herd (Herdenvorgabe::rau) adds what real records hold and a clean history never has:
// two services on one day, a check on the service day, a service on the weaning day, a loss on
// the farrowing day, weanings of exactly the live-born count, events moved to the first or last
// day of a month (and so of a year and of the history), empty texts instead of missing dates,
// and animal numbers with blanks written in other letter case where other rows refer to them.
// The rough additions leave the normal herd as it is.
//
// Both herds carry texts typed in other letter case now and then, wherever a farmer types them:
// boar numbers of services, pregnancy-check letters, loss reasons, medicine names, groups and the
// reasons of entry and exit ("j", "VERHUNGERT", "GRÄTSCHER", "zuchtsau"). A stream of its own
// draws them, so the events, dates and counts stay those of the herd before.

#include <QDate>
#include <QtGlobal>

namespace ebrix {

class Datenbank;

// Raised whenever the same arguments give another herd, so that farms kept on disk are made anew.
constexpr int kHerdenfassung = 2;

struct Herdenvorgabe {
  int sauen = 100;       // sows present at any time
  int jahre = 1;         // length of the recorded history
  quint32 seed = 1;
  QDate ende = QDate(2025, 6, 30);  // last day of the history
  int tageBisFerkelung = 116;       // ez::TageBelegungFerkelung for the derived due dates
  int tageBisBelegung = 36;         // ez::TageFerkelungBelegung
  bool rau = false;                 // same-day events, boundary days, '' dates, blanks and case
};

struct Herdenumfang {
  int tiere = 0;      // rows of Sauen
  int sauen = 0;      // sow rows, present or gone
  int eber = 0;
  int ferkel = 0;     // piglet and fattening rows
  int vorhanden = 0;  // rows without departure date
  int buchungen = 0;  // rows of the eight event tables
};

// Adds the herd to db, which must hold the program's (empty) tables. One transaction.
Herdenumfang herdeerzeugen(Datenbank& db, const Herdenvorgabe& vorgabe);
Herdenumfang herdeerzeugen(Datenbank& db, int sauen, int jahre, quint32 seed, bool rau = false);

}  // namespace ebrix
