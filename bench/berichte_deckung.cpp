// Time of the contribution margin and the group evaluations on a generated farm over ten years:
// the margin by animal (limit 1 s) and by year (limit 0.5 s), each beside the per-animal (or
// per-year) form as the comparison line, and every crosstab of the group window (limit 0.5 s each).
// Prints "name: value unit" lines.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>

#include "core/datenbankschema.h"
#include "testhilfe/herdengenerator.h"
#include "messen.h"
#include "platform/datenbank.h"
#include "reports/deckungsbeitrag.h"
#include "reports/gruppierungen.h"

using namespace ebrix;
using ebrix::bench::sekunden;
using ebrix::bench::zeile;

namespace {

// Processor time of the work (this process only): on a loaded machine the wall time above it
// includes waiting for a core.
double prozessorsekunden(const std::function<void()>& f) {
  const std::clock_t a = std::clock();
  f();
  return double(std::clock() - a) / CLOCKS_PER_SEC;
}

void betrieb(int sauen, int jahre) {
  bench::Testbetrieb farm(sauen, jahre);
  Datenbank& db = farm.db;
  const QString& name = farm.name;

  Deckungsbeitragsoptionen o;
  o.bisjahr = 2025;
  o.vonjahr = o.bisjahr - jahre + 1;
  o.futtersatz = {250 * 10000LL, 300 * 10000LL, 80 * 10000LL};
  Liste l;
  o.nachtier = true;
  double t = sekunden([&] { l = deckungsbeitrag(db, o); });
  zeile("margin_by_animal_" + name, t, "s");
  std::printf("margin_by_animal_%s_rows: %d rows\n", qPrintable(name), l.zeilenanzahl());
  zeile("margin_by_animal_" + name + "_ratio_to_limit", t / 1.0, "");
  l = {};
  zeile("margin_by_animal_cpu_" + name, prozessorsekunden([&] { l = deckungsbeitrag(db, o); }), "s");
  l = {};
  t = sekunden([&] { l = deckungsbeitragEinzeln(db, o); });
  zeile("margin_by_animal_per_animal_" + name, t, "s");
  l = {};
  o.nachtier = false;
  t = sekunden([&] { l = deckungsbeitrag(db, o); });
  zeile("margin_by_year_" + name, t, "s");
  zeile("margin_by_year_" + name + "_ratio_to_limit", t / 0.5, "");
  l = {};
  zeile("margin_by_year_cpu_" + name, prozessorsekunden([&] { l = deckungsbeitrag(db, o); }), "s");
  l = {};
  t = sekunden([&] { l = deckungsbeitragEinzeln(db, o); });
  zeile("margin_by_year_per_year_" + name, t, "s");

  double hoechste = 0, summe = 0;
  for (int i = 0; i < kKreuzauswertungen; ++i) {
    const double k = sekunden([&] { kreuzauswertung(db, i, 1); });
    hoechste = qMax(hoechste, k);
    summe += k;
  }
  const QDate heute(2025, 6, 30);
  for (bool monate : {false, true}) {
    const double k = sekunden([&] { bestandsalter(db, monate, 0, heute); });
    hoechste = qMax(hoechste, k);
  }
  zeile("crosstab_slowest_" + name, hoechste, "s");
  zeile("crosstab_slowest_" + name + "_ratio_to_limit", hoechste / 0.5, "");
  zeile("crosstab_all_21_" + name, summe, "s");
  double einzeln = 0;
  for (int i = 0; i < kKreuzauswertungen; ++i) einzeln += sekunden([&] { kreuzauswertungEinzeln(db, i, 1); });
  zeile("crosstab_all_21_row_by_row_" + name, einzeln, "s");
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  return bench::jebetrieb(app.arguments(), {{1000}, 10}, betrieb);
}
