// Time of the reports on generated farms. The work plan for four weeks (every plan of a new
// database and the withdrawal periods): the list and the day table with their handheld file, beside
// the animal-by-animal reading of the same rules on the same herd.
//
//   bench_berichte [--sauen N[,N...]] [--jahre J]     (default: 1000 sows, 10 years)
//
// Prints one "name: value unit" line per figure.
#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>

#include "core/datenbankschema.h"
#include "core/einstellungen.h"
#include "core/globals.h"
#include "testhilfe/herdengenerator.h"
#include "platform/datenbank.h"
#include "platform/textdatei.h"
#include "reports/arbeitsplan.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::sekunden;
using ebrix::bench::zeile;

namespace {

// Best of a few runs, so one cold start does not decide the figure.
double bestes(int laeufe, const std::function<void()>& f) {
  double best = 1e300;
  for (int i = 0; i < laeufe; ++i) best = std::min(best, sekunden(f));
  return best;
}

void betrieb(int sauen, int jahre) {
  QTemporaryDir ordner;
  datenordner = ordner.path() + "/";
  datenbankpfad = datenordner + "ebrix2.mdb";
  einstellungenvorgaben();
  Datenbank& db = datenbank();
  const Herdenvorgabe h = bench::Testbetrieb::vorgabe(sauen, jahre);
  const Herdenumfang u = bench::herdedatei(h, datenbankpfad);
  db.oeffnen(datenbankpfad);
  const QString n = QString("%1_sows_%2_years").arg(sauen).arg(jahre);
  std::printf("herd_%s_animals: %d rows\n", qPrintable(n), u.tiere);
  std::printf("herd_%s_in_stock: %d rows\n", qPrintable(n), u.vorhanden);

  Arbeitsplanvorgabe v;
  const QDate start = h.ende.addDays(-14);
  v.start = start.toString("dd.MM.yyyy");
  v.ende = start.addDays(27).toString("dd.MM.yyyy");
  v.plaene = {"Belegung", "Ferkelung", "Absetzung", "Trächtigkeitskontr."};
  v.wartezeit = true;
  v.felder = {true, true, true, true};

  // The floor: the animals in stock with the fields the work plan reads, through the layer.
  const double boden = bestes(3, [&] {
    Abfrage q = db.abfrage("select ID, Nummer, Art, Stallnr, Gruppe, Geburtsdatum, Zugangsdatum, L_Belegung, "
                           "\"L_Trächtigkeit\", L_Ferkelung, L_Absetzung from Sauen where Abgangsdatum IS NULL");
    while (q.naechste())
      for (int i = 0; i < q.spaltenanzahl(); ++i) q.wert(i);
  });
  zeile("floor_read_animals_in_stock_" + n, boden, "s");

  Arbeitsplanergebnis liste, tabelle;
  arbeitsplan(db, v);  // warms the file cache for every figure alike
  const double tliste = bestes(3, [&] {
    v.art = 0;
    liste = arbeitsplan(db, v);
    textdateiSchreiben(arbeitsplanpocketpfad(), liste.pocket);
  });
  zeile("arbeitsplan_list_4_weeks_" + n, tliste, "s");
  std::printf("arbeitsplan_list_4_weeks_%s_rows: %d rows\n", qPrintable(n), liste.liste.zeilenanzahl());
  const double ttabelle = bestes(3, [&] {
    v.art = 1;
    tabelle = arbeitsplan(db, v);
    textdateiSchreiben(arbeitsplanpocketpfad(), tabelle.pocket);
  });
  zeile("arbeitsplan_day_table_4_weeks_" + n, ttabelle, "s");
  std::printf("arbeitsplan_day_table_4_weeks_%s_cells: %lld cells\n", qPrintable(n),
              static_cast<long long>(tabelle.liste.zeilenanzahl()) * tabelle.liste.spaltenanzahl());

  // The same rules read animal by animal (definitions searched per plan, one withdrawal query per
  // animal), with the same output.
  QVector<Terminzeile> einzeln;
  const double teinzeln = bestes(1, [&] {
    v.art = 1;
    einzeln = arbeitsplanzeilenEinzeln(db, v);
    const Liste l = arbeitsplanliste(einzeln, v);
    textdateiSchreiben(arbeitsplanpocketpfad(), arbeitsplanpocket(l));
  });
  zeile("arbeitsplan_day_table_4_weeks_per_animal_" + n, teinzeln, "s");
  zeile("arbeitsplan_day_table_4_weeks_" + n + "_ratio_per_animal_to_set_based", teinzeln / ttabelle, "x", 1);
  std::printf("arbeitsplan_%s_rows_differing_from_per_animal: %d rows\n", qPrintable(n),
              einzeln == tabelle.zeilen ? 0 : int(std::max(einzeln.size(), tabelle.zeilen.size())));
  db.schliessen();
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  const bench::Betriebe b = bench::betriebsargumente(app.arguments(), {{1000}, 10});
  try {
    for (const int s : b.sauen) betrieb(s, b.jahre);
  } catch (const DatenbankFehler& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.meldung));
    return 1;
  }
  return 0;
}
