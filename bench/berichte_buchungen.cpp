// Time of the booking lists, the event report and the animal field list on a generated farm.
// Prints "name: value unit" lines; the event report over every booking must stay under 2 s.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "core/datenbankschema.h"
#include "core/globals.h"
#include "testhilfe/herdengenerator.h"
#include "platform/anweisung.h"
#include "platform/datenbank.h"
#include "platform/liste.h"
#include "reports/buchungslisten.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::sekunden;
using ebrix::bench::grenzzeile;
using ebrix::bench::zeile;

namespace {

void betrieb(int sauen, int jahre) {
  bench::Testbetrieb farm(sauen, jahre);
  Datenbank& db = farm.db;
  const QString& name = farm.name;

  Buchungslistenoptionen bericht;
  bericht.tierauswahl = AlleSauen;
  bericht.ereignisbericht = true;
  Liste l;
  double t = sekunden([&] { l = buchungsliste(db, bericht); });
  zeile("event_report_all_sows_" + name, t, "s");
  std::printf("event_report_all_sows_%s_rows: %d rows\n", qPrintable(name), l.zeilenanzahl());
  // What the user waits for: the list computed into a new value (as the window does) and written
  // as the list window's hand-off file. The previous result is freed before the clock starts.
  l = Liste();
  t = sekunden([&] {
    Liste neu = buchungsliste(db, bericht);
    listeSchreiben(neu, farm.ordner.filePath("gridli.txt"));
    l = std::move(neu);
  });
  grenzzeile("event_report_all_sows_handoff_" + name, t, 1.0, "s");
  bericht.nachtiergruppieren = true;
  t = sekunden([&] { l = buchungsliste(db, bericht); });
  grenzzeile("event_report_grouped_" + name, t, 1.0, "s");

  Buchungslistenoptionen liste;
  liste.tierauswahl = AlleSauen;
  for (int i = 0; i < kBuchungstabellen; ++i) liste.felder[i] = buchungsfelder(db, i);
  t = sekunden([&] { l = buchungsliste(db, liste); });
  grenzzeile("booking_list_all_fields_" + name, t, 1.0, "s");
  // The floor: every row of the eight tables stepped through once, each cell read as text.
  const double boden = sekunden([&] {
    for (const QString& tabelle : buchungstabellen()) {
      Anweisung q(db, "select * from " + zitiert(tabelle));
      while (q.schritt())
        for (int k = 0; k < q.spaltenanzahl(); ++k) (void)q.text(k);
    }
  });
  zeile("booking_tables_read_once_" + name, boden, "s");
  grenzzeile("booking_list_all_fields_" + name + "_ratio_to_floor", t / boden, 8.0, "");
  liste.zeitraum = Buchungslistenoptionen::LetzteJeTier;
  t = sekunden([&] { l = buchungsliste(db, liste); });
  grenzzeile("booking_list_latest_per_animal_" + name, t, 1.0, "s");

  // The animal-by-animal yardstick on the current animals only (every animal would take minutes).
  bericht.tierauswahl = AlleTiere;
  bericht.nachtiergruppieren = false;
  t = sekunden([&] { l = buchungsliste(db, bericht); });
  zeile("event_report_present_" + name, t, "s");
  const double e = sekunden([&] { l = buchungslisteEinzeln(db, bericht); });
  zeile("event_report_present_per_animal_" + name, e, "s");
  zeile("event_report_present_" + name + "_ratio_per_animal_to_fast", e / t, "");

  Tierfeldlistenoptionen f;
  f.datum = "30.06.2025";
  f.sortfeld = "Nummer";
  t = sekunden([&] { l = tierfeldliste(db, f); });
  zeile("animal_field_list_all_fields_" + name, t, "s");
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  return bench::jebetrieb(app.arguments(), {{1000}, 10}, betrieb);
}
