// Backup and restore of the generated farm (default 1,000 sows over 10 years): the checked archive
// (snapshot, zip, read back) and the restore (checked unpacking, then the synced swap), each with
// its limit and a ratio, with a limit of its own, to a floor measured in the same run that does the
// work nothing can spare: for the backup, the snapshot of the database and packing it into a zip
// the way the backup packs (same level, same blocks on the same threads); for the restore,
// unpacking the archive's database entry (inflate and CRC) to a file and syncing it. Beside them
// the ratios to copying the database file plainly. Arguments: --sauen N[,N...] --jahre J.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "backup/ruecksicherung.h"
#include "backup/sicherung.h"
#include "messen.h"
#include "platform/ziparchiv.h"

using namespace ebrix;
using namespace ebrix::bench;

namespace {

// The floor: the database file read and written once, as a plain copy does.
double kopieren(const QString& von, const QString& nach, bool synchron) {
  QFile::remove(nach);
  return sekunden([&] {
    QFile::copy(von, nach);
    if (synchron) {
      const int fd = ::open(QFile::encodeName(nach).constData(), O_RDONLY);
      ::fsync(fd);
      ::close(fd);
    }
  });
}

// Processor time of the whole process (all threads) so far: the work itself, which a loaded
// machine stretches in wall time but not here.
double prozessorzeit() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

constexpr int kDurchgaenge = 3;

// The backup's floor: the snapshot of the open database made as the backup makes it (the engine's
// compacting copy, not waited for on the disk) and packed alone into a new zip at the backup's
// level by the same writer; what the backup does beyond that is reading the archive back and
// checking the snapshot.
double packen(Datenbank& db, const QString& ordner) {
  const QString kopie = ordner + "/boden.mdb", zip = ordner + "/boden.zip";
  QFile::remove(kopie);
  QFile::remove(zip);
  bool ok = false;
  const double t = sekunden([&] {
    const QVariant vorher = db.wert("PRAGMA synchronous");
    db.ausfuehren("PRAGMA synchronous=OFF");
    db.ausfuehren("VACUUM INTO ?", {kopie});
    db.ausfuehren("PRAGMA synchronous=" + QString::number(vorher.toInt()));
    Zipschreiber z(zip);
    ok = z.dateihinzufuegen("ebrix2.mdb", kopie, 6) && z.schliessen();
  });
  if (!ok) throw DatenbankFehler("Der Boden der Datensicherung kann nicht gepackt werden.");
  QFile::remove(kopie);
  QFile::remove(zip);
  return t;
}

// The restore's floor: the archive's database entry unpacked (inflate, CRC) to a file, synced.
double entpacken(const QString& archiv, const QString& eintrag, const QString& ziel) {
  QFile::remove(ziel);
  bool ok = false;
  const double t = sekunden([&] {
    Ziplesen z(archiv);
    QVector<Zipeintrag> eintraege;
    if (!z.offen() || !z.eintraege(&eintraege)) return;
    for (int i = 0; i < eintraege.size(); ++i)
      if (eintraege[i].name == eintrag) {
        ok = z.auspacken(i, ziel, eintraege[i].groesse);
        break;
      }
    const int fd = ::open(QFile::encodeName(ziel).constData(), O_RDONLY);
    ok = ok && fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
  });
  if (!ok) throw DatenbankFehler("Der Boden der Rücksicherung kann nicht ausgepackt werden.");
  QFile::remove(ziel);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Betriebe vorgabe;
  vorgabe.sauen = {1000};
  return jebetrieb(app.arguments(), vorgabe, [](int sauen, int jahre) {
    Testbetrieb b(sauen, jahre);
    const QString daten = b.ordner.path() + "/";
    const QString n = b.name;
    QTemporaryDir anderswo;
    const double boden = kopieren(b.pfad, anderswo.filePath("kopie.mdb"), false);
    const double bodensync = kopieren(b.pfad, anderswo.filePath("kopie2.mdb"), true);
    zeile("floor_copy_database_" + n, boden, "s");
    zeile("floor_copy_database_synced_" + n, bodensync, "s");

    const QString archiv = daten + "ebrix20_backup_2024_06_15.zip";
    QString fehler;
    bool ok = false;
    const double cpu0 = prozessorzeit();
    const double sichern = sekunden([&] { ok = archiverstellen(b.db, daten, archiv, &fehler); });
    const double sicherncpu = prozessorzeit() - cpu0;
    if (!ok) throw DatenbankFehler(fehler);
    // The ratio compares the best of three runs of the work and of its floor, taken in turns, so
    // that a burst of load on a shared machine does not decide it.
    double bodenzip = packen(b.db, anderswo.path()), besteSicherung = sichern;
    for (int i = 1; i < kDurchgaenge; ++i) {
      besteSicherung = std::min(besteSicherung, sekunden([&] { ok = archiverstellen(b.db, daten, archiv, &fehler); }));
      if (!ok) throw DatenbankFehler(fehler);
      bodenzip = std::min(bodenzip, packen(b.db, anderswo.path()));
    }
    std::printf("database_%s: %.1f MB\n", qPrintable(n), QFileInfo(b.pfad).size() / 1e6);
    std::printf("backup_archive_%s: %.2f MB\n", qPrintable(n), QFileInfo(archiv).size() / 1e6);
    grenzzeile("backup_" + n, sichern, 2.0, "s", 2);
    zeile("floor_snapshot_and_zip_database_" + n, bodenzip, "s");
    zeile(QStringLiteral("backup_best_of_%1_").arg(kDurchgaenge) + n, besteSicherung, "s");
    grenzzeile("backup_" + n + "_ratio_to_floor", besteSicherung / bodenzip, 2.0, "x", 2);
    zeile("backup_" + n + "_ratio_to_copy", sichern / boden, "x", 1);
    zeile("backup_" + n + "_processor_time", sicherncpu, "s", 2);

    // The restore into a second data folder, so that the farm's own stays as it is.
    QTemporaryDir ziel;
    const QString zielordner = ziel.path() + "/";
    QFile::copy(b.pfad, zielordner + "ebrix2.mdb");
    const QString arbeit = zielordner + "ruecksicherung-bench/";
    QDir().mkpath(arbeit);
    const double cpu1 = prozessorzeit();
    const double auspacken =
        sekunden([&] { ok = archivauspacken(archiv, arbeit, "ebrix2.mdb", {}, &fehler); });
    const double auspackencpu = prozessorzeit() - cpu1;
    if (!ok) throw DatenbankFehler(fehler);
    double bodenentpacken = entpacken(archiv, "ebrix2.mdb", anderswo.filePath("entpackt.mdb"));
    double besteRuecksicherung = auspacken;
    for (int i = 1; i < kDurchgaenge; ++i) {
      const QString nochmal = zielordner + QStringLiteral("ruecksicherung-bench%1/").arg(i);
      QDir().mkpath(nochmal);
      besteRuecksicherung = std::min(
          besteRuecksicherung, sekunden([&] { ok = archivauspacken(archiv, nochmal, "ebrix2.mdb", {}, &fehler); }));
      if (!ok) throw DatenbankFehler(fehler);
      QDir(nochmal).removeRecursively();
      bodenentpacken = std::min(bodenentpacken, entpacken(archiv, "ebrix2.mdb", anderswo.filePath("entpackt.mdb")));
    }
    grenzzeile("restore_unpack_and_check_" + n, auspacken, 1.0, "s", 2);
    zeile("floor_unpack_database_synced_" + n, bodenentpacken, "s");
    zeile(QStringLiteral("restore_unpack_and_check_best_of_%1_").arg(kDurchgaenge) + n, besteRuecksicherung, "s");
    grenzzeile("restore_unpack_and_check_" + n + "_ratio_to_floor", besteRuecksicherung / bodenentpacken, 3.0, "x",
               2);
    zeile("restore_unpack_and_check_" + n + "_ratio_to_copy", auspacken / boden, "x", 1);
    zeile("restore_unpack_and_check_" + n + "_processor_time", auspackencpu, "s", 2);
    const double einsetzen = sekunden(
        [&] { ok = ruecksicherungeinsetzen(arbeit, zielordner, zielordner + "vor_ruecksicherung_bench/", &fehler); });
    if (!ok) throw DatenbankFehler(fehler);
    zeile("restore_swap_synced_" + n, einsetzen, "s", 2);
    zeile("restore_total_" + n, auspacken + einsetzen, "s", 2);
    zeile("restore_total_" + n + "_ratio_to_synced_floor", (auspacken + einsetzen) / bodensync, "x", 1);
  });
}
