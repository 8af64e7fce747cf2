// Backup and restore of the generated farm (default 1,000 sows over 10 years): the checked archive
// (snapshot, zip, read back) and the restore (checked unpacking, then the synced swap), each with
// its limit and a ratio to a floor measured in the same run: copying the database file, and
// writing that copy to the disk with a sync. Arguments: --sauen N[,N...] --jahre J.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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
    std::printf("database_%s: %.1f MB\n", qPrintable(n), QFileInfo(b.pfad).size() / 1e6);
    std::printf("backup_archive_%s: %.2f MB\n", qPrintable(n), QFileInfo(archiv).size() / 1e6);
    grenzzeile("backup_" + n, sichern, 2.0, "s", 2);
    zeile("backup_" + n + "_ratio_to_floor", sichern / boden, "x", 1);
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
    grenzzeile("restore_unpack_and_check_" + n, auspacken, 1.0, "s", 2);
    zeile("restore_unpack_and_check_" + n + "_ratio_to_floor", auspacken / boden, "x", 1);
    zeile("restore_unpack_and_check_" + n + "_processor_time", auspackencpu, "s", 2);
    const double einsetzen = sekunden(
        [&] { ok = ruecksicherungeinsetzen(arbeit, zielordner, zielordner + "vor_ruecksicherung_bench/", &fehler); });
    if (!ok) throw DatenbankFehler(fehler);
    zeile("restore_swap_synced_" + n, einsetzen, "s", 2);
    zeile("restore_total_" + n, auspacken + einsetzen, "s", 2);
    zeile("restore_total_" + n + "_ratio_to_synced_floor", (auspacken + einsetzen) / bodensync, "x", 1);
  });
}
