// Time of the booking lists, the event report and the animal field list on a generated farm.
// Prints "name: value unit" lines; the event report over every booking must stay under 2 s.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>

#include "core/datenbankschema.h"
#include "core/globals.h"
#include "core/listenabschnitte.h"
#include "core/listenexport.h"
#include "core/textausgabe.h"
#include "testhilfe/herdengenerator.h"
#include "platform/anweisung.h"
#include "platform/datenbank.h"
#include "platform/liste.h"
#include "platform/textdatei.h"
#include "platform/ziparchiv.h"
#include "reports/buchungslisten.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::medianSekunden;
using ebrix::bench::sekunden;
using ebrix::bench::grenzzeile;
using ebrix::bench::zeile;

namespace {

// Pages of a PDF file written by Qt: one page object each.
int pdfseitenzahl(const QString& pfad) {
  QFile f(pfad);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return int(f.readAll().count("/Type /Page\n"));
}

// The info report (every field of every present animal) as the list window's text export, printed
// by the text window into a PDF file; the floor paints the same lines, one drawText each, with no
// size search and no wrapping.
void infoberichtdrucken(const QTemporaryDir& ordner, const Liste& l, const QString& name) {
  const QStringList zeilen = textauswertung(l, QStringLiteral(" | "), true, QStringLiteral("30.06.2025"), QString());
  Druckoptionen o;
  o.schriftart = QStringLiteral("Courier New");
  o.groesse = 10;
  const QString pdf = ordner.filePath(QStringLiteral("info.pdf"));
  bool ok = false;
  const double t = sekunden([&] {
    QPrinter d(QPrinter::HighResolution);
    d.setOutputFormat(QPrinter::PdfFormat);
    d.setOutputFileName(pdf);
    ok = textdrucken(d, zeilen, o, Umbruchregel::Getrimmt);
  });
  const int seiten = pdfseitenzahl(pdf);
  const double boden = sekunden([&] {
    QPrinter d(QPrinter::HighResolution);
    d.setOutputFormat(QPrinter::PdfFormat);
    d.setOutputFileName(ordner.filePath(QStringLiteral("boden.pdf")));
    QPainter p(&d);
    QFont f(o.schriftart);
    f.setPointSizeF(kMindestdruckgroesse);
    p.setFont(f);
    const QFontMetricsF fm(f, &d);
    const double hoehe = d.pageLayout().paintRectPixels(d.resolution()).height();
    double y = fm.ascent();
    for (const QString& z : zeilen) {
      if (y > hoehe) {
        d.newPage();
        y = fm.ascent();
      }
      p.drawText(QPointF(0, y), z);
      y += fm.lineSpacing();
    }
  });
  std::printf("info_report_print_pdf_%s_lines: %lld lines\n", qPrintable(name), static_cast<long long>(zeilen.size()));
  std::printf("info_report_print_pdf_%s_pages: %d pages\n", qPrintable(name), seiten);
  std::printf("info_report_print_pdf_%s_ok: %d bool\n", qPrintable(name), ok ? 1 : 0);
  grenzzeile("info_report_print_pdf_" + name, t, 3.0, "s");
  zeile("info_report_print_pdf_floor_" + name, boden, "s");
  grenzzeile("info_report_print_pdf_" + name + "_ratio_to_floor", t / boden, 2.0, "");
}

// The list window's hand-off file of the event report alone (the report is computed before); the
// floor writes the same bytes to a file the same way (temporary name, renamed).
void uebergabedatei(const QTemporaryDir& ordner, const Liste& l, const QString& name) {
  const QString pfad = ordner.filePath(QStringLiteral("gridli.txt"));
  const double t = medianSekunden([&] { listeSchreiben(l, pfad); });
  QFile f(pfad);
  f.open(QIODevice::ReadOnly);
  const QByteArray bytes = f.readAll();
  const double boden =
      medianSekunden([&] { dateiSchreibenAtomar(ordner.filePath(QStringLiteral("boden.txt")), bytes); });
  grenzzeile("event_report_all_sows_handoff_file_" + name, t, 0.3, "s");
  grenzzeile("event_report_all_sows_handoff_file_" + name + "_ratio_to_floor", t / boden, 4.0, "");
}

// The sheet's own XML bytes, taken from a written spreadsheet file by way of the file blatt (removed
// after: the sync before each timed run need not write it).
QByteArray blattxml(const QString& xlsx, const QString& blatt) {
  {
    Ziplesen z(xlsx);
    QVector<Zipeintrag> eintraege;
    z.eintraege(&eintraege);
    for (int i = 0; i < eintraege.size(); ++i)
      if (eintraege[i].name == QLatin1String("xl/worksheets/sheet1.xml")) z.auspacken(i, blatt, qint64(1) << 34);
  }
  QFile f(blatt);
  f.open(QIODevice::ReadOnly);
  const QByteArray bytes = f.readAll();
  f.remove();
  return bytes;
}

// The spreadsheet export of a list as the list window writes it, beside its floor: the sheet's own
// XML (every cell already turned into its text) put into a zip archive at the same level the same
// way (deflated in blocks on several threads). A list in sections is written by the sections' own
// columns, found as the window finds them. The two are timed in turns (paarweiseSekunden), after
// one run of each off the clock: the export's gives the floor its bytes, and every timed run then
// replaces a file of its own.
void tabelleexportieren(const QTemporaryDir& ordner, const Liste& l, const QString& name, bool abschnitte = false) {
  const QString pfad = ordner.filePath(QStringLiteral("liste.xlsx"));
  const QString roh = ordner.filePath(QStringLiteral("roh.zip"));
  bool ok = true;
  const auto exportieren = [&] {
    Tabellenkopf kopf;
    if (abschnitte) kopf.abschnitte = listenabschnitte(l);
    ok = tabelleSchreiben(l, kopf, pfad) && ok;
  };
  exportieren();
  const QByteArray bytes = blattxml(pfad, ordner.filePath(QStringLiteral("blatt.xml")));
  // Each run hands the archive bytes of its own (copied off the clock), freed inside the run.
  QByteArray eigene;
  const auto kopieren = [&] { eigene = QByteArray(bytes.constData(), bytes.size()); };
  const auto packen = [&] {
    Zipschreiber z(roh);
    z.datenhinzufuegen(QStringLiteral("xl/worksheets/sheet1.xml"), std::move(eigene));
    z.schliessen();
  };
  kopieren();
  packen();
  const bench::Paarzeiten t = bench::paarweiseSekunden(exportieren, packen, {}, kopieren);
  std::printf("booking_list_spreadsheet_%s_rows: %d rows\n", qPrintable(name), l.zeilenanzahl());
  std::printf("booking_list_spreadsheet_%s_sheet_xml: %lld bytes\n", qPrintable(name),
              static_cast<long long>(bytes.size()));
  std::printf("booking_list_spreadsheet_%s_file: %lld bytes\n", qPrintable(name),
              static_cast<long long>(QFileInfo(pfad).size()));
  std::printf("booking_list_spreadsheet_%s_ok: %d bool\n", qPrintable(name), ok ? 1 : 0);
  grenzzeile("booking_list_spreadsheet_" + name, t.a, 3.0, "s");
  zeile("booking_list_spreadsheet_floor_" + name, t.b, "s");
  grenzzeile("booking_list_spreadsheet_" + name + "_ratio_to_floor", t.verhaeltnis, 1.5, "");
}

void betrieb(int sauen, int jahre) {
  bench::Testbetrieb farm(sauen, jahre);
  Datenbank& db = farm.db;
  const QString& name = farm.name;

  Buchungslistenoptionen bericht;
  bericht.tierauswahl = AlleSauen;
  bericht.ereignisbericht = true;
  Liste l;
  // The window computes each list into a new value and frees it only after the list window is
  // closed, so the previous result here is freed before the clock starts.
  auto neu = [&](const Buchungslistenoptionen& o) {
    l = Liste();
    return sekunden([&] { l = buchungsliste(db, o); });
  };
  double t = neu(bericht);
  zeile("event_report_all_sows_" + name, t, "s");
  std::printf("event_report_all_sows_%s_rows: %d rows\n", qPrintable(name), l.zeilenanzahl());
  // What the user waits for: the list computed into a new value (as the window does) and written
  // as the list window's hand-off file. The previous result is freed before the clock starts.
  l = Liste();
  t = sekunden([&] {
    Liste neu = buchungsliste(db, bericht);
    listeSchreiben(neu, farm.ordner.filePath("gridli.txt"));
    l = std::move(neu);
  });
  grenzzeile("event_report_all_sows_handoff_" + name, t, 1.0, "s");
  uebergabedatei(farm.ordner, l, name);
  tabelleexportieren(farm.ordner, l, name);
  bericht.nachtiergruppieren = true;
  t = neu(bericht);
  grenzzeile("event_report_grouped_" + name, t, 1.0, "s");

  Buchungslistenoptionen liste;
  liste.tierauswahl = AlleSauen;
  for (int i = 0; i < kBuchungstabellen; ++i) liste.felder[i] = buchungsfelder(db, i);
  t = medianSekunden([&] { l = buchungsliste(db, liste); }, [&] { l = Liste(); });
  grenzzeile("booking_list_all_fields_" + name, t, 1.0, "s");
  // The floor: every row of the eight tables stepped through once, each cell read as text.
  const double boden = medianSekunden([&] {
    for (const QString& tabelle : buchungstabellen()) {
      Anweisung q(db, "select * from " + zitiert(tabelle));
      while (q.schritt())
        for (int k = 0; k < q.spaltenanzahl(); ++k) (void)q.text(k);
    }
  });
  zeile("booking_tables_read_once_" + name, boden, "s");
  grenzzeile("booking_list_all_fields_" + name + "_ratio_to_floor", t / boden, 8.0, "");
  tabelleexportieren(farm.ordner, l, "all_fields_" + name, true);
  liste.zeitraum = Buchungslistenoptionen::LetzteJeTier;
  t = neu(liste);
  grenzzeile("booking_list_latest_per_animal_" + name, t, 1.0, "s");

  // The animal-by-animal yardstick on the current animals only (every animal would take minutes).
  bericht.tierauswahl = AlleTiere;
  bericht.nachtiergruppieren = false;
  t = neu(bericht);
  zeile("event_report_present_" + name, t, "s");
  l = Liste();
  const double e = sekunden([&] { l = buchungslisteEinzeln(db, bericht); });
  zeile("event_report_present_per_animal_" + name, e, "s");
  zeile("event_report_present_" + name + "_ratio_per_animal_to_fast", e / t, "");

  Tierfeldlistenoptionen f;
  f.datum = "30.06.2025";
  f.sortfeld = "Nummer";
  t = sekunden([&] { l = tierfeldliste(db, f); });
  zeile("animal_field_list_all_fields_" + name, t, "s");
  infoberichtdrucken(farm.ordner, l, name);
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  return bench::jebetrieb(app.arguments(), {{1000}, 10}, betrieb);
}
