// Time of the table import (a file of 100,000 animal lines, half of whose ear tags are already
// in the herd, imported into a generated 1,000-sow farm over 10 years with the ear-tag test on)
// and of the takeover of the typical old database. The reading of the file is shown apart.
//
//   bench_uebernahme [--sauen N] [--jahre J] [--zeilen Z] [--altordner PFAD]
//
// Prints one "name: value unit" line per figure.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/datenbankschema.h"
#include "core/globals.h"
#include "core/satzleser.h"
#include "exchange/tabellenimport.h"
#include "exchange/uebernahme.h"
#include "testhilfe/herdengenerator.h"
#include "platform/textdatei.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::sekunden;
using ebrix::bench::zeile;

namespace {

QByteArray importdatei(Datenbank& db, int zeilen) {
  QStringList marken;
  Abfrage a = db.abfrage("select Ohrmarke from Sauen where Ohrmarke <> ''");
  while (a.naechste()) marken << a.text(0);
  QString text = "Art (Sau, Eber, Mast, Ferkel);Saunummer;Gruppe;Stallnummer;Ohrmarke;Tätowierung;Geburtsdatum;"
                 "Rasse;Zugangsdatum;Lieferant\r\n";
  for (int i = 0; i < zeilen; ++i) {
    // Every second line names an ear tag of the herd (when it has enough), so it is skipped.
    const QString marke = (i % 2 && !marken.isEmpty()) ? marken[i % marken.size()] : QString("DE-NEU-%1").arg(i);
    text += QString("%1;T%2;Zuchtsau;\"Stall %3\";%4;%2;%5.%6.2020;Schwäbisch-Hällisch;01.01.2021;Höfer\r\n")
                .arg(i % 7 ? "Sau" : "Eber")
                .arg(i)
                .arg(i % 40)
                .arg(marke)
                .arg(1 + i % 28)
                .arg(1 + i % 12);
  }
  return cp1252kodieren(text);
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  const QStringList a = app.arguments();
  int sauen = 1000, jahre = 10, zeilen = 100000;
  QString altordner = QStringLiteral(EBRIX_QUELLORDNER) + "/tests/exchange/altversion/altversion-typisch";
  for (int i = 1; i + 1 < a.size(); ++i) {
    if (a[i] == "--sauen") sauen = a[++i].toInt();
    else if (a[i] == "--jahre") jahre = a[++i].toInt();
    else if (a[i] == "--zeilen") zeilen = a[++i].toInt();
    else if (a[i] == "--altordner") altordner = a[++i];
  }
  try {
    QTemporaryDir ordner;
    datenordner = ordner.path() + "/";
    datenbankoeffnen(datenordner + "ebrix2.mdb");
    Datenbank& db = datenbank();
    const Herdenumfang h = herdeerzeugen(db, sauen, jahre, 1);
    const QByteArray daten = importdatei(db, zeilen);

    Satzdatei d;
    zeile(QString("table_import_read_%1_lines").arg(zeilen),
          sekunden([&] { d = satzelesen(daten, importleseoptionen); }), "s");
    Tabellenimportoptionen o;
    o.spalte = importzuordnungvorschlagen(importkopf(d));
    o.ohrmarkenpruefung = true;
    Tabellenimportergebnis e;
    const double import = sekunden([&] {
      const Satzdatei dd = satzelesen(daten, importleseoptionen);
      e = tabelleimportieren(db, dd, o);
    });
    zeile(QString("table_import_%1_lines_into_%2_sows_%3_years").arg(zeilen).arg(sauen).arg(jahre),
          import, "s");
    zeile("table_import_herd_animals", h.tiere, "animals", 0);
    zeile("table_import_imported", e.importiert, "tiere", 0);
    zeile("table_import_skipped", e.uebersprungen, "zeilen", 0);

    // The takeover replaces the generated farm with the typical old herd; the copy it saves first
    // is shown apart.
    zeile("safety_copy_of_the_big_database",
          sekunden([&] { db.kompaktkopie(datenordner + "kopie.mdb"); }), "s");
    Uebernahmeergebnis u;
    const double uebernahme = sekunden([&] {
      u = datenuebernehmen(db, altordner, {datenordner + "vorher.mdb"});
    });
    if (!u.ok) throw DatenbankFehler(u.fehler);
    zeile("takeover_typical_old_database_with_safety_copy", uebernahme, "s");
    const double zweite = sekunden([&] {
      u = datenuebernehmen(db, altordner, {datenordner + "vorher2.mdb"});
    });
    if (!u.ok) throw DatenbankFehler(u.fehler);
    zeile("takeover_typical_old_database_into_small_database", zweite, "s");
    datenbank().schliessen();
  } catch (const DatenbankFehler& f) {
    std::fprintf(stderr, "%s\n", qPrintable(f.meldung));
    return 1;
  }
  return 0;
}
