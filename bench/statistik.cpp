// Time of the statistics on a generated farm: "Je Sau" with every figure for every sow, and the
// farm report of every sow, each beside its per-sow reading on a sample of sows (the comparison
// line), and whether both readings gave the same rows on the sample; then the figures per year,
// per litter number, the farrowing overview and the boar statistics, each beside its per-figure
// reading (on a few years or the whole herd as said in the line's name).
//
//   bench_statistik [--sauen N] [--jahre J] [--stichprobe S]   (default: 1000 sows, 10 years, 50)
//
// Prints one "name: value unit" line per figure.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "core/datenbankschema.h"
#include "core/prozeduren.h"
#include "testhilfe/herdengenerator.h"
#include "platform/datenbank.h"
#include "statistics/eberstatistik.h"
#include "statistics/jahreskennzahlen.h"
#include "statistics/sauenkennzahlen.h"
#include "statistics/wurfstatistik.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::sekunden;
using ebrix::bench::zeile;

namespace {

void anzahl(const QString& name, qint64 wert, const char* einheit) {
  std::printf("%s: %lld %s\n", qPrintable(name), static_cast<long long>(wert), einheit);
  std::fflush(stdout);
}

void betrieb(int sauen, int jahre, int stichprobe) {
  QTemporaryDir ordner;
  const QString pfad = ordner.filePath("ebrix2.mdb");
  const Herdenvorgabe v = bench::Testbetrieb::vorgabe(sauen, jahre);
  const Herdenumfang u = bench::herdedatei(v, pfad);
  Datenbank db;
  db.oeffnen(pfad);
  const QString n = QString("%1_sows_%2_years").arg(sauen).arg(jahre);
  anzahl("herd_" + n + "_sow_rows", u.sauen, "rows");
  anzahl("herd_" + n + "_events", u.buchungen, "rows");

  Jesauoptionen alle;
  alle.kennzahlen = alleSauenkennzahlen();
  jesau(db, alle);  // warms the file cache alike for every line
  Liste l;
  const double js = sekunden([&] {
    l = jesau(db, alle);
    summenzeilenanhaengen(l);
  });
  zeile("jesau_all_figures_" + n, js, "s");
  anzahl("jesau_all_figures_" + n + "_rows", l.zeilenanzahl() - 2, "rows");
  Jesauoptionen periode = alle;
  periode.zeitraum = Zeitraum{v.ende.addYears(-3), v.ende.addYears(-1)};
  zeile("jesau_all_figures_two_year_period_" + n, sekunden([&] { l = jesau(db, periode); }), "s");
  // Plausibility on the generated farm: sows of the period with more than 3 litters a year.
  {
    const int spalte = l.spaltenindex(QStringLiteral("Würfe/J"));
    qint64 ueber3 = 0;
    for (int i = 0; i < l.zeilenanzahl(); ++i)
      if (zahlwert(l.zelle(i, spalte)) > 3.0f) ++ueber3;
    anzahl("jesau_two_year_period_" + n + "_sows_over_3_litters_per_year", ueber3, "rows");
  }

  // The sample: every k-th sow marked as selected, both readings on the same sows.
  const qint64 sauzahl = db.wert("select count(*) from Sauen where Art = 'Sau'").toLongLong();
  const qint64 schritt = qMax<qint64>(1, sauzahl / qMax(1, stichprobe));
  db.ausfuehren("update Sauen set Selektiert = null");
  db.ausfuehren("update Sauen set Selektiert = 'X' where Art = 'Sau' and ID % ? = 0", {schritt});
  Jesauoptionen probe = alle;
  probe.nurSelektierte = true;
  Liste a, b;
  const double ps = sekunden([&] { a = jesau(db, probe); });
  const double pe = sekunden([&] { b = jesauEinzeln(db, probe); });
  const qint64 proben = a.zeilenanzahl();
  anzahl("jesau_sample_" + n + "_sows", proben, "rows");
  zeile("jesau_sample_" + n, ps, "s");
  zeile("jesau_sample_per_sow_" + n, pe, "s");
  if (proben > 0)
    zeile("jesau_per_sow_form_extrapolated_to_all_sows_" + n, pe * double(sauzahl) / double(proben), "s", 1);
  anzahl("jesau_sample_" + n + "_same_as_per_sow", a.zeilen == b.zeilen ? 1 : 0, "bool");

  // Farm report of the sample (the per-sow comparison), then of every sow.
  Betriebsoptionen bo;
  bo.zeitraum = periode.zeitraum;
  bo.datumVon = periode.zeitraum->von.toString("dd.MM.yyyy");
  bo.datumBis = periode.zeitraum->bis.toString("dd.MM.yyyy");
  QStringList r, re;
  const double bs = sekunden([&] { r = betriebsstatistik(db, bo); });
  const double be = sekunden([&] { re = betriebsstatistik(db, bo, {}, true); });
  zeile("farm_report_sample_" + n, bs, "s");
  zeile("farm_report_sample_per_sow_" + n, be, "s");
  anzahl("farm_report_sample_" + n + "_same_as_per_sow", r == re ? 1 : 0, "bool");
  db.ausfuehren("update Sauen set Selektiert = 'X' where Art = 'Sau'");
  const double ba = sekunden([&] { r = betriebsstatistik(db, bo); });
  zeile("farm_report_all_sows_" + n, ba, "s");
  anzahl("farm_report_all_sows_" + n + "_lines", r.size(), "lines");
  // What the report tells the farmer: its lines of litters and piglets per sow and year.
  auto berichtswert = [&](const QString& text) -> double {
    for (const QString& z : r)
      if (z.startsWith(text.leftJustified(45) + u'|')) return double(zahlwert(z.mid(46).trimmed()));
    return -1.0;
  };
  zeile("farm_report_all_sows_" + n + "_litters_per_sow_and_year", berichtswert("Anzahl Ferkelungen je Jahr"),
        "litters", 1);
  zeile("farm_report_all_sows_" + n + "_piglets_per_sow_and_year", berichtswert("Anzahl Ferkel je Jahr"), "piglets",
        1);
  // The same over the last full calendar year, where a litter without its span weighs most.
  const int letztesJahr = v.ende.year() - 1;
  bo.zeitraum = Zeitraum{QDate(letztesJahr, 1, 1), QDate(letztesJahr, 12, 31)};
  r = betriebsstatistik(db, bo);
  zeile("farm_report_all_sows_one_year_" + n + "_litters_per_sow_and_year",
        berichtswert("Anzahl Ferkelungen je Jahr"), "litters", 1);
  zeile("farm_report_all_sows_one_year_" + n + "_piglets_per_sow_and_year", berichtswert("Anzahl Ferkel je Jahr"),
        "piglets", 1);

  // Per year: all sow figures for the ten years; the per-figure form on two years.
  const int bis = v.ende.year(), von = bis - 9;
  const Jahresoptionen jo{alleSauenkennzahlen(), von, bis};
  Liste jl, jle;
  zeile("jejahr_all_figures_10_years_" + n, sekunden([&] { jl = jejahr(db, jo); }), "s");
  const Jahresoptionen jo2{alleSauenkennzahlen(), bis - 1, bis};
  const double j2 = sekunden([&] { jl = jejahr(db, jo2); });
  const double j2e = sekunden([&] { jle = jejahrEinzeln(db, jo2); });
  zeile("jejahr_all_figures_2_years_" + n, j2, "s");
  zeile("jejahr_all_figures_2_years_per_figure_" + n, j2e, "s");
  anzahl("jejahr_2_years_" + n + "_same_as_per_figure", jl.zeilen == jle.zeilen ? 1 : 0, "bool");

  // Per litter number 1 to 20, beside the per-sow reading.
  Liste wl, wle;
  const double jw = sekunden([&] { wl = jewurf(db, 1, 20); });
  const double jwe = sekunden([&] { wle = jewurfEinzeln(db, 1, 20); });
  zeile("jewurf_1_to_20_" + n, jw, "s");
  zeile("jewurf_1_to_20_per_sow_" + n, jwe, "s");
  anzahl("jewurf_" + n + "_same_as_per_sow", wl.zeilen == wle.zeilen ? 1 : 0, "bool");

  // Farrowing overview of every sow, litters 1 to 20, beside the per-litter reading.
  Liste fl, fle;
  const double fu = sekunden([&] { fl = ferkelungsuebersicht(db, 1, 20); });
  const double fue = sekunden([&] { fle = ferkelungsuebersichtEinzeln(db, 1, 20); });
  zeile("farrowing_overview_all_sows_" + n, fu, "s");
  anzahl("farrowing_overview_all_sows_" + n + "_rows", fl.zeilenanzahl(), "rows");
  zeile("farrowing_overview_all_sows_per_litter_" + n, fue, "s");
  anzahl("farrowing_overview_" + n + "_same_as_per_litter", fl.zeilen == fle.zeilen ? 1 : 0, "bool");

  // Boars: every figure per boar and per year of the ten, beside the per-service reading.
  Eberauswahl ea;
  ea.fill(true);
  Liste el, ele;
  anzahl("boar_" + n + "_services", db.wert("select count(*) from Belegung").toLongLong(), "rows");
  const double je = sekunden([&] { el = jeeber(db, ea); });
  zeile("jeeber_all_figures_" + n, je, "s");
  const double jee = sekunden([&] { ele = jeeberEinzeln(db, ea); });
  zeile("jeeber_all_figures_per_service_" + n, jee, "s");
  anzahl("jeeber_" + n + "_same_as_per_service", el.zeilen == ele.zeilen ? 1 : 0, "bool");
  const double ej = sekunden([&] { el = eberjejahr(db, ea, von, bis); });
  zeile("eber_jejahr_10_years_" + n, ej, "s");
  const double eje = sekunden([&] { ele = eberjejahrEinzeln(db, ea, bis - 1, bis); });
  zeile("eber_jejahr_2_years_per_service_" + n, eje, "s");
  el = eberjejahr(db, ea, bis - 1, bis);
  anzahl("eber_jejahr_2_years_" + n + "_same_as_per_service", el.zeilen == ele.zeilen ? 1 : 0, "bool");
  db.schliessen();
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  int sauen = 1000, jahre = 10, stichprobe = 50;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); ++i) {
    if (a[i] == "--sauen") sauen = a[++i].toInt();
    else if (a[i] == "--jahre") jahre = a[++i].toInt();
    else if (a[i] == "--stichprobe") stichprobe = a[++i].toInt();
  }
  try {
    betrieb(sauen, jahre, stichprobe);
  } catch (const DatenbankFehler& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.meldung));
    return 1;
  }
  return 0;
}
