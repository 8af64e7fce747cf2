// The start-up check of the database file (every page quick-checked, every table's fields) on a
// generated herd: bench_oeffnen [--sauen N] [--jahre J]. The plain opening without the check is
// the comparison line.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "core/datenbankschema.h"
#include "testhilfe/herdengenerator.h"
#include "messen.h"
#include "platform/datenbank.h"

using namespace ebrix;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Herdenvorgabe v;
  v.sauen = 1000;
  v.jahre = 10;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); ++i) {
    if (a[i] == "--sauen") v.sauen = a[++i].toInt();
    else if (a[i] == "--jahre") v.jahre = a[++i].toInt();
  }
  QTemporaryDir dir;
  const QString datei = dir.filePath("ebrix2.mdb");
  try {
    bench::herdedatei(v, datei);
    Datenbank db;
    const double ohne = bench::sekunden([&] { db.oeffnen(datei); });
    const double pruefen = bench::sekunden([&] { datenbankpruefen(db); });
    std::printf("oeffnen_ohne_pruefung_%d_sauen: %.1f ms\n", v.sauen, ohne * 1000);
    std::printf("datenbankpruefen_%d_sauen_%d_jahre: %.1f ms\n", v.sauen, v.jahre, pruefen * 1000);
    // The daily start: the file as the last orderly close left it, so the page check is left out.
    db.schliessen();
    pruefvermerksetzen(datei);
    const double taeglich = bench::sekunden([&] {
      db.oeffnen(datei);
      datenbankpruefen(db, !pruefvermerkgilt(datei));
    });
    std::printf("datenbankpruefen_nach_geordnetem_ende_%d_sauen_%d_jahre: %.1f ms\n", v.sauen, v.jahre, taeglich * 1000);
  } catch (const DatenbankFehler& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.meldung));
    return 1;
  }
  return 0;
}
