// Time of the status computation and of refilling the main animal list on generated farms.
// Prints "name: value unit" lines.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "core/datenbankschema.h"
#include "core/globals.h"
#include "mainwindow/herdengenerator.h"
#include "mainwindow/statussetzen.h"

using namespace ebrix;

namespace {

double sekunden(const std::function<void()>& f) {
  QElapsedTimer uhr;
  uhr.start();
  f();
  return uhr.nsecsElapsed() / 1e9;
}

void betrieb(int sauen, int jahre) {
  QTemporaryDir ordner;
  datenordner = ordner.path() + "/";
  datenbankpfad = datenordner + "ebrix2.mdb";
  Datenbank& db = datenbank();
  db.schliessen();
  datenbankdateianlegen(datenbankpfad);
  db.oeffnen(datenbankpfad);
  Herdenumfang u;
  const double erzeugt = sekunden([&] { u = herdeerzeugen(db, sauen, jahre, 1); });
  const QString name = QString("%1_sows_%2_years").arg(sauen).arg(jahre);
  std::printf("herd_%s: %d animals, %d bookings (generated in %.1f s)\n", qPrintable(name), u.tiere, u.buchungen,
              erzeugt);
  int geschrieben = 0;
  const double erst = sekunden([&] { geschrieben = statussetzen(db); });
  std::printf("statussetzen_first_%s: %.3f s\n", qPrintable(name), erst);
  std::printf("statussetzen_first_%s_rows_written: %d rows\n", qPrintable(name), geschrieben);
  const double wieder = sekunden([&] { geschrieben = statussetzen(db); });
  std::printf("statussetzen_%s: %.3f s\n", qPrintable(name), wieder);
  std::printf("statussetzen_%s_ratio_to_limit_0.3s: %.2f\n", qPrintable(name), wieder / 0.3);
  db.schliessen();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  betrieb(1000, 10);
  betrieb(5000, 10);
  return 0;
}
