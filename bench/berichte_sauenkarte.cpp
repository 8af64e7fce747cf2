// Time of the content of 200 sow cards on a generated farm, beside the per-sow reading of the same
// cards (the comparison line), whether both gave the same cards, and the printing of those cards
// into the recording sink and into a PDF file.
//
//   bench_berichte_sauenkarte [--sauen N] [--jahre J] [--karten K] [--pdf DATEI]
//   (default: 1000 sows, 10 years, 200 cards; --pdf keeps the printed cards in that file)
//
// Prints one "name: value unit" line per figure.
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>

#include "core/datenbankschema.h"
#include "testhilfe/herdengenerator.h"
#include "platform/datenbank.h"
#include "reports/sauenkarte.h"
#include "reports/sauenkartendruck.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::sekunden;
using ebrix::bench::zeile;

namespace {

void anzahl(const QString& name, qint64 wert, const char* einheit) {
  std::printf("%s: %lld %s\n", qPrintable(name), static_cast<long long>(wert), einheit);
  std::fflush(stdout);
}

// Cards of up to 1,000 present sows into a PDF file, as the window prints them (content read, then
// printed); the floor paints the same lines, one drawText each in the card font, page by page.
void pdfalle(const QTemporaryDir& ordner, Datenbank& db, const QVector<Kartenkopf>& alle, const Kartenoptionen& o,
             const QString& n) {
  const QVector<Kartenkopf> koepfe = alle.mid(0, 1000);
  const QString k = QString("%1_cards_").arg(koepfe.size()) + n;
  const QString pdfpfad = ordner.filePath("alle.pdf");
  bool ok = false;
  QVector<Kartendaten> karten;
  const double inhalt = sekunden([&] { karten = sauenkarten(db, koepfe, o); });
  const double druck = sekunden([&] {
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(pdfpfad);
    drucker.setPageSize(QPageSize(QPageSize::A4));
    Druckerziel pdf(drucker);
    ok = sauenkartendrucken(pdf, karten);
  });
  Druckaufzeichnung aufzeichnung(770);
  sauenkartendrucken(aufzeichnung, karten);
  const double boden = sekunden([&] {
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(ordner.filePath("boden.pdf"));
    drucker.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&drucker);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(10);
    p.setFont(f);
    const QFontMetricsF fm(f, &drucker);
    for (int s = 0; s < aufzeichnung.seiten.size(); ++s) {
      if (s > 0) drucker.newPage();
      double y = fm.ascent();
      for (const Druckzeile& z : aufzeichnung.seiten[s]) {
        p.drawText(QPointF(0, y), z.text);
        y += fm.lineSpacing();
      }
    }
  });
  anzahl("sauenkarte_print_pdf_" + k + "_pages", aufzeichnung.seiten.size(), "pages");
  anzahl("sauenkarte_print_pdf_" + k + "_ok", ok ? 1 : 0, "bool");
  bench::grenzzeile("sauenkarte_print_pdf_" + k, inhalt + druck, 2.0, "s");
  zeile("sauenkarte_print_pdf_" + k + "_content", inhalt, "s");
  zeile("sauenkarte_print_pdf_" + k + "_floor", boden, "s");
  bench::grenzzeile("sauenkarte_print_pdf_" + k + "_ratio_to_floor", druck / boden, 2.0, "");
}

void betrieb(int sauen, int jahre, int kartenzahl, const QString& pdfdatei) {
  QTemporaryDir ordner;
  const QString pfad = ordner.filePath("ebrix2.mdb");
  const Herdenvorgabe v = bench::Testbetrieb::vorgabe(sauen, jahre);
  const Herdenumfang u = bench::herdedatei(v, pfad);
  Datenbank db;
  db.oeffnen(pfad);
  const QString n = QString("%1_sows_%2_years").arg(sauen).arg(jahre);
  anzahl("herd_" + n + "_animals", u.tiere, "rows");
  anzahl("herd_" + n + "_events", u.buchungen, "rows");

  QVector<Kartenkopf> alle;
  const double kopf = sekunden([&] { alle = sauenkartenkoepfe(db); });
  zeile("sauenkarte_list_of_present_sows_" + n, kopf, "s");
  // every k-th present sow, so that young and old sows are among the cards
  QVector<Kartenkopf> koepfe;
  const int schritt = qMax(1, int(alle.size()) / qMax(1, kartenzahl));
  for (int i = 0; i < alle.size() && koepfe.size() < kartenzahl; i += schritt) koepfe << alle[i];
  const QString k = QString("%1_cards_").arg(koepfe.size()) + n;

  const Kartenoptionen o;
  sauenkarten(db, koepfe, o);  // warms the file cache for every figure alike
  QVector<Kartendaten> karten, einzeln;
  const double schnell = sekunden([&] { karten = sauenkarten(db, koepfe, o); });
  const double langsam = sekunden([&] {
    for (const Kartenkopf& h : koepfe) einzeln << sauenkarteEinzeln(db, h, o);
  });
  qint64 zeilen = 0;
  for (const Kartendaten& c : karten) zeilen += c.zeilen.size();
  zeile("sauenkarte_content_" + k, schnell, "s");
  anzahl("sauenkarte_content_" + k + "_history_rows", zeilen, "rows");
  zeile("sauenkarte_content_per_sow_" + k, langsam, "s");
  zeile("sauenkarte_content_" + k + "_ratio_per_sow_to_grouped", langsam / schnell, "x", 1);
  anzahl("sauenkarte_content_" + k + "_same_as_per_sow", karten == einzeln ? 1 : 0, "bool");

  Druckaufzeichnung aufzeichnung(770);
  const double satz = sekunden([&] { sauenkartendrucken(aufzeichnung, karten); });
  zeile("sauenkarte_print_recording_" + k, satz, "s");
  anzahl("sauenkarte_print_recording_" + k + "_pages", aufzeichnung.seiten.size(), "pages");

  QPrinter drucker(QPrinter::HighResolution);
  drucker.setOutputFormat(QPrinter::PdfFormat);
  const QString pdfpfad = pdfdatei.isEmpty() ? ordner.filePath("karten.pdf") : pdfdatei;
  drucker.setOutputFileName(pdfpfad);
  drucker.setPageSize(QPageSize(QPageSize::A4));
  Druckerziel pdf(drucker);
  bool ok = false;
  const double pdfzeit = sekunden([&] { ok = sauenkartendrucken(pdf, karten); });
  zeile("sauenkarte_print_pdf_" + k, pdfzeit, "s");
  anzahl("sauenkarte_print_pdf_" + k + "_ok", ok ? 1 : 0, "bool");
  anzahl("sauenkarte_print_pdf_" + k + "_size", QFileInfo(pdfpfad).size() / 1024, "KiB");
  pdfalle(ordner, db, alle, o, n);
  db.schliessen();
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  int sauen = 1000, jahre = 10, karten = 200;
  QString pdf;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); ++i) {
    if (a[i] == "--sauen") sauen = a[++i].toInt();
    else if (a[i] == "--jahre") jahre = a[++i].toInt();
    else if (a[i] == "--karten") karten = a[++i].toInt();
    else if (a[i] == "--pdf") pdf = a[++i];
  }
  try {
    betrieb(sauen, jahre, karten, pdf);
  } catch (const DatenbankFehler& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.meldung));
    return 1;
  }
  return 0;
}
