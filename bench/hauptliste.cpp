// Time of the status computation and of refilling the main animal list on generated farms.
// Prints "name: value unit" lines; the limit for both on the 1,000-sow farm is 0.3 s.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "core/globals.h"
#include "mainwindow/ea_ebrix.h"
#include "testhilfe/herdengenerator.h"
#include "mainwindow/statussetzen.h"
#include "mainwindow/tierliste.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::sekunden;

namespace {

void betrieb(int sauen, int jahre) {
  QTemporaryDir ordner;
  qputenv("EBRIX2_DATENORDNER", (ordner.path() + "/Daten").toUtf8());
  Skriptdialoge still;
  still.meldungenIgnorieren(true);
  still.alleFragen(false);
  EA_Ebrix fenster;
  if (!fenster.laden()) {
    std::printf("start failed\n");
    return;
  }
  Datenbank& db = datenbank();
  Herdenumfang u;
  const double erzeugt = sekunden([&] { u = herdeerzeugen(db, sauen, jahre, 1); });
  const QString name = QString("%1_sows_%2_years").arg(sauen).arg(jahre);
  std::printf("herd_%s: %d animals, %d present, %d bookings (generated in %.1f s)\n", qPrintable(name), u.tiere,
              u.vorhanden, u.buchungen, erzeugt);

  int geschrieben = 0;
  const double erst = sekunden([&] { geschrieben = statussetzen(db); });
  std::printf("statussetzen_first_%s: %.3f s\n", qPrintable(name), erst);
  std::printf("statussetzen_first_%s_rows_written: %d rows\n", qPrintable(name), geschrieben);
  const double wieder = sekunden([&] { geschrieben = statussetzen(db); });
  std::printf("statussetzen_%s: %.3f s\n", qPrintable(name), wieder);
  std::printf("statussetzen_%s_ratio_to_limit: %.2f\n", qPrintable(name), wieder / 0.3);

  statusneuberechnen = 0;
  const double fuellen = sekunden([&] { fenster.datenschweinelesen(); });
  std::printf("datali_refill_present_first_%s: %.3f s (%d rows)\n", qPrintable(name), fuellen,
              fenster.datali->zeilenanzahl());
  const double nochmal = sekunden([&] { fenster.datenschweinelesen(); });
  std::printf("datali_refill_present_%s: %.3f s\n", qPrintable(name), nochmal);
  std::printf("datali_refill_present_%s_ratio_to_limit: %.2f\n", qPrintable(name), nochmal / 0.3);
  fenster.filtersetzen({0, 2, 0});
  const double alle = sekunden([&] { fenster.datenschweinelesen(); });
  std::printf("datali_refill_all_%s: %.3f s (%d rows)\n", qPrintable(name), alle, fenster.datali->zeilenanzahl());
  const double abfrage = sekunden([&] {
    Abfrage a = db.abfrage(tierlistenabfrage(db, {0, 2, 0}, "", ""));
    while (a.naechste())
      for (int i = 0; i < a.spaltenanzahl(); ++i) a.wert(i);
  });
  std::printf("query_all_rows_read_through_layer_%s: %.3f s\n", qPrintable(name), abfrage);
  fenster.filtersetzen({0, 0, 0});
  fenster.close();
  db.schliessen();
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  betrieb(1000, 10);
  if (qEnvironmentVariableIsEmpty("NUR_KLEIN")) betrieb(5000, 10);
  return 0;
}
