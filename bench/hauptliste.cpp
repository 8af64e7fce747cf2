// The main animal list on generated farms, as the user waits for it: program start until the
// list is shown, and every filter combination (query, row texts, grid, statistics line, the
// window drawn), with the program's resident memory after "Alles". Prints "name: value unit"
// lines with the farm size in the name. Limits: every combination under 1 s at 1,000 sows and
// under 3 s at 5,000, "Alles" of every animal under 2 s at 5,000 and 6 s at 20,000; memory under
// 400 MB at 5,000 and 800 MB at 20,000; start under 1.5 s at 5,000.
//
// The herd is written by bench_herde in a child process, so the memory measured here is the
// program's own and not the generator's. EBRIX_BENCH_HERDEN=<folder> keeps the generated files
// there for the next run. NUR_KLEIN=1: the 1,000-sow farm only; MIT_20000=1 adds the stress line.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/globals.h"
#include "mainwindow/ea_ebrix.h"
#include "movements/statussetzen.h"
#include "mainwindow/tierliste.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::sekunden;

namespace {

double residentMB() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& z : f.readAll().split('\n'))
    if (z.startsWith("VmRSS:")) return z.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return -1;
}

// The farm's database file: from the keep folder (shared with the other benchmarks through
// messen.h) or written by bench_herde, and then kept there.
QString herde(int sauen, int jahre, const QString& ordner) {
  const QString name = bench::herdendateiname(sauen, jahre);
  const QString lager = bench::herdenlager();
  if (!lager.isEmpty() && QFileInfo::exists(QDir(lager).filePath(name))) return QDir(lager).filePath(name);
  const QString ziel = QDir(ordner).filePath(name);
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QCoreApplication::applicationDirPath() + "/bench_herde",
          {"--sauen", QString::number(sauen), "--jahre", QString::number(jahre), ziel});
  p.waitForFinished(-1);
  const QByteArray aus = p.readAllStandardOutput();
  std::printf("%s", aus.constData());
  if (p.exitCode() != 0) return QString();
  if (!lager.isEmpty()) {
    QDir().mkpath(lager);
    const QString teil = QDir(lager).filePath(name + QString(".%1.teil").arg(QCoreApplication::applicationPid()));
    if (QFile::copy(ziel, teil) && !QFile::rename(teil, QDir(lager).filePath(name))) QFile::remove(teil);
  }
  return ziel;
}

// Runs the event loop until the window has drawn what is pending.
void zeichnen() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void betrieb(int sauen, int jahre) {
  QTemporaryDir tmp;
  const QString name = QString("%1_sows_%2_years").arg(sauen).arg(jahre);
  const QString quelle = herde(sauen, jahre, tmp.path());
  if (quelle.isEmpty()) {
    std::printf("herd_%s: generation failed\n", qPrintable(name));
    return;
  }
  const QString daten = tmp.path() + "/Daten/";
  QDir().mkpath(daten);
  QFile::copy(quelle, daten + "ebrix2.mdb");
  qputenv("EBRIX2_DATENORDNER", daten.toUtf8());
  Skriptdialoge still;
  still.meldungenIgnorieren(true);
  still.alleFragen(false);

  // The first start computes every status; it is not what a user waits for each day.
  {
    EA_Ebrix fenster;
    if (!fenster.laden()) {
      std::printf("start failed\n");
      return;
    }
    int geschrieben = 0;
    const double erst = sekunden([&] { geschrieben = statussetzen(datenbank()); });
    std::printf("statussetzen_first_%s: %.3f s (%d rows written)\n", qPrintable(name), erst, geschrieben);
    fenster.beenden();
    datenbank().schliessen();
  }

  // Start: the window built, the database and settings opened, shown, the status run and the
  // list filled and drawn.
  EA_Ebrix fenster;
  const double start = sekunden([&] {
    if (!fenster.laden()) return;
    fenster.show();
    while (fenster.datali->zeilenanzahl() == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    zeichnen();
  });
  std::printf("start_until_list_shown_%s: %.3f s (%d rows)\n", qPrintable(name), start, fenster.datali->zeilenanzahl());
  const double wieder = sekunden([&] { statussetzen(datenbank()); });
  std::printf("statussetzen_%s: %.3f s\n", qPrintable(name), wieder);

  static const char* const anzeigen[] = {"Alle_Tiere", "Sauen", "Eber", "Masttiere", "Absetzferkel"};
  static const char* const verkauft[] = {"Bestand", "Abgang", "Alles"};
  static const char* const status[] = {"Alle", "Belegt", "Tragend", "Saeugend", "Guest", "Nicht_tragend"};
  double langsamste = 0, alles = 0;
  QString langsamsteName;
  for (int a = 0; a < 5; ++a)
    for (int v = 0; v < 3; ++v)
      for (int s = 0; s < (a == 1 ? 6 : 1); ++s) {
        fenster.filtersetzen({a, v, s});
        const double t = sekunden([&] {
          fenster.datenschweinelesen();
          zeichnen();
        });
        const QString zeile = QString("mainlist_%1_%2%3_%4")
                                  .arg(anzeigen[a], verkauft[v], a == 1 ? QString("_") + status[s] : QString(), name);
        // "Alles" of every animal: at most 2 s at 5,000 sows, 6 s at 20,000.
        if (a == 0 && v == 2) alles = t;
        if (a == 0 && v == 2 && (sauen == 5000 || sauen == 20000))
          bench::grenzzeile(zeile, t, sauen == 5000 ? 2.0 : 6.0, "s");
        else
          std::printf("%s: %.3f s (%d rows)\n", qPrintable(zeile), t, fenster.datali->zeilenanzahl());
        if (t > langsamste) langsamste = t, langsamsteName = zeile;
      }
  std::printf("mainlist_slowest_%s: %.3f s (%s)\n", qPrintable(name), langsamste, qPrintable(langsamsteName));
  if (sauen <= 5000)  // larger farms are a stress line without a limit
    std::printf("mainlist_slowest_%s_limit: %.3f s\n", qPrintable(name), sauen <= 1000 ? 1.0 : 3.0);

  fenster.filtersetzen({0, 2, 0});
  fenster.datenschweinelesen();
  zeichnen();
  const QString speicher = "resident_memory_after_Alles_" + name;
  if (sauen == 5000 || sauen == 20000)
    bench::grenzzeile(speicher, residentMB(), sauen == 5000 ? 400 : 800, "MB", 0);
  else
    bench::zeile(speicher, residentMB(), "MB", 0);
  // A click on a column header of "Alles": a kind (few distinct texts) and the number (all distinct).
  for (const char* spalte : {"Art", "Nummer"}) {
    const int c = fenster.datali->spaltennummer(spalte);
    const double t = sekunden([&] {
      fenster.datali->spaltesortieren(c, 1);
      zeichnen();
    });
    std::printf("mainlist_Alles_sort_by_%s_%s: %.3f s\n", spalte, qPrintable(name), t);
  }
  // What the list costs by itself: its query read through the database layer, for comparison.
  const double abfrage = sekunden([&] {
    Datenbank& db = datenbank();
    Abfrage q = db.abfrage(tierlistenabfrage(db, {0, 2, 0}, "", ""));
    while (q.naechste())
      for (int i = 0; i < q.spaltenanzahl(); ++i) q.wert(i);
  });
  std::printf("query_Alles_read_through_layer_%s: %.3f s\n", qPrintable(name), abfrage);
  // "Alles" against that plain read of its own query in the same run, for a loaded machine.
  if (abfrage > 0) bench::grenzzeile("mainlist_Alle_Tiere_Alles_" + name + "_ratio_to_floor", alles / abfrage, 2.0, "");
  fenster.filtersetzen({0, 0, 0});
  fenster.close();
  datenbank().schliessen();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  mallopt(M_ARENA_MAX, 2);  // as the program sets it at start, so the memory line is the program's
#endif
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  betrieb(1000, 10);
  if (qEnvironmentVariableIsEmpty("NUR_KLEIN")) betrieb(5000, 10);
  if (!qEnvironmentVariableIsEmpty("MIT_20000")) betrieb(20000, 10);
  return 0;
}
