// Time of the stock register on a generated farm: a whole year with piglets, per animal and
// summed, beside the reading that looks at every animal and booking on its own.
// Prints "name: value unit" lines; the limit for the register of a year is 0.5 s.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "core/datenbankschema.h"
#include "mainwindow/herdengenerator.h"
#include "platform/datenbank.h"
#include "reports/bestandsregister.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::sekunden;

namespace {

void zeile(const QString& name, double wert, const char* einheit) {
  std::printf("%s: %.3f %s\n", qPrintable(name), wert, einheit);
  std::fflush(stdout);
}

void betrieb(int sauen, int jahre) {
  QTemporaryDir ordner;
  const QString pfad = ordner.path() + "/ebrix2.mdb";
  datenbankdateianlegen(pfad);
  Datenbank db;
  db.oeffnen(pfad);
  const Herdenumfang u = herdeerzeugen(db, sauen, jahre, 1);
  const QString name = QString("%1_sows_%2_years").arg(sauen).arg(jahre);
  std::printf("herd_%s: %d animals, %d bookings\n", qPrintable(name), u.tiere, u.buchungen);

  Bestandsregisteroptionen o;
  o.von = "01.07.2024";
  o.bis = "30.06.2025";
  o.ferkel = true;
  Bestandsregister r;
  QStringList text;
  double t = sekunden([&] { text = bestandsregistertext(r = bestandsregister(db, o), o); });
  zeile("stock_register_year_" + name, t, "s");
  std::printf("stock_register_year_%s_lines: %d lines\n", qPrintable(name), int(r.zeilen.size()));
  zeile("stock_register_year_" + name + "_ratio_to_limit", t / 0.5, "");
  o.summiert = true;
  t = sekunden([&] { text = bestandsregistertext(r = bestandsregister(db, o), o); });
  zeile("stock_register_year_summed_" + name, t, "s");
  o.summiert = false;
  const double e = sekunden([&] { r = bestandsregisterEinzeln(db, o); });
  zeile("stock_register_year_per_animal_" + name, e, "s");
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  int sauen = 1000, jahre = 10;
  for (int i = 1; i + 1 < argc; ++i) {
    if (QString(argv[i]) == "--sauen") sauen = QString(argv[i + 1]).toInt();
    if (QString(argv[i]) == "--jahre") jahre = QString(argv[i + 1]).toInt();
  }
  try {
    betrieb(sauen, jahre);
  } catch (const DatenbankFehler& f) {
    std::printf("failed: %s\n", qPrintable(f.meldung));
    return 1;
  }
  return 0;
}
