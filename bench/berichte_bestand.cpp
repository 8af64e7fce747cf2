// Time of the stock register on a generated farm: a whole year with piglets, per animal and
// summed, beside the reading that looks at every animal and booking on its own.
// Prints "name: value unit" lines; the limit for the register of a year is 0.5 s.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "core/datenbankschema.h"
#include "testhilfe/herdengenerator.h"
#include "platform/datenbank.h"
#include "reports/bestandslisten.h"
#include "reports/bestandsregister.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::sekunden;
using ebrix::bench::zeile;

namespace {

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

  // Stock lists: the default groups and the 15 categories counted at the last day.
  Bestandslistenoptionen b;
  b.bezugsdatum = "30.06.2025";
  b.tagesdatum = "30.06.2025";
  b.nurimbetrieb = true;
  const QVector<Bestandsgruppe> gruppen = bestandsgruppen(db);
  Liste l;
  t = sekunden([&] { l = gruppenuebersicht(db, gruppen, b); });
  zeile("stock_groups_overview_" + name, t, "s");
  zeile("stock_groups_overview_" + name + "_ratio_to_limit", t / 0.5, "");
  const double g = sekunden([&] { l = gruppenuebersichtEinzeln(db, gruppen, b); });
  zeile("stock_groups_overview_one_query_per_group_" + name, g, "s");
  t = sekunden([&] { l = kategorieuebersicht(db, b); });
  zeile("stock_categories_overview_" + name, t, "s");
  t = sekunden([&] { l = kategorieliste(db, 1, b); });
  zeile("stock_category_list_all_sows_" + name, t, "s");
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  const bench::Betriebe b = bench::betriebsargumente(app.arguments(), {{1000}, 10});
  try {
    for (int sauen : b.sauen) betrieb(sauen, b.jahre);
  } catch (const DatenbankFehler& f) {
    std::printf("failed: %s\n", qPrintable(f.meldung));
    return 1;
  }
  return 0;
}
