// Time of the recompute of every animal's derived fields (sauendatenberechnen) on generated
// farms, beside the status computation and the floor: one plain read of every event row.
// The per-animal reading (six queries per animal) runs on a sample of 1 animal in 20 so the
// ratio is measured, not claimed.
//
//   bench_neuberechnung [--sauen N[,N...]] [--jahre J]     (default: 1000,5000 sows, 10 years)
//
// Prints one "name: value unit" line per figure.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <cstdio>
#include <functional>

#include "core/globals.h"
#include "core/einstellungsnamen.h"
#include "mainwindow/ea_ebrix.h"
#include "mainwindow/herdengenerator.h"
#include "mainwindow/statussetzen.h"
#include "movements/bewegungsarten.h"
#include "movements/ee_bewegungsdaten.h"
#include "movements/neuberechnung.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::sekunden;

namespace {

void zeile(const QString& name, double wert, const char* einheit, int stellen = 3) {
  std::printf("%s: %.*f %s\n", qPrintable(name), stellen, wert, einheit);
  std::fflush(stdout);
}

// The floor: every row of the eight event tables read once, every field fetched straight from
// SQLite (no conversion): no work over the events can be cheaper than this.
qint64 allebuchungenroh(Datenbank& db) {
  qint64 zeilen = 0;
  for (const Bewegungsartinfo& a : bewegungsarten) {
    const QByteArray sql = QString("select * from \"%1\"").arg(QString::fromUtf8(a.tabelle)).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
      throw DatenbankFehler(QString::fromUtf8(sqlite3_errmsg(db.handle())));
    const int spalten = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < spalten; ++i)
        if (sqlite3_column_type(st, i) == SQLITE_TEXT) sqlite3_column_text(st, i);
      ++zeilen;
    }
    sqlite3_finalize(st);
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
  qputenv("EBRIX2_DATENORDNER", (ordner.path() + "/Daten").toUtf8());
  Skriptdialoge still;
  still.meldungenIgnorieren(true);
  still.alleFragen(false);
  EA_Ebrix fenster;
  if (!fenster.laden()) throw DatenbankFehler("Das Programm konnte nicht gestartet werden.");
  Datenbank& db = datenbank();

  Herdenvorgabe v;
  v.sauen = sauen;
  v.jahre = jahre;
  v.tageBisFerkelung = einstellungszahl[ez::TageBelegungFerkelung];
  v.tageBisBelegung = einstellungszahl[ez::TageFerkelungBelegung];
  Herdenumfang u;
  const double erzeugt = sekunden([&] { u = herdeerzeugen(db, v); });
  const QString n = QString("%1_sows").arg(sauen);
  std::printf("herd_%s_%d_years_animals: %d rows\n", qPrintable(n), jahre, u.tiere);
  std::printf("herd_%s_%d_years_events: %d rows\n", qPrintable(n), jahre, u.buchungen);
  zeile(QString("herd_%1_%2_years_generated").arg(n).arg(jahre), erzeugt, "s", 1);

  qint64 gelesen = 0;
  allebuchungenroh(db);  // the first read warms the file cache for every figure alike
  const double boden = sekunden([&] { gelesen = allebuchungenroh(db); });
  zeile("floor_read_all_event_rows_" + n, boden, "s");
  std::printf("floor_read_all_event_rows_%s_rows: %lld rows\n", qPrintable(n), static_cast<long long>(gelesen));
  zeile("read_all_event_rows_through_layer_" + n, sekunden([&] { allebuchungenlesen(db); }), "s");

  // The typical close of the movement list: one service was booked since the last close.
  const qint64 sau = db.wert("select ID from Sauen where Art = 'Sau' and Abgangsdatum is null limit 1").toLongLong();
  db.einfuegen("Belegung", {{"Datum", tagesdatum}, {"Deckanzahl", 1}, {"Kennung", sau}});
  int geschrieben = 0;
  const double neu = sekunden([&] { geschrieben = sauendatenberechnen(db); });
  zeile("sauendatenberechnen_" + n, neu, "s");
  std::printf("sauendatenberechnen_%s_rows_written: %d rows\n", qPrintable(n), geschrieben);
  zeile("sauendatenberechnen_" + n + "_ratio_to_floor", neu / boden, "x", 2);

  // Every row changes (a takeover or import of old data): the write path at full load.
  db.ausfuehren("update Sauen set Anz_Belegungen = null, L_Belegung = null, N_Ferkelung = null");
  const double alle = sekunden([&] { geschrieben = sauendatenberechnen(db); });
  zeile("sauendatenberechnen_" + n + "_all_rows_changed", alle, "s");
  std::printf("sauendatenberechnen_%s_all_rows_changed_rows_written: %d rows\n", qPrintable(n), geschrieben);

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
  QList<int> groessen{1000, 5000};
  int jahre = 10;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); ++i) {
    if (a[i] == "--sauen") {
      groessen.clear();
      for (const QString& s : a[++i].split(',')) groessen << s.toInt();
    } else if (a[i] == "--jahre") {
      jahre = a[++i].toInt();
    }
  }
  try {
    for (const int s : groessen) betrieb(s, jahre);
  } catch (const DatenbankFehler& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.meldung));
    return 1;
  }
  return 0;
}
