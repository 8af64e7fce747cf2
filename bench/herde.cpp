// Writes a generated herd into a new database: bench_herde [--sauen N] [--jahre J] [--seed S] DATEI
// Prints the size of the herd and the time the generation took.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

#include "core/datenbankschema.h"
#include "platform/datenbank.h"
#include "testhilfe/herdengenerator.h"

using namespace ebrix;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Herdenvorgabe v;
  v.sauen = 1000;
  v.jahre = 10;
  QString datei;
  const QStringList a = app.arguments();
  // An option given last without its value fails its own test and falls to the unknown-option
  // branch, so it ends in the usage message; a value that is no number reads as 0.
  for (int i = 1; i < a.size(); ++i) {
    if (a[i] == "--sauen" && i + 1 < a.size()) v.sauen = a[++i].toInt();
    else if (a[i] == "--jahre" && i + 1 < a.size()) v.jahre = a[++i].toInt();
    else if (a[i] == "--seed" && i + 1 < a.size()) v.seed = a[++i].toUInt();
    else if (a[i].startsWith('-') || !datei.isEmpty()) datei.clear(), i = a.size();  // unknown option: usage
    else datei = a[i];
  }
  // An empty name covers a missing file argument, an unknown option and a second file name; an
  // existing file is refused, so nothing is ever generated into an old database.
  if (datei.isEmpty() || QFileInfo::exists(datei)) {
    std::fprintf(stderr, "Aufruf: bench_herde [--sauen N] [--jahre J] [--seed S] NEUE_DATEI\n");
    // Exit code 2 means wrong usage; 1 means a database failure.
    return 2;
  }
  try {
    datenbankdateianlegen(datei);
    Datenbank db;
    db.oeffnen(datei);
    QElapsedTimer uhr;
    // The clock starts after the file is created and opened, so only the generation is timed.
    uhr.start();
    const Herdenumfang u = herdeerzeugen(db, v);
    // elapsed() is in milliseconds: 12345 prints as 12.35 s.
    std::printf("herde_erzeugen_%d_sauen_%d_jahre: %.2f s\n", v.sauen, v.jahre, uhr.elapsed() / 1000.0);
    std::printf("tiere: %d rows\nsauen: %d rows\neber: %d rows\nferkel_und_mast: %d rows\nvorhanden: %d rows\n"
                "buchungen: %d rows\n",
                u.tiere, u.sauen, u.eber, u.ferkel, u.vorhanden, u.buchungen);
  } catch (const DatenbankFehler& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.meldung));
    return 1;
  }
  return 0;
}
