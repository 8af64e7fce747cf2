// Backup and restore of the generated 1,000-sow farm over 10 years: the checked archive
// (snapshot, zip, read back) and the checked unpacking of it.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "backup/ruecksicherung.h"
#include "backup/sicherung.h"
#include "core/datenbankschema.h"
#include "messen.h"
#include "testhilfe/herdengenerator.h"
#include "platform/datenbank.h"

using namespace ebrix;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir ordner;
  const QString daten = ordner.path() + "/";
  try {
    datenbankdateianlegen(daten + "ebrix2.mdb");
    Datenbank db;
    db.oeffnen(daten + "ebrix2.mdb");
    Herdenvorgabe v;
    v.sauen = 1000;
    v.jahre = 10;
    herdeerzeugen(db, v);
    const QString archiv = daten + "ebrix20_backup_2024_06_15.zip";
    QString fehler;
    bool ok = false;
    const double sichern = bench::sekunden([&] { ok = archiverstellen(db, daten, archiv, &fehler); });
    if (!ok) {
      std::fprintf(stderr, "%s\n", qPrintable(fehler));
      return 1;
    }
    std::printf("datenbank_1000_sauen_10_jahre: %.1f MB\n", QFileInfo(daten + "ebrix2.mdb").size() / 1e6);
    std::printf("archiv_1000_sauen_10_jahre: %.1f MB\n", QFileInfo(archiv).size() / 1e6);
    std::printf("sicherung_erstellen_1000_sauen_10_jahre: %.2f s\n", sichern);
    QTemporaryDir arbeit(daten + "ruecksicherung-XXXXXX");
    const double auspacken =
        bench::sekunden([&] { ok = archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", {}, &fehler); });
    if (!ok) {
      std::fprintf(stderr, "%s\n", qPrintable(fehler));
      return 1;
    }
    std::printf("sicherung_pruefen_und_auspacken_1000_sauen_10_jahre: %.2f s\n", auspacken);
  } catch (const DatenbankFehler& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.meldung));
    return 1;
  }
  return 0;
}
