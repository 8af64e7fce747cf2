// Time of the stock register on a generated farm: a whole year with piglets, per animal and
// summed, beside the reading that looks at every animal and booking on its own.
// Prints "name: value unit" lines; the limit for the register of a year is 0.5 s.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "core/datenbankschema.h"
#include "testhilfe/herdengenerator.h"
#include "platform/anweisung.h"
#include "platform/datenbank.h"
#include "reports/bestandslisten.h"
#include "reports/bestandsregister.h"
#include "core/globals.h"
#include "core/zwischenliste.h"
#include "platform/gitter.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::medianSekunden;
using ebrix::bench::sekunden;
using ebrix::bench::grenzzeile;
using ebrix::bench::zeile;

namespace {

void betrieb(int sauen, int jahre) {
  bench::Testbetrieb farm(sauen, jahre);
  Datenbank& db = farm.db;
  const QString& name = farm.name;

  Bestandsregisteroptionen o;
  o.von = "01.07.2024";
  o.bis = "30.06.2025";
  o.ferkel = true;
  Bestandsregister r;
  QStringList text;
  double t = medianSekunden([&] { text = bestandsregistertext(r = bestandsregister(db, o), o); },
                            [&] {
                              r = Bestandsregister();
                              text.clear();
                            });
  grenzzeile("stock_register_year_" + name, t, 0.3, "s");
  std::printf("stock_register_year_%s_lines: %d lines\n", qPrintable(name), int(r.zeilen.size()));
  // The floor: the animal table read once, the columns the register looks at.
  const double boden = medianSekunden([&] {
    Anweisung q(db, "select Art, Nummer, Ohrmarke, Zugangsdatum, Lieferant, Abgangsdatum, Abnehmer from Sauen");
    while (q.schritt())
      for (int k = 0; k < 7; ++k) (void)q.text(k);
  });
  zeile("animal_table_read_once_" + name, boden, "s");
  grenzzeile("stock_register_year_" + name + "_ratio_to_floor", t / boden, 6.0, "");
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
  t = medianSekunden([&] { l = gruppenuebersicht(db, gruppen, b); }, [&] { l = Liste(); });
  grenzzeile("stock_groups_overview_" + name, t, 0.3, "s");
  grenzzeile("stock_groups_overview_" + name + "_ratio_to_floor", t / boden, 6.0, "");
  const double g = sekunden([&] { l = gruppenuebersichtEinzeln(db, gruppen, b); });
  zeile("stock_groups_overview_one_query_per_group_" + name, g, "s");
  t = sekunden([&] { l = kategorieuebersicht(db, b); });
  grenzzeile("stock_categories_overview_" + name, t, 0.3, "s");
  Bestandslistenoptionen alle = b;
  alle.nurimbetrieb = false;
  // "Alle Tiere" with every field: the report as the window runs it (the compact rows the hand-off
  // file is written from), the same list as a list value, and what the user waits for from the
  // button to the list in its window (the hand-off file written, the list window loaded and shown).
  Tierliste tiere;
  t = medianSekunden([&] { tiere = kategorietierliste(db, 0, alle); }, [&] { tiere = Tierliste(); });
  grenzzeile("stock_category_list_all_animals_" + name, t, 1.0, "s");
  std::printf("stock_category_list_all_animals_%s_rows: %d rows\n", qPrintable(name), tiere.zeilenanzahl());
  // The floor: the same rows and columns read once through the database layer.
  const int felder = int(db.spalten("Sauen").size());
  const double alleboden = medianSekunden([&] {
    Anweisung q(db, "select * from Sauen");
    while (q.schritt())
      for (int k = 0; k < felder; ++k) (void)q.text(k);
  });
  zeile("animal_table_all_fields_read_once_" + name, alleboden, "s");
  grenzzeile("stock_category_list_all_animals_" + name + "_ratio_to_floor", t / alleboden, 3.0, "");
  tiere = Tierliste();
  t = sekunden([&] { l = kategorieliste(db, 0, alle); });
  zeile("stock_category_list_all_animals_list_value_" + name, t, "s");
  l = Liste();
  // The window and the list stay until the user closes the window: freed after the clock stops.
  datenordner = farm.ordner.path() + "/";
  std::unique_ptr<EA_Zwischenliste> fenster;
  int gezeigt = -1;
  zwischenlisteAnzeigerSetzen([&](QWidget* eltern) {
    fenster = std::make_unique<EA_Zwischenliste>(eltern);
    fenster->laden();
    fenster->show();
    QCoreApplication::processEvents();
    gezeigt = fenster->gridli->zeilenanzahl();
  });
  t = sekunden([&] {
    Tierliste neu = kategorietierliste(db, 0, alle);
    tierlisteSchreiben(neu, datenordner + "gridli.txt");
    zwischenlisteAnzeigen(nullptr);
    tiere = std::move(neu);
  });
  zwischenlisteAnzeigerSetzen({});
  fenster.reset();
  grenzzeile("stock_list_all_animals_in_window_" + name, t, 1.0, "s");
  std::printf("stock_list_all_animals_in_window_%s_rows: %d rows\n", qPrintable(name), gezeigt);
  t = sekunden([&] { l = kategorieliste(db, 1, b); });
  zeile("stock_category_list_all_sows_" + name, t, "s");
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  return bench::jebetrieb(app.arguments(), {{1000}, 10}, betrieb);
}
