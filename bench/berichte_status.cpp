// Time of the status plan, the plausibility test of all farrowings and the withdrawal list on a
// generated farm, each beside its per-animal reading on the same herd (the comparison line), and
// whether both readings gave the same list.
//
//   bench_berichte_status [--sauen N] [--jahre J]     (default: 1000 sows, 10 years)
//
// Prints one "name: value unit" line per figure.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "core/datenbankschema.h"
#include "testhilfe/herdengenerator.h"
#include "movements/statussetzen.h"
#include "platform/datenbank.h"
#include "reports/logiktest.h"
#include "reports/statusplan.h"
#include "reports/wartezeiten.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::sekunden;
using ebrix::bench::zeile;

namespace {

void anzahl(const QString& name, qint64 wert, const char* einheit) {
  std::printf("%s: %lld %s\n", qPrintable(name), static_cast<long long>(wert), einheit);
  std::fflush(stdout);
}

int zeilen(const Statusplan& p) {
  int n = 0;
  for (const Liste& l : p.listen) n += l.zeilenanzahl();
  return n;
}
bool gleich(const Liste& a, const Liste& b) { return a.zeilen == b.zeilen && a.schluessel == b.schluessel; }
bool gleich(const Statusplan& a, const Statusplan& b) {
  for (int i = 0; i < Statusplan::anzahl; ++i)
    if (!gleich(a.listen[size_t(i)], b.listen[size_t(i)])) return false;
  return true;
}

void betrieb(int sauen, int jahre) {
  QTemporaryDir ordner;
  const QString pfad = ordner.filePath("ebrix2.mdb");
  const Herdenvorgabe v = bench::Testbetrieb::vorgabe(sauen, jahre);
  const Herdenumfang u = bench::herdedatei(v, pfad);
  Datenbank db;
  db.oeffnen(pfad);
  statussetzen(db);
  const QString n = QString("%1_sows_%2_years").arg(sauen).arg(jahre);
  anzahl("herd_" + n + "_animals", u.tiere, "rows");
  anzahl("herd_" + n + "_events", u.buchungen, "rows");
  const QString heute = v.ende.toString("dd.MM.yyyy");

  // Status plan (the window's opening): the default cycle days.
  const Statusplanoptionen so{heute, 116, 30, 36};
  statusplan(db, so);  // warms the file cache for every figure alike
  Statusplan p, pe;
  const double sp = sekunden([&] { p = statusplan(db, so); });
  const double spe = sekunden([&] { pe = statusplanEinzeln(db, so); });
  zeile("statusplan_" + n, sp, "s");
  anzahl("statusplan_" + n + "_rows", zeilen(p), "rows");
  zeile("statusplan_per_animal_" + n, spe, "s");
  zeile("statusplan_" + n + "_ratio_per_animal_to_set_based", spe / sp, "x", 1);
  anzahl("statusplan_" + n + "_same_as_per_animal", gleich(p, pe) ? 1 : 0, "bool");

  // Plausibility test of all farrowings: all three checks, 14 days.
  Logiktestoptionen lo;
  lo.belegung = lo.traechtigkeit = lo.absetzung = true;
  lo.tagesdatum = heute;
  Liste l, le;
  const double lt = sekunden([&] { l = logiktest(db, lo); });
  const double lte = sekunden([&] { le = logiktestEinzeln(db, lo); });
  zeile("logiktest_all_checks_" + n, lt, "s");
  anzahl("logiktest_all_checks_" + n + "_rows", l.zeilenanzahl(), "rows");
  anzahl("logiktest_" + n + "_farrowings_tested",
         db.wert("select count(*) from Ferkelung where Kennung in (select ID from Sauen where Art = 'Sau' and "
                 "Abgangsdatum is null and Anz_Ferkelungen > 0)")
             .toLongLong(),
         "rows");
  zeile("logiktest_all_checks_per_farrowing_" + n, lte, "s");
  zeile("logiktest_" + n + "_ratio_per_farrowing_to_set_based", lte / lt, "x", 1);
  anzahl("logiktest_" + n + "_same_as_per_farrowing", gleich(l, le) ? 1 : 0, "bool");

  // Withdrawal list (the window's opening): every animal, present or gone.
  Liste w, we;
  anzahl("wartezeiten_" + n + "_treatments", db.wert("select count(*) from Behandlung").toLongLong(), "rows");
  const double wzkalt = sekunden([&] { w = wartezeiten(db, heute); });
  zeile("wartezeiten_first_read_" + n, wzkalt, "s");
  const double wz = sekunden([&] { w = wartezeiten(db, heute); });
  const double wze = sekunden([&] { we = wartezeitenEinzeln(db, heute); });
  zeile("wartezeiten_" + n, wz, "s");
  anzahl("wartezeiten_" + n + "_rows", w.zeilenanzahl(), "rows");
  zeile("wartezeiten_per_animal_" + n, wze, "s");
  zeile("wartezeiten_" + n + "_ratio_per_animal_to_set_based", wze / wz, "x", 1);
  anzahl("wartezeiten_" + n + "_same_as_per_animal", gleich(w, we) ? 1 : 0, "bool");
  db.schliessen();
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  int sauen = 1000, jahre = 10;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); ++i) {
    if (a[i] == "--sauen") sauen = a[++i].toInt();
    else if (a[i] == "--jahre") jahre = a[++i].toInt();
  }
  try {
    betrieb(sauen, jahre);
  } catch (const DatenbankFehler& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.meldung));
    return 1;
  }
  return 0;
}
