// Grid timings on a big list: 100,000 rows of 37 columns (the main list's width).
// Prints one "name: value unit" line per figure.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/datenbank.h"
#include "platform/gitter.h"
#include "platform/textdatei.h"
#include "messen.h"

using namespace ebrix;

namespace {

// Row count of every generated list; it is also the modulus for the animal numbers in zeile and
// the value searched for in the last column.
constexpr int kZeilen = 100000;
constexpr int kSpalten = 37;

void zeigen(const char* name, double sekunden) {
  std::printf("%s: %.3f s\n", name, sekunden);
  std::fflush(stdout);
}

// Builds a dd.MM.yyyy date from the row index: day 1 to 28, month 1 to 12, year 2000 to 2024. For
// example, i = 30 gives day 3, month 2 and year 2000 + 237570 % 25 = 2020, so "03.02.2020".
QString datum(int i) {
  return QString("%1.%2.%3")
      .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
      .arg(1 + (i / 28) % 12, 2, 10, QLatin1Char('0'))
      .arg(2000 + int((qint64(i) * 7919) % 25));
}

// A row like the main list's: kind, number, group, pen, dates, counts, amounts, remarks.
QString zeile(int i) {
  QStringList z;
  z.reserve(kSpalten);
  // Spreads the animal numbers over 0 to 99999; the multiplication is done in qint64 because 99999
  // * 104729 overflows int.
  const int n = int((qint64(i) * 104729) % kZeilen);
  // The first six cells sit at the indices that spaltenAnlegen types: text, number, text, text,
  // date at 4, and an "X" on every ninth row.
  z << (i % 4 == 0 ? "Eber" : "Sau") << QString::number(n) << QString("Gruppe %1").arg(i % 17)
    << QString("Stall %1").arg(i % 40) << datum(i) << (i % 9 == 0 ? "X" : "");
  // From index 6 on, the cell kind repeats by index modulo 3 (date, decimal-comma amount, text),
  // which is the same rule spaltenAnlegen uses for column types.
  while (z.size() < kSpalten - 1) {
    const int k = z.size();
    if (k % 3 == 0)
      z << datum(i + k);
    else if (k % 3 == 1)
      z << QString("%1,%2").arg((i * k) % 1000).arg(i % 100, 2, 10, QLatin1Char('0'));
    else
      z << QString("Text %1 Ärger").arg((i + k) % 977);
  }
  // The last column is the running number i + 1, so each row has a distinct value there.
  z << QString::number(i + 1);
  return z.join('\t');
}

void spaltenAnlegen(Gitter& g) {
  for (int c = 0; c < kSpalten; ++c) {
    // Column 4 is the date and columns 1 and 36 are numbers; the other first six columns are text,
    // and the rest follow c % 3, matching how zeile fills its cells.
    const int typ = c == 4 ? Gitter::Datum
                    : c == kSpalten - 1 || c == 1 ? Gitter::Zahl
                    : c < 6 ? Gitter::Text
                    : c % 3 == 0 ? Gitter::Datum
                    : c % 3 == 1 ? Gitter::Zahl : Gitter::Text;
    // Number columns are right-aligned and all others left-aligned.
    g.spaltehinzufuegen(QString("F%1").arg(c + 1), QString("Feld %1").arg(c + 1),
                        typ == Gitter::Zahl ? Gitter::Rechts : Gitter::Links, typ);
  }
}

// The list hand-off file of the grid, written and read, each beside its floor: the same bytes
// written to a file the same way (temporary name, renamed), and read into memory.
void uebergabedateiZeilen(const QTemporaryDir& dir, double gespeichert, double gelesen) {
  // Reads the file that listespeichern wrote in main, so this must run after that; the open result
  // is not checked.
  QFile f(dir.filePath("gridli.txt"));
  f.open(QIODevice::ReadOnly);
  const QByteArray bytes = f.readAll();
  f.close();
  // The write floor writes the same bytes with dateiSchreibenAtomar, using the median of several
  // runs.
  const double schreibboden = bench::medianSekunden([&] { dateiSchreibenAtomar(dir.filePath("boden.txt"), bytes); });
  qsizetype n = 0;
  const double leseboden = bench::medianSekunden([&] {
    QFile b(dir.filePath("boden.txt"));
    b.open(QIODevice::ReadOnly);
    // The byte count from the last read is kept so it can be printed.
    n = b.readAll().size();
  });
  std::printf("gitter_listespeichern_100000x37_bytes: %lld bytes\n", static_cast<long long>(n));
  // The limits are 1 s to save and 0.5 s to load, each at most eight times its plain file floor.
  bench::grenzzeile("gitter_listespeichern_100000x37", gespeichert, 1.0, "s");
  bench::grenzzeile("gitter_listespeichern_100000x37_ratio_to_floor", gespeichert / schreibboden, 8.0, "");
  bench::grenzzeile("gitter_listeladen_100000x37", gelesen, 0.5, "s");
  bench::grenzzeile("gitter_listeladen_100000x37_ratio_to_floor", gelesen / leseboden, 8.0, "");
}

}  // namespace

int main(int argc, char** argv) {
  // Runs offscreen unless the caller has already chosen a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // German locale as default, matching the decimal commas in the generated amounts.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QApplication app(argc, argv);

  QElapsedTimer t;
  t.start();
  QStringList texte;
  texte.reserve(kZeilen);
  for (int i = 0; i < kZeilen; ++i) texte << zeile(i);
  zeigen("gitter_testdaten_100000x37", t.nsecsElapsed() / 1e9);

  Gitter g;
  g.resize(1200, 800);
  g.show();
  spaltenAnlegen(g);

  t.restart();
  // Drawing is locked during the fill; the processEvents after unlocking puts the pending redraw
  // into the measured time.
  g.zeichnensperren(true);
  for (const QString& s : texte) g.zeilehinzufuegen(s);
  g.zeichnensperren(false);
  app.processEvents();
  zeigen("gitter_fuellen_100000x37", t.nsecsElapsed() / 1e9);

  // The same fill without the lock, for comparison.
  Gitter offen;  // appended one by one while the view watches
  offen.resize(1200, 800);
  offen.show();
  spaltenAnlegen(offen);
  t.restart();
  for (const QString& s : texte) offen.zeilehinzufuegen(s);
  app.processEvents();
  zeigen("gitter_fuellen_ohne_sperre_100000x37", t.nsecsElapsed() / 1e9);

  // Row headers showing a cell (the main list shows the animal number): one pass over all rows
  // per fill sets their width.
  Gitter koepfe;
  koepfe.resize(1200, 800);
  koepfe.show();
  spaltenAnlegen(koepfe);
  // Each row header shows that row's cell in column 2.
  QObject::connect(&koepfe, &Gitter::zeilenkopftext,
                   [&koepfe](int zeile, QString* text) { *text = koepfe.zellentext(zeile, 2); });
  app.processEvents();
  t.restart();
  koepfe.zeichnensperren(true);
  for (const QString& s : texte) koepfe.zeilehinzufuegen(s);
  koepfe.zeichnensperren(false);
  app.processEvents();
  zeigen("gitter_fuellen_mit_zeilenkoepfen_100000x37", t.nsecsElapsed() / 1e9);
  t.restart();
  koepfe.spaltesortieren(2, 2);
  app.processEvents();
  zeigen("gitter_sortieren_mit_zeilenkoepfen_100000", t.nsecsElapsed() / 1e9);

  t.restart();
  // Only the date sort includes processEvents; the number, text and three-key sorts below time the
  // sort without a redraw.
  g.spaltesortieren(5, 1);
  app.processEvents();
  zeigen("gitter_sortieren_datum_100000", t.nsecsElapsed() / 1e9);

  t.restart();
  g.spaltesortieren(8, 2);
  zeigen("gitter_sortieren_zahl_100000", t.nsecsElapsed() / 1e9);

  t.restart();
  g.spaltesortieren(3, 1);
  zeigen("gitter_sortieren_text_100000", t.nsecsElapsed() / 1e9);

  t.restart();
  // Sorts by three keys given as field names.
  g.spaltesortieren(QString("F1,F5,F2"));
  zeigen("gitter_sortieren_drei_schluessel_100000", t.nsecsElapsed() / 1e9);

  t.restart();
  // Marks rows 1, 11, …, 99991, which is 10,000 rows; the index sum feeds the checksum printed at
  // the end.
  for (int r = 1; r <= kZeilen; r += 10) g.zeilemarkiert(r, true);
  long summe = 0;
  for (int i = 0; i < g.markiertanzahl(); ++i) summe += g.markiertezeile(i);
  zeigen("gitter_markieren_10000", t.nsecsElapsed() / 1e9);

  t.restart();
  // Searches F37 for 100000, a value that only the last generated row holds.
  g.zeilesuchen("F37", QString::number(kZeilen));
  zeigen("gitter_suchen_100000", t.nsecsElapsed() / 1e9);

  QTemporaryDir dir;
  const double gespeichert = bench::medianSekunden([&] { g.listespeichern(dir.filePath("gridli.txt")); });
  Gitter geladen;
  // The second callable empties the grid, so repeated loads do not pile rows onto earlier ones.
  const double gelesen = bench::medianSekunden([&] { geladen.listeladen(dir.filePath("gridli.txt")); },
                                               [&] { geladen.gitterleeren(); });
  uebergabedateiZeilen(dir, gespeichert, gelesen);

  t.restart();
  g.htmlspeichern(dir.filePath("report.htm"));
  zeigen("gitter_htmlspeichern_100000x37", t.nsecsElapsed() / 1e9);
  t.restart();
  // The second HTML export splits the output into pages of 60 rows.
  g.zeilenjeseite(60);
  g.htmlspeichern(dir.filePath("report.htm"));
  zeigen("gitter_htmlspeichern_seiten_60_100000x37", t.nsecsElapsed() / 1e9);

  // Binding to a table of 100,000 rows.
  Datenbank db;
  db.oeffnen(dir.filePath("b.mdb"));
  QStringList felder;
  for (int c = 1; c < kSpalten; ++c)
    felder << QString("F%1 %2").arg(c).arg(c % 3 == 0 ? "DATETIME" : c % 3 == 1 ? "SINGLE" : "TEXT (30)");
  // 36 typed fields following c % 3, plus an ID counter used to order the query.
  db.jetddl(QString("create table T(%1, ID COUNTER)").arg(felder.join(", ")));
  {
    // All 100,000 inserts run in one transaction, which is committed after the loop.
    Transaktion tr(db);
    QStringList platz;
    for (int c = 1; c < kSpalten; ++c) platz << "?";
    const QString sql = QString("insert into T values (%1, null)").arg(platz.join(","));
    for (int i = 0; i < kZeilen; ++i) {
      QVariantList p;
      for (int c = 1; c < kSpalten; ++c)
        p << (c % 3 == 0 ? QVariant(QString("20%1-0%2-1%3").arg(10 + i % 15).arg(1 + i % 9).arg(i % 10))
                         : c % 3 == 1 ? QVariant(i * 0.25 + c) : QVariant(QString("Wert %1").arg(i % 991)));
      db.ausfuehren(sql, p);
    }
    tr.bestaetigen();
  }
  Gitter b;
  b.resize(1200, 800);
  b.show();
  app.processEvents();
  t.restart();
  b.datensatzquelle(db, "T", "select * from T order by ID");
  zeigen("gitter_datensatzquelle_100000x37", t.nsecsElapsed() / 1e9);
  app.processEvents();
  // What a list window waits for: the query read, every row's texts made, the grid filled and drawn.
  const double gesamt = t.nsecsElapsed() / 1e9;
  zeigen("grid_fill_100000_rows_with_row_texts_drawn", gesamt);
  std::printf("grid_fill_100000_rows_with_row_texts_drawn_ratio_to_limit: %.2f\n", gesamt / 1.0);

  // Prints the mark sum and the row counts, so the results of the measured work are used.
  std::printf("gitter_pruefsumme: %ld rows\n", summe % 1000 + b.zeilenanzahl() + geladen.zeilenanzahl());
  return 0;
}
