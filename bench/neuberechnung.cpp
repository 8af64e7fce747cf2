// Time of the recompute of every animal's derived fields (sauendatenberechnen) on generated
// farms: after one booking (the daily close of the movement list) and with every derived field
// stale, beside the floor (one plain read of the very columns the recompute reads, the animal
// table included) and the status computation. The per-animal reading (six queries per animal)
// runs on a sample of 1 animal in 20 so the ratio is measured, not claimed.
//
//   bench_neuberechnung [--sauen N[,N...]] [--jahre J] [--stress]
//     (default: 1000,5000 sows, 10 years; --stress adds the 20,000-sow farm)
//
// Prints one "name: value unit" line per figure, each with the farm size in its name.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/globals.h"
#include "core/einstellungsnamen.h"
#include "mainwindow/ea_ebrix.h"
#include "testhilfe/herdengenerator.h"
#include "movements/statussetzen.h"
#include "movements/bewegungsarten.h"
#include "movements/ee_bewegungsdaten.h"
#include "movements/neuberechnung.h"
#include "platform/anweisung.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::sekunden;
using ebrix::bench::zeile;

namespace {

// The floor: every column the recompute reads, of every row of the four event tables it sums
// and of the animal table, fetched straight from SQLite: no recompute can be cheaper than this.
qint64 spaltenroh(Datenbank& db) {
  static const char* const lesen[] = {
      "select Kennung, Datum, Ferkel_Gesamt, Ferkel_Lebendig from Ferkelung",
      "select Kennung, Datum, Ebernr from Belegung",
      "select Kennung, Datum, \"Trächtig\" from \"Trächtigkeit\"",
      "select Kennung, Datum from Absetzung",
      "select ID, Art, Nummer, Anz_Belegungen, Anz_Ferkelungen, Anz_Ferkel_Gesamt, Anz_Ferkel_Lebend, N_Belegung, "
      "N_Ferkelung, L_Belegung, L_Ferkelung, \"L_Trächtigkeit\", L_Absetzung, Aenderung from Sauen"};
  qint64 zeilen = 0;
  for (const char* sql : lesen) {
    Anweisung a(db, sql);
    const int spalten = a.spaltenanzahl();
    while (a.schritt()) {
      for (int i = 0; i < spalten; ++i)
        if (a.isttext(i)) a.text(i); else a.zahl(i);
      ++zeilen;
    }
  }
  return zeilen;
}

// The same read through the program's database layer (values as the windows get them).
qint64 allebuchungenlesen(Datenbank& db) {
  qint64 zeilen = 0;
  for (const Bewegungsartinfo& a : bewegungsarten) {
    Abfrage q = db.abfrage(QString("select * from \"%1\"").arg(QString::fromUtf8(a.tabelle)));
    while (q.naechste()) {
      for (int i = 0; i < q.spaltenanzahl(); ++i) q.wert(i);
      ++zeilen;
    }
  }
  return zeilen;
}

void betrieb(int sauen, int jahre) {
  QTemporaryDir ordner;
  const QString daten = ordner.path() + "/Daten";
  qputenv("EBRIX2_DATENORDNER", daten.toUtf8());
  Skriptdialoge still;
  still.meldungenIgnorieren(true);
  still.alleFragen(false);

  // The farm is written (or copied from the keep folder) before the program opens its data folder.
  // The generator's due-date spans are the program's defaults, which a new data folder holds.
  const Herdenvorgabe v = bench::Testbetrieb::vorgabe(sauen, jahre);
  Herdenumfang u;
  bool erzeugt = false;
  QDir().mkpath(daten);
  const double erzeugung = sekunden([&] { u = bench::herdedatei(v, daten + "/ebrix2.mdb", &erzeugt); });
  EA_Ebrix fenster;
  if (!fenster.laden()) throw DatenbankFehler("Das Programm konnte nicht gestartet werden.");
  // The start's page check reads the whole file on a connection of its own and a commit waits for
  // it: figures are taken once it has ended, as in a program that has been open a moment.
  while (fenster.seitenpruefunglaeuft()) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  Datenbank& db = datenbank();
  const QString n = QString("%1_sows").arg(sauen);
  std::printf("herd_%s_%d_years_animals: %d rows\n", qPrintable(n), jahre, u.tiere);
  std::printf("herd_%s_%d_years_events: %d rows\n", qPrintable(n), jahre, u.buchungen);
  if (erzeugt) zeile(QString("herd_%1_%2_years_generated").arg(n).arg(jahre), erzeugung, "s", 1);

  qint64 gelesen = 0;
  spaltenroh(db);  // the first read warms the file cache for every figure alike
  // Best of three, for the floor and the figure judged against it alike: on a loaded machine a single
  // run measures the neighbours as much as the work.
  double boden = 1e9;
  for (int i = 0; i < 3; ++i) boden = std::min(boden, sekunden([&] { gelesen = spaltenroh(db); }));
  zeile("floor_read_recompute_columns_" + n, boden, "s");
  std::printf("floor_read_recompute_columns_%s_rows: %lld rows\n", qPrintable(n), static_cast<long long>(gelesen));
  zeile("read_all_event_rows_through_layer_" + n, sekunden([&] { allebuchungenlesen(db); }), "s");

  // The typical close of the movement list: one service was booked since the last close.
  const qint64 sau = db.wert("select ID from Sauen where Art = 'Sau' and Abgangsdatum is null limit 1").toLongLong();
  int geschrieben = 0;
  double neu = 1e9;
  for (int i = 0; i < 3; ++i) {
    db.einfuegen("Belegung", {{"Datum", tagesdatum}, {"Deckanzahl", 1}, {"Kennung", sau}});
    neu = std::min(neu, sekunden([&] { geschrieben = sauendatenberechnen(db); }));
  }
  // Limits for the farm of 1,000 sows: 0.3 s, and no more than the plain read of the same columns.
  if (sauen == 1000)
    bench::grenzzeile("sauendatenberechnen_" + n + "_after_one_booking", neu, 0.3, "s");
  else
    zeile("sauendatenberechnen_" + n + "_after_one_booking", neu, "s");
  std::printf("sauendatenberechnen_%s_after_one_booking_rows_written: %d rows\n", qPrintable(n), geschrieben);
  if (sauen == 1000)
    bench::grenzzeile("sauendatenberechnen_" + n + "_after_one_booking_ratio_to_floor", neu / boden, 1.0, "x", 2);
  else
    zeile("sauendatenberechnen_" + n + "_after_one_booking_ratio_to_floor", neu / boden, "x", 2);

  // Every derived field stale (a takeover or import of old data): the write path at full load.
  db.ausfuehren("update Sauen set Anz_Belegungen = null, Anz_Ferkelungen = null, Anz_Ferkel_Gesamt = null, "
                "Anz_Ferkel_Lebend = null, N_Belegung = null, N_Ferkelung = null, L_Belegung = null, "
                "L_Ferkelung = null, \"L_Trächtigkeit\" = null, L_Absetzung = null");
  const double alle = sekunden([&] { geschrieben = sauendatenberechnen(db); });
  zeile("sauendatenberechnen_" + n + "_every_field_stale", alle, "s");
  std::printf("sauendatenberechnen_%s_every_field_stale_rows_written: %d rows\n", qPrintable(n), geschrieben);
  zeile("sauendatenberechnen_" + n + "_every_field_stale_ratio_to_floor", alle / boden, "x", 2);

  const int schritt = 20;
  int besucht = 0;
  const double einzeln = sekunden([&] { besucht = sauendatenberechnenEinzeln(db, schritt); });
  zeile(QString("sauendatenberechnen_per_animal_%1_sample_1_in_%2").arg(n).arg(schritt), einzeln, "s");
  std::printf("sauendatenberechnen_per_animal_%s_sample_rows: %d rows\n", qPrintable(n), besucht);
  zeile("sauendatenberechnen_per_animal_" + n + "_extrapolated", einzeln * schritt, "s", 1);
  zeile("sauendatenberechnen_" + n + "_ratio_per_animal_to_set_based", einzeln * schritt / neu, "x", 1);
  // The per-animal reading wrote the same values: the set-based run after it finds nothing to do.
  geschrieben = sauendatenberechnen(db);
  std::printf("sauendatenberechnen_%s_rows_differing_from_per_animal_sample: %d rows\n", qPrintable(n), geschrieben);

  statussetzen(db);
  const double status = sekunden([&] { statussetzen(db); });
  zeile("statussetzen_" + n, status, "s");
  zeile("statussetzen_" + n + "_ratio_to_floor", status / boden, "x", 2);

  statusneuberechnen = 0;
  fenster.datenschweinelesen();
  const double liste = sekunden([&] { fenster.datenschweinelesen(); });
  zeile("datali_refill_" + n, liste, "s");
  std::printf("datali_refill_%s_rows: %d rows\n", qPrintable(n), fenster.datali->zeilenanzahl());

  // Opening the movement list copies the main list's rows and marks.
  EE_Bewegungsdaten bewegungen(fenster.datali);
  zeile("EE_Bewegungsdaten_open_" + n, sekunden([&] { bewegungen.laden(); }), "s");
  fenster.filtersetzen({0, 2, 0});  // every animal, present or gone
  fenster.datenschweinelesen();
  EE_Bewegungsdaten allebewegungen(fenster.datali);
  zeile("EE_Bewegungsdaten_open_all_animals_" + n, sekunden([&] { allebewegungen.laden(); }), "s");
  std::printf("EE_Bewegungsdaten_open_all_animals_%s_rows: %d rows\n", qPrintable(n), fenster.datali->zeilenanzahl());
  fenster.filtersetzen({0, 0, 0});
  fenster.close();
  db.schliessen();
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  bench::Betriebe b = bench::betriebsargumente(app.arguments(), {{1000, 5000}, 10});
  if (app.arguments().contains("--stress")) b.sauen << 20000;
  try {
    for (const int s : b.sauen) betrieb(s, b.jahre);
  } catch (const DatenbankFehler& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.meldung));
    return 1;
  }
  return 0;
}
