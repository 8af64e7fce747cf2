// Memory of the table import: a generated semicolon file of --mb megabytes (64 unless given) is
// imported into a new database, read either a piece at a time (--weg strom, as the window does) or
// whole (--weg ganz, for comparison). Peak memory counts from a baseline taken after the file was
// written: bench_tabellenimport [--mb N] [--weg strom|ganz]. Run each way in a process of its own.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "core/datenbankschema.h"
#include "core/satzleser.h"
#include "exchange/tabellenimport.h"
#include "messen.h"
#include "platform/datenbank.h"
#include "platform/textdatei.h"

using namespace ebrix;

namespace {

double spitzenspeicherMb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return double(r.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Typical spreadsheet lines: every column of the import, about 120 bytes a line.
qint64 dateischreiben(const QString& pfad, qint64 bytes) {
  QFile f(pfad);
  if (!f.open(QIODevice::WriteOnly)) return 0;
  f.write(cp1252kodieren(importbeschriftungen().join(u';')) + "\r\n");
  QByteArray block;
  for (qint64 i = 1; f.size() + block.size() < bytes; ++i) {
    block += QStringLiteral("Sau;%1;Gruppe %2;Stall %3;DE 0%4;T%1;01.0%5.2019;Deutsche Landrasse;15.0%5.2020;"
                            "Zuchtbetrieb M\u00fcller;;;\r\n")
                 .arg(i)
                 .arg(i % 12)
                 .arg(i % 40)
                 .arg(100000000 + i)
                 .arg(1 + i % 9)
                 .toLatin1();
    if (block.size() > (1 << 20)) {
      f.write(block);
      block.clear();
    }
  }
  f.write(block);
  return f.size();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int mb = 64;
  QString weg = QStringLiteral("strom");
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); ++i) {
    if (a[i] == "--mb") mb = a[++i].toInt();
    else if (a[i] == "--weg") weg = a[++i];
  }
  QTemporaryDir ordner;
  const QString csv = ordner.filePath("tiere.csv");
  const qint64 groesse = dateischreiben(csv, qint64(mb) << 20);
  const QString pfad = ordner.filePath("ebrix2.mdb");
  try {
    datenbankdateianlegen(pfad);
    Datenbank db;
    db.oeffnen(pfad);
    Tabellenimportoptionen o;
    {
      Satzstrom kopf(csv, importleseoptionen);
      Satz s;
      Satzdatei d;
      if (kopf.naechster(&s)) d.saetze << s;
      o.spalte = importzuordnungvorschlagen(importkopf(d));
    }
    const double basis = spitzenspeicherMb();
    Tabellenimportergebnis e;
    const double zeit = bench::sekunden([&] {
      if (weg == "ganz") {
        const Satzdatei d = satzdateilesen(csv, importleseoptionen);
        e = tabelleimportieren(db, d, o);
      } else {
        Satzstrom strom(csv, importleseoptionen);
        e = tabelleimportieren(db, strom, o);
      }
    });
    const double spitze = spitzenspeicherMb();
    const double datei = double(groesse) / (1 << 20);
    const QString name = QStringLiteral("tabellenimport_%1_%2mb").arg(weg).arg(mb);
    bench::zeile(name + "_tiere", e.importiert, "animals", 0);
    bench::zeile(name + "_zeit", zeit, "s");
    bench::zeile(name + "_spitzenspeicher", spitze, "MB", 1);
    bench::zeile(name + "_zuwachs", spitze - basis, "MB", 1);
    // The limit: about three times the file's size.
    bench::grenzzeile(name + "_spitzenspeicher_je_dateigroesse", spitze / datei, 3.0, "x", 2);
  } catch (const DatenbankFehler& f) {
    std::fprintf(stderr, "%s\n", qPrintable(f.meldung));
    return 1;
  }
  return 0;
}
